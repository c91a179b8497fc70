#pragma once

#include <QPoint>
#include <QRect>

#include <functional>
#include <ostream>

class QWidget;

// Rectangles as x,y w×h in test messages.
inline void PrintTo(const QRect& r, std::ostream* out)
{
    *out << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

// Windows as they stand on a screen. The tests of window places run
// offscreen and, through run-under-wm.sh, on a virtual X display with a
// window manager and without one: only a window manager frames a window
// after it shows, takes its frame away when it closes and maximises it on
// the user's request.
namespace onscreen {

// On an X display rather than offscreen.
[[nodiscard]] bool onDisplay();
// On an X display whose window manager frames the windows.
[[nodiscard]] bool underWindowManager();

// Maximises or restores the window as its title bar's button does: a request
// to the window manager, which answers with a new place and then a new
// state (offscreen, the platform's own answer).
void maximiseAsUser(QWidget* window, bool maximised);

// Waits until the window has appeared, framed where a window manager frames
// it, in the state asked for, and has stood still a while.
void waitUntilSettled(QWidget* window, bool maximised = false);

// The window stands centred on its screen's free area, along each direction
// it fits in, and at the size it keeps: its layout asks for no other.
void expectCentredAtFinalSize(QWidget* window);

// A window that remembers its place: `session` opens it, runs `whileOpen`
// with the window on screen and closes it as the user does, storing its
// place; `stored` reads what it stored (state 0 normal, 2 maximised, -1 for
// a window that stores no state; the place in twips).
struct StoredPlace
{
    int state = 0;
    QRect twips;
};
struct RememberingWindow
{
    std::function<void(const std::function<void(QWidget*)>& whileOpen)> session;
    std::function<StoredPlace()> stored;
};

// The user moves the window near the screen's corner, maximises it and
// closes it; then, ten times, opens it (maximised), restores it, closes it,
// opens it and maximises and closes it again (a window that stores no state
// opens normal each time). The stored place is the one moved to every time,
// and the restored window stands there.
void expectStandsStillOverMaximisedClosings(const RememberingWindow& window);

} // namespace onscreen
