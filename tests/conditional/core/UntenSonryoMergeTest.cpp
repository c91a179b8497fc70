#include "conditional/core/UntenSonryoMerge.h"

#include "Deadline.h"
#include "EndlessView.h"
#include "MergeFolders.h"
#include "ScriptedMessages.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class UntenSonryoMergeFixture : public MergeFolders
{
protected:
    static void addUnten(db::Database& database, const QString& code, const QString& name,
                         const QStringList& lines)
    {
        ASSERT_TRUE(database
                        .execute(QStringLiteral("INSERT INTO 基本運転タイトル VALUES (?1, ?2, "
                                                "'規格', '日', '')"),
                                 {code, name})
                        .ok());
        for (const QString& line : lines)
            ASSERT_TRUE(database
                            .execute(QStringLiteral("INSERT INTO 基本運転データ (基本運転コード, "
                                                    "単価コード, 区分, 名称, 数量) VALUES (?1, ?2, "
                                                    "'1', ?3, '1')"),
                                     {code, line, line + QStringLiteral("名")})
                            .ok());
    }

    static void addSonryo(db::Database& database, const QString& code, const QString& name,
                          qint64 hourly)
    {
        ASSERT_TRUE(database
                        .execute(QStringLiteral("INSERT INTO 損料算定表 (コード, 機械名, 規格, "
                                                "単位, kW, 運転1時間損料, 日区分) VALUES (?1, ?2, "
                                                "'0.8m3', '台', 104.0, ?3, 0)"),
                                 {code, name, hourly})
                        .ok());
    }

    // Code and name of every operating-cost table of the target, by code.
    QString titles()
    {
        return text(QStringLiteral("SELECT group_concat(基本運転コード || 名称) FROM (SELECT * "
                                   "FROM 基本運転タイトル ORDER BY 基本運転コード)"));
    }

    UntenSonryoMerge read(int kind)
    {
        UntenSonryoMerge merge(sourcePath_, targetPath_);
        QString message;
        EXPECT_EQ(merge.Read(kind, message), 0) << message.toStdString();
        return merge;
    }
};

} // namespace

TEST_F(UntenSonryoMergeFixture, ASourceListWithoutRowsIsAFailedRead)
{
    addSonryo(source_, QStringLiteral("QS00000010"), QStringLiteral("バックホウ"), 4000);
    const struct
    {
        int kind;
        qint32 result;
    } cases[] = {{1, 3021}, {2, 0}, {3, 3021}};
    for (const auto& c : cases) {
        UntenSonryoMerge merge(sourcePath_, targetPath_);
        QString message;
        EXPECT_EQ(merge.Read(c.kind, message), c.result) << c.kind;
        if (c.result != 0) {
            EXPECT_EQ(message, QStringLiteral("併合元のデータが読み込めません\r\n\r\nｴﾗｰ番号 = "
                                              "3021(カレント レコードがありません。)"));
        } else {
            EXPECT_EQ(merge.sonryos().size(), 1);
        }
    }
}

TEST_F(UntenSonryoMergeFixture, TheOverwriteQuestionIsAskedOncePerRun)
{
    for (const QString& code : {QStringLiteral("QA00000010"), QStringLiteral("QA00000020"),
                                QStringLiteral("QA00000030"), QStringLiteral("QA00000040")})
        addUnten(source_, code, QStringLiteral("元") + code.right(2), {"T1", "W2", "QS1"});
    addUnten(target_, QStringLiteral("qa00000020"), QStringLiteral("先20"), {"X"});
    addUnten(target_, QStringLiteral("QA00000040"), QStringLiteral("先40"), {"X"});
    addSonryo(source_, QStringLiteral("QS00000010"), QStringLiteral("元BH"), 4000);
    addSonryo(target_, QStringLiteral("QS00000010"), QStringLiteral("先BH"), 3000);

    // Yes to the first existing code replaces every later one, in both lists.
    {
        ScriptedMessages messages;
        UntenSonryoMerge merge = read(3);
        for (auto& e : merge.untens())
            e.ticked = true;
        merge.sonryos()[0].ticked = true;
        messages.answer(vbYes);
        messages.answer(vbYes);
        EXPECT_TRUE(merge.Run(3, QStringLiteral("基本運転単価表、損料算定表の併合")));
        ASSERT_EQ(messages.count(), 3);
        EXPECT_EQ(messages.shown()[1].prompt,
                  QStringLiteral("基本運転単価表\r\n\r\n    QA00000020：元20\r\n\r\nは既に存在します。"
                                 "上書きして継続しますか？"));
        EXPECT_EQ(messages.lastPrompt(), "終了しました");
        EXPECT_EQ(titles(),
                  "QA00000010元10,QA00000020元20,QA00000030元30,QA00000040元40");
        EXPECT_EQ(text(QStringLiteral("SELECT group_concat(単価コード) FROM 基本運転データ WHERE "
                                      "基本運転コード = 'QA00000040'")),
                  "T1,W2,QS1")
            << "the lines in the source's order, the old ones gone";
        EXPECT_EQ(text(QStringLiteral("SELECT 機械名 || 運転1時間損料 FROM 損料算定表")), "元BH4000");
        EXPECT_FALSE(merge.untens()[0].ticked);
    }

    // No to it ends the run: the items before stay copied, none after.
    ASSERT_TRUE(target_.execute(QStringLiteral("DELETE FROM 基本運転タイトル")).ok());
    ASSERT_TRUE(target_.execute(QStringLiteral("DELETE FROM 基本運転データ")).ok());
    addUnten(target_, QStringLiteral("QA00000020"), QStringLiteral("先20"), {"X"});
    {
        ScriptedMessages messages;
        UntenSonryoMerge merge = read(1);
        for (auto& e : merge.untens())
            e.ticked = true;
        messages.answer(vbYes);
        messages.answer(vbNo);
        EXPECT_FALSE(merge.Run(1, QStringLiteral("基本運転単価表の併合")));
        EXPECT_EQ(messages.count(), 2) << "no message after the refusal";
        EXPECT_EQ(titles(),
                  "QA00000010元10,QA00000020先20");
    }
}

TEST_F(UntenSonryoMergeFixture, FieldsAreCopiedByNameIntoAnotherColumnOrder)
{
    // An older source: the columns in another order, one the target has not
    // and without the fuel columns.
    ASSERT_TRUE(source_.execute(QStringLiteral("DROP TABLE 損料算定表")).ok());
    ASSERT_TRUE(source_
                    .execute(QStringLiteral(
                        "CREATE TABLE 損料算定表 (摘要 TEXT, 運転1時間損料 INTEGER, コード TEXT "
                        "PRIMARY KEY, 旧欄 TEXT, 規格 TEXT, 機械名 TEXT, kW REAL, 日区分 INTEGER)"))
                    .ok());
    ASSERT_TRUE(source_
                    .execute(QStringLiteral("INSERT INTO 損料算定表 VALUES ('摘要文', 5230, "
                                            "'QS00000030', '旧', '10t', '振動ローラ', 71.0, 1)"))
                    .ok());
    UntenSonryoMerge merge = read(2);
    QString errorText;
    EXPECT_EQ(UntenSonryoMerge::CopyItem(source_, target_, false, QStringLiteral("QS00000030"),
                                         errorText),
              0)
        << errorText.toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT コード || '|' || 機械名 || '|' || 規格 || '|' || kW || "
                                  "'|' || 運転1時間損料 || '|' || 日区分 || '|' || 摘要 || '|' || "
                                  "ifnull(軽油, 'null') FROM 損料算定表")),
              "QS00000030|振動ローラ|10t|71.0|5230|1|摘要文|null");
}

TEST_F(UntenSonryoMergeFixture, AFailedCopyRollsBackThatItemAndStops)
{
    for (const QString& code : {QStringLiteral("QA00000010"), QStringLiteral("QA00000020"),
                                QStringLiteral("QA00000030")})
        addUnten(source_, code, code, {"T1", "T2"});
    addUnten(target_, QStringLiteral("QA00000020"), QStringLiteral("先20"), {"X"});
    ASSERT_TRUE(target_
                    .execute(QStringLiteral(
                        "CREATE TRIGGER refuse BEFORE INSERT ON 基本運転データ WHEN "
                        "NEW.基本運転コード = 'QA00000020' AND NEW.単価コード = 'T2' BEGIN "
                        "SELECT RAISE(ABORT, 'disk full'); END"))
                    .ok());
    ScriptedMessages messages;
    UntenSonryoMerge merge = read(1);
    for (auto& e : merge.untens())
        e.ticked = true;
    messages.answer(vbYes);
    messages.answer(vbYes);
    EXPECT_FALSE(merge.Run(1, QStringLiteral("基本運転単価表の併合")));
    EXPECT_TRUE(messages.lastPrompt().startsWith(
        QStringLiteral("基本運転単価表併合中にエラーが発生しました\r\n\r\nｴﾗｰ番号 = ")));
    EXPECT_EQ(titles(),
              "QA00000010QA00000010,QA00000020先20");
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(単価コード) FROM 基本運転データ WHERE "
                                  "基本運転コード = 'QA00000020'")),
              "X");
    EXPECT_FALSE(QFileInfo::exists(targetPath_ + QStringLiteral("-journal")))
        << "the journal kept for the run is gone with it";
}

// The merge killed at any point leaves each operating-cost table whole (its
// title and every line) or absent, and the target sound.
TEST_F(UntenSonryoMergeFixture, AKillAtAnyPointLeavesEachTableWholeOrAbsent)
{
    constexpr int Tables = 1500;
    const QStringList lines = {"T1", "T2", "T3", "T4", "T5", "T6"};
    {
        auto tx = source_.transaction();
        ASSERT_TRUE(tx.ok());
        for (int i = 1; i <= Tables; ++i)
            addUnten(source_, QStringLiteral("QA%1").arg(i, 8, 10, QLatin1Char('0')),
                     QStringLiteral("元"), lines);
        ASSERT_TRUE(tx->commit().ok());
    }
    std::mt19937 random(1214);
    std::uniform_int_distribution<int> delayUs(0, 1'500'000);
    int partlyMerged = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(target_.execute(QStringLiteral("DELETE FROM 基本運転タイトル")).ok());
        ASSERT_TRUE(target_.execute(QStringLiteral("DELETE FROM 基本運転データ")).ok());
        UntenSonryoMerge merge = read(1);
        for (auto& e : merge.untens())
            e.ticked = true;
        ScriptedMessages messages;
        messages.answer(vbYes);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each table takes a millisecond more, so that the run spans
            // several groups even on a fast, idle machine.
            merge.progress = [](qsizetype, qsizetype) { ::usleep(1000); };
            (void)merge.Run(1, QStringLiteral("基本運転単価表の併合"));
            ::_exit(0);
        }
        bool reaped = false;
        if (round % 2 == 0) {
            ::usleep(useconds_t(delayUs(random)));
        } else {
            // Half the kills wait for the first committed group, so that some
            // fall inside a run however fast or loaded the machine is.
            for (int waited = 0; waited < 30'000; ++waited) {
                if (count(QStringLiteral("SELECT count(*) FROM 基本運転タイトル")) > 0)
                    break;
                if (::waitpid(child, nullptr, WNOHANG) == child) {
                    reaped = true;
                    break;
                }
                ::usleep(1000);
            }
        }
        ::kill(child, SIGKILL);
        int status = 0;
        if (!reaped) {
            ASSERT_EQ(::waitpid(child, &status, 0), child);
        }

        const qint64 titlesLeft = count(QStringLiteral("SELECT count(*) FROM 基本運転タイトル"));
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 基本運転データ")),
                  titlesLeft * lines.size());
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 基本運転タイトル t WHERE (SELECT "
                                       "count(*) FROM 基本運転データ d WHERE d.基本運転コード = "
                                       "t.基本運転コード) <> 6")),
                  0);
        auto report = target_.integrityCheck();
        ASSERT_TRUE(report.ok());
        EXPECT_TRUE(report->isSound());
        partlyMerged += titlesLeft > 0 && titlesLeft < Tables ? 1 : 0;
    }
    // Some kills fell inside the runs, after some groups were committed.
    EXPECT_GT(partlyMerged, 0);
}

// A source crafted so that a table a run reads is a view that never ends is
// refused at once when the merge reads its lists, naming that table.
TEST_F(UntenSonryoMergeFixture, ASourceWithAnEndlessViewForATableIsRefusedAtOnce)
{
    addUnten(source_, QStringLiteral("QA00000010"), QStringLiteral("元10"), {"T1"});
    addSonryo(source_, QStringLiteral("QS00000010"), QStringLiteral("バックホウ"), 4000);
    const struct
    {
        int kind;
        const char* table;
    } cases[] = {{1, "基本運転データ"}, {1, "基本運転タイトル"}, {2, "損料算定表"}};
    ASSERT_EQ(replaceByEndlessView(source_, QStringLiteral("基本運転データ")), QString());
    ASSERT_EQ(replaceByEndlessView(source_, QStringLiteral("損料算定表")), QString());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromUtf8(c.table);
        if (table == u"基本運転タイトル") {
            ASSERT_EQ(replaceByEndlessView(source_, table), QString());
        }
        UntenSonryoMerge merge(sourcePath_, targetPath_);
        QString message;
        {
            const Deadline deadline(std::chrono::seconds(60), "reading a crafted source");
            EXPECT_EQ(merge.Read(c.kind, message), db::TableNotFound);
        }
        EXPECT_EQ(
            message,
            "併合元のデータが読み込めません\r\n\r\nｴﾗｰ番号 = 3078(入力テーブルまたはクエリ '" +
                table + "' が見つかりませんでした。)");
    }
    EXPECT_EQ(titles(), QString()) << "the target is not touched";
}
