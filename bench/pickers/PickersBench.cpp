#include "design/ui/frmVrkKosyuYogo.h"
#include "job/core/VrkDec.h"
#include "platform/db/Database.h"
#include "pricelib/core/CVrkBunrui.h"
#include "pricelib/ui/frmVrkBunrui.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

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
                        QStringLiteral("INSERT INTO %1中分類 (区分1, 区分2, 名称) VALUES (?1, ?2, ?3)")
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
    if (!database ||
        !database->executeScript(script("../../data/kosyuyogo/schema.sql")).ok())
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

} // namespace
