#pragma once

class QWidget;

namespace ui {

// The keyboard given back to a box or cell that refused what it held: the
// message box took the keyboard, and the window, active again, gives it to
// whichever control it picks. Moving it back is the program's doing, not the
// user's: the control it leaves was not left by the user and reads nothing
// (see isGivingKeyboardBack).
void giveKeyboardTo(QWidget* target);

// A focus change now is the keyboard being given back.
[[nodiscard]] bool isGivingKeyboardBack();

// The control whose click took the focus from a box or cell that then refused
// what it held: the click does nothing else. Its press (and the release the
// message box left it) are held from it until the event loop has the control
// again, so that a command never runs on a figure it was refused, and a
// button is not left pressed.
void holdClick(QWidget* control);

} // namespace ui
