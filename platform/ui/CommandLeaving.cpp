#include "platform/ui/CommandLeaving.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcutEvent>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

#include <utility>

namespace ui {
namespace {

class LeaveRuleHolder final : public QObject
{
public:
    LeaveRuleHolder(QWidget* control, LeaveRule rule) : QObject(control), rule_(std::move(rule)) {}

    [[nodiscard]] bool leave(const QObject* command) const { return rule_(command); }

private:
    LeaveRule rule_;
};

// The holder has no meta-object of its own, for qobject_cast to tell it from
// the control's other children.
const LeaveRuleHolder* ruleOf(const QWidget* control)
{
    for (const QObject* child : control->children()) {
        if (const auto* holder = dynamic_cast<const LeaveRuleHolder*>(child))
            return holder;
    }
    return nullptr;
}

// A rule is being run: the message it shows is answered in a window of its
// own, whose buttons leave nothing.
bool gLeaving = false;

// The control with a rule that held the keyboard as the menu bar took it
// (Alt and a menu's letter): the menu's command leaves it, not the menu bar.
// The menu bar gives the keyboard back only after the command.
QPointer<QWidget> gLeftForMenuBar;

// The control with a rule that `holder` is, or stands in (a grid's editor).
QWidget* ruledControl(QWidget* holder)
{
    for (QWidget* control = holder; control;
         control = control->isWindow() ? nullptr : control->parentWidget()) {
        if (ruleOf(control))
            return control;
    }
    return nullptr;
}

// The buttons a user clicks for a command: not the parts of another control
// (a tab bar's arrows, a box's clear button).
QAbstractButton* commandButton(QObject* watched)
{
    QAbstractButton* button = qobject_cast<QPushButton*>(watched);
    if (!button)
        button = qobject_cast<QToolButton*>(watched);
    if (!button || !button->isEnabled())
        return nullptr;
    const QWidget* parent = button->parentWidget();
    if (qobject_cast<const QTabBar*>(parent) || qobject_cast<const QLineEdit*>(parent))
        return nullptr;
    return button;
}

// Watches, for every window, the clicks of buttons that take no keyboard:
// a click that takes the focus leaves the control holding it as the focus
// goes (the grid's and the boxes' own watch), one that takes none, or a
// button's letter, would act on what the control holds unread.
class CommandWatch final : public QObject
{
public:
    CommandWatch() : QObject(QCoreApplication::instance())
    {
        QCoreApplication::instance()->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [](QWidget* old, QWidget* now) {
            if (qobject_cast<QMenuBar*>(now) && old && old->window() == now->window())
                gLeftForMenuBar = ruledControl(old);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            // The button clicks as the release comes: refused, it is let up
            // without clicking. A click that took the focus finds the
            // control left already, and one held after a refusal never
            // comes here.
            const auto* release = static_cast<const QMouseEvent*>(event);
            QAbstractButton* button = commandButton(watched);
            if (!button || release->button() != Qt::LeftButton || !button->isDown() ||
                !button->rect().contains(release->position().toPoint()))
                return false;
            if (!leaveForCommand(button->window(), button))
                button->setDown(false);
            return false;
        }
        case QEvent::Shortcut: {
            // A button's letter clicks it without the focus; an ambiguous
            // one only gives it the focus, which leaves the control.
            QAbstractButton* button = commandButton(watched);
            if (!button || static_cast<const QShortcutEvent*>(event)->isAmbiguous())
                return false;
            return !leaveForCommand(button->window(), button);
        }
        default:
            return false;
        }
    }
};

void watchCommands()
{
    static QPointer<CommandWatch> watch;
    if (!watch)
        watch = new CommandWatch();
}

} // namespace

void setLeaveRule(QWidget* control, LeaveRule rule)
{
    new LeaveRuleHolder(control, std::move(rule));
    watchCommands();
}

bool leaveForCommand(const QWidget* window, const QObject* command)
{
    if (!window || gLeaving)
        return true;

    QWidget* holder = window->focusWidget();
    if (qobject_cast<QMenuBar*>(holder) && gLeftForMenuBar && gLeftForMenuBar->window() == window)
        holder = gLeftForMenuBar;
    QWidget* control = ruledControl(holder);
    if (!control)
        return true;
    // A button of the control's own (a grid's corner) is no command of the
    // window.
    if (command && command->isWidgetType() &&
        control->isAncestorOf(static_cast<const QWidget*>(command)))
        return true;
    const QScopedValueRollback leaving(gLeaving, true);
    return ruleOf(control)->leave(command);
}

void connectCommand(QAction* action, QWidget* window, std::function<void()> command)
{
    QObject::connect(action, &QAction::triggered, window,
                     [action, window, command = std::move(command)] {
                         if (leaveForCommand(window, action))
                             command();
                     });
}

} // namespace ui
