/*
 * Checks on real windows that they open centred at their final size, and that their remembered
 * place does not drift when they are closed maximised again and again. Both checks first wait
 * until a window has come to rest, since on a display its place and state change only some time
 * after they are asked for. Under a window manager, maximising goes through a message to it where
 * the build has xcb; otherwise Qt sets the state directly. Stored places are in twips and are
 * converted to pixels to compare them with what the screen shows.
 */
#include "OnScreen.h"

#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#ifdef VRK_TEST_XCB
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#endif

namespace onscreen {
namespace {

#ifdef VRK_TEST_XCB
// Asks the X server for the number behind a name and waits for the reply. The 0 lets the server
// create the atom if it does not exist yet; a failed request gives XCB_ATOM_NONE. The reply
// belongs to the caller and is released with free().
xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// The message a pager or a title bar's button sends the window manager
// (_NET_WM_STATE of the window manager specification): the program hears of
// the new place and state only from the window manager's answer.
bool askWindowManager(QWidget* window, bool maximised)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = atom(connection, "_NET_WM_STATE");
    // 1 adds the state and 0 removes it. Both directions go in one message, so that the window
    // changes once, not first in height and then in width.
    message.data.data32[0] = maximised ? 1 : 0;
    message.data.data32[1] = atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
    message.data.data32[2] = atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
    message.data.data32[3] = 2; // from a pager or the user, not the program
    // Sent to the root window with the substructure masks, which is where a window manager listens
    // for such requests.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // xcb buffers its requests; without the flush the message could stay in the program. True
    // means only that it was sent, not that the window has changed.
    xcb_flush(connection);
    return true;
}
#endif

QRect pixelsOf(const QRect& twips)
{
    return ui::twipsToPixels(twips);
}

// The corner of the frame with the size of the contents, the pair that move() and resize() take: a
// window moved to (37, 23) reads back as (37, 23) even when a title bar pushes its contents down.
QRect placeOf(const QWidget* window)
{
    return {window->frameGeometry().topLeft(), window->size()};
}

} // namespace

bool onDisplay()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool underWindowManager()
{
    return onDisplay() && qEnvironmentVariable("VRK_TEST_WM") == QLatin1String("openbox");
}

void maximiseAsUser(QWidget* window, bool maximised)
{
#ifdef VRK_TEST_XCB
    if (underWindowManager() && askWindowManager(window, maximised))
        return;
#endif
    window->setWindowState(maximised ? Qt::WindowMaximized : Qt::WindowNoState);
}

// Only the exposure of the window is an expectation here. The later waits may run out without
// failing the test, and the caller's own checks then report the wrong place or state.
void waitUntilSettled(QWidget* window, bool maximised)
{
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    if (!onDisplay()) {
        // Offscreen every answer is at once; what is queued (a grid's
        // opening fit) runs now.
        QTest::qWait(20);
        return;
    }
    // Frame and contents differ once the window manager has put its decoration around the window.
    if (underWindowManager())
        (void)QTest::qWaitFor([window] { return window->frameGeometry() != window->geometry(); },
                              3000);
    (void)QTest::qWaitFor([window, maximised] { return window->isMaximized() == maximised; }, 3000);
    // On a loaded machine the window manager may move a window more than
    // once: the place is read once it has stood still for a while.
    QElapsedTimer waited;
    waited.start();
    QElapsedTimer still;
    still.start();
    QRect last = window->frameGeometry();
    // Ends after 200 ms without a change, or after 5 seconds in all. A move seen at 150 ms
    // restarts the count, so the loop then ends at about 350 ms.
    while (still.elapsed() < 200 && waited.elapsed() < 5000) {
        QTest::qWait(20);
        if (window->frameGeometry() != last) {
            last = window->frameGeometry();
            still.restart();
        }
    }
}

void expectCentredAtFinalSize(QWidget* window)
{
    waitUntilSettled(window);
    const std::string name = window->objectName().toStdString();
    const QSize size = window->size();
    // expandedTo() takes the larger of each dimension: 300 x 200 with a hint of 320 x 180 gives
    // 320 x 200, which differs and fails.
    EXPECT_EQ(size, size.expandedTo(window->minimumSizeHint()))
        << name << ": smaller than its contents";
    // Brings out a resize the layout still has pending, which the next check would otherwise miss.
    if (QLayout* layout = window->layout())
        layout->activate();
    QTest::qWait(20);
    EXPECT_EQ(window->size(), size) << name << ": its size changes after it has appeared";
    const QRect area = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QPoint offset = frame.center() - area.center();
    // A frame larger than the free area cannot be centred in it, so that direction is not judged.
    if (frame.width() <= area.width()) {
        // One pixel is allowed for rounding: in an area 100 wide, a frame 51 wide has its centre 0
        // or 1 off, depending on whether it starts at 24 or 25.
        EXPECT_LE(std::abs(offset.x()), 1) << name << ": " << offset.x() << " px off centre";
    }
    if (frame.height() <= area.height()) {
        EXPECT_LE(std::abs(offset.y()), 1) << name << ": " << offset.y() << " px off centre";
    }
}

void expectStandsStillOverMaximisedClosings(const RememberingWindow& window)
{
    QRect moved;
    window.session([&moved](QWidget* shown) {
        waitUntilSettled(shown);
        // A place off the corner, so that a position lost on the way is not mistaken for the right
        // one.
        shown->move(shown->screen()->availableGeometry().topLeft() + QPoint(37, 23));
        waitUntilSettled(shown);
        // Read before maximising: this is the normal place that each later session must show
        // again.
        moved = placeOf(shown);
        maximiseAsUser(shown, true);
        waitUntilSettled(shown, true);
        EXPECT_TRUE(shown->isMaximized());
    });
    const StoredPlace first = window.stored();
    // A state of -1 marks a window that stores its place but not whether it was maximised.
    const bool keepsState = first.state != -1;
    if (keepsState) {
        EXPECT_EQ(first.state, 2);
    }
    EXPECT_EQ(pixelsOf(first.twips), moved) << "closed maximised, it stores where it was moved to";
    // The rounds below build on this place and would only repeat the failure.
    if (::testing::Test::HasFailure())
        return;
    // Each round compares with the first stored place, not with the round before, so that small
    // shifts add up and show.
    for (int cycle = 1; cycle <= 10; ++cycle) {
        StoredPlace again;
        // A window that keeps its state reopens maximised. It is restored and closed normal here,
        // so that the next session opens normal for both kinds of window.
        if (keepsState) {
            window.session([&](QWidget* shown) {
                waitUntilSettled(shown, true);
                EXPECT_TRUE(shown->isMaximized()) << "cycle " << cycle;
                maximiseAsUser(shown, false);
                waitUntilSettled(shown);
                EXPECT_EQ(placeOf(shown), moved) << "restored, cycle " << cycle;
            });
            again = window.stored();
            EXPECT_EQ(again.state, 0) << "cycle " << cycle;
            EXPECT_EQ(again.twips, first.twips) << "closed normal, cycle " << cycle;
        }
        window.session([&](QWidget* shown) {
            waitUntilSettled(shown);
            EXPECT_EQ(placeOf(shown), moved) << "reopened, cycle " << cycle;
            // Closed maximised again, which leaves the stored state as the next round expects it.
            maximiseAsUser(shown, true);
            waitUntilSettled(shown, true);
        });
        again = window.stored();
        EXPECT_EQ(again.state, first.state) << "cycle " << cycle;
        EXPECT_EQ(again.twips, first.twips) << "closed maximised, cycle " << cycle;
        if (::testing::Test::HasFailure())
            return;
    }
}

} // namespace onscreen
