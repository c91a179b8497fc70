#pragma once

#include <QString>

// Shell helpers of the library that need no window.
namespace CmnFunc {

// The absolute path with every folder and file name spelled as the file
// system has it: a name that differs only in letter case from the one on disk
// takes the disk's spelling. Empty when a part does not exist.
[[nodiscard]] QString GetLongPath(const QString& path);

} // namespace CmnFunc
