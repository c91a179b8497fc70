#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

// Enter on a push button that has the focus presses it, in every window, as
// it did on the system the programs were written for. Qt presses a button on
// Enter only while it is its dialog's default or auto-default button, and the
// system's windows turn auto-default off so that Enter in a text box never
// presses a button; the focused button then did nothing on Enter.
//
// The window sees the key only after the button and every filter of its own
// have let it pass, so a button that Enter moves on from keeps that rule.
// Every program that loads this library gets the rule when its application
// object is made.
namespace {

class FocusedButtonKeys final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (!enter || modifiers != Qt::NoModifier) {
            pressed_ = nullptr;
            return false;
        }
        // The key comes to the button first and then, let pass, to each of
        // its parents up to its window: only a key that started at the
        // button presses it.
        auto* widget = static_cast<QWidget*>(watched);
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            pressed_ = button;
            return false;
        }
        if (!pressed_ || !widget->isAncestorOf(pressed_)) {
            pressed_ = nullptr;
            return false;
        }
        if (!widget->isWindow() || pressed_->window() != widget)
            return false;
        QPushButton* button = pressed_;
        pressed_ = nullptr;
        // A button left from a key that stopped before the window (taken by
        // the button or a filter) is not where this key started.
        if (button != QApplication::focusWidget())
            return false;
        if (!button->isEnabled() || !button->isVisible())
            return false;
        button->click();
        return true;
    }

private:
    QPointer<QPushButton> pressed_;
};

void installFocusedButtonKeys()
{
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        application->installEventFilter(new FocusedButtonKeys(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFocusedButtonKeys)
