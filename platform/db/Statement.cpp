#include "platform/db/Statement.h"

#include "platform/db/Connection_p.h"
#include "platform/db/Utf8Text_p.h"
#include "platform/vb/Currency.h"

#include <QStringEncoder>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace db {

Connection::~Connection()
{
    for (CachedStatement& entry : statementCache)
        sqlite3_finalize(entry.stmt);
    sqlite3_close_v2(handle);
}

bool Connection::takeCached(const QString& sql, CachedStatement& taken)
{
    for (auto it = statementCache.rbegin(); it != statementCache.rend(); ++it) {
        if (it->sql == sql) {
            taken = std::move(*it);
            statementCache.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

void Connection::giveBack(CachedStatement entry)
{
    // Resetting ends the statement's read, so a kept statement holds no lock
    // on the file; clearing drops the bound texts.
    sqlite3_reset(entry.stmt);
    sqlite3_clear_bindings(entry.stmt);
    if (statementCache.size() >= StatementCacheSize) {
        sqlite3_finalize(statementCache.front().stmt);
        statementCache.erase(statementCache.begin());
    }
    statementCache.push_back(std::move(entry));
}

Statement::Statement(std::shared_ptr<Connection> connection, sqlite3_stmt* stmt)
    : connection_(std::move(connection)), stmt_(stmt), columnCount_(sqlite3_column_count(stmt)),
      lastTexts_(std::size_t(columnCount_)),
      reprepared_(sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0))
{}

Statement::Statement(std::shared_ptr<Connection> connection, sqlite3_stmt* stmt, QString sql,
                     QList<QString> columnNames)
    : Statement(std::move(connection), stmt)
{
    cacheKey_ = std::move(sql);
    if (columnNames.size() == columnCount_)
        columnNames_ = std::move(columnNames);
}

Statement::~Statement()
{
    release();
}

void Statement::release()
{
    if (!stmt_)
        return;
    sqlite3_stmt* stmt = std::exchange(stmt_, nullptr);
    if (cacheKey_.isEmpty() || !connection_) {
        sqlite3_finalize(stmt);
        return;
    }
    connection_->giveBack(
        {std::exchange(cacheKey_, QString()), stmt, std::exchange(columnNames_, {})});
}

Statement::Statement(Statement&& other) noexcept
    : connection_(std::move(other.connection_)), stmt_(std::exchange(other.stmt_, nullptr)),
      columnCount_(std::exchange(other.columnCount_, 0)),
      hasRow_(std::exchange(other.hasRow_, false)), started_(std::exchange(other.started_, false)),
      error_(std::move(other.error_)), columnNames_(std::move(other.columnNames_)),
      lastTexts_(std::move(other.lastTexts_)), boundTexts_(std::move(other.boundTexts_)),
      cacheKey_(std::move(other.cacheKey_)), reprepared_(other.reprepared_)
{}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        // The old connection is released only after its statement is gone.
        release();
        connection_ = std::move(other.connection_);
        stmt_ = std::exchange(other.stmt_, nullptr);
        columnCount_ = std::exchange(other.columnCount_, 0);
        hasRow_ = std::exchange(other.hasRow_, false);
        started_ = std::exchange(other.started_, false);
        error_ = std::move(other.error_);
        columnNames_ = std::move(other.columnNames_);
        lastTexts_ = std::move(other.lastTexts_);
        boundTexts_ = std::move(other.boundTexts_);
        cacheKey_ = std::move(other.cacheKey_);
        reprepared_ = other.reprepared_;
    }
    return *this;
}

void Statement::checkSchema()
{
    // SQLite compiles a statement again by itself when the schema changed
    // since it was prepared (a column added by the usage-flag upgrade, say);
    // "SELECT *" then has other columns than it had.
    const int reprepared = sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (reprepared == reprepared_)
        return;
    reprepared_ = reprepared;
    columnCount_ = sqlite3_column_count(stmt_);
    columnNames_.clear();
    lastTexts_.assign(std::size_t(columnCount_), {});
}

void Statement::fail(Error error)
{
    if (error_.ok())
        error_ = std::move(error);
}

void Statement::checkBind(int rc)
{
    if (rc != SQLITE_OK)
        fail(detail::lastError(connection_->handle, rc));
}

void Statement::bind(int index, const QString& value)
{
    bind(index, QStringView(value));
}

void Statement::bind(int index, QStringView value)
{
    if (!stmt_)
        return;
    // Bound as UTF-8, the files' own encoding: SQLite's conversion of UTF-16
    // text is much slower than Qt's and dominated saving large documents.
    // The bytes go into a buffer of the parameter's own that the statement
    // keeps until the parameter is bound again or the bindings are cleared,
    // so SQLite reads them where they are instead of copying them, and a
    // buffer that is large enough is used again without an allocation.
    // One buffer for each parameter, made on the first text bound.
    if (boundTexts_.empty())
        boundTexts_.resize(std::size_t(sqlite3_bind_parameter_count(stmt_)));
    if (index < 1 || std::size_t(index) > boundTexts_.size() || started_) {
        // SQLite refuses the binding in its own words (an index out of range,
        // a statement still stepping), and the bytes a running statement may
        // still read stay as they are.
        checkBind(sqlite3_bind_text(stmt_, index, "", 0, SQLITE_STATIC));
        return;
    }
    BoundText& buffer = boundTexts_[std::size_t(index) - 1];
    // At most three bytes for every UTF-16 unit; one more keeps an empty text
    // from binding a null pointer, which SQLite would take for Null.
    const std::size_t needed = std::size_t(value.size()) * 3 + 1;
    if (buffer.capacity < needed) {
        buffer.bytes = std::make_unique<char[]>(needed);
        buffer.capacity = needed;
    }
    // The ASCII at the start (codes, numbers, classifications: often the
    // whole text) is copied unit by unit; the rest goes through the encoder.
    char* const bytes = buffer.bytes.get();
    const char16_t* const units = value.utf16();
    qsizetype ascii = 0;
    while (ascii < value.size() && units[ascii] < 0x80) {
        bytes[ascii] = char(units[ascii]);
        ++ascii;
    }
    const char* end = bytes + ascii;
    if (ascii < value.size()) {
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        end = encoder.appendToBuffer(bytes + ascii, value.sliced(ascii));
    }
    // An empty text is bound as "" and never as Null: a null QString still
    // means a zero-length text to every caller.
    checkBind(sqlite3_bind_text(stmt_, index, bytes, int(end - bytes), SQLITE_STATIC));
}

void Statement::bind(int index, qint64 value)
{
    if (stmt_)
        checkBind(sqlite3_bind_int64(stmt_, index, value));
}

void Statement::bind(int index, double value)
{
    if (stmt_)
        checkBind(sqlite3_bind_double(stmt_, index, value));
}

void Statement::bindNull(int index)
{
    if (stmt_)
        checkBind(sqlite3_bind_null(stmt_, index));
}

void Statement::bind(int index, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        bindNull(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        bind(index, value.toBool());
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        bind(index, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        bind(index, value.toDouble());
        return;
    case QMetaType::QByteArray: {
        if (!stmt_)
            return;
        const QByteArray bytes = value.toByteArray();
        checkBind(sqlite3_bind_blob64(stmt_, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                      SQLITE_TRANSIENT));
        return;
    }
    default:
        bind(index, value.toString());
        return;
    }
}

int Statement::parameterIndex(const QString& name) const
{
    return stmt_ ? sqlite3_bind_parameter_index(stmt_, name.toUtf8().constData()) : 0;
}

void Statement::bind(const QString& name, const QVariant& value)
{
    const int index = parameterIndex(name);
    if (index == 0) {
        fail(detail::makeError(SQLITE_RANGE, QStringLiteral("no such parameter: %1").arg(name)));
        return;
    }
    bind(index, value);
}

void Statement::bindAll(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
}

void Statement::clearBindings()
{
    if (stmt_)
        sqlite3_clear_bindings(stmt_);
}

void Statement::reset()
{
    if (stmt_)
        sqlite3_reset(stmt_);
    hasRow_ = false;
    started_ = false;
    error_ = {};
}

bool Statement::next()
{
    hasRow_ = false;
    if (!stmt_) {
        fail(detail::makeError(SQLITE_MISUSE, QStringLiteral("statement not prepared")));
        return false;
    }
    if (!error_.ok())
        return false;
    const int rc = sqlite3_step(stmt_);
    // SQLite compiles a statement again only as it starts to run; a step
    // after the end starts a new run.
    if (!started_)
        checkSchema();
    started_ = rc == SQLITE_ROW;
    if (rc == SQLITE_ROW) {
        hasRow_ = true;
        return true;
    }
    if (rc != SQLITE_DONE) {
        fail(detail::lastError(connection_->handle, rc));
        // Ends the statement's read so that it holds no lock while the caller
        // deals with the failure.
        sqlite3_reset(stmt_);
    }
    return false;
}

Error Statement::exec()
{
    while (next()) {
    }
    Error result = std::move(error_);
    reset();
    return result;
}

void Statement::loadColumnNames() const
{
    if (!columnNames_.isEmpty() || !stmt_)
        return;
    columnNames_.reserve(columnCount_);
    for (int i = 0; i < columnCount_; ++i)
        columnNames_.append(QString::fromUtf8(sqlite3_column_name(stmt_, i)));
}

QString Statement::columnName(int index) const
{
    loadColumnNames();
    return index >= 0 && index < columnNames_.size() ? columnNames_.at(index) : QString();
}

int Statement::columnIndex(QStringView name) const
{
    loadColumnNames();
    for (int i = 0; i < columnNames_.size(); ++i) {
        if (columnNames_.at(i) == name)
            return i;
    }
    for (int i = 0; i < columnNames_.size(); ++i) {
        if (name.compare(columnNames_.at(i), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int Statement::readIndex(QStringView name)
{
    const int index = columnIndex(name);
    if (index < 0)
        fail(detail::itemNotFound(name.toString()));
    return index;
}

bool Statement::unreadable(int index)
{
    if (index < 0 || index >= columnCount_) {
        // Only the first error is kept, so a name that readIndex did not find
        // stays the one reported.
        fail(detail::itemNotFound(QString::number(index)));
        return false;
    }
    if (!hasRow_) {
        fail(detail::makeError(SQLITE_MISUSE, QStringLiteral("no current row")));
        return false;
    }
    return false;
}

namespace {

template <typename Word> Word load(const char* at)
{
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Whether two runs of bytes of the same length are equal; in line, as the
// texts compared here are mostly short. Words are compared, the last one
// overlapping the one before where the length is not a multiple of a word.
bool sameBytes(const char* a, const char* b, std::size_t size)
{
    if (size >= 8) {
        for (std::size_t i = 0; i + 8 < size; i += 8) {
            if (load<std::uint64_t>(a + i) != load<std::uint64_t>(b + i))
                return false;
        }
        return load<std::uint64_t>(a + size - 8) == load<std::uint64_t>(b + size - 8);
    }
    if (size >= 4) {
        return load<std::uint32_t>(a) == load<std::uint32_t>(b) &&
               load<std::uint32_t>(a + size - 4) == load<std::uint32_t>(b + size - 4);
    }
    for (std::size_t i = 0; i < size; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// Copies size bytes, in words as sameBytes compares them.
void copyBytes(char* to, const char* from, std::size_t size)
{
    if (size >= 8) {
        for (std::size_t i = 0; i + 8 < size; i += 8)
            std::memcpy(to + i, from + i, 8);
        std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + size - 4, from + size - 4, 4);
    } else {
        for (std::size_t i = 0; i < size; ++i)
            to[i] = from[i];
    }
}

// What text() returns for Null and for a text of no characters.
const QString null;
const QString empty = QString::fromUtf8("", 0);

} // namespace

const QString& Statement::text(int index)
{
    if (!readable(index))
        return null;
    // The column's value is fetched once and asked for its text and length,
    // which costs one look-up of the column where sqlite3_column_text and
    // sqlite3_column_bytes take one each. The value belongs to this
    // statement's current row and is read on this thread only.
    sqlite3_value* const value = sqlite3_column_value(stmt_, index);
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (!data)
        return null;
    const int bytes = sqlite3_value_bytes(value);
    if (bytes == 0)
        return empty;
    LastText& kept = lastTexts_[std::size_t(index)];
    QString& last = kept.text;
    if (kept.bytes.size() == std::size_t(bytes) &&
        sameBytes(kept.bytes.data(), data, std::size_t(bytes))) {
        kept.changes = 0;
        return last;
    }
    // After eight changes in a row the bytes are kept only on every 32nd
    // row, so that a column of texts that all differ costs hardly more than
    // decoding them, and one that starts repeating is found again.
    ++kept.changes;
    if (kept.changes < 8 || kept.changes % 32 == 0) {
        kept.bytes.resize(std::size_t(bytes));
        copyBytes(kept.bytes.data(), data, std::size_t(bytes));
    } else {
        kept.bytes.clear();
    }
    const QByteArrayView utf8(data, bytes);
    if (last.isDetached() && last.capacity() >= bytes) {
        // Nobody kept the last text: it is decoded over in place, so a column
        // whose text changes on every row (a code, a name) costs no
        // allocation.
        if (last.size() != bytes)
            last.resize(bytes);
        last.resize(detail::decodeUtf8(utf8, reinterpret_cast<char16_t*>(last.data())));
    } else {
        // Somebody keeps it (a loader filling a document): a new text of the
        // decoded length is made, as a Japanese text has a third as many
        // units as bytes.
        last = detail::Utf8Units(utf8).view().toString();
    }
    return last;
}

qint64 Statement::integer(int index)
{
    return readable(index) ? sqlite3_column_int64(stmt_, index) : 0;
}

double Statement::real(int index)
{
    return readable(index) ? sqlite3_column_double(stmt_, index) : 0.0;
}

void Statement::bind(int index, vb::Currency value)
{
    bind(index, value.raw());
}

vb::Currency Statement::currency(int index)
{
    return vb::Currency::fromRaw(currencyRaw(index));
}

vb::Currency Statement::currency(QStringView name)
{
    return currency(readIndex(name));
}

qint64 Statement::currencyRaw(int index)
{
    if (!readable(index))
        return 0;
    // One look-up of the column for both its type and its value, as in text().
    sqlite3_value* const value = sqlite3_column_value(stmt_, index);
    if (sqlite3_value_type(value) == SQLITE_INTEGER)
        return sqlite3_value_int64(value);
    // A value stored as a real or as text is scaled here; ties go to even, as
    // every conversion to Currency does.
    return qint64(std::nearbyint(sqlite3_value_double(value) * 10000.0));
}

bool Statement::boolean(int index)
{
    if (!readable(index))
        return false;
    // A value read as a non-zero integer is non-zero whatever it is stored
    // as; only a zero may be a real below one, such as 0.5.
    sqlite3_value* const value = sqlite3_column_value(stmt_, index);
    if (sqlite3_value_int64(value) != 0)
        return true;
    return sqlite3_value_type(value) == SQLITE_FLOAT && sqlite3_value_double(value) != 0.0;
}

bool Statement::isNull(int index)
{
    return readable(index) && sqlite3_column_type(stmt_, index) == SQLITE_NULL;
}

QVariant Statement::value(int index)
{
    if (!readable(index))
        return {};
    switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt_, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, index));
    case SQLITE_TEXT:
        return QVariant(text(index));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(stmt_, index);
        return QVariant(
            QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(stmt_, index)));
    }
    default:
        return {};
    }
}

} // namespace db
