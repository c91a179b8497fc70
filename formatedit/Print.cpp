/*
 * Draws a format's cover or its unit-price sheet with made-up values and hands the recorded pages
 * to the report preview. Positions in the format are millimetres and are multiplied by 10 where
 * they go to the recorder, which counts in 0.1 mm. Preview() picks CoverPages(), a single page of
 * figures and texts, or SheetPages(), where a Sheet lays out ten sample rows, opening a page
 * whenever the last one is full, and then the total lines that PlaceTotals() has placed. Both use
 * the same helpers for fills, outlines and texts, and a page is drawn on until CloseMeta().
 */
#include "formatedit/Print.h"

#include "platform/msg/MessageService.h"
#include "report/design/SekkeiGrid.h"
#include "report/engine/MakeMeta.h"
#include "report/engine/OutputPages.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <exception>

namespace Print {

namespace {

// Height of the title row inside the sheet's frame; the first data row starts at TY1 + 8.
constexpr double kTitleBand = 8.0; // mm
const QString kDefaultFont = QStringLiteral("ＭＳ Ｐ明朝");

// The made-up values of the cover's items. Plainly fictitious: 見本 ("sample")
// names, no real body, person or number.
const QHash<QString, QString>& coverSamples()
{
    static const QHash<QString, QString> samples = {
        {QStringLiteral("見積書番号"), QStringLiteral("Mitumori-001-001")},
        {QStringLiteral("年度"), QStringLiteral("平成１２年度")},
        {QStringLiteral("年号"), QStringLiteral("平成")},
        {QStringLiteral("年月日"), QStringLiteral("11 年 11 月 11 日")},
        {QStringLiteral("宛て先１"), QStringLiteral("見本県見本土木部")},
        {QStringLiteral("発注者"), QStringLiteral("見本県見本土木部")},
        {QStringLiteral("宛て先２"), QStringLiteral("見本土木事務所")},
        {QStringLiteral("住所"), QStringLiteral("見本県見本市中央一丁目２番３号")},
        {QStringLiteral("会社"), QStringLiteral("見本建設株式会社")},
        {QStringLiteral("契約者名"), QStringLiteral("見本　一郎")},
        {QStringLiteral("担当者"), QStringLiteral("見本　花子")},
        {QStringLiteral("工事価格"), QStringLiteral("46,371,630")},
        {QStringLiteral("消費税"), QStringLiteral("2,318,581")},
        {QStringLiteral("工事費"), QStringLiteral("48,690,211")},
        {QStringLiteral("工事名"), QStringLiteral("見本川護岸改修工事")},
        {QStringLiteral("工事場所"), QStringLiteral("見本県見本市見本町地内")},
        {QStringLiteral("工期自年月日"), QStringLiteral("10 年 10 月 10 日")},
        {QStringLiteral("工期至年月日"), QStringLiteral("12 年 12 月 12 日")},
        {QStringLiteral("工事概要１"), QStringLiteral("概要01")},
        {QStringLiteral("工事概要２"), QStringLiteral("概要02")},
        {QStringLiteral("工事概要３"), QStringLiteral("概要03")},
        {QStringLiteral("見積有効期限"), QStringLiteral("12 年 10 月 21 日")},
        {QStringLiteral("支払条件"), QStringLiteral("支払条件01")},
        {QStringLiteral("備考"), QStringLiteral("備考01")},
        {QStringLiteral("ＴＥＬ"), QStringLiteral("000-0000-0000")},
        {QStringLiteral("ＦＡＸ"), QStringLiteral("000-0000-0001")},
        {QStringLiteral("施工区分"), QStringLiteral("請負")},
        {QStringLiteral("設計説明１"), QStringLiteral("説明・・・１")},
        {QStringLiteral("設計説明２"), QStringLiteral("説明・・・２")},
        {QStringLiteral("設計説明３"), QStringLiteral("説明・・・３")},
        {QStringLiteral("予算科目"), QStringLiteral("科目－１")},
        {QStringLiteral("目"), QStringLiteral("目－１")},
        {QStringLiteral("目の細分"), QStringLiteral("細分－１")},
        {QStringLiteral("事業名"), QStringLiteral("事業－１")},
    };
    return samples;
}

// The sample unit price of the sheet.
const QString kName = QStringLiteral("筋芝工(芝付工)");
const QString kUnit = QStringLiteral("mm");
const QString kQuantity = QStringLiteral("100.01");
const QString kTableName = QStringLiteral("表名－００１");
// Price and total are fixed texts: neither is worked out from the sample rows, so changing a row's
// sample leaves them as they are.
const QString kPrice = QStringLiteral("1,290");
const QString kTotal = QStringLiteral("129,024");
constexpr int kSampleRows = 10;

// Values other than 1 and 2 align left, in step with xAt(), which gives the left edge for them.
int alignOf(qint32 hPos)
{
    return hPos == 1 ? MakeMeta::TA_CENTER : hPos == 2 ? MakeMeta::TA_RIGHT : MakeMeta::TA_LEFT;
}

// A point is 1/72 of an inch of 25.4 mm, so 10 points give 3.53 mm. The layout works with this
// unrounded height, while the recorder gets the rounded one of PointTextHeight() or
// BoxTextHeight().
double fontMm(double points)
{
    return points * 25.4 / 72;
}

void pointText(MakeMeta& c, const QString& text, const QString& font, double size, bool bold,
               bool italic, qint32 color, int align, double x, double y)
{
    // Font name and italics are settings of the page that stay until changed, so both are set
    // before the text; bold and colour go with the call.
    c.FontName(font);
    c.FontItalic(italic);
    c.PrintMeta(text, x * 10, y * 10, true, PointTextHeight(size), bold, color, align);
}

// The corners and the pitch are in millimetres and are scaled here; bytes is a count and goes
// through unscaled.
void boxText(MakeMeta& c, const QString& text, const QString& font, double size, bool bold,
             bool italic, qint32 color, double x1, double y1, double x2, double y2, int bytes,
             double pitch)
{
    c.FontName(font);
    c.FontItalic(italic);
    c.PrintExMeta(text, x1 * 10, y1 * 10, x2 * 10, y2 * 10, bytes, pitch * 10, false, true,
                  BoxTextHeight(size), bold, color, MakeMeta::TA_LEFT);
}

// Runs before outlinePass(), so that the fill of one figure does not hide the line of another. A
// line (GKbn 0) has no inside and is skipped.
void fillPass(MakeMeta& c, const QList<FmtGraph>& graphs)
{
    for (const FmtGraph& g : graphs) {
        const FillBrush brush = BrushOf(g.GFillStyle);
        if (!brush.filled || g.GKbn == 0)
            continue;
        c.FillColor(g.GFillColor);
        c.BrushStyle(brush.brushStyle);
        c.HatchStyle(brush.hatch);
        // No pen: the outline pass draws it.
        if (g.GKbn == 1)
            c.BoxMeta2(g.GX1 * 10, g.GY1 * 10, g.GX2 * 10, g.GY2 * 10, 0, 0, 5, true);
        else if (g.GKbn == 2)
            c.CircleMeta(g.GX1 * 10, g.GY1 * 10, g.GR * 10, 0, 0, 5, true);
    }
}

// The closing false asks for no fill, which leaves the insides as fillPass() painted them. A GKbn
// other than 0, 1 or 2 draws nothing.
void outlinePass(MakeMeta& c, const QList<FmtGraph>& graphs)
{
    for (const FmtGraph& g : graphs) {
        if (g.GKbn == 0)
            c.LineMeta(g.GX1 * 10, g.GY1 * 10, g.GX2 * 10, g.GY2 * 10, g.GColor, g.GDrawWidth,
                       g.GDrawStyle);
        else if (g.GKbn == 1)
            c.BoxMeta2(g.GX1 * 10, g.GY1 * 10, g.GX2 * 10, g.GY2 * 10, g.GColor, g.GDrawWidth,
                       g.GDrawStyle, false);
        else if (g.GKbn == 2)
            c.CircleMeta(g.GX1 * 10, g.GY1 * 10, g.GR * 10, g.GColor, g.GDrawWidth, g.GDrawStyle,
                         false);
    }
}

// TKbn 0 prints the text held in the format; another kind prints the sample of the item that
// TDatMei names, which is empty for an unknown name. The function passed in decides between cover
// and sheet samples.
void texts(MakeMeta& c, const QList<FmtText>& list, QString (*sample)(const QString&))
{
    for (const FmtText& t : list) {
        const QString text = t.TKbn == 0 ? t.TText : sample(t.TDatMei);
        pointText(c, text, t.TName, t.TSize, t.TBold, t.TItalic, t.TColor, alignOf(t.THPos), t.TX,
                  t.TY);
    }
}

std::shared_ptr<MakeMeta> newPage(const FmtRecord& fmt)
{
    // Sizes are in 0.1 mm: orientation 2 gives a page of 285 by 200 mm, other values one of 200 by
    // 285 mm. Preview() tells the output the same orientation, so the two tests must agree.
    auto page = std::make_shared<MakeMeta>();
    if (fmt.HyoSet2.YousiHoukou == 2)
        page->CreateMeta(2850, 2000);
    else
        page->CreateMeta(2000, 2850);
    page->FontName(kDefaultFont);
    return page;
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The unit-price sheet as it is laid out page after page.
class Sheet
{
public:
    // Only references into fmt are kept, so the format has to outlive the Sheet. Grid and row
    // count are worked out once and hold for all its pages.
    explicit Sheet(const FmtRecord& fmt)
        : fmt_(fmt), s_(fmt.HyoSet2), grid_(SekkeiGrid::CalcColumnEdges(fmt))
    {
        rows_ = SekkeiGrid::rowsPerPage(fmt);
        m_ = grid_.rowHeight;
    }

    // Meant to run once per Sheet, because the recorded pages are moved out at the end.
    std::vector<std::shared_ptr<MakeMeta>> record()
    {
        // 99 stands for a full page, so the first row opens page one as long as rows_ is at most
        // 99. With rows_ 4, the ten rows land on three pages as 4, 4 and 2, and p ends at 2, the
        // first free position.
        int p = 99;
        for (int n = 1; n <= kSampleRows; ++n) {
            if (p >= rows_) {
                openPage();
                p = 0;
            }
            drawRow(n, p);
            ++p;
        }
        // Here p may equal rows_, when the last page is exactly full; whether a total line still
        // fits is left to PlaceTotals(). The per-unit line depends on the total: without a total
        // it is not drawn either.
        const TotalPlace place = PlaceTotals(s_.GoukeiGyoHyouji, s_.GoukeiGyoStyle, rows_, p);
        if (place.shown) {
            if (place.newPage)
                openPage();
            drawTotal(place.row);
            if (place.perUnit) {
                if (place.perUnitNewPage)
                    openPage();
                drawPerUnit(place.perUnitRow);
            }
        }
        // Closed only now, since the total lines may still have gone onto the last page.
        for (const auto& page : pages_)
            page->CloseMeta();
        // pages_ is a member, so a plain return would copy the vector.
        return std::move(pages_);
    }

private:
    // The page being drawn. openPage() must have run before, as an empty vector has no back().
    MakeMeta& c() { return *pages_.back(); }

    // Gives the anchor that fits alignOf(): with TX1 10 and TX2 190, centred text hangs at 100,
    // right-aligned text at 190 and left-aligned text at 10.
    double xAt(qint32 hPos) const
    {
        return hPos == 1 ? (s_.TX1 + s_.TX2) / 2.0 : hPos == 2 ? s_.TX2 : s_.TX1;
    }

    // The grid is asked by display position, not by the column's index in HyoSet1. False means
    // there is no cell to draw in, and the callers skip the column.
    bool slot(const FmtHyoSet1& col, double& left, double& right) const
    {
        return grid_.cell(col.HyoujiJun, left, right);
    }

    // The order is the layering: the figures' fills and the title background go down before the
    // lines, and the format's texts and the column titles come last. Header and footer are placed
    // outside the frame, by HHeight above TY1 and below TY2.
    void openPage()
    {
        pages_.push_back(newPage(fmt_));
        MakeMeta& page = c();
        const FmtHeadFoot& h = fmt_.Header;
        pointText(page, QStringLiteral("××××表（表名・フッタで入力）"), h.TName, h.TSize, h.TBold,
                  h.TItalic, h.TColor, alignOf(h.HPos), xAt(h.HPos), s_.TY1 - h.HHeight);
        const FmtHeadFoot& f = fmt_.Footer;
        pointText(page, QStringLiteral("××××会社（表名・フッタで入力）"), f.TName, f.TSize, f.TBold,
                  f.TItalic, f.TColor, alignOf(f.HPos), xAt(f.HPos), s_.TY2 + f.HHeight);
        fillPass(page, fmt_.TankaGraph);
        if (s_.KoumokuHaikei) {
            page.FillColor(s_.HaikeiShoku);
            // Set again because fillPass() may have left a hatched brush on the page.
            page.BrushStyle(0);
            page.BoxMeta2(s_.TX1 * 10, s_.TY1 * 10, s_.TX2 * 10, (s_.TY1 + kTitleBand) * 10, 0, 0,
                          5, true);
        }
        outlinePass(page, fmt_.TankaGraph);
        page.BoxMeta2(s_.TX1 * 10, s_.TY1 * 10, s_.TX2 * 10, s_.TY2 * 10, 0, s_.SotowakuSenHaba, 0,
                      false);
        page.LineMeta(s_.TX1 * 10, (s_.TY1 + kTitleBand) * 10, s_.TX2 * 10,
                      (s_.TY1 + kTitleBand) * 10, 0, s_.KouKasenHaba, 0);
        // Starts at 1 because the upper border of the first row is the title rule just drawn,
        // which has its own width. With TY1 20 and m_ 10, the first line here stands at 38 mm.
        for (int k = 1; k <= rows_; ++k) {
            const double y = (s_.TY1 + kTitleBand + m_ * k) * 10;
            page.LineMeta(s_.TX1 * 10, y, s_.TX2 * 10, y, 0, s_.TaSenHaba, 0);
        }
        for (int k = 2; k <= 8; ++k) {
            const double x = grid_.edge[std::size_t(k)];
            // An edge that falls on the frame gets no line of its own, so the column rule does not
            // overprint the frame, whose width is set separately.
            if (s_.TX1 < x && x < s_.TX2)
                page.LineMeta(x * 10, s_.TY1 * 10, x * 10, s_.TY2 * 10, 0, s_.TaSenHaba, 0);
        }
        texts(page, fmt_.TankaText, &SheetSample);
        drawTitles();
    }

    void drawTitles()
    {
        for (int i = 0; i < int(fmt_.HyoSet1.size()); ++i) {
            const FmtHyoSet1& col = fmt_.HyoSet1[std::size_t(i)];
            double left = 0;
            double right = 0;
            if (!slot(col, left, right))
                continue;
            // p is the letter height and g the gap that fits two titles into the band with three
            // equal spaces. With p 3, g is 0.67: the upper title starts 0.67 mm below TY1 and the
            // lower one 4.33 mm, while a title alone starts at 2.5 mm. The divider lies at 4 mm,
            // half of the band.
            const double p = fontMm(col.TSize);
            const double g = (kTitleBand - 2 * p) / 3;
            double y = s_.TY1 + (kTitleBand - p) / 2;
            if (col.GedanHyouji) {
                y = s_.TY1 + p + 2 * g;
                c().LineMeta(left * 10, (s_.TY1 + 4) * 10, right * 10, (s_.TY1 + 4) * 10, 0, 1, 2);
            } else if (SekkeiGrid::isUpperOfPair(fmt_, i)) {
                y = s_.TY1 + g;
            }
            // Without a width there is no title, though a lower column has drawn its divider by
            // now.
            if (col.KoumokuHaba > 0)
                pointText(c(), col.HyoujiMeisyo, col.TName, col.TSize, col.TBold, col.TItalic,
                          col.TColor, MakeMeta::TA_CENTER, (left + right) / 2, y);
        }
    }

    // n is the running number that shows up in the sample texts; p is the row's position on its
    // page, counted from 0.
    void drawRow(int n, int p)
    {
        const QString nn = twoDigits(n);
        for (int i = 0; i < int(fmt_.HyoSet1.size()); ++i) {
            const FmtHyoSet1& col = fmt_.HyoSet1[std::size_t(i)];
            double left = 0;
            double right = 0;
            if (!slot(col, left, right))
                continue;
            // Two columns stacked in one cell get half the row height each, and the lower one
            // starts m_ / 2 further down.
            const bool shared = col.GedanHyouji || SekkeiGrid::isUpperOfPair(fmt_, i);
            const double l = shared ? m_ / 2 : m_;
            double top = s_.TY1 + kTitleBand + m_ * p;
            if (col.GedanHyouji) {
                top += m_ / 2;
                c().LineMeta(left * 10, top * 10, right * 10, top * 10, 0, 1, 2);
            }
            // Tested after the divider, so that a lower column without width still draws it.
            if (col.KoumokuHaba == 0)
                continue;
            const double x1 = left + 2;
            const double x2 = right - 2;
            const double d = fontMm(col.dSize);
            // Centres a text of height d in the cell. It turns negative when the font is taller
            // than the cell, and the text then starts above the cell's top.
            const double inset = (l - d) / 2;
            auto box = [&](const QString& text, double y1, double y2, int bytes, double pitch) {
                boxText(c(), text, col.dName, col.dSize, col.dBold, col.dItalic, col.dColor, x1, y1,
                        x2, y2, bytes, pitch);
            };
            auto right2 = [&](const QString& text) {
                pointText(c(), text, col.dName, col.dSize, col.dBold, col.dItalic, col.dColor,
                          MakeMeta::TA_RIGHT, x2, top + inset);
            };
            // Name and unit boxes reach the cell's bottom: a box only as tall
            // as the font would clip the glyphs' descent.
            const QString& kind = col.KihonMeisyo;
            // The sample follows the column's basic name, not the display name that drawTitles()
            // prints, so a retitled column keeps its sample. A basic name that no branch knows
            // leaves the cell empty.
            if (kind == QStringLiteral("名称") || kind == QStringLiteral("規格")) {
                const QString text = kind + nn;
                if (s_.NidanHyouji) {
                    // The letter height rounded up to a tenth of a millimetre; the 1e-9 keeps
                    // floating-point noise from raising a height that already is a whole tenth. A
                    // 10-point font gives 3.6.
                    const double v = std::ceil(d * 10 - 1e-9) / 10;
                    // Two lines leave three equal gaps. With l 10 and v 3.6, in2 is 0.93, and the
                    // pitch v + in2 puts the lines at 0.93 and 5.47.
                    const double in2 = (l - 2 * v) / 3;
                    // A byte is taken as half a letter height wide. With v 3.6, a width of 40
                    // holds 22.2 of them; less 0.9 and cut, that makes 21. The lower limit of 2
                    // keeps a very narrow column from asking for none or a negative count.
                    const int bytes = std::max(2, int(std::floor((x2 - x1) / (v / 2) - 0.9)));
                    box(text, top + in2, top + l, bytes, v + in2);
                } else {
                    box(text, top + inset, top + l, 80, d);
                }
            } else if (kind == QStringLiteral("単位")) {
                box(kind + nn, top + inset, top + l, 80, d);
            } else if (kind == QStringLiteral("数量")) {
                right2(QStringLiteral("1000.01"));
            } else if (kind == QStringLiteral("単価")) {
                right2(QStringLiteral("20,000"));
            } else if (kind == QStringLiteral("金額")) {
                right2(QStringLiteral("300,000"));
            } else if (kind == QStringLiteral("摘要") || kind == QStringLiteral("メモ")) {
                const QString stem = kind == QStringLiteral("摘要") ? QStringLiteral("摘要")
                                                                    : QStringLiteral("メモ--");
                // Three lines leave four equal gaps. With l 12 and d 3, b is 0.75 and the lines
                // start at 0.75, 4.5 and 8.25.
                const double b = (l - 3 * d) / 4;
                const double starts[3] = {b, 2 * b + d, 3 * b + 2 * d};
                // Each line's box reaches the cell's bottom, not L − b: the
                // third line's box would be only as tall as the font and
                // clip the glyphs' descent.
                for (int k = 0; k < 3; ++k)
                    box(stem + nn + u'-' + QString::number(k + 1), top + starts[k], top + l, 80, d);
            }
        }
    }

    // The first match counts. Null means the format has no such column, and the total lines then
    // print their label without an amount.
    const FmtHyoSet1* amountColumn() const
    {
        for (const FmtHyoSet1& col : fmt_.HyoSet1) {
            if (col.KihonMeisyo == QStringLiteral("金額"))
                return &col;
        }
        return nullptr;
    }

    // The label stands between the first two grid edges in the first column's title font, the
    // amount in its own column's data font. Each is centred by its own font size over the whole
    // row height, even where the amount column shares its cell with another.
    void drawTotal(int p)
    {
        const FmtHyoSet1& first = fmt_.HyoSet1[0];
        const double y = s_.TY1 + kTitleBand + m_ * p;
        const double mid = (grid_.edge[1] + grid_.edge[2]) / 2;
        pointText(c(), QStringLiteral("合 計 金 額"), first.TName, first.TSize, first.TBold,
                  first.TItalic, first.TColor, MakeMeta::TA_CENTER, mid,
                  y + (m_ - fontMm(first.TSize)) / 2);
        if (const FmtHyoSet1* amount = amountColumn()) {
            double left = 0;
            double right = 0;
            if (slot(*amount, left, right))
                pointText(c(), kTotal, amount->dName, amount->dSize, amount->dBold, amount->dItalic,
                          amount->dColor, MakeMeta::TA_RIGHT, right - 2,
                          y + (m_ - fontMm(amount->dSize)) / 2);
        }
    }

    // Unlike in drawTotal(), label and amount start at the same height, worked out from the
    // label's font size.
    void drawPerUnit(int p)
    {
        const FmtHyoSet1& first = fmt_.HyoSet1[0];
        const double y = s_.TY1 + kTitleBand + m_ * p + (m_ - fontMm(first.TSize)) / 2;
        const double mid = (grid_.edge[1] + grid_.edge[2]) / 2;
        pointText(c(), kQuantity + kUnit + QStringLiteral("当たり単価"), first.TName, first.TSize,
                  first.TBold, first.TItalic, first.TColor, MakeMeta::TA_CENTER, mid, y);
        if (const FmtHyoSet1* amount = amountColumn()) {
            double left = 0;
            double right = 0;
            if (slot(*amount, left, right))
                pointText(c(), kPrice, amount->dName, amount->dSize, amount->dBold, amount->dItalic,
                          amount->dColor, MakeMeta::TA_RIGHT, right - 2, y);
        }
    }

    const FmtRecord& fmt_;
    const FmtHyoSet2& s_;
    SekkeiGrid::ColumnGrid grid_;
    int rows_ = 1;
    double m_ = 0;
    std::vector<std::shared_ptr<MakeMeta>> pages_;
};

} // namespace

QString CoverSample(const QString& item)
{
    return coverSamples().value(item);
}

QString SheetSample(const QString& item)
{
    // Takes its values from the constants that the total lines also print, so a price or total
    // placed as a text item agrees with the one in the table.
    static const QHash<QString, QString> samples = {
        {QStringLiteral("号番号"), QStringLiteral("第　 5　 号")},
        {QStringLiteral("号表名"), kTableName},
        {QStringLiteral("コード"), QStringLiteral("コード-01")},
        {QStringLiteral("名称"), kName},
        {QStringLiteral("規格"), QStringLiteral("砂・砂質土")},
        {QStringLiteral("単位"), kUnit},
        {QStringLiteral("基準数量"), kQuantity},
        {QStringLiteral("単価"), kPrice},
        {QStringLiteral("合計金額"), kTotal},
        {QStringLiteral("摘要"), QStringLiteral("摘要-----01")},
        {QStringLiteral("メモ１"), QStringLiteral("メモ・・・０１")},
        {QStringLiteral("メモ２"), QStringLiteral("メモ・・・０２")},
        {QStringLiteral("メモ３"), QStringLiteral("メモ・・・０３")},
        {QStringLiteral("合成タイトル"),
         kName + kQuantity + kUnit + QStringLiteral("当たり") + kTableName},
    };
    return samples.value(item);
}

int PointTextHeight(double points)
{
    // 10 points are 35.28 tenths and give 35. nearbyint() follows the current rounding mode, which
    // by default takes halves to the even side.
    return int(std::nearbyint(points * 254 / 72));
}

int BoxTextHeight(double points)
{
    // For 10 points, 35.28 + 0.9 is cut to 36, one more than PointTextHeight() gives; for 10.5
    // points, 37.04 gives 37 in both.
    return int(std::nearbyint(std::floor(points * 254 / 72 + 0.9)));
}

FillBrush BrushOf(qint32 fillStyle)
{
    if (fillStyle == 1)
        return {};
    if (fillStyle == 0)
        return FillBrush{true, 0, 0};
    // Style 4, for example, gives hatch 2.
    if (fillStyle >= 2 && fillStyle <= 7)
        return FillBrush{true, 2, fillStyle - 2};
    // An unknown style fills with the last hatch, as the printing does.
    return FillBrush{true, 2, 0};
}

TotalPlace PlaceTotals(bool shown, int style, int rows, int p)
{
    // The sheet's rule is the design document's for its unit-price tables.
    const SekkeiGrid::TotalsPlace t = SekkeiGrid::placeTotals(shown, style, 1, rows, p);
    // Filled by position: the fields of TotalPlace must stay in this order, as a swap of two of
    // its bools would still compile.
    return TotalPlace{t.print, t.newPage, t.row, t.second, t.newPage2, t.row2};
}

std::vector<std::shared_ptr<MakeMeta>> CoverPages(const FmtRecord& fmt)
{
    // The cover is a single page, whatever the format holds, layered like the sheet: fills,
    // outlines, then texts.
    std::vector<std::shared_ptr<MakeMeta>> pages{newPage(fmt)};
    MakeMeta& c = *pages.front();
    fillPass(c, fmt.HyoshiGraph);
    outlinePass(c, fmt.HyoshiGraph);
    texts(c, fmt.HyoshiText, &CoverSample);
    c.CloseMeta();
    return pages;
}

std::vector<std::shared_ptr<MakeMeta>> SheetPages(const FmtRecord& fmt)
{
    return Sheet(fmt).record();
}

void Preview(const FmtRecord& fmt, int target, QWidget* parent)
{
    // Recording and showing both lie inside the try, so an error in either ends in the message
    // box.
    try {
        // A target other than 0 means the sheet.
        const auto pages = target == 0 ? CoverPages(fmt) : SheetPages(fmt);
        (void)report::OutputPages(pages, fmt.HyoSet2.YousiHoukou == 2 ? 2 : 1,
                                  report::Output::Preview, parent, true, kCountLimit);
    } catch (const std::exception& e) {
        MsgBox(QString::fromLocal8Bit(e.what()), vbCritical, QStringLiteral("テストプレビュー"));
    }
}

} // namespace Print
