#pragma once

#include "FormTesting.h"
#include "ModalMessages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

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

// The box, left, refused once since `shown` messages: the message contains
// `refusal`, and the box keeps what was typed, selected, with the keyboard.
inline void expectRefusedOnce(const QLineEdit* box, const ModalMessages& messages, qsizetype shown,
                              const QString& refused, const QString& refusal)
{
    ASSERT_EQ(messages.count(), shown + 1);
    EXPECT_TRUE(messages.lastPrompt().contains(refusal)) << messages.lastPrompt().toStdString();
    EXPECT_TRUE(keyboardIn(box)) << "the keyboard is in " << keyboardHolder().toStdString();
    EXPECT_EQ(box->text(), refused);
    EXPECT_EQ(box->selectedText(), box->text());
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
    ASSERT_NO_FATAL_FAILURE(expectRefusedOnce(box, messages, shown, refused, refusal));

    // What the user types next goes where the keyboard is.
    formtesting::typeText(QApplication::focusWidget(), mend);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ModalMessages::settle();
    EXPECT_EQ(messages.count(), shown + 1) << messages.lastPrompt().toStdString();
    EXPECT_EQ(box->text(), mended);
}

// Enters the box with a click, as a user does, its window the active one, and
// types `typed` over what it holds, without leaving it.
inline void clickInAndType(QLineEdit* box, const QString& typed)
{
    QWidget* window = box->window();
    window->show();
    QApplication::setActiveWindow(window);
    QTest::mouseClick(box, Qt::LeftButton);
    ModalMessages::settle();
    ASSERT_TRUE(keyboardIn(box)) << "the click left the keyboard in "
                                 << keyboardHolder().toStdString();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    formtesting::typeText(box, typed);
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
    const qsizetype shown = messages.count();
    ASSERT_NO_FATAL_FAILURE(clickInAndType(box, refused));
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    ModalMessages::settle();
    ASSERT_NO_FATAL_FAILURE(expectRefusedOnce(box, messages, shown, refused, refusal));

    formtesting::typeText(QApplication::focusWidget(), mend);
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    ModalMessages::settle();
    EXPECT_EQ(messages.count(), shown + 1) << messages.lastPrompt().toStdString();
    EXPECT_EQ(box->text(), mended);
    EXPECT_FALSE(keyboardIn(box)) << "the keyboard stayed in the mended box";
}

// The mouse wheel turned over a list of the window while the box holds what
// it refuses. On a display the list takes the keyboard first (it takes the
// focus by the wheel), so the box is left by that turn, and the turn does
// nothing else. A list turned by it acts as a click on it does.
//
// Enters the box with a click, types `refused` over it and turns the wheel
// one notch down over `list`: one message (containing `refusal`), the list
// not turned, the box keeps what was typed, selected, with the keyboard.
// Then types `mend` where the keyboard is and turns the wheel again: no
// message, the box shows `mended` and the list has turned to its next entry.
inline void expectTheWheelOverTheListDoesNothingElse(QLineEdit* box, QComboBox* list,
                                                     const ModalMessages& messages,
                                                     const QString& refused, const QString& refusal,
                                                     const QString& mend, const QString& mended)
{
    ASSERT_LT(list->currentIndex() + 1, list->count()) << "no entry for the wheel to turn to";
    const int entry = list->currentIndex();
    const qsizetype shown = messages.count();
    ASSERT_NO_FATAL_FAILURE(clickInAndType(box, refused));
    formtesting::turnWheel(list);
    ASSERT_NO_FATAL_FAILURE(expectRefusedOnce(box, messages, shown, refused, refusal));
    EXPECT_EQ(list->currentIndex(), entry) << "the wheel turned the list";

    formtesting::typeText(QApplication::focusWidget(), mend);
    formtesting::turnWheel(list);
    EXPECT_EQ(messages.count(), shown + 1) << messages.lastPrompt().toStdString();
    EXPECT_EQ(box->text(), mended);
    EXPECT_EQ(list->currentIndex(), entry + 1) << "the wheel did not turn the list";
}

// A click on an item view (a tree, a list, a grid) while the box holds what
// it refuses: the view takes the keyboard, and the box refuses once; the
// click, which Qt delivers to the view's viewport, does nothing else, whether
// its release comes or the message box takes it (on a display the user lets
// go of the button while the message is up). The view's current item moved
// beside the refused box.
//
// Enters the box with a click, types `refused` over it and clicks `target`
// (then only presses on it): one message (containing `refusal`) each time,
// the view's current item not moved, the box keeps what was typed, with the
// keyboard, and `whileRefused`, if given, checks what else the window
// shows. Then types `mend` where the keyboard is and clicks `target` again:
// no message, and the view's current item is `target`.
inline void expectAClickOnTheViewDoesNothingElse(QLineEdit* box, QAbstractItemView* view,
                                                 const QModelIndex& target,
                                                 const ModalMessages& messages,
                                                 const QString& refused, const QString& refusal,
                                                 const QString& mend,
                                                 const std::function<void()>& whileRefused = {})
{
    const QModelIndex current = view->currentIndex();
    ASSERT_NE(current, target);
    view->scrollTo(target);
    ASSERT_FALSE(view->visualRect(target).isEmpty()) << "the target is not in view";
    const auto clickTarget = [&](bool releaseLost) {
        view->scrollTo(target);
        const QPoint at = view->visualRect(target).center();
        if (releaseLost)
            QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        ModalMessages::settle();
    };
    for (const bool releaseLost : {false, true}) {
        SCOPED_TRACE(releaseLost ? "the release lost" : "a click");
        const qsizetype shown = messages.count();
        ASSERT_NO_FATAL_FAILURE(clickInAndType(box, refused));
        clickTarget(releaseLost);
        ASSERT_NO_FATAL_FAILURE(expectRefusedOnce(box, messages, shown, refused, refusal));
        EXPECT_EQ(view->currentIndex(), current) << "the click moved the view's current item";
        if (whileRefused)
            whileRefused();
        formtesting::typeText(QApplication::focusWidget(), mend);
    }
    const qsizetype shown = messages.count();
    clickTarget(false);
    EXPECT_EQ(messages.count(), shown) << messages.lastPrompt().toStdString();
    EXPECT_EQ(view->currentIndex(), target);
}

} // namespace boxmending
