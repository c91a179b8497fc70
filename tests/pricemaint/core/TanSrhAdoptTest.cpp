/*
 * Table tests of adopt, which forms the price to take over from a current and a previous one. The
 * option decides which prices are read; a mean is rounded to a unit by a mode, while the smaller
 * or larger price is handed over in the form it was written. If an input that counts cannot be
 * read, refused and why name it; if the rounded result is too large, outOfRange is set. The price
 * is empty in both cases, so these fields have to be looked at before the price is used.
 */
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
        // The number of zeros to round to: the mean of 3,750 and 3,700 is 3,725, which half up
        // makes 3,730 at unit 1.
        int unit;
        // Down cuts to the lower number, so -3.5 becomes -4. Up adds nine tenths of the unit and
        // then cuts: at unit 2, 3,725 + 90 = 3,815 gives 3,800, but 3,701 + 90 = 3,791 gives
        // 3,700.
        int mode;
        const char* price;
        // True only when the previous price itself is taken. A mean belongs to neither, and of two
        // equal prices the current one is taken.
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

// A price the option takes that the stored-price reader refuses is named,
// never adopted as it stands (whatever adopts it would price it at 0); the
// other one may be anything, and an empty one leaves the current price as
// before.
TEST(TanSrhAdopt, APriceTheReaderRefusesIsNotAdopted)
{
    using R = Adopted::Refused;
    using vb::Error;
    // If both prices are unreadable, the current one is named. With the option Current the
    // previous price plays no part, so "abc" there is no reason to refuse.
    const struct
    {
        const char* current;
        const char* previous;
        int option;
        R refused;
        Error why;
    } cases[] = {
        {"見積", "3,700", Mean, R::Current, Error::TypeMismatch},
        {"24400円", "", Current, R::Current, Error::TypeMismatch},
        {"abc", "abc", Larger, R::Current, Error::TypeMismatch},
        {"3,750", "24400円", Mean, R::Previous, Error::TypeMismatch},
        {"3,750", "abc", Smaller, R::Previous, Error::TypeMismatch},
        {"3,750", "abc", Current, R::None, Error::None},
        {"+3,750", "-1,234.5", Larger, R::None, Error::None},
        {"3,750", "", Mean, R::None, Error::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        SCOPED_TRACE(c.previous);
        const Adopted adopted = adopt(c.current, c.previous, c.option, 0, HalfUp);
        EXPECT_EQ(adopted.refused, c.refused);
        EXPECT_EQ(adopted.why, c.why);
        EXPECT_FALSE(adopted.outOfRange);
        // Holds for this table because each current price in it has text; an empty current price
        // gives an empty result without being refused.
        if (c.refused != R::None)
            EXPECT_TRUE(adopted.price.isEmpty());
        else
            EXPECT_FALSE(adopted.price.isEmpty());
    }
}

// Every form the stored-price reader takes is priced by its value: the
// currency sign, full-width digits and separators, parentheses and a trailing
// minus.
TEST(TanSrhAdopt, EveryStoredFormOfAPriceIsPricedByItsValue)
{
    // Prices are compared by value but handed over as written: "(24400)" counts as -24,400, lies
    // below 0 and comes back with its parentheses. A mean is written anew, so "16800-" and
    // "-16,000" give "-16,400".
    const struct
    {
        const char* current;
        const char* previous;
        int option;
        const char* price;
        bool fromPrevious;
    } cases[] = {
        {"¥14500", "14,000", Mean, "14,250", false},
        {"１，０００", "2,000", Smaller, "１，０００", false},
        {"(24400)", "0", Smaller, "(24400)", false},
        {"１２３", "100", Larger, "１２３", false},
        {"16800-", "-16,000", Larger, "-16,000", true},
        {"16800-", "-16,000", Mean, "-16,400", false},
    };
    for (const auto& c : cases) {
        const Adopted adopted = adopt(c.current, c.previous, c.option, 0, HalfUp);
        EXPECT_EQ(adopted.price, QString::fromUtf8(c.price)) << c.current;
        EXPECT_EQ(adopted.fromPrevious, c.fromPrevious) << c.current;
        EXPECT_EQ(adopted.refused, Adopted::Refused::None) << c.current;
    }
}

TEST(TanSrhAdopt, APriceBeyondTheFixedPointRangeIsRefusedNotZero)
{
    // The range ends at 922,337,203,685,477.5807. Each of the four options needs the current
    // price, so each refuses it, even Smaller, where the previous 1 might seem to settle the
    // matter.
    for (int option : {Current, Mean, Smaller, Larger}) {
        const Adopted adopted = adopt("1,000,000,000,000,000", "1", option, 0, HalfUp);
        EXPECT_EQ(adopted.refused, Adopted::Refused::Current) << option;
        EXPECT_EQ(adopted.why, vb::Error::Overflow) << option;
        EXPECT_TRUE(adopted.price.isEmpty()) << option;
    }
    // A mean needs both prices, so the previous one can refuse it as well.
    EXPECT_EQ(adopt("1", "1,000,000,000,000,000", Mean, 0, HalfUp).refused,
              Adopted::Refused::Previous);
    // The sum overflows, the mean does not.
    EXPECT_EQ(adopt("900,000,000,000,000", "900,000,000,000,000", Mean, 0, Down).price,
              "900,000,000,000,000");
    // Rounded up to its unit, the mean leaves the range.
    const Adopted up = adopt("922,337,203,685,477", "922,337,203,685,477", Mean, 3, Up);
    // Both inputs can be read here; it is the result that does not fit. At unit 3, Up adds 900 and
    // cuts to thousands, which gives 922,337,203,686,000, above the end of the range.
    EXPECT_TRUE(up.outOfRange);
    EXPECT_TRUE(up.price.isEmpty());
}

} // namespace
