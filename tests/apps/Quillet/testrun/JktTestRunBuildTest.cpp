/*
 * Checks how a conditional price table and its answers become a priced sheet, against figures
 * worked out by hand. A case fills the maps of an in-memory price source, makes its table with
 * small row helpers, and runs the build through the fixture, which gathers the messages told on
 * the way. The result is then compared field by field or flattened into text lines. Failing builds
 * are checked for their exact message, since that text must name the cause and the row. The last
 * test takes another path: it creates the starter folders on disk, reads a stored table from them
 * and builds without handing over a price source.
 */
#include "apps/Quillet/testrun/JktTestRunBuild.h"

#include "CorvanFixture.h"
#include "ProgramState.h"
#include "conditional/core/JKTEditCom.h"
#include "pricelib/core/CGyo.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/RowFormulaCore.h"
#include "tests/design/core/DesignFixture.h"

#include <QMap>

#include <gtest/gtest.h>

using JktBuild::AnswerLine;
using JktBuild::Answers;
using JktBuild::Corrections;
using JktTestRunBuild::Result;

namespace {

// Priced basic and construction rows, operations and machine costs of a
// table written for one case.
class PricedSource : public JktBuild::PriceSource
{
public:
    // The cost item decides where a row's amount is entered: 01 lands in Himokus[1], 02 in
    // Himokus[2]. The surcharge cases give their labour 02.
    struct Basic
    {
        QString tanka;
        QString himoku = QStringLiteral("01");
    };
    QMap<QString, Basic> basic;
    QMap<QString, QString> construction; // code -> unit price for amount 1
    QMap<QString, QList<CorvanSub::KihonUntenDataRec>> operations;
    QMap<QString, double> machine;
    QMap<QString, double> ratios;
    // What reading the ratio table answers: 0, or the error number.
    qint32 ratioError = 0;
    int reads = 0;

    // An unknown code answers -1, and the build repeats that number to the user, as the missing
    // code case expects in its ｴﾗｰ番号 line.
    qint32 basicPrice(const QString& code, CKisotan& price) override
    {
        ++reads;
        if (!basic.contains(code))
            return -1;
        price.CODE = code;
        price.Name = QStringLiteral("名") + code;
        price.Tani = QStringLiteral("人");
        price.tanka = basic[code].tanka;
        price.HimokuCode = basic[code].himoku;
        return 0;
    }
    // The whole price is entered under cost item 1 for an amount of 1, so a row of quantity 2.5 on
    // a price of 1000 has to carry 2500 in that item.
    qint32 constructionPrice(const QString& code, CSekou& price) override
    {
        ++reads;
        if (!construction.contains(code))
            return -1;
        price.CODE = code;
        price.Name = QStringLiteral("名") + code;
        price.amount = QStringLiteral("1");
        price.tanka = construction[code];
        price.InitHimoku();
        price.Himokus[1].Gaku = construction[code];
        return 0;
    }
    // Known operations share one name here, so a built operation row reads 運転, while an error
    // message about it still shows the name the table row was given.
    qint32 operationTitle(const QString& code, CorvanSub::KihonUntenTitleRec& title) override
    {
        if (!operations.contains(code))
            return -1;
        title = {code, QStringLiteral("運転"), {}, QStringLiteral("日"), {}};
        return 0;
    }
    // Answers 0 with an empty list for an unknown code; operationTitle is the one that reports
    // such a code.
    qint32 operationRows(const QString& code, QList<CorvanSub::KihonUntenDataRec>& rows) override
    {
        rows = operations.value(code);
        return 0;
    }
    // A code without an entry has ratio 1, which puts the surcharge on the whole wage: 15,000 at
    // 30 % becomes 19,500, where ratio 0.74 gives 18,330.
    qint32 wageRatio(const QString& code, double& ratio) override
    {
        ratio = ratios.value(code, 1);
        return ratioError;
    }
    // A machine without a cost is reported through the message, with an amount of zero. The build
    // quotes this text inside its own warning and carries on.
    vb::Currency machineCost(const QString& code, qint32, double, double, QString& message) override
    {
        if (!machine.contains(code)) {
            message = QStringLiteral("損料がありません");
            return {};
        }
        return vb::CCur(machine[code]).valueOr(vb::Currency());
    }
};

// An empty code makes the operation's misc line, shown as 諸雑費 in the result. The unit matters for
// machine losses: ｈ is priced, while 台 is refused with a message. The first field stays QA1 even
// for rows filed under QA2 or QA9, because the source finds rows by its map key.
CorvanSub::KihonUntenDataRec line(const QString& code, const QString& suryo,
                                  const QString& tani = QStringLiteral("ｈ"))
{
    return {QStringLiteral("QA1"), code, {}, QStringLiteral("名") + code, {}, tani, suryo, {}};
}

// The kinds used here are 1 for a basic or construction price, 3 for an operation, 4 for the misc
// row and 5 for a lump sum. The rate is either the row's own percentage, such as 5, or ○, which
// puts the row under the rate given in the misc row's formula.
std::shared_ptr<ClsTGyo> row(qint32 kind, const QString& code, const QString& formula,
                             const QString& rate = {})
{
    auto r = std::make_shared<ClsTGyo>();
    r->Kubun = kind;
    r->TankaCode = code;
    r->meisyo = QStringLiteral("行") + code;
    r->Shiki = formula;
    r->SyozappiRitu = rate;
    return r;
}

// ksuryo is the base quantity that the total is divided by for the unit price: with 10, a total of
// 16,190 gives 1,619.
ClsJKT tableOf(const QList<std::shared_ptr<ClsTGyo>>& rows, double ksuryo = 1)
{
    ClsJKT table;
    table.Tani = QStringLiteral("m3");
    table.Ksuryo = ksuryo;
    for (const auto& r : rows)
        table.AddTanka(r);
    return table;
}

// A result as lines: code|name|quantity|price|amount|formula, the total
// and price, and each operation table's lines after its row.
QStringList describe(const Result& result)
{
    QStringList out;
    const auto rowText = [](const CGyo& g) {
        // The formula comes last and may hold bars of its own, so the text is for comparing whole
        // and not for splitting. A line that ends right after the amount's bar has no formula.
        return g.CODE + u'|' + g.Name + u'|' + g.amount + u'|' + g.tanka + u'|' + g.total + u'|' +
               g.siki;
    };
    for (qsizetype k = 0; k < result.sekou.gyo.size(); ++k) {
        out << rowText(result.sekou.gyo[k]);
        for (const auto& [position, unten] : result.unten) {
            // Operation tables are kept with the position of their row counted from 1, while k
            // counts from 0.
            if (position != k + 1)
                continue;
            for (const CGyo& g : unten.gyo)
                out << QStringLiteral("  ") + rowText(g);
            out << QStringLiteral("  = ") + unten.total + u'/' + unten.tanka;
        }
    }
    out << QStringLiteral("= ") + result.sekou.total + u'/' + result.sekou.tanka;
    return out;
}

class TestRunBuild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        designfixture::setCalculationKit();
        JKTEditCom::InitJktCom();
    }

    // Clears the messages first, so a check sees those of the latest build only. It passes no
    // answers; a table with variables to answer has to call Build directly.
    Result build(const ClsJKT& table, const Corrections& corrections = {})
    {
        messages_.clear();
        return JktTestRunBuild::Build(table, {}, corrections, {QStringLiteral("試験"), {}, {}, {}},
                                      source_, [this](const QString& m) { messages_ << m; });
    }

    PricedSource source_;
    QStringList messages_;
};

} // namespace

// The worked cases: each built table against its result by hand.
TEST_F(TestRunBuild, GoldenCases)
{
    // T1 and T2 differ only in the ratio set below, so the two prices in one result show its
    // effect. U5 is written with a comma and a decimal to show that both are read and the price
    // then cut to 2,600.
    source_.basic = {{"S1", {"123456"}},      {"S2", {"1000"}},        {"S3", {"12345"}},
                     {"T1", {"15000", "02"}}, {"T2", {"15000", "02"}}, {"U5", {"2,600.5"}}};
    source_.construction = {{"A01", "12345"}, {"B02", "2000"}};
    source_.machine = {{"QS1", 678}};
    source_.ratios = {{"T2", 0.74}};
    source_.operations = {
        {"QA1", {line("S3", "1"), line("QS1", "1"), line("", "1")}},
        {"QA2", {line("S3", "1"), line("QS1", "1")}},
    };

    struct Case
    {
        const char* name;
        ClsJKT table;
        Corrections corrections;
        QStringList expected;
    };
    // With a misc row the totals go up to four leading digits: 123,456 to 123,500 and 13,023 to
    // 13,030. The misc line holds the difference to the plain sum, rates included, so 16,190 less
    // 15,345 gives 845. In the skipped-row case the row of quantity 0 vanishes but the empty lump
    // sum stays at 0, which makes it #1. In the last case 0.333 is rounded to 0.33 before pricing:
    // 0.33 × 12,345 = 4,073.85, cut to 4,073.
    const QList<Case> cases{
        {"misc rounds 123,456 up to 123,500",
         tableOf({row(1, "S1", "1"), row(4, "", "0")}),
         {},
         {"S1|名S1|1.00|123456|123456|", "|諸雑費|1.00|44|44|<K>\\4|", "= 123500/123500"}},
        // T2's surcharge applies to its wage's share 0.74: 15,000 ×
        // (1 + 0.74 × 0.3) = 18,330, not 15,000 × 1.3 × 0.74 = 14,430.
        {"labour surcharge, then with the wage ratio",
         tableOf({row(1, "T1", "1"), row(1, "T2", "2")}),
         {QStringLiteral("30"), true, 0, 0},
         {"T1|名T1|1.00|19500|19500|", "T2|名T2|2.00|18330|36660|", "= 56160/56160"}},
        {"operation tables with and without their misc line",
         tableOf({row(3, "QA1", "1"), row(3, "QA2", "2")}),
         {},
         {"QA1|運転|1.00|13030|13030|", "  S3|名S3|1.00|12345|12345|", "  QS1|名QS1|1.00|678|678|",
          "  |諸雑費|1.00|7|7|<K>\\4|", "  = 13030/13030", "QA2|運転|2.00|13023|26046|",
          "  S3|名S3|1.00|12345|12345|", "  QS1|名QS1|1.00|678|678|", "  = 13023/13023",
          "= 39076/39076"}},
        {"own rates and a common lump sum",
         tableOf({row(1, "A01", "1", "5"), row(1, "B02", "1", "10"), row(5, "", "1000", "○"),
                  row(4, "", "2")},
                 10),
         {},
         // The lump sum priced by its formula; 15,345 and the rated amounts
         // 617.25 + 200 + 1,000 × 0.02, 837 in whole yen: 16,182, up to 16,190.
         {"A01|名A01|1.00|12345|12345|", "B02|名B02|1.00|2000|2000|",
          "|行|1.00|1000|1000|<K>1000|1000",
          "|諸雑費|1.00|845|845|<K>\\4($A01_K*0.05+$B02_K*0.1+(#3_K)*0.02)|", "= 16190/1619"}},
        {"a skipped row leaves the later references on their built rows",
         tableOf({row(1, "S1", "0", "○"), row(5, "", "", "○"), row(1, "S2", "1", "○"),
                  row(4, "", "10")}),
         {},
         {"|行|1.00|0|0|", "S2|名S2|1.00|1000|1000|",
          "|諸雑費|1.00|100|100|<K>\\4((#1_K+$S2_K)*0.1)|", "= 1100/1100"}},
        {"a basic price stored with decimals priced in whole yen",
         tableOf({row(1, "U5", "2")}),
         {},
         {"U5|名U5|2.00|2600|5200|", "= 5200/5200"}},
        {"no misc row: the plain sum",
         tableOf({row(1, "S2", "1.5", "○"), row(1, "S3", "0.333")}),
         {},
         {"S2|名S2|1.50|1000|1500|", "S3|名S3|0.33|12345|4073|", "= 5573/5573"}},
    };
    for (const Case& c : cases) {
        const Result result = build(c.table, c.corrections);
        EXPECT_EQ(result.result, 0) << c.name << ": " << result.message.toStdString();
        EXPECT_EQ(describe(result), c.expected) << c.name;
        // These cases price without a warning, so a message here means that a machine loss was
        // entered at 0.
        EXPECT_TRUE(messages_.isEmpty()) << c.name;
    }
}

TEST_F(TestRunBuild, RowAmountsAndCostItems)
{
    source_.basic = {{"T1", {"15000", "02"}}, {"U1", {"153", "01"}}};
    source_.construction = {{"A01", "1000"}};
    source_.machine = {{"QS1", 5880}};
    // The three lines fall under different cost items: 15,000 labour, 97 × 153 = 14,841 and 6.1 ×
    // 5,880 = 35,868, together 65,709.
    source_.operations = {{"QA1", {line("T1", "1"), line("U1", "97"), line("QS1", "6.1")}}};
    const Result result = build(tableOf({row(1, "A01", "2.5"), row(3, "QA1", "0.2")}));
    ASSERT_EQ(result.result, 0) << result.message.toStdString();
    ASSERT_EQ(result.sekou.gyo.size(), 2);
    const CGyo& built = result.sekou.gyo[0];
    // Attrib tells the source of a row's price: 1 for a construction price, -1 for an operation
    // and 0 for a basic price.
    EXPECT_EQ(built.Attrib, 1);
    // The construction price's item scaled by quantity / its amount.
    EXPECT_EQ(built.Himokus[1].Gaku, "2500");
    const CGyo& operation = result.sekou.gyo[1];
    EXPECT_EQ(operation.Attrib, -1);
    ASSERT_EQ(result.unten.size(), 1);
    EXPECT_EQ(result.unten[0].first, 2);
    const CSekou& table = result.unten[0].second;
    EXPECT_EQ(table.gyo[0].Attrib, 0);
    EXPECT_EQ(table.gyo[0].Himokus[2].Gaku, "15000");
    EXPECT_EQ(table.gyo[1].Himokus[1].Gaku, "14841");
    // Machine losses go under cost item 4, although the operation row itself names no item.
    EXPECT_EQ(table.gyo[2].Himokus[4].Gaku, "35868");
    EXPECT_EQ(table.total, "65709");
    // Each item of the table times the row's quantity, uncut.
    EXPECT_EQ(operation.Himokus[2].Gaku, "3000");
    EXPECT_EQ(operation.Himokus[1].Gaku, "2968.2");
    EXPECT_EQ(operation.Himokus[4].Gaku, "7173.6");
    // 65,709 × 0.2 = 13,141.8 is cut to whole yen in the total only, so the three items add up to
    // 0.8 more than it.
    EXPECT_EQ(operation.total, "13141");
}

// Every failure stops the build with its message: the row's code and name
// after the cause, limit codes in the order quantity, price, amount, and a
// row priced before a later row's failure is reported first.
TEST_F(TestRunBuild, FailuresInTheirOrder)
{
    // The prices sit on both sides of the limit: 9,000,000,000 still passes and 12,000,000,000
    // does not. One S4 row is therefore accepted and two together are refused.
    source_.basic = {{"S1", {"20000000000"}},
                     {"S2", {"1000000"}},
                     {"S3", {"9000000000"}},
                     {"S4", {"6000000000"}}};
    source_.operations = {{"QA9", {line("S4", "1"), line("S4", "1")}}};
    // Ends the messages that concern a single priced row. The name after the code is the table
    // row's own (行S2), not the one from the price source (名S2).
    const QString tail = QStringLiteral("\r\n\r\nエラーが発生した単価 = ");
    struct Case
    {
        const char* name;
        ClsJKT table;
        QString message;
    };
    // QA9 adds up to 12,000,000,000 from two lines that each pass, so the error names the
    // operation row and not S4. The last case shares one row object a hundred times, one more than
    // the 99 rows allowed.
    const QList<Case> cases{
        {"quantity", tableOf({row(1, "S2", "20000000000")}),
         "数量が制限値を超えました" + tail + "S2 行S2"},
        {"price before a later missing code", tableOf({row(1, "S1", "1"), row(1, "S9", "1")}),
         "単価が制限値を超えました" + tail + "S1 行S1"},
        {"amount", tableOf({row(1, "S2", "100000")}),
         "金額が制限値を超えました" + tail + "S2 行S2"},
        {"operation table beyond the limit", tableOf({row(3, "QA9", "1")}),
         "単価が制限値を超えました" + tail + "QA9 行QA9"},
        {"missing code", tableOf({row(1, "S9", "1")}),
         "単価表作成中にエラーが発生しました\r\n\r\nｴﾗｰ番号 = -1" + tail + "S9 行S9"},
        {"grand total", tableOf({row(1, "S4", "1"), row(1, "S4", "1")}),
         "合計金額が制限値を超えました"},
        {"misc rate", tableOf({row(1, "S2", "1"), row(4, "", "1/0")}),
         "計算式処理中に０除算が発生しました\r\n\r\n諸雑費行に指定された諸雑費率"},
        {"more rows than a sheet holds",
         tableOf(QList<std::shared_ptr<ClsTGyo>>(100, row(1, "S2", "1"))),
         "行数が99行を超えるため計算できません"},
    };
    for (const Case& c : cases) {
        const Result result = build(c.table);
        EXPECT_NE(result.result, 0) << c.name;
        EXPECT_EQ(result.message, c.message) << c.name;
        // A failed build hands back no operation tables, even when the failure arose in one.
        EXPECT_TRUE(result.unten.isEmpty()) << c.name;
    }
    // 9,000,000,000 for a base quantity of one millionth, which a sheet keeps
    // as 0 and divides as 1: the unit price is the total, never a price past
    // the currency's range nor 0.
    {
        const Result result = build(tableOf({row(1, "S3", "1")}, 0.000001));
        EXPECT_EQ(result.result, 0) << result.message.toStdString();
        EXPECT_EQ(result.sekou.amount, "1");
        EXPECT_EQ(result.sekou.tanka, result.sekou.total);
    }

    // A ratio table that cannot be read stops the build instead of pricing
    // the labour at ratio 1, and says which ratio it was after.
    source_.basic = {{"T1", {"15000", "02"}}};
    // The source still hands back ratio 1 beside this error number, so a build that looked only at
    // the ratio would price the row and fail the test.
    source_.ratioError = 3044;
    const Result unreadable =
        build(tableOf({row(1, "T1", "1")}), {QStringLiteral("30"), true, 0, 0});
    EXPECT_NE(unreadable.result, 0);
    EXPECT_EQ(unreadable.message,
              "条件単価データ（Tan.jkd）の割増対象賃金比が読み込めません\r\n\r\n単価コード = "
              "T1\r\n\r\nｴﾗｰ番号 = 3044" +
                  tail + "T1 行T1");
}

// Machine losses that cannot be priced are told and entered at 0.
TEST_F(TestRunBuild, MachineLossWithoutAPriceIsToldAndZero)
{
    source_.basic = {{"S1", {"100"}}};
    // The two machines fail for different reasons: QS1 has a unit other than ｈ, and QS2 has the
    // right unit but no cost in the source. The messages are expected in row order.
    source_.operations = {{"QA1", {line("S1", "1"), line("QS1", "2", QStringLiteral("台"))}},
                          {"QA2", {line("QS2", "1")}}};
    const Result result = build(tableOf({row(3, "QA1", "1"), row(3, "QA2", "1")}));
    // A loss without a price is a warning and not a failure, so the build still has to answer 0.
    ASSERT_EQ(result.result, 0) << result.message.toStdString();
    EXPECT_EQ(
        messages_,
        (QStringList{
            "損料の単位が不正なため、運転単価の損料が求まりません\r\n\r\n単価は０円とします",
            "運転単価の損料が求まりません\r\n\r\n損料がありません\r\n\r\n単価は０円とします"}));
    ASSERT_EQ(result.unten.size(), 2);
    EXPECT_EQ(result.unten[0].second.gyo[1].tanka, "0");
    EXPECT_EQ(result.unten[0].second.total, "100");
}

// Each build evaluates on its own: a name of an earlier build is unknown.
TEST_F(TestRunBuild, BuildsShareNoVariables)
{
    source_.basic = {{"S1", {"100"}}};
    ClsJKT first = tableOf({row(1, "S1", "x")});
    auto x = std::make_shared<ClsHGyo>();
    x->Kubun = JktHensuKind::SuchiNyuryoku;
    x->Title = QStringLiteral("数量");
    x->ValName = QStringLiteral("x");
    first.AddHensu(x);
    Answers answers;
    // An answer names its kind, its number counted from 1, the choice taken and the typed text.
    // Here variable 1 is answered with 3 and has no choice, hence -1, so the row comes to 3 × 100
    // = 300.
    answers.lines = {AnswerLine{2, 1, -1, QStringLiteral("3")}};
    Result result = JktTestRunBuild::Build(first, answers, {}, {}, source_);
    ASSERT_EQ(result.result, 0) << result.message.toStdString();
    EXPECT_EQ(result.sekou.total, "300");

    // This table uses x in its formula without declaring it. If x = 3 were left over from the
    // build before, the row would be priced at 300 instead of refused.
    result = build(tableOf({row(1, "S1", "x")}));
    EXPECT_EQ(result.message, "計算式に指定されている変数の値がまだ求められていません\r\n\r\n"
                              "エラーが発生した単価 = S1 行S1");
    // Both builds give the same result again.
    result = JktTestRunBuild::Build(first, answers, {}, {}, source_);
    // The second run on the same table and answers shows that a build neither uses them up nor is
    // upset by the failed one in between.
    EXPECT_EQ(result.sekou.total, "300");
}

// The shipped excavation table over the starter prices, worked by hand:
// the operation of 0.8 m3 at 0.2 a day (31,100 + 97 × 153 + 6.1 × 5,880 =
// 81,809), the two labour rows, the 0.45 m3 operation with its misc line
// (63,738 up to 63,740), the lump sum and the misc row at 3 %.
TEST(TestRunShipped, ExcavationTableByHand)
{
    ProgramState state;
    designfixture::setCalculationKit();
    JKTEditCom::InitJktCom();
    ASSERT_EQ(CorvanFixture::makeStarterFolders(state.folders().workDir()), QString());
    // Has to follow the making of the starter folders, because the machine losses are read from
    // the tables put there.
    CorvanSub::LoadSonryoTable();
    ClsJKT table;
    ASSERT_EQ(JKTEditCom::ReadJkt(JKTEditCom::CurCorvanFol + QStringLiteral("/Tan.jkd"), 1, table),
              0);
    Answers answers;
    answers.method = 0;
    // Rows 1 and 3 take their first choice, counted from 0, and variables 1 and 2 are typed as 1
    // and 500.
    answers.lines = {{1, 1, 0, {}}, {1, 3, 0, {}}, {2, 1, -1, "1"}, {2, 2, -1, "500"}};
    // No price source is passed, so the prices come from the starter data on disk.
    const Result result =
        JktTestRunBuild::Build(table, answers, {}, {QStringLiteral("掘削"), {}, {}, {}});
    ASSERT_EQ(result.result, 0) << result.message.toStdString();
    // Row amounts are cut to whole yen: 0.20 × 81,809 = 16,361.8 gives 16,361, and 0.04 × 63,740 =
    // 2,549.6 gives 2,549. The 3 % applies to the first three rows, 16,361 + 1,464 + 688 = 18,513.
    // The misc line is 71,620 less the 71,062 of the other rows, 558.
    EXPECT_EQ(describe(result),
              (QStringList{
                  "QA00000010|バックホウ運転|0.20|81809|16361|",
                  "  T000000070|運転手（特殊）|1.00|31100|31100|",
                  "  U000000040|軽油|97.00|153|14841|",
                  "  QS00000010|機械損料|6.10|5880|35868|",
                  "  = 81809/81809",
                  "T000000030|普通作業員|0.06|24400|1464|",
                  "T000000010|土木一般世話役|0.02|34400|688|",
                  "QA00000040|バックホウ運転|0.04|63740|2549|",
                  "  T000000070|運転手（特殊）|1.00|31100|31100|",
                  "  U000000040|軽油|56.00|153|8568|",
                  "  QS00000050|機械損料|5.80|4150|24070|",
                  "  |諸雑費|1.00|2|2|<K>\\4|",
                  "  = 63740/63740",
                  "|仮設・安全費|1.00|50000|50000|<K>50000|50000",
                  // 2,549 + 50,000 + 18,513 + Int(18,513 × 0.03) = 71,617, up
                  // to 71,620: the sheet the condition input builds comes to
                  // the same.
                  "|諸雑費|1.00|558|558|<K>\\4(($QA00000010_K+$T000000030_K+$T000000010_K)*0.03)|",
                  "= 71620/716",
              }));
    EXPECT_EQ(result.sekou.Name, "掘削");
    // The amount is the table's base quantity, and the unit price follows from it: 71,620 / 100 =
    // 716.2, cut to 716.
    EXPECT_EQ(result.sekou.amount, "100");
}
