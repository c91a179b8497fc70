#include "overhead/core/KeihiKingaku.h"

#include "overhead/core/CVrkKeihiRec.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/VbFormat.h"

namespace VrkKeihi {
namespace {

using vb::Currency;

Currency sumOf(std::initializer_list<Currency> parts)
{
    vb::Result<Currency> total = Currency();
    for (const Currency part : parts)
        total = total + part;
    return total ? total.value() : Currency();
}

// amount × rate ÷ 100, to four decimals.
Currency partOf(Currency amount, Currency rate)
{
    const vb::Result<Currency> part =
        vb::Result<Currency>(amount) * rate / Currency::fromInteger(100).value();
    return part ? part.value() : Currency();
}

Currency kin(const KeihiKingaku& k, int i)
{
    return NumberOf(k.Kin[size_t(i)]);
}

// Writes the amount into box i and gives back what the box now holds.
Currency setKin(KeihiKingaku& k, int i, Currency amount)
{
    k.Kin[size_t(i)] = AmountText(amount);
    return kin(k, i);
}

bool hasRate(const KeihiKingaku& k, int i)
{
    return !k.Per[size_t(i)].isEmpty();
}

Currency rate(const KeihiKingaku& k, int i)
{
    return NumberOf(k.Per[size_t(i)]);
}

// The rate box and base box of a rate-driven part, or -1.
struct PartOf
{
    int per;
    int base;
    const char16_t* format;
};

PartOf partOfBox(const KeihiKingaku& k, int i)
{
    switch (i) {
    case 2:
        return {0, 1, u"##0.00"};
    case 5:
        return {1, 3, u"##0.00"};
    case 6:
        return {2, 7, u"##0.00"};
    case 11:
        if (k.land)
            return {3, 3, u"##0.000"};
        break;
    default:
        break;
    }
    return {-1, -1, nullptr};
}

const Currency Limit = Currency::fromInteger(10'000'000'000).value();
const Currency Hundred = Currency::fromInteger(100).value();

} // namespace

vb::Result<Currency> CheckedNumberOf(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        if (c != u',' && c != u' ')
            plain.append(c);
    }
    return vb::CheckedStoredPrice(plain);
}

Currency NumberOf(const QString& text)
{
    return CheckedNumberOf(text).valueOr(Currency());
}

QString AmountText(Currency amount)
{
    return vb::Format(amount, u"#,##0").rightJustified(13, u' ');
}

KeihiKingaku KingakuFromRecord(const CVrkKeihiRec& rec, bool land)
{
    KeihiKingaku k;
    k.land = land;
    const std::pair<int, Currency> boxes[] = {
        {0, rec.kojikakaku}, {1, rec.KOJIGENKA}, {2, rec.IppanRitu}, {3, rec.Cyokko},
        {5, rec.KyotuRitu},  {6, rec.GenbaRitu}, {7, rec.JunKojihi}, {8, rec.IppanTumi},
        {9, rec.GenbaTumi},  {10, rec.KyotuTumi},
    };
    for (const auto& [box, amount] : boxes)
        k.Kin[size_t(box)] = AmountText(amount);
    if (land)
        k.Kin[11] = AmountText(rec.ImageRitu);
    Keisan_Set(k);
    return k;
}

void Keisan_Set(KeihiKingaku& k)
{
    const Currency direct = kin(k, 3);
    if (k.land) {
        k.Remembered[11] = hasRate(k, 3) ? setKin(k, 11, partOf(direct, rate(k, 3))) : kin(k, 11);
    }
    k.Remembered[5] = hasRate(k, 1) ? setKin(k, 5, partOf(direct, rate(k, 1))) : kin(k, 5);
    const Currency image = k.land ? kin(k, 11) : Currency();
    const Currency jun = setKin(k, 7, sumOf({direct, kin(k, 5), kin(k, 10), image}));
    k.Remembered[6] = hasRate(k, 2) ? setKin(k, 6, partOf(jun, rate(k, 2))) : kin(k, 6);
    const Currency indirect = setKin(k, 4, sumOf({kin(k, 5), kin(k, 6), kin(k, 9), kin(k, 10), image}));
    const Currency genka = setKin(k, 1, sumOf({direct, indirect}));
    k.Remembered[2] = hasRate(k, 0) ? setKin(k, 2, partOf(genka, rate(k, 0))) : kin(k, 2);
    const Currency tumi = kin(k, 8);
    Currency price = sumOf({genka, kin(k, 2), tumi});
    if (k.Tyosei) {
        // Whole thousands; the cut comes out of 一般管理費, which must not go
        // below zero.
        const qint64 thousand = 1000 * Currency::Scale;
        qint64 raw = price.raw() / thousand * thousand;
        if (price.raw() < 0 && price.raw() % thousand != 0)
            raw -= thousand;
        price = Currency::fromRaw(raw);
        Currency ippan = sumOf({price, Currency::fromRaw(-genka.raw()), Currency::fromRaw(-tumi.raw())});
        if (ippan.isNegative()) {
            price = Currency::fromRaw(price.raw() + thousand);
            ippan = Currency::fromRaw(ippan.raw() + thousand);
        }
        setKin(k, 2, ippan);
    }
    setKin(k, 0, price);
}

bool LeaveKin(KeihiKingaku& k, int i)
{
    const vb::Result<Currency> typed = CheckedNumberOf(k.Kin[size_t(i)]);
    const Currency value = typed.value();
    if (!typed || value > Limit || value.isNegative())
        return false;
    const PartOf part = partOfBox(k, i);
    if (part.per >= 0) {
        const Currency base = kin(k, part.base);
        QString effective;
        if (base > Currency() && value > Currency()) {
            const vb::Result<Currency> r = vb::Result<Currency>(value) * Hundred / base;
            if (r)
                effective = vb::Format(r.value(), part.format);
        }
        if (value != k.Remembered[size_t(i)]) {
            k.Per[size_t(part.per)].clear();
            k.KinPer[size_t(part.per)] =
                (effective.isEmpty() ? QString() : vb::Format(NumberOf(effective), u"0.00")) +
                QStringLiteral("%");
        }
    }
    if (!k.Kin[size_t(i)].trimmed().isEmpty())
        k.Kin[size_t(i)] = AmountText(value);
    Keisan_Set(k);
    return true;
}

bool LeavePer(KeihiKingaku& k, int i)
{
    const vb::Result<Currency> typed = CheckedNumberOf(k.Per[size_t(i)]);
    const Currency value = typed.value();
    if (!typed || value > Hundred || value < Currency::fromRaw(-Hundred.raw())) {
        k.Per[size_t(i)].clear();
        return false;
    }
    if (hasRate(k, i))
        k.KinPer[size_t(i)].clear();
    Keisan_Set(k);
    return true;
}

void KingakuToRecord(const KeihiKingaku& k, CVrkKeihiRec& rec, qint32 zeiritu)
{
    rec.kojikakaku = kin(k, 0);
    rec.KOJIGENKA = kin(k, 1);
    rec.IppanRitu = kin(k, 2);
    rec.Cyokko = kin(k, 3);
    rec.KyotuRitu = kin(k, 5);
    rec.GenbaRitu = kin(k, 6);
    rec.JunKojihi = kin(k, 7);
    rec.IppanTumi = kin(k, 8);
    rec.GenbaTumi = kin(k, 9);
    rec.KyotuTumi = kin(k, 10);
    if (k.land)
        rec.ImageRitu = kin(k, 11);
    rec.Genba = sumOf({rec.GenbaRitu, rec.GenbaTumi});
    rec.Ippan = sumOf({rec.IppanRitu, rec.IppanTumi});
    rec.Kyotu = sumOf({rec.KyotuTumi, rec.KyotuRitu, k.land ? rec.ImageRitu : Currency()});
    rec.Zei = TaxOf(rec.kojikakaku, zeiritu);
    rec.KojihiKei = sumOf({rec.kojikakaku, rec.Zei});
}

} // namespace VrkKeihi
