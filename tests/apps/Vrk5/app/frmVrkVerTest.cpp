#include "apps/Vrk5/app/frmVrkVer.h"

#include "FormTesting.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The ticks of the window's clock while the window shows, counted until
// wanted have passed or the window has closed. Bounded only so that a broken
// clock ends the test instead of hanging it.
int ticksWhileShown(QDialog* window, int wanted)
{
    auto* clock = window->findChild<QTimer*>();
    if (!clock)
        return -1;
    int ticks = 0;
    const auto counting = QObject::connect(clock, &QTimer::timeout, [&ticks] { ++ticks; });
    (void)QTest::qWaitFor([&] { return ticks >= wanted || !window->isVisible(); }, 60'000);
    QObject::disconnect(counting);
    return ticks;
}

TEST(frmVrkVerTest, SplashShowsNoButtonAndClosesAtItsFirstTick)
{
    bool buttonShown = true;
    bool busy = false;
    QString version;
    int ticks = -1;
    bool closedItself = false;
    formtesting::whenModal([&](QDialog* splash) {
        buttonShown = formtesting::child<QPushButton>(splash, "cmdEnd")->isVisible();
        busy = QApplication::overrideCursor() != nullptr;
        version = formtesting::child<QLabel>(splash, "lblVer")->text();
        // Left open: the splash closes itself.
        ticks = ticksWhileShown(splash, 2);
        closedItself = !splash->isVisible();
    });
    frmVrkVer::FormShow(frmVrkVer::ModeSplash);
    EXPECT_TRUE(closedItself);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(buttonShown);
    EXPECT_TRUE(busy);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(version, QStringLiteral("Ver6.0E"));
}

TEST(frmVrkVerTest, DialogStaysUntilConfirmed)
{
    bool stayed = false;
    int ticks = -1;
    formtesting::whenModal([&](QDialog* dialog) {
        EXPECT_TRUE(formtesting::child<QPushButton>(dialog, "cmdEnd")->isVisible());
        EXPECT_EQ(formtesting::child<QLabel>(dialog, "lblTitleDoboku")->text(),
                  QStringLiteral("土木工事積算システム"));
        ticks = ticksWhileShown(dialog, 2);
        stayed = dialog->isVisible();
        formtesting::click(dialog, "cmdEnd");
    });
    frmVrkVer::FormShow(frmVrkVer::ModeDialog);
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
