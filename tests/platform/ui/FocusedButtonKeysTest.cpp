#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A button whose window moves on from it with Enter, as some of the system's
// dialogs do.
class EnterMovesOn : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        static_cast<QWidget*>(watched)->nextInFocusChain()->setFocus();
        return true;
    }
};

class FocusedButtonKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&dialog);
        box = new QLineEdit(&dialog);
        for (QPushButton*& b : buttons) {
            b = new QPushButton(QStringLiteral("OK"), &dialog);
            b->setAutoDefault(false);
            layout->addWidget(b);
        }
        layout->insertWidget(0, box);
        for (int i = 0; i < 3; ++i)
            QObject::connect(buttons[i], &QPushButton::clicked, [this, i] { ++clicks[i]; });
        buttons[2]->installEventFilter(new EnterMovesOn(&dialog));
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    QDialog dialog;
    QLineEdit* box = nullptr;
    QPushButton* buttons[3] = {};
    int clicks[3] = {};
};

} // namespace

TEST_F(FocusedButtonKeysTest, EnterPressesTheButtonThatHasTheFocus)
{
    buttons[1]->setDefault(true);
    buttons[0]->setFocus();
    QTest::keyClick(buttons[0], Qt::Key_Return);
    QTest::keyClick(buttons[0], Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks[0], 2) << "the focused button, not the dialog's default";
    EXPECT_EQ(clicks[1], 0);
    QTest::keyClick(buttons[0], Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks[0], 2);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(FocusedButtonKeysTest, EnterElsewhereAndAButtonsOwnEnterRuleAreLeftAlone)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(clicks[0] + clicks[1] + clicks[2], 0);

    buttons[2]->setFocus();
    QTest::keyClick(buttons[2], Qt::Key_Return);
    EXPECT_EQ(clicks[2], 0);
    EXPECT_FALSE(buttons[2]->hasFocus()) << "its window's rule moved the focus on";
    // The key the button's own rule took leaves nothing behind for a key
    // that starts at the window.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(clicks[2], 0);

    buttons[1]->setFocus();
    buttons[1]->setEnabled(false);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(clicks[1], 0);
}
