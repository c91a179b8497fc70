#include "conditional/core/JktLibraryPrice.h"

#include "pricelib/core/CSekou.h"
#include "pricelib/core/CVrkCalc.h"
#include "pricelib/core/CVrkKitei.h"

namespace JktLibraryPrice {

namespace {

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
    // The calculation makes each row's cost items up to its amount as well.
    CSekou priced;
    if (!calc.Calculation(price, priced)) {
        message = calc.msg;
        return false;
    }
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
