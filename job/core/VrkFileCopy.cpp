/*
 * Copies single files and reports the outcome as text, where an empty string means success. Both
 * copy functions first check that the source is an existing file, then leave the replacing of the
 * target to the platform layer.
 */
#include "job/core/VrkFileCopy.h"

#include "base/core/VrkDBIO.h"
#include "platform/db/Database.h"
#include "platform/io/FileWrite.h"
#include "platform/paths/Paths.h"

#include <QFile>
#include <QFileInfo>

namespace VrkFileCopy {
namespace {

// Called for failed writes; the default text keeps an unlisted number from looking like success.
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

QString notPresent(const QString& source)
{
    return QStringLiteral("ファイル '%1' がありません").arg(source);
}

} // namespace

QString copyText(const QString& source, const QString& target)
{
    if (!QFileInfo(source).isFile())
        return notPresent(source);
    QFile file(source);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // One check covers a failed open and a failed read. Without it the target would be replaced by
    // empty or partial content, whereas a source that really is empty passes and is copied.
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("ファイル '%1' を読み込めません").arg(source);
    const io::WriteResult written = io::replaceFile(target, bytes);
    return written.ok() ? QString() : writeReason(written);
}

QString copyDatabase(const QString& source, const QString& target)
{
    if (!QFileInfo(source).isFile())
        return notPresent(source);
    const db::Error error = db::Database::copy(source, target, VrkDBIO::SharedConnect());
    return error.ok() ? QString() : error.text;
}

bool sameFolder(const QString& a, const QString& b)
{
    // Containment must hold both ways: "/a/b" lies inside "/a" but not the reverse, so they
    // differ.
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
