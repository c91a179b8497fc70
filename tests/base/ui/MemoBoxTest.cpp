#include "base/ui/MemoBox.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTextCursor>
#include <QVBoxLayout>

#include <gtest/gtest.h>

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

    void type(const QString& s)
    {
        for (const QChar c : s) {
            QTest::sendKeyEvent(QTest::Press, memo, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, memo, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    void toEnd() { QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier); }

    QWidget form;
    QLineEdit* before = nullptr;
    MemoBox* memo = nullptr;
    QLineEdit* after = nullptr;
};

} // namespace

TEST_F(MemoBoxTest, EnteringSelectsTheWholeMemoHoweverItIsEntered)
{
    memo->setText(QStringLiteral("一行目\r\n二行目"));
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("一行目\u2029二行目"));

    before->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    QTest::qWait(0);
    EXPECT_EQ(memo->textCursor().selectedText().size(), 7);
}

TEST_F(MemoBoxTest, EnterMovesOnAndCtrlOrShiftEnterBeginsALine)
{
    memo->setFocus(Qt::TabFocusReason);
    type(QStringLiteral("a"));
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    type(QStringLiteral("b"));
    QTest::keyClick(memo, Qt::Key_Enter, Qt::ShiftModifier);
    type(QStringLiteral("c"));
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
    type(QStringLiteral("é〜x"));
    EXPECT_EQ(memo->text(), QStringLiteral("あい\r\nう～")) << "x would be the eleventh byte";
    QTest::keyClick(memo, Qt::Key_Backspace);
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
    EXPECT_EQ(memo->text(), QStringLiteral("x\r\ny\r\nz漢字"));
}

TEST_F(MemoBoxTest, StoredLineBreaksStayAsTheyWere)
{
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
        EXPECT_EQ(memo->text(), c.stored);
    }
}
