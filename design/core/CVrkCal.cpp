/*
 * Evaluates row formulas on a caller-filled record, fetching a fresh core for each call.
 */
#include "design/core/CVrkCal.h"

#include "job/core/VrkRowFormula.h"

RowFormulaRecord gSikiCal;

CVrkCal::CVrkCal() : record_(&gSikiCal) {}

// Only the address is kept, so the record must outlive this object.
CVrkCal::CVrkCal(RowFormulaRecord& record) : record_(&record) {}

RowFormulaCore CVrkCal::core()
{
    return VrkRowFormula::mainProgramCore();
}

void CVrkCal::Siki_Keisan2()
{
    core().evaluate(*record_);
}

RowFormulaSheetResult CVrkCal::CalcRows(const QList<RowFormulaInput>& inputs,
                                        const RowFormulaCore::Store& store)
{
    return core().evaluateRows(*record_, inputs, store);
}
