#include "bench/design/DesignDocuments.h"
#include "bench/support/QuietMessages.h"
#include "design/core/CVrkSekkei.h"
#include "design/ui/keihi/VrkKeihiGyakusan.h"
#include "design/ui/keihi/frmVrkKeihiKeisan0.h"
#include "job/core/CVrkKiteiIO.h"
#include "job/core/VrkDec.h"
#include "overhead/core/CVrkKeihi.h"
#include "overhead/core/CVrkKeihiRec.h"
#include "overhead/core/KeihiCalc.h"
#include "overhead/core/KeihiInfCheck.h"
#include "overhead/core/KeihiKingaku.h"
#include "overhead/core/VrkKeihiInf.h"
#include "platform/msg/MessageService.h"
#include "platform/text/Cp932.h"
#include "tests/support/ShippedSampleJob.h"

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

// Writing a parameter file whose 共通仮設費 table has n rows, over the
// shipped file: the rows the file lacks are added to their section one key
// at a time, each found and placed through the document's index (time in
// proportion to n; the complexity reported is the fit).
void BM_WriteKeihiFile(benchmark::State& state)
{
    KeihiParam param = shippedParam();
    QList<KeihiRituGyo>& rows = param.Tbl(KeihiTblKyotu).Gyo;
    const KeihiRituGyo first = rows.value(0);
    while (rows.size() < state.range(0))
        rows.append(first);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("keihi.inf"));
    QuietMessages quiet;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        if (!QFile::copy(shippedFile(), path))
            state.SkipWithError("keihi.inf cannot be copied");
        state.ResumeTiming();
        if (!VrkKeihi::WriteKeihiFile(param, path, KeihiFamily::Land))
            state.SkipWithError(qPrintable(quiet.lastCritical()));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteKeihiFile)
    ->Unit(benchmark::kMillisecond)
    ->RangeMultiplier(4)
    ->Range(500, 8'000)
    ->Complexity();

// A hostile keihi.inf of the given size n: n sections of its own, then a
// [工種] of n rows ahead of the shipped file. A reader that looks each key up
// by a pass from the top of the file passes over the n sections for each of
// the n rows, and takes time in the square of the size.
QString manySections(const QTemporaryDir& folder, qint64 n)
{
    QFile shipped(shippedFile());
    if (!shipped.open(QIODevice::ReadOnly))
        qFatal("keihi.inf missing");
    QByteArray bytes;
    for (qint64 i = 0; i < n; ++i)
        bytes += "[s" + QByteArray::number(i) + "]\r\nk=v\r\n";
    bytes +=
        "[" + text::toCp932(QStringLiteral("工種")) + "]\r\ncnt=" + QByteArray::number(n) + "\r\n";
    for (qint64 i = 1; i <= n; ++i)
        bytes += QByteArray::number(i).rightJustified(2, '0') + "=w\r\n";
    bytes += shipped.readAll();
    const QString path = folder.filePath(QStringLiteral("keihi.inf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The reading of such a file, far beyond the size a download may have: time
// in proportion to the size (the complexity reported is the fit). The file
// is refused once read, which is the work measured.
void BM_ReadHostileFile(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = manySections(folder, state.range(0));
    QuietMessages quiet;
    for (auto _ : state) {
        KeihiParam param;
        benchmark::DoNotOptimize(VrkKeihi::ReadKeihiFile(param, path, KeihiFamily::Land));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadHostileFile)
    ->Unit(benchmark::kMillisecond)
    ->RangeMultiplier(2)
    ->Range(25'000, 200'000)
    ->Complexity();

// The check of a downloaded file within the size a download may have.
void BM_CheckHostileFile(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = manySections(folder, state.range(0));
    QuietMessages quiet;
    for (auto _ : state) {
        QString text;
        benchmark::DoNotOptimize(VrkKeihi::CheckKeihiInfFile(path, KeihiFamily::Land, text));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CheckHostileFile)
    ->Unit(benchmark::kMillisecond)
    ->RangeMultiplier(2)
    ->Range(5'000, 40'000)
    ->Complexity();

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

// The inputs of a job's 当初 side as the input window hands them over: its
// work class and region by their codes, the other amounts as stored.
KeihiInput inputOf(const CVrkKeihiRec& rec, const KeihiParam& param)
{
    KeihiInput input;
    for (int i = 0; i < param.KosyuCnt(); ++i) {
        if (QStringLiteral("%1").arg(param.Kosyu[i].No, 2, 10, QLatin1Char('0')) == rec.KosyuKubun)
            input.KosyuNo = i + 1;
    }
    for (int i = 0; i < param.ChiikiCnt(); ++i) {
        if (QStringLiteral("%1").arg(param.Chiiki[i].No, 2, 10, QLatin1Char('0')) ==
            rec.ChiikiBasyo)
            input.ChiikiNo = i + 1;
    }
    input.Cyokko = rec.Cyokko;
    input.KyotuTumi = rec.KyotuTumi;
    input.Shikyuhin = rec.Shikyuhin;
    input.Kikai = rec.Kikai;
    input.Sonshitu = rec.Sonshitu;
    input.Koujo = rec.Koujo;
    input.ImageTumi = rec.ImageTumi;
    input.GenbaTumi = rec.GenbaTumi;
    input.IppanTumi = rec.IppanTumi;
    input.MaebaraiWari = vb::Currency::fromDouble(rec.MaebaraiWari).value();
    return input;
}

void runReverse(benchmark::State& state, const VrkKeihiGyakusan::Request& request)
{
    for (auto _ : state) {
        VrkKeihiGyakusan::Calculation calculation;
        QString message;
        if (VrkKeihiGyakusan::Calculate(request, calculation, message) !=
            VrkKeihiGyakusan::Status::Done)
            state.SkipWithError(qPrintable(message));
        benchmark::DoNotOptimize(calculation.kakaku);
    }
}

// 工事費逆計算 on a copy of sample2 to 110 % of its price: the search, the
// document read, recalculated and rescaled, the price of what it reached.
void BM_ReverseSample2(benchmark::State& state)
{
    QTemporaryDir folder;
    if (const QString error =
            copyShippedSampleJob(ProgramFolder, QStringLiteral("sample2"), folder.path());
        !error.isEmpty())
        qFatal("%s", qPrintable(error));
    CVrkKeihi keihi;
    keihi.KojiFol = folder.path();
    keihi.KojiHozonmei = QStringLiteral("sample2");
    if (keihi.ReadKeihi() != 0)
        qFatal("sample2: %s", qPrintable(keihi.msg));
    VrkKeihiGyakusan::Request request;
    request.param = shippedParam();
    request.input = inputOf(keihi.Gen(), request.param);
    request.kakaku = keihi.Gen().kojikakaku;
    request.target =
        vb::Currency::fromInteger(keihi.Gen().kojikakaku.raw() / 10'000 * 11 / 10).value();
    request.kojiFol = folder.path();
    request.hozonmei = QStringLiteral("sample2");
    runReverse(state, request);
}
BENCHMARK(BM_ReverseSample2)->Unit(benchmark::kMillisecond);

// The same on a generated document of 2,000 sheets of 25 rows on both
// sides with its job unit prices.
void BM_ReverseGenerated(benchmark::State& state)
{
    QTemporaryDir folder;
    for (const char* name : {"Tan.ktd", "Tan.std"}) {
        const QString file = QString::fromLatin1(name);
        auto database = db::Database::create(folder.filePath(file), QStringLiteral("dozoruz"));
        if (!database || !database->executeScript(designbench::unitPriceScript(file + ".sql")).ok())
            qFatal("unit-price database %s", name);
    }
    const QString job = QStringLiteral("generated");
    designbench::makeJob(folder.filePath(job + QStringLiteral(".qe5")));
    {
        auto database = db::Database::open(folder.filePath(job + QStringLiteral(".qe5")),
                                           QStringLiteral(";pwd=dozoruz"));
        if (!database ||
            !database
                 ->execute(QStringLiteral(
                     "INSERT INTO タイトル (工事名, 経費計算タイプ) VALUES ('生成', 0)"))
                 .ok())
            qFatal("title row");
    }
    CVrkSekkei doc = designbench::makeCalcDocument(int(state.range(0)));
    doc.Title.KojiFol = folder.path();
    doc.Title.KojiHozonmei = job;
    if (doc.Title.ReadTitle() != 0)
        qFatal("title: %s", qPrintable(doc.Title.msg));
    doc.Title.kisotanfol = folder.path();
    doc.Title.sekotanfol = folder.path();
    doc.Title.corvanfol = folder.path();
    doc.setKojiFol(folder.path());
    doc.setKojiHozonmei(job);
    if (doc.Title.WriteTitle() != 0 || doc.ReCalc(0, 0) != 0 || doc.WriteSekkei() != 0)
        qFatal("document: %s", qPrintable(doc.Func_errmsg()));

    VrkKeihiGyakusan::Request request;
    request.param = shippedParam();
    request.input.KosyuNo = 1;
    request.input.ChiikiNo = 1;
    request.input.Cyokko = VrkKeihi::NumberOf(doc.cyokkoGen);
    KeihiResult result;
    if (!VrkKeihi::CalcKeihi(KeihiFamily::Land, request.input, result, request.param))
        qFatal("chain refused");
    request.kakaku = result.KojiKakaku;
    request.target = vb::Currency::fromInteger(result.KojiKakaku.raw() / 10'000 * 9 / 10).value();
    request.kojiFol = folder.path();
    request.hozonmei = job;
    runReverse(state, request);
}
BENCHMARK(BM_ReverseGenerated)->Arg(designbench::kSheets)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    // Unit prices rounded as a fresh installation rounds them.
    KiteiRec& kit = VrkDec::gKit;
    kit.sketa = 2;
    kit.tketa = 0;
    kit.hstype = 0;
    kit.dep = 8;
    kit.SketaFlag = true;
    kit.TketaFlag = true;
    kit.TumiageFlag = 1;
    CVrkKiteiIO::SetFormat();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
