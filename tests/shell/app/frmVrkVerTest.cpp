#include "shell/app/frmVrkVer.h"

#include "tests/shell/forms/FormTesting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(frmVrkVerTest, SplashShowsNoButtonAndClosesAtItsFirstTick)
{
    bool buttonShown = true;
    bool busy = false;
    QString version;
    formtesting::whenModal([&](QDialog* splash) {
        buttonShown = formtesting::child<QPushButton>(splash, "cmdEnd")->isVisible();
        busy = QApplication::overrideCursor() != nullptr;
        version = formtesting::child<QLabel>(splash, "lblVer")->text();
        // Left open: the splash closes itself.
        QTest::qWait(frmVrkVer::TimerIntervalMs + 500);
    });
    QElapsedTimer clock;
    clock.start();
    frmVrkVer::FormShow(frmVrkVer::ModeSplash);
    EXPECT_LT(clock.elapsed(), 3 * frmVrkVer::TimerIntervalMs);
    EXPECT_FALSE(buttonShown);
    EXPECT_TRUE(busy);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(version, QStringLiteral("Ver6.0E"));
}

TEST(frmVrkVerTest, DialogStaysUntilConfirmed)
{
    bool stayed = false;
    formtesting::whenModal([&](QDialog* dialog) {
        EXPECT_TRUE(formtesting::child<QPushButton>(dialog, "cmdEnd")->isVisible());
        EXPECT_EQ(formtesting::child<QLabel>(dialog, "lblTitleDoboku")->text(),
                  QStringLiteral("土木工事積算システム"));
        QTest::qWait(frmVrkVer::TimerIntervalMs + 300);
        stayed = dialog->isVisible();
        formtesting::click(dialog, "cmdEnd");
    });
    frmVrkVer::FormShow(frmVrkVer::ModeDialog);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
