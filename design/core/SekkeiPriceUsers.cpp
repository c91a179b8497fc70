#include "design/core/SekkeiPriceUsers.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiPriceWatch.h"
#include "design/core/SekkeiWalk.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/text/TextCompare.h"

#include <QSet>

namespace {

// Up to this many given prices a code is compared with each of theirs, which
// costs less than the look-up of the code.
constexpr qsizetype Few = 8;

QList<qsizetype> placesOf(const QBitArray& bits)
{
    QList<qsizetype> places;
    for (qsizetype i = 0; i < bits.size(); ++i) {
        if (bits.testBit(i))
            places.append(i);
    }
    return places;
}

bool given(const QBitArray& places, qsizetype at)
{
    return at >= 0 && at < places.size() && places.testBit(at);
}

} // namespace

SekkeiPriceUsers::SekkeiPriceUsers(const CVrkSekkei& doc, int side, SekkeiPriceSources& sources,
                                   const SekkeiPriceSet& prices)
    : doc_(doc), side_(side == 1 ? 1 : 0), sources_(sources), all_(prices.all),
      basics_(prices.basics), constructions_(prices.constructions)
{
    if (all_)
        return;
    const QList<CVrkSekouTan>& list = side_ == 1 ? doc_.SekouTanHen : doc_.SekouTanGen;
    constructions_.resize(list.size());
    basicPlaces_ = placesOf(basics_);
    constructionPlaces_ = placesOf(constructions_);
    // A construction price built from a given one is given too, and so is
    // one built from that: passes until none is added, each as deep as the
    // nesting it found.
    for (bool added = !isEmpty(); added;) {
        added = false;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (!constructions_.testBit(i) && builtFromGiven(i)) {
                constructions_.setBit(i);
                constructionPlaces_.append(i);
                added = true;
            }
        }
    }
}

// Whether the recalculation finds a given price for the code. A code that
// reads as a given price's, compared as the look-up compares it, is taken
// for it without the look-up: a job holds one price of a code, and where it
// held two the sheet would only be priced once more than it needs.
bool SekkeiPriceUsers::isBasicGiven(const QString& code) const
{
    const QList<CVrkKisoTan>& list = side_ == 1 ? doc_.KisoTanHen : doc_.KisoTanGen;
    if (basicPlaces_.size() > Few)
        return given(basics_, sources_.kisoIndex(side_, list, code));
    for (qsizetype at : basicPlaces_) {
        if (text::equalsText(code, list[at].kisotan.CODE))
            return true;
    }
    return false;
}

bool SekkeiPriceUsers::isConstructionGiven(const QString& code, const QString& rwari,
                                           qint32 rwariHyo) const
{
    const QList<CVrkSekouTan>& list = side_ == 1 ? doc_.SekouTanHen : doc_.SekouTanGen;
    if (constructionPlaces_.size() > Few)
        return given(constructions_, sources_.sekouIndex(side_, list, code, rwari, rwariHyo));
    for (qsizetype at : constructionPlaces_) {
        if (text::equalsText(code, list[at].Sekou.CODE) &&
            sekkeiwalk::surchargeMatches(list[at], rwari, rwariHyo))
            return true;
    }
    return false;
}

// A row of a construction price finds its price as its recalculation does:
// a basic price by code, a construction price by code under the surcharge
// of the price that holds the row.
bool SekkeiPriceUsers::builtFromGiven(qsizetype construction) const
{
    const CVrkSekouTan& price = (side_ == 1 ? doc_.SekouTanHen : doc_.SekouTanGen).at(construction);
    for (const CGyo& row : price.Sekou.gyo) {
        const int kind = VrkSubFromVrk4::GetCodeKind(row.CODE);
        if (kind == 1 && !basicPlaces_.isEmpty() && isBasicGiven(row.CODE))
            return true;
        if (kind == 2 && !constructionPlaces_.isEmpty() &&
            isConstructionGiven(row.CODE, price.RWari, price.RWariHyo))
            return true;
    }
    return false;
}

// A sheet row finds its price as the sheet's recalculation does: a basic row
// by code, a construction row by code under the side's surcharge. A sheet
// without rows is priced by its own price.
bool SekkeiPriceUsers::uses(const CVrkTanka& sheet) const
{
    if (all_)
        return true;
    if (sheet.sakuseikubun == 4 || sheet.sakuseikubun == 5)
        return false;
    const CVrkTankaS& s = side_ == 1 ? sheet.Hen : sheet.Gen;
    for (const CVrkTankaGyo& row : s.gyo) {
        if (row.gyotype == 1 && !basicPlaces_.isEmpty() && isBasicGiven(row.Code))
            return true;
        if (row.gyotype == 2 && !constructionPlaces_.isEmpty() &&
            isConstructionGiven(row.Code, s.RWari, s.RWariHyo))
            return true;
    }
    return false;
}

SekkeiPriceUsers::Outcome SekkeiPriceUsers::repriceSheet(CVrkSekkei& doc,
                                                         const SekkeiPriceWatch& watch, int houhou,
                                                         CVrkTanka& sheet,
                                                         const QSet<const CVrkTanka*>* users)
{
    const int side = watch.side();
    // One walk for all of it: a construction price the sheet and the others
    // use is priced once.
    SourcesScope scope(doc);
    const auto priceUsers = [&](const SekkeiPriceSet& rewritten, bool withSheet) {
        int status = 0;
        if (users) {
            status = doc.ReCalcSheets(side, [&](const CVrkTanka& t) {
                return &t == &sheet ? withSheet : users->contains(&t);
            });
        } else {
            const SekkeiPriceUsers found(doc, side, scope.sources(), rewritten);
            status = doc.ReCalcSheets(
                side, [&](const CVrkTanka& t) { return &t == &sheet ? withSheet : found.uses(t); });
        }
        return status == 0 ? Outcome::Priced : Outcome::SideFailed;
    };
    // What the command itself rewrote: the sheet is priced with the others,
    // in the tree's order, as a recalculation of the side prices it.
    if (const SekkeiPriceSet rewritten = watch.rewritten(doc); !rewritten.isEmpty())
        return priceUsers(rewritten, true);
    doc.KaisoFukasa_Start = 1;
    if (doc.ReCalcSekkeiTanka(side, houhou, sheet) != 0)
        return Outcome::SheetRefused;
    // A price the sheet's pricing re-read from the unit-price folders is the
    // job's: the other sheets that use it follow.
    if (houhou != 1)
        return Outcome::Priced;
    const SekkeiPriceSet imported = watch.rewritten(doc);
    return imported.isEmpty() ? Outcome::Priced : priceUsers(imported, false);
}

int SekkeiPriceUsers::repriceUsers(CVrkSekkei& doc, const SekkeiPriceWatch& watch,
                                   const CVrkTanka* priced, const QSet<const CVrkTanka*>* users)
{
    if (users) {
        if (users->isEmpty())
            return 0;
        return doc.ReCalcSheets(
            watch.side(), [&](const CVrkTanka& t) { return &t != priced && users->contains(&t); });
    }
    SourcesScope scope(doc);
    const SekkeiPriceUsers found(doc, watch.side(), scope.sources(), watch.rewritten(doc));
    if (found.isEmpty())
        return 0;
    return doc.ReCalcSheets(watch.side(),
                            [&](const CVrkTanka& t) { return &t != priced && found.uses(t); });
}

int SekkeiPriceUsers::checkUsers(CVrkSekkei& doc, int side, const SekkeiPriceSet& prices,
                                 const CVrkTanka* priced, SekkeiRecalcJournal& journal,
                                 QSet<const CVrkTanka*>& found, bool& everyOther)
{
    everyOther = true;
    found.clear();
    if (prices.isEmpty())
        return 0;
    SourcesScope scope(doc);
    const SekkeiPriceUsers users(doc, side, scope.sources(), prices);
    // Found first: where no other sheet uses the prices, nothing is priced
    // and no sum is made again.
    const auto walk = [&](const auto& self, const QList<CVrkFol>& folders) -> void {
        for (const CVrkFol& folder : folders) {
            if (folder.Kubun < 1 || folder.Kubun > 4)
                continue;
            for (const CVrkTanka& t : folder.tanka) {
                if (&t == priced)
                    continue;
                if (users.uses(t))
                    found.insert(&t);
                else
                    everyOther = false;
            }
            self(self, folder.fol);
        }
    };
    walk(walk, doc.fol);
    if (found.isEmpty())
        return 0;
    return doc.ReCalcSheets(
        side, [&found](const CVrkTanka& t) { return found.contains(&t); }, journal);
}
