#include "platform/ui/QtMessageService.h"

#include "FormTesting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the action on the message box once it is on screen and returns what
// MsgBox answered; the box's texts are kept for checking.
struct Shown
{
    int result = 0;
    QString title, text;
    QStringList buttons;
    QString defaultButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

Shown showAndAct(int style, const std::function<void(QMessageBox*)>& act)
{
    ui::QtMessageService service;
    const msg::ScopedMessageService installed(&service);
    Shown shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown.title = box->windowTitle();
        shown.text = box->text();
        shown.icon = box->icon();
        for (QAbstractButton* b : box->buttons())
            shown.buttons << b->text();
        if (box->defaultButton())
            shown.defaultButton = box->defaultButton()->text();
        act(box);
        // A box the action could not close is closed with its first button.
        QTimer::singleShot(50, box, [box] {
            if (box->isVisible())
                box->buttons().first()->click();
        });
    });
    shown.result = MsgBox("プロンプト", style, "タイトル");
    return shown;
}

std::function<void(QMessageBox*)> click(const QString& caption)
{
    return [caption](QMessageBox* box) {
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == caption)
                QTest::mouseClick(b, Qt::LeftButton);
        }
    };
}

void pressEscape(QMessageBox* box)
{
    QTest::keyClick(box, Qt::Key_Escape);
}

} // namespace

TEST(QtMessageService, ShowsJapaneseButtonsAndReturnsTheirCodes)
{
    struct Case
    {
        int style;
        const char* press;
        int expected;
    };
    const Case cases[] = {
        {vbOKOnly, "OK", vbOK},
        {vbOKCancel, "キャンセル", vbCancel},
        {vbAbortRetryIgnore, "中止", vbAbort},
        {vbAbortRetryIgnore, "再試行", vbRetry},
        {vbAbortRetryIgnore, "無視", vbIgnore},
        {vbYesNoCancel, "はい", vbYes},
        {vbYesNo, "いいえ", vbNo},
        {vbRetryCancel, "再試行", vbRetry},
    };
    for (const Case& c : cases) {
        const Shown s = showAndAct(c.style, click(QString::fromUtf8(c.press)));
        EXPECT_EQ(s.result, c.expected) << c.style << " " << c.press;
    }
}

TEST(QtMessageService, TitleTextIconAndDefaultButton)
{
    const Shown s = showAndAct(vbYesNoCancel + vbExclamation + vbDefaultButton2,
                               [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_EQ(s.title, "タイトル");
    EXPECT_EQ(s.text, "プロンプト");
    EXPECT_EQ(s.icon, QMessageBox::Warning);
    EXPECT_EQ(s.buttons.size(), 3);
    EXPECT_EQ(s.defaultButton, "いいえ");
    EXPECT_EQ(s.result, vbNo);

    EXPECT_EQ(showAndAct(vbOKOnly + vbCritical, click("OK")).icon, QMessageBox::Critical);
    EXPECT_EQ(showAndAct(vbYesNo + vbQuestion, click("はい")).icon, QMessageBox::Question);
    EXPECT_EQ(showAndAct(vbOKOnly + vbInformation, click("OK")).icon, QMessageBox::Information);
}

TEST(QtMessageService, EscapeAnswersCancelNoOrOk)
{
    EXPECT_EQ(showAndAct(vbOKCancel, pressEscape).result, vbCancel);
    EXPECT_EQ(showAndAct(vbYesNoCancel, pressEscape).result, vbCancel);
    EXPECT_EQ(showAndAct(vbRetryCancel, pressEscape).result, vbCancel);
    EXPECT_EQ(showAndAct(vbYesNo + vbDefaultButton1, pressEscape).result, vbNo);
    EXPECT_EQ(showAndAct(vbOKOnly, pressEscape).result, vbOK);
    // Escape presses nothing in an Abort/Retry/Ignore box; the helper then
    // closes it with its first button.
    EXPECT_EQ(showAndAct(vbAbortRetryIgnore + vbDefaultButton3, pressEscape).result, vbAbort);
}

// A refusal that follows a question at once finds no window active, as the
// desktop has not yet given the window its activation back: it stands over
// the window the question stood over, not alone in a corner of the screen.
TEST(QtMessageService, ABoxThatFollowsAnotherStandsOverTheSameWindow)
{
    QWidget window;
    window.resize(400, 300);
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(window));
    QList<QWidget*> owners;
    const auto answer = [&owners] {
        QTimer::singleShot(0, [&owners] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            owners << box->parentWidget();
            QTest::keyClick(box, Qt::Key_Return);
        });
    };
    ui::QtMessageService service;
    const msg::ScopedMessageService installed(&service);
    answer();
    EXPECT_EQ(MsgBox("保存しますか", vbYesNo), vbYes);
    // Offscreen nothing activates the window again, as on a desktop before
    // the window manager has.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    answer();
    EXPECT_EQ(MsgBox("数量が数値ではありません", vbCritical), vbOK);
    EXPECT_EQ(owners, (QList<QWidget*>{&window, &window}));
}
