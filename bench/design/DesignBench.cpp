#include "bench/design/DesignDocuments.h"
#include "design/CVrkSekkei.h"
#include "design/VrkSekkeiCom.h"
#include "platform/db/Database.h"
#include "shell/core/CVrkKiteiIO.h"
#include "shell/core/VrkDec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace designbench;

struct Job
{
    explicit Job(int sheets)
    {
        makeJob(QDir(dir.path()).filePath(QStringLiteral("job.qe5")));
        doc = makeDocument(sheets);
        doc.setKojiFol(dir.path());
        doc.setKojiHozonmei(QStringLiteral("job"));
        if (doc.WriteSekkei() != 0)
            qFatal("write: %s", qPrintable(doc.Func_errmsg()));
    }
    QTemporaryDir dir;
    CVrkSekkei doc;
};

void BM_WriteSekkei(benchmark::State& state)
{
    Job job(int(state.range(0)));
    for (auto _ : state) {
        if (job.doc.WriteSekkei() != 0)
            state.SkipWithError("write failed");
    }
    state.SetComplexityN(state.range(0));
}

void BM_ReadSekkei(benchmark::State& state)
{
    Job job(int(state.range(0)));
    for (auto _ : state) {
        CVrkSekkei doc;
        doc.setKojiFol(job.dir.path());
        doc.setKojiHozonmei(QStringLiteral("job"));
        if (doc.ReadSekkei() != 0)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(doc.fol.size());
    }
    state.SetComplexityN(state.range(0));
}

// The recalculation's document: per side 1,000 basic prices and 500
// construction prices of 8 rows in chains four deep (each uses the next,
// the last only basic prices); each sheet of 25 rows uses the head of a
// chain five times, basic prices, free rows (one with a quantity formula)
// and a 諸雑費 row summing the rows above it.
CVrkSekkei makeCalcDocument(int sheets)
{
    const int basic = std::max(sheets / 2, 40);
    const int chains = std::max(sheets / 16, 1);
    auto basicCode = [](int i) {
        return QStringLiteral("T%1").arg(i, 6, 10, QChar(u'0'));
    };
    auto constructionCode = [](int i) {
        return QStringLiteral("A%1").arg(i, 6, 10, QChar(u'0'));
    };

    CVrkSekkei doc;
    doc.sekkeitaisyo = 1;
    for (auto* list : {&doc.KisoTanGen, &doc.KisoTanHen}) {
        for (int i = 0; i < basic; ++i) {
            CVrkKisoTan k;
            k.kisotan.CODE = basicCode(i);
            k.kisotan.Name = QStringLiteral("資材");
            k.kisotan.Tani = QStringLiteral("m3");
            k.kisotan.tanka = QString::number(1200 + i * 7) + QStringLiteral(".5");
            k.kisotan.HimokuCode = QStringLiteral("0%1").arg(i % 4 + 1);
            list->append(std::move(k));
        }
    }
    for (auto* list : {&doc.SekouTanGen, &doc.SekouTanHen}) {
        for (int i = 0; i < chains * 4; ++i) {
            CVrkSekouTan s;
            s.Sekou.CODE = constructionCode(i);
            s.Sekou.Name = QStringLiteral("掘削");
            s.Sekou.amount = QStringLiteral("10");
            for (int r = 0; r < 8; ++r) {
                CGyo g;
                g.pCode = s.Sekou.CODE;
                const bool nested = r == 0 && i % 4 != 3;
                g.CODE = nested ? constructionCode(i + 1) : basicCode((i * 8 + r) % basic);
                g.amount = QStringLiteral("1.%1").arg(r + 1);
                s.Sekou.gyo.append(std::move(g));
            }
            list->append(std::move(s));
        }
    }

    CVrkFol top;
    top.Title = QStringLiteral("工事区分１");
    top.Level = 1;
    for (int s = 0; s < sheets;) {
        CVrkFol folder;
        folder.Title = QStringLiteral("種別%1").arg(s);
        folder.Level = 2;
        folder.tankaflg = 1;
        for (int i = 0; i < kSheetsPerFolder && s < sheets; ++i, ++s) {
            CVrkTanka t;
            t.sakuseikubun = 3;
            t.meisyo = QStringLiteral("一位単価%1").arg(s);
            for (CVrkTankaS* side : {&t.Gen, &t.Hen}) {
                side->Suryo = QStringLiteral("100");
                side->Ksuryo = QStringLiteral("10");
                for (int r = 0; r < kRows; ++r) {
                    CVrkTankaGyo g;
                    g.Suryo = QStringLiteral("2.5");
                    switch (r % 5) {
                    case 0:
                        g.gyotype = 2;
                        g.Code = constructionCode(((s + r) % chains) * 4);
                        break;
                    case 3:
                        g.gyotype = 4;
                        g.tanka = QStringLiteral("1500");
                        g.HimokuCode = QStringLiteral("03");
                        if (r == 3)
                            g.siki = QStringLiteral("<S>#%1_S*2|").arg(r);
                        break;
                    default:
                        g.gyotype = 1;
                        g.Code = basicCode((s * kRows + r) % basic);
                        break;
                    }
                    if (r == kRows - 1) {
                        g.gyotype = 3;
                        g.Code.clear();
                        g.meisyo = QStringLiteral("諸雑費");
                        g.siki = QStringLiteral("<K>&_K*0.03|");
                    }
                    side->gyo.append(std::move(g));
                }
            }
            folder.tanka.append(std::move(t));
        }
        top.fol.append(std::move(folder));
    }
    doc.fol.append(std::move(top));
    return doc;
}

QString unitPriceScript(const QString& name)
{
    QFile file(QFileInfo(QStringLiteral(__FILE__))
                   .dir()
                   .filePath(QStringLiteral("../../data/unitprice/") + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing schema %s", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

// A document whose job unit-price databases exist and are empty, with the
// defaults of a fresh installation but rounded unit prices.
struct CalcJob
{
    explicit CalcJob(int sheets)
    {
        for (const char* name : {"Tan.ktd", "Tan.std"}) {
            const QString file = QString::fromLatin1(name);
            auto database =
                db::Database::create(QDir(dir.path()).filePath(file), QStringLiteral("dozoruz"));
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
        doc = makeCalcDocument(sheets);
        doc.Title.kisotanfol = dir.path();
        doc.Title.sekotanfol = dir.path();
        doc.Title.corvanfol = dir.path();
    }
    QTemporaryDir dir;
    CVrkSekkei doc;
};

void BM_ReCalc(benchmark::State& state)
{
    CalcJob job(int(state.range(0)));
    for (auto _ : state) {
        if (job.doc.ReCalc(0, 0) != 0 || job.doc.ReCalc(1, 0) != 0)
            state.SkipWithError(qPrintable(job.doc.Func_errmsg()));
        benchmark::DoNotOptimize(job.doc.cyokkoHen);
    }
    state.SetComplexityN(state.range(0));
}

void BM_CopySekkei(benchmark::State& state)
{
    CalcJob job(int(state.range(0)));
    if (job.doc.ReCalc(0, 0) != 0 || job.doc.ReCalc(1, 0) != 0)
        state.SkipWithError(qPrintable(job.doc.Func_errmsg()));
    for (auto _ : state) {
        CVrkSekkei copy;
        VrkSekkeiCom::CopySekkei(job.doc, copy);
        benchmark::DoNotOptimize(copy.fol.size());
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_WriteSekkei)
    ->Arg(kSheets / 4)
    ->Arg(kSheets / 2)
    ->Arg(kSheets)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ReadSekkei)
    ->Arg(kSheets / 4)
    ->Arg(kSheets / 2)
    ->Arg(kSheets)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK(BM_ReCalc)
    ->Arg(kSheets / 4)
    ->Arg(kSheets / 2)
    ->Arg(kSheets)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_CopySekkei)
    ->Arg(kSheets / 4)
    ->Arg(kSheets / 2)
    ->Arg(kSheets)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
