/*
 * Times two steps of bringing in new unit prices: downloading a file over HTTP onto an existing
 * one, and writing a labour set into a price database. The download comes from a loopback server
 * inside the same process, and the price files are generated in a temporary folder. The main
 * function creates the Qt application object and sets the shared password, the same one the price
 * files are created with, before any benchmark runs.
 */
#include "LoopbackHttpServer.h"
#include "base/core/VrkDBIO.h"
#include "net/core/CNetService.h"
#include "net/core/NetTransfer.h"
#include "platform/db/Database.h"
#include "pricemaint/ui/KisotanDownload.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

const QString Password = QStringLiteral("dozoruz");

QString schema()
{
    QFile file(QStringLiteral(VRK_SOURCE_DIR "/data/unitprice/Tan.ktd.sql"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no schema");
    return QString::fromUtf8(file.readAll());
}

// A basic unit-price file of `count` prices whose codes begin with `letter`,
// numbered from `first`.
void makePrices(const QString& path, const QList<std::tuple<QChar, int, int>>& runs)
{
    auto created = db::Database::create(path, Password);
    if (!created || !created->executeScript(schema()).ok())
        qFatal("cannot make %s", qPrintable(path));
    // One transaction and one prepared statement serve all the rows; otherwise each insert would
    // be committed on its own.
    auto transaction = created->transaction();
    auto insert = created->prepare(QStringLiteral(
        "INSERT INTO D_基礎単価 (単価管理番号, コード, 分類, 費目, 名称, 規格, 単位, 単価, 摘要, メモ) "
        "VALUES (0, ?1, '010101', '02', ?2, '', '人', ?3, '摘要', '')"));
    for (const auto& [letter, first, count] : runs) {
        // A run covers first to first + count - 1, so {T, 7500, 5000} ends at T000012499, priced
        // 20000 + 2499 = 22499.
        for (int i = first; i < first + count; ++i) {
            insert->bind(1, QStringLiteral("%1%2").arg(letter).arg(i, 9, 10, QLatin1Char('0')));
            insert->bind(2, QStringLiteral("職種%1").arg(i));
            insert->bind(3, QString::number(20000 + i % 10000));
            if (!insert->exec().ok())
                qFatal("insert failed");
        }
    }
    if (!transaction->commit().ok())
        qFatal("commit failed");
}

void DownloadFetchCheckAndReplace50MB(benchmark::State& state)
{
    QTemporaryDir folder;
    // The server runs in a thread of its own, as a remote server would cost
    // the program nothing.
    QThread serverThread;
    // The server has no parent, because moveToThread refuses an object that has one. It is deleted
    // through the thread's finished signal instead.
    auto* server = new LoopbackHttpServer;
    const QByteArray body(50 * 1024 * 1024, 'v');
    server->setFile(QStringLiteral("/vantro_download_tanka/std01/Tan.ktd"), body);
    server->moveToThread(&serverThread);
    QObject::connect(&serverThread, &QThread::finished, server, &QObject::deleteLater);
    serverThread.start();
    bool listening = false;
    // Listening must start in the server's own thread, which its sockets then belong to. The
    // blocking call waits for the result, so the captured reference stays valid and the base URL
    // is read only afterwards.
    QMetaObject::invokeMethod(server, [&] { listening = server->listen(); },
                              Qt::BlockingQueuedConnection);
    if (!listening)
        state.SkipWithError("cannot listen");
    const QString target = folder.filePath(QStringLiteral("Tan.ktd"));
    // An empty target is created so that even the first pass replaces an existing file.
    QFile(target).open(QIODevice::WriteOnly);
    net::NetTransfer inet;
    CNetService service;
    service.ctlInet(&inet);
    const QString address = server->baseUrl() + QStringLiteral("/vantro_download_tanka/std01/Tan.ktd");
    for (auto _ : state) {
        if (service.DownLoad_File_BinFile(address, target) != 0)
            state.SkipWithError(qPrintable(service.errmsg()));
    }
    if (QFileInfo(target).size() != body.size())
        state.SkipWithError("wrong size");
    state.SetBytesProcessed(state.iterations() * body.size());
    // The thread must have ended before its QThread object is destroyed, so wait follows quit.
    serverThread.quit();
    serverThread.wait();
}
BENCHMARK(DownloadFetchCheckAndReplace50MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void LabourSetOf5000IntoTanKtdOf20000(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString pristine = folder.filePath(QStringLiteral("pristine.ktd"));
    const QString target = folder.filePath(QStringLiteral("Tan.ktd"));
    const QString set = folder.filePath(QStringLiteral("set.ktd"));
    // 20,000 prices, 10,000 of them labour; the set reprices 2,500 of those
    // and brings 2,500 new ones.
    makePrices(pristine, {{u'T', 0, 10000}, {u'U', 0, 10000}});
    makePrices(set, {{u'T', 7500, 5000}});
    for (auto _ : state) {
        // Each pass needs the untouched copy; on a target already written, the 2,500 new codes
        // would be there already.
        state.PauseTiming();
        QFile::remove(target);
        QFile::copy(pristine, target);
        state.ResumeTiming();
        const KisotanDownload::WriteResult written = KisotanDownload::WriteRoumu(set, target);
        // The count has to cover repriced and new codes together, 2,500 + 2,500.
        if (!written.ok() || written.count != 5000)
            state.SkipWithError(qPrintable(written.message));
    }
}
BENCHMARK(LabourSetOf5000IntoTanKtdOf20000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    VrkDBIO::SetSharedPassword(Password);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
