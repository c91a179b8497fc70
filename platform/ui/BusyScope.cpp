#include "platform/ui/BusyScope.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

namespace ui {

BusyScope::BusyScope(std::initializer_list<QWidget*> disable)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        cursorSet_ = true;
    }
    // Only paint and timer work: the user's clicks must not start another
    // command while this one runs. What waits to be drawn (the place of a
    // dialog just closed) is drawn now, with the busy pointer.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Disabled after drawing: work that runs no event loop leaves them drawn
    // as they are and costs one repaint when it ends, not a second one of the
    // disabled look before it starts.
    focus_ = QApplication::focusWidget();
    for (QWidget* w : disable) {
        if (!w)
            continue;
        // The widget's own setting, not isEnabled(), which also reflects a
        // disabled parent that will be re-enabled on its own.
        disabled_.push_back({w, !w->testAttribute(Qt::WA_ForceDisabled)});
        if (focus_ && w->isAncestorOf(focus_))
            focusOwner_ = w;
        w->setEnabled(false);
    }
}

BusyScope::~BusyScope()
{
    for (auto it = disabled_.rbegin(); it != disabled_.rend(); ++it) {
        if (it->widget && it->wasEnabled)
            it->widget->setEnabled(true);
    }
    // A cell's editor the grid closed as it was disabled gives the keyboard
    // back to its grid.
    QWidget* back = focus_ ? focus_.data() : focusOwner_.data();
    QWidget* now = QApplication::focusWidget();
    // Only within its own window: a window the work opened keeps the keyboard.
    if (back && back != now && back->isEnabled() && back->isVisible() &&
        (!now || now->window() == back->window()))
        back->setFocus(Qt::OtherFocusReason);
    if (cursorSet_)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace ui
