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
    for (const PanelRow& row : rows) {
        // One that is no number cannot be summed either: counted as 0, the
        // total would leave it out.
        const vb::Result<vb::Currency> amount = sekkeinum::cur(row.kingaku);
        if (!amount || sekkeinum::storedFigureError(row.kingaku) != vb::Error::None ||
            !sekkeinum::add(sum, amount.value()))
            return Unheld;
    }
    return sekkeinum::text(sum);
}

namespace {

// A sheet's amount on the side, or the amount given in its place.
// readableOnly: a stored amount that is no number or past the range makes
// the sum unheld, as a shown total must never leave it out; a check of the
// range of a typed amount reads it as 0, since the save forms it anew.
struct Override
{
    const CVrkTanka* sheet = nullptr;
    const QString* amount = nullptr;
    bool readableOnly = true;
};

// A folder's sum on the side; false, with the title of the folder that
// cannot hold it (the innermost), when a sum or a stored amount cannot be
// held.
bool sumOf(const CVrkFol& folder, int side, const Override& replaced, vb::Currency& sum,
           QString& unheld)
{
    sum = {};
    const auto refuse = [&] {
        unheld = folder.Title;
        return false;
    };
    if (folder.Kubun < 1 || folder.Kubun > 4) {
        const vb::Result<vb::Currency> own =
            sekkeinum::cur(side == 1 ? folder.kingakuHen : folder.kingakuGen);
        if (!own)
            return refuse();
        sum = own.value();
        return true;
    }
    for (const CVrkTanka& sheet : folder.tanka) {
        const QString& amount = &sheet == replaced.sheet
                                    ? *replaced.amount
                                    : (side == 1 ? sheet.Hen.kingaku : sheet.Gen.kingaku);
        const vb::Result<vb::Currency> part = sekkeinum::cur(amount);
        if (!part || !sekkeinum::add(sum, part.value()))
            return refuse();
        if (replaced.readableOnly && sekkeinum::storedFigureError(amount) != vb::Error::None)
            return refuse();
    }
    for (const CVrkFol& sub : folder.fol) {
        vb::Currency part;
        if (!sumOf(sub, side, replaced, part, unheld))
            return false;
        if (!sekkeinum::add(sum, part))
            return refuse();
    }
    return true;
}

const QString& className(int kubun)
{
    static const QString names[] = {QString(), QStringLiteral("直接工事費"),
                                    QStringLiteral("共通仮設費"), QStringLiteral("現場管理費"),
                                    QStringLiteral("一般管理費")};
    return names[kubun];
}

// The document's class sums on the side; the message naming the folder or
// the class total that cannot be held, or empty.
QString classSums(const CVrkSekkei& doc, int side, const Override& replaced,
                  vb::Currency (&sums)[5])
{
    for (const CVrkFol& top : doc.fol) {
        if (top.Kubun < 1 || top.Kubun > 4)
            continue;
        vb::Currency part;
        QString unheld;
        if (!sumOf(top, side, replaced, part, unheld))
            return sekkeinum::tooLarge(sekkeinum::folderPlace(unheld), QStringLiteral("金額"));
        if (!sekkeinum::add(sums[top.Kubun], part))
            return sekkeinum::tooLarge(QStringLiteral("設計書"), className(top.Kubun));
    }
    return QString();
}

} // namespace

QString folderSum(const CVrkFol& folder, int side)
{
    vb::Currency sum;
    QString unheld;
    if (!sumOf(folder, side, {}, sum, unheld))
        return Unheld;
    return sekkeinum::text(sum);
}

Totals documentTotals(const CVrkSekkei& doc, int side)
{
    Totals totals;
    QString* fields[5] = {nullptr, &totals.cyokko, &totals.kyotu, &totals.genba, &totals.ippan};
    for (int kubun = 1; kubun <= 4; ++kubun) {
        vb::Currency sum;
        bool held = true;
        for (const CVrkFol& top : doc.fol) {
            if (top.Kubun != kubun)
                continue;
            vb::Currency part;
            QString unheld;
            if (!sumOf(top, side, {}, part, unheld) || !sekkeinum::add(sum, part)) {
                held = false;
                break;
            }
        }
        *fields[kubun] = held ? sekkeinum::text(sum) : Unheld;
    }
    return totals;
}

QString sheetAmountRefusal(const CVrkSekkei& doc, int side, const CVrkTanka& sheet,
                           const QString& amount)
{
    return SheetAmountCheck(doc, side, sheet).refusal(amount, sekkeinum::sheetPlace(sheet.meisyo));
}

namespace {

// The folders from the top down to the one holding the sheet; false when no
// folder holds it.
bool pathTo(const QList<CVrkFol>& folders, const CVrkTanka& sheet, QList<const CVrkFol*>& path)
{
    for (const CVrkFol& folder : folders) {
        path.append(&folder);
        for (const CVrkTanka& held : folder.tanka) {
            if (&held == &sheet)
                return true;
        }
        if (pathTo(folder.fol, sheet, path))
            return true;
        path.removeLast();
    }
    return false;
}

} // namespace

SheetAmountCheck::SheetAmountCheck(const CVrkSekkei& doc, int side, const CVrkTanka& sheet)
    : sheet_(&sheet), side_(side)
{
    // Every sum as it stands with the sheet's amount 0: what any amount of
    // the sheet is added to.
    static const QString zero = QStringLiteral("0");
    const Override without{&sheet, &zero, false};
    vb::Currency sums[5];
    fixed_ = classSums(doc, side, without, sums);
    if (!fixed_.isEmpty())
        return;

    QList<const CVrkFol*> path;
    if (!pathTo(doc.fol, sheet, path))
        return;
    // A folder outside the cost classes counts its stored amount: the
    // sheet's amount reaches only the folders below it.
    qsizetype reach = 0;
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (path[i]->Kubun < 1 || path[i]->Kubun > 4)
            break;
        reach = path.size() - i;
    }
    for (qsizetype i = path.size() - 1; i >= path.size() - reach; --i) {
        vb::Currency sum;
        QString unheld;
        // Held: classSums summed every folder already.
        (void)sumOf(*path[i], side, without, sum, unheld);
        folders_.append({path[i]->Title, sum});
    }
    if (reach == path.size()) {
        kubun_ = path.first()->Kubun;
        classSum_ = sums[kubun_];
    }
}

QString SheetAmountCheck::refusal(const QString& amount, const QString& place) const
{
    const vb::Result<vb::Currency> value = sekkeinum::cur(amount);
    if (!value)
        return sekkeinum::tooLarge(place, QStringLiteral("金額"));
    if (!fixed_.isEmpty())
        return fixed_;
    for (const Beside& folder : folders_) {
        vb::Currency sum = folder.sum;
        if (!sekkeinum::add(sum, value.value()))
            return sekkeinum::tooLarge(sekkeinum::folderPlace(folder.title),
                                       QStringLiteral("金額"));
    }
    vb::Currency total = classSum_;
    if (kubun_ != 0 && !sekkeinum::add(total, value.value()))
        return sekkeinum::tooLarge(QStringLiteral("設計書"), className(kubun_));
    return QString();
}

} // namespace sekkeifolder
