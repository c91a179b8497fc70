#include "base/ui/BoxEntry.h"

#include <QFocusEvent>
#include <QMouseEvent>

namespace {

// Focus that leaves for a pop-up menu or another program's window comes back
// to the same box; the original's focus events did not fire for it either.
bool isPassingFocus(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

} // namespace

bool BoxEntry::focusIn(const QFocusEvent& event)
{
    // The first focus of a window that opens comes for the window too, with
    // nothing passed away before it: an entry like any other.
    const bool returning = isPassingFocus(event.reason()) && focusPassedAway_;
    focusPassedAway_ = false;
    return !returning;
}

void BoxEntry::selectedOnEntry(const QFocusEvent& event)
{
    // The press that gave the focus comes to the box after this, and would put
    // the cursor where it was pressed.
    clickEntering_ = event.reason() == Qt::MouseFocusReason;
}

bool BoxEntry::focusOut(const QFocusEvent& event)
{
    clickEntering_ = false;
    if (!isPassingFocus(event.reason()))
        return true;
    focusPassedAway_ = true;
    return false;
}

bool BoxEntry::swallows(const QMouseEvent& event)
{
    if (event.type() == QEvent::MouseButtonPress) {
        swallowingClick_ = clickEntering_ && event.button() == Qt::LeftButton;
        clickEntering_ = false;
        return swallowingClick_;
    }
    if (!swallowingClick_)
        return false;
    // The rest of that click, a drag included, leaves the selection whole.
    if (event.type() == QEvent::MouseButtonRelease && event.button() == Qt::LeftButton)
        swallowingClick_ = false;
    return true;
}

void BoxEntry::reset()
{
    *this = BoxEntry();
}
