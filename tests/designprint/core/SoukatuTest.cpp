/*
 * Checks the summary table of a design document as it is walked into rows, written as CSV and laid
 * out as a workbook. The walk is checked on trees of its own, while the file checks share a
 * fixture whose SetUp builds one document and one set of options. Each of those changes the
 * options, calls a writer or BuildPlan and compares lines or cells at fixed positions. The
 * positions follow from the 35 rows the document gives and from blocks of 13 rows, so a change to
 * SetUp moves the expected numbers too. Some workbook checks need the unzip program.
 */
#include "PrintFixtures.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "designprint/core/SheetPlan.h"
#include "designprint/core/VrkPrtExcel.h"
#include "designprint/core/VrkPrtParam.h"
#include "designprint/core/VrkPrtSoukatuData.h"
#include "designprint/core/VrkPrtSub.h"
#include "platform/text/Cp932.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using printfixtures::folder;
using printfixtures::sheet;

// Folder T (a sheet of its own, sub-folders F1 and F2); F1 holds F11 (with
// a sheet and F111, which holds F1111 and a sheet) and a sheet of its own.
CVrkSekkei tree()
{
    // Put together from the leaves up, because append stores a copy of the folder: a sheet added
    // to f111 after f11 has taken it would not reach the document.
    CVrkSekkei d;
    CVrkFol t = folder(QStringLiteral("T"), 1);
    t.tanka.append(sheet(QStringLiteral("t直下"), 0));
    CVrkFol f1 = folder(QStringLiteral("F1"), 1, 2);
    CVrkFol f11 = folder(QStringLiteral("F11"), 1, 3);
    CVrkFol f111 = folder(QStringLiteral("F111"), 1, 4);
    f111.fol.append(folder(QStringLiteral("F1111"), 1, 5));
    f111.tanka.append(sheet(QStringLiteral("s111"), 0));
    f11.fol.append(f111);
    f11.tanka.append(sheet(QStringLiteral("s11"), 0));
    f1.fol.append(f11);
    f1.tanka.append(sheet(QStringLiteral("s1"), 0));
    t.fol.append(f1);
    CVrkFol f2 = folder(QStringLiteral("F2"), 1, 2);
    f2.tanka.append(sheet(QStringLiteral("s2"), 0));
    t.fol.append(f2);
    d.fol.append(t);
    return d;
}

// Gives the first filled name column, counted from 1, with its text: Name[2] holding F11 reads
// 3F11. A row with all four columns empty reads as a dash and so still shows in the compared list.
QString where(const SoukatuRow& r)
{
    for (int i = 0; i < 4; ++i) {
        if (!r.Name[size_t(i)].isEmpty())
            return QString::number(i + 1) + r.Name[size_t(i)];
    }
    return QStringLiteral("-");
}

// Reads a CSV back as decoded lines. The last CR LF is cut off first, as the split would otherwise
// yield an extra empty line. A file that does not open gives an empty list.
QStringList csvLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString all = text::fromCp932(f.readAll());
    if (all.endsWith(QStringLiteral("\r\n")))
        all.chop(2);
    return all.split(QStringLiteral("\r\n"));
}

TEST(SoukatuWalk, SubFoldersComeBeforeOwnSheetsAndTopFolderSheetsAreLeftOut)
{
    QStringList order;
    // t直下 hangs directly under the top folder and must not show up. By depth F1111 would need a
    // fifth column, but it shares column 4 with its parent F111, and so does the sheet s111.
    VrkPrtSoukatu::Walk(tree(), 0, [&](const SoukatuRow& r) { order << where(r); });
    // Below the four name columns rows stand under 細別 and the walk goes on.
    EXPECT_EQ(order, (QStringList{"1T", "2F1", "3F11", "4F111", "4F1111", "4s111", "4s11", "3s1",
                                  "2F2", "3s2"}));
}

TEST(SoukatuWalk, RowTextsBySideAndAmountChoice)
{
    CVrkSekkei source = printfixtures::document();
    source.fol[0].fol[0].Suryo = QStringLiteral("1234.567");
    source.fol[0].fol[0].kingakuGen = QStringLiteral("1234567");
    CVrkTanka& s = source.fol[0].fol[0].tanka[0];
    s.Hen.Suryo = QStringLiteral("3.5");
    s.Hen.tanka = QStringLiteral("620.5");
    s.gou = QStringLiteral("7");
    s.gouHyomei = QStringLiteral("号");
    CVrkSekkei copy;
    ASSERT_EQ(VrkPrtSub::BuildPrintSekkei(2, 0, source, copy), 0);

    // With kananuki at 1 the unit prices and amounts are blank while names, quantities and 号
    // numbers stay, so only the money texts change between the two rounds.
    for (qint32 kananuki : {0, 1}) {
        QList<SoukatuRow> rows;
        VrkPrtSoukatu::Walk(copy, kananuki, [&](const SoukatuRow& r) { rows << r; });
        ASSERT_GE(rows.size(), 4);
        SCOPED_TRACE(kananuki);
        const SoukatuRow& f = rows[1]; // 工種A1
        EXPECT_EQ(f.Name[1], QStringLiteral("工種A1"));
        EXPECT_EQ(f.SuryoGen, QStringLiteral("1,234.56")); // two decimals, cut
        EXPECT_EQ(f.KingakuGen, kananuki ? QString() : QStringLiteral("1,234,567"));
        EXPECT_TRUE(f.TankaGen.isEmpty());
        const SoukatuRow& r = rows[2];
        EXPECT_EQ(r.Name[2], QStringLiteral("掘削"));
        EXPECT_EQ(r.SuryoHen, QStringLiteral("3.5"));
        EXPECT_EQ(r.TankaHen, kananuki ? QString() : QStringLiteral("620.5"));
        EXPECT_EQ(r.Gou + r.GouHyomei, QStringLiteral("7号"));
        // The summary lines carry their title and amounts only.
        const auto sum = std::find_if(rows.begin(), rows.end(), [](const SoukatuRow& x) {
            return x.Name[0] == QStringLiteral("直接工事費");
        });
        ASSERT_NE(sum, rows.end());
        EXPECT_TRUE(sum->SuryoGen.isEmpty());
        EXPECT_TRUE(sum->Tani.isEmpty());
        EXPECT_EQ(sum->KingakuHen, kananuki ? QString() : QStringLiteral("1,100,000"));
    }
}

TEST(SoukatuPeriod, DaysCountBothEndsInTheSameEra)
{
    struct Case
    {
        const char* era;
        const char* from[3];
        const char* to[3];
        const char* days;
    };
    // Both end days count: 平成30/12/1 to 31/1/31 is 31 days of December plus 31 of January, 62. 令和5
    // is 2023, without a 29 February, so 28 February to 1 March is 2 days. Where no count can be
    // made the answer is an empty text, not zero.
    const Case cases[] = {
        {"令和", {"1", "5", "1"}, {"1", "5", "31"}, "31"},
        {"令和", {"5", "2", "28"}, {"5", "3", "1"}, "2"},
        {"令和", {"6", "2", "28"}, {"6", "3", "1"}, "3"}, // 2024 is a leap year
        {"平成", {"30", "12", "1"}, {"31", "1", "31"}, "62"},
        {"令和", {"５", "４", "１"}, {"5", "4", "10"}, "10"}, // full-width digits
        {"", {"2024", "4", "1"}, {"2024", "4", "2"}, "2"},    // Western years
        {"令和", {"5", "4", ""}, {"5", "4", "10"}, ""},
        {"令和", {"5", "2", "30"}, {"5", "3", "10"}, ""}, // no such day
        {"令和", {"5", "4", "10"}, {"5", "4", "1"}, ""},  // end before start
        {"天平", {"5", "4", "1"}, {"5", "4", "10"}, ""},  // an era not known
    };
    for (const Case& c : cases) {
        CVrkKojiTitle t;
        t.KokiJiNen = QString::fromUtf8(c.from[0]);
        t.KokiJiTuki = QString::fromUtf8(c.from[1]);
        t.KokiJiHi = QString::fromUtf8(c.from[2]);
        t.KokiItNen = QString::fromUtf8(c.to[0]);
        t.KokiItTuki = QString::fromUtf8(c.to[1]);
        t.KokiItHi = QString::fromUtf8(c.to[2]);
        EXPECT_EQ(VrkPrtSoukatu::kikanDays(t, QString::fromUtf8(c.era)), QString::fromUtf8(c.days))
            << c.era << c.from[0] << "/" << c.from[1] << "/" << c.from[2];
    }
}

class SoukatuFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        printfixtures::tableNames();
        VrkDec::gKit.nengou = QStringLiteral("令和");
        doc = printfixtures::document();
        // These 25 sheets go into 工種A2 and bring the document to 35 rows: two full blocks of 13
        // and a third with 9.
        for (int i = 0; i < 25; ++i)
            doc.fol[0].fol[1].tanka.append(sheet(QStringLiteral("S%1").arg(i), 0));
        CVrkKojiTitle& t = doc.Title;
        t.Kojimei = QStringLiteral("テスト\"工事\"");
        t.KokiJiNen = QStringLiteral("6");
        t.KokiJiTuki = QStringLiteral("4");
        t.KokiJiHi = QStringLiteral("1");
        t.KokiItNen = QStringLiteral("6");
        t.KokiItTuki = QStringLiteral("10");
        t.KokiItHi = QStringLiteral("31");
        t.Setumei2 = QStringLiteral("説明2");
        // Above the 2,147,483,647 a signed 32-bit integer holds, so an amount narrowed on its way
        // to the header would show.
        t.kojihi = vb::Currency::fromInteger(3300000000LL).value();
        param.UtiTitle = QStringLiteral("内訳");
        param.DanSu = 1;
    }

    ProgramState state;
    ScriptedMessages messages;
    CVrkSekkei doc;
    SoukatuParam param;
};

TEST_F(SoukatuFiles, CsvPagesFollowTheLayoutAndTheHeaderOpensTheLyingTable)
{
    param.InsatuYoshiki = 3;
    param.HeaderDisp = 1;
    param.HyoNameDisp = 1;
    param.HyoName = QStringLiteral("総括");
    param.PageDisp = 1;
    const QString path = state.programDir() + QStringLiteral("/総括.csv");
    ASSERT_EQ(VrkPrtSoukatu::WriteSoukatuCsv(doc, param, path), 0);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("CSVファイルを作成しました"));
    const QStringList lines = csvLines(path);
    ASSERT_GT(lines.size(), 20);
    EXPECT_EQ(lines[0], QStringLiteral("\"総括\""));
    EXPECT_EQ(lines[1], QStringLiteral("\"テスト\"\"工事\"\"設計書\"")); // quotes doubled
    // Both ends counted, April to October: 30 + 31 + 30 + 31 + 31 + 30 + 31 = 214 days.
    EXPECT_EQ(lines[4],
              QStringLiteral("\"工     期\",\"6年4月1日から\",\"6年10月31日まで\",\"214日間\""));
    EXPECT_EQ(lines[6], QStringLiteral(",\"説明2\""));
    EXPECT_TRUE(lines[9].startsWith(QStringLiteral("\"合計3,300,000,000円 (消費税等相当額")));
    // The first table block is numbered 1, then 13 rows of two lines a block.
    EXPECT_EQ(lines[13], QStringLiteral("\"P.1\""));
    EXPECT_EQ(lines[14], QStringLiteral("\"内訳\""));
    EXPECT_EQ(lines.indexOf(QStringLiteral("\"P.2\"")), 13 + 3 + 26);
}

TEST_F(SoukatuFiles, CsvValuesTakeTheSideAndItsBrackets)
{
    struct Case
    {
        qint32 danSu, side, kakkoGen, kakkoHen;
        const char* first;  // fields 7 to 9 of the sheet's first line
        const char* second; // fields 7 to 9 of its second line
    };
    // Both sides hold the same values, 2, 500 and 1,000, so the brackets alone tell which side was
    // written. With danSu 1 the chosen side fills the first line under its own bracket switch and
    // the second stays empty; with 2 the first line follows kakkoGen and the second kakkoHen.
    const Case cases[] = {
        {1, 0, 1, 0, R"x("'(2)","'(500)","'(1,000)")x", R"x("","","")x"},
        {1, 1, 1, 0, R"x("'2","'500","'1,000")x", R"x("","","")x"},
        {1, 1, 0, 1, R"x("'(2)","'(500)","'(1,000)")x", R"x("","","")x"},
        {2, 0, 0, 1, R"x("'2","'500","'1,000")x", R"x("'(2)","'(500)","'(1,000)")x"},
        {2, 0, 0, 0, R"x("'2","'500","'1,000")x", R"x("2","'500","'1,000")x"},
    };
    const QString path = state.programDir() + QStringLiteral("/総括.csv");
    for (const Case& c : cases) {
        param.DanSu = c.danSu;
        param.Sekkeikubun = c.side;
        param.KakkoGen = c.kakkoGen;
        param.KakkoHen = c.kakkoHen;
        ASSERT_EQ(VrkPrtSoukatu::WriteSoukatuCsv(doc, param, path), 0);
        const QStringList lines = csvLines(path);
        // indexOf matches a pattern against the whole string, hence the trailing .* here. The two
        // empty fields in front pick the line where 掘削 stands in the third name column.
        const qsizetype at =
            lines.indexOf(QRegularExpression(QStringLiteral("^\"\",\"\",\"掘削\".*")));
        ASSERT_GT(at, 0);
        SCOPED_TRACE(c.first);
        EXPECT_TRUE(lines[at].contains(QString::fromUtf8(c.first))) << qPrintable(lines[at]);
        EXPECT_EQ(lines[at + 1],
                  R"x("","","","","","",)x" + QString::fromUtf8(c.second) + R"x(,"")x");
    }
    // A file that cannot be written is reported and nothing is claimed.
    EXPECT_NE(VrkPrtSoukatu::WriteSoukatuCsv(doc, param, state.programDir() + "/no/x.csv"), 0);
    EXPECT_TRUE(
        messages.lastPrompt().startsWith(QStringLiteral("CSV作成前処理中にエラーが発生しました")));
}

// A cell the plan does not hold reads as an empty text, just like a cell without text, so an empty
// result does not prove that the cell exists.
QString cellText(const xlsx::Sheet& sheet, int row, int col)
{
    const xlsx::Cell* c = sheet.cell(row, col);
    return c ? c->text : QString();
}

TEST_F(SoukatuFiles, WorkbookBlocksHoldThirteenRowsWithEveryFolder)
{
    // 工事区分A, 工種A1 with 2 sheets, 工種A2 with 25, then five top folders.
    const QList<VrkPrtExcel::SoukatuExcelPage> pages = VrkPrtExcel::CollectRows(doc, 0);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[0].rows.size(), 13);
    EXPECT_EQ(pages[2].rows.size(), 35 - 26);
    EXPECT_EQ(pages[0].rows[0][0], QStringLiteral("工事区分A"));
    EXPECT_EQ(pages[0].rows[2][3], QStringLiteral("掘削"));

    xlsx::SheetPlan plan;
    param.DanSu = 2;
    param.KakkoHen = 1;
    ASSERT_EQ(VrkPrtExcel::BuildPlan(doc, param, plan), 0);
    ASSERT_EQ(plan.sheets.size(), 1u);
    const xlsx::Sheet& table = plan.sheets[0];
    EXPECT_EQ(table.name(), QStringLiteral("表"));
    // A block is 15 sheet rows: title, column heads and 13 rows. Counted from 0, the second block
    // has its title at row 15 and its heads at 16.
    EXPECT_EQ(cellText(table, 15, 0), QStringLiteral("内訳"));
    EXPECT_EQ(cellText(table, 16, 6), QStringLiteral("数    量"));
    // Both tiers share a cell, split by a line break. The bracketed value is padded on the left,
    // the quantity to 11 characters (10 spaces and 2), the amount to 16 (11 spaces and 1,000).
    EXPECT_EQ(cellText(table, 4, 6),
              QStringLiteral("2\n(") + QString(10, u' ') + QStringLiteral("2)"));
    EXPECT_EQ(cellText(table, 4, 8),
              QStringLiteral("1,000\n(") + QString(11, u' ') + QStringLiteral("1,000)"));
    EXPECT_EQ(cellText(table, 4, 9), QStringLiteral("摘要掘削\n"));
    // The third block begins at row 30 and ends at 30 + 14 = 44, though only 9 of its rows are
    // filled: the frame covers the full block height.
    EXPECT_TRUE(table.cell(44, 0)->format.borders & xlsx::BorderBottom); // third block's frame
    EXPECT_TRUE(table.page.landscape);
    EXPECT_TRUE(table.page.header.startsWith(QStringLiteral("&L")));

    // KakkoHen is still 1 from above, so side 1 prints in brackets on the single tier. The same
    // plan is handed in again, and its first sheet has to show the new options.
    param.Kananuki = 1;
    param.DanSu = 1;
    param.Sekkeikubun = 1;
    ASSERT_EQ(VrkPrtExcel::BuildPlan(doc, param, plan), 0);
    EXPECT_EQ(cellText(plan.sheets[0], 4, 6),
              QStringLiteral("(") + QString(10, u' ') + QStringLiteral("2)"));
    EXPECT_EQ(cellText(plan.sheets[0], 4, 8), QString());
}

TEST_F(SoukatuFiles, HeaderSheetAloneOrNothingToWrite)
{
    doc.fol.clear();
    param.HeaderDisp = 1;
    param.HyoNameDisp = 1;
    param.HyoName = QStringLiteral("A&B");
    xlsx::SheetPlan plan;
    ASSERT_EQ(VrkPrtExcel::BuildPlan(doc, param, plan), 0);
    ASSERT_EQ(plan.sheets.size(), 1u);
    const xlsx::Sheet& h = plan.sheets[0];
    EXPECT_EQ(h.name(), QStringLiteral("ヘッダ"));
    // A single ampersand starts a code in an Excel page header, so one in the name is doubled to
    // print as itself.
    EXPECT_TRUE(h.page.header.endsWith(QStringLiteral("A&&B")));
    EXPECT_EQ(cellText(h, 2, 2),
              QStringLiteral("令和6年 4月 1日から  令和6年10月31日まで      214日間"));
    EXPECT_EQ(h.cell(9, 2)->format.dotted, xlsx::BorderTop | xlsx::BorderBottom);
    EXPECT_FALSE(h.cell(10, 2)->format.dotted & xlsx::BorderBottom);

    // With no folders and no header sheet nothing remains to write; the call must fail and leave
    // no file behind.
    param.HeaderDisp = 0;
    QString message;
    const QString path = state.programDir() + QStringLiteral("/総括.xlsx");
    EXPECT_EQ(VrkPrtExcel::WriteSoukatuExcel(doc, param, path, message), -1);
    EXPECT_EQ(message, QStringLiteral("出力すべきデータがありません"));
    EXPECT_FALSE(QFile::exists(path));
    param.HeaderDisp = 1;
    ASSERT_EQ(VrkPrtExcel::WriteSoukatuExcel(doc, param, path, message), 0) << qPrintable(message);
    QProcess unzip;
    // An xlsx file is a zip archive, and -p sends the named part to standard output.
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), path, QStringLiteral("xl/styles.xml")});
    unzip.waitForFinished();
    EXPECT_TRUE(
        QString::fromUtf8(unzip.readAllStandardOutput()).contains(QStringLiteral("dotted")));
}

// A page header or footer past the 255 characters a sheet holds (a table
// name or footer edited by hand in the settings) is left out of its sheet
// alone: the rest of the workbook is written, the other page set-up kept.
TEST_F(SoukatuFiles, APageSetUpASheetCannotTakeIsLeftOutAlone)
{
    param.HeaderDisp = 1;
    param.HyoNameDisp = 1;
    param.HyoName = QString(300, QChar(u'表'));
    param.PageDisp = 1;
    param.FooterDisp = 1;
    VrkDec::gHyomeiFoot.Footer = QString(300, QChar(u'フ'));
    QString message;
    const QString path = state.programDir() + QStringLiteral("/総括.xlsx");
    ASSERT_EQ(VrkPrtExcel::WriteSoukatuExcel(doc, param, path, message), 0) << qPrintable(message);
    EXPECT_EQ(message, QString());
    // Unpacks one part of the workbook as text. A part that is not there gives an empty text, so a
    // check that a word is missing only counts beside one that finds a word in the same part.
    const auto part = [&path](const char* name) {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QString::fromUtf8(name)});
        unzip.waitForFinished();
        return QString::fromUtf8(unzip.readAllStandardOutput());
    };
    const QString header = part("xl/worksheets/sheet1.xml");
    const QString table = part("xl/worksheets/sheet2.xml");
    EXPECT_TRUE(header.contains(QStringLiteral("<sheetData>")));
    EXPECT_FALSE(header.contains(QStringLiteral("oddHeader")));
    EXPECT_TRUE(table.contains(QStringLiteral("<oddHeader>")));
    EXPECT_TRUE(table.contains(QStringLiteral("P.&amp;P")));
    EXPECT_FALSE(table.contains(QStringLiteral("oddFooter")));
    EXPECT_TRUE(table.contains(QStringLiteral("landscape")));
    EXPECT_TRUE(part("xl/sharedStrings.xml").contains(QStringLiteral("内訳")));
}

} // namespace
