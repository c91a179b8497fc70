#pragma once

#include <QList>
#include <QString>

class CVrkSekkei;
class CVrkTanka;

// 階層表示: a sheet as the tree of the unit prices it is built from, in the
// document's current side.
namespace sekkeikaiso {

struct Node
{
    // "1/" for the sheet, then the parent's key + the row number + "/".
    QString key;
    QString parentKey;
    // The sheet's name, or code + "/" + name of the price.
    QString text;
    // "Tankahyo", "Kisotan" or "SekoClose".
    QString picture;
    // 0 the sheet, 1 a basic unit price, 2 a construction unit price.
    int kind = 0;
    // 1-based position of the price in the side's collection it was found
    // in; 0 for the sheet.
    int index = 0;
    // Number of "/" in the key: the sheet is 1.
    int depth = 1;
};

// The nodes, each after its parent, in row order. A construction price's
// rows name the prices they use under that price's own labour surcharge.
// Rows whose price the side lacks are skipped; a construction price that is
// already on the path, or that lies deeper than the nesting depth of the
// defaults, is shown without its contents.
[[nodiscard]] QList<Node> BuildTree(const CVrkSekkei& document, const CVrkTanka& sheet);

} // namespace sekkeikaiso
