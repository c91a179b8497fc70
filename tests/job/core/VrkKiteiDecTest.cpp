/*
 * Rounds, formats and cuts numbers through VrkKiteiDec and compares them with worked values. The
 * rounding of prices and quantities takes no settings as arguments: it reads the switches,
 * decimals and rounding type from the shared gKit, so a test sets those fields before it calls.
 * ProgramState stands first in the tests that touch gKit. Values pass through vb::Currency with
 * its four decimals, which explains results that plain double arithmetic would not give.
 */
#include "job/core/VrkKiteiDec.h"

#include "ProgramState.h"
#include "job/core/CVrkKiteiIO.h"
#include "job/core/VrkDec.h"
#include "platform/vb/Currency.h"

#include <gtest/gtest.h>

using namespace VrkKiteiDec;
using VrkDec::gKit;

namespace {

// Switches unit price rounding on and sets its decimals and type in gKit. SetFormat takes no
// arguments, so the fields are filled before it is called.
void setTanka(qint32 digits, qint32 type)
{
    gKit.TketaFlag = true;
    gKit.tketa = digits;
    gKit.hstype = type;
    CVrkKiteiIO::SetFormat();
}

double tanka(double value)
{
    const auto rounded = RoundTanka(value);
    EXPECT_TRUE(rounded.ok()) << value;
    return rounded.value();
}

} // namespace

TEST(VrkKiteiDec, UnitPriceRoundingByTypeWithTwoDecimals)
{
    ProgramState state;
    struct Case
    {
        double value;
        double type0;
        double type1;
        double type2;
    };
    // Type 0 rounds halves away from zero, type 1 goes up and type 2 down on the number line, so
    // -1234.565 gives -1234.57, -1234.56 and -1234.57. The value is first brought to four
    // decimals: 12.0001 still has something for type 1 to raise to 12.01, while 12.00001 has
    // become 12.0000 and stays.
    const Case cases[] = {
        {1234.565, 1234.57, 1234.57, 1234.56},
        {-1234.565, -1234.57, -1234.56, -1234.57},
        {0.125, 0.13, 0.13, 0.12},
        {12.0001, 12.00, 12.01, 12.00},
        {12.00001, 12.00, 12.00, 12.00},
        {1.15, 1.15, 1.15, 1.15},
        {-1.2345, -1.23, -1.23, -1.24},
    };
    for (const Case& c : cases) {
        const double expected[3] = {c.type0, c.type1, c.type2};
        for (int type = 0; type < 3; ++type) {
            setTanka(2, type);
            EXPECT_EQ(tanka(c.value), expected[type]) << c.value << " type " << type;
        }
    }
}

TEST(VrkKiteiDec, UnitPriceRoundingWithoutDecimals)
{
    ProgramState state;
    struct Case
    {
        double value;
        double type0;
        double type1;
        double type2;
    };
    const Case cases[] = {{12.5, 13, 13, 12}, {12.0001, 12, 13, 12}, {12.00001, 12, 12, 12}};
    for (const Case& c : cases) {
        const double expected[3] = {c.type0, c.type1, c.type2};
        for (int type = 0; type < 3; ++type) {
            setTanka(0, type);
            EXPECT_EQ(tanka(c.value), expected[type]) << c.value << " type " << type;
        }
    }
}

TEST(VrkKiteiDec, SwitchOffPassesTheValueAndUndefinedTypeGivesNothing)
{
    ProgramState state;
    gKit.SketaFlag = false;
    EXPECT_EQ(RoundSuryoStr(1234.5).value(), QStringLiteral("1234.5"));
    EXPECT_EQ(RoundSuryo(1234.56789).value(), 1234.56789);
    EXPECT_EQ(RoundTanka(0.1 + 0.2).value(), 0.3); // read back from 15 digits

    gKit.SketaFlag = true;
    gKit.sketa = 2;
    gKit.hstype = 0;
    CVrkKiteiIO::SetFormat();
    EXPECT_EQ(RoundSuryoStr(1234.5).value(), QStringLiteral("1,234.50"));
    EXPECT_EQ(RoundSuryo(1234.5).value(), 1234.5);
    // The half goes up to 1,235 under type 0, and the text follows the new digit count without
    // another SetFormat.
    gKit.sketa = 0;
    EXPECT_EQ(RoundSuryoStr(1234.5).value(), QStringLiteral("1,235"));

    // No rounding is defined for type 7: the text comes back empty and the number as 0.
    gKit.hstype = 7;
    EXPECT_EQ(RoundSuryoStr(1234.5).value(), QString());
    EXPECT_EQ(RoundSuryo(1234.5).value(), 0);
}

TEST(VrkKiteiDec, ValueBeyondFixedPointIsReportedNotZeroed)
{
    ProgramState state;
    setTanka(2, 0);
    gKit.SketaFlag = true;
    EXPECT_EQ(RoundTanka(1e16).error(), vb::Error::Overflow);
    EXPECT_EQ(RoundSuryoStr(-1e16).error(), vb::Error::Overflow);
    EXPECT_EQ(IntCur(1e300).error(), vb::Error::Overflow);
    gKit.TumiageFlag = 0;
    EXPECT_EQ(RoundTsumiage(1e16).error(), vb::Error::Overflow);
    // Near the top of the range the scaled step leaves it too.
    setTanka(3, 1);
    // 900,000,000,000,000 itself is below Currency's top of about 922 trillion; multiplied for
    // three decimals it is not.
    EXPECT_EQ(RoundTanka(900'000'000'000'000.0).error(), vb::Error::Overflow);
    gKit.TketaFlag = false;
    EXPECT_EQ(RoundTanka(1e16).value(), 1e16);
}

TEST(VrkKiteiDec, SignificantDigitsAndBuiltUpPrices)
{
    ProgramState state;
    struct Case
    {
        double value;
        double expected;
    };
    // Four digits are kept and the rest cut by type 2: 123456.78 is 1234.5678 hundreds, cut to
    // 1234, so 123400. For 0.0123456 the fourth digit lies at the fifth decimal, which leaves
    // 0.01234.
    const Case cases[] = {{123456.78, 123400}, {98765.4, 98760},     {1234.5678, 1234},
                          {12.3456, 12.34},    {0.0123456, 0.01234}, {999.99, 999.9},
                          {1000, 1000},        {-50, -50},           {0, 0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundSignificant(c.value, 4, 2), c.expected) << c.value;
    // Whole at the fourth digit, though scaled in binary they fall below it.
    for (const double whole : {10.2, 1.001, 0.57, 0.1284})
        EXPECT_EQ(RoundSignificant(whole, 4, 2), whole) << whole;
    // The last argument picks the same directions as hstype: 1234.5678 hundreds go to the nearest,
    // 1235, under 0, and 1234.01 hundreds go up to 1235 under 1.
    EXPECT_EQ(RoundSignificant(123456.78, 4, 0), 123500);
    EXPECT_EQ(RoundSignificant(123401, 4, 1), 123500);

    // At 1 a built-up price is cut to four significant digits; at 0 it takes the unit price
    // settings, here one decimal and type 2.
    gKit.TumiageFlag = 1;
    EXPECT_EQ(RoundTsumiage(123456.78).value(), 123400);
    EXPECT_EQ(RoundTsumiage(102.0 / 10).value(), 10.2);
    // A negative price is passed through with all its decimals.
    EXPECT_EQ(RoundTsumiage(-5.55555).value(), -5.55555);
    gKit.TumiageFlag = 0;
    setTanka(1, 2);
    EXPECT_EQ(RoundTsumiage(123456.78).value(), 123456.7);
}

TEST(VrkKiteiDec, FloorThroughFixedPoint)
{
    // Four decimals come before the floor: 2.99999 becomes 3.0000 and then 3. The floor goes
    // toward minus infinity, so -0.5 gives -1.
    EXPECT_EQ(IntCur(2.99999).value(), 3);
    EXPECT_EQ(IntCur(12.34567).value(), 12);
    EXPECT_EQ(IntCur(-0.5).value(), -1);
    // -0.00001 is 0 at four decimals; a direct floor would give -1.
    EXPECT_EQ(IntCur2(-0.00001).value(), 0);
}

TEST(VrkKiteiDec, Formatting)
{
    EXPECT_EQ(FormatNum(1234.5), QStringLiteral("1,234.5"));
    EXPECT_EQ(FormatNum(1234), QStringLiteral("1,234"));
    EXPECT_EQ(FormatNum(-0.5), QStringLiteral("-0.5"));
    // From Currency, every digit of the range is kept, where a double keeps
    // fifteen.
    EXPECT_EQ(FormatNum(vb::Currency::max()), QStringLiteral("922,337,203,685,477.5807"));
    EXPECT_EQ(FormatNum(vb::Currency::fromRaw(-168000000)), QStringLiteral("-16,800"));
    EXPECT_EQ(FormatNum(vb::Currency::fromRaw(12345000)), QStringLiteral("1,234.5"));
    EXPECT_EQ(FormatNum(vb::Currency()), QStringLiteral("0"));

    struct Case
    {
        QString value;
        int decimals;
        int width;
        QString expected;
    };
    // Decimals beyond the count are cut toward zero, not rounded, so -0.25 gives -0.2 and 12.99
    // gives 12; missing ones are not filled with zeros. Text that is no number and a negative
    // count give an empty string.
    const Case cases[] = {
        {QStringLiteral("1234567.891"), 2, 15, QStringLiteral("1,234,567.89")},
        {QStringLiteral("12.5"), 3, 10, QStringLiteral("12.5")},
        {QStringLiteral("-0.25"), 1, 10, QStringLiteral("-0.2")},
        // Longer than its width, a number is still given whole.
        {QStringLiteral("1234567"), 0, 4, QStringLiteral("1,234,567")},
        {QStringLiteral("123456.789"), 3, 10, QStringLiteral("123,456.789")},
        {QStringLiteral("1234567890.123"), 3, 15, QStringLiteral("1,234,567,890.123")},
        {QStringLiteral("-922337203685477"), 3, 15, QStringLiteral("-922,337,203,685,477")},
        {QStringLiteral("12.99"), 0, 10, QStringLiteral("12")},
        {QStringLiteral("abc"), 2, 10, QString()},
        {QStringLiteral("1.5"), -1, 10, QString()},
        // Full-width and exponent forms keep their value.
        {QStringLiteral("１２．５"), 3, 15, QStringLiteral("12.5")},
        {QStringLiteral("1.23456e3"), 3, 15, QStringLiteral("1,234.56")},
        {QStringLiteral("2.5E+2"), 3, 15, QStringLiteral("250")},
        {QStringLiteral("2.5E+"), 3, 15, QString()},
        // Past what Currency holds, a figure is not formed: it shows as it is
        // stored, for its reader to name it; a million digits written out
        // took a quarter of a minute, and a box kept fifteen of them.
        {QStringLiteral("-999999999999999"), 3, 15, QStringLiteral("-999999999999999")},
        {QStringLiteral("1e2000000"), 3, 15, QStringLiteral("1e2000000")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals, c.width), c.expected) << qPrintable(c.value);
    EXPECT_EQ(FormatFixed(1234567.891, 2, 15), QStringLiteral("1,234,567.89"));
    EXPECT_EQ(FormatFixed(-0.25, 1, 10), QStringLiteral("-0.2"));
}

// A quantity as the design document keeps it: more than three decimals are
// cut, in whatever form they come; one of three or fewer, and text that is
// no number, stand as they are, separators and all.
TEST(VrkKiteiDec, AQuantityIsKeptToTheThreeDecimalsItShows)
{
    // "1.0009" is rewritten and loses its zeros to become 1, while "1.000" has no fourth decimal
    // and is not touched.
    const struct
    {
        const char* quantity;
        const char* kept;
    } cases[] = {
        {"1.0009", "1"},
        {"0.0004", "0"},
        {"0.32258064516129", "0.322"},
        {"1234.56789", "1,234.567"},
        {"-2.0579", "-2.057"},
        {"1e-4", "0"},
        {"1.23456E+1", "12.345"},
        {"１．００９９", "1.009"},
        {"1,234.50", "1,234.50"},
        {"1.000", "1.000"},
        {"10", "10"},
        {"", ""},
        {"abc", "abc"},
        {"1.2.3456", "1.2.3456"},
    };
    for (const auto& c : cases) {
        QString quantity = QString::fromUtf8(c.quantity);
        KeepQuantity(quantity);
        EXPECT_EQ(quantity, QString::fromUtf8(c.kept)) << c.quantity;
    }
}

TEST(VrkKiteiDec, ValNumGivesTheNumberAValueDisplaysAs)
{
    // Widened to double, 0.1f is 0.10000000149011612; the result must be the double that 0.1 reads
    // as.
    EXPECT_EQ(ValNum(0.1f), 0.1);
    EXPECT_EQ(ValNum(1234.567f), 1234.567);
    EXPECT_EQ(ValNum(vb::Currency::fromRaw(12345)), 1.2345);
    EXPECT_EQ(ValNum(0.1 + 0.2), 0.3);
}
