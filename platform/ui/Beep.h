#pragma once

// Window code sounds the same beep as the code beneath it; loading this
// library gives it Qt's own sound.
#include "platform/gui/Beep.h"
