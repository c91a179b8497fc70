/*
 * Runs CorvanSub against a new Tan.jkd in a temporary work folder: machine costs, rounding, work
 * classification, basic operations and the grouping of basic prices. CorvanSub finds its databases
 * through the folders set in JKTEditCom and keeps what it loads in shared lists. A test therefore
 * sets the folder, writes its rows, calls the Load function and only then reads a list or computes
 * from it. Rows inserted through the fixture's own connection do not show in a list loaded
 * earlier.
 */
#include "conditional/core/CorvanSub.h"

#include "CorvanFixture.h"
#include "ProgramState.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/JKTEditCom.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so the database starts out with just the
// schema script applied. The lists inside CorvanSub are not reset here, which is why the tests
// load or assign the ones they check.
class Corvan : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // CorvanSub is given a folder and not a file, so the database made below must be called
        // Tan.jkd to be found.
        JKTEditCom::CurCorvanFol = state_.folders().workDir();
        QString error;
        jkd_ =
            CorvanFixture::make(state_.folders().workDir() + QStringLiteral("/Tan.jkd"),
                                {QStringLiteral("Tan.jkd.sql")}, VrkDBIO::SharedPassword(), error);
        // A fatal failure in SetUp keeps the test body from running on a closed database.
        ASSERT_TRUE(jkd_.isOpen()) << error.toStdString();
    }

    // Adds one machine to the loss table. The basis decides which units CalcSonryo accepts: in the
    // cases below 0 takes units 0 and 2, 1 takes units 1 and 2, and 2 takes unit 2. A failed
    // assertion here leaves this helper but does not stop the calling test.
    void machine(const QString& code, qint32 basis, qint32 perOperating, qint32 perDay,
                 qint32 hours, qint32 days, qint32 serviceDays, qint32 convOperating,
                 qint32 convDay)
    {
        const db::Error e = jkd_.execute(
            "INSERT INTO 損料算定表 (コード, 日区分, 運転1時間損料, 供用1日損料, 年間標準運転時間, "
            "年間標準運転日数, 年間標準供用日数, 運転1時間換算値, 供用1日換算値) VALUES (?1, ?2, "
            "?3, "
            "?4, ?5, ?6, ?7, ?8, ?9)",
            {code, basis, perOperating, perDay, hours, days, serviceDays, convOperating, convDay});
        ASSERT_TRUE(e.ok()) << e.text.toStdString();
    }

    // Members are destroyed in reverse order, so the database closes before the state that owns
    // its folder goes away; keep state_ declared first.
    ProgramState state_;
    db::Database jkd_;
};

} // namespace

TEST_F(Corvan, MachineCostByUnitAndCorrections)
{
    // 1,200 hours over 200 service days make 6 hours a day, the factor that turns a day's loss
    // into an hourly one and back.
    machine("M0", 0, 5000, 12000, 1200, 0, 200, 7049, 42299);
    machine("M1", 1, 11500, 4600, 0, 150, 210, 17900, 12800);
    machine("M2", 2, 0, 12345, 0, 0, 180, 0, 12345);
    // With 0 service days no hours per day can be worked out, and the cost is refused as bad table
    // data.
    machine("BAD", 0, 5000, 12000, 1200, 0, 0, 1, 1);
    // CalcSonryo works on the loaded table, so loading has to follow the inserts.
    CorvanSub::LoadSonryoTable();
    ASSERT_EQ(CorvanSub::SonryoTable().size(), 4);
    const struct
    {
        const char* code;
        qint32 unit;
        // The factor a scales the operating loss and b the service-day loss: 1.2 and 1 give 5,000
        // x 1.2 + 2,000 = 8,000. Both at 0 select the stored converted value, which skips the
        // rounding to three digits. M0 refuses b alone at 0, while M2, which has just a daily
        // loss, accepts a at 0.
        double a;
        double b;
        qint64 yen;
        const char16_t* message;
    } cases[] = {
        {"M0", 0, 1, 1, 7000, u""},   // 5,000 + 12,000 / 6
        {"M0", 2, 1, 1, 42000, u""},  // (5,000 + 2,000) x 6
        {"M0", 0, 1.2, 1, 8000, u""}, // 6,000 + 2,000
        {"M0", 0, 0, 0, 7049, u""},   // the converted value, unrounded
        {"M0", 2, 0, 0, 42299, u""},
        {"M0", 1, 1, 1, 0, u"単位タイプが不正です"},
        {"M0", 0, 1, 0, 0, u"補正区分が誤っています"},
        {"M1", 1, 1, 1, 17900, u""}, // 11,500 + 4,600 x 210 / 150 = 17,940
        {"M1", 2, 1, 1, 12800, u""}, // 11,500 x 150 / 210 + 4,600 = 12,814.3
        {"M1", 0, 1, 1, 0, u"単位タイプが不正です"},
        {"M2", 2, 0, 1, 12300, u""},
        {"M2", 0, 1, 1, 0, u"単位タイプが不正です"},
        {"M2", 2, 1, 0, 0, u"補正区分が誤っています"},
        {"BAD", 0, 1, 1, 0, u"算定表データが不正です"},
        {"NONE", 0, 1, 1, 0, u"算定表に対象データありません"},
    };
    for (const auto& c : cases) {
        // The preset text shows that a successful call leaves the message untouched rather than
        // clearing it.
        QString message = QStringLiteral("before");
        const vb::Currency cost =
            CorvanSub::CalcSonryo(QString::fromUtf8(c.code), c.unit, c.a, c.b, message);
        const std::string where = std::string(c.code) + " unit " + std::to_string(c.unit);
        // Currency holds ten-thousandths, so 7,000 yen is 70,000,000 in raw form.
        EXPECT_EQ(cost.raw(), c.yen * 10000) << where;
        const QString expected = QString::fromUtf16(c.message);
        EXPECT_EQ(message, expected.isEmpty() ? QStringLiteral("before") : expected) << where;
    }
}

TEST_F(Corvan, RoundSonryoKeepsThreeSignificantDigits)
{
    const struct
    {
        double value;
        // The step follows the size of the value: 12345.6 is rounded to hundreds and 1235 to tens,
        // where the half goes up to 1240. Below three whole digits the step stays at 1, so 0.4
        // becomes 0, and the negative value comes back unchanged.
        double expected;
    } cases[] = {{12345.6, 12300}, {1234.5, 1230}, {234.5, 235}, {999.6, 1000},
                 {1235, 1240},     {0.4, 0},       {0, 0},       {-12.5, -12.5}};
    for (const auto& c : cases)
        EXPECT_EQ(CorvanSub::RoundSonryo(vb::CCur(c.value).value(), 3).toDouble(), c.expected)
            << c.value;
}

TEST_F(Corvan, ClassificationIsRewrittenInListOrder)
{
    // The order numbers 5, 9 and 12 are replaced by the list positions 1, 2 and 3 on writing.
    CorvanSub::KosyuBunrui() = {{5, "A", "", "", ""}, {9, "A", "B", "", ""}, {12, "C", "", "", ""}};
    ASSERT_TRUE(CorvanSub::WriteKosyuBunrui());
    CorvanSub::LoadKosyuBunrui();
    ASSERT_EQ(CorvanSub::KosyuBunrui().size(), 3);
    EXPECT_EQ(CorvanSub::KosyuBunrui()[0].hyojijun, 1);
    EXPECT_EQ(CorvanSub::KosyuBunrui()[2].hyojijun, 3);
    EXPECT_EQ(CorvanSub::KosyuBunrui()[1].chuBunrui, "B");

    // The list still holds three entries here, so the load has to empty it even when there is no
    // database to read.
    JKTEditCom::CurCorvanFol = state_.folders().workDir() + QStringLiteral("/missing");
    CorvanSub::LoadKosyuBunrui();
    EXPECT_TRUE(CorvanSub::KosyuBunrui().isEmpty()) << "a folder without Tan.jkd loads nothing";
    EXPECT_FALSE(CorvanSub::WriteKosyuBunrui());
}

TEST_F(Corvan, BasicOperationsAreWrittenAndDeletedWhole)
{
    CorvanSub::KihonUntenCode = QStringLiteral("QA00000099");
    CorvanSub::KihonUntenTitle = {"QA00000099", "運転", "規格", "日", ""};
    // One price code appears twice and one row has no code, so rows cannot be told apart by code;
    // all four must come back.
    CorvanSub::KihonUntenData = {{"QA00000099", "T000000070", "", "運転手", "", "人", "1", ""},
                                 {"QA00000099", "QS00000010", "", "損料", "", "ｈ", "6.1", ""},
                                 {"QA00000099", "", "", "諸雑費", "", "式", "1", ""},
                                 {"QA00000099", "T000000070", "", "助手", "", "人", "0.5", ""}};
    ASSERT_TRUE(CorvanSub::WriteKihonUnten());
    ASSERT_TRUE(CorvanSub::WriteKihonUnten()) << "a second write replaces the first";
    // Emptied first so that the rows checked below can only come from the database.
    CorvanSub::KihonUntenData.clear();
    CorvanSub::ReadKihonUntenData();
    ASSERT_EQ(CorvanSub::KihonUntenData.size(), 4);
    EXPECT_EQ(CorvanSub::KihonUntenData[3].meisyo, "助手") << "stored order";
    CorvanSub::KihonUntenTitleRec title;
    EXPECT_TRUE(CorvanSub::ReadKihonUntenTitle("QA00000099", title));
    EXPECT_EQ(title.tani, "日");
    EXPECT_TRUE(CorvanSub::ExistsKihonUntenData("QA00000099"));
    CorvanSub::LoadKihonUntenList();
    EXPECT_EQ(CorvanSub::KihonUntenList().size(), 1);

    // The trigger blocks the deletion of data rows but not of the title. The title can survive the
    // failed call only if both deletions stand or fall together.
    ASSERT_TRUE(jkd_.execute("CREATE TRIGGER keep BEFORE DELETE ON 基本運転データ BEGIN SELECT "
                             "RAISE(ABORT, 'locked'); END")
                    .ok());
    EXPECT_FALSE(CorvanSub::DeleteKihonUnten("QA00000099"));
    EXPECT_TRUE(CorvanSub::ReadKihonUntenTitle("QA00000099", title)) << "nothing half deleted";
    ASSERT_TRUE(jkd_.execute("DROP TRIGGER keep").ok());
    EXPECT_TRUE(CorvanSub::DeleteKihonUnten("QA00000099"));
    EXPECT_FALSE(CorvanSub::ReadKihonUntenTitle("QA00000099", title));
    EXPECT_FALSE(CorvanSub::ExistsKihonUntenData("QA00000099"));
}

TEST_F(Corvan, BasicPricesOfTheCurrentGenerationFallIntoGroups)
{
    const QString folder = state_.folders().workDir() + QStringLiteral("/Kisotan");
    QDir().mkpath(folder);
    QString error;
    db::Database ktd = CorvanFixture::makeShipped(folder + QStringLiteral("/Tan.ktd"),
                                                  {QStringLiteral("unitprice/Tan.ktd.sql")},
                                                  VrkDBIO::SharedPassword(), error);
    ASSERT_TRUE(ktd.isOpen()) << error.toStdString();
    // The first figure is the generation, and 0 is the current one. Of eleven rows the older T1,
    // S1 and Z1 drop out, which leaves eight.
    const QList<QPair<qint32, QString>> prices{
        {0, "T1"},     {1, "T1"},     {0, "W90000"}, {0, "W90049"}, {0, "W90050"}, {0, "w90010 "},
        {0, "U10001"}, {0, "U20001"}, {0, "V1"},     {0, "S1"},     {0, "Z1"}};
    for (const auto& [generation, code] : prices)
        ASSERT_TRUE(
            ktd.execute("INSERT INTO D_基礎単価 (単価管理番号, コード, 名称) VALUES (?1, ?2, ?3)",
                        {generation, code, code + QStringLiteral("名")})
                .ok());
    // Group 2 is filled from the machine loss table and not from the basic prices, so both tables
    // must be loaded before grouping.
    machine("QS1", 0, 1, 1, 1, 1, 1, 1, 1);
    JKTEditCom::CurKisotanFol = folder;
    CorvanSub::LoadSonryoTable();
    CorvanSub::LoadKisoTanka();
    ASSERT_EQ(CorvanSub::KisoTanka().size(), 8) << "past generations and S, Z left out";
    // Codes are padded with blanks to 15 characters and names to 40, hence the trimming before
    // codes are compared below.
    EXPECT_EQ(CorvanSub::KisoTanka()[0].code, QStringLiteral("T1").leftJustified(15));
    EXPECT_EQ(CorvanSub::KisoTanka()[0].meisyo.size(), 40);
    CorvanSub::GroupKisoTanka();
    const auto& groups = CorvanSub::KisoGroups();
    const auto codes = [&](int g) {
        QStringList list;
        for (const auto& e : groups[std::size_t(g)])
            list << e.code.trimmed();
        return list;
    };
    EXPECT_EQ(codes(0), (QStringList{"T1"}));
    // W90000 to W90049 belong here whatever the case of the letter; W90050 is just past the range
    // and must not appear.
    EXPECT_EQ(codes(1), (QStringList{"W90000", "W90049", "w90010"}));
    EXPECT_EQ(codes(2), (QStringList{"QS1"}));
    EXPECT_EQ(codes(3), (QStringList{"U10001"}));
    EXPECT_EQ(codes(4), (QStringList{"V1"}));
}
