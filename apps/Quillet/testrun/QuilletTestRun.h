#pragma once

// The test run of the table editor: registers its window with the editor.
namespace QuilletTestRun {

void install();

} // namespace QuilletTestRun
