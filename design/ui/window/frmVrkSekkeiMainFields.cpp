// How the header fields of the shown unit-price sheet behave while the user
// edits them: Enter, leaving a field, the derived amounts and the histories.

#include "base/ui/CCText.h"
#include "base/ui/HistoryBox.h"
#include "base/ui/MemoBox.h"
#include "design/core/SekkeiFolderEdit.h"
#include "design/core/SekkeiNumber.h"
#include "design/core/SekkeiSheetFields.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/VrkSekkeiComUi.h"
#include "design/ui/window/CVRKTvw.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "job/core/VrkDec.h"
#include "platform/msg/MessageService.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidgetItem>

namespace {

constexpr int kHistoryMax = 100;

bool isEnter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Leaving means the focus went to another control of some window, not that
// a pop-up list or another window came up.
bool isLeaving(const QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

void frmVrkSekkeiMain::setupFieldEditing()
{
    // Enter stays in these boxes; the hooks would otherwise move on.
    for (CCText* hook : texts_)
        hook->EnterKey(false);
    for (QWidget* box : std::initializer_list<QWidget*>{txtMeisyo, txtKikaku, txtTani, txtSuryo,
                                                        txtKSuryo, txtSuryoDay, txtTanka, txtMemo})
        box->installEventFilter(this);
    // The 摘要 list is the program's from the moment a word joins it.
    connect(cboTekiyo, &HistoryBox::left, this, [this] {
        VrkSekkeiCom::TransferHistoryList(2, VrkDec::gTekiyoTbl, *cboTekiyo, kHistoryMax);
    });
    for (QLineEdit* box : {txtTani, txtSuryo, txtKSuryo, txtSuryoDay, txtTanka})
        box->setAttribute(Qt::WA_InputMethodEnabled, false);

    connect(txtMeisyo, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (flgDisp || !CurNode)
            return;
        if (const CVrkTanka* sheet = state_.CurTanka()) {
            CVrkTanka shown = *sheet;
            shown.meisyo = text;
            CurNode->setText(0, tvw_->sheetText(shown));
        }
    });
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusChanged(now); });
}

bool frmVrkSekkeiMain::eventFilter(QObject* watched, QEvent* event)
{
    // メモ and the history boxes move on by themselves.
    if (isEnter(event)) {
        for (QLineEdit* box :
             {txtMeisyo, txtKikaku, txtTani, txtSuryo, txtKSuryo, txtSuryoDay, txtTanka})
            if (watched == box)
                return true;
    }
    if (event->type() == QEvent::FocusIn) {
        for (QLineEdit* box : {txtSuryo, txtKSuryo, txtTanka, txtSuryoDay}) {
            if (watched == box) {
                enteredText_ = box->text();
                focusedFigure_ = box;
            }
        }
    }
    if (isLeaving(event))
        fieldLeft(watched);
    return FormDialog::eventFilter(watched, event);
}

bool frmVrkSekkeiMain::acceptEntry(QLineEdit* box, const vb::Result<QString>& derived,
                                   const QString& derivedField, const vb::Result<QString>& amount,
                                   bool leaving)
{
    const QString place = sekkeinum::sheetPlace(txtMeisyo->text());
    QString refusal;
    if (!derived)
        refusal = sekkeinum::tooLarge(place, derivedField);
    else if (!amount)
        refusal = sekkeinum::tooLarge(place, QStringLiteral("金額"));
    else
        refusal = amountRefusal(amount.value());
    if (refusal.isEmpty())
        return true;
    refuseFigure(box, refusal, leaving);
    return false;
}

void frmVrkSekkeiMain::refuseFigure(QLineEdit* box, const QString& refusal, bool leaving)
{
    // Nothing of the entry stays: leaving the box puts back what it showed
    // when it was entered. A store keeps what the box holds, for the user
    // to put right.
    if (leaving && focusedFigure_ == box)
        box->setText(enteredText_);
    MsgBox(refusal, vbCritical, windowTitle());
    box->setFocus();
    box->selectAll();
}

QString frmVrkSekkeiMain::amountRefusal(const QString& amount)
{
    const CVrkTanka* sheet = state_.CurTanka();
    if (!sheet)
        return QString();
    const int side = state_.sekkei.Sekkeikubun;
    // The sums beside the sheet are summed once for the sheet shown; each
    // entry then adds its amount to them.
    if (!amountCheck_ || !amountCheck_->isFor(*sheet, side))
        amountCheck_ =
            std::make_unique<sekkeifolder::SheetAmountCheck>(state_.sekkei, side, *sheet);
    return amountCheck_->refusal(amount, sekkeinum::sheetPlace(txtMeisyo->text()));
}

bool frmVrkSekkeiMain::takeFigure(QLineEdit* box, bool leaving)
{
    if (flgDisp)
        return true;
    // A store reads again what was typed since the box was shown or left:
    // the rest was read then.
    if (!leaving && !box->isModified())
        return true;
    const QString place = sekkeinum::sheetPlace(txtMeisyo->text()) + QStringLiteral("の");
    const QString held = box->text();
    const auto take = [&](const QString& formed) {
        if (formed != held)
            box->setText(formed);
        // Leaving a number box marks the sheet changed in any case; a store
        // only when it formed the figure anew.
        if (leaving || formed != held)
            markChanged();
        box->setModified(false);
    };
    if (box == txtSuryo) {
        const sheetfields::Figure quantity =
            sheetfields::readFigure(held, 3, place + QStringLiteral("数量"));
        if (!quantity.refusal.isEmpty()) {
            refuseFigure(box, quantity.refusal, leaving);
            return false;
        }
        const vb::Result<QString> amount = sheetfields::kingaku(quantity.text, lblTanka->text());
        if (!acceptEntry(box, amount, QStringLiteral("金額"), amount, leaving))
            return false;
        take(quantity.text);
        setTankaLabel(lblKingaku, amount.value());
    } else if (box == txtKSuryo) {
        const sheetfields::Figure base =
            sheetfields::readBaseQuantity(held, place + QStringLiteral("基準数量"));
        if (!base.refusal.isEmpty()) {
            refuseFigure(box, base.refusal, leaving);
            return false;
        }
        const vb::Result<QString> price = sheetfields::kijunTanka(lblKKingaku->text(), base.text);
        const vb::Result<QString> amount =
            sheetfields::kingaku(txtSuryo->text(), price.valueOr(QString()));
        if (!acceptEntry(box, price, QStringLiteral("単価"), amount, leaving))
            return false;
        take(base.text);
        setTankaLabel(lblKTanka, price.value());
    } else if (box == txtSuryoDay) {
        const sheetfields::Figure daily =
            sheetfields::readFigure(held, 3, place + QStringLiteral("日当り施工量"));
        if (!daily.refusal.isEmpty()) {
            refuseFigure(box, daily.refusal, leaving);
            return false;
        }
        take(daily.text);
    } else if (box == txtTanka) {
        const sheetfields::Figure price =
            sheetfields::readFigure(held, 3, place + QStringLiteral("単価"));
        if (!price.refusal.isEmpty()) {
            refuseFigure(box, price.refusal, leaving);
            return false;
        }
        const vb::Result<QString> amount = sheetfields::kingaku(txtSuryo->text(), price.text);
        if (!acceptEntry(box, price.text, QString(), amount, leaving))
            return false;
        take(price.text);
        // A sheet without rows: its price is its total, its 基準 price and
        // its price alike.
        const bool chain = flgChain_;
        flgChain_ = false;
        setTankaLabel(lblKKingaku, price.text);
        setTankaLabel(lblKTanka, price.text);
        setTankaLabel(lblTanka, price.text);
        flgChain_ = chain;
        setTankaLabel(lblKingaku, amount.value());
    }
    return true;
}

void frmVrkSekkeiMain::fieldLeft(QObject* field)
{
    for (QLineEdit* box : {txtSuryo, txtKSuryo, txtSuryoDay, txtTanka}) {
        if (field == box) {
            (void)takeFigure(box, true);
            return;
        }
    }
}

bool frmVrkSekkeiMain::takePanelFigures()
{
    if (!state_.CurTanka())
        return true;
    // 数量 before the boxes whose amounts follow from it; a box the sheet
    // does not show holds only what was shown.
    for (QLineEdit* box : {txtSuryoDay, txtSuryo, txtKSuryo, txtTanka}) {
        if (!box->isVisibleTo(picTankaHyo))
            continue;
        if (!takeFigure(box, false))
            return false;
    }
    return true;
}

bool frmVrkSekkeiMain::storeShownSheet()
{
    panelRefused_ = false;
    CVrkTanka* sheet = state_.CurTanka();
    if (!sheet)
        return true;
    if (!takePanelFigures()) {
        panelRefused_ = true;
        return false;
    }
    GetTankaFromScreen(*ssT, *sheet, state_.sekkei.Sekkeikubun);
    return true;
}

void frmVrkSekkeiMain::markChanged()
{
    if (!flgDisp)
        state_.flgDataChanged = true;
}

void frmVrkSekkeiMain::setTankaLabel(QLabel* label, const QString& text)
{
    if (label->text() == text)
        return;
    label->setText(text);
    // The panel being filled shows the stored amounts as they are.
    if (flgDisp)
        return;
    markChanged();
    if (!flgChain_)
        return;
    if (label == lblKKingaku)
        lblKKingaku_Change();
    else if (label == lblKTanka)
        lblKTanka_Change();
    else if (label == lblTanka)
        lblTanka_Change();
}

// The entries that start the chain have been checked: what they lead to can
// be held.
void frmVrkSekkeiMain::lblKKingaku_Change()
{
    setTankaLabel(lblKTanka,
                  sheetfields::kijunTanka(lblKKingaku->text(), txtKSuryo->text()).valueOr({}));
}

void frmVrkSekkeiMain::lblKTanka_Change()
{
    setTankaLabel(lblTanka, lblKTanka->text());
}

void frmVrkSekkeiMain::lblTanka_Change()
{
    setTankaLabel(lblKingaku, sheetfields::kingaku(txtSuryo->text(), lblTanka->text()).valueOr({}));
}
