#include "tools/vrkmanual/ManualBook.h"

#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString kChapters = QStringLiteral(VRK_SOURCE_DIR "/docs/manual");

// The build step as the build runs it: the screenshots of the windows on the
// program folder, then the chapters laid out and written as Vrk5.pdf.
void BM_ManualBuildStep(benchmark::State& state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        QProcess step;
        step.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        step.start(QStringLiteral(VRKMANUAL_PATH),
                   {kChapters, dir.filePath(QStringLiteral("Vrk5.pdf")), QStringLiteral("--images"),
                    kChapters + QStringLiteral("/images"), QStringLiteral("--shots"),
                    QStringLiteral(VRKMANUALSHOTS_PATH), dir.filePath(QStringLiteral("shots")),
                    QStringLiteral(VRK_PROGRAM_FOLDER)});
        if (!step.waitForFinished(120000) || step.exitCode() != 0)
            state.SkipWithError("the manual was not built");
    }
}
BENCHMARK(BM_ManualBuildStep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The layout and PDF alone, on the pictures kept with the chapters.
void BM_ManualLayout(benchmark::State& state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        ManualBook book({QStringLiteral("土木工事積算システム　操作マニュアル"),
                         QStringLiteral("Vrk5"), {kChapters + QStringLiteral("/images")}});
        if (!book.addChapters(kChapters) ||
            !book.writePdf(dir.filePath(QStringLiteral("Vrk5.pdf"))))
            state.SkipWithError("the manual was not written");
        state.counters["pages"] = book.pageCount();
    }
}
BENCHMARK(BM_ManualLayout)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
