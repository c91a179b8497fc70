#include "platform/ui/CommandLeaving.h"

#include "platform/ui/KeyboardBack.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>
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
// The menu bar gives the keyboard back only after the command, to the
// control it took it from; a grid's editor closed by the command is gone,
// and the keyboard goes back to its grid.
QPointer<QWidget> gLeftForMenuBar;
QPointer<QWidget> gMenuBarTookFrom;

// The control whose rule a command has just run and passed, until the
// keyboard has gone from it or the event loop has the control again.
QPointer<QWidget> gLeftForCommand;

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

// The buttons a user clicks for a command, check boxes and options
// included: not the parts of another control (a tab bar's arrows, a box's
// clear button).
QAbstractButton* commandButton(QObject* watched)
{
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !button->isEnabled())
        return nullptr;
    const QWidget* parent = button->parentWidget();
    if (qobject_cast<const QTabBar*>(parent) || qobject_cast<const QLineEdit*>(parent))
        return nullptr;
    return button;
}

// A key that gives a command of the window holding `widget`: an enabled
// action's shortcut. Only keys with Ctrl, Alt or Meta, and function keys,
// are looked up: a key typed into a box is none.
bool isCommandKey(const QWidget* widget, const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    const bool function = key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F35;
    if (!function && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QKeySequence pressed(key.keyCombination());
    const QList<QAction*> actions = widget->window()->findChildren<QAction*>();
    return std::any_of(actions.cbegin(), actions.cend(), [&pressed](const QAction* action) {
        return action->isEnabled() && action->shortcutContext() != Qt::WidgetShortcut &&
               action->shortcuts().contains(pressed);
    });
}

// Where the keyboard of `window` is, for a command to give it back once it
// has run: where the menu bar took it from, while it holds it.
class KeyboardPlace
{
public:
    explicit KeyboardPlace(QWidget* window) : window_(window)
    {
        QWidget* holder = window->focusWidget();
        if (qobject_cast<QMenuBar*>(holder) && gMenuBarTookFrom &&
            gMenuBarTookFrom->window() == window)
            holder = gMenuBarTookFrom;
        holder_ = holder;
        control_ = ruledControl(holder);
    }

    // After the command: the keyboard left on the menu bar, or nowhere (the
    // editor holding it has closed), goes back to the control, or to the
    // grid of the editor that held it. Where the command put it is left.
    void giveBack() const
    {
        if (!window_ || !window_->isVisible())
            return;
        const QWidget* now = window_->focusWidget();
        if (now && !qobject_cast<const QMenuBar*>(now))
            return;
        for (QWidget* target : {holder_.data(), control_.data()}) {
            if (target && target->isVisible() && target->isEnabled()) {
                giveKeyboardTo(target);
                return;
            }
        }
    }

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> holder_;
    QPointer<QWidget> control_;
};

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
            if (qobject_cast<QMenuBar*>(now) && old && old->window() == now->window()) {
                gMenuBarTookFrom = old;
                gLeftForMenuBar = ruledControl(old);
            }
            // The focus events of the control left for a command have been
            // sent: it is left.
            if (gLeftForCommand && old &&
                (old == gLeftForCommand || gLeftForCommand->isAncestorOf(old)))
                gLeftForCommand = nullptr;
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
            // A button's letter clicks it, a check box's ticks it, once
            // the control has been left; an ambiguous one only gives it the
            // focus, which leaves the control.
            QAbstractButton* button = commandButton(watched);
            if (!button || static_cast<const QShortcutEvent*>(event)->isAmbiguous())
                return false;
            return !leaveForCommand(button->window(), button);
        }
        case QEvent::ShortcutOverride: {
            // A key of the window's own commands (上へ移動's Ctrl+U) goes to
            // its command from a control with a rule, which leaves the
            // control first: a grid's editor would take it as its own, erase
            // what was typed, and the command never ran.
            auto* widget = qobject_cast<QWidget*>(watched);
            if (!widget || !ruledControl(widget) ||
                !isCommandKey(widget, *static_cast<const QKeyEvent*>(event)))
                return false;
            event->ignore();
            return true;
        }
        default:
            return false;
        }
    }
};

// The setting of an exclusive group that was marked before the trigger that
// has just moved the mark, for a setting refused to be put back: the
// trigger has moved it by the time the command hears of it. A trigger of the
// setting marked already moves nothing.
class GroupMarks final : public QObject
{
public:
    static GroupMarks* of(QActionGroup* group)
    {
        for (QObject* child : group->children()) {
            if (auto* marks = dynamic_cast<GroupMarks*>(child))
                return marks;
        }
        return new GroupMarks(group);
    }

    // The setting the mark was on, when `setting`'s trigger has just moved
    // it from there.
    [[nodiscard]] QAction* movedFrom(const QAction* setting) const
    {
        return moved_ == setting ? before_ : nullptr;
    }

private:
    explicit GroupMarks(QActionGroup* group) : QObject(group), now_(group->checkedAction())
    {
        for (QAction* setting : group->actions()) {
            connect(setting, &QAction::toggled, this, [this, setting](bool on) {
                if (!on || setting == now_)
                    return;
                before_ = now_;
                now_ = setting;
                // The trigger's own move comes just before it.
                moved_ = setting;
                QTimer::singleShot(0, this, [this] { moved_ = nullptr; });
            });
        }
    }

    QPointer<QAction> before_;
    QPointer<QAction> now_;
    QPointer<QAction> moved_;
};

// Puts the mark of a setting just triggered back where it was, for a
// setting refused: taken as the trigger comes, before a refusal's message
// lets the event loop run.
class MarkBefore
{
public:
    MarkBefore(QAction* setting, bool checked) : setting_(setting), checked_(checked)
    {
        QActionGroup* group = setting->actionGroup();
        if (group && group->isExclusive())
            before_ = GroupMarks::of(group)->movedFrom(setting);
    }

    void putBack() const
    {
        if (!setting_ || !setting_->isCheckable())
            return;
        QActionGroup* group = setting_->actionGroup();
        if (!group || !group->isExclusive())
            setting_->setChecked(!checked_);
        else if (before_)
            before_->setChecked(true);
    }

private:
    QPointer<QAction> setting_;
    bool checked_;
    QPointer<QAction> before_;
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
    if (control == gLeftForCommand)
        return true;
    bool left = false;
    {
        const QScopedValueRollback leaving(gLeaving, true);
        left = ruleOf(control)->leave(command);
    }
    if (left) {
        gLeftForCommand = control;
        QTimer::singleShot(0, control, [] { gLeftForCommand = nullptr; });
    }
    return left;
}

bool isLeftForCommand()
{
    return !gLeftForCommand.isNull();
}

void connectCommand(QAction* action, QWidget* window, std::function<void()> command)
{
    if (QActionGroup* group = action->actionGroup(); group && group->isExclusive())
        (void)GroupMarks::of(group);
    QObject::connect(action, &QAction::triggered, window,
                     [action, window, command = std::move(command)](bool checked) {
                         const KeyboardPlace place(window);
                         const MarkBefore mark(action, checked);
                         if (!leaveForCommand(window, action)) {
                             // The setting was not made.
                             mark.putBack();
                             return;
                         }
                         command();
                         place.giveBack();
                     });
}

} // namespace ui
