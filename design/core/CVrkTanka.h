#pragma once

#include "design/core/CVrkJKTParam.h"
#include "design/core/CVrkTankaS.h"

#include <QString>

// A unit-price sheet (一位単価) of a folder, with both design sides.
class CVrkTanka
{
public:
    // How the sheet was made: 1 from a conditional unit-price table, 2 rows
    // of a construction unit price, 3 rows entered directly, 4 a market price
    // without rows (ShijoTankaCode names its basic unit price), 5 a price
    // entered without rows, 1001 a material without rows.
    qint32 sakuseikubun = 0;
    CVrkJKTParam JKTParam;
    QString meisyo;
    QString Kikaku;
    QString Tani;
    QString Tekiyo;
    QString memo;
    // Quantity per day.
    QString SuryoDay;
    QString ShijoTankaCode;
    CVrkTankaS Gen;
    CVrkTankaS Hen;
    // Side 1 has been made from side 0; while false the next save rebuilds
    // side 1 from side 0.
    bool flgHenko = false;
    QString gou;
    QString gouHyomei;
};
