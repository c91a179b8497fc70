#include "platform/ui/Grid.h"

#include "platform/ui/CommandLeaving.h"
#include "platform/ui/GridDelegate.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridTextValidator.h"
#include "platform/ui/GridWidth.h"
#include "platform/ui/KeyboardBack.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

// Every change of the current cell, whether by key, mouse, Tab in an editor
// or program, passes through setCurrentIndex; this is where the grid asks
// leaveCell before the move happens.
class GridSelectionModel : public QItemSelectionModel
{
public:
    GridSelectionModel(QAbstractItemModel* model, Grid* grid)
        : QItemSelectionModel(model, grid), m_grid(grid)
    {}

    void setCurrentIndex(const QModelIndex& index,
                         QItemSelectionModel::SelectionFlags command) override
    {
        if (m_grid->m_dragging)
            return;
        const QModelIndex from = currentIndex();
        const QModelIndex target = m_grid->approveMove(from, index);
        if (target != index) {
            m_grid->m_moveAltered = true;
            if (target == from)
                return;
            command = QItemSelectionModel::ClearAndSelect;
            if (m_grid->rowsSelected())
                command |= QItemSelectionModel::Rows;
        }
        QItemSelectionModel::setCurrentIndex(target, command);
    }

private:
    Grid* m_grid;
};

Grid::RedrawSuspender::RedrawSuspender(Grid& grid) : m_grid(grid)
{
    if (m_grid.m_redrawOff++ == 0)
        m_grid.setUpdatesEnabled(false);
    m_grid.m_model->beginBatch();
}

Grid::RedrawSuspender::~RedrawSuspender()
{
    m_grid.m_model->endBatch();
    if (--m_grid.m_redrawOff == 0) {
        m_grid.setUpdatesEnabled(true);
        m_grid.viewport()->update();
    }
    if (m_grid.m_fitDue)
        m_grid.queueFit();
}

Grid::LoadingGuard::LoadingGuard(Grid& grid) : m_grid(grid)
{
    ++m_grid.m_loading;
}

Grid::LoadingGuard::~LoadingGuard()
{
    --m_grid.m_loading;
    if (m_grid.m_fitDue)
        m_grid.queueFit();
}

namespace {

// The grid's headers, as the table view makes them, which can also end a
// title cut short in "…", so that the user knows to look at its tooltip.
class GridHeader final : public QHeaderView
{
public:
    GridHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
    {
        setSectionsClickable(true);
        setHighlightSections(true);
    }
    void setElides(bool on)
    {
        elides_ = on;
        viewport()->update();
    }

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        if (!elides_)
            return;
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
        const int room =
            (orientation() == Qt::Horizontal ? sectionSize(logicalIndex) : width()) - 2 * margin;
        option->text = option->fontMetrics.elidedText(option->text, Qt::ElideRight, room);
    }

private:
    bool elides_ = false;
};

} // namespace

Grid::Grid(QWidget* parent) : QTableView(parent), m_model(new GridModel(this))
{
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    m_model->setDefaultFont(font());
    setModel(m_model);
    QItemSelectionModel* old = selectionModel();
    setSelectionModel(new GridSelectionModel(m_model, this));
    delete old;
    m_delegate = new GridDelegate(this);
    setItemDelegate(m_delegate);

    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setOperationMode(OperationMode::Normal);
    setDefaultRowHeightPoints(m_defaultRowHeight);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &Grid::onSectionResized);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int logical) { emit cellClicked(logical + 1, 0); });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int logical) { emit cellDoubleClicked(logical + 1, 0); });
    connect(verticalHeader(), &QHeaderView::sectionClicked, this,
            [this](int logical) { emit cellClicked(0, logical + 1); });
    connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int logical) { emit cellDoubleClicked(0, logical + 1); });
    connect(m_model, &GridModel::cellEdited, this, [this](int col, int row) {
        if (!isLoading())
            emit changed(col, row);
    });
    connect(m_model, &GridModel::rowsRearranged, this, &Grid::syncRowHeights);
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { onRowsInserted(first, last); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &Grid::emitTopLeft);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &Grid::emitTopLeft);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &Grid::fitRowsComingIntoView);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (maxRows() == 0)
            m_fitted = false;
    });
    ui::setLeaveRule(this, [this](const QObject* command) { return leaveForCommand(command); });
}

Grid::~Grid() = default;

int Grid::maxRows() const
{
    return m_model->maxRows();
}

void Grid::setMaxRows(int rows)
{
    commitEditor();
    m_model->setMaxRows(rows);
}

int Grid::maxCols() const
{
    return m_model->maxCols();
}

void Grid::setMaxCols(int cols)
{
    const int old = maxCols();
    m_model->setMaxCols(cols);
    m_hiddenCols.resize(maxCols());
    m_userCols.resize(maxCols());
    m_colKinds.resize(maxCols());
    m_colWishes.resize(maxCols());
    m_colFigures.resize(maxCols());
    for (int c = old + 1; c <= maxCols(); ++c)
        applyColWidth(c);
}

QString Grid::text(int col, int row) const
{
    return m_model->text(col, row);
}

QString Grid::shownText(int col, int row) const
{
    if (const auto* delegate = qobject_cast<const GridDelegate*>(itemDelegate()))
        return delegate->shownText(col, row);
    return m_model->text(col, row);
}

void Grid::setText(int col, int row, const QString& text)
{
    m_model->setText(col, row, text);
    // An open editor would otherwise write its stale text back over this.
    if (m_editor && m_editIndex.column() == col - 1 && m_editIndex.row() == row - 1)
        m_delegate->setEditorData(m_editor, m_editIndex);
}

double Grid::value(int col, int row) const
{
    QString plain = text(col, row).trimmed();
    plain.remove(u',');
    bool ok = false;
    const double v = plain.toDouble(&ok);
    return ok ? v : 0.0;
}

void Grid::setValue(int col, int row, double value)
{
    const GridCellType& type = m_model->cellType(col, row);
    if (type.kind == GridCellType::Numeric)
        setText(col, row, GridTextValidator::formatNumber(type, value));
    else
        setText(col, row, QString::number(value, 'g', 15));
}

bool Grid::isChecked(int col, int row) const
{
    return text(col, row) == u"1";
}

void Grid::setChecked(int col, int row, bool checked)
{
    setText(col, row, checked ? QStringLiteral("1") : QStringLiteral("0"));
}

int Grid::comboIndex(int col, int row) const
{
    return int(m_model->cellType(col, row).items.indexOf(text(col, row)));
}

void Grid::insertRows(int row, int count)
{
    commitEditor();
    m_model->insertGridRows(row, count);
}

void Grid::deleteRows(int row, int count)
{
    commitEditor();
    m_model->deleteGridRows(row, count);
}

void Grid::swapRows(int row1, int row2)
{
    commitEditor();
    m_model->swapGridRows(row1, row2);
}

void Grid::moveBlock(int col1, int row1, int col2, int row2, int destCol, int destRow)
{
    commitEditor();
    m_model->moveBlock(col1, row1, col2, row2, destCol, destRow);
}

void Grid::clearBlock(const GridRange& range, bool formatsToo)
{
    m_model->clearBlock(range, formatsToo);
}

void Grid::sortBlock(const GridRange& range, const QList<GridSortKey>& keys)
{
    commitEditor();
    m_model->sortBlock(range, keys);
}

void Grid::setCellType(const GridRange& range, const GridCellType& type)
{
    m_model->applyFormat(range, [&type](GridCellFormat& f) { f.type = type; });
}

void Grid::setAlignment(const GridRange& range, Qt::Alignment alignment)
{
    m_model->applyFormat(range, [alignment](GridCellFormat& f) { f.alignment = alignment; });
}

void Grid::setLocked(const GridRange& range, bool locked)
{
    m_model->applyFormat(range, [locked](GridCellFormat& f) { f.locked = locked; });
}

void Grid::setBackColor(const GridRange& range, const QColor& color)
{
    m_model->applyFormat(range, [&color](GridCellFormat& f) { f.backColor = color; });
}

void Grid::setForeColor(const GridRange& range, const QColor& color)
{
    m_model->applyFormat(range, [&color](GridCellFormat& f) { f.foreColor = color; });
}

void Grid::setCellFont(const GridRange& range, const QFont& font)
{
    m_model->applyFormat(range, [&font](GridCellFormat& f) { f.font = font; });
}

GridCellType Grid::cellType(int col, int row) const
{
    return m_model->cellType(col, row);
}

bool Grid::isLocked(int col, int row) const
{
    return m_model->isLocked(col, row);
}

QColor Grid::backColor(int col, int row) const
{
    return m_model->backColor(col, row);
}

QColor Grid::foreColor(int col, int row) const
{
    return m_model->foreColor(col, row);
}

QFont Grid::cellFont(int col, int row) const
{
    return m_model->font(col, row);
}

void Grid::setProtected(bool on)
{
    m_model->setProtected(on);
}

bool Grid::isProtected() const
{
    return m_model->isProtected();
}

void Grid::setLockedColors(const QColor& back, const QColor& fore)
{
    m_model->setLockedColors(back, fore);
}

void Grid::setBandColors(const QColor& oddRows, const QColor& evenRows)
{
    m_model->setBandColors(oddRows, evenRows);
}

void Grid::setBorderBelow(int row, bool on)
{
    m_model->setBorderBelow(row, on);
}

void Grid::setImage(const QString& key, const QPixmap& pixmap)
{
    m_model->setImage(key, pixmap);
    viewport()->update();
}

// One character of a column width is a half-width character of the grid's
// font, as the widths were set for: the width of a digit, so that a column of
// ten characters shows a ten-digit code. (The average width of the Japanese
// fonts of Linux desktops counts their full-width glyphs; it is used only for
// a font that has no digit.)
static double charUnit(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const double digit = metrics.horizontalAdvance(QLatin1Char('0'));
    const double unit = digit > 0 ? digit : metrics.averageCharWidth();
    return unit > 0 ? unit : 7.0;
}

// A width of n characters shows n characters: the cell's text margins and
// its grid line come on top.
int Grid::cellPadding() const
{
    return 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
}

int Grid::colWidthToPixels(double width) const
{
    if (width <= 0)
        return 0;
    return int(std::lround(width * charUnit(font()))) + cellPadding();
}

double Grid::pixelsToColWidth(int pixels) const
{
    return std::max(0, pixels - cellPadding()) / charUnit(font());
}

double Grid::colWidth(int col) const
{
    return m_model->columnWidth(col);
}

void Grid::setColWidth(int col, double width)
{
    if (col < 1 || col > maxCols())
        return;
    width = std::max(width, 0.0);
    // The program taking a column to another width takes it from the user;
    // the same width given again (a column shown again) leaves it theirs.
    if (width != colWidth(col))
        m_userCols[col - 1] = false;
    m_model->setColumnWidthValue(col, width);
    applyColWidth(col);
}

void Grid::setUserColWidth(int col, double width)
{
    if (col < 1 || col > maxCols())
        return;
    setColWidth(col, width);
    m_userCols[col - 1] = true;
}

bool Grid::isUserColWidth(int col) const
{
    return col >= 1 && col <= maxCols() && m_userCols[col - 1];
}

bool Grid::hasUserColWidths() const
{
    return m_userCols.contains(true);
}

void Grid::resetColWidth(int col, double width)
{
    if (col < 1 || col > maxCols())
        return;
    setColWidth(col, width);
    m_userCols[col - 1] = false;
}

void Grid::setFitsToContent(bool on)
{
    m_fitsToContent = on;
    if (!on)
        m_fitDue = false;
}

void Grid::fitAgain()
{
    if (!m_fitsToContent || maxRows() == 0)
        return;
    m_fitDue = true;
    m_fitted = false;
    m_colWishes.fill(0);
    queueFit();
}

void Grid::setColKind(int col, ColKind kind)
{
    if (col < 1 || col > maxCols())
        return;
    m_colKinds[col - 1] = kind;
    viewport()->update();
}

namespace {

// What headers that give way keep, in characters of width: enough to tell
// the titles apart, as little as keeps the values beside them in view.
constexpr double ColumnHeaderChars = 8;
constexpr double RowHeaderChars = 16;

} // namespace

void Grid::setHeadersGiveWay(bool on)
{
    m_headersGiveWay = on;
    m_model->setHeaderTips(on);
    verticalHeader()->setMaximumWidth(on ? colWidthToPixels(RowHeaderChars) : QWIDGETSIZE_MAX);
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()})
        static_cast<GridHeader*>(header)->setElides(on);
}

int Grid::givingHeaderPixels() const
{
    return colWidthToPixels(ColumnHeaderChars);
}

Grid::ColKind Grid::colKind(int col) const
{
    return col >= 1 && col <= maxCols() ? m_colKinds[col - 1] : ColKind::Whole;
}

void Grid::setColWidestFigure(int col, const QString& figure)
{
    if (col >= 1 && col <= maxCols())
        m_colFigures[col - 1] = figure;
}

QString Grid::colWidestFigure(int col) const
{
    return col >= 1 && col <= maxCols() ? m_colFigures[col - 1] : QString();
}

int Grid::colWish(int col) const
{
    return col >= 1 && col <= maxCols() ? m_colWishes[col - 1] : 0;
}

void Grid::setColWish(int col, int pixels)
{
    if (col >= 1 && col <= maxCols())
        m_colWishes[col - 1] = pixels;
}

void Grid::onRowsInserted(int first, int last)
{
    // Rows added to a list that has some are the user's or a command's; only
    // a list filled from none is a new one to fit.
    if (!m_fitsToContent || first != 0 || maxRows() != last + 1)
        return;
    m_fitDue = true;
    m_fitted = false;
    m_colWishes.fill(0);
    // The fit waits for the event loop: a window sets some texts of a list
    // it fills after the rows and after the guards of the fill (the choices
    // its combo cells start on, a row's totals), all before it returns.
    queueFit();
}

void Grid::queueFit()
{
    if (m_fitQueued)
        return;
    m_fitQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_fitQueued = false;
            fitIfDue();
        },
        Qt::QueuedConnection);
}

void Grid::fitIfDue()
{
    // Rows in view are known only once the grid shows; until then the fit
    // stays due, for showEvent.
    if (!m_fitDue || m_redrawOff > 0 || m_loading > 0 || !isVisible())
        return;
    m_fitDue = false;
    if (m_fitsToContent && maxRows() > 0) {
        const QScopedValueRollback widening(m_widening, true);
        ui::fitColumnsInView(*this);
        const ui::GridRows measured = ui::rowsInView(*this);
        m_measuredFirst = measured.first;
        m_measuredLast = measured.last;
        m_fitted = true;
        keepCurrentInView();
        emit columnsFitted();
    }
}

void Grid::fitRowsComingIntoView()
{
    if (!m_fitted || m_widening || m_fitDue || !m_fitsToContent || m_redrawOff > 0 ||
        m_loading > 0 || !isVisible())
        return;
    const ui::GridRows view = ui::rowsInView(*this);
    if (view.isEmpty() || (view.first >= m_measuredFirst && view.last <= m_measuredLast))
        return;
    // Only the rows not measured yet are: a screen's worth at most, however
    // far the list was scrolled.
    std::vector<ui::GridRows> fresh;
    if (view.last < m_measuredFirst - 1 || view.first > m_measuredLast + 1) {
        fresh.push_back(view);
        m_measuredFirst = view.first;
        m_measuredLast = view.last;
    } else {
        if (view.first < m_measuredFirst)
            fresh.push_back({view.first, m_measuredFirst - 1});
        if (view.last > m_measuredLast)
            fresh.push_back({m_measuredLast + 1, view.last});
        m_measuredFirst = std::min(m_measuredFirst, view.first);
        m_measuredLast = std::max(m_measuredLast, view.last);
    }
    const QScopedValueRollback widening(m_widening, true);
    if (ui::widenColumnsForRows(*this, width(), fresh)) {
        keepCurrentInView();
        emit columnsFitted();
    }
}

void Grid::keepCurrentInView()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const QRect cell = visualRect(current);
    const QRect view = viewport()->rect();
    // A current row the user scrolled away from stays where they put it.
    if (cell.bottom() < view.top() || cell.top() > view.bottom())
        return;
    if (cell.left() >= view.left() && cell.right() <= view.right())
        return;
    updateGeometries();
    scrollTo(current);
}

void Grid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (index.isValid() && m_fitsToContent && !m_widening) {
        const QScopedValueRollback widening(m_widening, true);
        if (ui::narrowTextsToShow(*this, index.column() + 1))
            updateGeometries();
    }
    QTableView::scrollTo(index, hint);
}

bool Grid::isColHidden(int col) const
{
    return col >= 1 && col <= maxCols() && m_hiddenCols[col - 1];
}

void Grid::setColHidden(int col, bool hidden)
{
    if (col < 1 || col > maxCols())
        return;
    const bool shows = m_hiddenCols[col - 1] && !hidden;
    m_hiddenCols[col - 1] = hidden;
    applyColWidth(col);
    // No fit measured the column while it was hidden: its codes would show
    // at the width it was hidden with.
    if (shows && m_fitted)
        fitAgain();
}

void Grid::applyColWidth(int col)
{
    const bool wasApplying = std::exchange(m_applyingSizes, true);
    const double width = m_model->columnWidth(col);
    if (m_hiddenCols[col - 1] || width <= 0) {
        hideColumn(col - 1);
    } else {
        showColumn(col - 1);
        QTableView::setColumnWidth(col - 1, colWidthToPixels(width));
    }
    m_applyingSizes = wasApplying;
}

void Grid::onSectionResized(int logical, int /*oldSize*/, int newSize)
{
    // Only a drag by the user reaches here unguarded; the stored width then
    // follows the new pixel size.
    if (m_applyingSizes || newSize <= 0 || isColHidden(logical + 1))
        return;
    m_model->setColumnWidthValue(logical + 1, pixelsToColWidth(newSize));
    m_userCols[logical] = true;
}

double Grid::rowHeightPoints(int row) const
{
    const double h = m_model->rowHeight(row);
    return h < 0 ? m_defaultRowHeight : h;
}

static int pointsToPixels(const QWidget* w, double points)
{
    return int(std::lround(points * w->logicalDpiY() / 72.0));
}

void Grid::setRowHeightPoints(int row, double points)
{
    if (row < 1 || row > maxRows())
        return;
    m_model->setRowHeightValue(row, points);
    applyRowHeight(row);
}

void Grid::applyRowHeight(int row)
{
    const int px = pointsToPixels(this, rowHeightPoints(row));
    if (verticalHeader()->sectionSize(row - 1) != px)
        QTableView::setRowHeight(row - 1, px);
}

void Grid::setDefaultRowHeightPoints(double points)
{
    m_defaultRowHeight = points;
    verticalHeader()->setDefaultSectionSize(pointsToPixels(this, points));
    syncRowHeights(1, maxRows());
}

void Grid::syncRowHeights(int firstRow, int lastRow)
{
    for (int r = firstRow; r <= lastRow; ++r)
        applyRowHeight(r);
}

void Grid::setColHeaderText(int col, const QString& text)
{
    m_model->setColumnHeaderText(col, text);
}

QString Grid::colHeaderText(int col) const
{
    return m_model->columnHeaderText(col);
}

void Grid::setRowHeaderText(int row, const QString& text)
{
    m_model->setRowHeaderText(row, text);
}

QString Grid::rowHeaderText(int row) const
{
    return m_model->rowHeaderText(row);
}

void Grid::setColHeadersVisible(bool visible)
{
    horizontalHeader()->setVisible(visible);
}

void Grid::setRowHeadersVisible(bool visible)
{
    verticalHeader()->setVisible(visible);
}

int Grid::activeCol() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

int Grid::activeRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

bool Grid::rowsSelected() const
{
    return selectionBehavior() == QAbstractItemView::SelectRows;
}

void Grid::setActiveCell(int col, int row)
{
    const QModelIndex target = m_model->index(row - 1, col - 1);
    if (m_inLeaveCell) {
        m_redirect = target;
        return;
    }
    if (!target.isValid())
        return;
    if (m_takenIndex.isValid() && target == m_takenIndex) {
        keepCaret();
        return;
    }
    const QScopedValueRollback programMove(m_programMove, true);
    moveCaret(target);
}

void Grid::moveCaret(const QModelIndex& target)
{
    QItemSelectionModel::SelectionFlags command = QItemSelectionModel::ClearAndSelect;
    if (rowsSelected())
        command |= QItemSelectionModel::Rows;
    selectionModel()->setCurrentIndex(target, command);
    scrollTo(currentIndex());
}

void Grid::keepCaret()
{
    m_keptCell = m_takenIndex;
    // The edit was taken as a click on another control took the focus: that
    // click does nothing else.
    if (m_takenFor && m_takenFor != this && !isAncestorOf(m_takenFor) &&
        m_takenFor->window() == window())
        ui::holdClick(m_takenFor);
    // Only the move that ends this edit stays: it comes in the same event
    // (the key, or the click that took the focus from the editor), and the
    // user's next move, once the event loop has the control again, is free.
    const int kept = ++m_keptCount;
    QMetaObject::invokeMethod(
        this,
        [this, kept] {
            if (kept == m_keptCount)
                m_keptCell = QPersistentModelIndex();
            takeKeyboardBack();
        },
        Qt::QueuedConnection);
}

// The message that refused the cell took the keyboard, and the editor it
// left has closed: when the window is active again Qt would give the keyboard
// to the first control of the window, where the mend typed next replaced a
// code. It comes back to the cell, or to the editor still open on it.
void Grid::takeKeyboardBack()
{
    if (!isEnabled() || !ui::showPagesOf(this))
        return;
    // The editor that closed may still be the window's holder, hidden until
    // it is deleted.
    const QWidget* holder = window()->focusWidget();
    if (holder && (holder == this || holder == m_editor))
        return;
    if (m_editor) {
        ui::giveKeyboardTo(m_editor);
        return;
    }
    // As it comes back from the grid's own editor: not an entry from
    // another control.
    m_focusFromEditor = true;
    ui::giveKeyboardTo(this);
}

bool Grid::takeEdit()
{
    const int kept = m_keptCount;
    setEditMode(false);
    return m_keptCount == kept;
}

bool Grid::caretKept()
{
    if (!m_keptCell.isValid())
        return false;
    const bool kept = m_keptCell == currentIndex();
    m_keptCell = QPersistentModelIndex();
    return kept;
}

void Grid::selectBlock(int col1, int row1, int col2, int row2)
{
    const QModelIndex tl = m_model->index(std::max(row1, 1) - 1, std::max(col1, 1) - 1);
    const QModelIndex br =
        m_model->index(std::min(row2, maxRows()) - 1, std::min(col2, maxCols()) - 1);
    if (!tl.isValid() || !br.isValid())
        return;
    selectionModel()->select(QItemSelection(tl, br), QItemSelectionModel::ClearAndSelect);
}

GridRange Grid::selectedBlock() const
{
    const QItemSelection sel = selectionModel()->selection();
    if (!sel.isEmpty()) {
        const QItemSelectionRange& r = sel.first();
        return GridRange::block(r.left() + 1, r.top() + 1, r.right() + 1, r.bottom() + 1);
    }
    return GridRange::cell(activeCol(), activeRow());
}

QList<int> Grid::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows.append(i.row() + 1);
    std::sort(rows.begin(), rows.end());
    return rows;
}

void Grid::setOperationMode(OperationMode mode)
{
    commitEditor();
    m_mode = mode;
    switch (mode) {
    case OperationMode::Normal:
        setSelectionMode(QAbstractItemView::ContiguousSelection);
        setSelectionBehavior(QAbstractItemView::SelectItems);
        break;
    case OperationMode::RowMode:
    case OperationMode::SingleSelect:
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        break;
    case OperationMode::ReadOnly:
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSelectionBehavior(QAbstractItemView::SelectItems);
        break;
    case OperationMode::ExtendedSelect:
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        break;
    }
    m_model->setReadOnly(mode == OperationMode::ReadOnly || mode == OperationMode::SingleSelect ||
                         mode == OperationMode::ExtendedSelect);
}

void Grid::setEditMode(bool on)
{
    if (!on) {
        commitEditor();
        return;
    }
    if (!isEditing() && currentIndex().isValid())
        edit(currentIndex(), QAbstractItemView::AllEditTriggers, nullptr);
}

QWidget* Grid::activeEditor() const
{
    return m_editor;
}

void Grid::setEnterAction(EnterAction action)
{
    m_enterAction = action;
}

void Grid::setEnterLeavesAtLastCell(bool on)
{
    m_enterLeaves = on;
}

bool Grid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (isEditing() && index != m_editIndex)
        commitEditor();
    const bool wasEditing = isEditing();
    const QString before = m_model->text(index.column() + 1, index.row() + 1);
    const bool opened = QTableView::edit(index, trigger, event);
    if (opened && !wasEditing && isEditing()) {
        m_editIndex = index;
        m_editOriginal = before;
        m_clickedAway = nullptr;
        m_editor->installEventFilter(this);
        if (!isLoading())
            emit editModeChanged(index.column() + 1, index.row() + 1, true, false);
    }
    return opened;
}

void Grid::commitData(QWidget* editor)
{
    if (!editor || editor != m_editor) {
        QTableView::commitData(editor);
        return;
    }
    const QScopedValueRollback taking(m_takenIndex, QPersistentModelIndex(m_editIndex));
    const QScopedValueRollback takenFor(m_takenFor, m_clickedAway);
    QTableView::commitData(editor);
}

void Grid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor && editor == m_editor) {
        m_editor = nullptr;
        const int col = m_editIndex.column() + 1;
        const int row = m_editIndex.row() + 1;
        const bool changeMade = m_model->text(col, row) != m_editOriginal;
        // Reported before the caret moves on (Tab), so that the end of the
        // edit comes before leaveCell, as it did.
        if (!isLoading()) {
            m_endingEditor = editor;
            const QScopedValueRollback taking(m_takenIndex, QPersistentModelIndex(m_editIndex));
            const QScopedValueRollback takenFor(m_takenFor, m_clickedAway);
            emit editModeChanged(col, row, false, changeMade);
            // A message shown there took the focus, and the editor, losing
            // it, has closed itself: the caret stays, as with any refusal.
            if (m_endingEditor != editor)
                return;
            m_endingEditor = nullptr;
        }
    } else if (editor && editor == m_endingEditor) {
        m_endingEditor = nullptr;
    } else if (editor) {
        // Closed already (the grid has one editor at a time): a Tab that
        // comes after it goes nowhere.
        return;
    }
    if (hint != QAbstractItemDelegate::EditNextItem &&
        hint != QAbstractItemDelegate::EditPreviousItem) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    moveOnFromEditor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious);
}

// Tab and Shift+Tab in an editor. The table view would open the editor of
// the cell asked for even where leaveCell kept the caret in the cell left,
// and what the user typed next to mend that cell went into its neighbour.
// The editor opens where the caret is once the move is decided: on the cell
// asked for, or on the one a handler sent the move to, and on none when the
// move was refused.
void Grid::moveOnFromEditor(CursorAction action)
{
    if (caretKept())
        return;
    const QPersistentModelIndex from = currentIndex();
    const QPersistentModelIndex asked = moveCursor(action, Qt::NoModifier);
    if (!asked.isValid())
        return;
    moveCaret(asked);
    const QModelIndex landed = currentIndex();
    if (!landed.isValid() || (landed == from && asked != from))
        return;
    if (landed.flags() & Qt::ItemIsEditable)
        edit(landed);
}

void Grid::commitEditor()
{
    if (!m_editor)
        return;
    QWidget* editor = m_editor;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QModelIndex Grid::approveMove(const QModelIndex& from, const QModelIndex& to)
{
    if (m_inLeaveCell || !from.isValid() || !to.isValid() || from == to)
        return to;
    commitEditor();
    if (!m_programMove && caretKept())
        return from;
    if (isLoading())
        return to;
    bool cancel = false;
    m_redirect = QModelIndex();
    m_inLeaveCell = true;
    emit leaveCell(from.column() + 1, from.row() + 1, to.column() + 1, to.row() + 1, &cancel);
    m_inLeaveCell = false;
    if (m_redirect.isValid())
        return std::exchange(m_redirect, QModelIndex());
    return cancel ? from : to;
}

bool Grid::keyDownCancelled(QKeyEvent* event)
{
    bool cancel = false;
    emit keyDown(event->key(), event->modifiers(), &cancel);
    return cancel;
}

void Grid::performEnterAction()
{
    if (caretKept())
        return;
    const int col = activeCol();
    const int row = activeRow();
    if (m_enterAction == EnterAction::None || col == 0)
        return;
    const auto nextVisibleCol = [this](int from) {
        for (int c = from; c <= maxCols(); ++c)
            if (!isColumnHidden(c - 1))
                return c;
        return 0;
    };
    int nextCol = col;
    int nextRow = row;
    switch (m_enterAction) {
    case EnterAction::Down:
        nextRow = row < maxRows() ? row + 1 : 0;
        break;
    case EnterAction::Right:
        nextCol = nextVisibleCol(col + 1);
        break;
    case EnterAction::Next:
        nextCol = nextVisibleCol(col + 1);
        if (nextCol == 0 && row < maxRows()) {
            nextCol = nextVisibleCol(1);
            nextRow = row + 1;
        }
        break;
    case EnterAction::None:
        break;
    }
    if (nextCol == 0 || nextRow == 0) {
        // QAbstractItemView would turn this into a move to the next cell.
        if (m_enterLeaves)
            QWidget::focusNextPrevChild(true);
        return;
    }
    moveCaret(m_model->index(nextRow - 1, nextCol - 1));
}

void Grid::toggleCheck(int col, int row)
{
    if (!m_model->isEditable(col, row))
        return;
    m_model->setData(m_model->index(row - 1, col - 1),
                     isChecked(col, row) ? QStringLiteral("0") : QStringLiteral("1"), Qt::EditRole);
}

void Grid::comboSelected(int col, int row)
{
    emit comboSelectionChanged(col, row);
}

void Grid::inputMethodEvent(QInputMethodEvent* event)
{
    const bool wasEditing = isEditing();
    QTableView::inputMethodEvent(event);
    // The view opens a closed cell's editor on what an input method commits
    // but hands the editor nothing of it: a character committed with no
    // composition before it (a direct full-width mode, ５ by ５) was lost, and
    // ５０００ went into the cell as 000.
    if (wasEditing || !m_editor || event->commitString().isEmpty())
        return;
    QWidget* editor = m_editor->focusProxy() ? m_editor->focusProxy() : m_editor.data();
    QInputMethodEvent committed;
    committed.setCommitString(event->commitString());
    QCoreApplication::sendEvent(editor, &committed);
}

void Grid::keyPressEvent(QKeyEvent* event)
{
    if (keyDownCancelled(event))
        return;
    const int col = activeCol();
    const int row = activeRow();
    if (event == QKeySequence::Copy) {
        copyBlock();
        return;
    }
    if (event == QKeySequence::Paste) {
        pasteBlock();
        return;
    }
    if (col > 0 && !isEditing()) {
        const auto kind = m_model->cellType(col, row).kind;
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
            if (kind == GridCellType::CheckBox) {
                toggleCheck(col, row);
                return;
            }
            if (kind == GridCellType::Button) {
                if (m_model->isEditable(col, row))
                    emit buttonClicked(col, row);
                return;
            }
        }
        if (kind == GridCellType::CheckBox || kind == GridCellType::Button) {
            // These cells have no editor; typing must not open one.
            if (!event->text().isEmpty() && event->text().at(0).isPrint())
                return;
        }
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        performEnterAction();
        return;
    }
    QTableView::keyPressEvent(event);
}

void Grid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const int col = index.isValid() ? index.column() + 1 : 0;
    const int row = index.isValid() ? index.row() + 1 : 0;
    const bool right = event->button() == Qt::RightButton;
    if (right) {
        m_rightClickRefused = false;
        if (!index.isValid())
            return;
    }
    // A right-click moves the caret as a left click does, through leaveCell:
    // a menu it opens acts on the row under the pointer, not on the one the
    // caret was in. Within a block of selected rows it keeps the block.
    m_moveAltered = false;
    QTableView::mousePressEvent(event);
    if (m_moveAltered) {
        // The move was refused or redirected: the selection follows the
        // active cell, not the pointer.
        QItemSelectionModel::SelectionFlags command = QItemSelectionModel::ClearAndSelect;
        if (rowsSelected())
            command |= QItemSelectionModel::Rows;
        selectionModel()->select(currentIndex(), command);
        m_moveAltered = false;
        m_rightClickRefused = right;
        return;
    }
    if (right) {
        emit cellRightClicked(RightButtonDown, col, row, event->globalPosition().toPoint());
        return;
    }
    if (!index.isValid() || event->button() != Qt::LeftButton)
        return;
    const GridCellType& type = m_model->cellType(col, row);
    if (type.kind == GridCellType::CheckBox) {
        toggleCheck(col, row);
    } else if (type.kind == GridCellType::Button) {
        m_pressedButton = index;
    } else if (type.kind == GridCellType::ComboBox && m_model->isEditable(col, row) &&
               GridDelegate::comboArrowRect(visualRect(index))
                   .contains(event->position().toPoint())) {
        setEditMode(true);
        if (auto* combo = qobject_cast<QComboBox*>(m_editor.data()))
            combo->showPopup();
    }
}

void Grid::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging selects a block around the cell where the press began; the
    // active cell stays there, as it did.
    m_dragging = event->buttons() & Qt::LeftButton;
    QTableView::mouseMoveEvent(event);
    m_dragging = false;
}

void Grid::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const int col = index.isValid() ? index.column() + 1 : 0;
    const int row = index.isValid() ? index.row() + 1 : 0;
    if (event->button() == Qt::RightButton) {
        // Ends the view's press: a block the right-click kept stays selected.
        QTableView::mouseReleaseEvent(event);
        if (index.isValid() && !std::exchange(m_rightClickRefused, false))
            emit cellRightClicked(RightButtonUp, col, row, event->globalPosition().toPoint());
        return;
    }
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !index.isValid())
        return;
    const QPersistentModelIndex pressed = std::exchange(m_pressedButton, {});
    if (pressed.isValid() && pressed == index && m_model->isEditable(col, row))
        emit buttonClicked(col, row);
    emit cellClicked(col, row);
}

void Grid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    if (currentIndex() != index) {
        // The first click was refused by leaveCell or landed elsewhere.
        mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::RightButton) {
        m_rightClickRefused = false;
        emit cellRightClicked(RightDoubleClick, col, row, event->globalPosition().toPoint());
        return;
    }
    const GridCellType& type = m_model->cellType(col, row);
    if (type.kind == GridCellType::CheckBox)
        toggleCheck(col, row);
    const QString before = text(col, row);
    emit cellDoubleClicked(col, row);
    // A handler that acted on the double-click (moved on, rewrote the cell)
    // has taken it; otherwise it opens the editor as in any sheet.
    if (currentIndex() == index && text(col, row) == before && !isEditing() &&
        (m_model->flags(index) & Qt::ItemIsEditable))
        edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

bool Grid::eventFilter(QObject* watched, QEvent* event)
{
    // The editors are watched (edit). The focus going from one back to the
    // grid (the edit ended by Tab or Enter, a click on another cell) stays
    // within the grid: a window that puts the caret somewhere as the user
    // enters the grid would take it from the cell the user is working in.
    if (event->type() == QEvent::FocusOut && watched->parent() == viewport()) {
        if (QApplication::focusWidget() == this)
            m_focusFromEditor = true;
        // A click on another control ends the edit: that click does nothing
        // else if the edit is refused (keepCaret).
        const auto* focusOut = static_cast<QFocusEvent*>(event);
        const bool clicked = focusOut->reason() == Qt::MouseFocusReason;
        m_clickedAway = clicked ? QApplication::focusWidget() : nullptr;
        // Left for another control, the edit is taken before the cell is
        // left, as a move within the grid takes it; the delegate, hearing of
        // the focus after, finds the editor closed.
        if (watched == m_editor && leavesForAnotherControl(*focusOut)) {
            if (takeEdit())
                leaveForAnotherControl(focusOut->reason());
        }
    }
    return QTableView::eventFilter(watched, event);
}

void Grid::setLeavesFreelyTo(const QList<QWidget*>& controls)
{
    m_freeControls.clear();
    for (QWidget* control : controls)
        m_freeControls.append(control);
}

// The keyboard leaves the grid as the user takes it to another control of
// the window: by a click, the wheel, Tab or a control's letter. Not as the
// window loses it to another window, a menu or the menu bar, nor as the
// program moves it (a message's keyboard given back, a disabled grid).
bool Grid::leavesForAnotherControl(const QFocusEvent& event) const
{
    switch (event.reason()) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        break;
    default:
        return false;
    }
    if (ui::isGivingKeyboardBack() || ui::isLeftForCommand() || isLoading() || m_inLeaveCell ||
        !isEnabled() || !currentIndex().isValid())
        return false;
    const QWidget* next = QApplication::focusWidget();
    if (!next || next == this || isAncestorOf(next) || next->window() != window())
        return false;
    return std::none_of(m_freeControls.cbegin(), m_freeControls.cend(),
                        [next](const QPointer<QWidget>& free) { return free == next; });
}

void Grid::leaveForAnotherControl(Qt::FocusReason reason)
{
    QWidget* next = QApplication::focusWidget();
    if (leaveCellForAnother())
        return;
    // Refused, the grid keeps the keyboard, and the click or the turn of the
    // wheel that took it does nothing else.
    if (reason == Qt::MouseFocusReason && next && next->window() == window())
        ui::holdClick(next);
}

bool Grid::leaveForCommand(const QObject* command)
{
    const bool free =
        std::any_of(m_freeControls.cbegin(), m_freeControls.cend(),
                    [command](const QPointer<QWidget>& control) { return control == command; });
    if (free || isLoading() || m_inLeaveCell || !isEnabled() || !currentIndex().isValid())
        return true;
    return takeEdit() && leaveCellForAnother();
}

bool Grid::leaveCellForAnother()
{
    const QModelIndex from = currentIndex();
    bool cancel = false;
    m_redirect = QModelIndex();
    {
        const QScopedValueRollback inLeave(m_inLeaveCell, true);
        emit leaveCell(from.column() + 1, from.row() + 1, 0, 0, &cancel);
    }
    const QModelIndex redirect = std::exchange(m_redirect, QModelIndex());
    if (!cancel && !redirect.isValid())
        return true;
    if (redirect.isValid() && redirect != currentIndex()) {
        const QScopedValueRollback inLeave(m_inLeaveCell, true);
        moveCaret(redirect);
    }
    QMetaObject::invokeMethod(
        this, [this] { takeKeyboardBack(); }, Qt::QueuedConnection);
    return false;
}

void Grid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    if (!std::exchange(m_focusFromEditor, false))
        emit focusEntered();
}

void Grid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    if (!isEditing() && leavesForAnotherControl(*event))
        leaveForAnotherControl(event->reason());
}

void Grid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    // A grid shown as a page of a stack or a tab gets its size from the
    // layout after its show event: measured now, the rows in view and the
    // room beside the columns would be those of its old size.
    if (m_fitDue)
        queueFit();
}

void Grid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    if (m_fitted && !m_widening && m_fitsToContent && m_redrawOff == 0 && m_loading == 0 &&
        event->size().width() != event->oldSize().width()) {
        const QScopedValueRollback widening(m_widening, true);
        if (ui::shareRoomAmongTexts(*this))
            emit columnsFitted();
    }
    // A grid made higher shows rows no fit has measured.
    fitRowsComingIntoView();
}

void Grid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_model->setDefaultFont(font());
        for (int c = 1; c <= maxCols(); ++c)
            applyColWidth(c);
    }
}

void Grid::emitTopLeft()
{
    const int col = columnAt(0) + 1;
    const int row = rowAt(0) + 1;
    if (col == m_topLeftCol && row == m_topLeftRow)
        return;
    m_topLeftCol = col;
    m_topLeftRow = row;
    emit topLeftChanged(col, row);
}

QString Grid::clipText(const GridRange& range) const
{
    const int c1 = range.isAllColumns() ? 1 : range.col1;
    const int c2 = range.isAllColumns() ? maxCols() : range.col2;
    const int r1 = range.isWholeColumns() ? 1 : range.row1;
    const int r2 = range.isWholeColumns() ? maxRows() : range.row2;
    QStringList lines;
    for (int r = r1; r <= r2; ++r) {
        QStringList cells;
        for (int c = c1; c <= c2; ++c)
            cells.append(text(c, r));
        lines.append(cells.join(u'\t'));
    }
    return lines.join(u'\n');
}

static QList<QStringList> splitClip(const QString& clip)
{
    QString t = clip;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (t.endsWith(u'\n'))
        t.chop(1);
    QList<QStringList> rows;
    if (t.isEmpty())
        return rows;
    for (const QString& line : t.split(u'\n'))
        rows.append(line.split(u'\t'));
    return rows;
}

void Grid::setClipText(int col, int row, const QString& text)
{
    const QList<QStringList> rows = splitClip(text);
    RedrawSuspender suspend(*this);
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            setText(col + int(c), row + int(r), rows[r][c]);
}

void Grid::copyBlock() const
{
    if (activeCol() == 0)
        return;
    QApplication::clipboard()->setText(clipText(selectedBlock()));
}

void Grid::pasteBlock()
{
    const GridRange target = selectedBlock();
    if (target.col1 <= 0 || target.row1 <= 0)
        return;
    commitEditor();
    const QList<QStringList> rows = splitClip(QApplication::clipboard()->text());
    RedrawSuspender suspend(*this);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const int col = target.col1 + int(c);
            const int row = target.row1 + int(r);
            if (!m_model->isValidCell(col, row) || !m_model->isEditable(col, row))
                continue;
            const auto fitted = GridTextValidator::fitted(m_model->cellType(col, row), rows[r][c]);
            if (fitted)
                m_model->setData(m_model->index(row - 1, col - 1), *fitted, Qt::EditRole);
            else
                emit inputRefused(col, row);
        }
    }
}
