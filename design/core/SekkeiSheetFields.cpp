#include "design/core/SekkeiSheetFields.h"

#include "design/core/SekkeiNumber.h"
#include "job/core/VrkKiteiDec.h"

namespace sheetfields {

QString kingaku(const QString& suryo, const QString& tanka)
{
    if (suryo.isEmpty() || tanka.isEmpty())
        return QString();
    return VrkKiteiDec::FormatNum(sekkeinum::intCurProduct(suryo, tanka).toDouble());
}

QString kijunTanka(const QString& kkingaku, const QString& ksuryo)
{
    if (kkingaku.isEmpty() || ksuryo.isEmpty())
        return QString();
    const double quantity = sekkeinum::num(ksuryo);
    if (quantity == 0)
        return VrkKiteiDec::FormatNum(0);
    const vb::Result<double> price =
        VrkKiteiDec::RoundTsumiage(sekkeinum::num(kkingaku) / quantity);
    return price ? VrkKiteiDec::FormatNum(price.value()) : QString();
}

QString leaveNumber(const QString& text, int decimals, int width)
{
    // Separators the box already shows are not part of the number.
    QString plain = text;
    plain.remove(u',');
    return VrkKiteiDec::FormatFixed(plain, decimals, width);
}

} // namespace sheetfields
