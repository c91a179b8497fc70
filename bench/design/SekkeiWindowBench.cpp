#include "bench/design/DesignDocuments.h"
#include "design_ui/window/CVRKTvw.h"
#include "design_ui/window/frmVrkSekkeiMain.h"
#include "platform/ui/KeyedTree.h"
#include "shell/base/VrkDBIO.h"
#include "shell/core/CVrkKiteiIO.h"
#include "shell/core/VrkDec.h"

#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace designbench;

// The full-size document (2,000 sheets of 25 rows on both sides, 3,000 job
// unit prices) saved as a job with its title, overhead rows, job list and
// empty unit-price databases, in a system root of its own.
struct WindowJob
{
    WindowJob()
    {
        qputenv("VRK_WINDIR", root.path().toUtf8());
        qputenv("VRK_PROGDIR", root.path().toUtf8());
        VrkDec::InitPaths();
        QDir().mkpath(VrkDec::gCliPath);

        const QString folder = dir.path();
        makeJob(QDir(folder).filePath(QStringLiteral("job.qe5")));
        auto list = db::Database::create(QDir(folder).filePath(QStringLiteral("VrkKoji.lst")),
                                         QStringLiteral("dozoruz"));
        if (!list || !list->executeScript(schema(QStringLiteral("kojilist.sql"))).ok() ||
            !list->execute(
                     QStringLiteral("INSERT INTO 工事一覧 (保存名, 工事価格) VALUES ('job', 0)"))
                 .ok())
            qFatal("job list");
        for (const char* name : {"Tan.ktd", "Tan.std"}) {
            const QString file = QString::fromLatin1(name);
            auto database =
                db::Database::create(QDir(folder).filePath(file), QStringLiteral("dozoruz"));
            if (!database || !database->executeScript(unitPriceScript(file + ".sql")).ok())
                qFatal("unit-price database %s", name);
        }
        KiteiRec& kit = VrkDec::gKit;
        kit.sketa = 2;
        kit.tketa = 0;
        kit.hstype = 0;
        kit.dep = 8;
        kit.SketaFlag = true;
        kit.TketaFlag = true;
        kit.TumiageFlag = 1;
        CVrkKiteiIO::SetFormat();

        CVrkSekkei doc = makeCalcDocument(kSheets);
        doc.fol[0].folflg = 1;
        doc.Title.KojiFol = folder;
        doc.Title.KojiHozonmei = QStringLiteral("job");
        doc.Title.Kojimei = QStringLiteral("性能測定工事");
        doc.Title.kisotanfol = folder;
        doc.Title.sekotanfol = folder;
        doc.Title.corvanfol = folder;
        if (doc.Title.WriteTitle() != 0)
            qFatal("title: %s", qPrintable(doc.Title.msg));
        doc.setKojiFol(folder);
        doc.setKojiHozonmei(QStringLiteral("job"));
        if (doc.WriteSekkei() != 0)
            qFatal("write: %s", qPrintable(doc.Func_errmsg()));
    }

    std::unique_ptr<frmVrkSekkeiMain> open() const
    {
        auto window = std::make_unique<frmVrkSekkeiMain>(nullptr, SekkeiWindows());
        if (!window->Open(dir.path(), QStringLiteral("job")))
            qFatal("open");
        window->show();
        QApplication::processEvents();
        return window;
    }

    QTemporaryDir root;
    QTemporaryDir dir;
};

WindowJob& job()
{
    static WindowJob shared;
    return shared;
}

QString sheetKey(int s)
{
    return QStringLiteral("1/%1/%2_").arg(s / kSheetsPerFolder + 1).arg(s % kSheetsPerFolder + 1);
}

void select(frmVrkSekkeiMain& window, int s)
{
    window.treeWrapper()->SelectNode(window.tvwTree->node(sheetKey(s)));
}

// From FormShow's read of the job to the window shown with its tree open.
void BM_FormShowToShown(benchmark::State& state)
{
    WindowJob& j = job();
    for (auto _ : state) {
        auto window = j.open();
        benchmark::DoNotOptimize(window->tvwTree->topLevelItemCount());
        state.PauseTiming();
        window->close();
        window.reset();
        state.ResumeTiming();
    }
}

// A click on another sheet: the shown sheet is stored, the new one shown.
void BM_SelectSheet(benchmark::State& state)
{
    auto window = job().open();
    int s = 0;
    for (auto _ : state) {
        select(*window, s);
        s = (s + 37) % kSheets;
    }
    window->state().flgDataChanged = false;
    window->close();
}

// 変更・予算 chosen while no sheet was changed on it yet: every sheet gets its
// 当初 side first.
void BM_SwitchToHen(benchmark::State& state)
{
    auto window = job().open();
    select(*window, 5);
    for (auto _ : state) {
        state.PauseTiming();
        window->optS[0]->click();
        for (CVrkFol& folder : window->state().sekkei.fol[0].fol)
            for (CVrkTanka& sheet : folder.tanka)
                sheet.flgHenko = false;
        state.ResumeTiming();
        window->optS[1]->click();
    }
    window->state().flgDataChanged = false;
    window->close();
}

// The save sequence up to its commit; the compaction is measured apart.
void BM_SaveUpToCommit(benchmark::State& state)
{
    auto window = job().open();
    select(*window, 5);
    window->state().compactJob = [](QString&) {
        return 0;
    };
    for (auto _ : state) {
        if (window->state().SaveSekkeisyo() != 0)
            state.SkipWithError("save failed");
    }
    window->state().flgDataChanged = false;
    window->close();
}

void BM_CompactJob(benchmark::State& state)
{
    WindowJob& j = job();
    for (auto _ : state) {
        QString description;
        if (VrkDBIO::CompactDB(2, j.dir.path(), QStringLiteral("job"), description) != 0)
            state.SkipWithError("compaction failed");
    }
}

} // namespace

BENCHMARK(BM_FormShowToShown)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SelectSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchToHen)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SaveUpToCommit)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CompactJob)->Unit(benchmark::kMillisecond)->Iterations(5);
