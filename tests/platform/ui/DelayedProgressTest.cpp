#include "platform/ui/DelayedProgress.h"

#include "FormTesting.h"
#include "ModalMessages.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using ui::DelayedProgress;

// Work that runs no event loop, as the programs' long work does.
void work(int ms)
{
    QThread::msleep(ms);
}

// A question asked during the work: it stands over any progress and holds
// the keyboard and the progress back for longer than a progress waits; what
// it saw while it was up.
struct WhileUp
{
    bool looked = false;
    bool progressShown = false;
    QWidget* standsOver = nullptr;
};

WhileUp askDuringWork()
{
    WhileUp seen;
    ModalMessages modal(ModalMessages::AnswerBy::Click);
    modal.whileShown([&seen](const msg::Message&, QMessageBox& box) {
        expectAboveAnyProgress(box);
        seen.looked = true;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QProgressDialog*>(w) && w->isVisible())
                seen.progressShown = true;
        }
        seen.standsOver = box.parentWidget();
    });
    modal.answer(vbYes);
    EXPECT_EQ(MsgBox(QStringLiteral("このまま保存しますか？"), vbYesNo + vbQuestion), vbYes);
    return seen;
}

class DelayedProgressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(window));
    }

    QWidget window;
};

} // namespace

// The question a long work asks stands on its own: the progress of the work,
// due a second after it began, waits for the answer and the time the box was
// up is not counted. A progress dialog came up over the question once its
// second had passed and took its keyboard; a click on はい did nothing.
TEST_F(DelayedProgressTest, AProgressWaitsForTheAnswerToABoxAskedBeforeItShows)
{
    DelayedProgress progress(&window, QStringLiteral("工事費逆計算"),
                             QStringLiteral("工事費逆計算"));
    progress.setValue(5);
    work(300);
    const WhileUp seen = askDuringWork();
    ASSERT_TRUE(seen.looked);
    EXPECT_FALSE(seen.progressShown);
    EXPECT_EQ(seen.standsOver, &window);
    EXPECT_FALSE(DelayedProgress::held());

    // The box's second and a half is not the work's: the progress is still
    // to come, and comes once the work has run its second.
    EXPECT_LT(progress.elapsed(), DelayedProgress::DelayMs);
    EXPECT_EQ(progress.dialog(), nullptr);
    progress.setValue(30);
    EXPECT_EQ(progress.dialog(), nullptr);
    work(800);
    progress.setValue(60);
    ASSERT_NE(progress.dialog(), nullptr);
    EXPECT_TRUE(progress.dialog()->isVisible());
    EXPECT_EQ(progress.dialog()->value(), 60);
}

// Work that had run past its second when the question came shows its
// progress as soon as the question is answered, not over it; and a progress
// whose time comes while an event loop runs shows then.
TEST_F(DelayedProgressTest, AProgressDueWhileTheBoxWasUpShowsOnceItIsAnswered)
{
    DelayedProgress progress(&window, QStringLiteral("印刷"),
                             QStringLiteral("ページを作成しています"));
    progress.setObjectName(QStringLiteral("PrtProgress"));
    work(DelayedProgress::DelayMs + 100);
    EXPECT_FALSE(askDuringWork().progressShown);
    ASSERT_NE(progress.dialog(), nullptr);
    EXPECT_TRUE(progress.dialog()->isVisible());
    EXPECT_EQ(progress.dialog()->objectName(), QStringLiteral("PrtProgress"));

    DelayedProgress waiting(&window, QStringLiteral("印刷"), QString());
    QTest::qWait(DelayedProgress::DelayMs / 2);
    EXPECT_EQ(waiting.dialog(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&waiting] { return waiting.dialog() != nullptr; },
                                DelayedProgress::DelayMs * 3));
}

// A box asked while the progress shows stands over it and takes the
// keyboard; the progress stays beneath it until the work ends.
TEST_F(DelayedProgressTest, ABoxAskedWhileAProgressShowsStandsOverIt)
{
    auto progress = std::make_unique<DelayedProgress>(&window, QStringLiteral("使用ﾌﾗｸﾞ付与"),
                                                      QStringLiteral("使用ﾌﾗｸﾞ付与"), 4);
    work(DelayedProgress::DelayMs + 100);
    progress->setValue(1);
    ASSERT_NE(progress->dialog(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(progress->dialog()));
    QProgressDialog* shown = progress->dialog();
    EXPECT_EQ(askDuringWork().standsOver, shown);
    EXPECT_TRUE(shown->isVisible());
    const QPointer<QProgressDialog> gone(shown);
    progress.reset();
    EXPECT_TRUE(gone.isNull());
}
