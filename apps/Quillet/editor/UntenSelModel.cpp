/*
 * Keeps the offered operating-cost tables of a price row in memory while they are edited. load
 * joins the component rows delivered by the reader with the formulas stored in the price row, the
 * editor changes offers and formulas by position, and write replaces the stored lists. In an
 * Offer, formulas runs parallel to rows, including the rows without a code that shown leaves out.
 * Offer numbers count from 1 and must lie within count().
 */
#include "apps/Quillet/editor/UntenSelModel.h"

#include "conditional/core/ClsJKT.h"
#include "job/core/VrkSubFromVrk4.h"

#include <QHash>

namespace {

bool hasCode(const CorvanSub::KihonUntenDataRec& rec)
{
    return !rec.tankaCode.trimmed().isEmpty();
}

} // namespace

void UntenSelModel::load(const ClsTGyo& row, const RowReader& read)
{
    offers_.clear();
    for (qint32 k = 1; k <= row.TankaCnt(); ++k) {
        const auto sel = row.TankaSel(k);
        Offer offer{sel->TCode, sel->meisyo, sel->Kikaku, read(sel->TCode), {}};
        offer.formulas.reserve(offer.rows.size());
        // The n-th component of a code takes the n-th formula stored for that
        // code under this offer, so a code met twice keeps both formulas.
        QHash<QString, int> seen;
        for (const auto& rec : offer.rows) {
            QString formula;
            if (hasCode(rec)) {
                const int nth = ++seen[rec.tankaCode];
                int met = 0;
                for (qint32 j = 1; j <= row.UntenCnt(); ++j) {
                    const auto entry = row.UntenTanka(j);
                    // The order of the tests matters: met counts only entries of this offer and
                    // code. With components A, B, A and stored A formulas x and y, the first A
                    // gets x and the second y.
                    if (entry->gyono == k && entry->TCode == rec.tankaCode && ++met == nth) {
                        formula = entry->Shiki;
                        break;
                    }
                }
            }
            // Rows without a code or a stored formula get an empty one, which keeps the two lists
            // equally long.
            offer.formulas.append(formula);
        }
        offers_.append(std::move(offer));
    }
}

QList<int> UntenSelModel::shown(int k) const
{
    QList<int> positions;
    const Offer& o = offer(k);
    for (int i = 0; i < o.rows.size(); ++i)
        if (hasCode(o.rows[i]))
            positions.append(i);
    return positions;
}

QStringList UntenSelModel::shownFormulas(int k) const
{
    QStringList formulas;
    for (int i : shown(k))
        formulas.append(offer(k).formulas[i]);
    return formulas;
}

void UntenSelModel::storeShown(int k, const QStringList& formulas)
{
    const QList<int> positions = shown(k);
    Offer& o = offers_[k - 1];
    // Surplus formulas are ignored, and components beyond the end of a shorter list keep theirs.
    for (int i = 0; i < positions.size() && i < formulas.size(); ++i)
        o.formulas[positions[i]] = formulas[i];
}

void UntenSelModel::append(const QString& code, const QString& meisyo, const QString& kikaku,
                           const QList<CorvanSub::KihonUntenDataRec>& rows)
{
    Offer offer{code, meisyo, kikaku, rows, {}};
    for (int i = 0; i < rows.size(); ++i)
        offer.formulas.append(QString());
    offers_.append(std::move(offer));
}

void UntenSelModel::remove(int k)
{
    offers_.removeAt(k - 1);
}

void UntenSelModel::swap(int a, int b)
{
    offers_.swapItemsAt(a - 1, b - 1);
}

std::optional<int> UntenSelModel::firstWideOffer() const
{
    for (int k = 1; k <= count(); ++k)
        for (const QString& formula : shownFormulas(k))
            if (VrkSubFromVrk4::HasWideChars(formula))
                return k;
    return std::nullopt;
}

void UntenSelModel::write(ClsTGyo& row) const
{
    // Both lists are emptied first, since the entries below are appended.
    row.TankaClear();
    row.UntenTClear();
    for (int k = 1; k <= count(); ++k) {
        const Offer& o = offer(k);
        auto sel = std::make_shared<ClsTSel>();
        sel->TCode = o.code;
        sel->meisyo = o.meisyo;
        sel->Kikaku = o.kikaku;
        row.AddTanka(sel);
        for (int i : shown(k)) {
            auto entry = std::make_shared<ClsUSel>();
            entry->TCode = o.rows[i].tankaCode;
            entry->Shiki = o.formulas[i];
            // The number is taken from the present position, so offers moved or removed since load
            // are renumbered. The entries go out in component order, which load relies on to tell
            // repeated codes apart.
            entry->gyono = k;
            row.AddUntenT(entry);
        }
    }
}
