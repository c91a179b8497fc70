#include "platform/ui/WindowPlacement.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A form that puts itself where it stood as it shows, as the system's forms
// do when they load, and says where it stands once the window manager has
// framed it.
class PlacedForm : public QDialog
{
public:
    explicit PlacedForm(const QRect& stored) : stored_(stored) {}

    QRect openAndClose(Qt::WindowState state = Qt::WindowNoState)
    {
        setWindowState(state);
        show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
        // The frame comes from the window manager after the window shows, and
        // on a loaded machine it may move the window more than once: the
        // place is read once the window has stood still for a while.
        (void)QTest::qWaitFor([this] { return frameGeometry() != geometry(); }, 3000);
        // A maximising is the window manager's to grant, and is known later.
        (void)QTest::qWaitFor([this, state] { return windowState() == state; }, 3000);
        QElapsedTimer waited;
        waited.start();
        QElapsedTimer still;
        still.start();
        QRect last = frameGeometry();
        while (still.elapsed() < 400 && waited.elapsed() < 5000) {
            QTest::qWait(20);
            if (frameGeometry() != last) {
                last = frameGeometry();
                still.restart();
            }
        }
        const QRect place = ui::normalWindowRectTwips(this);
        close();
        return place;
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        if (!placed_) {
            placed_ = true;
            if (stored_.isValid()) {
                ui::restoreWindowRectTwips(this, stored_);
            } else {
                resize(400, 300);
                ui::centreOnScreen(this);
            }
        }
        QDialog::showEvent(event);
    }

private:
    QRect stored_;
    bool placed_ = false;
};

} // namespace

TEST(PlacementUnderWindowManager, AWindowOpenedTenTimesStandsWhereItStood)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const QRect start : {QRect(), QRect(4500, 3780, 6000, 4500)}) {
        QRect stored = PlacedForm(start).openAndClose();
        if (start.isValid()) {
            const int pixel = ui::pixelsToTwips(1, ui::logicalDpiX());
            EXPECT_NEAR(stored.left(), start.left(), pixel);
            EXPECT_NEAR(stored.top(), start.top(), pixel);
        }
        for (int opening = 1; opening <= 10; ++opening) {
            const QRect again = PlacedForm(stored).openAndClose();
            EXPECT_EQ(again, stored) << "opening " << opening;
            stored = again;
        }
    }
}

TEST(PlacementUnderWindowManager, AMaximisedWindowKeepsItsNormalPlace)
{
    const QRect start(3000, 2400, 6000, 4500);
    QRect stored = PlacedForm(start).openAndClose();
    for (int opening = 1; opening <= 3; ++opening) {
        const QRect again = PlacedForm(stored).openAndClose(Qt::WindowMaximized);
        EXPECT_EQ(again, stored) << "opening " << opening;
    }
}
