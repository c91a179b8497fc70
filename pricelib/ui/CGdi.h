#pragma once

#include "platform/ui/GridDelegate.h"

#include <QFont>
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
    // The stored text in the list's formats: the list keeps what it read,
    // and only the rows drawn or measured are formatted.
    [[nodiscard]] QString shownText(int col, int row) const override;

    // The text of a cell as the list shows it.
    [[nodiscard]] static QString displayText(const ExploreController& controller, int col,
                                             const QString& value);

private:
    const ExploreController& controller_;
    QIcon normal_;
    QIcon used_;
    // The widest an ASCII character and any other character are drawn in
    // the cells' font, for telling unmeasured which texts fit their cells.
    mutable QFont boundsFont_;
    mutable int widestAscii_ = 0;
    mutable int widestOther_ = 0;
};
