#pragma once

#include "conditional/core/JktBuild.h"
#include "pricelib/core/CSekou.h"

#include <QList>
#include <QPair>
#include <QString>

// The table editor's side of a build from a conditional unit-price table:
// the plan of JktBuild priced into one library construction unit price
// (KanriNo 0, no code) with a row per built row, and each operation unit
// price of the plan as a further construction unit price paired with the
// position of its row. Prices come from the basic and construction
// databases, each read once per code and build; nothing is written. Every
// figure is the design document's: rows priced as its recalculation prices
// them, formulas (lump sums, 諸雑費) evaluated as it evaluates a sheet.
namespace JktTestRunBuild {

// What the test run's boxes give the result besides the answers.
struct Texts
{
    QString meisyo;
    QString kikaku;
    QString tekiyo;
    QString memo;
};

struct Result
{
    // 0 built; -1 (variables, a missing price or choice, an evaluator or
    // limit code) or the error number of the step that failed.
    qint32 result = 0;
    // The message to show (critical), empty when there is none.
    QString message;
    CSekou sekou;
    // 1-based row position in sekou.gyo and the operation unit price built
    // for it, in row order.
    QList<QPair<qint32, CSekou>> unten;
};

// Builds the table with the answers on the given prices. notify receives
// the information boxes of machine losses that could not be priced.
[[nodiscard]] Result Build(const ClsJKT& table, const JktBuild::Answers& answers,
                           const JktBuild::Corrections& corrections, const Texts& texts,
                           JktBuild::PriceSource& source, const JktBuild::Notify& notify = {});

// The same on the program's basic, construction and conditional folders.
[[nodiscard]] Result Build(const ClsJKT& table, const JktBuild::Answers& answers,
                           const JktBuild::Corrections& corrections, const Texts& texts,
                           const JktBuild::Notify& notify = {});

} // namespace JktTestRunBuild
