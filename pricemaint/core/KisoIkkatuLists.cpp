/*
 * Turns one side of a job document into seven editable price lists and carries the new prices
 * entered there back into it. BuildLists collects basic prices, construction rows and sheet
 * prices, merging machine-loss and free rows that share a key. ReplaceTanka finds basic prices
 * again by their stored position and the others by rebuilding their keys, so the basic collection
 * must keep its order between the two calls. ReplaceAndRecalc then recalculates that side. The
 * remaining functions form column texts and check typed prices.
 */
#include "pricemaint/core/KisoIkkatuLists.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiNumber.h"
#include "job/core/VrkKiteiDec.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/text/TextCompare.h"
#include "platform/vb/Currency.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbNumber.h"

#include <QHash>

#include <algorithm>

namespace kisoikkatu {

namespace {

// The basic-price lists in the order the lists are built and replaced.
constexpr ListId BasicLists[] = {Shizai, Roumu, Kikai, Gaicyu, Sonota};

// Side 1 selects the Hen collection and every other value the Gen one. The writable overloads
// below return references into the document, so assignments through them change it directly.
const QList<CVrkKisoTan>& kisoOf(const CVrkSekkei& document, int side)
{
    return side == 1 ? document.KisoTanHen : document.KisoTanGen;
}

const QList<CVrkSekouTan>& sekouOf(const CVrkSekkei& document, int side)
{
    return side == 1 ? document.SekouTanHen : document.SekouTanGen;
}

QList<CVrkKisoTan>& kisoOf(CVrkSekkei& document, int side)
{
    return side == 1 ? document.KisoTanHen : document.KisoTanGen;
}

QList<CVrkSekouTan>& sekouOf(CVrkSekkei& document, int side)
{
    return side == 1 ? document.SekouTanHen : document.SekouTanGen;
}

const CVrkTankaS& sideOf(const CVrkTanka& sheet, int side)
{
    return side == 1 ? sheet.Hen : sheet.Gen;
}

CVrkTankaS& sideOf(CVrkTanka& sheet, int side)
{
    return side == 1 ? sheet.Hen : sheet.Gen;
}

// Every sheet of the tree: each top folder in order, a folder's sheets
// before its sub-folders.
template <typename Folder, typename Visit> void eachSheet(Folder& folder, const Visit& visit)
{
    for (auto& sheet : folder.tanka)
        visit(sheet);
    for (auto& sub : folder.fol)
        eachSheet(sub, visit);
}

template <typename Document, typename Visit>
void eachSheetOf(Document& document, const Visit& visit)
{
    for (auto& folder : document.fol)
        eachSheet(folder, visit);
}

bool isSheetFree(const CVrkTankaGyo& row)
{
    return row.gyotype == 4 && !row.siki.startsWith(QLatin1String("<K>"));
}

// Kind 4 is left out because isMachineLoss claims those rows; a row is therefore never listed both
// as machine loss and as free.
bool isSekouFree(const CGyo& row)
{
    const int kind = VrkSubFromVrk4::GetCodeKind(row.CODE);
    return kind != 1 && kind != 2 && kind != 4 && !text::equalsText(row.Name, u"諸雑費") &&
           !row.siki.startsWith(QLatin1String("<K>"));
}

bool isMachineLoss(const CGyo& row)
{
    return VrkSubFromVrk4::GetCodeKind(row.CODE) == 4;
}

// Keys under which rows meet their line. Folding makes "ｍ3", "M3" and "m3"
// one key, as the case-blind comparison of the system does.
QString freeKey(const QString& name, const QString& kikaku, const QString& unit)
{
    // The separator keeps the fields apart: without it name "ab" with kikaku "c" and name "a" with
    // kikaku "bc" would give the same key.
    return text::foldForCompare(name) + u'\x1f' + text::foldForCompare(kikaku) + u'\x1f' +
           text::foldForCompare(unit);
}

QString lossKey(const QString& code, const QString& unit)
{
    return code + u'\x1f' + text::foldForCompare(unit);
}

// The list whose basic prices carry the cost item; -1 for none.
int listOfHimoku(const QString& himoku)
{
    // himokuOf gives a non-empty text for each list tried here, so a row with an empty cost item
    // yields -1 and the callers skip it.
    for (ListId list : BasicLists) {
        if (himokuOf(list) == himoku)
            return list;
    }
    return -1;
}

Line lineOf(LineKind kind, const QString& code, const QString& name, const QString& kikaku,
            const QString& unit, const QString& price)
{
    Line line;
    line.kind = kind;
    line.code = code;
    line.name = name;
    line.kikaku = kikaku;
    line.unit = unit;
    line.current = sekkeinum::num(price);
    if (!vb::CheckedStoredNumber(price))
        line.notNumber = price;
    return line;
}

// Merges a row into the line of its key, the higher price winning, or
// appends a line for it.
void merge(List& list, QHash<QString, qsizetype>& lines, const QString& key, Line line)
{
    // The map holds positions in the list, so they are valid only until the list is sorted.
    const auto known = lines.constFind(key);
    if (known == lines.cend()) {
        lines.insert(key, list.size());
        list.append(std::move(line));
        return;
    }
    // Prices 1200 and then 1500 under one key leave a single line showing 1500, while its name,
    // unit, index and row stay those of the first row met. The first text that is no number is
    // kept likewise.
    Line& existing = list[*known];
    existing.current = std::max(existing.current, line.current);
    if (existing.notNumber.isEmpty())
        existing.notNumber = line.notNumber;
}

void sortByCode(List& list)
{
    // Codes compare as text, so "10" comes before "9"; equal codes keep the order in which they
    // were added.
    std::stable_sort(list.begin(), list.end(),
                     [](const Line& a, const Line& b) { return a.code < b.code; });
}

void addBasic(Lists& lists, const CVrkSekkei& document, int side)
{
    const QList<CVrkKisoTan>& kiso = kisoOf(document, side);
    for (ListId id : BasicLists) {
        const QString himoku = himokuOf(id);
        List& list = lists[id];
        for (qsizetype i = 0; i < kiso.size(); ++i) {
            const CKisotan& price = kiso[i].kisotan;
            if (price.HimokuCode != himoku)
                continue;
            Line line = lineOf(LineKind::Basic, price.CODE, price.Name, price.kikaku, price.Tani,
                               price.tanka);
            // Taken before sorting: the third entry of the collection keeps index 3 wherever its
            // line ends up, and ReplaceTanka writes back by it.
            line.index = int(i + 1);
            list.append(std::move(line));
        }
        // Sorting has to happen before the free rows are appended: their codes are empty and would
        // move to the front.
        sortByCode(list);
    }
}

void addMachineLoss(List& list, const CVrkSekkei& document, int side)
{
    QHash<QString, qsizetype> lines;
    const QList<CVrkSekouTan>& sekou = sekouOf(document, side);
    for (qsizetype i = 0; i < sekou.size(); ++i) {
        const CSekou& price = sekou[i].Sekou;
        for (qsizetype r = 0; r < price.gyo.size(); ++r) {
            const CGyo& row = price.gyo[r];
            if (!isMachineLoss(row))
                continue;
            // Name and kikaku come from the construction unit price that holds the row; code, unit
            // and price come from the row itself. A line merged from several such prices shows the
            // name of the first.
            Line line = lineOf(LineKind::MachineLoss, row.CODE, price.Name, price.kikaku, row.Tani,
                               row.tanka);
            line.index = int(i + 1);
            line.row = int(r + 1);
            merge(list, lines, lossKey(row.CODE, row.Tani), std::move(line));
        }
    }
    // Sorting makes the positions in the map stale, so it waits until the last row is merged.
    std::stable_sort(list.begin(), list.end(), [](const Line& a, const Line& b) {
        return a.code != b.code ? a.code < b.code : a.unit < b.unit;
    });
}

void addMarket(List& list, const CVrkSekkei& document, int side)
{
    QHash<QString, qsizetype> listed;
    eachSheetOf(document, [&](const CVrkTanka& sheet) {
        // The first sheet in walk order supplies name, unit and price. Later sheets with the same
        // code are skipped without comparing their prices, unlike the rows that go through merge.
        if (sheet.ShijoTankaCode.isEmpty() || listed.contains(sheet.ShijoTankaCode))
            return;
        listed.insert(sheet.ShijoTankaCode, list.size());
        list.append(lineOf(LineKind::Market, sheet.ShijoTankaCode, sheet.meisyo, sheet.Kikaku,
                           sheet.Tani, sideOf(sheet, side).tanka));
    });
    sortByCode(list);
}

void addSheetFree(Lists& lists, const CVrkSekkei& document, int side)
{
    // One map per list, so equal free rows under different cost items stay separate lines.
    // Positions count the basic lines already present: after 10 of them the first free row gets
    // position 10.
    std::array<QHash<QString, qsizetype>, ListCount> lines;
    eachSheetOf(document, [&](const CVrkTanka& sheet) {
        for (const CVrkTankaGyo& row : sideOf(sheet, side).gyo) {
            if (!isSheetFree(row))
                continue;
            const int id = listOfHimoku(row.HimokuCode);
            if (id < 0)
                continue;
            merge(lists[id], lines[id], freeKey(row.meisyo, row.Kikaku, row.Tani),
                  lineOf(LineKind::SheetFree, QString(), row.meisyo, row.Kikaku, row.Tani,
                         row.tanka));
        }
    });
}

void addSekouFree(List& list, const CVrkSekkei& document, int side)
{
    // A map of its own keeps these rows apart from the sheets' free rows in the same list, even
    // where the keys agree, because ReplaceTanka writes the two kinds to different places.
    QHash<QString, qsizetype> lines;
    for (const CVrkSekouTan& entry : sekouOf(document, side)) {
        for (const CGyo& row : entry.Sekou.gyo) {
            if (!isSekouFree(row))
                continue;
            merge(
                list, lines, freeKey(row.Name, row.kikaku, row.Tani),
                lineOf(LineKind::SekouFree, QString(), row.Name, row.kikaku, row.Tani, row.tanka));
        }
    }
}

// The new prices of one kind of line by their key.
template <typename Key>
QHash<QString, QString> newPrices(const List& list, LineKind kind, const Key& key)
{
    // Several kinds can share a list, so the kind is filtered first. A repeated key would keep the
    // later price, but BuildLists makes one line per key and kind for the kinds looked up this
    // way.
    QHash<QString, QString> prices;
    for (const Line& line : list) {
        if (line.kind == kind && !line.newPrice.isEmpty())
            prices.insert(key(line), line.newPrice);
    }
    return prices;
}

QString freeKeyOf(const Line& line)
{
    return freeKey(line.name, line.kikaku, line.unit);
}

// Free rows take the number the new price spells, in its general text form.
QString valueText(const QString& price)
{
    return sekkeinum::text(VrkKiteiDec::ValNum(sekkeinum::num(price)));
}

} // namespace

// Both directions of the mapping rest on this switch, since listOfHimoku searches it. A list
// without a cost item must stay out of BasicLists, or its empty text would match rows whose cost
// item is empty.
QString himokuOf(int list)
{
    switch (list) {
    case Shizai:
        return QStringLiteral("01");
    case Roumu:
        return QStringLiteral("02");
    case Kikai:
        return QStringLiteral("04");
    case Gaicyu:
        return QStringLiteral("03");
    case Sonota:
        return QStringLiteral("00");
    default:
        return {};
    }
}

Lists BuildLists(const CVrkSekkei& document, int side)
{
    Lists lists;
    addBasic(lists, document, side);
    addMachineLoss(lists[JktKikai], document, side);
    addMarket(lists[Shijo], document, side);
    addSheetFree(lists, document, side);
    addSekouFree(lists[Sonota], document, side);
    return lists;
}

void ReplaceTanka(CVrkSekkei& document, int side, const Lists& lists)
{
    QList<CVrkKisoTan>& kiso = kisoOf(document, side);
    for (ListId id : BasicLists) {
        for (const Line& line : lists[id]) {
            // Positions are 1-based, so index 1 writes element 0. The bounds check skips the
            // default index 0 and positions beyond the collection.
            if (line.kind == LineKind::Basic && !line.newPrice.isEmpty() && line.index >= 1 &&
                line.index <= kiso.size())
                kiso[line.index - 1].kisotan.tanka = line.newPrice;
        }
    }

    QList<CVrkSekouTan>& sekou = sekouOf(document, side);
    const QHash<QString, QString> loss =
        newPrices(lists[JktKikai], LineKind::MachineLoss,
                  [](const Line& line) { return lossKey(line.code, line.unit); });
    if (!loss.isEmpty()) {
        for (CVrkSekouTan& entry : sekou) {
            for (CGyo& row : entry.Sekou.gyo) {
                if (!isMachineLoss(row))
                    continue;
                // Matched by key rather than by the line's index and row, since one line stands
                // for every row with this code and unit.
                const auto found = loss.constFind(lossKey(row.CODE, row.Tani));
                if (found != loss.cend())
                    row.tanka = *found;
            }
        }
    }

    const QHash<QString, QString> market =
        newPrices(lists[Shijo], LineKind::Market, [](const Line& line) { return line.code; });
    std::array<QHash<QString, QString>, ListCount> sheetFree;
    bool anySheetFree = false;
    for (ListId id : BasicLists) {
        sheetFree[id] = newPrices(lists[id], LineKind::SheetFree, freeKeyOf);
        anySheetFree = anySheetFree || !sheetFree[id].isEmpty();
    }
    // The market prices are replaced before the free rows, as two walks of
    // the tree would; one walk does both, since neither reads the other.
    if (!market.isEmpty() || anySheetFree) {
        eachSheetOf(document, [&](CVrkTanka& sheet) {
            CVrkTankaS& s = sideOf(sheet, side);
            if (!sheet.ShijoTankaCode.isEmpty()) {
                const auto found = market.constFind(sheet.ShijoTankaCode);
                if (found != market.cend())
                    s.tanka = *found;
            }
            // This leaves only the visit of the current sheet; the walk goes on, so market prices
            // of later sheets are still replaced.
            if (!anySheetFree)
                return;
            for (CVrkTankaGyo& row : s.gyo) {
                if (!isSheetFree(row))
                    continue;
                const int id = listOfHimoku(row.HimokuCode);
                if (id < 0)
                    continue;
                // Looked up only in the list of the row's own cost item, so an equal row under
                // another cost item keeps its price.
                const auto found =
                    sheetFree[id].constFind(freeKey(row.meisyo, row.Kikaku, row.Tani));
                if (found != sheetFree[id].cend())
                    row.tanka = valueText(*found);
            }
        });
    }

    const QHash<QString, QString> sekouFree =
        newPrices(lists[Sonota], LineKind::SekouFree, freeKeyOf);
    if (!sekouFree.isEmpty()) {
        for (CVrkSekouTan& entry : sekou) {
            for (CGyo& row : entry.Sekou.gyo) {
                if (!isSekouFree(row))
                    continue;
                const auto found = sekouFree.constFind(freeKey(row.Name, row.kikaku, row.Tani));
                if (found != sekouFree.cend())
                    row.tanka = valueText(*found);
            }
        }
    }
}

int ReplaceAndRecalc(CVrkSekkei& document, int side, const Lists& lists)
{
    // Nothing here undoes the replacement, whatever result ReCalc gives.
    ReplaceTanka(document, side, lists);
    return document.ReCalc(side, 0);
}

QString currentText(const Line& line)
{
    if (!line.notNumber.isEmpty())
        return line.notNumber;
    return VrkKiteiDec::FormatNum(VrkKiteiDec::ValNum(line.current));
}

QString indexText(const Line& line)
{
    // A machine-loss line first found in row 5 of the third construction unit price shows "3" here
    // and "5" in kindText.
    switch (line.kind) {
    case LineKind::Basic:
    case LineKind::MachineLoss:
        return QString::number(line.index);
    case LineKind::SheetFree:
    case LineKind::SekouFree:
        return QStringLiteral("0");
    case LineKind::Market:
        break;
    }
    return {};
}

QString kindText(const Line& line)
{
    switch (line.kind) {
    case LineKind::Basic:
    case LineKind::SheetFree:
    case LineKind::SekouFree:
        return QString::number(int(line.kind));
    // For machine loss the column holds a row number, so "2" can mean either a sheet's free row or
    // the second row of a construction unit price.
    case LineKind::MachineLoss:
        return QString::number(line.row);
    case LineKind::Market:
        break;
    }
    return {};
}

std::optional<QString> NormalisedPrice(const QString& typed)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(typed);
    // An empty entry returns an optional holding an empty string, which leaves the prices
    // unchanged, while nullopt rejects the text. Callers must therefore test for a value, not for
    // emptiness.
    if (figure.isEmpty())
        return QString();
    // A price is held as Currency wherever it is calculated: it is shown as
    // that value, whatever form it was typed in.
    if (!figure.isNumber())
        return std::nullopt;
    return VrkKiteiDec::FormatNum(figure.currency());
}

} // namespace kisoikkatu
