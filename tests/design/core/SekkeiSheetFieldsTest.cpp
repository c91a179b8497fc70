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

TEST(SekkeiSheetFields, LeavingANumberFieldCutsDecimalsAndKeepsEveryDigit)
{
    struct Case
    {
        const char* typed;
        int width;
        const char* shown;
    };
    const Case cases[] = {
        {"1234.56789", 15, "1,234.567"}, // cut, not rounded
        {"1,234.5", 15, "1,234.5"},      // separators already shown
        // Longer than the box was laid out for, and still whole.
        {"1234567.123", 10, "1,234,567.123"},
        {"12345678.9", 10, "12,345,678.9"},
        {"abc", 15, ""},
        {"", 15, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(sheetfields::leaveNumber(QString::fromUtf8(c.typed), 3, c.width),
                  QString::fromUtf8(c.shown));
    }
}
