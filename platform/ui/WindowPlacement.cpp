#include "platform/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// The place a window was last given: the rectangle in pixels as the window
// took it, and the stored one in twips.
constexpr const char* RestoredPlace = "vrkRestoredPlace";

QScreen* screenOf(const QWidget* widget)
{
    if (widget) {
        if (QScreen* s = widget->screen())
            return s;
    }
    return QGuiApplication::primaryScreen();
}

// Puts the window's frame, not its inside, at pos, as windowRectTwips reads
// it back. A window made but not yet shown (a form placing itself as it
// loads, from its show event) knows no frame yet: a plain move() then puts
// its inside at pos, the window manager adds the title bar above it, and
// the window would stand higher by its frame at every opening. Asking for
// the frame's position makes the window manager place the frame there.
void placeFrame(QWidget* window, const QPoint& pos)
{
    window->move(pos);
    QWindow* handle = window->windowHandle();
    if (handle && !handle->isVisible())
        handle->setFramePosition(pos);
}

} // namespace

int twipsToPixels(int twips, qreal dpi)
{
    return int(std::lround(twips * dpi / TwipsPerInch));
}

int pixelsToTwips(int pixels, qreal dpi)
{
    return int(std::lround(pixels * TwipsPerInch / dpi));
}

qreal logicalDpiX(const QWidget* widget)
{
    const QScreen* s = screenOf(widget);
    return s ? s->logicalDotsPerInchX() : 96.0;
}

qreal logicalDpiY(const QWidget* widget)
{
    const QScreen* s = screenOf(widget);
    return s ? s->logicalDotsPerInchY() : 96.0;
}

QSize twipsToPixels(QSize twips, const QWidget* widget)
{
    return {twipsToPixels(twips.width(), logicalDpiX(widget)),
            twipsToPixels(twips.height(), logicalDpiY(widget))};
}

QSize pixelsToTwips(QSize pixels, const QWidget* widget)
{
    return {pixelsToTwips(pixels.width(), logicalDpiX(widget)),
            pixelsToTwips(pixels.height(), logicalDpiY(widget))};
}

QRect twipsToPixels(const QRect& twips, const QWidget* widget)
{
    const qreal dx = logicalDpiX(widget);
    const qreal dy = logicalDpiY(widget);
    return {twipsToPixels(twips.x(), dx), twipsToPixels(twips.y(), dy),
            twipsToPixels(twips.width(), dx), twipsToPixels(twips.height(), dy)};
}

QRect pixelsToTwips(const QRect& pixels, const QWidget* widget)
{
    const qreal dx = logicalDpiX(widget);
    const qreal dy = logicalDpiY(widget);
    return {pixelsToTwips(pixels.x(), dx), pixelsToTwips(pixels.y(), dy),
            pixelsToTwips(pixels.width(), dx), pixelsToTwips(pixels.height(), dy)};
}

void resizeTwips(QWidget* window, int widthTwips, int heightTwips)
{
    if (window)
        window->resize(twipsToPixels(QSize(widthTwips, heightTwips), window));
}

void setMinimumSizeTwips(QWidget* window, int widthTwips, int heightTwips)
{
    if (window)
        window->setMinimumSize(twipsToPixels(QSize(widthTwips, heightTwips), window));
}

QRect windowRectTwips(const QWidget* window)
{
    if (!window)
        return {};
    return pixelsToTwips(QRect(window->pos(), window->size()), window);
}

QRect normalWindowRectTwips(const QWidget* window)
{
    if (!window)
        return {};
    if (!(window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        return windowRectTwips(window);
    QRect normal = window->normalGeometry();
    // A window that opened maximised and was never normal since still holds
    // the rectangle it was given, its frame's position taken for its inside's
    // because no frame was known then: its normal place is the one restored.
    // When the window manager's new place or size arrives before its new
    // state, Qt takes the maximised position or size for the normal one:
    // that is no place the user chose either.
    const QVariant restored = window->property(RestoredPlace);
    const QRect maximised = window->geometry();
    const bool taken = (window->windowState() & Qt::WindowMaximized)
                       && (normal.topLeft() == maximised.topLeft()
                           || normal.topLeft() == window->frameGeometry().topLeft()
                           || normal.size() == maximised.size());
    if (restored.isValid() && (taken || restored.toList().value(0).toRect() == normal))
        return restored.toList().value(1).toRect();
    // The normal geometry is the inside's; the frame stands out by its
    // margins above and to the left.
    if (const QWindow* handle = window->windowHandle()) {
        const QMargins frame = handle->frameMargins();
        normal.moveTopLeft(normal.topLeft() - QPoint(frame.left(), frame.top()));
    }
    return pixelsToTwips(normal, window);
}

void restoreWindowRectTwips(QWidget* window, const QRect& twips)
{
    if (!window)
        return;
    const QRect pixels = twipsToPixels(twips, window);
    window->resize(pixels.size().expandedTo(window->minimumSize()));
    QPoint pos = pixels.topLeft();
    // A window standing partly beyond a screen's edge stays where the user
    // left it; only one that no screen shows any of is brought back.
    const QRect wanted(pos, window->size());
    const QList<QScreen*> screens = QGuiApplication::screens();
    const bool seen = std::any_of(screens.cbegin(), screens.cend(), [&wanted](const QScreen* s) {
        return s->availableGeometry().intersects(wanted);
    });
    if (!seen) {
        QScreen* screen = screenOf(window);
        if (screen) {
            const QRect area = screen->availableGeometry();
            pos.setX(
                qBound(area.left(), pos.x(), qMax(area.left(), area.right() - window->width())));
            pos.setY(
                qBound(area.top(), pos.y(), qMax(area.top(), area.bottom() - window->height())));
        }
    }
    placeFrame(window, pos);
    const QRect given(pos, window->size());
    window->setProperty(
        RestoredPlace, QVariantList{given, given == pixels ? twips : pixelsToTwips(given, window)});
}

void centreOnScreen(QWidget* window)
{
    if (!window)
        return;
    const QScreen* screen = screenOf(window);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize frame = window->frameGeometry().size();
    placeFrame(window, QPoint(area.x() + (area.width() - frame.width()) / 2,
                              area.y() + (area.height() - frame.height()) / 2));
}

} // namespace ui
