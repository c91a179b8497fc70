/*
 * Runs JktUpdateDB::UpgradeSchema against a Tan.jkd built afresh in the work folder and checks its
 * result, the messages it shows and what is left on disk. A test shapes the file first (full or
 * legacy layout, damaged, or absent), queues the answers to the prompts in a ScriptedMessages,
 * then calls the upgrade with the folder and not the file. Success is judged by reopening the
 * database and inspecting its schema, refusal by finding the file unchanged. The later tests fail
 * the disk writes one after another and check the renumbering of operation choices, which also
 * happens in a file that needs no new columns.
 */
#include "conditional/core/JktUpdateDB.h"

#include "CorvanFixture.h"
#include "FaultVfs.h"
#include "LegacyJkd.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "base/core/VrkDBIO.h"
#include "platform/msg/MessageService.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

class UpgradeSchema : public ::testing::Test
{
protected:
    // Only names the file. A test that never calls make therefore starts with no Tan.jkd at all,
    // which the file-not-found check relies on.
    void SetUp() override
    {
        folder_ = state_.folders().workDir();
        path_ = folder_ + QStringLiteral("/Tan.jkd");
    }

    // With legacy set, the later columns are dropped again except those listed in keep, which is
    // how a half-converted file is produced.
    void make(bool legacy, const QStringList& keep = {})
    {
        QString error;
        db::Database d = CorvanFixture::make(path_, {QStringLiteral("Tan.jkd.sql")},
                                             VrkDBIO::SharedPassword(), error);
        ASSERT_TRUE(d.isOpen()) << error.toStdString();
        if (legacy) {
            ASSERT_TRUE(LegacyJkd::dropLaterColumns(d, keep));
        }
        // The insert lists its columns, so the same statement fits the header table both with and
        // without the later ones.
        ASSERT_TRUE(d.execute(QStringLiteral("INSERT INTO 条件単価表ヘッダ (管理番号, 大分類, 名称) "
                                             "VALUES (1, '土工', '掘削')"))
                        .ok());
    }

    // A file that cannot be opened gives an empty array, so a missing file compares equal before
    // and after as long as it stays missing.
    QByteArray bytes() const
    {
        QFile f(path_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Each added column with its description and, where it has one, its index.
    void expectLayout()
    {
        auto d = db::Database::open(path_, QStringLiteral(";pwd=") + VrkDBIO::SharedPassword());
        ASSERT_TRUE(d.ok());
        for (const auto& c : LegacyJkd::kLaterColumns) {
            const QString table = QString::fromUtf16(c.table);
            const QString column = QString::fromUtf16(c.column);
            // HasField answers in the Visual Basic manner: -1 is True, the column is there.
            EXPECT_EQ(JktUpdateDB::HasField(*d, table, column), -1) << column.toStdString();
            auto sql = d->prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?1"));
            sql->bind(1, table);
            ASSERT_TRUE(sql->next());
            // SQLite keeps the text of a table definition, so the quoted name followed by a space
            // shows that the column was written in that form with something after it.
            EXPECT_TRUE(sql->text(0).contains(u'"' + column + QStringLiteral("\" ")));
            auto index = d->prepare(QStringLiteral(
                "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?1"));
            index->bind(1, column);
            ASSERT_TRUE(index->next());
            // An index carries the name of its column. The display order of the operation choices
            // is the one column expected to have none.
            EXPECT_EQ(index->integer(0), column == u"運転単価選択の表示順" ? 0 : 1)
                << column.toStdString();
        }
        auto schema = d->prepare(QStringLiteral(
            "SELECT sql FROM sqlite_master WHERE name = '条件単価表ヘッダ'"));
        ASSERT_TRUE(schema->next());
        EXPECT_TRUE(schema->text(0).contains(QStringLiteral("/* 2000.07 add */")));
        // The display order of the operation choices reads 0 in the old rows.
        EXPECT_TRUE(d->execute(QStringLiteral("INSERT INTO 条件単価表運転単価 (管理番号, 行管理番号, "
                                              "単価コード) VALUES (1, 1, 'QS1')"))
                        .ok());
        // The insert above names no display order, so this reads what the column gives a row that
        // was never told one.
        auto order = d->prepare(QStringLiteral("SELECT 運転単価選択の表示順 FROM 条件単価表運転単価"));
        ASSERT_TRUE(order->next());
        EXPECT_EQ(order->integer(0), 0);
    }

    ProgramState state_;
    QString folder_;
    QString path_;
};

TEST_F(UpgradeSchema, OutcomesByFileAndAnswers)
{
    struct Case
    {
        const char* name;
        bool exists;
        bool legacy;
        QStringList keep;
        QList<int> answers;
        qint32 expectedZero; // 1 result 0, 0 non-zero
        // Counts every message shown, not just those that take an answer: the missing file expects
        // 1, its error message, with no answers queued.
        int questions;
        bool changed;
        const char* lastMessage;
    };
    const Case cases[] = {
        {"already upgraded", true, false, {}, {}, 1, 0, false, nullptr},
        {"legacy, Yes and OK", true, true, {}, {vbYes, vbOK}, 1, 2, true, nullptr},
        {"legacy, No", true, true, {}, {vbNo}, 0, 1, false, nullptr},
        {"legacy, Yes and Cancel", true, true, {}, {vbYes, vbCancel}, 0, 2, false, nullptr},
        {"half converted", true, true, {QStringLiteral("対応コード"), QStringLiteral("行選択番号")},
         {vbYes, vbOK}, 1, 2, true, nullptr},
        {"missing file", false, false, {}, {}, 0, 1, false, "データベースが変更できませんでした"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one path, so the file of the previous case has to go first; the
        // missing-file case depends on it.
        QFile::remove(path_);
        if (c.exists)
            make(c.legacy, c.keep);
        // A half-converted file has the marker column only when it is kept.
        const bool markerKept = c.keep.contains(QStringLiteral("対応コード"));
        const QByteArray before = bytes();
        // Created anew for each case, so the count starts at 0 and no unused answer reaches the
        // next case.
        ScriptedMessages messages;
        for (int a : c.answers)
            messages.answer(a);
        const qint32 result = JktUpdateDB::UpgradeSchema(folder_);
        if (markerKept) {
            // The marker decides: a file that has it counts as upgraded.
            EXPECT_EQ(result, 0);
            EXPECT_EQ(messages.count(), 0);
            continue;
        }
        // Only zero against non-zero is compared, as the table does not say which number a refusal
        // returns; the number is printed on failure.
        EXPECT_EQ(result == 0, c.expectedZero == 1) << result;
        EXPECT_EQ(messages.count(), c.questions);
        if (c.lastMessage) {
            EXPECT_TRUE(messages.lastPrompt().startsWith(QString::fromUtf8(c.lastMessage)));
        }
        EXPECT_EQ(QFile::exists(path_), c.exists) << "a missing file is never created";
        if (c.changed)
            expectLayout();
        else
            EXPECT_EQ(bytes(), before);
        // Two messages mean the first was answered Yes, so both texts can be checked, also where
        // the second was then cancelled.
        if (c.questions == 2) {
            EXPECT_EQ(messages.shown()[0].title, QStringLiteral("条件単価編集"));
            EXPECT_TRUE(messages.shown()[0].prompt.endsWith(QStringLiteral("処理を継続してよろしいですか？")));
            EXPECT_EQ(messages.shown()[1].prompt, QStringLiteral("変更処理を開始します"));
        }
    }
}

// A file that cannot be opened is named with the reason, in words.
TEST_F(UpgradeSchema, AnUnusableFileIsNamedWithItsReason)
{
    ScriptedMessages messages;
    EXPECT_EQ(JktUpdateDB::UpgradeSchema(folder_), db::FileNotFound);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("データベースが変更できませんでした\r\n\r\n"
                                                    "ファイル '%1' が見つかりません。")
                                         .arg(path_));

    QFile page(path_);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    // 32 bytes repeated 40 times make 1280, more than the 100-byte header of an SQLite file, so it
    // is the content that is rejected and not an empty or short file.
    page.write(QByteArray("<html>Service unavailable</html>").repeated(40));
    page.close();
    EXPECT_NE(JktUpdateDB::UpgradeSchema(folder_), 0);
    // The message for an existing file carries its canonical path, while the one for a missing
    // file above carries the path as it was put together. Qt returns an empty canonical path for a
    // file that does not exist.
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("データベースが変更できませんでした\r\n\r\n"
                             "ファイル '%1' はデータベースではないか、壊れています。")
                  .arg(QFileInfo(path_).canonicalFilePath()));
}

TEST_F(UpgradeSchema, HalfConvertedFileWithoutMarkerCompletes)
{
    // Two later columns are present but 対応コード, which marks a file as upgraded, is not. The upgrade
    // must ask and then add only what is lacking, since SQLite refuses to add a column twice.
    make(true, {QStringLiteral("行選択番号"), QStringLiteral("単価選択番号")});
    ScriptedMessages messages;
    messages.answer(vbYes);
    messages.answer(vbOK);
    EXPECT_EQ(JktUpdateDB::UpgradeSchema(folder_), 0);
    expectLayout();
    ScriptedMessages again;
    EXPECT_EQ(JktUpdateDB::UpgradeSchema(folder_), 0);
    EXPECT_EQ(again.count(), 0) << "an upgraded file asks nothing";
}

TEST_F(UpgradeSchema, UncheckableLayoutIsRefused)
{
    // The marker column belongs to the header table, so dropping that table leaves nothing to tell
    // the layout by.
    make(false);
    {
        auto d = db::Database::open(path_, QStringLiteral(";pwd=") + VrkDBIO::SharedPassword());
        ASSERT_TRUE(d->execute(QStringLiteral("DROP TABLE 条件単価表ヘッダ")).ok());
    }
    ScriptedMessages messages;
    EXPECT_NE(JktUpdateDB::UpgradeSchema(folder_), 0);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("条件単価の形式がチェックできません"));
}

TEST_F(UpgradeSchema, FailureHalfwayLeavesTheFileAsItWas)
{
    make(true);
    const QStringList before = FaultVfs::contents(path_);
    // Each round fails one write further on, until a run finishes before reaching the nth write.
    // If an upgrade made 12 writes, rounds 1 to 12 would each fail and round 13 would succeed and
    // end the loop. Every failed round must restore the legacy file, because the next one starts
    // from it and is asked both questions again.
    for (int nth = 1;; ++nth) {
        // Stops the loop should the fault keep firing.
        ASSERT_LT(nth, 200);
        FaultVfs vfs;
        ScriptedMessages messages;
        messages.answer(vbYes);
        messages.answer(vbOK);
        vfs.failAt(FaultVfs::Call::Write, nth, SQLITE_IOERR_WRITE);
        const qint32 result = JktUpdateDB::UpgradeSchema(folder_);
        if (!vfs.fired()) {
            EXPECT_EQ(result, 0);
            break;
        }
        EXPECT_NE(result, 0) << nth;
        EXPECT_TRUE(messages.lastPrompt().startsWith(QStringLiteral("データベースが変更できませんでした")));
        // Disarmed before the file is read back, since opening an SQLite database may itself write
        // when a leftover journal has to be rolled back.
        vfs.disarm();
        EXPECT_EQ(FaultVfs::contents(path_), before) << nth;
    }
}

} // namespace

// The entries of an operation choice row written while the offered tables
// were counted from 0 move up by one when the file is opened; a row counted
// from 1, an operation row (区分 3) and a row whose entries all read 0 (matched
// by code alone) stay as they are, and a second opening changes nothing.
TEST_F(UpgradeSchema, OperationChoicesCountedFromZeroAreRenumbered)
{
    make(false);
    {
        auto d = db::Database::open(path_, QStringLiteral(";pwd=") + VrkDBIO::SharedPassword());
        ASSERT_TRUE(d.ok());
        ASSERT_TRUE(d->execute(QStringLiteral(
                                   "INSERT INTO 条件単価表明細 (管理番号, 行管理番号, 表示順, 区分) "
                                   "VALUES (1, 1, 1, 6), (1, 2, 2, 6), (1, 3, 3, 3), (1, 4, 4, 6)"))
                        .ok());
        // Row 1 holds 0 and 1 and becomes 1 and 2; row 2 already holds 1 and 2. Row 4 also
        // contains 0, but with no higher entry beside it, which is what sets it apart from row 1.
        // Row 3 differs by its kind.
        ASSERT_TRUE(d->execute(QStringLiteral(
                                   "INSERT INTO 条件単価表運転単価 (管理番号, 行管理番号, 単価コード, "
                                   "運転単価選択の表示順) VALUES "
                                   "(1, 1, 'QS1', 0), (1, 1, 'QS2', 1), "
                                   "(1, 2, 'QS1', 1), (1, 2, 'QS2', 2), "
                                   "(1, 3, 'QS1', 0), "
                                   "(1, 4, 'QS1', 0), (1, 4, 'QS2', 0)"))
                        .ok());
    }
    // Opens its own connection on each call and lists the rows in the order they were inserted. If
    // the file does not open, the empty list fails the comparison.
    const auto positions = [this] {
        QStringList out;
        auto d = db::Database::open(path_, QStringLiteral(";pwd=") + VrkDBIO::SharedPassword());
        if (!d.ok())
            return out;
        auto q = d->prepare(QStringLiteral("SELECT 行管理番号, 単価コード, 運転単価選択の表示順 "
                                           "FROM 条件単価表運転単価 ORDER BY rowid"));
        while (q->next())
            out << QStringLiteral("%1 %2 %3").arg(q->integer(0)).arg(q->text(1)).arg(q->integer(2));
        return out;
    };
    const QStringList expected{"1 QS1 1", "1 QS2 2", "2 QS1 1", "2 QS2 2",
                               "3 QS1 0", "4 QS1 0", "4 QS2 0"};
    ScriptedMessages messages;
    EXPECT_EQ(JktUpdateDB::UpgradeSchema(folder_), 0);
    EXPECT_EQ(positions(), expected);
    // Taken after the first opening, so the comparison below shows that the second one writes
    // nothing; shifting row 1 again would give 2 and 3.
    const QByteArray once = bytes();
    EXPECT_EQ(JktUpdateDB::UpgradeSchema(folder_), 0);
    EXPECT_EQ(bytes(), once);
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
}
