/*
 * Edits the password table in a two-column grid that serves as a working copy. formLoad() fills
 * the grid from VrkDec::gPasswordTbl. Typing, double-clicks, added rows and deleted rows then
 * change only the grid and set changed_. On closing, queryUnload() asks whether to keep the edits,
 * and only a yes leads through validate() to save(), which replaces the global table once the file
 * is written. Grid rows and columns count from 1, table records from 0.
 */
#include "apps/Vrk5/app/frmVrkPwKanri.h"

#include "job/core/VrkDec.h"
#include "job/core/VrkTables.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("ﾊﾟｽﾜｰﾄﾞ管理");
// The mark is also the stored state while editing: a row counts as master when its second cell is
// not empty.
const QString kMaster = QStringLiteral("○");
constexpr int ColPassword = 1;
constexpr int ColMaster = 2;
constexpr double RowHeight = 15;

// The hourglass while the grid fills. Unlike a busy scope it lets no event
// through: the form is still loading inside its show event.
class WaitCursor
{
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; the destructor
    // gives it on every way out of the block.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and take away one set elsewhere.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QPushButton* makeButton(QWidget* parent, const QString& caption, const QString& name)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Push buttons in a dialog are auto-default, so Enter pressed while working in the grid could
    // otherwise trigger one of them.
    button->setAutoDefault(false);
    return button;
}

} // namespace

frmVrkPwKanri::frmVrkPwKanri(QWidget* parent) : FormDialog(parent)
{
    setWindowTitle(kCaption);
    ui::setWindowChrome(this, {.controlBox = false});

    ssP = new Grid(this);
    ssP->setObjectName(QStringLiteral("ssP"));
    ssP->setMaxCols(2);
    ssP->setMaxRows(0);
    ssP->setDefaultRowHeightPoints(RowHeight);
    ssP->setColHeaderText(ColPassword, QStringLiteral("ﾊﾟｽﾜｰﾄﾞ"));
    ssP->setColHeaderText(ColMaster, QStringLiteral("ﾏｽﾀｰ"));
    ssP->setColWidth(ColPassword, 24);
    ssP->setColWidth(ColMaster, 8);
    ssP->setCellType(GridRange::column(ColPassword), GridCellType::edit());
    // Static text keeps the user from typing into the master column; its value changes only
    // through ssP_DblClick().
    ssP->setCellType(GridRange::column(ColMaster), GridCellType::staticText());
    ssP->setAlignment(GridRange::column(ColMaster), Qt::AlignCenter);
    // The two columns take 24 + 8 = 32 units, so a width of 36 leaves 4 over.
    ssP->setMinimumWidth(ssP->colWidthToPixels(36));

    cmdClose = makeButton(this, QStringLiteral("閉じる"), QStringLiteral("cmdClose"));
    cmdAdd = makeButton(this, QStringLiteral("行追加"), QStringLiteral("cmdAdd"));
    cmdDel = makeButton(this, QStringLiteral("行削除"), QStringLiteral("cmdDel"));
    auto* hint = new QLabel(
        QStringLiteral("権限を変更する場合は、該当のセルをダブルクリックして下さい。"), this);
    hint->setWordWrap(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdDel);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* body = new QHBoxLayout;
    body->addWidget(ssP, 1);
    body->addLayout(buttons);
    auto* top = new QVBoxLayout(this);
    top->addLayout(body, 1);
    top->addWidget(hint);

    // Only password edits are noted here; ssP_DblClick() sets changed_ itself for the master
    // column.
    connect(ssP, &Grid::changed, this, [this](int col, int) {
        if (col == ColPassword)
            changed_ = true;
    });
    connect(ssP, &Grid::cellDoubleClicked, this, &frmVrkPwKanri::ssP_DblClick);
    connect(cmdAdd, &QPushButton::clicked, this, &frmVrkPwKanri::cmdAdd_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmVrkPwKanri::cmdDel_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

frmVrkPwKanri::~frmVrkPwKanri() = default;

void frmVrkPwKanri::FormShow(QWidget* parent)
{
    frmVrkPwKanri form(parent);
    form.exec();
}

void frmVrkPwKanri::formLoad()
{
    ui::centreOnScreen(this);
    {
        const WaitCursor busy;
        const Grid::LoadingGuard loading(*ssP);
        const TblPassword& table = VrkDec::gPasswordTbl;
        ssP->setMaxRows(table.Cnt());
        for (int row = 1; row <= table.Cnt(); ++row) {
            // Grid row 1 shows Rec[0], row 2 shows Rec[1], and so on.
            const TblPassRec& rec = table.Rec[row - 1];
            ssP->setRowHeightPoints(row, RowHeight);
            ssP->setText(ColPassword, row, rec.PassWord);
            // Only the value 1 gets the mark. A record holding any other value shows blank and is
            // written back as 0 when the grid is saved.
            ssP->setText(ColMaster, row, rec.Master == 1 ? kMaster : QString());
        }
        // The block spans both columns so that each mark moves with its password. The global table
        // keeps its own order until save() stores the rows as the grid shows them.
        if (table.Cnt() > 1)
            ssP->sortBlock(GridRange::block(1, 1, 2, table.Cnt()),
                           {{ColPassword, Qt::AscendingOrder, GridSortKey::Compare::Text}});
    }
    // Cleared last, because filling the cells may itself count as a change; closing an untouched
    // form must not ask to save.
    changed_ = false;
}

void frmVrkPwKanri::ssP_DblClick(int col, int row)
{
    if (col != ColMaster || row < 1 || row > ssP->maxRows())
        return;
    // Toggles the mark: an empty cell gets it, a marked one is emptied.
    ssP->setText(ColMaster, row, ssP->text(ColMaster, row).isEmpty() ? kMaster : QString());
    changed_ = true;
}

// Puts the user straight into the password cell of a row: the new one after cmdAdd_Click(), the
// offending one when validate() refuses.
void frmVrkPwKanri::activateEdit(int row)
{
    ssP->setFocus();
    ssP->setActiveCell(ColPassword, row);
    ssP->setEditMode(true);
}

void frmVrkPwKanri::cmdAdd_Click()
{
    // The new row goes below the last one and is not sorted in. It starts empty, and validate()
    // refuses it until a password is entered.
    const int row = ssP->maxRows() + 1;
    ssP->setMaxRows(row);
    ssP->setRowHeightPoints(row, RowHeight);
    changed_ = true;
    activateEdit(row);
}

void frmVrkPwKanri::cmdDel_Click()
{
    const int row = ssP->activeRow();
    // Also covers an empty grid, where maxRows() is 0 and no row can pass.
    if (row < 1 || row > ssP->maxRows())
        return;
    const QString password = ssP->text(ColPassword, row);
    // Without a login the login password is empty, and an empty new row must
    // stay deletable.
    if (!VrkDec::gLoginPassword.isEmpty() && password == VrkDec::gLoginPassword) {
        MsgBox(QStringLiteral("現在、システムはこのパスワードで動作中です。削除できません"),
               vbExclamation, kCaption);
        return;
    }
    if (MsgBox(QStringLiteral("ﾊﾟｽﾜｰﾄﾞ") + password +
                   QStringLiteral("を削除します\nよろしいですか？"),
               vbOKCancel + vbExclamation, kCaption) != vbOK)
        return;
    // Only the grid loses the row; the table in memory and the file keep it until save().
    ssP->deleteRows(row);
    changed_ = true;
}

// Stops at the first problem, so the user sees one message at a time. Contents are checked row by
// row first, then duplicates, then the presence of a master.
bool frmVrkPwKanri::validate()
{
    const int rows = ssP->maxRows();
    // Returns false in every case, so a check can report, move to the row and leave in one
    // statement.
    const auto refuse = [this](const QString& prompt, int row) {
        MsgBox(prompt, vbCritical, kCaption);
        activateEdit(row);
        return false;
    };
    for (int row = 1; row <= rows; ++row) {
        const QString password = ssP->text(ColPassword, row);
        if (password.isEmpty())
            return refuse(QStringLiteral("ﾊﾟｽﾜｰﾄﾞを指定してください"), row);
        if (password.contains(u','))
            return refuse(QStringLiteral("ﾊﾟｽﾜｰﾄﾞにｶﾝﾏは使用できません"), row);
        // The file keeps each password in double quotes.
        const QString quoted = VrkTblFileIO::QuotedFieldError(password, QStringLiteral("ﾊﾟｽﾜｰﾄﾞ"));
        // An empty result means the password can be written; otherwise the result is the message
        // to show.
        if (!quoted.isEmpty())
            return refuse(quoted, row);
    }
    // Compares each row with those above it, so the later one of a pair is refused: with A, B, A
    // the cursor goes to row 3. The comparison is exact, so "abc" and "ABC" are different
    // passwords.
    for (int row = 2; row <= rows; ++row) {
        for (int above = 1; above < row; ++above) {
            if (ssP->text(ColPassword, row) == ssP->text(ColPassword, above))
                return refuse(QStringLiteral("ﾊﾟｽﾜｰﾄﾞが重複しています"), row);
        }
    }
    // One marked row is enough. An empty grid falls through to the message below, so a table
    // without rows is not saved either.
    for (int row = 1; row <= rows; ++row) {
        if (!ssP->text(ColMaster, row).isEmpty())
            return true;
    }
    MsgBox(QStringLiteral("マスター権限をもつﾊﾟｽﾜｰﾄﾞがありません"), vbCritical, kCaption);
    return false;
}

// Returns true when the form may close. After a cancel, a refused check or a failed write changed_
// stays set, so the next attempt to close asks again.
bool frmVrkPwKanri::queryUnload()
{
    if (!changed_)
        return true;
    const int answer = MsgBox(QStringLiteral("パスワード管理を終了します              \n"
                                             "入力データを保存しますか"),
                              vbYesNoCancel + vbQuestion, kCaption);
    // The edits are dropped with the grid; gPasswordTbl was never touched.
    if (answer == vbNo)
        return true;
    if (answer != vbYes)
        return false;
    if (!validate())
        return false;
    return save();
}

bool frmVrkPwKanri::save()
{
    // Built apart from the global table, so a failed write leaves that one as it was.
    TblPassword table;
    for (int row = 1; row <= ssP->maxRows(); ++row)
        table.Rec.append(
            {ssP->text(ColPassword, row), ssP->text(ColMaster, row).isEmpty() ? 0 : 1});
    QString description;
    // The write shows its own message. The editor stays open with the
    // table as it was, so that the user can try again or give the edit up;
    // closing would keep a table in memory that the next start has lost.
    if (VrkTblFileIO::TblPasswordIO(VrkTblFileIO::ModeWrite, 1, table, description) != 0)
        return false;
    VrkDec::gPasswordTbl = std::move(table);
    return true;
}
