/*
 * Loads the shipped program and client settings into a scratch installation and checks the values
 * the job code reads from them. The files must be in place before InitPaths runs, since it takes
 * title, mode and shared password from them. Captions, current job and tables are then read
 * through the same global paths, and the test ends by checking that no message was shown.
 */
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "base/core/CCodeHdr.h"
#include "base/core/CFolTbl.h"
#include "base/core/VrkDBIO.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "job/core/VrkTblFileIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include "SourceTree.h"

namespace {

QString dataDir()
{
    return shippedData(QString());
}

void copyAll(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir source(from);
    // Files directly in the folder are copied; subfolders are not followed.
    for (const QString& name : source.entryList(QDir::Files)) {
        if (name == QStringLiteral("CMakeLists.txt"))
            continue;
        // QFile::copy refuses to replace an existing file, so one already put there has to go
        // first.
        QFile::remove(to + u'/' + name);
        // A failed ASSERT leaves just this helper; the calling test goes on with the files copied
        // so far.
        ASSERT_TRUE(QFile::copy(source.filePath(name), to + u'/' + name)) << qPrintable(name);
    }
}

} // namespace

TEST(ShippedSettings, ProgramAndClientFilesReadAsIntended)
{
    ProgramState state;
    ScriptedMessages messages;
    copyAll(dataDir() + QStringLiteral("/program"), state.programDir());
    copyAll(dataDir() + QStringLiteral("/client"), VrkDec::gCliPath);
    VrkDec::InitPaths();

    EXPECT_EQ(VrkDec::gTitle, QStringLiteral("翠嶺"));
    EXPECT_EQ(VrkDec::gVariantMode, 0);
    EXPECT_EQ(VrkDBIO::SharedPassword(), QStringLiteral("dozoruz"));
    qint32 digits = 0;
    ASSERT_TRUE(VrkIniFileIO::CodeMinDigits(3, 2, digits));
    EXPECT_EQ(digits, 9);
    CCodeHdr captions;
    // Kind 0 fills in the caption file's path, which Read needs.
    VrkIniFileIO::GetIniFileName(0, captions.FileName);
    ASSERT_TRUE(captions.Read());
    // The letters as the starter prices and the price book use them.
    EXPECT_EQ(captions.GetComment(QStringLiteral("S0000001")), QStringLiteral("建設物価"));
    EXPECT_EQ(captions.GetComment(QStringLiteral("T000000010")), QStringLiteral("労務"));
    EXPECT_EQ(captions.GetComment(QStringLiteral("U000000010")), QStringLiteral("資材"));
    EXPECT_TRUE(captions.GetComment(QStringLiteral("V000000010")).startsWith(u"機械"));
    EXPECT_EQ(captions.GetComment(QStringLiteral("Z1")), QStringLiteral("市場単価"));
    EXPECT_EQ(captions.GetComment(QStringLiteral("A0000001")), QStringLiteral("土工"));
    // Each single letter needs a caption of its own; the text of four asterisks counts as none.
    for (const QChar letter : QStringLiteral("STUVWXYZABCDEFGHIJKLMNOP")) {
        const QString caption = captions.GetComment(QString(letter));
        EXPECT_FALSE(caption.isEmpty() || caption == u"****") << letter.toLatin1();
    }

    // The seed's current job names the first sample job under the placeholder
    // that the first run replaces.
    QString folder;
    QString name;
    ASSERT_TRUE(VrkIniFileIO::CurrentKoji(3, folder, name));
    EXPECT_EQ(name, QStringLiteral("sample1"));

    (void)VrkTblFileIO::ReadAllTables();
    // These counts stand in for the discarded result of ReadAllTables: a table that was not read
    // would fail its check where rows are expected.
    EXPECT_TRUE(VrkDec::gTaniMeiTbl.Item.contains(QStringLiteral("箇所")));
    EXPECT_TRUE(VrkDec::gTaniMeiTbl.Item.contains(QStringLiteral("m3")));
    EXPECT_GT(VrkDec::gTekiyoTbl.Cnt(), 0);
    EXPECT_GT(VrkDec::gKjkbnTbl.Cnt(), 0);
    EXPECT_EQ(VrkDec::gTantoTbl.Cnt(), 0);
    EXPECT_EQ(VrkDec::gKaishaTbl.Cnt(), 1);
    EXPECT_EQ(VrkDec::gPasswordTbl.Cnt(), 0);
    // ASSERT, because the next lines index the first row.
    ASSERT_EQ(VrkDec::gFolTbl.gyo.size(), 1);
    EXPECT_EQ(VrkDec::gFolTbl.gyo[0].Title, QStringLiteral("標準単価"));
    EXPECT_EQ(VrkDec::gFolTbl.gyo[0].kisotanfol, QStringLiteral("<PROGRAM>/Kisotan"));
    EXPECT_EQ(messages.count(), 0) << qPrintable(messages.lastPrompt());
}
