#pragma once

#include "report/design/VrkPrtSekkeisyoCsv.h"

#include <functional>
#include <memory>
#include <vector>

class CVrkSekkei;
class MakeMeta;
class QWidget;
struct PrtSekkeiParam;

// The design-document report on paper: the cover and the table families
// 設計内訳書, 一位単価, 施工単価, 共通単価 and 基礎単価 laid out on the current
// report format, one recorded page each, then previewed or printed.
namespace VrkPrtSekkeisyo {

using Pages = std::vector<std::shared_ptr<MakeMeta>>;

inline constexpr int MaxPages = 50;

// Records the request's pages on the format in gFmt. 0; -1 when a 51st page
// was needed (pages then holds the fifty); VrkPrtSub::KeyIndexError. Shows
// nothing.
[[nodiscard]] int RecordPages(const CVrkSekkei& document, const PrtSekkeiParam& request,
                              Pages& pages, const Progress& progress = {});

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
