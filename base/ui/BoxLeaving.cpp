#include "base/ui/BoxLeaving.h"

#include "platform/ui/KeyboardBack.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>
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
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        isGivingKeyboardBack())
        return false;
    return !toFreeControl(passFreely);
}

bool leftForReading(const QWidget* box, std::initializer_list<const QWidget*> passFreely)
{
    // By the time a box hears that its window was left, the window is no
    // longer the active one.
    if (!box->isActiveWindow() || QApplication::activePopupWidget() || isGivingKeyboardBack())
        return false;
    return !toFreeControl(passFreely);
}

void giveKeyboardBack(QWidget* box)
{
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
