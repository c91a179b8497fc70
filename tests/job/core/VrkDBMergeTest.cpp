/*
 * Merges one set of unit-price databases into another and checks rows, progress calls, rollback
 * and refusals. A set is two folders, one with the construction prices and their detail rows, one
 * with the basic prices; makeSet builds both from schema scripts plus the SQL constants. The tests
 * then run the merge and read the sets back as sorted text rows, or compare the raw files where
 * nothing may have changed. The last test covers the folder comparisons alone.
 */
#include "job/core/VrkDBMerge.h"

#include "CraftedDatabase.h"
#include "Deadline.h"
#include "MaintenanceFixture.h"
#include "ProgramState.h"
#include "job/core/VrkDec.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using VrkDBMerge::Folders;

// Code A is new to the destination. Code B is in both and has two generations here, 0 and 1, so a
// merge by code can be told from a merge by code and generation.
const QString kSourceStd = QStringLiteral(
    "INSERT INTO D_施工単価H (単価管理番号, コード, 名称) VALUES (0, 'A', 'src A'),"
    " (0, 'B', 'src B'), (1, 'B', 'src B1');"
    "INSERT INTO D_施工単価G (単価管理番号, 親コード, 行番号, 名称) VALUES"
    " (0, 'A', 1, 'src A1'), (0, 'A', 2, 'src A2'), (0, 'B', 1, 'src B/1'),"
    " (1, 'B', 1, 'src B1/1');");
// B has three detail rows against one in the source, so old rows left behind by an overwrite would
// show. C is in the destination alone and must survive both modes.
const QString kDestStd = QStringLiteral(
    "INSERT INTO D_施工単価H (単価管理番号, コード, 名称) VALUES (0, 'B', 'old B'),"
    " (0, 'C', 'old C');"
    "INSERT INTO D_施工単価G (単価管理番号, 親コード, 行番号, 名称) VALUES"
    " (0, 'B', 1, 'old B/1'), (0, 'B', 2, 'old B/2'), (0, 'B', 3, 'old B/3'),"
    " (0, 'C', 1, 'old C/1');");
// K1 is new and K2 clashes with the destination's price of 999; K3 there has no partner here.
const QString kSourceKtd = QStringLiteral(
    "INSERT INTO D_基礎単価 (単価管理番号, コード, 単価) VALUES (0, 'K1', '100'), (0, 'K2', '200');");
const QString kDestKtd = QStringLiteral(
    "INSERT INTO D_基礎単価 (単価管理番号, コード, 単価) VALUES (0, 'K2', '999'), (0, 'K3', '300');");

// The program state is made anew for each test, so sets of the same name in different tests don't
// meet.
class DBMergeTest : public ::testing::Test
{
protected:
    // A set of unit-price folders below the scratch folder, with its data.
    Folders makeSet(const QString& name, const QString& stdSql, const QString& ktdSql)
    {
        const Folders set{state.folders().workDir() + u'/' + name + "/Sekotan",
                          state.folders().workDir() + u'/' + name + "/Kisotan"};
        // EXPECT and not ASSERT, since a function that returns a value can't use ASSERT. A failed
        // make is recorded and the set is returned all the same.
        EXPECT_EQ(maintfixture::make(set.sekotanfol + "/Tan.std", {"unitprice/Tan.std.sql"},
                                     stdSql),
                  QString());
        EXPECT_EQ(maintfixture::make(set.kisotanfol + "/Tan.ktd", {"unitprice/Tan.ktd.sql"},
                                     ktdSql),
                  QString());
        return set;
    }

    // Sorted by generation and code, so the result doesn't depend on the order in which the merge
    // inserted the rows.
    static QStringList headers(const Folders& set)
    {
        return maintfixture::rows(set.sekotanfol + "/Tan.std",
                                  "SELECT 単価管理番号, コード, 名称 FROM D_施工単価H "
                                  "ORDER BY 1, 2");
    }
    static QStringList rows(const Folders& set)
    {
        return maintfixture::rows(set.sekotanfol + "/Tan.std",
                                  "SELECT 単価管理番号, 親コード, 行番号, 名称 FROM D_施工単価G "
                                  "ORDER BY 1, 2, 3");
    }
    static QStringList basics(const Folders& set)
    {
        return maintfixture::rows(set.kisotanfol + "/Tan.ktd",
                                  "SELECT コード, 単価 FROM D_基礎単価 ORDER BY 1");
    }

    ProgramState state;
};

// The code as a whole decides. In Keep mode B exists in the destination, so the source's
// generation 1 of B stays out too. Overwrite replaces every generation and detail row of B: old
// rows 2 and 3 disappear and generation 1 arrives.
TEST_F(DBMergeTest, KeepAndOverwriteHandleEachCodeOnceWithAllItsGenerations)
{
    const struct
    {
        VrkDBMerge::Mode mode;
        QStringList headers;
        QStringList rows;
        QStringList basics;
    } cases[] = {
        {VrkDBMerge::Keep,
         {"0|A|src A", "0|B|old B", "0|C|old C"},
         {"0|A|1|src A1", "0|A|2|src A2", "0|B|1|old B/1", "0|B|2|old B/2", "0|B|3|old B/3",
          "0|C|1|old C/1"},
         {"K1|100", "K2|999", "K3|300"}},
        {VrkDBMerge::Overwrite,
         {"0|A|src A", "0|B|src B", "0|C|old C", "1|B|src B1"},
         {"0|A|1|src A1", "0|A|2|src A2", "0|B|1|src B/1", "0|C|1|old C/1", "1|B|1|src B1/1"},
         {"K1|100", "K2|200", "K3|300"}},
    };
    for (const auto& c : cases) {
        // The mode's tag goes into the folder names, so the second case starts from fresh
        // databases.
        const QString tag = c.mode == VrkDBMerge::Keep ? "keep" : "overwrite";
        const Folders source = makeSet(tag + "/src", kSourceStd, kSourceKtd);
        const Folders dest = makeSet(tag + "/dst", kDestStd, kDestKtd);
        QStringList seen;
        int lastTotal = 0;
        QString message;
        ASSERT_EQ(VrkDBMerge::merge(source, dest, c.mode, message,
                                    [&](const QString& code, int done, int total) {
                                        // The callback comes before its code is counted: done is 0
                                        // for A, 1 for B, 2 for K1 and 3 for K2.
                                        EXPECT_EQ(done, seen.size());
                                        seen.append(code);
                                        lastTotal = total;
                                    }),
                  0)
            << message.toStdString();
        // Construction codes come first, then basic ones. B appears once in spite of its two
        // generations, which makes the total 4.
        EXPECT_EQ(seen, QStringList({"A", "B", "K1", "K2"})) << tag.toStdString();
        EXPECT_EQ(lastTotal, 4);
        EXPECT_EQ(headers(dest), c.headers) << tag.toStdString();
        EXPECT_EQ(rows(dest), c.rows) << tag.toStdString();
        EXPECT_EQ(basics(dest), c.basics) << tag.toStdString();
        // The source is only read.
        EXPECT_EQ(headers(source), QStringList({"0|A|src A", "0|B|src B", "1|B|src B1"}));

        // Keep mode again completes without copying anything twice.
        ASSERT_EQ(VrkDBMerge::merge(source, dest, VrkDBMerge::Keep, message), 0);
        // By now the destination holds every source code, so Keep finds nothing to add, whichever
        // mode ran before.
        EXPECT_EQ(headers(dest), c.headers);
        EXPECT_EQ(rows(dest), c.rows);
    }
}

// An apostrophe ends a string in SQL, so a path put unescaped into a statement would break here.
// Both sets have one in their path.
TEST_F(DBMergeTest, FoldersWithAnApostropheAreMerged)
{
    const Folders source = makeSet("o'neil/src's", kSourceStd, kSourceKtd);
    const Folders dest = makeSet("o'neil/dst", kDestStd, kDestKtd);
    QString message;
    ASSERT_EQ(VrkDBMerge::merge(source, dest, VrkDBMerge::Overwrite, message), 0)
        << message.toStdString();
    EXPECT_EQ(basics(dest), QStringList({"K1|100", "K2|200", "K3|300"}));
}

TEST_F(DBMergeTest, AFailureLeavesBothDestinationDatabasesAsTheyWere)
{
    // The destination's basic table takes no price of 200: the basic merge
    // fails after the construction merge, and both roll back.
    const Folders source = makeSet("src", kSourceStd, kSourceKtd);
    const Folders dest = makeSet("dst", kDestStd, kDestKtd);
    // The table is rebuilt because SQLite can't add a CHECK to an existing column. INSERT with
    // SELECT * matches columns by position, so the new definition must keep the order of the
    // shipped one. The present prices, 999 and 300, pass the check.
    maintfixture::exec(dest.kisotanfol + "/Tan.ktd",
                       "CREATE TABLE k AS SELECT * FROM D_基礎単価; DROP TABLE D_基礎単価;"
                       "CREATE TABLE D_基礎単価 (単価管理番号 INTEGER, コード TEXT, 分類 TEXT, "
                       "名称 TEXT, 規格 TEXT, 単位 TEXT, 単価 TEXT CHECK (単価 <> '200'), "
                       "摘要 TEXT, メモ TEXT, 費目 TEXT, 使用フラグ INTEGER);"
                       "INSERT INTO D_基礎単価 SELECT * FROM k; DROP TABLE k;");
    const QByteArray stdBefore = TestFolders::readFile(dest.sekotanfol + "/Tan.std");
    const QByteArray ktdBefore = TestFolders::readFile(dest.kisotanfol + "/Tan.ktd");

    QString message;
    // Overwrite is needed to reach the failure: it writes K2 with the source's 200, while Keep
    // would skip K2 as already present.
    EXPECT_NE(VrkDBMerge::merge(source, dest, VrkDBMerge::Overwrite, message), 0);
    EXPECT_TRUE(message.contains("CHECK")) << message.toStdString();
    EXPECT_TRUE(TestFolders::readFile(dest.sekotanfol + "/Tan.std") == stdBefore);
    EXPECT_TRUE(TestFolders::readFile(dest.kisotanfol + "/Tan.ktd") == ktdBefore);
    // Hidden files are listed too, so a journal or work file left behind by the rollback would be
    // found.
    EXPECT_EQ(QDir(dest.sekotanfol).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Tan.std"});

    // A database that cannot be opened is named by its side.
    const Folders missing{source.sekotanfol, state.folders().workDir() + "/none"};
    // This set has a good construction folder and a basic folder that doesn't exist; one unusable
    // half is enough to refuse the set.
    EXPECT_NE(VrkDBMerge::merge(missing, dest, VrkDBMerge::Keep, message), 0);
    EXPECT_TRUE(message.startsWith("併合元の単価が使用できません\n\n")) << message.toStdString();
    EXPECT_NE(VrkDBMerge::merge(source, missing, VrkDBMerge::Keep, message), 0);
    EXPECT_TRUE(message.startsWith("併合先の単価が使用できません\n\n")) << message.toStdString();
}

// A source crafted against the merge is refused at once, by name, before
// any row is read, and both destination databases stay as they were: a
// view that never ends or a trigger anywhere, a column the merge copies
// that the source lacks (which SQLite would read as its own quoted name in
// every row), a value longer than its field holds.
TEST_F(DBMergeTest, ACraftedSourceIsRefusedByNameBeforeAnythingIsRead)
{
    struct Case
    {
        QString name;
        QString file; // "std" or "ktd"
        // Changes the opened source database; returns an empty string on success, else the reason.
        std::function<QString(db::Database&)> craft;
        int number;
        QString text; // after the source's file name
    };
    // One destination serves all cases, as no refused merge may change it.
    const Folders dest = makeSet("dst", kDestStd, kDestKtd);
    QList<Case> cases;
    for (const char* table : {"D_施工単価H", "D_施工単価G", "D_基礎単価"}) {
        const QString t = QString::fromUtf8(table);
        const QString file = t == "D_基礎単価" ? "ktd" : "std";
        cases.append(
            {"endless view " + t, file, [t](db::Database& d) { return replaceByEndlessView(d, t); },
             db::UnrecognizedFormat, "' にはビュー '" + t + "' があるため使用できません。"});
        // Every column the merge copies (the destination's), each missing
        // in turn.
        db::Database destination = maintfixture::open(file == "std" ? dest.sekotanfol + "/Tan.std"
                                                                    : dest.kisotanfol + "/Tan.ktd");
        // Taking the columns from the destination's own table keeps the list of cases in step with
        // the schema script.
        const auto fields = destination.fields(t);
        ASSERT_TRUE(fields.ok());
        for (const db::Field& field : *fields) {
            const QString column = field.name;
            // The lambdas run after this loop has ended, so they capture the table and column
            // names by value.
            cases.append({"no " + t + "." + column, file,
                          [t, column](db::Database& d) { return dropColumn(d, t, column); },
                          db::ItemNotFound,
                          "' のテーブル '" + t + "' にフィールド '" + column + "' がありません。"});
        }
    }
    cases.append({"trigger", "std",
                  [](db::Database& d) { return addEmptyingTrigger(d, "D_施工単価H"); },
                  db::UnrecognizedFormat,
                  "' にはトリガー 'crafted_D_施工単価H_INSERT' があるため使用できません。"});
    // Three million characters against a limit of 50 bytes: the refusal must come from checking
    // the source, not from a failed insert.
    cases.append({"huge 名称", "std",
                  [](db::Database& d) { return fillColumn(d, "D_施工単価H", "名称", 3'000'000); },
                  db::FieldTooSmall,
                  "' のテーブル 'D_施工単価H' のフィールド '名称' に長すぎる値があります"
                  "（50バイトまで）。"});
    cases.append({"huge 分類", "ktd",
                  [](db::Database& d) { return fillColumn(d, "D_基礎単価", "分類", 3'000'000); },
                  db::FieldTooSmall,
                  "' のテーブル 'D_基礎単価' のフィールド '分類' に長すぎる値があります"
                  "（10バイトまで）。"});
    // Tests that the limit counts bytes. 26 would pass as a number of characters, but this
    // character takes at least two bytes in Shift_JIS or UTF-8, so 26 of them need 52 or more.
    cases.append(
        {"51 bytes of 規格", "std",
         [](db::Database& d) { return fillColumn(d, "D_施工単価G", "規格", 26, QChar(u'鉄')); },
         db::FieldTooSmall,
         "' のテーブル 'D_施工単価G' のフィールド '規格' に長すぎる値があります"
         "（50バイトまで）。"});

    // Taken after the handles used to list the fields have closed, and compared again after every
    // case.
    const QByteArray stdBefore = TestFolders::readFile(dest.sekotanfol + "/Tan.std");
    const QByteArray ktdBefore = TestFolders::readFile(dest.kisotanfol + "/Tan.ktd");
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Each case spoils its own copy, src0, src1 and so on, so one change can't hide another.
        const Folders source =
            makeSet(QStringLiteral("src%1").arg(index++), kSourceStd, kSourceKtd);
        const QString path =
            c.file == "std" ? source.sekotanfol + "/Tan.std" : source.kisotanfol + "/Tan.ktd";
        {
            // The block closes the database before the merge opens it, so the change is complete
            // and no handle is in the way.
            db::Database crafted = maintfixture::open(path);
            ASSERT_EQ(c.craft(crafted), QString());
        }
        QString message;
        for (const VrkDBMerge::Mode mode : {VrkDBMerge::Keep, VrkDBMerge::Overwrite}) {
            // Made anew for each mode, so each merge has its own 60 seconds. Without it an endless
            // view that was read after all would hang the test run.
            const Deadline deadline(std::chrono::seconds(60), "the merge of a crafted source");
            EXPECT_EQ(VrkDBMerge::merge(source, dest, mode, message), c.number);
        }
        // The message is overwritten by each call, so this checks the text from Overwrite; the
        // number is checked for both modes.
        EXPECT_EQ(message, "併合元の単価が使用できません\n\nデータベース '" + path + c.text);
        EXPECT_TRUE(TestFolders::readFile(dest.sekotanfol + "/Tan.std") == stdBefore);
        EXPECT_TRUE(TestFolders::readFile(dest.kisotanfol + "/Tan.ktd") == ktdBefore);
    }
}

TEST_F(DBMergeTest, SetsAreComparedByTheirCanonicalFolders)
{
    const QString work = state.folders().workDir();
    ASSERT_TRUE(QDir().mkpath(work + "/a/Sekotan"));
    ASSERT_TRUE(QDir().mkpath(work + "/a/Kisotan"));
    ASSERT_TRUE(QDir().mkpath(work + "/b/Kisotan"));
    const Folders a{work + "/a/Sekotan", work + "/a/Kisotan"};
    // The folder a/x is never made, so the ".." has to be resolved in the path text; the slash at
    // the end must not matter either.
    EXPECT_TRUE(VrkDBMerge::shareFolder(a, {work + "/a/x/../Sekotan/", work + "/b/Kisotan"}));
    // One folder in common is enough, here the basic one.
    EXPECT_TRUE(VrkDBMerge::shareFolder(a, {work + "/b/Sekotan", work + "/a/Kisotan"}));
    EXPECT_FALSE(VrkDBMerge::shareFolder(a, {work + "/b/Sekotan", work + "/b/Kisotan"}));

    // Without master rights the program folder's sets are off limits, by
    // either folder.
    const QString program = VrkDec::gProgPath;
    EXPECT_TRUE(VrkDBMerge::inProgramFolder({work + "/b/Sekotan", program + "/Kisotan"}));
    EXPECT_TRUE(VrkDBMerge::inProgramFolder({program + "/Sekotan", work + "/b/Kisotan"}));
    // This path begins with the same text as the program folder but names a sibling, so a bare
    // prefix comparison would wrongly match it.
    EXPECT_FALSE(VrkDBMerge::inProgramFolder({program + "x/Sekotan", work + "/b/Kisotan"}));
}

} // namespace
