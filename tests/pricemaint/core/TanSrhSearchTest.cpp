#include "CraftedDatabase.h"
#include "Deadline.h"
#include "FaultVfs.h"
#include "SearchFileFixture.h"
#include "TestFolders.h"
#include "pricemaint/core/TanSrhFiles.h"
#include "pricemaint/core/TanSrhQuery.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using searchfixture::Password;
using Status = TanSrhFiles::SearchResult::Status;

QStringList codes(const TanSrhFiles::SearchResult& result)
{
    QStringList out;
    for (const TanSrhRec& rec : result.rows)
        out << rec.Code;
    return out;
}

class TanSrhSearchTest : public ::testing::Test
{
protected:
    TanSrhSearchTest()
    {
        path = folders.workDir() + "/TanSrh/見本.kts";
        searchfixture::makeSearchFile(
            path, {
                      {"1101000010", "1101", "01", "ポルトランドセメント", "普通 バラ", "t", "14,500", "ex) 建物1101000010"},
                      {"1401000010", "1401", "01", "異形棒鋼", "SD345 D13", "t", "98,000", "鉄筋用"},
                      {"1401000020", "1401", "01", "ｲｹｲﾎﾞｳｺｳ", "sd295 D10", "t", "97,500", ""},
                      {"1402000010", "1402", "01", "H形鋼", "100%品 鋼_板", "t", "110,000", ""},
                      {"9601000010", "9601", "00", "鉄筋工", "O'Brien*", "t", "61,000", ""},
                      {"AB12", "14", "01", "鋼 板", "", "枚", "見積", ""},
                  });
    }

    TanSrhFiles::SearchResult run(const TanSrhConditions& c)
    {
        return TanSrhFiles::search(path, Password, TanSrhQueryBuilder::build(c));
    }

    // The classification list of the search files, crafted.
    QString craftedBud(const std::function<QString(db::Database&)>& craft)
    {
        const QString bud = TanSrhFiles::classificationPath(folders.programDir(), "bukka");
        searchfixture::makeBukkaBud(bud);
        auto opened = db::Database::open(bud, QStringLiteral(";pwd=") + Password);
        EXPECT_TRUE(opened.ok());
        if (opened) {
            EXPECT_EQ(craft(*opened), QString());
        }
        return bud;
    }

    TestFolders folders;
    QString path;
};

TanSrhConditions byCode(const QString& code)
{
    TanSrhConditions c;
    c.byCode = true;
    c.codeText = code;
    return c;
}

TanSrhConditions byWord(const QString& words, bool meisyo, bool kikaku, bool tekiyo)
{
    TanSrhConditions c;
    c.byWord = true;
    c.wordText = words;
    c.inMeisyo = meisyo;
    c.inKikaku = kikaku;
    c.inTekiyo = tekiyo;
    return c;
}

TanSrhConditions byBunrui(const QString& prefix, bool deeper)
{
    TanSrhConditions c;
    c.byBunrui = true;
    c.bunruiPrefix = prefix;
    c.deeperLevelExists = deeper;
    return c;
}

TEST_F(TanSrhSearchTest, ConditionsFindTheRowsTheyDescribe)
{
    TanSrhConditions codeAndWord = byWord("鋼", true, false, false);
    codeAndWord.byCode = true;
    codeAndWord.codeText = "14";
    TanSrhConditions everything = byWord("鋼", true, true, true);
    everything.byCode = true;
    everything.codeText = "1";
    everything.byBunrui = true;
    everything.bunruiPrefix = "1402";
    const struct
    {
        const char* what;
        TanSrhConditions conditions;
        QStringList expected;
    } cases[] = {
        {"code prefix in upper case", byCode("ab"), {"AB12"}},
        {"code prefix", byCode("14"), {"1401000010", "1401000020", "1402000010"}},
        {"code with a wildcard is plain text", byCode("1%"), {}},
        {"word in 名称", byWord("鋼", true, false, false), {"1401000010", "1402000010", "AB12"}},
        {"word in 規格 without regard to case", byWord("SD", false, true, false),
         {"1401000010", "1401000020"}},
        {"full-width letters match", byWord("ｓｄ２９５", false, true, false), {"1401000020"}},
        {"hiragana matches half-width katakana", byWord("いけい", true, false, false),
         {"1401000020"}},
        {"word in 摘要", byWord("鉄筋", false, false, true), {"1401000010"}},
        {"名称 or 摘要", byWord("鉄筋", true, false, true), {"1401000010", "9601000010"}},
        {"two words in 名称", byWord("鋼 板", true, false, false), {"AB12"}},
        {"two words in 名称 or 規格", byWord("鋼 板", true, true, false), {"1402000010", "AB12"}},
        {"full-width blank separates", byWord("鋼　板", true, true, false), {"1402000010", "AB12"}},
        {"two blanks give an empty word", byWord("鋼  板", true, false, false), {"AB12"}},
        {"percent is plain text", byWord("%", false, true, false), {"1402000010"}},
        {"underscore is plain text", byWord("_", false, true, false), {"1402000010"}},
        {"quote is plain text", byWord("'", false, true, false), {"9601000010"}},
        {"asterisk is plain text", byWord("*", false, true, false), {"9601000010"}},
        {"classification prefix", byBunrui("14", true),
         {"1401000010", "1401000020", "1402000010", "AB12"}},
        {"deepest classification as a number", byBunrui("1401", false),
         {"1401000010", "1401000020"}},
        {"deepest classification does not take longer paths", byBunrui("14", false), {"AB12"}},
        {"code and word", codeAndWord, {"1401000010", "1402000010"}},
        {"all three", everything, {"1402000010"}},
    };
    for (const auto& c : cases) {
        const TanSrhFiles::SearchResult result = run(c.conditions);
        ASSERT_TRUE(result.failure.ok()) << c.what << ": " << result.failure.message().toStdString();
        EXPECT_EQ(codes(result), c.expected) << c.what;
        EXPECT_EQ(result.status, c.expected.isEmpty() ? Status::Empty : Status::Rows) << c.what;
    }
}

TEST_F(TanSrhSearchTest, RowsCarryEveryFieldAndShowNumericPricesFormatted)
{
    const TanSrhFiles::SearchResult result = run(byCode("AB"));
    ASSERT_EQ(result.rows.size(), 1);
    const TanSrhRec expected{"AB12", "鋼 板", "", "枚", "見積", "", "01", "14"};
    EXPECT_EQ(result.rows[0], expected);
    EXPECT_EQ(TanSrhFiles::displayPrice("見積"), "見積");
    EXPECT_EQ(TanSrhFiles::displayPrice("1,234.50"), "1,234.5");
    EXPECT_EQ(TanSrhFiles::displayPrice("12345"), "12,345");
    EXPECT_EQ(TanSrhFiles::displayPrice("16800-"), "-16,800");
    EXPECT_EQ(TanSrhFiles::displayPrice("922337203685477.5807"), "922,337,203,685,477.5807");
    EXPECT_EQ(TanSrhFiles::displayPrice("922337203685478"), "922337203685478");
    EXPECT_EQ(TanSrhFiles::displayPrice(""), "");
}

TEST_F(TanSrhSearchTest, RowsComeInCodeNameSpecOrderWithoutRegardToCase)
{
    const QString file = folders.workDir() + "/TanSrh/順.kts";
    searchfixture::makeSearchFile(file, {
                                            {"b2", "", "", "品", "", "", "", ""},
                                            {"B1", "", "", "品", "乙", "", "", ""},
                                            {"a3", "", "", "品", "", "", "", ""},
                                            {"b1", "", "", "品", "甲", "", "", ""},
                                        });
    const auto result = TanSrhFiles::search(
        file, Password, TanSrhQueryBuilder::build(byWord("品", true, false, false)));
    QStringList order;
    for (const TanSrhRec& rec : result.rows)
        order << rec.Code + rec.Kikaku;
    EXPECT_EQ(order, QStringList({"a3", "B1乙", "b1甲", "b2"}));
}

TEST_F(TanSrhSearchTest, NoConditionTextMakesNoQuery)
{
    TanSrhConditions c = byWord("", true, true, true);
    c.byCode = true;
    EXPECT_TRUE(TanSrhQueryBuilder::build(c).isEmpty());
    EXPECT_TRUE(TanSrhQueryBuilder::build(byWord("鋼", false, false, false)).isEmpty());
}

TEST_F(TanSrhSearchTest, UpTo1500RowsAreShownAndMoreAreRefusedUnread)
{
    const QString big = folders.workDir() + "/TanSrh/大.kts";
    QList<searchfixture::Row> rows;
    for (int i = 0; i < 1500; ++i)
        rows << searchfixture::Row{QString::number(100000 + i), "01", "01", "砂", "", "m3", "1", ""};
    rows << searchfixture::Row{"999999", "01", "01", "砂利", "", "m3", "1", ""};
    searchfixture::makeSearchFile(big, rows);

    const auto exact = TanSrhFiles::search(big, Password,
                                           TanSrhQueryBuilder::build(byWord("砂", true, false, false)));
    EXPECT_EQ(exact.status, Status::TooMany);
    EXPECT_TRUE(exact.rows.isEmpty());

    const auto shown = TanSrhFiles::search(big, Password,
                                           TanSrhQueryBuilder::build(byCode("1")));
    EXPECT_EQ(shown.status, Status::Rows);
    EXPECT_EQ(shown.rows.size(), 1500);

    const auto none = TanSrhFiles::search(big, Password,
                                          TanSrhQueryBuilder::build(byCode("X")));
    EXPECT_EQ(none.status, Status::Empty);
}

TEST_F(TanSrhSearchTest, AFileThatCannotBeReadIsReportedAsTheDialogShowsIt)
{
    const auto missing = TanSrhFiles::search(folders.workDir() + "/なし.kts", Password,
                                             TanSrhQueryBuilder::build(byCode("1")));
    EXPECT_EQ(missing.status, Status::Failed);
    EXPECT_TRUE(missing.failure.message().startsWith("単価 #  ")) << missing.failure.message().toStdString();

    const auto wrongPassword = TanSrhFiles::search(path, "other",
                                                   TanSrhQueryBuilder::build(byCode("1")));
    EXPECT_EQ(wrongPassword.status, Status::Failed);
}

TEST(TanSrhWords, BlanksSplitWordsAsTheDialogDoes)
{
    const struct
    {
        QString text;
        QStringList words;
    } cases[] = {
        {"鉄筋", {"鉄筋"}},
        {"鋼 板", {"鋼", "板"}},
        {"鋼　板", {"鋼", "板"}},
        {"鋼  板", {"鋼", "", "板"}},
        {"鉄筋 ", {"鉄筋"}},
        {" 鉄筋", {"", "鉄筋"}},
        {"a b c d e f g h i j k l m n o p q r s t u v w x y z 1 2 3 4 5 6 7",
         QString("a b c d e f g h i j k l m n o p q r s t u v w x y z 1 2 3 4 5 6 7").split(' ')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TanSrhQueryBuilder::splitWords(c.text), c.words) << c.text.toStdString();
}

TEST(TanSrhFolder, SearchFilesAreListedByNameWhateverTheCaseOfTheirExtension)
{
    TestFolders folders;
    const QString dir = folders.programDir() + "/TanSrh";
    QDir().mkpath(dir);
    for (const char* name : {"b.kts", "a.KTS", "c.txt", "~x.kts.tmp"}) {
        QFile file(dir + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(TanSrhFiles::names(folders.programDir()), QStringList({"a", "b"}));
    EXPECT_TRUE(TanSrhFiles::names(folders.workDir()).isEmpty());
}

TEST(TanSrhClassification, TheShippedFileHoldsTheMajorAndMiddleClassesOfThePriceBook)
{
    TestFolders folders;
    const QString bud = TanSrhFiles::classificationPath(folders.programDir(), "bukka");
    searchfixture::makeBukkaBud(bud);
    TanSrhFiles::Bunrui bunrui;
    ASSERT_TRUE(TanSrhFiles::readClassification(bud, Password, bunrui).ok());
    ASSERT_FALSE(bunrui.dai.isEmpty());
    EXPECT_EQ(bunrui.dai[0].kubun1, "11");
    EXPECT_EQ(bunrui.dai[0].meisyo, "セメント");
    EXPECT_TRUE(bunrui.sho.isEmpty());
    const auto steel = std::find_if(bunrui.chu.begin(), bunrui.chu.end(), [](const auto& e) {
        return e.kubun1 == "14" && e.kubun2 == "01";
    });
    ASSERT_NE(steel, bunrui.chu.end());
    EXPECT_EQ(steel->meisyo, "棒鋼");

    TanSrhFiles::Bunrui broken;
    EXPECT_FALSE(TanSrhFiles::readClassification(folders.workDir() + "/none.bud", Password, broken).ok());

    const QString kts = folders.programDir() + "/TanSrh/x.kts";
    searchfixture::makeSearchFile(kts, {});
    QString type;
    ASSERT_TRUE(TanSrhFiles::classificationType(kts, Password, type).ok());
    EXPECT_EQ(type, "bukka");
    const QString untyped = folders.programDir() + "/TanSrh/y.kts";
    searchfixture::makeSearchFile(untyped, {}, QString());
    ASSERT_TRUE(TanSrhFiles::classificationType(untyped, Password, type).ok());
    EXPECT_TRUE(type.isEmpty());
}

} // namespace

// A search file comes from outside: the classification type it holds names a
// file of bud/ and nothing else, and what its schema declares runs nothing.
TEST_F(TanSrhSearchTest, ACraftedSearchFileReachesNothingOutsideItsPlace)
{
    const QString programFolder = folders.workDir();
    EXPECT_EQ(TanSrhFiles::classificationPath(programFolder, "bukka"),
              programFolder + "/TanSrh/bud/bukka.bud");
    for (const char* type : {"../../../.ssh/id", "..", "a/b", "a\\b", "", "bu\nkka"}) {
        SCOPED_TRACE(type);
        const QString crafted = folders.workDir() + "/TanSrh/crafted.kts";
        QFile::remove(crafted);
        searchfixture::makeSearchFile(crafted, {}, QString::fromUtf8(type));
        QString read;
        if (*type) {
            ASSERT_TRUE(TanSrhFiles::classificationType(crafted, Password, read).ok());
        }
        EXPECT_EQ(read, QString::fromUtf8(type));
        EXPECT_EQ(TanSrhFiles::classificationPath(programFolder, read), QString());
    }

    // Prices served by a view, which would be the query's to run.
    {
        auto opened = db::Database::open(path, QStringLiteral(";pwd=") + Password);
        ASSERT_TRUE(opened.ok());
        ASSERT_TRUE(opened
                        ->executeScript("ALTER TABLE D_基礎単価 RENAME TO 元;"
                                        "CREATE VIEW D_基礎単価 AS SELECT * FROM 元;"
                                        "CREATE TABLE 型 (分類データタイプ TEXT);"
                                        "DROP TABLE 分類データタイプ;"
                                        "CREATE VIEW 分類データタイプ AS SELECT '../x' AS "
                                        "分類データタイプ")
                        .ok());
    }
    EXPECT_EQ(run(byCode("1401")).status, Status::Failed);
    QString type;
    EXPECT_FALSE(TanSrhFiles::classificationType(path, Password, type).ok());
    EXPECT_TRUE(type.isEmpty());
}

// A search file, or the classification lists beside it, crafted to hang a
// search or to have a huge value taken whole is refused before a row of it
// is read, naming the file and the table (and field).
TEST_F(TanSrhSearchTest, ASearchFileOrItsListsCraftedAgainstTheSearchAreRefused)
{
    {
        auto opened = db::Database::open(path, QStringLiteral(";pwd=") + Password);
        ASSERT_TRUE(opened.ok());
        ASSERT_EQ(fillColumn(*opened, "D_基礎単価", "名称", 3'000'000), QString());
    }
    {
        const Deadline deadline(std::chrono::seconds(60), "searching a crafted file");
        const auto result = run(byCode("1401"));
        EXPECT_EQ(result.status, Status::Failed);
        EXPECT_EQ(result.failure.number, db::FieldTooSmall);
        EXPECT_EQ(result.failure.description,
                  "データベース '" + path +
                      "' のテーブル 'D_基礎単価' のフィールド '名称' に長すぎる値があります"
                      "（50バイトまで）。");
    }

    const QString bud =
        craftedBud([](db::Database& d) { return replaceByEndlessView(d, "中分類"); });
    TanSrhFiles::Bunrui bunrui;
    const Deadline deadline(std::chrono::seconds(60), "reading crafted classification lists");
    const auto failure = TanSrhFiles::readClassification(bud, Password, bunrui);
    EXPECT_EQ(failure.number, db::UnrecognizedFormat);
    EXPECT_EQ(failure.description,
              "データベース '" + bud + "' にはビュー '中分類' があるため使用できません。");
    EXPECT_TRUE(bunrui.chu.isEmpty());
}

namespace {

// A search file whose price table or classification list is kept WITHOUT
// ROWID (a hit is fetched again by rowid, the lists are read in rowid
// order), or whose price table has an index calling a function no program
// has, is refused naming the file and the table, before a row is read.
TEST_F(TanSrhSearchTest, ASearchFileOrListTheSearchCannotReadIsRefusedNamingTheTable)
{
    const QString keyed =
        "' のテーブル 'D_基礎単価' は行番号（rowid）を持たないため使用できません。";
    const struct
    {
        const char* name;
        std::function<QString(db::Database&)> craft;
        QString refusal;
    } cases[] = {
        {"without rowid", [](db::Database& d) { return rebuildWithoutRowid(d, "D_基礎単価"); },
         keyed},
        {"unknown function",
         [](db::Database& d) { return addUnknownFunctionIndex(d, "D_基礎単価", "名称"); },
         "' のテーブル 'D_基礎単価' は関数 'zz_evil' を使っているため使用できません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFile::remove(path));
        searchfixture::makeSearchFile(
            path, {{"1401000010", "1401", "01", "異形棒鋼", "SD345 D13", "t", "98,000", "鉄筋用"}});
        {
            auto opened = db::Database::open(path, QStringLiteral(";pwd=") + Password);
            ASSERT_TRUE(opened.ok());
            ASSERT_EQ(c.craft(*opened), QString());
        }
        const QByteArray before = TestFolders::readFile(path);
        const auto result = run(byCode("1401"));
        EXPECT_EQ(result.status, Status::Failed);
        EXPECT_EQ(result.failure.number, db::UnrecognizedFormat);
        EXPECT_EQ(result.failure.description, "データベース '" + path + c.refusal);
        EXPECT_TRUE(TestFolders::readFile(path) == before);
    }

    const QString bud =
        craftedBud([](db::Database& d) { return rebuildWithoutRowid(d, "中分類"); });
    TanSrhFiles::Bunrui bunrui;
    const auto failure = TanSrhFiles::readClassification(bud, Password, bunrui);
    EXPECT_EQ(failure.number, db::UnrecognizedFormat);
    EXPECT_EQ(failure.description,
              "データベース '" + bud +
                  "' のテーブル '中分類' は行番号（rowid）を持たないため使用できません。");
}

// A search file another program keeps locked is named as in use; searching
// it again and again waits out one busy timeout, not one a search.
TEST_F(TanSrhSearchTest, ASearchFileLockedElsewhereIsWaitedForOnce)
{
    auto holder = db::Database::open(path, QStringLiteral(";pwd=") + Password);
    ASSERT_TRUE(holder.ok());
    ASSERT_TRUE(holder->executeScript("BEGIN EXCLUSIVE").ok());
    FaultVfs vfs;
    vfs.skipSleeps();
    for (int i = 0; i < 4; ++i) {
        const auto result = run(byCode("1401"));
        EXPECT_EQ(result.status, Status::Failed);
        EXPECT_EQ(result.failure.description,
                  QStringLiteral("データベース '%1' は他で使用中です。").arg(path));
    }
    EXPECT_GE(vfs.sleptMilliseconds(), 5000);
    EXPECT_LT(vfs.sleptMilliseconds(), 2 * 5000);
    ASSERT_TRUE(holder->executeScript("ROLLBACK").ok());
    EXPECT_EQ(codes(run(byCode("1401"))), QStringList({"1401000010", "1401000020"}));
}

} // namespace
