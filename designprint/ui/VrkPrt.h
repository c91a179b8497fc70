#pragma once

#include "designprint/gui/VrkPrt.h"

#include <functional>

class QWidget;

// The window half of the summary sheet's print: the pages go to the preview
// or the printer.
namespace VrkPrt {

using OutputStep =
    std::function<void(const Pages& pages, int orientation, bool preview, QWidget* parent)>;

// Records the pages under the busy pointer and previews or prints them
// (through output when given). 0.
int PrintSoukatu(const CVrkSekkei& copy, const SoukatuParam& param, bool preview, QWidget* parent,
                 const OutputStep& output = {});

} // namespace VrkPrt
