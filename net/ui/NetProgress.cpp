/*
 * Shows a transfer's progress and holds back input while it runs. transferStarted puts up the busy
 * pointer, the application-wide event filter and the delayed dialog; transferProgress refreshes
 * label and bar; transferFinished takes all of it down again. The dialog's cancel button calls
 * back into the transfer, whose pointer is kept between start and finish.
 */
#include "net/ui/NetProgress.h"

#include "platform/ui/BusyScope.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QMessageBox>
#include <QProgressDialog>

NetProgress::NetProgress(QWidget* owner) : owner_(owner) {}

NetProgress::~NetProgress()
{
    qApp->removeEventFilter(this);
}

QProgressDialog* NetProgress::dialog() const
{
    return progress_ ? progress_->dialog() : nullptr;
}

void NetProgress::transferStarted(net::NetTransfer& transfer)
{
    transfer_ = &transfer;
    received_ = 0;
    total_ = -1;
    busy_ = std::make_unique<ui::BusyScope>();
    qApp->installEventFilter(this);
    progress_ =
        std::make_unique<ui::DelayedProgress>(owner_, QStringLiteral("ダウンロード"), QString());
    progress_->setObjectName(QStringLiteral("NetProgress"));
    progress_->setModality(Qt::ApplicationModal);
    progress_->setMinimumWidth(360);
    progress_->setCancel(QStringLiteral("キャンセル"), [this] {
        if (transfer_)
            transfer_->cancel();
    });
    updateLabel();
}

void NetProgress::transferProgress(qint64 received, qint64 total)
{
    received_ = received;
    total_ = total;
    updateLabel();
}

void NetProgress::transferFinished()
{
    qApp->removeEventFilter(this);
    progress_.reset();
    busy_.reset();
    transfer_ = nullptr;
}

void NetProgress::updateLabel()
{
    if (!progress_)
        return;
    const QLocale locale(QLocale::Japanese, QLocale::Japan);
    QString text = QStringLiteral("ダウンロードしています・・・\n") + locale.toString(received_) +
                   QStringLiteral(" バイト");
    // A total of 0 or -1 gives the range 0 to 0, which Qt draws as a bar without a known end.
    if (total_ > 0) {
        text += QStringLiteral(" / ") + locale.toString(total_) + QStringLiteral(" バイト");
        // The bar counts kilobytes so that large files stay within int.
        progress_->setRange(0, int(total_ / 1024) + 1);
        // A complete file of 10240 bytes gives 10 in a range of 0 to 11, so the bar stays short of
        // its end until transferFinished removes it.
        progress_->setValue(int(received_ / 1024));
    } else {
        progress_->setRange(0, 0);
    }
    progress_->setLabelText(text);
}

bool NetProgress::eventFilter(QObject* watched, QEvent* event)
{
    // The dialog, once it shows, is modal and keeps the other windows from
    // input itself; its own button must get through, as must a message box
    // asked meanwhile.
    if (watched->isWidgetType()) {
        const QWidget* window = static_cast<const QWidget*>(watched)->window();
        if ((window && window == dialog()) || qobject_cast<const QMessageBox*>(window))
            return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
        // Qt delivers input to the QWindow first and from there to the widgets. Swallowing it at
        // the QWindow would cut off the dialog's own button too, so it is stopped at widgets
        // alone.
        return watched->isWidgetType();
    case QEvent::Close:
        // A closed window would go from under the transfer that serves it.
        if (!watched->isWidgetType())
            return false;
        // A close event starts out accepted; without ignore the sender would take the close as
        // granted although the window never saw it.
        event->ignore();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
