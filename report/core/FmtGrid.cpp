/*
 * Turns a format's column weights and table frame into the edges and row height of the printed
 * table, and tells which columns share a cell as upper and lower line.
 */
#include "report/core/FmtGrid.h"

#include "report/core/OstrelSub.h"

namespace FmtGrid {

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
            // Edge k + 1 is where the k-th column that is not lower ends. With TX1 10, TX2 210 and
            // weights 1 and 3, sum is 4 and the edges are 10, 60 and 210. As sum is a double, the
            // integer weights divide without truncation.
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

} // namespace FmtGrid
