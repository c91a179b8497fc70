#pragma once

#include "designprint/gui/VrkPrtSekkeisyo.h"

#include <functional>

class QWidget;

// The window half of the design-document report: the run under a progress
// bar, its messages, and the pages previewed or printed.
namespace VrkPrtSekkeisyo {

// What happens to the recorded pages: by default report::OutputPages.
using OutputStep =
    std::function<void(const Pages& pages, int orientation, bool preview, QWidget* parent)>;

// The whole run: loads the current format, records the pages under the busy
// pointer (with a progress bar past a second) and hands them to the output.
// 0 (also for no page at all); -1 after "ページ数が多すぎます。印刷対象を減らしてください";
// otherwise the error number after its message. Nothing is output unless
// every page was recorded.
int PrintSekkeisyo(const CVrkSekkei& document, const PrtSekkeiParam& request, bool preview,
                   QWidget* parent, const OutputStep& output = {});

} // namespace VrkPrtSekkeisyo
