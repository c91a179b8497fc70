/*
 * Keeps a forward cursor over a prepared statement, and a small cache of statements for repeated
 * look-ups. The cursor fetches one record on opening, and hasRow_ records whether it stands on
 * one; every move updates that flag. The cache is tied to one database and path and empties itself
 * when either changes.
 */
#include "pricelib/core/TanRecordset.h"

#include "platform/db/Database.h"

db::Error TanRecordset::open(db::Statement statement)
{
    statement_ = std::move(statement);
    hasRow_ = statement_.next();
    return statement_.error();
}

void TanRecordset::close()
{
    statement_ = db::Statement();
    hasRow_ = false;
}

bool TanRecordset::next()
{
    // Stepping a finished SQLite statement can run it again from the start, so the cursor stays at
    // the end until first() resets it.
    if (!hasRow_)
        return false;
    hasRow_ = statement_.next();
    return hasRow_;
}

bool TanRecordset::first()
{
    if (!statement_.isValid())
        return false;
    statement_.reset();
    hasRow_ = statement_.next();
    return hasRow_;
}

bool TanRecordset::seek(qint32 kanriNo, const QString& code, QStringView kanriColumn,
                        QStringView codeColumn)
{
    if (!statement_.isValid())
        return false;
    const int kanri = statement_.columnIndex(kanriColumn);
    const int key = statement_.columnIndex(codeColumn);
    if (kanri < 0 || key < 0)
        return false;
    // A search that finds nothing leaves the cursor past the end; a missing column leaves it where
    // it was.
    for (bool row = first(); row; row = next()) {
        if (statement_.integer(kanri) == kanriNo && statement_.text(key) == code)
            return true;
    }
    return false;
}

db::Statement* TanQueryCache::statement(db::Database* database, int slot, const QString& sql,
                                        db::Error& error)
{
    if (!database || !database->isOpen()) {
        error = {-1, QStringLiteral("データベースが開かれていません。")};
        return nullptr;
    }
    if (database != database_ || database->path() != path_) {
        clear();
        database_ = database;
        path_ = database->path();
    }
    // The SQL is used only when the slot is empty, so a slot must be given the same text on each
    // call.
    db::Statement& statement = statements_[slot];
    if (!statement.isValid()) {
        auto prepared = database->prepare(sql);
        if (!prepared) {
            error = prepared.error();
            return nullptr;
        }
        statement = std::move(*prepared);
    } else {
        statement.reset();
    }
    return &statement;
}

void TanQueryCache::clear()
{
    for (db::Statement& statement : statements_)
        statement = db::Statement();
    database_ = nullptr;
    path_.clear();
}
