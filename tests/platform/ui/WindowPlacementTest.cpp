#include "platform/ui/WindowPlacement.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(WindowPlacement, TwipsConvertWithTheScreenDpi)
{
    struct Case
    {
        int twips;
        qreal dpi;
        int pixels;
    };
    const Case cases[] = {
        {1440, 96, 96},   {15, 96, 1}, {1000, 96, 67},  {2895, 96, 193},
        {1440, 120, 120}, {0, 96, 0},  {-150, 96, -10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::twipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << "@" << c.dpi;
    EXPECT_EQ(ui::pixelsToTwips(1, 96), 15);
    EXPECT_EQ(ui::pixelsToTwips(96, 144), 960);
}

TEST(WindowPlacement, StoredRectangleComesBackAndRespectsTheMinimum)
{
    const qreal dpi = ui::logicalDpiX();
    QWidget window;
    ui::setMinimumSizeTwips(&window, 10000, 6000);
    EXPECT_EQ(window.minimumWidth(), ui::twipsToPixels(10000, dpi));

    ui::restoreWindowRectTwips(&window, QRect(1500, 1500, 12000, 7500));
    const QRect back = ui::windowRectTwips(&window);
    // One pixel of rounding at most.
    const int pixel = ui::pixelsToTwips(1, dpi);
    EXPECT_NEAR(back.x(), 1500, pixel);
    EXPECT_NEAR(back.width(), 12000, pixel);
    EXPECT_NEAR(back.height(), 7500, pixel);

    ui::restoreWindowRectTwips(&window, QRect(0, 0, 3000, 3000));
    EXPECT_EQ(window.size(), window.minimumSize());
}

// A window the user left partly beyond the screen's edge comes back there; one
// that no screen would show any of (its screen since removed) is brought onto
// the screen whole.
TEST(WindowPlacement, OnlyAWindowOffEveryScreenIsBroughtBack)
{
    QWidget window;
    const QRect area = window.screen()->availableGeometry();
    const QSize size(300, 200);
    struct Case
    {
        QPoint at;
        bool kept;
    };
    const Case cases[] = {
        {area.topLeft() + QPoint(40, 30), true},
        {QPoint(area.left() - 100, area.top() + 20), true},
        {QPoint(area.right() - 50, area.bottom() - 50), true},
        {QPoint(area.right() + 500, area.top() + 20), false},
        {QPoint(area.left() - 2000, area.bottom() + 2000), false},
    };
    for (const Case& c : cases) {
        ui::restoreWindowRectTwips(&window, ui::pixelsToTwips(QRect(c.at, size), &window));
        if (c.kept) {
            EXPECT_LE((window.pos() - c.at).manhattanLength(), 2) << c.at.x() << "," << c.at.y();
        } else {
            EXPECT_TRUE(area.contains(QRect(window.pos(), window.size())))
                << c.at.x() << "," << c.at.y();
        }
    }
}
