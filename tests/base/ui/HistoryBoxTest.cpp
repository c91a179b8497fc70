/*
 * Drives a search box that remembers its words, by keys, clicks and focus changes, and reads back
 * its list, its text and who holds the keyboard. The fixture sets the box between two line edits,
 * so that leaving it in either direction has somewhere to go. Leaving is the event most tests turn
 * on: it gives the typed word its form and puts it at the top of the list. A history comes in
 * through loadHistory and goes out through storeHistory, whose result tells the caller whether
 * there is something to keep.
 */
#include "base/ui/HistoryBox.h"

#include "FormTesting.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using formtesting::itemsOf;

// A search box between two text boxes on a shown, active form, so that keys
// and focus go where they go for a user.
class HistoryBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&form);
        // Qt's tab order follows the order in which the children are created, so before, box and
        // after must be created in this order for Tab and Enter to lead from the box to after.
        before = new QLineEdit(&form);
        box = new HistoryBox(5, &form);
        after = new QLineEdit(&form);
        layout->addWidget(before);
        layout->addWidget(box);
        layout->addWidget(after);
        form.show();
        form.activateWindow();
        // Only a widget of the active window can hold the focus; without this wait the check of
        // hasFocus below could run too early and fail.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        box->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(box->hasFocus());
    }

    // Owns the layout and the three boxes as their parent, so the pointers below are not to be
    // deleted.
    QWidget form;
    QLineEdit* before = nullptr;
    HistoryBox* box = nullptr;
    QLineEdit* after = nullptr;
};

} // namespace

TEST_F(HistoryBoxTest, EnterMovesOnAndTheWordGoesToTheTop)
{
    box->loadHistory({"ローラ", "ダンプ", "バックホウ"});
    formtesting::typeText(box, QStringLiteral("ダンプ"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(after->hasFocus()) << "Enter moves on as Tab does";
    // Typed at whatever holds the focus: the X must land in after and leave the word in the box as
    // it was.
    formtesting::typeText(QApplication::focusWidget(), QStringLiteral("X"));
    EXPECT_EQ(box->currentText(), QStringLiteral("ダンプ"));
    EXPECT_EQ(after->text(), QStringLiteral("X"));
    EXPECT_EQ(itemsOf(*box), (QStringList{"ダンプ", "ローラ", "バックホウ"}))
        << "an equal entry moves up instead of being listed twice";
    // ダンプ went from row 1 to row 0, and the current index went with it.
    EXPECT_EQ(box->currentIndex(), 0);

    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(after->hasFocus()) << "the keypad's Enter too";
}

TEST_F(HistoryBoxTest, LeavingByClickOrTabKeepsTheMaximum)
{
    box->loadHistory({"1", "2", "3", "4", "5", "6"});
    EXPECT_EQ(box->count(), 5) << "a history longer than the maximum is cut";
    box->setEditText(QString());
    formtesting::typeText(box, QStringLiteral("クレーン"));
    QTest::mouseClick(before, Qt::LeftButton);
    ASSERT_TRUE(before->hasFocus());
    // クレーン on top makes six, so the last word, 5, drops out; ローラ below pushes out 4 in the same
    // way.
    EXPECT_EQ(itemsOf(*box), (QStringList{"クレーン", "1", "2", "3", "4"}));

    box->setFocus(Qt::MouseFocusReason);
    box->setEditText(QString());
    formtesting::typeText(box, QStringLiteral("ローラ"));
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(itemsOf(*box), (QStringList{"ローラ", "クレーン", "1", "2", "3"}));

    box->setFocus(Qt::MouseFocusReason);
    box->setEditText(QString());
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(box->count(), 5) << "an empty word joins nothing";
}

TEST_F(HistoryBoxTest, OpeningTheListIsNoLeaving)
{
    box->loadHistory({"ローラ"});
    formtesting::typeText(box, QStringLiteral("ダンプ"));
    // The open list holds the keyboard for a while, and the half-typed ダンプ must not be taken for a
    // finished word because of it.
    box->showPopup();
    box->hidePopup();
    EXPECT_EQ(itemsOf(*box), QStringList{"ローラ"});
}

TEST_F(HistoryBoxTest, StoringTakesTheWordBeingTypedAndNeverEmptiesAHistory)
{
    QStringList history{"ローラ", "ダンプ"};
    // A box that was never loaded is empty, and storing that would wipe out the caller's words;
    // false tells the caller that its list was left alone.
    EXPECT_FALSE(box->storeHistory(history)) << "the box never had the history's words";
    EXPECT_EQ(history, (QStringList{"ローラ", "ダンプ"}));

    box->loadHistory(history);
    formtesting::typeText(box, QStringLiteral("クレーン"));
    ASSERT_TRUE(box->storeHistory(history));
    EXPECT_EQ(history, (QStringList{"クレーン", "ローラ", "ダンプ"}))
        << "the window closed while the word was still being typed";
}

TEST_F(HistoryBoxTest, AHistoryTheUserClearedIsStoredEmpty)
{
    QStringList history{"#1_K*2", "#2_K"};
    box->loadHistory(history);
    box->setEditText(QStringLiteral("#3_K"));
    box->clearHistory();
    EXPECT_EQ(box->count(), 0);
    EXPECT_EQ(box->currentText(), QStringLiteral("#3_K")) << "the word shown stays";
    // Storing also takes the word shown, so #3_K has to go first or it would be stored as the only
    // entry.
    box->setEditText(QString());
    ASSERT_TRUE(box->storeHistory(history));
    EXPECT_TRUE(history.isEmpty());

    // Loading ends the cleared state: the list is just as empty as before, but no longer because
    // the user emptied it.
    box->loadHistory({});
    history = {"#1_K*2"};
    EXPECT_FALSE(box->storeHistory(history)) << "a history loaded again is no longer cleared";
}

TEST_F(HistoryBoxTest, TheTextHookLimitsAndSelectsWhatIsTyped)
{
    box->textHook().MaxLength(6);
    box->textHook().SelectText(true);
    box->setEditText(QStringLiteral("ダンプ"));
    // The box has the focus from the set-up, so it is left first; only then does the click count
    // as an entry that selects.
    QTest::keyClick(box, Qt::Key_Tab);
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(box->lineEdit()->selectedText(), QStringLiteral("ダンプ")) << "entered by a click";
    // Typed over the selection. Each kana takes two bytes in code page 932, so three of them fill
    // the six and the last ー is refused.
    formtesting::typeText(box, QStringLiteral("ローラー"));
    EXPECT_EQ(box->currentText(), QStringLiteral("ローラ")) << "six bytes";

    box->textHook().EnterKey(false);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(box->hasFocus()) << "Enter left to the window";
}

TEST_F(HistoryBoxTest, WordFormAndPushOnSearchOnly)
{
    box->setWordForm([](const QString& text) { return text.toUpper(); });
    box->setPushesOnLeaving(false);
    formtesting::typeText(box, QStringLiteral("s001"));
    QTest::keyClick(box, Qt::Key_Tab);
    // The form is applied on leaving even though the push is switched off; the list stays empty
    // until pushWord is called.
    EXPECT_EQ(box->currentText(), QStringLiteral("S001"));
    EXPECT_EQ(box->count(), 0);
    box->pushWord();
    EXPECT_EQ(itemsOf(*box), QStringList{"S001"});
}

TEST_F(HistoryBoxTest, TakesOnlyWhatCodePage932Holds)
{
    formtesting::typeText(box, QStringLiteral("a\U0001F600b〜"));
    // The emoji is dropped, and the wave dash turns into the fullwidth tilde, which is what the
    // code page has in its place.
    EXPECT_EQ(box->currentText(), QStringLiteral("ab～"));
}

// A word joins the history without the blanks around it, so that " ダンプ"
// is never kept beside "ダンプ"; the box goes on showing what it shows.
TEST_F(HistoryBoxTest, AWordJoinsTheHistoryTrimmed)
{
    box->loadHistory({"ダンプ", "ローラ"});
    formtesting::typeText(box, QStringLiteral(" ダンプ "));
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(itemsOf(*box), (QStringList{"ダンプ", "ローラ"}));
    EXPECT_EQ(box->currentText(), QStringLiteral(" ダンプ "));

    box->setEditText(QStringLiteral(" バックホウ"));
    box->pushWord();
    EXPECT_EQ(itemsOf(*box), (QStringList{"バックホウ", "ダンプ", "ローラ"}));
}

// A text the window put in the box (a stored remark) and the user left alone
// stays as it came when the box is left, even past the form the box gives
// what is typed; the history takes it in its own form. What the user types
// or picks takes the form.
TEST_F(HistoryBoxTest, ATextTheUserLeftAloneKeepsItsLength)
{
    box->setWordForm([](const QString& text) { return text.left(4); });
    const QString stored = QStringLiteral("ローラーダンプ");
    box->setEditText(stored);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(box->currentText(), stored);
    // The first four of the seven characters: the form shortens the list's entry while the text
    // shown keeps all seven.
    EXPECT_EQ(itemsOf(*box), QStringList{"ローラー"});

    box->setFocus(Qt::MouseFocusReason);
    box->lineEdit()->selectAll();
    formtesting::typeText(box, QStringLiteral("バックホウ"));
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(box->currentText(), QStringLiteral("バックホ"));

    box->loadHistory({stored});
    box->setFocus(Qt::MouseFocusReason);
    // setCurrentIndex does not emit activated, which Qt sends for a choice made by the user, so
    // the signal is sent by hand to make this count as a pick.
    box->setCurrentIndex(0);
    emit box->activated(0); // picked from the list, as a click on it does
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(box->currentText(), QStringLiteral("ローラー"));
}
