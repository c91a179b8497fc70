#include "net/ui/NetProgress.h"

#include "platform/ui/BusyScope.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QProgressDialog>
#include <QTimer>

NetProgress::NetProgress(QWidget* owner) : owner_(owner), delay_(new QTimer(this))
{
    delay_->setSingleShot(true);
    delay_->setInterval(DelayMs);
    connect(delay_, &QTimer::timeout, this, &NetProgress::showDialog);
}

NetProgress::~NetProgress()
{
    qApp->removeEventFilter(this);
    delete dialog_;
}

QProgressDialog* NetProgress::dialog() const
{
    return dialog_.data();
}

void NetProgress::transferStarted(net::NetTransfer& transfer)
{
    transfer_ = &transfer;
    received_ = 0;
    total_ = -1;
    busy_ = std::make_unique<ui::BusyScope>();
    qApp->installEventFilter(this);
    delay_->start();
}

void NetProgress::transferProgress(qint64 received, qint64 total)
{
    received_ = received;
    total_ = total;
    updateLabel();
}

void NetProgress::transferFinished()
{
    delay_->stop();
    qApp->removeEventFilter(this);
    if (dialog_) {
        dialog_->hide();
        dialog_->deleteLater();
        dialog_ = nullptr;
    }
    busy_.reset();
    transfer_ = nullptr;
}

void NetProgress::showDialog()
{
    if (!transfer_)
        return;
    dialog_ = new QProgressDialog(owner_);
    dialog_->setObjectName(QStringLiteral("NetProgress"));
    dialog_->setWindowTitle(QStringLiteral("ダウンロード"));
    dialog_->setCancelButtonText(QStringLiteral("キャンセル"));
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    dialog_->setMinimumDuration(0);
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumWidth(360);
    connect(dialog_, &QProgressDialog::canceled, this, [this] {
        if (transfer_)
            transfer_->cancel();
    });
    updateLabel();
    dialog_->show();
    // The dialog is modal from now on and keeps the other windows from input
    // itself; its own button must get through.
    qApp->removeEventFilter(this);
}

void NetProgress::updateLabel()
{
    if (!dialog_)
        return;
    const QLocale locale(QLocale::Japanese, QLocale::Japan);
    QString text = QStringLiteral("ダウンロードしています・・・\n") +
                   locale.toString(received_) + QStringLiteral(" バイト");
    if (total_ > 0) {
        text += QStringLiteral(" / ") + locale.toString(total_) + QStringLiteral(" バイト");
        // The bar counts kilobytes so that large files stay within int.
        dialog_->setRange(0, int(total_ / 1024) + 1);
        dialog_->setValue(int(received_ / 1024));
    } else {
        dialog_->setRange(0, 0);
    }
    dialog_->setLabelText(text);
}

bool NetProgress::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
        return watched->isWidgetType();
    case QEvent::Close:
        // A closed window would go from under the transfer that serves it.
        if (!watched->isWidgetType())
            return false;
        event->ignore();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
