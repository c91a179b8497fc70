#pragma once

#include "platform/db/Error.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <sqlite3.h>
#include <utility>
#include <vector>

namespace db {

// One open SQLite connection, shared by the Database that opened it and by its
// statements and transactions, so that none of them can outlive the handle.
struct Connection
{
    explicit Connection(sqlite3* h, QString p) : handle(h), path(std::move(p)) {}
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A statement given back by its Statement, reset and unbound, for the next
    // prepare() of the same text. Routines that load record after record
    // prepare the same few statements over and over; compiling them again
    // each time cost as much as reading the records.
    struct CachedStatement
    {
        QString sql;
        sqlite3_stmt* stmt = nullptr;
        QList<QString> columnNames;
    };
    static constexpr std::size_t StatementCacheSize = 32;

    // The statement leaves the cache: whoever takes it has it alone.
    [[nodiscard]] bool takeCached(const QString& sql, CachedStatement& taken);
    void giveBack(CachedStatement entry);

    sqlite3* handle;
    QString path;
    int savepointDepth = 0;
    // Least recently given back first.
    std::vector<CachedStatement> statementCache;
};

namespace detail {

// The error of the last failed call on the connection, translated to the
// original engine's numbers where callers test them, and in the user's words
// where the file is at fault.
Error lastError(sqlite3* handle, int rc);
// The files of the connection's databases (main and attached ones).
QStringList filesOf(sqlite3* handle);
// A failure that lies with the files rather than with the SQL, in the user's
// words: which file and why (missing, damaged, no right to read or write
// it, in use, a full disk as 61). Any other failure keeps the engine's text.
Error fileError(int rc, const QStringList& files, bool readOnlyConnection,
                const QString& engineText);
Error makeError(int number, const QString& text);
Error fileNotFound(const QString& path);
// A file that cannot be found, and why: a folder on its way that the user may
// not enter, or its folder that the user may not read, is named rather than
// the file taken for missing.
Error missingFile(const QString& path);
// The first folder on the way to the path, from the root down, that the user
// may not enter; empty when each may be entered.
QString barredFolder(const QString& path);
Error tableNotFound(const QString& name);
Error itemNotFound(const QString& name);

// Runs SQL text that binds nothing and returns no rows.
Error exec(sqlite3* handle, const char* sql);

} // namespace detail
} // namespace db
