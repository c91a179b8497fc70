/*
 * Maps the six-field records of the table file to CFolTblRec rows and back. Fields go by position,
 * so Read and Write must keep the same order. Folders are converted only on reading; Write stores
 * them as the row holds them.
 */
#include "base/core/VrkFolTblFile.h"

#include "base/core/CFolTbl.h"
#include "platform/paths/Paths.h"
#include "platform/text/SeqRecord.h"
#include "platform/vb/VbNumber.h"

namespace VrkFolTblFile {
namespace {

constexpr int kFields = 6;

// Text without a leading number gives 0, and so does a number CLng refuses.
qint32 wholeField(const QString& field)
{
    return vb::CLng(vb::Val(field)).valueOr(0);
}

} // namespace

text::FileResult Read(const QString& path, CFolTbl& table)
{
    table.gyo.clear();
    const text::RecordsResult read = text::readRecords(path, kFields);
    for (const QStringList& f : read.records) {
        CFolTblRec rec;
        // value() gives an empty text for a field the record lacks, so a short record is harmless
        // here.
        rec.no = wholeField(f.value(0));
        rec.dispno = wholeField(f.value(1));
        rec.Title = f.value(2);
        rec.corvanfol = paths::fromStoredPath(f.value(3));
        rec.sekotanfol = paths::fromStoredPath(f.value(4));
        rec.kisotanfol = paths::fromStoredPath(f.value(5));
        table.gyo.append(rec);
    }
    // Rows may be in the table even when this reports a failure.
    return read;
}

text::FileResult Write(const QString& path, const CFolTbl& table)
{
    QList<QList<text::SeqValue>> records;
    for (const CFolTblRec& rec : table.gyo)
        records.append({text::SeqValue::number(rec.no), text::SeqValue::number(rec.dispno),
                        text::SeqValue::text(rec.Title), text::SeqValue::text(rec.corvanfol),
                        text::SeqValue::text(rec.sekotanfol), text::SeqValue::text(rec.kisotanfol)});
    return text::writeRecords(path, records);
}

} // namespace VrkFolTblFile
