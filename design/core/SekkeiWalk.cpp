/*
 * Supplies the walks over a design document with unit prices, wage ratios and the positions of the
 * job's own copies, and keeps each answer for later rows. SourcesScope attaches one
 * SekkeiPriceSources to the document, and nested scopes share it. A database must be opened
 * through openBasic or openConstruction before basic or construction is asked for a code. The
 * position indexes and the done heights rest on the order of the job's lists, so they are dropped
 * together when entries move.
 */
#include "design/core/SekkeiWalk.h"

#include "base/core/VrkDBIO.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JktBuild.h"
#include "platform/db/Database.h"
#include "platform/text/TextCompare.h"
#include "platform/vb/StoredNumber.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"

// The kept outcome of one open. tried tells a database not yet asked for from one that opened with
// status 0.
struct SekkeiPriceSources::Opened
{
    bool tried = false;
    int status = 0;
    QString message;
    db::Database database;
};

SekkeiPriceSources::SekkeiPriceSources(const CVrkKojiTitle& title)
    : kisotanfol_(title.kisotanfol), sekotanfol_(title.sekotanfol), corvanfol_(title.corvanfol),
      basic_(std::make_unique<Opened>()), construction_(std::make_unique<Opened>())
{}

// Defaulted here, where the types behind the unique_ptr members are complete; they cannot be
// destroyed from their forward declarations.
SekkeiPriceSources::~SekkeiPriceSources() = default;

int SekkeiPriceSources::open(Opened& which, int kind, const QString& folder, QString& message)
{
    if (!which.tried) {
        // Set before the open, so that a failure counts as tried too; later calls get the kept
        // status and message.
        which.tried = true;
        which.status = VrkDBIO::OpenDB(kind, folder, QString(), which.database, which.message);
    }
    if (which.status != 0)
        message = which.message;
    return which.status;
}

int SekkeiPriceSources::openBasic(QString& message)
{
    return open(*basic_, 13, kisotanfol_, message);
}

int SekkeiPriceSources::openConstruction(QString& message)
{
    return open(*construction_, 12, sekotanfol_, message);
}

const CKisotan* SekkeiPriceSources::basic(const QString& code)
{
    // A null entry is an answer as well: a code found missing is not looked up again.
    const auto known = basicPrices_.constFind(code);
    if (known != basicPrices_.cend())
        return known->get();
    std::shared_ptr<CKisotan> found;
    // Without a successful open the code is recorded as missing below and stays so, which is why
    // the open has to come first.
    if (basic_->tried && basic_->status == 0) {
        if (!basicReader_) {
            basicReader_ = std::make_unique<CKisotan>();
            basicReader_->setDb(&basic_->database);
        }
        if (basicReader_->GetTanka(code)) {
            // The reader is used again for the next code, so the result is copied, and the copy is
            // cut off from the database.
            found = std::make_shared<CKisotan>(*basicReader_);
            found->setDb(nullptr);
        }
    }
    // The price lives on the heap and its entry is never removed, so the returned pointer stays
    // valid as long as this object, even when the hash grows.
    basicPrices_.insert(code, found);
    return found.get();
}

const CSekou* SekkeiPriceSources::construction(const QString& code)
{
    const auto known = constructionPrices_.constFind(code);
    if (known != constructionPrices_.cend())
        return known->get();
    std::shared_ptr<CSekou> found;
    if (construction_->tried && construction_->status == 0) {
        if (!constructionReader_) {
            constructionReader_ = std::make_unique<CSekou>();
            constructionReader_->setDb(&construction_->database);
        }
        if (constructionReader_->GetTanka(code)) {
            found = std::make_shared<CSekou>(*constructionReader_);
            found->setDb(nullptr);
            // The rows hold database pointers of their own, which clearing the price's pointer is
            // not relied on to reach.
            for (CGyo& row : found->gyo)
                row.setDb(nullptr);
        }
    }
    constructionPrices_.insert(code, found);
    return found.get();
}

bool SekkeiPriceSources::wageRatio(const QString& code, double& ratio, QString& message)
{
    ratio = 1;
    qint32 error = ratioError_;
    // A kept table error goes straight to the failure below, without reading the table again or
    // looking at ratios already known.
    if (error == 0) {
        const auto known = ratios_.constFind(code);
        if (known != ratios_.cend()) {
            ratio = *known;
            return true;
        }
        error = JKTEditCom::ReadWariRatio(corvanfol_ + QStringLiteral("/Tan.jkd"), code, ratio);
        if (error == 0) {
            ratios_.insert(code, ratio);
            return true;
        }
        // A table that cannot be read fails every later code alike; a ratio
        // that is no number or out of range fails only its own.
        if (!JKTEditCom::IsWariRatioValueError(error))
            ratioError_ = error;
    }
    // Priced at 1, the labour rows would come out quietly wrong.
    ratio = 1;
    message = JKTEditCom::WariRatioMessage(error, code);
    return false;
}

bool SekkeiPriceSources::basicRowPrice(const CKisotan& price, const QString& code,
                                       const QString& rwari, qint32 rwariHyo,
                                       vb::Currency& unitPrice, QString& message)
{
    const QString where = QStringLiteral("工事内の基礎単価");
    if (const vb::Result<double> stored = vb::CheckedStoredNumber(price.tanka); !stored) {
        message = CKisotan::priceUnusable(where, code, stored.error());
        return false;
    }
    // Refusal is told by rateError, not by whether message is empty.
    qint32 rateError = 0;
    message = JktBuild::SurchargeRateRefusal(price.HimokuCode, rwari, code, rateError);
    if (rateError != 0)
        return false;
    // Stays 1 where the wage ratio does not apply, and then Tan.jkd is not read at all.
    double ratio = 1;
    if (JktBuild::UsesWageRatio(price.HimokuCode, rwari, rwariHyo) &&
        !wageRatio(code, ratio, message))
        return false;
    const vb::Result<vb::Currency> surcharged =
        JktBuild::SurchargedPrice(price.HimokuCode, price.tanka, rwari, ratio);
    if (!surcharged) {
        message = CKisotan::priceUnusable(where, code, surcharged.error());
        return false;
    }
    // Written only here, so after a refusal the caller's unitPrice is as it was.
    unitPrice = surcharged.value();
    return true;
}

namespace {

// Brings the index up to the collection's end; a collection that shrank is
// indexed anew.
template <typename Index, typename T, typename CodeOf>
void extend(Index& index, const QList<T>& list, CodeOf codeOf)
{
    // Only the count is compared. A removal followed by an addition, or an entry replaced by one
    // of another code, goes unseen here; forgetIndexes is needed then.
    if (index.indexed == list.size())
        return;
    if (index.indexed > list.size()) {
        index.indexed = 0;
        index.positions.clear();
    }
    index.found.clear();
    // With 3 entries indexed and 5 in the list, only positions 3 and 4 are added. Each code's
    // positions thus stay in ascending order, which both lookups use to find the earliest entry.
    for (qsizetype i = index.indexed; i < list.size(); ++i)
        index.positions[text::foldForCompare(codeOf(list[i]))].append(i);
    index.indexed = list.size();
}

} // namespace

qsizetype SekkeiPriceSources::kisoIndex(int side, const QList<CVrkKisoTan>& list,
                                        const QString& code)
{
    CodeIndex<QString>& index = kisoIndex_[side == 0 ? 0 : 1];
    extend(index, list, [](const CVrkKisoTan& k) -> const QString& { return k.kisotan.CODE; });
    const auto known = index.found.constFind(code);
    if (known != index.found.cend())
        return *known;
    const auto found = index.positions.constFind(text::foldForCompare(code));
    // A code in positions has at least one entry, as its list is made by the append in extend, so
    // first() is valid.
    const qsizetype at = found == index.positions.cend() ? -1 : found->first();
    index.found.insert(code, at);
    return at;
}

qsizetype SekkeiPriceSources::sekouIndex(int side, const QList<CVrkSekouTan>& list,
                                         const QString& code, const QString& rwari, qint32 rwariHyo)
{
    CodeIndex<SurchargeKey>& index = sekouIndex_[side == 0 ? 0 : 1];
    extend(index, list, [](const CVrkSekouTan& s) -> const QString& { return s.Sekou.CODE; });
    // The key holds the texts as asked; another spelling of the same code or rate gets its own
    // entry, leading to the same position.
    const SurchargeKey key{code, rwari, rwariHyo};
    const auto known = index.found.constFind(key);
    if (known != index.found.cend())
        return *known;
    qsizetype at = -1;
    const auto found = index.positions.constFind(text::foldForCompare(code));
    if (found != index.positions.cend()) {
        // Several copies of one code may exist under different surcharges; the lowest position
        // that matches wins.
        for (qsizetype candidate : *found) {
            if (sekkeiwalk::surchargeMatches(list[candidate], rwari, rwariHyo)) {
                at = candidate;
                break;
            }
        }
    }
    index.found.insert(key, at);
    return at;
}

void SekkeiPriceSources::forgetIndexes()
{
    for (int side = 0; side < 2; ++side) {
        kisoIndex_[side].clear();
        sekouIndex_[side].clear();
    }
    // The done heights are keyed by position too, and would otherwise vouch for whatever entry
    // moved there.
    forgetDone();
}

int SekkeiPriceSources::doneHeight(int side, qsizetype position) const
{
    // Position -1, a price outside the collection, always reads as not done, and markDone ignores
    // it likewise.
    if ((side != 0 && side != 1) || position < 0)
        return 0;
    return done_[side].value(position, 0);
}

void SekkeiPriceSources::markDone(int side, qsizetype position, int height)
{
    if ((side == 0 || side == 1) && position >= 0)
        done_[side].insert(position, height);
}

void SekkeiPriceSources::forgetDone()
{
    done_[0].clear();
    done_[1].clear();
}

SourcesScope::SourcesScope(CVrkSekkei& doc) : doc_(doc)
{
    // An inner scope finds the pointer set and leaves own_ empty, so the outermost scope alone
    // makes and removes the sources.
    if (!SekkeiWalk::sources(doc_)) {
        own_ = std::make_unique<SekkeiPriceSources>(doc_.Title);
        SekkeiWalk::sources(doc_) = own_.get();
    }
}

SourcesScope::~SourcesScope()
{
    // Runs before own_ is destroyed, so the document never points at sources that are gone.
    if (own_)
        SekkeiWalk::sources(doc_) = nullptr;
}

SekkeiPriceSources& SourcesScope::sources() const
{
    return *SekkeiWalk::sources(doc_);
}

namespace sekkeiwalk {

bool surchargeMatches(const CVrkSekouTan& entry, const QString& rwari, qint32 rwariHyo)
{
    // Without a surcharge only the rate text counts; rwariHyo is not compared.
    if (rwari.isEmpty())
        return entry.RWari.isEmpty();
    if (entry.RWariHyo != rwariHyo)
        return false;
    // A rate that is no number is its own copy, whose pricing refuses it; read
    // as 0 it would find the copy of a rate of 0 and price without a word.
    const vb::Result<vb::Currency> own = JktBuild::SurchargeRate(entry.RWari);
    const vb::Result<vb::Currency> asked = JktBuild::SurchargeRate(rwari);
    // Two unreadable rates match only as identical texts, and an unreadable one never matches a
    // readable one.
    if (!own || !asked)
        return !own && !asked && entry.RWari == rwari;
    return own.value() == asked.value();
}

int himokuIndex(const QString& himokuCode)
{
    // "02" gives 2, while "2", "05" and an empty code give 0. The length is tested first, so the
    // characters are there to be read.
    if (himokuCode.size() == 2 && himokuCode[0] == u'0' && himokuCode[1] >= u'1' &&
        himokuCode[1] <= u'4')
        return himokuCode[1].unicode() - u'0';
    return 0;
}

QString tooDeep()
{
    return QStringLiteral("施工単価の階層が深すぎます");
}

QString basicMissing(const QString& code)
{
    return QStringLiteral("ｺｰﾄﾞ = ") + code + QStringLiteral(" の基礎単価が工事内にありません");
}

QString constructionMissing(const QString& code)
{
    return QStringLiteral("ｺｰﾄﾞ = ") + code + QStringLiteral(" の施工単価が工事内にありません");
}

} // namespace sekkeiwalk
