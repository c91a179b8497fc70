#pragma once

#include <QRect>
#include <QStringList>

class QLabel;
class QPoint;
class QWidget;

// Every tooltip of the programs stands on its screen whole. A tooltip shows
// its text on the text's own lines, each as wide as it is, where the
// screen's free area holds them; a line wider than that breaks within it,
// between words where it has them and between any two characters where it
// has none: a Japanese name has no blanks to break at, nor has a long file
// name. The text stays the plain text it is (a stored "<b>" reads as typed)
// and the tooltip's own text, unchanged, so that nothing is added to or lost
// from what the user reads.
//
// Tooltips that Qt shows itself (a control's tooltip, a header's) are fitted
// as soon as they show or change; the ones the programs show through
// showToolTip are fitted before it returns.
namespace ui {

// QToolTip::showText, and the tooltip fitted to its screen.
void showToolTip(const QPoint& globalPos, const QString& text, QWidget* widget,
                 const QRect& rect = QRect());

// The lines a tooltip's label draws, top first.
[[nodiscard]] QStringList toolTipLines(const QLabel& tip);

} // namespace ui
