/*
 * Edits one row of a price sheet on a private copy of the whole sheet. formLoad copies the
 * caller's sheet into work_, picks one of four pages by the row's kind and lets DispGyoEdit fill
 * it. Figures are read and reformatted when their box is left and again by CheckGyoEdit;
 * SetGyoEdit then moves the boxes into the working row. The formula dialog and the price picker
 * work in between, and OK alone copies work_ back to the caller. The history of 摘要 is a shared
 * list, loaded at the start and written at closing.
 */
#include "design/ui/window/frmVrkSekkeiGyoEdit.h"

#include "base/ui/BoxLeaving.h"
#include "base/ui/CCText.h"
#include "base/ui/HistoryBox.h"
#include "base/ui/MemoBox.h"
#include "design/core/CVrkCal.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiNumber.h"
#include "design/core/SekkeiSheetEdit.h"
#include "design/core/SekkeiSheetFields.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/DialogParts.h"
#include "design/ui/VrkSekkeiComUi.h"
#include "design/ui/window/frmVrkSekkeiEq.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkKiteiDec.h"
#include "job/core/VrkTables.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbNumber.h"
#include "pricelib/core/CHimoku.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Passed both when the history is loaded and when it is stored, so the two ends agree on its
// length.
constexpr int kTekiyoMax = 100;
constexpr int kTekiyoBytes = 40;
// Length from which a formula is shortened for display; the row itself keeps the full text.
constexpr int kSikiShown = 40;

QLabel* valueLabel(const char* name, QWidget* parent, bool right = false)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(120);
    if (right)
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The three pages with a 摘要 box build it here, so their limits and history length stay alike.
HistoryBox* tekiyoCombo(const char* name, QWidget* parent)
{
    HistoryBox* box = dialogparts::historyBox(name, parent, kTekiyoMax, kTekiyoBytes);
    box->setMinimumContentsLength(30);
    return box;
}

QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Strips the grouping commas of the displayed figures before they are calculated with: "1,234 "
// becomes "1234". The caller's text is not changed.
QString plainNumber(const QString& text)
{
    QString t = text;
    return t.remove(u',').trimmed();
}

// For display alone. What it returns must not be written back to the row, since a long formula
// ends in "..." here.
QString shownSiki(const QString& siki)
{
    if (siki.size() > kSikiShown)
        return VrkSekkeiCom::LeftByteSjis(siki, kSikiShown) + QStringLiteral("...");
    return siki;
}

} // namespace

// windows_ is initialised before the body runs, because buildFree asks it which dialogs are
// available.
frmVrkSekkeiGyoEdit::frmVrkSekkeiGyoEdit(QWidget* parent, SekkeiWindows windows)
    : FormDialog(parent), windows_(std::move(windows))
{
    setObjectName(QStringLiteral("frmVrkSekkeiGyoEdit"));
    ui::setWindowChrome(this, {.controlBox = false});
    auto* root = new QVBoxLayout(this);
    stack = new QStackedWidget(this);
    stack->setObjectName(QStringLiteral("stack"));
    // Page 3 stays empty and is shown for a row of unknown kind.
    for (int i = 0; i < 4; ++i) {
        auto* page = new QFrame(stack);
        page->setObjectName(QStringLiteral("fra%1").arg(i));
        stack->addWidget(page);
    }
    buildPriceRow(stack->widget(0));
    buildShozatsuhi(stack->widget(1));
    buildFree(stack->widget(2));
    root->addWidget(stack, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    const QStringList texts = {QStringLiteral("OK"), QStringLiteral("ｷｬﾝｾﾙ")};
    for (int i = 0; i < 2; ++i) {
        // The temporary Latin-1 bytes live until the end of this statement, which is long enough
        // because button turns the name into a QString at once.
        cmdOK[size_t(i)] =
            button(texts[i], QStringLiteral("cmdOK%1").arg(i).toLatin1().constData(), this);
        buttons->addWidget(cmdOK[size_t(i)]);
        connect(cmdOK[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOK_Click(i); });
    }
    root->addLayout(buttons);

    // Byte limits; every box selects its text on entry and Enter moves on.
    const std::array<std::pair<QLineEdit*, int>, 7> limits = {{{txtSuryoT, 15},
                                                               {txtKikakuS, 50},
                                                               {txtMeisyoF, 50},
                                                               {txtKikakuF, 50},
                                                               {txtSuryoF, 15},
                                                               {txtTaniF, 10},
                                                               {txtTankaF, 20}}};
    for (const auto& [box, bytes] : limits) {
        if (!box)
            continue;
        auto* hook = new CCText(this);
        hook->Hook(box);
        if (bytes > 0)
            hook->MaxLength(bytes);
        hook->SelectText(true);
        box->installEventFilter(this);
    }
    // The combo is no QLineEdit and so is not in the table above, but its Enter key is handled in
    // the same filter.
    cboHimoku->installEventFilter(this);
}

// The page for both 基礎単価 and 施工単価. Name, specification, unit and price are labels because they
// come from the chosen price; the user edits the quantity, 摘要 and メモ.
void frmVrkSekkeiGyoEdit::buildPriceRow(QWidget* page)
{
    auto* g = new QGridLayout(page);
    lblCode = valueLabel("lblCode", page);
    cmdCode = button(QStringLiteral("単価再選択"), "cmdCode", page);
    lblKubunT = valueLabel("lblKubunT", page);
    lblMeisyoT = valueLabel("lblMeisyoT", page);
    lblKikakuT = valueLabel("lblKikakuT", page);
    txtSuryoT = new QLineEdit(page);
    txtSuryoT->setObjectName(QStringLiteral("txtSuryoT"));
    txtSuryoT->setAlignment(Qt::AlignRight);
    lblTaniT = valueLabel("lblTaniT", page);
    lblTankaT = valueLabel("lblTankaT", page, true);
    lblKingakuT = valueLabel("lblKingakuT", page, true);
    cboTekiyoT = tekiyoCombo("cboTekiyoT", page);
    txtMemoT = dialogparts::memoBox("txtMemoT", page);
    lblSaibetuCaption = new QLabel(QStringLiteral("細別"), page);
    lblSaibetuT = valueLabel("lblSaibetuT", page);
    auto* code = new QHBoxLayout();
    code->addWidget(lblCode, 1);
    code->addWidget(cmdCode);
    int r = 0;
    // Adds one captioned line and moves r on. A line with several widgets passes its layout and a
    // null widget.
    const auto add = [&](const QString& caption, QWidget* w, QLayout* l = nullptr) {
        g->addWidget(new QLabel(caption, page), r, 0, Qt::AlignRight);
        if (l)
            g->addLayout(l, r, 1);
        else
            g->addWidget(w, r, 1);
        ++r;
    };
    add(QStringLiteral("コード"), nullptr, code);
    add(QStringLiteral("分類区分"), lblKubunT);
    add(QStringLiteral("名称"), lblMeisyoT);
    add(QStringLiteral("規格"), lblKikakuT);
    // Added by hand because its caption needs a member: formLoad hides caption and value together
    // for rows other than 施工単価.
    g->addWidget(lblSaibetuCaption, r, 0, Qt::AlignRight);
    g->addWidget(lblSaibetuT, r++, 1);
    add(QStringLiteral("数量"), txtSuryoT);
    add(QStringLiteral("単位"), lblTaniT);
    add(QStringLiteral("単価"), lblTankaT);
    add(QStringLiteral("金額"), lblKingakuT);
    add(QStringLiteral("摘要"), cboTekiyoT);
    add(QStringLiteral("メモ"), txtMemoT);
    g->setColumnStretch(1, 1);
    connect(cmdCode, &QPushButton::clicked, this, [this] { cmdCode_Click(); });
}

// The page for 諸雑費. Quantity, unit, price and amount are labels here, as they are not typed but
// set through the formula dialog.
void frmVrkSekkeiGyoEdit::buildShozatsuhi(QWidget* page)
{
    auto* g = new QGridLayout(page);
    lblMeisyoS = valueLabel("lblMeisyoS", page);
    txtKikakuS = new QLineEdit(page);
    txtKikakuS->setObjectName(QStringLiteral("txtKikakuS"));
    lblSuryoS = valueLabel("lblSuryoS", page, true);
    lblTaniS = valueLabel("lblTaniS", page);
    lblTankaS = valueLabel("lblTankaS", page, true);
    lblKingakuS = valueLabel("lblKingakuS", page, true);
    cboTekiyoS = tekiyoCombo("cboTekiyoS", page);
    cmdSikiS = button(QStringLiteral("計算式"), "cmdSikiS", page);
    lblSikiS = valueLabel("lblSikiS", page);
    txtMemoS = dialogparts::memoBox("txtMemoS", page);
    const QList<std::pair<QString, QWidget*>> rows = {
        {QStringLiteral("名称"), lblMeisyoS}, {QStringLiteral("規格"), txtKikakuS},
        {QStringLiteral("数量"), lblSuryoS},  {QStringLiteral("単位"), lblTaniS},
        {QStringLiteral("単価"), lblTankaS},  {QStringLiteral("金額"), lblKingakuS},
        {QStringLiteral("摘要"), cboTekiyoS}};
    int r = 0;
    for (const auto& [caption, w] : rows) {
        g->addWidget(new QLabel(caption, page), r, 0, Qt::AlignRight);
        g->addWidget(w, r++, 1);
    }
    g->addWidget(cmdSikiS, r, 0);
    g->addWidget(lblSikiS, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("メモ"), page), r, 0, Qt::AlignRight);
    g->addWidget(txtMemoS, r, 1);
    g->setColumnStretch(1, 1);
    connect(cmdSikiS, &QPushButton::clicked, this, [this] { cmdSiki_Click(); });
}

// The page for a freely typed row, where the amount is the one figure that is always derived.
// Buttons whose dialog is not available are disabled with a tooltip, not hidden, so the layout
// stays the same.
void frmVrkSekkeiGyoEdit::buildFree(QWidget* page)
{
    auto* g = new QGridLayout(page);
    cboHimoku = new QComboBox(page);
    cboHimoku->setObjectName(QStringLiteral("cboHimoku"));
    lblKubunF = valueLabel("lblKubunF", page);
    cmdKubunF = button(QStringLiteral("変更"), "cmdKubunF", page);
    txtMeisyoF = new QLineEdit(page);
    txtMeisyoF->setObjectName(QStringLiteral("txtMeisyoF"));
    txtKikakuF = new QLineEdit(page);
    txtKikakuF->setObjectName(QStringLiteral("txtKikakuF"));
    txtSuryoF = new QLineEdit(page);
    txtSuryoF->setObjectName(QStringLiteral("txtSuryoF"));
    txtSuryoF->setAlignment(Qt::AlignRight);
    txtTaniF = new QLineEdit(page);
    txtTaniF->setObjectName(QStringLiteral("txtTaniF"));
    cmdTaniF = button(QStringLiteral("選択"), "cmdTaniF", page);
    txtTankaF = new QLineEdit(page);
    txtTankaF->setObjectName(QStringLiteral("txtTankaF"));
    txtTankaF->setAlignment(Qt::AlignRight);
    lblKingakuF = valueLabel("lblKingakuF", page, true);
    cboTekiyoF = tekiyoCombo("cboTekiyoF", page);
    cmdSikiF = button(QStringLiteral("計算式"), "cmdSikiF", page);
    lblSikiF = valueLabel("lblSikiF", page);
    txtMemoF = dialogparts::memoBox("txtMemoF", page);
    int r = 0;
    const auto add = [&](const QString& caption, QWidget* w, QWidget* extra = nullptr) {
        g->addWidget(new QLabel(caption, page), r, 0, Qt::AlignRight);
        if (extra) {
            auto* line = new QHBoxLayout();
            line->addWidget(w, 1);
            line->addWidget(extra);
            g->addLayout(line, r, 1);
        } else {
            g->addWidget(w, r, 1);
        }
        ++r;
    };
    add(QStringLiteral("費目"), cboHimoku);
    add(QStringLiteral("分類区分"), lblKubunF, cmdKubunF);
    add(QStringLiteral("名称"), txtMeisyoF);
    add(QStringLiteral("規格"), txtKikakuF);
    add(QStringLiteral("数量"), txtSuryoF);
    add(QStringLiteral("単位"), txtTaniF, cmdTaniF);
    add(QStringLiteral("単価"), txtTankaF);
    add(QStringLiteral("金額"), lblKingakuF);
    add(QStringLiteral("摘要"), cboTekiyoF);
    g->addWidget(cmdSikiF, r, 0);
    g->addWidget(lblSikiF, r++, 1);
    add(QStringLiteral("メモ"), txtMemoF);
    g->setColumnStretch(1, 1);
    // Same handler as on the 諸雑費 page; it tells the two apart by gyotype_.
    connect(cmdSikiF, &QPushButton::clicked, this, [this] { cmdSiki_Click(); });
    if (windows_.has(SekkeiWindows::Id::ShowBunruiDlg))
        connect(cmdKubunF, &QPushButton::clicked, this, [this] { cmdKubunF_Click(); });
    else {
        cmdKubunF->setEnabled(false);
        cmdKubunF->setToolTip(SekkeiWindows::notYetAvailable());
    }
    if (windows_.has(SekkeiWindows::Id::frmVrkTaniSel))
        connect(cmdTaniF, &QPushButton::clicked, this, [this] { cmdTaniF_Click(); });
    else {
        cmdTaniF->setEnabled(false);
        cmdTaniF->setToolTip(SekkeiWindows::notYetAvailable());
    }
}

// The caller sets tanka, sekkei and CurRow beforehand, since formLoad works from them. The edited
// sheet is in tanka when the result is 1.
int frmVrkSekkeiGyoEdit::showModal()
{
    exec();
    return Status;
}

// Picks the half of the working copy being edited: Hen when Sekkeikubun is 1, otherwise Gen, which
// is also the answer without a sekkei.
CVrkTankaS& frmVrkSekkeiGyoEdit::side()
{
    return sekkei && sekkei->Sekkeikubun == 1 ? work_.Hen : work_.Gen;
}

// CurRow counts from 1, so 3 means gyo[2]. A number outside the list gives blank_, which keeps the
// callers free of index checks; what they write there does not reach work_. The reference points
// into the list and is good only until the list changes.
CVrkTankaGyo& frmVrkSekkeiGyoEdit::row()
{
    CVrkTankaS& s = side();
    if (CurRow >= 1 && CurRow <= s.gyo.size())
        return s.gyo[CurRow - 1];
    return blank_;
}

// Borrows row() so that the rule for choosing the row stands in one place.
const CVrkTankaGyo& frmVrkSekkeiGyoEdit::workRow() const
{
    return const_cast<frmVrkSekkeiGyoEdit*>(this)->row();
}

// Null for a kind without a 摘要 box; formLoad and queryUnload both test for it.
HistoryBox* frmVrkSekkeiGyoEdit::tekiyoBox() const
{
    switch (gyotype_) {
    case 1:
    case 2:
        return cboTekiyoT;
    case 3:
        return cboTekiyoS;
    case 4:
        return cboTekiyoF;
    default:
        return nullptr;
    }
}

void frmVrkSekkeiGyoEdit::formLoad()
{
    // Later edits touch work_ alone, which is what lets ｷｬﾝｾﾙ drop them without undoing anything.
    if (tanka)
        VrkSekkeiCom::CopyTanka(*tanka, work_);
    // Read once and kept: the page, the checks and the storing go by this value for as long as the
    // dialog is open.
    gyotype_ = row().gyotype;
    QString caption = QStringLiteral("行編集");
    switch (gyotype_) {
    case 1:
        caption += QStringLiteral("－基礎単価");
        stack->setCurrentIndex(0);
        break;
    case 2:
        caption += QStringLiteral("－施工単価");
        stack->setCurrentIndex(0);
        break;
    case 3:
        caption += QStringLiteral("－諸雑費");
        stack->setCurrentIndex(1);
        break;
    case 4:
        caption += QStringLiteral("－自由入力");
        stack->setCurrentIndex(2);
        break;
    default:
        stack->setCurrentIndex(3);
        break;
    }
    setWindowTitle(caption);
    lblSaibetuCaption->setVisible(gyotype_ == 2);
    lblSaibetuT->setVisible(gyotype_ == 2);
    if (HistoryBox* box = tekiyoBox()) {
        // Loading the list is not an edit, so the box stays silent meanwhile.
        const QSignalBlocker quiet(box);
        VrkSekkeiCom::TransferHistoryList(1, VrkDec::gTekiyoTbl, *box, kTekiyoMax);
    }
    if (gyotype_ == 4) {
        const QSignalBlocker quiet(cboHimoku);
        // The order is part of the stored data: the index becomes HimokuCode, so 労務費 at index 2 is
        // saved as "02". Inserting an entry in the middle would change the meaning of saved rows.
        cboHimoku->addItems({QStringLiteral("その他"), QStringLiteral("資材"),
                             QStringLiteral("労務費"), QStringLiteral("外注費"),
                             QStringLiteral("機械・損料")});
    }
    // Comes after both combos are filled, because it sets the 摘要 text and selects 費目 by index
    // against the number of entries.
    DispGyoEdit();
    adjustSize();
    setFixedSize(sizeHint());
    ui::centreOnScreen(this);
}

// Copies the working row into the boxes of its page. It overwrites whatever was typed, so a caller
// that wants to keep the typed text runs SetGyoEdit first, as cmdSiki_Click does.
void frmVrkSekkeiGyoEdit::DispGyoEdit()
{
    const CVrkTankaGyo& g = row();
    // A stored figure that cannot be read shows as stored: shown emptied or as
    // 0, OK would store it so, a price the user never saw; shown as stored,
    // OK names it.
    const auto num = [](const QString& text) {
        return sheetfields::shownAmount(text);
    };
    const auto fixed3 = [](const QString& text) {
        return sheetfields::shownQuantity(text);
    };
    switch (gyotype_) {
    case 1:
    case 2:
        lblCode->setText(g.Code);
        lblKubunT->setText(g.Kubun);
        lblMeisyoT->setText(g.meisyo);
        lblKikakuT->setText(g.Kikaku);
        lblSaibetuT->setText(g.saibetu);
        txtSuryoT->setText(fixed3(g.Suryo));
        lblTaniT->setText(g.Tani);
        lblTankaT->setText(num(g.tanka));
        lblKingakuT->setText(num(g.kingaku));
        cboTekiyoT->setEditText(g.Tekiyo);
        txtMemoT->setText(g.memo);
        break;
    case 3:
        lblMeisyoS->setText(g.meisyo);
        txtKikakuS->setText(g.Kikaku);
        lblSuryoS->setText(fixed3(g.Suryo));
        lblTaniS->setText(g.Tani);
        lblTankaS->setText(num(g.tanka));
        lblKingakuS->setText(num(g.kingaku));
        cboTekiyoS->setEditText(g.Tekiyo);
        lblSikiS->setText(shownSiki(g.siki));
        txtMemoS->setText(g.memo);
        break;
    case 4: {
        // toInt gives 0 for unreadable text. "03" selects index 3, while "07" lies past the five
        // entries and falls back to index 0, その他.
        const int himoku = g.HimokuCode.toInt();
        cboHimoku->setCurrentIndex(himoku >= 0 && himoku < cboHimoku->count() ? himoku : 0);
        lblKubunF->setText(g.Kubun);
        txtMeisyoF->setText(g.meisyo);
        txtKikakuF->setText(g.Kikaku);
        txtSuryoF->setText(fixed3(g.Suryo));
        txtTaniF->setText(g.Tani);
        txtTankaF->setText(num(g.tanka));
        lblKingakuF->setText(num(g.kingaku));
        cboTekiyoF->setEditText(g.Tekiyo);
        lblSikiF->setText(shownSiki(g.siki));
        txtMemoF->setText(g.memo);
        // A quantity formula owns the quantity and locks that box. An amount formula sets the
        // quantity to 1 and the price to the amount, so it locks both.
        const bool quantity = g.siki.startsWith(QStringLiteral("<S>"));
        const bool amount = g.siki.startsWith(QStringLiteral("<K>"));
        txtSuryoF->setEnabled(!quantity && !amount);
        txtTankaF->setEnabled(!amount);
        break;
    }
    default:
        break;
    }
}

// Recalculates the shown amount from the quantity and price on screen, not from the row. It
// returns false when the product cannot be formed, and leaves the message to the caller. Quantity
// 12.5 and price "1,234" give 15425.
bool frmVrkSekkeiGyoEdit::showKingaku()
{
    QLabel* label = gyotype_ == 1 || gyotype_ == 2 ? lblKingakuT
                    : gyotype_ == 4                ? lblKingakuF
                                                   : nullptr;
    // A 諸雑費 row gets its amount from its formula, so there is nothing to multiply and nothing to
    // fail.
    if (!label)
        return true;
    const QString suryo = label == lblKingakuT ? txtSuryoT->text() : txtSuryoF->text();
    const QString price = label == lblKingakuT ? lblTankaT->text() : txtTankaF->text();
    // A missing factor is no error here: the amount goes blank, and CheckGyoEdit asks for the
    // empty box later.
    if (suryo.isEmpty() || price.isEmpty()) {
        label->clear();
        return true;
    }
    const vb::Result<vb::Currency> amount =
        sekkeinum::intCurProduct(plainNumber(suryo), plainNumber(price));
    // A failed product empties the label, so an amount from earlier input does not stand beside
    // the new figures.
    label->setText(amount ? VrkKiteiDec::FormatNum(amount.value().toDouble()) : QString());
    return amount.ok();
}

// Reports a bad figure by sheet, row and field and puts the user back into its box. With typed the
// message speaks of the text as entered, without it of a value too large. The result is false in
// each case, so that callers can return it directly.
bool frmVrkSekkeiGyoEdit::refuseFigure(QLineEdit* box, const QString& field,
                                       const vb::TypedFigure* typed)
{
    const CVrkTankaGyo& g = row();
    // A free row may have been renamed on screen, so the message uses the typed name; other kinds
    // take the row's own.
    const QString name = gyotype_ == 4 ? txtMeisyoF->text() : g.meisyo;
    const QString place =
        sekkeinum::rowPlace(sekkeinum::sheetPlace(work_.meisyo), CurRow, g.Code, name);
    // The message box takes the focus away, and the FocusOut that follows would check the same box
    // again and open a second message. eventFilter skips its reading while this is set.
    refusing_ = true;
    MsgBox(typed ? typed->refusal(place + QStringLiteral("の") + field)
                 : sekkeinum::tooLarge(place, field),
           vbCritical, windowTitle());
    box->setFocus();
    box->selectAll();
    ui::giveKeyboardBack(box);
    refusing_ = false;
    return false;
}

// Reads, rewrites and multiplies the quantity; it runs when the box is left and again from
// CheckGyoEdit. Text that is neither empty nor a number is refused and stays in the box for the
// user to correct.
bool frmVrkSekkeiGyoEdit::suryoLeft(QLineEdit* box)
{
    // Read as every typed figure is: "１２．５" is 12.5 and "2.5E+2" 250. An
    // empty box stays empty for OK to ask for a quantity.
    const vb::TypedFigure typed = vb::TypedFigure::read(box->text());
    if (!typed.isEmpty() && !typed.isNumber())
        return refuseFigure(box, QStringLiteral("数量"), &typed);
    // Rewritten before showKingaku, which reads the box again and must see the same figure that
    // will be stored.
    box->setText(typed.cut(3));
    if (!showKingaku())
        return refuseFigure(box, QStringLiteral("金額"));
    return true;
}

// The counterpart of suryoLeft for the price of a free row. It can refuse three times over: for
// text that is no number, for a price whose whole part cannot be formed, and for an amount that
// cannot be.
bool frmVrkSekkeiGyoEdit::tankaLeft()
{
    const vb::TypedFigure typed = vb::TypedFigure::read(txtTankaF->text());
    if (!typed.isEmpty() && !typed.isNumber())
        return refuseFigure(txtTankaF, QStringLiteral("単価"), &typed);
    if (typed.isNumber()) {
        // The price is its whole part.
        const vb::Result<double> whole = VrkKiteiDec::IntCur2(typed.currency().toDouble());
        if (!whole)
            return refuseFigure(txtTankaF, QStringLiteral("単価"));
        txtTankaF->setText(VrkKiteiDec::FormatNum(whole.value()));
    } else {
        // Reached when the input counts as empty; clearing removes any characters that are still
        // in the box.
        txtTankaF->clear();
    }
    if (!showKingaku())
        return refuseFigure(txtTankaF, QStringLiteral("金額"));
    return true;
}

// Handles two things for the hooked boxes: the Enter key, and the reading of a figure when its box
// loses the focus. A FocusOut is still handed to the base class after the reading, so the widget
// finishes its own handling.
bool frmVrkSekkeiGyoEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == cboHimoku) {
                focusNextChild();
                return true;
            }
            if (qobject_cast<QLineEdit*>(watched))
                return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // ｷｬﾝｾﾙ takes nothing of the boxes, so it reads none of them.
        if (refusing_ || !ui::leftForReading(*event, {cmdOK[1]}))
            return FormDialog::eventFilter(watched, event);
        // The result has no use here, since a focus change cannot be called back; on a refusal
        // refuseFigure has already returned the focus.
        if (watched == txtSuryoT || watched == txtSuryoF)
            (void)suryoLeft(static_cast<QLineEdit*>(watched));
        else if (watched == txtTankaF)
            (void)tankaLeft();
    }
    return FormDialog::eventFilter(watched, event);
}

// Decides whether the boxes may be stored, and is used before OK and before the formula dialog.
// Figures are read before the empty boxes are looked for, since the reading can itself empty a
// box.
bool frmVrkSekkeiGyoEdit::CheckGyoEdit()
{
    // For missing input. Unlike refuseFigure it does not set refusing_: the fields it names are
    // empty, and an empty figure passes the reading without a message.
    const auto refuse = [this](const QString& text, QWidget* field) {
        MsgBox(text, vbCritical, windowTitle());
        field->setFocus();
        return false;
    };
    switch (gyotype_) {
    case 1:
    case 2:
        // Read once more because leaving the box is no guarantee: a refused figure can still be
        // standing in it. An empty quantity passes suryoLeft and is caught by the next test.
        if (!suryoLeft(txtSuryoT))
            return false;
        if (txtSuryoT->text().isEmpty())
            return refuse(QStringLiteral("数量を入力して下さい"), txtSuryoT);
        return true;
    case 4:
        // A box locked by a formula holds a calculated figure, so it is not read and rewritten as
        // if it had been typed.
        if (txtSuryoF->isEnabled() && !suryoLeft(txtSuryoF))
            return false;
        if (txtTankaF->isEnabled() && !tankaLeft())
            return false;
        // A box that is locked by a formula still gives the amount.
        if (!showKingaku())
            return refuseFigure(txtTankaF->isEnabled() ? txtTankaF : txtSuryoF,
                                QStringLiteral("金額"));
        if (txtMeisyoF->text().isEmpty())
            return refuse(QStringLiteral("名称を入力して下さい"), txtMeisyoF);
        if (txtSuryoF->text().isEmpty())
            return refuse(QStringLiteral("数量を入力して下さい"), txtSuryoF);
        if (txtTaniF->text().isEmpty())
            return refuse(QStringLiteral("単位を入力して下さい"), txtTaniF);
        if (txtTankaF->text().isEmpty())
            return refuse(QStringLiteral("単価を入力して下さい"), txtTankaF);
        return true;
    // 諸雑費 has no typed figures and no required box.
    default:
        return true;
    }
}

// Writes the boxes to the working row, not to the caller's sheet. It checks nothing, so
// CheckGyoEdit has to pass first.
void frmVrkSekkeiGyoEdit::SetGyoEdit()
{
    CVrkTankaGyo& g = row();
    switch (gyotype_) {
    case 1:
    case 2:
        // Of the price's own data only the code is stored; the name, unit, price and amount on the
        // page are not written to the row here.
        g.Code = lblCode->text();
        g.Suryo = txtSuryoT->text();
        g.Tekiyo = cboTekiyoT->currentText();
        g.memo = txtMemoT->text();
        break;
    case 3:
        g.Kikaku = txtKikakuS->text();
        g.Tekiyo = cboTekiyoS->currentText();
        g.memo = txtMemoS->text();
        break;
    case 4:
        // Writes the index with two digits, 3 as "03". Without a selection currentIndex is -1,
        // which max turns into "00".
        g.HimokuCode = QStringLiteral("%1").arg(std::max(cboHimoku->currentIndex(), 0), 2, 10,
                                                QLatin1Char('0'));
        // A typed row refers to no stored unit price.
        g.Code.clear();
        g.Kubun = lblKubunF->text();
        g.meisyo = txtMeisyoF->text();
        g.Kikaku = txtKikakuF->text();
        g.Suryo = txtSuryoF->text();
        g.Tani = txtTaniF->text();
        g.tanka = txtTankaF->text();
        g.Tekiyo = cboTekiyoF->currentText();
        g.memo = txtMemoF->text();
        break;
    default:
        break;
    }
}

// Lets the user pick another unit price, has sekkei take it in, then finds it in the matching list
// of sekkei and shows it. The row itself is not touched: the new code reaches it through
// SetGyoEdit. Each way out before show leaves the page as it was.
void frmVrkSekkeiGyoEdit::cmdCode_Click()
{
    if (!sekkei)
        return;
    const bool basic = gyotype_ == 1;
    const CVrkKojiTitle& title = sekkei->Title;
    TankaObject picked;
    if (!VrkSekkeiCom::ExploreTanka(basic ? 0 : 3, 3, row().Code, title.kisotanfol,
                                    title.sekotanfol, title.corvanfol, picked))
        return;
    // picked holds either kind of price, so the code is taken from whichever is present. Anything
    // else leaves it empty and ends the action quietly.
    QString code;
    if (const auto* k = std::get_if<CKisotan>(&picked))
        code = k->CODE;
    else if (const auto* s = std::get_if<CSekou>(&picked))
        code = s->CODE;
    if (code.isEmpty())
        return;
    const int sideNo = sekkei->Sekkeikubun == 1 ? 1 : 0;
    const CVrkTankaS& s = side();
    sekkei->KaisoFukasa_Start = 1;
    // Has to come before the search below, which looks through the lists of sekkei. Any result but
    // 0 is a failure and is shown to the user.
    if (sekkei->Get1Tanka_fromTankaDB(sideNo, TankaSetteihouhou, code, s.RWari, s.RWariHyo) != 0) {
        VrkSekkeiCom::showCalcFailure(*sekkei, windowTitle());
        return;
    }
    const auto show = [this](const QString& c, const QString& kubun, const QString& name,
                             const QString& spec, const QString& unit, const QString& price,
                             const QString& tekiyo, const QString& memo) {
        lblCode->setText(c);
        lblKubunT->setText(kubun);
        lblMeisyoT->setText(name);
        lblKikakuT->setText(spec);
        lblTaniT->setText(unit);
        lblTankaT->setText(price);
        cboTekiyoT->setEditText(tekiyo);
        txtMemoT->setText(memo);
        // The quantity stays as typed, so the amount has to follow the new price.
        showKingaku();
    };
    if (basic) {
        const QList<CVrkKisoTan>& list = sideNo == 1 ? sekkei->KisoTanHen : sekkei->KisoTanGen;
        const int at = CVrkSekkei::CheckKisotan_inCollection(list, code);
        // Positions count from 1 and anything below means not found, hence list[at - 1] further
        // down.
        if (at < 1) {
            MsgBox(QStringLiteral("基礎単価が取り込めません"), vbCritical, windowTitle());
            return;
        }
        const CKisotan& k = list[at - 1].kisotan;
        show(k.CODE, k.Kubun, k.Name, k.kikaku, k.Tani, k.tanka, k.Tekiyou, k.memo);
    } else {
        const QList<CVrkSekouTan>& list = sideNo == 1 ? sekkei->SekouTanHen : sekkei->SekouTanGen;
        // A construction price is looked up by its code together with RWari and RWariHyo, the
        // values it was fetched with above. The code alone would not tell two variants apart.
        const int at = CVrkSekkei::CheckSekoutan_inCollection(list, code, s.RWari, s.RWariHyo);
        if (at < 1) {
            MsgBox(QStringLiteral("施工単価が取り込めません"), vbCritical, windowTitle());
            return;
        }
        const CSekou& k = list[at - 1].Sekou;
        show(k.CODE, k.Kubun, k.Name, k.kikaku, k.Tani, k.tanka, k.Tekiyou, k.memo);
        lblSaibetuT->setText(k.saibetu);
    }
}

// Runs the formula dialog on the working row and applies its result. The boxes are checked and
// stored first, so the calculation sees the figures on screen and the later DispGyoEdit does not
// bring back older text. The changes stay in work_ until OK, so ｷｬﾝｾﾙ drops the formula too.
void frmVrkSekkeiGyoEdit::cmdSiki_Click()
{
    if (!CheckGyoEdit())
        return;
    SetGyoEdit();
    // A record shared beyond this dialog. It is filled afresh for each call, and after the formula
    // dialog it holds the last evaluation.
    RowFormulaRecord& record = gSikiCal;
    // An empty text means the record was filled; any other is the reason for refusal, shown as it
    // stands.
    if (const QString refusal =
            SekkeiSheetEdit::FillSikiRecord(record, side(), CurRow, work_.meisyo);
        !refusal.isEmpty()) {
        MsgBox(refusal, vbCritical, windowTitle());
        return;
    }
    frmVrkSekkeiEq eq(record, this);
    // 諸雑費 takes an amount formula only; a free row may choose either kind.
    eq.exetype = gyotype_ == 3 ? 2 : 0;
    eq.SikiSuuti = row().siki;
    if (eq.showModal() != 1)
        return;
    CVrkTankaGyo& g = row();
    // A formula taken away leaves the row's figures as they are.
    if (!eq.SikiSuuti.isEmpty()) {
        const double result = sekkeinum::num(record.Kekka);
        if (record.KeiKbn == RowFormulaAmount) {
            // The formulas hold their result in Currency, but formed again
            // in double one at the range's very edge can leave it: the row
            // keeps its figures rather than become 0.
            const vb::Result<double> held = VrkKiteiDec::IntCur(result);
            // Leaves before the first assignment, so the row keeps its old figures and its old
            // formula together.
            if (!held) {
                const QString name = gyotype_ == 4 ? txtMeisyoF->text() : g.meisyo;
                MsgBox(sekkeinum::tooLarge(sekkeinum::rowPlace(sekkeinum::sheetPlace(work_.meisyo),
                                                               CurRow, g.Code, name),
                                           QStringLiteral("金額")),
                       vbCritical, windowTitle());
                return;
            }
            // An amount formula makes the row one lump: a result of 5432 is stored as quantity 1,
            // unit 式, price 5432 and amount 5432.
            g.Tani = QStringLiteral("式");
            g.Suryo = QStringLiteral("1");
            // The detour through qint64 gives plain digits. QString::number on the double would
            // use six significant digits and write 1234567 as "1.23457e+06".
            const QString whole = QString::number(qint64(held.value()));
            g.tanka = whole;
            g.kingaku = whole;
        } else {
            // A quantity formula leaves unit and price alone. If the rounding fails, the quantity
            // becomes empty.
            g.Suryo = VrkKiteiDec::RoundSuryoStr(result).valueOr(QString());
        }
    }
    // Also stores an empty text: that removes the formula, and DispGyoEdit then unlocks the boxes
    // of a free row.
    g.siki = eq.SikiSuuti;
    DispGyoEdit();
    // Needed after a quantity formula, because the row's stored amount still belongs to the old
    // quantity. On the 諸雑費 page it does nothing.
    showKingaku();
}

// call carries the value both ways: the present code goes in, and the chosen one is taken over
// when the dialog returns 1. Any other result leaves the label alone.
void frmVrkSekkeiGyoEdit::cmdKubunF_Click()
{
    SekkeiWindows::Call call;
    call.kind = 0;
    call.code = lblKubunF->text();
    if (windows_.open(SekkeiWindows::Id::ShowBunruiDlg, this, call) == 1)
        lblKubunF->setText(call.code);
}

// Works like cmdKubunF_Click, but passes the unit in text. The box stays editable, so the dialog
// is an aid and not the sole way to enter a unit.
void frmVrkSekkeiGyoEdit::cmdTaniF_Click()
{
    SekkeiWindows::Call call;
    call.text = txtTaniF->text();
    if (windows_.open(SekkeiWindows::Id::frmVrkTaniSel, this, call) == 1)
        txtTaniF->setText(call.text);
}

// On OK a failed check keeps the dialog open with Status unchanged. After a passed one the whole
// working sheet, not just the row, replaces the caller's. ｷｬﾝｾﾙ checks nothing and copies nothing.
void frmVrkSekkeiGyoEdit::cmdOK_Click(int index)
{
    if (index == 0) {
        if (!CheckGyoEdit())
            return;
        SetGyoEdit();
        if (tanka)
            VrkSekkeiCom::CopyTanka(work_, *tanka);
        Status = 1;
    } else {
        Status = 2;
    }
    close();
}

// Runs whichever button closed the dialog, so a 摘要 in the history is kept even after ｷｬﾝｾﾙ. It
// returns true on both paths and ignores the result of the write: a history that cannot be saved
// does not hold the dialog open.
bool frmVrkSekkeiGyoEdit::queryUnload()
{
    // A box without entries has nothing to add to the file; a row without a
    // box writes the list as it is.
    HistoryBox* box = tekiyoBox();
    if (box && !VrkSekkeiCom::TransferHistoryList(2, VrkDec::gTekiyoTbl, *box, kTekiyoMax))
        return true;
    QString description;
    (void)VrkTblFileIO::TblListIO(VrkTblFileIO::ModeWrite, 4, VrkDec::gTekiyoTbl, description);
    return true;
}
