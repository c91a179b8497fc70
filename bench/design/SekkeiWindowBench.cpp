#include "base/core/VrkDBIO.h"
#include "bench/design/DesignDocuments.h"
#include "design/core/SekkeiFolderEdit.h"
#include "design/core/SekkeiRecalcJournal.h"
#include "design/core/SekkeiSearch.h"
#include "design/ui/window/CVRKTvw.h"
#include "design/ui/window/frmVrkRecalcParam.h"
#include "design/ui/window/frmVrkSekkeiGyoAdd.h"
#include "design/ui/window/frmVrkSekkeiKosyuSel.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "design/ui/window/frmVrkSekkeiNew.h"
#include "design/ui/window/frmVrkSekkeiSuryoInput.h"
#include "job/core/CVrkKiteiIO.h"
#include "job/core/VrkDec.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyedTree.h"
#include "pricelib/core/Interface.h"
#include "pricemaint/core/PriceAdoption.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItem>

#include <benchmark/benchmark.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace {

using namespace designbench;

// The full-size document (2,000 sheets of 25 rows on both sides, 3,000 job
// unit prices) saved as a job with its title, overhead rows, job list and
// empty unit-price databases, in a system root of its own.
struct WindowJob
{
    WindowJob()
    {
        qputenv("VRK_WINDIR", root.path().toUtf8());
        qputenv("VRK_PROGDIR", root.path().toUtf8());
        VrkDec::InitPaths();
        QDir().mkpath(VrkDec::gCliPath);

        setCalculationKit();
        CVrkSekkei doc = makeJobFolder(dir.path(), kSheets, QStringLiteral("性能測定工事"));
        if (doc.WriteSekkei() != 0)
            qFatal("write: %s", qPrintable(doc.Func_errmsg()));
    }

    std::unique_ptr<frmVrkSekkeiMain> open() const
    {
        auto window = std::make_unique<frmVrkSekkeiMain>(nullptr, SekkeiWindows());
        if (!window->Open(dir.path(), QStringLiteral("job")))
            qFatal("open");
        window->show();
        QApplication::processEvents();
        return window;
    }

    QTemporaryDir root;
    QTemporaryDir dir;
};

WindowJob& job()
{
    static WindowJob shared;
    return shared;
}

QString sheetKey(int s)
{
    return QStringLiteral("1/%1/%2_").arg(s / kSheetsPerFolder + 1).arg(s % kSheetsPerFolder + 1);
}

void select(frmVrkSekkeiMain& window, int s)
{
    window.treeWrapper()->SelectNode(window.tvwTree->node(sheetKey(s)));
}

// From FormShow's read of the job to the window shown with its tree open.
void BM_FormShowToShown(benchmark::State& state)
{
    WindowJob& j = job();
    for (auto _ : state) {
        auto window = j.open();
        benchmark::DoNotOptimize(window->tvwTree->topLevelItemCount());
        state.PauseTiming();
        window->close();
        window.reset();
        state.ResumeTiming();
    }
}

// A click on another sheet: the shown sheet is stored, the new one shown.
void BM_SelectSheet(benchmark::State& state)
{
    auto window = job().open();
    int s = 0;
    for (auto _ : state) {
        select(*window, s);
        s = (s + 37) % kSheets;
    }
    window->state().flgDataChanged = false;
    window->close();
}

// 変更・予算 chosen while no sheet was changed on it yet: every sheet gets its
// 当初 side first.
void BM_SwitchToHen(benchmark::State& state)
{
    auto window = job().open();
    select(*window, 5);
    for (auto _ : state) {
        state.PauseTiming();
        window->optS[0]->click();
        for (CVrkFol& folder : window->state().sekkei.fol[0].fol)
            for (CVrkTanka& sheet : folder.tanka)
                sheet.flgHenko = false;
        // What the window frees after showing the side, as its event loop would.
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
        window->optS[1]->click();
    }
    window->state().flgDataChanged = false;
    window->close();
}

// The save sequence up to its commit; the compaction is measured apart.
void BM_SaveUpToCommit(benchmark::State& state)
{
    auto window = job().open();
    select(*window, 5);
    window->state().compactJob = [](QString&) {
        return 0;
    };
    for (auto _ : state) {
        if (window->state().SaveSekkeisyo() != 0)
            state.SkipWithError("save failed");
    }
    window->state().flgDataChanged = false;
    window->close();
}

// A job of a given number of sheets in a folder of its own, with its
// document at hand in two forms: as the document is made (every sheet's
// figures empty, which no recalculation leaves) and as its rows give it.
struct SizedJob
{
    explicit SizedJob(int sheets)
    {
        stale = makeJobFolder(dir.path(), sheets, QString());
        fresh = stale;
        if (fresh.ReCalc(0, 0) != 0 || fresh.ReCalc(1, 0) != 0)
            qFatal("recalculation: %s", qPrintable(fresh.Func_errmsg()));
    }

    void store(bool asMade)
    {
        CVrkSekkei& doc = asMade ? stale : fresh;
        if (doc.WriteSekkei() != 0)
            qFatal("write: %s", qPrintable(doc.Func_errmsg()));
    }

    QTemporaryDir dir;
    CVrkSekkei stale;
    CVrkSekkei fresh;
};

SizedJob& sizedJob(int sheets)
{
    // The system root the window's job set up.
    (void)job();
    static std::map<int, std::unique_ptr<SizedJob>> jobs;
    std::unique_ptr<SizedJob>& at = jobs[sheets];
    if (!at)
        at = std::make_unique<SizedJob>(sheets);
    return *at;
}

// The save sequence up to its commit of a job of n sheets read afresh: one
// stored as its rows give it, which asks nothing, and one stored with every
// sheet's figures empty, whose recalculation changes every figure shown, so
// that the question before the store names them all (answered はい, its text
// going to stderr). Both grow with the document, the question with it.
void BM_SaveBySize(benchmark::State& state)
{
    const int sheets = int(state.range(0));
    const bool asMade = state.range(1) != 0;
    SizedJob& j = sizedJob(sheets);
    for (auto _ : state) {
        state.PauseTiming();
        j.store(asMade);
        SekkeiMainController controller;
        if (!controller.Load(j.dir.path(), QStringLiteral("job")))
            qFatal("open");
        controller.compactJob = [](QString&) {
            return 0;
        };
        state.ResumeTiming();
        if (controller.SaveSekkeisyo() != 0)
            state.SkipWithError("save failed");
    }
}

// The parts the question before a save adds to it, on a job of n sheets read
// afresh: the recalculation of both sides with the journal of what it
// replaces beside it, against the same without (the job stored as its rows
// give it keeps nothing in it); and the naming of what a job as made (every
// figure changed) has kept there, which forms a figure only where its stored
// text changed and stops forming whole sheets past the first ten.
void BM_SaveRecalcWithJournal(benchmark::State& state)
{
    const int sheets = int(state.range(0));
    const bool kept = state.range(1) != 0;
    SizedJob& j = sizedJob(sheets);
    j.store(false);
    for (auto _ : state) {
        state.PauseTiming();
        CVrkSekkei doc;
        doc.Title = j.fresh.Title;
        doc.setKojiFol(j.dir.path());
        doc.setKojiHozonmei(QStringLiteral("job"));
        if (doc.ReadSekkei() != 0)
            qFatal("read");
        state.ResumeTiming();
        SekkeiRecalcJournal journal;
        const int status = kept ? (doc.ReCalc(0, 0, journal) | doc.ReCalc(1, 0, journal))
                                : (doc.ReCalc(0, 0) | doc.ReCalc(1, 0));
        if (status != 0 || !journal.isEmpty())
            state.SkipWithError("recalculation failed or changed figures");
    }
}

void BM_SaveNameChanges(benchmark::State& state)
{
    const int sheets = int(state.range(0));
    const bool asMade = state.range(1) != 0;
    SizedJob& j = sizedJob(sheets);
    j.store(asMade);
    CVrkSekkei doc;
    doc.Title = j.fresh.Title;
    doc.setKojiFol(j.dir.path());
    doc.setKojiHozonmei(QStringLiteral("job"));
    if (doc.ReadSekkei() != 0)
        qFatal("read");
    SekkeiRecalcJournal journal;
    journal.noteShownTotals(doc, 0);
    journal.noteShownTotals(doc, 1);
    if (doc.ReCalc(0, 0, journal) != 0 || doc.ReCalc(1, 0, journal) != 0)
        qFatal("recalculation");
    qsizetype listed = 0;
    for (auto _ : state)
        listed = journal.changes(doc).size();
    if ((listed != 0) != asMade)
        state.SkipWithError("unexpected changes");
}

void BM_CompactJob(benchmark::State& state)
{
    WindowJob& j = job();
    for (auto _ : state) {
        QString description;
        if (VrkDBIO::CompactDB(2, j.dir.path(), QStringLiteral("job"), description) != 0)
            state.SkipWithError("compaction failed");
    }
}

// The whole document with texts in every row, as a search meets it.
CVrkSekkei searchDocument()
{
    CVrkSekkei doc = makeCalcDocument(kSheets);
    int n = 0;
    for (CVrkFol& folder : doc.fol[0].fol)
        for (CVrkTanka& sheet : folder.tanka) {
            sheet.Kikaku = QStringLiteral("Ｈ＝２．０ｍ　ｺﾝｸﾘｰﾄ");
            sheet.Tekiyo = QStringLiteral("週休２日補正");
            for (CVrkTankaGyo& row : sheet.Gen.gyo) {
                row.meisyo = QStringLiteral("普通作業員%1").arg(++n);
                row.Kikaku = QStringLiteral("バックホウ　山積0.8m3");
                row.Tekiyo = QStringLiteral("ＤＩＤ区間なし");
            }
        }
    return doc;
}

// A search step over every sheet that finds nothing, forward and backward.
void BM_SearchNoHit(benchmark::State& state)
{
    const CVrkSekkei doc = searchDocument();
    CVrkSearchString query;
    query.SearchString = QStringLiteral("見つからない語");
    query.houkou = int(state.range(0));
    query.flgT_Header = query.flgT_Meisai = 1;
    query.flgK_Meisyo = query.flgK_Kikaku = query.flgK_Tekiyo = 1;
    for (auto _ : state) {
        if (sekkeisearch::find(doc, 0, query, {}))
            state.SkipWithError("unexpected hit");
    }
}

// 下へ移動 of the top folder holding every sheet: the move and the rebuilt
// tree.
void BM_MoveTopFolder(benchmark::State& state)
{
    auto window = job().open();
    CVrkSekkei& doc = window->state().sekkei;
    doc.fol[0].editflg = 1;
    doc.fol[0].Kubun = 1;
    CVrkFol other;
    other.Title = QStringLiteral("工事区分２");
    other.Level = 1;
    other.editflg = 1;
    other.folflg = 1;
    doc.fol.append(other);
    window->treeWrapper()->DispSekkeisyoTree();
    int at = 1;
    for (auto _ : state) {
        state.PauseTiming();
        window->treeWrapper()->SelectNode(window->tvwTree->node(QStringLiteral("%1/").arg(at)));
        state.ResumeTiming();
        (at == 1 ? window->mnuEditF_Next : window->mnuEditF_Prior)->trigger();
        at = 3 - at;
    }
    if (doc.fol.size() != 2)
        state.SkipWithError("move failed");
    window->state().flgDataChanged = false;
    window->close();
}

// DispFol of a folder of 200 sheets.
void BM_DispFol200(benchmark::State& state)
{
    auto window = job().open();
    CVrkFol folder;
    folder.Title = QStringLiteral("種別");
    for (int f = 0; f < 10; ++f)
        folder.tanka += window->state().sekkei.fol[0].fol[f].tanka;
    for (auto _ : state)
        window->DispFol(*window->ssF, folder, 0);
    if (window->ssF->maxRows() != 200)
        state.SkipWithError("rows");
    window->close();
}

// 工事全体の再計算 of the shown side, from the dialog's OK to the closing
// message (which goes to stderr here). Kept out of line so that an
// instruction count can take it alone: callgrind's
// --toggle-collect='*recalcShownSide*' counts the command and nothing else.
[[gnu::noinline]] void recalcShownSide(QAction* recalc)
{
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<frmVrkRecalcParam*>(QApplication::activeModalWidget()))
            dialog->cmdOK[0]->click();
    });
    recalc->trigger();
}

void recalcWholeSide(frmVrkSekkeiMain& window, benchmark::State& state)
{
    select(window, 5);
    QAction* recalc = window.findChild<QAction*>(QStringLiteral("mnuOptReCalc"));
    for (auto _ : state)
        recalcShownSide(recalc);
    window.state().flgDataChanged = false;
    window.close();
}

void BM_RecalcWholeSide(benchmark::State& state)
{
    recalcWholeSide(*job().open(), state);
}

// Leaving 数量: reformatted, then 金額 derived from it.
void BM_LeaveSuryo(benchmark::State& state)
{
    auto window = job().open();
    select(*window, 5);
    int n = 0;
    for (auto _ : state) {
        window->txtSuryo->setText(QString::number(100 + (++n % 50)) + QStringLiteral(".25"));
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(window->txtSuryo, &leave);
    }
    if (window->lblKingaku->text().isEmpty())
        state.SkipWithError("no amount");
    window->state().flgDataChanged = false;
    window->close();
}

// Answers the modal dialogs a command opens, one step per dialog, in order.
class Answers
{
public:
    explicit Answers(std::deque<std::function<void(QDialog*)>> steps) : steps_(std::move(steps))
    {
        tick();
    }
    ~Answers() { steps_.clear(); }

private:
    void tick()
    {
        QTimer::singleShot(0, [this] {
            if (steps_.empty())
                return;
            tick();
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            auto step = std::move(steps_.front());
            steps_.pop_front();
            step(dialog);
        });
    }

    std::deque<std::function<void(QDialog*)>> steps_;
};

CVrkTanka& sheetAt(frmVrkSekkeiMain& window, int s)
{
    return window.state().sekkei.fol[0].fol[s / kSheetsPerFolder].tanka[s % kSheetsPerFolder];
}

// 行追加 of a 諸雑費 row, recalculated and shown again; the row goes again
// between turns.
void BM_AddRow(benchmark::State& state)
{
    auto window = job().open();
    select(*window, 5);
    for (auto _ : state) {
        Answers answers({[](QDialog* d) {
            auto* f = static_cast<frmVrkSekkeiGyoAdd*>(d);
            f->optK[2]->click();
            f->cmdOK[0]->click();
        }});
        window->cmdTankaGyo[0]->click();
        state.PauseTiming();
        if (sheetAt(*window, 5).Gen.gyo.size() != kRows + 1)
            state.SkipWithError("not added");
        sheetAt(*window, 5).Gen.gyo.removeLast();
        window->DispTanka(*window->ssT, sheetAt(*window, 5), 0);
        state.ResumeTiming();
    }
    window->state().flgDataChanged = false;
    window->close();
}

// 行削除 of the last row (guard, calculation, display); a row is put back
// between turns.
void BM_DeleteRow(benchmark::State& state)
{
    auto window = job().open();
    select(*window, 5);
    const CVrkTankaGyo spare = sheetAt(*window, 5).Gen.gyo[5];
    for (auto _ : state) {
        state.PauseTiming();
        sheetAt(*window, 5).Gen.gyo.append(spare);
        window->DispTanka(*window->ssT, sheetAt(*window, 5), 0);
        window->ssT->setActiveCell(2, kRows + 1);
        state.ResumeTiming();
        // The question goes to stderr and is answered OK.
        window->cmdTankaGyo[2]->click();
    }
    if (sheetAt(*window, 5).Gen.gyo.size() != kRows)
        state.SkipWithError("not deleted");
    window->state().flgDataChanged = false;
    window->close();
}

// Row 6 down and back up (guard, calculation, display).
void BM_MoveRow(benchmark::State& state)
{
    auto window = job().open();
    select(*window, 5);
    int at = 6;
    for (auto _ : state) {
        state.PauseTiming();
        window->ssT->setActiveCell(2, at);
        state.ResumeTiming();
        window->cmdTankaGyo[at == 6 ? 4 : 3]->click();
        at = at == 6 ? 7 : 6;
    }
    if (window->ssT->activeRow() != at)
        state.SkipWithError("not moved");
    window->state().flgDataChanged = false;
    window->close();
}

// 単価新規作成 of a sheet from a 25-row construction price whose first row
// nests four deep: explorer, quantity dialog, fetch, both sides computed,
// the new node shown.
void BM_NewConstructionSheet(benchmark::State& state)
{
    auto window = job().open();
    CVrkSekkei& doc = window->state().sekkei;
    CSekou picked;
    picked.Attrib = 1;
    picked.CODE = QStringLiteral("A900000");
    picked.Name = QStringLiteral("法面工");
    picked.Tani = QStringLiteral("m2");
    picked.amount = QStringLiteral("10");
    for (int r = 0; r < kRows; ++r) {
        CGyo g;
        g.CODE = r == 0 ? doc.SekouTanGen[0].Sekou.CODE : doc.KisoTanGen[r].kisotan.CODE;
        g.amount = QStringLiteral("1.5");
        picked.gyo.append(g);
    }
    Interface::setExplorer([picked](Interface& object, const Interface::ExploreCall&) {
        object.RtStatus = GCRTVAL_OK;
        object.tanka = picked;
        return true;
    });
    // Untimed without a state.
    const auto make = [&window](benchmark::State* state) {
        if (state)
            state->PauseTiming();
        window->treeWrapper()->SelectNode(window->tvwTree->node(QStringLiteral("1/3/")));
        // The folder is shown before the user picks the command.
        QApplication::processEvents();
        if (state)
            state->ResumeTiming();
        Answers answers({[](QDialog* d) { static_cast<frmVrkSekkeiNew*>(d)->cmdMake[1]->click(); },
                         [](QDialog* d) {
                             auto* f = static_cast<frmVrkSekkeiSuryoInput*>(d);
                             f->txt->setText(QStringLiteral("5"));
                             f->cmdOK[0]->click();
                         }});
        window->mnuEditT_New->trigger();
        // Up to the new sheet drawn.
        if (state)
            QApplication::processEvents();
    };
    // The first command after opening also gives every 当初 side to
    // 変更・予算, which BM_SwitchToHen measures; the runs below are the ones
    // after it.
    make(nullptr);
    for (auto _ : state)
        make(&state);
    if (doc.fol[0].fol[2].tanka.size() <= kSheetsPerFolder + 1)
        state.SkipWithError("nothing made");
    Interface::setExplorer({});
    window->state().flgDataChanged = false;
    window->close();
}

// 複写 of a sheet into its own folder, from the picker's OK to the copy shown.
void BM_CopySheet(benchmark::State& state)
{
    auto window = job().open();
    // Untimed without a state.
    const auto copy = [&window](benchmark::State* state) {
        if (state)
            state->PauseTiming();
        select(*window, 45);
        // The sheet is shown before the user picks the command.
        QApplication::processEvents();
        if (state)
            state->ResumeTiming();
        Answers answers({[](QDialog* d) {
            auto* f = static_cast<frmVrkSekkeiKosyuSel*>(d);
            f->tvwTree->selectNode(f->tvwTree->node(QStringLiteral("1/4/")));
            f->cmdOK0->click();
        }});
        window->mnuEditT_Copy->trigger();
        // Up to the copy drawn.
        if (state)
            QApplication::processEvents();
    };
    // As for a new sheet: the first command after opening copies every
    // 当初 side onto 変更・予算 as well.
    copy(nullptr);
    for (auto _ : state)
        copy(&state);
    if (window->state().sekkei.fol[0].fol[3].tanka.size() <= kSheetsPerFolder + 1)
        state.SkipWithError("nothing copied");
    window->state().flgDataChanged = false;
    window->close();
}

// 下へ移動 and 上へ移動 of a sheet in turn.
void BM_MoveSheet(benchmark::State& state)
{
    auto window = job().open();
    select(*window, 65);
    bool down = true;
    for (auto _ : state) {
        (down ? window->mnuEditT_Next : window->mnuEditT_Prior)->trigger();
        down = !down;
    }
    if (window->state().CurFolIdx.value(2) != (down ? 6 : 7))
        state.SkipWithError("not moved");
    window->state().flgDataChanged = false;
    window->close();
}

// A job of 4,000 sheets every one of which uses the basic price T000000 in
// its second row, and sheet 5 alone T900000 in its third, stored as its rows
// give it, opened in the window with a 基礎単価の編集 that puts in another
// price.
struct SharedPriceJob
{
    SharedPriceJob()
    {
        (void)job();
        CVrkSekkei doc = makeJobFolder(dir.path(), kSheetsShared, QString());
        int s = 0;
        for (CVrkFol& folder : doc.fol[0].fol) {
            for (CVrkTanka& sheet : folder.tanka) {
                for (CVrkTankaS* side : {&sheet.Gen, &sheet.Hen}) {
                    side->gyo[1].Code = QStringLiteral("T000000");
                    if (s == 5)
                        side->gyo[2].Code = kOwnPrice;
                }
                ++s;
            }
        }
        for (QList<CVrkKisoTan>* basics : {&doc.KisoTanGen, &doc.KisoTanHen}) {
            CVrkKisoTan own = basics->first();
            own.kisotan.CODE = kOwnPrice;
            basics->append(own);
        }
        if (doc.ReCalc(0, 0) != 0 || doc.ReCalc(1, 0) != 0 || doc.WriteSekkei() != 0)
            qFatal("shared price job: %s", qPrintable(doc.Func_errmsg()));
    }

    // checked: 基礎単価の編集's OK tries the price on the sheets first, as
    // the program's editor does, before it takes it.
    std::unique_ptr<frmVrkSekkeiMain> open(int& turn, bool checked = false) const
    {
        SekkeiWindows windows;
        windows.add(SekkeiWindows::Id::frmVrkKisotanEdit, [&turn, checked](
                                                              QWidget*, SekkeiWindows::Call& call) {
            const int side = call.sekkei->Sekkeikubun == 1 ? 1 : 0;
            QList<CVrkKisoTan>& basics =
                side == 1 ? call.sekkei->KisoTanHen : call.sekkei->KisoTanGen;
            CKisotan edited = basics[call.index - 1].kisotan;
            edited.tanka = QString::number(1200 + ++turn);
            if (checked &&
                !PriceAdoption::basicRefusal(*call.sekkei, side, call.index, edited).isEmpty())
                return 0;
            basics[call.index - 1].kisotan = edited;
            return 1;
        });
        // 単価修正 is offered with both editors there.
        windows.add(SekkeiWindows::Id::frmVrkSekou,
                    [](QWidget*, SekkeiWindows::Call&) { return 7; });
        auto window = std::make_unique<frmVrkSekkeiMain>(nullptr, windows);
        if (!window->Open(dir.path(), QStringLiteral("job")))
            qFatal("open");
        window->show();
        QApplication::processEvents();
        return window;
    }

    static constexpr int kSheetsShared = 4'000;
    static inline const QString kOwnPrice = QStringLiteral("T900000");
    QTemporaryDir dir;
};

SharedPriceJob& sharedPriceJob()
{
    static SharedPriceJob shared;
    return shared;
}

// 単価修正 of the row's price.
void editPrice(frmVrkSekkeiMain& window, int row)
{
    window.ssT->setActiveCell(2, row);
    window.cmdTankaGyo[6]->click();
}

// The same, timed. Kept out of line so that an instruction count can take it
// alone: callgrind's --toggle-collect='*editRowPrice*' counts the timed
// commands and nothing else.
[[gnu::noinline]] void editRowPrice(frmVrkSekkeiMain& window, int row)
{
    editPrice(window, row);
}

// 単価修正 → 基礎単価の編集 of a basic price every sheet of the 4,000-sheet
// job uses: the price taken, every sheet, the folder sums and 直工計 priced
// again, and the sheet shown again; against 工事全体の再計算 of the same side
// (BM_RecalcSharedJobWholeSide). The first command's check of the side
// (which finds it sound) runs before the timing.
void BM_RecalcAfterSharedPriceEdit(benchmark::State& state)
{
    int turn = 0;
    auto window = sharedPriceJob().open(turn);
    select(*window, 5);
    editPrice(*window, 2);
    const QString before = window->state().sekkei.cyokkoGen;
    for (auto _ : state)
        editRowPrice(*window, 2);
    if (window->state().sekkei.cyokkoGen == before)
        state.SkipWithError("直工計 did not follow the price");
    window->state().flgDataChanged = false;
    window->close();
}

// 単価修正 → 基礎単価の編集 of the basic price only sheet 5 of the same job
// uses: that sheet, the folder sums and 直工計 priced again, and the sheet
// shown again; to stay far below 工事全体の再計算 of the side
// (BM_RecalcSharedJobWholeSide). later 0: the first command after opening, in
// a window opened afresh for each (the first command's check of the side
// included); 1: a later one. checked 1: the editor's OK tries the price on
// the sheets that use it before it is taken.
void BM_OneSheetPriceEdit(benchmark::State& state)
{
    const bool later = state.range(0) != 0;
    const bool checked = state.range(1) != 0;
    int turn = 0;
    std::unique_ptr<frmVrkSekkeiMain> window;
    const auto close = [&window] {
        window->state().flgDataChanged = false;
        window->close();
        window.reset();
    };
    const auto open = [&] {
        window = sharedPriceJob().open(turn, checked);
        select(*window, 5);
    };
    if (later) {
        open();
        editPrice(*window, 3);
    }
    QString cyokko;
    for (auto _ : state) {
        if (!later) {
            state.PauseTiming();
            if (window)
                close();
            open();
            cyokko = window->state().sekkei.cyokkoGen;
            state.ResumeTiming();
        }
        editRowPrice(*window, 3);
    }
    const CVrkTankaGyo& row = sheetAt(*window, 5).Gen.gyo[2];
    if (row.Code != SharedPriceJob::kOwnPrice || row.tanka != QString::number(1200 + turn) ||
        (!later && window->state().sekkei.cyokkoGen == cyokko))
        state.SkipWithError("the sheet or 直工計 did not follow the price");
    close();
}

void BM_RecalcSharedJobWholeSide(benchmark::State& state)
{
    int turn = 0;
    recalcWholeSide(*sharedPriceJob().open(turn), state);
}

// The 4,000-sheet job designed 当初 only, every 変更 side following 当初:
// 基礎単価の編集 of the price every sheet uses on 当初, then 当初設計／変更・予算
// and 変更・予算 chosen, which makes every 変更 side 当初 whole again at the
// new price; against 工事全体の再計算 of one side
// (BM_RecalcSharedJobWholeSide). Only the switch is timed.
// Kept out of line so that an instruction count can take it alone:
// callgrind's --toggle-collect='*showHen*' counts the switch and nothing
// else.
[[gnu::noinline]] void showHen(frmVrkSekkeiMain& window)
{
    window.optS[1]->click();
}

void BM_SwitchToHenAfterTojoPriceEdit(benchmark::State& state)
{
    int turn = 0;
    auto window = sharedPriceJob().open(turn);
    CVrkSekkei& doc = window->state().sekkei;
    select(*window, 5);
    for (auto _ : state) {
        state.PauseTiming();
        window->optS[0]->click();
        doc.sekkeitaisyo = 0;
        for (CVrkFol& folder : doc.fol[0].fol)
            for (CVrkTanka& sheet : folder.tanka)
                sheet.flgHenko = false;
        editPrice(*window, 2);
        window->mnuOptTaisyo[1]->trigger();
        // What the window frees after showing the side, as its event loop would.
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
        showHen(*window);
    }
    if (doc.cyokkoGen.isEmpty() ||
        sekkeifolder::documentTotals(doc, 1).cyokko != sekkeifolder::documentTotals(doc, 0).cyokko)
        state.SkipWithError("変更 is not 当初 at its new price");
    window->state().flgDataChanged = false;
    window->close();
}

} // namespace

BENCHMARK(BM_RecalcAfterSharedPriceEdit)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RecalcSharedJobWholeSide)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SwitchToHenAfterTojoPriceEdit)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OneSheetPriceEdit)
    ->ArgNames({"later", "checked"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_AddRow)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_DeleteRow)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_MoveRow)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_NewConstructionSheet)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CopySheet)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MoveSheet)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK(BM_SearchNoHit)->Arg(1)->Arg(-1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveTopFolder)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DispFol200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecalcWholeSide)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LeaveSuryo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormShowToShown)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SelectSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchToHen)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SaveUpToCommit)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CompactJob)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaveRecalcWithJournal)
    ->ArgsProduct({{1'000, 4'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_SaveNameChanges)
    ->ArgsProduct({{1'000, 2'000, 4'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBySize)
    ->ArgsProduct({{1'000, 2'000, 4'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
