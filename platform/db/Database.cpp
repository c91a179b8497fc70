#include "platform/db/Database.h"

#include "platform/db/Connection_p.h"
#include "platform/db/Utf8Text_p.h"
#include "platform/io/FileWrite.h"
#include "platform/io/TemporaryBeside.h"
#include "platform/paths/Paths.h"
#include "platform/text/Cp932.h"
#include "platform/text/TextCompare.h"
#include "platform/vb/VbNumber.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <iterator>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

// The password table. The name is one no file of the system uses for its own
// tables; it is left out of every table list.
constexpr char kSecurityTable[] = "VrkSecurity";
constexpr int kBusyTimeoutMs = 5000;
// Compaction gives way at once to a file in use instead of waiting for it.
constexpr int kCompactBusyTimeoutMs = 200;

struct StatementDeleter
{
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using RawStatement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Result<RawStatement> prepareRaw(sqlite3* handle, const QString& sql)
{
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare16_v3(handle, sql.utf16(), int(sql.size() * sizeof(char16_t)), 0,
                                        &stmt, nullptr);
    if (rc != SQLITE_OK)
        return detail::lastError(handle, rc);
    return RawStatement(stmt);
}

void bindText(sqlite3_stmt* stmt, int index, const QString& value)
{
    sqlite3_bind_text16(stmt, index, value.utf16(), int(value.size() * sizeof(char16_t)),
                        SQLITE_TRANSIENT);
}

int compareVbText(void*, int length1, const void* text1, int length2, const void* text2)
{
    return text::compareText(
        QStringView(static_cast<const char16_t*>(text1), length1 / qsizetype(sizeof(char16_t))),
        QStringView(static_cast<const char16_t*>(text2), length2 / qsizetype(sizeof(char16_t))));
}

QByteArrayView utf8Of(sqlite3_value* value)
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QByteArrayView(data, sqlite3_value_bytes(value));
}

// The folded form of the argument, kept with the statement while it stays
// the same bound value; null when it could not be kept.
const QString* foldedArgument(sqlite3_context* context, int index, sqlite3_value* value)
{
    if (const auto* kept = static_cast<const QString*>(sqlite3_get_auxdata(context, index)))
        return kept;
    auto* folded = new QString(text::foldForCompare(QString::fromUtf8(utf8Of(value))));
    sqlite3_set_auxdata(context, index, folded, [](void* p) { delete static_cast<QString*>(p); });
    return static_cast<const QString*>(sqlite3_get_auxdata(context, index));
}

// Whether the text holds the folded part. A search calls this for every
// field of every row: the text is taken as the file stores it (UTF-8) and
// decoded on the stack, so that no call converts through SQLite or
// allocates.
bool holdsFolded(sqlite3_value* text, const QString& foldedPart)
{
    return text::containsFolded(detail::Utf8Units(utf8Of(text)).view(), foldedPart);
}

// vbcontains(text, part): 1 when the text holds the part without regard to
// case, width and kana (the system's InStr with text comparison), 0 when it
// does not, Null for a Null text, so a Null field matches no word, not even
// an empty one.
void sqlContains(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QString* part = foldedArgument(context, 1, argv[1]);
    if (!part) {
        sqlite3_result_error_nomem(context);
        return;
    }
    sqlite3_result_int(context, holdsFolded(argv[0], *part) ? 1 : 0);
}

// vbcontainsany(part, text, ...): vbcontains(text, part) OR … over the
// texts, in one call: 1 when one of them holds the part, else Null when one
// of them is Null, else 0.
void sqlContainsAny(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc < 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QString* part = foldedArgument(context, 0, argv[0]);
    if (!part) {
        sqlite3_result_error_nomem(context);
        return;
    }
    bool sawNull = false;
    for (int i = 1; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sawNull = true;
        } else if (holdsFolded(argv[i], *part)) {
            sqlite3_result_int(context, 1);
            return;
        }
    }
    if (sawNull)
        sqlite3_result_null(context);
    else
        sqlite3_result_int(context, 0);
}

// cp932length(x): the bytes of the value's text in code page 932, as every
// byte limit of the system counts them; Null for Null.
void sqlCp932Length(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_int64(context, text::cp932Length(detail::Utf8Units(utf8Of(argv[0])).view()));
}

// val(x): a number stays as it is, text is read as the original's Val reads
// it, Null stays Null.
void sqlVal(sqlite3_context* context, int, sqlite3_value** argv)
{
    sqlite3_value* arg = argv[0];
    switch (sqlite3_value_type(arg)) {
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    case SQLITE_INTEGER:
        sqlite3_result_int64(context, sqlite3_value_int64(arg));
        return;
    case SQLITE_FLOAT:
        sqlite3_result_double(context, sqlite3_value_double(arg));
        return;
    default: {
        const auto* data = static_cast<const char16_t*>(sqlite3_value_text16(arg));
        const int bytes = sqlite3_value_bytes16(arg);
        sqlite3_result_double(context, vb::Val(QStringView(data, bytes / 2)));
        return;
    }
    }
}

QByteArray passwordHash(const QByteArray& salt, const QString& password)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(password.toUtf8());
    return hash.result();
}

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

Error checkPassword(sqlite3* handle, const QString& schema, const QString& password)
{
    auto exists = prepareRaw(handle, QStringLiteral("SELECT count(*) FROM %1.sqlite_schema "
                                                    "WHERE type = 'table' AND name = ?1")
                                         .arg(quoteName(schema)));
    if (!exists)
        return exists.error();
    bindText(exists->get(), 1, QString::fromLatin1(kSecurityTable));
    int rc = sqlite3_step(exists->get());
    if (rc != SQLITE_ROW)
        return detail::lastError(handle, rc);
    if (sqlite3_column_int64(exists->get(), 0) == 0)
        return {};

    auto row = prepareRaw(handle, QStringLiteral("SELECT salt, hash FROM %1.%2 LIMIT 1")
                                      .arg(quoteName(schema), QLatin1String(kSecurityTable)));
    if (!row)
        return row.error();
    rc = sqlite3_step(row->get());
    if (rc == SQLITE_DONE)
        return {};
    if (rc != SQLITE_ROW)
        return detail::lastError(handle, rc);
    const auto blob = [&](int column) {
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(row->get(), column)),
                          sqlite3_column_bytes(row->get(), column));
    };
    if (!sameBytes(passwordHash(blob(0), password), blob(1)))
        return detail::makeError(
            InvalidPassword,
            QStringLiteral("データベース '%1' はパスワードが違うため開けません。")
                .arg(QFile::decodeName(sqlite3_db_filename(handle, schema.toUtf8().constData()))));
    return {};
}

// Writes the password table inside the caller's transaction.
Error writePassword(sqlite3* handle, const QString& password)
{
    const QString table = QLatin1String(kSecurityTable);
    if (password.isEmpty())
        return detail::exec(
            handle, QStringLiteral("DROP TABLE IF EXISTS %1").arg(table).toUtf8().constData());
    Error error = detail::exec(
        handle,
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (salt BLOB NOT NULL, hash BLOB NOT NULL);"
                       "DELETE FROM %1;")
            .arg(table)
            .toUtf8()
            .constData());
    if (!error.ok())
        return error;
    auto insert = prepareRaw(
        handle, QStringLiteral("INSERT INTO %1 (salt, hash) VALUES (?1, ?2)").arg(table));
    if (!insert)
        return insert.error();
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          salt.size() / qsizetype(sizeof(quint32)));
    const QByteArray hash = passwordHash(salt, password);
    sqlite3_bind_blob(insert->get(), 1, salt.constData(), int(salt.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(insert->get(), 2, hash.constData(), int(hash.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(insert->get());
    if (rc != SQLITE_DONE)
        return detail::lastError(handle, rc);
    return {};
}

enum class Trust { Own, Outside };

// The largest value a connection to a file from outside loads.
constexpr int kOutsideValueBytes = 1 << 20;

// Before the first look at a schema from outside: such a file may carry
// triggers, views or defaults written to call functions, to run for ever or to
// corrupt the file through the connection. With the schema untrusted nothing
// it declares may call a function that is not harmless, triggers and views do
// not run, defensive mode refuses the ways of writing the file's internals,
// and a damaged page is reported rather than read past. The settings hold for
// every schema of the connection.
Error distrust(sqlite3* handle)
{
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    // A value larger than this is refused by the engine (SQLITE_TOOBIG)
    // before a byte of it is loaded, so a crafted value of hundreds of
    // megabytes costs neither the memory nor the time to read it. No field
    // of the system comes near it.
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, kOutsideValueBytes);
    return detail::exec(handle, "PRAGMA cell_size_check = ON; PRAGMA mmap_size = 0");
}

// openWaitMs is how long the opening itself waits for a file another
// connection keeps locked.
Result<std::shared_ptr<Connection>> openConnection(const QString& path, bool readOnly = false,
                                                   Trust trust = Trust::Own,
                                                   int openWaitMs = kBusyTimeoutMs)
{
    sqlite3* handle = nullptr;
    // Never SQLITE_OPEN_CREATE: a missing database is an error, never an empty
    // new file. No URI flag either, so any file name is taken as it stands.
    const int access = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle,
                                   access | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // The handle of a failed open may not know its file yet.
        Error error =
            detail::fileError(rc, {path}, readOnly, QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_close_v2(handle);
        return error;
    }
    auto connection = std::make_shared<Connection>(handle, path);
    // A double-quoted name is a name, never a text: left on, SQLite reads one
    // that names no column as the text itself, so a query of a column a file
    // lacks answers with that text in every row instead of failing.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    if (trust == Trust::Outside) {
        Error error = distrust(handle);
        if (!error.ok())
            return error;
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, openWaitMs);
    sqlite3_create_collation_v2(handle, "VBTEXT", SQLITE_UTF16_ALIGNED, nullptr, compareVbText,
                                nullptr);
    // Each of them only computes its result from its arguments, so a schema
    // from outside may call them as it may call the engine's own.
    constexpr int pure = SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(handle, "val", 1, SQLITE_UTF16 | pure, nullptr, sqlVal, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(handle, "vbcontains", 2, SQLITE_UTF8 | pure, nullptr, sqlContains,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "vbcontainsany", -1, SQLITE_UTF8 | pure, nullptr,
                               sqlContainsAny, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "cp932length", 1, SQLITE_UTF8 | pure, nullptr,
                               sqlCp932Length, nullptr, nullptr, nullptr);
    // The unit-price files run to tens of megabytes and are read record by
    // record; SQLite's default of 2 MB of cache would reread their pages from
    // the file over and over. Pages are only taken as they are read.
    // Savepoints of a long recalculation keep their sub-journals in memory
    // rather than in temporary files.
    Error error = detail::exec(
        handle, "PRAGMA foreign_keys = ON; PRAGMA cache_size = -32768; PRAGMA temp_store = MEMORY");
    if (!error.ok())
        return error;
    return connection;
}

// A file left in WAL mode by some other tool is put back to a rollback journal,
// which shared folders need. When another connection keeps it in WAL the
// switch fails and the file simply stays as it is.
void useRollbackJournal(sqlite3* handle)
{
    auto mode = prepareRaw(handle, QStringLiteral("PRAGMA journal_mode"));
    if (!mode || sqlite3_step(mode->get()) != SQLITE_ROW)
        return;
    const auto* current = reinterpret_cast<const char*>(sqlite3_column_text(mode->get(), 0));
    if (current && qstricmp(current, "delete") != 0)
        (void)detail::exec(handle, "PRAGMA journal_mode = DELETE");
}

// How long a file found in use is remembered, and how long an opening of it
// waits meanwhile.
constexpr std::chrono::seconds kInUseMemory{60};
constexpr int kInUseWaitMs = 200;

// Files another program kept locked past a whole busy timeout. For a minute
// after, an opening of the same file waits a moment only, so that a command
// that opens it several times, or a user who tries again at once, waits once
// and is told at once. A file found free again is forgotten.
class InUseFiles
{
public:
    [[nodiscard]] bool recent(const QString& path)
    {
        const std::lock_guard lock(mutex_);
        const auto found = since_.constFind(path);
        return found != since_.cend() && Clock::now() - *found < kInUseMemory;
    }
    void note(const QString& path, bool inUse)
    {
        const std::lock_guard lock(mutex_);
        if (inUse)
            since_.insert(path, Clock::now());
        else
            since_.remove(path);
    }

private:
    using Clock = std::chrono::steady_clock;
    std::mutex mutex_;
    QHash<QString, Clock::time_point> since_;
};

InUseFiles& inUseFiles()
{
    static InUseFiles files;
    return files;
}

// The connection waits the full busy timeout once open, whatever its
// opening waited.
Result<std::shared_ptr<Connection>> openChecked(const QString& path, const QString& password,
                                                bool readOnly = false, Trust trust = Trust::Own)
{
    const QFileInfo file(path);
    if (!file.exists())
        return detail::missingFile(path);
    if (!file.isFile())
        return detail::fileError(SQLITE_CANTOPEN, {path}, readOnly, {});
    // SQLite takes an empty file for an empty database, and a reader would
    // then report a table of its own as missing rather than the file.
    if (file.size() == 0)
        return detail::fileError(SQLITE_NOTADB, {path}, readOnly, {});
    const QString key = file.absoluteFilePath();
    InUseFiles& inUse = inUseFiles();
    auto connection =
        openConnection(path, readOnly, trust, inUse.recent(key) ? kInUseWaitMs : kBusyTimeoutMs);
    Error error = connection
                      ? checkPassword((*connection)->handle, QStringLiteral("main"), password)
                      : connection.error();
    inUse.note(key, error.number == SQLITE_BUSY);
    if (!error.ok())
        return error;
    sqlite3_busy_timeout((*connection)->handle, kBusyTimeoutMs);
    // A reader cannot change the journal mode; it reads whatever mode the
    // writers keep.
    if (!readOnly)
        useRollbackJournal((*connection)->handle);
    return connection;
}

Error databaseExists(const QString& path)
{
    return detail::makeError(DatabaseExists,
                             QStringLiteral("データベース '%1' は既に存在します。").arg(path));
}

Error notOpen()
{
    return detail::makeError(SQLITE_MISUSE, QStringLiteral("database not open"));
}

void removeDatabaseFiles(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// A database is built as ".<name>.xxxxxxxx.tmp" beside its target. Names
// users type leave room for these and the journal (see paths::fileNameError).
constexpr qsizetype kTemporaryPrefixLength = 1;
constexpr qsizetype kTemporarySuffixLength = 13;
constexpr qsizetype kJournalSuffixLength = 8;
static_assert(kTemporaryPrefixLength + kTemporarySuffixLength + kJournalSuffixLength <=
              paths::kDatabaseNameReserve);

// Why no file can be made at the target, which does not exist, in the
// user's words: the folder it goes into cannot be reached, is missing or
// takes no file of this user.
Error creationFailure(const QString& target)
{
    const QString folder = QFileInfo(target).absolutePath();
    struct stat status;
    if (::stat(QFile::encodeName(target).constData(), &status) != 0 && errno == EACCES) {
        if (const QString barred = detail::barredFolder(target); !barred.isEmpty())
            return detail::makeError(
                SQLITE_CANTOPEN,
                QStringLiteral("フォルダ '%1' を開く権限がありません。").arg(barred));
    }
    if (!QFileInfo(folder).isDir())
        return detail::makeError(SQLITE_CANTOPEN,
                                 QStringLiteral("フォルダ '%1' が見つかりません。").arg(folder));
    if (!QFileInfo(folder).isWritable())
        return detail::makeError(
            SQLITE_CANTOPEN,
            QStringLiteral("フォルダ '%1' に書き込む権限がありません。").arg(folder));
    return detail::makeError(SQLITE_CANTOPEN,
                             QStringLiteral("'%1' を作成できません。").arg(target));
}

// Builds a new database in a temporary file beside the target and renames it
// into place only when complete, so a failure leaves nothing at the target and
// a target that appeared meanwhile is never replaced.
Error buildBeside(const QString& target,
                  const std::function<Error(const std::shared_ptr<Connection>&)>& fill)
{
    const QFileInfo info(target);
    if (info.exists())
        return databaseExists(target);
    io::removeLeftovers(info.absolutePath());
    // Marked as in use until it is renamed or removed, so that no other
    // program of the folder takes it for a leftover meanwhile.
    io::TemporaryBeside temporary(target);
    if (!temporary.create())
        return creationFailure(target);
    const QString temporaryPath = temporary.path();
    Error error;
    {
        auto connection = openConnection(temporaryPath);
        if (!connection) {
            error = connection.error();
        } else {
            // No transaction: a failed fill leaves only the temporary file,
            // which goes.
            error = fill(*connection);
        }
    }
    if (error.ok() && !QFile::rename(temporaryPath, target)) {
        error = QFileInfo::exists(target)
                    ? databaseExists(target)
                    : detail::makeError(SQLITE_CANTOPEN,
                                        QStringLiteral("'%1' を作成できません。").arg(target));
    }
    if (!error.ok())
        removeDatabaseFiles(temporaryPath);
    return error;
}

// What a file from outside is refused with, each naming the file.
Error holdsObject(const QString& path, const QString& type, const QString& name)
{
    const QString kind = type == u"view"      ? QStringLiteral("ビュー")
                         : type == u"trigger" ? QStringLiteral("トリガー")
                                              : QStringLiteral("仮想テーブル");
    return detail::makeError(
        UnrecognizedFormat,
        QStringLiteral("データベース '%1' には%2 '%3' があるため使用できません。")
            .arg(path, kind, name));
}

Error lacksTable(const QString& path, const QString& table)
{
    return detail::makeError(
        TableNotFound,
        QStringLiteral("データベース '%1' にテーブル '%2' がありません。").arg(path, table));
}

Error lacksColumn(const QString& path, const QString& table, const QString& column)
{
    return detail::makeError(
        ItemNotFound,
        QStringLiteral("データベース '%1' のテーブル '%2' にフィールド '%3' がありません。")
            .arg(path, table, column));
}

Error tooLong(const QString& path, const QString& table, const ReadColumn& column)
{
    return detail::makeError(
        FieldTooSmall,
        QStringLiteral("データベース '%1' のテーブル '%2' のフィールド '%3' に長すぎる値があります"
                       "（%4バイトまで）。")
            .arg(path, table, column.name)
            .arg(column.maxBytes));
}

Error withoutRowid(const QString& path, const QString& table)
{
    return detail::makeError(
        UnrecognizedFormat,
        QStringLiteral("データベース '%1' のテーブル '%2' は行番号（rowid）を持たないため使用できま"
                       "せん。")
            .arg(path, table));
}

// A table whose definition the engine cannot take as one of ours: named with
// the function it calls where the engine names one.
Error unusableDefinition(const QString& path, const QString& table, const QString& engineText)
{
    static const QRegularExpression function(
        QStringLiteral(R"re((?:function:? |use of )([^\s(]+))re"));
    if (const QRegularExpressionMatch named = function.match(engineText); named.hasMatch()) {
        return detail::makeError(
            UnrecognizedFormat,
            QStringLiteral("データベース '%1' のテーブル '%2' は関数 '%3' を使っているため使用でき"
                           "ません。")
                .arg(path, table, named.captured(1)));
    }
    return detail::makeError(
        UnrecognizedFormat,
        QStringLiteral("データベース '%1' のテーブル '%2' の定義は使用できません（%3）。")
            .arg(path, table, engineText));
}

// One row of the query's result, or its end (false) or failure.
Result<bool> step(sqlite3* handle, sqlite3_stmt* statement)
{
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    return detail::lastError(handle, rc);
}

QString columnText(sqlite3_stmt* statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

// No database of the system holds a view, a trigger or a virtual table, and
// each of them could run for ever, or run something, once the file is in
// use as one of ours: the first one found refuses the file.
Error checkObjects(sqlite3* handle, const QString& path)
{
    auto query =
        prepareRaw(handle, QStringLiteral("SELECT type, name FROM pragma_table_list "
                                          "WHERE schema = 'main' AND type <> 'table' "
                                          "UNION ALL SELECT type, name FROM main.sqlite_schema "
                                          "WHERE type = 'trigger'"));
    if (!query)
        return query.error();
    auto found = step(handle, query->get());
    if (!found)
        return found.error();
    if (!*found)
        return {};
    return holdsObject(path, columnText(query->get(), 0), columnText(query->get(), 1));
}

// While the definitions of a file from outside are made again: what making
// a table or an index reads and writes of the engine's own schema, and the
// functions it calls. Anything else a crafted definition could ask for (a
// table made from a query above all) is refused.
int onlyDefinitions(void*, int action, const char*, const char*, const char*, const char*)
{
    switch (action) {
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_READ:
    case SQLITE_REINDEX:
    case SQLITE_FUNCTION:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

// Compiles the first statement of the SQL and, when asked, runs it: the
// engine's own words when that fails, else "".
QString engineFailure(sqlite3* handle, const QString& sql, bool run)
{
    sqlite3_stmt* compiled = nullptr;
    int rc = sqlite3_prepare16_v3(handle, sql.utf16(), int(sql.size() * sizeof(char16_t)), 0,
                                  &compiled, nullptr);
    const RawStatement statement(compiled);
    if (rc == SQLITE_OK && statement && run)
        rc = sqlite3_step(statement.get());
    if (rc == SQLITE_OK || rc == SQLITE_DONE)
        return {};
    return QString::fromUtf8(sqlite3_errmsg(handle));
}

// Every table and index of the file is made again in an empty database of
// our own, as the engine reads the file's schema (a double-quoted text taken
// as text), and writing a row of each table and reading it back are
// compiled there. A CHECK, a default, a generated column, an index or an
// index's WHERE that calls a function the engine does not have, or one a file
// from outside may not call, then fails here, naming its table, rather than
// when a reader first trips on it, in the engine's words and without the
// file; the engine would silently drop such a CHECK.
Error checkDefinitions(sqlite3* handle, const QString& path)
{
    auto schema =
        prepareRaw(handle, QStringLiteral("SELECT tbl_name, sql, type = 'table' FROM "
                                          "main.sqlite_schema WHERE type IN ('table', 'index') "
                                          "AND sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' "
                                          "ESCAPE '\\' ORDER BY type = 'index', rowid"));
    if (!schema)
        return schema.error();
    auto scratch = openConnection(QStringLiteral(":memory:"), false, Trust::Outside);
    if (!scratch)
        return scratch.error();
    sqlite3* made = (*scratch)->handle;
    sqlite3_db_config(made, SQLITE_DBCONFIG_DQS_DDL, 1, nullptr);
    QStringList tables;
    for (;;) {
        auto row = step(handle, schema->get());
        if (!row)
            return row.error();
        if (!*row)
            break;
        const QString table = columnText(schema->get(), 0);
        sqlite3_set_authorizer(made, onlyDefinitions, nullptr);
        const QString failed = engineFailure(made, columnText(schema->get(), 1), true);
        sqlite3_set_authorizer(made, nullptr, nullptr);
        if (!failed.isEmpty())
            return unusableDefinition(path, table, failed);
        if (sqlite3_column_int(schema->get(), 2) != 0)
            tables.append(table);
    }
    for (const QString& table : tables) {
        for (const QString& use : {QStringLiteral("INSERT INTO main.%1 DEFAULT VALUES"),
                                   QStringLiteral("SELECT * FROM main.%1")}) {
            if (const QString failed = engineFailure(made, use.arg(quoteName(table)), false);
                !failed.isEmpty())
                return unusableDefinition(path, table, failed);
        }
    }
    return {};
}

// Whether a table's definition holds a CHECK: the word outside every text,
// quoted name and comment, where nothing but a constraint may stand.
bool declaresCheck(QStringView sql)
{
    const auto isWordChar = [](QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() >= 0x80;
    };
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            ++i;
            while (i < n) {
                if (sql[i] == close) {
                    // A doubled quote stands for itself inside its text.
                    if (close != u']' && i + 1 < n && sql[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(u"*/", i + 2);
            i = end < 0 ? n : end + 2;
        } else if (isWordChar(c)) {
            const qsizetype start = i;
            while (i < n && isWordChar(sql[i]))
                ++i;
            if (sql.sliced(start, i - start).compare(u"CHECK", Qt::CaseInsensitive) == 0)
                return true;
        } else {
            ++i;
        }
    }
    return false;
}

Error carriesConstraint(const QString& path, const QString& table, const QString& what)
{
    return detail::makeError(
        UnrecognizedFormat,
        QStringLiteral("データベース '%1' のテーブル '%2' には%3があるため使用できません。")
            .arg(path, table, what));
}

// No table of the system's databases carries a CHECK, a foreign key, a
// column the engine computes or the strict typing of its values: the
// program writes its tables by its own rules, and a table from outside that
// held them to more would make those writes fail later, in the engine's
// words and naming no file. Such a table is refused by name.
Error checkConstraints(sqlite3* handle, const QString& path)
{
    auto tables = prepareRaw(
        handle, QStringLiteral("SELECT l.name, l.strict, s.sql FROM pragma_table_list AS l "
                               "JOIN main.sqlite_schema AS s ON s.name = l.name AND "
                               "s.type = 'table' WHERE l.schema = 'main' AND l.type = 'table' "
                               "AND l.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY s.rowid"));
    if (!tables)
        return tables.error();
    auto keys =
        prepareRaw(handle, QStringLiteral("SELECT 1 FROM pragma_foreign_key_list(?1, 'main')"));
    if (!keys)
        return keys.error();
    auto generated = prepareRaw(handle, QStringLiteral("SELECT name FROM pragma_table_xinfo(?1, "
                                                       "'main') WHERE hidden IN (2, 3)"));
    if (!generated)
        return generated.error();
    for (;;) {
        auto row = step(handle, tables->get());
        if (!row)
            return row.error();
        if (!*row)
            return {};
        const QString table = columnText(tables->get(), 0);
        if (sqlite3_column_int(tables->get(), 1) != 0)
            return carriesConstraint(path, table, QStringLiteral("値の型の制約（STRICT）"));
        if (declaresCheck(columnText(tables->get(), 2)))
            return carriesConstraint(path, table, QStringLiteral("チェック制約（CHECK）"));
        sqlite3_reset(keys->get());
        bindText(keys->get(), 1, table);
        auto key = step(handle, keys->get());
        if (!key)
            return key.error();
        if (*key)
            return carriesConstraint(path, table, QStringLiteral("外部キー制約"));
        sqlite3_reset(generated->get());
        bindText(generated->get(), 1, table);
        auto computed = step(handle, generated->get());
        if (!computed)
            return computed.error();
        if (*computed)
            return carriesConstraint(
                path, table, QStringLiteral("生成列 '%1'").arg(columnText(generated->get(), 0)));
    }
}

// What a file's table is to a reader: the names of its columns, folded as
// the engine compares them (none when it is no table of the file), and
// whether it is kept WITHOUT ROWID.
struct TableShape
{
    QStringList columns;
    bool withoutRowid = false;
};

Result<TableShape> shapeOf(sqlite3* handle, const QString& table)
{
    auto isTable = prepareRaw(handle, QStringLiteral("SELECT wr FROM pragma_table_list "
                                                     "WHERE schema = 'main' AND type = 'table' "
                                                     "AND name = ?1 COLLATE NOCASE"));
    if (!isTable)
        return isTable.error();
    bindText(isTable->get(), 1, table);
    auto found = step(handle, isTable->get());
    if (!found)
        return found.error();
    if (!*found)
        return TableShape();
    TableShape shape;
    shape.withoutRowid = sqlite3_column_int(isTable->get(), 0) != 0;
    auto info =
        prepareRaw(handle, QStringLiteral("SELECT name FROM pragma_table_info(?1, 'main')"));
    if (!info)
        return info.error();
    bindText(info->get(), 1, table);
    for (;;) {
        auto row = step(handle, info->get());
        if (!row)
            return row.error();
        if (!*row)
            return shape;
        shape.columns.append(text::foldAsciiCase(columnText(info->get(), 0)));
    }
}

// SQL that is true for a value longer than the column's limit. Code page
// 932 takes one or two bytes a character, so a value of at most half the
// limit in characters fits, and only a longer one is counted in bytes.
QString tooLongSql(const ReadColumn& column)
{
    const QString name = quoteName(column.name);
    return QStringLiteral("(length(%1) > %2 AND cp932length(%1) > %3)")
        .arg(name)
        .arg(column.maxBytes / 2)
        .arg(column.maxBytes);
}

// The first of the columns that holds a value longer than its limit, or -1.
// One pass over the table tests them all; a value too large to be loaded
// fails the pass, and then the columns are passed one by one to find it.
Result<qsizetype> firstTooLong(sqlite3* handle, const QString& table,
                               const QList<ReadColumn>& columns)
{
    QStringList tests;
    QString which = QStringLiteral("CASE");
    for (qsizetype i = 0; i < columns.size(); ++i) {
        tests.append(tooLongSql(columns[i]));
        which += QStringLiteral(" WHEN %1 THEN %2").arg(tests.last()).arg(i);
    }
    which += QStringLiteral(" END");
    const QString from = QStringLiteral(" FROM main.%1 WHERE ").arg(quoteName(table));
    auto all =
        prepareRaw(handle, QStringLiteral("SELECT ") + which + from +
                               tests.join(QStringLiteral(" OR ")) + QStringLiteral(" LIMIT 1"));
    if (!all)
        return all.error();
    auto found = step(handle, all->get());
    if (found)
        return *found ? qsizetype(sqlite3_column_int64(all->get(), 0)) : qsizetype(-1);
    if (found.error().number != SQLITE_TOOBIG)
        return found.error();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        auto one = prepareRaw(handle, QStringLiteral("SELECT 1") + from + tests[i] +
                                          QStringLiteral(" LIMIT 1"));
        if (!one)
            return one.error();
        auto hit = step(handle, one->get());
        if (!hit && hit.error().number != SQLITE_TOOBIG)
            return hit.error();
        if (!hit || *hit)
            return i;
    }
    return found.error();
}

// A unique key of a table: its columns (folded as the engine compares names;
// empty for an expression) and their collations, and what the user is told
// it is.
struct UniqueKey
{
    QStringList columns;
    QStringList collations;
    QString shown;
};

Result<QList<UniqueKey>> uniqueKeysOf(sqlite3* handle, const QString& table, bool withoutRowid)
{
    QList<UniqueKey> keys;
    // An INTEGER PRIMARY KEY is the rowid itself and has no index of its own.
    auto columns = prepareRaw(
        handle, QStringLiteral("SELECT name, upper(type) = 'INTEGER', (SELECT count(*) FROM "
                               "pragma_table_info(?1, 'main') WHERE pk > 0) FROM "
                               "pragma_table_info(?1, 'main') WHERE pk > 0"));
    if (!columns)
        return columns.error();
    bindText(columns->get(), 1, table);
    auto pk = step(handle, columns->get());
    if (!pk)
        return pk.error();
    if (*pk && !withoutRowid && sqlite3_column_int(columns->get(), 1) != 0 &&
        sqlite3_column_int(columns->get(), 2) == 1)
        keys.append({{text::foldAsciiCase(columnText(columns->get(), 0))},
                     {QStringLiteral("BINARY")},
                     QStringLiteral("主キー（PRIMARY KEY）")});

    auto indexes = prepareRaw(handle, QStringLiteral("SELECT name, origin FROM "
                                                     "pragma_index_list(?1, 'main') WHERE "
                                                     "\"unique\" = 1 ORDER BY seq DESC"));
    if (!indexes)
        return indexes.error();
    auto parts = prepareRaw(handle, QStringLiteral("SELECT name, coll FROM pragma_index_xinfo(?1, "
                                                   "'main') WHERE key = 1 ORDER BY seqno"));
    if (!parts)
        return parts.error();
    bindText(indexes->get(), 1, table);
    for (;;) {
        auto index = step(handle, indexes->get());
        if (!index)
            return index.error();
        if (!*index)
            return keys;
        const QString name = columnText(indexes->get(), 0);
        const QString origin = columnText(indexes->get(), 1);
        UniqueKey key;
        key.shown = origin == u"pk"  ? QStringLiteral("主キー（PRIMARY KEY）")
                    : origin == u"u" ? QStringLiteral("一意制約（UNIQUE）")
                                     : QStringLiteral("一意のインデックス '%1'").arg(name);
        sqlite3_reset(parts->get());
        bindText(parts->get(), 1, name);
        for (;;) {
            auto part = step(handle, parts->get());
            if (!part)
                return part.error();
            if (!*part)
                break;
            key.columns.append(text::foldAsciiCase(columnText(parts->get(), 0)));
            key.collations.append(columnText(parts->get(), 1).toUpper());
        }
        keys.append(key);
    }
}

// Whether a unique key is one the table may carry: it holds every column of
// a declared key, each compared as written.
bool keyAllowed(const UniqueKey& key, const QList<QStringList>& declared)
{
    for (const QStringList& allowed : declared) {
        const bool covered = std::all_of(allowed.begin(), allowed.end(), [&key](const QString& c) {
            const qsizetype at = key.columns.indexOf(text::foldAsciiCase(c));
            return at >= 0 && key.collations.at(at) == u"BINARY";
        });
        if (covered && !allowed.isEmpty())
            return true;
    }
    return false;
}

// The file holds each table the reader reads, as a table, with each column
// it reads, no unique key the system does not declare on it, and no value
// longer than its column's limit.
Error checkContents(sqlite3* handle, const QString& path, const Reads& reads)
{
    for (const ReadTable& table : reads) {
        auto shape = shapeOf(handle, table.name);
        if (!shape)
            return shape.error();
        if (shape->columns.isEmpty()) {
            if (table.optional)
                continue;
            return lacksTable(path, table.name);
        }
        if (shape->withoutRowid && !table.mayLackRowid)
            return withoutRowid(path, table.name);
        QList<ReadColumn> present;
        for (const ReadColumn& column : table.columns) {
            if (shape->columns.contains(text::foldAsciiCase(column.name)))
                present.append(column);
            else if (!column.optional)
                return lacksColumn(path, table.name, column.name);
        }
        auto keys = uniqueKeysOf(handle, table.name, shape->withoutRowid);
        if (!keys)
            return keys.error();
        for (const UniqueKey& key : *keys) {
            if (!keyAllowed(key, table.keys))
                return carriesConstraint(path, table.name, key.shown);
        }
        if (present.isEmpty())
            continue;
        auto tooLongAt = firstTooLong(handle, table.name, present);
        if (!tooLongAt)
            return tooLongAt.error();
        if (*tooLongAt >= 0)
            return tooLong(path, table.name, present[*tooLongAt]);
    }
    return {};
}

} // namespace

namespace detail {

Error makeError(int number, const QString& text)
{
    return Error{number, text};
}

Error fileNotFound(const QString& path)
{
    return makeError(FileNotFound, QStringLiteral("ファイル '%1' が見つかりません。").arg(path));
}

QString barredFolder(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QStringList parts = folder.split(u'/', Qt::SkipEmptyParts);
    QString way;
    for (const QString& part : parts) {
        way += u'/' + part;
        if (::access(QFile::encodeName(way).constData(), X_OK) != 0 && errno == EACCES)
            return way;
    }
    return {};
}

Error missingFile(const QString& path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 && errno == EACCES) {
        const QString barred = barredFolder(path);
        if (!barred.isEmpty())
            return makeError(SQLITE_CANTOPEN,
                             QStringLiteral("フォルダ '%1' を開く権限がありません。").arg(barred));
    }
    // A folder that cannot be listed may hold the file under another letter
    // case, where it was looked for.
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (folder.isDir() && !folder.isReadable())
        return makeError(
            SQLITE_CANTOPEN,
            QStringLiteral("フォルダ '%1' を読み込む権限がありません。").arg(folder.filePath()));
    return fileNotFound(path);
}

Error tableNotFound(const QString& name)
{
    return makeError(
        TableNotFound,
        QStringLiteral("入力テーブルまたはクエリ '%1' が見つかりませんでした。").arg(name));
}

Error itemNotFound(const QString& name)
{
    return makeError(ItemNotFound,
                     QStringLiteral("このコレクションには項目 '%1' がありません。").arg(name));
}

Error lastError(sqlite3* handle, int rc)
{
    const QString message =
        handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY ||
        rc == SQLITE_CONSTRAINT_ROWID) {
        return makeError(
            DuplicateKey,
            QStringLiteral("インデックス、主キー、またはリレーションシップで値が重複しているので、"
                           "テーブルを変更できませんでした。"));
    }
    if ((rc & 0xff) == SQLITE_ERROR) {
        static const QString noSuchTable = QStringLiteral("no such table: ");
        if (message.startsWith(noSuchTable))
            return tableNotFound(message.mid(noSuchTable.size()));
        // A file from outside is read with its views off: a view standing
        // where a table of ours belongs is no table of ours.
        static const QRegularExpression view(
            QStringLiteral(R"re(^access to view "(.*)" prohibited$)re"));
        if (const QRegularExpressionMatch refused = view.match(message); refused.hasMatch())
            return tableNotFound(refused.captured(1));
        return makeError(SQLITE_ERROR, message);
    }
    return fileError(rc, handle ? filesOf(handle) : QStringList(),
                     handle && sqlite3_db_readonly(handle, "main") == 1, message);
}

QStringList filesOf(sqlite3* handle)
{
    QStringList files;
    for (int i = 0; const char* schema = sqlite3_db_name(handle, i); ++i) {
        if (qstrcmp(schema, "temp") == 0)
            continue;
        const char* file = sqlite3_db_filename(handle, schema);
        if (file && *file)
            files.append(QFile::decodeName(file));
    }
    return files;
}

Error fileError(int rc, const QStringList& files, bool readOnlyConnection,
                const QString& engineText)
{
    const int primary = rc & 0xff;
    // As every other writer of the system reports it.
    if (primary == SQLITE_FULL)
        return makeError(DiskFull, io::WriteResult{DiskFull, {}}.message());
    if (primary == SQLITE_NOMEM)
        return makeError(primary, QStringLiteral("メモリが不足しています。"));

    QStringList quoted;
    for (const QString& file : files)
        quoted.append(u'\'' + file + u'\'');
    // A failure of a connection with attached files cannot be told apart by
    // file: each of them is named.
    const QString named = quoted.size() > 1
                              ? quoted.join(QStringLiteral("、")) + QStringLiteral(" のいずれか")
                              : quoted.value(0);
    const QString database =
        named.isEmpty() ? QStringLiteral("データベース") : QStringLiteral("データベース ") + named;
    switch (primary) {
    case SQLITE_CORRUPT:
        return makeError(primary, database + QStringLiteral(" が壊れています。"));
    case SQLITE_NOTADB:
        return makeError(primary, (named.isEmpty() ? QStringLiteral("ファイル")
                                                   : QStringLiteral("ファイル ") + named) +
                                      QStringLiteral(" はデータベースではないか、壊れています。"));
    case SQLITE_IOERR:
        return makeError(primary,
                         database +
                             QStringLiteral(" の読み書き中にデバイス I/O エラーが発生しました。"));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return makeError(primary, database + QStringLiteral(" は他で使用中です。"));
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        break;
    default:
        return makeError(primary, engineText);
    }
    if (files.size() == 1) {
        const QFileInfo file(files.first());
        if (!file.exists())
            return missingFile(files.first());
        if (!file.isFile())
            return makeError(
                primary, QStringLiteral("'%1' はファイルではありません。").arg(file.filePath()));
        if (!file.isReadable())
            return makeError(
                primary,
                QStringLiteral("ファイル '%1' を読み込む権限がありません。").arg(file.filePath()));
        if (primary == SQLITE_READONLY && readOnlyConnection && file.isWritable())
            return makeError(primary,
                             QStringLiteral("データベース '%1' は読み込み専用で開かれています。")
                                 .arg(file.filePath()));
        if (!file.isWritable() && primary != SQLITE_CANTOPEN)
            return makeError(
                primary,
                QStringLiteral("ファイル '%1' に書き込む権限がありません。").arg(file.filePath()));
        // Writing needs the journal beside the file.
        if (!QFileInfo(file.absolutePath()).isWritable())
            return makeError(primary, QStringLiteral("フォルダ '%1' に書き込む権限がありません。")
                                          .arg(file.absolutePath()));
    }
    return makeError(primary, database + QStringLiteral(" を開けません。"));
}

Error exec(sqlite3* handle, const char* sql)
{
    const int rc = sqlite3_exec(handle, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? Error{} : lastError(handle, rc);
}

} // namespace detail

Database::Database() = default;
Database::~Database() = default;
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;

Database::Database(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {}

Result<Database> Database::open(const QString& path, const QString& connect)
{
    auto connection = openChecked(path, passwordOf(connect));
    if (!connection)
        return connection.error();
    return Database(std::move(*connection));
}

Result<Database> Database::openReadOnly(const QString& path, const QString& connect)
{
    auto connection = openChecked(path, passwordOf(connect), true);
    if (!connection)
        return connection.error();
    return Database(std::move(*connection));
}

Result<Database> Database::openUntrusted(const QString& path, const QString& connect,
                                         const Reads& reads)
{
    auto connection = openChecked(path, passwordOf(connect), true, Trust::Outside);
    if (!connection)
        return connection.error();
    sqlite3* handle = (*connection)->handle;
    if (Error error = checkObjects(handle, path); !error.ok())
        return error;
    if (Error error = checkDefinitions(handle, path); !error.ok())
        return error;
    if (Error error = checkConstraints(handle, path); !error.ok())
        return error;
    // Before the integrity check, which would load a crafted value whole.
    if (Error error = checkContents(handle, path, reads); !error.ok())
        return error;
    Database database(std::move(*connection));
    auto report = database.integrityCheck();
    if (!report)
        return report.error();
    if (!report->isSound())
        return detail::fileError(SQLITE_CORRUPT, {path}, true, {});
    return database;
}

Result<Database> Database::openMade(const QString& path, const QString& password)
{
    // A database that cannot be opened once made is reported as not made, so
    // it must not stay behind under its name either.
    auto connection = openChecked(path, password);
    if (!connection) {
        removeDatabaseFiles(path);
        return connection.error();
    }
    return Database(std::move(*connection));
}

Result<Database> Database::create(const QString& path, const QString& password)
{
    Error error = buildBeside(path, [&](const std::shared_ptr<Connection>& connection) {
        sqlite3* handle = connection->handle;
        // The header is written at once, so the new file is a database
        // even before anything is put into it.
        Error e = detail::exec(handle, "PRAGMA user_version = 1; PRAGMA user_version = 0");
        return e.ok() ? writePassword(handle, password) : e;
    });
    if (!error.ok())
        return error;
    return openMade(path, password);
}

Result<Database> Database::createFromTemplate(const QString& templatePath, const QString& newPath,
                                              const QString& password,
                                              const std::function<Error(Database&)>& prepare)
{
    if (QFileInfo::exists(newPath))
        return databaseExists(newPath);
    auto source = openChecked(templatePath, password);
    if (!source)
        return source.error();
    sqlite3* from = (*source)->handle;
    Error error = buildBeside(newPath, [&](const std::shared_ptr<Connection>& connection) -> Error {
        sqlite3* to = connection->handle;
        sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
        if (!backup)
            return detail::lastError(to, sqlite3_errcode(to));
        sqlite3_backup_step(backup, -1);
        const int rc = sqlite3_backup_finish(backup);
        if (rc != SQLITE_OK)
            return detail::lastError(to, rc);
        if (!password.isEmpty()) {
            // The template's own password stays; one without gets the given
            // one.
            auto has = prepareRaw(to, QStringLiteral("SELECT count(*) FROM sqlite_schema "
                                                     "WHERE type = 'table' AND name = '%1'")
                                          .arg(QLatin1String(kSecurityTable)));
            if (!has)
                return has.error();
            const int step = sqlite3_step(has->get());
            if (step != SQLITE_ROW)
                return detail::lastError(to, step);
            if (sqlite3_column_int64(has->get(), 0) == 0) {
                has.value().reset();
                Error written = writePassword(to, password);
                if (!written.ok())
                    return written;
            }
        }
        if (!prepare)
            return {};
        Database copy(connection);
        return prepare(copy);
    });
    if (!error.ok())
        return error;
    return openMade(newPath, password);
}

Error Database::compact(const QString& path, const QString& connect)
{
    auto connection = openChecked(path, passwordOf(connect));
    if (!connection)
        return connection.error();
    sqlite3* handle = (*connection)->handle;
    sqlite3_busy_timeout(handle, kCompactBusyTimeoutMs);
    const auto inUse = [&] {
        return detail::makeError(
            SQLITE_BUSY,
            QStringLiteral("データベース '%1' は他で使用中のため最適化できません。").arg(path));
    };

    // The exclusive lock is granted only while no other connection reads or
    // writes the file; VACUUM needs the same lock at its end anyway, so this
    // only spares the copy when the answer is known.
    Error error = detail::exec(handle, "BEGIN EXCLUSIVE");
    if (error.number == SQLITE_BUSY)
        return inUse();
    if (!error.ok())
        return error;
    QStringList problems;
    {
        auto check = prepareRaw(handle, QStringLiteral("PRAGMA quick_check"));
        if (!check) {
            (void)detail::exec(handle, "ROLLBACK");
            return check.error();
        }
        int rc;
        while ((rc = sqlite3_step(check->get())) == SQLITE_ROW) {
            const QString line = QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(check->get(), 0)));
            if (line != QLatin1String("ok"))
                problems.append(line);
        }
        if (rc != SQLITE_DONE) {
            error = detail::lastError(handle, rc);
            check.value().reset();
            (void)detail::exec(handle, "ROLLBACK");
            return error;
        }
    }
    (void)detail::exec(handle, "ROLLBACK");
    if (!problems.isEmpty()) {
        return detail::makeError(SQLITE_CORRUPT,
                                 QStringLiteral("データベース '%1' は破損しています。\n%2")
                                     .arg(path, problems.join(u'\n')));
    }

    error = detail::exec(handle, "VACUUM");
    if (error.number == SQLITE_BUSY || error.number == SQLITE_LOCKED)
        return inUse();
    return error;
}

Error Database::copy(const QString& sourcePath, const QString& targetPath, const QString& connect)
{
    const QString password = passwordOf(connect);
    auto source = openChecked(sourcePath, password, true);
    if (!source)
        return source.error();
    sqlite3* from = (*source)->handle;
    const auto copyInto = [&](sqlite3* to) -> Error {
        sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
        if (!backup)
            return detail::lastError(to, sqlite3_errcode(to));
        const int step = sqlite3_backup_step(backup, -1);
        const int finish = sqlite3_backup_finish(backup);
        if (step == SQLITE_BUSY || step == SQLITE_LOCKED)
            return detail::makeError(
                SQLITE_BUSY,
                QStringLiteral("データベース '%1' は他で使用中のため置き換えできません。")
                    .arg(targetPath));
        if (step != SQLITE_DONE)
            return detail::lastError(to, step);
        return finish == SQLITE_OK ? Error{} : detail::lastError(to, finish);
    };

    if (!QFileInfo::exists(targetPath))
        return buildBeside(targetPath, [&](const std::shared_ptr<Connection>& connection) {
            return copyInto(connection->handle);
        });

    io::removeLeftovers(QFileInfo(targetPath).absolutePath());
    auto target = openChecked(targetPath, password);
    if (!target)
        return target.error();
    // The copy replaces every page of the target in one write transaction,
    // which needs the file to itself: it gives way at once to a file in use.
    sqlite3_busy_timeout((*target)->handle, kCompactBusyTimeoutMs);
    return copyInto((*target)->handle);
}

QString Database::path() const
{
    return connection_ ? connection_->path : QString();
}

void Database::close()
{
    connection_.reset();
}

Result<Statement> Database::prepare(const QString& sql)
{
    if (!connection_)
        return notOpen();
    Connection::CachedStatement cached;
    if (connection_->takeCached(sql, cached))
        return Statement(connection_, cached.stmt, std::move(cached.sql),
                         std::move(cached.columnNames));

    sqlite3* handle = connection_->handle;
    sqlite3_stmt* stmt = nullptr;
    const void* tail = nullptr;
    const int bytes = int(sql.size() * sizeof(char16_t));
    int rc =
        sqlite3_prepare16_v3(handle, sql.utf16(), bytes, SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK)
        return detail::lastError(handle, rc);
    if (!stmt)
        return detail::makeError(SQLITE_MISUSE, QStringLiteral("no SQL statement"));
    Statement statement(connection_, stmt);

    // Text after the first statement would be silently ignored by SQLite.
    const auto* rest = static_cast<const char16_t*>(tail);
    const qsizetype restSize = reinterpret_cast<const char16_t*>(sql.utf16()) + sql.size() - rest;
    if (restSize > 0) {
        sqlite3_stmt* extra = nullptr;
        rc = sqlite3_prepare16_v3(handle, rest, int(restSize * sizeof(char16_t)), 0, &extra,
                                  nullptr);
        sqlite3_finalize(extra);
        if (rc != SQLITE_OK || extra)
            return detail::makeError(SQLITE_MISUSE,
                                     QStringLiteral("more than one statement in: %1").arg(sql));
    }
    // Only a text found to be one whole statement is kept for reuse.
    statement.cacheKey_ = sql;
    return statement;
}

Error Database::execute(const QString& sql, const QVariantList& values)
{
    auto statement = prepare(sql);
    if (!statement)
        return statement.error();
    statement->bindAll(values);
    return statement->exec();
}

Error Database::executeScript(const QString& sql)
{
    if (!connection_)
        return notOpen();
    return detail::exec(connection_->handle, sql.toUtf8().constData());
}

qint64 Database::changes() const
{
    return connection_ ? sqlite3_changes64(connection_->handle) : 0;
}

qint64 Database::lastInsertRowId() const
{
    return connection_ ? sqlite3_last_insert_rowid(connection_->handle) : 0;
}

Result<Transaction> Database::transaction()
{
    if (!connection_)
        return notOpen();
    sqlite3* handle = connection_->handle;
    QByteArray savepoint;
    Error error;
    if (sqlite3_get_autocommit(handle)) {
        error = detail::exec(handle, "BEGIN IMMEDIATE");
    } else {
        savepoint = "vrk_savepoint_" + QByteArray::number(connection_->savepointDepth);
        error = detail::exec(handle, QByteArray("SAVEPOINT \"" + savepoint + '"').constData());
    }
    if (!error.ok())
        return error;
    ++connection_->savepointDepth;
    return Transaction(connection_, savepoint);
}

bool Database::isInTransaction() const
{
    return connection_ && !sqlite3_get_autocommit(connection_->handle);
}

KeptJournal Database::keepJournal()
{
    if (!connection_)
        return {};
    sqlite3* handle = connection_->handle;
    // A reader writes no journal, and the mode of a transaction under way
    // stays as it is.
    if (sqlite3_db_readonly(handle, "main") != 0 || !sqlite3_get_autocommit(handle))
        return {};
    auto mode = prepareRaw(handle, QStringLiteral("PRAGMA journal_mode = PERSIST"));
    if (!mode || sqlite3_step(mode->get()) != SQLITE_ROW)
        return {};
    const auto* now = reinterpret_cast<const char*>(sqlite3_column_text(mode->get(), 0));
    if (!now || qstricmp(now, "persist") != 0)
        return {};
    return KeptJournal(connection_);
}

Result<QStringList> Database::tables(const QString& schema)
{
    auto query = prepare(QStringLiteral("SELECT name FROM %1.sqlite_schema WHERE type = 'table' "
                                        "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                        "AND name <> ?1 ORDER BY rowid")
                             .arg(quoteName(schema)));
    if (!query)
        return query.error();
    query->bind(1, QString::fromLatin1(kSecurityTable));
    QStringList names;
    while (query->next())
        names.append(query->text(0));
    if (!query->error().ok())
        return query->error();
    return names;
}

Result<bool> Database::hasTable(const QString& table)
{
    auto query = prepare(QStringLiteral("SELECT count(*) FROM pragma_table_list "
                                        "WHERE type = 'table' AND name = ?1 COLLATE NOCASE "
                                        "AND name <> ?2"));
    if (!query)
        return query.error();
    query->bind(1, table);
    query->bind(2, QString::fromLatin1(kSecurityTable));
    if (!query->next())
        return query->error();
    return query->integer(0) > 0;
}

Result<QList<Field>> Database::fields(const QString& table)
{
    auto query =
        prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?1) ORDER BY cid"));
    if (!query)
        return query.error();
    query->bind(1, table);
    QList<Field> result;
    while (query->next())
        result.append(Field{query->text(0), query->text(1)});
    if (!query->error().ok())
        return query->error();
    // Every table has at least one column, so an empty list means no table.
    if (result.isEmpty())
        return detail::tableNotFound(table);
    return result;
}

Result<bool> Database::hasField(const QString& table, const QString& field)
{
    auto list = fields(table);
    if (!list)
        return list.error();
    for (const Field& f : *list) {
        if (f.name == field)
            return true;
    }
    return false;
}

Error Database::addField(const QString& table, const QString& field, const QString& type,
                         const QString& description)
{
    for (const QChar c : type) {
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u' ' && c != u'(' && c != u')' &&
            c != u',')
            return detail::makeError(SQLITE_MISUSE,
                                     QStringLiteral("bad column type: %1").arg(type));
    }
    QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                      .arg(quoteName(table), quoteName(field), type);
    if (!description.isEmpty()) {
        QString comment = description;
        comment.replace(QStringLiteral("*/"), QStringLiteral("* /"));
        sql += QStringLiteral(" /* %1 */").arg(comment);
    }
    return execute(sql);
}

Result<qint64> Database::recordCount(const QString& table)
{
    auto query = prepare(QStringLiteral("SELECT count(*) FROM %1").arg(quoteName(table)));
    if (!query)
        return query.error();
    if (!query->next())
        return query->error();
    return query->integer(0);
}

Error Database::attach(const QString& path, const QString& schema, const QString& connect)
{
    if (!connection_)
        return notOpen();
    if (!QFileInfo(path).isFile())
        return detail::missingFile(path);
    Error error = execute(QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(quoteName(schema)),
                          {QVariant(path)});
    if (!error.ok())
        return error;
    error = checkPassword(connection_->handle, schema, passwordOf(connect));
    if (!error.ok())
        (void)detach(schema);
    return error;
}

Error Database::attachUntrusted(const QString& path, const QString& schema, const QString& connect,
                                const Reads& reads)
{
    if (!connection_)
        return notOpen();
    // Checked whole on a connection of its own before its schema joins this
    // one.
    if (auto checked = openUntrusted(path, connect, reads); !checked)
        return checked.error();
    if (Error error = distrust(connection_->handle); !error.ok())
        return error;
    return attach(path, schema, connect);
}

Error Database::checkReads(const Reads& reads)
{
    if (!connection_)
        return notOpen();
    return checkContents(connection_->handle, connection_->path, reads);
}

Error Database::detach(const QString& schema)
{
    return execute(QStringLiteral("DETACH DATABASE %1").arg(quoteName(schema)));
}

Error Database::setPassword(const QString& password)
{
    auto transaction = this->transaction();
    if (!transaction)
        return transaction.error();
    Error error = writePassword(connection_->handle, password);
    if (!error.ok())
        return error;
    return transaction->commit();
}

Result<IntegrityReport> Database::integrityCheck()
{
    IntegrityReport report;
    auto check = prepare(QStringLiteral("PRAGMA integrity_check"));
    if (!check)
        return check.error();
    while (check->next()) {
        const QString line = check->text(0);
        if (line != QLatin1String("ok"))
            report.problems.append(line);
    }
    if (!check->error().ok())
        return check->error();

    auto keys = prepare(QStringLiteral("PRAGMA foreign_key_check"));
    if (!keys)
        return keys.error();
    while (keys->next()) {
        report.problems.append(QStringLiteral("%1 rowid %2: no matching row in %3")
                                   .arg(keys->text(0), keys->text(1), keys->text(2)));
    }
    if (!keys->error().ok())
        return keys->error();
    return report;
}

Error tableNotFound(const QString& name)
{
    return detail::tableNotFound(name);
}

QString passwordOf(const QString& connect)
{
    for (const QStringView part : QStringView(connect).split(u';')) {
        const qsizetype equals = part.indexOf(u'=');
        if (equals < 0)
            continue;
        if (part.left(equals).trimmed().compare(u"pwd", Qt::CaseInsensitive) == 0)
            return part.mid(equals + 1).toString();
    }
    return {};
}

QString escapeLike(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            result += u'\\';
        result += c;
    }
    return result;
}

QString quoteName(QStringView name)
{
    QString result;
    result.reserve(name.size() + 2);
    result += u'"';
    for (const QChar c : name) {
        if (c == u'"')
            result += u'"';
        result += c;
    }
    result += u'"';
    return result;
}

} // namespace db
