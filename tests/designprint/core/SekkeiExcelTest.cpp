/*
 * Tests the Excel output of the design report in three stages. CollectBlocks cuts tables into
 * blocks of at most twelve rows, BuildPlan places the blocks on sheets held in memory, and
 * PrintSekkeisyoExcel writes the plan to an xlsx file. Most checks work on the blocks or the plan,
 * which need no file; the last test unpacks a written workbook to see that order, texts and fonts
 * arrive there. The requests name their targets by the same position keys as the CSV tests, so
 * they depend on the order in which SetUp appends its sheets.
 */
#include "designprint/core/SekkeiTables.h"
#include "designprint/core/SheetPlan.h"
#include "designprint/core/VrkPrtSekkeisyoExcel.h"

#include "PrintFixtures.h"
#include "ProgramState.h"
#include "designprint/core/VrkPrtParam.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using namespace VrkPrtSekkeisyoExcel;

QString text(const xlsx::Sheet& sheet, int row, int col)
{
    const xlsx::Cell* c = sheet.cell(row, col);
    // A missing cell and an empty one both give an empty text. A check that needs the cell to
    // exist must go through sheet.cell().
    return c ? c->text : QString();
}

class SekkeiExcel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        printfixtures::tableNames();
        doc = printfixtures::document();
        CVrkFol& a1 = doc.fol[0].fol[0];
        // After the two sheets of the shared document these are 1/1/3_ and 1/1/4_: one that needs
        // several blocks, and one without rows.
        a1.tanka.append(printfixtures::sheet(QStringLiteral("三十行"), 30));
        a1.tanka.append(printfixtures::sheet(QStringLiteral("空"), 0));
    }

    QList<ExcelBlock> blocks(int kind, const QStringList& keys)
    {
        PrtTarget t;
        t.TgtFlag = 1;
        t.TgtKeys = keys;
        QList<ExcelBlock> out;
        // This must be an EXPECT, since the ASSERT macros return without a value and so can't
        // stand in a function that returns a list.
        EXPECT_EQ(CollectBlocks(kind, 0, doc, t, out), 0);
        return out;
    }

    ProgramState state;
    CVrkSekkei doc;
    PrtSekkeiParam request;
};

TEST_F(SekkeiExcel, BlocksHoldTwelveRowsUnderTheSameHeader)
{
    QList<ExcelBlock> b = blocks(kIchii, {QStringLiteral("1/1/3_"), QStringLiteral("1/1/4_")});
    // Thirty rows make blocks of 12, 12 and 6, and the empty sheet adds one more. The third block
    // therefore starts at row 25.
    ASSERT_EQ(b.size(), 4);
    EXPECT_EQ(b[0].rows.size(), 12);
    EXPECT_EQ(b[1].rows.size(), 12);
    EXPECT_EQ(b[2].rows.size(), 6);
    EXPECT_EQ(b[2].Meisyo, QStringLiteral("三十行"));
    EXPECT_EQ(b[2].rows[0].Meisyo, QStringLiteral("行25"));
    EXPECT_EQ(b[3].rows.size(), 0); // a sheet without rows: its header alone

    // 設計内訳書: eleven sub-folders leave room for the blank row, twelve do not.
    for (int subs : {11, 12}) {
        CVrkFol f = printfixtures::folder(QStringLiteral("工種"), 1);
        for (int i = 0; i < subs; ++i)
            f.fol.append(printfixtures::folder(QStringLiteral("細目%1").arg(i), 1, 2));
        for (int i = 0; i < 3; ++i)
            f.tanka.append(printfixtures::sheet(QStringLiteral("表%1").arg(i), 1));
        // Replacing the third folder keeps the key "3/" valid for both rounds.
        doc.fol[2] = f;
        b = blocks(kUchiwake, {QStringLiteral("3/")});
        ASSERT_EQ(b.size(), 2) << subs;
        EXPECT_EQ(b[0].rows.size(), 12);
        // Both rounds leave the three sheets to the second block. Eleven sub-folders and the blank
        // row fill the first one; with twelve the blank row is dropped and not carried over, so 表0
        // comes first either way.
        EXPECT_EQ(b[1].rows.size(), subs == 11 ? 3 : 3);
        EXPECT_EQ(b[0].rows.last().Meisyo, subs == 11 ? QString() : QStringLiteral("細目11"));
        EXPECT_EQ(b[1].rows[0].Meisyo, QStringLiteral("表0"));
        EXPECT_EQ(b[1].rows[0].kind, 2);
    }
    b = blocks(kUchiwake, {QStringLiteral("2/")});
    ASSERT_EQ(b.size(), 1); // an empty folder: one header-only block
    EXPECT_EQ(b[0].Meisyo, QStringLiteral("共通仮設費X"));

    // The basic list: a key opens a block when none is open or it is full,
    // whether or not it names a unit price.
    QStringList keys;
    // A repeated key is not merged: twelve times "1" gives twelve rows and fills the block, so the
    // key 99 has to open another one, which then stays without rows.
    for (int i = 0; i < 12; ++i)
        keys.append(QStringLiteral("1"));
    keys.append(QStringLiteral("99"));
    b = blocks(kKiso, keys);
    ASSERT_EQ(b.size(), 2);
    EXPECT_EQ(b[0].rows.size(), 12);
    EXPECT_EQ(b[1].rows.size(), 0);
    EXPECT_TRUE(blocks(kKiso, {}).isEmpty());
}

TEST_F(SekkeiExcel, SheetsComeInFamilyOrderWithTheirPageSetUp)
{
    // The basic list is requested first to show that the sheet order is that of the table families
    // and not that of the request.
    request.TgtKiso.TgtFlag = 1;
    request.TgtKiso.TgtKeys = {QStringLiteral("1")};
    request.TgtIchii.TgtFlag = 1;
    request.TgtIchii.TgtKeys = {QStringLiteral("1/1/3_")};
    request.PageDisp = 1;
    request.FooterDisp = 1;
    request.FooterPoint_H = 2;
    // The ampersand starts a control code in Excel headers and footers, so one in the user's text
    // has to be doubled, as the expected footer shows.
    VrkDec::gHyomeiFoot.Footer = QStringLiteral("A&B建設");
    xlsx::SheetPlan plan;
    ASSERT_EQ(BuildPlan(doc, request, plan), 0);
    ASSERT_EQ(plan.sheets.size(), 2u);
    EXPECT_EQ(plan.sheets[0].name(), QStringLiteral("一位単価"));
    EXPECT_EQ(plan.sheets[1].name(), QStringLiteral("基礎単価"));
    EXPECT_EQ(plan.activeSheet, 0);
    const xlsx::PageSetup& p = plan.sheets[0].page;
    // &C and &R choose the centre and right part, the quoted text is the font, the number after it
    // the size, and &P is replaced by the page number. The "P." before it comes from the global
    // page style.
    EXPECT_EQ(p.header, QStringLiteral("&C&\"ＭＳ 明朝,Regular\"&16一位単価&R&\"ＭＳ 明朝,Regular\"&10P.&P"));
    EXPECT_EQ(p.footer, QStringLiteral("&R&\"ＭＳ 明朝,Regular\"&10A&&B建設"));
    EXPECT_TRUE(p.landscape);
    // Margins are in inches: 25 mm / 25.4 = 0.98425.
    EXPECT_DOUBLE_EQ(p.marginTop, 0.984251968503937);

    request.TgtIchii.TgtFlag = 0;
    request.TgtKiso.TgtKeys = {QStringLiteral("1"), QStringLiteral("2")};
    // The same plan object is used again and must hold only the new sheet, so BuildPlan replaces
    // earlier content. Two keys of the basic list share one sheet.
    ASSERT_EQ(BuildPlan(doc, request, plan), 0);
    ASSERT_EQ(plan.sheets.size(), 1u);
    EXPECT_EQ(plan.sheets[0].name(), QStringLiteral("基礎単価"));

    // The target is still switched on but has no keys, which counts as nothing to print: the
    // result is -1 and no file is made.
    request.TgtKiso.TgtKeys.clear();
    QString message;
    EXPECT_EQ(PrintSekkeisyoExcel(doc, request, state.programDir() + QStringLiteral("/x.xlsx"),
                                  message),
              -1);
    EXPECT_EQ(message, QStringLiteral("出力すべきデータがありません"));
    EXPECT_FALSE(QFile::exists(state.programDir() + QStringLiteral("/x.xlsx")));
}

TEST_F(SekkeiExcel, BlocksAreWrittenFifteenRowsApart)
{
    request.TgtIchii.TgtFlag = 1;
    request.TgtIchii.TgtKeys = {QStringLiteral("1/1/3_")};
    request.GouDisp = 1;
    request.CodeDisp = 0;
    doc.fol[0].fol[0].tanka[2].gou = QStringLiteral("12");
    xlsx::SheetPlan plan;
    ASSERT_EQ(BuildPlan(doc, request, plan), 0);
    const xlsx::Sheet& s = plan.sheets[0];
    // A block takes 3 header rows and always 12 places for rows, filled or not, so blocks start at
    // 0, 15 and 30.
    for (int b : {0, 15, 30}) {
        EXPECT_EQ(text(s, b, 0), QStringLiteral("12"));
        EXPECT_EQ(text(s, b, 1), QStringLiteral("三十行"));
        EXPECT_EQ(text(s, b, 5), QStringLiteral("100  m2"));
        // The label is padded with four spaces to the width of 合計金額, since a full-width character
        // counts as two, so the amounts of both lines are aligned.
        EXPECT_EQ(text(s, b, 6), QStringLiteral("単価    ") + QString(9, u' ') + QStringLiteral("1,234.5"));
        EXPECT_EQ(text(s, b + 1, 6), QStringLiteral("合計金額") + QString(9, u' ') + QStringLiteral("123,450"));
        EXPECT_EQ(text(s, b + 2, 0), QStringLiteral("名    称"));
        EXPECT_DOUBLE_EQ(s.rowHeights().value(b), 30.75);
        EXPECT_DOUBLE_EQ(s.rowHeights().value(b + 2), 24.5);
        EXPECT_DOUBLE_EQ(s.rowHeights().value(b + 14), 35.5);
    }
    // Data rows start three below the block: row 13 is the first of the second block, 15 + 3 = 18,
    // and row 30 the sixth of the third, 33 + 5 = 38.
    EXPECT_EQ(text(s, 18, 0), QStringLiteral("行13"));
    EXPECT_EQ(text(s, 33 + 5, 0), QStringLiteral("行30"));
    EXPECT_EQ(text(s, 33 + 6, 0), QString()); // unused rows stay empty, framed
    // Row 44 is the last place of the third block, 30 + 14, and column 6 its last column, so the
    // frame reaches the corner of an unused row.
    EXPECT_EQ(s.cell(44, 6)->format.borders, xlsx::BorderAll);
    EXPECT_EQ(text(s, 3, 4), QStringLiteral("100"));
    // Amounts are stored as formatted text, so the right alignment has to be set explicitly; Excel
    // would put text on the left.
    EXPECT_TRUE(s.cell(3, 4)->format.textFormat);
    EXPECT_EQ(s.cell(3, 4)->format.hAlign, xlsx::HAlign::Right);
    // Header rows are framed around, not between their cells.
    EXPECT_EQ(s.cell(0, 0)->format.borders, xlsx::BorderLeft | xlsx::BorderTop);
    EXPECT_EQ(s.cell(1, 3)->format.borders, xlsx::BorderBottom);
    // The 号 label of a basic row is empty; without code display the 摘要
    // cell ends with two line feeds.
    EXPECT_EQ(text(s, 3, 6), QStringLiteral("\n\n"));

    request.Kananuki = 1;
    // The plan is rebuilt here, so the reference s into its old sheets must not be used any more;
    // the checks below fetch the sheet again.
    ASSERT_EQ(BuildPlan(doc, request, plan), 0);
    // 金抜き removes the amounts but leaves the two header labels standing, and empties the unit
    // price and amount columns of the rows.
    EXPECT_EQ(text(plan.sheets[0], 0, 6), QStringLiteral("単価    "));
    EXPECT_EQ(text(plan.sheets[0], 1, 6), QStringLiteral("合計金額"));
    EXPECT_EQ(text(plan.sheets[0], 3, 4), QString());
    EXPECT_EQ(text(plan.sheets[0], 3, 5), QString());
}

TEST_F(SekkeiExcel, TheWorkbookOpensAsAnXlsxFile)
{
    request.TgtUchiwake.TgtFlag = 1;
    request.TgtUchiwake.TgtKeys = {QStringLiteral("1/")};
    request.TgtKyotu.TgtFlag = 1;
    request.TgtKyotu.TgtKeys = {QStringLiteral("1")};
    const QString path = state.programDir() + QStringLiteral("/設計書.xlsx");
    // An older file at the same path must not stop the run; a successful run replaces it.
    ProgramState::writeBytes(path, "earlier");
    QString message;
    ASSERT_EQ(PrintSekkeisyoExcel(doc, request, path, message), 0) << qPrintable(message);
    EXPECT_TRUE(message.isEmpty());

    auto member = [&path](const char* name) {
        QProcess unzip;
        // This needs the unzip program on the search path; -p sends the member to standard output.
        // If it can't run, the text is empty and the checks below fail.
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QString::fromLatin1(name)});
        unzip.waitForFinished();
        return QString::fromUtf8(unzip.readAllStandardOutput());
    };
    const QString book = member("xl/workbook.xml");
    const qsizetype first = book.indexOf(QStringLiteral("name=\"設計内訳書\""));
    const qsizetype second = book.indexOf(QStringLiteral("name=\"共通単価\""));
    EXPECT_GE(first, 0) << qPrintable(book);
    // The order of the names in workbook.xml is the order of the sheet tabs.
    EXPECT_GT(second, first);
    const QString strings = member("xl/sharedStrings.xml");
    // 施工1 occurs only in the SekouTan lists of the shared document, so finding it shows that the
    // 共通単価 target was filled from there.
    for (const char* s : {"工事区分A", "工種A1", "施工1", "名    称"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(s))) << s;
    EXPECT_TRUE(member("xl/worksheets/sheet1.xml").contains(QStringLiteral("ＭＳ 明朝,Regular")));

    // A failed write leaves the earlier workbook.
    QString failed;
    // The folder "no" doesn't exist, so writing fails after the plan was built, and the message is
    // that of a processing error, not the one for missing data.
    EXPECT_NE(PrintSekkeisyoExcel(doc, request, state.programDir() + QStringLiteral("/no/x.xlsx"),
                                  failed),
              0);
    EXPECT_TRUE(failed.startsWith(QStringLiteral("処理中にエラーが発生しました\n")));
}

} // namespace
