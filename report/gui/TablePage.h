#pragma once

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class MakeMeta;
struct FmtGraph;
struct FmtRecord;

namespace FmtGrid {
struct ColumnGrid;
}

// The drawing of a table page on the unit-price half of a format: page
// canvases, title, page number and footer, the format's figures, the table's
// frame, lines and headings, and its rows. The main program's design-document
// tables and cover, the library's unit-price sheets and lists and the format
// editor's test preview all draw through it, so a format looks the same
// wherever it is printed; what differs between them is data (the header items
// shown, the texts around the table, the page limit).
// Format positions are millimetres and are drawn at ten times their value.
namespace TablePage {

// The face of page numbers and the canvas's default face.
[[nodiscard]] QString mincho();
// A character height in 0.1 mm for a size in points, rounded up.
[[nodiscard]] int heightOf(double points);
// A size in points as millimetres.
[[nodiscard]] double mm(double points);

// Appends a canvas A4 upright, or lying for 用紙方向 2; false, adding none,
// when the list already holds limit pages.
[[nodiscard]] bool addPageCanvas(std::vector<std::shared_ptr<MakeMeta>>& pages,
                                 const FmtRecord& fmt, int limit);

// One line of text at (x, y) mm, aligned 0 left, 1 centre, 2 right of x.
// An empty text draws nothing.
void printFieldText(MakeMeta& c, const QString& text, const QString& font, double size, bool bold,
                    bool italic, int color, int align, double x, double y);
// One line of text in the cell from x1 to x2 mm, at y mm, aligned 0 left, 1
// centre, 2 right; narrowed to the cell's width when wider. An empty text
// draws nothing.
void printCellText(MakeMeta& c, const QString& text, const QString& font, double size, bool bold,
                   bool italic, int color, int align, double x1, double x2, double y);
// Left-aligned text in the lines from x1 to x2 whose tops stand at ys (mm),
// wrapped at bytesPerLine bytes or where the width ends; a text that needs
// more lines is spread over these and narrowed, never cut.
void printBoxText(MakeMeta& c, const QString& text, const QString& font, double size, bool bold,
                  bool italic, int color, double x1, double x2, const QList<double>& ys,
                  int bytesPerLine);
// A figure of the format: its fill (style GFillStyle) or its outline (style
// GDrawStyle).
void drawFormShape(MakeMeta& c, bool fill, const FmtGraph& g, int style);
// The unit-price figures: fills, the headings' background when the format
// asks for it, then outlines.
void drawFormGraphics(MakeMeta& c, const FmtRecord& fmt);

// The header items of the sheet a page prints, by their data-item names.
struct HeadTexts
{
    QString gou;                 // 号番号
    QString gouHyomei;           // 号表名
    QString code;                // コード
    QString name;                // 名称
    QString kikaku;              // 規格
    QString tani;                // 単位
    QString kijunSuryo;          // 基準数量
    QString tanka;               // 単価
    QString gokei;               // 合計金額
    QString tekiyo;              // 摘要
    std::array<QString, 3> memo; // メモ１ … メモ３
};

// Which header items a page shows. The main program decides by the table
// kind and its print options (設計内訳書 shows only 名称 and 合計金額, a
// 基礎単価 list none, 号 and コード only where the kind has them); the
// library's sheets never show 号, having none; the format editor's test
// sheet shows everything.
struct HeadShown
{
    bool items = true;   // any data item at all
    bool gou = false;    // 号番号, 号表名
    bool code = false;   // コード
    bool details = true; // 規格 … メモ３, 単価 and 合成タイトル
    bool money = true;   // 単価 and 合計金額; false under 金抜き
};

// The text of the data item named name; empty for a name not shown or not
// known.
[[nodiscard]] QString headItem(const QString& name, const HeadTexts& head, const HeadShown& shown);

// The cover: the format's cover figures (fills, then outlines), then its
// texts, fixed texts as they are and data items by item.
void drawCover(MakeMeta& c, const FmtRecord& fmt,
               const std::function<QString(const QString&)>& item);

// The texts around the table.
struct Frame
{
    QString title;
    bool pageNumber = false;
    QString pageText;
    int pagePoint = 0; // 0 above the table, otherwise below it
    double pagePointV = 0;
    int pagePointH = 0; // 0 left, 1 centre, 2 right
    bool footer = false;
    QString footerText;
    int footerPos = 0; // 0 left, 1 centre, 2 right
};

// Everything of a table page but the table: the texts around it (frame),
// the format's figures and, with head, the format's texts, fixed texts as
// they are and data items from head as shown says (a list page of the
// library, without head, prints none of them). The texts are laid out
// together: none prints over another, a text gives way as a table cell's
// does, narrowed and beyond that cut short, and a code or figure stays whole
// (HeadLayout).
void drawPageForm(MakeMeta& c, const FmtRecord& fmt, const Frame& frame, const HeadTexts* head,
                  const HeadShown& shown = {});

// The table's frame, heading line, row lines, column lines and headings.
void drawTableGrid(MakeMeta& c, const FmtRecord& fmt, const FmtGrid::ColumnGrid& grid);

// The texts of one table row by the columns' 基本名称; a blank text prints
// nothing.
struct RowTexts
{
    QString name;
    QString kikaku;
    QString tani;
    QString suryo;
    QString tanka;
    QString kingaku;
    std::array<QString, 3> tekiyo;
    std::array<QString, 3> memo;
};
// Blanks what the print options leave out: the unit price and amount under
// 金抜き, the second 摘要 line (号) and the third (the code) unless shown.
void applyOptions(RowTexts& row, bool kananuki, bool gouDisp, bool codeDisp);
// Row r (from 0) of the table.
void printTableRow(MakeMeta& c, const FmtRecord& fmt, const FmtGrid::ColumnGrid& grid, int r,
                   const RowTexts& row);
// A totals line at row r: the label centred in the first cell in the first
// column's heading font, the amount right-aligned in the first 金額 column in
// its data font (none without such a column).
void printTotalsLine(MakeMeta& c, const FmtRecord& fmt, const FmtGrid::ColumnGrid& grid, int r,
                     const QString& label, const QString& amount);

} // namespace TablePage
