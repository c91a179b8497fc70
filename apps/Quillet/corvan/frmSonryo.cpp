/*
 * Lists the machine-loss records in a grid, has them added, modified, copied and deleted, and
 * takes the two 換算値 typed straight into the cells. Commands that may have changed records call
 * fill(), which reads them anew and picks the row to stand on. Typing 換算値 is a mode of its own:
 * cmdKansan_Click() switches it on, and at the next click checks, stores and leaves it. lines_
 * holds the records of the last fill, by which keptUnread() tells a stored unreadable value from a
 * typed one. changed_ makes done() reload the shared table.
 */
#include "apps/Quillet/corvan/frmSonryo.h"

#include "apps/Quillet/app/QuilletContext.h"
#include "apps/Quillet/app/frmJKTChangeCode.h"
#include "apps/Quillet/corvan/CorvanKit.h"
#include "apps/Quillet/corvan/SonryoStore.h"
#include "apps/Quillet/corvan/UntenSearchBar.h"
#include "apps/Quillet/corvan/frmSonryInp.h"
#include "apps/Quillet/editor/EditorKit.h"
#include "conditional/core/CorvanSub.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/CommandLeaving.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kPlacementKind = 6;

void noSelection(const QString& title)
{
    MsgBox(QStringLiteral("選択データがありません"), vbCritical, title);
}

} // namespace

void frmSonryo::FormShow(QWidget* parent, QuilletContext& context)
{
    frmSonryo window(context, parent);
    window.exec();
}

frmSonryo::frmSonryo(QuilletContext& context, QWidget* parent) : QDialog(parent), context_(context)
{
    setWindowTitle(QStringLiteral("損料算定表"));
    ui::setWindowChrome(this, {.minButton = true, .maxButton = true, .sizable = true});
    auto* layout = new QVBoxLayout(this);
    menus = new QMenuBar(this);
    QMenu* option = menus->addMenu(QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"));
    // A code changed refills the list: a 換算値 being typed is left first.
    ui::connectCommand(option->addAction(QStringLiteral("コード変更(&C)")), this,
                       [this] { mnuChangeCode_Click(); });
    mnuOption = option->menuAction();
    qint32 develop = 0;
    (void)VrkIniFileIO::DevelopMode(VrkIniFileIO::ModeRead, develop);
    mnuOption->setVisible(develop != 0);
    layout->setMenuBar(menus);

    ssList = new Grid(this);
    ssList->setMaxCols(5);
    const QString heads[5] = {QStringLiteral("ｺｰﾄﾞ"), QStringLiteral("機械名"),
                              QStringLiteral("規格"), QStringLiteral("運転１時間換算値"),
                              QStringLiteral("供用１日換算値")};
    const double widths[5] = {12, 24, 28, 14, 14};
    for (int c = 1; c <= 5; ++c) {
        ssList->setColHeaderText(c, heads[c - 1]);
        ssList->setColWidth(c, widths[c - 1]);
    }
    ssList->setCellType(GridRange::columns(1, 3), GridCellType::staticText());
    GridCellType amount =
        GridCellType::edit(0, GridCellType::Case::Unchanged, GridCellType::Chars::Decimal);
    amount.maxChars = 8;
    ssList->setCellType(GridRange::columns(4, 5), amount);
    ssList->setAlignment(GridRange::columns(4, 5), Qt::AlignRight | Qt::AlignVCenter);
    // The two 換算値 are typed in: each holds the longest value it takes,
    // and 機械名 and 規格 give way for them.
    for (const int c : {2, 3})
        ssList->setColKind(c, Grid::ColKind::Text);
    for (const int c : {4, 5})
        ssList->setColKind(c, Grid::ColKind::Figure);
    ssList->setOperationMode(Grid::OperationMode::SingleSelect);
    int gridWidth = 60;
    for (double w : widths)
        gridWidth += ssList->colWidthToPixels(w);
    ssList->setMinimumSize(gridWidth, 320);
    // Row 0 and below are no record. In the entry mode the dialog must not open, as the fill()
    // after it would overwrite the values being typed.
    connect(ssList, &Grid::cellDoubleClicked, this, [this](int, int row) {
        if (row > 0 && !kansanMode_)
            cmdInput_Click(1);
    });
    // edited_ is set for a refused value too, so the check at the end of the entry mode runs and
    // finds it again.
    connect(ssList, &Grid::changed, this, [this](int col, int row) {
        edited_ = true;
        // What is no number is named where it is left, and again when the
        // values are written; the caret stays for it to be mended. A value
        // stored so and left as it stands is no value typed.
        if (const QString refused =
                keptUnread(col, row).isEmpty()
                    ? SonryoStore::KansanRefusal(ssList->text(col, row), kansanName(col, row))
                    : QString();
            !refused.isEmpty()) {
            MsgBox(refused, vbCritical, QStringLiteral("換算値入力"));
            ssList->setActiveCell(col, row);
        }
    });
    layout->addWidget(ssList, 1);

    search = new UntenSearchBar(ssList, context.untWord, this);
    search->loadHistory();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(search, 1);
    cmdClose = EditorKit::button(QStringLiteral("閉じる"), this);
    cmdAdd = EditorKit::button(QStringLiteral("追加"), this);
    cmdEdit = EditorKit::button(QStringLiteral("修正"), this);
    cmdCopy = EditorKit::button(QStringLiteral("複写後修正"), this);
    cmdDelete = EditorKit::button(QStringLiteral("削除"), this);
    cmdKansan = EditorKit::button(QStringLiteral("換算値入力"), this);
    // Sized for the longer of its two captions, so the row of buttons does not shift when
    // setKansanMode() changes the text.
    cmdKansan->setMinimumWidth(
        cmdKansan->fontMetrics().horizontalAdvance(QStringLiteral("換算値入力終了")) + 24);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdInput_Click(0); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdInput_Click(1); });
    connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdInput_Click(2); });
    connect(cmdDelete, &QPushButton::clicked, this, &frmSonryo::cmdDelete_Click);
    connect(cmdKansan, &QPushButton::clicked, this, &frmSonryo::cmdKansan_Click);
    for (QPushButton* b : {cmdClose, cmdAdd, cmdEdit, cmdCopy, cmdDelete, cmdKansan})
        bottom->addWidget(b);
    layout->addLayout(bottom);

    setMinimumSize(sizeHint());
    placement_ = new CorvanKit::KeptPlacement(this, kPlacementKind);
    fill({});
}

frmSonryo::~frmSonryo() = default;

// Stands on the first line with the given code or, if the code is empty or not found, on row held
// within the list: after the last of five records is deleted, row 5 becomes 4. An empty list sets
// no active cell, as std::clamp needs an upper bound no lower than 1.
void frmSonryo::fill(const QString& code, int row)
{
    const ui::BusyScope busy;
    QList<SonryoStore::Line>& lines = lines_;
    (void)SonryoStore::LoadLines(lines);
    int found = 0;
    {
        const Grid::RedrawSuspender suspend(*ssList);
        const Grid::LoadingGuard loading(*ssList);
        ssList->setMaxRows(int(lines.size()));
        int r = 0;
        for (const auto& line : lines) {
            ++r;
            ssList->setText(1, r, line.code);
            ssList->setText(2, r, line.kikaiMei);
            ssList->setText(3, r, line.kikaku);
            // A value no calculation can read shows as stored, not as 0.
            ssList->setText(4, r,
                            line.unten1JikanUnread.isEmpty()
                                ? QString::number(line.unten1JikanKansan)
                                : line.unten1JikanUnread);
            ssList->setText(5, r,
                            line.kyoyo1NichiUnread.isEmpty()
                                ? QString::number(line.kyoyo1NichiKansan)
                                : line.kyoyo1NichiUnread);
            if (found == 0 && !code.isEmpty() && line.code == code)
                found = r;
        }
    }
    const int count = ssList->maxRows();
    if (count > 0)
        ssList->setActiveCell(1, found > 0 ? found : std::clamp(row, 1, count));
}

// Both accept() and reject() end here, so the search history and the placement are stored either
// way, before QDialog::done() hides the window. changed_ may be true although nothing was stored,
// for instance after ｷｬﾝｾﾙ in the entry dialog; the cost is one reload.
void frmSonryo::done(int result)
{
    // The cost-item picker and the test run see the records as they are now.
    if (changed_) {
        const ui::BusyScope busy;
        CorvanSub::LoadSonryoTable();
    }
    search->storeHistory();
    placement_->store();
    QDialog::done(result);
}

void frmSonryo::cmdInput_Click(int mode)
{
    QString code;
    if (mode != 0) {
        const int r = ssList->activeRow();
        if (r < 1 || r > ssList->maxRows()) {
            noSelection(QStringLiteral("修正"));
            return;
        }
        code = ssList->text(1, r);
    }
    const QString handedBack = frmSonryInp::FormShow(this, mode, code);
    // The code handed back is the one last taken from the dialog's code box, so a record just
    // added or copied is selected. If it is not in the list, as after an add given up, fill() goes
    // by its row instead.
    fill(handedBack);
    changed_ = true;
}

void frmSonryo::cmdDelete_Click()
{
    const QString title = QStringLiteral("削除");
    const int r = ssList->activeRow();
    // With an empty list no row number passes this test, so nothing is asked or deleted.
    if (r < 1 || r > ssList->maxRows()) {
        noSelection(title);
        return;
    }
    const QString code = ssList->text(1, r);
    if (MsgBox(QStringLiteral("選択データ ") + code +
                   QStringLiteral(" を削除します\r\nよろしいですか？"),
               vbOKCancel | vbExclamation, title) != vbOK)
        return;
    QString errorText;
    qint32 failed = 0;
    {
        const ui::BusyScope busy;
        failed = SonryoStore::Delete(code, errorText);
    }
    if (failed != 0)
        MsgBox(CorvanKit::failure(QStringLiteral("指定データを削除できませんでした"), failed,
                                  errorText),
               vbCritical, title);
    // Runs after a failure too, so the list shows what the store now holds. The row is passed, not
    // the code: with row 3 deleted, the record that followed it moves up to row 3 and is selected.
    fill({}, r);
    changed_ = true;
}

// Switches the look and the locks only; checking and storing stay with cmdKansan_Click(). The
// buttons that would refill the list or close the window are off while values are typed, because
// fill() would overwrite them.
void frmSonryo::setKansanMode(bool on)
{
    kansanMode_ = on;
    cmdKansan->setText(on ? QStringLiteral("換算値入力終了") : QStringLiteral("換算値入力"));
    for (QPushButton* b : {cmdClose, cmdAdd, cmdCopy, cmdEdit, cmdDelete})
        b->setEnabled(!on);
    for (QPushButton* b : search->cmdMojiSearch)
        b->setEnabled(!on);
    const int row = ssList->activeRow();
    const int col = ssList->activeCol();
    ssList->setOperationMode(on ? Grid::OperationMode::Normal : Grid::OperationMode::SingleSelect);
    // cmdKansan_Click() reads the code back from column 1 to say which record a value belongs to,
    // so these columns must not be typed over.
    ssList->setLocked(GridRange::columns(1, 3), on);
    ssList->setLocked(GridRange::columns(4, 5), false);
    ssList->setBackColor(GridRange::columns(1, 3), on ? CorvanKit::LightYellow : QColor(Qt::white));
    ssList->setBackColor(GridRange::columns(4, 5), QColor(Qt::white));
    if (on && row > 0) {
        // Column 5 is kept, and from any other column, say 2, the caret goes to 4, the first that
        // takes a value.
        ssList->setActiveCell(col == 5 ? 5 : 4, row);
        ssList->setFocus();
    }
}

void frmSonryo::cmdKansan_Click()
{
    if (!kansanMode_) {
        // Reset at each entry, so that leaving without having typed asks nothing, stores nothing
        // and skips the refill.
        edited_ = false;
        setKansanMode(true);
        changed_ = true;
        return;
    }
    // Ends the edit of an open cell first, as the check and the store below read the texts from
    // the grid.
    ssList->setEditMode(false);
    const int row = ssList->activeRow();
    const QString title = QStringLiteral("換算値入力");
    // A value that is no number was written as 0: it is named, and the
    // entry mode stays with every value typed.
    int badCol = 0;
    int badRow = 0;
    if (const QString refused = edited_ ? kansanRefused(badCol, badRow) : QString();
        !refused.isEmpty()) {
        MsgBox(refused, vbCritical, title);
        ssList->setActiveCell(badCol, badRow);
        ssList->setFocus();
        return;
    }
    if (edited_ &&
        MsgBox(QStringLiteral("換算値を更新します"), vbOKCancel | vbInformation, title) == vbOK) {
        // Each grid row goes in, changed or not, with its code, its two values and any text kept
        // as stored. The two empty places carry nothing, since only the 換算値 are updated here.
        QList<SonryoStore::Line> lines;
        lines.reserve(ssList->maxRows());
        // A value stored as none can be read, left as it stands, stays as
        // stored: the store of the other values does not write 0 over it.
        for (int r = 1; r <= ssList->maxRows(); ++r)
            lines.append({ssList->text(1, r),
                          {},
                          {},
                          SonryoStore::KansanValue(ssList->text(4, r)),
                          SonryoStore::KansanValue(ssList->text(5, r)),
                          keptUnread(4, r),
                          keptUnread(5, r)});
        QString errorText;
        qint32 failed = 0;
        {
            const ui::BusyScope busy;
            failed = SonryoStore::UpdateKansan(lines, errorText);
        }
        if (failed != 0)
            MsgBox(CorvanKit::failure(QStringLiteral("損料算定表を更新できませんでした"), failed,
                                      errorText),
                   vbCritical, QStringLiteral("損料算定表"));
    }
    // Reached after ｷｬﾝｾﾙ at the question as well: the mode ends, and the refill puts the stored
    // values back over those typed.
    setKansanMode(false);
    if (edited_)
        fill({}, row);
    changed_ = true;
}

QString frmSonryo::kansanName(int col, int row) const
{
    return ssList->text(1, row) + QStringLiteral("の") + ssList->colHeaderText(col);
}

// Gives the stored text only while the cell still shows it, otherwise an empty string. A value
// stored and shown as "abc" yields "abc" and passes the checks; typed over with "12" it yields
// nothing and is treated as typed. The refusals and the store both go by this answer, so they
// agree on which cells are left alone.
QString frmSonryo::keptUnread(int col, int row) const
{
    if (row < 1 || row > lines_.size())
        return {};
    const SonryoStore::Line& line = lines_[row - 1];
    // The grid's lines are the lines filled, in order, until the next fill.
    if (line.code != ssList->text(1, row))
        return {};
    // A column other than 4 is taken as 5, so callers should pass only these two.
    const QString& unread = col == 4 ? line.unten1JikanUnread : line.kyoyo1NichiUnread;
    return !unread.isEmpty() && ssList->text(col, row) == unread ? unread : QString();
}

// Goes row by row, column 4 before 5, and stops at the first refusal. col and row are set only
// then; otherwise they stay as the caller had them.
QString frmSonryo::kansanRefused(int& col, int& row) const
{
    for (int r = 1; r <= ssList->maxRows(); ++r) {
        for (int c = 4; c <= 5; ++c) {
            if (!keptUnread(c, r).isEmpty())
                continue;
            if (const QString refused =
                    SonryoStore::KansanRefusal(ssList->text(c, r), kansanName(c, r));
                !refused.isEmpty()) {
                col = c;
                row = r;
                return refused;
            }
        }
    }
    return {};
}

// Closing in the entry mode counts as the second click of the 換算値 button, so typed values are
// checked and asked about first. ｷｬﾝｾﾙ at that question drops them, and the window still closes.
void frmSonryo::reject()
{
    if (kansanMode_) {
        cmdKansan_Click();
        // A value refused keeps the window in the entry mode.
        if (kansanMode_)
            return;
    }
    QDialog::reject();
}

// With no row active the dialog starts from an empty code. The refill goes by row because the old
// code may be gone from the list after the change; fill() lifts a row of 0 to 1.
void frmSonryo::mnuChangeCode_Click()
{
    const int r = ssList->activeRow();
    const QString old = r >= 1 && r <= ssList->maxRows() ? ssList->text(1, r) : QString();
    frmJKTChangeCode dialog(2, old, this);
    dialog.exec();
    if (dialog.status() != 6)
        return;
    fill({}, r);
    changed_ = true;
}
