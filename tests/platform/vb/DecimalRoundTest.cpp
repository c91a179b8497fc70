#include "platform/vb/DecimalRound.h"

#include <gtest/gtest.h>

namespace {

TEST(DecimalRound, FloorsAndRoundsTheDecimalTheDoubleShowsNotItsBinaryValue)
{
    struct Case
    {
        double value;
        int places;
        double addend;
        double expected;
    };
    const Case cases[] = {
        // Scaled in binary these fall just below the kept digit.
        {0.57, 4, 0, 0.57},
        {0.29, 2, 0, 0.29},
        {4.35, 2, 0, 4.35},
        {1.15, 2, 0, 1.15},
        // Ties half up, where the binary value lies below the half.
        {0.145, 2, 0.5, 0.15},
        {0.285, 2, 0.5, 0.29},
        {0.565, 2, 0.5, 0.57},
        {0.575, 2, 0.5, 0.58},
        {1234.565, 2, 0.5, 1234.57},
        // Half up goes toward plus infinity: a negative tie rises.
        {-0.145, 2, 0.5, -0.14},
        {-1234.565, 2, 0.5, -1234.56},
        {-0.146, 2, 0.5, -0.15},
        // Floors of negative values go down.
        {-0.57, 4, 0, -0.57},
        {-0.571, 2, 0, -0.58},
        {-1.2345, 2, 0, -1.24},
        // An addend just below one raises all but a value within its gap.
        {12.0001, 0, 0.9999, 13},
        {12.00001, 0, 0.9999, 12},
        {-12.5, 0, 0.9999, -12},
        // Steps of tens and hundreds.
        {123456, -3, 0.5, 123000},
        {98765, -2, 0.5, 98800},
        {12350, -2, 0.5, 12400},
        {12.345, 0, 0.5, 12},
        // Already whole at the place, far below it, far above it.
        {5, 2, 0.5, 5},
        {1e20, 2, 0.5, 1e20},
        {1e-20, 2, 0.5, 0},
        {-1e-20, 2, 0, -0.01},
        {-1e-20, 2, 0.5, 0},
        {0, 2, 0.5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::FloorAtPlaces(c.value, c.places, c.addend), c.expected)
            << c.value << " at " << c.places << " + " << c.addend;
}

} // namespace
