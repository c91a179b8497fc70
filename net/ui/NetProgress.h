#pragma once

#include "net/core/NetTransfer.h"
#include "platform/ui/DelayedProgress.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QProgressDialog;
class QWidget;

namespace ui {
class BusyScope;
}

// What the user sees while a transfer of a window runs: the busy pointer at
// once and, after a second, a progress dialog with the bytes received and
// キャンセル. Until the dialog shows, input to the program's windows is held
// back, so nothing can be started twice or closed under the transfer.
class NetProgress : public QObject, public net::TransferObserver
{
    Q_OBJECT
public:
    // owner: the window the dialog belongs to.
    explicit NetProgress(QWidget* owner);
    ~NetProgress() override;

    // The dialog shows this long after the transfer began.
    static constexpr int DelayMs = ui::DelayedProgress::DelayMs;

    void transferStarted(net::NetTransfer& transfer) override;
    void transferProgress(qint64 received, qint64 total) override;
    void transferFinished() override;

    // The dialog while it shows; null before the delay and after the end.
    [[nodiscard]] QProgressDialog* dialog() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateLabel();

    QPointer<QWidget> owner_;
    net::NetTransfer* transfer_ = nullptr;
    std::unique_ptr<ui::DelayedProgress> progress_;
    std::unique_ptr<ui::BusyScope> busy_;
    qint64 received_ = 0;
    qint64 total_ = -1;
};
