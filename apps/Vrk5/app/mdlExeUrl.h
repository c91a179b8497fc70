#pragma once

#include <QString>

// Opening documents and web addresses with the desktop's own handler.
namespace mdlExeUrl {

// Opens a web address ("http:", "https:", "mailto:"), an absolute file path
// or a bare file name, which is looked up in the program folder (the manual
// "Vrk5.pdf" lives there). Returns a code above 32 on success; 2 when the
// file does not exist, 31 when no handler took it. Shows nothing.
[[nodiscard]] int OpenWithShell(const QString& target);

} // namespace mdlExeUrl
