#pragma once

#include "design/core/CVrkFol.h"
#include "design/core/CVrkKisoTan.h"
#include "design/core/CVrkSekouTan.h"
#include "job/core/CVrkKojiTitle.h"
#include "overhead/core/CVrkKeihi.h"

#include <QList>
#include <QString>

#include <functional>

class CSekou;
namespace db {
class Database;
}
class SekkeiPriceSources;
class SekkeiRecalcJournal;

// The design document (設計書) of one job in memory: the folder tree with its
// unit-price sheets, and the job's own copies of the basic and construction
// unit prices the sheets use, once per design side (0 当初設計 "Gen", 1
// 変更・予算 "Hen"). Values are decimal text; every object owns its
// sub-objects, so copying a document copies everything.
//
// The document lives in nine tables of the job database "<KojiHozonmei>.qe5"
// in KojiFol. Operations return 0, -1 when there is no data, -2 when the job
// database cannot be opened ("工事データファイルが開けません" with the file
// and why) or the database error number, with the text in Func_errmsg. Every
// operation that can fail clears Func_errmsg on entry, so it never holds the
// text of an earlier failure; a row formula that fails has shown the
// evaluator's message and leaves it empty.
class CVrkSekkei
{
public:
    CVrkKojiTitle Title;
    // 0 original design only, 1 both sides.
    qint32 sekkeitaisyo = 0;
    // The side the editor shows.
    qint32 Sekkeikubun = 0;
    QList<CVrkFol> fol;
    QList<CVrkKisoTan> KisoTanGen;
    QList<CVrkSekouTan> SekouTanGen;
    QList<CVrkKisoTan> KisoTanHen;
    QList<CVrkSekouTan> SekouTanHen;
    // Direct cost and built-up overhead amounts of each side. They are not
    // part of the nine tables: they travel through the overhead record.
    QString cyokkoGen;
    QString KKyotuGen;
    QString KGenbaGen;
    QString KIppanGen;
    QString KImageGen;
    QString cyokkoHen;
    QString KKyotuHen;
    QString KGenbaHen;
    QString KIppanHen;
    QString KImageHen;
    CVrkKeihi Keihi;
    // Nesting level at which the next recalculation or import starts; 1 is
    // a sheet of the document.
    qint32 KaisoFukasa_Start = 1;
    // How recalculation takes 摘要 and メモ of a unit price into the rows that
    // use it: 0 always, 1 only into an empty text, 2 never.
    qint32 RecalcGetMode = 1;

    [[nodiscard]] QString Func_errmsg() const { return errmsg_; }
    [[nodiscard]] QString KojiFol() const { return kojiFol_; }
    void setKojiFol(const QString& folder) { kojiFol_ = folder; }
    [[nodiscard]] QString KojiHozonmei() const { return kojiHozonmei_; }
    void setKojiHozonmei(const QString& name) { kojiHozonmei_ = name; }

    // Loads the document: sekkeitaisyo, Sekkeikubun, the folders and the four
    // unit-price collections. -1 ("設計書データがありません") when the
    // document was never saved; the caller then builds the new-document
    // skeleton. On any failure the document is left exactly as it was.
    [[nodiscard]] int ReadSekkei();
    // A job whose folders 設計書構成 laid out before the document was ever
    // saved holds folders but no header record: this reads them (with any
    // sheets they hold) as a document designed 当初 only. -1 when the job
    // holds no folder either; otherwise as ReadSekkei.
    [[nodiscard]] int ReadStoredFolders();
    // Replaces the stored document by this one in one transaction; on failure
    // the stored document is left as it was. Writes the model as it stands:
    // it neither recalculates nor cleans up. Adds the column 市場単価コード to
    // a job database made before it existed.
    [[nodiscard]] int WriteSekkei();
    // The same on a job database the caller holds open; inside the caller's
    // transaction the write is a savepoint, so the caller's commit decides.
    [[nodiscard]] int WriteSekkei(db::Database& database);

    // 1-based position of the first basic unit price of the code (compared
    // without regard to case); -1 when none.
    [[nodiscard]] static int CheckKisotan_inCollection(const QList<CVrkKisoTan>& collection,
                                                       const QString& code);
    // 1-based position of the construction unit price of the code taken in
    // under this labour surcharge: with a surcharge, the same rate as a number
    // and the same wage-ratio flag; without one, a copy without a surcharge
    // (whatever its flag). -1 when none.
    [[nodiscard]] static int CheckSekoutan_inCollection(const QList<CVrkSekouTan>& collection,
                                                        const QString& code, const QString& RWari,
                                                        qint32 RWariHyo);
    // Makes sure the side holds the unit price of the code, with everything a
    // construction unit price uses; houhou 1 refreshes it from the job's
    // unit-price databases even when the side has it. 0, -1 with Func_errmsg,
    // or the error number of a database that cannot be opened.
    [[nodiscard]] int Get1Tanka_fromTankaDB(int sekkei, int houhou, const QString& code,
                                            const QString& RWari, qint32 RWariHyo);
    // The same for every row of a construction unit price that is not in the
    // job. Every row is tried; the status of the last failing row, or 0.
    [[nodiscard]] int GetSomeTanka_fromTankaDB(int sekkei, int houhou, const CSekou& sekou,
                                               const QString& RWari, qint32 RWariHyo);
    // A new operation unit-price code "KS" + eight digits for the side, one
    // above the highest the side holds. "" for another side, and "" with
    // Func_errmsg when the side already holds "KS99999999".
    [[nodiscard]] QString CreateUntenTankaCode(int sekkei);
    // Removes the side's unit prices that no row reaches, directly or through
    // construction unit prices. 0, or -1 with Func_errmsg and nothing removed.
    [[nodiscard]] int DeleteUnusedTanka(int sekkei);
    // DeleteUnusedTanka(0) and then (1), the two sides' walks run side by
    // side: the same result, message and return as the two in a row (a
    // failing side 0 leaves side 1 as it was).
    [[nodiscard]] int DeleteUnusedTankaBoth();
    // Makes side 1 of every sheet not yet changed (flgHenko false) side 0
    // whole: its rows and figures, and side 0's copy of every unit price
    // they use, nested ones included, unless a sheet changed on side 1 uses
    // that price too (the user's 変更 work keeps its prices; the following
    // sheet is priced at them there); then recalculates it. A document
    // designed on both sides marks those sheets changed: from then on the
    // user keeps their 変更 side apart. A document designed 当初 only leaves
    // them unmarked, so that their 変更 side follows 当初 at every copy
    // until the user works on 変更 itself. The rows those sheets held on
    // side 1 go into replaced when one is given, so a window can free them
    // after it has shown the side. Without recalculate the copied sides
    // are left for a recalculation of side 1 that follows.
    void CopyGentoHen(QList<QList<CVrkTankaGyo>>* replaced = nullptr, bool recalculate = true);
    // The same for one sheet of the document whose 変更 side follows 当初,
    // whatever its flgHenko says now: after it was made again on 当初.
    void CopyGentoHenOf(CVrkTanka& sheet);

    // Recalculates every folder of kind 1 to 4 of the side and stores the
    // side's direct cost and built-up overhead amounts ("" after a failure).
    // houhou 0 uses the job's copies and fetches only what the job lacks, 1
    // refreshes every used unit price from the job's unit-price databases.
    [[nodiscard]] int ReCalc(int sekkei, int houhou);
    // The same, keeping in journal what it replaces of the figures the
    // windows show, to be named or given back (a failure leaves its kept
    // figures there as well).
    [[nodiscard]] int ReCalc(int sekkei, int houhou, SekkeiRecalcJournal& journal);
    // ReCalc with the job's own prices (houhou 0) of the sheets which
    // chooses, asked in the tree's order; every other sheet counts with the
    // amount it holds and is left as it is. The folder amounts and the
    // side's five amounts are stored as ReCalc stores them, and a failure
    // leaves them as a failed ReCalc does.
    [[nodiscard]] int ReCalcSheets(int sekkei, const std::function<bool(const CVrkTanka&)>& which);
    // The same, keeping in journal what it replaces, as ReCalc does.
    [[nodiscard]] int ReCalcSheets(int sekkei, const std::function<bool(const CVrkTanka&)>& which,
                                   SekkeiRecalcJournal& journal);
    // ReCalc of the overhead folders (kind 2 to 4) only, for printing; the
    // side's amounts are left alone.
    [[nodiscard]] int ReCalc_forPrint(int sekkei, int houhou);
    // Recalculates one side of a sheet in place; on failure the sheet is left
    // as it was. gokei, when given, receives the side's amount either way.
    [[nodiscard]] int ReCalcSekkeiTanka(int sekkei, int houhou, CVrkTanka& sekkeitanka,
                                        double* gokei = nullptr);
    // Recalculates side sekkei of the sheet at place (the indexes of its
    // folders from the top, then its own) from the job's prices, keeping in
    // journal what it replaces: the sheet, the job prices it brought up to
    // date and the side's totals, which become the folder sums the sheets now
    // give. On failure the sheet is left as it was and the prices stay in
    // the journal, to be given back.
    [[nodiscard]] int ReCalcSekkeiTankaAt(int sekkei, const QList<qsizetype>& place,
                                          SekkeiRecalcJournal& journal);
    // Recalculates a job construction unit price, after every construction
    // unit price it uses, from the side's collections.
    [[nodiscard]] int ReCalcSekouTan(int sekkei, CVrkSekouTan& sekkeisekou);
    // Finds the side's copy by code and labour surcharge, recalculates it and
    // points sekkeisekou at it (the copy in the collection itself).
    [[nodiscard]] int ReCalcSekouTanbyCode(int sekkei, const QString& code, const QString& RWari,
                                           qint32 RWariHyo, CVrkSekouTan*& sekkeisekou);
    // result = orgdata with the side's rows, formulas and totals calculated
    // as the rows stand (no unit price is looked up). -1 when a row formula
    // failed (the evaluator has shown why, and Func_errmsg stays empty) or
    // the side has more rows than a calculation holds (with Func_errmsg);
    // result must then not be used.
    [[nodiscard]] int CalcSekkeiTanka(int sekkei, const CVrkTanka& orgdata, CVrkTanka& result);
    // The same for a construction unit price.
    [[nodiscard]] int CalcSekouTan(const CSekou& orgdata, CSekou& result);

    // Puts both sides' direct cost and built-up amounts into Keihi and clears
    // its computed amounts: the overhead must be computed again.
    void SetKeihi();
    // Takes the five amounts of both sides back from Keihi.
    void GetKeihi();
    // Numbers the side's construction unit prices in order of first use
    // (HasseijunToshiNo) and in hierarchy order (KaisojunToshiNo, KaisoLevel).
    [[nodiscard]] int SetToshiNo_SekouTan(int sekkei);

private:
    friend class SekkeiWalk;

    // ReadSekkei, or with foldersOnly ReadStoredFolders.
    [[nodiscard]] int readStored(bool foldersOnly);
    // ReCalc of the sheets which chooses (every sheet when null).
    [[nodiscard]] int recalcSide(int sekkei, int houhou,
                                 const std::function<bool(const CVrkTanka&)>* which);

    QString kojiFol_;
    QString kojiHozonmei_;
    QString errmsg_;
    // Nesting level of construction unit prices in the walk under way.
    qint32 nest_ = 0;
    // The unit-price databases of the recalculation under way, opened once
    // for all of it; null between calls. Not owned, and never handed on to a
    // copy of the document, whose collections it does not index.
    struct SourcesRef
    {
        SekkeiPriceSources* sources = nullptr;
        SourcesRef() = default;
        SourcesRef(const SourcesRef&) {}
        SourcesRef& operator=(const SourcesRef&) { return *this; }
    } sources_;
    // The journal of the ReCalc under way, or null; never handed on to a
    // copy either.
    struct JournalRef
    {
        SekkeiRecalcJournal* journal = nullptr;
        JournalRef() = default;
        JournalRef(const JournalRef&) {}
        JournalRef& operator=(const JournalRef&) { return *this; }
    } journal_;
};
