/*
 * Edits the folder list of a design document in a modal grid. FormShow opens the store before it
 * runs the form; formLoad then copies the folders into the grid, which from there on is the
 * working copy, including what its locks and its hidden column say. Typing and the row buttons
 * change the grid and set changed_, and queryUnload asks about saving when that flag is set. A Yes
 * leads to save, which rebuilds the rows from the grid, checks their structure and writes them to
 * the store. The caller learns of a successful save through 6, otherwise it gets 7.
 */
#include "design/ui/kosei/frmVrkSekkeisyoKosei.h"

#include "design/ui/tableinput/HyoGridCommands.h"
#include "design/ui/window/frmVrkSekkeiKjKbn.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowPlacement.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

using namespace SekkeiHyoInp;

namespace {

const QString kCaption = QStringLiteral("設計書構成");
constexpr int ColSheets = 4;
// The hidden column carries a row's sourceNo through inserts, deletions and swaps, so table()
// still knows where a row came from after it has moved.
constexpr int ColOldNo = 5;
constexpr int kDesignWidth = 8655;
constexpr int kDesignHeight = 6330;
constexpr int kMinWidth = 8790;
constexpr int kMinHeight = 6735;
// Reading and writing the window's placement must use the same number, or the form would not find
// again what it stored on closing.
constexpr int kWindowKind = 13;

} // namespace

frmVrkSekkeisyoKosei::frmVrkSekkeisyoKosei(QWidget* parent, SekkeiWindows windows)
    : FormDialog(parent), windows_(std::move(windows))
{
    setObjectName(QStringLiteral("frmVrkSekkeisyoKosei"));
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout();
    auto button = [this, tools](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Qt makes push buttons in a dialog auto-default, so Enter could press one of them while
        // the user works in the grid.
        b->setAutoDefault(false);
        // TabFocus leaves out focus by click: pressing a button with the mouse does not by itself
        // move the keyboard onto it.
        b->setFocusPolicy(Qt::TabFocus);
        tools->addWidget(b);
        return b;
    };
    cmdClose = button(QStringLiteral("閉じる"), "cmdClose");
    cmdAdd = button(QStringLiteral("行追加"), "cmdAdd");
    cmdIns = button(QStringLiteral("行挿入"), "cmdIns");
    cmdDel = button(QStringLiteral("行削除"), "cmdDel");
    cmdDown = button(QStringLiteral("↓"), "cmdDown");
    cmdUp = button(QStringLiteral("↑"), "cmdUp");
    cmdKjKbn = button(QStringLiteral("工事区分"), "cmdKjKbn");
    cmdKosyuYogo = button(QStringLiteral("工種用語"), "cmdKosyuYogo");
    tools->addStretch();
    layout->addLayout(tools);

    ss = new Grid(this);
    ss->setObjectName(QStringLiteral("ss"));
    ss->setMaxCols(5);
    ss->setMaxRows(0);
    ss->setDefaultRowHeightPoints(12);
    ss->setLockedColors(QColor(), QColor(Qt::blue));
    const QStringList headers = {QStringLiteral("工事区分"), QStringLiteral("工種"),
                                 QStringLiteral("種別"), QStringLiteral("単価")};
    for (int c = 1; c <= headers.size(); ++c)
        ss->setColHeaderText(c, headers[c - 1]);
    ss->setColHidden(ColOldNo, true);
    // Folder titles and sheet names: long ones share the grid, elided.
    for (int c = 1; c <= headers.size(); ++c)
        ss->setColKind(c, Grid::ColKind::Text);
    layout->addWidget(ss, 1);

    // 閉じる takes the name being typed itself before its question: unlike
    // the row commands, it does not leave the cell first.
    ss->setLeavesFreelyTo({cmdClose});
    // Edits reported by the grid all pass through markChanged, which ignores them while formLoad
    // is running.
    connect(ss, &Grid::changed, this, [this](int, int) { markChanged(); });
    connect(ss, &Grid::leaveCell, this,
            [this](int col, int row, int, int, bool* cancel) { ss_LeaveCell(col, row, cancel); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdIns, &QPushButton::clicked, this, [this] { cmdIns_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(cmdUp, &QPushButton::clicked, this, [this] { moveRow(-1); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { moveRow(1); });
    connect(cmdKjKbn, &QPushButton::clicked, this, [this] { cmdKjKbn_Click(); });
    connect(cmdKosyuYogo, &QPushButton::clicked, this, [this] { cmdKosyuYogo_Click(); });
    // Without an opener for this window the button stays visible but disabled, and its tool tip
    // gives the reason.
    if (!windows_.has(SekkeiWindows::Id::frmVrkKosyuYogo)) {
        cmdKosyuYogo->setEnabled(false);
        cmdKosyuYogo->setToolTip(SekkeiWindows::notYetAvailable());
    }
}

frmVrkSekkeisyoKosei::~frmVrkSekkeisyoKosei() = default;

// A document that cannot be read gives 7 at once and no window appears. After exec the answer
// depends on saved_ alone, so closing with No, or without changes, is also 7.
int frmVrkSekkeisyoKosei::FormShow(QWidget* parent, const QString& pFol, const QString& pHozonmei,
                                   SekkeiWindows windows)
{
    frmVrkSekkeisyoKosei form(parent, std::move(windows));
    if (!form.Open(pFol, pHozonmei))
        return 7;
    form.exec();
    return form.isSaved() ? 6 : 7;
}

// Must succeed before the form is shown: store_ is null until here, and both DispKosei and save
// use it without asking.
bool frmVrkSekkeisyoKosei::Open(const QString& pFol, const QString& pHozonmei)
{
    store_ = std::make_unique<SekkeiHyoStore>(pFol, pHozonmei);
    return store_->ReadKoseiData();
}

void frmVrkSekkeisyoKosei::formLoad()
{
    // While loading_ is set, markChanged does nothing. changed_ is cleared before loading_ ends,
    // so a form that was opened and not touched closes without a question.
    loading_ = true;
    HyoGridCommands::readPlacement(this, kWindowKind, kDesignWidth, kDesignHeight, kMinWidth,
                                   kMinHeight);
    DispKosei();
    changed_ = false;
    loading_ = false;
    ss->setFocus();
}

void frmVrkSekkeisyoKosei::resizeEvent(QResizeEvent* event)
{
    FormDialog::resizeEvent(event);
    // Columns 1 to 3 a quarter of the grid each, the sheet names half; the
    // grid takes its new size first.
    if (layout())
        layout()->activate();
    // The lower limit of 1 keeps the width positive while the viewport is 2 pixels wide or less,
    // as it can be before the window has its real size.
    const double width = ss->pixelsToColWidth(std::max(ss->viewport()->width() - 2, 1));
    for (int c = 1; c <= 3; ++c)
        ss->setColWidth(c, width / 4);
    ss->setColWidth(ColSheets, width / 2);
}

void frmVrkSekkeisyoKosei::DispKosei()
{
    const Table rows = KoseiRowsOf(store_->folders());
    const Grid::LoadingGuard quiet(*ss);
    const Grid::RedrawSuspender still(*ss);
    ss->setMaxRows(int(rows.size()));
    for (int r = 1; r <= int(rows.size()); ++r) {
        const Row& row = rows[std::size_t(r - 1)];
        for (int c = 1; c <= ColSheets; ++c) {
            if (!row.cell(c).isEmpty())
                ss->setText(c, r, row.cell(c));
        }
        // A row with sourceNo 3 gets "3" in the hidden column and a locked sheet-name cell, while
        // its title cells stay open. A row with 0 leaves the hidden cell empty, and table() reads
        // that empty text back as 0.
        if (row.sourceNo != 0) {
            ss->setText(ColOldNo, r, QString::number(row.sourceNo));
            ss->setLocked(GridRange::cell(ColSheets, r), true);
        }
        // The lock is the only place where the grid keeps the fixed flag, and table() reads it
        // back from column 1. Locking column 1 for another reason would therefore turn the row
        // into a fixed one on saving.
        if (row.fixed)
            ss->setLocked(GridRange::row(r), true);
    }
    ss->setActiveCell(1, 1);
}

// Turns the grid back into rows, the reverse of DispKosei. Row order is taken from the screen, so
// moving a row is all it takes to change its place in what is saved.
SekkeiHyoInp::Table frmVrkSekkeisyoKosei::table() const
{
    Table rows;
    for (int r = 1; r <= ss->maxRows(); ++r) {
        Row row;
        for (int c = 1; c <= ColSheets; ++c)
            row.cell(c) = ss->text(c, r);
        // Column 1 tells the two kinds of lock apart: a row locked only in its sheet names still
        // has column 1 open and is not fixed.
        row.fixed = ss->isLocked(1, r);
        row.sourceNo = qint32(ss->text(ColOldNo, r).toInt());
        rows.push_back(row);
    }
    return rows;
}

void frmVrkSekkeisyoKosei::markChanged()
{
    if (!loading_)
        changed_ = true;
}

// Checks the text of a cell before it is left; setting cancel keeps the user there. Locked cells
// are passed over, as the user could not have typed into them. queryUnload calls this too, with a
// flag of its own.
void frmVrkSekkeisyoKosei::ss_LeaveCell(int col, int row, bool* cancel)
{
    if (row < 1 || col < 1 || ss->isLocked(col, row))
        return;
    (void)HyoGridCommands::refuseReserved(*ss, col, row, windowTitle(), cancel);
}

void frmVrkSekkeisyoKosei::insertRow(int row)
{
    HyoGridCommands::insertEmptyRow(*ss, row);
}

void frmVrkSekkeisyoKosei::cmdAdd_Click()
{
    if (!HyoGridCommands::askAddRow(*ss))
        return;
    // The new row goes below the active one: active row 3 gives 4. Without an active row the
    // result is 1, which also works for an empty grid.
    const int row = std::max(ss->activeRow(), 0) + 1;
    insertRow(row);
    ss->setActiveCell(std::max(ss->activeCol(), 1), row);
    ss->setFocus();
    markChanged();
}

void frmVrkSekkeisyoKosei::cmdIns_Click()
{
    // Unlike cmdAdd_Click this uses the place of the active row itself: active row 3 gives a new
    // row 3. Without an active row it inserts at 1.
    insertRow(std::max(ss->activeRow(), 1));
    ss->setFocus();
    markChanged();
}

void frmVrkSekkeisyoKosei::cmdDel_Click()
{
    const int row = ss->activeRow();
    if (row < 1)
        return;
    // Sheet names are tested before the lock, so a row that has both gets the message about its
    // existing prices. Past both tests the row has no sheets, and the question is limited to the
    // three title columns.
    if (isFilled(ss->text(ColSheets, row))) {
        MsgBox(QStringLiteral("本行は、既存単価があるため行削除できません"), vbCritical,
               QStringLiteral("行削除"));
    } else if (ss->isLocked(1, row)) {
        MsgBox(QStringLiteral("本行は、行削除できません"), vbCritical, QStringLiteral("行削除"));
    } else if (HyoGridCommands::askDeleteRow(*ss, row, ColSheets - 1)) {
        ss->deleteRows(row, 1);
        markChanged();
    }
    ss->setFocus();
}

void frmVrkSekkeisyoKosei::moveRow(int delta)
{
    const int row = ss->activeRow();
    const int other = row + delta;
    // The first row cannot go up nor the last one down: with 5 rows, row 5 and delta 1 give 6,
    // which is refused.
    if (row < 1 || other < 1 || other > ss->maxRows())
        return;
    // The rows swap with their formats: a fixed row keeps its lock, a row
    // with sheets its locked sheet names and its old number.
    {
        const Grid::LoadingGuard quiet(*ss);
        ss->swapRows(row, other);
    }
    // The active cell follows the moved row, so pressing the button again carries the same row
    // further.
    ss->setActiveCell(1, other);
    ss->setFocus();
    markChanged();
}

void frmVrkSekkeisyoKosei::cmdKjKbn_Click()
{
    frmVrkSekkeiKjKbn dialog(this);
    dialog.kjkbn = QString();
    // The row is inserted only after the dialog was accepted with 1, so cancelling it leaves the
    // grid as it was.
    if (dialog.showModal() != 1)
        return;
    const int row = std::max(ss->activeRow(), 1);
    insertRow(row);
    ss->setText(1, row, dialog.kjkbn);
    ss->setFocus();
    markChanged();
}

void frmVrkSekkeisyoKosei::cmdKosyuYogo_Click()
{
    SekkeiWindows::Call call;
    call.kind = 1;
    windows_.open(SekkeiWindows::Id::frmVrkKosyuYogo, this, call);
    const int row = ss->activeRow();
    const int col = ss->activeCol();
    // The chosen term comes back in call.text. An empty text, no active cell or a locked cell ends
    // the command with the grid unchanged.
    if (call.text.isEmpty() || row < 1 || col < 1 || ss->isLocked(col, row))
        return;
    ss->setText(col, row, call.text);
    ss->setFocus();
    markChanged();
}

bool frmVrkSekkeisyoKosei::save()
{
    // The rows are read once, so what koseiFault has checked is exactly what gets written.
    const Table rows = table();
    // The place is named, and the keyboard put in it, so that the title
    // typed next mends that cell, not the row's 工事区分.
    if (const StructureFault fault = koseiFault(rows); fault.row != 0) {
        HyoGridCommands::refuseStructure(*ss, fault, windowTitle());
        return false;
    }
    QString description;
    if (!store_->WriteKoseiData(GetKoseiFromGrid(rows), description)) {
        HyoGridCommands::showSaveFailure(description, windowTitle());
        return false;
    }
    // The flags change only after the write has succeeded. A failed save keeps changed_ set, so
    // the next attempt to close asks again.
    saved_ = true;
    changed_ = false;
    return true;
}

// Decides whether the form may close; false keeps it open. It refuses on a name that fails the
// cell check, on Cancel and on a Yes whose save fails. No lets it close with saved_ unchanged.
bool frmVrkSekkeisyoKosei::queryUnload()
{
    // A name still being typed into a cell is a change like one left: the
    // title bar's close and Esc leave no cell before they ask.
    if (ss->isEditing()) {
        // Editing ends before changed_ is tested, so that the text just typed can still be
        // reported as a change and be included in the question.
        ss->setEditMode(false);
        // Checked as leaving the cell checks it.
        bool cancel = false;
        ss_LeaveCell(ss->activeCol(), ss->activeRow(), &cancel);
        if (cancel)
            return false;
    }
    if (changed_) {
        const int answer = MsgBox(QStringLiteral("設計書構成データを保存しますか"),
                                  vbQuestion | vbYesNoCancel, windowTitle());
        if (answer == vbCancel)
            return false;
        if (answer == vbYes && !save())
            return false;
    }
    // Reached only when the close goes ahead, whether the data was saved, dropped or never
    // changed.
    HyoGridCommands::writePlacement(this, kWindowKind);
    return true;
}
