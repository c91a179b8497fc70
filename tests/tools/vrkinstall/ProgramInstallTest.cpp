#include "tools/vrkinstall/ProgramInstall.h"

#include "FailingDisk.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "apps/Vrk5/app/VrkMainStart.h"
#include "job/core/CVrkKojiTitle.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/ProfileUty.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kPassword = QStringLiteral("dozoruz");

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator{quint32(size)};
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// A unit-price database as the build ships one: made anew, with a new salt of
// its password, each time.
void makePrices(const QString& path, const QList<std::pair<QString, QString>>& prices)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    auto made = db::Database::create(path, kPassword);
    ASSERT_TRUE(made) << qPrintable(made.error().text);
    ASSERT_TRUE(
        made->executeScript(
                QStringLiteral("CREATE TABLE D_施工単価H (コード TEXT PRIMARY KEY, 単価 "
                               "TEXT) WITHOUT ROWID; CREATE TABLE タイトル (見積書No TEXT)"))
            .ok());
    for (const auto& [code, price] : prices)
        ASSERT_TRUE(
            made->execute(QStringLiteral("INSERT INTO D_施工単価H VALUES (?1, ?2)"), {code, price})
                .ok());
}

void change(const QString& path, const QString& sql, const QVariantList& values = {})
{
    auto opened = db::Database::open(path, QStringLiteral(";pwd=") + kPassword);
    ASSERT_TRUE(opened) << qPrintable(opened.error().text);
    ASSERT_TRUE(opened->execute(sql, values).ok());
}

void makeJob(const QString& path, const QString& number)
{
    makePrices(path, {});
    change(path, QStringLiteral("INSERT INTO タイトル VALUES (?1)"), {number});
}

void makeExecutable(const QString& path, const QByteArray& bytes)
{
    write(path, bytes);
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner |
                                    QFileDevice::ExeGroup | QFileDevice::ExeOther);
}

// Every file below a folder by its path inside it, hidden ones included.
QMap<QString, QByteArray> contents(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), bytesOf(path));
    }
    return files;
}

// A plain copy of a folder, hidden files included.
void copyTree(const QString& from, const QString& to)
{
    for (const auto& [name, bytes] : contents(from).asKeyValueRange()) {
        write(to + u'/' + name, bytes);
        QFile::setPermissions(to + u'/' + name, QFile::permissions(from + u'/' + name));
    }
}

class ProgramInstallTest : public ::testing::Test
{
protected:
    ProgramInstallTest()
    {
        // The first version of the image: programs, templates and the user's
        // kinds of file.
        makeExecutable(image("Vrk5"), "program 1");
        write(image("lib/libdesign.so"), "library 1");
        write(image("qe5.def"), "template 1");
        write(image("Fmt/Hys.dat"), "items 1");
        write(image("Vrk5cli-seed/vrk5cli.ini"), "seed 1");
        write(image("Vrk.ini"), "[System]\r\n");
        write(image("keihi.inf"), "rates 1");
        makePrices(image("Sekotan/Tan.std"), {{"A1", "100"}, {"A2", "200"}});
        makePrices(image("Kisotan/Tan.ktd"), {{"T1", "24000"}});
        makeJob(image("Sample/sample1.qe5"), QStringLiteral("R6-0101"));
        makeJob(image("Sample/sample2.qe5"), QStringLiteral("R6-0102"));
        makePrices(image("Sample/VrkKoji.lst"), {{"sample1", "R6-0101"}, {"sample2", "R6-0102"}});
    }

    [[nodiscard]] QString image(const char* relative = nullptr) const
    {
        const QString root = imageDir_.filePath(QStringLiteral("program"));
        return relative ? root + u'/' + QString::fromUtf8(relative) : root;
    }
    [[nodiscard]] QString folder(const char* relative = nullptr) const
    {
        const QString root = workDir_.filePath(QStringLiteral("vrk5/program"));
        return relative ? root + u'/' + QString::fromUtf8(relative) : root;
    }

    install::Outcome run() const
    {
        install::Outcome outcome = install::installImage(image(), folder(), kPassword);
        EXPECT_TRUE(outcome.ok()) << qPrintable(outcome.error);
        return outcome;
    }

    static void expectNothingDone(const install::Outcome& outcome)
    {
        EXPECT_FALSE(outcome.made);
        EXPECT_EQ(outcome.programFiles, 0);
        EXPECT_TRUE(outcome.added.isEmpty());
        EXPECT_TRUE(outcome.setBeside.isEmpty());
    }

    QTemporaryDir imageDir_;
    QTemporaryDir workDir_;
};

TEST_F(ProgramInstallTest, TheFirstRunMakesTheFolderWithEveryFileOfTheImage)
{
    const install::Outcome outcome = run();
    EXPECT_TRUE(outcome.made);
    EXPECT_TRUE(outcome.added.isEmpty());
    EXPECT_TRUE(outcome.setBeside.isEmpty());
    QMap<QString, QByteArray> installed = contents(folder());
    installed.remove(QLatin1String(install::kShippedRecord));
    EXPECT_EQ(installed, contents(image()));
    EXPECT_TRUE(QFileInfo(folder("Vrk5")).isExecutable());
    EXPECT_FALSE(QFileInfo(folder("Vrk.ini")).isExecutable());

    // Nothing changed, nothing done.
    expectNothingDone(run());
}

TEST_F(ProgramInstallTest, ARebuildKeepsTheUsersWorkAndBringsTheNewProgramFiles)
{
    run();
    // The user's work: a job edited and one added to the job list, a price
    // of the library changed, a setting written, a sample job removed.
    change(folder("Sample/sample1.qe5"),
           QStringLiteral("UPDATE タイトル SET 見積書No = 'USER-EDIT'"));
    makeJob(folder("Sample/myjob.qe5"), QStringLiteral("MY-1"));
    change(folder("Sample/VrkKoji.lst"),
           QStringLiteral("INSERT INTO D_施工単価H VALUES ('myjob', 'MY-1')"));
    change(folder("Sekotan/Tan.std"),
           QStringLiteral("UPDATE D_施工単価H SET 単価 = '150' WHERE コード = 'A1'"));
    write(folder("Vrk.ini"), "[System]\r\nSampleKojiIniDirSet=1\r\n");
    ASSERT_TRUE(QFile::remove(folder("Sample/sample2.qe5")));
    const QMap<QString, QByteArray> before = contents(folder());

    // The next version: new programs, every database built again (new salts),
    // the shipped library and basic prices changed, a new format.
    makeExecutable(image("Vrk5"), "program 2");
    write(image("lib/libdesign.so"), "library 2");
    write(image("lib/libnet.so"), "library new");
    makePrices(image("Sekotan/Tan.std"), {{"A1", "110"}, {"A2", "200"}});
    makePrices(image("Kisotan/Tan.ktd"), {{"T1", "24500"}});
    makeJob(image("Sample/sample1.qe5"), QStringLiteral("R6-0101"));
    makeJob(image("Sample/sample2.qe5"), QStringLiteral("R6-0102"));
    makePrices(image("Sample/VrkKoji.lst"), {{"sample1", "R6-0101"}, {"sample2", "R6-0102"}});
    makePrices(image("Fmt/新様式.Fmt"), {{"F", "1"}});

    const install::Outcome outcome = run();
    EXPECT_EQ(outcome.programFiles, 3);
    EXPECT_EQ(outcome.added, QStringList{QStringLiteral("Fmt/新様式.Fmt")});
    EXPECT_EQ(outcome.setBeside,
              (QStringList{QStringLiteral("Kisotan/Tan.ktd"), QStringLiteral("Sekotan/Tan.std")}));

    const QMap<QString, QByteArray> after = contents(folder());
    for (auto file = before.cbegin(); file != before.cend(); ++file) {
        const QString& name = file.key();
        if (install::isProgramFile(name, QFileInfo(folder() + u'/' + name).isExecutable()) ||
            name == QLatin1String(install::kShippedRecord))
            continue;
        EXPECT_EQ(after.value(name), file.value()) << qPrintable(name) << " was overwritten";
    }
    for (const char* shipped : {"Vrk5", "lib/libdesign.so", "lib/libnet.so", "Fmt/新様式.Fmt"})
        EXPECT_EQ(bytesOf(folder(shipped)), bytesOf(image(shipped))) << shipped;
    EXPECT_TRUE(QFileInfo(folder("Vrk5")).isExecutable());
    EXPECT_EQ(bytesOf(folder("Sekotan/Tan.std.new")), bytesOf(image("Sekotan/Tan.std")));
    EXPECT_EQ(bytesOf(folder("Kisotan/Tan.ktd.new")), bytesOf(image("Kisotan/Tan.ktd")));
    // The sample job the user removed stays removed.
    EXPECT_FALSE(QFileInfo::exists(folder("Sample/sample2.qe5")));
    EXPECT_FALSE(QFileInfo::exists(folder("Sample/sample1.qe5.new")));

    // Each change is told once.
    expectNothingDone(run());
}

TEST_F(ProgramInstallTest, ADatabaseBuiltAgainWithTheSameRowsIsNoNewVersion)
{
    run();
    change(folder("Sekotan/Tan.std"),
           QStringLiteral("UPDATE D_施工単価H SET 単価 = '150' WHERE コード = 'A1'"));
    makePrices(image("Sekotan/Tan.std"), {{"A1", "100"}, {"A2", "200"}});
    makePrices(image("Kisotan/Tan.ktd"), {{"T1", "24000"}});
    ASSERT_NE(bytesOf(image("Kisotan/Tan.ktd")), bytesOf(folder("Kisotan/Tan.ktd")));

    const install::Outcome outcome = run();
    EXPECT_TRUE(outcome.setBeside.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder("Sekotan/Tan.std.new")));
}

// A folder that the programs once ran on, without a record of what was
// shipped: a file that differs from the image may be the user's work.
TEST_F(ProgramInstallTest, AFolderWithoutARecordKeepsEveryFileAndSetsBesideWhatDiffers)
{
    write(folder("Vrk.ini"), "[System]\r\nDBPassword=dozoruz\r\n");
    makePrices(folder("sekotan/tan.std"), {{"A1", "100"}, {"A2", "200"}});
    const QByteArray ini = bytesOf(folder("Vrk.ini"));

    const install::Outcome outcome = run();
    EXPECT_FALSE(outcome.made);
    EXPECT_EQ(outcome.setBeside, QStringList{QStringLiteral("Vrk.ini")});
    EXPECT_EQ(bytesOf(folder("Vrk.ini")), ini);
    EXPECT_EQ(bytesOf(folder("Vrk.ini.new")), bytesOf(image("Vrk.ini")));
    // Found under the letter case the folder spells it, with no second copy.
    EXPECT_FALSE(QFileInfo::exists(folder("Sekotan")));
    EXPECT_FALSE(QFileInfo::exists(folder("sekotan/tan.std.new")));
}

TEST_F(ProgramInstallTest, TheWorkingFolderMustLieApartFromTheImage)
{
    for (const QString& inside : {image(), image("Sample"), QFileInfo(image()).absolutePath()}) {
        const install::Outcome outcome = install::installImage(image(), inside, kPassword);
        EXPECT_FALSE(outcome.ok()) << qPrintable(inside);
    }
    EXPECT_FALSE(QFileInfo::exists(image("Sample/Sample")));
}

TEST_F(ProgramInstallTest, ARunCopyLeavesTheImageAsItWas)
{
    const QMap<QString, QByteArray> shipped = contents(image());
    QTemporaryDir copy;
    ASSERT_EQ(install::makeRunCopy(image(), copy.path()), QString());
    EXPECT_TRUE(QFileInfo(copy.filePath(QStringLiteral("Vrk5"))).isSymLink());
    EXPECT_FALSE(QFileInfo(copy.filePath(QStringLiteral("Sekotan/Tan.std"))).isSymLink());

    change(copy.filePath(QStringLiteral("Sekotan/Tan.std")),
           QStringLiteral("UPDATE D_施工単価H SET 単価 = '1'"));
    write(copy.filePath(QStringLiteral("Vrk.ini")), "changed");
    makePrices(copy.filePath(QStringLiteral("Fmt/自作.Fmt")), {});
    EXPECT_EQ(contents(image()), shipped);
}

TEST_F(ProgramInstallTest, ClientFoldersNamingTheImageNameTheWorkingFolder)
{
    QTemporaryDir root;
    const QString client = root.filePath(QStringLiteral("Vrk5cli"));
    const QString image = this->image();
    ProgramState::writeText(client + QStringLiteral("/vrk5cli.ini"),
                            QStringLiteral("[クライアント]\n処理対象工事=%1/Sample,sample1\n"
                                           "[工事設定]\nBackUpDir=%1\nOther=%1-old/x\n")
                                .arg(image));
    ProgramState::writeText(
        client + QStringLiteral("/TanFol.inf"),
        QStringLiteral("1,1,\"標準単価\",\"%1/Corvan\",\"%1/Sekotan\",\"%1/Kisotan\"\n"
                       "2,2,\"他\",\"/srv%1/Corvan\",\"/srv/Sekotan\",\"/srv/Kisotan\"\n")
            .arg(image));
    ProgramState::writeText(client + QStringLiteral("/Tekiyo.tb"), image);
    const QByteArray table = bytesOf(client + QStringLiteral("/Tekiyo.tb"));

    QString error;
    const QStringList changed = install::retargetClientFolders(root.path(), image, folder(), error);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(text::fromCp932(bytesOf(client + QStringLiteral("/vrk5cli.ini"))),
              QStringLiteral("[クライアント]\r\n処理対象工事=%1/Sample,sample1\r\n"
                             "[工事設定]\r\nBackUpDir=%1\r\nOther=%2-old/x\r\n")
                  .arg(folder(), image));
    EXPECT_EQ(text::fromCp932(bytesOf(client + QStringLiteral("/TanFol.inf"))),
              QStringLiteral("1,1,\"標準単価\",\"%1/Corvan\",\"%1/Sekotan\",\"%1/Kisotan\"\r\n"
                             "2,2,\"他\",\"/srv%2/Corvan\",\"/srv/Sekotan\",\"/srv/Kisotan\"\r\n")
                  .arg(folder(), image));
    EXPECT_EQ(bytesOf(client + QStringLiteral("/Tekiyo.tb")), table);

    EXPECT_TRUE(install::retargetClientFolders(root.path(), image, folder(), error).isEmpty());
}

// A working folder the client files cannot name (no code page 932 form):
// every such file is told, a line each, and none is written.
TEST_F(ProgramInstallTest, ClientFilesThatCannotNameTheWorkingFolderAreEachToldAndKept)
{
    QTemporaryDir root;
    const QString client = root.filePath(QStringLiteral("Vrk5cli"));
    ProgramState::writeText(client + QStringLiteral("/vrk5cli.ini"),
                            QStringLiteral("[工事設定]\nBackUpDir=%1\n").arg(image()));
    ProgramState::writeText(
        client + QStringLiteral("/TanFol.inf"),
        QStringLiteral("1,1,\"標準単価\",\"%1/Corvan\",\"\",\"\"\n").arg(image()));
    const QMap<QString, QByteArray> before = contents(client);

    QString error;
    const QString unnamable = workDir_.filePath(QStringLiteral("作業\U0001F4C1"));
    EXPECT_TRUE(install::retargetClientFolders(root.path(), image(), unnamable, error).isEmpty());
    const QStringList lines = error.split(u'\n');
    ASSERT_EQ(lines.size(), 2) << qPrintable(error);
    EXPECT_TRUE(lines.at(0).contains(QStringLiteral("vrk5cli.ini"))) << qPrintable(lines.at(0));
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("TanFol.inf"))) << qPrintable(lines.at(1));
    EXPECT_EQ(contents(client), before);
}

// The client ini's values are split at commas when read: a working folder
// whose name holds a comma, a quote or a trailing blank is written so that
// each key reads back the whole folder, and the fields beside it stay.
TEST_F(ProgramInstallTest, AWorkingFolderWithACommaOrAQuoteReadsBackWholeFromTheClientIni)
{
    for (const QString& name : {QStringLiteral("作業,2025"), QStringLiteral("作業\"控\""),
                                QStringLiteral("作業 ")}) {
        SCOPED_TRACE(qPrintable(name));
        QTemporaryDir root;
        const QString client = root.filePath(QStringLiteral("Vrk5cli"));
        const QString ini = client + QStringLiteral("/vrk5cli.ini");
        ProgramState::writeText(ini, QStringLiteral("[クライアント]\n処理対象工事=%1/Sample,sample1\n"
                                                    "[工事設定]\nBackUpDir=\"%1\"\n")
                                         .arg(image()));
        const QString target = workDir_.filePath(name);

        QString error;
        EXPECT_EQ(install::retargetClientFolders(root.path(), image(), target, error).size(), 1);
        EXPECT_EQ(error, QString());
        QStringList job;
        (void)ProfileUty::SplitComma(
            ini::readValue(ini, QStringLiteral("クライアント"), QStringLiteral("処理対象工事")), job);
        EXPECT_EQ(job, QStringList({target + QStringLiteral("/Sample"), QStringLiteral("sample1")}));
        QStringList backup;
        (void)ProfileUty::SplitComma(
            ini::readValue(ini, QStringLiteral("工事設定"), QStringLiteral("BackUpDir")), backup);
        EXPECT_EQ(backup, QStringList({target}));
    }
}

// Killed at any moment, the install leaves each file whole: the version before
// or the new one, never a part; the next run finishes the work.
TEST_F(ProgramInstallTest, AKilledInstallLeavesEveryFileWholeAndTheNextRunFinishes)
{
    write(image("lib/libbig.so"), randomBytes(24 << 20));
    run();
    change(folder("Sekotan/Tan.std"), QStringLiteral("UPDATE D_施工単価H SET 単価 = '150'"));
    QTemporaryDir keep;
    const QString installed = keep.filePath(QStringLiteral("installed"));
    copyTree(folder(), installed);
    const QMap<QString, QByteArray> old = contents(folder());

    makeExecutable(image("Vrk5"), "program 2");
    write(image("lib/libbig.so"), randomBytes((24 << 20) + 4));
    write(image("lib/libnet.so"), randomBytes(8 << 20));
    makePrices(image("Sekotan/Tan.std"), {{"A1", "110"}});
    makePrices(image("Fmt/新様式.Fmt"), {{"F", "1"}});
    const QMap<QString, QByteArray> shipped = contents(image());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VRK_WINDIR"), keep.filePath(QStringLiteral("root")));
    QProcess tool;
    tool.setProcessEnvironment(environment);
    const auto start = [&] {
        QDir(folder()).removeRecursively();
        copyTree(installed, folder());
        tool.start(QStringLiteral(VRKINSTALL_PATH), {image(), folder()});
        return tool.waitForStarted();
    };
    // The kills fall across the time a whole run takes on this machine, the
    // shorter of two.
    qint64 whole = std::numeric_limits<qint64>::max();
    for (int run = 0; run < 2; ++run) {
        QElapsedTimer timer;
        ASSERT_TRUE(start());
        timer.start();
        ASSERT_TRUE(tool.waitForFinished());
        whole = std::min(whole, timer.elapsed());
        ASSERT_EQ(tool.exitCode(), 0);
    }
    int killed = 0;
    for (int step = 0; step < 16; ++step) {
        const qint64 delay = whole * step / 16;
        ASSERT_TRUE(start());
        QThread::msleep(delay);
        if (tool.state() == QProcess::Running) {
            tool.kill();
            ++killed;
        }
        tool.waitForFinished();

        // Only hidden files, which the next write into their folder removes,
        // stand beside the files.
        for (const auto& [name, bytes] : contents(folder()).asKeyValueRange()) {
            if (QFileInfo(name).fileName().startsWith(u'.'))
                continue;
            const QLatin1String beside(install::kShippedBeside);
            const bool whole =
                bytes == old.value(name) || bytes == shipped.value(name) ||
                (name.endsWith(beside) && bytes == shipped.value(name.chopped(beside.size())));
            EXPECT_TRUE(whole) << qPrintable(name) << " is cut after " << delay << " ms";
        }
        EXPECT_EQ(bytesOf(folder("Sekotan/Tan.std")), old.value(QStringLiteral("Sekotan/Tan.std")));

        run();
        for (const char* program : {"Vrk5", "lib/libbig.so", "lib/libnet.so"})
            EXPECT_EQ(bytesOf(folder(program)), bytesOf(image(program))) << program;
        EXPECT_TRUE(QFileInfo(folder("Vrk5")).isExecutable());
        EXPECT_EQ(bytesOf(folder("Sekotan/Tan.std.new")), bytesOf(image("Sekotan/Tan.std")));
        EXPECT_EQ(bytesOf(folder("Fmt/新様式.Fmt")), bytesOf(image("Fmt/新様式.Fmt")));
        EXPECT_TRUE(run().setBeside.isEmpty());
    }
    EXPECT_GE(killed, 4) << "a whole run took " << whole << " ms";
}

// A disk that fails under one folder of the working folder, for each kind of
// file the install writes there: the failure names the file, every file
// stays as it was with nothing half written beside it, and the next run on a
// sound disk finishes the work.
TEST_F(ProgramInstallTest, AFailedWriteIsReportedLeavesEveryFileAndTheNextRunFinishes)
{
    struct Case
    {
        const char* folder;
        FailingDisk::Call call;
        qint64 bytesAllowed;
        const char* named;
    };
    const Case cases[] = {
        {"lib", FailingDisk::Call::Write, 0, "lib/libdesign.so"},
        {"lib", FailingDisk::Call::Write, 5, "lib/libdesign.so"},
        {"Sekotan", FailingDisk::Call::Write, 100, "Sekotan/Tan.std.new"},
        {"Sekotan", FailingDisk::Call::Sync, 0, "Sekotan/Tan.std.new"},
        {"Fmt", FailingDisk::Call::Write, 0, "Fmt/新様式.Fmt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        QDir(folder()).removeRecursively();
        write(image("lib/libdesign.so"), "library 1");
        makePrices(image("Sekotan/Tan.std"), {{"A1", "100"}, {"A2", "200"}});
        QFile::remove(image("Fmt/新様式.Fmt"));
        run();
        change(folder("Sekotan/Tan.std"),
               QStringLiteral("UPDATE D_施工単価H SET 単価 = '150' WHERE コード = 'A1'"));
        const QMap<QString, QByteArray> before = contents(folder());

        write(image("lib/libdesign.so"), randomBytes(1 << 16));
        makePrices(image("Sekotan/Tan.std"), {{"A1", "110"}, {"A2", "200"}});
        makePrices(image("Fmt/新様式.Fmt"), {{"F", "1"}});
        install::Outcome failed;
        {
            const FailingDisk disk(folder(c.folder), ENOSPC, c.bytesAllowed, c.call);
            failed = install::installImage(image(), folder(), kPassword);
            EXPECT_GT(disk.failures(), 0);
        }
        EXPECT_FALSE(failed.ok());
        EXPECT_TRUE(failed.error.contains(folder(c.named))) << qPrintable(failed.error);
        EXPECT_TRUE(failed.error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))) ||
                    failed.error.contains(QStringLiteral("No space")))
            << qPrintable(failed.error);
        QMap<QString, QByteArray> after = contents(folder());
        after.remove(QStringLiteral(".install.lock"));
        // Files written before the failing one are the new version whole;
        // nothing else stands beside them.
        const QLatin1String beside(install::kShippedBeside);
        for (auto file = after.cbegin(); file != after.cend(); ++file) {
            const QString& name = file.key();
            const QString shipped =
                image() + u'/' + (name.endsWith(beside) ? name.chopped(beside.size()) : name);
            const bool whole = file.value() == before.value(name) ||
                               file.value() == bytesOf(shipped) ||
                               name == QLatin1String(install::kShippedRecord);
            EXPECT_TRUE(whole) << qPrintable(name) << " is cut";
            EXPECT_TRUE(before.contains(name) || QFileInfo::exists(shipped))
                << qPrintable(name) << " is left beside";
        }
        EXPECT_EQ(after.value(QStringLiteral("Sekotan/Tan.std")),
                  before.value(QStringLiteral("Sekotan/Tan.std")));

        run();
        EXPECT_EQ(bytesOf(folder("lib/libdesign.so")), bytesOf(image("lib/libdesign.so")));
        EXPECT_EQ(bytesOf(folder("Sekotan/Tan.std.new")), bytesOf(image("Sekotan/Tan.std")));
        EXPECT_EQ(bytesOf(folder("Fmt/新様式.Fmt")), bytesOf(image("Fmt/新様式.Fmt")));
        EXPECT_EQ(bytesOf(folder("Sekotan/Tan.std")),
                  before.value(QStringLiteral("Sekotan/Tan.std")));
    }
}

// A link the user put in the working folder is the user's: what it names
// outside the folder comes out of an install as it went in. A program file's
// own link is replaced by the file; a linked folder on the way to program
// files stops the install, naming the link; a user's file behind a link is
// left as it is, and one whose link names nothing gets the shipped file
// beside it; a new file of a user's folder linked elsewhere is only named.
TEST_F(ProgramInstallTest, NothingIsWrittenThroughALinkInTheFolder)
{
    enum class Expect { Replaced, Beside, Refused, Named };
    const struct
    {
        const char* name;
        const char* link;
        bool folder;
        bool dangling;
        Expect expect;
    } cases[] = {
        {"the manual", "Vrk5.pdf", false, false, Expect::Replaced},
        {"a library", "lib/libdesign.so", false, false, Expect::Replaced},
        {"a user's file", "Sekotan/Tan.std", false, false, Expect::Beside},
        {"a link naming nothing", "Fmt/新様式.Fmt", false, true, Expect::Beside},
        {"the libraries' folder", "lib", true, false, Expect::Refused},
        {"the jobs' folder", "Sample", true, false, Expect::Named},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        write(image("Vrk5.pdf"), "manual 1");
        write(image("lib/libdesign.so"), "library 1");
        makePrices(image("Sekotan/Tan.std"), {{"A1", "100"}});
        QFile::remove(image("Fmt/新様式.Fmt"));
        QFile::remove(image("Sample/sample3.qe5"));
        run();

        QTemporaryDir outside;
        const QString linked = folder(c.link);
        const QString named = outside.filePath(QStringLiteral("named"));
        if (c.folder) {
            copyTree(linked, named);
            ASSERT_TRUE(QDir(linked).removeRecursively());
        } else if (!c.dangling) {
            ASSERT_TRUE(QFile::copy(linked, named));
            if (c.expect == Expect::Beside)
                change(named, QStringLiteral("UPDATE D_施工単価H SET 単価 = '150'"));
            else
                write(named, "the user's own");
        }
        QFile::remove(linked);
        QDir().mkpath(QFileInfo(linked).absolutePath());
        ASSERT_TRUE(QFile::link(named, linked));

        write(image("Vrk5.pdf"), "manual 2");
        write(image("lib/libdesign.so"), "library 2");
        makePrices(image("Sekotan/Tan.std"), {{"A1", "110"}});
        makePrices(image("Fmt/新様式.Fmt"), {{"F", "1"}});
        makeJob(image("Sample/sample3.qe5"), QStringLiteral("R7-0103"));
        const QMap<QString, QByteArray> before = contents(outside.path());

        QStringList lines;
        const install::Outcome outcome = install::installImage(
            image(), folder(), kPassword, [&lines](const QString& line) { lines.append(line); });
        EXPECT_EQ(contents(outside.path()), before);
        EXPECT_FALSE(QFileInfo::exists(named) && c.dangling);
        const QString place = QString::fromUtf8(c.link);
        switch (c.expect) {
        case Expect::Replaced:
            EXPECT_TRUE(outcome.ok()) << qPrintable(outcome.error);
            EXPECT_FALSE(QFileInfo(linked).isSymLink());
            EXPECT_EQ(bytesOf(linked), bytesOf(image(c.link)));
            break;
        case Expect::Beside:
            EXPECT_TRUE(outcome.ok()) << qPrintable(outcome.error);
            EXPECT_TRUE(QFileInfo(linked).isSymLink());
            EXPECT_EQ(bytesOf(linked + QLatin1String(install::kShippedBeside)),
                      bytesOf(image(c.link)));
            EXPECT_TRUE(outcome.setBeside.contains(place));
            EXPECT_EQ(lines.filter(place).size(), 1) << qPrintable(lines.join(u'\n'));
            EXPECT_TRUE(lines.filter(place).value(0).startsWith(place));
            break;
        case Expect::Refused:
            EXPECT_FALSE(outcome.ok());
            EXPECT_TRUE(outcome.error.contains(linked)) << qPrintable(outcome.error);
            EXPECT_TRUE(QFileInfo(linked).isSymLink());
            break;
        case Expect::Named:
            EXPECT_TRUE(outcome.ok()) << qPrintable(outcome.error);
            EXPECT_TRUE(QFileInfo(linked).isSymLink());
            EXPECT_EQ(outcome.behindLinks, QStringList{QStringLiteral("Sample/sample3.qe5")});
            EXPECT_EQ(lines.filter(place).size(), 1) << qPrintable(lines.join(u'\n'));
            EXPECT_TRUE(lines.filter(place).value(0).contains(named));
            break;
        }
        if (outcome.ok()) {
            // Each is told once.
            const install::Outcome again = run();
            expectNothingDone(again);
            EXPECT_TRUE(again.behindLinks.isEmpty());
        }
    }
}

// A working folder the user may not write is told as such, with the folder,
// rather than as one another install holds. The super-user writes anywhere,
// so then the install runs as a user without rights to the folder.
TEST_F(ProgramInstallTest, AFolderThatMayNotBeWrittenIsToldWithTheReason)
{
    run();
    const bool root = ::geteuid() == 0;
    for (const QString& path : {imageDir_.path(), workDir_.path()})
        ASSERT_TRUE(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOther |
                                                    QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                                    QFileDevice::ExeGroup));
    const QFileDevice::Permissions writable = QFile::permissions(folder());
    if (!root) {
        ASSERT_TRUE(QFile::setPermissions(
            folder(), writable & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser)));
    }
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        const QByteArray error = install::installImage(image(), folder(), kPassword).error.toUtf8();
        (void)!::write(channel[1], error.constData(), size_t(error.size()));
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray told;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        told.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    QFile::setPermissions(folder(), writable);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the install could not run";
    const QString error = QString::fromUtf8(told);
    EXPECT_TRUE(error.contains(folder())) << qPrintable(error);
    EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EACCES)))) << qPrintable(error);
    EXPECT_FALSE(error.contains(QStringLiteral("another install"))) << qPrintable(error);
}

// A link or a folder named as the install's lock is no lock: it is named at
// once, and left as it is, rather than waited on for a minute and taken for
// another install that is still running.
TEST_F(ProgramInstallTest, SomethingElseNamedAsTheLockIsNamedAtOnce)
{
    run();
    QTemporaryDir outside;
    const QString lock = folder(".install.lock");
    const QString named = outside.filePath(QStringLiteral("named"));
    const struct
    {
        const char* name;
        std::function<void()> make;
        QString shown;
    } cases[] = {
        {"a link naming nothing", [&] { ASSERT_TRUE(QFile::link(named, lock)); },
         lock + QStringLiteral(" is a link to ") + named},
        {"a link to a file",
         [&] {
             write(named, "the user's own");
             ASSERT_TRUE(QFile::link(named, lock));
         },
         lock + QStringLiteral(" is a link to ") + named},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(lock)); },
         lock + QStringLiteral(" is no file")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        QElapsedTimer clock;
        clock.start();
        const install::Outcome outcome = install::installImage(image(), folder(), kPassword);
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_FALSE(outcome.ok());
        EXPECT_TRUE(outcome.error.startsWith(c.shown)) << qPrintable(outcome.error);
        EXPECT_FALSE(outcome.error.contains(QStringLiteral("another install")));
        EXPECT_TRUE(QFileInfo(lock).isSymLink() || QFileInfo(lock).isDir());
        if (QFileInfo::exists(named)) {
            EXPECT_EQ(bytesOf(named), QByteArray("the user's own"));
        }
        QFile::remove(lock);
        QDir(lock).removeRecursively();
        QFile::remove(named);
    }
    // Gone, the install runs again.
    expectNothingDone(run());
}

// The line that names a shipped file set beside the user's goes out before
// the record that keeps it from being named again: an install stopped while
// the line is on its way names the file again at the next run.
TEST_F(ProgramInstallTest, AFileSetBesideIsNamedAgainUntilItsLineHasGoneOut)
{
    run();
    change(folder("Sekotan/Tan.std"), QStringLiteral("UPDATE D_施工単価H SET 単価 = '150'"));
    makePrices(image("Sekotan/Tan.std"), {{"A1", "110"}});
    const QString record = folder() + u'/' + QLatin1String(install::kShippedRecord);
    const QByteArray recorded = bytesOf(record);
    QTemporaryDir root;
    QTemporaryDir runtime;
    const QByteArray systemRoot = QFile::encodeName(root.path());
    const QByteArray runtimeFolder = QFile::encodeName(runtime.path());

    // The tool's error output is a pipe kept full: the tool stops at the
    // first line it shows.
    int output[2];
    ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
    (void)::fcntl(output[1], F_SETPIPE_SZ, 4096);
    ASSERT_EQ(::fcntl(output[1], F_SETFL, O_NONBLOCK), 0);
    while (::write(output[1], "x", 1) == 1) {
    }
    ASSERT_EQ(::fcntl(output[1], F_SETFL, 0), 0);
    const QByteArray tool = VRKINSTALL_PATH;
    const QByteArray from = QFile::encodeName(image());
    const QByteArray into = QFile::encodeName(folder());
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(output[1], STDERR_FILENO);
        const int nothing = ::open("/dev/null", O_WRONLY);
        ::dup2(nothing, STDOUT_FILENO);
        ::setenv("VRK_WINDIR", systemRoot.constData(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtimeFolder.constData(), 1);
        ::execl(tool.constData(), tool.constData(), from.constData(), into.constData(), nullptr);
        ::_exit(127);
    }
    ::close(output[1]);
    const QString beside = folder("Sekotan/Tan.std.new");
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(beside) && waited.elapsed() < 60000)
        QThread::msleep(10);
    const bool set = QFileInfo::exists(beside);
    // The tool would have written the record by now had it meant to before
    // showing the line.
    QThread::msleep(500);
    const QByteArray meanwhile = bytesOf(record);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(output[0]);
    ASSERT_TRUE(set);
    EXPECT_EQ(meanwhile, recorded) << "the record was written before the line went out";

    QProcess again;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VRK_WINDIR"), root.path());
    again.setProcessEnvironment(environment);
    again.start(QStringLiteral(VRKINSTALL_PATH), {image(), folder()});
    ASSERT_TRUE(again.waitForFinished());
    EXPECT_EQ(again.exitCode(), 0);
    const QString lines = QString::fromLocal8Bit(again.readAllStandardError());
    EXPECT_TRUE(lines.contains(QStringLiteral("Sekotan/Tan.std: the shipped file changed")))
        << qPrintable(lines);
    EXPECT_EQ(bytesOf(beside), bytesOf(image("Sekotan/Tan.std")));
}

// The build's own image: which of its files are the user's, and a working
// folder made from it whose sample jobs the first start points at it.
class BuildImageTest : public ::testing::Test
{
protected:
    ProgramState state;
    ScriptedMessages messages;
};

TEST_F(BuildImageTest, TheUsersFilesOfTheImageAreTheOnesTheProgramsWrite)
{
    const QString image = QStringLiteral(VRK_PROGRAM_FOLDER);
    QStringList users;
    for (QDirIterator it(image, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QFileInfo file(it.next());
        const QString name = QDir(image).relativeFilePath(file.filePath());
        if (!install::isProgramFile(name, file.isExecutable()))
            users.append(name);
    }
    users.sort();
    EXPECT_EQ(users, (QStringList{
                         QStringLiteral("Corvan/Tan.jkd"), QStringLiteral("Dst/Bunrui.tb"),
                         QStringLiteral("Fmt/標準.Fmt"), QStringLiteral("Fmt/標準横.Fmt"),
                         QStringLiteral("Kbimport.inf"), QStringLiteral("Kisotan/Tan.ktd"),
                         QStringLiteral("Sample/VrkKoji.lst"), QStringLiteral("Sample/sample1.qe5"),
                         QStringLiteral("Sample/sample2.qe5"), QStringLiteral("Sekotan/Tan.std"),
                         QStringLiteral("TanSrh/建設物価 東京 06年04月号（サンプル）.kts"),
                         QStringLiteral("Vrk.ini"), QStringLiteral("keihi.inf"),
                         QStringLiteral("keihiN.inf")}));

    // The programs find their libraries beside them, wherever they are.
    const QByteArray libraries = QFile::encodeName(image + QStringLiteral("/lib"));
    for (const char* program : {"Vrk5", "Quillet", "Ostrel"})
        EXPECT_FALSE(bytesOf(image + u'/' + QLatin1String(program)).contains(libraries)) << program;
}

// The build's image as another build of the same sources would make it in
// another folder: its files without the programs, which these tests do not
// start, and its sample jobs made there anew.
QString imageBuiltIn(const QString& where)
{
    const QString built = QStringLiteral(VRK_PROGRAM_FOLDER);
    for (QDirIterator it(built, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QFileInfo file(it.next());
        const QString name = QDir(built).relativeFilePath(file.filePath());
        if (name.startsWith(QLatin1String("lib/")) || file.isExecutable() ||
            name.endsWith(QLatin1String(".qe5")) || name.endsWith(QLatin1String("VrkKoji.lst")))
            continue;
        QDir().mkpath(QFileInfo(where + u'/' + name).absolutePath());
        if (!QFile::copy(file.filePath(), where + u'/' + name))
            return {};
    }
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(QStringLiteral(VRKSAMPLEJOBS_PATH), {where, where + QStringLiteral("/Sample")});
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        return {};
    return where;
}

// One version ships the same sample jobs wherever it is built. A working
// folder made from an image built in one place has its sample jobs pointed
// at it by the first start; an image of the same sources built in another
// place then brings nothing new, and the jobs stay pointed at the folder.
TEST_F(BuildImageTest, ImagesBuiltInTwoFoldersShipTheSameSampleJobs)
{
    QTemporaryDir builds;
    const QString first = imageBuiltIn(builds.filePath(QStringLiteral("one/build/program")));
    const QString second =
        imageBuiltIn(builds.filePath(QStringLiteral("two/elsewhere/build/program")));
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    const QString folder = state.programDir();
    install::Outcome outcome = install::installImage(first, folder, kPassword);
    ASSERT_TRUE(outcome.ok()) << qPrintable(outcome.error);

    VrkMain::StartOptions options;
    options.showMainWindow = [] {
        return 0;
    };
    ASSERT_EQ(VrkMain::Main(options), 0);
    const auto expectPointedAtTheFolder = [&folder] {
        for (const char* name : {"sample1", "sample2"}) {
            CVrkKojiTitle title;
            title.KojiFol = folder + QStringLiteral("/Sample");
            title.KojiHozonmei = QString::fromLatin1(name);
            ASSERT_EQ(title.ReadTitle(), 0) << qPrintable(title.msg);
            EXPECT_EQ(title.corvanfol, folder + QStringLiteral("/Corvan"));
            EXPECT_EQ(title.sekotanfol, folder + QStringLiteral("/Sekotan"));
            EXPECT_EQ(title.kisotanfol, folder + QStringLiteral("/Kisotan"));
        }
    };
    expectPointedAtTheFolder();

    outcome = install::installImage(second, folder, kPassword);
    ASSERT_TRUE(outcome.ok()) << qPrintable(outcome.error);
    EXPECT_TRUE(outcome.setBeside.isEmpty()) << qPrintable(outcome.setBeside.join(u' '));
    EXPECT_TRUE(outcome.added.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Sample/sample1.qe5.new")));
    expectPointedAtTheFolder();
    EXPECT_EQ(messages.count(), 0);
}

} // namespace
