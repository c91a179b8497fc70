#pragma once

#include "platform/vb/Currency.h"

#include <QList>
#include <QString>

#include <array>

// The overhead parameter file of one rule family in memory: keihi.inf for the
// land-ministry rules, keihiN.inf for the agriculture-ministry rules.
//
// Rates, corrections and factors are percentages held exactly as the decimal
// text of the file gives them (four decimals, as Currency holds amounts); only
// the coefficients of the rate formulas, which enter a power or a logarithm,
// are doubles.

// An entry of the work-class or region list: the number of its key and its
// name.
struct KeihiKbn
{
    qint32 No = 0;
    QString Name;
};

// An amount bracket. An amount P falls into P ≤ Kagen, Kagen < P ≤ Jogen or
// P > Jogen; Midasi names these three ranges in that order.
struct KeihiTaisyoKbn
{
    std::array<QString, 3> Midasi;
    vb::Currency Kagen;
    vb::Currency Jogen;
};

// One rate row: LowRitu up to the bracket's lower bound, HighRitu above its
// upper bound and a formula in A and B between them (A·P^B for the common
// temporary and site-management rates, A·log10(P)+B for the general
// management rate). HoseiUse: the regional and winter corrections apply.
struct KeihiRituGyo
{
    vb::Currency LowRitu;
    double A = 0;
    double B = 0;
    vb::Currency HighRitu;
    qint32 TaisyoNo = 0;
    bool HoseiUse = false;
};

// The number of correction positions a table holds.
inline constexpr int KeihiHoseiMax = 5;

struct KeihiRituTbl
{
    QList<KeihiRituGyo> Gyo; // row 1 at index 0
    std::array<vb::Currency, KeihiHoseiMax> Hosei{};
    // How many positions of Hosei the file gave (at most KeihiHoseiMax); a
    // write stores at least the positions the format always carries.
    int HoseiCnt = 0;

    [[nodiscard]] int GyoCnt() const { return int(Gyo.size()); }
};

// The tables by number.
enum KeihiTblNo {
    KeihiTblKyotu = 1,  // [共通仮設費]: rows by work class, regional corrections
    KeihiTblGenba = 2,  // [現場管理費]: rows by work class, regional corrections
    KeihiTblIppan = 3,  // [一般管理費]: row 1; advance-payment factors
    KeihiTblImage = 4,  // [イメージアップ経費]: four regional values, kept only
    KeihiTblSnow = 5,   // [現場管理費] 補正値2: snow grades ５等級 … １等級
};

struct KeihiParam
{
    QString Date;
    QString Version;
    // Consumption-tax rate in percent; not part of the file.
    vb::Currency Zeiritu;
    QList<KeihiKbn> Kosyu;
    QList<KeihiKbn> Chiiki;
    QList<KeihiTaisyoKbn> Taisyo;
    std::array<KeihiRituTbl, 5> Tbls;
    vb::Currency ImageA;
    vb::Currency ImageB;
    vb::Currency ImageMax; // yen
    vb::Currency ImageFix; // percent

    [[nodiscard]] int KosyuCnt() const { return int(Kosyu.size()); }
    [[nodiscard]] int ChiikiCnt() const { return int(Chiiki.size()); }
    [[nodiscard]] int TaisyoCnt() const { return int(Taisyo.size()); }
    // Table by its number, 1 to 5.
    [[nodiscard]] KeihiRituTbl& Tbl(int no) { return Tbls[size_t(no - 1)]; }
    [[nodiscard]] const KeihiRituTbl& Tbl(int no) const { return Tbls[size_t(no - 1)]; }
};
