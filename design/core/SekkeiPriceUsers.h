#pragma once

#include <QBitArray>
#include <QList>
#include <QSet>
#include <QString>

class CVrkSekkei;
class CVrkTanka;
class SekkeiPriceSources;
class SekkeiRecalcJournal;
class SekkeiPriceWatch;
struct SekkeiPriceSet;

// The sheets of one side of a design document that use given job unit
// prices: directly, or through the job's construction unit prices built
// from them, nested to any depth, each copy under the labour surcharge it is
// held under. A row's code is matched as the recalculation matches it, so
// that what is priced again is all a recalculation of the side would change;
// nothing is indexed beyond the job's prices, so that the first command
// after opening costs what a later one does.
class SekkeiPriceUsers
{
public:
    // sources are the recalculation's, for as long as this lives.
    SekkeiPriceUsers(const CVrkSekkei& doc, int side, SekkeiPriceSources& sources,
                     const SekkeiPriceSet& prices);

    // No price was given: no sheet uses one.
    [[nodiscard]] bool isEmpty() const
    {
        return !all_ && basicPlaces_.isEmpty() && constructionPlaces_.isEmpty();
    }
    [[nodiscard]] bool uses(const CVrkTanka& sheet) const;

    // How a pricing after a command ended.
    enum class Outcome {
        Priced,
        // The sheet the command stood on could not be priced: it and the
        // job's prices are as they were, nothing else was priced.
        SheetRefused,
        // The side could not be priced: priced as far as the calculation
        // came, as a failed CVrkSekkei::ReCalc leaves it.
        SideFailed,
    };
    // After a command on sheet of the watched side: the sheet is priced again
    // (houhou as the command asks), and with it every sheet of the side that
    // uses a job price the command or that pricing rewrote, and the folder
    // sums and the side's totals above them, once (CVrkSekkei::ReCalcSheets).
    // The message of a failure is in doc's Func_errmsg.
    // users, when given, are the other sheets that use what the command
    // rewrote, found already (checkUsers).
    [[nodiscard]] static Outcome repriceSheet(CVrkSekkei& doc, const SekkeiPriceWatch& watch,
                                              int houhou, CVrkTanka& sheet,
                                              const QSet<const CVrkTanka*>* users = nullptr);
    // After a command that made or re-made a sheet (priced, already priced,
    // or null): every other sheet of the watched side that uses a job price
    // the command rewrote, with the sums above them, once. 0, or the
    // status of the failure with its message in Func_errmsg.
    [[nodiscard]] static int repriceUsers(CVrkSekkei& doc, const SekkeiPriceWatch& watch,
                                          const CVrkTanka* priced,
                                          const QSet<const CVrkTanka*>* users = nullptr);

    // Prices again, keeping in journal what it replaces, every sheet of the
    // side but priced that uses one of prices, with the sums above them, as a
    // check of what they show. 0, or the status of the failure. found
    // receives those sheets; everyOther tells whether that was every sheet of
    // the side but priced.
    [[nodiscard]] static int checkUsers(CVrkSekkei& doc, int side, const SekkeiPriceSet& prices,
                                        const CVrkTanka* priced, SekkeiRecalcJournal& journal,
                                        QSet<const CVrkTanka*>& found, bool& everyOther);

private:
    [[nodiscard]] bool builtFromGiven(qsizetype construction) const;
    [[nodiscard]] bool isBasicGiven(const QString& code) const;
    [[nodiscard]] bool isConstructionGiven(const QString& code, const QString& rwari,
                                           qint32 rwariHyo) const;

    const CVrkSekkei& doc_;
    int side_;
    SekkeiPriceSources& sources_;
    bool all_;
    // The given prices, by place in the side's lists: as bits for the
    // recalculation's look-up, and listed, to be compared code by code
    // while they are few.
    QBitArray basics_;
    QBitArray constructions_;
    QList<qsizetype> basicPlaces_;
    QList<qsizetype> constructionPlaces_;
};
