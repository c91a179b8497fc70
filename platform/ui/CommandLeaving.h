#pragma once

#include <functional>

class QAction;
class QObject;
class QWidget;

// A command of a window acts only once the control holding the window's
// keyboard (a grid's cell, a figure box) is left by its leave rule, whether
// or not the command takes the keyboard: a click on a button that takes no
// focus, a button's letter with Alt, a menu's command or a shortcut leave
// the control as a click on a button that takes the focus leaves it. Refused,
// the command does nothing, and the keyboard stays in the refused control
// for the mend typed next.
//
// Buttons need nothing of their window: as soon as one control has a rule,
// every click on a push or tool button that takes no focus, and every
// button's letter, runs the rule of the control holding the keyboard of the
// button's window before the button clicks. A menu's or a shortcut's command
// is connected through connectCommand.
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

// Runs `command` at each trigger of `action`, once the control holding the
// keyboard of `window` has been left for it. Not for a checkable action,
// whose trigger sets its mark before the command would be refused.
void connectCommand(QAction* action, QWidget* window, std::function<void()> command);

} // namespace ui
