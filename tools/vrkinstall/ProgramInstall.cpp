#include "tools/vrkinstall/ProgramInstall.h"

#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/SplitFields.h"
#include "platform/io/FileWrite.h"
#include "platform/paths/Paths.h"
#include "platform/text/Cp932.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unistd.h>

namespace install {
namespace {

struct ImageFile
{
    QString relative; // with "/", as the image spells it
    QFileInfo info;
};

using Record = QMap<QString, QByteArray>;

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Hidden entries are left out: the beside files of a writer at work, or left
// by one that was killed, are no part of the image.
void collect(const QString& root, const QString& prefix, QList<ImageFile>& files)
{
    const QDir dir(prefix.isEmpty() ? root : root + u'/' + prefix);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString relative =
            prefix.isEmpty() ? entry.fileName() : prefix + u'/' + entry.fileName();
        if (entry.isDir()) {
            if (!entry.isSymLink())
                collect(root, relative, files);
        } else {
            files.append({relative, entry});
        }
    }
}

// The place of an image file in the folder, each part found whatever its
// letter case, so a file the user's programs wrote under another spelling is
// the one meant, and no second one appears beside it.
QString locate(const QString& folder, const QString& relative)
{
    QString path = folder;
    for (const QString& part : relative.split(u'/'))
        path = paths::locateFixedName(path, part);
    return path;
}

std::filesystem::path nativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

std::optional<std::filesystem::file_time_type> modified(const QString& path)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time(nativePath(path), error);
    if (error)
        return std::nullopt;
    return time;
}

// Writes beside the target and renames over it, so a kill leaves the old file
// or the new one, never a part. A link in the target's place is replaced,
// never written through.
QString copyFile(const QString& source, const QString& target)
{
    if (!paths::ensureFolder(QFileInfo(target).absolutePath()))
        return QStringLiteral("cannot make the folder of %1").arg(target);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(source, in.errorString());
    io::FileWrite out(target, io::Link::Replace);
    io::WriteResult result = out.open();
    while (result.ok()) {
        const QByteArray piece = in.read(1 << 20);
        if (piece.isEmpty()) {
            if (in.error() != QFileDevice::NoError) {
                out.cancel();
                return QStringLiteral("cannot read %1: %2").arg(source, in.errorString());
            }
            break;
        }
        result = out.write(piece);
    }
    if (result.ok())
        result = out.commit();
    if (!result.ok())
        return QStringLiteral("cannot write %1: %2").arg(target, result.detail);
    return {};
}

// A program file carries the image's permissions and time, the time last: a
// file cut short of either by a kill is told by its time and copied again.
QString copyProgramFile(const ImageFile& file, const QString& target)
{
    if (QString error = copyFile(file.info.absoluteFilePath(), target); !error.isEmpty())
        return error;
    if (!QFile::setPermissions(target, file.info.permissions()))
        return QStringLiteral("cannot set the permissions of %1").arg(target);
    const auto time = modified(file.info.absoluteFilePath());
    std::error_code error;
    if (time)
        std::filesystem::last_write_time(nativePath(target), *time, error);
    if (!time || error)
        return QStringLiteral("cannot set the time of %1").arg(target);
    return {};
}

bool programFileCurrent(const ImageFile& file, const QString& target)
{
    const QFileInfo installed(target);
    if (installed.isSymLink() || !installed.isFile() || installed.size() != file.info.size())
        return false;
    const auto ours = modified(target);
    return ours && ours == modified(file.info.absoluteFilePath());
}

void addField(QCryptographicHash& hash, QByteArrayView bytes)
{
    const qint64 size = bytes.size();
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
    hash.addData(bytes);
}

void addValue(QCryptographicHash& hash, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
        hash.addData("i");
        addField(hash, QByteArray::number(value.toLongLong()));
        break;
    case QMetaType::Double:
        hash.addData("r");
        addField(hash, QByteArray::number(value.toDouble(), 'g', 17));
        break;
    case QMetaType::QString:
        hash.addData("s");
        addField(hash, value.toString().toUtf8());
        break;
    case QMetaType::QByteArray:
        hash.addData("b");
        addField(hash, value.toByteArray());
        break;
    default:
        hash.addData("n");
    }
}

// What a database holds: its schema and every row of its tables, in order.
// Its bytes are no measure: a database built again from the same scripts
// differs in the salt of its password, and a compacted one in its pages.
std::optional<QByteArray> databaseDigest(const QString& path, const QString& password)
{
    auto database = db::Database::openReadOnly(path, QStringLiteral(";pwd=") + password);
    if (!database)
        return std::nullopt;
    const auto tables = database->tables();
    if (!tables)
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    auto schema = database->prepare(
        QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name"));
    if (!schema)
        return std::nullopt;
    while (schema->next()) {
        if (!tables->contains(schema->text(2)))
            continue;
        for (int column = 0; column < 4; ++column)
            addValue(hash, schema->value(column));
    }
    if (!schema->error().ok())
        return std::nullopt;
    for (const QString& table : *tables) {
        // A whole scan reads in rowid order, or in key order in a table
        // without rowid.
        auto rows = database->prepare(QStringLiteral("SELECT * FROM %1").arg(db::quoteName(table)));
        if (!rows)
            return std::nullopt;
        addField(hash, table.toUtf8());
        while (rows->next()) {
            hash.addData("\n");
            for (int column = 0; column < rows->columnCount(); ++column)
                addValue(hash, rows->value(column));
        }
        if (!rows->error().ok())
            return std::nullopt;
    }
    return QByteArrayLiteral("db:") + hash.result().toHex();
}

std::optional<QByteArray> fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return hash.result().toHex();
}

std::optional<QByteArray> digestOf(const QString& path, const QString& password)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const bool database = file.read(16) == QByteArrayView("SQLite format 3\0", 16);
    file.close();
    if (database) {
        if (auto digest = databaseDigest(path, password))
            return digest;
    }
    return fileDigest(path);
}

Record readRecord(const QString& path)
{
    Record record;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return record;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype gap = line.indexOf("  ");
        if (gap > 0)
            record.insert(QString::fromUtf8(line.mid(gap + 2)), line.left(gap));
    }
    return record;
}

QString writeRecord(const QString& path, const Record& record)
{
    QByteArray bytes;
    for (auto entry = record.cbegin(); entry != record.cend(); ++entry)
        bytes += entry.value() + "  " + entry.key().toUtf8() + '\n';
    const io::WriteResult written = io::replaceFile(path, bytes, io::Link::Replace);
    return written.ok() ? QString()
                        : QStringLiteral("cannot write %1: %2").arg(path, written.detail);
}

// The first symbolic link on the way from the folder to the path, the path
// itself included; empty when there is none.
QString linkOnTheWay(const QString& folder, const QString& path)
{
    QString walked = folder;
    for (const QString& part : QDir(folder).relativeFilePath(path).split(u'/')) {
        walked += u'/' + part;
        if (QFileInfo(walked).isSymLink())
            return walked;
    }
    return {};
}

// A link named as shown, with what it names.
QString linkText(const QString& link, const QString& shown)
{
    return QStringLiteral("%1 is a link to %2").arg(shown, QFileInfo(link).symLinkTarget());
}

// Why the install cannot lock the folder, when another install does not
// hold it: mostly that the user may not write there.
QString lockFailure(const QString& folder, QLockFile::LockError error)
{
    if (error == QLockFile::LockFailedError)
        return QStringLiteral("another install into %1 is still running").arg(folder);
    const QByteArray name = QFile::encodeName(folder);
    const QString reason = ::access(name.constData(), W_OK) != 0
                               ? QString::fromLocal8Bit(std::strerror(errno))
                               : QStringLiteral("its lock file cannot be made");
    return QStringLiteral("cannot write into the working folder %1: %2").arg(folder, reason);
}

QString relativeTo(const QString& folder, const QString& path)
{
    return QDir(folder).relativeFilePath(path);
}

} // namespace

QString defaultFolder()
{
    const QString named = qEnvironmentVariable("VRK_PROGDIR");
    if (!named.isEmpty())
        return QDir(named).absolutePath();
    return paths::systemRoot() + QStringLiteral("/program");
}

bool isProgramFile(const QString& relativePath, bool executable)
{
    const QStringList parts = relativePath.split(u'/');
    const QString& first = parts.first();
    const QString& name = parts.last();
    if (parts.size() == 1)
        return executable || name.endsWith(QStringLiteral(".def"), Qt::CaseInsensitive) ||
               sameName(name, u"Vrk5.pdf");
    if (sameName(first, u"lib") || sameName(first, u"desktop") || sameName(first, u"Vrk5cli-seed"))
        return true;
    if (parts.size() == 2 && sameName(first, u"Fmt"))
        return name.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive);
    if (parts.size() == 2 && sameName(first, u"Sample"))
        return name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive);
    return parts.size() > 2 && sameName(first, u"TanSrh") && sameName(parts.at(1), u"bud");
}

Outcome installImage(const QString& imageFolder, const QString& workingFolder,
                     const QString& password, const std::function<void(const QString&)>& tell)
{
    const auto told = [&tell](const QString& line) {
        if (tell)
            tell(line);
    };
    Outcome outcome;
    const QString image = QDir(imageFolder).absolutePath();
    const QString folder = QDir(workingFolder).absolutePath();
    if (!QFileInfo(image).isDir()) {
        outcome.error = QStringLiteral("there is no program image in %1").arg(image);
        return outcome;
    }
    if (paths::isInsideFolder(folder, image) || paths::isInsideFolder(image, folder)) {
        outcome.error = QStringLiteral("the working folder %1 and the image %2 must lie apart")
                            .arg(folder, image);
        return outcome;
    }
    if (!paths::ensureFolder(folder)) {
        outcome.error = QStringLiteral("cannot make the folder %1").arg(folder);
        return outcome;
    }
    const QString lockPath = folder + QStringLiteral("/.install.lock");
    // The lock is a plain file an install makes and removes. Anything else of
    // that name is the user's: a lock file cannot be made where it stands,
    // so the install would wait a minute and then take it for another
    // install's lock, or write through a link.
    const QFileInfo lockInfo(lockPath);
    if (lockInfo.isSymLink()) {
        outcome.error = linkText(lockPath, lockPath) +
                        QStringLiteral(": it is no install's lock, and the install cannot run "
                                       "while it is there");
        return outcome;
    }
    if (lockInfo.exists() && !lockInfo.isFile()) {
        outcome.error = QStringLiteral("%1 is no file: it is no install's lock, and the install "
                                       "cannot run while it is there")
                            .arg(lockPath);
        return outcome;
    }
    QLockFile lock(lockPath);
    if (!lock.tryLock(60000)) {
        outcome.error = lockFailure(folder, lock.error());
        return outcome;
    }

    const QString recordPath = folder + u'/' + QLatin1String(kShippedRecord);
    const Record shipped = readRecord(recordPath);
    outcome.made = !QFileInfo::exists(recordPath) &&
                   QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot);
    if (outcome.made)
        told(QStringLiteral("made the working program folder %1").arg(folder));
    Record record;

    QList<ImageFile> files;
    collect(image, QString(), files);
    for (const ImageFile& file : files) {
        const QString target = locate(folder, file.relative);
        const QString link = linkOnTheWay(folder, target);
        const bool linkInPlace = !link.isEmpty() && link == target;
        if (isProgramFile(file.relative, file.info.isExecutable())) {
            // A program file's own link is replaced by the file; a linked
            // folder on its way would take it outside the folder.
            if (!link.isEmpty() && !linkInPlace) {
                outcome.error = linkText(link, link) +
                                QStringLiteral(": the programs are not installed through it");
                return outcome;
            }
            if (programFileCurrent(file, target))
                continue;
            outcome.error = copyProgramFile(file, target);
            if (!outcome.ok())
                return outcome;
            ++outcome.programFiles;
            continue;
        }

        const std::optional<QByteArray> now = digestOf(file.info.absoluteFilePath(), password);
        if (!now) {
            outcome.error = QStringLiteral("cannot read %1").arg(file.info.absoluteFilePath());
            return outcome;
        }
        record.insert(file.relative, *now);
        const QByteArray before = shipped.value(file.relative);
        const QString place = relativeTo(folder, target);
        if (!link.isEmpty() && !linkInPlace) {
            // What the user keeps elsewhere is the user's alone; a new
            // version is only named.
            if (before != *now && digestOf(target, password) != now) {
                outcome.behindLinks.append(place);
                told(QStringLiteral("%1 is not installed: %2, which the install does not write "
                                    "through")
                         .arg(place, linkText(link, relativeTo(folder, link))));
            }
            continue;
        }
        const QString beside = target + QLatin1String(kShippedBeside);
        if (linkInPlace && !QFileInfo::exists(target)) {
            // A link naming nothing: the file is not made where it points.
            if (before == *now)
                continue;
            outcome.error = copyFile(file.info.absoluteFilePath(), beside);
            if (!outcome.ok())
                return outcome;
            outcome.setBeside.append(place);
            told(QStringLiteral("%1, which is not there; the link is kept, the shipped file is "
                                "%2%3")
                     .arg(linkText(target, place), place, QLatin1String(kShippedBeside)));
            continue;
        }
        if (!QFileInfo::exists(target)) {
            // A file shipped before and missing now was removed by the user.
            if (!before.isEmpty())
                continue;
            outcome.error = copyFile(file.info.absoluteFilePath(), target);
            if (!outcome.ok())
                return outcome;
            if (!outcome.made) {
                outcome.added.append(place);
                told(QStringLiteral("%1: new in this version, installed").arg(place));
            }
            continue;
        }
        if (before == *now || digestOf(target, password) == now)
            continue;
        outcome.error = copyFile(file.info.absoluteFilePath(), beside);
        if (!outcome.ok())
            return outcome;
        outcome.setBeside.append(place);
        told(QStringLiteral("%1: the shipped file changed; yours is kept, the new one is %1%2")
                 .arg(place, QLatin1String(kShippedBeside)));
    }
    if (record != shipped)
        outcome.error = writeRecord(recordPath, record);
    return outcome;
}

QString makeRunCopy(const QString& imageFolder, const QString& folder)
{
    const QString image = QDir(imageFolder).absolutePath();
    QList<ImageFile> files;
    collect(image, QString(), files);
    for (const ImageFile& file : files) {
        const QString target = folder + u'/' + file.relative;
        if (!paths::ensureFolder(QFileInfo(target).absolutePath()))
            return QStringLiteral("cannot make the folder of %1").arg(target);
        const QString source = file.info.absoluteFilePath();
        if (isProgramFile(file.relative, file.info.isExecutable())) {
            if (!QFile::link(source, target))
                return QStringLiteral("cannot link %1").arg(target);
        } else if (!QFile::copy(source, target) ||
                   !QFile::setPermissions(target,
                                          QFile::permissions(target) | QFileDevice::WriteOwner)) {
            return QStringLiteral("cannot copy %1").arg(source);
        }
    }
    return {};
}

namespace {

// The folder a field names, moved from the image to the working folder: only
// a whole folder or a path below it, never a name that merely begins alike.
bool retargetField(QString& field, const QStringList& images, const QString& target)
{
    for (const QString& image : images) {
        if (field == image || (field.startsWith(image) && field.at(image.size()) == u'/')) {
            field = target + field.sliced(image.size());
            return true;
        }
    }
    return false;
}

// A table of quoted, listed fields: each folder is replaced where it stands.
std::optional<QString> retargetTable(const QString& text, const QStringList& images,
                                     const QString& target)
{
    QString turned = text;
    for (const QString& image : images) {
        const QRegularExpression folderName(QStringLiteral("(?<=^|[\",])%1(?=[/\",\\r\\n]|$)")
                                                .arg(QRegularExpression::escape(image)),
                                            QRegularExpression::MultilineOption);
        turned.replace(folderName, target);
    }
    return turned;
}

// An ini file's values are read field by field, split at commas: a line that
// names the image is written again field by field, as its reader takes it
// (one pair of quotes around the whole value dropped, then the fields), so
// that a working folder holding a comma, a quote or a blank reads back whole.
// Nothing when a value would come out longer than its reader's buffer.
std::optional<QString> retargetIni(const QString& text, const QStringList& images,
                                   const QString& target)
{
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || line.startsWith(u';') || line.startsWith(u'['))
            continue;
        const bool cr = line.endsWith(u'\r');
        QString value = line.sliced(equals + 1, line.size() - equals - 1 - (cr ? 1 : 0)).trimmed();
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
            value.back() == value.front())
            value = value.sliced(1, value.size() - 2);
        QStringList fields;
        (void)ini::splitFields(value, u',', fields);
        bool changed = false;
        for (QString& field : fields)
            changed = retargetField(field, images, target) || changed;
        if (!changed)
            continue;
        const QString joined = ini::joinFields(fields);
        const std::optional<QByteArray> bytes = text::toCp932Strict(joined);
        if (!bytes || bytes->size() > ini::kValueBufferSize - 1)
            return std::nullopt;
        line = line.first(equals + 1) + ini::storedValue(joined) +
               (cr ? QStringLiteral("\r") : QString());
    }
    return lines.join(u'\n');
}

} // namespace

QStringList retargetClientFolders(const QString& systemRoot, const QString& imageFolder,
                                  const QString& folder, QString& error)
{
    // The image as the programs were told it, and as it is on disk.
    QStringList images{QDir::cleanPath(QDir(imageFolder).absolutePath())};
    const QString canonical = QFileInfo(imageFolder).canonicalFilePath();
    if (!canonical.isEmpty() && !images.contains(canonical))
        images.append(canonical);
    const QString target = QDir::cleanPath(QDir(folder).absolutePath());

    QStringList changed;
    QStringList failures;
    for (const QString& client : {QStringLiteral("Vrk5cli"), QStringLiteral("Vrk5Ecli")}) {
        const QString clientFolder = paths::locateFixedName(systemRoot, client);
        for (const QString& name : {QStringLiteral("vrk5cli.ini"), QStringLiteral("TanFol.inf")}) {
            const QString path = paths::locateFixedName(clientFolder, name);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = text::fromCp932(file.readAll());
            file.close();
            const std::optional<QString> retargeted = sameName(name, u"TanFol.inf")
                                                          ? retargetTable(text, images, target)
                                                          : retargetIni(text, images, target);
            if (!retargeted) {
                failures.append(QStringLiteral("%1 cannot name %2").arg(path, target));
                continue;
            }
            const QString& turned = *retargeted;
            if (turned == text)
                continue;
            const std::optional<QByteArray> bytes = text::toCp932Strict(turned);
            if (!bytes || (sameName(name, u"TanFol.inf") && target.contains(u'"'))) {
                failures.append(QStringLiteral("%1 cannot name %2").arg(path, target));
                continue;
            }
            const io::WriteResult written = io::replaceFile(path, *bytes);
            if (!written.ok()) {
                failures.append(QStringLiteral("cannot write %1: %2").arg(path, written.detail));
                continue;
            }
            changed.append(path);
        }
    }
    error = failures.join(u'\n');
    return changed;
}

} // namespace install
