/*
 * Times the work behind the unit-price sheet dialog on a large generated document: test run, going
 * back, creation, replacement and opening the window. One Job, made on first use, holds the
 * recalculated document, the input and the silent message service, and the benchmarks share it.
 * Those that change the document call Backup() first and put it back before the next iteration,
 * with the clock stopped unless the restoring is itself the subject. Prices come from
 * DocumentSource, which answers without a database.
 */
#include "bench/conditional/GeneratedJkd.h"
#include "bench/design/DesignDocuments.h"
#include "conditional/core/ClsJKT.h"
#include "conditional/core/CorvanSub.h"
#include "conditional/core/JKTEditCom.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/CVrkTanka.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/joken/JktSheetBuild.h"
#include "design/ui/joken/JokenInput.h"
#include "design/ui/joken/TankaRepl.h"
#include "design/ui/joken/frmVrkSekkeiJoken.h"
#include "job/core/CVrkKiteiIO.h"
#include "job/core/VrkDec.h"
#include "platform/msg/MessageService.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace designbench;

// Answers each message with vbOK and opens no window, so a benchmark cannot hang waiting for a
// click. Setting VRK_BENCH_MESSAGES prints the prompts to stderr, which helps to find out why a
// run failed.
class Silent final : public msg::MessageService
{
public:
    int show(const msg::Message& m) override
    {
        if (qEnvironmentVariableIsSet("VRK_BENCH_MESSAGES"))
            fprintf(stderr, "%s\n", qPrintable(m.prompt));
        return vbOK;
    }
};

// Pads to six digits: basicCode(21) is T000021. Shared by table() and operationRows(), so both
// name their prices in the same form.
QString basicCode(int i)
{
    return QStringLiteral("T%1").arg(i, 6, 10, QChar(u'0'));
}

// Prices the document already holds: the table's rows and the operation
// lines use the generated document's basic prices and machine losses of the
// generated Tan.jkd.
class DocumentSource : public JktBuild::PriceSource
{
public:
    // Accepts any code and hands it back in the price; like the other methods here it returns 0
    // whatever it is asked.
    qint32 basicPrice(const QString& code, CKisotan& price) override
    {
        price.CODE = code;
        price.HimokuCode = QStringLiteral("02");
        return 0;
    }
    qint32 constructionPrice(const QString& code, CSekou& price) override
    {
        price.CODE = code;
        return 0;
    }
    qint32 operationTitle(const QString& code, CorvanSub::KihonUntenTitleRec& title) override
    {
        title.code = code;
        title.meisyo = QStringLiteral("運転");
        return 0;
    }
    qint32 operationRows(const QString& code, QList<CorvanSub::KihonUntenDataRec>& rows) override
    {
        rows.clear();
        // Yields 16 basic prices, three QS codes at i = 4, 9 and 14, and a last row with an empty
        // code. 19 % 5 is 4 as well, so the test for 19 has to come first. Row 2 gets
        // basicCode(6), T000006.
        for (int i = 0; i < 20; ++i) {
            const QString item = i == 19     ? QString()
                                 : i % 5 == 4 ? QStringLiteral("QS%1").arg(i, 8, 10, QChar(u'0'))
                                              : basicCode(i * 3);
            rows.append({code, item, {}, QStringLiteral("名称"), {}, QStringLiteral("ｈ"),
                         QStringLiteral("1.5*a1"), {}});
        }
        return 0;
    }
    qint32 wageRatio(const QString&, double& ratio) override
    {
        ratio = 1;
        return 0;
    }
};

// 99 price rows (20 operation rows, 78 basic price rows, 諸雑費) and 60
// number variables.
std::shared_ptr<ClsJKT> table()
{
    auto t = std::make_shared<ClsJKT>();
    t->kno = 1;
    t->meisyo = QStringLiteral("生成表");
    t->Tani = QStringLiteral("m3");
    t->Ksuryo = 100;
    // The names a1 to a60 are the ones used by the row formulas below and by operationRows(), so
    // they must change together.
    for (int v = 1; v <= 60; ++v) {
        auto h = std::make_shared<ClsHGyo>();
        h->Kubun = JktHensuKind::SuchiNyuryoku;
        h->Title = QStringLiteral("条件%1").arg(v);
        h->ValName = QStringLiteral("a%1").arg(v);
        h->SyosuKeta = 2;
        h->Jogen = 99999;
        t->AddHensu(h);
    }
    for (int i = 1; i <= 99; ++i) {
        auto row = std::make_shared<ClsTGyo>();
        // The last row is tested first; of the others, the multiples of 5 from 5 to 95 become
        // operation rows and the rest basic prices.
        if (i == 99) {
            row->Kubun = JktRowKind::Syozappi;
            row->Shiki = QStringLiteral("3");
        } else if (i % 5 == 0) {
            row->Kubun = JktRowKind::Unten;
            row->TankaCode = QStringLiteral("QA%1").arg(i, 8, 10, QChar(u'0'));
            // i % 60 + 1 stays within 1 to 60, so the formula names a variable that exists; i = 60
            // wraps round to a1. For i = 5 it is 100/a6, and with a6 = 16 from answers() that
            // makes 6.25.
            row->Shiki = QStringLiteral("100/a%1").arg(i % 60 + 1);
        } else {
            row->Kubun = JktRowKind::Tanka;
            row->TankaCode = basicCode(i * 7);
            row->Shiki = QStringLiteral("a%1*0.1").arg(i % 60 + 1);
        }
        // Marks ten rows, 1, 11 and so on up to 91. None is a multiple of 5 or the last, so all
        // are basic price rows.
        if (i % 10 == 1)
            row->SyozappiRitu = QStringLiteral("○");
        t->AddTanka(row);
    }
    return t;
}

JktBuild::Answers answers()
{
    // One line for each of the 60 variables of table(), with values from 11 to 70. None is zero,
    // which the operation rows need because they divide by a variable.
    JktBuild::Answers a;
    for (int v = 1; v <= 60; ++v)
        a.lines.append({2, v, -1, QString::number(10 + v)});
    return a;
}

JktSheetBuild::Texts texts()
{
    JktSheetBuild::Texts t;
    t.meisyo = QStringLiteral("生成表");
    t.suryo = QStringLiteral("100");
    t.ksuryo = QStringLiteral("100");
    t.tani = QStringLiteral("m3");
    return t;
}

// The generated document of 2,000 sheets, recalculated, over empty job
// unit-price databases.
struct Job
{
    Job()
    {
        // Creates both databases with their tables but no prices; a failure ends the program
        // before anything is timed.
        for (const char* name : {"Tan.ktd", "Tan.std"}) {
            const QString file = QString::fromLatin1(name);
            auto database =
                db::Database::create(QDir(dir.path()).filePath(file), QStringLiteral("dozoruz"));
            if (!database || !database->executeScript(unitPriceScript(file + ".sql")).ok())
                qFatal("unit-price database %s", name);
        }
        // A reference to settings shared by the whole program, so they apply to each later
        // calculation. They are filled in before SetFormat() and before the document is made.
        KiteiRec& kit = VrkDec::gKit;
        kit.sketa = 2;
        kit.tketa = 0;
        kit.hstype = 0;
        kit.dep = 8;
        kit.SketaFlag = true;
        kit.TketaFlag = true;
        kit.TumiageFlag = 1;
        CVrkKiteiIO::SetFormat();
        JKTEditCom::CurCorvanFol = generated_jkd::Generated::instance().folder();
        CorvanSub::LoadSonryoTable();
        doc = makeCalcDocument(kSheets);
        doc.Title.kisotanfol = dir.path();
        doc.Title.sekotanfol = dir.path();
        doc.Title.corvanfol = generated_jkd::Generated::instance().folder();
        // Both sides are calculated once here, so the benchmarks start from a finished document
        // and not from a first calculation.
        if (doc.ReCalc(0, 0) != 0 || doc.ReCalc(1, 0) != 0)
            qFatal("recalculation: %s", qPrintable(doc.Func_errmsg()));
        // input keeps pointers to members of this object, so a Job must stay where it was built;
        // job() ensures that with a static.
        input.sekkei = &doc;
        input.Corvan = table();
        input.dbname = generated_jkd::Generated::instance().path();
        input.tanka = &sheet;
        sheet.sakuseikubun = 1;
    }

    // Builds the sheet from the given table, or from the generated one if other is null. work is
    // overwritten with a fresh copy of sheet first, so nothing of an earlier build is carried over
    // and sheet itself stays as it was. Answers and texts are made inside the call and count
    // towards the caller's time.
    JktSheetBuild::Result build(CVrkTanka& work, const ClsJKT* other = nullptr)
    {
        CVrkTanka fresh;
        VrkSekkeiCom::CopyTanka(sheet, fresh);
        work = fresh;
        return JktSheetBuild::Build(doc, 0, other ? *other : *input.Corvan, answers(), {}, texts(),
                                    source, work);
    }

    // Declared first and so destroyed last: the folder with the databases outlives the document
    // that refers to it.
    QTemporaryDir dir;
    CVrkSekkei doc;
    CVrkTanka sheet;
    JokenInput input;
    DocumentSource source;
    Silent silent;
    // Runs as a member initializer, after silent exists and before the constructor body, so
    // messages from the setup are already silenced. Keeps the service that was set before.
    msg::MessageService* previous = msg::setMessageService(&silent);
};

Job& job()
{
    // Built at the first call, which the benchmarks make ahead of their loops, so the costly setup
    // is not timed.
    static Job j;
    return j;
}

// 単価作成＞ to the display: build, registration on both sides, and the
// display's recalculation of side 0; of the generated table, or of another.
void testRun(benchmark::State& state, const ClsJKT* other = nullptr)
{
    Job& j = job();
    for (auto _ : state) {
        // Building registers prices in the shared document; without the backup and the untimed
        // Restore() below, each iteration would start from the results of the one before.
        j.input.Backup();
        CVrkTanka work;
        const auto result = j.build(work, other);
        j.doc.KaisoFukasa_Start = 1;
        if (result.result != 0 || j.doc.ReCalcSekkeiTanka(0, 0, work) != 0) {
            state.SkipWithError(qPrintable(QString::number(result.result) + result.message + j.doc.Func_errmsg()));
            // SkipWithError does not leave the loop by itself.
            break;
        }
        state.PauseTiming();
        j.input.Restore();
        state.ResumeTiming();
    }
}

void BM_TestRun(benchmark::State& state)
{
    testRun(state);
}
BENCHMARK(BM_TestRun)->Unit(benchmark::kMillisecond);

// The same with all 98 price rows marked for 諸雑費: the sheet's 諸雑費
// formula holds 98 terms.
void BM_TestRunAllMarked(benchmark::State& state)
{
    // A table of its own, so the marks do not reach the one in the shared input. Rows count from
    // 1, hence the closed upper bound.
    const auto marked = table();
    for (qint32 i = 1; i <= marked->TankaCnt(); ++i)
        if (marked->TankaGyo(i)->Kubun != JktRowKind::Syozappi)
            marked->TankaGyo(i)->SyozappiRitu = QStringLiteral("○");
    testRun(state, marked.get());
}
BENCHMARK(BM_TestRunAllMarked)->Unit(benchmark::kMillisecond);

// ＜戻る: the document's unit-price state put back.
void BM_Back(benchmark::State& state)
{
    Job& j = job();
    for (auto _ : state) {
        state.PauseTiming();
        // Backup and build run with the clock stopped: they only produce the state that the timed
        // Restore() has to undo.
        j.input.Backup();
        CVrkTanka work;
        if (j.build(work).result != 0) {
            state.SkipWithError("build");
            break;
        }
        state.ResumeTiming();
        j.input.Restore();
    }
}
BENCHMARK(BM_Back)->Unit(benchmark::kMillisecond);

// The create step: backup, build and registration, then the sheet command's
// recalculation of both sides.
void BM_Create(benchmark::State& state)
{
    Job& j = job();
    for (auto _ : state) {
        j.input.Backup();
        CVrkTanka work;
        QString message;
        const auto built = j.build(work);
        // Recalc runs only if the build gave 0. On failure one of the two messages explains the
        // cause, so both are joined.
        if (built.result != 0 || JktSheetBuild::Recalc(j.doc, work, message) != 0) {
            state.SkipWithError(qPrintable(built.message + message));
            break;
        }
        state.PauseTiming();
        j.input.Restore();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Create)->Unit(benchmark::kMillisecond);

// The replacement list of a sheet that uses construction prices nested four
// deep (every fifth row).
void BM_ReplList(benchmark::State& state)
{
    Job& j = job();
    const CVrkTanka& sheet = j.doc.fol[0].fol[0].tanka[0];
    for (auto _ : state) {
        QList<TankaRepl::Entry> entries;
        QString message;
        // An empty list counts as an error, since it would mean that the sheet uses no prices and
        // nothing was measured.
        if (TankaRepl::ListUsed(j.doc, sheet, entries, message) != 0 || entries.isEmpty())
            state.SkipWithError(qPrintable(message));
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(BM_ReplList)->Unit(benchmark::kMillisecond);

// The replacement's 単価作成＞: one basic price replaced on both sides, each
// side of the whole document recalculated.
void BM_ReplCreate(benchmark::State& state)
{
    Job& j = job();
    CVrkTanka sheet;
    // Copied before the loop, as the document's own sheet may change while its sides are
    // recalculated; each iteration takes its work sheet from this copy.
    VrkSekkeiCom::CopyTanka(j.doc.fol[0].fol[0].tanka[0], sheet);
    QList<TankaRepl::Entry> entries;
    QString message;
    if (TankaRepl::ListUsed(j.doc, sheet, entries, message) != 0 || entries.isEmpty()) {
        state.SkipWithError(qPrintable(message));
        return;
    }
    // Only the first entry is replaced; the list is prepared once and serves all iterations.
    entries[0].replaced = true;
    entries[0].newName = QStringLiteral("置換");
    entries[0].newTanka = QStringLiteral("1000");
    for (auto _ : state) {
        state.PauseTiming();
        j.input.Backup();
        CVrkTanka work;
        VrkSekkeiCom::CopyTanka(sheet, work);
        state.ResumeTiming();
        int status = j.doc.ReCalcSekkeiTanka(1, 0, work);
        // Each side is updated before it is recalculated. The first status other than 0 ends the
        // loop, so a failure on side 0 leaves side 1 untouched.
        for (int s = 0; s <= 1 && status == 0; ++s) {
            status = TankaRepl::Update(work, j.doc, s, entries, message);
            if (status == 0)
                status = j.doc.ReCalc(s, 0);
        }
        if (status != 0) {
            state.SkipWithError(qPrintable(message + j.doc.Func_errmsg()));
            break;
        }
        state.PauseTiming();
        // The whole document was recalculated here, not just one sheet, so it is put back by
        // RestoreRecalc(). That can fail, and the next iteration would then start from a wrong
        // state, so its result ends the run.
        const int restored = j.input.RestoreRecalc();
        state.ResumeTiming();
        if (restored != 0) {
            state.SkipWithError(qPrintable(j.input.restoreMessage()));
            break;
        }
    }
}
BENCHMARK(BM_ReplCreate)->Unit(benchmark::kMillisecond);

// The dialog opened on a sheet with answers to restore, shown.
void BM_DialogOpen(benchmark::State& state)
{
    Job& j = job();
    CVrkTanka answered;
    answered.sakuseikubun = 1;
    j.input.StoreAnswers(answered, texts(), -1, {});
    // The titles 条件1 to 条件60 are those of the variables in table() and the values 11 to 70 those
    // of answers(), so the stored lines fit the table the dialog is opened with.
    for (int v = 1; v <= 60; ++v)
        answered.JKTParam.gyo.append(
            {2, QStringLiteral("条件%1").arg(v), 102, QString(), QString::number(10 + v)});
    for (auto _ : state) {
        frmVrkSekkeiJoken dialog;
        // The input is filled in before show(). The document and the answered sheet are passed as
        // pointers and outlive the dialog, which is built and destroyed within each timed
        // iteration.
        dialog.input.sekkei = &j.doc;
        dialog.input.Corvan = j.input.Corvan;
        dialog.input.dbname = j.input.dbname;
        dialog.input.tanka = &answered;
        dialog.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dialog.answers());
        dialog.hide();
    }
}
BENCHMARK(BM_DialogOpen)->Unit(benchmark::kMillisecond);

} // namespace
