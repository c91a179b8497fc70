/*
 * Checks that a download either replaces its target completely or leaves it untouched with a
 * message naming the cause. Most tests go through CNetService::DownLoad_File_BinFile, which works
 * on the NetTransfer set in the fixture, against a loopback server that can fail on demand.
 * Network faults, disk faults and a cancel are each provoked in turn, and the target is compared
 * byte for byte afterwards. The last test leaves transfers aside and checks how net::serverAddress
 * builds an address from the ini setting.
 */
#include "net/core/CNetService.h"
#include "net/core/NetServer.h"
#include "net/core/NetTransfer.h"

#include "DownloadServer.h"
#include "FailingDisk.h"

#include <QDir>
#include <QTcpServer>
#include <QTimer>

#include <cerrno>
#include <gtest/gtest.h>

namespace {

using net::NetTransfer;
using Fault = LoopbackHttpServer::Fault;

// Starts each test with a target file of known content, so that both a replacement and an unwanted
// change can be seen.
class NetTransferTest : public ::testing::Test
{
protected:
    NetTransferTest()
    {
        // The time-out is short, in milliseconds, so that the stalled transfer in the failure
        // table ends soon.
        inet.setTransferTimeout(400);
        service.ctlInet(&inet);
        target = QDir(download.state.folders().workDir()).filePath("keihi.inf");
        ProgramState::writeBytes(target, "the previous file\r\n");
    }

    QString address(const QString& path) const { return download.server.baseUrl() + path; }

    // Hidden files are listed too, since a temporary file left behind might have a name starting
    // with a dot.
    QStringList filesBesideTarget() const
    {
        return QDir(download.state.folders().workDir())
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // The server state comes first because the constructor takes the work folder from it, and it
    // is destroyed last, after the transfer and the service that use it.
    DownloadServer download;
    NetTransfer inet;
    CNetService service;
    QString target;
};

TEST_F(NetTransferTest, ACompleteTransferReplacesTheTargetAndLeavesNothingBeside)
{
    const QByteArray body(300000, 'k');
    download.server.setFile("/Keihiinf/keihi.inf", body);
    EXPECT_EQ(service.DownLoad_File_BinFile(address("/Keihiinf/keihi.inf"), target), 0);
    EXPECT_EQ(service.errmsg(), QString());
    EXPECT_EQ(DownloadServer::bytesOf(target), body);
    EXPECT_EQ(filesBesideTarget(), QStringList{"keihi.inf"});
}

// Every failure leaves the target as it was, byte for byte, and says what
// went wrong.
TEST_F(NetTransferTest, EachFailureKeepsTheTargetAndSaysWhy)
{
    // Listening once and closing again yields a port number on which nothing answers, so the
    // connection is refused without guessing a free port.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString refusedAddress =
        QStringLiteral("http://127.0.0.1:%1/keihi.inf").arg(closed.serverPort());
    closed.close();

    // A second server speaks TLS with the test certificate, which the transfer is expected to
    // reject although the requested file exists there.
    LoopbackHttpServer tls;
    ASSERT_TRUE(tls.listen(0, DownloadServer::certificate(), DownloadServer::key()));
    tls.setFile("/keihi.inf", "[工種]\r\n");

    download.server.setFault("/missing", Fault::NotFound);
    download.server.setFault("/broken", Fault::ServerError);
    download.server.setFault("/cut", Fault::CutShort);
    // At 3000 bytes this body stays under the limit of 4096 set below, so the row can only end as
    // cut short and not as too large.
    download.server.setFile("/cut", QByteArray(3000, 'c'));
    download.server.setFault("/stall", Fault::Stall);
    // 5000 bytes exceed the limit of 4096 by themselves, without any fault set on the path.
    download.server.setFile("/large", QByteArray(5000, 'l'));

    const struct
    {
        const char* name;
        QString address;
        int number;
        const char* says;
    } cases[] = {
        {"404", address("/missing"), net::HttpStatus, "HTTPステータス 404"},
        {"500", address("/broken"), net::HttpStatus, "HTTPステータス 500"},
        {"body cut short", address("/cut"), net::Truncated, "途中で切れました"},
        {"stall past the time-out", address("/stall"), net::Timeout, "応答がありません"},
        {"larger than the cap", address("/large"), net::TooLarge, "大きすぎます"},
        {"nothing listening", refusedAddress, net::Refused, "接続できません"},
        {"untrusted certificate", tls.baseUrl() + "/keihi.inf", net::Untrusted, "証明書が信頼できません"},
        {"plain HTTP to another host", "http://192.0.2.1/keihi.inf", net::BadServer, "HTTPS"},
        {"not an address", "keihi.inf", net::BadServer, "アドレス"},
    };
    // The limit is set on the shared transfer and so holds for each row of the table.
    inet.setSizeLimit(4096);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The target is written only once, by the fixture, so each row also relies on the rows
        // before it having left the file alone.
        EXPECT_EQ(service.DownLoad_File_BinFile(c.address, target), c.number);
        EXPECT_TRUE(service.errmsg().contains(QString::fromUtf8(c.says)))
            << service.errmsg().toStdString();
        // The message ends in a blank line, ready for a caller to add more text below it.
        EXPECT_TRUE(service.errmsg().endsWith("\n\n"));
        EXPECT_EQ(DownloadServer::bytesOf(target), QByteArray("the previous file\r\n"));
        EXPECT_EQ(filesBesideTarget(), QStringList{"keihi.inf"});
    }
    // No request reached the server for the refused addresses.
    EXPECT_FALSE(download.server.requests().contains("/keihi.inf"));
}

// A disk that fills or fails under the download is told as such, even for a
// body small enough to sit in a write buffer, and the old file stays.
TEST_F(NetTransferTest, AFailingDiskKeepsTheTargetAndNamesTheCause)
{
    // The sizes run from 100 to 300,000 bytes because a small body may stay in a buffer and meet
    // the full disk only when flushed, while a large one fails during the transfer. ENOSPC is
    // expected as 61 and EIO as 57, whether the write or the sync reports it.
    const struct
    {
        int errorCode;
        qint64 size;
        FailingDisk::Call call;
        int number;
        const char* says;
    } cases[] = {
        {ENOSPC, 100, FailingDisk::Call::Write, 61, "ディスクの空き容量が不足しています"},
        {ENOSPC, 15'000, FailingDisk::Call::Write, 61, "ディスクの空き容量が不足しています"},
        {ENOSPC, 300'000, FailingDisk::Call::Write, 61, "ディスクの空き容量が不足しています"},
        {EIO, 4'000, FailingDisk::Call::Write, 57, "デバイス I/O エラーです"},
        {ENOSPC, 100, FailingDisk::Call::Sync, 61, "ディスクの空き容量が不足しています"},
        {EIO, 100, FailingDisk::Call::Sync, 57, "デバイス I/O エラーです"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "errno " << c.errorCode << ", " << c.size << " bytes"
                                        << (c.call == FailingDisk::Call::Sync ? " at sync" : ""));
        download.server.setFile("/Keihiinf/keihi.inf", QByteArray(c.size, 'k'));
        // The object lives for one pass of the loop, so the fault of one row has ended before the
        // next row sets its own.
        const FailingDisk disk(download.state.folders().workDir(), c.errorCode, 10, c.call);
        EXPECT_EQ(service.DownLoad_File_BinFile(address("/Keihiinf/keihi.inf"), target), c.number);
        EXPECT_TRUE(service.errmsg().contains(QString::fromUtf8(c.says)))
            << service.errmsg().toStdString();
        // Proves that the disk fault was really hit; without it, an error from elsewhere could
        // pass for the expected one.
        EXPECT_GT(disk.failures(), 0);
        EXPECT_EQ(DownloadServer::bytesOf(target), QByteArray("the previous file\r\n"));
        EXPECT_EQ(filesBesideTarget(), QStringList{"keihi.inf"});
    }
}

TEST_F(NetTransferTest, ACancelEndsTheTransferAsCancelled)
{
    // Raises the fixture's 400 ms to 30 seconds, so that the cancel after 100 ms ends the stalled
    // transfer and a slow machine does not run into the time-out first.
    inet.setTransferTimeout(30000);
    download.server.setFault("/stall", Fault::Stall);
    struct Canceller : net::TransferObserver
    {
        void transferStarted(NetTransfer& transfer) override
        {
            // The timer fires while the download call is still waiting, which works only because
            // the transfer keeps the event loop running. The reference stays valid, as the
            // transfer is a fixture member.
            QTimer::singleShot(100, [&transfer] { transfer.cancel(); });
            ++started;
        }
        void transferProgress(qint64, qint64) override {}
        void transferFinished() override { ++finished; }
        int started = 0;
        int finished = 0;
    } observer;
    // The observer is a local object, so no transfer may run on this fixture's NetTransfer once
    // the test body has ended.
    inet.setObserver(&observer);
    EXPECT_EQ(service.DownLoad_File_BinFile(address("/stall"), target), net::Cancelled);
    EXPECT_TRUE(service.errmsg().contains(QStringLiteral("取り消されました")));
    // A cancelled transfer still reports its end, so start and finish come in a pair and an
    // observer can clean up in transferFinished().
    EXPECT_EQ(observer.started, 1);
    EXPECT_EQ(observer.finished, 1);
    EXPECT_FALSE(inet.isRunning());
    EXPECT_EQ(DownloadServer::bytesOf(target), QByteArray("the previous file\r\n"));
}

TEST(NetServer, TheSettingGivesTheAddressOrSaysWhatIsWrong)
{
    ProgramState state;
    // The lambda returns nothing, which ASSERT_TRUE requires; a failed assertion leaves only the
    // lambda and not the test.
    const auto set = [&](const QString& value) {
        ASSERT_TRUE(ini::writeValue(state.systemIni(), "Download", "Server", value));
    };
    // Plain HTTP is accepted for the two loopback names but refused for another host, as are FTP
    // and a setting with a query. A base path of /vrk/ is kept without doubling its slash. Path
    // segments are encoded one by one, so "50% 増" becomes "50%25%20%E5%A2%97".
    const struct
    {
        const char* setting;
        QStringList segments;
        int number;
        const char* url;
    } cases[] = {
        {"", {"Keihiinf", "keihi.inf"}, net::NoServer, ""},
        {"https://dl.example.jp", {"Keihiinf", "keihi.inf"}, 0,
         "https://dl.example.jp/Keihiinf/keihi.inf"},
        {"https://dl.example.jp/vrk/", {"vantro_download_tanka", "tankainfo.inf"}, 0,
         "https://dl.example.jp/vrk/vantro_download_tanka/tankainfo.inf"},
        {"http://127.0.0.1:8044", {"Kisotan", "東京都", "50% 増", "Tan.ktd"}, 0,
         "http://127.0.0.1:8044/Kisotan/%E6%9D%B1%E4%BA%AC%E9%83%BD/50%25%20%E5%A2%97/Tan.ktd"},
        {"http://localhost:8044", {"Kisotan", "kisotan.inf"}, 0,
         "http://localhost:8044/Kisotan/kisotan.inf"},
        {"http://dl.example.jp", {"Keihiinf", "keihi.inf"}, net::BadServer, ""},
        {"ftp://dl.example.jp", {"Keihiinf", "keihi.inf"}, net::BadServer, ""},
        {"https://dl.example.jp/?a=1", {"Keihiinf", "keihi.inf"}, net::BadServer, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        set(QString::fromUtf8(c.setting));
        // A new URL for each row means that the empty result expected on failure cannot be hidden
        // by an address from the row before.
        QUrl url;
        const net::TransferResult result = net::serverAddress(c.segments, url);
        EXPECT_EQ(result.number, c.number);
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), QString::fromUtf8(c.url));
        // Each refusal names the ini entry, so the user knows which setting to correct.
        if (c.number != 0) {
            EXPECT_TRUE(result.description.contains("Vrk.ini [Download] Server"));
        }
    }
    set("");
    QUrl url;
    EXPECT_EQ(net::serverAddress({"x"}, url).description,
              QStringLiteral("ダウンロードサーバが設定されていません（Vrk.ini [Download] Server）"));
}

} // namespace
