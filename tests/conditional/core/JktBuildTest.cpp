#include "conditional/core/JktBuild.h"

#include "CorvanFixture.h"
#include "ProgramState.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/JKTEditCom.h"
#include "platform/db/Database.h"
#include "platform/vb/TypedFigure.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"

#include <QDir>
#include <QMap>

#include <gtest/gtest.h>

using namespace JktBuild;

namespace {

// Prices and operations held in memory, for tables made in a test.
class FakeSource : public PriceSource
{
public:
    QMap<QString, QString> basic;  // code -> cost item
    QMap<QString, QString> prices; // code -> stored price, "100" when absent
    QStringList construction;
    QMap<QString, QList<CorvanSub::KihonUntenDataRec>> operations;
    qint32 failWith = 0;
    qint32 ratioFailsWith = 0;

    qint32 basicPrice(const QString& code, CKisotan& price) override
    {
        if (failWith != 0)
            return failWith;
        if (!basic.contains(code))
            return -1;
        price.CODE = code;
        price.HimokuCode = basic.value(code);
        price.tanka = prices.value(code, QStringLiteral("100"));
        return 0;
    }
    qint32 constructionPrice(const QString& code, CSekou& price) override
    {
        price.CODE = code;
        price.tanka = prices.value(code);
        return construction.contains(code) ? 0 : -1;
    }
    qint32 operationTitle(const QString& code, CorvanSub::KihonUntenTitleRec& title) override
    {
        if (!operations.contains(code))
            return -1;
        title.code = code;
        title.meisyo = QStringLiteral("運転");
        return 0;
    }
    qint32 operationRows(const QString& code, QList<CorvanSub::KihonUntenDataRec>& rows) override
    {
        rows = operations.value(code);
        return 0;
    }
    qint32 wageRatio(const QString&, double& ratio) override
    {
        ratio = 1;
        return ratioFailsWith;
    }
};

CorvanSub::KihonUntenDataRec line(const QString& code, const QString& suryo,
                                  const QString& tani = QStringLiteral("人"))
{
    return {QStringLiteral("QA1"), code, {}, QStringLiteral("名") + code, {}, tani, suryo, {}};
}

std::shared_ptr<ClsTGyo> row(qint32 kind, const QString& code, const QString& formula,
                             const QString& rate = {})
{
    auto r = std::make_shared<ClsTGyo>();
    r->Kubun = kind;
    r->TankaCode = code;
    r->meisyo = QStringLiteral("行 ") + code;
    r->Shiki = formula;
    r->SyozappiRitu = rate;
    return r;
}

std::shared_ptr<ClsHGyo> variable(const QString& name, const QString& juni, qint32 places = 0,
                                  qint32 marume = 0)
{
    auto v = std::make_shared<ClsHGyo>();
    v->Kubun = JktHensuKind::SuchiNyuryoku;
    v->Title = QStringLiteral("条件 ") + name;
    v->ValName = name;
    v->KeisanJuni = juni;
    v->SyosuKeta = places;
    v->marume = marume;
    return v;
}

AnswerLine answer(qint32 index, const QString& text)
{
    return {2, index, -1, text};
}

AnswerLine choose(qint32 index, qint32 item)
{
    return {1, index, item, {}};
}

// A plan written out line by line, so that a golden plan reads as a table.
QStringList describe(const Plan& plan)
{
    QStringList lines;
    for (const PlanRow& r : plan.rows) {
        lines << QStringLiteral("%1 %2 %3|%4|%5|%6|%7")
                     .arg(r.gyotype)
                     .arg(r.code, r.name, r.quantityText, r.memo, r.siki, r.himokuCode);
        if (r.operation >= 0) {
            const PlanOperation& op = plan.operations[r.operation];
            lines << QStringLiteral("  op %1 row %2 %3")
                         .arg(op.code)
                         .arg(op.row)
                         .arg(op.title.meisyo);
            for (const PlanLine& l : op.lines)
                lines << QStringLiteral("  %1 %2|%3|%4|%5|%6|%7")
                             .arg(int(l.kind))
                             .arg(l.code, l.quantityText, l.memo, l.siki)
                             .arg(l.unitPrice.toDouble())
                             .arg(l.amount.toDouble());
        }
    }
    return lines;
}

class Build : public ::testing::Test
{
protected:
    void SetUp() override
    {
        JKTEditCom::InitJktCom();
        ASSERT_EQ(CorvanFixture::makeStarterFolders(state_.folders().workDir()), QString());
        CorvanSub::LoadSonryoTable();
    }

    ClsJKT shipped(qint32 kno)
    {
        ClsJKT table;
        EXPECT_EQ(
            JKTEditCom::ReadJkt(JKTEditCom::CurCorvanFol + QStringLiteral("/Tan.jkd"), kno, table),
            0);
        return table;
    }

    DatabasePriceSource shippedPrices() const
    {
        return DatabasePriceSource(JKTEditCom::CurKisotanFol, JKTEditCom::CurSekotanFol,
                                   JKTEditCom::CurCorvanFol);
    }

    ProgramState state_;
};

} // namespace

// The shipped tables against plans worked out by hand from the shipped
// prices, operations and machine losses.
TEST_F(Build, ShippedExcavationTableWithEveryRowKind)
{
    const ClsJKT table = shipped(1);
    Answers answers;
    answers.method = 0;
    answers.lines = {choose(1, 0), choose(3, 0), answer(1, "1"), answer(2, "500")};
    auto source = shippedPrices();
    Plan plan;
    Outcome outcome;
    ASSERT_EQ(JktBuild::Build(table, answers, source, {}, plan, outcome), 0)
        << outcome.message.toStdString();
    EXPECT_EQ(describe(plan),
              (QStringList{
                  "2 QA00000010 |0.2|100/500||00",
                  "  op QA00000010 row 1 バックホウ運転",
                  "  0 T000000070|1|1||0|0",
                  "  0 U000000040|97|97*1||0|0",
                  "  2 QS00000010|6.1|6.1||5880|35868",
                  "1 T000000030 |0.06|100/500*0.3||",
                  "1 T000000010 |0.02|100/500*0.1||",
                  "2 QA00000040 |0.04|100/500*0.2||00",
                  "  op QA00000040 row 4 バックホウ運転",
                  "  0 T000000070|1|1||0|0",
                  "  0 U000000040|56|56||0|0",
                  "  2 QS00000050|5.8|5.8||4150|24070",
                  "  1 |1||<K>\\4||0|0",
                  "4  仮設・安全費|1||<K>50000||00",
                  "3  諸雑費|1||<K>\\4(($QA00000010_K+$T000000030_K+$T000000010_K)*0.03)||00",
              }));
    EXPECT_EQ(plan.syozappiRow, 6);
    EXPECT_EQ(plan.variables, (QList<QPair<QString, QString>>{{"dositu", "1"}, {"sekou", "500"}}));

    // 障害物あり, 軟岩 and the 0.45 m3 machine: the entries of the second
    // offered operation and the second condition's formulas, each quantity
    // kept to the three decimals a sheet shows and is priced on (100/160 ×
    // 1.25 = 0.78125 is 0.781).
    answers.method = 1;
    answers.lines = {choose(1, 1), choose(3, 1), answer(1, "1.4"), answer(2, "160")};
    ASSERT_EQ(JktBuild::Build(table, answers, source, {}, plan, outcome), 0)
        << outcome.message.toStdString();
    const QStringList second = describe(plan);
    ASSERT_GE(second.size(), 6);
    EXPECT_EQ(second[0], "2 QA00000040 |0.781|100/160*1.25||00");
    EXPECT_EQ(second[3], "  0 U000000040|78.4|56*1.4||0|0");
    EXPECT_EQ(second[4], "  2 QS00000050|6.1|6.1||4150|25315");
    EXPECT_EQ(second[7], "1 T000000020 |0.093|100/160*0.15||");
    // Both operation rows are QA00000040 here: the rated one is named by
    // its number, so that its own amount is taken.
    EXPECT_EQ(second.last(), "3  諸雑費|1||<K>\\4((#1_K+$T000000030_K+$T000000020_K)*0.05)||00");
}

TEST_F(Build, ShippedTablesOfConcreteHaulageAndSmallStructures)
{
    auto source = shippedPrices();
    Plan plan;
    Outcome outcome;

    Answers concrete;
    concrete.lines = {choose(1, 1), answer(1, "1.2"), answer(2, "5")};
    ASSERT_EQ(JktBuild::Build(shipped(2), concrete, source, {}, plan, outcome), 0)
        << outcome.message.toStdString();
    EXPECT_EQ(describe(plan),
              (QStringList{
                  "1 U000000080 |10.2|10*1.02||",
                  "1 T000000020 |0.96|(0.4+2/5)*1.2||",
                  "1 T000000030 |2.4|(1+5/5)*1.2||",
                  "1 T000000010 |0.24|0.2*1.2||",
                  "4  養生費|1||<K>3000||00",
                  "3  諸雑費|1||<K>\\4($T000000010_K*0.02+#5_K*0.1+($T000000020_K+$T000000030_K)*"
                  "0.03)||00",
              }));

    Answers haul;
    haul.lines = {answer(1, "10")};
    const Corrections corrections{QStringLiteral("30"), true, 1, 1};
    ASSERT_EQ(JktBuild::Build(shipped(3), haul, source, corrections, plan, outcome), 0);
    EXPECT_EQ(describe(plan), (QStringList{
                                  "2 QA00000020 |2|100*(1+10*0.3)/200||00",
                                  "  op QA00000020 row 1 ダンプトラック運転",
                                  "  0 T000000080|1|1||0|0",
                                  "  0 U000000040|63|63||0|0",
                                  "  2 QS00000020|1|1||17900|17900",
                              }));
    EXPECT_EQ(plan.syozappiRow, 0);

    Answers small;
    small.lines = {answer(1, "6.5")};
    ASSERT_EQ(JktBuild::Build(shipped(4), small, source, {}, plan, outcome), 0);
    EXPECT_EQ(describe(plan),
              (QStringList{"2 A000000020 |0.1|0.1||00", "2 A000000030 |0.65|6.5/10||00"}));
}

TEST_F(Build, VariablesInCalculationOrderRoundedBeforeUse)
{
    ClsJKT table;
    table.AddHensu(variable("late", ""));
    table.AddHensu(variable("ten", "10"));
    table.AddHensu(variable("two", "2", 1, 1));
    table.AddHensu(variable("alsotwo", "2"));
    Answers answers;
    answers.lines = {answer(1, "TEN+TWO"), answer(2, "two*10"), answer(3, "2.01"),
                     answer(4, "two")};
    JktEvaluator evaluator;
    QList<QPair<QString, QString>> vars;
    QString message;
    ASSERT_EQ(CalcHensu(table, answers, evaluator, vars, message), 0) << message.toStdString();
    QStringList order;
    for (const auto& v : vars)
        order << v.first + QLatin1Char('=') + v.second;
    EXPECT_EQ(order,
              (QStringList{"two=2.01", "alsotwo=2.01", "ten=2.01*10", "late=(2.01*10)+2.01"}));
    double value = 0;
    ASSERT_TRUE(evaluator.value(u"two", value));
    EXPECT_DOUBLE_EQ(value, 2.1) << "2.01 rounded up to one place for every later formula";
    ASSERT_TRUE(evaluator.value(u"late", value));
    EXPECT_DOUBLE_EQ(value, 23) << "21 + 2.1, each rounded to whole numbers";

    // A forward reference names the variable that used it.
    answers.lines[2] = answer(3, "late");
    evaluator.clear();
    EXPECT_EQ(CalcHensu(table, answers, evaluator, vars, message), 2);
    EXPECT_EQ(message, "計算式に指定されている変数の値がまだ求められていません\r\n\r\n"
                       "エラーが発生した条件名 = 条件 two");
    answers.lines.removeAt(2);
    EXPECT_EQ(CalcHensu(table, answers, evaluator, vars, message), -1);
    EXPECT_EQ(message, "数量計算式が取り出せません\r\n\r\nエラーが発生した条件名 = 条件 two");
}

TEST(BuildMemo, ExpandSikiReplacesWholeNamesOnce)
{
    const QList<QPair<QString, QString>> vars{{"a", "2"}, {"abc", "2"}, {"b", "a*3"}, {"c", "x-1"}};
    const struct
    {
        const char* formula;
        const char* memo;
    } cases[] = {
        {"ab+1", "ab+1"},   {"(a)*2", "(2)*2"},     {"abc+abc", "2+2"}, {"pow(a,a)", "pow(2,2)"},
        {"b+1", "(a*3)+1"}, {"C * A", "(x-1) * 2"}, {"a1+a", "a1+2"},   {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandSiki(QString::fromUtf8(c.formula), vars), QString::fromUtf8(c.memo))
            << c.formula;
}

// Each fault the two builders shared, on the smallest table that shows it.
TEST_F(Build, SundriesNameTheBuiltPositionOfACodelessRow)
{
    FakeSource source;
    source.basic = {{"T1", "02"}};
    ClsJKT table;
    table.AddTanka(row(1, "T1", "0", "○")); // quantity 0: no row
    table.AddTanka(row(5, "", "1000", "10"));
    table.AddTanka(row(1, "T1", "1", "0.001"));
    table.AddTanka(row(4, "", "120"));
    table.AddTanka(row(4, "", "5")); // a second sundries row is never a term
    Plan plan;
    Outcome outcome;
    ASSERT_EQ(JktBuild::Build(table, {}, source, {}, plan, outcome), 0)
        << outcome.message.toStdString();
    ASSERT_EQ(plan.rows.size(), 4);
    EXPECT_EQ(plan.rows[2].siki, "<K>\\4(#1_K*0.1+$T1_K*0.00001)|")
        << "rate 120 held to 100, own rates as plain decimals";
    EXPECT_EQ(plan.rows[3].siki, "");
    EXPECT_EQ(plan.syozappiRate, 100);

    table.TankaGyo(3)->SyozappiRitu = QStringLiteral("○");
    ASSERT_EQ(JktBuild::Build(table, {}, source, {}, plan, outcome), 0);
    EXPECT_EQ(plan.rows[2].siki, "<K>\\4(#1_K*0.1+($T1_K)*1)|");

    // A code on two built rows names each rated one by its number: the
    // evaluators resolve a code to its first row.
    table.AddTanka(row(1, "T1", "2", "5"));
    ASSERT_EQ(JktBuild::Build(table, {}, source, {}, plan, outcome), 0);
    ASSERT_EQ(plan.rows.size(), 5);
    EXPECT_EQ(plan.rows[2].siki, "<K>\\4(#1_K*0.1+#5_K*0.05+(#2_K)*1)|");
    table.TankaGyo(6)->TankaCode = QStringLiteral("T2");
    source.basic.insert(QStringLiteral("T2"), QStringLiteral("01"));
    ASSERT_EQ(JktBuild::Build(table, {}, source, {}, plan, outcome), 0);
    EXPECT_EQ(plan.rows[2].siki, "<K>\\4(#1_K*0.1+$T2_K*0.05+($T1_K)*1)|");
    table.DeleteTanka(6);

    // A rate formula that fails stops the build and names the row.
    table.TankaGyo(4)->Shiki = QStringLiteral("rate*2");
    EXPECT_EQ(JktBuild::Build(table, {}, source, {}, plan, outcome), -1);
    EXPECT_EQ(outcome.evalCode, 2);
    EXPECT_EQ(outcome.row, 4);
    EXPECT_EQ(outcome.message, "計算式に指定されている変数の値がまだ求められていません\r\n\r\n"
                               "エラーが発生した単価 =  行 ");
}

// A row's own sundries rate is read whole, as the row editor checked it; one
// that is no number stops the build naming the row instead of leaving the
// row out of the sundries.
TEST_F(Build, ARowsSundriesRateIsReadWholeOrNamed)
{
    FakeSource source;
    source.basic = {{"T1", "02"}};
    ClsJKT table;
    table.AddTanka(row(1, "T1", "1", "1,5"));
    table.AddTanka(row(4, "", "100"));
    Plan plan;
    Outcome outcome;
    ASSERT_EQ(JktBuild::Build(table, {}, source, {}, plan, outcome), 0)
        << outcome.message.toStdString();
    EXPECT_EQ(plan.rows[1].siki, "<K>\\4($T1_K*0.15)|");

    table.TankaGyo(1)->SyozappiRitu = QStringLiteral("１０％");
    EXPECT_EQ(JktBuild::Build(table, {}, source, {}, plan, outcome), -1);
    EXPECT_EQ(outcome.row, 1);
    EXPECT_EQ(outcome.message,
              "諸雑費率が数値ではありません\r\n\r\nエラーが発生した単価 = T1 行 T1");

    // Past the range it is a figure, named so.
    for (const QString& rate : {QStringLiteral("1e2000000"), QStringLiteral("1e300")}) {
        table.TankaGyo(1)->SyozappiRitu = rate;
        EXPECT_EQ(JktBuild::Build(table, {}, source, {}, plan, outcome), -1);
        EXPECT_EQ(outcome.message, vb::TooLargeMessage(QStringLiteral("諸雑費率")) +
                                       "\r\n\r\nエラーが発生した単価 = T1 行 T1");
    }
}

// A quantity formula, a 諸雑費率 or an answer that another program or an
// outside edit left as blanks (a space, a tab, a full-width blank, a line
// end) stopped the build with a syntax error, or made a row's rate a term of
// 0, where an empty one is no row, no term and no answer. Every kind of
// blank is empty.
TEST_F(Build, BlanksOfAnyKindAreAnEmptyFormulaRateOrAnswer)
{
    for (const QString& blank : {QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("　"),
                                 QStringLiteral("\r\n")}) {
        SCOPED_TRACE(blank.toStdString());
        FakeSource source;
        source.basic = {{"T1", "01"}, {"T2", "01"}};
        source.operations["QA1"] = {line("T2", blank)};
        ClsJKT table;
        table.AddTanka(row(1, "T1", "2", blank));
        table.AddTanka(row(1, "T2", blank));
        table.AddTanka(row(3, "QA1", "1"));
        table.TankaGyo(3)->AddUntenT(std::make_shared<ClsUSel>(ClsUSel{"T2", blank, 0}));
        table.AddTanka(row(5, "", blank));
        table.AddTanka(row(4, "", blank));
        Plan plan;
        Outcome outcome;
        ASSERT_EQ(JktBuild::Build(table, {}, source, {}, plan, outcome), 0)
            << outcome.message.toStdString();
        // T1; no T2 row; the operation with no line; the lump sum without a
        // formula; 諸雑費 of rate 0 with no term.
        EXPECT_EQ(describe(plan),
                  QStringList({"1 T1 |2|2||", "2 QA1 |1|1||00", "  op QA1 row 2 運転",
                               "4  行 |1|||00", "3  諸雑費|1||<K>\\4||00"}));

        table = ClsJKT();
        table.AddHensu(variable("x", ""));
        EXPECT_EQ(JktBuild::Build(table, {{}, {answer(1, blank)}}, source, {}, plan, outcome), -1);
        EXPECT_EQ(outcome.message,
                  "数量計算式が取り出せません\r\n\r\nエラーが発生した条件名 = 条件 x");
    }
}

TEST_F(Build, OperationLinesTakeTheirOwnChoicesEntries)
{
    FakeSource source;
    source.basic = {{"T1", "02"}, {"U1", "01"}};
    source.operations["QA1"] = {line("T1", "1"), line("U1", "10"), line("T1", "9")};
    source.operations["QA2"] = {line("T1", "1"), line("U1", "20")};

    ClsJKT table;
    auto offered = row(6, "", "1");
    offered->AddTanka(std::make_shared<ClsTSel>(ClsTSel{"QA1", "", ""}));
    offered->AddTanka(std::make_shared<ClsTSel>(ClsTSel{"QA2", "", ""}));
    // Entries name their offered table by its position from 1, as the row
    // editor writes them.
    offered->AddUntenT(std::make_shared<ClsUSel>(ClsUSel{"T1", "2", 1}));
    offered->AddUntenT(std::make_shared<ClsUSel>(ClsUSel{"T1", "0.5", 1}));
    offered->AddUntenT(std::make_shared<ClsUSel>(ClsUSel{"U1", "15", 1}));
    offered->AddUntenT(std::make_shared<ClsUSel>(ClsUSel{"T1", "3", 2}));
    table.AddTanka(offered);

    const auto quantities = [&](qint32 item) {
        Answers answers;
        answers.lines = {choose(1, item)};
        Plan plan;
        Outcome outcome;
        EXPECT_EQ(JktBuild::Build(table, answers, source, {}, plan, outcome), 0);
        QStringList q;
        for (const PlanLine& l : plan.operations.value(0).lines)
            q << l.code + QLatin1Char('=') + l.quantityText;
        return q;
    };
    EXPECT_EQ(quantities(0), (QStringList{"T1=2", "U1=15", "T1=0.5"}))
        << "the k-th line, the k-th entry";
    EXPECT_EQ(quantities(1), (QStringList{"T1=3", "U1=20"})) << "only the second choice's entries";

    // An older file has no positions: entries match by code alone.
    for (qint32 j = 1; j <= offered->UntenCnt(); ++j)
        offered->UntenTanka(j)->gyono = 0;
    EXPECT_EQ(quantities(1), (QStringList{"T1=2", "U1=15"}));

    // No choice made: a kind-6 row builds nothing.
    Plan plan;
    Outcome outcome;
    ASSERT_EQ(JktBuild::Build(table, {}, source, {}, plan, outcome), 0);
    EXPECT_TRUE(plan.rows.isEmpty());
}

TEST_F(Build, RowFailuresAreReportedWithTheirRow)
{
    FakeSource source;
    source.basic = {{"T1", "02"}};
    source.operations["QA1"] = {line("QS00000010", "2", "台"), line("QS99", "1", "ｈ"),
                                line("A1", "1"), line("QS00000010", "1e11", "ｈ")};
    struct Case
    {
        const char* name;
        std::shared_ptr<ClsTGyo> row;
        qint32 result;
        const char16_t* message;
    };
    const Case cases[] = {
        {"a code of no price kind", row(1, "QA1", "1"), -1,
         u"単価表作成中にエラーが発生しました\r\n\r\nｴﾗｰ番号 = -1\r\n\r\nエラーが発生した単価 = "
         u"QA1 行 QA1"},
        {"a price the folder lacks", row(1, "T2", "1"), -1,
         u"単価表作成中にエラーが発生しました\r\n\r\nｴﾗｰ番号 = -1\r\n\r\nエラーが発生した単価 = T2 "
         u"行 T2"},
        {"a choice row without a choice", row(2, "", "1"), -1,
         u"単価表作成中にエラーが発生しました\r\n\r\nｴﾗｰ番号 = -1\r\n\r\nエラーが発生した単価 =  "
         u"行 "},
        {"a formula error", row(1, "T1", "1/0"), -1,
         u"計算式処理中に０除算が発生しました\r\n\r\nエラーが発生した単価 = T1 行 T1"},
        {"a machine-loss quantity over the limit", row(3, "QA1", "1"), -1,
         u"数量が制限値を超えました\r\n\r\nエラーが発生した単価 = QA1 行 QA1"},
        // A priced row is held to the limit where the plan is made, so the
        // test run and the condition input stop at it alike.
        {"a basic price over the limit", row(1, "T9", "1"), -1,
         u"単価が制限値を超えました\r\n\r\nエラーが発生した単価 = T9 行 T9"},
        {"an amount over the limit", row(1, "T8", "3"), -1,
         u"金額が制限値を超えました\r\n\r\nエラーが発生した単価 = T8 行 T8"},
        // A stored figure that cannot be priced names itself and its code.
        {"a wage ratio that is no number", row(1, "T7", "1"), 13,
         u"条件単価データ（Tan.jkd）の割増対象賃金比が数値ではありません\r\n\r\n"
         u"単価コード = T7\r\n\r\nｴﾗｰ番号 = 13\r\n\r\nエラーが発生した単価 = T7 行 T7"},
        {"a wage ratio out of range", row(1, "T7", "1"), JKTEditCom::WariRatioOutOfRange,
         u"条件単価データ（Tan.jkd）の割増対象賃金比が範囲外です（0～1）\r\n\r\n"
         u"単価コード = T7\r\n\r\nｴﾗｰ番号 = 3317\r\n\r\nエラーが発生した単価 = T7 行 T7"},
        {"a basic price that is no number", row(1, "T6", "1"), 13,
         u"基礎単価データ（Tan.ktd）の単価が数値ではありません\r\n\r\n"
         u"単価コード = T6\r\n\r\nエラーが発生した単価 = T6 行 T6"},
        {"a construction price that is no number", row(1, "A6", "1"), 13,
         u"施工単価データ（Tan.std）の単価が数値ではありません\r\n\r\n"
         u"単価コード = A6\r\n\r\nエラーが発生した単価 = A6 行 A6"},
    };
    source.construction << QStringLiteral("A6");
    source.prices.insert(QStringLiteral("A6"), QStringLiteral("5880円"));
    source.basic.insert(QStringLiteral("T6"), QStringLiteral("02"));
    source.prices.insert(QStringLiteral("T6"), QStringLiteral("24400円"));
    source.basic.insert(QStringLiteral("T9"), QStringLiteral("01"));
    source.prices.insert(QStringLiteral("T9"), QStringLiteral("12,345,678,901"));
    source.basic.insert(QStringLiteral("T8"), QStringLiteral("01"));
    source.prices.insert(QStringLiteral("T8"), QStringLiteral("4,000,000,000"));
    source.basic.insert(QStringLiteral("T7"), QStringLiteral("02"));
    for (const Case& c : cases) {
        ClsJKT table;
        table.AddTanka(row(1, "T1", "1"));
        table.AddTanka(c.row);
        QStringList notes;
        Plan plan;
        Outcome outcome;
        // The wage ratio is read for labour under a surcharge by the
        // wage-ratio table: T7 is that row (T1, labour too, is made another
        // item for the case, so that T7's ratio is the one that fails).
        const bool ratio = QString::fromUtf8(c.name).contains(u"wage ratio");
        Corrections corrections;
        if (ratio) {
            corrections.rate = QStringLiteral("10");
            corrections.wageRatio = true;
            source.basic.insert(QStringLiteral("T1"), QStringLiteral("01"));
        }
        source.ratioFailsWith = ratio ? c.result : 0;
        EXPECT_EQ(JktBuild::Build(table, {}, source, corrections, plan, outcome,
                                  [&](const QString& m) { notes << m; }),
                  c.result)
            << c.name;
        source.basic.insert(QStringLiteral("T1"), QStringLiteral("02"));
        EXPECT_EQ(outcome.row, 2) << c.name;
        EXPECT_EQ(outcome.message, QString::fromUtf16(c.message)) << c.name;
        if (QString::fromUtf8(c.name).contains(u"machine-loss")) {
            // The machine losses before the limit were noted in order and
            // priced 0.
            ASSERT_EQ(notes.size(), 2);
            EXPECT_TRUE(notes[0].startsWith(u"損料の単位が不正なため"));
            EXPECT_EQ(notes[1], "運転単価の損料が求まりません\r\n\r\n算定表に対象データありません"
                                "\r\n\r\n単価は０円とします");
            EXPECT_EQ(outcome.limitCode, 1);
        }
    }
}

// A figure of the machine-loss table that cannot be read or held stops the
// build at the operation row that prices the machine, naming the table, the
// column and the machine, where the machine was priced at 0 or on a clipped
// figure without a word. Only what the cost reads is refused: the converted
// value without corrections, the annual figures and the losses with them.
// Blanks of any kind are 0, as before; a machine the table lacks is still
// priced at 0 with the notice.
TEST_F(Build, AMachineLossFigureThatCannotBeReadStopsTheBuildAtItsRow)
{
    const ClsJKT table = shipped(1);
    Answers answers;
    answers.method = 0;
    answers.lines = {choose(1, 0), choose(3, 0), answer(1, "1"), answer(2, "500")};
    const QString noNumber = QStringLiteral("が数値ではありません");
    const QString tooLarge = QStringLiteral("が大きすぎます");
    const struct
    {
        const char* column;
        const char* stored; // an SQL literal
        bool corrected;     // priced with the corrections 1 and 1
        QString refused;    // why, after the column; empty when priced
        double price;       // of the machine line when priced
    } cases[] = {
        {"運転1時間換算値", "'abc'", false, noNumber, 0},
        {"運転1時間換算値", "'１２x'", false, noNumber, 0},
        {"運転1時間換算値", "1e2000000", false, tooLarge, 0},
        {"運転1時間換算値", "5000000000", false, tooLarge, 0},
        {"日区分", "'x'", false, noNumber, 0},
        {"供用1日損料", "'abc'", true, noNumber, 0},
        {"年間標準運転時間", "1e2000000", true, tooLarge, 0},
        {"供用1日損料", "'abc'", false, {}, 5880},
        {"運転1時間換算値", "'　'", false, {}, 0},
        {"運転1時間換算値", "char(9)", false, {}, 0},
        {"運転1時間換算値", "NULL", false, {}, 0},
    };
    const QString jkd = JKTEditCom::CurCorvanFol + QStringLiteral("/Tan.jkd");
    const auto execute = [&jkd](const QString& sql) {
        auto db = db::Database::open(jkd, QStringLiteral(";pwd=") + VrkDBIO::SharedPassword());
        ASSERT_TRUE(db.ok());
        const db::Error e = db->executeScript(sql);
        ASSERT_TRUE(e.ok()) << e.text.toStdString();
    };
    execute(QStringLiteral("CREATE TABLE shipped AS SELECT * FROM 損料算定表 WHERE コード = "
                           "'QS00000010'"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        SCOPED_TRACE(c.stored);
        execute(QStringLiteral("DELETE FROM 損料算定表 WHERE コード = 'QS00000010';"
                               "INSERT INTO 損料算定表 SELECT * FROM shipped;"
                               "UPDATE 損料算定表 SET %1 = %2 WHERE コード = 'QS00000010';")
                    .arg(QString::fromUtf8(c.column), QString::fromUtf8(c.stored)));
        CorvanSub::LoadSonryoTable();
        Corrections corrections;
        if (c.corrected)
            corrections.hosei1 = corrections.hosei2 = 1;
        auto source = shippedPrices();
        Plan plan;
        Outcome outcome;
        QStringList notes;
        const qint32 result = JktBuild::Build(table, answers, source, corrections, plan, outcome,
                                              [&notes](const QString& note) { notes << note; });
        EXPECT_TRUE(notes.isEmpty()) << notes.join(u'|').toStdString();
        if (c.refused.isEmpty()) {
            ASSERT_EQ(result, 0) << outcome.message.toStdString();
            ASSERT_FALSE(plan.operations.isEmpty());
            const PlanLine& machine = plan.operations[0].lines.value(2);
            EXPECT_EQ(machine.code, QStringLiteral("QS00000010"));
            EXPECT_EQ(machine.unitPrice.toDouble(), c.price);
            continue;
        }
        EXPECT_EQ(result, c.refused == noNumber ? 13 : 6);
        EXPECT_EQ(outcome.row, 1);
        EXPECT_EQ(outcome.message,
                  RowMessage(QStringLiteral("条件単価データ（Tan.jkd）の損料算定表の") +
                                 QString::fromUtf8(c.column) + c.refused +
                                 QStringLiteral("\r\n\r\n単価コード = QS00000010"),
                             *table.TankaGyo(1)));
    }

    // A machine the table lacks is no refusal: its notice, and 0.
    execute(QStringLiteral("DELETE FROM 損料算定表 WHERE コード = 'QS00000010'"));
    CorvanSub::LoadSonryoTable();
    auto source = shippedPrices();
    Plan plan;
    Outcome outcome;
    QStringList notes;
    ASSERT_EQ(JktBuild::Build(table, answers, source, {}, plan, outcome,
                              [&notes](const QString& note) { notes << note; }),
              0)
        << outcome.message.toStdString();
    EXPECT_EQ(notes, QStringList{QStringLiteral("運転単価の損料が求まりません\r\n\r\n"
                                                "算定表に対象データありません\r\n\r\n"
                                                "単価は０円とします")});
}

// The surcharge rate a labour row is priced under is read as a stored
// figure: one that is no number or too large is refused naming the rate and
// the code, where it priced as no surcharge; it touches no other cost item.
// A rate of 0 needs no wage ratio, so a code whose ratio cannot be read
// prices unsurcharged under it.
TEST(BuildPrice, TheSurchargeRateIsReadOrNamed)
{
    FakeSource source;
    source.basic = {{"T1", "02"}, {"M1", "01"}};
    source.prices = {{"T1", "20000"}, {"M1", "20000"}};
    source.ratioFailsWith = 3317;
    const QString ratio = JKTEditCom::WariRatioMessage(3317, QStringLiteral("T1"));
    const struct
    {
        const char* code;
        const char* rate;
        bool table;
        qint32 result;
        double price;
        QString message;
    } cases[] = {
        {"T1", "abc", false, 13, 0,
         QStringLiteral("労務費割増率が数値ではありません\r\n\r\n単価コード = T1")},
        {"T1", "abc", true, 13, 0,
         QStringLiteral("労務費割増率が数値ではありません\r\n\r\n単価コード = T1")},
        {"T1", "1e999", false, 6, 0,
         QStringLiteral("労務費割増率が大きすぎます\r\n\r\n単価コード = T1")},
        {"M1", "abc", false, 0, 20000, {}},
        {"T1", "0", true, 0, 20000, {}},
        {"T1", " 10 ", false, 0, 22000, {}},
        {"T1", "10", true, 3317, 0, ratio},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.rate + (c.table ? " table" : ""));
        Corrections corrections;
        corrections.rate = QString::fromLatin1(c.rate);
        corrections.wageRatio = c.table;
        CKisotan found;
        double price = -1;
        QString message;
        EXPECT_EQ(
            BasicRowPrice(source, QString::fromLatin1(c.code), corrections, found, price, message),
            c.result);
        EXPECT_EQ(price, c.price);
        EXPECT_EQ(message, c.message);
    }
    EXPECT_EQ(SurchargedPrice("02", "20000", "abc", 1).error(), vb::Error::TypeMismatch);
}

// The corrections as the client ini holds them are read as stored figures;
// a flag or correction that is no number, or too large, is named for the
// correction dialog to mend, never read as 0.
TEST(BuildPrice, CorrectionsAreReadAsStoredFigures)
{
    Corrections c;
    QString message;
    ASSERT_TRUE(CorrectionsOf({" 10 ", "1.0", "0.50", "1,5"}, c, message)) << message.toStdString();
    EXPECT_EQ(c.rate, "10");
    EXPECT_TRUE(c.wageRatio);
    EXPECT_EQ(c.hosei1, 0.5);
    EXPECT_EQ(c.hosei2, 15);
    ASSERT_TRUE(CorrectionsOf({"", "", "", ""}, c, message));
    EXPECT_FALSE(c.wageRatio);
    EXPECT_EQ(c.hosei1, 0);
    ASSERT_TRUE(CorrectionsOf({"abc", "2", "", ""}, c, message));
    EXPECT_EQ(c.rate, "abc") << "the rate is refused where it surcharges";
    EXPECT_FALSE(c.wageRatio);

    const QString again = QStringLiteral("\r\n\r\n「労務割増損料補正」で指定し直してください");
    const struct
    {
        std::array<QString, 4> settings;
        QString message;
    } refused[] = {
        {{"", "1abc", "", ""}, QStringLiteral("労務費割増の賃金比表使用が数値ではありません")},
        {{"", "0", "abc", ""}, QStringLiteral("機械損料補正の補正値１が数値ではありません")},
        {{"", "0", "", "０．５円"}, QStringLiteral("機械損料補正の補正値２が数値ではありません")},
        {{"", "0", "1e999", ""}, QStringLiteral("機械損料補正の補正値１が大きすぎます")},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(CorrectionsOf(r.settings, c, message)) << r.message.toStdString();
        EXPECT_EQ(message, r.message + again);
    }
}

TEST(BuildPrice, LabourSurchargeIsOneRule)
{
    const struct
    {
        const char* himoku;
        const char* price;
        const char* rate;
        double ratio;
        double yen;
    } cases[] = {
        // The surcharge raises only the wage's share α: never below the
        // unsurcharged price, whatever α.
        {"02", "15000", "30", 1, 19500},      {"02", "15,000", "30", 0.76, 18420},
        {"02", "31100", "25.5", 0.74, 36968}, {"02", "30,700", "10", 0.78, 33094},
        {"02", "30700", "10", 0.001, 30703},  {"02", "30700", "10", 100, 337700},
        {"01", "123.9", "30", 1, 123},        {"02", "123.9", "", 1, 123},
        {"02", "24400", "0", 1, 24400},       {"02", "24400", "0", 0.5, 24400},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SurchargedPrice(c.himoku, c.price, c.rate, c.ratio).value().toDouble(), c.yen)
            << c.himoku << " " << c.price << " " << c.rate;

    // A stored price that is no figure, or one the surcharge takes beyond
    // what a price holds, is refused rather than priced as 0; an empty one
    // is 0 as the system writes it.
    const struct
    {
        const char* himoku;
        const char* price;
        const char* rate;
        vb::Error error;
    } refused[] = {
        {"02", "abc", "30", vb::Error::TypeMismatch},
        {"01", "24400円", "", vb::Error::TypeMismatch},
        {"02", "1e400", "", vb::Error::Overflow},
        {"02", "900,000,000,000,000", "30", vb::Error::Overflow},
        {"02", "", "30", vb::Error::None},
    };
    for (const auto& c : refused) {
        const vb::Result<vb::Currency> priced =
            SurchargedPrice(c.himoku, QString::fromUtf8(c.price), c.rate, 1);
        EXPECT_EQ(priced.error(), c.error) << c.price;
        EXPECT_TRUE(priced.value().isZero()) << c.price;
    }
    EXPECT_TRUE(UsesWageRatio("02", "30", 1));
    EXPECT_FALSE(UsesWageRatio("02", "", 1));
    EXPECT_FALSE(UsesWageRatio("02", "30", 0));
    EXPECT_FALSE(UsesWageRatio("01", "30", 1));
    // A rate of 0 surcharges nothing, so no wage share is asked for.
    EXPECT_FALSE(UsesWageRatio("02", "0", 1));
    EXPECT_FALSE(UsesWageRatio("02", "0.00", 1));
    EXPECT_EQ(PlainNumber(0.00001), "0.00001");
    EXPECT_EQ(PlainNumber(1e20), "100000000000000000000");
    EXPECT_EQ(PlainNumber(0.05), "0.05");
}
