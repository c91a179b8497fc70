#pragma once

#include <QString>
#include <QStringList>

// A SQLite file system that fails one chosen call, as a full disk or a failing
// device would: the nth write, sync or lock (counted over every file from the
// moment it is armed) returns the given result code, and every other call goes
// to the default file system unchanged. While the object lives it is SQLite's
// default, so every connection the code under test opens goes through it; it
// must outlive those connections.
//
// Tests sweep n from 1 upwards until the operation runs without reaching the
// fault, as SQLite's own fault tests do, so every step of a write is made to
// fail once.
class FaultVfs
{
public:
    enum class Call { Write, Sync, Lock };

    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // Fails the nth call of the kind from now on (1 the next one) with code,
    // for instance SQLITE_FULL or SQLITE_IOERR_WRITE.
    void failAt(Call call, int nth, int code);
    void disarm();
    // Whether the armed fault has been reached.
    [[nodiscard]] bool fired() const;

    // The sleeps SQLite asks for while it waits on a file in use take no
    // time, and are added up instead: a test that meets a lock counts the
    // busy timeouts it waited out without waiting them.
    void skipSleeps();
    [[nodiscard]] qint64 sleptMilliseconds() const;

    // Every table's rows and the schema, read past this file system (a hot
    // journal left by a failed write is rolled back first, as any next
    // connection would): equal before and after when a database was left as
    // it was. A missing file gives an empty list.
    [[nodiscard]] static QStringList contents(const QString& path);
};
