#include "design/core/SekkeiPriceUsers.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiPriceWatch.h"
#include "design/core/SekkeiWalk.h"
#include "job/core/VrkSubFromVrk4.h"

namespace {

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
    anyBasic_ = basics_.count(true) > 0;
    // A construction price built from a given one is given too, and so is
    // one built from that: passes until none is added, each as deep as the
    // nesting it found.
    for (bool added = anyBasic_ || constructions_.count(true) > 0; added;) {
        added = false;
        const bool throughConstructions = constructions_.count(true) > 0;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (!constructions_.testBit(i) && builtFromGiven(int(i), throughConstructions)) {
                constructions_.setBit(i);
                added = true;
            }
        }
    }
    anyConstruction_ = constructions_.count(true) > 0;
}

bool SekkeiPriceUsers::isBasicGiven(const QString& code) const
{
    const QList<CVrkKisoTan>& list = side_ == 1 ? doc_.KisoTanHen : doc_.KisoTanGen;
    return given(basics_, sources_.kisoIndex(side_, list, code));
}

bool SekkeiPriceUsers::isConstructionGiven(const QString& code, const QString& rwari,
                                           qint32 rwariHyo) const
{
    const QList<CVrkSekouTan>& list = side_ == 1 ? doc_.SekouTanHen : doc_.SekouTanGen;
    return given(constructions_, sources_.sekouIndex(side_, list, code, rwari, rwariHyo));
}

// A row of a construction price finds its price as its recalculation does:
// a basic price by code, a construction price by code under the surcharge
// of the price that holds the row.
bool SekkeiPriceUsers::builtFromGiven(int construction, bool throughConstructions) const
{
    const CVrkSekouTan& price = (side_ == 1 ? doc_.SekouTanHen : doc_.SekouTanGen).at(construction);
    for (const CGyo& row : price.Sekou.gyo) {
        const int kind = VrkSubFromVrk4::GetCodeKind(row.CODE);
        if (kind == 1 && anyBasic_ && isBasicGiven(row.CODE))
            return true;
        if (kind == 2 && throughConstructions &&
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
        if (row.gyotype == 1 && anyBasic_ && isBasicGiven(row.Code))
            return true;
        if (row.gyotype == 2 && anyConstruction_ &&
            isConstructionGiven(row.Code, s.RWari, s.RWariHyo))
            return true;
    }
    return false;
}

SekkeiPriceUsers::Outcome SekkeiPriceUsers::repriceSheet(CVrkSekkei& doc,
                                                         const SekkeiPriceWatch& watch, int houhou,
                                                         CVrkTanka& sheet)
{
    const int side = watch.side();
    // One walk for all of it: a construction price the sheet and the others
    // use is priced once.
    SourcesScope scope(doc);
    const auto priceUsers = [&](const SekkeiPriceSet& rewritten, bool withSheet) {
        const SekkeiPriceUsers users(doc, side, scope.sources(), rewritten);
        const int status = doc.ReCalcSheets(
            side, [&](const CVrkTanka& t) { return &t == &sheet ? withSheet : users.uses(t); });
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
                                   const CVrkTanka* priced)
{
    SourcesScope scope(doc);
    const SekkeiPriceUsers users(doc, watch.side(), scope.sources(), watch.rewritten(doc));
    if (users.isEmpty())
        return 0;
    return doc.ReCalcSheets(watch.side(),
                            [&](const CVrkTanka& t) { return &t != priced && users.uses(t); });
}
