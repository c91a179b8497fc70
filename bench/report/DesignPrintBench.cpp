/*
 * Measures how fast a design document becomes page recordings, a preview image, CSV, a workbook
 * and PDF. setUpFolders() puts the folders and the current format in place through global
 * settings, and every benchmark reaches it, directly or through designPages(). generated()
 * supplies one shared document, and wholeRequest() lists the folders and sheets of a document as
 * keys. Document and request then go together to the page recorder or a file writer; recorded
 * pages are counted, painted or passed to the PDF comparison. The keys are positions, so a request
 * fits the document it was built from.
 */
#include "bench/support/PdfBaseline.h"
#include "design/core/CVrkSekkei.h"
#include "designprint/core/SheetPlan.h"
#include "designprint/core/VrkPrtParam.h"
#include "designprint/core/VrkPrtSekkeisyoCsv.h"
#include "designprint/core/VrkPrtSekkeisyoExcel.h"
#include "designprint/core/VrkPrtSub.h"
#include "designprint/core/XlsxWriter.h"
#include "designprint/ui/VrkPrtSekkeisyo.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/ini/ProfileUty.h"
#include "report/gui/MakeMeta.h"
#include "tools/vrkfmtgen/ShippedFormats.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// The design-document report's speed: a sample job from loading to its
// first preview page, and a generated document of 2,000 sheets recorded to
// the 50-page limit, written as CSV layout A and as a workbook, and its pages
// written to PDF beside a bare QPdfWriter drawing the same primitives.
namespace {

QTemporaryDir& workDir()
{
    // One folder shared by all benchmarks here, removed with its contents when the program ends.
    static QTemporaryDir dir;
    return dir;
}

// The program's folders in a temporary folder, with the shipped upright
// format as the current one.
void setUpFolders()
{
    // The settings below are global and hold for the whole run, so later calls must not write the
    // format and the ini again.
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString root = workDir().path();
    // The paths are set first because creating the folders and writing the format read them back.
    VrkDec::gFmtPath = root + QStringLiteral("/Fmt");
    VrkDec::gCliPath = root + QStringLiteral("/cli");
    VrkDec::gProgPath = root;
    QDir().mkpath(VrkDec::gFmtPath);
    QDir().mkpath(VrkDec::gCliPath);
    (void)ShippedFormats::write(VrkDec::gFmtPath, QStringLiteral("標準"), ShippedFormats::upright());
    // The name stored in this ini has to be the one the format was written under, 標準, so that both
    // mean the same format.
    QString fmtIni;
    VrkIniFileIO::GetIniFileName(3, fmtIni);
    (void)ProfileUty::PutIniValue({fmtIni, QStringLiteral("書式"), QStringLiteral("書式名")},
                                  QStringLiteral("標準"));
    VrkDec::gHyomeiFoot.Hyoudai = {QStringLiteral("設計内訳書"), QStringLiteral("一位単価"),
                                   QStringLiteral("施工単価"), QStringLiteral("共通単価"),
                                   QStringLiteral("基礎単価")};
    VrkDec::gPageOpt.IPageStyle1 = QStringLiteral("P.");
}

// 20 work kinds of 10 types of 10 sheets, each sheet of 10 rows.
const CVrkSekkei& generated()
{
    // 20 * 10 * 10 = 2,000 sheets with two sides of 10 rows each make 40,000 rows. The document is
    // built on the first call; later calls return the same object, as const, so that one benchmark
    // cannot change it for another.
    static CVrkSekkei doc = [] {
        CVrkSekkei d;
        for (int k = 1; k <= 20; ++k) {
            CVrkFol kind;
            kind.Kubun = 1;
            kind.Level = 1;
            kind.Title = QStringLiteral("工種%1").arg(k);
            for (int s = 1; s <= 10; ++s) {
                CVrkFol type;
                type.Kubun = 1;
                type.Level = 2;
                type.Title = QStringLiteral("種別%1-%2").arg(k).arg(s);
                for (int t = 1; t <= 10; ++t) {
                    CVrkTanka sheet;
                    sheet.meisyo = QStringLiteral("掘削工 土砂 %1-%2-%3").arg(k).arg(s).arg(t);
                    sheet.Kikaku = QStringLiteral("バックホウ 山積0.8m3");
                    sheet.Tani = QStringLiteral("m3");
                    // Both sides get the same figures and rows.
                    for (CVrkTankaS* side : {&sheet.Gen, &sheet.Hen}) {
                        // The figures agree with one another: 1250.5 * 987 = 1,234,243.5, kept
                        // without its fraction, and 100 * 987 = 98,700.
                        side->Suryo = QStringLiteral("1250.5");
                        side->tanka = QStringLiteral("987");
                        side->kingaku = QStringLiteral("1234243");
                        side->Ksuryo = QStringLiteral("100");
                        side->Ktanka = QStringLiteral("987");
                        side->Kkingaku = QStringLiteral("98700");
                        for (int r = 1; r <= 10; ++r) {
                            CVrkTankaGyo g;
                            g.gyotype = 1;
                            g.Code = QStringLiteral("S%1").arg(r, 9, 10, QLatin1Char('0'));
                            g.meisyo = QStringLiteral("普通作業員");
                            g.Tani = QStringLiteral("人");
                            // 0.35 * 21,500 gives the 7,525 below.
                            g.Suryo = QStringLiteral("0.35");
                            g.tanka = QStringLiteral("21500");
                            g.kingaku = QStringLiteral("7525");
                            g.Tekiyo = QStringLiteral("見本");
                            side->gyo.append(g);
                        }
                    }
                    type.tanka.append(sheet);
                }
                kind.fol.append(type);
            }
            d.fol.append(kind);
        }
        return d;
    }();
    return doc;
}

// Builds keys from positions counted from 1: folder keys end in a slash and sheet keys in an
// underscore. The third sheet of the second type in the first work kind is "1/2/3_", below "1/"
// and "1/2/". Two folder levels are walked, so sheets at another depth get no key. The generated
// document yields 220 folder keys and 2,000 sheet keys.
PrtSekkeiParam wholeRequest(const CVrkSekkei& d)
{
    PrtSekkeiParam r;
    r.PageDisp = 1;
    r.FirstPageNo = 1;
    r.TgtUchiwake.TgtFlag = 1;
    r.TgtIchii.TgtFlag = 1;
    for (qsizetype k = 0; k < d.fol.size(); ++k) {
        const QString top = QString::number(k + 1) + u'/';
        r.TgtUchiwake.TgtKeys.append(top);
        for (qsizetype s = 0; s < d.fol[k].fol.size(); ++s) {
            const QString type = top + QString::number(s + 1) + u'/';
            r.TgtUchiwake.TgtKeys.append(type);
            for (qsizetype t = 0; t < d.fol[k].fol[s].tanka.size(); ++t)
                r.TgtIchii.TgtKeys.append(type + QString::number(t + 1) + u'_');
        }
    }
    return r;
}

void BM_PreviewSampleJob(benchmark::State& state)
{
    setUpFolders();
    const QString job = workDir().path() + QStringLiteral("/job");
    QDir().mkpath(job);
    // QFile::copy() does not overwrite, so a copy left by an earlier call would make the next one
    // fail.
    QFile::remove(job + QStringLiteral("/sample1.qe5"));
    if (!QFile::copy(QStringLiteral(VRK_PROGRAM_FOLDER "/Sample/sample1.qe5"),
                     job + QStringLiteral("/sample1.qe5"))) {
        state.SkipWithError("no sample job");
        return;
    }
    // The proportions of an upright A4 page, 1 to the square root of 2.
    QImage image(1000, 1414, QImage::Format_RGB32);
    for (auto _ : state) {
        // Loading starts anew in each iteration, since it is part of the measured path from job
        // file to painted page.
        CVrkSekkei loaded;
        QString message;
        if (VrkPrtSub::LoadPrintData(job, QStringLiteral("sample1"), loaded, message) != 0) {
            state.SkipWithError(qPrintable(message));
            return;
        }
        CVrkSekkei copy;
        VrkPrtSub::BuildPrintSekkei(2, 0, loaded, copy);
        (void)copy.ReCalc_forPrint(0, 0);
        (void)copy.ReCalc_forPrint(1, 0);
        // Built from copy and not from loaded, because the keys have to be positions in the
        // document that is recorded.
        PrtSekkeiParam request = wholeRequest(copy);
        request.TgtHyoshi.TgtFlag = 1;
        // The summary lines are not listed; every other folder and sheet is.
        request.TgtUchiwake.TgtKeys.clear();
        // Numbers keep their place in the full list: if the third of four folders has Kubun 5, the
        // keys are "1/", "2/" and "4/". Just top-level keys are put back; the sheet keys from
        // wholeRequest() stay as they are.
        for (qsizetype i = 0; i < copy.fol.size(); ++i) {
            if (copy.fol[i].Kubun != 5)
                request.TgtUchiwake.TgtKeys.append(QString::number(i + 1) + u'/');
        }
        (void)VrkPrtSekkeisyo::LoadCurrentFormat();
        VrkPrtSekkeisyo::Pages pages;
        (void)VrkPrtSekkeisyo::RecordPages(copy, request, pages);
        for (auto& p : pages)
            p->CloseMeta();
        // Every page is recorded and closed, but the first alone is painted, so at least one page
        // has to exist.
        QPainter painter(&image);
        pages.front()->play(painter, QRectF(0, 0, 1000, 1414));
        state.counters["pages"] = double(pages.size());
    }
}
BENCHMARK(BM_PreviewSampleJob)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Record2000SheetsTo50Pages(benchmark::State& state)
{
    setUpFolders();
    const CVrkSekkei& d = generated();
    PrtSekkeiParam request = wholeRequest(d);
    // Turns the breakdown off although its keys remain, leaving the sheet tables to fill the
    // pages.
    request.TgtUchiwake.TgtFlag = 0;
    (void)VrkPrtSekkeisyo::LoadCurrentFormat();
    // The format is loaded before the loop, so its cost is not measured here, unlike in the
    // preview benchmark.
    for (auto _ : state) {
        VrkPrtSekkeisyo::Pages pages;
        const int status = VrkPrtSekkeisyo::RecordPages(d, request, pages);
        // Status -1 with exactly 50 pages is the expected end; a normal finish would mean that the
        // limit had not acted.
        if (status != -1 || pages.size() != 50)
            state.SkipWithError("the run did not stop at the page limit");
    }
}
BENCHMARK(BM_Record2000SheetsTo50Pages)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CsvLayoutAOfTheWholeDocument(benchmark::State& state)
{
    setUpFolders();
    const CVrkSekkei& d = generated();
    const PrtSekkeiParam request = wholeRequest(d);
    // Each iteration writes to the same path, so one file remains at the end.
    const QString path = workDir().path() + QStringLiteral("/whole.csv");
    for (auto _ : state) {
        if (VrkPrtSekkeisyo::WriteCsvA(d, request, path) != 0)
            state.SkipWithError("CSV not written");
    }
    // Taken after the loop from the last file written, in millions of bytes.
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_CsvLayoutAOfTheWholeDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExcelOfTheWholeDocument(benchmark::State& state)
{
    setUpFolders();
    const CVrkSekkei& d = generated();
    // The request covers breakdown and sheet tables, the same as for the CSV, so the two outputs
    // can be compared.
    const PrtSekkeiParam request = wholeRequest(d);
    const QString path = workDir().path() + QStringLiteral("/whole.xlsx");
    for (auto _ : state) {
        QString message;
        if (VrkPrtSekkeisyoExcel::PrintSekkeisyoExcel(d, request, path, message) != 0)
            state.SkipWithError(qPrintable(message));
    }
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_ExcelOfTheWholeDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

// count pages of the generated document's 設計内訳書 and 一位単価表, recorded
// as the print window records them, in runs that each stay within the page
// limit: the breakdown of one work kind, then its sheets ten at a time,
// kind after kind, from the first again when all are printed.
pdfbaseline::Pages designPages(int count)
{
    setUpFolders();
    const CVrkSekkei& d = generated();
    (void)VrkPrtSekkeisyo::LoadCurrentFormat();
    std::vector<PrtSekkeiParam> runs;
    for (qsizetype k = 0; k < d.fol.size(); ++k) {
        const QString top = QString::number(k + 1) + u'/';
        // Eleven keys for each work kind: "1/" and its types "1/1/" to "1/10/" for the first.
        PrtSekkeiParam breakdown;
        breakdown.PageDisp = 1;
        breakdown.FirstPageNo = 1;
        breakdown.TgtUchiwake.TgtFlag = 1;
        breakdown.TgtUchiwake.TgtKeys.append(top);
        QStringList sheets;
        for (qsizetype s = 0; s < d.fol[k].fol.size(); ++s) {
            const QString type = top + QString::number(s + 1) + u'/';
            breakdown.TgtUchiwake.TgtKeys.append(type);
            for (qsizetype t = 0; t < d.fol[k].fol[s].tanka.size(); ++t)
                sheets.append(type + QString::number(t + 1) + u'_');
        }
        runs.push_back(breakdown);
        // The 100 sheets of a kind make ten runs; with the breakdown that is 11 runs a kind and
        // 220 in all. mid() returns a shorter last run when the number of sheets is not a multiple
        // of ten.
        for (qsizetype at = 0; at < sheets.size(); at += 10) {
            PrtSekkeiParam table;
            table.PageDisp = 1;
            table.FirstPageNo = 1;
            table.TgtIchii.TgtFlag = 1;
            table.TgtIchii.TgtKeys = sheets.mid(at, 10);
            runs.push_back(table);
        }
    }
    pdfbaseline::Pages pages;
    // Goes back to the first run after the last, so pages can repeat. The loop ends by page count
    // alone, which needs runs that yield pages.
    for (size_t run = 0; int(pages.size()) < count; run = (run + 1) % runs.size()) {
        VrkPrtSekkeisyo::Pages recorded;
        // Reaching the page limit gives -1, so a run too long for it stops the program here
        // instead of passing on a cut set of pages.
        if (VrkPrtSekkeisyo::RecordPages(d, runs[run], recorded) != 0)
            qFatal("a run of the design document was not recorded");
        // The last run may yield more than is needed: with 245 of 250 pages in hand and ten
        // recorded, five are moved over and the rest are dropped.
        for (auto& page : recorded) {
            if (int(pages.size()) < count)
                pages.push_back(std::move(page));
        }
    }
    return pages;
}

// The design document's pages written to PDF by the engine and by a bare
// QPdfWriter drawing the same texts, lines and figures: x_bare is the
// engine's processor time over the bare program's, for 250 to 2,000 pages.
void BM_DesignDocumentPdfAgainstBareQt(benchmark::State& state)
{
    // The pages are recorded before compare() receives the state, so recording is not part of the
    // comparison.
    const pdfbaseline::Pages pages = designPages(int(state.range(0)));
    pdfbaseline::compare(state, pages, workDir().path());
}
// The argument is the number of pages. With manual time the library reports the times set on the
// state instead of its own clock.
BENCHMARK(BM_DesignDocumentPdfAgainstBareQt)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
