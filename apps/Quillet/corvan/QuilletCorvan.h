#pragma once

// Puts the operating-cost list (edit and select mode) and the machine-loss
// list into the program's window slots.
namespace QuilletCorvan {

void install();

} // namespace QuilletCorvan
