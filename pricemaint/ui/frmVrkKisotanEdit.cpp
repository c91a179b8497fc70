/*
 * Edits one basic unit price in a modal dialog and hands the result back only after the checks at
 * OK have passed. The caller sets kisotan, and check if it wants one, before showModal; formLoad
 * then fills the lists and DispData copies the price into the boxes. cmdOK_Click tests the boxes,
 * builds an edited copy, puts it to check and assigns it to the caller's object last, so a refusal
 * or ｷｬﾝｾﾙ leaves that object as it was.
 */
#include "pricemaint/ui/frmVrkKisotanEdit.h"

#include "base/ui/BoxLeaving.h"
#include "base/ui/HistoryBox.h"
#include "base/ui/MemoBox.h"
#include "design/core/CVrkKisoTan.h"
#include "design/ui/DialogParts.h"
#include "design/ui/VrkSekkeiComUi.h"
#include "job/core/VrkDec.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "pricelib/core/CHimoku.h"
#include "pricemaint/core/SekouRows.h"
#include "pricemaint/ui/SekouDialogParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The position in this list is the cost-item code: DispData turns "02" into entry 2 and OK writes
// entry 2 back as "02". A changed order would give stored prices another item, and the list's size
// marks where DispData's extra entry begins.
const QStringList kHimokuNames = {QStringLiteral("その他"), QStringLiteral("資材"),
                                  QStringLiteral("労務費"), QStringLiteral("外注費"),
                                  QStringLiteral("機械・損料")};

// True when a fixed entry can stand for the code. "3" and "03" both pass and are written back as
// "03"; "003" is refused although it reads as 3, because its form would be lost. An empty code
// passes and later converts to entry 0. CHimoku::Count() has to agree with the length of
// kHimokuNames.
bool isStandardHimoku(const QString& code)
{
    if (code.isEmpty())
        return true;
    bool ok = false;
    const int n = code.toInt(&ok);
    return ok && n >= 0 && n < CHimoku::Count() && code.size() <= 2;
}

} // namespace

frmVrkKisotanEdit::frmVrkKisotanEdit(QWidget* parent, SekkeiWindows windows)
    : FormDialog(parent), windows_(std::move(windows))
{
    using namespace sekouparts;
    setObjectName(QStringLiteral("frmVrkKisotanEdit"));
    setWindowTitle(QStringLiteral("基礎単価の編集"));
    ui::setWindowChrome(this, {.controlBox = false});
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout();
    lblCode = valueLabel("lblCode", this);
    lblKubun = valueLabel("lblKubun", this);
    cmdKubun = dialogparts::button(QStringLiteral("変更"), "cmdKubun", this);
    cboHimoku = new QComboBox(this);
    cboHimoku->setObjectName(QStringLiteral("cboHimoku"));
    txtMeisyo = textBox("txtMeisyo", this, 50);
    txtKikaku = textBox("txtKikaku", this, 50);
    txtTani = textBox("txtTani", this, 10);
    cmdTani = dialogparts::button(QStringLiteral("選択"), "cmdTani", this);
    txtTanka = textBox("txtTanka", this, 20, true);
    cboTekiyo = tekiyoCombo("cboTekiyo", this);
    txtMemo = dialogparts::memoBox("txtMemo", this);
    FrameRows rows(this, g);
    rows.add(QStringLiteral("コード"), lblCode);
    rows.add(QStringLiteral("分類区分"), lblKubun, cmdKubun);
    rows.add(QStringLiteral("費目"), cboHimoku);
    rows.add(QStringLiteral("名称"), txtMeisyo);
    rows.add(QStringLiteral("規格"), txtKikaku);
    rows.add(QStringLiteral("単位"), txtTani, cmdTani);
    rows.add(QStringLiteral("単価"), txtTanka);
    rows.add(QStringLiteral("摘要"), cboTekiyo);
    rows.add(QStringLiteral("メモ"), txtMemo);
    root->addLayout(g);
    cmdOK = okCancel(this, root, [this](int i) { cmdOK_Click(i); });

    // The filter serves txtTanka for reading the price as the focus leaves, and cboHimoku for the
    // Enter key.
    for (QObject* o : std::initializer_list<QObject*>{txtTanka, cboHimoku})
        o->installEventFilter(this);
    if (offered(cmdKubun, windows_, SekkeiWindows::Id::ShowBunruiDlg))
        connect(cmdKubun, &QPushButton::clicked, this, [this] {
            // Price-book codes keep the price-book classification.
            pickBunrui(windows_, this, *lblKubun, lblCode->text().startsWith(u'S') ? 3 : 0);
        });
    if (offered(cmdTani, windows_, SekkeiWindows::Id::frmVrkTaniSel))
        connect(cmdTani, &QPushButton::clicked, this,
                [this] { pickUnit(windows_, this, *txtTani); });
}

int frmVrkKisotanEdit::showModal()
{
    exec();
    return Status;
}

void frmVrkKisotanEdit::formLoad()
{
    {
        const QSignalBlocker quiet(cboTekiyo);
        VrkSekkeiCom::TransferHistoryList(1, VrkDec::gTekiyoTbl, *cboTekiyo,
                                          sekouparts::TekiyoMax);
    }
    // Filled before DispData, which selects by index and counts on the fixed names being there.
    cboHimoku->addItems(kHimokuNames);
    if (kisotan)
        DispData(kisotan->kisotan);
    adjustSize();
    ui::centreOnScreen(this);
}

void frmVrkKisotanEdit::DispData(const CKisotan& data)
{
    lblCode->setText(data.CODE);
    lblKubun->setText(data.Kubun);
    otherHimoku_.clear();
    // Drops the extra entry of an earlier call, so DispData can be called again with another
    // price.
    while (cboHimoku->count() > kHimokuNames.size())
        cboHimoku->removeItem(cboHimoku->count() - 1);
    if (isStandardHimoku(data.HimokuCode)) {
        cboHimoku->setCurrentIndex(data.HimokuCode.toInt());
    } else {
        // A code such as "A1" becomes entry 5, after the five names. OK recognises that position
        // and writes back this string, not a number made from the index.
        otherHimoku_ = data.HimokuCode;
        cboHimoku->addItem(data.HimokuCode);
        cboHimoku->setCurrentIndex(cboHimoku->count() - 1);
    }
    txtMeisyo->setText(data.Name);
    txtKikaku->setText(data.kikaku);
    txtTani->setText(data.Tani);
    // The price as OK stores it with nothing typed, whole yen as the job
    // prices it: shown with its decimals, OK cut them without a word. One
    // that cannot be read shows as stored, for OK to name.
    const SekouRows::Entry price = SekouRows::priceEntry(data.tanka, QStringLiteral("単価"));
    txtTanka->setText(price.taken() ? price.shown : data.tanka);
    cboTekiyo->setEditText(data.Tekiyou);
    txtMemo->setText(data.memo);
}

bool frmVrkKisotanEdit::tankaLeft()
{
    return sekouparts::tankaLeft(*txtTanka, windowTitle());
}

// Enter in cboHimoku moves to the next field and is consumed, so it does not go on to the dialog,
// where it could press a button. For txtTanka the order of the tests matters: tankaLeft can show a
// message, so it is called last, once the box and the reason for leaving are known to call for it.
bool frmVrkKisotanEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched == cboHimoku) {
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // A price left for ｷｬﾝｾﾙ is not taken, so it is not read either. A
        // refused one keeps the keyboard, or the mend typed next would go to
        // the box the user was leaving for.
        if (watched == txtTanka && ui::leftForReading(*event, {cmdOK[1]}) && !tankaLeft())
            ui::giveKeyboardBack(txtTanka);
    }
    return FormDialog::eventFilter(watched, event);
}

void frmVrkKisotanEdit::cmdOK_Click(int index)
{
    // Cancelling comes before any test, so a price that cannot be read does not hold the user in
    // the dialog.
    if (index != 0) {
        Status = 2;
        close();
        return;
    }
    // Asked again here because the focus-out test may have been passed over; tankaLeft has already
    // shown its message.
    if (!tankaLeft()) {
        txtTanka->setFocus();
        return;
    }
    const auto refuse = [this](const QString& text, QWidget* field) {
        MsgBox(text, vbCritical, windowTitle());
        field->setFocus();
    };
    if (txtMeisyo->text().isEmpty())
        return refuse(QStringLiteral("名称を入力して下さい"), txtMeisyo);
    if (txtTani->text().isEmpty())
        return refuse(QStringLiteral("単位を入力して下さい"), txtTani);
    if (txtTanka->text().isEmpty())
        return refuse(QStringLiteral("単価を入力して下さい"), txtTanka);
    cboTekiyo->takeWord();
    if (kisotan) {
        // Edited as a copy: members without a box here keep their values, and a refusal by check
        // simply drops it.
        CKisotan k = kisotan->kisotan;
        const int item = cboHimoku->currentIndex();
        // Entry 3 gives "03"; no selection, -1, is raised to 0 and gives "00"; entry 5 gives the
        // code kept in otherHimoku_.
        k.HimokuCode = item >= kHimokuNames.size()
                           ? otherHimoku_
                           : QStringLiteral("%1").arg(std::max(item, 0), 2, 10, QLatin1Char('0'));
        k.Kubun = lblKubun->text();
        k.Name = txtMeisyo->text();
        k.kikaku = txtKikaku->text();
        k.Tani = txtTani->text();
        k.tanka = txtTanka->text();
        k.Tekiyou = cboTekiyo->currentText();
        k.memo = txtMemo->text();
        if (check) {
            QString refusal;
            {
                // The inner block ends the busy state before the refusal is shown.
                ui::BusyScope busy;
                refusal = check(k);
            }
            if (!refusal.isEmpty()) {
                MsgBox(refusal, vbCritical, QStringLiteral("再計算"));
                txtTanka->setFocus();
                return;
            }
        }
        kisotan->kisotan = k;
    }
    Status = 1;
    close();
}

// Does not object to closing, since the checks belong to OK.
bool frmVrkKisotanEdit::queryUnload()
{
    // What was typed joins the history even when the dialog is cancelled.
    sekouparts::saveTekiyo(cboTekiyo);
    return true;
}
