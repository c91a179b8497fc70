#pragma once

#include <QStyledItemDelegate>

class Grid;
class GridModel;

// Draws the cell types the standard delegate does not (check boxes, buttons,
// pictures, the border under a row) and makes the editors: a line edit held
// to the cell's typing rules, or a drop-down list.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GridDelegate(Grid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

    // The text a cell draws: its stored text, unless a delegate formats it.
    [[nodiscard]] virtual QString shownText(int col, int row) const;

    // A cell whose text is cut shows it whole in a tooltip, as plain text.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The rectangle of the drop-down arrow drawn in a list cell.
    [[nodiscard]] static QRect comboArrowRect(const QRect& cell);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    [[nodiscard]] GridModel* model() const;

    Grid* m_grid;
};
