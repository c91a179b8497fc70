#pragma once

#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiNumber.h"

#include <QList>
#include <QString>

// The folder commands of the design document (ﾌｫﾙﾀﾞ編集) on the document
// itself, apart from any window. A folder is named by its place: 1-based
// indexes, one per level from the top folder down (the tree key's path), and
// its depth.
//
// Outside the budget variant the overhead top folders (Kubun 2 to 4) close
// the list of top folders: a new 工事区分 goes right before the first of them
// and no top folder moves down past it. The variant appends and lets a top
// folder move to the last place.
namespace sekkeifolder {

// The folder at the place, or nullptr when there is none.
[[nodiscard]] CVrkFol* folderAt(CVrkSekkei& doc, const QList<int>& path, int depth);
[[nodiscard]] const CVrkFol* folderAt(const CVrkSekkei& doc, const QList<int>& path, int depth);

// The collection holding the folder at the place: the document's top folders
// at depth 1, else the parent's sub-folders; nullptr when the parent is
// missing.
[[nodiscard]] QList<CVrkFol>* siblingsOf(CVrkSekkei& doc, const QList<int>& path, int depth);

// 0-based index at which 工事区分設定 inserts a new top folder.
[[nodiscard]] qsizetype newTopFolderIndex(const CVrkSekkei& doc, bool variant);
// Number of top folders of Kubun 1 (工事区分).
[[nodiscard]] int kubunCount(const CVrkSekkei& doc);

// A new 工事区分 folder, and a new folder below the folder at parentDepth
// (下位工種設定 / 下位種別設定) with the flags its depth gives.
[[nodiscard]] CVrkFol newTopFolder(const QString& title);
[[nodiscard]] CVrkFol newLowerFolder(const CVrkFol& parent, int parentDepth, const QString& title);

// Inserts a new 工事区分 and returns its 1-based position.
int addTopFolder(CVrkSekkei& doc, const QString& title, bool variant);
// Appends a new folder below the folder at the place; its 1-based position
// among the sub-folders, or 0 when the place is no folder that may hold
// sub-folders.
int addLowerFolder(CVrkSekkei& doc, const QList<int>& path, int depth, const QString& title);

// Whether the folder may move one place up or down by the rules above.
[[nodiscard]] bool canMoveUp(const CVrkSekkei& doc, const QList<int>& path, int depth);
[[nodiscard]] bool canMoveDown(const CVrkSekkei& doc, const QList<int>& path, int depth,
                               bool variant);
// Moves the folder (with everything in it) one place; false, with the
// document unchanged, when the rules refuse it.
bool moveUp(CVrkSekkei& doc, const QList<int>& path, int depth);
bool moveDown(CVrkSekkei& doc, const QList<int>& path, int depth, bool variant);

enum class DeleteCheck {
    Allowed,
    NoFolder,
    // The last 工事区分: a document keeps at least one.
    LastKubun,
    // The folder is fixed (editflg 0).
    Fixed,
};
[[nodiscard]] DeleteCheck checkDelete(const CVrkSekkei& doc, const QList<int>& path, int depth);
// Removes the folder with everything in it when checkDelete allows it.
bool deleteFolder(CVrkSekkei& doc, const QList<int>& path, int depth);

// The titles of the folders of the path, top first, joined by " / ".
[[nodiscard]] QString pathText(const CVrkSekkei& doc, const QList<int>& path, int depth);
// The question asked before the folder is deleted.
[[nodiscard]] QString deleteQuestion(const CVrkSekkei& doc, const QList<int>& path, int depth);

// One line of the folder panel: a sub-folder or a sheet with its amount on
// the side.
struct PanelRow
{
    bool folder = false;
    QString name;
    QString kikaku;
    QString kingaku;
};
// A sub-folder's row carries folderSum, so that the panel never shows a
// folder's amount older than the sheets it sums.
[[nodiscard]] QList<PanelRow> panelRows(const CVrkFol& folder, int side);
// The sum of the rows' amounts, exact in the decimal text they carry.
[[nodiscard]] QString panelTotal(const QList<PanelRow>& rows);

// A sum below that cannot be held shows Unheld; the recalculation refuses
// such a document and says where.
using sekkeinum::Unheld;

// The folder's amount on the side as its sheets' amounts and its
// sub-folders' add up now: what the recalculation would store for it, without
// recalculating a sheet. Editing a sheet, adding, copying or deleting one
// changes the sums at once, while the stored amounts wait for the next
// recalculation. A folder outside the cost classes 1 to 4 counts with its
// stored amount, as the recalculation counts it.
[[nodiscard]] QString folderSum(const CVrkFol& folder, int side);

// The document's totals on the side summed the same way over its top
// folders, one per cost class: 直工計 (1) and the stacked 共通 (2), 現場 (3)
// and 一般 (4) amounts.
struct Totals
{
    QString cyokko;
    QString kyotu;
    QString genba;
    QString ippan;
};
[[nodiscard]] Totals documentTotals(const CVrkSekkei& doc, int side);

// Why amount cannot become the side's amount of sheet: it, a folder's sum
// above it or the document's total of its cost class could not be held (the
// message names the sheet, the folder or the total). Empty when it can.
[[nodiscard]] QString sheetAmountRefusal(const CVrkSekkei& doc, int side, const CVrkTanka& sheet,
                                         const QString& amount);

// The same check for one sheet while the user edits it: the sums beside the
// sheet (each folder's above it and the total of its cost class, without the
// sheet's own amount) are summed once, so that each amount typed costs a
// few additions, however large the document. The sums hold while no other
// sheet or folder of the document changes; the window makes one for each
// sheet it shows.
class SheetAmountCheck
{
public:
    SheetAmountCheck(const CVrkSekkei& doc, int side, const CVrkTanka& sheet);

    // For this sheet on this side.
    [[nodiscard]] bool isFor(const CVrkTanka& sheet, int side) const
    {
        return &sheet == sheet_ && side == side_;
    }
    // As sheetAmountRefusal; the sheet is named by place (sheetPlace of the
    // name it shows now).
    [[nodiscard]] QString refusal(const QString& amount, const QString& place) const;

private:
    struct Beside
    {
        QString title;
        vb::Currency sum;
    };

    const CVrkTanka* sheet_ = nullptr;
    int side_ = 0;
    // What refuses any amount: a sum that cannot be held without the sheet.
    QString fixed_;
    // The folders above the sheet, innermost first, with their sums without
    // it; none when its folder counts its stored amount.
    QList<Beside> folders_;
    int kubun_ = 0;
    vb::Currency classSum_;
};

} // namespace sekkeifolder
