#include "job/core/VrkFileCopy.h"

#include "base/core/VrkDBIO.h"
#include "platform/db/Database.h"
#include "platform/io/FileWrite.h"
#include "platform/paths/Paths.h"

#include <QFile>
#include <QFileInfo>

namespace VrkFileCopy {
namespace {

QString writeReason(const io::WriteResult& result)
{
    switch (result.errorNumber) {
    case 61:
        return QStringLiteral("ディスクの空き容量が不足しています");
    case 76:
        return QStringLiteral("パスが見つかりません");
    case 57:
        return QStringLiteral("デバイス I/O エラーです");
    default:
        return QStringLiteral("書き込みできません");
    }
}

} // namespace

QString copyText(const QString& source, const QString& target)
{
    if (!QFileInfo(source).isFile())
        return QString::fromUtf16(kNotPresent);
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("読み込みできません");
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("読み込みできません");
    const io::WriteResult written = io::replaceFile(target, bytes);
    return written.ok() ? QString() : writeReason(written);
}

QString copyDatabase(const QString& source, const QString& target)
{
    if (!QFileInfo(source).isFile())
        return QString::fromUtf16(kNotPresent);
    const db::Error error = db::Database::copy(source, target, VrkDBIO::SharedConnect());
    return error.ok() ? QString() : error.text;
}

bool sameFolder(const QString& a, const QString& b)
{
    return paths::isInsideFolder(a, b) && paths::isInsideFolder(b, a);
}

QString failureLines(const QList<Failure>& failures)
{
    QStringList lines;
    for (const Failure& failure : failures)
        lines.append(QStringLiteral("      ") + failure.name + u'（' + failure.reason + u'）');
    return lines.join(u'\n');
}

} // namespace VrkFileCopy
