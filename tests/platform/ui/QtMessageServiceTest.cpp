#include "platform/ui/QtMessageService.h"

#include "FormTesting.h"
#include "OnScreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

// 設計書印刷's Excel出力 closes on OK, having asked whether to write over the
// file, and 設計書印刷 says at once that the file is being written: that box
// stands over 設計書印刷, which the dialog stood over, not alone at the
// centre of the screen, whether the desktop has given 設計書印刷 its
// activation back yet or not, and whether the dialog is only hidden or
// already gone.
TEST(QtMessageService, ABoxAfterTheDialogItFollowsClosedOpensCentredOverTheDialogsOwner)
{
    if (onscreen::onDisplay() && !onscreen::underWindowManager())
        GTEST_SKIP() << "on a display without a window manager no window is made active";
    ui::QtMessageService service;
    const msg::ScopedMessageService installed(&service);
    QWidget print;
    print.setWindowTitle(QStringLiteral("設計書印刷"));
    print.resize(400, 300);
    print.move(print.screen()->availableGeometry().topLeft());
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(print));
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "dialog gone" : "dialog hidden");
        auto excel = std::make_unique<QDialog>(&print);
        excel->setWindowTitle(QStringLiteral("Excel出力"));
        excel->resize(500, 250);
        QTimer::singleShot(0, excel.get(), [&excel] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(excel.get()));
            QTimer::singleShot(0, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    QTest::keyClick(box, Qt::Key_Return);
            });
            EXPECT_EQ(MsgBox("既に存在します。上書きしますか", vbYesNo + vbQuestion), vbYes);
            excel->accept();
        });
        ASSERT_EQ(excel->exec(), QDialog::Accepted);
        if (gone)
            excel.reset();

        QWidget* owner = nullptr;
        QPoint centre;
        QTimer::singleShot(0, [&owner, &centre] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            owner = box->parentWidget();
            centre = box->geometry().center();
            QTest::keyClick(box, Qt::Key_Return);
        });
        MsgBox("終了メッセージが表示されるまで、しばらくお待ち下さい", vbInformation, "設計書印刷");
        EXPECT_EQ(owner, &print);
        // The box's frame, where a window manager adds one, sets it off its
        // owner's centre by that frame's size at most.
        const QPoint off = centre - print.geometry().center();
        EXPECT_LE(off.manhattanLength(), 60) << off.x() << "," << off.y();
    }
}

namespace {

// The window a box the program shows now stands over, and how far the box's
// centre stands off that window's centre.
struct Placed
{
    QWidget* owner = nullptr;
    QPoint off;
};

Placed placeOfBox(const QString& prompt, const QString& title)
{
    Placed placed;
    QTimer::singleShot(0, [&placed] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        placed.owner = box->parentWidget();
        if (placed.owner)
            placed.off = box->geometry().center() - placed.owner->geometry().center();
        QTest::keyClick(box, Qt::Key_Return);
    });
    MsgBox(prompt, vbInformation, title);
    return placed;
}

} // namespace

// 設計書印刷's, 単価表印刷's and 設計総括表印刷's Excel出力 write a new file:
// no box came while the dialog was up, and the box that says the file is
// being written stood alone at the centre of the screen, whatever window the
// program showed. A box whose owner is gone stands centred over the window
// the program had active last (or the window that one stood over); without
// one, over the window the program shows; and where another window is
// active, over that one.
TEST(QtMessageService, ABoxWithNoLiveOwnerOpensCentredOverTheProgramsWindow)
{
    if (onscreen::onDisplay() && !onscreen::underWindowManager())
        GTEST_SKIP() << "on a display without a window manager no window is made active";
    ui::QtMessageService service;
    const msg::ScopedMessageService installed(&service);
    const QString waiting = QStringLiteral("終了メッセージが表示されるまで、しばらくお待ち下さい");
    // Frames a window manager adds set a box off its owner's centre by their
    // size at most.
    constexpr int framed = 60;

    for (const char* print : {"設計書印刷", "単価表印刷", "設計総括表印刷"}) {
        for (const bool gone : {false, true}) {
            SCOPED_TRACE(std::string(print) + (gone ? ", dialog gone" : ", dialog hidden"));
            QWidget window;
            window.setWindowTitle(QString::fromUtf8(print));
            window.resize(400, 300);
            window.move(window.screen()->availableGeometry().topLeft());
            ASSERT_NO_FATAL_FAILURE(formtesting::showActive(window));
            auto excel = std::make_unique<QDialog>(&window);
            excel->setWindowTitle(QStringLiteral("Excel出力"));
            excel->resize(500, 250);
            QTimer::singleShot(0, excel.get(), [&excel] {
                EXPECT_TRUE(QTest::qWaitForWindowActive(excel.get()));
                excel->accept();
            });
            ASSERT_EQ(excel->exec(), QDialog::Accepted);
            if (gone)
                excel.reset();
            const Placed placed = placeOfBox(waiting, window.windowTitle());
            EXPECT_EQ(placed.owner, &window);
            EXPECT_LE(placed.off.manhattanLength(), framed)
                << placed.off.x() << "," << placed.off.y();
        }
    }

    {
        SCOPED_TRACE("the window last active closed, none active");
        QWidget main;
        main.setWindowTitle(QStringLiteral("Vrk5"));
        main.resize(600, 400);
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(main));
        auto tool = std::make_unique<QWidget>();
        tool->setWindowTitle(QStringLiteral("単価表印刷"));
        tool->resize(300, 200);
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(*tool));
        tool.reset();
        const Placed placed = placeOfBox(waiting, QString());
        EXPECT_EQ(placed.owner, &main);
        EXPECT_LE(placed.off.manhattanLength(), framed) << placed.off.x() << "," << placed.off.y();
    }

    {
        SCOPED_TRACE("another window active");
        QWidget main;
        main.resize(600, 400);
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(main));
        auto first = std::make_unique<QWidget>();
        first->resize(300, 200);
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(*first));
        EXPECT_EQ(placeOfBox(QStringLiteral("一つ目"), QString()).owner, first.get());
        first.reset();
        QWidget other;
        other.resize(350, 250);
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(other));
        const Placed placed = placeOfBox(waiting, QString());
        EXPECT_EQ(placed.owner, &other);
        EXPECT_LE(placed.off.manhattanLength(), framed) << placed.off.x() << "," << placed.off.y();
    }
}
