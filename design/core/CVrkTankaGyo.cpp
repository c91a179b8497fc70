/*
 * Resets cost-item amounts in place, a row's to empty text, a side's to "0".
 */
#include "design/core/CVrkTankaGyo.h"

#include "design/core/CVrkTankaS.h"

void CVrkTankaGyo::InitHimokuGaku()
{
    for (CHimoku& himoku : Himokus)
        himoku.Gaku.clear();
}

void CVrkTankaS::InitHimokuGaku()
{
    // Only Gaku is overwritten; kingaku stays.
    for (CHimoku& himoku : Himokus)
        himoku.Gaku = QStringLiteral("0");
}
