/*
 * Edits one row of a construction unit price on a private copy, work_, and writes it back through
 * tanka only when OK passes. The kind of the row's code picks one of three pages, and display,
 * checking and taking all branch on that same kind_. Values go from the row to the boxes in
 * dispRow, are checked by checkRow, and return to the row through takeRow, which has to come after
 * the check. Figures are read when their box is left and once more at OK or before the formula
 * window. Reselecting a price also brings that price into the document behind sekkei at once.
 */
#include "pricemaint/ui/frmVrkSekouGyoEdit.h"

#include "base/ui/BoxLeaving.h"
#include "base/ui/HistoryBox.h"
#include "base/ui/MemoBox.h"
#include "design/core/CVrkCal.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiNumber.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/DialogParts.h"
#include "design/ui/VrkSekkeiComUi.h"
#include "design/ui/window/frmVrkSekkeiEq.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkKiteiDec.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "pricelib/core/RowFormulaCore.h"
#include "pricemaint/core/SekouRows.h"
#include "pricemaint/ui/SekouDialogParts.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Limits the label only. The row keeps its whole formula, because takeRow never reads lblSikiF
// back.
constexpr int kSikiShown = 40;

QString shownSiki(const QString& siki)
{
    // A formula of exactly 40 characters is shown whole; one of 41 is cut and gets the three dots.
    if (siki.size() > kSikiShown)
        return VrkSekkeiCom::LeftByteSjis(siki, kSikiShown) + QStringLiteral("...");
    return siki;
}

} // namespace

// Builds all three pages whatever the row is, since the row is not read before formLoad. The
// members of the pages not shown therefore exist too, and the filters and connections below can be
// set once for all of them.
frmVrkSekouGyoEdit::frmVrkSekouGyoEdit(QWidget* parent, SekkeiWindows windows)
    : FormDialog(parent), windows_(std::move(windows))
{
    setObjectName(QStringLiteral("frmVrkSekouGyoEdit"));
    setWindowTitle(QStringLiteral("行編集"));
    ui::setWindowChrome(this, {.controlBox = false});
    auto* root = new QVBoxLayout(this);
    stack = new QStackedWidget(this);
    stack->setObjectName(QStringLiteral("stack"));
    // The page order is fixed by the indexes formLoad uses: 0 for priced rows, 1 for machine rows,
    // 2 for free rows. The build calls below must keep to it.
    for (int i = 0; i < 3; ++i) {
        auto* page = new QFrame(stack);
        page->setObjectName(QStringLiteral("fra%1").arg(i));
        stack->addWidget(page);
    }
    buildPrice(stack->widget(0));
    buildMachine(stack->widget(1));
    buildFree(stack->widget(2));
    root->addWidget(stack, 1);
    // The index handed on is 0 for OK and 1 for ｷｬﾝｾﾙ; eventFilter relies on cmdOK[1] being the
    // latter.
    cmdOK = sekouparts::okCancel(this, root, [this](int i) { cmdOK_Click(i); });

    // Only the quantity and price boxes are watched, because they alone are read and multiplied on
    // leaving. A new figure box needs an entry here and in eventFilter.
    for (QObject* o :
         std::initializer_list<QObject*>{txtSuryoT, txtSuryoK, txtTankaK, txtSuryoF, txtTankaF})
        o->installEventFilter(this);
    using sekouparts::offered;
    // The picker is connected only when offered accepts its window from windows_; otherwise a
    // click on the button runs nothing here.
    if (offered(cmdTaniK, windows_, SekkeiWindows::Id::frmVrkTaniSel))
        connect(cmdTaniK, &QPushButton::clicked, this,
                [this] { sekouparts::pickUnit(windows_, this, *txtTaniK); });
    if (offered(cmdTaniF, windows_, SekkeiWindows::Id::frmVrkTaniSel))
        connect(cmdTaniF, &QPushButton::clicked, this,
                [this] { sekouparts::pickUnit(windows_, this, *txtTaniF); });
    if (offered(cmdKubunF, windows_, SekkeiWindows::Id::ShowBunruiDlg))
        connect(cmdKubunF, &QPushButton::clicked, this,
                [this] { sekouparts::pickBunrui(windows_, this, *lblKubunF, 0); });
    connect(cmdCode, &QPushButton::clicked, this, [this] { cmdCode_Click(); });
    connect(cmdSikiF, &QPushButton::clicked, this, [this] { cmdSikiF_Click(); });
}

// Page for basic and construction unit prices. Only the quantity can be typed; the rest are
// labels, as those values belong to the price the code names and change only through reselecting
// it.
void frmVrkSekouGyoEdit::buildPrice(QWidget* page)
{
    using namespace sekouparts;
    lblCodeT = valueLabel("lblCodeT", page);
    cmdCode = dialogparts::button(QStringLiteral("単価再選択"), "cmdCode", page);
    lblKubunT = valueLabel("lblKubunT", page);
    lblMeisyoT = valueLabel("lblMeisyoT", page);
    lblKikakuT = valueLabel("lblKikakuT", page);
    txtSuryoT = textBox("txtSuryoT", page, 15, true);
    lblTaniT = valueLabel("lblTaniT", page);
    lblTankaT = valueLabel("lblTankaT", page, true);
    lblKingakuT = valueLabel("lblKingakuT", page, true);
    lblTekiyoT = valueLabel("lblTekiyoT", page);
    lblMemoT = valueLabel("lblMemoT", page);
    lblSaibetuT = valueLabel("lblSaibetuT", page);
    FrameRows rows(page);
    rows.add(QStringLiteral("コード"), lblCodeT, cmdCode);
    rows.add(QStringLiteral("分類区分"), lblKubunT);
    rows.add(QStringLiteral("名称"), lblMeisyoT);
    rows.add(QStringLiteral("規格"), lblKikakuT);
    // The caption is kept as a member because formLoad hides it together with its value for basic
    // prices.
    lblSaibetuCaption = rows.add(QStringLiteral("細別"), lblSaibetuT);
    rows.add(QStringLiteral("数量"), txtSuryoT);
    rows.add(QStringLiteral("単位"), lblTaniT);
    rows.add(QStringLiteral("単価"), lblTankaT);
    rows.add(QStringLiteral("金額"), lblKingakuT);
    rows.add(QStringLiteral("摘要"), lblTekiyoT);
    rows.add(QStringLiteral("メモ"), lblMemoT);
}

// Page for machine rows. Code, classification and name are labels and takeRow leaves them alone;
// what can be typed here is the set it copies back.
void frmVrkSekouGyoEdit::buildMachine(QWidget* page)
{
    using namespace sekouparts;
    lblCodeK = valueLabel("lblCodeK", page);
    lblKubunK = valueLabel("lblKubunK", page);
    lblMeisyoK = valueLabel("lblMeisyoK", page);
    txtKikakuK = textBox("txtKikakuK", page, 50);
    txtSuryoK = textBox("txtSuryoK", page, 15, true);
    txtTaniK = textBox("txtTaniK", page, 10);
    cmdTaniK = dialogparts::button(QStringLiteral("選択"), "cmdTaniK", page);
    txtTankaK = textBox("txtTankaK", page, 20, true);
    lblKingakuK = valueLabel("lblKingakuK", page, true);
    cboTekiyoK = tekiyoCombo("cboTekiyoK", page);
    txtMemoK = dialogparts::memoBox("txtMemoK", page);
    FrameRows rows(page);
    rows.add(QStringLiteral("コード"), lblCodeK);
    rows.add(QStringLiteral("分類区分"), lblKubunK);
    rows.add(QStringLiteral("名称"), lblMeisyoK);
    rows.add(QStringLiteral("規格"), txtKikakuK);
    rows.add(QStringLiteral("数量"), txtSuryoK);
    rows.add(QStringLiteral("単位"), txtTaniK, cmdTaniK);
    rows.add(QStringLiteral("単価"), txtTankaK);
    rows.add(QStringLiteral("金額"), lblKingakuK);
    rows.add(QStringLiteral("摘要"), cboTekiyoK);
    rows.add(QStringLiteral("メモ"), txtMemoK);
}

// Page for rows of any other kind. It shows no code, and only this page offers a formula, so
// lblSikiF and the enabling of the boxes in dispRow concern it alone.
void frmVrkSekouGyoEdit::buildFree(QWidget* page)
{
    using namespace sekouparts;
    lblKubunF = valueLabel("lblKubunF", page);
    cmdKubunF = dialogparts::button(QStringLiteral("変更"), "cmdKubunF", page);
    txtMeisyoF = textBox("txtMeisyoF", page, 50);
    txtKikakuF = textBox("txtKikakuF", page, 50);
    txtSuryoF = textBox("txtSuryoF", page, 15, true);
    txtTaniF = textBox("txtTaniF", page, 10);
    cmdTaniF = dialogparts::button(QStringLiteral("選択"), "cmdTaniF", page);
    txtTankaF = textBox("txtTankaF", page, 20, true);
    lblKingakuF = valueLabel("lblKingakuF", page, true);
    cboTekiyoF = tekiyoCombo("cboTekiyoF", page);
    cmdSikiF = dialogparts::button(QStringLiteral("計算式"), "cmdSikiF", page);
    lblSikiF = valueLabel("lblSikiF", page);
    txtMemoF = dialogparts::memoBox("txtMemoF", page);
    FrameRows rows(page);
    rows.add(QStringLiteral("分類区分"), lblKubunF, cmdKubunF);
    rows.add(QStringLiteral("名称"), txtMeisyoF);
    rows.add(QStringLiteral("規格"), txtKikakuF);
    rows.add(QStringLiteral("数量"), txtSuryoF);
    rows.add(QStringLiteral("単位"), txtTaniF, cmdTaniF);
    rows.add(QStringLiteral("単価"), txtTankaF);
    rows.add(QStringLiteral("金額"), lblKingakuF);
    rows.add(QStringLiteral("摘要"), cboTekiyoF);
    rows.add(QStringLiteral("計算式"), lblSikiF, cmdSikiF);
    rows.add(QStringLiteral("メモ"), txtMemoF);
}

// Returns Status, not the result of exec: 1 after an accepted OK, 2 after ｷｬﾝｾﾙ.
int frmVrkSekouGyoEdit::showModal()
{
    exec();
    return Status;
}

// Gives the row being edited as a reference into work_, so writing through it changes the working
// copy. CurRow counts from 1: 3 gives rows[2]. Outside the list the caller gets blank_, so reading
// and writing still have a target but the price is untouched.
CGyo& frmVrkSekouGyoEdit::row()
{
    QList<CGyo>& rows = work_.Sekou.gyo;
    if (CurRow >= 1 && CurRow <= rows.size())
        return rows[CurRow - 1];
    return blank_;
}

// Null for kinds 1 and 2, whose 摘要 is a label. Depends on kind_, so it has a meaning only after
// formLoad has set that.
HistoryBox* frmVrkSekouGyoEdit::tekiyoBox() const
{
    if (kind_ == 4)
        return cboTekiyoK;
    if (kind_ == -1)
        return cboTekiyoF;
    return nullptr;
}

// The order matters: the copy must be in work_ before row() is read, kind_ must be known before
// tekiyoBox and dispRow branch on it, and the size is taken after rows are hidden.
void frmVrkSekouGyoEdit::formLoad()
{
    if (tanka)
        VrkSekkeiCom::CopySekouTan(*tanka, work_);
    kind_ = VrkSubFromVrk4::GetCodeKind(row().CODE);
    switch (kind_) {
    case 1:
        setWindowTitle(QStringLiteral("行編集－基礎単価"));
        stack->setCurrentIndex(0);
        break;
    case 2:
        setWindowTitle(QStringLiteral("行編集－施工単価"));
        stack->setCurrentIndex(0);
        break;
    case 4:
        setWindowTitle(QStringLiteral("行編集－機械損料"));
        stack->setCurrentIndex(1);
        break;
    // Every other kind is folded into -1, the value tekiyoBox tests for. Leaving the original
    // number would show the free page without its 摘要 history.
    default:
        kind_ = -1;
        setWindowTitle(QStringLiteral("行編集"));
        stack->setCurrentIndex(2);
        break;
    }
    lblSaibetuCaption->setVisible(kind_ != 1);
    lblSaibetuT->setVisible(kind_ != 1);
    // The history goes in before dispRow sets the edit text, so what the box finally shows is the
    // row's own 摘要. The blocker keeps the filling from sending change signals.
    if (HistoryBox* box = tekiyoBox()) {
        const QSignalBlocker quiet(box);
        VrkSekkeiCom::TransferHistoryList(1, VrkDec::gTekiyoTbl, *box, sekouparts::TekiyoMax);
    }
    dispRow();
    adjustSize();
    // The stacked widget's size hint takes in all its pages, so the fixed window also fits pages
    // larger than the one shown.
    setFixedSize(sizeHint());
    ui::centreOnScreen(this);
}

// Overwrites every box of the page from the row, so anything typed and not yet taken is lost. That
// is why cmdSikiF_Click calls takeRow before it comes here again.
void frmVrkSekouGyoEdit::dispRow()
{
    const CGyo& g = row();
    switch (kind_) {
    case 1:
    case 2:
        lblCodeT->setText(g.CODE);
        lblKubunT->setText(g.Kubun);
        lblMeisyoT->setText(g.Name);
        lblKikakuT->setText(g.kikaku);
        txtSuryoT->setText(SekouRows::rowQuantity(g));
        lblTaniT->setText(g.Tani);
        lblTankaT->setText(SekouRows::rowPrice(g));
        lblKingakuT->setText(SekouRows::money(g.total));
        lblTekiyoT->setText(g.Tekiyou);
        lblMemoT->setText(g.memo);
        lblSaibetuT->setText(g.saibetu);
        break;
    case 4:
        lblCodeK->setText(g.CODE);
        lblKubunK->setText(g.Kubun);
        lblMeisyoK->setText(g.Name);
        txtKikakuK->setText(g.kikaku);
        txtSuryoK->setText(SekouRows::rowQuantity(g));
        txtTaniK->setText(g.Tani);
        txtTankaK->setText(SekouRows::rowPrice(g));
        lblKingakuK->setText(SekouRows::money(g.total));
        cboTekiyoK->setEditText(g.Tekiyou);
        txtMemoK->setText(g.memo);
        break;
    default: {
        lblKubunF->setText(g.Kubun);
        txtMeisyoF->setText(g.Name);
        txtKikakuF->setText(g.kikaku);
        txtSuryoF->setText(SekouRows::rowQuantity(g));
        txtTaniF->setText(g.Tani);
        txtTankaF->setText(SekouRows::rowPrice(g));
        lblKingakuF->setText(SekouRows::money(g.total));
        cboTekiyoF->setEditText(g.Tekiyou);
        lblSikiF->setText(shownSiki(g.siki));
        txtMemoF->setText(g.memo);
        // A formula owns the figures it produces, so those boxes are locked: <S> locks the
        // quantity and leaves the price open, <K> locks both. With no formula both open again,
        // which matters after one was removed. Any other beginning leaves the boxes as they were.
        if (g.siki.isEmpty()) {
            txtSuryoF->setEnabled(true);
            txtTankaF->setEnabled(true);
        } else if (g.siki.startsWith(QLatin1String("<S>"))) {
            txtSuryoF->setEnabled(false);
            txtTankaF->setEnabled(true);
        } else if (g.siki.startsWith(QLatin1String("<K>"))) {
            txtSuryoF->setEnabled(false);
            txtTankaF->setEnabled(false);
        }
        break;
    }
    }
}

// Recalculates the shown 金額 from the texts on the page, not from the row, and stores nothing. For
// kinds 1 and 2 the price comes from a label, so that must be set first.
bool frmVrkSekouGyoEdit::showKingaku()
{
    QLabel* label = lblKingakuF;
    vb::Result<QString> amount = QString();
    switch (kind_) {
    case 1:
    case 2:
        label = lblKingakuT;
        amount = SekouRows::amount(txtSuryoT->text(), lblTankaT->text());
        break;
    case 4:
        label = lblKingakuK;
        amount = SekouRows::amount(txtSuryoK->text(), txtTankaK->text());
        break;
    default:
        amount = SekouRows::amount(txtSuryoF->text(), txtTankaF->text());
        break;
    }
    // A failed multiplication empties the label, so no stale amount stays beside the new figures;
    // the caller gets false and decides on the message.
    label->setText(amount.valueOr(QString()));
    return amount.ok();
}

// Tells the user that the amount is too large and returns to the given box. The result is false
// every time, so checkRow can return this call directly.
bool frmVrkSekouGyoEdit::refuseAmount(QWidget* box)
{
    const CGyo& g = row();
    // The message takes the focus from the box. Without this flag that would reach eventFilter as
    // another leaving and start the reading again while the message is up.
    refusing_ = true;
    MsgBox(sekkeinum::tooLarge(
               sekkeinum::rowPlace(sekkeinum::sekouPlace(work_.Sekou.CODE, work_.Sekou.Name),
                                   CurRow, g.CODE, g.Name),
               QStringLiteral("金額")),
           vbCritical, windowTitle());
    box->setFocus();
    ui::giveKeyboardBack(box);
    refusing_ = false;
    return false;
}

// Reads a figure as its box loses the focus and refreshes the amount. The event is passed on in
// every case, so a refusal works by putting the focus back, not by swallowing the event.
bool frmVrkSekouGyoEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !refusing_) {
        // A figure left for ｷｬﾝｾﾙ is not taken, so it is not read either.
        if (!ui::leftForReading(*event, {cmdOK[1]}))
            return FormDialog::eventFilter(watched, event);
        const bool quantity = watched == txtSuryoT || watched == txtSuryoK || watched == txtSuryoF;
        if (quantity || watched == txtTankaK || watched == txtTankaF) {
            auto* box = static_cast<QLineEdit*>(watched);
            // figureHolds has already shown its message and restored the focus here, so the amount
            // is not tried on a figure that was refused.
            if (!figureHolds(box, quantity))
                return FormDialog::eventFilter(watched, event);
            if (!showKingaku())
                (void)refuseAmount(box);
        }
    }
    return FormDialog::eventFilter(watched, event);
}

// Reads one figure box by the rule for quantities or for prices. On a refusal the keyboard goes
// back to the box and false is returned.
bool frmVrkSekouGyoEdit::figureHolds(QLineEdit* box, bool quantity)
{
    // A disabled box holds a figure set by a formula, which the user could not correct here, so it
    // is accepted unread.
    if (!box->isEnabled())
        return true;
    // Raised before the reading, because the reading itself may put up a message that takes the
    // focus.
    refusing_ = true;
    const bool held = quantity ? sekouparts::quantityLeft(*box, windowTitle())
                               : sekouparts::tankaLeft(*box, windowTitle());
    if (!held) {
        box->setFocus();
        ui::giveKeyboardBack(box);
    }
    refusing_ = false;
    return held;
}

// Decides whether takeRow may run. The readings come first, then the empty boxes in page order,
// and the amount last, since it needs both figures. The first refusal ends the check, so the user
// sees one message at a time.
bool frmVrkSekouGyoEdit::checkRow()
{
    const auto refuse = [this](const QString& text, QWidget* field) {
        MsgBox(text, vbCritical, windowTitle());
        field->setFocus();
        return false;
    };
    // Every figure is read again as the box holds it, by the reading of its
    // leaving.
    const auto priceHolds = [this](QLineEdit* box) {
        return figureHolds(box, false);
    };
    const auto quantityHolds = [this](QLineEdit* box) {
        return figureHolds(box, true);
    };
    const QString suryo = QStringLiteral("数量を入力して下さい");
    const QString tani = QStringLiteral("単位を入力して下さい");
    const QString price = QStringLiteral("単価を入力して下さい");
    switch (kind_) {
    case 1:
    case 2:
        if (!quantityHolds(txtSuryoT))
            return false;
        // Only an empty text is refused by this test; a 0 is not empty and passes it.
        if (txtSuryoT->text().isEmpty())
            return refuse(suryo, txtSuryoT);
        if (!showKingaku())
            return refuseAmount(txtSuryoT);
        return true;
    case 4:
        if (!quantityHolds(txtSuryoK) || !priceHolds(txtTankaK))
            return false;
        if (txtSuryoK->text().isEmpty())
            return refuse(suryo, txtSuryoK);
        if (txtTaniK->text().isEmpty())
            return refuse(tani, txtTaniK);
        if (txtTankaK->text().isEmpty())
            return refuse(price, txtTankaK);
        if (!showKingaku())
            return refuseAmount(txtSuryoK);
        return true;
    default:
        if (!quantityHolds(txtSuryoF) || !priceHolds(txtTankaF))
            return false;
        if (txtMeisyoF->text().isEmpty())
            return refuse(QStringLiteral("名称を入力して下さい"), txtMeisyoF);
        if (txtSuryoF->text().isEmpty())
            return refuse(suryo, txtSuryoF);
        if (txtTaniF->text().isEmpty())
            return refuse(tani, txtTaniF);
        if (txtTankaF->text().isEmpty())
            return refuse(price, txtTankaF);
        // Under an <S> formula the quantity box is disabled and cannot take the correction, so the
        // price box gets the focus.
        if (!showKingaku())
            return refuseAmount(txtSuryoF->isEnabled() ? txtSuryoF : txtTankaF);
        return true;
    }
}

// Copies the boxes into the row of work_, without checking; both callers run checkRow first. The
// row's total is not written here.
void frmVrkSekouGyoEdit::takeRow()
{
    CGyo& g = row();
    switch (kind_) {
    case 1:
    case 2:
        // Code and quantity are all that is taken for a priced row. The name, unit and price shown
        // after a reselection stay in the labels.
        g.CODE = lblCodeT->text();
        g.amount = txtSuryoT->text();
        break;
    case 4:
        g.kikaku = txtKikakuK->text();
        g.amount = txtSuryoK->text();
        g.Tani = txtTaniK->text();
        g.tanka = txtTankaK->text();
        g.Tekiyou = cboTekiyoK->currentText();
        g.memo = txtMemoK->text();
        break;
    default:
        // The row keeps its code: a code of no known kind (an operating-cost
        // "QA" code, say) is still the row's, and an empty one stays empty.
        g.Kubun = lblKubunF->text();
        g.Name = txtMeisyoF->text();
        g.kikaku = txtKikakuF->text();
        g.amount = txtSuryoF->text();
        g.Tani = txtTaniF->text();
        g.tanka = txtTankaF->text();
        g.Tekiyou = cboTekiyoF->currentText();
        g.memo = txtMemoF->text();
        break;
    }
}

// Lets the user pick another price of the same kind, brings it into the document, and shows it in
// the labels. The row gets the new code only in takeRow. ｷｬﾝｾﾙ drops the code but does not take
// the price out of sekkei again.
void frmVrkSekouGyoEdit::cmdCode_Click()
{
    if (!sekkei)
        return;
    // The row's kind fixes the explorer mode: kind 1 opens mode 0, kind 2 opens mode 3. A row thus
    // stays on its page and keeps its kind_.
    const bool basic = kind_ == 1;
    TankaObject picked;
    const bool chosen = explore ? explore(basic ? 0 : 3, lblCodeT->text(), picked)
                                : VrkSekkeiCom::ExploreTanka(
                                      basic ? 0 : 3, 3, lblCodeT->text(), sekkei->Title.kisotanfol,
                                      sekkei->Title.sekotanfol, sekkei->Title.corvanfol, picked);
    if (!chosen)
        return;
    QString code;
    if (const auto* k = std::get_if<CKisotan>(&picked))
        code = k->CODE;
    else if (const auto* s = std::get_if<CSekou>(&picked))
        code = s->CODE;
    // A picked object that is neither of the two types leaves the code empty and ends here, before
    // the document is touched.
    if (code.isEmpty())
        return;
    // Side 1 works on the Hen lists and any other value on the Gen lists. The import, the search
    // and the recalculation must all use the same side.
    const int side = sekkei->Sekkeikubun == 1 ? 1 : 0;
    sekkei->KaisoFukasa_Start = CurKaisoFukasa;
    if (sekkei->Get1Tanka_fromTankaDB(side, TankaSetteihouhou, code, work_.RWari, work_.RWariHyo) !=
        0) {
        VrkSekkeiCom::showCalcFailure(*sekkei, windowTitle());
        return;
    }
    // Generic because basic and construction prices are different types sharing these field names.
    // The amount comes last, as showKingaku reads lblTankaT.
    const auto show = [this](const auto& price) {
        lblCodeT->setText(price.CODE);
        lblKubunT->setText(price.Kubun);
        lblMeisyoT->setText(price.Name);
        lblKikakuT->setText(price.kikaku);
        lblTaniT->setText(price.Tani);
        lblTankaT->setText(SekouRows::money(price.tanka));
        lblTekiyoT->setText(price.Tekiyou);
        lblMemoT->setText(price.memo);
        (void)showKingaku();
    };
    if (basic) {
        const QList<CVrkKisoTan>& list = side == 1 ? sekkei->KisoTanHen : sekkei->KisoTanGen;
        // The position found counts from 1, so a value below 1 means not found and the element is
        // at - 1.
        const int at = CVrkSekkei::CheckKisotan_inCollection(list, code);
        if (at < 1) {
            MsgBox(QStringLiteral("基礎単価が取り込めません"), vbCritical, windowTitle());
            return;
        }
        show(list[at - 1].kisotan);
        return;
    }
    QList<CVrkSekouTan>& list = side == 1 ? sekkei->SekouTanHen : sekkei->SekouTanGen;
    // A construction price is looked up by code together with the labour surcharge, the same pair
    // given to the import above. The code alone would not tell apart entries held under different
    // surcharges.
    const int at = CVrkSekkei::CheckSekoutan_inCollection(list, code, work_.RWari, work_.RWariHyo);
    if (at < 1) {
        MsgBox(QStringLiteral("施工単価が取り込めません"), vbCritical, windowTitle());
        return;
    }
    // The recalculation starts one level below CurKaisoFukasa: with 2 there, it starts at 3. The
    // import above started at CurKaisoFukasa itself.
    sekkei->KaisoFukasa_Start = CurKaisoFukasa + 1;
    int status = 0;
    {
        ui::BusyScope busy;
        status = sekkei->ReCalcSekouTan(side, list[at - 1]);
    }
    if (status != 0) {
        VrkSekkeiCom::showCalcFailure(*sekkei, QStringLiteral("再計算"));
        return;
    }
    show(list[at - 1].Sekou);
    // Set apart from the shared lambda, which does not handle 細別; its row is hidden for basic
    // prices.
    lblSaibetuT->setText(list[at - 1].Sekou.saibetu);
}

// Opens the formula window on the row as it now stands in the boxes. They are checked and taken
// first, so that the record is filled from current figures and the closing dispRow does not bring
// old ones back.
void frmVrkSekouGyoEdit::cmdSikiF_Click()
{
    if (!checkRow())
        return;
    takeRow();
    // A reference to the global record, not a copy: it is filled here, handed to the window, and
    // read again for the result afterwards.
    RowFormulaRecord& record = gSikiCal;
    if (const QString refusal = SekouRows::fillSikiRecord(record, work_.Sekou, CurRow);
        !refusal.isEmpty()) {
        MsgBox(refusal, vbCritical, windowTitle());
        return;
    }
    frmVrkSekkeiEq eq(record, this);
    eq.exetype = 0;
    eq.SikiSuuti = row().siki;
    // Any result but 1 leaves the formula and figures alone. What takeRow stored stays in work_,
    // which reaches the caller only through OK.
    if (eq.showModal() != 1)
        return;
    CGyo& g = row();
    // A formula taken away leaves the row's figures as they are.
    if (!eq.SikiSuuti.isEmpty()) {
        const double result = sekkeinum::num(record.Kekka);
        if (record.KeiKbn == RowFormulaAmount) {
            // The formulas hold their result in Currency, but formed again
            // in double one at the range's very edge can leave it: the row
            // keeps its figures rather than become 0.
            const vb::Result<double> held = VrkKiteiDec::IntCur(result);
            if (!held) {
                MsgBox(
                    sekkeinum::tooLarge(sekkeinum::rowPlace(sekkeinum::sekouPlace(work_.Sekou.CODE,
                                                                                  work_.Sekou.Name),
                                                            CurRow, g.CODE, g.Name),
                                        QStringLiteral("金額")),
                    vbCritical, windowTitle());
                return;
            }
            // An amount formula turns the row into a lump sum: a result of 12500 gives quantity 1,
            // unit 式, and both price and total 12500, so quantity times price still equals the
            // total.
            const QString whole = QString::number(qint64(held.value()));
            g.Tani = QStringLiteral("式");
            g.amount = QStringLiteral("1");
            g.tanka = whole;
            g.total = whole;
        } else {
            // Here the result is the quantity, and unit and price stay. If it cannot be rounded
            // the quantity becomes empty, which checkRow then refuses.
            g.amount = VrkKiteiDec::RoundSuryoStr(result).valueOr(QString());
        }
    }
    // Stored only after the result was accepted, so the early return above leaves the old formula
    // beside the old figures. dispRow then locks or opens the boxes to match.
    g.siki = eq.SikiSuuti;
    dispRow();
}

void frmVrkSekouGyoEdit::cmdOK_Click(int index)
{
    if (index == 0) {
        // A refused check leaves the dialog open with work_ and the caller's price unchanged.
        if (!checkRow())
            return;
        takeRow();
        // The whole price is copied back, not just the edited row. Status is set before close,
        // because showModal returns it once exec ends.
        if (tanka)
            VrkSekkeiCom::CopySekouTan(work_, *tanka);
        Status = 1;
    } else {
        Status = 2;
    }
    close();
}

// Hands the 摘要 box over for saving without looking at Status, so this happens after ｷｬﾝｾﾙ as well
// as OK. Closing is never refused here.
bool frmVrkSekouGyoEdit::queryUnload()
{
    sekouparts::saveTekiyo(tekiyoBox());
    return true;
}
