/*
 * Checks the helper that steers a line edit's input method: the mode it keeps, the hints and
 * attribute it sets, and when it has a widget to act on.
 */
#include "base/ui/clsIME.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

TEST(clsIME, ModeIsKeptAndLatinModesHintLatinOnly)
{
    QLineEdit box;
    clsIME ime;
    EXPECT_EQ(ime.Init(&box), 1);

    ime.IMEMode(4);
    EXPECT_EQ(ime.IMEMode(), 4);
    EXPECT_FALSE(box.inputMethodHints() & Qt::ImhLatinOnly);
    ime.IMEMode(3);
    EXPECT_EQ(ime.IMEMode(), 3);
    EXPECT_TRUE(box.inputMethodHints() & Qt::ImhLatinOnly);
    // An unknown mode is ignored, so 3 stays.
    ime.IMEMode(9);
    EXPECT_EQ(ime.IMEMode(), 3);
    ime.IMEMode(1);
    EXPECT_FALSE(box.inputMethodHints() & Qt::ImhLatinOnly);
    ime.IMEMode(5);
    EXPECT_TRUE(box.inputMethodHints() & Qt::ImhLatinOnly);
}

TEST(clsIME, SwitchesTheInputMethodOfTheAttachedWindowOnly)
{
    QLineEdit box;
    clsIME ime;
    // Nothing is attached yet, so the box keeps its input method.
    ime.ImeOn(false);
    EXPECT_TRUE(box.testAttribute(Qt::WA_InputMethodEnabled));

    ASSERT_EQ(ime.Init(&box), 1);
    EXPECT_TRUE(ime.ImeOn());
    ime.ImeOn(false);
    EXPECT_FALSE(ime.ImeOn());
    EXPECT_FALSE(box.testAttribute(Qt::WA_InputMethodEnabled));
    ime.ImeOn(true);
    EXPECT_TRUE(box.testAttribute(Qt::WA_InputMethodEnabled));

    EXPECT_EQ(ime.Destory(), 1);
    // The first call let go of the box; a second finds nothing to release.
    EXPECT_EQ(ime.Destory(), 0);
    ime.ImeOn(false);
    EXPECT_TRUE(box.testAttribute(Qt::WA_InputMethodEnabled));

    // A label takes no text, and Init refuses it as it refuses null.
    QLabel label;
    EXPECT_EQ(ime.Init(&label), 0);
    EXPECT_EQ(ime.Init(nullptr), 0);
}
