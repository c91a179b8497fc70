/*
 * Times word searches in a generated search file and the import that produces such a file. The
 * first call of shared() writes the price book as text, imports it under the name bench and ends
 * the process unless every row arrived; later calls reuse both files. The searches prepare their
 * path and query before the loop, so only TanSrhFiles::search is timed. The import benchmark reads
 * the same book again but writes to names of its own, which leaves the file used by the searches
 * alone.
 */
#include "platform/db/Database.h"
#include "pricelib/core/KbPriceBook.h"
#include "pricemaint/core/TanSrhFiles.h"
#include "pricemaint/core/TanSrhImport.h"
#include "pricemaint/core/TanSrhQuery.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// The unit-price search over a search file of 200,000 prices, and the
// price-book import that makes such a file.
//
// Prices are named from 200 names, so one name's word is in 1,000 rows, and
// their 規格 carry one of 100 grades, so a grade's word is in 2,000 rows,
// spread over the whole file: the search that shows 1,000 rows and the one
// refused at 1,501 both read every row.
namespace {

constexpr int Prices = 200'000;
// The databases are created with it and the importer receives it in the request, so the searches
// must open the file with the same one.
const QString Pass = QStringLiteral("bench");

QString script(const char* relative)
{
    QFile file(QStringLiteral(VRK_SOURCE_DIR "/data/") + QString::fromLatin1(relative));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing %s", relative);
    return QString::fromUtf8(file.readAll());
}

// A two-digit class followed by the running number in eight digits: 0 gives 1100000000 and 7 gives
// 6000000007. The running number alone keeps the codes distinct.
QString itemCode(int i)
{
    static const int classes[] = {11, 12, 13, 14, 15, 16, 17, 60};
    return QStringLiteral("%1%2").arg(classes[i % 8]).arg(i, 8, 10, QChar(u'0'));
}

// The fixed three digits and the closing 号 keep one name from being part of another, so a search
// for one name finds exactly 200,000 / 200 = 1,000 rows.
QString nameOf(int i)
{
    return QStringLiteral("資材名%1号").arg(i % 200, 3, 10, QChar(u'0'));
}

// Item 142 gets "等級42 寸法142". Two-digit grades make 等級42 match that grade alone, and the running
// number makes every text different.
QString gradeOf(int i)
{
    return QStringLiteral("等級%1 寸法%2").arg(i % 100, 2, 10, QChar(u'0')).arg(i);
}

struct Folder
{
    QTemporaryDir dir;
    QString program;

    Folder()
    {
        program = dir.path();
        {
            // Closed at the end of this block, as Kbimport.inf is at the end of the constructor,
            // so neither is still held open here when an import uses the folder.
            auto t = db::Database::create(program + QStringLiteral("/kts.def"), Pass);
            if (!t || !t->executeScript(script("tansrh/kts.def.sql")).ok())
                qFatal("cannot make kts.def");
        }
        auto idb = db::Database::create(program + QStringLiteral("/Kbimport.inf"), Pass);
        // The schema has to run before the data script, which needs its tables; the chain stops at
        // the first failure.
        if (!idb || !idb->executeScript(script("kbimport/schema.sql")).ok() ||
            !idb->executeScript(script("kbimport/data.sql")).ok())
            qFatal("cannot make Kbimport.inf");
    }

    [[nodiscard]] TanSrhImportRequest request(const QString& book, const QString& name) const
    {
        TanSrhImportRequest r;
        r.priceBook = book;
        r.name = name;
        r.programFolder = program;
        r.importDb = program + QStringLiteral("/Kbimport.inf");
        r.password = Pass;
        return r;
    }
};

// Writes the header record and then one record per price, each ended by CR LF. The file is closed
// when the function returns, so the importer finds it complete.
QString makeBook(const QString& dir)
{
    const QString path = dir + QStringLiteral("/book.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the price-book file");
    QByteArray chunk = kb::headerRecord(QStringLiteral("06"), QStringLiteral("04"),
                                        QStringLiteral("13100")) +
                       "\r\n";
    for (int i = 0; i < Prices; ++i) {
        // Prices run from 10000 to 18999 and then repeat, so they always have five digits.
        chunk += kb::itemRecord(itemCode(i), nameOf(i), gradeOf(i), QStringLiteral("03"),
                                QString::number(10000 + i % 9000)) +
                 "\r\n";
        // Writes the text out whenever it passes 1 MiB, instead of holding all 200,000 records in
        // memory. resize(0) keeps the buffer's capacity for the next portion, which clear() would
        // give up.
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.resize(0);
        }
    }
    // Writes the remainder that never reached the limit.
    file.write(chunk);
    return path;
}

// One folder with the book and a search file made from it, for every search.
Folder& shared()
{
    static Folder folder;
    // Runs the import once, after folder has been constructed. The lambda needs no capture because
    // folder is static.
    static const bool made = [] {
        const QString book = makeBook(folder.program);
        const TanSrhImportResult result =
            importPriceBookToSearchFile(folder.request(book, QStringLiteral("bench")));
        if (!result.ok || result.rows != Prices)
            qFatal("cannot make the search file: %s", qPrintable(result.error));
        return true;
    }();
    (void)made;
    return folder;
}

// Searches all three text columns. The expected counts still hold, because 資材名 is generated only
// into names and 等級 only into 規格.
TanSrhQuery wordQuery(const QString& word)
{
    TanSrhConditions c;
    c.byWord = true;
    c.wordText = word;
    c.inMeisyo = c.inKikaku = c.inTekiyo = true;
    return TanSrhQueryBuilder::build(c);
}

void BM_WordSearchShown(benchmark::State& state)
{
    // Calling shared() here keeps the building of the files out of the timed loop.
    const QString path = TanSrhFiles::pathOf(shared().program, QStringLiteral("bench"));
    const TanSrhQuery query = wordQuery(QStringLiteral("資材名123号"));
    for (auto _ : state) {
        const auto result = TanSrhFiles::search(path, Pass, query);
        if (result.rows.size() != Prices / 200)
            state.SkipWithError("unexpected row count");
        benchmark::DoNotOptimize(result.rows.data());
    }
}
BENCHMARK(BM_WordSearchShown)->Unit(benchmark::kMillisecond);

void BM_WordSearchRefused(benchmark::State& state)
{
    const QString path = TanSrhFiles::pathOf(shared().program, QStringLiteral("bench"));
    const TanSrhQuery query = wordQuery(QStringLiteral("等級42"));
    for (auto _ : state) {
        const auto result = TanSrhFiles::search(path, Pass, query);
        // 2,000 rows match, which is over the limit, so any other status means the search did not
        // take the path to be measured.
        if (result.status != TanSrhFiles::SearchResult::Status::TooMany)
            state.SkipWithError("not refused");
    }
}
BENCHMARK(BM_WordSearchRefused)->Unit(benchmark::kMillisecond);

void BM_ImportPriceBook(benchmark::State& state)
{
    Folder& folder = shared();
    const QString book = folder.program + QStringLiteral("/book.txt");
    int run = 0;
    for (auto _ : state) {
        // Every iteration imports under a new name, import1, import2 and so on, so that none meets
        // the file of the one before.
        const TanSrhImportResult result = importPriceBookToSearchFile(
            folder.request(book, QStringLiteral("import%1").arg(++run)));
        if (!result.ok)
            state.SkipWithError("import failed");
        // Removing the result is not part of an import and stays out of the time. It also frees
        // the name, since the counter starts at 0 again if the function is called once more.
        state.PauseTiming();
        QFile::remove(result.path);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportPriceBook)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
