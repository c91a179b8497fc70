/*
 * Works the dialog that edits a table of items through its own widgets and checks the list, the
 * count, the messages and the answer it closes with. Each test but the last begins with open, acts
 * through type, pick and click, and reads the outcome from GetItems and OkFlag. Messages are
 * caught by ScriptedMessages, and the reply to a question has to be set with answer before the
 * click or key that brings the question up.
 */
#include "base/ui/frmItemEdit.h"

#include "FormTesting.h"
#include "ScriptedMessages.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ItemEditTest : public ::testing::Test
{
protected:
    // Set up as the main window's table editing does, then shown.
    void open(const QStringList& items, int maxItems = 50)
    {
        // A test may call this again: the new dialog replaces the old one, and with it go its
        // items, its add type and its record of changes.
        dlg = std::make_unique<frmItemEdit>();
        // The maximum must be set before the items, since AddItems cuts its list to it.
        dlg->MaxItems(maxItems);
        dlg->AddItems(items);
        dlg->setWindowTitle(QStringLiteral("単位名テーブル登録"));
        // The most bytes an item may have: eight, or four fullwidth characters.
        dlg->SetControl(8);
        dlg->CenterForm();
        dlg->show();
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    }

    // The helpers find widgets by object name and use the result unchecked; findChild gives null
    // for an unknown name, so a widget renamed in the dialog must be renamed here too.
    QLineEdit* input() const { return dlg->findChild<QLineEdit*>("txtItemInp"); }
    QListWidget* list() const { return dlg->findChild<QListWidget*>("lstItem"); }
    QPushButton* button(const char* name) const { return dlg->findChild<QPushButton*>(name); }
    QString countText() const { return dlg->findChild<QLabel*>("txtItemCount")->text(); }
    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }

    void type(const QString& text) const
    {
        input()->setFocus();
        input()->clear();
        formtesting::typeText(input(), text);
    }
    void pick(int row) const
    {
        // Clicks the middle of the row in the viewport, whose coordinates visualItemRect uses, so
        // that the row is chosen the way a user chooses it.
        QListWidgetItem* item = list()->item(row);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualItemRect(item).center());
    }

    // Declared before the dialog and so destroyed after it: a message is still caught while the
    // dialog goes.
    ScriptedMessages messages;
    std::unique_ptr<frmItemEdit> dlg;
};

} // namespace

TEST_F(ItemEditTest, AddingPutsTheItemWhereAddTypeSays)
{
    open({});
    type("佐藤");
    click("cmdAdd");
    EXPECT_EQ(dlg->GetItems(), QStringList{"佐藤"});
    EXPECT_EQ(countText(), "登録数 : 1");
    // The input is emptied and keeps the keyboard, ready for the next item.
    EXPECT_TRUE(input()->text().isEmpty());
    EXPECT_TRUE(input()->hasFocus());
    type("鈴木");
    click("cmdAdd");
    EXPECT_EQ(dlg->GetItems(), QStringList({"鈴木", "佐藤"})) << "type 0 inserts at the top";
    EXPECT_EQ(list()->currentRow(), 0);

    dlg->AddType(1);
    type("田中");
    click("cmdAdd");
    // Type 1 appends, and the selection goes to the new item in row 2.
    EXPECT_EQ(dlg->GetItems(), QStringList({"鈴木", "佐藤", "田中"}));
    EXPECT_EQ(list()->currentRow(), 2);

    dlg->AddType(2);
    pick(1);
    type("高橋");
    click("cmdAdd");
    // Type 2 inserts before the selected row: 佐藤 was in row 1, 高橋 takes that row and 佐藤 moves
    // down.
    EXPECT_EQ(dlg->GetItems(), QStringList({"鈴木", "高橋", "佐藤", "田中"}));
    list()->clearSelection();
    // Type 2 needs a row to insert at; with neither a selection nor a current row the item is
    // refused and the list keeps its four.
    list()->setCurrentRow(-1);
    type("伊藤");
    click("cmdAdd");
    EXPECT_EQ(messages.lastPrompt(), "挿入位置が解決できません");
    EXPECT_EQ(messages.shown().last().icon, msg::Icon::Exclamation);
    EXPECT_EQ(dlg->GetItems().size(), 4);
}

TEST_F(ItemEditTest, DuplicatesAndOverflowAreRefused)
{
    open({"m", "kg"}, 3);
    type("kg");
    click("cmdAdd");
    EXPECT_EQ(messages.lastPrompt(), "重複した内容は追加できません");
    EXPECT_EQ(messages.lastTitle(), "単位名テーブル登録");

    // Updating to a text that is already there is accepted.
    pick(0);
    type("kg");
    click("cmdUpdate");
    // Only adding looks for duplicates, so the list may hold kg twice after an update.
    EXPECT_EQ(dlg->GetItems(), QStringList({"kg", "kg"}));

    type("t");
    click("cmdAdd");
    // t took the third and last place, so m3 meets the maximum.
    type("m3");
    click("cmdAdd");
    EXPECT_EQ(messages.lastPrompt(), "これ以上項目を追加できません");
    EXPECT_EQ(dlg->GetItems().size(), 3);

    // The byte limit holds for typing.
    type(QStringLiteral("立方メートル"));
    // Four characters of two bytes each fill the eight; the rest is not taken.
    EXPECT_EQ(input()->text(), QStringLiteral("立方メー"));

    messages.clear();
    // AddItems replaces what the list held. Of four items the first three are kept and the message
    // tells of the cut.
    dlg->AddItems({"a", "b", "c", "d"});
    EXPECT_EQ(messages.lastPrompt(), "項目数の制限をオーバーしました");
    EXPECT_EQ(messages.shown().last().icon, msg::Icon::Critical);
    EXPECT_EQ(dlg->GetItems(), QStringList({"a", "b", "c"}));
}

TEST_F(ItemEditTest, DeletingSelectsTheNeighbourAndMovingSwaps)
{
    open({"a", "b", "c"});
    // A freshly opened dialog has no row selected, so there is nothing to delete yet.
    click("cmdDel");
    EXPECT_EQ(messages.lastPrompt(), "リストから選択してください");

    pick(2);
    click("cmdMove_1");
    EXPECT_EQ(dlg->GetItems(), QStringList({"a", "b", "c"})) << "the last item cannot move down";
    click("cmdMove_0");
    EXPECT_EQ(dlg->GetItems(), QStringList({"a", "c", "b"}));
    // The selection follows the moved item, so that pressing the button again would move the same
    // one.
    EXPECT_EQ(list()->currentRow(), 1);

    pick(2);
    click("cmdDel");
    EXPECT_EQ(dlg->GetItems(), QStringList({"a", "c"}));
    EXPECT_EQ(list()->currentRow(), 1) << "the new last item";
    // Deletes c, on which the selection came to rest after the last deletion; only a is left.
    click("cmdDel");
    pick(0);
    click("cmdDel");
    EXPECT_TRUE(dlg->GetItems().isEmpty());
    EXPECT_EQ(list()->selectedItems().size(), 0);
    // With no items there is nothing to move, and both buttons are switched off.
    EXPECT_FALSE(button("cmdMove_0")->isEnabled());
    EXPECT_FALSE(button("cmdMove_1")->isEnabled());
    EXPECT_EQ(countText(), "登録数 : 0");
}

TEST_F(ItemEditTest, ClosingAsksOnlyAfterChangesAndCancelKeepsTheDialog)
{
    open({"a"});
    click("cmdEnd");
    EXPECT_EQ(messages.count(), 0);
    // The dialog closed without asking, so there is no answer to report.
    EXPECT_EQ(dlg->OkFlag(), -1);
    EXPECT_FALSE(dlg->isVisible());

    open({"a"});
    dlg->EndAlartMsg(QStringLiteral("単位名テーブルを更新しますか？"));
    type("b");
    click("cmdAdd");
    messages.answer(vbCancel);
    click("cmdEnd");
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(messages.lastPrompt(), "単位名テーブルを更新しますか？");
    EXPECT_EQ(messages.shown().last().buttons, msg::Buttons::YesNoCancel);
    EXPECT_EQ(messages.shown().last().icon, msg::Icon::Question);
    messages.answer(vbYes);
    // Escape closes by the same way as the button: it asks the question too, and the answer ends
    // up in OkFlag.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->OkFlag(), vbYes);
    EXPECT_EQ(dlg->GetItems(), QStringList({"b", "a"}));

    // Without Validate the question comes even without a change.
    open({"a"});
    dlg->Validate(false);
    messages.answer(vbNo);
    click("cmdEnd");
    EXPECT_EQ(dlg->OkFlag(), vbNo);
}

TEST_F(ItemEditTest, EnterMovesOnAndTheModalShowReturnsTheAnswer)
{
    frmItemEdit dlg;
    dlg.AddItems({"a", "b"});
    int answer = 0;
    // showModal does not return until the dialog closes, so the steps are queued beforehand and
    // run inside its event loop.
    QTimer::singleShot(0, &dlg, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
        auto* box = dlg.findChild<QLineEdit*>("txtItemInp");
        box->setFocus();
        formtesting::typeText(box, "c");
        QTest::keyClick(box, Qt::Key_Return);
        // From the input, Enter leads to the closing button; from the list, to the update button.
        EXPECT_TRUE(dlg.findChild<QPushButton*>("cmdEnd")->hasFocus());
        auto* list = dlg.findChild<QListWidget*>("lstItem");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_TRUE(dlg.findChild<QPushButton*>("cmdUpdate")->hasFocus());
        EXPECT_TRUE(dlg.findChild<QPushButton*>("cmdMove_0")->isEnabled());
        // Adding c is the change that makes the closing button ask, and the answer given there is
        // what showModal returns.
        QTest::mouseClick(dlg.findChild<QPushButton*>("cmdAdd"), Qt::LeftButton);
        messages.answer(vbNo);
        QTest::mouseClick(dlg.findChild<QPushButton*>("cmdEnd"), Qt::LeftButton);
    });
    // Should a step above fail to close the dialog, this ends it after five seconds with 0, so the
    // test fails on the answer instead of hanging.
    QTimer::singleShot(5000, &dlg, [&] { dlg.done(0); });
    answer = dlg.showModal();
    EXPECT_EQ(answer, vbNo);
}
