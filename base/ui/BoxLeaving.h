#pragma once

#include <functional>
#include <initializer_list>

class QEvent;
class QLineEdit;
class QWidget;

// Whether the focus leaving a box is a leaving that reads what the box holds.
// A box whose window the user leaves for another window, for a pop-up menu or
// for the menu bar (Alt and a menu's letter) is not left: the focus comes back
// to it, or a menu command leaves it by its rule. Nor is a box left for a
// control that takes nothing of the window, such as ｷｬﾝｾﾙ: a refusal there
// would hold the click that was to close the window, the focus would go back
// to the box, and every further click would be refused the same way. Nor is
// a box a command has just left by its rule, as the command's button takes
// the focus (ui::isLeftForCommand): it was read once.
namespace ui {

// For a box's FocusOut event.
[[nodiscard]] bool leftForReading(const QEvent& focusOut,
                                  std::initializer_list<const QWidget*> passFreely = {});
// For a box read where it is left that the window watches with no event
// filter of its own: `leave` runs where the box is left for reading, as its
// focus event tells, and at Enter in it. Not QLineEdit::editingFinished,
// which comes at every FocusOut without saying what took the focus: a click
// that left a box it then refused would go on. An editable list's box is
// watched through the list, which holds its focus.
void readWhereLeft(QLineEdit* box, std::initializer_list<QWidget*> passFreely,
                   std::function<void()> leave);
// A command of the box's window given while the box holds the keyboard (a
// button's or check box's letter, a menu, a shortcut, a click on a button
// that takes no focus) leaves the box by `leave` first and does nothing when
// it refuses (ui::setLeaveRule); the controls that pass freely act on the box
// as it stands. `leave` is the rule the box's own watch runs where it is left
// for another control: true when the box is left.
void leaveBeforeCommands(QWidget* box, std::initializer_list<QWidget*> passFreely,
                         std::function<bool()> leave);

// After a refusal of what a box held where it was left, its message
// answered: the keyboard comes back to the box, its text selected, so that
// what is typed next mends it. It comes from the event loop, once the focus
// change under way (the Tab, the click elsewhere) and the message box's
// closing have ended: the message box took the keyboard, and the window,
// active again, would give it to the control the user was leaving for. The
// click that took the focus from the box, if one did, does nothing else: the
// message box took its release, which left a button pressed, and its command
// would read the box again. A refusal by the beep alone shows no box and
// leaves the click to go on (byMessage false).
void giveKeyboardBack(QWidget* box, bool byMessage = true);

} // namespace ui
