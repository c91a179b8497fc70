/*
 * Tests UntenSonryoMerge, which copies operating-cost tables and machine-loss rows from the source
 * Tan.jkd into the target. Read loads the lists for a kind (1 operating costs, 2 machine losses, 3
 * both), the caller ticks entries, and Run asks its questions and copies what is ticked. The tests
 * follow that order and then query the target for whole items, in normal runs, after a refusal,
 * after a failed insert and after a SIGKILL. The last two change the layout of the source and
 * expect Read or Run to refuse it before the target is touched.
 */
#include "conditional/core/UntenSonryoMerge.h"

#include "CraftedDatabase.h"
#include "Deadline.h"
#include "MergeFolders.h"
#include "ScriptedMessages.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Adds row builders and a checked Read to the two databases of the base class.
class UntenSonryoMergeFixture : public MergeFolders
{
protected:
    // Each entry of lines becomes one data row, with the entry as its code and the entry plus 名 as
    // its name. An ASSERT that fails here leaves only this helper, and the test goes on with fewer
    // rows.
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

    // Only code, name and hourly loss vary; the rest is fixed, so a test can tell source and
    // target rows apart by name and amount.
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
        // The inner query sorts first because group_concat joins rows in the order it receives
        // them. On an empty table it gives NULL, which arrives as an empty text; the tests of an
        // untouched target compare with that.
        return text(QStringLiteral("SELECT group_concat(基本運転コード || 名称) FROM (SELECT * "
                                   "FROM 基本運転タイトル ORDER BY 基本運転コード)"));
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failed
    // read the test continues with the object as it is.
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
    // Only the machine-loss list has a row. Kind 3 needs both lists, so the empty operating-cost
    // list fails it as it fails kind 1.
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
    // The lower-case code still counts as the existing QA00000020, and after the overwrite the
    // title has the spelling of the source.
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
        // The first Yes starts the run and the second answers the overwrite question for
        // QA00000020. QA00000040 and QS00000010 exist too but must raise no further question.
        messages.answer(vbYes);
        messages.answer(vbYes);
        EXPECT_TRUE(merge.Run(3, QStringLiteral("基本運転単価表、損料算定表の併合")));
        // The three messages are the opening question, one overwrite question and the closing
        // notice.
        ASSERT_EQ(messages.count(), 3);
        EXPECT_EQ(messages.shown()[1].prompt,
                  QStringLiteral("基本運転単価表\r\n\r\n    QA00000020：元20\r\n\r\nは既に存在します。"
                                 "上書きして継続しますか？"));
        EXPECT_EQ(messages.lastPrompt(), "終了しました");
        EXPECT_EQ(titles(),
                  "QA00000010元10,QA00000020元20,QA00000030元30,QA00000040元40");
        // QA00000040 was replaced without a question of its own, so its lines show that the
        // earlier Yes removes old lines as well as titles.
        EXPECT_EQ(text(QStringLiteral("SELECT group_concat(単価コード) FROM 基本運転データ WHERE "
                                      "基本運転コード = 'QA00000040'")),
                  "T1,W2,QS1")
            << "the lines in the source's order, the old ones gone";
        EXPECT_EQ(text(QStringLiteral("SELECT 機械名 || 運転1時間損料 FROM 損料算定表")), "元BH4000");
        // A finished run clears the ticks, so a second Run would not repeat the copy.
        EXPECT_FALSE(merge.untens()[0].ticked);
    }

    // No to it ends the run: the items before stay copied, none after.
    ASSERT_TRUE(target_.execute(QStringLiteral("DELETE FROM 基本運転タイトル")).ok());
    // Both tables are emptied, since lines left from the first half would stand without a title.
    ASSERT_TRUE(target_.execute(QStringLiteral("DELETE FROM 基本運転データ")).ok());
    addUnten(target_, QStringLiteral("QA00000020"), QStringLiteral("先20"), {"X"});
    {
        ScriptedMessages messages;
        UntenSonryoMerge merge = read(1);
        for (auto& e : merge.untens())
            e.ticked = true;
        // Yes starts the run and No refuses QA00000020. QA00000010 came before it and stays
        // copied; QA00000030 is new to the target but comes after it and is not copied.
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
    // The columns stand in a different order, 旧欄 is unknown to the target, and 軽油, 電力 and ガソリン are
    // left out. A copy by position would put 摘要 into the code.
    ASSERT_TRUE(source_
                    .execute(QStringLiteral(
                        "CREATE TABLE 損料算定表 (摘要 TEXT, 運転1時間損料 INTEGER, コード TEXT "
                        "PRIMARY KEY, 旧欄 TEXT, 規格 TEXT, 機械名 TEXT, kW REAL, 日区分 INTEGER, "
                        "単位 TEXT, 排出ガス対策型 INTEGER, PS REAL, 機械質量 REAL, 基礎価格 "
                        "INTEGER, 標準使用年数 REAL, 年間標準運転時間 INTEGER, 年間標準運転日数 "
                        "INTEGER, 年間標準供用日数 INTEGER, 供用1日損料 INTEGER, 運転1時間換算値 "
                        "INTEGER, 供用1日換算値 INTEGER)"))
                    .ok());
    ASSERT_TRUE(
        source_
            .execute(QStringLiteral("INSERT INTO 損料算定表 (摘要, 運転1時間損料, コード, "
                                    "旧欄, 規格, 機械名, kW, 日区分) VALUES ('摘要文', "
                                    "5230, 'QS00000030', '旧', '10t', '振動ローラ', 71.0, 1)"))
            .ok());
    // The read has to accept this layout, because the fuel columns are the ones a source may lack.
    UntenSonryoMerge merge = read(2);
    QString errorText;
    // The false selects the machine-loss table, where the row is looked for below.
    EXPECT_EQ(UntenSonryoMerge::CopyItem(source_, target_, false, QStringLiteral("QS00000030"),
                                         errorText),
              0)
        << errorText.toStdString();
    // ifnull is needed because one NULL in a chain of || makes the whole text NULL; the fuel
    // column absent from the source has to arrive as NULL.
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
    // The trigger lets the title and line T1 of QA00000020 through and fails on T2. RAISE(ABORT)
    // undoes just the failing statement, so the old title and its line X come back only if the run
    // rolls back the whole item.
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
    // One Yes starts the run and one allows QA00000020 to be overwritten, which leads it into the
    // trigger.
    messages.answer(vbYes);
    messages.answer(vbYes);
    EXPECT_FALSE(merge.Run(1, QStringLiteral("基本運転単価表の併合")));
    EXPECT_TRUE(messages.lastPrompt().startsWith(
        QStringLiteral("基本運転単価表併合中にエラーが発生しました\r\n\r\nｴﾗｰ番号 = ")));
    // QA00000010 was finished before the failure and stays, QA00000020 has its old name again, and
    // QA00000030 was not reached.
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
        // One transaction around the 1500 titles and 9000 lines spares a commit for each insert.
        auto tx = source_.transaction();
        ASSERT_TRUE(tx.ok());
        for (int i = 1; i <= Tables; ++i)
            addUnten(source_, QStringLiteral("QA%1").arg(i, 8, 10, QLatin1Char('0')),
                     QStringLiteral("元"), lines);
        ASSERT_TRUE(tx->commit().ok());
    }
    // The fixed seed gives the same delays on each run of the test, though where a kill lands
    // still depends on the machine.
    std::mt19937 random(1214);
    // Up to 1.5 seconds, which is also what the pause of one millisecond adds to a run over 1500
    // tables, so the kills can fall from before the start to near the end.
    std::uniform_int_distribution<int> delayUs(0, 1'500'000);
    int partlyMerged = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // Starting each round from empty tables means no code exists yet, so no overwrite question
        // comes up and one Yes is enough.
        ASSERT_TRUE(target_.execute(QStringLiteral("DELETE FROM 基本運転タイトル")).ok());
        ASSERT_TRUE(target_.execute(QStringLiteral("DELETE FROM 基本運転データ")).ok());
        // Read and ticked before the fork, so the child inherits the finished lists and its time
        // goes into Run.
        UntenSonryoMerge merge = read(1);
        for (auto& e : merge.untens())
            e.ticked = true;
        ScriptedMessages messages;
        messages.answer(vbYes);
        // The child leaves through _exit, which runs no destructors, so the fixture and its open
        // databases are taken down in the parent alone.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each table takes a millisecond more, so that the run spans
            // several groups even on a fast, idle machine.
            merge.progress = [](qsizetype, qsizetype) { ::usleep(1000); };
            (void)merge.Run(1, QStringLiteral("基本運転単価表の併合"));
            ::_exit(0);
        }
        // A child can be waited for once; this notes that the polling below already collected it,
        // so that the later waitpid is skipped.
        bool reaped = false;
        // Even rounds kill after a random delay, odd rounds as soon as the first committed tables
        // can be seen.
        if (round % 2 == 0) {
            ::usleep(useconds_t(delayUs(random)));
        } else {
            // Half the kills wait for the first committed group, so that some
            // fall inside a run however fast or loaded the machine is.
            for (int waited = 0; waited < 30'000; ++waited) {
                // The parent reads through its own connection and sees committed rows only. A
                // query that fails, for instance on a lock, counts as 0 and is tried again.
                if (count(QStringLiteral("SELECT count(*) FROM 基本運転タイトル")) > 0)
                    break;
                // WNOHANG returns at once, with the pid only if the child has already ended.
                if (::waitpid(child, nullptr, WNOHANG) == child) {
                    reaped = true;
                    break;
                }
                ::usleep(1000);
            }
        }
        ::kill(child, SIGKILL);
        int status = 0;
        // Waits until the killed child is really gone, so that its file locks are released before
        // the target is checked.
        if (!reaped) {
            ASSERT_EQ(::waitpid(child, &status, 0), child);
        }

        // If the child died in the middle of a transaction, SQLite rolls its journal back at the
        // next read, so the counts below show committed groups only.
        const qint64 titlesLeft = count(QStringLiteral("SELECT count(*) FROM 基本運転タイトル"));
        // Six lines to a title: 300 titles need exactly 1800 lines.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 基本運転データ")),
                  titlesLeft * lines.size());
        // The total alone could hide one table with five lines and another with seven. Together
        // the two checks also rule out lines that have no title.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 基本運転タイトル t WHERE (SELECT "
                                       "count(*) FROM 基本運転データ d WHERE d.基本運転コード = "
                                       "t.基本運転コード) <> 6")),
                  0);
        auto report = target_.integrityCheck();
        ASSERT_TRUE(report.ok());
        EXPECT_TRUE(report->isSound());
        // Counts the rounds that stopped between nothing and all 1500 tables; without one of these
        // the test would show nothing about a kill during a run.
        partlyMerged += titlesLeft > 0 && titlesLeft < Tables ? 1 : 0;
    }
    // Some kills fell inside the runs, after some groups were committed.
    EXPECT_GT(partlyMerged, 0);
}

// A source crafted against the merge is refused at once when the merge
// reads its lists, naming the file, the table and the column: a view that
// never ends or a trigger anywhere in the file, each column a run copies
// missing (the copy would leave it empty in every line; only the fuel
// columns, which older machine-loss tables lack, may be missing), a value
// longer than its field holds. The target is not touched.
TEST_F(UntenSonryoMergeFixture, ACraftedSourceIsRefusedByNameWhenItsListsAreRead)
{
    // One way to alter the source and the refusal expected for it: craft makes the change and
    // returns an empty text on success, and kind picks the lists that Read loads.
    struct Case
    {
        QString name;
        int kind;
        std::function<QString(db::Database&)> craft;
        int number;
        QString text; // after the source's file name
    };
    QList<Case> cases;
    // The operating costs use two tables and the machine losses one, so each table is paired with
    // the kind whose Read has to check it.
    const struct
    {
        int kind;
        const char* table;
    } tables[] = {{1, "基本運転タイトル"}, {1, "基本運転データ"}, {2, "損料算定表"}};
    for (const auto& table : tables) {
        const QString t = QString::fromUtf8(table.table);
        // The lambda copies t, because it is called in the later loop, when this variable no
        // longer exists.
        cases.append({"endless view " + t, table.kind,
                      [t](db::Database& d) { return replaceByEndlessView(d, t); },
                      db::UnrecognizedFormat,
                      "' にはビュー '" + t + "' があるため使用できません。"});
        // The columns are taken from the source as SetUp made it, before any case changes it, so a
        // column added to the schema gets a case of its own.
        const auto fields = source_.fields(t);
        ASSERT_TRUE(fields.ok());
        for (const db::Field& field : *fields) {
            const QString column = field.name;
            // Older machine-loss tables end before the fuel columns.
            if (QStringList{"軽油", "電力", "ガソリン"}.contains(column))
                continue;
            // Each of these cases drops one column and leaves the others, so the message has to
            // name exactly that one.
            cases.append({"no " + t + "." + column, table.kind,
                          [t, column](db::Database& d) { return dropColumn(d, t, column); },
                          db::ItemNotFound,
                          "' のテーブル '" + t + "' にフィールド '" + column + "' がありません。"});
        }
    }
    cases.append({"trigger", 2, [](db::Database& d) { return addEmptyingTrigger(d, "損料算定表"); },
                  db::UnrecognizedFormat,
                  "' にはトリガー 'crafted_損料算定表_INSERT' があるため使用できません。"});
    // Three million characters where 50 bytes fit: Read must refuse it by length. Kind 3 shows
    // that the operating-cost lines are checked when both lists are read.
    cases.append(
        {"huge 名称", 3,
         [](db::Database& d) { return fillColumn(d, "基本運転データ", "名称", 3'000'000); },
         db::FieldTooSmall,
         "' のテーブル '基本運転データ' のフィールド '名称' に長すぎる値があります"
         "（50バイトまで）。"});
    // One byte over the limit of 50, to pin the boundary.
    cases.append({"51 bytes of 機械名", 2,
                  [](db::Database& d) { return fillColumn(d, "損料算定表", "機械名", 51); },
                  db::FieldTooSmall,
                  "' のテーブル '損料算定表' のフィールド '機械名' に長すぎる値があります"
                  "（50バイトまで）。"});
    cases.append({"without rowid", 2,
                  [](db::Database& d) { return rebuildWithoutRowid(d, "損料算定表"); },
                  db::UnrecognizedFormat,
                  "' のテーブル '損料算定表' は行番号（rowid）を持たないため使用できません。"});
    // The index belongs to the lines table, not to the titles that make up the list, and still has
    // to be found.
    cases.append(
        {"index calling an unknown function", 1,
         [](db::Database& d) { return addUnknownFunctionIndex(d, "基本運転データ", "名称"); },
         db::UnrecognizedFormat,
         "' のテーブル '基本運転データ' は関数 'zz_evil' を使っているため使用できません。"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Each case starts from a new source, so that changes do not add up. The rows go in before
        // craft because a dropped column or a view would make these inserts fail.
        remakeSource();
        addUnten(source_, QStringLiteral("QA00000010"), QStringLiteral("元10"), {"T1"});
        // Both lists get a row, since an empty one would end Read with 3021 and hide the refusal
        // under test.
        addSonryo(source_, QStringLiteral("QS00000010"), QStringLiteral("バックホウ"), 4000);
        ASSERT_EQ(c.craft(source_), QString());
        UntenSonryoMerge merge(sourcePath_, targetPath_);
        QString message;
        {
            // Covers the Read alone: if the endless view were queried, the call would not return,
            // and the test would hang without a limit.
            const Deadline deadline(std::chrono::seconds(60), "reading a crafted source");
            EXPECT_EQ(merge.Read(c.kind, message), c.number);
        }
        // The expected text is put together from the source path and c.text, which begins with the
        // quotation mark that closes the path.
        EXPECT_EQ(message,
                  "併合元のデータが読み込めません\r\n\r\nｴﾗｰ番号 = " + QString::number(c.number) +
                      "(データベース '" + sourcePath_ + c.text + ")");
    }
    // Checked once after all cases, because remakeSource renews the source only and anything
    // copied by an earlier case would still be there.
    EXPECT_EQ(titles(), QString()) << "the target is not touched";
}

// A source that loses a column between the reading of its lists and the
// run is refused by the run before it copies anything: no line of the
// target is left without its 単価コード.
TEST_F(UntenSonryoMergeFixture, ARunRefusesASourceThatLostAColumnSinceItWasRead)
{
    // The column is dropped after Read has accepted the source, so only a check made by Run itself
    // can notice it.
    addUnten(source_, QStringLiteral("QA00000010"), QStringLiteral("元10"), {"T1", "T2"});
    UntenSonryoMerge merge = read(1);
    ASSERT_EQ(dropColumn(source_, QStringLiteral("基本運転データ"), QStringLiteral("単価コード")),
              QString());
    ScriptedMessages messages;
    for (auto& e : merge.untens())
        e.ticked = true;
    // A single Yes starts the run; the refusal comes before any overwrite question.
    messages.answer(vbYes);
    EXPECT_FALSE(merge.Run(1, QStringLiteral("基本運転単価表の併合")));
    // The heading differs from that of a failed Read: here the source counts as one that cannot be
    // opened, while the reason still names the table and the column.
    EXPECT_EQ(messages.lastPrompt(),
              "併合元のデータベースが開けません\r\n\r\nｴﾗｰ番号 = 3265(データベース '" +
                  sourcePath_ +
                  "' のテーブル '基本運転データ' にフィールド '単価コード' がありません。)");
    EXPECT_EQ(titles(), QString());
    // Titles and lines are checked apart, since lines copied without their title would not show in
    // titles().
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 基本運転データ")), 0);
}
