/*
 * Keeps the busy pointer up from construction and turns reported steps into a percentage; close,
 * reached from the last step or the destructor, takes both away.
 */
#include "designprint/ui/PrtProgress.h"

#include "platform/ui/DelayedProgress.h"

#include <QApplication>

#include <utility>

PrtProgress::PrtProgress(QWidget* parent, const QString& label)
    : bar_(std::make_unique<ui::DelayedProgress>(parent, QStringLiteral("印刷"), label))
{
    bar_->setObjectName(QStringLiteral("PrtProgress"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

PrtProgress::~PrtProgress()
{
    close();
}

void PrtProgress::operator()(qsizetype done, qsizetype total)
{
    if (!bar_ || total <= 0)
        return;
    // Multiplies before dividing: 30 of 40 gives 75, not 0.
    bar_->setValue(int(done * 100 / total));
    if (closesAtEnd_ && done >= total)
        close();
}

void PrtProgress::close()
{
    // Qt stacks override cursors, so the flag allows exactly one restore for the one set.
    if (std::exchange(busy_, false))
        QApplication::restoreOverrideCursor();
    bar_.reset();
}
