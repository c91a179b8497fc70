/*
 * Edits a job's design document as one flat grid: Open reads the title and the sheets, formLoad
 * shows them, and save turns the rows back into folders and writes them. The grid is the working
 * copy, read for checks and totals through HyoGridRows. A changed cell waits in pending_ until
 * leaveRules passes it, and takeEntries forces that check before a command uses the data.
 * DispKingaku recomputes the totals and leaves in unheld_ why one cannot be held, which saving,
 * printing and the overhead commands test before they go on.
 */
#include "design/ui/tableinput/frmVrkSekkeiHyoInp.h"

#include "design/core/SekkeiNumber.h"
#include "design/core/SekkeiSheetEdit.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/tableinput/HyoFigures.h"
#include "design/ui/tableinput/HyoGridCommands.h"
#include "design/ui/tableinput/HyoGridRows.h"
#include "design/ui/window/frmVrkSekkeiKjKbn.h"
#include "design/ui/window/frmVrkSekkeiSuryoInput.h"
#include "job/core/CVrkKojiListRec.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "job/core/VrkKiteiDec.h"
#include "overhead/core/CVrkKeihiRec.h"
#include "overhead/core/KeihiCalc.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/CommandLeaving.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/StoredColWidths.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/TypedFigure.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

using namespace SekkeiHyoInp;

namespace {

const QString kCaption = QStringLiteral("設計書作成（表入力）");
// The hidden column that carries the stored sheet a row came from.
constexpr int ColSource = 14;
// Columns 1 to 10 are shown, 11 to 13 hold the figures of the side not shown, and 14 is ColSource.
constexpr int GridCols = 14;
const std::array<qint32, 10> kDefaultWidths = {10, 10, 10, 12, 12, 8, 4, 8, 10, 20};

QList<double> defaultWidths()
{
    return {kDefaultWidths.begin(), kDefaultWidths.end()};
}
// Indexed by the level less one: text in 工事区分 takes the first colour, 工種 the second, 種別 the third.
const std::array<QColor, 3> kLevelColors = {QColor(168, 192, 244), QColor(191, 251, 237),
                                            QColor(214, 247, 172)};
// In twips. The minimum height is above the designed one, so a window with no stored placement
// opens 7965 high and not 7275.
constexpr int kDesignWidth = 11340;
constexpr int kDesignHeight = 7275;
constexpr int kMinWidth = 10380;
constexpr int kMinHeight = 7965;
// HyoInpWindowSize.
constexpr int kWindowKind = 14;

// The figure columns of a side: 数量, 単価, 金額.
constexpr std::array<int, 3> kShownFigures = {ColSuryo, ColTanka, ColKingaku};
// In the order of kShownFigures, so that index i means the same figure in both and a switch of
// side can swap them pair by pair. figuresRead takes any column from 11 up as one of the hidden
// side.
constexpr std::array<int, 3> kHiddenFigures = {11, 12, 13};

// index is a position in kShownFigures, 0 to 2.
QString figureName(int index)
{
    static const std::array<QString, 3> names = {QStringLiteral("数量"), QStringLiteral("単価"),
                                                 QStringLiteral("金額")};
    return names[std::size_t(index)];
}

} // namespace

frmVrkSekkeiHyoInp::frmVrkSekkeiHyoInp(QWidget* parent, SekkeiWindows windows)
    : FormDialog(parent), windows_(std::move(windows))
{
    setObjectName(QStringLiteral("frmVrkSekkeiHyoInp"));
    setWindowTitle(kCaption);
    buildWindow();
    buildMenus();
}

frmVrkSekkeiHyoInp::~frmVrkSekkeiHyoInp() = default;

// Open runs before the window is shown: when it refuses, the window does not appear and the result
// is 7, as for a session without a save.
int frmVrkSekkeiHyoInp::FormShow(QWidget* parent, const QString& pFol, const QString& pHozonmei,
                                 SekkeiWindows windows)
{
    frmVrkSekkeiHyoInp form(parent, std::move(windows));
    if (!form.Open(pFol, pHozonmei))
        return 7;
    form.exec();
    return form.isSaved() ? 6 : 7;
}

bool frmVrkSekkeiHyoInp::Open(const QString& pFol, const QString& pHozonmei)
{
    kojiFol_ = pFol;
    hozonmei_ = pHozonmei;
    sekkei_.setKojiFol(pFol);
    sekkei_.setKojiHozonmei(pHozonmei);
    sekkei_.Title.KojiFol = pFol;
    sekkei_.Title.KojiHozonmei = pHozonmei;
    sekkei_.Title.ReadChkMode = 0;
    if (sekkei_.Title.ReadTitle() != 0)
        return false;
    store_ = std::make_unique<SekkeiHyoStore>(pFol, pHozonmei);
    // A job that already holds details is refused with a message here; any other failure ends the
    // opening without one from this method.
    switch (store_->ReadHyoData()) {
    case SekkeiHyoStore::Read:
        break;
    case SekkeiHyoStore::NotTable:
        MsgBox(QStringLiteral("すでに明細のあるデータが存在します\r\n表入力はできません"),
               vbCritical, kCaption);
        return false;
    default:
        return false;
    }
    // Any stored value other than 1 becomes 0, so that both members can index the two-element
    // option and menu arrays.
    taisyo_ = store_->sekkeitaisyo() == 1 ? 1 : 0;
    side_ = store_->sekkeikubun() == 1 ? 1 : 0;
    // The overhead record gets its job here, but it is read by the overhead commands when they
    // run.
    keihi_.KojiFol = pFol;
    keihi_.KojiHozonmei = pHozonmei;
    return true;
}

// ---------------------------------------------------------------- building

QPushButton* frmVrkSekkeiHyoInp::button(const QString& text, const char* name)
{
    // Without autoDefault, Enter in the dialog does not press the button. With TabFocus, a mouse
    // click does not move the keyboard focus to it.
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

void frmVrkSekkeiHyoInp::buildWindow()
{
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout();
    cmdClose = button(QStringLiteral("閉じる"), "cmdClose");
    cmdAdd = button(QStringLiteral("行追加"), "cmdAdd");
    cmdIns = button(QStringLiteral("行挿入"), "cmdIns");
    cmdDel = button(QStringLiteral("行削除"), "cmdDel");
    cmdDown = button(QStringLiteral("↓"), "cmdDown");
    cmdUp = button(QStringLiteral("↑"), "cmdUp");
    cmdKjKbn = button(QStringLiteral("工事区分"), "cmdKjKbn");
    cmdKosyuYogo = button(QStringLiteral("工種用語"), "cmdKosyuYogo");
    cmdTani = button(QStringLiteral("単位"), "cmdTani");
    cmdSijoTan = button(QStringLiteral("市場単価"), "cmdSijoTan");
    cmdPrt = button(QStringLiteral("印刷"), "cmdPrt");
    for (QPushButton* b : {cmdClose, cmdAdd, cmdIns, cmdDel, cmdDown, cmdUp, cmdKjKbn, cmdKosyuYogo,
                           cmdTani, cmdSijoTan, cmdPrt}) {
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
        b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        tools->addWidget(b);
    }
    tools->addSpacing(12);
    const QStringList sides = {QStringLiteral("当初設計"), QStringLiteral("変更・予算")};
    // The options answer to clicked, which setChecked does not emit, so optS_Click and
    // mnuSekkeiItem_Click can set them from code without being called again.
    for (int i = 0; i < 2; ++i) {
        optS[size_t(i)] = new QRadioButton(sides[i], this);
        optS[size_t(i)]->setObjectName(QStringLiteral("optS%1").arg(i));
        // The side names are never cut short by a narrow tool panel.
        optS[size_t(i)]->setMinimumWidth(optS[size_t(i)]->sizeHint().width());
        tools->addWidget(optS[size_t(i)]);
        // A side refused keeps its own option checked: nothing more to do.
        connect(optS[size_t(i)], &QRadioButton::clicked, this, [this, i] { (void)optS_Click(i); });
    }
    tools->addStretch();
    layout->addLayout(tools);

    auto* totals = new QHBoxLayout();
    auto amountLabel = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setMinimumWidth(140);
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setStyleSheet(QStringLiteral("color: blue;"));
        return label;
    };
    lblTyokuKin = amountLabel("lblTyokuKin");
    lblKojiKin = amountLabel("lblKojiKin");
    totals->addWidget(new QLabel(QStringLiteral("直接工事費計"), this));
    totals->addWidget(lblTyokuKin);
    totals->addSpacing(12);
    totals->addWidget(new QLabel(QStringLiteral("工事価格"), this));
    totals->addWidget(lblKojiKin);
    cmdKeisanDisp = button(QStringLiteral("再計算"), "cmdKeisanDisp");
    totals->addWidget(cmdKeisanDisp);
    auto* keihi = new QGroupBox(QStringLiteral("経費計算"), this);
    auto* keihiLayout = new QHBoxLayout(keihi);
    cmdKeihiKeisan = button(QStringLiteral("計算"), "cmdKeihiKeisan");
    cmdKinUdt = button(QStringLiteral("金額修正"), "cmdKinUdt");
    keihiLayout->addWidget(cmdKeihiKeisan);
    keihiLayout->addWidget(cmdKinUdt);
    totals->addWidget(keihi);
    totals->addStretch();
    layout->addLayout(totals);

    ss = new Grid(this);
    ss->setObjectName(QStringLiteral("ss"));
    ss->setMaxCols(GridCols);
    ss->setMaxRows(0);
    ss->setDefaultRowHeightPoints(12);
    ss->setLockedColors(QColor(), QColor(Qt::blue));
    const QStringList headers = {QStringLiteral("工事区分"), QStringLiteral("工種"),
                                 QStringLiteral("種別"),     QStringLiteral("名称"),
                                 QStringLiteral("規格"),     QStringLiteral("数量"),
                                 QStringLiteral("単位"),     QStringLiteral("単価"),
                                 QStringLiteral("金額"),     QStringLiteral("摘要")};
    for (int c = 1; c <= headers.size(); ++c)
        ss->setColHeaderText(c, headers[c - 1]);
    for (int c : {ColSuryo, ColTanka, ColKingaku})
        ss->setAlignment(GridRange::column(c), Qt::AlignRight | Qt::AlignVCenter);
    for (int c = 11; c <= GridCols; ++c)
        ss->setColHidden(c, true);
    // The folder titles, 名称, 規格 and 摘要 give way to the figures. The
    // figures are the user's to type: each column keeps the width of the
    // largest the currency holds, so that one typed into a column still empty
    // at opening (a new job's first rows) shows whole.
    for (int c : {1, 2, 3, 4, 5, 10})
        ss->setColKind(c, Grid::ColKind::Text);
    for (int c : {ColSuryo, ColTanka, ColKingaku}) {
        ss->setColKind(c, Grid::ColKind::Figure);
        ss->setColWidestFigure(c, QStringLiteral("922,337,203,685,477"));
    }
    layout->addWidget(ss, 1);

    rows_ = new HyoGridRows(*ss, ColSource);
    // 閉じる's question reads every cell: the user can close without saving
    // what a cell refuses, at the first click.
    ss->setLeavesFreelyTo({cmdClose});
    // Runs for changes by typing and by paste. It marks the document changed, cuts a 変更 side loose
    // from 当初, notes the cell for takeEntries, and forms a pasted figure.
    connect(ss, &Grid::changed, this, [this](int col, int row) {
        markChanged();
        // A figure the user changes on 変更・予算 makes the sheet's 変更 side
        // theirs: it no longer follows 当初.
        if (side_ == 1 &&
            std::ranges::find(HyoFigures::Columns, col) != HyoFigures::Columns.end()) {
            // Source 0 is a row with no stored sheet, so there is no following to end.
            if (const qint32 source = qint32(ss->text(ColSource, row).toInt()); source != 0)
                store_->keepApart(source);
        }
        // A persistent index moves with its row when rows above are inserted or removed, and turns
        // invalid when the row itself goes; takeEntries then has nothing to check.
        pending_ = QPersistentModelIndex(ss->gridModel()->index(row - 1, col - 1));
        // A paste gives its figures to cells no edit opened, and only the last
        // of them is left as typed ones are: each is formed here as leaving it
        // forms it.
        if (!ss->isEditing() &&
            std::ranges::find(HyoFigures::Columns, col) != HyoFigures::Columns.end()) {
            // Text that is no figure gives an empty form and stays as pasted, for the leave rules
            // or figuresRead to name it. A cell already in its form is not written again.
            const QString formed = HyoFigures::typed(vb::TypedFigure::read(ss->text(col, row)));
            if (!formed.isEmpty() && formed != ss->text(col, row) && !isLevelRow(row))
                ss->setText(col, row, formed);
        }
    });
    connect(ss, &Grid::leaveCell, this,
            [this](int col, int row, int, int, bool* cancel) { ss_LeaveCell(col, row, cancel); });
    connect(ss, &Grid::editModeChanged, this, [this](int col, int row, bool editing, bool made) {
        // Notes the text as the edit opens and whether the totals were held then. leaveFigureCell
        // goes back to these when the new figure takes a total out of range.
        if (editing)
            editStart_ = {col, row, ss->text(col, row), unheld_.isEmpty()};
        if (!editing && made &&
            (col <= 3 || col == ColSuryo || col == ColTanka || col == ColKingaku))
            DispKingaku();
    });
    // buildWindow makes this connection before buildMenus creates the menu, hence the test of
    // mnuEdit.
    connect(ss, &Grid::cellRightClicked, this, [this](int kind, int, int, const QPoint& at) {
        if (kind == Grid::RightButtonUp && mnuEdit)
            mnuEdit->popup(at);
    });
}

// Either the button or the action may be null. The cell in progress is not checked here, so a
// handler that reads the grid calls takeEntries itself, directly or through save() or
// readyToUse(). 項目幅初期値 touches the widths alone and does without.
void frmVrkSekkeiHyoInp::connectCommand(QPushButton* b, QAction* a,
                                        void (frmVrkSekkeiHyoInp::*handler)())
{
    if (b)
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    // The menu's command, by its letters, the mouse or its shortcut, leaves
    // the cell by its rule first, as the button does.
    if (a)
        ui::connectCommand(a, this, [this, handler] { (this->*handler)(); });
}

void frmVrkSekkeiHyoInp::connectRowCommand(QPushButton* b, QAction* a,
                                           void (frmVrkSekkeiHyoInp::*handler)())
{
    // A refused cell stops the command before its handler runs: rows are not moved, added or
    // deleted around an entry that breaks its rules.
    const auto run = [this, handler] {
        if (takeEntries())
            (this->*handler)();
    };
    if (b)
        connect(b, &QPushButton::clicked, this, run);
    if (a)
        ui::connectCommand(a, this, run);
}

// Disables the button and menu item of a window that windows_ does not have; either of the two may
// be null.
void frmVrkSekkeiHyoInp::offerWindow(QPushButton* b, QAction* a, SekkeiWindows::Id id)
{
    if (windows_.has(id))
        return;
    for (QWidget* w : {static_cast<QWidget*>(b)}) {
        if (w) {
            w->setEnabled(false);
            w->setToolTip(SekkeiWindows::notYetAvailable());
        }
    }
    if (a) {
        a->setEnabled(false);
        a->setToolTip(SekkeiWindows::notYetAvailable());
    }
}

void frmVrkSekkeiHyoInp::buildMenus()
{
    auto* bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    auto action = [this](QMenu* menu, const QString& text, const char* name,
                         const QKeySequence& key = {}) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        // The action is added to the window as well as to its menu, and its shortcut answers while
        // this window is the active one.
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);
        }
        return a;
    };
    QMenu* file = bar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    mnuPrt = action(file, QStringLiteral("設計書印刷(&P)"), "mnuPrt");
    mnuPrtHyosi = action(file, QStringLiteral("表紙印刷(&H)"), "mnuPrtHyosi");
    mnuHozon = action(file, QStringLiteral("ﾃﾞｰﾀ保存(&S)"), "mnuHozon");
    file->addSeparator();
    mnuClose = action(file, QStringLiteral("閉じる(&C)"), "mnuClose");
    mnuEdit = bar->addMenu(QStringLiteral("編集(&E)"));
    mnuAdd = action(mnuEdit, QStringLiteral("行追加(&A)"), "mnuAdd");
    mnuIns = action(mnuEdit, QStringLiteral("行挿入(&I)"), "mnuIns");
    mnuDel = action(mnuEdit, QStringLiteral("行削除(&L)"), "mnuDel");
    mnuEdit->addSeparator();
    mnuUp = action(mnuEdit, QStringLiteral("上へ移動(&U)"), "mnuUp",
                   QKeySequence(Qt::CTRL | Qt::Key_U));
    mnuDown = action(mnuEdit, QStringLiteral("下へ移動(&D)"), "mnuDown",
                     QKeySequence(Qt::CTRL | Qt::Key_D));
    mnuEdit->addSeparator();
    mnuKjKbn = action(mnuEdit, QStringLiteral("工事区分(&K)"), "mnuKjKbn");
    mnuKosyuYogo = action(mnuEdit, QStringLiteral("工種用語(&Y)"), "mnuKosyuYogo");
    mnuTani = action(mnuEdit, QStringLiteral("単位(&T)"), "mnuTani");
    mnuSijoTan = action(mnuEdit, QStringLiteral("市場単価(&S)"), "mnuSijoTan");
    mnuEdit->addSeparator();
    mnuKeisanDisp = action(mnuEdit, QStringLiteral("再計算(&C)"), "mnuKeisanDisp");
    QMenu* options = bar->addMenu(QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"));
    QMenu* taisyo = options->addMenu(QStringLiteral("設計対象(&C)"));
    mnuSekkeiItem[0] = action(taisyo, QStringLiteral("当初設計のみ(&G)"), "mnuSekkeiItem0");
    mnuSekkeiItem[1] = action(taisyo, QStringLiteral("当初設計／変更・予算(&H)"), "mnuSekkeiItem1");
    // No action group ties the two items together: mnuSekkeiItem_Click sets both checks itself,
    // also when a refused cell has to undo the click.
    for (int i = 0; i < 2; ++i) {
        mnuSekkeiItem[size_t(i)]->setCheckable(true);
        ui::connectCommand(mnuSekkeiItem[size_t(i)], this, [this, i] { mnuSekkeiItem_Click(i); });
    }
    mnuSyokiHaba = action(options, QStringLiteral("項目幅初期値(&K)"), "mnuSyokiHaba");

    connectCommand(nullptr, mnuHozon, &frmVrkSekkeiHyoInp::mnuHozon_Click);
    // Closing does not go through connectCommand: queryUnload ends the edit and asks its question
    // itself, and runs the cell rules if the user chooses to save.
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(mnuClose, &QAction::triggered, this, &QWidget::close);
    connectCommand(cmdKeisanDisp, mnuKeisanDisp, &frmVrkSekkeiHyoInp::cmdKeisanDisp_Click);
    connectRowCommand(cmdAdd, mnuAdd, &frmVrkSekkeiHyoInp::cmdAdd_Click);
    connectRowCommand(cmdIns, mnuIns, &frmVrkSekkeiHyoInp::cmdIns_Click);
    connectRowCommand(cmdDel, mnuDel, &frmVrkSekkeiHyoInp::cmdDel_Click);
    connectRowCommand(cmdUp, mnuUp, &frmVrkSekkeiHyoInp::cmdUp_Click);
    connectRowCommand(cmdDown, mnuDown, &frmVrkSekkeiHyoInp::cmdDown_Click);
    connectRowCommand(cmdKjKbn, mnuKjKbn, &frmVrkSekkeiHyoInp::cmdKjKbn_Click);
    connectRowCommand(cmdKosyuYogo, mnuKosyuYogo, &frmVrkSekkeiHyoInp::cmdKosyuYogo_Click);
    connectRowCommand(cmdTani, mnuTani, &frmVrkSekkeiHyoInp::cmdTani_Click);
    connectRowCommand(cmdSijoTan, mnuSijoTan, &frmVrkSekkeiHyoInp::cmdSijoTan_Click);
    connectCommand(cmdKeihiKeisan, nullptr, &frmVrkSekkeiHyoInp::cmdKeihiKeisan_Click);
    connectCommand(cmdKinUdt, nullptr, &frmVrkSekkeiHyoInp::cmdKinUdt_Click);
    connectCommand(cmdPrt, mnuPrt, &frmVrkSekkeiHyoInp::cmdPrt_Click);
    connectCommand(nullptr, mnuPrtHyosi, &frmVrkSekkeiHyoInp::mnuPrtHyosi_Click);
    connectCommand(nullptr, mnuSyokiHaba, &frmVrkSekkeiHyoInp::mnuSyokiHaba_Click);

    // 工事区分 and 市場単価 are not tested here, since their handlers open their dialogs directly and not
    // through windows_.
    offerWindow(cmdKosyuYogo, mnuKosyuYogo, SekkeiWindows::Id::frmVrkKosyuYogo);
    offerWindow(cmdTani, mnuTani, SekkeiWindows::Id::frmVrkTaniSel);
    offerWindow(cmdKeihiKeisan, nullptr, SekkeiWindows::Id::frmVrkKeihiKeisan1);
    offerWindow(cmdKinUdt, nullptr, SekkeiWindows::Id::frmVrkKeihiKeisan2);
    offerWindow(cmdPrt, mnuPrt, SekkeiWindows::Id::PrintHyoInp);
    offerWindow(nullptr, mnuPrtHyosi, SekkeiWindows::Id::PrintSekkeisyoCover);
}

// ---------------------------------------------------------------- load

void frmVrkSekkeiHyoInp::formLoad()
{
    // While this is set markChanged does nothing, so that filling the grid does not count as the
    // user's change and an untouched document closes without a question.
    loading_ = true;
    readLayout();
    QList<qint32> widths(10, 0);
    VrkIniFileIO::SekkeiHyoInp(VrkIniFileIO::ModeRead, widths);
    // Only the widths the user set were stored (the others 0): a text takes
    // its width back, every other column its default, which the grid widens
    // to what the rows hold.
    ui::restoreColWidths(*ss, 1, {widths.begin(), widths.end()}, defaultWidths());

    // Must come before DispHyo. With 当初設計のみ and a stored side of 1 it calls optS_Click(0), which
    // sets side_ to 0 while the grid has no rows to swap; DispHyo then builds the rows for 当初.
    mnuSekkeiItem_Click(taisyo_);
    DispHyo();
    // The rows' looks before their totals: the looks touch every row, and
    // the totals then read each once, for the figures' check below as well.
    SetRowColor();
    DispKingaku();
    changed_ = false;
    loading_ = false;
    setWindowTitle(kCaption + u'-' + sekkei_.Title.Kojimei);
    ss->setFocus();
    // A figure stored as no cell would take it (an earlier version kept the
    // text as typed) is named as soon as the grid shows, its cell made
    // active to be mended.
    QTimer::singleShot(0, this, [this] { (void)figuresRead(windowTitle()); });
}

void frmVrkSekkeiHyoInp::readLayout()
{
    HyoGridCommands::readPlacement(this, kWindowKind, kDesignWidth, kDesignHeight, kMinWidth,
                                   kMinHeight);
}

void frmVrkSekkeiHyoInp::writeLayout()
{
    HyoGridCommands::writePlacement(this, kWindowKind);
    // Only the widths the user set are remembered, in whole characters; a
    // column the program sized is stored as 0.
    QList<qint32> widths;
    for (const double width : ui::storedColWidths(*ss, 1, 10, ui::WidthUnits::Whole))
        widths << qint32(width);
    VrkIniFileIO::SekkeiHyoInp(VrkIniFileIO::ModeWrite, widths);
}

void frmVrkSekkeiHyoInp::resizeEvent(QResizeEvent* event)
{
    FormDialog::resizeEvent(event);
    if (!(windowState() & Qt::WindowMaximized))
        normalRect_ = geometry();
}

void frmVrkSekkeiHyoInp::DispHyo()
{
    // The 変更 side is shown only when 設計対象 takes in both sides.
    const bool henShown = taisyo_ == 1 && side_ == 1;
    Table rows = HyoRowsOf(store_->folders(), henShown);
    // 変更・予算 shows a 変更 side that follows 当初 as 当初.
    if (henShown) {
        for (Row& row : rows) {
            if (row.sourceNo == 0 || !store_->follows(row.sourceNo))
                continue;
            for (int i = 0; i < 3; ++i)
                row.cell(kShownFigures[size_t(i)]) = row.cell(kHiddenFigures[size_t(i)]);
        }
    }
    // Comes after the copy, so that copied figures are formed too. This changes the rows for the
    // grid alone: store_->folders() keeps the job's own spelling, which save() compares against.
    HyoFigures::formStored(rows);
    setTable(rows);
    ss->setActiveCell(1, 1);
}

// ---------------------------------------------------------------- grid

SekkeiHyoInp::Row frmVrkSekkeiHyoInp::rowAt(int row) const
{
    // The counterpart of setRow, read straight from the cells: the lock of column 1 stands for
    // fixed, and an empty source cell gives sourceNo 0.
    Row data;
    for (int c = 1; c <= Cols; ++c)
        data.cell(c) = ss->text(c, row);
    data.fixed = ss->isLocked(1, row);
    data.sourceNo = qint32(ss->text(ColSource, row).toInt());
    return data;
}

SekkeiHyoInp::Table frmVrkSekkeiHyoInp::table() const
{
    // Returns a copy of the cached rows, so that save() and adoptKeihi can go on using it while
    // they write to the grid.
    return rows_->table();
}

void frmVrkSekkeiHyoInp::setRow(int row, const Row& data)
{
    // Cells that already hold the text are left alone, which spares the grid a notice for them.
    for (int c = 1; c <= Cols; ++c) {
        if (ss->text(c, row) != data.cell(c))
            ss->setText(c, row, data.cell(c));
    }
    // 0 is written as an empty text, which reads back as 0.
    const QString source = data.sourceNo != 0 ? QString::number(data.sourceNo) : QString();
    if (ss->text(ColSource, row) != source)
        ss->setText(ColSource, row, source);
    if (data.fixed != ss->isLocked(1, row))
        ss->setLocked(GridRange::row(row), data.fixed);
}

void frmVrkSekkeiHyoInp::setTable(const Table& rows)
{
    const Grid::LoadingGuard quiet(*ss);
    const Grid::RedrawSuspender still(*ss);
    // Emptied first, so that the new rows do not start from the old ones' texts. Colours are not
    // set here: formLoad and adoptKeihi call SetRowColor afterwards.
    ss->setMaxRows(0);
    ss->setMaxRows(int(rows.size()));
    ss->setLocked(GridRange::all(), false);
    for (int r = 1; r <= int(rows.size()); ++r)
        setRow(r, rows[std::size_t(r - 1)]);
}

bool frmVrkSekkeiHyoInp::isLevelRow(int row) const
{
    return levelOf(rowAt(row)) != 0;
}

void frmVrkSekkeiHyoInp::applyRowLook(int row)
{
    // Read before any lock is touched. The lock of column 1 is how a fixed row is known, so the
    // branches below leave the locks of such a row alone; unlocking it would turn it into an
    // ordinary row at the next read.
    const bool fixed = ss->isLocked(1, row);
    int level = 0;
    // The level is the first of the three folder columns with text; 0 means a sheet row.
    for (int c = 1; c <= 3 && level == 0; ++c) {
        if (isFilled(ss->text(c, row)))
            level = c;
    }
    const GridRange whole = GridRange::block(1, row, 10, row);
    if (level != 0) {
        ss->setBackColor(GridRange::block(1, row, GridCols, row), kLevelColors[size_t(level - 1)]);
        ss->setForeColor(whole, QColor(Qt::blue));
        if (!fixed) {
            // An ordinary level row takes typing in its folder columns alone, as DispKingaku
            // writes its totals into the columns beyond. When the folder text is removed, the
            // other branch opens the whole row again.
            ss->setLocked(GridRange::block(1, row, 3, row), false);
            ss->setLocked(GridRange::block(4, row, 10, row), true);
        }
    } else {
        ss->setBackColor(GridRange::block(1, row, GridCols, row), QColor(Qt::white));
        ss->setForeColor(whole, QColor(Qt::black));
        if (!fixed)
            ss->setLocked(whole, false);
    }
}

void frmVrkSekkeiHyoInp::SetRowColor()
{
    const Grid::RedrawSuspender still(*ss);
    for (int r = 1; r <= ss->maxRows(); ++r)
        applyRowLook(r);
}

// Recomputes the group totals and both labels from the grid. The result for callers is unheld_:
// empty, or the reason a total cannot be held.
void frmVrkSekkeiHyoInp::DispKingaku()
{
    // Only the rows changed since the last totals are read again.
    Table& rows = rows_->table();
    // Cleared before the structure check, so a faulty structure leaves it empty and shows in the
    // labels alone. A caller that needs real totals must test the structure as well, as totalsHeld
    // does.
    unheld_.clear();
    if (CheckHyo(rows) != 0) {
        lblTyokuKin->setText(Unheld);
        lblKojiKin->setText(Unheld);
        return;
    }
    // Writes the group totals into the cached level rows; the loop below carries them over to the
    // grid.
    const Totals totals = CalcGokei(rows, rows_->amounts());
    unheld_ = totals.unheld;
    {
        // The rows hold the totals already; the grid is redrawn once.
        const Grid::LoadingGuard quiet(*ss);
        // The order of these three matters. The redraw suspender is declared last and so ends
        // first: the changes it held back are reported while known still marks them as already
        // read.
        const HyoGridRows::Writing known(*rows_);
        const Grid::RedrawSuspender still(*ss);
        for (int r = 1; r <= int(rows.size()); ++r) {
            const Row& row = rows[std::size_t(r - 1)];
            if (levelOf(row) <= 0)
                continue;
            // On a level row these three columns belong to the totals; what stood there is
            // replaced.
            for (int c : {ColSuryo, ColTani, ColKingaku}) {
                if (ss->text(c, r) != row.cell(c))
                    ss->setText(c, r, row.cell(c));
            }
        }
    }
    lblTyokuKin->setText(amountText(totals.tyoku));
    lblKojiKin->setText(amountText(totals.koji));
}

void frmVrkSekkeiHyoInp::cmdKeisanDisp_Click()
{
    if (!takeEntries())
        return;
    DispKingaku();
    // What keeps a total from the labels is named: a figure no cell takes,
    // or a total past Currency's range. A faulty structure shows as the
    // asterisks alone.
    if (figuresRead(windowTitle()) && !unheld_.isEmpty())
        refuseUnheld(windowTitle(), false);
}

void frmVrkSekkeiHyoInp::markChanged()
{
    if (!loading_)
        changed_ = true;
}

// ---------------------------------------------------------------- cell rules

void frmVrkSekkeiHyoInp::ss_LeaveCell(int col, int row, bool* cancel)
{
    // Leaving has three outcomes: the move goes ahead, it is cancelled, or the caret goes to
    // another cell of the same row. Leaving 単価 with 500 in it while 数量 is empty sends the caret to
    // 数量, and *cancel is then not set.
    int goCol = col;
    if (leaveRules(col, row, goCol))
        return;
    if (goCol == col)
        *cancel = true;
    else
        ss->setActiveCell(goCol, row);
}

// The rules for leaving a cell, shared by the grid's own leave event and takeEntries. True lets
// the cell go; on false goCol is the column to mend, which can be another one in the row.
bool frmVrkSekkeiHyoInp::leaveRules(int col, int row, int& goCol)
{
    goCol = col;
    // A place outside the grid or a locked cell holds no entry of the user's, so there is nothing
    // to check.
    if (row < 1 || col < 1 || row > ss->maxRows() || ss->isLocked(col, row))
        return true;
    bool refused = false;
    // Comes first, because a reserved title typed into a folder column would otherwise pass as an
    // ordinary level text.
    if (HyoGridCommands::refuseReserved(*ss, col, row, windowTitle(), &refused))
        return false;
    bool taken = true;
    if (col <= 3)
        taken = leaveLevelCell(col, row);
    else if (col == ColSuryo || col == ColTanka || col == ColKingaku)
        taken = leaveFigureCell(col, row, goCol);
    if (!taken)
        return false;
    // A cell that has passed is no longer pending and its starting text is dropped. After a
    // refusal both stay, so the next command checks the cell again and the earlier text is still
    // there to go back to.
    if (pending_.isValid() && pending_.row() == row - 1 && pending_.column() == col - 1)
        pending_ = QPersistentModelIndex();
    if (editStart_.col == col && editStart_.row == row)
        editStart_ = {};
    return true;
}

// Keeps a row at one level and switches it between folder and sheet as its first three columns
// gain or lose text.
bool frmVrkSekkeiHyoInp::leaveLevelCell(int col, int row)
{
    int filled = 0;
    for (int c = 1; c <= 3; ++c)
        filled += isFilled(ss->text(c, row)) ? 1 : 0;
    // With no folder text left the row is a sheet again, so its figure cells are unlocked.
    if (filled == 0) {
        applyRowLook(row);
        return true;
    }
    // A row stands for a single level: with 工事区分 filled, a text typed into 工種 is cleared again and
    // the first one stays.
    if (filled > 1) {
        MsgBox(QStringLiteral("階層データの入力が重複しています"), vbCritical, windowTitle());
        ss->setText(col, row, QString());
        return false;
    }
    // A sheet with a 名称 or 規格 is about to become a folder row. Cancel takes back the folder text
    // just typed, so the sheet keeps its data.
    if (isFilled(ss->text(4, row)) || isFilled(ss->text(5, row))) {
        if (MsgBox(QStringLiteral("既存単価データがあります\r\n消去してもよろしいですか？"),
                   vbExclamation | vbOKCancel, QStringLiteral("階層データ入力")) != vbOK) {
            ss->setText(col, row, QString());
            return false;
        }
        for (int c = 4; c <= Cols; ++c)
            ss->setText(c, row, QString());
        // The row no longer stands for its stored sheet: a number left here would tie the old
        // sheet to whatever is typed later.
        ss->setText(ColSource, row, QString());
        markChanged();
    }
    applyRowLook(row);
    return true;
}

// Checks the three figures of one side and returns the first fault with its column; an empty
// message means none. Unreadable text is looked for first, in the order 数量, 単価, 金額, and the
// missing quantity last. An empty 数量 beside a 単価 of 500 is refused, beside a 単価 of 0 it passes.
frmVrkSekkeiHyoInp::FigureFault
frmVrkSekkeiHyoInp::figureFault(int row, const QString& meisyo,
                                const std::array<vb::TypedFigure, 3>& figures,
                                bool hiddenSide) const
{
    // The columns are the grid's own, so that a fault of the hidden side comes back as 11, 12 or
    // 13 and the caller can tell the sides apart.
    const std::array<int, 3>& cols = hiddenSide ? kHiddenFigures : kShownFigures;
    // The side not shown is named by its own name.
    const QString side = !hiddenSide  ? QString()
                         : side_ == 1 ? QStringLiteral("当初")
                                      : QStringLiteral("変更");
    const auto place = [&](std::size_t i) {
        return sheetRowPlace(row, meisyo) + QStringLiteral("の") + side + figureName(int(i));
    };
    for (std::size_t i = 0; i < 3; ++i) {
        if (!figures[i].isNumber() && !figures[i].isEmpty())
            return {cols[i], figures[i].refusal(place(i))};
    }
    // 金額 is 数量 × 単価: a price without its quantity would make an amount
    // of 0 from a cell left empty.
    if (figures[0].isEmpty() && figures[1].isNumber() && !figures[1].currency().isZero())
        return {cols[0], figures[0].refusal(place(0))};
    return {};
}

// Refuses a bad figure, works out the row in a copy, writes it to the grid, and recomputes the
// totals. If these no longer hold, the row is put back. False means that the caret must go to
// goCol.
bool frmVrkSekkeiHyoInp::leaveFigureCell(int col, int row, int& goCol)
{
    const Row before = rowAt(row);
    // The cell left first, then the figures its rule computes with.
    FigureFault fault;
    // Read ahead of its neighbours, so that the user hears first about the cell just typed: an
    // unreadable 単価 is named even when 数量 is unreadable too.
    const vb::TypedFigure left = vb::TypedFigure::read(before.cell(col));
    if (!left.isNumber() && !left.isEmpty()) {
        const int index = col == ColSuryo ? 0 : col == ColTanka ? 1 : 2;
        fault = {col, left.refusal(sheetRowPlace(row, before.cell(4)) + QStringLiteral("の") +
                                   figureName(index))};
    } else {
        fault = figureFault(row, before.cell(4),
                            {vb::TypedFigure::read(before.cell(ColSuryo)),
                             vb::TypedFigure::read(before.cell(ColTanka)),
                             vb::TypedFigure::read(before.cell(ColKingaku))},
                            false);
    }
    if (!fault.message.isEmpty()) {
        // The cell left holds a figure it takes: it is formed as leaving it
        // forms it, whichever figure beside it is refused, so that what is
        // shown, stored and printed is the one form of it.
        if (fault.col != col && left.isNumber() && ss->text(col, row) != HyoFigures::typed(left)) {
            ss->setText(col, row, HyoFigures::typed(left));
            markChanged();
        }
        MsgBox(fault.message, vbCritical, windowTitle());
        // May differ from the cell left, as when a price lacks its quantity.
        goCol = fault.col;
        return false;
    }

    // Amounts are computed from the figures as they are shown after the
    // cut to three decimals, so 数量 × 単価 agrees with what is stored.
    const QString suryo = HyoFigures::typed(vb::TypedFigure::read(before.cell(ColSuryo)));
    const QString tanka = HyoFigures::typed(vb::TypedFigure::read(before.cell(ColTanka)));
    const QString kingaku = HyoFigures::typed(vb::TypedFigure::read(before.cell(ColKingaku)));
    const bool priced = !currencyOf(tanka).value().isZero();
    const bool counted = !currencyOf(suryo).value().isZero();
    const vb::Result<vb::Currency> product = sekkeinum::intCurProduct(suryo, tanka);
    Row after = before;
    bool productNeeded = false;
    // 金額 follows a new 数量 only where a price other than 0 stands beside it. An amount typed
    // directly, with no price, keeps its value.
    if (col == ColSuryo) {
        after.cell(ColSuryo) = suryo;
        productNeeded = priced;
    } else if (col == ColTanka) {
        // Both factors must be other than 0, or 金額 stays as it was.
        after.cell(ColTanka) = tanka;
        productNeeded = priced && counted;
    } else {
        // A typed amount wins over the price. With 数量 2 and 単価 100, a 金額 of 200 leaves the price;
        // 250 empties it, since 2 × 100 no longer gives the amount.
        after.cell(ColKingaku) = kingaku;
        if (!product || product.value() != currencyOf(kingaku).value())
            after.cell(ColTanka) = QString();
    }
    const QString place = sheetRowPlace(row, before.cell(4));
    // The product is tested before anything of the row is written, so a 金額 too large needs just
    // the cell left put back.
    if (productNeeded) {
        if (!product) {
            MsgBox(sekkeinum::tooLarge(place, QStringLiteral("金額")), vbCritical, windowTitle());
            restoreEdited(col, row, before.cell(col));
            return false;
        }
        after.cell(ColKingaku) = amountText(product);
    }

    bool changed = false;
    for (int c : kShownFigures) {
        if (ss->text(c, row) == after.cell(c))
            continue;
        ss->setText(c, row, after.cell(c));
        changed = true;
    }
    if (changed)
        markChanged();
    // A total the grid held before the edit and cannot hold with these
    // figures takes them back: the cell shows again what it held before.
    const bool edited = editStart_.col == col && editStart_.row == row;
    // An edit is undone only if it is what broke the totals. Where a total was already out of
    // range, the entry stands; otherwise a document in that state could not be mended one cell at
    // a time. The state from the opening of the edit is used when there is one, because
    // DispKingaku has run since then.
    const bool heldBefore = edited ? editStart_.held : unheld_.isEmpty();
    DispKingaku();
    if (heldBefore && !unheld_.isEmpty()) {
        // Copied because restoreEdited recomputes the totals, which clears unheld_ before the
        // message is shown.
        const QString why = unheld_;
        for (int c : kShownFigures)
            ss->setText(c, row, before.cell(c));
        restoreEdited(col, row, before.cell(col));
        MsgBox(why, vbCritical, windowTitle());
        return false;
    }
    return true;
}

// Puts back the text the cell had when its edit opened. Where no edit was opened on this cell, as
// after a paste, editStart_ names another place and the caller's text is used.
void frmVrkSekkeiHyoInp::restoreEdited(int col, int row, const QString& unedited)
{
    const bool edited = editStart_.col == col && editStart_.row == row;
    ss->setText(col, row, edited ? editStart_.text : unedited);
    DispKingaku();
}

// Settles the cell still in progress before a command reads or changes the rows. False means that
// it was refused, the user has been told, and the caret stands in the cell to mend.
bool frmVrkSekkeiHyoInp::takeEntries()
{
    // Ends the edit first, so that what is being typed reaches the grid and is noted as pending.
    ss->setEditMode(false);
    if (!pending_.isValid())
        return true;
    const int col = pending_.column() + 1;
    const int row = pending_.row() + 1;
    int goCol = col;
    // A pass clears pending_, so a second call finds nothing to do.
    if (leaveRules(col, row, goCol))
        return true;
    HyoGridCommands::giveKeyboardToCell(*ss, goCol, row);
    return false;
}

// Searches row by row, the side shown before the hidden one within a row. On a fault row is its
// grid row; with none it ends one past the last.
frmVrkSekkeiHyoInp::FigureFault frmVrkSekkeiHyoInp::firstFigureFault(int& row)
{
    const Table& rows = rows_->table();
    for (row = 1; row <= int(rows.size()); ++row) {
        const Row& data = rows[std::size_t(row - 1)];
        if (levelOf(data) != 0)
            continue;
        const HyoGridRows::Figures& read = rows_->figures(row);
        for (const bool hidden : {false, true}) {
            // HyoGridRows keeps the side shown at 0 to 2 and the other at 3 to 5.
            const std::size_t at = hidden ? 3 : 0;
            FigureFault fault =
                figureFault(row, data.cell(4), {read[at], read[at + 1], read[at + 2]}, hidden);
            if (!fault.message.isEmpty())
                return fault;
        }
    }
    return {};
}

// Checks the figures of both sides and names the first that cannot be read or lacks its quantity.
// It may switch the side shown to do so, and the switch stays after it returns.
bool frmVrkSekkeiHyoInp::figuresRead(const QString& title)
{
    int row = 0;
    FigureFault fault = firstFigureFault(row);
    const auto hidden = [&] {
        return fault.col >= kHiddenFigures[0];
    };
    // A figure of the side not shown is mended where the document shows
    // both sides: on its own side, named as its cell names it there. A
    // cell being typed that the switch refuses has been named.
    if (hidden() && taisyo_ == 1) {
        if (!optS_Click(1 - side_))
            return false;
        // Looked for again because the switch has swapped the columns: a fault at 11 is now at
        // ColSuryo. It can also be gone, when the 変更 side follows 当初 and has just taken its
        // figures.
        fault = firstFigureFault(row);
    }
    if (fault.message.isEmpty())
        return true;
    if (hidden()) {
        // 当初設計のみ shows no 変更 figure: a mend typed into the row's
        // cell would change its 当初 figure.
        MsgBox(fault.message +
                   QStringLiteral("\r\n（設計対象を当初設計／変更・予算にすると表示されます）"),
               vbCritical, title);
        ss->setFocus();
        return false;
    }
    MsgBox(fault.message, vbCritical, title);
    HyoGridCommands::giveKeyboardToCell(*ss, fault.col, row);
    return false;
}

// True when the structure is sound and the totals, with the tax added, can be held. It recomputes
// them first, so the labels are current for whoever reads them next.
bool frmVrkSekkeiHyoInp::totalsHeld(const QString& title)
{
    DispKingaku();
    // Tested apart from unheld_, which DispKingaku leaves empty when the structure is faulty.
    if (const StructureFault fault = hyoFault(rows_->table()); fault.row != 0) {
        HyoGridCommands::refuseStructure(*ss, fault, title);
        return false;
    }
    // The job's 工事費 adds the tax to 工事価格.
    CVrkKojiTitle price;
    // The price itself can be held while price plus tax cannot, so both are asked. The local title
    // just takes the trial result and is dropped.
    if (unheld_.isEmpty() && jobPrice(price))
        return true;
    refuseUnheld(title, true);
    return false;
}

void frmVrkSekkeiHyoInp::refuseUnheld(const QString& title, bool withKojihi)
{
    // The tax rate goes along only where 工事費 counts, as for saving; 再計算 and 設計書印刷 ask about the
    // totals without tax.
    const UnheldAt at =
        unheldAt(rows_->table(), rows_->amounts(),
                 withKojihi ? std::optional<qint32>(VrkDec::gKit.zeiritu) : std::nullopt);
    if (at.row == 0) {
        // No 金額 found to take it: the total is named all the same, never
        // passed over in silence.
        QString why = at.why.isEmpty() ? unheld_ : at.why;
        if (why.isEmpty())
            why = sekkeinum::tooLarge(QStringLiteral("設計書"), QStringLiteral("工事費"));
        MsgBox(why, vbCritical, title);
        ss->setFocus();
        return;
    }
    MsgBox(HyoGridCommands::namingCell(at.why, *ss, ColKingaku, at.row), vbCritical, title);
    HyoGridCommands::giveKeyboardToCell(*ss, ColKingaku, at.row);
}

bool frmVrkSekkeiHyoInp::readyToUse(const QString& title)
{
    // The order matters: the entry in progress goes in first, the figures are read next, and
    // totals are judged last, from figures known to be readable. The first refusal ends the chain,
    // so one failure gives one message.
    return takeEntries() && figuresRead(title) && totalsHeld(title);
}

// Works out price, tax and their sum, and fills title only when the sum can be held; on false
// title is untouched.
bool frmVrkSekkeiHyoInp::jobPrice(CVrkKojiTitle& title) const
{
    // Taken from the label, so DispKingaku must have run since the last change. The mark shown for
    // a total that cannot be held is no figure and ends here.
    const vb::Result<vb::Currency> kakaku = currencyOf(lblKojiKin->text());
    if (!kakaku)
        return false;
    const vb::Result<vb::Currency> zei = VrkKeihi::TaxOf(kakaku.value(), VrkDec::gKit.zeiritu);
    const vb::Result<vb::Currency> kojihi = vb::Result<vb::Currency>(kakaku.value()) + zei;
    if (!kojihi)
        return false;
    title.Kakaku = kakaku.value();
    title.Zei = zei.value();
    title.kojihi = kojihi.value();
    return true;
}

// ---------------------------------------------------------------- row commands

void frmVrkSekkeiHyoInp::cmdAdd_Click()
{
    if (!HyoGridCommands::askAddRow(*ss))
        return;
    // With no active row the new one becomes row 1; otherwise it goes below the active one.
    const int row = std::max(ss->activeRow(), 0) + 1;
    HyoGridCommands::insertEmptyRow(*ss, row);
    ss->setActiveCell(std::max(ss->activeCol(), 1), row);
    ss->setFocus();
    markChanged();
    SetRowColor();
    DispKingaku();
}

void frmVrkSekkeiHyoInp::cmdIns_Click()
{
    // The new row takes the active row's number and pushes that row down; with no active row it
    // becomes row 1. No question is asked, unlike 行追加.
    HyoGridCommands::insertEmptyRow(*ss, std::max(ss->activeRow(), 1));
    ss->setFocus();
    markChanged();
    SetRowColor();
    DispKingaku();
}

void frmVrkSekkeiHyoInp::cmdDel_Click()
{
    const int row = ss->activeRow();
    if (row < 1)
        return;
    // Either sign protects a row: its lock, or a reserved title in column 1.
    if (ss->isLocked(1, row) || reservedTitles().contains(ss->text(1, row))) {
        MsgBox(QStringLiteral("本行は、行削除できません"), vbCritical, QStringLiteral("行削除"));
        ss->setFocus();
        return;
    }
    if (!HyoGridCommands::askDeleteRow(*ss, row, 4)) {
        ss->setFocus();
        return;
    }
    ss->deleteRows(row, 1);
    markChanged();
    // After the deletion the caret takes the same number, or the new last row, and climbs past
    // fixed rows. Deleting row 5 of 5 tries row 4, then 3 if 4 is fixed.
    int current = std::min(row, ss->maxRows());
    while (current > 1 && ss->isLocked(1, current))
        --current;
    // When the climb ends at row 1 the caret is not set and the button gets the keyboard.
    if (current <= 1) {
        cmdDel->setFocus();
    } else {
        ss->setActiveCell(std::max(ss->activeCol(), 1), current);
        ss->setFocus();
    }
    SetRowColor();
    DispKingaku();
}

void frmVrkSekkeiHyoInp::cmdUp_Click()
{
    moveRow(-1);
}

void frmVrkSekkeiHyoInp::cmdDown_Click()
{
    moveRow(1);
}

// Swaps the active row with its neighbour, delta -1 for up and 1 for down. At either edge of the
// grid nothing happens and nothing is marked changed.
void frmVrkSekkeiHyoInp::moveRow(int delta)
{
    const int row = ss->activeRow();
    const int col = std::max(ss->activeCol(), 1);
    const int other = row + delta;
    if (row < 1 || other < 1 || other > ss->maxRows())
        return;
    // The rows swap with their formats, so a fixed row keeps its lock at its
    // new place.
    {
        const Grid::LoadingGuard quiet(*ss);
        ss->swapRows(row, other);
    }
    SetRowColor();
    // The caret goes with the row, so that repeated presses carry the same row further.
    ss->setActiveCell(col, other);
    ss->setFocus();
    markChanged();
    DispKingaku();
}

void frmVrkSekkeiHyoInp::cmdKjKbn_Click()
{
    // The first row locked in both column 1 and column 2 marks where the fixed folders begin.
    int firstFixed = 0;
    for (int r = 1; r <= ss->maxRows() && firstFixed == 0; ++r) {
        if (ss->isLocked(2, r) && ss->isLocked(1, r))
            firstFixed = r;
    }
    const int row = ss->activeRow();
    // A 工事区分 may go in above the fixed folders or directly in front of them. With the first fixed
    // row at 10, an active row of 10 is accepted and 11 refused; with no fixed row at all the
    // command is refused too.
    if (firstFixed == 0 || firstFixed < row) {
        MsgBox(QStringLiteral("現在行に工事区分は設定できません"), vbCritical,
               QStringLiteral("工事区分設定"));
        ss->setFocus();
        return;
    }
    frmVrkSekkeiKjKbn dialog(this);
    dialog.kjkbn = QString();
    if (dialog.showModal() != 1)
        return;
    const int at = std::max(row, 1);
    // Nothing in the grid changes until the dialog has been accepted; the title then gets a row of
    // its own at the active row's place.
    HyoGridCommands::insertEmptyRow(*ss, at);
    ss->setText(1, at, dialog.kjkbn);
    ss->setFocus();
    markChanged();
    SetRowColor();
    DispKingaku();
}

void frmVrkSekkeiHyoInp::cmdKosyuYogo_Click()
{
    SekkeiWindows::Call call;
    call.kind = 1;
    windows_.open(SekkeiWindows::Id::frmVrkKosyuYogo, this, call);
    // An empty text means that no term came back, and the grid stays as it is.
    if (call.text.isEmpty())
        return;
    const int row = ss->activeRow();
    const int col = ss->activeCol();
    if (row < 1 || col < 1)
        return;
    ss->setText(col, row, call.text);
    // The term is the user's entry: the cell's rules apply when it is left.
    pending_ = QPersistentModelIndex(ss->gridModel()->index(row - 1, col - 1));
    markChanged();
    SetRowColor();
    DispKingaku();
}

void frmVrkSekkeiHyoInp::cmdTani_Click()
{
    const int row = ss->activeRow();
    if (row < 1)
        return;
    // The 単位 of a level row is written by DispKingaku, so one set here would be replaced at the
    // next totals.
    if (isLevelRow(row)) {
        MsgBox(QStringLiteral("本行には単位の設定はできません"), vbCritical,
               QStringLiteral("単位"));
        return;
    }
    SekkeiWindows::Call call;
    windows_.open(SekkeiWindows::Id::frmVrkTaniSel, this, call);
    if (call.text.isEmpty())
        return;
    ss->setText(ColTani, row, call.text);
    markChanged();
    SetRowColor();
}

// Picks a unit price, asks for its quantity, computes it in a scratch record, and only then writes
// the active row. Until the overwrite question has been answered, the grid is untouched.
void frmVrkSekkeiHyoInp::cmdSijoTan_Click()
{
    const int row = ss->activeRow();
    if (row < 1)
        return;
    if (isLevelRow(row)) {
        MsgBox(QStringLiteral("本行には市場単価の設定はできません"), vbCritical,
               QStringLiteral("市場単価"));
        return;
    }
    const CVrkKojiTitle& title = sekkei_.Title;
    TankaObject picked;
    if (!VrkSekkeiCom::ExploreTanka(5, 3, QString(), title.kisotanfol, title.sekotanfol,
                                    title.corvanfol, picked))
        return;
    // The search can return other kinds of price; anything but a CKisotan ends the command
    // quietly.
    const auto* kisotan = std::get_if<CKisotan>(&picked);
    if (!kisotan)
        return;
    frmVrkSekkeiSuryoInput quantity(this);
    quantity.Suryo = QStringLiteral("0");
    quantity.Tani = kisotan->Tani;
    if (quantity.showModal() != 1)
        return;
    CVrkTanka work;
    work.sakuseikubun = 4;
    int result = 0;
    {
        ui::BusyScope busy({ss});
        sekkei_.KaisoFukasa_Start = 1;
        result = SekkeiSheetEdit::FillFromKisotan(sekkei_, *kisotan, quantity.Suryo,
                                                  VrkDec::gVariantMode == 1, work);
    }
    if (result != 0) {
        // The row stays as it was: a price that could not be computed is no
        // price of 0.
        VrkSekkeiCom::showCalcFailure(sekkei_, QStringLiteral("市場単価"), vbCritical,
                                      QStringLiteral("市場単価が計算できません"));
        return;
    }
    // The question comes after the calculation, so the user is not asked about overwriting a row
    // with a price that could not be computed.
    if (isFilled(ss->text(4, row)) || isFilled(ss->text(ColKingaku, row))) {
        if (MsgBox(QStringLiteral("既存単価を上書きします"), vbExclamation | vbOKCancel,
                   QStringLiteral("市場単価")) != vbOK) {
            ss->setFocus();
            return;
        }
    }
    // Both are taken before the cells are written: the texts to put back, and whether it is this
    // price that breaks the totals.
    const Row before = rowAt(row);
    const bool heldBefore = unheld_.isEmpty();
    // The figures go through stored(), which keeps all their digits, and not through typed(),
    // which would cut them to three decimals.
    const std::pair<int, QString> cells[] = {{4, work.meisyo},
                                             {5, work.Kikaku},
                                             {ColTani, work.Tani},
                                             {ColTekiyo, work.Tekiyo},
                                             {ColSuryo, HyoFigures::stored(work.Gen.Suryo)},
                                             {ColTanka, HyoFigures::stored(work.Gen.tanka)},
                                             {ColKingaku, HyoFigures::stored(work.Gen.kingaku)}};
    for (const auto& [c, text] : cells)
        ss->setText(c, row, text);
    DispKingaku();
    if (heldBefore && !unheld_.isEmpty()) {
        // The price would take a total past what it holds: the row stays
        // as it was.
        const QString why = unheld_;
        // Just the columns written above are put back; the rest of the row was not touched.
        for (const auto& [c, text] : cells)
            ss->setText(c, row, before.cell(c));
        DispKingaku();
        MsgBox(why, vbCritical, QStringLiteral("市場単価"));
        return;
    }
    markChanged();
    SetRowColor();
    DispKingaku();
    ss->setActiveCell(4, row);
    ss->setFocus();
}

// ---------------------------------------------------------------- sides

bool frmVrkSekkeiHyoInp::optS_Click(int side)
{
    // The sides swap as the cells show them, the one being edited included.
    if (side != side_ && !takeEntries()) {
        // The click has already checked the other option, so the one of the side still shown is
        // set again.
        optS[size_t(side_)]->setChecked(true);
        return false;
    }
    optS[size_t(side)]->setChecked(true);
    // Swapping for the side already shown would put the wrong figures in view.
    if (side == side_)
        return true;
    {
        const Grid::LoadingGuard quiet(*ss);
        const Grid::RedrawSuspender still(*ss);
        for (int r = 1; r <= ss->maxRows(); ++r) {
            // A stored sheet whose 変更 side follows 当初 shows 当初 there; a
            // new row's empty 変更 cells take 当初's.
            const qint32 source = qint32(ss->text(ColSource, r).toInt());
            const bool follows = side == 1 && source != 0 && store_->follows(source);
            for (int i = 0; i < 3; ++i) {
                const int shown = kShownFigures[size_t(i)];
                const int hidden = kHiddenFigures[size_t(i)];
                // The copy runs toward 変更 alone. A new row with 数量 10 in 当初 and nothing in 変更 ends
                // with 10 on both sides; an empty 当初 cell is not filled from 変更 on the way back.
                if (side == 1 &&
                    (follows || (!isFilled(ss->text(hidden, r)) && isFilled(ss->text(shown, r)))))
                    ss->setText(hidden, r, ss->text(shown, r));
                // Level rows are swapped as well; their 金額 is replaced by DispKingaku below when
                // the structure is sound.
                const QString a = ss->text(shown, r);
                ss->setText(shown, r, ss->text(hidden, r));
                ss->setText(hidden, r, a);
            }
        }
    }
    side_ = side;
    // The side shown is stored with the document, and showing 変更・予算
    // the first time may have given its empty cells the 当初 figures.
    markChanged();
    DispKingaku();
    return true;
}

void frmVrkSekkeiHyoInp::mnuSekkeiItem_Click(int item)
{
    // 当初 only shows 当初 first: a cell refused there keeps 設計対象, its
    // check and the side shown as they were.
    if (item == 0 && side_ == 1 && !optS_Click(0)) {
        for (int i = 0; i < 2; ++i)
            mnuSekkeiItem[size_t(i)]->setChecked(i == taisyo_);
        return;
    }
    // Sets both checks outright, as clicking a checkable item has already toggled it: choosing the
    // current item again would otherwise leave it unchecked.
    for (int i = 0; i < 2; ++i)
        mnuSekkeiItem[size_t(i)]->setChecked(i == item);
    // 設計対象 is stored with the document: a change is the user's to save.
    if (item != taisyo_)
        markChanged();
    taisyo_ = item;
    // With 当初設計のみ there is no other side to choose, so the options are hidden.
    for (QRadioButton* o : optS)
        o->setVisible(item == 1);
    if (item == 0) {
        optS[0]->setChecked(true);
    } else {
        optS[size_t(side_)]->setChecked(true);
    }
}

void frmVrkSekkeiHyoInp::mnuSyokiHaba_Click()
{
    // The defaults are where the columns start: they widen again to the
    // rows' figures.
    ui::resetColWidths(*ss, 1, defaultWidths());
}

// ---------------------------------------------------------------- saving

bool frmVrkSekkeiHyoInp::save()
{
    // What is stored is every cell as shown, the one being edited included,
    // each figure read again as it was where its cell was left.
    if (!takeEntries() || !figuresRead(windowTitle()))
        return false;
    // A copy, used for the write and again below to tell sheet rows from level rows.
    const Table rows = table();
    if (const StructureFault fault = hyoFault(rows); fault.row != 0) {
        HyoGridCommands::refuseStructure(*ss, fault, windowTitle());
        return false;
    }
    // 工事価格 goes into the job's title: a total that cannot be held is no
    // price of 0.
    if (!totalsHeld(windowTitle()))
        return false;
    // The flag says which side the visible columns hold, so that the figures go back to their own
    // side.
    Folders folders = GetHyoFromGrid(rows, side_ == 1);
    // Done before the write, while the store still holds the sheets as last read or written and
    // the rows still carry those numbers.
    HyoFigures::keepStoredSpelling(folders, store_->folders());
    QString description;
    if (!store_->WriteHyoData(folders, taisyo_, side_, description)) {
        HyoGridCommands::showSaveFailure(description, windowTitle());
        return false;
    }
    // Every sheet row now stands for the stored sheet of its new number.
    {
        const Grid::LoadingGuard quiet(*ss);
        // Numbers the sheet rows from the top and skips the level rows: folder, sheet, sheet,
        // folder, sheet gives 1, 2 and 3. Without this the next save would compare figures with
        // the wrong sheets.
        qint32 no = 0;
        for (int r = 1; r <= ss->maxRows(); ++r) {
            if (levelOf(rows[std::size_t(r - 1)]) == 0)
                ss->setText(ColSource, r, QString::number(++no));
        }
    }
    // A failure in here is reported by the method itself; the document has been stored by then and
    // the save still counts.
    WriteKojiKakaku();
    saved_ = true;
    changed_ = false;
    return true;
}

void frmVrkSekkeiHyoInp::mnuHozon_Click()
{
    if (MsgBox(QStringLiteral("設計書作成データを保存しますか"), vbQuestion | vbOKCancel,
               windowTitle()) != vbOK)
        return;
    (void)save();
}

// Puts the price, tax and sum into the job's title and then the price into the job list. If the
// title cannot be written, the list is not touched, so it does not show a price the title lacks.
void frmVrkSekkeiHyoInp::WriteKojiKakaku()
{
    CVrkKojiTitle title;
    title.KojiFol = kojiFol_;
    title.KojiHozonmei = hozonmei_;
    title.ReadChkMode = 0;
    // Read afresh, so that the write changes the three amounts and gives the other fields back as
    // the job now has them.
    int status = title.ReadTitle();
    // save() has checked that the price with its tax is held.
    if (status == 0 && jobPrice(title))
        status = title.WriteTitle();
    if (status != 0) {
        MsgBox(QStringLiteral("工事タイトルが保存できません\r\n") + title.msg, vbCritical,
               windowTitle());
        return;
    }
    // The title kept in memory gets the same amounts, as the printing commands hand it on.
    sekkei_.Title.Kakaku = title.Kakaku;
    sekkei_.Title.Zei = title.Zei;
    sekkei_.Title.kojihi = title.kojihi;
    CVrkKojiListRec list;
    list.KojiFol = kojiFol_;
    list.Hozonmei = hozonmei_;
    list.MituNo = title.MituNo;
    list.Nen = title.Nen;
    list.Tuki = title.Tuki;
    list.hi = title.hi;
    list.haccyusya = title.haccyusya;
    list.Kojimei = title.Kojimei;
    list.Kakaku = title.Kakaku;
    if (list.Update1Rec() != 0)
        MsgBox(QStringLiteral("工事一覧の内容が変更できません\r\n\r\n") + list.msg, vbOKOnly,
               windowTitle());
}

bool frmVrkSekkeiHyoInp::queryUnload()
{
    // A figure typed and not yet entered is a change too.
    ss->setEditMode(false);
    if (changed_) {
        // Yes closes only if the save goes through, No closes and drops the changes, Cancel keeps
        // the window open.
        const int answer = MsgBox(QStringLiteral("設計書作成データを保存しますか"),
                                  vbQuestion | vbYesNoCancel, windowTitle());
        if (answer == vbCancel)
            return false;
        if (answer == vbYes && !save())
            return false;
    }
    // Reached only when the window does close, so a cancelled close stores no placement or widths.
    writeLayout();
    return true;
}

// ---------------------------------------------------------------- overhead

bool frmVrkSekkeiHyoInp::findFixedRows(std::array<int, 3>& rows) const
{
    const Table& t = rows_->table();
    for (int i = 0; i < 3; ++i)
        rows[size_t(i)] = findRow(t, 1, reservedTitles()[i]);
    if (rows[0] == 0 || rows[1] == 0 || rows[2] == 0) {
        MsgBox(QStringLiteral("ﾃﾞｰﾀが誤っています"), vbCritical, QStringLiteral("経費計算"));
        return false;
    }
    return true;
}

// Hands the overhead window the direct cost and the built-up amount of 共通仮設費 for the side shown,
// and takes its rates into the grid if it is accepted.
void frmVrkSekkeiHyoInp::cmdKeihiKeisan_Click()
{
    (void)keihi_.ReadKeihi();
    std::array<int, 3> fixedRows{};
    if (!findFixedRows(fixedRows) || !readyToUse(QStringLiteral("経費計算")))
        return;
    const vb::Result<vb::Currency> tumi = KyotuTumiage(table());
    if (!tumi) {
        MsgBox(sekkeinum::tooLarge(sekkeinum::folderPlace(Kyotu), QStringLiteral("積上げ金額")),
               vbCritical, QStringLiteral("経費計算"));
        return;
    }
    // The record is the one inside keihi_, by reference, so what is set here reaches the window
    // through call.keihi.
    CVrkKeihiRec& rec = side_ == 1 ? keihi_.Hen() : keihi_.Gen();
    // The label can be read as a figure because readyToUse has just recomputed the totals and
    // found them held.
    rec.Cyokko = currencyOf(lblTyokuKin->text()).value();
    rec.KyotuTumi = tumi.value();
    SekkeiWindows::Call call;
    call.keihi = &keihi_;
    call.index = side_;
    call.kind = sekkei_.Title.KeihiType;
    // Any result but -1 leaves the grid as it was.
    if (windows_.open(SekkeiWindows::Id::frmVrkKeihiKeisan1, this, call) != -1)
        return;
    adoptKeihi();
}

void frmVrkSekkeiHyoInp::cmdKinUdt_Click()
{
    (void)keihi_.ReadKeihi();
    std::array<int, 3> fixedRows{};
    if (!findFixedRows(fixedRows) || !readyToUse(QStringLiteral("金額修正")))
        return;
    // Every amount is held once the totals are (a group's amount is a sum
    // of them); a difference of two may not be.
    const Table t = table();
    // A row that is not in the table counts as 0.
    auto amountAt = [&](int col, const QString& text) {
        const int r = findRow(t, col, text);
        return r == 0 ? vb::Currency() : currencyOf(t[std::size_t(r - 1)].cell(ColKingaku)).value();
    };
    CVrkKeihiRec& rec = side_ == 1 ? keihi_.Hen() : keihi_.Gen();
    // Worked out in a copy: if a difference cannot be held, the command ends with rec still as it
    // was read.
    CVrkKeihiRec handed = rec;
    handed.Cyokko = currencyOf(lblTyokuKin->text()).value();
    handed.ImageRitu = amountAt(4, RituImage);
    handed.KyotuRitu = amountAt(4, RituKyotu);
    handed.GenbaRitu = amountAt(4, RituGenba);
    handed.IppanRitu = amountAt(4, RituIppan);
    // Each built-up amount is the folder's 金額 less its rate rows. For 共通仮設費 of 1,000 with rate
    // amounts of 200 and 300, the built-up part is 500.
    const std::tuple<vb::Currency*, vb::Result<vb::Currency>, QString> tumi[] = {
        {&handed.KyotuTumi,
         vb::Result<vb::Currency>(amountAt(1, Kyotu)) - handed.ImageRitu - handed.KyotuRitu, Kyotu},
        {&handed.GenbaTumi, vb::Result<vb::Currency>(amountAt(1, Genba)) - handed.GenbaRitu, Genba},
        {&handed.IppanTumi, vb::Result<vb::Currency>(amountAt(1, Ippan)) - handed.IppanRitu, Ippan},
    };
    for (const auto& [field, amount, title] : tumi) {
        if (!amount) {
            MsgBox(sekkeinum::tooLarge(sekkeinum::folderPlace(title), QStringLiteral("積上げ金額")),
                   vbCritical, QStringLiteral("金額修正"));
            return;
        }
        *field = amount.value();
    }
    rec = handed;
    SekkeiWindows::Call call;
    call.keihi = &keihi_;
    call.index = side_;
    call.kind = sekkei_.Title.KeihiType;
    if (windows_.open(SekkeiWindows::Id::frmVrkKeihiKeisan2, this, call) != -1)
        return;
    adoptKeihi();
}

// Carries the amounts accepted in an overhead window into the document: into a copy of the rows,
// back to the grid, then the record to the job. The grid's rows themselves are stored only by a
// later save.
void frmVrkSekkeiHyoInp::adoptKeihi()
{
    const CVrkKeihiRec& rec = side_ == 1 ? keihi_.Hen() : keihi_.Gen();
    KeihiRitu ritu;
    ritu.image = rec.ImageRitu;
    ritu.kyotu = rec.KyotuRitu;
    ritu.genba = rec.GenbaRitu;
    ritu.ippan = rec.IppanRitu;
    Table rows = table();
    SetKeihiRows(rows, ritu);
    // Fills the grid anew. The source numbers travel with the rows, so the sheets still find their
    // stored spelling at the next save.
    setTable(rows);
    if (keihi_.WriteKeihi() != 0)
        MsgBox(keihi_.msg, vbCritical, QStringLiteral("経費計算"));
    changed_ = true;
    // Needed after setTable, which sets texts and fixed rows' locks but no colours and no locks of
    // level rows.
    SetRowColor();
    DispKingaku();
}

// ---------------------------------------------------------------- printing

void frmVrkSekkeiHyoInp::cmdPrt_Click()
{
    // The print shows every cell as the grid does, the one being edited
    // included; a figure no cell takes is named, not printed. A faulty
    // structure prints with its totals' asterisks.
    if (!takeEntries() || !figuresRead(QStringLiteral("設計書印刷")))
        return;
    DispKingaku();
    if (!unheld_.isEmpty()) {
        refuseUnheld(QStringLiteral("設計書印刷"), false);
        return;
    }
    SekkeiWindows::Call call;
    call.sekkei = &sekkei_;
    // Tells the print which side the rows passed with it belong to.
    sekkei_.Sekkeikubun = side_;
    // Built from the rows and labels as they stand on the screen, so the print includes changes
    // not yet saved.
    call.rows = PrintLines(table(), lblTyokuKin->text(), lblKojiKin->text());
    windows_.open(SekkeiWindows::Id::PrintHyoInp, this, call);
}

void frmVrkSekkeiHyoInp::mnuPrtHyosi_Click()
{
    // Unlike 設計書印刷, the cover needs a price that can be held with its tax, so a faulty structure
    // stops it. The price then goes into the title in memory alone; the job's own title is left to
    // save().
    if (!readyToUse(QStringLiteral("表紙印刷")))
        return;
    (void)jobPrice(sekkei_.Title);
    SekkeiWindows::Call call;
    call.sekkei = &sekkei_;
    windows_.open(SekkeiWindows::Id::PrintSekkeisyoCover, this, call);
}
