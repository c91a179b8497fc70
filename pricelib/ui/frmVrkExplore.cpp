/*
 * Shows unit prices as a tree of code groups beside a list, and runs searching, editing, merging
 * and printing on them. The controller holds the state: a click on a node makes it read a list,
 * fillGrid copies that list to the grid, and applyCommands sets buttons and menus from its command
 * table. A node whose key equals controller.CurKey is not read again, so code that changes the
 * databases clears CurKey before it selects a node. The caller fills in the databases and flags,
 * then calls Initialise before the window is shown.
 */
#include "pricelib/ui/frmVrkExplore.h"

#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/ui/Beep.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridWidth.h"
#include "platform/ui/KeyedTree.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "pricelib/core/CSeqFile.h"
#include "pricelib/core/IF_VRK.h"
#include "pricelib/ui/CGdi.h"
#include "pricelib/ui/ExploreEditing.h"
#include "pricelib/ui/frmImportKB.h"
#include "pricelib/ui/frmKTList.h"
#include "pricelib/ui/frmVrkExploreMg.h"
#include "pricelib/ui/frmVrkPrtItiran.h"
#include "pricelib/ui/frmVrkRecalcDlg.h"
#include "pricelib/ui/frmVrkSFlag.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString NotAvailable = QStringLiteral("この機能はまだ使用できません。");

// The four dialog and editor functions live in function-local statics, created on first use and
// shared by every explorer window of the program. While this one is empty, applyCommands greys out
// code and text search and SearchDialogRun returns at once.
frmVrkExplore::SearchDialog& searchDialog()
{
    static frmVrkExplore::SearchDialog dialog;
    return dialog;
}

frmVrkExplore::BunruiDialog& bunruiDialog()
{
    static frmVrkExplore::BunruiDialog dialog;
    return dialog;
}

// Unlike the search dialogs, an empty editor function does not disable its command: EditKiso and
// NewKiso then fall back to Melwick::openKisotan. The construction editor below works the same way
// with Melwick::openSekou.
frmVrkExplore::KisotanEditor& kisotanEditor()
{
    static frmVrkExplore::KisotanEditor editor;
    return editor;
}

frmVrkExplore::SekouEditor& sekouEditor()
{
    static frmVrkExplore::SekouEditor editor;
    return editor;
}

// A node's text is a code, optionally followed by a remark in half-width parentheses: "T110 (abc)"
// gives "T110". Text without a parenthesis is returned whole, trimmed.
QString nodeCode(const QString& text)
{
    const qsizetype open = text.indexOf(u'(');
    return (open < 0 ? text : text.left(open)).trimmed();
}

// Compares whole strings, not first letters, so longer keys take part too: "$KISOTAN_ALL" lies
// between "$A" and "$P", while "$P1" sorts after "$P" and falls outside.
bool keyInRange(const QString& key, QStringView first, QStringView last)
{
    return QStringView(key) >= first && QStringView(key) <= last;
}

} // namespace

// Returns the function it replaces, so a caller can put that one back later. Windows already open
// pick up the change when applyCommands next runs.
frmVrkExplore::SearchDialog frmVrkExplore::setSearchDialog(SearchDialog dialog)
{
    SearchDialog previous = std::move(searchDialog());
    searchDialog() = std::move(dialog);
    return previous;
}

frmVrkExplore::BunruiDialog frmVrkExplore::setBunruiDialog(BunruiDialog dialog)
{
    BunruiDialog previous = std::move(bunruiDialog());
    bunruiDialog() = std::move(dialog);
    return previous;
}

// Setting an empty function brings the built-in editor back. The editing methods copy the function
// before their loop, so a change made while an editor is open takes effect with the next command.
frmVrkExplore::KisotanEditor frmVrkExplore::setKisotanEditor(KisotanEditor editor)
{
    KisotanEditor previous = std::move(kisotanEditor());
    kisotanEditor() = std::move(editor);
    return previous;
}

frmVrkExplore::SekouEditor frmVrkExplore::setSekouEditor(SekouEditor editor)
{
    SekouEditor previous = std::move(sekouEditor());
    sekouEditor() = std::move(editor);
    return previous;
}

// The names double as keys: buildTree, AddUnitNodes and rebuildSekouBranch pass them to addNode as
// the pictures of a closed and an open node, and the grid's delegate receives "Note" and "corvan".
// A name added there needs an entry and a resource here.
QHash<QString, QIcon> frmVrkExplore::pictures()
{
    QHash<QString, QIcon> icons;
    for (const char* name : {"Find", "CloseG", "OpenG", "Close", "Open", "Note", "corvan", "Space"})
        icons.insert(QString::fromLatin1(name),
                     QIcon(QStringLiteral(":/explorer/%1.svg").arg(QLatin1String(name))));
    return icons;
}

frmVrkExplore::frmVrkExplore(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("単価ｴｸｽﾌﾟﾛｰﾗ"));
    setObjectName(QStringLiteral("frmVrkExplore"));
    ui::setWindowChrome(this, {.minButton = true, .maxButton = true, .sizable = true});
    // The controls come first: buildMenus looks the buttons up by name to connect them, and
    // openingWidthTwips measures the finished grid.
    buildControls();
    buildMenus();
    ui::setMinimumSizeTwips(this, 10000, 6000);
    ui::resizeTwips(this, std::max(10110, openingWidthTwips()), 5880);
}

int frmVrkExplore::openingWidthTwips()
{
    // The widest list is a construction list; its columns are measured in
    // the grid's own font, so the figure holds whatever font the desktop
    // gives. Initialise sets the columns up afresh before the window shows.
    const QList<double> widths = ExploreController::widths(2);
    grid_->setMaxCols(int(widths.size()));
    for (int col = 1; col <= int(widths.size()); ++col)
        grid_->setColWidth(col, widths[col - 1]);
    const int gridTwips =
        ui::pixelsToTwips(ui::widthShowingAllColumns(*grid_), ui::logicalDpiX(this));
    // The tree and the gaps around the grid, as layoutControls places them.
    return gridTwips + splitter_ + 400;
}

frmVrkExplore::~frmVrkExplore() = default;

// An unknown name gives a null pointer, as it does in action below. buildMenus and showEvent test
// for that before they use the result.
QPushButton* frmVrkExplore::button(const QString& objectName) const
{
    return buttons_.value(objectName);
}

QAction* frmVrkExplore::action(const QString& objectName) const
{
    return actions_.value(objectName);
}

// Creates the client area by hand in twips, converted to pixels for the current resolution. Each
// control that depends on a command is entered in controls_ under its command number, which is all
// applyCommands knows of it; a control left out, such as 閉じる, keeps its state. The tree, grid and
// splitter get their places later in layoutControls.
void frmVrkExplore::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    client_ = new QWidget(this);
    layout->addWidget(client_);

    const auto twips = [this](int t) {
        return ui::twipsToPixels(t, ui::logicalDpiX(this));
    };
    const auto makeButton = [&](QWidget* parent, const QString& name, const QString& text,
                                QRect place) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(name);
        // Without this, Enter could press whichever button Qt takes as the automatic default.
        // showEvent makes 選択 the default button on purpose when the explorer is used for choosing.
        b->setAutoDefault(false);
        b->setGeometry(twips(place.x()), twips(place.y()), twips(place.width()),
                       twips(place.height()));
        buttons_.insert(name, b);
        return b;
    };
    const auto blueLabel = [&](QWidget* parent, const QString& text, QPoint at) {
        auto* label = new QLabel(text, parent);
        label->setStyleSheet(QStringLiteral("color: blue"));
        label->move(twips(at.x()), twips(at.y()));
        return label;
    };

    topPanel_ = new QWidget(client_);
    topPanel_->setGeometry(twips(120), 0, twips(6855), twips(1095));
    QPushButton* close = makeButton(topPanel_, QStringLiteral("cmdOK"), QStringLiteral("閉じる"),
                                    {120, 120, 855, 375});
    connect(close, &QPushButton::clicked, this, &frmVrkExplore::closeExplorer);
    editLabel_ = blueLabel(topPanel_, QStringLiteral("編集"), {1560, 240});
    controls_[ExploreController::CmdEditMenu].append(editLabel_);
    controls_[ExploreController::CmdNew].append(makeButton(
        topPanel_, QStringLiteral("cmdNew"), QStringLiteral("新規作成"), {2040, 120, 1100, 375}));
    controls_[ExploreController::CmdModify].append(makeButton(
        topPanel_, QStringLiteral("cmdEdit"), QStringLiteral("修正"), {3240, 120, 1100, 375}));
    controls_[ExploreController::CmdCopyEdit].append(
        makeButton(topPanel_, QStringLiteral("cmdCopy"), QStringLiteral("複写後修正"),
                   {4440, 120, 1100, 375}));
    blueLabel(topPanel_, QStringLiteral("検索"), {1560, 720});
    QPushButton* codeSearch = makeButton(topPanel_, QStringLiteral("cmdSearch0"),
                                         QStringLiteral("コード検索"), {2040, 600, 1100, 375});
    QPushButton* textSearch = makeButton(topPanel_, QStringLiteral("cmdSearch1"),
                                         QStringLiteral("文字検索"), {3240, 600, 1100, 375});
    QPushButton* bunruiSearch = makeButton(topPanel_, QStringLiteral("cmdBunrui"),
                                           QStringLiteral("分類検索"), {4440, 600, 1100, 375});
    QPushButton* next = makeButton(topPanel_, QStringLiteral("cmdSrchEx0"), QStringLiteral("次"),
                                   {5640, 600, 400, 375});
    QPushButton* prev = makeButton(topPanel_, QStringLiteral("cmdSrchEx1"), QStringLiteral("前"),
                                   {6045, 600, 400, 375});
    controls_[ExploreController::CmdCodeSearch].append(codeSearch);
    controls_[ExploreController::CmdTextSearch].append(textSearch);
    controls_[ExploreController::CmdBunruiSearch].append(bunruiSearch);
    controls_[ExploreController::CmdNext].append(next);
    controls_[ExploreController::CmdPrev].append(prev);
    connect(codeSearch, &QPushButton::clicked, this, [this] { SearchDialogRun(0); });
    connect(textSearch, &QPushButton::clicked, this, [this] { SearchDialogRun(1); });
    connect(bunruiSearch, &QPushButton::clicked, this, &frmVrkExplore::SearchBunrui);
    connect(next, &QPushButton::clicked, this, [this] { SearchNext(0); });
    connect(prev, &QPushButton::clicked, this, [this] { SearchNext(1); });

    selPanel_ = new QWidget(client_);
    selPanel_->resize(twips(1455), twips(495));
    QPushButton* sel = makeButton(selPanel_, QStringLiteral("cmdSel"), QStringLiteral("選択"),
                                  {60, 60, 1335, 375});
    connect(sel, &QPushButton::clicked, this, &frmVrkExplore::Select);
    controls_[ExploreController::CmdSel].append(sel);
    controls_[ExploreController::CmdBulkEntry].append(
        makeButton(selPanel_, QStringLiteral("cmdKTList"), QStringLiteral("単価一括入力"),
                   {60, 60, 1335, 375}));
    printPanel_ = new QWidget(client_);
    printPanel_->resize(twips(1455), twips(495));
    controls_[ExploreController::CmdPrintList].append(
        makeButton(printPanel_, QStringLiteral("cmdPrint"), QStringLiteral("一覧表印刷"),
                   {60, 60, 1335, 375}));

    tree_ = new ui::KeyedTree(client_);
    tree_->setObjectName(QStringLiteral("tvw"));
    tree_->setHeaderHidden(true);
    tree_->setIndentation(16);
    tree_->setImages(pictures());
    tree_->setFrameShape(QFrame::Box);
    // A double click adds unit-price nodes and opens the node itself.
    tree_->setExpandsOnDoubleClick(false);
    // One click reads the list of a node, a double click adds the unit prices below it as child
    // nodes. Since the first click of a double click arrives before it, the node's list is
    // normally in the controller when AddUnitNodes runs.
    connect(tree_, &ui::KeyedTree::nodeClicked, this, &frmVrkExplore::NodeClick);
    connect(tree_, &ui::KeyedTree::nodeDoubleClicked, this, &frmVrkExplore::AddUnitNodes);
    connect(tree_, &ui::KeyedTree::popupRequested, this, &frmVrkExplore::treeMenu);
    connect(tree_, &QTreeWidget::itemExpanded, this, &frmVrkExplore::onExpanded);
    connect(tree_, &QTreeWidget::itemCollapsed, this, &frmVrkExplore::onCollapsed);

    grid_ = new Grid(client_);
    grid_->setObjectName(QStringLiteral("ss"));
    grid_->setOperationMode(Grid::OperationMode::ExtendedSelect);
    grid_->setRowHeadersVisible(false);
    const QHash<QString, QIcon> icons = pictures();
    grid_->setItemDelegate(new CGdi(grid_, controller, icons.value(QStringLiteral("Note")),
                                    icons.value(QStringLiteral("corvan"))));
    connect(grid_, &Grid::cellDoubleClicked, this, [this](int, int row) {
        if (row >= 1)
            onDoubleClickRow();
    });
    connect(grid_, &Grid::cellRightClicked, this,
            [this](int kind, int, int, const QPoint& globalPos) {
                if (kind == Grid::RightButtonUp)
                    gridMenu(globalPos);
            });
    // Enter chooses the selected rows while the explorer serves as a selection dialog. Setting
    // cancel marks the key as used up here; in the other modes the grid keeps its own handling of
    // Enter.
    connect(grid_, &Grid::keyDown, this, [this](int key, Qt::KeyboardModifiers, bool* cancel) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            controller.FlagSw[GCIFFLAGS_SELECTDLG]) {
            *cancel = true;
            Select();
        }
    });

    // Two widgets make the splitter: a strip between tree and grid that receives the mouse through
    // eventFilter, and a grey bar that is shown only while dragging to mark the new place.
    splitterImage_ = new QFrame(client_);
    splitterImage_->setCursor(Qt::SplitHCursor);
    splitterImage_->installEventFilter(this);
    splitterBar_ = new QFrame(client_);
    splitterBar_->setStyleSheet(QStringLiteral("background: grey"));
    splitterBar_->hide();

    // The box is hidden and serves as the hand-over point for a code: NodeClick, showCode,
    // showEvent and the searches write to it, and CodeSearch reads it.
    codeBox_ = new QLineEdit(client_);
    codeBox_->setObjectName(QStringLiteral("txtCode"));
    codeBox_->setMaxLength(15);
    codeBox_->hide();
    connect(codeBox_, &QLineEdit::returnPressed, this, &frmVrkExplore::CodeSearch);
}

// Builds the menu bar and the two pop-up menus, then connects the editing commands. A button, a
// menu entry and a pop-up entry for the same command share one slot, so a change to the slot
// reaches them together.
void frmVrkExplore::buildMenus()
{
    using C = ExploreController;
    // Enters the action by name for onTrigger and, for a command number of 0 or more, in controls_
    // for applyCommands. Entries with -1 are left out of that loop; the ones that need switching,
    // such as treeNew_ and gridDelete_, are set separately at its end.
    const auto add = [this](QMenu* menu, const QString& name, const QString& text, int command) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        actions_.insert(name, a);
        if (command >= 0)
            controls_[size_t(command)].append(a);
        return a;
    };
    QMenu* file = menuBar_->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    add(file, QStringLiteral("mnuImport"), QStringLiteral("建設物価取込み(&I)"), C::CmdImportKB);
    fileSeparators_.append(file->addSeparator());
    add(file, QStringLiteral("mnuRecalc"), QStringLiteral("施工単価一括再計算(&K)"), C::CmdRecalc);
    add(file, QStringLiteral("mnuMergeS"), QStringLiteral("施工単価併合(&S)"), C::CmdMergeS);
    add(file, QStringLiteral("mnuMergeT"), QStringLiteral("基礎単価併合(&T)"), C::CmdMergeT);
    fileSeparators_.append(file->addSeparator());
    add(file, QStringLiteral("mnuPrint"), QStringLiteral("一覧表印刷(&P)"), C::CmdPrintList);
    fileSeparators_.append(file->addSeparator());
    connect(add(file, QStringLiteral("mnuClose"), QStringLiteral("閉じる(&C)"), -1),
            &QAction::triggered, this, &frmVrkExplore::closeExplorer);

    editMenu_ = menuBar_->addMenu(QStringLiteral("編集(&H)"));
    // A menu is not itself a command's action; its menuAction is what shows it in the menu bar, so
    // that is registered to hide or disable the whole menu.
    controls_[C::CmdEditMenu].append(editMenu_->menuAction());
    add(editMenu_, QStringLiteral("mnuNew"), QStringLiteral("新規作成(&N)"), C::CmdNew);
    add(editMenu_, QStringLiteral("mnuEdit"), QStringLiteral("修正(&P)"), C::CmdModify);
    add(editMenu_, QStringLiteral("mnuCopy"), QStringLiteral("複写後修正(&C)"), C::CmdCopyEdit);
    add(editMenu_, QStringLiteral("mnuDelete"), QStringLiteral("削除(&D)"), C::CmdDelete);
    bulkSeparator_ = editMenu_->addSeparator();
    controls_[C::CmdBulkEntry].append(bulkSeparator_);
    add(editMenu_, QStringLiteral("mnuKTList"), QStringLiteral("単価一括入力(&I)"),
        C::CmdBulkEntry);

    QMenu* view = menuBar_->addMenu(QStringLiteral("表示(&F)"));
    QMenu* use = view->addMenu(QStringLiteral("使用ﾌﾗｸﾞ表示"));
    useOn_ = add(use, QStringLiteral("mnuUseOn"), QStringLiteral("する"), -1);
    useOff_ = add(use, QStringLiteral("mnuUseOff"), QStringLiteral("しない"), -1);
    useOn_->setCheckable(true);
    useOff_->setCheckable(true);
    useOff_->setChecked(true);
    connect(useOn_, &QAction::triggered, this, [this] { setUsedFlagDisplay(true); });
    connect(useOff_, &QAction::triggered, this, [this] { setUsedFlagDisplay(false); });
    connect(add(view, QStringLiteral("mnuSFlag"), QStringLiteral("使用ﾌﾗｸﾞ付与"), C::CmdSFlag),
            &QAction::triggered, this, &frmVrkExplore::SetUsageFlags);

    searchMenu_ = menuBar_->addMenu(QStringLiteral("検索(&S)"));
    controls_[C::CmdSearchMenu].append(searchMenu_->menuAction());
    connect(add(searchMenu_, QStringLiteral("mnuCodeSearch"), QStringLiteral("コード検索(&C)"),
                C::CmdCodeSearch),
            &QAction::triggered, this, [this] { SearchDialogRun(0); });
    connect(add(searchMenu_, QStringLiteral("mnuTextSearch"), QStringLiteral("文字検索(&M)"),
                C::CmdTextSearch),
            &QAction::triggered, this, [this] { SearchDialogRun(1); });
    connect(add(searchMenu_, QStringLiteral("mnuBunruiSearch"), QStringLiteral("分類検索(&B)"),
                C::CmdBunruiSearch),
            &QAction::triggered, this, &frmVrkExplore::SearchBunrui);
    QAction* next =
        add(searchMenu_, QStringLiteral("mnuNext"), QStringLiteral("次検索(&N)"), C::CmdNext);
    next->setShortcut(QKeySequence(Qt::Key_F3));
    connect(next, &QAction::triggered, this, [this] { SearchNext(0); });
    QAction* prev =
        add(searchMenu_, QStringLiteral("mnuPrev"), QStringLiteral("前検索(&B)"), C::CmdPrev);
    prev->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    connect(prev, &QAction::triggered, this, [this] { SearchNext(1); });
    // Added to the dialog as well, so that F3 and Shift+F3 belong to the window and do not hang on
    // the menu alone.
    for (QAction* a : {next, prev})
        addAction(a);

    // The pop-up menus.
    auto* treePopup = new QMenu(this);
    // treeMenu and gridMenu find the pop-ups by these object names, so a renamed menu would no
    // longer open.
    treePopup->setObjectName(QStringLiteral("mnuTree"));
    treeNew_ = add(treePopup, QStringLiteral("mnuTreeNew"), QStringLiteral("新規作成(&N)"), -1);
    treeProperty_ = add(treePopup, QStringLiteral("mnuTreeProperty"), QStringLiteral("ﾌﾟﾛﾊﾟﾃｨｰ(P)"),
                        C::CmdTreeProperty);
    auto* gridPopup = new QMenu(this);
    gridPopup->setObjectName(QStringLiteral("mnuGrid"));
    gridDelete_ = add(gridPopup, QStringLiteral("mnuGridDelete"), QStringLiteral("削除(&D)"), -1);
    gridProperty_ =
        add(gridPopup, QStringLiteral("mnuGridProperty"), QStringLiteral("ﾌﾟﾛﾊﾟﾃｨｰ(&P)"), -1);

    // The editing commands.
    const auto onClick = [this](const QString& name, auto slot) {
        if (QPushButton* b = button(name))
            connect(b, &QPushButton::clicked, this, slot);
    };
    const auto onTrigger = [this](const QString& name, auto slot) {
        if (QAction* a = action(name))
            connect(a, &QAction::triggered, this, slot);
    };
    onClick(QStringLiteral("cmdNew"), &frmVrkExplore::NewUnitPrice);
    onClick(QStringLiteral("cmdEdit"), &frmVrkExplore::OpenUnitPrice);
    onClick(QStringLiteral("cmdCopy"), &frmVrkExplore::CopyUnitPrice);
    onClick(QStringLiteral("cmdKTList"), &frmVrkExplore::BulkPriceEntry);
    onTrigger(QStringLiteral("mnuNew"), &frmVrkExplore::NewUnitPrice);
    onTrigger(QStringLiteral("mnuEdit"), &frmVrkExplore::OpenUnitPrice);
    onTrigger(QStringLiteral("mnuCopy"), &frmVrkExplore::CopyUnitPrice);
    onTrigger(QStringLiteral("mnuDelete"), &frmVrkExplore::DeleteUnitPrice);
    onTrigger(QStringLiteral("mnuKTList"), &frmVrkExplore::BulkPriceEntry);
    onTrigger(QStringLiteral("mnuRecalc"), &frmVrkExplore::BulkRecalc);
    onTrigger(QStringLiteral("mnuImport"), &frmVrkExplore::ImportPriceBook);
    onClick(QStringLiteral("cmdPrint"), &frmVrkExplore::PrintList);
    onTrigger(QStringLiteral("mnuPrint"), &frmVrkExplore::PrintList);
    onTrigger(QStringLiteral("mnuTreeNew"), &frmVrkExplore::NewUnitPrice);
    onTrigger(QStringLiteral("mnuTreeProperty"), &frmVrkExplore::OpenFromTree);
    onTrigger(QStringLiteral("mnuGridDelete"), &frmVrkExplore::DeleteUnitPrice);
    onTrigger(QStringLiteral("mnuGridProperty"), &frmVrkExplore::OpenUnitPrice);
    // The number tells MergeUnitPrices the kind: 0 merges basic unit prices into db0, 3
    // construction unit prices into db1.
    onTrigger(QStringLiteral("mnuMergeT"), [this] { MergeUnitPrices(0); });
    onTrigger(QStringLiteral("mnuMergeS"), [this] { MergeUnitPrices(3); });
}

// Brings the whole window to its starting state and may be called again, as BulkRecalc does. The
// order matters: the flags are computed before the controller starts, the tree is built from the
// controller, and applyCommands comes last because it reads both the command table and the
// selected node.
void frmVrkExplore::Initialise()
{
    if (!PropertyName.isEmpty()) {
        gridProperty_->setText(PropertyName + QStringLiteral("(&P)..."));
        treeProperty_->setText(PropertyName + QStringLiteral("(&P)..."));
    }
    controller.computeFlags();
    controller.Initialise();
    useOn_->setChecked(controller.SFlagDspMode == 1);
    useOff_->setChecked(controller.SFlagDspMode != 1);
    // The numbering of generated node keys can restart because buildTree removes the old nodes
    // below.
    nodeSeq_ = 0;
    {
        Grid::RedrawSuspender suspend(*grid_);
        grid_->setMaxCols(8);
        grid_->setMaxRows(0);
        const QStringList headings = ExploreController::headings(1);
        const QList<double> widths = ExploreController::widths(1);
        for (int col = 1; col <= 8; ++col) {
            grid_->setColHeaderText(col, headings[col - 1]);
            grid_->setColWidth(col, widths[col - 1]);
        }
    }
    buildTree();
    applyCommands();
}

// Nodes are attached by the key of their parent, so initialTree has to name a parent before its
// children. A node without a parent key is the root and gets the "Find" picture. The tag taken
// over here is what AddUnitNodes checks: "$0" means the children have not been added yet.
void frmVrkExplore::buildTree()
{
    tree_->clearNodes();
    for (const ExploreController::TreeNode& node : controller.initialTree()) {
        const bool root = node.parentKey.isEmpty();
        QTreeWidgetItem* item =
            tree_->addNode(node.parentKey, ui::KeyedTree::Relation::Child, node.key, node.text,
                           root ? QStringLiteral("Find") : QStringLiteral("CloseG"),
                           root ? QStringLiteral("Find") : QStringLiteral("OpenG"));
        if (item)
            ui::KeyedTree::setTag(item, node.tag);
    }
    if (QTreeWidgetItem* root = tree_->node(QStringLiteral("$ROOT")))
        root->setExpanded(true);
}

// Carries the controller's command table over to the controls. Visibility follows the table alone;
// a command is enabled only if the table allows it and its window exists. It must run again
// whenever the list, the selected node or the flags have changed, as NodeClick and both pop-up
// menus do.
void frmVrkExplore::applyCommands()
{
    // Commands whose windows are not part of the explorer yet.
    using C = ExploreController;
    std::array<bool, C::CommandCount> available{};
    available.fill(true);
    available[C::CmdCodeSearch] = bool(searchDialog());
    available[C::CmdTextSearch] = bool(searchDialog());
    available[C::CmdBunruiSearch] = bool(bunruiDialog());

    for (int cmd = 0; cmd < C::CommandCount; ++cmd) {
        const C::CommandState& state = controller.commands[size_t(cmd)];
        // One command can own several controls of different types, for example a button, a menu
        // action and a label, so each is tested for its type before its state is set.
        for (QObject* control : controls_[size_t(cmd)]) {
            const bool enabled = state.enabled && available[size_t(cmd)];
            if (auto* widget = qobject_cast<QWidget*>(control)) {
                widget->setVisible(state.visible);
                widget->setEnabled(enabled);
                if (qobject_cast<QPushButton*>(widget))
                    widget->setToolTip(available[size_t(cmd)] ? QString() : NotAvailable);
            } else if (auto* a = qobject_cast<QAction*>(control)) {
                a->setVisible(state.visible);
                a->setEnabled(a->menu() ? state.enabled : enabled);
                if (!a->menu() && !a->isSeparator())
                    a->setToolTip(available[size_t(cmd)] ? QString() : NotAvailable);
            }
        }
    }
    // The first two separators of the file menu are hidden while choosing; the third, before 閉じる,
    // stays.
    const bool select = controller.FlagSw[GCIFFLAGS_SELECTDLG];
    for (QAction* separator : fileSeparators_.mid(0, 2))
        separator->setVisible(!select);
    // The buttons of the select panel share one place; the panel shows
    // whichever of them is visible.
    QTreeWidgetItem* node = tree_->selectedNode();
    const QString parentKey =
        node && node->parent() ? ui::KeyedTree::key(node->parent()) : QString();
    const bool edit = controller.FlagSw[GCIFFLAGS_EDIT];
    // A new unit price needs a node directly below "$KISOTAN" or "$SEKOU", with "$S" excepted. For
    // deeper nodes, the root and the two branches themselves the entry is greyed out.
    treeNew_->setEnabled(edit && node && (parentKey == u"$KISOTAN" || parentKey == u"$SEKOU") &&
                         ui::KeyedTree::key(node) != u"$S");
    gridDelete_->setEnabled(edit && controller.ListCnt() > 0 &&
                            controller.commands[C::CmdDelete].enabled);
    gridProperty_->setEnabled(true);
    // QMenu does not show tool tips by default; without this the explanation set above for
    // unavailable commands would stay invisible in the menus.
    for (QMenu* menu : findChildren<QMenu*>())
        menu->setToolTipsVisible(true);
}

// Rebuilds columns and rows from the controller's current list. It works only on its two arguments
// and touches no command state, so it can fill a grid other than the window's own; fillGrid adds
// what the window needs. Drawing is suspended and the grid is marked as loading until both guards
// leave scope.
void frmVrkExplore::fillGridFrom(Grid& grid, const ExploreController& controller)
{
    Grid::RedrawSuspender suspend(grid);
    Grid::LoadingGuard loading(grid);
    const int columns = controller.columnCount();
    // The old rows go first, so the columns are not changed underneath texts of the previous list,
    // whose layout may differ.
    grid.setMaxRows(0);
    grid.setMaxCols(columns);
    const QStringList headings = ExploreController::headings(controller.ListKind);
    const QList<double> widths = ExploreController::widths(controller.ListKind);
    for (int col = 1; col <= columns; ++col) {
        grid.setColHeaderText(col, headings[col - 1]);
        grid.setColWidth(col, widths[col - 1]);
        // 名称, 規格 and 摘要 give way to the codes and prices.
        const bool text = col == 4 || col == 5 || col == columns;
        grid.setColKind(col, text ? Grid::ColKind::Text : Grid::ColKind::Whole);
    }
    const int rows = controller.ListCnt();
    grid.setMaxRows(rows);
    GridModel* model = grid.gridModel();
    // The texts as read: the list's delegate formats the prices of the rows
    // it draws, and the fit measures them so.
    for (int row = 1; row <= rows; ++row) {
        // Grid rows count from 1 and ListData from 0, while the position inside a row equals the
        // column number. Column 1 gets no text here. A row with too few values leaves empty cells,
        // because value returns an empty string past the end.
        const QStringList& values = controller.ListData[size_t(row - 1)];
        for (int col = 2; col <= columns; ++col)
            model->setText(col, row, values.value(col));
    }
    // The widths above are where each list starts; the grid widens a column
    // whose 区分 or 規格 is longer, as it shows the list.
}

// Besides filling the grid this changes the visibility of bulk entry in the command table, which
// has no effect on screen until applyCommands runs. NodeClick calls the two in that order.
void frmVrkExplore::fillGrid()
{
    fillGridFrom(*grid_, controller);
    const bool basic = controller.ListKind == 1;
    // The button shares its place with 選択: while the explorer chooses it
    // would only cover 選択, and bulk entry is barred then anyway.
    const bool showBulk =
        basic && controller.FlagSw[GCIFFLAGS_EDIT] && !controller.FlagSw[GCIFFLAGS_SELECTDLG];
    controller.commands[ExploreController::CmdBulkEntry].visible = showBulk;
}

// Makes one row the active and the only selected one and scrolls it to the top. The row counts
// from 1, the model from 0, so row 5 is scrolled to as index 4. Callers pass a row that exists.
void frmVrkExplore::selectGridRow(int row)
{
    grid_->clearSelection();
    grid_->setActiveCell(1, row);
    grid_->scrollTo(grid_->model()->index(row - 1, 0), QAbstractItemView::PositionAtTop);
    grid_->selectBlock(1, row, controller.columnCount(), row);
}

// With an empty list the grid still takes the focus and loses its old selection, so no row of the
// previous list remains marked.
void frmVrkExplore::selectFirstRow()
{
    grid_->setFocus();
    grid_->clearSelection();
    if (controller.ListCnt() > 0)
        selectGridRow(1);
}

// Reads the list of a node and shows it. The same key as CurKey ends the call at once, which
// avoids a needless reading but also means that callers wanting fresh data must clear CurKey
// first.
void frmVrkExplore::NodeClick(QTreeWidgetItem* node)
{
    if (!node)
        return;
    const QString key = ui::KeyedTree::key(node);
    if (key == controller.CurKey)
        return;
    // Lets the tree draw the new selection before the reading starts. User input is held back, so
    // a second click cannot enter this method halfway.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    {
        ui::BusyScope busy;
        // The grid is refilled only when the controller reports that it has a list to show; the
        // code box is updated in either case.
        if (controller.NodeClick(key, node->text(0)))
            fillGrid();
        codeBox_->setText(controller.CodeBox);
    }
    applyCommands();
    selectFirstRow();
}

// Adds the child nodes of a construction unit price once, on a double click or a search.
// unitNodeTexts is told only whether the node is a letter, so it relies on what the controller
// holds, and the node's list has to be the current one. A node qualifies if its key lies in the
// letter range or its text is a code of kind 2, and its tag is still "$0".
void frmVrkExplore::AddUnitNodes(QTreeWidgetItem* node)
{
    if (!node || ui::KeyedTree::key(node) == QStringLiteral("$ROOT"))
        return;
    const QString key = ui::KeyedTree::key(node);
    const bool letterNode = keyInRange(key, u"$A", u"$P");
    if (letterNode) {
        if (ui::KeyedTree::tag(node) != u"$0")
            return;
    } else if (IF_VRK::GetCodeKind(nodeCode(node->text(0))) != 2 ||
               ui::KeyedTree::tag(node) != u"$0") {
        return;
    }
    for (const QString& text : controller.unitNodeTexts(letterNode)) {
        // Generated keys step by two: after Initialise the first is "KEY0000002", the next
        // "KEY0000004". They do not start with "$", so they fall outside the ranges keyInRange is
        // asked about.
        nodeSeq_ += 2;
        const QString newKey =
            QStringLiteral("KEY") + QStringLiteral("%1").arg(nodeSeq_, 7, 10, QLatin1Char('0'));
        QTreeWidgetItem* item = tree_->addNode(node, ui::KeyedTree::Relation::Child, newKey, text,
                                               QStringLiteral("Close"), QStringLiteral("Open"));
        if (item)
            ui::KeyedTree::setTag(item, QStringLiteral("$0"));
    }
    // The tag is set even if there were no texts to add, so the next double click does not add the
    // same children twice or ask again.
    ui::KeyedTree::setTag(node, QStringLiteral("$1"));
    node->setExpanded(true);
}

// Goes by the first letter of the text, A to O, not by the key. A node retagged here counts as
// filled, and AddUnitNodes then leaves it alone.
void frmVrkExplore::onExpanded(QTreeWidgetItem* node)
{
    if (!node || ui::KeyedTree::key(node) == QStringLiteral("$ROOT"))
        return;
    const QString text = node->text(0);
    if (!text.isEmpty() && text.front() >= u'A' && text.front() <= u'O' &&
        ui::KeyedTree::tag(node) == u"$0")
        ui::KeyedTree::setTag(node, QStringLiteral("$1"));
}

void frmVrkExplore::onCollapsed(QTreeWidgetItem*) {}

// Hands node, text and selected rows to the controller, which decides whether they make a valid
// choice. Only the result Chosen closes the window; after a beep or no result the user can go on.
// currentRow comes back above 0 when the controller wants a certain row made active.
void frmVrkExplore::Select()
{
    QTreeWidgetItem* node = tree_->selectedNode();
    int currentRow = 0;
    const ExploreController::SelectResult result =
        controller.Select(node ? ui::KeyedTree::key(node) : QString(),
                          node ? node->text(0) : QString(), grid_->selectedRows(), currentRow);
    if (currentRow > 0)
        grid_->setActiveCell(2, currentRow);
    switch (result) {
    case ExploreController::SelectResult::Beep:
        ui::beep();
        break;
    case ExploreController::SelectResult::Chosen:
        hide();
        done(QDialog::Accepted);
        break;
    case ExploreController::SelectResult::Nothing:
        break;
    }
}

// A double click opens the unit price when editing is allowed and EModeFlag is 0; in the other
// cases it counts as choosing.
void frmVrkExplore::onDoubleClickRow()
{
    if (!controller.FlagSw[GCIFFLAGS_EDIT] || controller.EModeFlag != 0)
        Select();
    else
        OpenUnitPrice();
}

// Finds the code in the hidden box: upper-cased "t110" becomes "T110", which leads to node "$T"
// and then to its row. Codes of kinds 3 and 4 end the search without a message, other kinds
// besides 1 and 2 with an error.
void frmVrkExplore::CodeSearch()
{
    ui::BusyScope busy;
    const QString code = codeBox_->text().toUpper();
    const int kind = IF_VRK::GetCodeKind(code);
    if (kind == 3 || kind == 4)
        return;
    if (kind != 1 && kind != 2) {
        MsgBox(QStringLiteral("コードが不正です"), vbCritical, QStringLiteral("コード検索"));
        return;
    }
    // A letter whose node the mode does not show ends the search silently.
    QTreeWidgetItem* node = tree_->node(u'$' + code.left(1));
    if (!node)
        return;
    // findCode looks through the list the controller holds, so the node has to be selected, and
    // its list read, before the call below.
    tree_->selectNode(node);
    if (kind == 2)
        node->setExpanded(true);
    const int row = controller.findCode(code);
    if (row > 0) {
        selectGridRow(row);
        return;
    }
    // A bare letter (the market price's default "Z") names its list, not a
    // code: an empty list is no missing code.
    if (code.size() == 1)
        return;
    MsgBox(QStringLiteral("コードが存在しません"), vbInformation, QStringLiteral("コード検索"));
}

// Selects the node a search is to run in and, for construction unit prices, opens it and adds its
// children. It returns false when the tree has no such node, which is possible because the mode
// decides which nodes are shown.
bool frmVrkExplore::searchTargetClick(const QString& key, bool construction)
{
    QTreeWidgetItem* node = tree_->node(key);
    if (!node)
        return false;
    tree_->selectNode(node);
    if (construction) {
        node->setExpanded(true);
        AddUnitNodes(node);
    }
    return true;
}

// Leaves the first code of the list in the box, or the old text if the list is empty. Clearing
// CurKey makes the next click on the same node read its list again.
void frmVrkExplore::notFoundAfterSearch()
{
    codeBox_->setText(controller.ListCnt() > 0 ? controller.cell(1, 2) : codeBox_->text());
    controller.CurKey.clear();
}

// Runs the code search (index 0) or the text search (index 1): ask for the word, select the node
// it points to, look through that node's list. An empty word ends the call without a trace.
void frmVrkExplore::SearchDialogRun(int index)
{
    if (!searchDialog())
        return;
    ExploreSearchRequest request;
    request.SerchType = index;
    if (QTreeWidgetItem* node = tree_->selectedNode())
        request.lblTaishou = node->text(0);
    const ExploreSearchRequest answer = searchDialog()(this, request, controller.TanMode);
    if (answer.Word.isEmpty())
        return;
    ui::BusyScope busy({grid_});
    QString key;
    if (index == 1) {
        // A text search within one group takes the first letter of the group's text, so "T110"
        // gives "$T"; for "全て" Taisho picks one of the two overall lists. A code search takes the
        // letter from the word itself.
        if (answer.lblTaishou != u"全て")
            key = u'$' + answer.lblTaishou.left(1);
        else
            key =
                answer.Taisho == 1 ? QStringLiteral("$KISOTAN_ALL") : QStringLiteral("$SEKOU_ALL");
    } else {
        key = u'$' + answer.Word.left(1);
    }
    const qint32 items = index == 0 ? 0 : answer.koumoku;
    const QString title = index == 1 ? QStringLiteral("文字検索") : QStringLiteral("コード検索");
    const QString missing = index == 1 ? QStringLiteral("検索文字列が存在しません")
                                       : QStringLiteral("検索コードが存在しません");
    switch (answer.Taisho) {
    case 1:
    case 2: {
        const bool construction = answer.Taisho == 2;
        if (!searchTargetClick(key, construction))
            return;
        const int row = controller.findRow(1, controller.ListCnt(), items, answer.Word);
        if (row > 0) {
            // The search terms are stored only after a hit, so that SearchNext goes on with a word
            // that was found at least once.
            selectGridRow(row);
            controller.FindText = answer.Word;
            controller.FindItems = items;
            controller.FindType = answer.SerchType;
            return;
        }
        MsgBox(missing, construction ? vbInformation : vbExclamation, title);
        notFoundAfterSearch();
        // For construction unit prices the box now holds the first listed code, and this search
        // moves the selection there.
        if (construction)
            CodeSearch();
        return;
    }
    case 3:
        return;
    default:
        MsgBox(QStringLiteral("コードが不正です"), vbCritical, QStringLiteral("コード検索"));
        controller.FindText = controller.cell(1, 2);
        controller.CurKey.clear();
        CodeSearch();
        return;
    }
}

// Continues the last search in the current list, forwards for index 0 and backwards for 1. It does
// not wrap round: at the end a message names the kind of search that has finished.
void frmVrkExplore::SearchNext(int index)
{
    QTreeWidgetItem* node = tree_->selectedNode();
    if (!node) {
        ui::beep();
        return;
    }
    const QString key = ui::KeyedTree::key(node);
    // The test admits single groups and, because keys are compared as text, also "$KISOTAN_ALL"
    // and "$SEKOU_ALL". "$ROOT" sorts between "$P" and "$S" and is refused, as are the generated
    // "KEY" nodes.
    if (!keyInRange(key, u"$A", u"$P") && !keyInRange(key, u"$S", u"$Z") &&
        !keyInRange(key, u"$0", u"$9")) {
        MsgBox(QStringLiteral("検索できません"), vbInformation, QStringLiteral("検索"));
        return;
    }
    const int active = grid_->activeRow();
    if (active == 0 || controller.FindText.isEmpty())
        return;
    // The active row is left out, otherwise the same hit would be found again. With row 5 active
    // in a list of 20, the forward search covers 6 to 20 and the backward one starts at 4 and goes
    // down to 1.
    const int row = index == 0 ? controller.findRow(active + 1, controller.ListCnt(),
                                                    controller.FindItems, controller.FindText)
                               : controller.findRow(active - 1, 1, controller.FindItems,
                                                    controller.FindText, true);
    if (row > 0) {
        selectGridRow(row);
        return;
    }
    const QString title = controller.FindType == 0   ? QStringLiteral("コード検索")
                          : controller.FindType == 1 ? QStringLiteral("文字検索")
                                                     : QStringLiteral("分類検索");
    MsgBox(QStringLiteral("検索が終了しました。"), vbInformation, title);
}

// Searches by classification. The kind offered first in the dialog comes from the active row, or
// from TanMode if there is none: code kind 1 gives 3 for letters S and Z and 0 for other letters,
// and the remaining code kinds give 1.
void frmVrkExplore::SearchBunrui()
{
    if (!bunruiDialog())
        return;
    ui::BusyScope busy({grid_});
    controller.BunruiHead = true;
    const int active = grid_->activeRow();
    if (active <= 0) {
        controller.BunruiKind = (controller.TanMode >= 1 && controller.TanMode <= 3) ? 1 : 0;
    } else {
        const QString code = controller.cell(active, 2);
        codeBox_->setText(code);
        const int kind = IF_VRK::GetCodeKind(code);
        if (kind == 1)
            controller.BunruiKind = code.startsWith(u'S') || code.startsWith(u'Z') ? 3 : 0;
        else
            controller.BunruiKind = 1;
    }
    // The flags add up by mode: TanMode 0 gives 5, 1 and 2 give 7, 3 gives 2, 4 gives 0 and 5
    // gives 5.
    qint32 dispFlags = 0;
    if (controller.TanMode < 3 || controller.TanMode == 5)
        dispFlags += 1 + 4;
    if (controller.TanMode >= 1 && controller.TanMode <= 3)
        dispFlags += 2;
    const std::optional<ExploreBunruiRequest> answer = bunruiDialog()(
        this, {controller.BunruiKind, controller.LastBunrui, controller.BunruiHead}, dispFlags);
    if (answer) {
        controller.BunruiKind = answer->BunruiKind;
        controller.LastBunrui = answer->Kubun;
        controller.BunruiHead = answer->BunruiHead;
        // Kind 1 is looked up in the overall list of construction unit prices, the other kinds in
        // that of basic ones.
        const QString key = controller.BunruiKind == 1 ? QStringLiteral("$SEKOU_ALL")
                                                       : QStringLiteral("$KISOTAN_ALL");
        if (QTreeWidgetItem* node = tree_->node(key)) {
            tree_->selectNode(node);
            const int row = controller.findRow(1, controller.ListCnt(), 1, controller.LastBunrui);
            if (row > 0) {
                selectGridRow(row);
            } else {
                MsgBox(QStringLiteral("検索分類区分が存在しません"), vbExclamation,
                       QStringLiteral("分類検索"));
                notFoundAfterSearch();
                CodeSearch();
            }
        }
    }
    // Stored whether or not the dialog was confirmed, so F3 afterwards looks for the last
    // classification.
    controller.FindText = controller.LastBunrui;
    controller.FindItems = 1;
    controller.FindType = ExploreController::FindBunrui;
}

// The used flags are part of what the controller reads, so the mode is set and CurKey cleared
// before the selected node is clicked again; otherwise NodeClick would return at once. setChecked
// does not emit triggered, so the two menu entries do not call back here.
void frmVrkExplore::setUsedFlagDisplay(bool on)
{
    useOn_->setChecked(on);
    useOff_->setChecked(!on);
    controller.SFlagDspMode = on ? 1 : 0;
    controller.CurKey.clear();
    if (QTreeWidgetItem* node = tree_->selectedNode())
        NodeClick(node);
    grid_->viewport()->update();
}

// Gives the three databases and the settings to the dialog, which is not shown if its sets cannot
// be loaded. After a completed run the flag display is switched on, which also reads the list
// again with the new flags.
void frmVrkExplore::SetUsageFlags()
{
    frmVrkSFlag dialog(this);
    dialog.run.db0 = controller.db0;
    dialog.run.db1 = controller.db1;
    dialog.run.db3 = controller.db3;
    dialog.run.pass = pass0;
    dialog.run.Tinf = Tinf;
    dialog.run.sTandep = sTandep;
    if (!dialog.LoadSets())
        return;
    dialog.exec();
    if (dialog.RtStatus == 1)
        setUsedFlagDisplay(true);
}

// The enabled state of the entries depends on the selected node and the list, so it is refreshed
// just before the menu opens. popup returns at once; the menu belongs to the window and outlives
// this call.
void frmVrkExplore::treeMenu(QTreeWidgetItem*, const QPoint& globalPos)
{
    applyCommands();
    auto* menu = findChild<QMenu*>(QStringLiteral("mnuTree"));
    if (menu)
        menu->popup(globalPos);
}

void frmVrkExplore::gridMenu(const QPoint& globalPos)
{
    applyCommands();
    auto* menu = findChild<QMenu*>(QStringLiteral("mnuGrid"));
    if (menu)
        menu->popup(globalPos);
}

// The single way out without a choice. RtStatus is set before done, so it is already valid when
// the caller's exec returns.
void frmVrkExplore::closeExplorer()
{
    controller.RtStatus = GCRTVAL_CANCEL;
    hide();
    done(QDialog::Rejected);
}

// QDialog routes Esc and the title bar's close button through reject, so these also report
// GCRTVAL_CANCEL.
void frmVrkExplore::reject()
{
    closeExplorer();
}

// Swallows Esc unless showEvent has allowed it, because QDialog would otherwise close the window.
void frmVrkExplore::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && !escCloses_) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Does its work on the first showing only; a window that is hidden or minimised and shown again
// keeps its state. escCloses_ is settled here because Cancel and the selection flag are set by the
// caller after construction.
void frmVrkExplore::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    splitterImage_->raise();
    escCloses_ = Cancel || controller.FlagSw[GCIFFLAGS_SELECTDLG];
    if (QPushButton* sel = button(QStringLiteral("cmdSel"));
        sel && controller.FlagSw[GCIFFLAGS_SELECTDLG])
        sel->setDefault(true);
    useOn_->setChecked(controller.SFlagDspMode == 1);
    useOff_->setChecked(controller.SFlagDspMode != 1);
    // The preset code takes the same path as a typed one, so it selects the node, reads its list
    // and marks the row.
    if (!controller.DefaultCode.isEmpty()) {
        codeBox_->setText(controller.DefaultCode);
        CodeSearch();
    }
}

// Accepts any value; layoutControls forces it into the permitted range and stores it back.
void frmVrkExplore::setSplitterTwips(int twips)
{
    splitter_ = twips;
    layoutControls();
}

void frmVrkExplore::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layoutControls();
}

// Places tree, splitter strip, grid and the two right-hand panels, computing in twips. Both the
// resize event and the splitter end up here, so the positions have one source.
void frmVrkExplore::layoutControls()
{
    const qreal dpi = ui::logicalDpiX(this);
    const auto px = [dpi](int t) {
        return ui::twipsToPixels(t, dpi);
    };
    const auto tw = [dpi](int p) {
        return ui::pixelsToTwips(p, dpi);
    };
    const int width = tw(client_->width());
    const int height = tw(client_->height());
    // Keeps at least 1500 twips for the tree and limits it on the right: a width of 10110 allows
    // 1500 to 8610. The inner maximum keeps the upper bound from dropping below the lower one in a
    // narrow window, where std::clamp would be undefined.
    splitter_ = std::clamp(splitter_, 1500, std::max(1500, width - 1500));
    const int top = 1200;
    const int listHeight = std::max(300, height - 1500);
    tree_->setGeometry(px(100), px(top), px(splitter_), px(listHeight));
    const int gridLeft = 100 + splitter_ + 200;
    // The 400 twips are 100 at the left edge, 200 for the strip and 100 at the right. With a width
    // of 10110 and a tree of 3000 the grid starts at 3300, is 6710 wide and ends at 10010.
    grid_->setGeometry(px(gridLeft), px(top), px(std::max(300, width - (splitter_ + 400))),
                       px(listHeight));
    splitterImage_->setGeometry(px(100 + splitter_), px(top), px(200), px(listHeight));
    selPanel_->move(px(width - 1455 - 100), px(50));
    printPanel_->move(px(width - 1455 - 100), px(560));
}

// Handles dragging on the splitter strip. During the move only the grey bar follows the mouse;
// tree and grid are laid out once, on release, which spares redrawing a long list at each step.
bool frmVrkExplore::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != splitterImage_)
        return QDialog::eventFilter(watched, event);
    const qreal dpi = ui::logicalDpiX(this);
    const auto px = [dpi](int t) {
        return ui::twipsToPixels(t, dpi);
    };
    const auto tw = [dpi](int p) {
        return ui::pixelsToTwips(p, dpi);
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        dragging_ = true;
        splitterBar_->setGeometry(splitterImage_->x(), splitterImage_->y() + px(10),
                                  std::max(1, splitterImage_->width() / 2),
                                  splitterImage_->height() - px(20));
        splitterBar_->show();
        splitterBar_->raise();
        return true;
    case QEvent::MouseMove:
        if (dragging_) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The event's position is relative to the strip, so it is mapped to the client area,
            // where the bar's own position is measured.
            const int x = splitterImage_->mapTo(client_, mouse->position().toPoint()).x();
            const int width = tw(client_->width());
            const int clamped = std::clamp(tw(x), 500, std::max(500, width - 500));
            splitterBar_->move(px(clamped), splitterBar_->y());
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (dragging_) {
            dragging_ = false;
            // The tree starts 100 twips from the left, so a bar at 3100 means a tree width of
            // 3000. The bar may be dragged to within 500 twips of the edges, but the layout then
            // applies its stricter limit of 1500.
            setSplitterTwips(tw(splitterBar_->x()) - 100);
            splitterBar_->hide();
        }
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

QRect frmVrkExplore::placementTwips() const
{
    return ui::normalWindowRectTwips(this);
}

qint32 frmVrkExplore::placementState() const
{
    return ui::windowStateCode(this);
}

// Keeps the code of the active row and the flag display in the controller for later. The row is
// only a number into the list, so the code has to be taken before ListData is cleared.
void frmVrkExplore::Unload()
{
    controller.rememberCode(grid_->activeRow());
    controller.SFlagDspMode = useOn_->isChecked() ? 1 : 0;
    controller.ListData.clear();
}

// The editing commands.

Melwick::EditorHandOver frmVrkExplore::editorHandOver(const QString& caption)
{
    // The histories are read anew for each editor: another program may have
    // added to them meanwhile.
    TaniTb = std::make_unique<CSeqFile>();
    TaniTb->Filename(paths::locateFixedName(TbPathC, QStringLiteral("TaniMei.tb")));
    (void)TaniTb->Read();
    TekiTb = std::make_unique<CSeqFile>();
    TekiTb->Filename(paths::locateFixedName(TbPathC, QStringLiteral("Tekiyo.tb")));
    (void)TekiTb->Read();
    // Tani and h_tekiyou are plain pointers to objects this window owns, and the next call
    // replaces those objects. A hand-over therefore must not be used after another one has been
    // made.
    Melwick::EditorHandOver handOver;
    handOver.db = controller.db1;
    handOver.db_kt = controller.db0;
    handOver.db_jk = controller.db3;
    handOver.kit = controller.kit;
    handOver.BunruiTb = &BunruiTb;
    handOver.Tani = TaniTb.get();
    handOver.h_tekiyou = TekiTb.get();
    handOver.TableDir = TbPathC;
    handOver.IniFile = IniFile;
    handOver.Cini = CIni;
    handOver.Sini = Sini;
    handOver.Fini = Fini;
    handOver.TbPathA = TbPathA;
    handOver.TbPathC = TbPathC;
    handOver.FmtPath = FmtPath;
    handOver.pass0 = pass0;
    handOver.pass1 = pass1;
    handOver.pass2 = pass2;
    handOver.Tinf = Tinf;
    handOver.SanshoFlag = SanshoFlag;
    handOver.caption = caption;
    return handOver;
}

// Returns the code of the active row, or an empty string when there is no row, no list, no
// selected node or only the root is selected. As a side effect the code's cell becomes the active
// one.
QString frmVrkExplore::activeCode()
{
    const int row = grid_->activeRow();
    if (row <= 0 || controller.ListCnt() == 0)
        return {};
    grid_->setActiveCell(2, row);
    QTreeWidgetItem* node = tree_->selectedNode();
    if (!node || ui::KeyedTree::key(node) == u"$ROOT")
        return {};
    return controller.cell(row, 2);
}

// Shows a code after a change to the database. CurKey is cleared first, otherwise the list would
// not be read again when the code belongs to the node already on show.
void frmVrkExplore::showCode(const QString& code)
{
    controller.CurKey.clear();
    codeBox_->setText(code);
    CodeSearch();
}

// The kind of the code picks the editor: 1 opens a basic unit price, 2 and 4 a construction one,
// other kinds nothing.
void frmVrkExplore::OpenUnitPrice()
{
    const QString code = activeCode();
    if (code.isEmpty())
        return;
    switch (IF_VRK::GetCodeKind(code)) {
    case 1:
        EditKiso(code);
        break;
    case 2:
    case 4:
        EditSekou(code);
        break;
    default:
        break;
    }
}

// A tree node of kind 1 stands for a group, so the first code of the list on show is opened, or
// the node's own text if the list is empty. A node of kind 2 is opened by its own code.
void frmVrkExplore::OpenFromTree()
{
    QTreeWidgetItem* node = tree_->selectedNode();
    if (!node)
        return;
    const QString text = nodeCode(node->text(0));
    if (text.isEmpty())
        return;
    switch (IF_VRK::GetCodeKind(text)) {
    case 1:
        EditKiso(controller.ListCnt() > 0 ? controller.cell(1, 2) : text);
        break;
    case 2:
        EditSekou(text);
        break;
    default:
        break;
    }
}

// Runs the ordinary editing methods with CopyMode set; they read it for the opening flags and the
// save mode. It is reset on the one way out below, and a return added in between would turn the
// next edit into a copy.
void frmVrkExplore::CopyUnitPrice()
{
    if (grid_->activeRow() <= 0 || controller.ListCnt() == 0)
        return;
    CopyMode = true;
    const QString code = activeCode();
    if (!code.isEmpty()) {
        switch (IF_VRK::GetCodeKind(code)) {
        case 1:
            EditKiso(code);
            break;
        case 2:
            EditSekou(code);
            break;
        default:
            break;
        }
    }
    CopyMode = false;
}

// Reads the unit price, lets the editor work on it and stores the result. Without the edit flag
// the editor still opens, but nothing is saved here. After a save the list is shown at the code
// that came back, which may differ from the one opened.
void frmVrkExplore::EditKiso(const QString& code)
{
    if (!controller.db0)
        return;
    CKisotan dat;
    dat.setDb(controller.db0);
    if (!dat.GetTanka(code))
        return;
    const bool edit = controller.FlagSw[GCIFFLAGS_EDIT];
    QString caption;
    if (!PropertyName.isEmpty())
        caption =
            edit ? QStringLiteral("基礎単価 編集") : PropertyName + QStringLiteral("(基礎単価)");
    Melwick::EditorOpening opening;
    opening.EditMode = 0;
    opening.EditFlag = edit ? 1 : 0;
    // -1 tells the editor that it works on a copy; the save mode below says the same to SaveKiso.
    opening.FukusyaFlag = CopyMode ? -1 : 0;
    opening.CodeKetasu = kCodeKetasu;
    const ExploreEditing::SaveMode mode =
        CopyMode ? ExploreEditing::SaveMode::Copy : ExploreEditing::SaveMode::Edit;
    const Melwick::EditorHandOver handOver = editorHandOver(caption);
    const KisotanEditor open = kisotanEditor() ? kisotanEditor() : &Melwick::openKisotan;
    // A save that fails opens the editor again on what was typed.
    for (;;) {
        Melwick::KisotanEditResult result = open(this, handOver, opening, dat);
        if (result.RtStatus != 1 || !edit)
            return;
        QString msg;
        int rc = 0;
        {
            ui::BusyScope busy;
            // The original code goes along with the edited data, since the user may have changed
            // the code in the editor.
            rc = ExploreEditing::SaveKiso(*controller.db0, result.dat, code, mode, msg);
        }
        if (rc == 0) {
            showCode(result.dat.CODE);
            return;
        }
        MsgBox(msg.isEmpty() ? QStringLiteral("コードが存在しません") : msg, vbCritical,
               QStringLiteral("基礎単価"));
        dat = result.dat;
    }
}

// Follows the same loop as EditKiso, with two differences: the editor can write to the database by
// itself, and after a save the tree branch is rebuilt, because construction unit prices also
// appear as nodes.
void frmVrkExplore::EditSekou(const QString& code)
{
    if (!controller.db1)
        return;
    CSekou dat;
    dat.setDb(controller.db1);
    if (!dat.GetTanka(code))
        return;
    const bool edit = controller.FlagSw[GCIFFLAGS_EDIT];
    Melwick::EditorOpening opening;
    opening.EditMode = 0;
    opening.EditFlag = edit ? 1 : 0;
    opening.FukusyaFlag = CopyMode ? -1 : 0;
    opening.CodeKetasu = sCodeKetasu;
    opening.RecalcFlag = controller.FlagSw[GCIFFLAGS_RECALC] ? 1 : 0;
    const ExploreEditing::SaveMode mode =
        CopyMode ? ExploreEditing::SaveMode::Copy : ExploreEditing::SaveMode::Edit;
    const Melwick::EditorHandOver handOver = editorHandOver(
        PropertyName.isEmpty() ? QString() : PropertyName + QStringLiteral("(施工単価)"));
    const SekouEditor open = sekouEditor() ? sekouEditor() : &Melwick::openSekou;
    const QString kisoPath = controller.db0 ? controller.db0->path() : QString();
    // The editor's 再計算 stores the unit price and those it uses, whatever
    // way the editor is closed afterwards: the list shows what is stored.
    bool recalculated = false;
    for (;;) {
        Melwick::SekouEditResult result = open(this, handOver, opening, dat);
        // Kept over all rounds of the loop: a recalculation in the first round must still refresh
        // the tree if the user cancels in the second.
        recalculated = recalculated || result.wroteDatabase;
        if (result.RtStatus != 1 || !edit) {
            if (recalculated) {
                rebuildSekouBranch();
                showCode(code);
            }
            return;
        }
        QString msg;
        int rc = 0;
        {
            ui::BusyScope busy;
            // Saving also needs the basic unit prices, handed over as a path and a connection
            // string with the password, not as the open database.
            rc = ExploreEditing::SaveSekou(*controller.db1, result.dat, code, mode, kisoPath,
                                           QStringLiteral(";pwd=") + pass0, msg);
        }
        if (rc == 0) {
            rebuildSekouBranch();
            showCode(result.dat.CODE);
            return;
        }
        MsgBox(msg.isEmpty() ? QStringLiteral("コードが存在しません") : msg, vbCritical,
               QStringLiteral("施工単価"));
        dat = result.dat;
    }
}

// Derives the kind and the first letter of the new code from the selected node. The two overall
// nodes have no letter of their own and start with "T" and "A". The root, an empty text and codes
// of other kinds create nothing.
void frmVrkExplore::NewUnitPrice()
{
    if (!controller.FlagSw[GCIFFLAGS_EDIT]) {
        ui::beep();
        return;
    }
    QTreeWidgetItem* node = tree_->selectedNode();
    if (!node)
        return;
    const QString key = ui::KeyedTree::key(node);
    const QString text = nodeCode(node->text(0));
    const QString letter = text.left(1);
    if (letter.isEmpty() || key == u"$ROOT")
        return;
    if (key == u"$KISOTAN_ALL") {
        NewKiso(QStringLiteral("T"));
        return;
    }
    if (key == u"$SEKOU_ALL") {
        NewSekou(QStringLiteral("A"));
        return;
    }
    switch (IF_VRK::GetCodeKind(text)) {
    case 1:
        NewKiso(letter);
        break;
    case 2:
        NewSekou(letter);
        break;
    default:
        break;
    }
}

// Starts with an empty unit price that knows its database and has the letter as the code's
// beginning. SaveKiso receives an empty original code because nothing is being replaced.
void frmVrkExplore::NewKiso(const QString& letter)
{
    if (!controller.db0)
        return;
    CKisotan dat;
    dat.setDb(controller.db0);
    Melwick::EditorOpening opening;
    opening.EditMode = 1;
    opening.EditFlag = 1;
    opening.CodeHdr = letter;
    opening.CodeKetasu = kCodeKetasu;
    const Melwick::EditorHandOver handOver = editorHandOver(QStringLiteral("基礎単価 新規作成"));
    const KisotanEditor open = kisotanEditor() ? kisotanEditor() : &Melwick::openKisotan;
    for (;;) {
        Melwick::KisotanEditResult result = open(this, handOver, opening, dat);
        // Lets the closed editor disappear from the screen before the save or the next window,
        // without accepting input meanwhile.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (result.RtStatus != 1)
            return;
        QString msg;
        int rc = 0;
        {
            ui::BusyScope busy;
            rc = ExploreEditing::SaveKiso(*controller.db0, result.dat, QString(),
                                          ExploreEditing::SaveMode::New, msg);
        }
        if (rc == 0) {
            showCode(result.dat.CODE);
            return;
        }
        MsgBox(msg, vbCritical, QStringLiteral("基礎単価"));
        dat = result.dat;
        // The editor keeps the code it was given instead of making a new one.
        opening.EditMode = 0;
        opening.EditFlag = 1;
        opening.FukusyaFlag = -1;
    }
}

// The counterpart of NewKiso for construction unit prices. After a save the branch is rebuilt
// before showCode, so that a new node is in the tree when the code is searched for.
void frmVrkExplore::NewSekou(const QString& letter)
{
    if (!controller.db1)
        return;
    CSekou dat;
    dat.setDb(controller.db1);
    Melwick::EditorOpening opening;
    opening.EditMode = 1;
    opening.EditFlag = 1;
    opening.CodeHdr = letter;
    opening.CodeKetasu = sCodeKetasu;
    opening.RecalcFlag = controller.FlagSw[GCIFFLAGS_RECALC] ? 1 : 0;
    const Melwick::EditorHandOver handOver = editorHandOver(QString());
    const SekouEditor open = sekouEditor() ? sekouEditor() : &Melwick::openSekou;
    for (;;) {
        Melwick::SekouEditResult result = open(this, handOver, opening, dat);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (result.RtStatus != 1 || !controller.FlagSw[GCIFFLAGS_EDIT])
            return;
        QString msg;
        int rc = 0;
        {
            ui::BusyScope busy;
            rc =
                ExploreEditing::SaveSekou(*controller.db1, result.dat, QString(),
                                          ExploreEditing::SaveMode::New, QString(), QString(), msg);
        }
        if (rc == 0) {
            rebuildSekouBranch();
            showCode(result.dat.CODE);
            return;
        }
        MsgBox(msg, vbCritical, QStringLiteral("施工単価"));
        dat = result.dat;
        // As in NewKiso, the second round opens on the data already entered, with its code,
        // instead of starting a new unit price.
        opening.EditMode = 0;
        opening.EditFlag = 1;
        opening.FukusyaFlag = -1;
    }
}

// Replaces the "$SEKOU" branch by a freshly read one and selects the earlier node again. Children
// that AddUnitNodes had added are gone, and the new nodes bring their initial tags, so those
// children can be added anew.
void frmVrkExplore::rebuildSekouBranch()
{
    QTreeWidgetItem* branch = tree_->node(QStringLiteral("$SEKOU"));
    if (!branch)
        return;
    QTreeWidgetItem* selected = tree_->selectedNode();
    // The key is kept, not the item, because removing the branch deletes its items and would leave
    // a dangling pointer.
    const QString selectedKey = selected ? ui::KeyedTree::key(selected) : QString();
    // The branch goes back where it was among the root's children: right
    // after the sibling before it, or first.
    QTreeWidgetItem* root = branch->parent();
    const int index = root ? root->indexOfChild(branch) : -1;
    const QString before = index > 0 ? ui::KeyedTree::key(root->child(index - 1)) : QString();
    {
        // Removing the selected node moves the selection to a neighbour; with signals on, that
        // could read a list in the middle of the rebuilding.
        const QSignalBlocker quiet(tree_);
        tree_->removeNode(branch);
        for (const ExploreController::TreeNode& node : controller.initialTree()) {
            const bool head = node.key == u"$SEKOU";
            // initialTree returns the whole tree, but only the branch's head and its direct
            // children are taken from it.
            if (!head && node.parentKey != u"$SEKOU")
                continue;
            QTreeWidgetItem* item = nullptr;
            if (head && !before.isEmpty())
                item = tree_->addNode(before, ui::KeyedTree::Relation::Next, node.key, node.text,
                                      QStringLiteral("CloseG"), QStringLiteral("OpenG"));
            else
                item = tree_->addNode(node.parentKey, ui::KeyedTree::Relation::Child, node.key,
                                      node.text, QStringLiteral("CloseG"), QStringLiteral("OpenG"));
            if (head && before.isEmpty() && item && root && root->indexOfChild(item) > 0) {
                // First under the root: moved there before any child exists,
                // so no key of the branch goes stale.
                root->removeChild(item);
                root->insertChild(0, item);
            }
            if (item)
                ui::KeyedTree::setTag(item, node.tag);
        }
    }
    controller.CurKey.clear();
    // A node added by AddUnitNodes had a generated key that no longer exists; the head of the
    // branch is then selected instead. NodeClick is called outright so that the list is read anew.
    QTreeWidgetItem* again = tree_->node(selectedKey);
    if (!again)
        again = tree_->node(QStringLiteral("$SEKOU"));
    if (again) {
        tree_->setCurrentItem(again);
        NodeClick(again);
    }
}

// Deletes in three steps: collect the codes, make sure none of them is in use, ask and delete.
// Basic unit prices go by selection, construction unit prices one at a time.
void frmVrkExplore::DeleteUnitPrice()
{
    QTreeWidgetItem* node = tree_->selectedNode();
    if (!node || ui::KeyedTree::key(node) == u"$ROOT")
        return;
    const int active = grid_->activeRow();
    if (active <= 0 || controller.ListCnt() == 0) {
        ui::beep();
        return;
    }
    const QString code = controller.cell(active, 2);
    const QString parentKey = node->parent() ? ui::KeyedTree::key(node->parent()) : QString();
    // The kind follows from the node's parent, so deleting works only from nodes directly below
    // "$KISOTAN" or "$SEKOU"; elsewhere it beeps. The databases db1 and db3 are required in both
    // cases because the check for use reads them.
    const int kind = parentKey == u"$KISOTAN" ? 1 : parentKey == u"$SEKOU" ? 2 : 0;
    db::Database* own = kind == 1 ? controller.db0 : controller.db1;
    if (kind == 0 || !own || !controller.db1 || !controller.db3) {
        ui::beep();
        return;
    }
    const QString title = QStringLiteral("削除");
    // Every selected row of a basic list goes; each is checked, not only the
    // active one.
    QStringList codes;
    if (kind == 1) {
        for (int row : grid_->selectedRows()) {
            const QString selected = controller.cell(row, 2);
            if (!selected.isEmpty() && !codes.contains(selected))
                codes.append(selected);
        }
    }
    // The active row can lie outside the selection. Its code is then put in front, so the code
    // named in the question is among those deleted.
    if (!codes.contains(code))
        codes.prepend(code);
    QString usedCode;
    QString msg;
    int rc = 0;
    {
        ui::BusyScope busy;
        rc = ExploreEditing::FindUsed(*controller.db3, *controller.db1, *own, kind, codes, usedCode,
                                      msg);
    }
    if (rc != 0) {
        MsgBox(msg, vbCritical, title);
        return;
    }
    // A single code in use stops the whole deletion, including the selected codes that are free.
    if (!usedCode.isEmpty()) {
        MsgBox(usedCode + QStringLiteral("条件単価または施工単価で使用しているため削除できません"),
               vbCritical, title);
        return;
    }
    // The code is named with its name, and every other selected row is
    // counted: a right-click makes the row under the pointer the one asked
    // about, and the user sees what goes before it goes.
    const QString name = controller.cell(active, 4).trimmed();
    QString named =
        name.isEmpty() ? code : code + QStringLiteral("（") + name + QStringLiteral("）");
    // With three codes the question names the active one and adds "ほか 2 件の".
    if (codes.size() > 1)
        named += QStringLiteral("ほか %1 件の").arg(codes.size() - 1);
    const QString question = named + (kind == 1 ? QStringLiteral("基礎単価を削除します")
                                                : QStringLiteral("施工単価を削除します"));
    if (MsgBox(question, vbExclamation | vbOKCancel, title) != vbOK)
        return;
    {
        ui::BusyScope busy;
        rc = ExploreEditing::DeleteCodes(*own, kind, codes, msg);
    }
    if (rc != 0) {
        MsgBox(msg, vbCritical, title);
        return;
    }
    // A basic list leaves the tree as it was, so the node pointer is still good and a new click on
    // it suffices. For construction unit prices the branch is rebuilt and node must not be used
    // any more.
    if (kind == 1) {
        controller.CurKey.clear();
        NodeClick(node);
    } else {
        rebuildSekouBranch();
        if (QTreeWidgetItem* branch = tree_->node(QStringLiteral("$SEKOU")))
            branch->setExpanded(true);
    }
    if (active > 1 && controller.ListCnt() > 0) {
        // Selects the row before the deleted one, limited to the shorter list: after deleting row
        // 5 of 5 that is row 4, and if three of five rows went with row 5 active it is row 2. For
        // row 1 the first row selected by NodeClick stays.
        const int row = std::min(active - 1, controller.ListCnt());
        selectGridRow(row);
    }
}

void frmVrkExplore::BulkPriceEntry()
{
    const int row = grid_->activeRow();
    if (row <= 0 || !controller.db0)
        return;
    const QString code = controller.cell(row, 2);
    codeBox_->setText(code);
    frmKTList window(this);
    window.db0 = controller.db0;
    window.Sini = Sini;
    // The letters S to Z map to 0 to 7: "T110" gives 1 and "Z" gives 7. Other letters are limited
    // to the nearer end, and an empty code starts at 0.
    const int index = code.isEmpty() ? 0 : int(code.front().toUpper().unicode()) - int(u'S');
    window.startLetter = std::clamp(index, 0, 7);
    window.exec();
    // The window may have changed prices, so the list is read again and the code left in the box
    // above is searched for.
    controller.CurKey.clear();
    CodeSearch();
}

void frmVrkExplore::BulkRecalc()
{
    if (MsgBox(QStringLiteral("一括再計算します。よろしいですか？"), vbQuestion | vbOKCancel,
               QStringLiteral("一括再計算")) != vbOK)
        return;
    (void)VrkRecalcAll(this, controller.db0, controller.db1, controller.kit);
    // The result of the run is not looked at: tree and list are rebuilt even after a cancelled or
    // failed run, since part of the unit prices may already be stored.
    Initialise();
}

// Merges another database into the open one, basic unit prices for TanMode 0 and construction ones
// otherwise. Without an open destination nothing happens.
void frmVrkExplore::MergeUnitPrices(qint32 TanMode)
{
    db::Database* destination = TanMode == 0 ? controller.db0 : controller.db1;
    if (!destination)
        return;
    // The window is created once and kept, so it can carry its state from one merge to the next.
    // For that reason its settings are written again before each showing.
    if (!merge_)
        merge_ = std::make_unique<frmVrkExploreMg>(this);
    frmVrkExploreMg& window = *merge_;
    window.TanMode = TanMode;
    window.KSTanDB = destination;
    window.TbName = TanMode == 0 ? QStringLiteral("D_基礎単価") : QStringLiteral("D_施工単価H");
    window.DBPass = TanMode == 0 ? pass0 : pass1;
    window.cdhdr = controller.cdhdr;
    window.exec();
    // Cleared whatever the outcome, so the list is read again at the next click. A merge of
    // construction unit prices also rebuilds the branch, and it does so before showCode looks for
    // a node.
    controller.CurKey.clear();
    if (TanMode == 3)
        rebuildSekouBranch();
    if (window.RtStatus == 1)
        showCode(window.DefCode);
}

// Gathers the kind of list, the databases and the selected codes into one request. If no row is
// selected, codes stays empty and the print window has only the kind and the parent code to go by.
void frmVrkExplore::PrintList()
{
    Melwick::frmVrkPrtItiran::Request request;
    request.TanKbn = controller.ListKind;
    request.db0 = controller.db0;
    request.db1 = controller.db1;
    request.Fini = Fini;
    request.Cini = CIni;
    request.FmtPath = FmtPath;
    request.TbPathC = TbPathC;
    request.parentCode = controller.ParentCode;
    // The selected rows in the order the list shows them.
    QList<int> rows = grid_->selectedRows();
    std::sort(rows.begin(), rows.end());
    for (int row : std::as_const(rows)) {
        // Drops row numbers outside the list, so cell is asked only for rows that exist.
        if (row >= 1 && row <= controller.ListCnt())
            request.codes.append(controller.cell(row, 2));
    }
    Melwick::frmVrkPrtItiran::printList(request, this);
}

void frmVrkExplore::ImportPriceBook()
{
    frmImportKB window(this);
    window.pImportDBName = KbImpTb;
    // A path set by the caller takes precedence; otherwise the path of the open database is used,
    // and without either it stays empty.
    window.KisotanDBName =
        !Fname0.isEmpty() ? Fname0 : (controller.db0 ? controller.db0->path() : QString());
    window.pass = pass0;
    window.TmpPath = TbPathC;
    window.KbTaniTbName = KbTaniTb;
    window.KbDaiTbName = KbDaiTb;
    window.Bunrui = &BunruiTb;
    window.exec();
    // The prices on show may have changed under the list.
    controller.CurKey.clear();
    if (QTreeWidgetItem* node = tree_->selectedNode())
        NodeClick(node);
}
