/*
 * Tests the CSV output of the design report from single records up to whole files. The first two
 * tests cover the quoting of fields and the saving in code page 932; the fixture then runs
 * WriteCsvA and WriteCsvB on the shared document and reads the file back as lines. The expected
 * positions are computed from the size of the page head, the lines per row and the rows per page,
 * so a change to any of these moves every later index. Layout A depends on an installed format,
 * while layout B runs without one. A return of 0 means the file was written, and several tests
 * check that a failure leaves an earlier file as it was.
 */
#include "designprint/core/CsvRecord.h"
#include "designprint/core/VrkPrtSekkeisyoCsv.h"

#include "PrintFixtures.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "designprint/core/VrkPrtParam.h"
#include "platform/text/Cp932.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using csv::Field;

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // A file that can't be opened reads as empty, the same as a file without content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList readLines(const QString& path)
{
    const QByteArray bytes = readBytes(path);
    // This check is what makes removeLast() below right: a closing CR LF gives one empty piece
    // after the split, which is not a line of the file. Real empty lines before it stay in the
    // list and count in the indexes.
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    QStringList lines = text::fromCp932(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

TEST(CsvRecords, AreWrittenAsTheReportsReadThem)
{
    struct Case
    {
        QList<Field> fields;
        const char* line;
    };
    // A quote inside a text is doubled. An empty text still gives a pair of quotes, while none()
    // gives nothing between the commas, and amounts stand without quotes or separators. A record
    // without fields is an empty line.
    const Case cases[] = {
        {{Field::text(QStringLiteral("見積書"))}, "\"見積書\""},
        {{Field::text(QStringLiteral("12\" 管"))}, "\"12\"\" 管\""},
        {{Field::text(QString()), Field::text(QStringLiteral("a,b"))}, "\"\",\"a,b\""},
        {{Field::text(QStringLiteral("工事価格")), Field::currency(vb::Currency::fromInteger(1234567).value())},
         "\"工事価格\",1234567"},
        {{Field::currency(vb::Currency::fromString(u"-0.5").value())}, "-0.5"},
        {{Field::text(QStringLiteral("x")), Field::none(), Field::text(QStringLiteral("y"))},
         "\"x\",,\"y\""},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(csv::record(c.fields), QString::fromUtf8(c.line));
}

TEST(CsvRecords, GoToTheFileInCodePage932OrNotAtAll)
{
    ProgramState state;
    const QString path = state.programDir() + QStringLiteral("/out.csv");
    csv::Writer out;
    // Both characters exist in code page 932 but are typical losses in a plain Shift_JIS
    // conversion, so they show which of the two tables is used.
    out.texts({QStringLiteral("髙橋"), QStringLiteral("～")});
    out.emptyLine();
    QString why;
    ASSERT_EQ(out.save(path, why), 0);
    EXPECT_EQ(readBytes(path), text::toCp932(u"\"髙橋\",\"～\"\r\n\r\n"));

    csv::Writer bad;
    bad.texts({QStringLiteral("😀")});
    // The emoji has no code in code page 932. The save must fail before it touches the file, which
    // the unchanged content below proves, and the message must name the character.
    EXPECT_EQ(bad.save(path, why), 5);
    EXPECT_TRUE(why.contains(QStringLiteral("😀")));
    EXPECT_EQ(readBytes(path), text::toCp932(u"\"髙橋\",\"～\"\r\n\r\n"));
    // The folder doesn't exist, so even a record that can be encoded has to end in an error code.
    EXPECT_NE(out.save(state.programDir() + QStringLiteral("/no/such/out.csv"), why), 0);
}

class SekkeiCsv : public ::testing::Test
{
protected:
    void SetUp() override
    {
        printfixtures::tableNames();
        doc = printfixtures::document();
        CVrkFol& a1 = doc.fol[0].fol[0];
        // The document already has two sheets in this sub-folder, so these become 1/1/3_ with 12
        // rows, 1/1/4_ with 20 and 1/1/5_ with 15. With ten rows a page they give a part page,
        // full pages, and a case for the eighteen rows of layout B.
        a1.tanka.append(printfixtures::sheet(QStringLiteral("長い表"), 12));
        a1.tanka.append(printfixtures::sheet(QStringLiteral("二十行"), 20));
        a1.tanka.append(printfixtures::sheet(QStringLiteral("十五行"), 15));
        request.PageDisp = 1;
        // Starting at 3 shows that the page number comes from the request: the first head reads
        // P.3 and the next P.4.
        request.FirstPageNo = 3;
        request.TgtIchii.TgtFlag = 1;
        path = state.programDir() + QStringLiteral("/out.csv");
    }

    ProgramState state;
    ScriptedMessages messages;
    CVrkSekkei doc;
    PrtSekkeiParam request;
    QString path;
};

TEST_F(SekkeiCsv, LayoutAWritesThePagesOfThePrint)
{
    // The format has to be installed before WriteCsvA, which reads the current format and fails
    // without one.
    ASSERT_TRUE(printfixtures::installFormat(printfixtures::format(10, 2)));
    request.TgtIchii.TgtKeys = {QStringLiteral("1/1/3_")};
    request.GouDisp = 1;
    ASSERT_EQ(VrkPrtSekkeisyo::WriteCsvA(doc, request, path), 0);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("CSVファイルを作成しました"));
    const QStringList lines = readLines(path);
    // Page head: number, table name, two header lines, column titles; then
    // three lines a row (no pairs): lines 1, 5 and 6.
    EXPECT_EQ(lines[0], QStringLiteral("\"P.3\""));
    EXPECT_EQ(lines[1], QStringLiteral("\"一位単価\""));
    // The sheet has no gou, yet with GouDisp on its place and the two separating spaces remain,
    // hence the two spaces before the name. In the 金抜き test, where GouDisp is not set, the line
    // begins with the name.
    EXPECT_EQ(lines[2], QStringLiteral("\"  長い表  基準数量  100  m2  単価  1,234.5  \""));
    EXPECT_EQ(lines[3], QStringLiteral("\"規格長い表  摘要長い表  合計金額  123,450  \""));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("\"見出し名称\",\"見出し規格\"")));
    EXPECT_EQ(lines[5], QStringLiteral("\"行1\",\"\",\"人\",\"1.5\",\"100\",\"150\",\"\",\"\""));
    EXPECT_EQ(lines[6], QStringLiteral("\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""));
    // Ten rows fill the page; the eleventh begins page 4.
    EXPECT_EQ(lines[5 + 30], QStringLiteral("\"P.4\""));
    EXPECT_EQ(lines[5 + 30 + 5], QStringLiteral("\"行11\",\"\",\"人\",\"1.5\",\"1,100\",\"1,650\",\"\",\"\""));
    // Style 2: the totals follow the last row at once.
    const int totals = 5 + 30 + 5 + 6;
    // The total is the sheet's own Kkingaku, not the sum of the rows, which would be 150 x 78 =
    // 11700.
    EXPECT_EQ(lines[totals],
              QStringLiteral("\"合 計 金 額\",\"\",\"\",\"\",\"\",\"123,450\",\"\",\"\""));
    EXPECT_EQ(lines.size(), totals + 1);
}

// Style 1 takes its blank row unless the totals would then not fit; when
// the rows fill the page exactly that blank row is the empty line before the
// next page.
TEST_F(SekkeiCsv, LayoutAWritesTheBlankRowBeforeThePageOfTheTotals)
{
    ASSERT_TRUE(printfixtures::installFormat(printfixtures::format(10, 1)));
    // Twenty rows fill two pages of ten exactly, so neither a blank row nor the totals fit on the
    // second page.
    request.TgtIchii.TgtKeys = {QStringLiteral("1/1/4_")};
    ASSERT_EQ(VrkPrtSekkeisyo::WriteCsvA(doc, request, path), 0);
    const QStringList lines = readLines(path);
    // Two pages of a five-line head and ten rows of three lines each.
    const int end = 2 * (5 + 30);
    // 70 lines for the two full pages, one blank line, five head lines and the totals: 77 in all.
    ASSERT_EQ(lines.size(), end + 1 + 5 + 1);
    EXPECT_EQ(lines[end - 35], QStringLiteral("\"P.4\""));
    EXPECT_EQ(lines[end], QString());
    EXPECT_EQ(lines[end + 1], QStringLiteral("\"P.5\""));
    EXPECT_TRUE(lines[end + 6].startsWith(QStringLiteral("\"合 計 金 額\"")));
}

TEST_F(SekkeiCsv, LayoutAWritesSixLinesARowWithAPairAndBlanksAmountsUnder金抜き)
{
    FmtRecord f = printfixtures::format(10, 0);
    // 摘要 over a lower メモ in the seventh column.
    f.HyoSet1[7].HyoujiJun = 7;
    f.HyoSet1[7].GedanHyouji = true;
    ASSERT_TRUE(printfixtures::installFormat(f));
    // Without a page number the head loses one line, but the pair needs a second line of titles,
    // so the rows still begin at index 5.
    request.PageDisp = 0;
    request.Kananuki = 1;
    request.CodeDisp = 1;
    request.TgtIchii.TgtKeys = {QStringLiteral("1/1/1_")};
    // The memo has two lines, so it fills the fourth and fifth of the six lines; the upper column
    // uses the first three, with the code on the third.
    doc.fol[0].fol[0].tanka[0].Gen.gyo[0].memo = QStringLiteral("メモ一\r\nメモ二");
    ASSERT_EQ(VrkPrtSekkeisyo::WriteCsvA(doc, request, path), 0);
    const QStringList lines = readLines(path);
    EXPECT_EQ(lines[0], QStringLiteral("\"一位単価\""));
    EXPECT_EQ(lines[1], QStringLiteral("\"掘削  基準数量  100  m2  \""));
    EXPECT_EQ(lines[2], QStringLiteral("\"規格掘削  摘要掘削  \""));
    EXPECT_EQ(lines[4], QStringLiteral("\"\",\"\",\"\",\"\",\"\",\"\",\"見出しメモ\",\"\""));
    // Lines 1 to 6 of the first row: the code under 摘要, the memo below.
    EXPECT_EQ(lines[5], QStringLiteral("\"行1\",\"\",\"人\",\"1.5\",\"\",\"\",\"\",\"\""));
    EXPECT_EQ(lines[6], QStringLiteral("\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""));
    EXPECT_EQ(lines[7], QStringLiteral("\"\",\"\",\"\",\"\",\"\",\"\",\"S000000001\",\"\""));
    EXPECT_EQ(lines[8], QStringLiteral("\"\",\"\",\"\",\"\",\"\",\"\",\"メモ一\",\"\""));
    EXPECT_EQ(lines[9], QStringLiteral("\"\",\"\",\"\",\"\",\"\",\"\",\"メモ二\",\"\""));
    // Three rows of six lines and no totals under 金抜き.
    EXPECT_EQ(lines.size(), 5 + 3 * 6);
}

TEST_F(SekkeiCsv, LayoutBKeepsEighteenRowsAPageAndItsTotalsBlock)
{
    // The two sheets take the two ways to the totals block: with 20 rows it fits on the page of
    // the last rows, with 15 it has to go to a page of its own.
    request.TgtIchii.TgtKeys = {QStringLiteral("1/1/4_"), QStringLiteral("1/1/5_")};
    request.Kananuki = 1;
    ASSERT_EQ(VrkPrtSekkeisyo::WriteCsvB(doc, request, path, QStringLiteral("令和6年6月")), 0);
    const QStringList lines = readLines(path);
    const QStringList empty7 = QStringList(7, QStringLiteral("\"\""));
    // The 20-row sheet: head, 18 rows, head (2), 2 rows, rows 2 to 10 empty,
    // the totals block.
    EXPECT_EQ(lines[0], QString());
    EXPECT_EQ(lines[2], QStringLiteral("\"\",\"\",\"\",\"\",\"\",\"\",\"令和6年6月\""));
    // The page number in this title starts at 1 for each sheet and doesn't follow FirstPageNo,
    // which is 3 here.
    EXPECT_EQ(lines[3], QStringLiteral("\"\",\"二十行 (1)\",\"\",\"\",\"一位単価\",\"\",\"\""));
    EXPECT_EQ(lines[5], empty7.join(u',')); // no 工費金 line under 金抜き
    EXPECT_EQ(lines[7], QStringLiteral("\"名　　称\",\"摘　　　要\",\"数　量\",\"単位\",\"単　価\",\"金額\",\"備　　考\""));
    // 金抜き does not blank the rows of this layout.
    EXPECT_EQ(lines[8], QStringLiteral("\"行1\",\"\",\"1.5\",\"人\",\"100\",\"150\",\"\",\"\""));
    EXPECT_EQ(lines[8 + 18 + 3], QStringLiteral("\"\",\"二十行 (2)\",\"\",\"\",\"一位単価\",\"\",\"\""));
    // The second page holds 2 rows, 9 fillers and the 7 lines of the totals block, which is again
    // 18. The index is the first head of 8 lines, 18 rows, the second head and those 2 rows: 36.
    const int filler = 8 + 18 + 8 + 2;
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(lines[filler + i], QStringLiteral("\"\"")) << i;
    EXPECT_EQ(lines[filler + 9], QString());
    // The total is printed even under 金抜き, unlike in layout A.
    EXPECT_EQ(lines[filler + 10], QStringLiteral("\"合　　計\",\"123,450\""));
    EXPECT_EQ(lines[filler + 12], QStringLiteral("\"一般工事\""));
    EXPECT_EQ(lines[filler + 14], QStringLiteral("\"特定材料費\""));
    // The 15-row sheet: 15 + 7 > 18, three fillers end the page, eleven more
    // lead to the block on page 2.
    const int second = filler + 16;
    EXPECT_EQ(lines[second + 3], QStringLiteral("\"\",\"十五行 (1)\",\"\",\"\",\"一位単価\",\"\",\"\""));
    const int afterRows = second + 8 + 15;
    EXPECT_EQ(lines[afterRows + 2], QStringLiteral("\"\""));
    EXPECT_EQ(lines[afterRows + 3 + 3], QStringLiteral("\"\",\"十五行 (2)\",\"\",\"\",\"一位単価\",\"\",\"\""));
    EXPECT_EQ(lines[afterRows + 3 + 8 + 10], QStringLiteral("\"\""));
    EXPECT_EQ(lines[afterRows + 3 + 8 + 11], QString());
    // On the second page of this sheet 11 fillers and the 7 lines of the block make 18, and the
    // file ends with the block.
    EXPECT_EQ(lines.size(), afterRows + 3 + 8 + 11 + 7);
}

TEST_F(SekkeiCsv, BothLayoutsBeginWithTheCover)
{
    doc.Title.Kakaku = vb::Currency::fromInteger(1234567).value();
    // The name has quotes in it so that the doubling is also seen in a complete file.
    doc.Title.Kojimei = QStringLiteral("一級河川 \"翠川\" 護岸工事");
    doc.Title.Nen = QStringLiteral("6");
    VrkDec::gKit.nengou = QStringLiteral("令和");
    // The table target from SetUp is switched off, so the file holds the cover alone and its line
    // count can be checked exactly.
    request.TgtIchii.TgtFlag = 0;
    request.TgtHyoshi.TgtFlag = 1;
    ASSERT_EQ(VrkPrtSekkeisyo::WriteCsvB(doc, request, path, QString()), 0);
    const QStringList lines = readLines(path);
    ASSERT_EQ(lines.size(), 31);
    EXPECT_EQ(lines[0], QStringLiteral("\"見積書\""));
    // Only the year is set. The places of month and day stay as spaces, for filling in by hand or
    // not at all.
    EXPECT_EQ(lines[3], QStringLiteral("\"年月日\",\"令和6 年  月  日 \""));
    EXPECT_EQ(lines[5], QStringLiteral("\"工事名\",\"一級河川 \"\"翠川\"\" 護岸工事\""));
    // Cover amounts are plain numbers, without the quotes and thousands separators of the table
    // rows. The tax was never set and is written as 0, not left empty.
    EXPECT_EQ(lines[11], QStringLiteral("\"工事価格\",1234567"));
    EXPECT_EQ(lines[12], QStringLiteral("\"消費税\",0"));
    EXPECT_EQ(lines[28], QStringLiteral("\"TEL\",\"\""));
    EXPECT_EQ(lines[30], QString());
}

TEST_F(SekkeiCsv, AFailedRunLeavesTheEarlierFile)
{
    ProgramState::writeBytes(path, "earlier");
    // The first folder has only two sub-folders, so the key leads nowhere. The run ends with 9
    // before the file is opened for writing.
    request.TgtIchii.TgtKeys = {QStringLiteral("1/9/1_")};
    EXPECT_EQ(VrkPrtSekkeisyo::WriteCsvB(doc, request, path, QString()), 9);
    EXPECT_TRUE(messages.lastPrompt().startsWith(QStringLiteral("印刷前処理中にエラーが発生しました\n")));
    EXPECT_EQ(readBytes(path), QByteArray("earlier"));

    // Layout A without a readable format writes nothing.
    request.TgtIchii.TgtKeys = {QStringLiteral("1/1/1_")};
    // The key is valid this time and no format was installed in this test, so the format is the
    // only cause of the failure.
    EXPECT_NE(VrkPrtSekkeisyo::WriteCsvA(doc, request, path), 0);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("書式を読めません"));
    EXPECT_EQ(readBytes(path), QByteArray("earlier"));
}

} // namespace
