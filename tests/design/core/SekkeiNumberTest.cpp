/*
 * Tests the number helpers behind the design amounts: reading texts as numbers, multiplying and
 * adding within the range of Currency, and writing results back as text. Text without a number
 * counts as 0, whereas a figure too large is an error the caller has to handle. The setters must
 * agree with the text functions and avoid needless writes.
 */
#include "design/core/SekkeiNumber.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace sekkeinum;

// In binary floating point 1.15 x 100 falls just below 115 and would floor to 114, so the product
// has to be formed in decimal. Flooring goes downwards, which makes -0.5 into -1. The product is
// settled at four decimals first: 0.33333 x 3 = 0.99999 becomes 1.0000 and gives 1.
TEST(SekkeiNumberTest, AmountIsTheFloorOfTheExactProduct)
{
    const struct
    {
        const char* a;
        const char* b;
        qint64 yen;
    } cases[] = {
        {"1.15", "100", 115},
        {"0.29", "100", 29},
        {"-0.5", "1", -1},
        {"1,234.5", "2", 2469},
        {"abc", "5", 0},
        {"", "5", 0},
        {"12345678.9", "1000", 12345678900},
        {"1763.57142857143", "7", 12345},
        {"0.33333", "3", 1},
        {"1.5E+3", "2", 3000},
        {"２", "3", 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(intCurProduct(QString::fromUtf8(c.a), QString::fromUtf8(c.b)).value(),
                  vb::Currency::fromInteger(c.yen).value())
            << c.a << " x " << c.b;
    }
}

// Currency holds ±922,337,203,685,477.5807. A figure, product or sum beyond
// it is an Overflow the caller must refuse, never 0 and never left out.
TEST(SekkeiNumberTest, FiguresBeyondCurrencyAreOverflowsNeverZero)
{
    // The limit applies to the product, not to the factors: 999999999999999 is itself beyond
    // Currency, yet times 0 it is held. 92,233,720,368,547 x 10 ends in 470 and fits, while one
    // more in the first factor ends in 480 and does not.
    const struct
    {
        std::string a;
        const char* b;
        bool held;
    } products[] = {
        {"922,337,203,685,477", "1", true},
        {"922337203685477.5807", "1", true}, // floored to the edge
        {"-922337203685477", "1", true},
        {"922,337,203,685,478", "1", false},
        {"92,233,720,368,547", "10", true},
        {"92,233,720,368,548", "10", false},
        {"100,000", "9,999,999,999", false}, // 999,999,999,900,000
        {"9999999999999", "371.4", false},
        {"999999999999999", "12", false},
        {"999999999999999", "0", true}, // nothing times 0 is 0
        {"1E+50", "1", false},
        {"1" + std::string(40, '0'), "1", false},
        {"1E+400", "2", false},
        {"-1E+400", "2", false},
    };
    for (const auto& c : products) {
        const auto product = intCurProduct(QString::fromStdString(c.a), QString::fromUtf8(c.b));
        EXPECT_EQ(product.ok(), c.held) << c.a << " x " << c.b;
        if (!c.held) {
            // The kind of error matters as well, since a caller must be able to tell an overflow
            // from other failures.
            EXPECT_EQ(product.error(), vb::Error::Overflow) << c.a << " x " << c.b;
        }
    }
    EXPECT_EQ(cur(u"922,337,203,685,477.5807").value(), vb::Currency::max());
    EXPECT_FALSE(cur(u"922,337,203,685,477.5808"));
    EXPECT_FALSE(cur(u"1E+50"));
    EXPECT_EQ(cur(u"abc").value(), vb::Currency()) << "no number is still 0";
    EXPECT_EQ(cur(u"1E-50").value(), vb::Currency()) << "far below a ten-thousandth";
    EXPECT_FALSE(intCur(1e16));
    EXPECT_EQ(num(u"1E+50"), 1e50) << "a huge text keeps its magnitude";

    // 685,000 + 477 in the last six digits reaches the largest whole amount, so adding 1 more must
    // fail. add changes its first argument only on success, which lets a caller report the error
    // with the total intact.
    vb::Currency sum = vb::Currency::fromInteger(922'337'203'685'000).value();
    EXPECT_TRUE(add(sum, vb::Currency::fromInteger(477).value()));
    EXPECT_FALSE(add(sum, vb::Currency::fromInteger(1).value()));
    EXPECT_EQ(sum, vb::Currency::fromInteger(922'337'203'685'477).value())
        << "a sum that cannot be held is left as it was";
}

TEST(SekkeiNumberTest, TextsReadAsTheNumberTheySpell)
{
    EXPECT_EQ(cur(u"1,200").value(), vb::Currency::fromInteger(1200).value());
    EXPECT_EQ(cur(u"0.00005").value(), vb::Currency()) << "ties to even at four decimals";
    // Raw values count ten-thousandths. 0.00015 lies midway between 1 and 2 and goes to the even
    // 2, just as 0.00005 goes to 0.
    EXPECT_EQ(cur(u"0.00015").value(), vb::Currency::fromRaw(2));
    EXPECT_EQ(num(u"  "), 0);
    EXPECT_EQ(num(u"-12.5"), -12.5);
    // Rounded to four decimals before flooring, so 2.99999 becomes 3.0000 and then 3, not 2.
    EXPECT_EQ(intCur(2.99999).value(), vb::Currency::fromInteger(3).value());
}

// The limit of 15 counts the sign and the point, so the negative value keeps one decimal fewer.
// Surplus digits are cut, not rounded: 1234.56789012345678 ends in 1234, not 1235. Small values
// are written without an exponent, because cutting an exponent off would change their size.
TEST(SekkeiNumberTest, FittedTextKeepsTheMagnitude)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {2469, "2469"},
        {1234.56789012345678, "1234.5678901234"},
        {-1234.56789012345678, "-1234.567890123"},
        {1.23456789012345e-5, "0.0000123456789"},
        {1e-9, "0.000000001"},
        {0.5, "0.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitText(c.value, 15), QString::fromLatin1(c.text)) << c.value;
}

// The setters give what the text functions give, and leave a field that
// holds that text already as it is.
TEST(SekkeiNumberTest, SettersWriteOnlyADifferentText)
{
    const double values[] = {0,    2469, 1234.56789012345678, -1234.56789012345678,
                             1e-9, 0.5,  1.23456789012345e-5,  1e20, -1.5e-20};
    for (const double v : values) {
        const QString fitted = fitText(v, 15);
        const QString general = text(v);
        // Beyond Currency's range there is no amount to write.
        const auto whole = intCur(v);
        // Besides an empty and an unrelated text, these are near misses: the right text with one
        // character more or one fewer. A setter that compared only the common beginning would
        // leave them wrongly in place.
        for (const QString& before :
             {QString(), QStringLiteral("x"), fitted + u'0', fitted.chopped(1), general + u'0',
              whole ? text(whole.value()) + u'0' : QString()}) {
            QString f = before;
            setFitText(f, v, 15);
            EXPECT_EQ(f, fitted) << v << " after " << before.toStdString();
            QString g = before;
            setText(g, v);
            EXPECT_EQ(g, general) << v << " after " << before.toStdString();
            if (whole) {
                QString m = before;
                setText(m, whole.value());
                EXPECT_EQ(m, text(whole.value())) << v << " after " << before.toStdString();
            }
        }
        // A text of its own with the same characters is kept, not replaced.
        QString same = QString(fitted.constData(), fitted.size());
        const QChar* data = same.constData();
        setFitText(same, v, 15);
        EXPECT_EQ(same.constData(), data) << v;
        // 1e20 is beyond Currency, so there is no amount text to test for it.
        if (!whole)
            continue;
        const QString money = text(whole.value());
        QString sameMoney = QString(money.constData(), money.size());
        data = sameMoney.constData();
        setText(sameMoney, whole.value());
        EXPECT_EQ(sameMoney.constData(), data) << v;
    }
}

} // namespace
