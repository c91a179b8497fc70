#pragma once

#include <QtCore/qnamespace.h>

class QWidget;

namespace ui {

// What a form's title bar holds and whether its border lets the user resize
// it, as the form was designed. The default is a fixed dialog: a close box
// and system menu (the control box), no minimise or maximise button, a
// border the user cannot drag.
struct WindowChrome
{
    bool controlBox = true;
    bool minButton = false;
    bool maxButton = false;
    bool sizable = false;
};

// The flags of a dialog with that title bar. A dialog has no task-bar entry
// of its own: it stands over its parent, or over the program's other
// windows when it has none.
[[nodiscard]] Qt::WindowFlags dialogFlags(const WindowChrome& chrome);

// Gives the window that title bar and border, for the life of the window.
// - A fixed border keeps the window at the size it has once it has loaded
//   and its layout has taken in its contents, never below what they need;
//   contents that later need more widen it.
// - A window manager may draw its own buttons whatever the window asks for:
//   a window without a minimise button that is minimised all the same comes
//   straight back, so that a modal form never vanishes with its parent.
void setWindowChrome(QWidget* window, const WindowChrome& chrome);

} // namespace ui
