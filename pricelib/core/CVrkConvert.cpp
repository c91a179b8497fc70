/*
 * Converts the old program's line-based files into database tables: basic unit prices,
 * construction unit prices with their rows, and a job with its design document. A record is a
 * fixed run of lines, so fields are picked by line offset. ConvertKoujifile adds the job record
 * and passes its number as key to ConvertSekoutan, which writes headers and rows and then calls
 * ImportMemo to fill their memo columns. Each of the three begins a transaction while its caller's
 * is still open, so the code relies on Database accepting that nesting. A failing step returns
 * before its commit, and its callers then do the same.
 */
#include "pricelib/core/CVrkConvert.h"

#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/text/TextFile.h"
#include "platform/vb/VbNumber.h"
#include "pricelib/core/CVrkKouji.h"
#include "pricelib/core/VrkSqlFunc.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

const QString KisoTitle = QStringLiteral("基礎単価コンバート");
const QString SekouTitle = QStringLiteral("施工単価コンバート");
constexpr int KisoLines = 9;
constexpr int HeaderLines = 13;
constexpr int RowLines = 10;
// A header that counts more rows than this refuses the whole conversion; the rows are not cut off.
constexpr int MaxRows = 100;

// The one opener shared by the whole process, built on first use. It is returned by reference so
// that setMemoOpener can replace it.
MemoOpener& memoOpener()
{
    static MemoOpener opener;
    return opener;
}

// An empty status line is not taken: the blank itself must survive the reading of lines, or such
// records would be skipped.
bool taken(const QString& status)
{
    return status == u" " || status == u"A";
}

// The cost item of an old classification's first two characters.
QString himokuOf(const QString& bunrui)
{
    // Only two characters decide: "0512" gives "05" and so "01". An empty or one-character
    // classification matches no case and ends as "00".
    const QString head = bunrui.left(2).leftJustified(2, u' ');
    if (head == u"01")
        return QStringLiteral("02");
    if (head == u"02")
        return QStringLiteral("04");
    if (head == u"03" || head == u"04" || head == u"05" || head == u"06" || head == u"07")
        return QStringLiteral("01");
    if (head == u"**")
        return QStringLiteral("03");
    return QStringLiteral("00");
}

// A whole number read as the old program read it; text that is no number
// reads as 0.
qint64 numberOf(const QString& text)
{
    // Cuts toward zero: "12.7" reads as 12 and "-3.9" as -3.
    const double value = std::trunc(vb::Val(text));
    // The range is tested before the cast because converting a double that qint64 cannot hold is
    // undefined. Within these bounds a double still holds whole numbers exactly; beyond them the
    // result is 0.
    return (value > -9.0e15 && value < 9.0e15) ? qint64(value) : 0;
}

void missing(const QString& path, const QString& title)
{
    MsgBox(QStringLiteral("コンバート元") + path + QStringLiteral("が見つかりません"), vbCritical,
           title);
}

// The constant false lets a caller report and leave in a single return statement.
bool failWith(const QString& message, const QString& title)
{
    MsgBox(message, vbCritical, title);
    return false;
}

// The return value tells whether the query worked, and found whether the row is there; callers
// must test the first before using the second. The table name is quoted into the text because SQL
// cannot bind an identifier.
bool exists(db::Database& db, const QString& table, qint32 key, const QString& code, bool& found)
{
    auto q = db.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE \"単価管理番号\" = ?1 AND "
                                       "\"コード\" = ?2")
                            .arg(db::quoteName(table)));
    if (!q)
        return false;
    q->bind(1, qint64(key));
    q->bind(2, code);
    found = q->next();
    return q->error().ok();
}

} // namespace

// Hands back the opener that was set before, so a caller can put it back later.
MemoOpener CVrkConvert::setMemoOpener(MemoOpener opener)
{
    MemoOpener previous = std::move(memoOpener());
    memoOpener() = std::move(opener);
    return previous;
}

// Replaces the prices under 単価管理番号 0. The file is read and its line count checked before the
// transaction begins, so a malformed file leaves the table untouched.
bool CVrkConvert::ConvertKisotan(const QString& oldpath, db::Database& db, qint32)
{
    const QString path = paths::locateFixedName(oldpath, QStringLiteral("tan.kt2"));
    if (!QFileInfo(path).isFile()) {
        missing(path, KisoTitle);
        return false;
    }
    const auto invalid = [] {
        return failWith(QStringLiteral("データベースが不正です"), KisoTitle);
    };
    const text::LinesResult file = text::readLines(path);
    // A file that ends inside a record is refused whole.
    if (!file.ok() || file.lines.size() % KisoLines != 0)
        return invalid();
    auto transaction = db.transaction();
    if (!transaction)
        return invalid();
    if (!db.execute(QStringLiteral("DELETE FROM \"D_基礎単価\" WHERE \"単価管理番号\" = 0")).ok())
        return invalid();
    QString msg;
    QStringList kanri;
    if (VrkSqlFunc::WriteKanriRec(db, 0, kanri, msg) != 0)
        return invalid();
    for (qsizetype at = 0; at < file.lines.size(); at += KisoLines) {
        const QStringList record = file.lines.mid(at, KisoLines);
        if (!taken(record.at(0)))
            continue;
        QStringList item(11);
        for (int i = 1; i <= 7; ++i)
            item[i + 1] = record.at(i);  // コード … 摘要
        item[10] = himokuOf(record.at(2));
        bool found = false;
        // The old rows were deleted above, so a hit means the code came earlier in this file; the
        // later record then overwrites the earlier one instead of being added twice.
        if (!exists(db, QStringLiteral("D_基礎単価"), 0, item[2], found))
            return invalid();
        const int rc = found ? VrkSqlFunc::EditKisotanRec(db, 0, item[2], item, msg)
                             : VrkSqlFunc::AddKisotanRec(db, 0, item, msg);
        if (rc != 0)
            return invalid();
    }
    if (!transaction->commit().ok())
        return invalid();
    return true;
}

bool CVrkConvert::ConvertSekoutan(const QString& oldpath, db::Database& db, qint32 kbn,
                                  const QString& KojiMei, std::optional<bool> memo,
                                  std::optional<qint32> KjKanriNo)
{
    if (kbn != 1 && kbn != 2)
        return false;
    const QString headerPath = paths::locateFixedName(
        oldpath, kbn == 1 ? QStringLiteral("tan.sx2") : KojiMei + QStringLiteral(".qx2"));
    const QString rowsPath = paths::locateFixedName(
        oldpath, kbn == 1 ? QStringLiteral("tan.st2") : KojiMei + QStringLiteral(".qt2"));
    if (!QFileInfo(headerPath).isFile()) {
        missing(headerPath, SekouTitle);
        return false;
    }
    if (!QFileInfo(rowsPath).isFile()) {
        missing(rowsPath, SekouTitle);
        return false;
    }
    const QString headerTable = kbn == 1 ? QStringLiteral("D_施工単価H") : QStringLiteral("D_設計書H");
    const QString rowTable = kbn == 1 ? QStringLiteral("D_施工単価G") : QStringLiteral("D_設計書G");
    const qint32 key = kbn == 1 ? 0 : KjKanriNo.value_or(0);
    const auto headerInvalid = [] {
        return failWith(QStringLiteral("施工単価テーブルが不正です"), SekouTitle);
    };
    const auto rowsInvalid = [] {
        return failWith(QStringLiteral("施工単価行テーブルが不正です"), SekouTitle);
    };

    const text::LinesResult headers = text::readLines(headerPath);
    if (!headers.ok() || headers.lines.size() % HeaderLines != 0)
        return headerInvalid();
    QFile rowsFile(rowsPath);
    if (!rowsFile.open(QIODevice::ReadOnly))
        return rowsInvalid();
    // Kept as raw bytes because the headers point into the file by byte position; decoding it
    // first would shift those positions wherever a character takes more than one byte.
    const QByteArray rowBytes = rowsFile.readAll();
    rowsFile.close();

    auto transaction = db.transaction();
    if (!transaction)
        return headerInvalid();
    // The set being converted is replaced: the current prices, or this job's
    // own design document.
    for (const QString& table : {headerTable, rowTable}) {
        if (!db.execute(QStringLiteral("DELETE FROM %1 WHERE \"単価管理番号\" = ?1")
                            .arg(db::quoteName(table)),
                        {key})
                 .ok())
            return headerInvalid();
    }
    QString msg;
    if (kbn == 1) {
        QStringList kanri;
        if (VrkSqlFunc::WriteKanriRec(db, 1, kanri, msg) != 0)
            return failWith(QStringLiteral("単価管理テーブルが不正です"), SekouTitle);
    }
    for (qsizetype at = 0; at < headers.lines.size(); at += HeaderLines) {
        const QStringList record = headers.lines.mid(at, HeaderLines);
        const qint64 position = numberOf(record.at(11));
        const qint64 count = numberOf(record.at(12));
        if (count > MaxRows || count < 0)
            return rowsInvalid();
        QList<QStringList> rows;
        if (count > 0) {
            // The rows lie at the record's byte position (1 = the first byte).
            if (position < 1 || position > rowBytes.size())
                return rowsInvalid();
            const QStringList lines = text::decodeLines(QByteArrayView(rowBytes).sliced(position - 1));
            if (lines.size() < count * RowLines)
                return rowsInvalid();
            for (qint64 r = 0; r < count; ++r) {
                QStringList row = lines.mid(r * RowLines, RowLines);
                // The ten lines read fill entries 0 to 9; 10 to 20 are added empty, so
                // WriteGyoRecs gets 21 entries for each row.
                while (row.size() < 21)
                    row.append(QString());
                rows.append(row);
            }
        }
        // Tested only after the rows were cut out, so a record that would be skipped still refuses
        // the conversion when its position or count is bad.
        if (!taken(record.at(0)))
            continue;
        QStringList item(15);
        for (int i = 1; i <= 9; ++i)
            item[i + 1] = record.at(i);  // コード … 摘要
        bool found = false;
        if (!exists(db, headerTable, key, item[2], found))
            return headerInvalid();
        const int rc = found ? VrkSqlFunc::EditSekoutanRec(db, kbn, key, item[2], item, msg)
                             : VrkSqlFunc::AddSekoutanRec(db, kbn, key, item, msg);
        if (rc != 0)
            return headerInvalid();
        // Also called for a header that counts no rows, with an empty list.
        if (VrkSqlFunc::WriteGyoRecs(db, kbn, key, item[2], rows, msg) != 0)
            return rowsInvalid();
    }
    // Memos come after the headers and rows because ImportMemo only updates existing records, and
    // before the commit so that a failed import gives up the whole conversion.
    if (memo.value_or(false)) {
        const QVariant memos = ImportMemo(oldpath, kbn, KojiMei, db, key);
        if (!memos.toBool())
            return false;
    }
    if (!transaction->commit().ok())
        return headerInvalid();
    return true;
}

// Gives an invalid QVariant for an unknown tanka_flg, true when the memos are written or there is
// no memo database, and false after an error message.
QVariant CVrkConvert::ImportMemo(const QString& memopath, qint32 tanka_flg, const QString& KojiMei,
                                 db::Database& db, qint32 key)
{
    if (tanka_flg != 1 && tanka_flg != 2)
        return {};
    const QString path = paths::locateFixedName(
        memopath, tanka_flg == 1 ? QStringLiteral("施工.mdb") : KojiMei + QStringLiteral(".mdb"));
    // A missing memo database counts as success, since ConvertKoujifile asks for memos with every
    // job.
    if (!QFileInfo(path).isFile())
        return true;
    const auto unreadable = [&path](const QString& why) {
        MsgBox(QStringLiteral("メモデータベース") + path
                   + QStringLiteral("のメモを読み込めません。\n") + why,
               vbCritical, SekouTitle);
        return QVariant(false);
    };
    QString error;
    // With no opener set, source is null and error stays empty, which selects the fixed message
    // below; an opener that fails can give its own reason.
    std::unique_ptr<MemoSource> source =
        memoOpener() ? memoOpener()(path, error) : std::unique_ptr<MemoSource>();
    if (!source)
        return unreadable(error.isEmpty()
                              ? QStringLiteral("この形式のメモはここでは読み込めません。")
                              : error);
    QList<MemoSource::HeaderMemo> headerMemos;
    QList<MemoSource::RowMemo> rowMemos;
    // Both lists are read in full before the transaction begins, so a source that fails halfway
    // has changed nothing.
    if (!source->read(headerMemos, rowMemos, error))
        return unreadable(error);

    const QString headerTable =
        tanka_flg == 1 ? QStringLiteral("D_施工単価H") : QStringLiteral("D_設計書H");
    const QString rowTable = tanka_flg == 1 ? QStringLiteral("D_施工単価G") : QStringLiteral("D_設計書G");
    auto transaction = db.transaction();
    if (!transaction)
        return unreadable(transaction.error().text);
    if (!headerMemos.isEmpty()) {
        // A failed lookup and a missing column end in the same message. The check is made only
        // when there are header memos to store.
        auto hasMemo = db.hasField(headerTable, QStringLiteral("メモ"));
        if (!hasMemo || !*hasMemo)
            return unreadable(headerTable + QStringLiteral("にはメモを保存できません。"));
        auto update = db.prepare(QStringLiteral("UPDATE %1 SET \"メモ\" = ?1 WHERE "
                                                "\"単価管理番号\" = ?2 AND \"コード\" = ?3")
                                     .arg(db::quoteName(headerTable)));
        if (!update)
            return unreadable(update.error().text);
        for (const MemoSource::HeaderMemo& m : headerMemos) {
            // One prepared statement is bound anew for each memo. An update that matches no record
            // is no error, so a memo whose code was not converted is passed over.
            update->bindAll({m.memo, key, m.code});
            if (db::Error e = update->exec(); !e.ok())
                return unreadable(e.text);
        }
    }
    if (!rowMemos.isEmpty()) {
        auto update = db.prepare(
            QStringLiteral("UPDATE %1 SET \"メモ\" = ?1 WHERE \"単価管理番号\" = ?2 AND "
                           "\"親コード\" = ?3 AND \"行番号\" = ?4")
                .arg(db::quoteName(rowTable)));
        if (!update)
            return unreadable(update.error().text);
        for (const MemoSource::RowMemo& m : rowMemos) {
            update->bindAll({m.memo, key, m.parentCode, m.row});
            if (db::Error e = update->exec(); !e.ok())
                return unreadable(e.text);
        }
    }
    if (db::Error e = transaction->commit(); !e.ok())
        return unreadable(e.text);
    return true;
}

// Reads the job's .qh2 file by line number into a job record, then converts the design document
// under the number that record receives. The last two parameters are not used.
bool CVrkConvert::ConvertKoujifile(const QString& kojiPath, const QString& KjFileName,
                                   db::Database& db, const QVariant&, const QVariant&)
{
    const QString path = paths::locateFixedName(kojiPath, KjFileName + QStringLiteral(".qh2"));
    if (!QFileInfo(path).isFile()) {
        MsgBox(QStringLiteral("ファイルがありません"), vbCritical, QString());
        return false;
    }
    const text::LinesResult file = text::readLines(path);
    if (!file.ok())
        return false;
    // Counts lines from 1, so line(5) is entry 4 of the list. Past the end value() gives an empty
    // string, so a short file leaves the remaining fields empty and is not refused.
    const auto line = [&file](int number) { return file.lines.value(number - 1); };
    CVrkKouji job;
    job.MituNo = line(5);
    job.Nendo = line(6);
    job.Nen = line(7);
    job.Tuki = line(8);
    job.Hi = line(9);
    job.Hattyusya = line(10);
    job.Koujimei = line(11);
    job.KoujiBasyo = line(12);
    job.StartNen = line(13);
    job.StartTuki = line(14);
    job.StartHi = line(15);
    job.EndNen = line(16);
    job.EndTuki = line(17);
    job.EndHi = line(18);
    for (qint16 i = 1; i <= 3; ++i)
        job.KoujiGaiyou(i, line(18 + i));
    job.KoujiKakaku = line(22);
    job.Zei = line(23);
    job.KoujiHi = line(24);
    job.MituKigen = line(25);
    job.ShiharaiJouken = line(26);
    job.Bikou = line(27);
    job.Atesaki(1, line(28));
    job.Atesaki(2, line(29));
    job.JushoKaisha = line(30);
    job.JushoKaisha2 = line(31);
    job.Keiyakusya = line(32);
    job.Toiawasesaki = line(33);
    job.Tantousya = line(34);
    job.tel = line(35);
    job.fax = line(36);

    // The job record and its design document stand or fall together.
    auto transaction = db.transaction();
    if (!transaction)
        return false;
    job.db = &db;
    if (job.OpenTable() != 0)
        return false;
    // Taken inside the transaction and used twice: as the job's own number and as the key of its
    // design document, which ties the two together.
    const qint32 number = job.GetUnuseedNo();
    if (number == -1)
        return false;
    job.KanriNo = number;
    if (job.Add() != 0)
        return false;
    // Memos are always requested here, so a memo database that exists but cannot be read also
    // stops the job from being committed.
    if (!ConvertSekoutan(kojiPath, db, 2, KjFileName, true, number))
        return false;
    return transaction->commit().ok();
}
