#pragma once

#include "apps/Ostrel/formatedit/ScreenScale.h"
#include "report/core/OstrelSub.h"

#include <QFont>
#include <QLineF>
#include <QPointF>
#include <QRectF>

#include <vector>

// The geometry of the format editor's drawing area: where the elements of a
// layout stand in pixels, which one a press hits, the handles of the
// selected one, the figures the drawing tools make and what a drag does to
// them. Pure functions over the format's records and their screen values, so
// the window only turns mouse events into calls.
namespace OstrelSub2 {

// Half the side of a handle square, and the tolerance of the hit test, in
// pixels.
inline constexpr double kHandle = 2.0;
inline constexpr double kTolerance = 2.0;

// A figure's screen values: the two points (a circle's centre in x1, y1) and
// a circle's radius, in pixels.
struct GraphOnScreen
{
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double r = 0;
};

// A text's anchor (by THPos; y is its top) and the box its shown text covers.
struct TextOnScreen
{
    double x = 0;
    double y = 0;
    QRectF box;
};

// One layout's screen values, index for index with its two lists.
struct LayoutOnScreen
{
    std::vector<GraphOnScreen> graphs;
    std::vector<TextOnScreen> texts;
};

// Selection kinds.
enum SelectionKind { kNothing = 0, kGraph = 1, kText = 2 };

// The selected element: a working copy of its record and screen values, and
// its index in its list.
struct Selection
{
    int kind = kNothing;
    int index = -1;
    FmtGraph graph;
    GraphOnScreen graphScreen;
    FmtText text;
    TextOnScreen textScreen;

    [[nodiscard]] bool isEmpty() const { return kind == kNothing; }
};

// What new figures get (the editor's figure defaults).
struct FigureDefaults
{
    qint32 drawColor = 0;
    qint32 fillColor = 0;
    qint32 fillStyle = 0;
    qint32 drawWidth = 1;
    qint32 drawStyle = 0;
};

// What new texts get (the editor's text defaults).
struct TextDefaults
{
    QString name;
    float size = 0;
    bool bold = false;
    bool italic = false;
    qint32 color = 0;
};

// Drawing tools.
enum Tool {
    kArrow = 0,
    kItemName = 1,
    kDataItem = 2,
    kHorizontalLine = 3,
    kVerticalLine = 4,
    kFreeLine = 5,
    kBox = 6,
    kCircle = 7
};

// The text the editor shows for a text element: the fixed text, or the data
// item's name in brackets.
[[nodiscard]] QString ShownText(const FmtText& text);
// The font a text is shown in at this scale.
[[nodiscard]] QFont ScreenFont(const FmtText& text, const ScreenScale& scale);
// The box of a text of the given extent whose anchor is (x, y).
[[nodiscard]] QRectF TextBox(double x, double y, QSizeF extent, qint32 hPos);

// Screen values from millimetres. A circle's radius is taken with the
// vertical scale, as everywhere else.
void GraphsToScreen(const QList<FmtGraph>& graphs, const ScreenScale& scale,
                    std::vector<GraphOnScreen>& screen);
// Anchors and measured boxes of the texts.
void TextsToScreen(const QList<FmtText>& texts, const ScreenScale& scale,
                   std::vector<TextOnScreen>& screen);
[[nodiscard]] GraphOnScreen GraphToScreen(const FmtGraph& graph, const ScreenScale& scale);
[[nodiscard]] TextOnScreen TextToScreen(const FmtText& text, const ScreenScale& scale);

// Millimetres from screen values: x by the horizontal scale, y and a
// circle's radius by the vertical one.
void GraphToMm(FmtGraph& graph, const GraphOnScreen& screen, const ScreenScale& scale);
void TextToMm(FmtText& text, const TextOnScreen& screen, const ScreenScale& scale);

[[nodiscard]] double LineSlope(double x1, double y1, double x2, double y2);
[[nodiscard]] double LineIntercept(double x1, double y1, double x2, double y2);

// Whether a press at p hits the figure (its outline: the inside of a box or
// circle is not hit) or the text box.
[[nodiscard]] bool HitsGraph(QPointF p, qint32 gKbn, const GraphOnScreen& s);
[[nodiscard]] bool HitsText(QPointF p, const QRectF& box);

// The first figure, else the first text, a press at p hits; an empty
// selection when it hits nothing.
[[nodiscard]] Selection HitTest(QPointF p, const QList<FmtGraph>& graphs,
                                const QList<FmtText>& texts, const LayoutOnScreen& screen);

// The handles of a selection: red squares, and for a text its grey outline.
struct Handles
{
    std::vector<QRectF> squares;
    QRectF outline; // empty unless a text is selected
};
[[nodiscard]] Handles HandlesOf(const Selection& selection);

// A figure drawn with a tool (3 to 7) from the press point to the pointer:
// the rubber band while the button is held, the new figure on release.
struct NewFigure
{
    FmtGraph graph;
    GraphOnScreen screen;
};
[[nodiscard]] NewFigure MakeFigure(int tool, QPointF press, QPointF pointer,
                                   const FigureDefaults& defaults, const ScreenScale& scale);

// A new text placed at the press point: an item name (tool 1) or a data item
// (tool 2) with the text defaults, left-aligned.
[[nodiscard]] FmtText MakeText(int tool, const QString& text, QPointF press,
                               const TextDefaults& defaults, const ScreenScale& scale);

// One step of a drag of the selection from previous to pointer: a figure
// moves, or with shift the point of a line or box nearer to previous moves
// and a circle's radius reaches the pointer; a text moves whatever shift
// says.
void DragStep(Selection& selection, QPointF previous, QPointF pointer, bool shift);

// Turns the paper to orientation (1 portrait, 2 landscape) and rescales the
// whole format so that everything keeps its place relative to the paper; a
// format already in that orientation is left alone.
void ChangeOrientation(FmtRecord& fmt, qint32 orientation);

// The grid lines of a drawing area: at every pitch in each direction from the
// top left, none when the pitch comes to 0 pixels.
[[nodiscard]] std::vector<QLineF> GridLines(const ScreenScale& scale, int pitchMm);

} // namespace OstrelSub2
