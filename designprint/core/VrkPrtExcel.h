#pragma once

#include <QList>
#include <QString>

#include <array>

class CVrkSekkei;
struct SoukatuParam;

namespace xlsx {
struct SheetPlan;
}

// The summary sheet (設計総括表) as a workbook: the sheet "ヘッダ" with the
// job's title data laid out like the printed header block (when ヘッダ is
// 表示する) and the sheet "表" in blocks of 15 rows, a title row, a heading
// row and 13 data rows each. The page set-up carries the table name (header
// sheet), the job name, page numbers and the footer; both sheets are A4
// lying whatever layout the window shows.
namespace VrkPrtExcel {

inline constexpr int BlockRows = 13;
inline constexpr int BlockHeight = 15;

// One data row: 1–3 folder name by Level, 4 sheet name, 5 規格, 6 単位,
// 7–9 当初 quantity, unit price, amount, 10–12 the same of 変更, 13 摘要,
// 14 号 and 号表名 (index = field − 1).
using SoukatuExcelRow = std::array<QString, 14>;

struct SoukatuExcelPage
{
    QList<SoukatuExcelRow> rows; // 0 to 13
};

// Every folder at every depth with its row, then its sub-folders, then its
// own sheets (top folders' sheets too), 13 rows a block.
[[nodiscard]] QList<SoukatuExcelPage> CollectRows(const CVrkSekkei& copy, qint32 kananuki);

// The period text of the header sheet: era, year, month and day (month and
// day right-aligned in two characters) of both dates, and the day count.
[[nodiscard]] QString periodText(const CVrkSekkei& copy);

// The workbook's plan. 0; -1 when it would hold no sheet.
[[nodiscard]] int BuildPlan(const CVrkSekkei& copy, const SoukatuParam& param,
                            xlsx::SheetPlan& plan);

// Builds and writes the workbook. 0 with message ""; -1 with
// "出力すべきデータがありません"; another number with "処理中にエラーが発生しました",
// a line break and what went wrong. An earlier file is replaced only by a
// complete workbook. Nothing is shown here.
[[nodiscard]] int WriteSoukatuExcel(const CVrkSekkei& copy, const SoukatuParam& param,
                                    const QString& fileName, QString& message);

} // namespace VrkPrtExcel
