/*
 * Fills a list of runs, each a name with its recorded pages, by printing two sample jobs and a new
 * job without sheets. record sets the global print options, loads each sample from a copy in the
 * given folder and hands the loaded document or its print copy to the helpers, which append their
 * runs. When all succeeds that makes 49 runs: 17 for each sample, 14 for the new job and one list
 * of all the titles. On a failure error says why, and the runs made so far stay in the list.
 */
#include "SampleReports.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/VrkSekkeiCom.h"
#include "designprint/core/SekkeiTables.h"
#include "designprint/core/VrkPrtCyosyoData.h"
#include "designprint/core/VrkPrtParam.h"
#include "designprint/core/VrkPrtSub.h"
#include "designprint/gui/VrkPrtCyosyo.h"
#include "designprint/gui/VrkPrtHyo.h"
#include "designprint/gui/VrkPrtMitumori.h"
#include "designprint/gui/VrkPrtSekkeisyo.h"
#include "job/core/VrkDec.h"
#include "report/core/OstrelSub.h"
#include "report/gui/MakeMeta.h"
#include "tests/designprint/core/PrintFixtures.h"

#include <QDir>
#include <QFile>

namespace samplereports {

namespace {

// Every folder and sheet of a side, keyed as the print window keys them.
void addKeys(const QList<CVrkFol>& folders, const QString& parent, PrtSekkeiParam& request)
{
    // Numbers start at 1 and build on the parent's key: the first sub-folder of the first folder
    // is 1/1/ and its second sheet 1/1/2_. A folder's own sheets are keyed before its sub-folders.
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const QString key = parent + QString::number(i + 1) + u'/';
        request.TgtUchiwake.TgtKeys.append(key);
        for (qsizetype t = 0; t < folders[i].tanka.size(); ++t)
            request.TgtIchii.TgtKeys.append(key + QString::number(t + 1) + u'_');
        addKeys(folders[i].fol, key, request);
    }
}

PrtSekkeiParam everything(const CVrkSekkei& doc)
{
    PrtSekkeiParam request;
    request.PageDisp = 1;
    request.FirstPageNo = 1;
    request.FooterDisp = 1;
    // In the middle, where the shipped formats put it: their sheets print the
    // 摘要 at the right just under the table.
    request.FooterPoint_H = 1;
    request.GouDisp = 1;
    request.CodeDisp = 1;
    for (PrtTarget* target : {&request.TgtHyoshi, &request.TgtUchiwake, &request.TgtIchii,
                              &request.TgtSekou, &request.TgtKiso})
        target->TgtFlag = 1;
    addKeys(doc.fol, QString(), request);
    // Unit prices are keyed by their plain position from 1, counted over the lists of the Gen
    // side.
    for (qsizetype i = 0; i < doc.SekouTanGen.size(); ++i)
        request.TgtSekou.TgtKeys.append(QString::number(i + 1));
    for (qsizetype i = 0; i < doc.KisoTanGen.size(); ++i)
        request.TgtKiso.TgtKeys.append(QString::number(i + 1));
    return request;
}

void closeAll(VrkPrt::Pages& pages)
{
    // Pages that are closed already are passed over, so a call on a finished run changes nothing.
    for (const auto& page : pages) {
        if (page->isRecording())
            page->CloseMeta();
    }
}

// The document as the table-input editor hands it to its print: a row per
// folder with its title in the column of its level, a row per sheet.
void addHyoRows(const QList<CVrkFol>& folders, int level, QList<VrkPrtHyo::HyoPrtGyo>& rows)
{
    for (const CVrkFol& f : folders) {
        // Ten columns: 0 to 2 for folder titles, 3 for the sheet name, the rest for its values.
        // Levels past 3 share column 2: level 5 gives min(5, 3) - 1 = 2. Here sub-folders come
        // before the folder's own sheets, unlike in addKeys.
        VrkPrtHyo::HyoPrtGyo row(10);
        row[std::min(level, 3) - 1] = f.Title;
        row[8] = SekkeiTables::amountText(f.kingakuGen);
        rows.append(row);
        addHyoRows(f.fol, level + 1, rows);
        for (const CVrkTanka& t : f.tanka) {
            VrkPrtHyo::HyoPrtGyo sheet(10);
            sheet[3] = t.meisyo;
            sheet[4] = t.Kikaku;
            sheet[5] = SekkeiTables::quantityText(t.Gen.Suryo);
            sheet[6] = t.Tani;
            sheet[7] = SekkeiTables::amountText(t.Gen.tanka);
            sheet[8] = SekkeiTables::amountText(t.Gen.kingaku);
            sheet[9] = t.Tekiyo;
            rows.append(sheet);
        }
    }
}

bool designDocument(const CVrkSekkei& copy, const QString& name, std::vector<Run>& runs,
                    QString& error)
{
    for (const auto& [format, fmtName] :
         {std::pair{ShippedFormats::upright(), QStringLiteral("標準")},
          std::pair{ShippedFormats::lying(), QStringLiteral("標準横")}}) {
        // RecordPages is not told which format to use, so the format has to be installed and
        // loaded before it runs, once for each of the two.
        if (!printfixtures::installFormat(format, fmtName) ||
            OstrelSub::LoadFormat(VrkDec::gFmtPath, fmtName) != 0) {
            error = QStringLiteral("the format %1 does not load").arg(fmtName);
            return false;
        }
        Run run{name + QStringLiteral(" 設計書 ") + fmtName, {}};
        const int recorded = VrkPrtSekkeisyo::RecordPages(copy, everything(copy), run.pages);
        // Reaching the limit is no failure here: the pages recorded by then are kept as the run.
        if (recorded != 0 && recorded != -1) { // -1: the 50-page limit
            error = QStringLiteral("%1: %2").arg(run.name).arg(recorded);
            return false;
        }
        closeAll(run.pages);
        runs.push_back(std::move(run));
    }
    return true;
}

void summarySheets(const CVrkSekkei& doc, const QString& name, std::vector<Run>& runs)
{
    // Two tier settings, three layouts and two wrap settings give 12 runs. The print copy is built
    // once per danSu, because BuildPrintSekkei depends on it, and both sides are recalculated
    // before the first page is recorded.
    for (const qint32 danSu : {1, 2}) {
        CVrkSekkei copy;
        (void)VrkPrtSub::BuildPrintSekkei(danSu, 0, doc, copy);
        for (int side = 0; side < 2; ++side)
            (void)copy.ReCalc_forPrint(side, 0);
        for (const qint32 layout : {1, 2, 3}) {
            for (const qint32 wrap : {0, 1}) {
                SoukatuParam p;
                p.DanSu = danSu;
                p.InsatuYoshiki = layout;
                p.NameWrap = wrap;
                p.HyoNameDisp = 1;
                p.HyoName = QStringLiteral("設計総括表");
                p.KojiNameDisp = 1;
                p.HeaderDisp = 1;
                p.PageDisp = 1;
                p.FooterDisp = 1;
                p.FooterPoint_H = 2;
                p.UtiTitle = QStringLiteral("内訳表");
                p.KakkoGen = 1;
                p.KakkoHen = 1;
                Run run{QStringLiteral("%1 設計総括表 段数%2 様式%3 折り返し%4")
                            .arg(name)
                            .arg(danSu)
                            .arg(layout)
                            .arg(wrap),
                        {}};
                (void)VrkPrt::RecordSoukatu(copy, p, run.pages);
                runs.push_back(std::move(run));
            }
        }
    }
}

bool statements(const CVrkSekkei& doc, const QString& name, std::vector<Run>& runs, QString& error)
{
    for (const qint32 side : {0, 1}) {
        PrtCyosyoParam request;
        request.Sekkeikubun = side;
        request.PageDisp = 1;
        request.FooterDisp = 1;
        request.FooterPoint_H = 2;
        request.Itiran.TgtFlag = 1;
        request.Itiran.TgtKeys = VrkPrtCyosyo::CollectSheetKeys(doc);
        VrkPrtCyosyo::CollectSekouKeys(doc, side, QString(), request.Itiran.SekouKeys,
                                       request.Itiran.KyotuKeys);
        request.Yoso.TgtFlag = 1;
        request.Yoso.TgtKeys = request.Itiran.TgtKeys;
        // The pointers lead into request, so the rows built in the loop are in place when
        // RecordCyosyo gets it.
        const std::pair<StatementList*, int> usage[] = {
            {&request.Roumu, 2}, {&request.Sizai, 1}, {&request.Kikai, 4}};
        for (const auto& [list, himoku] : usage) {
            list->TgtFlag = 1;
            if (VrkPrtCyosyo::BuildSiyoRows(doc, himoku, side, list->Rows) != 0) {
                error = name + QStringLiteral(": the statements' rows");
                return false;
            }
        }
        Run run{QStringLiteral("%1 調書 side %2").arg(name).arg(side), {}};
        (void)VrkPrtCyosyo::RecordCyosyo(doc, request, run.pages);
        closeAll(run.pages);
        runs.push_back(std::move(run));
    }
    return true;
}

} // namespace

bool record(const QString& folder, std::vector<Run>& runs, QString& error)
{
    // Table names and global options are set before the first report is recorded, and they are not
    // put back afterwards.
    printfixtures::tableNames();
    VrkDec::gPageOpt.IPagePoint = 1;
    VrkDec::gHyomeiFoot.Footer = QStringLiteral("土木工事積算システム");
    QDir().mkpath(folder);
    QList<CVrkKojiTitle> titles;
    for (const char* sample : {"sample1", "sample2"}) {
        const QString name = QString::fromLatin1(sample);
        const QString job = folder + u'/' + name + QStringLiteral(".qe5");
        // QFile::copy does not overwrite, so a job left by an earlier call would make it fail.
        QFile::remove(job);
        if (!QFile::copy(QStringLiteral(VRK_PROGRAM_FOLDER "/Sample/") + name +
                             QStringLiteral(".qe5"),
                         job)) {
            error = QStringLiteral("no sample job %1").arg(name);
            return false;
        }
        // The copy takes over the permissions of the sample, which may be read-only; the job is
        // made writable before it is loaded.
        QFile::setPermissions(job, QFile::ReadOwner | QFile::WriteOwner);
        CVrkSekkei doc;
        QString message;
        if (VrkPrtSub::LoadPrintData(folder, name, doc, message) != 0) {
            error = message;
            return false;
        }
        titles.append(doc.Title);

        CVrkSekkei copy;
        (void)VrkPrtSub::BuildPrintSekkei(2, 0, doc, copy);
        for (int side = 0; side < 2; ++side)
            (void)copy.ReCalc_forPrint(side, 0);
        if (!designDocument(copy, name, runs, error))
            return false;
        // summarySheets gets the loaded document, since it builds its own print copy for each tier
        // setting; the other two helpers work on the copy made above.
        summarySheets(doc, name, runs);
        if (!statements(copy, name, runs, error))
            return false;

        QList<VrkPrtHyo::HyoPrtGyo> rows;
        // Taken from the loaded document, so the lines BuildPrintSekkei adds to the copy are not
        // among these rows.
        addHyoRows(doc.fol, 1, rows);
        HyoInpParam options;
        options.PageDisp = 1;
        options.FooterDisp = 1;
        options.FooterPoint_H = 2;
        options.HyoTitle = QStringLiteral("設計書");
        Run hyo{name + QStringLiteral(" 表入力"), {}};
        VrkPrtHyo::RecordHyo(doc, options.HyoTitle, QStringLiteral("（当初設計書）"), rows, options,
                             hyo.pages);
        runs.push_back(std::move(hyo));
    }
    // A new job as its design window first shows it: the title typed in, the
    // folders of a new document and no sheet yet.
    CVrkSekkei fresh;
    fresh.Title.Kojimei = QStringLiteral("県道１２３号線（仮称）道路改良工事");
    fresh.Title.KojiBasyo = QStringLiteral("本町１丁目地内");
    VrkSekkeiCom::InitSekkeiFol(fresh);
    CVrkSekkei copy;
    (void)VrkPrtSub::BuildPrintSekkei(2, 0, fresh, copy);
    // The new job goes only through the design document and the summary tables, 2 + 12 runs.
    if (!designDocument(copy, QStringLiteral("新規"), runs, error))
        return false;
    summarySheets(fresh, QStringLiteral("新規"), runs);
    titles.append(fresh.Title);

    MituParam options;
    options.PageDisp = 1;
    options.FooterDisp = 1;
    options.FooterPoint_H = 2;
    Run list{QStringLiteral("見積工事一覧表"), {}};
    // Comes last because it prints one list of the titles gathered above: both samples and the new
    // job.
    VrkPrtMitumori::RecordMitumori(titles, options, folder, list.pages);
    closeAll(list.pages);
    runs.push_back(std::move(list));
    return true;
}

} // namespace samplereports
