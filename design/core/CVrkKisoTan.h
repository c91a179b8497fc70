#pragma once

#include "pricelib/core/CKisotan.h"

#include <QString>

// The job's copy of a basic unit price, kept once per code on each side.
class CVrkKisoTan
{
public:
    CKisotan kisotan;
    // 二次製品 (secondary product flag).
    QString NijiSeihin = QStringLiteral("0");
    QString gou;
    QString gouHyomei;
    // Work mark of the clean-up.
    bool syoriflg = false;
};
