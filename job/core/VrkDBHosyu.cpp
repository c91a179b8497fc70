#include "job/core/VrkDBHosyu.h"

#include "base/core/VrkDBIO.h"

#include <QFileInfo>

#include <iterator>

namespace VrkDBHosyu {
namespace {

struct Ending
{
    const char16_t* text;
    int kind;
};

constexpr Ending kEndings[] = {
    {u"VrkKoji.lst", 1}, {u".qe5", 2}, {u"Tan.jkd", 11},
    {u"Tan.std", 12},    {u"Tan.ktd", 13}, {u".fmt", 21},
};

// SQLite's codes for a damaged file and for one that is no database.
constexpr int kCorrupt = 11;
constexpr int kNotADatabase = 26;

} // namespace

int kindOf(const QString& fileName)
{
    for (const Ending& ending : kEndings) {
        if (fileName.endsWith(QStringView(ending.text), Qt::CaseInsensitive))
            return ending.kind;
    }
    return 0;
}

Target targetOf(const QString& path)
{
    Target target;
    target.kind = kindOf(path);
    const qsizetype slash = path.lastIndexOf(u'/');
    target.folder = slash < 0 ? QString() : path.left(slash);
    if (target.kind == 2 || target.kind == 21)
        target.name = path.mid(slash + 1).chopped(4);
    return target;
}

int compact(const QString& path, QString& description)
{
    const int kind = kindOf(path);
    if (kind == 0) {
        description = QStringLiteral("処理対象外のファイルが指定されています");
        return -1;
    }
    // The full-path kind of the family: the file named is the file compacted.
    const int number = VrkDBIO::CompactDB(100 + kind, QFileInfo(path).absoluteFilePath(),
                                          QString(), description);
    if (number == kCorrupt || number == kNotADatabase)
        description += QStringLiteral("\n\nバックアップから復元してください");
    return number;
}

} // namespace VrkDBHosyu
