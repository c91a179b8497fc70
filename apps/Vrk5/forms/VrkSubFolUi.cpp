/*
 * Adds the closing slash to a picked folder only where it is missing: "/a/b" becomes "/a/b/", and
 * a cancel stays empty.
 */
#include "apps/Vrk5/forms/VrkSubFolUi.h"

#include "platform/ui/Pickers.h"

namespace VrkSubFol {

QString BrowseFolder(QWidget* owner, const QString& description, const QString& startFolder)
{
    QString chosen = ui::pickFolder(owner, description, startFolder);
    if (!chosen.isEmpty() && !chosen.endsWith(u'/'))
        chosen += u'/';
    return chosen;
}

} // namespace VrkSubFol
