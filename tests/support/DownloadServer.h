#pragma once

#include "LoopbackHttpServer.h"
#include "ProgramState.h"
#include "SourceTree.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Cp932.h"

#include <QFile>

// The main program's state with a loopback download server that Vrk.ini
// [Download] Server names. Header only, for any test that links shell_net
// and vrk_loopback_server.
class DownloadServer
{
public:
    DownloadServer()
    {
        if (!server.listen())
            qFatal("cannot listen on the loopback address");
        setServer(server.baseUrl());
    }

    void setServer(const QString& value) const
    {
        if (!ini::writeValue(state.systemIni(), QStringLiteral("Download"), QStringLiteral("Server"),
                             value))
            qFatal("cannot write Vrk.ini");
    }

    // Text as the server holds it: code page 932, CR LF.
    static QByteArray cp932(const QString& text)
    {
        QString crlf = text;
        crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        return text::toCp932(crlf);
    }

    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QString certificate() { return shippedData(QStringLiteral("download-fixture/tls/loopback.crt")); }
    static QString key() { return shippedData(QStringLiteral("download-fixture/tls/loopback.key")); }

    ProgramState state;
    LoopbackHttpServer server;
};
