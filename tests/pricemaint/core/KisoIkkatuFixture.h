#pragma once

#include "design/core/CVrkSekkei.h"

// Job unit prices and sheet rows for the tests of 単価一括修正.
namespace ikkatufixture {

inline CVrkKisoTan basic(const QString& code, const QString& himoku, const QString& price)
{
    CVrkKisoTan k;
    k.kisotan.CODE = code;
    k.kisotan.Name = QStringLiteral("名称") + code;
    k.kisotan.kikaku = QStringLiteral("規格") + code;
    k.kisotan.Tani = QStringLiteral("個");
    k.kisotan.tanka = price;
    k.kisotan.HimokuCode = himoku;
    return k;
}

// A row of kind 1 using the basic price, quantity 2.
inline CVrkTankaGyo basicRow(const QString& code)
{
    CVrkTankaGyo g;
    g.gyotype = 1;
    g.Code = code;
    g.Suryo = QStringLiteral("2");
    return g;
}

} // namespace ikkatufixture
