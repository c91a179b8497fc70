#include "overhead/core/KeihiCalc.h"
#include "overhead/core/VrkKeihiInf.h"
#include "overhead/windows/frmVrkKeihiKeisan0.h"
#include "platform/msg/MessageService.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString ProgramFolder = QStringLiteral(VRK_PROGRAM_FOLDER);

QString shippedFile()
{
    return ProgramFolder + QStringLiteral("/keihi.inf");
}

KeihiParam shippedParam()
{
    KeihiParam param;
    if (!VrkKeihi::ReadKeihiFile(param, shippedFile(), KeihiFamily::Land))
        qFatal("keihi.inf cannot be read");
    return param;
}

// One side's whole chain, land family, with every correction in play.
void BM_Chain(benchmark::State& state)
{
    const KeihiParam param = shippedParam();
    KeihiInput input;
    input.KosyuNo = 1;
    input.ChiikiNo = 1;
    input.Cyokko = vb::Currency::fromInteger(123'456'789).value();
    input.KyotuTumi = vb::Currency::fromInteger(2'345'678).value();
    input.ImageTumi = vb::Currency::fromInteger(345'678).value();
    input.GenbaTumi = vb::Currency::fromInteger(456'789).value();
    input.Kanrei = 2;
    input.Toukiritu = vb::Currency::fromString(u"0.5").value();
    input.MaebaraiWari = vb::Currency::fromInteger(10).value();
    KeihiResult result;
    qint64 step = 0;
    for (auto _ : state) {
        // A reverse computation varies the direct cost.
        input.Cyokko = vb::Currency::fromRaw(input.Cyokko.raw() + (++step % 7) * 10'000'000);
        if (!VrkKeihi::CalcKeihi(KeihiFamily::Land, input, result, param))
            state.SkipWithError("refused");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_Chain);

void BM_ReadKeihiInf(benchmark::State& state)
{
    for (auto _ : state) {
        KeihiParam param;
        benchmark::DoNotOptimize(VrkKeihi::ReadKeihiFile(param, shippedFile(), KeihiFamily::Land));
    }
}
BENCHMARK(BM_ReadKeihiInf)->Unit(benchmark::kMillisecond);

// The result window on a copy of sample1: the overhead read, the window
// built, filled and shown.
void BM_ResultWindowSample1(benchmark::State& state)
{
    QTemporaryDir folder;
    if (!QFile::copy(ProgramFolder + QStringLiteral("/Sample/sample1.qe5"),
                     folder.filePath(QStringLiteral("sample1.qe5"))))
        qFatal("sample1.qe5 missing: build ship_samples first");
    for (auto _ : state) {
        frmVrkKeihiKeisan0 form(KeihiFamily::Land, folder.path(), QStringLiteral("sample1"));
        if (!form.prepare(1, 0))
            state.SkipWithError("not shown");
        form.show();
        QApplication::processEvents();
        state.PauseTiming();
        form.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResultWindowSample1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
