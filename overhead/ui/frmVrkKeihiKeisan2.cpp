/*
 * Lets the user correct one side's overhead amounts and rates by hand, working on a KeihiKingaku
 * copy, k_, until the figures are adopted. Loading fills k_ from the side's record. After that,
 * the event filter passes an editable box to leaveKin or leavePer when the focus leaves it,
 * VrkKeihi checks and recomputes a trial copy, and showBoxes redraws the window from the accepted
 * state. A refused figure leaves the totals as they were and brings the focus back to its box. The
 * caller's record is written only at the end of cmdEnd_Click, after unread boxes, the totals and
 * the user's confirmation have all passed.
 */
#include "overhead/ui/frmVrkKeihiKeisan2.h"

#include "base/ui/BoxLeaving.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkKiteiDec.h"
#include "overhead/core/CVrkKeihi.h"
#include "overhead/core/CVrkKeihiRec.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Beep.h"
#include "platform/ui/WindowChrome.h"
#include "platform/vb/TypedFigure.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("金額修正");

// Auto-default is switched off because Qt gives it to push buttons in a dialog, where Enter could
// then press one; here Enter moves between the boxes.
QPushButton* makeButton(QWidget* parent, const QString& caption, const QString& name)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// The rate boxes as a refusal names them.
QString perName(int i)
{
    // The order follows the index of KeihiKingaku::Per, so i = 2 gives 現場管理費の率. The index is not
    // checked and must lie between 0 and PerCount - 1.
    static const char16_t* const names[KeihiKingaku::PerCount] = {
        u"一般管理費の率", u"共通仮設費の率", u"現場管理費の率", u"ｲﾒｰｼﾞｱｯﾌﾟ経費の率"};
    return QString::fromUtf16(names[i]);
}

// The boxes whose amount is always computed.
bool computedOnly(int i)
{
    // These are the totals 工事価格 (0), 工事原価 (1), 間接工事費 (4) and 純工事費 (7). buildWindow makes them
    // read-only and unfocusable, and both the focus handling and cmdEnd_Click skip read-only
    // boxes.
    return i == 0 || i == 1 || i == 4 || i == 7;
}

} // namespace

// Only the widgets are made here; the figures come in formLoad. The overhead object is kept by
// reference, so the caller must keep it alive as long as the window.
frmVrkKeihiKeisan2::frmVrkKeihiKeisan2(KeihiFamily family, CVrkKeihi& keihi, int side,
                                       QWidget* parent)
    : FormDialog(parent), traits_(KeihiFamilyTraits::of(family)), keihi_(keihi), side_(side)
{
    setObjectName(traits_.isLand() ? QStringLiteral("frmVrkKeihiKeisan2")
                                   : QStringLiteral("frmVrkKeihiKeisanN2"));
    setWindowTitle(Caption);
    ui::setWindowChrome(this, {});
    buildWindow();
}

frmVrkKeihiKeisan2::~frmVrkKeihiKeisan2() = default;

// exec() returns once the window has closed, so adopted() is final when it is read. By then an
// adoption has already changed the caller's object.
bool frmVrkKeihiKeisan2::FormShow(QWidget* parent, KeihiFamily family, CVrkKeihi& keihi, int side)
{
    frmVrkKeihiKeisan2 form(family, keihi, side, parent);
    form.exec();
    return form.adopted();
}

void frmVrkKeihiKeisan2::buildWindow()
{
    const bool land = traits_.isLand();
    const QFontMetrics metrics = fontMetrics();
    const int amountWidth = metrics.horizontalAdvance(QStringLiteral("9,999,999,999,999")) + 16;
    for (int i = 0; i < KeihiKingaku::KinCount; ++i) {
        // Box 11, ｲﾒｰｼﾞｱｯﾌﾟ経費, exists for the land family only. Otherwise its pointer stays null,
        // which is why loops over the boxes test the pointer before using it.
        if (i == 11 && !land)
            continue;
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtKin%1").arg(i));
        box->setAlignment(Qt::AlignRight);
        box->setMinimumWidth(amountWidth);
        box->setReadOnly(computedOnly(i));
        // Without focus, a total is also passed over by Tab and by the Enter and arrow key moves.
        if (computedOnly(i))
            box->setFocusPolicy(Qt::NoFocus);
        box->installEventFilter(this);
        txtKin[size_t(i)] = box;
    }
    for (int i = 0; i < KeihiKingaku::PerCount; ++i) {
        // Rate 3 belongs to the same land-only item as amount box 11; its rate box and its label
        // both stay null for the other family.
        if (i == 3 && !land)
            continue;
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtPer%1").arg(i));
        box->setAlignment(Qt::AlignRight);
        box->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("-100.000")) + 16);
        box->installEventFilter(this);
        txtPer[size_t(i)] = box;
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblKinPer%1").arg(i));
        label->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("9999.99%")));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblKinPer[size_t(i)] = label;
    }

    auto* amounts = new QGroupBox(QStringLiteral("金額"), this);
    auto* grid = new QGridLayout(amounts);
    int row = 0;
    // Adds one row of the amounts: the caption indented 16 pixels a level, then the box. A tumiBox
    // of 0 or more adds a second box under 積上, as box 10 beside box 5; the default -1 leaves those
    // columns empty.
    const auto line = [&](int indent, const QString& caption, int box, int tumiBox = -1) {
        auto* label = new QLabel(caption, amounts);
        label->setObjectName(QStringLiteral("lblDsp%1").arg(box));
        label->setContentsMargins(indent * 16, 0, 0, 0);
        grid->addWidget(label, row, 0);
        grid->addWidget(txtKin[size_t(box)], row, 1);
        if (tumiBox >= 0) {
            grid->addWidget(new QLabel(QStringLiteral("積上"), amounts), row, 2);
            grid->addWidget(txtKin[size_t(tumiBox)], row, 3);
        }
        ++row;
    };
    line(2, QStringLiteral("直接工事費"), 3);
    line(3, QStringLiteral("共通仮設費"), 5, 10);
    if (land)
        line(3, QStringLiteral("ｲﾒｰｼﾞｱｯﾌﾟ経費"), 11);
    line(2, QStringLiteral("純工事費"), 7);
    line(3, QStringLiteral("現場管理費"), 6, 9);
    line(2, QStringLiteral("間接工事費"), 4);
    line(1, QStringLiteral("工事原価"), 1);
    line(1, QStringLiteral("一般管理費"), 2, 8);
    line(0, QStringLiteral("工事価格"), 0);

    auto* rates = new QGroupBox(QStringLiteral("率入力 (％)"), this);
    auto* rateGrid = new QGridLayout(rates);
    row = 0;
    const auto rateLine = [&](int i, const QString& caption) {
        rateGrid->addWidget(new QLabel(caption, rates), row, 0);
        rateGrid->addWidget(txtPer[size_t(i)], row, 1);
        rateGrid->addWidget(new QLabel(QStringLiteral("％"), rates), row, 2);
        rateGrid->addWidget(lblKinPer[size_t(i)], row, 3);
        ++row;
    };
    rateLine(1, QStringLiteral("共通仮設費"));
    if (land)
        rateLine(3, QStringLiteral("ｲﾒｰｼﾞｱｯﾌﾟ経費"));
    rateLine(2, QStringLiteral("現場管理費"));
    rateLine(0, QStringLiteral("一般管理費"));
    auto* note = new QLabel(
        land ? QStringLiteral("共通仮設費とｲﾒｰｼﾞｱｯﾌﾟ経費は直接工事費に対する率、\n"
                              "現場管理費は純工事費、一般管理費は工事原価に対する率です。")
             : QStringLiteral("共通仮設費は直接工事費に対する率、\n"
                              "現場管理費は純工事費、一般管理費は工事原価に対する率です。"),
        rates);
    rateGrid->addWidget(note, row++, 0, 1, 4);

    auto* tyosei = new QGroupBox(QStringLiteral("千円単位調整"), this);
    auto* tyoseiLayout = new QHBoxLayout(tyosei);
    auto* group = new QButtonGroup(this);
    optTyosei[0] = new QRadioButton(QStringLiteral("する"), tyosei);
    optTyosei[1] = new QRadioButton(QStringLiteral("しない"), tyosei);
    for (int i = 0; i < 2; ++i) {
        optTyosei[size_t(i)]->setObjectName(QStringLiteral("optTyosei%1").arg(i));
        group->addButton(optTyosei[size_t(i)], i);
        tyoseiLayout->addWidget(optTyosei[size_t(i)]);
    }
    // idClicked answers a click but not setChecked, so formLoad has to call optTyosei_Click itself
    // after setting the first choice.
    connect(group, &QButtonGroup::idClicked, this, [this](int) { optTyosei_Click(); });

    cmdEnd = makeButton(this, QStringLiteral("採用"), QStringLiteral("cmdEnd"));
    Command1 = makeButton(this, QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("Command1"));
    cmdCalc = makeButton(this, QStringLiteral("電卓"), QStringLiteral("cmdCalc"));
    connect(cmdEnd, &QPushButton::clicked, this, &frmVrkKeihiKeisan2::cmdEnd_Click);
    connect(Command1, &QPushButton::clicked, this, &frmVrkKeihiKeisan2::close);
    connect(cmdCalc, &QPushButton::clicked, this, &frmVrkKeihiKeisan2::cmdCalc_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCalc);
    buttons->addStretch(1);
    buttons->addWidget(cmdEnd);
    buttons->addWidget(Command1);

    auto* right = new QVBoxLayout;
    right->addWidget(rates);
    right->addWidget(tyosei);
    right->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(amounts);
    body->addLayout(right);
    // Tab and Enter follow the amounts from the direct cost upward, then the
    // rates.
    QList<QWidget*> order;
    // Each 積上 box comes right after the amount it belongs to: 10 after 5, 9 after 6, 8 after 2.
    // The computed totals are left out.
    for (int i : {3, 5, 10, 11, 6, 9, 2, 8}) {
        if (txtKin[size_t(i)])
            order.append(txtKin[size_t(i)]);
    }
    for (int i : {1, 3, 2, 0}) {
        if (txtPer[size_t(i)])
            order.append(txtPer[size_t(i)]);
    }
    order << optTyosei[0] << optTyosei[1] << cmdEnd << Command1 << cmdCalc;
    // Links each widget to the one before it. The key handling in eventFilter walks this same
    // chain, so a change of order here also changes where Enter, Up and Down lead.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    // The window keeps the size its contents ask for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmVrkKeihiKeisan2::formLoad()
{
    const CVrkKeihiRec& rec = side_ == 0 ? keihi_.Gen() : keihi_.Hen();
    // From here on the window works on k_ alone; the record is not touched again until the
    // adoption.
    k_ = VrkKeihi::KingakuFromRecord(rec, traits_.isLand());
    optTyosei[1]->setChecked(true);
    // Runs the first computation and fills the boxes. It must follow both the reading of k_ and
    // the setting of the button, since it uses both.
    optTyosei_Click();
    txtKin[3]->setFocus();
}

// Overwrites the text of every box from k_, so a typed figure must have been taken into k_ before
// this runs or it is lost.
void frmVrkKeihiKeisan2::showBoxes()
{
    for (int i = 0; i < KeihiKingaku::KinCount; ++i) {
        if (txtKin[size_t(i)])
            txtKin[size_t(i)]->setText(k_.Kin[size_t(i)]);
    }
    for (int i = 0; i < KeihiKingaku::PerCount; ++i) {
        if (!txtPer[size_t(i)])
            continue;
        txtPer[size_t(i)]->setText(k_.Per[size_t(i)]);
        lblKinPer[size_t(i)]->setText(k_.KinPer[size_t(i)]);
    }
}

void frmVrkKeihiKeisan2::refocus(QLineEdit* box, bool named)
{
    // While this is set, eventFilter ignores FocusOut, so moving the focus back does not read, and
    // perhaps refuse, another box on the way.
    refocusing_ = true;
    ui::giveKeyboardBack(box, named);
    // Cleared from the event loop and not at once, because the box regains the focus only when the
    // focus change under way is done.
    QTimer::singleShot(0, this, [this] { refocusing_ = false; });
}

// The item is put behind the window's caption, so an item X is reported as 金額修正のX.
void frmVrkKeihiKeisan2::showUnheld(const QString& item)
{
    MsgBox(VrkKiteiDec::TooLarge(Caption + QStringLiteral("の") + item), vbCritical, Caption);
}

bool frmVrkKeihiKeisan2::leaveKin(int i)
{
    QLineEdit* box = txtKin[size_t(i)];
    // Only an accepted figure reaches the boxes' state: 採用 stores that
    // state, never a figure that was refused.
    KeihiKingaku tried = k_;
    tried.Kin[size_t(i)] = box->text();
    int unheld = -1;
    // LeaveKin works on the copy and sets unheld when it is a box's figure that cannot be held.
    // The message then names that box, which is looked up from unheld and not from i.
    if (!VrkKeihi::LeaveKin(tried, i, &unheld)) {
        const vb::TypedFigure typed = vb::TypedFigure::read(box->text());
        bool named = true;
        if (unheld >= 0) {
            showUnheld(VrkKeihi::BoxName(unheld));
        } else if (!typed.isNumber()) {
            // An emptied box is no amount of 0, nor is one that holds no
            // number or one past the range: each is named.
            MsgBox(typed.refusal(VrkKeihi::BoxName(i)), vbCritical, QStringLiteral("金額入力"));
        } else {
            // A figure out of bounds is refused by the beep alone, as it
            // always was.
            ui::beep();
            named = false;
        }
        refocus(box, named);
        return false;
    }
    // The recomputed copy replaces the state as a whole, so the entry and the totals that follow
    // from it change together.
    k_ = std::move(tried);
    showBoxes();
    return true;
}

bool frmVrkKeihiKeisan2::leavePer(int i)
{
    QLineEdit* box = txtPer[size_t(i)];
    const QString typed = box->text();
    KeihiKingaku tried = k_;
    // The trimmed text goes into the state, while the refusal below quotes the text exactly as
    // typed.
    tried.Per[size_t(i)] = typed.trimmed();
    int unheld = -1;
    if (!VrkKeihi::LeavePer(tried, i, &unheld)) {
        const vb::TypedFigure figure = vb::TypedFigure::read(typed);
        if (unheld >= 0)
            showUnheld(VrkKeihi::BoxName(unheld));
        else if (figure.kind() == vb::TypedFigure::Kind::NoNumber)
            MsgBox(figure.refusal(perName(i)), vbCritical, QStringLiteral("率入力"));
        else
            MsgBox(typed + QStringLiteral("は不正な値です"), vbCritical, QStringLiteral("率入力"));
        // Unlike a refused amount, which stays in its box, a refused rate is wiped from both the
        // box and k_. The two then agree, so cmdEnd_Click does not take the empty box for an
        // unread entry.
        box->clear();
        k_.Per[size_t(i)].clear();
        refocus(box, true);
        return false;
    }
    k_ = std::move(tried);
    showBoxes();
    return true;
}

bool frmVrkKeihiKeisan2::eventFilter(QObject* watched, QEvent* event)
{
    // Gives the position of the watched object in an array of boxes, or -1. Boxes a family lacks
    // are null and never match.
    const auto indexIn = [watched](const auto& boxes) {
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i] == watched)
                return int(i);
        }
        return -1;
    };
    const int kin = indexIn(txtKin);
    const int per = indexIn(txtPer);
    if (kin < 0 && per < 0)
        return FormDialog::eventFilter(watched, event);
    // The cast is sound because only objects found in the two arrays of line edits get this far.
    auto* box = static_cast<QLineEdit*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        box->setText(box->text().trimmed());
        box->home(false);
        // The selection waits for the event loop because a mouse press that brings the focus goes
        // on to place the caret, which would undo a selection made here.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
        break;
    case QEvent::FocusOut:
        // Leaving for ｷｬﾝｾﾙ drops every figure anyway: a refusal there would
        // hold the window open on a box the user is abandoning. A box whose
        // window is left for another is not left.
        if (!refocusing_ && isLoaded() && !box->isReadOnly() &&
            ui::leftForReading(*event, {Command1})) {
            // The result can be dropped: a refusal has already been announced and the focus sent
            // back by the time the call returns.
            if (kin >= 0)
                (void)leaveKin(kin);
            else
                (void)leavePer(per);
        }
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Moving the focus causes the FocusOut that reads the box, so Enter also takes the figure
        // in. Returning true ends the key press here, before the dialog could act on Enter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return FormDialog::eventFilter(watched, event);
}

void frmVrkKeihiKeisan2::optTyosei_Click()
{
    k_.Tyosei = optTyosei[0]->isChecked();
    int unheld = -1;
    // A failed computation is reported only once the window is loaded; the boxes are redrawn in
    // either case.
    if (!VrkKeihi::Keisan_Set(k_, &unheld) && isLoaded())
        showUnheld(VrkKeihi::BoxName(unheld));
    showBoxes();
}

void frmVrkKeihiKeisan2::cmdEnd_Click()
{
    // Every box is read again from what it holds now: one not yet taken in
    // is taken in as leaving it would, and one refused stops the adoption.
    for (int i = 0; i < KeihiKingaku::KinCount; ++i) {
        QLineEdit* box = txtKin[size_t(i)];
        // Both sides are trimmed because FocusIn strips the blanks from a box, and merely visiting
        // it must not count as a change.
        if (box && !box->isReadOnly() && box->text().trimmed() != k_.Kin[size_t(i)].trimmed() &&
            !leaveKin(i))
            return;
    }
    for (int i = 0; i < KeihiKingaku::PerCount; ++i) {
        QLineEdit* box = txtPer[size_t(i)];
        if (box && box->text().trimmed() != k_.Per[size_t(i)] && !leavePer(i))
            return;
    }
    // The sums of the figures shown, before anything is asked or stored.
    int unheld = -1;
    // The sums are tried on a copy so that a failure leaves k_ as it was.
    KeihiKingaku shown = k_;
    if (!VrkKeihi::Keisan_Set(shown, &unheld)) {
        showUnheld(VrkKeihi::BoxName(unheld));
        return;
    }
    CVrkKeihiRec& rec = side_ == 0 ? keihi_.Gen() : keihi_.Hen();
    // The amounts are first written into a copy of the record, so neither a figure that cannot be
    // held nor an answer other than OK changes the caller's data.
    CVrkKeihiRec adopted = rec;
    QString total;
    if (!VrkKeihi::KingakuToRecord(k_, adopted, VrkDec::gKit.zeiritu, &total)) {
        showUnheld(total);
        return;
    }
    if (MsgBox(QStringLiteral("経費データとして採用しますか\n（既存の経費データは消去されます）"),
               vbOKCancel | vbQuestion, Caption) != vbOK)
        return;
    // The one place where the caller's overhead object changes, as rec refers to its record for
    // this side. adopted_ must be set before close(), because resultCode() and FormShow report
    // from it.
    rec = adopted;
    adopted_ = true;
    close();
}

// A calculator of the desktop, when one is installed; nothing happens
// otherwise.
void frmVrkKeihiKeisan2::cmdCalc_Click()
{
    // The names are tried in this order and the first one found on the search path is started. It
    // runs detached, so it stays open after this window closes.
    for (const char* name :
         {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty()) {
            (void)QProcess::startDetached(program, {});
            return;
        }
    }
}
