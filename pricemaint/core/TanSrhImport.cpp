/*
 * Turns a price-book file into a search database. The unit names are loaded into a hash first,
 * then a scratch copy of the template is filled line by line by Filler, which shares the result
 * object with its caller and counts rows and the failing line there. Only a filled copy reaches
 * the target name, by rename or by a database copy. The short overload takes its folder, unit
 * database and password from the program's globals.
 */
#include "pricemaint/core/TanSrhImport.h"

#include "base/core/VrkDBIO.h"
#include "job/core/VrkDec.h"
#include "platform/db/Database.h"
#include "platform/paths/Paths.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/KbImport.h"
#include "pricelib/core/KbPriceBook.h"
#include "pricemaint/core/TanSrhFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <cmath>

namespace {

constexpr qint64 ProgressEvery = 4096;
const QString Template = QStringLiteral("kts.def");

QString connectOf(const QString& password)
{
    return QStringLiteral(";pwd=") + password;
}

// Loads unit names by unit code. When a code occurs twice, the row with the lowest rowid wins,
// because later ones are skipped.
db::Error readUnits(const QString& importDb, const QString& password,
                    QHash<QString, QString>& units)
{
    auto opened = db::Database::openReadOnly(importDb, connectOf(password));
    if (!opened)
        return opened.error();
    auto q = opened->prepare(QStringLiteral("SELECT 単位コード, 単位名称 FROM 単位TB ORDER BY rowid"));
    if (!q)
        return q.error();
    while (q->next()) {
        const QString code = q->text(0);
        if (!units.contains(code))
            units.insert(code, vb::Trim(q->text(1)));
    }
    // The loop also ends when a read fails, so the query's error is what tells a complete list
    // from a broken one.
    return q->error();
}

// Fills the fresh copy: the classification type and one row per code; a
// code the template already holds is repriced and renamed in place.
struct Filler
{
    // Only references are held, so the request, units, progress and result must outlive the call
    // that runs the filler.
    const TanSrhImportRequest& request;
    const QHash<QString, QString>& units;
    const TanSrhImportProgress& progress;
    TanSrhImportResult& result;

    db::Error operator()(db::Database& database) const
    {
        // Each early return below leaves before the commit at the end, so the inserted type and
        // rows stand or fall together.
        auto transaction = database.transaction();
        if (!transaction)
            return transaction.error();
        if (db::Error e = database.execute(
                QStringLiteral("INSERT INTO 分類データタイプ (分類データタイプ) VALUES (?1)"),
                {QStringLiteral("bukka")});
            !e.ok())
            return e;
        // Prepared once and bound again for each line. SQLite accepts this conflict target only if
        // the template has a unique key on these two columns.
        auto insert = database.prepare(QStringLiteral(
            "INSERT INTO D_基礎単価 (単価管理番号, コード, 分類, 費目, 名称, 規格, 単位, 単価, 摘要) "
            "VALUES (0, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) "
            "ON CONFLICT (単価管理番号, コード) DO UPDATE SET 分類 = excluded.分類, "
            "費目 = excluded.費目, 名称 = excluded.名称, 規格 = excluded.規格, "
            "単位 = excluded.単位, 単価 = excluded.単価, 摘要 = excluded.摘要"));
        if (!insert)
            return insert.error();

        kb::LineReader reader(request.priceBook);
        if (!reader.open())
            return {75, reader.errorString()};
        // The first line is the header: it is read and dropped, and a file without one is an
        // error.
        QByteArrayView line;
        if (!reader.next(line))
            return {75, reader.failed() ? reader.errorString() : QString()};
        // Starts at the header's number and also counts blank lines, so failedLine matches the
        // line as a text editor numbers it.
        qint64 lineNo = 1;
        QSet<QString> seen;
        while (reader.next(line)) {
            ++lineNo;
            // A reported size of 0 would divide by zero, so the share is then given as 1.
            if (progress && lineNo % ProgressEvery == 0)
                progress(lineNo, reader.size() > 0 ? double(reader.position()) / reader.size() : 1);
            if (line.isEmpty())
                continue;
            const kb::Item item = kb::readItem(line);
            // Duplicates are judged on this shortened code, so "0012" and "12" are the same item.
            // Without the set, the upsert would let the last line win instead of the first.
            const QString code = TanSrhImport::codeOf(item.itemCode);
            // A code repeated in the file: its first line counts.
            if (seen.contains(code))
                continue;
            seen.insert(code);
            const QString itemCode = vb::Trim(item.itemCode);
            insert->bind(1, code);
            // The classification is cut from the item code as read, before trimming, so leading
            // blanks count among its four characters.
            insert->bind(2, vb::Trim(QStringView(item.itemCode).left(4)));
            insert->bind(3, kbCodeOf(item.itemCode).himoku);
            insert->bind(4, item.name);
            insert->bind(5, item.kikaku);
            // A unit code not in the list gives an empty unit name, not an error.
            insert->bind(6, units.value(item.unitCode));
            // Nothing of the file is taken when one of its prices is no
            // number.
            if (QString refusal = kb::priceRefusal(item.price, code); !refusal.isEmpty()) {
                // Returning here skips the commit, so the rows already inserted are not kept
                // either.
                result.failedLine = lineNo;
                return {-1, std::move(refusal)};
            }
            insert->bind(7, kb::priceText(item.price));
            insert->bind(8, QStringLiteral("ex) 建物") + itemCode);
            if (db::Error e = insert->exec(); !e.ok()) {
                result.failedLine = lineNo;
                return e;
            }
            ++result.rows;
        }
        // The reader's next() returns false at the end and on a failure alike, so this check must
        // come before the commit, or a half-read file would be stored as complete.
        if (reader.failed())
            return {57, reader.errorString()};
        if (progress)
            progress(lineNo, 1);
        return transaction->commit();
    }
};

} // namespace

namespace TanSrhImport {

// Plain ASCII digits are handled as text, so a long code keeps all its digits where a double would
// round it. "00120" becomes "120".
QString codeOf(const QString& itemCode)
{
    QStringView digits = QStringView(itemCode).trimmed();
    bool plain = !digits.isEmpty();
    for (QChar c : digits)
        plain = plain && c >= u'0' && c <= u'9';
    if (plain) {
        // Stops at one digit, so "000" becomes "0" and not an empty code.
        while (digits.size() > 1 && digits.front() == u'0')
            digits = digits.mid(1);
        return digits.toString();
    }
    // Anything else reads as the system's Val reads it, as a whole number.
    const double value = std::trunc(vb::Val(itemCode));
    return QString::number(value, 'f', 0);
}

} // namespace TanSrhImport

TanSrhImportResult importPriceBookToSearchFile(const TanSrhImportRequest& request,
                                               const TanSrhImportProgress& progress)
{
    TanSrhImportResult result;
    const QString name = vb::Trim(request.name);
    // The name, the template and the units are checked before the folder or the scratch file is
    // made, so a failure up to there leaves nothing on disk.
    if (const QString why = paths::fileNameError(name, QStringLiteral(".kts"),
                                                 paths::kDatabaseNameReserve);
        !why.isEmpty()) {
        result.error = why;
        return result;
    }
    const QString folder = TanSrhFiles::folder(request.programFolder);
    const QString target = TanSrhFiles::pathOf(request.programFolder, name);
    const QString templatePath = request.programFolder + u'/' + Template;
    // Set before the later steps, so a result that fails after this point still names its target.
    result.path = target;
    if (!QFileInfo(templatePath).isFile()) {
        result.error = QStringLiteral("定義ファイル（kts.def）がありません");
        return result;
    }
    QHash<QString, QString> units;
    if (db::Error e = readUnits(request.importDb, request.password, units); !e.ok()) {
        result.error = e.text;
        return result;
    }
    if (!QDir().mkpath(folder)) {
        result.error = QStringLiteral("フォルダを作成できません: ") + folder;
        return result;
    }
    // Beside the search files, under a name the search's listing never shows.
    const QString scratch = folder + QStringLiteral("/~") +
                            QUuid::createUuid().toString(QUuid::WithoutBraces) +
                            QStringLiteral(".kts.tmp");
    const Filler fill{request, units, progress, result};
    {
        // Passed by reference, so the filler is not copied. The enclosing braces end the life of
        // made, and of what it holds, before the scratch file is renamed or copied.
        auto made = db::Database::createFromTemplate(templatePath, scratch, request.password,
                                                     std::cref(fill));
        if (!made) {
            result.error = made.error().text;
            // Filler counted rows as it inserted them, but none of them reached a search file.
            result.rows = 0;
            return result;
        }
    }
    // QFile::rename does not overwrite, so a target that appears after the exists check makes it
    // fail, and the copy below takes over.
    if (!QFileInfo::exists(target) && QFile::rename(scratch, target)) {
        result.ok = true;
        return result;
    }
    const db::Error copied = db::Database::copy(scratch, target, connectOf(request.password));
    // The scratch file is removed whether or not the copy worked; copied keeps the outcome for the
    // check that follows.
    QFile::remove(scratch);
    if (!copied.ok()) {
        result.error = copied.text;
        result.rows = 0;
        return result;
    }
    result.ok = true;
    return result;
}

// Reads the globals at the time of the call, so the program folder must be set by then.
TanSrhImportResult importPriceBookToSearchFile(const QString& file, const QString& name,
                                               const TanSrhImportProgress& progress)
{
    TanSrhImportRequest request;
    request.priceBook = file;
    request.name = name;
    request.programFolder = VrkDec::gProgPath;
    request.importDb = VrkDec::gProgPath + QStringLiteral("/Kbimport.inf");
    request.password = VrkDBIO::SharedPassword();
    return importPriceBookToSearchFile(request, progress);
}
