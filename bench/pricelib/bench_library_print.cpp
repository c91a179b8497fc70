// The library's unit-price printing: a basic list of the codes that fill 50
// pages on the shipped format, recorded and handed to output; the same pages
// written to PDF; a construction unit price of 99 rows to its recorded
// pages.

#include "platform/db/Database.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/VrkSqlFunc.h"
#include "pricelib/ui/UnitPricePrint.h"
#include "report/gui/CLayer.h"
#include "report/gui/MakeMeta.h"
#include "tools/vrkfmtgen/ShippedFormats.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Shared setup for the three printing benchmarks, made once: a settings file, a folder of formats
// and a database of 750 basic prices.
struct Fixture
{
    Fixture()
    {
        ini = dir.filePath(QStringLiteral("vrk5cli.ini"));
        QFile file(ini);
        (void)file.open(QIODevice::WriteOnly);
        // The settings file exists but holds only a blank line, so it gives no setting to the
        // printing.
        file.write("\r\n");
        file.close();
        fmtPath = dir.filePath(QStringLiteral("Fmt"));
        // The folder has to exist before the formats are written into it.
        QDir().mkpath(fmtPath);
        (void)ShippedFormats::write(fmtPath, QStringLiteral("標準"), ShippedFormats::upright());
        auto created = db::Database::create(dir.filePath(QStringLiteral("Tan.ktd")), {});
        ktd = std::move(*created);
        QFile schema(QStringLiteral(VRK_UNITPRICE_DIR "/Tan.ktd.sql"));
        (void)schema.open(QIODevice::ReadOnly);
        (void)ktd.executeScript(QString::fromUtf8(schema.readAll()));
        // 15 rows a page: 750 prices fill 50 pages.
        for (int i = 1; i <= 750; ++i) {
            // Filled by position as the database expects: 2 is the code, from T00001 to T00750, 4
            // the name, 6 the unit and 7 the price.
            QStringList item(11);
            item[2] = QStringLiteral("T%1").arg(i, 5, 10, QChar(u'0'));
            item[4] = QStringLiteral("生コンクリート %1").arg(i);
            item[5] = QStringLiteral("呼び強度21 スランプ8cm 粗骨材最大寸法40mm");
            item[6] = QStringLiteral("m3");
            item[7] = QStringLiteral("15800");
            item[8] = QStringLiteral("高炉セメント");
            QString error;
            (void)VrkSqlFunc::AddKisotanRec(ktd, 0, item, error);
            codes << item[2];
        }
    }

    // First among the members, so it is destroyed after the database that lies in it.
    QTemporaryDir dir;
    QString ini;
    QString fmtPath;
    db::Database ktd;
    // Starts with one null entry, which makes the list count from 1: codes[1] is T00001 and
    // codes[750] is T00750, with 751 entries in all.
    QStringList codes{QString()};
};

// The first benchmark to run builds the fixture ahead of its timed loop; later ones get the same
// object.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

// The pages as the output step files them into the document it previews or
// prints.
void fill(CLayer& doc, const std::vector<std::shared_ptr<MakeMeta>>& pages)
{
    doc.MappingFlag = false;
    doc.OutType(1);
    // The document counts pages from 1 and the vector from 0, so page k takes pages[k - 1]. The
    // page and its layer are added before the recording is set into them.
    for (int k = 1; k <= int(pages.size()); ++k) {
        // A recording still open is closed before it is filed; one already closed is left as it
        // is.
        if (pages[size_t(k - 1)]->isRecording())
            pages[size_t(k - 1)]->CloseMeta();
        (void)doc.AddPage();
        (void)doc.AddLayer(k, 1);
        (void)doc.SetLayer(k, 1, pages[size_t(k - 1)]);
    }
}

// The output function stands in for preview and printer and files the pages into a document, so
// that work is part of the time. It writes to a local by reference and is good only while this
// function runs; the other benchmarks install their own before they print.
void BM_PrintKisotan50Pages(benchmark::State& state)
{
    Fixture& f = fixture();
    size_t pages = 0;
    (void)Melwick::setPrintOutput([&pages](const auto& p, int, bool, QWidget*) {
        CLayer doc;
        fill(doc, p);
        pages = size_t(doc.GetPageCount());
        return true;
    });
    for (auto _ : state) {
        // A new object for each pass, so nothing is carried over from the last printing.
        CKisotan k;
        k.setDb(&f.ktd);
        k.CIni = f.ini;
        k.FmtPath = f.fmtPath;
        benchmark::DoNotOptimize(k.PrintKisotan(f.codes, 750, true, 1, 1, 1, 2, 0, 1, 0, nullptr,
                                                QStringLiteral("標準")));
    }
    // Comes from the last pass, and stays 0 if the output function was never reached.
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_PrintKisotan50Pages)->Unit(benchmark::kMillisecond);

// Prints the same list with the same arguments as the benchmark above, so the difference between
// the two times is mainly the writing of the PDF.
void BM_PrintKisotan50PagesToPdf(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString pdf = f.dir.filePath(QStringLiteral("list.pdf"));
    (void)Melwick::setPrintOutput([&pdf](const auto& p, int, bool, QWidget*) {
        CLayer doc;
        fill(doc, p);
        // Pages 1 to p.size() are the numbers fill() gave them. Each pass writes to the same path,
        // so the size reported below is that of the last file.
        return doc.WritePdf(pdf, 1, int(p.size()));
    });
    for (auto _ : state) {
        CKisotan k;
        k.setDb(&f.ktd);
        k.CIni = f.ini;
        k.FmtPath = f.fmtPath;
        benchmark::DoNotOptimize(k.PrintKisotan(f.codes, 750, true, 1, 1, 1, 2, 0, 1, 0, nullptr,
                                                QStringLiteral("標準")));
    }
    state.counters["bytes"] = double(QFile(pdf).size());
}
BENCHMARK(BM_PrintKisotan50PagesToPdf)->Unit(benchmark::kMillisecond);

// The unit price is built in memory and given no database. Its figures are set by hand and agree:
// 10 at 123456 make 1234560, and in each row 12.5 at 5400 make 67500.
void BM_PrintSekou99Rows(benchmark::State& state)
{
    Fixture& f = fixture();
    CSekou s;
    s.CODE = QStringLiteral("A00010");
    s.Name = QStringLiteral("鉄筋コンクリート擁壁");
    s.amount = QStringLiteral("10");
    s.Tani = QStringLiteral("m");
    s.tanka = QStringLiteral("123456");
    s.total = QStringLiteral("1234560");
    // Three lines parted by CR LF, so the printing also has a memo of several lines to deal with.
    s.memo = QStringLiteral("一行目\r\n二行目\r\n三行目");
    for (int i = 1; i <= 99; ++i) {
        CGyo g;
        g.CODE = QStringLiteral("T%1").arg(i, 5, 10, QChar(u'0'));
        g.Name = QStringLiteral("型枠工 %1").arg(i);
        g.kikaku = QStringLiteral("小型構造物 鋼製型枠");
        g.Tani = QStringLiteral("m2");
        g.amount = QStringLiteral("12.5");
        g.tanka = QStringLiteral("5400");
        g.total = QStringLiteral("67500");
        g.Tekiyou = QStringLiteral("損料含む");
        s.gyo.append(g);
    }
    s.CIni = f.ini;
    s.FmtPath = f.fmtPath;
    size_t pages = 0;
    (void)Melwick::setPrintOutput([&pages](const auto& p, int, bool, QWidget*) {
        // Only counts the recorded pages and files them into no document, so the time ends with
        // the recording.
        pages = p.size();
        return true;
    });
    for (auto _ : state)
        benchmark::DoNotOptimize(
            s.PrintSekou(true, 1, 1, 1, 2, 0, 1, 0, nullptr, QStringLiteral("標準")));
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_PrintSekou99Rows)->Unit(benchmark::kMillisecond);

} // namespace
