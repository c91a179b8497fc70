// How the header fields of the shown unit-price sheet behave while the user
// edits them: Enter, leaving a field, the derived amounts and the histories.

#include "base/ui/CCText.h"
#include "base/ui/HistoryBox.h"
#include "base/ui/MemoBox.h"
#include "design/core/SekkeiSheetFields.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/VrkSekkeiComUi.h"
#include "design/ui/window/CVRKTvw.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "job/core/VrkDec.h"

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
    if (isLeaving(event))
        fieldLeft(watched);
    return FormDialog::eventFilter(watched, event);
}

void frmVrkSekkeiMain::fieldLeft(QObject* field)
{
    if (flgDisp)
        return;
    if (field == txtSuryo) {
        txtSuryo->setText(sheetfields::leaveNumber(txtSuryo->text(), 3, 15));
        markChanged();
        setTankaLabel(lblKingaku, sheetfields::kingaku(txtSuryo->text(), lblTanka->text()));
    } else if (field == txtKSuryo) {
        txtKSuryo->setText(sheetfields::leaveNumber(txtKSuryo->text(), 3, 15));
        markChanged();
        setTankaLabel(lblKTanka, sheetfields::kijunTanka(lblKKingaku->text(), txtKSuryo->text()));
    } else if (field == txtSuryoDay) {
        txtSuryoDay->setText(sheetfields::leaveNumber(txtSuryoDay->text(), 3, 10));
        markChanged();
    } else if (field == txtTanka) {
        const QString price = sheetfields::leaveNumber(txtTanka->text(), 3, 15);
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
        setTankaLabel(lblKingaku, sheetfields::kingaku(txtSuryo->text(), price));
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

void frmVrkSekkeiMain::lblKKingaku_Change()
{
    setTankaLabel(lblKTanka, sheetfields::kijunTanka(lblKKingaku->text(), txtKSuryo->text()));
}

void frmVrkSekkeiMain::lblKTanka_Change()
{
    setTankaLabel(lblTanka, lblKTanka->text());
}

void frmVrkSekkeiMain::lblTanka_Change()
{
    setTankaLabel(lblKingaku, sheetfields::kingaku(txtSuryo->text(), lblTanka->text()));
}
