#pragma once

#include "design/core/CVrkSekkei.h"

#include <QList>

#include <optional>

class CVrkSearchString;

// The text search of the design-document window over the unit-price sheets.
// Sheets are visited in tree order: for each top folder, for each of its
// 工種, first every 種別 with its sheets, then the 工種's own sheets; backward
// exactly the reverse. Sheets lying directly in a top folder are not
// searched. A field matches when it contains the search text, compared
// without regard to case (text::foldForCompare).
namespace sekkeisearch {

// Where the walk starts: the selected node and, in a selected sheet, the
// field the focus or the last hit is in.
struct Start
{
    // 0 nothing selected, 1 a folder, 2 a sheet (the tree's node kinds).
    int kind = 0;
    // 1-based indexes from the top folder down; a sheet's ends with its
    // index in its folder.
    QList<int> path;
    int depth = 0;
    // 0 nowhere, 1 名称, 2 規格, 3 摘要, 4 the row grid.
    int searchPos = 0;
    // The grid's active row (1-based) when searchPos is 4.
    int activeRow = 0;
};

struct Hit
{
    // The sheet, as Start names one.
    QList<int> path;
    int depth = 0;
    // 1, 2 or 3 for a header field; 4 for a row.
    int searchPos = 0;
    // For a row: its 1-based number and the grid column of the field (4
    // 名称, 5 規格, 10 摘要).
    int row = 0;
    int col = 0;
};

// One search step in the direction of query.houkou over the side's rows;
// nothing when the walk ends without a hit.
[[nodiscard]] std::optional<Hit> find(const CVrkSekkei& doc, int side,
                                      const CVrkSearchString& query, const Start& start);

} // namespace sekkeisearch
