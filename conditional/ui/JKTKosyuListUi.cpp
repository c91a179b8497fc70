/*
 * Fills the classification and table lists of a window from what the core's readers return, and
 * turns search hits into selections in those lists. Loaders and searches share one course: the
 * core writes into local variables, a non-zero result is shown as a message and returned, and only
 * a zero result goes on to show or select something. The searches come in two layers, one handing
 * its hit to a callback and one supplying a callback that selects the hit in list boxes.
 * Selections run from the top level down and the table last, because a window may refill the lower
 * lists in response to each one.
 */
#include "conditional/ui/JKTKosyuListUi.h"

#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JKTKosyuList.h"
#include "platform/msg/MessageService.h"
#include "platform/text/TextCompare.h"
#include "platform/ui/Beep.h"
#include "platform/ui/BusyScope.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QWidget>

namespace JKTKosyuList {

namespace {

// Messages go out with an empty caption when the window gave no form.
QString captionOf(const BunruiLists& form)
{
    return form.form ? form.form->windowTitle() : QString();
}

// Naming the list as the item's parent both appends the entry and gives the list ownership, so
// nothing is added or deleted by hand.
void addEntry(QListWidget& list, const QString& text, qint32 number)
{
    auto* item = new QListWidgetItem(text, &list);
    item->setData(Qt::UserRole, number);
}

// The list is emptied before the read, so a failed read leaves it empty and does not keep showing
// the tables of the class chosen before.
qint32 loadTables(bool susiki, const QString& path, const std::array<QString, 4>& b,
                  QListWidget& list, const QString& title)
{
    list.clear();
    QList<JKTEditCom::JktListRec> tables;
    const qint32 rc = susiki ? JKTEditCom::ListSusikiByBunrui(path, b[0], b[1], b[2], b[3], tables)
                             : JKTEditCom::ListJktByBunrui(path, b[0], b[1], b[2], b[3], tables);
    if (rc != 0) {
        MsgBox((susiki ? QStringLiteral("数値式表が読み込めません")
                       : QStringLiteral("条件単価が読み込めません")) +
                   QStringLiteral("\r\n\r\n"),
               vbCritical, title);
        return rc;
    }
    ShowTables(list, tables, susiki);
    return 0;
}

// The order is that of the level lists: d is index 0, t 1, s 2 and a 3.
std::array<QString, 4> pathOf(const SearchHit& hit)
{
    return {hit.d, hit.t, hit.s, hit.a};
}

qint32 searchFailed(const QString& errorText)
{
    MsgBox(QStringLiteral("検索できません\r\n\r\n") + errorText, vbCritical,
           QStringLiteral("文字検索"));
    return 0;
}

void searchEnded()
{
    ui::beep();
    MsgBox(QStringLiteral("検索が終了しました"), vbInformation, QStringLiteral("文字検索"));
}

} // namespace

// A row outside the list has no item and gives -1.
qint32 itemNumber(const QListWidget& list, int row)
{
    const QListWidgetItem* item = list.item(row);
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

// Qt keeps the current item apart from the selection: after clearSelection an item can still be
// current, so both are tested before its number counts.
qint32 selectedNumber(const QListWidget& list)
{
    const QListWidgetItem* item = list.currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : -1;
}

QString selectedText(const QListWidget& list)
{
    const QListWidgetItem* item = list.currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void paintList(QListWidget& list, const QColor& colour)
{
    QPalette p = list.palette();
    p.setColor(QPalette::Base, colour);
    list.setPalette(p);
}

// A window may leave lists out here: null entries are skipped.
void SetActiveBunruiColor(int level, const BunruiLists& form)
{
    for (int i = 0; i < 4; ++i)
        if (form.lstBunrui[size_t(i)])
            paintList(*form.lstBunrui[size_t(i)], i == level ? ActiveBunruiColor : BunruiColor);
}

// A level outside 0 to 3 returns 0 with no list touched. Otherwise the lists from that level down
// must all be set, since they are used without a null test.
qint32 LoadBunruiLists(const QString& path, int level, const QString& d, const QString& t,
                       const QString& s, const BunruiLists& form, bool wide)
{
    if (level < 0 || level > 3)
        return 0;
    // The lower lists show children of a node that is about to change, so they go too: level 1
    // clears lists 1, 2 and 3 and keeps list 0. Each is silenced while it is cleared, so that the
    // window does not react to half-emptied lists. A read that fails afterwards leaves them empty.
    for (int i = level; i < 4; ++i) {
        const QSignalBlocker blocker(form.lstBunrui[size_t(i)]);
        form.lstBunrui[size_t(i)]->clear();
    }
    QList<BunruiEntry> entries;
    QString error;
    // The core counts levels from 1, the lists from 0: list 0 is read as level 1.
    const qint32 rc = ReadBunruiLevel(path, level + 1, d, t, s, entries, error);
    if (rc != 0) {
        MsgBox(QStringLiteral("工種が読み込めません\r\n\r\n") + error, vbCritical, captionOf(form));
        return rc;
    }
    QListWidget& list = *form.lstBunrui[size_t(level)];
    ShowBunruiEntries(list, entries);
    // Done after the filling, because the scroll bar depends on whether the list has entries.
    SetListHExtent(list, wide);
    return 0;
}

qint32 LoadJktList(const QString& path, const std::array<QString, 4>& bunrui, QListWidget& list,
                   const QString& title)
{
    return loadTables(false, path, bunrui, list, title);
}

qint32 LoadSusikiList(const QString& path, const std::array<QString, 4>& bunrui, QListWidget& list,
                      const QString& title)
{
    return loadTables(true, path, bunrui, list, title);
}

// Empty levels leave no stray separator: "A", "", "C", "" gives "A／C", and four empty levels give
// an empty text.
QString JoinBunruiName(const std::array<QString, 4>& bunrui)
{
    QStringList parts;
    for (const QString& b : bunrui)
        if (!b.isEmpty())
            parts << b;
    return parts.join(QStringLiteral("／"));
}

void JoinBunruiName(const std::array<QString, 4>& bunrui, QLabel& label)
{
    label.setText(JoinBunruiName(bunrui));
}

void SelectBunruiPath(const std::array<QString, 4>& bunrui, const BunruiLists& form)
{
    const ui::BusyScope busy;
    for (int level = 0; level < 4; ++level)
        SelectListText(*form.lstBunrui[size_t(level)], bunrui[size_t(level)]);
}

// The old selection is dropped only once a match is found, so a text no entry equals leaves the
// list as it was.
void SelectListText(QListWidget& list, const QString& text)
{
    for (int i = 0; i < list.count(); ++i) {
        if (!text::equalsText(list.item(i)->text(), text))
            continue;
        // Cleared first so that choosing the entry already chosen still runs
        // the window's selection handling.
        list.clearSelection();
        list.setCurrentRow(-1);
        list.setCurrentRow(i);
        list.scrollToItem(list.item(i));
        return;
    }
}

// Unlike SelectListText, this drops the selection before searching, so a number no entry carries
// leaves nothing selected.
void SelectByItemData(qint32 number, QListWidget& list)
{
    list.clearSelection();
    list.setCurrentRow(-1);
    for (int i = 0; i < list.count(); ++i) {
        if (itemNumber(list, i) == number) {
            list.setCurrentRow(i);
            list.scrollToItem(list.item(i));
            return;
        }
    }
}

void SetListHExtent(QListWidget& list, bool wide)
{
    // The list widget scrolls to its widest entry by itself; "wide" keeps the
    // scroll bar even for short entries, as the extent of 320 pixels did.
    list.setHorizontalScrollBarPolicy(wide && list.count() > 0 ? Qt::ScrollBarAlwaysOn
                                                               : Qt::ScrollBarAlwaysOff);
}

QString TableText(const JKTEditCom::JktListRec& table, bool susiki)
{
    return susiki ? table.text1 : table.text1 + QStringLiteral("：") + table.text2;
}

namespace {

// Text and number are functions that draw the shown text and the item data from a row. The same
// two serve for comparing and for filling, so the comparison tests exactly what a refill would
// write. Differing counts, such as 3 entries against 4 rows, settle it without looking at a row;
// otherwise the first differing row ends the comparison and the whole list is rebuilt.
template <class Rows, class Text, class Number>
void showRows(QListWidget& list, const Rows& rows, Text text, Number number)
{
    bool same = list.count() == rows.size();
    for (int r = 0; same && r < rows.size(); ++r)
        same = list.item(r)->text() == text(rows[r]) && itemNumber(list, r) == number(rows[r]);
    if (same)
        return;
    // Clearing drops the selection, and the blocker keeps the window from hearing of it; a caller
    // that follows the selection has to look at it afterwards.
    const QSignalBlocker blocker(list);
    list.clear();
    for (const auto& row : rows)
        addEntry(list, text(row), number(row));
}

} // namespace

void ShowBunruiEntries(QListWidget& list, const QList<BunruiEntry>& entries)
{
    showRows(
        list, entries, [](const BunruiEntry& e) { return e.text; },
        [](const BunruiEntry& e) { return e.minOrder; });
}

void ShowTables(QListWidget& list, const QList<JKTEditCom::JktListRec>& tables, bool susiki)
{
    showRows(
        list, tables, [susiki](const JKTEditCom::JktListRec& t) { return TableText(t, susiki); },
        [](const JKTEditCom::JktListRec& t) { return t.kno; });
}

// Finding nothing is no error: the user is told, select is not called and 0 is returned, so 0
// alone does not tell the caller that something was selected.
qint32 SearchByCode(const QString& path, const QString& code, const SelectHit& select)
{
    QList<SearchHit> hits;
    QString error;
    const qint32 rc = FindByTaiouCode(path, code, hits, error);
    if (rc != 0) {
        MsgBox(QStringLiteral("検索できません\r\n\r\n") + error, vbCritical,
               QStringLiteral("コード検索"));
        return rc;
    }
    if (hits.isEmpty()) {
        ui::beep();
        MsgBox(QStringLiteral("指定対応コードの条件単価がみつかりません"), vbInformation,
               QStringLiteral("コード検索"));
        return 0;
    }
    select(hits.first());
    return 0;
}

qint32 SearchByCode(const QString& path, const QString& code, QListWidget& list,
                    const BunruiLists& form)
{
    // Capturing by reference holds because the other overload calls select before it returns.
    return SearchByCode(path, code, [&](const SearchHit& hit) {
        SelectBunruiPath(pathOf(hit), form);
        SelectByItemData(hit.number, list);
    });
}

// The search works on copies of number and kind, so that an error leaves the caller's position
// usable for another try.
qint32 SearchJktText(const QString& path, const QString& text, qint32 direction, qint32& number,
                     qint32& kind, qint32 scope, const SelectHit& select)
{
    qint32 n = number;
    qint32 k = kind;
    SearchHit hit;
    QString error;
    const qint32 rc = FindJktText(path, text, direction, n, k, scope, hit, error);
    if (rc != 0) {
        searchFailed(error);
        return rc;
    }
    // The position is stored before select runs, so selection handling that reads it finds the new
    // one. At the end of the search the negative number is stored as well.
    number = n;
    kind = k;
    if (n < 0) {
        searchEnded();
        return 0;
    }
    select(hit);
    return 0;
}

qint32 SearchJktText(const QString& path, const QString& text, qint32 direction, qint32& number,
                     qint32& kind, qint32 scope, const BunruiLists& form)
{
    return SearchJktText(path, text, direction, number, kind, scope,
                         [&](const SearchHit& hit) { SelectBunruiPath(pathOf(hit), form); });
}

qint32 SearchBunruiText(const QString& path, const QString& text, qint32 direction, qint32& order,
                        qint32& level, const SelectHit& select)
{
    qint32 p = order;
    qint32 v = level;
    SearchHit hit;
    QString error;
    const qint32 rc = FindBunruiText(path, text, direction, p, v, hit, error);
    if (rc != 0) {
        searchFailed(error);
        return rc;
    }
    order = p;
    level = v;
    if (p < 0) {
        searchEnded();
        return 0;
    }
    // The hit's path is cut below the level it was found on: with v = 1, s and a are emptied and d
    // and t stay, while v = 3 empties nothing. A selection from this path then stops at the node
    // found instead of going on to a child.
    std::array<QString *, 4> below{&hit.d, &hit.t, &hit.s, &hit.a};
    for (int i = v + 1; i < 4; ++i)
        below[size_t(i)]->clear();
    select(hit);
    return 0;
}

qint32 SearchBunruiText(const QString& path, const QString& text, qint32 direction, qint32& order,
                        qint32& level, const BunruiLists& form)
{
    return SearchBunruiText(path, text, direction, order, level,
                            [&](const SearchHit& hit) { SelectBunruiPath(pathOf(hit), form); });
}

} // namespace JKTKosyuList
