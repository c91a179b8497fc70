#include "design/core/SekkeiSheetFields.h"

#include "design/core/SekkeiNumber.h"
#include "job/core/VrkKiteiDec.h"
#include "platform/vb/TypedFigure.h"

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

Figure readFigure(const QString& typed, int decimals, const QString& what)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(typed);
    if (figure.isEmpty())
        return {};
    if (!figure.isNumber())
        return {typed, figure.refusal(what)};
    return {figure.cut(decimals), QString()};
}

Figure readBaseQuantity(const QString& typed, const QString& what)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(typed);
    if (figure.isEmpty() || !figure.isNumber())
        return {typed, figure.refusal(what)};
    if (QString refusal = baseQuantityRefusal(figure, what); !refusal.isEmpty())
        return {typed, std::move(refusal)};
    return {figure.cut(3), QString()};
}

QString baseQuantityRefusal(const vb::TypedFigure& figure, const QString& what)
{
    // What the box keeps is what divides: 0.0004 shows, and divides, as 0.
    if (vb::TypedFigure::read(figure.cut(3)).currency().isZero())
        return what + QStringLiteral("に 0 は指定できません");
    return QString();
}

} // namespace sheetfields
