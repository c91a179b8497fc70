/*
 * Checks on bare Qt widgets, without a dialog, how PushHistoryItem reorders and trims a combo
 * box's list and how TxtHanten selects a text.
 */
#include "pricelib/ui/IF_VRK.h"

#include "FormTesting.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using formtesting::itemsOf;

TEST(IF_VRK, PushHistoryItemMovesAListedTextUpAndSelectsIt)
{
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({"B", "A", "C"});
    // Starts on C at index 2, so bringing A to index 0 does change the index; the counter,
    // connected after the setup, must still stay at 0 because the move is silent.
    combo.setCurrentIndex(2);
    int changes = 0;
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { ++changes; });

    IF_VRK::PushHistoryItem(&combo, "A", 10);
    EXPECT_EQ(itemsOf(combo), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(changes, 0);

    IF_VRK::PushHistoryItem(&combo, "  ", 10);
    IF_VRK::PushHistoryItem(&combo, "", 10);
    EXPECT_EQ(itemsOf(combo), (QStringList{"A", "B", "C"}));
}

// With ten entries and a maximum of 10, D enters at the top and 10 falls off the end, which leaves
// 9 last. The text stays D while the index is -1: a typed text is kept without selecting the equal
// item.
TEST(IF_VRK, PushHistoryItemOnAFullListDropsTheOldestAndKeepsTheTypedText)
{
    QComboBox combo;
    combo.setEditable(true);
    for (int i = 1; i <= 10; ++i)
        combo.addItem(QString::number(i));
    combo.setEditText("D");

    IF_VRK::PushHistoryItem(&combo, "D", 10);
    ASSERT_EQ(combo.count(), 10);
    EXPECT_EQ(combo.itemText(0), "D");
    EXPECT_EQ(combo.itemText(9), "9");
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.currentText(), "D");

    // Without a maximum the list only grows.
    IF_VRK::PushHistoryItem(&combo, "E", 0);
    EXPECT_EQ(combo.count(), 11);
}

TEST(IF_VRK, TxtHantenSelectsTheWholeText)
{
    QLineEdit box("ｺﾝｸﾘｰﾄ 18-8-40");
    // The caret starts inside the text with nothing selected, so a selection from 0 has to come
    // from the call.
    box.setCursorPosition(3);
    IF_VRK::TxtHanten(&box);
    EXPECT_EQ(box.selectionStart(), 0);
    EXPECT_EQ(box.selectedText(), box.text());
}

} // namespace
