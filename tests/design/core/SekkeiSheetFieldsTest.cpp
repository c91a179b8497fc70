#include "design/core/SekkeiSheetFields.h"

#include "DesignFixture.h"

#include <gtest/gtest.h>

TEST(SekkeiSheetFields, DerivedAmountsFollowTheirFieldsExactly)
{
    designfixture::setCalculationKit();
    struct Case
    {
        const char* a;
        const char* b;
        const char* kingaku;
    };
    // 数量 × 単価, floored after the four-decimal step.
    const Case products[] = {
        {"3", "1,234.5", "3,703"},   {"1.15", "100", "115"}, // 114.99999… in binary
        {"0.001", "999", "0"},       {"", "1,000", ""},      {"2", "", ""},
        {"-3", "1,234.5", "-3,704"},
    };
    for (const Case& c : products) {
        SCOPED_TRACE(std::string(c.a) + " x " + c.b);
        EXPECT_EQ(sheetfields::kingaku(QString::fromUtf8(c.a), QString::fromUtf8(c.b)).value(),
                  QString::fromUtf8(c.kingaku));
    }
    // 合計金額 / 基準数量 as a built-up unit price.
    const Case prices[] = {
        {"10,000", "0", "0"},
        {"10,000", "3", "3,333"},
        {"10,000", "", ""},
        {"", "3", ""},
    };
    for (const Case& c : prices) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(sheetfields::kijunTanka(QString::fromUtf8(c.a), QString::fromUtf8(c.b)).value(),
                  QString::fromUtf8(c.kingaku));
    }
    designfixture::setCalculationKit(1);
    EXPECT_EQ(sheetfields::kijunTanka(QStringLiteral("1,000,000"), QStringLiteral("3")).value(),
              "333,300");
    designfixture::setCalculationKit();
}

TEST(SekkeiSheetFields, ANumberBoxIsReadAsEveryTypedFigureAndFormedByItsPattern)
{
    struct Case
    {
        const char* typed;
        const char* shown;   // the box's text once read
        const char* refusal; // nullptr: taken
    };
    const QString what = QStringLiteral("一位単価「掘削」の数量");
    const Case cases[] = {
        {"1234.56789", "1,234.567", nullptr}, // cut, not rounded
        {"1,234.5", "1,234.5", nullptr},      // separators already shown
        {"1234567.123", "1,234,567.123", nullptr},
        {"１２．５", "12.5", nullptr},
        {"1.23456e3", "1,234.56", nullptr},
        {"2.5E+2", "250", nullptr},
        {"", "", nullptr}, // no figure yet
        {"abc", "abc", "一位単価「掘削」の数量が数値ではありません"},
        {"1/2", "1/2", "一位単価「掘削」の数量が数値ではありません"},
        {"2.5E+", "2.5E+", "一位単価「掘削」の数量が数値ではありません"},
        {"922,337,203,685,478", "922,337,203,685,478", "一位単価「掘削」の数量が大きすぎます"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const sheetfields::Figure figure =
            sheetfields::readFigure(QString::fromUtf8(c.typed), 3, what);
        EXPECT_EQ(figure.text, QString::fromUtf8(c.shown));
        if (c.refusal) {
            EXPECT_TRUE(figure.refusal.startsWith(QString::fromUtf8(c.refusal)))
                << figure.refusal.toStdString();
        } else {
            EXPECT_TRUE(figure.refusal.isEmpty()) << figure.refusal.toStdString();
        }
    }
    // 基準数量 divides: it holds a figure other than 0 as its box shows it.
    const QString base = QStringLiteral("基準数量");
    EXPECT_EQ(sheetfields::readBaseQuantity(QStringLiteral("１０"), base).text, "10");
    EXPECT_EQ(sheetfields::readBaseQuantity(QStringLiteral("0.001"), base).text, "0.001");
    EXPECT_EQ(sheetfields::readBaseQuantity(QString(), base).refusal, "基準数量を入力して下さい");
    EXPECT_EQ(sheetfields::readBaseQuantity(QStringLiteral("0"), base).refusal,
              "基準数量に 0 は指定できません");
    EXPECT_EQ(sheetfields::readBaseQuantity(QStringLiteral("0.0009"), base).refusal,
              "基準数量に 0 は指定できません");
}
