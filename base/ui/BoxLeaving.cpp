#include "base/ui/BoxLeaving.h"

#include "platform/ui/KeyboardBack.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// The control a click took the focus to as a box was last left for reading,
// whose command is not to run on a refusal there.
QPointer<QWidget> gLeftFor;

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
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        reason == Qt::MenuBarFocusReason || isGivingKeyboardBack())
        return false;
    if (toFreeControl(passFreely))
        return false;
    gLeftFor = reason == Qt::MouseFocusReason ? QApplication::focusWidget() : nullptr;
    return true;
}

bool leftForReading(const QWidget* box, std::initializer_list<const QWidget*> passFreely)
{
    // By the time a box hears that its window was left, the window is no
    // longer the active one.
    if (!box->isActiveWindow() || QApplication::activePopupWidget() || isGivingKeyboardBack() ||
        qobject_cast<const QMenuBar*>(QApplication::focusWidget()))
        return false;
    if (toFreeControl(passFreely))
        return false;
    // Without the focus event the click that may have left the box is not
    // known: it goes on, and its command reads the box again.
    gLeftFor = nullptr;
    return true;
}

void giveKeyboardBack(QWidget* box, bool byMessage)
{
    if (QWidget* to = std::exchange(gLeftFor, nullptr);
        byMessage && to && to != box && to->window() == box->window() && !box->isAncestorOf(to))
        holdClick(to);
    QTimer::singleShot(0, box, [box] {
        if (!box->isVisible() || !box->isEnabled())
            return;
        giveKeyboardTo(box);
        if (auto* edit = qobject_cast<QLineEdit*>(box))
            edit->selectAll();
        else if (auto* list = qobject_cast<QComboBox*>(box); list && list->lineEdit())
            list->lineEdit()->selectAll();
    });
}

} // namespace ui
