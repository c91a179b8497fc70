/*
 * Keeps one openers table for the whole program, created on first call.
 */
#include "apps/Quillet/app/QuilletWindows.h"

namespace QuilletWindows {

Openers& openers()
{
    static Openers table;
    return table;
}

} // namespace QuilletWindows
