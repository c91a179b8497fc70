#pragma once

#include "platform/ui/WindowChrome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QSize>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>

inline void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << 'x' << size.height();
}

// A window's title bar and border as its user meets them.
namespace titlebar {

// Expects the window, on screen, to hold in its title bar what its form was
// designed with and to let the user resize it or not as its border says: no
// control box is no close box and no system menu; a fixed border keeps the
// window at one size, never below what its contents need. A window without a
// minimise button that is minimised all the same comes back.
inline void expectAsDesigned(QWidget* window, const ui::WindowChrome& designed)
{
    ASSERT_TRUE(window->isVisible());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_EQ(window->windowType(), Qt::Dialog) << "no task-bar entry of its own";
    EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), designed.controlBox) << "close box";
    EXPECT_EQ(bool(flags & Qt::WindowSystemMenuHint), designed.controlBox) << "system menu";
    EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), designed.minButton) << "minimise";
    EXPECT_EQ(bool(flags & Qt::WindowMaximizeButtonHint), designed.maxButton) << "maximise";
    if (designed.sizable) {
        EXPECT_NE(window->minimumSize(), window->maximumSize()) << "sizable";
    } else {
        EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "fixed border";
        EXPECT_EQ(window->size(), window->maximumSize()) << "fixed border";
    }
    EXPECT_EQ(window->size().expandedTo(window->minimumSizeHint()), window->size())
        << "contents whole";
    if (!designed.minButton) {
        window->setWindowState(window->windowState() | Qt::WindowMinimized);
        EXPECT_TRUE(QTest::qWaitFor([window] { return !window->isMinimized(); }, 2000))
            << "minimised without a minimise button";
    }
}

// Expects the window to close as its user closes it without a close box:
// through the named button, or with Esc (button null) typed where the focus
// is.
inline void expectClosesThrough(QWidget* window, const char* button)
{
    if (button) {
        auto* control = window->findChild<QAbstractButton*>(QString::fromLatin1(button));
        ASSERT_NE(control, nullptr) << button;
        QTest::mouseClick(control, Qt::LeftButton);
    } else {
        QApplication::setActiveWindow(window);
        QWidget* focused = window->focusWidget();
        QTest::keyClick(focused ? focused : window, Qt::Key_Escape);
    }
    EXPECT_TRUE(QTest::qWaitFor([window] { return !window->isVisible(); }, 2000))
        << (button ? button : "Esc");
}

// Runs its argument on a window its caller has opened, while it is open.
using WhileOpen = std::function<void(QDialog*)>;

// Opens the form as a caller that sets nothing does: shown, not modal.
template <typename Form> void shown(const WhileOpen& whileOpen)
{
    Form form;
    form.show();
    whileOpen(&form);
}

struct Window
{
    const char* name;
    // Opens the window as its caller does and runs the argument on it.
    std::function<void(const WhileOpen&)> open;
    ui::WindowChrome designed;
    // The button its user closes it with; null: Esc.
    const char* closeButton;
};

// Opens each window and expects its title bar and border as designed and
// its closing through its own button or Esc.
inline void expectEachAsDesigned(std::initializer_list<Window> windows)
{
    for (const Window& w : windows) {
        SCOPED_TRACE(std::string(w.name) + ' ' + (w.closeButton ? w.closeButton : "Esc"));
        w.open([&w](QDialog* window) {
            expectAsDesigned(window, w.designed);
            expectClosesThrough(window, w.closeButton);
        });
    }
}

} // namespace titlebar
