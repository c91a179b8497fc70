#pragma once

#include "platform/ui/GridCellFormat.h"
#include "platform/ui/GridRange.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPixmap>

#include <functional>
#include <memory>
#include <vector>

struct GridSortKey;

// Cell store of the grid. Rows are vectors of small cells; a cell carries its
// own format only where one was set, shared with its neighbours that got the
// same one, so a grid of 100,000 cells costs little more than their texts.
// The model's own API is 1-based (column, row); Qt's overrides are 0-based.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    [[nodiscard]] int maxRows() const { return int(m_rows.size()); }
    [[nodiscard]] int maxCols() const { return int(m_columns.size()); }
    void setMaxRows(int rows);
    void setMaxCols(int cols);

    [[nodiscard]] QString text(int col, int row) const;
    void setText(int col, int row, const QString& text);
    [[nodiscard]] bool isValidCell(int col, int row) const
    {
        return col >= 1 && row >= 1 && col <= maxCols() && row <= maxRows();
    }

    void insertGridRows(int row, int count);
    void deleteGridRows(int row, int count);
    void swapGridRows(int row1, int row2);
    void moveBlock(int col1, int row1, int col2, int row2, int destCol, int destRow);
    void clearBlock(const GridRange& range, bool formatsToo);
    void sortBlock(const GridRange& range, const QList<GridSortKey>& keys);

    // Formats. Whole columns become column formats and drop the field from
    // the cells of those columns, so the last setting wins as in a sheet.
    void applyFormat(const GridRange& range, const std::function<void(GridCellFormat&)>& set);
    [[nodiscard]] const GridCellType& cellType(int col, int row) const;
    [[nodiscard]] Qt::Alignment alignment(int col, int row) const;
    [[nodiscard]] bool isLocked(int col, int row) const;
    [[nodiscard]] bool isEditable(int col, int row) const;
    [[nodiscard]] QColor backColor(int col, int row) const;
    [[nodiscard]] QColor foreColor(int col, int row) const;
    [[nodiscard]] QFont font(int col, int row) const;
    void setDefaultFont(const QFont& font);

    void setProtected(bool on);
    [[nodiscard]] bool isProtected() const { return m_protected; }
    void setReadOnly(bool on);
    void setLockedColors(const QColor& back, const QColor& fore);
    void setBandColors(const QColor& odd, const QColor& even);

    [[nodiscard]] QString columnHeaderText(int col) const;
    // Whether the headers show their texts in tooltips too, for headers
    // that may be cut short.
    void setHeaderTips(bool on) { m_headerTips = on; }
    void setColumnHeaderText(int col, const QString& text);
    [[nodiscard]] QString rowHeaderText(int row) const;
    void setRowHeaderText(int row, const QString& text);
    [[nodiscard]] double columnWidth(int col) const;
    void setColumnWidthValue(int col, double width);
    [[nodiscard]] double rowHeight(int row) const;
    void setRowHeightValue(int row, double points);
    [[nodiscard]] bool hasBorderBelow(int row) const;
    void setBorderBelow(int row, bool on);

    void setImage(const QString& key, const QPixmap& pixmap);
    [[nodiscard]] QPixmap image(const QString& key) const { return m_images.value(key); }

    // Between begin and end, text and format changes are gathered into one
    // notification; nested calls count.
    void beginBatch();
    void endBatch();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The user changed a cell's text through the view (not setText).
    void cellEdited(int col, int row);
    // Rows were rearranged in place (swap, sort); row heights must follow.
    void rowsRearranged(int firstRow, int lastRow);

private:
    bool m_headerTips = false;
    struct Cell
    {
        QString text;
        std::shared_ptr<const GridCellFormat> format;
    };
    struct Row
    {
        std::vector<Cell> cells;
        QString header;
        double height = -1.0;
        bool headerSet = false;
        bool borderBelow = false;
    };
    struct Column
    {
        GridCellFormat format;
        QString header;
        bool headerSet = false;
        double width = 8.0;
    };

    template <typename T>
    const T& resolve(int col, int row, std::optional<T> GridCellFormat::*field) const;
    [[nodiscard]] Row makeRow() const;
    void notifyChanged(int col1, int row1, int col2, int row2);

    std::vector<Row> m_rows;
    std::vector<Column> m_columns;
    GridCellFormat m_default;
    QHash<QString, QPixmap> m_images;
    QColor m_lockedBack;
    QColor m_lockedFore;
    QColor m_bandOdd;
    QColor m_bandEven;
    bool m_protected = true;
    bool m_readOnly = false;
    int m_batch = 0;
    bool m_batchDirty = false;
};
