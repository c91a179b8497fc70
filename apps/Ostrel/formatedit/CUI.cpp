/*
 * Selects the text of a box when it gains the focus and turns Enter into Tab, both through one
 * event filter. watch and moveOnEnter install the same filter, so a widget given to either gets
 * the focus treatment. moveOnEnter only adds the property that eventFilter checks before it
 * replaces the key.
 */
#include "apps/Ostrel/formatedit/CUI.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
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

void CUI::moveOnEnter(QWidget* widget)
{
    widget->setProperty("cuiEnterMoves", true);
    widget->installEventFilter(this);
}

bool CUI::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->property("cuiEnterMoves").toBool()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window()) {
                // Through the window, so that leaving the box runs its
                // handlers as a Tab would.
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(widget, &tab);
            }
            // Enter is consumed here, so it cannot go on to press a dialog's default button.
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        // After the box's own handling, which places the cursor where a
        // click landed.
        QPointer<QWidget> widget = qobject_cast<QWidget*>(watched);
        // By the time the timer fires, the widget may be deleted or the focus elsewhere; the
        // QPointer and hasFocus cover these cases.
        QTimer::singleShot(0, this, [widget] {
            if (widget && widget->hasFocus())
                onGotFocus(widget);
        });
    }
    return QObject::eventFilter(watched, event);
}
