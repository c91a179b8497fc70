#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Window sizes and positions in twips (1/1440 inch), the unit in which the
// windows are laid out and their placements stored. Pixels follow from the
// logical DPI of the window's screen (of the primary screen when there is no
// window yet): 15 twips per pixel at 96 DPI.
namespace ui {

inline constexpr int TwipsPerInch = 1440;

[[nodiscard]] int twipsToPixels(int twips, qreal dpi);
[[nodiscard]] int pixelsToTwips(int pixels, qreal dpi);

// Logical DPI of the widget's screen.
[[nodiscard]] qreal logicalDpiX(const QWidget* widget = nullptr);
[[nodiscard]] qreal logicalDpiY(const QWidget* widget = nullptr);

[[nodiscard]] QSize twipsToPixels(QSize twips, const QWidget* widget = nullptr);
[[nodiscard]] QSize pixelsToTwips(QSize pixels, const QWidget* widget = nullptr);
[[nodiscard]] QRect twipsToPixels(const QRect& twips, const QWidget* widget = nullptr);
[[nodiscard]] QRect pixelsToTwips(const QRect& pixels, const QWidget* widget = nullptr);

void resizeTwips(QWidget* window, int widthTwips, int heightTwips);
// The size below which the user cannot shrink the window.
void setMinimumSizeTwips(QWidget* window, int widthTwips, int heightTwips);

// The window's position (its frame's top left) and size (inside the frame), in
// twips, for storing.
[[nodiscard]] QRect windowRectTwips(const QWidget* window);
// The same for the place a maximised or minimised window goes back to, read
// the same way: its frame's top left and its inside's size. For a normal
// window, windowRectTwips.
[[nodiscard]] QRect normalWindowRectTwips(const QWidget* window);
// Puts a stored placement back: the frame's top left at the stored position,
// also for a window that is not shown yet, so that a window stored and
// restored over and over stands still. The size never goes below the
// window's minimum. A window partly beyond a screen's edge stays there; one
// that no screen would show any of (its screen since removed) is moved onto
// the nearest one.
void restoreWindowRectTwips(QWidget* window, const QRect& twips);

// Centres the window on the available area of its screen.
void centreOnScreen(QWidget* window);

} // namespace ui
