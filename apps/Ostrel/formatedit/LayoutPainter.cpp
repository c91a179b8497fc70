/*
 * Draws the format's figures and texts from two sources: the format entry gives kind, colours and
 * style, and the matching screen entry gives the position in pixels. drawLayout walks both lists
 * by the same index and paints each element on the display and the hit surface in one pass, so
 * what is seen and what can be pressed stay in step. The other functions draw what belongs to the
 * editor itself: the grid, the table body's placeholder, the handles and the dragged element.
 */
#include "apps/Ostrel/formatedit/LayoutPainter.h"

#include "report/gui/MakeMeta.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace LayoutPainter {

namespace {

const QColor kHitColor = Qt::black;
const QColor kOutlineGrey(128, 128, 128);

QPen figurePen(const FmtGraph& graph)
{
    // At least 1 pixel wide, even when the format holds 0 or less.
    QPen pen(colorOf(graph.GColor), std::max(1, int(graph.GDrawWidth)));
    // Flat caps end a line exactly at its end points, and mitred joins keep the corners of boxes
    // sharp.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    switch (graph.GDrawStyle) {
    case 1:
        pen.setStyle(Qt::DashLine);
        break;
    case 2:
        pen.setStyle(Qt::DotLine);
        break;
    case 3:
        pen.setStyle(Qt::DashDotLine);
        break;
    default:
        break;
    }
    return pen;
}

QPainterPath shapeOf(const FmtGraph& graph, const OstrelSub2::GraphOnScreen& s)
{
    QPainterPath path;
    // The box is normalised because its two corners may come in any order. A circle has its centre
    // in x1, y1, and a figure of another kind gives an empty path.
    if (graph.GKbn == 1)
        path.addRect(QRectF(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2)).normalized());
    else if (graph.GKbn == 2)
        path.addEllipse(QPointF(s.x1, s.y1), s.r, s.r);
    return path;
}

// Fill styles 2 to 7 are the report engine's hatches 0 to 5, one millimetre
// of paper apart as on the page.
void fill(QPainter& painter, const QPainterPath& shape, const FmtGraph& graph,
          const ScreenScale& scale)
{
    // Style 0 is solid; style 1 and values outside 0 to 7 paint nothing, so what lies beneath
    // shows through. Style 4, for example, becomes hatch 2. The spacing never goes below 2 pixels,
    // which keeps the hatch lines apart at small scales.
    if (graph.GFillStyle == 0)
        painter.fillPath(shape, colorOf(graph.GFillColor));
    else if (graph.GFillStyle >= 2 && graph.GFillStyle <= 7)
        MakeMeta::PaintHatch(painter, shape, graph.GFillStyle - 2, graph.GFillColor,
                             std::max(2.0, scale.px()));
}

} // namespace

QColor colorOf(qint32 rgb)
{
    // Red is in the lowest byte, the reverse of QRgb, so the value cannot be passed to QColor
    // directly. 0xFFFF00 gives red 0, green 255, blue 255, which is cyan.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

void drawGraph(QPainter& painter, const FmtGraph& graph, const OstrelSub2::GraphOnScreen& s,
               const ScreenScale& scale)
{
    if (graph.GKbn == 0) {
        painter.setPen(figurePen(graph));
        painter.drawLine(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2));
        return;
    }
    const QPainterPath shape = shapeOf(graph, s);
    // Filled before it is stroked, so that the outline lies over the edge of the fill.
    fill(painter, shape, graph, scale);
    painter.strokePath(shape, figurePen(graph));
}

void drawGraphHit(QPainter& painter, const FmtGraph& graph, const OstrelSub2::GraphOnScreen& s)
{
    // Two pixels wider than the visible line, so a 1-pixel line can be hit across 3. The pen stays
    // solid for dashed styles, so a press in a gap still counts.
    QPen pen(kHitColor, std::max(1, int(graph.GDrawWidth)) + 2);
    if (graph.GKbn == 0) {
        painter.setPen(pen);
        painter.drawLine(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2));
        return;
    }
    painter.strokePath(shapeOf(graph, s), pen);
}

void drawText(QPainter& painter, const FmtText& text, const OstrelSub2::TextOnScreen& s,
              const ScreenScale& scale)
{
    const QString shown = OstrelSub2::ShownText(text);
    if (shown.isEmpty())
        return;
    const QFont font = OstrelSub2::ScreenFont(text, scale);
    painter.setFont(font);
    painter.setPen(colorOf(text.TColor));
    // QPainter places text by its baseline, so the ascent is added to the top of the box.
    painter.drawText(QPointF(s.box.left(), s.box.top() + MakeMeta::TextLine(font).first), shown);
}

void drawTextHit(QPainter& painter, const OstrelSub2::TextOnScreen& s)
{
    painter.fillRect(s.box, kHitColor);
}

void drawLayout(QPainter& display, QPainter& hit, const QList<FmtGraph>& graphs,
                const QList<FmtText>& texts, const OstrelSub2::LayoutOnScreen& screen,
                const ScreenScale& scale, int skipGraph, int skipText)
{
    // Stops at the shorter of the two lists. The default skip index of -1 matches no element; a
    // skipped one is missing from both surfaces.
    for (qsizetype i = 0; i < graphs.size() && std::size_t(i) < screen.graphs.size(); ++i) {
        if (i == skipGraph)
            continue;
        drawGraph(display, graphs[i], screen.graphs[std::size_t(i)], scale);
        drawGraphHit(hit, graphs[i], screen.graphs[std::size_t(i)]);
    }
    // Texts of one font share it; setting a font is the dear part of a text.
    QFont current;
    double ascent = 0;
    // Without this flag, a first text whose font equals the default QFont would skip the setup and
    // be drawn with an ascent of 0.
    bool haveFont = false;
    for (qsizetype i = 0; i < texts.size() && std::size_t(i) < screen.texts.size(); ++i) {
        if (i == skipText)
            continue;
        const FmtText& t = texts[i];
        const OstrelSub2::TextOnScreen& s = screen.texts[std::size_t(i)];
        const QString shown = OstrelSub2::ShownText(t);
        if (!shown.isEmpty()) {
            const QFont font = OstrelSub2::ScreenFont(t, scale);
            if (!haveFont || font != current) {
                display.setFont(font);
                current = font;
                ascent = MakeMeta::TextLine(font).first;
                haveFont = true;
            }
            display.setPen(colorOf(t.TColor));
            display.drawText(QPointF(s.box.left(), s.box.top() + ascent), shown);
        }
        // Outside the test for an empty text, so a text that shows nothing still marks its box on
        // the hit surface.
        drawTextHit(hit, s);
    }
}

void drawTableBlock(QPainter& painter, const FmtHyoSet2& table, const ScreenScale& scale)
{
    const QRectF box = QRectF(QPointF(table.TX1 * scale.px(), table.TY1 * scale.py()),
                              QPointF(table.TX2 * scale.px(), table.TY2 * scale.py()))
                           .normalized();
    QPainterPath shape;
    shape.addRect(box);
    // 下向き斜線, the report engine's hatch 2.
    MakeMeta::PaintHatch(painter, shape, 2, 0xFFFF00, std::max(2.0, scale.px()));
    painter.strokePath(shape, QPen(Qt::black, 1));
    QFont font = painter.font();
    font.setPointSize(10);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font);
    painter.drawText(QPointF(box.left() + 10, box.top() + 10 + metrics.ascent()),
                     QStringLiteral("＜単価表本体＞"));
}

void drawGrid(QPainter& painter, const ScreenScale& scale, int pitchMm)
{
    const std::vector<QLineF> lines = OstrelSub2::GridLines(scale, pitchMm);
    if (lines.empty())
        return;
    painter.save();
    painter.setPen(QPen(QColor(224, 224, 224), 1));
    painter.drawLines(lines.data(), int(lines.size()));
    painter.restore();
}

void drawHandles(QPainter& painter, const OstrelSub2::Handles& handles)
{
    if (!handles.outline.isEmpty()) {
        painter.setPen(QPen(kOutlineGrey, 1));
        // Without a brush, drawRect leaves the text inside the outline visible.
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(handles.outline);
    }
    for (const QRectF& square : handles.squares)
        painter.fillRect(square, Qt::red);
}

void drawDragged(QPainter& painter, const OstrelSub2::Selection& selection,
                 const ScreenScale& scale)
{
    // Drawn from the selection's own copy and screen position, not from the format's lists.
    if (selection.kind == OstrelSub2::kGraph) {
        drawGraph(painter, selection.graph, selection.graphScreen, scale);
    } else if (selection.kind == OstrelSub2::kText) {
        painter.setPen(QPen(kOutlineGrey, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(selection.textScreen.box);
    }
}

} // namespace LayoutPainter
