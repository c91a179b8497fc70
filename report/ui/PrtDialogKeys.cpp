/*
 * Keeps Enter from reaching the default handling of a dialog, where it would press a button. One
 * event filter, owned by the form, sits on the option buttons and text boxes and swallows the key,
 * moving the focus on when an option button had it. Command buttons made here give up auto-default
 * for the same reason.
 */
#include "report/ui/PrtDialogKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace PrtDialogKit {

namespace {

class EnterFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // False passes the event on to the widget, so other keys work as usual.
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        if (auto* button = qobject_cast<QRadioButton*>(watched)) {
            // Walks the focus chain to the first usable widget outside the group. Meeting button
            // again means a full circle without a find, and the focus then stays where it is.
            if (QWidget* next = button->nextInFocusChain()) {
                // Past the other buttons of the group, as Tab goes.
                while (next != button && (!next->isEnabled() || !next->isVisible() ||
                                          !(next->focusPolicy() & Qt::TabFocus) ||
                                          (qobject_cast<QRadioButton*>(next) &&
                                           next->parentWidget() == button->parentWidget())))
                    next = next->nextInFocusChain();
                next->setFocus(Qt::TabFocusReason);
            }
        }
        // True ends the event here, for text boxes too.
        return true;
    }
};

} // namespace

void handleEnter(QWidget* form)
{
    auto* filter = new EnterFilter(form);
    // The search covers widgets that exist at this moment, so the form must be complete before the
    // call.
    for (QRadioButton* button : form->findChildren<QRadioButton*>())
        button->installEventFilter(filter);
    for (QLineEdit* box : form->findChildren<QLineEdit*>())
        box->installEventFilter(filter);
}

QPushButton* commandButton(QWidget* form, const QString& text, const QString& name)
{
    auto* b = new QPushButton(text, form);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace PrtDialogKit
