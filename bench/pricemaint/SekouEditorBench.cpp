#include "bench/design/DesignDocuments.h"
#include "job/core/VrkDec.h"
#include "platform/ui/Grid.h"
#include "pricemaint/ui/frmVrkSekou.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace designbench;

// The recalculation's full-size document (2,000 sheets of 25 rows, 3,000 job
// unit prices, construction prices nested four deep) with empty unit-price
// databases, in a system root of its own.
struct EditorJob
{
    EditorJob() : job(kSheets)
    {
        qputenv("VRK_WINDIR", root.path().toUtf8());
        qputenv("VRK_PROGDIR", root.path().toUtf8());
        VrkDec::InitPaths();
        QDir().mkpath(VrkDec::gCliPath);
        // The editor's commands want a header with a unit.
        for (auto* list : {&job.doc.SekouTanGen, &job.doc.SekouTanHen})
            for (CVrkSekouTan& s : *list)
                s.Sekou.Tani = QStringLiteral("m3");
        job.doc.KaisoFukasa_Start = 1;
        if (job.doc.ReCalc(0, 0) != 0)
            qFatal("recalculation: %s", qPrintable(job.doc.Func_errmsg()));
    }

    std::unique_ptr<frmVrkSekou> open()
    {
        auto form = std::make_unique<frmVrkSekou>(nullptr, SekkeiWindows());
        form->sekkei = &job.doc;
        // The head of the first chain: three construction prices below it.
        form->FirstTankaIdx = 1;
        form->show();
        return form;
    }

    QTemporaryDir root;
    CalcJob job;
};

EditorJob& editorJob()
{
    static EditorJob job;
    return job;
}

// 単価修正 up to the first display: the working copy of the 3,000 unit prices
// and the price shown with its rows.
void BM_OpenSekouEditor(benchmark::State& state)
{
    EditorJob& job = editorJob();
    for (auto _ : state) {
        auto form = job.open();
        benchmark::DoNotOptimize(form->lblCode->text());
        state.PauseTiming();
        form->close();
        form.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSekouEditor)->Unit(benchmark::kMillisecond)->Iterations(20);

// ｼﾞｬﾝﾌﾟ into the nested price of row 1, then 戻る with the recalculation of
// the price the jump was made from and everything it nests.
void BM_JumpAndBack(benchmark::State& state)
{
    EditorJob& job = editorJob();
    auto form = job.open();
    for (auto _ : state) {
        form->ssT->setActiveCell(2, 1);
        form->cmdJump_Click(0);
        form->cmdJump_Click(1);
    }
    if (form->lblKaiso->text() != QStringLiteral("2"))
        state.SkipWithError("the jump did not come back");
    form->close();
}
BENCHMARK(BM_JumpAndBack)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
