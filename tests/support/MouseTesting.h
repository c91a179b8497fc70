#pragma once

#include "ModalMessages.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

// Clicks and right-clicks as the platform delivers them: to the widget under
// the pointer (an item view's viewport), spontaneous, so that Qt first gives
// the keyboard to the control a click takes it to, as on a display. A
// message a click brings is answered, and the keyboard has gone where the
// desktop gives it back, before the next.
namespace mousetesting {

inline void send(QWidget* target, QEvent::Type type, Qt::MouseButton button, QPoint at,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, modifiers);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event);
}

inline void click(QWidget* target, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    send(target, QEvent::MouseButtonPress, Qt::LeftButton, at, modifiers);
    send(target, QEvent::MouseButtonRelease, Qt::LeftButton, at, modifiers);
    ModalMessages::settle();
}

// The press, the context-menu event the platform sends with it, and the
// release.
inline void rightClick(QWidget* target, QPoint at)
{
    send(target, QEvent::MouseButtonPress, Qt::RightButton, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QSpontaneKeyEvent::setSpontaneous(&menu);
    QApplication::instance()->notify(target, &menu);
    send(target, QEvent::MouseButtonRelease, Qt::RightButton, at);
    ModalMessages::settle();
}

// Where a row or cell of an item view shows, scrolled into view first.
inline QPoint pointOf(QAbstractItemView& view, const QModelIndex& index)
{
    view.scrollTo(index);
    const QRect shown = view.visualRect(index);
    EXPECT_FALSE(shown.isEmpty()) << "row " << index.row() + 1 << ", column " << index.column() + 1
                                  << " does not show";
    return shown.center();
}

inline void click(QAbstractItemView& view, const QModelIndex& index)
{
    click(view.viewport(), pointOf(view, index));
}

inline void rightClick(QAbstractItemView& view, const QModelIndex& index)
{
    rightClick(view.viewport(), pointOf(view, index));
}

// The pop-up menu open now, if any.
inline QMenu* openMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Chooses the item of the open pop-up menu with a click, as the user does;
// fails the test when no menu is open or the item is not in it.
inline void choose(QAction* item)
{
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr) << "no menu opened";
    ASSERT_TRUE(menu->actions().contains(item)) << item->text().toStdString();
    const QPoint at = menu->actionGeometry(item).center();
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    ModalMessages::settle();
}

} // namespace mousetesting
