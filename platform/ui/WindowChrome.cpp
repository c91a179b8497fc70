#include "platform/ui/WindowChrome.h"

#include "platform/ui/WindowWatch.h"

#include <QEvent>
#include <QWidget>

namespace ui {
namespace {

// Holds a window to its border and buttons where the flags alone do not: a
// window's final size is known only once it has loaded, and a window manager
// may offer buttons the window did not ask for.
class ChromeKeeper final : public WindowWatch
{
public:
    ChromeKeeper(QWidget* window, const WindowChrome& chrome) : WindowWatch(window), chrome_(chrome)
    {}

    static ChromeKeeper* of(const QWidget* window) { return WindowWatch::of<ChromeKeeper>(window); }

    void setChrome(const WindowChrome& chrome) { chrome_ = chrome; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == handle_) {
            if (event->type() == QEvent::Show && !chrome_.sizable)
                fix();
            return false;
        }
        switch (event->type()) {
        case QEvent::Show:
            watchHandle();
            break;
        case QEvent::LayoutRequest:
            if (fixed_)
                keepContentsWhole();
            break;
        case QEvent::WindowStateChange:
            // Put back once the minimising has run its course; asked for
            // within it, the window manager would take no notice.
            if (!chrome_.minButton && window_->isMinimized())
                QMetaObject::invokeMethod(
                    this, [this] { comeBack(); }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void fix()
    {
        finishSize(window_);
        window_->setFixedSize(window_->size().expandedTo(window_->minimumSizeHint()));
        fixed_ = true;
    }

    // Contents that grow after the window was fixed (a longer text, a shown
    // control) widen it rather than being cut.
    void keepContentsWhole()
    {
        const QSize wanted = window_->size().expandedTo(window_->minimumSizeHint());
        if (wanted != window_->size())
            window_->setFixedSize(wanted);
    }

    void comeBack()
    {
        if (window_->isMinimized())
            window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    }

    WindowChrome chrome_;
    bool fixed_ = false;
};

} // namespace

Qt::WindowFlags dialogFlags(const WindowChrome& chrome)
{
    // Without CustomizeWindowHint a dialog that asks for no button gets
    // Qt's default close box and system menu.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (chrome.controlBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (chrome.minButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (chrome.maxButton)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

void setWindowChrome(QWidget* window, const WindowChrome& chrome)
{
    if (!window)
        return;
    window->setWindowFlags(dialogFlags(chrome));
    if (ChromeKeeper* keeper = ChromeKeeper::of(window))
        keeper->setChrome(chrome);
    else
        new ChromeKeeper(window, chrome);
}

} // namespace ui
