/*
 * Puts a wrapper in front of SQLite's default VFS that can make one chosen write, sync or lock
 * return an error code. While a FaultVfs lives, connections opened without naming a VFS go through
 * vfsOpen, which pairs each real file with a wrapper whose methods forward to it. The write, sync
 * and lock methods ask fault() first; the other file methods pass straight on. The settings sit in
 * the global g, which failAt() arms and fault() disarms once it has struck. contents() reads a
 * database through the real VFS, so its own calls are neither failed nor counted.
 */
#include "FaultVfs.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace {

struct FaultState
{
    sqlite3_vfs* real = nullptr;
    std::atomic<int> call = -1; // FaultVfs::Call, -1 disarmed
    std::atomic<int> left = 0;
    std::atomic<int> code = SQLITE_OK;
    std::atomic<bool> fired = false;
    std::atomic<bool> skipSleeps = false;
    std::atomic<qint64> sleptMicroseconds = 0;
};

FaultState g;

// What SQLite holds as its sqlite3_file. base must stay the first member, because SQLite and
// realOf() cast between the two pointer types.
struct FaultFile
{
    sqlite3_file base;
    sqlite3_file* real; // follows this struct in the same allocation
};

sqlite3_file* realOf(sqlite3_file* file)
{
    return reinterpret_cast<FaultFile*>(file)->real;
}

// The result code when this call is the one to fail, else SQLITE_OK.
int fault(FaultVfs::Call call)
{
    // Calls of another kind pass without using up the count.
    if (g.call != int(call))
        return SQLITE_OK;
    // Armed with 3, the count goes to 2 and 1 on calls that pass, and reaches 0 on the third,
    // which fails.
    if (--g.left != 0)
        return SQLITE_OK;
    // One failure per arming: SQLite's rollback or retry afterwards reaches the real file. The
    // caller returns the code before forwarding, so the failed call has no effect on disk.
    g.call = -1;
    g.fired = true;
    return g.code;
}

int xClose(sqlite3_file* f)
{
    sqlite3_file* real = realOf(f);
    return real->pMethods->xClose(real);
}
int xRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    sqlite3_file* real = realOf(f);
    return real->pMethods->xRead(real, buffer, amount, offset);
}
int xWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    if (const int rc = fault(FaultVfs::Call::Write); rc != SQLITE_OK)
        return rc;
    sqlite3_file* real = realOf(f);
    return real->pMethods->xWrite(real, buffer, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    sqlite3_file* real = realOf(f);
    return real->pMethods->xTruncate(real, size);
}
int xSync(sqlite3_file* f, int flags)
{
    if (const int rc = fault(FaultVfs::Call::Sync); rc != SQLITE_OK)
        return rc;
    sqlite3_file* real = realOf(f);
    return real->pMethods->xSync(real, flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    sqlite3_file* real = realOf(f);
    return real->pMethods->xFileSize(real, size);
}
int xLock(sqlite3_file* f, int level)
{
    if (const int rc = fault(FaultVfs::Call::Lock); rc != SQLITE_OK)
        return rc;
    sqlite3_file* real = realOf(f);
    return real->pMethods->xLock(real, level);
}
int xUnlock(sqlite3_file* f, int level)
{
    sqlite3_file* real = realOf(f);
    return real->pMethods->xUnlock(real, level);
}
int xCheckReservedLock(sqlite3_file* f, int* out)
{
    sqlite3_file* real = realOf(f);
    return real->pMethods->xCheckReservedLock(real, out);
}
int xFileControl(sqlite3_file* f, int op, void* arg)
{
    sqlite3_file* real = realOf(f);
    return real->pMethods->xFileControl(real, op, arg);
}
int xSectorSize(sqlite3_file* f)
{
    sqlite3_file* real = realOf(f);
    return real->pMethods->xSectorSize(real);
}
int xDeviceCharacteristics(sqlite3_file* f)
{
    sqlite3_file* real = realOf(f);
    return real->pMethods->xDeviceCharacteristics(real);
}

// Version 1: no shared memory and no memory mapping, which the rollback
// journal the system uses needs neither.
const sqlite3_io_methods kMethods = [] {
    sqlite3_io_methods m{};
    m.iVersion = 1;
    m.xClose = xClose;
    m.xRead = xRead;
    m.xWrite = xWrite;
    m.xTruncate = xTruncate;
    m.xSync = xSync;
    m.xFileSize = xFileSize;
    m.xLock = xLock;
    m.xUnlock = xUnlock;
    m.xCheckReservedLock = xCheckReservedLock;
    m.xFileControl = xFileControl;
    m.xSectorSize = xSectorSize;
    m.xDeviceCharacteristics = xDeviceCharacteristics;
    return m;
}();

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* wrapper = reinterpret_cast<FaultFile*>(file);
    // SQLite allocates szOsFile bytes for each file, which the constructor sets to this struct
    // plus the real VFS's own size, so the real file starts right behind the wrapper.
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    const int rc = g.real->xOpen(g.real, name, wrapper->real, flags, outFlags);
    // SQLite calls xClose after an open, even a failed one, exactly when pMethods is set.
    // Mirroring the real file's choice closes it when it needs closing and leaves it alone
    // otherwise.
    wrapper->base.pMethods = wrapper->real->pMethods ? &kMethods : nullptr;
    return rc;
}
// Like the forwarding calls below, hands on g.real in place of the pointer it was given, as the
// real VFS may read its own fields through it.
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return g.real->xDelete(g.real, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return g.real->xAccess(g.real, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return g.real->xFullPathname(g.real, name, size, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name)
{
    return g.real->xDlOpen(g.real, name);
}
void vfsDlError(sqlite3_vfs*, int size, char* out)
{
    g.real->xDlError(g.real, size, out);
}
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void)
{
    return g.real->xDlSym(g.real, handle, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* handle)
{
    g.real->xDlClose(g.real, handle);
}
int vfsRandomness(sqlite3_vfs*, int size, char* out)
{
    return g.real->xRandomness(g.real, size, out);
}
// With skipSleeps set, the wait is added up and reported as slept in full, so SQLite's busy
// timeout runs its course without the test waiting for it.
int vfsSleep(sqlite3_vfs*, int microseconds)
{
    if (!g.skipSleeps)
        return g.real->xSleep(g.real, microseconds);
    g.sleptMicroseconds += microseconds;
    return microseconds;
}
int vfsCurrentTime(sqlite3_vfs*, double* out)
{
    return g.real->xCurrentTime(g.real, out);
}
int vfsGetLastError(sqlite3_vfs*, int size, char* out)
{
    return g.real->xGetLastError(g.real, size, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out)
{
    return g.real->xCurrentTimeInt64(g.real, out);
}

// Static because SQLite keeps the pointer it is given at registration and links the structure into
// its own list.
sqlite3_vfs g_vfs;

} // namespace

FaultVfs::FaultVfs()
{
    // Must run before the wrapper is registered. A second object built while one lives would find
    // the wrapper here and forward its calls to itself.
    g.real = sqlite3_vfs_find(nullptr);
    g.call = -1;
    g.fired = false;
    g.skipSleeps = false;
    g.sleptMicroseconds = 0;
    g_vfs = sqlite3_vfs{};
    g_vfs.iVersion = 2;
    g_vfs.szOsFile = int(sizeof(FaultFile)) + g.real->szOsFile;
    g_vfs.mxPathname = g.real->mxPathname;
    g_vfs.zName = "vrkfault";
    g_vfs.xOpen = vfsOpen;
    g_vfs.xDelete = vfsDelete;
    g_vfs.xAccess = vfsAccess;
    g_vfs.xFullPathname = vfsFullPathname;
    g_vfs.xDlOpen = vfsDlOpen;
    g_vfs.xDlError = vfsDlError;
    g_vfs.xDlSym = vfsDlSym;
    g_vfs.xDlClose = vfsDlClose;
    g_vfs.xRandomness = vfsRandomness;
    g_vfs.xSleep = vfsSleep;
    g_vfs.xCurrentTime = vfsCurrentTime;
    g_vfs.xGetLastError = vfsGetLastError;
    g_vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    // The 1 makes it the default, so code that opens a database without naming a VFS gets the
    // wrapper unchanged.
    sqlite3_vfs_register(&g_vfs, 1);
}

FaultVfs::~FaultVfs()
{
    disarm();
    sqlite3_vfs_unregister(&g_vfs);
    // Registering the real VFS again makes it the default once more; it was still in the list, and
    // SQLite allows the repeat.
    sqlite3_vfs_register(g.real, 1);
}

// Counts from 1: with nth 1 the next call of that kind fails. The fault is disarmed first and
// armed last, so that a call on another thread does not meet half-changed settings.
void FaultVfs::failAt(Call call, int nth, int code)
{
    g.call = -1;
    g.fired = false;
    g.code = code;
    g.left = nth;
    g.call = int(call);
}

void FaultVfs::disarm()
{
    g.call = -1;
}

bool FaultVfs::fired() const
{
    return g.fired;
}

void FaultVfs::skipSleeps()
{
    g.skipSleeps = true;
}

// Whole milliseconds, rounded down: 2500 microseconds give 2. Sleeps passed on to the real VFS are
// not counted.
qint64 FaultVfs::sleptMilliseconds() const
{
    return g.sleptMicroseconds / 1000;
}

// Lists the schema and then each table's rows as text, in an order that does not depend on how the
// tables were created, so two states can be compared line by line. A missing file gives an empty
// list, and an SQL error becomes a line of its own.
QStringList FaultVfs::contents(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {};
    sqlite3* handle = nullptr;
    QStringList lines;
    const sqlite3_vfs* real = g.real ? g.real : sqlite3_vfs_find(nullptr);
    // Opened for writing because a connection that finds a journal left by an interrupted
    // transaction must roll it back before reading. Without the create flag, no new file is made.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READWRITE,
                        real->zName) != SQLITE_OK) {
        lines << QStringLiteral("cannot open: %1").arg(QString::fromUtf8(sqlite3_errmsg(handle)));
        // SQLite hands back a handle even when opening fails, and it has to be closed too.
        sqlite3_close(handle);
        return lines;
    }
    // As every connection of the program: a double-quoted name is a name.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    const auto rows = [&](const QByteArray& sql) {
        QStringList out;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(handle, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            out << QStringLiteral("error: %1").arg(QString::fromUtf8(sqlite3_errmsg(handle)));
            return out;
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            // A NULL becomes an empty field: an automatic index, which has no sql, ends its line
            // with a bare separator.
            QStringList fields;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                fields << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
            out << fields.join(u'|');
        }
        if (rc != SQLITE_DONE)
            out << QStringLiteral("error: %1").arg(QString::fromUtf8(sqlite3_errmsg(handle)));
        sqlite3_finalize(stmt);
        return out;
    };
    const QStringList schema =
        rows("SELECT type, name, sql FROM sqlite_schema ORDER BY type, name");
    lines << schema;
    for (const QString& table :
         rows("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name")) {
        QString quoted = table;
        quoted.replace(u'"', QStringLiteral("\"\""));
        // quote() keeps a value's type, so 1 and '1' differ here.
        QByteArray columns = "SELECT * FROM \"" + quoted.toUtf8() + "\" LIMIT 0";
        // Prepared but not stepped: the column names are known as soon as the statement compiles.
        // If it does not compile, the column list stays empty and the SELECT below yields an error
        // line.
        sqlite3_stmt* stmt = nullptr;
        QStringList quotedColumns;
        if (sqlite3_prepare_v2(handle, columns.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                QString c = QString::fromUtf8(sqlite3_column_name(stmt, i));
                c.replace(u'"', QStringLiteral("\"\""));
                quotedColumns << QStringLiteral("quote(\"%1\")").arg(c);
            }
        }
        sqlite3_finalize(stmt);
        // Ordering by rowid gives a fixed order; a table without one yields an error line here.
        for (const QString& row :
             rows(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid")
                      .arg(quotedColumns.join(u','), quoted)
                      .toUtf8()))
            lines << table + u':' + row;
    }
    sqlite3_close(handle);
    return lines;
}
