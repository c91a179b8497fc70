/*
 * Runs a long name refresh on the GUI thread behind a small progress dialog. Showing the dialog
 * queues run(), which hands TankaMeiSyutoku::Run a callback that draws progress, pumps events and
 * reports whether to stop. The button and reject() meet in cmdCancel_Click, which raises a flag
 * that the callback reads.
 */
#include "apps/Quillet/app/frmTankaMeiSyutoku.h"

#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmTankaMeiSyutoku::frmTankaMeiSyutoku(TankaMeiSyutoku::Folders folders, QWidget* parent)
    : QDialog(parent), folders_(std::move(folders))
{
    setWindowTitle(QStringLiteral("単価名称一括再取得"));
    ui::setWindowChrome(this, {.controlBox = false});
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("単価名称一括再取得中．．．"), this));
    top->addStretch();
    lblCnt = new QLabel(QStringLiteral("****/****"), this);
    top->addWidget(lblCnt);
    layout->addLayout(top);
    prgTankaMeiSyutoku = new QProgressBar(this);
    prgTankaMeiSyutoku->setMinimumWidth(360);
    prgTankaMeiSyutoku->setTextVisible(false);
    layout->addWidget(prgTankaMeiSyutoku);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    // Keeps the Enter key from pressing the button, which QDialog would otherwise allow and which
    // would cancel the run by accident.
    cmdCancel->setAutoDefault(false);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTankaMeiSyutoku::cmdCancel_Click);
    adjustSize();
    ui::centreOnScreen(this);
}

void frmTankaMeiSyutoku::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!started_) {
        started_ = true;
        // The zero timer lets showEvent return before the long run begins; started_ keeps a second
        // show from starting it again.
        QTimer::singleShot(0, this, &frmTankaMeiSyutoku::run);
    }
}

void frmTankaMeiSyutoku::cmdCancel_Click()
{
    // The run notices the request at its next tenth row; the window closes
    // after its message.
    cancel_ = true;
    // During a run only the flag is set, because closing here would happen inside Run's callback;
    // run() closes the dialog itself.
    if (!running_ && started_)
        QDialog::reject();
}

void frmTankaMeiSyutoku::reject()
{
    cmdCancel_Click();
}

void frmTankaMeiSyutoku::run()
{
    running_ = true;
    {
        const ui::BusyScope busy;
        outcome_ = TankaMeiSyutoku::Run(folders_, [this](qint64 done, qint64 total) {
            if (cancel_)
                return true;
            // The bar takes int, so larger totals are capped: 3000000000 becomes 2147483647, while
            // the label still shows the full figure.
            prgTankaMeiSyutoku->setRange(0, int(std::min<qint64>(total, INT_MAX)));
            prgTankaMeiSyutoku->setValue(int(std::min<qint64>(done, INT_MAX)));
            lblCnt->setText(QString::number(done) + u'/' + QString::number(total));
            QCoreApplication::processEvents();
            // Read again because processEvents may just have delivered the cancel click.
            return cancel_;
        });
    }
    running_ = false;
    int style = vbInformation;
    const QString message = TankaMeiSyutoku::MessageOf(outcome_, style);
    MsgBox(message, style, QStringLiteral("単価名称一括再取得"));
    // A cancelled run also ends in accept(), so callers must ask cancelRequested() or outcome()
    // rather than the dialog result.
    accept();
}
