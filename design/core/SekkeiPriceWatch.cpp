#include "design/core/SekkeiPriceWatch.h"

#include "design/core/CVrkSekkei.h"

#include <QHash>

namespace {

bool sameItems(const CHimokuSet& a, const CHimokuSet& b)
{
    for (size_t j = 0; j < a.size(); ++j) {
        if (a[j].Gaku != b[j].Gaku)
            return false;
    }
    return true;
}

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
           a.siki == b.siki && a.AmountKj == b.AmountKj && sameItems(a.Himokus, b.Himokus);
}

// What a sheet row takes from a construction unit price, and the rows it is
// built from.
bool samePrice(const CSekou& a, const CSekou& b)
{
    if (a.tanka != b.tanka || a.amount != b.amount || a.total != b.total || a.Kubun != b.Kubun ||
        a.Name != b.Name || a.kikaku != b.kikaku || a.Tani != b.Tani || a.saibetu != b.saibetu ||
        a.Tekiyou != b.Tekiyou || a.memo != b.memo || !sameItems(a.Himokus, b.Himokus))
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

QString keyOf(const CVrkSekouTan& price)
{
    return price.Sekou.CODE.toUpper() + u'\n' + price.RWari + u'\n' +
           QString::number(price.RWariHyo);
}

} // namespace

SekkeiPriceWatch::SekkeiPriceWatch(const CVrkSekkei& doc, int side)
    : side_(side == 1 ? 1 : 0), basics_(side_ == 1 ? doc.KisoTanHen : doc.KisoTanGen),
      constructions_(side_ == 1 ? doc.SekouTanHen : doc.SekouTanGen)
{}

bool SekkeiPriceWatch::rewroteAny(const CVrkSekkei& doc) const
{
    const QList<CVrkKisoTan>& basics = side_ == 1 ? doc.KisoTanHen : doc.KisoTanGen;
    const QList<CVrkSekouTan>& constructions = side_ == 1 ? doc.SekouTanHen : doc.SekouTanGen;
    if (!basics.isSharedWith(basics_)) {
        QHash<QString, const CKisotan*> before;
        for (const CVrkKisoTan& price : basics_)
            before.insert(price.kisotan.CODE.toUpper(), &price.kisotan);
        for (const CVrkKisoTan& price : basics) {
            const CKisotan* was = before.value(price.kisotan.CODE.toUpper());
            if (was && !samePrice(*was, price.kisotan))
                return true;
        }
    }
    if (!constructions.isSharedWith(constructions_)) {
        QHash<QString, const CSekou*> before;
        for (const CVrkSekouTan& price : constructions_)
            before.insert(keyOf(price), &price.Sekou);
        for (const CVrkSekouTan& price : constructions) {
            const CSekou* was = before.value(keyOf(price));
            if (was && !samePrice(*was, price.Sekou))
                return true;
        }
    }
    return false;
}
