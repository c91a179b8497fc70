/*
 * Edits one basic unit price in a modal window and hands back the changed object. openKisotan
 * copies the caller's object and settings into the dialog, and formLoad uses them to lock or open
 * the boxes and to show either the stored values or a newly generated code. Edits stay in the
 * boxes until cmdOK_Click has checked them and writes them to dat. The price passes through
 * leaveUnitPrice when its box is left and again on OK, with refusing_ keeping a refusal from
 * triggering itself. changed_ records the user's edits so that queryUnload can ask before they are
 * dropped.
 */
#include "pricelib/ui/frmVrkKisotan.h"

#include "base/ui/BoxLeaving.h"
#include "base/ui/CCText.h"
#include "base/ui/HistoryBox.h"
#include "base/ui/MemoBox.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/CSeqFile.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/Interface.h"
#include "pricelib/ui/EditorSupport.h"
#include "pricelib/ui/IF_VRK.h"
#include "pricelib/ui/LibraryEditors.h"
#include "pricelib/ui/frmVrkCalcurator.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Melwick {

namespace {

const QString Title = QStringLiteral("基礎単価");

QPushButton* button(QWidget* parent, const QString& caption, const char* name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Qt makes push buttons in a dialog auto-default, so Enter in a box could press one instead of
    // moving on.
    b->setAutoDefault(false);
    return b;
}

} // namespace

int frmVrkKisotan::himokuPosition(const QString& HimokuCode)
{
    const double value = editor::numberOf(HimokuCode);
    // The name for code 0 is added last to the list, at position 4.
    if (value == 0)
        return 4;
    // Only whole codes count: "03" gives position 2, while 2.5 or 7 falls through to position 0.
    // Codes 0 and 5 both land on position 4, which OK writes as 00.
    if (value >= 1 && value <= 5 && value == int(value))
        return int(value) - 1;
    return 0;
}

frmVrkKisotan::frmVrkKisotan(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkKisotan"));
    setWindowTitle(QStringLiteral("ﾌﾟﾛﾊﾟﾃｨｰ(基礎単価)"));
    enter_ = new editor::EnterMovesOn(this);

    auto frameLabel = [this](const char* name, int width) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(width);
        return l;
    };
    lblCode = frameLabel("lblCode", 140);
    cmdCodeChange = button(this, QStringLiteral("変更"), "cmdCodeChange");
    lblKubun = frameLabel("lblKubun", 140);
    cmdBChange = button(this, QStringLiteral("選択"), "cmdBChange");
    cboHimoku = new QComboBox(this);
    cboHimoku->setObjectName(QStringLiteral("cboHimoku"));
    // Position p holds the name of code p + 1, and the last position that of code 0.
    // himokuPosition and cmdOK_Click both rely on this order.
    for (int i = 1; i <= 4; ++i)
        cboHimoku->addItem(CHimoku::Names(i));
    cboHimoku->addItem(CHimoku::Names(0));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtKikaku = new QLineEdit(this);
    txtKikaku->setObjectName(QStringLiteral("txtKikaku"));
    cboTani = editor::historyBox(this, "cboTani", 10);
    txtTanka = new QLineEdit(this);
    txtTanka->setObjectName(QStringLiteral("txtTanka"));
    txtTanka->setMaxLength(20);
    txtTanka->setAlignment(Qt::AlignRight);
    cmdCalc = button(this, QStringLiteral("電卓(&K)"), "cmdCalc");
    cboTekiyou = editor::historyBox(this, "cboTekiyou", 80);
    txtMemo = new MemoBox(this);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    txtMemo->setFixedHeight(60);
    cmdOK = button(this, QStringLiteral("OK"), "cmdOK");
    cmdCansel = button(this, QStringLiteral("ｷｬﾝｾﾙ"), "cmdCansel");
    cmdClose = button(this, QStringLiteral("閉じる"), "cmdClose");
    cmdClose->hide();

    auto hook = [this](QLineEdit* box, int bytes, int filter) {
        auto* text = new CCText(this);
        text->Hook(box);
        text->MaxLength(bytes);
        text->LimitFlag(filter);
        text->SelectText(true);
    };
    hook(txtName, 50, 0);
    hook(txtKikaku, 50, 0);
    hook(txtTanka, 0, 7);
    enter_->watch(cboHimoku);
    // eventFilter watches these two to enable the calculator button only while the price or the
    // button itself has the focus.
    for (QWidget* w : {static_cast<QWidget*>(txtTanka), static_cast<QWidget*>(cmdCalc)})
        w->installEventFilter(this);
    // 電卓's letter reads the price left, as a click on it does: a refused
    // one opens no calculator. ｷｬﾝｾﾙ and 閉じる keep nothing of it.
    ui::leaveBeforeCommands(txtTanka, {cmdCansel, cmdClose},
                            [this] { return refusing_ || leaveUnitPrice(); });

    auto* grid = new QGridLayout;
    auto caption = [this](const QString& text) {
        return new QLabel(text, this);
    };
    // The row number advances with the last widget placed in each row, so a new widget in a row
    // must come before the r++.
    int r = 0;
    grid->addWidget(caption(QStringLiteral("コード")), r, 0);
    grid->addWidget(lblCode, r, 1);
    grid->addWidget(cmdCodeChange, r++, 2);
    grid->addWidget(caption(QStringLiteral("分類区分")), r, 0);
    grid->addWidget(lblKubun, r, 1);
    grid->addWidget(cmdBChange, r++, 2);
    grid->addWidget(caption(QStringLiteral("費目")), r, 0);
    grid->addWidget(cboHimoku, r++, 1);
    grid->addWidget(caption(QStringLiteral("名称")), r, 0);
    grid->addWidget(txtName, r++, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("規格")), r, 0);
    grid->addWidget(txtKikaku, r++, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("単位")), r, 0);
    grid->addWidget(cboTani, r++, 1);
    grid->addWidget(caption(QStringLiteral("単価")), r, 0);
    grid->addWidget(txtTanka, r, 1);
    auto* yen = new QHBoxLayout;
    yen->addWidget(caption(QStringLiteral("円")));
    yen->addWidget(cmdCalc);
    grid->addLayout(yen, r++, 2);
    grid->addWidget(caption(QStringLiteral("摘要")), r, 0);
    grid->addWidget(cboTekiyou, r++, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("メモ")), r, 0);
    grid->addWidget(txtMemo, r++, 1, 1, 3);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(1, 200);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCansel);
    buttons->addWidget(cmdClose);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
    setMinimumWidth(520);

    connect(cmdCodeChange, &QPushButton::clicked, this, &frmVrkKisotan::cmdCodeChange_Click);
    connect(cmdBChange, &QPushButton::clicked, this, &frmVrkKisotan::cmdBChange_Click);
    connect(cmdCalc, &QPushButton::clicked, this, &frmVrkKisotan::cmdCalc_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmVrkKisotan::cmdOK_Click);
    // Both buttons only close the window; whether edits may be dropped is decided in queryUnload.
    connect(cmdCansel, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // A remark chosen from the list goes to its top at once.
    connect(cboTekiyou, &QComboBox::activated, cboTekiyou, &HistoryBox::pushWord);
    // textEdited is emitted for typing but not for setText, so filling the boxes from code does
    // not count as a change. Code that changes a value for the user has to set changed_ itself.
    for (QLineEdit* box :
         {txtName, txtKikaku, txtTanka, cboTani->lineEdit(), cboTekiyou->lineEdit()})
        connect(box, &QLineEdit::textEdited, this, [this] { changed_ = true; });
    // The memo's signal is guarded by loading_, so that the text DispData puts in is not taken for
    // an edit.
    connect(txtMemo, &MemoBox::textChanged, this, [this] {
        if (!loading_)
            changed_ = true;
    });
    // activated reports only a choice made by the user, not the setCurrentIndex calls made while
    // loading.
    connect(cboHimoku, &QComboBox::activated, this, [this] { changed_ = true; });
}

frmVrkKisotan::~frmVrkKisotan() = default;

CVrkKitei& frmVrkKisotan::kitRef() const
{
    // Lets prices be formatted when no kit was handed over. The object is static and shared by all
    // dialogs without one, so nothing dialog-specific may be stored in it.
    static CVrkKitei fallback;
    return kit ? *kit : fallback;
}

void frmVrkKisotan::formLoad()
{
    // Stays set until the boxes are filled; see the memo's handler in the constructor.
    loading_ = true;
    codeGenerated_ = false;
    RtStatus = 0;
    ui::centreOnScreen(this);
    if (Tani)
        editor::loadHistory(*cboTani, *Tani);
    if (h_tekiyou)
        editor::loadHistory(*cboTekiyou, *h_tekiyou);
    cboHimoku->setCurrentIndex(0);
    // The calculator writes into the price box, so its button waits until that box gets the focus.
    cmdCalc->setEnabled(false);
    const bool edit = editable();
    cmdCodeChange->setEnabled(edit);
    // The category button stays usable when viewing; cmdBChange_Click then opens the dialog in its
    // display mode.
    cmdBChange->setText(edit ? QStringLiteral("選択") : QStringLiteral("表示"));
    for (QWidget* box : {static_cast<QWidget*>(cboHimoku), static_cast<QWidget*>(txtName),
                         static_cast<QWidget*>(txtKikaku), static_cast<QWidget*>(cboTani),
                         static_cast<QWidget*>(txtTanka), static_cast<QWidget*>(cboTekiyou),
                         static_cast<QWidget*>(txtMemo)})
        editor::setLocked(box, !edit);
    // OK and cancel appear only when something can be edited, the close button only when nothing
    // can.
    cmdOK->setVisible(edit);
    cmdCansel->setVisible(edit);
    cmdClose->setVisible(!edit);
    if (edit) {
        cmdCansel->setDefault(false);
    } else {
        cmdClose->setDefault(true);
    }
    // A new price gets a code at once without a question, and dat is not shown; in the other modes
    // the boxes are filled from dat.
    if (EditMode == 1) {
        cboHimoku->setCurrentIndex(0);
        generateCode(false);
    } else {
        DispData(dat);
    }
    lblCode->setText(lblCode->text().toUpper());
    codeAtLoad_ = lblCode->text();
    loading_ = false;
    // Cleared last, so that neither the loaded values nor a generated code makes queryUnload ask.
    changed_ = false;
}

void frmVrkKisotan::DispData(CKisotan& data)
{
    const CVrkKitei& k = kitRef();
    lblCode->setText(data.CODE);
    // This changes the object itself, not only what is shown. As formLoad passes dat, the cleared
    // flag goes back to the caller after OK.
    if (FukusyaFlag == -1)
        data.JkSFlag = false;
    lblKubun->setText(data.Kubun);
    cboHimoku->setCurrentIndex(himokuPosition(data.HimokuCode));
    txtName->setText(data.Name);
    txtKikaku->setText(data.kikaku);
    cboTani->setEditText(data.Tani);
    // The figure stored, whatever form it was written in.
    const QString tanka = editor::writtenOut(data.tanka);
    // The price is shown in one of three ways: as it is stored when shownAsStored accepts it, with
    // FormatS when it has a decimal point, and otherwise with FormatT, as a typed price is.
    if (editor::shownAsStored(tanka)) {
        txtTanka->setText(tanka);
    } else if (tanka.contains(u'.')) {
        txtTanka->setText(k.FormatS(tanka));
        // Locked even while editing: leaveUnitPrice skips a locked box, so a price with decimals
        // is never put through FormatT.
        editor::setLocked(txtTanka, true);
    } else {
        txtTanka->setText(k.FormatT(tanka));
    }
    cboTekiyou->setEditText(data.Tekiyou);
    txtMemo->setText(data.memo);
}

void frmVrkKisotan::generateCode(bool ask)
{
    // With ask false, as formLoad calls it, the code is generated without the question.
    if (ask &&
        MsgBox(QStringLiteral("コードを発番しますか?"), vbInformation | vbOKCancel, Title) != vbOK)
        return;
    // A new price takes the head letter from the caller's CodeHdr, an existing one keeps the
    // letter of its stored code.
    QString head = EditMode == 1 ? CodeHdr.left(1) : dat.CODE.left(1);
    codeBeforeGeneration_ = lblCode->text();
    const QString code = dat.CreateCode(head);
    // If no code could be made, the label keeps its text, and OK refuses it when it is empty or a
    // lone letter.
    if (!code.isEmpty())
        lblCode->setText(code);
    codeGenerated_ = true;
}

void frmVrkKisotan::cmdCodeChange_Click()
{
    CodeEntryCall call;
    // CODE passes in the code now shown, and the separate member code brings back the new one.
    // Only the label changes here; dat.CODE follows on OK.
    call.CodeHdr = lblCode->text().left(1);
    call.Kdat = &dat;
    call.EditMode = EditMode;
    call.CodeKetasu = CodeKetasu;
    call.CODE = lblCode->text();
    if (!showCodeEntry(this, call) || call.RtStatus != 1)
        return;
    lblCode->setText(call.code);
    changed_ = true;
}

void frmVrkKisotan::cmdBChange_Click()
{
    if (!BunruiTb)
        return;
    Interface object;
    object.pass2 = pass2;
    const QString code = lblCode->text();
    // Codes beginning with S or Z, in either case, are chosen from another category type, starting
    // at "01" instead of the category shown. The last argument of the dialog call switches with
    // them, 4 instead of 1.
    const bool priceBook =
        code.startsWith(u'S', Qt::CaseInsensitive) || code.startsWith(u'Z', Qt::CaseInsensitive);
    qint32 type = priceBook ? 3 : 0;
    QString kubun = priceBook ? QStringLiteral("01") : lblKubun->text();
    bool head = false;
    (void)object.BunruiDlgDoModal(*BunruiTb, editable() ? 1 : 0, type, kubun, QString(), head,
                                  priceBook ? 4 : 1);
    if (object.RtStatus != GCRTVAL_OK)
        return;
    // Compared before the label is overwritten, so confirming the category already shown does not
    // count as a change.
    if (kubun != lblKubun->text())
        changed_ = true;
    lblKubun->setText(kubun);
    cboHimoku->setFocus();
}

bool frmVrkKisotan::leaveUnitPrice()
{
    // A price that cannot be edited is accepted as it stands, neither checked nor reformatted.
    if (!editable() || editor::isLocked(txtTanka))
        return true;
    const editor::UnitPriceInput input = editor::unitPriceInput(txtTanka->text());
    if (!input.refusal.isEmpty()) {
        // The message box takes the focus from the price box, and that FocusOut would make
        // eventFilter check the same price and show the message again. The flag must stay set
        // until the keyboard is back in the box.
        refusing_ = true;
        MsgBox(input.refusal, vbCritical, QStringLiteral("単価"));
        txtTanka->setFocus();
        ui::giveKeyboardBack(txtTanka);
        refusing_ = false;
        return false;
    }
    // An accepted price is rewritten in the FormatT form, which is also the text OK later stores.
    editor::showFigure(txtTanka, kitRef().FormatT(input.text));
    return true;
}

void frmVrkKisotan::cmdCalc_Click()
{
    frmVrkCalcurator calculator(this);
    ui::placeOffCentre(&calculator, 1.2);
    calculator.exec();
    if (calculator.RtStatus == 1) {
        // The calculator's figure is held to the rule of a typed one; a
        // refused figure leaves the price as it was.
        const editor::UnitPriceInput input =
            editor::unitPriceInput(editor::plainNumber(calculator.result));
        if (!input.refusal.isEmpty()) {
            MsgBox(input.refusal, vbCritical, QStringLiteral("単価"));
        } else {
            editor::showFigure(txtTanka, kitRef().FormatT(input.text));
            // Set by hand, because the figure was not typed into the box.
            changed_ = true;
        }
    }
    // Disabled whatever the outcome; the next time the price box gets the focus, the button is
    // enabled again.
    cmdCalc->setEnabled(false);
}

bool frmVrkKisotan::eventFilter(QObject* watched, QEvent* event)
{
    // A locked or merely viewed price never enables the calculator, since its result would
    // overwrite the box.
    if (event->type() == QEvent::FocusIn && watched == txtTanka && editable() &&
        !editor::isLocked(txtTanka)) {
        cmdCalc->setEnabled(true);
    } else if (event->type() == QEvent::FocusOut && !refusing_) {
        // A price left for ｷｬﾝｾﾙ or 閉じる is not taken, so it is not read
        // either; nor is one whose window the user leaves, for another window
        // or as the dialog closes by Esc or its close box.
        const bool leaving = !ui::leftForReading(*event, {cmdCansel, cmdClose});
        if (watched == txtTanka) {
            // The button stays enabled when the focus has just moved to it, or the click that
            // moved it there would be lost. It also stays enabled after a refusal, because the
            // focus goes back to the price.
            if ((leaving || leaveUnitPrice()) && QApplication::focusWidget() != cmdCalc)
                cmdCalc->setEnabled(false);
        } else if (watched == cmdCalc) {
            // If the focus returns to the price box, its FocusIn follows this FocusOut and enables
            // the button again.
            cmdCalc->setEnabled(false);
        }
    }
    return FormDialog::eventFilter(watched, event);
}

void frmVrkKisotan::cmdOK_Click()
{
    // The price may not have been read since its last edit, so it is checked here too. This also
    // puts it in its final form before it is copied to dat.
    if (!leaveUnitPrice())
        return;
    auto refuse = [](QWidget* box, const QString& message) {
        MsgBox(message, vbCritical, Title);
        // Labels and other widgets that take no focus are passed over; the message alone has to
        // do.
        if (box && box->focusPolicy() != Qt::NoFocus)
            box->setFocus();
    };
    // A head letter alone, such as "K", is not a complete code.
    if (lblCode->text().size() <= 1)
        return refuse(cmdCodeChange, QStringLiteral("コードを入力して下さい"));
    if (txtName->text().isEmpty())
        return refuse(txtName, QStringLiteral("名称を入力して下さい"));
    if (txtTanka->text().isEmpty())
        return refuse(txtTanka, QStringLiteral("単価を入力して下さい"));
    // Every check lies above this line, so a refused OK leaves dat as it was.
    dat.CODE = lblCode->text();
    dat.Kubun = lblKubun->text();
    const int position = cboHimoku->currentIndex();
    // Reverses himokuPosition as a two-digit code: position 0 gives "01", position 3 gives "04"
    // and position 4 gives "00".
    dat.HimokuCode =
        QStringLiteral("%1").arg(position == 4 ? 0 : position + 1, 2, 10, QLatin1Char('0'));
    dat.Name = txtName->text();
    dat.kikaku = txtKikaku->text();
    dat.Tani = cboTani->currentText();
    dat.tanka = txtTanka->text();
    dat.Tekiyou = cboTekiyou->currentText();
    dat.memo = txtMemo->text();
    editor::saveHistory(*cboTani, Tani);
    editor::saveHistory(*cboTekiyou, h_tekiyou);
    // Must be set before close(), as queryUnload would otherwise ask whether to drop the changes
    // just accepted.
    RtStatus = 1;
    close();
}

bool frmVrkKisotan::queryUnload()
{
    // There is nothing to lose after OK, when only viewing, or when nothing was edited, so the
    // window closes without a question.
    if (RtStatus == 1 || !editable() || !changed_)
        return true;
    return MsgBox(QStringLiteral("変更内容を保存せずに閉じます よろしいですか？"),
                  vbQuestion | vbOKCancel, windowTitle()) == vbOK;
}

KisotanEditResult openKisotan(QWidget* parent, const EditorHandOver& handOver,
                              const EditorOpening& opening, const CKisotan& dat)
{
    frmVrkKisotan dialog(parent);
    if (!handOver.caption.isEmpty())
        dialog.setWindowTitle(handOver.caption);
    // The dialog works on its own copy; the caller gets changes only through the result.
    dialog.dat = dat;
    // A database already set on the object is kept for generating codes; the handed-over one only
    // fills a gap.
    if (!dialog.dat.db())
        dialog.dat.setDb(handOver.db_kt);
    // These members have to be set before exec(), because formLoad reads them to choose the mode,
    // fill the lists and generate a code.
    dialog.EditMode = opening.EditMode;
    dialog.EditFlag = opening.EditFlag;
    dialog.FukusyaFlag = opening.FukusyaFlag;
    dialog.CodeHdr = opening.CodeHdr;
    dialog.CodeKetasu = opening.CodeKetasu;
    dialog.kit = handOver.kit;
    dialog.Tani = handOver.Tani;
    dialog.h_tekiyou = handOver.h_tekiyou;
    dialog.BunruiTb = handOver.BunruiTb;
    dialog.pass2 = handOver.pass2;
    dialog.exec();
    KisotanEditResult result;
    result.RtStatus = dialog.RtStatus;
    // After a cancel, result.dat stays a default object, so callers must look at RtStatus before
    // using it.
    if (dialog.RtStatus == 1) {
        result.dat = dialog.dat;
        // The returned object is tied to the handed-over database, even if the dialog worked with
        // another.
        result.dat.setDb(handOver.db_kt);
    }
    return result;
}

} // namespace Melwick
