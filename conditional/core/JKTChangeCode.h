#pragma once

#include <QString>

// Gives an operating-cost table (kind 1, 基本運転タイトル) or a machine-loss
// record (kind 2, 損料算定表) a new code and rewrites every reference to it
// in the same Tan.jkd.
namespace JKTChangeCode {

enum class Box { None, Old, New };

struct Refusal
{
    QString message; // empty when the input is accepted
    Box focus = Box::None;
};

// The shortest code of the kind from Vrk.ini [System] (7 and 9 by default).
[[nodiscard]] qint32 MinDigits(int kind);

// Whether a row of the kind's own table has the code (compared without regard
// to case and width): 0 or the error number with its text.
[[nodiscard]] qint32 CodeExists(const QString& path, int kind, const QString& code, bool& exists,
                                QString& errorText);

// Checks the two codes in the dialog's order; the database is read only for
// the two existence tests.
[[nodiscard]] Refusal Validate(const QString& path, int kind, const QString& oldCode,
                               const QString& newCode, qint32 minDigits);

// Rewrites the code in every table of the kind in one transaction: 0, or the
// error number with its text and nothing changed.
[[nodiscard]] qint32 ChangeCode(const QString& path, int kind, const QString& oldCode,
                                const QString& newCode, QString& errorText);

} // namespace JKTChangeCode
