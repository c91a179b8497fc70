#include "platform/ui/KeyboardBack.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

namespace ui {
namespace {

bool gGivingBack = false;

// Held from the control and from every widget within it: an item view's
// mouse events and wheel go to its viewport, a spin box's or an editable
// list's to the box inside it. Filtered at the application, which sees them
// before the widgets' own filters, and only while a hold is live.
class ClickHold final : public QObject
{
public:
    explicit ClickHold(QWidget* control) : QObject(control), control_(control)
    {
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(0, this, &QObject::deleteLater);
    }

protected:
    // The one click: its release ends the hold, and so does the event loop
    // having the control again, when the release went to the message box. A
    // turn of the wheel that gave the control the focus is held the same
    // way: a list turned by it acts as a click on it does.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
        case QEvent::Wheel:
            return within(watched);
        case QEvent::MouseButtonRelease:
            if (!within(watched))
                return false;
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
            return true;
        default:
            return false;
        }
    }

private:
    [[nodiscard]] bool within(const QObject* watched) const
    {
        if (!watched->isWidgetType() || !control_)
            return false;
        const auto* widget = static_cast<const QWidget*>(watched);
        return widget == control_ || control_->isAncestorOf(widget);
    }

    QPointer<QWidget> control_;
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
