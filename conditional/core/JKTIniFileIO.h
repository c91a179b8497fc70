#pragma once

#include <QtGlobal>

#include <array>

// The table editor's settings in vrk5cli.ini [Quillet] that are not window
// placements.
namespace JKTIniFileIO {

// Column widths of the table editor's grids: elements 0-18 under
// MAINSpreadWidthSizeTanka0711, 19-29 under MAINSpreadWidthSizeHensu0711.
using SpreadWidths = std::array<qint32, 30>;

// Mode 3 reads both keys (a missing or non-numeric value gives 0) and returns
// true; mode 4 writes both and returns whether the second write succeeded;
// any other mode does nothing and returns false.
bool SpreadWidthIO(int mode, SpreadWidths& widths);

} // namespace JKTIniFileIO
