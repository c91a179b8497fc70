#include "overhead/core/KeihiCalc.h"

#include "overhead/core/CVrkKeihiRec.h"
#include "platform/vb/DecimalRound.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace {

using vb::Currency;
using Wide = __int128;

// Rates are worked in hundred-millionths of a percent point: a rate of the
// file (four decimals) times a factor or winter ratio (four decimals) is
// exact there.
constexpr Wide RateScale = 100'000'000;
constexpr Wide CurrencyToRate = RateScale / Currency::Scale;
// An amount times a rate, divided by 100 (percent) and by 1000 (thousands of
// yen): the raw product's divisor to whole thousands.
constexpr Wide ThousandsDivisor = Wide(Currency::Scale) * RateScale * 100 * 1000;

const QString FileFault = QStringLiteral("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが不正です ==> ");

QString itemOf(int table)
{
    switch (table) {
    case KeihiTblKyotu:
        return QStringLiteral("[共通仮設費]");
    case KeihiTblGenba:
        return QStringLiteral("[現場管理費]");
    case KeihiTblIppan:
        return QStringLiteral("[一般管理費]");
    default:
        return QStringLiteral("[イメージアップ経費]");
    }
}

bool refuse(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

bool tooLarge(QString* error, const QString& item)
{
    return refuse(error, QStringLiteral("金額が大きすぎるため計算できません ==> ") + item);
}

Wide rateOf(Currency c)
{
    return Wide(c.raw()) * CurrencyToRate;
}

// floor(n / d) for d > 0.
Wide floorDiv(Wide n, Wide d)
{
    Wide q = n / d;
    if (n % d != 0 && n < 0)
        --q;
    return q;
}

// n / d rounded half away from zero, d > 0.
Wide halfAwayDiv(Wide n, Wide d)
{
    const Wide magnitude = n < 0 ? -n : n;
    const Wide q = (magnitude + d / 2) / d;
    return n < 0 ? -q : q;
}

// The rate brought to two decimals, halves away from zero.
Wide r2(Wide rate)
{
    constexpr Wide unit = RateScale / 100;
    return halfAwayDiv(rate, unit) * unit;
}

// A rate as the result shows it: four decimals, halves to even.
Currency shown(Wide rate)
{
    const vb::Result<Currency> c =
        vb::detail::fromWide(vb::detail::divideHalfEven(rate, CurrencyToRate));
    return c ? c.value() : Currency();
}

bool fits(Wide raw)
{
    return raw <= std::numeric_limits<qint64>::max() && raw >= std::numeric_limits<qint64>::min();
}

// Currency from a raw value, or false when it leaves the range.
bool toCurrency(Wide raw, Currency& out)
{
    if (!fits(raw))
        return false;
    out = Currency::fromRaw(qint64(raw));
    return true;
}

// Whole thousands of amount × rate ÷ 100 (rounded down), after adding lift
// thousandths of a thousand; the yen amount.
bool thousandsOf(Currency amount, Wide rate, Wide liftThousandths, Currency& out)
{
    constexpr Wide perThousandth = ThousandsDivisor / 1000;
    const Wide product = Wide(amount.raw()) * rate;
    // Wide holds about 1.7e38; an amount's raw value (< 9.3e18) times a rate
    // below 1.8e19 stays inside.
    const Wide thousands = floorDiv(product + liftThousandths * perThousandth, ThousandsDivisor);
    return toCurrency(thousands * 1000 * Currency::Scale, out);
}

// Cut down to whole thousands of yen.
Currency floorThousands(Currency amount)
{
    constexpr qint64 thousand = 1000 * Currency::Scale;
    return Currency::fromRaw(qint64(floorDiv(amount.raw(), thousand) * thousand));
}

bool sum(std::initializer_list<Currency> parts, Currency& out)
{
    Wide total = 0;
    for (const Currency part : parts)
        total += part.raw();
    return toCurrency(total, out);
}

// The table's row for the work class and its bracket.
bool rowAndBracket(int table, int rowNo, const KeihiParam& param, const KeihiRituGyo*& row,
                   const KeihiTaisyoKbn*& bracket, QString* error)
{
    const KeihiRituTbl& tbl = param.Tbl(table);
    if (rowNo < 1 || rowNo > tbl.GyoCnt())
        return refuse(error, FileFault + itemOf(table));
    row = &tbl.Gyo[rowNo - 1];
    if (row->TaisyoNo < 1 || row->TaisyoNo > param.TaisyoCnt())
        return refuse(error, FileFault + QStringLiteral("[対象額区分]"));
    bracket = &param.Taisyo[row->TaisyoNo - 1];
    return true;
}

bool fractional(double exponent)
{
    return exponent != std::floor(exponent);
}

// A formula's rate in double precision, brought to two decimals halves away
// from zero.
bool formulaRate(double value, const QString& item, Wide& rate, QString* error)
{
    const vb::Result<Currency> rounded = Currency::roundHalfAway(value, 2);
    if (!rounded)
        return refuse(error, FileFault + item);
    rate = rateOf(rounded.value());
    return true;
}

// The regional correction of a table at the region's position.
bool regionCorrection(int table, const KeihiInput& input, const KeihiParam& param, Wide& corr,
                      QString* error)
{
    if (input.ChiikiNo < 1 || input.ChiikiNo > KeihiHoseiMax)
        return refuse(error, FileFault + itemOf(table) + QStringLiteral(" 補正値"));
    corr = rateOf(param.Tbl(table).Hosei[size_t(input.ChiikiNo - 1)]);
    return true;
}

// The base of the common temporary and image-up rates.
bool kyotuBase(const KeihiInput& input, Currency& P)
{
    const Wide total = Wide(input.Cyokko.raw()) + input.Shikyuhin.raw() + input.Kikai.raw() +
                       input.Sonshitu.raw() - input.Koujo.raw();
    return toCurrency(total, P);
}

} // namespace

namespace VrkKeihi {

namespace {

bool tableRate(int table, const KeihiInput& input, Currency P, const KeihiParam& param, Wide& rate,
               QString* error)
{
    const KeihiRituGyo* row = nullptr;
    const KeihiTaisyoKbn* bracket = nullptr;
    if (!rowAndBracket(table, input.KosyuNo, param, row, bracket, error))
        return false;
    if (P <= bracket->Kagen) {
        rate = r2(rateOf(row->LowRitu));
        return true;
    }
    if (P > bracket->Jogen) {
        rate = r2(rateOf(row->HighRitu));
        return true;
    }
    if (P.isNegative() && fractional(row->B))
        return refuse(error, QStringLiteral("対象額が負のため計算できません ==> ") + itemOf(table));
    return formulaRate(row->A * std::pow(P.toDouble(), row->B), itemOf(table), rate, error);
}

} // namespace

bool GetRitu(int table, const KeihiInput& input, Currency P, const KeihiParam& param,
             Currency& rate, QString* error)
{
    if (table != KeihiTblKyotu && table != KeihiTblGenba)
        return refuse(error, FileFault + itemOf(table));
    Wide exact = 0;
    if (!tableRate(table, input, P, param, exact, error))
        return false;
    rate = shown(exact);
    return true;
}

bool CalcKyotu(const KeihiInput& input, KeihiResult& result, const KeihiParam& param,
               QString* error)
{
    const QString item = itemOf(KeihiTblKyotu);
    Currency P;
    if (!kyotuBase(input, P))
        return tooLarge(error, item);
    Wide rate = 0;
    if (!tableRate(KeihiTblKyotu, input, P, param, rate, error))
        return false;
    Wide corr = 0;
    if (param.Tbl(KeihiTblKyotu).Gyo[input.KosyuNo - 1].HoseiUse &&
        !regionCorrection(KeihiTblKyotu, input, param, corr, error))
        return false;
    rate += corr;
    // The lift of 0.01 thousand brings an amount less than ten yen short of
    // a thousand up to it.
    Currency amount;
    if (!thousandsOf(P, rate, 10, amount))
        return tooLarge(error, item);
    result.Cyokko = input.Cyokko;
    result.KyotuRitu = amount;
    result.KyotuPer = shown(rate);
    result.KyotuHosei = shown(corr);
    return true;
}

bool CalcImageUp(const KeihiInput& input, KeihiResult& result, const KeihiParam& param,
                 QString* error)
{
    const QString item = itemOf(KeihiTblImage);
    Currency P;
    if (!kyotuBase(input, P))
        return tooLarge(error, item);
    const Currency tumi = floorThousands(input.ImageTumi);
    const Wide add = input.ChiikiNo == 1 ? RateScale * 3 / 2 : 0;
    Wide rate = 0;
    if (P > param.ImageMax) {
        rate = rateOf(param.ImageFix);
    } else if (!P.isZero()) {
        const double b = param.ImageB.toDouble();
        if (P.isNegative() && fractional(b))
            return refuse(error, QStringLiteral("対象額が負のため計算できません ==> ") + item);
        const double value = param.ImageA.toDouble() * std::pow(P.toDouble(), b);
        // Rounded half up to two decimals, on the decimal the rate shows.
        const vb::Result<Currency> rounded = Currency::fromDouble(vb::FloorAtPlaces(value, 2, 0.5));
        if (!rounded)
            return refuse(error, FileFault + item);
        rate = rateOf(rounded.value());
    }
    // (rate + add) ÷ 100 × P held as Currency: four decimals, halves to even.
    const Wide rawAmount =
        vb::detail::divideHalfEven(Wide(P.raw()) * (rate + add), RateScale * 100);
    Currency amount;
    if (!toCurrency(rawAmount + tumi.raw(), amount))
        return tooLarge(error, item);
    amount = amount <= param.ImageMax ? floorThousands(amount) : param.ImageMax;
    result.ImageRitu = amount;
    result.ImagePer = shown(rate + add);
    result.ImageKasan = shown(add);
    result.ImageTumi = tumi;
    return true;
}

bool CalcGenba(const KeihiInput& input, KeihiResult& result, const KeihiParam& param,
               QString* error)
{
    const QString item = itemOf(KeihiTblGenba);
    Currency P;
    if (!sum({input.Cyokko, result.Kyotu}, P))
        return tooLarge(error, item);
    Wide rate = 0;
    if (!tableRate(KeihiTblGenba, input, P, param, rate, error))
        return false;
    rate += rateOf(input.GenbaKasan);
    if (input.Kanrei < 0 || input.Kanrei > KeihiHoseiMax)
        return refuse(error, FileFault + item + QStringLiteral(" 補正値2"));
    Wide winter = 0;
    if (input.Kanrei != 0) {
        const Currency grade = param.Tbl(KeihiTblSnow).Hosei[size_t(input.Kanrei - 1)];
        winter = Wide(input.Toukiritu.raw()) * grade.raw();
    }
    Wide corr = 0;
    if (param.Tbl(KeihiTblGenba).Gyo[input.KosyuNo - 1].HoseiUse) {
        if (!regionCorrection(KeihiTblGenba, input, param, corr, error))
            return false;
        corr += winter;
    }
    rate += corr;
    // The rate is chosen on the 純工事費 alone; the amount is taken on it plus
    // the supplied goods and the machines lent free of charge.
    Currency base;
    Currency amount;
    if (!sum({input.Cyokko, result.Kyotu, input.Shikyuhin, input.Kikai}, base) ||
        !thousandsOf(base, rate, 0, amount))
        return tooLarge(error, item);
    result.GenbaRitu = amount;
    result.GenbaPer = shown(rate);
    result.GenbaHosei = shown(corr);
    return true;
}

bool CalcIppan(const KeihiInput& input, KeihiResult& result, const KeihiParam& param,
               QString* error)
{
    const QString item = itemOf(KeihiTblIppan);
    const Currency Cp = result.KojiGenka;
    const KeihiRituGyo* row = nullptr;
    const KeihiTaisyoKbn* bracket = nullptr;
    // Always the first row, whatever the work class.
    if (!rowAndBracket(KeihiTblIppan, 1, param, row, bracket, error))
        return false;
    Wide rate = 0;
    if (Cp <= bracket->Kagen) {
        rate = rateOf(row->LowRitu);
    } else if (Cp > bracket->Jogen) {
        rate = rateOf(row->HighRitu);
    } else {
        if (Cp <= Currency())
            return refuse(error,
                          QStringLiteral("工事原価が０以下のため計算できません ==> ") + item);
        if (!formulaRate(row->A * std::log10(Cp.toDouble()) + row->B, item, rate, error))
            return false;
    }
    const KeihiRituTbl& tbl = param.Tbl(KeihiTblIppan);
    const qint64 m = input.MaebaraiWari.raw();
    const qint64 pct = Currency::Scale;
    Wide factor = RateScale; // 1
    if (m >= 0 && m <= 5 * pct)
        factor = rateOf(tbl.Hosei[0]);
    else if (m > 5 * pct && m <= 15 * pct)
        factor = rateOf(tbl.Hosei[1]);
    else if (m > 15 * pct && m <= 25 * pct)
        factor = rateOf(tbl.Hosei[2]);
    else if (m > 25 * pct && m <= 35 * pct)
        factor = rateOf(tbl.Hosei[3]);
    rate = r2(rate * factor / RateScale + rateOf(input.HosyoRitu));
    Currency amount;
    if (!thousandsOf(Cp, rate, 0, amount))
        return tooLarge(error, item);
    result.IppanRitu = amount;
    result.IppanPer = shown(rate);
    result.MaebaraiHosei = shown(factor);
    return true;
}

bool CalcKakakuZei(KeihiResult& result, const KeihiParam& param, Currency ippanTumi, QString* error)
{
    const QString item = QStringLiteral("[工事価格]");
    Currency total;
    if (!sum({result.KojiGenka, result.IppanRitu, ippanTumi}, total))
        return tooLarge(error, item);
    const Currency kakaku = floorThousands(total);
    Currency ippan;
    Currency zei;
    Currency kei;
    const Wide zeiRaw = floorDiv(Wide(kakaku.raw()) * param.Zeiritu.raw(),
                                 Wide(100) * Currency::Scale * Currency::Scale) *
                        Currency::Scale;
    if (!toCurrency(Wide(kakaku.raw()) - result.KojiGenka.raw() - ippanTumi.raw(), ippan) ||
        !toCurrency(zeiRaw, zei) || !sum({kakaku, zei}, kei))
        return tooLarge(error, item);
    result.KojiKakaku = kakaku;
    result.IppanRitu = ippan;
    result.Zei = zei;
    result.KojihiKei = kei;
    return true;
}

bool CalcKeihi(KeihiFamily family, const KeihiInput& input, KeihiResult& result,
               const KeihiParam& param, QString* error)
{
    const bool land = family == KeihiFamily::Land;
    if (land) {
        if (!CalcImageUp(input, result, param, error))
            return false;
    } else {
        result.ImageRitu = {};
        result.ImagePer = {};
        result.ImageKasan = {};
        result.ImageTumi = {};
    }
    if (!CalcKyotu(input, result, param, error))
        return false;
    if (!sum({input.KyotuTumi, land ? result.ImageRitu : Currency(), result.KyotuRitu},
             result.Kyotu) ||
        !sum({input.Cyokko, result.Kyotu}, result.JunKojihi))
        return tooLarge(error, itemOf(KeihiTblKyotu));
    if (!CalcGenba(input, result, param, error))
        return false;
    if (!sum({result.JunKojihi, result.GenbaRitu, input.GenbaTumi}, result.KojiGenka))
        return tooLarge(error, itemOf(KeihiTblGenba));
    if (!CalcIppan(input, result, param, error))
        return false;
    return CalcKakakuZei(result, param, input.IppanTumi, error);
}

vb::Result<Currency> TaxOf(Currency kakaku, qint32 zeiritu)
{
    const Wide yen = floorDiv(Wide(kakaku.raw()) * zeiritu, Wide(100) * Currency::Scale);
    return vb::detail::fromWide(yen * Currency::Scale);
}

bool RecordTotals(bool land, qint32 zeiritu, CVrkKeihiRec& rec, QString* unheld)
{
    CVrkKeihiRec r = rec;
    const vb::Result<Currency> zei = TaxOf(r.kojikakaku, zeiritu);
    const vb::Result<Currency> kei = zei ? vb::Result<Currency>(r.kojikakaku) + zei.value() : zei;
    const std::pair<Currency*, vb::Result<Currency>> totals[] = {
        {&r.Genba, vb::Result<Currency>(r.GenbaRitu) + r.GenbaTumi},
        {&r.Ippan, vb::Result<Currency>(r.IppanRitu) + r.IppanTumi},
        {&r.Kyotu,
         vb::Result<Currency>(r.KyotuTumi) + r.KyotuRitu + (land ? r.ImageRitu : Currency())},
        {&r.Zei, zei},
        {&r.KojihiKei, kei},
    };
    static const char16_t* const names[] = {u"現場管理費", u"一般管理費", u"共通仮設費", u"工事費",
                                            u"工事費"};
    for (size_t i = 0; i < std::size(totals); ++i) {
        const auto& [field, total] = totals[i];
        if (!total) {
            if (unheld)
                *unheld = QString::fromUtf16(names[i]);
            return false;
        }
        *field = total.value();
    }
    rec = r;
    return true;
}

void PutResult(const KeihiResult& result, CVrkKeihiRec& rec)
{
    rec.KyotuRitu = result.KyotuRitu;
    rec.JunKojihi = result.JunKojihi;
    rec.GenbaRitu = result.GenbaRitu;
    rec.KOJIGENKA = result.KojiGenka;
    rec.IppanRitu = result.IppanRitu;
    rec.kojikakaku = result.KojiKakaku;
}

bool StoreKeihi(KeihiFamily family, const KeihiInput& input, const KeihiResult& result,
                const QString& kosyuKubun, const QString& chiikiBasyo, qint32 sekisetu, bool hosyo,
                qint32 zeiritu, CVrkKeihiRec& rec, QString* error)
{
    const bool land = family == KeihiFamily::Land;
    CVrkKeihiRec r = rec;
    r.KosyuKubun = kosyuKubun;
    r.ChiikiBasyo = chiikiBasyo;
    r.Cyokko = input.Cyokko;
    r.KyotuTumi = input.KyotuTumi;
    r.Shikyuhin = input.Shikyuhin;
    r.Kikai = input.Kikai;
    r.Sonshitu = input.Sonshitu;
    r.Koujo = input.Koujo;
    r.GenbaKasan = input.GenbaKasan.toDouble();
    r.MaebaraiWari = input.MaebaraiWari.toDouble();
    r.HosyoRitu = input.HosyoRitu.toDouble();
    r.Hosyo = hosyo;
    if (land) {
        r.ImageTumi = input.ImageTumi;
        r.Toukiritu = input.Toukiritu.toDouble();
        r.Sekisetu = sekisetu;
        r.ImageRitu = result.ImageRitu;
    }
    PutResult(result, r);
    QString unheld;
    if (!RecordTotals(land, zeiritu, r, &unheld))
        return tooLarge(error, u'[' + unheld + u']');
    rec = r;
    return true;
}

} // namespace VrkKeihi
