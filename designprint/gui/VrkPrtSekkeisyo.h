#pragma once

#include "designprint/core/VrkPrtSekkeisyoCsv.h"

#include <memory>
#include <vector>

class CVrkSekkei;
class MakeMeta;
struct PrtSekkeiParam;

// The design-document report's pages: the cover and the table families
// 設計内訳書, 一位単価, 施工単価, 共通単価 and 基礎単価 laid out on the current
// report format, one recorded page each.
namespace VrkPrtSekkeisyo {

using Pages = std::vector<std::shared_ptr<MakeMeta>>;

inline constexpr int MaxPages = 50;

// Records the request's pages on the format in gFmt. 0; -1 when a 51st page
// was needed (pages then holds the fifty); VrkPrtSub::KeyIndexError. Shows
// nothing.
[[nodiscard]] int RecordPages(const CVrkSekkei& document, const PrtSekkeiParam& request,
                              Pages& pages, const Progress& progress = {});

} // namespace VrkPrtSekkeisyo
