// Serves the download fixture on the loopback address until stopped, so that
// お知らせ, the overhead parameter download and the labour-price download can be
// tried against it: set Vrk.ini [Download] Server to the address it prints.

#include "LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    quint16 port = 8044;
    if (arguments.size() >= 2 && arguments[0] == QLatin1String("--port")) {
        port = quint16(arguments[1].toUInt());
        arguments = arguments.mid(2);
    }
    const QString folder = arguments.isEmpty() ? QStringLiteral(VRK_FIXTURE_DIR) : arguments[0];
    if (!QFileInfo(folder).isDir()) {
        std::fprintf(stderr, "vrkfixtureserver: no folder %s (build the target download_fixture)\n",
                     qPrintable(folder));
        return 2;
    }
    LoopbackHttpServer server;
    server.serveFolder(folder);
    if (!server.listen(port)) {
        std::fprintf(stderr, "vrkfixtureserver: cannot listen on 127.0.0.1:%u\n", unsigned(port));
        return 1;
    }
    std::printf("Serving %s\nVrk.ini [Download] Server=%s\n",
                qPrintable(QDir::toNativeSeparators(folder)), qPrintable(server.baseUrl()));
    std::fflush(stdout);
    return app.exec();
}
