/*
 * Runs the editor window for a format with two layouts, the cover (0) and the sheet (1). Each
 * element lives as a record in session_.fmt and as a pixel copy in screens_ at the same index, and
 * is painted on its canvas's layer and hit surface. A resize makes a new scale_ and marks both
 * layouts stale; refresh rebuilds the pixel copies and redraw paints them. Mouse events pass
 * through press, move and release, which work on session_.selection and write the result back to
 * both lists. Table positioning borrows this machinery by swapping the sheet's figures for one
 * box.
 */
#include "apps/Ostrel/formatedit/frmOstrel.h"

#include "apps/Ostrel/formatedit/FormatCanvas.h"
#include "apps/Ostrel/formatedit/FormatEditorSession.h"
#include "apps/Ostrel/formatedit/LayoutPainter.h"
#include "apps/Ostrel/formatedit/OstrelEdit.h"
#include "apps/Ostrel/formatedit/OstrelMain.h"
#include "apps/Ostrel/formatedit/Print.h"
#include "apps/Ostrel/formatedit/frmFooter.h"
#include "apps/Ostrel/formatedit/frmHaiti.h"
#include "apps/Ostrel/formatedit/frmHeader.h"
#include "apps/Ostrel/formatedit/frmHyoSet.h"
#include "apps/Ostrel/formatedit/frmPitchInp.h"
#include "apps/Ostrel/formatedit/frmPropertySet.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/WindowPlacement.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace OstrelSub2;

namespace {

const QString kCaption = QStringLiteral("帳表様式編集");
// Twips are 1/1440 inch: at 15 twips to the pixel these come to about 427 by 480 pixels.
constexpr int kMinWidthTwips = 6400;
constexpr int kMinHeightTwips = 7200;

// Decides whether a header or footer dialog really changed anything. A field missing from this
// comparison could be edited without session_.modified being set, and closing would then not offer
// to save it.
bool sameHeadFoot(const FmtHeadFoot& a, const FmtHeadFoot& b)
{
    return a.HHeight == b.HHeight && a.HPos == b.HPos && a.HTitleMei == b.HTitleMei &&
           a.TName == b.TName && a.TSize == b.TSize && a.TBold == b.TBold &&
           a.TItalic == b.TItalic && a.TColor == b.TColor;
}

// The busy pointer while a layout is drawn. Unlike a busy scope it lets no
// event run in between: a drag or a resize must not be re-entered.
class WaitCursor
{
public:
    // Override cursors stack, so the scope in setOrientation and the one in the redraw it leads to
    // nest correctly, each taking back its own. A copy would restore once too often, hence the
    // deleted copy operations.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The pressed picture belongs to the On state, so a checked tool button looks held down. Tool 3,
// for example, loads tool3_up.svg and tool3_down.svg. The up picture is also given for Disabled,
// so a locked toolbox shows it as drawn.
QIcon toolIcon(int tool)
{
    QIcon icon;
    const QString base = QStringLiteral(":/formatedit/tool%1_").arg(tool);
    icon.addFile(base + QStringLiteral("up.svg"), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(base + QStringLiteral("down.svg"), QSize(), QIcon::Normal, QIcon::On);
    icon.addFile(base + QStringLiteral("up.svg"), QSize(), QIcon::Disabled, QIcon::Off);
    return icon;
}

} // namespace

// Builds the widgets first, then loads them from the session; the steps below rely on the buttons,
// menus and canvases already existing. Nothing is painted here, because the drawing area gets its
// real size only when the window is shown, and showEvent does the first drawing.
frmOstrel::frmOstrel(FormatEditorSession& session, QWidget* parent)
    : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("frmOstrel"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // An invalid colour is how Qt's dialog reports a cancel; it becomes an empty optional, so
    // callers need just one test.
    chooseColor = [](QWidget* owner, QColor initial) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, owner);
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    };

    const ui::BusyScope busy;
    buildWindow();
    // Made once and only hidden between uses, so that its values carry over.
    properties_ = new frmPropertySet(session_, this);
    // Forwards to this window's chooser at the time of the call instead of copying it, so a
    // chooser replaced later also serves the property dialog.
    properties_->chooseColor = [this](QWidget* owner, QColor initial) {
        return chooseColor(owner, initial);
    };

    // The saved placement, never below the window's minimum.
    ui::setMinimumSizeTwips(this, kMinWidthTwips, kMinHeightTwips);
    // Never so small that the bar's texts or the toolbox would be cut.
    setMinimumSize(minimumSize().expandedTo(layout()->minimumSize()));
    // A rectangle without width or height counts as never saved and gives the smallest size,
    // centred. Otherwise each side is raised to the minimum by itself: 5000 by 9000 twips becomes
    // 6400 by 9000.
    QRect placement = session_.settings.windowRect;
    if (placement.height() > 0 && placement.width() > 0) {
        placement.setWidth(std::max(placement.width(), kMinWidthTwips));
        placement.setHeight(std::max(placement.height(), kMinHeightTwips));
        ui::restoreWindowRectTwips(this, placement);
    } else {
        ui::resizeTwips(this, kMinWidthTwips, kMinHeightTwips);
        ui::centreOnScreen(this);
    }

    // The value 1 means portrait and anything else is shown as landscape. Checking the button does
    // call setOrientation, which finds the orientation unchanged and leaves the format alone.
    const bool portrait = session_.fmt.HyoSet2.YousiHoukou == 1;
    (portrait ? optTate : optYoko)->setChecked(true);

    // New figures start one pixel wide whatever was saved.
    session_.settings.drawWidth = 1;

    (session_.settings.gridShown ? mnuGridOn : mnuGridOff)->setChecked(true);
    // setChecked on an action does not emit triggered, so setGridShown has not run and the pitch
    // command must be matched to the grid here.
    mnuGridPitch->setEnabled(session_.settings.gridShown);

    setTarget(0);
    txtName->setText(session_.editedName);
    tableBlockMode_ = false;

    fillItemCombos();
    chooseTool(kArrow);

    // Widths 1 to 5 sit at combo indexes 0 to 4, hence the minus one; the style value is the index
    // itself.
    cboWidth->setCurrentIndex(std::clamp(session_.settings.drawWidth, 1, 5) - 1);
    cboStyle->setCurrentIndex(std::clamp(session_.settings.drawStyle, 0, 3));
    showSwatch();

    session_.selection = {};
    // The clipboard lives as long as the window.
    session_.clipboard.reset();
    updateEditCommands();
    // Stays last, so that nothing done while setting up can count as an edit and raise the save
    // question.
    session_.modified = false;
}

frmOstrel::~frmOstrel() = default;

// Creates the widgets and wires them, leaving their values to the constructor. The widget
// connections come last, when both ends exist; the canvases and item combos are wired inside their
// loop because each handler needs its layout number.
void frmOstrel::buildWindow()
{
    // Top bar.
    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Return typed into an
    // item combo could press one of them and close the editor or open the preview.
    cmdClose->setAutoDefault(false);
    cmdPreview = new QPushButton(QStringLiteral("ﾃｽﾄﾌﾟﾚﾋﾞｭｰ"), this);
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    cmdPreview->setAutoDefault(false);
    auto* nameLabel = new QLabel(QStringLiteral("書式名"), this);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setReadOnly(true);
    txtName->setFocusPolicy(Qt::NoFocus);
    txtName->setMinimumWidth(txtName->fontMetrics().horizontalAdvance(QString(12, QChar(0x3042))));
    auto* hint = new QLabel(QStringLiteral("移動：ﾄﾞﾗｯｸﾞ  変形：Shift＋ﾄﾞﾗｯｸﾞ"), this);
    hint->setStyleSheet(QStringLiteral("color: blue;"));
    auto* top = new QHBoxLayout;
    top->addWidget(cmdClose);
    top->addWidget(cmdPreview);
    top->addSpacing(12);
    top->addWidget(nameLabel);
    top->addWidget(txtName);
    top->addSpacing(12);
    top->addWidget(hint);
    top->addStretch(1);

    // Toolbox.
    auto* targetFrame = new QGroupBox(QStringLiteral("編集"), this);
    fraTarget = targetFrame;
    optHyosi = new QRadioButton(QStringLiteral("表紙"), targetFrame);
    optHyosi->setObjectName(QStringLiteral("optHyosi"));
    optTanka = new QRadioButton(QStringLiteral("単価表"), targetFrame);
    optTanka->setObjectName(QStringLiteral("optTanka"));
    auto* targetLayout = new QVBoxLayout(targetFrame);
    targetLayout->addWidget(optHyosi);
    targetLayout->addWidget(optTanka);

    auto* paperFrame = new QGroupBox(QStringLiteral("用紙方向"), this);
    fraPaper = paperFrame;
    optTate = new QRadioButton(QStringLiteral("  縦"), paperFrame);
    optTate->setObjectName(QStringLiteral("optTate"));
    optYoko = new QRadioButton(QStringLiteral("  横"), paperFrame);
    optYoko->setObjectName(QStringLiteral("optYoko"));
    auto* paperLayout = new QVBoxLayout(paperFrame);
    paperLayout->addWidget(optTate);
    paperLayout->addWidget(optYoko);

    tools_ = new QButtonGroup(this);
    tools_->setExclusive(true);
    auto* toolGrid = new QGridLayout;
    toolGrid->setSpacing(2);
    for (int i = 0; i < 8; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("picCmd%1").arg(i));
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setIcon(toolIcon(i));
        button->setIconSize(QSize(24, 24));
        if (i == kItemName)
            button->setToolTip(QStringLiteral("項目名設定"));
        else if (i == kDataItem)
            button->setToolTip(QStringLiteral("ﾃﾞｰﾀ入力部設定"));
        // The button id is the tool number, so idClicked can go straight to chooseTool. Two
        // buttons fill a row: tool 5 lands in row 2, column 1, counted from zero.
        tools_->addButton(button, i);
        toolGrid->addWidget(button, i / 2, i % 2);
    }

    cboWidth = new QComboBox(this);
    cboWidth->setObjectName(QStringLiteral("cboWidth"));
    // Kept in ascending order from 1, since widthChosen takes index + 1 as the width.
    for (int i = 1; i <= 5; ++i)
        cboWidth->addItem(u' ' + QString::number(i));
    cboStyle = new QComboBox(this);
    cboStyle->setObjectName(QStringLiteral("cboStyle"));
    // The order is part of the stored data: styleChosen saves the index as drawStyle, and
    // widthChosen falls back to index 0, the solid line.
    cboStyle->addItems({QStringLiteral("実線"), QStringLiteral("鎖線"), QStringLiteral("点線"),
                        QStringLiteral("一点鎖線")});
    picColor = new QPushButton(this);
    picColor->setObjectName(QStringLiteral("picColor"));
    picColor->setAutoDefault(false);
    picColor->setFixedHeight(22);

    auto* toolbox = new QVBoxLayout;
    toolbox->addWidget(targetFrame);
    toolbox->addWidget(paperFrame);
    toolbox->addSpacing(4);
    toolbox->addLayout(toolGrid);
    toolbox->addSpacing(4);
    toolbox->addWidget(new QLabel(QStringLiteral("線の太さ"), this));
    toolbox->addWidget(cboWidth);
    toolbox->addWidget(new QLabel(QStringLiteral("線の種類"), this));
    toolbox->addWidget(cboStyle);
    toolbox->addWidget(new QLabel(QStringLiteral("描画色"), this));
    toolbox->addWidget(picColor);
    toolbox->addStretch(1);

    // Drawing area: the two layouts' surfaces one above the other, the shown
    // one on top; each holds its two item combos.
    drawArea_ = new QWidget(this);
    drawArea_->setObjectName(QStringLiteral("drawArea"));
    drawArea_->setMinimumSize(60, 60);
    // The canvases are in no layout, so nothing resizes them by itself; eventFilter watches this
    // widget and calls doResize.
    drawArea_->installEventFilter(this);
    for (int t = 0; t < 2; ++t) {
        auto* canvas = new FormatCanvas(drawArea_);
        canvas->setObjectName(t == 0 ? QStringLiteral("picHyosi") : QStringLiteral("picTanka"));
        canvases_[std::size_t(t)] = canvas;
        // The layout number is captured by value, as the loop variable is gone when the signal
        // arrives. The handlers compare it with target_ and ignore a canvas that is not the shown
        // one.
        connect(canvas, &FormatCanvas::pressed, this,
                [this, t](QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers) {
                    canvasPressed(t, p, b);
                });
        connect(canvas, &FormatCanvas::moved, this,
                [this, t](QPoint p, Qt::MouseButtons b, Qt::KeyboardModifiers m) {
                    canvasMoved(t, p, b, m);
                });
        connect(canvas, &FormatCanvas::released, this,
                [this, t](QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers) {
                    canvasReleased(t, p, b);
                });
        for (int kind = 0; kind < 2; ++kind) {
            auto* combo = new QComboBox(canvas);
            combo->setObjectName(
                QStringLiteral("%1%2")
                    .arg(kind == 0 ? QStringLiteral("cboItem") : QStringLiteral("cboData"))
                    .arg(t));
            // The cover's data combo takes picks only; the sheet's may be
            // typed in, but only a pick places an item.
            combo->setEditable(kind == 0 || t == 1);
            // Typed text goes into the layout without being added to the list of choices.
            if (combo->isEditable())
                combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setMinimumContentsLength(16);
            combo->hide();
            // Two slots for each layout, name first and data second: the sheet's data combo is 1 *
            // 2 + 1 = 3. comboOf and fillItemCombos use the same formula and must change with it.
            combos_[std::size_t(t * 2 + kind)] = combo;
            // activated comes from a user's pick and not from setCurrentIndex, so resetting the
            // combo does not place an item.
            connect(combo, &QComboBox::activated, this,
                    [this, combo](int index) { confirmItemCombo(combo->itemText(index)); });
            // The name combos are editable on both layouts, so their line edit exists by now; it
            // is created by setEditable. Return then places text that is not in the list.
            if (kind == 0)
                connect(combo->lineEdit(), &QLineEdit::returnPressed, this,
                        [this, combo] { confirmItemCombo(combo->currentText()); });
        }
    }

    auto* body = new QHBoxLayout;
    body->addLayout(toolbox);
    body->addWidget(drawArea_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(buildMenus());
    layout->addLayout(top);
    layout->addLayout(body, 1);

    // The button and the menu entry both use close(), so they pass through closeEvent and its save
    // question.
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdPreview, &QPushButton::clicked, this, &frmOstrel::testPreview);
    // toggled also fires for the button being switched off, so each handler acts on the one
    // switched on and a change of choice is handled once.
    connect(optHyosi, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setTarget(0);
    });
    connect(optTanka, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setTarget(1);
    });
    connect(optTate, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setOrientation(1);
    });
    connect(optYoko, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setOrientation(2);
    });
    // idClicked reports clicks by the user, not setChecked, so chooseTool can check a button
    // itself without being called again.
    connect(tools_, &QButtonGroup::idClicked, this, &frmOstrel::chooseTool);
    connect(cboWidth, &QComboBox::activated, this, &frmOstrel::widthChosen);
    connect(cboStyle, &QComboBox::activated, this, &frmOstrel::styleChosen);
    connect(picColor, &QPushButton::clicked, this, &frmOstrel::colourClicked);
}

QMenuBar* frmOstrel::buildMenus()
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));

    QMenu* file = bar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    mnuFile = file;
    QAction* close = file->addAction(QStringLiteral("閉じる(&E)"));
    close->setObjectName(QStringLiteral("mnuClose"));
    connect(close, &QAction::triggered, this, &QWidget::close);

    mnuEdit = bar->addMenu(QStringLiteral("編集(&E)"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEdit->setToolTipsVisible(true);
    // Puts an entry in the edit menu under an object name; an empty key sequence leaves it without
    // a shortcut.
    auto editAction = [this](const QString& text, const char* name, const QKeySequence& key) {
        QAction* a = mnuEdit->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        return a;
    };
    mnuCut =
        editAction(QStringLiteral("切り取り(&T)"), "mnuCut", QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuCopy = editAction(QStringLiteral("ｺﾋﾟｰ(&C)"), "mnuCopy", QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuPaste =
        editAction(QStringLiteral("貼り付け(&P)"), "mnuPaste", QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuDelete = editAction(QStringLiteral("削除(&D)"), "mnuDelete", QKeySequence(Qt::Key_Delete));
    mnuEdit->addSeparator();
    mnuProperty = editAction(QStringLiteral("ﾌﾟﾛﾊﾟﾃｨ(&P)"), "mnuProperty", {});
    mnuArrange = editAction(QStringLiteral("配置(&I)"), "mnuArrange", {});
    // The position in this array is the number editCommand switches on: 0 cut, 1 copy, 2 paste, 3
    // delete. Reordering one means reordering the other.
    const std::array<QAction*, 4> commands{mnuCut, mnuCopy, mnuPaste, mnuDelete};
    for (int i = 0; i < 4; ++i)
        connect(commands[std::size_t(i)], &QAction::triggered, this, [this, i] { editCommand(i); });
    connect(mnuProperty, &QAction::triggered, this, &frmOstrel::properties);
    connect(mnuArrange, &QAction::triggered, this, &frmOstrel::arrange);

    QMenu* view = bar->addMenu(QStringLiteral("表示(&V)"));
    mnuView = view;
    view->setToolTipsVisible(true);
    QMenu* grid = view->addMenu(QStringLiteral("方眼表示(&G)"));
    // An action group is exclusive by default, so choosing one of the two entries clears the
    // other's mark.
    auto* gridChoice = new QActionGroup(this);
    mnuGridOff = grid->addAction(QStringLiteral("なし"));
    mnuGridOff->setObjectName(QStringLiteral("mnuGridOff"));
    mnuGridOn = grid->addAction(QStringLiteral("あり"));
    mnuGridOn->setObjectName(QStringLiteral("mnuGridOn"));
    for (QAction* a : {mnuGridOff, mnuGridOn}) {
        a->setCheckable(true);
        gridChoice->addAction(a);
    }
    connect(mnuGridOff, &QAction::triggered, this, [this] { setGridShown(false); });
    connect(mnuGridOn, &QAction::triggered, this, [this] { setGridShown(true); });
    mnuGridPitch = view->addAction(QStringLiteral("方眼間隔(&P)"));
    mnuGridPitch->setObjectName(QStringLiteral("mnuGridPitch"));
    connect(mnuGridPitch, &QAction::triggered, this, &frmOstrel::gridPitch);
    view->addSeparator();
    QAction* again = view->addAction(QStringLiteral("再表示(&D)"));
    again->setObjectName(QStringLiteral("mnuRedisplay"));
    connect(again, &QAction::triggered, this, &frmOstrel::redisplay);

    QMenu* settings = bar->addMenu(QStringLiteral("設定(&S)"));
    settings->setToolTipsVisible(true);
    QAction* header = settings->addAction(QStringLiteral("表名位置設定(&H)"));
    header->setObjectName(QStringLiteral("mnuHeader"));
    connect(header, &QAction::triggered, this, &frmOstrel::headerSettings);
    QAction* footer = settings->addAction(QStringLiteral("フッタ設定(&F)"));
    footer->setObjectName(QStringLiteral("mnuFooter"));
    connect(footer, &QAction::triggered, this, &frmOstrel::footerSettings);
    settings->addSeparator();
    mnuTableDetail = settings->addAction(QStringLiteral("単価表本体の詳細設定(&T)"));
    mnuTableDetail->setObjectName(QStringLiteral("mnuTableDetail"));
    connect(mnuTableDetail, &QAction::triggered, this, &frmOstrel::tableDetail);
    mnuTablePosition = settings->addAction(QStringLiteral("単価表本体の位置設定(&I)"));
    mnuTablePosition->setObjectName(QStringLiteral("mnuTablePosition"));
    // Qt flips the mark before triggered arrives, so enterTableMode and leaveTableMode set it
    // again to match the actual mode.
    mnuTablePosition->setCheckable(true);
    connect(mnuTablePosition, &QAction::triggered, this, &frmOstrel::tablePosition);

    return bar;
}

// Each list starts with a blank entry. An opened combo stands on it, and confirming it places
// nothing, since confirmItemCombo skips empty text.
void frmOstrel::fillItemCombos()
{
    for (int t = 0; t < 2; ++t) {
        const QStringList& names = t == 0 ? session_.coverItems : session_.sheetItems;
        for (int kind = 0; kind < 2; ++kind) {
            QComboBox* combo = combos_[std::size_t(t * 2 + kind)];
            const QSignalBlocker quiet(combo);
            combo->clear();
            combo->addItem(QString());
            combo->addItems(names);
            combo->setCurrentIndex(0);
        }
    }
}

// Returns a reference into the session's format: assigning to the result, as the table mode does,
// replaces the stored list itself.
QList<FmtGraph>& frmOstrel::graphs(int target)
{
    return target == 0 ? session_.fmt.HyoshiGraph : session_.fmt.TankaGraph;
}

QList<FmtText>& frmOstrel::texts(int target)
{
    return target == 0 ? session_.fmt.HyoshiText : session_.fmt.TankaText;
}

// Any tool other than the data item tool gives the name combo, so callers should come here with
// one of the two item tools.
QComboBox* frmOstrel::comboOf(int target, int tool) const
{
    return combos_[std::size_t(target * 2 + (tool == kDataItem ? 1 : 0))];
}

// The first show does the drawing the constructor put off. opening_ must be cleared before
// doResize, which otherwise stops short of refresh and leaves the window blank. Later shows change
// nothing.
void frmOstrel::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (opening_) {
        opening_ = false;
        doResize();
    }
}

// Resizes before the first show are ignored, as showEvent handles the final size. The event is
// passed on, so the widget still gets its own resize.
bool frmOstrel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == drawArea_ && event->type() == QEvent::Resize && !opening_)
        doResize();
    return QDialog::eventFilter(watched, event);
}

// Fits both canvases to the drawing area and makes the scale that ties records to pixels. The
// records stay as they are; only pixel copies and pictures are rebuilt, the shown layout now and
// the hidden one when setTarget turns to it.
void frmOstrel::doResize()
{
    // A minimized window keeps its last scale and pictures, so no layout is squeezed into a size
    // nobody sees.
    if (windowState() & Qt::WindowMinimized)
        return;
    const QSize size = drawArea_->size();
    for (FormatCanvas* canvas : canvases_) {
        canvas->setGeometry(QRect(QPoint(0, 0), size));
        canvas->setSurfaceSize(size);
    }
    // Depends on the paper orientation as well as the size, which is why setOrientation also ends
    // up here. It must be in place before refresh, which converts with it.
    scale_ = ScreenScale(size.width(), size.height(), session_.fmt.HyoSet2.YousiHoukou,
                         session_.settings.twipsPerPixelX, session_.settings.twipsPerPixelY);
    // The handles stood where the elements were before.
    session_.selection = {};
    updateEditCommands();
    // The hidden layout is brought up to date when it is shown.
    stale_ = {true, true};
    if (opening_)
        return;
    refresh(target_);
}

// Rebuilds a layout's pixel copies from its records and paints them, but only if it is marked
// stale. Code that has changed the scale or an element's extent sets the mark first, or this call
// does nothing.
void frmOstrel::refresh(int target)
{
    if (!stale_[std::size_t(target)])
        return;
    stale_[std::size_t(target)] = false;
    GraphsToScreen(graphs(target), scale_, screens_[std::size_t(target)].graphs);
    TextsToScreen(texts(target), scale_, screens_[std::size_t(target)].texts);
    redraw(target);
}

// Repaints a whole layout from screens_ as it stands, without converting anything: whoever changes
// the records must update the pixel copies first. The skip arguments name one graph or text to
// leave out, -1 meaning none. The overlay is wiped too, so selection handles vanish and have to be
// drawn again if the selection is kept.
void frmOstrel::redraw(int target, int skipGraph, int skipText)
{
    const WaitCursor wait;
    FormatCanvas* canvas = canvases_[std::size_t(target)];
    canvas->clearLayer();
    canvas->clearHitSurface();
    canvas->clearOverlay();
    {
        // Both painters run in an inner block, so they have ended before the canvas is asked to
        // repaint from these surfaces.
        QPainter display(&canvas->layer());
        QPainter hit(&canvas->hitSurface());
        display.setRenderHint(QPainter::TextAntialiasing);
        if (session_.settings.gridShown)
            LayoutPainter::drawGrid(display, scale_, session_.settings.gridPitch);
        LayoutPainter::drawLayout(display, hit, graphs(target), texts(target),
                                  screens_[std::size_t(target)], scale_, skipGraph, skipText);
        // The table is painted last and on the display alone. With no mark on the hit surface, a
        // press on it selects nothing; moving it needs the table mode's box.
        if (target == 1)
            LayoutPainter::drawTableBlock(display, session_.fmt.HyoSet2, scale_);
    }
    canvas->update();
}

void frmOstrel::redisplay()
{
    dropSelection();
    // The grid is part of each layout's picture, so the hidden one is out of date too; 1 - target_
    // is the other of 0 and 1.
    stale_[std::size_t(1 - target_)] = true;
    redraw(target_);
}

void frmOstrel::setGridShown(bool shown)
{
    mnuGridOn->setChecked(shown);
    mnuGridOff->setChecked(!shown);
    if (session_.settings.gridShown == shown)
        return;
    session_.settings.gridShown = shown;
    mnuGridPitch->setEnabled(shown);
    redisplay();
}

// Switches between the layouts. The new one is refreshed before it is shown, so an outdated
// picture does not flash up, and during opening that is left to showEvent. It finishes with the
// arrow tool, which also drops the selection: its index belongs to the list of the layout being
// left.
void frmOstrel::setTarget(int target)
{
    target_ = target;
    {
        // This may have been called by these very buttons; without the blockers, checking one
        // would emit toggled and call setTarget again.
        const QSignalBlocker a(optHyosi);
        const QSignalBlocker b(optTanka);
        (target == 0 ? optHyosi : optTanka)->setChecked(true);
    }
    if (!opening_)
        refresh(target);
    canvases_[std::size_t(target)]->show();
    canvases_[std::size_t(target)]->raise();
    canvases_[std::size_t(1 - target)]->hide();
    mnuTablePosition->setChecked(false);
    mnuTablePosition->setEnabled(target == 1);
    mnuTableDetail->setEnabled(target == 1);
    chooseTool(kArrow);
}

void frmOstrel::setOrientation(int orientation)
{
    if (opening_)
        return;
    // Compares just portrait or not, so any stored value other than 1 counts as landscape: with 2
    // stored and 2 asked for, both sides are false and nothing is converted.
    if ((session_.fmt.HyoSet2.YousiHoukou == 1) == (orientation == 1))
        return;
    const WaitCursor wait;
    ChangeOrientation(session_.fmt, orientation);
    {
        const QSignalBlocker a(optTate);
        const QSignalBlocker b(optYoko);
        (orientation == 1 ? optTate : optYoko)->setChecked(true);
    }
    // The record has to be converted before this, since the new scale is built from its
    // orientation; doResize then rebuilds both layouts from the changed records.
    doResize();
    session_.modified = true;
}

// Besides choosing a tool, this is the common way to end a job: it hides the four item combos,
// marks none as open and drops the selection. Drawing, pasting and placing an item all finish here
// with the arrow.
void frmOstrel::chooseTool(int tool)
{
    tool_ = tool;
    if (QAbstractButton* button = tools_->button(tool); button && !button->isChecked())
        button->setChecked(true);
    for (QComboBox* combo : combos_)
        combo->hide();
    comboOpen_ = false;
    dropSelection();
}

// Mouse work on the shown layout.

void frmOstrel::canvasPressed(int target, QPoint point, Qt::MouseButton button)
{
    if (target != target_)
        return;
    FormatCanvas* canvas = canvases_[std::size_t(target)];
    if (button == Qt::RightButton) {
        // The edit menu is disabled during table positioning, and so is this popup, which would
        // otherwise offer to cut or delete the box.
        if (!mnuEdit->isEnabled())
            return;
        // What the pointer is on is selected first, as a left press selects
        // it, so that 切り取り, ｺﾋﾟｰ and 削除 act on it and not on what was
        // selected before.
        if (tool_ == kArrow)
            selectAt(target, point);
        mnuEdit->popup(canvas->mapToGlobal(point));
        return;
    }
    pressed_ = true;
    dragStarted_ = false;
    dragged_ = false;
    // pressPoint_ stays fixed for the whole gesture, as a new figure's first corner or an item's
    // place, while previous_ moves along with each drag step.
    pressPoint_ = point;
    previous_ = point;
    canvas->clearOverlay();
    if (tool_ != kArrow)
        return;
    selectAt(target, point);
}

// Tests in two stages: the hit surface rules out empty spots cheaply, then HitTest finds the
// element from the pixel copies. If either finds nothing, the old selection is dropped, so a press
// on empty space deselects.
void frmOstrel::selectAt(int target, QPoint point)
{
    // The hit surface answers first whether anything is drawn there at all.
    if (!canvases_[std::size_t(target)]->anythingAt(point)) {
        dropSelection();
        return;
    }
    const Selection hit =
        HitTest(point, graphs(target), texts(target), screens_[std::size_t(target)]);
    if (hit.isEmpty())
        dropSelection();
    else
        select(hit);
}

void frmOstrel::canvasMoved(int target, QPoint point, Qt::MouseButtons buttons,
                            Qt::KeyboardModifiers modifiers)
{
    if (target != target_ || !pressed_ || !(buttons & Qt::LeftButton))
        return;
    // Kept for the release, which carries no modifiers in its call, so the last step moves or
    // reshapes just as the drag did.
    shift_ = modifiers & Qt::ShiftModifier;
    FormatCanvas* canvas = canvases_[std::size_t(target)];
    if (tool_ == kArrow) {
        Selection& selection = session_.selection;
        if (selection.isEmpty())
            return;
        if (!dragStarted_) {
            // The element leaves the drawn layout; the overlay carries it.
            dragStarted_ = true;
            redraw(target, selection.kind == kGraph ? selection.index : -1,
                   selection.kind == kText ? selection.index : -1);
        }
        canvas->clearOverlay();
        DragStep(selection, previous_, point, shift_);
        {
            QPainter overlay(&canvas->overlay());
            LayoutPainter::drawDragged(overlay, selection, scale_);
        }
        canvas->overlayChanged();
        // A step covers the way from previous_ to the pointer. If previous_ stayed behind, the
        // next step would count the same distance again: moving from 10 to 14 and on to 19 must
        // give 4 and then 5.
        previous_ = point;
        dragged_ = true;
        return;
    }
    if (tool_ >= kHorizontalLine) {
        canvas->clearOverlay();
        NewFigure band = MakeFigure(tool_, pressPoint_, point, session_.figureDefaults(), scale_);
        // Set for the rubber band alone; canvasReleased makes the figure afresh, so the stored one
        // keeps the session's own fill.
        band.graph.GFillStyle = 1;
        {
            QPainter overlay(&canvas->overlay());
            LayoutPainter::drawGraph(overlay, band.graph, band.screen, scale_);
        }
        canvas->overlayChanged();
    }
}

// Finishes the gesture according to the tool: a drawing tool stores its figure, an item tool opens
// its combo and stays chosen until that is answered, and the arrow settles a drag.
void frmOstrel::canvasReleased(int target, QPoint point, Qt::MouseButton button)
{
    if (target != target_ || button != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    FormatCanvas* canvas = canvases_[std::size_t(target)];
    if (tool_ >= kHorizontalLine) {
        canvas->clearOverlay();
        addFigure(MakeFigure(tool_, pressPoint_, point, session_.figureDefaults(), scale_));
        chooseTool(kArrow);
        return;
    }
    if (tool_ == kItemName || tool_ == kDataItem) {
        openItemCombo();
        return;
    }
    // Must run before the table mode step, which reads the box back from the sheet's list after
    // this has written the dragged box there.
    releaseSelection(target, point);
    if (tableBlockMode_ && target == 1)
        tableModeReleased();
}

// Settles a drag by converting the selection's pixel geometry back into its record, then storing
// record and pixel copy at the same index. Without a drag it merely resets the flags, so after a
// simple click the element stays selected with its handles.
void frmOstrel::releaseSelection(int target, QPoint point)
{
    Selection& selection = session_.selection;
    if (!dragged_ || selection.isEmpty()) {
        dragStarted_ = false;
        dragged_ = false;
        return;
    }
    // The button may come up past the last move event, so the remaining distance is applied before
    // converting.
    DragStep(selection, previous_, point, shift_);
    if (selection.kind == kGraph) {
        GraphToMm(selection.graph, selection.graphScreen, scale_);
        graphs(target)[selection.index] = selection.graph;
        screens_[std::size_t(target)].graphs[std::size_t(selection.index)] = selection.graphScreen;
    } else {
        TextToMm(selection.text, selection.textScreen, scale_);
        texts(target)[selection.index] = selection.text;
        screens_[std::size_t(target)].texts[std::size_t(selection.index)] = selection.textScreen;
    }
    dragStarted_ = false;
    dragged_ = false;
    // The drag changed the element's place and the redraw wipes the overlay, so the selection ends
    // here instead of keeping handles nobody sees.
    session_.selection = {};
    session_.modified = true;
    redraw(target);
    updateEditCommands();
}

// Appends to both lists together, as every later lookup relies on equal indexes. The new figure is
// painted over the existing picture, which saves a full redraw, and also on the hit surface,
// without which it could not be picked until the next one.
void frmOstrel::addFigure(const NewFigure& figure)
{
    graphs(target_).append(figure.graph);
    screens_[std::size_t(target_)].graphs.push_back(figure.screen);
    FormatCanvas* canvas = canvases_[std::size_t(target_)];
    {
        QPainter display(&canvas->layer());
        QPainter hit(&canvas->hitSurface());
        LayoutPainter::drawGraph(display, figure.graph, figure.screen, scale_);
        LayoutPainter::drawGraphHit(hit, figure.graph, figure.screen);
    }
    canvas->update();
    session_.modified = true;
}

void frmOstrel::openItemCombo()
{
    QComboBox* combo = comboOf(target_, tool_);
    // Remembered apart from tool_, because confirmItemCombo needs it both to find this combo and
    // to make the right kind of text.
    comboTool_ = tool_;
    comboOpen_ = true;
    {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(0);
        if (combo->isEditable())
            combo->setEditText(QString());
    }
    combo->adjustSize();
    // The combo is a child of the canvas, so the press point already is in its parent's
    // coordinates.
    combo->move(pressPoint_);
    combo->show();
    combo->raise();
    if (comboTool_ == kItemName)
        combo->setFocus();
}

// Places the chosen or typed item where the mouse was pressed. Return on a text that is in the
// list can raise both activated and returnPressed, and a hidden combo may still signal; comboOpen_
// lets the first call through and stops the rest, so one item is added.
void frmOstrel::confirmItemCombo(const QString& text)
{
    if (!comboOpen_)
        return;
    comboOpen_ = false;
    comboOf(target_, comboTool_)->hide();
    if (!text.isEmpty()) {
        const FmtText added =
            MakeText(comboTool_, text, pressPoint_, session_.textDefaults(), scale_);
        TextOnScreen s = TextToScreen(added, scale_);
        // The conversion supplies the text's extent, but its position is pinned to the press
        // point, so rounding on the way to the record and back cannot shift it on the screen.
        s.x = pressPoint_.x();
        s.y = pressPoint_.y();
        s.box.moveTopLeft(QPointF(s.x, s.y));
        texts(target_).append(added);
        screens_[std::size_t(target_)].texts.push_back(s);
        FormatCanvas* canvas = canvases_[std::size_t(target_)];
        {
            QPainter display(&canvas->layer());
            QPainter hit(&canvas->hitSurface());
            display.setRenderHint(QPainter::TextAntialiasing);
            LayoutPainter::drawText(display, added, s, scale_);
            LayoutPainter::drawTextHit(hit, s);
        }
        canvas->update();
        session_.modified = true;
    }
    chooseTool(kArrow);
}

void frmOstrel::select(const Selection& selection)
{
    session_.selection = selection;
    showHandles();
    updateEditCommands();
}

void frmOstrel::dropSelection()
{
    session_.selection = {};
    // Both canvases are cleared, not just the shown one, so no handles are left on a layout that
    // is shown again later.
    for (FormatCanvas* canvas : canvases_) {
        if (canvas)
            canvas->clearOverlay();
    }
    updateEditCommands();
}

// Handles go on the overlay, so they can come and go without repainting the layout beneath.
void frmOstrel::showHandles()
{
    FormatCanvas* canvas = canvases_[std::size_t(target_)];
    canvas->clearOverlay();
    {
        QPainter overlay(&canvas->overlay());
        LayoutPainter::drawHandles(overlay, HandlesOf(session_.selection));
    }
    canvas->overlayChanged();
}

// Matches the edit menu to the selection and the clipboard. With another tool in hand the states
// are left alone; the return to the arrow in chooseTool brings them up to date. The null test
// covers calls made before the menus exist.
void frmOstrel::updateEditCommands()
{
    if (!mnuCut || tool_ != kArrow)
        return;
    const bool selected = !session_.selection.isEmpty();
    for (QAction* a : {mnuCut, mnuCopy, mnuDelete, mnuArrange})
        a->setEnabled(selected);
    mnuPaste->setEnabled(session_.clipboard.has_value() && !session_.clipboard->isEmpty());
    // Available even without a selection, since properties then edits the defaults for new
    // elements.
    mnuProperty->setEnabled(true);
}

// Edit commands.

void frmOstrel::editCommand(int index)
{
    // Passed on by reference, so that OstrelEdit can change the pixel copies along with the
    // records.
    LayoutOnScreen& screen = screens_[std::size_t(target_)];
    switch (index) {
    case 0:
    case 3:
        if (!(index == 0 ? OstrelEdit::cutSelection(session_, target_, screen)
                         : OstrelEdit::deleteSelection(session_, target_, screen)))
            return;
        // The selected element has left the list, so its index must be forgotten before anything
        // uses it again.
        dropSelection();
        redraw(target_);
        break;
    case 1:
        (void)OstrelEdit::copySelection(session_);
        break;
    case 2: {
        // Returns the kind of element added, or kNothing. The painting below relies on the new one
        // being the last in both lists.
        const int kind = OstrelEdit::paste(session_, target_, scale_, screen);
        if (kind == kNothing)
            return;
        // Only the new element is drawn: the rest of the layout stands.
        FormatCanvas* canvas = canvases_[std::size_t(target_)];
        {
            QPainter display(&canvas->layer());
            QPainter hit(&canvas->hitSurface());
            display.setRenderHint(QPainter::TextAntialiasing);
            if (kind == kGraph) {
                LayoutPainter::drawGraph(display, graphs(target_).last(), screen.graphs.back(),
                                         scale_);
                LayoutPainter::drawGraphHit(hit, graphs(target_).last(), screen.graphs.back());
            } else {
                LayoutPainter::drawText(display, texts(target_).last(), screen.texts.back(),
                                        scale_);
                LayoutPainter::drawTextHit(hit, screen.texts.back());
            }
        }
        canvas->update();
        chooseTool(kArrow);
        break;
    }
    default:
        return;
    }
    // Copying changes neither layout nor selection, so this call is what makes paste available
    // after it.
    updateEditCommands();
}

void frmOstrel::properties()
{
    if (!properties_->showForElement())
        return;
    if (session_.selection.isEmpty()) {
        showDefaults();
        return;
    }
    // The dialog has set the session's defaults; this passes them to the selected element. Without
    // a selection the branch above stops at showing them in the toolbox.
    OstrelEdit::applyDefaults(session_, target_);
    // A text's new font changes the box it covers.
    stale_ = {true, true};
    refresh(target_);
    dropSelection();
    showDefaults();
}

void frmOstrel::arrange()
{
    if (session_.selection.isEmpty()) {
        MsgBox(QStringLiteral("要素が指定されていません"), vbQuestion | vbOKOnly,
               QStringLiteral("位置設定"));
        return;
    }
    OstrelEdit::Placement placement = OstrelEdit::placementOf(session_.selection);
    // Cleared before the dialog opens, because the flag is shared through the session and one left
    // from an earlier cancel would make this dialog look cancelled too.
    session_.cancelFlag = 0;
    frmHaiti dialog(session_, placement, this);
    dialog.exec();
    if (session_.cancelFlag != 0)
        return;
    OstrelEdit::applyPlacement(session_, target_, placement, scale_,
                               screens_[std::size_t(target_)]);
    redraw(target_);
    dropSelection();
}

// Brings the toolbox in line with the settings. Values outside the lists are clamped for display
// alone: a width of 7 shows the fifth entry, while the setting keeps its 7.
void frmOstrel::showDefaults()
{
    const EditorSettings& d = session_.settings;
    cboWidth->setCurrentIndex(std::clamp(int(d.drawWidth), 1, 5) - 1);
    cboStyle->setCurrentIndex(std::clamp(int(d.drawStyle), 0, 3));
    // During table positioning the style list is locked with the other controls, and enabling it
    // here would open it too early.
    if (!tableBlockMode_)
        cboStyle->setEnabled(d.drawWidth < 2);
    showSwatch();
}

void frmOstrel::gridPitch()
{
    // The same protocol as in arrange: 0 after the dialog means it was not cancelled.
    session_.cancelFlag = 0;
    frmPitchInp dialog(session_, this);
    dialog.exec();
    if (session_.cancelFlag == 0)
        redisplay();
}

// The dialogs write their record on OK only: a cancelled one, or one that
// was left as it was, leaves nothing to save.
void frmOstrel::headerSettings()
{
    // The dialog works on the session's own record, so the comparison needs a copy taken
    // beforehand.
    const FmtHeadFoot before = session_.fmt.Header;
    frmHeader dialog(session_.fmt.Header, *properties_, this);
    if (dialog.exec() == QDialog::Accepted && !sameHeadFoot(before, session_.fmt.Header))
        session_.modified = true;
}

void frmOstrel::footerSettings()
{
    const FmtHeadFoot before = session_.fmt.Footer;
    frmFooter dialog(session_.fmt.Footer, *properties_, this);
    if (dialog.exec() == QDialog::Accepted && !sameHeadFoot(before, session_.fmt.Footer))
        session_.modified = true;
}

// Unlike the header and footer, an accepted dialog counts as a change without comparing. It can
// also be opened during table positioning, as the settings menu stays enabled then.
void frmOstrel::tableDetail()
{
    frmHyoSet dialog(session_.fmt, *properties_, this);
    dialog.chooseColor = chooseColor;
    const bool stored = dialog.exec() == QDialog::Accepted;
    if (stored)
        session_.modified = true;
    if (stored && tableBlockMode_) {
        // The box follows the fitted bottom, or the next release would put
        // the old one back.
        graphs(1)[0] = OstrelEdit::tableBodyBox(session_.fmt.HyoSet2);
        GraphsToScreen(graphs(1), scale_, screens_[1].graphs);
    }
    // A redraw is enough, since the table is painted straight from HyoSet2 and has no pixel copy
    // of its own to rebuild.
    if (stored && target_ == 1)
        redraw(1);
}

// Table body positioning.

void frmOstrel::tablePosition()
{
    if (tableBlockMode_)
        leaveTableMode();
    else if (target_ == 1)
        enterTableMode();
}

// Sets the sheet's figures aside and puts one box in their place, so that ordinary selecting and
// dragging can position the table body. Until leaveTableMode, TankaGraph in the session holds the
// box and asideGraphs_ the real figures; saving in between would lose them, so queryClose refuses
// to close.
void frmOstrel::enterTableMode()
{
    asideGraphs_ = graphs(1);
    graphs(1) = {OstrelEdit::tableBodyBox(session_.fmt.HyoSet2)};
    GraphsToScreen(graphs(1), scale_, screens_[1].graphs);
    redraw(1);
    chooseTool(kArrow);
    mnuTablePosition->setChecked(true);
    tableBlockMode_ = true;
    setModeControlsEnabled(false);
}

// Takes the final rectangle from the box before the figures come back, as restoring the list
// overwrites the box. The pixel copies are then rebuilt, because the two lists must match again
// before the redraw reads them.
void frmOstrel::leaveTableMode()
{
    if (!graphs(1).isEmpty())
        OstrelEdit::takeTableBody(session_.fmt.HyoSet2, graphs(1).first());
    graphs(1) = asideGraphs_;
    asideGraphs_.clear();
    GraphsToScreen(graphs(1), scale_, screens_[1].graphs);
    tableBlockMode_ = false;
    mnuTablePosition->setChecked(false);
    setModeControlsEnabled(true);
    dropSelection();
    redraw(1);
}

// Runs after each left release on the sheet in table mode: the box is written into HyoSet2, so the
// redraw shows the table at its new place while the mode goes on.
void frmOstrel::tableModeReleased()
{
    if (!graphs(1).isEmpty())
        OstrelEdit::takeTableBody(session_.fmt.HyoSet2, graphs(1).first());
    // The box starts again from the stored rectangle, corners in order.
    graphs(1) = {OstrelEdit::tableBodyBox(session_.fmt.HyoSet2)};
    GraphsToScreen(graphs(1), scale_, screens_[1].graphs);
    session_.selection = {};
    redraw(1);
    updateEditCommands();
    session_.modified = true;
}

// Locks whatever could switch layout, tool or paper, or close the window, while the box stands in
// for the figures. The settings menu is left out on purpose: it holds the entry that ends the
// mode.
void frmOstrel::setModeControlsEnabled(bool enabled)
{
    for (QMenu* menu : {mnuFile, mnuEdit, mnuView})
        menu->menuAction()->setEnabled(enabled);
    // Disabled itself as well as its action, because canvasPressed asks the menu whether the
    // right-click popup is allowed.
    mnuEdit->setEnabled(enabled);
    cmdClose->setEnabled(enabled);
    fraTarget->setEnabled(enabled);
    fraPaper->setEnabled(enabled);
    for (QAbstractButton* button : tools_->buttons())
        button->setEnabled(enabled);
    cboWidth->setEnabled(enabled);
    // Unlocking must not offer line styles for a wide line, so the width rule from widthChosen is
    // applied again.
    cboStyle->setEnabled(enabled && session_.settings.drawWidth < 2);
    picColor->setEnabled(enabled);
}

void frmOstrel::testPreview()
{
    if (!tableBlockMode_) {
        Print::Preview(session_.fmt, target_, this);
        return;
    }
    // The sheet's own figures, not the box that stands in for the table body.
    FmtRecord shown = session_.fmt;
    shown.TankaGraph = asideGraphs_;
    OstrelEdit::takeTableBody(shown.HyoSet2, graphs(1).isEmpty()
                                                 ? OstrelEdit::tableBodyBox(shown.HyoSet2)
                                                 : graphs(1).first());
    Print::Preview(shown, target_, this);
}

// Toolbox.

void frmOstrel::widthChosen(int index)
{
    session_.settings.drawWidth = index + 1;
    // Dashes and dots are drawn only one pixel wide.
    if (session_.settings.drawWidth >= 2) {
        // Setting the combo does not emit activated, so styleChosen will not run and the setting
        // must be reset here. Picking index 2 thus gives width 3 and a solid line.
        session_.settings.drawStyle = 0;
        cboStyle->setCurrentIndex(0);
        cboStyle->setEnabled(false);
    } else {
        cboStyle->setEnabled(true);
    }
}

void frmOstrel::styleChosen(int index)
{
    session_.settings.drawStyle = index;
}

void frmOstrel::colourClicked()
{
    const auto chosen = chooseColor(this, LayoutPainter::colorOf(session_.settings.drawColor));
    if (!chosen)
        return;
    // Red goes in the lowest byte, then green, then blue. Red 255, green 128 and blue 64 give 255
    // + 32768 + 4194304 = 4227327. Figures and texts share the one colour from here on.
    const qint32 rgb = chosen->red() + 256 * chosen->green() + 65536 * chosen->blue();
    session_.settings.drawColor = rgb;
    session_.settings.textColor = rgb;
    showSwatch();
}

void frmOstrel::showSwatch()
{
    const QColor colour = LayoutPainter::colorOf(session_.settings.drawColor);
    picColor->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; border: 1px inset gray; }")
            .arg(colour.name()));
}

// Closing.

void frmOstrel::keyPressEvent(QKeyEvent* event)
{
    // Esc would otherwise close the editor; it only leaves an item combo.
    if (event->key() == Qt::Key_Escape) {
        if (comboOpen_)
            chooseTool(kArrow);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// QDialog::reject would hide the window without asking; going through close() brings in closeEvent
// and the save question.
void frmOstrel::reject()
{
    close();
}

// Does not call the base handler, which would call reject and so close() again. done ends a
// running exec with Accepted whichever answer was given, so that result does not tell whether the
// format was saved.
void frmOstrel::closeEvent(QCloseEvent* event)
{
    if (!queryClose()) {
        event->ignore();
        return;
    }
    event->accept();
    done(QDialog::Accepted);
}

// Answers whether the window may close. The editor settings are written on each attempt outside
// table mode, even if the user then cancels, and a failure there is reported without holding up
// the closing.
bool frmOstrel::queryClose()
{
    if (tableBlockMode_) {
        MsgBox(QStringLiteral("単価表本体の位置設定中は終了できません"), vbCritical, kCaption);
        return false;
    }
    // A window that is not on the screen has no placement worth keeping, so the saved one stands.
    if (isVisible())
        session_.settings.windowRect = ui::normalWindowRectTwips(this);
    if (!OstrelMain::WriteSettings(session_.settings))
        MsgBox(QStringLiteral("設定の書込みに失敗しました") + u'\n' +
                   session_.settings.settingsFile,
               vbCritical, kCaption);

    // A fresh copy is asked about even if nothing was edited, since answering いいえ deletes it
    // again.
    if (!session_.isFreshCopy() && !session_.modified)
        return true;
    const int answer = MsgBox(QStringLiteral("書式設定を終了します") + u'\n' +
                                  QStringLiteral("データを保存しますか？"),
                              vbYesNoCancel | vbQuestion, QStringLiteral("保存確認"));
    if (answer == vbYes) {
        const ui::BusyScope busy;
        // The writer has told the user; the edits stay in memory for another
        // try, or for closing with いいえ.
        return session_.saveEditedFormat() == 0;
    }
    if (answer == vbNo) {
        if (session_.isFreshCopy())
            (void)session_.deleteFormat(session_.editedName);
        return true;
    }
    // Cancel, or closing the question, keeps the editor open with its edits.
    return false;
}
