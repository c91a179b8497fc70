#pragma once

#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JKTKosyuList.h"

#include <QColor>
#include <QList>
#include <QString>

#include <array>
#include <functional>

class QLabel;
class QListWidget;
class QWidget;

// The list half of the work classification: the four level lists
// (lstBunrui(0) 大分類 to lstBunrui(3) 細分類) and a table list of a window,
// filled and searched over the finds of the core. Entries carry their number
// (表示順の最小 of a node, 管理番号 of a table) as item data.
//
// Selecting an entry by program emits the list's selection signals like a
// click, so that a window that refills the lists below on each selection
// makes SelectBunruiPath cascade down the path.
namespace JKTKosyuList {

// The lists of a window: the form gives the caption of messages and the
// pointer shown while lists fill.
struct BunruiLists
{
    QWidget* form = nullptr;
    std::array<QListWidget*, 4> lstBunrui{};
};

inline const QColor BunruiColor{255, 255, 191};
inline const QColor ActiveBunruiColor{179, 255, 179};
inline const QColor JktListColor{236, 255, 255};
inline const QColor JktEditListColor{236, 255, 255};

// The number an entry carries.
[[nodiscard]] qint32 itemNumber(const QListWidget& list, int row);
// The number of the selected entry, -1 when none is selected.
[[nodiscard]] qint32 selectedNumber(const QListWidget& list);
[[nodiscard]] QString selectedText(const QListWidget& list);

void paintList(QListWidget& list, const QColor& colour);
// All four lists in the level colour, the given level (-1 none) in the
// current-level colour.
void SetActiveBunruiColor(int level, const BunruiLists& form);

// Clears lists level to 3 and fills list `level` with the nodes under the
// parent path; 0 or the error number after 「工種が読み込めません」.
[[nodiscard]] qint32 LoadBunruiLists(const QString& path, int level, const QString& d,
                                     const QString& t, const QString& s, const BunruiLists& form,
                                     bool wide);
// The tables filed exactly under the path; 0 or the error number after
// 「条件単価が読み込めません」 (「数値式表が読み込めません」) under title.
[[nodiscard]] qint32 LoadJktList(const QString& path, const std::array<QString, 4>& bunrui,
                                 QListWidget& list, const QString& title);
[[nodiscard]] qint32 LoadSusikiList(const QString& path, const std::array<QString, 4>& bunrui,
                                    QListWidget& list, const QString& title);

// The text a table list shows for a table: 名称：規格 for conditional
// tables, the title for numeric formula tables.
[[nodiscard]] QString TableText(const JKTEditCom::JktListRec& table, bool susiki);
// Shows entries read already (a level's nodes, a class's tables) with their
// numbers as item data, without selection signals; a list showing the same
// texts and numbers is left as it is, so its selection and scroll stay.
void ShowBunruiEntries(QListWidget& list, const QList<BunruiEntry>& entries);
void ShowTables(QListWidget& list, const QList<JKTEditCom::JktListRec>& tables, bool susiki);

// The non-empty levels joined by "／".
[[nodiscard]] QString JoinBunruiName(const std::array<QString, 4>& bunrui);
void JoinBunruiName(const std::array<QString, 4>& bunrui, QLabel& label);

// Selects the path level by level, each selection made afresh so that the
// window's selection handling runs; a level no entry equals is left alone.
void SelectBunruiPath(const std::array<QString, 4>& bunrui, const BunruiLists& form);
// The first entry equal to the text without regard to case; none: nothing.
void SelectListText(QListWidget& list, const QString& text);
// Clears the selection, then selects the first entry carrying the number.
void SelectByItemData(qint32 number, QListWidget& list);
// A horizontal scroll range of 320 pixels when on and the list has entries.
void SetListHExtent(QListWidget& list, bool wide);

// Selects the path and the table of the first conditional table whose
// 対応コード contains the code; 0 or the error number.
[[nodiscard]] qint32 SearchByCode(const QString& path, const QString& code, QListWidget& list,
                                  const BunruiLists& form);
// The next table whose name holds the text, from number and kind; selects
// its path. 0 whether or not found (both -1 at the end), else the error
// number with the position unchanged.
[[nodiscard]] qint32 SearchJktText(const QString& path, const QString& text, qint32 direction,
                                   qint32& number, qint32& kind, qint32 scope,
                                   const BunruiLists& form);
// The next classification node holding the text, from order and level.
[[nodiscard]] qint32 SearchBunruiText(const QString& path, const QString& text, qint32 direction,
                                      qint32& order, qint32& level, const BunruiLists& form);

// The three searches for a window that keeps the lists as data: the same
// walks, messages and positions, with the hit handed to select (its path
// cut below the hit's level for a classification search) instead of being
// selected in list boxes.
using SelectHit = std::function<void(const SearchHit& hit)>;
[[nodiscard]] qint32 SearchByCode(const QString& path, const QString& code,
                                  const SelectHit& select);
[[nodiscard]] qint32 SearchJktText(const QString& path, const QString& text, qint32 direction,
                                   qint32& number, qint32& kind, qint32 scope,
                                   const SelectHit& select);
[[nodiscard]] qint32 SearchBunruiText(const QString& path, const QString& text, qint32 direction,
                                      qint32& order, qint32& level, const SelectHit& select);

} // namespace JKTKosyuList
