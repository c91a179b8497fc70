/*
 * Moves the whole job list between the database table and gyo, with a connection that lives for
 * one call. ReadList collects the rows in a local list and hands them to gyo only after the last
 * one was read without error. WriteList checks every row first, then empties the table and inserts
 * gyo again inside one transaction. Both need KojiFol set beforehand, clear msg at the start and
 * explain a nonzero result there.
 */
#include "job/core/CVrkKojiListRead.h"

#include "base/core/VrkDBIO.h"
#include "job/core/KojiDbNames.h"
#include "platform/db/Database.h"

using namespace KojiDbNames;

namespace {

// The list's file and why it failed follow on a line of their own.
QString openFailed(const QString& description)
{
    const QString failure = QStringLiteral("工事一覧ファイルが開けません");
    return description.isEmpty() ? failure : failure + u'\n' + description;
}

// The original's number for a Null where text was expected.
constexpr int kInvalidUseOfNull = 94;

} // namespace

int CVrkKojiListRead::ReadList()
{
    msg.clear();
    // Cleared before the first step that can fail, so every early return below leaves gyo empty
    // and not holding rows of an earlier read.
    gyo.clear();
    db::Database database;
    QString description;
    if (VrkDBIO::OpenDB(1, KojiFol, QString(), database, description) != 0) {
        msg = openFailed(description);
        return -2;
    }
    // Ties keep the order of insertion.
    auto query =
        database.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY %2 COLLATE VBTEXT, rowid")
                             .arg(TblKojiList, FldMituNo));
    if (!query) {
        msg = query.error().text;
        return query.error().number;
    }
    // The column positions are looked up once here, so the loop reads each row by number.
    const int hozonmei = query->columnIndex(FldHozonmei);
    const int mituNo = query->columnIndex(FldMituNo);
    const int nen = query->columnIndex(FldNen);
    const int tuki = query->columnIndex(FldTuki);
    const int day = query->columnIndex(FldHi);
    const int haccyusya = query->columnIndex(FldHaccyusya);
    const int kojimei = query->columnIndex(FldKojimei);
    const int kakaku = query->columnIndex(FldKakaku);
    // Filled apart from gyo: when the fifth row fails, the four read before it are dropped with
    // this list.
    QList<CVrkKojiListRec> rows;
    while (query->next()) {
        // A row without a save name names no job.
        if (query->isNull(hozonmei)) {
            msg = QStringLiteral("Null の使い方が不正です");
            return kInvalidUseOfNull;
        }
        CVrkKojiListRec rec;
        rec.Hozonmei = query->text(hozonmei);
        rec.MituNo = query->text(mituNo);
        rec.Nen = query->text(nen);
        rec.Tuki = query->text(tuki);
        rec.hi = query->text(day);
        rec.haccyusya = query->text(haccyusya);
        rec.Kojimei = query->text(kojimei);
        rec.Kakaku = query->currency(kakaku);
        rows.append(std::move(rec));
    }
    // next() also ends the loop when a read fails, so the error is tested before the empty list;
    // otherwise a failure on the first row would be reported as a list without data.
    if (!query->error().ok()) {
        msg = query->error().text;
        return query->error().number;
    }
    if (rows.isEmpty()) {
        msg = QStringLiteral("工事一覧データがありません");
        return -1;
    }
    gyo = std::move(rows);
    return 0;
}

// An empty gyo passes the checks, empties the table and returns 0; the next ReadList then answers
// -1.
int CVrkKojiListRead::WriteList()
{
    msg.clear();
    // All rows are checked before the database is opened, so one text that is too long leaves the
    // stored list untouched.
    for (const CVrkKojiListRec& rec : gyo) {
        msg = rec.lengthError();
        if (!msg.isEmpty())
            return 3163;
    }
    db::Database database;
    QString description;
    if (VrkDBIO::OpenDB(1, KojiFol, QString(), database, description) != 0) {
        msg = openFailed(description);
        return -2;
    }
    auto transaction = database.transaction();
    if (!transaction) {
        msg = transaction.error().text;
        return transaction.error().number;
    }
    // From here each step runs only while error is ok, and the first failure falls through to the
    // single exit below.
    db::Error error = database.execute(QStringLiteral("DELETE FROM %1").arg(TblKojiList));
    if (error.ok()) {
        auto insert =
            database.prepare(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7, %8, %9) "
                                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
                                 .arg(TblKojiList, FldHozonmei, FldMituNo, FldNen, FldTuki, FldHi,
                                      FldHaccyusya, FldKojimei, FldKakaku));
        if (!insert)
            error = insert.error();
        // The loop condition tests error first, so insert is not used when its preparation failed.
        // Each pass binds all eight parameters again, so no value of the row before is carried
        // over. The order of insertion matters because ReadList breaks ties by rowid.
        for (qsizetype i = 0; error.ok() && i < gyo.size(); ++i) {
            const CVrkKojiListRec& rec = gyo.at(i);
            insert->bind(1, rec.Hozonmei);
            insert->bind(2, rec.MituNo);
            insert->bind(3, rec.Nen);
            insert->bind(4, rec.Tuki);
            insert->bind(5, rec.hi);
            insert->bind(6, rec.haccyusya);
            insert->bind(7, rec.Kojimei);
            insert->bind(8, rec.Kakaku);
            error = insert->exec();
        }
    }
    if (error.ok())
        error = transaction->commit();
    if (!error.ok()) {
        msg = error.text;
        return error.number;
    }
    return 0;
}
