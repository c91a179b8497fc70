#include "designprint/ui/PrtProgress.h"

#include <QApplication>
#include <QProgressDialog>

#include <utility>

PrtProgress::PrtProgress(QWidget* parent, const QString& label)
    : dialog_(new QProgressDialog(label, QString(), 0, 100, parent))
{
    dialog_->setObjectName(QStringLiteral("PrtProgress"));
    dialog_->setWindowTitle(QStringLiteral("印刷"));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(1000);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

PrtProgress::~PrtProgress()
{
    close();
}

void PrtProgress::operator()(qsizetype done, qsizetype total)
{
    if (!dialog_ || total <= 0)
        return;
    dialog_->setValue(int(done * 100 / total));
    if (closesAtEnd_ && done >= total)
        close();
}

void PrtProgress::close()
{
    if (std::exchange(busy_, false))
        QApplication::restoreOverrideCursor();
    delete dialog_.data();
}
