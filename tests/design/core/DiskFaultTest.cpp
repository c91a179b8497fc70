/*
 * Pairs each entry of a table of write operations with each entry of a table of disk faults and
 * runs one parameterised test per pair. Each pass of the test's loop uses new folders, lets the
 * operation prepare its files, records the file's contents and the folder's listing, arms the
 * fault, runs the operation and compares. The loop moves the fault one call further each time and
 * ends when it no longer fires, so no operation has to state how many calls it makes. The
 * unit-price operation also shares an open connection between its two steps, which the test closes
 * before comparing.
 */
#include "DesignFixture.h"
#include "FaultVfs.h"
#include "TestFolders.h"
#include "base/core/VrkDBIO.h"
#include "design/core/CVrkSekkei.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/VrkSubFol.h"
#include "platform/db/Database.h"
#include "pricelib/core/CKisotan.h"
#include "tests/job/core/JobFixture.h"
#include "tests/pricelib/core/UnitPriceFixture.h"

#include <QDir>

#include <sqlite3.h>

#include <cctype>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <gtest/gtest.h>
#include <memory>

// Every write that matters is made to fail at each of its writes, syncs and
// locks in turn; each time the failure must be reported and the file left as
// it was (a new file not made at all).
namespace {

// One write under test: prepare makes the files in the folder and returns the
// path of the file the write changes (or makes); run performs the write and
// says whether it reported success.
struct Operation
{
    const char* name;
    std::function<QString(const QString& folder)> prepare;
    // Called once after prepare, with the same folder. The fault is armed between the two, so
    // prepare itself is expected to succeed.
    std::function<bool(const QString& folder)> run;
};

CVrkKojiTitle jobTitle(const QString& folder, const QString& saveName, const QString& name)
{
    CVrkKojiTitle t;
    t.KojiFol = folder;
    t.KojiHozonmei = saveName;
    t.MituNo = QStringLiteral("R6-001");
    t.Kojimei = name;
    t.haccyusya = QStringLiteral("国土交通省");
    t.UsedFlag = QStringLiteral("0");
    return t;
}

// The folder must exist already, so callers that use a template subfolder create it first. The
// expectations do not stop the function: the path comes back even when a step failed.
QString makeTitledJob(const QString& folder)
{
    EXPECT_EQ(jobfixture::makeJob(folder, QStringLiteral("job")), QString());
    CVrkKojiTitle t = jobTitle(folder, QStringLiteral("job"), QStringLiteral("元の工事"));
    EXPECT_EQ(t.WriteTitle(), 0) << t.msg.toStdString();
    return folder + QStringLiteral("/job.qe5");
}

// Built anew on each call, so the document that run saves differs from the one prepare saved only
// by what run changes.
CVrkSekkei boundDocument(const QString& folder)
{
    CVrkSekkei doc = designfixture::richDocument();
    doc.setKojiFol(folder);
    doc.setKojiHozonmei(QStringLiteral("job"));
    return doc;
}

// The unit-price file stays open between prepare and run, as an editor keeps it.
std::shared_ptr<db::Database> priceFile;

// The record gets the bare pointer and no share in the connection, so priceFile must be set
// beforehand and must outlive the record.
CKisotan basicPrice(const QString& code)
{
    CKisotan k;
    k.setDb(priceFile.get());
    k.CODE = code;
    k.Kubun = QStringLiteral("0101");
    k.Name = QStringLiteral("普通作業員");
    k.Tani = QStringLiteral("人");
    k.tanka = QStringLiteral("21500");
    k.HimokuCode = QStringLiteral("2");
    return k;
}

const Operation kOperations[] = {
    {"job title write",
     [](const QString& folder) { return makeTitledJob(folder); },
     [](const QString& folder) {
         CVrkKojiTitle t = jobTitle(folder, QStringLiteral("job"), QStringLiteral("変更後の工事"));
         t.Biko = QString(20, u'備');
         return t.WriteTitle() == 0;
     }},
    {"design-document save",
     [](const QString& folder) {
         const QString path = makeTitledJob(folder);
         CVrkSekkei doc = boundDocument(folder);
         EXPECT_EQ(doc.WriteSekkei(), 0) << doc.Func_errmsg().toStdString();
         return path;
     },
     [](const QString& folder) {
         CVrkSekkei doc = boundDocument(folder);
         // One changed text and one top folder fewer, with its sub-folder and sheet, so old and
         // new state differ both in values and in the records present.
         doc.fol[0].Title = QStringLiteral("工事区分（変更）");
         doc.fol.removeLast();
         return doc.WriteSekkei() == 0;
     }},
    {"compaction",
     [](const QString& folder) {
         const QString path = makeTitledJob(folder);
         CVrkSekkei doc = boundDocument(folder);
         EXPECT_EQ(doc.WriteSekkei(), 0) << doc.Func_errmsg().toStdString();
         // Free pages for the compaction to give back.
         jobfixture::exec(path, QStringLiteral("DELETE FROM 施工単価Ｇ"));
         return path;
     },
     [](const QString& folder) {
         QString description;
         return VrkDBIO::CompactDB(2, folder, QStringLiteral("job"), description) == 0;
     }},
    {"template copy",
     [](const QString& folder) {
         EXPECT_TRUE(QDir(folder).mkdir(QStringLiteral("template")));
         makeTitledJob(folder + QStringLiteral("/template"));
         // Names a file that does not exist yet, so the state recorded before the run is that of a
         // missing file.
         return folder + QStringLiteral("/copy.qe5");
     },
     [](const QString& folder) {
         return db::Database::createFromTemplate(folder + QStringLiteral("/template/job.qe5"),
                                                 folder + QStringLiteral("/copy.qe5"),
                                                 VrkDBIO::SharedPassword())
             .ok();
     }},
    {"job creation",
     [](const QString& folder) {
         EXPECT_TRUE(QDir(folder).mkdir(QStringLiteral("template")));
         makeTitledJob(folder + QStringLiteral("/template"));
         return folder + QStringLiteral("/新規.qe5");
     },
     [](const QString& folder) {
         CVrkKojiTitle t = jobTitle(folder, QStringLiteral("新規"), QStringLiteral("新規工事"));
         // Any result other than Created counts as a reported failure.
         return VrkSubFol::createKojiFile(folder + QStringLiteral("/template/job.qe5"), t) ==
                VrkSubFol::CreateResult::Created;
     }},
    {"unit-price write",
     [](const QString& folder) {
         const QString path = folder + QStringLiteral("/Tan.ktd");
         QString error;
         priceFile = std::make_shared<db::Database>(
             UnitPriceFixture::make(path, {QStringLiteral("Tan.ktd.sql")}, {}, error));
         EXPECT_TRUE(priceFile->isOpen()) << error.toStdString();
         CKisotan first = basicPrice(QStringLiteral("T000000010"));
         EXPECT_EQ(first.Add(), 0) << first.msg.toStdString();
         return path;
     },
     [](const QString&) {
         // A different code from the record prepare added, so without a fault the two do not
         // collide.
         CKisotan k = basicPrice(QStringLiteral("T000000020"));
         return k.Add() == 0;
     }},
};

struct Fault
{
    FaultVfs::Call call;
    int code;
    const char* name;
};

// Writes appear twice, with different error codes. With the six operations this gives 24 tests.
const Fault kFaults[] = {
    {FaultVfs::Call::Write, SQLITE_FULL, "full disk"},
    {FaultVfs::Call::Write, SQLITE_IOERR_WRITE, "write error"},
    {FaultVfs::Call::Sync, SQLITE_IOERR_FSYNC, "sync error"},
    {FaultVfs::Call::Lock, SQLITE_IOERR_LOCK, "lock error"},
};

// Subfolders such as template are not listed, hidden files are, and sorting by name lets two
// listings be compared directly.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

class DiskFault : public testing::TestWithParam<std::tuple<size_t, size_t>>
{
};

} // namespace

TEST_P(DiskFault, EveryFailedStepIsReportedAndLeavesTheFileAsItWas)
{
    const Operation& op = kOperations[std::get<0>(GetParam())];
    const Fault& fault = kFaults[std::get<1>(GetParam())];
    SCOPED_TRACE(testing::Message() << op.name << ", " << fault.name);
    bool reachedTheEnd = false;
    int faults = 0;
    // Pass nth fails the nth call of the fault's kind. An operation that makes three such calls
    // fails in passes 1 to 3 and gets through in pass 4, leaving faults at 3. The limit of 1000
    // keeps an operation that never gets through from looping forever.
    for (int nth = 1; nth <= 1000 && !reachedTheEnd; ++nth) {
        SCOPED_TRACE(nth);
        TestFolders folders;
        const QString folder = folders.workDir();
        // Has to exist before prepare, because a SQLite connection keeps the VFS it was opened
        // with and the unit-price connection is opened there.
        FaultVfs vfs;
        const QString path = op.prepare(folder);
        const QStringList before = FaultVfs::contents(path);
        const QStringList filesBefore = filesIn(folder);

        vfs.failAt(fault.call, nth, fault.code);
        const bool succeeded = op.run(folder);
        reachedTheEnd = !vfs.fired();
        vfs.disarm();
        // Closes the unit-price connection before the file is examined; for the other operations
        // the pointer is already null.
        priceFile.reset();

        if (reachedTheEnd) {
            // With no fault met the operation must succeed, otherwise the failures in earlier
            // passes would prove nothing about the fault.
            EXPECT_TRUE(succeeded);
            break;
        }
        ++faults;
        EXPECT_FALSE(succeeded);
        EXPECT_EQ(FaultVfs::contents(path), before);
        // Nothing new beside it either: no half-made copy, no temporary file
        // (a journal a failed rollback left is rolled back and removed by the
        // check above).
        EXPECT_EQ(filesIn(folder), filesBefore);
        // Stops at the first bad pass, so later ones do not repeat the same failure.
        if (HasFailure())
            return;
    }
    EXPECT_TRUE(reachedTheEnd);
    // An operation that never makes this kind of call would end in pass 1 with nothing tested;
    // this makes that a failure.
    EXPECT_GT(faults, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, DiskFault,
    testing::Combine(testing::Range(size_t(0), std::size(kOperations)),
                     testing::Range(size_t(0), std::size(kFaults))),
    [](const testing::TestParamInfo<DiskFault::ParamType>& info) {
        std::string name = std::string(kOperations[std::get<0>(info.param)].name) + "_" +
                           kFaults[std::get<1>(info.param)].name;
        // Test names may hold only letters, digits and underscores: "design-document save" with
        // "full disk" becomes design_document_save_full_disk. Operation names must therefore still
        // differ after the replacement.
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    });
