/*
 * Checks string functions that measure in Shift_JIS bytes: ASCII and half-width kana take one,
 * kanji and full-width letters two, and positions start at 1.
 */
#include "base/core/uni_conv.h"

#include <gtest/gtest.h>

TEST(uni_conv, LengthsAndCutsCountShiftJisBytes)
{
    EXPECT_EQ(uni_conv::LenAnsiB("ｱ"), 1);
    EXPECT_EQ(uni_conv::LenAnsiB("あ"), 2);
    EXPECT_EQ(uni_conv::LenAnsiB(""), 0);
    EXPECT_EQ(uni_conv::LenAnsiB("工事ABC"), 7);

    EXPECT_EQ(uni_conv::LeftAnsiB("工事ABC", 4), "工事");
    EXPECT_EQ(uni_conv::LeftAnsiB("あい", 3), "あ"); // half of い is lost
    EXPECT_EQ(uni_conv::RightAnsiB("工事ABC", 5), "事ABC");
    EXPECT_EQ(uni_conv::MidAnsiB("ab工事c", 3), "工事c");
    EXPECT_EQ(uni_conv::MidAnsiB("ab工事c", 3, 2), "工");
    EXPECT_EQ(uni_conv::MidAnsiB("abc", 2, -1), "");
}

TEST(uni_conv, InStrFindsBytePositionsInBothComparisonModes)
{
    EXPECT_EQ(uni_conv::InStrAnsiB(1, "abcabc", "c"), 3);
    // The result counts from the start of the text, not from the starting position.
    EXPECT_EQ(uni_conv::InStrAnsiB(4, "abcabc", "c"), 6);
    EXPECT_EQ(uni_conv::InStrAnsiB(1, "工事ＡＢ", "ａｂ"), 0);
    EXPECT_EQ(uni_conv::InStrAnsiB(1, "工事ＡＢ", "ａｂ", 0), 0);
    // 工事 fills bytes 1 to 4; mode 1 ignores letter case.
    EXPECT_EQ(uni_conv::InStrAnsiB(1, "工事ＡＢ", "ａｂ", 1), 5);
    EXPECT_EQ(uni_conv::InStrAnsiB(1, "ｺｳｼﾞ", "じ", 1), 3);
}
