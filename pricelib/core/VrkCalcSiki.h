#pragma once

#include "pricelib/core/RowFormulaCore.h"

class CSekou;

// The library's row-formula evaluator: the calculation record SikiCal of one
// CVrkCalc calculation and the operations over it, by the library's rules
// (RowFormulaPolicy::library()). Each CVrkCalc owns one; nothing is shared
// between calculations.
class VrkCalcSiki
{
public:
    explicit VrkCalcSiki(const RowFormulaFormats& formats = {});

    RowFormulaRecord SikiCal;

    [[nodiscard]] const RowFormulaFormats& formats() const { return core_.formats(); }
    // The engine's kit may be set after construction.
    void setFormats(const RowFormulaFormats& formats) { core_.setFormats(formats); }

    // Processes SikiCal's formula (Siki, GyoNo, KeiKbn, Ksuryo and the rows)
    // into Suuti, Kekka and CalOK.
    void Siki_Keisan2();
    // The value text of a reference token over SikiCal's rows; "" after the
    // message "式が誤っています".
    [[nodiscard]] QString Sansyo_Keisan(const QString& token);
    // The value of an arithmetic expression; its blanks are removed in place.
    // 0 after the message "計算できません".
    [[nodiscard]] vb::Currency Suuti_Keisan(QString& expression);

    // Every row formula of a calculation: the record's rows are those the
    // calculation began with and stay so (later rows see the start values);
    // a failed row is left and the next one evaluated.
    [[nodiscard]] RowFormulaSheetResult evaluateRows(const QList<RowFormulaInput>& inputs,
                                                     const RowFormulaCore::Store& store);

    [[nodiscard]] const RowFormulaCore& core() const { return core_; }

private:
    RowFormulaCore core_;
};
