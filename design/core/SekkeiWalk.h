#pragma once

#include "design/core/CVrkSekkei.h"
#include "platform/vb/Currency.h"

#include <QHash>
#include <QString>

#include <memory>

class CKisotan;
class CSekou;

// The job's unit-price databases (Tan.ktd of kisotanfol, Tan.std of
// sekotanfol, Tan.jkd of corvanfol) for one recalculation or import, each
// opened once and only when first needed, with what was read from them. The
// databases do not change while a recalculation runs, so a unit price read
// once is the one every later read would give.
//
// It also remembers which job construction unit prices the recalculation has
// already brought up to date, so that a unit price used by many rows is
// calculated once and not once per use.
class SekkeiPriceSources
{
public:
    explicit SekkeiPriceSources(const CVrkKojiTitle& title);
    ~SekkeiPriceSources();
    SekkeiPriceSources(const SekkeiPriceSources&) = delete;
    SekkeiPriceSources& operator=(const SekkeiPriceSources&) = delete;

    // 0 when the database is open, else the open's error number with its text
    // in message. A failed open is not tried again.
    [[nodiscard]] int openBasic(QString& message);
    [[nodiscard]] int openConstruction(QString& message);
    // The current unit price of the code in the open database; null when it
    // has none.
    [[nodiscard]] const CKisotan* basic(const QString& code);
    [[nodiscard]] const CSekou* construction(const QString& code);
    // The premium-wage ratio of the code in ratio (1 when it has none);
    // false, with the reason in message, when Tan.jkd cannot be opened or
    // read. A failure is not tried again.
    [[nodiscard]] bool wageRatio(const QString& code, double& ratio, QString& message);
    // The unit price a row gets from a basic unit price of the job: its
    // stored price, raised by the labour surcharge rwari on the share of the
    // wage the code's ratio gives (with rwariHyo 1), in whole yen. False,
    // with the reason in message, when the stored price is no number or too
    // large, or the ratio cannot be used: priced as 0 or at 1, the row would
    // come out wrong without a word.
    [[nodiscard]] bool basicRowPrice(const CKisotan& price, const QString& code,
                                     const QString& rwari, qint32 rwariHyo, vb::Currency& unitPrice,
                                     QString& message);

    // 0-based position of the first basic unit price of the code (compared
    // without regard to case) in the side's collection; -1 when none. The
    // collection may only grow at its end while the sources live.
    [[nodiscard]] qsizetype kisoIndex(int side, const QList<CVrkKisoTan>& list,
                                      const QString& code);
    // The same for a construction unit price under a labour surcharge, by the
    // rule of CVrkSekkei::CheckSekoutan_inCollection.
    [[nodiscard]] qsizetype sekouIndex(int side, const QList<CVrkSekouTan>& list,
                                       const QString& code, const QString& rwari, qint32 rwariHyo);
    // Entries were removed: positions have moved.
    void forgetIndexes();

    // Levels a construction unit price of the side at that position spans
    // (itself and the deepest nesting below it) once it has been brought up
    // to date; 0 while it has not.
    [[nodiscard]] int doneHeight(int side, qsizetype position) const;
    void markDone(int side, qsizetype position, int height);
    // A job unit price was replaced: what was brought up to date may depend
    // on it.
    void forgetDone();

private:
    struct Opened;
    [[nodiscard]] int open(Opened& which, int kind, const QString& folder, QString& message);

    QString kisotanfol_;
    QString sekotanfol_;
    QString corvanfol_;
    std::unique_ptr<Opened> basic_;
    std::unique_ptr<Opened> construction_;
    // Declared after the databases they read: they go first.
    std::unique_ptr<CKisotan> basicReader_;
    std::unique_ptr<CSekou> constructionReader_;
    QHash<QString, std::shared_ptr<const CKisotan>> basicPrices_;
    QHash<QString, std::shared_ptr<const CSekou>> constructionPrices_;
    QHash<QString, double> ratios_;
    qint32 ratioError_ = 0;
    QHash<qsizetype, int> done_[2];
    // A construction unit price is asked for under a labour surcharge too.
    struct SurchargeKey
    {
        QString code;
        QString rwari;
        qint32 rwariHyo = 0;
        friend bool operator==(const SurchargeKey&, const SurchargeKey&) = default;
        friend size_t qHash(const SurchargeKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.code, key.rwari, key.rwariHyo);
        }
    };
    template <typename Key> struct CodeIndex
    {
        qsizetype indexed = 0;
        QHash<QString, QList<qsizetype>> positions;
        // Codes as asked, with the position found; an entry added later
        // comes after every one found, so only "none" answers go stale.
        QHash<Key, qsizetype> found;
        void clear()
        {
            indexed = 0;
            positions.clear();
            found.clear();
        }
    };
    CodeIndex<QString> kisoIndex_[2];
    CodeIndex<SurchargeKey> sekouIndex_[2];
};

// The private state of a document that its walks (recalculation, import,
// clean-up) share, and the steps they have in common.
class SekkeiWalk
{
public:
    [[nodiscard]] static qint32& nest(CVrkSekkei& doc) { return doc.nest_; }
    [[nodiscard]] static QString& errmsg(CVrkSekkei& doc) { return doc.errmsg_; }
    [[nodiscard]] static SekkeiPriceSources*& sources(CVrkSekkei& doc)
    {
        return doc.sources_.sources;
    }
    [[nodiscard]] static SekkeiRecalcJournal*& journal(CVrkSekkei& doc)
    {
        return doc.journal_.journal;
    }

    [[nodiscard]] static QList<CVrkKisoTan>& kiso(CVrkSekkei& doc, int sekkei)
    {
        return sekkei == 0 ? doc.KisoTanGen : doc.KisoTanHen;
    }
    [[nodiscard]] static QList<CVrkSekouTan>& sekou(CVrkSekkei& doc, int sekkei)
    {
        return sekkei == 0 ? doc.SekouTanGen : doc.SekouTanHen;
    }

    // Recalculation of one job construction unit price after the ones it
    // uses. The nesting counter is raised here and lowered by the caller.
    // position is its place in the side's collection (-1 when it is not
    // there); height receives the levels it spans.
    [[nodiscard]] static int recalcConstruction(CVrkSekkei& doc, int sekkei, CVrkSekouTan& target,
                                                qsizetype position, int& height);
};

// Gives a walk the document's price sources for its duration, making them
// when no enclosing walk has.
class SourcesScope
{
public:
    explicit SourcesScope(CVrkSekkei& doc);
    ~SourcesScope();
    SourcesScope(const SourcesScope&) = delete;
    SourcesScope& operator=(const SourcesScope&) = delete;

    [[nodiscard]] SekkeiPriceSources& sources() const;

private:
    CVrkSekkei& doc_;
    std::unique_ptr<SekkeiPriceSources> own_;
};

// The job's copies of the unit prices of one side, kept so that a fetch or
// recalculation that fails puts them back as they were: prices are taken all
// or not at all, never some from the folders and the rest as before without
// a word. The lists share their data until written, so keeping them costs
// one copy of what the work then writes.
class KeptJobPrices
{
public:
    KeptJobPrices(CVrkSekkei& doc, int sekkei)
        : doc_(doc), sekkei_(sekkei), basics_(SekkeiWalk::kiso(doc, sekkei)),
          constructions_(SekkeiWalk::sekou(doc, sekkei))
    {}

    // Puts the lists back; the sources' indexes into them go with them.
    void restore(SekkeiPriceSources& sources)
    {
        SekkeiWalk::kiso(doc_, sekkei_) = basics_;
        SekkeiWalk::sekou(doc_, sekkei_) = constructions_;
        sources.forgetIndexes();
    }

private:
    CVrkSekkei& doc_;
    const int sekkei_;
    const QList<CVrkKisoTan> basics_;
    const QList<CVrkSekouTan> constructions_;
};

namespace sekkeiwalk {

// The rule by which a job construction unit price matches a requested labour
// surcharge (its code aside).
[[nodiscard]] bool surchargeMatches(const CVrkSekouTan& entry, const QString& rwari,
                                    qint32 rwariHyo);

// Position 0 to 4 of the cost item of a cost code "01" to "04"; 0 (その他)
// for any other code.
[[nodiscard]] int himokuIndex(const QString& himokuCode);

[[nodiscard]] QString tooDeep();
[[nodiscard]] QString basicMissing(const QString& code);
[[nodiscard]] QString constructionMissing(const QString& code);

} // namespace sekkeiwalk
