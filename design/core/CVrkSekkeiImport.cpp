#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiNumber.h"
#include "design/core/SekkeiWalk.h"
#include "design/core/VrkSekkeiCom.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/msg/MessageService.h"
#include "platform/text/TextCompare.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/VbFormat.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"

#include <QSet>

#include <algorithm>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

bool validSide(int sekkei)
{
    return sekkei == 0 || sekkei == 1;
}

const QString& noBasicPrice()
{
    static const QString text = QStringLiteral("基礎単価が取り込めません");
    return text;
}

// A basic unit price of the folder as the job keeps it: a cost code is
// always set and an empty price is 0. Empty, or why the stored price cannot
// be taken: read as 0, a price that is no number would price every row that
// uses it at nothing without a word.
QString taken(CKisotan& price)
{
    if (price.HimokuCode.isEmpty())
        price.HimokuCode = QStringLiteral("00");
    const vb::Result<vb::Currency> stored = vb::CheckedStoredPrice(price.tanka);
    if (!stored)
        return CKisotan::priceUnusable(QStringLiteral("基礎単価データ（Tan.ktd）"), price.CODE,
                                       stored.error());
    if (vb::IsBlankFigure(price.tanka))
        price.tanka = QStringLiteral("0");
    return QString();
}

// What one construction unit price brings from the databases: itself and all
// it uses, in reading order.
struct WorkLists
{
    QList<CKisotan> basic;
    QList<CSekou> construction;
};

class Importer
{
public:
    Importer(CVrkSekkei& doc, int sekkei, int houhou)
        : doc_(doc), sekkei_(sekkei), houhou_(houhou), scope_(doc), sources_(scope_.sources()),
          basics_(SekkeiWalk::kiso(doc, sekkei)), constructions_(SekkeiWalk::sekou(doc, sekkei)),
          nest_(SekkeiWalk::nest(doc)), errmsg_(SekkeiWalk::errmsg(doc))
    {}

    int fetchBasic(const QString& code)
    {
        const qsizetype at = sources_.kisoIndex(sekkei_, basics_, code);
        if (at >= 0 && houhou_ == 0)
            return 0;
        const CKisotan* found = sources_.basic(code);
        if (!found) {
            errmsg_ = noBasicPrice();
            return -1;
        }
        CKisotan price;
        VrkSekkeiCom::CopyKisotan(*found, price);
        if (const QString why = taken(price); !why.isEmpty()) {
            errmsg_ = why;
            return -1;
        }
        keepBasic(price);
        return 0;
    }

    int fetchConstruction(const QString& code, const QString& rwari, qint32 rwariHyo)
    {
        nest_ = doc_.KaisoFukasa_Start;
        WorkLists work;
        heights_.clear();
        int height = 0;
        const int status = readTree(code, rwari, rwariHyo, work, height);
        --nest_;
        if (status != 0)
            return status;
        for (const CKisotan& price : std::as_const(work.basic))
            keepBasic(price);
        for (const CSekou& price : std::as_const(work.construction)) {
            const qsizetype at =
                sources_.sekouIndex(sekkei_, constructions_, price.CODE, rwari, rwariHyo);
            if (at >= 0) {
                VrkSekkeiCom::CopySekou(price, constructions_[at].Sekou);
                sources_.forgetDone();
            } else {
                CVrkSekouTan& added = constructions_.emplaceBack();
                VrkSekkeiCom::CopySekou(price, added.Sekou);
                added.RWari = rwari;
                added.RWariHyo = rwariHyo;
            }
        }
        return 0;
    }

private:
    void keepBasic(const CKisotan& price)
    {
        const qsizetype at = sources_.kisoIndex(sekkei_, basics_, price.CODE);
        if (at < 0) {
            VrkSekkeiCom::CopyKisotan(price, basics_.emplaceBack().kisotan);
        } else {
            VrkSekkeiCom::CopyKisotan(price, basics_[at].kisotan);
            sources_.forgetDone();
        }
    }

    // Reads the unit price and everything it uses from the databases. The
    // nesting counter is raised here and lowered by the caller. A unit price
    // met again reads and lists the same again; so when a second reading
    // would stay within the depth it is skipped, since the merge keeps one
    // copy of each anyway.
    int readTree(const QString& code, const QString& rwari, qint32 rwariHyo, WorkLists& out,
                 int& height)
    {
        height = 1;
        const qint32 level = ++nest_;
        const qint32 depth = VrkDec::gKit.dep;
        if (level > depth) {
            errmsg_ = QStringLiteral("取り込み中の施工単価の階層が深すぎます");
            return -1;
        }
        if (houhou_ == 0 &&
            sources_.sekouIndex(sekkei_, constructions_, code, rwari, rwariHyo) >= 0)
            return 0;
        const auto known = heights_.constFind(code);
        if (known != heights_.cend() && level + *known - 1 <= depth) {
            height = *known;
            return 0;
        }
        const CSekou* found = sources_.construction(code);
        if (!found) {
            // A job copy ("~" and a serial) exists only in the job.
            if (code.contains(u'~'))
                return 0;
            errmsg_ = QStringLiteral("施工単価が取り込めません");
            return -1;
        }
        VrkSekkeiCom::CopySekou(*found, out.construction.emplaceBack());
        for (qsizetype r = 0; r < found->gyo.size(); ++r) {
            const CGyo& row = found->gyo[r];
            const int kind = VrkSubFromVrk4::GetCodeKind(row.CODE);
            // Named here as the library's calculation names it: taken in, it
            // would be priced as 0.
            if (const QString why = sekkeinum::rowFigureUnusable(
                    *found, r, QStringLiteral("施工単価データ（Tan.std）"), kind != 1 && kind != 2);
                !why.isEmpty()) {
                errmsg_ = why;
                return -1;
            }
            if (kind == 1) {
                if (houhou_ != 0 || sources_.kisoIndex(sekkei_, basics_, row.CODE) < 0) {
                    const CKisotan* basic = sources_.basic(row.CODE);
                    if (!basic) {
                        errmsg_ = noBasicPrice();
                        return -1;
                    }
                    CKisotan& price = out.basic.emplaceBack();
                    VrkSekkeiCom::CopyKisotan(*basic, price);
                    if (const QString why = taken(price); !why.isEmpty()) {
                        errmsg_ = why;
                        return -1;
                    }
                }
            } else if (kind == 2) {
                int below = 0;
                const int status = readTree(row.CODE, rwari, rwariHyo, out, below);
                --nest_;
                if (status != 0)
                    return status;
                height = std::max(height, below + 1);
            }
        }
        heights_.insert(code, height);
        return 0;
    }

    CVrkSekkei& doc_;
    const int sekkei_;
    const int houhou_;
    SourcesScope scope_;
    SekkeiPriceSources& sources_;
    QList<CVrkKisoTan>& basics_;
    QList<CVrkSekouTan>& constructions_;
    qint32& nest_;
    QString& errmsg_;
    QHash<QString, int> heights_;
};

// The job's unit-price databases a fetch needs; 0 or the open's error.
int openSources(CVrkSekkei& doc, bool construction)
{
    SekkeiPriceSources& sources = *SekkeiWalk::sources(doc);
    QString message;
    int status = sources.openBasic(message);
    if (status == 0 && construction)
        status = sources.openConstruction(message);
    if (status != 0)
        SekkeiWalk::errmsg(doc) = message;
    return status;
}

} // namespace

int CVrkSekkei::CheckKisotan_inCollection(const QList<CVrkKisoTan>& collection, const QString& code)
{
    for (qsizetype i = 0; i < collection.size(); ++i) {
        if (text::equalsText(collection[i].kisotan.CODE, code))
            return int(i + 1);
    }
    return -1;
}

int CVrkSekkei::CheckSekoutan_inCollection(const QList<CVrkSekouTan>& collection,
                                           const QString& code, const QString& RWari,
                                           qint32 RWariHyo)
{
    for (qsizetype i = 0; i < collection.size(); ++i) {
        if (text::equalsText(collection[i].Sekou.CODE, code) &&
            sekkeiwalk::surchargeMatches(collection[i], RWari, RWariHyo))
            return int(i + 1);
    }
    return -1;
}

int CVrkSekkei::Get1Tanka_fromTankaDB(int sekkei, int houhou, const QString& code,
                                      const QString& RWari, qint32 RWariHyo)
{
    errmsg_.clear();
    if (!validSide(sekkei))
        return 0;
    SourcesScope scope(*this);
    const int kind = VrkSubFromVrk4::GetCodeKind(code);
    const int opened = openSources(*this, kind == 2);
    if (opened != 0)
        return opened;
    Importer importer(*this, sekkei, houhou);
    if (kind == 1)
        return importer.fetchBasic(code);
    if (kind == 2)
        return importer.fetchConstruction(code, RWari, RWariHyo);
    return 0;
}

int CVrkSekkei::GetSomeTanka_fromTankaDB(int sekkei, int houhou, const CSekou& sekou,
                                         const QString& RWari, qint32 RWariHyo)
{
    errmsg_.clear();
    if (!validSide(sekkei))
        return 0;
    SourcesScope scope(*this);
    const bool construction = std::any_of(sekou.gyo.cbegin(), sekou.gyo.cend(), [](const CGyo& g) {
        return VrkSubFromVrk4::GetCodeKind(g.CODE) == 2;
    });
    const int opened = openSources(*this, construction);
    if (opened != 0)
        return opened;
    // A unit price is brought in with all it uses or not at all: what the
    // rows fetched before one that failed is put back, so that a failed
    // import leaves the job's prices as they were (with houhou 1 it would
    // otherwise have repriced the job's copies of them).
    KeptJobPrices kept(*this, sekkei);
    Importer importer(*this, sekkei, houhou);
    int last = 0;
    QString lastMessage;
    for (const CGyo& row : sekou.gyo) {
        int status = 0;
        switch (VrkSubFromVrk4::GetCodeKind(row.CODE)) {
        case 1:
            status = importer.fetchBasic(row.CODE);
            break;
        case 2:
            status = importer.fetchConstruction(row.CODE, RWari, RWariHyo);
            break;
        default:
            break;
        }
        if (status != 0) {
            last = status;
            lastMessage = errmsg_;
        }
    }
    if (last != 0) {
        kept.restore(scope.sources());
        errmsg_ = lastMessage;
    }
    return last;
}

QString CVrkSekkei::CreateUntenTankaCode(int sekkei)
{
    errmsg_.clear();
    if (!validSide(sekkei))
        return QString();
    double largest = 0;
    for (const CVrkSekouTan& entry : SekkeiWalk::sekou(*this, sekkei)) {
        if (VrkSekkeiCom::IsUntenTankaCode(entry.Sekou.CODE))
            largest = std::max(largest, sekkeinum::num(QStringView(entry.Sekou.CODE).right(8)));
    }
    const QString digits = vb::Format(largest + 1, u"00000000");
    if (digits.size() > 8) {
        errmsg_ = QStringLiteral("運転単価のコードが上限に達したため、これ以上作成できません");
        return QString();
    }
    return QStringLiteral("KS") + digits;
}

namespace {

// The sheets in the order the clean-up walks them: a folder's own sheets,
// then its folders, each in the same way.
void collectSheets(const QList<CVrkFol>& folders, std::vector<const CVrkTanka*>& sheets)
{
    for (const CVrkFol& folder : folders) {
        for (const CVrkTanka& sheet : folder.tanka)
            sheets.push_back(&sheet);
        collectSheets(folder.fol, sheets);
    }
}

// The clean-up's marking walk over a run of sheets on one side. It only
// reads the document and notes what it reaches apart, so that walks over
// different runs of the same side can go at the same time.
class UsageMarker
{
public:
    UsageMarker(CVrkSekkei& doc, int sekkei, SekkeiPriceSources& sources)
        : sekkei_(sekkei), sources_(sources), basics_(SekkeiWalk::kiso(doc, sekkei)),
          constructions_(SekkeiWalk::sekou(doc, sekkei)), basicMarks_(basics_.size(), 0),
          constructionMarks_(constructions_.size(), 0)
    {}

    // Marks what the rows of the sheets reach; 0 or -1 with the message.
    int mark(const CVrkTanka* const* first, const CVrkTanka* const* last)
    {
        for (; first != last; ++first) {
            const CVrkTanka& sheet = **first;
            const CVrkTankaS& side = sekkei_ == 0 ? sheet.Gen : sheet.Hen;
            for (const CVrkTankaGyo& row : side.gyo) {
                int status = 0;
                if (row.gyotype == 1) {
                    status = markBasic(row.Code);
                } else if (row.gyotype == 2) {
                    nest_ = 1;
                    int height = 0;
                    status = markConstruction(row.Code, side.RWari, side.RWariHyo, height);
                }
                if (status != 0)
                    return status;
            }
        }
        return 0;
    }

    [[nodiscard]] const QString& message() const { return errmsg_; }

    // Keeps of the side's unit prices those that any of the walks reached.
    static void removeUnmarked(CVrkSekkei& doc, int sekkei,
                               const std::vector<std::unique_ptr<UsageMarker>>& walks)
    {
        QList<CVrkKisoTan>& basics = SekkeiWalk::kiso(doc, sekkei);
        QList<CVrkSekouTan>& constructions = SekkeiWalk::sekou(doc, sekkei);
        for (qsizetype i = 0; i < basics.size(); ++i)
            basics[i].syoriflg = std::any_of(walks.cbegin(), walks.cend(),
                                             [i](const auto& w) { return w->basicMarks_[i]; });
        for (qsizetype i = 0; i < constructions.size(); ++i)
            constructions[i].syoriflg =
                std::any_of(walks.cbegin(), walks.cend(),
                            [i](const auto& w) { return w->constructionMarks_[i]; });
        basics.removeIf([](const CVrkKisoTan& entry) { return !entry.syoriflg; });
        constructions.removeIf([](const CVrkSekouTan& entry) { return !entry.syoriflg; });
    }

private:
    int markBasic(const QString& code)
    {
        const qsizetype at = sources_.kisoIndex(sekkei_, basics_, code);
        if (at < 0) {
            errmsg_ = QStringLiteral("工事内に基礎単価が見つかりません");
            return -1;
        }
        basicMarks_[std::size_t(at)] = 1;
        return 0;
    }

    // Marking again what was marked changes nothing, so a unit price met
    // again is walked only when the walk could now go too deep.
    int markConstruction(const QString& code, const QString& rwari, qint32 rwariHyo, int& height)
    {
        height = 1;
        const qint32 level = ++nest_;
        const qint32 depth = VrkDec::gKit.dep;
        if (level > depth) {
            errmsg_ = sekkeiwalk::tooDeep();
            return -1;
        }
        const qsizetype at = sources_.sekouIndex(sekkei_, constructions_, code, rwari, rwariHyo);
        if (at < 0) {
            errmsg_ = QStringLiteral("工事内に施工単価が見つかりません");
            return -1;
        }
        const auto known = heights_.constFind(at);
        if (known != heights_.cend() && level + *known - 1 <= depth) {
            height = *known;
            return 0;
        }
        constructionMarks_[std::size_t(at)] = 1;
        for (const CGyo& row : constructions_[at].Sekou.gyo) {
            const int kind = VrkSubFromVrk4::GetCodeKind(row.CODE);
            if (kind == 1) {
                const int status = markBasic(row.CODE);
                if (status != 0)
                    return status;
            } else if (kind == 2) {
                int below = 0;
                const int status = markConstruction(row.CODE, rwari, rwariHyo, below);
                --nest_;
                if (status != 0)
                    return status;
                height = std::max(height, below + 1);
            }
        }
        heights_.insert(at, height);
        return 0;
    }

    const int sekkei_;
    SekkeiPriceSources& sources_;
    const QList<CVrkKisoTan>& basics_;
    const QList<CVrkSekouTan>& constructions_;
    std::vector<char> basicMarks_;
    std::vector<char> constructionMarks_;
    qint32 nest_ = 0;
    QString errmsg_;
    QHash<qsizetype, int> heights_;
};

// The clean-up of one or both sides. Each side's sheets are walked in runs,
// each run with its own look-ups, all at the same time: a walk only reads.
// What a run reaches does not depend on the runs before it (a unit price is
// always walked the same way from where it stands), and the first run that
// fails has the failure a single walk would have met first.
class UsageCleanup
{
public:
    UsageCleanup(CVrkSekkei& doc, std::initializer_list<int> sides) : doc_(doc)
    {
        collectSheets(doc.fol, sheets_);
        const unsigned cores = std::thread::hardware_concurrency();
        // Two runs per side only where there are cores for them and sheets
        // enough to be worth a thread.
        const std::size_t runs =
            cores >= 2 * sides.size() && sheets_.size() >= kFewestSheetsPerRun * 2 ? 2 : 1;
        for (const int side : sides) {
            Side& s = sides_.emplace_back();
            s.side = side;
            for (std::size_t r = 0; r < runs; ++r) {
                s.sources.push_back(std::make_unique<SekkeiPriceSources>(doc.Title));
                s.walks.push_back(std::make_unique<UsageMarker>(doc, side, *s.sources.back()));
                s.bounds.push_back(sheets_.size() * r / runs);
            }
            s.bounds.push_back(sheets_.size());
        }
    }

    // Walks every run; per side 0, or -1 with the first run's failure.
    void walk()
    {
        std::vector<std::thread> threads;
        std::vector<std::pair<Side*, std::size_t>> jobs;
        for (Side& s : sides_) {
            s.status.assign(s.walks.size(), 0);
            for (std::size_t r = 0; r < s.walks.size(); ++r)
                jobs.emplace_back(&s, r);
        }
        const auto run = [this](Side* s, std::size_t r) {
            const CVrkTanka* const* base = sheets_.data();
            s->status[r] = s->walks[r]->mark(base + s->bounds[r], base + s->bounds[r + 1]);
        };
        for (std::size_t j = 1; j < jobs.size(); ++j)
            threads.emplace_back(run, jobs[j].first, jobs[j].second);
        run(jobs[0].first, jobs[0].second);
        for (std::thread& t : threads)
            t.join();
    }

    // 0, or -1 with message the first failure met walking side's sheets in order.
    int status(std::size_t index, QString& message) const
    {
        const Side& s = sides_[index];
        for (std::size_t r = 0; r < s.walks.size(); ++r) {
            if (s.status[r] != 0) {
                message = s.walks[r]->message();
                return -1;
            }
        }
        return 0;
    }

    void removeUnmarked(std::size_t index)
    {
        Side& s = sides_[index];
        UsageMarker::removeUnmarked(doc_, s.side, s.walks);
    }

private:
    static constexpr std::size_t kFewestSheetsPerRun = 200;

    struct Side
    {
        int side = 0;
        std::vector<std::unique_ptr<SekkeiPriceSources>> sources;
        std::vector<std::unique_ptr<UsageMarker>> walks;
        std::vector<std::size_t> bounds;
        std::vector<int> status;
    };

    CVrkSekkei& doc_;
    std::vector<const CVrkTanka*> sheets_;
    std::vector<Side> sides_;
};

} // namespace

int CVrkSekkei::DeleteUnusedTanka(int sekkei)
{
    errmsg_.clear();
    if (!validSide(sekkei))
        return 0;
    UsageCleanup cleanup(*this, {sekkei});
    cleanup.walk();
    if (cleanup.status(0, errmsg_) != 0)
        return -1;
    cleanup.removeUnmarked(0);
    // Positions have moved in the side's collections.
    if (SekkeiPriceSources* enclosing = SekkeiWalk::sources(*this))
        enclosing->forgetIndexes();
    return 0;
}

int CVrkSekkei::DeleteUnusedTankaBoth()
{
    errmsg_.clear();
    UsageCleanup cleanup(*this, {0, 1});
    cleanup.walk();
    // As the two sides one after the other: a failing side 0 leaves both as
    // they were, a failing side 1 only itself.
    QString message0;
    if (cleanup.status(0, message0) != 0) {
        errmsg_ = message0;
        return -1;
    }
    cleanup.removeUnmarked(0);
    QString message1;
    const int status1 = cleanup.status(1, message1);
    if (status1 == 0)
        cleanup.removeUnmarked(1);
    // Positions have moved in both collections.
    if (SekkeiPriceSources* enclosing = SekkeiWalk::sources(*this))
        enclosing->forgetIndexes();
    if (status1 != 0) {
        errmsg_ = message1;
        return -1;
    }
    return 0;
}

namespace {

// Side 1 of the sheets that follow side 0 becomes side 0 whole: the rows,
// every figure and the prices the rows use. A price side 1 holds for a sheet
// the user made their own on 変更 stays as the user left it, and a following
// sheet that uses it too is priced at it there: a side holds one price a
// code, and the user's 変更 work changes only by the user's work on 変更.
class SideCopier
{
public:
    SideCopier(CVrkSekkei& doc, QList<QList<CVrkTankaGyo>>* replaced, bool recalculate)
        : doc_(doc), scope_(doc), sources_(scope_.sources()), replaced_(replaced),
          recalculate_(recalculate), mark_(doc.sekkeitaisyo == 1)
    {}

    void run()
    {
        for (const CVrkFol& top : std::as_const(doc_.fol))
            noteOwned(top);
        for (CVrkFol& top : doc_.fol)
            copyFolder(top);
        finish();
    }

    // The one sheet, which follows 当初.
    void run(CVrkTanka& sheet)
    {
        for (const CVrkFol& top : std::as_const(doc_.fol))
            noteOwned(top);
        copySheet(sheet);
        finish();
    }

private:
    void finish()
    {
        // What an earlier walk brought up to date of side 1 may rest on a
        // price taken from side 0 just now.
        if (rewrote_)
            sources_.forgetDone();
        // Nobody reads these outcomes: the recalculation of the side that
        // follows every copy says what fails, so the evaluator is not let
        // speak here too and the user hears of one fault once.
        const msg::QuietScope quiet;
        if (!recalculate_) {
            // A price taken from 当初 that uses one the user made their own
            // on 変更 is priced there at once: that recalculation is the
            // copy's, not a figure the file held that its rows no longer
            // give, and the side's recalculation after the copy finds it as
            // it is.
            for (auto it = followedConstruction_.cbegin(); it != followedConstruction_.cend();
                 ++it) {
                if (!it.value())
                    continue;
                // Copied: the recalculation may add to the collection.
                const CVrkSekouTan price = doc_.SekouTanHen[it.key()];
                CVrkSekouTan* priced = nullptr;
                doc_.KaisoFukasa_Start = 1;
                (void)doc_.ReCalcSekouTanbyCode(1, price.Sekou.CODE, price.RWari, price.RWariHyo,
                                                priced);
            }
            return;
        }
        for (CVrkTanka* sheet : copied_) {
            doc_.KaisoFukasa_Start = 1;
            (void)doc_.ReCalcSekkeiTanka(1, 0, *sheet);
        }
    }

    // The prices side 1 holds for the sheets the user made their own there,
    // directly or through construction prices.
    void noteOwned(const CVrkFol& folder)
    {
        for (const CVrkFol& sub : folder.fol)
            noteOwned(sub);
        for (const CVrkTanka& sheet : folder.tanka) {
            if (!sheet.flgHenko)
                continue;
            for (const CVrkTankaGyo& row : sheet.Hen.gyo) {
                if (row.gyotype == 1)
                    ownBasic(row.Code);
                else if (row.gyotype == 2)
                    ownConstruction(row.Code, sheet.Hen.RWari, sheet.Hen.RWariHyo);
            }
        }
    }

    void ownBasic(const QString& code)
    {
        const qsizetype at = sources_.kisoIndex(1, doc_.KisoTanHen, code);
        if (at >= 0)
            ownedBasic_.insert(at);
    }

    void ownConstruction(const QString& code, const QString& rwari, qint32 rwariHyo)
    {
        const qsizetype at = sources_.sekouIndex(1, doc_.SekouTanHen, code, rwari, rwariHyo);
        if (at < 0 || ownedConstruction_.contains(at))
            return;
        ownedConstruction_.insert(at);
        for (const CGyo& row : std::as_const(doc_.SekouTanHen[at].Sekou.gyo)) {
            const int kind = VrkSubFromVrk4::GetCodeKind(row.CODE);
            if (kind == 1)
                ownBasic(row.CODE);
            else if (kind == 2)
                ownConstruction(row.CODE, rwari, rwariHyo);
        }
    }

    void copyFolder(CVrkFol& folder)
    {
        for (CVrkFol& sub : folder.fol)
            copyFolder(sub);
        for (CVrkTanka& sheet : folder.tanka) {
            if (!sheet.flgHenko)
                copySheet(sheet);
        }
    }

    void copySheet(CVrkTanka& sheet)
    {
        const CVrkTankaS& gen = sheet.Gen;
        CVrkTankaS& hen = sheet.Hen;
        hen.RWari = gen.RWari;
        hen.RWariHyo = gen.RWariHyo;
        hen.Suryo = gen.Suryo;
        hen.Ksuryo = gen.Ksuryo;
        hen.tanka = gen.tanka;
        hen.Ktanka = gen.Ktanka;
        hen.kingaku = gen.kingaku;
        hen.Kkingaku = gen.Kkingaku;
        hen.Gaicyu = gen.Gaicyu;
        hen.Gyosyamei = gen.Gyosyamei;
        hen.Himokus = gen.Himokus;
        // A copy of a row is all of the row (CopyTankaGyo leaves nothing
        // out), so the side shares the rows; the recalculation below
        // makes them its own when it writes them.
        if (replaced_ && !hen.gyo.isEmpty())
            replaced_->append(std::move(hen.gyo));
        hen.gyo = gen.gyo;
        // Priced on side 1 as on side 0 unless a row uses a price the user
        // made their own there, or one side 0 does not hold.
        bool ownPrice = false;
        unheld_ = false;
        for (const CVrkTankaGyo& row : std::as_const(hen.gyo)) {
            if (row.gyotype == 1)
                ownPrice = followBasic(row.Code) || ownPrice;
            else if (row.gyotype == 2)
                ownPrice = followConstruction(row.Code, gen.RWari, gen.RWariHyo) || ownPrice;
        }
        sheet.flgHenko = mark_;
        if (ownPrice || unheld_)
            copied_.push_back(&sheet);
    }

    // Side 1's copy of a basic price a following sheet uses is side 0's.
    // Whether it is one the user made their own there.
    bool followBasic(const QString& code)
    {
        const qsizetype from = sources_.kisoIndex(0, doc_.KisoTanGen, code);
        if (from < 0) {
            unheld_ = true;
            return false;
        }
        const qsizetype at = sources_.kisoIndex(1, doc_.KisoTanHen, code);
        if (at < 0) {
            CVrkKisoTan copy;
            VrkSekkeiCom::CopyKisoTan(std::as_const(doc_.KisoTanGen)[from], copy);
            doc_.KisoTanHen.append(std::move(copy));
            followedBasic_.insert(doc_.KisoTanHen.size() - 1);
            return false;
        }
        if (ownedBasic_.contains(at))
            return true;
        if (followedBasic_.contains(at))
            return false;
        followedBasic_.insert(at);
        // The side's own numbering stays: it is given per side.
        const CVrkKisoTan& source = std::as_const(doc_.KisoTanGen)[from];
        if (const CVrkKisoTan& held = std::as_const(doc_.KisoTanHen)[at];
            held.NijiSeihin == source.NijiSeihin &&
            VrkSekkeiCom::HoldsCopy(held.kisotan, source.kisotan))
            return false;
        CVrkKisoTan& target = doc_.KisoTanHen[at];
        VrkSekkeiCom::CopyKisotan(source.kisotan, target.kisotan);
        target.NijiSeihin = source.NijiSeihin;
        rewrote_ = true;
        return false;
    }

    // The same for a construction price and everything below it: whether it
    // is, or uses, a price the user made their own on 変更.
    bool followConstruction(const QString& code, const QString& rwari, qint32 rwariHyo)
    {
        const qsizetype from = sources_.sekouIndex(0, doc_.SekouTanGen, code, rwari, rwariHyo);
        if (from < 0) {
            unheld_ = true;
            return false;
        }
        qsizetype at = sources_.sekouIndex(1, doc_.SekouTanHen, code, rwari, rwariHyo);
        if (at < 0) {
            CVrkSekouTan copy;
            VrkSekkeiCom::CopySekouTan(std::as_const(doc_.SekouTanGen)[from], copy);
            // Held before its rows are followed, so a unit price that uses
            // itself is found and not copied again.
            doc_.SekouTanHen.append(std::move(copy));
            at = doc_.SekouTanHen.size() - 1;
        } else {
            if (ownedConstruction_.contains(at))
                return true;
            if (const auto found = followedConstruction_.constFind(at);
                found != followedConstruction_.cend())
                return found.value();
            const CSekou& source = std::as_const(doc_.SekouTanGen)[from].Sekou;
            if (!VrkSekkeiCom::HoldsCopy(std::as_const(doc_.SekouTanHen)[at].Sekou, source)) {
                VrkSekkeiCom::CopySekou(source, doc_.SekouTanHen[at].Sekou);
                rewrote_ = true;
            }
        }
        followedConstruction_.insert(at, false);
        bool usesOwn = false;
        const QList<CGyo> rows = doc_.SekouTanHen[at].Sekou.gyo;
        for (const CGyo& row : rows) {
            const int kind = VrkSubFromVrk4::GetCodeKind(row.CODE);
            if (kind == 1)
                usesOwn = followBasic(row.CODE) || usesOwn;
            else if (kind == 2)
                usesOwn = followConstruction(row.CODE, rwari, rwariHyo) || usesOwn;
        }
        followedConstruction_.insert(at, usesOwn);
        return usesOwn;
    }

    CVrkSekkei& doc_;
    SourcesScope scope_;
    SekkeiPriceSources& sources_;
    QList<QList<CVrkTankaGyo>>* replaced_;
    bool recalculate_;
    bool mark_;
    bool rewrote_ = false;
    QSet<qsizetype> ownedBasic_;
    QSet<qsizetype> ownedConstruction_;
    QSet<qsizetype> followedBasic_;
    // Each construction price taken from side 0, and whether it uses one the
    // user made their own on 変更.
    QHash<qsizetype, bool> followedConstruction_;
    // Whether the sheet being copied uses a price side 0 does not hold.
    bool unheld_ = false;
    // The sheets copied that side 1 prices otherwise than side 0.
    std::vector<CVrkTanka*> copied_;
};

} // namespace

void CVrkSekkei::CopyGentoHen(QList<QList<CVrkTankaGyo>>* replaced, bool recalculate)
{
    errmsg_.clear();
    SideCopier copier(*this, replaced, recalculate);
    copier.run();
}

void CVrkSekkei::CopyGentoHenOf(CVrkTanka& sheet)
{
    errmsg_.clear();
    sheet.flgHenko = false;
    SideCopier copier(*this, nullptr, true);
    copier.run(sheet);
}
