#pragma once

#include "platform/ui/GridCellType.h"
#include "platform/ui/GridRange.h"
#include "platform/ui/GridSortKey.h"

#include <QPointer>
#include <QTableView>

class GridDelegate;
class GridModel;

// The spreadsheet-like grid behind every data grid of the programs.
//
// Rows and columns are 1-based; 0 stands for "none" (no active cell) and, in
// click events, for a header. The grid's own API spells "Col" and "Row" to
// stay apart from QTableView's 0-based, pixel-based functions of similar
// names. Column widths are in the grid's character units (the average
// character width of the grid font), row heights in points.
//
// Events keep the meanings of the original control: changed is raised only
// for edits by the user, never for setText; leaveCell may cancel the move or,
// by calling setActiveCell from the handler, send it to another cell. The
// keyboard going from the grid to another control of its window (a click, a
// turn of the wheel, Tab) leaves the cell too: leaveCell then names no new
// cell (0, 0), and a cancel keeps the keyboard in the cell and holds the
// click or the turn that took it, as a refusal anywhere holds it. A command
// of the window that takes no keyboard (a button that takes no focus, a
// button's letter, a menu command connected through ui::connectCommand)
// leaves the cell the same way before it acts. A right-click makes the cell
// under the pointer current as a left click does before cellRightClicked
// reports it; a right-click the leave refused reports nothing, so that no
// menu acts on a cell other than the one the user pointed at.
class Grid : public QTableView
{
    Q_OBJECT

public:
    enum class OperationMode {
        Normal,        // cells are edited; blocks may be selected
        RowMode,       // cells are edited; the whole active row is highlighted
        ReadOnly,      // the cursor moves from cell to cell; nothing is edited
        SingleSelect,  // one whole row is selected; nothing is edited
        ExtendedSelect // several rows may be selected; nothing is edited
    };
    enum class EnterAction { None, Down, Right, Next };
    // What a column holds, for the fit of the columns to their content
    // (setFitsToContent). Codes, 区分, 単位 and figures show whole and are
    // given their width first; texts (名称, 規格, 摘要) share at one width
    // what room those leave in the grid, drawn elided and whole in a
    // tooltip, and widen again as the grid widens; paths give way before
    // any other and are elided in the middle, so that a path cut short keeps
    // its start and its file. A figure the user types (単価) is as wide as
    // the largest value its cells take (their byte limit in digits, or a
    // numeric cell's range), so that a long price scrolled into view later
    // shows whole too. In a grid that names no column a text, the columns
    // with the longest texts give way as far as the widths the program gave
    // them.
    enum class ColKind { Whole, Figure, Text, Path };
    // Click kinds of cellRightClicked.
    enum RightClickKind { RightButtonDown = 1, RightButtonUp = 2, RightDoubleClick = 3 };

    // Suspends repainting and gathers change notifications while a window
    // fills the grid; nests.
    class RedrawSuspender
    {
    public:
        explicit RedrawSuspender(Grid& grid);
        ~RedrawSuspender();
        RedrawSuspender(const RedrawSuspender&) = delete;
        RedrawSuspender& operator=(const RedrawSuspender&) = delete;

    private:
        Grid& m_grid;
    };

    // While one lives, filling the grid by program raises no changed,
    // leaveCell or editModeChanged events; nests.
    class LoadingGuard
    {
    public:
        explicit LoadingGuard(Grid& grid);
        ~LoadingGuard();
        LoadingGuard(const LoadingGuard&) = delete;
        LoadingGuard& operator=(const LoadingGuard&) = delete;

    private:
        Grid& m_grid;
    };

    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    using QTableView::edit;
    // A column beyond the right edge comes into view by the texts before it
    // giving way, where that is enough, rather than by scrolling the codes
    // and names at the left out of view.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    [[nodiscard]] GridModel* gridModel() const { return m_model; }

    [[nodiscard]] int maxRows() const;
    void setMaxRows(int rows);
    [[nodiscard]] int maxCols() const;
    void setMaxCols(int cols);

    [[nodiscard]] QString text(int col, int row) const;
    void setText(int col, int row, const QString& text);
    // The text as the cell draws it: what its delegate makes of the stored
    // text (a list that stores its prices as read and formats the rows it
    // draws), which the fit measures and the tooltip shows.
    [[nodiscard]] QString shownText(int col, int row) const;
    // The number in a cell, separators ignored; 0 when it holds none.
    [[nodiscard]] double value(int col, int row) const;
    void setValue(int col, int row, double value);
    [[nodiscard]] bool isChecked(int col, int row) const;
    void setChecked(int col, int row, bool checked);
    // Position of the cell's text in its drop-down list, or -1.
    [[nodiscard]] int comboIndex(int col, int row) const;

    // Row operations carry the rows' texts, formats, heights and borders.
    void insertRows(int row, int count = 1);
    void deleteRows(int row, int count = 1);
    void swapRows(int row1, int row2);
    void moveBlock(int col1, int row1, int col2, int row2, int destCol, int destRow);
    void clearBlock(const GridRange& range, bool formatsToo = false);
    void sortBlock(const GridRange& range, const QList<GridSortKey>& keys);

    void setCellType(const GridRange& range, const GridCellType& type);
    void setAlignment(const GridRange& range, Qt::Alignment alignment);
    void setLocked(const GridRange& range, bool locked);
    void setBackColor(const GridRange& range, const QColor& color);
    void setForeColor(const GridRange& range, const QColor& color);
    void setCellFont(const GridRange& range, const QFont& font);
    [[nodiscard]] GridCellType cellType(int col, int row) const;
    [[nodiscard]] bool isLocked(int col, int row) const;
    [[nodiscard]] QColor backColor(int col, int row) const;
    [[nodiscard]] QColor foreColor(int col, int row) const;
    [[nodiscard]] QFont cellFont(int col, int row) const;

    // Locked cells refuse editing only while the grid is protected (the
    // default), and are then drawn in the locked colours when those are set.
    void setProtected(bool on);
    [[nodiscard]] bool isProtected() const;
    void setLockedColors(const QColor& back, const QColor& fore = {});
    void setBandColors(const QColor& oddRows, const QColor& evenRows);
    void setBorderBelow(int row, bool on = true);
    void setImage(const QString& key, const QPixmap& pixmap);

    [[nodiscard]] double colWidth(int col) const;
    // A width of 0 hides the column until a positive width is set. A width
    // set here is the program's, which fitting may widen, unless it is the
    // column's width already.
    void setColWidth(int col, double width);
    // A width the user set, by dragging the column's edge or, through this
    // call, restored by a window that remembers it: fitting leaves it as it
    // is. A window remembers its grid's widths only while one is the user's,
    // so that a grid the user never sized opens fitted to its own content.
    void setUserColWidth(int col, double width);
    [[nodiscard]] bool isUserColWidth(int col) const;
    [[nodiscard]] bool hasUserColWidths() const;
    // The program's width, as setColWidth gives it, for a column the user
    // sized too: 項目幅初期値 takes every column back from the user.
    void resetColWidth(int col, double width);
    // Whether the grid fits its columns to what they hold (on unless turned
    // off): whenever its rows are filled from none, once it shows them, each
    // column that is not the user's widens to show whole its header and the
    // cells of the rows in view, within the grid's own width
    // (ui::fitColumnsInView), as its ColKind says, so that every window's
    // lists open with their codes, 区分 and figures whole and in view. Rows
    // scrolled into view later widen the columns they need, measured alone;
    // the texts give way for them. As the grid is made wider or narrower,
    // its texts take or give the difference. At the first fit a code or
    // figure column gives the room its cells leave empty to texts cut short.
    // The current cell stays in view, texts before it giving way where that
    // keeps the codes and names at the left from being scrolled away.
    void setFitsToContent(bool on);
    [[nodiscard]] bool fitsToContent() const { return m_fitsToContent; }
    // Fits the columns anew to the rows in view, as when the list was filled
    // (from the event loop, once the grid shows): after 項目幅初期値, and as
    // a hidden column shows again, which no fit measured while it was hidden.
    void fitAgain();
    void setColKind(int col, ColKind kind);
    [[nodiscard]] ColKind colKind(int col) const;
    // The widest figure a column of figures the user types (ColKind::Figure)
    // shows where its cells' type sets no limit ("922,337,203,685,477"): the
    // fit keeps the column as wide as that, every digit counted as the
    // font's widest.
    void setColWidestFigure(int col, const QString& figure);
    [[nodiscard]] QString colWidestFigure(int col) const;
    // Headers that hold the user's own titles, of any length, give way as
    // texts do: a column asks of its header no more than a few characters,
    // the row headers take at most a few more, and a title cut short shows
    // whole in its tooltip.
    void setHeadersGiveWay(bool on);
    [[nodiscard]] bool headersGiveWay() const { return m_headersGiveWay; }
    // The width, in pixels, a column's header asks for when headers give way.
    [[nodiscard]] int givingHeaderPixels() const;
    // What the fit found a column of texts or paths to ask for, in pixels,
    // since its list was filled (0 before): a text narrowed to share its
    // room widens back to it as the grid grows.
    [[nodiscard]] int colWish(int col) const;
    void setColWish(int col, int pixels);
    [[nodiscard]] bool isColHidden(int col) const;
    void setColHidden(int col, bool hidden);
    [[nodiscard]] double rowHeightPoints(int row) const;
    void setRowHeightPoints(int row, double points);
    void setDefaultRowHeightPoints(double points);
    [[nodiscard]] int colWidthToPixels(double width) const;
    [[nodiscard]] double pixelsToColWidth(int pixels) const;
    // The pixels a column adds to its characters: text margins and grid line.
    [[nodiscard]] int cellPadding() const;

    void setColHeaderText(int col, const QString& text);
    [[nodiscard]] QString colHeaderText(int col) const;
    void setRowHeaderText(int row, const QString& text);
    [[nodiscard]] QString rowHeaderText(int row) const;
    void setColHeadersVisible(bool visible);
    void setRowHeadersVisible(bool visible);

    [[nodiscard]] int activeCol() const;
    [[nodiscard]] int activeRow() const;
    // Raises leaveCell like a move by the user. Called from a leaveCell
    // handler, it redirects the move being asked about. Called on the cell
    // whose edit is being taken, by a changed or editModeChanged handler
    // that refused the text (after its message), it keeps the caret there:
    // the move that ends the edit (Tab, Enter, an arrow, a click) does not
    // happen, so that what is typed next mends the cell.
    void setActiveCell(int col, int row);
    void selectBlock(int col1, int row1, int col2, int row2);
    // The selected block, or the active cell when nothing else is selected.
    [[nodiscard]] GridRange selectedBlock() const;
    [[nodiscard]] QList<int> selectedRows() const;

    [[nodiscard]] OperationMode operationMode() const { return m_mode; }
    void setOperationMode(OperationMode mode);
    [[nodiscard]] bool isEditing() const { return m_editor != nullptr; }
    void setEditMode(bool on);
    // Takes the text being typed in a cell, as leaving the cell takes it;
    // false when a handler refused it (keeping the caret in the cell), and a
    // command that stores the grid then does nothing else.
    [[nodiscard]] bool takeEdit();
    // The open editor (for input-method settings), or null.
    [[nodiscard]] QWidget* activeEditor() const;
    [[nodiscard]] EnterAction enterAction() const { return m_enterAction; }
    void setEnterAction(EnterAction action);
    // With this on, Enter on the last cell moves the focus to the next
    // control instead of staying.
    void setEnterLeavesAtLastCell(bool on);
    // Controls the keyboard goes to from the grid, or whose click acts,
    // without leaving its cell: a 閉じる whose question reads every cell
    // itself, so that the user can close without saving what a cell refuses.
    void setLeavesFreelyTo(const QList<QWidget*>& controls);

    // Tab-separated columns, newline-separated rows.
    [[nodiscard]] QString clipText(const GridRange& range) const;
    void setClipText(int col, int row, const QString& text);
    void copyBlock() const;
    // As the user's paste: locked cells are skipped, each text is fitted to
    // its cell's rules and every cell that changes raises changed.
    void pasteBlock();

    [[nodiscard]] bool isLoading() const { return m_loading > 0; }

signals:
    void changed(int col, int row);
    void leaveCell(int col, int row, int newCol, int newRow, bool* cancel);
    void editModeChanged(int col, int row, bool editing, bool changeMade);
    void cellClicked(int col, int row);
    void cellDoubleClicked(int col, int row);
    void cellRightClicked(int kind, int col, int row, const QPoint& globalPos);
    void buttonClicked(int col, int row);
    void comboSelectionChanged(int col, int row);
    // What was typed or pasted into an edit cell broke its rules (its
    // characters or its length) and was not taken.
    void inputRefused(int col, int row);
    void keyDown(int key, Qt::KeyboardModifiers modifiers, bool* cancel);
    void topLeftChanged(int col, int row);
    // The focus came to the grid from another control; not as it comes back
    // from the grid's own editor.
    void focusEntered();
    // The grid has fitted its columns to a list it shows, or widened them for
    // rows scrolled into view (setFitsToContent), for a window that grows to
    // show them all.
    void columnsFitted();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class GridDelegate;
    friend class GridSelectionModel;

    [[nodiscard]] QModelIndex approveMove(const QModelIndex& from, const QModelIndex& to);
    // Whether the focus going now is the keyboard leaving the grid for
    // another control of its window, which leaves the current cell.
    [[nodiscard]] bool leavesForAnotherControl(const QFocusEvent& event) const;
    void leaveForAnotherControl(Qt::FocusReason reason);
    // The grid's leave rule for a command of its window that takes no
    // keyboard (ui::leaveForCommand): the edit taken and the cell left as
    // for another control. A control the grid leaves freely to passes.
    [[nodiscard]] bool leaveForCommand(const QObject* command);
    // Asks leaveCell for the current cell with no new cell; refused or sent
    // to another cell, the caret goes where the handler put it and the
    // keyboard comes back to the grid: false then.
    [[nodiscard]] bool leaveCellForAnother();
    [[nodiscard]] bool keyDownCancelled(QKeyEvent* event);
    void performEnterAction();
    void moveOnFromEditor(CursorAction action);
    // Moves the caret for the user (Enter, Tab): unlike the program's
    // setActiveCell, such a move stays where a handler kept the caret.
    void moveCaret(const QModelIndex& target);
    void keepCaret();
    void takeKeyboardBack();
    // Whether a handler kept the caret in the current cell as the edit was
    // taken; answered once.
    [[nodiscard]] bool caretKept();
    void commitEditor();
    void toggleCheck(int col, int row);
    void comboSelected(int col, int row);
    void applyColWidth(int col);
    void applyRowHeight(int row);
    void syncRowHeights(int firstRow, int lastRow);
    void onSectionResized(int logical, int oldSize, int newSize);
    void emitTopLeft();
    [[nodiscard]] bool rowsSelected() const;
    void onRowsInserted(int first, int last);
    // Fits the columns when a fill is due one and has ended, and the grid
    // shows.
    void fitIfDue();
    void queueFit();
    // Widens the columns that rows come into view since the fit need.
    void fitRowsComingIntoView();
    // Scrolls the current cell's column into view when its row shows.
    void keepCurrentInView();

    GridModel* m_model = nullptr;
    GridDelegate* m_delegate = nullptr;
    QPointer<QWidget> m_editor;
    // The editor whose end is being reported, until it closes.
    QPointer<QWidget> m_endingEditor;
    // The cell whose edit is being taken (changed, editModeChanged), and
    // the one a handler kept the caret in then.
    QPersistentModelIndex m_takenIndex;
    QPersistentModelIndex m_keptCell;
    // The control whose click took the focus from the editor, and the one
    // that did as the edit being taken ended.
    QPointer<QWidget> m_clickedAway;
    QPointer<QWidget> m_takenFor;
    int m_keptCount = 0;
    QModelIndex m_editIndex;
    QString m_editOriginal;
    QPersistentModelIndex m_pressedButton;
    QList<QPointer<QWidget>> m_freeControls;
    QModelIndex m_redirect;
    QList<bool> m_hiddenCols;
    QList<bool> m_userCols;
    QList<ColKind> m_colKinds;
    QList<int> m_colWishes;
    QList<QString> m_colFigures;
    OperationMode m_mode = OperationMode::Normal;
    EnterAction m_enterAction = EnterAction::None;
    double m_defaultRowHeight = 12.0;
    int m_redrawOff = 0;
    int m_loading = 0;
    int m_topLeftCol = 0;
    int m_topLeftRow = 0;
    bool m_enterLeaves = false;
    bool m_inLeaveCell = false;
    // The right-click being taken was refused where it moved the caret: its
    // release opens no menu.
    bool m_rightClickRefused = false;
    bool m_programMove = false;
    bool m_focusFromEditor = false;
    bool m_moveAltered = false;
    bool m_dragging = false;
    bool m_applyingSizes = false;
    bool m_fitsToContent = true;
    bool m_headersGiveWay = false;
    bool m_fitDue = false;
    bool m_fitQueued = false;
    // The list shown has been fitted, from its rows measuredFirst through
    // measuredLast.
    bool m_fitted = false;
    bool m_widening = false;
    int m_measuredFirst = 1;
    int m_measuredLast = 0;
};
