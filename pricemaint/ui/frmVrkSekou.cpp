/*
 * Edits one construction unit price: header boxes on top, a read-only grid of its rows below, with
 * the data held in session_. Loading goes from the session to the widgets through dispTanka();
 * takeForm() carries the header back, while row commands change the session's rows directly and
 * have the window drawn again. A command therefore runs checkHeader(), then takeForm(), then its
 * change or calculation, then dispTanka(), which would otherwise overwrite what was typed. Nothing
 * reaches the caller's document until queryUnload() gets a yes and store() commits. modified_
 * decides whether that question is asked, and displaying_ keeps the program's own writes from
 * setting it.
 */
#include "pricemaint/ui/frmVrkSekou.h"

#include "base/core/StoredChanges.h"
#include "base/ui/BoxLeaving.h"
#include "base/ui/HistoryBox.h"
#include "base/ui/MemoBox.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/CVrkTanka.h"
#include "design/core/SekkeiNumber.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/core/VrkSekkeiCom2.h"
#include "design/ui/DialogParts.h"
#include "design/ui/VrkSekkeiComUi.h"
#include "design/ui/tableinput/HyoGridCommands.h"
#include "design/ui/window/frmVrkSekkeiGyoAdd.h"
#include "design/ui/window/frmVrkSekkeiSuryoInput.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "job/core/VrkKiteiDec.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/CommandLeaving.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridCellType.h"
#include "platform/ui/GridRange.h"
#include "platform/ui/StoredColWidths.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/TypedFigure.h"
#include "pricelib/ui/frmVrkHimokuView.h"
#include "pricemaint/core/SekouRows.h"
#include "pricemaint/ui/SekouDialogParts.h"
#include "pricemaint/ui/frmVrkKisotanEdit.h"
#include "pricemaint/ui/frmVrkSekouGyoEdit.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kColumns = 20;
// The first eleven columns are the ones the user sees, 1 to 11; formLoad() hides 12 to 20, which
// fillRow() fills all the same. The same number sizes the stored width list and caps the column in
// activate(), so defaultWidths() must keep one entry for each shown column.
constexpr int kShownColumns = 11;
// [設計書] SekouWindowSize and SekouSpreadColWidth.
constexpr int kPlacementKind = 12;
// Twips are 1/1440 inch, so the design width of 12000 is 8 1/3 inches. formLoad() passes these
// four to readPlacement() as the design size and the minimum size.
constexpr int kMinWidthTwips = 9015;
constexpr int kMinHeightTwips = 7290;
constexpr int kDesignWidthTwips = 12000;
constexpr int kDesignHeightTwips = 8600;

const QString kJump = QStringLiteral("ジャンプ");
const QString kRecalc = QStringLiteral("再計算");

// Takes the group commas and outer blanks off a figure, so that " 1,200 " becomes "1200" before it
// is read as a number or formatted.
QString plain(const QString& text)
{
    QString t = text;
    return t.remove(u',').trimmed();
}

} // namespace

// Builds the widgets without any price in them; formLoad() fills them once the caller has set the
// public fields. buildGuide() has to run before buildMenus(), which reads the enabled state of the
// guide's ninth button for the matching menu item.
frmVrkSekou::frmVrkSekou(QWidget* parent, SekkeiWindows windows)
    : FormDialog(parent), windows_(std::move(windows))
{
    setObjectName(QStringLiteral("frmVrkSekou"));
    setWindowTitle(QStringLiteral("施工単価の編集"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    auto* header = new QWidget(this);
    buildHeader(header);
    root->addWidget(header);
    ssT = new Grid(this);
    ssT->setObjectName(QStringLiteral("ssT"));
    root->addWidget(ssT, 1);
    buildGuide();
    root->addWidget(picGuide);
    root->setMenuBar(buildMenus());

    ssT->setMaxCols(kColumns);
    ssT->setMaxRows(0);
    ssT->setOperationMode(Grid::OperationMode::ReadOnly);
    ssT->setDefaultRowHeightPoints(15);
    const QStringList headers = {
        QStringLiteral("＊"),     QStringLiteral("ｺｰﾄﾞ"),     QStringLiteral("区分"),
        QStringLiteral("名称"),   QStringLiteral("規格"),     QStringLiteral("数量"),
        QStringLiteral("単位"),   QStringLiteral("単価"),     QStringLiteral("金額"),
        QStringLiteral("摘要"),   QStringLiteral("計算式"),   QStringLiteral("メモ"),
        QStringLiteral("細別"),   QStringLiteral("基準数量"), QStringLiteral("費目０"),
        QStringLiteral("費目１"), QStringLiteral("費目２"),   QStringLiteral("費目３"),
        QStringLiteral("費目４"), QStringLiteral("属性")};
    // Columns count from 1 and the list from 0, so column 9 takes headers[8], 金額. The list needs
    // an entry for each of the kColumns columns, and its order must match the column numbers
    // written in fillRow() and read in figuresShown() and jumpInto().
    for (int c = 1; c <= kColumns; ++c)
        ssT->setColHeaderText(c, headers[c - 1]);
    ssT->setCellType(GridRange::column(1), GridCellType::picture());
    // The pixmaps are registered under their bare names, since a cell of column 1 gets a text from
    // SekouRows::pictureOf() and not a picture of its own.
    for (const char* name : {"KisotanGyo", "SekoGyo", "FreeGyo"}) {
        const QString key = QString::fromLatin1(name);
        ssT->setImage(key,
                      QIcon(QStringLiteral(":/design_ui/images/") + key + QStringLiteral(".svg"))
                          .pixmap(16, 16));
    }
    for (int c : {6, 8, 9})
        ssT->setAlignment(GridRange::column(c), Qt::AlignRight | Qt::AlignVCenter);
    // 名称, 規格, 摘要, 計算式 and メモ give way to the codes and figures.
    for (int c : {4, 5, 10, 11, 12})
        ssT->setColKind(c, Grid::ColKind::Text);
    connect(ssT, &Grid::cellRightClicked, this, [this](int kind, int, int, const QPoint& at) {
        // One right click reports more than one kind of event; opening the menu on the release
        // alone keeps it from opening twice. popup() returns at once, so the grid's handler is not
        // held up while the menu is open.
        if (kind == Grid::RightButtonUp)
            mnuEditM->popup(at);
    });
}

frmVrkSekou::~frmVrkSekou() = default;

void frmVrkSekou::buildHeader(QWidget* panel)
{
    using namespace sekouparts;
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(0, 0, 0, 0);
    lblCode = valueLabel("lblCode", panel);
    txtMeisyo = textBox("txtMeisyo", panel, 50);
    txtKikaku = textBox("txtKikaku", panel, 50);
    cboTekiyo = tekiyoCombo("cboTekiyo", panel);
    txtMemo = dialogparts::memoBox("txtMemo", panel);
    txtSaibetu = textBox("txtSaibetu", panel, 50);
    lblKubun = valueLabel("lblKubun", panel);
    cmdKubun = dialogparts::button(QStringLiteral("変更"), "cmdKubun", panel);
    txtTani = textBox("txtTani", panel, 10);
    cmdTani = dialogparts::button(QStringLiteral("選択"), "cmdTani", panel);
    txtSuryoDay = textBox("txtSuryoDay", panel, 10, true);
    txtKSuryo = textBox("txtKSuryo", panel, 15, true);
    lblKTanka = valueLabel("lblKTanka", panel, true);
    lblKKingaku = valueLabel("lblKKingaku", panel, true);
    lblRWari = new QLabel(panel);
    lblRWari->setObjectName(QStringLiteral("lblRWari"));
    lblKaiso = valueLabel("lblKaiso", panel, true);
    lblKaiso->setMinimumWidth(40);
    // Puts a caption in the given column and its field in the next one. With an extra widget, such
    // as a 選択 button, the two share a line in which the field takes the spare width. The span
    // counts grid columns: メモ passes 3 and so runs from column 1 to column 3.
    const auto place = [&](int row, int col, const QString& caption, QWidget* w,
                           QWidget* extra = nullptr, int span = 1) {
        g->addWidget(new QLabel(caption, panel), row, col, Qt::AlignRight | Qt::AlignTop);
        if (!extra) {
            g->addWidget(w, row, col + 1, 1, span);
            return;
        }
        auto* line = new QHBoxLayout();
        line->addWidget(w, 1);
        line->addWidget(extra);
        g->addLayout(line, row, col + 1, 1, span);
    };
    auto* level = new QHBoxLayout();
    level->addWidget(lblRWari, 1);
    level->addWidget(new QLabel(QStringLiteral("現在の階層"), panel));
    level->addWidget(lblKaiso);
    place(0, 0, QStringLiteral("コード"), lblCode);
    g->addLayout(level, 0, 2, 1, 2);
    place(1, 0, QStringLiteral("名称"), txtMeisyo);
    place(1, 2, QStringLiteral("規格"), txtKikaku);
    place(2, 0, QStringLiteral("細別"), txtSaibetu);
    place(2, 2, QStringLiteral("分類区分"), lblKubun, cmdKubun);
    place(3, 0, QStringLiteral("単位"), txtTani, cmdTani);
    place(3, 2, QStringLiteral("日当り施工量"), txtSuryoDay);
    place(4, 0, QStringLiteral("基準数量"), txtKSuryo);
    place(4, 2, QStringLiteral("単価"), lblKTanka);
    place(5, 0, QStringLiteral("合計金額"), lblKKingaku);
    place(5, 2, QStringLiteral("摘要"), cboTekiyo);
    place(6, 0, QStringLiteral("メモ"), txtMemo, nullptr, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // textChanged also fires when the program calls setText(), so filling these boxes in
    // dispTanka() would count as an edit; markModified() ignores it while displaying_ is set.
    for (QLineEdit* box : {txtMeisyo, txtKikaku, txtTani, txtSaibetu})
        connect(box, &QLineEdit::textChanged, this, [this] { markModified(); });
    // A figure typed and the window closed by its close box without leaving
    // the box is a change too: the closing asks about it.
    for (QLineEdit* box : {txtKSuryo, txtSuryoDay})
        connect(box, &QLineEdit::textEdited, this, [this] { markModified(); });
    connect(txtMemo, &MemoBox::textChanged, this, [this] { markModified(); });
    connect(cboTekiyo, &QComboBox::editTextChanged, this, [this] { markModified(); });
    connect(cboTekiyo, &QComboBox::activated, this, [this] { markModified(); });
    // The two figure boxes are watched for losing the keyboard, and the total's label for a mouse
    // click, which a QLabel does not report by a signal. eventFilter() tells the cases apart by
    // event type and object.
    for (QObject* o : std::initializer_list<QObject*>{txtSuryoDay, txtKSuryo, lblKKingaku})
        o->installEventFilter(this);
    // The menus' commands leave the box holding the keyboard first, as a
    // click elsewhere does; 閉じる asks its own question.
    for (QLineEdit* box : {txtKSuryo, txtSuryoDay})
        ui::leaveBeforeCommands(box, {},
                                [this, box] { return refusing_ || headerFigureLeft(box); });
    // The remarks list is the program's from the moment a word joins it.
    connect(cboTekiyo, &HistoryBox::left, this, [this] {
        VrkSekkeiCom::TransferHistoryList(2, VrkDec::gTekiyoTbl, *cboTekiyo, sekouparts::TekiyoMax);
    });
    if (offered(cmdKubun, windows_, SekkeiWindows::Id::ShowBunruiDlg))
        connect(cmdKubun, &QPushButton::clicked, this, [this] {
            // The class is shown in a label, which has no change signal to set the flag, so it is
            // set here by hand. The unit picker below needs no such line: it works on txtTani,
            // whose textChanged is already connected.
            pickBunrui(windows_, this, *lblKubun, 1);
            modified_ = true;
        });
    if (offered(cmdTani, windows_, SekkeiWindows::Id::frmVrkTaniSel))
        connect(cmdTani, &QPushButton::clicked, this,
                [this] { pickUnit(windows_, this, *txtTani); });
}

void frmVrkSekou::buildGuide()
{
    picGuide = new QWidget(this);
    picGuide->setObjectName(QStringLiteral("picGuide"));
    auto* bar = new QHBoxLayout(picGuide);
    bar->setContentsMargins(0, 0, 0, 0);
    const std::array<const char*, 9> captions = {"行追加", "行編集", "行削除", "",        "",
                                                 "計算式", "",       "再計算", "単価検索"};
    // A button's index is the command number cmdTankaGyo_Click() switches on, and the context menu
    // in buildMenus() uses the same numbers. Number 6 gets no button, so cmdTankaGyo[6] must not
    // be used as one; number 5 gets a button that is hidden below. Renumbering one list means
    // renumbering the other and the switch.
    for (int i = 0; i < 9; ++i) {
        if (i == 6)
            continue;
        auto* b = dialogparts::button(QString::fromUtf8(captions[size_t(i)]),
                                      QStringLiteral("cmdTankaGyo%1").arg(i).toLatin1().constData(),
                                      picGuide);
        cmdTankaGyo[size_t(i)] = b;
        bar->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdTankaGyo_Click(i); });
    }
    // Buttons 3 and 4 have empty captions, so the icon and the tooltip are what tells the user
    // which way the row moves.
    cmdTankaGyo[3]->setIcon(QIcon(QStringLiteral(":/pricemaint/images/MoveUp.svg")));
    cmdTankaGyo[3]->setToolTip(QStringLiteral("上へ"));
    cmdTankaGyo[4]->setIcon(QIcon(QStringLiteral(":/pricemaint/images/MoveDown.svg")));
    cmdTankaGyo[4]->setToolTip(QStringLiteral("下へ"));
    cmdTankaGyo[5]->setVisible(false);
    bar->addSpacing(12);
    const QStringList jumps = {QStringLiteral("ｼﾞｬﾝﾌﾟ"), QStringLiteral("戻る")};
    for (int i = 0; i < 2; ++i) {
        cmdJump[size_t(i)] = dialogparts::button(
            jumps[i], QStringLiteral("cmdJump%1").arg(i).toLatin1().constData(), picGuide);
        bar->addWidget(cmdJump[size_t(i)]);
        connect(cmdJump[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdJump_Click(i); });
    }
    bar->addStretch();
    cmdClose = dialogparts::button(QStringLiteral("閉じる"), "cmdClose", picGuide);
    bar->addWidget(cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    (void)sekouparts::offered(cmdTankaGyo[8], windows_, SekkeiWindows::Id::SearchTanka);
}

QMenuBar* frmVrkSekou::buildMenus()
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("mnuBar"));
    QMenu* file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    mnuFilePrinterSet = file->addAction(QStringLiteral("ﾌﾟﾘﾝﾀ設定(&S)"));
    mnuFilePrint = file->addAction(QStringLiteral("単価表印刷(&P)"));
    file->addSeparator();
    mnuFileClose = file->addAction(QStringLiteral("閉じる(&C)"));
    QMenu* view = bar->addMenu(QStringLiteral("表示(&V)"));
    mniDispHimoku = view->addAction(QStringLiteral("費目表示(&H)"));
    QMenu* options = bar->addMenu(QStringLiteral("オプション(&O)"));
    mnuOptColW = options->addAction(QStringLiteral("項目幅初期値(&W)"));

    using sekouparts::offered;
    // Every command but 閉じる, whose question reads the boxes itself, leaves
    // the box holding the keyboard first.
    if (offered(mnuFilePrinterSet, windows_, SekkeiWindows::Id::ShowPrinterSetup))
        ui::connectCommand(mnuFilePrinterSet, this, [this] {
            SekkeiWindows::Call call;
            windows_.open(SekkeiWindows::Id::ShowPrinterSetup, this, call);
        });
    if (offered(mnuFilePrint, windows_, SekkeiWindows::Id::frmVrkPrtTankahyo))
        ui::connectCommand(mnuFilePrint, this, [this] { mnuFilePrint_Click(); });
    connect(mnuFileClose, &QAction::triggered, this, &QWidget::close);
    ui::connectCommand(mniDispHimoku, this, [this] { mniDispHimoku_Click(); });
    ui::connectCommand(mnuOptColW, this, [this] { mnuOptColW_Click(); });

    // The grid's context menu; it is not in the menu bar.
    mnuEditM = new QMenu(QStringLiteral("明細用のメニュー"), this);
    mnuEditM->setObjectName(QStringLiteral("mnuEditM"));
    const std::array<const char*, 9> items = {"行追加", "行編集", "行削除", "上へ",    "下へ",
                                              "計算式", "欠番",   "再計算", "単価検索"};
    // All nine items are created so that the index stays equal to the command number; 5 and 6 are
    // merely hidden, and the switch in cmdTankaGyo_Click() does nothing for them.
    for (int i = 0; i < 9; ++i) {
        QAction* a = mnuEditM->addAction(QString::fromUtf8(items[size_t(i)]));
        mnuEditMItem[size_t(i)] = a;
        a->setVisible(i != 5 && i != 6);
        ui::connectCommand(a, this, [this, i] { cmdTankaGyo_Click(i); });
    }
    // The item follows its button, so 単価検索 is offered in both places or in neither.
    mnuEditMItem[8]->setEnabled(cmdTankaGyo[8]->isEnabled());
    mnuEditM->addSeparator();
    const QStringList jumps = {QStringLiteral("ｼﾞｬﾝﾌﾟ"), QStringLiteral("戻る")};
    for (int i = 0; i < 2; ++i) {
        mnuEditMJump[size_t(i)] = mnuEditM->addAction(jumps[i]);
        ui::connectCommand(mnuEditMJump[size_t(i)], this, [this, i] { cmdJump_Click(i); });
    }
    return bar;
}

// The result of exec() is dropped: the answer is Status, which queryUnload() sets on the way out,
// 6 when the changes were stored in the caller's document and 7 otherwise.
int frmVrkSekou::showModal()
{
    exec();
    return Status;
}

// One width for each shown column, first to eleventh. formLoad() falls back on them and 項目幅初期値
// returns to them.
QList<double> frmVrkSekou::defaultWidths()
{
    return {3, 9, 5, 18, 18, 8, 5, 10, 10, 14, 20};
}

// Restores widths and placement, opens the session on the caller's document and shows the price.
// FirstTankaIdx, FirstKaisoFukasa and sekkei must be set by then. Without a document the session
// is not opened, and dispTanka() shows an empty grid when the session has no valid price.
void frmVrkSekou::formLoad()
{
    QList<double> widths(kShownColumns, 0.0);
    VrkIniFileIO::SpreadColWidths(VrkIniFileIO::ModeRead, widths, kPlacementKind);
    // Only the widths the user set were stored (the others 0): a text takes
    // its width back, every other column its default, which the grid widens
    // to what the rows hold.
    ui::restoreColWidths(*ssT, 1, widths, defaultWidths());
    HyoGridCommands::readPlacement(this, kPlacementKind, kDesignWidthTwips, kDesignHeightTwips,
                                   kMinWidthTwips, kMinHeightTwips);
    {
        // Loading the remembered remarks can change the combo's text, and displaying_ is not yet
        // set here; with its signals blocked the load does not reach markModified().
        const QSignalBlocker quiet(cboTekiyo);
        VrkSekkeiCom::TransferHistoryList(1, VrkDec::gTekiyoTbl, *cboTekiyo, sekouparts::TekiyoMax);
    }
    {
        ui::BusyScope busy;
        if (sekkei)
            session_.open(*sekkei, FirstTankaIdx, FirstKaisoFukasa);
        dispTanka();
    }
    // Cleared last, after the filling, so that a window opened and closed untouched asks nothing.
    modified_ = false;
    for (int c = kShownColumns + 1; c <= kColumns; ++c)
        ssT->setColHidden(c, true);
}

void frmVrkSekou::markModified()
{
    if (!displaying_)
        modified_ = true;
}

// Shows the session's current price in the header and the grid, replacing whatever the boxes hold.
// What the user typed must have gone through takeForm() before this is called, or it is lost. The
// flag displaying_ has to be cleared on each way out, the early return included; left set, it
// would make markModified() deaf to later edits.
void frmVrkSekou::dispTanka()
{
    displaying_ = true;
    lblKaiso->setText(QString::number(session_.currentLevel()));
    if (!session_.valid()) {
        ssT->setMaxRows(0);
        displaying_ = false;
        return;
    }
    const CVrkSekouTan& shown = session_.shown();
    const CSekou& s = shown.Sekou;
    lblCode->setText(s.CODE);
    txtMeisyo->setText(s.Name);
    txtKikaku->setText(s.kikaku);
    cboTekiyo->setEditText(s.Tekiyou);
    txtMemo->setText(s.memo);
    txtSaibetu->setText(s.saibetu);
    lblKubun->setText(s.Kubun);
    txtTani->setText(s.Tani);
    txtSuryoDay->setText(VrkKiteiDec::FormatFixed(plain(s.SekouRyou), 3, 15));
    // A 基準数量 kept as 0 (0.0004) shows as the 1 the price is divided by
    // and stored with, as the question before the store names it.
    txtKSuryo->setText(SekouRows::baseQuantity(s.amount));
    lblKTanka->setText(SekouRows::money(s.tanka));
    lblKKingaku->setText(SekouRows::money(s.total));
    lblRWari->setText(VrkSekkeiCom::RWariCaption(shown.RWari, QString::number(shown.RWariHyo)));
    {
        // Emptying the grid before sizing it drops the old rows with their contents, so nothing of
        // the former price shows through. The two guards cover the filling and end with this
        // block, before a cell is made active.
        Grid::RedrawSuspender quiet(*ssT);
        Grid::LoadingGuard loading(*ssT);
        ssT->setMaxRows(0);
        ssT->setMaxRows(int(s.gyo.size()));
        for (qsizetype i = 0; i < s.gyo.size(); ++i)
            fillRow(int(i + 1), s.gyo[i]);
    }
    if (ssT->maxRows() > 0)
        activate(1, 1);
    // Read back from the widgets, so it must come after they are filled: the session gets the
    // figures as the user sees them, formatted, as the base for naming later changes.
    session_.noteDisplayed(session_.currentIndex(), figuresShown());
    displaying_ = false;
}

SekouEditSession::Figures frmVrkSekou::figuresShown() const
{
    SekouEditSession::Figures figures{lblKTanka->text(), lblKKingaku->text(), {}};
    figures.rows.reserve(ssT->maxRows());
    for (int line = 1; line <= ssT->maxRows(); ++line)
        figures.rows.append(ssT->text(9, line));
    return figures;
}

// Tells the session what is on screen now. It is called just before the price is left or
// recalculated as a trial, because the unit price may have changed since dispTanka() when the base
// quantity was edited.
void frmVrkSekou::noteShown()
{
    if (session_.valid())
        session_.noteShown(session_.currentIndex(), figuresShown());
}

// Writes one row into the grid; line counts from 1, while the rows in the price count from 0. The
// grid is for showing: apart from the code in column 2 and the amount in column 9, its cells are
// not read back, so a change to a row has to be made in the session.
void frmVrkSekou::fillRow(int line, const CGyo& g)
{
    ssT->setRowHeightPoints(line, 15);
    ssT->setText(1, line, SekouRows::pictureOf(g.CODE));
    ssT->setText(2, line, g.CODE);
    ssT->setText(3, line, g.Kubun);
    ssT->setText(4, line, g.Name);
    ssT->setText(5, line, g.kikaku);
    ssT->setText(6, line, SekouRows::rowQuantity(g));
    ssT->setText(7, line, g.Tani);
    ssT->setText(8, line, SekouRows::rowPrice(g));
    ssT->setText(9, line, SekouRows::money(g.total));
    ssT->setText(10, line, g.Tekiyou);
    ssT->setText(11, line, g.siki);
    ssT->setText(12, line, g.memo);
    ssT->setText(13, line, g.saibetu);
    ssT->setText(14, line, g.AmountKj);
    // The cost items start at column 15, so five of them fill 15 to 19. Column 20 belongs to 属性: a
    // sixth item would land there and be overwritten by the next line.
    for (int i = 0; i < CHimoku::Count(); ++i)
        ssT->setText(15 + i, line, g.Himokus[size_t(i)].Gaku);
    ssT->setText(20, line, QString::number(g.Attrib));
}

void frmVrkSekou::activate(int line, int col)
{
    if (line < 1 || line > ssT->maxRows())
        return;
    ssT->setActiveCell(std::clamp(col, 1, kShownColumns), line);
}

// The gate before each command that uses the header. It stops at the first box that fails, shows
// the message, puts the keyboard there and returns false; the caller must then leave without
// calling takeForm(). Besides checking, it brings the unit price up to date, so it can change the
// screen and set modified_.
bool frmVrkSekou::checkHeader()
{
    const auto refuse = [this](const QString& text, QWidget* field) {
        MsgBox(text, vbCritical, windowTitle());
        field->setFocus();
        return false;
    };
    if (txtMeisyo->text().isEmpty())
        return refuse(QStringLiteral("名称を入力して下さい"), txtMeisyo);
    if (vb::TypedFigure::read(txtKSuryo->text()).isEmpty())
        return refuse(QStringLiteral("数量を入力して下さい"), txtKSuryo);
    // The figures are read again as the boxes hold them, by the reading of
    // their leaving: "abc" is refused here as it is there, never taken as 0,
    // nor a 基準数量 of 0 as 1.
    if (!figureLeft(txtKSuryo) || !figureLeft(txtSuryoDay))
        return false;
    // 単価 follows the 基準数量 just read, as leaving the box makes it: the
    // command copies it into the price, and 単価表印刷 prints it without a
    // recalculation.
    showUnitPrice();
    if (txtTani->text().isEmpty())
        return refuse(QStringLiteral("単位を入力して下さい"), txtTani);
    return true;
}

// Has the box read by the rule that belongs to it and returns whether the figure was accepted.
// refusing_ is set meanwhile because the refusal's message takes the keyboard away, and that
// FocusOut would otherwise start the same reading again from eventFilter(). On a refusal the
// keyboard goes back to the box before the flag is cleared.
bool frmVrkSekou::figureLeft(QLineEdit* box)
{
    refusing_ = true;
    const bool held = box == txtKSuryo ? sekouparts::baseQuantityLeft(*box, windowTitle())
                                       : sekouparts::quantityLeft(*box, windowTitle(),
                                                                  QStringLiteral("日当り施工量"));
    if (!held) {
        box->setFocus();
        ui::giveKeyboardBack(box);
    }
    refusing_ = false;
    return held;
}

// The reading for a box that is really being left, by focus or by a menu command. The unit price
// depends on the base quantity alone of the two, so the daily quantity does not touch it, and a
// refused quantity leaves the old unit price standing.
bool frmVrkSekou::headerFigureLeft(QLineEdit* box)
{
    const bool held = figureLeft(box);
    if (held && box == txtKSuryo)
        showUnitPrice();
    modified_ = true;
    return held;
}

// Copies the header's widgets into the session's current price. The rows are not read from the
// grid, since the commands change them in the session. It checks nothing, so checkHeader() comes
// first; with no valid price it does nothing.
void frmVrkSekou::takeForm()
{
    if (!session_.valid())
        return;
    CSekou& s = session_.shown().Sekou;
    // The typed word is handed to the list before the text is read for the price, so the two
    // agree.
    cboTekiyo->takeTypedWord();
    s.Name = txtMeisyo->text();
    s.kikaku = txtKikaku->text();
    s.Tekiyou = cboTekiyo->currentText();
    s.memo = txtMemo->text();
    s.saibetu = txtSaibetu->text();
    s.Kubun = lblKubun->text();
    s.Tani = txtTani->text();
    s.SekouRyou = txtSuryoDay->text();
    s.amount = txtKSuryo->text();
    s.tanka = lblKTanka->text();
    s.total = lblKKingaku->text();
    // Every row is stamped with the code of the price it belongs to and loses its KanriNo, rows
    // just added or copied back from the editor included, the next time the form is taken.
    for (CGyo& g : s.gyo) {
        g.KanriNo = 0;
        g.pCode = lblCode->text();
    }
}

// Works the unit price out from the total and the base quantity as both stand on screen. Callers
// read the quantity box first. Only a result that differs from the text already there counts as a
// change, so checkHeader() can call this each time without making an untouched price look edited.
void frmVrkSekou::showUnitPrice()
{
    const QString before = lblKTanka->text();
    lblKTanka->setText(SekouRows::unitPrice(lblKKingaku->text(), txtKSuryo->text()));
    if (lblKTanka->text() != before)
        markModified();
}

// A click on the total works out the unit price again, and a figure box losing the keyboard is
// read. The event is passed on to the base class in each case, so the widgets still handle it
// themselves.
bool frmVrkSekou::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (watched == lblKKingaku) {
            // The unit price comes from 基準数量 as the box is read: a figure
            // refused there gives none.
            if (figureLeft(txtKSuryo))
                showUnitPrice();
            markModified();
        }
        break;
    case QEvent::FocusOut: {
        // Left for 閉じる, the figures are read by the closing's question.
        if (refusing_ || !ui::leftForReading(*event, {cmdClose}))
            break;
        if (watched == txtKSuryo || watched == txtSuryoDay)
            (void)headerFigureLeft(static_cast<QLineEdit*>(watched));
        break;
    }
    default:
        break;
    }
    return FormDialog::eventFilter(watched, event);
}

// Recalculates the shown price through the session and returns whether it worked; on failure the
// user has already been told. The busy state ends with the inner block, before the message box
// opens and needs the user.
bool frmVrkSekou::recalcWhole()
{
    int status = 0;
    {
        ui::BusyScope busy({ssT, picGuide});
        status = session_.recalcShown();
    }
    if (status == 0)
        return true;
    VrkSekkeiCom::showCalcFailure(session_.work(), kRecalc);
    return false;
}

// Lets the user choose a price from the price files. A caller that set explore has its own chooser
// used instead; otherwise the folders come from the title of the working document. addRow() passes
// mode 0 for a basic price and 3 for the other kind. False means nothing was picked.
bool frmVrkSekou::explorePrice(int mode, TankaObject& picked)
{
    if (explore)
        return explore(mode, QString(), picked);
    const CVrkKojiTitle& title = session_.work().Title;
    return VrkSekkeiCom::ExploreTanka(mode, 3, QString(), title.kisotanfol, title.sekotanfol,
                                      title.corvanfol, picked);
}

// ---------------------------------------------------------------- commands

void frmVrkSekou::cmdTankaGyo_Click(int index)
{
    if (!checkHeader() || !session_.valid())
        return;
    const int count = ssT->maxRows();
    // Becomes 0 when the grid is empty or no existing row is active. The commands that need a row
    // test for that and do nothing; adding and recalculating go on without one.
    const int line =
        count > 0 && ssT->activeRow() >= 1 && ssT->activeRow() <= count ? ssT->activeRow() : 0;
    const int col = ssT->activeCol();
    int next = line;
    bool done = false;
    {
        // Held over the whole command, its dialogs included, and released before the result is
        // shown.
        Grid::RedrawSuspender quiet(*ssT);
        switch (index) {
        case 0:
            done = addRow();
            // Read after addRow(), so it is the number of the row just appended: with four rows
            // before, it is 5.
            next = int(session_.shown().Sekou.gyo.size());
            break;
        case 1:
            done = line > 0 && editRow(line);
            break;
        case 2:
            done = line > 0 && deleteRow(line, next);
            break;
        case 3:
            done = line > 0 && moveRow(line, -1, next);
            break;
        case 4:
            done = line > 0 && moveRow(line, 1, next);
            break;
        case 7:
            // Recalculating has no step of its own here: once the header is taken, the common part
            // below does the work.
            takeForm();
            done = true;
            break;
        case 8:
            done = line > 0 && searchRow(line);
            break;
        default:
            break;
        }
    }
    if (!done)
        return;
    modified_ = true;
    // Adding and editing can bring in or change prices below this one, and 再計算 asks for it
    // outright, so these recalculate the whole. Deleting, moving and searching touch the shown
    // price's own rows, for which calculating it alone is enough.
    if (index == 0 || index == 1 || index == 7) {
        (void)recalcWhole();
    } else {
        int status = 0;
        {
            ui::BusyScope busy({ssT, picGuide});
            status = session_.calcShownAlone();
        }
        if (status != 0)
            VrkSekkeiCom::showCalcFailure(session_.work(), QStringLiteral("計算"));
    }
    dispTanka();
    // dispTanka() leaves the first cell active, so the row the command ended on is set afterwards,
    // in the column the user was in.
    activate(next, col);
}

// Adds a row at the end. For kinds 1 and 2 the user picks a price, it is brought into the working
// document, and a quantity is asked for; the other kinds get a ready-made row. Each cancel or
// failure returns before the append, so the row list is then as it was, though the header has been
// taken from the boxes.
bool frmVrkSekou::addRow()
{
    frmVrkSekkeiGyoAdd kindDialog(this);
    kindDialog.exetype = 1;
    if (kindDialog.showModal() != 1)
        return false;
    takeForm();
    const QString title = QStringLiteral("行追加");
    const QString pCode = session_.shown().Sekou.CODE;
    CVrkSekkei& work = session_.work();
    CGyo row;
    switch (kindDialog.gyotype) {
    case 1:
    case 2: {
        const bool basic = kindDialog.gyotype == 1;
        TankaObject picked;
        if (!explorePrice(basic ? 0 : 3, picked))
            return false;
        QString code;
        // The picked object is one of several types. If it holds neither of these two the code
        // stays empty, and the row is given up.
        QString unit;
        if (const auto* k = std::get_if<CKisotan>(&picked)) {
            code = k->CODE;
            unit = k->Tani;
        } else if (const auto* s = std::get_if<CSekou>(&picked)) {
            code = s->CODE;
            unit = s->Tani;
        }
        if (code.isEmpty())
            return false;
        // The starting level tells the calculation how deep this price lies. The import runs at
        // the level shown; the imported construction price hangs below it, so its own
        // recalculation starts one deeper, e.g. at 3 when level 2 is shown.
        work.KaisoFukasa_Start = session_.currentLevel();
        if (work.Get1Tanka_fromTankaDB(session_.side(), TankaSetteihouhou, code, RWari, RWariHyo) !=
            0) {
            VrkSekkeiCom::showCalcFailure(work, title);
            return false;
        }
        QString found;
        if (basic) {
            // The search answers with a position counted from 1, and anything below 1 means not
            // found, hence the at - 1 when the list is read.
            const int at = CVrkSekkei::CheckKisotan_inCollection(session_.kisoTan(), code);
            if (at < 1) {
                MsgBox(QStringLiteral("基礎単価が取り込めません"), vbCritical, title);
                return false;
            }
            found = session_.kisoTan()[at - 1].kisotan.CODE;
        } else {
            const int at =
                CVrkSekkei::CheckSekoutan_inCollection(session_.sekouTan(), code, RWari, RWariHyo);
            if (at < 1) {
                MsgBox(QStringLiteral("施工単価が取り込めません"), vbCritical, title);
                return false;
            }
            work.KaisoFukasa_Start = session_.currentLevel() + 1;
            int status = 0;
            {
                ui::BusyScope busy({ssT, picGuide});
                status = work.ReCalcSekouTan(session_.side(), session_.sekouTan()[at - 1]);
            }
            if (status != 0) {
                VrkSekkeiCom::showCalcFailure(work, kRecalc);
                return false;
            }
            found = session_.sekouTan()[at - 1].Sekou.CODE;
        }
        frmVrkSekkeiSuryoInput quantity(this);
        quantity.Suryo = QStringLiteral("0");
        quantity.Tani = unit;
        if (quantity.showModal() != 1)
            return false;
        row = SekouRows::pickedRow(found, quantity.Suryo, basic ? 0 : 1, pCode);
        break;
    }
    default:
        if (!SekouRows::makeRow(kindDialog.gyotype, pCode, row))
            return false;
        break;
    }
    // The shown price is fetched anew here and not kept from the start of the method: the import
    // may have added to the collection that holds it, and an older reference could point at memory
    // no longer in use.
    session_.shown().Sekou.gyo.append(row);
    return true;
}

// Lets the user edit one row in its own dialog and copies the result back unless the dialog
// answers 2. On that answer the copy is dropped, so the rows stay as they were.
bool frmVrkSekou::editRow(int line)
{
    takeForm();
    const QString before = session_.shown().Sekou.gyo[line - 1].CODE;
    const int kind = VrkSubFromVrk4::GetCodeKind(before);
    // Kinds 1 and 2 are the codes jumpInto() finds as basic and construction prices. For other
    // kinds oldCode stays empty, and the references in formulas are left alone below.
    const QString oldCode = kind == 1 || kind == 2 ? before : QString();
    // The editor works on a price of its own: choosing a price again may add
    // to the collections that hold the shown one.
    CVrkSekouTan edited;
    VrkSekkeiCom::CopySekouTan(session_.shown(), edited);
    frmVrkSekouGyoEdit editor(this, windows_);
    editor.TankaSetteihouhou = TankaSetteihouhou;
    editor.sekkei = &session_.work();
    editor.tanka = &edited;
    editor.CurKaisoFukasa = session_.currentLevel();
    editor.CurRow = line;
    editor.explore = explore;
    if (editor.showModal() == 2)
        return false;
    // Taken after the dialog has closed, for the same reason the dialog works on a copy.
    CSekou& s = session_.shown().Sekou;
    VrkSekkeiCom::CopySekouTan(edited, session_.shown());
    const QString after = s.gyo[line - 1].CODE;
    // Formulas of this price may name the row by its code. If the row went from code A to code B,
    // they are rewritten from A to B, so that they still point at the same row.
    if (!oldCode.isEmpty() && after != oldCode)
        VrkSekkeiCom2::ReplaceSikiRefs(s, oldCode, after);
    return true;
}

// Removes the row after asking, and sets next to the row that should be active afterwards. A row
// used by a formula is refused before the question, since the formula would lose what it refers
// to.
bool frmVrkSekou::deleteRow(int line, int& next)
{
    takeForm();
    QList<CGyo>& rows = session_.shown().Sekou.gyo;
    if (SekouRows::deleteRefused(rows, line)) {
        MsgBox(QStringLiteral("この単価は計算式で使用されているため削除できません\n"
                              "先に、計算式を修正してください"),
               vbCritical, QStringLiteral("行削除"));
        return false;
    }
    // The row is named: a right-click makes the row under the pointer the
    // one deleted, and the user sees which before it goes.
    const QString name = rows[line - 1].Name.trimmed();
    const QString row = name.isEmpty()
                            ? QStringLiteral("（%1 行目）").arg(line)
                            : QStringLiteral("（%1 行目　%2）").arg(QString::number(line), name);
    const QString prompt =
        VrkSubFromVrk4::GetCodeKind(rows[line - 1].CODE) == 4
            ? QStringLiteral("この行は、条件単価の運転単価から自動的に作成されたもので\n"
                             "「行追加」では作成できません\n\n削除してよろしいですか？\n") +
                  row
            : QStringLiteral("指定行を削除します\n") + row;
    if (MsgBox(prompt, vbExclamation | vbOKCancel, windowTitle()) != vbOK)
        return false;
    rows.removeAt(line - 1);
    // The row that moved up takes the place of the deleted one: deleting row 2 of 4 leaves 2
    // active, deleting row 4 of 4 gives 3, and deleting the only row gives 0, which activate()
    // ignores.
    next = std::min(line, int(rows.size()));
    return true;
}

// Swaps the row with its neighbour; step is -1 for up and 1 for down. At either end there is no
// partner (row 1 moved up gives 0), and the command ends quietly without taking the form. A move
// is refused when a formula refers to a row whose number would change.
bool frmVrkSekou::moveRow(int line, int step, int& next)
{
    QList<CGyo>& rows = session_.shown().Sekou.gyo;
    const int partner = line + step;
    if (partner < 1 || partner > rows.size())
        return false;
    takeForm();
    if (SekouRows::moveRefused(rows, line, partner)) {
        MsgBox(QStringLiteral("計算式で使用されている行の行番号が変わるので移動できません\n"
                              "先に、計算式を修正してください"),
               vbCritical, QStringLiteral("行移動"));
        return false;
    }
    rows.swapItemsAt(line - 1, partner - 1);
    next = partner;
    return true;
}

// Replaces a row's price with one the user finds in the search window. The row travels there in a
// throwaway sheet of one row, and the window leaves its find in that same first row. The session
// tries the find before taking it, so a failure returns false with the row unchanged.
bool frmVrkSekou::searchRow(int line)
{
    takeForm();
    const CGyo& g = session_.shown().Sekou.gyo[line - 1];
    if (!SekouRows::searchAllowed(g)) {
        MsgBox(QStringLiteral("指定された行は、単価検索による単価の入れ替えはできません"),
               vbCritical, QStringLiteral("単価検索"));
        return false;
    }
    // The search takes its source row as row 1 of a sheet's side.
    CVrkTanka probe;
    CVrkTankaGyo source;
    source.Code = g.CODE;
    source.meisyo = g.Name;
    source.Kikaku = g.kikaku;
    source.Tani = g.Tani;
    // The price the row is priced on; one that is no number goes as it
    // stands: as 0 it would show a price the row does not have.
    const QString price = sekkeinum::rowPrice(g);
    // A readable price loses its commas and is written in the common form of numbers, so "1,200"
    // goes through as the number 1200.
    source.tanka =
        vb::CheckedStoredNumber(price) ? sekkeinum::text(sekkeinum::num(plain(price))) : price;
    source.Tekiyo = g.Tekiyou;
    source.Kubun = g.Kubun;
    probe.Gen.gyo = {source};
    SekkeiWindows::Call call;
    call.sekkei = &session_.work();
    call.tanka = &probe;
    call.kind = 0;
    // The window must answer 1 and still have a row in the sheet; without the second test, reading
    // the first row below would fail on an empty list.
    if (windows_.open(SekkeiWindows::Id::SearchTanka, this, call) != 1 || probe.Gen.gyo.isEmpty())
        return false;
    const CVrkTankaGyo& found = probe.Gen.gyo[0];
    // Tried before it is taken: a price the unit price cannot hold leaves the
    // row as it was, where it stayed beside its old amount and every later
    // save was refused.
    int status = 0;
    {
        ui::BusyScope busy({ssT, picGuide});
        status = session_.adoptSearched(
            line, {found.meisyo, found.Kikaku, found.Tani, found.tanka, found.Tekiyo});
    }
    if (status != 0) {
        VrkSekkeiCom::showCalcFailure(session_.work(), QStringLiteral("計算"));
        return false;
    }
    return true;
}

void frmVrkSekou::cmdJump_Click(int index)
{
    if (index == 0)
        jumpInto();
    else
        goBack();
}

// Opens the price behind the active row. A basic price is edited in its own dialog and this window
// stays on its price; a construction price becomes the shown one, and goBack() returns from it. A
// row with neither kind of code gets a message.
void frmVrkSekou::jumpInto()
{
    if (!session_.valid())
        return;
    const int count = ssT->maxRows();
    const int line =
        count > 0 && ssT->activeRow() >= 1 && ssT->activeRow() <= count ? ssT->activeRow() : 0;
    const int col = ssT->activeCol();
    const QString code = line > 0 ? ssT->text(2, line) : QString();
    switch (VrkSubFromVrk4::GetCodeKind(code)) {
    case 1: {
        const int at = CVrkSekkei::CheckKisotan_inCollection(session_.kisoTan(), code);
        if (at < 1) {
            MsgBox(QStringLiteral("工事内に基礎単価がありません"), vbCritical, kJump);
            return;
        }
        // What was typed into the header belongs to the price that is
        // recalculated and shown again.
        if (!checkHeader())
            return;
        takeForm();
        frmVrkKisotanEdit editor(this, windows_);
        // The dialog gets a pointer to the entry in the session's list, not to a copy, so that
        // list must not grow or shrink while the dialog is open.
        editor.kisotan = &session_.kisoTan()[at - 1];
        // The shown price must hold the edited one before it is taken.
        editor.check = [this, at](const CKisotan& edited) {
            return session_.basicRefusal(at, edited);
        };
        if (editor.showModal() != 1)
            return;
        // The edited basic price belongs to the working document, so closing has to ask about it
        // even if the header and the rows were not touched.
        modified_ = true;
        if (recalcWhole()) {
            dispTanka();
            activate(line, col);
        }
        return;
    }
    case 2: {
        if (!checkHeader())
            return;
        takeForm();
        // Comes after checkHeader(), which may have changed the unit price, and before jumpTo(),
        // which changes the current price: noteShown() files the figures under the current index.
        noteShown();
        // The code alone does not settle which entry is meant: RWari and RWariHyo take part in the
        // search too, so the same code can stand in the list under other values of them.
        const int at =
            CVrkSekkei::CheckSekoutan_inCollection(session_.sekouTan(), code, RWari, RWariHyo);
        if (at < 1) {
            MsgBox(QStringLiteral("工事内に施工単価がありません"), vbCritical, kJump);
            return;
        }
        session_.jumpTo(at, line);
        dispTanka();
        return;
    }
    default:
        MsgBox(QStringLiteral("指定行には単価が設定されていません"), vbCritical, kJump);
        return;
    }
}

// Returns to the price the last jump came from. The way back recalculates, so it is done first as
// a trial; a failed calculation, or a no to the changes it would make, leaves the user on the
// price shown now.
void frmVrkSekou::goBack()
{
    if (session_.history().isEmpty()) {
        MsgBox(QStringLiteral("これより前の履歴はありません"), vbCritical, QStringLiteral("戻る"));
        return;
    }
    if (!checkHeader())
        return;
    takeForm();
    noteShown();
    const int col = ssT->activeCol();
    SekouEditSession::Trial trial;
    {
        ui::BusyScope busy({ssT, picGuide});
        trial = session_.tryBack();
    }
    if (trial.status != 0) {
        VrkSekkeiCom::showCalcFailure(trial.work, kRecalc);
        return;
    }
    // The price left and the ones below it are not shown again: a figure
    // the recalculation changes is named before it is taken.
    if (!storedchanges::confirm(trial.changes, windowTitle()))
        return;
    int row = 0;
    // back() sets row for the price it returns to, so that a row can be made active again after
    // the redraw, which selects the first one.
    session_.back(std::move(trial), row);
    dispTanka();
    activate(row, col);
}

// Shows the price's cost items in a view, after a recalculation so that they fit the rows. If the
// user refuses the changed figures or the calculation fails, the view does not open.
void frmVrkSekou::mniDispHimoku_Click()
{
    if (!session_.valid() || !checkHeader())
        return;
    takeForm();
    // A view: what its recalculation would put in place of a figure shown is
    // asked about first, as the store asks it, and taken only on はい.
    std::optional<SekouEditSession::Trial> trial = askedTrial(QStringLiteral("再計算"));
    if (!trial)
        return;
    // Figures taken on はい are the window's to store at its close.
    if (!trial->changes.isEmpty())
        markModified();
    session_.take(std::move(*trial));
    {
        Melwick::frmVrkHimokuView view(this);
        view.Himokus = session_.shown().Sekou.Himokus;
        view.exec();
    }
    dispTanka();
}

// Prints from the session's working document and not from the caller's, so edits not yet stored
// are printed too. The header is taken first for that reason; no recalculation is made. The price
// is named by its index in the session, written as text.
void frmVrkSekou::mnuFilePrint_Click()
{
    if (!session_.valid() || !checkHeader())
        return;
    takeForm();
    // The print reads the working document: it shows what is on screen.
    SekkeiWindows::Call call;
    call.sekkei = &session_.work();
    call.kind = 2;
    call.dataKey = QString::number(session_.currentIndex());
    windows_.open(SekkeiWindows::Id::frmVrkPrtTankahyo, this, call);
}

void frmVrkSekou::mnuOptColW_Click()
{
    // The defaults are where the columns start: they widen again to the
    // rows' codes and figures.
    ui::resetColWidths(*ssT, 1, defaultWidths());
}

// Recalculates as a trial and asks the user about each figure that would change; action is the
// word for what is about to happen. It returns the trial when it may be taken, and nothing when
// the calculation failed or the user refused. Until the caller takes or commits the trial, the
// session keeps its state.
std::optional<SekouEditSession::Trial> frmVrkSekou::askedTrial(const QString& action)
{
    noteShown();
    SekouEditSession::Trial trial;
    {
        ui::BusyScope busy({ssT, picGuide});
        trial = session_.tryCommit();
    }
    if (trial.status != 0) {
        VrkSekkeiCom::showCalcFailure(trial.work, kRecalc);
        return std::nullopt;
    }
    // The window shows a price as the job holds it until it is calculated:
    // what the recalculation would put in place of a figure shown, or of one
    // the job holds of a price below it, is named first.
    if (!storedchanges::confirm(trial.changes, windowTitle(), action))
        return std::nullopt;
    return trial;
}

// Commits the recalculated prices into the caller's document. sekkei must not be null here;
// queryUnload() tests it first. False means that nothing was committed and the window should stay
// open.
bool frmVrkSekou::store()
{
    std::optional<SekouEditSession::Trial> trial = askedTrial(QStringLiteral("保存"));
    if (!trial)
        return false;
    session_.commit(std::move(*trial), *sekkei);
    return true;
}

// Decides whether the window may close, and sets Status. Cancel, a refused header or a failed
// store returns false, which leaves the window and its edits in place. On yes the header goes
// through the same check and takeForm() as for a command, then store(). Without a document there
// is nothing to store into, and the answer is 7.
bool frmVrkSekou::queryUnload()
{
    if (modified_) {
        const int answer = MsgBox(QStringLiteral("修正を有効にしますか"),
                                  vbQuestion | vbYesNoCancel, windowTitle());
        if (answer == vbCancel)
            return false;
        if (answer == vbYes) {
            if (!checkHeader())
                return false;
            takeForm();
            if (sekkei && !store())
                return false;
            Status = sekkei ? 6 : 7;
        } else {
            Status = 7;
        }
    } else {
        Status = 7;
    }
    // Reached only when the window really closes, with or without storing: the remarks, the
    // placement and the column widths are kept even if the user answered no to the changes.
    sekouparts::saveTekiyo(cboTekiyo);
    HyoGridCommands::writePlacement(this, kPlacementKind);
    // Only the widths the user set are remembered; a column the program
    // sized is stored as 0.
    QList<double> widths = ui::storedColWidths(*ssT, 1, kShownColumns);
    VrkIniFileIO::SpreadColWidths(VrkIniFileIO::ModeWrite, widths, kPlacementKind);
    return true;
}
