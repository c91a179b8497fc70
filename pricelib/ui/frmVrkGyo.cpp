/*
 * Runs the dialog in which one row of a parent price, Sekou, is edited or just viewed. formLoad
 * fills the boxes from gyou and sets their locks; the user then types, refers to another price,
 * uses the calculator or enters a formula. Whichever way a price or quantity arrives, computeTotal
 * works out the row's total first and followTotal then brings the row's cost items into line with
 * it. The event filter drives this when a figure box loses the focus, and refusing_ stops it from
 * re-entering while an error message is up. OK checks the boxes, copies them back into gyou and
 * sets RtStatus to 1; cancelling leaves it at 0.
 */
#include "pricelib/ui/frmVrkGyo.h"

#include "base/ui/BoxLeaving.h"
#include "base/ui/CCText.h"
#include "base/ui/HistoryBox.h"
#include "base/ui/MemoBox.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/Currency.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/CSeqFile.h"
#include "pricelib/core/CVrkCalc.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/IF_VRK.h"
#include "pricelib/core/Interface.h"
#include "pricelib/ui/EditorSupport.h"
#include "pricelib/ui/IF_VRK.h"
#include "pricelib/ui/frmVrkCalcurator.h"
#include "pricelib/ui/frmVrkEq.h"
#include "pricelib/ui/frmVrkHimokuView.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Melwick {

namespace {

const QString Title = QStringLiteral("行編集");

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
    // Qt makes push buttons in a dialog auto-default, so Enter in a box would press one of them.
    // Enter is meant to move to the next box here, through enter_.
    b->setAutoDefault(false);
    return b;
}

// The history as the box's list; a new row starts without a unit or remark
// the user never chose.
void fillCombo(HistoryBox& box, const CSeqFile* list)
{
    // The opener may supply no history; the box then simply has no list to offer.
    if (list)
        editor::loadHistory(box, *list);
}

// An empty box is 0; text that is no number or a figure past the range is
// an error, never 0.
vb::Result<vb::Currency> currencyOf(const QString& shown)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(shown);
    if (figure.isEmpty())
        return vb::Currency();
    if (!figure.isNumber())
        return figure.error();
    return figure.currency();
}

} // namespace

frmVrkGyo::frmVrkGyo(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkGyo"));
    setWindowTitle(Title);
    ui::setWindowChrome(this, {.controlBox = false});
    enter_ = new editor::EnterMovesOn(this);

    lblGyoNo = new QLabel(this);
    lblGyoNo->setObjectName(QStringLiteral("lblGyoNo"));
    lblGyoNo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblGyoNo->setMinimumWidth(50);
    txtCode = lineBox(this, "txtCode");
    txtCode->setMaxLength(15);
    cmdCodeRef = button(this, QStringLiteral("参照"), "cmdCodeRef");
    lblKubun = new QLabel(this);
    lblKubun->setObjectName(QStringLiteral("lblKubun"));
    lblKubun->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblKubun->setMinimumWidth(120);
    cmdBChange = button(this, QStringLiteral("変更"), "cmdBChange");
    txtName = lineBox(this, "txtName");
    txtKikaku = lineBox(this, "txtKikaku");
    cboTani = editor::historyBox(this, "cboTani", 10);
    lblAmountKj = new QLabel(QStringLiteral("1.00"), this);
    lblAmountKj->setObjectName(QStringLiteral("lblAmountKj"));
    lblAmountKj->setMinimumWidth(80);
    txtTanka = lineBox(this, "txtTanka");
    txtTanka->setMaxLength(20);
    txtTanka->setAlignment(Qt::AlignRight);
    txtAmount = lineBox(this, "txtAmount");
    txtAmount->setMaxLength(15);
    txtAmount->setAlignment(Qt::AlignRight);
    cmdCalc = button(this, QStringLiteral("電卓(&K)"), "cmdCalc");
    txtTotal = lineBox(this, "txtTotal");
    txtTotal->setAlignment(Qt::AlignRight);
    cboTekiyou = editor::historyBox(this, "cboTekiyou", 80);
    txtSaibetu = lineBox(this, "txtSaibetu");
    cmdEq = button(this, QStringLiteral("計算式..."), "cmdEq");
    txtSiki = new QPlainTextEdit(this);
    txtSiki->setObjectName(QStringLiteral("txtSiki"));
    txtSiki->setFixedHeight(48);
    txtSiki->setTabChangesFocus(true);
    txtMemo = new MemoBox(this);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    txtMemo->setFixedHeight(60);
    cmdHimoku = button(this, QStringLiteral("費目表示"), "cmdHimoku");
    cmdOK = button(this, QStringLiteral("OK"), "cmdOK");
    cmdCansel = button(this, QStringLiteral("ｷｬﾝｾﾙ"), "cmdCansel");
    cmdClose = button(this, QStringLiteral("閉じる"), "cmdClose");
    cmdClose->hide();

    // Attaches a CCText to a line box for its length limit, character filter and selection of the
    // text. The two figure boxes keep a pointer to theirs; the others need none after this.
    auto hook = [this](QLineEdit* box, int bytes, int filter) {
        auto* text = new CCText(this);
        text->Hook(box);
        text->MaxLength(bytes);
        text->LimitFlag(filter);
        text->SelectText(true);
        return text;
    };
    hook(txtName, 50, 0);
    hook(txtKikaku, 50, 0);
    tankaText_ = hook(txtTanka, 0, 7);
    amountText_ = hook(txtAmount, 0, 7);
    hook(txtSaibetu, 50, 0);
    enter_->watch(cmdCalc);

    auto* grid = new QGridLayout;
    int r = 0;
    auto caption = [this](const QString& text) {
        return new QLabel(text, this);
    };
    grid->addWidget(caption(QStringLiteral("行番号")), r, 0);
    grid->addWidget(lblGyoNo, r, 1);
    ++r;
    grid->addWidget(caption(QStringLiteral("コード")), r, 0);
    grid->addWidget(txtCode, r, 1);
    grid->addWidget(cmdCodeRef, r, 2);
    ++r;
    grid->addWidget(caption(QStringLiteral("分類区分")), r, 0);
    grid->addWidget(lblKubun, r, 1);
    grid->addWidget(cmdBChange, r, 2);
    ++r;
    grid->addWidget(caption(QStringLiteral("名称")), r, 0);
    grid->addWidget(txtName, r, 1, 1, 3);
    ++r;
    grid->addWidget(caption(QStringLiteral("規格")), r, 0);
    grid->addWidget(txtKikaku, r, 1, 1, 3);
    ++r;
    grid->addWidget(caption(QStringLiteral("単位")), r, 0);
    grid->addWidget(cboTani, r, 1);
    grid->addWidget(lblAmountKj, r, 2);
    ++r;
    grid->addWidget(caption(QStringLiteral("単価")), r, 0);
    grid->addWidget(txtTanka, r, 1);
    grid->addWidget(caption(QStringLiteral("円")), r, 2);
    ++r;
    grid->addWidget(caption(QStringLiteral("数量")), r, 0);
    grid->addWidget(txtAmount, r, 1);
    grid->addWidget(cmdCalc, r, 2);
    ++r;
    grid->addWidget(caption(QStringLiteral("合計金額")), r, 0);
    grid->addWidget(txtTotal, r, 1);
    grid->addWidget(caption(QStringLiteral("円")), r, 2);
    ++r;
    grid->addWidget(caption(QStringLiteral("摘要")), r, 0);
    grid->addWidget(cboTekiyou, r, 1, 1, 3);
    ++r;
    grid->addWidget(caption(QStringLiteral("細別")), r, 0);
    grid->addWidget(txtSaibetu, r, 1, 1, 3);
    ++r;
    grid->addWidget(cmdEq, r, 0);
    grid->addWidget(txtSiki, r, 1, 1, 3);
    ++r;
    grid->addWidget(caption(QStringLiteral("メモ")), r, 0);
    grid->addWidget(txtMemo, r, 1, 1, 3);
    // The spare width goes to column 3, so the boxes that span columns 1 to 3 widen with the
    // window while the single-column ones keep their size.
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(1, 200);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHimoku);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCansel);
    buttons->addWidget(cmdClose);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
    setMinimumWidth(520);

    connect(cmdCodeRef, &QPushButton::clicked, this, &frmVrkGyo::cmdCodeRef_Click);
    connect(cmdBChange, &QPushButton::clicked, this, &frmVrkGyo::cmdBChange_Click);
    connect(cmdCalc, &QPushButton::clicked, this, &frmVrkGyo::cmdCalc_Click);
    connect(cmdEq, &QPushButton::clicked, this, &frmVrkGyo::cmdEq_Click);
    connect(cmdHimoku, &QPushButton::clicked, this, &frmVrkGyo::cmdHimoku_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmVrkGyo::cmdOK_Click);
    connect(cmdCansel, &QPushButton::clicked, this, &frmVrkGyo::cancel);
    connect(cmdClose, &QPushButton::clicked, this, &frmVrkGyo::cancel);

    // The figure boxes are watched to check what was typed and to switch the calculator button,
    // the button itself so that it goes off once left, and the code box so that it locks again.
    for (QWidget* w : {static_cast<QWidget*>(txtTanka), static_cast<QWidget*>(txtAmount),
                       static_cast<QWidget*>(txtCode), static_cast<QWidget*>(cmdCalc)})
        w->installEventFilter(this);
    // 電卓's letter reads the figure left, as a click on it does: a refused
    // one opens no calculator. ｷｬﾝｾﾙ and 閉じる keep nothing of it.
    ui::leaveBeforeCommands(txtTanka, {cmdCansel, cmdClose},
                            [this] { return refusing_ || leaveUnitPrice(); });
    // While a refusal is on show the check counts as passed, so the same figure does not raise a
    // second message.
    ui::leaveBeforeCommands(txtAmount, {cmdCansel, cmdClose},
                            [this] { return refusing_ || leaveQuantity(); });
}

frmVrkGyo::~frmVrkGyo() = default;

// Must be called before formLoad, which reads the flag to name the row and to disable its code and
// classification.
void frmVrkGyo::setMiscExpense()
{
    misc_ = true;
}

// Locks what a referred price supplies: name, specification, unit and unit price. The formula
// button goes with them, because a formula is for rows without a code. The price box's lock is set
// outright here, so a caller that wants a decimal price to stay locked must lock it again
// afterwards.
void frmVrkGyo::lockFreeInput(bool locked)
{
    for (QWidget* box : {static_cast<QWidget*>(txtName), static_cast<QWidget*>(txtKikaku),
                         static_cast<QWidget*>(cboTani), static_cast<QWidget*>(txtTanka)})
        editor::setLocked(box, locked);
    cmdEq->setEnabled(!locked);
}

void frmVrkGyo::formLoad()
{
    RtStatus = 0;
    ui::centreOnScreen(this);
    fillCombo(*cboTani, Tani);
    fillCombo(*cboTekiyou, h_tekiyou);
    // These three are never typed into while the row loads: the code comes from 参照, the total from
    // computeTotal and the formula from cmdEq_Click.
    editor::setLocked(txtCode, true);
    editor::setLocked(txtTotal, true);
    editor::setLocked(txtSiki, true);
    // There is no target for the calculator until a figure box takes the focus; eventFilter turns
    // the button on then.
    cmdCalc->setEnabled(false);

    if (editable()) {
        cmdCodeRef->setEnabled(true);
        // A row with a code takes its classification from the price it refers to, so it can be
        // changed by hand only where the code is empty.
        cmdBChange->setEnabled(gyou.CODE.isEmpty());
        lockFreeInput(!gyou.CODE.isEmpty());
        for (QWidget* box : {static_cast<QWidget*>(txtAmount), static_cast<QWidget*>(cboTekiyou),
                             static_cast<QWidget*>(txtSaibetu), static_cast<QWidget*>(txtMemo)})
            editor::setLocked(box, false);
        cmdOK->show();
        cmdCansel->show();
        cmdClose->hide();
    } else {
        cmdCodeRef->setEnabled(false);
        // In a read-only dialog the button still opens the classification dialog, for display,
        // hence its other caption.
        cmdBChange->setEnabled(true);
        cmdBChange->setText(QStringLiteral("表示..."));
        lockFreeInput(true);
        for (QWidget* box : {static_cast<QWidget*>(txtAmount), static_cast<QWidget*>(cboTekiyou),
                             static_cast<QWidget*>(txtSaibetu), static_cast<QWidget*>(txtMemo)})
            editor::setLocked(box, true);
        cmdOK->hide();
        cmdCansel->hide();
        cmdClose->show();
        cmdClose->setDefault(true);
    }
    lblGyoNo->setText(QString::number(GyouNo));
    if (EditMode != 1) {
        txtCode->setText(gyou.CODE);
        lblKubun->setText(gyou.Kubun);
        txtName->setText(gyou.Name);
        txtKikaku->setText(gyou.kikaku);
        txtSaibetu->setText(gyou.saibetu);
        cboTani->setEditText(gyou.Tani);
        // Comes after lockFreeInput above, since showUnitPrice may lock the price box and an
        // unlock after it would undo that.
        showUnitPrice(gyou.tanka, gyou.Kubun);
        // The quantity the row is priced on, where it is stored with more
        // decimals than the calculation reads.
        txtAmount->setText(CVrkCalc::quantityShown(gyou.amount, kit ? *kit : CVrkKitei()));
        txtTotal->setText(gyou.total);
        cboTekiyou->setEditText(gyou.Tekiyou);
        lblAmountKj->setText(gyou.AmountKj);
        txtSiki->setPlainText(gyou.siki);
        txtMemo->setText(gyou.memo);
        // Replaces the stored total just shown with one computed from the boxes, so it needs the
        // price and quantity already in place.
        computeTotal();
        // A stored row's items keep the split it was opened with.
        baseItems_ = gyou.Himokus;
        // Taken after computeTotal, not from gyou.total, so that it is formed the same way as
        // later totals. Leaving a box with its figure unchanged then gives an equal total, and
        // followTotal leaves the stored items alone.
        baseTotal_ = txtTotal->text();
        items_ = Items::Stored;
    }
    if (misc_) {
        txtName->setText(QStringLiteral("諸雑費"));
        editor::setLocked(txtCode, true);
        txtCode->setEnabled(false);
        cmdCodeRef->setEnabled(false);
        cmdBChange->setEnabled(false);
        lblKubun->setEnabled(false);
    }
    // A new row starts at the first box it needs, in the order OK checks
    // them (a 諸雑費 row comes named); a stored row at its quantity.
    QWidget* first = txtAmount;
    if (editable() && EditMode == 1) {
        if (txtName->text().isEmpty())
            first = txtName;
        else if (txtTanka->text().isEmpty())
            first = txtTanka;
    }
    first->setFocus();
}

void frmVrkGyo::showUnitPrice(const QString& stored, const QString& kubun)
{
    // The rules in kit are optional. Without them a default CVrkKitei formats and calculates, here
    // and in the other methods.
    const CVrkKitei fallback;
    const CVrkKitei& k = kit ? *kit : fallback;
    // The 単価 the row's amount is priced on, as its calculation forms it.
    QString tanka = stored;
    CVrkCalc::formRowPrice(tanka, kubun, k);
    // A price that still has a decimal point is shown by FormatS and locked. The lock also makes
    // leaveUnitPrice return early, so FormatT is not applied to the figure when the box is left.
    if (tanka.contains(u'.')) {
        txtTanka->setText(k.FormatS(tanka));
        editor::setLocked(txtTanka, true);
    } else {
        txtTanka->setText(k.FormatT(tanka));
    }
}

// Sets the total box alone. Callers that change a figure must call followTotal next, or the cost
// items would still belong to the previous total. An empty box passes the check below, as
// currencyOf reads it as 0.
void frmVrkGyo::computeTotal()
{
    const CVrkKitei fallback;
    const CVrkKitei& k = kit ? *kit : fallback;
    // A stored price that cannot be read shows no amount rather than one of
    // 0; the box's own check names it when it is left.
    if (!currencyOf(txtTanka->text()) || !currencyOf(txtAmount->text())) {
        txtTotal->clear();
        return;
    }
    // The amount the calculation stores for the row: the price as it reads
    // it (in whole yen, with no price decimals) times the quantity, cut to
    // whole units, not the product rounded for show.
    const vb::Result<vb::Currency> total = CVrkCalc::rowAmount(
        editor::plainNumber(txtAmount->text()), editor::plainNumber(txtTanka->text()), k);
    // Both figures can be in range and their product still not be; the total is then left blank
    // instead of showing a wrong amount.
    if (!total) {
        MsgBox(QStringLiteral("数が大きすぎます"), vbCritical, QStringLiteral("合計金額"));
        txtTotal->clear();
        return;
    }
    txtTotal->setText(k.FormatK(vb::CStr(total.value())));
}

QString frmVrkGyo::quantityShown(const QString& figure) const
{
    const CVrkKitei fallback;
    const vb::Result<QString> kept = CVrkCalc::quantityKept(figure, kit ? *kit : fallback);
    // Only a figure at the very edge of the range, rounded past it, is not
    // held; the box keeps it for the total to refuse.
    return kept ? kept.value() : figure;
}

// Rewrites the amounts in items for a new total or quantity. Flag -1 puts the whole total on item
// 0, flag 0 puts it on one item chosen by code, and flag 1 scales each amount by quantity. With
// another flag the amounts end up empty, since they are cleared before the switch.
void frmVrkGyo::CalcHimoku(CHimokuSet& items, qint32 flag, const QString& total,
                           const QString& quantity, const QString& referredQuantity)
{
    // The old amounts are needed after the clearing below, by flag 0 to find the item in use and
    // by flag 1 as the figures to scale.
    const CHimokuSet noted = items;
    for (CHimoku& item : items)
        item.Gaku.clear();
    const QString totalValue = editor::plainNumber(total);
    switch (flag) {
    case -1:
        items[0].Gaku = totalValue;
        break;
    case 0:
        // The first item with an amount decides, and the loop ends there. Its code "03" sends the
        // total to items[3]; "3" is too short and "07" out of range, so either sends it to
        // items[0]. If no item had an amount, all stay empty.
        for (const CHimoku& item : noted) {
            if (item.Gaku.isEmpty())
                continue;
            const int code = item.CODE.toInt();
            const bool known = item.CODE.size() == 2 && code >= 1 && code <= 4;
            items[known ? code : 0].Gaku = totalValue;
            break;
        }
        break;
    case 1: {
        // The amounts belong to the quantity the referred price is stated for. An amount of 500
        // for a referred quantity of 10 becomes 500 / 10 * 3 = 150 for a row quantity of 3. A
        // referred quantity of 0 is taken as 1 to avoid dividing by zero.
        double q = editor::numberOf(referredQuantity);
        if (q == 0)
            q = 1;
        const double rowQuantity = editor::numberOf(quantity);
        for (int i = 0; i < int(items.size()); ++i)
            items[i].Gaku = vb::CStr(editor::numberOf(noted[i].Gaku) / q * rowQuantity);
        break;
    }
    default:
        break;
    }
}

// Applies the calculation to the row being edited. lblAmountKj holds the referred price's own
// quantity, so it must be set before this is called with flag 1.
void frmVrkGyo::CalcHimoku(qint32 flag)
{
    CalcHimoku(gyou.Himokus, flag, txtTotal->text(), txtAmount->text(), lblAmountKj->text());
}

// Adjusts gyou.Himokus to the total now in the box, in the way items_ names for where the items
// came from. It writes straight into gyou, before OK.
void frmVrkGyo::followTotal()
{
    switch (items_) {
    case Items::AsTheyStand:
        break;
    case Items::Construction:
        // Each scaling starts again from the referred items. Without this reset, an item of 100 at
        // quantity 2 and then 3 would go to 200 and on to 600 instead of 300.
        gyou.Himokus = baseItems_;
        CalcHimoku(1);
        break;
    case Items::Basic:
        for (CHimoku& item : gyou.Himokus)
            item.Gaku.clear();
        // A basic price has a single cost item, so that one carries the whole total; basicItem_
        // was chosen when the price was referred to.
        gyou.Himokus[basicItem_].Gaku = editor::plainNumber(txtTotal->text());
        break;
    case Items::Stored: {
        // The amounts keep their shares of the total they were opened with.
        const double before = editor::numberOf(baseTotal_);
        const double now = editor::numberOf(txtTotal->text());
        // A total of 0 gives no shares to divide by, and an equal total needs no scaling.
        if (before == 0 || before == now)
            break;
        for (int i = 0; i < int(gyou.Himokus.size()); ++i) {
            const QString& was = baseItems_[i].Gaku;
            // Scaled from the amounts at opening, not the current ones, so rounding does not build
            // up over several edits. With an opening total of 1000 and a new one of 1500, an item
            // of 400 becomes 600. An empty amount stays empty, which differs from 0.
            gyou.Himokus[i].Gaku =
                was.isEmpty() ? QString() : vb::CStr(editor::numberOf(was) / before * now);
        }
        break;
    }
    }
}

// Takes the typed unit price: checks it, shows it formatted and updates the total and items. True
// means the caller may go on, which includes a locked box or a read-only dialog, where there is
// nothing to take. False means the user was told why and the focus is back in the box.
bool frmVrkGyo::leaveUnitPrice()
{
    if (!editable() || editor::isLocked(txtTanka))
        return true;
    const editor::UnitPriceInput input = editor::unitPriceInput(txtTanka->text());
    if (!input.refusal.isEmpty()) {
        // The message box and the setFocus below move the focus, and each move could bring
        // eventFilter back here. The flag must cover both, and be cleared before returning or no
        // later figure would be checked.
        refusing_ = true;
        MsgBox(input.refusal, vbCritical, QStringLiteral("単価"));
        txtTanka->setFocus();
        ui::giveKeyboardBack(txtTanka);
        refusing_ = false;
        return false;
    }
    const CVrkKitei fallback;
    editor::showFigure(txtTanka, (kit ? *kit : fallback).FormatT(input.text));
    computeTotal();
    followTotal();
    return true;
}

// The counterpart of leaveUnitPrice for the quantity, with the same return values and the same use
// of refusing_.
bool frmVrkGyo::leaveQuantity()
{
    if (!editable() || editor::isLocked(txtAmount))
        return true;
    if (const QString refusal = editor::quantityRefusal(txtAmount->text()); !refusal.isEmpty()) {
        refusing_ = true;
        MsgBox(refusal, vbCritical, QStringLiteral("数量"));
        txtAmount->setFocus();
        ui::giveKeyboardBack(txtAmount);
        refusing_ = false;
        return false;
    }
    // An empty quantity stays empty, so that OK asks for one. A figure shows
    // as the calculation reads it, so that the row is priced on the quantity
    // it shows.
    if (!vb::TypedFigure::read(txtAmount->text()).isEmpty())
        editor::showFigure(txtAmount, quantityShown(editor::plainNumber(txtAmount->text())));
    computeTotal();
    followTotal();
    return true;
}

bool frmVrkGyo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if ((watched == txtTanka && !editor::isLocked(txtTanka)) ||
            (watched == txtAmount && !editor::isLocked(txtAmount))) {
            // calcTarget_ records which box the calculator's result goes to, "T" for the unit
            // price and "S" for the quantity. By the time the button is clicked the focus has
            // moved on, so it could not be told from there.
            cmdCalc->setEnabled(true);
            calcTarget_ = watched == txtTanka ? QStringLiteral("T") : QStringLiteral("S");
        }
    } else if (event->type() == QEvent::FocusOut && !refusing_) {
        // Qt has already moved the focus when FocusOut arrives, so focusWidget names the widget
        // gaining it. If that is the calculator button it must stay enabled, or the click that
        // caused the move would be lost.
        const bool toCalc = QApplication::focusWidget() == cmdCalc;
        // A figure left for ｷｬﾝｾﾙ or 閉じる is not taken, so it is not read
        // either; nor is one whose window the user leaves, for another window
        // or as the dialog closes by Esc or its close box.
        const bool leaving = !ui::leftForReading(*event, {cmdCansel, cmdClose});
        if (watched == txtTanka) {
            // When leaving is true the figure is not read at all. After a refusal the button stays
            // on, because the focus is back in the box.
            if ((leaving || leaveUnitPrice()) && !toCalc)
                cmdCalc->setEnabled(false);
        } else if (watched == txtAmount) {
            if ((leaving || leaveQuantity()) && !toCalc)
                cmdCalc->setEnabled(false);
        } else if (watched == cmdCalc) {
            cmdCalc->setEnabled(false);
        } else if (watched == txtCode) {
            // The code box is read-only again once left. If it was left blank, the name,
            // specification, unit and price no longer come from a code and are opened for typing.
            editor::setLocked(txtCode, true);
            // A read-only dialog stays locked, whatever the row.
            if (editable() && !misc_ && vb::Trim(txtCode->text()).isEmpty())
                lockFreeInput(false);
        }
    }
    // The event is passed on, so the boxes still handle their focus changes as usual.
    return FormDialog::eventFilter(watched, event);
}

void frmVrkGyo::cmdCodeRef_Click()
{
    Interface object;
    object.PropertyName = QStringLiteral("詳細");
    object.TableDir = TableDir;
    object.DefaultCode = txtCode->text();
    object.IniFile = IniFile;
    object.Sini = Sini;
    object.CIni = Cini;
    object.TbPathA = TbPathA;
    object.TbPathC = TbPathC;
    object.pass0 = pass0;
    object.pass1 = pass1;
    object.pass2 = pass2;
    object.Tinf = Tinf;
    object.SanshoFlag = SanshoFlag + 1;
    qint32 mode = GCTANMODE_KISOTAN_SEKOU;
    // Each flag is a bit position and is used once, so adding the shifted values is the same as
    // combining them with OR.
    qint32 flags = (1 << GCIFFLAGS_SELECTDLG) + (1 << GCIFFLAGS_RECALC) +
                   (1 << GCIFFLAGS_KISOTANOK) + (1 << GCIFFLAGS_SEKOUOK);
    // In this mode the choice is held to the kind of price the row was opened with: a code of kind
    // 2 offers construction prices, another code basic ones. The kind is read from gyou, not from
    // the code box.
    if (EditMode == 0) {
        flags += 1 << GCIFFLAGS_EDIT;
        mode = IF_VRK::GetCodeKind(gyou.CODE) == 2 ? GCTANMODE_SEKOUONLY : GCTANMODE_KISOTANNLY;
    }
    bool shown = false;
    {
        ui::BusyScope busy;
        // The count is raised while the nested dialog runs and lowered before its outcome is
        // looked at, so a cancelled reference restores it too.
        ++SanshoFlag;
        shown = object.ExploreDoModal(kit, filename0, filename1, QString(), filename3, mode, flags);
        --SanshoFlag;
    }
    if (!shown || object.RtStatus != GCRTVAL_OK)
        return;

    const CVrkKitei fallback;
    const CVrkKitei& k = kit ? *kit : fallback;
    if (const auto* sekou = std::get_if<CSekou>(&object.tanka)) {
        // A row that refers to its own parent would make the parent's price depend on itself. The
        // codes are compared without regard to case, and before a box is changed, so a refusal
        // leaves the row as it was.
        if (sekou->CODE.compare(Sekou.CODE, Qt::CaseInsensitive) == 0) {
            MsgBox(QStringLiteral("親コードを再帰的に参照することはできません"), vbCritical,
                   QStringLiteral("ｺｰﾄﾞ参照ｴﾗｰ"));
            return;
        }
        txtCode->setText(sekou->CODE);
        lblKubun->setText(sekou->Kubun);
        txtName->setText(sekou->Name);
        txtKikaku->setText(sekou->kikaku);
        cboTani->setEditText(sekou->Tani);
        // An earlier reference may have left the box locked for a decimal price.
        editor::setLocked(txtTanka, false);
        txtTanka->setText(k.FormatT(sekou->tanka));
        cboTekiyou->setEditText(sekou->Tekiyou);
        lblAmountKj->setText(sekou->amount);
        computeTotal();
        // The items are kept for the quantity shown in lblAmountKj. That label, the total,
        // baseItems_ and items_ must all be in place before followTotal, which reads them.
        baseItems_ = sekou->Himokus;
        items_ = Items::Construction;
        followTotal();
    } else if (const auto* kiso = std::get_if<CKisotan>(&object.tanka)) {
        if (kiso->CODE.compare(Sekou.CODE, Qt::CaseInsensitive) == 0) {
            MsgBox(QStringLiteral("親コードを再帰的に参照することはできません"), vbCritical,
                   QStringLiteral("ｺｰﾄﾞ参照ｴﾗｰ"));
            return;
        }
        txtCode->setText(kiso->CODE);
        lblKubun->setText(kiso->Kubun);
        txtName->setText(kiso->Name);
        txtKikaku->setText(kiso->kikaku);
        cboTani->setEditText(kiso->Tani);
        editor::setLocked(txtTanka, false);
        // Some prices go into the box exactly as stored. Should such a text not be a number,
        // computeTotal leaves the total blank.
        if (editor::shownAsStored(kiso->tanka))
            txtTanka->setText(kiso->tanka);
        else
            showUnitPrice(kiso->tanka, kiso->Kubun);
        cboTekiyou->setEditText(kiso->Tekiyou);
        lblAmountKj->clear();
        computeTotal();
        const int code = kiso->HimokuCode.toInt();
        // The code "02" selects item 2; an empty code, "2" or "05" falls back to item 0. This
        // keeps the index within the items that followTotal writes to.
        basicItem_ = kiso->HimokuCode.size() == 2 && code >= 1 && code <= 4 ? code : 0;
        items_ = Items::Basic;
        followTotal();
    } else {
        return;
    }
    const bool hasCode = !vb::Trim(txtCode->text()).isEmpty();
    // showUnitPrice may just have locked a decimal price. lockFreeInput overwrites that lock when
    // the code is blank, so it is noted first and put back after.
    const bool tankaLocked = editor::isLocked(txtTanka);
    lockFreeInput(hasCode);
    if (tankaLocked)
        editor::setLocked(txtTanka, true);
    if (!hasCode)
        cmdBChange->setEnabled(true);
    else
        cmdBChange->setEnabled(false);
    txtAmount->setFocus();
}

void frmVrkGyo::cmdBChange_Click()
{
    // Without a classification table there is nothing to choose from, and the click does nothing.
    if (!BunruiTb)
        return;
    Interface object;
    object.pass2 = pass2;
    qint32 type = 1;
    QString kubun = lblKubun->text();
    bool head = false;
    (void)object.BunruiDlgDoModal(*BunruiTb, editable() ? 1 : 0, type, kubun, QString(), head, 2);
    // kubun is passed in with the current text and may come back changed; the label follows it
    // only if the dialog ended with OK.
    if (object.RtStatus == GCRTVAL_OK)
        lblKubun->setText(kubun);
}

void frmVrkGyo::cmdCalc_Click()
{
    // Copied before the calculator runs, because a figure box that gains the focus rewrites
    // calcTarget_.
    const QString target = calcTarget_;
    frmVrkCalcurator calculator(this);
    ui::placeOffCentre(&calculator, 1.2);
    calculator.exec();
    if (calculator.RtStatus == 1) {
        const CVrkKitei fallback;
        const CVrkKitei& k = kit ? *kit : fallback;
        const QString value = editor::plainNumber(calculator.result);
        // The calculator's figure is held to the rule of a typed one; a
        // refused figure leaves the box as it was.
        if (target == QLatin1String("T")) {
            const editor::UnitPriceInput input = editor::unitPriceInput(value);
            if (!input.refusal.isEmpty())
                MsgBox(input.refusal, vbCritical, QStringLiteral("単価"));
            else
                editor::showFigure(txtTanka, k.FormatT(input.text));
            txtTanka->setFocus();
        } else if (target == QLatin1String("S")) {
            if (const QString refusal = editor::quantityRefusal(value); !refusal.isEmpty())
                MsgBox(refusal, vbCritical, QStringLiteral("数量"));
            else
                editor::showFigure(txtAmount, quantityShown(value));
            txtAmount->setFocus();
        }
        computeTotal();
        followTotal();
    }
    // Giving the focus back to a box above can turn the button on through eventFilter, so it is
    // switched off last.
    cmdCalc->setEnabled(false);
}

// Starts from a copy of gyou, so what has no box, such as the cost items, is carried along. The
// figures are taken as displayed, with their formatting.
CGyo frmVrkGyo::rowFromBoxes() const
{
    CGyo row = gyou;
    row.CODE = txtCode->text();
    row.Kubun = lblKubun->text();
    row.Name = txtName->text();
    row.kikaku = txtKikaku->text();
    row.Tani = cboTani->currentText();
    row.tanka = txtTanka->text();
    row.amount = txtAmount->text();
    row.total = txtTotal->text();
    row.Tekiyou = cboTekiyou->currentText();
    row.siki = txtSiki->toPlainText();
    row.memo = txtMemo->text();
    row.saibetu = txtSaibetu->text();
    row.AmountKj = lblAmountKj->text();
    return row;
}

void frmVrkGyo::cmdEq_Click()
{
    if (!vb::Trim(txtCode->text()).isEmpty()) {
        MsgBox(QStringLiteral("計算式はコードがない場合のみ有効です"), vbInformation,
               QStringLiteral("計算式"));
        return;
    }
    const CGyo row = rowFromBoxes();
    // GyouNo counts from 1. With 5 rows, number 6 is not in the list yet, so the row is appended
    // for the time being and the formula dialog is given row 6.
    const bool appended = GyouNo < 1 || GyouNo > Sekou.gyo.size();
    CGyo saved;
    // The formula dialog works on the list in Sekou, so the row as it now stands in the boxes is
    // placed there while it runs.
    if (appended) {
        Sekou.gyo.append(row);
    } else {
        saved = Sekou.gyo.at(GyouNo - 1);
        Sekou.gyo[GyouNo - 1] = row;
    }
    frmVrkEq dialog(this);
    dialog.Sekou = &Sekou;
    dialog.kit = kit;
    dialog.GyouNo = appended ? Sekou.gyo.size() : GyouNo;
    dialog.TableDir = TableDir;
    dialog.RefFlag = txtSiki->toPlainText().startsWith(QLatin1String("<K>")) ? 1 : 0;
    dialog.exec();
    // Read back after exec, as the dialog may have changed it; it decides below which box takes
    // the result.
    const qint32 refFlag = dialog.RefFlag;
    // The list is put back however the dialog ended. The row reaches the opener through gyou, not
    // through this list.
    if (appended)
        Sekou.gyo.removeLast();
    else
        Sekou.gyo[GyouNo - 1] = saved;
    if (dialog.RtStatus != 1)
        return;
    const CVrkKitei fallback;
    const CVrkKitei& k = kit ? *kit : fallback;
    txtSiki->setPlainText(dialog.ResultEq);
    gyou.siki = dialog.ResultEq;
    const QString value = editor::plainNumber(dialog.ResultValue);
    // The result is the price of the whole, so the quantity becomes 1 and the unit 式. Otherwise
    // the result is the quantity, and the price and unit are left as they are.
    if (refFlag == 1) {
        editor::showFigure(txtTanka, k.FormatT(value));
        txtAmount->setText(QStringLiteral("1"));
        cboTani->setEditText(QStringLiteral("式"));
    } else {
        editor::showFigure(txtAmount, quantityShown(value));
    }
    computeTotal();
    followTotal();
}

void frmVrkGyo::cmdHimoku_Click()
{
    frmVrkHimokuView view(this);
    // As the price's calculation makes them up to the row's 合計 at OK: a
    // construction row's items come scaled in decimals.
    CGyo row = rowFromBoxes();
    // The total box holds a formatted figure, which is turned into a plain number before the items
    // are settled against it. This is done on a copy, so opening the view changes nothing in the
    // row.
    row.total = editor::plainNumber(row.total);
    const CVrkKitei fallback;
    view.Himokus =
        CVrkCalc::settleRowItems(row, kit ? *kit : fallback) ? row.Himokus : gyou.Himokus;
    view.exec();
}

void frmVrkGyo::cmdOK_Click()
{
    // A box left by a click on OK has not been taken yet.
    if (!leaveUnitPrice() || !leaveQuantity())
        return;
    // Names the missing entry and puts the focus on its box; the dialog stays open and gyou's
    // fields are not yet overwritten.
    auto refuse = [](QWidget* box, const QString& message) {
        MsgBox(message, vbCritical, Title);
        box->setFocus();
    };
    if (txtName->text().isEmpty())
        return refuse(txtName, QStringLiteral("名称を入力して下さい"));
    if (txtTanka->text().isEmpty())
        return refuse(txtTanka, QStringLiteral("単価を入力して下さい"));
    // Blanks of any kind are no quantity: stored, they would read as 1.00.
    if (vb::TypedFigure::read(txtAmount->text()).isEmpty())
        return refuse(txtAmount, QStringLiteral("数量を入力して下さい"));
    // Collected after both boxes have been taken, so the row holds the reformatted figures and the
    // total that belongs to them. The cost items are not among the fields copied below because
    // followTotal has kept them up to date in gyou.
    const CGyo row = rowFromBoxes();
    gyou.CODE = row.CODE;
    gyou.Kubun = row.Kubun;
    gyou.Name = row.Name;
    gyou.kikaku = row.kikaku;
    gyou.Tani = row.Tani;
    gyou.tanka = row.tanka;
    gyou.amount = row.amount;
    gyou.total = row.total;
    gyou.Tekiyou = row.Tekiyou;
    gyou.saibetu = row.saibetu;
    gyou.siki = row.siki;
    gyou.memo = row.memo;
    gyou.AmountKj = row.AmountKj;
    // The opener writes the lists on its own OK.
    if (Tani)
        (void)editor::storeHistory(*cboTani, *Tani);
    if (h_tekiyou)
        (void)editor::storeHistory(*cboTekiyou, *h_tekiyou);
    RtStatus = 1;
    close();
}

// By now gyou may hold changed cost items or a new formula, as followTotal and cmdEq_Click write
// to it directly. RtStatus is what tells the opener that the edit was not accepted.
void frmVrkGyo::cancel()
{
    RtStatus = 0;
    close();
}

} // namespace Melwick
