#include "platform/text/TextCompare.h"

#include <gtest/gtest.h>

namespace {

struct Pair
{
    QString a;
    QString b;
};

} // namespace

TEST(TextCompare, FoldsCaseWidthAndKana)
{
    const Pair equal[] = {
        {"ｶﾞ", "ガ"},
        {"ガ", "が"},
        {"ｶﾞ", "が"},
        {"Ａ", "a"},
        {"A", "a"},
        {"Ａ", "A"},
        {"ａ", "A"},
        {"ｱ", "ア"},
        {"ア", "あ"},
        {"ｱ", "あ"},
        {"ﾊﾟ", "ぱ"},
        {"ｳﾞ", "ヴ"},
        {"ｰ", "ー"},
        {"ｷｬ", "きゃ"},
        {"１２３", "123"},
        {"　", " "},
        {"ＡＢＣ工事", "abc工事"},
        {"Ω", "ω"},
        {"ｺｰﾄﾞ", "こーど"},
        {"", ""},
    };
    for (const Pair& p : equal) {
        EXPECT_EQ(text::compareText(p.a, p.b), 0)
            << p.a.toStdString() << " / " << p.b.toStdString();
        EXPECT_TRUE(text::equalsText(p.b, p.a));
        EXPECT_EQ(text::foldForCompare(p.a), text::foldForCompare(p.b));
    }
}

TEST(TextCompare, KeepsVoicingLettersAndLengthApart)
{
    const Pair different[] = {
        {"ｶ", "ガ"},  {"カ", "ガ"}, {"ハ", "パ"}, {"バ", "パ"}, {"ﾊﾞ", "ﾊﾟ"},
        {"ｶﾞ", "カ"}, {"a", "b"},   {"あ", "い"}, {"a", "a "},  {"工事", "工時"},
    };
    for (const Pair& p : different) {
        EXPECT_NE(text::compareText(p.a, p.b), 0)
            << p.a.toStdString() << " / " << p.b.toStdString();
        EXPECT_NE(text::foldForCompare(p.a), text::foldForCompare(p.b));
    }
}

TEST(TextCompare, OrdersByFoldedUnitsConsistently)
{
    EXPECT_LT(text::compareText(u"a", u"B"), 0);
    EXPECT_GT(text::compareText(u"B", u"a"), 0);
    EXPECT_LT(text::compareText(u"ab", u"ABC"), 0);
    EXPECT_LT(text::compareText(u"", u"a"), 0);
    EXPECT_LT(text::compareText(u"ア", u"い"), 0);
    EXPECT_LT(text::compareText(u"が", u"ｶﾞｷ"), 0);
    // The sign must agree with the folded forms, or SQLite's sorting and its
    // indexes would disagree with each other.
    // Codes that stay plain ASCII for a while before a letter of another
    // width or script, or end where another goes on, as well.
    const QString words[] = {
        "ｶﾞｷ",    "がき",   "カキ",       "ABC",        "abd",         "Ａ",        "工事",
        "こうじ", "ｺｳｼﾞ",   "A000000020", "a000000020", "Ａ000000020", "A00000002", "A000000020~01",
        "AB工事", "ab工事", "AＢ",        "ab",         "A1ｶﾞ",        "a1が"};
    for (const QString& x : words) {
        for (const QString& y : words) {
            const int byFold = text::foldForCompare(x).compare(text::foldForCompare(y));
            const int direct = text::compareText(x, y);
            EXPECT_EQ(direct < 0, byFold < 0) << x.toStdString() << " / " << y.toStdString();
            EXPECT_EQ(direct == 0, byFold == 0) << x.toStdString() << " / " << y.toStdString();
            EXPECT_EQ(direct, -text::compareText(y, x));
        }
    }
}

TEST(TextCompare, PrefixMatchCountsSourceUnits)
{
    EXPECT_EQ(text::matchTextPrefix(u"ｶﾞｷ", u"が"), 2);
    EXPECT_EQ(text::matchTextPrefix(u"ＡＢc", u"ab"), 2);
    EXPECT_EQ(text::matchTextPrefix(u"ｶﾞ", u"ｶ"), -1);
    EXPECT_EQ(text::matchTextPrefix(u"ab", u"abc"), -1);
    EXPECT_EQ(text::matchTextPrefix(u"abc", u""), 0);
}

// Japanese letters and ideographs fold only from hiragana to katakana; every
// other unit of that block folds as Unicode folds its case.
TEST(TextCompare, JapaneseBlockFoldsAsUnicodeCaseFoldingSays)
{
    for (char16_t c = 0x3001; c < 0xA000; ++c) {
        const bool hiragana = (c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E;
        const char16_t expected =
            hiragana ? char16_t(c + 0x60) : char16_t(QChar::toCaseFolded(char32_t(c)));
        ASSERT_EQ(text::foldForCompare(QStringView(&c, 1)), QString(QChar(expected)))
            << std::hex << int(c);
    }
}
