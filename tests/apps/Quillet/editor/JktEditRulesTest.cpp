/*
 * Checks the table editor's rules as plain functions, with no window and no database. Tables are
 * built in memory from rows and variables that carry little more than their kind, and cell texts
 * come from small functions of row and column. Most tests run a list of cases through one rule and
 * compare the result, covering the grid's row mapping, formula cells, validation, and the reading
 * of quantities, names, counts and ranges.
 */
#include "apps/Quillet/editor/JktEditRules.h"

#include "conditional/core/ClsJKT.h"
#include "conditional/core/JKTEditCom.h"
#include "platform/vb/TypedFigure.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The choices are empty objects, since the row mapping depends on how many there are.
std::shared_ptr<ClsHGyo> variable(qint32 kind, int choices = 0)
{
    auto h = std::make_shared<ClsHGyo>();
    h->Kubun = kind;
    for (int i = 0; i < choices; ++i)
        h->AddShiki(std::make_shared<ClsSSel>());
    return h;
}

std::shared_ptr<ClsTGyo> row(qint32 kind)
{
    auto r = std::make_shared<ClsTGyo>();
    r->Kubun = kind;
    return r;
}

TEST(JktEditRules, GridRowsMapToTheirVariables)
{
    ClsJKT t;
    t.AddHensu(variable(JktHensuKind::SuchiNyuryoku));
    t.AddHensu(variable(JktHensuKind::ShikiSentaku, 3));
    t.AddHensu(variable(JktHensuKind::ShikiSentaku, 0)); // still shown on one row
    t.AddHensu(variable(JktHensuKind::SuchiShikiHyo));
    EXPECT_EQ(JktEdit::HensuGridRows(t), 6);
    // Rows count from 1: variable 2 fills rows 2 to 4, one per choice, and rows 0 and 7, outside
    // the six, belong to no variable and give 0.
    const int expected[8] = {0, 1, 2, 2, 2, 3, 4, 0};
    for (int r = 0; r <= 7; ++r)
        EXPECT_EQ(JktEdit::HensuAtRow(t, r), expected[r]) << r;
    // Index 0 is a filler, as variables count from 1. Variable 3 starts at 2 + 3 = 5, and its
    // single row puts variable 4 at 6.
    const int first[5] = {0, 1, 2, 5, 6};
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(JktEdit::FirstRowOfHensu(t, k), first[k]) << k;
}

// Cells past the new count are dropped from the end and missing ones are added empty; those that
// remain keep their place.
TEST(JktEditRules, FormulaCellsFollowTheConditionCount)
{
    const QStringList three{"a", "b", "c"};
    EXPECT_EQ(JktEdit::ReshapeFormulaCells(three, 1), QStringList{"a"});
    EXPECT_EQ(JktEdit::ReshapeFormulaCells({"x"}, 3), (QStringList{"x", "", ""}));
    EXPECT_EQ(JktEdit::ReshapeFormulaCells(three, 2), (QStringList{"a", "b"}));

    // The table's rows: sized with their first formulas kept, or emptied.
    ClsJKT t;
    auto r = row(JktRowKind::Tanka);
    r->ReserveJShikiArea(1, 3);
    r->setJShiki(1, "p");
    r->setJShiki(3, "q");
    t.AddTanka(r);
    auto koho = std::make_shared<ClsKohoJoken>();
    koho->Setteiflg = 1;
    koho->AddJoken("A");
    koho->AddJoken("B");
    t.setKohoJoken(koho);
    // Two conditions leave cells 1 and 2: p stays, q in cell 3 goes, and cell 2 must not take it
    // over.
    JktEdit::ResizeRowConditions(t);
    EXPECT_EQ(t.TankaGyo(1)->JShiki(1), "p");
    EXPECT_EQ(t.TankaGyo(1)->JShiki(2), "");
    // The two condition names are still there, but with the flag off they don't count and even the
    // first formula is cleared.
    koho->Setteiflg = 0;
    JktEdit::ResizeRowConditions(t);
    EXPECT_EQ(t.TankaGyo(1)->JShiki(1), "");
}

TEST(JktEditRules, ValidationRunsItsChecksInOrder)
{
    using Focus = JktEdit::Refusal::Focus;
    auto table = [](std::initializer_list<qint32> kinds) {
        ClsJKT t;
        for (qint32 k : kinds)
            t.AddTanka(row(k));
        return t;
    };
    // Alternates the two operating kinds, 50 of one and 49 of the other, so the limit is reached
    // only if both are counted together.
    ClsJKT manyUnten;
    for (int i = 0; i < 99; ++i)
        manyUnten.AddTanka(row(i % 2 ? JktRowKind::Unten : JktRowKind::UntenSentaku));
    const auto noCells = [](qint32, qint32) {
        return QString();
    };
    // Column 7 is the rate, so it is left empty to keep the rate check out of this case. Row 2 is
    // wide from column 9 on, and the refusal must name the first such cell, (2, 9).
    const auto wideAt23 = [](qint32 r, qint32 c) {
        if (c == 7)
            return QString();
        return r == 2 && c >= 9 ? QStringLiteral("ａ") : QStringLiteral("a*2");
    };
    // 諸雑費率 of row 2 that is no number.
    const auto rateAt2 = [](qint32 r, qint32 c) {
        // The other rows hold ○, which the rate check accepts, so the refusal has to pass row 1
        // and name row 2.
        return c == 7 ? (r == 2 ? QStringLiteral("abc") : QStringLiteral("○")) : QString();
    };
    // An empty message means nothing is refused; row and col stay 0 unless the focus is a cell.
    struct Case
    {
        const char* name;
        QString meisyo;
        QString ksuryo;
        ClsJKT t;
        std::function<QString(qint32, qint32)> cells;
        QString message;
        Focus focus;
        int row, col;
    };
    // A case gives a valid name and quantity wherever it is aimed at a later check, because the
    // first refusal is the one returned.
    const Case cases[] = {
        {"empty name", "", "1", table({}), noCells, "名称を入力してください", Focus::Meisyo, 0, 0},
        {"quantity 0", "x", "0", table({}), noCells, "基準数量は０より大きい数を指定してください",
         Focus::KSuryo, 0, 0},
        {"quantity -5", "x", "-5", table({}), noCells, "基準数量は０より大きい数を指定してください",
         Focus::KSuryo, 0, 0},
        {"quantity kept as 0", "x", "0.0004", table({}), noCells,
         "基準数量は０より大きい数を指定してください", Focus::KSuryo, 0, 0},
        {"quantity empty", "x", "", table({}), noCells,
         "基準数量は０より大きい数を指定してください", Focus::KSuryo, 0, 0},
        {"quantity 0.5", "x", "0.5", table({}), noCells, "", Focus::None, 0, 0},
        {"quantity full width", "x", "１２．５", table({}), noCells, "", Focus::None, 0, 0},
        // What is no number, or past Currency's range, is named as such
        // rather than taken for a quantity of 0.
        {"quantity no number", "x", "1-2", table({}), noCells, "基準数量が数値ではありません",
         Focus::KSuryo, 0, 0},
        {"quantity too large", "x", "1e20", table({}), noCells,
         vb::TooLargeMessage(QStringLiteral("基準数量")), Focus::KSuryo, 0, 0},
        {"two misc rows", "x", "1", table({4, 1, 4}), noCells, "諸雑費が複数行指定されています",
         Focus::None, 0, 0},
        {"99 operating rows", "x", "1", manyUnten, noCells, "", Focus::None, 0, 0},
        {"first wide cell", "x", "1", table({1, 5, 1}), wideAt23, "全角文字を指定しないでください",
         Focus::Cell, 2, 9},
        {"rate no number", "x", "1", table({1, 1, 1}), rateAt2,
         "2行目の諸雑費率が数値ではありません", Focus::Cell, 2, 7},
    };
    for (const Case& c : cases) {
        const auto refusal = JktEdit::Validate(c.meisyo, c.ksuryo, c.t, c.cells, 10);
        EXPECT_EQ(refusal.message, c.message) << c.name;
        EXPECT_EQ(refusal.focus, c.focus) << c.name;
        EXPECT_EQ(refusal.row, c.row) << c.name;
        EXPECT_EQ(refusal.col, c.col) << c.name;
    }
    // The hundredth operating row, one past the limit that the 99-row case above just meets.
    manyUnten.AddTanka(row(JktRowKind::Unten));
    EXPECT_EQ(JktEdit::Validate("x", "1", manyUnten, noCells, 8).message,
              QStringLiteral("運転単価は 99 行までしか指定できません"));
}

// 基準数量 is read as the system reads a typed number, whole or not at all,
// and kept to the three decimals a sheet built from the table is priced on.
TEST(JktEditRules, BaseQuantityIsReadWholeOrNotAtAll)
{
    // Decimals past the third are cut, not rounded: 1.0009 gives 1 where rounding would give
    // 1.001. 1e15 is well formed but past Currency's range of about 9.2e14, so it gives NaN like a
    // text that is no number.
    const struct
    {
        const char* text;
        double value; // NaN: no number
    } cases[] = {
        {"1,234.5", 1234.5}, {" 100 ", 100}, {"１２", 12},
        {"-5", -5},          {"1-2", NAN},   {"", NAN},
        {"1.2.3", NAN},      {"12m", NAN},   {"2.5E+2", 250},
        {"0.00001", 0},      {"1.0009", 1},  {"1.2345", 1.234},
        {"0.0004", 0},       {"1e15", NAN},  {"１．００９９", 1.009},
    };
    for (const auto& c : cases) {
        const double got = JktEdit::KSuryoValue(QString::fromUtf8(c.text));
        // NaN compares unequal even to itself, so it needs a test of its own.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(got)) << c.text;
        else
            EXPECT_DOUBLE_EQ(got, c.value) << c.text;
    }
}

TEST(JktEditRules, VariableNamesAndNumbersAsTheDialogsTakeThem)
{
    JKTEditCom::InitJktCom();
    const struct
    {
        const char* name;
        const char* message;
    } names[] = {
        {"", "変数名を指定してください"},
        {"2a", "変数名の先頭には a-z を指定してください"},
        {"a-b", "変数名には a-z,1-9 を指定してください"},
        {"log10", "変数名に予約語は指定できません"},
        {"log", "変数名に予約語は指定できません"},
        {"a1", ""},
        {"a0", ""},
    };
    // An empty expected message means the name is accepted. Digits may follow the first letter, so
    // log10 is refused as a reserved word and not for its digits.
    for (const auto& n : names)
        EXPECT_EQ(JktEdit::ValNameRefusal(QString::fromUtf8(n.name)), QString::fromUtf8(n.message))
            << n.name;

    const struct
    {
        const char* text;
        int lo, hi;
        const char* result;
    } counts[] = {{"1", 2, 12, "2"},   {"20", 2, 12, "12"}, {".9", 2, 12, "2"},
                  {"2.5", 2, 12, "2"}, {"3.5", 2, 12, "4"}, {"0", 1, 30, "1"},
                  {"45", 1, 30, "30"}, {"", 1, 30, ""},     {"１２", 1, 30, "12"},
                  {"1,2", 1, 30, "12"}};
    // Halves go to the even number, 2.5 to 2 and 3.5 to 4, and the result is then held within lo
    // and hi. Empty text stays empty instead of becoming lo, and the comma in 1,2 is read as a
    // digit separator, giving 12.
    for (const auto& c : counts)
        EXPECT_EQ(JktEdit::ClampCount(c.text, c.lo, c.hi), QString::fromUtf8(c.result)) << c.text;

    // Held to 1 to 999, with empty text left empty.
    EXPECT_EQ(JktEdit::NormaliseJuni("0"), "1");
    EXPECT_EQ(JktEdit::NormaliseJuni("1000"), "999");
    EXPECT_EQ(JktEdit::NormaliseJuni(""), "");
    EXPECT_EQ(JktEdit::NormaliseJuni("12"), "12");
    // One decimal is always shown, and halves go away from zero, unlike the counts above: 0.25
    // gives 0.3 and -0.05 gives -0.1. A negative value that rounds to zero loses its sign, so
    // -0.04 shows as 0.0.
    EXPECT_EQ(JktEdit::RangeText(12.34), "12.3");
    EXPECT_EQ(JktEdit::RangeText(-0.05), "-0.1");
    EXPECT_EQ(JktEdit::RangeText(0.25), "0.3");
    EXPECT_EQ(JktEdit::RangeText(-1234.45), "-1234.5");
    EXPECT_EQ(JktEdit::RangeText(-0.04), "0.0");
    // ClampRange stops -1e12 at the lower bound, whose ten whole digits and one decimal must come
    // through the formatting intact.
    EXPECT_EQ(JktEdit::RangeText(JktEdit::ClampRange(-1e12)), "-9999999999.9");
}

} // namespace
