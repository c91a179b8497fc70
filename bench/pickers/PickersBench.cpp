#include "design/ui/frmVrkKosyuYogo.h"
#include "job/core/VrkDec.h"
#include "platform/db/Database.h"
#include "platform/ui/FileColumnsFit.h"
#include "pricelib/core/CVrkBunrui.h"
#include "pricelib/ui/frmVrkBunrui.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <benchmark/benchmark.h>

namespace {

const QString kPassword = QStringLiteral("dozoruz");

QString script(const QString& relative)
{
    QFile file(QStringLiteral(VRK_SOURCE_DIR "/bench/pickers/") + relative);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing script %s", qPrintable(relative));
    return QString::fromUtf8(file.readAll());
}

// A Bunrui.tb whose three trees hold 50 large, 500 middle and 1,500 small
// classes each: 2,050 entries a tree.
const QString& bigBunrui()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("Bunrui.tb"));
        auto database = db::Database::create(file, kPassword);
        if (!database || !database->executeScript(script("../../data/bunrui/schema.sql")).ok())
            qFatal("cannot make Bunrui.tb");
        auto transaction = database->transaction();
        for (const char* tree : {"基礎単価", "施工単価", "建設物価"}) {
            const QString name = QString::fromUtf8(tree);
            for (int a = 1; a <= 50; ++a) {
                (void)database->execute(
                    QStringLiteral("INSERT INTO %1大分類 (区分1, 名称) VALUES (?1, ?2)").arg(name),
                    {a, QStringLiteral("大分類%1").arg(a)});
                for (int b = 1; b <= 10; ++b) {
                    (void)database->execute(
                        QStringLiteral(
                            "INSERT INTO %1中分類 (区分1, 区分2, 名称) VALUES (?1, ?2, ?3)")
                            .arg(name),
                        {a, b, QStringLiteral("中分類%1-%2").arg(a).arg(b)});
                    for (int c = 1; c <= 3; ++c)
                        (void)database->execute(
                            QStringLiteral("INSERT INTO %1小分類 (区分1, 区分2, 区分3, 名称) "
                                           "VALUES (?1, ?2, ?3, ?4)")
                                .arg(name),
                            {a, b, c, QStringLiteral("小分類%1-%2-%3").arg(a).arg(b).arg(c)});
                }
            }
        }
        if (!transaction->commit().ok())
            qFatal("cannot fill Bunrui.tb");
        return file;
    }();
    return path;
}

// The classification dialog opening in select mode with a six-digit
// classification deep in the 施工単価 tree selected.
void BM_BunruiDialogOpensWithSelection(benchmark::State& state)
{
    CVrkBunrui bunrui;
    bunrui.Filename(bigBunrui());
    bunrui.pass(kPassword);
    if (!bunrui.Read().ok())
        qFatal("cannot read Bunrui.tb");
    for (auto _ : state) {
        frmVrkBunrui form;
        form.FormMode = 1;
        form.BunruiType = 1;
        form.DispFlags = 7;
        form.Kubun = QStringLiteral("480903");
        form.Bunrui = &bunrui;
        form.show();
        QApplication::processEvents();
        if (form.Kubun != QStringLiteral("480903"))
            state.SkipWithError("classification not selected");
        form.hide();
    }
}
BENCHMARK(BM_BunruiDialogOpensWithSelection)->Unit(benchmark::kMillisecond);

// A 10,000-term dictionary spread over every letter of the chart.
void makeDictionary(const QString& path)
{
    auto database = db::Database::create(path);
    if (!database || !database->executeScript(script("../../data/kosyuyogo/schema.sql")).ok())
        qFatal("cannot make KosyuYogo.tb");
    QStringList letters;
    for (int column = 0; column < frmVrkKosyuYogo::Columns; ++column)
        for (int row = 0; row < frmVrkKosyuYogo::Rows; ++row)
            letters << frmVrkKosyuYogo::CellLetters(column, row);
    auto transaction = database->transaction();
    for (int i = 0; i < 10'000; ++i) {
        const QString kana = letters.at(i % letters.size()) + QStringLiteral("こう%1").arg(i);
        (void)database->execute(QStringLiteral("INSERT INTO 工種用語 VALUES (?1, ?2)"),
                                {kana, QStringLiteral("工種%1").arg(i)});
    }
    if (!transaction->commit().ok())
        qFatal("cannot fill KosyuYogo.tb");
}

// A click on a chart cell until the list shows its terms; the cells は and か
// take turns, so each click reads.
void BM_KosyuYogoCellLists(benchmark::State& state)
{
    static QTemporaryDir client;
    VrkDec::gCliPath = client.path();
    static const bool made = [] {
        makeDictionary(client.filePath(QStringLiteral("KosyuYogo.tb")));
        return true;
    }();
    (void)made;
    frmVrkKosyuYogo form;
    form.Mode = 0;
    form.show();
    QApplication::processEvents();
    auto* chart = form.findChild<QTableWidget*>(QStringLiteral("tblKana"));
    auto* list = form.findChild<QListWidget*>(QStringLiteral("lstYogo"));
    int turn = 0;
    qint64 listed = 0;
    for (auto _ : state) {
        const int column = (turn++ % 2) ? 5 : 1;
        QTableWidgetItem* cell = chart->item(0, frmVrkKosyuYogo::Columns - 1 - column);
        QTest::mouseClick(chart->viewport(), Qt::LeftButton, {},
                          chart->visualItemRect(cell).center());
        listed += list->count();
    }
    state.counters["terms"] = benchmark::Counter(double(listed) / double(turn));
    form.hide();
}
BENCHMARK(BM_KosyuYogoCellLists)->Unit(benchmark::kMillisecond);

// A folder of 10,000 workbooks of sizes from bytes to megabytes, as a
// folder of reports grows over the years.
const QString& tenThousandFiles()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        for (int i = 0; i < 10'000; ++i) {
            QFile file(
                folder.filePath(QStringLiteral("設計書_%1.xlsx").arg(i, 5, 10, QChar(u'0'))));
            if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(i % 7) * 300'007 + i))
                qFatal("cannot make the folder of files");
        }
        return folder.path();
    }();
    return path;
}

// Qt's chooser, as Excel出力 opens it, going to the folder of 10,000 files:
// from the folder set until its list holds every file and what came with the
// last of them has been handled; without the column fit (0) and with it (1).
// The CPU figure is the main thread's, where the list is shown and fitted;
// the chooser reads the folder on a thread of its own.
void BM_ChooserShowsTenThousandFiles(benchmark::State& state)
{
    const QString& folder = tenThousandFiles();
    const bool fitted = state.range(0) == 1;
    for (auto _ : state) {
        QFileDialog chooser(nullptr, QStringLiteral("Excel出力"));
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        chooser.setNameFilter(QStringLiteral("Excelﾌｧｲﾙ (*.xlsx)"));
        chooser.show();
        QApplication::processEvents();
        auto* list = chooser.findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* files = list ? qobject_cast<QFileSystemModel*>(list->model()) : nullptr;
        if (!files) {
            state.SkipWithError("no list of files");
            break;
        }
        if (fitted)
            new ui::FileColumnsFit(list);
        QEventLoop loop;
        const auto listed = [&] {
            if (files->rowCount(list->rootIndex()) == 10'000)
                loop.quit();
        };
        QObject::connect(files, &QFileSystemModel::directoryLoaded, &loop, listed);
        QObject::connect(files, &QAbstractItemModel::rowsInserted, &loop, listed);
        QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
        chooser.setDirectory(folder);
        loop.exec();
        QApplication::processEvents();
        if (files->rowCount(list->rootIndex()) != 10'000)
            state.SkipWithError("the folder's files were not listed");
        chooser.hide();
    }
}
BENCHMARK(BM_ChooserShowsTenThousandFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
