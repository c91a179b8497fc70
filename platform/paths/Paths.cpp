#include "platform/paths/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace paths {
namespace {

// Windows matched file names without regard to ASCII letter case only; full
// width letters and other scripts stay distinct.
bool equalIgnoringAsciiCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= u'a' && x <= u'z')
            x -= 0x20;
        if (y >= u'a' && y <= u'z')
            y -= 0x20;
        if (x != y)
            return false;
    }
    return true;
}

QString folderFromEnvironment(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString() : QDir(value).absolutePath();
}

// The canonical form of an existing path; for a path that does not exist yet,
// the canonical form of its deepest existing folder followed by the rest,
// cleaned.
QString canonicalPath(const QString& path)
{
    const QString absolute = QDir::current().absoluteFilePath(path);
    const QFileInfo info(absolute);
    if (info.exists())
        return info.canonicalFilePath();
    QString existing = QDir::cleanPath(absolute);
    QStringList rest;
    while (!QFileInfo::exists(existing) && existing != QLatin1String("/")) {
        const QFileInfo part(existing);
        rest.prepend(part.fileName());
        existing = part.path();
    }
    QString base = QFileInfo(existing).canonicalFilePath();
    if (base.isEmpty())
        base = existing;
    return QDir::cleanPath(base + u'/' + rest.join(u'/'));
}

} // namespace

QString programDir()
{
    QString fromEnvironment = folderFromEnvironment("VRK_PROGDIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

QString systemRoot()
{
    QString fromEnvironment = folderFromEnvironment("VRK_WINDIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // A relative XDG_DATA_HOME is invalid by its own rules and is ignored.
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!dataHome.isEmpty() && QDir::isAbsolutePath(dataHome))
        return QDir::cleanPath(dataHome + QLatin1String("/vrk5"));
    return QDir::cleanPath(QDir::homePath() + QLatin1String("/.local/share/vrk5"));
}

QString locateFixedName(const QString& folder, const QString& fixedName)
{
    const QDir dir(folder);
    QString spelled = dir.filePath(fixedName);
    if (QFileInfo::exists(spelled))
        return spelled;
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (equalIgnoringAsciiCase(entry, fixedName))
            return dir.filePath(entry);
    }
    return spelled;
}

QString fromStoredPath(const QString& stored)
{
    QString path = stored;
    path.replace(u'\\', u'/');
    return path;
}

bool isInsideFolder(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QStringList inner = canonicalPath(path).split(u'/', Qt::SkipEmptyParts);
    const QStringList outer = canonicalPath(folder).split(u'/', Qt::SkipEmptyParts);
    if (outer.size() > inner.size())
        return false;
    for (qsizetype i = 0; i < outer.size(); ++i) {
        if (inner[i] != outer[i])
            return false;
    }
    return true;
}

QString fileNameError(const QString& name, const QString& extension, qsizetype reserve)
{
    if (name.isEmpty())
        return QStringLiteral("ファイル名が入力されていません");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("「.」や「..」はファイル名に使用できません");
    if (!name.isValidUtf16())
        return QStringLiteral("ファイル名に使用できない文字が含まれています");
    // "\" is refused too: a stored path turns it into "/", so the name would
    // later split into folders.
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return QStringLiteral("ファイル名に使用できない文字が含まれています");
    }
    // Linux file systems limit one name to 255 bytes of its UTF-8 form.
    if ((name + extension).toUtf8().size() + reserve > 255)
        return QStringLiteral("ファイル名が長すぎます");
    return QString();
}

bool ensureFolder(const QString& folder)
{
    return !folder.isEmpty() && QDir().mkpath(folder);
}

bool isSafeSegment(const QString& segment)
{
    if (segment.isEmpty() || segment.contains(QLatin1String("..")))
        return false;
    for (const QChar c : segment) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control ||
            c.category() == QChar::Other_Format)
            return false;
    }
    return true;
}

} // namespace paths
