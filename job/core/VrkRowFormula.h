#pragma once

#include "pricelib/core/RowFormulaCore.h"

// The main program's row-formula evaluator: its rules (RowFormulaPolicy::
// mainProgram()) with the formats, digits and rounding addend of
// VrkDec::gKit as they stand at the call. The design document and the table
// editor's test run evaluate sheet formulas through it alike.
namespace VrkRowFormula {

[[nodiscard]] RowFormulaCore mainProgramCore();

} // namespace VrkRowFormula
