/*
 * Builds two sample jobs, a river revetment and a road improvement, as databases in a given
 * folder, using the same document, price and overhead classes as the program. build makes the job
 * list and both job files first, then fills one Job after the other. Sheets are priced and put
 * into a folder tree, the changed design is derived and edited, the document is saved and the
 * overhead computed from what was saved. Settings, the program path and the machine-loss table are
 * shared global state, so the order of the steps matters. A failing step throws Failure, which
 * build turns into its returned message.
 */
#include "tools/vrksamplejobs/SampleJobs.h"

#include "base/core/VrkDBIO.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiSheetEdit.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/core/VrkSekkeiCom2.h"
#include "job/core/CVrkKiteiIO.h"
#include "job/core/CVrkKojiListRec.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/KojiDbNames.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkKiteiDec.h"
#include "job/core/VrkSubFol.h"
#include "job/core/VrkSubFromVrk4.h"
#include "overhead/core/CVrkKeihiRec.h"
#include "overhead/core/KeihiCalc.h"
#include "overhead/core/VrkKeihiInf.h"
#include "platform/db/Database.h"
#include "platform/paths/Paths.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/JktSub.h"

#include <QDir>
#include <QStringList>

#include <functional>

namespace samplejobs {

namespace {

// The first failing step of the program ends the build; it carries the
// step's own message.
struct Failure
{
    // Becomes the return value of build, where an empty string means success, so a Failure must
    // carry some text.
    QString what;
};

// Status 0 is the only success. Otherwise the text joins all three parts: step "A", status 5 and
// message "B" give "A (5): B". The message is an argument and so is evaluated on success too.
void check(int status, const QString& step, const QString& message)
{
    if (status != 0)
        throw Failure{QStringLiteral("%1 (%2): %3").arg(step).arg(status).arg(message)};
}

// A row of a sheet entered directly (作成区分 3), as the grid takes it.
struct Row
{
    // 1 is a basic unit price, 2 a construction or operation unit price, 3 a 諸雑費 row and 4 a free
    // row. The helpers below set it; 0 is only the value before that.
    int gyotype = 0;
    // Names the price for kinds 1 and 2. Kinds 3 and 4 leave it empty, since they refer to no
    // stored price.
    QString code;
    // Decimal text, as are all quantities and prices here, so "1.20" and "1.2" would be kept as
    // written.
    QString quantity;
    // Free and 諸雑費 rows only.
    QString name;
    QString kikaku;
    QString tani;
    QString tanka;
    // Only freeRow sets another value: the jobs pass "01" for the gutter blocks, "03" for the
    // guard and "04" for the equipment losses.
    QString himoku = QStringLiteral("00");
    // Formula of a 諸雑費 row; empty on each other kind.
    QString siki;
};

// Fills what every kind of row has. The remaining fields keep their defaults, which the callers
// then overwrite where their kind needs it.
Row row(int gyotype, const QString& code, const QString& quantity)
{
    Row r;
    r.gyotype = gyotype;
    r.code = code;
    r.quantity = quantity;
    return r;
}

// For codes that begin with T, U or V in the sheets below. A construction code given here would be
// entered with the wrong row kind, as nothing checks the code against it.
Row basic(const QString& code, const QString& quantity)
{
    return row(1, code, quantity);
}

// For the library's A codes and for the codes that operationPrice returns. Both go into a sheet as
// kind 2.
Row construction(const QString& code, const QString& quantity)
{
    return row(2, code, quantity);
}

// 諸雑費 and its formula: "&_K" is the sum of the rows above it; "\" and a
// digit n make the running total a round number of n significant digits.
Row shozatsuhi(const QString& siki)
{
    // The quantity is 1 because the formula yields the whole amount: with rows of 50000 above it,
    // "<K>&_K*0.02|" gives 1000. In the callers "\\3" is the C++ spelling of a backslash and the
    // digit 3.
    Row r = row(3, QString(), QStringLiteral("1"));
    r.name = QStringLiteral("諸雑費");
    r.tani = QStringLiteral("式");
    r.siki = siki;
    return r;
}

// Everything is typed in, as there is no code to look a price up by. The six parameters are all
// strings, so swapped arguments still compile; the order is name, standard, unit, quantity, price,
// cost item.
Row freeRow(const QString& name, const QString& kikaku, const QString& tani,
            const QString& quantity, const QString& tanka, const QString& himoku)
{
    Row r = row(4, QString(), quantity);
    r.name = name;
    r.kikaku = kikaku;
    r.tani = tani;
    r.tanka = tanka;
    r.himoku = himoku;
    return r;
}

// Copies each field of Row one by one. A field added to Row needs its line here too, or its value
// never reaches the sheet.
CVrkTankaGyo sheetRow(const Row& r)
{
    CVrkTankaGyo row;
    row.gyotype = r.gyotype;
    row.Code = r.code;
    row.Suryo = r.quantity;
    row.meisyo = r.name;
    row.Kikaku = r.kikaku;
    row.Tani = r.tani;
    row.tanka = r.tanka;
    row.HimokuCode = r.himoku;
    row.siki = r.siki;
    return row;
}

// Callers fill it by position with four strings, so the order of these fields must not change: a
// swap would compile and put, say, the unit into the standard.
struct Header
{
    QString name;
    QString kikaku;
    QString tani;
    QString tekiyo;
};

// Turns a row's unit text into the number that GetSonryo takes to select the kind of loss. The
// comparison is exact and the hour is the full-width "ｈ", so a half-width "h" gives -1 like any
// other unit.
qint32 lossUnitKind(const QString& tani)
{
    if (tani == u"ｈ")
        return 0;
    if (tani == u"日")
        return 1;
    if (tani == u"供用日")
        return 2;
    return -1;
}

// In the calls here the level is 1 for a 工事区分, 2 for a 工種 and 3 for a 種別. folflg is 1 on the two
// upper levels and 0 on the lowest; tankaflg is 0 on the top and 1 below it. The two flags are
// neighbouring ints, so mind their order.
CVrkFol folder(int kind, const QString& title, int level, int folflg, int tankaflg)
{
    CVrkFol f;
    f.Kubun = kind;
    f.Title = title;
    f.editflg = 1;
    f.folflg = folflg;
    f.tankaflg = tankaflg;
    f.Level = level;
    return f;
}

// 工種 with its 種別, as the structure editor adds them below a 工事区分.
CVrkFol kosyu(const QString& title, const QStringList& syubetu)
{
    // The children keep the order of the list. They are found again by title, so the titles below
    // one 工種 must differ: at() takes the first match.
    CVrkFol f = folder(1, title, 2, 1, 1);
    for (const QString& name : syubetu)
        f.fol.append(folder(1, name, 3, 0, 1));
    return f;
}

// One job being made: its database, its title and its design document.
class Job
{
public:
    Job(const QString& programFolder, const QString& jobFolder, const QString& saveName)
        : program_(programFolder), folder_(jobFolder), saveName_(saveName)
    {
        // Folder and save name are the key under which the title, the job list and the overhead
        // record are read and written. Title and document each hold their own copy, and both have
        // to name the same job.
        doc.Title.KojiFol = jobFolder;
        doc.Title.KojiHozonmei = saveName;
        // The price libraries are those of the program folder for as long as the job is being
        // built: operationPrice opens corvanfol and librarySekou opens sekotanfol.
        // shipWithoutBuildFolders replaces the stored paths at the very end.
        doc.Title.corvanfol = paths::locateFixedName(programFolder, QStringLiteral("Corvan"));
        doc.Title.sekotanfol = paths::locateFixedName(programFolder, QStringLiteral("Sekotan"));
        doc.Title.kisotanfol = paths::locateFixedName(programFolder, QStringLiteral("Kisotan"));
        doc.Title.KeihiType = 0;
        doc.Title.UsedFlag = QStringLiteral("0");
        doc.setKojiFol(jobFolder);
        doc.setKojiHozonmei(saveName);
        doc.sekkeitaisyo = 1;
        doc.Sekkeikubun = 0;
    }

    // Public because the title functions and the job recipes write into it directly.
    CVrkSekkei doc;

    // The job database from the template with the title, as 新規登録 makes it.
    void create()
    {
        // A copy is handed over and the error text is read from that copy, so doc.Title stays as
        // the title function filled it. That function has to run before this one, or the job file
        // is created with an empty title.
        CVrkKojiTitle title = doc.Title;
        const auto result = VrkSubFol::createKojiFile(
            paths::locateFixedName(program_, KojiDbNames::FileKojiDef.toString()), title);
        if (result != VrkSubFol::CreateResult::Created)
            throw Failure{saveName_ + QStringLiteral(": ") + title.msg};
    }

    // The new document's folders with the job's own folders in place of the
    // first 工事区分.
    void setFolders(const QString& kojiKubun, const QList<CVrkFol>& kosyuList)
    {
        // Only the first folder is exchanged. The other top folders made here are the ones that
        // Tsumiage, Unpan, Image and Genba lead to. Call this before adding sheets, since it
        // replaces the tree they hang in.
        VrkSekkeiCom::InitSekkeiFol(doc);
        CVrkFol top = folder(1, kojiKubun, 1, 1, 0);
        top.fol = kosyuList;
        doc.fol[0] = top;
    }

    // The folder of a path of titles from a top folder.
    CVrkFol& at(const QStringList& path)
    {
        // Goes down one level per title: {河川改修工事, 河川土工, 掘削工} searches the top folders, then the
        // folders of the first match, then those of the second. The path must hold at least one
        // title, because found is null until a title has matched. A title that is missing at any
        // level ends the build with the whole path in the message.
        QList<CVrkFol>* list = &doc.fol;
        CVrkFol* found = nullptr;
        for (const QString& title : path) {
            found = nullptr;
            for (CVrkFol& f : *list) {
                if (f.Title == title) {
                    found = &f;
                    break;
                }
            }
            if (!found)
                throw Failure{QStringLiteral("no folder ") + path.join(u'/')};
            list = &found->fol;
        }
        // Refers into the document itself, so changes made through it stay. Adding folders to the
        // list that holds it may move the element and end the reference.
        return *found;
    }

    // The sheet is copied into the folder, so later changes to the caller's sheet have no effect.
    // The returned reference holds only until the next sheet is added to the same folder, as the
    // list may then move its elements.
    CVrkTanka& add(const QStringList& path, const CVrkTanka& sheet)
    {
        CVrkFol& f = at(path);
        f.tanka.append(sheet);
        return f.tanka.last();
    }

    // 施工単価選択: the rows of a construction unit price of the library on
    // both sides, everything they use fetched into the job.
    CVrkTanka fromSekou(const QString& code, const QString& quantity)
    {
        // The prices go into the document for side 0 (original) and side 1 (changed) before any
        // row is calculated, because the recalculation below runs on that document.
        const CSekou sekou = librarySekou(code);
        for (const int side : {0, 1})
            check(doc.GetSomeTanka_fromTankaDB(side, 0, sekou, QString(), 0), code,
                  doc.Func_errmsg());
        CVrkTanka sheet;
        sheet.sakuseikubun = 2;
        sheet.meisyo = sekou.Name;
        sheet.Kikaku = sekou.kikaku;
        sheet.Tani = sekou.Tani;
        sheet.Tekiyo = sekou.Tekiyou;
        sheet.memo = sekou.memo;
        sheet.SuryoDay = sekou.SekouRyou;
        // Both sides get the same quantity and rows but each its own list, so that the changed
        // design can later be edited alone. Ksuryo is the amount the library's rows are stated
        // for, Suryo the amount the job needs.
        for (const int side : {0, 1}) {
            CVrkTankaS& s = side == 0 ? sheet.Gen : sheet.Hen;
            s.Suryo = quantity;
            s.Ksuryo = sekou.amount;
            for (const CGyo& g : sekou.gyo)
                s.gyo.append(SekkeiSheetEdit::RowFromLibrary(g));
            recalc(sheet, side, 0);
        }
        // Marks the changed side as already made. Sheets from direct and priced leave this at its
        // default and get their changed side from CopyGentoHen in recalculate.
        sheet.flgHenko = true;
        return sheet;
    }

    // 市場単価選択（明細なし）: priced from the basic unit price on both sides.
    CVrkTanka market(const QString& code, const QString& quantity, const QString& tekiyo)
    {
        // No name, standard or unit is set here; the sheet has just the code of its basic price
        // and no rows. It is also the one kind that is recalculated with houhou 1.
        CVrkTanka sheet;
        sheet.sakuseikubun = 4;
        sheet.ShijoTankaCode = code;
        sheet.Tekiyo = tekiyo;
        for (const int side : {0, 1}) {
            CVrkTankaS& s = side == 0 ? sheet.Gen : sheet.Hen;
            s.Suryo = quantity;
            s.Ksuryo = roundedOne();
            recalc(sheet, side, 1);
        }
        // As in fromSekou, both sides are complete at this point.
        sheet.flgHenko = true;
        return sheet;
    }

    // 直接入力: rows entered on the original design; the save makes the
    // changed design from it.
    CVrkTanka direct(const Header& h, const QString& base, const QString& quantity,
                     const QList<Row>& rows)
    {
        // base is the amount that the rows together make. Wall concrete has base 10 and a row of
        // 10 m3 of concrete, which is 1 m3 for each m3 of the quantity. base and quantity are both
        // strings and stand next to each other, so they are easily swapped.
        CVrkTanka sheet = headed(3, h);
        sheet.Gen.Suryo = quantity;
        sheet.Gen.Ksuryo = base;
        for (const Row& r : rows)
            sheet.Gen.gyo.append(sheetRow(r));
        recalc(sheet, 0, 0);
        return sheet;
    }

    // 直接入力（明細なし）: a price typed in.
    CVrkTanka priced(const Header& h, const QString& quantity, const QString& price)
    {
        // With a base amount of one, the price for the base and the price for one unit are the
        // same, so the typed price goes into both tanka and Ktanka.
        CVrkTanka sheet = headed(5, h);
        sheet.Gen.Suryo = quantity;
        sheet.Gen.Ksuryo = roundedOne();
        sheet.Gen.tanka = price;
        sheet.Gen.Ktanka = price;
        recalc(sheet, 0, 0);
        return sheet;
    }

    // An operation unit price (運転単価, "KS" code) as the condition input
    // makes it from a basic operation table of the conditional unit-price
    // database: one day of the machine with its driver, fuel and machine
    // loss. Returns its code.
    QString operationPrice(const QString& table)
    {
        // The loss table is loaded into JktSub, not into an object here. GetSonryo below gets no
        // database, so the table has to be in place before the rows are read.
        db::Database jkd = open(11, doc.Title.corvanfol);
        QString message;
        if (!JktSub::LoadSonryoTable(jkd, message))
            throw Failure{QStringLiteral("損料算定表: ") + message};
        CVrkSekouTan entry;
        CSekou& s = entry.Sekou;
        // The document makes the code. The finished price is appended to SekouTanGen at the end,
        // so the document already holds it when the next call asks for a new code.
        s.CODE = doc.CreateUntenTankaCode(0);
        if (s.CODE.isEmpty())
            throw Failure{doc.Func_errmsg()};
        // The rows of the table are for one day, so sheets give their use of this price in days.
        s.amount = QStringLiteral("1");
        auto title = jkd.prepare(QStringLiteral(
            "SELECT 名称, 規格, 単位 FROM 基本運転タイトル WHERE 基本運転コード = ?1"));
        if (!title)
            throw Failure{title.error().text};
        title->bind(1, table);
        if (!title->next())
            throw Failure{QStringLiteral("no basic operation ") + table};
        s.Name = title->text(0);
        s.kikaku = title->text(1);
        s.Tani = title->text(2);
        // rowid keeps the rows in the order in which they were stored. The column numbers read in
        // the loop follow the order of this SELECT and must change with it.
        auto rows = jkd.prepare(
            QStringLiteral("SELECT 単価コード, 区分, 名称, 規格, 単位, 数量 FROM 基本運転データ "
                           "WHERE 基本運転コード = ?1 ORDER BY rowid"));
        if (!rows)
            throw Failure{rows.error().text};
        rows->bind(1, table);
        while (rows->next()) {
            CGyo g;
            g.pCode = s.CODE;
            g.CODE = rows->text(0);
            g.Kubun = rows->text(1);
            g.Name = rows->text(2);
            g.kikaku = rows->text(3);
            g.Tani = rows->text(4);
            g.amount = rows->text(5);
            const int kind = VrkSubFromVrk4::GetCodeKind(g.CODE);
            // Code kind 1 becomes 0 and kind 2 becomes 1; all others become -1. The recipes also
            // set 1 on rows they add with a construction or operation price code.
            g.Attrib = kind == 1 ? 0 : kind == 2 ? 1 : -1;
            if (kind == 4) {
                // A machine-loss row has no price in the query, so it is worked out from the
                // loaded table, with the row's unit choosing the kind of loss.
                const vb::Currency loss =
                    JktSub::GetSonryo(g.CODE, lossUnitKind(g.Tani), 0, 0, message);
                // The message alone tells of a failure; the returned amount is not a sign of it.
                if (!message.isEmpty())
                    throw Failure{g.CODE + QStringLiteral(": ") + message};
                g.tanka = VrkKiteiDec::FormatNum(loss.toDouble());
            }
            s.gyo.append(g);
        }
        // next() is false at the end of the rows and also after an error. Without this check a
        // read that broke off would leave a price with rows missing.
        check(rows->error().number, table, rows->error().text);
        // The table is shared by all callers of JktSub, so it is dropped once the last loss has
        // been looked up.
        JktSub::ClearSonryoTable();
        // Only side 0 is served, and the entry goes only into the original design's prices. The
        // changed design is made from the original later, in recalculate.
        check(doc.GetSomeTanka_fromTankaDB(0, 0, s, QString(), 0), s.CODE, doc.Func_errmsg());
        doc.SekouTanGen.append(entry);
        return s.CODE;
    }

    // 単価複写 of a sheet that uses the construction unit price, then the
    // job's copy of that price changed in the construction-price editor.
    // Returns the copy, whose price has the copy code.
    CVrkTanka copiedWith(const CVrkTanka& source, const std::function<void(CSekou&)>& change)
    {
        // The source is const, so the copying works on a local sheet and the caller's one stays as
        // it was.
        CVrkTanka sheet = source;
        CVrkTanka copy;
        check(VrkSekkeiCom2::CopyTankaWithSekou(doc, sheet, copy, QStringLiteral("単価複写")),
              QStringLiteral("単価複写"), doc.Func_errmsg());
        // The construction price to be changed must be the first row of the sheet. Both callers
        // put it there; a row placed before it would make this pick the wrong code.
        const QString code = copy.Gen.gyo.at(0).Code;
        // The result counts from 1, hence the at - 1 below; a negative one means that the code is
        // not in the list.
        const int at = CVrkSekkei::CheckSekoutan_inCollection(doc.SekouTanGen, code, QString(), 0);
        if (at < 0)
            throw Failure{QStringLiteral("no copy ") + code};
        // Refers to the entry in the job, so the change touches neither the library nor the other
        // sheets that use the library's own price.
        CSekou& sekou = doc.SekouTanGen[at - 1].Sekou;
        // May add rows or replace the whole list, and need not set pCode on them; the loop below
        // writes the code into every row afterwards.
        change(sekou);
        for (CGyo& g : sekou.gyo)
            g.pCode = sekou.CODE;
        // The change may have brought in codes the job does not use yet, such as the formwork of
        // the blocks. They are fetched first, then the sheet is calculated again, since its price
        // still dates from before the change.
        check(doc.GetSomeTanka_fromTankaDB(0, 0, sekou, QString(), 0), code, doc.Func_errmsg());
        recalc(copy, 0, 0);
        return copy;
    }

    // side is 0 for the original and 1 for the changed design. KaisoFukasa_Start is set before
    // every calculation so that none starts from a value an earlier one left behind.
    void recalc(CVrkTanka& sheet, int side, int houhou)
    {
        doc.KaisoFukasa_Start = 1;
        check(doc.ReCalcSekkeiTanka(side, houhou, sheet), sheet.meisyo, doc.Func_errmsg());
    }

    // Steps 2 to 4 of the save: unused prices dropped, the changed design
    // made from the original where it was never changed, both sides
    // recalculated.
    void recalculate()
    {
        // The copy has to come before ReCalc(1, 0), as sheets entered by direct and priced have
        // nothing on the changed side until then. For the same reason the recipes call this once
        // before they edit changed quantities.
        check(doc.DeleteUnusedTanka(0), QStringLiteral("不要単価の削除"), doc.Func_errmsg());
        check(doc.DeleteUnusedTanka(1), QStringLiteral("不要単価の削除"), doc.Func_errmsg());
        doc.CopyGentoHen();
        check(doc.ReCalc(0, 0), QStringLiteral("設計書全体の再計算"), doc.Func_errmsg());
        check(doc.ReCalc(1, 0), QStringLiteral("設計書全体の再計算"), doc.Func_errmsg());
    }

    // The save of the design-document window: recalculation, the title and
    // the job list with the price cleared, the totals into the overhead
    // record, the nine tables and the compaction.
    void save()
    {
        recalculate();
        // Price, tax and cost are emptied because they belong to an overhead calculation that the
        // new totals have overtaken. computeOverhead fills them again.
        doc.Title.Kakaku = {};
        doc.Title.Zei = {};
        doc.Title.kojihi = {};
        check(doc.Title.WriteTitle(), QStringLiteral("工事タイトルが更新できません"),
              doc.Title.msg);
        // The list keeps its own copy of the price, so it is cleared along with the title. The job
        // must already have its line in the list, which is why build fills the list before the
        // recipes run.
        CVrkKojiListRec rec;
        rec.KojiFol = folder_;
        rec.Hozonmei = saveName_;
        rec.Kakaku = doc.Title.Kakaku;
        check(rec.Update1RecKakaku(), QStringLiteral("工事一覧が更新できません"), rec.msg);
        doc.Keihi.KojiFol = folder_;
        doc.Keihi.KojiHozonmei = saveName_;
        // Read, fill, write: SetKeihi puts the design totals into the stored record. Without the
        // read, the write would replace the record with whatever this object happened to hold.
        check(doc.Keihi.ReadKeihi(), QStringLiteral("経費計算が更新できません"), doc.Keihi.msg);
        doc.SetKeihi();
        check(doc.Keihi.WriteKeihi(), QStringLiteral("経費計算が更新できません"), doc.Keihi.msg);
        check(doc.WriteSekkei(), QStringLiteral("設計書が保存できません"), doc.Func_errmsg());
        QString description;
        // check takes the text by reference and reads it after CompactDB has returned, so
        // description then holds what the call wrote.
        check(VrkDBIO::CompactDB(2, folder_, saveName_, description),
              QStringLiteral("設計書データベースの最適化"), description);
    }

    // 経費計算 on both sides by the land-ministry rules of the program folder's
    // parameter file, adopted and saved as the result window saves: the
    // overhead table, the title's price, tax and cost from 当初, the job
    // list's price.
    void computeOverhead(const QString& kosyuKubun, const QString& chiikiBasyo)
    {
        // Runs after save, because it starts from the totals that save wrote to the overhead
        // table.
        KeihiParam param;
        const QString file = paths::locateFixedName(program_, QStringLiteral("keihi.inf"));
        if (!VrkKeihi::ReadKeihiFile(param, file, KeihiFamily::Land))
            throw Failure{file + QStringLiteral(": 経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが不正です")};
        check(doc.Keihi.ReadKeihi(), QStringLiteral("経費計算"), doc.Keihi.msg);
        // The pointers lead into doc.Keihi, so StoreKeihi changes the records that WriteKeihi
        // writes after the loop. Both sides are calculated with the same work type and region.
        for (CVrkKeihiRec* rec : {&doc.Keihi.Gen(), &doc.Keihi.Hen()}) {
            KeihiInput in;
            // The calculation takes numbers and the stored record takes the texts: "01" goes in
            // here as 1 and to StoreKeihi unchanged. A text that is no number would become 0 here.
            in.KosyuNo = kosyuKubun.toInt();
            in.ChiikiNo = chiikiBasyo.toInt();
            in.Cyokko = rec->Cyokko;
            in.KyotuTumi = rec->KyotuTumi;
            in.ImageTumi = rec->ImageTumi;
            in.GenbaTumi = rec->GenbaTumi;
            in.IppanTumi = rec->IppanTumi;
            in.MaebaraiWari = vb::Currency::fromInteger(40).value();
            KeihiResult result;
            QString error;
            if (!VrkKeihi::CalcKeihi(KeihiFamily::Land, in, result, param, &error))
                throw Failure{saveName_ + QStringLiteral(": ") + error};
            if (!VrkKeihi::StoreKeihi(KeihiFamily::Land, in, result, kosyuKubun, chiikiBasyo, 0,
                                      false, VrkDec::gKit.zeiritu, *rec, &error))
                throw Failure{saveName_ + QStringLiteral(": ") + error};
        }
        check(doc.Keihi.WriteKeihi(), QStringLiteral("経費計算が更新できません"), doc.Keihi.msg);
        // Puts back what save cleared. The title is written first and the same price then goes
        // into the list, so the two agree.
        doc.Title.Kakaku = doc.Keihi.Gen().kojikakaku;
        doc.Title.Zei = doc.Keihi.Gen().Zei;
        doc.Title.kojihi = doc.Keihi.Gen().KojihiKei;
        check(doc.Title.WriteTitle(), QStringLiteral("工事タイトルが保存できません"),
              doc.Title.msg);
        CVrkKojiListRec rec;
        rec.KojiFol = folder_;
        rec.Hozonmei = saveName_;
        rec.Kakaku = doc.Title.Kakaku;
        check(rec.Update1RecKakaku(), QStringLiteral("工事一覧の内容が変更できません"), rec.msg);
    }

    // 工事全体の再計算 and then 保存. A row's cost items are taken from its
    // price before its formula runs, so after an edit the cost items of a
    // formula row settle only at the second recalculation; stored as they
    // are after one save, a later recalculation would change them.
    void recalculateAndSave()
    {
        // save begins with a recalculation of its own, so this call makes it two after the last
        // edit, which is what formula rows need.
        recalculate();
        save();
    }

    // A quantity of the changed design.
    void changeQuantity(const QStringList& path, const QString& name, const QString& quantity)
    {
        // Changes the quantity alone; rows and original design stay. It needs an earlier
        // recalculate, which makes the changed side of directly entered sheets and would otherwise
        // copy over it.
        sheetNamed(path, name).Hen.Suryo = quantity;
    }

    // Compares sheet names within one folder, not the names of rows, and takes the first match.
    // The reference leads into the document and lasts until sheets are added to that folder.
    CVrkTanka& sheetNamed(const QStringList& path, const QString& name)
    {
        for (CVrkTanka& sheet : at(path).tanka) {
            if (sheet.meisyo == name)
                return sheet;
        }
        throw Failure{QStringLiteral("no sheet ") + name};
    }

private:
    static QString roundedOne()
    {
        // The quantity 1 in the form RoundSuryoStr gives it, or plain "1" when it yields no value.
        return VrkKiteiDec::RoundSuryoStr(1).valueOr(QStringLiteral("1"));
    }

    // kind says how the sheet was made: 3 for entered rows, 5 for a typed price. fromSekou and
    // market set 2 and 4 themselves, as they take no Header.
    static CVrkTanka headed(int kind, const Header& h)
    {
        CVrkTanka sheet;
        sheet.sakuseikubun = kind;
        sheet.meisyo = h.name;
        sheet.Kikaku = h.kikaku;
        sheet.Tani = h.tani;
        sheet.Tekiyo = h.tekiyo;
        return sheet;
    }

    // kind and folder have to match: 11 goes with the Corvan folder and 12 with Sekotan. The save
    // name is empty because these are price libraries, not jobs.
    static db::Database open(int kind, const QString& folder)
    {
        db::Database database;
        QString description;
        check(VrkDBIO::OpenDB(kind, folder, QString(), database, description), folder, description);
        return database;
    }

    CSekou librarySekou(const QString& code) const
    {
        db::Database database = open(12, doc.Title.sekotanfol);
        CSekou sekou;
        // The price only borrows the database, which is local to this function.
        sekou.setDb(&database);
        if (!sekou.GetTanka(code))
            throw Failure{code + QStringLiteral(": ") + sekou.msg};
        // The pointer is taken out before the return, because the database is closed and gone once
        // this function ends and the returned price would still point to it.
        sekou.setDb(nullptr);
        return sekou;
    }

    QString program_;
    QString folder_;
    QString saveName_;
};

// Its first title is also the one given to setFolders, so paths built on it match the tree.
const QStringList Kasen = {QStringLiteral("河川改修工事")};

// Appends the 工種 and, when given, the 種別 to a copy of head: Kasen, 河川土工 and 掘削工 give a path of
// three titles. Without a 種別 the path ends at the 工種.
QStringList path(const QStringList& head, const QString& kosyu, const QString& syubetu = {})
{
    QStringList p = head;
    p << kosyu;
    if (!syubetu.isEmpty())
        p << syubetu;
    return p;
}

// This and the next three lead to folders that InitSekkeiFol makes, not to the job's own. The
// titles must match its wording exactly, down to the half-width brackets, or at() ends the build.
const QStringList Tsumiage = {QStringLiteral("共通仮設費"), QStringLiteral("共通仮設費(積上)")};
const QStringList Unpan = {QStringLiteral("共通仮設費"), QStringLiteral("共通仮設費(積上)"),
                           QStringLiteral("運搬費")};
const QStringList Image = {QStringLiteral("共通仮設費"), QStringLiteral("共通仮設費(積上)"),
                           QStringLiteral("イメージアップ経費")};
const QStringList Genba = {QStringLiteral("現場管理費"), QStringLiteral("現場管理費(積上)")};

// The sheets both jobs have in common, with their own quantities.
CVrkTanka baseGravel(Job& job, const QString& kikaku, const QString& quantity)
{
    // The rows are for 100 m2. With a quantity of 240 the 23 of the first row becomes 55.2 for the
    // job, and the last row adds 2 % of the rows above it.
    return job.direct(
        {QStringLiteral("基礎砕石"), kikaku, QStringLiteral("m2"), QStringLiteral("積上げ")},
        QStringLiteral("100"), quantity,
        {basic(QStringLiteral("U000000070"), QStringLiteral("23")),
         basic(QStringLiteral("T000000020"), QStringLiteral("1.2")),
         basic(QStringLiteral("T000000030"), QStringLiteral("3.5")),
         basic(QStringLiteral("V000000030"), QStringLiteral("0.4")),
         shozatsuhi(QStringLiteral("<K>&_K*0.02|"))});
}

CVrkTanka spoilHaul(Job& job, const QString& dump, const QString& quantity)
{
    // dump must be a code that operationPrice returned for the same job. The row takes 2.6 machine
    // days for 100 m3, so 770 m3 need 20.02 days.
    return job.direct(
        {QStringLiteral("残土運搬"), QStringLiteral("ダンプトラック10t積級 DID区間無し 5.0km"),
         QStringLiteral("m3"), QStringLiteral("運転")},
        QStringLiteral("100"), quantity,
        {construction(dump, QStringLiteral("2.6")), shozatsuhi(QStringLiteral("<K>\\3|"))});
}

CVrkTanka guards(Job& job, const QString& quantity)
{
    // One free row of one person on a base of one makes the unit price the typed 15900. The
    // quantity then counts persons.
    return job.direct(
        {QStringLiteral("交通誘導警備員"), QStringLiteral("交通誘導警備員Ｂ 昼間"),
         QStringLiteral("人"), QStringLiteral("見積")},
        QStringLiteral("1"), quantity,
        {freeRow(QStringLiteral("交通誘導警備員Ｂ"), QStringLiteral("8時間"), QStringLiteral("人"),
                 QStringLiteral("1"), QStringLiteral("15900"), QStringLiteral("03"))});
}

void riverTitle(Job& job)
{
    // Writes into the title the constructor has begun and leaves its folders and save name alone.
    // Every value is text, dates included.
    CVrkKojiTitle& t = job.doc.Title;
    t.MituNo = QStringLiteral("R6-0101");
    t.nendo = QStringLiteral("6");
    t.Nen = QStringLiteral("6");
    t.Tuki = QStringLiteral("6");
    t.hi = QStringLiteral("14");
    t.haccyusya = QStringLiteral("翠川県 東部土木事務所");
    t.Kojimei = QStringLiteral("一級河川 翠川 河川護岸工事");
    t.SekouKubun = QStringLiteral("河川改修工事");
    t.KojiBasyo = QStringLiteral("翠川県 東山市 川辺町 地内");
    t.KokiJiNen = QStringLiteral("6");
    t.KokiJiTuki = QStringLiteral("7");
    t.KokiJiHi = QStringLiteral("16");
    t.KokiItNen = QStringLiteral("7");
    t.KokiItTuki = QStringLiteral("2");
    t.KokiItHi = QStringLiteral("28");
    t.Setumei1 = QStringLiteral("低水護岸 ブロック積 H=3.0m L=120m");
    t.Setumei2 = QStringLiteral("根固めブロック 2t型 N=96個");
    t.Setumei3 = QStringLiteral("大型土のうによる仮締切");
    t.Gaiyo1 = QStringLiteral("河川土工 一式");
    t.Gaiyo2 = QStringLiteral("護岸工 一式");
    t.Gaiyo3 = QStringLiteral("根固め工 一式");
    t.YosanKamoku = QStringLiteral("河川改修費");
    t.JigyoMei = QStringLiteral("広域河川改修事業");
}

// Sets up the folders and prices, adds the sheets, recalculates, edits the changed design, saves
// and computes the overhead. The job's file and its line in the job list must exist before this
// runs.
void riverRevetment(Job& job)
{
    // Each title serves for making a folder and for finding it again, so both come from the same
    // constant.
    const QString earth = QStringLiteral("河川土工");
    const QString gogan = QStringLiteral("護岸工");
    const QString negatame = QStringLiteral("根固め工");
    const QString kasetsu = QStringLiteral("仮設工");
    job.setFolders(Kasen.first(),
                   {kosyu(earth, {QStringLiteral("掘削工"), QStringLiteral("盛土工"),
                                  QStringLiteral("残土処理工")}),
                    kosyu(gogan, {QStringLiteral("基礎工"), QStringLiteral("法覆工"),
                                  QStringLiteral("天端工")}),
                    kosyu(negatame, {QStringLiteral("根固めブロック工")}),
                    kosyu(kasetsu, {QStringLiteral("仮締切工"), QStringLiteral("水替工")})});

    // Made before the sheets, whose rows need the returned codes: the block placing uses backhoe
    // and the spoil haul uses dump.
    const QString backhoe = job.operationPrice(QStringLiteral("QA00000010"));
    const QString dump = job.operationPrice(QStringLiteral("QA00000020"));

    job.add(path(Kasen, earth, QStringLiteral("掘削工")),
            job.fromSekou(QStringLiteral("A000000010"), QStringLiteral("1250")));
    job.add(path(Kasen, earth, QStringLiteral("盛土工")),
            job.fromSekou(QStringLiteral("A000000050"), QStringLiteral("480")));
    job.add(path(Kasen, earth, QStringLiteral("残土処理工")),
            spoilHaul(job, dump, QStringLiteral("770")));

    const QStringList kiso = path(Kasen, gogan, QStringLiteral("基礎工"));
    job.add(kiso, baseGravel(job, QStringLiteral("C-40 t=20cm"), QStringLiteral("240")));
    // On a base of 1 m3 each m3 of concrete brings 1.8 of formwork, so 36 m3 need 64.8.
    job.add(kiso, job.direct({QStringLiteral("基礎コンクリート"), QStringLiteral("18-8-40 型枠共"),
                              QStringLiteral("m3"), QString()},
                             QStringLiteral("1"), QStringLiteral("36"),
                             {construction(QStringLiteral("A000000020"), QStringLiteral("1")),
                              construction(QStringLiteral("A000000030"), QStringLiteral("1.8"))}));
    const QStringList nori = path(Kasen, gogan, QStringLiteral("法覆工"));
    // The rows are for 10 m3. For the 180 m3 of the job the 24 of formwork becomes 432 and the
    // 0.65 of reinforcement becomes 11.7.
    job.add(nori, job.direct({QStringLiteral("護岸コンクリート"),
                              QStringLiteral("18-8-40 t=35cm 型枠・鉄筋共"), QStringLiteral("m3"),
                              QString()},
                             QStringLiteral("10"), QStringLiteral("180"),
                             {construction(QStringLiteral("A000000020"), QStringLiteral("10")),
                              construction(QStringLiteral("A000000030"), QStringLiteral("24")),
                              construction(QStringLiteral("A000000040"), QStringLiteral("0.65")),
                              shozatsuhi(QStringLiteral("<K>\\4|"))}));
    job.add(nori, job.market(QStringLiteral("U000000010"), QStringLiteral("12"),
                             QStringLiteral("市場単価")));
    const QStringList tenba = path(Kasen, gogan, QStringLiteral("天端工"));
    job.add(tenba, job.fromSekou(QStringLiteral("A000000020"), QStringLiteral("14")));
    job.add(tenba, job.fromSekou(QStringLiteral("A000000030"), QStringLiteral("52")));

    const QStringList block = path(Kasen, negatame, QStringLiteral("根固めブロック工"));
    // The blocks take the job's own copy of コンクリート打設 with the formwork
    // of the block mould added to it.
    const CVrkTanka blockSheet =
        job.direct({QStringLiteral("根固めブロック製作"), QStringLiteral("2t型"),
                    QStringLiteral("個"), QString()},
                   QStringLiteral("1"), QStringLiteral("96"),
                   {construction(QStringLiteral("A000000020"), QStringLiteral("0.96")),
                    basic(QStringLiteral("T000000030"), QStringLiteral("0.2")),
                    shozatsuhi(QStringLiteral("<K>&_K*0.03|"))});
    // The change runs inside copiedWith and works on the job's copy alone. The 天端工 sheets made
    // from the library's コンクリート打設 keep its price.
    job.add(block, job.copiedWith(blockSheet, [](CSekou& sekou) {
        sekou.Name = QStringLiteral("ブロック用コンクリート");
        sekou.kikaku = QStringLiteral("18-8-40 型枠共");
        // Appended after 諸雑費, whose formula names rows 2 and 3.
        CGyo formwork;
        // pCode is left empty here; copiedWith writes it.
        formwork.CODE = QStringLiteral("A000000030");
        formwork.amount = QStringLiteral("56");
        formwork.Attrib = 1;
        sekou.gyo.append(formwork);
    }));
    // The rows are for 10 blocks: 0.8 machine days each ten, hence 7.68 days for 96 blocks.
    job.add(block,
            job.direct({QStringLiteral("根固めブロック据付"), QStringLiteral("2t型 バックホウ吊り"),
                        QStringLiteral("個"), QStringLiteral("運転")},
                       QStringLiteral("10"), QStringLiteral("96"),
                       {construction(backhoe, QStringLiteral("0.8")),
                        basic(QStringLiteral("T000000010"), QStringLiteral("0.8")),
                        basic(QStringLiteral("T000000020"), QStringLiteral("1.6")),
                        basic(QStringLiteral("T000000030"), QStringLiteral("2.4")),
                        shozatsuhi(QStringLiteral("<K>&_K*0.01|"))}));

    job.add(path(Kasen, kasetsu, QStringLiteral("仮締切工")),
            job.priced({QStringLiteral("大型土のう"), QStringLiteral("設置・撤去 1.0m3"),
                        QStringLiteral("袋"), QStringLiteral("見積")},
                       QStringLiteral("60"), QStringLiteral("6800")));
    // One day is the base, so the 0.4 of the first row makes 18 over 45 days.
    job.add(path(Kasen, kasetsu, QStringLiteral("水替工")),
            job.direct({QStringLiteral("水替"), QStringLiteral("ポンプ排水 φ100mm 昼夜"),
                        QStringLiteral("日"), QStringLiteral("損料")},
                       QStringLiteral("1"), QStringLiteral("45"),
                       {basic(QStringLiteral("T000000030"), QStringLiteral("0.4")),
                        freeRow(QStringLiteral("発動発電機損料"), QStringLiteral("25kVA"),
                                QStringLiteral("供用日"), QStringLiteral("1"),
                                QStringLiteral("2370"), QStringLiteral("04")),
                        freeRow(QStringLiteral("水中ポンプ損料"), QStringLiteral("φ100mm 7.5kW"),
                                QStringLiteral("日"), QStringLiteral("1"), QStringLiteral("1980"),
                                QStringLiteral("04")),
                        basic(QStringLiteral("U000000040"), QStringLiteral("42")),
                        shozatsuhi(QStringLiteral("<K>&_K*0.02|"))}));

    job.add(Unpan,
            job.priced({QStringLiteral("重機運搬"), QStringLiteral("バックホウ 山積0.8m3 往復"),
                        QStringLiteral("式"), QStringLiteral("見積")},
                       QStringLiteral("1"), QStringLiteral("186000")));
    job.add(Image, job.priced({QStringLiteral("仮設トイレ"), QStringLiteral("洋式水洗 リース"),
                               QStringLiteral("月"), QStringLiteral("見積")},
                              QStringLiteral("8"), QStringLiteral("28500")));
    job.add(Tsumiage, guards(job, QStringLiteral("40")));
    job.add(Genba, job.priced({QStringLiteral("現場環境改善"), QStringLiteral("仮設備関係"),
                               QStringLiteral("式"), QStringLiteral("積上げ")},
                              QStringLiteral("1"), QStringLiteral("95000")));

    // Saved once; then the changed design (変更設計) takes new quantities.
    job.recalculate();
    // The sheet came from fromSekou, so 掘削 and 埋戻し are the names in the price library. If the
    // library renames them, the lookup fails and the build stops.
    job.changeQuantity(path(Kasen, earth, QStringLiteral("掘削工")), QStringLiteral("掘削"),
                       QStringLiteral("1380"));
    job.changeQuantity(path(Kasen, earth, QStringLiteral("盛土工")), QStringLiteral("埋戻し"),
                       QStringLiteral("455"));
    job.changeQuantity(path(Kasen, earth, QStringLiteral("残土処理工")), QStringLiteral("残土運搬"),
                       QStringLiteral("925"));
    job.changeQuantity(kiso, QStringLiteral("基礎コンクリート"), QStringLiteral("38.5"));
    job.changeQuantity(nori, QStringLiteral("護岸コンクリート"), QStringLiteral("186.5"));
    job.changeQuantity(block, QStringLiteral("根固めブロック製作"), QStringLiteral("104"));
    job.changeQuantity(block, QStringLiteral("根固めブロック据付"), QStringLiteral("104"));
    job.changeQuantity(path(Kasen, kasetsu, QStringLiteral("仮締切工")),
                       QStringLiteral("大型土のう"), QStringLiteral("72"));
    // This sheet changes in a row as well as in its quantity, so it is edited through a reference.
    // Row 0 exists on the changed side only because recalculate has copied the rows from the
    // original. Its labour goes from 45 days at 0.4, which is 18, to 58 days at 0.5, which is 29.
    CVrkTanka& pump =
        job.sheetNamed(path(Kasen, kasetsu, QStringLiteral("水替工")), QStringLiteral("水替"));
    pump.Hen.Suryo = QStringLiteral("58");
    pump.Hen.gyo[0].Suryo = QStringLiteral("0.5");
    job.changeQuantity(Image, QStringLiteral("仮設トイレ"), QStringLiteral("9"));
    // Has to come before the overhead, which reads the stored totals again rather than those in
    // memory.
    job.recalculateAndSave();
    // 河川工事 in a rural region.
    job.computeOverhead(QStringLiteral("01"), QStringLiteral("04"));
}

void roadTitle(Job& job)
{
    // Like riverTitle, to be called before create, which stores this title in the new job file.
    CVrkKojiTitle& t = job.doc.Title;
    t.MituNo = QStringLiteral("R6-0102");
    t.nendo = QStringLiteral("6");
    t.Nen = QStringLiteral("6");
    t.Tuki = QStringLiteral("8");
    t.hi = QStringLiteral("2");
    t.haccyusya = QStringLiteral("翠川県 西部土木事務所");
    t.Kojimei = QStringLiteral("県道 東山西谷線 道路改良工事");
    t.SekouKubun = QStringLiteral("道路改良工事");
    t.KojiBasyo = QStringLiteral("翠川県 西谷町 大字本郷 地内");
    t.KokiJiNen = QStringLiteral("6");
    t.KokiJiTuki = QStringLiteral("9");
    t.KokiJiHi = QStringLiteral("2");
    t.KokiItNen = QStringLiteral("7");
    t.KokiItTuki = QStringLiteral("3");
    t.KokiItHi = QStringLiteral("19");
    t.Setumei1 = QStringLiteral("改良延長 L=260m 幅員 W=7.0m");
    t.Setumei2 = QStringLiteral("重力式擁壁 H=2.0m L=45m");
    t.Setumei3 = QStringLiteral("路盤工 A=1,820m2");
    t.Gaiyo1 = QStringLiteral("道路土工 一式");
    t.Gaiyo2 = QStringLiteral("擁壁工・排水構造物工 一式");
    t.Gaiyo3 = QStringLiteral("舗装工・区画線工 一式");
    t.YosanKamoku = QStringLiteral("道路改良費");
    t.JigyoMei = QStringLiteral("地方道路整備事業");
}

// Follows the same steps as riverRevetment, and adds a price whose rows are replaced and a sheet
// with a labour surcharge.
void roadImprovement(Job& job)
{
    const QStringList kairyo = {QStringLiteral("道路改良工事")};
    const QString dokou = QStringLiteral("道路土工");
    const QString youheki = QStringLiteral("擁壁工");
    const QString haisui = QStringLiteral("排水構造物工");
    const QString hosou = QStringLiteral("舗装工");
    const QString fuzoku = QStringLiteral("付属施設工");
    job.setFolders(kairyo.first(),
                   {kosyu(dokou, {QStringLiteral("掘削工"), QStringLiteral("路体盛土工"),
                                  QStringLiteral("残土処理工")}),
                    kosyu(youheki, {QStringLiteral("作業土工"), QStringLiteral("場所打擁壁工")}),
                    kosyu(haisui, {QStringLiteral("側溝工"), QStringLiteral("集水桝工")}),
                    kosyu(hosou, {QStringLiteral("下層路盤工"), QStringLiteral("上層路盤工")}),
                    kosyu(fuzoku, {QStringLiteral("区画線工")})});

    const QString backhoe = job.operationPrice(QStringLiteral("QA00000010"));
    const QString dump = job.operationPrice(QStringLiteral("QA00000020"));

    // The excavation by the job's own copy of 掘削, whose backhoe is priced
    // by the day from the operation price instead of driver, fuel and loss.
    const QStringList kussaku = path(kairyo, dokou, QStringLiteral("掘削工"));
    // Its single row is the library price that copiedWith replaces by the job's copy. 100 m3 of it
    // on a base of 100 leave the price per m3 unchanged.
    CVrkTanka excavation =
        job.direct({QStringLiteral("掘削"), QStringLiteral("バックホウ 山積0.8m3 土砂 運転日当り"),
                    QStringLiteral("m3"), QStringLiteral("運転")},
                   QStringLiteral("100"), QStringLiteral("2400"),
                   {construction(QStringLiteral("A000000010"), QStringLiteral("100"))});
    // Capturing backhoe by reference is fine, as copiedWith calls the function before it returns
    // and does not keep it.
    job.add(kussaku, job.copiedWith(excavation, [&](CSekou& sekou) {
        sekou.kikaku = QStringLiteral("バックホウ 山積0.8m3 土砂 運転日当り");
        // The new list starts with the operation price and then takes the old rows in their order,
        // without the two codes named below and without any row whose code is a machine loss.
        // Leaving one of those in would count part of the machine's cost twice.
        QList<CGyo> rows;
        CGyo operation;
        operation.CODE = backhoe;
        operation.amount = QStringLiteral("0.41");
        operation.Attrib = 1;
        rows.append(operation);
        for (const CGyo& g : std::as_const(sekou.gyo)) {
            if (g.CODE == u"T000000070" || g.CODE == u"U000000040" ||
                VrkSubFromVrk4::GetCodeKind(g.CODE) == 4)
                continue;
            rows.append(g);
        }
        // Replaced only after the loop, which still reads the old list.
        sekou.gyo = rows;
    }));
    // 夜間施工: labour prices 20 % up.
    CVrkTanka night = job.fromSekou(QStringLiteral("A000000050"), QStringLiteral("120"));
    // Sets this sheet apart from the daytime backfill, which has the same library name.
    night.Tekiyo = QStringLiteral("夜間施工");
    for (const int side : {0, 1}) {
        // fromSekou has already calculated both sides at normal prices and marked the changed one
        // as made, so the surcharge goes into each side and each is calculated again. A labour
        // price of 20000 then counts as 24000.
        CVrkTankaS& s = side == 0 ? night.Gen : night.Hen;
        s.RWari = QStringLiteral("20");
        s.RWariHyo = 0;
        job.recalc(night, side, 0);
    }
    // The sheet is named 埋戻し like the one in 路体盛土工, but lies in another folder. The later change
    // to 910 looks only in 路体盛土工 and leaves these 120 m3 alone.
    job.add(kussaku, night);
    job.add(path(kairyo, dokou, QStringLiteral("路体盛土工")),
            job.fromSekou(QStringLiteral("A000000050"), QStringLiteral("850")));
    job.add(path(kairyo, dokou, QStringLiteral("残土処理工")),
            spoilHaul(job, dump, QStringLiteral("1550")));

    const QStringList sagyo = path(kairyo, youheki, QStringLiteral("作業土工"));
    job.add(sagyo, job.fromSekou(QStringLiteral("A000000010"), QStringLiteral("320")));
    job.add(sagyo, job.fromSekou(QStringLiteral("A000000050"), QStringLiteral("210")));
    const QStringList bashouchi = path(kairyo, youheki, QStringLiteral("場所打擁壁工"));
    job.add(bashouchi,
            job.direct({QStringLiteral("擁壁コンクリート"), QStringLiteral("18-8-40 H=2.0m"),
                        QStringLiteral("m3"), QString()},
                       QStringLiteral("1"), QStringLiteral("64"),
                       {construction(QStringLiteral("A000000020"), QStringLiteral("1"))}));
    job.add(bashouchi, job.fromSekou(QStringLiteral("A000000030"), QStringLiteral("210")));
    job.add(bashouchi, job.fromSekou(QStringLiteral("A000000040"), QStringLiteral("3.2")));
    job.add(bashouchi, baseGravel(job, QStringLiteral("C-40 t=20cm"), QStringLiteral("96")));

    // Five blocks of 2 m make the base of 10 m, so the blocks cost 24000 per 10 m or 2400 per m.
    // Sheet and first row share a name, which does no harm because sheetNamed looks at sheets
    // only.
    job.add(path(kairyo, haisui, QStringLiteral("側溝工")),
            job.direct({QStringLiteral("U型側溝"), QStringLiteral("PU-300 L=2.0m"),
                        QStringLiteral("m"), QString()},
                       QStringLiteral("10"), QStringLiteral("240"),
                       {freeRow(QStringLiteral("U型側溝"), QStringLiteral("PU-300 L=2.0m"),
                                QStringLiteral("個"), QStringLiteral("5"), QStringLiteral("4800"),
                                QStringLiteral("01")),
                        construction(QStringLiteral("A000000010"), QStringLiteral("3.2")),
                        basic(QStringLiteral("U000000070"), QStringLiteral("0.9")),
                        basic(QStringLiteral("T000000020"), QStringLiteral("0.6")),
                        basic(QStringLiteral("T000000030"), QStringLiteral("1.8")),
                        shozatsuhi(QStringLiteral("<K>&_K*0.03|"))}));
    job.add(path(kairyo, haisui, QStringLiteral("集水桝工")),
            job.priced({QStringLiteral("集水桝"), QStringLiteral("600×600 H=1.2m"),
                        QStringLiteral("箇所"), QStringLiteral("見積")},
                       QStringLiteral("6"), QStringLiteral("58000")));

    const QStringList kasou = path(kairyo, hosou, QStringLiteral("下層路盤工"));
    // The 18.5 of the first row is for 100 m2, so 1820 m2 take 336.7 and the 1860 m2 of the
    // changed design 344.1.
    job.add(kasou, job.direct({QStringLiteral("下層路盤（車道）"), QStringLiteral("RC-40 t=15cm"),
                               QStringLiteral("m2"), QString()},
                              QStringLiteral("100"), QStringLiteral("1820"),
                              {basic(QStringLiteral("U000000020"), QStringLiteral("18.5")),
                               basic(QStringLiteral("V000000030"), QStringLiteral("0.35")),
                               basic(QStringLiteral("T000000020"), QStringLiteral("0.6")),
                               basic(QStringLiteral("T000000030"), QStringLiteral("1.4")),
                               shozatsuhi(QStringLiteral("<K>\\3|"))}));
    const QStringList jousou = path(kairyo, hosou, QStringLiteral("上層路盤工"));
    job.add(jousou, job.direct({QStringLiteral("上層路盤（車道）"), QStringLiteral("C-40 t=10cm"),
                                QStringLiteral("m2"), QString()},
                               QStringLiteral("100"), QStringLiteral("1820"),
                               {basic(QStringLiteral("U000000070"), QStringLiteral("12.5")),
                                basic(QStringLiteral("V000000030"), QStringLiteral("0.3")),
                                basic(QStringLiteral("T000000020"), QStringLiteral("0.5")),
                                basic(QStringLiteral("T000000030"), QStringLiteral("1.2")),
                                shozatsuhi(QStringLiteral("<K>&_K*0.02|"))}));
    job.add(jousou, job.market(QStringLiteral("U000000020"), QStringLiteral("35"),
                               QStringLiteral("市場単価")));

    job.add(path(kairyo, fuzoku, QStringLiteral("区画線工")),
            job.priced({QStringLiteral("区画線"), QStringLiteral("溶融式 実線 15cm"),
                        QStringLiteral("m"), QStringLiteral("見積")},
                       QStringLiteral("520"), QStringLiteral("285")));

    job.add(Unpan,
            job.priced({QStringLiteral("重機運搬"), QStringLiteral("バックホウ・振動ローラ 往復"),
                        QStringLiteral("式"), QStringLiteral("見積")},
                       QStringLiteral("1"), QStringLiteral("243000")));
    job.add(Image, job.priced({QStringLiteral("仮囲い"), QStringLiteral("イメージアップ型 H=3.0m"),
                               QStringLiteral("m"), QStringLiteral("見積")},
                              QStringLiteral("60"), QStringLiteral("3400")));
    job.add(Tsumiage, guards(job, QStringLiteral("120")));

    // Makes the changed side of the directly entered sheets, which the edits below write to.
    job.recalculate();
    // Finds the copied sheet: it kept the name 掘削 from the direct entry, as the change renamed no
    // sheet.
    job.changeQuantity(kussaku, QStringLiteral("掘削"), QStringLiteral("2650"));
    job.changeQuantity(path(kairyo, dokou, QStringLiteral("路体盛土工")), QStringLiteral("埋戻し"),
                       QStringLiteral("910"));
    job.changeQuantity(path(kairyo, dokou, QStringLiteral("残土処理工")),
                       QStringLiteral("残土運搬"), QStringLiteral("1740"));
    job.changeQuantity(bashouchi, QStringLiteral("擁壁コンクリート"), QStringLiteral("68"));
    // This name and the next are those of the library prices A000000030 and A000000040, not texts
    // of this recipe.
    job.changeQuantity(bashouchi, QStringLiteral("型枠設置・撤去"), QStringLiteral("224"));
    job.changeQuantity(bashouchi, QStringLiteral("鉄筋加工組立"), QStringLiteral("3.45"));
    job.changeQuantity(path(kairyo, haisui, QStringLiteral("側溝工")), QStringLiteral("U型側溝"),
                       QStringLiteral("252"));
    job.changeQuantity(path(kairyo, haisui, QStringLiteral("集水桝工")), QStringLiteral("集水桝"),
                       QStringLiteral("7"));
    job.changeQuantity(kasou, QStringLiteral("下層路盤（車道）"), QStringLiteral("1860"));
    job.changeQuantity(jousou, QStringLiteral("上層路盤（車道）"), QStringLiteral("1860"));
    job.changeQuantity(Tsumiage, QStringLiteral("交通誘導警備員"), QStringLiteral("138"));
    job.recalculateAndSave();
    // 道路改良工事 in a densely inhabited district.
    job.computeOverhead(QStringLiteral("04"), QStringLiteral("02"));
}

// The jobs are made on the unit-price folders of the program folder they are
// built in, which is no folder of an installation: the first start of one
// points them at its own. They ship naming the folders under a mark instead,
// so that one version ships the same jobs wherever it is built.
void shipWithoutBuildFolders(const QString& folder, const QString& saveName)
{
    // Stored as it stands, as literal text in front of the folder name. It is no usable path, so
    // this must be the last step for a job: nothing here could open its price libraries by the
    // stored title afterwards.
    const QString mark = QStringLiteral("<PROGRAM>/");
    CVrkKojiTitle title;
    title.KojiFol = folder;
    title.KojiHozonmei = saveName;
    // The stored title is read first so that the write keeps the price, tax and cost that
    // computeOverhead saved and changes just the three folders.
    check(title.ReadTitle(), saveName, title.msg);
    title.corvanfol = mark + QStringLiteral("Corvan");
    title.sekotanfol = mark + QStringLiteral("Sekotan");
    title.kisotanfol = mark + QStringLiteral("Kisotan");
    check(title.WriteTitle(), saveName, title.msg);
}

void loadDefaults(const QString& programFolder)
{
    // The defaults a new installation starts with: those of the shipped
    // client ini that the first run copies into the client folder.
    CVrkKiteiIO io;
    // Section and both file names are set before Read, which takes no arguments. SetFormat is
    // static and follows it, so it works on shared settings rather than on io.
    io.setSection(0);
    io.setFileNameSystem(paths::locateFixedName(programFolder, QStringLiteral("Vrk.ini")));
    io.setFileNameClient(QDir(paths::locateFixedName(programFolder, QStringLiteral("Vrk5cli-seed")))
                             .filePath(QStringLiteral("vrk5cli.ini")));
    io.Read();
    CVrkKiteiIO::SetFormat();
}

} // namespace

// Returns an empty string on success and the failing step's text otherwise. Only Failure is caught
// here, and files made before a failure stay in the folder.
QString build(const QString& programFolder, const QString& folder)
{
    // Global settings come first, as the steps below rely on them; computeOverhead, for one, takes
    // its tax rate from VrkDec::gKit.
    VrkDec::gProgPath = programFolder;
    loadDefaults(programFolder);
    try {
        auto list = db::Database::createFromTemplate(
            paths::locateFixedName(programFolder, KojiDbNames::FileKojiListDef.toString()),
            QDir(folder).filePath(KojiDbNames::FileKojiList.toString()), VrkDBIO::SharedPassword());
        if (!list)
            throw Failure{list.error().text};
        // Closed before the list is rebuilt and updated by calls that are given just the folder.
        list->close();
        Job river(programFolder, folder, QStringLiteral("sample1"));
        Job road(programFolder, folder, QStringLiteral("sample2"));
        // Titles come before create, which copies them into the new files.
        riverTitle(river);
        roadTitle(road);
        river.create();
        road.create();
        // Both job files must exist by now to get into the list, and both need their line there
        // before the recipes run, since save and computeOverhead update it.
        if (!VrkSubFol::RebuildKojiList(folder))
            throw Failure{QStringLiteral("工事一覧の設定に失敗しました")};
        riverRevetment(river);
        roadImprovement(road);
        // Comes after both recipes, because operationPrice and fromSekou need the real library
        // folders.
        for (const Job* job : {&river, &road})
            shipWithoutBuildFolders(folder, job->doc.Title.KojiHozonmei);
    } catch (const Failure& failure) {
        return failure.what;
    }
    return {};
}

} // namespace samplejobs
