#pragma once

#include "BoxMending.h"
#include "FormTesting.h"
#include "ModalMessages.h"

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

// The other way a user leaves a box: a click on another control of the
// window. The refusal's message comes up while the click is still being
// taken, the clicked control already holding the focus, and it is to that
// control that the window, active again, would give the keyboard.
namespace boxmending {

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
