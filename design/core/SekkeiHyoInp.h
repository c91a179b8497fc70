#pragma once

#include "design/core/SekkeiNumber.h"
#include "platform/vb/Currency.h"
#include "platform/vb/TypedFigure.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// The design document as the table-input editor (設計書作成（表入力）) and the
// structure editor (設計書構成) show it: one row per folder of levels 1 to 3,
// the folder's title in the column of its level, and in the table-input
// editor one sheet row per unit-price sheet below its folder. The rules
// here work on the rows' texts alone, so the windows and the benchmarks
// share them.
namespace SekkeiHyoInp {

// Grid columns 1 to 13 of the table-input editor: 1-3 level titles, 4 名称,
// 5 規格, 6 数量, 7 単位, 8 単価, 9 金額, 10 摘要, 11-13 数量/単価/金額 of the
// side not shown. The structure editor uses 1 to 4 (4 = the sheet names).
inline constexpr int Cols = 13;
inline constexpr int ColSuryo = 6;
inline constexpr int ColTani = 7;
inline constexpr int ColTanka = 8;
inline constexpr int ColKingaku = 9;
inline constexpr int ColTekiyo = 10;

struct Row
{
    std::array<QString, Cols> cells;
    // A fixed overhead folder (編集フラグ 0): locked whole wherever it moves.
    bool fixed = false;
    // The stored record the row came from (the sheet's no in the table-input
    // editor, the folder's no in the structure editor); 0 for a new row.
    qint32 sourceNo = 0;

    [[nodiscard]] const QString& cell(int col) const { return cells[std::size_t(col - 1)]; }
    QString& cell(int col) { return cells[std::size_t(col - 1)]; }
};
using Table = std::vector<Row>;

// The three titles nobody may type: the fixed overhead folders, in order.
[[nodiscard]] const QStringList& reservedTitles();
inline const QString Kyotu = QStringLiteral("共通仮設費");
inline const QString Genba = QStringLiteral("現場管理費");
inline const QString Ippan = QStringLiteral("一般管理費");

// A cell counts as filled when it holds anything but blanks.
[[nodiscard]] bool isFilled(const QString& text);
// 0 for a sheet row (columns 1 to 3 empty), 1 to 3 for a level row, -1 when
// more than one level cell is filled.
[[nodiscard]] int levelOf(const Row& row);

// The first faulty row (1-based) of the table-input grid, 1 when the grid is
// sound but its 共通仮設費 row is missing or first, else 0.
[[nodiscard]] int CheckHyo(const Table& rows);
// The same for the structure editor's grid, where every row is a folder.
[[nodiscard]] int CheckKosei(const Table& rows);
// Where a structure check finds its grid faulty: the row it returns, and the
// title column (1 to 3) of the cell to mend in it. A row without a title (an
// emptied folder, or in the table-input grid a sheet row with no 工種 or
// 種別 above it) is to be given the title its place asks for, one level
// below the folder above it; of a row with two titles, the one that is not in
// that place is to go; any other row's own title is out of its place. Row 0
// when the grid is sound; column 0 when no cell can take the mend.
struct StructureFault
{
    int row = 0;
    int col = 0;
};
[[nodiscard]] StructureFault koseiFault(const Table& rows);
// CheckHyo's fault. A grid without its 共通仮設費 row has no cell to mend:
// the fixed folders are never typed, and every 工事区分 is faulty without
// them.
[[nodiscard]] StructureFault hyoFault(const Table& rows);

// The grid shows Unheld for an amount that Currency cannot hold or that is
// no number, and for the totals of a grid whose structure is faulty.
using sekkeinum::Unheld;
// A figure of the grid as Currency, read as every typed figure is
// (vb::TypedFigure): empty is 0; TypeMismatch for text that is no number,
// Overflow beyond Currency's range.
[[nodiscard]] vb::Result<vb::Currency> currencyOf(const QString& text);
// A total as written: the floor, with thousands separators; Unheld for one
// that cannot be held.
[[nodiscard]] QString amountText(vb::Result<vb::Currency> value);
// Where a sheet row of the grid is, for a message naming one of its figures:
// 一位単価「名称」（12 行目）, or 12 行目の一位単価 for a row without a name.
[[nodiscard]] QString sheetRowPlace(int row, const QString& meisyo);

struct Totals
{
    // An error when the total cannot be held (amountText shows Unheld).
    vb::Result<vb::Currency> tyoku = vb::Currency(); // 直接工事費計: the groups above 共通仮設費
    vb::Result<vb::Currency> koji = vb::Currency(); // 工事価格: every group
    // Why a total cannot be held, naming the first sheet row whose 金額 is no
    // number or too large, or the group or document total that cannot be
    // held; empty when every total is held.
    QString unheld;
};
// Writes 数量 1, 単位 "式" and the group total into every level row, deepest
// level first, and returns the two document totals. A sheet row's 金額 is
// read as a typed figure (empty 0). A group holding a 金額 that is no number
// or cannot be held, or whose sum cannot, shows Unheld, and so does every
// group above it: no total leaves a value out.
Totals CalcGokei(Table& rows);
// The same with each row's 金額 read already (index for index with rows;
// only the sheet rows' are used), so that a caller keeping them reads again
// only the rows that changed.
Totals CalcGokei(Table& rows, const std::vector<vb::TypedFigure>& amounts);

// Where the totals of a grid that passed CheckHyo cannot be held, and with
// a tax rate (a whole percent) the job's 工事費 (工事価格 with its tax):
// a sheet row (1-based) whose 金額 takes one past what it holds where the
// sheet rows above it did not, and why, naming the total. Row 0 when every
// total is held.
struct UnheldAt
{
    int row = 0;
    QString why;
};
[[nodiscard]] UnheldAt unheldAt(const Table& rows, const std::vector<vb::TypedFigure>& amounts,
                                std::optional<qint32> zeiritu);

// One row of 1位の単価ヘッダ as the table-input editor writes it.
struct Sheet
{
    qint32 no = 0;
    qint32 oyaNo = 0;
    qint32 sakuseikubun = 5;
    QString meisyo;
    QString kikaku;
    QString tani;
    QString tekiyo;
    // 数量, 単価, 金額 of each side.
    std::array<QString, 3> gen;
    std::array<QString, 3> hen;
    // The stored sheet the row came from, 0 for a new one.
    qint32 sourceNo = 0;
};

// One row of 設計書階層.
struct Folder
{
    qint32 no = 0;
    qint32 oyaNo = 0;
    qint32 kubun = 1;
    QString title;
    qint32 editflg = 1;
    qint32 folflg = 0;
    qint32 tankaflg = 0;
    qint32 level = 0;
    QString tani = QStringLiteral("式");
    QString suryo = QStringLiteral("1");
    QString gou;
    QString gouHyomei;
    QString kingakuGen;
    QString kingakuHen;
    QList<Sheet> sheets;
    // The structure editor: the folder's no when the document was read (0
    // for a folder added since), and its sheets' names as shown.
    qint32 oldNo = 0;
    QString sheetNames;
};
using Folders = QList<Folder>;

// The folders and sheets of a grid that passed CheckHyo, numbered in grid
// order. henShown: columns 6, 8, 9 hold the 変更 side.
[[nodiscard]] Folders GetHyoFromGrid(const Table& rows, bool henShown);
// The folders of a structure grid that passed CheckKosei; oldNo from each
// row's sourceNo.
[[nodiscard]] Folders GetKoseiFromGrid(const Table& rows);

// The rows the structure editor shows for stored folders: the title, the
// sheet names, and the old no where sheets hang under it.
[[nodiscard]] Table KoseiRowsOf(const Folders& folders);
// The rows the table-input editor shows for stored folders.
[[nodiscard]] Table HyoRowsOf(const Folders& folders, bool henShown);

// The four rate-based overhead amounts written as rows of their own.
struct KeihiRitu
{
    vb::Currency image; // ｲﾒｰｼﾞｱｯﾌﾟ経費率分
    vb::Currency kyotu; // 共通仮設費率分
    vb::Currency genba; // 現場管理費率分
    vb::Currency ippan; // 一般管理費率分
};
inline const QString RituImage = QStringLiteral("ｲﾒｰｼﾞｱｯﾌﾟ経費率分");
inline const QString RituKyotu = QStringLiteral("共通仮設費率分");
inline const QString RituGenba = QStringLiteral("現場管理費率分");
inline const QString RituIppan = QStringLiteral("一般管理費率分");

// The last row (1-based) whose column reads the text exactly; 0 when none.
[[nodiscard]] int findRow(const Table& rows, int col, const QString& text);
// Writes the four amounts into their rows, or rebuilds the seven rate rows
// when one of the four is missing.
void SetKeihiRows(Table& rows, const KeihiRitu& ritu);

// The currency sum of column 9 over the sheet rows strictly between the
// 共通仮設費 and 現場管理費 rows whose 名称 holds no "率分": the built-up
// common temporary cost handed to the overhead window. Overflow when it
// cannot be held, TypeMismatch when an amount is no number.
[[nodiscard]] vb::Result<vb::Currency> KyotuTumiage(const Table& rows);

// Ten texts per printed line: the grid with a 直接工事費 line before the
// 共通仮設費 row (after the last row when there is none) and a closing
// 工事価格 line.
[[nodiscard]] QList<QStringList> PrintLines(const Table& rows, const QString& tyokuText,
                                            const QString& kojiText);

} // namespace SekkeiHyoInp
