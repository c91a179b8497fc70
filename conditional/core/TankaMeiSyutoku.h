#pragma once

#include <QString>

#include <functional>

// The refresh of the names of used unit prices: every unit-price choice row
// and price row of a Tan.jkd takes the current name, specification and unit
// of its code from the database that owns the code (A-P the construction
// unit prices, S-Z the basic unit prices, Q the operating-cost tables of the
// same Tan.jkd).
namespace TankaMeiSyutoku {

struct Folders
{
    QString corvan;  // Tan.jkd, the one written
    QString sekotan; // Tan.std, read only
    QString kisotan; // Tan.ktd, read only
};

// Called at every tenth row with the rows done and the total; returns true
// when the user asked to cancel.
using Progress = std::function<bool(qint64 done, qint64 total)>;

struct Outcome
{
    // -1 committed, 0 cancelled, 1 a database could not be opened, else the
    // number of the last error (everything rolled back).
    qint32 code = -1;
    QString text;
    QString errorText;
    qint64 changedRows = 0;
};

[[nodiscard]] Outcome Run(const Folders& folders, const Progress& progress = {});

// The message the window shows for an outcome, and its icon style.
[[nodiscard]] QString MessageOf(const Outcome& outcome, int& style);

} // namespace TankaMeiSyutoku
