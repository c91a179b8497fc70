/*
 * Helpers for byte-limited text, search box history and choosing a folder.
 */
#include "apps/Quillet/app/JKTEditCom2.h"

#include "platform/text/ByteText.h"
#include "platform/text/HistoryList.h"
#include "platform/ui/Pickers.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace JKTEditCom2 {

QString LeftByteSjis(const QString& text, int n)
{
    return text::fitToBytes(text, n);
}

void AddSearchHistory(const QString& text, QComboBox* box, int maximum)
{
    if (text.isEmpty())
        return;
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    (void)text::pushHistoryItem(items, text, maximum);
    // Keeps the box's listeners from taking the clearing and refilling for choices of the user.
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(0);
    box->setEditText(text);
}

int BrowseFolder(QWidget* owner, const QString& title, QString& folder)
{
    QString chosen = ui::pickFolder(owner, title);
    if (chosen.isEmpty())
        return 1;
    // Cut before the slash is added, so the result has at most 256 characters. On cancel the
    // caller's folder stays untouched.
    chosen = chosen.left(255);
    if (!chosen.endsWith(u'/'))
        chosen += u'/';
    folder = chosen;
    return 0;
}

} // namespace JKTEditCom2
