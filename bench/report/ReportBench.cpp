#include "bench/support/PdfBaseline.h"
#include "report/core/OstrelSub.h"
#include "report/gui/CLayer.h"
#include "report/gui/MakeMeta.h"
#include "report/ui/frmPrev.h"
#include "tools/vrkfmtgen/ShippedFormats.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// One list page as the design-document report draws it: frame, 15 ruled rows,
// eight columns, headings and rows of Japanese text and amounts.
std::shared_ptr<MakeMeta> tablePage(int pageNo)
{
    auto page = std::make_shared<MakeMeta>();
    page->CreateMeta(2000, 2850);
    page->PrintMeta(QStringLiteral("一位単価表"), 1000, 140, true, 56.0, true, {},
                    MakeMeta::TA_CENTER);
    page->BoxMeta2(100, 360, 1900, 2710, 0, 4, 0);
    page->FillColor(0xE6E6E6);
    page->BrushStyle(0);
    page->BoxMeta2(100, 360, 1900, 440, 0, 0, 5, true);
    const double rowHeight = (2710 - 440) / 15.0;
    for (int i = 1; i < 15; ++i)
        page->LineMeta(100, 440 + i * rowHeight, 1900, 440 + i * rowHeight, 0, 1, 0);
    const double edges[] = {100, 560, 920, 1035, 1230, 1440, 1685, 1900};
    for (double x : edges)
        page->LineMeta(x, 360, x, 2710, 0, 1, 0);
    const char* const headings[] = {"名　　称", "規　　格", "単位", "数　量", "単　価", "金　額", "摘　　要"};
    page->FontName(QStringLiteral("ＭＳ ゴシック"));
    for (int c = 0; c < 7; ++c)
        page->PrintMeta(QString::fromUtf8(headings[c]), (edges[c] + edges[c + 1]) / 2, 382, true,
                        35.0, {}, {}, MakeMeta::TA_CENTER);
    page->FontName(QStringLiteral("ＭＳ 明朝"));
    for (int r = 0; r < 15; ++r) {
        const double y = 452 + r * rowHeight;
        page->PrintMeta(QStringLiteral("バックホウ運転 %1").arg(r + 1), edges[0] + 15, y, true, 32.0);
        page->PrintExMeta(QStringLiteral("排出ガス対策型 山積0.8m3 平積0.6m3"), edges[1] + 15, y,
                          edges[2] - 15, y + rowHeight - 10, 20, 40.0);
        page->PrintMeta(QStringLiteral("日"), edges[2] + 15, y);
        page->PrintMeta(QStringLiteral("1.6"), edges[4] - 15, y, {}, {}, {}, {}, MakeMeta::TA_RIGHT);
        page->PrintMeta(QStringLiteral("19,800"), edges[5] - 15, y, {}, {}, {}, {}, MakeMeta::TA_RIGHT);
        page->PrintMeta(QStringLiteral("31,680"), edges[6] - 15, y, {}, {}, {}, {}, MakeMeta::TA_RIGHT);
        page->PrintMeta(QStringLiteral("第 %1 号").arg(r + 3), edges[6] + 15, y);
    }
    page->PrintMeta(QStringLiteral("P.%1").arg(pageNo), 1000, 2740, true, 35.0, {}, {},
                    MakeMeta::TA_CENTER);
    page->CloseMeta();
    return page;
}

void fill(CLayer& doc, int pages)
{
    doc.MappingFlag = false;
    doc.OutType(1);
    for (int k = 1; k <= pages; ++k) {
        (void)doc.AddPage();
        (void)doc.AddLayer(k, 1);
        (void)doc.SetLayer(k, 1, tablePage(k));
    }
}

void BM_Record500PagesAndWritePdf(benchmark::State& state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        CLayer doc;
        fill(doc, 500);
        if (!doc.WritePdf(dir.filePath(QStringLiteral("500.pdf")), 1, 500))
            state.SkipWithError("PDF not written");
    }
}
BENCHMARK(BM_Record500PagesAndWritePdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same table pages, already recorded, written by the engine and by a bare
// QPdfWriter drawing the same texts and lines: x_bare is the engine's
// processor time over the bare program's, which should stay the same from
// 250 to 2,000 pages.
void BM_TablePagesPdfAgainstBareQt(benchmark::State& state)
{
    QTemporaryDir dir;
    pdfbaseline::Pages pages;
    for (int k = 1; k <= state.range(0); ++k)
        pages.push_back(tablePage(k));
    pdfbaseline::compare(state, pages, dir.path());
}
BENCHMARK(BM_TablePagesPdfAgainstBareQt)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_PreviewPage(benchmark::State& state)
{
    CLayer doc;
    fill(doc, 2);
    frmPrev preview(&doc);
    preview.resize(1024, 819); // 80 % of a 1280 × 1024 screen
    preview.show();
    for (auto _ : state)
        preview.Redisp();
}
BENCHMARK(BM_PreviewPage)->Unit(benchmark::kMillisecond);

void BM_LoadFormat(benchmark::State& state)
{
    QTemporaryDir dir;
    if (!ShippedFormats::write(dir.path(), QStringLiteral("標準"), ShippedFormats::upright()).isEmpty()) {
        state.SkipWithError("format not written");
        return;
    }
    for (auto _ : state) {
        if (OstrelSub::LoadFormat(dir.path(), QStringLiteral("標準")) != 0)
            state.SkipWithError("format not loaded");
    }
}
BENCHMARK(BM_LoadFormat)->Unit(benchmark::kMillisecond);

} // namespace
