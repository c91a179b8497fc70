/*
 * Selects the whole text of a watched line edit when it gains focus: watch() installs this object
 * as an event filter, and a focus-in event queues onGotFocus() for the next turn of the event
 * loop.
 */
#include "formatedit/CUI.h"

#include <QEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QTimer>

CUI::CUI(QObject* parent) : QObject(parent) {}

void CUI::onGotFocus(QWidget* widget)
{
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (!edit)
        return;
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
    edit->setPalette(palette);
    edit->selectAll();
}

void CUI::watch(QWidget* widget)
{
    widget->installEventFilter(this);
}

bool CUI::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // After the box's own handling, which places the cursor where a
        // click landed.
        QPointer<QWidget> widget = qobject_cast<QWidget*>(watched);
        // The widget may be gone or have lost focus by the time this runs, so both are tested
        // again.
        QTimer::singleShot(0, this, [widget] {
            if (widget && widget->hasFocus())
                onGotFocus(widget);
        });
    }
    return QObject::eventFilter(watched, event);
}
