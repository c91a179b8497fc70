#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QIODevice;
class QNetworkAccessManager;

namespace net {

class NetTransfer;

// No data for this long ends a transfer.
inline constexpr int TransferTimeoutMs = 30000;
// No file the system fetches comes near this size; a larger body is refused
// before it fills the disk.
inline constexpr qint64 SizeLimit = 256LL * 1024 * 1024;

// The failures of a transfer, each with its own number so that callers can
// tell them apart; 0 is success.
enum TransferError : int {
    NoServer = 35700,      // the download server is not set
    BadServer = 35701,     // the setting or an address is not one we fetch from
    HostNotFound = 35710,  // the server's name does not resolve
    Refused = 35711,       // nothing answers at the server's port
    Timeout = 35712,       // no data within the time-out
    Untrusted = 35713,     // the server's certificate is not trusted
    HttpStatus = 35720,    // the server answered with a status other than 200
    Truncated = 35721,     // the body ended before its declared length
    TooLarge = 35722,      // the body is larger than SizeLimit
    Cancelled = 35730,     // the user cancelled
    WriteFailed = 35740,   // the body could not be written
    OtherNetwork = 35799,  // any other failure of the connection
};

struct [[nodiscard]] TransferResult
{
    int number = 0;
    QString description; // Japanese, for the user
    [[nodiscard]] bool ok() const { return number == 0; }
};

// What a window shows while a transfer runs: the busy cursor at once and a
// progress dialog after a second. The transfer calls these from its event
// loop; transferStarted and transferFinished come in pairs.
class TransferObserver
{
public:
    virtual ~TransferObserver() = default;
    virtual void transferStarted(NetTransfer& transfer) = 0;
    // total is -1 while the size is unknown.
    virtual void transferProgress(qint64 received, qint64 total) = 0;
    virtual void transferFinished() = 0;
};

// The stand-in of the Internet Transfer control: one GET at a time, run to
// completion in a local event loop, so the call is synchronous for its caller
// while the window stays painted and a progress dialog can cancel it.
//
// Only HTTPS is fetched, and plain HTTP from a loopback host alone (the test
// servers); redirects never go to a less safe scheme; certificates are checked
// by Qt's defaults; the system's proxy settings are used (not for loopback).
// A transfer succeeds only on status 200 with a body no larger than SizeLimit
// and as long as any length the server declared.
class NetTransfer
{
public:
    NetTransfer();
    ~NetTransfer();
    NetTransfer(const NetTransfer&) = delete;
    NetTransfer& operator=(const NetTransfer&) = delete;

    // The body of the address into memory.
    TransferResult fetch(const QUrl& url, QByteArray& body);
    // The body of the address written to an open device; on failure what was
    // written is left for the caller to discard.
    TransferResult fetchTo(const QUrl& url, QIODevice& out);

    // Ends the running transfer as cancelled; nothing when none runs.
    void cancel();
    [[nodiscard]] bool isRunning() const { return running_; }

    void setObserver(TransferObserver* observer) { observer_ = observer; }
    [[nodiscard]] TransferObserver* observer() const { return observer_; }

    // Tests shorten these; the program keeps the constants.
    void setTransferTimeout(int ms) { timeoutMs_ = ms; }
    void setSizeLimit(qint64 bytes) { sizeLimit_ = bytes; }
    [[nodiscard]] qint64 sizeLimit() const { return sizeLimit_; }

    // Whether an address is one we fetch from; the reason when it is not.
    [[nodiscard]] static QString refusalOf(const QUrl& url);

private:
    TransferResult run(const QUrl& url, const std::function<bool(const QByteArray&)>& sink);

    std::unique_ptr<QNetworkAccessManager> manager_;
    TransferObserver* observer_ = nullptr;
    int timeoutMs_ = TransferTimeoutMs;
    qint64 sizeLimit_ = SizeLimit;
    bool running_ = false;
    bool cancelled_ = false;
    std::function<void()> abort_;
};

} // namespace net
