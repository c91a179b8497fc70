#pragma once

#include <QString>

class QWidget;

// The window half of the folder helpers: the routines that need a window.
namespace VrkSubFol {

// Asks for a folder in the folder picker, with the description as its
// caption and the start folder selected. The chosen folder ending with "/",
// or an empty text when nothing was chosen.
[[nodiscard]] QString BrowseFolder(QWidget* owner, const QString& description,
                                   const QString& startFolder);

} // namespace VrkSubFol
