/*
 * Lists the basic prices and "QS" rows that a sheet uses, directly or through nested construction
 * prices, and writes chosen replacements back into one side. ListUsed fills the entries from the
 * Gen side; the caller marks some as replaced with new values, and Update applies those to the
 * side it is given. Both reach nested prices through Walk, which looks them up with that side's
 * labour surcharge settings. A replaced row loses its code, so formulas that refer to the code are
 * passed on for conversion to row references.
 */
#include "design/ui/joken/TankaRepl.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/CVrkTanka.h"
#include "design/core/VrkSekkeiCom2.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkSubFromVrk4.h"
#include "pricelib/core/CGyo.h"

#include <algorithm>
#include <functional>
#include <type_traits>

namespace TankaRepl {

namespace {

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The construction prices reached from the construction rows of one side of
// a sheet, each visited once, stopped by the defaults' depth and by a price
// already on the walk's path.
template <typename Collection> class Walk
{
public:
    using Price = std::conditional_t<std::is_const_v<Collection>, const CVrkSekouTan,
                                     CVrkSekouTan>;

    // The collection is held by reference and must outlive the walk. Visited codes are kept
    // between calls of from, so a price shared by two sheet rows is visited once per Walk object.
    Walk(Collection& collection, const QString& rwari, qint32 rwariHyo)
        : collection_(collection), rwari_(rwari), rwariHyo_(rwariHyo)
    {}

    // Calls visit for every price reached from code; false when the walk met
    // a price too deep or one that uses itself.
    bool from(const QString& code, const std::function<void(Price&)>& visit)
    {
        // Counting starts at 2, as if the sheet were level 1. With a depth limit of 3, levels 2
        // and 3 are visited and a price found at level 4 makes the walk fail.
        return step(code, 2, visit);
    }

private:
    bool step(const QString& code, qint32 level, const std::function<void(Price&)>& visit)
    {
        const int at = CVrkSekkei::CheckSekoutan_inCollection(collection_, code, rwari_, rwariHyo_);
        // A code without a registered price just ends this branch; it is no failure.
        if (at < 1)
            return true;
        const QString key = code.toUpper();
        // Tested before visited_, because a code on the path is in visited_ as well. If A uses B
        // and B uses A, the path holds A and B when A returns; the other order would accept that
        // loop as already done.
        if (path_.contains(key) || level > VrkDec::gKit.dep)
            return false;
        if (visited_.contains(key))
            return true;
        visited_.append(key);
        path_.append(key);
        Price& price = collection_[at - 1];
        // Runs before the rows are followed, so the loop below sees the codes as visit left them.
        visit(price);
        bool ok = true;
        for (const CGyo& row : price.Sekou.gyo)
            if (ok && VrkSubFromVrk4::GetCodeKind(row.CODE) == 2)
                ok = step(row.CODE, level + 1, visit);
        // Removed on failure too. Two prices that share a third one are no loop, as the shared one
        // has left the path by the second time.
        path_.removeLast();
        return ok;
    }

    Collection& collection_;
    QString rwari_;
    qint32 rwariHyo_;
    QStringList path_;
    QStringList visited_;
};

// The values come from the document's registered basic price, not from the row that uses it; an
// unregistered code is not listed.
void listBasic(const QList<CVrkKisoTan>& basics, const QString& code, QList<Entry>& entries)
{
    const int at = CVrkSekkei::CheckKisotan_inCollection(basics, code);
    if (at < 1)
        return;
    for (const Entry& e : entries)
        if (e.kind == 1 && same(e.code, code))
            return;
    const CKisotan& k = basics[at - 1].kisotan;
    Entry e;
    e.kind = 1;
    e.code = k.CODE;
    e.himokuCode = k.HimokuCode;
    e.kubun = k.Kubun;
    e.name = k.Name;
    e.kikaku = k.kikaku;
    e.tani = k.Tani;
    e.tanka = k.tanka;
    e.tekiyo = k.Tekiyou;
    entries.append(e);
}

// Keyed by code and unit, so one code used with two units gives two entries. Name and
// specification come from the price that holds the row, the rest from the first row found.
void listSonryo(const CSekou& holder, const CGyo& row, QList<Entry>& entries)
{
    for (const Entry& e : entries)
        if (e.kind == 2 && same(e.code, row.CODE) && same(e.tani, row.Tani))
            return;
    Entry e;
    e.kind = 2;
    e.code = row.CODE;
    e.himokuCode = QStringLiteral("04");
    e.kubun = row.Kubun;
    e.name = holder.Name;
    e.kikaku = holder.kikaku;
    e.tani = row.Tani;
    e.tanka = row.tanka;
    e.tekiyo = row.Tekiyou;
    entries.append(e);
}

bool isSonryo(const QString& code)
{
    return code.startsWith(QStringLiteral("QS"), Qt::CaseInsensitive);
}

// The row of a construction price that the entry replaces.
bool replaces(const Entry& e, const CGyo& row)
{
    // Matches by the same keys the lists are built with, so an entry covers the rows that were
    // merged into it.
    if (e.kind == 1)
        return VrkSubFromVrk4::GetCodeKind(row.CODE) == 1 && same(row.CODE, e.code);
    return isSonryo(row.CODE) && same(row.CODE, e.code) && same(row.Tani, e.tani);
}

} // namespace

QString TooDeep()
{
    return QStringLiteral("施工単価の階層が深すぎます");
}

int ListUsed(const CVrkSekkei& document, const CVrkTanka& sheet, QList<Entry>& entries,
             QString& message)
{
    entries.clear();
    const CVrkTankaS& side = sheet.Gen;
    Walk<const QList<CVrkSekouTan>> walk(document.SekouTanGen, side.RWari, side.RWariHyo);
    // Gathered apart from entries, which stays empty when a walk fails.
    QList<Entry> found;
    for (const CVrkTankaGyo& row : side.gyo) {
        if (row.gyotype == 1) {
            listBasic(document.KisoTanGen, row.Code, found);
        } else if (row.gyotype == 2) {
            const bool ok = walk.from(row.Code, [&](const CVrkSekouTan& price) {
                for (const CGyo& g : price.Sekou.gyo) {
                    if (VrkSubFromVrk4::GetCodeKind(g.CODE) == 1)
                        listBasic(document.KisoTanGen, g.CODE, found);
                    else if (isSonryo(g.CODE))
                        listSonryo(price.Sekou, g, found);
                }
            });
            if (!ok) {
                message = TooDeep();
                return -1;
            }
        }
    }
    // Basic prices come first, then by code. Being stable, the sort keeps entries with equal codes
    // but different units in the order they were found.
    std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.code < b.code;
    });
    entries = found;
    return 0;
}

int Update(CVrkTanka& sheet, CVrkSekkei& document, int s, const QList<Entry>& entries,
           QString& message)
{
    CVrkTankaS& side = s == 0 ? sheet.Gen : sheet.Hen;
    QList<CVrkSekouTan>& collection = s == 0 ? document.SekouTanGen : document.SekouTanHen;
    // The walk is checked before anything changes.
    {
        // A read-only pass over the whole side, so a failure returns with sheet and document
        // unchanged. The walks below can therefore drop their result.
        Walk<const QList<CVrkSekouTan>> check(collection, side.RWari, side.RWariHyo);
        for (const CVrkTankaGyo& row : side.gyo)
            if (row.gyotype == 2 && !check.from(row.Code, [](const CVrkSekouTan&) {})) {
                message = TooDeep();
                return -1;
            }
    }
    for (const Entry& e : entries) {
        if (!e.replaced)
            continue;
        if (e.kind == 1) {
            for (int i = 0; i < side.gyo.size(); ++i) {
                CVrkTankaGyo& row = side.gyo[i];
                if (row.gyotype != 1 || !same(row.Code, e.code))
                    continue;
                // With type 4 and no code the row matches no later entry, so replacements do not
                // chain. Only the unit price is set here; the row's amount waits for a
                // recalculation.
                row.gyotype = 4;
                row.Code.clear();
                row.meisyo = e.newName;
                row.Kikaku = e.newKikaku;
                row.Tani = e.newTani;
                row.tanka = e.newTanka;
                row.Tekiyo = e.newTekiyo;
                row.siki.clear();
                // Rows are numbered from 1: the row at index 2 is passed as 3.
                VrkSekkeiCom2::SikiCodeRefToRowRef(side, e.code, i + 1);
            }
        }
        // A new walk for each entry, since the prices visited for the previous one would be
        // skipped.
        Walk<QList<CVrkSekouTan>> walk(collection, side.RWari, side.RWariHyo);
        for (const CVrkTankaGyo& row : side.gyo) {
            if (row.gyotype != 2)
                continue;
            (void)walk.from(row.Code, [&](CVrkSekouTan& price) {
                // This is the document's own price, not a copy for the sheet, so the change
                // reaches whatever else on this side uses it.
                CSekou& sekou = price.Sekou;
                for (int i = 0; i < sekou.gyo.size(); ++i) {
                    CGyo& g = sekou.gyo[i];
                    if (!replaces(e, g))
                        continue;
                    // The same value TankaToSekou gives to rows that are neither type 1 nor type
                    // 2.
                    g.Attrib = -1;
                    g.CODE.clear();
                    g.Name = e.newName;
                    g.kikaku = e.newKikaku;
                    g.Tani = e.newTani;
                    g.tanka = e.newTanka;
                    g.Tekiyou = e.newTekiyo;
                    g.siki.clear();
                    VrkSekkeiCom2::SikiCodeRefToRowRef(sekou, e.code, i + 1);
                }
            });
        }
    }
    return 0;
}

} // namespace TankaRepl
