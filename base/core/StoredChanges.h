#pragma once

#include <QList>
#include <QString>

// A figure a window showed as it was stored and that its store would replace,
// because the rows no longer give it as they are read now: a record saved by
// an earlier version, by another program or edited outside.
struct StoredChange
{
    QString what;     // the code and name, or the sheet, that holds the figure
    QString field;    // the figure's caption as the window shows it (単価, 金額 …)
    QString stored;   // as the window showed it
    QString computed; // as the store would write it
};

namespace storedchanges {

// The lines of holders and figures the question names before it counts the
// rest: what a box shows whole on a notebook's screen.
inline constexpr int kShownLines = 30;

// The question that names what a store would change, grouped by what holds
// the figures in the order given. Holders are shown whole while they fit in
// `shownLines` lines (a holder's name and each of its figures a line); the
// first that does not fit shows the figures there is room for and counts
// the rest, so that the holders after the document's totals are named too,
// and the holders past it are counted. `action` is what the answer lets
// happen (保存, 再計算 …), as the question names it.
[[nodiscard]] QString prompt(const QList<StoredChange>& changes, int shownLines = kShownLines,
                             const QString& action = QStringLiteral("保存"));

// Asks, before anything is stored or recalculated, whether to store the
// figures as the rows give them. True with nothing to ask, or on はい; on
// いいえ the caller stores nothing. はい is the default, so that a run nobody
// answers stores as it did.
[[nodiscard]] bool confirm(const QList<StoredChange>& changes, const QString& title,
                           const QString& action = QStringLiteral("保存"));

} // namespace storedchanges
