#include "job/core/VrkMain.h"

#include "base/core/CFolTbl.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/paths/Paths.h"
#include "platform/text/TextCompare.h"
#include "platform/text/TextFile.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace VrkMain {
namespace {

// The number a title continues with after its matched head: blanks skipped,
// 0 unless a digit follows.
qint64 trailingNumber(QStringView rest)
{
    while (!rest.isEmpty() && rest.front() == u' ')
        rest = rest.mid(1);
    if (rest.isEmpty() || !rest.front().isDigit() || rest.front().unicode() > 0x7f)
        return 0;
    const double number = vb::Val(rest);
    // A run of digits longer than any title will carry is held at a value
    // that still leaves room for the next number.
    if (!(number < 1e15))
        return 999'999'999'999'999;
    return static_cast<qint64>(std::nearbyint(number)); // ties to even
}

} // namespace

QString MakeUniqueTitle(const QString& text, const CFolTbl& table)
{
    bool matched = false;
    qint64 largest = 0;
    for (const CFolTblRec& rec : table.gyo) {
        const qsizetype head = text::matchTextPrefix(rec.Title, text);
        if (head < 0)
            continue;
        const qint64 number = trailingNumber(QStringView(rec.Title).mid(head));
        largest = matched ? std::max(largest, number) : number;
        matched = true;
    }
    if (!matched)
        return text;
    return text + QString::number(largest + 1);
}

int RegisterNewTankaFolders(QString& description)
{
    description.clear();
    QString displayName;
    const QString addPath = VrkTblFileIO::GetTblPath(18, displayName);
    if (addPath.isEmpty() || !QFile::exists(addPath))
        return 0;

    CFolTbl table;
    int result = VrkTblFileIO::TblFolIO(VrkTblFileIO::ModeRead, 16, table, description);
    if (result != 0)
        return result;

    const text::LinesResult pending = text::readLines(addPath);
    if (!pending.ok()) {
        description = pending.error + u'(' + displayName + u')';
        return pending.errorNumber != 0 ? pending.errorNumber : 75;
    }

    // A start ended between the write of the table and the removal of
    // TanFol.add left folders that are registered already: they are done,
    // and are neither added a second time nor counted against the last
    // number. Only the rows read count, so that a name listed twice still
    // gets its second row.
    const CFolTbl registered = table;
    qint32 count = static_cast<qint32>(table.gyo.size());
    for (const QString& line : pending.lines) {
        const QString name = paths::fromStoredPath(vb::Trim(line));
        if (name.isEmpty())
            continue;
        const QString folder = VrkDec::gProgPath + u'/' + name;
        QString unused;
        if (VrkTblFileIO::FindFolRow(folder, folder, folder, registered, unused) > 0)
            continue;
        // Refused whole, before anything is written; TanFol.add stays.
        const qint32 no = VrkTblFileIO::NextFolNo(table);
        if (no < 0) {
            description = VrkTblFileIO::FolNoAtLimitText() + u'(' + displayName + u')';
            return VrkTblFileIO::ErrFolNoAtLimit;
        }
        CFolTblRec rec;
        rec.Title = MakeUniqueTitle(name, table);
        rec.corvanfol = folder;
        rec.sekotanfol = folder;
        rec.kisotanfol = folder;
        rec.dispno = ++count;
        rec.no = no;
        table.gyo.append(rec);
    }

    if (table.gyo.size() > registered.gyo.size()) {
        result = VrkTblFileIO::TblFolIO(VrkTblFileIO::ModeWrite, 16, table, description);
        if (result != 0) {
            description += u'(' + displayName + u')';
            return result;
        }
    }
    if (!QFile::remove(addPath)) {
        // The rows are registered; a file left behind would register them
        // a second time at the next start.
        description = QStringLiteral("ファイルを削除できません(") + displayName + u')';
        return 75;
    }
    return 0;
}

} // namespace VrkMain
