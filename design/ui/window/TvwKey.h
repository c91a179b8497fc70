#pragma once

#include <QList>
#include <QString>

// The keys of the design document's tree. A key spells a node's place in the
// document, so a clicked node leads straight back to its folder or sheet:
// each folder level is its 1-based index followed by "/", a sheet adds its
// index in the folder followed by "_", and a unit price a row uses adds the
// row number, "-" and its index in the side's collection followed by "|"
// (construction) or "\" (basic).
namespace TvwKey {

// Node kinds, as CVRKTvw names them.
inline constexpr int Fol = 1;
inline constexpr int Tanka = 2;
inline constexpr int Sekou = 3;
inline constexpr int Kisotan = 4;

struct Parsed
{
    int kind = 0;
    // 1-based positions, one per level: folders, then the sheet. For a unit
    // price the path is that of the sheet above it.
    QList<int> path;
    [[nodiscard]] int depth() const { return int(path.size()); }
};

// "1/2/" for a folder, "1/2/4_" for a sheet, from the first depth entries of
// the path (the last is the sheet's own index).
[[nodiscard]] QString folderKey(const QList<int>& path, int depth);
[[nodiscard]] QString sheetKey(const QList<int>& path, int depth);
// The key of the price node a row adds below the node of parentKey.
[[nodiscard]] QString sekouKey(const QString& parentKey, int row, int index);
[[nodiscard]] QString kisotanKey(const QString& parentKey, int row, int index);

// Kind 0 with an empty path for a key of no node.
[[nodiscard]] Parsed parse(const QString& key);

} // namespace TvwKey
