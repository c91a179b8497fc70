#include "design/core/SekkeiPriceWatch.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/VrkSekkeiCom.h"

namespace {

// What a sheet row takes from a basic unit price.
bool samePrice(const CKisotan& a, const CKisotan& b)
{
    return a.tanka == b.tanka && a.HimokuCode == b.HimokuCode && a.Kubun == b.Kubun &&
           a.Name == b.Name && a.kikaku == b.kikaku && a.Tani == b.Tani && a.Tekiyou == b.Tekiyou &&
           a.memo == b.memo;
}

bool sameRow(const CGyo& a, const CGyo& b)
{
    return a.CODE == b.CODE && a.Kubun == b.Kubun && a.Name == b.Name && a.kikaku == b.kikaku &&
           a.Tani == b.Tani && a.amount == b.amount && a.tanka == b.tanka && a.total == b.total &&
           a.siki == b.siki && a.AmountKj == b.AmountKj &&
           VrkSekkeiCom::SameHimokuGaku(a.Himokus, b.Himokus);
}

// What a sheet row takes from a construction unit price, and the rows it is
// built from.
bool samePrice(const CSekou& a, const CSekou& b)
{
    if (a.tanka != b.tanka || a.amount != b.amount || a.total != b.total || a.Kubun != b.Kubun ||
        a.Name != b.Name || a.kikaku != b.kikaku || a.Tani != b.Tani || a.saibetu != b.saibetu ||
        a.Tekiyou != b.Tekiyou || a.memo != b.memo ||
        !VrkSekkeiCom::SameHimokuGaku(a.Himokus, b.Himokus))
        return false;
    if (a.gyo.isSharedWith(b.gyo))
        return true;
    if (a.gyo.size() != b.gyo.size())
        return false;
    for (qsizetype r = 0; r < a.gyo.size(); ++r) {
        if (!sameRow(a.gyo[r], b.gyo[r]))
            return false;
    }
    return true;
}

// Whether two entries at one place are one price: a command rewrites a
// price where it stands and adds one at the end, never moves one.
bool samePlace(const CVrkKisoTan& a, const CVrkKisoTan& b)
{
    return a.kisotan.CODE.compare(b.kisotan.CODE, Qt::CaseInsensitive) == 0;
}

bool samePlace(const CVrkSekouTan& a, const CVrkSekouTan& b)
{
    return a.Sekou.CODE.compare(b.Sekou.CODE, Qt::CaseInsensitive) == 0 && a.RWari == b.RWari &&
           a.RWariHyo == b.RWariHyo;
}

const CKisotan& priceOf(const CVrkKisoTan& entry)
{
    return entry.kisotan;
}

const CSekou& priceOf(const CVrkSekouTan& entry)
{
    return entry.Sekou;
}

// The places of the entries of now that differ from what they were; false
// when now no longer holds every entry of before at its place.
template <typename Entry>
bool compare(const QList<Entry>& before, const QList<Entry>& now, QBitArray& rewritten)
{
    rewritten.resize(now.size());
    if (now.isSharedWith(before))
        return true;
    if (now.size() < before.size())
        return false;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (!samePlace(before[i], now[i]))
            return false;
        if (!samePrice(priceOf(before[i]), priceOf(now[i])))
            rewritten.setBit(i);
    }
    return true;
}

} // namespace

SekkeiPriceWatch::SekkeiPriceWatch(const CVrkSekkei& doc, int side)
    : side_(side == 1 ? 1 : 0), basics_(side_ == 1 ? doc.KisoTanHen : doc.KisoTanGen),
      constructions_(side_ == 1 ? doc.SekouTanHen : doc.SekouTanGen)
{}

SekkeiPriceSet SekkeiPriceWatch::rewritten(const CVrkSekkei& doc) const
{
    SekkeiPriceSet set;
    const bool inPlace =
        compare(basics_, side_ == 1 ? doc.KisoTanHen : doc.KisoTanGen, set.basics) &&
        compare(constructions_, side_ == 1 ? doc.SekouTanHen : doc.SekouTanGen, set.constructions);
    set.all = !inPlace;
    return set;
}

void SekkeiPriceWatch::giveBack(CVrkSekkei& doc) const
{
    (side_ == 1 ? doc.KisoTanHen : doc.KisoTanGen) = basics_;
    (side_ == 1 ? doc.SekouTanHen : doc.SekouTanGen) = constructions_;
}
