#include "platform/io/TemporaryBeside.h"

#include "TestFolders.h"
#include "platform/io/FileWrite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A writer in a process of its own that makes its temporary file beside the
// target and then waits to be killed, as a job copy killed halfway leaves
// it. The file's name comes back; the process is killed and reaped by the
// object.
class ChildWriter
{
public:
    explicit ChildWriter(const QString& target)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            io::TemporaryBeside temporary(target);
            const QByteArray name =
                temporary.create() ? QFileInfo(temporary.path()).fileName().toUtf8() : "";
            (void)!::write(fds[1], name.constData(), size_t(name.size()));
            ::close(fds[1]);
            for (;;)
                ::pause();
        }
        ::close(fds[1]);
        char buffer[256];
        const ssize_t read = pid_ > 0 ? ::read(fds[0], buffer, sizeof buffer) : 0;
        ::close(fds[0]);
        if (read > 0)
            name_ = QString::fromUtf8(buffer, read);
    }
    ~ChildWriter() { kill(); }
    ChildWriter(const ChildWriter&) = delete;
    ChildWriter& operator=(const ChildWriter&) = delete;

    [[nodiscard]] QString name() const { return name_; }
    void kill()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    QString name_;
};

} // namespace

// The file a writer builds in is hidden beside its target under the one
// name pattern, and taking it never makes the target.
TEST(TemporaryBeside, IsAHiddenFileBesideTheTarget)
{
    TestFolders folders;
    const QString target = folders.workDir() + "/copy.qe5";
    io::TemporaryBeside temporary(target);
    ASSERT_TRUE(temporary.create()) << temporary.errorString().toStdString();
    const QString name = QFileInfo(temporary.path()).fileName();
    EXPECT_TRUE(QRegularExpression(R"(^\.copy\.qe5\.[0-9a-f]{8}\.tmp$)").match(name).hasMatch())
        << name.toStdString();
    EXPECT_EQ(QFileInfo(temporary.path()).absolutePath(), QFileInfo(target).absolutePath());
    EXPECT_FALSE(QFileInfo::exists(target));

    io::TemporaryBeside missing(folders.workDir() + "/none/copy.qe5");
    EXPECT_FALSE(missing.create());
    EXPECT_FALSE(missing.errorString().isEmpty());
}

// What a killed writer left goes at the next write to the folder: its file
// and its journal, however recent, once nothing holds them. A file whose
// writer lives, in another process or in this one, stays, as does every
// name that is not exactly of that pattern.
TEST(TemporaryBeside, LeftoversGoAtTheNextWriteAndLiveFilesStay)
{
    TestFolders folders;
    const QString work = folders.workDir();
    const QStringList planted{".copy.qe5.0123abcd.tmp", ".copy.qe5.0123abcd.tmp-journal",
                              ".Tan.ktd.89abcdef.tmp-journal"};
    const QStringList foreign{"copy.qe5.0123abcd.tmp",
                              ".copy.qe5.0123abcX.tmp",
                              ".copy.qe5.0123abc.tmp",
                              ".copy.qe5.0123abcd.tmpx",
                              ".0123abcd.tmp",
                              ".notes.tmp",
                              ".copy.qe5.0123abcd.tmp.1",
                              "copy.qe5"};
    for (const QString& name : planted + foreign)
        folders.writeFile(name, QByteArray(4096, 'x'));

    ChildWriter other(work + "/job.qe5");
    ASSERT_FALSE(other.name().isEmpty());
    io::TemporaryBeside own(work + "/Tan.std");
    ASSERT_TRUE(own.create());
    const QString mine = QFileInfo(own.path()).fileName();

    ASSERT_TRUE(io::replaceFile(work + "/Vrk.ini", "[System]\r\n").ok());
    QStringList expected = foreign + QStringList{other.name(), mine, "Vrk.ini"};
    expected.sort();
    EXPECT_EQ(listing(work), expected);

    // Killed, the other writer leaves its file to the next write.
    other.kill();
    ASSERT_TRUE(io::replaceFile(work + "/Vrk.ini", "[System]\r\n").ok());
    expected.removeOne(other.name());
    EXPECT_EQ(listing(work), expected);
}
