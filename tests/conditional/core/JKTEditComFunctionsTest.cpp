/*
 * Checks the number and list helpers of JKTEditCom, which need no database. Rounding mode 0 goes
 * to the nearest step, 1 up and 2 down, on doubles as well as on typed digits. The two forms are
 * compared with each other where a double can hold the value, and the text form is then tested
 * alone beyond that point. The remaining tests cover percentage cells and the name lists, which
 * InitJktCom prepares before they are searched.
 */
#include "conditional/core/JKTEditCom.h"

#include <gtest/gtest.h>

TEST(JKTEditComFunctions, RoundSyosuRoundsTheDisplayedDecimal)
{
    // Halves go towards the larger number, so -2.5 becomes -2, and down means the lower number, so
    // it becomes -3. The decimal as displayed counts: 1.005 is stored slightly below its half but
    // must give 1.01, and 2.3 rounded up to one place stays 2.3. Negative places round whole
    // digits, with -2 giving hundreds.
    const struct
    {
        double value;
        qint32 places;
        qint32 mode;
        double expected;
    } cases[] = {
        {2.375, 2, 0, 2.38}, {2.375, 2, 1, 2.38},     {2.375, 2, 2, 2.37}, {2.3, 1, 1, 2.3},
        {-2.5, 0, 0, -2},    {-2.5, 0, 2, -3},        {2.01, 1, 1, 2.1},   {1.005, 2, 0, 1.01},
        {1.15, 1, 2, 1.1},   {0.285, 2, 0, 0.29},     {123.4, 0, 1, 124},  {5, 2, 1, 5},
        {0.0004, 2, 0, 0},   {12345.5, -2, 0, 12300},
    };
    for (const auto& c : cases) {
        // RoundSyosu overwrites its argument, so the constant case needs a copy.
        double v = c.value;
        JKTEditCom::RoundSyosu(v, c.places, c.mode);
        EXPECT_DOUBLE_EQ(v, c.expected) << c.value << " " << c.places << " " << c.mode;
    }
}

TEST(JKTEditComFunctions, RoundSignificantNeverRoundsToDecimals)
{
    // The step is never finer than 1, even when more digits are asked for: 12.345 with three
    // digits gives 12 and 0.5 gives 1. With 100.1, two digits and mode 1 the step is 10, and the
    // small remainder lifts the result to 110.
    const struct
    {
        double value;
        double digits;
        qint32 mode;
        double expected;
    } cases[] = {
        {123456, 3, 0, 123000}, {123456, 3, 1, 124000}, {0.5, 3, 0, 1},         {12.345, 3, 0, 12},
        {12345, 3, 0, 12300},   {1000, 4, 1, 1000},     {123456, 4, 1, 123500}, {-5, 3, 0, -5},
        {0, 4, 1, 0},           {999.5, 3, 0, 1000},    {100.1, 2, 1, 110},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(JKTEditCom::RoundSignificant(c.value, c.digits, c.mode), c.expected)
            << c.value << " " << c.digits << " " << c.mode;
}

TEST(JKTEditComFunctions, FormatSyosuAndRateCells)
{
    EXPECT_EQ(JKTEditCom::FormatSyosu(7.5, 0), "8");
    EXPECT_EQ(JKTEditCom::FormatSyosu(12000, 0), "12000");
    EXPECT_EQ(JKTEditCom::FormatSyosu(0.5, 2), "0.50");
    // Formatting takes a half away from zero, unlike RoundSyosu, which would move -2.25 to -2.2.
    EXPECT_EQ(JKTEditCom::FormatSyosu(-2.25, 1), "-2.3");

    // Numbers are held between 0 and 100 and written back in plain form; the circle and an empty
    // cell pass as they are, and refused text is cleared.
    const struct
    {
        const char16_t* in;
        bool accepted;
        const char16_t* out;
    } cells[] = {{u"150", true, u"100"},
                 {u"-3", true, u"0"},
                 {u"12.5", true, u"12.5"},
                 {u"○", true, u"○"},
                 {u"", true, u""},
                 {u"abc", false, u""},
                 // Read whole, not by its leading 1.
                 {u"1,500", true, u"100"},
                 // Read as every typed figure is.
                 {u"１２．５", true, u"12.5"},
                 {u"1e20", true, u"100"},
                 {u"-1e20", true, u"0"}};
    for (const auto& c : cells) {
        QString cell = QString::fromUtf16(c.in);
        EXPECT_EQ(JKTEditCom::CheckRituCell(cell), c.accepted) << cell.toStdString();
        EXPECT_EQ(cell, QString::fromUtf16(c.out));
    }
    for (const char16_t* taken : {u"", u"○", u"12.5", u"１０", u"1e20"})
        EXPECT_TRUE(JKTEditCom::RituRefusal(QString::fromUtf16(taken), "率").isEmpty());
    // A lone decimal point contains no digit and is refused, with the caller's label put at the
    // front of the message.
    EXPECT_EQ(JKTEditCom::RituRefusal(QStringLiteral("."), QStringLiteral("諸雑費率")),
              QStringLiteral("諸雑費率が数値ではありません"));
}

// The rounding of a variable's value on the digits typed matches the one on
// its double wherever fifteen digits hold the value, and keeps every digit
// where they do not.
TEST(JKTEditComFunctions, RoundingOnTheDigitsTypedMatchesTheDoublesAndKeepsEveryDigit)
{
    // The negative halves matter most here: -2.5 must give -2 in both forms, so the text form
    // cannot simply round the digits and put the sign back.
    const struct
    {
        const char* plain;
        int places;
        int mode;
    } same[] = {
        {"1.239", 2, 2},   {"1.235", 2, 0}, {"1.005", 2, 0},  {"-1.005", 2, 0}, {"-1.5", 0, 0},
        {"-2.5", 0, 0},    {"2.5", 0, 0},   {"1.001", 2, 1},  {"-1.001", 2, 1}, {"-1.009", 2, 2},
        {"0", 3, 0},       {"12000", 0, 1}, {"0.0004", 3, 0}, {"7", 2, 2},      {"99.995", 2, 0},
        {"-99.995", 2, 0}, {"123.4", 0, 1}, {"-123.4", 0, 1}, {"5", 14, 0},
    };
    for (const auto& c : same) {
        double value = QString::fromLatin1(c.plain).toDouble();
        JKTEditCom::RoundSyosu(value, c.places, c.mode);
        EXPECT_EQ(JKTEditCom::RoundSyosuText(QString::fromLatin1(c.plain), c.places, c.mode),
                  JKTEditCom::FormatSyosu(value, c.places))
            << c.plain << " " << c.places << " " << c.mode;
    }
    // Sixteen digits are more than the fifteen a double is sure to keep, so going through a double
    // could change the last ones.
    EXPECT_EQ(JKTEditCom::RoundSyosuText("1234567890123456", 2, 0), "1234567890123456.00");
    EXPECT_EQ(JKTEditCom::RoundSyosuText("123456789012.3456", 4, 0), "123456789012.3456");
    EXPECT_EQ(JKTEditCom::RoundSyosuText("922337203685477.5807", 3, 1), "922337203685477.581");
    // The carry runs through all the nines and adds a whole digit.
    EXPECT_EQ(JKTEditCom::RoundSyosuText("9.999", 2, 1), "10.00");
    // A negative value that rounds to zero loses its minus sign.
    EXPECT_EQ(JKTEditCom::RoundSyosuText("-0.0004", 3, 0), "0.000");
    // Up adds fourteen nines: a fraction from 10^-14 of a step goes up.
    EXPECT_EQ(JKTEditCom::RoundSyosuText("0.00000000000000001", 2, 1), "0.00");
    // The step is 0.01, so this value is 10^-14 of it; added to 0.99999999999999 it makes exactly
    // 1 and reaches the next step. The value before is ten times smaller and falls short.
    EXPECT_EQ(JKTEditCom::RoundSyosuText("0.0000000000000001", 2, 1), "0.01");
}

TEST(JKTEditComFunctions, ListSearchesAndNames)
{
    JKTEditCom::InitJktCom();
    EXPECT_EQ(JKTEditCom::IndexOfStr(QStringLiteral("日"), JKTEditCom::SonryoTani), 1);
    EXPECT_EQ(JKTEditCom::IndexOfStr(QStringLiteral("h"), JKTEditCom::SonryoTani), -1);
    EXPECT_EQ(JKTEditCom::FindStrIndexCase(QStringLiteral("Sin"), JKTEditCom::FuncNames, 10, 0), 1);
    // Name, list and count match the call before; the last argument alone turns the hit into a
    // miss.
    EXPECT_EQ(JKTEditCom::FindStrIndexCase(QStringLiteral("Sin"), JKTEditCom::FuncNames, 10, -1),
              -1);
    EXPECT_EQ(JKTEditCom::FindStrIndexCase(QStringLiteral("POW"), JKTEditCom::FuncNames, 9, 2), -1)
        << "only the first count entries";
    EXPECT_EQ(JKTEditCom::GyoKubunName(6), "運転単価");
    EXPECT_EQ(JKTEditCom::HensuKubunName(103), "数値式表");
    EXPECT_EQ(JKTEditCom::MarumeName(1), "切り上げ");
    EXPECT_EQ(JKTEditCom::SetteiName(-1), "設定");
    // An unknown kind yields an empty name rather than a neighbouring one.
    EXPECT_TRUE(JKTEditCom::GyoKubunName(7).isEmpty());
}
