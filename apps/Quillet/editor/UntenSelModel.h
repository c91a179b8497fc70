#pragma once

#include "conditional/core/CorvanSub.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ClsTGyo;

// The offered operating-cost tables of a 運転単価選択 row while its editor is
// open: per offered table its component rows and one quantity formula per
// component. Only components with a 単価コード are shown and stored; the
// k-th shown component of a table is the k-th entry of that table and code.
class UntenSelModel
{
public:
    struct Offer
    {
        QString code;
        QString meisyo;
        QString kikaku;
        QList<CorvanSub::KihonUntenDataRec> rows;
        // One per row of rows.
        QStringList formulas;
    };

    // The component rows of an operating-cost table, empty when it is gone.
    using RowReader = std::function<QList<CorvanSub::KihonUntenDataRec>(const QString& code)>;

    void load(const ClsTGyo& row, const RowReader& read);

    [[nodiscard]] int count() const { return int(offers_.size()); }
    // 1-based.
    [[nodiscard]] const Offer& offer(int k) const { return offers_[k - 1]; }

    // The shown components of offer k: their rows' positions in rows.
    [[nodiscard]] QList<int> shown(int k) const;
    [[nodiscard]] QStringList shownFormulas(int k) const;
    // The formulas of the shown components, in their order.
    void storeShown(int k, const QStringList& formulas);

    void append(const QString& code, const QString& meisyo, const QString& kikaku,
                const QList<CorvanSub::KihonUntenDataRec>& rows);
    void remove(int k);
    void swap(int a, int b);

    // The first offer (1-based) with a shown formula holding a double-byte
    // character.
    [[nodiscard]] std::optional<int> firstWideOffer() const;

    // Replaces the row's offered tables and component formulas; gyono is the
    // offer's position.
    void write(ClsTGyo& row) const;

private:
    QList<Offer> offers_;
};
