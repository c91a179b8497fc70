#include "pricelib/core/CCDebug.h"

#include "pricelib/core/LibraryWindows.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>

bool CCDebug::enabled()
{
    return qEnvironmentVariable("VRK_DEBUG") == QLatin1String("1");
}

void CCDebug::OutputString(const QString& text) const
{
    if (!enabled())
        return;
    // The console reads UTF-8 on Linux; one write per line keeps lines of
    // several objects from interleaving.
    const QByteArray line = text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

void CCDebug::msg(const QString& text)
{
    msg_ = text;
    OutputString(text);
}

void CCDebug::showDump(const QString& text)
{
    if (LibraryWindows* windows = libraryWindows())
        windows->showDebug(text);
    else
        CCDebug().OutputString(text);
}
