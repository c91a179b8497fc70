/*
 * Keeps a sheet's cells in a hash keyed by row and column, so that only cells given a text, a look
 * or a border exist. Writing goes through cellAt, which makes a missing cell with the sheet's base
 * look; reading goes through cell, which makes none. Widths, heights and merges sit in containers
 * of their own.
 */
#include "designprint/core/SheetPlan.h"

#include <QHashFunctions>

namespace xlsx {

size_t qHash(const CellFormat& f, size_t seed)
{
    return qHashMulti(seed, f.fontName, f.fontSize, f.bold, int(f.hAlign), int(f.vAlign), f.wrap,
                      f.textFormat, f.borders, f.dotted);
}

void Sheet::setColumnWidth(int col, double width)
{
    widths_.append({col, width});
}

void Sheet::setRowHeight(int row, double points)
{
    heights_.insert(row, points);
}

// The reference points into the hash, so use it before another cell is made: an insert may move
// the cells.
Cell& Sheet::cellAt(int row, int col)
{
    auto it = cells_.find(key(row, col));
    if (it == cells_.end())
        it = cells_.insert(key(row, col), Cell{QString(), false, base_});
    return *it;
}

const Cell* Sheet::cell(int row, int col) const
{
    const auto it = cells_.constFind(key(row, col));
    return it == cells_.constEnd() ? nullptr : &*it;
}

void Sheet::setText(int row, int col, const QString& text)
{
    Cell& c = cellAt(row, col);
    c.text = text;
    c.hasText = true;
}

void Sheet::borders(int row1, int col1, int row2, int col2, bool outline, bool insideVertical,
                    bool insideHorizontal)
{
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) {
            quint8 b = 0;
            // In a one-column range both column tests pick outline, so insideVertical has no say
            // there.
            if (c == col1 ? outline : insideVertical)
                b |= BorderLeft;
            if (c == col2 ? outline : insideVertical)
                b |= BorderRight;
            if (r == row1 ? outline : insideHorizontal)
                b |= BorderTop;
            if (r == row2 ? outline : insideHorizontal)
                b |= BorderBottom;
            // A range sets every side of its cells; the reports' ranges do not
            // overlap.
            cellAt(r, c).format.borders = b;
        }
    }
}

void Sheet::merge(int row1, int col1, int row2, int col2)
{
    merges_.append({row1, col1, row2, col2});
}

} // namespace xlsx
