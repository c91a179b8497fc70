#pragma once

#include "FormTesting.h"

#include <QApplication>
#include <QComboBox>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

// What a user does with a history box of a window: three words typed into the
// combo box, one too long for the history's bytes and left by Tab, one left by
// Enter (or, where Enter stays in the box, by Tab after it), one still being
// typed when close closes the window. The window is shown and active. Gives
// the words the history should then begin with, newest first.
namespace historyscript {

inline QStringList typeLeaveAndClose(QComboBox* box, int bytes, const std::function<void()>& close,
                                     bool enterMovesOn = true)
{
    QWidget* window = box->window();
    const QString longWord = QString(bytes / 2 + 1, u'長');
    formtesting::typeIntoCombo(box, longWord);
    EXPECT_TRUE(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_FALSE(box->hasFocus()) << "Tab moves on";
    const QString cut = QString(bytes / 2, u'長');
    EXPECT_EQ(box->currentText(), cut) << "cut to the history's bytes when left";
    EXPECT_EQ(box->itemText(0), cut) << "at the top of the list when left";

    formtesting::typeIntoCombo(box, QStringLiteral("二期工事"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(window->isVisible());
    if (enterMovesOn) {
        EXPECT_FALSE(box->hasFocus()) << "Enter moves on as Tab does";
    } else {
        EXPECT_TRUE(box->hasFocus()) << "Enter stays in the box";
        EXPECT_EQ(box->currentText(), QStringLiteral("二期工事"));
        QTest::keyClick(box, Qt::Key_Tab);
    }
    EXPECT_EQ(box->itemText(0), QStringLiteral("二期工事"));

    formtesting::typeIntoCombo(box, QStringLiteral("夜間"));
    EXPECT_TRUE(box->hasFocus());
    close();
    EXPECT_FALSE(window->isVisible());
    return {QStringLiteral("夜間"), QStringLiteral("二期工事"), cut};
}

// Closes the dialog that has the focus by Esc, as a user does.
inline void pressEscape()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

} // namespace historyscript
