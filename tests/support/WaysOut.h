#pragma once

#include "FormTesting.h"
#include "ModalMessages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The ways a user leaves a window while one of its boxes holds a figure that
// the box refuses: its cancel control (ｷｬﾝｾﾙ, 閉じる), Esc where the focus is,
// the title bar's close. Each is to pass at the first click or key, asking
// only the window's own closing question where it has one. Messages are
// answered in the programs' own box, which takes the keyboard while it is
// open.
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
    ModalMessages::settle();
}

// What the user does with the figure typed, before taking the way out.
enum class Before {
    // Nothing: the box is left by the way out itself.
    Nothing,
    // Tab, which a refusal answers by putting the focus back in the box.
    Tab,
    // A turn to another window and back, which leaves no box.
    Switch,
};

inline constexpr std::array<Before, 3> kEveryBefore = {Before::Nothing, Before::Tab,
                                                       Before::Switch};

inline const char* nameOf(Before before)
{
    switch (before) {
    case Before::Nothing:
        return "at once";
    case Before::Tab:
        return "after Tab";
    case Before::Switch:
        return "after another window";
    }
    return "";
}

// Every pair of what comes before and the way out.
inline std::vector<std::pair<Before, Way>> everyWay()
{
    std::vector<std::pair<Before, Way>> pairs;
    for (const Before before : kEveryBefore) {
        for (const Way way : kEveryWay)
            pairs.emplace_back(before, way);
    }
    return pairs;
}

// What the user met on the way out.
struct Outcome
{
    // Shown before the way out was taken.
    QStringList before;
    // Shown by the way out itself.
    QStringList onLeaving;
    bool stayedOpen = false;
    // What came before ended in a refusal (a message with OK alone, not a
    // question), and where the keyboard was once it was answered.
    bool refusedBefore = false;
    QString keyboardBefore;
    bool keyboardInBox = false;
};

inline QStringList promptsSince(const ScriptedMessages& messages, qsizetype from)
{
    QStringList prompts;
    for (qsizetype i = from; i < messages.count(); ++i)
        prompts << messages.shown().at(i).prompt;
    return prompts;
}

// Types the figure into the box of the dialog on screen, does what `before`
// says and takes the way out, with `answering` run just before it (to queue
// the answer to a closing question). A dialog that stays open is left
// through its cancel control, or ended, so that the test goes on.
inline Outcome tryToLeave(QDialog* dialog, QLineEdit* box, QAbstractButton* cancel,
                          const QString& figure, Before before, Way way,
                          const ModalMessages& messages,
                          const std::function<void()>& answering = {})
{
    Outcome outcome;
    typeInto(box, figure);
    qsizetype seen = messages.count();
    if (before == Before::Tab) {
        QTest::keyClick(box, Qt::Key_Tab);
        ModalMessages::settle();
    } else if (before == Before::Switch) {
        switchAwayAndBack(dialog);
    }
    outcome.before = promptsSince(messages, seen);
    outcome.refusedBefore =
        messages.count() > seen && messages.shown().last().buttons == msg::Buttons::Ok;
    outcome.keyboardBefore = keyboardHolder();
    // An editable list's box hands its focus to the list.
    const QWidget* holder = QApplication::focusWidget();
    outcome.keyboardInBox = holder && (holder == box || holder == box->focusProxy());
    seen = messages.count();
    if (answering)
        answering();
    leave(dialog, cancel, way);
    outcome.onLeaving = promptsSince(messages, seen);
    outcome.stayedOpen = dialog->isVisible();
    if (outcome.stayedOpen)
        cancel->click();
    if (dialog->isVisible())
        dialog->done(QDialog::Rejected);
    return outcome;
}

// A dialog of a table of such tests.
using Step = std::function<void(QDialog*, QLineEdit*, QAbstractButton*)>;
struct Dialog
{
    const char* name;
    // Typed into the box: what the box refuses, or what its leaving asks
    // about.
    QString figure;
    // What Tab leaving the box says; empty: nothing.
    QString onTab;
    // The closing question every way out asks, where the dialog has one.
    QStringList closing;
    // Opens the dialog as its caller does, runs the step on it and checks
    // what it left behind.
    std::function<void(const Step&)> run;
    // Queues the answer to the closing question.
    std::function<void()> answering = {};
    // The ways that close the dialog; the others leave it open, saying
    // nothing.
    std::vector<Way> closingWays = {kEveryWay.begin(), kEveryWay.end()};
};

// Expects each way out, at once, after Tab and after another window, to
// pass as the dialog says.
inline void expectEveryWayPasses(const Dialog& dialog, const ModalMessages& messages)
{
    for (const auto& [before, way] : everyWay()) {
        SCOPED_TRACE(std::string(dialog.name) + ", " + nameOf(before) + ", " + nameOf(way));
        Outcome out;
        dialog.run([&](QDialog* d, QLineEdit* box, QAbstractButton* cancel) {
            out =
                tryToLeave(d, box, cancel, dialog.figure, before, way, messages, dialog.answering);
        });
        const bool asked = before == Before::Tab && !dialog.onTab.isEmpty();
        EXPECT_EQ(out.before, asked ? QStringList{dialog.onTab} : QStringList());
        // A refusal where the box was left gives the keyboard back to the box,
        // to mend it.
        if (out.refusedBefore) {
            EXPECT_TRUE(out.keyboardInBox)
                << "the keyboard is in " << out.keyboardBefore.toStdString();
        }
        EXPECT_EQ(out.onLeaving, dialog.closing);
        const bool closes = std::find(dialog.closingWays.begin(), dialog.closingWays.end(), way) !=
                            dialog.closingWays.end();
        EXPECT_EQ(out.stayedOpen, !closes);
    }
}

} // namespace waysout
