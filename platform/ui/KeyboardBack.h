#pragma once

class QWidget;

namespace ui {

// The keyboard given back to a box or cell that refused what it held: the
// message box took the keyboard, and the window, active again, gives it to
// whichever control it picks. Moving it back is the program's doing, not the
// user's: the control it leaves was not left by the user and reads nothing
// (see isGivingKeyboardBack).
void giveKeyboardTo(QWidget* target);

// Brings the tab pages the control stands on to the front, for the keyboard
// to come back to it: a box or cell refused as the user turned to another
// page of its window (a click or the wheel on the tab bar, which take no
// focus, turn the page and take the keyboard with it) keeps its page. False
// when the control is still not shown.
[[nodiscard]] bool showPagesOf(QWidget* control);

// A focus change now is the keyboard being given back.
[[nodiscard]] bool isGivingKeyboardBack();

// The control whose click took the focus from a box or cell that then refused
// what it held: the click does nothing else. Its press (and the release the
// message box left it) are held from it, and from every widget within it
// (an item view's viewport), so that a command never runs on a figure it was
// refused, a list or tree does not move its current item, and a button is
// not left pressed. The turn of the mouse wheel that gave a list or spin box
// the focus is held alike. The hold ends with the refusal: at that click's
// release, as the event loop has the control again, or at the press of the
// user's next click, whichever comes first.
void holdClick(QWidget* control);

} // namespace ui
