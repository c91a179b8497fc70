#include "pricelib/ui/ExploreEditing.h"
#include "pricelib/ui/ExploreMerge.h"
#include "pricelib/ui/KTListData.h"

#include "ExplorerFixture.h"
#include "TestFolders.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString Connect = QStringLiteral(";pwd=") + QLatin1String(ExplorerFixture::Password);

QStringList column(db::Database& database, const QString& sql, const QVariantList& values = {})
{
    QStringList out;
    auto query = database.prepare(sql);
    EXPECT_TRUE(query.ok()) << sql.toStdString();
    if (!query)
        return out;
    query->bindAll(values);
    while (query->next())
        out.append(query->text(0));
    return out;
}

QByteArray digest(const QString& path)
{
    return QCryptographicHash::hash(TestFolders::readFile(path), QCryptographicHash::Sha256);
}

// The fixture's folder, with a past generation of A1 and its rows, so that a
// write to generation 0 can be told from one to every generation.
class EditingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db0 = ExplorerFixture::open(fixture.ktd());
        db1 = ExplorerFixture::open(fixture.std_());
        db3 = ExplorerFixture::open(fixture.jkd());
        ASSERT_TRUE(db1.executeScript(QStringLiteral(
                            "INSERT INTO D_施工単価H (単価管理番号, コード, 分類, 名称) VALUES"
                            " (1, 'A1', '09', '旧掘削');"
                            "INSERT INTO D_施工単価G (単価管理番号, 行番号, 親コード, コード, 名称) VALUES"
                            " (1, 1, 'A1', 'T1', '旧行');"))
                        .ok());
    }

    CSekou loaded(const QString& code)
    {
        CSekou dat;
        dat.setDb(&db1);
        EXPECT_TRUE(dat.GetTanka(code)) << code.toStdString();
        return dat;
    }
    CKisotan loadedKiso(const QString& code)
    {
        CKisotan dat;
        dat.setDb(&db0);
        EXPECT_TRUE(dat.GetTanka(code)) << code.toStdString();
        return dat;
    }

    ExplorerFixture fixture;
    db::Database db0;
    db::Database db1;
    db::Database db3;
};

} // namespace

TEST_F(EditingTest, AnEditedBasicPriceChangesGenerationZeroOnly)
{
    CKisotan dat = loadedKiso("T1");
    dat.Name = "新しい名称";
    QString msg;
    ASSERT_EQ(ExploreEditing::SaveKiso(db0, dat, "T1", ExploreEditing::SaveMode::Edit, msg), 0)
        << msg.toStdString();
    EXPECT_EQ(column(db0, "SELECT 名称 FROM D_基礎単価 WHERE コード='T1' ORDER BY 単価管理番号"),
              QStringList({"新しい名称", "旧版"}));

    // A changed code moves the current price; the past generation stays.
    dat.CODE = "t9";
    ASSERT_EQ(ExploreEditing::SaveKiso(db0, dat, "T1", ExploreEditing::SaveMode::Edit, msg), 0);
    EXPECT_EQ(column(db0, "SELECT 単価管理番号 || コード FROM D_基礎単価 WHERE コード IN "
                          "('T1','T9') ORDER BY 1"),
              QStringList({"0T9", "1T1"}));
}

TEST_F(EditingTest, ACopyOrRenameOntoATakenCodeWritesNothing)
{
    struct Case
    {
        const char* name;
        ExploreEditing::SaveMode mode;
        const char* code;
    };
    const Case cases[] = {
        {"copy unchanged", ExploreEditing::SaveMode::Copy, "T1"},
        {"copy onto a taken code", ExploreEditing::SaveMode::Copy, "T2"},
        {"rename onto a taken code", ExploreEditing::SaveMode::Edit, "T2"},
    };
    const QStringList before = column(db0, "SELECT 単価管理番号 || コード || 名称 FROM D_基礎単価 ORDER BY 1");
    for (const Case& c : cases) {
        CKisotan dat = loadedKiso("T1");
        dat.CODE = c.code;
        dat.Name = "変更";
        QString msg;
        EXPECT_EQ(ExploreEditing::SaveKiso(db0, dat, "T1", c.mode, msg), 3022) << c.name;
        EXPECT_FALSE(msg.isEmpty()) << c.name;
        EXPECT_EQ(column(db0, "SELECT 単価管理番号 || コード || 名称 FROM D_基礎単価 ORDER BY 1"),
                  before)
            << c.name;
    }
    // A construction copy under its own code is refused the same way.
    CSekou sekou = loaded("A1");
    QString msg;
    EXPECT_EQ(ExploreEditing::SaveSekou(db1, sekou, "A1", ExploreEditing::SaveMode::Copy,
                                        fixture.ktd(), Connect, msg),
              3022);
    EXPECT_EQ(column(db1, "SELECT count(*) FROM D_施工単価G WHERE 親コード='A1'"),
              QStringList({"5"}));

    // A free code is added beside the source.
    CKisotan copy = loadedKiso("T1");
    copy.CODE = "T5";
    ASSERT_EQ(ExploreEditing::SaveKiso(db0, copy, "T1", ExploreEditing::SaveMode::Copy, msg), 0);
    EXPECT_EQ(column(db0, "SELECT コード FROM D_基礎単価 WHERE 単価管理番号=0 AND コード IN "
                          "('T1','T5') ORDER BY 1"),
              QStringList({"T1", "T5"}));
}

TEST_F(EditingTest, AConstructionEditRewritesRowsAndCarriesKubunIntoReferencedPrices)
{
    CSekou dat = loaded("A1");
    ASSERT_EQ(dat.gyo.size(), 4);
    dat.gyo[0].Kubun = "0999"; // T1, a basic price
    dat.gyo[2].Kubun = "77";   // A2, a construction price
    dat.gyo.removeAt(1);       // U1 goes
    QString msg;
    ASSERT_EQ(ExploreEditing::SaveSekou(db1, dat, "A1", ExploreEditing::SaveMode::Edit,
                                        fixture.ktd(), Connect, msg),
              0)
        << msg.toStdString();
    EXPECT_EQ(column(db1, "SELECT 行番号 || コード FROM D_施工単価G WHERE 単価管理番号=0 AND "
                          "親コード='A1' ORDER BY 行番号"),
              QStringList({"1T1", "2A2", "3"}));
    EXPECT_EQ(column(db1, "SELECT 名称 FROM D_施工単価G WHERE 単価管理番号=1"),
              QStringList({"旧行"}));
    EXPECT_EQ(column(db0, "SELECT 分類 FROM D_基礎単価 WHERE コード='T1' ORDER BY 単価管理番号"),
              QStringList({"0999", "0101"}));
    EXPECT_EQ(column(db1, "SELECT 分類 FROM D_施工単価H WHERE コード='A2'"), QStringList({"77"}));
    EXPECT_EQ(column(db1, "SELECT 分類 FROM D_施工単価H WHERE コード='A1' ORDER BY 単価管理番号"),
              QStringList({"01", "09"}));
}

TEST_F(EditingTest, ARenamedConstructionPriceTakesItsRowsAlong)
{
    CSekou dat = loaded("A1");
    dat.CODE = "A7";
    QString msg;
    ASSERT_EQ(ExploreEditing::SaveSekou(db1, dat, "A1", ExploreEditing::SaveMode::Edit,
                                        fixture.ktd(), Connect, msg),
              0)
        << msg.toStdString();
    EXPECT_EQ(column(db1, "SELECT count(*) FROM D_施工単価G WHERE 単価管理番号=0 AND 親コード='A7'"),
              QStringList({"4"}));
    EXPECT_EQ(column(db1, "SELECT count(*) FROM D_施工単価G WHERE 単価管理番号=0 AND 親コード='A1'"),
              QStringList({"0"}));
    EXPECT_EQ(column(db1, "SELECT 単価管理番号 || コード FROM D_施工単価H WHERE コード IN "
                          "('A1','A7') ORDER BY 1"),
              QStringList({"0A7", "1A1"}));

    // Onto a taken code: refused, nothing moved.
    CSekou again = loaded("A7");
    again.CODE = "B1";
    EXPECT_EQ(ExploreEditing::SaveSekou(db1, again, "A7", ExploreEditing::SaveMode::Edit,
                                        fixture.ktd(), Connect, msg),
              3022);
    EXPECT_EQ(column(db1, "SELECT count(*) FROM D_施工単価G WHERE 単価管理番号=0 AND 親コード='A7'"),
              QStringList({"4"}));
}

TEST_F(EditingTest, AFailureMidSaveLeavesBothDatabasesAsTheyWere)
{
    // The last row's insert fails: the header, the earlier rows and the 区分
    // already written into the basic price are all undone.
    ASSERT_TRUE(db1.executeScript(QStringLiteral(
                        "CREATE TRIGGER refuse BEFORE INSERT ON D_施工単価G WHEN NEW.名称 = '雑材料' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END;"))
                    .ok());
    const QStringList rows = column(db1, "SELECT 行番号 || コード || 名称 FROM D_施工単価G ORDER BY 1");
    CSekou dat = loaded("A1");
    dat.Name = "変更";
    dat.gyo[0].Kubun = "0999";
    QString msg;
    EXPECT_NE(ExploreEditing::SaveSekou(db1, dat, "A1", ExploreEditing::SaveMode::Edit,
                                        fixture.ktd(), Connect, msg),
              0);
    EXPECT_TRUE(msg.contains("refused")) << msg.toStdString();
    EXPECT_EQ(column(db1, "SELECT 行番号 || コード || 名称 FROM D_施工単価G ORDER BY 1"), rows);
    EXPECT_EQ(column(db1, "SELECT 名称 FROM D_施工単価H WHERE 単価管理番号=0 AND コード='A1'"),
              QStringList({"掘削"}));
    EXPECT_EQ(column(db0, "SELECT 分類 FROM D_基礎単価 WHERE 単価管理番号=0 AND コード='T1'"),
              QStringList({"0101"}));

    // The 区分 written last fails: the rows written before it are undone too.
    ASSERT_TRUE(db1.executeScript("DROP TRIGGER refuse;").ok());
    ASSERT_TRUE(db0.executeScript(QStringLiteral(
                        "CREATE TRIGGER refuse BEFORE UPDATE ON D_基礎単価 "
                        "BEGIN SELECT RAISE(ABORT, 'kubun refused'); END;"))
                    .ok());
    dat.gyo.removeAt(1);
    EXPECT_NE(ExploreEditing::SaveSekou(db1, dat, "A1", ExploreEditing::SaveMode::Edit,
                                        fixture.ktd(), Connect, msg),
              0);
    EXPECT_EQ(column(db1, "SELECT 行番号 || コード || 名称 FROM D_施工単価G ORDER BY 1"), rows);
    // The explorer's own connection can still write afterwards.
    CSekou next = loaded("B1");
    next.Name = "後で";
    ASSERT_EQ(ExploreEditing::SaveSekou(db1, next, "B1", ExploreEditing::SaveMode::Edit, QString(),
                                        QString(), msg),
              0)
        << msg.toStdString();
}

TEST_F(EditingTest, UsageChecksLookAtEveryCodeAndDeletesTakeEveryGeneration)
{
    struct Case
    {
        int kind;
        QStringList codes;
        QString used;
    };
    ASSERT_TRUE(db0.execute("UPDATE D_基礎単価 SET 使用フラグ=1 WHERE コード='Z1'").ok());
    const Case cases[] = {
        {1, {"T1"}, "T1"},              // a row of A1
        {1, {"S1", "V1"}, "V1"},        // the second code is a row of A2
        {1, {"Z1"}, "Z1"},              // the used flag
        {1, {"S1"}, ""},                // free
        {2, {"A1"}, "A1"},              // conditional table details
        {2, {"B1"}, ""},                // only the second set's table uses it
        {2, {"A2"}, "A2"},              // a row of A1
    };
    for (const Case& c : cases) {
        QString used;
        QString msg;
        db::Database& own = c.kind == 1 ? db0 : db1;
        ASSERT_EQ(ExploreEditing::FindUsed(db3, db1, own, c.kind, c.codes, used, msg), 0)
            << msg.toStdString();
        EXPECT_EQ(used, c.used) << c.codes.join(',').toStdString();
    }

    QString msg;
    ASSERT_EQ(ExploreEditing::DeleteCodes(db0, 1, {"T1", "S1"}, msg), 0);
    EXPECT_EQ(column(db0, "SELECT count(*) FROM D_基礎単価 WHERE コード IN ('T1','S1')"),
              QStringList({"0"}));
    ASSERT_EQ(ExploreEditing::DeleteCodes(db1, 2, {"A1"}, msg), 0);
    EXPECT_EQ(column(db1, "SELECT count(*) FROM D_施工単価H WHERE コード='A1'"), QStringList({"0"}));
    EXPECT_EQ(column(db1, "SELECT count(*) FROM D_施工単価G WHERE 親コード='A1'"),
              QStringList({"0"}));
    EXPECT_EQ(column(db1, "SELECT count(*) FROM D_施工単価G WHERE 親コード='A2'"),
              QStringList({"1"}));
}

namespace {

// A second folder to merge from: A1 changed (two generations), A3 new; T1
// changed, T8 new.
class MergeTest : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        ExplorerFixture other(folders.workDir());
        sourceStd = other.std_();
        sourceKtd = other.ktd();
        auto writable = ExplorerFixture::open(sourceStd);
        ASSERT_TRUE(writable.executeScript(QStringLiteral(
                                "UPDATE D_施工単価H SET 名称='他の掘削' WHERE コード='A1';"
                                "DELETE FROM D_施工単価G WHERE 親コード='A1' AND 行番号>1;"
                                "INSERT INTO D_施工単価H (単価管理番号, コード, 名称) VALUES"
                                " (0, 'A3', '新規'), (2, 'A1', '他の旧版');"
                                "INSERT INTO D_施工単価G (単価管理番号, 行番号, 親コード, コード) VALUES"
                                " (0, 1, 'A3', 'T1'), (0, 2, 'A3', 'T2'), (2, 1, 'A1', 'U1');"))
                        .ok());
        auto basic = ExplorerFixture::open(sourceKtd);
        ASSERT_TRUE(basic.executeScript(QStringLiteral(
                             "UPDATE D_基礎単価 SET 単価='1' WHERE コード='T1';"
                             "INSERT INTO D_基礎単価 (単価管理番号, コード, 単価) VALUES (0, 'T8', '8');"))
                        .ok());
    }

    db::Database source(const QString& path)
    {
        auto opened = db::Database::openReadOnly(path, Connect);
        EXPECT_TRUE(opened.ok());
        return opened ? std::move(*opened) : db::Database();
    }

    TestFolders folders;
    QString sourceStd;
    QString sourceKtd;
};

} // namespace

// A code is merged with every generation it has in the source; the
// destination's are all replaced under 上書きする, and under 上書きしない a
// code of which any generation exists (A3 only in a past one) is skipped.
TEST_F(MergeTest, OverwriteReplacesEveryGenerationAndKeepSkipsAnyCodeItHolds)
{
    const QByteArray sourceBefore = digest(sourceStd);
    struct Case
    {
        bool overwrite;
        QStringList a1Generations;
        QStringList a1Rows; // generation, row number, code
        QString a1Name;
        QStringList a3Generations;
        QString a3Rows;
    };
    const Case cases[] = {
        {true, {"0", "2"}, {"01T1", "21U1"}, "他の掘削", {"0"}, "2"},
        {false, {"0", "1"}, {"01T1", "02U1", "03A2", "04"}, "掘削", {"1"}, "0"},
    };
    for (const Case& c : cases) {
        ExplorerFixture fresh(folders.workDir() + (c.overwrite ? "/o" : "/k"));
        auto destination = ExplorerFixture::open(fresh.std_());
        ASSERT_TRUE(destination
                        .execute("INSERT INTO D_施工単価H (単価管理番号, コード, 名称) "
                                 "VALUES (1, 'A1', '旧'), (1, 'A3', '旧版')")
                        .ok());
        auto from = source(sourceStd);
        QString msg;
        int calls = 0;
        EXPECT_EQ(ExploreMerge::MergeSelected(destination, from, 3, {"A1", "A3"}, c.overwrite, msg,
                                              [&](int) { ++calls; }),
                  2)
            << msg.toStdString();
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(column(destination, "SELECT 単価管理番号 FROM D_施工単価H WHERE コード='A1' "
                                      "ORDER BY 1"),
                  c.a1Generations);
        EXPECT_EQ(column(destination,
                         "SELECT 単価管理番号 || 行番号 || ifnull(コード,'') FROM "
                         "D_施工単価G WHERE 親コード='A1' ORDER BY 単価管理番号, 行番号"),
                  c.a1Rows);
        EXPECT_EQ(column(destination, "SELECT 名称 FROM D_施工単価H WHERE 単価管理番号=0 AND "
                                      "コード='A1'"),
                  QStringList({c.a1Name}));
        EXPECT_EQ(column(destination, "SELECT 単価管理番号 FROM D_施工単価H WHERE コード='A3' "
                                      "ORDER BY 1"),
                  c.a3Generations);
        EXPECT_EQ(column(destination, "SELECT count(*) FROM D_施工単価G WHERE 親コード='A3'"),
                  QStringList({c.a3Rows}));
    }
    EXPECT_EQ(digest(sourceStd), sourceBefore);

    auto from = source(sourceKtd);
    QString msg;
    EXPECT_EQ(ExploreMerge::MergeSelected(db0, from, 0, {"T1", "T8"}, true, msg), 2);
    EXPECT_EQ(column(db0, "SELECT 単価 FROM D_基礎単価 WHERE コード IN ('T1','T8') ORDER BY "
                          "コード, 単価管理番号"),
              QStringList({"1", "1", "8"}));
}

TEST_F(MergeTest, AFailingMergeLeavesTheDestinationAsItWas)
{
    auto destination = ExplorerFixture::open(fixture.std_());
    const QStringList before = column(destination, "SELECT 親コード || 行番号 || ifnull(コード,'') "
                                                   "FROM D_施工単価G ORDER BY 1");
    ASSERT_TRUE(destination.executeScript(QStringLiteral(
                            "CREATE TRIGGER refuse BEFORE INSERT ON D_施工単価G WHEN NEW.親コード='A3' "
                            "BEGIN SELECT RAISE(ABORT, 'no more'); END;"))
                    .ok());
    auto from = source(sourceStd);
    QString msg;
    EXPECT_EQ(ExploreMerge::MergeSelected(destination, from, 3, {"A1", "A3"}, true, msg), -1);
    EXPECT_TRUE(msg.contains("no more"));
    EXPECT_EQ(column(destination, "SELECT 親コード || 行番号 || ifnull(コード,'') FROM D_施工単価G "
                                  "ORDER BY 1"),
              before);

    // A source that only lacks the used flag merges with the flag cleared;
    // one of another shape is refused with its reason. Neither changes.
    ASSERT_TRUE(destination.executeScript("DROP TRIGGER refuse;").ok());
    TestFolders odd;
    const QString oddPath = odd.workDir() + "/Tan.std";
    {
        auto made = db::Database::create(oddPath, ExplorerFixture::Password);
        ASSERT_TRUE(made.ok());
        QFile schema(shippedData("unitprice/Tan.std.sql"));
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
        ASSERT_TRUE(made->executeScript(QString::fromUtf8(schema.readAll())).ok());
        ASSERT_TRUE(made->executeScript(QStringLiteral(
                             "DROP TABLE D_施工単価H;"
                             "CREATE TABLE D_施工単価H (単価管理番号 INTEGER, コード TEXT, 分類 TEXT, "
                             "名称 TEXT, 規格 TEXT, 単位 TEXT, 単価 TEXT, 数量 TEXT, 総額 TEXT, 摘要 TEXT,"
                             " メモ TEXT, 細別 TEXT, 標準数量 TEXT);"
                             "INSERT INTO D_施工単価H (単価管理番号, コード, 名称) VALUES (0, 'A4', '旗無し');"
                             "INSERT INTO D_施工単価G (単価管理番号, 行番号, 親コード, コード) VALUES"
                             " (0, 1, 'A4', 'T1');"))
                        .ok());
    }
    const QByteArray oddBefore = digest(oddPath);
    {
        auto oddSource = source(oddPath);
        EXPECT_EQ(ExploreMerge::MergeSelected(destination, oddSource, 3, {"A4"}, true, msg), 1)
            << msg.toStdString();
        EXPECT_EQ(column(destination, "SELECT 使用フラグ || 名称 FROM D_施工単価H WHERE コード='A4'"),
                  QStringList({"0旗無し"}));
    }
    EXPECT_EQ(digest(oddPath), oddBefore);
    {
        auto writable = ExplorerFixture::open(oddPath);
        ASSERT_TRUE(writable.executeScript("ALTER TABLE D_施工単価H DROP COLUMN メモ;").ok());
    }
    const QByteArray shapeBefore = digest(oddPath);
    {
        auto oddSource = source(oddPath);
        EXPECT_EQ(ExploreMerge::MergeSelected(destination, oddSource, 3, {"A4"}, true, msg), -1);
        EXPECT_TRUE(msg.contains("メモ")) << msg.toStdString();
        EXPECT_EQ(column(destination, "SELECT count(*) FROM D_施工単価H WHERE コード='A4'"),
                  QStringList({"1"}));
    }
    EXPECT_EQ(digest(oddPath), shapeBefore);
}

TEST(ExploreMergeFile, SameFileFollowsLinksAndCountsLetterCase)
{
    TestFolders folders;
    const QString file = folders.workDir() + "/Tan.std";
    QFile(file).open(QIODevice::WriteOnly);
    QFile::link(file, folders.workDir() + "/link.std");
    QFile(folders.workDir() + "/tan.STD").open(QIODevice::WriteOnly);
    EXPECT_TRUE(ExploreMerge::sameFile(file, folders.workDir() + "/link.std"));
    EXPECT_TRUE(ExploreMerge::sameFile(file, folders.workDir() + "/./Tan.std"));
    EXPECT_FALSE(ExploreMerge::sameFile(file, folders.workDir() + "/tan.STD"));
    EXPECT_FALSE(ExploreMerge::sameFile(file, folders.workDir() + "/none.std"));
}

TEST_F(EditingTest, BulkEntryWritesOnlyMarkedPricesOfGenerationZero)
{
    KTListData data;
    data.Load(db0);
    EXPECT_TRUE(data.errors.isEmpty());
    EXPECT_EQ(data.rowCount(1), 2); // T1, T2 of generation 0
    EXPECT_EQ(data.rowCount(6), 0); // Y
    struct Case
    {
        const char* text;
        bool accepted;
    };
    // Past Currency's range a price was stored as typed, and every later
    // pricing refused it.
    const Case cases[] = {{"１２．５", true},
                          {"1.5", true},
                          {"abc", false},
                          {"", false},
                          {"1'0", false},
                          {"922337203685478", false},
                          {"9999999999999999", false},
                          {"1e15", false}};
    EXPECT_TRUE(data.setPrice(1, 1, "12345"));
    EXPECT_EQ(data.row(1, 1)[5], "12,345");
    for (const Case& c : cases)
        EXPECT_EQ(data.setPrice(1, 1, QString::fromUtf8(c.text)), c.accepted) << c.text;
    EXPECT_EQ(KTListData::readPrice("T1", "1e15").refusal,
              "T1の単価が大きすぎます\r\n\r\n扱える数値は ±922,337,203,685,477.5807 までです");
    EXPECT_EQ(KTListData::readPrice("T1", "abc").refusal, "T1の単価が数値ではありません");
    EXPECT_EQ(KTListData::readPrice("T1", " ").refusal, "T1の単価を入力して下さい");
    EXPECT_EQ(KTListData::readPrice("T1", "922,337,203,685,477").text, "922,337,203,685,477");
    EXPECT_TRUE(data.setPrice(0, 1, "99"));
    EXPECT_TRUE(data.setPrice(1, 2, data.row(1, 2)[5])); // unchanged: not marked
    EXPECT_EQ(data.markedCount(), 2);
    QString msg;
    ASSERT_EQ(data.Write(db0, msg), 0) << msg.toStdString();
    EXPECT_EQ(column(db0, "SELECT 単価 FROM D_基礎単価 WHERE コード='T1' ORDER BY 単価管理番号"),
              QStringList({"1.5", "1"}));
    EXPECT_EQ(column(db0, "SELECT 単価 FROM D_基礎単価 WHERE コード IN ('S1','T2') ORDER BY コード"),
              QStringList({"99", "30700"}));
    EXPECT_EQ(data.markedCount(), 0);

    // A failing write changes nothing and keeps the marks.
    ASSERT_TRUE(db0.executeScript(QStringLiteral(
                        "CREATE TRIGGER refuse BEFORE UPDATE ON D_基礎単価 WHEN NEW.コード='T2' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END;"))
                    .ok());
    EXPECT_TRUE(data.setPrice(1, 1, "2"));
    EXPECT_TRUE(data.setPrice(1, 2, "3"));
    EXPECT_NE(data.Write(db0, msg), 0);
    EXPECT_EQ(column(db0, "SELECT 単価 FROM D_基礎単価 WHERE 単価管理番号=0 AND コード='T1'"),
              QStringList({"1.5"}));
    EXPECT_EQ(data.markedCount(), 2);
}
