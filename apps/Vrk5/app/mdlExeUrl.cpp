#include "apps/Vrk5/app/mdlExeUrl.h"

#include "job/core/VrkDec.h"
#include "platform/paths/Paths.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace mdlExeUrl {
namespace {

// The codes of the shell's open call that callers test: above 32 is success.
constexpr int Opened = 33;
constexpr int FileNotFound = 2;
constexpr int NoAssociation = 31;

bool isWebAddress(const QString& target)
{
    const QUrl url(target, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() &&
           (scheme == u"http" || scheme == u"https" || scheme == u"mailto" || scheme == u"ftp");
}

} // namespace

int OpenWithShell(const QString& target)
{
    if (target.isEmpty())
        return FileNotFound;
    if (isWebAddress(target))
        return QDesktopServices::openUrl(QUrl(target, QUrl::StrictMode)) ? Opened : NoAssociation;

    // A bare name was found by the shell in the current folder, which was the
    // program folder; the current folder of a Linux program is anybody's.
    const QString folder = VrkDec::gProgPath.isEmpty() ? paths::programDir() : VrkDec::gProgPath;
    QString path = target;
    if (!QDir::isAbsolutePath(target))
        path = target.contains(u'/') ? QDir(folder).filePath(target)
                                     : paths::locateFixedName(folder, target);
    const QFileInfo file(path);
    if (!file.exists())
        return FileNotFound;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath())) ? Opened
                                                                                   : NoAssociation;
}

} // namespace mdlExeUrl
