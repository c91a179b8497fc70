#pragma once

#include "platform/db/Error.h"
#include "platform/db/KeptJournal.h"
#include "platform/db/Reads.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace db {

struct Connection;

struct Field
{
    QString name;
    // The declared type as written in the schema ("TEXT", "INTEGER", …).
    QString type;
};

struct IntegrityReport
{
    // Each problem the engine found, in its own words; empty for a sound file.
    QStringList problems;

    [[nodiscard]] bool isSound() const { return problems.isEmpty(); }
};

// One connection to an SQLite database file, closed when the object goes.
//
// Every connection runs with a rollback journal, a busy timeout and foreign
// keys on, and has the collation VBTEXT (the system's comparison without regard
// to case, width and kana), the function val() (the system's Val), the
// function vbcontains(text, part) (1 when the text holds the part under that
// same comparison; Null for a Null text) and vbcontainsany(part, text, ...)
// (the same as vbcontains(text, part) OR … over the texts, in one call) for
// SQL to use. VBTEXT is never declared in a schema, only written in queries,
// so every file stays readable with standard SQLite tools.
//
// A database made with a password keeps a salted hash of it; opening it with
// another password fails as the original engine did. This keeps files of the
// system apart; it is not encryption.
class Database
{
public:
    Database();
    ~Database();
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file; a missing file is an error and is never created,
    // and an empty file or a folder in its place is no database. The connect
    // string is the original's (";pwd=secret"); only its password is used.
    //
    // A file another program keeps locked is waited for once (by every way
    // of opening below): after a whole busy timeout in vain, an opening of
    // the same file waits a moment only for a minute. The connection's
    // statements wait the full time as ever.
    [[nodiscard]] static Result<Database> open(const QString& path, const QString& connect = {});
    // As open(), for reading only: every write through the connection fails,
    // and the file is never changed by it.
    [[nodiscard]] static Result<Database> openReadOnly(const QString& path,
                                                       const QString& connect = {});
    // As openReadOnly(), for a file that came from outside (a download, a
    // backup, a merge source, a copied format): nothing its schema declares
    // may call a function with side effects, triggers and views are off, the
    // connection cannot write the file's internals, and no value larger than
    // a megabyte is ever loaded. Before it is handed over the file is refused
    // when it holds a view, a trigger or a virtual table at all (naming the
    // file and the object), when a definition of a table or an index (a
    // CHECK, a default, a generated column, an index's expression or WHERE)
    // calls a function that is neither the engine's nor ours or that such a
    // file may not call (naming the file and the table), when a table
    // carries what no database of the system declares and the program's own
    // writes would trip on (a CHECK, a foreign key, a generated column,
    // STRICT; naming the file and the table), when it does not
    // hold what the reader reads (see Reads), and when it fails the
    // integrity check. The same check before a copy keeps such files out of
    // the user's folders.
    [[nodiscard]] static Result<Database> openUntrusted(const QString& path, const QString& connect,
                                                        const Reads& reads);
    // Makes a new, empty database; refused when the path exists.
    [[nodiscard]] static Result<Database> create(const QString& path, const QString& password = {});
    // Makes a new database as a copy of a template that opens with the
    // password; the copy keeps the template's password, or gets the given one
    // when the template has none. prepare, when given, writes into the copy
    // before it appears at the new path, so a database that appears there
    // holds what prepare wrote. Refused when the new path exists; on failure
    // (prepare's included) nothing is left at the new path.
    [[nodiscard]] static Result<Database>
    createFromTemplate(const QString& templatePath, const QString& newPath,
                       const QString& password = {},
                       const std::function<Error(Database&)>& prepare = {});
    // Rewrites the file in place, atomically through SQLite's journal. Refused
    // while another connection reads or writes the file, and when the file is
    // damaged (the report's problems come back as the error text).
    [[nodiscard]] static Error compact(const QString& path, const QString& connect = {});
    // Copies the database at source to target through SQLite, so a source
    // that is open elsewhere is copied in a consistent state. A missing target
    // is built beside it and renamed into place once complete; an existing one
    // (which must open with the same password) is replaced through its own
    // connection in one transaction, refused while another connection uses
    // it. On any failure the target stays as it was, or absent.
    [[nodiscard]] static Error copy(const QString& sourcePath, const QString& targetPath,
                                    const QString& connect = {});

    [[nodiscard]] bool isOpen() const { return connection_ != nullptr; }
    [[nodiscard]] QString path() const;
    void close();

    [[nodiscard]] Result<Statement> prepare(const QString& sql);
    // One statement with its values bound in order.
    Error execute(const QString& sql, const QVariantList& values = {});
    // Several statements, nothing bound: for schema scripts.
    Error executeScript(const QString& sql);
    // Rows changed by the last INSERT, UPDATE or DELETE.
    [[nodiscard]] qint64 changes() const;
    [[nodiscard]] qint64 lastInsertRowId() const;
    [[nodiscard]] Result<Transaction> transaction();
    // Whether a transaction is open on the connection. SQLite ends one by
    // itself on some failures (a full disk, an I/O error), under a
    // Transaction that still looks active.
    [[nodiscard]] bool isInTransaction() const;
    // Keeps the journal file between write transactions while the returned
    // object lives (see KeptJournal); an inactive one when the connection
    // cannot, which changes nothing.
    [[nodiscard]] KeptJournal keepJournal();

    // Tables of the main database or of an attached one, in order of creation,
    // without the engine's own tables and the password table.
    [[nodiscard]] Result<QStringList> tables(const QString& schema = QStringLiteral("main"));
    [[nodiscard]] Result<bool> hasTable(const QString& table);
    // Fields in schema order; a missing table is TableNotFound.
    [[nodiscard]] Result<QList<Field>> fields(const QString& table);
    // Exact, case-sensitive comparison of the name.
    [[nodiscard]] Result<bool> hasField(const QString& table, const QString& field);
    // Adds a column; the description is kept as a comment in the table's
    // schema.
    Error addField(const QString& table, const QString& field, const QString& type,
                   const QString& description = {});
    [[nodiscard]] Result<qint64> recordCount(const QString& table);

    // Attaches another file under a schema name, with the same password check
    // as open(); a missing file is an error and is never created.
    Error attach(const QString& path, const QString& schema, const QString& connect = {});
    // Attaches a file from outside for reading, once it has passed the checks
    // of openUntrusted() for what the caller reads of it. From then on the
    // whole connection runs as one to a file from outside: no views, no
    // triggers, nothing any schema declares may call a function with side
    // effects, no value larger than a megabyte loaded.
    Error attachUntrusted(const QString& path, const QString& schema, const QString& connect,
                          const Reads& reads);
    Error detach(const QString& schema);
    // Holds a file opened by openUntrusted() to more of what its reader
    // reads, as the open did: for a reader that reads a file in steps and
    // reports each step's failure as its own.
    Error checkReads(const Reads& reads);

    // Sets, replaces or (with an empty password) removes the password.
    Error setPassword(const QString& password);
    [[nodiscard]] Result<IntegrityReport> integrityCheck();

private:
    explicit Database(std::shared_ptr<Connection> connection);
    // Opens a database this program has just made, or removes it again.
    [[nodiscard]] static Result<Database> openMade(const QString& path, const QString& password);

    std::shared_ptr<Connection> connection_;
};

// The error of a table that is not there (3078), in the engine's words.
[[nodiscard]] Error tableNotFound(const QString& name);
// The password of a connect string such as ";pwd=secret;LANGID=0x0411".
[[nodiscard]] QString passwordOf(const QString& connect);
// User text for a LIKE pattern written with ESCAPE '\'.
[[nodiscard]] QString escapeLike(QStringView text);
// A name for SQL text: "1位の単価ヘッダ" needs the quotes.
[[nodiscard]] QString quoteName(QStringView name);

} // namespace db
