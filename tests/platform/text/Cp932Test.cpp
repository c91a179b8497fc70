#include "platform/text/Cp932.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <iconv.h>
#include <optional>

// glibc's "CP932" converter maps as Windows does; it is the reference for
// every character and byte sequence it knows.
namespace {

class Iconv
{
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (ok())
            iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    [[nodiscard]] bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // The whole input converted, or nothing when iconv refuses any of it.
    std::optional<QByteArray> convert(const QByteArray& input)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        QByteArray in = input;
        char out[16];
        char* inPtr = in.data();
        size_t inLeft = size_t(in.size());
        char* outPtr = out;
        size_t outLeft = sizeof out;
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0)
            return std::nullopt;
        return QByteArray(out, outPtr - out);
    }

private:
    iconv_t cd_;
};

QByteArray utf16(char16_t c)
{
    return QByteArray(reinterpret_cast<const char*>(&c), 2);
}

QString fromUtf16(const QByteArray& bytes)
{
    return QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
}

QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

} // namespace

TEST(Cp932, EncoderWritesWhatWindowsWritesForEveryBasicPlaneCharacter)
{
    Iconv reference("CP932", "UTF-16LE");
    ASSERT_TRUE(reference.ok());
    // Windows reads these five bytes as private-use characters and writes
    // them back; glibc knows neither direction.
    const QString windowsOnly = QStringLiteral("\u0080\uF8F0\uF8F1\uF8F2\uF8F3");
    int compared = 0;
    for (char32_t u = 1; u <= 0xFFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        const char16_t c = char16_t(u);
        const QString s(QChar{c});
        const std::optional<QByteArray> ours = text::toCp932Strict(s);
        const std::optional<QByteArray> expected = reference.convert(utf16(c));
        if (!expected) {
            EXPECT_TRUE(!ours || windowsOnly.contains(QChar{c}))
                << "U+" << std::hex << unsigned(u) << " gives " << hex(*ours).toStdString();
            continue;
        }
        ++compared;
        ASSERT_TRUE(ours) << "U+" << std::hex << unsigned(u) << " refused";
        EXPECT_EQ(hex(*ours), hex(*expected)) << "U+" << std::hex << unsigned(u);
        EXPECT_EQ(text::cp932Length(s), expected->size()) << "U+" << std::hex << unsigned(u);
    }
    EXPECT_GT(compared, 9000);
}

TEST(Cp932, DecoderReadsEveryByteAndBytePairAsWindowsDoes)
{
    Iconv reference("UTF-16LE", "CP932");
    ASSERT_TRUE(reference.ok());
    const QChar defaultChar(0x30FB);

    // Single bytes; lead bytes alone are half a character, which is dropped.
    // glibc knows none of the five bytes Windows reads as U+0080 and
    // private-use characters.
    const std::pair<int, char16_t> windowsOnly[] = {
        {0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3}};
    for (int b = 0; b < 0x100; ++b) {
        const QByteArray byte(1, char(b));
        const QString ours = text::fromCp932(byte);
        if (const std::optional<QByteArray> expected = reference.convert(byte)) {
            EXPECT_EQ(ours, fromUtf16(*expected)) << "byte " << b;
            continue;
        }
        QString fallback;
        for (const auto& [w, u] : windowsOnly)
            fallback = w == b ? QString(QChar(u)) : fallback;
        EXPECT_EQ(ours, fallback) << "byte " << b;
    }

    // Every pair. A pair iconv refuses is a lead byte with an undefined or
    // impossible second byte: the code page's default character, followed by
    // the second byte read on its own when it cannot end a pair.
    int compared = 0;
    for (int pair = 0; pair < 0x10000; ++pair) {
        QByteArray bytes(2, '\0');
        bytes[0] = char(pair >> 8);
        bytes[1] = char(pair & 0xFF);
        const QString ours = text::fromCp932(bytes);
        if (const std::optional<QByteArray> expected = reference.convert(bytes)) {
            ++compared;
            ASSERT_EQ(ours, fromUtf16(*expected)) << "bytes " << hex(bytes).toStdString();
            continue;
        }
        const auto first = static_cast<unsigned char>(bytes[0]);
        const auto second = static_cast<unsigned char>(bytes[1]);
        if (!text::isCp932LeadByte(first)) {
            ASSERT_EQ(ours, text::fromCp932(bytes.first(1)) + text::fromCp932(bytes.sliced(1)))
                << "bytes " << hex(bytes).toStdString();
            continue;
        }
        const bool canEndPair =
            (second >= 0x40 && second <= 0x7E) || (second >= 0x80 && second <= 0xFC);
        const QString expected =
            canEndPair ? QString(defaultChar) : defaultChar + text::fromCp932(bytes.sliced(1));
        ASSERT_EQ(ours, expected) << "bytes " << hex(bytes).toStdString();
    }
    EXPECT_GT(compared, 40000);
}

TEST(Cp932, CharactersHeldTwiceAndBestFitCharactersAsWindowsWritesThem)
{
    struct Case
    {
        char16_t c;
        const char* bytes;
        char16_t readBack;
    };
    const Case cases[] = {
        // Held twice: the IBM extension rows, not their NEC-selected copies.
        {0x9AD9, "fb fc", 0x9AD9}, // 髙
        {0xFA11, "fa b1", 0xFA11}, // 﨑
        {0x2170, "fa 40", 0x2170}, // ⅰ
        {0xFFE4, "fa 55", 0xFFE4}, // ￤
        // Held twice in the NEC row 13 and the JIS rows: the JIS row.
        {0x2252, "81 e0", 0x2252}, // ≒
        {0x2235, "81 e6", 0x2235}, // ∵
        // Best fit: written as the code page's own character.
        {0x301C, "81 60", 0xFF5E}, // 〜 as ～
        {0x2212, "81 7c", 0xFF0D}, // − as －
        {0x2016, "81 61", 0x2225}, // ‖ as ∥
        {0x2014, "81 5c", 0x2015}, // — as ―
        {0x00A2, "81 91", 0xFFE0}, // ¢ as ￠
        {0x00A3, "81 92", 0xFFE1}, // £ as ￡
        {0x00AC, "81 ca", 0xFFE2}, // ¬ as ￢
        {0x00A5, "5c", u'\\'},     // ¥ as "\"
        {0x203E, "7e", u'~'},      // ‾ as "~"
    };
    for (const Case& c : cases) {
        const QString s(QChar{c.c});
        const std::optional<QByteArray> bytes = text::toCp932Strict(s);
        ASSERT_TRUE(bytes) << std::hex << unsigned(c.c);
        EXPECT_EQ(bytes->toHex(' '), QByteArray(c.bytes)) << std::hex << unsigned(c.c);
        EXPECT_EQ(text::fromCp932(*bytes), QString(QChar{c.readBack})) << std::hex << unsigned(c.c);
        EXPECT_EQ(text::asCp932Text(s), QString(QChar{c.readBack})) << std::hex << unsigned(c.c);
        EXPECT_EQ(text::firstUnencodable(s), -1);
    }

    // The form a text box stores: best-fit characters replaced, everything
    // else, the unencodable included, untouched.
    EXPECT_EQ(text::asCp932Text(u"1〜5 −3 ¥100 髙橋 한 ｶ"),
              QStringLiteral("1～5 －3 \\100 髙橋 한 ｶ"));
    EXPECT_EQ(text::cp932Length(u"〜−¥‾"), 6);
}

TEST(Cp932, DecodingOverAKeptStringReadsAsAFreshDecodeAndLeavesCopiesAlone)
{
    // Longer and shorter texts in turn, double-byte, half-width kana, a lead
    // byte cut off at the end, a lead byte before a byte that cannot end a
    // pair, nothing.
    const QList<QByteArray> texts{
        text::toCp932(QStringLiteral("遠心力鉄筋コンクリート管用継手")),
        "m3",
        "\xB6\xC5 ab",
        "\x8C\xA9\x8D",
        "\x81\x20x",
        "",
        text::toCp932(QStringLiteral("髙橋 No.1")),
    };
    QString kept;
    QString copy;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        text::fromCp932(texts[i], kept);
        EXPECT_EQ(kept, text::fromCp932(texts[i])) << "text " << i;
        if (i > 0) {
            EXPECT_EQ(copy, text::fromCp932(texts[i - 1])) << "text " << i - 1;
        }
        copy = kept;
    }
}
