/*
 * Counts how long each piece of work has run and builds its dialog once DelayMs is reached,
 * prompted by the timer, a setValue call or the end of the last Hold. Until then the setters only
 * store what show() hands to the dialog. One shared list of live objects and a count of holds let
 * a Hold stop and restart every clock. Nothing is locked, so all of it belongs on the
 * user-interface thread.
 */
#include "platform/ui/DelayedProgress.h"

#include <QProgressDialog>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace ui {
namespace {

// QProgressDialog shows itself once its own time has passed, from a timer
// that fires in any event loop, a message box's included. Ours is made only
// when it is to show, and shows at once.
class ProgressWindow final : public QProgressDialog
{
public:
    using QProgressDialog::QProgressDialog;
    void showNow() { forceShow(); }
};

struct Progresses
{
    std::vector<DelayedProgress*> live;
    int holds = 0;
};

Progresses& progresses()
{
    static Progresses all;
    return all;
}

bool isLive(const DelayedProgress* progress)
{
    // Compares addresses without following them, so a pointer to a destroyed object may be passed.
    const std::vector<DelayedProgress*>& live = progresses().live;
    return std::find(live.begin(), live.end(), progress) != live.end();
}

} // namespace

DelayedProgress::DelayedProgress(QWidget* owner, const QString& title, const QString& label,
                                 int maximum)
    : owner_(owner), title_(title), label_(label), maximum_(maximum),
      due_(std::make_unique<QTimer>())
{
    due_->setSingleShot(true);
    QObject::connect(due_.get(), &QTimer::timeout, due_.get(), [this] { showWhenDue(); });
    progresses().live.push_back(this);
    // Made during a hold, the clock waits for the last Hold's end to start it.
    if (!held())
        resume();
}

DelayedProgress::~DelayedProgress()
{
    std::vector<DelayedProgress*>& live = progresses().live;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    delete dialog_.data();
}

void DelayedProgress::setCancel(const QString& caption, std::function<void()> canceled)
{
    cancelCaption_ = caption;
    canceled_ = std::move(canceled);
}

void DelayedProgress::setRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    if (dialog_)
        dialog_->setRange(minimum, maximum);
}

void DelayedProgress::setValue(int value)
{
    value_ = value;
    // Work that never returns to the event loop keeps the timer from firing, so each new value
    // checks the time itself.
    if (dialog_)
        dialog_->setValue(value);
    else if (!held() && elapsed() >= DelayMs)
        show();
}

void DelayedProgress::setLabelText(const QString& text)
{
    label_ = text;
    if (dialog_)
        dialog_->setLabelText(text);
}

QProgressDialog* DelayedProgress::dialog() const
{
    return dialog_.data();
}

qint64 DelayedProgress::elapsed() const
{
    return counted_ + (clock_.isValid() ? clock_.elapsed() : 0);
}

void DelayedProgress::pause()
{
    if (clock_.isValid())
        counted_ += clock_.elapsed();
    // Left valid, the clock would add the same stretch again in elapsed().
    clock_.invalidate();
    due_->stop();
}

void DelayedProgress::resume()
{
    clock_.start();
    // With 400 ms counted before a box, the timer gets the remaining 600; past 1000 it gets 0.
    if (!dialog_)
        due_->start(int(std::max<qint64>(0, DelayMs - counted_)));
}

void DelayedProgress::showWhenDue()
{
    if (dialog_ || held())
        return;
    // A coarse timer may fire slightly early; it is then started again for the remainder.
    if (const qint64 left = DelayMs - elapsed(); left > 0)
        due_->start(int(left));
    else
        show();
}

void DelayedProgress::show()
{
    auto* window = new ProgressWindow(label_, cancelCaption_, minimum_, maximum_, owner_);
    dialog_ = window;
    window->setObjectName(objectName_);
    window->setWindowTitle(title_);
    window->setWindowModality(modality_);
    window->setAutoClose(false);
    window->setAutoReset(false);
    window->setMinimumDuration(0);
    if (minimumWidth_ > 0)
        window->setMinimumWidth(minimumWidth_);
    if (canceled_)
        QObject::connect(window, &QProgressDialog::canceled, window, canceled_);
    window->showNow();
    // Comes last because a modal dialog may run events here, and those may destroy this object.
    window->setValue(value_);
}

DelayedProgress::Hold::Hold()
{
    if (progresses().holds++ > 0)
        return;
    for (DelayedProgress* progress : progresses().live)
        progress->pause();
}

DelayedProgress::Hold::~Hold()
{
    if (--progresses().holds > 0)
        return;
    // Showing one pumps events, which may end another's work.
    const std::vector<DelayedProgress*> live = progresses().live;
    for (DelayedProgress* progress : live) {
        if (isLive(progress))
            progress->resume();
    }
    // A second pass, so that every clock runs before the first dialog pumps events; a box opened
    // by them starts a new hold, so held() is asked each time.
    for (DelayedProgress* progress : live) {
        if (isLive(progress) && !held() && !progress->dialog_ && progress->elapsed() >= DelayMs)
            progress->show();
    }
}

bool DelayedProgress::held()
{
    return progresses().holds > 0;
}

QWidget* DelayedProgress::shownLast()
{
    const std::vector<DelayedProgress*>& live = progresses().live;
    // Newest object first, by order of construction.
    for (auto it = live.rbegin(); it != live.rend(); ++it) {
        if ((*it)->dialog_ && (*it)->dialog_->isVisible())
            return (*it)->dialog_;
    }
    return nullptr;
}

} // namespace ui
