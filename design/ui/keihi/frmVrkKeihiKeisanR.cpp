/*
 * Runs a modal window in which the user types a target construction price, has the reverse
 * computation search for it and then adopts the outcome. Figures flow one way: the box text passes
 * through targetRefusal, cmdCal_Click packs the accepted target with the caller's inputs into a
 * request, and the answer waits in calculation_ until cmdEnd_Click hands it to Adopt. The enabled
 * state of 採用 ties these steps together, since it is set only after a finished computation and
 * cleared by typing or by a new run. formLoad must have run before 計算, because it reads the
 * parameters the request carries.
 */
#include "design/ui/keihi/frmVrkKeihiKeisanR.h"

#include "base/ui/BoxLeaving.h"
#include "base/ui/CCText.h"
#include "design/core/CVrkSekkei.h"
#include "overhead/core/CVrkKeihi.h"
#include "overhead/core/KeihiKingaku.h"
#include "overhead/core/VrkKeihiInf.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/DelayedProgress.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbFormat.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using vb::Currency;

// Caption heads the window, the confirmations, the progress display and a computation that failed;
// SearchTitle heads refusals of the target or of the request.
const QString Caption = QStringLiteral("工事費逆計算");
const QString SearchTitle = QStringLiteral("経費逆計算");
// A target of a trillion yen or more is refused as typed.
constexpr qint64 TargetLimit = 1'000'000'000'000;

// Groups by thousands, so 1234567 becomes "1,234,567"; the closing 0 of the pattern makes zero
// show as "0" and not as blank.
QString amountText(Currency amount)
{
    return vb::Format(amount, u"#,##0");
}

QLabel* amountLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // The sample text has thirteen digits, one more than the largest target TargetLimit admits, so
    // such a price fits without widening the window.
    label->setMinimumWidth(
        label->fontMetrics().horizontalAdvance(QStringLiteral("9,999,999,999,999")) + 12);
    return label;
}

QPushButton* makeButton(QWidget* parent, const QString& caption, const char* name)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Dialog buttons are auto-default in Qt unless told otherwise, and Enter typed in the target
    // box could then press one of them.
    button->setAutoDefault(false);
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("ｷｬﾝｾﾙ")) + 40);
    return button;
}

} // namespace

// The inputs and the current price are copied, but keihi is held by reference and must outlive the
// window, as Adopt is given it at the end.
frmVrkKeihiKeisanR::frmVrkKeihiKeisanR(KeihiFamily family, CVrkKeihi& keihi,
                                       const KeihiInput& input, Currency kakaku, int side,
                                       QWidget* parent)
    : FormDialog(parent), traits_(KeihiFamilyTraits::of(family)), keihi_(keihi), input_(input),
      kakaku_(kakaku), side_(side)
{
    setObjectName(traits_.isLand() ? QStringLiteral("frmVrkKeihiKeisanR")
                                   : QStringLiteral("frmVrkKeihiKeisanNR"));
    setWindowTitle(Caption);
    ui::setWindowChrome(this, {.controlBox = false});
    buildWindow();
}

frmVrkKeihiKeisanR::~frmVrkKeihiKeisanR() = default;

bool frmVrkKeihiKeisanR::FormShow(QWidget* parent, KeihiFamily family, CVrkKeihi& keihi,
                                  const KeihiInput& input, Currency kakaku, int side)
{
    // The form lives on the stack and exec() blocks, so saved() is read after the window has
    // closed and before it is destroyed.
    frmVrkKeihiKeisanR form(family, keihi, input, kakaku, side, parent);
    form.exec();
    return form.saved();
}

void frmVrkKeihiKeisanR::buildWindow()
{
    lblSekkeiKubun = new QLabel(this);
    lblSekkeiKubun->setObjectName(QStringLiteral("lblSekkeiKubun"));
    lblGenTyoku = amountLabel(this, "lblGenTyoku");
    lblGenKakaku = amountLabel(this, "lblGenKakaku");
    lblKekkaTyoku = amountLabel(this, "lblKekkaTyoku");
    lblKekkaKakaku = amountLabel(this, "lblKekkaKakaku");
    txtMokuKakaku = new QLineEdit(this);
    txtMokuKakaku->setObjectName(QStringLiteral("txtMokuKakaku"));
    txtMokuKakaku->setAlignment(Qt::AlignRight);
    // Takes its width from lblGenKakaku, which therefore has to be created first.
    txtMokuKakaku->setMinimumWidth(lblGenKakaku->minimumWidth());
    auto* hook = new CCText(txtMokuKakaku);
    hook->Hook(txtMokuKakaku);
    hook->EnterKey(true);
    hook->SelectText(true);
    hook->LimitFlag(1);
    // Sends the box's focus events through eventFilter, which tidies the text on entry and checks
    // the figure on leaving.
    txtMokuKakaku->installEventFilter(this);

    auto* grid = new QGridLayout;
    grid->addWidget(lblSekkeiKubun, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("直接工事費"), this), 1, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("工事価格"), this), 1, 2, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("現在"), this), 2, 0);
    grid->addWidget(lblGenTyoku, 2, 1);
    grid->addWidget(lblGenKakaku, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("目標"), this), 3, 0);
    grid->addWidget(txtMokuKakaku, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("結果"), this), 4, 0);
    grid->addWidget(lblKekkaTyoku, 4, 1);
    grid->addWidget(lblKekkaKakaku, 4, 2);
    grid->setColumnMinimumWidth(0, fontMetrics().horizontalAdvance(QStringLiteral("結果")) + 16);

    cmdCal = makeButton(this, QStringLiteral("計算"), "cmdCal");
    cmdEnd = makeButton(this, QStringLiteral("採用"), "cmdEnd");
    cmdCancel = makeButton(this, QStringLiteral("ｷｬﾝｾﾙ"), "cmdCancel");
    connect(cmdCal, &QPushButton::clicked, this, &frmVrkKeihiKeisanR::cmdCal_Click);
    connect(cmdEnd, &QPushButton::clicked, this, &frmVrkKeihiKeisanR::cmdEnd_Click);
    // 採用 stores what 計算 computed from the target shown: a target typed
    // since takes it away until 計算 runs again.
    connect(txtMokuKakaku, &QLineEdit::textEdited, this, [this] { cmdEnd->setEnabled(false); });
    // Closing this way leaves saved_ false, so FormShow returns false even when a result is on
    // display.
    connect(cmdCancel, &QPushButton::clicked, this, &frmVrkKeihiKeisanR::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdCal);
    buttons->addWidget(cmdEnd);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmVrkKeihiKeisanR::formLoad()
{
    ui::centreOnScreen(this);
    lblSekkeiKubun->setText(side_ == 1 ? QStringLiteral("＜変更・予算＞")
                                       : QStringLiteral("＜当初設計＞"));
    lblGenTyoku->setText(amountText(input_.Cyokko));
    lblGenKakaku->setText(amountText(kakaku_));
    // The target starts at the current price, ready to be edited.
    txtMokuKakaku->setText(amountText(kakaku_));
    // The reader reports a faulty file itself; the search then refuses.
    (void)VrkKeihi::ReadKeihiFile(param_, VrkKeihi::KeihiInfPath(traits_.family), traits_.family);
    cmdEnd->setEnabled(false);
    txtMokuKakaku->setFocus();
}

// Watches only the target box and consumes nothing: each event goes on to FormDialog. Leaving the
// box is checked only while the window is loaded and visible, and not while leaveTarget is already
// handling a refusal.
bool frmVrkKeihiKeisanR::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtMokuKakaku) {
        if (event->type() == QEvent::FocusIn) {
            // Removes the padding leaveTarget put in front of the figure.
            txtMokuKakaku->setText(txtMokuKakaku->text().trimmed());
            // Deferred until the current event is done, because a mouse press that brings the
            // focus is handled after FocusIn and would clear a selection made here.
            QTimer::singleShot(0, txtMokuKakaku, &QLineEdit::selectAll);
        } else if (event->type() == QEvent::FocusOut && !refocusing_ && isLoaded() && isVisible()) {
            // Leaving for ｷｬﾝｾﾙ keeps nothing, and a window left for another
            // leaves no box.
            if (ui::leftForReading(*event, {cmdCancel}))
                (void)leaveTarget();
        }
    }
    return FormDialog::eventFilter(watched, event);
}

// On a refusal target is left untouched. Zero and negative figures pass here, and cmdCal_Click
// turns them away.
QString frmVrkKeihiKeisanR::targetRefusal(Currency& target) const
{
    const vb::TypedFigure typed = vb::TypedFigure::read(txtMokuKakaku->text());
    if (typed.kind() == vb::TypedFigure::Kind::NoNumber)
        return typed.refusal(QStringLiteral("目標工事価格"));
    // Formed "#,##0": the target is the whole yen the box shows.
    const vb::Result<Currency> formed = VrkKeihi::FormedValue(typed, 0);
    // A figure that cannot be formed gets the same message as one at the limit: 999,999,999,999 is
    // taken, 1,000,000,000,000 is not.
    if (!formed || formed.value() >= Currency::fromInteger(TargetLimit).value())
        return QStringLiteral("入力値が大きすぎます");
    target = formed.value();
    return QString();
}

bool frmVrkKeihiKeisanR::leaveTarget()
{
    Currency value;
    if (const QString refusal = targetRefusal(value); !refusal.isEmpty()) {
        // The message and the return of the focus raise focus events of their own; with this set,
        // eventFilter does not start a second refusal from inside the first.
        refocusing_ = true;
        MsgBox(refusal, vbCritical, SearchTitle);
        txtMokuKakaku->setFocus();
        txtMokuKakaku->selectAll();
        ui::giveKeyboardBack(txtMokuKakaku);
        refocusing_ = false;
        return false;
    }
    // An empty box stays empty, although its figure counts as 0.
    const bool empty = txtMokuKakaku->text().trimmed().isEmpty();
    // Pads to fifteen characters: "1,234,567" gets six leading spaces, while "999,999,999,999"
    // fills the width exactly. setText does not emit textEdited, so reformatting leaves 採用 as it
    // was.
    txtMokuKakaku->setText(empty ? QString() : amountText(value).rightJustified(15));
    return true;
}

void frmVrkKeihiKeisanR::cmdCal_Click()
{
    // If 計算 was started without the box losing the focus, no FocusOut has checked the figure yet,
    // so that is done here.
    if (txtMokuKakaku->hasFocus() && !leaveTarget())
        return;
    // Read again from what the box holds now.
    Currency target;
    // A target refused here is mended where it is typed, not on 計算; the
    // click that ran 計算 was its own, and is taken: none is held.
    if (const QString refusal = targetRefusal(target); !refusal.isEmpty()) {
        MsgBox(refusal, vbCritical, SearchTitle);
        ui::giveKeyboardBack(txtMokuKakaku, false);
        return;
    }
    // Catches the empty box too, since it forms to 0. The sign of the raw value is enough for this
    // test.
    if (target.raw() <= 0) {
        MsgBox(QStringLiteral("目標の工事価格が不正です ０より大きい値を入力して下さい"),
               vbInformation, SearchTitle);
        ui::giveKeyboardBack(txtMokuKakaku, false);
        return;
    }
    // Cancelling here changes nothing: an earlier result stays shown and, if the target was not
    // edited, can still be adopted.
    if (MsgBox(QStringLiteral("工事費逆計算を実行します\n計算結果表示までしばらくお待ち下さい"),
               vbOKCancel | vbInformation, Caption) != vbOK)
        return;

    // Whatever happens now, only this run's result may be adopted.
    cmdEnd->setEnabled(false);
    calculation_ = {};
    lblKekkaTyoku->clear();
    lblKekkaKakaku->clear();

    VrkKeihiGyakusan::Request request;
    request.family = traits_.family;
    request.param = param_;
    // input_ is never overwritten with a result, so a repeated 計算 starts from the caller's figures
    // and not from the previous outcome.
    request.input = input_;
    request.side = side_;
    request.kakaku = kakaku_;
    request.target = target;
    request.kojiFol = keihi_.KojiFol;
    request.hozonmei = keihi_.KojiHozonmei;
    QString message;
    VrkKeihiGyakusan::Status status;
    {
        // The block ends the busy state and the progress display before any message below appears.
        const ui::BusyScope busy({cmdCal, cmdCancel, txtMokuKakaku});
        ui::DelayedProgress progress(this, Caption, Caption);
        progress.setObjectName(QStringLiteral("progress"));
        status =
            VrkKeihiGyakusan::Calculate(request, calculation_, message,
                                        [&progress](int percent) { progress.setValue(percent); });
    }
    // Only Done goes on to the result. The other outcomes leave the result labels blank and 採用
    // disabled, and Declined returns without a message.
    switch (status) {
    case VrkKeihiGyakusan::Status::Refused:
        MsgBox(message, vbCritical, SearchTitle);
        return;
    case VrkKeihiGyakusan::Status::Failed:
        MsgBox(message, vbCritical, Caption);
        return;
    case VrkKeihiGyakusan::Status::Declined:
        return;
    case VrkKeihiGyakusan::Status::Done:
        break;
    }
    lblKekkaTyoku->setText(amountText(calculation_.cyokko));
    lblKekkaKakaku->setText(amountText(calculation_.kakaku));
    cmdEnd->setEnabled(true);
}

// Asks before overwriting; if the user cancels or Adopt returns false, the window stays open and
// saved_ stays false.
void frmVrkKeihiKeisanR::cmdEnd_Click()
{
    if (MsgBox(QStringLiteral("工事費逆計算の結果を、上書き保存します\nよろしいですか？"),
               vbOKCancel | vbInformation, Caption) != vbOK)
        return;
    {
        const ui::BusyScope busy({cmdCal, cmdEnd, cmdCancel});
        if (!VrkKeihiGyakusan::Adopt(traits_.family, side_, calculation_, keihi_, Caption))
            return;
    }
    // Set before close(), so that resultCode() and FormShow() both report the save to the windows
    // behind this one.
    saved_ = true;
    close();
}
