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
        for (QLineEdit* box : {txtSuryo, txtKSuryo, txtTanka})
            if (watched == box)
                enteredText_ = box->text();
    }
    if (isLeaving(event))
        fieldLeft(watched);
    return FormDialog::eventFilter(watched, event);
}

bool frmVrkSekkeiMain::acceptEntry(QLineEdit* box, const QString& typed, const QString& field,
                                   const vb::Result<QString>& derived, const QString& derivedField,
                                   const vb::Result<QString>& amount)
{
    const CVrkTanka* sheet = state_.CurTanka();
    const QString place = sekkeinum::sheetPlace(txtMeisyo->text());
    QString refusal;
    if (!sekkeinum::cur(typed))
        refusal = sekkeinum::tooLarge(place, field);
    else if (!derived)
        refusal = sekkeinum::tooLarge(place, derivedField);
    else if (!amount)
        refusal = sekkeinum::tooLarge(place, QStringLiteral("金額"));
    else if (sheet)
        refusal = sekkeifolder::sheetAmountRefusal(state_.sekkei, state_.sekkei.Sekkeikubun, *sheet,
                                                   amount.value());
    if (refusal.isEmpty())
        return true;
    // Nothing of the entry stays: a store of the panel takes what was there.
    box->setText(enteredText_);
    MsgBox(refusal, vbCritical, windowTitle());
    box->setFocus();
    box->selectAll();
    return false;
}

void frmVrkSekkeiMain::fieldLeft(QObject* field)
{
    if (flgDisp)
        return;
    if (field == txtSuryo) {
        const QString quantity = sheetfields::leaveNumber(txtSuryo->text(), 3, 15);
        const vb::Result<QString> amount = sheetfields::kingaku(quantity, lblTanka->text());
        if (!acceptEntry(txtSuryo, quantity, QStringLiteral("数量"), amount, QStringLiteral("金額"),
                         amount))
            return;
        txtSuryo->setText(quantity);
        markChanged();
        setTankaLabel(lblKingaku, amount.value());
    } else if (field == txtKSuryo) {
        const QString base = sheetfields::leaveNumber(txtKSuryo->text(), 3, 15);
        const vb::Result<QString> price = sheetfields::kijunTanka(lblKKingaku->text(), base);
        const vb::Result<QString> amount =
            sheetfields::kingaku(txtSuryo->text(), price.valueOr(QString()));
        if (!acceptEntry(txtKSuryo, base, QStringLiteral("基準数量"), price, QStringLiteral("単価"),
                         amount))
            return;
        txtKSuryo->setText(base);
        markChanged();
        setTankaLabel(lblKTanka, price.value());
    } else if (field == txtSuryoDay) {
        txtSuryoDay->setText(sheetfields::leaveNumber(txtSuryoDay->text(), 3, 10));
        markChanged();
    } else if (field == txtTanka) {
        const QString price = sheetfields::leaveNumber(txtTanka->text(), 3, 15);
        const vb::Result<QString> amount = sheetfields::kingaku(txtSuryo->text(), price);
        if (!acceptEntry(txtTanka, price, QStringLiteral("単価"), price, QString(), amount))
            return;
        txtTanka->setText(price);
        markChanged();
        // A sheet without rows: its price is its total, its 基準 price and
        // its price alike.
        const bool chain = flgChain_;
        flgChain_ = false;
        setTankaLabel(lblKKingaku, price);
        setTankaLabel(lblKTanka, price);
        setTankaLabel(lblTanka, price);
        flgChain_ = chain;
        setTankaLabel(lblKingaku, amount.value());
    }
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
