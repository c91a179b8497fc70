#include "platform/vb/StoredNumber.h"
#include "platform/vb/VbNumber.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// Every form a price, quantity or amount is written in reads as the figure it
// shows; Val would stop at the first separator.
TEST(StoredNumber, ReadsEveryFormTheSystemWrites)
{
    const struct
    {
        const char* text;
        double value;
    } cases[] = {
        {"23,610", 23610},       {"1,234.5", 1234.5},   {"1,234,567.125", 1234567.125},
        {"24400", 24400},        {"0.4", 0.4},          {"-1,200", -1200},
        {"-0.25", -0.25},        {"+15", 15},           {" 23610", 23610},
        {"1,464 ", 1464},        {"1.5E+3", 1500},      {"", 0},
        {"  ", 0},               {"abc", 0},            {"12abc", 0},
        {"２３，６１０", 23610}, {"1e400", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vb::StoredNumber(QString::fromUtf8(c.text)), c.value);
    }
    EXPECT_EQ(vb::Val(u"23,610"), 23) << "the fault the reader exists for";
}

// A reader that prices a figure must not take a word for 0: "24400円" would
// price a labour row at nothing. Empty stays 0, as the system writes it.
TEST(StoredNumber, CheckedReaderRefusesWhatIsNoNumberButNotEmpty)
{
    const struct
    {
        const char* text;
        vb::Error error;
        double value;
    } cases[] = {
        {"23,610", vb::Error::None, 23610},
        {"-0.5", vb::Error::None, -0.5},
        {"", vb::Error::None, 0},
        {"  ", vb::Error::None, 0},
        {"abc", vb::Error::TypeMismatch, 0},
        {"24400円", vb::Error::TypeMismatch, 0},
        {"12abc", vb::Error::TypeMismatch, 0},
        {"1e400", vb::Error::Overflow, 0},
        {"\t", vb::Error::None, 0},
        {"\xe3\x80\x80", vb::Error::None, 0}, // a full-width blank
        {" \t\xe3\x80\x80\r\n", vb::Error::None, 0},
        {".", vb::Error::TypeMismatch, 0},
        {"\xef\xbc\x8e", vb::Error::TypeMismatch, 0}, // a full-width point
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vb::IsBlankFigure(QString::fromUtf8(c.text)),
                  c.error == vb::Error::None && c.value == 0)
            << "every kind of blank, and only blanks, is an empty figure";
        const vb::Result<double> read = vb::CheckedStoredNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(read.error(), c.error);
        EXPECT_EQ(read.valueOr(0), c.value);
    }
}

// A price read as Currency: as the checked reader, to the last of the digits
// Currency keeps, and a figure past what Currency holds is too large, never a
// price of 0.
TEST(StoredNumber, CheckedPriceRefusesWhatCurrencyCannotHold)
{
    const struct
    {
        const char* text;
        vb::Error error;
        qint64 raw;
    } cases[] = {
        {"23,610", vb::Error::None, 236100000},
        {"1,234.5", vb::Error::None, 12345000},
        {"-1,200", vb::Error::None, -12000000},
        {"+153", vb::Error::None, 1530000},
        {"", vb::Error::None, 0},
        // More digits than a double keeps: read exactly.
        {"12,345,678,901,234.5678", vb::Error::None, 123456789012345678},
        {"24400円", vb::Error::TypeMismatch, 0},
        {"1e15", vb::Error::Overflow, 0},
        {"1e400", vb::Error::Overflow, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const vb::Result<vb::Currency> read = vb::CheckedStoredPrice(QString::fromUtf8(c.text));
        EXPECT_EQ(read.error(), c.error);
        EXPECT_EQ(read.valueOr(vb::Currency()).raw(), c.raw);
    }
}

} // namespace
