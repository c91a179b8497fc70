#pragma once

#include "design/ui/SekkeiWindows.h"

#include <functional>
#include <memory>

class CVrkSekkei;
class CVrkTanka;
class ClsJKT;
class QWidget;

// Unit-price sheets of 作成区分 1 in the design-document window: the build
// step of a new or re-made sheet, and 条件単価による再作成 of a sheet built
// from a conditional table. Both end with the sheet recalculated on both
// sides; whatever does not end in a stored sheet leaves the document's
// unit-price state and the sheet as they were.
namespace JokenTanka {

// The condition input itself, replaceable for tests: 1 when it created the
// sheet into tanka.
using ConditionInput = std::function<int(QWidget* parent, CVrkSekkei& sekkei, int houhou,
                                         std::shared_ptr<ClsJKT> table, const QString& dbname,
                                         CVrkTanka& tanka)>;
// The table selector: the chosen table number, 0 when cancelled.
using TableSelector = std::function<qint32(QWidget* parent, const QString& dbname)>;

struct Dialogs
{
    ConditionInput conditionInput;
    TableSelector tableSelector;
};
// The real dialogs.
[[nodiscard]] Dialogs RealDialogs();

// The build step for the working sheet call.tanka: 0 store it, -1
// cancelled, another value an error (shown).
[[nodiscard]] int Make(QWidget* parent, SekkeiWindows::Call& call,
                       const Dialogs& dialogs = RealDialogs());
// Re-creates call.tanka from its table and answers: 0 re-created, other
// values unchanged.
[[nodiscard]] int ReNew(QWidget* parent, SekkeiWindows::Call& call,
                        const Dialogs& dialogs = RealDialogs());

// Registers both with the design windows.
void InstallOpeners();

} // namespace JokenTanka
