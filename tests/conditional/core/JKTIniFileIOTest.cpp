/*
 * Takes the 30 column widths through the client ini, where one array is split over two
 * comma-separated keys, 19 widths in the first and the remaining 11 in the second; mode 3 reads
 * and mode 4 writes.
 */
#include "conditional/core/JKTIniFileIO.h"

#include "ProgramState.h"
#include "platform/ini/ProfileUty.h"

#include <gtest/gtest.h>

namespace {

TEST(SpreadWidthIO, ReadsMissingFieldsAsZeroAndWritesAllThirty)
{
    ProgramState state;
    ProgramState::writeText(state.clientIni(),
                            QStringLiteral("[Quillet]\nMAINSpreadWidthSizeTanka0711= 10, 20 ,x,40\n"
                                           "MAINSpreadWidthSizeHensu0711=7\n"));
    JKTIniFileIO::SpreadWidths widths;
    widths.fill(-1);
    ASSERT_TRUE(JKTIniFileIO::SpreadWidthIO(3, widths));
    JKTIniFileIO::SpreadWidths expected{};
    expected[0] = 10;
    expected[1] = 20;
    expected[3] = 40;
    // The second key fills from index 19 on, however few fields the first one holds; the x at
    // index 2 reads as 0, like a missing field.
    expected[19] = 7;
    EXPECT_EQ(widths, expected);

    for (int i = 0; i < 30; ++i)
        widths[std::size_t(i)] = 100 + i;
    ASSERT_TRUE(JKTIniFileIO::SpreadWidthIO(4, widths));
    QStringList tanka;
    (void)ProfileUty::GetIniValues({state.clientIni(), QStringLiteral("Quillet"),
                                    QStringLiteral("MAINSpreadWidthSizeTanka0711")},
                                   tanka);
    EXPECT_EQ(tanka.size(), 19);
    JKTIniFileIO::SpreadWidths back{};
    ASSERT_TRUE(JKTIniFileIO::SpreadWidthIO(3, back));
    EXPECT_EQ(back, widths);

    EXPECT_FALSE(JKTIniFileIO::SpreadWidthIO(1, back));
}

} // namespace
