#pragma once

#include "pricelib/core/RowFormulaCore.h"

// The main program's row-formula evaluator over a calculation record filled by
// its caller, by the main program's rules (RowFormulaPolicy::mainProgram())
// and the formats, digits and rounding addend of VrkDec::gKit as they stand at
// each call.
class CVrkCal
{
public:
    // Works on the program's record gSikiCal.
    CVrkCal();
    // Works on a record owned by one calculation.
    explicit CVrkCal(RowFormulaRecord& record);

    // Reads the record's inputs and writes Suuti, Kekka and CalOK.
    void Siki_Keisan2();

    // Every row formula of a sheet in ascending order, as the callers of
    // Siki_Keisan2 do it: later rows see the values each store returned, and
    // the first error stops the sheet. The record's rows must hold the sheet.
    [[nodiscard]] RowFormulaSheetResult CalcRows(const QList<RowFormulaInput>& inputs,
                                                 const RowFormulaCore::Store& store);

    [[nodiscard]] RowFormulaRecord& record() const { return *record_; }
    // The core with the current gKit settings.
    [[nodiscard]] static RowFormulaCore core();

private:
    RowFormulaRecord* record_;
};

// The program's calculation record, filled by each caller for one sheet's row
// at a time; one evaluation runs at a time.
extern RowFormulaRecord gSikiCal;
