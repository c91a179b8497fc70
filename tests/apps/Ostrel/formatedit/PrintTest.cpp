/*
 * Tests the sample print of a format: the table sheets, the cover and the preview that shows them.
 * Print turns a format record into pages, and most tests search a page's recorded drawing
 * operations for a text, its row, its alignment or a ruled line, so nothing has to be compared as
 * an image. The sheet builder and the row and line helpers share one table geometry and have to be
 * changed together. The preview tests set up a CLayer document by hand and check the size of the
 * sheet in the window and the limit on pages and layers.
 */
#include "apps/Ostrel/formatedit/Print.h"

#include "FormTesting.h"
#include "PageInk.h"
#include "report/gui/CLayer.h"
#include "report/gui/MakeMeta.h"
#include "report/ui/frmPrev.h"
#include "tools/vrkfmtgen/ShippedFormats.h"

#include <QScrollBar>

#include <gtest/gtest.h>

#include <cmath>

using formtesting::child;
using Op = MakeMeta::Op;

namespace {

// Eight columns sharing 180 mm: widths 10 … 17 (H = 108), none a lower line.
FmtRecord sheet(int rows, bool totals, int style)
{
    FmtRecord f;
    const char* const names[] = {"名称", "規格", "単位", "数量", "単価", "金額", "摘要", "メモ"};
    for (int i = 0; i < 8; ++i) {
        FmtHyoSet1& c = f.HyoSet1[std::size_t(i)];
        c.HyoujiJun = i + 1;
        c.KihonMeisyo = QString::fromUtf8(names[i]);
        // The title differs from the basic name by one character, so an exact search can tell a
        // column's title from its row texts.
        c.HyoujiMeisyo = c.KihonMeisyo + QStringLiteral("欄");
        c.TName = c.dName = QStringLiteral("ＭＳ 明朝");
        c.TSize = c.dSize = 9;
        c.KoumokuHaba = 10 + i;
    }
    // The table runs from 15 to 195 mm across and starts 30 mm down, with an 8 mm title band and
    // then 10 mm for each row: 15 rows end at 188 mm. The helper rowAt and the line checks depend
    // on these numbers, and the values are given by position, so their order matters.
    f.HyoSet2 = {15,    30,    195, 30 + 8 + 10.0f * rows, rows, 3, 2, 2, 1, false, 0, totals,
                 style, false, 1};
    f.Header.TName = f.Footer.TName = QStringLiteral("ＭＳ 明朝");
    f.Header.TSize = f.Footer.TSize = 10;
    return f;
}

// Texts of a page whose text is exactly t.
std::vector<const Op*> textsOf(const MakeMeta& page, const QString& t)
{
    // The results point into the page's own list of operations, so the pages must stay alive while
    // they are used.
    std::vector<const Op*> found;
    for (const Op& op : page.ops()) {
        if (op.kind == Op::Kind::Text && op.text == t)
            found.push_back(&op);
    }
    return found;
}

// The row a text stands in, by its top (0.02 mm units) on a sheet whose rows
// start at 38 mm and are 10 mm high.
int rowAt(const Op& op)
{
    // Fifty units make a millimetre: y = 7450 is 149 mm, and (149 - 38) / 10 = 11.1 gives row 11.
    // floor rather than a plain cast keeps a text just above the rows from counting as row 0: it
    // gives -1.
    return int(std::floor((op.points[0].y() / 50.0 - 38) / 10));
}

// Counts lines that run from exactly this top to exactly this bottom, both in 0.02 mm units and
// drawn downwards. Shorter lines are left out.
int verticalLines(const MakeMeta& page, int top, int bottom)
{
    int n = 0;
    for (const Op& op : page.ops()) {
        if (op.kind == Op::Kind::Line && op.points[0].x() == op.points[1].x() &&
            op.points[0].y() == top && op.points[1].y() == bottom)
            ++n;
    }
    return n;
}

TEST(PrintTotals, TotalAndPerUnitLinesFollowTheStyle)
{
    // The ten sample rows take rows 0 to 9. With ten rows to a page the total therefore opens page
    // two. With twelve, styles 0 and 1 put it in the last row, 11, and style 2 right after the
    // samples, in row 10. Styles 3 to 5 add the per-unit line: style 3 moves both lines to a new
    // page, 4 and 5 use rows 10 and 11. With eleven rows, style 5 leaves the total in row 10 and
    // carries the per-unit line over.
    struct Case
    {
        int rows;
        int style;
        int pages;
        int totalPage; // 0-based
        int totalRow;
        int perUnitPage; // -1: none
        int perUnitRow;
    } cases[] = {
        {10, 0, 2, 1, 0, -1, 0},  {10, 1, 2, 1, 0, -1, 0},  {10, 2, 2, 1, 0, -1, 0},
        {10, 3, 2, 1, 0, 1, 1},   {10, 4, 2, 1, 0, 1, 1},   {10, 5, 2, 1, 0, 1, 1},
        {12, 0, 1, 0, 11, -1, 0}, {12, 1, 1, 0, 11, -1, 0}, {12, 2, 1, 0, 10, -1, 0},
        {12, 3, 2, 1, 0, 1, 1},   {12, 4, 1, 0, 10, 0, 11}, {12, 5, 1, 0, 10, 0, 11},
        {11, 5, 2, 0, 10, 1, 0},  {11, 1, 1, 0, 10, -1, 0},
    };
    for (const Case& c : cases) {
        const auto pages = Print::SheetPages(sheet(c.rows, true, c.style));
        const QString label = QStringLiteral("rows %1 style %2").arg(c.rows).arg(c.style);
        ASSERT_EQ(int(pages.size()), c.pages) << label.toStdString();
        // Counts the pages on which the total was met, so a wrong page number in the table cannot
        // let a case pass without its checks.
        int found = 0;
        for (int p = 0; p < c.pages; ++p) {
            const auto totals = textsOf(*pages[std::size_t(p)], QStringLiteral("合 計 金 額"));
            const auto amounts = textsOf(*pages[std::size_t(p)], QStringLiteral("129,024"));
            const auto perUnit =
                textsOf(*pages[std::size_t(p)], QStringLiteral("100.01mm当たり単価"));
            if (p == c.totalPage) {
                ASSERT_EQ(totals.size(), 1u) << label.toStdString();
                EXPECT_EQ(rowAt(*totals[0]), c.totalRow) << label.toStdString();
                ASSERT_EQ(amounts.size(), 1u);
                EXPECT_EQ(rowAt(*amounts[0]), c.totalRow) << label.toStdString();
                ++found;
            } else {
                // The total must also be absent from the other pages, not just present on the
                // right one.
                EXPECT_TRUE(totals.empty()) << label.toStdString();
            }
            if (p == c.perUnitPage) {
                ASSERT_EQ(perUnit.size(), 1u) << label.toStdString();
                EXPECT_EQ(rowAt(*perUnit[0]), c.perUnitRow) << label.toStdString();
            } else {
                EXPECT_TRUE(perUnit.empty()) << label.toStdString();
            }
        }
        EXPECT_EQ(found, 1);
    }
    // 表示しない: no total line at all.
    const auto plain = Print::SheetPages(sheet(12, false, 3));
    // With totals on, style 3 and twelve rows take two pages; without them the ten samples fit on
    // one.
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_TRUE(textsOf(*plain[0], QStringLiteral("合 計 金 額")).empty());
}

TEST(PrintSheet, TenSampleRowsTitlesAndRuledLines)
{
    const auto pages = Print::SheetPages(sheet(15, false, 0));
    ASSERT_EQ(pages.size(), 1u);
    const MakeMeta& page = *pages[0];
    // A finished page has its recording closed before it is handed out.
    EXPECT_FALSE(page.isRecording());
    // Portrait A4 in 0.1 mm.
    EXPECT_DOUBLE_EQ(page.MetaWidth(), 2000);
    for (int n = 1; n <= 10; ++n) {
        // Row numbers are padded to two digits, so 1 becomes "01" and the samples end with "10".
        const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        for (const QString& t :
             {QStringLiteral("名称") + nn, QStringLiteral("摘要") + nn + QStringLiteral("-3"),
              QStringLiteral("メモ--") + nn + QStringLiteral("-1")})
            ASSERT_EQ(textsOf(page, t).size(), 1u) << t.toStdString();
    }
    // Quantity, price and amount samples are the same in each row, hence ten equal texts instead
    // of numbered ones.
    EXPECT_EQ(textsOf(page, QStringLiteral("300,000")).size(), 10u);
    EXPECT_EQ(textsOf(page, QStringLiteral("1000.01")).size(), 10u);
    // The 金額 column right-aligns at its right border less 2 mm.
    const auto amounts = textsOf(page, QStringLiteral("300,000"));
    // The amount is the sixth column: the widths up to its right border add up to 75 of 108, so
    // the border is at 15 + 180 × 75 / 108 = 140 mm and the text ends at 138.
    const double right = 15 + 180.0 * (10 + 11 + 12 + 13 + 14 + 15) / 108;
    EXPECT_NEAR(amounts[0]->points[0].x() / 50.0, right - 2, 0.03);
    EXPECT_EQ(amounts[0]->align, MakeMeta::TA_RIGHT);
    // Titles centred in their slots; header and footer placeholders.
    EXPECT_EQ(textsOf(page, QStringLiteral("名称欄")).size(), 1u);
    EXPECT_EQ(textsOf(page, QStringLiteral("××××表（表名・フッタで入力）")).size(), 1u);
    EXPECT_EQ(textsOf(page, QStringLiteral("××××会社（表名・フッタで入力）")).size(), 1u);
    // Seven inner column lines from the top to the bottom of the table.
    EXPECT_EQ(verticalLines(page, 30 * 50, (38 + 150) * 50), 7);
}

TEST(PrintSheet, ZeroWidthColumnsKeepTheirBordersAndAllZeroDrawsNoText)
{
    FmtRecord f = sheet(10, false, 0);
    f.HyoSet1[2].KoumokuHaba = 0; // 単位
    const auto pages = Print::SheetPages(f);
    // 単位's slot has no width: its two borders fall together, both inside.
    EXPECT_EQ(verticalLines(*pages[0], 30 * 50, 138 * 50), 7);
    EXPECT_TRUE(textsOf(*pages[0], QStringLiteral("単位01")).empty());
    EXPECT_TRUE(textsOf(*pages[0], QStringLiteral("単位欄")).empty());

    // Now the widths add up to 0, so there is no sum to share the 180 mm by; the sheet must still
    // come out without a division going wrong.
    for (FmtHyoSet1& c : f.HyoSet1)
        c.KoumokuHaba = 0;
    const auto empty = Print::SheetPages(f);
    // Every border on TX2: no inner line; no title, no row text.
    EXPECT_EQ(verticalLines(*empty[0], 30 * 50, 138 * 50), 0);
    // What is left are the header and footer placeholders, which do not depend on the columns.
    for (const Op& op : empty[0]->ops()) {
        if (op.kind == Op::Kind::Text) {
            EXPECT_TRUE(op.text.startsWith(QStringLiteral("××××"))) << op.text.toStdString();
        }
    }
}

TEST(PrintSheet, LowerLinesShareTheirSlotAndTwoLineNamesWrap)
{
    FmtRecord f = sheet(10, false, 0);
    // A lower-line column takes the order number of the column above it, here 1, and the others
    // close up to 2 to 7, so eight columns stand in seven slots.
    f.HyoSet1[1].GedanHyouji = true; // 規格 under 名称
    f.HyoSet1[1].HyoujiJun = 1;
    for (int i = 2; i < 8; ++i)
        f.HyoSet1[std::size_t(i)].HyoujiJun = i;
    // Same width as the column above, so both halves of the slot agree.
    f.HyoSet1[1].KoumokuHaba = 10;
    const auto pages = Print::SheetPages(f);
    const auto name = textsOf(*pages[0], QStringLiteral("名称01"));
    const auto spec = textsOf(*pages[0], QStringLiteral("規格01"));
    ASSERT_EQ(name.size(), 1u);
    ASSERT_EQ(spec.size(), 1u);
    // Equal x shows the shared slot; the checks below place the two texts on either side of the
    // row's middle, 38 + 5 = 43 mm.
    EXPECT_EQ(name[0]->points[0].x(), spec[0]->points[0].x());
    // The lower half of the first 10 mm row.
    EXPECT_GT(spec[0]->points[0].y(), 43 * 50);
    EXPECT_LT(name[0]->points[0].y(), 43 * 50);
}

TEST(PrintCover, SampleValuesFillsAndOutlines)
{
    FmtRecord f;
    FmtText fixed;
    fixed.TText = QStringLiteral("御見積書");
    fixed.TSize = 24;
    fixed.THPos = 1;
    fixed.TX = 105;
    fixed.TY = 20;
    FmtText item = fixed;
    // From here the text comes from the named item and no longer from TText. The copy still holds
    // 御見積書, so the title being found exactly once proves that it is ignored.
    item.TKbn = 1;
    item.TDatMei = QStringLiteral("工事費");
    item.TSize = 11;
    FmtText unknown = item;
    unknown.TDatMei = QStringLiteral("存在しない項目");
    f.HyoshiText = {fixed, item, unknown};
    FmtGraph box;
    box.GKbn = 1;
    box.GX1 = 10;
    box.GY1 = 10;
    box.GX2 = 50;
    box.GY2 = 30;
    // The three figures differ in fill: style 1 leaves the box empty, the circle's 6 is the one
    // that is painted, and the line is not filled whatever its style.
    box.GFillStyle = 1;
    FmtGraph circle = box;
    circle.GKbn = 2;
    circle.GR = 5;
    circle.GFillStyle = 6;
    FmtGraph line = box;
    line.GKbn = 0;
    line.GFillStyle = 0;
    f.HyoshiGraph = {box, circle, line};
    // Lying paper, which makes the page 2850 wide instead of 2000.
    f.HyoSet2.YousiHoukou = 2;

    const auto pages = Print::CoverPages(f);
    ASSERT_EQ(pages.size(), 1u);
    const MakeMeta& page = *pages[0];
    EXPECT_DOUBLE_EQ(page.MetaWidth(), 2850);
    const auto title = textsOf(page, QStringLiteral("御見積書"));
    ASSERT_EQ(title.size(), 1u);
    // 24 pt is 84.7 tenths of a mm, rounded up as every printed text is.
    EXPECT_EQ(title[0]->font.height, 5 * 85);
    EXPECT_EQ(title[0]->align, MakeMeta::TA_CENTER);
    // The sample value for 工事費, printed in place of the item's name.
    EXPECT_EQ(textsOf(page, QStringLiteral("48,690,211")).size(), 1u);
    // The unknown item prints nothing.
    EXPECT_TRUE(textsOf(page, QString()).empty());
    // One fill (the circle's cross hatch, no pen), then three outlines.
    int fills = 0;
    int outlines = 0;
    for (const Op& op : page.ops()) {
        if (op.kind == Op::Kind::Text)
            continue;
        // A brush style other than 1 marks a painted area; style 1 paints nothing, so such an
        // operation is an outline. The circle is drawn twice, first its area and then its edge.
        // Its fill style 6 arrives as hatch 4, so the two numberings must not be mixed.
        if (op.brush.style != 1) {
            ++fills;
            EXPECT_EQ(op.kind, Op::Kind::Ellipse);
            EXPECT_EQ(op.brush.style, 2);
            EXPECT_EQ(op.brush.hatch, 4);
            EXPECT_EQ(op.pen.style, 5);
        } else {
            ++outlines;
        }
    }
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(outlines, 3);
}

// On the shipped covers each sample value stands in its own field: the year
// beside the format's own 「年度」, never over it or any other text.
TEST(PrintCover, ShippedCoversShowEachSampleInItsOwnField)
{
    for (const FmtRecord& format : {ShippedFormats::upright(), ShippedFormats::lying()}) {
        SCOPED_TRACE(format.HyoSet2.YousiHoukou);
        const auto pages = Print::CoverPages(format);
        ASSERT_EQ(pages.size(), 1u);
        const PageInk::Page ink = PageInk::of(*pages[0]);
        EXPECT_TRUE(ink.overflows().isEmpty()) << ink.overflows().join(u'\n').toStdString();
        // The full-width digits are the sample and 年度 belongs to the format; finding them as one
        // run shows that they stand side by side.
        EXPECT_TRUE(ink.shownText().contains(QStringLiteral("１２年度")));
    }
}

TEST(PrintSamples, CompositeTitleAndSharedItems)
{
    EXPECT_EQ(Print::SheetSample(QStringLiteral("合成タイトル")),
              QStringLiteral("筋芝工(芝付工)100.01mm当たり表名－００１"));
    // Different item names may share one sample, as these two do, while telephone and fax must
    // remain distinguishable on the print.
    EXPECT_EQ(Print::CoverSample(QStringLiteral("宛て先１")),
              Print::CoverSample(QStringLiteral("発注者")));
    EXPECT_NE(Print::CoverSample(QStringLiteral("ＴＥＬ")),
              Print::CoverSample(QStringLiteral("ＦＡＸ")));
}

TEST(PrintPreview, FittedAndDoubledSheetGeometry)
{
    constexpr double root2 = 1.41421356237;
    CLayer doc;
    doc.MappingFlag = true;
    doc.PreviewZoom = CLayer::Zoom::Double;
    doc.CountLimit = Print::kCountLimit;
    auto meta = std::make_shared<MakeMeta>();
    // The page is recorded and closed first, and the document needs its page and layer before the
    // recording can be put in. Pages and layers are counted from 1.
    meta->CreateMeta(2000, 2850);
    meta->CloseMeta();
    doc.AddPage();
    doc.AddLayer(1, 1);
    doc.SetLayer(1, 1, meta);
    struct Case
    {
        int orientation;
        // Each orientation gets one wide and one tall window, so that both the width and the
        // height get to limit the sheet.
        QSize window;
    } cases[] = {{1, {900, 700}}, {1, {500, 1100}}, {2, {1100, 500}}, {2, {700, 900}}};
    for (const Case& c : cases) {
        // Set before the form is built, so that the form lays out its sheet for this orientation
        // from the start.
        doc.PaperOrientation = c.orientation;
        frmPrev form(&doc);
        form.resize(c.window);
        form.show();
        auto* frame = child<QWidget>(&form, "picWaku");
        auto* sheetBox = child<QWidget>(&form, "picHyo");
        const double fw = frame->width();
        const double fh = frame->height();
        const bool landscape = c.orientation == 2;
        // True when the width is the tighter limit. An upright sheet in a frame of 400 by 700 has
        // 700 > 566, so it becomes 380 wide and 537 high; in 800 by 500 the height decides, giving
        // 475 high and 336 wide. 95 % of the limiting side is used, which leaves 2.5 % at each
        // end.
        const bool byWidth = landscape ? fh * root2 > fw : fh > fw * root2;
        const double w = byWidth ? 0.95 * fw : (landscape ? 0.95 * fh * root2 : 0.95 * fh / root2);
        const double h = byWidth ? (landscape ? w / root2 : w * root2) : 0.95 * fh;
        EXPECT_NEAR(sheetBox->width(), w, 1.5) << c.orientation << " " << c.window.width();
        EXPECT_NEAR(sheetBox->height(), h, 1.5) << c.orientation << " " << c.window.width();
        if (byWidth)
            EXPECT_NEAR(sheetBox->x(), 0.025 * fw, 1);
        else
            EXPECT_NEAR(sheetBox->y(), 0.025 * fh, 1);
        // Beside the frame, disabled while the sheet fits.
        auto* hbar = child<QScrollBar>(&form, "hsbPicture");
        auto* vbar = child<QScrollBar>(&form, "vsbPicture");
        EXPECT_EQ(hbar->y(), frame->geometry().bottom() + 1);
        EXPECT_EQ(vbar->x(), frame->geometry().right() + 1);
        EXPECT_FALSE(hbar->isEnabled());
        EXPECT_FALSE(vbar->isEnabled());

        // A left click released on the sheet switches from fitted to doubled size. The sheet then
        // starts at the frame's corner, and the scroll range is exactly the part that does not
        // fit. The tolerance doubles along with the rounding of the fitted width.
        form.sheetReleased(QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
        EXPECT_NEAR(sheetBox->width(), 2 * w, 3);
        EXPECT_EQ(sheetBox->pos(), QPoint(0, 0));
        EXPECT_TRUE(vbar->isEnabled());
        EXPECT_EQ(vbar->maximum(), sheetBox->height() - frame->height());
        // The second click has to return to the fitted size, not double once more.
        form.sheetReleased(QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
        EXPECT_NEAR(sheetBox->width(), w, 1.5);
    }
}

TEST(PrintPreview, DocumentsStayWithinSixteenBitCounts)
{
    CLayer doc;
    // A small limit in place of the real one shows the stop after a few calls. The two surplus
    // calls must add nothing, for pages and for the layers of a page alike.
    doc.CountLimit = 3;
    for (int i = 0; i < 5; ++i)
        doc.AddPage();
    EXPECT_EQ(doc.GetPageCount(), 3);
    for (int i = 0; i < 5; ++i)
        doc.AddLayer(1);
    EXPECT_EQ(doc.GetLayerCount(1), 3);
}

} // namespace
