/*
 * Drives CNetService against a loopback HTTP server and checks return codes, Japanese messages and
 * the data kept afterwards. Each test first puts files or faults on the server, then calls the
 * service, which fetches through the NetTransfer handed to it by ctlInet(). The set tests depend
 * on order: the list has to be read before a set can be chosen, and a set chosen before its files
 * can be downloaded.
 */
#include "net/core/CNetService.h"
#include "net/core/NetTransfer.h"

#include "DownloadServer.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using Fault = LoopbackHttpServer::Fault;

// The members are built in declaration order and destroyed in reverse, so the service goes before
// the transfer whose address it was given.
class CNetServiceTest : public ::testing::Test
{
protected:
    CNetServiceTest() { service.ctlInet(&inet); }

    // Encodes the text as code page 932 before serving it, so the service has to decode the bytes
    // itself.
    void serveText(const QString& path, const QString& text)
    {
        download.server.setFile(path, DownloadServer::cp932(text));
    }

    DownloadServer download;
    net::NetTransfer inet;
    CNetService service;
};

TEST_F(CNetServiceTest, TheAnnouncementsFollowTheirMarkerLine)
{
    // A body with nothing after the marker counts as a good, empty announcement with result 0,
    // while a marker in other letter case gives -1. The second row joins the marker and its LF as
    // raw bytes, outside cp932().
    const struct
    {
        const char* name;
        QByteArray body;
        int result;
        const char* shown;
    } cases[] = {
        {"CR LF", DownloadServer::cp932("vrk5net\n本日のお知らせ\n二行目"), 0,
         "本日のお知らせ\r\n二行目"},
        {"LF alone", "vrk5net\n" + DownloadServer::cp932("お知らせ"), 0, "お知らせ"},
        {"marker only", "vrk5net", 0, ""},
        {"marker in capitals", DownloadServer::cp932("VRK5NET\nお知らせ"), -1, ""},
        {"an error page", "<html><body>Service unavailable</body></html>", -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        download.server.setFile("/vantro_download_tanka/tankainfo.inf", c.body);
        // A new service for each row keeps the text, message and connect flag of one row from
        // deciding the next.
        CNetService fresh;
        fresh.ctlInet(&inet);
        EXPECT_EQ(fresh.GetTankaInfo(), c.result);
        EXPECT_EQ(fresh.NetTankaInfo(), QString::fromUtf8(c.shown));
        EXPECT_EQ(fresh.errmsg(), c.result == 0 ? QString() : QStringLiteral("ファイルが壊れています"));
        // Fetched, so the reminder to disconnect is due even for a bad file.
        EXPECT_TRUE(fresh.flgConnect());
    }
}

TEST_F(CNetServiceTest, AnAnnouncementThatCannotBeFetchedSaysSoAndConnectsNothing)
{
    download.server.setFault("/vantro_download_tanka/tankainfo.inf", Fault::NotFound);
    EXPECT_EQ(service.GetTankaInfo(), net::HttpStatus);
    EXPECT_TRUE(service.errmsg().startsWith(
        QStringLiteral("単価情報のダウンロードでエラーが発生しました\n\nサーバがエラーを返しました")));
    EXPECT_FALSE(service.flgConnect());

    // An empty server setting has to give NoServer even though this service was never handed a
    // transfer.
    download.setServer(QString());
    CNetService unset;
    EXPECT_EQ(unset.GetTankaInfo(), net::NoServer);
    EXPECT_EQ(unset.errmsg(), QStringLiteral("単価情報のダウンロードでエラーが発生しました\n\n"
                                             "ダウンロードサーバが設定されていません"
                                             "（Vrk.ini [Download] Server）\n\n"));
    EXPECT_FALSE(unset.flgConnect());
}

TEST_F(CNetServiceTest, TheSetListIsReadAfterItsMarker)
{
    const QString list = "/vantro_download_tanka/tankakanri.inf";
    // The marker alone is a valid list of no sets, so the result is 0 and the count is 0.
    serveText(list, "\"vrk5net\"\n");
    EXPECT_EQ(service.GetTankaKanri(), 0);
    EXPECT_EQ(service.NetTankaKanriCnt(), 0);
    EXPECT_TRUE(service.flgConnect());

    // The comma inside the quoted title must not split the field, and the unquoted 2 is accepted
    // as a number. Entries are counted from 1, so index 3 of two entries gives an empty string.
    serveText(list, "\"vrk5net\"\n\"1\",\"標準単価, 令和6年度\",\"std01\"\n2,\"東京\",\"tokyo\"\n");
    EXPECT_EQ(service.GetTankaKanri(), 0);
    ASSERT_EQ(service.NetTankaKanriCnt(), 2);
    EXPECT_EQ(service.NetTankahKanri_no(1), "1");
    EXPECT_EQ(service.NetTankakanri_title(1), "標準単価, 令和6年度");
    EXPECT_EQ(service.NetTankakanri_folder(1), "std01");
    EXPECT_EQ(service.NetTankakanri_folder(2), "tokyo");
    EXPECT_EQ(service.NetTankakanri_title(3), QString());
    // The local copy goes once read.
    EXPECT_TRUE(QDir(service.TempFolder()).isEmpty());
    EXPECT_TRUE(service.TempFolder().startsWith(VrkDec::gTempPath + "/"));

    // The two entries read before must be gone after a failed read: the count falls from 2 to 0.
    serveText(list, "\"VRK5NET\"\n\"1\",\"a\",\"b\"\n");
    EXPECT_EQ(service.GetTankaKanri(), -1);
    EXPECT_EQ(service.errmsg(), QStringLiteral("単価管理ファイルが壊れています"));
    EXPECT_EQ(service.NetTankaKanriCnt(), 0);

    // The second row lacks its folder field. The complete first row is dropped with it, so the
    // count is 0 and not 1.
    serveText(list, "\"vrk5net\"\n\"1\",\"a\",\"b\"\n\"2\",\"c\"\n");
    EXPECT_EQ(service.GetTankaKanri(), 62);
    EXPECT_EQ(service.NetTankaKanriCnt(), 0);

    download.server.setFault(list, Fault::NotFound);
    EXPECT_NE(service.GetTankaKanri(), 0);
    EXPECT_TRUE(service.errmsg().startsWith(
        QStringLiteral("単価管理データのダウンロードでエラーが発生しました\n\n")));
}

TEST_F(CNetServiceTest, ASetIsFetchedWholeOrTheFailureNamesItsKind)
{
    // The second entry is listed like the first, but its folder ".." would lead out of the
    // download directory, so choosing it is refused below.
    serveText("/vantro_download_tanka/tankakanri.inf",
              "\"vrk5net\"\n\"1\",\"標準\",\"std01\"\n\"2\",\"悪い\",\"..\"\n");
    ASSERT_EQ(service.GetTankaKanri(), 0);
    // No set has been chosen yet, so a download gives -1.
    EXPECT_EQ(service.TankaDownLoad(), -1);
    EXPECT_FALSE(service.SetDownloadTanka(2));
    EXPECT_FALSE(service.SetDownloadTanka(3));
    ASSERT_TRUE(service.SetDownloadTanka(1));
    EXPECT_EQ(service.DownloadTankaTitle(), "標準");

    download.server.setFile("/vantro_download_tanka/std01/Tan.jkd", "jkd");
    // The files are fetched in the order jkd, std, ktd. With the second one failing, the first
    // stays on disk, the names of the other two are empty and the third is never requested.
    download.server.setFault("/vantro_download_tanka/std01/Tan.std", Fault::NotFound);
    download.server.setFile("/vantro_download_tanka/std01/Tan.ktd", "ktd");
    EXPECT_EQ(service.TankaDownLoad(), net::HttpStatus);
    EXPECT_TRUE(service.errmsg().startsWith(
        QStringLiteral("施工単価のダウンロードでエラーが発生しました\n\n")));
    EXPECT_TRUE(QFileInfo(service.DownloadFileName_Jkt()).isFile());
    EXPECT_EQ(service.DownloadFileName_Seko(), QString());
    EXPECT_EQ(service.DownloadFileName_Kiso(), QString());
    EXPECT_FALSE(download.server.requests().contains("/vantro_download_tanka/std01/Tan.ktd"));

    download.server.setFile("/vantro_download_tanka/std01/Tan.std", "std");
    // The fault has to be lifted as well as the file supplied before the same set can be
    // downloaded again without choosing it anew.
    download.server.faultsClearFor("/vantro_download_tanka/std01/Tan.std");
    EXPECT_EQ(service.TankaDownLoad(), 0);
    EXPECT_EQ(DownloadServer::bytesOf(service.DownloadFileName_Seko()), QByteArray("std"));
    EXPECT_EQ(DownloadServer::bytesOf(service.DownloadFileName_Kiso()), QByteArray("ktd"));
    EXPECT_TRUE(service.flgConnect());
}

} // namespace
