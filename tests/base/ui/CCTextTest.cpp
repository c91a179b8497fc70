#include "base/ui/CCText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>

namespace {

// A form with three boxes, shown and active so that focus moves as it does
// for a user.
class CCTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&form);
        for (QLineEdit*& box : boxes) {
            box = new QLineEdit(&form);
            layout->addWidget(box);
        }
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        text.Hook(boxes[0]);
    }

    // Types each character as a key with that text.
    static void type(QLineEdit* box, const QString& s)
    {
        for (qsizetype i = 0; i < s.size(); ++i) {
            qsizetype n = s.at(i).isHighSurrogate() ? 2 : 1;
            const QString ch = s.mid(i, n);
            QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, ch, Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, ch, Qt::NoModifier);
            i += n - 1;
        }
    }

    void focus(int i) { boxes[i]->setFocus(Qt::TabFocusReason); }

    QWidget form;
    QLineEdit* boxes[3] = {};
    CCText text;
};

} // namespace

TEST_F(CCTextTest, LimitFlagFiltersTypedCharacters)
{
    struct Case
    {
        int flag;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {0, "09-./aＡ", "09-./aＡ"},
        {1, "09-./a１", "09.1"},
        {2, "09-./a", "09./"},
        {3, "09-./a", "09-."},
        {4, "09-./a", "09-."},
        {7, "09-./a", "09-."},
        // What a figure typed is read with, and nothing else.
        {CCText::TypedFigureKeys, "1e-4 ,+()D3Ee/a&H", "1e-4,+()D3Ee"},
        {CCText::TypedFigureKeys, "１ｅ－４，Ｘ", "1ｅ-4，"},
        {9, "09-./a", "09-./a"},
    };
    for (const Case& c : cases) {
        boxes[0]->clear();
        text.LimitFlag(c.flag);
        type(boxes[0], QString::fromUtf8(c.typed));
        EXPECT_EQ(boxes[0]->text(), QString::fromUtf8(c.shown)) << "LimitFlag " << c.flag;
    }
    // Backspace always works.
    text.LimitFlag(1);
    QTest::keyClick(boxes[0], Qt::Key_Backspace);
    EXPECT_EQ(boxes[0]->text(), "09-./");

    // Hook starts over with every character allowed.
    text.Hook(boxes[0]);
    EXPECT_EQ(text.LimitFlag(), 0);
    EXPECT_TRUE(text.EnterKey());
}

// An input method commits a figure in full-width forms ("５" for 5): a box
// that takes figure keys only dropped it, and a price typed with the input
// method on was left empty. The figure filters take each full-width digit,
// point, minus and slash as the key of its own, from a commit, a key or a
// paste; a box of every character keeps what was committed.
TEST_F(CCTextTest, AFigureFilterTakesAFullWidthFigureAsItsKeys)
{
    struct Case
    {
        int flag;
        const char* shown;
    };
    const Case cases[] = {
        {0, "－１２．５／"}, {1, "12.5"},  {2, "12.5/"},        {3, "-12.5"},
        {7, "-12.5"},        {8, "-12.5"}, {9, "－１２．５／"}, {CCText::TypedFigureKeys, "-12.5"}};
    const QString committed = QString::fromUtf8("－１２．５／");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        text.LimitFlag(c.flag);
        boxes[0]->clear();
        QInputMethodEvent commit;
        commit.setCommitString(committed);
        QApplication::sendEvent(boxes[0], &commit);
        EXPECT_EQ(boxes[0]->text(), QString::fromUtf8(c.shown));

        boxes[0]->clear();
        type(boxes[0], committed);
        EXPECT_EQ(boxes[0]->text(), QString::fromUtf8(c.shown));

        boxes[0]->clear();
        QApplication::clipboard()->setText(committed);
        QTest::keySequence(boxes[0], QKeySequence::Paste);
        EXPECT_EQ(boxes[0]->text(), QString::fromUtf8(c.shown));
    }
    // The minus sign of Linux input methods as well.
    text.LimitFlag(7);
    boxes[0]->clear();
    type(boxes[0], QString::fromUtf8("−３"));
    EXPECT_EQ(boxes[0]->text(), "-3");
}

// A conversion an input method commits whole may hold a character a figure
// box refuses (５０００円, ３０ｍ３): each filter takes it as it takes the
// same characters typed one by one, whether the conversion came after a
// composition or was committed alone.
TEST_F(CCTextTest, AFigureFilterTakesAConversionAsItsKeysTyped)
{
    struct Case
    {
        int flag;
        const char* converted;
        const char* shown;
    };
    const Case cases[] = {
        {1, "５０００円", "5000"}, {1, "３０ｍ３", "303"},    {2, "１．５ｍ／ｓ", "1.5/"},
        {3, "－５０円", "-50"},    {7, "－１．５ｍ", "-1.5"}, {8, "延長１２ｍ", "12"},
    };
    for (const Case& c : cases) {
        const QString converted = QString::fromUtf8(c.converted);
        SCOPED_TRACE(std::to_string(c.flag) + " " + c.converted);
        text.LimitFlag(c.flag);
        boxes[0]->clear();
        type(boxes[0], converted);
        EXPECT_EQ(boxes[0]->text(), QString::fromUtf8(c.shown)) << "typed";
        for (const bool composed : {true, false}) {
            boxes[0]->clear();
            if (composed) {
                QInputMethodEvent reading(QString::fromUtf8("よみ"), {});
                QApplication::sendEvent(boxes[0], &reading);
                QInputMethodEvent converting(converted, {});
                QApplication::sendEvent(boxes[0], &converting);
            }
            QInputMethodEvent commit;
            commit.setCommitString(converted);
            QApplication::sendEvent(boxes[0], &commit);
            EXPECT_EQ(boxes[0]->text(), QString::fromUtf8(c.shown))
                << (composed ? "composed" : "committed alone");
        }
    }
}

TEST_F(CCTextTest, CharactersOutsideCodePage932AreRefused)
{
    type(boxes[0], QString::fromUtf8("a한b😀ｶ髙"));
    EXPECT_EQ(boxes[0]->text(), QString::fromUtf8("abｶ髙"));
}

// The wave dash and the minus sign of Linux input methods, and the yen sign,
// are held as the code page holds them, by key, conversion and paste alike,
// and count the code page's bytes.
TEST_F(CCTextTest, BestFitCharactersAreTakenAsTheCodePagesOwn)
{
    type(boxes[0], QString::fromUtf8("1〜5−¥‾"));
    EXPECT_EQ(boxes[0]->text(), QString::fromUtf8("1～5－\\~"));

    boxes[0]->clear();
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("〜−"));
    QApplication::sendEvent(boxes[0], &commit);
    EXPECT_EQ(boxes[0]->text(), QString::fromUtf8("～－"));

    text.MaxLength(5);
    boxes[0]->clear();
    QApplication::clipboard()->setText(QString::fromUtf8("〜−¥¥"));
    QTest::keySequence(boxes[0], QKeySequence::Paste);
    EXPECT_EQ(boxes[0]->text(), QString::fromUtf8("～－\\"));
}

TEST_F(CCTextTest, ByteLimitHoldsForTypingPastingAndConversion)
{
    text.MaxLength(5);
    type(boxes[0], QString::fromUtf8("あいうa"));
    // あ and い take four bytes; う would need two more, "a" fits.
    EXPECT_EQ(boxes[0]->text(), QString::fromUtf8("あいa"));

    // Conversion results are cut at a character boundary.
    boxes[0]->setText("ab");
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("かき"));
    QApplication::sendEvent(boxes[0], &commit);
    EXPECT_EQ(boxes[0]->text(), QString::fromUtf8("abか"));

    // A paste takes its first line and what fits; a selection makes room.
    text.MaxLength(6);
    boxes[0]->clear();
    QApplication::clipboard()->setText(QString::fromUtf8("ｱｲｳエオ\r\nnext"));
    QTest::keySequence(boxes[0], QKeySequence::Paste);
    EXPECT_EQ(boxes[0]->text(), QString::fromUtf8("ｱｲｳエ"));
    boxes[0]->selectAll();
    QApplication::clipboard()->setText(QString::fromUtf8("漢字漢字"));
    QTest::keySequence(boxes[0], QKeySequence::Paste);
    EXPECT_EQ(boxes[0]->text(), QString::fromUtf8("漢字漢"));

    // Text set by the program is not cut.
    boxes[0]->setText(QString::fromUtf8("とても長い名称"));
    EXPECT_EQ(boxes[0]->text(), QString::fromUtf8("とても長い名称"));
}

TEST_F(CCTextTest, PastedTextPassesTheCharacterFilter)
{
    text.LimitFlag(1);
    QApplication::clipboard()->setText("1,234a");
    QTest::keySequence(boxes[0], QKeySequence::Paste);
    EXPECT_EQ(boxes[0]->text(), "1234");

    // The same through the box's context menu.
    boxes[0]->clear();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                boxes[0]->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(boxes[0], &menuEvent);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    for (QAction* action : menu->actions()) {
        if (action->text().contains(
                QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText)))
            action->trigger();
    }
    menu->close();
    EXPECT_EQ(boxes[0]->text(), "1234");
}

TEST_F(CCTextTest, SeparatorDisplayWithoutTheFocus)
{
    text.KanmaEdit(true);
    text.SyosuKeta(2);
    focus(0);
    type(boxes[0], "1234.5");
    focus(1);
    EXPECT_EQ(boxes[0]->text(), "1,234.50");
    focus(0);
    EXPECT_EQ(boxes[0]->text(), "1234.5");

    text.SyosuKeta(0);
    focus(1);
    EXPECT_EQ(boxes[0]->text(), "1,235");

    // Text that is no number stays as typed.
    focus(0);
    boxes[0]->setText("-");
    focus(1);
    EXPECT_EQ(boxes[0]->text(), "-");
}

TEST_F(CCTextTest, LimitFlagFourTurnsOnSeparatorsForGood)
{
    EXPECT_FALSE(text.KanmaEdit());
    text.LimitFlag(4);
    EXPECT_TRUE(text.KanmaEdit());
    text.LimitFlag(1);
    EXPECT_TRUE(text.KanmaEdit());
}

TEST_F(CCTextTest, FocusColoursAndSelection)
{
    const QPalette own = boxes[0]->palette();
    text.BackColor(Qt::yellow);
    text.ForeColor(Qt::blue);
    text.SelectText(true);
    boxes[0]->setText("名称");
    focus(1);
    boxes[0]->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(boxes[0]->palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_EQ(boxes[0]->palette().color(QPalette::Text), QColor(Qt::blue));
    EXPECT_EQ(boxes[0]->selectedText(), "名称");
    focus(1);
    EXPECT_EQ(boxes[0]->palette().color(QPalette::Base), own.color(QPalette::Base));
    EXPECT_EQ(boxes[0]->palette().color(QPalette::Text), own.color(QPalette::Text));
}

TEST_F(CCTextTest, AClickIntoTheBoxSelectsItsWholeTextAndASecondPlacesTheCursor)
{
    text.SelectText(true);
    boxes[0]->setText("コンクリート");
    focus(1);
    // Within the text, after its first character.
    const QPoint inside(boxes[0]->fontMetrics().horizontalAdvance("コ") + 6,
                        boxes[0]->height() / 2);
    // As a user clicks: the event loop runs between the press and the
    // release, and the hand moves a little with the button held.
    QTest::mousePress(boxes[0], Qt::LeftButton, {}, inside);
    QApplication::processEvents();
    const QPoint moved = inside + QPoint(3, 0);
    QMouseEvent jitter(QEvent::MouseMove, moved, boxes[0]->mapToGlobal(moved), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(boxes[0], &jitter);
    QTest::mouseRelease(boxes[0], Qt::LeftButton, {}, moved);
    QApplication::processEvents();
    EXPECT_TRUE(boxes[0]->hasFocus());
    EXPECT_EQ(boxes[0]->selectedText(), "コンクリート");

    QTest::mouseClick(boxes[0], Qt::LeftButton, {}, inside);
    EXPECT_FALSE(boxes[0]->hasSelectedText()) << "a click in a box already entered";

    focus(1);
    QTest::mouseClick(boxes[0], Qt::LeftButton, {}, inside);
    QApplication::processEvents();
    EXPECT_EQ(boxes[0]->selectedText(), "コンクリート");
}

TEST_F(CCTextTest, TheBoxAWindowOpensOnIsSelectedAndAReturnToTheWindowIsNoEntry)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit("設計内訳書", &window);
    layout->addWidget(first);
    layout->addWidget(new QLineEdit(&window));
    CCText hook;
    hook.Hook(first);
    hook.SelectText(true);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(first->hasFocus());
    EXPECT_EQ(first->selectedText(), "設計内訳書");

    // The user placed the cursor, looked at another window and came back.
    first->setCursorPosition(2);
    ASSERT_FALSE(first->hasSelectedText());
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(first->hasFocus());
    EXPECT_FALSE(first->hasSelectedText());
    EXPECT_EQ(first->cursorPosition(), 2);
}

TEST_F(CCTextTest, LockedBoxKeepsColoursAndText)
{
    text.KanmaEdit(true);
    text.BackColor(Qt::yellow);
    text.mValue("999");
    boxes[0]->setText("1,234");
    boxes[0]->setReadOnly(true);
    const QColor base = boxes[0]->palette().color(QPalette::Base);
    focus(0);
    EXPECT_EQ(boxes[0]->text(), "1,234");
    EXPECT_EQ(boxes[0]->palette().color(QPalette::Base), base);
    focus(1);
    EXPECT_EQ(boxes[0]->text(), "1,234");
    // Nor can it be typed or pasted into.
    focus(0);
    type(boxes[0], "5");
    QApplication::clipboard()->setText("7");
    QTest::keySequence(boxes[0], QKeySequence::Paste);
    EXPECT_EQ(boxes[0]->text(), "1,234");
}

TEST_F(CCTextTest, EnterMovesToTheNextControl)
{
    focus(0);
    QTest::keyClick(boxes[0], Qt::Key_Return);
    EXPECT_TRUE(boxes[1]->hasFocus());

    text.EnterKey(false);
    focus(0);
    QTest::keyClick(boxes[0], Qt::Key_Enter);
    EXPECT_TRUE(boxes[0]->hasFocus());
}

TEST_F(CCTextTest, ModifiedFlag)
{
    EXPECT_FALSE(text.GetModify());
    type(boxes[0], "1");
    EXPECT_TRUE(text.GetModify());
    text.SetModify();
    EXPECT_FALSE(text.GetModify());

    text.UnHook();
    EXPECT_FALSE(text.GetModify());
    type(boxes[0], "한");
    EXPECT_EQ(boxes[0]->text(), QString::fromUtf8("1한"));
}

// A box may go before its hook or take the hook with it (the hook its child),
// while it has the focus and with text typed; neither touches the box once
// its destruction has begun, which the sanitizer build checks.
TEST_F(CCTextTest, BoxGoesBeforeOrWithItsHook)
{
    auto* owning = new QLineEdit(&form);
    QPointer<CCText> child = new CCText(owning);
    child->Hook(owning);
    owning->setFocus(Qt::TabFocusReason);
    type(owning, "12");
    EXPECT_TRUE(child->GetModify());
    delete owning;
    EXPECT_TRUE(child.isNull());

    focus(0);
    type(boxes[0], "3");
    delete boxes[0];
    boxes[0] = nullptr;
    EXPECT_FALSE(text.GetModify());
    text.SetModify();
    text.UnHook();
    text.Hook(boxes[1]);
    type(boxes[1], "4");
    EXPECT_TRUE(text.GetModify());
}

// An editable combo box takes the focus and the keys of its text box; the
// hook of that box still limits, moves on and colours.
TEST_F(CCTextTest, TheTextBoxOfAComboBoxIsHookedLikeAnyOther)
{
    auto* combo = new QComboBox(&form);
    combo->setEditable(true);
    form.layout()->addWidget(combo);
    combo->show();
    CCText hook;
    hook.Hook(combo->lineEdit());
    hook.MaxLength(4);
    hook.BackColor(Qt::yellow);
    combo->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(combo->hasFocus());
    EXPECT_EQ(combo->lineEdit()->palette().color(QPalette::Base), QColor(Qt::yellow));
    for (const QChar c : QStringLiteral("袋abc"))
        QTest::sendKeyEvent(QTest::Click, combo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    EXPECT_EQ(combo->currentText(), QStringLiteral("袋ab"));
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_FALSE(combo->hasFocus()) << "Enter moves on";

    // Its colours come from the combo box again once it is left: a combo box
    // locked later shows its lock.
    QPalette grey = combo->palette();
    grey.setColor(QPalette::Base, Qt::gray);
    combo->setPalette(grey);
    EXPECT_EQ(combo->lineEdit()->palette().color(QPalette::Base), QColor(Qt::gray));
}
