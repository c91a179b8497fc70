#pragma once

#include "ModalMessages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

#include <cstdlib>

// Driving the forms as a user would.
namespace formtesting {

// Types each character as a key press carrying that text, so that Japanese
// text goes through the same key handling as typed ASCII.
inline void typeText(QWidget* widget, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() ? 2 : 1;
        const QString ch = text.mid(i, n);
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, ch, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, ch, Qt::NoModifier);
        i += n - 1;
    }
}

// Enters an editable combo box by a click into its text, as a user does,
// and types over its text. The keys go to the combo box, which is where a
// user's keys go: it takes the focus of its text box. The window must be the
// active one.
inline void typeIntoCombo(QComboBox* box, const QString& text)
{
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    box->lineEdit()->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
}

// The texts of a combo box's list, top first.
inline QStringList itemsOf(const QComboBox& box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

// Turns the mouse wheel over the control by whole notches, down for a
// negative count, as the platform delivers a turn: one event a notch, to the
// widget under the pointer (an item view's viewport, the box inside a spin
// box), spontaneous, so that Qt first gives the keyboard to the control
// where it takes the focus by the wheel, as on a display. A wheel event sent
// to the control itself moves no focus and leaves no box. The window must be
// the active one; a message a notch brings is answered, and the keyboard has
// gone where the desktop gives it back, before the next.
inline void turnWheel(QWidget* control, int notches = -1, QPoint at = {})
{
    QWidget* window = control->window();
    const QPoint inWindow = control->mapTo(window, at.isNull() ? control->rect().center() : at);
    for (int i = 0; i < std::abs(notches); ++i) {
        QWidget* under = window->childAt(inWindow);
        if (!under)
            under = window;
        QWheelEvent wheel(under->mapFrom(window, inWindow), window->mapToGlobal(inWindow), QPoint(),
                          QPoint(0, notches < 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QApplication::instance()->notify(under, &wheel);
        ModalMessages::settle();
    }
}

template <typename T = QWidget> T* child(const QWidget* form, const char* name)
{
    T* found = form->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

inline void click(const QWidget* form, const char* name)
{
    QTest::mouseClick(child<QAbstractButton>(form, name), Qt::LeftButton);
}

// Types over a box's text and stays in it, as a user does before going
// straight to a button or a menu. The box's window is made the active one
// first, since focus moves only within the active window.
inline void typeOver(QLineEdit* box, const QString& text)
{
    QApplication::setActiveWindow(box->window());
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
}

// Enters a box with Tab, types over its text and leaves it with Tab, as a
// user does. The box's window is shown and made the active one first, since
// focus moves only within the active window.
inline void typeAndLeave(QLineEdit* box, const QString& text)
{
    QWidget* window = box->window();
    window->show();
    QApplication::setActiveWindow(window);
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
    // A message the leaving brings is answered, and the keyboard has gone
    // where the desktop gives it back.
    ModalMessages::settle();
}

} // namespace formtesting

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace formtesting {

// Enters a memo box with Tab, as a user does (so its whole text is
// selected), and types the lines over it, each after the first begun with
// Ctrl+Enter, the line-break key of the forms' memos.
inline void typeMemo(QWidget* memo, const QStringList& lines)
{
    // Focus changes reach a window only while it is the active one.
    QApplication::setActiveWindow(memo->window());
    memo->setFocus(Qt::TabFocusReason);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
        typeText(memo, lines[i]);
    }
}

// What a form's memo stores: shown and left as it was, a memo keeps the
// breaks it was stored with (CR LF from the original editors, LF from this
// system's earlier versions); lines typed over it end in CR LF, the breaks
// the prints split on.
struct MemoCase
{
    QString stored;
    QStringList typed; // none: the memo is left as shown
    QString saved;
};
inline QList<MemoCase> memoCases()
{
    return {
        {QStringLiteral("一行目\r\n二行目"), {}, QStringLiteral("一行目\r\n二行目")},
        {QStringLiteral("一行目\n二行目"), {}, QStringLiteral("一行目\n二行目")},
        {QStringLiteral("古いメモ"),
         {QStringLiteral("一行目"), QStringLiteral("二行目")},
         QStringLiteral("一行目\r\n二行目")},
    };
}

// Shows a window and waits until it is the active one, as the user's window
// is: a message box gives the keyboard back to the active window when it
// closes.
inline void showActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Runs `act` on the modal dialog the next command opens, once it is shown.
// A dialog the actions leave open fails the test and is ended, so a failing
// test cannot hang.
inline void whenModal(std::function<void(QDialog*)> act)
{
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog";
            return;
        }
        act(dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "modal dialog left open";
            dialog->done(0);
        }
    });
}

} // namespace formtesting
