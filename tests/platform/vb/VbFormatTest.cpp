#include "platform/vb/VbFormat.h"

#include "platform/vb/Currency.h"
#include "platform/vb/VbString.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vb;

namespace {

struct Case
{
    double value;
    const char16_t* pattern;
    const char16_t* expected;
};

void expectAll(std::initializer_list<Case> cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.value, c.pattern), QString::fromUtf16(c.expected))
            << c.value << " with " << QString::fromUtf16(c.pattern).toStdString();
}

} // namespace

TEST(VbFormat, RoundsHalfAwayFromZeroOnTheDisplayedDigits)
{
    expectAll({
        {1234.5, u"#,##0", u"1,235"},
        {2.5, u"0", u"3"},
        {-2.5, u"0", u"-3"},
        {0.125, u"0.00", u"0.13"},
        {2.675, u"0.00", u"2.68"}, // 2.67499999... in binary, 2.675 to 15 digits
        {1.005, u"0.00", u"1.01"},
        {9.995, u"0.00", u"10.00"},
        {999.5, u"#,##0", u"1,000"},
        {1.23456789012345678e17, u"0", u"123456789012346000"},
    });
}

TEST(VbFormat, DigitPlacesSeparatorsAndPoint)
{
    expectAll({
        {0, u"#", u""},
        {0.4, u"#", u""},
        {0.5, u"#", u"1"},
        {0, u"###,###", u""},
        {0, u"#,##0", u"0"},
        {1234567, u"###,###", u"1,234,567"},
        {12345678, u"##,##0", u"12,345,678"},
        {1234567, u"0,00", u"1,234,567"},
        {1e20, u"#,##0", u"100,000,000,000,000,000,000"},
        {5, u"0000", u"0005"},
        {5, u"00000000", u"00000005"},
        {12345, u"000", u"12345"},
        {7, u"###0", u"7"},
        {1234, u"#,##0.", u"1,234."},
        {1234.5, u"#,##0.###############", u"1,234.5"},
        {-0.5, u"#,##0.###############", u"-0.5"},
        {1234567.891, u"#,##0.00", u"1,234,567.89"},
        {5.5, u"##0.00", u"5.50"},
        {0.5, u"#.00", u".50"},
        {0.5, u"0.00", u"0.50"},
        {12.5, u".0", u"12.5"},
        {1234567, u"#,##0,", u"1,235"}, // a separator closing the whole part divides by 1000
        {0.256, u"0.0%", u"25.6%"},
        {0.5, u"0%", u"50%"},
    });
}

TEST(VbFormat, OptionalDecimalPlacesDropTrailingZerosOnly)
{
    expectAll({
        {1.5, u"0.0#", u"1.5"},
        {1.25, u"0.0#", u"1.25"},
        {1.255, u"0.0#", u"1.26"},
        {1, u"0.0#", u"1.0"},
        {1, u"0.#00", u"1.00"},
        {1.5, u"0.#00", u"1.50"},
        {1.05, u"0.#00", u"1.05"},
        {1.005, u"0.#00", u"1.005"},
        {5, u"#0.", u"5."},
    });
}

TEST(VbFormat, SectionsForPositiveNegativeAndZero)
{
    expectAll({
        {-5, u"0;(0)", u"(5)"},
        {5, u"0;(0)", u"5"},
        {0, u"0;(0)", u"0"},
        {0, u"0;(0);\"zero\"", u"zero"},
        {5, u"0.00;;#", u"5.00"},
        {-5, u"0.00;;#", u"-5.00"}, // empty negative section: the first, with a sign
        {0, u"0.00;;#", u""},       // zero under "#" is empty
        {0, u"0.0;;#", u""},
        {0, u"0;;#", u""},
        {12, u"0;;#", u"12"},
        {0.001, u"0.00;;#", u"0.00"}, // the zero section is for zero itself
    });
}

TEST(VbFormat, NegativeValueRoundingToZeroShowsNoSign)
{
    expectAll({
        {-0.001, u"0.00", u"0.00"},
        {-0.4, u"0", u"0"},
        {-0.4, u"#", u""},
        {-0.005, u"0.00", u"-0.01"},
    });
}

TEST(VbFormat, LiteralsStandAsWritten)
{
    expectAll({
        {5, u"\"No.\"0", u"No.5"},
        {5, u"0\\円", u"5円"},
        {5, u"0 個", u"5 個"},
        {1234, u"¥#,##0", u"¥1,234"},
        {5, u"\"0;#\"0", u"0;#5"},
        {1234, u"", u"1234"},
    });
}

TEST(VbFormat, CurrencyIsFormattedFromItsExactDigits)
{
    const Currency max = Currency::max();
    EXPECT_EQ(Format(max, u"#,##0.0000"), QStringLiteral("922,337,203,685,477.5807"));
    EXPECT_EQ(Format(Currency::min(), u"#,##0.00"), QStringLiteral("-922,337,203,685,477.58"));
    EXPECT_EQ(Format(Currency::fromRaw(12345650), u"#,##0.00"), QStringLiteral("1,234.57"));
    EXPECT_EQ(Format(Currency::fromRaw(-12345650), u"#,##0.00"), QStringLiteral("-1,234.57"));
    EXPECT_EQ(Format(Currency(), u"#"), QString());
    EXPECT_EQ(Format(Currency::fromRaw(15000), u""), QStringLiteral("1.5"));
}

TEST(VbFormat, TextPatternsAndNumericText)
{
    struct TextCase
    {
        const char16_t* text;
        const char16_t* pattern;
        const char16_t* expected;
    };
    const TextCase cases[] = {
        {u"1234", u"@@@@@@", u"  1234"}, {u"abc", u"@", u"abc"},
        {u"ab", u"!@@@@", u"ab  "},      {u"ab", u"&&&&", u"ab"},
        {u"abc", u">@@@", u"ABC"},       {u"abc", u">", u"ABC"},
        {u"ABC", u"<", u"abc"},          {u"Ab", u"!", u"Ab"},
        {u"a", u"\\@@", u"@a"},          {u"", u"@;\"なし\"", u"なし"},
        {u"1234.5", u"#,##0", u"1,235"}, {u" 1,234 ", u"0.00", u"1234.00"},
        {u"abc", u"#,##0", u"abc"},      {u"", u"#,##0", u""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Format(c.text, c.pattern), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(Format(1234.5, u"@@@@@@@@@@@@@@@@"), QStringLiteral("          1234.5"));
}

// The rounding rules of the estimating defaults, built from these functions
// step by step: four-decimal fixed point, an addend, Int, division, Format.
TEST(VbFormat, RoundingExamplesOfTheEstimatingDefaults)
{
    auto roundText = [](double value, int type, int decimals) {
        const QString format = decimals > 0 ? QStringLiteral("#,##0.") + QString(decimals, u'0')
                                            : QStringLiteral("#,##0");
        const Currency c = Currency::fromDouble(value).value();
        if (type == 0)
            return Format(c, format);
        const double power = std::pow(10.0, decimals);
        Result<Currency> step = Currency::fromDouble(c.toDouble() * power);
        if (type == 1)
            step = step + Currency::fromRaw(9999);
        const Currency whole = Int(step.value()).value();
        return Format(whole.toDouble() / power, format);
    };
    struct Example
    {
        double value;
        int decimals;
        const char* type0;
        const char* type1;
        const char* type2;
    };
    const Example examples[] = {
        {1234.565, 2, "1,234.57", "1,234.57", "1,234.56"},
        {-1234.565, 2, "-1,234.57", "-1,234.56", "-1,234.57"},
        {0.125, 2, "0.13", "0.13", "0.12"},
        {12.0001, 2, "12.00", "12.01", "12.00"},
        {12.00001, 2, "12.00", "12.00", "12.00"},
        {1.15, 2, "1.15", "1.15", "1.15"},
        {12.5, 0, "13", "13", "12"},
        {12.0001, 0, "12", "13", "12"},
        {12.00001, 0, "12", "12", "12"},
        {-1.2345, 2, "-1.23", "-1.23", "-1.24"},
        {1234.5, 2, "1,234.50", "1,234.50", "1,234.50"},
    };
    for (const Example& e : examples) {
        EXPECT_EQ(roundText(e.value, 0, e.decimals), QLatin1String(e.type0)) << e.value;
        EXPECT_EQ(roundText(e.value, 1, e.decimals), QLatin1String(e.type1)) << e.value;
        EXPECT_EQ(roundText(e.value, 2, e.decimals), QLatin1String(e.type2)) << e.value;
    }

    // Floor through fixed point, and the number display with every decimal.
    for (auto [value, floor] : {std::pair{2.99999, 3.0}, {12.34567, 12.0}, {-0.5, -1.0}})
        EXPECT_EQ(Int(Currency::fromDouble(value).value()).value().toDouble(), floor) << value;
    EXPECT_EQ(Format(1234.0, u"#,##0.###############"), QStringLiteral("1,234."));
    EXPECT_EQ(Format(0.1 + 0.2, u"#,##0.###############"), QStringLiteral("0.3"));
    EXPECT_EQ(CStr(1234.5), QStringLiteral("1234.5")); // the quantity with rounding off
}
