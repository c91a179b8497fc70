/*
 * Hands each operation on SikiCal to a RowFormulaCore built with the library's policy; the core
 * receives the record as an argument, so the calculation's state stays in this object between
 * calls.
 */
#include "pricelib/core/VrkCalcSiki.h"

VrkCalcSiki::VrkCalcSiki(const RowFormulaFormats& formats)
    : core_(RowFormulaPolicy::library(), formats)
{}

void VrkCalcSiki::Siki_Keisan2()
{
    core_.evaluate(SikiCal);
}

QString VrkCalcSiki::Sansyo_Keisan(const QString& token)
{
    return core_.resolveReference(token, SikiCal);
}

vb::Currency VrkCalcSiki::Suuti_Keisan(QString& expression)
{
    return core_.evaluateExpression(expression, SikiCal);
}

RowFormulaSheetResult VrkCalcSiki::evaluateRows(const QList<RowFormulaInput>& inputs,
                                                const RowFormulaCore::Store& store)
{
    return core_.evaluateRows(SikiCal, inputs, store);
}
