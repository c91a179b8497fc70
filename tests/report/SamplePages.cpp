/*
 * Draws two sample pages from a loaded format: a cover and a page with a table. The format's
 * positions are in millimetres and the page's units are 0.1 mm, so coordinates are multiplied by
 * 10 on the way, while sizes in points go through heightOf. Both pages start from newPage, draw
 * the format's fills before its outlines and texts, and end with CloseMeta. Font, fill colour and
 * brush are state kept on the page, so fieldText and the filling pass set theirs anew for every
 * item.
 */
#include "SamplePages.h"

#include "report/gui/MakeMeta.h"

#include <QMap>
#include <QSizeF>

#include <cmath>

namespace SamplePages {

namespace {

// Turns points into 0.1 mm. Adding 0.9 before the cut to int rounds up unless the fraction is
// below 0.1: 10 points are 35.28 and give 36, 9 points are 31.75 and give 32. The float comes
// first in the product, so 254 / 72 is not an integer division.
int heightOf(float points)
{
    return int(points * 254 / 72 + 0.9);
}

// Takes x and y in millimetres. hpos says which part of the text stands at x: 1 the middle, 2 the
// right end, anything else the left end.
void fieldText(MakeMeta& page, const QString& text, double x, double y, const QString& face,
               float size, bool bold, bool italic, int color, int hpos)
{
    page.FontName(face);
    page.FontItalic(italic);
    MakeMeta::FieldStyle style;
    style.size = heightOf(size);
    style.bold = bold;
    style.color = color;
    style.align = hpos == 1 ? MakeMeta::TA_CENTER : hpos == 2 ? MakeMeta::TA_RIGHT : 0;
    page.PrintFieldMeta(text, x * 10, y * 10, 0, 0, style);
}

// Makes one of two passes over the list. The filling pass has to run before the outline pass, or a
// fill could cover the outline of a shape listed earlier. GKbn picks the shape: 0 a line, 1 a box,
// 2 a circle; other values draw nothing.
void shapes(MakeMeta& page, const QList<FmtGraph>& graphs, bool fill)
{
    for (const FmtGraph& g : graphs) {
        if (fill) {
            if (g.GFillStyle == 1 || g.GKbn == 0)
                continue;
            page.FillColor(g.GFillColor);
            if (g.GFillStyle == 0) {
                page.BrushStyle(0);
            } else {
                // Fill styles from 2 on are hatches counted from 0, so style 4 becomes hatch 2.
                page.BrushStyle(2);
                page.HatchStyle(g.GFillStyle - 2);
            }
            if (g.GKbn == 1)
                page.BoxMeta2(g.GX1 * 10, g.GY1 * 10, g.GX2 * 10, g.GY2 * 10, 0, 0, 5, true);
            else if (g.GKbn == 2)
                page.CircleMeta(g.GX1 * 10, g.GY1 * 10, g.GR * 10, 0, 0, 5, true);
            continue;
        }
        if (g.GKbn == 0)
            page.LineMeta(g.GX1 * 10, g.GY1 * 10, g.GX2 * 10, g.GY2 * 10, g.GColor, g.GDrawWidth,
                          g.GDrawStyle);
        else if (g.GKbn == 1)
            page.BoxMeta2(g.GX1 * 10, g.GY1 * 10, g.GX2 * 10, g.GY2 * 10, g.GColor, g.GDrawWidth,
                          g.GDrawStyle);
        else if (g.GKbn == 2)
            page.CircleMeta(g.GX1 * 10, g.GY1 * 10, g.GR * 10, g.GColor, g.GDrawWidth,
                            g.GDrawStyle);
    }
}

void texts(MakeMeta& page, const QList<FmtText>& list, const QMap<QString, QString>& data)
{
    // A text with TKbn 0 prints its own TText. The others look up TDatMei in data, where a missing
    // name gives an empty string and no error.
    for (const FmtText& t : list)
        fieldText(page, t.TKbn == 0 ? t.TText : data.value(t.TDatMei), t.TX, t.TY, t.TName,
                  t.TSize, t.TBold, t.TItalic, t.TColor, t.THPos);
}

std::shared_ptr<MakeMeta> newPage(const FmtRecord& fmt)
{
    auto page = std::make_shared<MakeMeta>();
    const QSizeF size = canvasSize(fmt);
    page->CreateMeta(size.width(), size.height());
    page->FontName(QStringLiteral("ＭＳ 明朝"));
    return page;
}

} // namespace

QSizeF canvasSize(const FmtRecord& fmt)
{
    return fmt.HyoSet2.YousiHoukou == 2 ? QSizeF(2850, 2000) : QSizeF(2000, 2850);
}

std::shared_ptr<MakeMeta> cover(const FmtRecord& fmt)
{
    const QMap<QString, QString> data = {
        {QStringLiteral("見積書番号"), QStringLiteral("No. 2026-0147")},
        {QStringLiteral("年度"), QStringLiteral("令和8")},
        {QStringLiteral("年号"), QStringLiteral("令和")},
        {QStringLiteral("年月日"), QStringLiteral("8 年 12 月 13 日 ")},
        {QStringLiteral("工事名"), QStringLiteral("町道 見本線 道路改良工事（見本）")},
        {QStringLiteral("工事場所"), QStringLiteral("見本県 見本郡 見本町 大字見本 地内")},
        {QStringLiteral("施工区分"), QStringLiteral("一般土木")},
        {QStringLiteral("事業名"), QStringLiteral("社会資本整備総合交付金事業")},
        {QStringLiteral("工期自年月日"), QStringLiteral("9 年 1 月 15 日 ")},
        {QStringLiteral("工期至年月日"), QStringLiteral("9 年 3 月 25 日 ")},
        {QStringLiteral("工事概要１"), QStringLiteral("施工延長 L = 240.0 m　幅員 W = 5.0 m")},
        {QStringLiteral("工事概要２"), QStringLiteral("掘削工 1式　路盤工 1式　側溝工 1式")},
        {QStringLiteral("工事概要３"), QStringLiteral("舗装工 1,200 m2")},
        {QStringLiteral("設計説明１"), QStringLiteral("本設計書の金額は見本です")},
        {QStringLiteral("工事価格"), QStringLiteral("23,456,000")},
        {QStringLiteral("消費税"), QStringLiteral("2,345,600")},
        {QStringLiteral("工事費"), QStringLiteral("25,801,600")},
        {QStringLiteral("発注者"), QStringLiteral("見本町長　見本 太郎")},
    };
    auto page = newPage(fmt);
    shapes(*page, fmt.HyoshiGraph, true);
    shapes(*page, fmt.HyoshiGraph, false);
    texts(*page, fmt.HyoshiText, data);
    page->CloseMeta();
    return page;
}

std::shared_ptr<MakeMeta> tablePage(const FmtRecord& fmt, int pageNo)
{
    const FmtHyoSet2& s = fmt.HyoSet2;
    auto page = newPage(fmt);
    MakeMeta& p = *page;

    // Column grid: weights of the upper-line columns over the table's width.
    double sum = 0;
    for (const FmtHyoSet1& c : fmt.HyoSet1)
        if (!c.GedanHyouji)
            sum += c.KoumokuHaba;
    // The left edges of columns 1 to 8, and at 9 the eighth one's right edge.
    std::array<double, 10> edge{};
    // Every edge starts at the table's right side, so positions the format does not use have no
    // width. With weights 10, 20 and 30 over 15 to 195 mm, edges 1 to 4 become 15, 45, 105 and
    // 195, and 5 to 9 stay at 195.
    edge.fill(s.TX2);
    edge[1] = s.TX1;
    int k = 1;
    // k counts the columns in array order, while headings and rows find their edges by HyoujiJun.
    // The two agree as long as the upper-line columns stand in the array by position, from 1
    // without gaps.
    for (const FmtHyoSet1& c : fmt.HyoSet1) {
        // A sum of 0 would divide by zero, and the limit on k keeps edge 9 at the right side.
        if (c.GedanHyouji || sum == 0 || k >= 8)
            continue;
        edge[k + 1] = edge[k] + c.KoumokuHaba / sum * (s.TX2 - s.TX1);
        ++k;
    }
    // The heading band takes the top 8 mm and the rows share the rest: from 35 to 280 mm, 15 rows
    // get 237 / 15 = 15.8 mm each.
    const double rowHeight = (s.TY2 - s.TY1 - 8) / std::max(1, s.Gyosu);

    // Table name, page number and footer.
    const double headY = s.TY1 - fmt.Header.HHeight;
    const double headX = fmt.Header.HPos == 1 ? (s.TX1 + s.TX2) / 2 : fmt.Header.HPos == 2 ? s.TX2 : s.TX1;
    fieldText(p, QStringLiteral("一位単価表"), headX, headY, fmt.Header.TName, fmt.Header.TSize,
              fmt.Header.TBold, fmt.Header.TItalic, fmt.Header.TColor, fmt.Header.HPos);
    fieldText(p, QStringLiteral("P.%1").arg(pageNo), (s.TX1 + s.TX2) / 2, s.TY2 + 3,
              QStringLiteral("ＭＳ 明朝"), 10, false, false, 0, 1);
    fieldText(p, QStringLiteral("株式会社 見本建設コンサルタント"), s.TX1,
              s.TY2 + fmt.Footer.HHeight, fmt.Footer.TName, fmt.Footer.TSize, fmt.Footer.TBold,
              fmt.Footer.TItalic, fmt.Footer.TColor, 0);

    // Sheet furniture.
    const QMap<QString, QString> head = {
        {QStringLiteral("号番号"), QStringLiteral("第 12 号")},
        {QStringLiteral("名称"), QStringLiteral("掘削工")},
        {QStringLiteral("基準数量"), QStringLiteral("100")},
        {QStringLiteral("単位"), QStringLiteral("m3")},
        {QStringLiteral("合計金額"), QStringLiteral("9,876,000")},
        {QStringLiteral("合成タイトル"), QStringLiteral("掘削工 100 m3 当たり 単価表")},
        {QStringLiteral("単価"), QStringLiteral("98,760")},
        {QStringLiteral("摘要"), QStringLiteral("土砂 バックホウ 0.8m3")},
    };
    shapes(p, fmt.TankaGraph, true);
    // The band goes between the format's fills and its outlines, so it covers neither lines nor
    // texts. The brush is set again because shapes may have left a hatch.
    if (s.KoumokuHaikei) {
        p.FillColor(s.HaikeiShoku);
        p.BrushStyle(0);
        p.BoxMeta2(s.TX1 * 10, s.TY1 * 10, s.TX2 * 10, (s.TY1 + 8) * 10, 0, 0, 5, true);
    }
    shapes(p, fmt.TankaGraph, false);
    texts(p, fmt.TankaText, head);

    // Frame, lines and headings.
    p.BoxMeta2(s.TX1 * 10, s.TY1 * 10, s.TX2 * 10, s.TY2 * 10, 0, s.SotowakuSenHaba, 0);
    p.LineMeta(s.TX1 * 10, (s.TY1 + 8) * 10, s.TX2 * 10, (s.TY1 + 8) * 10, 0, s.KouKasenHaba, 0);
    for (int i = 1; i < s.Gyosu; ++i) {
        const double y = (s.TY1 + 8 + i * rowHeight) * 10;
        p.LineMeta(s.TX1 * 10, y, s.TX2 * 10, y, 0, s.TaSenHaba, 0);
    }
    // Edges of unused positions lie on the right side, where the frame is already drawn.
    for (int e = 2; e <= 8; ++e)
        if (edge[e] > s.TX1 && edge[e] < s.TX2)
            p.LineMeta(edge[e] * 10, s.TY1 * 10, edge[e] * 10, s.TY2 * 10, 0, s.TaSenHaba, 0);
    for (const FmtHyoSet1& c : fmt.HyoSet1) {
        // The range check keeps edge[HyoujiJun + 1] within the ten edges.
        if (c.KoumokuHaba <= 0 || c.HyoujiJun < 1 || c.HyoujiJun > 8)
            continue;
        const double f = c.TSize * 25.4 / 72;
        const double mid = (edge[c.HyoujiJun] + edge[c.HyoujiJun + 1]) / 2;
        fieldText(p, c.HyoujiMeisyo, mid, s.TY1 + (8 - f) / 2, c.TName, c.TSize, c.TBold,
                  c.TItalic, c.TColor, 1);
    }

    // Sample rows: name, spec, unit, quantity, price, amount, remarks.
    const QStringList rows[] = {
        {QStringLiteral("土木一般世話役"), QString(), QStringLiteral("人"), QStringLiteral("0.8"),
         QStringLiteral("27,300"), QStringLiteral("21,840"), QStringLiteral("見本")},
        {QStringLiteral("運転手（特殊）"), QString(), QStringLiteral("人"), QStringLiteral("1.6"),
         QStringLiteral("25,900"), QStringLiteral("41,440"), QStringLiteral("見本")},
        {QStringLiteral("バックホウ運転"), QStringLiteral("排出ガス対策型 山積0.8m3"),
         QStringLiteral("日"), QStringLiteral("1.6"), QStringLiteral("19,800"),
         QStringLiteral("31,680"), QStringLiteral("第 3 号")},
        {QStringLiteral("諸雑費"), QString(), QStringLiteral("式"), QStringLiteral("1"),
         QString(), QStringLiteral("3,800"), QString()},
        {QStringLiteral("計"), QString(), QString(), QString(), QString(),
         QStringLiteral("98,760"), QString()},
    };
    const int rightAligned[] = {0, 0, 0, 2, 2, 2, 0};
    for (int r = 0; r < 5; ++r) {
        const double y = s.TY1 + 8 + r * rowHeight + 1.2;
        for (int col = 0; col < 7; ++col) {
            // The array slot tells which item a column holds, so slots 0 to 6 must follow the
            // order of the sample rows; HyoujiJun only tells where the column is drawn.
            const FmtHyoSet1& c = fmt.HyoSet1[col];
            if (c.KoumokuHaba <= 0 || rows[r][col].isEmpty())
                continue;
            // Keeps 1.5 mm off the column's line: between edges 45 and 105 mm a number ends at
            // 103.5 and a text starts at 46.5.
            const double x = rightAligned[col] == 2 ? edge[c.HyoujiJun + 1] - 1.5
                                                    : edge[c.HyoujiJun] + 1.5;
            fieldText(p, rows[r][col], x, y, c.dName, c.dSize, r == 4, c.dItalic, c.dColor,
                      rightAligned[col]);
        }
    }
    p.CloseMeta();
    return page;
}

} // namespace SamplePages
