#pragma once

#include <functional>
#include <memory>
#include <vector>

class MakeMeta;
class QWidget;

// The window half of the library's printing: the pages of a print run
// (pricelib/gui) previewed or printed, and the check dump on the printer.
namespace Melwick {

// How a run's pages leave: previewed or printed on the current printer over
// parent, in the orientation; true when they went out. Tests and benchmarks
// put their own in place of the engine's (nullptr restores it) and get the
// one they replace.
using PrintOutput = std::function<bool(const std::vector<std::shared_ptr<MakeMeta>>& pages,
                                       int orientation, bool preview, QWidget* parent)>;
PrintOutput setPrintOutput(PrintOutput output);

} // namespace Melwick
