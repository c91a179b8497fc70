#pragma once

#include <QString>

#include <functional>

// Merging the construction and basic unit prices of one set of unit-price
// folders into another. The two destination databases are written through
// one connection in one transaction, so either both are merged whole or
// neither changes. Each code of the source is handled once, with all its
// generations (単価管理番号): copied when the destination lacks it, and when
// it has it, kept or replaced as the mode says.
namespace VrkDBMerge {

enum Mode { Overwrite = 0, Keep = 1 };

struct Folders
{
    QString sekotanfol;
    QString kisotanfol;
};

// Called before each code is merged: the code, how many codes were merged
// before it and how many there are in all.
using Progress = std::function<void(const QString& code, int done, int total)>;

// Two sets that share a construction or a basic folder cannot be merged
// into each other (canonical comparison).
[[nodiscard]] bool shareFolder(const Folders& a, const Folders& b);
// True when a folder of the set lies inside the program folder.
[[nodiscard]] bool inProgramFolder(const Folders& set);

// 0, or the error number with the message to show: "併合元の単価が使用でき
// ません" or "併合先の単価が使用できません" and the engine's text when a
// database cannot be opened (a source holding a view or a trigger, lacking
// a column of the destination's tables or with a value longer than its
// field included, each named), the engine's text for any other failure.
[[nodiscard]] int merge(const Folders& source, const Folders& destination, Mode mode,
                        QString& message, const Progress& progress = {});

} // namespace VrkDBMerge
