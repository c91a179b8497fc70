/*
 * Compares three states of a design document, stored, baseline and after, and lists the figures
 * whose stored value differs from both of the others. stale passes the folder tree, the direct
 * construction cost and the unit prices to one Collector, which appends to a single list, so the
 * order of the calls is the order of the result. The states are walked in step by position, and
 * lists that do not line up are left out of the comparison.
 */
#include "design/core/SekkeiStoredChanges.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiNumber.h"
#include "design/core/SekkeiSheetFields.h"

#include <algorithm>

namespace sekkeichanges {

namespace {

// Whether two stored texts are one figure: the same text, or the same value
// written another way.
bool sameFigure(const QString& a, const QString& b)
{
    // Equal texts agree even when they are no number, so an unreadable figure that stays as it was
    // is not listed.
    if (a == b)
        return true;
    const vb::Result<vb::Currency> x = sekkeinum::cur(a);
    const vb::Result<vb::Currency> y = sekkeinum::cur(b);
    // Both texts must pass the check and convert before their values are read; a text that does
    // not differs from every other text.
    return sekkeinum::storedFigureError(a) == vb::Error::None &&
           sekkeinum::storedFigureError(b) == vb::Error::None && x && y && x.value() == y.value();
}

// Writes into the caller's list through a reference, so that list must outlive it. Side 1 reads
// the Hen members, any other value the Gen ones.
class Collector
{
public:
    Collector(int side, QList<StoredChange>& changes) : side_(side), changes_(changes) {}

    // The figure named field of what: listed when the store changes it and
    // its rows no longer give the figure stored.
    void figure(const QString& what, const QString& field, const QString& stored,
                const QString& baseline, const QString& after)
    {
        // Stored 100, baseline 120, after 120 is listed. Stored 100, baseline 100, after 130 is
        // not, as the rows still gave 100 before the change; nor is stored 100, baseline 120,
        // after 100, where nothing is replaced.
        if (sameFigure(stored, after) || sameFigure(stored, baseline))
            return;
        changes_.append(
            {what, field, sheetfields::shownAmount(stored), sheetfields::shownAmount(after)});
    }

    void folders(const QList<CVrkFol>& stored, const QList<CVrkFol>& baseline,
                 const QList<CVrkFol>& after)
    {
        // Folders pair by position only. With differing counts the pairs would be uncertain, so
        // this level and all below it is skipped.
        if (stored.size() != baseline.size() || stored.size() != after.size())
            return;
        for (qsizetype i = 0; i < stored.size(); ++i)
            folder(stored[i], baseline[i], after[i]);
    }

    void prices(const QList<CVrkSekouTan>& stored, const QList<CVrkSekouTan>& baseline,
                const QList<CVrkSekouTan>& after)
    {
        // A price taken into the job by the change was never stored.
        const qsizetype count = std::min({stored.size(), baseline.size(), after.size()});
        for (qsizetype i = 0; i < count; ++i) {
            const CSekou& s = stored[i].Sekou;
            const CSekou& b = baseline[i].Sekou;
            const CSekou& a = after[i].Sekou;
            // A differing code at the same position means another unit price, whose figures must
            // not be compared with this one.
            if (s.CODE != a.CODE || s.CODE != b.CODE)
                continue;
            const QString what = sekkeinum::sekouPlace(s.CODE, s.Name);
            figure(what, QStringLiteral("単価"), s.tanka, b.tanka, a.tanka);
            figure(what, QStringLiteral("合計金額"), s.total, b.total, a.total);
        }
    }

private:
    const QString& amountOf(const CVrkFol& f) const
    {
        return side_ == 1 ? f.kingakuHen : f.kingakuGen;
    }
    const CVrkTankaS& sideOf(const CVrkTanka& t) const { return side_ == 1 ? t.Hen : t.Gen; }

    void folder(const CVrkFol& stored, const CVrkFol& baseline, const CVrkFol& after)
    {
        figure(sekkeinum::folderPlace(stored.Title), QStringLiteral("金額"), amountOf(stored),
               amountOf(baseline), amountOf(after));
        // Differing sheet counts skip only this folder's sheets; its subfolders are still compared
        // below.
        if (stored.tanka.size() == baseline.tanka.size() &&
            stored.tanka.size() == after.tanka.size()) {
            for (qsizetype i = 0; i < stored.tanka.size(); ++i)
                sheet(stored.tanka[i], baseline.tanka[i], after.tanka[i]);
        }
        folders(stored.fol, baseline.fol, after.fol);
    }

    void sheet(const CVrkTanka& stored, const CVrkTanka& baseline, const CVrkTanka& after)
    {
        const CVrkTankaS& s = sideOf(stored);
        const CVrkTankaS& b = sideOf(baseline);
        const CVrkTankaS& a = sideOf(after);
        const QString what = sekkeinum::sheetPlace(stored.meisyo);
        figure(what, QStringLiteral("単価"), s.tanka, b.tanka, a.tanka);
        figure(what, QStringLiteral("合計金額"), s.Kkingaku, b.Kkingaku, a.Kkingaku);
        figure(what, QStringLiteral("金額"), s.kingaku, b.kingaku, a.kingaku);
    }

    int side_;
    QList<StoredChange>& changes_;
};

} // namespace

QList<StoredChange> stale(const CVrkSekkei& stored, const CVrkSekkei& baseline,
                          const CVrkSekkei& after, int side)
{
    QList<StoredChange> changes;
    // The collector fills changes as it goes, so the calls below must keep the order in which the
    // figures are to be shown.
    Collector collect(side, changes);
    collect.folders(stored.fol, baseline.fol, after.fol);
    const auto cyokko = [side](const CVrkSekkei& d) -> const QString& {
        return side == 1 ? d.cyokkoHen : d.cyokkoGen;
    };
    collect.figure(QStringLiteral("設計書"), QStringLiteral("直接工事費"), cyokko(stored),
                   cyokko(baseline), cyokko(after));
    const auto prices = [side](const CVrkSekkei& d) -> const QList<CVrkSekouTan>& {
        return side == 1 ? d.SekouTanHen : d.SekouTanGen;
    };
    collect.prices(prices(stored), prices(baseline), prices(after));
    return changes;
}

} // namespace sekkeichanges
