/*
 * Shows the jobs of one folder in a grid and lets the user pick, create, change, copy, delete,
 * print, back up and restore them. FormShow makes sure the folder has a job list, reads it into
 * list_, runs the window and hands folder and save name back through its arguments. Grid row r
 * shows list_->gyo[r - 1], so operations change list_ first and then refill the grid. After an
 * edit the title is read again from the job file, so that the list repeats what was saved.
 * Modifying, deleting and setting a password hold the job's in-use flag through UsedFlagHold.
 */
#include "apps/Vrk5/forms/frmVrkKojiSet.h"

#include "apps/Vrk5/forms/frmVrkFolderSet.h"
#include "apps/Vrk5/forms/frmVrkSyosai.h"
#include "base/core/VrkDBIO.h"
#include "job/core/CVrkKojiListRead.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/KojiDbNames.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkFileCopy.h"
#include "job/core/VrkIniFileIO.h"
#include "job/core/VrkKojiBackup.h"
#include "job/core/VrkSubFol.h"
#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridRange.h"
#include "platform/ui/GridWidth.h"
#include "platform/ui/Pickers.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbFormat.h"
#include "platform/vb/VbString.h"
#include "report/ui/PrtDlgApi.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("工事設定");

// The print function is shared by all windows and created on first use, so it can be installed
// before a window exists. The constructor looks at it to enable the print item, so an installation
// takes effect only for windows built afterwards.
frmVrkKojiSet::JobListPrinter& jobListPrinter()
{
    static frmVrkKojiSet::JobListPrinter printer;
    return printer;
}
const QString kRebuildTitle = QStringLiteral("工事一覧再表示");
const QString kReadFailed =
    QStringLiteral("ﾃﾞｰﾀが正常に取得できません\nｵﾌﾟｼｮﾝの工事一覧再表示を実行してみて下さい");
const QString kPasswordRefused = QStringLiteral("パスワードが一致しません");
const QString kInUse = QStringLiteral("指定工事は他で使用中です");
const QString kPasswordCaption = QStringLiteral("ﾊﾟｽﾜｰﾄﾞ設定");

// The read failure's text followed by what the reader said: the job file and
// the reason, as the main window names a current job it cannot read.
QString readFailed(const QString& why)
{
    return why.isEmpty() ? kReadFailed : kReadFailed + QStringLiteral("\n\n") + why;
}

// Why a save name of the list names no job file, as the job's reader says it.
QString nameFailed(const QString& name)
{
    return QStringLiteral("工事データファイルが開けません\n") +
           paths::fileNameError(name, KojiDbNames::KojiExt.toString());
}

// Grid columns count from 1 while the heading and width arrays count from 0, hence the c - 1 in
// the constructor. ColCount equals the last column, which makes it the number of columns too, 6. A
// new column goes before it and needs a heading and a width.
enum Col {
    ColHozonmei = 1,
    ColMituNo,
    ColDate,
    ColHaccyusya,
    ColKojimei,
    ColKakaku,
    ColCount = ColKakaku
};

QPushButton* makeButton(QWidget* parent, const QString& caption, const QString& name)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Keeps Enter from pressing whichever button the dialog would otherwise treat as its default.
    button->setAutoDefault(false);
    return button;
}

QAction* makeAction(QMenu* menu, const QString& caption, const QString& name)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

bool loginInUse()
{
    return VrkDec::gPasswordUse == 1;
}

// While a login password is in use, a job that an operation changes is
// taken with its in-use flag for as long as the operation runs, so that no
// other machine opens it meanwhile; the flag is given back on every path.
class UsedFlagHold
{
public:
    // Only names the job. Nothing is taken until take is called.
    UsedFlagHold(const QString& folder, const QString& hozonmei)
    {
        title_.KojiFol = folder;
        title_.KojiHozonmei = hozonmei;
    }
    // Runs on early returns as well. held_ is true only after take got the flag, so a flag that
    // belongs to someone else is never cleared here.
    ~UsedFlagHold()
    {
        if (held_)
            (void)title_.SetUsedFlagTitle(0);
    }
    // A copy would give the same flag back a second time.
    UsedFlagHold(const UsedFlagHold&) = delete;
    UsedFlagHold& operator=(const UsedFlagHold&) = delete;

    // True when the job may be changed: the flag is taken, or no login
    // password is in use. A refusal has shown its message.
    [[nodiscard]] bool take(const QString& caption)
    {
        // held_ stays false here, so the destructor has nothing to give back.
        if (!loginInUse() || VrkDec::gLoginPassword.isEmpty())
            return true;
        // -1 means that the job is in use elsewhere; any other status but 0 is a failed read, with
        // its reason in title_.msg.
        const int status = title_.takeUsedFlag();
        if (status == 0) {
            held_ = true;
            return true;
        }
        MsgBox(status == -1 ? kInUse : readFailed(title_.msg), vbCritical, caption);
        return false;
    }
    // The job is gone or the flag was cleared by the operation itself.
    void release() { held_ = false; }

private:
    CVrkKojiTitle title_;
    bool held_ = false;
};

// Makes the folder's job list from the template and the job databases of
// the folder, after asking. False when the folder has no list afterwards.
bool prepareList(const QString& folder, const QString& caption)
{
    // A list that cannot be reached is read all the same, so that its
    // reading names the folder and the reason.
    if (!VrkSubFol::lacksKojiList(folder))
        return true;
    const QString listPath = paths::locateFixedName(folder, KojiDbNames::FileKojiList.toString());
    if (MsgBox(QStringLiteral("ﾌｫﾙﾀﾞ : ") + folder +
                   QStringLiteral("\n工事ﾘｽﾄﾃﾞｰﾀがありません\n作成しますか？"),
               vbExclamation + vbOKCancel, caption) != vbOK)
        return false;
    const QString source =
        paths::locateFixedName(paths::programDir(), KojiDbNames::FileKojiListDef.toString());
    {
        // The result lives only in this inner block, so the new database object is gone before
        // RebuildKojiList works on the list of the same folder.
        auto created =
            db::Database::createFromTemplate(source, listPath, VrkDBIO::SharedPassword());
        if (!created) {
            MsgBox(QStringLiteral("工事一覧ファイルが作成できません\n\n") + created.error().text,
                   vbCritical, caption);
            return false;
        }
    }
    // The file just made is only the template's copy; this step enters the jobs of the folder.
    if (!VrkSubFol::RebuildKojiList(folder)) {
        MsgBox(QStringLiteral("工事一覧の設定に失敗しました"), vbCritical, kRebuildTitle);
        return false;
    }
    return true;
}

// 0 or -1 (an empty list) are read; any other status has shown its message.
int readList(CVrkKojiListRead& list, const QString& folder)
{
    // The status -1 of an empty list is turned into 0, so callers need to test for nonzero only
    // and an empty folder can still be opened.
    list.KojiFol = folder;
    const int status = list.ReadList();
    if (status != 0 && status != -1) {
        MsgBox(QStringLiteral("工事一覧読み込みでエラーが発生しました\n") + list.msg, vbCritical,
               kCaption);
        return status;
    }
    return 0;
}

// Takes over the fields the list shares with a job's title. Callers pass a title freshly read from
// the job file, not what the user typed.
CVrkKojiListRec listRecord(const CVrkKojiTitle& title)
{
    CVrkKojiListRec rec;
    rec.Hozonmei = title.KojiHozonmei;
    rec.MituNo = title.MituNo;
    rec.Nen = title.Nen;
    rec.Tuki = title.Tuki;
    rec.hi = title.hi;
    rec.haccyusya = title.haccyusya;
    rec.Kojimei = title.Kojimei;
    rec.Kakaku = title.Kakaku;
    return rec;
}

} // namespace

// Builds the window without a folder or jobs. FormShow sets these members before exec, and
// formLoad then puts them on screen.
frmVrkKojiSet::frmVrkKojiSet(QWidget* parent)
    : FormDialog(parent), list_(std::make_unique<CVrkKojiListRead>())
{
    setWindowTitle(kCaption);

    ssK = new Grid(this);
    ssK->setObjectName(QStringLiteral("ssK"));
    ssK->setMaxCols(ColCount);
    ssK->setMaxRows(0);
    ssK->setOperationMode(Grid::OperationMode::SingleSelect);
    ssK->setDefaultRowHeightPoints(15);
    const char* const headings[] = {"ﾃﾞｰﾀ名", "見積書№", "年月日", "発注者", "工事名", "工事価格"};
    const double widths[] = {16, 12, 10, 24, 36, 14};
    for (int c = ColHozonmei; c <= ColCount; ++c) {
        ssK->setColHeaderText(c, QString::fromUtf8(headings[c - 1]));
        ssK->setColWidth(c, widths[c - 1]);
    }
    ssK->setAlignment(GridRange::column(ColKakaku), Qt::AlignRight | Qt::AlignVCenter);
    // Save names, clients and job names give way to the numbers, dates and
    // prices: a save name may run to the 240 bytes its box takes.
    for (const int c : {ColHozonmei, ColHaccyusya, ColKojimei})
        ssK->setColKind(c, Grid::ColKind::Text);
    // cmdOk_Click works on the active row, so without this test a double click outside the data
    // rows would choose whatever job is active.
    connect(ssK, &Grid::cellDoubleClicked, this, [this](int, int row) {
        if (row > 0)
            cmdOk_Click();
    });

    lblCurKojiFol = new QLabel(this);
    lblCurKojiFol->setObjectName(QStringLiteral("lblCurKojiFol"));

    cmdOk = makeButton(this, QStringLiteral("選択"), QStringLiteral("cmdOk"));
    cmdCancel = makeButton(this, QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("cmdCancel"));
    cmdTanto = makeButton(this, kPasswordCaption, QStringLiteral("cmdTanto"));
    const char* const commands[] = {"新規登録", "詳細・修正", "複写後修正", "削除"};
    // i is the command number cmdM_Click switches on, so these captions and the menu's captions
    // further down must keep the order new, modify, copy, delete.
    for (int i = 0; i < 4; ++i) {
        cmdM[i] =
            makeButton(this, QString::fromUtf8(commands[i]), QStringLiteral("cmdM_%1").arg(i));
        connect(cmdM[i], &QPushButton::clicked, this, [this, i] { cmdM_Click(i); });
    }

    auto* menuBar = new QMenuBar(this);
    QMenu* mnuFile = menuBar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    QAction* mnuOk = makeAction(mnuFile, QStringLiteral("選択(&O)"), QStringLiteral("mnuOk"));
    QAction* mnuFolChange =
        makeAction(mnuFile, QStringLiteral("工事ﾌｫﾙﾀﾞ変更(&F)"), QStringLiteral("mnuFolChange"));
    mnuFile->addSeparator();
    connect(makeAction(mnuFile, QStringLiteral("ﾌﾟﾘﾝﾀ設定(&S)"), QStringLiteral("mnuPrtSet")),
            &QAction::triggered, this, [this] { PrtDlgApi::ShowPrinterSetup(this); });
    QAction* mnuMituKojiPrt = makeAction(mnuFile, QStringLiteral("見積工事一覧表印刷(&P)"),
                                         QStringLiteral("mnuMituKojiPrt"));
    if (jobListPrinter()) {
        connect(mnuMituKojiPrt, &QAction::triggered, this, &frmVrkKojiSet::mnuMituKojiPrt_Click);
    } else {
        mnuMituKojiPrt->setEnabled(false);
        mnuMituKojiPrt->setToolTip(QStringLiteral("この機能はまだ使用できません。"));
    }
    mnuFile->addSeparator();
    QAction* mnuCancel =
        makeAction(mnuFile, QStringLiteral("ｷｬﾝｾﾙ(&C)"), QStringLiteral("mnuCancel"));
    QMenu* mnuEdit = menuBar->addMenu(QStringLiteral("編集(&E)"));
    const char* const menuCommands[] = {"新規登録(&A)", "詳細・修正(&U)", "複写後修正(&C)",
                                        "削除(&D)"};
    for (int i = 0; i < 4; ++i) {
        QAction* action = makeAction(mnuEdit, QString::fromUtf8(menuCommands[i]),
                                     QStringLiteral("mnuM_%1").arg(i));
        connect(action, &QAction::triggered, this, [this, i] { cmdM_Click(i); });
    }
    QMenu* mnuOption = menuBar->addMenu(QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"));
    connect(makeAction(mnuOption, QStringLiteral("工事ﾃﾞｰﾀバックアップ(&B)"),
                       QStringLiteral("mnuBackUp")),
            &QAction::triggered, this, &frmVrkKojiSet::mnuBackUp_Click);
    connect(
        makeAction(mnuOption, QStringLiteral("工事ﾃﾞｰﾀリストア(&R)"), QStringLiteral("mnuRestore")),
        &QAction::triggered, this, &frmVrkKojiSet::mnuRestore_Click);
    QAction* mnuSaiDisp =
        makeAction(mnuOption, QStringLiteral("工事一覧再表示(&S)"), QStringLiteral("mnuSaiDisp"));

    connect(cmdOk, &QPushButton::clicked, this, &frmVrkKojiSet::cmdOk_Click);
    connect(mnuOk, &QAction::triggered, this, &frmVrkKojiSet::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(mnuCancel, &QAction::triggered, this, &QWidget::close);
    connect(cmdTanto, &QPushButton::clicked, this, &frmVrkKojiSet::cmdTanto_Click);
    connect(mnuFolChange, &QAction::triggered, this, &frmVrkKojiSet::mnuFolChange_Click);
    connect(mnuSaiDisp, &QAction::triggered, this, &frmVrkKojiSet::mnuSaiDisp_Click);

    auto* side = new QVBoxLayout;
    for (QPushButton* button : cmdM)
        side->addWidget(button);
    side->addSpacing(12);
    side->addWidget(cmdTanto);
    side->addStretch();
    side->addWidget(cmdOk);
    side->addWidget(cmdCancel);
    auto* body = new QHBoxLayout;
    body->addWidget(ssK, 1);
    body->addLayout(side);
    auto* top = new QVBoxLayout(this);
    top->setMenuBar(menuBar);
    top->addWidget(lblCurKojiFol);
    top->addLayout(body, 1);
    // Opens wide enough for every column of the list, 工事名 and 工事価格
    // included, without scrolling sideways; the user may still narrow it.
    ssK->setMinimumWidth(ui::widthShowingAllColumns(*ssK));
    // Has to be measured while the grid's minimum width is still set, since the hint takes it in
    // together with the buttons beside it. The minimum is then cleared, and the window opens at
    // least 960 wide.
    const int wide = minimumSizeHint().width();
    ssK->setMinimumWidth(0);
    resize(std::max(960, wide), 480);
}

frmVrkKojiSet::~frmVrkKojiSet() = default;

// Returns 0 after the window has run, but also when the folder is missing or no list was made;
// only a failed reading of the list gives another value. A start that is refused leaves both
// arguments as they were.
int frmVrkKojiSet::FormShow(QWidget* parent, QString& kojiFol, QString& hozonmei)
{
    // A folder that cannot be reached now (no right on a folder on its way,
    // a share away) is not taken for a missing one: reading its list names
    // the folder and the reason.
    const QFileInfo folder(kojiFol);
    // A path that exists but is a file is refused here as well, through folder.exists().
    if (!folder.isDir() && (folder.exists() || VrkSubFol::isGone(kojiFol))) {
        MsgBox(kojiFol + QStringLiteral("\nﾌｫﾙﾀﾞが存在しません\n工事ﾌｫﾙﾀﾞを変更して下さい"),
               vbCritical, QString());
        return 0;
    }
    if (!prepareList(kojiFol, kCaption))
        return 0;
    frmVrkKojiSet form(parent);
    if (const int status = readList(*form.list_, kojiFol); status != 0)
        return status;
    // kojiFol_ goes back to the caller and dispFol_ is the folder shown and the one writeList
    // writes to. They start equal and have to change together, as in mnuFolChange_Click, or one
    // folder's list would be written into another.
    form.kojiFol_ = kojiFol;
    form.dispFol_ = kojiFol;
    form.hozonmei_ = hozonmei;
    form.exec();
    // Copied back however the window was closed. After a cancel the name is the one passed in, or
    // empty if the folder was changed or that job was deleted meanwhile.
    kojiFol = form.kojiFol_;
    hozonmei = form.hozonmei_;
    return 0;
}

void frmVrkKojiSet::formLoad()
{
    ui::centreOnScreen(this);
    lblCurKojiFol->setText(dispFol_);
    cmdTanto->setVisible(loginInUse());
    fillGrid();
    // Puts the cursor on the caller's current job; a name that is not in the list changes nothing.
    if (!hozonmei_.isEmpty()) {
        for (int r = 1; r <= ssK->maxRows(); ++r) {
            if (ssK->text(ColHozonmei, r) == hozonmei_) {
                activateRow(r);
                break;
            }
        }
    }
}

// The active row stays where it was, or on the last row when the list got
// shorter, as it does when the grid takes new contents in place.
void frmVrkKojiSet::fillGrid()
{
    const QList<CVrkKojiListRec>& rows = list_->gyo;
    // Has to be read before fillRows, which takes all rows out of the grid.
    const int active = ssK->activeRow();
    fillRows();
    if (active >= 1 && !rows.isEmpty())
        activateRow(qMin(active, int(rows.size())));
}

void frmVrkKojiSet::fillRows()
{
    const QList<CVrkKojiListRec>& rows = list_->gyo;
    Grid::LoadingGuard loading(*ssK);
    Grid::RedrawSuspender suspend(*ssK);
    ssK->setMaxRows(0);
    ssK->setMaxRows(int(rows.size()));
    for (int r = 1; r <= rows.size(); ++r) {
        const CVrkKojiListRec& rec = rows[r - 1];
        ssK->setText(ColHozonmei, r, rec.Hozonmei);
        ssK->setText(ColMituNo, r, rec.MituNo);
        // Without this test three blank parts would show as "//".
        const bool noDate = vb::Trim(rec.Nen + rec.Tuki + rec.hi).isEmpty();
        ssK->setText(ColDate, r, noDate ? QString() : rec.Nen + u'/' + rec.Tuki + u'/' + rec.hi);
        ssK->setText(ColHaccyusya, r, rec.haccyusya);
        ssK->setText(ColKojimei, r, rec.Kojimei);
        // A price of zero or less leaves the cell empty; 1234567 shows as 1,234,567.
        ssK->setText(ColKakaku, r,
                     rec.Kakaku.raw() > 0 ? vb::Format(rec.Kakaku, u"#,##0") : QString());
    }
}

// Moves the active cell and the highlight together. selectedRow goes by the active cell alone, so
// a highlight set without it would have commands act on a different row than the one marked.
void frmVrkKojiSet::activateRow(int row)
{
    ssK->setActiveCell(ColHozonmei, row);
    ssK->selectBlock(ColHozonmei, row, ColCount, row);
}

// Gives 0 when no job is selected. The upper limit is the size of the list rather than of the
// grid, because callers go straight on to index gyo with row - 1.
int frmVrkKojiSet::selectedRow() const
{
    const int row = ssK->activeRow();
    return row >= 1 && row <= list_->gyo.size() ? row : 0;
}

// Reads the job of the grid row with the check of this window: a job whose
// password is not the login password is refused to a user without master
// rights while login is in use (unless the password is not checked), and a
// job in use is refused always. False after the refusal's message.
bool frmVrkKojiSet::readJob(int row, const QString& caption, bool checkPassword,
                            CVrkKojiTitle& title)
{
    // row must come from selectedRow; it is used as an index without a further test.
    const QString name = list_->gyo[row - 1].Hozonmei;
    // A name in the list that could not name a job file (a damaged list)
    // never reaches the file system.
    if (VrkSubFol::kojiFilePath(kojiFol_, name).isEmpty()) {
        MsgBox(readFailed(nameFailed(name)), vbCritical, caption);
        return false;
    }
    title.KojiFol = kojiFol_;
    title.KojiHozonmei = name;
    // The mode and the password have to be set before ReadTitle, which leaves its findings in
    // ReadChkStatus: 1 for a password that does not match and 256 for a job in use.
    title.ReadChkMode = 5;
    title.ReadPassword = VrkDec::gLoginPassword;
    if (title.ReadTitle() != 0) {
        MsgBox(readFailed(title.msg), vbCritical, caption);
        return false;
    }
    // Tested before the in-use bit, so a job with both bits set, 257, is refused for its password.
    // cmdCopyModify passes false for checkPassword and skips this test.
    if (checkPassword && loginInUse() && VrkDec::gMasterFlag != 1 && (title.ReadChkStatus & 1)) {
        MsgBox(kPasswordRefused, vbCritical, caption);
        return false;
    }
    if (title.ReadChkStatus & 256) {
        MsgBox(kInUse, vbCritical, caption);
        return false;
    }
    return true;
}

// Refills the grid before writing, so the window shows the changed list even if the file cannot be
// written. A failure is only reported; list_ keeps the change.
void frmVrkKojiSet::writeList()
{
    fillGrid();
    list_->KojiFol = dispFol_;
    if (list_->WriteList() != 0)
        MsgBox(QStringLiteral("工事一覧書き込みでエラーが発生しました\n\n") + list_->msg,
               vbCritical, kCaption);
}

void frmVrkKojiSet::cmdOk_Click()
{
    const int row = selectedRow();
    if (row == 0)
        return;
    // Read only for the check. A refused job leaves the window open and the result unchanged.
    CVrkKojiTitle title;
    if (!readJob(row, QStringLiteral("見積工事選択"), true, title))
        return;
    kojiFol_ = dispFol_;
    hozonmei_ = list_->gyo[row - 1].Hozonmei;
    close();
}

void frmVrkKojiSet::cmdM_Click(int index)
{
    const int row = selectedRow();
    // A new job needs no selected row, so that command also works on an empty list.
    if (index != New && row == 0)
        return;
    switch (index) {
    case New:
        cmdNew();
        break;
    case Modify:
        cmdModify(row);
        break;
    case CopyModify:
        cmdCopyModify(row);
        break;
    case Delete:
        cmdDelete(row);
        break;
    default:
        break;
    }
}

void frmVrkKojiSet::cmdNew()
{
    QString name;
    // 6 means that the detail window saved a job, and name then holds its save name. With any
    // other result no row is added, but the list is still written and shown again.
    if (frmVrkSyosai::FormShow(this, kojiFol_, name, frmVrkSyosai::ModeNew) == 6) {
        CVrkKojiTitle title;
        title.KojiFol = kojiFol_;
        title.KojiHozonmei = name;
        // Returns before the append, so a title that could not be read never becomes a row of the
        // list.
        if (title.ReadTitle() != 0) {
            MsgBox(readFailed(title.msg), vbCritical, QStringLiteral("工事新規登録"));
            return;
        }
        list_->gyo.append(listRecord(title));
    }
    writeList();
    // The new job was appended, so it is the last row.
    if (ssK->maxRows() > 0)
        activateRow(ssK->maxRows());
}

void frmVrkKojiSet::cmdModify(int row)
{
    const QString caption = QStringLiteral("工事修正");
    CVrkKojiTitle check;
    if (!readJob(row, caption, true, check))
        return;
    // The detail window gets the name by reference, and the title is read back under the name it
    // leaves there.
    QString name = list_->gyo[row - 1].Hozonmei;
    {
        // The block ends the hold before the list is written, and the return on a failed read
        // gives the flag back too.
        UsedFlagHold hold(kojiFol_, name);
        if (!hold.take(caption))
            return;
        if (frmVrkSyosai::FormShow(this, kojiFol_, name, frmVrkSyosai::ModeModify) == 6) {
            CVrkKojiTitle title;
            title.KojiFol = kojiFol_;
            title.KojiHozonmei = name;
            if (title.ReadTitle() != 0) {
                MsgBox(readFailed(title.msg), vbCritical, caption);
                return;
            }
            // Replaces the entry in place, so the job keeps its row.
            list_->gyo[row - 1] = listRecord(title);
        }
    }
    writeList();
}

// Checks the source without its password and takes no flag on it, though a source in use is still
// refused. A saved copy gets a row of its own at the end, and the source's row stays as it is.
void frmVrkKojiSet::cmdCopyModify(int row)
{
    const QString caption = QStringLiteral("工事複写後修正");
    CVrkKojiTitle check;
    if (!readJob(row, caption, false, check))
        return;
    QString name = list_->gyo[row - 1].Hozonmei;
    if (frmVrkSyosai::FormShow(this, kojiFol_, name, frmVrkSyosai::ModeCopy) == 6) {
        CVrkKojiTitle title;
        title.KojiFol = kojiFol_;
        title.KojiHozonmei = name;
        if (title.ReadTitle() != 0) {
            MsgBox(readFailed(title.msg), vbCritical, caption);
            return;
        }
        list_->gyo.append(listRecord(title));
        writeList();
        // Has to follow writeList, which gives the grid the row for the copy.
        activateRow(ssK->maxRows());
        return;
    }
    writeList();
}

void frmVrkKojiSet::cmdDelete(int row)
{
    const QString caption = QStringLiteral("工事削除");
    // The second button, Cancel, is the default, so pressing Enter at once does not delete the
    // job.
    if (MsgBox(QStringLiteral("指定行のﾃﾞｰﾀを削除しますか？"),
               vbExclamation + vbOKCancel + vbDefaultButton2, caption) != vbOK)
        return;
    CVrkKojiTitle check;
    if (!readJob(row, caption, true, check))
        return;
    // A copy and not a reference: removeAt destroys the entry it comes from, and the name is still
    // compared after that.
    const QString name = list_->gyo[row - 1].Hozonmei;
    UsedFlagHold hold(kojiFol_, name);
    if (!hold.take(caption))
        return;
    // A job whose file stays keeps its row, so that the list goes on
    // showing what the folder holds.
    if (!VrkSubFol::deleteKojiFile(kojiFol_, name)) {
        MsgBox(QStringLiteral("見積工事ﾃﾞｰﾀの削除に失敗しました"), vbExclamation, caption);
    } else {
        // Without this the destructor would try to write the flag into the deleted job.
        hold.release();
        list_->gyo.removeAt(row - 1);
        // The deleted job was the caller's current one, so FormShow hands back an empty name
        // instead of one without a file.
        if (name == hozonmei_)
            hozonmei_.clear();
    }
    writeList();
}

// Gives the selected job the login password, but only if the job has none yet.
void frmVrkKojiSet::cmdTanto_Click()
{
    const int row = selectedRow();
    if (row == 0)
        return;
    const QString name = list_->gyo[row - 1].Hozonmei;
    CVrkKojiTitle title;
    title.KojiFol = kojiFol_;
    title.KojiHozonmei = name;
    // readJob is not used because there is no password to compare here: what counts is whether
    // title.password is empty. The checks of the name and the in-use bit are therefore repeated
    // below.
    title.ReadChkMode = 4;
    if (VrkSubFol::kojiFilePath(kojiFol_, name).isEmpty()) {
        MsgBox(readFailed(nameFailed(name)), vbCritical, kPasswordCaption);
        return;
    }
    if (title.ReadTitle() != 0) {
        MsgBox(readFailed(title.msg), vbCritical, kPasswordCaption);
        return;
    }
    if (title.ReadChkStatus & 256) {
        MsgBox(kInUse, vbCritical, kPasswordCaption);
        return;
    }
    if (!title.password.isEmpty()) {
        MsgBox(QStringLiteral("ﾊﾟｽﾜｰﾄﾞは既に設定されています"), vbCritical, kPasswordCaption);
        return;
    }
    if (MsgBox(QStringLiteral("見積書No.") + title.MituNo + QStringLiteral("（ﾃﾞｰﾀ名 ") + name +
                   QStringLiteral("）\nの工事にあなたのﾊﾟｽﾜｰﾄﾞを設定します\n\nよろしいですか？"),
               vbExclamation + vbOKCancel + vbDefaultButton2, kPasswordCaption) != vbOK)
        return;
    // Taken only after the user has agreed, so the job is not kept from others while the question
    // stands open.
    UsedFlagHold hold(kojiFol_, name);
    if (!hold.take(kPasswordCaption))
        return;
    // Only the password and the flag are written, so that a title changed
    // since it was read here is not put back.
    if (title.SetPasswordUsedFlagTitle(VrkDec::gLoginPassword, 0) != 0) {
        MsgBox(QStringLiteral("ﾊﾟｽﾜｰﾄﾞが設定できません\n\n") + title.msg, vbCritical,
               kPasswordCaption);
        return;
    }
    // The write above has already set the flag to 0. Clearing it again in the destructor could
    // remove a flag that another machine has taken since.
    hold.release();
}

void frmVrkKojiSet::mnuFolChange_Click()
{
    const QString caption = QStringLiteral("工事ﾌｫﾙﾀﾞ変更");
    QString folder = dispFol_;
    // This window reports acceptance with 1, unlike the detail window's 6.
    if (frmVrkFolderSet::FormShow(this, folder, caption, QStringLiteral("変更先ﾌｫﾙﾀﾞ :"), 0) != 1)
        return;
    if (folder == kojiFol_)
        return;
    if (!prepareList(folder, caption))
        return;
    // Read into an object of its own, so a failed reading leaves the window on the old folder with
    // its list intact. The members are replaced together only after that.
    auto list = std::make_unique<CVrkKojiListRead>();
    if (readList(*list, folder) != 0)
        return;
    list_ = std::move(list);
    kojiFol_ = folder;
    dispFol_ = folder;
    // The old save name belonged to a job of the previous folder.
    hozonmei_.clear();
    lblCurKojiFol->setText(folder);
    fillGrid();
}

void frmVrkKojiSet::mnuSaiDisp_Click()
{
    if (MsgBox(QStringLiteral("工事一覧の再設定を行います\nよろしいですか？"),
               vbExclamation + vbOKCancel, QStringLiteral("工事一覧再設定")) != vbOK)
        return;
    // Works on the list file in the folder; list_ does not change until that file has been read
    // again below.
    if (!VrkSubFol::RebuildKojiList(kojiFol_)) {
        MsgBox(QStringLiteral("工事一覧の設定に失敗しました"), vbCritical, kRebuildTitle);
        return;
    }
    auto list = std::make_unique<CVrkKojiListRead>();
    if (readList(*list, kojiFol_) != 0)
        return;
    list_ = std::move(list);
    fillGrid();
    // Goes to the first row instead of the one fillGrid kept, since the rebuilt list may hold
    // other jobs there.
    if (ssK->maxRows() > 0)
        activateRow(1);
}

void frmVrkKojiSet::mnuBackUp_Click()
{
    const QString caption = QStringLiteral("工事ﾃﾞｰﾀバックアップ");
    const int row = selectedRow();
    if (row == 0)
        return;
    if (MsgBox(QStringLiteral("指定した工事ﾃﾞｰﾀを他ﾌｫﾙﾀﾞにバックアップします"),
               vbInformation + vbOKCancel, caption) != vbOK)
        return;
    // The call with 3 fills in the folder to start from; the call with 4 further down is given the
    // folder the user chose.
    QString folder;
    (void)VrkIniFileIO::BackUpDir(3, folder);
    const QString name = list_->gyo[row - 1].Hozonmei;
    if (frmVrkFolderSet::FormShow(this, folder, caption, QStringLiteral("バックアップ先ﾌｫﾙﾀﾞ :"),
                                  0) != 1)
        return;
    // In the job's own folder the copy and its source would be the same file, so this is settled
    // before any question about overwriting.
    if (VrkFileCopy::sameFolder(folder, kojiFol_)) {
        MsgBox(QStringLiteral("同一ﾌｫﾙﾀﾞは指定できません"), vbCritical, caption);
        return;
    }
    (void)VrkIniFileIO::BackUpDir(4, folder);
    if (QFileInfo(VrkKojiBackup::kojiTargetPath(folder, name)).isFile() &&
        MsgBox(QStringLiteral("同一名の工事ﾃﾞｰﾀがあります\n上書きしますか？"),
               vbExclamation + vbOKCancel, caption) != vbOK)
        return;
    QString reason;
    {
        // Ends with its block, so the busy state is over before a message box can open.
        ui::BusyScope busy;
        reason = VrkKojiBackup::backupKoji(dispFol_, name, folder);
    }
    if (!reason.isEmpty()) {
        MsgBox(QStringLiteral("工事ﾃﾞｰﾀがバックアップできません\n\n") + reason, vbCritical,
               caption);
        return;
    }
    // The copy is complete at this point. Any answer but Yes leaves it in place and the target
    // folder's list untouched.
    if (MsgBox(QStringLiteral("工事ﾘｽﾄﾌｧｲﾙを作成または再作成しますか？"), vbQuestion + vbYesNo,
               caption) != vbYes)
        return;
    const QString failed = QStringLiteral("工事ﾘｽﾄﾌｧｲﾙを作成に失敗しました");
    {
        ui::BusyScope busy;
        // The target's list is reset first and filled by RebuildKojiList afterwards. A failure of
        // either step gives the same message, here with the reason added.
        reason = VrkKojiBackup::resetKojiList(folder);
    }
    if (!reason.isEmpty()) {
        MsgBox(failed + QStringLiteral("\n\n") + reason, vbCritical, caption);
        return;
    }
    if (!VrkSubFol::RebuildKojiList(folder))
        MsgBox(failed, vbCritical, caption);
}

void frmVrkKojiSet::installJobListPrinter(JobListPrinter printer)
{
    jobListPrinter() = std::move(printer);
}

void frmVrkKojiSet::mnuMituKojiPrt_Click()
{
    // Every title is read before anything is shown, so a job that cannot be
    // read stops the list instead of printing it incomplete.
    QList<CVrkKojiTitle> titles;
    QString why;
    {
        ui::BusyScope busy;
        for (const CVrkKojiListRec& rec : list_->gyo) {
            CVrkKojiTitle title;
            title.KojiFol = kojiFol_;
            title.KojiHozonmei = rec.Hozonmei;
            title.ReadChkMode = 0;
            // As in readJob, a name that cannot name a job file is caught before ReadTitle. named
            // also decides whose reason goes into the message.
            const bool named = !VrkSubFol::kojiFilePath(kojiFol_, rec.Hozonmei).isEmpty();
            if (!named || title.ReadTitle() != 0) {
                why = named ? title.msg : nameFailed(rec.Hozonmei);
                titles.clear();
                break;
            }
            titles.append(title);
        }
    }
    // The loop empties titles when a job fails, so an empty result for a list with jobs means
    // failure. For a list without jobs it is no error.
    if (titles.isEmpty() && !list_->gyo.isEmpty()) {
        MsgBox(QStringLiteral(
                   "印刷ﾃﾞｰﾀが正常に取得できません\nｵﾌﾟｼｮﾝの工事一覧再表示を実行してみて下さい") +
                   (why.isEmpty() ? QString() : QStringLiteral("\n\n") + why),
               vbCritical, QStringLiteral("見積工事一覧表"));
        return;
    }
    // An empty list prints its page with one empty row.
    if (titles.isEmpty())
        titles.append(CVrkKojiTitle());
    // The constructor connects this handler only when a printer is installed, so it must not be
    // replaced by an empty one while a window is open.
    jobListPrinter()(this, kojiFol_, titles);
}

void frmVrkKojiSet::mnuRestore_Click()
{
    const QString caption = QStringLiteral("工事データリストア");
    if (MsgBox(QStringLiteral("他フォルダの工事データを現在のフォルダにリストアします"),
               vbInformation + vbOKCancel, caption) != vbOK)
        return;
    QString backupDir;
    (void)VrkIniFileIO::BackUpDir(3, backupDir);
    QString path;
    // Asks again until the name ends in .qe5, in capitals or not: "a.QE5" is taken, "a.txt" opens
    // the picker once more. An empty path, as after a cancel, ends the restore.
    for (;;) {
        path = ui::openFileName(this, QStringLiteral("工事ﾃﾞｰﾀﾌｧｲﾙ"),
                                QStringLiteral("工事ﾃﾞｰﾀﾌｧｲﾙ(*.qe5)|*.qe5"), backupDir,
                                QStringLiteral("*.qe5"));
        if (path.isEmpty())
            return;
        if (path.right(4).toUpper() == QLatin1String(".QE5"))
            break;
    }
    // Handed to BackUpDir only after both the restore and the rebuild have succeeded.
    QString source = QFileInfo(path).absolutePath();
    if (VrkFileCopy::sameFolder(source, kojiFol_)) {
        MsgBox(QStringLiteral("同一ﾌｫﾙﾀﾞは指定できません"), vbCritical, caption);
        return;
    }
    // Comes before the question about overwriting, so the user is not asked about a file that
    // would be refused anyway.
    if (const QString refusal = VrkKojiBackup::restoreRefusal(path, kojiFol_); !refusal.isEmpty()) {
        MsgBox(refusal, vbCritical, caption);
        return;
    }
    const QString name = VrkKojiBackup::saveNameOf(path);
    if (QFileInfo(VrkKojiBackup::kojiTargetPath(kojiFol_, name)).isFile() &&
        MsgBox(QStringLiteral("同一名の工事ﾃﾞｰﾀがあります\n上書きしますか？"),
               vbExclamation + vbOKCancel, caption) != vbOK)
        return;
    QString reason;
    {
        ui::BusyScope busy;
        reason = VrkKojiBackup::restoreKoji(path, kojiFol_);
    }
    if (!reason.isEmpty()) {
        MsgBox(QStringLiteral("工事ﾃﾞｰﾀがリストアできません\n\n") + reason, vbCritical, caption);
        return;
    }
    // The restored job is in the folder by now but not yet in its list. If this fails, the window
    // goes on showing the list it had.
    if (!VrkSubFol::RebuildKojiList(kojiFol_)) {
        MsgBox(QStringLiteral("工事ﾘｽﾄﾌｧｲﾙを作成に失敗しました"), vbCritical, caption);
        return;
    }
    (void)VrkIniFileIO::BackUpDir(4, source);
    // Replaces list_ only when the reading succeeds, as after a change of folder.
    auto list = std::make_unique<CVrkKojiListRead>();
    if (readList(*list, kojiFol_) != 0)
        return;
    list_ = std::move(list);
    // Keeps the active row number, not the job, so another job may be on that row now.
    fillGrid();
}
