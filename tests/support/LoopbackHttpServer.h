#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

// A small HTTP server on the loopback address for tests, benchmarks and the
// fixture tool: GET of files from a folder or from memory, and scripted
// failures by path. It runs in the thread of its caller, so a client waiting
// in a local event loop is served meanwhile. With a certificate it speaks
// HTTPS only.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    enum class Fault {
        NotFound,     // 404 with a short page
        CutShort,     // the declared length, half the body, then the end
        Stall,        // the headers, then nothing
        ErrorPage200, // status 200 with an HTML error page
        ServerError,  // 500
    };

    explicit LoopbackHttpServer(QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    // Listens on 127.0.0.1 at the port given (0: any free port). With a
    // certificate and key (PEM files) the server speaks HTTPS.
    [[nodiscard]] bool listen(quint16 port = 0, const QString& certificate = {},
                              const QString& key = {});
    [[nodiscard]] quint16 port() const;
    // "http://127.0.0.1:<port>" or "https://…".
    [[nodiscard]] QString baseUrl() const;

    // Requests for a path are answered from this folder (paths decoded,
    // nothing outside the folder).
    void serveFolder(const QString& folder) { folder_ = folder; }
    // A body for a path ("/Keihiinf/keihi.inf"), before any folder.
    void setFile(const QString& path, const QByteArray& body) { files_[path] = body; }
    void setFault(const QString& path, Fault fault) { faults_[path] = fault; }
    void faultsClearFor(const QString& path) { faults_.remove(path); }
    void clear();

    // The decoded paths asked for, in order.
    [[nodiscard]] QStringList requests() const { return requests_; }

private:
    void serve(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const QString& path);

    QTcpServer* server_ = nullptr;
    bool tls_ = false;
    QString folder_;
    QHash<QString, QByteArray> files_;
    QHash<QString, Fault> faults_;
    QStringList requests_;
};
