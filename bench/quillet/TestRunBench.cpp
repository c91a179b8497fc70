#include "apps/Quillet/testrun/frmJKTTestRun.h"
#include "apps/Quillet/testrun/frmJKTTestRunDisp.h"
#include "base/core/VrkDBIO.h"
#include "bench/support/QuietMessages.h"
#include "conditional/core/ClsJKT.h"
#include "conditional/core/CorvanSub.h"
#include "conditional/core/JKTEditCom.h"
#include "job/core/VrkDec.h"
#include "platform/db/Database.h"
#include "platform/ui/Grid.h"
#include "pricelib/core/RowFormulaCore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// The table: operation rows, other rows and the misc row, as many as a
// sheet's row formulas hold, so that the build's lump sums can be priced.
constexpr int Operations = 80;
constexpr int Rows = RowFormulaRecord::MaxRows;

void check(const db::Error& e)
{
    if (!e.ok())
        qFatal("making the starter folders: %s", qUtf8Printable(e.text));
}

// The starter price books in three folders, with an operation table of 20
// lines (12 labour, 2 fuel, 5 machine losses in ｈ and 日, a misc line) for
// each operation row added to the conditional one; made once per run.
class Starter
{
public:
    static Starter& instance()
    {
        static Starter starter;
        return starter;
    }

    QString folder(const char* name) const { return dir_.path() + u'/' + QLatin1String(name); }

private:
    Starter()
    {
        JKTEditCom::InitJktCom();
        // The program reads its defaults at start; the construction prices a
        // build uses are read as deep as an installation's defaults allow.
        VrkDec::gKit.dep = 8;
        for (const auto& [name, file, scripts] :
             {std::tuple{"Kisotan", "Tan.ktd",
                         QStringList{"unitprice/Tan.ktd.sql", "unitprice/Tan.ktd.sample.sql"}},
              std::tuple{"Sekotan", "Tan.std",
                         QStringList{"unitprice/Tan.std.sql", "unitprice/Tan.std.sample.sql"}},
              std::tuple{
                  "Corvan", "Tan.jkd",
                  QStringList{"conditional/Tan.jkd.sql", "conditional/Tan.jkd.sample.sql"}}}) {
            QDir().mkpath(folder(name));
            auto created = db::Database::create(folder(name) + u'/' + QLatin1String(file),
                                                VrkDBIO::SharedPassword());
            if (!created)
                qFatal("cannot create %s", file);
            for (const QString& script : scripts) {
                QFile f(QStringLiteral(VRK_SOURCE_DIR "/data/") + script);
                if (!f.open(QIODevice::ReadOnly))
                    qFatal("missing %s", qUtf8Printable(script));
                check(created->executeScript(QString::fromUtf8(f.readAll())));
            }
            if (QLatin1String(name) == QLatin1String("Corvan"))
                addOperations(*created);
        }
        JKTEditCom::CurKisotanFol = folder("Kisotan");
        JKTEditCom::CurSekotanFol = folder("Sekotan");
        JKTEditCom::CurCorvanFol = folder("Corvan");
        CorvanSub::LoadSonryoTable();
    }

    static void addOperations(db::Database& d)
    {
        auto t = d.transaction();
        auto title = d.prepare(
            QStringLiteral("INSERT INTO 基本運転タイトル VALUES (?1, '運転', 'ベンチ', '日', '')"));
        auto line = d.prepare(
            QStringLiteral("INSERT INTO 基本運転データ VALUES (?1, ?2, '', ?3, '', ?4, ?5, '')"));
        const QStringList machines{"QS00000010", "QS00000050", "QS00000020", "QS00000030",
                                   "QS00000010"};
        const QStringList units{"ｈ", "ｈ", "日", "ｈ", "ｈ"};
        for (int k = 1; k <= Operations; ++k) {
            const QString code = QStringLiteral("QA1%1").arg(k, 7, 10, QLatin1Char('0'));
            title->bindAll({code});
            check(title->exec());
            const auto add = [&](const QString& item, const QString& name, const QString& unit,
                                 const QString& quantity) {
                line->bindAll({code, item, name, unit, quantity});
                check(line->exec());
            };
            for (int j = 1; j <= 12; ++j)
                add(QStringLiteral("T%1").arg(j * 10, 9, 10, QLatin1Char('0')),
                    QStringLiteral("労務"), QStringLiteral("人"), QStringLiteral("0.1"));
            add(QStringLiteral("U000000040"), QStringLiteral("燃料費"), QStringLiteral("L"),
                QStringLiteral("50"));
            add(QStringLiteral("U000000080"), QStringLiteral("材料"), QStringLiteral("m3"),
                QStringLiteral("0.5"));
            for (int j = 0; j < 5; ++j)
                add(machines[j], QStringLiteral("機械損料"), units[j], QStringLiteral("6.1"));
            add({}, QStringLiteral("諸雑費"), QStringLiteral("式"), QStringLiteral("1"));
        }
        check(t->commit());
    }

    QTemporaryDir dir_;
};

// The operation rows, then other rows (labour, fuel, construction, lump sums
// and the misc row last) and 60 numeric variables the quantities use.
const ClsJKT& bigTable()
{
    static const ClsJKT table = [] {
        ClsJKT t;
        t.meisyo = QStringLiteral("ベンチ");
        t.Tani = QStringLiteral("m3");
        t.Ksuryo = 100;
        const QStringList others{"T000000010", "T000000030", "U000000040", "A000000020",
                                 "A000000030"};
        for (int i = 0; i < Rows; ++i) {
            auto row = std::make_shared<ClsTGyo>();
            row->meisyo = QStringLiteral("行%1").arg(i);
            row->Shiki = QStringLiteral("v%1*0.1+1").arg(i % 60);
            row->SyozappiRitu = i % 3 == 0   ? QStringLiteral("○")
                                : i % 3 == 1 ? QStringLiteral("5")
                                             : QString();
            if (i < Operations) {
                row->Kubun = JktRowKind::Unten;
                row->TankaCode = QStringLiteral("QA1%1").arg(i + 1, 7, 10, QLatin1Char('0'));
            } else if (i == Rows - 1) {
                row->Kubun = JktRowKind::Syozappi;
                row->Shiki = QStringLiteral("3");
                row->SyozappiRitu.clear();
            } else if (i % 10 == 0) {
                row->Kubun = JktRowKind::Issiki;
                row->Shiki = QStringLiteral("1000");
            } else {
                row->Kubun = JktRowKind::Tanka;
                row->TankaCode = others[i % others.size()];
            }
            t.AddTanka(row);
        }
        for (int k = 0; k < 60; ++k) {
            auto v = std::make_shared<ClsHGyo>();
            v->Kubun = JktHensuKind::SuchiNyuryoku;
            v->Title = QStringLiteral("変数%1").arg(k);
            v->ValName = QStringLiteral("v%1").arg(k);
            v->KeisanJuni = QString::number(60 - k);
            v->SyosuKeta = 2;
            v->Jogen = 1000;
            t.AddHensu(v);
        }
        return t;
    }();
    return table;
}

// 単価表＞ on the answered dialog until the result window is shown; the
// window is closed from inside its modal loop once it is up.
void BM_BuildToResultShown(benchmark::State& state)
{
    (void)Starter::instance();
    QuietMessages quiet;
    frmJKTTestRun dialog;
    dialog.setTable(bigTable(), JKTEditCom::CurCorvanFol + QStringLiteral("/Tan.jkd"));
    dialog.show();
    QApplication::processEvents();
    for (int r = 1; r <= dialog.ssJ->maxRows(); ++r)
        dialog.ssJ->setText(5, r, QStringLiteral("1.5"));
    int rows = 0;
    // Closes the result window as soon as it is up.
    QTimer closer;
    closer.setInterval(1);
    QObject::connect(&closer, &QTimer::timeout, [&rows] {
        auto* shown = qobject_cast<frmJKTTestRunDisp*>(QApplication::activeModalWidget());
        if (shown && shown->isVisible()) {
            rows = shown->ss->maxRows();
            shown->cmdOK->click();
        }
    });
    closer.start();
    for (auto _ : state) {
        if (!dialog.cmdTanka_Click()) {
            state.SkipWithError(qPrintable(quiet.lastCritical()));
            break;
        }
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_BuildToResultShown)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);

} // namespace
