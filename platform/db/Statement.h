#pragma once

#include "platform/db/Error.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace vb {
class Currency;
}

namespace db {

struct Connection;

// A prepared statement of one Database. Values are only ever bound, never
// pasted into the SQL text. Parameters count from 1, as "?1" does in SQL.
//
// Reading: `while (q.next()) { ... }`, then check `q.error()`: next() returns
// false both at the end and on failure. A failed bind or a read of a column the
// result does not have is remembered too: it stops next() and is returned by
// exec() and error(), so a routine cannot silently carry on with wrong data.
class Statement
{
public:
    Statement() = default;
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    [[nodiscard]] bool isValid() const { return stmt_ != nullptr; }

    void bind(int index, const QString& value);
    void bind(int index, QStringView value);
    void bind(int index, qint64 value);
    void bind(int index, int value) { bind(index, qint64(value)); }
    void bind(int index, double value);
    void bind(int index, bool value) { bind(index, qint64(value ? 1 : 0)); }
    // An invalid QVariant binds Null.
    void bind(int index, const QVariant& value);
    void bind(int index, const char*) = delete;
    void bindNull(int index);
    // Currency is stored as its 64-bit integer scaled by 10^4.
    void bind(int index, vb::Currency value);
    // name with its prefix, as written in the SQL (":code", "@code", "$code").
    void bind(const QString& name, const QVariant& value);
    [[nodiscard]] int parameterIndex(const QString& name) const;
    void bindAll(const QVariantList& values);

    // Steps to the end; leaves the bindings in place for the next exec().
    Error exec();
    [[nodiscard]] bool next();
    [[nodiscard]] Error error() const { return error_; }
    // Back before the first row, bindings kept, remembered error cleared.
    void reset();
    void clearBindings();

    [[nodiscard]] int columnCount() const { return columnCount_; }
    [[nodiscard]] QString columnName(int index) const;
    // -1 when the result has no such column. Names match as the engine matches
    // them: exact first, then without regard to letter case. Resolving names
    // once and reading by index is the fast way through many rows.
    [[nodiscard]] int columnIndex(QStringView name) const;
    [[nodiscard]] bool hasColumn(QStringView name) const { return columnIndex(name) >= 0; }

    // Null reads as "", 0, false. The text stays as returned until the same
    // column is read again on another row; copy it to keep it longer.
    [[nodiscard]] const QString& text(int index);
    [[nodiscard]] qint64 integer(int index);
    [[nodiscard]] double real(int index);
    [[nodiscard]] vb::Currency currency(int index);
    // The stored Currency integer, scaled by 10^4.
    [[nodiscard]] qint64 currencyRaw(int index);
    [[nodiscard]] bool boolean(int index);
    [[nodiscard]] bool isNull(int index);
    // Invalid for Null; otherwise qlonglong, double, QString or QByteArray.
    [[nodiscard]] QVariant value(int index);

    [[nodiscard]] const QString& text(QStringView name) { return text(readIndex(name)); }
    [[nodiscard]] qint64 integer(QStringView name) { return integer(readIndex(name)); }
    [[nodiscard]] double real(QStringView name) { return real(readIndex(name)); }
    [[nodiscard]] vb::Currency currency(QStringView name);
    [[nodiscard]] qint64 currencyRaw(QStringView name) { return currencyRaw(readIndex(name)); }
    [[nodiscard]] bool boolean(QStringView name) { return boolean(readIndex(name)); }
    [[nodiscard]] bool isNull(QStringView name) { return isNull(readIndex(name)); }
    [[nodiscard]] QVariant value(QStringView name) { return value(readIndex(name)); }

private:
    friend class Database;
    Statement(std::shared_ptr<Connection> connection, sqlite3_stmt* stmt);
    // A statement that goes back to its connection's cache under the SQL text
    // instead of being finalized.
    Statement(std::shared_ptr<Connection> connection, sqlite3_stmt* stmt, QString sql,
              QList<QString> columnNames);

    bool readable(int index)
    {
        return (hasRow_ && unsigned(index) < unsigned(columnCount_)) || unreadable(index);
    }
    // Records why a column cannot be read; always false.
    bool unreadable(int index);
    int readIndex(QStringView name);
    void fail(Error error);
    void checkBind(int rc);
    void loadColumnNames() const;
    void release();
    void checkSchema();

    std::shared_ptr<Connection> connection_;
    sqlite3_stmt* stmt_ = nullptr;
    int columnCount_ = 0;
    bool hasRow_ = false;
    // Whether the statement is running: its last step returned a row and it
    // has not been reset since. Only a step that starts a run can compile it
    // again, and a running statement takes no new text.
    bool started_ = false;
    Error error_;
    mutable QList<QString> columnNames_;
    // The last text read from each column, with its stored bytes: the next
    // record very often holds the same text (the parent code of every row,
    // units, classifications), which then costs no allocation. A column
    // whose text has changed on row after row (a code, a name) is no longer
    // compared, only tried again now and then; its bytes are then empty.
    struct LastText
    {
        std::string bytes;
        QString text;
        unsigned changes = 0; // in a row
    };
    std::vector<LastText> lastTexts_;
    // The UTF-8 bytes of each parameter's bound text. SQLite reads them in
    // place (they are bound without a copy), so a buffer lives until its
    // parameter is bound again or the statement goes; a buffer never moves
    // once bound, whatever happens to the list or the statement.
    struct BoundText
    {
        std::unique_ptr<char[]> bytes;
        std::size_t capacity = 0;
    };
    std::vector<BoundText> boundTexts_;
    // Empty for a statement that is finalized when it goes.
    QString cacheKey_;
    // How often SQLite compiled the statement again after a schema change; a
    // new count means the columns may have changed with it.
    int reprepared_ = 0;
};

} // namespace db
