#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "platform/text/Cp932.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyedTree.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/Interface.h"
#include "pricelib/ui/ExploreEditing.h"
#include "pricelib/ui/ExploreMerge.h"
#include "pricelib/ui/KTListData.h"
#include "pricelib/ui/SFlagRun.h"
#include "pricelib/ui/frmKTList.h"
#include "pricelib/ui/frmVrkExplore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

const QString Password = QStringLiteral("dozoruz");

// Messages are answered with their default button and otherwise ignored.
class SilentMessages final : public msg::MessageService
{
public:
    int show(const msg::Message&) override { return vbOK; }
};

QString script(const QString& name)
{
    QFile file(QStringLiteral(VRK_SOURCE_DIR "/data/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void makeDb(const QString& path, const QString& schema, const QString& rows)
{
    auto created = db::Database::create(path, Password);
    if (!created)
        qFatal("%s", qPrintable(created.error().text));
    for (const QString& sql : {script(schema), rows}) {
        const db::Error error = created->executeScript(sql);
        if (!error.ok())
            qFatal("%s", qPrintable(error.text));
    }
}

void writeText(const QString& path, const QString& text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text::toCp932(text));
}

// 20,000 basic prices (or as many as asked), a quarter under each of T, U, V
// and W; 10,000 construction prices of 20 rows each (15 basic, 5
// construction), 1,000 under each of A to J; a conditional database of 3,000
// detail rows.
class Folder
{
public:
    explicit Folder(int basic = 20000)
    {
        const QString base = dir.path();
        for (const char* sub : {"Kisotan", "Sekotan", "Corvan", "Sys", "Cli"})
            QDir(base).mkpath(QString::fromLatin1(sub));
        makeDb(ktd(), QStringLiteral("unitprice/Tan.ktd.sql"),
               QStringLiteral(R"(
            WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < LAST)
            INSERT INTO D_基礎単価 (単価管理番号, コード, 分類, 名称, 規格, 単位, 単価, 摘要, 費目)
            SELECT 0, char(84 + i / QUARTER) || printf('%09d', i), printf('%02d', i % 50),
                   '資材名称' || i, '規格' || (i % 97), 'm3', (i * 37) % 100000,
                   '摘要' || (i % 13), '01' FROM n;)")
                   .replace(QStringLiteral("LAST"), QString::number(basic - 1))
                   .replace(QStringLiteral("QUARTER"), QString::number(basic / 4)));
        makeDb(std_(), QStringLiteral("unitprice/Tan.std.sql"), QStringLiteral(R"(
            WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9999)
            INSERT INTO D_施工単価H (単価管理番号, コード, 分類, 名称, 規格, 単位, 単価, 数量, 総額)
            SELECT 0, char(65 + i / 1000) || printf('%09d', i), printf('%02d', i % 40),
                   '施工名称' || i, '規格' || (i % 31), 'm2', '1,234', '10', '12,340' FROM n;
            WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199999)
            INSERT INTO D_施工単価G (単価管理番号, 行番号, 親コード, コード, 名称, 単位, 数量)
            SELECT 0, i % 20 + 1, char(65 + (i / 20) / 1000) || printf('%09d', i / 20),
                   CASE WHEN i % 20 < 15
                        THEN char(84 + ((i / 20 * 15 + i % 20) % 20000) / 5000)
                             || printf('%09d', (i / 20 * 15 + i % 20) % 20000)
                        ELSE char(65 + ((i / 20 + (i % 20) * 7) % 10000) / 1000)
                             || printf('%09d', (i / 20 + (i % 20) * 7) % 10000) END,
                   '行', 'm3', '1' FROM n;)"));
        makeDb(jkd(), QStringLiteral("conditional/Tan.jkd.sql"), QStringLiteral(R"(
            WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999)
            INSERT INTO 条件単価表明細 (管理番号, 行管理番号, 単価コード)
            SELECT i / 10, i % 10,
                   CASE WHEN i < 1500 THEN char(65 + ((i * 3) % 10000) / 1000)
                                           || printf('%09d', (i * 3) % 10000)
                        ELSE char(84 + ((i * 7) % 20000) / 5000) || printf('%09d', (i * 7) % 20000)
                   END FROM n;)"));
        writeText(sini(), QStringLiteral("[CodeTable]\r\nT=労務\r\nA=土工\r\n"));
        writeText(path("Sys/Bunrui.tb"), QString());
        writeText(cini(), QStringLiteral("[既定値2]\r\n階層深さ=3\r\n[単価エクスプローラ]\r\n"
                                         "施工単価コード=B000001500\r\n"));
        writeText(path("Cli/TaniMei.tb"), QStringLiteral("m3\r\n"));
        writeText(path("Cli/Tekiyo.tb"), QString());
        writeText(tinf(), QStringLiteral("1,1,\"標準\",\"%1\",\"%2\",\"%3\"\r\n")
                              .arg(path("Corvan"), path("Sekotan"), path("Kisotan")));
    }

    QString path(const QString& relative) const { return dir.path() + u'/' + relative; }
    QString ktd() const { return path(QStringLiteral("Kisotan/Tan.ktd")); }
    QString std_() const { return path(QStringLiteral("Sekotan/Tan.std")); }
    QString jkd() const { return path(QStringLiteral("Corvan/Tan.jkd")); }
    QString sini() const { return path(QStringLiteral("Sys/Vrk.ini")); }
    QString cini() const { return path(QStringLiteral("Cli/vrk5cli.ini")); }
    QString tinf() const { return path(QStringLiteral("Cli/TanFol.inf")); }

    QTemporaryDir dir;
};

Folder& folder()
{
    static Folder made;
    return made;
}

Folder& folderOf100000()
{
    static Folder made(100000);
    return made;
}

db::Database open(const QString& path, bool readOnly = false)
{
    const QString connect = QStringLiteral(";pwd=") + Password;
    auto opened =
        readOnly ? db::Database::openReadOnly(path, connect) : db::Database::open(path, connect);
    if (!opened)
        qFatal("%s", qPrintable(opened.error().text));
    return std::move(*opened);
}

// From the call to a shown window with the tree and the remembered code's
// list selected; the window is closed as soon as it shows.
void BM_ExploreDoModalToShownWindow(benchmark::State& state)
{
    SilentMessages silent;
    msg::ScopedMessageService scoped(&silent);
    Folder& f = folder();
    for (auto _ : state) {
        Interface object;
        object.Sini = f.sini();
        object.CIni = f.cini();
        object.Tinf = f.tinf();
        object.TbPathA = f.path(QStringLiteral("Sys"));
        object.TbPathC = f.path(QStringLiteral("Cli"));
        object.pass0 = object.pass1 = object.pass2 = Password;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* window = qobject_cast<frmVrkExplore*>(QApplication::activeModalWidget());
            if (window && window->isVisible() && window->grid()) {
                state.PauseTiming();
                if (window->controller.ListCnt() != 1000)
                    state.SkipWithError("the remembered code's list is not on show");
                poll.stop();
                window->close();
            }
        });
        poll.start();
        CVrkKitei kit;
        if (!object.ExploreDoModal(&kit, f.ktd(), f.std_(), QString(), f.jkd(), 1, 181))
            state.SkipWithError("the explorer did not open");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExploreDoModalToShownWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

struct ShownExplorer
{
    // Fitted as every window opens its lists, or, for the comparison, with
    // the list's fitting turned off.
    explicit ShownExplorer(bool fitted = true, Folder& f = folder())
        : db0(open(f.ktd())), db1(open(f.std_())), db3(open(f.jkd(), true))
    {
        window = std::make_unique<frmVrkExplore>();
        window->controller.TanMode = 1;
        window->controller.flags = 181;
        window->controller.db0 = &db0;
        window->controller.db1 = &db1;
        window->controller.db3 = &db3;
        window->controller.kit = &kit;
        kit.SetFormat();
        window->Initialise();
        window->grid()->setFitsToContent(fitted);
        window->show();
    }
    void click(const QString& key)
    {
        window->controller.CurKey.clear();
        window->NodeClick(window->tree()->node(key));
    }

    CVrkKitei kit;
    db::Database db0;
    db::Database db1;
    db::Database db3;
    std::unique_ptr<frmVrkExplore> window;
};

// A list filled and shown: read, filled into the grid, fitted (unless the
// explorer's fitting is off), first row selected and drawn.
void showList(benchmark::State& state, ShownExplorer& shown, const QString& key, int rows)
{
    shown.click(key);
    QApplication::processEvents();
    if (shown.window->controller.ListCnt() != rows)
        state.SkipWithError("wrong row count");
}

// A letter node of 5,000 basic prices.
void BM_LetterNode5000(benchmark::State& state)
{
    ShownExplorer shown;
    for (auto _ : state)
        showList(state, shown, QStringLiteral("$T"), 5000);
}
BENCHMARK(BM_LetterNode5000)->Unit(benchmark::kMillisecond);

// "全て" of 20,000 basic prices.
void BM_AllBasic20000(benchmark::State& state)
{
    ShownExplorer shown;
    for (auto _ : state)
        showList(state, shown, QStringLiteral("$KISOTAN_ALL"), 20000);
}
BENCHMARK(BM_AllBasic20000)->Unit(benchmark::kMillisecond);

// "全て" of 100,000 basic prices.
void BM_AllBasic100000(benchmark::State& state)
{
    ShownExplorer shown(true, folderOf100000());
    for (auto _ : state)
        showList(state, shown, QStringLiteral("$KISOTAN_ALL"), 100000);
}
BENCHMARK(BM_AllBasic100000)->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;

// Runs the work on an explorer that fits its list and one that does not,
// taking turns so that the machine's load falls on both alike, each taking
// the first place every other time: the counters give each one's mean time
// and the fitted over the unfitted. The work returns the time it spent on
// what is measured.
template <typename Work> void fittedBesideUnfitted(benchmark::State& state, Work work)
{
    ShownExplorer fitted(true);
    ShownExplorer unfitted(false);
    Clock::duration fittedTime{};
    Clock::duration unfittedTime{};
    qint64 turn = 0;
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            const bool fit = (turn + i) % 2 == 0;
            (fit ? fittedTime : unfittedTime) += work(fit ? fitted : unfitted);
        }
        ++turn;
    }
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / double(state.iterations());
    };
    state.counters["fitted_ms"] = ms(fittedTime);
    state.counters["unfitted_ms"] = ms(unfittedTime);
    state.counters["ratio"] = ms(fittedTime) / ms(unfittedTime);
}

// The same lists filled side by side by an explorer that fits its list and
// one that does not. Argument 0 the letter node of 5,000, 1 "全て" of 20,000.
void BM_FittedBesideUnfitted(benchmark::State& state)
{
    const bool all = state.range(0) == 1;
    const QString key = all ? QStringLiteral("$KISOTAN_ALL") : QStringLiteral("$T");
    const int rows = all ? 20000 : 5000;
    fittedBesideUnfitted(state, [&](ShownExplorer& shown) {
        const auto start = Clock::now();
        showList(state, shown, key, rows);
        return Clock::now() - start;
    });
}
BENCHMARK(BM_FittedBesideUnfitted)
    ->ArgName("all")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Pages down a list by clicks on the scroll bar, each page drawn. Kept out of
// line so that an instruction count can take it alone: callgrind's
// --toggle-collect='*pageDown*' counts the pages of both lists and nothing
// else.
[[gnu::noinline]] void pageDown(Grid& grid, int pages)
{
    QScrollBar* bar = grid.verticalScrollBar();
    for (int page = 0; page < pages; ++page) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QApplication::processEvents();
    }
}

// Paging down "全て" of 20,000 basic prices by clicks on the scroll bar, 100
// pages, in an explorer that widens its columns for the rows paged to and
// one that does not; each list is filled afresh, untimed, before its pages.
void BM_PagedFittedBesideUnfitted(benchmark::State& state)
{
    fittedBesideUnfitted(state, [&](ShownExplorer& shown) {
        state.PauseTiming();
        showList(state, shown, QStringLiteral("$KISOTAN_ALL"), 20000);
        state.ResumeTiming();
        const auto start = Clock::now();
        pageDown(*shown.window->grid(), 100);
        return Clock::now() - start;
    });
}
BENCHMARK(BM_PagedFittedBesideUnfitted)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Reading the 20,000 rows alone, without the grid.
void BM_AllBasic20000ReadOnly(benchmark::State& state)
{
    ShownExplorer shown;
    ExploreController& controller = shown.window->controller;
    for (auto _ : state) {
        controller.CurKey.clear();
        controller.NodeClick(QStringLiteral("$KISOTAN_ALL"), QStringLiteral("全て"));
    }
}
BENCHMARK(BM_AllBasic20000ReadOnly)->Unit(benchmark::kMillisecond);

// A text search of 名称, 規格 and 摘要 over 20,000 rows that finds nothing, on a
// list just filled (nothing folded yet).
void BM_TextSearch20000(benchmark::State& state)
{
    ShownExplorer shown;
    ExploreController& controller = shown.window->controller;
    for (auto _ : state) {
        state.PauseTiming();
        // A list read afresh: nothing of it folded for comparing yet.
        controller.CurKey.clear();
        controller.NodeClick(QStringLiteral("$KISOTAN_ALL"), QStringLiteral("全て"));
        state.ResumeTiming();
        const int row = controller.findRow(1, 20000, 9, QStringLiteral("どこにもない"));
        benchmark::DoNotOptimize(row);
    }
}
BENCHMARK(BM_TextSearch20000)->Unit(benchmark::kMillisecond);

// A usage-flag run at depth 3 over the whole folder.
void BM_UsageFlagsDepth3(benchmark::State& state)
{
    SilentMessages silent;
    msg::ScopedMessageService scoped(&silent);
    db::Database db0 = open(folder().ktd());
    db::Database db1 = open(folder().std_());
    db::Database db3 = open(folder().jkd(), true);
    SFlagRun run;
    run.db0 = &db0;
    run.db1 = &db1;
    run.db3 = &db3;
    run.pass = Password;
    run.Tinf = folder().tinf();
    run.sTandep = 3;
    if (!run.LoadSets())
        state.SkipWithError("no set");
    for (auto _ : state) {
        if (!run.ApplyFlags(true, {}))
            state.SkipWithError("the run failed");
    }
    state.counters["codes"] = run.gathered();
}
BENCHMARK(BM_UsageFlagsDepth3)->Unit(benchmark::kMillisecond)->Iterations(3);

// Saving an edited construction price of 99 rows (header, rows and the 区分
// of the prices they name, one transaction) and reading its letter's list
// again.
void BM_SaveSekou99RowsAndRefresh(benchmark::State& state)
{
    ShownExplorer shown;
    CSekou dat;
    dat.setDb(&shown.db1);
    const QString code = QStringLiteral("A000000001");
    if (!dat.GetTanka(code))
        state.SkipWithError("no price");
    while (dat.gyo.size() < 99)
        dat.gyo.append(dat.gyo.at(dat.gyo.size() % 20));
    int n = 0;
    for (auto _ : state) {
        dat.Name = QStringLiteral("施工名称") + QString::number(++n);
        QString msg;
        if (ExploreEditing::SaveSekou(shown.db1, dat, code, ExploreEditing::SaveMode::Edit,
                                      folder().ktd(), QStringLiteral(";pwd=") + Password, msg) != 0)
            state.SkipWithError(qPrintable(msg));
        shown.click(QStringLiteral("$A"));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SaveSekou99RowsAndRefresh)->Unit(benchmark::kMillisecond);

// Deleting 500 selected basic prices: every code checked against the
// conditional tables, the construction rows and its used flag first.
void BM_Delete500Basic(benchmark::State& state)
{
    db::Database db0 = open(folder().ktd());
    db::Database db1 = open(folder().std_());
    db::Database db3 = open(folder().jkd(), true);
    QStringList codes;
    for (int i = 0; i < 500; ++i)
        codes.append(QStringLiteral("Y%1").arg(i, 9, 10, QLatin1Char('0')));
    for (auto _ : state) {
        state.PauseTiming();
        if (!db0
                 .executeScript(QStringLiteral(
                     "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 499)"
                     " INSERT INTO D_基礎単価 (単価管理番号, コード, 名称) SELECT g, 'Y' || "
                     "printf('%09d', i), '削除' FROM n, (SELECT 0 AS g UNION ALL SELECT 1);"))
                 .ok())
            state.SkipWithError("fill");
        state.ResumeTiming();
        QString used;
        QString msg;
        if (ExploreEditing::FindUsed(db3, db1, db0, 1, codes, used, msg) != 0 || !used.isEmpty())
            state.SkipWithError("check");
        if (ExploreEditing::DeleteCodes(db0, 1, codes, msg) != 0)
            state.SkipWithError(qPrintable(msg));
    }
}
BENCHMARK(BM_Delete500Basic)->Unit(benchmark::kMillisecond);

// Merging 2,000 construction prices (20 rows each) from a second folder over
// the prices of the same codes.
void BM_Merge2000Construction(benchmark::State& state)
{
    static Folder second;
    db::Database destination = open(folder().std_());
    db::Database source = open(second.std_(), true);
    QStringList codes;
    for (int i = 2000; i < 4000; ++i)
        codes.append(QString(QChar(u'A' + i / 1000)) +
                     QStringLiteral("%1").arg(i, 9, 10, QLatin1Char('0')));
    for (auto _ : state) {
        QString msg;
        if (ExploreMerge::MergeSelected(destination, source, 3, codes, true, msg) != 2000)
            state.SkipWithError(qPrintable(msg));
    }
}
BENCHMARK(BM_Merge2000Construction)->Unit(benchmark::kMillisecond)->Iterations(5);

// The bulk entry opening on the 20,000 basic prices: all eight letters read
// and the first letter's 5,000 rows shown.
void BM_BulkEntryOpen20000(benchmark::State& state)
{
    db::Database db0 = open(folder().ktd());
    for (auto _ : state) {
        frmKTList window;
        window.db0 = &db0;
        window.Sini = folder().sini();
        window.startLetter = 1;
        window.show();
        QApplication::processEvents();
        if (window.grid()->maxRows() != 5000)
            state.SkipWithError("wrong row count");
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BulkEntryOpen20000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Writing 5,000 changed prices.
void BM_BulkEntryWrite5000(benchmark::State& state)
{
    db::Database db0 = open(folder().ktd());
    KTListData data;
    data.Load(db0);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++n;
        for (int row = 1; row <= 5000; ++row)
            (void)data.setPrice(2, row, QString::number(row + n));
        state.ResumeTiming();
        QString msg;
        if (data.Write(db0, msg) != 0)
            state.SkipWithError(qPrintable(msg));
    }
}
BENCHMARK(BM_BulkEntryWrite5000)->Unit(benchmark::kMillisecond);

} // namespace
