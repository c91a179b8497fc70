#pragma once

namespace ui {

// The system's warning sound, for refused keys and commands with nothing to
// act on. Qt sounds it only through its widgets, so code without windows
// calls it here and the window half installs the sound; until then it is
// silent.
void beep();

// Installs the sound and returns the one it replaces; nullptr for silence.
using BeepSound = void (*)();
BeepSound setBeepSound(BeepSound sound);

} // namespace ui
