/*
 * Builds the job databases and design documents that the design benchmarks save, load, recalculate
 * and copy. One builder fills a document with finished amounts, for saving and loading; another
 * fills one whose rows refer to prices by code, for recalculation. CalcJob and makeJobFolder join
 * the second kind with unit-price databases on disk and point the document at their folder. The
 * content follows from the sheet count alone, so runs of one size work on equal data. A file or
 * database step that fails ends the process through qFatal, so callers get no error to handle.
 */
#pragma once

#include "design/core/CVrkSekkei.h"
#include "job/core/CVrkKiteiIO.h"
#include "job/core/VrkDec.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

// The generated design document the design benchmarks load, save and copy.
namespace designbench {

// The full size: 2,000 sheets of 25 rows on both sides and 3,000 job unit
// prices; smaller sizes scale everything alike.
constexpr int kSheets = 2'000;
// Rows on each side of a sheet, so a sheet holds 50 in all. In makeCalcDocument the last of them,
// index 24, becomes the summing row.
constexpr int kRows = 25;
// The last folder takes what is left: 50 sheets give folders of 20, 20 and 10.
constexpr int kSheetsPerFolder = 20;

// The path is fixed at compile time through VRK_SOURCE_DIR, so the source tree must still be in
// place when the benchmark runs.
inline QString schema(const QString& name)
{
    QFile file(QStringLiteral(VRK_SOURCE_DIR "/data/jobs/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing schema %s", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

// Prepares the file from the three scripts, run in this order. The document itself goes in later,
// through WriteSekkei.
inline void makeJob(const QString& path)
{
    auto database = db::Database::create(path, QStringLiteral("dozoruz"));
    if (!database)
        qFatal("create: %s", qPrintable(database.error().text));
    for (const char* script : {"title.sql", "sekkei.sql", "keihi.sql"}) {
        if (!database->executeScript(schema(QString::fromLatin1(script))).ok())
            qFatal("schema %s", script);
    }
}

// makeDocument passes the row's index within its side, so each sheet gets the same 25 rows. The
// amounts are already worked out: 1.25 x 21500 = 26875.
inline CVrkTankaGyo row(int n)
{
    CVrkTankaGyo g;
    g.gyotype = n % 4 + 1;
    g.Code = QStringLiteral("T%1").arg(n % 1000, 6, 10, QChar(u'0'));
    g.Kubun = QStringLiteral("T0101");
    g.meisyo = QStringLiteral("普通作業員");
    g.Kikaku = QStringLiteral("規格 %1").arg(n);
    g.Suryo = QStringLiteral("1.25");
    g.Tani = QStringLiteral("人");
    g.tanka = QStringLiteral("21500");
    g.kingaku = QStringLiteral("26875");
    g.siki = QStringLiteral("<S>1.25|1.25");
    g.HimokuCode = QStringLiteral("02");
    // Repeats the row's amount, so kingaku has to be set first.
    g.Himokus[2].Gaku = g.kingaku;
    return g;
}

inline CVrkSekkei makeDocument(int sheets)
{
    CVrkSekkei doc;
    doc.sekkeitaisyo = 1;
    CVrkFol top;
    top.Title = QStringLiteral("工事区分１");
    top.Level = 1;
    // The outer loop has no step of its own: the inner loop advances s, and each folder's title
    // carries the number of its first sheet (0, 20, 40). With no sheets the top folder is still
    // added, empty.
    for (int s = 0; s < sheets;) {
        CVrkFol folder;
        folder.Title = QStringLiteral("種別%1").arg(s);
        folder.Level = 2;
        folder.tankaflg = 1;
        for (int i = 0; i < kSheetsPerFolder && s < sheets; ++i, ++s) {
            CVrkTanka t;
            t.sakuseikubun = 3;
            t.meisyo = QStringLiteral("一位単価%1").arg(s);
            t.Tani = QStringLiteral("m3");
            // Both sides get equal content, with 100 x 1500 = 150000 written out rather than
            // calculated.
            for (CVrkTankaS* side : {&t.Gen, &t.Hen}) {
                side->Suryo = QStringLiteral("100");
                side->tanka = QStringLiteral("1500");
                side->kingaku = QStringLiteral("150000");
                for (int r = 0; r < kRows; ++r)
                    side->gyo.append(row(r));
            }
            folder.tanka.append(std::move(t));
        }
        top.fol.append(std::move(folder));
    }
    doc.fol.append(std::move(top));

    // 3,000 unit prices at the full size: per side, 1,000 basic and 500
    // construction prices of 8 rows.
    const int basic = sheets / 2;
    // Whole-number division: 500 sheets give 125 construction prices per side, and fewer than 4
    // sheets give none.
    const int construction = sheets / 4;
    for (auto* list : {&doc.KisoTanGen, &doc.KisoTanHen}) {
        for (int i = 0; i < basic; ++i) {
            CVrkKisoTan k;
            k.kisotan.CODE = QStringLiteral("T%1").arg(i, 6, 10, QChar(u'0'));
            k.kisotan.Name = QStringLiteral("資材");
            k.kisotan.tanka = QStringLiteral("1200");
            k.kisotan.HimokuCode = QStringLiteral("01");
            list->append(std::move(k));
        }
    }
    for (auto* list : {&doc.SekouTanGen, &doc.SekouTanHen}) {
        for (int i = 0; i < construction; ++i) {
            CVrkSekouTan s;
            s.Sekou.CODE = QStringLiteral("A%1").arg(i, 6, 10, QChar(u'0'));
            s.Sekou.Name = QStringLiteral("掘削");
            s.Sekou.amount = QStringLiteral("100");
            for (int r = 0; r < 8; ++r) {
                CGyo g;
                g.pCode = s.Sekou.CODE;
                // Each construction price uses the same eight codes, T000000 to T000007. Below 16
                // sheets fewer than eight basic prices exist, so the last of these codes have no
                // entry in the basic list.
                g.CODE = QStringLiteral("T%1").arg(r, 6, 10, QChar(u'0'));
                g.amount = QStringLiteral("2");
                g.tanka = QStringLiteral("1200");
                g.total = QStringLiteral("2400");
                s.Sekou.gyo.append(std::move(g));
            }
            list->append(std::move(s));
        }
    }
    return doc;
}

// The recalculation's document: per side 1,000 basic prices and 500
// construction prices of 8 rows in chains four deep (each uses the next,
// the last only basic prices); each sheet of 25 rows uses the head of a
// chain five times, basic prices, free rows (one with a quantity formula)
// and a 諸雑費 row summing the rows above it.
inline CVrkSekkei makeCalcDocument(int sheets)
{
    // The lower bounds keep the remainders by basic and chains below from dividing by zero. With
    // at least 40 basic prices, the 25 rows of a sheet also never repeat a basic code.
    const int basic = std::max(sheets / 2, 40);
    // Each chain makes four construction prices: 2,000 sheets give 125 chains and 500 prices, 500
    // sheets give 31 and 124.
    const int chains = std::max(sheets / 16, 1);
    auto basicCode = [](int i) {
        return QStringLiteral("T%1").arg(i, 6, 10, QChar(u'0'));
    };
    auto constructionCode = [](int i) {
        return QStringLiteral("A%1").arg(i, 6, 10, QChar(u'0'));
    };

    CVrkSekkei doc;
    doc.sekkeitaisyo = 1;
    for (auto* list : {&doc.KisoTanGen, &doc.KisoTanHen}) {
        for (int i = 0; i < basic; ++i) {
            CVrkKisoTan k;
            k.kisotan.CODE = basicCode(i);
            k.kisotan.Name = QStringLiteral("資材");
            k.kisotan.Tani = QStringLiteral("m3");
            // Prices differ and end in a half, so rounding has work to do: i = 3 gives 1221.5.
            k.kisotan.tanka = QString::number(1200 + i * 7) + QStringLiteral(".5");
            k.kisotan.HimokuCode = QStringLiteral("0%1").arg(i % 4 + 1);
            list->append(std::move(k));
        }
    }
    for (auto* list : {&doc.SekouTanGen, &doc.SekouTanHen}) {
        for (int i = 0; i < chains * 4; ++i) {
            CVrkSekouTan s;
            s.Sekou.CODE = constructionCode(i);
            s.Sekou.Name = QStringLiteral("掘削");
            s.Sekou.amount = QStringLiteral("10");
            for (int r = 0; r < 8; ++r) {
                CGyo g;
                g.pCode = s.Sekou.CODE;
                // Price 0 uses 1, 1 uses 2, 2 uses 3, and 3 uses basic prices only. As the count
                // is a multiple of four, i + 1 always names an existing price and no chain loops
                // back.
                const bool nested = r == 0 && i % 4 != 3;
                // The basic codes wrap round the list: with 1,000 of them, i = 499 and r = 7 give
                // 3999 % 1000, T000999.
                g.CODE = nested ? constructionCode(i + 1) : basicCode((i * 8 + r) % basic);
                g.amount = QStringLiteral("1.%1").arg(r + 1);
                s.Sekou.gyo.append(std::move(g));
            }
            list->append(std::move(s));
        }
    }

    CVrkFol top;
    top.Title = QStringLiteral("工事区分１");
    top.Level = 1;
    for (int s = 0; s < sheets;) {
        CVrkFol folder;
        folder.Title = QStringLiteral("種別%1").arg(s);
        folder.Level = 2;
        folder.tankaflg = 1;
        for (int i = 0; i < kSheetsPerFolder && s < sheets; ++i, ++s) {
            CVrkTanka t;
            t.sakuseikubun = 3;
            t.meisyo = QStringLiteral("一位単価%1").arg(s);
            for (CVrkTankaS* side : {&t.Gen, &t.Hen}) {
                side->Suryo = QStringLiteral("100");
                side->Ksuryo = QStringLiteral("10");
                for (int r = 0; r < kRows; ++r) {
                    CVrkTankaGyo g;
                    g.Suryo = QStringLiteral("2.5");
                    switch (r % 5) {
                    case 0:
                        g.gyotype = 2;
                        // The factor 4 picks the head of a chain: with 125 chains, sheet 130 and
                        // row 0 give chain 5, A000020.
                        g.Code = constructionCode(((s + r) % chains) * 4);
                        break;
                    case 3:
                        g.gyotype = 4;
                        g.tanka = QStringLiteral("1500");
                        g.HimokuCode = QStringLiteral("03");
                        // Of the free rows 3, 8, 13, 18 and 23, only the first carries a formula.
                        if (r == 3)
                            g.siki = QStringLiteral("<S>#%1_S*2|").arg(r);
                        break;
                    default:
                        g.gyotype = 1;
                        g.Code = basicCode((s * kRows + r) % basic);
                        break;
                    }
                    // Row 24 has already been through the default case, so its type is replaced
                    // and its basic code cleared. With another kRows the last row could fall under
                    // case 3 and keep that case's price and HimokuCode.
                    if (r == kRows - 1) {
                        g.gyotype = 3;
                        g.Code.clear();
                        g.meisyo = QStringLiteral("諸雑費");
                        g.siki = QStringLiteral("<K>&_K*0.03|");
                    }
                    side->gyo.append(std::move(g));
                }
            }
            folder.tanka.append(std::move(t));
        }
        top.fol.append(std::move(folder));
    }
    doc.fol.append(std::move(top));
    return doc;
}

inline QString unitPriceScript(const QString& name)
{
    QFile file(QStringLiteral(VRK_SOURCE_DIR "/data/unitprice/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing schema %s", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

// Empty basic and construction unit-price databases in the folder.
inline void makeUnitPriceDatabases(const QString& folder)
{
    // Each database is built from the script named after it, such as Tan.ktd.sql for Tan.ktd.
    for (const char* name : {"Tan.ktd", "Tan.std"}) {
        const QString file = QString::fromLatin1(name);
        auto database =
            db::Database::create(QDir(folder).filePath(file), QStringLiteral("dozoruz"));
        if (!database || !database->executeScript(unitPriceScript(file + ".sql")).ok())
            qFatal("unit-price database %s", name);
    }
}

// The defaults of a fresh installation but rounded unit prices.
inline void setCalculationKit()
{
    // A reference to the global settings, so the values stay in force for the rest of the process.
    KiteiRec& kit = VrkDec::gKit;
    kit.sketa = 2;
    kit.tketa = 0;
    kit.hstype = 0;
    kit.dep = 8;
    kit.SketaFlag = true;
    kit.TketaFlag = true;
    kit.TumiageFlag = 1;
    // Takes no arguments and so cannot be handed the new values; keep it after the assignments.
    CVrkKiteiIO::SetFormat();
}

// A document whose job unit-price databases exist and are empty, with the
// defaults of a fresh installation but rounded unit prices.
struct CalcJob
{
    explicit CalcJob(int sheets)
    {
        makeUnitPriceDatabases(dir.path());
        setCalculationKit();
        // Replaces the whole document, so the folder paths in Title must be set afterwards.
        doc = makeCalcDocument(sheets);
        doc.Title.kisotanfol = dir.path();
        doc.Title.sekotanfol = dir.path();
        doc.Title.corvanfol = dir.path();
    }
    // Declared before doc, so it is destroyed after it; the folder and its databases are removed
    // with it, and a copy of doc that outlives the job holds paths to nothing.
    QTemporaryDir dir;
    CVrkSekkei doc;
};

// A job in folder with its title, job list and empty unit-price databases,
// and its document of the given number of sheets, not yet written.
inline CVrkSekkei makeJobFolder(const QString& folder, int sheets, const QString& name)
{
    makeJob(QDir(folder).filePath(QStringLiteral("job.qe5")));
    auto list = db::Database::create(QDir(folder).filePath(QStringLiteral("VrkKoji.lst")),
                                     QStringLiteral("dozoruz"));
    // Each step runs only if the one before succeeded. The inserted name has to match KojiHozonmei
    // and the file job.qe5.
    if (!list || !list->executeScript(schema(QStringLiteral("kojilist.sql"))).ok() ||
        !list->execute(QStringLiteral("INSERT INTO 工事一覧 (保存名, 工事価格) VALUES ('job', 0)"))
             .ok())
        qFatal("job list");
    makeUnitPriceDatabases(folder);
    CVrkSekkei doc = makeCalcDocument(sheets);
    // makeCalcDocument always adds one top folder, so index 0 exists even for no sheets.
    doc.fol[0].folflg = 1;
    doc.Title.KojiFol = folder;
    doc.Title.KojiHozonmei = QStringLiteral("job");
    if (!name.isEmpty())
        doc.Title.Kojimei = name;
    doc.Title.kisotanfol = folder;
    doc.Title.sekotanfol = folder;
    doc.Title.corvanfol = folder;
    // Only the title is stored here, in the database makeJob created above; the caller still has
    // to call WriteSekkei for the sheets.
    if (doc.Title.WriteTitle() != 0)
        qFatal("title: %s", qPrintable(doc.Title.msg));
    doc.setKojiFol(folder);
    doc.setKojiHozonmei(QStringLiteral("job"));
    return doc;
}

} // namespace designbench
