#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/JktMerge.h"
#include "conditional/core/UntenSonryoMerge.h"
#include "job/core/VrkKojiBackup.h"
#include "job/core/VrkTankaCopy.h"
#include "job/core/VrkTblBackup.h"
#include "pricemaint/core/TanSrhFiles.h"
#include "pricemaint/core/TanSrhQuery.h"
#include "report/core/OstrelSub.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kProgram = QStringLiteral(VRK_PROGRAM_FOLDER);

// A copy of a shipped file under another name, for a reader that wants the
// name its kind has.
QString copyAs(const QString& shipped, const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    const QString copy = folder + u'/' + name;
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(kProgram + u'/' + shipped, copy)) << shipped.toStdString();
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return copy;
}

} // namespace

// No file the system ships is refused by a reader that takes such a file
// from outside: a check that refused one would refuse the user's own files,
// which the system writes alike. Each is taken as its reader takes it: the
// unit-price files and their templates by 単価変換 and the conditional merges,
// the sample jobs by the job restore, the classification
// and work-term tables by the table restore, the formats by the format load,
// the search file and its classification list by the search.
TEST(ShippedFiles, PassEveryCheckOfAFileFromOutside)
{
    ProgramState state;
    ScriptedMessages messages;
    const QString work = state.folders().workDir();

    const struct
    {
        int exetype;
        const char* file;
    } unitPrices[] = {{11, "Corvan/Tan.jkd"}, {12, "Sekotan/Tan.std"}, {13, "Kisotan/Tan.ktd"},
                      {11, "jkd.def"},        {12, "std.def"},         {13, "ktd.def"}};
    for (const auto& u : unitPrices) {
        SCOPED_TRACE(u.file);
        const QString folder = work + "/tanka/" + QString::fromUtf8(u.file).replace(u'/', u'_');
        (void)copyAs(QString::fromUtf8(u.file), folder, VrkTankaCopy::fileNameOf(u.exetype));
        EXPECT_EQ(VrkTankaCopy::sourceError(u.exetype, folder), QString());
    }

    const QString target = copyAs("jkd.def", work + "/target", "Tan.jkd");
    const QString corvan = copyAs("Corvan/Tan.jkd", work + "/corvan", "Tan.jkd");
    QString message;
    JktMerge tables(corvan, target);
    EXPECT_EQ(tables.Read(message), 0) << message.toStdString();
    for (const int kind : {1, 2}) {
        UntenSonryoMerge operations(corvan, target);
        EXPECT_EQ(operations.Read(kind, message), 0) << message.toStdString();
    }

    const QString jobs = work + "/jobs";
    QDir().mkpath(jobs);
    // The job templates hold no title: they are no jobs to restore.
    for (const char* job : {"Sample/sample1.qe5", "Sample/sample2.qe5"}) {
        SCOPED_TRACE(job);
        const QString name = QString::fromUtf8(job).section(u'/', -1).replace(u'.', u'_');
        const QString backup = copyAs(QString::fromUtf8(job), work + "/backup", name + ".qe5");
        EXPECT_EQ(VrkKojiBackup::restoreRefusal(backup, jobs), QString());
    }

    const QString tableBackup = work + "/VrkTblBackup";
    (void)copyAs("Dst/Bunrui.tb", tableBackup, "bunrui.tb");
    (void)copyAs("Vrk5cli-seed/KosyuYogo.tb", tableBackup, "kosyuyogo.tb");
    for (const VrkFileCopy::Failure& failure : VrkTblBackup::restoreTables(tableBackup, true)) {
        // The text tables are not in this backup folder.
        EXPECT_NE(failure.name, QStringLiteral("分類")) << failure.reason.toStdString();
        EXPECT_NE(failure.name, QStringLiteral("工種用語")) << failure.reason.toStdString();
    }

    for (const QString& name : OstrelSub::ListFormats(kProgram + "/Fmt")) {
        SCOPED_TRACE(name.toStdString());
        (void)copyAs("Fmt/" + name + ".Fmt", work + "/Fmt", name + ".Fmt");
        FmtRecord format;
        QString reason;
        EXPECT_EQ(OstrelSub::LoadFormatInto(work + "/Fmt", name, format, &reason), 0)
            << reason.toStdString();
    }

    const QStringList searchFiles = TanSrhFiles::names(kProgram);
    EXPECT_FALSE(searchFiles.isEmpty());
    for (const QString& name : searchFiles) {
        SCOPED_TRACE(name.toStdString());
        const QString path = TanSrhFiles::pathOf(kProgram, name);
        QString type;
        EXPECT_TRUE(TanSrhFiles::classificationType(path, VrkDBIO::SharedPassword(), type).ok());
        TanSrhFiles::Bunrui bunrui;
        EXPECT_TRUE(TanSrhFiles::readClassification(TanSrhFiles::classificationPath(kProgram, type),
                                                    VrkDBIO::SharedPassword(), bunrui)
                        .ok());
        TanSrhConditions everything;
        everything.byCode = true;
        everything.codeText = QStringLiteral("1");
        const auto found = TanSrhFiles::search(path, VrkDBIO::SharedPassword(),
                                               TanSrhQueryBuilder::build(everything));
        EXPECT_NE(found.status, TanSrhFiles::SearchResult::Status::Failed)
            << found.failure.description.toStdString();
    }
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
}
