#include "platform/db/Database.h"
#include "platform/proc/ProcessStart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 100'000;

const std::array<QString, 10> kColumns = {
    QStringLiteral("コード"),     QStringLiteral("名称"),   QStringLiteral("規格"),
    QStringLiteral("単位"),       QStringLiteral("行番号"), QStringLiteral("単価管理番号"),
    QStringLiteral("使用フラグ"), QStringLiteral("数量"),   QStringLiteral("率"),
    QStringLiteral("金額"),
};

const char* const kSchema =
    "CREATE TABLE 明細 (コード TEXT, 名称 TEXT, 規格 TEXT, 単位 TEXT, 行番号 INTEGER,"
    " 単価管理番号 INTEGER, 使用フラグ INTEGER, 数量 REAL, 率 REAL, 金額 INTEGER)";
const char* const kInsert = "INSERT INTO 明細 VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";
const char* const kSelect = "SELECT * FROM 明細 ORDER BY rowid";

// One row as the program holds it and, for raw sqlite3, as UTF-8.
struct Row
{
    std::array<QString, 4> texts;
    std::array<std::string, 4> utf8;
    qint64 line = 0;
    qint64 kanri = 0;
    bool used = false;
    double quantity = 0;
    double rate = 0;
    qint64 amount = 0;
};

// Repeating: a code of its own per row, names, standards and units that
// repeat over runs of 7, 3 and 11 rows, as a design document's do; the reader
// then finds most texts equal to the row before. Varying: every text changes
// on every row, so nothing is found again.
enum class Texts { Repeating, Varying };

// The same rows for every run.
const std::vector<Row>& rows(Texts texts = Texts::Repeating)
{
    static const auto make = [](Texts kind) {
        const std::array<QString, 5> names = {
            QStringLiteral("コンクリート舗装版取壊し"), QStringLiteral("掘削"),
            QStringLiteral("埋戻し"), QStringLiteral("型枠"), QStringLiteral("鉄筋工")};
        const std::array<QString, 3> standards = {QStringLiteral("厚さ15cm以下"), QString(),
                                                  QStringLiteral("SD345 D13")};
        const std::array<QString, 4> units = {QStringLiteral("m2"), QStringLiteral("m3"),
                                              QStringLiteral("t"), QStringLiteral("式")};
        std::vector<Row> result(kRows);
        for (int i = 0; i < kRows; ++i) {
            Row& r = result[std::size_t(i)];
            const QString code = QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0'));
            if (kind == Texts::Repeating) {
                r.texts = {code, names[std::size_t(i / 7) % names.size()],
                           standards[std::size_t(i / 3) % standards.size()],
                           units[std::size_t(i / 11) % units.size()]};
            } else {
                // The same lengths and letters as the repeating rows, each
                // text numbered with its row.
                r.texts = {code,
                           names[std::size_t(i) % names.size()] + QString::number(i),
                           QStringLiteral("厚さ%1cm以下").arg(i),
                           units[std::size_t(i) % units.size()]};
            }
            for (std::size_t t = 0; t < r.texts.size(); ++t)
                r.utf8[t] = r.texts[t].toStdString();
            r.line = i + 1;
            r.kanri = i / 25;
            r.used = i % 2 == 0;
            r.quantity = i * 0.25;
            r.rate = 1.05;
            r.amount = qint64(i) * 10000;
        }
        return result;
    };
    static const std::vector<Row> repeating = make(Texts::Repeating);
    static const std::vector<Row> varying = make(Texts::Varying);
    return texts == Texts::Repeating ? repeating : varying;
}

// What a reader does with the four texts of a row: uses each and lets it go,
// or keeps every one, as a loader filling a document does.
enum class Use { Read, Keep };

// The texts a loader keeps, for the whole table.
class KeptTexts
{
public:
    KeptTexts() { texts_.reserve(std::size_t(kRows) * 4); }
    void keep(QString text) { texts_.push_back(std::move(text)); }
    [[nodiscard]] qint64 size() const { return qint64(texts_.size()); }
    void clear() { texts_.clear(); }

private:
    std::vector<QString> texts_;
};

// ---- platform/db ------------------------------------------------------------

db::Database createTable(const QString& path)
{
    auto database = db::Database::create(path);
    if (!database)
        qFatal("create: %s", qPrintable(database.error().text));
    const db::Error error = database->execute(kSchema);
    if (!error.ok())
        qFatal("schema: %s", qPrintable(error.text));
    return std::move(*database);
}

void insertRows(db::Database& database, Texts texts = Texts::Repeating)
{
    auto transaction = database.transaction();
    auto insert = database.prepare(kInsert);
    if (!transaction || !insert)
        qFatal("prepare failed");
    for (const Row& r : rows(texts)) {
        for (int t = 0; t < 4; ++t)
            insert->bind(t + 1, r.texts[std::size_t(t)]);
        insert->bind(5, r.line);
        insert->bind(6, r.kanri);
        insert->bind(7, r.used);
        insert->bind(8, r.quantity);
        insert->bind(9, r.rate);
        insert->bind(10, r.amount);
        if (!insert->exec().ok())
            qFatal("insert failed");
    }
    if (!transaction->commit().ok())
        qFatal("commit failed");
}

void setRowsPerSecond(benchmark::State& state)
{
    state.counters["rows/s"] =
        benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_InsertInOneTransaction(benchmark::State& state)
{
    rows();
    QTemporaryDir dir;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db::Database database = createTable(dir.filePath(QStringLiteral("i%1.qe5").arg(round++)));
        state.ResumeTiming();
        insertRows(database);
    }
    setRowsPerSecond(state);
}
BENCHMARK(BM_InsertInOneTransaction)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7);

// Reads every column of every row by its name, the names resolved once.
void readByColumnName(benchmark::State& state, Texts texts, Use use)
{
    QTemporaryDir dir;
    db::Database database = createTable(dir.filePath(QStringLiteral("r.qe5")));
    insertRows(database, texts);
    KeptTexts kept;
    qint64 checksum = 0;
    for (auto _ : state) {
        auto query = database.prepare(kSelect);
        if (!query)
            qFatal("prepare failed");
        std::array<int, kColumns.size()> at{};
        for (size_t c = 0; c < kColumns.size(); ++c)
            at[c] = query->columnIndex(kColumns[c]);
        while (query->next()) {
            for (int t = 0; t < 4; ++t) {
                const QString& text = query->text(at[std::size_t(t)]);
                checksum += text.size();
                if (use == Use::Keep)
                    kept.keep(text);
            }
            checksum += query->integer(at[4]) + query->integer(at[5]);
            checksum += query->boolean(at[6]) ? 1 : 0;
            checksum += qint64(query->real(at[7]) + query->real(at[8]));
            checksum += query->currencyRaw(at[9]);
        }
        if (!query->error().ok())
            qFatal("read failed");
        checksum += kept.size();
        kept.clear();
    }
    benchmark::DoNotOptimize(checksum);
    setRowsPerSecond(state);
}

void BM_ReadByColumnName(benchmark::State& state)
{
    readByColumnName(state, Texts::Repeating, Use::Read);
}
BENCHMARK(BM_ReadByColumnName)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7);

void BM_ReadVaryingTexts(benchmark::State& state)
{
    readByColumnName(state, Texts::Varying, Use::Read);
}
BENCHMARK(BM_ReadVaryingTexts)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7);

void BM_LoadKeepingTexts(benchmark::State& state)
{
    readByColumnName(state, Texts::Repeating, Use::Keep);
}
BENCHMARK(BM_LoadKeepingTexts)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7);

void BM_LoadKeepingVaryingTexts(benchmark::State& state)
{
    readByColumnName(state, Texts::Varying, Use::Keep);
}
BENCHMARK(BM_LoadKeepingVaryingTexts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(7);

// The same read with every name looked up on every row.
void BM_ReadByColumnNameEachRow(benchmark::State& state)
{
    QTemporaryDir dir;
    db::Database database = createTable(dir.filePath(QStringLiteral("n.qe5")));
    insertRows(database);
    qint64 checksum = 0;
    for (auto _ : state) {
        auto query = database.prepare(kSelect);
        if (!query)
            qFatal("prepare failed");
        while (query->next()) {
            checksum += query->text(kColumns[0]).size() + query->text(kColumns[1]).size() +
                        query->text(kColumns[2]).size() + query->text(kColumns[3]).size();
            checksum += query->integer(kColumns[4]) + query->integer(kColumns[5]);
            checksum += query->boolean(kColumns[6]) ? 1 : 0;
            checksum += qint64(query->real(kColumns[7]) + query->real(kColumns[8]));
            checksum += query->currencyRaw(kColumns[9]);
        }
        if (!query->error().ok())
            qFatal("read failed");
    }
    benchmark::DoNotOptimize(checksum);
    setRowsPerSecond(state);
}
BENCHMARK(BM_ReadByColumnNameEachRow)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- raw sqlite3, the same rows -----------------------------------------------

void must(int rc, sqlite3* handle, const char* what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        qFatal("%s: %s", what, sqlite3_errmsg(handle));
}

// Opened with the settings platform/db gives every connection, so that the two
// differ only in how values go in and come out.
sqlite3* rawCreate(const QString& path)
{
    sqlite3* handle = nullptr;
    must(sqlite3_open_v2(QFile::encodeName(path).constData(), &handle,
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                         nullptr),
         handle, "open");
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    must(sqlite3_exec(handle,
                      "PRAGMA foreign_keys = ON; PRAGMA cache_size = -32768;"
                      " PRAGMA temp_store = MEMORY",
                      nullptr, nullptr, nullptr),
         handle, "settings");
    must(sqlite3_exec(handle, kSchema, nullptr, nullptr, nullptr), handle, "schema");
    return handle;
}

void rawInsertRows(sqlite3* handle, Texts texts = Texts::Repeating)
{
    must(sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr), handle, "begin");
    sqlite3_stmt* insert = nullptr;
    must(sqlite3_prepare_v2(handle, kInsert, -1, &insert, nullptr), handle, "prepare");
    for (const Row& r : rows(texts)) {
        for (int t = 0; t < 4; ++t) {
            const std::string& text = r.utf8[std::size_t(t)];
            sqlite3_bind_text(insert, t + 1, text.data(), int(text.size()), SQLITE_STATIC);
        }
        sqlite3_bind_int64(insert, 5, r.line);
        sqlite3_bind_int64(insert, 6, r.kanri);
        sqlite3_bind_int64(insert, 7, r.used ? 1 : 0);
        sqlite3_bind_double(insert, 8, r.quantity);
        sqlite3_bind_double(insert, 9, r.rate);
        sqlite3_bind_int64(insert, 10, r.amount);
        must(sqlite3_step(insert), handle, "insert");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    must(sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr), handle, "commit");
}

void BM_RawInsertInOneTransaction(benchmark::State& state)
{
    rows();
    QTemporaryDir dir;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3* handle = rawCreate(dir.filePath(QStringLiteral("ri%1.qe5").arg(round++)));
        state.ResumeTiming();
        rawInsertRows(handle);
        state.PauseTiming();
        sqlite3_close_v2(handle);
        state.ResumeTiming();
    }
    setRowsPerSecond(state);
}
BENCHMARK(BM_RawInsertInOneTransaction)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7);

// Reads every column of every row through raw sqlite3; readText takes each
// of the four texts and returns what it adds to the checksum.
template <typename ReadText>
void rawRead(benchmark::State& state, const char* file, Texts texts, ReadText readText)
{
    QTemporaryDir dir;
    sqlite3* handle = rawCreate(dir.filePath(QString::fromLatin1(file)));
    rawInsertRows(handle, texts);
    qint64 checksum = 0;
    for (auto _ : state) {
        sqlite3_stmt* query = nullptr;
        must(sqlite3_prepare_v2(handle, kSelect, -1, &query, nullptr), handle, "prepare");
        int rc;
        while ((rc = sqlite3_step(query)) == SQLITE_ROW) {
            for (int t = 0; t < 4; ++t)
                checksum += readText(query, t);
            checksum += sqlite3_column_int64(query, 4) + sqlite3_column_int64(query, 5);
            checksum += sqlite3_column_int64(query, 6) != 0 ? 1 : 0;
            checksum += qint64(sqlite3_column_double(query, 7) + sqlite3_column_double(query, 8));
            checksum += sqlite3_column_int64(query, 9);
        }
        must(rc, handle, "read");
        sqlite3_finalize(query);
        checksum += readText(nullptr, -1);
    }
    sqlite3_close_v2(handle);
    benchmark::DoNotOptimize(checksum);
    setRowsPerSecond(state);
}

void BM_RawRead(benchmark::State& state)
{
    rawRead(state, "rr.qe5", Texts::Repeating, [](sqlite3_stmt* query, int t) -> qint64 {
        if (!query)
            return 0;
        benchmark::DoNotOptimize(sqlite3_column_text(query, t));
        return sqlite3_column_bytes(query, t);
    });
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7);

// The raw read that ends, as every reader of the program does, with the texts
// as Qt strings: the decoding a program on raw sqlite3 would do itself. A
// loader keeps each string; the table's strings go at the end of a run, as a
// loaded document's go when it is closed. A null query marks that end.
void rawReadToStrings(benchmark::State& state, const char* file, Texts texts, Use use)
{
    KeptTexts kept;
    rawRead(state, file, texts, [&kept, use](sqlite3_stmt* query, int t) -> qint64 {
        if (!query) {
            const qint64 size = kept.size();
            kept.clear();
            return size;
        }
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(query, t));
        QString text = QString::fromUtf8(data, sqlite3_column_bytes(query, t));
        const qint64 size = text.size();
        if (use == Use::Keep)
            kept.keep(std::move(text));
        return size;
    });
}

void BM_RawReadToStrings(benchmark::State& state)
{
    rawReadToStrings(state, "rs.qe5", Texts::Repeating, Use::Read);
}
BENCHMARK(BM_RawReadToStrings)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7);

void BM_RawReadVaryingToStrings(benchmark::State& state)
{
    rawReadToStrings(state, "rv.qe5", Texts::Varying, Use::Read);
}
BENCHMARK(BM_RawReadVaryingToStrings)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(7);

void BM_RawLoadKeepingTexts(benchmark::State& state)
{
    rawReadToStrings(state, "rk.qe5", Texts::Repeating, Use::Keep);
}
BENCHMARK(BM_RawLoadKeepingTexts)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7);

void BM_RawLoadKeepingVaryingTexts(benchmark::State& state)
{
    rawReadToStrings(state, "rkv.qe5", Texts::Varying, Use::Keep);
}
BENCHMARK(BM_RawLoadKeepingVaryingTexts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(7);

// Shows the runs as usual and keeps each benchmark's time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The median of repeated runs, which come after the runs themselves;
        // else the one run.
        // The fastest run is kept too: on a machine that others load, it is
        // the one least slowed by them.
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median =
                run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            Times& times = times_[run.run_name.function_name];
            if (run.run_type == Run::RT_Iteration) {
                times.fastestCpu = times.fastestCpu > 0
                                       ? std::min(times.fastestCpu, run.GetAdjustedCPUTime())
                                       : run.GetAdjustedCPUTime();
            }
            if (run.run_type == Run::RT_Iteration || median) {
                times.real = run.GetAdjustedRealTime();
                times.cpu = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Each pair's time through platform/db over its time through raw sqlite3,
    // with the ratio it should stay within; false when a pair did not run.
    bool printRatios() const
    {
        const struct
        {
            const char* what;
            const char* ours;
            const char* raw;
            double target;
        } pairs[] = {
            {"insert", "BM_InsertInOneTransaction", "BM_RawInsertInOneTransaction", 1.2},
            {"read, raw leaving texts as bytes", "BM_ReadByColumnName", "BM_RawRead", 1.2},
            {"read, repeating texts", "BM_ReadByColumnName", "BM_RawReadToStrings", 1.1},
            {"read, varying texts", "BM_ReadVaryingTexts", "BM_RawReadVaryingToStrings", 1.1},
            {"load keeping texts, repeating", "BM_LoadKeepingTexts", "BM_RawLoadKeepingTexts",
             1.1},
            {"load keeping texts, varying", "BM_LoadKeepingVaryingTexts",
             "BM_RawLoadKeepingVaryingTexts", 1.1},
        };
        std::printf("\nplatform/db against raw sqlite3, %d rows of ten columns; the raw side\n"
                    "makes the same Qt strings unless it leaves the texts as bytes:\n",
                    kRows);
        bool all = true;
        for (const auto& pair : pairs) {
            const auto ours = times_.find(pair.ours);
            const auto raw = times_.find(pair.raw);
            if (ours == times_.end() || raw == times_.end() || raw->second.real <= 0 ||
                raw->second.cpu <= 0) {
                std::printf("  %-33s not measured\n", pair.what);
                all = false;
                continue;
            }
            std::printf("  %-33s %.2f x raw in real time, %.2f x raw in CPU time, fastest runs"
                        " %.2f x (target <= %.2f)\n",
                        pair.what, ours->second.real / raw->second.real,
                        ours->second.cpu / raw->second.cpu,
                        raw->second.fastestCpu > 0
                            ? ours->second.fastestCpu / raw->second.fastestCpu
                            : 0.0,
                        pair.target);
        }
        return all;
    }

private:
    struct Times
    {
        double real = 0;
        double cpu = 0;
        double fastestCpu = 0;
    };
    std::map<std::string, Times> times_;
};

} // namespace

int main(int argc, char** argv)
{
    // As the programs start (see bench/support/Main.cpp).
    proc::useLargeHeapPages(argv);
    proc::keepHeapMemory();
    // The runs through platform/db and through raw sqlite3 take turns, so
    // that a machine that slows down or speeds up meanwhile weighs on both.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    argc = int(args.size());
    args.push_back(nullptr);
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A run filtered to some benchmarks has no ratios to show.
    reporter.printRatios();
    return 0;
}
