#pragma once

#include "design/core/CVrkKisoTan.h"
#include "design/core/CVrkSekouTan.h"

#include <QList>

class CVrkSekkei;

// The job's unit prices of one side as a command found them, to tell after
// it whether it rewrote one the sheets already used (施工単価の編集,
// 基礎単価の編集, a price re-read from the unit-price folders): then every
// sheet of the side is priced again, not only the one the command stood on.
// A price the command only added is used by what the command made alone.
// The lists share their data with the document's until one is written.
class SekkeiPriceWatch
{
public:
    SekkeiPriceWatch(const CVrkSekkei& doc, int side);

    [[nodiscard]] bool rewroteAny(const CVrkSekkei& doc) const;

private:
    int side_;
    QList<CVrkKisoTan> basics_;
    QList<CVrkSekouTan> constructions_;
};
