#include "design/core/SekkeiSheetFields.h"

#include "design/core/SekkeiNumber.h"
#include "job/core/VrkKiteiDec.h"

namespace sheetfields {

vb::Result<QString> kingaku(const QString& suryo, const QString& tanka)
{
    if (suryo.isEmpty() || tanka.isEmpty())
        return QString();
    const vb::Result<vb::Currency> amount = sekkeinum::intCurProduct(suryo, tanka);
    if (!amount)
        return amount.error();
    return VrkKiteiDec::FormatNum(amount.value().toDouble());
}

vb::Result<QString> kijunTanka(const QString& kkingaku, const QString& ksuryo)
{
    if (kkingaku.isEmpty() || ksuryo.isEmpty())
        return QString();
    const double quantity = sekkeinum::num(ksuryo);
    if (quantity == 0)
        return VrkKiteiDec::FormatNum(0);
    const vb::Result<double> price =
        VrkKiteiDec::RoundTsumiage(sekkeinum::num(kkingaku) / quantity);
    if (!price)
        return price.error();
    if (!sekkeinum::cur(sekkeinum::text(price.value())))
        return vb::Error::Overflow;
    return VrkKiteiDec::FormatNum(price.value());
}

QString leaveNumber(const QString& text, int decimals, int width)
{
    // Separators the box already shows are not part of the number.
    QString plain = text;
    plain.remove(u',');
    return VrkKiteiDec::FormatFixed(plain, decimals, width);
}

} // namespace sheetfields
