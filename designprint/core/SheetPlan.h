#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

// A workbook described before it is written: sheets with their cells, the
// look of each cell, merged ranges, column widths, row heights and page
// set-up. The reports build a plan; XlsxWriter turns it into a file. Rows and
// columns count from 0.
namespace xlsx {

enum class HAlign { General, Left, Center, Right };
enum class VAlign { Bottom, Top, Center };

// Border sides, a bit each.
enum Border : quint8 {
    BorderLeft = 1,
    BorderTop = 2,
    BorderBottom = 4,
    BorderRight = 8,
    BorderAll = 15,
};

struct CellFormat
{
    QString fontName;
    double fontSize = 10;
    bool bold = false;
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;
    bool wrap = false;
    bool textFormat = false; // number format "@": shown as typed
    quint8 borders = 0;       // thin continuous lines on these sides
    quint8 dotted = 0;        // of those sides, the ones drawn dotted

    friend bool operator==(const CellFormat&, const CellFormat&) = default;
};
size_t qHash(const CellFormat& f, size_t seed = 0);

struct PageSetup
{
    // Header and footer in the spreadsheet codes (&L, &C, &R, &P, &"font,style"
    // and &size); empty for none.
    QString header;
    QString footer;
    bool landscape = false;
    int paperSize = 9; // A4
    int scale = 100;
    // Inches.
    double marginLeft = 0.7;
    double marginRight = 0.7;
    double marginTop = 0.75;
    double marginBottom = 0.75;
    double marginHeader = 0.3;
    double marginFooter = 0.3;
    bool printGridlines = false;
    bool centerHorizontally = false;
    bool centerVertically = false;
};

struct Cell
{
    QString text;
    bool hasText = false;
    CellFormat format;
};

class Sheet
{
public:
    explicit Sheet(QString name, CellFormat base) : name_(std::move(name)), base_(std::move(base)) {}

    [[nodiscard]] const QString& name() const { return name_; }
    // The look of every cell not set otherwise: its font above all.
    [[nodiscard]] const CellFormat& base() const { return base_; }

    PageSetup page;

    // Column widths in the spreadsheet's character units.
    void setColumnWidth(int col, double width);
    void setRowHeight(int row, double points);

    // A text value; its cell keeps the look given so far.
    void setText(int row, int col, const QString& text);
    // The cell's look, changed by f for every cell of the range.
    template <typename F> void format(int row1, int col1, int row2, int col2, F f)
    {
        for (int r = row1; r <= row2; ++r) {
            for (int c = col1; c <= col2; ++c)
                f(cellAt(r, c).format);
        }
    }
    // Thin continuous borders around a range (outline) and between its cells
    // (inside lines across and down).
    void borders(int row1, int col1, int row2, int col2, bool outline, bool insideVertical,
                 bool insideHorizontal);
    void merge(int row1, int col1, int row2, int col2);

    struct Merge
    {
        int row1, col1, row2, col2;
    };

    [[nodiscard]] const QHash<quint64, Cell>& cells() const { return cells_; }
    [[nodiscard]] const Cell* cell(int row, int col) const;
    [[nodiscard]] const QList<std::pair<int, double>>& columnWidths() const { return widths_; }
    [[nodiscard]] const QHash<int, double>& rowHeights() const { return heights_; }
    [[nodiscard]] const QList<Merge>& merges() const { return merges_; }

    [[nodiscard]] static quint64 key(int row, int col)
    {
        return (quint64(quint32(row)) << 16) | quint32(col);
    }
    [[nodiscard]] static int rowOf(quint64 key) { return int(key >> 16); }
    [[nodiscard]] static int colOf(quint64 key) { return int(key & 0xFFFF); }

private:
    Cell& cellAt(int row, int col);

    QString name_;
    CellFormat base_;
    QHash<quint64, Cell> cells_;
    QList<std::pair<int, double>> widths_;
    QHash<int, double> heights_;
    QList<Merge> merges_;
};

struct SheetPlan
{
    std::vector<Sheet> sheets;
    int activeSheet = 0;
};

} // namespace xlsx
