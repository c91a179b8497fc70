#pragma once

#include <QLayout>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

// What the window modules of this folder share; not for use outside it.
namespace ui {

// Watches a window for the life of the widget: its own events, and from its
// first showing those of its native window. The native window's show comes
// as it is about to appear, after the form's own show handling: the form has
// loaded and filled its controls by then.
class WindowWatch : public QObject
{
protected:
    explicit WindowWatch(QWidget* window) : QObject(window), window_(window)
    {
        window->installEventFilter(this);
        watchHandle();
    }

    // The watch of that kind the window has, if any.
    template <typename Watch> [[nodiscard]] static Watch* of(const QWidget* window)
    {
        for (QObject* child : window->children()) {
            if (auto* watch = dynamic_cast<Watch*>(child))
                return watch;
        }
        return nullptr;
    }

    // The native window exists once the widget is about to show: called
    // then, and whenever it may have been made anew.
    void watchHandle()
    {
        QWindow* handle = window_->windowHandle();
        if (!handle || handle == handle_)
            return;
        handle_ = handle;
        handle->installEventFilter(this);
    }

    QWidget* window_;
    QPointer<QWindow> handle_;
};

// The layout takes in what the form put into its controls as it loaded; a
// window the program did not size itself takes the size its contents now
// ask for, as it would had they been there when it was shown.
inline void finishSize(QWidget* window)
{
    if (QLayout* layout = window->layout())
        layout->activate();
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
}

} // namespace ui
