#include "job/core/VrkDBMerge.h"

#include "base/core/VrkDBIO.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkFileCopy.h"
#include "platform/db/Database.h"
#include "platform/paths/Paths.h"
#include "pricelib/core/TanDbContents.h"
#include "pricelib/core/TanDbNames.h"

#include <QSet>
#include <QStringList>

namespace VrkDBMerge {
namespace {

const QString kCode = TanDbNames::FldCode.toString();
const QString kParentCode = TanDbNames::FldParentCode.toString();
const QString kGeneration = TanDbNames::FldKanriNo.toString();

// One table merged by code: its header table and, for construction prices,
// the row table whose 親コード is the header's code. Schemas: "main" and
// "dk" the destinations, "ss" and "sk" the sources.
struct Family
{
    QString destination;
    QString source;
    QString header;
    QString rows; // empty when the family has none
};

QString qualified(const QString& schema, const QString& table)
{
    return schema + u'.' + db::quoteName(table);
}

// The columns of a destination's table, in schema order.
db::Error columnsOf(db::Database& database, const QString& schema, const QString& table,
                    QStringList& names)
{
    auto query = database.prepare(
        QStringLiteral("SELECT name FROM pragma_table_info(?1, ?2) ORDER BY cid"));
    if (!query)
        return query.error();
    query->bind(1, table);
    query->bind(2, schema);
    names.clear();
    while (query->next())
        names.append(query->text(0));
    if (!query->error().ok())
        return query->error();
    if (names.isEmpty())
        return db::tableNotFound(table);
    return {};
}

// The statement text of a list of columns.
QString quotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(db::quoteName(name));
    return quoted.join(QStringLiteral(", "));
}

// The statements that merge one code of a family, prepared before anything
// is written, so that a source lacking a column fails at once.
struct CodeStatements
{
    db::Statement exists;
    db::Statement deleteHeader;
    db::Statement deleteRows;
    db::Statement copyHeader;
    db::Statement copyRows;
};

// Every generation number of the family's tables, so that the look-ups by
// code go through the keys (generation, code) rather than whole tables.
db::Error collectGenerations(db::Database& database, const Family& family)
{
    db::Error error = database.execute(QStringLiteral("DELETE FROM temp.merge_generation"));
    if (!error.ok())
        return error;
    QStringList tables = {qualified(family.destination, family.header),
                          qualified(family.source, family.header)};
    if (!family.rows.isEmpty())
        tables << qualified(family.destination, family.rows)
               << qualified(family.source, family.rows);
    for (const QString& table : tables) {
        error = database.execute(
            QStringLiteral("INSERT OR IGNORE INTO temp.merge_generation SELECT DISTINCT %1 FROM %2")
                .arg(db::quoteName(kGeneration), table));
        if (!error.ok())
            return error;
    }
    return {};
}

// A source's rows are copied under the destination's columns, every one of
// which the source was checked to have when it was attached.
db::Error prepareFamily(db::Database& database, const Family& family, CodeStatements& statements)
{
    const QString generations = db::quoteName(kGeneration) +
                                QStringLiteral(" IN (SELECT n FROM temp.merge_generation) AND ");
    const QString byCode = generations + db::quoteName(kCode) + QStringLiteral(" = ?1");
    const QString byParent = generations + db::quoteName(kParentCode) + QStringLiteral(" = ?1");
    const auto prepare = [&](const QString& sql, db::Statement& into) -> db::Error {
        auto statement = database.prepare(sql);
        if (!statement)
            return statement.error();
        into = std::move(*statement);
        return {};
    };
    const auto copy = [&](const QString& table, const QString& where,
                          db::Statement& into) -> db::Error {
        QStringList names;
        db::Error error = columnsOf(database, family.destination, table, names);
        if (!error.ok())
            return error;
        const QString columns = quotedList(names);
        return prepare(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE %4")
                           .arg(qualified(family.destination, table), columns,
                                qualified(family.source, table), where),
                       into);
    };

    const QString header = qualified(family.destination, family.header);
    db::Error error =
        prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(header, byCode),
                statements.exists);
    if (error.ok())
        error = prepare(QStringLiteral("DELETE FROM %1 WHERE %2").arg(header, byCode),
                        statements.deleteHeader);
    if (error.ok())
        error = copy(family.header, byCode, statements.copyHeader);
    if (error.ok() && !family.rows.isEmpty()) {
        error = prepare(QStringLiteral("DELETE FROM %1 WHERE %2")
                            .arg(qualified(family.destination, family.rows), byParent),
                        statements.deleteRows);
        if (error.ok())
            error = copy(family.rows, byParent, statements.copyRows);
    }
    return error;
}

// The codes of the source's header table, each once, in table order.
db::Error sourceCodes(db::Database& database, const Family& family, QStringList& codes)
{
    auto query = database.prepare(QStringLiteral("SELECT %1 FROM %2")
                                      .arg(db::quoteName(kCode),
                                           qualified(family.source, family.header)));
    if (!query)
        return query.error();
    QSet<QString> seen;
    while (query->next()) {
        QString code = query->text(0);
        if (!seen.contains(code)) {
            seen.insert(code);
            codes.append(std::move(code));
        }
    }
    return query->error();
}

db::Error run(db::Statement& statement, const QString& code)
{
    statement.bind(1, code);
    return statement.exec();
}

db::Error mergeFamily(db::Database& database, const Family& family, const QStringList& codes,
                      Mode mode, int& done, int total, const Progress& progress)
{
    db::Error error = collectGenerations(database, family);
    if (!error.ok())
        return error;
    CodeStatements statements;
    error = prepareFamily(database, family, statements);
    if (!error.ok())
        return error;
    const bool hasRows = !family.rows.isEmpty();
    for (const QString& code : codes) {
        if (progress)
            progress(code, done, total);
        ++done;
        statements.exists.bind(1, code);
        const bool present = statements.exists.next();
        error = statements.exists.error();
        statements.exists.reset();
        if (!error.ok())
            return error;
        if (present) {
            if (mode == Keep)
                continue;
            error = run(statements.deleteHeader, code);
            if (error.ok() && hasRows)
                error = run(statements.deleteRows, code);
            if (!error.ok())
                return error;
        }
        error = run(statements.copyHeader, code);
        if (error.ok() && hasRows)
            error = run(statements.copyRows, code);
        if (!error.ok())
            return error;
    }
    return {};
}

QString openFailure(bool source, const QString& text)
{
    return (source ? QStringLiteral("併合元の単価が使用できません\n\n")
                   : QStringLiteral("併合先の単価が使用できません\n\n")) +
           text;
}

} // namespace

bool shareFolder(const Folders& a, const Folders& b)
{
    return VrkFileCopy::sameFolder(a.sekotanfol, b.sekotanfol) ||
           VrkFileCopy::sameFolder(a.kisotanfol, b.kisotanfol);
}

bool inProgramFolder(const Folders& set)
{
    return paths::isInsideFolder(set.sekotanfol, VrkDec::gProgPath) ||
           paths::isInsideFolder(set.kisotanfol, VrkDec::gProgPath);
}

int merge(const Folders& source, const Folders& destination, Mode mode, QString& message,
          const Progress& progress)
{
    message.clear();
    db::Database database;
    QString description;
    if (const int number = VrkDBIO::OpenDB(12, destination.sekotanfol, QString(), database,
                                           description);
        number != 0) {
        message = openFailure(false, description);
        return number;
    }
    const QString stdFile = TanDbNames::FileSekou.toString();
    const QString ktdFile = TanDbNames::FileKisotan.toString();
    if (const db::Error error =
            database.attach(paths::locateFixedName(destination.kisotanfol, ktdFile),
                            QStringLiteral("dk"), VrkDBIO::SharedConnect());
        !error.ok()) {
        message = openFailure(false, error.text);
        return error.number;
    }
    // A source may come from anywhere: it is checked whole, as a file from
    // outside, before its schema joins the connection, which from then on
    // runs none of the views and triggers it may carry. The check holds it
    // to every column the destination's tables have, which is what the merge
    // copies, so a column it lacks refuses it by name before any row is
    // read, where SQLite would take the missing column's quoted name for a
    // text in every row.
    const auto attachSource = [&](const QString& folder, const QString& file, const QString& schema,
                                  const QList<std::pair<QString, QString>>& tables) {
        db::Reads reads;
        for (const auto& [destinationSchema, table] : tables) {
            QStringList names;
            if (const db::Error error = columnsOf(database, destinationSchema, table, names);
                !error.ok()) {
                message = openFailure(false, error.text);
                return error.number;
            }
            reads.append(TanDbContents::copiedTable(table, names));
        }
        const db::Error error = database.attachUntrusted(paths::locateFixedName(folder, file),
                                                         schema, VrkDBIO::SharedConnect(), reads);
        if (!error.ok())
            message = openFailure(true, error.text);
        return error.number;
    };
    const QString main = QStringLiteral("main");
    if (int number = attachSource(
            source.sekotanfol, stdFile, QStringLiteral("ss"),
            {{main, TanDbNames::TblSekouH.toString()}, {main, TanDbNames::TblSekouG.toString()}}))
        return number;
    if (int number = attachSource(source.kisotanfol, ktdFile, QStringLiteral("sk"),
                                  {{QStringLiteral("dk"), TanDbNames::TblKisotan.toString()}}))
        return number;

    const Family construction{QStringLiteral("main"), QStringLiteral("ss"),
                              TanDbNames::TblSekouH.toString(), TanDbNames::TblSekouG.toString()};
    const Family basic{QStringLiteral("dk"), QStringLiteral("sk"),
                       TanDbNames::TblKisotan.toString(), QString()};

    const auto fail = [&](const db::Error& error) {
        message = error.text;
        return error.number;
    };
    db::Error error = database.execute(QStringLiteral(
        "CREATE TEMP TABLE IF NOT EXISTS merge_generation (n INTEGER PRIMARY KEY)"));
    if (!error.ok())
        return fail(error);
    QStringList constructionCodes;
    QStringList basicCodes;
    error = sourceCodes(database, construction, constructionCodes);
    if (error.ok())
        error = sourceCodes(database, basic, basicCodes);
    if (!error.ok())
        return fail(error);

    auto transaction = database.transaction();
    if (!transaction)
        return fail(transaction.error());
    const int total = int(constructionCodes.size() + basicCodes.size());
    int done = 0;
    error = mergeFamily(database, construction, constructionCodes, mode, done, total, progress);
    if (error.ok())
        error = mergeFamily(database, basic, basicCodes, mode, done, total, progress);
    if (error.ok())
        error = transaction->commit();
    if (!error.ok()) {
        (void)transaction->rollback();
        return fail(error);
    }
    return 0;
}

} // namespace VrkDBMerge
