#pragma once

#include "base/core/StoredChanges.h"

#include "overhead/core/KeihiCalc.h"
#include "overhead/core/KeihiParam.h"
#include "platform/vb/Currency.h"

#include <QString>

#include <functional>
#include <memory>

class CVrkKeihi;
class CVrkKeihiRec;
class CVrkSekkei;

// The reverse computation (工事費逆計算) without its window: the direct cost
// that reaches a target construction price, the design document of the job
// rescaled to it, and the adoption of the result.
namespace VrkKeihiGyakusan {

// Rescales the document's side so that its direct cost approaches the
// target: the side is recalculated from the job's own unit prices, then its
// directly priced unit prices are multiplied by target / direct cost (cut to
// whole yen) and the side recalculated again. 0, or the failed
// recalculation's status with the document's message in error; ZeroCyokko
// with a message when the side's direct cost is 0, which no ratio can scale.
// accept, when given, sees what that first recalculation changed of the
// figures the document held (the side's sheets, job unit prices and totals
// that its rows no longer give) before anything is scaled; false from it ends
// with Declined, the document given back as it was. The document's
// Sekkeikubun is left as it was.
inline constexpr int ZeroCyokko = -10;
inline constexpr int Declined = -11;
using Accept = std::function<bool(const QList<StoredChange>& changed)>;
[[nodiscard]] int ScaleToCyokko(int side, vb::Currency target, CVrkSekkei& document, QString& error,
                                const Accept& accept = {});

// What a computation starts from: the overhead inputs of the side (their
// Cyokko the current direct cost) and the current construction price.
struct Request
{
    KeihiFamily family = KeihiFamily::Land;
    KeihiParam param;
    KeihiInput input;
    int side = 0;
    vb::Currency kakaku;
    vb::Currency target;
    QString kojiFol;
    QString hozonmei;
};

struct Calculation
{
    // The direct cost the search chose, the one the rescaled document
    // reached and the construction price of the latter, with its breakdown.
    vb::Currency chosen;
    vb::Currency cyokko;
    vb::Currency kakaku;
    KeihiResult result;
    // The job's design document rescaled in memory.
    std::unique_ptr<CVrkSekkei> document;
};

enum class Status {
    Done,
    // The search cannot start or end: "計算できません".
    Refused,
    // The document cannot be read or rescaled: "現在、逆計算できません".
    Failed,
    // The document's recalculation changes figures its stored rows no longer
    // give, and the user declined them: nothing computed, nothing more said.
    Declined,
};

// Progress in percent as the steps end; the search takes a moment, the
// document's reading and its two recalculations the rest.
using Progress = std::function<void(int percent)>;

// The search, then the job's design document read afresh and rescaled to the
// chosen direct cost, then the price of what it reached. Where the
// recalculation the rescaling starts from changes a figure of the side as
// the design window shows it (a document of an earlier version, of another
// program or edited outside), the user is asked first, by the figures as
// stored and as recalculated: the adoption stores the rescaled figures of
// the latter. Anything but Done leaves calculation empty with the text to
// show in message (none for Declined).
[[nodiscard]] Status Calculate(const Request& request, Calculation& calculation, QString& message,
                               const Progress& progress = {});

// The side's record of the set after an adoption: the amounts of the result,
// the stacked amounts and every input as they were, the tax at zeiritu.
// False, with the record as it was and unheld the total's name, when a total
// or the tax cannot be held.
[[nodiscard]] bool StoreResult(KeihiFamily family, const KeihiResult& result, qint32 zeiritu,
                               CVrkKeihiRec& rec, QString* unheld = nullptr);

// Adopts a calculation: the rescaled document, the set with the side's
// record updated and the title's price, tax and total (from the 当初 record)
// in one transaction of the set's job, then the job list's row. False, with
// the failure shown and titled caption, when nothing could be written; the
// set and the job are then as they were. gKekkaTyoku of the side takes the
// adopted direct cost.
[[nodiscard]] bool Adopt(KeihiFamily family, int side, Calculation& calculation, CVrkKeihi& keihi,
                         const QString& caption);

} // namespace VrkKeihiGyakusan
