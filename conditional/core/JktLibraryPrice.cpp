#include "conditional/core/JktLibraryPrice.h"

#include "platform/vb/StoredNumber.h"
#include "platform/vb/VbNumber.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/CVrkCalc.h"
#include "pricelib/core/CVrkKitei.h"

namespace JktLibraryPrice {

namespace {

// The library's calculation sets each row's amount but leaves its cost items
// as they came; a row whose amount moved gets its items moved in proportion,
// so that the items still make up the amount (a row's items are shares of
// it: one item for a basic price, the nested unit price's for the others).
// False, with why in message, when the header's items cannot be summed.
bool followAmounts(const CSekou& before, CSekou& after, QString& message)
{
    for (qsizetype k = 0; k < after.gyo.size() && k < before.gyo.size(); ++k) {
        const double was = vb::StoredNumber(before.gyo[k].total);
        const double is = vb::StoredNumber(after.gyo[k].total);
        if (was == is)
            continue;
        CGyo& row = after.gyo[k];
        if (was == 0) {
            row.InitHimoku();
            row.Himokus[0].Gaku = vb::CStr(is);
            continue;
        }
        for (int j = 0; j < CHimoku::Count(); ++j) {
            QString& item = row.Himokus[std::size_t(j)].Gaku;
            if (!item.isEmpty())
                item = vb::CStr(vb::StoredNumber(item) * is / was);
        }
    }
    QString field;
    vb::Error error = vb::Error::None;
    if (after.CalcHimoku(&field, &error))
        return true;
    message = CKisotan::figureUnusable(QStringLiteral("施工単価データ（Tan.std）"), after.CODE,
                                       field, error);
    return false;
}

// Each quantity written as the library's calculation reads it, so that a
// stored row's quantity times its unit price is its amount, whatever digits
// the row came with (0.32258064516129 is priced, and stored, as 0.322). An
// empty quantity (a lump row's) stays empty, and one the calculation cannot
// read stays for it to name.
void keepQuantities(CSekou& price, const CVrkKitei& kit)
{
    const auto keep = [&kit](QString& quantity) {
        if (quantity.trimmed().isEmpty())
            return;
        if (const vb::Result<QString> kept = CVrkCalc::quantityKept(quantity, kit))
            quantity = kept.value();
    };
    keep(price.amount);
    for (CGyo& row : price.gyo)
        keep(row.amount);
}

bool priceOne(CVrkCalc& calc, const CVrkKitei& kit, CSekou& price, QString& message)
{
    keepQuantities(price, kit);
    CSekou priced;
    if (!calc.Calculation(price, priced)) {
        message = calc.msg;
        return false;
    }
    if (!followAmounts(price, priced, message))
        return false;
    price = std::move(priced);
    return true;
}

} // namespace

bool Price(CSekou& main, QList<Unten>& unten, const CVrkKitei& kit, QString& message)
{
    CVrkCalc calc;
    calc.kit = &kit;
    for (auto& [row, table] : unten) {
        if (!priceOne(calc, kit, table, message))
            return false;
        // The library's recalculation gives a row the price of the unit
        // price it names.
        if (row >= 1 && row <= main.gyo.size())
            main.gyo[row - 1].tanka = table.tanka;
    }
    return priceOne(calc, kit, main, message);
}

} // namespace JktLibraryPrice
