/*
 * Fetches the announcements, the list of unit-price sets and the three databases of a chosen set
 * from the server, and keeps the results in the object for its getters. The calls for a set build
 * on each other: GetTankaKanri fills the list, SetDownloadTanka picks a record of it, and
 * TankaDownLoad fetches that record's files. Addresses come from ServerAddress, and files arrive
 * through DownLoad_File_BinFile in a temporary folder. Failures pass through one shared message,
 * which the outer methods extend with a heading.
 */
#include "net/core/CNetService.h"

#include "job/core/VrkDec.h"
#include "net/core/NetServer.h"
#include "platform/io/FileWrite.h"
#include "platform/paths/Paths.h"
#include "platform/text/Cp932.h"
#include "platform/text/SeqRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Both the announcements and the set list must begin with this text; it is how a wrong or damaged
// reply is told from a real one.
const QString Marker = QStringLiteral("vrk5net");
const QString TankaFolder = QStringLiteral("vantro_download_tanka");
const QString DownloadError = QStringLiteral("のダウンロードでエラーが発生しました");
constexpr int FileAccessError = 75;

} // namespace

CNetService::CNetService() = default;
// Defined here and not in the header, because destroying the unique_ptr to QTemporaryDir needs the
// complete type, which the header only declares.
CNetService::~CNetService() = default;

QString CNetService::NetTankahKanri_no(int i) const
{
    // Callers count from 1 and the list from 0, hence i - 1; the test before it keeps 0 and
    // anything past the end from reaching the list.
    return i >= 1 && i <= kanri_.size() ? kanri_[i - 1].no : QString();
}

QString CNetService::NetTankakanri_title(int i) const
{
    return i >= 1 && i <= kanri_.size() ? kanri_[i - 1].title : QString();
}

QString CNetService::NetTankakanri_folder(int i) const
{
    return i >= 1 && i <= kanri_.size() ? kanri_[i - 1].folder : QString();
}

net::NetTransfer& CNetService::inet()
{
    // A transfer given through ctlInet has priority. Without one, the service makes its own on
    // first use and keeps it for later requests.
    if (inet_)
        return *inet_;
    if (!ownInet_)
        ownInet_ = std::make_unique<net::NetTransfer>();
    return *ownInet_;
}

int CNetService::fail(const net::TransferResult& result)
{
    // The blank line at the end stays when a caller puts its own heading in front of this message.
    errmsg_ = result.description + QStringLiteral("\n\n");
    return result.number;
}

QString CNetService::TempFolder()
{
    // The same folder serves until the service ends. If creating it failed, the next call tries
    // again with a new one.
    if (temp_ && temp_->isValid())
        return temp_->path();
    const QString root = VrkDec::gTempPath.isEmpty() ? QDir::tempPath() : VrkDec::gTempPath;
    // The root may not exist yet, and QTemporaryDir creates only the last folder of its path. It
    // replaces the XXXXXX with random characters, so two running programs do not share a folder.
    QDir().mkpath(root);
    temp_ = std::make_unique<QTemporaryDir>(root + QStringLiteral("/vrk5net-XXXXXX"));
    return temp_->isValid() ? temp_->path() : QString();
}

QString CNetService::ServerAddress(const QStringList& segments, int& result)
{
    QUrl url;
    const net::TransferResult address = net::serverAddress(segments, url);
    if (!address.ok()) {
        result = fail(address);
        return {};
    }
    result = 0;
    // Fully encoded, so that the strict parsing by the methods that take this string accepts names
    // with characters outside ASCII.
    return url.toString(QUrl::FullyEncoded);
}

int CNetService::DownLoad_File_BinFile(const QString& address, const QString& filePath,
                                       qint64 sizeLimit)
{
    errmsg_.clear();
    const QUrl url(address, QUrl::StrictMode);
    // Checked before the file is opened, so a refused address never touches the disk.
    if (const QString refusal = net::NetTransfer::refusalOf(url); !refusal.isEmpty())
        return fail({net::BadServer, refusal});
    // The body goes beside the target and replaces it only when complete and
    // on the disk, so a failed or cancelled transfer, or a disk that fills,
    // leaves the old file as it was.
    io::FileWrite file(filePath);
    if (const io::WriteResult opened = file.open(); !opened.ok())
        return fail({opened.errorNumber, opened.message()});
    net::NetTransfer& transfer = inet();
    // The transfer may belong to the caller and serve other requests, so its own limit is put back
    // right after the fetch, whatever the outcome. Taking the smaller of the two means sizeLimit
    // can tighten the limit but not raise it.
    const qint64 ownLimit = transfer.sizeLimit();
    transfer.setSizeLimit(std::min(ownLimit, sizeLimit));
    const net::TransferResult result = transfer.fetchTo(url, *file.device());
    transfer.setSizeLimit(ownLimit);
    // The transfer sees only that a write failed; the file knows why.
    if (!file.result().ok())
        return fail({file.result().errorNumber, file.result().message()});
    if (!result.ok()) {
        file.cancel();
        return fail(result);
    }
    // Only commit puts the new file in the target's place, and it can still fail, so its result
    // decides the return value.
    if (const io::WriteResult written = file.commit(); !written.ok())
        return fail({written.errorNumber, written.message()});
    return 0;
}

int CNetService::GetTankaInfo()
{
    errmsg_.clear();
    int result = 0;
    const QString address =
        ServerAddress({TankaFolder, QStringLiteral("tankainfo.inf")}, result);
    QByteArray body;
    if (result == 0) {
        const net::TransferResult fetched = inet().fetch(QUrl(address, QUrl::StrictMode), body);
        if (!fetched.ok())
            result = fail(fetched);
    }
    if (result != 0) {
        // The heading goes in front of the reason fail() left in errmsg_, so the assignment has to
        // read the old value.
        errmsg_ = QStringLiteral("単価情報") + DownloadError + QStringLiteral("\n\n") + errmsg_;
        return result;
    }
    // Set once the server has answered, before the content is judged: a damaged reply still counts
    // as connected. No method sets it back to false.
    flgConnect_ = true;
    const QString text = text::fromCp932(body);
    if (!text.startsWith(Marker, Qt::CaseSensitive)) {
        errmsg_ = QStringLiteral("ファイルが壊れています");
        return -1;
    }
    // The marker's line is ended by CR LF or by LF alone.
    qsizetype start = Marker.size();
    // Slicing at start is valid because the marker was found there. For "vrk5net", CR LF and
    // "ABC", start goes from 7 to 9 and "ABC" is kept.
    if (QStringView(text).sliced(start).startsWith(u"\r\n"))
        start += 2;
    else if (QStringView(text).sliced(start).startsWith(u'\n'))
        start += 1;
    // Assigned only here, so after a failed call the getter still gives the announcements of the
    // last good one.
    tankaInfo_ = text.sliced(start);
    return 0;
}

int CNetService::GetTankaKanri()
{
    errmsg_.clear();
    // Cleared first, so after any failure the list is empty and SetDownloadTanka finds nothing to
    // choose.
    kanri_.clear();
    const QString folder = TempFolder();
    int result = 0;
    QString address;
    if (folder.isEmpty())
        result = fail({FileAccessError, QStringLiteral("一時フォルダを作成できません")});
    else
        address = ServerAddress({TankaFolder, QStringLiteral("tankakanri.inf")}, result);
    // With no temporary folder this path is meaningless, but result is then not 0 and it is not
    // used.
    const QString local = folder + QStringLiteral("/tankakanri.inf");
    if (result == 0)
        result = DownLoad_File_BinFile(address, local);
    if (result != 0) {
        errmsg_ = QStringLiteral("単価管理データ") + DownloadError + QStringLiteral("\n\n") + errmsg_;
        return result;
    }
    flgConnect_ = true;

    const text::RecordsResult read = text::readRecords(local, 1);
    // The records are in memory by now, so the file can go whether or not they turn out valid.
    QFile::remove(local);
    if (!read.ok()) {
        errmsg_ = read.error;
        return read.errorNumber != 0 ? read.errorNumber : FileAccessError;
    }
    if (read.records.isEmpty() || read.records.first().value(0) != Marker) {
        errmsg_ = QStringLiteral("単価管理ファイルが壊れています");
        return -1;
    }
    // The marker takes the first record, and the rest must be whole groups of number, title and
    // folder. 7 records leave 6 and give two sets, read from i = 1 and i = 4; 8 records leave 7,
    // one too many, and are refused.
    const qsizetype items = read.records.size() - 1;
    if (items % 3 != 0) {
        errmsg_ = QStringLiteral("ファイルにこれ以上データがありません。");
        return 62;
    }
    for (qsizetype i = 1; i + 2 < read.records.size(); i += 3)
        kanri_.append({read.records[i].value(0), read.records[i + 1].value(0),
                       read.records[i + 2].value(0)});
    return 0;
}

bool CNetService::SetDownloadTanka(int i)
{
    // The folder name comes from the downloaded list and becomes part of an address, so it is
    // checked as a single path segment first.
    if (i < 1 || i > kanri_.size() || !paths::isSafeSegment(kanri_[i - 1].folder))
        return false;
    // Folder and title are copied, so the choice outlives a later reload of the list. A refused
    // call returns before this and leaves an earlier choice in place.
    downloadFolder_ = kanri_[i - 1].folder;
    downloadTitle_ = kanri_[i - 1].title;
    return true;
}

int CNetService::TankaDownLoad()
{
    errmsg_.clear();
    // Paths of an earlier download are dropped first, so a getter cannot return a file of another
    // set after a failure.
    fileJkt_.clear();
    fileSeko_.clear();
    fileKiso_.clear();
    if (downloadFolder_.isEmpty()) {
        errmsg_ = QStringLiteral("ダウンロードする単価が選択されていません");
        return -1;
    }
    const QString folder = TempFolder();
    struct Item
    {
        QString name;
        QString kind;
        // Points at the member that receives the local path, which lets one loop serve the three
        // files.
        QString* path;
    };
    const Item items[] = {{QStringLiteral("Tan.jkd"), QStringLiteral("条件単価"), &fileJkt_},
                          {QStringLiteral("Tan.std"), QStringLiteral("施工単価"), &fileSeko_},
                          {QStringLiteral("Tan.ktd"), QStringLiteral("基礎単価"), &fileKiso_}};
    for (const Item& item : items) {
        int result = 0;
        QString address;
        if (folder.isEmpty())
            result = fail({FileAccessError, QStringLiteral("一時フォルダを作成できません")});
        else
            address = ServerAddress({TankaFolder, downloadFolder_, item.name}, result);
        const QString local = folder + u'/' + item.name;
        if (result == 0)
            result = DownLoad_File_BinFile(address, local);
        // The first failure ends the download. If Tan.std fails, the path of Tan.jkd is already
        // set while the other two stay empty, so the return value must be checked before the paths
        // are used.
        if (result != 0) {
            errmsg_ = item.kind + DownloadError + QStringLiteral("\n\n") + errmsg_;
            return result;
        }
        *item.path = local;
    }
    // Reached only when the three files have arrived, so a partial download does not set the flag.
    flgConnect_ = true;
    return 0;
}
