#pragma once

#include "designprint/core/VrkPrtSekkeisyoCsv.h"

#include <QList>
#include <QString>

class CVrkSekkei;
struct PrtSekkeiParam;
struct PrtTarget;

namespace xlsx {
struct SheetPlan;
}

// The design document as a workbook: one sheet for each of 設計内訳書, 一位単価,
// 施工単価, 共通単価 and 基礎単価 that has data, each a run of fixed blocks of 15
// rows (two header rows, a title row and twelve data rows), the page set-up
// carrying the table name, the footer and the page number. The cover and the
// report format play no part. Every value is written as text.
namespace VrkPrtSekkeisyoExcel {

inline constexpr int BlockRows = 12;
inline constexpr int BlockHeight = 15;

struct ExcelRow
{
    QString Meisyo;
    QString Kikaku;
    QString Tani;
    QString Suryo;
    QString Tanka;
    QString Kingaku;
    QString Tekiyo;
    QString GouLabel;
    QString Code;
    qint32 kind = 0; // 1 a sub-folder row, 2 a sheet row of 設計内訳書, 0 other
};

struct ExcelBlock
{
    QString Gou;
    QString Meisyo;
    QString KSuryo;
    QString Tani;
    QString Tanka;
    QString Code;
    QString Kikaku;
    QString Tekiyo;
    QString Gokei;
    // The rows used, 0 to 12; a blank slot (設計内訳書) is a row of empty texts.
    QList<ExcelRow> rows;
};

// The blocks of one family (table kind 0 … 4) for the target's keys on the
// side. 0, or VrkPrtSub::KeyIndexError.
[[nodiscard]] int CollectBlocks(int kind, int side, const CVrkSekkei& document,
                                const PrtTarget& target, QList<ExcelBlock>& blocks);

// The workbook of the request. 0; -1 when no chosen family gave a block;
// VrkPrtSub::KeyIndexError.
[[nodiscard]] int BuildPlan(const CVrkSekkei& document, const PrtSekkeiParam& request,
                            xlsx::SheetPlan& plan,
                            const VrkPrtSekkeisyo::Progress& progress = {});

// Builds and writes the workbook. 0 with message ""; -1 with
// "出力すべきデータがありません"; another number with "処理中にエラーが発生しました",
// a line break and what went wrong. Nothing is shown here: the caller does.
[[nodiscard]] int PrintSekkeisyoExcel(const CVrkSekkei& document, const PrtSekkeiParam& request,
                                      const QString& fileName, QString& message,
                                      const VrkPrtSekkeisyo::Progress& progress = {});

// "&" doubled, as the header and footer codes need it.
[[nodiscard]] QString headerText(const QString& text);

} // namespace VrkPrtSekkeisyoExcel
