#pragma once

#include "platform/msg/MessageService.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: readers that report through MsgBox answer
// silently, and readers that take a file name get the input as a file.
namespace fuzz {

class SilentMessages : public msg::MessageService
{
public:
    int show(const msg::Message& message) override { return message.defaultResult(); }
};

inline void silenceMessages()
{
    static SilentMessages silent;
    static const bool installed = (msg::setMessageService(&silent), true);
    (void)installed;
}

// The input written to a file of the given name in a folder of this process,
// replaced on every call.
inline QString asFile(const QString& name, const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("fuzz: cannot write %s", qPrintable(path));
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace fuzz
