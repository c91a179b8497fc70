#pragma once

#include "../design/core/DesignFixture.h"

// The job unit prices the editors of construction unit prices are tested on:
// side 0 holds A1 (Z0001 and A2), A2 (two of A3), A3 (three of Z0001) and B1
// (A2) under a labour surcharge of 10 % with the wage-ratio table, and Z0001
// at 100 yen.
namespace sekoufixture {

inline void fillChain(CVrkSekkei& doc)
{
    using designfixture::jobBasic;
    using designfixture::jobConstruction;
    using designfixture::jobRow;
    doc.KisoTanGen = {
        jobBasic(QStringLiteral("Z0001"), QStringLiteral("01"), QStringLiteral("100"))};
    doc.SekouTanGen = {
        jobConstruction(QStringLiteral("A1"), QStringLiteral("1"),
                        {jobRow(QStringLiteral("Z0001"), QStringLiteral("1")),
                         jobRow(QStringLiteral("A2"), QStringLiteral("1"))}),
        jobConstruction(QStringLiteral("A2"), QStringLiteral("1"),
                        {jobRow(QStringLiteral("A3"), QStringLiteral("2"))}),
        jobConstruction(QStringLiteral("A3"), QStringLiteral("1"),
                        {jobRow(QStringLiteral("Z0001"), QStringLiteral("3"))}),
        jobConstruction(QStringLiteral("B1"), QStringLiteral("1"),
                        {jobRow(QStringLiteral("A2"), QStringLiteral("1"))}, QStringLiteral("10"),
                        1)};
}

} // namespace sekoufixture
