#pragma once

#include <QRect>
#include <QSize>
#include <QtCore/qnamespace.h>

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
// twips, as it stands now.
[[nodiscard]] QRect windowRectTwips(const QWidget* window);
// The place to store for a window: the place it stands at, or goes back to,
// when normal, read the same way (its frame's top left, its inside's size),
// whatever its state and also once it has closed. A window placed through
// restoreWindowRectTwips or centreOnScreen is followed while it is on
// screen, so that neither the narrower frame of a maximised window nor the
// missing frame of a closed one moves the place it stores.
[[nodiscard]] QRect normalWindowRectTwips(const QWidget* window);
// The state stored beside the place: 0 normal, 1 minimised, 2 maximised.
[[nodiscard]] qint32 windowStateCode(const QWidget* window);
// Puts a stored placement back: the frame's top left at the stored position,
// also for a window that is not shown yet, so that a window stored and
// restored over and over stands still. The size never goes below the
// window's minimum. A window partly beyond a screen's edge stays there; one
// that no screen would show any of (its screen since removed) is moved onto
// the nearest one.
void restoreWindowRectTwips(QWidget* window, const QRect& twips);

// Centres the window on the available area of its screen, along the given
// directions (the other coordinate stays). A window not yet on screen is
// centred once its size is final: as it is about to appear, after it has
// loaded, its layout has taken in its contents and, when the program did
// not size it, it has taken the size they ask for.
void centreOnScreen(QWidget* window, Qt::Orientations along = Qt::Horizontal | Qt::Vertical);
// Places the window at a multiple of its centred place, (area − window) ÷ 2
// × scale from the available area's top left, once its size is final as
// centreOnScreen does.
void placeOffCentre(QWidget* window, qreal scale);

} // namespace ui
