#include "platform/vb/TypedFigure.h"

#include "Deadline.h"

#include <gtest/gtest.h>

#include <chrono>

using vb::Currency;
using vb::TypedFigure;
using Kind = vb::TypedFigure::Kind;

namespace {

struct Case
{
    const char16_t* typed;
    Kind kind;
    qint64 raw;             // the value as Currency holds it
    const char16_t* cut3;   // formed as a quantity box forms it
    const char16_t* round0; // formed as a "#,##0" price box forms it
};

} // namespace

TEST(TypedFigure, ReadsWhatTheUserTypesAsAStoredFigureIsRead)
{
    const Case cases[] = {
        {u"250", Kind::Number, 2'500'000, u"250", u"250"},
        {u"150.5", Kind::Number, 1'505'000, u"150.5", u"151"},
        {u"1,234.5678", Kind::Number, 12'345'678, u"1,234.567", u"1,235"},
        // Full-width digits, point and separators read as their narrow forms,
        // where the old quantity boxes rounded "１２．５" to 13.
        {u"１２．５", Kind::Number, 125'000, u"12.5", u"13"},
        {u"１，０００", Kind::Number, 10'000'000, u"1,000", u"1,000"},
        // Exponent forms keep their value, where they became 1.234 or "2.5E+".
        {u"1.23456e3", Kind::Number, 12'345'600, u"1,234.56", u"1,235"},
        {u"2.5E+2", Kind::Number, 2'500'000, u"250", u"250"},
        {u"1e14", Kind::Number, 1'000'000'000'000'000'000, u"100,000,000,000,000",
         u"100,000,000,000,000"},
        {u"1e15", Kind::TooLarge, 0, u"1,000,000,000,000,000", u"1,000,000,000,000,000"},
        {u"1.5E-2", Kind::Number, 150, u"0.015", u"0"},
        // Signs before and after, parentheses, the yen sign, blanks around.
        {u"-0.25", Kind::Number, -2'500, u"-0.25", u"0"},
        {u"16800-", Kind::Number, -168'000'000, u"-16,800", u"-16,800"},
        {u"(24400)", Kind::Number, -244'000'000, u"-24,400", u"-24,400"},
        {u"¥14500", Kind::Number, 145'000'000, u"14,500", u"14,500"},
        {u"  14500.7 ", Kind::Number, 145'007'000, u"14,500.7", u"14,501"},
        // The edge of the range and one past it; past it the figure is still
        // written out whole for the message.
        {u"922,337,203,685,477", Kind::Number, 9'223'372'036'854'770'000, u"922,337,203,685,477",
         u"922,337,203,685,477"},
        {u"-922337203685477.5808", Kind::Number, std::numeric_limits<qint64>::min(),
         u"-922,337,203,685,477.58", u"-922,337,203,685,478"},
        {u"922337203685478", Kind::TooLarge, 0, u"922,337,203,685,478", u"922,337,203,685,478"},
        {u"9999999999999999", Kind::TooLarge, 0, u"9,999,999,999,999,999",
         u"9,999,999,999,999,999"},
        {u"1e400", Kind::TooLarge, 0, nullptr, nullptr},
        // Nothing is 0 only where a box says so.
        {u"", Kind::Empty, 0, u"", u""},
        {u"   ", Kind::Empty, 0, u"", u""},
        {u"　", Kind::Empty, 0, u"", u""},
        {u"abc", Kind::NoNumber, 0, u"", u""},
        {u"1/2", Kind::NoNumber, 0, u"", u""},
        {u"1.2.3", Kind::NoNumber, 0, u"", u""},
        {u"2.5E+", Kind::NoNumber, 0, u"", u""},
        {u"12 円", Kind::NoNumber, 0, u"", u""},
        {u"-", Kind::NoNumber, 0, u"", u""},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        const TypedFigure figure = TypedFigure::read(typed);
        EXPECT_EQ(figure.kind(), c.kind) << qPrintable(typed);
        if (c.kind == Kind::Number) {
            EXPECT_EQ(figure.currency().raw(), c.raw) << qPrintable(typed);
        }
        if (c.cut3) {
            EXPECT_EQ(figure.cut(3), QString::fromUtf16(c.cut3)) << qPrintable(typed);
        }
        if (c.round0) {
            EXPECT_EQ(figure.rounded(0), QString::fromUtf16(c.round0)) << qPrintable(typed);
        }
    }
}

TEST(TypedFigure, KeepsEveryDigitTypedAndRoundsOnTheDigits)
{
    EXPECT_EQ(TypedFigure::read(u"1.23456e3").plain(), QStringLiteral("1234.56"));
    EXPECT_EQ(TypedFigure::read(u"-０．００１").plain(), QStringLiteral("-0.001"));
    EXPECT_EQ(TypedFigure::read(u"1,000").plain(), QStringLiteral("1000"));
    EXPECT_EQ(TypedFigure::read(u"123,456,789,012,345").plain(), QStringLiteral("123456789012345"));
    EXPECT_EQ(TypedFigure::read(u"１２３４５６．７８９０１").separated(),
              QStringLiteral("123,456.78901"));
    EXPECT_EQ(TypedFigure::read(u"-464250").separated(), QStringLiteral("-464,250"));
    // Rounding carries through nines; cutting never does.
    EXPECT_EQ(TypedFigure::read(u"999.995").rounded(2), QStringLiteral("1,000"));
    EXPECT_EQ(TypedFigure::read(u"999.995").cut(2), QStringLiteral("999.99"));
    EXPECT_EQ(TypedFigure::read(u"0.0049").rounded(2), QStringLiteral("0"));
    EXPECT_EQ(TypedFigure::read(u"0.005").rounded(2), QStringLiteral("0.01"));
    EXPECT_EQ(TypedFigure::read(u"-2.5").rounded(0), QStringLiteral("-3"));
    // A quotient typed with more decimals than Currency keeps is held to four
    // places, half to even, while its text keeps them all.
    EXPECT_EQ(TypedFigure::read(u"0.00005").currency().raw(), 0);
    EXPECT_EQ(TypedFigure::read(u"0.00015").currency().raw(), 2);
}

TEST(TypedFigure, RefusalNamesTheBox)
{
    EXPECT_EQ(TypedFigure::read(u"abc").refusal(QStringLiteral("数量")),
              QStringLiteral("数量が数値ではありません"));
    EXPECT_EQ(TypedFigure::read(u"").refusal(QStringLiteral("基準数量")),
              QStringLiteral("基準数量を入力して下さい"));
    EXPECT_TRUE(TypedFigure::read(u"922337203685478")
                    .refusal(QStringLiteral("単価"))
                    .startsWith(QStringLiteral("単価が大きすぎます")));
    EXPECT_TRUE(TypedFigure::read(u"1").refusal(QStringLiteral("単価")).isEmpty());
    EXPECT_EQ(TypedFigure::read(u"abc").error(), vb::Error::TypeMismatch);
    EXPECT_EQ(TypedFigure::read(u"1e20").error(), vb::Error::Overflow);
    EXPECT_EQ(TypedFigure::read(u"").error(), vb::Error::None);
}

// A stored figure may be written with an exponent of two million: written
// out for its message it is a million digits and a third of a million
// separators, formed at once, where inserting each separator into the digits
// took a quarter of a minute. The guard only ends a run that would hang.
TEST(TypedFigure, FormsAFigureOfAMillionDigitsAtOnce)
{
    const Deadline guard(std::chrono::seconds(5), "forming a figure of a million digits");
    const TypedFigure huge = TypedFigure::read(u"-1.5e2000000");
    ASSERT_EQ(huge.kind(), Kind::TooLarge);
    const QString cut = huge.cut(3);
    // The exponent is held at a million places.
    EXPECT_EQ(cut.size(), 1 + 1'000'000 + 333'333);
    EXPECT_TRUE(cut.startsWith(QStringLiteral("-1,500,000,"))) << qPrintable(cut.left(20));
    EXPECT_TRUE(cut.endsWith(QStringLiteral(",000,000"))) << qPrintable(cut.right(20));
    EXPECT_EQ(cut.count(u','), 333'333);
    EXPECT_EQ(huge.rounded(0), cut);
    EXPECT_EQ(huge.plain(), QString(cut).remove(u','));
    EXPECT_EQ(TypedFigure::read(u"1e-2000000").cut(3), QStringLiteral("0"));
}
