/*
 * Checks how a downloaded set of labour prices is written into a local price file and how the list
 * of available sets is read. The write tests build a source and a target under a temporary working
 * folder, call WriteRoumu and compare a dump of the target's rows with what is expected. A
 * successful write reprices or adds rows; a failed one must leave the dump exactly as before. The
 * last test feeds ReadList small text files and checks the path segments made from an entry.
 */
#include "pricemaint/ui/KisotanDownload.h"

#include "CraftedDatabase.h"
#include "Deadline.h"
#include "KisotanFixture.h"
#include "ProgramState.h"

#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using kisotanfixture::dump;
using kisotanfixture::makeKtd;

class KisotanDownloadTest : public ::testing::Test
{
protected:
    // Only builds the path. The folder is not created, so callers make it before they put a
    // database there.
    QString pathOf(const QString& name) const
    {
        return QDir(state.folders().workDir()).filePath(name);
    }

    // The published set: a repriced code, a new one whose name carries an
    // apostrophe and whose memo is Null, and a material that is no labour.
    QString downloadedSet()
    {
        // Of the three rows the two T codes are labour; the U code must never reach a target.
        const QString path = pathOf("download/Tan.ktd");
        QDir().mkpath(QFileInfo(path).absolutePath());
        makeKtd(path, {{0, "T000000010", "土木一般世話役", "34400"},
                       {0, "T000000150", "O'Brien's 軌道工", "58700", QVariant()},
                       {0, "U000000010", "生コンクリート", "15000"}});
        return path;
    }

    ProgramState state;
};

// Runs the same download twice, so that a row added by the first run is found and repriced by the
// second instead of being added again.
TEST_F(KisotanDownloadTest, LabourPricesRepriceTheCurrentGenerationAndAddWhatIsMissingOnce)
{
    const QString source = downloadedSet();
    const QString target = pathOf("Kisotan/Tan.ktd");
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Holds the labour code under both management numbers: 0 is the current generation and is
    // repriced, 1 is an archived one and is not. The S row has no counterpart in the download and
    // has to stay.
    makeKtd(target, {{0, "T000000010", "土木一般世話役", "30000"},
                     {1, "T000000010", "土木一般世話役", "29000"},
                     {0, "S000000010", "砂", "4000"}});

    int progressed = 0;
    const KisotanDownload::WriteResult written =
        KisotanDownload::WriteRoumu(source, target, [&](int done, int total) {
            // The total counts the labour rows of the source, so the material is left out before
            // the progress starts.
            EXPECT_EQ(total, 2);
            progressed = done;
        });
    ASSERT_TRUE(written.ok()) << written.message.toStdString();
    EXPECT_EQ(written.count, 2);
    EXPECT_EQ(progressed, 2);
    // The repriced row moves from 30000 to 34400. The added row keeps its apostrophe, and its Null
    // memo arrives as empty text.
    const QStringList expected = {
        "0|S000000010|010101|02|砂||人|4000|摘要|''",
        "0|T000000010|010101|02|土木一般世話役||人|34400|摘要|''",
        "0|T000000150|010101|02|O'Brien's 軌道工||人|58700|摘要|''",
        // The archived generation keeps the price it was estimated with.
        "1|T000000010|010101|02|土木一般世話役||人|29000|摘要|''",
    };
    EXPECT_EQ(dump(target), expected);

    // A second run reprices and adds nothing new, and still counts its rows.
    const KisotanDownload::WriteResult again = KisotanDownload::WriteRoumu(source, target);
    EXPECT_TRUE(again.ok());
    // The count is of rows handled, not of rows added, so it is still 2 when nothing is new.
    EXPECT_EQ(again.count, 2);
    EXPECT_EQ(dump(target), expected);
}

// A downloaded price in a form the system writes is taken as it stands.
TEST_F(KisotanDownloadTest, PricesWithSeparatorsOrASignAreTaken)
{
    const QString source = pathOf("download/Tan.ktd");
    QDir().mkpath(QFileInfo(source).absolutePath());
    // The first code exists in the target and the other two do not, so both the update and the
    // insert have to keep the price's text.
    makeKtd(source, {{0, "T000000010", "世話役", "34,400"},
                     {0, "T000000020", "特殊作業員", "1,234.5"},
                     {0, "T000000030", "普通作業員", "+23610"}});
    const QString target = pathOf("Kisotan/Tan.ktd");
    QDir().mkpath(QFileInfo(target).absolutePath());
    makeKtd(target, {{0, "T000000010", "世話役", "30000"}});
    const KisotanDownload::WriteResult written = KisotanDownload::WriteRoumu(source, target);
    ASSERT_TRUE(written.ok()) << written.message.toStdString();
    EXPECT_EQ(written.count, 3);
    const QStringList stored = dump(target);
    ASSERT_EQ(stored.size(), 3);
    // Compared as text: the separators and the plus sign are stored as downloaded, not normalised
    // to a plain number.
    EXPECT_TRUE(stored[0].contains("|34,400|"));
    EXPECT_TRUE(stored[1].contains("|1,234.5|"));
    EXPECT_TRUE(stored[2].contains("|+23610|"));
}

TEST_F(KisotanDownloadTest, ASearchFileWithoutAKeyGetsNoDuplicates)
{
    const QString source = downloadedSet();
    const QString target = pathOf("TanSrh/東京.kts");
    QDir().mkpath(QFileInfo(target).absolutePath());
    {
        auto kts = db::Database::create(target, "dozoruz");
        ASSERT_TRUE(kts.ok());
        // The table has no key or unique index, so the database would accept a second row with the
        // same code. Avoiding duplicates is left to WriteRoumu, which has to look for the code
        // itself.
        ASSERT_TRUE(kts->executeScript(
                           "CREATE TABLE D_基礎単価 (単価管理番号 INTEGER, コード TEXT, 分類 TEXT, "
                           "費目 TEXT, 名称 TEXT, 規格 TEXT, 単位 TEXT, 単価 TEXT, 摘要 TEXT, メモ TEXT);"
                           "INSERT INTO D_基礎単価 VALUES (0, 'T000000010', '', '', '世話役', '', '人', "
                           "'1,000', '', NULL);")
                        .ok());
    }
    for (int run = 0; run < 2; ++run) {
        const KisotanDownload::WriteResult written = KisotanDownload::WriteRoumu(source, target);
        ASSERT_TRUE(written.ok()) << written.message.toStdString();
    }
    // The existing row changes in its price alone: its blank fields, its shorter name and its NULL
    // memo are kept. The missing row takes its fields from the download and appears once after two
    // runs.
    EXPECT_EQ(dump(target),
              QStringList({"0|T000000010|||世話役||人|34400||NULL",
                           "0|T000000150|010101|02|O'Brien's 軌道工||人|58700|摘要|''"}));
}

// Whatever fails, the target is left exactly as it was.
TEST_F(KisotanDownloadTest, AFailureAnywhereLeavesTheTargetAsItWas)
{
    const QString source = downloadedSet();
    const QString target = pathOf("Kisotan/Tan.ktd");
    QDir().mkpath(QFileInfo(target).absolutePath());
    makeKtd(target, {{0, "T000000010", "土木一般世話役", "30000"}});
    // The reference for each failure below; they share one target, so a single stray write would
    // show in the later cases as well.
    const QStringList before = dump(target);

    const QString noPrice = pathOf("noprice/Tan.ktd");
    QDir().mkpath(QFileInfo(noPrice).absolutePath());
    // The first row is good and matches a code in the target, the second has no usable price. A
    // write made row by row without undoing would leave 34400 behind.
    makeKtd(noPrice, {{0, "T000000010", "世話役", "34400"}, {0, "T000000020", "特殊作業員", "未定"}});

    // Same shape as above: a good first row followed by one whose price is under test.
    const auto onePrice = [&](const char* folder, const char* price) {
        const QString path = pathOf(QString::fromLatin1(folder) + "/Tan.ktd");
        QDir().mkpath(QFileInfo(path).absolutePath());
        makeKtd(path,
                {{0, "T000000010", "世話役", "34400"}, {0, "T000000030", "普通作業員", price}});
        return path;
    };
    const QString yen = onePrice("yen", "24400円");
    const QString empty = onePrice("empty", "");

    const QString page = pathOf("page/Tan.ktd");
    ProgramState::writeBytes(page, "<html><body>Service unavailable</body></html>");

    const QString noMemo = pathOf("nomemo/Tan.ktd");
    {
        QDir().mkpath(QFileInfo(noMemo).absolutePath());
        auto db = db::Database::create(noMemo, "dozoruz");
        // Has the code and price but lacks other fields, and is refused when it is opened, before
        // a price is read.
        ASSERT_TRUE(db->executeScript("CREATE TABLE D_基礎単価 (単価管理番号 INTEGER, コード TEXT, "
                                      "単価 TEXT)")
                        .ok());
    }

    // Downloads crafted against the program: a view that never ends, a
    // trigger, a huge name.
    const auto crafted = [&](const QString& name,
                             const std::function<QString(db::Database&)>& craft) {
        const QString path = pathOf(name + "/Tan.ktd");
        QDir().mkpath(QFileInfo(path).absolutePath());
        makeKtd(path, {{0, "T000000010", "土木一般世話役", "34400"}});
        auto opened = db::Database::open(path, ";pwd=dozoruz");
        EXPECT_EQ(craft(*opened), QString());
        return path;
    };
    const QString endless =
        crafted("endless", [](db::Database& d) { return replaceByEndlessView(d, "D_基礎単価"); });
    const QString trigger =
        crafted("trigger", [](db::Database& d) { return addEmptyingTrigger(d, "D_基礎単価"); });
    const QString huge = crafted(
        "huge", [](db::Database& d) { return fillColumn(d, "D_基礎単価", "名称", 3'000'000); });

    // The heading tells the stage that failed: opening the source, opening the target or updating.
    // The detail names the cause, such as the code of the first row whose price cannot be read.
    const struct
    {
        const char* name;
        QString source;
        QString target;
        const char* heading;
        QString detail;
    } cases[] = {
        {"a price that is no number", noPrice, target, "労務単価の更新に失敗しました",
         "労務単価ファイルの単価が数値ではありません\r\n\r\n単価コード = T000000020"},
        {"a price with its unit", yen, target, "労務単価の更新に失敗しました",
         "労務単価ファイルの単価が数値ではありません\r\n\r\n単価コード = T000000030"},
        {"no price", empty, target, "労務単価の更新に失敗しました",
         "労務単価ファイルの単価が数値ではありません\r\n\r\n単価コード = T000000030"},
        {"an error page in place of the file", page, target, "労務単価ファイルが開けません", ""},
        {"a file without the fields", noMemo, target, "労務単価ファイルが開けません",
         "のテーブル 'D_基礎単価' にフィールド '分類' がありません。"},
        {"no target", source, pathOf("none/Tan.ktd"), "更新対象の単価ファイルが開けません", ""},
        {"an endless view", endless, target, "労務単価ファイルが開けません",
         "' にはビュー 'D_基礎単価' があるため使用できません。"},
        {"a trigger", trigger, target, "労務単価ファイルが開けません",
         "' にはトリガー 'crafted_D_基礎単価_INSERT' があるため使用できません。"},
        {"a huge name", huge, target, "労務単価ファイルが開けません",
         "' のテーブル 'D_基礎単価' のフィールド '名称' に長すぎる値があります（50バイトまで）。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the endless view from stalling the run should its rows ever be read.
        const Deadline deadline(std::chrono::seconds(60), c.name);
        const KisotanDownload::WriteResult written = KisotanDownload::WriteRoumu(c.source, c.target);
        EXPECT_FALSE(written.ok());
        EXPECT_TRUE(written.message.startsWith(QString::fromUtf8(c.heading) + "\n\n"))
            << written.message.toStdString();
        EXPECT_TRUE(written.message.contains(c.detail)) << written.message.toStdString();
        // Checked after each case, so a change to the target is reported under the case that made
        // it.
        EXPECT_EQ(dump(target), before);
    }

    // A write that fails on the second row takes the first back with it.
    {
        // T000000010 is already in the target and gets repriced; T000000150 is missing, and its
        // insert is what the trigger refuses. By then the first price may have changed from 30000
        // to 34400 and has to be rolled back.
        auto opened = db::Database::open(target, ";pwd=dozoruz");
        ASSERT_TRUE(opened->executeScript(
                             "CREATE TRIGGER refuse BEFORE INSERT ON D_基礎単価 "
                             "WHEN NEW.コード = 'T000000150' BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                        .ok());
    }
    const KisotanDownload::WriteResult midway = KisotanDownload::WriteRoumu(source, target);
    EXPECT_FALSE(midway.ok());
    EXPECT_TRUE(midway.message.startsWith(QStringLiteral("労務単価の更新に失敗しました\n\n")));
    EXPECT_EQ(dump(target), before);
}

// The other connection is opened in the same process, which is enough for SQLite to treat it as a
// separate user of the file.
TEST_F(KisotanDownloadTest, ATargetInUseElsewhereIsRefusedOnceTheWaitRunsOut)
{
    const QString source = downloadedSet();
    const QString target = pathOf("Kisotan/Tan.ktd");
    QDir().mkpath(QFileInfo(target).absolutePath());
    makeKtd(target, {{0, "T000000010", "土木一般世話役", "30000"}});
    const QStringList before = dump(target);

    auto other = db::Database::open(target, ";pwd=dozoruz");
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing anything, so the update
    // cannot get it until this transaction ends.
    ASSERT_TRUE(other->execute("BEGIN IMMEDIATE").ok());
    const KisotanDownload::WriteResult written = KisotanDownload::WriteRoumu(source, target);
    EXPECT_FALSE(written.ok());
    EXPECT_TRUE(written.message.startsWith(QStringLiteral("労務単価の更新に失敗しました\n\n")));
    // The lock is released before the rows are read back for the comparison.
    ASSERT_TRUE(other->execute("ROLLBACK").ok());
    EXPECT_EQ(dump(target), before);
}

TEST(KisotanList, SetsAreReadTwoItemsAtATime)
{
    ProgramState state;
    const QString path = QDir(state.folders().workDir()).filePath("kisotan.inf");
    // Commas and line ends both separate items, and quotes protect a comma inside one. Four items
    // make two sets, wherever the lines break.
    const struct
    {
        const char* name;
        const char* text;
        int result;
        QStringList items;
    } cases[] = {
        {"quoted, with a comma inside", "\"東京都\",\"令和6年, 3月\"\n\"大阪府\",\"R06\"\n", 0,
         {"東京都", "令和6年, 3月", "大阪府", "R06"}},
        {"across line ends, unquoted", "東京都\nR06,大阪府\nR07\n", 0,
         {"東京都", "R06", "大阪府", "R07"}},
        {"empty", "", 0, {}},
        {"an odd count", "\"東京都\",\"R06\"\n\"大阪府\"\n", 62, {}},
        {"a segment that climbs", "\"東京都\",\"..\"\n", -1, {}},
        {"a segment with a slash", "\"東京都\",\"R06/../../x\"\n", -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramState::writeText(path, QString::fromUtf8(c.text));
        QList<KisotanDownload::RoumuSet> sets;
        QString description;
        EXPECT_EQ(KisotanDownload::ReadList(path, sets, description), c.result);
        QStringList items;
        for (const auto& set : sets)
            items << set.item1 << set.item2;
        EXPECT_EQ(items, c.items);
        // A description is given exactly when the result is not 0.
        EXPECT_EQ(description.isEmpty(), c.result == 0);
    }
    // The two items become the folders between the fixed first folder and the file name.
    EXPECT_EQ(KisotanDownload::Segments({"東京都", "R06"}),
              QStringList({"Kisotan", "東京都", "R06", "Tan.ktd"}));
}

} // namespace
