#include "designprint/core/SekkeiGrid.h"

namespace SekkeiGrid {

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
        if (r + need < n) {
            ++r;
        } else {
            place.newPage = true;
            r = 0;
        }
        break;
    case 1:
    case 4:
        if (r + need != n) {
            ++r;
            // A full page still takes the blank row: on paper it goes
            // unseen, in a CSV file it is the empty line before the page.
            place.blankFirst = r >= n;
        }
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
