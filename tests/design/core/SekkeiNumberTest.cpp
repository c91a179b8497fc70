#include "design/core/SekkeiNumber.h"

#include <gtest/gtest.h>

namespace {

using namespace sekkeinum;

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
        EXPECT_EQ(intCurProduct(QString::fromUtf8(c.a), QString::fromUtf8(c.b)),
                  vb::Currency::fromInteger(c.yen).value())
            << c.a << " x " << c.b;
    }
}

TEST(SekkeiNumberTest, TextsReadAsTheNumberTheySpell)
{
    EXPECT_EQ(cur(u"1,200"), vb::Currency::fromInteger(1200).value());
    EXPECT_EQ(cur(u"0.00005"), vb::Currency()) << "ties to even at four decimals";
    EXPECT_EQ(cur(u"0.00015"), vb::Currency::fromRaw(2));
    EXPECT_EQ(num(u"  "), 0);
    EXPECT_EQ(num(u"-12.5"), -12.5);
    EXPECT_EQ(intCur(2.99999), vb::Currency::fromInteger(3).value());
}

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
        const QString money = text(intCur(v));
        for (const QString& before : {QString(), QStringLiteral("x"), fitted + u'0',
                                      fitted.chopped(1), general + u'0', money + u'0'}) {
            QString f = before;
            setFitText(f, v, 15);
            EXPECT_EQ(f, fitted) << v << " after " << before.toStdString();
            QString g = before;
            setText(g, v);
            EXPECT_EQ(g, general) << v << " after " << before.toStdString();
            QString m = before;
            setText(m, intCur(v));
            EXPECT_EQ(m, money) << v << " after " << before.toStdString();
        }
        // A text of its own with the same characters is kept, not replaced.
        QString same = QString(fitted.constData(), fitted.size());
        const QChar* data = same.constData();
        setFitText(same, v, 15);
        EXPECT_EQ(same.constData(), data) << v;
        QString sameMoney = QString(money.constData(), money.size());
        data = sameMoney.constData();
        setText(sameMoney, intCur(v));
        EXPECT_EQ(sameMoney.constData(), data) << v;
    }
}

} // namespace
