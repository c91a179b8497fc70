/*
 * Converts a format's elements between millimetres and screen pixels and does the editor's
 * geometry in pixels. The list conversions fill screen values that run parallel to the layout's
 * lists, and HitTest copies an element with its screen values into a Selection. Dragging then
 * changes only the screen values in that Selection; the layout follows once they are turned back
 * into millimetres and stored. New figures go the same way, from pointer positions to millimetres.
 * Turning the paper works on the stored millimetres directly, so screen values made before it no
 * longer fit.
 */
#include "apps/Ostrel/formatedit/OstrelSub2.h"

#include "platform/ui/Fonts.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace OstrelSub2 {

namespace {

double squared(double v)
{
    return v * v;
}

// Both bounds are exclusive: a pointer exactly at the tolerance distance misses.
bool within(double v, double low, double high)
{
    return v > low && v < high;
}

// Texts of one font are measured by one metrics object.
struct FontKey
{
    QString name;
    int pixels;
    bool bold;
    bool italic;
    bool operator==(const FontKey&) const = default;
};

// Must hash the same fields that the comparison looks at. A field added to the key belongs here
// too, or fonts that differ in it all land on one hash value.
size_t qHash(const FontKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.name, key.pixels, key.bold, key.italic);
}

int fontPixels(const FmtText& text, const ScreenScale& scale)
{
    // At least one pixel, because QFont::setPixelSize does not accept zero: a size that scales to
    // 0.4 pixels rounds to 0 and becomes 1.
    return std::max(1, int(std::lround(scale.fontPixels(text.TSize))));
}

QFont makeFont(const FmtText& text, int pixels)
{
    QFont font(ui::substituteFontFamily(text.TName));
    font.setPixelSize(pixels);
    font.setBold(text.TBold);
    font.setItalic(text.TItalic);
    return font;
}

// A text's box on screen: as wide as its text and as high as the line it
// prints in (the font's em, as the pages place it), so that it stands on the
// screen where it prints.
QRectF measure(const FmtText& text, double x, double y, const QFontMetricsF& metrics, int pixels)
{
    // Measures what is displayed, so the box of a data item includes its parentheses.
    const QString shown = ShownText(text);
    return TextBox(x, y, QSizeF(metrics.horizontalAdvance(shown), pixels), text.THPos);
}

} // namespace

QString ShownText(const FmtText& text)
{
    // Kind 0 shows its own text. Any other kind shows the name of its data item in parentheses, so
    // "abc" appears as "(abc)".
    return text.TKbn == 0 ? text.TText : u'(' + text.TDatMei + u')';
}

QFont ScreenFont(const FmtText& text, const ScreenScale& scale)
{
    return makeFont(text, fontPixels(text, scale));
}

QRectF TextBox(double x, double y, QSizeF extent, qint32 hPos)
{
    // The anchor is the left end, the middle or the right end of the text, and the top in every
    // case. With x = 100 and a width of 80 the box starts at 100 for position 0, at 60 for 1 and
    // at 20 for 2.
    double offset = 0;
    if (hPos == 1)
        offset = extent.width() / 2;
    else if (hPos == 2)
        offset = extent.width();
    return QRectF(QPointF(x - offset, y), extent);
}

GraphOnScreen GraphToScreen(const FmtGraph& graph, const ScreenScale& scale)
{
    GraphOnScreen s;
    s.x1 = graph.GX1 * scale.px();
    s.y1 = graph.GY1 * scale.py();
    s.x2 = graph.GX2 * scale.px();
    s.y2 = graph.GY2 * scale.py();
    // The radius uses the vertical scale alone, so a circle stays round where the two scales
    // differ. GraphToMm has to go back by the same scale, or a circle would change size with each
    // conversion.
    if (graph.GKbn == 2)
        s.r = graph.GR * scale.py();
    return s;
}

void GraphsToScreen(const QList<FmtGraph>& graphs, const ScreenScale& scale,
                    std::vector<GraphOnScreen>& screen)
{
    // Entry i of the screen values belongs to element i of the list; HitTest relies on this
    // pairing.
    screen.resize(std::size_t(graphs.size()));
    for (qsizetype i = 0; i < graphs.size(); ++i)
        screen[std::size_t(i)] = GraphToScreen(graphs[i], scale);
}

TextOnScreen TextToScreen(const FmtText& text, const ScreenScale& scale)
{
    TextOnScreen s;
    s.x = text.TX * scale.px();
    s.y = text.TY * scale.py();
    // Builds its own metrics for a single text. Whole lists go through TextsToScreen, which shares
    // them.
    s.box = measure(text, s.x, s.y, QFontMetricsF(ScreenFont(text, scale)),
                    fontPixels(text, scale));
    return s;
}

void TextsToScreen(const QList<FmtText>& texts, const ScreenScale& scale,
                   std::vector<TextOnScreen>& screen)
{
    // Lives for this one call, in which the scale is fixed. The key holds the rounded pixel size,
    // so sizes that round to the same pixels share an entry.
    QHash<FontKey, QFontMetricsF> metrics;
    screen.resize(std::size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const FmtText& t = texts[i];
        const FontKey key{t.TName, fontPixels(t, scale), t.TBold, t.TItalic};
        auto found = metrics.constFind(key);
        // Uses insert instead of the subscript operator because QFontMetricsF has no default
        // constructor.
        if (found == metrics.constEnd())
            found = metrics.insert(key, QFontMetricsF(makeFont(t, key.pixels)));
        TextOnScreen& s = screen[std::size_t(i)];
        s.x = t.TX * scale.px();
        s.y = t.TY * scale.py();
        s.box = measure(t, s.x, s.y, *found, key.pixels);
    }
}

void GraphToMm(FmtGraph& graph, const GraphOnScreen& screen, const ScreenScale& scale)
{
    graph.GX1 = float(screen.x1 * scale.mmPerPixelX());
    graph.GY1 = float(screen.y1 * scale.mmPerPixelY());
    graph.GX2 = float(screen.x2 * scale.mmPerPixelX());
    graph.GY2 = float(screen.y2 * scale.mmPerPixelY());
    // Anything but a circle gets radius 0, which clears a value left over in the element.
    graph.GR = graph.GKbn == 2 ? float(screen.r * scale.mmPerPixelY()) : 0.0f;
}

void TextToMm(FmtText& text, const TextOnScreen& screen, const ScreenScale& scale)
{
    // Only the anchor goes back. The box is derived from the text and its font and is measured
    // again on the next conversion.
    text.TX = float(screen.x * scale.mmPerPixelX());
    text.TY = float(screen.y * scale.mmPerPixelY());
}

double LineSlope(double x1, double y1, double x2, double y2)
{
    // A vertical line has no slope and gives 0 to avoid the division, so callers handle equal x
    // values themselves. For (10, 20) to (20, 40) the slope is 2 and the intercept 0.
    return x1 == x2 ? 0.0 : (y1 - y2) / (x1 - x2);
}

double LineIntercept(double x1, double y1, double x2, double y2)
{
    return x1 == x2 ? y1 : y1 - (y1 - y2) * x1 / (x1 - x2);
}

bool HitsGraph(QPointF p, qint32 gKbn, const GraphOnScreen& s)
{
    constexpr double T = kTolerance;
    const double x = p.x();
    const double y = p.y();
    if (gKbn == 2) {
        // Only the outline counts: the circle's upper and lower y are worked out at the pointer's
        // x and compared with the pointer's y.
        if (!within(x, s.x1 - s.r - T, s.x1 + s.r + T))
            return false;
        // The tolerance lets x lie slightly outside the circle, where the difference turns
        // negative. Without the limit the root would be no number and every comparison would fail;
        // with it, the test is made at the height of the centre.
        const double c = std::max(0.0, squared(s.r) - squared(x - s.x1));
        const double dy = std::sqrt(c);
        return std::abs(y - (s.y1 + dy)) < T || std::abs(y - (s.y1 - dy)) < T;
    }
    double x1 = s.x1, y1 = s.y1, x2 = s.x2, y2 = s.y2;
    // Both coordinates are swapped together, so x1 becomes the left end while the line keeps its
    // direction.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // A box is caught on its four sides, not in its interior, so elements lying inside it can
    // still be reached.
    if (gKbn == 1) {
        const double top = std::min(y1, y2);
        const double bottom = std::max(y1, y2);
        const bool onSide = (within(x, x1 - T, x1 + T) || within(x, x2 - T, x2 + T)) &&
                            within(y, top - T, bottom + T);
        const bool onTopOrBottom = (within(y, top - T, top + T) || within(y, bottom - T, bottom + T)) &&
                                   within(x, x1 - T, x2 + T);
        return onSide || onTopOrBottom;
    }
    if (!within(x, x1 - T, x2 + T))
        return false;
    // A steep line is hard to catch a pixel or two wide, so it is caught
    // far above and below where it crosses the pointer's x.
    const double dx = std::abs(x1 - x2);
    // For a line from (100, 0) to (103, 300) dx is 3 and t is 20. At x = 101 the line is at y =
    // 100, so a pointer between 80 and 120 hits. An exactly vertical line keeps 2, as its whole
    // height is tested below.
    const double t = dx > 0 && dx < 5 ? 20.0 : 2.0;
    if (x1 != x2 && y1 != y2) {
        const double lineY = LineSlope(x1, y1, x2, y2) * x + LineIntercept(x1, y1, x2, y2);
        return within(y, lineY - t, lineY + t);
    }
    // Horizontal and vertical lines need no slope: the first has one y, the second covers the
    // range between its ends.
    return within(y, std::min(y1, y2) - t, std::max(y1, y2) + t);
}

bool HitsText(QPointF p, const QRectF& box)
{
    // Unlike a figure, a text is caught anywhere in its box.
    constexpr double T = kTolerance;
    return within(p.x(), box.left() - T, box.right() + T) &&
           within(p.y(), box.top() - T, box.bottom() + T);
}

Selection HitTest(QPointF p, const QList<FmtGraph>& graphs, const QList<FmtText>& texts,
                  const LayoutOnScreen& screen)
{
    Selection hit;
    // Figures come before texts and lower indexes before higher ones, and the first hit wins:
    // where figures 2 and 5 overlap, 2 is taken. The second bound stops the search when the screen
    // values are fewer than the elements.
    for (qsizetype i = 0; i < graphs.size() && std::size_t(i) < screen.graphs.size(); ++i) {
        if (HitsGraph(p, graphs[i].GKbn, screen.graphs[std::size_t(i)])) {
            hit.kind = kGraph;
            hit.index = int(i);
            hit.graph = graphs[i];
            hit.graphScreen = screen.graphs[std::size_t(i)];
            return hit;
        }
    }
    for (qsizetype i = 0; i < texts.size() && std::size_t(i) < screen.texts.size(); ++i) {
        if (HitsText(p, screen.texts[std::size_t(i)].box)) {
            hit.kind = kText;
            hit.index = int(i);
            hit.text = texts[i];
            hit.textScreen = screen.texts[std::size_t(i)];
            return hit;
        }
    }
    return hit;
}

Handles HandlesOf(const Selection& selection)
{
    constexpr double h = kHandle;
    Handles handles;
    // Each handle is a square centred on its point, reaching kHandle to every side.
    auto square = [&handles](double x, double y) {
        handles.squares.emplace_back(QPointF(x - h, y - h), QPointF(x + h, y + h));
    };
    if (selection.kind == kText) {
        const QRectF box = selection.textScreen.box;
        handles.outline = box;
        square(box.left(), box.top());
        square(box.right(), box.top());
        square(box.left(), box.bottom());
        square(box.right(), box.bottom());
        return handles;
    }
    if (selection.kind != kGraph)
        return handles;
    const GraphOnScreen& s = selection.graphScreen;
    switch (selection.graph.GKbn) {
    case 1: {
        // A box has its handles in the middle of its sides, not at the corners.
        const double midX = (s.x1 + s.x2) / 2;
        const double midY = (s.y1 + s.y2) / 2;
        square(midX, s.y1);
        square(midX, s.y2);
        square(s.x1, midY);
        square(s.x2, midY);
        break;
    }
    case 2:
        square(s.x1 - s.r, s.y1);
        square(s.x1 + s.r, s.y1);
        square(s.x1, s.y1 - s.r);
        square(s.x1, s.y1 + s.r);
        break;
    default: {
        double x1 = s.x1, y1 = s.y1, x2 = s.x2, y2 = s.y2;
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        if (x1 != x2 && y1 != y2) {
            // The middle is rounded to a whole pixel and its y then taken from the line, so the
            // square sits on it. Ends at (10, 20) and (21, 42) give a middle of 15.5, rounded to
            // 16, and y = 32.
            const double midX = std::floor((x1 + x2) / 2 + 0.5);
            square(x1, y1);
            square(x2, y2);
            square(midX, LineSlope(x1, y1, x2, y2) * midX + LineIntercept(x1, y1, x2, y2));
            break;
        }
        // The end squares of a straight line lie just inside its ends, so
        // they do not stretch it.
        square((x1 + x2) / 2, (y1 + y2) / 2);
        if (y1 == y2) {
            square(x1 + h, y1);
            square(x2 - h, y2);
        } else {
            // The swap above orders the ends by x only, so a vertical line still needs its upper
            // and lower end sorted out.
            const double top = std::min(y1, y2);
            const double bottom = std::max(y1, y2);
            square(x1, top + h);
            square(x1, bottom - h);
        }
        break;
    }
    }
    return handles;
}

NewFigure MakeFigure(int tool, QPointF press, QPointF pointer, const FigureDefaults& defaults,
                     const ScreenScale& scale)
{
    NewFigure f;
    FmtGraph& g = f.graph;
    g.GColor = defaults.drawColor;
    g.GFillColor = defaults.fillColor;
    g.GFillStyle = defaults.fillStyle;
    g.GDrawWidth = defaults.drawWidth;
    g.GDrawStyle = defaults.drawStyle;
    GraphOnScreen& s = f.screen;
    if (tool == kCircle) {
        g.GKbn = 2;
        s.x1 = press.x();
        s.y1 = press.y();
        // The press point is the centre and the pointer's distance the radius, rounded to whole
        // pixels: 3 across and 4 down give 5.
        s.r = std::floor(std::hypot(pointer.x() - press.x(), pointer.y() - press.y()) + 0.5);
    } else {
        // The straight-line tools replace one pointer coordinate by that of the press, which makes
        // the line exactly horizontal or vertical however the mouse strays.
        QPointF q = pointer;
        if (tool == kHorizontalLine)
            q.setY(press.y());
        else if (tool == kVerticalLine)
            q.setX(press.x());
        g.GKbn = tool == kBox ? 1 : 0;
        // Point 1 is the left one; y values are not reordered.
        const bool pressFirst = q.x() >= press.x();
        const QPointF first = pressFirst ? press : q;
        const QPointF second = pressFirst ? q : press;
        s.x1 = first.x();
        s.y1 = first.y();
        s.x2 = second.x();
        s.y2 = second.y();
    }
    // The millimetres come from the final screen values, after rounding and ordering, so both
    // parts of the result describe the same figure.
    GraphToMm(g, s, scale);
    return f;
}

FmtText MakeText(int tool, const QString& text, QPointF press, const TextDefaults& defaults,
                 const ScreenScale& scale)
{
    FmtText t;
    if (tool == kDataItem) {
        t.TKbn = 1;
        t.TDatMei = text;
    } else {
        t.TKbn = 0;
        t.TText = text;
    }
    t.TName = defaults.name;
    t.TSize = defaults.size;
    t.TBold = defaults.bold;
    t.TItalic = defaults.italic;
    t.TColor = defaults.color;
    // Position 0 makes the press point the top left corner of the new text's box.
    t.THPos = 0;
    t.TX = float(press.x() * scale.mmPerPixelX());
    t.TY = float(press.y() * scale.mmPerPixelY());
    return t;
}

void DragStep(Selection& selection, QPointF previous, QPointF pointer, bool shift)
{
    // Works in steps: previous must be the pointer position of the last call, or the element moves
    // by the wrong amount.
    const QPointF d = pointer - previous;
    if (selection.kind == kText) {
        selection.textScreen.x += d.x();
        selection.textScreen.y += d.y();
        // The box moves along with the anchor, so the text need not be measured again during the
        // drag.
        selection.textScreen.box.translate(d);
        return;
    }
    if (selection.kind != kGraph)
        return;
    GraphOnScreen& s = selection.graphScreen;
    if (!shift) {
        // For a circle point 1 is the centre, and moving it is enough.
        s.x1 += d.x();
        s.y1 += d.y();
        if (selection.graph.GKbn != 2) {
            s.x2 += d.x();
            s.y2 += d.y();
        }
        return;
    }
    if (selection.graph.GKbn == 2) {
        // The new radius is the pointer's distance from the centre, not a change added to the old
        // one. A pointer exactly on the centre keeps the old radius, so the circle cannot shrink
        // to nothing.
        const double r = std::hypot(pointer.x() - s.x1, pointer.y() - s.y1);
        if (r > 0)
            s.r = r;
        return;
    }
    // The end nearer to the pointer's previous position moves and the other stays. It is measured
    // from there because the dragged end has followed the pointer up to that point. At equal
    // distance point 1 moves, and squared distances are enough for the comparison.
    const double d1 = squared(s.x1 - previous.x()) + squared(s.y1 - previous.y());
    const double d2 = squared(s.x2 - previous.x()) + squared(s.y2 - previous.y());
    if (d1 > d2) {
        s.x2 += d.x();
        s.y2 += d.y();
    } else {
        s.x1 += d.x();
        s.y1 += d.y();
    }
}

void ChangeOrientation(FmtRecord& fmt, qint32 orientation)
{
    // Orientation 1 is portrait and any other value counts as landscape. When the format already
    // has the wanted orientation nothing may be scaled, or a repeated call would distort it.
    const bool toLandscape = orientation != 1;
    if ((fmt.HyoSet2.YousiHoukou != 1) == toLandscape)
        return;
    // x shrinks and y grows by the paper's proportion on the way to
    // landscape, and back the other way; a text's size follows x.
    const double r = toLandscape ? ScreenScale::kShortTwips / ScreenScale::kLongTwips
                                 : ScreenScale::kLongTwips / ScreenScale::kShortTwips;
    // x values are divided by r and y values multiplied. With a short side of 0.7 of the long one,
    // turning to landscape takes an x of 70 to 100 and a y of 100 to 70. The way back uses the
    // inverse ratio and undoes this, apart from float rounding.
    auto x = [r](float& v) { v = float(v / r); };
    auto y = [r](float& v) { v = float(v * r); };
    // Cover and unit-price sheet are converted together, because the format keeps one orientation
    // for both.
    for (QList<FmtGraph>* graphs : {&fmt.HyoshiGraph, &fmt.TankaGraph}) {
        for (FmtGraph& g : *graphs) {
            x(g.GX1);
            x(g.GX2);
            y(g.GY1);
            y(g.GY2);
            if (g.GKbn == 2)
                x(g.GR);
        }
    }
    for (QList<FmtText>* texts : {&fmt.HyoshiText, &fmt.TankaText}) {
        for (FmtText& t : *texts) {
            x(t.TX);
            y(t.TY);
            x(t.TSize);
        }
    }
    x(fmt.HyoSet2.TX1);
    x(fmt.HyoSet2.TX2);
    y(fmt.HyoSet2.TY1);
    y(fmt.HyoSet2.TY2);
    for (FmtHeadFoot* h : {&fmt.Header, &fmt.Footer}) {
        y(h->HHeight);
        x(h->TSize);
    }
    // Stored as 1 or 2, whatever value was passed in. The test at the top reads this field on the
    // next call, so it has to change along with the coordinates.
    fmt.HyoSet2.YousiHoukou = toLandscape ? 2 : 1;
}

std::vector<QLineF> GridLines(const ScreenScale& scale, int pitchMm)
{
    std::vector<QLineF> lines;
    const int pitchX = scale.gridPitchX(pitchMm);
    const int pitchY = scale.gridPitchY(pitchMm);
    // A pitch that comes to no whole pixel gives no grid; the divisions below would otherwise be
    // by zero.
    if (pitchX <= 0 || pitchY <= 0)
        return lines;
    // The whole-pixel pitch only decides how many lines there are. Their places come from the
    // unrounded step, so rounding errors do not add up across the sheet.
    const double stepX = pitchMm * scale.px();
    const double stepY = pitchMm * scale.py();
    const int columns = int(std::lround(double(scale.width()) / pitchX));
    const int rows = int(std::lround(double(scale.height()) / pitchY));
    lines.reserve(std::size_t(columns + rows));
    // Counting starts at 1, so no line falls on the left or top edge. A width of 1000 with a pitch
    // of 50 pixels gives 20 vertical lines.
    for (int i = 1; i <= columns; ++i)
        lines.emplace_back(i * stepX, 0, i * stepX, scale.height());
    for (int i = 1; i <= rows; ++i)
        lines.emplace_back(0, i * stepY, scale.width(), i * stepY);
    return lines;
}

} // namespace OstrelSub2
