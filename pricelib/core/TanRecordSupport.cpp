/*
 * Carries out the database steps that the unit-price record classes have in common, from opening a
 * file to running queries and committing a group of writes. Steps that return an int give 0 for
 * success, and fail() turns a database error into a nonzero number with its text in msg.
 * inTransaction relies on that convention to choose between commit and rollback. Functions that
 * take a plain database pointer test it for null and for being closed before they use it.
 */
#include "pricelib/core/TanRecordSupport.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "pricelib/core/TanRecordset.h"

#include <QSet>

namespace TanRecordSupport {

int openOwn(const QString& path, std::shared_ptr<db::Database>& own, db::Database*& database,
            QString& msg)
{
    auto opened = db::Database::open(path);
    if (!opened)
        return fail(opened.error(), msg);
    own = std::make_shared<db::Database>(std::move(*opened));
    // A plain pointer into own, valid only while own or a copy of it lives. On a failed open both
    // keep their former values.
    database = own.get();
    return 0;
}

QString noDatabase()
{
    return QStringLiteral("データベースが開かれていません。");
}

int runQuery(db::Database* database, TanRecordset& rs, const QString& sql,
             const QVariantList& values, QString& msg)
{
    // Closed before the database is tested, so that even a refused call leaves no old cursor
    // behind.
    rs.close();
    if (!database || !database->isOpen()) {
        msg = noDatabase();
        return -1;
    }
    auto statement = database->prepare(sql);
    if (!statement)
        return fail(statement.error(), msg);
    statement->bindAll(values);
    const db::Error error = rs.open(std::move(*statement));
    if (!error.ok())
        return fail(error, msg);
    // An empty result also gives -1, but msg keeps what it held; a caller that tells the two cases
    // apart by msg has to clear it first.
    return rs.atEnd() ? -1 : 0;
}

bool fieldExists(db::Database* database, QStringView table, QStringView field)
{
    if (!database || !database->isOpen())
        return false;
    const auto found = database->hasField(table.toString(), field.toString());
    return found.ok() && *found;
}

bool addField(db::Database* database, QStringView table, QStringView field, int fieldType)
{
    if (!database || !database->isOpen())
        return false;
    QString type;
    switch (fieldType) {
    case 1:
    case 2:
    case 3:
    case 4:
        type = QStringLiteral("INTEGER");
        break;
    case 5:
        type = QStringLiteral("INTEGER"); // Currency, scaled by 10^4
        break;
    case 6:
    case 7:
        type = QStringLiteral("REAL");
        break;
    case 10:
    case 12:
        type = QStringLiteral("TEXT");
        break;
    default:
        return false;
    }
    return database->addField(table.toString(), field.toString(), type).ok();
}

void upgradeUseFlag(db::Database* database, QStringView table)
{
    if (!database || !database->isOpen())
        return;
    const auto found = database->hasField(table.toString(), QStringLiteral("使用フラグ"));
    // Only a look-up that worked and found no field leads to a change; after a failed look-up the
    // table is left alone.
    if (found.ok() && !*found)
        (void)addField(database, table, u"使用フラグ", 1);
}

QString freeCode(db::Database* database, QStringView table, const QString& head, int width,
                 QString& msg)
{
    if (!database || !database->isOpen())
        return {};
    const QString upperHead = head.toUpper();
    // One read of the codes with this head instead of one query per
    // candidate; the original's comparison ignored letter case, so the
    // candidates are compared upper-cased.
    auto query = database->prepare(QStringLiteral("SELECT \"コード\" FROM %1 WHERE "
                                                  "substr(\"コード\", 1, ?1) = ?2 COLLATE NOCASE")
                                       .arg(db::quoteName(table)));
    if (!query) {
        fail(query.error(), msg);
        return {};
    }
    query->bind(1, qint64(upperHead.size()));
    query->bind(2, upperHead);
    QSet<QString> taken;
    while (query->next())
        taken.insert(query->text(0).toUpper());
    // next() also returns false on an error. A half-read set could offer a code that is in use, so
    // the error is tested before the search.
    if (!query->error().ok()) {
        fail(query->error(), msg);
        return {};
    }
    const qint64 limit = width > 0 ? 999'999'999 : std::numeric_limits<qint32>::max();
    // With head "a", width 4 and A0010 and A0020 taken, the result is "A0030"; with width 0 the
    // same step gives "A30". The width only pads, so a longer number is not cut.
    for (qint64 n = 10; n <= limit; n += 10) {
        const QString candidate =
            upperHead + (width > 0 ? QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'))
                                   : QString::number(n));
        if (!taken.contains(candidate))
            return candidate;
    }
    return {};
}

bool currentKey(db::Statement& current, qint64& kanriNo, QString& code)
{
    const int kanri = current.columnIndex(u"単価管理番号");
    const int codeColumn = current.columnIndex(u"コード");
    if (kanri < 0 || codeColumn < 0)
        return false;
    kanriNo = current.integer(kanri);
    code = current.text(codeColumn);
    return current.error().ok();
}

int fail(const db::Error& error, QString& msg)
{
    msg = error.text;
    // An error without a number must still read as a failure, so 0 becomes -1.
    return error.number != 0 ? error.number : -1;
}

int inTransaction(db::Database& database, QString& msg, const std::function<int()>& steps)
{
    auto transaction = database.transaction();
    if (!transaction)
        return fail(transaction.error(), msg);
    const int rc = steps();
    // Returning without commit() destroys the open transaction, and that is what undoes the steps
    // already run.
    if (rc != 0)
        return rc;
    const db::Error error = transaction->commit();
    return error.ok() ? 0 : fail(error, msg);
}

QString selectAll(QStringView table)
{
    return QStringLiteral("SELECT * FROM ") + db::quoteName(table);
}

} // namespace TanRecordSupport
