/*
 * Builds the main window and ties its widgets to the controller. User actions travel one way, from
 * a slot or the event filter into a controller command; the result comes back through the changed
 * hook, which makes render() redraw the six lists from the controller's data. The flag rendering_
 * keeps that redraw from being taken for user input. Windows that other folders supply are reached
 * through QuilletWindows::openers(), and an empty slot leaves its menu command disabled. Search
 * histories and the window placement are read at start and written back on closing.
 */
#include "apps/Quillet/app/frmJktMain.h"

#include "apps/Quillet/app/QuilletContext.h"
#include "apps/Quillet/app/QuilletWindows.h"
#include "apps/Quillet/app/frmJktKBMeisyoInput.h"
#include "apps/Quillet/app/frmTankaMeiSyutoku.h"
#include "apps/Quillet/app/frmWarimasi.h"
#include "base/ui/CCText.h"
#include "base/ui/HistoryBox.h"
#include "conditional/core/CorvanSub.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/ui/JKTKosyuListUi.h"
#include "conditional/ui/JktUiKit.h"
#include "conditional/ui/frmJktHyoSel.h"
#include "job/core/VrkIniFileIO.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Beep.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbString.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("条件単価編集");
const QString kUnavailable = QStringLiteral("この機能はまだ使用できません。");

// A command whose window comes with a later part of the program.
void markUnavailable(QWidget* widget)
{
    widget->setEnabled(false);
    widget->setToolTip(kUnavailable);
}

// A menu shows the tooltips of its actions only after setToolTipsVisible(true), so each menu that
// gets such an action has to switch that on for the text to appear.
void markUnavailable(QAction* action)
{
    action->setEnabled(false);
    action->setToolTip(kUnavailable);
}

bool tableCommandAvailable(int index)
{
    return JktMainController::tableCommandAvailable(index);
}

} // namespace

// The order counts: hooks first, then the widgets, then load(). A changed call runs render(),
// which reaches into the lists, so the controller must not be loaded before both panels are built.
frmJktMain::frmJktMain(QuilletContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context)
{
    setWindowTitle(kCaption);
    controller_.beep = [] {
        ui::beep();
    };
    controller_.nameDialog = [this](JktMainController::NameRequest& request) {
        return frmJktKBMeisyoInput::ask(request, this);
    };
    controller_.changed = [this] {
        render();
    };
    controller_.classPicker = [this](std::array<QString, 4>& path) {
        return pickCopyClass(path);
    };
    controller_.parentWindow = this;
    controller_.context = &context_;

    buildMenus();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(buildClassificationPanel(), 1);
    layout->addWidget(buildTablePanel(), 1);
    setCentralWidget(central);

    // The designed size is the smallest the window may get.
    setMinimumSize(QSize(960, 640).expandedTo(minimumSizeHint()));
    VrkIniFileIO::WindowRect placement;
    (void)VrkIniFileIO::WindowSize(VrkIniFileIO::ModeRead, placement, 1);
    // A Height of 0 is taken as no stored placement: the window then opens at its minimum size in
    // the middle of the screen.
    if (placement.Height != 0) {
        ui::restoreWindowRectTwips(
            this, QRect(placement.Left, placement.Top, placement.Width, placement.Height));
        // The rectangle is restored before the window is maximized, so that leaving the maximized
        // state has a normal size to go back to.
        if (placement.WindowState == 2)
            setWindowState(Qt::WindowMaximized);
    } else {
        resize(minimumSize());
        ui::centreOnScreen(this);
    }

    refillSearchBoxes();
    {
        const ui::BusyScope busy;
        controller_.load();
    }
    // The index here is zero-based, one less than the controller's level, so -1 marks none of the
    // four lists as current.
    ChangeCurrentKB(-1);
}

frmJktMain::~frmJktMain() = default;

void frmJktMain::buildMenus()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    mnuFile->addAction(QStringLiteral("閉じる(&C)"), this, &QWidget::close);

    mnuKB = menuBar()->addMenu(QStringLiteral("工種分類(&K)"));
    mnuKB->addAction(QStringLiteral("新規作成(&C)"), this, [this] { cmdKB_Click(0); });
    mnuKB->addAction(QStringLiteral("名称変更(&H)"), this, [this] { cmdKB_Click(1); });
    mnuKB->addAction(QStringLiteral("削除(&D)"), this, [this] { cmdKB_Click(2); });
    mnuKB->addSeparator();
    mnuEditKBMove[0] = mnuKB->addAction(QStringLiteral("上へ移動(&P)"), this,
                                        [this] { controller_.kbMove(true); });
    mnuEditKBMove[1] = mnuKB->addAction(QStringLiteral("下へ移動(&N)"), this,
                                        [this] { controller_.kbMove(false); });

    mnuOption = menuBar()->addMenu(QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"));
    mnuOption->setToolTipsVisible(true);
    // The same list can also open as a picker for the row editors. The flag is cleared before each
    // opening from this menu so that it comes up for maintenance and not for choosing.
    mnuUnten = mnuOption->addAction(QStringLiteral("基本運転単価表(&U)"), this, [this] {
        context_.untenSelectMode = false;
        QuilletWindows::openers().kihonUnten(this, context_);
    });
    mnuSonryo = mnuOption->addAction(QStringLiteral("損料算定表(&S)"), this,
                                     [this] { QuilletWindows::openers().sonryo(this, context_); });
    // The slots are looked at once, while the menus are built, so they must be filled before this
    // window is created. The two handlers above call their slot without a test and depend on the
    // disabled action, as calling an empty std::function throws.
    if (!QuilletWindows::openers().kihonUnten)
        markUnavailable(mnuUnten);
    if (!QuilletWindows::openers().sonryo)
        markUnavailable(mnuSonryo);
    mnuWarimasi = mnuOption->addAction(QStringLiteral("割増対象賃金比(&W)"), this,
                                       &frmJktMain::mnuWarimasi_Click);
    mnuOption->addSeparator();
    mnuMergeJkt = mnuOption->addAction(QStringLiteral("条件単価併合(&M)"), this,
                                       &frmJktMain::mnuMergeJkt_Click);
    mnuMergeUnten = mnuOption->addAction(QStringLiteral("基本運転単価表併合(&E)"), this,
                                         [this] { mnuMergeUntenSonryo_Click(1); });
    mnuMergeSonryo = mnuOption->addAction(QStringLiteral("損料算定表併合(&R)"), this,
                                          [this] { mnuMergeUntenSonryo_Click(2); });
    if (!QuilletWindows::openers().mergeJkt)
        markUnavailable(mnuMergeJkt);
    if (!QuilletWindows::openers().mergeUntenSonryo) {
        markUnavailable(mnuMergeUnten);
        markUnavailable(mnuMergeSonryo);
    }
    mnuOption->addSeparator();
    mnuTankaMei = mnuOption->addAction(QStringLiteral("単価名称一括再取得(&T)"), this,
                                       &frmJktMain::mnuTankaMei_Click);
}

QWidget* frmJktMain::buildClassificationPanel()
{
    static const QString names[4] = {QStringLiteral("大分類"), QStringLiteral("中分類"),
                                     QStringLiteral("小分類"), QStringLiteral("細分類")};
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        auto* column = new QVBoxLayout;
        lbl[std::size_t(i)] = new QLabel(names[i], panel);
        lstBunrui[std::size_t(i)] = new QListWidget(panel);
        QListWidget* list = lstBunrui[std::size_t(i)];
        list->setMinimumWidth(150);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Mouse presses in an item view arrive at its viewport and not at the list itself, so the
        // filter must sit on the viewport to see them.
        list->viewport()->installEventFilter(this);
        list->installEventFilter(this);
        // The selection, not the current row: a list that gets the focus has
        // a current row without anything being chosen.
        connect(list, &QListWidget::itemSelectionChanged, this, [this, i, list] {
            // render() selects rows as well, and without the rendering_ test each redraw would
            // come back to the controller as a click. An emptied selection is ignored too, since
            // there is no row to pass on.
            if (!rendering_ && !list->selectedItems().isEmpty())
                controller_.clickLevel(i, list->row(list->selectedItems().first()));
        });
        column->addWidget(lbl[std::size_t(i)]);
        column->addWidget(list, 1);
        row->addLayout(column, 1);
    }

    auto* pic = new QWidget(panel);
    auto* side = new QVBoxLayout(pic);
    side->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QGroupBox(QStringLiteral("工種分類"), pic);
    auto* buttons = new QVBoxLayout(frame);
    const QString captions[3] = {QStringLiteral("新規作成"), QStringLiteral("名称変更"),
                                 QStringLiteral("削除")};
    for (int i = 0; i < 3; ++i) {
        cmdKB[std::size_t(i)] = new QPushButton(captions[i], frame);
        connect(cmdKB[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdKB_Click(i); });
        buttons->addWidget(cmdKB[std::size_t(i)]);
    }
    cmdHS = new QPushButton(QStringLiteral("横ｽｸﾛｰﾙ"), frame);
    cmdHS->setCheckable(true);
    connect(cmdHS, &QPushButton::clicked, this, &frmJktMain::cmdHS_Click);
    buttons->addWidget(cmdHS);
    side->addWidget(frame);

    auto* search = new QGroupBox(QStringLiteral("文字"), pic);
    auto* grid = new QGridLayout(search);
    cboMojiKB = JktUiKit::searchBox(search, QStringLiteral("cboMojiKB"));
    cboMojiKB->setMinimumWidth(180);
    // The list goes back into the history held while the program runs as
    // soon as the box is left.
    connect(cboMojiKB, &HistoryBox::left, this,
            [this] { (void)cboMojiKB->storeHistory(context_.kosWord.Item); });
    grid->addWidget(cboMojiKB, 0, 0, 1, 3);
    const QString searchCaptions[3] = {QStringLiteral("検索"), QStringLiteral("次"),
                                       QStringLiteral("前")};
    for (int i = 0; i < 3; ++i) {
        cmdMojiSearchKB[std::size_t(i)] = new QPushButton(searchCaptions[i], search);
        connect(cmdMojiSearchKB[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { cmdMojiSearchKB_Click(i); });
        grid->addWidget(cmdMojiSearchKB[std::size_t(i)], 1, i);
    }
    side->addWidget(search);
    side->addStretch();
    row->addWidget(pic);
    return panel;
}

QWidget* frmJktMain::buildTablePanel()
{
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);

    auto* lists = new QVBoxLayout;
    const QString captions[2] = {QStringLiteral("条件単価"), QStringLiteral("数値式表")};
    // The designed heights of the two lists.
    const int stretch[2] = {1500, 1140};
    auto* middle = new QVBoxLayout;
    const QString commandCaptions[4] = {QStringLiteral("新規作成"), QStringLiteral("修正"),
                                        QStringLiteral("複写後修正"), QStringLiteral("削除")};
    // Both lists and their buttons come from one loop. A command number is k * 4 + i, so the first
    // list has 0 to 3 and the second 4 to 7; 削除 of the second list is 1 * 4 + 3 = 7.
    for (int k = 0; k < 2; ++k) {
        lists->addWidget(new QLabel(captions[k], panel));
        lstJKT[std::size_t(k)] = new QListWidget(panel);
        QListWidget* list = lstJKT[std::size_t(k)];
        JKTKosyuList::paintList(*list, JKTKosyuList::JktListColor);
        list->setMinimumWidth(420);
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
        connect(list, &QListWidget::itemSelectionChanged, this, [this, k, list] {
            if (!rendering_ && !list->selectedItems().isEmpty())
                controller_.clickTable(k, list->row(list->selectedItems().first()));
        });
        // A double click stands for 修正, command 1 in the first list and 5 in the second. It still
        // arrives when that button is disabled, which is why cmd_Click tests the availability
        // again.
        connect(list, &QListWidget::itemDoubleClicked, this, [this, k] { cmd_Click(k * 4 + 1); });
        lists->addWidget(list, stretch[k]);

        auto* frame = new QGroupBox(captions[k], panel);
        auto* buttons = new QVBoxLayout(frame);
        for (int i = 0; i < 4; ++i) {
            const int index = k * 4 + i;
            cmd[std::size_t(index)] = new QPushButton(commandCaptions[i], frame);
            connect(cmd[std::size_t(index)], &QPushButton::clicked, this,
                    [this, index] { cmd_Click(index); });
            if (!tableCommandAvailable(index))
                markUnavailable(cmd[std::size_t(index)]);
            buttons->addWidget(cmd[std::size_t(index)]);
        }
        middle->addWidget(frame);
        // One pair of move buttons, placed between the two command frames, serves both lists. The
        // buttons pass on a direction only, so which list is meant is left to the controller.
        if (k == 0) {
            auto* moves = new QHBoxLayout;
            moves->addStretch();
            const QStyle::StandardPixmap icons[2] = {QStyle::SP_ArrowUp, QStyle::SP_ArrowDown};
            const QString tips[2] = {QStringLiteral("上へ移動"), QStringLiteral("下へ移動")};
            for (int m = 0; m < 2; ++m) {
                cmdMoveH[std::size_t(m)] =
                    new QPushButton(style()->standardIcon(icons[m]), {}, panel);
                cmdMoveH[std::size_t(m)]->setToolTip(tips[m]);
                connect(cmdMoveH[std::size_t(m)], &QPushButton::clicked, this,
                        [this, m] { cmdMoveH_Click(m); });
                moves->addWidget(cmdMoveH[std::size_t(m)]);
            }
            moves->addStretch();
            middle->addStretch();
            middle->addLayout(moves);
            middle->addStretch();
        }
    }
    row->addLayout(lists, 1);
    row->addLayout(middle);

    auto* pic = new QVBoxLayout;
    auto* code = new QGroupBox(QStringLiteral("コード"), panel);
    auto* codeRow = new QHBoxLayout(code);
    txtTaiouCode = new QLineEdit(code);
    codeHook_ = new CCText(this);
    codeHook_->Hook(txtTaiouCode);
    codeHook_->MaxLength(20);
    codeHook_->EnterKey(false);
    txtTaiouCode->installEventFilter(this);
    // Only the letters a to z are raised; full-width letters stay as typed. Setting the text does
    // not emit textEdited again, but it moves the cursor to the end, so the position is put back
    // for typing in the middle of a code.
    connect(txtTaiouCode, &QLineEdit::textEdited, this, [this](const QString& text) {
        QString upper = text;
        for (QChar& c : upper) {
            if (c >= u'a' && c <= u'z')
                c = c.toUpper();
        }
        if (upper != text) {
            const int at = txtTaiouCode->cursorPosition();
            txtTaiouCode->setText(upper);
            txtTaiouCode->setCursorPosition(at);
        }
    });
    cmdCodeSearch = new QPushButton(QStringLiteral("検索"), code);
    connect(cmdCodeSearch, &QPushButton::clicked, this, &frmJktMain::cmdCodeSearch_Click);
    codeRow->addWidget(txtTaiouCode, 1);
    codeRow->addWidget(cmdCodeSearch);
    pic->addWidget(code);

    auto* search = new QGroupBox(QStringLiteral("文字"), panel);
    auto* grid = new QGridLayout(search);
    cboMojiH = JktUiKit::searchBox(search, QStringLiteral("cboMojiH"));
    cboMojiH->setMinimumWidth(180);
    // The box's words return to the shared history on leaving, so a later refillSearchBoxes()
    // loads them again instead of dropping them.
    connect(cboMojiH, &HistoryBox::left, this,
            [this] { (void)cboMojiH->storeHistory(context_.jktWord.Item); });
    grid->addWidget(cboMojiH, 0, 0, 1, 3);
    const QString searchCaptions[3] = {QStringLiteral("検索"), QStringLiteral("次"),
                                       QStringLiteral("前")};
    for (int i = 0; i < 3; ++i) {
        cmdMojiSearchH[std::size_t(i)] = new QPushButton(searchCaptions[i], search);
        connect(cmdMojiSearchH[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { cmdMojiSearchH_Click(i); });
        grid->addWidget(cmdMojiSearchH[std::size_t(i)], 1, i);
    }
    pic->addWidget(search);
    pic->addStretch();
    cmdClose = new QPushButton(QStringLiteral("閉じる"), panel);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    pic->addWidget(cmdClose);
    row->addLayout(pic);
    return panel;
}

// Takes the index of a list, 0 to 3, or -1 for none. All four lists are handed over together,
// because the one that was current before has to lose its marking.
void frmJktMain::ChangeCurrentKB(int index)
{
    JKTKosyuList::SetActiveBunruiColor(index, {this, lstBunrui});
}

// Redraws everything from the controller and keeps no state of its own apart from the scroll
// setting. The lists are refilled before the selection is set, since a row can be selected only
// once it exists.
void frmJktMain::render()
{
    // Covers the whole redraw: the selection handlers and the focus branch of the event filter do
    // nothing while it is set. Any new way out of this method has to clear it, or the lists would
    // stop reacting.
    rendering_ = true;
    for (int i = 0; i < 4; ++i) {
        QListWidget* list = lstBunrui[std::size_t(i)];
        JKTKosyuList::ShowBunruiEntries(*list, controller_.levels[std::size_t(i)]);
        const int sel = controller_.levelSel[std::size_t(i)];
        // A selection of -1 clears the list explicitly, so no row looks chosen when the controller
        // has none.
        if (sel < 0)
            list->clearSelection();
        else
            list->setCurrentRow(sel, QItemSelectionModel::ClearAndSelect);
        JKTKosyuList::SetListHExtent(*list, horizontalScroll_);
    }
    for (int k = 0; k < 2; ++k) {
        QListWidget* list = lstJKT[std::size_t(k)];
        JKTKosyuList::ShowTables(*list, controller_.tables[std::size_t(k)], k == 1);
        const int sel = controller_.tableSel[std::size_t(k)];
        if (sel < 0)
            list->clearSelection();
        else
            list->setCurrentRow(sel, QItemSelectionModel::ClearAndSelect);
    }
    // Turns the level 1 to 4 into a list index. Level 3 gives 2, the 小分類 list, and level 0 gives
    // -1, no list.
    ChangeCurrentKB(controller_.currentLevel - 1);
    rendering_ = false;
}

// Loads both boxes from the histories in the context. Besides the start this runs after each table
// command, because the windows a command opens work with the same program-wide tables.
void frmJktMain::refillSearchBoxes()
{
    cboMojiKB->loadHistory(context_.kosWord.Item);
    cboMojiH->loadHistory(context_.jktWord.Item);
}

// The shared way in for the buttons, the double click and the context menu, with index 0 to 7 as
// in the controller.
void frmJktMain::cmd_Click(int index)
{
    if (!tableCommandAvailable(index))
        return;
    // The editors show their own busy pointer while they load and save.
    if (index % 4 == 3) {
        // Only commands 3 and 7, the 削除 of each list, leave a remainder of 3 and get the busy
        // pointer from here.
        const ui::BusyScope busy;
        controller_.tableCommand(index);
    } else {
        controller_.tableCommand(index);
    }
    refillSearchBoxes();
}

// Serves the controller's classPicker hook. The path gives the four starting names and receives
// the chosen ones; when the picker ends with any status but 1, it stays as it came in and false is
// returned.
bool frmJktMain::pickCopyClass(std::array<QString, 4>& path)
{
    // The picker opens where the main window stands and stores its own
    // placement under the same key.
    saveEndPlacement();
    frmJktHyoSel picker(this);
    picker.exetype = 1;
    picker.JktDBName = controller_.jkdPath();
    picker.InitDBunrui = path[0];
    picker.InitTBunrui = path[1];
    picker.InitSBunrui = path[2];
    picker.InitABunrui = path[3];
    (void)picker.exec();
    if (picker.Status() != 1)
        return false;
    for (int i = 0; i < 4; ++i)
        path[std::size_t(i)] = picker.SelBunrui(i);
    return true;
}

// Takes the numbers used by both the buttons and the 工種分類 menu; any other number does nothing. No
// busy pointer is set here, since naming an entry opens a dialog.
void frmJktMain::cmdKB_Click(int index)
{
    switch (index) {
    case 0:
        controller_.kbNew();
        break;
    case 1:
        controller_.kbRename();
        break;
    case 2:
        controller_.kbDelete();
        break;
    default:
        break;
    }
}

void frmJktMain::cmdMoveH_Click(int index)
{
    const ui::BusyScope busy;
    controller_.moveTable(index == 0);
}

// The button is checkable and flips itself on a click, so horizontalScroll_ is the value that
// counts and the button is set to match it. The redraw then applies the setting to all four
// classification lists.
void frmJktMain::cmdHS_Click()
{
    horizontalScroll_ = !horizontalScroll_;
    cmdHS->setChecked(horizontalScroll_);
    render();
}

void frmJktMain::cmdMojiSearchKB_Click(int index)
{
    const ui::BusyScope busy;
    // The button index doubles as the search direction, so the order of the three captions in the
    // panel must stay 検索, 次, 前. The same holds for the table search below.
    controller_.searchKB(cboMojiKB->currentText(), index);
}

void frmJktMain::cmdMojiSearchH_Click(int index)
{
    const ui::BusyScope busy;
    controller_.searchTable(cboMojiH->currentText(), index);
}

void frmJktMain::cmdCodeSearch_Click()
{
    const ui::BusyScope busy;
    // Trimmed here as well, so the search does not depend on the box having lost the focus first.
    controller_.searchCode(vb::Trim(txtTaiouCode->text()));
}

void frmJktMain::mnuWarimasi_Click()
{
    frmWarimasi window(this);
    window.exec();
}

void frmJktMain::mnuMergeJkt_Click()
{
    const auto& merge = QuilletWindows::openers().mergeJkt;
    if (!merge)
        return;
    // Cleared before each run, otherwise the mark left by an earlier merge would make a run that
    // was only opened and closed look finished.
    context_.jktMergeDone = false;
    // Both conditions are needed: 0 says only that the dialog was shown and closed, while the flag
    // says that a run came to its end. Only then are the lists refilled from the top.
    if (merge(this, context_) == 0 && context_.jktMergeDone)
        controller_.reloadAll();
}

void frmJktMain::mnuMergeUntenSonryo_Click(int kind)
{
    const auto& merge = QuilletWindows::openers().mergeUntenSonryo;
    if (!merge || merge(this, context_, kind) != 0)
        return;
    // The tables held in memory are read again after any return of 0, whether or not a run
    // finished. Kind 1 reloads the operating-cost list, the other kind the machine-loss table.
    if (kind == 1)
        CorvanSub::LoadKihonUntenList();
    else
        CorvanSub::LoadSonryoTable();
}

void frmJktMain::mnuTankaMei_Click()
{
    const QString title = QStringLiteral("単価名称一括再取得");
    // Nothing is created before the answer, so any reply but OK leaves without effect.
    if (MsgBox(QStringLiteral("下位単価の名称、規格等を一括再取得します\r\n"
                              "（下位単価が存在しない場合は更新しません）"),
               vbOKCancel | vbInformation, title) != vbOK)
        return;
    frmTankaMeiSyutoku window(
        {JKTEditCom::CurCorvanFol, JKTEditCom::CurSekotanFol, JKTEditCom::CurKisotanFol}, this);
    window.exec();
}

void frmJktMain::popupTableMenu(int list, const QPoint& globalPos)
{
    QMenu menu(this);
    menu.setToolTipsVisible(true);
    const QString captions[4] = {QStringLiteral("新規作成(&C)"), QStringLiteral("修正(&U)"),
                                 QStringLiteral("複写後修正(&R)"), QStringLiteral("削除(&D)")};
    // The entries use the same numbers as the buttons: the third entry, 複写後修正, is 2 for the first
    // list and 1 * 4 + 2 = 6 for the second. They also run through cmd_Click, so buttons and menu
    // behave alike.
    for (int i = 0; i < 4; ++i) {
        const int index = list * 4 + i;
        QAction* action = menu.addAction(captions[i], this, [this, index] { cmd_Click(index); });
        if (!tableCommandAvailable(index))
            markUnavailable(action);
    }
    menu.addSeparator();
    menu.addAction(QStringLiteral("上へ移動(&P)"), this, [this] { cmdMoveH_Click(0); });
    menu.addAction(QStringLiteral("下へ移動(&N)"), this, [this] { cmdMoveH_Click(1); });
    // exec() returns only when the menu has closed, which is why the menu can live on the stack.
    menu.exec(globalPos);
}

// Handles three groups in turn: presses on the classification lists, focus and presses on the
// table lists, and keys in the code box. Returning true ends an event here; whatever is not
// consumed must still reach its widget, or selecting, focus and typing would break.
bool frmJktMain::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 4; ++i) {
        QListWidget* list = lstBunrui[std::size_t(i)];
        if (watched == list->viewport() && event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A press that does not change the selection still makes the
            // level current and shows its tables; one that does is handled
            // as the selection change.
            QListWidgetItem* item = list->itemAt(mouse->position().toPoint());
            // The filter runs before the list handles the press, so isSelected() still tells the
            // state before it. A press on empty space or on the chosen row brings no selection
            // change, and the level is therefore made current directly.
            if (!item || item->isSelected()) {
                controller_.mouseDownLevel(i);
                // No row change follows this press, so the flag must not stay set and be met by a
                // later, unrelated click.
                controller_.tablesLoadedOnMouseDown = false;
            }
            if (mouse->button() == Qt::RightButton) {
                // The entry under the pointer is chosen as a left press
                // chooses it, and the menu's commands act on it, not on the
                // entry chosen before.
                if (item && !item->isSelected())
                    list->setCurrentItem(item);
                // Selecting the entry above has already run clickLevel() by now, because the
                // signal is handled at once. The menu commands thus find the controller at the new
                // entry.
                mnuKB->exec(mouse->globalPosition().toPoint());
                return true;
            }
            // A left press goes on to the list, which changes the selection itself and so leads to
            // clickLevel().
            return false;
        }
    }
    for (int k = 0; k < 2; ++k) {
        QListWidget* list = lstJKT[std::size_t(k)];
        // Focus events arrive at the list and presses at its viewport, so each branch compares a
        // different object. Focus that moves during a redraw is not the user's doing and is
        // skipped.
        if (watched == list && event->type() == QEvent::FocusIn && !rendering_) {
            controller_.focusTable(k);
        } else if (watched == list->viewport() && event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) {
                // The entry under the pointer is chosen first, as a left
                // press chooses it: 削除 and 修正 act on it.
                QListWidgetItem* item = list->itemAt(mouse->position().toPoint());
                if (item && !item->isSelected())
                    list->setCurrentItem(item);
                popupTableMenu(k, mouse->globalPosition().toPoint());
                // The press ends here, since the entry is already selected and the menu has been
                // shown and closed.
                return true;
            }
        }
    }
    if (watched == txtTaiouCode) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Enter is swallowed, so a code search starts only from its button.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            // The event is not consumed: it runs on to the base class and the box still sees that
            // it lost the focus.
            txtTaiouCode->setText(vb::Trim(txtTaiouCode->text()));
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmJktMain::saveEnd()
{
    // Closing can be asked for more than once; the histories and the placement are written only
    // the first time.
    if (ended_)
        return;
    ended_ = true;
    // The histories are written whether or not they changed, but never
    // emptied by a box that lost its words.
    QString description;
    // Each file is written only if its box handed over its words; otherwise the stored history
    // stays as it is. The results of the writes are dropped, so closing goes on in either case.
    if (cboMojiKB->storeHistory(context_.kosWord.Item))
        (void)VrkTblFileIO::TblListIO(VrkTblFileIO::ModeWrite, 13, context_.kosWord, description);
    if (cboMojiH->storeHistory(context_.jktWord.Item))
        (void)VrkTblFileIO::TblListIO(VrkTblFileIO::ModeWrite, 14, context_.jktWord, description);
    saveEndPlacement();
}

void frmJktMain::saveEndPlacement()
{
    VrkIniFileIO::WindowRect placement;
    // The rectangle is the one for the normal state even while the window is maximized, and the
    // state is stored beside it. The constructor reads both back: a maximized window reopens
    // maximized and still knows its smaller size. Any state but maximized is stored as 0.
    const QRect rect = ui::normalWindowRectTwips(this);
    placement.WindowState = isMaximized() ? 2 : 0;
    placement.Left = rect.left();
    placement.Top = rect.top();
    placement.Width = rect.width();
    placement.Height = rect.height();
    (void)VrkIniFileIO::WindowSize(VrkIniFileIO::ModeWrite, placement, 1);
}

void frmJktMain::closeEvent(QCloseEvent* event)
{
    // The 閉じる menu entry and button both go through close(), so this one place catches each of
    // them. Saving comes before the base class handles the event, while the boxes and the window
    // geometry are still there.
    saveEnd();
    QMainWindow::closeEvent(event);
}
