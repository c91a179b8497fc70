/*
 * Runs one GET at a time and turns its outcome into a TransferResult. fetch and fetchTo differ in
 * the sink they hand to run, which sends the request, waits in a local event loop and passes the
 * body on chunk by chunk. Signals and cancel do not return an error themselves: they set flags and
 * abort the reply, and run sorts out the cause once the loop has ended. The observer is called
 * from inside run, so it can cancel the transfer it watches.
 */
#include "net/core/NetTransfer.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>

namespace net {
namespace {

// Judges the host as written, without a lookup: text that is not an IP address leaves QHostAddress
// null, so a name other than localhost counts as remote even if it resolves to this machine.
bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Whole megabytes, cut and not rounded: 268435456 bytes read 256MB, and one and a half megabytes
// read 1MB.
QString sizeText(qint64 bytes)
{
    constexpr qint64 MB = 1024 * 1024;
    return bytes >= MB ? QString::number(bytes / MB) + QStringLiteral("MB")
                       : QString::number(bytes) + QStringLiteral("バイト");
}

TransferResult failure(int number, const QString& description)
{
    return {number, description};
}

} // namespace

NetTransfer::NetTransfer() : manager_(std::make_unique<QNetworkAccessManager>())
{
    // This is a setting of the whole application, not of this manager; DefaultProxy in run relies
    // on it.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
}

NetTransfer::~NetTransfer() = default;

// An empty string means the address is accepted; callers test the text itself, so each refusal
// must return some.
QString NetTransfer::refusalOf(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("アドレスが正しくありません（%1）").arg(url.toDisplayString());
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return {};
    if (scheme == QLatin1String("http") && isLoopbackHost(url.host()))
        return {};
    return QStringLiteral("HTTPSのアドレスではありません（%1）").arg(url.toDisplayString());
}

TransferResult NetTransfer::fetch(const QUrl& url, QByteArray& body)
{
    body.clear();
    return run(url, [&](const QByteArray& chunk) {
        body.append(chunk);
        return true;
    });
}

TransferResult NetTransfer::fetchTo(const QUrl& url, QIODevice& out)
{
    // A short write counts as a failure, so a full disk does not pass as success.
    return run(url, [&](const QByteArray& chunk) { return out.write(chunk) == chunk.size(); });
}

void NetTransfer::cancel()
{
    if (!running_)
        return;
    // The flag is set before the abort, because aborting can emit signals at once and take must
    // already see the cancel.
    cancelled_ = true;
    if (abort_)
        abort_();
}

TransferResult NetTransfer::run(const QUrl& url,
                                const std::function<bool(const QByteArray&)>& sink)
{
    if (const QString refusal = refusalOf(url); !refusal.isEmpty())
        return failure(BadServer, refusal);
    // The local loop keeps handling events, so a slot can call fetch again while the first call is
    // still waiting. A second run would overwrite abort_ and the flags of the first.
    if (running_)
        return failure(OtherNetwork, QStringLiteral("他のダウンロードが実行中です"));

    // A proxy of the system would be asked for the test servers on this
    // machine too, and usually cannot reach them.
    if (isLoopbackHost(url.host()))
        manager_->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    else
        manager_->setProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(timeoutMs_);

    running_ = true;
    cancelled_ = false;
    bool tooLarge = false;
    bool writeFailed = false;
    bool untrusted = false;
    qint64 received = 0;

    QNetworkReply* reply = manager_->get(request);
    const std::unique_ptr<QNetworkReply> owner(reply);
    QEventLoop loop;

    bool aborted = false;
    // QNetworkReply::abort emits finished, and handlers it sets off may come back here. Setting
    // the flag first lets the abort through once.
    const auto abortOnce = [&] {
        if (!aborted) {
            aborted = true;
            reply->abort();
        }
    };
    abort_ = abortOnce;
    // Hands the waiting bytes to the sink. It stops after a cancel or failure, when the reply may
    // be closed and its remaining data no longer matters.
    const auto take = [&] {
        if (tooLarge || writeFailed || cancelled_ || aborted || !reply->isOpen())
            return;
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty())
            return;
        // The total is checked before the sink sees the chunk, so the sink gets at most sizeLimit_
        // bytes: with a limit of 100, chunks of 60 and 50 pass on 60 and end as TooLarge.
        received += chunk.size();
        if (received > sizeLimit_) {
            tooLarge = true;
            abortOnce();
            return;
        }
        if (!sink(chunk)) {
            writeFailed = true;
            abortOnce();
        }
    };
    // A declared length over the limit ends the transfer when the headers arrive, before the body
    // is fetched. take still counts, since a server may declare no length.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        if (declared.isValid() && declared.toLongLong() > sizeLimit_) {
            tooLarge = true;
            abortOnce();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    // The errors are noted, not ignored, so Qt goes on to fail the handshake itself.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                     [&](const QList<QSslError>&) { untrusted = true; });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [&](qint64 bytes, qint64 total) {
                         if (observer_)
                             observer_->transferProgress(bytes, total);
                     });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    if (observer_)
        observer_->transferStarted(*this);
    // The reply may already be finished here, for instance when transferStarted cancels it. A quit
    // sent before exec has no effect, so entering the loop then would wait for a signal that has
    // already passed.
    if (!reply->isFinished())
        loop.exec();
    // Picks up bytes that were still unread when finished came.
    take();
    if (observer_)
        observer_->transferFinished();
    // abort_ refers to local variables of this call, so it must be cleared before any return
    // below.
    abort_ = nullptr;
    running_ = false;

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    // The flags are asked before the reply's error, because a cancel, an oversized body and a
    // failed write all end in the same abort and would otherwise read as a time-out.
    if (cancelled_)
        return failure(Cancelled, QStringLiteral("ダウンロードが取り消されました"));
    if (tooLarge)
        return failure(TooLarge, QStringLiteral("ファイルが大きすぎます（上限%1）")
                                     .arg(sizeText(sizeLimit_)));
    if (writeFailed)
        return failure(WriteFailed, QStringLiteral("ダウンロードしたデータを書き込めません"));
    if (untrusted || error == QNetworkReply::SslHandshakeFailedError)
        return failure(Untrusted,
                       QStringLiteral("サーバの証明書が信頼できません（%1）").arg(url.host()));
    // Status 0 means no HTTP answer came, and the switch below names the reason. Another status,
    // such as 404, is reported by its number in place of Qt's error for it.
    if (status != 0 && status != 200)
        return failure(HttpStatus, QStringLiteral("サーバがエラーを返しました（HTTPステータス %1）")
                                       .arg(status));
    switch (error) {
    case QNetworkReply::NoError:
        break;
    case QNetworkReply::HostNotFoundError:
        return failure(HostNotFound,
                       QStringLiteral("サーバが見つかりません（%1）").arg(url.host()));
    case QNetworkReply::ConnectionRefusedError:
        return failure(Refused,
                       QStringLiteral("サーバに接続できません（接続が拒否されました）"));
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        // The time-out aborts the reply; a cancel by the user was told apart
        // above.
        return failure(Timeout, QStringLiteral("サーバから%1秒以内に応答がありません")
                                    .arg(timeoutMs_ / 1000.0));
    case QNetworkReply::RemoteHostClosedError:
        return failure(Truncated, QStringLiteral("ダウンロードが途中で切れました"));
    case QNetworkReply::InsecureRedirectError:
        return failure(BadServer, QStringLiteral("安全でないアドレスへの転送は行いません"));
    default:
        return failure(OtherNetwork,
                       QStringLiteral("通信エラーが発生しました（%1）").arg(reply->errorString()));
    }
    // Other statuses have returned above, so what fails here is a reply without an error and
    // without an HTTP status.
    if (status != 200)
        return failure(HttpStatus, QStringLiteral("サーバがエラーを返しました（HTTPステータス %1）")
                                       .arg(status));
    const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
    // With 1000 bytes declared and 900 received the body is cut short. Without a declared length
    // there is nothing to compare, and the body is taken as it came.
    if (declared.isValid() && received < declared.toLongLong())
        return failure(Truncated, QStringLiteral("ダウンロードが途中で切れました"));
    return {};
}

} // namespace net
