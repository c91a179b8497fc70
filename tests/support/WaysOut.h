#pragma once

#include "FormTesting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

#include <array>

// The ways a user leaves a window while one of its boxes holds a figure that
// the box refuses: its cancel control (ｷｬﾝｾﾙ, 閉じる), Esc where the focus is,
// the title bar's close. Each is to pass at once, asking only the window's
// own closing question where it has one.
namespace waysout {

enum class Way { Cancel, Esc, TitleBar };

inline constexpr std::array<Way, 3> kEveryWay = {Way::Cancel, Way::Esc, Way::TitleBar};

inline const char* nameOf(Way way)
{
    switch (way) {
    case Way::Cancel:
        return "cancel control";
    case Way::Esc:
        return "Esc";
    case Way::TitleBar:
        return "title bar";
    }
    return "";
}

// Enters the box with a click, as a user does, and types over its text
// without leaving it. The box's window is made the active one first, since
// focus moves only within the active window.
inline void typeInto(QLineEdit* box, const QString& text)
{
    QApplication::setActiveWindow(box->window());
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    formtesting::typeText(box, text);
}

// Turns to another program's window and back, as a user looking something
// up does.
inline void switchAwayAndBack(QWidget* window)
{
    QApplication::setActiveWindow(nullptr);
    QApplication::processEvents();
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
}

// Leaves the window the given way, with one click or key.
inline void leave(QWidget* window, QAbstractButton* cancel, Way way)
{
    switch (way) {
    case Way::Cancel:
        QTest::mouseClick(cancel, Qt::LeftButton);
        break;
    case Way::Esc: {
        QApplication::setActiveWindow(window);
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : window, Qt::Key_Escape);
        break;
    }
    case Way::TitleBar:
        window->close();
        break;
    }
    QApplication::processEvents();
}

} // namespace waysout
