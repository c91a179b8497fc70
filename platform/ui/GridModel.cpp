#include "platform/ui/GridModel.h"

#include "platform/ui/GridSortKey.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace {

QString columnLetters(int col)
{
    QString s;
    for (int n = col; n > 0; n = (n - 1) / 26)
        s.prepend(QChar(u'A' + (n - 1) % 26));
    return s;
}

double numberOf(const QString& text, bool* ok)
{
    QString plain = text.trimmed();
    plain.remove(u',');
    return plain.toDouble(ok);
}

} // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent)
{
    m_default.type = GridCellType::edit();
    m_default.alignment = Qt::Alignment();
    m_default.locked = false;
    m_default.backColor = QColor(Qt::white);
    m_default.foreColor = QColor(Qt::black);
    m_default.font = QFont();
}

GridModel::~GridModel() = default;

GridModel::Row GridModel::makeRow() const
{
    Row r;
    r.cells.resize(m_columns.size());
    return r;
}

void GridModel::setMaxRows(int rows)
{
    rows = std::max(rows, 0);
    const int old = maxRows();
    if (rows > old) {
        beginInsertRows({}, old, rows - 1);
        m_rows.reserve(rows);
        const Row blank = makeRow();
        m_rows.resize(rows, blank);
        endInsertRows();
    } else if (rows < old) {
        beginRemoveRows({}, rows, old - 1);
        m_rows.resize(rows);
        endRemoveRows();
    }
}

void GridModel::setMaxCols(int cols)
{
    cols = std::max(cols, 0);
    const int old = maxCols();
    if (cols > old) {
        beginInsertColumns({}, old, cols - 1);
        m_columns.resize(cols);
        for (Row& r : m_rows)
            r.cells.resize(cols);
        endInsertColumns();
    } else if (cols < old) {
        beginRemoveColumns({}, cols, old - 1);
        m_columns.resize(cols);
        for (Row& r : m_rows)
            r.cells.resize(cols);
        endRemoveColumns();
    }
}

QString GridModel::text(int col, int row) const
{
    if (!isValidCell(col, row))
        return {};
    return m_rows[row - 1].cells[col - 1].text;
}

void GridModel::setText(int col, int row, const QString& text)
{
    if (!isValidCell(col, row))
        return;
    QString& t = m_rows[row - 1].cells[col - 1].text;
    if (t == text)
        return;
    t = text;
    notifyChanged(col, row, col, row);
}

void GridModel::notifyChanged(int col1, int row1, int col2, int row2)
{
    if (m_batch > 0) {
        m_batchDirty = true;
        return;
    }
    if (maxRows() == 0 || maxCols() == 0)
        return;
    emit dataChanged(index(row1 - 1, col1 - 1), index(row2 - 1, col2 - 1));
}

void GridModel::beginBatch()
{
    ++m_batch;
}

void GridModel::endBatch()
{
    if (m_batch == 0 || --m_batch > 0)
        return;
    if (m_batchDirty) {
        m_batchDirty = false;
        notifyChanged(1, 1, maxCols(), maxRows());
    }
}

void GridModel::insertGridRows(int row, int count)
{
    if (count <= 0 || row < 1 || row > maxRows() + 1)
        return;
    beginInsertRows({}, row - 1, row + count - 2);
    m_rows.insert(m_rows.begin() + (row - 1), size_t(count), makeRow());
    endInsertRows();
}

void GridModel::deleteGridRows(int row, int count)
{
    if (row < 1 || row > maxRows())
        return;
    count = std::min(count, maxRows() - row + 1);
    if (count <= 0)
        return;
    beginRemoveRows({}, row - 1, row + count - 2);
    m_rows.erase(m_rows.begin() + (row - 1), m_rows.begin() + (row - 1 + count));
    endRemoveRows();
}

void GridModel::swapGridRows(int row1, int row2)
{
    if (row1 == row2 || row1 < 1 || row2 < 1 || row1 > maxRows() || row2 > maxRows())
        return;
    std::swap(m_rows[row1 - 1], m_rows[row2 - 1]);
    // Row headers set by the program stay with the position, like row numbers.
    std::swap(m_rows[row1 - 1].header, m_rows[row2 - 1].header);
    std::swap(m_rows[row1 - 1].headerSet, m_rows[row2 - 1].headerSet);
    notifyChanged(1, std::min(row1, row2), maxCols(), std::max(row1, row2));
    emit headerDataChanged(Qt::Vertical, std::min(row1, row2) - 1, std::max(row1, row2) - 1);
    emit rowsRearranged(std::min(row1, row2), std::max(row1, row2));
}

void GridModel::moveBlock(int col1, int row1, int col2, int row2, int destCol, int destRow)
{
    if (!isValidCell(col1, row1) || !isValidCell(col2, row2) || col2 < col1 || row2 < row1)
        return;
    const int w = col2 - col1 + 1;
    const int h = row2 - row1 + 1;
    std::vector<Cell> moved;
    moved.reserve(size_t(w) * size_t(h));
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c)
            moved.push_back(std::exchange(m_rows[r - 1].cells[c - 1], Cell{}));
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (isValidCell(destCol + c, destRow + r))
                m_rows[destRow + r - 1].cells[destCol + c - 1] = std::move(moved[r * w + c]);
    notifyChanged(1, 1, maxCols(), maxRows());
}

void GridModel::clearBlock(const GridRange& range, bool formatsToo)
{
    if (maxRows() == 0 || maxCols() == 0)
        return;
    const int c1 = range.col1 < 0 ? 1 : std::max(range.col1, 1);
    const int c2 = range.col1 < 0 ? maxCols() : std::min(range.col2, maxCols());
    const int r1 = range.row1 < 0 ? 1 : std::max(range.row1, 1);
    const int r2 = range.row1 < 0 ? maxRows() : std::min(range.row2, maxRows());
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) {
            Cell& cell = m_rows[r - 1].cells[c - 1];
            cell.text.clear();
            if (formatsToo)
                cell.format.reset();
        }
    if (c1 <= c2 && r1 <= r2)
        notifyChanged(c1, r1, c2, r2);
}

void GridModel::sortBlock(const GridRange& range, const QList<GridSortKey>& keys)
{
    if (maxRows() == 0 || maxCols() == 0 || keys.isEmpty())
        return;
    const int c1 = range.col1 < 0 ? 1 : std::max(range.col1, 1);
    const int c2 = range.col1 < 0 ? maxCols() : std::min(range.col2, maxCols());
    const int r1 = range.row1 < 0 ? 1 : std::max(range.row1, 1);
    const int r2 = range.row1 < 0 ? maxRows() : std::min(range.row2, maxRows());
    if (r2 <= r1 || c2 < c1)
        return;

    struct KeyValue
    {
        bool isNumber = false;
        double number = 0;
        QString text;
    };
    const int n = r2 - r1 + 1;
    std::vector<std::vector<KeyValue>> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        for (const GridSortKey& key : keys) {
            KeyValue v;
            v.text = text(key.col, r1 + i);
            const bool numeric =
                key.compare == GridSortKey::Compare::Number ||
                (key.compare == GridSortKey::Compare::Auto && isValidCell(key.col, r1 + i) &&
                 cellType(key.col, r1 + i).kind == GridCellType::Numeric);
            if (numeric) {
                bool ok = false;
                v.number = numberOf(v.text, &ok);
                v.isNumber = ok;
                v.text.clear();
            }
            values[size_t(i)].push_back(std::move(v));
        }
    }
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (qsizetype k = 0; k < keys.size(); ++k) {
            const KeyValue& x = values[size_t(a)][size_t(k)];
            const KeyValue& y = values[size_t(b)][size_t(k)];
            int cmp = 0;
            if (x.isNumber || y.isNumber) {
                if (x.isNumber != y.isNumber)
                    cmp = x.isNumber ? 1 : -1;
                else
                    cmp = x.number < y.number ? -1 : (x.number > y.number ? 1 : 0);
            } else {
                cmp = x.text.compare(y.text);
            }
            if (cmp != 0)
                return keys[k].order == Qt::AscendingOrder ? cmp < 0 : cmp > 0;
        }
        return false;
    });

    const bool wholeRows = c1 == 1 && c2 == maxCols();
    std::vector<Row> sorted;
    sorted.reserve(size_t(n));
    for (int i : order)
        sorted.push_back(m_rows[size_t(r1 - 1 + i)]);
    for (int i = 0; i < n; ++i) {
        Row& target = m_rows[size_t(r1 - 1 + i)];
        if (wholeRows) {
            const QString header = target.header;
            const bool headerSet = target.headerSet;
            target = std::move(sorted[size_t(i)]);
            target.header = header;
            target.headerSet = headerSet;
        } else {
            for (int c = c1; c <= c2; ++c)
                target.cells[size_t(c - 1)] = std::move(sorted[size_t(i)].cells[size_t(c - 1)]);
        }
    }
    notifyChanged(c1, r1, c2, r2);
    if (wholeRows)
        emit rowsRearranged(r1, r2);
}

void GridModel::applyFormat(const GridRange& range, const std::function<void(GridCellFormat&)>& set)
{
    if (range.isWholeColumns()) {
        // Probe which fields the setter touches, so that exactly those are
        // dropped from the cells below and the column setting shows through.
        GridCellFormat probe;
        set(probe);
        const auto clearTouched = [&probe](GridCellFormat& f) {
            if (probe.type)
                f.type.reset();
            if (probe.alignment)
                f.alignment.reset();
            if (probe.locked)
                f.locked.reset();
            if (probe.backColor)
                f.backColor.reset();
            if (probe.foreColor)
                f.foreColor.reset();
            if (probe.font)
                f.font.reset();
        };
        int c1 = range.col1;
        int c2 = range.col2;
        if (range.isAllColumns()) {
            set(m_default);
            for (Column& col : m_columns)
                clearTouched(col.format);
            c1 = 1;
            c2 = maxCols();
        } else {
            c1 = std::max(c1, 1);
            c2 = std::min(c2, maxCols());
            for (int c = c1; c <= c2; ++c)
                set(m_columns[size_t(c - 1)].format);
        }
        std::map<const GridCellFormat*, std::shared_ptr<const GridCellFormat>> done;
        for (Row& r : m_rows) {
            for (int c = c1; c <= c2; ++c) {
                auto& fmt = r.cells[size_t(c - 1)].format;
                if (!fmt)
                    continue;
                auto it = done.find(fmt.get());
                if (it == done.end()) {
                    GridCellFormat copy = *fmt;
                    clearTouched(copy);
                    auto shared =
                        copy.isEmpty() ? nullptr : std::make_shared<const GridCellFormat>(copy);
                    it = done.emplace(fmt.get(), std::move(shared)).first;
                }
                fmt = it->second;
            }
        }
        if (c1 <= c2 && maxRows() > 0)
            notifyChanged(c1, 1, c2, maxRows());
        return;
    }

    const int c1 = range.isAllColumns() ? 1 : std::max(range.col1, 1);
    const int c2 = range.isAllColumns() ? maxCols() : std::min(range.col2, maxCols());
    const int r1 = std::max(range.row1, 1);
    const int r2 = std::min(range.row2 < 0 ? maxRows() : range.row2, maxRows());
    // Cells that shared a format before share the changed one afterwards.
    std::map<const GridCellFormat*, std::shared_ptr<const GridCellFormat>> done;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            auto& fmt = m_rows[size_t(r - 1)].cells[size_t(c - 1)].format;
            auto it = done.find(fmt.get());
            if (it == done.end()) {
                GridCellFormat copy = fmt ? *fmt : GridCellFormat{};
                set(copy);
                it = done.emplace(fmt.get(), std::make_shared<const GridCellFormat>(copy)).first;
            }
            fmt = it->second;
        }
    }
    if (c1 <= c2 && r1 <= r2)
        notifyChanged(c1, r1, c2, r2);
}

template <typename T>
const T& GridModel::resolve(int col, int row, std::optional<T> GridCellFormat::*field) const
{
    if (isValidCell(col, row)) {
        const auto& fmt = m_rows[size_t(row - 1)].cells[size_t(col - 1)].format;
        if (fmt && ((*fmt).*field))
            return *((*fmt).*field);
    }
    if (col >= 1 && col <= maxCols()) {
        const auto& f = m_columns[size_t(col - 1)].format.*field;
        if (f)
            return *f;
    }
    return *(m_default.*field);
}

const GridCellType& GridModel::cellType(int col, int row) const
{
    return resolve(col, row, &GridCellFormat::type);
}

Qt::Alignment GridModel::alignment(int col, int row) const
{
    Qt::Alignment a = resolve(col, row, &GridCellFormat::alignment);
    if (!(a & Qt::AlignHorizontal_Mask)) {
        switch (cellType(col, row).kind) {
        case GridCellType::Numeric:
            a |= Qt::AlignRight;
            break;
        case GridCellType::CheckBox:
        case GridCellType::Button:
        case GridCellType::Picture:
            a |= Qt::AlignHCenter;
            break;
        default:
            a |= Qt::AlignLeft;
        }
    }
    if (!(a & Qt::AlignVertical_Mask))
        a |= Qt::AlignVCenter;
    return a;
}

bool GridModel::isLocked(int col, int row) const
{
    return resolve(col, row, &GridCellFormat::locked);
}

bool GridModel::isEditable(int col, int row) const
{
    if (m_readOnly || !isValidCell(col, row))
        return false;
    if (m_protected && isLocked(col, row))
        return false;
    return cellType(col, row).kind != GridCellType::StaticText &&
           cellType(col, row).kind != GridCellType::Picture;
}

QColor GridModel::backColor(int col, int row) const
{
    const bool lockedShown = m_protected && m_lockedBack.isValid() && isLocked(col, row);
    if (lockedShown)
        return m_lockedBack;
    if (isValidCell(col, row)) {
        const auto& fmt = m_rows[size_t(row - 1)].cells[size_t(col - 1)].format;
        if (fmt && fmt->backColor)
            return *fmt->backColor;
    }
    if (col >= 1 && col <= maxCols() && m_columns[size_t(col - 1)].format.backColor)
        return *m_columns[size_t(col - 1)].format.backColor;
    const QColor& band = row % 2 == 1 ? m_bandOdd : m_bandEven;
    if (band.isValid())
        return band;
    return *m_default.backColor;
}

QColor GridModel::foreColor(int col, int row) const
{
    if (m_protected && m_lockedFore.isValid() && isLocked(col, row))
        return m_lockedFore;
    return resolve(col, row, &GridCellFormat::foreColor);
}

QFont GridModel::font(int col, int row) const
{
    return resolve(col, row, &GridCellFormat::font);
}

void GridModel::setDefaultFont(const QFont& font)
{
    m_default.font = font;
    notifyChanged(1, 1, maxCols(), maxRows());
}

void GridModel::setProtected(bool on)
{
    m_protected = on;
    notifyChanged(1, 1, maxCols(), maxRows());
}

void GridModel::setReadOnly(bool on)
{
    m_readOnly = on;
}

void GridModel::setLockedColors(const QColor& back, const QColor& fore)
{
    m_lockedBack = back;
    m_lockedFore = fore;
    notifyChanged(1, 1, maxCols(), maxRows());
}

void GridModel::setBandColors(const QColor& odd, const QColor& even)
{
    m_bandOdd = odd;
    m_bandEven = even;
    notifyChanged(1, 1, maxCols(), maxRows());
}

QString GridModel::columnHeaderText(int col) const
{
    if (col < 1 || col > maxCols())
        return {};
    const Column& c = m_columns[size_t(col - 1)];
    return c.headerSet ? c.header : columnLetters(col);
}

void GridModel::setColumnHeaderText(int col, const QString& text)
{
    if (col < 1 || col > maxCols())
        return;
    m_columns[size_t(col - 1)].header = text;
    m_columns[size_t(col - 1)].headerSet = true;
    emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
}

QString GridModel::rowHeaderText(int row) const
{
    if (row < 1 || row > maxRows())
        return {};
    const Row& r = m_rows[size_t(row - 1)];
    return r.headerSet ? r.header : QString::number(row);
}

void GridModel::setRowHeaderText(int row, const QString& text)
{
    if (row < 1 || row > maxRows())
        return;
    m_rows[size_t(row - 1)].header = text;
    m_rows[size_t(row - 1)].headerSet = true;
    emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
}

double GridModel::columnWidth(int col) const
{
    return col >= 1 && col <= maxCols() ? m_columns[size_t(col - 1)].width : 0.0;
}

void GridModel::setColumnWidthValue(int col, double width)
{
    if (col >= 1 && col <= maxCols())
        m_columns[size_t(col - 1)].width = width;
}

double GridModel::rowHeight(int row) const
{
    return row >= 1 && row <= maxRows() ? m_rows[size_t(row - 1)].height : -1.0;
}

void GridModel::setRowHeightValue(int row, double points)
{
    if (row >= 1 && row <= maxRows())
        m_rows[size_t(row - 1)].height = points;
}

bool GridModel::hasBorderBelow(int row) const
{
    return row >= 1 && row <= maxRows() && m_rows[size_t(row - 1)].borderBelow;
}

void GridModel::setBorderBelow(int row, bool on)
{
    if (row < 1 || row > maxRows())
        return;
    m_rows[size_t(row - 1)].borderBelow = on;
    notifyChanged(1, row, maxCols(), row);
}

void GridModel::setImage(const QString& key, const QPixmap& pixmap)
{
    m_images.insert(key, pixmap);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : maxRows();
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : maxCols();
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole: {
        const auto kind = cellType(col, row).kind;
        if (kind == GridCellType::CheckBox || kind == GridCellType::Button ||
            kind == GridCellType::Picture)
            return {};
        return text(col, row);
    }
    case Qt::EditRole:
        return text(col, row);
    case Qt::BackgroundRole:
        return backColor(col, row);
    case Qt::ForegroundRole:
        return foreColor(col, row);
    case Qt::FontRole:
        return font(col, row);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(col, row));
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    const QString t = value.toString();
    if (text(col, row) == t)
        return true;
    setText(col, row, t);
    emit cellEdited(col, row);
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    if (isEditable(col, row) && cellType(col, row).kind != GridCellType::CheckBox &&
        cellType(col, row).kind != GridCellType::Button)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole || (role == Qt::ToolTipRole && m_headerTips))
        return orientation == Qt::Horizontal ? columnHeaderText(section + 1)
                                             : rowHeaderText(section + 1);
    if (role == Qt::FontRole)
        return *m_default.font;
    return {};
}
