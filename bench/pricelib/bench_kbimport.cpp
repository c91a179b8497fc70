#include "platform/db/Database.h"
#include "pricelib/KbImport.h"
#include "pricelib/KbPriceBook.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// The price-book import against a raw bulk insert of the same rows.
//
// A price-book file of 1,000,000 items is imported (通常) into a Tan.ktd that
// holds 20,000 current basic prices, every one of them a code of the file, so
// that the import reprices 20,000 rows and adds 980,000. The same 1,000,000
// rows are then inserted with raw sqlite3 into an empty table of the same
// shape, in one transaction through one prepared statement. Also timed: the
// count of the file, and how long a cancel takes to roll back at several
// points of the import.
namespace {

constexpr int Items = 1'000'000;
constexpr int Present = 20'000;
const QString Pass = QStringLiteral("bench");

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

double rawInsertSeconds(const QString& dir, const QString& book)
{
    // The rows the import writes, made beforehand so that only the insert is
    // timed.
    struct Row
    {
        std::string cells[8];
    };
    std::vector<Row> rows;
    rows.reserve(Items);
    kb::LineReader reader(book);
    QByteArrayView line;
    if (!reader.open() || !reader.next(line))
        qFatal("cannot read the price-book file");
    while (reader.next(line)) {
        const kb::Item item = kb::readItem(line);
        const KbCode code = kbCodeOf(item.itemCode);
        rows.push_back({{code.code.toStdString(), item.itemCode.left(4).toStdString(),
                         item.name.toStdString(), item.kikaku.toStdString(), "m3",
                         kb::priceText(item.price).toStdString(),
                         (QStringLiteral("ex) 建物") + item.itemCode).toStdString(),
                         code.himoku.toStdString()}});
    }
    const QString path = dir + QStringLiteral("/raw.db");
    QFile::remove(path);
    sqlite3* raw = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &raw) != SQLITE_OK
        || sqlite3_exec(raw, schema().toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("raw sqlite3 failed");
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(raw,
                       "INSERT INTO D_基礎単価 (単価管理番号, コード, 分類, 名称, 規格, 単位, 単価, "
                       "摘要, メモ, 費目, 使用フラグ) VALUES (0, ?1, ?2, ?3, ?4, ?5, ?6, ?7, '', "
                       "?8, 0)",
                       -1, &stmt, nullptr);
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    for (const Row& row : rows) {
        for (int i = 0; i < 8; ++i)
            sqlite3_bind_text(stmt, i + 1, row.cells[i].data(), int(row.cells[i].size()),
                              SQLITE_STATIC);
        if (sqlite3_step(stmt) != SQLITE_DONE)
            qFatal("raw insert failed");
        sqlite3_reset(stmt);
    }
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    // "read" stops after the reading alone, for a profiler.
    const bool readOnly = argc > 1 && QByteArray(argv[1]) == "read";
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString importDb = makeImportDb(dir.path());
    const QString book = makeBook(dir.path());

    QElapsedTimer timer;
    timer.start();
    const KbCountResult counted = kbCount(book, {});
    const double countSeconds = double(timer.nsecsElapsed()) / 1e9;

    // Reading and converting the lines alone, without the database.
    timer.restart();
    {
        kb::LineReader reader(book);
        QByteArrayView line;
        qint64 sum = 0;
        if (reader.open() && reader.next(line)) {
            while (reader.next(line)) {
                const kb::Item item = kb::readItem(line);
                sum += kbCodeOf(item.itemCode).code.size() + kb::priceText(item.price).size()
                    + item.name.size() + item.kikaku.size();
            }
        }
        std::printf("reading and converting the lines alone: %.3f s (%lld)\n",
                    double(timer.nsecsElapsed()) / 1e9, static_cast<long long>(sum));
    }

    if (readOnly)
        return 0;
    KbImportRequest request;
    request.priceBook = book;
    request.importDb = importDb;
    request.pass = Pass;
    // The machine is shared: each side is run three times, alternately, and
    // the best time of each counts.
    double importSeconds = 1e9;
    double rawSeconds = 1e9;
    KbImportResult imported;
    for (int round = 0; round < 3; ++round) {
        request.target = makeTarget(dir.path(), QStringLiteral("Tan.ktd"));
        timer.restart();
        imported = kbImport(request);
        importSeconds = std::min(importSeconds, double(timer.nsecsElapsed()) / 1e9);
        if (!imported.ok())
            qFatal("import failed: %s", qPrintable(imported.error));
        rawSeconds = std::min(rawSeconds, rawInsertSeconds(dir.path(), book));
    }

    std::printf("price-book file: %d items, count %lld in %.3f s\n", Items,
                static_cast<long long>(counted.count), countSeconds);
    std::printf("import (通常, %d present): %.3f s, %lld rows added, %lld repriced\n", Present,
                importSeconds, static_cast<long long>(imported.added),
                static_cast<long long>(imported.updated));
    std::printf("raw sqlite3 insert of the same rows: %.3f s; ratio %.2f\n", rawSeconds,
                importSeconds / rawSeconds);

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
    }
    return 0;
}
