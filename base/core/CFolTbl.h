#pragma once

#include "base/core/CFolTblRec.h"

#include <QList>

// The set-unit-price table ("TanFol.inf"), rows in file order.
class CFolTbl
{
public:
    QList<CFolTblRec> gyo;
};
