#pragma once

#include "base/core/StoredChanges.h"
#include "design/core/CVrkTanka.h"
#include "design/core/SekkeiPriceWatch.h"
#include "pricelib/core/CSekou.h"

#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class CVrkSekkei;

// What a recalculation of a design document replaced of the figures its
// windows show: each sheet side, job construction unit price, folder amount
// and side total that came out otherwise, kept as it stood, with the texts
// the recalculation re-read beside them (a row's names and cost items from
// its unit price). Attached to CVrkSekkei::ReCalc, it keeps nothing of what
// comes back as it was, so that a document whose rows give every text it
// holds is recalculated without a second copy of it; what it holds names the
// figures in the question before a store and puts the document back, texts
// and all, when the user declines.
class SekkeiRecalcJournal
{
public:
    // The side's totals as the folder panel shows them (the sums of the
    // sheets as they stand), for the question; taken before the
    // recalculation.
    void noteShownTotals(const CVrkSekkei& doc, int side);
    // The sheets whose 変更 side a save makes again from 当初: their 変更
    // figures are 当初's, told there. Taken before CopyGentoHen.
    void noteCopiedFromGen(const CVrkSekkei& doc);

    // Whether any figure a window shows came out otherwise.
    [[nodiscard]] bool isEmpty() const { return told_ == 0; }
    // Those figures, each as shown and as recalculated: the document's
    // totals first, then each sheet in the tree's order named by its folders
    // and its name, then the job's construction unit prices by code. doc is
    // the document the journal was kept of, as the recalculation left it.
    [[nodiscard]] QList<StoredChange> changes(const CVrkSekkei& doc) const;
    // Gives doc back what the recalculation replaced; the journal is empty
    // afterwards.
    void restore(CVrkSekkei& doc);
    // The job's construction unit prices of the side whose figures came out
    // otherwise, by their places in a list of count.
    [[nodiscard]] SekkeiPriceSet toldPrices(int side, qsizetype count) const;

    // Kept by the recalculation as it goes.
    void enterFolder(qsizetype index) { path_.append(index); }
    void leaveFolder() { path_.removeLast(); }
    // The side of the sheet at index in the current folder becomes computed;
    // what it held is kept where a figure it shows changes.
    void replaceSide(CVrkTanka& sheet, qsizetype index, int side, CVrkTankaS&& computed);
    // A sheet the recalculation changed in place (one without rows): before
    // is kept where a figure it shows changed.
    void keepSheet(qsizetype index, int side, CVrkTanka&& before, const CVrkTanka& after);
    // The current folder's amount of the side is about to become computed.
    void keepFolderAmount(int side, const QString& stored, const QString& computed);
    // The job construction unit price at position of the side's collection is
    // about to become computed.
    void keepPrice(int side, qsizetype position, const CSekou& stored, const CSekou& computed);
    // The side's five amounts (直工計, 共通, 現場, 一般 and イメージアップ)
    // as they stood before the recalculation stored its own.
    void keepTotals(int side, const std::array<QString, 5>& stored);

private:
    // A text of a sheet side as it stood: row -1 for the side's own.
    struct FieldChange
    {
        qint32 row = -1;
        qint32 field = 0;
        QString before;
    };
    // Where a sheet stands (the folders from the top, then its index) and
    // what its recalculation replaced.
    struct SheetEntry
    {
        QList<qsizetype> path;
        qsizetype index = 0;
        int side = 0;
        // A figure it shows changed; else only texts the window shows
        // beside them (names, cost items), which the question leaves out.
        bool told = false;
        // A sheet with rows keeps the texts the recalculation replaced,
        // where it kept its rows and numbers (as a recalculation does), else
        // its whole side; one changed in place (no rows) keeps all of it.
        QList<FieldChange> changed;
        // Texts that were empty, a bit a field, the side's own first and
        // then its rows': a side never calculated before keeps four bytes a
        // row.
        QList<quint32> emptied;
        std::unique_ptr<CVrkTankaS> before;
        std::unique_ptr<CVrkTanka> whole;
    };
    // The side a sheet entry kept, made again from the side as it now is.
    [[nodiscard]] static CVrkTankaS sideBefore(const SheetEntry& entry, const CVrkTankaS& now);
    struct FolderAmount
    {
        QList<qsizetype> path;
        int side = 0;
        QString before;
    };
    struct PriceEntry
    {
        int side = 0;
        qsizetype position = 0;
        bool told = false;
        CSekou before;
    };
    // Whether a side's entry holds nothing but the side's own cost items.
    [[nodiscard]] static bool ownItemsAlone(const SheetEntry& entry);
    void addSheet(SheetEntry&& entry);

    QList<qsizetype> path_;
    std::vector<SheetEntry> sheets_;
    QList<FolderAmount> folders_;
    QList<PriceEntry> prices_;
    std::optional<std::array<QString, 5>> totals_[2];
    std::optional<std::array<QString, 4>> shownTotals_[2];
    QSet<QList<qsizetype>> copiedFromGen_;
    // The sheet sides and prices kept whose figures changed.
    qsizetype told_ = 0;
};
