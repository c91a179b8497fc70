/*
 * Carries out the editor's commands on the session and on the screen positions of one layout,
 * without a window. The format's lists and the lists in LayoutOnScreen run parallel, so an index
 * in the selection addresses both, and an element added or removed in one must be added or removed
 * in the other. Commands that change an element end by clearing the selection and setting the
 * modified flag. Target 0 is the cover's lists; any other value is the unit-price sheet's.
 */
#include "apps/Ostrel/formatedit/OstrelEdit.h"

#include "apps/Ostrel/formatedit/FormatEditorSession.h"

#include <algorithm>

using namespace OstrelSub2;

namespace OstrelEdit {

namespace {

constexpr double kCorner = 2.0;

bool removeSelection(FormatEditorSession& session, int target, LayoutOnScreen& screen)
{
    Selection& s = session.selection;
    if (s.kind == kGraph) {
        QList<FmtGraph>& list = graphsOf(session.fmt, target);
        // The selection holds an index, not a reference, so it is checked against the present list
        // before use.
        if (s.index < 0 || s.index >= list.size())
            return false;
        list.removeAt(s.index);
        // Erased at the same index, so that later elements keep matching their screen entries.
        if (std::size_t(s.index) < screen.graphs.size())
            screen.graphs.erase(screen.graphs.begin() + s.index);
    } else if (s.kind == kText) {
        QList<FmtText>& list = textsOf(session.fmt, target);
        if (s.index < 0 || s.index >= list.size())
            return false;
        list.removeAt(s.index);
        if (std::size_t(s.index) < screen.texts.size())
            screen.texts.erase(screen.texts.begin() + s.index);
    } else {
        return false;
    }
    return true;
}

} // namespace

QList<FmtGraph>& graphsOf(FmtRecord& fmt, int target)
{
    return target == 0 ? fmt.HyoshiGraph : fmt.TankaGraph;
}

QList<FmtText>& textsOf(FmtRecord& fmt, int target)
{
    return target == 0 ? fmt.HyoshiText : fmt.TankaText;
}

bool cutSelection(FormatEditorSession& session, int target, LayoutOnScreen& screen)
{
    const Selection taken = session.selection;
    if (!removeSelection(session, target, screen))
        return false;
    // Set only after the removal succeeded; a cut that fails leaves the clipboard and the
    // selection as they were.
    session.clipboard = taken;
    session.selection = {};
    session.modified = true;
    return true;
}

bool deleteSelection(FormatEditorSession& session, int target, LayoutOnScreen& screen)
{
    if (!removeSelection(session, target, screen))
        return false;
    // Deleting also empties the clipboard, so a paste afterwards adds nothing until something is
    // cut or copied again.
    session.clipboard.reset();
    session.selection = {};
    session.modified = true;
    return true;
}

bool copySelection(FormatEditorSession& session)
{
    if (session.selection.isEmpty())
        return false;
    session.clipboard = session.selection;
    return true;
}

GraphOnScreen pastedGraph(const FmtGraph& graph, const ScreenScale& scale)
{
    GraphOnScreen s = GraphToScreen(graph, scale);
    if (graph.GKbn == 2) {
        // With its centre at (r, r), the circle touches the left and top edges of the surface. The
        // second point is set to the centre as well.
        s.x1 = s.r;
        s.y1 = s.r;
        s.x2 = s.r;
        s.y2 = s.r;
        return s;
    }
    // The differences keep their signs, so a line keeps its direction. One from (100, 50) to (160,
    // 90) is pasted from (2, 2) to (62, 42).
    const double dx = s.x2 - s.x1;
    const double dy = s.y2 - s.y1;
    s.x1 = kCorner;
    s.y1 = kCorner;
    s.x2 = kCorner + dx;
    s.y2 = kCorner + dy;
    return s;
}

TextOnScreen pastedText(const FmtText& text, const ScreenScale& scale)
{
    TextOnScreen s = TextToScreen(text, scale);
    s.x = kCorner;
    s.y = kCorner;
    // The box is worked out again from the new anchor, because the alignment decides how it lies
    // around that point; its size stays the same.
    s.box = TextBox(s.x, s.y, s.box.size(), text.THPos);
    return s;
}

int paste(FormatEditorSession& session, int target, const ScreenScale& scale,
          LayoutOnScreen& screen)
{
    if (!session.clipboard || session.clipboard->isEmpty())
        return kNothing;
    // Refers to the clipboard itself, which a paste does not empty, so the same element can be
    // pasted again. It also stays valid when the selection is cleared below.
    const Selection& clip = *session.clipboard;
    if (clip.kind == kGraph) {
        FmtGraph graph = clip.graph;
        const GraphOnScreen s = pastedGraph(graph, scale);
        // Works back from the new pixel position to millimetres, so the stored element and its
        // screen entry agree.
        GraphToMm(graph, s, scale);
        graphsOf(session.fmt, target).append(graph);
        screen.graphs.push_back(s);
    } else {
        FmtText text = clip.text;
        const TextOnScreen s = pastedText(text, scale);
        TextToMm(text, s, scale);
        textsOf(session.fmt, target).append(text);
        screen.texts.push_back(s);
    }
    session.selection = {};
    session.modified = true;
    return clip.kind;
}

Placement placementOf(const Selection& selection)
{
    Placement p;
    p.kind = selection.kind;
    if (selection.kind == kGraph) {
        const FmtGraph& g = selection.graph;
        p.gKbn = g.GKbn;
        p.x = g.GX1;
        p.y = g.GY1;
        if (g.GKbn == 2) {
            p.radius = g.GR;
        } else {
            // Width and height are signed. A line from x = 80 to x = 30 gives -50, and
            // applyPlacement adds that to 80 to get back to 30.
            p.width = g.GX2 - g.GX1;
            p.height = g.GY2 - g.GY1;
        }
    } else if (selection.kind == kText) {
        p.x = selection.text.TX;
        p.y = selection.text.TY;
    }
    return p;
}

void applyPlacement(FormatEditorSession& session, int target, const Placement& p,
                    const ScreenScale& scale, LayoutOnScreen& screen)
{
    Selection& s = session.selection;
    if (s.kind == kGraph && s.index >= 0 && s.index < graphsOf(session.fmt, target).size()) {
        FmtGraph& g = s.graph;
        g.GX1 = p.x;
        g.GY1 = p.y;
        if (g.GKbn == 2) {
            g.GR = p.radius;
        } else {
            g.GX2 = p.x + p.width;
            g.GY2 = p.y + p.height;
        }
        // The selection's copy is changed first and then replaces the list entry whole, so the
        // entry takes on everything the copy holds, not just the position.
        graphsOf(session.fmt, target)[s.index] = g;
        if (std::size_t(s.index) < screen.graphs.size())
            screen.graphs[std::size_t(s.index)] = GraphToScreen(g, scale);
    } else if (s.kind == kText && s.index >= 0 && s.index < textsOf(session.fmt, target).size()) {
        FmtText& t = s.text;
        t.TX = p.x;
        t.TY = p.y;
        textsOf(session.fmt, target)[s.index] = t;
        if (std::size_t(s.index) < screen.texts.size())
            screen.texts[std::size_t(s.index)] = TextToScreen(t, scale);
    } else {
        return;
    }
    // Has to come last: s and the element changed above are references into this selection.
    session.selection = {};
    session.modified = true;
}

void applyDefaults(FormatEditorSession& session, int target)
{
    Selection& s = session.selection;
    const EditorSettings& d = session.settings;
    if (s.kind == kGraph && s.index >= 0 && s.index < graphsOf(session.fmt, target).size()) {
        // Written straight into the list entry, unlike applyPlacement. Only the look changes;
        // position and size in the format stay, and no screen entry is updated here.
        FmtGraph& g = graphsOf(session.fmt, target)[s.index];
        g.GColor = d.drawColor;
        g.GFillColor = d.fillColor;
        g.GFillStyle = d.fillStyle;
        g.GDrawWidth = d.drawWidth;
        g.GDrawStyle = d.drawStyle;
    } else if (s.kind == kText && s.index >= 0 && s.index < textsOf(session.fmt, target).size()) {
        FmtText& t = textsOf(session.fmt, target)[s.index];
        t.TName = d.textName;
        t.TSize = d.textSize;
        t.TBold = d.textBold;
        t.TItalic = d.textItalic;
        t.TColor = d.textColor;
        t.THPos = d.textAlign;
    } else {
        return;
    }
    session.selection = {};
    session.modified = true;
}

FmtGraph tableBodyBox(const FmtHyoSet2& table)
{
    // Presents the table body as an ordinary box figure, so that code for figures can work on it;
    // takeTableBody brings the result back.
    FmtGraph box;
    box.GKbn = 1;
    box.GX1 = table.TX1;
    box.GY1 = table.TY1;
    box.GX2 = table.TX2;
    box.GY2 = table.TY2;
    box.GColor = 0;
    box.GFillColor = 0xFFFF00; // cyan: red 0, green and blue 255
    // LayoutPainter paints no fill for style 1, so what lies under the box stays visible.
    box.GFillStyle = 1;
    box.GDrawWidth = 1;
    box.GDrawStyle = 0;
    return box;
}

void takeTableBody(FmtHyoSet2& table, const FmtGraph& box)
{
    // A box may come back with its corners swapped. GX1 = 120 and GX2 = 40 are stored as TX1 = 40
    // and TX2 = 120, so the first corner is the upper left one.
    table.TX1 = std::min(box.GX1, box.GX2);
    table.TX2 = std::max(box.GX1, box.GX2);
    table.TY1 = std::min(box.GY1, box.GY2);
    table.TY2 = std::max(box.GY1, box.GY2);
}

} // namespace OstrelEdit
