#include "pricelib/ui/ExploreMerge.h"

#include "platform/db/Database.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace ExploreMerge {

namespace {

// One table copied by code: the statement reading the source's rows of a
// code, every generation, and the one inserting them into the destination,
// both naming the destination's columns.
struct TableCopy
{
    db::Statement read;
    db::Statement insert;
    int columns = 0;
};

// The generations (単価管理番号) a table holds, added to known: one pass over
// the table, so that each code is then looked up generation by generation
// through the key that leads with it instead of by a scan.
bool addGenerations(db::Database& database, const QString& table, QSet<qint64>& known,
                    QString& msg)
{
    auto query = database.prepare(QStringLiteral("SELECT DISTINCT \"単価管理番号\" FROM %1")
                                      .arg(db::quoteName(table)));
    if (!query) {
        msg = query.error().text;
        return false;
    }
    while (query->next())
        known.insert(query->integer(0));
    if (const db::Error error = query->error(); !error.ok()) {
        msg = error.text;
        return false;
    }
    return true;
}

// The condition naming the generations, in ascending order as the tables'
// keys hold them; the numbers were read as integers.
QString generationsIn(const QSet<qint64>& generations)
{
    QList<qint64> sorted(generations.cbegin(), generations.cend());
    std::sort(sorted.begin(), sorted.end());
    QStringList numbers;
    for (const qint64 generation : sorted)
        numbers.append(QString::number(generation));
    // No generation at all: nothing matches.
    return QStringLiteral("\"単価管理番号\" IN (%1)").arg(numbers.isEmpty() ? QStringLiteral("NULL")
                                                                          : numbers.join(u','));
}

bool prepareCopy(db::Database& destination, db::Database& source, const QString& table,
                 const QString& keyColumn, const QString& generations, TableCopy& copy,
                 QString& msg)
{
    const auto fields = destination.fields(table);
    if (!fields) {
        msg = fields.error().text;
        return false;
    }
    const auto sourceFields = source.fields(table);
    if (!sourceFields) {
        msg = sourceFields.error().text;
        return false;
    }
    QStringList have;
    for (const db::Field& field : *sourceFields)
        have.append(field.name);
    QStringList names;
    QStringList selected;
    for (const db::Field& field : *fields) {
        names.append(db::quoteName(field.name));
        // Files made before the used flag existed lack it; any other
        // column missing means a table of another shape.
        if (have.contains(field.name)) {
            selected.append(db::quoteName(field.name));
        } else if (field.name == u"使用フラグ") {
            selected.append(QStringLiteral("0"));
        } else {
            // Named outright: SQLite would read an unknown quoted name as text.
            msg = QStringLiteral("項目 '%1' がありません。").arg(field.name);
            return false;
        }
    }
    auto read = source.prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %4 = ?1")
            .arg(selected.join(u", "), db::quoteName(table), generations,
                 db::quoteName(keyColumn)));
    if (!read) {
        msg = read.error().text;
        return false;
    }
    QStringList marks;
    for (int i = 1; i <= names.size(); ++i)
        marks.append(u'?' + QString::number(i));
    auto insert = destination.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(db::quoteName(table), names.join(u", "),
                                               marks.join(u", ")));
    if (!insert) {
        msg = insert.error().text;
        return false;
    }
    copy.read = std::move(*read);
    copy.insert = std::move(*insert);
    copy.columns = int(names.size());
    return true;
}

// Copies the source's rows of the code; false with the reason.
bool copyRows(TableCopy& copy, const QString& code, QString& msg)
{
    copy.read.reset();
    copy.read.bind(1, code);
    while (copy.read.next()) {
        for (int column = 0; column < copy.columns; ++column)
            copy.insert.bind(column + 1, copy.read.value(column));
        const db::Error error = copy.insert.exec();
        if (!error.ok()) {
            copy.read.reset();
            msg = error.text;
            return false;
        }
    }
    const db::Error error = copy.read.error();
    copy.read.reset();
    if (!error.ok()) {
        msg = error.text;
        return false;
    }
    return true;
}

} // namespace

bool sameFile(const QString& a, const QString& b)
{
    const QString first = QFileInfo(a).canonicalFilePath();
    const QString second = QFileInfo(b).canonicalFilePath();
    return !first.isEmpty() && first == second;
}

int MergeSelected(db::Database& destination, db::Database& source, int TanMode,
                  const QStringList& codes, bool overwrite, QString& msg,
                  const std::function<void(int done)>& progress)
{
    msg.clear();
    if (TanMode != 0 && TanMode != 3)
        return -1;
    const bool construction = TanMode == 3;
    const QString header = construction ? QStringLiteral("D_施工単価H") : QStringLiteral("D_基礎単価");
    const QString rows = QStringLiteral("D_施工単価G");

    auto transaction = destination.transaction();
    if (!transaction) {
        msg = transaction.error().text;
        return -1;
    }
    // Every generation either file holds: the destination's statements also
    // meet the source's generations once they are copied in.
    QSet<qint64> known;
    for (db::Database* database : {&destination, &source}) {
        if (!addGenerations(*database, header, known, msg) ||
            (construction && !addGenerations(*database, rows, known, msg)))
            return -1;
    }
    const QString generations = generationsIn(known);
    TableCopy headerCopy;
    TableCopy rowCopy;
    if (!prepareCopy(destination, source, header, QStringLiteral("コード"), generations, headerCopy,
                     msg))
        return -1;
    if (construction && !prepareCopy(destination, source, rows, QStringLiteral("親コード"),
                                     generations, rowCopy, msg))
        return -1;
    // A code is present when any generation of it is: under 上書きしない
    // nothing of it is touched, under 上書きする every generation is replaced
    // by the source's.
    auto exists = destination.prepare(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND \"コード\" = ?1 LIMIT 1")
            .arg(db::quoteName(header), generations));
    auto removeHeader =
        destination.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 AND \"コード\" = ?1")
                                .arg(db::quoteName(header), generations));
    auto removeRows =
        destination.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 AND \"親コード\" = ?1")
                                .arg(db::quoteName(rows), generations));
    for (auto* statement : {&exists, &removeHeader}) {
        if (!*statement) {
            msg = statement->error().text;
            return -1;
        }
    }
    if (construction && !removeRows) {
        msg = removeRows.error().text;
        return -1;
    }

    int done = 0;
    for (const QString& code : codes) {
        exists->reset();
        exists->bind(1, code);
        const bool present = exists->next();
        const db::Error lookup = exists->error();
        exists->reset();
        if (!lookup.ok()) {
            msg = lookup.text;
            return -1;
        }
        if (!present || overwrite) {
            removeHeader->bind(1, code);
            db::Error error = removeHeader->exec();
            if (error.ok() && construction) {
                // Rows left under the code without their header go as well,
                // or the copied rows would collide with them.
                removeRows->bind(1, code);
                error = removeRows->exec();
            }
            if (!error.ok()) {
                msg = error.text;
                return -1;
            }
            if (!copyRows(headerCopy, code, msg))
                return -1;
            if (construction && !copyRows(rowCopy, code, msg))
                return -1;
        }
        ++done;
        if (progress)
            progress(done);
    }
    const db::Error error = transaction->commit();
    if (!error.ok()) {
        msg = error.text;
        return -1;
    }
    return done;
}

} // namespace ExploreMerge
