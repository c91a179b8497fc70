/*
 * Turns a design document into recorded pages and sends them to the preview or the printer.
 * PrintSekkeisyo() loads the current format into gFmt, RecordPages() collects the tables of each
 * requested family, and a Recorder draws them page by page. Between calls the Recorder carries the
 * page number, the next free row and the heading of the table in hand. Layout positions are in
 * millimetres and are multiplied by 10 for the canvas. The format has to be loaded first, because
 * the Recorder derives its columns and row count from gFmt when it is built.
 */
#include "report/VrkPrtSekkeisyo.h"

#include "design/CVrkSekkei.h"
#include "platform/msg/MessageService.h"
#include "report/PrtProgress.h"
#include "report/design/SekkeiCover.h"
#include "report/design/SekkeiGrid.h"
#include "report/design/SekkeiTables.h"
#include "report/design/VrkPrtParam.h"
#include "report/design/VrkPrtSub.h"
#include "report/engine/MakeMeta.h"
#include "report/engine/OutputPages.h"
#include "report/format/OstrelSub.h"
#include "shell/core/VrkDec.h"

#include <QApplication>

#include <array>
#include <cmath>

namespace VrkPrtSekkeisyo {
namespace {

const QString kMincho = QStringLiteral("ＭＳ 明朝");
constexpr double kHead = SekkeiGrid::HeadingHeight;

// Converts points to tenths of a millimetre. Adding 0.9 before the floor rounds up unless the
// fraction is below 0.1: 10 points are 35.28, which becomes 36.18 and then 36, while 36 points are
// exactly 127 and stay there.
int heightOf(double points)
{
    return int(std::floor(points * 254 / 72 + 0.9));
}

// The unrounded size in millimetres, used for placing text: 10 points are about 3.53.
double mm(double points)
{
    return points * 25.4 / 72;
}

// Pairs a table kind with the request field that selects its items, so that one loop can serve the
// different families.
struct Family
{
    int kind;
    const PrtTarget PrtSekkeiParam::*target;
};
// The order here is the order in which the families are printed.
constexpr std::array<Family, 5> kFamilies = {{
    {kUchiwake, &PrtSekkeiParam::TgtUchiwake},
    {kIchii, &PrtSekkeiParam::TgtIchii},
    {kSekou, &PrtSekkeiParam::TgtSekou},
    {kKyotu, &PrtSekkeiParam::TgtKyotu},
    {kKiso, &PrtSekkeiParam::TgtKiso},
}};

// One run's pages and counters.
class Recorder
{
public:
    // Keeps references to the document, the request, gFmt and the page list, so these must outlive
    // the Recorder. Column edges and rows per page are worked out once, so the format must not
    // change during a run.
    Recorder(const CVrkSekkei& doc, const PrtSekkeiParam& req, Pages& pages)
        : doc_(doc), req_(req), fmt_(gFmt), s_(gFmt.HyoSet2), pages_(pages),
          grid_(SekkeiGrid::CalcColumnEdges(gFmt)), n_(SekkeiGrid::rowsPerPage(gFmt))
    {
        // newTablePage() adds one before drawing, so the first table page carries FirstPageNo
        // itself.
        page_ = req.FirstPageNo - 1;
    }

    // The cover takes its canvas from addPageCanvas() directly, so it counts towards the page
    // limit but uses up no page number.
    int cover()
    {
        const CoverData data = FillCoverData(doc_.Title);
        if (addPageCanvas() != 0)
            return -1;
        MakeMeta& c = canvas();
        // Fills are drawn in a first pass and outlines in a second, so that the fill of one shape
        // cannot cover the outline of another. Fill style 1 means no fill.
        for (const FmtGraph& g : fmt_.HyoshiGraph) {
            if (g.GFillStyle != 1)
                drawFormShape(c, true, g, g.GFillStyle);
        }
        for (const FmtGraph& g : fmt_.HyoshiGraph)
            drawFormShape(c, false, g, g.GDrawStyle);
        for (const FmtText& t : fmt_.HyoshiText) {
            // TKbn 0 prints the format's fixed text; other values print the cover item named by
            // TDatMei.
            printFieldText(c, t.TKbn == 0 ? t.TText : data.item(t.TDatMei), t.TName, t.TSize,
                           t.TBold, t.TItalic, t.TColor, t.THPos, t.TX, t.TY);
        }
        return 0;
    }

    // Starts the table on a new page, even when it has no rows, and opens further pages as they
    // fill. It returns -1 when the page limit is reached; pages recorded until then stay in the
    // list for the caller to drop.
    int table(const SekkeiTable& t)
    {
        // Set before the first page is opened, because newTablePage() prints the heading items
        // from it, on continuation pages too.
        head_ = t.head;
        if (newTablePage(t.kind) != 0)
            return -1;
        bool blankDone = false;
        for (qsizetype i = 0; i < t.rows.size(); ++i) {
            const SheetRowRec& row = t.rows[i];
            if (row.kind == SheetRowRec::Unresolved)
                continue;
            // Leaves an empty line between the sub-folder rows and the sheet rows. With three
            // sub-folder rows printed, r_ goes from 3 to 4. Nothing is skipped at the top of a
            // page or when there are no sheet rows.
            if (t.kind == kUchiwake && i == t.subFolderRows && !blankDone) {
                blankDone = true;
                if (r_ > 0 && t.sheetRows > 0)
                    ++r_;
            }
            // The skipped line can carry r_ past n_, so this tests for at least n_ and not for
            // equality.
            if (r_ >= n_ && newTablePage(t.kind) != 0)
                return -1;
            printTableRow(row);
        }
        if (t.hasTotals)
            return printTotalRows(t.kind, t.total, t.label2, t.amount2);
        return 0;
    }

private:
    MakeMeta& canvas() { return *pages_.back(); }

    // The one place that enforces MaxPages; each -1 returned by this class starts here.
    int addPageCanvas()
    {
        if (pages_.size() >= size_t(MaxPages))
            return -1;
        auto page = std::make_shared<MakeMeta>();
        // Sizes are in tenths of a millimetre: 285 by 200 mm for orientation 2, otherwise 200 by
        // 285 mm.
        if (s_.YousiHoukou == 2)
            page->CreateMeta(2850, 2000);
        else
            page->CreateMeta(2000, 2850);
        page->FontName(kMincho);
        pages_.push_back(std::move(page));
        return 0;
    }

    // The alignment is the format's own code, not a TA_ constant: 1 is centre, 2 is right and
    // other values are left. Empty text returns before the canvas font is touched.
    static void printFieldText(MakeMeta& c, const QString& text, const QString& font, double size,
                               bool bold, bool italic, int color, int align, double x, double y)
    {
        if (text.isEmpty())
            return;
        c.FontName(font);
        c.FontItalic(italic);
        MakeMeta::FieldStyle style;
        style.size = heightOf(size);
        style.bold = bold;
        style.color = color;
        style.align = align == 1 ? MakeMeta::TA_CENTER : align == 2 ? MakeMeta::TA_RIGHT
                                                                    : MakeMeta::TA_LEFT;
        c.PrintFieldMeta(text, x * 10, y * 10, 0, 0, style);
    }

    // Places left-aligned text in a rectangle given in millimetres; the line pitch is in
    // millimetres too and is scaled along with the corners.
    static void printBoxText(MakeMeta& c, const QString& text, const QString& font, double size,
                             bool bold, bool italic, int color, double x1, double y1, double x2,
                             double y2, int bytesPerLine, double pitch)
    {
        if (text.isEmpty())
            return;
        c.FontName(font);
        c.FontItalic(italic);
        c.PrintExMeta(text, x1 * 10, y1 * 10, x2 * 10, y2 * 10, bytesPerLine, pitch * 10, false,
                      true, heightOf(size), bold, color, MakeMeta::TA_LEFT);
    }

    // Draws either the fill or the outline of a shape, so that callers can run the two as separate
    // passes. GKbn 0 is a line, 1 a box and 2 a circle; a line has no area, so the fill pass draws
    // nothing for it.
    static void drawFormShape(MakeMeta& c, bool fill, const FmtGraph& g, int style)
    {
        if (fill) {
            c.FillColor(g.GFillColor);
            if (style == 0) {
                c.BrushStyle(0);
            } else {
                // Any other style keeps the pattern of the last hatch.
                c.BrushStyle(2);
                // Hatch numbers start at 0, so styles 2 to 7 become 0 to 5.
                if (style >= 2 && style <= 7)
                    c.HatchStyle(style - 2);
            }
            if (g.GKbn == 1)
                c.BoxMeta2(g.GX1 * 10, g.GY1 * 10, g.GX2 * 10, g.GY2 * 10, 0, 0, 5, true);
            else if (g.GKbn == 2)
                c.CircleMeta(g.GX1 * 10, g.GY1 * 10, g.GR * 10, 0, 0, 5, true);
            return;
        }
        if (g.GKbn == 0)
            c.LineMeta(g.GX1 * 10, g.GY1 * 10, g.GX2 * 10, g.GY2 * 10, g.GColor, g.GDrawWidth,
                       style);
        else if (g.GKbn == 1)
            c.BoxMeta2(g.GX1 * 10, g.GY1 * 10, g.GX2 * 10, g.GY2 * 10, g.GColor, g.GDrawWidth,
                       style, false);
        else if (g.GKbn == 2)
            c.CircleMeta(g.GX1 * 10, g.GY1 * 10, g.GR * 10, g.GColor, g.GDrawWidth, style, false);
    }

    // Uses the same codes as printFieldText(), so one value gives both anchor and alignment. With
    // the frame from 10 to 190 mm, 1 gives 100, 2 gives 190 and other values give 10.
    double xAt(int hpos) const
    {
        return hpos == 1 ? (s_.TX1 + s_.TX2) / 2 : hpos == 2 ? s_.TX2 : s_.TX1;
    }

    void pageFrame(int kind)
    {
        MakeMeta& c = canvas();
        const FmtHeadFoot& h = fmt_.Header;
        // The table kind doubles as the index into the titles, so a new kind needs an entry there.
        printFieldText(c, VrkDec::gHyomeiFoot.Hyoudai[size_t(kind)], h.TName, h.TSize, h.TBold,
                       h.TItalic, h.TColor, h.HPos, xAt(h.HPos), s_.TY1 - h.HHeight);
        if (req_.PageDisp == 1) {
            const PageOptRec& o = VrkDec::gPageOpt;
            const QString text = o.IPageStyle1 + QString::number(page_) + o.IPageStyle2;
            const bool below = o.IPagePoint != 0;
            // IPagePoint 0 puts the number above the frame, other values below it, IPagePoint_V
            // away in both cases: with TY1 at 30 and a distance of 5, the number above is anchored
            // at 25.
            const double y = below ? s_.TY2 + o.IPagePoint_V : s_.TY1 - o.IPagePoint_V;
            const int h = o.IPagePoint_H;
            int align = h == 1 ? MakeMeta::TA_CENTER : h == 2 ? MakeMeta::TA_RIGHT
                                                              : MakeMeta::TA_LEFT;
            // Above the frame the anchor is the bottom of the text, so the number extends away
            // from the table and not into it.
            if (!below)
                align |= MakeMeta::TA_BOTTOM;
            c.FontName(kMincho);
            c.PrintMeta(text, xAt(h) * 10, y * 10, true, 35, {}, {}, align);
        }
        if (req_.FooterDisp == 1) {
            const FmtHeadFoot& f = fmt_.Footer;
            printFieldText(c, VrkDec::gHyomeiFoot.Footer, f.TName, f.TSize, f.TBold, f.TItalic,
                           f.TColor, req_.FooterPoint_H, xAt(req_.FooterPoint_H),
                           s_.TY2 + f.HHeight);
        }
    }

    // Finds a heading item by its Japanese name. An empty result means that the name is unknown,
    // the item does not apply to this kind, or the request suppresses it; printFieldText() then
    // draws nothing.
    QString headItem(const QString& name, int kind) const
    {
        // Relies on the sheet kinds having consecutive values from kIchii to kKyotu.
        const bool sheet = kind >= kIchii && kind <= kKyotu;
        const bool money = req_.Kananuki != 1;
        const SheetHeadRec& h = head_;
        if (name == u"号番号")
            return sheet && req_.GouDisp == 1 ? h.Gou : QString();
        if (name == u"号表名")
            return sheet && req_.GouDisp == 1 ? h.GouHyomei : QString();
        if (name == u"コード")
            return (kind == kSekou || kind == kKyotu) && req_.CodeDisp == 1 ? h.Code : QString();
        if (name == u"名称")
            return h.Meisyo;
        if (name == u"合計金額")
            return money ? h.Gokei : QString();
        // Items tested above this line apply to other kinds too or check the kind themselves;
        // those below belong to sheets only, so a new item must go on the right side.
        if (!sheet)
            return QString();
        if (name == u"規格")
            return h.Kikaku;
        if (name == u"単位")
            return h.Tani;
        if (name == u"基準数量")
            return h.KSuryo;
        if (name == u"摘要")
            return h.Tekiyo;
        if (name == u"メモ１")
            return h.Memo1;
        if (name == u"メモ２")
            return h.Memo2;
        if (name == u"メモ３")
            return h.Memo3;
        if (name == u"単価")
            return money ? h.Tanka : QString();
        // Joined without separators: name A, quantity 10 and unit m3 give A10m3当たり followed by the
        // sheet title.
        if (name == u"合成タイトル")
            return h.Meisyo + h.KSuryo + h.Tani + QStringLiteral("当たり") + h.GouHyomei;
        return QString();
    }

    void drawSheetForm(int kind)
    {
        MakeMeta& c = canvas();
        for (const FmtGraph& g : fmt_.TankaGraph) {
            if (g.GFillStyle != 1)
                drawFormShape(c, true, g, g.GFillStyle);
        }
        // Drawn between the form's fills and its outlines, so the heading band covers the former
        // and leaves the latter visible.
        if (s_.KoumokuHaikei) {
            c.FillColor(s_.HaikeiShoku);
            c.BrushStyle(0);
            c.BoxMeta2(s_.TX1 * 10, s_.TY1 * 10, s_.TX2 * 10, (s_.TY1 + kHead) * 10, 0, 0, 5, true);
        }
        for (const FmtGraph& g : fmt_.TankaGraph)
            drawFormShape(c, false, g, g.GDrawStyle);
        for (const FmtText& t : fmt_.TankaText) {
            QString text;
            // Tables of kind kKiso get the format's fixed texts but no data items, whose text
            // stays empty.
            if (t.TKbn == 0)
                text = t.TText;
            else if (kind != kKiso)
                text = headItem(t.TDatMei, kind);
            printFieldText(c, text, t.TName, t.TSize, t.TBold, t.TItalic, t.TColor, t.THPos, t.TX,
                           t.TY);
        }
    }

    // Opens a page and draws everything on it except the rows. The page number is raised before
    // pageFrame() prints it, and the form comes before the ruling so that its fills cannot hide
    // the lines.
    int newTablePage(int kind)
    {
        if (addPageCanvas() != 0)
            return -1;
        ++page_;
        r_ = 0;
        pageFrame(kind);
        drawSheetForm(kind);
        MakeMeta& c = canvas();
        c.BoxMeta2(s_.TX1 * 10, s_.TY1 * 10, s_.TX2 * 10, s_.TY2 * 10, 0, s_.SotowakuSenHaba, 0,
                   false);
        c.LineMeta(s_.TX1 * 10, (s_.TY1 + kHead) * 10, s_.TX2 * 10, (s_.TY1 + kHead) * 10, 0,
                   s_.KouKasenHaba, 0);
        // The heading line and the frame close off the first and last rows, so only the lines
        // between rows are drawn: 19 for 20 rows.
        for (int i = 1; i < n_; ++i) {
            const double y = (s_.TY1 + kHead + i * grid_.rowHeight) * 10;
            c.LineMeta(s_.TX1 * 10, y, s_.TX2 * 10, y, 0, s_.TaSenHaba, 0);
        }
        // Edges on or outside the frame are skipped, so the column ruling does not run over the
        // frame line.
        for (int e = 2; e <= 8; ++e) {
            const double x = grid_.edge[size_t(e)];
            if (x > s_.TX1 && x < s_.TX2)
                c.LineMeta(x * 10, s_.TY1 * 10, x * 10, s_.TY2 * 10, 0, s_.TaSenHaba, 0);
        }
        for (int i = 0; i < int(fmt_.HyoSet1.size()); ++i) {
            const FmtHyoSet1& col = fmt_.HyoSet1[size_t(i)];
            double left = 0;
            double right = 0;
            if (!grid_.cell(col.HyoujiJun, left, right))
                continue;
            const double f = mm(col.TSize);
            double y;
            // Places the heading text for a lower, an upper or an unpaired column. If kHead were 8
            // and the text 3 mm high, the offsets would be 4.33, 0.67 and 2.5: a pair gets equal
            // gaps of 0.67 above, between and below, and a single text is centred.
            if (col.GedanHyouji) {
                y = s_.TY1 + f + (kHead - 2 * f) * 2 / 3;
                c.LineMeta(left * 10, (s_.TY1 + 4) * 10, right * 10, (s_.TY1 + 4) * 10, 0, 1, 2);
            } else if (SekkeiGrid::isUpperOfPair(fmt_, i)) {
                y = s_.TY1 + (kHead - 2 * f) / 3;
            } else {
                y = s_.TY1 + (kHead - f) / 2;
            }
            if (col.KoumokuHaba > 0)
                printFieldText(c, col.HyoujiMeisyo, col.TName, col.TSize, col.TBold, col.TItalic,
                               col.TColor, 1, (left + right) / 2, y);
        }
        return 0;
    }

    // Prints one row at line r_ and then advances r_. The caller has to make sure that r_ is below
    // n_, as table() does by opening a new page first.
    void printTableRow(const SheetRowRec& row)
    {
        MakeMeta& c = canvas();
        const double rh = grid_.rowHeight;
        const bool money = req_.Kananuki != 1;
        for (int i = 0; i < int(fmt_.HyoSet1.size()); ++i) {
            const FmtHyoSet1& col = fmt_.HyoSet1[size_t(i)];
            double edgeL = 0;
            double edgeR = 0;
            if (!grid_.cell(col.HyoujiJun, edgeL, edgeR))
                continue;
            // Two paired columns share one row, each with half its height; the lower one starts
            // half a row down.
            const bool paired = col.GedanHyouji || SekkeiGrid::isUpperOfPair(fmt_, i);
            const double h = paired ? rh / 2 : rh;
            const double fd = mm(col.dSize);
            const double o = (h - fd) / 2;
            const double left = edgeL + 2;
            const double right = edgeR - 2;
            double top = s_.TY1 + kHead + r_ * rh;
            if (col.GedanHyouji) {
                top += rh / 2;
                c.LineMeta(edgeL * 10, top * 10, edgeR * 10, top * 10, 0, 1, 2);
            }
            // Tested after the divider is drawn, so a lower column without width still gets its
            // line.
            if (col.KoumokuHaba <= 0)
                continue;
            const QString& name = col.KihonMeisyo;
            auto rightText = [&](const QString& text) {
                printFieldText(c, text, col.dName, col.dSize, col.dBold, col.dItalic, col.dColor, 2,
                               right, top + o);
            };
            // The boxes of left-aligned texts end at the cell's foot: the
            // installed faces stand taller than their character height, and
            // a box of that height alone would cut off the foot of every
            // character.
            const double foot = top + h;
            auto boxText = [&](const QString& text) {
                printBoxText(c, text, col.dName, col.dSize, col.dBold, col.dItalic, col.dColor, left,
                             top + o, right, foot, 80, col.dSize);
            };
            // The first two lines stand directly under each other and the third is set off by g.
            // In a 12 mm cell with 3 mm text g is 0.75, and the lines start at 0.75, 3.75 and 7.5.
            auto threeLines = [&](const QString& a, const QString& b, const QString& d) {
                const double g = (h - 3 * fd) / 4;
                const double offsets[] = {g, g + fd, 2 * g + 2 * fd};
                const QString* lines[] = {&a, &b, &d};
                for (int k = 0; k < 3; ++k)
                    printBoxText(c, *lines[k], col.dName, col.dSize, col.dBold, col.dItalic,
                                 col.dColor, left, top + offsets[k], right, foot, 80, col.dSize);
            };
            // Spreads two lines evenly and works out how many bytes fit on each, taking a byte as
            // half a character wide. For 10 points cc is 3.6; a 9 mm high cell gives gaps of 0.6
            // and a pitch of 4.2, and a 44 mm wide one gives 40 / 1.8 - 0.9, floored to 21 bytes.
            auto twoLines = [&](const QString& text) {
                const double cc = std::floor(fd * 10 + 0.9) / 10;
                const double oo = (h - 2 * cc) / 3;
                int bytes = int(std::floor((edgeR - edgeL - 4) / (cc / 2) - 0.9));
                // A full-width character counts as two bytes, so a narrower line could not hold
                // even one.
                if (bytes <= 1)
                    bytes = 2;
                printBoxText(c, text, col.dName, col.dSize, col.dBold, col.dItalic, col.dColor,
                             left, top + oo, right, foot, bytes, cc + oo);
            };
            if (name == u"名称" || name == u"規格") {
                const QString& text = name == u"名称" ? row.Meisyo : row.Kikaku;
                if (s_.NidanHyouji)
                    twoLines(text);
                else
                    boxText(text);
            } else if (name == u"単位") {
                boxText(row.Tani);
            } else if (name == u"数量") {
                rightText(row.Suryo);
            } else if (name == u"単価") {
                rightText(money ? row.Tanka : QString());
            } else if (name == u"金額") {
                rightText(money ? row.Kingaku : QString());
            } else if (name == u"摘要") {
                // A suppressed label or code is passed as empty text and keeps its place, so the
                // remaining lines do not move.
                threeLines(row.Tekiyo, req_.GouDisp == 1 ? row.GouLabel : QString(),
                           req_.CodeDisp == 1 ? row.CodeLine : QString());
            } else if (name == u"メモ") {
                threeLines(row.Memo1, row.Memo2, row.Memo3);
            }
        }
        ++r_;
    }

    // Takes the row as an argument because placeTotals() may choose one other than r_. The label
    // is centred in the first column with that column setting's heading font, while the amount
    // uses the data font.
    void totalsLine(int r, const QString& label, const QString& amount)
    {
        MakeMeta& c = canvas();
        const double rh = grid_.rowHeight;
        const double rowTop = s_.TY1 + kHead + r * rh;
        const FmtHyoSet1& first = fmt_.HyoSet1[0];
        printFieldText(c, label, first.TName, first.TSize, first.TBold, first.TItalic,
                       first.TColor, 1, (grid_.edge[1] + grid_.edge[2]) / 2,
                       rowTop + (rh - mm(first.TSize)) / 2);
        for (const FmtHyoSet1& col : fmt_.HyoSet1) {
            if (col.KihonMeisyo != u"金額")
                continue;
            double left = 0;
            double right = 0;
            if (grid_.cell(col.HyoujiJun, left, right))
                printFieldText(c, amount, col.dName, col.dSize, col.dBold, col.dItalic, col.dColor,
                               2, right - 2, rowTop + (rh - mm(col.dSize)) / 2);
            // Stops at the first amount column, even if the grid has no cell for it.
            break;
        }
    }

    // Carries out the plan that placeTotals() makes from the current r_: up to two lines, each
    // with a new page first if the plan says so. Nothing to print counts as success.
    int printTotalRows(int kind, const QString& total, const QString& label2,
                       const QString& amount2)
    {
        const SekkeiGrid::TotalsPlace place = SekkeiGrid::placeTotals(
            s_.GoukeiGyoHyouji && req_.Kananuki == 0, s_.GoukeiGyoStyle, kind, n_, r_);
        if (!place.print)
            return 0;
        if (place.newPage && newTablePage(kind) != 0)
            return -1;
        totalsLine(place.row, QStringLiteral("合 計 金 額"), total);
        // Keeps r_ on the line after the one just printed.
        r_ = place.row + 1;
        if (!place.second)
            return 0;
        if (place.newPage2 && newTablePage(kind) != 0)
            return -1;
        totalsLine(place.row2, label2, amount2);
        r_ = place.row2 + 1;
        return 0;
    }

    const CVrkSekkei& doc_;
    const PrtSekkeiParam& req_;
    const FmtRecord& fmt_;
    const FmtHyoSet2& s_;
    Pages& pages_;
    SekkeiGrid::ColumnGrid grid_;
    int n_;
    // Number of the page last started; the cover leaves it alone.
    int page_ = 0;
    // Next free row of the current page, counted from 0; at n_ or more the page is full.
    int r_ = 0;
    SheetHeadRec head_;
};

} // namespace

// Returns 0 on success, -1 when the page limit is reached, or the non-zero status of Collect().
// After a failure the pages recorded so far remain in the list.
int RecordPages(const CVrkSekkei& document, const PrtSekkeiParam& request, Pages& pages,
                const Progress& progress)
{
    pages.clear();
    Recorder recorder(document, request, pages);
    if (request.TgtHyoshi.TgtFlag == 1 && recorder.cover() != 0)
        return -1;
    const qsizetype total = keyCount(request);
    qsizetype done = 0;
    for (const Family& f : kFamilies) {
        const PrtTarget& target = request.*(f.target);
        if (target.TgtFlag != 1)
            continue;
        QList<SekkeiTable> tables;
        // The tables of a family are collected before the first of them is drawn, so a failure
        // here leaves no partial family behind.
        const int status =
            SekkeiTables::Collect(f.kind, request.Sekkeikubun, document, target, tables);
        if (status != 0)
            return status;
        for (const SekkeiTable& t : tables) {
            if (recorder.table(t) != 0)
                return -1;
        }
        // Progress counts requested keys, since the number of pages is not known in advance, and
        // it moves on once per finished family.
        done += target.TgtCount();
        if (progress)
            progress(done, total);
    }
    return 0;
}

// A failed format load returns its code before a page is recorded. Later failures drop the
// recorded pages and show a message, so a partial report does not reach the output.
int PrintSekkeisyo(const CVrkSekkei& document, const PrtSekkeiParam& request, bool preview,
                   QWidget* parent, const OutputStep& output)
{
    const QString title = QStringLiteral("印刷");
    const int loaded = LoadCurrentFormat();
    if (loaded != 0)
        return loaded;
    Pages pages;
    int status;
    {
        // The inner block destroys the progress display before a message or the preview can
        // appear.
        PrtProgress progress(parent, QStringLiteral("ページを作成しています"));
        // PrtProgress cannot be copied, so it is passed through a reference wrapper.
        status = RecordPages(document, request, pages, std::ref(progress));
    }
    if (status == -1) {
        pages.clear();
        MsgBox(QStringLiteral("ページ数が多すぎます。印刷対象を減らしてください"), vbCritical, title);
        return -1;
    }
    if (status != 0) {
        pages.clear();
        showRunError(VrkPrtSub::keyIndexErrorText());
        return status;
    }
    const int orientation = gFmt.HyoSet2.YousiHoukou;
    // An output step supplied by the caller replaces report::OutputPages() and receives the same
    // pages and orientation.
    if (output)
        output(pages, orientation, preview, parent);
    else
        report::OutputPages(pages, orientation,
                            preview ? report::Output::Preview : report::Output::Print, parent);
    return 0;
}

} // namespace VrkPrtSekkeisyo
