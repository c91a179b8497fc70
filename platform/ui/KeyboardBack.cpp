#include "platform/ui/KeyboardBack.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace ui {
namespace {

bool gGivingBack = false;

// Held from the control and from every widget within it: an item view's
// mouse events and wheel go to its viewport, a spin box's or an editable
// list's to the box inside it. Filtered at the application, which sees them
// before the widgets' own filters, and only while a hold is live.
//
// A hold is of the one click (or turn of the wheel) that took the keyboard
// from what was refused, and ends with its refusal: at that click's release,
// at a press that begins another click, or as the event loop has the control
// again after the message box, whichever comes first. The box took the
// release where it was up (and on a desktop whose window manager activated
// the box, the release never comes back to the control); the filter is
// removed at once then rather than with the object, whose deletion Qt puts
// off while any event loop entered since runs, which left a filter that
// took the next click.
class ClickHold final : public QObject
{
public:
    explicit ClickHold(QWidget* control) : QObject(control), control_(control)
    {
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(0, this, &ClickHold::end);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // A second press is the user's next click: it is theirs.
            if (pressed_ && control_ && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->window() == control_->window()) {
                end();
                return false;
            }
            pressed_ = pressed_ || within(watched);
            return within(watched);
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
        case QEvent::Wheel:
            return within(watched);
        case QEvent::MouseButtonRelease:
            if (!within(watched))
                return false;
            end();
            return true;
        default:
            return false;
        }
    }

private:
    [[nodiscard]] bool within(const QObject* watched) const
    {
        if (ended_ || !watched->isWidgetType() || !control_)
            return false;
        const auto* widget = static_cast<const QWidget*>(watched);
        return widget == control_ || control_->isAncestorOf(widget);
    }

    void end()
    {
        if (std::exchange(ended_, true))
            return;
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
    }

    QPointer<QWidget> control_;
    bool pressed_ = false;
    bool ended_ = false;
};

} // namespace

void giveKeyboardTo(QWidget* target)
{
    const QScopedValueRollback givingBack(gGivingBack, true);
    target->setFocus(Qt::OtherFocusReason);
}

bool showPagesOf(QWidget* control)
{
    if (!control->window()->isVisible())
        return false;
    // A tab widget's pages stand in its stack.
    for (QWidget* page = control; !page->isWindow(); page = page->parentWidget()) {
        QWidget* stack = page->parentWidget();
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(page) >= 0 && tabs->currentWidget() != page)
            tabs->setCurrentWidget(page);
    }
    return control->isVisible();
}

bool isGivingKeyboardBack()
{
    return gGivingBack;
}

void holdClick(QWidget* control)
{
    if (control)
        new ClickHold(control);
}

} // namespace ui
