/*
 * Works out where the columns, the rows and the totals of a table stand, from the format record
 * and a row counter. CalcColumnEdges turns the relative widths of the columns that are not lower
 * members into edges in millimetres, which ColumnGrid::cell hands out by position, and placeTotals
 * carries the row counter on past the last row. Nothing is kept between calls.
 */
#include "report/design/SekkeiGrid.h"

#include "report/format/OstrelSub.h"

namespace SekkeiGrid {

bool ColumnGrid::cell(int jun, double& left, double& right) const
{
    if (jun < 1 || jun > 8)
        return false;
    left = edge[jun];
    right = edge[jun + 1];
    return true;
}

int rowsPerPage(const FmtRecord& fmt)
{
    return fmt.HyoSet2.Gyosu < 1 ? 1 : fmt.HyoSet2.Gyosu;
}

ColumnGrid CalcColumnEdges(const FmtRecord& fmt)
{
    const FmtHyoSet2& s = fmt.HyoSet2;
    ColumnGrid grid;
    double sum = 0;
    for (const FmtHyoSet1& c : fmt.HyoSet1) {
        if (!c.GedanHyouji)
            sum += c.KoumokuHaba;
    }
    grid.edge[1] = s.TX1;
    if (sum == 0) {
        for (int k = 2; k <= 8; ++k)
            grid.edge[k] = s.TX2;
    } else {
        int k = 1;
        for (const FmtHyoSet1& c : fmt.HyoSet1) {
            if (c.GedanHyouji || k > 8)
                continue;
            // Each edge builds on the one before it: widths 1 and 3 between TX1 20 and TX2 200
            // give the edges 20, 65 and 200.
            grid.edge[k + 1] = grid.edge[k] + c.KoumokuHaba / sum * (s.TX2 - s.TX1);
            ++k;
        }
    }
    grid.rowHeight = (s.TY2 - s.TY1 - HeadingHeight) / rowsPerPage(fmt);
    return grid;
}

bool isUpperOfPair(const FmtRecord& fmt, int i)
{
    const FmtHyoSet1& c = fmt.HyoSet1[i];
    if (c.GedanHyouji)
        return false;
    for (int j = 0; j < int(fmt.HyoSet1.size()); ++j) {
        if (j != i && fmt.HyoSet1[j].GedanHyouji && fmt.HyoSet1[j].HyoujiJun == c.HyoujiJun)
            return true;
    }
    return false;
}

bool hasLowerColumn(const FmtRecord& fmt)
{
    for (const FmtHyoSet1& c : fmt.HyoSet1) {
        if (c.GedanHyouji)
            return true;
    }
    return false;
}

TotalsPlace placeTotals(bool show, int style, int kind, int n, int r)
{
    TotalsPlace place;
    if (!show)
        return place;
    place.print = true;
    if (kind == 0 && style > 2)
        style -= 3;
    const int need = style >= 3 ? 2 : 1;
    switch (style) {
    case 0:
    case 3:
        // Rows count from 0 to n - 1. With n 20 and style 0, r 18 puts the totals on row 19, while
        // r 19 sends them to row 0 of a new page.
        if (r + need < n) {
            ++r;
        } else {
            place.newPage = true;
            r = 0;
        }
        break;
    case 1:
    case 4:
        // The blank row is given up when the lines exactly fill the page: with n 20, style 4 and r
        // 18 they take rows 18 and 19.
        if (r + need != n)
            ++r;
        break;
    default:
        break;
    }
    if (r >= n) {
        place.newPage = true;
        r = 0;
    }
    place.row = r;
    if (style >= 3 && style <= 5) {
        place.second = true;
        ++r;
        if (r >= n) {
            place.newPage2 = true;
            r = 0;
        }
        place.row2 = r;
    }
    return place;
}

} // namespace SekkeiGrid
