/*
 * Moves recently used texts between list controls and a TblList. Combo boxes and list boxes differ
 * only in how entries are read and replaced, so itemsOf and setItems are overloaded for both, and
 * the templates push and transfer do the rest: they read all entries, let the text functions
 * reorder or cut them, and write them all back. HistoryBox takes a path of its own through
 * shareHistory and storeHistory.
 */
#include "design/ui/VrkSekkeiComUi.h"

#include "base/ui/HistoryBox.h"
#include "job/core/VrkTables.h"
#include "platform/text/HistoryList.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

namespace {

QStringList itemsOf(const QComboBox& control)
{
    QStringList items;
    items.reserve(control.count());
    for (int i = 0; i < control.count(); ++i)
        items.append(control.itemText(i));
    return items;
}

QStringList itemsOf(const QListWidget& control)
{
    QStringList items;
    items.reserve(control.count());
    for (int i = 0; i < control.count(); ++i)
        items.append(control.item(i)->text());
    return items;
}

void setItems(QComboBox& control, const QStringList& items)
{
    // Clearing and refilling would otherwise signal index changes to connected slots while the
    // list is half built.
    const QSignalBlocker blocker(control);
    control.clear();
    control.addItems(items);
}

void setItems(QListWidget& control, const QStringList& items)
{
    const QSignalBlocker blocker(control);
    control.clear();
    control.addItems(items);
}

template <typename Control> bool push(const QString& text, Control& control, int maximum)
{
    QStringList items = itemsOf(control);
    // On false the control is not refilled, and the callers leave its selection where it was.
    if (!text::pushHistoryItem(items, text, maximum))
        return false;
    setItems(control, items);
    return true;
}

template <typename Control> void transfer(int mode, TblList& list, Control& control, int maximum)
{
    // Both directions cut: with maximum 10, a list of 12 entries loses its last two, and in mode 2
    // they are gone from list.Item as well.
    if (mode == 1)
        setItems(control, text::transferHistory(list.Item, maximum));
    else if (mode == 2)
        list.Item = text::transferHistory(itemsOf(control), maximum);
}

} // namespace

namespace VrkSekkeiCom {

void PushHistoryItem(const QString& text, QComboBox& control, int maximum)
{
    if (push(text, control, maximum))
        control.setCurrentIndex(0);
}

void PushHistoryItem(const QString& text, QListWidget& control, int maximum)
{
    // Runs after the blocker in setItems has gone, so connected slots do hear of the new current
    // row.
    if (push(text, control, maximum))
        control.setCurrentRow(0);
}

void TransferHistoryList(int mode, TblList& list, QComboBox& control, int maximum)
{
    transfer(mode, list, control, maximum);
}

void TransferHistoryList(int mode, TblList& list, QListWidget& control, int maximum)
{
    transfer(mode, list, control, maximum);
}

bool TransferHistoryList(int mode, TblList& list, HistoryBox& control, int maximum)
{
    if (mode == 1) {
        // maximum is not applied in this mode, because the box is given the list itself and not a
        // shortened copy.
        control.shareHistory(list.Item);
        return true;
    }
    QStringList entries;
    // The order of the tests matters: storeHistory is asked only in mode 2, so an unknown mode
    // does not touch the box.
    if (mode != 2 || !control.storeHistory(entries))
        return false;
    list.Item = text::transferHistory(entries, maximum);
    return true;
}

} // namespace VrkSekkeiCom
