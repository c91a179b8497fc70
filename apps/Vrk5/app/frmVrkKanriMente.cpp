/*
 * Lists the jobs of one folder with their passwords and in-use flags, lets the user change them
 * and writes the changed rows back when the dialog closes. FormShow reads the job list before the
 * dialog opens; formLoad then sets what the login may see and calls fillGrid, which reads each
 * job's title. Grid row r, rows_[r - 1] and list_->gyo[r - 1] stand for the same job throughout.
 * An edited password is held in rows_, an edited flag only in the grid, and save compares both
 * with the values as read.
 */
#include "apps/Vrk5/app/frmVrkKanriMente.h"

#include "apps/Vrk5/app/frmVrkPwSelect.h"
#include "job/core/CVrkKojiListRead.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/VrkDec.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridRange.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("管理者保守");

// Grid columns count from 1, so ColCount equals the last column, 4, and the heading and width
// arrays are read at c - 1.
enum Col { ColMituNo = 1, ColKojimei, ColPassword, ColUsedFlag, ColCount = ColUsedFlag };

// The locked flag cell of a job protected by another user's password.
const QColor kLockedBack(0xC0, 0xC0, 0xC0);

// Only "1" counts as in use; "0", an empty text and anything else are clear.
bool isSet(const QString& flag)
{
    return flag == u"1";
}

// The busy pointer while the dialog reads or writes the jobs. Unlike a
// ui::BusyScope it lets no events run, since the dialog is still opening.
class WaitCursor
{
public:
    // Qt keeps override pointers on a stack, so each push needs exactly one pop; a copy of this
    // object would pop twice, hence no copying.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

frmVrkKanriMente::frmVrkKanriMente(QWidget* parent)
    : FormDialog(parent), list_(std::make_unique<CVrkKojiListRead>())
{
    setWindowTitle(kCaption);
    // No close box: the dialog closes through "閉じる" only.
    ui::setWindowChrome(this, {.controlBox = false});

    ss = new Grid(this);
    ss->setObjectName(QStringLiteral("ss"));
    ss->setMaxCols(ColCount);
    ss->setMaxRows(0);
    ss->setDefaultRowHeightPoints(15);
    ss->setEnterAction(Grid::EnterAction::Next);
    const char* const headings[] = {"見積書Ｎｏ", "工事名", "ﾊﾟｽﾜｰﾄﾞ", "使用中ﾌﾗｸﾞ"};
    const double widths[] = {12, 30, 14, 10};
    for (int c = ColMituNo; c <= ColCount; ++c) {
        ss->setColHeaderText(c, QString::fromUtf8(headings[c - 1]));
        ss->setColWidth(c, widths[c - 1]);
    }
    ss->setCellType(GridRange::columns(ColMituNo, ColPassword), GridCellType::staticText());
    ss->setLocked(GridRange::columns(ColMituNo, ColPassword), true);
    ss->setCellType(GridRange::column(ColUsedFlag), GridCellType::checkBox());
    ss->setAlignment(GridRange::column(ColUsedFlag), Qt::AlignCenter);
    connect(ss, &Grid::changed, this, [this](int, int) { setModified(); });
    connect(ss, &Grid::leaveCell, this, &frmVrkKanriMente::ss_LeaveCell);

    cmdPasswordUpd = new QPushButton(QStringLiteral("パスワード変更"), this);
    cmdPasswordUpd->setObjectName(QStringLiteral("cmdPasswordUpd"));
    cmdAllClr = new QPushButton(QStringLiteral("使用中ﾌﾗｸﾞ全解除"), this);
    cmdAllClr->setObjectName(QStringLiteral("cmdAllClr"));
    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* button : {cmdPasswordUpd, cmdAllClr, cmdClose})
        button->setAutoDefault(false);
    connect(cmdPasswordUpd, &QPushButton::clicked, this, &frmVrkKanriMente::cmdPasswordUpd_Click);
    connect(cmdAllClr, &QPushButton::clicked, this, &frmVrkKanriMente::cmdAllClr_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPasswordUpd);
    buttons->addWidget(cmdAllClr);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ss, 1);
    layout->addLayout(buttons);
    // Wide enough for every column, so the flags never sit off to the right.
    int gridWidth = 0;
    // Taken from the full widths, 12 + 30 + 14 + 10 = 66 units, since formLoad hides the password
    // column only later.
    for (int c = ColMituNo; c <= ColCount; ++c)
        gridWidth += ss->colWidthToPixels(widths[c - 1]);
    resize(gridWidth + ui::twipsToPixels(QSize(1200, 0), this).width(),
           ui::twipsToPixels(QSize(0, 6000), this).height());
}

frmVrkKanriMente::~frmVrkKanriMente() = default;

int frmVrkKanriMente::FormShow(QWidget* parent, const QString& kojiFol)
{
    frmVrkKanriMente form(parent);
    form.kojiFol_ = kojiFol;
    form.list_->KojiFol = kojiFol;
    // Declared outside the block so that the busy pointer is gone before a message or the dialog
    // appears.
    int status = 0;
    {
        const WaitCursor busy;
        status = form.list_->ReadList();
    }
    // Both 0 and -1 open the dialog; other values are errors, returned after the message without
    // opening it.
    if (status != 0 && status != -1) {
        MsgBox(QStringLiteral("工事一覧読み込みでエラーが発生しました\n") + form.list_->msg,
               vbCritical, kCaption);
        return status;
    }
    form.exec();
    return 0;
}

void frmVrkKanriMente::formLoad()
{
    ui::centreOnScreen(this);
    const bool loginInUse = VrkDec::gPasswordUse != 0;
    const bool master = VrkDec::gMasterFlag == 1;
    // A job password is the key to the job: only a master user sees them.
    passwordsShown_ = loginInUse && master;
    cmdPasswordUpd->setVisible(loginInUse);
    if (!passwordsShown_)
        ss->setColWidth(ColPassword, 0);
    // Set before fillGrid, which turns both buttons off again when a job cannot be read.
    cmdPasswordUpd->setEnabled(master);
    cmdAllClr->setEnabled(master);
    fillGrid();
    // Comes last, so that changes signalled while the grid was filled do not make the close ask
    // about saving.
    modified_ = false;
}

void frmVrkKanriMente::fillGrid()
{
    const WaitCursor busy;
    const QList<CVrkKojiListRec>& records = list_->gyo;
    Grid::LoadingGuard loading(*ss);
    Grid::RedrawSuspender suspend(*ss);
    ss->setMaxRows(int(records.size()));
    rows_.assign(records.size(), Row{});
    for (int r = 1; r <= records.size(); ++r) {
        const CVrkKojiListRec& rec = records[r - 1];
        ss->setText(ColMituNo, r, rec.MituNo);
        ss->setText(ColKojimei, r, rec.Kojimei);
        CVrkKojiTitle title;
        title.KojiFol = kojiFol_;
        title.KojiHozonmei = rec.Hozonmei;
        title.ReadChkMode = 0;
        // A name in the list that could name no job file is refused by the
        // read itself, which never reaches the file system with it.
        if (title.ReadTitle() != 0) {
            MsgBox(QStringLiteral("パスワード、使用中フラグが読み込めませんでした\n") + title.msg +
                       QStringLiteral("\n\n処理を終了してください"),
                   vbCritical, kCaption);
            // One unreadable job ends the filling with the later rows blank, so the grid and both
            // editing buttons are switched off and only closing is left.
            cmdPasswordUpd->setEnabled(false);
            cmdAllClr->setEnabled(false);
            ss->setEnabled(false);
            return;
        }
        Row& row = rows_[r - 1];
        row.readPassword = title.password;
        row.password = title.password;
        row.readFlag = title.UsedFlag;
        showRow(r);
    }
    lockForeignRows();
}

// Without master rights the flag of a job protected by another user's
// password stays as it is.
void frmVrkKanriMente::lockForeignRows()
{
    if (VrkDec::gMasterFlag == 1)
        return;
    for (int r = 1; r <= int(rows_.size()); ++r) {
        const QString& password = rows_[r - 1].readPassword;
        // An empty password protects nothing, and the user's own login password opens the job.
        // With login "abc", a job with "abc" or none stays open and one with "xyz" is locked.
        if (!password.isEmpty() && password != VrkDec::gLoginPassword) {
            ss->setLocked(GridRange::cell(ColUsedFlag, r), true);
            ss->setBackColor(GridRange::cell(ColUsedFlag, r), kLockedBack);
        }
    }
}

void frmVrkKanriMente::showRow(int row)
{
    const Row& data = rows_[row - 1];
    Grid::LoadingGuard loading(*ss);
    ss->setText(ColPassword, row, passwordsShown_ ? data.password : QString());
    ss->setChecked(ColUsedFlag, row, isSet(data.readFlag));
}

// Leaving the flag of a row for the next row lands on that row's password,
// where "パスワード変更" acts, or on its flag when passwords are not shown.
void frmVrkKanriMente::ss_LeaveCell(int col, int row, int newCol, int newRow, bool* cancel)
{
    Q_UNUSED(newCol);
    Q_UNUSED(cancel);
    // With passwords shown, going from the flag in row 2 to row 3 ends on column 3 of row 3,
    // otherwise on column 4. A jump to a row other than the next is left alone, and the last row
    // has no next one.
    if (col == ColUsedFlag && row < ss->maxRows() && newRow == row + 1)
        ss->setActiveCell(passwordsShown_ ? ColPassword : ColUsedFlag, row + 1);
}

void frmVrkKanriMente::cmdPasswordUpd_Click()
{
    const int row = ss->activeRow();
    if (row < 1 || row > int(rows_.size()))
        return;
    frmVrkPwSelect picker(this);
    picker.password(rows_[row - 1].password);
    picker.exec();
    if (picker.Status() != 1)
        return;
    // Held in memory until save. rowChanged compares it with readPassword, so choosing the old
    // password again leaves no password change to write.
    rows_[row - 1].password = picker.password();
    ss->setText(ColPassword, row, passwordsShown_ ? picker.password() : QString());
    setModified();
}

void frmVrkKanriMente::cmdAllClr_Click()
{
    if (ss->maxRows() < 1)
        return;
    if (MsgBox(QStringLiteral("表示しているすべての工事の使用中ﾌﾗｸﾞを解除します\nよろしいですか"),
               vbExclamation + vbOKCancel, kCaption) != vbOK)
        return;
    // The locks of lockForeignRows are not looked at here; the button is enabled only for a master
    // user, for whom no row is locked.
    for (int r = 1; r <= ss->maxRows(); ++r)
        ss->setChecked(ColUsedFlag, r, false);
    setModified();
}

QString frmVrkKanriMente::gridFlag(int row) const
{
    return ss->isChecked(ColUsedFlag, row) ? QStringLiteral("1") : QStringLiteral("0");
}

bool frmVrkKanriMente::rowChanged(int row) const
{
    // A flag counts as changed only when it goes between set and clear: one read as an empty text
    // with its box unticked is the same, and is not rewritten as "0".
    const Row& data = rows_[row - 1];
    return data.password != data.readPassword ||
           ss->isChecked(ColUsedFlag, row) != isSet(data.readFlag);
}

bool frmVrkKanriMente::queryUnload()
{
    if (!modified_)
        return true;
    switch (MsgBox(QStringLiteral("管理者保守を終了します\n入力データを保存しますか"),
                   vbQuestion + vbYesNoCancel, kCaption)) {
    case vbYes:
        // A save that fails keeps the dialog open, so the edits not yet written are not lost.
        return save();
    case vbNo:
        return true;
    default:
        return false;
    }
}

bool frmVrkKanriMente::save()
{
    const WaitCursor busy;
    for (int r = 1; r <= int(rows_.size()); ++r) {
        if (!rowChanged(r))
            continue;
        Row& data = rows_[r - 1];
        const CVrkKojiListRec& rec = list_->gyo[r - 1];
        // A flag written is "0" or "1"; one read as anything else counts as
        // clear and is compared as it was read.
        const QString flag = gridFlag(r);
        const bool flagChanged = isSet(flag) != isSet(data.readFlag);
        CVrkKojiTitle written;
        written.KojiFol = kojiFol_;
        written.KojiHozonmei = rec.Hozonmei;
        // The values as read go along with the new ones, so a job changed elsewhere meanwhile
        // gives -1 instead of being overwritten. Other nonzero results are errors.
        const int result = written.SetPasswordUsedFlagIfUnchanged(data.readPassword, data.password,
                                                                  flagChanged, data.readFlag, flag);
        if (result != 0 && result != -1) {
            MsgBox(QStringLiteral("パスワード、使用フラグを保存できませんでした\n") + written.msg,
                   vbCritical, kCaption);
            return false;
        }
        if (result == -1) {
            // Shown again as the job now stands, so that the user decides
            // anew on what another machine did meanwhile.
            CVrkKojiTitle title;
            title.KojiFol = kojiFol_;
            title.KojiHozonmei = rec.Hozonmei;
            // The user's edit of this row gives way to the values just read, which also become the
            // base of the next comparison; edits in other rows stay. When this read fails, the row
            // keeps its edit.
            if (title.ReadTitle() == 0) {
                data.readPassword = title.password;
                data.password = title.password;
                data.readFlag = title.UsedFlag;
                showRow(r);
            }
            MsgBox(QStringLiteral("パスワード、使用フラグを保存できませんでした\n") +
                       QStringLiteral("見積書Ｎｏ「%1」の工事は他で変更されています\n"
                                      "現在の状態を表示しますので、確認してください")
                           .arg(rec.MituNo),
                   vbCritical, kCaption);
            ss->setActiveCell(ColUsedFlag, r);
            return false;
        }
        // The row now counts as read, so when a later row fails, the next save skips this one. If
        // only the password changed, readFlag keeps its old text: an empty flag stays empty here
        // and does not become "0".
        data.readPassword = data.password;
        if (flagChanged)
            data.readFlag = flag;
    }
    return true;
}
