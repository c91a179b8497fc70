#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace ui {
class DelayedProgress;
}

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

    // For a run that shows its closing message itself: the bar and the busy
    // pointer go as soon as the run reports its last step, so the message
    // does not open behind the bar.
    void setClosesAtEnd(bool on) { closesAtEnd_ = on; }

private:
    void close();

    std::unique_ptr<ui::DelayedProgress> bar_;
    bool closesAtEnd_ = false;
    bool busy_ = true;
};
