#include "design/core/SekkeiFolderEdit.h"

#include "design/core/SekkeiNumber.h"

namespace sekkeifolder {

namespace {

template <typename Doc, typename Fol> Fol* findFolder(Doc& doc, const QList<int>& path, int depth)
{
    if (depth < 1 || path.size() < depth)
        return nullptr;
    auto* level = &doc.fol;
    Fol* folder = nullptr;
    for (int i = 0; i < depth; ++i) {
        const qsizetype index = path[i] - 1;
        if (index < 0 || index >= level->size())
            return nullptr;
        folder = &(*level)[index];
        level = &folder->fol;
    }
    return folder;
}

bool isOverheadTop(const CVrkFol& folder)
{
    return folder.Kubun >= 2 && folder.Kubun <= 4;
}

} // namespace

CVrkFol* folderAt(CVrkSekkei& doc, const QList<int>& path, int depth)
{
    return findFolder<CVrkSekkei, CVrkFol>(doc, path, depth);
}

const CVrkFol* folderAt(const CVrkSekkei& doc, const QList<int>& path, int depth)
{
    return findFolder<const CVrkSekkei, const CVrkFol>(doc, path, depth);
}

QList<CVrkFol>* siblingsOf(CVrkSekkei& doc, const QList<int>& path, int depth)
{
    if (depth == 1)
        return &doc.fol;
    CVrkFol* parent = folderAt(doc, path, depth - 1);
    return parent ? &parent->fol : nullptr;
}

qsizetype newTopFolderIndex(const CVrkSekkei& doc, bool variant)
{
    if (!variant) {
        // The first overhead folder, not "count − 3": documents written by
        // the table-input and structure editors need not carry all three,
        // and a new 工事区分 must still land among the direct-cost folders.
        for (qsizetype i = 0; i < doc.fol.size(); ++i)
            if (isOverheadTop(doc.fol[i]))
                return i;
    }
    return doc.fol.size();
}

int kubunCount(const CVrkSekkei& doc)
{
    int count = 0;
    for (const CVrkFol& folder : doc.fol)
        if (folder.Kubun == 1)
            ++count;
    return count;
}

CVrkFol newTopFolder(const QString& title)
{
    CVrkFol folder;
    folder.Title = title;
    folder.Kubun = 1;
    folder.Level = 1;
    folder.editflg = 1;
    folder.folflg = 1;
    folder.tankaflg = 0;
    return folder;
}

CVrkFol newLowerFolder(const CVrkFol& parent, int parentDepth, const QString& title)
{
    CVrkFol folder;
    folder.Title = title;
    folder.Kubun = parent.Kubun;
    folder.Level = parentDepth + 1;
    folder.editflg = 1;
    // A 工種 may hold 種別; a 種別 holds sheets only.
    folder.folflg = parentDepth == 1 ? 1 : 0;
    folder.tankaflg = 1;
    return folder;
}

int addTopFolder(CVrkSekkei& doc, const QString& title, bool variant)
{
    const qsizetype index = newTopFolderIndex(doc, variant);
    doc.fol.insert(index, newTopFolder(title));
    return int(index + 1);
}

int addLowerFolder(CVrkSekkei& doc, const QList<int>& path, int depth, const QString& title)
{
    CVrkFol* parent = folderAt(doc, path, depth);
    if (!parent || parent->folflg != 1 || depth > 2)
        return 0;
    parent->fol.append(newLowerFolder(*parent, depth, title));
    return int(parent->fol.size());
}

bool canMoveUp(const CVrkSekkei& doc, const QList<int>& path, int depth)
{
    const CVrkFol* folder = folderAt(doc, path, depth);
    return folder && folder->editflg == 1 && path[depth - 1] > 1;
}

bool canMoveDown(const CVrkSekkei& doc, const QList<int>& path, int depth, bool variant)
{
    const CVrkFol* folder = folderAt(doc, path, depth);
    if (!folder || folder->editflg != 1)
        return false;
    const qsizetype index = path[depth - 1] - 1;
    if (depth == 1)
        return index + 1 < newTopFolderIndex(doc, variant);
    const CVrkFol* parent = folderAt(doc, path, depth - 1);
    return parent && index + 1 < parent->fol.size();
}

namespace {

bool moveBy(CVrkSekkei& doc, const QList<int>& path, int depth, int step)
{
    QList<CVrkFol>* siblings = siblingsOf(doc, path, depth);
    if (!siblings)
        return false;
    const qsizetype index = path[depth - 1] - 1;
    // The folders are values that own everything below them: moving the
    // element moves the whole subtree, as a deep copy followed by a removal
    // would, without copying it.
    siblings->move(index, index + step);
    return true;
}

} // namespace

bool moveUp(CVrkSekkei& doc, const QList<int>& path, int depth)
{
    return canMoveUp(doc, path, depth) && moveBy(doc, path, depth, -1);
}

bool moveDown(CVrkSekkei& doc, const QList<int>& path, int depth, bool variant)
{
    return canMoveDown(doc, path, depth, variant) && moveBy(doc, path, depth, 1);
}

DeleteCheck checkDelete(const CVrkSekkei& doc, const QList<int>& path, int depth)
{
    const CVrkFol* folder = folderAt(doc, path, depth);
    if (!folder)
        return DeleteCheck::NoFolder;
    // Only 工事区分 count: the overhead top folders are always there, and
    // counting them would let the last 工事区分 go.
    if (depth == 1 && folder->Kubun == 1 && kubunCount(doc) <= 1)
        return DeleteCheck::LastKubun;
    if (folder->editflg != 1)
        return DeleteCheck::Fixed;
    return DeleteCheck::Allowed;
}

bool deleteFolder(CVrkSekkei& doc, const QList<int>& path, int depth)
{
    if (checkDelete(doc, path, depth) != DeleteCheck::Allowed)
        return false;
    QList<CVrkFol>* siblings = siblingsOf(doc, path, depth);
    siblings->removeAt(path[depth - 1] - 1);
    return true;
}

QString pathText(const CVrkSekkei& doc, const QList<int>& path, int depth)
{
    QStringList titles;
    for (int d = 1; d <= depth; ++d) {
        const CVrkFol* folder = folderAt(doc, path, d);
        if (!folder)
            break;
        titles.append(folder->Title);
    }
    return titles.join(QStringLiteral(" / "));
}

QString deleteQuestion(const CVrkSekkei& doc, const QList<int>& path, int depth)
{
    QString question = pathText(doc, path, depth) + QStringLiteral("\r\nを削除します");
    const CVrkFol* folder = folderAt(doc, path, depth);
    if (folder && (!folder->fol.isEmpty() || !folder->tanka.isEmpty()))
        question +=
            QStringLiteral("\r\n\r\n下位のフォルダおよび一位単価も削除されます。よろしいですか？");
    return question;
}

QList<PanelRow> panelRows(const CVrkFol& folder, int side)
{
    QList<PanelRow> rows;
    rows.reserve(folder.fol.size() + folder.tanka.size());
    for (const CVrkFol& sub : folder.fol)
        rows.append({true, sub.Title, QString(), folderSum(sub, side)});
    for (const CVrkTanka& sheet : folder.tanka)
        rows.append(
            {false, sheet.meisyo, sheet.Kikaku, side == 1 ? sheet.Hen.kingaku : sheet.Gen.kingaku});
    return rows;
}

QString panelTotal(const QList<PanelRow>& rows)
{
    vb::Currency sum;
    for (const PanelRow& row : rows)
        sekkeinum::add(sum, sekkeinum::cur(row.kingaku));
    return sekkeinum::text(sum);
}

namespace {

vb::Currency sumOf(const CVrkFol& folder, int side)
{
    if (folder.Kubun < 1 || folder.Kubun > 4)
        return sekkeinum::cur(side == 1 ? folder.kingakuHen : folder.kingakuGen);
    vb::Currency sum;
    for (const CVrkTanka& sheet : folder.tanka)
        sekkeinum::add(sum, sekkeinum::cur(side == 1 ? sheet.Hen.kingaku : sheet.Gen.kingaku));
    for (const CVrkFol& sub : folder.fol)
        sekkeinum::add(sum, sumOf(sub, side));
    return sum;
}

} // namespace

QString folderSum(const CVrkFol& folder, int side)
{
    return sekkeinum::text(sumOf(folder, side));
}

Totals documentTotals(const CVrkSekkei& doc, int side)
{
    vb::Currency sums[5];
    for (const CVrkFol& top : doc.fol) {
        if (top.Kubun >= 1 && top.Kubun <= 4)
            sekkeinum::add(sums[top.Kubun], sumOf(top, side));
    }
    return {sekkeinum::text(sums[1]), sekkeinum::text(sums[2]), sekkeinum::text(sums[3]),
            sekkeinum::text(sums[4])};
}

} // namespace sekkeifolder
