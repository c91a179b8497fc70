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

int FormatEditorSession::copyFormat(const QString& from, const QString& to) const
{
    // A format may be open in the main program or the library while it is
    // copied, so the copy is read through SQLite, never taken byte by byte.
    const QString target = QDir(settings.formatFolder).filePath(to + QStringLiteral(".Fmt"));
    auto copy = db::Database::createFromTemplate(formatFile(from), target,
                                                 VrkDBIO::SharedPassword());
    return copy ? 0 : copy.error().number;
}

bool FormatEditorSession::deleteFormat(const QString& name) const
{
    const QString file = formatFile(name);
    QFile::remove(file);
    return !QFileInfo::exists(file);
}

int FormatEditorSession::loadEditedFormat()
{
    return OstrelSub::LoadFormatInto(settings.formatFolder, editedName, fmt);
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
