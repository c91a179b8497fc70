#include "pricelib/ui/frmVrkSekou.h"

#include "base/core/StoredChanges.h"
#include "base/ui/BoxLeaving.h"
#include "base/ui/CCText.h"
#include "base/ui/HistoryBox.h"
#include "base/ui/MemoBox.h"
#include "base/ui/RowNaming.h"
#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/CommandLeaving.h"
#include "platform/ui/Grid.h"
#include "platform/ui/StoredColWidths.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/Currency.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/CVrkCalc.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/IF_VRK.h"
#include "pricelib/core/Interface.h"
#include "pricelib/core/RowReferences.h"
#include "pricelib/ui/EditorSupport.h"
#include "pricelib/ui/IF_VRK.h"
#include "pricelib/ui/LibraryEditors.h"
#include "pricelib/ui/frmVrkEq.h"
#include "pricelib/ui/frmVrkGyo.h"
#include "pricelib/ui/frmVrkHimokuView.h"
#include "pricelib/ui/frmVrkPrtSekoTan.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <numeric>

namespace Melwick {

namespace {

constexpr int MinWidthTwips = 9300;
constexpr int MinHeightTwips = 5000;
constexpr int Columns = 11;
const QString Question = QStringLiteral(" よろしいですか？");

QLineEdit* lineBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton* button(QWidget* parent, const QString& caption, const char* name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QString pictureOf(const QString& code)
{
    switch (IF_VRK::GetCodeKind(code)) {
    case 1:
        return QStringLiteral("Note");
    case 2:
        return QStringLiteral("Close");
    case 3:
        return QStringLiteral("CloseG");
    default:
        return QStringLiteral("Space");
    }
}

// A figure as the question before a store names it; an empty one is named
// so, or the question would show nothing beside its arrow.
QString figureNamed(const QString& shown)
{
    return vb::IsBlankFigure(shown) ? QStringLiteral("（空欄）") : shown;
}

// The widths, in character units, a column starts with where the settings
// hold widths but none the user set for it.
constexpr double DefaultWidths[Columns] = {2.5, 11, 7, 22, 16, 5, 9, 10, 12, 12, 20};

} // namespace

frmVrkSekou::frmVrkSekou(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkSekou"));
    setWindowTitle(QStringLiteral("ﾌﾟﾛﾊﾟﾃｨｰ(施工単価)"));
    ui::setWindowChrome(this, {.minButton = true, .maxButton = true, .sizable = true});
    enter_ = new editor::EnterMovesOn(this);

    auto* menuBar = new QMenuBar(this);
    QMenu* file = menuBar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    mnuStanPrt = file->addAction(QStringLiteral("現施工単価印刷(&P)"));
    mnuStanPrt->setObjectName(QStringLiteral("mnuStanPrt"));
    mnuStanPrt->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuHimokuView = file->addAction(QStringLiteral("費目表示...(&H)"));
    mnuHimokuView->setObjectName(QStringLiteral("mnuHimokuView"));
    file->addSeparator();
    mnuClose = file->addAction(QStringLiteral("閉じる(&C)"));
    mnuClose->setObjectName(QStringLiteral("mnuClose"));

    txtCode = lineBox(this, "txtCode");
    txtCode->setMaxLength(15);
    txtCode->setReadOnly(true);
    txtCode->setMinimumWidth(130);
    cmdCodeChange = button(this, QStringLiteral("変更"), "cmdCodeChange");
    cmdKbn = button(this, QStringLiteral("区分"), "cmdKbn");
    lblKubun = new QLabel(this);
    lblKubun->setObjectName(QStringLiteral("lblKubun"));
    lblKubun->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblKubun->setMinimumWidth(120);
    txtName = lineBox(this, "txtName");
    txtKikaku = lineBox(this, "txtKikaku");
    txtSaibetu = lineBox(this, "txtSaibetu");
    cboTekiyou = editor::historyBox(this, "cboTekiyou", 80);
    txtMemo = new MemoBox(this);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    txtMemo->setMinimumWidth(180);
    txtAmount = lineBox(this, "txtAmount");
    txtAmount->setMaxLength(15);
    txtAmount->setAlignment(Qt::AlignRight);
    txtSekouRyou = lineBox(this, "txtSekouRyou");
    txtSekouRyou->setMaxLength(15);
    cboTani = editor::historyBox(this, "cboTani", 10);
    auto valueLabel = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(120);
        return l;
    };
    lblTanka = valueLabel("lblTanka");
    lblTotal = valueLabel("lblTotal");

    auto hook = [this](QLineEdit* box, int bytes) {
        auto* text = new CCText(this);
        text->Hook(box);
        text->MaxLength(bytes);
        text->SelectText(true);
    };
    hook(txtName, 50);
    hook(txtKikaku, 50);
    hook(txtSaibetu, 50);
    hook(txtAmount, 0);
    hook(txtSekouRyou, 0);
    txtAmount->installEventFilter(this);
    txtSekouRyou->installEventFilter(this);
    // The menu's commands, by the mouse, their letters or Ctrl+P, leave the
    // box holding the keyboard first, as a click elsewhere does.
    for (QLineEdit* box : {txtAmount, txtSekouRyou})
        ui::leaveBeforeCommands(box, {},
                                [this, box] { return refusing_ || headerFigureLeft(box); });
    enter_->watch(txtCode);

    auto* header = new QGridLayout;
    auto caption = [this](const QString& text) {
        return new QLabel(text, this);
    };
    header->addWidget(caption(QStringLiteral("コード")), 0, 0);
    header->addWidget(txtCode, 0, 1);
    header->addWidget(cmdCodeChange, 0, 2);
    header->addWidget(cmdKbn, 0, 3);
    header->addWidget(lblKubun, 0, 4);
    header->addWidget(caption(QStringLiteral("名称")), 1, 0);
    header->addWidget(txtName, 1, 1, 1, 4);
    header->addWidget(caption(QStringLiteral("規　格")), 2, 0);
    header->addWidget(txtKikaku, 2, 1, 1, 4);
    header->addWidget(caption(QStringLiteral("細  別")), 3, 0);
    header->addWidget(txtSaibetu, 3, 1, 1, 4);
    header->addWidget(caption(QStringLiteral("摘　要")), 4, 0);
    header->addWidget(cboTekiyou, 4, 1, 1, 4);
    header->addWidget(caption(QStringLiteral("基準数量")), 0, 5);
    header->addWidget(txtAmount, 0, 6);
    header->addWidget(caption(QStringLiteral("日当たり施工量")), 1, 5);
    header->addWidget(txtSekouRyou, 1, 6);
    header->addWidget(caption(QStringLiteral("単位")), 2, 5);
    header->addWidget(cboTani, 2, 6);
    header->addWidget(caption(QStringLiteral("単  価")), 3, 5);
    header->addWidget(lblTanka, 3, 6);
    header->addWidget(caption(QStringLiteral("合計金額")), 4, 5);
    header->addWidget(lblTotal, 4, 6);
    header->addWidget(txtMemo, 0, 7, 5, 1);
    header->setColumnStretch(4, 1);
    header->setColumnStretch(7, 1);

    grdGyo = new Grid(this);
    grdGyo->setObjectName(QStringLiteral("grdGyo"));
    grdGyo->setMaxCols(Columns);
    grdGyo->setMaxRows(0);
    grdGyo->setOperationMode(Grid::OperationMode::SingleSelect);
    const char* const headings[Columns] = {"＊",   "ｺｰﾄﾞ", "区分", "名称", "規格",  "単位",
                                           "数量", "単価", "金額", "摘要", "計算式"};
    for (int c = 1; c <= Columns; ++c) {
        grdGyo->setColHeaderText(c, QString::fromUtf8(headings[c - 1]));
        grdGyo->setColWidth(c, DefaultWidths[c - 1]);
    }
    grdGyo->setCellType(GridRange::column(1), GridCellType::picture());
    grdGyo->setCellType(GridRange::columns(2, Columns), GridCellType::staticText());
    grdGyo->setAlignment(GridRange::columns(7, 9), Qt::AlignRight | Qt::AlignVCenter);
    // 名称, 規格, 摘要 and 計算式 give way to the codes and figures.
    for (const int c : {4, 5, 10, 11})
        grdGyo->setColKind(c, Grid::ColKind::Text);
    for (const char* name : {"Note", "Close", "CloseG", "Space"})
        grdGyo->setImage(
            QString::fromLatin1(name),
            QIcon(QStringLiteral(":/explorer/%1.svg").arg(QLatin1String(name))).pixmap(16, 16));

    cmdAdd = button(this, QStringLiteral("追加"), "cmdAdd");
    cmdSAdd = button(this, QStringLiteral("諸雑費"), "cmdSAdd");
    cmdDel = button(this, QStringLiteral("削除"), "cmdDel");
    cmdMove0 = button(this, QStringLiteral("▲"), "cmdMove0");
    cmdMove1 = button(this, QStringLiteral("▼"), "cmdMove1");
    cmdMove0->setFixedWidth(36);
    cmdMove1->setFixedWidth(36);
    cmdSiki = button(this, QStringLiteral("計算式"), "cmdSiki");
    cmdKeisan = button(this, QStringLiteral("計算"), "cmdKeisan");
    cmdSaiKeisan = button(this, QStringLiteral("再計算"), "cmdSaiKeisan");
    cmdGedit = button(this, QStringLiteral("行編集"), "cmdGedit");
    cmdOK = button(this, QStringLiteral("OK"), "cmdOK");
    cmdClose = button(this, QStringLiteral("閉じる"), "cmdClose");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b :
         {cmdAdd, cmdSAdd, cmdGedit, cmdDel, cmdMove0, cmdMove1, cmdSiki, cmdKeisan, cmdSaiKeisan})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdClose);

    auto* top = new QVBoxLayout(this);
    top->setMenuBar(menuBar);
    top->addLayout(header);
    top->addWidget(grdGyo, 1);
    top->addLayout(buttons);
    ui::setMinimumSizeTwips(this, MinWidthTwips, MinHeightTwips);
    // The header's captions and boxes take the width the desktop's font gives
    // them: the least size never cuts or overlaps them.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));

    connect(cmdAdd, &QPushButton::clicked, this, &frmVrkSekou::cmdAdd_Click);
    connect(cmdSAdd, &QPushButton::clicked, this, &frmVrkSekou::cmdSAdd_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmVrkSekou::cmdDel_Click);
    connect(cmdMove0, &QPushButton::clicked, this, [this] { cmdMove_Click(0); });
    connect(cmdMove1, &QPushButton::clicked, this, [this] { cmdMove_Click(1); });
    connect(cmdSiki, &QPushButton::clicked, this, &frmVrkSekou::cmdSiki_Click);
    connect(cmdKeisan, &QPushButton::clicked, this, [this] { (void)cmdKeisan_Click(); });
    connect(cmdSaiKeisan, &QPushButton::clicked, this, &frmVrkSekou::cmdSaiKeisan_Click);
    connect(cmdGedit, &QPushButton::clicked, this, &frmVrkSekou::cmdGedit_Click);
    connect(grdGyo, &Grid::cellDoubleClicked, this, [this](int, int) { cmdGedit_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, &frmVrkSekou::cmdOK_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(mnuClose, &QAction::triggered, this, &QWidget::close);
    ui::connectCommand(mnuHimokuView, this, [this] { mnuHimokuView_Click(); });
    ui::connectCommand(mnuStanPrt, this, [this] { mnuStanPrt_Click(); });
    connect(cmdCodeChange, &QPushButton::clicked, this, &frmVrkSekou::cmdCodeChange_Click);
    connect(cmdKbn, &QPushButton::clicked, this, &frmVrkSekou::cmdKbn_Click);
    for (QLineEdit* box : {txtName, txtKikaku, txtSaibetu, txtAmount, txtSekouRyou,
                           cboTani->lineEdit(), cboTekiyou->lineEdit()})
        connect(box, &QLineEdit::textEdited, this, [this] { markChanged(); });
    connect(txtMemo, &MemoBox::textChanged, this, [this] {
        if (!loading_)
            markChanged();
    });
}

frmVrkSekou::~frmVrkSekou() = default;

CVrkKitei& frmVrkSekou::kitRef() const
{
    static CVrkKitei fallback;
    return kit ? *kit : fallback;
}

void frmVrkSekou::formLoad()
{
    loading_ = true;
    if (Tani)
        taniWork_ = *Tani;
    if (h_tekiyou)
        tekiyouWork_ = *h_tekiyou;
    editor::loadHistory(*cboTani, taniWork_);
    editor::loadHistory(*cboTekiyou, tekiyouWork_);

    const bool edit = editable();
    for (QWidget* box : {static_cast<QWidget*>(txtName), static_cast<QWidget*>(txtKikaku),
                         static_cast<QWidget*>(cboTani), static_cast<QWidget*>(cboTekiyou),
                         static_cast<QWidget*>(txtAmount), static_cast<QWidget*>(txtSekouRyou),
                         static_cast<QWidget*>(txtSaibetu), static_cast<QWidget*>(txtMemo)})
        editor::setLocked(box, !edit);
    editor::setLocked(txtCode, true);
    if (edit) {
        cmdClose->setText(QStringLiteral("ｷｬﾝｾﾙ"));
        cmdOK->show();
    } else {
        for (QPushButton* b : {cmdAdd, cmdSAdd, cmdDel, cmdMove0, cmdMove1, cmdKeisan, cmdSaiKeisan,
                               cmdGedit, cmdSiki, cmdCodeChange})
            b->setEnabled(false);
        cmdOK->hide();
    }

    kitRef().Filename = Cini;
    // Only the widths the user set were stored (the others 0): a text takes
    // its width back, every other column its default, which the grid widens
    // to what the rows hold. With nothing stored the defaults are the
    // settings' own.
    const bool stored = kitRef().ReadS();
    const CVrkKitei& k = kitRef();
    const QList<double> widths = {k.ColWidth1, k.ColWidth2,  k.ColWidth3, k.ColWidth4,
                                  k.ColWidth5, k.ColWidth6,  k.ColWidth7, k.ColWidth8,
                                  k.ColWidth9, k.ColWidth10, k.ColWidth11};
    ui::restoreColWidths(*grdGyo, 1, stored ? widths : QList<double>(),
                         stored ? QList<double>(std::begin(DefaultWidths), std::end(DefaultWidths))
                                : widths);
    // Nothing stored reads as all 0: the screen's top left corner at the
    // least size.
    ui::restoreWindowRectTwips(this, QRect(k.winLeft, k.winTop, k.winWidth, k.winHeight));
    if (k.winState == 2)
        setWindowState(windowState() | Qt::WindowMaximized);

    if (!dat.db())
        dat.setDb(db);
    CVrkCalc::formRowFigures(dat, kitRef());
    DispData(dat);
    if (EditMode == 1)
        generateCode(false);
    else
        codeAtLoad_ = txtCode->text();
    updateRecalc();
    loading_ = false;
    changed_ = false;
}

void frmVrkSekou::showEvent(QShowEvent* event)
{
    FormDialog::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    if (!editable())
        cmdClose->setDefault(true);
    txtCode->setFocus();
}

void frmVrkSekou::updateRecalc()
{
    // 再計算 writes under the code shown: only over the stored unit price the
    // window was opened on, never a new one or a copy's source.
    const bool own = EditMode != 1 && FukusyaFlag != -1 && !codeAtLoad_.isEmpty() &&
                     txtCode->text() == codeAtLoad_;
    cmdSaiKeisan->setEnabled(RecalcFlag != 0 && editable() && own);
}

void frmVrkSekou::DispData(CSekou& data)
{
    const bool wasLoading = loading_;
    loading_ = true;
    const CVrkKitei& k = kitRef();
    txtName->setText(data.Name);
    lblKubun->setText(data.Kubun);
    txtCode->setText(data.CODE);
    txtKikaku->setText(data.kikaku);
    cboTani->setEditText(data.Tani);
    cboTekiyou->setEditText(data.Tekiyou);
    txtMemo->setText(data.memo);
    txtSaibetu->setText(data.saibetu);
    if (FukusyaFlag == -1)
        data.JkSFlag = false;
    txtAmount->setText(baseQuantityText(data));
    lblTotal->setText(totalText(data));
    lblTanka->setText(unitPriceText(data));
    const vb::Result<QString> base =
        CVrkCalc::quantityKept(editor::plainNumber(txtAmount->text()), k);
    unitPriceBase_ = base ? base.value() : QString();
    txtSekouRyou->setText(data.SekouRyou);
    {
        Grid::RedrawSuspender quiet(*grdGyo);
        grdGyo->setMaxRows(0);
        grdGyo->setMaxRows(int(data.gyo.size()));
        for (int i = 0; i < data.gyo.size(); ++i)
            DispGyo(i + 1, data.gyo.at(i));
    }
    displayed_ = data;
    rowsDisplayed_.resize(data.gyo.size());
    std::iota(rowsDisplayed_.begin(), rowsDisplayed_.end(), 0);
    loading_ = wasLoading;
}

void frmVrkSekou::DispGyo(int row, const CGyo& gyo)
{
    grdGyo->setText(1, row, pictureOf(gyo.CODE));
    grdGyo->setText(2, row, gyo.CODE);
    grdGyo->setText(3, row, gyo.Kubun);
    grdGyo->setText(4, row, gyo.Name);
    grdGyo->setText(5, row, gyo.kikaku);
    grdGyo->setText(6, row, gyo.Tani);
    grdGyo->setText(7, row, rowQuantityText(gyo));
    grdGyo->setText(8, row, rowPriceText(gyo));
    grdGyo->setText(9, row, rowAmountText(gyo));
    grdGyo->setText(10, row, gyo.Tekiyou);
    grdGyo->setText(11, row, gyo.siki);
}

QString frmVrkSekou::baseQuantityText(const CSekou& data) const
{
    return CVrkCalc::quantityShown(data.amount, kitRef());
}

QString frmVrkSekou::unitPriceText(const CSekou& data) const
{
    // The unit price as it is stored and listed: it was cut to four figures
    // where it was worked out, and cut again it would show another figure.
    if (vb::IsBlankFigure(data.amount) || editor::numberOf(data.amount) == 0)
        return QString();
    return CVrkCalc::priceShown(data.tanka, kitRef());
}

QString frmVrkSekou::totalText(const CSekou& data) const
{
    return kitRef().FormatK(data.total);
}

QString frmVrkSekou::rowQuantityText(const CGyo& gyo) const
{
    return CVrkCalc::quantityShown(gyo.amount, kitRef());
}

QString frmVrkSekou::rowPriceText(const CGyo& gyo) const
{
    const CVrkKitei& k = kitRef();
    if (editor::shownAsStored(gyo.tanka))
        return gyo.tanka;
    if (gyo.tanka.contains(u'.'))
        return k.FormatS(gyo.tanka);
    return k.FormatT(gyo.tanka);
}

QString frmVrkSekou::rowAmountText(const CGyo& gyo) const
{
    return kitRef().FormatK(gyo.total);
}

QList<StoredChange> frmVrkSekou::changesShown(const CSekou& result) const
{
    // The price as the window put it on screen, calculated as the window
    // calculates what it holds: a figure that differs there too is one the
    // rows no longer give. One that differs only in result follows from
    // what the user did since (a 基準数量 typed, a formula set, a row moved),
    // which the user sees once it is calculated, and is not asked about.
    CSekou input = displayed_;
    input.setDb(dat.db());
    input.amount = baseQuantityText(displayed_);
    input.tanka = unitPriceText(displayed_);
    input.total = totalText(displayed_);
    CSekou onScreen;
    CVrkCalc calc;
    calc.kit = kit;
    const bool known = calc.Calculation(input, onScreen);

    QList<StoredChange> changes;
    const QString what = txtCode->text() + u' ' + txtName->text();
    const auto compare = [&](const QString& field, const QString& shown, const QString& stored,
                             bool stale) {
        if (shown != stored && stale)
            changes.append({what, field, figureNamed(shown), figureNamed(stored)});
    };
    const auto header = [&](const QString& field, const QString& shown,
                            QString (frmVrkSekou::*text)(const CSekou&) const) {
        compare(field, shown, (this->*text)(result),
                !known || (this->*text)(displayed_) != (this->*text)(onScreen));
    };
    header(QStringLiteral("基準数量"), txtAmount->text(), &frmVrkSekou::baseQuantityText);
    header(QStringLiteral("単価"), lblTanka->text(), &frmVrkSekou::unitPriceText);
    header(QStringLiteral("合計金額"), lblTotal->text(), &frmVrkSekou::totalText);
    // The calculation keeps the rows and their order; a row only the grid
    // holds, or only the result, is none of its figures.
    const int rows = std::min(grdGyo->maxRows(), int(result.gyo.size()));
    for (int r = 1; r <= rows; ++r) {
        const CGyo& gyo = result.gyo.at(r - 1);
        const qsizetype k = rowsDisplayed_.value(r - 1, -1);
        const bool placed = known && k >= 0 && k < displayed_.gyo.size() && k < onScreen.gyo.size();
        const QString row = QStringLiteral("行No.%1の").arg(r);
        const auto cell = [&](const QString& field, int col,
                              QString (frmVrkSekou::*text)(const CGyo&) const) {
            compare(row + field, grdGyo->text(col, r), (this->*text)(gyo),
                    !placed ||
                        (this->*text)(displayed_.gyo.at(k)) != (this->*text)(onScreen.gyo.at(k)));
        };
        cell(QStringLiteral("数量"), 7, &frmVrkSekou::rowQuantityText);
        cell(QStringLiteral("単価"), 8, &frmVrkSekou::rowPriceText);
        cell(QStringLiteral("金額"), 9, &frmVrkSekou::rowAmountText);
    }
    return changes;
}

void frmVrkSekou::GetData(CSekou& target, bool NotGRead) const
{
    target.CODE = txtCode->text();
    target.Kubun = lblKubun->text();
    target.Name = txtName->text();
    target.kikaku = txtKikaku->text();
    target.Tani = cboTani->currentText();
    target.Tekiyou = cboTekiyou->currentText();
    target.memo = txtMemo->text();
    target.saibetu = txtSaibetu->text();
    target.amount = txtAmount->text();
    target.SekouRyou = txtSekouRyou->text();
    target.tanka = lblTanka->text();
    target.total = lblTotal->text();
    if (NotGRead)
        return;
    for (const CGyo& source : dat.gyo) {
        CGyo copy;
        IF_VRK::CopyGyo(source, copy);
        target.gyo.append(copy);
    }
}

int frmVrkSekou::activeRow() const
{
    const int row = grdGyo->activeRow();
    return row >= 1 && row <= dat.gyo.size() ? row : 0;
}

bool frmVrkSekou::eventFilter(QObject* watched, QEvent* event)
{
    // Left for ｷｬﾝｾﾙ (or 閉じる), the figures are read by the closing's
    // question, if at all.
    if (event->type() == QEvent::FocusOut && !refusing_ &&
        (watched == txtAmount || watched == txtSekouRyou) && ui::leftForReading(*event, {cmdClose}))
        (void)headerFigureLeft(static_cast<QLineEdit*>(watched));
    return FormDialog::eventFilter(watched, event);
}

bool frmVrkSekou::headerFigureLeft(QLineEdit* box)
{
    if (!editable() || editor::isLocked(box))
        return true;
    const bool base = box == txtAmount;
    const vb::TypedFigure figure = vb::TypedFigure::read(box->text());
    // An empty 日当たり施工量 is none.
    if (figure.isEmpty() && !base)
        return true;
    const QString what = base ? QStringLiteral("基準数量") : QStringLiteral("日当たり施工量");
    QString formed;
    QString refusal = figure.refusal(what);
    if (refusal.isEmpty() && base) {
        // The box shows the base quantity the calculation divides by: typed
        // with more decimals than it reads, it would show one figure and be
        // priced on another, or pass as a figure and divide as 0.
        const vb::Result<QString> kept = CVrkCalc::quantityKept(figure.plain(), kitRef());
        // Only a figure at the very edge of the range, rounded past it, is
        // not held.
        formed = kept ? kept.value() : QString();
        refusal = kept ? CVrkCalc::baseQuantityRefusal(formed, what) : vb::TooLargeMessage(what);
    } else if (refusal.isEmpty()) {
        formed = figure.rounded(15);
    }
    auto refuse = [&](const QString& message) {
        refusing_ = true;
        MsgBox(message, vbCritical, QStringLiteral("入力データ"));
        box->setFocus();
        ui::giveKeyboardBack(box);
        refusing_ = false;
        return false;
    };
    if (!refusal.isEmpty())
        return refuse(refusal);
    if (formed != box->text()) {
        editor::showFigure(box, formed);
        markChanged();
    }
    if (base) {
        if (const QString unitRefused = unitPriceFollows(); !unitRefused.isEmpty())
            return refuse(unitRefused);
    }
    return true;
}

QString frmVrkSekou::unitPriceFollows()
{
    // 単価 is the total divided by the base quantity beside it, as the
    // calculation works it out; a price without rows keeps its own until
    // 計算, which calculates none.
    const QString base = txtAmount->text();
    if (base == unitPriceBase_ || dat.gyo.isEmpty())
        return {};
    const vb::Result<QString> unit = CVrkCalc::unitPriceOf(lblTotal->text(), base, kitRef());
    // A small base quantity under a large total gives a unit price past the
    // range: refused as the figure typed past it is, where the label emptied
    // and the calculation named it only later. A total shown that cannot be
    // read is the calculation's to name.
    if (!unit && vb::CheckedStoredPrice(lblTotal->text()))
        return vb::TooLargeMessage(QStringLiteral("単価"));
    lblTanka->setText(unit ? unit.value() : QString());
    unitPriceBase_ = base;
    return {};
}

bool frmVrkSekou::headerFiguresHold()
{
    return headerFigureLeft(txtAmount) && headerFigureLeft(txtSekouRyou);
}

bool frmVrkSekou::cmdKeisan_Click()
{
    if (!headerFiguresHold())
        return false;
    CSekou result;
    if (!calculated(result))
        return false;
    adopt(std::move(result));
    return true;
}

bool frmVrkSekou::calculated(CSekou& result) const
{
    // The working copy keeps what the window does not show (generation,
    // usage flag), so that the explorer writes it back unchanged.
    CSekou working = dat;
    working.gyo.clear();
    GetData(working);
    CVrkCalc calc;
    calc.kit = kit;
    if (!calc.Calculation(working, result)) {
        MsgBox(calc.msg, vbCritical, QStringLiteral("計算"));
        return false;
    }
    result.KanriNo = working.KanriNo;
    result.JkSFlag = working.JkSFlag;
    result.Attrib = working.Attrib;
    return true;
}

void frmVrkSekou::adopt(CSekou&& result)
{
    const int row = grdGyo->activeRow();
    db::Database* database = dat.db();
    DispData(result);
    dat = std::move(result);
    dat.setDb(database);
    if (row >= 1 && row <= dat.gyo.size())
        grdGyo->setActiveCell(1, row);
}

void frmVrkSekou::cmdSaiKeisan_Click()
{
    if (!cmdSaiKeisan->isEnabled())
        return;
    if (!headerFiguresHold())
        return;
    CVrkCalc calc;
    calc.kit = kit;
    if (MsgBox(QStringLiteral("再計算します。よろしいですか？"), vbQuestion | vbOKCancel,
               QStringLiteral("再計算")) != vbOK)
        return;
    CSekou working = dat;
    working.gyo.clear();
    GetData(working);
    calc.db1 = db_kt;
    calc.db2 = db;
    calc.db3 = nullptr;
    CSekou result;
    bool ok = false;
    {
        ui::BusyScope busy;
        ok = calc.Recalc(working, result);
    }
    wroteDatabase_ = true;
    if (!ok) {
        MsgBox(calc.msg, vbCritical, QStringLiteral("再計算"));
        return;
    }
    result.JkSFlag = working.JkSFlag;
    result.Attrib = working.Attrib;
    db::Database* database = dat.db();
    DispData(result);
    dat = std::move(result);
    dat.setDb(database);
    // The stored unit price is now the one shown, edits made before included.
    changed_ = false;
    recalcStored_ = true;
}

void frmVrkSekou::prepareRowEditor(frmVrkGyo& editor) const
{
    editor.Sekou = CSekou();
    GetData(editor.Sekou);
    editor.Sekou.setDb(dat.db());
    editor.EditFlag = EditMode == 1 ? 1 : EditFlag;
    editor.BunruiTb = BunruiTb;
    editor.Tani = const_cast<CSeqFile*>(&taniWork_);
    editor.kit = kit;
    editor.h_tekiyou = const_cast<CSeqFile*>(&tekiyouWork_);
    editor.TableDir = TableDir;
    editor.IniFile = IniFile;
    editor.Sini = Sini;
    editor.Cini = Cini;
    editor.TbPathA = TbPathA;
    editor.TbPathC = TbPathC;
    editor.pass0 = pass0;
    editor.pass1 = pass1;
    editor.pass2 = pass2;
    editor.filename0 = db_kt ? db_kt->path() : QString();
    editor.filename1 = db ? db->path() : QString();
    editor.filename3 = db_jk ? db_jk->path() : QString();
    // Every way into the row editor hands over what a nested explorer needs.
    editor.Tinf = Tinf;
    editor.SanshoFlag = SanshoFlag;
}

void frmVrkSekou::handHistoriesOn()
{
    // The row editor lists the words of the header's boxes too, and the
    // header's boxes take back the lists the row editor adds to.
    (void)editor::storeHistory(*cboTani, taniWork_);
    (void)editor::storeHistory(*cboTekiyou, tekiyouWork_);
}

void frmVrkSekou::refreshHistories()
{
    editor::loadHistory(*cboTani, taniWork_);
    editor::loadHistory(*cboTekiyou, tekiyouWork_);
}

void frmVrkSekou::addRow(bool misc)
{
    // The row is calculated with the header as it stands: a header the
    // calculation refuses is named before the row is typed, not after.
    if (!editable() || !headerFiguresHold())
        return;
    handHistoriesOn();
    frmVrkGyo editor(this);
    prepareRowEditor(editor);
    const int n = int(dat.gyo.size()) + 1;
    editor.GyouNo = n;
    editor.EditMode = 1;
    if (misc)
        editor.setMiscExpense();
    editor.exec();
    if (editor.RtStatus != 1)
        return;
    refreshHistories();
    const CGyo row = editor.gyou;
    if (MsgBox(QStringLiteral("行No.%1に追加します").arg(n) + Question, vbQuestion | vbOKCancel,
               QStringLiteral("行追加")) != vbOK)
        return;
    const CSekou before = dat;
    dat.gyo.append(row);
    GetData(dat, true);
    DispData(dat);
    if (!cmdKeisan_Click()) {
        // A row the engine cannot calculate is not kept.
        dat = before;
        DispData(dat);
        return;
    }
    markChanged();
}

void frmVrkSekou::cmdAdd_Click()
{
    addRow(false);
}

void frmVrkSekou::cmdSAdd_Click()
{
    addRow(true);
}

void frmVrkSekou::cmdGedit_Click()
{
    const int n = activeRow();
    if (n == 0 || !headerFiguresHold())
        return;
    handHistoriesOn();
    frmVrkGyo editor(this);
    prepareRowEditor(editor);
    editor.GyouNo = n;
    editor.EditMode = 0;
    IF_VRK::CopyGyo(dat.gyo.at(n - 1), editor.gyou);
    editor.exec();
    if (editor.RtStatus != 1)
        return;
    refreshHistories();
    // The row is named as it stood before the edit: that is the row the
    // edited one replaces.
    if (MsgBox(QStringLiteral("行No.%1を更新します").arg(n) + Question + u'\n' +
                   ui::rowNaming(n, dat.gyo.at(n - 1).Name),
               vbQuestion | vbOKCancel, QStringLiteral("行編集")) != vbOK)
        return;
    const CSekou before = dat;
    IF_VRK::CopyGyo(editor.gyou, dat.gyo[n - 1]);
    grdGyo->setActiveCell(1, n);
    if (!cmdKeisan_Click()) {
        dat = before;
        DispData(dat);
        grdGyo->setActiveCell(1, n);
        return;
    }
    markChanged();
}

void frmVrkSekou::cmdDel_Click()
{
    const int n = activeRow();
    if (n == 0 || !editable() || !headerFiguresHold())
        return;
    QList<RowReferences::Row> rows;
    for (const CGyo& g : dat.gyo)
        rows.append({g.CODE, g.siki});
    if (RowReferences::deleteRefused(rows, n)) {
        MsgBox(QStringLiteral("この単価は計算式で使用されているため削除できません\n"
                              "先に、計算式を修正してください"),
               vbExclamation, QStringLiteral("行削除"));
        return;
    }
    if (MsgBox(QStringLiteral("行No.%1を削除します").arg(n) + Question + u'\n' +
                   ui::rowNaming(n, dat.gyo.at(n - 1).Name),
               vbQuestion | vbOKCancel, QStringLiteral("行削除")) != vbOK)
        return;
    dat.gyo.removeAt(n - 1);
    grdGyo->deleteRows(n);
    if (n <= rowsDisplayed_.size())
        rowsDisplayed_.removeAt(n - 1);
    (void)cmdKeisan_Click();
    markChanged();
}

void frmVrkSekou::cmdMove_Click(int index)
{
    if (!editable())
        return;
    const int n = grdGyo->activeRow();
    const int count = int(dat.gyo.size());
    if (count < 2 || n < 1 || n > count || (index == 0 && n == 1) || (index == 1 && n == count))
        return;
    const int m = index == 0 ? n - 1 : n + 1;
    QList<RowReferences::Row> rows;
    for (const CGyo& g : dat.gyo)
        rows.append({g.CODE, g.siki});
    if (RowReferences::moveRefused(rows, n, m)) {
        MsgBox(QStringLiteral("計算式で使用されている行の行番号が変わるので移動できません\n"
                              "先に、計算式を修正してください"),
               vbExclamation, QStringLiteral("行移動"));
        return;
    }
    dat.gyo.move(n - 1, m - 1);
    if (n <= rowsDisplayed_.size() && m <= rowsDisplayed_.size())
        rowsDisplayed_.move(n - 1, m - 1);
    DispGyo(n, dat.gyo.at(n - 1));
    DispGyo(m, dat.gyo.at(m - 1));
    grdGyo->setActiveCell(1, m);
    markChanged();
}

void frmVrkSekou::cmdSiki_Click()
{
    const int n = activeRow();
    // The formula is worked out on the header's 基準数量 as it stands.
    if (n == 0 || !editable() || !headerFiguresHold())
        return;
    CGyo& row = dat.gyo[n - 1];
    if (!vb::Trim(row.CODE).isEmpty()) {
        MsgBox(QStringLiteral("計算式はコードがない場合のみ有効です"), vbInformation,
               QStringLiteral("計算式"));
        return;
    }
    CSekou working;
    GetData(working);
    frmVrkEq dialog(this);
    dialog.Sekou = &working;
    dialog.kit = kit;
    dialog.GyouNo = n;
    dialog.TableDir = TableDir;
    dialog.RefFlag = row.siki.startsWith(QLatin1String("<K>")) ? 1 : 0;
    dialog.exec();
    if (dialog.RtStatus != 1)
        return;
    const CVrkKitei& k = kitRef();
    const QString value = editor::plainNumber(dialog.ResultValue);
    if (dialog.RefFlag == 1) {
        const QString tanka = k.FormatT(value);
        const QString amount = k.FormatS(QStringLiteral("1"));
        // The formula's result is held, but its price rounded to the
        // library's digits can leave the range at its very edge: the row
        // keeps its figures rather than show an amount of 0.
        const auto total =
            vb::Result<vb::Currency>(vb::Currency::fromString(editor::plainNumber(tanka))) *
            vb::Result<vb::Currency>(vb::Currency::fromString(editor::plainNumber(amount)));
        if (!total) {
            MsgBox(working.rowFigureUnusable(QStringLiteral("施工単価データ（Tan.std）"), n - 1,
                                             QStringLiteral("金額"), total.error()),
                   vbCritical, QStringLiteral("計算式"));
            return;
        }
        row.tanka = tanka;
        row.amount = amount;
        row.total = k.FormatK(total.value().toString());
        row.Tani = QStringLiteral("式");
    } else {
        row.amount = k.FormatS(value);
    }
    // Both kinds keep the formula, or the next 計算 would lose it.
    row.siki = dialog.ResultEq;
    // Only the row is shown again: header edits not yet calculated stay.
    DispGyo(n, row);
    grdGyo->setActiveCell(1, n);
    markChanged();
}

void frmVrkSekou::generateCode(bool ask)
{
    if (ask && MsgBox(QStringLiteral("コードを発番しますか?"), vbInformation | vbOKCancel,
                      QStringLiteral("施工単価")) != vbOK)
        return;
    QString head = EditMode == 1 ? CodeHdr.left(1) : dat.CODE.left(1);
    codeBeforeGeneration_ = txtCode->text();
    const QString code = dat.CreateCode(head, 0);
    if (!code.isEmpty())
        txtCode->setText(code);
    codeGenerated_ = true;
}

void frmVrkSekou::cmdCodeChange_Click()
{
    CodeEntryCall call;
    call.CodeHdr = txtCode->text().left(1);
    call.Sdat = &dat;
    call.EditMode = EditMode;
    call.CodeKetasu = CodeKetasu;
    call.CODE = txtCode->text();
    if (!showCodeEntry(this, call) || call.RtStatus != 1)
        return;
    txtCode->setText(call.code);
    markChanged();
    updateRecalc();
}

void frmVrkSekou::cmdKbn_Click()
{
    if (BunruiTb) {
        Interface object;
        object.pass2 = pass2;
        qint32 type = 1;
        QString kubun = lblKubun->text();
        bool head = false;
        (void)object.BunruiDlgDoModal(*BunruiTb, editable() ? 1 : 0, type, kubun, QString(), head,
                                      2);
        if (object.RtStatus == GCRTVAL_OK && kubun != lblKubun->text()) {
            lblKubun->setText(kubun);
            markChanged();
        }
    }
    txtName->setFocus();
}

void frmVrkSekou::cmdOK_Click()
{
    auto refuse = [](QWidget* box, const QString& message) {
        MsgBox(message, vbCritical, QStringLiteral("入力データ"));
        box->setFocus();
    };
    if (txtCode->text().size() <= 1)
        return refuse(txtCode, QStringLiteral("コードを入力して下さい"));
    if (txtName->text().isEmpty())
        return refuse(txtName, QStringLiteral("名称を入力して下さい"));
    if (vb::TypedFigure::read(txtAmount->text()).isEmpty())
        return refuse(txtAmount, QStringLiteral("数量を入力して下さい"));
    if (!headerFiguresHold())
        return;
    GetData(dat, true);
    CSekou result;
    if (!calculated(result))
        return;
    // The window shows the figures as stored until 計算: OK would store
    // others, where the rows no longer give them, without a word. Asked
    // before anything is taken; いいえ leaves the window as it was.
    if (!storedchanges::confirm(changesShown(result), windowTitle()))
        return;
    adopt(std::move(result));
    editor::saveHistory(*cboTani, Tani);
    editor::saveHistory(*cboTekiyou, h_tekiyou);
    RtStatus = 1;
    close();
}

void frmVrkSekou::mnuStanPrt_Click()
{
    // The price as the window shows it, with the rows it holds: the header's
    // figures taken first, as a store takes them, and 単価 with them.
    if (!headerFiguresHold())
        return;
    CSekou shown = dat;
    shown.gyo.clear();
    GetData(shown);
    frmVrkPrtSekoTan form(this);
    form.dat = &shown;
    form.Fini = Fini;
    form.Cini = Cini;
    form.FmtPath = FmtPath;
    form.exec();
}

void frmVrkSekou::mnuHimokuView_Click()
{
    frmVrkHimokuView view(this);
    view.Himokus = dat.Himokus;
    view.exec();
}

QString frmVrkSekou::closeQuestion() const
{
    if (!recalcStored_)
        return QStringLiteral("変更内容を保存せずに閉じます") + Question;
    // ｷｬﾝｾﾙ cannot take back what 再計算 stored; the user is told so, and
    // only what was changed after it is dropped.
    const QString stored = QStringLiteral("再計算した内容は保存されています\n");
    if (changed_)
        return stored + QStringLiteral("再計算後の変更内容を保存せずに閉じます") + Question;
    return stored + QStringLiteral("閉じます") + Question;
}

bool frmVrkSekou::queryUnload()
{
    if (RtStatus != 1 && editable() && (changed_ || recalcStored_) &&
        MsgBox(closeQuestion(), vbQuestion | vbOKCancel, windowTitle()) != vbOK)
        return false;
    storePlacement();
    return true;
}

void frmVrkSekou::reject()
{
    // Esc closes only a window that shows; an editable one has no cancel key.
    if (!editable())
        FormDialog::reject();
}

void frmVrkSekou::storePlacement()
{
    CVrkKitei& k = kitRef();
    k.winState = ui::windowStateCode(this);
    const QRect place = ui::normalWindowRectTwips(this);
    k.winLeft = place.x();
    k.winTop = place.y();
    k.winWidth = place.width();
    k.winHeight = place.height();
    double* widths[Columns] = {&k.ColWidth1, &k.ColWidth2,  &k.ColWidth3, &k.ColWidth4,
                               &k.ColWidth5, &k.ColWidth6,  &k.ColWidth7, &k.ColWidth8,
                               &k.ColWidth9, &k.ColWidth10, &k.ColWidth11};
    // Only the widths the user set are remembered; a column the program
    // sized is stored as 0.
    const QList<double> stored = ui::storedColWidths(*grdGyo, 1, Columns);
    for (int c = 1; c <= Columns; ++c)
        *widths[c - 1] = stored[c - 1];
    if (!Cini.isEmpty())
        k.SaveS();
}

// The openers the explorer's commands call.

SekouEditResult openSekou(QWidget* parent, const EditorHandOver& handOver,
                          const EditorOpening& opening, const CSekou& dat)
{
    frmVrkSekou window(parent);
    if (!handOver.caption.isEmpty())
        window.setWindowTitle(handOver.caption);
    window.dat = dat;
    if (!window.dat.db())
        window.dat.setDb(handOver.db);
    window.EditMode = opening.EditMode;
    window.EditFlag = opening.EditFlag;
    window.FukusyaFlag = opening.FukusyaFlag;
    window.CodeHdr = opening.CodeHdr;
    window.CodeKetasu = opening.CodeKetasu;
    window.RecalcFlag = opening.RecalcFlag;
    window.db = handOver.db;
    window.db_kt = handOver.db_kt;
    window.db_jk = handOver.db_jk;
    window.kit = handOver.kit;
    window.BunruiTb = handOver.BunruiTb;
    window.Tani = handOver.Tani;
    window.h_tekiyou = handOver.h_tekiyou;
    window.TableDir = handOver.TableDir;
    window.IniFile = handOver.IniFile;
    window.Cini = handOver.Cini;
    window.Sini = handOver.Sini;
    window.Fini = handOver.Fini;
    window.TbPathA = handOver.TbPathA;
    window.TbPathC = handOver.TbPathC;
    window.FmtPath = handOver.FmtPath;
    window.pass0 = handOver.pass0;
    window.pass1 = handOver.pass1;
    window.pass2 = handOver.pass2;
    window.Tinf = handOver.Tinf;
    window.SanshoFlag = handOver.SanshoFlag;
    window.exec();
    SekouEditResult result;
    result.RtStatus = window.RtStatus;
    result.wroteDatabase = window.wroteDatabase();
    if (window.RtStatus == 1) {
        result.dat = window.dat;
        result.dat.setDb(handOver.db);
    }
    return result;
}

} // namespace Melwick
