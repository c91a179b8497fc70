/*
 * Shows the program title and version either as a splash or as a dialog, using the same widgets.
 * FormShow() stores the mode before exec(), and formLoad() reads it to choose between the wait
 * cursor and the button. The timer runs in both modes but closes only the splash. busyCursor_
 * records whether this window still owes a cursor restore.
 */
#include "apps/Vrk5/app/frmVrkVer.h"

#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// How long the splash stays, in seconds beyond its first tick.
constexpr int kDisplaySeconds = 0;

} // namespace

frmVrkVer::frmVrkVer(QWidget* parent) : FormDialog(parent)
{
    setWindowTitle(QStringLiteral("バージョン情報"));
    ui::setWindowChrome(this, {.controlBox = false});
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 179));
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    lblTitleDoboku = new QLabel(this);
    lblTitleDoboku->setObjectName(QStringLiteral("lblTitleDoboku"));
    QFont titleFont = lblTitleDoboku->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 2);
    titleFont.setBold(true);
    lblTitleDoboku->setFont(titleFont);
    lblTitleDoboku->setAlignment(Qt::AlignCenter);

    lblVer = new QLabel(this);
    lblVer->setObjectName(QStringLiteral("lblVer"));
    QFont verFont = lblVer->font();
    verFont.setPointSizeF(verFont.pointSizeF() * 1.3);
    lblVer->setFont(verFont);
    lblVer->setAlignment(Qt::AlignCenter);

    cmdEnd = new QPushButton(QStringLiteral("確  認"), this);
    cmdEnd->setObjectName(QStringLiteral("cmdEnd"));
    cmdEnd->setDefault(true);
    connect(cmdEnd, &QPushButton::clicked, this, &frmVrkVer::cmdEnd_Click);

    timVer = new QTimer(this);
    timVer->setObjectName(QStringLiteral("timVer"));
    connect(timVer, &QTimer::timeout, this, &frmVrkVer::timVer_Timer);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdEnd);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->addStretch();
    layout->addWidget(lblTitleDoboku);
    layout->addSpacing(12);
    layout->addWidget(lblVer);
    layout->addStretch();
    layout->addLayout(buttons);
    ui::resizeTwips(this, 6000, 3200);
}

// Gives the cursor back if the window is destroyed without having passed through closeEvent().
frmVrkVer::~frmVrkVer()
{
    if (busyCursor_)
        QApplication::restoreOverrideCursor();
}

void frmVrkVer::FormShow(int mode, QWidget* parent)
{
    frmVrkVer form(parent);
    // Must be set before exec(), since formLoad() depends on it.
    form.mode_ = mode;
    form.exec();
    // Handles events still pending after the close before the caller goes on.
    QCoreApplication::processEvents();
}

void frmVrkVer::formLoad()
{
    ui::centreOnScreen(this);
    ticks_ = 0;
    timVer->setInterval(TimerIntervalMs);
    timVer->start();
    lblTitleDoboku->setText(QStringLiteral("土木工事積算システム"));
    lblVer->setText(QStringLiteral("Ver6.0E"));
    if (mode_ == ModeSplash) {
        cmdEnd->setVisible(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        busyCursor_ = true;
    } else {
        cmdEnd->setVisible(true);
    }
}

void frmVrkVer::timVer_Timer()
{
    ++ticks_;
    // With 0 seconds the limit is 0 * 1000 / 1000 = 0, so the first tick, about a second after
    // loading, closes the splash. A value of 2 would give a limit of 2 and close it on the third
    // tick.
    if (mode_ == ModeSplash && ticks_ > kDisplaySeconds * 1000 / TimerIntervalMs) {
        timVer->stop();
        close();
    }
}

void frmVrkVer::cmdEnd_Click()
{
    close();
}

void frmVrkVer::closeEvent(QCloseEvent* event)
{
    timVer->stop();
    if (busyCursor_) {
        QApplication::restoreOverrideCursor();
        // Cleared so that the destructor does not restore a second time and remove a cursor set by
        // other code.
        busyCursor_ = false;
    }
    FormDialog::closeEvent(event);
    QCoreApplication::processEvents();
}
