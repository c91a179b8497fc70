/*
 * Checks the helpers that keep a history of recent entries in a combo box or a list widget. The
 * push cases run on both kinds with a maximum of three. The transfer steps share one TblList, so
 * each builds on what the step before left in it.
 */
#include "design/ui/VrkSekkeiComUi.h"

#include "FormTesting.h"

#include "job/core/VrkTables.h"

#include <QComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

using formtesting::itemsOf;

// Overloads the imported itemsOf, so a list is read by the same call as a combo box.
QStringList itemsOf(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

TEST(PushHistoryItemTest, NewestFirstWithoutDuplicatesWithinTheMaximum)
{
    const struct
    {
        QStringList before;
        QString pushed;
        QStringList after;
    } cases[] = {
        {{"B", "A", "C"}, "A", {"A", "B", "C"}},
        {{"A", "B", "C"}, "D", {"D", "A", "B"}},
        {{"X", "X", "Y"}, "X", {"X", "Y"}},
        {{"A", "B"}, "", {"A", "B"}},
    };
    // Pushing D onto A, B, C drops C at the maximum; pushing X onto X, X, Y removes both old
    // copies.
    for (const auto& c : cases) {
        QComboBox box;
        box.setEditable(true);
        box.addItems(c.before);
        VrkSekkeiCom::PushHistoryItem(c.pushed, box, 3);
        EXPECT_EQ(itemsOf(box), c.after) << c.pushed.toStdString();
        if (!c.pushed.isEmpty()) {
            EXPECT_EQ(box.currentIndex(), 0);
            EXPECT_EQ(box.currentText(), c.pushed);
        }

        QListWidget list;
        list.addItems(c.before);
        VrkSekkeiCom::PushHistoryItem(c.pushed, list, 3);
        EXPECT_EQ(itemsOf(list), c.after) << c.pushed.toStdString();
        if (!c.pushed.isEmpty()) {
            EXPECT_EQ(list.currentRow(), 0);
        }
    }
}

TEST(TransferHistoryListTest, CopiesAtMostTheMaximumEitherWay)
{
    TblList history;
    history.Item = {"1", "2", "3", "4"};
    QComboBox box;
    // Must be gone afterwards: mode 1 replaces the widget's entries.
    box.addItem("old");
    VrkSekkeiCom::TransferHistoryList(1, history, box, 3);
    EXPECT_EQ(itemsOf(box), (QStringList{"1", "2", "3"}));

    // The box now holds four entries, so mode 2 takes back 0, 1, 2 and drops 3.
    box.insertItem(0, "0");
    VrkSekkeiCom::TransferHistoryList(2, history, box, 3);
    EXPECT_EQ(history.Item, (QStringList{"0", "1", "2"}));
    EXPECT_EQ(history.Cnt(), 3);

    QListWidget list;
    VrkSekkeiCom::TransferHistoryList(1, history, list, 10);
    EXPECT_EQ(itemsOf(list), history.Item);
    VrkSekkeiCom::TransferHistoryList(3, history, list, 10);
    EXPECT_EQ(history.Cnt(), 3) << "any other mode does nothing";
}

} // namespace
