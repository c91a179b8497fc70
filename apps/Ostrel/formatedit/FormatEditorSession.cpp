#include "apps/Ostrel/formatedit/FormatEditorSession.h"

#include "base/core/VrkDBIO.h"
#include "platform/db/Database.h"
#include "platform/paths/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString FormatEditorSession::formatFile(const QString& name) const
{
    return paths::locateFixedName(settings.formatFolder, name + QStringLiteral(".Fmt"));
}

OstrelSub2::FigureDefaults FormatEditorSession::figureDefaults() const
{
    return {settings.drawColor, settings.fillColor, settings.fillStyle, settings.drawWidth,
            settings.drawStyle};
}

OstrelSub2::TextDefaults FormatEditorSession::textDefaults() const
{
    return {settings.textName, settings.textSize, settings.textBold, settings.textItalic,
            settings.textColor};
}

void FormatEditorSession::refreshFormatNames()
{
    formatNames = OstrelSub::ListFormats(settings.formatFolder);
}

bool FormatEditorSession::hasFormatNamed(const QString& name) const
{
    for (const QString& listed : formatNames) {
        if (listed.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

int FormatEditorSession::copyFormat(const QString& from, const QString& to, QString* reason) const
{
    const auto fail = [reason](const db::Error& error) {
        if (reason)
            *reason = error.text;
        return error.number;
    };
    // A format may have been copied into the folder from anywhere: it is
    // checked as a file from outside first, so that no view, trigger or
    // overlong value is carried into a new format.
    const QString source = formatFile(from);
    if (auto checked =
            db::Database::openUntrusted(source, VrkDBIO::SharedConnect(), OstrelSub::FormatReads());
        !checked)
        return fail(checked.error());
    // A format may be open in the main program or the library while it is
    // copied, so the copy is read through SQLite, never taken byte by byte.
    const QString target = QDir(settings.formatFolder).filePath(to + QStringLiteral(".Fmt"));
    auto copy = db::Database::createFromTemplate(source, target, VrkDBIO::SharedPassword());
    return copy ? 0 : fail(copy.error());
}

bool FormatEditorSession::deleteFormat(const QString& name) const
{
    const QString file = formatFile(name);
    QFile::remove(file);
    return !QFileInfo::exists(file);
}

int FormatEditorSession::loadEditedFormat(QString* reason)
{
    return OstrelSub::LoadFormatInto(settings.formatFolder, editedName, fmt, reason);
}

QStringList FormatEditorSession::readItemLists()
{
    QStringList missing;
    coverItems.clear();
    sheetItems.clear();
    if (!OstrelSub::ReadDataList(settings.formatFolder, 0, coverItems)) {
        coverItems.clear();
        missing.append(QStringLiteral("Hys.dat"));
    }
    if (!OstrelSub::ReadDataList(settings.formatFolder, 1, sheetItems)) {
        sheetItems.clear();
        missing.append(QStringLiteral("Tnh.dat"));
    }
    return missing;
}

int FormatEditorSession::saveEditedFormat()
{
    return OstrelSub::SaveFormatFrom(settings.formatFolder, editedName, fmt);
}
