#include "platform/ui/Beep.h"

#include <QApplication>

namespace {

// Every program that loads the window platform beeps as Qt does.
[[maybe_unused]] const bool installed = (ui::setBeepSound(&QApplication::beep), true);

} // namespace
