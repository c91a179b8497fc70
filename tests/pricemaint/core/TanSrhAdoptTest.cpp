#include "pricemaint/core/TanSrhAdopt.h"

#include <gtest/gtest.h>

namespace {

using namespace TanSrhAdopt;

TEST(TanSrhAdopt, TheAdoptedPriceFollowsTheOptionUnitAndMode)
{
    const struct
    {
        const char* current;
        const char* previous;
        int option;
        int unit;
        int mode;
        const char* price;
        bool fromPrevious;
    } cases[] = {
        {"3,750", "3,700", Current, 0, HalfUp, "3,750", false},
        {"3,750", "3,700", Mean, 0, HalfUp, "3,725", false},
        {"3,750", "3,700", Mean, 1, HalfUp, "3,730", false},
        {"3,750", "3,700", Mean, 2, Down, "3,700", false},
        {"3,750", "3,700", Mean, 2, Up, "3,800", false},
        // 切り上げ adds 0.9 of the unit: a remainder below a tenth stays down.
        {"3,702", "3,700", Mean, 2, Up, "3,700", false},
        {"2", "1", Mean, 0, HalfUp, "2", false},
        {"2", "1", Mean, 0, Up, "2", false},
        {"2", "1", Mean, 0, Down, "1", false},
        {"1,000", "3,000", Mean, 3, HalfUp, "2,000", false},
        // Exact, where single precision gave 10,000,002.
        {"10,000,001", "10,000,002", Mean, 0, Down, "10,000,001", false},
        {"900,000,000,000,000", "800,000,000,000,000", Mean, 0, Down, "850,000,000,000,000", false},
        {"-3", "-4", Mean, 0, Down, "-4", false},
        {"3,750", "3,700", Smaller, 0, HalfUp, "3,700", true},
        {"3,750", "3,700", Larger, 0, HalfUp, "3,750", false},
        {"3,650", "3,700", Larger, 0, HalfUp, "3,700", true},
        {"3,700", "3,700", Smaller, 0, HalfUp, "3,700", false},
        {"3,700", "3,700", Larger, 0, HalfUp, "3,700", false},
        {"3,750", "", Smaller, 0, HalfUp, "3,750", false},
        {"", "3,700", Mean, 0, HalfUp, "", false},
    };
    for (const auto& c : cases) {
        const Adopted adopted = adopt(c.current, c.previous, c.option, c.unit, c.mode);
        EXPECT_EQ(adopted.price, QString(c.price))
            << c.current << " / " << c.previous << " option " << c.option;
        EXPECT_EQ(adopted.fromPrevious, c.fromPrevious) << c.current << " / " << c.previous;
        EXPECT_FALSE(adopted.outOfRange);
    }
}

// A price the option takes that is no number is named, never adopted as it
// stands (whatever adopts it would price it at 0); the other one may be
// anything, and an empty one leaves the current price as before.
TEST(TanSrhAdopt, APriceThatIsNoNumberIsNotAdopted)
{
    using N = Adopted::NotNumber;
    const struct
    {
        const char* current;
        const char* previous;
        int option;
        N notNumber;
    } cases[] = {
        {"見積", "3,700", Mean, N::Current},     {"24400円", "", Current, N::Current},
        {"abc", "abc", Larger, N::Current},      {"3,750", "24400円", Mean, N::Previous},
        {"3,750", "abc", Smaller, N::Previous},  {"3,750", "abc", Current, N::None},
        {"+3,750", "-1,234.5", Larger, N::None}, {"3,750", "", Mean, N::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        SCOPED_TRACE(c.previous);
        const Adopted adopted = adopt(c.current, c.previous, c.option, 0, HalfUp);
        EXPECT_EQ(adopted.notNumber, c.notNumber);
        if (c.notNumber != N::None)
            EXPECT_TRUE(adopted.price.isEmpty());
        else
            EXPECT_FALSE(adopted.price.isEmpty());
    }
}

TEST(TanSrhAdopt, APriceBeyondTheFixedPointRangeIsRefusedNotZero)
{
    for (int option : {Mean, Smaller, Larger}) {
        const Adopted adopted = adopt("1,000,000,000,000,000", "1", option, 0, HalfUp);
        EXPECT_TRUE(adopted.outOfRange) << option;
        EXPECT_TRUE(adopted.price.isEmpty()) << option;
    }
    // The sum overflows, the mean does not.
    EXPECT_EQ(adopt("900,000,000,000,000", "900,000,000,000,000", Mean, 0, Down).price,
              "900,000,000,000,000");
    bool over = false;
    EXPECT_EQ(wholeYen("1e20", &over), "1e20");
    EXPECT_TRUE(over);
}

TEST(TanSrhAdopt, ATypedPriceIsCutToWholeYen)
{
    const struct
    {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"12,345.6", "12,345"}, {"12345", "12,345"}, {"-1.5", "-2"}, {"abc", ""}, {"0.9", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wholeYen(c.typed), QString(c.shown)) << c.typed;
}

} // namespace
