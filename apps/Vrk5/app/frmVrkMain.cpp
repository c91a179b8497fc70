/*
 * Builds and runs the program's main window: a summary of the current job, a row of task buttons
 * and the menus. The job in hand is kept in the VrkDec globals gKojiFol and gKojiHozonmei, and
 * title_ holds what was read from it; an empty gKojiHozonmei means no job is open, whatever title_
 * still contains. Buttons and task menu items meet in cmdTask_Click, which sends job tasks through
 * checks and an in-use flag, and unit-price tasks through checks of the folders. Other windows are
 * opened through windows_, with a Call record carrying input and, for some windows, the answer. A
 * change of job goes through changeCurrentJob, which reads the title, redraws the summary and
 * saves the choice to the settings file.
 */
#include "apps/Vrk5/app/frmVrkMain.h"

#include "apps/Vrk5/app/frmVrkKankyoSetMenu.h"
#include "apps/Vrk5/app/frmVrkVer.h"
#include "apps/Vrk5/forms/frmVrkSyosai.h"
#include "base/core/VrkDBIO.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/KojiDbNames.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "job/core/VrkKiteiDec.h"
#include "job/core/VrkSubFol.h"
#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("土木工事積算システム");
// Shown as a tooltip on buttons and as tooltip and status tip on menu items whose window windows_
// does not have.
const QString kUnavailable = QStringLiteral("この機能はまだ使用できません。");
const QString kMasterOnly =
    QStringLiteral("この機能は使用するには、マスターパスワードで起動してください");
const QString kFolChange = QStringLiteral("工事ﾌｫﾙﾀﾞ変更");
const QString kSyosai = QStringLiteral("詳細・修正");

struct TaskButton
{
    const char* caption;
    unsigned int backColor; // &HBBGGRR
};

// The position in this table is the task index: taskCaption, the constructor and cmdTask_Click all
// go by it, so an entry moved here must move in the task enumeration too.
const TaskButton kTaskButtons[frmVrkMain::TaskCount] = {
    {"工事設定", 0xFF6060}, {"設計書構成", 0xFF8080}, {"設計書作成", 0xFFA0A0},
    {"経費計算", 0xFFC0C0}, {"設計書印刷", 0xFFE0E0}, {"条件単価", 0xFFA0A0},
    {"施工単価", 0xFFA0A0}, {"基礎単価", 0xFFA0A0},   {"環境設定", 0xFFC0C0},
    {"終  了", 0xFFE0E0},
};

// The lowest byte is red and the third is blue, the reverse of the usual RRGGBB. 0xFF6060 gives
// red 0x60, green 0x60, blue 0xFF, a blue and not a red.
QColor fromBgr(unsigned int bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Does no range check; the index must lie between 0 and TaskCount - 1. cmdTask_Click tests this
// before it calls here. The captions are UTF-8 bytes, hence fromUtf8.
QString taskCaption(int task)
{
    return QString::fromUtf8(kTaskButtons[task].caption);
}

bool masterRights()
{
    return VrkDec::gMasterFlag == 1;
}

// The summary's date: the parts that are set, joined by "/" as far as the
// year and the month go, so that a missing month still shows as "17//3".
QString dateText(const CVrkKojiTitle& title)
{
    // With no year the text starts at the month: month 4 and day 3 give "4/3". With neither, the
    // day stands alone, and with nothing set the result is empty. A year and month without a day
    // keep the closing slash, as in "17/4/".
    QString text = title.Nen.isEmpty() ? title.Tuki : title.Nen + u'/' + title.Tuki;
    return text.isEmpty() ? title.hi : text + u'/' + title.hi;
}

QLabel* makeValueLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A label paints its palette's Window colour only when it fills its own background, so the
    // white set below depends on this line.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // A minimum height keeps the row from shrinking while the label is empty, as it is when no job
    // is open.
    label->setMinimumHeight(ui::twipsToPixels(QSize(0, 300), parent).height());
    return label;
}

// While a job task's window is open the job's in-use flag is set. It is
// cleared when the task has returned, whatever the task reported, on the job
// it was set on, even when the task dropped the current job. A flag that
// cannot be cleared stays set; the job administration clears it.
class UsedFlagHold
{
public:
    // Only remembers the job; it does not set the flag. The caller must have set it with
    // SetUsedFlag(1) before creating this object.
    UsedFlagHold(const QString& kojiFol, const QString& hozonmei, const QString& caption)
        : caption_(caption)
    {
        title_.KojiFol = kojiFol;
        title_.KojiHozonmei = hozonmei;
    }
    // Runs on each way out of the scope that holds the object. A failure can only be reported
    // here, since a destructor has no result to return.
    ~UsedFlagHold()
    {
        if (title_.SetUsedFlagTitle(0) != 0)
            MsgBox(QStringLiteral("使用フラグがセットできません\n\n") + title_.msg, vbCritical,
                   caption_);
    }
    // A copy would clear the same flag a second time, and the first of the two to go would clear
    // it while the task is still running.
    UsedFlagHold(const UsedFlagHold&) = delete;
    UsedFlagHold& operator=(const UsedFlagHold&) = delete;

private:
    CVrkKojiTitle title_;
    QString caption_;
};

} // namespace

// The order matters: widgets first, then the menus, then the enabling of both, and the job last,
// because ShowKojiSummary writes into the labels and the details button. title_ is created empty
// in the initialiser list, so it can be dereferenced even before a job has been read.
frmVrkMain::frmVrkMain(frmVrkMainWindows windows, QWidget* parent)
    : QMainWindow(parent), windows_(std::move(windows)), title_(std::make_unique<CVrkKojiTitle>())
{
    setObjectName(QStringLiteral("frmVrkMain"));
    setWindowTitle(kCaption);

    auto* central = new QWidget(this);
    setCentralWidget(central);

    auto* summary = new QFrame(central);
    summary->setObjectName(QStringLiteral("fraKoji"));
    summary->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto* grid = new QGridLayout(summary);
    grid->setHorizontalSpacing(8);
    // Holds the address of the member pointer, not the label, because the labels do not exist yet
    // when the table is built. The first loop below creates each one and stores it through this
    // address.
    struct SummaryRow
    {
        const char* caption;
        QLabel** label;
        const char* name;
    };
    const SummaryRow rows[] = {
        {"見積書№", &lblMituNo, "lblMituNo"},  {"年 度", &lblNendo, "lblNendo"},
        {"年月日", &lblDate, "lblDate"},       {"発注者", &lblHaccyusya, "lblHaccyusya"},
        {"工事名", &lblKojimei, "lblKojimei"}, {"工事価格", &lblKakaku, "lblKakaku"},
        {"設定単価", &lblTanFol, "lblTanFol"},
    };
    int gridRow = 0;
    // All labels are created in this pass, so that the next one can compare them with the members
    // to tell short fields from long ones.
    for (const SummaryRow& row : rows) {
        *row.label = makeValueLabel(summary, QString::fromLatin1(row.name));
        grid->addWidget(new QLabel(QString::fromUtf8(row.caption), summary), gridRow, 0);
        ++gridRow;
    }
    // The short fields keep a width of their own; the names take the rest.
    const int shortWidth = ui::twipsToPixels(QSize(2600, 0), this).width();
    gridRow = 0;
    for (const SummaryRow& row : rows) {
        QLabel* label = *row.label;
        const bool isShort =
            label == lblMituNo || label == lblNendo || label == lblDate || label == lblKakaku;
        if (isShort) {
            label->setFixedWidth(shortWidth);
            grid->addWidget(label, gridRow, 1, Qt::AlignLeft);
        } else {
            label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            grid->addWidget(label, gridRow, 1);
        }
        ++gridRow;
    }
    lblKakaku->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The three folders stay hidden; they keep what the summary was made from.
    const char* const folderNames[] = {"lblCorvanFol", "lblSekotanFol", "lblKisotanFol"};
    for (int i = 0; i < 3; ++i) {
        lblFol[i] = new QLabel(summary);
        lblFol[i]->setObjectName(QString::fromLatin1(folderNames[i]));
        lblFol[i]->setVisible(false);
    }
    grid->setColumnStretch(1, 1);

    cmdSyosai = new QPushButton(kSyosai, summary);
    cmdSyosai->setObjectName(QStringLiteral("cmdSyosai"));
    cmdSyosai->setAutoDefault(false);
    // The button spans rows 0 and 1 of column 2, beside the value labels; only column 1 stretches,
    // so it stays at the right edge.
    grid->addWidget(cmdSyosai, 0, 2, 2, 1, Qt::AlignTop | Qt::AlignRight);
    connect(cmdSyosai, &QPushButton::clicked, this, &frmVrkMain::mnuSyosai_Click);

    const QSize buttonSize = ui::twipsToPixels(QSize(1500, 700), this);
    for (int i = 0; i < TaskCount; ++i) {
        auto* button = new QPushButton(taskCaption(i), central);
        button->setObjectName(QStringLiteral("cmdTask_%1").arg(i));
        button->setAutoDefault(false);
        button->setMinimumSize(buttonSize);
        // An unavailable task keeps a trace of its colour and stays legible.
        const QColor back = fromBgr(kTaskButtons[i].backColor);
        // Mixes one part of the button's colour with three parts of the grey 0xD4 (212). For
        // 0xFF6060 red and green become (96 + 636) / 4 = 183 and blue (255 + 636) / 4 = 222, a
        // grey with a hint of blue.
        const QColor dimmed((back.red() + 3 * 0xD4) / 4, (back.green() + 3 * 0xD4) / 4,
                            (back.blue() + 3 * 0xD4) / 4);
        button->setStyleSheet(
            QStringLiteral("QPushButton { background-color: %1; color: black; border: 1px solid "
                           "#606080; border-radius: 3px; padding: 4px 10px; }"
                           "QPushButton:pressed { border: 2px inset #404060; }"
                           "QPushButton:disabled { background-color: %2; color: #60606c; "
                           "border-color: #a0a0a8; }")
                .arg(back.name(), dimmed.name()));
        // The index is captured by value; a reference to the loop variable would be dangling by
        // the time the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, i] { cmdTask_Click(i); });
        cmdTask[i] = button;
    }
    // 条件単価 is reached through the menu only.
    cmdTask[TaskCorvan]->setVisible(false);

    auto* flow = new QHBoxLayout;
    // Relies on the tasks from TaskKojiSet to TaskPrint being consecutive and in the order in
    // which they are worked through on screen.
    for (int i = TaskKojiSet; i <= TaskPrint; ++i)
        flow->addWidget(cmdTask[i]);
    auto* tools = new QHBoxLayout;
    tools->addWidget(cmdTask[TaskSekotan]);
    tools->addWidget(cmdTask[TaskKisotan]);
    tools->addStretch();
    tools->addWidget(cmdTask[TaskKankyo]);
    tools->addWidget(cmdTask[TaskEnd]);
    auto* top = new QVBoxLayout(central);
    top->addWidget(summary);
    top->addSpacing(8);
    top->addLayout(flow);
    top->addLayout(tools);
    top->addStretch();

    // Must come before the table-input block below, which finds the print item by its object name.
    // Built later, the item would not be found and would stay enabled.
    buildMenus();

    disableUnavailable(cmdTask[TaskKojiSet], windows_.has(Id::frmVrkKojiSet));
    disableUnavailable(cmdTask[TaskSekkeiKosei], windows_.has(Id::frmVrkSekkeisyoKosei));
    // Type 1 uses the table-input editor and type 0 the ordinary one. For a type other than these
    // two the condition below disables the button whichever editor was picked here, matching
    // cmdTask_Click, which then opens nothing.
    const Id editor = VrkDec::gSekkeiType == 1 ? Id::frmVrkSekkeiHyoInp : Id::frmVrkSekkeiMain;
    disableUnavailable(cmdTask[TaskSekkeiSakusei],
                       (VrkDec::gSekkeiType == 0 || VrkDec::gSekkeiType == 1) &&
                           windows_.has(editor));
    disableUnavailable(cmdTask[TaskKeihi], windows_.has(Id::ShowKeihiKeisan));
    disableUnavailable(cmdTask[TaskPrint], windows_.has(Id::frmVrkPrtSekkei));
    disableUnavailable(cmdTask[TaskCorvan], windows_.has(Id::Quillet));
    disableUnavailable(cmdTask[TaskSekotan], windows_.has(Id::ExploreTanka));
    disableUnavailable(cmdTask[TaskKisotan], windows_.has(Id::ExploreTanka));
    // The table-input editor has no structure editor, overhead or printing of
    // its own.
    if (VrkDec::gSekkeiType == 1) {
        for (int task : {TaskSekkeiKosei, TaskKeihi, TaskPrint})
            cmdTask[task]->setEnabled(false);
        if (auto* mnuPrint = findChild<QAction*>(QStringLiteral("mnuPrint")))
            mnuPrint->setEnabled(false);
    }

    // The width is fixed at 9600 twips, while the height is whatever the finished layout asks for,
    // so this has to follow the building of the widgets.
    resize(ui::twipsToPixels(QSize(9600, 0), this).width(), sizeHint().height());
    ui::centreOnScreen(this);
    // ReadKojiTitle empties gKojiHozonmei when the read fails. Calling ShowKojiSummary afterwards
    // in both cases therefore shows either the job or a blank summary.
    if (!VrkDec::gKojiHozonmei.isEmpty())
        ReadKojiTitle();
    ShowKojiSummary();
}

// Defined here, where CVrkKojiTitle is a complete type, because unique_ptr needs the full type to
// delete title_.
frmVrkMain::~frmVrkMain() = default;

// Sets both the state and the tooltip, so a button made available again also loses the
// explanation.
void frmVrkMain::disableUnavailable(QPushButton* button, bool available)
{
    button->setEnabled(available);
    button->setToolTip(available ? QString() : kUnavailable);
}

// Returns the action even when the window is unavailable, so that callers can connect it without a
// test; a disabled action does not fire triggered.
QAction* frmVrkMain::addWindowAction(QMenu* menu, const QString& caption, const QString& name,
                                     Id id)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    if (!windows_.has(id)) {
        action->setEnabled(false);
        action->setToolTip(kUnavailable);
        action->setStatusTip(kUnavailable);
    }
    return action;
}

void frmVrkMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    // The owner is either the menu bar or another menu, hence the auto parameter. Tooltips are
    // switched on because a QMenu does not show those of its actions by default, and the reason
    // for a disabled item would stay hidden.
    auto addMenu = [](auto* owner, const QString& caption, const QString& name) {
        QMenu* menu = owner->addMenu(caption);
        menu->setObjectName(name);
        menu->setToolTipsVisible(true);
        return menu;
    };
    auto plain = [](QMenu* menu, const QString& caption, const QString& name) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        return action;
    };
    // Sends the menu item through the same function as the button with that index, so both get the
    // same checks.
    auto task = [this](QAction* action, int index) {
        connect(action, &QAction::triggered, this, [this, index] { cmdTask_Click(index); });
    };
    // For items that need no check beforehand: the click opens the window directly with the given
    // kind. Items that need master rights, a confirmation or folders are connected to a handler of
    // their own instead.
    auto open = [this](QAction* action, Id id, int kind = 0) {
        connect(action, &QAction::triggered, this, [this, id, kind] { showWindow(id, kind); });
    };

    QMenu* mnuFile = addMenu(bar, QStringLiteral("ﾌｧｲﾙ(&F)"), QStringLiteral("mnuFile"));
    connect(addWindowAction(mnuFile, QStringLiteral("工事ﾌｫﾙﾀﾞ変更(&F)"),
                            QStringLiteral("mnuFolChange"), Id::frmVrkFolderSet),
            &QAction::triggered, this, &frmVrkMain::mnuFolChange_Click);
    task(addWindowAction(mnuFile, QStringLiteral("工事設定(&K)"), QStringLiteral("mnuKojiSet"),
                         Id::frmVrkKojiSet),
         TaskKojiSet);
    connect(plain(mnuFile, QStringLiteral("現工事を閉じる(&C)"), QStringLiteral("mnuKojiClose")),
            &QAction::triggered, this, &frmVrkMain::mnuKojiClose_Click);
    mnuFile->addSeparator();
    open(addWindowAction(mnuFile, QStringLiteral("ﾌﾟﾘﾝﾀ設定(&S)"), QStringLiteral("mnuPrtSet"),
                         Id::PrinterSetup),
         Id::PrinterSetup);
    task(addWindowAction(mnuFile, QStringLiteral("設計書印刷(&P)"), QStringLiteral("mnuPrint"),
                         Id::frmVrkPrtSekkei),
         TaskPrint);
    mnuFile->addSeparator();
    task(plain(mnuFile, QStringLiteral("終了(&E)"), QStringLiteral("mnuEnd")), TaskEnd);

    QMenu* mnuHosyu = addMenu(bar, QStringLiteral("保守(&M)"), QStringLiteral("mnuHosyu"));
    QMenu* mnuTable =
        addMenu(mnuHosyu, QStringLiteral("テーブル登録(&T)"), QStringLiteral("mnuTable"));
    connect(addWindowAction(mnuTable, QStringLiteral("団体・会社(&D)"), QStringLiteral("mnuKaisya"),
                            Id::frmVrkKaisya),
            &QAction::triggered, this, [this] {
                showWindow(Id::frmVrkKaisya);
                update();
            });
    const char* const itemTables[] = {"担当者(&A)",   "単位名(&T)",     "摘要(&Y)",      "式(&S)",
                                      "工事区分(&N)", "外注業者名(&G)", "帳票フッタ(&F)"};
    // The position in itemTables is handed to the window as its kind, 0 to 6, and also ends the
    // object name. Reordering the captions would make an item open a different table.
    for (int i = 0; i < 7; ++i) {
        open(addWindowAction(mnuTable, QString::fromUtf8(itemTables[i]),
                             QStringLiteral("mnuItemTable_%1").arg(i), Id::EditItemTable),
             Id::EditItemTable, i);
    }
    open(addWindowAction(mnuTable, QStringLiteral("工種用語(&K)"), QStringLiteral("mnuKosyuYogo"),
                         Id::frmVrkKosyuYogo),
         Id::frmVrkKosyuYogo, 0);
    connect(addWindowAction(mnuTable, QStringLiteral("分類(&B)"), QStringLiteral("mnuBunrui"),
                            Id::ShowBunruiDlg),
            &QAction::triggered, this, &frmVrkMain::mnuBunrui_Click);
    open(addWindowAction(mnuTable, QStringLiteral("設定単価編集(&E)"),
                         QStringLiteral("mnuFolTable"), Id::frmFolTable),
         Id::frmFolTable);

    QMenu* mnuData = addMenu(mnuHosyu, QStringLiteral("データ保守(&D)"), QStringLiteral("mnuData"));
    open(addWindowAction(mnuData, QStringLiteral("テーブルバックアップ(&B)"),
                         QStringLiteral("mnuTblBackup"), Id::TableBackup),
         Id::TableBackup);
    open(addWindowAction(mnuData, QStringLiteral("テーブルリストア(&R)"),
                         QStringLiteral("mnuTblRestore"), Id::TableRestore),
         Id::TableRestore);
    mnuData->addSeparator();
    const char* const copies[] = {"条件単価複写(&J)", "施工単価複写(&S)", "基礎単価複写(&K)"};
    // The three items carry the numbers 11, 12 and 13, in the order of the captions.
    // mnuTankaConvert_Click chooses the source folder by that number, and CheckTankaDB uses the
    // same numbers for the same kinds of unit price.
    for (int i = 0; i < 3; ++i) {
        connect(addWindowAction(mnuData, QString::fromUtf8(copies[i]),
                                QStringLiteral("mnuTankaConvert_%1").arg(11 + i),
                                Id::frmVrkTankaConvert),
                &QAction::triggered, this, [this, i] { mnuTankaConvert_Click(11 + i); });
    }
    connect(addWindowAction(mnuData, QStringLiteral("単価一括併合(&H)"),
                            QStringLiteral("mnuDBMerge"), Id::frmVrkDBMerge),
            &QAction::triggered, this, &frmVrkMain::mnuDBMerge_Click);
    QMenu* mnuDb =
        addMenu(mnuHosyu, QStringLiteral("データベース保守(&A)"), QStringLiteral("mnuDb"));
    connect(addWindowAction(mnuDb, QStringLiteral("最適化・修復(&S)"), QStringLiteral("mnuDBHosyu"),
                            Id::frmVrkDBHosyu),
            &QAction::triggered, this, &frmVrkMain::mnuDBHosyu_Click);

    QMenu* mnuOption = addMenu(bar, QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"), QStringLiteral("mnuOption"));
    open(addWindowAction(mnuOption, QStringLiteral("既定値設定(&K)"), QStringLiteral("mnuKiteiInp"),
                         Id::frmVrkKiteiInp),
         Id::frmVrkKiteiInp);
    open(addWindowAction(mnuOption, QStringLiteral("表名・フッタ設定(&H)"),
                         QStringLiteral("mnuHyomeiFoot"), Id::frmVrkPrtHyomeiFootInp),
         Id::frmVrkPrtHyomeiFootInp);
    open(addWindowAction(mnuOption, QStringLiteral("頁付与ｵﾌﾟｼｮﾝ設定(&P)"),
                         QStringLiteral("mnuPageOpt"), Id::frmVrkPageOptInp),
         Id::frmVrkPageOptInp);
    mnuOption->addSeparator();
    connect(addWindowAction(mnuOption, QStringLiteral("帳表様式編集(&T)"),
                            QStringLiteral("mnuFmtEdit"), Id::Ostrel),
            &QAction::triggered, this, &frmVrkMain::mnuFmtEdit_Click);
    open(addWindowAction(mnuOption, QStringLiteral("帳表様式選択(&Y)"), QStringLiteral("mnuFmtSel"),
                         Id::frmVrkFmtSel),
         Id::frmVrkFmtSel);
    mnuOption->addSeparator();
    task(addWindowAction(mnuOption, QStringLiteral("条件単価編集(&J)"), QStringLiteral("mnuCorvan"),
                         Id::Quillet),
         TaskCorvan);
    task(addWindowAction(mnuOption, QStringLiteral("施工単価編集(&S)"),
                         QStringLiteral("mnuSekotan"), Id::ExploreTanka),
         TaskSekotan);
    task(addWindowAction(mnuOption, QStringLiteral("基礎単価編集(&U)"),
                         QStringLiteral("mnuKisotan"), Id::ExploreTanka),
         TaskKisotan);
    mnuOption->addSeparator();
    open(addWindowAction(mnuOption, QStringLiteral("労務単価ﾀﾞｳﾝﾛｰﾄﾞ(&R)"),
                         QStringLiteral("mnuKisotanUpd"), Id::frmVrkKisotanUpd),
         Id::frmVrkKisotanUpd);
    QMenu* mnuKeihi =
        addMenu(mnuOption, QStringLiteral("経費計算ｵﾌﾟｼｮﾝ(&I)"), QStringLiteral("mnuKeihiOpt"));
    open(addWindowAction(mnuKeihi, QStringLiteral("国土交通省基本経費ﾃｰﾌﾞﾙ(&K)"),
                         QStringLiteral("mnuKihonTbl"), Id::frmVrkKieihiKihonTbl),
         Id::frmVrkKieihiKihonTbl);
    open(addWindowAction(mnuKeihi, QStringLiteral("国土交通省経費ﾊﾟﾗﾒｰﾀ(&P)"),
                         QStringLiteral("mnuKeihiEdit"), Id::frmVrkKeihiEdit),
         Id::frmVrkKeihiEdit);
    // This item and the matching one further down open the same window; the kind, 1 here and 2
    // there, is what tells them apart.
    open(addWindowAction(mnuKeihi, QStringLiteral("国土交通省経費ﾊﾟﾗﾒｰﾀﾀﾞｳﾝﾛｰﾄﾞ(&D)"),
                         QStringLiteral("mnuParamDownload_1"), Id::frmVrkKeihiParamDownload),
         Id::frmVrkKeihiParamDownload, 1);
    mnuKeihi->addSeparator();
    open(addWindowAction(mnuKeihi, QStringLiteral("農林水産省基本経費ﾃｰﾌﾞﾙ(&E)"),
                         QStringLiteral("mnuKihonTblN"), Id::frmVrkKieihiKihonTblN),
         Id::frmVrkKieihiKihonTblN);
    open(addWindowAction(mnuKeihi, QStringLiteral("農林水産省経費ﾊﾟﾗﾒｰﾀ(&A)"),
                         QStringLiteral("mnuKeihiEditN"), Id::frmVrkKeihiEditN),
         Id::frmVrkKeihiEditN);
    open(addWindowAction(mnuKeihi, QStringLiteral("農林水産省経費ﾊﾟﾗﾒｰﾀﾀﾞｳﾝﾛｰﾄﾞ(&O)"),
                         QStringLiteral("mnuParamDownload_2"), Id::frmVrkKeihiParamDownload),
         Id::frmVrkKeihiParamDownload, 2);

    QMenu* mnuNet = addMenu(bar, QStringLiteral("ｲﾝﾀｰﾈｯﾄｻｰﾋﾞｽ(&I)"), QStringLiteral("mnuNet"));
    connect(addWindowAction(mnuNet, QStringLiteral("お知らせ(&I)"), QStringLiteral("mnuNetInfo"),
                            Id::frmVrkNetTankaInfo),
            &QAction::triggered, this, &frmVrkMain::mnuNetInfo_Click);

    QMenu* mnuHelp = addMenu(bar, QStringLiteral("ﾍﾙﾌﾟ(&H)"), QStringLiteral("mnuHelp"));
    open(addWindowAction(mnuHelp, QStringLiteral("オンラインマニュアル(&O)"),
                         QStringLiteral("mnuManual"), Id::Manual),
         Id::Manual);
    open(addWindowAction(mnuHelp, QStringLiteral("ホームページ(&W)"), QStringLiteral("mnuHomePage"),
                         Id::HomePage),
         Id::HomePage);
    mnuHelp->addSeparator();
    connect(plain(mnuHelp, QStringLiteral("バージョン情報(&V)"), QStringLiteral("mnuVersion")),
            &QAction::triggered, this, &frmVrkMain::mnuVersion_Click);
}

// The call is passed by reference because a window may put its answer into it: openKojiSet and
// mnuFolChange_Click read the folder from it after the return.
int frmVrkMain::openWindow(Id id, frmVrkMainWindows::Call& call)
{
    return windows_.open(id, this, call);
}

// The record is local, so whatever the window writes into it is lost. Use the other overload when
// the answer is needed.
int frmVrkMain::openWindow(Id id, int kind)
{
    frmVrkMainWindows::Call call;
    call.kind = kind;
    return openWindow(id, call);
}

// For windows whose result does not matter to the main window; it is dropped here.
void frmVrkMain::showWindow(Id id, frmVrkMainWindows::Call& call)
{
    windows_.open(id, this, call);
}

void frmVrkMain::showWindow(Id id, int kind)
{
    frmVrkMainWindows::Call call;
    call.kind = kind;
    showWindow(id, call);
}

// Reads the job named by the globals into title_ and returns the read's status, 0 for success. On
// failure the user is told and the program goes on with no current job. It does not redraw, so
// callers follow it with ShowKojiSummary.
int frmVrkMain::ReadKojiTitle()
{
    // Starts from a new object, so that no value of the job read before can remain if this read
    // fails or fills only some fields.
    title_ = std::make_unique<CVrkKojiTitle>();
    title_->KojiFol = VrkDec::gKojiFol;
    title_->KojiHozonmei = VrkDec::gKojiHozonmei;
    title_->ReadChkMode = 0;
    const int status = title_->ReadTitle();
    if (status != 0) {
        MsgBox(QStringLiteral("工事タイトルが読み込めません\n\n") + title_->msg, vbExclamation,
               windowTitle());
        // Has to happen before gKojiHozonmei is cleared, because both the path and the remembered
        // name come from it. A job whose file still exists is kept in unreadJob_, and
        // writeCurrentJob goes on saving it as the current one; a job whose file is gone is
        // forgotten.
        const QString file = VrkSubFol::kojiFilePath(VrkDec::gKojiFol, VrkDec::gKojiHozonmei);
        unreadJob_ = file.isEmpty() || VrkSubFol::isGone(file) ? QString() : VrkDec::gKojiHozonmei;
        VrkDec::gKojiHozonmei.clear();
        VrkDec::gKekkaTyoku = {};
    }
    return status;
}

// Clears every field before looking for a current job, so nothing of a closed job stays visible.
// Besides drawing, it copies the job's unit-price folders to the globals; with no job it returns
// before that and leaves those globals as they are.
void frmVrkMain::ShowKojiSummary()
{
    for (QLabel* label :
         {lblMituNo, lblNendo, lblDate, lblHaccyusya, lblKojimei, lblKakaku, lblTanFol})
        label->clear();
    for (QLabel* label : lblFol)
        label->clear();
    const bool current = !VrkDec::gKojiHozonmei.isEmpty();
    cmdSyosai->setEnabled(current && windows_.has(Id::frmVrkSyosai));
    cmdSyosai->setToolTip(windows_.has(Id::frmVrkSyosai) ? QString() : kUnavailable);
    if (!current)
        return;

    const CVrkKojiTitle& t = *title_;
    lblMituNo->setText(t.MituNo);
    lblNendo->setText(t.nendo);
    lblDate->setText(dateText(t));
    lblHaccyusya->setText(t.haccyusya);
    lblKojimei->setText(t.Kojimei);
    // A price of zero is left blank instead of being shown as a figure.
    if (!t.Kakaku.isZero())
        lblKakaku->setText(VrkKiteiDec::FormatNum(VrkKiteiDec::ValNum(t.Kakaku)));
    lblTanFol->setText(frmVrkSyosai::GetTanFolTitle(t.corvanfol, t.sekotanfol, t.kisotanfol));
    lblFol[0]->setText(u' ' + t.corvanfol);
    lblFol[1]->setText(u' ' + t.sekotanfol);
    lblFol[2]->setText(u' ' + t.kisotanfol);
    // The globals follow the title shown, so each reread of the title must be followed by this
    // function to bring them up to date.
    VrkDec::gCorvanFol = t.corvanfol;
    VrkDec::gSekotanFol = t.sekotanfol;
    VrkDec::gKisotanFol = t.kisotanfol;
}

bool frmVrkMain::jobChosen(const QString& caption) const
{
    if (!VrkDec::gKojiHozonmei.isEmpty())
        return true;
    MsgBox(QStringLiteral("工事を選択してください"), vbCritical, caption);
    return false;
}

// Reads the job again into an object of its own, so title_ and the summary are untouched. Two
// different outcomes refuse the task: the title could not be read at all, or it was read but the
// check set a status other than 0, in which case the check's own message is shown.
bool frmVrkMain::CheckKojiEditable(const QString& caption)
{
    CVrkKojiTitle title;
    title.KojiFol = VrkDec::gKojiFol;
    title.KojiHozonmei = VrkDec::gKojiHozonmei;
    // The mode and the password are inputs to ReadTitle and must be set before it is called.
    title.ReadChkMode = CVrkKojiTitle::editCheckMode(masterRights(), VrkDec::gLoginPassword);
    title.ReadPassword = VrkDec::gLoginPassword;
    if (title.ReadTitle() != 0) {
        MsgBox(QStringLiteral("設計書が編集可能かどうかチェックできません\n\n") + title.msg,
               vbCritical, caption);
        return false;
    }
    if (title.ReadChkStatus != 0) {
        MsgBox(title.ReadChkMsg, vbCritical, caption);
        return false;
    }
    return true;
}

// Opens each unit-price database the task depends on, as a trial, and stops at the first that
// fails. The folders come from title_, so a job must be current. 条件単価 is tried only for
// TaskSekkeiSakusei and TaskCorvan; printing, for example, tries only kinds 12 and 13.
bool frmVrkMain::CheckTankaDB(int task, const QString& caption)
{
    struct Check
    {
        int kind;
        const QString* folder;
        const char* name;
    };
    const Check checks[] = {
        {11, &title_->corvanfol, "条件単価"},
        {12, &title_->sekotanfol, "施工単価"},
        {13, &title_->kisotanfol, "基礎単価"},
    };
    const bool withCorvan = task == TaskSekkeiSakusei || task == TaskCorvan;
    for (const Check& check : checks) {
        if (check.kind == 11 && !withCorvan)
            continue;
        // Declared inside the loop, so each trial has its own object and nothing opened here
        // outlasts its pass.
        db::Database database;
        QString description;
        if (VrkDBIO::OpenDB(check.kind, *check.folder, QString(), database, description) != 0) {
            MsgBox(QStringLiteral("工事タイトルに指定されている") + QString::fromUtf8(check.name) +
                       QStringLiteral("が使用できません\n\n") + description,
                   vbCritical, caption);
            return false;
        }
    }
    return true;
}

// Without master rights, unit prices kept under the program's folder may not be edited. Tasks
// other than the three unit-price ones pass at once.
bool frmVrkMain::CheckSystemFolder(int task, const QString& caption)
{
    if (masterRights() || (task != TaskCorvan && task != TaskSekotan && task != TaskKisotan))
        return true;
    // 施工単価 and 基礎単価 are tested together for each of the three tasks: editing 施工単価 is refused even
    // when only the 基礎単価 folder lies inside the program's folder. The 条件単価 folder counts only for
    // its own task.
    QList<const QString*> tested = {&title_->sekotanfol, &title_->kisotanfol};
    if (task == TaskCorvan)
        tested.prepend(&title_->corvanfol);
    bool inSystem = false;
    // An empty folder, or an unknown program folder, counts as outside, and the tests for this
    // come first so that isInsideFolder is not asked about an empty path.
    for (const QString* folder : tested)
        inSystem = inSystem || (!folder->isEmpty() && !VrkDec::gProgPath.isEmpty() &&
                                paths::isInsideFolder(*folder, VrkDec::gProgPath));
    if (!inSystem)
        return true;
    const QString kind = task == TaskCorvan    ? QStringLiteral("条件単価")
                         : task == TaskSekotan ? QStringLiteral("施工単価")
                                               : QStringLiteral("基礎単価");
    MsgBox(QStringLiteral("システムの") + kind +
               QStringLiteral("を編集するには、マスターパスワードで起動してください"),
           vbCritical, caption);
    return false;
}

// Works on a title object of its own and reports a failure itself, so the caller only has to stop
// on a status other than 0. Clearing after a task is left to UsedFlagHold, which remembers the job
// and does not go by the globals as this does.
int frmVrkMain::SetUsedFlag(int flag, const QString& caption)
{
    CVrkKojiTitle title;
    title.KojiFol = VrkDec::gKojiFol;
    title.KojiHozonmei = VrkDec::gKojiHozonmei;
    // While a login password is in use the in-use flag is the guard between
    // machines, so it is taken only when no other machine holds it.
    const bool take = flag == 1 && !VrkDec::gLoginPassword.isEmpty();
    const int status = take ? title.takeUsedFlag() : title.SetUsedFlagTitle(flag);
    if (status != 0)
        MsgBox(QStringLiteral("使用フラグがセットできません\n\n") + title.msg, vbCritical, caption);
    return status;
}

// The checks run from cheapest to most lasting: a job is chosen, it may be edited, its unit prices
// open, and only then is the flag set. A refusal before that point leaves nothing to undo.
void frmVrkMain::runJobTask(int task, Id id, const QString& caption, int mode)
{
    if (!jobChosen(caption) || !CheckKojiEditable(caption))
        return;
    if ((task == TaskSekkeiSakusei || task == TaskPrint) && !CheckTankaDB(task, caption))
        return;
    if (SetUsedFlag(1, caption) != 0)
        return;
    // Copied before the window opens, because the globals can change while it is open and these
    // names must stay those of the flagged job.
    const QString kojiFol = VrkDec::gKojiFol;
    const QString hozonmei = VrkDec::gKojiHozonmei;
    // Created only after the flag was obtained. Created earlier, its destructor would run on a
    // refused attempt too and clear a flag that another machine holds. It lives to the end of the
    // function, so the flag is still set while the title is read again below.
    const UsedFlagHold hold(kojiFol, hozonmei, caption);

    frmVrkMainWindows::Call call;
    call.kojiFol = kojiFol;
    call.hozonmei = hozonmei;
    call.kind = mode;
    const int result = openWindow(id, call);
    // Lets pending events, such as the repainting of the area the closed window covered, be
    // handled before the title is read.
    QCoreApplication::processEvents();
    // Printing changes nothing of the job, so its title is not read again.
    if (task != TaskPrint && result == 6) {
        // If this read fails there is no current job any more, and the following call blanks the
        // summary.
        ReadKojiTitle();
        ShowKojiSummary();
    }
}

// Edits unit-price folders and not the job, so it neither checks that the job is editable nor sets
// its in-use flag. A job must be chosen first all the same, because the two checks after it take
// their folders from title_.
void frmVrkMain::runTankaTask(int task, const QString& caption)
{
    if (!jobChosen(caption) || !CheckSystemFolder(task, caption) || !CheckTankaDB(task, caption))
        return;
    if (task == TaskCorvan) {
        // The editor program finds its folders only here; started on folders
        // it was not given, it would edit another set of unit prices.
        QString corvan = title_->corvanfol;
        // Local copies are passed on, so title_ keeps its folders whatever the calls do with their
        // argument.
        QString kiso = title_->kisotanfol;
        QString sekotan = title_->sekotanfol;
        // The three writes stop at the first failure, and folders already written are not put
        // back. The editor is started only when all three succeeded.
        if (!VrkIniFileIO::CorvanFolder(VrkIniFileIO::ModeWrite, corvan) ||
            !VrkIniFileIO::KisotanFolder(VrkIniFileIO::ModeWrite, kiso) ||
            !VrkIniFileIO::SekotanFolder(VrkIniFileIO::ModeWrite, sekotan)) {
            MsgBox(QStringLiteral("単価フォルダを設定ファイルに書き込めません"), vbCritical,
                   caption);
            return;
        }
        showWindow(Id::Quillet);
        return;
    }
    // Both remaining tasks open the same window with all three folders; kind 1 stands for 施工単価 and
    // 0 for 基礎単価.
    frmVrkMainWindows::Call call;
    call.kind = task == TaskSekotan ? 1 : 0;
    call.corvanfol = title_->corvanfol;
    call.sekotanfol = title_->sekotanfol;
    call.kisotanfol = title_->kisotanfol;
    showWindow(Id::ExploreTanka, call);
}

// Common entry for buttons and menu items. The range test has to precede taskCaption, which
// indexes the table unchecked.
void frmVrkMain::cmdTask_Click(int index)
{
    if (index < 0 || index >= TaskCount)
        return;
    const QString caption = taskCaption(index);
    switch (index) {
    case TaskKojiSet:
        openKojiSet();
        break;
    case TaskSekkeiKosei:
        runJobTask(index, Id::frmVrkSekkeisyoKosei, caption);
        break;
    case TaskSekkeiSakusei:
        // Makes the same choice of editor as the constructor did when it enabled the button; with
        // another type nothing is opened.
        if (VrkDec::gSekkeiType == 0)
            runJobTask(index, Id::frmVrkSekkeiMain, caption);
        else if (VrkDec::gSekkeiType == 1)
            runJobTask(index, Id::frmVrkSekkeiHyoInp, caption);
        break;
    case TaskKeihi:
        runJobTask(index, Id::ShowKeihiKeisan, caption);
        break;
    case TaskPrint:
        runJobTask(index, Id::frmVrkPrtSekkei, caption);
        break;
    case TaskCorvan:
    case TaskSekotan:
    case TaskKisotan:
        runTankaTask(index, caption);
        break;
    case TaskKankyo:
        openKankyoMenu();
        break;
    case TaskEnd:
        // Goes through closeEvent, so ending by button or menu saves the current job just as
        // closing the window does.
        close();
        break;
    default:
        break;
    }
}

// Needs no current job, since this is where one is chosen. The window gets the present folder and
// job and writes the choice into the same record; a result other than 0 leaves the current job
// alone.
void frmVrkMain::openKojiSet()
{
    frmVrkMainWindows::Call call;
    call.kojiFol = VrkDec::gKojiFol;
    call.hozonmei = VrkDec::gKojiHozonmei;
    const int result = openWindow(Id::frmVrkKojiSet, call);
    QCoreApplication::processEvents();
    if (result != 0)
        return;
    changeCurrentJob(call.kojiFol, call.hozonmei);
}

// The single path by which a job or folder is switched or closed; an empty hozonmei means no job.
// The caller may pass gKojiFol itself, as mnuKojiClose_Click does, since assigning a QString to
// itself is harmless.
void frmVrkMain::changeCurrentJob(const QString& kojiFol, const QString& hozonmei)
{
    // Cleared first because ReadKojiTitle below may set it again for the new job. Left standing,
    // an earlier unread job would be saved in place of an intended empty one.
    unreadJob_.clear();
    VrkDec::gKojiFol = kojiFol;
    VrkDec::gKojiHozonmei = hozonmei;
    VrkDec::gKekkaTyoku = {};
    // The globals must already name the new job here, as ReadKojiTitle takes its input from them.
    // With no job title_ keeps the old contents, which is why other code tests gKojiHozonmei
    // before it uses title_.
    if (!hozonmei.isEmpty())
        ReadKojiTitle();
    ShowKojiSummary();
    // Comes last because it depends on the outcome of the read: gKojiHozonmei on success,
    // unreadJob_ if the file exists but could not be read.
    writeCurrentJob();
}

// Saves the folder and job that the next start will open. If job A could not be read but its file
// is still there, gKojiHozonmei is empty and unreadJob_ holds A, so A is saved; after the user
// closes a job both are empty and an empty name is saved.
void frmVrkMain::writeCurrentJob()
{
    QString folder = VrkDec::gKojiFol;
    QString hozonmei = VrkDec::gKojiHozonmei.isEmpty() ? unreadJob_ : VrkDec::gKojiHozonmei;
    // The job stays current for this session; only the next start would
    // open another one, so the user is told and nothing else is undone.
    if (VrkIniFileIO::CurrentKoji(VrkIniFileIO::ModeWrite, folder, hozonmei))
        return;
    QString file;
    VrkIniFileIO::GetIniFileName(2, file);
    // Names the likely cause: the text that the folder and job name are too long if they do not
    // fit, otherwise the settings file that could not be written.
    const QString why = VrkIniFileIO::CurrentKojiFits(folder, hozonmei)
                            ? file
                            : QStringLiteral("工事フォルダとデータ名が長すぎます");
    MsgBox(QStringLiteral("処理対象工事を設定ファイルに書き込めません\n\n") + why, vbExclamation,
           windowTitle());
}

// Needs a job folder but no current job. The main window is hidden while the menu runs and shown
// again whichever way the menu ends.
void frmVrkMain::openKankyoMenu()
{
    const QString caption = taskCaption(TaskKankyo);
    if (VrkDec::gKojiFol.isEmpty()) {
        MsgBox(QStringLiteral("工事フォルダが指定されていません"), vbCritical, caption);
        return;
    }
    frmVrkKankyoSetMenu menu(this);
    // The folder must be handed over before exec, which does not return until the menu is closed.
    menu.SelectKojiFol(VrkDec::gKojiFol);
    hide();
    menu.exec();
    QCoreApplication::processEvents();
    show();
}

// Takes the same path as the task buttons, with the same checks and in-use flag; the mode reaches
// the window as the kind in its Call record.
void frmVrkMain::mnuSyosai_Click()
{
    runJobTask(TaskSyosai, Id::frmVrkSyosai, kSyosai, frmVrkSyosai::ModeModifyMain);
}

// Switches to another job folder and leaves no job open. The window reports a choice with 1,
// unlike openKojiSet, where 0 does. If the folder has no job list the user is offered a new one;
// declining still changes the folder, while a failure to create or rebuild the list returns with
// the old folder and job still current.
void frmVrkMain::mnuFolChange_Click()
{
    frmVrkMainWindows::Call call;
    call.kojiFol = VrkDec::gKojiFol;
    if (openWindow(Id::frmVrkFolderSet, call) != 1)
        return;
    const QString folder = call.kojiFol;
    const QString listPath = paths::locateFixedName(folder, KojiDbNames::FileKojiList.toString());
    // The question is asked only when the list is missing, because && skips MsgBox otherwise.
    if (VrkSubFol::lacksKojiList(folder) &&
        MsgBox(QStringLiteral("ﾌｫﾙﾀﾞ : ") + folder +
                   QStringLiteral("\n工事ﾘｽﾄﾃﾞｰﾀがありません\n作成しますか？"),
               vbOKCancel + vbExclamation, kFolChange) == vbOK) {
        {
            // The inner braces end the life of the created database before RebuildKojiList starts
            // work on the same folder.
            const QString source =
                paths::locateFixedName(VrkDec::gProgPath, KojiDbNames::FileKojiListDef.toString());
            auto created =
                db::Database::createFromTemplate(source, listPath, VrkDBIO::SharedPassword());
            if (!created) {
                MsgBox(QStringLiteral("工事一覧ファイルが作成できません\n\n") +
                           created.error().text,
                       vbCritical, kFolChange);
                return;
            }
        }
        // The list made from the template is then set up from the folder by this call, so the
        // folder is taken over only after it has succeeded.
        if (!VrkSubFol::RebuildKojiList(folder)) {
            MsgBox(QStringLiteral("工事一覧の設定に失敗しました"), vbCritical,
                   QStringLiteral("工事一覧再表示"));
            return;
        }
    }
    changeCurrentJob(folder, QString());
}

// Keeps the folder and drops only the job. The empty name is also saved, so the next start does
// not open the closed job again.
void frmVrkMain::mnuKojiClose_Click()
{
    changeCurrentJob(VrkDec::gKojiFol, QString());
}

void frmVrkMain::mnuBunrui_Click()
{
    if (!masterRights()) {
        MsgBox(QStringLiteral("マスター以外は分類テーブルの登録はできません"), vbCritical,
               QStringLiteral("テーブル登録"));
        return;
    }
    showWindow(Id::ShowBunruiDlg, 2);
}

void frmVrkMain::mnuDBHosyu_Click()
{
    const QString title = QStringLiteral("最適化・修復");
    if (!masterRights()) {
        MsgBox(kMasterOnly, vbCritical, title);
        return;
    }
    // The second button, Cancel, is the default, so pressing Enter by habit does not start the
    // work on the databases.
    if (MsgBox(QStringLiteral("データベースの") + title +
                   QStringLiteral("を行います\n他の業務はすべて終了してください\n\n"
                                  "処理を継続しますか？"),
               vbOKCancel + vbDefaultButton2 + vbExclamation, title) != vbOK)
        return;
    frmVrkMainWindows::Call call;
    call.kind = 1;
    call.kojiFol = VrkDec::gKojiFol;
    showWindow(Id::frmVrkDBHosyu, call);
}

void frmVrkMain::mnuFmtEdit_Click()
{
    if (!masterRights()) {
        MsgBox(kMasterOnly, vbCritical, QStringLiteral("帳表様式編集"));
        return;
    }
    showWindow(Id::Ostrel);
}

// Takes the folder from the defaults in gKit and not from title_, so it works without an open job.
// The unit-price folder travels in call.kojiFol; 11 and 12 pick the first two and any other number
// 基礎単価.
void frmVrkMain::mnuTankaConvert_Click(int exetype)
{
    frmVrkMainWindows::Call call;
    call.kind = exetype;
    call.kojiFol = exetype == 11   ? VrkDec::gKit.corvanfol
                   : exetype == 12 ? VrkDec::gKit.sekotanfol
                                   : VrkDec::gKit.kisotanfol;
    showWindow(Id::frmVrkTankaConvert, call);
}

void frmVrkMain::mnuDBMerge_Click()
{
    frmVrkMainWindows::Call call;
    // Uses the open job's folders if there is one, otherwise the defaults. title_ alone cannot
    // decide this, because it may still hold a job that has been closed.
    const bool current = !VrkDec::gKojiHozonmei.isEmpty();
    call.corvanfol = current ? title_->corvanfol : VrkDec::gKit.corvanfol;
    call.sekotanfol = current ? title_->sekotanfol : VrkDec::gKit.sekotanfol;
    call.kisotanfol = current ? title_->kisotanfol : VrkDec::gKit.kisotanfol;
    showWindow(Id::frmVrkDBMerge, call);
}

void frmVrkMain::mnuNetInfo_Click()
{
    // Asks before any connection is made; any answer but Yes ends here.
    if (MsgBox(QStringLiteral("インターネットに接続します。よろしいですか"), vbYesNo + vbQuestion,
               QStringLiteral("お知らせ")) != vbYes)
        return;
    showWindow(Id::frmVrkNetTankaInfo);
}

void frmVrkMain::mnuVersion_Click()
{
    frmVrkVer::FormShow(frmVrkVer::ModeDialog, this);
}

// Saves the current job first, while the window can still be the parent of an error message. A
// failed save does not stop the closing: the event is accepted in any case, and unloaded is
// emitted after that.
void frmVrkMain::closeEvent(QCloseEvent* event)
{
    writeCurrentJob();
    event->accept();
    emit unloaded();
}
