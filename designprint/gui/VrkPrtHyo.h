#pragma once

#include "designprint/gui/VrkPrt.h"

#include <QList>
#include <QString>
#include <QStringList>

class CVrkSekkei;
struct HyoInpParam;

// The design document as the table-input editor shows it (設計書（表入力）): the
// grid rows as handed over, fifteen to an A4 lying page, 直接工事費 always
// opening a page of its own; or the same as CSV. No report format takes
// part.
namespace VrkPrtHyo {

// A grid row: 1–4 the level names 工事区分, 工種, 種別, 細別 (one filled), 5
// 規格, 6 数量, 7 単位, 8 単価, 9 金額, 10 備考, all formatted (index = field −
// 1); a shorter list reads as empty fields.
using HyoPrtGyo = QStringList;

inline constexpr int RowsPerPage = 15;
inline constexpr int RowsPerCsvBlock = 20;

// The level (1 to 4) of the first name that is not blank; 0 for none.
[[nodiscard]] int levelOf(const HyoPrtGyo& row);

void RecordHyo(const CVrkSekkei& document, const QString& title, const QString& sideText,
               const QList<HyoPrtGyo>& rows, const HyoInpParam& options, VrkPrt::Pages& pages);

// 0 after "CSVファイルを作成しました"; otherwise the error number after its
// message, and nothing is written.
int WriteHyoCsv(const CVrkSekkei& document, const QString& title, const QString& sideText,
                const QList<HyoPrtGyo>& rows, const HyoInpParam& options, const QString& fileName);

} // namespace VrkPrtHyo
