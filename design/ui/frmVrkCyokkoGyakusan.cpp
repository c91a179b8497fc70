/*
 * Computes a design whose direct construction cost aims at a target figure and, on request, puts
 * it into the document. formLoad shows the current cost and proposes a target, so sekkei must be
 * set before the dialog is shown. cmdCal_Click checks the target, derives a ratio and computes
 * into a separate CVrkSekkei kept in work_. cmdEnd_Click asks where the result goes and passes
 * work_ to Adopt. The caller learns the outcome from status_: 6 once Adopt has run, 7 otherwise. A
 * second small dialog, frmVrkGyakusanSaki, asks which sides to write.
 */
#include "design/ui/frmVrkCyokkoGyakusan.h"

#include "base/ui/BoxLeaving.h"
#include "base/ui/CCText.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiGyakusan.h"
#include "design/core/SekkeiNumber.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/DialogParts.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkKiteiDec.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbNumber.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using dialogparts::amountLabel;
using dialogparts::button;

const QString kCaption = QStringLiteral("直接工事費逆計算");
constexpr int kTargetBytes = 15;

} // namespace

frmVrkCyokkoGyakusan::frmVrkCyokkoGyakusan(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkCyokkoGyakusan"));
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    lblSekkeiKubun = new QLabel(this);
    lblSekkeiKubun->setObjectName(QStringLiteral("lblSekkeiKubun"));
    layout->addWidget(lblSekkeiKubun);
    auto* grid = new QGridLayout();
    lblCyokkoCur = amountLabel("lblCyokkoCur", this);
    txtCyokkoMoku = new QLineEdit(this);
    txtCyokkoMoku->setObjectName(QStringLiteral("txtCyokkoMoku"));
    txtCyokkoMoku->setAlignment(Qt::AlignRight);
    lblCyokkoRes = amountLabel("lblCyokkoRes", this);
    grid->addWidget(new QLabel(QStringLiteral("現在直接工事費"), this), 0, 0);
    grid->addWidget(lblCyokkoCur, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("目標直接工事費"), this), 1, 0);
    grid->addWidget(txtCyokkoMoku, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("結果直接工事費"), this), 2, 0);
    grid->addWidget(lblCyokkoRes, 2, 1);
    layout->addLayout(grid);
    auto* strip = new QHBoxLayout();
    strip->addStretch();
    cmdCal = button(QStringLiteral("計算"), "cmdCal", this);
    cmdEnd = button(QStringLiteral("採用"), "cmdEnd", this);
    cmdCancel = button(QStringLiteral("ｷｬﾝｾﾙ"), "cmdCancel", this);
    strip->addWidget(cmdCal);
    strip->addWidget(cmdEnd);
    strip->addWidget(cmdCancel);
    layout->addLayout(strip);
    cmdEnd->setEnabled(false);

    auto* hook = new CCText(this);
    hook->Hook(txtCyokkoMoku);
    hook->MaxLength(kTargetBytes);
    hook->LimitFlag(2);
    hook->SelectText(true);
    // eventFilter sees the box lose the focus only because the dialog is installed as its filter
    // here.
    txtCyokkoMoku->installEventFilter(this);

    // 採用 adopts what 計算 computed from the target shown: a target typed
    // since takes it away until 計算 runs again.
    connect(txtCyokkoMoku, &QLineEdit::textEdited, this, [this] {
        // textEdited comes from the user's typing and not from setText, so the reformatting in
        // txtCyokkoMoku_LostFocus does not throw a result away.
        work_.reset();
        cmdEnd->setEnabled(false);
    });
    connect(cmdCal, &QPushButton::clicked, this, [this] { cmdCal_Click(); });
    connect(cmdEnd, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        status_ = 7;
        close();
    });
}

frmVrkCyokkoGyakusan::~frmVrkCyokkoGyakusan() = default;

void frmVrkCyokkoGyakusan::formLoad()
{
    ui::centreOnScreen(this);
    // Stands until an adoption has run, so closing the window by its frame counts as cancelled
    // too.
    status_ = 7;
    if (!sekkei)
        return;
    const int side = sekkei->Sekkeikubun;
    lblSekkeiKubun->setText(QStringLiteral("＜") + VrkSekkeiCom::SekkeiKubunName(side) +
                            QStringLiteral("＞"));
    // Side 1 reads cyokkoHen and any other side cyokkoGen; the index into gKekkaTyoku below
    // follows the same split.
    const QString current = side == 1 ? sekkei->cyokkoHen : sekkei->cyokkoGen;
    lblCyokkoCur->setText(VrkKiteiDec::FormatNum(sekkeinum::num(current)));
    const vb::Currency remembered = VrkDec::gKekkaTyoku[size_t(side == 1 ? 1 : 0)];
    // Zero means that no figure is remembered for this side; the target then starts equal to the
    // current cost.
    txtCyokkoMoku->setText(remembered.isZero() ? lblCyokkoCur->text()
                                               : VrkKiteiDec::FormatNum(remembered.toDouble()));
    lblCyokkoRes->clear();
}

// Checks the target when the focus leaves its box. The result can be dropped, since a refusal has
// already shown its message, and the event goes on to the base class in either case.
bool frmVrkCyokkoGyakusan::eventFilter(QObject* watched, QEvent* event)
{
    // 計算 reads the target again itself; ｷｬﾝｾﾙ takes nothing.
    if (watched == txtCyokkoMoku && event->type() == QEvent::FocusOut && !refusing_ &&
        ui::leftForReading(*event, {cmdCancel}))
        (void)txtCyokkoMoku_LostFocus();
    return FormDialog::eventFilter(watched, event);
}

// Checks the target and rewrites it in FormatNum form; false means it was refused. An empty box
// passes when it is merely left, but is refused when calculating is true, because a ratio needs a
// figure.
bool frmVrkCyokkoGyakusan::txtCyokkoMoku_LostFocus(bool calculating)
{
    // The message box below takes the focus itself, and the focus-out this causes must not start a
    // second refusal on top of the first.
    if (refusing_)
        return false;
    // Read as every typed figure is ("１２３", "1.2e7"); the box lets "1/2" and
    // "1.2.3" through, and emptied without a word such a target scaled every
    // price of the side to 0. An empty box waits for 計算 to ask for one.
    const vb::TypedFigure typed = vb::TypedFigure::read(txtCyokkoMoku->text());
    if (typed.isEmpty() && !calculating) {
        txtCyokkoMoku->clear();
        return true;
    }
    // Starts as an error so that text that is no number reaches the same refusal branch as a
    // figure intCur cannot take.
    vb::Result<vb::Currency> whole = vb::Error::Overflow;
    if (typed.isNumber())
        whole = sekkeinum::intCur(sekkeinum::exact(typed.plain()));
    if (!whole) {
        refusing_ = true;
        // A number that still failed was beyond the range of Currency, so it gets the same message
        // as one found too large while reading; other texts get the reader's own refusal.
        MsgBox(typed.isNumber() || typed.kind() == vb::TypedFigure::Kind::TooLarge
                   ? sekkeinum::tooLarge(windowTitle(), QStringLiteral("目標直接工事費"))
                   : typed.refusal(QStringLiteral("目標直接工事費")),
               vbCritical, windowTitle());
        // The rejected text is selected so that typing replaces it. refusing_ is cleared only
        // after the focus is back, so the moves in between trigger no check.
        txtCyokkoMoku->setFocus();
        txtCyokkoMoku->selectAll();
        ui::giveKeyboardBack(txtCyokkoMoku);
        refusing_ = false;
        return false;
    }
    // The converted figure replaces the typed text, and cmdCal_Click reads the target from the box
    // again, so the ratio comes from what the user sees: "1.2e7" is shown, and used, as 12
    // million.
    txtCyokkoMoku->setText(VrkKiteiDec::FormatNum(whole.value().toDouble()));
    return true;
}

void frmVrkCyokkoGyakusan::cmdCal_Click()
{
    if (!sekkei)
        return;
    // Checked here even if leaving the box has done so, since an empty box is let through there. A
    // refusal also drops an earlier result, which no longer belongs to the text shown.
    if (!txtCyokkoMoku_LostFocus(true)) {
        lblCyokkoRes->clear();
        work_.reset();
        cmdEnd->setEnabled(false);
        return;
    }
    ui::BusyScope busy;
    // A local object until the calculation succeeds, so a failed run never ends up in work_;
    // showCalcFailure still needs it to report the failure.
    auto work = std::make_unique<CVrkSekkei>();
    const double ratio = sekkeigyakusan::Ratio(lblCyokkoCur->text(), txtCyokkoMoku->text());
    const int status = sekkeigyakusan::Compute(*sekkei, ratio, *work);
    if (status != 0) {
        // A result the calculation could not reach is no result to adopt.
        VrkSekkeiCom::showCalcFailure(*work, QStringLiteral("再計算"));
        lblCyokkoRes->clear();
        work_.reset();
        cmdEnd->setEnabled(false);
        return;
    }
    lblCyokkoRes->setText(
        VrkKiteiDec::FormatNum(sekkeinum::num(sekkeigyakusan::ResultCyokko(*work))));
    // work_ and the state of cmdEnd change together throughout: the button is enabled exactly
    // while there is a result to adopt.
    work_ = std::move(work);
    cmdEnd->setEnabled(true);
}

void frmVrkCyokkoGyakusan::cmdEnd_Click()
{
    status_ = 7;
    if (!sekkei || !work_)
        return;
    const int side = sekkei->Sekkeikubun;
    bool toGen = false;
    bool toHen = false;
    // With sekkeitaisyo other than 0 the user picks the sides to write; with 0 there is only a
    // yes/no question, and toHen stays false.
    if (sekkei->sekkeitaisyo != 0) {
        frmVrkGyakusanSaki saki(this);
        // Ticks the current side in advance: side 0 gives SakiGen 1 and SakiHen 0, any other side
        // the reverse. Both must be set before exec, because the dialog's formLoad copies them
        // into its check boxes.
        saki.SakiGen = side == 0 ? 1 : 0;
        saki.SakiHen = side == 0 ? 0 : 1;
        saki.exec();
        if (saki.Status() != 1) {
            // Declining the adoption ends the dialog as its ｷｬﾝｾﾙ does.
            close();
            return;
        }
        // The two sides are independent, so one adoption can write both.
        toGen = saki.SakiGen == 1;
        toHen = saki.SakiHen == 1;
    } else {
        if (MsgBox(QStringLiteral("データに反映しますか"), vbQuestion | vbYesNo, kCaption) !=
            vbYes) {
            close();
            return;
        }
        toGen = true;
    }
    QString message;
    int status = 0;
    {
        // The inner block ends the busy state before a message is shown.
        ui::BusyScope busy;
        status = sekkeigyakusan::Adopt(*sekkei, *work_, toGen, toHen, message);
    }
    // Set whatever Adopt returned: 6 tells the caller that the adoption ran, not that it
    // succeeded, so the document may have changed even after an error message.
    status_ = 6;
    // A failed row formula has shown its own message and left none.
    if (status != 0 && !message.isEmpty())
        MsgBox(message, vbCritical, QStringLiteral("再計算"));
    close();
}

// The index of chk is the side number: chk[0] goes with SakiGen and chk[1] with SakiHen, here, in
// formLoad and in the OK handler.
frmVrkGyakusanSaki::frmVrkGyakusanSaki(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkGyakusanSaki"));
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 2; ++i) {
        chk[i] = new QCheckBox(VrkSekkeiCom::SekkeiKubunName(i), this);
        chk[i]->setObjectName(QStringLiteral("chk%1").arg(i));
        layout->addWidget(chk[i]);
    }
    auto* strip = new QHBoxLayout();
    strip->addStretch();
    cmdOK = button(QStringLiteral("OK"), "cmdOK", this);
    cmdCancel = button(QStringLiteral("ｷｬﾝｾﾙ"), "cmdCancel", this);
    strip->addWidget(cmdOK);
    strip->addWidget(cmdCancel);
    layout->addLayout(strip);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // The fields are written on OK only; after a cancel they still hold what the caller set.
        SakiGen = chk[0]->isChecked() ? 1 : 0;
        SakiHen = chk[1]->isChecked() ? 1 : 0;
        status_ = 1;
        close();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        status_ = 2;
        close();
    });
}

void frmVrkGyakusanSaki::formLoad()
{
    ui::centreOnScreen(this);
    // Preset to the cancel value, so closing by the frame is no consent: cmdEnd_Click goes on only
    // with 1.
    status_ = 2;
    chk[0]->setChecked(SakiGen == 1);
    chk[1]->setChecked(SakiHen == 1);
}
