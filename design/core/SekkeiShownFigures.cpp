#include "design/core/SekkeiShownFigures.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiFolderEdit.h"
#include "design/core/SekkeiNumber.h"
#include "design/core/SekkeiSheetFields.h"
#include "design/core/VrkSekkeiCom.h"
#include "job/core/VrkDec.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace shownfigures {

namespace {

using Form = QString (*)(const QString&);

// A sheet without rows (a market price, a price entered directly) shows
// neither 基準数量 nor a grid.
bool hasRows(const CVrkTanka& sheet)
{
    return sheet.sakuseikubun != 4 && sheet.sakuseikubun != 5;
}

class Comparer
{
public:
    Comparer(const CVrkSekkei& shown, const QList<int>& sides) : shown_(shown), sides_(sides) {}

    void folders(const QList<CVrkFol>& shown, const QList<CVrkFol>& computed)
    {
        const qsizetype count = std::min(shown.size(), computed.size());
        for (qsizetype f = 0; f < count; ++f) {
            path_.append(shown[f].Title);
            // The tree shows a folder's sub-folders before its sheets.
            folders(shown[f].fol, computed[f].fol);
            const QList<CVrkTanka>& sheets = shown[f].tanka;
            const qsizetype held = std::min(sheets.size(), computed[f].tanka.size());
            for (qsizetype t = 0; t < held; ++t) {
                for (const int side : sides_) {
                    // A 変更 side the save makes again from 当初 shows what
                    // 当初 shows.
                    if (side == 1 && !sheets[t].flgHenko && sides_.contains(0))
                        continue;
                    sheet(sheets[t], computed[f].tanka[t], side);
                }
            }
            path_.removeLast();
        }
    }

    // The figures of a side the question lists, for the totals beside them.
    [[nodiscard]] bool listed(int side) const { return listed_[side == 1 ? 1 : 0]; }
    [[nodiscard]] const QList<StoredChange>& sheets() const { return changes_; }

private:
    void sheet(const CVrkTanka& shown, const CVrkTanka& computed, int side)
    {
        const CVrkTankaS& a = side == 1 ? shown.Hen : shown.Gen;
        const CVrkTankaS& b = side == 1 ? computed.Hen : computed.Gen;
        what_.clear();
        name_ = &shown.meisyo;
        side_ = side;
        brief_ = fullSheets_ >= kFullSheets;
        told_ = false;
        figure(QStringLiteral("数量"), sheetfields::shownQuantity, a.Suryo, b.Suryo);
        figure(QStringLiteral("単価"), sheetfields::shownAmount, a.tanka, b.tanka);
        figure(QStringLiteral("金額"), sheetfields::shownAmount, a.kingaku, b.kingaku);
        if (!hasRows(shown))
            return;
        figure(QStringLiteral("基準数量"), sheetfields::shownBaseQuantity, a.Ksuryo, b.Ksuryo);
        figure(QStringLiteral("基準数量の単価"), sheetfields::shownAmount, a.Ktanka, b.Ktanka);
        figure(QStringLiteral("合計金額"), sheetfields::shownAmount, a.Kkingaku, b.Kkingaku);
        const qsizetype rows = std::min(a.gyo.size(), b.gyo.size());
        for (qsizetype r = 0; r < rows && !told_; ++r) {
            const CVrkTankaGyo& x = a.gyo[r];
            const CVrkTankaGyo& y = b.gyo[r];
            if (x.Suryo == y.Suryo && x.tanka == y.tanka && x.kingaku == y.kingaku)
                continue;
            const QString row = QString::number(r + 1) + QStringLiteral(" 行目の");
            figure(row + QStringLiteral("数量"), sheetfields::shownQuantity, x.Suryo, y.Suryo);
            figure(row + QStringLiteral("単価"), sheetfields::shownAmount, x.tanka, y.tanka);
            figure(row + QStringLiteral("金額"), sheetfields::shownAmount, x.kingaku, y.kingaku);
        }
    }

    void figure(const QString& field, Form form, const QString& shown, const QString& computed)
    {
        // Most figures come back as they were: nothing is formed for them.
        if (told_ || shown == computed)
            return;
        const QString before = form(shown);
        const QString after = form(computed);
        if (before == after)
            return;
        if (what_.isEmpty()) {
            what_ = sheetName();
            if (!brief_)
                ++fullSheets_;
        }
        changes_.append({what_, field, before, after});
        listed_[side_ == 1 ? 1 : 0] = true;
        told_ = brief_;
    }

    // The sheet as the tree names it, below its folders.
    [[nodiscard]] QString sheetName() const
    {
        QStringList parts = path_;
        parts.append(*name_);
        QString name = parts.join(QStringLiteral(" / "));
        if (shown_.sekkeitaisyo == 1 || side_ == 1)
            name +=
                QStringLiteral("（") + VrkSekkeiCom::SekkeiKubunName(side_) + QStringLiteral("）");
        return name;
    }

    const CVrkSekkei& shown_;
    const QList<int>& sides_;
    QStringList path_;
    const QString* name_ = nullptr;
    int side_ = 0;
    QString what_;
    QList<StoredChange> changes_;
    bool listed_[2] = {false, false};
    // The question shows fewer holders whole than these and counts the
    // rest: past the first sheets listed whole, a sheet is named by its first figure alone, so
    // that a document whose every figure changes is not formed whole.
    static constexpr int kFullSheets = 10;
    int fullSheets_ = 0;
    bool brief_ = false;
    bool told_ = false;
};

// The folder panel's totals of the side: the sums of the sheets as they
// stood, and what the recalculation stores.
void totals(const CVrkSekkei& shown, const CVrkSekkei& computed, int side,
            QList<StoredChange>& changes)
{
    const sekkeifolder::Totals before = sekkeifolder::documentTotals(shown, side);
    const bool hen = side == 1;
    struct Total
    {
        QString field;
        QString shown;
        QString computed;
        bool overhead;
    };
    const Total all[] = {
        {QStringLiteral("直工計"), before.cyokko, hen ? computed.cyokkoHen : computed.cyokkoGen,
         false},
        {QStringLiteral("共通（積上）計"), before.kyotu,
         hen ? computed.KKyotuHen : computed.KKyotuGen, true},
        {QStringLiteral("現場（積上）計"), before.genba,
         hen ? computed.KGenbaHen : computed.KGenbaGen, true},
        {QStringLiteral("一般（積上）計"), before.ippan,
         hen ? computed.KIppanHen : computed.KIppanGen, true},
    };
    QString what = QStringLiteral("設計書");
    if (shown.sekkeitaisyo == 1 || hen)
        what += QStringLiteral("（") + VrkSekkeiCom::SekkeiKubunName(side) + QStringLiteral("）");
    for (const Total& total : all) {
        // The variant's panel shows no stacked amount.
        if (total.overhead && VrkDec::gVariantMode == 1)
            continue;
        const QString a = sheetfields::shownAmount(total.shown);
        const QString b = sheetfields::shownAmount(total.computed);
        if (a != b)
            changes.append({what, total.field, a, b});
    }
}

} // namespace

QList<StoredChange> changes(const CVrkSekkei& shown, const CVrkSekkei& computed,
                            const QList<int>& sides)
{
    Comparer comparer(shown, sides);
    comparer.folders(shown.fol, computed.fol);
    if (comparer.sheets().isEmpty())
        return {};
    // The totals follow from the sheets: they are told with them, first, so
    // that the question shows the whole of what the store changes.
    QList<StoredChange> all;
    for (const int side : sides) {
        if (comparer.listed(side))
            totals(shown, computed, side, all);
    }
    return all + comparer.sheets();
}

QList<StoredChange> stale(const CVrkSekkei& stored, const CVrkSekkei& baseline,
                          const CVrkSekkei& after, int side)
{
    const QList<StoredChange> moved = changes(stored, after, {side});
    QList<StoredChange> told;
    if (!moved.isEmpty()) {
        QSet<QString> drifted;
        for (const StoredChange& change : changes(stored, baseline, {side}))
            drifted.insert(change.what + u'\n' + change.field);
        for (const StoredChange& change : moved) {
            if (drifted.contains(change.what + u'\n' + change.field))
                told.append(change);
        }
    }
    // The job's prices stand in no sheet; 単価修正 shows them as they are
    // stored.
    const QList<CVrkSekouTan>& s = side == 1 ? stored.SekouTanHen : stored.SekouTanGen;
    const QList<CVrkSekouTan>& b = side == 1 ? baseline.SekouTanHen : baseline.SekouTanGen;
    const QList<CVrkSekouTan>& a = side == 1 ? after.SekouTanHen : after.SekouTanGen;
    // A price the change took into the job was never stored.
    const qsizetype count = std::min({s.size(), b.size(), a.size()});
    for (qsizetype i = 0; i < count; ++i) {
        const CSekou& x = s[i].Sekou;
        const CSekou& y = b[i].Sekou;
        const CSekou& z = a[i].Sekou;
        if (x.CODE != y.CODE || x.CODE != z.CODE)
            continue;
        const QString what = sekkeinum::sekouPlace(x.CODE, x.Name);
        const auto figure = [&](const QString& field, const QString& kept, const QString& given,
                                const QString& put) {
            const QString shown = sheetfields::shownAmount(kept);
            const QString stored = sheetfields::shownAmount(put);
            if (shown != stored && shown != sheetfields::shownAmount(given))
                told.append({what, field, shown, stored});
        };
        figure(QStringLiteral("単価"), x.tanka, y.tanka, z.tanka);
        figure(QStringLiteral("合計金額"), x.total, y.total, z.total);
    }
    return told;
}

} // namespace shownfigures
