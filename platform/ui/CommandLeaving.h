#pragma once

#include <functional>

class QAction;
class QObject;
class QWidget;

// A command of a window acts only once the control holding the window's
// keyboard (a grid's cell, a figure box) is left by its leave rule, whether
// or not the command takes the keyboard: a click on a button that takes no
// focus, a button's or a check box's letter with Alt, a menu's command or a
// shortcut leave the control as a click on a button that takes the focus
// leaves it. Refused, the command does nothing, and the keyboard stays in the
// refused control for the mend typed next. The rule runs once a command: a
// letter that gives its button the focus leaves the control by its rule, and
// the focus going from it then reads nothing again.
//
// Buttons need nothing of their window: as soon as one control has a rule,
// every click on a button that takes no focus, and every button's or check
// box's letter, runs the rule of the control holding the keyboard of the
// button's window before the button clicks. A menu's or a shortcut's command
// is connected through connectCommand. A shortcut of the window's commands
// reaches its command from a control with a rule whatever the control makes
// of the key itself (a grid's editor erases its line on Ctrl+U).
namespace ui {

// The rule of a control: true when the control is left, false when it
// refused what it holds and kept the keyboard. `command` is the button or
// action about to act: the rule lets one that reads the control itself (a
// 閉じる whose question reads every cell) pass without a leave.
using LeaveRule = std::function<bool(const QObject* command)>;

// Gives the control its rule for as long as it lives.
void setLeaveRule(QWidget* control, LeaveRule rule);

// Leaves the control of `window` that holds its keyboard, by its rule, for
// `command`: true when the control was left or no control with a rule holds
// the keyboard (it was left as the keyboard went).
[[nodiscard]] bool leaveForCommand(const QWidget* window, const QObject* command);

// The keyboard is going from a control whose rule a command has just run and
// passed, as the command's own button takes it: the control is left already.
// For the focus watches of the boxes and grids.
[[nodiscard]] bool isLeftForCommand();

// Runs `command` at each trigger of `action`, once the control holding the
// keyboard of `window` has been left for it; refused, a setting's mark (a
// checkable action, one of an exclusive group too) is put back where it was,
// the trigger having moved it already. The keyboard left on the menu bar
// when the command ends, or nowhere (the cell editor that held it has
// closed), goes back to where it was: a command by the menu's letters leaves
// it where the user was typing.
void connectCommand(QAction* action, QWidget* window, std::function<void()> command);

} // namespace ui
