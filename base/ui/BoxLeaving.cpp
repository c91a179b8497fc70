#include "base/ui/BoxLeaving.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

#include <algorithm>

namespace {

bool toFreeControl(std::initializer_list<const QWidget*> passFreely)
{
    // The focus widget is already the one entered when the box hears of its
    // leaving.
    const QWidget* next = QApplication::focusWidget();
    return next && std::find(passFreely.begin(), passFreely.end(), next) != passFreely.end();
}

} // namespace

namespace ui {

bool leftForReading(const QEvent& focusOut, std::initializer_list<const QWidget*> passFreely)
{
    const auto reason = static_cast<const QFocusEvent&>(focusOut).reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    return !toFreeControl(passFreely);
}

bool leftForReading(const QWidget* box, std::initializer_list<const QWidget*> passFreely)
{
    // By the time a box hears that its window was left, the window is no
    // longer the active one.
    if (!box->isActiveWindow() || QApplication::activePopupWidget())
        return false;
    return !toFreeControl(passFreely);
}

} // namespace ui
