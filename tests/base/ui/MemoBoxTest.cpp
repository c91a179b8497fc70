/*
 * Puts a memo of several lines through keys, clicks, drags, a paste and an input method event, and
 * compares its text, its selection and the focus. Two ways of counting meet here: text() gives
 * line breaks as they are stored, CR LF for instance, while the document's cursor counts a break
 * as one position. The fixture sets the memo between two line edits, and its helpers type, at and
 * drag turn characters and cursor positions into the events a user would cause. Mouse steps are
 * followed by a run of the event loop before the selection is read.
 */
#include "base/ui/MemoBox.h"

#include "base/ui/CCText.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTextCursor>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A memo between two boxes, shown and active so that focus moves as it does
// for a user.
class MemoBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&form);
        before = new QLineEdit(&form);
        memo = new MemoBox(&form);
        after = new QLineEdit(&form);
        layout->addWidget(before);
        layout->addWidget(memo);
        layout->addWidget(after);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Sends each character as the text of an unknown key, so that kana and é, which have no key
    // code to press, arrive as typed input. It goes by QChar, so a character made of two of them
    // would arrive in halves.
    void type(const QString& s)
    {
        for (const QChar c : s) {
            QTest::sendKeyEvent(QTest::Press, memo, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, memo, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // Entering the memo selects all of it, and typing would then replace it; going to the end
    // first drops the selection.
    void toEnd() { QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier); }

    // Where the memo's viewport shows a cursor at the position.
    QPoint at(int position) const
    {
        // A cursor of its own on the document, so that asking for a place does not move the memo's
        // cursor or its selection.
        QTextCursor cursor(memo->document());
        cursor.setPosition(position);
        return memo->cursorRect(cursor).center();
    }

    // A move of the hand with the left button held.
    void drag(QPoint to)
    {
        // A move has no button as its cause, only buttons held: the left one must be among these,
        // or the memo would see no drag.
        QMouseEvent move(QEvent::MouseMove, to, memo->viewport()->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(memo->viewport(), &move);
    }

    QWidget form;
    QLineEdit* before = nullptr;
    MemoBox* memo = nullptr;
    QLineEdit* after = nullptr;
};

} // namespace

TEST_F(MemoBoxTest, EnteringSelectsTheWholeMemoHoweverItIsEntered)
{
    const QString stored = QStringLiteral("一行目\r\n二行目");
    // QTextCursor gives a paragraph break in selected text as U+2029, not as the stored CR LF.
    const QString whole = QStringLiteral("一行目\u2029二行目");
    memo->setText(stored);
    // A plain QLineEdit keeps the focus on Enter; the hook makes before pass it on to the memo for
    // the Enter case.
    CCText enterMovesOn;
    enterMovesOn.Hook(before);
    // Builds a case that first puts the focus in the neighbouring box and then presses the key
    // there, so the memo is entered anew each time.
    const auto byKey = [this](QLineEdit* from, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        return [this, from, key, modifiers] {
            from->setFocus(Qt::TabFocusReason);
            QTest::keyClick(from, key, modifiers);
            return memo;
        };
    };
    // Declared outside the cases because the memo in this window is checked after the case that
    // made it has returned.
    std::unique_ptr<QWidget> opened;
    const struct
    {
        const char* how;
        std::function<MemoBox*()> enter;
    } cases[] = {
        {"Tab", byKey(before, Qt::Key_Tab)},
        {"Shift+Tab", byKey(after, Qt::Key_Backtab, Qt::ShiftModifier)},
        {"Enter", byKey(before, Qt::Key_Return)},
        {"a click",
         [&] {
             before->setFocus(Qt::TabFocusReason);
             QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, at(1));
             QApplication::processEvents();
             return memo;
         }},
        {"a press, a drag and a release",
         [&] {
             before->setFocus(Qt::TabFocusReason);
             // As a user drags: the event loop runs between the press and
             // the moves.
             QTest::mousePress(memo->viewport(), Qt::LeftButton, {}, at(1));
             QApplication::processEvents();
             // Left to itself the drag would select from position 1 to 5, four characters; the
             // entry must still end with the whole memo selected.
             drag(at(5));
             QTest::mouseRelease(memo->viewport(), Qt::LeftButton, {}, at(5));
             QApplication::processEvents();
             return memo;
         }},
        {"the window opening on it",
         [&] {
             opened = std::make_unique<QWidget>();
             auto* layout = new QVBoxLayout(opened.get());
             // No focus is set here: the memo is the first child that takes it, so the window
             // gives it the keyboard on opening.
             auto* openedOn = new MemoBox(opened.get());
             openedOn->setText(stored);
             layout->addWidget(openedOn);
             layout->addWidget(new QLineEdit(opened.get()));
             opened->show();
             opened->activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(opened.get()));
             return openedOn;
         }},
    };
    for (const auto& c : cases) {
        MemoBox* const entered = c.enter();
        ASSERT_EQ(QApplication::focusWidget(), entered) << c.how;
        EXPECT_EQ(entered->textCursor().selectedText(), whole) << c.how;
    }
}

TEST_F(MemoBoxTest, ASecondClickPlacesTheCursorAndAReturnToTheWindowKeepsIt)
{
    memo->setText(QStringLiteral("一行目\r\n二行目"));
    before->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, at(1));
    QApplication::processEvents();
    // Three characters, one break and three characters: the whole memo.
    ASSERT_EQ(memo->textCursor().selectedText().size(), 7);

    // The memo already has the focus, so this click is no entry and works as in a usual text box.
    // Position 5 lies behind 二: three characters, the break, one character.
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, at(5));
    QApplication::processEvents();
    EXPECT_FALSE(memo->textCursor().hasSelection());
    EXPECT_EQ(memo->textCursor().position(), 5);

    // The user looked at another window and came back.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The memo gets the focus back with its window, which must not count as entering it, or the
    // user's place in the text would be lost.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_EQ(QApplication::focusWidget(), memo);
    EXPECT_FALSE(memo->textCursor().hasSelection());
    EXPECT_EQ(memo->textCursor().position(), 5);
}

TEST_F(MemoBoxTest, EnterMovesOnAndCtrlOrShiftEnterBeginsALine)
{
    memo->setFocus(Qt::TabFocusReason);
    type(QStringLiteral("a"));
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    type(QStringLiteral("b"));
    QTest::keyClick(memo, Qt::Key_Enter, Qt::ShiftModifier);
    type(QStringLiteral("c"));
    // The memo started empty, with no break to follow, and its new lines are stored as CR LF.
    EXPECT_EQ(memo->text(), QStringLiteral("a\r\nb\r\nc"));
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_EQ(memo->text(), QStringLiteral("a\r\nb\r\nc"));
}

TEST_F(MemoBoxTest, ItTakesWhatCodePage932HoldsUpToItsBytes)
{
    // Ten bytes with each stored break counted as CR LF.
    memo->setMaxBytes(10);
    memo->setText(QStringLiteral("あい\r\nう"));
    memo->setFocus(Qt::TabFocusReason);
    toEnd();
    // The memo holds 4 + 2 + 2 = 8 bytes. é is not in the code page and is dropped, 〜 becomes ～
    // and fills bytes nine and ten, and x finds no room.
    type(QStringLiteral("é〜x"));
    EXPECT_EQ(memo->text(), QStringLiteral("あい\r\nう～")) << "x would be the eleventh byte";
    QTest::keyClick(memo, Qt::Key_Backspace);
    // Back at eight bytes, a break needs two and just fits.
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(memo->text(), QStringLiteral("あい\r\nう\r\n"));

    // A paste keeps its lines, dropping what the code page cannot hold.
    memo->setMaxBytes(0);
    memo->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("x\r\ny😀\nz"));
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo->text(), QStringLiteral("x\r\ny\r\nz"));

    // So does a conversion of the input method.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("漢é字"));
    QApplication::sendEvent(memo, &commit);
    // Seven bytes from the paste and four from 漢字 make eleven, one more than the earlier limit: a
    // maximum of 0 means no limit.
    EXPECT_EQ(memo->text(), QStringLiteral("x\r\ny\r\nz漢字"));
}

TEST_F(MemoBoxTest, StoredLineBreaksStayAsTheyWere)
{
    // A new line takes the kind of break the memo came with, and CR LF if it had none. In the last
    // case a lone CR stands beside an LF: once edited, the text has LF throughout.
    const struct
    {
        QString stored;
        QString added;
    } cases[] = {
        {QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb\r\nc")},
        {QStringLiteral("a\nb"), QStringLiteral("a\nb\nc")},
        {QStringLiteral("ab"), QStringLiteral("ab\r\nc")},
        {QStringLiteral("a\rb\n"), QStringLiteral("a\nb\n\nc")},
    };
    for (const auto& c : cases) {
        memo->setText(c.stored);
        EXPECT_EQ(memo->text(), c.stored);
        memo->setFocus(Qt::TabFocusReason);
        toEnd();
        QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
        type(QStringLiteral("c"));
        EXPECT_EQ(memo->text(), c.added) << c.stored.toStdString();
        // Back to what was stored: stored as it was.
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(memo, Qt::Key_Backspace);
        // The two Backspaces take away c and the new break. Even the lone CR is back, so what
        // counts is whether the content equals what was loaded, not whether it was ever touched.
        EXPECT_EQ(memo->text(), c.stored);
    }
}
