#pragma once

#include "platform/gui/FontSubstitution.h"

namespace ui {

// The program's default font: the Windows dialog font's stand-in at 9 points.
// Installs the substitutions first.
void setDefaultApplicationFont();

} // namespace ui
