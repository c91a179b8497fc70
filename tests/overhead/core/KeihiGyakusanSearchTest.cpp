#include "overhead/core/KeihiGyakusanSearch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vb::Currency;
using namespace VrkKeihiGyakusan;

Currency yen(qint64 value)
{
    return Currency::fromInteger(value).value();
}

qint64 yenOf(Currency amount)
{
    return amount.raw() / Currency::Scale;
}

// A monotone price: the direct cost plus half of it plus a fixed part, and
// a record of every cost it was asked for.
struct SyntheticPrice
{
    qint64 fixed = 0;
    std::vector<qint64> asked;

    PriceFunction function()
    {
        return [this](Currency cyokko, Currency& kakaku) {
            asked.push_back(yenOf(cyokko));
            kakaku = Currency::fromRaw(cyokko.raw() + cyokko.raw() / 2 + fixed * Currency::Scale);
            return true;
        };
    }
};

TEST(KeihiGyakusanSearch, FindsTheNearestCostOnAMonotonePrice)
{
    struct Case
    {
        const char* what;
        qint64 fixed;
        qint64 start;
        qint64 target;
        qint64 expected;
        int evaluations; // 0: not checked
    };
    const Case cases[] = {
        // P(start) = target: the start without a step.
        {"target equal to the start's price", 0, 10'000'000, 15'000'000, 10'000'000, 1},
        // Upward to 40,000,000 / 40,001,000, 1,000 apart; 40,001,000 lies
        // 500 from the target, 40,000,000 1,000.
        {"upward refinement ending 1,000 apart", 0, 10'000'000, 60'001'000, 40'001'000, 0},
        // 40,001,000 prices exactly at the target: it reaches it, and being
        // the last candidate at distance 0 it is taken.
        {"exact hit at the finest step", 0, 10'000'000, 60'001'500, 40'001'000, 0},
        {"exact hit at a coarse step", 0, 10'000'000, 60'015'000, 40'010'000, 0},
        // Between 60,000,000 and 60,001,500 exactly in the middle: the
        // accepted cost, below the target going up, above it going down.
        {"upward tie keeps the accepted cost", 0, 10'000'000, 60'000'750, 40'000'000, 0},
        {"downward tie keeps the accepted cost", 0, 50'000'000, 60'000'750, 40'001'000, 0},
        {"downward to an exact cost", 0, 50'000'000, 30'000'000, 20'000'000, 0},
        {"downward from a leading digit above 1", 0, 73'000'000, 3'001'500, 2'001'000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyntheticPrice price{c.fixed, {}};
        SearchResult found;
        ASSERT_TRUE(SearchCyokko(yen(c.target), yen(c.start), price.function(), found));
        EXPECT_EQ(yenOf(found.cyokko), c.expected);
        EXPECT_EQ(found.kakaku.raw(), found.cyokko.raw() + found.cyokko.raw() / 2);
        EXPECT_EQ(found.evaluations, int(price.asked.size()));
        if (c.evaluations != 0) {
            EXPECT_EQ(found.evaluations, c.evaluations);
        }
        // Every candidate lies on the start's thousand-yen grid.
        for (qint64 asked : price.asked)
            EXPECT_EQ((asked - c.start) % 1'000, 0) << asked;
    }
}

TEST(KeihiGyakusanSearch, ADownwardCandidateAtOrBelowZeroIsNeverPricedNorChosen)
{
    // Every price lies above the target: the search walks down to 0 without
    // pricing it and keeps the lowest cost it priced.
    SyntheticPrice price{1'000'000, {}};
    SearchResult found;
    ASSERT_TRUE(SearchCyokko(yen(500'000), yen(10'000), price.function(), found));
    for (qint64 asked : price.asked)
        EXPECT_GT(asked, 0);
    EXPECT_EQ(yenOf(found.cyokko), 1'000);
    EXPECT_EQ(yenOf(found.kakaku), 1'001'500);
}

TEST(KeihiGyakusanSearch, StopsWhenAPriceCannotBeComputedOrNeverReachesTheTarget)
{
    int calls = 0;
    const PriceFunction refusing = [&](Currency cyokko, Currency& kakaku) {
        ++calls;
        kakaku = cyokko;
        return cyokko < yen(30'000'000);
    };
    SearchResult found;
    EXPECT_FALSE(SearchCyokko(yen(90'000'000), yen(10'000'000), refusing, found));
    EXPECT_EQ(calls, 3);

    // A price that stays flat is followed only up to an amount no job holds.
    const PriceFunction flat = [](Currency, Currency& kakaku) {
        kakaku = Currency::fromInteger(1'000).value();
        return true;
    };
    EXPECT_FALSE(SearchCyokko(yen(2'000), yen(10'000), flat, found));
}

TEST(KeihiGyakusanSearch, StartIsTheProportionalCostToTheNearestThousand)
{
    struct Case
    {
        qint64 target;
        qint64 cyokko;
        qint64 kakaku;
        qint64 start; // 0: refused
    };
    const Case cases[] = {
        {14'499, 1'000'000, 1'000'000, 14'000},
        {9'500, 1'000'000, 1'000'000, 10'000},
        {9'499, 1'000'000, 1'000'000, 0},
        {14'500, 2, 2, 15'000},
        // 30,000,000 × 20,000,000 / 30,919,000 = 19,405,543.5…
        {30'000'000, 20'000'000, 30'919'000, 19'406'000},
        {30'000'000, 20'000'000, 0, 0},
        {30'000'000, 20'000'000, -5, 0},
        {30'000'000, 0, 30'919'000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Currency start = yen(-1);
        const bool ok = StartCyokko(yen(c.target), yen(c.cyokko), yen(c.kakaku), start);
        EXPECT_EQ(ok, c.start != 0);
        if (c.start != 0) {
            EXPECT_EQ(yenOf(start), c.start);
        }
    }
    // The exact value decides, not one cut to four decimals: 14,499.99996
    // is nearer 14,000.
    Currency start;
    ASSERT_TRUE(StartCyokko(Currency::fromRaw(144'999'996), yen(1), yen(1), start));
    EXPECT_EQ(yenOf(start), 14'000);
}

} // namespace
