#pragma once

#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

// The progress of a long report run: the busy pointer at once, and a bar
// once the run has taken more than a second. Called with how far it got.
class PrtProgress
{
public:
    PrtProgress(QWidget* parent, const QString& label);
    ~PrtProgress();
    PrtProgress(const PrtProgress&) = delete;
    PrtProgress& operator=(const PrtProgress&) = delete;

    void operator()(qsizetype done, qsizetype total);

private:
    QPointer<QProgressDialog> dialog_;
};
