/*
 * Builds the evaluator from the formats held in VrkDec::gKit; they are copied at the call, so a
 * later change there needs a new evaluator.
 */
#include "job/core/VrkRowFormula.h"

#include "job/core/VrkDec.h"

namespace VrkRowFormula {

RowFormulaCore mainProgramCore()
{
    const KiteiRec& kit = VrkDec::gKit;
    RowFormulaFormats formats;
    formats.FmtSInp = kit.FmtSInp;
    formats.FmtTInp = kit.FmtTInp;
    formats.FmtKInp = kit.FmtKInp;
    formats.FmtS = kit.FmtS;
    formats.FmtK = kit.FmtK;
    formats.sketa = kit.sketa;
    formats.HsAdd = kit.HsAdd;
    return RowFormulaCore(RowFormulaPolicy::mainProgram(), formats);
}

} // namespace VrkRowFormula
