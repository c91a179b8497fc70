/*
 * Turns clicks and key presses into button captions and feeds them to a CalcuratorMachine; the
 * dialog calculates nothing itself and only copies the machine's display into a label. Clicks call
 * press() directly, while keys are caught by an event filter on the child widgets, or by
 * keyPressEvent for the dialog itself, and reach press() through handleKey(). Loading the form
 * sends C to the machine, so each run starts from there. result belongs to the current run only
 * when RtStatus is 1, because cancelling leaves the earlier text in place.
 */
#include "pricelib/ui/frmVrkCalcurator.h"

#include "platform/ui/WindowChrome.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Melwick {

namespace {

// Object names of the buttons whose captions are no valid name.
QString buttonName(const QString& caption)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("+"), QStringLiteral("cmdPlus")},
        {QStringLiteral("-"), QStringLiteral("cmdMinus")},
        {QStringLiteral("X"), QStringLiteral("cmdTimes")},
        {QStringLiteral("/"), QStringLiteral("cmdDivide")},
        {QStringLiteral("="), QStringLiteral("cmdEqual")},
        {QStringLiteral("."), QStringLiteral("cmdPoint")},
        {QStringLiteral("%"), QStringLiteral("cmdPercent")},
        {QStringLiteral("C"), QStringLiteral("cmdC")},
        {QStringLiteral("CE"), QStringLiteral("cmdCE")},
    };
    // Digits are the captions missing from the table, so 7 becomes cmdNum7.
    return names.value(caption, QStringLiteral("cmdNum") + caption);
}

} // namespace

frmVrkCalcurator::frmVrkCalcurator(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkCalcurator"));
    setWindowTitle(QStringLiteral("電卓"));
    // No close box: the calculator ends through 採 用 or ｷｬﾝｾﾙ.
    ui::setWindowChrome(this, {.controlBox = false});

    lblDisp = new QLabel(machine_.display(), this);
    lblDisp->setObjectName(QStringLiteral("lblDisp"));
    lblDisp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblDisp->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblDisp->setMinimumHeight(28);
    // Without this the label would not paint the white Window colour set below.
    lblDisp->setAutoFillBackground(true);
    QPalette palette = lblDisp->palette();
    palette.setColor(QPalette::Window, Qt::white);
    lblDisp->setPalette(palette);
    QFont big = lblDisp->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    lblDisp->setFont(big);

    auto* keys = new QGridLayout;
    const char* const layout[5][4] = {
        {"C", "CE", "%", "/"}, {"7", "8", "9", "X"},     {"4", "5", "6", "-"},
        {"1", "2", "3", "+"},  {"0", ".", "=", nullptr},
    };
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (!layout[r][c])
                continue;
            const QString caption = QString::fromLatin1(layout[r][c]);
            auto* button = new QPushButton(caption, this);
            button->setObjectName(buttonName(caption));
            button->setFocusPolicy(Qt::TabFocus);
            button->setMinimumSize(44, 32);
            button->setAutoDefault(false);
            // The lambda keeps its own copy of the caption, which is also the text sent to the
            // machine, so a changed caption changes the input.
            connect(button, &QPushButton::clicked, this, [this, caption] { press(caption); });
            buttons_.insert(caption, button);
            keys->addWidget(button, r, c);
        }
    }
    buttons_.value(QStringLiteral("="))->setDefault(true);

    cmdAdopt = new QPushButton(QStringLiteral("採 用"), this);
    cmdAdopt->setObjectName(QStringLiteral("cmdAdopt"));
    cmdAdopt->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(cmdAdopt, &QPushButton::clicked, this, &frmVrkCalcurator::adopt);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        RtStatus = 0;
        close();
    });

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdAdopt);
    bottom->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(lblDisp);
    top->addLayout(keys);
    top->addLayout(bottom);

    // Has to come after the last child is created: findChildren returns only widgets that exist
    // now, and a later one would handle its own keys.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

frmVrkCalcurator::~frmVrkCalcurator() = default;

void frmVrkCalcurator::formLoad()
{
    RtStatus = 0;
    machine_.pressC();
    lblDisp->setText(machine_.display());
    raise();
    activateWindow();
}

void frmVrkCalcurator::press(const QString& caption)
{
    machine_.press(caption);
    lblDisp->setText(machine_.display());
    // After an operator or = the focus moves to 採 用, yet typing can go on because the filter
    // covers that button too. The size test comes first so that at(0) is not reached with an empty
    // caption.
    if (caption.size() == 1 && QStringLiteral("+-X/=").contains(caption.at(0)))
        cmdAdopt->setFocus();
}

void frmVrkCalcurator::adopt()
{
    result = machine_.adopt();
    lblDisp->setText(result);
    RtStatus = 1;
    close();
}

void frmVrkCalcurator::handleKey(QKeyEvent* event)
{
    const QString caption = CalcuratorMachine::buttonForKey(event->key(), event->text());
    if (!caption.isEmpty())
        press(caption);
}

bool frmVrkCalcurator::eventFilter(QObject* watched, QEvent* event)
{
    // Every key is the calculator's: none reaches a button or closes the
    // window.
    if (event->type() == QEvent::KeyPress) {
        handleKey(static_cast<QKeyEvent*>(event));
        // Ends the key here, so it does not also travel up to keyPressEvent and count twice.
        return true;
    }
    // Accepting the override makes Qt deliver the key as an ordinary KeyPress instead of firing a
    // shortcut, so it comes back to the branch above.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return FormDialog::eventFilter(watched, event);
}

// Takes keys sent to the dialog itself, which the filter does not watch. The base handler is not
// called, so Esc does not reject the dialog from here.
void frmVrkCalcurator::keyPressEvent(QKeyEvent* event)
{
    handleKey(event);
}

} // namespace Melwick
