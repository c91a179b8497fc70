/*
 * Times the opening of a construction unit-price window and its two calculation commands, working
 * on two SQLite files made in a temporary folder. The first call of folder() makes both files, and
 * loaded() calls it ahead of each timed loop, so the setup stays out of the figures. Each
 * benchmark loads A0100 into a CSekou, passes it to a window through prepare(), and only then
 * shows the window. The windows hold pointers to the shared databases and to a CVrkKitei of the
 * benchmark, so these must outlive them.
 */
#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/VrkSqlFunc.h"
#include "pricelib/ui/frmVrkSekou.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// The construction unit-price window on a unit price of 99 rows: basic and
// construction references, the construction ones nested three deep, and a
// formula on every third row. Opening shows the window with its grid; 計算
// and 再計算 are the window's own commands.
namespace {

constexpr int Rows = 99;
constexpr int BasicPrices = 200;

// Pads n with zeros to nine digits, so basicOf(7) is T000000007. The table and the rows both take
// their codes from here, which keeps them matching.
QString basicOf(int n)
{
    return QStringLiteral("T%1").arg(n, 9, 10, QLatin1Char('0'));
}

// Runs the named schema script on a new database at path. A missing script or a failed statement
// stops the program, so callers need no check of their own.
db::Database makeDatabase(const QString& path, const char* script)
{
    QFile file(QString::fromUtf8(VRK_SOURCE_DIR) + QStringLiteral("/data/unitprice/") +
               QString::fromUtf8(script));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("schema missing");
    auto created = db::Database::create(path);
    if (!created || !created->executeScript(QString::fromUtf8(file.readAll())).ok())
        qFatal("cannot create database");
    return std::move(*created);
}

// Taking n modulo BasicPrices keeps the code among those the fixture adds, and the price follows
// the same sum as there: row 32 gets T000000032 at 20032.
CGyo basicRow(int n)
{
    CGyo g;
    g.CODE = basicOf(n % BasicPrices);
    g.Name = QStringLiteral("普通作業員");
    g.Tani = QStringLiteral("人");
    g.amount = QStringLiteral("1.5");
    g.tanka = QString::number(20000 + n % BasicPrices);
    return g;
}

// Answers at once in place of a user, so that a question from the window cannot hold up a timed
// pass.
class AnswerOk final : public msg::MessageService
{
public:
    int show(const msg::Message&) override { return vbOK; }
};

struct Folder
{
    // Declared first and so destroyed last: both databases close before the folder is removed.
    QTemporaryDir dir;
    db::Database ktd;
    db::Database std;

    Folder()
    {
        ktd = makeDatabase(dir.filePath(QStringLiteral("Tan.ktd")), "Tan.ktd.sql");
        std = makeDatabase(dir.filePath(QStringLiteral("Tan.std")), "Tan.std.sql");
        QString msg;
        {
            // One transaction covers all 200 prices, so they cost a single commit. The block ends
            // it before the second database is filled.
            auto transaction = ktd.transaction();
            for (int n = 0; n < BasicPrices; ++n) {
                // The list is read by position: 2 holds the code, 4 the name, 6 the unit and 7 the
                // price. Positions not set here stay null strings.
                QStringList item(11);
                item[2] = basicOf(n);
                item[4] = QStringLiteral("普通作業員");
                item[6] = QStringLiteral("人");
                item[7] = QString::number(20000 + n);
                item[10] = QStringLiteral("02");
                if (VrkSqlFunc::AddKisotanRec(ktd, 0, item, msg) != 0)
                    qFatal("cannot add basic price");
            }
            (void)transaction->commit();
        }
        auto transaction = std.transaction();
        // A0030 uses only basic prices, A0020 uses A0030, A0010 uses A0020.
        for (int level = 3; level >= 1; --level) {
            CSekou s;
            s.CODE = QStringLiteral("A00%10").arg(level);
            s.Name = QStringLiteral("掘削工");
            s.Tani = QStringLiteral("m3");
            s.amount = QStringLiteral("10");
            for (int r = 0; r < 10; ++r)
                s.gyo.append(basicRow(level * 10 + r));
            if (level < 3) {
                CGyo nested;
                nested.CODE = QStringLiteral("A00%10").arg(level + 1);
                nested.Name = QStringLiteral("掘削工");
                nested.amount = QStringLiteral("2");
                nested.tanka = QStringLiteral("1");
                s.gyo.append(nested);
            }
            if (VrkSqlFunc::WriteSekou(std, s, VrkSqlFunc::SekouWrite::Insert, msg) != 0)
                qFatal("cannot add construction unit price");
        }
        CSekou top;
        top.CODE = QStringLiteral("A0100");
        top.Name = QStringLiteral("函渠工");
        top.Tani = QStringLiteral("m");
        top.amount = QStringLiteral("1");
        for (int r = 1; r <= Rows; ++r) {
            CGyo g;
            // This test comes first, so rows 21, 51 and 81 become formula rows although they also
            // end in 1. Of the 99 rows, 33 carry a formula, 7 take the second branch and 59 are
            // basic prices.
            if (r % 3 == 0) {
                g.Name = QStringLiteral("諸雑費");
                g.amount = QStringLiteral("1");
                // The formula names the row above its own: row 3 gets <K>#2_K*0.05 | 0. Row r - 1
                // is never a formula row itself.
                g.siki = QStringLiteral("<K>#%1_K*0.05 | 0").arg(r - 1);
            } else if (r % 10 == 1) {
                g.CODE = QStringLiteral("A0010");
                g.Name = QStringLiteral("掘削工");
                g.amount = QStringLiteral("3");
                g.tanka = QStringLiteral("1");
            } else {
                g = basicRow(r);
            }
            top.gyo.append(g);
        }
        if (VrkSqlFunc::WriteSekou(std, top, VrkSqlFunc::SekouWrite::Insert, msg) != 0)
            qFatal("cannot add the unit price");
        (void)transaction->commit();
    }
};

// Built on the first call and shared by every benchmark here, so a change one of them saved would
// be seen by the next.
Folder& folder()
{
    static Folder made;
    return made;
}

CSekou loaded()
{
    CSekou s;
    s.setDb(&folder().std);
    if (!s.GetTanka(QStringLiteral("A0100")))
        qFatal("unit price missing");
    return s;
}

// The unit price is assigned to the window, but the databases and kit go in as addresses. Call
// this before show().
void prepare(Melwick::frmVrkSekou& w, const CSekou& dat, CVrkKitei& kit)
{
    w.dat = dat;
    w.EditFlag = 1;
    w.RecalcFlag = 1;
    w.db = &folder().std;
    w.db_kt = &folder().ktd;
    w.kit = &kit;
}

// The unit price is loaded once, while each pass builds, fills and shows a new window. Handling
// the queued events inside the loop counts the work that show() leaves to them.
void BM_OpenSekouWindow(benchmark::State& state)
{
    const CSekou dat = loaded();
    CVrkKitei kit;
    for (auto _ : state) {
        Melwick::frmVrkSekou w;
        prepare(w, dat, kit);
        w.show();
        QApplication::processEvents();
        if (w.dat.gyo.size() != Rows)
            state.SkipWithError("rows missing");
        // Closing the window is not part of opening it, so the clock stands still meanwhile.
        state.PauseTiming();
        w.RtStatus = 1;
        w.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSekouWindow)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// One window serves all 50 passes, so from the second on the calculation starts from rows that
// were already calculated.
void BM_Keisan(benchmark::State& state)
{
    CVrkKitei kit;
    Melwick::frmVrkSekou w;
    prepare(w, loaded(), kit);
    w.show();
    QApplication::processEvents();
    for (auto _ : state) {
        if (!w.cmdKeisan_Click())
            state.SkipWithError("calculation failed");
    }
    w.RtStatus = 1;
    w.close();
}
BENCHMARK(BM_Keisan)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaiKeisan(benchmark::State& state)
{
    // Declared ahead of the window, the answering service is still in place when the window is
    // destroyed.
    AnswerOk answers;
    msg::ScopedMessageService scoped(&answers);
    CVrkKitei kit;
    Melwick::frmVrkSekou w;
    prepare(w, loaded(), kit);
    w.show();
    QApplication::processEvents();
    for (auto _ : state)
        w.cmdSaiKeisan_Click();
    // The loop takes no result from the command, so success is judged once at the end by a total
    // being present.
    if (w.dat.total.isEmpty())
        state.SkipWithError("recalculation failed");
    w.RtStatus = 1;
    w.close();
}
BENCHMARK(BM_SaiKeisan)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
