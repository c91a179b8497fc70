#include "platform/gui/Beep.h"

#include <atomic>

namespace ui {
namespace {

std::atomic<BeepSound> installed{nullptr};

} // namespace

void beep()
{
    if (const BeepSound sound = installed.load())
        sound();
}

BeepSound setBeepSound(BeepSound sound)
{
    return installed.exchange(sound);
}

} // namespace ui
