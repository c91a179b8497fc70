#pragma once

#include "designprint/core/VrkPrtParam.h"

#include <QList>
#include <QString>

#include <array>

class CVrkSekkei;

// The tables of the design-document report, as every output takes them: the
// printed pages, both CSV layouts and the Excel workbook lay out the same
// headers and rows, each in its own way.

// Table kinds; they pick the table name (表題0 … 表題4) and what the page shows.
enum SekkeiTableKind {
    kUchiwake = 0, // 設計内訳書
    kIchii = 1,    // 一位単価
    kSekou = 2,    // 施工単価
    kKyotu = 3,    // 共通単価
    kKiso = 4,     // 基礎単価
};

// The table kinds in the order every output takes them, each with the part
// of the print request that names its tables.
struct SekkeiFamily
{
    int kind;
    const PrtTarget PrtSekkeiParam::*target;
};
inline constexpr std::array<SekkeiFamily, 5> kSekkeiFamilies = {{
    {kUchiwake, &PrtSekkeiParam::TgtUchiwake},
    {kIchii, &PrtSekkeiParam::TgtIchii},
    {kSekou, &PrtSekkeiParam::TgtSekou},
    {kKyotu, &PrtSekkeiParam::TgtKyotu},
    {kKiso, &PrtSekkeiParam::TgtKiso},
}};

// The header of one table.
struct SheetHeadRec
{
    QString Gou;       // 号番号
    QString GouHyomei; // 号表名
    QString Code;      // コード
    QString Meisyo;    // 名称
    QString Kikaku;    // 規格
    QString Tani;      // 単位
    QString KSuryo;    // 基準数量
    QString Tanka;     // 単価
    QString Gokei;     // 合計金額
    QString Tekiyo;    // 摘要
    QString Memo1;
    QString Memo2;
    QString Memo3;
};

// One row. The second and third lines of 摘要 are the 号 label and the code.
struct SheetRowRec
{
    // 1 a sub-folder row and 2 a sheet row of 設計内訳書; 0 any other row;
    // Unresolved stands for a key of the basic list that named nothing, which
    // prints no row.
    static constexpr qint32 Unresolved = -1;
    qint32 kind = 0;
    QString Meisyo;
    QString Kikaku;
    QString Tani;
    QString Suryo;
    QString Tanka;
    QString Kingaku;
    QString Tekiyo;
    QString GouLabel;
    QString CodeLine;
    QString Memo1;
    QString Memo2;
    QString Memo3;
};

// One folder, sheet or unit price (or the whole basic list) as printed: its
// header, its rows in order, and the totals that follow them.
struct SekkeiTable
{
    qint32 kind = kUchiwake;
    SheetHeadRec head;
    QList<SheetRowRec> rows;
    // 設計内訳書: the sub-folder rows come first; the outputs put a blank row
    // between them and the sheet rows by rules of their own.
    qsizetype subFolderRows = 0;
    qsizetype sheetRows = 0;
    bool hasTotals = false;
    QString total;   // 合計金額
    QString label2;  // the second totals line: 基準数量 & 単位 & "当たり単価"
    QString amount2; // and its amount, the unit price
};

namespace SekkeiTables {

// The tables of one family for the keys of target, on side 0 (当初) or 1
// (変更), in key order; keys that name nothing are skipped (the basic list
// is one table whatever its keys give). 0, or VrkPrtSub::KeyIndexError when a
// key's numbers pass the end of the document.
[[nodiscard]] int Collect(int kind, int side, const CVrkSekkei& document, const PrtTarget& target,
                          QList<SekkeiTable>& tables);

// A quantity for print: thousands separators, at most three decimals, cut.
[[nodiscard]] QString quantityText(const QString& value);
// A unit price or amount for print (FormatNum); an empty text stays empty and
// a text that is no number is kept as it is.
[[nodiscard]] QString amountText(const QString& value);

} // namespace SekkeiTables
