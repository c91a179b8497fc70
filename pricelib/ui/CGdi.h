#pragma once

#include "platform/ui/GridDelegate.h"

#include <QIcon>

class ExploreController;

// Paints the cells of the explorer's list: rows in alternate bands, the
// picture of each row in column 1, unit names centred, prices blue and
// right-aligned in the explorer's formats, everything else as stored.
class CGdi : public GridDelegate
{
    Q_OBJECT

public:
    static constexpr int FontSize = 12;

    CGdi(Grid* grid, const ExploreController& controller, QIcon normal, QIcon used);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The text of a cell as the list shows it.
    [[nodiscard]] static QString displayText(const ExploreController& controller, int col,
                                             const QString& value);

private:
    const ExploreController& controller_;
    QIcon normal_;
    QIcon used_;
};
