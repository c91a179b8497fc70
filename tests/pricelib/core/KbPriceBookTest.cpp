/*
 * Exercises the reader and writer of a price book made of 100-byte CP932 lines: a header line
 * carrying edition and city, then item lines with fields at fixed byte positions. The two builders
 * below make the input. Item lines come from kb::itemRecord and go back through kb::readItem, so a
 * change of layout on one side alone shows up here. Positions passed to kb::field count bytes from
 * 1, while QByteArray offsets count from 0. Files are written only where recognition or line
 * splitting is tested.
 */
#include "pricelib/core/KbPriceBook.h"

#include "TestFolders.h"
#include "platform/text/Cp932.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Bytes 1-70 are blanks, 71-74 the edition, 75-79 the city, and 21 filler letters bring the line
// to 100. The filler is sized from what is already there, so it has to be appended last.
QByteArray header(const char* yymm = "0604", const char* city = "13100")
{
    QByteArray line(70, ' ');
    line += yymm;
    line += city;
    line += QByteArray(100 - line.size(), 'x');
    return line;
}

// A refused record fails the test with the writer's reason but does not stop it: the caller still
// gets the empty line back.
QByteArray item(const QString& code, const QString& name, const QString& kikaku,
                const char* unit, const char* price)
{
    QString why;
    QByteArray line = kb::itemRecord(code, name, kikaku, QString::fromLatin1(unit),
                                     QString::fromLatin1(price), &why);
    EXPECT_FALSE(line.isEmpty()) << why.toStdString();
    return line;
}

} // namespace

TEST(KbPriceBook, RecognisesOnlyAHundredByteFirstLineOfSeventyBlanks)
{
    TestFolders folders;
    // One full-width blank is two bytes in CP932, so with 68 ASCII blanks it still fills 70 bytes.
    // The header case built from it keeps its length of 100 and can be refused only for its
    // content.
    const QByteArray fullWidthBlank = text::toCp932(u"　");
    struct Case
    {
        const char* what;
        QByteArray bytes;
        bool recognised;
    } cases[] = {
        {"header alone, no data line", header(), true},
        {"header and data", header() + "\r\n" + item("1234567890", "砂", "", "03", "5400"), true},
        {"header ended by a lone CR", header() + "\r" + item("1234567890", "砂", "", "03", "5400"), true},
        {"99 bytes", header().left(99) + "\r\n", false},
        {"101 bytes", header() + "x\r\n", false},
        {"full-width blank in bytes 1-70",
         fullWidthBlank + QByteArray(68, ' ') + header().mid(70) + "\r\n", false},
        {"a letter in bytes 1-70", "A" + header().mid(1) + "\r\n", false},
        {"lines ended by LF only run together",
         header() + "\n" + item("1234567890", "砂", "", "03", "5400"), false},
        {"empty file", QByteArray(), false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives each case a file of its own, so no case reads bytes left by another.
        const QString path = folders.writeFile(QStringLiteral("kb%1.txt").arg(n++), c.bytes);
        EXPECT_EQ(kb::isKbFile(path), c.recognised) << c.what;
    }
    // A file that cannot be opened counts as not recognised, and its first line is empty.
    EXPECT_FALSE(kb::isKbFile(folders.workDir() + QStringLiteral("/missing.txt")));
    EXPECT_TRUE(kb::firstLine(folders.workDir() + QStringLiteral("/missing.txt")).isEmpty());
}

TEST(KbPriceBook, EditionAndCityComeFromTheHeader)
{
    EXPECT_EQ(kb::editionText(header("0504", "34100")), QStringLiteral("05年04月号"));
    EXPECT_EQ(kb::cityName(header("0504", "34100")), QStringLiteral("広島"));
    EXPECT_EQ(kb::cityName(header("0604", "13100")), QStringLiteral("東京"));
    // Unknown city; the edition is shown whatever its digits.
    EXPECT_EQ(kb::cityName(header("ab99", "99999")), QStringLiteral("？"));
    EXPECT_EQ(kb::editionText(header("ab99", "99999")), QStringLiteral("ab年99月号"));

    // The look-up wants the exact five-digit code: four digits or a trailing blank give the
    // unknown mark. Two codes share the name 勝山, so a name does not lead back to a single code.
    struct Row
    {
        const char16_t* code;
        const char16_t* name;
    } rows[] = {{u"01100", u"北海道（札幌）"}, {u"35201", u"山口（下関）"}, {u"35203", u"山口"},
                {u"18206", u"勝山"},          {u"33581", u"勝山"},          {u"47209", u"名護"},
                {u"1310", u"？"},             {u"13100 ", u"？"}};
    for (const Row& row : rows)
        EXPECT_EQ(kb::cityNameOf(QStringView(row.code)), QString::fromUtf16(row.name))
            << QString::fromUtf16(row.code).toStdString();
}

TEST(KbPriceBook, CityTableIsSortedWithUniqueFiveDigitCodes)
{
    ASSERT_EQ(kb::cityCount(), 345u);
    std::set<QString> codes;
    QString previous;
    for (std::size_t i = 0; i < kb::cityCount(); ++i) {
        const QString code = QString::fromUtf16(kb::cityAt(i).code);
        EXPECT_EQ(code.size(), 5);
        // Strictly less, so a repeated code fails as well as one out of order. The first row
        // passes because the empty string sorts before any code.
        EXPECT_LT(previous, code);
        previous = code;
        codes.insert(code);
        // The look-up finds every row.
        EXPECT_EQ(kb::cityNameOf(code), QString::fromUtf16(kb::cityAt(i).name));
    }
    EXPECT_EQ(codes.size(), 345u);
}

TEST(KbPriceBook, ItemFieldsAreCutAsBytes)
{
    // 15 double-byte characters fill bytes 11-40 exactly.
    const QString fifteen = QStringLiteral("遠心力鉄筋コンクリート管用継手");
    // Fifteen characters make 30 bytes, the full width of the name; one more would be refused by
    // the writer.
    ASSERT_EQ(fifteen.size(), 15);
    const QByteArray line = item("1602010010", fifteen, QStringLiteral("φ300 B形 1種"), "06",
                                 "000008600");
    ASSERT_EQ(line.size(), 100);
    const kb::Item read = kb::readItem(line);
    EXPECT_EQ(read.itemCode, QStringLiteral("1602010010"));
    EXPECT_EQ(read.name, fifteen);
    EXPECT_EQ(read.kikaku, QStringLiteral("φ300 B形 1種"));
    EXPECT_EQ(read.unitCode, QStringLiteral("06"));
    // The price is held in hundredths, zero-padded to 11 digits: 8600 becomes 860000 and then
    // 00000860000.
    EXPECT_EQ(read.price, QByteArray("00000860000"));

    // A double-byte character across a field edge (bytes 40-41): its halves
    // are dropped from both fields, and no stray character appears.
    QByteArray cut = "1234567890" + text::toCp932(QStringLiteral("あ").repeated(14)) + " "
        + text::toCp932(u"鋼") + "AB" + QByteArray(100 - 43, ' ');
    // 10 code bytes, 28 of あ and one blank make 39, so 鋼 takes bytes 40-41, AB takes 42-43, and 57
    // blanks complete the line.
    ASSERT_EQ(cut.size(), 100);
    // kb::field keeps the blank at byte 39; readItem, checked below, trims it from the name.
    EXPECT_EQ(kb::field(cut, 11, 30), QStringLiteral("あ").repeated(14) + u' ');
    EXPECT_EQ(kb::field(cut, 41, 3), QStringLiteral("AB"));
    EXPECT_EQ(kb::field(cut, 40, 2), QStringLiteral("鋼"));
    EXPECT_EQ(kb::readItem(cut).name, QStringLiteral("あ").repeated(14));
    EXPECT_EQ(kb::readItem(cut).kikaku, QStringLiteral("AB"));
    // Past the end of the line.
    EXPECT_EQ(kb::field(line, 99, 5), QStringLiteral("  "));
    // Byte 99 still has two bytes to give, whereas a start at 101 has none and yields an empty
    // string.
    EXPECT_EQ(kb::field(line, 101, 5), QString());
}

TEST(KbPriceBook, PriceTextKeepsHundredthsOnlyWhenThereAreAny)
{
    // The last two characters are hundredths: 00000123450 is 1234.50, shown as 1,234.5 with the
    // closing zero dropped.
    struct Case
    {
        const char* field;
        const char* text;
    } cases[] = {
        {"00000123450", "1,234.5"},
        {"00000123400", "1,234"},
        {"00000000005", "0.05"},
        {"00000000000", "0"},
        {"12345678912", "123,456,789.12"},
        {"00000015350", "153.5"},
        {"00001234501", "12,345.01"},
        // Not all digits, but a number: read whole, not as its leading 1.
        {"1,234,56700", "1,234,567"},
        {"   -1234050", "-12,340.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kb::priceText(c.field), QString::fromLatin1(c.text)) << c.field;
}

TEST(KbPriceBook, AnItemReadOverTheLastReadsAsAFreshOneAndLeavesKeptCopiesAlone)
{
    // Lines of every shape in turn, each read over the one before: long
    // double-byte fields then short ones, a missing specification, blanks
    // before a name, a price that is not digits, a line cut before its
    // price, an empty line.
    QByteArray blanks = item("1101000020", QStringLiteral("砂"), {}, "03", "5400");
    // Offset 10 is byte 11, the start of the name. Four bytes replace four, so the later fields
    // stay in place.
    blanks.replace(10, 4, "  ab");
    QByteArray letters = item("1101000030", QStringLiteral("砕石"), QStringLiteral("40-0"), "03", "1");
    // Offset 81 for 11 bytes is the price field, bytes 82-92.
    letters.replace(81, 11, "0000012A450");
    const QList<QByteArray> lines{
        item("1602010010", QStringLiteral("遠心力鉄筋コンクリート管用継手"),
             QStringLiteral("φ300 B形 1種"), "06", "8600"),
        item("1101000010", QStringLiteral("砂"), {}, "03", "153.5"),
        blanks,
        letters,
        item("9612345678", QStringLiteral("区画線工"), QStringLiteral("溶融式"), "01", "385"),
        QByteArray("1234567890") + text::toCp932(QStringLiteral("鉄筋")),
        QByteArray(),
        item("8112345678", QStringLiteral("普通作業員"), {}, "zz", "24400.05"),
    };
    // The index is passed in because a failure inside the lambda reports the lambda's own line,
    // not which input was being read.
    const auto expectSame = [](const kb::Item& a, const kb::Item& b, qsizetype at) {
        EXPECT_EQ(a.itemCode, b.itemCode) << "line " << at;
        EXPECT_EQ(a.name, b.name) << "line " << at;
        EXPECT_EQ(a.kikaku, b.kikaku) << "line " << at;
        EXPECT_EQ(a.unitCode, b.unitCode) << "line " << at;
        EXPECT_EQ(a.price, b.price) << "line " << at;
    };
    // These live outside the loop so that each read lands on the values of the one before;
    // anything not overwritten would then differ from the fresh read.
    kb::Item kept;
    QString price;
    kb::Item copy;
    QString priceCopy;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        kb::readItem(lines[i], kept);
        kb::priceText(kept.price, price);
        const kb::Item fresh = kb::readItem(lines[i]);
        expectSame(kept, fresh, i);
        EXPECT_EQ(price, kb::priceText(fresh.price)) << "line " << i;
        // Checked after the new read has overwritten kept and price, which is when a shared buffer
        // would show.
        if (i > 0) {
            // What the caller kept of the line before is as it was read.
            expectSame(copy, kb::readItem(lines[i - 1]), i - 1);
            EXPECT_EQ(priceCopy, kb::priceText(kb::readItem(lines[i - 1]).price));
        }
        // Qt strings share their data on copying, so these copies hold the same buffers as kept
        // and price until the next read. Reusing a buffer in place without detaching would change
        // them too.
        copy = kept;
        priceCopy = price;
    }
}

TEST(KbPriceBook, ItemRecordRefusesWhatDoesNotFit)
{
    QString why;
    // In turn: a code of nine characters, a name of 32 bytes for a field of 30, a price with three
    // decimals, and a price whose ten digits plus two for hundredths need 12 places out of 11.
    EXPECT_TRUE(kb::itemRecord("123456789", "砂", "", "03", "1", &why).isEmpty());
    EXPECT_TRUE(kb::itemRecord("1234567890", QStringLiteral("あ").repeated(16), "", "03", "1",
                               &why)
                    .isEmpty());
    EXPECT_TRUE(kb::itemRecord("1234567890", "砂", "", "03", "1.234", &why).isEmpty());
    EXPECT_TRUE(kb::itemRecord("1234567890", "砂", "", "03", "1234567890", &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
    const QByteArray ok = kb::itemRecord("1234567890", "砂", "", "03", "153.5", &why);
    ASSERT_EQ(ok.size(), 100);
    EXPECT_EQ(kb::readItem(ok).price, QByteArray("00000015350"));
    EXPECT_EQ(kb::priceText(kb::readItem(ok).price), QStringLiteral("153.5"));
}

TEST(KbPriceBook, LineReaderEndsLinesAtCrLfAndLoneCr)
{
    TestFolders folders;
    // Holds each kind of ending: CR LF, a lone CR, an LF that stays inside its line, two CR LF in
    // a row giving an empty line, and a last line with no ending.
    const QString path = folders.writeFile(QStringLiteral("lines.txt"), "a\r\nb\rc\nd\r\n\r\ne");
    kb::LineReader reader(path);
    ASSERT_TRUE(reader.open());
    QList<QByteArray> lines;
    // A view does not own its bytes, so each line is copied into the list before the reader moves
    // on.
    QByteArrayView line;
    while (reader.next(line))
        lines.append(line.toByteArray());
    EXPECT_FALSE(reader.failed());
    EXPECT_EQ(lines, (QList<QByteArray>{"a", "b", "c\nd", "", "e"}));
}
