#pragma once

#include "design/core/CVrkKisoTan.h"
#include "design/core/CVrkSekouTan.h"

#include <QBitArray>
#include <QList>

class CVrkSekkei;

// Job unit prices of one side by their places (0-based) in the side's basic
// and construction lists.
struct SekkeiPriceSet
{
    QBitArray basics;
    QBitArray constructions;
    // The lists no longer stand as they did: every price counts.
    bool all = false;

    [[nodiscard]] bool isEmpty() const
    {
        return !all && basics.count(true) == 0 && constructions.count(true) == 0;
    }
};

// The job's unit prices of one side as a command found them, to tell after
// it which of them it rewrote (施工単価の編集, 基礎単価の編集, a price re-read
// from the unit-price folders): the sheets that use one are priced again
// (SekkeiPriceUsers). A price the command only added is used by what the
// command made alone. The lists share their data with the document's until
// one is written.
class SekkeiPriceWatch
{
public:
    SekkeiPriceWatch(const CVrkSekkei& doc, int side);

    [[nodiscard]] int side() const { return side_; }
    // The prices of the side the command rewrote, at their places in the
    // side's lists as they now stand.
    [[nodiscard]] SekkeiPriceSet rewritten(const CVrkSekkei& doc) const;
    // The side's prices become again as the command found them.
    void giveBack(CVrkSekkei& doc) const;

private:
    int side_;
    QList<CVrkKisoTan> basics_;
    QList<CVrkSekouTan> constructions_;
};
