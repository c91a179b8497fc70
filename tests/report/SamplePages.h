#pragma once

#include "report/core/OstrelSub.h"

#include <QSizeF>

#include <memory>
#include <vector>

class MakeMeta;

// Test pages drawn from a loaded format as the design-document report lays
// them out: the cover with sample job data and one 一位単価 table page with
// sample rows. No report uses the engine yet; these pages show what a format
// looks like on the preview, on paper and in a PDF.
namespace SamplePages {

// The page size in 0.1 mm for the format's paper direction.
[[nodiscard]] QSizeF canvasSize(const FmtRecord& fmt);

[[nodiscard]] std::shared_ptr<MakeMeta> cover(const FmtRecord& fmt);
[[nodiscard]] std::shared_ptr<MakeMeta> tablePage(const FmtRecord& fmt, int pageNo);

} // namespace SamplePages
