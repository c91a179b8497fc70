#include "overhead/core/KeihiKingaku.h"

#include "overhead/core/CVrkKeihiRec.h"
#include "platform/vb/VbFormat.h"

namespace VrkKeihi {
namespace {

using vb::Currency;

// A sum that Currency cannot hold is an Overflow, never a total without the
// part that did not fit.
vb::Result<Currency> sumOf(std::initializer_list<Currency> parts)
{
    vb::Result<Currency> total = Currency();
    for (const Currency part : parts)
        total = total + part;
    return total;
}

// amount × rate ÷ 100, to four decimals, each step rounded as Currency
// rounds it. The product is held wide: a part that can be held is never
// refused because amount × rate alone could not be (rate 100 % of a large
// base).
vb::Result<Currency> partOf(Currency amount, Currency rate)
{
    const __int128 product = vb::detail::divideHalfEven(
        static_cast<__int128>(amount.raw()) * rate.raw(), Currency::Scale);
    return vb::detail::fromWide(vb::detail::divideHalfEven(product, 100));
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
    const vb::TypedFigure figure = vb::TypedFigure::read(text);
    if (figure.isNumber() || figure.isEmpty())
        return figure.currency();
    return figure.error();
}

Currency NumberOf(const QString& text)
{
    return CheckedNumberOf(text).valueOr(Currency());
}

vb::Result<Currency> FormedValue(const vb::TypedFigure& figure, int decimals)
{
    if (!figure.isNumber())
        return figure.isEmpty() ? vb::Result<Currency>(Currency()) : figure.error();
    // Rounded on the digits typed, then held: never through a double.
    const vb::TypedFigure formed = vb::TypedFigure::read(figure.rounded(decimals));
    if (!formed.isNumber())
        return vb::Error::Overflow;
    return formed.currency();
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
        {0, rec.kojikakaku}, {1, rec.KOJIGENKA},  {2, rec.IppanRitu}, {3, rec.Cyokko},
        {5, rec.KyotuRitu},  {6, rec.GenbaRitu},  {7, rec.JunKojihi}, {8, rec.IppanTumi},
        {9, rec.GenbaTumi},  {10, rec.KyotuTumi},
    };
    for (const auto& [box, amount] : boxes)
        k.Kin[size_t(box)] = AmountText(amount);
    if (land)
        k.Kin[11] = AmountText(rec.ImageRitu);
    // The record's own figures are shown as they are when their sums cannot
    // be held; the window refuses them at 採用.
    (void)Keisan_Set(k);
    return k;
}

bool Keisan_Set(KeihiKingaku& k, int* unheldBox)
{
    // Worked on a copy: a recomputation that cannot be held changes nothing.
    KeihiKingaku t = k;
    int ignored = -1;
    int& unheld = unheldBox ? *unheldBox : ignored;
    unheld = -1;
    // Box i = amount, and what it now holds; false when amount cannot be held.
    const auto put = [&](int i, const vb::Result<Currency>& amount, Currency& held) {
        if (!amount) {
            unheld = i;
            return false;
        }
        held = setKin(t, i, amount.value());
        return true;
    };
    const Currency direct = kin(t, 3);
    if (t.land) {
        if (hasRate(t, 3)) {
            if (!put(11, partOf(direct, rate(t, 3)), t.Remembered[11]))
                return false;
        } else {
            t.Remembered[11] = kin(t, 11);
        }
    }
    if (hasRate(t, 1)) {
        if (!put(5, partOf(direct, rate(t, 1)), t.Remembered[5]))
            return false;
    } else {
        t.Remembered[5] = kin(t, 5);
    }
    const Currency image = t.land ? kin(t, 11) : Currency();
    Currency jun;
    if (!put(7, sumOf({direct, kin(t, 5), kin(t, 10), image}), jun))
        return false;
    if (hasRate(t, 2)) {
        if (!put(6, partOf(jun, rate(t, 2)), t.Remembered[6]))
            return false;
    } else {
        t.Remembered[6] = kin(t, 6);
    }
    Currency indirect;
    Currency genka;
    if (!put(4, sumOf({kin(t, 5), kin(t, 6), kin(t, 9), kin(t, 10), image}), indirect) ||
        !put(1, sumOf({direct, indirect}), genka))
        return false;
    if (hasRate(t, 0)) {
        if (!put(2, partOf(genka, rate(t, 0)), t.Remembered[2]))
            return false;
    } else {
        t.Remembered[2] = kin(t, 2);
    }
    const Currency tumi = kin(t, 8);
    const vb::Result<Currency> sum = sumOf({genka, kin(t, 2), tumi});
    if (!sum) {
        unheld = 0;
        return false;
    }
    Currency price = sum.value();
    if (t.Tyosei) {
        // Whole thousands; the cut comes out of 一般管理費, which must not go
        // below zero.
        const qint64 thousand = 1000 * Currency::Scale;
        qint64 raw = price.raw() / thousand * thousand;
        if (price.raw() < 0 && price.raw() % thousand != 0)
            raw -= thousand;
        price = Currency::fromRaw(raw);
        vb::Result<Currency> ippan =
            vb::Result<Currency>(price) - genka - vb::Result<Currency>(tumi);
        if (ippan && ippan.value().isNegative()) {
            const Currency more = Currency::fromRaw(thousand);
            const vb::Result<Currency> raised = vb::Result<Currency>(price) + more;
            if (!raised) {
                unheld = 0;
                return false;
            }
            price = raised.value();
            ippan = ippan + more;
        }
        Currency held;
        if (!put(2, ippan, held))
            return false;
    }
    Currency held;
    if (!put(0, price, held))
        return false;
    k = std::move(t);
    return true;
}

bool LeaveKin(KeihiKingaku& k, int i, int* unheld)
{
    if (unheld)
        *unheld = -1;
    // An emptied amount is no amount of 0: the box is refused, as one that
    // holds no number.
    const vb::TypedFigure typed = vb::TypedFigure::read(k.Kin[size_t(i)]);
    if (!typed.isNumber())
        return false;
    const vb::Result<Currency> formed = FormedValue(typed, 0);
    if (!formed)
        return false;
    const Currency value = formed.value();
    if (value > Limit || value.isNegative())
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
    k.Kin[size_t(i)] = AmountText(value);
    return Keisan_Set(k, unheld);
}

bool LeavePer(KeihiKingaku& k, int i, int* unheld)
{
    if (unheld)
        *unheld = -1;
    const vb::TypedFigure typed = vb::TypedFigure::read(k.Per[size_t(i)]);
    if (!typed.isNumber() && !typed.isEmpty()) {
        k.Per[size_t(i)].clear();
        return false;
    }
    const Currency value = typed.currency();
    if (value > Hundred || value < Currency::fromRaw(-Hundred.raw())) {
        k.Per[size_t(i)].clear();
        return false;
    }
    // The rate as the recomputation takes it, every digit typed kept.
    k.Per[size_t(i)] = typed.plain();
    if (hasRate(k, i))
        k.KinPer[size_t(i)].clear();
    return Keisan_Set(k, unheld);
}

bool KingakuToRecord(const KeihiKingaku& k, CVrkKeihiRec& rec, qint32 zeiritu, QString* unheld)
{
    CVrkKeihiRec r = rec;
    r.kojikakaku = kin(k, 0);
    r.KOJIGENKA = kin(k, 1);
    r.IppanRitu = kin(k, 2);
    r.Cyokko = kin(k, 3);
    r.KyotuRitu = kin(k, 5);
    r.GenbaRitu = kin(k, 6);
    r.JunKojihi = kin(k, 7);
    r.IppanTumi = kin(k, 8);
    r.GenbaTumi = kin(k, 9);
    r.KyotuTumi = kin(k, 10);
    if (k.land)
        r.ImageRitu = kin(k, 11);
    if (!RecordTotals(k.land, zeiritu, r, unheld))
        return false;
    rec = r;
    return true;
}

QString BoxName(int i)
{
    static const char16_t* const names[KeihiKingaku::KinCount] = {
        u"工事価格",       u"工事原価",       u"一般管理費",     u"直接工事費",
        u"間接工事費",     u"共通仮設費",     u"現場管理費",     u"純工事費",
        u"一般管理費積上", u"現場管理費積上", u"共通仮設費積上", u"ｲﾒｰｼﾞｱｯﾌﾟ経費"};
    return i >= 0 && i < KeihiKingaku::KinCount ? QString::fromUtf16(names[i]) : QString();
}

} // namespace VrkKeihi
