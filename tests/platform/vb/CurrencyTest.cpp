#include "platform/vb/Currency.h"

#include "platform/vb/VbString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vb;

namespace {

Currency cur(qint64 raw)
{
    return Currency::fromRaw(raw);
}

} // namespace

static_assert((Currency::fromRaw(15000) * Currency::fromRaw(20000)).value() ==
              Currency::fromRaw(30000));
static_assert((Currency::max() + Currency::fromRaw(1)).error() == Error::Overflow);
static_assert(Currency::fromRaw(-1) < Currency());

TEST(Currency, FromDoubleRoundsTheScaledValueHalfToEven)
{
    struct Case
    {
        double value;
        qint64 raw;
    };
    const Case cases[] = {
        {2.5, 25000},
        {0.00005, 0}, // 0.5 ten-thousandths: to even
        {0.00025, 2},
        {0.00035, 4},
        {-0.00025, -2},
        {1.15 * 100, 1150000}, // 114.99999999999999: the noise goes
        {922337203685477.0, 9223372036854770000},
        {-922337203685477.0, -9223372036854770000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Currency::fromDouble(c.value).value().raw(), c.raw) << c.value;

    for (double outside : {922337203685478.0, -922337203685478.0, 1e300, std::nan(""),
                           std::numeric_limits<double>::infinity()})
        EXPECT_EQ(CCur(outside).error(), Error::Overflow) << outside;
}

// Halves away from zero on the digits a Double shows, as Format rounds.
TEST(Currency, RoundHalfAwayOnTheShownDigits)
{
    const struct
    {
        double value;
        int decimals;
        qint64 raw;
    } cases[] = {
        {2.675, 2, 26800}, // binary 2.67499999…
        {-2.675, 2, -26800},
        {1.005, 2, 10100},
        {12.4999999, 2, 125000},
        {12.494999, 2, 124900},
        {0.5, 0, 10000},
        {-0.5, 0, -10000},
        {1.23456789, 4, 12346},
        {1.23456789, 9, 12346}, // at most four decimals
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::roundHalfAway(c.value, c.decimals).value().raw(), c.raw) << c.value;
    EXPECT_EQ(Currency::roundHalfAway(std::nan(""), 2).error(), Error::Overflow);
}

TEST(Currency, FromStringIsExactAndRoundsHalfToEven)
{
    struct Case
    {
        const char16_t* text;
        qint64 raw;
    };
    const Case cases[] = {
        {u"0.1", 1000},
        {u"123456789012345.6789", 1234567890123456789}, // more digits than a double holds
        {u"922337203685477.5807", std::numeric_limits<qint64>::max()},
        {u"-922337203685477.5808", std::numeric_limits<qint64>::min()},
        {u"0.00005", 0},
        {u"0.00015", 2},
        {u"0.00025", 2},
        {u"0.000250001", 3},
        {u"-0.00015", -2},
        {u" 1,234.5678 ", 12345678},
        {u"(1.5)", -15000},
        {u"1e3", 10000000},
        {u"12345678901234567890e-10", 12345678901235},
        {u"0.00000000000000000000000000000000000000000000000001", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Currency::fromString(c.text).value().raw(), c.raw)
            << QString::fromUtf16(c.text).toStdString();

    EXPECT_EQ(CCur(u"922337203685477.5808").error(), Error::Overflow);
    EXPECT_EQ(CCur(u"922337203685477.58075").error(), Error::Overflow); // rounds up past max
    EXPECT_EQ(CCur(u"1e20").error(), Error::Overflow);
    EXPECT_EQ(CCur(u"abc").error(), Error::TypeMismatch);
    EXPECT_EQ(CCur(u"").error(), Error::TypeMismatch);
}

TEST(Currency, ArithmeticRoundsToFourDecimalsHalfToEven)
{
    struct Case
    {
        Result<Currency> result;
        qint64 raw;
    };
    const Case cases[] = {
        {cur(15000) + cur(25000), 40000},
        {cur(15000) - cur(25000), -10000},
        {cur(1) * cur(5000), 0}, // 0.0001 x 0.5 = 0.00005
        {cur(3) * cur(5000), 2}, // 0.00015
        {cur(5) * cur(5000), 2}, // 0.00025
        {cur(-3) * cur(5000), -2},
        {cur(12345678) * cur(30000), 37037034},
        {cur(10000) / cur(30000), 3333},
        {cur(20000) / cur(30000), 6667},
        {cur(1) / cur(20000), 0}, // 0.00005
        {cur(3) / cur(20000), 2},
        {cur(-10000) / cur(30000), -3333},
        {-cur(15000), -15000},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(cases[i].result.ok()) << i;
        EXPECT_EQ(cases[i].result.value().raw(), cases[i].raw) << i;
    }
}

TEST(Currency, OverflowAndDivisionByZeroAreReportedNeverWrapped)
{
    const Currency max = Currency::max();
    const Currency min = Currency::min();
    EXPECT_EQ((max + cur(1)).error(), Error::Overflow);
    EXPECT_EQ((min - cur(1)).error(), Error::Overflow);
    EXPECT_EQ((-min).error(), Error::Overflow);
    EXPECT_EQ((max * cur(20000)).error(), Error::Overflow);
    EXPECT_EQ((min / cur(-10000)).error(), Error::Overflow);
    EXPECT_EQ((cur(10000) / Currency()).error(), Error::DivisionByZero);
    EXPECT_EQ(Currency::fromInteger(std::numeric_limits<qint64>::max() / 1000).error(),
              Error::Overflow);
    // An error stays an error through the rest of the chain; multiplying by
    // zero does not clear it.
    EXPECT_EQ(((max + cur(1)) * Currency()).error(), Error::Overflow);
    EXPECT_EQ((cur(1) / Currency() + cur(1)).error(), Error::DivisionByZero);
    // Products beyond 64 bits before the scale is taken back are exact.
    EXPECT_EQ(
        (Currency::fromInteger(3'000'000'000).value() * Currency::fromInteger(100'000).value())
            .value(),
        Currency::fromInteger(300'000'000'000'000).value());
}

TEST(Currency, IntFloorsAndFixCutsExactly)
{
    EXPECT_EQ(Int(cur(-15000)).value(), cur(-20000));
    EXPECT_EQ(Int(cur(29999)).value(), cur(20000));
    EXPECT_EQ(Fix(cur(-15000)), cur(-10000));
    EXPECT_EQ(Int(Currency::min()).error(), Error::Overflow);
    EXPECT_EQ(Fix(Currency::min()), cur(std::numeric_limits<qint64>::min() / 10000 * 10000));
}

TEST(Currency, TextForms)
{
    struct Case
    {
        qint64 raw;
        const char* cstr;
        const char* str;
    };
    const Case cases[] = {
        {15000, "1.5", " 1.5"},
        {5000, "0.5", " .5"},
        {-5000, "-0.5", "-.5"},
        {-1, "-0.0001", "-.0001"},
        {120000, "12", " 12"},
        {0, "0", " 0"},
        {std::numeric_limits<qint64>::max(), "922337203685477.5807", " 922337203685477.5807"},
        {std::numeric_limits<qint64>::min(), "-922337203685477.5808", "-922337203685477.5808"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CStr(cur(c.raw)), QLatin1String(c.cstr)) << c.raw;
        EXPECT_EQ(Str(cur(c.raw)), QLatin1String(c.str)) << c.raw;
    }
    EXPECT_EQ(cur(11500).toDouble(), 1.15);
}
