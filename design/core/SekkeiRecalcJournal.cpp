#include "design/core/SekkeiRecalcJournal.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiFolderEdit.h"
#include "design/core/SekkeiNumber.h"
#include "design/core/SekkeiSheetFields.h"
#include "design/core/VrkSekkeiCom.h"
#include "job/core/VrkDec.h"

#include <QStringList>

#include <algorithm>
#include <bit>
#include <iterator>

namespace {

enum class Form { Quantity, Amount, Base };

QString shown(Form form, const QString& stored)
{
    switch (form) {
    case Form::Quantity:
        return sheetfields::shownQuantity(stored);
    case Form::Amount:
        return sheetfields::shownAmount(stored);
    case Form::Base:
        break;
    }
    return sheetfields::shownBaseQuantity(stored);
}

// A 基準数量 the calculation reads as 1 (0.0004, kept as 0) shows as the 1
// it divides by; the store writes that 1 in its place, which the question
// names with the figure as it was stored.
bool baseRewritten(const QString& stored, const QString& computed)
{
    return sekkeinum::storedFigureError(stored) == vb::Error::None &&
           sekkeinum::num(stored) != sekkeinum::num(computed);
}

// A figure as the question names it: as shown, and as it will be shown; an
// empty pair where the window shows it alike.
struct Told
{
    QString before;
    QString after;
    [[nodiscard]] bool isChange() const { return before != after; }
};

Told told(Form form, const QString& before, const QString& after)
{
    // Most figures come back as they were: nothing is formed for them.
    if (before == after)
        return {};
    Told figure{shown(form, before), shown(form, after)};
    if (!figure.isChange() && form == Form::Base && baseRewritten(before, after))
        figure.before = before.trimmed();
    return figure;
}

// The 数量, 単価 and 金額 of each row that changed, named by its number.
template <typename Row, typename Visit>
void visitRows(const QList<Row>& a, const QList<Row>& b, const QString Row::*quantity,
               const QString Row::*price, const QString Row::*amount, Visit visit)
{
    const qsizetype count = std::min(a.size(), b.size());
    for (qsizetype r = 0; r < count; ++r) {
        const Row& x = a[r];
        const Row& y = b[r];
        if (x.*quantity == y.*quantity && x.*price == y.*price && x.*amount == y.*amount)
            continue;
        const QString row = QString::number(r + 1) + QStringLiteral(" 行目の");
        if (!visit(row + QStringLiteral("数量"), Form::Quantity, x.*quantity, y.*quantity) ||
            !visit(row + QStringLiteral("単価"), Form::Amount, x.*price, y.*price) ||
            !visit(row + QStringLiteral("金額"), Form::Amount, x.*amount, y.*amount))
            return;
    }
}

// The figures of a sheet side its panel and grid show, in the order they
// are named; visit(field, form, before, after) returns false to stop.
template <typename Visit>
void visitSide(const CVrkTankaS& a, const CVrkTankaS& b, bool rows, Visit visit)
{
    if (!visit(QStringLiteral("数量"), Form::Quantity, a.Suryo, b.Suryo) ||
        !visit(QStringLiteral("単価"), Form::Amount, a.tanka, b.tanka) ||
        !visit(QStringLiteral("金額"), Form::Amount, a.kingaku, b.kingaku) || !rows)
        return;
    if (!visit(QStringLiteral("基準数量"), Form::Base, a.Ksuryo, b.Ksuryo) ||
        !visit(QStringLiteral("基準数量の単価"), Form::Amount, a.Ktanka, b.Ktanka) ||
        !visit(QStringLiteral("合計金額"), Form::Amount, a.Kkingaku, b.Kkingaku))
        return;
    visitRows(a.gyo, b.gyo, &CVrkTankaGyo::Suryo, &CVrkTankaGyo::tanka, &CVrkTankaGyo::kingaku,
              visit);
}

// The figures of a job construction unit price 施工単価の編集 shows.
template <typename Visit> void visitPrice(const CSekou& a, const CSekou& b, Visit visit)
{
    if (!visit(QStringLiteral("基準数量"), Form::Base, a.amount, b.amount) ||
        !visit(QStringLiteral("単価"), Form::Amount, a.tanka, b.tanka) ||
        !visit(QStringLiteral("合計金額"), Form::Amount, a.total, b.total))
        return;
    visitRows(a.gyo, b.gyo, &CGyo::amount, &CGyo::tanka, &CGyo::total, visit);
}

bool hasRows(const CVrkTanka& sheet)
{
    return sheet.sakuseikubun != 4 && sheet.sakuseikubun != 5;
}

// The texts of a row and of a side, numbered for the changes kept of them:
// the named fields, then each cost item's code and amount.
constexpr QString CVrkTankaGyo::*kRowTexts[] = {
    &CVrkTankaGyo::Code,   &CVrkTankaGyo::Kubun,     &CVrkTankaGyo::meisyo, &CVrkTankaGyo::Kikaku,
    &CVrkTankaGyo::Suryo,  &CVrkTankaGyo::Tani,      &CVrkTankaGyo::tanka,  &CVrkTankaGyo::kingaku,
    &CVrkTankaGyo::Tekiyo, &CVrkTankaGyo::siki,      &CVrkTankaGyo::memo,   &CVrkTankaGyo::saibetu,
    &CVrkTankaGyo::Ksuryo, &CVrkTankaGyo::HimokuCode};
constexpr QString CVrkTankaS::*kSideTexts[] = {
    &CVrkTankaS::RWari,  &CVrkTankaS::Suryo,  &CVrkTankaS::tanka,    &CVrkTankaS::kingaku,
    &CVrkTankaS::Ksuryo, &CVrkTankaS::Ktanka, &CVrkTankaS::Kkingaku, &CVrkTankaS::Gyosyamei};
constexpr int kItemTexts = 2 * int(std::tuple_size_v<CHimokuSet>);
static_assert(std::size(kRowTexts) + kItemTexts <= 32 && std::size(kSideTexts) + kItemTexts <= 32,
              "a side's and a row's emptied texts are kept as one bit each");

template <typename Object, std::size_t N>
QString& textOf(Object& object, QString Object::*const (&named)[N], CHimokuSet& items, int field)
{
    if (field < int(N))
        return object.*named[field];
    field -= int(N);
    CHimoku& item = items[std::size_t(field / 2)];
    return field % 2 == 0 ? item.CODE : item.Gaku;
}

QString& rowText(CVrkTankaGyo& row, int field)
{
    return textOf(row, kRowTexts, row.Himokus, field);
}

QString& sideText(CVrkTankaS& side, int field)
{
    return textOf(side, kSideTexts, side.Himokus, field);
}

// Calls keep(field, was) for each text of was that now does not hold alike,
// the fields numbered as textOf numbers them. Most texts a recalculation
// leaves shared or alike: they cost a comparison of their characters.
template <typename Object, std::size_t N, typename Keep>
void eachChangedText(const Object& was, const Object& now, QString Object::*const (&named)[N],
                     const CHimokuSet& wasItems, const CHimokuSet& nowItems, Keep keep)
{
    const auto differs = [](const QString& a, const QString& b) {
        if (a.isSharedWith(b))
            return false;
        if (a.size() != b.size())
            return true;
        return !std::equal(a.cbegin(), a.cend(), b.cbegin());
    };
    int field = 0;
    for (QString Object::*text : named) {
        if (differs(was.*text, now.*text))
            keep(field, was.*text);
        ++field;
    }
    for (std::size_t i = 0; i < wasItems.size(); ++i) {
        if (differs(wasItems[i].CODE, nowItems[i].CODE))
            keep(field, wasItems[i].CODE);
        if (differs(wasItems[i].Gaku, nowItems[i].Gaku))
            keep(field + 1, wasItems[i].Gaku);
        field += 2;
    }
}

template <typename Object, std::size_t N>
bool textsAlike(const Object& a, const Object& b, QString Object::*const (&named)[N])
{
    return std::all_of(std::begin(named), std::end(named),
                       [&](QString Object::*field) { return a.*field == b.*field; });
}

bool itemsAlike(const CHimokuSet& a, const CHimokuSet& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), [](const CHimoku& x, const CHimoku& y) {
        return x.CODE == y.CODE && x.Gaku == y.Gaku;
    });
}

// The texts of a sheet without rows its recalculation sets and a file holds:
// the sheet's names and remarks, from its market price, and the side's
// figures. The side's cost items no file holds: they are worked out from
// its figures wherever they are shown.
bool sheetTextsAlike(const CVrkTanka& a, const CVrkTanka& b, int side)
{
    static constexpr QString CVrkTanka::*sheetTexts[] = {&CVrkTanka::meisyo, &CVrkTanka::Kikaku,
                                                         &CVrkTanka::Tani, &CVrkTanka::Tekiyo,
                                                         &CVrkTanka::memo};
    return textsAlike(a, b, sheetTexts) &&
           textsAlike(side == 1 ? a.Hen : a.Gen, side == 1 ? b.Hen : b.Gen, kSideTexts);
}

// The texts of a job construction unit price its recalculation sets and a
// file holds: the header's, and each row's names, remarks, figures and cost
// items as its unit price gives them. The header's cost items and a row's
// base quantity of its price no file holds.
bool priceTextsAlike(const CSekou& a, const CSekou& b)
{
    static constexpr QString CSekou::*headerTexts[] = {
        &CSekou::Kubun, &CSekou::Name,  &CSekou::kikaku,  &CSekou::Tani, &CSekou::amount,
        &CSekou::tanka, &CSekou::total, &CSekou::Tekiyou, &CSekou::memo, &CSekou::saibetu};
    static constexpr QString CGyo::*rowTexts[] = {
        &CGyo::CODE,  &CGyo::Kubun, &CGyo::Name,    &CGyo::kikaku, &CGyo::Tani, &CGyo::amount,
        &CGyo::tanka, &CGyo::total, &CGyo::Tekiyou, &CGyo::siki,   &CGyo::memo, &CGyo::saibetu};
    if (!textsAlike(a, b, headerTexts) || a.gyo.size() != b.gyo.size())
        return false;
    for (qsizetype r = 0; r < a.gyo.size(); ++r) {
        if (!textsAlike(a.gyo[r], b.gyo[r], rowTexts) ||
            !itemsAlike(a.gyo[r].Himokus, b.gyo[r].Himokus))
            return false;
    }
    return true;
}

// Whether a recalculation left the side's rows and numbers as they were, so
// that its texts alone tell it from what it was.
bool sameShape(const CVrkTankaS& a, const CVrkTankaS& b)
{
    if (a.RWariHyo != b.RWariHyo || a.Gaicyu != b.Gaicyu || a.gyo.size() != b.gyo.size())
        return false;
    for (qsizetype r = 0; r < a.gyo.size(); ++r) {
        if (a.gyo[r].gyotype != b.gyo[r].gyotype)
            return false;
    }
    return true;
}

template <typename Visitor> bool anyChange(Visitor visitor)
{
    bool changed = false;
    visitor([&](const QString&, Form form, const QString& a, const QString& b) {
        changed = told(form, a, b).isChange();
        return !changed;
    });
    return changed;
}

bool sideChanged(const CVrkTankaS& a, const CVrkTankaS& b, bool rows)
{
    return anyChange([&](auto visit) { visitSide(a, b, rows, visit); });
}

bool sheetChanged(const CVrkTanka& a, const CVrkTanka& b, int side)
{
    return anyChange([&](auto visit) {
        visitSide(side == 1 ? a.Hen : a.Gen, side == 1 ? b.Hen : b.Gen, hasRows(b), visit);
    });
}

bool priceChanged(const CSekou& a, const CSekou& b)
{
    return anyChange([&](auto visit) { visitPrice(a, b, visit); });
}

const CVrkFol* folderAt(const QList<CVrkFol>& top, const QList<qsizetype>& path)
{
    const QList<CVrkFol>* level = &top;
    const CVrkFol* folder = nullptr;
    for (const qsizetype index : path) {
        if (index < 0 || index >= level->size())
            return nullptr;
        folder = &level->at(index);
        level = &folder->fol;
    }
    return folder;
}

CVrkFol* folderAt(QList<CVrkFol>& top, const QList<qsizetype>& path)
{
    return const_cast<CVrkFol*>(folderAt(std::as_const(top), path));
}

QString sideName(const CVrkSekkei& doc, int side)
{
    if (doc.sekkeitaisyo != 1 && side != 1)
        return QString();
    return QStringLiteral("（") + VrkSekkeiCom::SekkeiKubunName(side) + QStringLiteral("）");
}

QList<qsizetype> keyOf(const QList<qsizetype>& path, qsizetype index)
{
    QList<qsizetype> key = path;
    key.append(index);
    return key;
}

// Builds the question's figures holder by holder. The question names the
// holders its lines hold, with every figure, and counts those past them: a
// holder that starts past those lines brings its first changed figure alone,
// all the count needs, so that a document whose every figure changes is not
// formed whole for a box that shows a few lines of it.
class Teller
{
public:
    template <typename Visitor> void holder(const QString& what, Visitor visitor)
    {
        const bool brief = lines_ >= storedchanges::kShownLines;
        int named = 0;
        visitor([&](const QString& field, Form form, const QString& a, const QString& b) {
            const Told figure = told(form, a, b);
            if (!figure.isChange())
                return true;
            changes_.append({what, field, figure.before, figure.after});
            ++named;
            return !brief;
        });
        if (named > 0)
            lines_ += 1 + named;
    }
    [[nodiscard]] QList<StoredChange>& changes() { return changes_; }

private:
    // The lines these holders take in the question, which names the
    // document's totals before them and so runs out of lines no later.
    int lines_ = 0;
    QList<StoredChange> changes_;
};

} // namespace

void SekkeiRecalcJournal::noteShownTotals(const CVrkSekkei& doc, int side)
{
    const sekkeifolder::Totals totals = sekkeifolder::documentTotals(doc, side == 1 ? 1 : 0);
    shownTotals_[side == 1 ? 1 : 0] =
        std::array<QString, 4>{totals.cyokko, totals.kyotu, totals.genba, totals.ippan};
}

void SekkeiRecalcJournal::noteCopiedFromGen(const CVrkSekkei& doc)
{
    QList<qsizetype> path;
    const auto walk = [&](const auto& self, const QList<CVrkFol>& folders) -> void {
        for (qsizetype f = 0; f < folders.size(); ++f) {
            path.append(f);
            self(self, folders[f].fol);
            const QList<CVrkTanka>& sheets = folders[f].tanka;
            for (qsizetype t = 0; t < sheets.size(); ++t) {
                if (!sheets[t].flgHenko)
                    copiedFromGen_.insert(keyOf(path, t));
            }
            path.removeLast();
        }
    };
    walk(walk, doc.fol);
}

void SekkeiRecalcJournal::replaceSide(CVrkTanka& sheet, qsizetype index, int side,
                                      CVrkTankaS&& computed)
{
    CVrkTankaS& held = side == 1 ? sheet.Hen : sheet.Gen;
    // A 変更 side made again from 当初 shows what 当初 shows.
    if (side == 1 && !copiedFromGen_.isEmpty() && copiedFromGen_.contains(keyOf(path_, index))) {
        held = std::move(computed);
        return;
    }
    SheetEntry entry;
    entry.path = path_;
    entry.index = index;
    entry.side = side;
    if (sameShape(held, computed)) {
        // Only the texts it replaced: a side whose every figure changes keeps
        // a few texts a row, not a second copy of its rows, and one whose
        // figures come back as they were keeps the names and cost items its
        // rows took from their unit prices, which いいえ gives back too.
        const auto keeper = [&](qint32 row) {
            return [&entry, &held, row](int field, const QString& was) {
                if (was.isEmpty()) {
                    if (entry.emptied.isEmpty())
                        entry.emptied.resize(held.gyo.size() + 1);
                    entry.emptied[row + 1] |= quint32(1) << field;
                } else
                    entry.changed.append({row, field, was});
            };
        };
        eachChangedText(held, computed, kSideTexts, held.Himokus, computed.Himokus, keeper(-1));
        if (!held.gyo.isSharedWith(computed.gyo)) {
            const QList<CVrkTankaGyo>& was = held.gyo;
            const QList<CVrkTankaGyo>& now = computed.gyo;
            for (qsizetype r = 0; r < was.size(); ++r) {
                eachChangedText(was[r], now[r], kRowTexts, was[r].Himokus, now[r].Himokus,
                                keeper(qint32(r)));
            }
        }
        entry.told = sideChanged(held, computed, hasRows(sheet));
        if (!entry.told && ownItemsAlone(entry)) {
            held = std::move(computed);
            return;
        }
        held = std::move(computed);
    } else {
        entry.told = sideChanged(held, computed, hasRows(sheet));
        entry.before = std::make_unique<CVrkTankaS>(std::exchange(held, std::move(computed)));
    }
    addSheet(std::move(entry));
}

bool SekkeiRecalcJournal::ownItemsAlone(const SheetEntry& entry)
{
    // The side's own cost items are worked out from its rows wherever they
    // are shown, and no file holds them: what a side read from a file has
    // none, and the recalculation gives them.
    constexpr int firstItem = int(std::size(kSideTexts));
    const auto item = [](const FieldChange& change) {
        return change.row < 0 && change.field >= firstItem;
    };
    if (!std::all_of(entry.changed.begin(), entry.changed.end(), item))
        return false;
    if (entry.emptied.isEmpty())
        return true;
    constexpr quint32 itemBits = ~((quint32(1) << firstItem) - 1);
    return (entry.emptied.first() & ~itemBits) == 0 &&
           std::all_of(entry.emptied.begin() + 1, entry.emptied.end(),
                       [](quint32 fields) { return fields == 0; });
}

void SekkeiRecalcJournal::addSheet(SheetEntry&& entry)
{
    if (entry.told)
        ++told_;
    sheets_.push_back(std::move(entry));
}

CVrkTankaS SekkeiRecalcJournal::sideBefore(const SheetEntry& entry, const CVrkTankaS& now)
{
    if (entry.before)
        return *entry.before;
    CVrkTankaS side = now;
    const auto put = [&side](qint32 row, int field, const QString& text) {
        if (row < 0)
            sideText(side, field) = text;
        else if (row < side.gyo.size())
            rowText(side.gyo[row], field) = text;
    };
    for (const FieldChange& change : entry.changed)
        put(change.row, change.field, change.before);
    for (qsizetype at = 0; at < entry.emptied.size(); ++at) {
        for (quint32 fields = entry.emptied[at]; fields != 0; fields &= fields - 1)
            put(qint32(at) - 1, std::countr_zero(fields), QString());
    }
    return side;
}

void SekkeiRecalcJournal::keepSheet(qsizetype index, int side, CVrkTanka&& before,
                                    const CVrkTanka& after)
{
    if (side == 1 && !copiedFromGen_.isEmpty() && copiedFromGen_.contains(keyOf(path_, index)))
        return;
    const bool told = sheetChanged(before, after, side);
    if (!told && sheetTextsAlike(before, after, side))
        return;
    SheetEntry entry;
    entry.path = path_;
    entry.index = index;
    entry.side = side;
    entry.told = told;
    entry.whole = std::make_unique<CVrkTanka>(std::move(before));
    addSheet(std::move(entry));
}

void SekkeiRecalcJournal::keepFolderAmount(int side, const QString& stored, const QString& computed)
{
    if (stored != computed)
        folders_.append({path_, side, stored});
}

void SekkeiRecalcJournal::keepPrice(int side, qsizetype position, const CSekou& stored,
                                    const CSekou& computed)
{
    if (position < 0)
        return;
    const bool told = priceChanged(stored, computed);
    if (!told && priceTextsAlike(stored, computed))
        return;
    if (told)
        ++told_;
    prices_.append({side, position, told, stored});
}

void SekkeiRecalcJournal::keepTotals(int side, const std::array<QString, 5>& stored)
{
    std::optional<std::array<QString, 5>>& kept = totals_[side == 1 ? 1 : 0];
    // The first recalculation of the side holds what the window showed.
    if (!kept)
        kept = stored;
}

QList<StoredChange> SekkeiRecalcJournal::changes(const CVrkSekkei& doc) const
{
    if (isEmpty())
        return {};
    // The tree shows a folder's sub-folders before its sheets.
    QList<const SheetEntry*> order;
    order.reserve(sheets_.size());
    for (const SheetEntry& entry : sheets_) {
        if (entry.told)
            order.append(&entry);
    }
    std::stable_sort(order.begin(), order.end(), [](const SheetEntry* a, const SheetEntry* b) {
        const qsizetype common = std::min(a->path.size(), b->path.size());
        for (qsizetype i = 0; i < common; ++i) {
            if (a->path[i] != b->path[i])
                return a->path[i] < b->path[i];
        }
        if (a->path.size() != b->path.size())
            return a->path.size() > b->path.size();
        if (a->index != b->index)
            return a->index < b->index;
        return a->side < b->side;
    });

    Teller teller;
    bool listed[2] = {false, false};
    for (const SheetEntry* entry : std::as_const(order)) {
        const CVrkFol* folder = folderAt(doc.fol, entry->path);
        if (!folder || entry->index >= folder->tanka.size())
            continue;
        const CVrkTanka& now = folder->tanka[entry->index];
        const CVrkTanka& was = entry->whole ? *entry->whole : now;
        QStringList parts;
        for (qsizetype depth = 1; depth <= entry->path.size(); ++depth) {
            if (const CVrkFol* above = folderAt(doc.fol, entry->path.mid(0, depth)))
                parts.append(above->Title);
        }
        QString name = was.meisyo;
        // Two sheets of one name in one folder are told apart by their place.
        const auto sameName = std::count_if(folder->tanka.begin(), folder->tanka.end(),
                                            [&](const CVrkTanka& t) { return t.meisyo == name; });
        if (sameName > 1)
            name += QStringLiteral("（%1 番目）").arg(entry->index + 1);
        parts.append(name);
        const QString what = parts.join(QStringLiteral(" / ")) + sideName(doc, entry->side);
        const CVrkTankaS& after = entry->side == 1 ? now.Hen : now.Gen;
        const CVrkTankaS before = entry->whole
                                      ? (entry->side == 1 ? entry->whole->Hen : entry->whole->Gen)
                                      : sideBefore(*entry, after);
        const qsizetype count = teller.changes().size();
        teller.holder(what, [&](auto visit) { visitSide(before, after, hasRows(now), visit); });
        if (teller.changes().size() != count)
            listed[entry->side == 1 ? 1 : 0] = true;
    }

    QList<const PriceEntry*> prices;
    for (const PriceEntry& entry : prices_) {
        if (entry.told)
            prices.append(&entry);
    }
    std::stable_sort(prices.begin(), prices.end(), [](const PriceEntry* a, const PriceEntry* b) {
        return a->side != b->side ? a->side < b->side : a->position < b->position;
    });
    for (const PriceEntry* entry : std::as_const(prices)) {
        const QList<CVrkSekouTan>& list = entry->side == 1 ? doc.SekouTanHen : doc.SekouTanGen;
        if (entry->position >= list.size())
            continue;
        const CSekou& now = list[entry->position].Sekou;
        const QString what = sekkeinum::sekouPlace(entry->before.CODE, entry->before.Name) +
                             sideName(doc, entry->side);
        teller.holder(what, [&](auto visit) { visitPrice(entry->before, now, visit); });
    }

    // The totals follow from the sheets: they are told with them, first, so
    // that the question shows the whole of what the store changes.
    QList<StoredChange> all;
    for (int side = 0; side < 2; ++side) {
        if (!listed[side])
            continue;
        const bool hen = side == 1;
        const std::array<QString, 4> computed = {
            hen ? doc.cyokkoHen : doc.cyokkoGen, hen ? doc.KKyotuHen : doc.KKyotuGen,
            hen ? doc.KGenbaHen : doc.KGenbaGen, hen ? doc.KIppanHen : doc.KIppanGen};
        std::array<QString, 4> before = computed;
        if (shownTotals_[side])
            before = *shownTotals_[side];
        else if (totals_[side])
            std::copy_n(totals_[side]->begin(), 4, before.begin());
        static const QString fields[] = {QStringLiteral("直工計"), QStringLiteral("共通（積上）計"),
                                         QStringLiteral("現場（積上）計"),
                                         QStringLiteral("一般（積上）計")};
        QString what = QStringLiteral("設計書") + sideName(doc, side);
        for (int i = 0; i < 4; ++i) {
            // The variant's panel shows no stacked amount.
            if (i > 0 && VrkDec::gVariantMode == 1)
                continue;
            const QString a = sheetfields::shownAmount(before[size_t(i)]);
            const QString b = sheetfields::shownAmount(computed[size_t(i)]);
            if (a != b)
                all.append({what, fields[i], a, b});
        }
    }
    return all + teller.changes();
}

void SekkeiRecalcJournal::restore(CVrkSekkei& doc)
{
    // Backwards, so that what was kept first is what stays.
    for (auto entry = sheets_.rbegin(); entry != sheets_.rend(); ++entry) {
        CVrkFol* folder = folderAt(doc.fol, entry->path);
        if (!folder || entry->index >= folder->tanka.size())
            continue;
        CVrkTanka& sheet = folder->tanka[entry->index];
        CVrkTankaS& side = entry->side == 1 ? sheet.Hen : sheet.Gen;
        if (entry->whole)
            sheet = std::move(*entry->whole);
        else if (entry->before)
            side = std::move(*entry->before);
        else
            side = sideBefore(*entry, side);
    }
    for (auto entry = folders_.rbegin(); entry != folders_.rend(); ++entry) {
        if (CVrkFol* folder = folderAt(doc.fol, entry->path))
            (entry->side == 1 ? folder->kingakuHen : folder->kingakuGen) = entry->before;
    }
    for (auto entry = prices_.rbegin(); entry != prices_.rend(); ++entry) {
        QList<CVrkSekouTan>& list = entry->side == 1 ? doc.SekouTanHen : doc.SekouTanGen;
        if (entry->position < list.size() && list[entry->position].Sekou.CODE == entry->before.CODE)
            list[entry->position].Sekou = std::move(entry->before);
    }
    for (int side = 0; side < 2; ++side) {
        if (!totals_[side])
            continue;
        const std::array<QString, 5>& kept = *totals_[side];
        if (side == 0) {
            doc.cyokkoGen = kept[0];
            doc.KKyotuGen = kept[1];
            doc.KGenbaGen = kept[2];
            doc.KIppanGen = kept[3];
            doc.KImageGen = kept[4];
        } else {
            doc.cyokkoHen = kept[0];
            doc.KKyotuHen = kept[1];
            doc.KGenbaHen = kept[2];
            doc.KIppanHen = kept[3];
            doc.KImageHen = kept[4];
        }
    }
    // A 変更 side the save made again from 当初 is made again at the next
    // turn to 変更 or save, as it would have been.
    for (const QList<qsizetype>& key : std::as_const(copiedFromGen_)) {
        if (CVrkFol* folder = folderAt(doc.fol, key.mid(0, key.size() - 1))) {
            if (key.last() < folder->tanka.size())
                folder->tanka[key.last()].flgHenko = false;
        }
    }
    *this = SekkeiRecalcJournal();
}

SekkeiPriceSet SekkeiRecalcJournal::toldPrices(int side, qsizetype count) const
{
    SekkeiPriceSet set;
    set.basics.resize(0);
    set.constructions.resize(count);
    for (const PriceEntry& entry : prices_) {
        if (entry.told && entry.side == side && entry.position >= 0 && entry.position < count)
            set.constructions.setBit(entry.position);
    }
    return set;
}
