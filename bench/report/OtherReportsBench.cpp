#include "bench/support/PdfBaseline.h"
#include "design/core/CVrkSekkei.h"
#include "designprint/core/VrkPrtCyosyoData.h"
#include "designprint/core/VrkPrtParam.h"
#include "designprint/core/VrkPrtSoukatuData.h"
#include "designprint/ui/VrkPrt.h"
#include "designprint/ui/VrkPrtCyosyo.h"
#include "designprint/ui/VrkPrtMitumori.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/VrkDec.h"
#include "report/gui/MakeMeta.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// The other reports on a generated document of 2,000 sheets whose rows use
// basic unit prices and construction unit prices nested four deep: the
// roll-up of the three usage statements, the five statements as CSV and as
// pages (to the 50-page limit), the summary sheet's pages, and a job list of
// 500 jobs; and the pages of each written to PDF beside a bare QPdfWriter
// drawing the same primitives.
namespace {

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString code(char letter, int n)
{
    return QString(QChar::fromLatin1(letter)) +
           QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'));
}

// 20 work kinds of 10 types of 10 sheets, each sheet of 5 basic rows, 3
// construction rows and 2 free rows; 40 construction prices, A1–A10 using
// A11–A20 using A21–A30 using A31–A40, each with basic and machine-loss
// rows; 60 basic prices of labour, material and machines.
const CVrkSekkei& generated()
{
    static CVrkSekkei doc = [] {
        CVrkSekkei d;
        for (int i = 1; i <= 60; ++i) {
            CVrkKisoTan k;
            k.kisotan.CODE = code('S', i);
            k.kisotan.Name = QStringLiteral("基礎単価%1").arg(i);
            k.kisotan.Tani = QStringLiteral("人");
            k.kisotan.tanka = QString::number(1000 + i * 37);
            k.kisotan.HimokuCode = QStringLiteral("0%1").arg(i % 3 == 0 ? 2 : i % 3 == 1 ? 1 : 4);
            d.KisoTanGen.append(k);
        }
        d.KisoTanHen = d.KisoTanGen;
        for (int a = 1; a <= 40; ++a) {
            CVrkSekouTan s;
            s.Sekou.CODE = code('A', a);
            s.Sekou.Name = QStringLiteral("施工単価%1").arg(a);
            s.Sekou.amount = QStringLiteral("10");
            s.Sekou.tanka = QStringLiteral("12345");
            for (int r = 0; r < 4; ++r) {
                CGyo g;
                g.CODE = code('S', (a * 7 + r * 11) % 60 + 1);
                g.amount = QStringLiteral("1.25");
                s.Sekou.gyo.append(g);
            }
            CGyo loss;
            loss.CODE = QStringLiteral("QS%1").arg(a % 5, 8, 10, QLatin1Char('0'));
            loss.Name = QStringLiteral("損料");
            loss.amount = QStringLiteral("0.5");
            loss.tanka = QString::number(800 + (a % 3) * 100);
            s.Sekou.gyo.append(loss);
            if (a <= 30) {
                CGyo nested;
                nested.CODE = code('A', a + 10);
                nested.amount = QStringLiteral("2");
                s.Sekou.gyo.append(nested);
            }
            d.SekouTanGen.append(s);
        }
        d.SekouTanHen = d.SekouTanGen;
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
                    sheet.meisyo = QStringLiteral("掘削工 %1-%2-%3").arg(k).arg(s).arg(t);
                    sheet.Tani = QStringLiteral("m3");
                    for (CVrkTankaS* side : {&sheet.Gen, &sheet.Hen}) {
                        side->Suryo = QStringLiteral("1250.5");
                        side->Ksuryo = QStringLiteral("100");
                        side->tanka = QStringLiteral("987");
                        side->kingaku = QStringLiteral("1234243");
                        for (int r = 0; r < 10; ++r) {
                            CVrkTankaGyo g;
                            g.gyotype = r < 5 ? 1 : r < 8 ? 2 : 4;
                            g.Code = g.gyotype == 1   ? code('S', (t * 5 + r) % 60 + 1)
                                     : g.gyotype == 2 ? code('A', (s + r) % 10 + 1)
                                                      : QString();
                            g.meisyo = QStringLiteral("行%1").arg(r);
                            g.Suryo = QStringLiteral("0.35");
                            g.tanka = QStringLiteral("21500");
                            g.HimokuCode = QStringLiteral("02");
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

void setUp()
{
    VrkDec::gKit.dep = 8;
    VrkDec::gKit.SketaFlag = true;
    VrkDec::gKit.sketa = 3;
    VrkDec::gKit.hstype = 0;
    VrkDec::gPageOpt.IPageStyle1 = QStringLiteral("P.");
}

PrtCyosyoParam fiveStatements(const CVrkSekkei& d)
{
    PrtCyosyoParam r;
    r.PageDisp = 1;
    r.Itiran.TgtFlag = r.Yoso.TgtFlag = 1;
    r.Itiran.TgtKeys = r.Yoso.TgtKeys = VrkPrtCyosyo::CollectSheetKeys(d);
    VrkPrtCyosyo::CollectSekouKeys(d, 0, QStringLiteral("05"), r.Itiran.SekouKeys,
                                   r.Itiran.KyotuKeys);
    const std::pair<StatementList*, int> usage[] = {{&r.Roumu, 2}, {&r.Sizai, 1}, {&r.Kikai, 4}};
    for (const auto& [list, himoku] : usage) {
        list->TgtFlag = 1;
        (void)VrkPrtCyosyo::BuildSiyoRows(d, himoku, 0, list->Rows);
    }
    return r;
}

void BM_UsageRollUpOfThreeStatements(benchmark::State& state)
{
    setUp();
    const CVrkSekkei& d = generated();
    for (auto _ : state) {
        qsizetype rows = 0;
        for (int himoku : {2, 1, 4}) {
            QList<CyosyoGyo> list;
            if (VrkPrtCyosyo::BuildSiyoRows(d, himoku, 0, list) != 0) {
                state.SkipWithError("roll-up failed");
                return;
            }
            rows += list.size();
        }
        state.counters["rows"] = double(rows);
    }
}
BENCHMARK(BM_UsageRollUpOfThreeStatements)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FiveStatementsAsCsv(benchmark::State& state)
{
    setUp();
    const CVrkSekkei& d = generated();
    const QString path = workDir().path() + QStringLiteral("/cyosyo.csv");
    for (auto _ : state) {
        const PrtCyosyoParam r = fiveStatements(d);
        if (VrkPrtCyosyo::WriteCyosyoCsv(d, r, path) != 0) {
            state.SkipWithError("CSV failed");
            return;
        }
    }
}
BENCHMARK(BM_FiveStatementsAsCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FiveStatementsToThePageLimit(benchmark::State& state)
{
    setUp();
    const CVrkSekkei& d = generated();
    for (auto _ : state) {
        const PrtCyosyoParam r = fiveStatements(d);
        VrkPrt::Pages pages;
        state.counters["status"] = VrkPrtCyosyo::RecordCyosyo(d, r, pages);
        state.counters["pages"] = double(pages.size());
    }
}
BENCHMARK(BM_FiveStatementsToThePageLimit)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SummarySheetPages(benchmark::State& state)
{
    setUp();
    const CVrkSekkei& d = generated();
    SoukatuParam p;
    p.DanSu = 2;
    p.HeaderDisp = 1;
    p.PageDisp = 1;
    for (auto _ : state) {
        VrkPrt::Pages pages;
        (void)VrkPrt::RecordSoukatu(d, p, pages);
        state.counters["pages"] = double(pages.size());
    }
}
BENCHMARK(BM_SummarySheetPages)->Unit(benchmark::kMillisecond)->Iterations(5);

QList<CVrkKojiTitle> jobTitles()
{
    QList<CVrkKojiTitle> titles;
    for (int i = 1; i <= 500; ++i) {
        CVrkKojiTitle t;
        t.MituNo = QString::number(i);
        t.KojiHozonmei = QStringLiteral("JOB%1").arg(i);
        t.Kojimei = QStringLiteral("道路改良工事 第%1工区").arg(i);
        t.KojiBasyo = QStringLiteral("市内");
        t.nendo = QStringLiteral("令和6年度");
        t.Nen = QStringLiteral("6");
        t.Tuki = QStringLiteral("4");
        t.hi = QStringLiteral("1");
        t.Kakaku = vb::Currency::fromInteger(12345678).value();
        titles << t;
    }
    return titles;
}

void BM_JobListOf500Jobs(benchmark::State& state)
{
    setUp();
    const QList<CVrkKojiTitle> titles = jobTitles();
    MituParam options;
    options.PageDisp = 1;
    for (auto _ : state) {
        VrkPrt::Pages pages;
        VrkPrtMitumori::RecordMitumori(titles, options, QStringLiteral("/jobs"), pages);
        state.counters["pages"] = double(pages.size());
    }
}
BENCHMARK(BM_JobListOf500Jobs)->Unit(benchmark::kMillisecond)->Iterations(5);

// The pages of each report written to PDF by the engine and by a bare
// QPdfWriter drawing the same texts, lines and figures, 250 to 2,000 pages:
// x_bare is the engine's processor time over the bare program's. A report
// longer than one run records (the statements stop at 50 pages) repeats the
// pages it recorded.
void comparePdf(benchmark::State& state, const VrkPrt::Pages& recorded, int orientation)
{
    pdfbaseline::compare(state, pdfbaseline::repeated(recorded, int(state.range(0))),
                         workDir().path(), orientation);
}

// Each statement alone, so that the pages show all five.
void BM_StatementsPdfAgainstBareQt(benchmark::State& state)
{
    setUp();
    const CVrkSekkei& d = generated();
    const PrtCyosyoParam all = fiveStatements(d);
    VrkPrt::Pages pages;
    for (int only = 0; only < 5; ++only) {
        PrtCyosyoParam r = all;
        r.Itiran.TgtFlag = only == 0 ? 1 : 0;
        r.Yoso.TgtFlag = only == 1 ? 1 : 0;
        r.Roumu.TgtFlag = only == 2 ? 1 : 0;
        r.Sizai.TgtFlag = only == 3 ? 1 : 0;
        r.Kikai.TgtFlag = only == 4 ? 1 : 0;
        VrkPrt::Pages run;
        (void)VrkPrtCyosyo::RecordCyosyo(d, r, run);
        pages.insert(pages.end(), run.begin(), run.end());
    }
    comparePdf(state, pages, 2);
}

void BM_SummarySheetPdfAgainstBareQt(benchmark::State& state)
{
    setUp();
    SoukatuParam p;
    p.DanSu = 2;
    p.HeaderDisp = 1;
    p.PageDisp = 1;
    VrkPrt::Pages pages;
    const int orientation = VrkPrt::RecordSoukatu(generated(), p, pages);
    comparePdf(state, pages, orientation);
}

void BM_JobListPdfAgainstBareQt(benchmark::State& state)
{
    setUp();
    MituParam options;
    options.PageDisp = 1;
    VrkPrt::Pages pages;
    VrkPrtMitumori::RecordMitumori(jobTitles(), options, QStringLiteral("/jobs"), pages);
    comparePdf(state, pages, 2);
}

void pdfSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(250)->Arg(1000)->Arg(2000)->UseManualTime()->Iterations(2);
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_StatementsPdfAgainstBareQt)->Apply(pdfSizes);
BENCHMARK(BM_SummarySheetPdfAgainstBareQt)->Apply(pdfSizes);
BENCHMARK(BM_JobListPdfAgainstBareQt)->Apply(pdfSizes);

} // namespace
