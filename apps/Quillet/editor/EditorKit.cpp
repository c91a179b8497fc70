/*
 * Supplies the widgets that editor dialogs share: buttons, hooked text boxes, preset grids, a rate
 * box and a formula entry. The rate box is a hooked box with a RituFilter on top, which drops
 * surplus decimal points from typed, converted and pasted input, passes the rest on to the box,
 * and checks the text when the focus leaves. FormulaEntry shows either one text box or a one-row
 * grid with a column for each condition, chosen once at construction. Its load and store move the
 * formulas between those widgets and a ClsTGyo row.
 */
#include "apps/Quillet/editor/EditorKit.h"

#include "base/ui/BoxLeaving.h"
#include "base/ui/CCText.h"
#include "base/ui/clsIME.h"
#include "conditional/core/ClsJKT.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/ui/JktUiKit.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/msg/MessageService.h"
#include "platform/text/Cp932.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridWidth.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace EditorKit {

// In a QDialog a push button is auto-default unless told otherwise, and Enter pressed in a text
// box could then click it.
QPushButton* button(const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

// Makes a line edit with a CCText attached. The limit goes to the hook, and a caller that needs
// further settings, as rituBox does, receives the hook through the optional pointer.
QLineEdit* hookedBox(QWidget* parent, int maxBytes, CCText** hook)
{
    auto* box = new QLineEdit(parent);
    auto* h = new CCText(box);
    h->Hook(box);
    h->MaxLength(maxBytes);
    h->SelectText(true);
    if (hook)
        *hook = h;
    return box;
}

// Equal stretches on both sides keep the buttons in the middle at any width.
QHBoxLayout* centredRow(std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* b : buttons)
        row->addWidget(b);
    row->addStretch();
    return row;
}

// True for OK alone; any other answer counts as no.
bool confirmDelete(const QString& prompt, const QString& title)
{
    return MsgBox(prompt, vbOKCancel | vbExclamation, title) == vbOK;
}

} // namespace EditorKit

namespace {

// Does nothing when the input method cannot be initialised for the widget.
void imeOff(QWidget* widget)
{
    clsIME ime;
    if (ime.Init(widget))
        ime.ImeOn(false);
}

// The filter is a child of the box it watches, so it goes when the box goes. letRituPass relies on
// this parentage to find it.
class RituFilter : public QObject
{
public:
    explicit RituFilter(QLineEdit* box) : QObject(box) {}

    // Keeps the control that is passed to ui::leftForReading when the focus leaves. It is held in
    // a QPointer, so it turns null if that control is destroyed first.
    void letPass(const QWidget* control) { free_ = control; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The box still sends events while it is destroyed (its focus goes),
        // when it is no longer a QLineEdit.
        auto* box = qobject_cast<QLineEdit*>(watched);
        // Events of any object other than the filter's own box pass through untouched.
        if (box == nullptr || watched != parent())
            return false;
        if (event->type() == QEvent::MouseButtonDblClick) {
            // Toggles the mark: "5" becomes "○", and a second double-click empties the box.
            // Returning true below keeps the box from selecting a word as it normally does.
            box->setText(box->text() == QStringLiteral("○") ? QString() : QStringLiteral("○"));
            // On to the next control, as Tab would.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // The event is delivered at once and passes through this filter again. It carries no
            // text, so typed() lets it through and the focus moves on.
            QCoreApplication::sendEvent(box, &tab);
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Paste is tested before typed(), because the key's own text is not the clipboard's
            // text; the box would otherwise paste unfiltered.
            if (key->matches(QKeySequence::Paste)) {
                paste(*box);
                return true;
            }
            return typed(*box, *key);
        }
        if (event->type() == QEvent::InputMethod)
            return converted(*box, *static_cast<QInputMethodEvent*>(event));
        if (event->type() == QEvent::ContextMenu)
            return contextMenu(*box, *static_cast<QContextMenuEvent*>(event));
        if (event->type() == QEvent::FocusOut && !refusing_ &&
            ui::leftForReading(*event, {free_.data()})) {
            QString text = box->text();
            // What is no number stays as typed and is named, here and at OK;
            // it was cleared without a word.
            if (const QString refused = EditorKit::rituRefusal(text); !refused.isEmpty()) {
                // The message box moves the focus about while it is open. The flag stops a further
                // FocusOut from raising the same message on top of it.
                refusing_ = true;
                MsgBox(refused, vbCritical, box->window()->windowTitle());
                refusing_ = false;
                ui::giveKeyboardBack(box);
                return false;
            }
            (void)JKTEditCom::CheckRituCell(text);
            box->setText(text);
        }
        return false;
    }

private:
    // A second point is swallowed however it comes: typed as "." or "．",
    // in an input method's conversion or in a paste, each is taken as its
    // keys typed one by one would be. The rest of the input goes on to the
    // box's hook, which filters it as it filters every input.
    bool typed(QLineEdit& box, const QKeyEvent& key)
    {
        // With "1.5" in the box and the cursor at its end, "." leaves nothing and the key is
        // swallowed. Keys without text, such as the arrows, compare equal and go on to the box.
        const QString input = key.text();
        const QString kept = onePoint(box, input);
        // Compared with the input in figure keys and not as typed, so a full-width character alone
        // does not count as a difference; only a dropped point does.
        if (kept == text::asFigureKeys(input))
            return false;
        if (!kept.isEmpty()) {
            // The remainder is sent as a new key press and meets this filter again. It now holds
            // no surplus point, so it passes and the exchange ends after one round.
            QKeyEvent rest(QEvent::KeyPress, 0, key.modifiers(), kept);
            QCoreApplication::sendEvent(&box, &rest);
        }
        return true;
    }

    bool converted(QLineEdit& box, const QInputMethodEvent& event)
    {
        const QString& commit = event.commitString();
        const QString kept = onePoint(box, commit);
        if (kept == text::asFigureKeys(commit))
            return false;
        // Preedit text, attributes and replacement range are carried over, so only the committed
        // string differs from what the input method sent.
        QInputMethodEvent rest(event.preeditString(), event.attributes());
        rest.setCommitString(kept, event.replacementStart(), event.replacementLength());
        QCoreApplication::sendEvent(&box, &rest);
        return true;
    }

    // The clipboard's first line, handed to the box as a conversion: the
    // hook takes it as it takes a paste.
    void paste(QLineEdit& box)
    {
        if (box.isReadOnly())
            return;
        const QString kept = onePoint(box, clipboardFirstLine());
        // Nothing is left when the clipboard is empty or held just a surplus point. Inserting an
        // empty string still deletes the selection, as a paste would: with the 5 of "1.5"
        // selected, pasting "." leaves "1.".
        if (kept.isEmpty()) {
            if (box.hasSelectedText())
                box.insert(QString());
            return;
        }
        QInputMethodEvent commit;
        commit.setCommitString(kept);
        QCoreApplication::sendEvent(&box, &commit);
    }

    // The box's menu with its paste taken as a paste by the keys is.
    bool contextMenu(QLineEdit& box, const QContextMenuEvent& event)
    {
        // The caller owns this menu. popup() returns at once, so the menu is left to delete itself
        // when it closes.
        QMenu* menu = box.createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // Qt wires the entry by signature, so only a disconnect by signature
        // finds it.
        for (QAction* action : menu->actions()) {
            // disconnect succeeds only for the entry wired to the box's paste slot, so that entry
            // alone is rewired and the others keep their action.
            if (QObject::disconnect(action, SIGNAL(triggered()), &box, SLOT(paste())))
                QObject::connect(action, &QAction::triggered, this,
                                 [this, edit = QPointer<QLineEdit>(&box)] {
                                     // The entry may be chosen after this call has returned, so
                                     // the box is held by a pointer that turns null if it is
                                     // destroyed.
                                     if (edit)
                                         paste(*edit);
                                 });
        }
        menu->popup(event.globalPos());
        // Reporting the event as handled keeps the box from opening its own menu as well.
        return true;
    }

    // Of input, in its figure keys, what the box takes: no point where the
    // box keeps one beside the text the input replaces, and none after the
    // input's own first.
    static QString onePoint(const QLineEdit& box, QStringView input)
    {
        // Works on the text that would remain without the selection, so a point that is about to
        // be replaced does not count: "." typed over a fully selected "1.5" is taken.
        QString kept = text::asFigureKeys(input);
        QString held = box.text();
        if (box.hasSelectedText())
            held.remove(box.selectionStart(), box.selectionLength());
        bool point = held.contains(u'.');
        // The index stays put after a removal, since the next character has moved into its place.
        // With "12" in the box, "3.4.5" gives "3.45": the first point is kept and the second
        // removed.
        for (qsizetype i = 0; i < kept.size();) {
            if (kept.at(i) == u'.') {
                if (point) {
                    kept.remove(i, 1);
                    continue;
                }
                point = true;
            }
            ++i;
        }
        return kept;
    }

    QPointer<const QWidget> free_;
    bool refusing_ = false;
};

} // namespace

namespace EditorKit {

// An empty result means that the text is accepted; otherwise it is the message to show.
QString rituRefusal(const QString& text)
{
    return JKTEditCom::RituRefusal(text, QStringLiteral("諸雑費率"));
}

QLineEdit* rituBox(QWidget* parent)
{
    CCText* hook = nullptr;
    QLineEdit* box = hookedBox(parent, 6, &hook);
    hook->LimitFlag(7);
    box->setMaximumWidth(80);
    // Qt runs the filter installed last first. It is added after the hook, so a surplus point is
    // gone before any filter installed earlier sees the input.
    box->installEventFilter(new RituFilter(box));
    return box;
}

// Does nothing for a box that rituBox did not make, as no RituFilter is among its children.
// dynamic_cast is used because the filter declares no Q_OBJECT, which qobject_cast needs.
void letRituPass(QLineEdit* rituBox, const QWidget* control)
{
    for (QObject* child : rituBox->children()) {
        if (auto* filter = dynamic_cast<RituFilter*>(child))
            filter->letPass(control);
    }
}

// A read-only list of code, name and specification; the number of rows is left to the caller.
Grid* choiceGrid(QWidget* parent)
{
    auto* grid = new Grid(parent);
    grid->setMaxCols(3);
    grid->setColHeaderText(1, QStringLiteral("コード"));
    grid->setColHeaderText(2, QStringLiteral("名称"));
    grid->setColHeaderText(3, QStringLiteral("規格"));
    grid->setCellType(GridRange::all(), GridCellType::staticText());
    grid->setOperationMode(Grid::OperationMode::ReadOnly);
    grid->setDefaultRowHeightPoints(15);
    grid->setMinimumSize(480, 160);
    return grid;
}

// Fills the caller's array and reports clicks by position: 0 追加, 1 削除, 2 上へ, 3 下へ.
QVBoxLayout* choiceButtons(QWidget* parent, std::array<QPushButton*, 4>& buttons,
                           const std::function<void(int)>& clicked)
{
    auto* column = new QVBoxLayout;
    const QString captions[4] = {QStringLiteral("追加"), QStringLiteral("削除"),
                                 QStringLiteral("上へ"), QStringLiteral("下へ")};
    for (int i = 0; i < 4; ++i) {
        buttons[std::size_t(i)] = button(captions[i], parent);
        // The callback is copied into the connection, so a temporary may be passed. What it refers
        // to must live as long as parent, whose destruction ends the connection.
        QObject::connect(buttons[std::size_t(i)], &QPushButton::clicked, parent,
                         [clicked, i] { clicked(i); });
        column->addWidget(buttons[std::size_t(i)]);
    }
    column->addStretch();
    return column;
}

// Only the sixth column, 指定数量, can be edited; the first five are static and locked.
Grid* componentGrid(QWidget* parent)
{
    auto* grid = new Grid(parent);
    grid->setMaxCols(6);
    const QString heads[6] = {QStringLiteral("コード"),   QStringLiteral("名称"),
                              QStringLiteral("規格"),     QStringLiteral("単位"),
                              QStringLiteral("基準数量"), QStringLiteral("指定数量")};
    for (int c = 1; c <= 6; ++c)
        grid->setColHeaderText(c, heads[c - 1]);
    grid->setCellType(GridRange::columns(1, 5), GridCellType::staticText());
    grid->setLocked(GridRange::columns(1, 5), true);
    grid->setCellType(GridRange::column(6), GridCellType::edit(0, GridCellType::Case::Lower));
    grid->setDefaultRowHeightPoints(15);
    grid->setEnterAction(Grid::EnterAction::Down);
    grid->setEnterLeavesAtLastCell(true);
    grid->setMinimumSize(520, 160);
    QObject::connect(grid, &Grid::focusEntered, grid, [grid] {
        // Entering the grid goes to the first editable cell. An active cell already in column 6
        // keeps its row, and a grid without rows is left alone.
        if (grid->activeCol() != 6 && grid->maxRows() > 0)
            grid->setActiveCell(6, 1);
        imeOff(grid);
    });
    return grid;
}

// Fits the columns first, because the width needed is measured from them. The minimum width can
// grow but not shrink: from 480, columns needing 700 with 600 available give 600, and columns
// needing 300 leave 480.
void fitColumns(Grid* grid)
{
    const int widest = ui::widestGridOnScreen(grid->window(), *grid);
    ui::fitColumnsToContent(*grid, widest);
    grid->setMinimumWidth(
        std::max(grid->minimumWidth(), std::min(ui::widthShowingAllColumns(*grid), widest)));
}

} // namespace EditorKit

// Without conditions just txtShiki is made, and with them just ssShiki. The other methods tell the
// two forms apart by which pointer is set.
FormulaEntry::FormulaEntry(const ClsKohoJoken& conditions, bool upper, double cellWidth,
                           QWidget* parent)
    : QWidget(parent), hasConditions_(conditions.Setteiflg == 1), count_(conditions.JokenCnt())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!hasConditions_) {
        txtShiki = EditorKit::hookedBox(this, 50);
        JktUiKit::forceLetterCase(txtShiki, upper);
        layout->addWidget(txtShiki);
        return;
    }
    ssShiki = new Grid(this);
    ssShiki->setMaxCols(count_);
    ssShiki->setMaxRows(1);
    ssShiki->setRowHeadersVisible(false);
    ssShiki->setCellType(
        GridRange::all(),
        GridCellType::edit(0, upper ? GridCellType::Case::Upper : GridCellType::Case::Lower));
    // The type is read back and set again so that the length limit is added while the letter case
    // chosen above is kept.
    GridCellType type = ssShiki->cellType(1, 1);
    type.maxChars = 50;
    ssShiki->setCellType(GridRange::all(), type);
    for (int i = 1; i <= count_; ++i) {
        const QString name = conditions.Joken(i);
        ssShiki->setColHeaderText(i, name.isEmpty() ? QStringLiteral(" ") : name);
        ssShiki->setColWidth(i, cellWidth);
    }
    ssShiki->setEnterAction(Grid::EnterAction::Right);
    ssShiki->setEnterLeavesAtLastCell(true);
    // The grid is as high as its heading and its one row, with room for the
    // horizontal scroll bar only while the cells are wider than the grid.
    ssShiki->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroll range greater than zero means that the cells do not fit, and only then is the bar's
    // height added. Row 0 is the table view's number for the grid's row 1.
    const auto fitHeight = [grid = ssShiki] {
        const QHeaderView* heading = grid->horizontalHeader();
        const QScrollBar* bar = grid->horizontalScrollBar();
        const int barHeight = bar->maximum() > bar->minimum() ? bar->sizeHint().height() : 0;
        grid->setFixedHeight(2 * grid->frameWidth() +
                             qMax(heading->minimumHeight(), heading->sizeHint().height()) +
                             grid->rowHeight(0) + barHeight);
    };
    fitHeight();
    // The range changes when the grid or its columns are resized, so the height is worked out
    // again then; the direct call above covers the initial state.
    connect(ssShiki->horizontalScrollBar(), &QScrollBar::rangeChanged, this, fitHeight);
    connect(ssShiki, &Grid::focusEntered, this, [this] { imeOff(ssShiki); });
    // The input method is turned off at each cell change as well as on entry, so switching it on
    // in one cell does not carry over to the next.
    connect(ssShiki, &Grid::leaveCell, this,
            [this](int, int, int, int, bool*) { imeOff(ssShiki); });
    layout->addWidget(ssShiki);
}

// Fills whichever form exists: the row's single formula, or one formula for each condition,
// counted from 1.
void FormulaEntry::load(const ClsTGyo& row)
{
    if (txtShiki) {
        txtShiki->setText(row.Shiki);
        return;
    }
    const Grid::LoadingGuard loading(*ssShiki);
    for (int i = 1; i <= count_; ++i)
        ssShiki->setText(i, 1, row.JShiki(i));
}

// Writes back only the form on display, so the row's other kind of formula is left as it was.
void FormulaEntry::store(ClsTGyo& row) const
{
    if (txtShiki) {
        row.Shiki = txtShiki->text();
        return;
    }
    // Ends an edit still open in a cell before the cells are read.
    ssShiki->setEditMode(false);
    // Room for formulas 1 to count_ is reserved before the loop sets them.
    row.ReserveJShikiArea(1, count_);
    for (int i = 1; i <= count_; ++i)
        row.setJShiki(i, ssShiki->text(i, 1));
}

// The column of the first cell with wide characters, counted from 1, or 0 when there is none. The
// text box form also gives 0, so a caller has to check that one itself.
int FormulaEntry::wideCell() const
{
    if (!ssShiki)
        return 0;
    ssShiki->setEditMode(false);
    for (int i = 1; i <= count_; ++i)
        if (VrkSubFromVrk4::HasWideChars(ssShiki->text(i, 1)))
            return i;
    return 0;
}

// Takes a column counted from 1, such as wideCell returns, and does nothing in the text box form.
void FormulaEntry::focusCell(int col)
{
    if (!ssShiki)
        return;
    ssShiki->setFocus();
    ssShiki->setActiveCell(col, 1);
}
