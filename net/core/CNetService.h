#pragma once

#include "net/core/NetTransfer.h"

#include <QList>
#include <QString>

#include <memory>

class QTemporaryDir;

// The downloads of the main program from the maker's server: the
// announcements, the list of unit-price sets with the three databases of one
// set, and one address into one file for the other downloads.
//
// Every method returns 0 on success, -1 for a damaged file and otherwise the
// number of the failed transfer or file operation, with the message in errmsg.
// Files are fetched into a private folder of the service under the system
// root's Temp, which goes with the service; a target is replaced only by a
// complete transfer.
class CNetService
{
public:
    CNetService();
    ~CNetService();
    CNetService(const CNetService&) = delete;
    CNetService& operator=(const CNetService&) = delete;

    // The transfer every request goes through; the caller keeps it.
    void ctlInet(net::NetTransfer* inet) { inet_ = inet; }

    [[nodiscard]] QString NetTankaInfo() const { return tankaInfo_; }
    [[nodiscard]] int NetTankaKanriCnt() const { return int(kanri_.size()); }
    // Records of the set list from 1; "" outside.
    [[nodiscard]] QString NetTankahKanri_no(int i) const;
    [[nodiscard]] QString NetTankakanri_title(int i) const;
    [[nodiscard]] QString NetTankakanri_folder(int i) const;
    [[nodiscard]] QString DownloadTankaTitle() const { return downloadTitle_; }
    [[nodiscard]] QString DownloadFileName_Jkt() const { return fileJkt_; }
    [[nodiscard]] QString DownloadFileName_Seko() const { return fileSeko_; }
    [[nodiscard]] QString DownloadFileName_Kiso() const { return fileKiso_; }
    [[nodiscard]] QString errmsg() const { return errmsg_; }
    [[nodiscard]] bool flgConnect() const { return flgConnect_; }

    int GetTankaInfo();
    int GetTankaKanri();
    // Chooses record i of the set list for TankaDownLoad; false, choosing
    // nothing, for a record that is not there or whose folder could leave
    // its place in the address.
    bool SetDownloadTanka(int i);
    int TankaDownLoad();
    // The address into the file, replacing it only once the whole body has
    // come; on failure the file stays as it was. A body larger than
    // sizeLimit (or than the transfer's own limit) is refused as too large.
    int DownLoad_File_BinFile(const QString& address, const QString& filePath,
                              qint64 sizeLimit = net::SizeLimit);

    // The address of the path segments below the server, or "" with errmsg
    // set and the number in result.
    QString ServerAddress(const QStringList& segments, int& result);

    // The private folder the downloads go to; made on first use.
    [[nodiscard]] QString TempFolder();

private:
    struct KanriRec
    {
        QString no;
        QString title;
        QString folder;
    };

    int fail(const net::TransferResult& result);
    [[nodiscard]] net::NetTransfer& inet();

    net::NetTransfer* inet_ = nullptr;
    std::unique_ptr<net::NetTransfer> ownInet_;
    std::unique_ptr<QTemporaryDir> temp_;
    QString tankaInfo_;
    QList<KanriRec> kanri_;
    QString downloadFolder_;
    QString downloadTitle_;
    QString fileJkt_;
    QString fileSeko_;
    QString fileKiso_;
    QString errmsg_;
    bool flgConnect_ = false;
};
