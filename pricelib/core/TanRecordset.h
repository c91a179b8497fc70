#pragma once

#include "platform/db/Statement.h"

// The current recordset of a unit-price object: a forward cursor over the
// result of its last query, standing on its first record after opening. A
// copy of an object does not share its cursor, so a copy starts closed.
class TanRecordset
{
public:
    TanRecordset() = default;
    TanRecordset(const TanRecordset&) {}
    TanRecordset& operator=(const TanRecordset&)
    {
        close();
        return *this;
    }
    TanRecordset(TanRecordset&&) noexcept = default;
    TanRecordset& operator=(TanRecordset&&) noexcept = default;

    // Runs the statement and stands on its first record.
    [[nodiscard]] db::Error open(db::Statement statement);
    void close();

    [[nodiscard]] bool isOpen() const { return statement_.isValid(); }
    // True past the last record, and for a closed or failed recordset.
    [[nodiscard]] bool atEnd() const { return !hasRow_; }
    // Moves to the next record; false at the end or on failure (see error()).
    bool next();
    // Back to the first record.
    bool first();
    // Stands on the first record whose generation and code (in the named code
    // column) are the given ones; false when none is, or a column is missing.
    bool seek(qint32 kanriNo, const QString& code, QStringView kanriColumn,
              QStringView codeColumn);
    [[nodiscard]] db::Error error() const { return statement_.error(); }
    [[nodiscard]] db::Statement& statement() { return statement_; }

private:
    db::Statement statement_;
    bool hasRow_ = false;
};

namespace db {
class Database;
}

// Prepared statements an object keeps for the look-ups it repeats, such as
// loading unit prices one after another. They belong to the database they
// were made on: another database, or the same object reopened on another
// file, prepares them again. A copy of an object starts without them.
class TanQueryCache
{
public:
    static constexpr int Slots = 2;

    TanQueryCache() = default;
    TanQueryCache(const TanQueryCache&) {}
    TanQueryCache& operator=(const TanQueryCache&)
    {
        clear();
        return *this;
    }
    TanQueryCache(TanQueryCache&&) noexcept = default;
    TanQueryCache& operator=(TanQueryCache&&) noexcept = default;

    // The statement of the slot, reset and ready for binding; nullptr with
    // the error when it cannot be prepared.
    [[nodiscard]] db::Statement* statement(db::Database* database, int slot, const QString& sql,
                                           db::Error& error);
    void clear();

private:
    db::Database* database_ = nullptr;
    QString path_;
    db::Statement statements_[Slots];
};
