#pragma once

// Puts the table editor, the method-condition dialog and the numeric
// formula table's shape dialog into the main window's slots.
namespace QuilletEditor {

void install();

} // namespace QuilletEditor
