#include "platform/ui/KeyboardBack.h"

#include <QEvent>
#include <QObject>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>

namespace ui {
namespace {

bool gGivingBack = false;

class ClickHold final : public QObject
{
public:
    explicit ClickHold(QWidget* control) : QObject(control)
    {
        control->installEventFilter(this);
        QTimer::singleShot(0, this, &QObject::deleteLater);
    }

protected:
    // The one click: its release ends the hold, and so does the event loop
    // having the control again, when the release went to the message box.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::MouseButtonRelease:
            watched->removeEventFilter(this);
            deleteLater();
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace

void giveKeyboardTo(QWidget* target)
{
    const QScopedValueRollback givingBack(gGivingBack, true);
    target->setFocus(Qt::OtherFocusReason);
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
