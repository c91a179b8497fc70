#pragma once

#include "apps/Ostrel/formatedit/OstrelSub2.h"

class FormatEditorSession;

// The editor's edit commands on the shown layout: cut, copy, paste and delete
// through the window's one-element clipboard (never the system clipboard),
// the position command's values, the property command's hand-over of the
// defaults, and the table body box of the positioning mode. Everything works
// on the session and the layout's screen values; the window only redraws.
namespace OstrelEdit {

// 0 cover, 1 unit-price sheet.
[[nodiscard]] QList<FmtGraph>& graphsOf(FmtRecord& fmt, int target);
[[nodiscard]] QList<FmtText>& textsOf(FmtRecord& fmt, int target);

// Takes the selected element out of its list and its screen values. Cut
// keeps it in the clipboard; delete empties the clipboard. The selection is
// dropped and the format marked modified. False when nothing was selected.
bool cutSelection(FormatEditorSession& session, int target, OstrelSub2::LayoutOnScreen& screen);
bool deleteSelection(FormatEditorSession& session, int target, OstrelSub2::LayoutOnScreen& screen);
// The selected element becomes the clipboard's; the selection stays.
bool copySelection(FormatEditorSession& session);

// The clipboard's element placed in the top left corner of the drawing area:
// a circle touching the top and left edges (its radius taken in the vertical
// scale, as everywhere), a line or box with its first point at (2, 2) and its
// size and direction kept, a text's anchor at (2, 2).
[[nodiscard]] OstrelSub2::GraphOnScreen pastedGraph(const FmtGraph& graph,
                                                    const ScreenScale& scale);
[[nodiscard]] OstrelSub2::TextOnScreen pastedText(const FmtText& text, const ScreenScale& scale);

// Appends the clipboard's element to the shown layout at its pasted place,
// with its millimetres taken from there. The clipboard keeps the element;
// the selection is dropped. The kind pasted, or kNothing for an empty
// clipboard.
int paste(FormatEditorSession& session, int target, const ScreenScale& scale,
          OstrelSub2::LayoutOnScreen& screen);

// The position dialog's values (mm): for a figure its first point, for a
// circle its radius, for a line or box its extent (which may be negative);
// for a text its anchor.
struct Placement
{
    int kind = OstrelSub2::kNothing;
    qint32 gKbn = 0;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    float radius = 0;
};
[[nodiscard]] Placement placementOf(const OstrelSub2::Selection& selection);
// Writes the values into the selected element of the shown layout and its
// screen values; drops the selection and marks the format modified.
void applyPlacement(FormatEditorSession& session, int target, const Placement& placement,
                    const ScreenScale& scale, OstrelSub2::LayoutOnScreen& screen);

// After the property dialog's OK: the selected figure takes the figure
// defaults, the selected text the text defaults with the alignment. Drops
// the selection and marks the format modified; nothing happens without a
// selection.
void applyDefaults(FormatEditorSession& session, int target);

// The box that stands for the table body while it is positioned with the
// mouse: black outline, transparent, one pixel.
[[nodiscard]] FmtGraph tableBodyBox(const FmtHyoSet2& table);
// The table body rectangle from the box, its corners put in order: a box
// reshaped past its opposite corner would otherwise give the printing
// negative column widths and row heights.
void takeTableBody(FmtHyoSet2& table, const FmtGraph& box);

} // namespace OstrelEdit
