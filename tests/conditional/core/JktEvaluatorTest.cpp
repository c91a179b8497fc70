/*
 * Exercises a formula evaluator that keeps named variables between calls. Each test makes its own
 * evaluator, feeds it expressions and checks the returned code, where 0 means success, and the
 * value. Assignments made earlier in a test supply the names later expressions use, so the order
 * of calls within a test matters.
 */
#include "conditional/core/JktEvaluator.h"

#include <gtest/gtest.h>

#include <cmath>

// The evaluator's whole contract, one line per rule.
TEST(JktEvaluator, CalculatesAsTheConditionInputRelies)
{
    JktEvaluator e;
    ASSERT_EQ(e.calculate(u"a=2").code, 0);
    // Stored as Big1 but read as big1 in the table below: A*big1 gives 2*10 = 20, so names must
    // match without regard to case.
    ASSERT_EQ(e.calculate(u"Big1 = 10").code, 0);
    const struct
    {
        const char16_t* text;
        qint16 code;
        double value;
    } cases[] = {
        {u"1+2*3", 0, 7},
        {u"(1+2)*3", 0, 9},
        {u" 7 / 2 ", 0, 3.5},
        {u".5+1.", 0, 1.5},
        {u"2e3+1.5E-1", 0, 2000.15},
        {u"-a+ +3", 0, 1},
        {u"--2", 0, 2},
        {u"A*big1", 0, 20},
        {u"8-3-2", 0, 3},
        {u"12/3/2", 0, 2},
        {u"sqrt(16)+pow(2, 10)", 0, 1028},
        {u"log(1)+log10(1000)", 0, 3},
        {u"SIN(0)+cos(0)+tan(0)+asin(0)+acos(1)+atan(0)", 0, 1},
        {u"", 1, 0},
        {u"1+", 1, 0},
        {u"(1+2", 1, 0},
        {u"1 2", 1, 0},
        {u"2e", 1, 0},
        {u"pow(2)", 1, 0},
        {u"sqrt(1,2)", 1, 0},
        {u"sqrt", 1, 0},
        {u"１+1", 1, 0},
        {u"a＋1", 1, 0},
        {u"b+1", 2, 0},
        {u"1/(a-2)", 4, 0},
        {u"max(1,2)", 5, 0},
        {u"sqrt(-1)", 6, 0},
        {u"log(0)", 6, 0},
        {u"1e308*10", 6, 0},
        {u"asin(2)", 6, 0},
    };
    for (const auto& c : cases) {
        const auto r = e.calculate(QStringView(c.text));
        EXPECT_EQ(r.code, c.code) << QString::fromUtf16(c.text).toStdString();
        // For a failing formula only the code is compared; its 0 in the table is a filler.
        if (c.code == 0) {
            EXPECT_NEAR(r.value, c.value, 1e-12) << QString::fromUtf16(c.text).toStdString();
        }
    }
}

TEST(JktEvaluator, AssignmentsStoreAndFailuresStoreNothing)
{
    JktEvaluator e;
    EXPECT_EQ(e.calculate(u"x = 3*4").value, 12);
    double x = 0;
    ASSERT_TRUE(e.value(u"X", x));
    EXPECT_EQ(x, 12);
    EXPECT_EQ(e.calculate(u"y=x/0").code, JktEvaluator::DivisionByZero);
    EXPECT_FALSE(e.value(u"y", x));
    EXPECT_EQ(e.calculate(u"x=x+1").value, 13) << "a name may use its old value";
    EXPECT_EQ(e.calculate(u"log=2").code, JktEvaluator::Syntax) << "function names are reserved";
    e.clear();
    EXPECT_EQ(e.calculate(u"x").code, JktEvaluator::UnknownName);
}

TEST(JktEvaluator, LimitsDepthAndLength)
{
    JktEvaluator e;
    const QString nested256 = QString(256, u'(') + QStringLiteral("1") + QString(256, u')');
    EXPECT_EQ(e.calculate(nested256).code, 0);
    const QString nested257 = QString(257, u'(') + QStringLiteral("1") + QString(257, u')');
    EXPECT_EQ(e.calculate(nested257).code, JktEvaluator::NoRoom);
    // Signs use up depth just as parentheses do: 300 minus signs exceed the limit without a single
    // bracket.
    EXPECT_EQ(e.calculate(QString(300, u'-') + QStringLiteral("1")).code, JktEvaluator::NoRoom);

    QString sum = QStringLiteral("1");
    while (sum.size() <= JktEvaluator::MaxLength)
        sum += QStringLiteral("+1");
    EXPECT_EQ(e.calculate(sum).code, JktEvaluator::NoRoom);
    // The sum has a digit at each odd length and a plus at each even one, so a prefix of MaxLength
    // - 1 characters is a complete formula only while MaxLength is even.
    EXPECT_EQ(e.calculate(QStringView(sum).left(JktEvaluator::MaxLength - 1)).code, 0);
}

TEST(JktEvaluator, CodeTexts)
{
    EXPECT_EQ(JktEvaluator::codeText(2), "計算式に指定されている変数の値がまだ求められていません");
    EXPECT_EQ(JktEvaluator::codeText(6), "計算結果が不正です");
    EXPECT_TRUE(JktEvaluator::codeText(7).isEmpty());
}
