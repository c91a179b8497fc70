/*
 * Checks how a row formula becomes a number: references to other rows are replaced by their
 * formatted values, rounding marks turn into an adjustment, the arithmetic is evaluated, and the
 * result is rounded and formatted by kind. Single formulas usually go through run(), which works
 * on its own copy of a sample sheet and hands back the fields the core filled in. A refusal shows
 * up twice, as an error code in the record and as a message caught by the ScriptedMessages object
 * alive in the test. Two policies are exercised, with equal answers in some tests and different
 * ones in others. Later tests run whole sheets of stored formulas through a callback that decides
 * what a result does to its row.
 */
#include "pricelib/core/RowFormulaCore.h"

#include "ScriptedMessages.h"
#include "platform/vb/VbNumber.h"
#include "pricelib/core/VrkCalcSiki.h"
#include "pricelib/core/VrkSqlFuncSiki.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// Currency keeps four decimals, so expected values pass through the same narrowing as the results:
// 0.00004 becomes 0. value() takes the number out of the checked conversion, so v must lie within
// the Currency range.
vb::Currency cur(double v)
{
    return vb::CCur(v).value();
}

// The order is quantity, unit price, amount. The amount is taken as given and not computed from
// the other two.
RowFormulaRow rowOf(const QString& code, const QString& bunrui, double s, double t, double k)
{
    return {code, bunrui, cur(s), cur(t), cur(k)};
}

// Quantities with two decimals, whole unit prices and amounts.
RowFormulaFormats wholeAmounts(double addend = 0.5)
{
    RowFormulaFormats f;
    // The Inp patterns format row values as they are put into the expression, while FmtS and FmtK
    // format the finished result. That is why an amount can enter as "1550" and come out as
    // "1,550".
    f.FmtSInp = QStringLiteral("#0.00");
    f.FmtTInp = QStringLiteral("#");
    f.FmtKInp = QStringLiteral("#");
    f.FmtS = QStringLiteral("#,##0.00");
    f.FmtK = QStringLiteral("#,##0");
    // Quantities are rounded at this many decimals, amounts at whole numbers. HsAdd is what is
    // added before the cut: 0.5 rounds half up, 0 truncates and 0.999999 raises almost any
    // remainder.
    f.sketa = 2;
    f.HsAdd = addend;
    return f;
}

// Six rows: basic rows of classification "02" and "0201", a construction row,
// a free row and a second row with the first row's code.
RowFormulaRecord sixRows()
{
    RowFormulaRecord r;
    // EXPECT and not ASSERT, because a fatal gtest assertion can only stand in a function that
    // returns void.
    EXPECT_TRUE(r.setRowCount(6));
    r.setRow(1, rowOf("U0450", "02", 1.5, 100, 150));
    r.setRow(2, rowOf("S0002", "0201", 2.25, 200, 450));
    r.setRow(3, rowOf("A0001", "", 1, 1000, 1000));
    r.setRow(4, rowOf("", "", 2, 50, 100));
    r.setRow(5, rowOf("W0001", "02", 3, 10, 30));
    r.setRow(6, rowOf("U0450", "02", 9, 9, 81));
    r.Ksuryo = 1;
    return r;
}

// Four rows above summing to 12345, the formula in row 5.
RowFormulaRecord total12345(float ksuryo = 1)
{
    RowFormulaRecord r;
    EXPECT_TRUE(r.setRowCount(5));
    // The fifth amount is 0 because that row holds the formula itself; only the four rows above it
    // make up the running total.
    const double amounts[] = {10000, 2000, 300, 45, 0};
    for (int n = 1; n <= 5; ++n)
        r.setRow(n, rowOf("", "", 1, amounts[n - 1], amounts[n - 1]));
    r.Ksuryo = ksuryo;
    return r;
}

struct Outcome
{
    QString suuti;
    QString kekka;
    bool ok;
    RowFormulaError error;
};

// The record comes by value, so the formula, row number and results written here never reach the
// caller's sheet, and one sheet can serve several calls.
Outcome run(const RowFormulaCore& core, RowFormulaRecord record, const QString& siki, int gyoNo,
            qint32 kind = RowFormulaAmount)
{
    record.Siki = siki;
    record.GyoNo = gyoNo;
    record.KeiKbn = kind;
    core.evaluate(record);
    return {record.Suuti, record.Kekka, record.CalOK, record.lastError};
}

// Tests that loop over this array state behaviour that must be the same under both policies.
const RowFormulaPolicy kPolicies[] = {RowFormulaPolicy::library(), RowFormulaPolicy::mainProgram()};

} // namespace

TEST(RowFormulaCore, ReferencesResolveByNumberCodeAndRowsAbove)
{
    ScriptedMessages messages;
    const RowFormulaCore core(RowFormulaPolicy::library(), wholeAmounts());
    // The sign picks the rows: "#" a row number, "$" a code, "&" the rows above, "!" the rows
    // above with exactly that classification, "%" the rows above without it. The letter after "_"
    // picks quantity, unit price or amount. From row 6, "!02_K" is 150+30 = 180 and "%02_K" is
    // 450+1000+100 = 1550.
    struct Case
    {
        const char* siki;
        int gyoNo;
        qint32 kind;
        const char* suuti;
        const char* kekka;
    } const cases[] = {
        {"#3_K*0.75", 5, RowFormulaAmount, " 1000*0.75", "750"},
        {"#6_K", 2, RowFormulaAmount, " 81", "81"}, // a row below the current one
        {"#1_s", 3, RowFormulaQuantity, " 1.50", "1.50"},
        {"#2_T/4", 3, RowFormulaAmount, " 200/4", "50"},
        {"$U0450_S", 5, RowFormulaQuantity, " 1.50", "1.50"}, // the first row with the code
        {"$ U0450 _S", 5, RowFormulaQuantity, " 1.50", "1.50"},
        {"!02_K", 6, RowFormulaAmount, " 180", "180"},    // not the "0201" row
        {"%02_K", 6, RowFormulaAmount, " 1550", "1,550"}, // construction and free rows too
        {"&_S", 3, RowFormulaQuantity, " 4", "4.00"},     // 3.75 in the amount input format
        {"&_K+#1_K", 3, RowFormulaAmount, " 600+ 150", "750"},
        {"", 3, RowFormulaAmount, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.siki);
        const Outcome o = run(core, sixRows(), c.siki, c.gyoNo, c.kind);
        EXPECT_TRUE(o.ok);
        // The comparison includes the blank that precedes each substituted value, as in " 600+
        // 150".
        EXPECT_EQ(o.suuti, QString::fromUtf8(c.suuti));
        EXPECT_EQ(o.kekka, QString::fromUtf8(c.kekka));
    }
    EXPECT_EQ(messages.count(), 0);
}

TEST(RowFormulaCore, TokenEndsAtFirstLetterAfterUnderscore)
{
    ScriptedMessages messages;
    const RowFormulaCore core(RowFormulaPolicy::library(), wholeAmounts());
    RowFormulaRecord r;
    ASSERT_TRUE(r.setRowCount(3));
    // Row 2 is a decoy: reading the code up to the last underscore would find "AB_KC" and give 999
    // instead of 70.
    r.setRow(1, rowOf("AB", "", 1, 70, 70));
    r.setRow(2, rowOf("AB_KC", "", 1, 999, 999));
    // "$AB_K" looks up AB; the trailing "C_K" only repeats that reference.
    const Outcome o = run(core, r, "$AB_KC_K", 3);
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.kekka, "70");
    // A value letter after "_" with no reference before it is refused.
    const Outcome lone = run(core, r, "2_K", 3);
    EXPECT_FALSE(lone.ok);
    EXPECT_EQ(lone.error, RowFormulaError::Reference);
    // The prompt is code, name and token joined by blanks. Code and name are empty here, which
    // leaves the two leading blanks.
    EXPECT_EQ(messages.lastPrompt(), "  K\n\n式が誤っています");
}

TEST(RowFormulaCore, RefusedReferencesReportWithContext)
{
    for (const RowFormulaPolicy& policy : kPolicies) {
        // Created anew for each policy, so the count after the cases covers one policy only.
        ScriptedMessages messages;
        const RowFormulaCore core(policy, wholeAmounts());
        // These cover row numbers outside 1 to 6, sums asked for in row 1 where nothing lies
        // above, an unknown code and a missing row number. In the last case the bad reference sits
        // inside a longer formula.
        struct Case
        {
            const char* siki;
            int gyoNo;
        } const cases[] = {{"#0_K", 3},  {"#7_K", 3},   {"&_K", 1}, {"!02_K", 1},
                           {"%02_K", 1}, {"$ZZZ_K", 3}, {"#_K", 3}, {"1+#9_K*2", 3}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.siki);
            RowFormulaRecord r = sixRows();
            r.Code = "A0100";
            r.Meisyo = "名称";
            const Outcome o = run(core, r, c.siki, c.gyoNo);
            EXPECT_FALSE(o.ok);
            EXPECT_EQ(o.error, RowFormulaError::Reference);
            // A refused reference leaves no partial text behind, even where the part before it,
            // such as "1+", was readable.
            EXPECT_TRUE(o.suuti.isEmpty());
            EXPECT_TRUE(o.kekka.isEmpty());
            // Cuts the expected token out of the formula: "1+#9_K*2" gives "#9_K*2" after the last
            // plus and then "#9_K" before the star. Formulas without these operators pass
            // unchanged.
            const QString token = QString::fromUtf8(c.siki).section('+', -1).section('*', 0, 0);
            EXPECT_EQ(messages.lastPrompt(), "A0100 名称 " + token + "\n\n式が誤っています");
            EXPECT_EQ(messages.lastTitle(), "計算式ｴﾗｰ");
        }
        // Eight cases, so exactly one message for each refusal.
        EXPECT_EQ(messages.count(), 8);
    }
}

TEST(RowFormulaCore, ArithmeticGroupsFromTheLeftAndReadsSignedNumbers)
{
    ScriptedMessages messages;
    for (const RowFormulaPolicy& policy : kPolicies) {
        const RowFormulaCore core(policy, wholeAmounts());
        // Powers group from the left as well: 2^3^2 is 8^2 = 64. A sign belongs to its number, so
        // -2^2 is (-2)^2 = 4. A missing closing bracket is accepted, and a number ends at the
        // first letter that cannot be part of it, so "12abc" counts as 12. 1/3*3 must give 1,
        // which shows that intermediate values are not cut to four decimals; that would give
        // 0.9999.
        struct Case
        {
            const char* expression;
            double value;
        } const good[] = {{"2+3*4", 14},
                          {"(2+3)*4", 20},
                          {"2^3^2", 64},
                          {"7/2", 3.5},
                          {"(2+3", 5},
                          {"2(3)", 2},
                          {"", 0},
                          {"1.5e1", 15},
                          {"12abc+1", 13},
                          {"10-2-3", 5},
                          {"1/3*3", 1},
                          {"0.00004", 0},
                          // A minus where an operand is due signs the number
                          // after it: how a negative row's value reads.
                          {"-5+3", -2},
                          {"2*-3", -6},
                          {"1000--500", 1500},
                          {"-500*0.05", -25},
                          {"(-2+1)*3", -3},
                          {"2^-1", 0.5},
                          {"-.5*2", -1},
                          {"-2^2", 4},
                          {"5-3", 2}};
        for (const Case& c : good) {
            SCOPED_TRACE(c.expression);
            RowFormulaRecord r;
            // A named string is needed because evaluateExpression takes its text by reference and
            // writes it back without blanks.
            QString e = QString::fromUtf8(c.expression);
            EXPECT_EQ(core.evaluateExpression(e, r), cur(c.value));
            EXPECT_TRUE(r.CalOK);
        }
        // Among these, "-(5)" and "2--(3)" fail because a sign may stand before a number but not
        // before a bracket. 9^999 and 1e300*1e300 exceed a double, and 922337203685478 lies just
        // above the Currency maximum of 922337203685477.5807.
        for (const char* bad : {"2)", "1/0", "0/0", "-(5)", "2*-", "2--(3)", "(1-9)^0.5", "0^(0-1)",
                                "9^999", "1e300*1e300", "922337203685478"}) {
            SCOPED_TRACE(bad);
            RowFormulaRecord r;
            r.Code = "C";
            r.Meisyo = "M";
            QString e = QString::fromUtf8(bad);
            // A refusal returns zero, and so does the valid empty expression. Only CalOK tells the
            // two apart.
            EXPECT_EQ(core.evaluateExpression(e, r), vb::Currency());
            EXPECT_FALSE(r.CalOK);
            EXPECT_EQ(r.lastError, RowFormulaError::Expression);
            EXPECT_EQ(messages.lastPrompt(), "C\nM\n計算できません");
        }
    }
    RowFormulaRecord r;
    QString spaced = " 1 + 2 ";
    const RowFormulaCore core(RowFormulaPolicy::library(), wholeAmounts());
    EXPECT_EQ(core.evaluateExpression(spaced, r), cur(3));
    EXPECT_EQ(spaced, "1+2");
}

TEST(RowFormulaCore, ExpressionLimitCountsPostfixOrTokensByPolicy)
{
    ScriptedMessages messages;
    const auto joined = [](const QString& operand, int n) {
        QStringList parts;
        for (int i = 0; i < n; ++i)
            parts << operand;
        return parts.join('+');
    };
    // The operand counts below are built around this limit, so changing it must break the build
    // here and not quietly weaken the cases.
    static_assert(RowFormulaCore::MaxEntries == 1000);
    const RowFormulaCore library(RowFormulaPolicy::library(), wholeAmounts());
    const RowFormulaCore mainProgram(RowFormulaPolicy::mainProgram(), wholeAmounts());
    for (const RowFormulaCore* core : {&library, &mainProgram}) {
        RowFormulaRecord r;
        // n operands need n-1 plus signs: 500 operands give 999 entries and 501 give 1,001, one on
        // each side of the limit.
        QString fits = joined("1", 500); // 999 entries
        EXPECT_EQ(core->evaluateExpression(fits, r), cur(500));
        EXPECT_TRUE(r.CalOK);
        QString over = joined("1", 501); // 1,001 entries
        EXPECT_EQ(core->evaluateExpression(over, r), vb::Currency());
        EXPECT_FALSE(r.CalOK);
        EXPECT_EQ(r.lastError, RowFormulaError::Expression);
    }
    // 251 bracketed operands: 501 postfix entries but 1,003 tokens.
    RowFormulaRecord r;
    // Brackets vanish in postfix form: 251 numbers and 250 plus signs make 501 entries. Counted as
    // tokens, the 502 brackets come on top, so only the main program's policy refuses the text.
    QString bracketed = joined("(1)", 251);
    EXPECT_EQ(library.evaluateExpression(bracketed, r), cur(251));
    EXPECT_TRUE(r.CalOK);
    // Built again because the previous call was free to rewrite the string.
    bracketed = joined("(1)", 251);
    EXPECT_EQ(mainProgram.evaluateExpression(bracketed, r), vb::Currency());
    EXPECT_FALSE(r.CalOK);
    // Open brackets beyond the cells overflow the library's stack.
    QString deep = QString(1003, u'(') + "1";
    RowFormulaRecord d;
    // An unclosed bracket alone is accepted, as "(2+3" shows, so this refusal comes from the depth
    // of 1,003.
    EXPECT_EQ(library.evaluateExpression(deep, d), vb::Currency());
    EXPECT_FALSE(d.CalOK);
}

// The 諸雑費 formula composed for a sheet of 99 rows: 98 terms with their own
// rates, and 98 "○" terms under the 諸雑費 row's rate. Each evaluates to the
// sum it stands for, raised to four significant digits.
TEST(RowFormulaCore, TheComposedSyozappiFormulaOfAFullSheetEvaluates)
{
    ScriptedMessages messages;
    QStringList own;
    QStringList common;
    RowFormulaRecord record;
    // 99 is the most a record holds. The formula sits in the last row, which leaves 98 rows above
    // it to refer to.
    ASSERT_TRUE(record.setRowCount(99));
    for (int n = 1; n <= 98; ++n) {
        record.setRow(
            n,
            {QStringLiteral("T%1").arg(n, 9, 10, QChar(u'0')), {}, cur(1), cur(1000), cur(1000)});
        // Each term is two numbers and a star, joined by plus signs: 98*3+97 = 391 entries before
        // the outer brackets, well inside the limit even when tokens are counted.
        own << QStringLiteral("$T%1_K*0.05").arg(n, 9, 10, QChar(u'0'));
        common << QStringLiteral("#%1_K").arg(n);
    }
    // Rows 1..98 total 98,000; 5 % of each adds 4,900 and brings the sheet
    // to 102,900, already four significant digits. "○" at 3 %: 2,940 makes
    // 100,940, raised to 101,000.
    const struct
    {
        QString body;
        const char* kekka;
    } cases[] = {
        {QStringLiteral("\\4(") + own.join(u'+') + u')', "4,900"},
        {QStringLiteral("\\4((") + common.join(u'+') + QStringLiteral(")*0.03)"), "3,000"},
    };
    // This policy counts brackets too, which makes it the tighter of the two for a composed
    // formula.
    const RowFormulaCore core(RowFormulaPolicy::mainProgram(), wholeAmounts());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kekka);
        record.GyoNo = 99;
        record.KeiKbn = RowFormulaAmount;
        record.Siki = c.body;
        // The record is shared by both cases, unlike in run(), so old results are cleared to keep
        // the first answer from passing as the second.
        record.Suuti.clear();
        record.Kekka.clear();
        core.evaluate(record);
        EXPECT_TRUE(record.CalOK);
        EXPECT_EQ(record.Kekka, QString::fromUtf8(c.kekka));
    }
}

TEST(RowFormulaCore, RoundingMarkersBringTheRunningTotalToAStep)
{
    for (const RowFormulaPolicy& policy : kPolicies) {
        ScriptedMessages messages;
        const RowFormulaCore core(policy, wholeAmounts());
        struct Case
        {
            const char* siki;
            float ksuryo;
            const char* suuti;
            const char* kekka;
        } const cases[] = {
            {"?10?", 1, " ", "5"},
            {"?100?", 1, " ", "55"},
            {"?1000?", 1, " ", "655"},
            {"?10>", 1, " ", "-5"},
            {"?100>", 1, " ", "-45"},
            {"?1000>", 1, " ", "-345"},
            {"\\3", 1, "55", "55"},
            {"\\3", 1.5f, "55", "55"},
            {"??", 100, " ", "55"},
            {"??", 0, " ", "0"},
            {"?0?", 1, " ", "0"},
            {"100?10?", 1, "100+5", "105"},
            {"100?100>", 1, "100-45", "55"},
            {"55\\3", 1, "55", "55"},
            {"?10?x?1000>", 1, " ", "-5"}, // the last mark decides: down by 10
            {"5\\", 1, "5", "5"},
            {"?", 1, "", "0"},
            {"\\8", 1, " ", "0"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.siki);
            const Outcome o = run(core, total12345(c.ksuryo), c.siki, 5);
            EXPECT_TRUE(o.ok);
            // With text before a "?" mark the adjustment is appended with its sign, as in "100+5".
            // With no text before it, only Kekka carries the number and Suuti stays a single
            // blank.
            EXPECT_EQ(o.suuti, QString::fromUtf8(c.suuti));
            EXPECT_EQ(o.kekka, QString::fromUtf8(c.kekka));
        }
        // On row 1 a marker is ignored and the rest of the expression counts.
        const Outcome first = run(core, total12345(), "7?10?", 1);
        // Row 1 has no rows above it and so no running total to adjust.
        EXPECT_EQ(first.suuti, "7");
        EXPECT_EQ(first.kekka, "7");
        // Once the mark is ignored nothing is left, yet the result is "0". An empty formula gives
        // empty text instead.
        EXPECT_EQ(run(core, total12345(), "??", 1).kekka, "0");
        EXPECT_EQ(messages.count(), 0);
    }
}

TEST(RowFormulaCore, SignificantDigitMarkerRefusedOutsideOneToEightAndInQuantities)
{
    for (const RowFormulaPolicy& policy : kPolicies) {
        ScriptedMessages messages;
        const RowFormulaCore core(policy, wholeAmounts());
        // A digit from 1 to 8 must follow the backslash here; 0, 9 and a letter are refused with a
        // message that names no token.
        for (const char* siki : {"\\0", "\\9", "\\x"}) {
            SCOPED_TRACE(siki);
            RowFormulaRecord r = total12345();
            r.Code = "A1";
            r.Meisyo = "諸雑費";
            const Outcome o = run(core, r, siki, 5);
            EXPECT_FALSE(o.ok);
            EXPECT_EQ(o.error, RowFormulaError::SignificantDigits);
            EXPECT_EQ(messages.lastPrompt(), "A1 諸雑費\n 式が誤っています");
        }
        // "\2" would be valid for an amount, so the kind alone causes this refusal.
        const Outcome quantity = run(core, total12345(), "\\2", 5, RowFormulaQuantity);
        EXPECT_FALSE(quantity.ok);
        EXPECT_EQ(quantity.error, RowFormulaError::SignificantDigits);
    }
}

TEST(RowFormulaCore, NegativeSignificantDigitAdjustmentWarnsAndBecomesZero)
{
    for (const RowFormulaPolicy& policy : kPolicies) {
        ScriptedMessages messages;
        const RowFormulaCore core(policy, wholeAmounts());
        RowFormulaRecord r;
        ASSERT_TRUE(r.setRowCount(2));
        // 10000001 / 10^7 lies a ten-millionth above 1.
        r.setRow(1, rowOf("", "", 1, 10000001, 10000001));
        // If that ten-millionth is lost in scaling, the target is 10000000, one less than the
        // total, and the adjustment would be -1. It is replaced by 0 with a warning, and the
        // formula still counts as successful.
        r.Ksuryo = 1;
        const Outcome o = run(core, r, "\\1", 2);
        EXPECT_TRUE(o.ok);
        EXPECT_EQ(o.suuti, " ");
        EXPECT_EQ(o.kekka, "0");
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.lastPrompt(), "諸雑費が０未満になるため\n端数は計上しません");
        EXPECT_EQ(messages.lastTitle(), "計算式");
        // A small total asked for eight digits needs a step below a
        // ten-thousandth: it already is exact and nothing is added.
        r.setRow(1, rowOf("", "", 1, 5, 5));
        const Outcome small = run(core, r, "\\8", 2);
        EXPECT_TRUE(small.ok);
        EXPECT_EQ(small.kekka, "0");
        // Still the one message from before: an adjustment of exactly zero does not warn.
        EXPECT_EQ(messages.count(), 1);
    }
}

TEST(RowFormulaCore, ResultsRoundByKindWithTheAddend)
{
    ScriptedMessages messages;
    // The addend goes on before the cut: 100.01+0.999999 is cut to 101, while 100+0.999999 stays
    // 100. Quantities are scaled by 100 first, so 1.235 becomes 123.5+0.5 = 124 and then 1.24. The
    // 1.15 cases guard against binary error: 1.15*100 in a double falls just below 115, and plain
    // truncation would give 1.14.
    struct Case
    {
        const char* siki;
        qint32 kind;
        double addend;
        const char* kekka;
    } const cases[] = {
        {"100", RowFormulaAmount, 0.999999, "100"},
        {"100.01", RowFormulaAmount, 0.999999, "101"},
        {"100.0001", RowFormulaAmount, 0.9999, "101"},
        {"100.5", RowFormulaAmount, 0.5, "101"},
        {"100.49", RowFormulaAmount, 0.5, "100"},
        {"100.99", RowFormulaAmount, 0, "100"},
        {"1.234", RowFormulaQuantity, 0.5, "1.23"},
        {"1.235", RowFormulaQuantity, 0.5, "1.24"},
        {"1.2301", RowFormulaQuantity, 0.999999, "1.24"},
        {"1.15", RowFormulaQuantity, 0, "1.15"},
        {"1.15*1", RowFormulaQuantity, 0.9999, "1.15"},
        {"1234.5", RowFormulaQuantity, 0, "1,234.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.siki);
        // Built inside the loop because the addend is part of the formats given to the
        // constructor.
        const RowFormulaCore core(RowFormulaPolicy::library(), wholeAmounts(c.addend));
        EXPECT_EQ(run(core, sixRows(), c.siki, 1, c.kind).kekka, QString::fromUtf8(c.kekka));
    }
}

TEST(RowFormulaCore, RowAmountTextAndEmptyValuesFollowThePolicy)
{
    ScriptedMessages messages;
    RowFormulaFormats oneDecimal = wholeAmounts();
    // One decimal makes the source of the pattern visible: the library's policy formats row
    // amounts with FmtKInp, the main program's does not.
    oneDecimal.FmtKInp = QStringLiteral("#0.0");
    const RowFormulaCore library(RowFormulaPolicy::library(), oneDecimal);
    const RowFormulaCore mainProgram(RowFormulaPolicy::mainProgram(), oneDecimal);
    EXPECT_EQ(run(library, sixRows(), "#3_K", 5).suuti, " 1000.0");
    EXPECT_EQ(run(mainProgram, sixRows(), "#3_K", 5).suuti, " 1000");

    RowFormulaRecord zero;
    ASSERT_TRUE(zero.setRowCount(2));
    zero.setRow(1, rowOf("", "", 0, 0, 0));
    // A zero under the pattern "#" has no text: the row is left as it is,
    // without a message; the main program writes row amounts with "0".
    const RowFormulaCore libraryWhole(RowFormulaPolicy::library(), wholeAmounts());
    const RowFormulaCore mainWhole(RowFormulaPolicy::mainProgram(), wholeAmounts());
    for (const RowFormulaCore* core : {&libraryWhole, &mainWhole}) {
        const Outcome t = run(*core, zero, "#1_T*2", 2);
        EXPECT_TRUE(t.ok);
        EXPECT_TRUE(t.suuti.isEmpty());
        // CalOK is true although there is no result, so a caller must also check for empty text
        // before storing anything.
        EXPECT_TRUE(t.kekka.isEmpty());
        // Sums over the rows above use the input pattern under both policies, so a zero sum has no
        // text even for the main program.
        const Outcome sum = run(*core, zero, "&_K+5", 2);
        EXPECT_TRUE(sum.ok);
        EXPECT_TRUE(sum.kekka.isEmpty());
    }
    EXPECT_TRUE(run(libraryWhole, zero, "#1_K+5", 2).kekka.isEmpty());
    // Here the zero is written out, the expression reads 0+5, and a result appears.
    EXPECT_EQ(run(mainWhole, zero, "#1_K+5", 2).kekka, "5");
    EXPECT_EQ(messages.count(), 0);
}

TEST(RowFormulaCore, RecordRefusesMoreRowsThanItHolds)
{
    RowFormulaRecord r;
    EXPECT_TRUE(r.setRowCount(RowFormulaRecord::MaxRows));
    EXPECT_EQ(r.GyoCnt(), 99);
    r.setRow(99, rowOf("X", "", 1, 1, 1));
    EXPECT_FALSE(r.setRowCount(100));
    EXPECT_FALSE(r.setRowCount(-1));
    // A refused count changes nothing: the old count and the rows already set remain.
    EXPECT_EQ(r.GyoCnt(), 99);
    EXPECT_EQ(r.row(99).GyoCode, "X");
    // Rows outside the sheet are neither written nor read.
    r.setRow(100, rowOf("Y", "", 1, 1, 1));
    // Rows are numbered from 1, so 0 is just as much outside as 100. Reading such a row gives an
    // empty one.
    r.setRowValues(0, cur(1), cur(1), cur(1));
    EXPECT_TRUE(r.row(100).GyoCode.isEmpty());
    EXPECT_EQ(r.row(0).GyoKingaku, vb::Currency());
}

TEST(RowFormulaCore, StoredFormulasSplitIntoKindAndBody)
{
    // A stored formula is "<S>" or "<K>", the body, then "|" and a trailing text that splitting
    // drops. The tag is case sensitive and the "|" is required. The two functions differ on an
    // empty body: for "<K>|", SplitSiki returns -1 with the whole text, while
    // splitStoredRowFormula returns kind 1 with no body.
    struct Case
    {
        const char* siki;
        qint32 split;
        const char* splitText;
        qint32 kind;
        const char* body;
    } const cases[] = {
        {"<S>#1_S*2|3", 0, "#1_S*2", 0, "#1_S*2"},
        {"<K>#1_K | 5", 1, "#1_K ", 1, "#1_K "},
        {"<K>|", -1, "<K>|", 1, ""},
        {"<S>#1_S", -1, "<S>#1_S", -1, ""},
        {"#1_S|2", -1, "#1_S|2", -1, ""},
        {"<s>1|", -1, "<s>1|", -1, ""},
        {"", -1, "", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.siki);
        // Starts with a leftover value to show that the text is overwritten even when the split is
        // refused.
        QString text = "old";
        EXPECT_EQ(VrkSqlFunc::SplitSiki(QString::fromUtf8(c.siki), text), c.split);
        EXPECT_EQ(text, QString::fromUtf8(c.splitText));
        const StoredRowFormula f = splitStoredRowFormula(QString::fromUtf8(c.siki));
        EXPECT_EQ(f.kind, c.kind);
        EXPECT_EQ(f.body, QString::fromUtf8(c.body));
    }
    EXPECT_EQ(joinStoredRowFormula(RowFormulaQuantity, "#1_S*2", " 3"), "<S>#1_S*2| 3");
    EXPECT_EQ(joinStoredRowFormula(RowFormulaAmount, "\\4", " "), "<K>\\4| ");
}

namespace {

// Row 1 a price, row 2 doubles it, row 3 adds 1 to row 2, row 4 a quantity
// formula whose amount the store recomputes, row 5 reads row 4's amount.
RowFormulaRecord chainRows()
{
    RowFormulaRecord r;
    EXPECT_TRUE(r.setRowCount(5));
    r.setRow(1, rowOf("", "", 1, 100, 100));
    r.setRow(2, rowOf("", "", 1, 50, 50));
    r.setRow(3, rowOf("", "", 1, 7, 7));
    r.setRow(4, rowOf("", "", 1, 10, 10));
    r.setRow(5, rowOf("", "", 1, 0, 0));
    r.Ksuryo = 1;
    return r;
}

// Entry 0 belongs to row 1, so failing[1] in the tests below replaces the formula of row 2.
const QList<RowFormulaInput> kChain = {
    {"", "", ""},
    {"<K>#1_K*2|", "", ""},
    {"<K>#2_K+1|old", "", ""},
    {"<S>#2_K/100|", "", ""},
    {"<K>#4_K|", "", ""},
};

// Stores each outcome as the callers do: an amount formula sets the amount, a
// quantity formula the quantity and with it the amount.
struct Sheet
{
    RowFormulaRecord record = chainRows();
    QMap<int, QString> kekka;

    RowFormulaRow store(const RowFormulaOutcome& o)
    {
        kekka[o.GyoNo] = o.Kekka;
        RowFormulaRow row = record.row(o.GyoNo);
        // Val stops reading at a comma, so "1,550" would count as 1 if the thousands separators
        // stayed in.
        const vb::Currency value = vb::CCur(vb::Val(QString(o.Kekka).remove(','))).value();
        if (o.KeiKbn == RowFormulaAmount) {
            // Quantity 1 with the value as unit price keeps quantity times price equal to the
            // amount.
            row.GyoSuryo = cur(1);
            row.GyoTanka = value;
            row.GyoKingaku = value;
        } else {
            row.GyoSuryo = value;
            // A new quantity changes the amount through the row's existing unit price: 2.00 at 10
            // gives 20, which a later formula may read.
            row.GyoKingaku = (vb::Result<vb::Currency>(value) * row.GyoTanka).value();
        }
        return row;
    }
};

} // namespace

TEST(RowFormulaCore, LibraryRowsSeeStartValuesAndGoOnAfterAnError)
{
    ScriptedMessages messages;
    VrkCalcSiki calc(wholeAmounts());
    Sheet sheet;
    calc.SikiCal = sheet.record;
    const auto result =
        calc.evaluateRows(kChain, [&](const RowFormulaOutcome& o) { return sheet.store(o); });
    EXPECT_TRUE(result.completed);
    // Five rows but four results: row 1 has no formula and does not count as stored.
    EXPECT_EQ(result.stored, 4);
    EXPECT_EQ(sheet.kekka[2], "200");
    EXPECT_EQ(sheet.kekka[3], "51");   // row 2 as the calculation began
    EXPECT_EQ(sheet.kekka[4], "0.50"); // 50 / 100
    EXPECT_EQ(sheet.kekka[5], "10");
    // The calculator's own sheet keeps its start values; the new rows exist only in what the
    // callback returned.
    EXPECT_EQ(calc.SikiCal.row(2).GyoKingaku, cur(50));

    QList<RowFormulaInput> failing = kChain;
    failing[1].siki = "<K>#9_K|";
    Sheet again;
    calc.SikiCal = again.record;
    const auto failed =
        calc.evaluateRows(failing, [&](const RowFormulaOutcome& o) { return again.store(o); });
    // Row 9 does not exist, so row 2 fails with one message, yet rows 3 to 5 are still calculated
    // and the run counts as completed.
    EXPECT_TRUE(failed.completed);
    EXPECT_EQ(failed.failed, 1);
    EXPECT_EQ(failed.stored, 3);
    EXPECT_EQ(messages.count(), 1);
}

TEST(RowFormulaCore, MainProgramRowsSeeResultsAndStopAtAnError)
{
    ScriptedMessages messages;
    const RowFormulaCore core(RowFormulaPolicy::mainProgram(), wholeAmounts());
    Sheet sheet;
    const auto result = core.evaluateRows(
        sheet.record, kChain, [&](const RowFormulaOutcome& o) { return sheet.store(o); });
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(sheet.kekka[2], "200");
    // Row 3 reads the 200 just stored for row 2. Formulas therefore depend on row order here,
    // where the library's run gives 51.
    EXPECT_EQ(sheet.kekka[3], "201");
    EXPECT_EQ(sheet.kekka[4], "2.00"); // 200 / 100
    EXPECT_EQ(sheet.kekka[5], "20");   // the amount the new quantity gave row 4

    QList<RowFormulaInput> failing = kChain;
    failing[1].siki = "<K>#9_K|";
    Sheet again;
    const auto stopped = core.evaluateRows(
        again.record, failing, [&](const RowFormulaOutcome& o) { return again.store(o); });
    // The failure in row 2 ends the run before any result is stored, so rows 3 to 5 are not
    // reached.
    EXPECT_FALSE(stopped.completed);
    EXPECT_EQ(stopped.failed, 1);
    EXPECT_EQ(stopped.stored, 0);
    EXPECT_EQ(messages.count(), 1);
}

TEST(RowFormulaCore, LibraryOperationsKeepTheSystemNames)
{
    ScriptedMessages messages;
    VrkCalcSiki calc(wholeAmounts());
    calc.SikiCal = sixRows();
    // The calls below take no row argument; they read the current row, formula and kind from
    // SikiCal, which must be filled in first.
    calc.SikiCal.GyoNo = 5;
    // Resolving a reference directly gives the bare value; the leading blank appears only when it
    // is put into a formula.
    EXPECT_EQ(calc.Sansyo_Keisan("#3_K"), "1000");
    QString e = "2 + 3";
    EXPECT_EQ(calc.Suuti_Keisan(e), cur(5));
    EXPECT_EQ(e, "2+3");
    calc.SikiCal.Siki = "#3_K*0.75";
    calc.SikiCal.KeiKbn = RowFormulaAmount;
    calc.Siki_Keisan2();
    EXPECT_EQ(calc.SikiCal.Kekka, "750");
}
