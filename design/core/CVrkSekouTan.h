#pragma once

#include "pricelib/core/CSekou.h"

#include <QString>

// The job's copy of a construction unit price. A side holds one copy per
// code and labour surcharge.
class CVrkSekouTan
{
public:
    CSekou Sekou;
    QString gou;
    QString gouHyomei;
    // The labour surcharge and wage-ratio flag under which this copy was
    // taken into the job.
    QString RWari;
    qint32 RWariHyo = 0;
    // Work mark of the clean-up.
    bool syoriflg = false;
    // Numbers in order of appearance (発生順) and in hierarchy order (階層順),
    // and the deepest level at which the numbering met it.
    qint32 HasseijunToshiNo = 0;
    qint32 KaisojunToshiNo = 0;
    qint32 KaisoLevel = 0;
};
