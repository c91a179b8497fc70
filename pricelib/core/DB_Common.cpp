/*
 * Runs schema and row work on SQLite files named by path: a connection is opened for the call,
 * changes to tables are made inside a transaction, and a failure ends in an error box and False or
 * -1. The inner functions report through db::Error and show nothing; the public ones turn that
 * error into the box. Two jobs go beyond a single statement: adding a foreign key rebuilds the
 * table from its stored SQL, and importing a definition reads the schema of an attached file and
 * writes it again in the destination. Both change connection settings or attachments outside the
 * transaction and do the schema work inside it.
 */
#include "pricelib/core/DB_Common.h"

#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/VrkSqlFunc.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>

namespace DB_Common {

namespace {

void showError(const QString& text, const QString& title)
{
    MsgBox(text, vbCritical, title);
}

// Shared by DeleteAll and DeleteWhere. The SQL text carries names already quoted by the caller,
// while values are bound to its "?" places in order.
bool deleteRows(const QString& path, const QString& sql, const QVariantList& values)
{
    auto opened = db::Database::open(path);
    if (!opened) {
        showError(opened.error().text, QStringLiteral("Database Error"));
        return false;
    }
    auto transaction = opened->transaction();
    // One error variable carries the first failure through the steps: a transaction that did not
    // start, then the statement, then the commit. The commit runs only after the statement
    // succeeded.
    db::Error error = transaction ? opened->execute(sql, values) : transaction.error();
    if (error.ok())
        error = transaction->commit();
    if (!error.ok()) {
        showError(error.text, QStringLiteral("Database Error"));
        return false;
    }
    return true;
}

} // namespace

bool CreateDB(const QString& path)
{
    auto created = db::Database::create(path);
    if (!created) {
        showError(created.error().text, QStringLiteral("Database Create Error"));
        return false;
    }
    return true;
}

// Trimming serves the test only; a value that passes is returned with its own type and spacing.
// Two spaces give "", " A " stays " A ", and the number 0 stays 0 because its text is "0".
QVariant NullToEmpty(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (vb::Trim(value.toString()).isEmpty())
        return QString();
    return value;
}

bool TableExists(db::Database& database, const QString& name)
{
    if (!database.isOpen())
        return false;
    const auto found = database.hasTable(name);
    // The result holds an answer only when ok(), so the order of the two tests matters.
    return found.ok() && *found;
}

bool FieldExists(db::Database& database, const QString& table, const QString& field)
{
    if (!database.isOpen())
        return false;
    const auto found = database.hasField(table, field);
    return found.ok() && *found;
}

bool DeleteAll(const QString& path, const QString& table)
{
    // A table name cannot be a bound parameter in SQL, so it goes into the text through quoteName.
    return deleteRows(path, QStringLiteral("DELETE FROM ") + db::quoteName(table), {});
}

bool DeleteWhere(const QString& path, const QString& table, const QString& field, qint64 number)
{
    return deleteRows(path,
                      QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                          .arg(db::quoteName(table), db::quoteName(field)),
                      {number});
}

// The box depends on the text filled in by VrkSqlFunc::NextNumber, not on the number: a -1 that
// comes without text is returned without a box. Nothing is reserved in the file, so the number is
// free only until another record takes it.
qint32 NextNumber(const QString& path, const QString& table, const QString& field)
{
    auto opened = db::Database::open(path);
    if (!opened) {
        showError(opened.error().text, QStringLiteral("Database Error"));
        return -1;
    }
    QString text;
    const qint32 next = VrkSqlFunc::NextNumber(*opened, table, field, text);
    if (!text.isEmpty())
        showError(text, QStringLiteral("Database Error"));
    return next;
}

} // namespace DB_Common

namespace DB_Common {

namespace {

// Where the column list of a stored "CREATE TABLE name (…)" begins: after the
// table's name, which may be quoted in any of SQLite's ways. -1 when the text
// is not of that form.
qsizetype columnListStart(const QString& sql)
{
    // Other forms, such as CREATE VIRTUAL TABLE, do not match and end in -1, which the rebuild
    // reports as an unreadable definition.
    static const QRegularExpression head(
        QStringLiteral(R"(^\s*CREATE\s+TABLE\s+(IF\s+NOT\s+EXISTS\s+)?)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = head.match(sql);
    if (!match.hasMatch())
        return -1;
    // For CREATE TABLE "a""b" (x INTEGER) the name starts at index 13, the doubled quote at 15 and
    // 16 is stepped over, the closing one is at 18, and the result is 20, the opening parenthesis.
    qsizetype i = match.capturedEnd();
    // schema.name or name, each bare or quoted.
    for (int part = 0; part < 2; ++part) {
        if (i >= sql.size())
            return -1;
        const QChar open = sql[i];
        if (open == u'"' || open == u'`' || open == u'[') {
            const QChar close = open == u'[' ? QChar(u']') : open;
            for (++i; i < sql.size(); ++i) {
                if (sql[i] != close)
                    continue;
                // A doubled quote stands for one quote inside the name and does not end it. Square
                // brackets have no such escape, so the first "]" closes the name.
                if (close != u']' && i + 1 < sql.size() && sql[i + 1] == close) {
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
        } else {
            while (i < sql.size() && !sql[i].isSpace() && sql[i] != u'(' && sql[i] != u'.')
                ++i;
        }
        while (i < sql.size() && sql[i].isSpace())
            ++i;
        // A dot means the part just read was the schema, so the loop goes round once more for the
        // table name.
        if (i < sql.size() && sql[i] == u'.') {
            ++i;
            continue;
        }
        break;
    }
    return i < sql.size() && sql[i] == u'(' ? i : -1;
}

// SQLite's primary result codes, which the errors of this layer carry.
constexpr int ConstraintFailed = 19;
constexpr int Misuse = 21;

// Wraps a failure found by this code itself in the error type the engine's failures use, so that
// callers test a single result.
db::Error misuse(const QString& text)
{
    return {Misuse, text};
}

// Builds the table again under a temporary name with the foreign key added, copies the rows, drops
// the old table, renames the new one and restores its indexes and triggers. CreateRelation must
// have switched foreign keys off and begun a transaction first, because a return in the middle
// leaves some of these steps done.
db::Error rebuildWithRelation(db::Database& database, const QString& table, const QString& field,
                              const QString& foreignTable, const QString& foreignField)
{
    // The table's own row sorts first, then its indexes and triggers in rowid order. Entries
    // without SQL are the indexes SQLite makes for constraints; they come back with the table
    // definition and must not be run again.
    auto schema = database.prepare(
        QStringLiteral("SELECT type, name, sql FROM sqlite_schema WHERE tbl_name = ?1 "
                       "AND sql IS NOT NULL ORDER BY type = 'table' DESC, rowid"));
    if (!schema)
        return schema.error();
    schema->bind(1, table);
    QString tableSql;
    QStringList dependents;
    while (schema->next()) {
        if (schema->text(0) == QLatin1String("table"))
            tableSql = schema->text(2);
        else
            dependents << schema->text(2);
    }
    if (!schema->error().ok())
        return schema->error();
    schema->reset();
    if (tableSql.isEmpty())
        return {
            db::TableNotFound,
            QStringLiteral("入力テーブルまたはクエリ '%1' が見つかりませんでした。").arg(table)};
    // The text between the first and last parenthesis is the column list, and what follows is kept
    // as a tail. From "CREATE TABLE t (a, b) WITHOUT ROWID" come "a, b" and " WITHOUT ROWID".
    // Searching from the end steps past inner parentheses such as those of DEFAULT (0).
    const qsizetype start = columnListStart(tableSql);
    const qsizetype end = tableSql.lastIndexOf(u')');
    if (start < 0 || end <= start)
        return misuse(QStringLiteral("'%1' の定義を読めません。").arg(table));

    const QString temporary = table + QStringLiteral("_vrk_rebuild");
    const QString columns = tableSql.mid(start + 1, end - start - 1);
    // The new constraint goes last because SQLite wants table constraints after the columns. All
    // arguments are filled in by one arg call, so a "%1" inside the old column text is not taken
    // for a placeholder, as it would be with chained calls.
    const QString rebuilt =
        QStringLiteral("CREATE TABLE %1 (%2, CONSTRAINT %3 FOREIGN KEY (%4) REFERENCES %5 (%6) "
                       "ON UPDATE CASCADE ON DELETE CASCADE)%7")
            .arg(db::quoteName(temporary), columns, db::quoteName(table + foreignTable),
                 db::quoteName(field), db::quoteName(foreignTable), db::quoteName(foreignField),
                 tableSql.mid(end + 1));
    db::Error error = database.execute(rebuilt);
    // SELECT * fits by position because the new table is made from the same column text in the
    // same order.
    if (error.ok())
        error = database.execute(QStringLiteral("INSERT INTO %1 SELECT * FROM %2")
                                     .arg(db::quoteName(temporary), db::quoteName(table)));
    if (error.ok())
        error = database.execute(QStringLiteral("DROP TABLE ") + db::quoteName(table));
    // The new table takes the old name only after the old one is dropped. Renaming the old table
    // out of the way instead would let SQLite rewrite the references other tables hold to it.
    if (error.ok())
        error = database.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                                     .arg(db::quoteName(temporary), db::quoteName(table)));
    // Dropping the table removed its indexes and triggers. Their saved SQL names the original
    // table, so it can run only after the rename.
    for (const QString& sql : dependents) {
        if (error.ok())
            error = database.execute(sql);
    }
    if (!error.ok())
        return error;
    // With foreign keys off the copy accepted rows that have no match, so they are counted here,
    // before the caller commits. A count above 0 becomes an error and the commit is not reached.
    auto check =
        database.prepare(QStringLiteral("SELECT count(*) FROM pragma_foreign_key_check(?1)"));
    if (!check)
        return check.error();
    check->bind(1, table);
    if (!check->next())
        return check->error().ok() ? misuse(table) : check->error();
    if (check->integer(0) > 0)
        return {ConstraintFailed,
                QStringLiteral(
                    "テーブル '%1' に、テーブル '%2' に対応するレコードがないレコードがあるため、"
                    "リレーションシップを作成できません。")
                    .arg(table, foreignTable)};
    return {};
}

} // namespace

bool CreateRelation(const QString& path, const QString& table, const QString& field,
                    const QString& foreignTable, const QString& foreignField)
{
    auto opened = db::Database::open(path);
    if (!opened) {
        showError(opened.error().text, QStringLiteral("Database Error"));
        return false;
    }
    // The switch only acts outside a transaction; with it on, dropping the
    // old table would delete the rows of tables that refer to it.
    db::Error error = opened->execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    if (error.ok()) {
        auto transaction = opened->transaction();
        error = transaction ? rebuildWithRelation(*opened, table, field, foreignTable, foreignField)
                            : transaction.error();
        if (error.ok())
            error = transaction->commit();
    }
    (void)opened->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    if (!error.ok()) {
        showError(error.text, QStringLiteral("Database Error"));
        return false;
    }
    return true;
}

namespace {

// Name under which ImportTable attaches the source file. The schema queries bind it as well, so a
// table of the same name in the destination is not read by mistake.
const QString SourceSchema = QStringLiteral("vrk_import_source");

// Puts a table definition together from what SQLite reports about the attached file and creates it
// in main, then adds the indexes one by one. It returns at the first error, possibly with the
// table already made, so it relies on the caller's transaction to keep a partial result out of the
// file.
db::Error copyDefinition(db::Database& database, const QString& table, const QString& newName)
{
    // Fields come in their stored order; the filter on hidden leaves out generated columns.
    auto fields = database.prepare(
        QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM "
                       "pragma_table_xinfo(?1, ?2) WHERE hidden = 0 ORDER BY cid"));
    if (!fields)
        return fields.error();
    fields->bind(1, table);
    fields->bind(2, SourceSchema);
    QStringList definitions;
    QMap<qint64, QString> keyColumns;
    while (fields->next()) {
        QString definition = db::quoteName(fields->text(0));
        if (!fields->text(1).isEmpty())
            definition += u' ' + fields->text(1);
        if (fields->boolean(2))
            definition += QStringLiteral(" NOT NULL");
        // The default is the expression as the source file's schema holds it.
        if (!fields->isNull(3))
            definition += QStringLiteral(" DEFAULT (%1)").arg(fields->text(3));
        // The pk column is the field's place in the key, counted from 1, and 0 for other fields.
        // The map sorts by it: with a at 2 and b at 1 the clause becomes PRIMARY KEY (b, a),
        // whatever the field order.
        if (fields->integer(4) > 0)
            keyColumns.insert(fields->integer(4), db::quoteName(fields->text(0)));
        definitions << definition;
    }
    if (!fields->error().ok())
        return fields->error();
    if (definitions.isEmpty())
        return {
            db::TableNotFound,
            QStringLiteral("入力テーブルまたはクエリ '%1' が見つかりませんでした。").arg(table)};
    if (!keyColumns.isEmpty())
        definitions << QStringLiteral("PRIMARY KEY (%1)")
                           .arg(QStringList(keyColumns.values()).join(QStringLiteral(", ")));

    // The table list covers every attached schema, so the query narrows it to the source. No row
    // found counts as an ordinary rowid table.
    auto withoutRowid = database.prepare(QStringLiteral(
        "SELECT wr FROM pragma_table_list(?1) WHERE schema = ?2 AND type = 'table'"));
    if (!withoutRowid)
        return withoutRowid.error();
    withoutRowid->bind(1, table);
    withoutRowid->bind(2, SourceSchema);
    const bool wr = withoutRowid->next() && withoutRowid->boolean(0);
    withoutRowid->reset();

    db::Error error =
        database.execute(QStringLiteral("CREATE TABLE main.%1 (%2)%3")
                             .arg(db::quoteName(newName), definitions.join(QStringLiteral(", ")),
                                  wr ? QStringLiteral(" WITHOUT ROWID") : QString()));
    if (!error.ok())
        return error;

    auto indexes = database.prepare(QStringLiteral(
        "SELECT name, \"unique\" FROM pragma_index_list(?1, ?2) WHERE origin IN ('c', 'u') "
        "AND partial = 0 ORDER BY seq DESC"));
    if (!indexes)
        return indexes.error();
    indexes->bind(1, table);
    indexes->bind(2, SourceSchema);
    // The list is read to its end before the loop starts creating indexes and so changing the
    // schema.
    QList<QPair<QString, bool>> found;
    while (indexes->next())
        found.append({indexes->text(0), indexes->boolean(1)});
    if (!indexes->error().ok())
        return indexes->error();
    for (const auto& [name, unique] : found) {
        // The filter on key drops the columns SQLite appends to an index to find the row. Sort
        // direction and collation are kept for each field, for example Name COLLATE NOCASE DESC.
        auto parts = database.prepare(
            QStringLiteral("SELECT name, \"desc\", coll FROM pragma_index_xinfo(?1, ?2) "
                           "WHERE key = 1 ORDER BY seqno"));
        if (!parts)
            return parts.error();
        parts->bind(1, name);
        parts->bind(2, SourceSchema);
        QStringList columns;
        bool expression = false;
        while (parts->next()) {
            if (parts->isNull(0)) {
                expression = true;
                continue;
            }
            columns << QStringLiteral("%1 COLLATE %2%3")
                           .arg(db::quoteName(parts->text(0)), db::quoteName(parts->text(2)),
                                parts->boolean(1) ? QStringLiteral(" DESC") : QString());
        }
        if (!parts->error().ok())
            return parts->error();
        // An index on expressions has no fields to copy.
        if (expression || columns.isEmpty())
            continue;
        // Tables and indexes share one set of names in a schema, compared without regard to case,
        // so the search covers all entries. It runs for each index and also sees those made
        // earlier in this loop.
        auto taken = database.prepare(QStringLiteral(
            "SELECT count(*) FROM main.sqlite_schema WHERE name = ?1 COLLATE NOCASE"));
        if (!taken)
            return taken.error();
        taken->bind(1, name);
        const bool nameTaken = taken->next() && taken->integer(0) > 0;
        if (!taken->error().ok())
            return taken->error();
        taken->reset();
        // IX1 copied for T2 becomes T2_IX1 when IX1 is taken. The longer name is not checked
        // again; if it exists too, CREATE INDEX fails and so does the import.
        const QString indexName = nameTaken ? newName + u'_' + name : name;
        error = database.execute(QStringLiteral("CREATE %1INDEX main.%2 ON %3 (%4)")
                                     .arg(unique ? QStringLiteral("UNIQUE ") : QString(),
                                          db::quoteName(indexName), db::quoteName(newName),
                                          columns.join(QStringLiteral(", "))));
        if (!error.ok())
            return error;
    }
    return {};
}

} // namespace

bool ImportTable(const QString& sourcePath, const QString& table, const QString& destinationPath,
                 const QString& newName)
{
    const QString title = QStringLiteral("Database Import Error");
    auto opened = db::Database::open(destinationPath);
    if (!opened) {
        showError(opened.error().text, title);
        return false;
    }
    // Attached before the transaction starts and detached after it ends, since SQLite does not
    // detach a database in the middle of a transaction.
    db::Error error = opened->attach(sourcePath, SourceSchema);
    if (!error.ok()) {
        showError(error.text, title);
        return false;
    }
    {
        // The block ends the transaction before the detach below it. The error variable is
        // declared outside, so the result of the copy decides the outcome and a failed detach does
        // not.
        auto transaction = opened->transaction();
        error = transaction ? copyDefinition(*opened, table, newName.isEmpty() ? table : newName)
                            : transaction.error();
        if (error.ok())
            error = transaction->commit();
    }
    (void)opened->detach(SourceSchema);
    if (!error.ok()) {
        showError(error.text, title);
        return false;
    }
    return true;
}

} // namespace DB_Common
