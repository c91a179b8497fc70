/*
 * Drives the parameter download window against a loopback HTTP server and checks what it leaves in
 * the program folder. The fixture first puts both shipped parameter files in place. A test then
 * gives the server a copy with a changed version text, clicks the update button and compares
 * messages, window visibility and file bytes. Server content, faults and the window's settings
 * have to be in place before that click, because the assertions follow it directly.
 */
#include "net/core/NetTransfer.h"
#include "overhead/ui/frmVrkKeihiParamDownload.h"

#include "DownloadServer.h"
#include "ScriptedMessages.h"

#include <QDir>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using Fault = LoopbackHttpServer::Fault;
const QString Reminder = QStringLiteral("この先インターネットを使用しない場合は、切断してください");
// Opens the prompt of a failed fetch or a refused file; a failure to put the file in place opens
// with a different text, as the last test shows.
const QString DownloadError = QStringLiteral("ダウンロードでエラーが発生しました\n\n");

class KeihiParamDownloadTest : public ::testing::Test
{
protected:
    KeihiParamDownloadTest()
    {
        land = download.state.programDir() + "/keihi.inf";
        ProgramState::writeBytes(land, DownloadServer::bytesOf(shippedData("program/keihi.inf")));
        // The agriculture file as another installation may have spelled it.
        agriculture = download.state.programDir() + "/KEIHIN.INF";
        ProgramState::writeBytes(agriculture,
                                 DownloadServer::bytesOf(shippedData("program/keihiN.inf")));
    }

    // The server's file: the shipped one with another version text.
    static QByteArray newer(const QString& shipped)
    {
        QByteArray bytes = DownloadServer::bytesOf(shippedData("program/" + shipped));
        // The 8 is the length of "Version=", so "Version=X" becomes "Version=NEW X". The key must
        // be present: a miss returns -1 and the text would go in at offset 7.
        const qsizetype at = bytes.indexOf("Version=") + 8;
        return bytes.insert(at, "NEW ");
    }

    QStringList programFiles() const
    {
        // Hidden files are listed too, so a leftover temporary file would fail the comparison. The
        // sort is case-sensitive, which puts "KEIHIN.INF" and "Vrk.ini" before "keihi.inf".
        QStringList files = QDir(download.state.programDir()).entryList(QDir::Files | QDir::Hidden);
        files.sort();
        return files;
    }

    // Has to be complete before the constructor body runs, which builds both paths from its
    // program folder.
    DownloadServer download;
    ScriptedMessages messages;
    QString land;
    QString agriculture;
};

TEST_F(KeihiParamDownloadTest, TheAgricultureFileReplacesItsFileWhateverItsCaseAndNothingElse)
{
    const QByteArray landBefore = DownloadServer::bytesOf(land);
    download.server.setFile("/Keihiinf/keihin.inf", newer("keihiN.inf"));
    frmVrkKeihiParamDownload form;
    form.KeihiType(2);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("農林水産省経費ﾊﾟﾗﾒｰﾀﾀﾞｳﾝﾛｰﾄﾞ"));
    form.cmdKeihiUpdate->click();

    // Fatal on a mismatch, since both entries are indexed next.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.shown()[0].prompt, QStringLiteral("処理が正常に終了しました"));
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("農林水産省経費ﾊﾟﾗﾒｰﾀﾀﾞｳﾝﾛｰﾄﾞ"));
    EXPECT_EQ(messages.shown()[1].prompt, Reminder);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(DownloadServer::bytesOf(agriculture), newer("keihiN.inf"));
    EXPECT_EQ(DownloadServer::bytesOf(land), landBefore);
    // The upper-case name survives and no second, lower-case keihin.inf appears beside it,
    // although the request used the lower-case spelling.
    EXPECT_EQ(programFiles(), QStringList({"KEIHIN.INF", "Vrk.ini", "keihi.inf"}));
    EXPECT_EQ(download.server.requests(), QStringList{"/Keihiinf/keihin.inf"});
}

TEST_F(KeihiParamDownloadTest, AFreshWindowFetchesTheLandFile)
{
    download.server.setFile("/Keihiinf/keihi.inf", newer("keihi.inf"));
    // KeihiType is not called here, so this covers the window's default.
    frmVrkKeihiParamDownload form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("国土交通省経費ﾊﾟﾗﾒｰﾀﾀﾞｳﾝﾛｰﾄﾞ"));
    form.cmdKeihiUpdate->click();
    EXPECT_EQ(DownloadServer::bytesOf(land), newer("keihi.inf"));
    EXPECT_EQ(download.server.requests(), QStringList{"/Keihiinf/keihi.inf"});
}

// Whatever goes wrong, the program folder's file stays byte for byte, the
// message says why, and the window stays open for another try.
TEST_F(KeihiParamDownloadTest, EachFailureLeavesTheFileAndTheWindow)
{
    LoopbackHttpServer tls;
    ASSERT_TRUE(tls.listen(0, DownloadServer::certificate(), DownloadServer::key()));
    // A sound file, so that the certificate is the sole reason for refusal.
    tls.setFile("/Keihiinf/keihi.inf", newer("keihi.inf"));
    const QString path = "/Keihiinf/keihi.inf";
    download.server.setFile(path, newer("keihi.inf"));

    const struct
    {
        const char* name;
        std::function<void()> arrange;
        const char* says;
        // True where leaving the window afterwards brings up Reminder as a second message. Here
        // that is the case whose body arrived whole but failed the content check.
        bool reminder;
    } cases[] = {
        {"404", [&] { download.server.setFault(path, Fault::NotFound); },
         "サーバがエラーを返しました（HTTPステータス 404）", false},
        {"body cut short", [&] { download.server.setFault(path, Fault::CutShort); },
         "ダウンロードが途中で切れました", false},
        {"stall past the time-out", [&] { download.server.setFault(path, Fault::Stall); },
         "応答がありません", false},
        {"error page with status 200", [&] { download.server.setFault(path, Fault::ErrorPage200); },
         "経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが不正です ==> [工種]", true},
        // A sound file behind a megabyte of sections: far more than any
        // parameter file holds, refused before the check reads it.
        {"larger than a parameter file can be",
         [&] {
             QByteArray bytes;
             // The filler alone passes 1,048,576 bytes, so the limit is exceeded even before the
             // sound file is appended.
             for (int i = 0; bytes.size() <= 1024 * 1024; ++i)
                 bytes += "[s" + QByteArray::number(i) + "]\r\ncnt=1\r\n";
             download.server.setFile(path, bytes + newer("keihi.inf"));
         },
         "ファイルが大きすぎます（上限1MB）", false},
        {"untrusted certificate", [&] { download.setServer(tls.baseUrl()); },
         "サーバの証明書が信頼できません", false},
        {"no server setting", [&] { download.setServer(QString()); },
         "ダウンロードサーバが設定されていません（Vrk.ini [Download] Server）", false},
    };
    const QByteArray before = DownloadServer::bytesOf(land);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets faults and the server address but not the served file. The oversized case leaves
        // its file behind, so the cases after it must not fetch from this server, or must set the
        // file again.
        download.server.faultsClearFor(path);
        download.setServer(download.server.baseUrl());
        // Runs after the reset, which would otherwise undo an address set by the case.
        c.arrange();
        messages.clear();
        frmVrkKeihiParamDownload form;
        // Kept short so that the stalled case ends quickly.
        form.Inet().setTransferTimeout(300);
        form.show();
        form.cmdKeihiUpdate->click();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.lastPrompt().startsWith(DownloadError)) << messages.lastPrompt().toStdString();
        EXPECT_TRUE(messages.lastPrompt().contains(QString::fromUtf8(c.says)))
            << messages.lastPrompt().toStdString();
        EXPECT_EQ(messages.shown().last().icon, msg::Icon::Critical);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(DownloadServer::bytesOf(land), before);
        EXPECT_EQ(programFiles(), QStringList({"KEIHIN.INF", "Vrk.ini", "keihi.inf"}));
        form.cmdExit->click();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(messages.count(), c.reminder ? 2 : 1);
    }
}

TEST_F(KeihiParamDownloadTest, AFileThatCannotBeReplacedGivesTheReasonAndStaysAsItWas)
{
    // Something in the way of the replacement: a folder under the file's name.
    QFile::remove(land);
    // A folder at the path makes the download succeed and the replacement fail.
    ASSERT_TRUE(QDir().mkpath(land));
    download.server.setFile("/Keihiinf/keihi.inf", newer("keihi.inf"));
    frmVrkKeihiParamDownload form;
    form.show();
    form.cmdKeihiUpdate->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.lastPrompt().startsWith(QStringLiteral("エラーが発生しました\n\n")));
    // Longer than the fixed opening means a reason follows, whatever its wording.
    EXPECT_GT(messages.lastPrompt().size(), QStringLiteral("エラーが発生しました\n\n").size());
    EXPECT_TRUE(QFileInfo(land).isDir());
    EXPECT_TRUE(form.isVisible());
    form.close();
}

} // namespace
