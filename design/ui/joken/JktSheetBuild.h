#pragma once

#include "conditional/core/JktBuild.h"

#include <QList>
#include <QString>

class CSekou;
class CVrkSekkei;
class CVrkTanka;

// The main program's side of a build from a conditional unit-price table:
// the plan of JktBuild written into a unit-price sheet of the design
// document (both sides alike, the sides maintained separately), and every
// operation unit price of the plan registered as a construction unit price
// of each side under a fresh "KS" code of that side. A build that fails
// leaves the document's unit-price state exactly as it found it.
namespace JktSheetBuild {

// What the condition input gives the sheet besides the answers.
struct Texts
{
    QString meisyo;
    QString kikaku;
    QString tekiyo;
    QString memo;
    // The sheet's quantity and the table's base quantity, as shown.
    QString suryo;
    QString ksuryo;
    QString tani;
};

struct Result
{
    // 0 built; -1 (variables, a missing price or choice, an evaluator or
    // limit code) or the error number of the step that failed.
    qint32 result = 0;
    // The message to show (error icon), empty when there is none to show.
    QString message;
    // The built rows (1-based) that hold operation unit prices.
    QList<qint32> untenRows;
};

// The labour surcharge and machine-loss corrections as the client ini holds
// them: RunRoumu's two fields, then RunKikaisonryo's; false, with the
// message to show, for a flag or correction that is no number.
[[nodiscard]] bool CorrectionsOf(const std::array<QString, 4>& settings,
                                 JktBuild::Corrections& corrections, QString& message);

// An operation unit price of the plan as a library construction unit price
// under its basic operation code.
[[nodiscard]] CSekou UntenSekou(const JktBuild::PlanOperation& operation);

// Builds the table with the answers into sheet (whose other fields stay) and
// registers its operation unit prices in both sides of document, fetching
// what they use with the unit-price setting method houhou. notify receives
// the information boxes of machine losses that could not be priced.
[[nodiscard]] Result Build(CVrkSekkei& document, int houhou, const ClsJKT& table,
                           const JktBuild::Answers& answers,
                           const JktBuild::Corrections& corrections, const Texts& texts,
                           JktBuild::PriceSource& source, CVrkTanka& sheet,
                           const JktBuild::Notify& notify = {});

// The same with the job's own unit-price databases, each opened once.
[[nodiscard]] Result Build(CVrkSekkei& document, int houhou, const ClsJKT& table,
                           const JktBuild::Answers& answers,
                           const JktBuild::Corrections& corrections, const Texts& texts,
                           CVrkTanka& sheet, const JktBuild::Notify& notify = {});

// The recalculation after a sheet was built: both sides from the job's
// copies (nesting from the sheet). 0, or the failing side's status with the
// model's message in message.
[[nodiscard]] int Recalc(CVrkSekkei& document, CVrkTanka& sheet, QString& message);

} // namespace JktSheetBuild
