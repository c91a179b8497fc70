#include "platform/db/Database.h"
#include "platform/proc/ProcessStart.h"
#include "pricelib/core/KbImport.h"
#include "pricelib/core/KbPriceBook.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

// The price-book import against raw sqlite3 writing the same rows.
//
// A price-book file of 1,000,000 items is imported (通常) into a Tan.ktd that
// holds 20,000 current basic prices, every one of them a code of the file, so
// that the import reprices 20,000 rows and adds 980,000. Raw sqlite3 then
// makes the same writes into the same starting table, with the settings
// platform/db gives every connection (no mutex, 32 MB of page cache, memory
// for temporaries, BEGIN IMMEDIATE): the same 20,000 updates and 980,000
// inserts through two prepared statements in one transaction, its rows made
// beforehand as UTF-8, so that it times the database's work alone. Also
// timed: the count of the file, the reading and converting of its lines
// alone, and how long a cancel takes to roll back at several points of the
// import.
namespace {

constexpr int Items = 1'000'000;
constexpr int Present = 20'000;
const QString Pass = QStringLiteral("bench");

// Elapsed and processor time together; the machine may be shared, and the
// processor time of this single-threaded process is what it spent itself.
struct Times
{
    double real = 1e9;
    double cpu = 1e9;
    void keepBest(const Times& other)
    {
        real = std::min(real, other.real);
        cpu = std::min(cpu, other.cpu);
    }
};

class Stopwatch
{
public:
    Stopwatch() { restart(); }
    void restart()
    {
        timer_.start();
        cpu_ = cpuSeconds();
    }
    [[nodiscard]] Times elapsed() const
    {
        return {double(timer_.nsecsElapsed()) / 1e9, cpuSeconds() - cpu_};
    }

private:
    static double cpuSeconds()
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    }
    QElapsedTimer timer_;
    double cpu_ = 0;
};

QString itemCodeOf(int i)
{
    // Classes 11 to 17 and 60, so that the codes spread over the table.
    static const int classes[] = {11, 12, 13, 14, 15, 16, 17, 60};
    return QStringLiteral("%1%2").arg(classes[i % 8]).arg(i, 8, 10, QChar(u'0'));
}

QString schema()
{
    QFile file(QStringLiteral(VRK_SOURCE_DIR "/data/unitprice/Tan.ktd.sql"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("schema missing");
    return QString::fromUtf8(file.readAll());
}

QString makeImportDb(const QString& dir)
{
    const QString path = dir + QStringLiteral("/Kbimport.inf");
    auto created = db::Database::create(path, Pass);
    for (const char* script : {"schema.sql", "data.sql"}) {
        QFile file(QStringLiteral(VRK_SOURCE_DIR "/data/kbimport/") + QString::fromLatin1(script));
        if (!created || !file.open(QIODevice::ReadOnly)
            || !created->executeScript(QString::fromUtf8(file.readAll())).ok())
            qFatal("cannot make Kbimport.inf");
    }
    return path;
}

QString makeBook(const QString& dir)
{
    const QString path = dir + QStringLiteral("/book.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the price-book file");
    QByteArray chunk = kb::headerRecord(QStringLiteral("06"), QStringLiteral("04"),
                                        QStringLiteral("13100"))
        + "\r\n";
    for (int i = 0; i < Items; ++i) {
        chunk += kb::itemRecord(itemCodeOf(i), QStringLiteral("生コンクリート"),
                                QStringLiteral("24-8-20 No.%1").arg(i), QStringLiteral("03"),
                                QStringLiteral("%1.%2").arg(10000 + i % 9000).arg(i % 100, 2, 10,
                                                                                 QChar(u'0')));
        chunk += "\r\n";
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.resize(0);
        }
    }
    file.write(chunk);
    return path;
}

QString makeTarget(const QString& dir, const QString& name)
{
    const QString path = dir + u'/' + name;
    QFile::remove(path);
    auto created = db::Database::create(path, Pass);
    if (!created || !created->executeScript(schema()).ok())
        qFatal("cannot make Tan.ktd");
    auto transaction = created->transaction();
    auto insert = created->prepare(QStringLiteral(
        "INSERT INTO D_基礎単価 (単価管理番号, コード, 分類, 名称, 規格, 単位, 単価, 摘要, メモ, "
        "費目, 使用フラグ) VALUES (0, ?1, '1101', '既存', '', 'm3', '1', '', '', '01', 0)"));
    for (int i = 0; i < Present; ++i) {
        // Every 50th item of the file is already present.
        insert->bind(1, kbCodeOf(itemCodeOf(i * (Items / Present))).code);
        if (!insert->exec().ok())
            qFatal("cannot fill Tan.ktd");
    }
    (void)transaction->commit();
    return path;
}

// The writes the import makes, done through raw sqlite3 on the same starting
// table; returns their time.
Times rawWrite(const QString& target, const QString& book)
{
    // The rows the import writes, made beforehand so that only the writes are
    // timed. The unit is the import database's name of the file's unit code.
    struct Row
    {
        bool present = false;
        std::string cells[8];
    };
    QSet<QString> present;
    for (int i = 0; i < Present; ++i)
        present.insert(kbCodeOf(itemCodeOf(i * (Items / Present))).code);
    std::vector<Row> rows;
    rows.reserve(Items);
    kb::LineReader reader(book);
    QByteArrayView line;
    if (!reader.open() || !reader.next(line))
        qFatal("cannot read the price-book file");
    while (reader.next(line)) {
        const kb::Item item = kb::readItem(line);
        if (item.unitCode != u"03")
            qFatal("unexpected unit code");
        const KbCode code = kbCodeOf(item.itemCode);
        rows.push_back({present.contains(code.code),
                        {code.code.toStdString(), item.itemCode.left(4).toStdString(),
                         item.name.toStdString(), item.kikaku.toStdString(), "m3",
                         kb::priceText(item.price).toStdString(),
                         (QStringLiteral("ex) 建物") + item.itemCode).toStdString(),
                         code.himoku.toStdString()}});
    }
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(target).constData(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK
        || sqlite3_db_config(raw, SQLITE_DBCONFIG_DQS_DML, 0, nullptr) != SQLITE_OK
        || sqlite3_db_config(raw, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr) != SQLITE_OK
        || sqlite3_exec(raw,
                        "PRAGMA foreign_keys = ON; PRAGMA cache_size = -32768;"
                        " PRAGMA temp_store = MEMORY",
                        nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("raw sqlite3 failed");
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* update = nullptr;
    if (sqlite3_prepare_v2(raw,
                           "INSERT INTO D_基礎単価 (単価管理番号, コード, 分類, 名称, 規格, 単位, "
                           "単価, 摘要, メモ, 費目, 使用フラグ) VALUES (0, ?1, ?2, ?3, ?4, ?5, ?6, "
                           "?7, '', ?8, 0)",
                           -1, &insert, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(raw,
                              "UPDATE D_基礎単価 SET 単価 = ?2 WHERE 単価管理番号 = 0 AND コード = ?1",
                              -1, &update, nullptr) != SQLITE_OK)
        qFatal("raw prepare failed: %s", sqlite3_errmsg(raw));
    const auto bind = [](sqlite3_stmt* stmt, int index, const std::string& text) {
        sqlite3_bind_text(stmt, index, text.data(), int(text.size()), SQLITE_STATIC);
    };
    const Stopwatch timer;
    if (sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("raw begin failed");
    for (const Row& row : rows) {
        sqlite3_stmt* stmt = row.present ? update : insert;
        bind(stmt, 1, row.cells[0]);
        if (row.present) {
            bind(stmt, 2, row.cells[5]);
        } else {
            for (int i = 1; i < 8; ++i)
                bind(stmt, i + 1, row.cells[i]);
        }
        if (sqlite3_step(stmt) != SQLITE_DONE)
            qFatal("raw write failed: %s", sqlite3_errmsg(raw));
        sqlite3_reset(stmt);
    }
    if (sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("raw commit failed");
    const Times times = timer.elapsed();
    sqlite3_finalize(insert);
    sqlite3_finalize(update);
    sqlite3_close(raw);
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    // As the programs start (see bench/support/Main.cpp).
    proc::useLargeHeapPages(argv);
    proc::keepHeapMemory();
    // For a profiler: "read" stops after the reading alone, "import" after
    // one import, "raw" after one raw write.
    const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString importDb = makeImportDb(dir.path());
    const QString book = makeBook(dir.path());

    Stopwatch timer;
    const KbCountResult counted = kbCount(book, {});
    const Times countTimes = timer.elapsed();

    // Reading and converting the lines alone, without the database.
    timer.restart();
    {
        kb::LineReader reader(book);
        QByteArrayView line;
        kb::Item item;
        QString price;
        qint64 sum = 0;
        if (reader.open() && reader.next(line)) {
            while (reader.next(line)) {
                kb::readItem(line, item);
                kb::priceText(item.price, price);
                sum += kbCodeOf(item.itemCode).code.size() + price.size() + item.name.size()
                    + item.kikaku.size();
            }
        }
        const Times read = timer.elapsed();
        std::printf("reading and converting the lines alone: %.3f s, processor %.3f s (%lld)\n",
                    read.real, read.cpu, static_cast<long long>(sum));
    }
    if (only == "read")
        return 0;

    KbImportRequest request;
    request.priceBook = book;
    request.importDb = importDb;
    request.pass = Pass;
    if (only == "import" || only == "raw") {
        request.target = makeTarget(dir.path(), QStringLiteral("Tan.ktd"));
        timer.restart();
        if (only == "import" && !kbImport(request).ok())
            qFatal("import failed");
        const Times times = only == "import" ? timer.elapsed() : rawWrite(request.target, book);
        std::printf("%s: %.3f s, processor %.3f s\n", only.constData(), times.real, times.cpu);
        return 0;
    }

    // The machine is shared: each side is run three times, alternately, and
    // the best time of each counts.
    Times importTimes;
    Times rawTimes;
    KbImportResult imported;
    for (int round = 0; round < 3; ++round) {
        request.target = makeTarget(dir.path(), QStringLiteral("Tan.ktd"));
        timer.restart();
        imported = kbImport(request);
        importTimes.keepBest(timer.elapsed());
        if (!imported.ok())
            qFatal("import failed: %s", qPrintable(imported.error));
        rawTimes.keepBest(rawWrite(makeTarget(dir.path(), QStringLiteral("Raw.ktd")), book));
    }

    std::printf("price-book file: %d items, count %lld in %.3f s\n", Items,
                static_cast<long long>(counted.count), countTimes.real);
    std::printf("import (通常, %d present): %.3f s, processor %.3f s; %lld rows added, %lld "
                "repriced\n",
                Present, importTimes.real, importTimes.cpu,
                static_cast<long long>(imported.added), static_cast<long long>(imported.updated));
    std::printf("raw sqlite3 writing the same rows into the same table: %.3f s, processor "
                "%.3f s\n",
                rawTimes.real, rawTimes.cpu);
    std::printf("import against raw: %.2f x in processor time (target <= 1.50), %.2f x in real "
                "time\n",
                importTimes.cpu / rawTimes.cpu, importTimes.real / rawTimes.real);

    // An import that goes on after its stop is a failure of the benchmark.
    bool allCancelled = true;
    for (const qint64 at : {100'000LL, 500'000LL, 990'000LL}) {
        request.target = makeTarget(dir.path(), QStringLiteral("Cancel.ktd"));
        QElapsedTimer cancelled;
        const KbImportResult result = kbImport(request, [&](qint64 items) {
            if (items < at)
                return true;
            cancelled.start();
            return false;
        });
        std::printf("cancel after %lld items: %s, rolled back in %.3f s\n",
                    static_cast<long long>(at),
                    result.status == KbImportResult::Status::Cancelled ? "cancelled" : "NOT cancelled",
                    double(cancelled.nsecsElapsed()) / 1e9);
        allCancelled = allCancelled && result.status == KbImportResult::Status::Cancelled;
    }
    return allCancelled ? 0 : 1;
}
