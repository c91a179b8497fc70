#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Database;
}

// Merging current unit prices from another folder's database, without any
// window.
namespace ExploreMerge {

// True when the two paths name the same file: symbolic links are followed,
// and letter case counts (another case is another file here).
[[nodiscard]] bool sameFile(const QString& a, const QString& b);

// Copies the codes from source (opened by the caller, read only) into
// destination, every generation (単価管理番号) of each: TanMode 0 basic
// prices of D_基礎単価, 3 construction prices of D_施工単価H with their
// rows. A code of which the destination holds any generation is replaced,
// every generation with its rows, when overwrite is set, and skipped
// otherwise. Every column of the destination is read from the source by name
// (使用フラグ is 0 when the source lacks it). One transaction: on any failure
// nothing is merged.
//
// Returns the number of codes handled, skipped ones included, or -1 with the
// reason in msg. progress, when given, is called after each code with the
// number done.
[[nodiscard]] int MergeSelected(db::Database& destination, db::Database& source, int TanMode,
                                const QStringList& codes, bool overwrite, QString& msg,
                                const std::function<void(int done)>& progress = {});

} // namespace ExploreMerge
