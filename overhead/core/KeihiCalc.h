#pragma once

#include "overhead/core/KeihiParam.h"
#include "platform/vb/Currency.h"

#include <QString>

class CVrkKeihiRec;

// The overhead chain of one design side: 共通仮設費 (with イメージアップ経費 in
// the land family) → 純工事費 → 現場管理費 → 工事原価 → 一般管理費 → 工事価格
// and tax, by the rate tables of a parameter file.
//
// Money is exact: an amount times a rate is taken in integers on the decimal
// values, so 1.30 % of 10,000,000 is 130,000. Only the rate formulas A·P^B and
// A·log10(P)+B are evaluated in double precision, and their rate is then
// brought to two decimals, halves away from zero.
//
// A step refuses, with the text to show, what it cannot compute: a work class,
// bracket, region or snow grade the parameter file has no entry for, a
// negative base under a fractional power, a logarithm of an amount that is not
// positive, an amount out of range. Nothing allocates unless a step refuses,
// so the chain can be run many times over.

enum class KeihiFamily {
    Land,        // 国土交通省, keihi.inf
    Agriculture, // 農林水産省, keihiN.inf
};

struct KeihiInput
{
    QString FileName;
    qint32 KosyuNo = 0;  // row of tables 1 and 2, from 1
    qint32 ChiikiNo = 0; // correction position ChiikiNo - 1
    vb::Currency Cyokko;
    vb::Currency KyotuTumi;
    vb::Currency Shikyuhin;
    vb::Currency Kikai;
    vb::Currency Sonshitu;
    vb::Currency Koujo;
    vb::Currency ImageTumi;  // land family
    vb::Currency GenbaKasan; // points
    // Snow grade position: 0 なし, 1 ５等級, 2 ４等級, 3 ３等級, 4 ２等級,
    // 5 １等級 (land family).
    qint32 Kanrei = 0;
    vb::Currency Toukiritu;
    vb::Currency MaebaraiWari; // percent
    vb::Currency HosyoRitu;    // points
    vb::Currency GenbaTumi;
    vb::Currency IppanTumi;
};

// The rates (…Per, …Hosei, …Kasan, MaebaraiHosei) are percentages or factors
// to four decimals, for display; the amounts are computed on the exact rate.
struct KeihiResult
{
    vb::Currency Cyokko;
    vb::Currency JunKojihi;
    vb::Currency KojiGenka;
    vb::Currency KojiKakaku;
    vb::Currency KyotuRitu;
    vb::Currency KyotuPer;
    vb::Currency KyotuHosei;
    vb::Currency Kyotu;
    vb::Currency GenbaRitu;
    vb::Currency GenbaPer;
    vb::Currency GenbaHosei;
    vb::Currency IppanRitu;
    vb::Currency IppanPer;
    vb::Currency MaebaraiHosei;
    vb::Currency ImageRitu;
    vb::Currency ImagePer;
    vb::Currency ImageKasan;
    vb::Currency ImageTumi;
    vb::Currency Zei;
    vb::Currency KojihiKei;
};

namespace VrkKeihi {

// The rate of table 1 or 2 for the amount P on the input's work class,
// brought to two decimals.
[[nodiscard]] bool GetRitu(int table, const KeihiInput& input, vb::Currency P,
                           const KeihiParam& param, vb::Currency& rate, QString* error = nullptr);

// 共通仮設費率分 with the regional correction; the amount is cut to thousands
// after a lift of 0.01 thousand, so that 12,995 yen gives 13,000.
[[nodiscard]] bool CalcKyotu(const KeihiInput& input, KeihiResult& result, const KeihiParam& param,
                             QString* error = nullptr);
// イメージアップ経費 (land family).
[[nodiscard]] bool CalcImageUp(const KeihiInput& input, KeihiResult& result,
                               const KeihiParam& param, QString* error = nullptr);
// 現場管理費率分 on the result's Kyotu.
[[nodiscard]] bool CalcGenba(const KeihiInput& input, KeihiResult& result, const KeihiParam& param,
                             QString* error = nullptr);
// 一般管理費率分 on the result's KojiGenka.
[[nodiscard]] bool CalcIppan(const KeihiInput& input, KeihiResult& result, const KeihiParam& param,
                             QString* error = nullptr);
// 工事価格 cut to thousands, the cut taken from 一般管理費率分; tax at the
// parameter record's Zeiritu.
[[nodiscard]] bool CalcKakakuZei(KeihiResult& result, const KeihiParam& param,
                                 vb::Currency ippanTumi, QString* error = nullptr);

// The whole chain, with the input's KyotuTumi, GenbaTumi and IppanTumi as the
// stacked amounts. On a refusal the result is left partly filled and must not
// be used.
[[nodiscard]] bool CalcKeihi(KeihiFamily family, const KeihiInput& input, KeihiResult& result,
                             const KeihiParam& param, QString* error = nullptr);

// Tax on a price at a whole-percent rate, cut down to the yen; Overflow when
// Currency cannot hold it.
[[nodiscard]] vb::Result<vb::Currency> TaxOf(vb::Currency kakaku, qint32 zeiritu);

// A record's totals from its parts: 共通仮設費 = 積上分 + イメージアップ経費
// (land family) + 率分, 現場管理費 and 一般管理費 = 率分 + 積上分, the tax on
// 工事価格 at zeiritu percent and 工事費 = 工事価格 + tax. False, with the
// record as it was and unheld the total's name ("工事費"), when one cannot be
// held: a total of 0 would pass for an overhead never computed.
[[nodiscard]] bool RecordTotals(bool land, qint32 zeiritu, CVrkKeihiRec& rec,
                                QString* unheld = nullptr);

// The rates and amounts a computation gives, into a side's record.
void PutResult(const KeihiResult& result, CVrkKeihiRec& rec);

// What the input window stores into a side's record on 採用: the inputs as
// given (the codes of the chosen work class and region, the snow grade
// number, the guarantee flag), the amounts of the last computation, the
// totals and the tax at zeiritu percent. The agriculture family leaves the
// image-up and snow fields alone. GenbaTumi, IppanTumi and the two 率使用
// flags stay. False, with the record as it was and the text to show, when a
// total or the tax cannot be held.
[[nodiscard]] bool StoreKeihi(KeihiFamily family, const KeihiInput& input,
                              const KeihiResult& result, const QString& kosyuKubun,
                              const QString& chiikiBasyo, qint32 sekisetu, bool hosyo,
                              qint32 zeiritu, CVrkKeihiRec& rec, QString* error = nullptr);

} // namespace VrkKeihi
