#pragma once

#include "designprint/gui/VrkPrt.h"

#include <QString>

class CVrkSekkei;
struct PrtCyosyoParam;

// The statements (調書等) of one design side on A4 lying pages, one after
// the other: 施工単価一覧表, 要素別集計書, 使用労務調書, 使用資材調書 and
// 使用機械調書, each when chosen, fourteen rows a page, page numbers
// restarting with each statement and at most 50 pages a run.
namespace VrkPrtCyosyo {

inline constexpr int MaxPages = 50;
inline constexpr int RowsPerPage = 14;

// Records the chosen statements. 0; -1 when a 51st page was needed.
[[nodiscard]] int RecordCyosyo(const CVrkSekkei& document, const PrtCyosyoParam& request,
                               VrkPrt::Pages& pages);

// Writes the statements as one CSV file (no page limit). 0 after
// "CSVファイルを作成しました"; otherwise the error number after its message, and
// nothing is written.
int WriteCyosyoCsv(const CVrkSekkei& document, const PrtCyosyoParam& request,
                   const QString& fileName);

} // namespace VrkPrtCyosyo
