#include "platform/vb/VbString.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vb;

TEST(VbString, GeneralFormOfDoubles)
{
    struct Case
    {
        double value;
        const char* cstr;
        const char* str;
    };
    const Case cases[] = {
        {0.5, "0.5", " .5"},
        {-0.5, "-0.5", "-.5"},
        {0, "0", " 0"},
        {-0.0, "0", " 0"},
        {12, "12", " 12"},
        {-12, "-12", "-12"},
        {1234.5, "1234.5", " 1234.5"},
        {1.15 * 100, "115", " 115"}, // 15 digits hide the binary noise
        {0.1 + 0.2, "0.3", " .3"},
        {2.0 / 3, "0.666666666666667", " .666666666666667"},
        {123456789012345, "123456789012345", " 123456789012345"},
        {1e14, "100000000000000", " 100000000000000"},
        {999999999999999, "999999999999999", " 999999999999999"},
        {-123456789012345, "-123456789012345", "-123456789012345"},
        {1e15, "1E+15", " 1E+15"},
        {1234567890123456, "1.23456789012346E+15", " 1.23456789012346E+15"},
        {999999999999999.9, "1E+15", " 1E+15"},
        {1e100, "1E+100", " 1E+100"},
        {0.0001, "0.0001", " .0001"},
        {0.00001, "1E-05", " 1E-05"},
        {-0.000015, "-1.5E-05", "-1.5E-05"},
        {1.5e-100, "1.5E-100", " 1.5E-100"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CStr(c.value), QLatin1String(c.cstr)) << c.cstr;
        EXPECT_EQ(Str(c.value), QLatin1String(c.str)) << c.cstr;
    }
}

TEST(VbString, GeneralFormOfSingles)
{
    const struct
    {
        float value;
        const char* cstr;
    } cases[] = {
        {10.0f, "10"},
        {0.1f, "0.1"}, // not 0.100000001490116
        {-0.1234568f, "-0.1234568"},
        {1234.567f, "1234.567"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {0.0f, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStrSingle(c.value), QLatin1String(c.cstr)) << c.cstr;
}

TEST(VbString, IntegersHaveNoDecimalsAndStrReservesTheSignPlace)
{
    EXPECT_EQ(CStr(42), QStringLiteral("42"));
    EXPECT_EQ(CStr(std::numeric_limits<qint64>::min()), QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(CStr(qint16(-7)), QStringLiteral("-7"));
    EXPECT_EQ(Str(42), QStringLiteral(" 42"));
    EXPECT_EQ(Str(-42), QStringLiteral("-42"));
}

TEST(VbString, TrimRemovesAsciiBlanksOnly)
{
    struct Case
    {
        const char16_t* text;
        const char16_t* trim;
        const char16_t* ltrim;
        const char16_t* rtrim;
    };
    const Case cases[] = {
        {u"  a b  ", u"a b", u"a b  ", u"  a b"},
        {u"　a　", u"　a　", u"　a　", u"　a　"}, // full-width blanks stay
        {u"\ta\t", u"\ta\t", u"\ta\t", u"\ta\t"},
        {u" \ta ", u"\ta", u"\ta ", u" \ta"},
        {u"   ", u"", u"", u""},
        {u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Trim(c.text), QString::fromUtf16(c.trim));
        EXPECT_EQ(LTrim(c.text), QString::fromUtf16(c.ltrim));
        EXPECT_EQ(RTrim(c.text), QString::fromUtf16(c.rtrim));
    }
}
