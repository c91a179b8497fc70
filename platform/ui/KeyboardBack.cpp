#include "platform/ui/KeyboardBack.h"

#include <QScopedValueRollback>
#include <QWidget>

namespace ui {
namespace {

bool gGivingBack = false;

} // namespace

void giveKeyboardTo(QWidget* target)
{
    const QScopedValueRollback givingBack(gGivingBack, true);
    target->setFocus(Qt::OtherFocusReason);
}

bool isGivingKeyboardBack()
{
    return gGivingBack;
}

} // namespace ui
