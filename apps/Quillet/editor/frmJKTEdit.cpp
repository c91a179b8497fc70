/*
 * Shows one 条件単価表 in a modal dialog with header fields, a grid of price rows and a grid of
 * variables. JktEditController holds the table; the window draws from it and gives back what the
 * user entered through the hooks set in open. Price cells are edited in place, so the grid can be
 * ahead of the table, and collectRow has to run before a row is redrawn from it or handed to a
 * dialog. Variables are changed through dialogs, after which their grid is filled anew. Closing
 * goes through cmdClose_Click, which asks the controller first.
 */
#include "apps/Quillet/editor/frmJKTEdit.h"

#include "apps/Quillet/app/QuilletContext.h"
#include "apps/Quillet/editor/EditorKit.h"
#include "apps/Quillet/editor/JktEditRules.h"
#include "apps/Quillet/editor/frmJKTGyoAdd.h"
#include "apps/Quillet/editor/frmJKTGyoEdit.h"
#include "apps/Quillet/editor/frmJKTGyoEditS.h"
#include "apps/Quillet/editor/frmJKTGyoEditUS.h"
#include "apps/Quillet/editor/frmJKTHensuEdit.h"
#include "apps/Quillet/editor/frmJKTKohoJoken.h"
#include "base/ui/BoxLeaving.h"
#include "base/ui/CCText.h"
#include "base/ui/clsIME.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JKTIniFileIO.h"
#include "conditional/core/JktBuild.h"
#include "conditional/ui/JKTEditComExplorer.h"
#include "conditional/ui/JktUiKit.h"
#include "job/core/VrkKiteiDec.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/CommandLeaving.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridWidth.h"
#include "platform/ui/StoredColWidths.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbString.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kCaption = QStringLiteral("条件単価");
const QString kUnavailable = QStringLiteral("この機能はまだ使用できません。");
constexpr int kEditPlacement = 2; // EDITWindowSize
constexpr double kFormulaWidth = 15;
// The columns whose widths are remembered: the price-row grid's first eight
// and the variable grid's eleven.
constexpr int kStoredTankaCols = 8;
constexpr int kStoredHensuCols = 11;
// The first seven entries belong to the fixed columns; the rest are formula columns and match
// kFormulaWidth.
const double kTankaWidths[19] = {8,  3,  8,  14, 14, 7,  6,  15, 15, 15,
                                 15, 15, 15, 15, 15, 15, 15, 15, 15};
const double kHensuWidths[11] = {8, 3, 9, 11, 6, 8, 8, 8, 9, 11, 11};
const QString kTankaHeaders[7] = {QStringLiteral("区分"),   QStringLiteral(" "),
                                  QStringLiteral("コード"), QStringLiteral("名称"),
                                  QStringLiteral("規格"),   QStringLiteral("単位"),
                                  QStringLiteral("諸雑費")};
const QString kHensuHeaders[11] = {
    QStringLiteral("区分"),        QStringLiteral(" "),      QStringLiteral("タイトル名"),
    QStringLiteral("選択名/表名"), QStringLiteral("変数名"), QStringLiteral("計算式"),
    QStringLiteral("計算順位"),    QStringLiteral("小数桁"), QStringLiteral("丸め"),
    QStringLiteral("下限"),        QStringLiteral("上限")};

QList<double> defaultWidthsOf(const double* widths, int count)
{
    return QList<double>(widths, widths + count);
}

// The count widths stored from element first on.
QList<double> storedWidths(const JKTIniFileIO::SpreadWidths& widths, int first, int count)
{
    QList<double> stored;
    for (int i = first; i < first + count; ++i)
        stored.append(widths[std::size_t(i)]);
    return stored;
}

void markUnavailable(QWidget* w)
{
    w->setEnabled(false);
    w->setToolTip(kUnavailable);
}

void markUnavailable(QAction* a)
{
    a->setEnabled(false);
    a->setToolTip(kUnavailable);
}

} // namespace

qint32 frmJKTEdit::FormShow(QWidget* parent, const QuilletWindows::JktEditRequest& request,
                            qint32* storedKno)
{
    frmJKTEdit window(parent);
    qint32 rc = 0;
    {
        // The scope ends before exec, so the busy state covers the loading and not the time the
        // user spends in the window.
        const ui::BusyScope busy;
        rc = window.open(request);
    }
    if (rc != 0)
        return rc == -1 ? -1 : rc;
    window.exec();
    // The caller's number is written only after a save; otherwise its variable stays as it was.
    if (storedKno && window.controller().result == 0)
        *storedKno = window.storedKno();
    return window.controller().result;
}

frmJKTEdit::frmJKTEdit(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(kCaption);
    ui::setWindowChrome(this, {.minButton = true, .maxButton = true, .sizable = true});

    auto* menuBar = new QMenuBar(this);
    QMenu* file = menuBar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    mnuClose = file->addAction(QStringLiteral("閉じる(&C)"), this, &frmJKTEdit::cmdClose_Click);
    QMenu* option = menuBar->addMenu(QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"));
    // A menu does not show its actions' tooltips by default, and the tooltip is where an
    // unavailable command explains itself.
    option->setToolTipsVisible(true);
    mnuUnten = option->addAction(QStringLiteral("基本運転単価表(&U)"));
    mnuSonryo = option->addAction(QStringLiteral("損料算定表(&S)"));
    mnuWidths = option->addAction(QStringLiteral("項目幅初期値(&K)"));
    // A 率 being typed is left first, as a click on a button leaves it: the
    // window opened would otherwise take the keyboard from the cell, and
    // the refusal come over it.
    ui::connectCommand(mnuUnten, this, [this] { mnuUnten_Click(); });
    ui::connectCommand(mnuSonryo, this, [this] { mnuSonryo_Click(); });
    ui::connectCommand(mnuWidths, this, [this] { defaultWidths(); });
    // mnuUnten_Click and mnuSonryo_Click call their openers without testing them, so an empty slot
    // has to disable the command here.
    if (!QuilletWindows::openers().kihonUnten)
        markUnavailable(mnuUnten);
    if (!QuilletWindows::openers().sonryo)
        markUnavailable(mnuSonryo);

    auto* header = new QGridLayout;
    buildHeader(this, header);

    tabH = new QTabWidget(this);
    auto* pageT = new QWidget(tabH);
    auto* layoutT = new QVBoxLayout(pageT);
    ssT = new Grid(pageT);
    layoutT->addWidget(ssT, 1);
    layoutT->addWidget(buildStrip(pageT, cmdT, true));
    tabH->addTab(pageT, QStringLiteral("単価表"));
    auto* pageH = new QWidget(tabH);
    auto* layoutH = new QVBoxLayout(pageH);
    ssH = new Grid(pageH);
    layoutH->addWidget(ssH, 1);
    layoutH->addWidget(buildStrip(pageH, cmdH, false));
    tabH->addTab(pageH, QStringLiteral("変数設定表"));

    cmdClose = EditorKit::button(QStringLiteral("閉じる"), this);
    connect(cmdClose, &QPushButton::clicked, this, &frmJKTEdit::cmdClose_Click);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(header);
    layout->addWidget(tabH, 1);
    layout->addLayout(bottom);

    // The grids.
    ssT->setOperationMode(Grid::OperationMode::Normal);
    ssT->setDefaultRowHeightPoints(15);
    ssT->setRowHeadersVisible(true);
    // The variable grid takes no typing: one variable may span several rows, and its values are
    // changed through frmJKTHensuEdit.
    ssH->setOperationMode(Grid::OperationMode::ReadOnly);
    ssH->setDefaultRowHeightPoints(15);
    ssH->setMaxCols(11);
    for (int c = 1; c <= 11; ++c)
        ssH->setColHeaderText(c, kHensuHeaders[c - 1]);
    ssH->setCellType(GridRange::all(), GridCellType::staticText());
    // タイトル名, 選択名/表名 and the formulas give way to the codes and
    // figures.
    for (const int c : {3, 4, 6})
        ssH->setColKind(c, Grid::ColKind::Text);
    // 名称 and 規格 give way to the codes and the quantity formulas.
    ssT->setMaxCols(7);
    ssT->setColKind(4, Grid::ColKind::Text);
    ssT->setColKind(5, Grid::ColKind::Text);
    connect(ssT, &Grid::changed, this, &frmJKTEdit::tankaChanged);
    connect(ssT, &Grid::cellDoubleClicked, this, &frmJKTEdit::tankaDoubleClicked);
    // The input method has to go off both when the focus arrives at a cell that is already active
    // and, below, when the active cell moves within the grid. Column 7 holds the rate, and the
    // formulas start at 8.
    connect(ssT, &Grid::focusEntered, this, [this] {
        if (ssT->activeCol() >= 7)
            imeOffInFormulas();
    });
    connect(ssT, &Grid::leaveCell, this, [this](int, int, int newCol, int, bool*) {
        if (newCol >= 7)
            imeOffInFormulas();
    });
    // A double-click on the header reports no row above 0 and is ignored; on a variable it acts as
    // 修正, command 2.
    connect(ssH, &Grid::cellDoubleClicked, this, [this](int, int row) {
        if (row > 0)
            cmdH_Click(2);
    });

    // The designed least size; a window without a stored placement opens a
    // little larger and centred.
    setMinimumSize(ui::twipsToPixels(QSize(9825, 6465), this));
    resize(ui::twipsToPixels(QSize(13500, 8400), this));
}

frmJKTEdit::~frmJKTEdit() = default;

void frmJKTEdit::buildHeader(QWidget* parent, QGridLayout* grid)
{
    struct Field
    {
        const char* label;
        QLineEdit** box;
        int bytes;
    };
    // The order fixes the index of each hook: 基準数量 is the fifth field, which is why its settings
    // below go to hooks_[4].
    const Field fields[6] = {{"対応コード", &txtTaiouCode, 20}, {"名称", &txtMeisyo, 50},
                             {"規格", &txtKikaku, 50},          {"摘要", &txtTekiyo, 50},
                             {"基準数量", &txtKSuryo, 10},      {"単位", &txtTani, 10}};
    const int rows[6] = {0, 1, 2, 3, 4, 4};
    const int cols[6] = {0, 0, 0, 0, 0, 2};
    for (int i = 0; i < 6; ++i) {
        CCText* hook = nullptr;
        *fields[i].box = EditorKit::hookedBox(parent, fields[i].bytes, &hook);
        hook->EnterKey(true);
        hooks_[std::size_t(i)] = hook;
        grid->addWidget(new QLabel(QString::fromUtf8(fields[i].label), parent), rows[i], cols[i]);
        grid->addWidget(*fields[i].box, rows[i], cols[i] + 1, 1, i < 4 ? 3 : 1);
        // textEdited reports the user's typing but not setText, so loading the fields and
        // reformatting 基準数量 do not mark the table as changed.
        connect(*fields[i].box, &QLineEdit::textEdited, this, [this] { controller_.touch(); });
    }
    JktUiKit::forceLetterCase(txtTaiouCode, true);
    // Every form a figure is read in may be typed, an exponent among them.
    hooks_[4]->LimitFlag(CCText::TypedFigureKeys);
    // Ten characters typed; the box itself holds the figure shown with its
    // separators whole, which a length of its own would cut.
    hooks_[4]->MaxLength(10);
    txtKSuryo->setAlignment(Qt::AlignRight);
    txtKSuryo->installEventFilter(this);
    // The menus' commands leave the box first, as a click elsewhere does.
    ui::leaveBeforeCommands(txtKSuryo, {}, [this] { return refusingKSuryo_ || leaveKSuryo(); });
    // The raw text follows each edit, because leaving the box for 閉じる does not run leaveKSuryo and
    // the closing checks read kSuryoRaw_.
    connect(txtKSuryo, &QLineEdit::textEdited, this,
            [this](const QString& text) { kSuryoRaw_ = text.trimmed(); });
    cmdTani = EditorKit::button(QStringLiteral("選択"), parent);
    connect(cmdTani, &QPushButton::clicked, this, &frmJKTEdit::cmdTani_Click);
    grid->addWidget(cmdTani, 4, 4);
    if (!QuilletWindows::openers().taniSel)
        markUnavailable(cmdTani);

    grid->addWidget(new QLabel(QStringLiteral("工法条件"), parent), 5, 0);
    lblJokenSelNo = new QLabel(parent);
    lblJokenSelNo->setStyleSheet(QStringLiteral("color: blue"));
    lblJokenSelNo->setFrameShape(QFrame::StyledPanel);
    lblJokenSelNo->setMinimumWidth(40);
    lblJokenTitle = new QLabel(parent);
    lblJokenTitle->setFrameShape(QFrame::StyledPanel);
    cmdKohoJoken = EditorKit::button(QStringLiteral("設定変更"), parent);
    connect(cmdKohoJoken, &QPushButton::clicked, this, &frmJKTEdit::cmdKohoJoken_Click);
    grid->addWidget(lblJokenSelNo, 5, 1);
    grid->addWidget(lblJokenTitle, 5, 2, 1, 2);
    grid->addWidget(cmdKohoJoken, 5, 4);
    grid->setColumnStretch(3, 1);
}

QWidget* frmJKTEdit::buildStrip(QWidget* parent, std::array<QPushButton*, 8>& buttons, bool tanka)
{
    // The position of a caption is the command number that cmdT_Click, cmdH_Click and
    // commonCommand switch on, so reordering the captions means changing those as well.
    const QString captions[8] = {QStringLiteral("追加"),
                                 QStringLiteral("挿入"),
                                 QStringLiteral("修正"),
                                 QStringLiteral("削除"),
                                 QStringLiteral("↑"),
                                 QStringLiteral("↓"),
                                 tanka ? QStringLiteral("ﾃｽﾄ実行＞") : QStringLiteral("ﾃｽﾄ実行 >"),
                                 QStringLiteral("単価編集")};
    auto* strip = new QWidget(parent);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 8; ++i) {
        buttons[std::size_t(i)] = EditorKit::button(captions[i], strip);
        // The stretch pushes the test run and 単価編集 to the right, apart from the six commands that
        // change rows.
        if (i == 6)
            row->addStretch();
        row->addWidget(buttons[std::size_t(i)]);
        connect(buttons[std::size_t(i)], &QPushButton::clicked, this,
                [this, i, tanka] { tanka ? cmdT_Click(i) : cmdH_Click(i); });
    }
    // The test run comes with its own part of the program.
    if (!QuilletWindows::openers().testRun)
        markUnavailable(buttons[6]);
    return strip;
}

qint32 frmJKTEdit::open(const QuilletWindows::JktEditRequest& request)
{
    context_ = request.context;
    const qint32 rc = controller_.open(request);
    if (rc != 0)
        return rc;
    // The hooks are set only once the table is open, and before loadWindow. They capture the
    // window, which owns the controller and so lives as long as it does.
    controller_.readHeader = [this] {
        JktEditController::Header h;
        h.taioucode = txtTaiouCode->text();
        h.meisyo = txtMeisyo->text();
        h.kikaku = txtKikaku->text();
        h.tekiyo = txtTekiyo->text();
        h.tani = txtTani->text();
        // The checks get the raw figure and not the box's text, which may be showing the formatted
        // form.
        h.ksuryoText = kSuryoRaw_;
        h.ksuryo = kSuryo();
        return h;
    };
    controller_.collectGrid = [this] {
        collectGrid();
    };
    controller_.cellText = [this](qint32 r, qint32 c) {
        // Edit mode is ended before a cell is read, as in collectRow, so that the checks and the
        // save find the cells in the same state.
        ssT->setEditMode(false);
        return ssT->text(int(c), int(r));
    };
    controller_.lastCol = [this] {
        return qint32(ssT->maxCols());
    };
    // A refusal about the table as a whole, such as a second 諸雑費 row, has no focus target and
    // leaves the focus where it is.
    controller_.showRefusal = [this](const JktEdit::Refusal& refusal) {
        using Focus = JktEdit::Refusal::Focus;
        if (refusal.focus == Focus::Meisyo) {
            txtMeisyo->setFocus();
        } else if (refusal.focus == Focus::KSuryo) {
            txtKSuryo->setFocus();
        } else if (refusal.focus == Focus::Cell) {
            // The page comes to the front before the focus is set, since a grid on a hidden page
            // cannot take the keyboard.
            tabH->setCurrentIndex(0);
            ssT->setFocus();
            ssT->setActiveCell(int(refusal.col), int(refusal.row));
        } else if (refusal.focus == Focus::Variable) {
            showVariable(refusal.row);
        }
    };
    loadWindow();
    return 0;
}

void frmJKTEdit::loadWindow()
{
    const ui::BusyScope busy;
    // Until this is cleared at the end, touch ignores changes, so filling the fields and grids
    // does not count as the user's work.
    controller_.loading = true;
    JktUiKit::restorePlacement(this, kEditPlacement);

    const ClsJKT& t = controller_.table;
    txtTaiouCode->setText(t.taioucode);
    txtMeisyo->setText(t.meisyo);
    txtKikaku->setText(t.Kikaku);
    txtTekiyo->setText(t.Tekiyo);
    txtTani->setText(t.Tani);
    // Shown as a typed one is kept: a table stored with more decimals
    // (1.0009) shows, and is saved, as it is priced (1); one kept as 0
    // (0.0004) is refused at the save, naming the box. One that cannot be
    // read or held shows as stored and is named as soon as the window
    // shows, then refused as the box refuses it until it is mended.
    if (JktBuild::BaseQuantityRefusal(t).isEmpty()) {
        const double kept = JktEdit::KSuryoValue(vb::CStr(t.Ksuryo));
        kSuryoRaw_ = VrkKiteiDec::FormatNum(std::isnan(kept) ? t.Ksuryo : kept);
    } else {
        kSuryoRaw_ = JktBuild::ShownBaseQuantity(t);
    }
    // The window is loaded before exec shows it, so the message waits for the event loop.
    // nameStoredFigure tests everything again, because the state may have changed by then.
    if (!JktBuild::StoredFigureRefusal(t).isEmpty())
        QTimer::singleShot(0, this, [this] { nameStoredFigure(); });
    txtKSuryo->setText(kSuryoRaw_);
    lblJokenTitle->setText(t.KohoJoken()->Title);
    lblJokenSelNo->setText(t.KohoJoken()->SelNo);

    tabH->setCurrentIndex(0);
    // The formula columns have to exist before the rows are filled: drawTankaRow writes into them
    // and takes the last one from the grid.
    setupFormulaColumns();
    fillTanka();
    fillHensu();

    // Only the widths the user set were stored (the others 0): a text takes
    // its width back, every other column its default, which the grid widens
    // to what the rows hold.
    JKTIniFileIO::SpreadWidths widths{};
    (void)JKTIniFileIO::SpreadWidthIO(3, widths);
    // In the stored array the price-row grid has elements 0 to 7 and the variable grid 19 to 29;
    // storeLayout writes to the same places.
    ui::restoreColWidths(*ssT, 1, storedWidths(widths, 0, kStoredTankaCols),
                         defaultWidthsOf(kTankaWidths, 7));
    ui::restoreColWidths(*ssH, 1, storedWidths(widths, 19, kStoredHensuCols),
                         defaultWidthsOf(kHensuWidths, 11));
    openingWidths();

    controller_.changed = controller_.mode == 2;
    controller_.loading = false;
}

void frmJKTEdit::nameStoredFigure()
{
    if (!isVisible())
        return;
    const ClsJKT& t = controller_.table;
    const QString refused = JktBuild::StoredFigureRefusal(t);
    if (refused.isEmpty())
        return;
    const bool base = !JktBuild::BaseQuantityRefusal(t).isEmpty();
    // When the user has already typed another quantity, the stored one is no longer on show and
    // naming it would only confuse.
    if (base && kSuryoRaw_ != JktBuild::ShownBaseQuantity(t))
        return;
    MsgBox(refused, vbCritical, windowTitle());
    // The message box took the keyboard: it comes back to the figure named,
    // to be mended, or to the variable that holds it.
    if (base) {
        ui::giveKeyboardBack(txtKSuryo, false);
        return;
    }
    // With the quantity in order, the figure named belongs to a variable; the first one with an
    // unread figure is brought up.
    for (qint32 k = 1; k <= t.HensuCnt(); ++k) {
        if (!t.HensuGyo(k)->Unread.isEmpty()) {
            showVariable(k);
            ui::giveKeyboardBack(ssH, false);
            return;
        }
    }
}

void frmJKTEdit::showVariable(qint32 k)
{
    tabH->setCurrentIndex(1);
    ssH->setFocus();
    // Variable numbers and grid rows differ once a 式選択 has several formulas: if variable 1 has
    // three, variable 2 stands at row 4.
    ssH->setActiveCell(1, int(JktEdit::FirstRowOfHensu(controller_.table, k)));
}

double frmJKTEdit::kSuryo() const
{
    // NaN for an empty or unreadable box. collect would carry that into the table, so validate has
    // to have passed before collect runs.
    return JktEdit::KSuryoValue(kSuryoRaw_);
}

qint32 frmJKTEdit::formulaColumns() const
{
    const auto koho = controller_.table.KohoJoken();
    return koho->Setteiflg == 1 ? koho->JokenCnt() : 1;
}

// Fits the price-row grid to the method conditions: columns 1 to 6 are locked, 7 takes the rate,
// and from 8 on there is one formula column per condition, or a single one without conditions.
// Existing rows are redrawn from the table at the end, so cells not collected beforehand are lost.
void frmJKTEdit::setupFormulaColumns()
{
    const auto koho = controller_.table.KohoJoken();
    const int count = int(formulaColumns());
    ssT->setMaxCols(7 + count);
    for (int c = 1; c <= 7; ++c)
        ssT->setColHeaderText(c, kTankaHeaders[c - 1]);
    for (int i = 1; i <= count; ++i) {
        const QString name = koho->Setteiflg == 1 ? koho->Joken(i) : QStringLiteral("計算式");
        ssT->setColHeaderText(7 + i, name.isEmpty() ? QStringLiteral(" ") : name);
        ssT->setColWidth(7 + i, kFormulaWidth);
    }
    ssT->setCellType(GridRange::columns(1, 6), GridCellType::staticText());
    ssT->setLocked(GridRange::columns(1, 6), true);
    ssT->setCellType(GridRange::column(7), GridCellType::edit(0, GridCellType::Case::Unchanged,
                                                              GridCellType::Chars::Decimal));
    // The cell type and letter case of the formula cells are set row by row, so new columns need
    // the rows drawn again.
    for (int r = 1; r <= ssT->maxRows(); ++r)
        drawTankaRow(r);
}

void frmJKTEdit::drawTankaRow(qint32 r)
{
    // The row must exist in the table, because its kind decides what is shown, what is locked and
    // which letter case the formulas take.
    const auto row = controller_.table.TankaGyo(r);
    const int last = ssT->maxCols();
    const bool misc = row->Kubun == JktRowKind::Syozappi;
    const bool lumpSum = row->Kubun == JktRowKind::Issiki;
    GridCellType formula =
        GridCellType::edit(0, lumpSum ? GridCellType::Case::Upper : GridCellType::Case::Lower);
    formula.maxChars = 50;
    ssT->setCellType(GridRange::block(8, int(r), last, int(r)), formula);
    // A lump sum's own 諸雑費率 is priced like any other row's, so it is shown
    // and edited here; only the 諸雑費 row itself has none.
    ssT->setLocked(GridRange::cell(7, int(r)), misc);
    // The texts are written under the loading guard to keep them apart from the user's entries,
    // which tankaChanged answers.
    const Grid::LoadingGuard loading(*ssT);
    ssT->setText(1, int(r), JKTEditCom::GyoKubunName(row->Kubun));
    // A 諸雑費 row and a lump sum show no selection number, code or unit, even if the row has them
    // stored.
    const bool plain = !misc && !lumpSum;
    ssT->setText(2, int(r), plain ? row->SelNo : QString());
    ssT->setText(3, int(r), plain ? row->TankaCode : QString());
    ssT->setText(4, int(r), misc ? QStringLiteral("諸雑費") : row->meisyo);
    ssT->setText(5, int(r), misc ? QString() : row->Kikaku);
    ssT->setText(6, int(r), plain ? row->Tani : QString());
    ssT->setText(7, int(r), misc ? QString() : row->SyozappiRitu);
    const auto koho = controller_.table.KohoJoken();
    // Condition i stands in column 7 + i, so the first one shares column 8 with the single formula
    // of a table without conditions. collectRow reads the cells back by the same rule.
    if (koho->Setteiflg == 1) {
        for (int i = 1; i <= koho->JokenCnt(); ++i)
            ssT->setText(7 + i, int(r), row->JShiki(i));
    } else {
        ssT->setText(8, int(r), row->Shiki);
    }
}

void frmJKTEdit::fillTanka()
{
    const Grid::RedrawSuspender suspend(*ssT);
    ssT->setMaxRows(int(controller_.table.TankaCnt()));
    for (qint32 r = 1; r <= controller_.table.TankaCnt(); ++r)
        drawTankaRow(r);
}

void frmJKTEdit::fillHensu()
{
    const Grid::RedrawSuspender suspend(*ssH);
    const Grid::LoadingGuard loading(*ssH);
    const ClsJKT& t = controller_.table;
    // Going through 0 rows drops the old texts and borders. The loop writes just the cells a
    // variable uses, so an earlier variable's limits or formulas could otherwise stay visible in
    // the rest.
    ssH->setMaxRows(0);
    ssH->setMaxRows(int(JktEdit::HensuGridRows(t)));
    int r = 1;
    for (qint32 k = 1; k <= t.HensuCnt(); ++k) {
        const auto h = t.HensuGyo(k);
        ssH->setText(1, r, JKTEditCom::HensuKubunName(h->Kubun));
        ssH->setText(2, r, h->SelNo);
        ssH->setText(3, r, h->Title);
        ssH->setText(5, r, h->ValName);
        ssH->setText(7, r, h->KeisanJuni);
        // A figure stored as none can be read or held shows as stored.
        const auto shown = [&h](const QString& column, const QString& read) {
            return h->Unread.contains(column) ? JktBuild::UnreadText(*h, column) : read;
        };
        ssH->setText(8, r, shown(QStringLiteral("小数桁"), QString::number(h->SyosuKeta)));
        ssH->setText(9, r, shown(QStringLiteral("丸め"), JKTEditCom::MarumeName(h->marume)));
        if (h->Kubun == JktHensuKind::SuchiShikiHyo)
            ssH->setText(4, r, h->SuHyoName);
        if (h->Kubun == JktHensuKind::SuchiNyuryoku) {
            ssH->setText(10, r,
                         shown(QStringLiteral("数値入力下限"), JktEdit::RangeText(h->Kagen)));
            ssH->setText(11, r,
                         shown(QStringLiteral("数値入力上限"), JktEdit::RangeText(h->Jogen)));
        }
        const qint32 rows = JktEdit::HensuRowCount(*h);
        // The first formula shares the row with the variable's own figures and the others follow
        // below: with r = 4, three formulas fill rows 4 to 6.
        if (h->Kubun == JktHensuKind::ShikiSentaku) {
            for (qint32 j = 1; j <= h->ShikiCnt(); ++j) {
                ssH->setText(4, r + int(j) - 1, h->ShikiSel(j)->SelectName);
                ssH->setText(6, r + int(j) - 1, h->ShikiSel(j)->Shiki);
            }
        }
        r += int(rows);
        // r already points at the next variable, so the line goes under the last row of this one
        // and groups its formulas visibly.
        ssH->setBorderBelow(r - 1, true);
    }
}

void frmJKTEdit::collectRow(qint32 r)
{
    ssT->setEditMode(false);
    auto row = controller_.table.TankaGyo(r);
    // The column is locked and shown empty for the 諸雑費 row: whatever rate
    // it was stored with stays.
    if (row->Kubun != JktRowKind::Syozappi)
        row->SyozappiRitu = ssT->text(7, int(r));
    const auto koho = controller_.table.KohoJoken();
    if (koho->Setteiflg == 1) {
        // The area is sized to the conditions before the formulas are put in, as the row may have
        // been stored with a different number.
        row->ReserveJShikiArea(1, koho->JokenCnt());
        for (int i = 1; i <= koho->JokenCnt(); ++i)
            row->setJShiki(i, ssT->text(7 + i, int(r)));
    } else {
        row->Shiki = ssT->text(8, int(r));
    }
    controller_.table.setTankaGyo(r, row);
}

void frmJKTEdit::collectGrid()
{
    for (qint32 r = 1; r <= controller_.table.TankaCnt(); ++r)
        collectRow(r);
}

void frmJKTEdit::activateRowCell(qint32 r)
{
    const qint32 kind = controller_.table.TankaGyo(r)->Kubun;
    // The rate cell of a 諸雑費 row is locked, and a lump sum is entered mainly through its formula,
    // so both start in column 8; other rows start at the rate.
    const bool formula = kind == JktRowKind::Syozappi || kind == JktRowKind::Issiki;
    ssT->setActiveCell(formula ? 8 : 7, int(r));
}

void frmJKTEdit::imeOffInFormulas()
{
    clsIME ime;
    if (ime.Init(ssT))
        ime.ImeOn(false);
}

void frmJKTEdit::tankaChanged(int col, int row)
{
    if (col == 7) {
        QString text = ssT->text(7, row);
        if (text == u"○") {
            // The mark is set by a double-click only.
            text.clear();
        } else if (const QString refused = JktEdit::RituRefusal(text, row); !refused.isEmpty()) {
            // Kept as typed, so that the user sees what is refused here and
            // again at the save, and mends it where the caret stays; it was
            // cleared without a word.
            MsgBox(refused, vbCritical, windowTitle());
            ssT->setActiveCell(7, row);
            controller_.touch();
            return;
        } else {
            (void)JKTEditCom::CheckRituCell(text);
        }
        // The write happens inside the grid's own change handler, so it is guarded against being
        // answered as another change.
        const Grid::LoadingGuard loading(*ssT);
        ssT->setText(7, row, text);
    }
    controller_.touch();
}

void frmJKTEdit::tankaDoubleClicked(int col, int row)
{
    if (row < 1)
        return;
    // The locked columns have nothing to edit in place, so a double-click there opens the row's
    // dialog. In the formula columns a double-click does nothing here.
    if (col >= 1 && col <= 6) {
        cmdT_Click(2);
        return;
    }
    if (col != 7)
        return;
    // The 諸雑費 row has no rate of its own, so the mark cannot be set on it.
    if (controller_.table.TankaGyo(row)->Kubun == JktRowKind::Syozappi)
        return;
    {
        const Grid::LoadingGuard loading(*ssT);
        ssT->setText(7, row,
                     ssT->text(7, row) == QStringLiteral("○") ? QString() : QStringLiteral("○"));
    }
    ssT->setActiveCell(8, row);
    controller_.touch();
}

void frmJKTEdit::swapTanka(qint32 r, qint32 other)
{
    ClsJKT& t = controller_.table;
    // Both rows are collected first, so that the typed rates and formulas move with their rows in
    // the table as they do in the grid.
    collectRow(r);
    collectRow(other);
    const auto a = t.TankaGyo(r);
    t.setTankaGyo(r, t.TankaGyo(other));
    t.setTankaGyo(other, a);
    const int col = std::max(ssT->activeCol(), 1);
    ssT->swapRows(int(r), int(other));
    // The selection follows the moved row, so pressing the arrow again carries the same row
    // further.
    ssT->setActiveCell(col, int(other));
    controller_.touch();
}

void frmJKTEdit::cmdT_Click(int index)
{
    // A cell entry still open is settled first; if the grid does not let it go, the command is
    // dropped.
    if (!ssT->takeEdit())
        return;
    ClsJKT& t = controller_.table;
    // 0 stands for no usable row, for instance when the active row lies beyond the table's last
    // one.
    const qint32 active = ssT->activeRow() > t.TankaCnt() ? 0 : ssT->activeRow();
    const auto koho = t.KohoJoken();
    switch (index) {
    case 0:
    case 1: {
        auto row = std::make_shared<ClsTGyo>();
        if (koho->Setteiflg == 1)
            row->ReserveJShikiArea(1, koho->JokenCnt());
        // The dialogs take 1 for 追加 and 2 for 挿入, one more than the button's index; 修正 passes 3.
        if (frmJKTGyoAdd::FormShow(this, index + 1, *row, *koho) != 1)
            return;
        const Grid::RedrawSuspender suspend(*ssT);
        // 追加 places the row after the last. 挿入 places it at the active row, pushing that one down,
        // or at the top when no row is active.
        qint32 at = t.TankaCnt() + 1;
        if (index == 1)
            at = active > 0 ? active : 1;
        t.InsertTanka(at, row);
        // The grid gets its row at the same position as the table. The two must stay in step,
        // because grid row r is read into price row r.
        ssT->insertRows(int(at), 1);
        drawTankaRow(at);
        activateRowCell(at);
        controller_.touch();
        return;
    }
    case 2: {
        if (active < 1)
            return;
        // The dialog works on the table's row, so what was typed into the cells has to be taken
        // over before it opens.
        collectRow(active);
        auto row = t.TankaGyo(active);
        const qint32 kind = row->Kubun;
        int rc = 2;
        // The kind chooses the dialog: one for 運転単価選択, one for 諸雑費, and a shared one for the other
        // kinds, which is told the kind.
        if (kind == JktRowKind::UntenSentaku)
            rc = frmJKTGyoEditUS::FormShow(this, 3, int(kind), *row, *koho);
        else if (kind == JktRowKind::Syozappi)
            rc = frmJKTGyoEditS::FormShow(this, 3, *row, *koho);
        else
            rc = frmJKTGyoEdit::FormShow(this, 3, int(kind), *row, *koho);
        if (rc != 1)
            return;
        t.setTankaGyo(active, row);
        drawTankaRow(active);
        activateRowCell(active);
        controller_.touch();
        return;
    }
    default:
        (void)commonCommand(
            index, active, t.TankaCnt(), [this](qint32 r, qint32 other) { swapTanka(r, other); },
            [this, &t, active] {
                t.DeleteTanka(active);
                ssT->deleteRows(int(active), 1);
            });
        return;
    }
}

// Runs the commands that both grids share, numbered from 3. The position is a price row in one and
// a variable number in the other, with 0 for none, so each caller passes its own way to swap and
// remove. The return value tells whether the index was known.
bool frmJKTEdit::commonCommand(int index, qint32 at, qint32 count,
                               const std::function<void(qint32, qint32)>& swap,
                               const std::function<void()>& remove)
{
    switch (index) {
    case 3:
        if (at >= 1 && EditorKit::confirmDelete(QStringLiteral("指定行を削除します"), kCaption)) {
            remove();
            controller_.touch();
        }
        return true;
    case 4:
        // The bounds keep a swap within the list: the first entry cannot go up, the last cannot go
        // down, and position 0 does neither.
        if (at > 1)
            swap(at, at - 1);
        return true;
    case 5:
        if (at >= 1 && at < count)
            swap(at, at + 1);
        return true;
    case 6:
        testRun();
        return true;
    case 7: {
        QString code;
        (void)JKTEditCom::SelectTankaByExplorer(1, 1, code);
        return true;
    }
    default:
        return false;
    }
}

void frmJKTEdit::swapHensu(qint32 k, qint32 other, int col)
{
    ClsJKT& t = controller_.table;
    const auto a = t.HensuGyo(k);
    t.setHensuGyo(k, t.HensuGyo(other));
    t.setHensuGyo(other, a);
    // The variables may take different numbers of rows, so the grid is filled anew: when one of
    // one row trades places with one of three, the rows between and after them shift.
    fillHensu();
    ssH->setActiveCell(col, int(JktEdit::FirstRowOfHensu(t, other)));
    controller_.touch();
}

void frmJKTEdit::cmdH_Click(int index)
{
    ClsJKT& t = controller_.table;
    const qint32 row = ssH->activeRow();
    const int col = std::max(ssH->activeCol(), 1);
    // Whichever of a variable's rows is active, the commands work on the whole variable; k is 0
    // when the grid has none.
    const qint32 k = JktEdit::HensuAtRow(t, row);
    switch (index) {
    case 0:
    case 1: {
        auto h = std::make_shared<ClsHGyo>();
        if (frmJKTHensuAdd::FormShow(this, index + 1, *h, controller_) != 1)
            return;
        qint32 at = t.HensuCnt() + 1;
        // 挿入 puts the new variable before the active one, even when the active row is one of its
        // later formulas.
        if (index == 1)
            at = k > 0 ? k : 1;
        t.InsertHensu(at, h);
        fillHensu();
        ssH->setActiveCell(1, int(JktEdit::FirstRowOfHensu(t, at)));
        controller_.touch();
        return;
    }
    case 2: {
        if (k < 1)
            return;
        auto h = t.HensuGyo(k);
        if (frmJKTHensuEdit::FormShow(this, 3, int(h->Kubun), *h, controller_) != 1)
            return;
        t.setHensuGyo(k, h);
        fillHensu();
        ssH->setActiveCell(1, int(JktEdit::FirstRowOfHensu(t, k)));
        controller_.touch();
        return;
    }
    default:
        (void)commonCommand(
            index, k, t.HensuCnt(),
            [this, col](qint32 v, qint32 other) { swapHensu(v, other, col); },
            [this, &t, k] {
                t.DeleteHensu(k);
                fillHensu();
                // The variable that moved up into the gap becomes active. After deleting the fifth
                // of five, k is held to 4; with none left, no cell is chosen.
                if (t.HensuCnt() > 0)
                    ssH->setActiveCell(1,
                                       int(JktEdit::FirstRowOfHensu(t, std::min(k, t.HensuCnt()))));
            });
        return;
    }
}

void frmJKTEdit::testRun()
{
    const auto& open = QuilletWindows::openers().testRun;
    // The checks come before collect, which copies the quantity and the cells into the table
    // without judging them.
    if (!open || !controller_.validate())
        return;
    // The table as the window shows it, saved or not; nothing is saved.
    controller_.collect();
    open(this, controller_.table, controller_.dbName);
}

void frmJKTEdit::cmdKohoJoken_Click()
{
    ClsJKT& t = controller_.table;
    const auto koho = t.KohoJoken();
    // Remembered now because the dialog below works on the table's own conditions object, and the
    // earlier setting cannot be read from it afterwards.
    const bool before = koho->Setteiflg == 1;
    if (!ssT->takeEdit())
        return;
    // The cells as they stand, before the columns change.
    QList<QStringList> cells;
    // The formula texts are kept aside since the columns are rebuilt and redrawn further down; the
    // rows are put back from this copy.
    for (int r = 1; r <= ssT->maxRows(); ++r) {
        QStringList row;
        for (int c = 8; c <= ssT->maxCols(); ++c)
            row << ssT->text(c, r);
        cells << row;
    }
    if (frmJKTKohoJoken::FormShow(this, 2, *koho) != 1)
        return;
    lblJokenTitle->setText(koho->Title);
    lblJokenSelNo->setText(koho->SelNo);
    // When conditions were off and stay off, the single formula column is unchanged and nothing
    // needs reshaping.
    if (before || koho->Setteiflg == 1) {
        const Grid::RedrawSuspender suspend(*ssT);
        // This takes the typed rates into the table before setupFormulaColumns redraws the rows
        // from it. The formulas are restored from the copy in cells instead.
        collectGrid();
        JktEdit::ResizeRowConditions(t);
        setupFormulaColumns();
        const Grid::LoadingGuard loading(*ssT);
        const int count = int(formulaColumns());
        for (int r = 1; r <= ssT->maxRows(); ++r) {
            // Going from three conditions with a, b, c to two leaves a and b; switching the
            // conditions off leaves a as the single formula.
            const QStringList shaped = JktEdit::ReshapeFormulaCells(cells.value(r - 1), count);
            for (int i = 0; i < count; ++i)
                ssT->setText(8 + i, r, shaped[i]);
        }
        // The second collection carries the reshaped formulas from the grid into the table, which
        // so far holds those from before.
        collectGrid();
    }
    controller_.touch();
}

void frmJKTEdit::cmdTani_Click()
{
    // The rate cell's entry is settled even though the unit lies outside the grid, because another
    // window is about to take the keyboard.
    if (!ssT->takeEdit())
        return;
    QString tani = txtTani->text();
    if (!QuilletWindows::openers().taniSel || !QuilletWindows::openers().taniSel(this, tani))
        return;
    txtTani->setText(tani);
    controller_.touch();
}

void frmJKTEdit::defaultWidths()
{
    // The defaults are where the columns start: they widen again to the
    // rows' codes and formulas.
    ui::resetColWidths(*ssT, 1, defaultWidthsOf(kTankaWidths, 19));
    ui::resetColWidths(*ssH, 1, defaultWidthsOf(kHensuWidths, 11));
}

void frmJKTEdit::openingWidths()
{
    // At loading the window has its size but its grids, on their tabs, have
    // none yet: they are fitted within the window's, and again within their
    // own once they show.
    for (Grid* grid : {ssT, ssH})
        ui::fitColumnsToContent(*grid, isVisible() ? grid->width() : width());
}

void frmJKTEdit::cmdClose_Click()
{
    // The entry in the grid is settled before the controller checks and saves, so a cell that will
    // not let go of its entry keeps the window open.
    if (!ssT->takeEdit())
        return;
    if (!controller_.requestClose(true))
        return;
    // closeEvent and reject let the window go only with this set, so it has to come before done.
    // The layout is stored while the window still stands at its size and place.
    closing_ = true;
    storeLayout();
    done(controller_.result == 0 ? Accepted : Rejected);
}

void frmJKTEdit::storeLayout()
{
    JktUiKit::storePlacement(this, kEditPlacement);
    // The array is read in full before parts of it change, since the write below puts back the
    // whole of it.
    JKTIniFileIO::SpreadWidths widths{};
    (void)JKTIniFileIO::SpreadWidthIO(3, widths);
    // Only the widths the user set are remembered, in whole characters; a
    // column the program sized is stored as 0. The stored widths of the
    // price-row grid's other columns stay as they are.
    const auto keep = [&widths](const Grid& grid, int first, int count) {
        const QList<double> user = ui::storedColWidths(grid, 1, count, ui::WidthUnits::Whole);
        // Grid columns count from 1 and the array from 0: column 1 of the variable grid, with
        // first = 19, goes to element 19.
        for (int c = 1; c <= count; ++c)
            widths[std::size_t(first + c - 1)] = qint32(user[c - 1]);
    };
    keep(*ssT, 0, kStoredTankaCols);
    keep(*ssH, 19, kStoredHensuCols);
    (void)JKTIniFileIO::SpreadWidthIO(4, widths);
}

void frmJKTEdit::closeEvent(QCloseEvent* event)
{
    // Only 閉じる and the menu close the window.
    if (!closing_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void frmJKTEdit::reject()
{
    // Esc is no way out of the editor either.
    if (closing_)
        QDialog::reject();
}

bool frmJKTEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtKSuryo) {
        if (event->type() == QEvent::FocusIn) {
            // On entry the box switches from the formatted figure to the raw one, so that the user
            // edits the figure without its separators.
            txtKSuryo->setText(kSuryoRaw_);
        } else if (event->type() == QEvent::FocusOut && !refusingKSuryo_ &&
                   ui::leftForReading(*event, {cmdClose})) {
            // Left for 閉じる, the box is read by the closing's question.
            (void)leaveKSuryo();
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool frmJKTEdit::leaveKSuryo()
{
    kSuryoRaw_ = txtKSuryo->text().trimmed();
    // What is no number stays as typed, so that the user sees what was
    // refused here and is refused again at the save; a figure shows as it is
    // kept, and the box gives back the figure kept, as it would be typed,
    // unless it was refused.
    const double value = JktEdit::KSuryoValue(kSuryoRaw_);
    // Typing 1234.5678 keeps 1234.567, cut and not rounded: the box shows that figure formatted,
    // and kSuryoRaw_ takes it plain at the end.
    txtKSuryo->setText(std::isnan(value) ? kSuryoRaw_ : VrkKiteiDec::FormatNum(value));
    if (const QString refused = JktEdit::KSuryoRefusal(kSuryoRaw_, controller_.table);
        !refused.isEmpty()) {
        // The message box takes the focus away while it is open. The flag stops that from reading
        // the box again and asking a second time.
        refusingKSuryo_ = true;
        MsgBox(refused, vbCritical, windowTitle());
        refusingKSuryo_ = false;
        ui::giveKeyboardBack(txtKSuryo);
        return false;
    }
    kSuryoRaw_ = vb::CStr(value);
    return true;
}

void frmJKTEdit::mnuUnten_Click()
{
    // A request may come without a context; a local one then serves until the window opened below
    // returns.
    QuilletContext own;
    QuilletContext& context = context_ ? *context_ : own;
    // The context may be shared with other windows, so a selection mode left on there is switched
    // off before the table is opened from the menu.
    context.untenSelectMode = false;
    QuilletWindows::openers().kihonUnten(this, context);
}

void frmJKTEdit::mnuSonryo_Click()
{
    QuilletContext own;
    QuilletWindows::openers().sonryo(this, context_ ? *context_ : own);
}
