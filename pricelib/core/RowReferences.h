#pragma once

#include <QList>
#include <QString>

// Which rows of a sheet the row formulas refer to, so that deleting or moving
// a row never leaves a formula silently pointing at another row. A formula
// refers to a row by its code ("$" + code + "_K", "_T" or "_S") or by its
// number ("#" + n + "_", n a whole number: "#12_" is row 12, not row 2).
// Only the expression is read, never the numeric form stored after "|".
namespace RowReferences {

// A row as the rules see it: its code and its stored formula.
struct Row
{
    QString code;
    QString siki;
};

// The row numbers the formula refers to by number, in the order they stand.
[[nodiscard]] QList<qint32> numbersIn(const QString& siki);
// True when the formula refers to the code by "$" + code + "_K/_T/_S",
// compared without regard to letter case.
[[nodiscard]] bool refersToCode(const QString& siki, const QString& code);

// Deleting row n (1-based) renumbers it and every row below it: refused when
// another row refers to row n by its code, or to row n or any later row by
// number.
[[nodiscard]] bool deleteRefused(const QList<Row>& rows, qint32 n);
// Moving row n to row m swaps their numbers: refused when any formula refers
// to either by number.
[[nodiscard]] bool moveRefused(const QList<Row>& rows, qint32 n, qint32 m);

} // namespace RowReferences
