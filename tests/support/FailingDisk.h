#pragma once

#include <QString>

// Makes the disk under a folder fail for the life of the object, below Qt and
// everything else in the process: write() to a file inside the folder stops
// after a number of bytes and then fails with the given errno (ENOSPC for a
// full disk, EIO for a failing device), and fsync() of such a file fails with
// it too when asked. Files elsewhere, and the test's own output, are not
// touched.
//
// It works by defining write() and fsync() in the test program, so only a test
// binary that links vrk_test_failing_disk has them replaced; one object at a
// time.
class FailingDisk
{
public:
    enum class Call { Write, Sync };

    FailingDisk(const QString& folder, int errorCode, qint64 bytesAllowed, Call call = Call::Write);
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    // Calls that failed so far.
    [[nodiscard]] int failures() const;
};
