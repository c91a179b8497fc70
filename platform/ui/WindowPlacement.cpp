#include "platform/ui/WindowPlacement.h"

#include "platform/ui/WindowWatch.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {
namespace {

QScreen* screenOf(const QWidget* widget)
{
    if (widget) {
        if (QScreen* s = widget->screen())
            return s;
    }
    return QGuiApplication::primaryScreen();
}

bool isNormal(Qt::WindowStates states)
{
    return !(states & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

// The window's inside as its native window has it. The widget's own
// rectangle takes a new position and a new size in two steps, so between
// its move and resize events it may hold the one without the other.
QRect insideOf(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle ? handle->geometry() : window->geometry();
}

// A window manager's frame is a title bar and thin borders. While it is
// still wrapping a window, the frame read back may be the distance to a
// frame window already sized to the window's new size around a native window
// still at its old one (hundreds of pixels to the right and below): that is
// no frame, and the window is taken as not framed yet.
QMargins plausibleFrame(const QMargins& margins)
{
    constexpr int widest = 96;
    const auto side = [](int width) { return width >= 0 && width <= widest; };
    const bool framed = side(margins.left()) && side(margins.top()) && side(margins.right()) &&
                        side(margins.bottom());
    return framed ? margins : QMargins();
}

QMargins frameMarginsOf(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle ? plausibleFrame(handle->frameMargins()) : QMargins();
}

// The frame another window of the program was given: the window manager
// frames the next one alike, before it has framed it.
QMargins frameOfOthers(const QWidget* window)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* other : windows) {
        const QWindow* handle = other->windowHandle();
        if (other == window || !handle || !handle->isVisible() || !isNormal(other->windowState()))
            continue;
        const QMargins frame = plausibleFrame(handle->frameMargins());
        if (!frame.isNull())
            return frame;
    }
    return {};
}

// Puts the window's frame, not its inside, at pos, as windowRectTwips reads
// it back. A window not yet on screen knows no frame: a plain move() then
// puts its inside at pos, the window manager adds the title bar above it,
// and the window would stand higher by its frame at every opening. Asking
// for the frame's position makes the window manager place the frame there.
// The native window may still hold the size the widget was made with (100
// × 30 for a dialog with a parent): without a window manager that size
// would be the one the window opens at.
void placeFrame(QWidget* window, const QPoint& pos, bool onScreen)
{
    window->move(pos);
    QWindow* handle = window->windowHandle();
    if (handle && !onScreen) {
        handle->resize(window->size());
        handle->setFramePosition(pos);
    }
}

// Follows a window's place while it is on screen, so that the place it goes
// back to when normal is known in every state and after it has closed:
// - a maximised window's frame is narrower than its normal one, so the
//   frame it has then says nothing of where its normal frame stands;
// - once closed, the window manager takes its frame away, and the window
//   reads as standing where its frame stood, without one.
// It also centres a window once its contents have taken their size: a form
// that fills its controls as it loads is centred when its native window is
// about to appear, after the form's own show handling.
class PlaceKeeper final : public WindowWatch
{
public:
    explicit PlaceKeeper(QWidget* window) : WindowWatch(window) {}

    static PlaceKeeper* of(const QWidget* window) { return WindowWatch::of<PlaceKeeper>(window); }

    static PlaceKeeper& on(QWidget* window)
    {
        PlaceKeeper* keeper = of(window);
        return keeper ? *keeper : *new PlaceKeeper(window);
    }

    void restored(const QRect& pixels, const QRect& twips, bool onScreen)
    {
        watchHandle();
        centreAlong_ = {};
        restoreDue_ = !onScreen;
        place_ = pixels;
        restoredPixels_ = pixels;
        restoredTwips_ = twips;
    }

    void centre(Qt::Orientations along, qreal scale)
    {
        scale_ = scale;
        restoreDue_ = false;
        watchHandle();
        const bool onScreen = handle_ && handle_->isVisible();
        // Centred now as well, for a window that is placed but never shown.
        centreNow(along, onScreen);
        centreAlong_ = onScreen ? Qt::Orientations() : along;
    }

    [[nodiscard]] QRect normalPixels() const
    {
        if (seen_)
            return place_;
        if (isNormal(window_->windowState()) || !place_.isValid())
            return {};
        // Opened maximised and never normal since: the place it was given.
        return place_;
    }

    [[nodiscard]] QRect twipsOf(const QRect& pixels) const
    {
        return pixels == restoredPixels_ ? restoredTwips_ : pixelsToTwips(pixels, window_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == handle_) {
            // The native window is about to appear: the form has loaded and
            // its contents have taken their size.
            if (event->type() == QEvent::Show && centreAlong_) {
                finishSize(window_);
                centreNow(std::exchange(centreAlong_, {}), false);
            }
            // The stored place is asked for once more: between the restoring
            // and now, news of the native window's earlier size may have come
            // back, and Qt's own placing as the widget shows asks for the
            // inside, not the frame, at its position. A window that appears
            // maximised goes back to what was asked for last.
            if (event->type() == QEvent::Show && std::exchange(restoreDue_, false)) {
                window_->resize(place_.size());
                placeFrame(window_, place_.topLeft(), false);
                place_.setSize(window_->size());
            }
            // The window manager's frame may become known after the window's
            // last move: its size is a property of the window, news of which
            // brings no move.
            if (event->type() == QEvent::Expose)
                follow();
            return false;
        }
        switch (event->type()) {
        case QEvent::Show:
            watchHandle();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
        case QEvent::ActivationChange:
            follow();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void centreNow(Qt::Orientations along, bool onScreen)
    {
        const QScreen* screen = screenOf(window_);
        if (!screen)
            return;
        QMargins frame = frameMarginsOf(window_);
        guessed_ = frame.isNull();
        if (guessed_)
            frame = frame_.isNull() ? frameOfOthers(window_) : frame_;
        const QRect area = screen->availableGeometry();
        const QSize outer = window_->size().grownBy(frame);
        QPoint pos = place_.isValid() ? place_.topLeft() : window_->pos();
        if (along & Qt::Horizontal)
            pos.setX(area.x() + int((area.width() - outer.width()) / 2 * scale_));
        if (along & Qt::Vertical)
            pos.setY(area.y() + int((area.height() - outer.height()) / 2 * scale_));
        placeFrame(window_, pos, onScreen);
        place_ = QRect(pos, window_->size());
        centredAt_ = pos;
        centredAlong_ = along;
        centredFrame_ = frame;
        centredSize_ = window_->size();
    }

    void follow()
    {
        if (!handle_ || !handle_->isVisible())
            return;
        const QRect inside = insideOf(window_);
        if (!isNormal(window_->windowState())) {
            // A window manager that sends the maximised place before the
            // new state has had it taken for the normal one. (One that sends
            // the state first finds the normal place still in place.)
            const QScreen* screen = screenOf(window_);
            const bool filling =
                screen &&
                inside.marginsAdded(frameMarginsOf(window_)).contains(screen->availableGeometry());
            if (seen_ && filling && place_ == framed(inside) && earlier_.isValid())
                place_ = earlier_;
            return;
        }
        const QMargins now = frameMarginsOf(window_);
        // A frame that shrinks belongs to a maximised window whose state has
        // not arrived yet, or to one whose frame is being taken away.
        frame_ = QMargins(std::max(frame_.left(), now.left()), std::max(frame_.top(), now.top()),
                          std::max(frame_.right(), now.right()),
                          std::max(frame_.bottom(), now.bottom()));
        const QRect place = framed(inside);
        if (place != place_) {
            earlier_ = place_;
            place_ = place;
        }
        seen_ = true;
        // Centred before the window manager framed it, with a frame guessed
        // wrong: centred again with its own once it stands where it was put
        // (news of an earlier place may come after the frame).
        // A window whose size was taken as it appeared is centred again at
        // its new size the same way.
        if (guessed_ && !now.isNull() && place_.topLeft() == centredAt_) {
            guessed_ = false;
            if (now != centredFrame_ || window_->size() != centredSize_)
                centreNow(centredAlong_, true);
        }
    }

    [[nodiscard]] QRect framed(const QRect& inside) const
    {
        return {inside.topLeft() - QPoint(frame_.left(), frame_.top()), inside.size()};
    }

    // The normal place in pixels: the frame's top left and the inside's
    // size; and the one before its last change.
    QRect place_;
    QRect earlier_;
    // The frame around the normal window.
    QMargins frame_;
    // The window has been on screen in its normal state.
    bool seen_ = false;
    // The stored place the window was last given, and its pixels: read back
    // unchanged, so that rounding never moves a window that stood still.
    QRect restoredPixels_;
    QRect restoredTwips_;
    // Centring waits for the native window's appearance along these; a
    // restored place is asked for again then.
    Qt::Orientations centreAlong_;
    bool restoreDue_ = false;
    // The multiple of the centred offset from the screen's corner.
    qreal scale_ = 1;
    // The last centring, and whether its frame was a guess.
    QPoint centredAt_;
    Qt::Orientations centredAlong_;
    QMargins centredFrame_;
    QSize centredSize_;
    bool guessed_ = false;
};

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
    const PlaceKeeper* keeper = PlaceKeeper::of(window);
    QRect pixels = keeper ? keeper->normalPixels() : QRect();
    if (!pixels.isValid()) {
        if (isNormal(window->windowState())) {
            pixels = QRect(window->pos(), window->size());
        } else {
            // Never placed through here: Qt's normal rectangle is the
            // inside's, the frame standing out by its margins.
            const QMargins frame = frameMarginsOf(window);
            pixels = window->normalGeometry();
            pixels.moveTopLeft(pixels.topLeft() - QPoint(frame.left(), frame.top()));
        }
    }
    return keeper ? keeper->twipsOf(pixels) : pixelsToTwips(pixels, window);
}

qint32 windowStateCode(const QWidget* window)
{
    if (!window)
        return 0;
    const Qt::WindowStates states = window->windowState();
    if (states & Qt::WindowMinimized)
        return 1;
    return states & Qt::WindowMaximized ? 2 : 0;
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
    const QWindow* handle = window->windowHandle();
    const bool onScreen = handle && handle->isVisible();
    placeFrame(window, pos, onScreen);
    const QRect given(pos, window->size());
    PlaceKeeper::on(window).restored(given, given == pixels ? twips : pixelsToTwips(given, window),
                                     onScreen);
}

void centreOnScreen(QWidget* window, Qt::Orientations along)
{
    if (window)
        PlaceKeeper::on(window).centre(along, 1);
}

void placeOffCentre(QWidget* window, qreal scale)
{
    if (window)
        PlaceKeeper::on(window).centre(Qt::Horizontal | Qt::Vertical, scale);
}

} // namespace ui
