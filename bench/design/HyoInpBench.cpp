#include "bench/design/DesignDocuments.h"
#include "design/core/SekkeiHyoInp.h"
#include "design/core/SekkeiHyoStore.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/kosei/frmVrkSekkeisyoKosei.h"
#include "design/ui/tableinput/frmVrkSekkeiHyoInp.h"
#include "job/core/CVrkKiteiIO.h"
#include "job/core/VrkDec.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace SekkeiHyoInp;

// Answers every question with its default button, quietly.
class DefaultAnswers : public msg::MessageService
{
public:
    int show(const msg::Message& message) override { return message.defaultResult(); }
};

// A job whose document the table-input editor can open: the skeleton's
// fixed folders and, above them, 100 folders of 20 sheets each (作成区分 4
// and 5 alternately) under five 工事区分, or for the structure editor 300
// folders over the same 2,000 sheets.
struct HyoJob
{
    explicit HyoJob(int folders)
    {
        qputenv("VRK_WINDIR", root.path().toUtf8());
        qputenv("VRK_PROGDIR", root.path().toUtf8());
        VrkDec::InitPaths();
        QDir().mkpath(VrkDec::gCliPath);
        const QString folder = dir.path();
        designbench::makeJob(QDir(folder).filePath(QStringLiteral("job.qe5")));
        auto list = db::Database::create(QDir(folder).filePath(QStringLiteral("VrkKoji.lst")),
                                         QStringLiteral("dozoruz"));
        if (!list ||
            !list->executeScript(designbench::schema(QStringLiteral("kojilist.sql"))).ok() ||
            !list->execute(
                     QStringLiteral("INSERT INTO 工事一覧 (保存名, 工事価格) VALUES ('job', 0)"))
                 .ok())
            qFatal("job list");
        KiteiRec& kit = VrkDec::gKit;
        kit.sketa = 3;
        kit.SketaFlag = true;
        kit.zeiritu = 10;
        CVrkKiteiIO::SetFormat();
        CVrkKojiTitle title;
        title.KojiFol = folder;
        title.KojiHozonmei = QStringLiteral("job");
        title.Kojimei = QStringLiteral("性能測定工事");
        if (title.WriteTitle() != 0)
            qFatal("title: %s", qPrintable(title.msg));

        Table rows;
        const int perKubun = folders / 5;
        int sheet = 0;
        for (int f = 0; f < folders; ++f) {
            Row level;
            if (f % perKubun == 0) {
                level.cell(1) = QStringLiteral("工事区分%1").arg(f / perKubun + 1);
                rows.push_back(level);
                level = Row();
            }
            level.cell(2) = QStringLiteral("工種%1").arg(f + 1);
            rows.push_back(level);
            const int count = designbench::kSheets / folders + (f < designbench::kSheets % folders);
            for (int s = 0; s < count; ++s, ++sheet) {
                Row r;
                r.cell(4) = QStringLiteral("単価%1").arg(sheet + 1);
                r.cell(5) = QStringLiteral("規格");
                r.cell(ColSuryo) = QStringLiteral("12.5");
                r.cell(ColTani) = QStringLiteral("m3");
                r.cell(ColTanka) = QStringLiteral("3,400");
                r.cell(ColKingaku) = QStringLiteral("42,500");
                r.cell(11) = r.cell(ColSuryo);
                r.cell(12) = r.cell(ColTanka);
                r.cell(13) = r.cell(ColKingaku);
                rows.push_back(r);
            }
        }
        SekkeiHyoStore store(folder, QStringLiteral("job"));
        if (store.ReadHyoData() != SekkeiHyoStore::Read)
            qFatal("read");
        // The fixed folders of the skeleton, after the generated ones.
        for (const Folder& f : store.folders()) {
            if (f.kubun == 1)
                continue;
            Row r;
            r.cell(f.level) = f.title;
            r.fixed = f.editflg == 0;
            rows.push_back(r);
        }
        Folders all = GetHyoFromGrid(rows, false);
        QString description;
        if (!store.WriteHyoData(all, 0, 0, description))
            qFatal("write: %s", qPrintable(description));
        // Half the sheets are market prices, as the tree window leaves them.
        auto database = db::Database::open(QDir(folder).filePath(QStringLiteral("job.qe5")),
                                           QStringLiteral(";pwd=dozoruz"));
        if (!database ||
            !database
                 ->execute(QStringLiteral("UPDATE \"1位の単価ヘッダ\" SET 作成区分 = 4 "
                                          "WHERE no % 2 = 0"))
                 .ok())
            qFatal("market prices");
    }

    QTemporaryDir root;
    QTemporaryDir dir;
};

HyoJob& hyoJob()
{
    static HyoJob shared(100);
    return shared;
}

HyoJob& koseiJob()
{
    static HyoJob shared(300);
    return shared;
}

std::unique_ptr<frmVrkSekkeiHyoInp> openHyo()
{
    auto window = std::make_unique<frmVrkSekkeiHyoInp>(nullptr, SekkeiWindows());
    if (!window->Open(hyoJob().dir.path(), QStringLiteral("job")))
        qFatal("open");
    window->show();
    QApplication::processEvents();
    return window;
}

// From the read of the job to the window shown with its totals.
void BM_HyoInpOpen(benchmark::State& state)
{
    DefaultAnswers answers;
    const msg::ScopedMessageService scoped(&answers);
    hyoJob();
    for (auto _ : state) {
        auto window = openHyo();
        benchmark::DoNotOptimize(window->ss->maxRows());
        state.PauseTiming();
        window->close();
        window.reset();
        state.ResumeTiming();
    }
}

// The structure check and the totals, run after every edit.
void BM_HyoInpCheckAndTotals(benchmark::State& state)
{
    DefaultAnswers answers;
    const msg::ScopedMessageService scoped(&answers);
    auto window = openHyo();
    for (auto _ : state)
        window->DispKingaku();
    window->close();
}

// The grid row of the sheet of that name; 0 when none.
int rowOfSheet(const Grid& grid, const QString& name)
{
    for (int r = 1; r <= grid.maxRows(); ++r) {
        if (grid.text(4, r) == name)
            return r;
    }
    return 0;
}

// The totals after one sheet's 金額 has changed, as after the cell rules of
// an edit: the changed row read again, the check and the sums.
void BM_HyoInpTotalsAfterEdit(benchmark::State& state)
{
    DefaultAnswers answers;
    const msg::ScopedMessageService scoped(&answers);
    auto window = openHyo();
    Grid& grid = *window->ss;
    const int row = rowOfSheet(grid, QStringLiteral("単価1000"));
    bool other = false;
    for (auto _ : state) {
        other = !other;
        grid.setText(ColKingaku, row, other ? QStringLiteral("42,840") : QStringLiteral("42,500"));
        window->DispKingaku();
    }
    if (window->lblKojiKin->text().isEmpty())
        state.SkipWithError("no totals");
    // Destroyed unclosed: the shared job is not saved.
}

// A 数量 typed and left as the user enters it: the totals at the end of the
// edit, the cell's rules with the amount, and the totals again; then the
// next row's cell is left unchanged on the way back.
void BM_HyoInpTypedQuantity(benchmark::State& state)
{
    DefaultAnswers answers;
    const msg::ScopedMessageService scoped(&answers);
    auto window = openHyo();
    Grid& grid = *window->ss;
    const int row = rowOfSheet(grid, QStringLiteral("単価1"));
    bool other = false;
    for (auto _ : state) {
        grid.setActiveCell(ColSuryo, row);
        grid.setEditMode(true);
        auto* line = qobject_cast<QLineEdit*>(grid.activeEditor());
        if (!line) {
            state.SkipWithError("no editor");
            break;
        }
        other = !other;
        line->setText(other ? QStringLiteral("12.6") : QStringLiteral("12.5"));
        grid.setEditMode(false);
        grid.setActiveCell(ColSuryo, row + 1);
    }
    if (grid.text(ColKingaku, row) != QStringLiteral("42,500") &&
        grid.text(ColKingaku, row) != QStringLiteral("42,840"))
        state.SkipWithError("amount not computed");
    // Destroyed unclosed: the shared job is not saved.
}

// ﾃﾞｰﾀ保存: check, rebuild from the grid, rewrite both tables, title and job
// list.
void BM_HyoInpSave(benchmark::State& state)
{
    DefaultAnswers answers;
    const msg::ScopedMessageService scoped(&answers);
    auto window = openHyo();
    for (auto _ : state) {
        window->mnuHozon_Click();
        if (!window->isSaved())
            state.SkipWithError("not saved");
    }
    window->close();
}

std::unique_ptr<frmVrkSekkeisyoKosei> openKosei()
{
    auto window = std::make_unique<frmVrkSekkeisyoKosei>(nullptr, SekkeiWindows());
    if (!window->Open(koseiJob().dir.path(), QStringLiteral("job")))
        qFatal("open");
    window->show();
    QApplication::processEvents();
    return window;
}

void BM_KoseiOpen(benchmark::State& state)
{
    DefaultAnswers answers;
    const msg::ScopedMessageService scoped(&answers);
    koseiJob();
    for (auto _ : state) {
        auto window = openKosei();
        benchmark::DoNotOptimize(window->ss->maxRows());
        state.PauseTiming();
        window->close();
        window.reset();
        state.ResumeTiming();
    }
}

// A folder inserted at the top renumbers every folder, and every sheet is
// hung under its folder's new number; the next round takes it out again,
// which moves every sheet back.
void BM_KoseiSaveReparenting(benchmark::State& state)
{
    SekkeiHyoStore store(koseiJob().dir.path(), QStringLiteral("job"));
    if (!store.ReadKoseiData())
        qFatal("read");
    const QString title = QStringLiteral("追加区分");
    for (auto _ : state) {
        Table grid = KoseiRowsOf(store.folders());
        if (!grid.empty() && grid.front().cell(1) == title) {
            grid.erase(grid.begin());
        } else {
            Row added;
            added.cell(1) = title;
            grid.insert(grid.begin(), added);
        }
        QString description;
        if (!store.WriteKoseiData(GetKoseiFromGrid(grid), description))
            state.SkipWithError(qPrintable(description));
        state.PauseTiming();
        if (!store.ReadKoseiData())
            qFatal("read");
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_HyoInpOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HyoInpCheckAndTotals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HyoInpTotalsAfterEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HyoInpTypedQuantity)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HyoInpSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KoseiOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KoseiSaveReparenting)->Unit(benchmark::kMillisecond);
