#pragma once

#include <QFontMetrics>
#include <QLineEdit>

// Whether a text box shows all of its text, as a user finds it: the cursor
// put before the first character and after the last stands as far apart as
// the text is wide. A box that scrolls to show the cursor at the end of a
// text wider than itself keeps the cursor inside it, nearer the start. The
// box must be on screen.
inline bool showsWhole(QLineEdit& box)
{
    const int kept = box.cursorPosition();
    box.setCursorPosition(0);
    box.repaint();
    const int first = box.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    box.setCursorPosition(int(box.text().size()));
    box.repaint();
    const int last = box.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    box.setCursorPosition(kept);
    box.repaint();
    return last - first >= QFontMetrics(box.font()).horizontalAdvance(box.text()) - 1;
}
