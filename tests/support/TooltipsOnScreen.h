#pragma once

#include "PlainTexts.h"
#include "platform/ui/ToolTips.h"

#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QStringList>

#include <algorithm>

// A tooltip as the user reads it on its screen.
namespace tooltips {

// The room a tip's label leaves its text: its contents less its margin on
// every side and its indent at the left.
[[nodiscard]] inline QRect textRoom(const QLabel& tip)
{
    const int margin = tip.margin();
    return tip.contentsRect().adjusted(margin + std::max(tip.indent(), 0), margin, -margin,
                                       -margin);
}

// What keeps the shown tip from showing `text` whole: each fault named, none
// when the tip stands inside its screen's free area and shows every
// character of the text as it stands, on lines that fit the tip, in the
// order typed and nothing added.
[[nodiscard]] inline QStringList faults(const QLabel& tip, const QString& text)
{
    QStringList found;
    if (tip.text() != text)
        found << QStringLiteral("the tip holds another text: ") + tip.text();
    if (plaintexts::drawnAsMarkup(tip))
        found << QStringLiteral("drawn as markup");
    const QRect screen = tip.screen() ? tip.screen()->availableGeometry() : QRect();
    if (!screen.contains(tip.geometry()))
        found << QStringLiteral("stands at %1,%2 %3x%4, past the screen's %5x%6")
                     .arg(tip.x())
                     .arg(tip.y())
                     .arg(tip.width())
                     .arg(tip.height())
                     .arg(screen.width())
                     .arg(screen.height());
    const QStringList lines = ui::toolTipLines(tip);
    if (lines.join(QString()) != QString(text).remove(u'\n'))
        found << QStringLiteral("its lines read otherwise: ") + lines.join(u'|');
    const QFontMetrics metrics(tip.font());
    const QRect room = textRoom(tip);
    for (const QString& line : lines) {
        // A blank a line breaks after shows nothing.
        QString shown = line;
        while (shown.endsWith(u' '))
            shown.chop(1);
        if (metrics.horizontalAdvance(shown) > room.width())
            found << QStringLiteral("a line passes the tip's edge: ") + line;
    }
    if (int(lines.size()) * metrics.lineSpacing() > room.height())
        found << QStringLiteral("%1 lines, the tip holds fewer").arg(lines.size());
    return found;
}

} // namespace tooltips
