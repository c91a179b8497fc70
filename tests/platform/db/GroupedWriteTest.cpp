#include "platform/db/GroupedWrite.h"

#include "platform/db/Database.h"

#include "TestFolders.h"

#include <QDir>

#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Each item writes a title and its lines; an item is whole when its title
// and all its lines are there.
constexpr int LinesPerItem = 8;

class GroupedWriteTest : public ::testing::Test
{
protected:
    GroupedWriteTest() : path(QDir(folders.workDir()).filePath("Tan.jkd"))
    {
        auto created = db::Database::create(path);
        EXPECT_TRUE(created.ok());
        EXPECT_TRUE(created->executeScript("CREATE TABLE title (code INTEGER PRIMARY KEY);"
                                           "CREATE TABLE line (code INTEGER, n INTEGER)")
                        .ok());
    }

    static db::Error writeItem(db::Database& database, int code, bool failHalfway = false)
    {
        if (db::Error e = database.execute("INSERT INTO title VALUES (?1)", {code}); !e.ok())
            return e;
        for (int n = 0; n < LinesPerItem; ++n) {
            if (failHalfway && n == LinesPerItem / 2)
                return db::Error{3022, QStringLiteral("refused")};
            if (db::Error e = database.execute("INSERT INTO line VALUES (?1, ?2)", {code, n});
                !e.ok())
                return e;
        }
        return {};
    }

    // Per code, the number of rows it has (title and lines); read by a
    // connection of its own, so only what was committed is seen. It may write:
    // after a kill it rolls back the journal left, as any next user would.
    QMap<int, int> rowsByCode() const
    {
        QMap<int, int> rows;
        auto database = db::Database::open(path);
        EXPECT_TRUE(database.ok());
        if (!database)
            return rows;
        auto q = database->prepare("SELECT code FROM title UNION ALL SELECT code FROM line");
        while (q && q->next())
            ++rows[int(q->integer(0))];
        return rows;
    }

    TestFolders folders;
    QString path;
};

TEST_F(GroupedWriteTest, AFailingItemRollsBackAloneAndTheRunGoesOn)
{
    auto database = db::Database::open(path);
    ASSERT_TRUE(database.ok());
    {
        db::GroupedWrite group(*database, 1h);
        for (int code = 1; code <= 5; ++code) {
            const db::Error e = group.item([&] { return writeItem(*database, code, code == 3); });
            EXPECT_EQ(e.number, code == 3 ? 3022 : 0) << code;
        }
        // One group, still open: nothing is seen elsewhere yet.
        EXPECT_TRUE(rowsByCode().isEmpty());
        EXPECT_TRUE(group.commit().ok());
    }
    const QMap<int, int> whole{{1, 9}, {2, 9}, {4, 9}, {5, 9}};
    EXPECT_EQ(rowsByCode(), whole);
    EXPECT_FALSE(database->isInTransaction());
}

TEST_F(GroupedWriteTest, GroupsAreCommittedByTimeAndWhenTheRunEnds)
{
    auto database = db::Database::open(path);
    ASSERT_TRUE(database.ok());
    {
        // An interval of nothing commits every item.
        db::GroupedWrite group(*database, 0ms);
        ASSERT_TRUE(group.item([&] { return writeItem(*database, 1); }).ok());
        EXPECT_EQ(rowsByCode().value(1), 9);
        EXPECT_FALSE(database->isInTransaction());
    }
    {
        // A stop (the object going without commit()) keeps the group.
        db::GroupedWrite group(*database, 1h);
        ASSERT_TRUE(group.item([&] { return writeItem(*database, 2); }).ok());
        EXPECT_FALSE(rowsByCode().contains(2));
    }
    EXPECT_EQ(rowsByCode().value(2), 9);
}

// A process killed at any point leaves every item whole or absent, and the
// items present are those begun first: the run's order is kept.
TEST_F(GroupedWriteTest, AKillAtAnyPointLeavesEachItemWholeOrAbsent)
{
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> delayUs(0, 300'000);
    int killedWithItems = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        const int base = round * 100'000;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto database = db::Database::open(path);
            if (!database)
                ::_exit(2);
            db::GroupedWrite group(*database, 5ms);
            for (int code = base + 1; code < base + 100'000; ++code) {
                if (!group.item([&] { return writeItem(*database, code); }).ok())
                    ::_exit(3);
            }
            ::_exit(0);
        }
        ::usleep(useconds_t(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before the kill: " << status;

        const QMap<int, int> rows = rowsByCode();
        int expected = base + 1;
        for (auto it = rows.lowerBound(base); it != rows.end(); ++it) {
            EXPECT_EQ(it.value(), 1 + LinesPerItem) << "item " << it.key();
            EXPECT_EQ(it.key(), expected++) << "an item before it is missing";
        }
        killedWithItems += expected > base + 1 ? 1 : 0;
        auto database = db::Database::openReadOnly(path);
        ASSERT_TRUE(database.ok());
        auto report = database->integrityCheck();
        ASSERT_TRUE(report.ok());
        EXPECT_TRUE(report->isSound());
    }
    // Kills came after some groups were committed, not only before the first.
    EXPECT_GT(killedWithItems, 0);
}

} // namespace
