/*
 * Tests the geometry behind the drawing area of the format editor, without opening a window.
 * ScreenScale gives the pixels per millimetre of each direction, and the other functions work with
 * it or with positions already in pixels: finding the element under the pointer, placing its
 * handles, making a figure from press and release, dragging, and turning the result back into
 * millimetres. Figures and texts are kept as a record in millimetres beside a screen position in
 * pixels, and the tests check both sides. Kind 0 is a line, 1 a box and 2 a circle.
 */
#include "FormatFixture.h"
#include "apps/Ostrel/formatedit/OstrelSub2.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace OstrelSub2;

namespace {

// Position of a line or a box by its two corners, with radius 0. Circles are written out in the
// tests instead: centre in the first pair, 0 in the second, then the radius.
GraphOnScreen line(double x1, double y1, double x2, double y2)
{
    return {x1, y1, x2, y2, 0};
}

TEST(ScreenScale, StretchesThePaperToTheDrawingArea)
{
    struct Case
    {
        int orientation;
        double px;
        double py;
    };
    // The area stays 420 by 594 pixels while the paper turns. Upright A4 gives 420 / 210 = 2 and
    // 594 / 297 = 2; lying A4 gives 420 / 297 = 1.414 and 594 / 210 = 2.829. The two scales
    // therefore differ, and code that uses one for both directions fails only in the second case.
    const Case cases[] = {{1, 2.0, 2.0}, {2, 1.414, 2.829}};
    for (const Case& c : cases) {
        const ScreenScale scale(420, 594, c.orientation, 15, 15);
        EXPECT_NEAR(scale.px(), c.px, 0.001) << c.orientation;
        EXPECT_NEAR(scale.py(), c.py, 0.001) << c.orientation;
        EXPECT_NEAR(scale.mmPerPixelX() * scale.px(), 1.0, 1e-12);
        EXPECT_NEAR(scale.mmPerPixelY() * scale.py(), 1.0, 1e-12);
    }
    // Fonts follow the horizontal zoom: 11 points on 210 mm of 420 pixels
    // are 11 × 0.3528 mm × 2 pixels.
    EXPECT_NEAR(ScreenScale(420, 594, 1, 15, 15).fontPixels(11), 7.76, 0.01);
    // The twips per pixel of another display change the zoom, not the mapping.
    const ScreenScale hiDpi(420, 594, 1, 7.5, 7.5);
    EXPECT_NEAR(hiDpi.px(), 2.0, 0.001);
    // Half the twips per pixel halves the zoom, while the pixels per millimetre above stay at 2.
    EXPECT_NEAR(hiDpi.zx(), ScreenScale(420, 594, 1, 15, 15).zx() / 2, 1e-9);
}

TEST(ChangeOrientation, KeepsEveryElementInItsPlaceOnThePaper)
{
    FmtRecord portrait = FormatFolder::sample();
    portrait.HyoSet2.YousiHoukou = 1;
    portrait.HyoshiText[0].TX = 105;
    portrait.HyoshiText[0].TSize = 10;
    FmtGraph circle;
    circle.GKbn = 2;
    circle.GX1 = 50;
    circle.GY1 = 60;
    circle.GR = 10;
    // Appended at the end, so that last() finds it again after each turn.
    portrait.TankaGraph.append(circle);

    FmtRecord f = portrait;
    ChangeOrientation(f, 2);
    EXPECT_EQ(f.HyoSet2.YousiHoukou, 2);
    // Horizontal values grow by 16840 / 11907 = 1.4143 and vertical ones shrink by the inverse, so
    // the middle of the upright page, 105 mm, becomes the middle of the lying one, 148.5 mm. Font
    // sizes and radii follow the horizontal factor, heights the vertical one.
    EXPECT_NEAR(f.HyoshiText[0].TX, 148.5, 0.01);
    EXPECT_NEAR(f.HyoshiText[0].TSize, 14.14, 0.01);
    EXPECT_NEAR(f.HyoshiText[0].TY, portrait.HyoshiText[0].TY * 11907.0 / 16840.0, 0.001);
    EXPECT_NEAR(f.TankaGraph.last().GR, 10 * 16840.0 / 11907.0, 0.001);
    EXPECT_NEAR(f.HyoSet2.TX2, portrait.HyoSet2.TX2 * 16840.0 / 11907.0, 0.001);
    EXPECT_NEAR(f.Header.HHeight, portrait.Header.HHeight * 11907.0 / 16840.0, 0.001);

    // Turning to the orientation it has changes nothing.
    FmtRecord again = f;
    // A second stretch would take 148.5 to about 210; the exact comparison also rules out a
    // harmless-looking multiplication there and back.
    ChangeOrientation(again, 2);
    EXPECT_EQ(again.HyoshiText[0].TX, f.HyoshiText[0].TX);

    // The way back has to undo the stretch for every kind of value, within the rounding of the
    // stored numbers.
    ChangeOrientation(f, 1);
    EXPECT_EQ(f.HyoSet2.YousiHoukou, 1);
    EXPECT_NEAR(f.HyoshiText[0].TX, 105, 1e-3);
    EXPECT_NEAR(f.HyoshiText[0].TSize, 10, 1e-4);
    EXPECT_NEAR(f.HyoshiGraph[0].GY2, portrait.HyoshiGraph[0].GY2, 1e-3);
    EXPECT_NEAR(f.TankaGraph.last().GR, 10, 1e-4);
    EXPECT_NEAR(f.HyoSet2.TY1, portrait.HyoSet2.TY1, 1e-3);
    EXPECT_NEAR(f.Footer.TSize, portrait.Footer.TSize, 1e-4);
}

TEST(HitTest, FiguresAreCaughtOnTheirOutlineWithinTheBand)
{
    struct Case
    {
        const char* what;
        qint32 kind;
        GraphOnScreen s;
        QPointF p;
        bool hit;
    };
    // Distance to a slanted line is measured straight up or down, not at right angles: (50, 52) is
    // only 1.41 pixels from the line but 2 below it, so it misses. For the steep line, y is 60 at
    // x = 52, so 79 is 19 away and hits, while 80 is 20 away and misses.
    const Case cases[] = {
        // A slanted line: y = x; the band is 2 pixels either way, strictly.
        {"slanted on", 0, line(10, 10, 110, 110), {50, 51.9}, true},
        {"slanted off", 0, line(10, 10, 110, 110), {50, 52}, false},
        {"slanted drawn right to left", 0, line(110, 110, 10, 10), {50, 48.1}, true},
        {"slanted past its end", 0, line(10, 10, 110, 110), {112, 112}, false},
        // A steep line (4 pixels across) is caught up to 19 pixels away.
        {"steep within 20", 0, line(50, 10, 54, 110), {52, 79}, true},
        {"steep at 20", 0, line(50, 10, 54, 110), {52, 80}, false},
        // A vertical line only within its own height and 2 pixels more.
        {"vertical beside", 0, line(50, 10, 50, 110), {51.9, 60}, true},
        {"vertical off to the side", 0, line(50, 10, 50, 110), {52, 60}, false},
        {"vertical below its end", 0, line(50, 10, 50, 110), {50, 111.9}, true},
        {"vertical past the band", 0, line(50, 10, 50, 110), {50, 112}, false},
        {"horizontal on", 0, line(10, 40, 200, 40), {100, 41}, true},
        {"horizontal off", 0, line(10, 40, 200, 40), {100, 42.5}, false},
        // A box on its sides, not inside.
        {"box left side", 1, line(100, 100, 20, 20), {21, 60}, true},
        {"box bottom", 1, line(20, 20, 100, 100), {60, 101.5}, true},
        {"box inside", 1, line(20, 20, 100, 100), {60, 60}, false},
        {"box outside", 1, line(20, 20, 100, 100), {60, 103}, false},
        // A circle on its outline, not inside.
        {"circle top", 2, {100, 100, 0, 0, 30}, {100, 71}, true},
        {"circle right", 2, {100, 100, 0, 0, 30}, {131.5, 100}, true},
        {"circle inside", 2, {100, 100, 0, 0, 30}, {100, 100}, false},
        {"circle beyond", 2, {100, 100, 0, 0, 30}, {133, 100}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitsGraph(c.p, c.kind, c.s), c.hit) << c.what;
}

TEST(HitTest, TextBoxesStandByTheirAlignment)
{
    const QSizeF extent(40, 10);
    struct Case
    {
        qint32 hPos;
        double left;
    };
    // The anchor x is 100 and the box 40 wide: alignment 0 starts at 100, 1 is centred from 80, 2
    // ends at the anchor and starts at 60. The band of 2 pixels lies outside the box, its limit
    // excluded.
    for (const Case& c : {Case{0, 100}, Case{1, 80}, Case{2, 60}}) {
        const QRectF box = TextBox(100, 50, extent, c.hPos);
        EXPECT_DOUBLE_EQ(box.left(), c.left) << c.hPos;
        EXPECT_TRUE(HitsText({c.left - 1.9, 55}, box)) << c.hPos;
        EXPECT_FALSE(HitsText({c.left - 2, 55}, box)) << c.hPos;
        EXPECT_TRUE(HitsText({c.left + 40 + 1.9, 61.9}, box)) << c.hPos;
        EXPECT_FALSE(HitsText({c.left + 20, 62}, box)) << c.hPos;
    }
}

TEST(HitTest, TheFirstFigureThenTheFirstTextIsSelected)
{
    // The records and the screen positions are parallel lists: entry i of one belongs to entry i
    // of the other, and both need the same length.
    QList<FmtGraph> graphs(2);
    graphs[0].GKbn = 1;
    graphs[1].GKbn = 0;
    QList<FmtText> texts(2);
    LayoutOnScreen screen;
    screen.graphs = {line(20, 20, 100, 100), line(20, 20, 200, 20)};
    screen.texts = {{30, 15, QRectF(30, 15, 40, 10)}, {150, 60, QRectF(150, 60, 30, 10)}};

    // Both figures pass through (60, 20): the earlier one wins, and the text
    // under the outline is not chosen.
    Selection s = HitTest({60, 20}, graphs, texts, screen);
    EXPECT_EQ(s.kind, kGraph);
    EXPECT_EQ(s.index, 0);
    // Only the line at y = 20 passes within 2 pixels of this point; the box ends at x = 100.
    s = HitTest({150, 21}, graphs, texts, screen);
    EXPECT_EQ(s.kind, kGraph);
    EXPECT_EQ(s.index, 1);
    s = HitTest({160, 65}, graphs, texts, screen);
    EXPECT_EQ(s.kind, kText);
    EXPECT_EQ(s.index, 1);
    // The selection carries the screen position of the element along, which dragging and handles
    // then work on.
    EXPECT_EQ(s.textScreen.box, QRectF(150, 60, 30, 10));
    // Inside the box but off its outline, and on no text: nothing is selected.
    EXPECT_TRUE(HitTest({60, 60}, graphs, texts, screen).isEmpty());
}

TEST(Handles, SitOnTheSelectedElement)
{
    // Returns the centres in the order of the squares, so the comparisons below fix that order
    // too, and checks on the way that each square is 4 by 4.
    auto centres = [](const Handles& h) {
        QList<QPointF> points;
        for (const QRectF& r : h.squares) {
            EXPECT_EQ(r.size(), QSizeF(4, 4));
            points.append(r.center());
        }
        return points;
    };
    Selection s;
    s.kind = kGraph;
    s.graph.GKbn = 0;
    s.graphScreen = line(110, 20, 10, 120);
    // The ends of a slanted line are ordered from left to right whatever the drawing direction,
    // and the middle comes last.
    EXPECT_EQ(centres(HandlesOf(s)), (QList<QPointF>{{10, 120}, {110, 20}, {60, 70}}));
    // Straight lines: the end squares lie inside the ends.
    s.graphScreen = line(10, 50, 110, 50);
    // A square of 4 pixels centred at 12 reaches exactly from 10 to 14, so it closes flush with
    // the line's end. Here the middle comes first.
    EXPECT_EQ(centres(HandlesOf(s)), (QList<QPointF>{{60, 50}, {12, 50}, {108, 50}}));
    s.graphScreen = line(30, 90, 30, 10);
    EXPECT_EQ(centres(HandlesOf(s)), (QList<QPointF>{{30, 50}, {30, 12}, {30, 88}}));
    s.graph.GKbn = 1;
    s.graphScreen = line(10, 10, 50, 30);
    // A box has its squares at the middles of its sides: top, bottom, left, right.
    EXPECT_EQ(centres(HandlesOf(s)), (QList<QPointF>{{30, 10}, {30, 30}, {10, 20}, {50, 20}}));
    s.graph.GKbn = 2;
    s.graphScreen = {100, 100, 0, 0, 20};
    EXPECT_EQ(centres(HandlesOf(s)), (QList<QPointF>{{80, 100}, {120, 100}, {100, 80}, {100, 120}}));
    EXPECT_TRUE(HandlesOf(s).outline.isEmpty());

    // Clears the figure's data, so that nothing of the circle can reach the text's handles.
    s = {};
    s.kind = kText;
    s.textScreen.box = QRectF(10, 20, 30, 8);
    const Handles text = HandlesOf(s);
    EXPECT_EQ(text.outline, QRectF(10, 20, 30, 8));
    EXPECT_EQ(centres(text), (QList<QPointF>{{10, 20}, {40, 20}, {10, 28}, {40, 28}}));
}

TEST(MakeFigure, EachToolMakesItsFigureFromPressAndRelease)
{
    const ScreenScale scale(420, 594, 2, 15, 15); // px 1.414, py 2.829
    const FigureDefaults defaults{0xFF, 0xFF00, 4, 3, 0};
    struct Case
    {
        int tool;
        QPointF press;
        QPointF release;
        qint32 kind;
        GraphOnScreen expected;
    };
    // A horizontal line keeps the y of the press and a vertical one its x. Horizontal and free
    // lines are turned to run left to right, a free line swapping its ends as pairs; vertical
    // lines and boxes keep the drawn direction. Press and release at one point still give a figure
    // of size 0. The circle's distance is √(3² + 4.2²) = 5.16, and its radius is the whole pixel
    // 5.
    const Case cases[] = {
        {kHorizontalLine, {100, 50}, {40, 90}, 0, line(40, 50, 100, 50)},
        {kVerticalLine, {100, 50}, {140, 10}, 0, line(100, 50, 100, 10)},
        {kFreeLine, {100, 50}, {40, 90}, 0, line(40, 90, 100, 50)},
        {kFreeLine, {100, 50}, {100, 90}, 0, line(100, 50, 100, 90)},
        {kBox, {100, 50}, {140, 10}, 1, line(100, 50, 140, 10)},
        {kBox, {100, 50}, {100, 50}, 1, line(100, 50, 100, 50)},
        {kCircle, {100, 50}, {103, 54.2}, 2, {100, 50, 0, 0, 5}},
        {kCircle, {100, 50}, {100, 50}, 2, {100, 50, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const NewFigure f = MakeFigure(c.tool, c.press, c.release, defaults, scale);
        EXPECT_EQ(f.graph.GKbn, c.kind) << c.tool;
        EXPECT_DOUBLE_EQ(f.screen.x1, c.expected.x1) << c.tool;
        EXPECT_DOUBLE_EQ(f.screen.y1, c.expected.y1) << c.tool;
        EXPECT_DOUBLE_EQ(f.screen.x2, c.expected.x2) << c.tool;
        EXPECT_DOUBLE_EQ(f.screen.y2, c.expected.y2) << c.tool;
        EXPECT_DOUBLE_EQ(f.screen.r, c.expected.r) << c.tool;
        // The record in millimetres must come from the adjusted screen position, not from the raw
        // press and release points.
        EXPECT_NEAR(f.graph.GX1, c.expected.x1 / scale.px(), 1e-4) << c.tool;
        EXPECT_NEAR(f.graph.GY1, c.expected.y1 / scale.py(), 1e-4) << c.tool;
        EXPECT_EQ(f.graph.GColor, 0xFF);
        EXPECT_EQ(f.graph.GFillStyle, 4);
        EXPECT_EQ(f.graph.GDrawWidth, 3);
    }
    // A circle's radius goes through the vertical scale both ways, so a new
    // circle keeps its size when it is shown again.
    const NewFigure circle = MakeFigure(kCircle, {100, 50}, {100, 80}, defaults, scale);
    EXPECT_NEAR(circle.graph.GR, 30 / scale.py(), 1e-4);
    EXPECT_NEAR(GraphToScreen(circle.graph, scale).r, 30, 1e-3);
    EXPECT_EQ(circle.graph.GX2, 0);
}

TEST(DragStep, MovesOrReshapesTheSelection)
{
    Selection box;
    box.kind = kGraph;
    box.graph.GKbn = 1;
    box.graphScreen = line(10, 10, 100, 60);

    Selection moved = box;
    // The step from (10, 30) to (15, 37) is 5 across and 7 down, added to both corners, so the
    // size stays.
    DragStep(moved, {10, 30}, {15, 37}, false);
    EXPECT_EQ(moved.graphScreen.x1, 15);
    EXPECT_EQ(moved.graphScreen.y1, 17);
    EXPECT_EQ(moved.graphScreen.x2, 105);
    EXPECT_EQ(moved.graphScreen.y2, 67);

    // With Shift the corner nearer to where the pointer was moves alone.
    Selection reshaped = box;
    DragStep(reshaped, {95, 55}, {120, 70}, true);
    EXPECT_EQ(reshaped.graphScreen.x1, 10);
    EXPECT_EQ(reshaped.graphScreen.x2, 125);
    // The corner moves by the pointer's step, 25 and 15, and does not jump to the pointer: 60 + 15
    // = 75, not 70.
    EXPECT_EQ(reshaped.graphScreen.y2, 75);
    reshaped = box;
    // The old pointer position picks the corner; (12, 12) is nearest to (10, 10), which moves by
    // -10 and -8.
    DragStep(reshaped, {12, 12}, {2, 4}, true);
    EXPECT_EQ(reshaped.graphScreen.x1, 0);
    EXPECT_EQ(reshaped.graphScreen.y1, 2);
    EXPECT_EQ(reshaped.graphScreen.x2, 100);

    Selection circle;
    circle.kind = kGraph;
    circle.graph.GKbn = 2;
    circle.graphScreen = {50, 50, 0, 0, 10};
    Selection c = circle;
    DragStep(c, {60, 50}, {80, 50}, true);
    EXPECT_EQ(c.graphScreen.x1, 50);
    // The pointer ends 30 pixels from the centre, and that is the new radius; the centre itself
    // stays.
    EXPECT_EQ(c.graphScreen.r, 30);
    DragStep(c, {80, 50}, {50, 50}, true); // the centre itself: the radius stays
    EXPECT_EQ(c.graphScreen.r, 30);
    c = circle;
    DragStep(c, {60, 50}, {70, 45}, false);
    EXPECT_EQ(c.graphScreen.x1, 60);
    EXPECT_EQ(c.graphScreen.y1, 45);
    EXPECT_EQ(c.graphScreen.r, 10);

    // Shift does not reshape a text; it moves.
    Selection text;
    text.kind = kText;
    text.textScreen = {100, 40, QRectF(80, 40, 40, 10)};
    DragStep(text, {90, 45}, {95, 50}, true);
    EXPECT_EQ(text.textScreen.x, 105);
    EXPECT_EQ(text.textScreen.y, 45);
    // Anchor and box have to move by the same step, or the text would be drawn and caught in
    // different places.
    EXPECT_EQ(text.textScreen.box, QRectF(85, 45, 40, 10));

    // Millimetres come back by each direction's scale.
    const ScreenScale scale(420, 594, 2, 15, 15);
    // The drags above changed copies, so this circle is still at (50, 50) with radius 10: 35.36
    // and 17.68 mm, radius 3.54 mm.
    GraphToMm(circle.graph, circle.graphScreen, scale);
    EXPECT_NEAR(circle.graph.GX1, 50 / scale.px(), 1e-4);
    EXPECT_NEAR(circle.graph.GY1, 50 / scale.py(), 1e-4);
    EXPECT_NEAR(circle.graph.GR, 10 / scale.py(), 1e-4);
}

TEST(GridLines, StandAtEveryPitchAndNotAtAll)
{
    const ScreenScale scale(420, 594, 1, 15, 15);
    EXPECT_TRUE(GridLines(scale, 0).empty());
    const std::vector<QLineF> lines = GridLines(scale, 10);
    // 420 / 20 = 21 columns and 594 / 20 ≈ 30 rows.
    ASSERT_EQ(lines.size(), 21u + 30u);
    // The vertical lines come first, starting one pitch from the edge rather than on it; 10 mm at
    // 2 pixels per mm is 20.
    EXPECT_NEAR(lines[0].x1(), 20, 1e-9);
    // A line that falls exactly on the far edge is still included.
    EXPECT_NEAR(lines[20].x1(), 420, 1e-9);
    EXPECT_NEAR(lines[21].y1(), 20, 1e-3);
    EXPECT_EQ(lines[21].x2(), 420);
}

} // namespace
