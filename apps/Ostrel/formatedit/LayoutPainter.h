#pragma once

#include "apps/Ostrel/formatedit/OstrelSub2.h"

class QPainter;

// Drawing a layout of the format on the editor's surfaces. The display
// surface shows each element as it prints, in screen pixels; the hit surface
// shows every element in one colour (figures a little wider and without
// fill, texts as filled boxes), so a press can be looked up there.
namespace LayoutPainter {

// The Windows RGB value of the format as a colour.
[[nodiscard]] QColor colorOf(qint32 rgb);

void drawGraph(QPainter& painter, const FmtGraph& graph, const OstrelSub2::GraphOnScreen& screen,
               const ScreenScale& scale);
void drawGraphHit(QPainter& painter, const FmtGraph& graph,
                  const OstrelSub2::GraphOnScreen& screen);
void drawText(QPainter& painter, const FmtText& text, const OstrelSub2::TextOnScreen& screen,
              const ScreenScale& scale);
void drawTextHit(QPainter& painter, const OstrelSub2::TextOnScreen& screen);

// A whole layout, figures first, then texts, each in list order; an index
// given in skipGraph or skipText is left out (the element being dragged).
void drawLayout(QPainter& display, QPainter& hit, const QList<FmtGraph>& graphs,
                const QList<FmtText>& texts, const OstrelSub2::LayoutOnScreen& screen,
                const ScreenScale& scale, int skipGraph = -1, int skipText = -1);

// The unit-price sheet's table body: its box hatched in cyan and captioned.
void drawTableBlock(QPainter& painter, const FmtHyoSet2& table, const ScreenScale& scale);

// The grid in light grey, 1 pixel.
void drawGrid(QPainter& painter, const ScreenScale& scale, int pitchMm);

// The handles of a selection and a text's outline.
void drawHandles(QPainter& painter, const OstrelSub2::Handles& handles);
// What the overlay shows of an element being dragged: a figure as it is, a
// text as the grey outline of its extent.
void drawDragged(QPainter& painter, const OstrelSub2::Selection& selection,
                 const ScreenScale& scale);

} // namespace LayoutPainter
