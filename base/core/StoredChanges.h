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

// The question that names what a store would change, grouped by what holds
// the figures in the order given. Groups are shown whole while they fit in
// `shownLines` lines (a holder's name and each of its figures a line); the
// groups past them are counted, and a first group alone past them shows its
// first figures and counts the rest.
[[nodiscard]] QString prompt(const QList<StoredChange>& changes, int shownLines = 30);

// Asks, before anything is stored, whether to store the figures as the rows
// give them. True with nothing to ask, or on はい; on いいえ the caller
// stores nothing. はい is the default, so that a run nobody answers stores as
// it did.
[[nodiscard]] bool confirm(const QList<StoredChange>& changes, const QString& title);

} // namespace storedchanges
