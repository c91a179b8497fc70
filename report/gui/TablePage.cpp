/*
 * Draws covers and table pages from a format record onto MakeMeta canvases. Positions stay in
 * millimetres until the call into the canvas, where they are multiplied by ten. drawPageForm
 * gathers the texts around the table, has HeadLayout place them together, then draws them before
 * and after the format's figures. drawTableGrid, printTableRow and printTotalsLine take their
 * cells from the same ColumnGrid and measure rows from the foot of the heading band, so lines and
 * texts meet. The canvas carries face, italic, fill colour and brush from one call to the next, so
 * the functions set what they need before drawing.
 */
#include "report/gui/TablePage.h"

#include "report/core/FmtGrid.h"
#include "report/core/HeadLayout.h"
#include "report/core/OstrelSub.h"
#include "report/gui/MakeMeta.h"

#include <cmath>

namespace TablePage {

namespace {

constexpr double kHead = FmtGrid::HeadingHeight;

// The anchor goes with the alignment: for a table from 10 to 190 mm, 1 gives 100, 2 gives 190 and
// any other value gives 10.
double xAt(const FmtHyoSet2& s, int hpos)
{
    return hpos == 1 ? (s.TX1 + s.TX2) / 2 : hpos == 2 ? s.TX2 : s.TX1;
}

int alignOf(int align)
{
    return align == 1 ? MakeMeta::TA_CENTER : align == 2 ? MakeMeta::TA_RIGHT : MakeMeta::TA_LEFT;
}

} // namespace

QString mincho()
{
    return QStringLiteral("ＭＳ 明朝");
}

// Adding 0.9 before the floor rounds up once the fraction reaches 0.1: 10 points are 35.28 and
// give 36, while 10.5 points are 37.04 and give 37.
int heightOf(double points)
{
    return int(std::floor(points * 254 / 72 + 0.9));
}

// Not rounded, unlike heightOf: 10 points are 3.53 mm here but are drawn 3.6 mm high.
double mm(double points)
{
    return points * 25.4 / 72;
}

bool addPageCanvas(std::vector<std::shared_ptr<MakeMeta>>& pages, const FmtRecord& fmt, int limit)
{
    // limit must not be negative: the cast would turn it into a huge number and no page would be
    // refused. A limit of 0 refuses the first page.
    if (pages.size() >= size_t(limit))
        return false;
    auto page = std::make_shared<MakeMeta>();
    // In units of 0.1 mm: 200 by 285 mm, a little less than the 210 by 297 mm of an A4 sheet.
    if (fmt.HyoSet2.YousiHoukou == 2)
        page->CreateMeta(2850, 2000);
    else
        page->CreateMeta(2000, 2850);
    page->FontName(mincho());
    pages.push_back(std::move(page));
    return true;
}

void printFieldText(MakeMeta& c, const QString& text, const QString& font, double size, bool bold,
                    bool italic, int color, int align, double x, double y)
{
    if (text.isEmpty())
        return;
    // Face and italic are set on the canvas, the rest travels in the style. Both are set for each
    // text, so that it does not take over those of the text before.
    c.FontName(font);
    c.FontItalic(italic);
    MakeMeta::FieldStyle style;
    style.size = heightOf(size);
    style.bold = bold;
    style.color = color;
    style.align = alignOf(align);
    c.PrintFieldMeta(text, x * 10, y * 10, 0, 0, style);
}

void printCellText(MakeMeta& c, const QString& text, const QString& font, double size, bool bold,
                   bool italic, int color, int align, double x1, double x2, double y)
{
    if (text.isEmpty())
        return;
    c.FontName(font);
    c.FontItalic(italic);
    c.printInCell(text, x1 * 10, x2 * 10, y * 10, true, heightOf(size), bold, color,
                  alignOf(align));
}

void printBoxText(MakeMeta& c, const QString& text, const QString& font, double size, bool bold,
                  bool italic, int color, double x1, double x2, const QList<double>& ys,
                  int bytesPerLine)
{
    if (text.isEmpty())
        return;
    c.FontName(font);
    c.FontItalic(italic);
    QList<double> tops;
    // The tops are converted like the other positions; their order is kept, as it is the order in
    // which the text fills the lines.
    for (const double y : ys)
        tops.append(y * 10);
    c.printInLines(text, x1 * 10, x2 * 10, tops, bytesPerLine, true, heightOf(size), bold, color);
}

void drawFormShape(MakeMeta& c, bool fill, const FmtGraph& g, int style)
{
    if (fill) {
        c.FillColor(g.GFillColor);
        if (style == 0) {
            c.BrushStyle(0);
        } else {
            // Any other style keeps the pattern of the last hatch.
            c.BrushStyle(2);
            // Styles 2 to 7 select hatches 0 to 5, so style 4 gives hatch 2.
            if (style >= 2 && style <= 7)
                c.HatchStyle(style - 2);
        }
        // A line (GKbn 0) has no inside, so asking for its fill draws nothing.
        if (g.GKbn == 1)
            c.BoxMeta2(g.GX1 * 10, g.GY1 * 10, g.GX2 * 10, g.GY2 * 10, 0, 0, 5, true);
        else if (g.GKbn == 2)
            c.CircleMeta(g.GX1 * 10, g.GY1 * 10, g.GR * 10, 0, 0, 5, true);
        return;
    }
    if (g.GKbn == 0)
        c.LineMeta(g.GX1 * 10, g.GY1 * 10, g.GX2 * 10, g.GY2 * 10, g.GColor, g.GDrawWidth, style);
    else if (g.GKbn == 1)
        c.BoxMeta2(g.GX1 * 10, g.GY1 * 10, g.GX2 * 10, g.GY2 * 10, g.GColor, g.GDrawWidth, style,
                   false);
    else if (g.GKbn == 2)
        c.CircleMeta(g.GX1 * 10, g.GY1 * 10, g.GR * 10, g.GColor, g.GDrawWidth, style, false);
}

void drawFormGraphics(MakeMeta& c, const FmtRecord& fmt)
{
    const FmtHyoSet2& s = fmt.HyoSet2;
    for (const FmtGraph& g : fmt.TankaGraph) {
        // Fill style 1 means no fill. It has to be left out here, since drawFormShape would take
        // it for a hatch and paint the figure.
        if (g.GFillStyle != 1)
            drawFormShape(c, true, g, g.GFillStyle);
    }
    // The band covers the full width of the table at heading height. Painted after the fills and
    // before the outlines, it hides a fill behind the headings but leaves the format's lines
    // visible.
    if (s.KoumokuHaikei) {
        c.FillColor(s.HaikeiShoku);
        c.BrushStyle(0);
        c.BoxMeta2(s.TX1 * 10, s.TY1 * 10, s.TX2 * 10, (s.TY1 + kHead) * 10, 0, 0, 5, true);
    }
    // A second pass over the same figures: were each one filled and outlined in turn, the fill of
    // a later figure could cover the outline of an earlier one.
    for (const FmtGraph& g : fmt.TankaGraph)
        drawFormShape(c, false, g, g.GDrawStyle);
}

QString headItem(const QString& name, const HeadTexts& head, const HeadShown& shown)
{
    if (!shown.items)
        return QString();
    if (name == u"号番号")
        return shown.gou ? head.gou : QString();
    if (name == u"号表名")
        return shown.gou ? head.gouHyomei : QString();
    if (name == u"コード")
        return shown.code ? head.code : QString();
    if (name == u"名称")
        return head.name;
    if (name == u"合計金額")
        return shown.money ? head.gokei : QString();
    // The order of the tests matters: the items above show without details, those below need it. A
    // page with details off can thus still print 名称 and 合計金額.
    if (!shown.details)
        return QString();
    if (name == u"規格")
        return head.kikaku;
    if (name == u"単位")
        return head.tani;
    if (name == u"基準数量")
        return head.kijunSuryo;
    if (name == u"摘要")
        return head.tekiyo;
    if (name == u"メモ１")
        return head.memo[0];
    if (name == u"メモ２")
        return head.memo[1];
    if (name == u"メモ３")
        return head.memo[2];
    // The unit price needs both details, tested above, and money.
    if (name == u"単価")
        return shown.money ? head.tanka : QString();
    // Empty parts drop out, but 当たり is put in regardless: name 掘削, quantity 10 and unit m give
    // 掘削10m当たり, followed by the 号 name.
    if (name == u"合成タイトル")
        return head.name + head.kijunSuryo + head.tani + QStringLiteral("当たり") + head.gouHyomei;
    return QString();
}

void drawCover(MakeMeta& c, const FmtRecord& fmt,
               const std::function<QString(const QString&)>& item)
{
    for (const FmtGraph& g : fmt.HyoshiGraph) {
        if (g.GFillStyle != 1)
            drawFormShape(c, true, g, g.GFillStyle);
    }
    for (const FmtGraph& g : fmt.HyoshiGraph)
        drawFormShape(c, false, g, g.GDrawStyle);
    // The texts come last so that no fill covers them. They stand exactly where the format puts
    // them, without the layout drawPageForm uses. item is called only for data items and must be
    // callable if the cover has one.
    for (const FmtText& t : fmt.HyoshiText) {
        printFieldText(c, t.TKbn == 0 ? t.TText : item(t.TDatMei), t.TName, t.TSize, t.TBold,
                       t.TItalic, t.TColor, t.THPos, t.TX, t.TY);
    }
}

namespace {

// Page numbers print 3.5 mm high, in the canvas's face.
constexpr int kPageNumberHeight = 35;

// The data items that hold a code or a figure: they never give way.
bool isFigure(const QString& item)
{
    return item == u"号番号" || item == u"コード" || item == u"基準数量" || item == u"単価" ||
           item == u"合計金額";
}

// A text above or below the table, placed at its point by the format or by
// the print options, and where the layout lets it stand.
struct PlacedText
{
    QString text;
    QString font;
    int height = 0; // 0.1 mm
    bool bold = false;
    bool italic = false;
    int color = 0;
    bool pageNumber = false; // drawn as page numbers are
    bool restsOnY = false;   // placed by its foot, not its top
    // In millimetres, unlike height. layOut adds the measured sizes, and the item HeadLayout hands
    // back replaces this one, so draw needs layOut to have run.
    HeadLayout::Item item;

    static PlacedText at(const QString& text, const QString& font, int height, bool bold,
                         bool italic, int color, int align, double x, double y, bool figure)
    {
        PlacedText t;
        t.text = text;
        t.font = font;
        t.height = height;
        t.bold = bold;
        t.italic = italic;
        t.color = color;
        t.item.x = x;
        // Any other value counts as left, in step with alignOf and xAt.
        t.item.align = align == 1 || align == 2 ? align : 0;
        t.item.top = y;
        t.item.height = height / 10.0;
        t.item.figure = figure;
        return t;
    }

    [[nodiscard]] double widthOf(const QString& shown) const
    {
        return MakeMeta::TextWidth(shown, font, height, bold, italic) / 10;
    }

    // The text cut short with "…" to what fits width narrowed as far as a
    // text is.
    [[nodiscard]] QString shortened(double width) const
    {
        const QString ellipsis = QStringLiteral("…");
        // The unnarrowed width that still fits once narrowed to the limit: if Narrowest were 0.5,
        // a width of 20 mm would take a text of 40 mm.
        const double room = width / HeadLayout::Narrowest;
        QString shown = text;
        while (!shown.isEmpty()) {
            // Both halves of a surrogate pair go at once, so the cut never leaves half a
            // character. One character is dropped before the first measurement, as the caller has
            // already found the whole text too wide. If nothing fits, the ellipsis stands alone.
            shown.chop(shown.size() >= 2 && shown.back().isLowSurrogate() ? 2 : 1);
            if (widthOf(shown + ellipsis) <= room)
                break;
        }
        return shown + ellipsis;
    }

    void draw(MakeMeta& c) const
    {
        if (text.isEmpty())
            return;
        const double top = item.placedTop;
        int align = alignOf(item.align);
        if (pageNumber) {
            // The layout works with tops. For a number placed by its foot, the height taken off in
            // drawPageForm is added back here, and the text is aligned by its bottom at that
            // point.
            if (restsOnY)
                align |= MakeMeta::TA_BOTTOM;
            c.FontName(mincho());
            c.PrintMeta(text, item.x * 10, (restsOnY ? top + item.height : top) * 10, true, height,
                        {}, {}, align);
            return;
        }
        c.FontName(font);
        c.FontItalic(italic);
        // Three cases by the width the layout granted. If Narrowest were 0.5 and the text 100 mm
        // wide, 100 mm prints it as it is, 60 mm prints it whole but narrowed, and 40 mm cuts it
        // short and narrows the rest.
        if (item.width >= item.natural) {
            MakeMeta::FieldStyle style;
            style.size = height;
            style.bold = bold;
            style.color = color;
            style.align = align;
            c.PrintFieldMeta(text, item.x * 10, top * 10, 0, 0, style);
            return;
        }
        const bool narrowed = item.width >= item.natural * HeadLayout::Narrowest;
        c.printInCell(narrowed ? text : shortened(item.width), item.left() * 10, item.right() * 10,
                      top * 10, true, height, bold, color, align);
    }
};

void layOut(std::vector<PlacedText>& texts, const MakeMeta& c, const FmtHyoSet2& s)
{
    std::vector<HeadLayout::Item> items;
    std::vector<size_t> shown;
    for (size_t i = 0; i < texts.size(); ++i) {
        // An empty text must not take room from the others. shown remembers where each remaining
        // item came from: for the texts A, empty, C it holds 0 and 2.
        if (texts[i].text.isEmpty())
            continue;
        PlacedText& t = texts[i];
        // Measured in the text's own face, height, weight and slant, because the layout itself
        // knows only millimetres.
        t.item.natural = t.widthOf(t.text);
        const auto [up, down] = MakeMeta::TextReach(t.font, t.height, t.bold, t.italic);
        t.item.reachUp = up / 10;
        t.item.reachDown = down / 10;
        items.push_back(t.item);
        shown.push_back(i);
    }
    HeadLayout::layOut(items, c.MetaWidth() / 10, s.TY1, s.TY2);
    // Relies on the layout leaving the items in the order they were passed in.
    for (size_t k = 0; k < shown.size(); ++k)
        texts[shown[k]].item = items[k];
}

} // namespace

void drawPageForm(MakeMeta& c, const FmtRecord& fmt, const Frame& frame, const HeadTexts* head,
                  const HeadShown& shown)
{
    const FmtHyoSet2& s = fmt.HyoSet2;
    std::vector<PlacedText> texts;
    const FmtHeadFoot& h = fmt.Header;
    PlacedText title = PlacedText::at(frame.title, h.TName, heightOf(h.TSize), h.TBold, h.TItalic,
                                      h.TColor, h.HPos, xAt(s, h.HPos), s.TY1 - h.HHeight, false);
    title.item.yields = true;
    texts.push_back(title);
    if (frame.pageNumber) {
        const bool below = frame.pagePoint != 0;
        // pagePointV is the distance from the table: below it to the top of the number, above it
        // to the foot.
        const double y = below ? s.TY2 + frame.pagePointV : s.TY1 - frame.pagePointV;
        PlacedText page = PlacedText::at(frame.pageText, mincho(), kPageNumberHeight, false, false,
                                         0, frame.pagePointH, xAt(s, frame.pagePointH), y, true);
        page.pageNumber = true;
        page.restsOnY = !below;
        // Turns the foot into a top for the layout: with the table at 40 mm and a distance of 2
        // mm, the foot is at 38 and the top, 3.5 mm higher, at 34.5.
        if (page.restsOnY)
            page.item.top -= page.item.height;
        page.item.yields = true;
        texts.push_back(page);
    }
    if (frame.footer) {
        const FmtHeadFoot& f = fmt.Footer;
        PlacedText footer = PlacedText::at(frame.footerText, f.TName, heightOf(f.TSize), f.TBold,
                                           f.TItalic, f.TColor, frame.footerPos,
                                           xAt(s, frame.footerPos), s.TY2 + f.HHeight, false);
        footer.item.yields = true;
        texts.push_back(footer);
    }
    // Marks where the frame's texts end and the format's begin, since the two groups are drawn on
    // either side of the figures.
    const size_t frameTexts = texts.size();
    if (head) {
        for (const FmtText& t : fmt.TankaText) {
            const bool item = t.TKbn != 0;
            // A data item that is not shown comes back empty; it is still added, and layOut and
            // draw pass over it. Only data items can count as figures, not fixed texts.
            texts.push_back(PlacedText::at(item ? headItem(t.TDatMei, *head, shown) : t.TText,
                                           t.TName, heightOf(t.TSize), t.TBold, t.TItalic, t.TColor,
                                           t.THPos, t.TX, t.TY, item && isFigure(t.TDatMei)));
        }
    }
    // All texts go through one layout, before any is drawn, so that title, page number, footer and
    // header items make room for each other.
    layOut(texts, c, s);

    // The frame's texts first: the format's fills may cover them.
    for (size_t i = 0; i < frameTexts; ++i)
        texts[i].draw(c);
    drawFormGraphics(c, fmt);
    for (size_t i = frameTexts; i < texts.size(); ++i)
        texts[i].draw(c);
}

void drawTableGrid(MakeMeta& c, const FmtRecord& fmt, const FmtGrid::ColumnGrid& grid)
{
    const FmtHyoSet2& s = fmt.HyoSet2;
    c.BoxMeta2(s.TX1 * 10, s.TY1 * 10, s.TX2 * 10, s.TY2 * 10, 0, s.SotowakuSenHaba, 0, false);
    c.LineMeta(s.TX1 * 10, (s.TY1 + kHead) * 10, s.TX2 * 10, (s.TY1 + kHead) * 10, 0,
               s.KouKasenHaba, 0);
    const int n = FmtGrid::rowsPerPage(fmt);
    // n rows need n - 1 lines between them; the heading line and the frame close the first and the
    // last.
    for (int i = 1; i < n; ++i) {
        const double y = (s.TY1 + kHead + i * grid.rowHeight) * 10;
        c.LineMeta(s.TX1 * 10, y, s.TX2 * 10, y, 0, s.TaSenHaba, 0);
    }
    for (int e = 2; e <= 8; ++e) {
        const double x = grid.edge[size_t(e)];
        // An edge on the frame or outside it is skipped, so a column line is not drawn over the
        // frame's sides.
        if (x > s.TX1 && x < s.TX2)
            c.LineMeta(x * 10, s.TY1 * 10, x * 10, s.TY2 * 10, 0, s.TaSenHaba, 0);
    }
    for (int i = 0; i < int(fmt.HyoSet1.size()); ++i) {
        const FmtHyoSet1& col = fmt.HyoSet1[size_t(i)];
        double left = 0;
        double right = 0;
        if (!grid.cell(col.HyoujiJun, left, right))
            continue;
        const double f = mm(col.TSize);
        double y;
        if (col.GedanHyouji) {
            // Two headings share the band with three equal gaps. In a band of 10 mm with 3.5 mm
            // letters the gap is 1 mm: the upper heading starts at 1 and the lower at 5.5. The
            // lower column also draws the dividing line, so a pair gets it once.
            y = s.TY1 + f + (kHead - 2 * f) * 2 / 3;
            c.LineMeta(left * 10, (s.TY1 + 4) * 10, right * 10, (s.TY1 + 4) * 10, 0, 1, 2);
        } else if (FmtGrid::isUpperOfPair(fmt, i)) {
            y = s.TY1 + (kHead - 2 * f) / 3;
        } else {
            y = s.TY1 + (kHead - f) / 2;
        }
        if (col.KoumokuHaba > 0)
            printCellText(c, col.HyoujiMeisyo, col.TName, col.TSize, col.TBold, col.TItalic,
                          col.TColor, 1, left + 1, right - 1, y);
    }
}

// Has to run before printTableRow, which prints whatever the row holds. Clearing a 摘要 line also
// frees its space: a long text in the line above may then run on into it.
void applyOptions(RowTexts& row, bool kananuki, bool gouDisp, bool codeDisp)
{
    if (kananuki) {
        row.tanka.clear();
        row.kingaku.clear();
    }
    if (!gouDisp)
        row.tekiyo[1].clear();
    if (!codeDisp)
        row.tekiyo[2].clear();
}

void printTableRow(MakeMeta& c, const FmtRecord& fmt, const FmtGrid::ColumnGrid& grid, int r,
                   const RowTexts& row)
{
    const FmtHyoSet2& s = fmt.HyoSet2;
    const double rh = grid.rowHeight;
    for (int i = 0; i < int(fmt.HyoSet1.size()); ++i) {
        const FmtHyoSet1& col = fmt.HyoSet1[size_t(i)];
        double edgeL = 0;
        double edgeR = 0;
        if (!grid.cell(col.HyoujiJun, edgeL, edgeR))
            continue;
        // The two columns of a pair each get half the row, and the lower one starts at the middle.
        // A column by itself has the full height.
        const bool paired = col.GedanHyouji || FmtGrid::isUpperOfPair(fmt, i);
        const double h = paired ? rh / 2 : rh;
        const double fd = mm(col.dSize);
        const double o = (h - fd) / 2;
        const double left = edgeL + 2;
        const double right = edgeR - 2;
        // Rows count from the foot of the heading band. r is not compared with the rows per page;
        // the caller keeps it in range.
        double top = s.TY1 + kHead + r * rh;
        if (col.GedanHyouji) {
            top += rh / 2;
            c.LineMeta(edgeL * 10, top * 10, edgeR * 10, top * 10, 0, 1, 2);
        }
        // Tested after the dividing line, so a lower column without width still separates the pair
        // but prints no text.
        if (col.KoumokuHaba <= 0)
            continue;
        const QString& name = col.KihonMeisyo;
        auto rightText = [&](const QString& text) {
            printCellText(c, text, col.dName, col.dSize, col.dBold, col.dItalic, col.dColor, 2,
                          left, right, top + o);
        };
        auto lines = [&](const QString& text, const QList<double>& ys, int bytes) {
            printBoxText(c, text, col.dName, col.dSize, col.dBold, col.dItalic, col.dColor, left,
                         right, ys, bytes);
        };
        auto boxText = [&](const QString& text) { lines(text, {top + o}, 80); };
        // A line of the three may run on into the lines below it that are
        // empty: a long 摘要 over the empty 号 line of a basic unit price.
        auto threeLines = [&](const std::array<QString, 3>& texts) {
            const double g = (h - 3 * fd) / 4;
            const double offsets[] = {g, g + fd, 2 * g + 2 * fd};
            for (int k = 0; k < 3; ++k) {
                QList<double> ys{top + offsets[k]};
                // Collects the empty lines directly below and stops at the first filled one. With
                // only the first text filled it gets all three tops; with the first and third
                // filled, the first gets two.
                for (int below = k + 1; below < 3 && texts[size_t(below)].isEmpty(); ++below)
                    ys.append(top + offsets[below]);
                lines(texts[size_t(k)], ys, 80);
            }
        };
        auto twoLines = [&](const QString& text) {
            // The letter height rounded as heightOf does it, but in millimetres, so the spacing
            // matches what is drawn: 10 points give 3.6.
            const double cc = std::floor(fd * 10 + 0.9) / 10;
            const double oo = (h - 2 * cc) / 3;
            // Counts a byte as half a letter height, within the 2 mm margins. A cell 40 mm wide
            // with 3.6 mm letters has 36 / 1.8 = 20, less 0.9, which gives 19 bytes to a line.
            int bytes = int(std::floor((edgeR - edgeL - 4) / (cc / 2) - 0.9));
            // A very narrow cell would come out at 1, 0 or below, which is no usable line length.
            if (bytes <= 1)
                bytes = 2;
            lines(text, {top + oo, top + oo + cc + oo}, bytes);
        };
        // The column's 基本名称 picks the text, so the format may order its columns freely. A name not
        // listed here leaves the cell blank.
        if (name == u"名称" || name == u"規格") {
            const QString& text = name == u"名称" ? row.name : row.kikaku;
            if (s.NidanHyouji)
                twoLines(text);
            else
                boxText(text);
        } else if (name == u"単位") {
            boxText(row.tani);
        } else if (name == u"数量") {
            rightText(row.suryo);
        } else if (name == u"単価") {
            rightText(row.tanka);
        } else if (name == u"金額") {
            rightText(row.kingaku);
        } else if (name == u"摘要") {
            threeLines(row.tekiyo);
        } else if (name == u"メモ") {
            threeLines(row.memo);
        }
    }
}

void printTotalsLine(MakeMeta& c, const FmtRecord& fmt, const FmtGrid::ColumnGrid& grid, int r,
                     const QString& label, const QString& amount)
{
    const double rh = grid.rowHeight;
    const double rowTop = fmt.HyoSet2.TY1 + kHead + r * rh;
    const FmtHyoSet1& first = fmt.HyoSet1[0];
    // The label goes between the first two grid edges, whichever column stands there; only its
    // font comes from the first column of the format.
    printCellText(c, label, first.TName, first.TSize, first.TBold, first.TItalic, first.TColor, 1,
                  grid.edge[1] + 1, grid.edge[2] - 1, rowTop + (rh - mm(first.TSize)) / 2);
    for (const FmtHyoSet1& col : fmt.HyoSet1) {
        if (col.KihonMeisyo != u"金額")
            continue;
        double left = 0;
        double right = 0;
        if (grid.cell(col.HyoujiJun, left, right))
            printCellText(c, amount, col.dName, col.dSize, col.dBold, col.dItalic, col.dColor, 2,
                          left + 2, right - 2, rowTop + (rh - mm(col.dSize)) / 2);
        // Only the first 金額 column counts: if it has no cell on the grid, the amount is left out
        // and no later column is tried.
        break;
    }
}

} // namespace TablePage
