// The row formula of construction unit prices under both programs' rules,
// over a small sheet, with any text as the formula.
#include "FuzzSupport.h"
#include "platform/text/Cp932.h"
#include "pricelib/core/RowFormulaCore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::silenceMessages();
    const QString text = text::fromCp932(fuzz::bytes(data, size));
    for (const RowFormulaPolicy& policy :
         {RowFormulaPolicy::library(), RowFormulaPolicy::mainProgram()}) {
        const RowFormulaCore core(policy, RowFormulaFormats());
        RowFormulaRecord record;
        if (!record.setRowCount(4))
            return 0;
        // Each row's amount equals quantity times price: row 2 has 6, 2000 and 12000. GyoBunrui is
        // n % 3, so the rows get 1, 2, 0 and 1.
        for (qint32 n = 1; n <= 4; ++n) {
            RowFormulaRow row;
            row.GyoCode = QStringLiteral("C%1").arg(n);
            row.GyoBunrui = QString::number(n % 3);
            row.GyoSuryo = vb::Currency::fromInteger(n * 3).value();
            row.GyoTanka = vb::Currency::fromInteger(1000 * n).value();
            row.GyoKingaku = vb::Currency::fromInteger(3000 * n * n).value();
            record.setRow(n, row);
        }
        record.Ksuryo = 10;
        const StoredRowFormula stored = splitStoredRowFormula(text);
        for (const qint32 kind : {RowFormulaAmount, RowFormulaQuantity}) {
            // Clears the results of the evaluation before, as one record serves both kinds and the
            // expression call after the loop.
            record.resetOutputs();
            record.GyoNo = 2;
            // A kind found in the stored text wins over the loop's kind, and only the body is
            // evaluated, so both passes then run the same formula. With a negative kind the whole
            // text is tried, once as an amount and once as a quantity.
            record.KeiKbn = stored.kind >= 0 ? stored.kind : kind;
            record.Siki = stored.kind >= 0 ? stored.body : text;
            core.evaluate(record);
        }
        QString expression = text;
        record.resetOutputs();
        (void)core.evaluateExpression(expression, record);
        (void)renameRowFormulaCode(text, QStringLiteral("C1"), QStringLiteral("D1"));
    }
    return 0;
}
