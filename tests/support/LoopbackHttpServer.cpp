/*
 * Answers HTTP GET requests on the local machine with canned bodies, files of a folder or scripted
 * failures. A successful listen() comes first: it creates a plain or a TLS server and has each
 * accepted connection handed to serve(), which collects the request, records its path and passes
 * it to respond(). There a fault set for the path wins over a body in memory, and that over the
 * folder. Except after a stalled answer, finish() then closes the connection. Everything is driven
 * by the event loop of the caller's thread.
 */
#include "LoopbackHttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// The length is passed apart from the body, so that an answer can declare more than it sends, as
// the cut and the stalled ones do.
QByteArray header(int status, const QByteArray& reason, qint64 length,
                  const QByteArray& type = "application/octet-stream")
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
           "\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(length) +
           "\r\nConnection: close\r\n\r\n";
}

// Closes the connection once Qt's write buffer is empty: at once if nothing is pending, otherwise
// from the bytesWritten signal that finds it so. It must follow the last write of the answer.
void finish(QTcpSocket* socket)
{
    if (socket->bytesToWrite() == 0) {
        socket->disconnectFromHost();
        return;
    }
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
        if (socket->bytesToWrite() == 0)
            socket->disconnectFromHost();
    });
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(QObject* parent) : QObject(parent) {}

LoopbackHttpServer::~LoopbackHttpServer() = default;

bool LoopbackHttpServer::listen(quint16 port, const QString& certificate, const QString& key)
{
    // The certificate alone chooses TLS. If either file cannot be opened, the method returns
    // before it creates a server.
    if (!certificate.isEmpty()) {
        QFile certFile(certificate);
        QFile keyFile(key);
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
            return false;
        auto* ssl = new QSslServer(this);
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(certFile.readAll(), QSsl::Pem));
        configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem));
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        ssl->setSslConfiguration(configuration);
        server_ = ssl;
        tls_ = true;
        connect(ssl, &QSslServer::errorOccurred, this,
                [](QSslSocket* socket, QAbstractSocket::SocketError) { socket->abort(); });
    } else {
        server_ = new QTcpServer(this);
    }
    // Plain TCP connections are reported at once; TLS ones once encrypted.
    connect(server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
        // One signal may stand for several waiting connections; the loop ends when the queue gives
        // null.
        while (QTcpSocket* socket = server_->nextPendingConnection())
            serve(socket);
    });
    return server_->listen(QHostAddress::LocalHost, port);
}

quint16 LoopbackHttpServer::port() const
{
    return server_ ? server_->serverPort() : 0;
}

QString LoopbackHttpServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(tls_ ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port());
}

// Keeps the folder and the listening server, so the base URL stays the same.
void LoopbackHttpServer::clear()
{
    files_.clear();
    faults_.clear();
    requests_.clear();
}

void LoopbackHttpServer::serve(QTcpSocket* socket)
{
    // Accepted sockets are children of the server and would otherwise pile up until it is
    // destroyed.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        // A request may arrive in pieces; nothing is answered before the blank line that ends its
        // headers.
        if (end < 0)
            return;
        // "GET /a.inf HTTP/1.1" gives three parts, of which the second is the path.
        const QList<QByteArray> request = buffer->left(buffer->indexOf("\r\n")).split(' ');
        buffer->clear();
        if (request.size() < 2 || request[0] != "GET") {
            socket->write(header(405, "Method Not Allowed", 0));
            finish(socket);
            return;
        }
        const QString path = QUrl::fromPercentEncoding(request[1]);
        // Recorded before the answer is chosen, so paths that end in a fault or a 404 are listed
        // too; requests refused with 405 are not.
        requests_.append(path);
        respond(socket, path);
    });
}

void LoopbackHttpServer::respond(QTcpSocket* socket, const QString& path)
{
    if (const auto fault = faults_.find(path); fault != faults_.end()) {
        switch (*fault) {
        case Fault::NotFound: {
            const QByteArray page = "<html><body>404 Not Found</body></html>";
            socket->write(header(404, "Not Found", page.size(), "text/html") + page);
            finish(socket);
            return;
        }
        case Fault::ServerError: {
            const QByteArray page = "<html><body>500 Internal Server Error</body></html>";
            socket->write(header(500, "Internal Server Error", page.size(), "text/html") + page);
            finish(socket);
            return;
        }
        case Fault::ErrorPage200: {
            const QByteArray page =
                "<html><head><title>Error</title></head><body>Service unavailable</body></html>";
            socket->write(header(200, "OK", page.size(), "text/html") + page);
            finish(socket);
            return;
        }
        case Fault::CutShort: {
            // Without a body in memory 4096 bytes stand in, even if the folder has the file: the
            // header declares 4096 and 2048 are sent.
            const QByteArray body = files_.value(path, QByteArray(4096, 'x'));
            socket->write(header(200, "OK", body.size()) + body.left(body.size() / 2));
            finish(socket);
            return;
        }
        case Fault::Stall:
            // No finish() here: the connection stays open, and the client waits for 1024 bytes
            // that do not come until it gives up.
            socket->write(header(200, "OK", 1024));
            return;
        }
    }

    QByteArray body;
    // A flag of its own, because an empty body is a valid file and is answered with 200 and length
    // 0.
    bool found = false;
    if (const auto file = files_.find(path); file != files_.end()) {
        body = *file;
        found = true;
    } else if (!folder_.isEmpty() && !path.contains(QLatin1String(".."))) {
        QFile file(QDir(folder_).filePath(path.mid(1)));
        if (QFileInfo(file).isFile() && file.open(QIODevice::ReadOnly)) {
            body = file.readAll();
            found = true;
        }
    }
    if (!found) {
        const QByteArray page = "<html><body>404 Not Found</body></html>";
        socket->write(header(404, "Not Found", page.size(), "text/html") + page);
    } else {
        socket->write(header(200, "OK", body.size()) + body);
    }
    finish(socket);
}
