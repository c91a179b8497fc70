#include "FormTesting.h"
#include "ScriptedMessages.h"
#include "pricelib/ui/CalcuratorMachine.h"
#include "pricelib/ui/frmVrkCalcurator.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Melwick::CalcuratorMachine;

// Presses the buttons named in keys (captions separated by blanks); "採用"
// adopts and the result is what the machine then shows.
QString run(CalcuratorMachine& machine, const QString& keys)
{
    for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts)) {
        if (key == QStringLiteral("採用"))
            return machine.adopt();
        EXPECT_TRUE(machine.press(key)) << key.toStdString();
    }
    return machine.display();
}

TEST(CalcuratorTest, KeySequences)
{
    const struct
    {
        const char* keys;
        const char* display;
    } cases[] = {
        {"", "0."},
        {"1 2 + 3 採用", "15"},
        {"1 2 採用", "12."},
        {"1 2 + 3 =", "15"},
        {"1 . 5 X 4 =", "6"},
        {"1 0 / 4 =", "2.5"},
        // "-" first starts a negative number.
        {"- 5 + 2 =", "-3"},
        {"- . 5", "-0.5"},
        // "-" after an operator makes the next operand negative.
        {"1 2 + - 3 =", "9"},
        {"1 2 X - 2 =", "-24"},
        {"2 + 3 + 4 =", "9"},
        {"5 0 %", "0.5"},
        {"9 CE 4 + 1 =", "5"},
        {"9 + 1 C", "0."},
        {"9 + 1 C 2 + 2 =", "4"},
        // An evaluated result is adopted as it stands.
        {"2 + 3 = 採用", "5"},
        {"7 = 採用", "7."},
        // A result evaluated by "=" and then used as an operand is not adopted
        // before the pending operation is done.
        {"1 + 2 = 5 X 3 採用", "15"},
        {"1 + 2 = X 4 採用", "12"},
    };
    ScriptedMessages messages;
    for (const auto& c : cases) {
        CalcuratorMachine machine;
        EXPECT_EQ(run(machine, QString::fromUtf8(c.keys)), QString::fromUtf8(c.display)) << c.keys;
    }
    EXPECT_EQ(messages.count(), 0);
}

TEST(CalcuratorTest, DivisionByZeroWarnsAndKeepsTheFirstOperand)
{
    ScriptedMessages messages;
    CalcuratorMachine machine;
    EXPECT_EQ(run(machine, QStringLiteral("8 / 0 =")), QStringLiteral("8"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("ゼロで割れません。"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("電卓"));
    EXPECT_EQ(messages.shown().first().icon, msg::Icon::Exclamation);
}

TEST(CalcuratorTest, KeysPressTheirButtons)
{
    const struct
    {
        int key;
        const char* text;
        const char* button;
    } cases[] = {
        {Qt::Key_Return, "\r", "="}, {Qt::Key_Enter, "\r", "="}, {Qt::Key_Escape, "\x1b", "CE"},
        {Qt::Key_X, "x", "X"},       {Qt::Key_X, "X", "X"},      {Qt::Key_Asterisk, "*", "X"},
        {Qt::Key_7, "7", "7"},       {Qt::Key_C, "C", "C"},      {Qt::Key_C, "c", ""},
        {Qt::Key_Percent, "%", "%"}, {Qt::Key_A, "a", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalcuratorMachine::buttonForKey(c.key, QString::fromLatin1(c.text)),
                  QString::fromUtf8(c.button))
            << c.text;
}

TEST(CalcuratorTest, TheWindowWorksFromTheKeyboard)
{
    ScriptedMessages messages;
    Melwick::frmVrkCalcurator calculator;
    formtesting::whenModal([](QDialog* dialog) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
        QTest::keyClicks(target, QStringLiteral("12+3"));
        EXPECT_EQ(formtesting::child<QLabel>(dialog, "lblDisp")->text(), QStringLiteral("3."));
        // Enter evaluates; it never closes the window.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog,
                        Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(formtesting::child<QLabel>(dialog, "lblDisp")->text(), QStringLiteral("15"));
        // Esc clears the entry and keeps the window open.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog,
                        Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(formtesting::child<QLabel>(dialog, "lblDisp")->text(), QStringLiteral("0."));
        QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : dialog,
                         QStringLiteral("4*2"));
        formtesting::click(dialog, "cmdAdopt");
    });
    calculator.exec();
    EXPECT_EQ(calculator.RtStatus, 1);
    EXPECT_EQ(calculator.result, QStringLiteral("8"));
}

TEST(CalcuratorTest, CancelAdoptsNothing)
{
    Melwick::frmVrkCalcurator calculator;
    formtesting::whenModal([](QDialog* dialog) {
        QTest::keyClicks(dialog, QStringLiteral("5"));
        formtesting::click(dialog, "cmdCancel");
    });
    calculator.exec();
    EXPECT_EQ(calculator.RtStatus, 0);
}

} // namespace
