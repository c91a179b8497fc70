#pragma once

#include "FormTesting.h"
#include "ModalMessages.h"

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

// A figure refused where its box is left, mended the way the user does it:
// the figure typed, the box left with Tab, the message answered in the
// programs' own box, which takes the keyboard while it is open, the mend
// typed at once where the keyboard then is, and the box left again. Header
// only, for the window tests of every box that refuses what it holds where it
// is left.
namespace boxmending {

// The box, or the list whose editable box it is, holds the keyboard.
inline bool keyboardIn(const QLineEdit* box)
{
    const QWidget* holder = QApplication::focusWidget();
    return holder && (holder == box || holder == box->focusProxy());
}

// Types `refused` over the box and leaves it with Tab: one message
// (containing `refusal`), the box keeps what was typed, selected, with the
// keyboard. Then types `mend` and leaves with Tab: no message, and the box
// shows `mended`.
inline void expectTheMendLandsInTheRefusedBox(QLineEdit* box, const ModalMessages& messages,
                                              const QString& refused, const QString& refusal,
                                              const QString& mend, const QString& mended)
{
    const qsizetype shown = messages.count();
    formtesting::typeAndLeave(box, refused);
    ASSERT_EQ(messages.count(), shown + 1);
    EXPECT_TRUE(messages.lastPrompt().contains(refusal)) << messages.lastPrompt().toStdString();
    EXPECT_TRUE(keyboardIn(box)) << "the keyboard is in " << keyboardHolder().toStdString();
    EXPECT_EQ(box->text(), refused);
    EXPECT_EQ(box->selectedText(), box->text());

    // What the user types next goes where the keyboard is.
    formtesting::typeText(QApplication::focusWidget(), mend);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ModalMessages::settle();
    EXPECT_EQ(messages.count(), shown + 1) << messages.lastPrompt().toStdString();
    EXPECT_EQ(box->text(), mended);
}

// The other way a user leaves a box: a click on another control of the
// window. The refusal's message comes up while the click is still being
// taken, the clicked control already holding the focus, and it is to that
// control that the window, active again, would give the keyboard.
//
// Enters the box with a click, types `refused` over it and clicks
// `elsewhere`: one message (containing `refusal`), the box keeps what was
// typed, selected, with the keyboard. Then types `mend` where the keyboard is
// and clicks `elsewhere` again: no message, the box shows `mended` and the
// keyboard has gone where the click took it.
inline void expectTheMendLandsInTheBoxLeftByAClick(QLineEdit* box, QWidget* elsewhere,
                                                   const ModalMessages& messages,
                                                   const QString& refused, const QString& refusal,
                                                   const QString& mend, const QString& mended)
{
    QWidget* window = box->window();
    window->show();
    QApplication::setActiveWindow(window);
    QTest::mouseClick(box, Qt::LeftButton);
    ModalMessages::settle();
    const qsizetype shown = messages.count();
    ASSERT_TRUE(keyboardIn(box)) << "the click left the keyboard in "
                                 << keyboardHolder().toStdString();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    formtesting::typeText(box, refused);
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    ModalMessages::settle();
    ASSERT_EQ(messages.count(), shown + 1);
    EXPECT_TRUE(messages.lastPrompt().contains(refusal)) << messages.lastPrompt().toStdString();
    EXPECT_TRUE(keyboardIn(box)) << "the keyboard is in " << keyboardHolder().toStdString();
    EXPECT_EQ(box->text(), refused);
    EXPECT_EQ(box->selectedText(), box->text());

    formtesting::typeText(QApplication::focusWidget(), mend);
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    ModalMessages::settle();
    EXPECT_EQ(messages.count(), shown + 1) << messages.lastPrompt().toStdString();
    EXPECT_EQ(box->text(), mended);
    EXPECT_FALSE(keyboardIn(box)) << "the keyboard stayed in the mended box";
}

} // namespace boxmending
