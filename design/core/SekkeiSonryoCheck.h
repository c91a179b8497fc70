#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class CVrkSekkei;

// The check before 単価一括修正: rows of the side's construction unit prices
// that name one conditional machine-loss price (code "QS…") under the same
// unit should carry one price.
namespace sekkeisonryo {

struct Conflict
{
    // As the sorted list holds them: code padded to 15, unit to 10.
    QString code;
    QString unit;
    // The distinct prices (FormatNum texts) in the sorted list's order.
    QStringList prices;
    // The price the question names: the second of two, else the last.
    QString chosen;
};

// The first group of equal code and unit (compared without regard to case)
// holding two or more distinct prices; none when every group agrees.
[[nodiscard]] std::optional<Conflict> FindConflict(const CVrkSekkei& document, int side);

// The Yes/No question naming the conflict.
[[nodiscard]] QString Question(const Conflict& conflict);

} // namespace sekkeisonryo
