#pragma once

#include "platform/db/Error.h"

#include <QList>
#include <QString>
#include <QStringList>

// The work-term dictionary "KosyuYogo.tb" of the client folder: table 工種用語
// (かな, 名称), opened without a password. A term is the pair of its texts;
// equal pairs are compared as the system compares text (case, width and
// kana folded), so one delete removes every copy of a term.
namespace KosyuYogoStore {

struct Term
{
    QString kana;
    QString name;

    bool operator==(const Term&) const = default;
};

// The dictionary's path in the client folder.
[[nodiscard]] QString Path();

// Puts the program's seed copy into the client folder when the client folder
// has no dictionary yet; an existing file is never replaced. False when
// there is still none afterwards.
bool EnsureDatabase();

// The terms whose reading begins with one of the letters (at most three), in
// reading order, then by name.
[[nodiscard]] db::Result<QList<Term>> Read(const QStringList& letters);

// Deletes every row of the term.
db::Error Delete(const Term& term);

// Adds the term; with a previous term, deletes that term's rows first, in the
// same transaction, so a failed add keeps the previous term.
db::Error Save(const Term& term, const Term* previous = nullptr);

} // namespace KosyuYogoStore
