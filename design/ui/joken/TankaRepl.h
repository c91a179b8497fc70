#pragma once

#include <QList>
#include <QString>

class CVrkSekkei;
class CVrkTanka;

// What a built unit price uses that the estimator may replace: the basic
// unit prices and the machine losses ("QS" codes) of side 0, in its rows and
// inside the construction unit prices it uses at any depth; and the
// replacement of them by prices found elsewhere, on one side at a time.
namespace TankaRepl {

struct Entry
{
    // 1 basic price, 2 machine loss.
    qint32 kind = 0;
    QString code;
    QString himokuCode;
    // The basic price's 分類, or the machine-loss row's 区分.
    QString kubun;
    // Basic price: its own; machine loss: the holding construction price's.
    QString name;
    QString kikaku;
    QString tani;
    QString tanka;
    QString tekiyo;

    // The price chosen to replace it.
    bool replaced = false;
    QString newName;
    QString newKikaku;
    QString newTani;
    QString newTanka;
    QString newTekiyo;
};

// The entries of side 0 of sheet: each basic price once by code, each
// machine loss once by code and unit, basic prices first, each kind by code.
// 0, or -1 with message when the construction prices nest deeper than the
// defaults allow or use themselves (nothing listed then).
[[nodiscard]] int ListUsed(const CVrkSekkei& document, const CVrkTanka& sheet,
                           QList<Entry>& entries, QString& message);

// The replaced entries applied to side s: the rows of the old price, in the
// sheet and in the side's construction prices reached from it, become free
// rows with the new texts, and formulas naming the old code name the row.
// A machine loss is replaced in the rows of its code and unit. 0, or -1
// with message (nothing changed then).
[[nodiscard]] int Update(CVrkTanka& sheet, CVrkSekkei& document, int side,
                         const QList<Entry>& entries, QString& message);

[[nodiscard]] QString TooDeep();

} // namespace TankaRepl
