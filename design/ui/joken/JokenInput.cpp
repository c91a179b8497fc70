/*
 * Holds the non-widget half of a condition dialog: it takes the corrections from the sheet or the
 * client ini, reads a table, runs tentative builds and stores the accepted answers. Build and
 * StoreAnswers parse the same corrections array, so the stored flag agrees with the one the build
 * used. Build leaves its row numbers in untenRows, and GetUntenSekou later resolves them against
 * the work sheet of that same build. Backup has to run before a tentative build, since Restore and
 * RestoreRecalc do nothing without it.
 */
#include "design/ui/joken/JokenInput.h"

#include "conditional/core/JKTEditCom.h"
#include "conditional/ui/JktUiKit.h"
#include "design/core/CVrkTanka.h"
#include "design/core/VrkSekkeiCom.h"
#include "job/core/VrkIniFileIO.h"
#include "pricelib/core/CGyo.h"
#include "pricelib/core/CSekou.h"

void JokenInput::seedCorrections()
{
    if (tanka && tanka->JKTParam.flg) {
        const CVrkJKTParam& p = tanka->JKTParam;
        corrections = {p.RWari, QString::number(p.RWariHyo), p.KikaiHosei1, p.KikaiHosei2};
        return;
    }
    // Read into a local array, so a failed read leaves corrections as they were.
    std::array<QString, 4> settings;
    if (VrkIniFileIO::RunPrograms(VrkIniFileIO::ModeRead, settings))
        corrections = settings;
}

void JokenInput::saveCorrections() const
{
    std::array<QString, 4> settings = corrections;
    (void)VrkIniFileIO::RunPrograms(VrkIniFileIO::ModeWrite, settings);
}

qint32 JokenInput::ReadTable(const QString& dbname, qint32 kno, ClsJKT& table, QString& message)
{
    const qint32 n = JKTEditCom::ReadJkt(dbname, kno, table);
    if (n != 0)
        message = QStringLiteral("条件単価が読み込めませんでした\r\n\r\nｴﾗｰ番号 = ") +
                  QString::number(n) + u'(' + JktUiKit::errorText(n) + u')';
    return n;
}

JktSheetBuild::Result JokenInput::Build(const JktBuild::Answers& answers,
                                        const JktSheetBuild::Texts& texts, CVrkTanka& work,
                                        const JktBuild::Notify& notify)
{
    // Emptied before anything can fail, so no early return leaves the rows of a previous build
    // behind.
    untenRows.clear();
    // Each build starts from the stored sheet again, not from what an earlier tentative build left
    // in work; without a sheet it starts blank.
    CVrkTanka fresh;
    if (tanka)
        VrkSekkeiCom::CopyTanka(*tanka, fresh);
    work = fresh;
    JktBuild::Corrections read;
    JktSheetBuild::Result result;
    // Parsed before the document is handed over: a correction that is no number ends here with -1
    // and nothing registered.
    if (!JktSheetBuild::CorrectionsOf(corrections, read, result.message)) {
        result.result = -1;
        return result;
    }
    result = JktSheetBuild::Build(*sekkei, TankaSetteihouhou, *Corvan, answers, read, texts, work,
                                  notify);
    if (result.result == 0)
        untenRows = result.untenRows;
    return result;
}

void JokenInput::Backup()
{
    backup_ = CVrkSekkei();
    VrkSekkeiCom::CopySekkeiTanka(*sekkei, backup_);
    backedUp_ = true;
}

void JokenInput::Restore()
{
    // Without this test an empty backup would overwrite the document's prices. The backup is kept,
    // so several builds can be undone from it.
    if (backedUp_)
        VrkSekkeiCom::CopySekkeiTanka(backup_, *sekkei);
}

int JokenInput::RestoreRecalc()
{
    Restore();
    if (!backedUp_)
        return 0;
    // Both sides are tried: a failure on one leaves the other recalculated.
    int first = 0;
    QString message;
    for (int s = 0; s <= 1; ++s) {
        const int status = sekkei->ReCalc(s, 0);
        // Only the first failure is kept, with its message read before the other side runs:
        // statuses 5 and 7 return 5.
        if (status != 0 && first == 0) {
            first = status;
            message = sekkei->Func_errmsg();
        }
    }
    restoreMessage_ = message;
    return first;
}

void JokenInput::StoreAnswers(CVrkTanka& target, const JktSheetBuild::Texts& texts, qint32 method,
                              const QList<JktJokenGrid::StoredLine>& lines) const
{
    CVrkJKTParam& p = target.JKTParam;
    p.flg = true;
    p.kno = Corvan->kno;
    p.RWari = corrections[0];
    // The flag as the build read it ("1.0" is the table in use there too).
    JktBuild::Corrections read;
    QString refused;
    p.RWariHyo = JktSheetBuild::CorrectionsOf(corrections, read, refused) && read.wageRatio ? 1 : 0;
    p.KikaiHosei1 = corrections[2];
    p.KikaiHosei2 = corrections[3];
    p.meisyo = texts.meisyo;
    p.Kikaku = texts.kikaku;
    p.Tekiyo = texts.tekiyo;
    p.memo = texts.memo;
    p.Suryo = texts.suryo;
    // -1 is stored when the table's method condition is not set, whatever method was passed.
    p.KohoJoken = Corvan->KohoJoken()->Setteiflg == 1 ? method : -1;
    p.gyo.clear();
    for (const JktJokenGrid::StoredLine& line : lines) {
        CVrkJKTParamGyo g;
        g.HyoKubun = line.HyoKubun;
        g.JokenMei = line.JokenMei;
        g.GyoKubun = line.GyoKubun;
        // The limit counts Shift-JIS bytes, so 25 two-byte characters already fill it.
        g.SelectChr = VrkSekkeiCom::LeftByteSjis(line.SelectChr, 50);
        g.siki = line.siki;
        p.gyo.append(g);
    }
}

CSekou JokenInput::TankaToSekou(const CVrkTanka& work)
{
    CSekou price;
    price.Attrib = 0;
    price.KanriNo = 0;
    price.Name = work.meisyo;
    price.kikaku = work.Kikaku;
    price.Tani = work.Tani;
    price.amount = work.Gen.Ksuryo;
    price.tanka = work.Gen.Ktanka;
    price.total = work.Gen.Kkingaku;
    price.Tekiyou = work.Tekiyo;
    price.memo = work.memo;
    for (const CVrkTankaGyo& row : work.Gen.gyo) {
        CGyo g;
        // Row type 1 becomes 0, type 2 becomes 1 and the rest -1; a row of type 4, for example,
        // gets -1.
        g.Attrib = row.gyotype == 1 ? 0 : row.gyotype == 2 ? 1 : -1;
        g.CODE = row.Code;
        g.Kubun = row.Kubun;
        g.Name = row.meisyo;
        g.kikaku = row.Kikaku;
        g.Tani = row.Tani;
        g.amount = row.Suryo;
        g.tanka = row.tanka;
        g.total = row.kingaku;
        g.Tekiyou = row.Tekiyo;
        g.siki = row.siki;
        g.memo = row.memo;
        g.saibetu = row.saibetu;
        g.AmountKj = row.Ksuryo;
        // The entries must exist before the loop below writes their amounts by index.
        g.Himokus = makeHimokus();
        for (int i = 0; i < CHimoku::Count(); ++i)
            g.Himokus[size_t(i)].Gaku = row.Himokus[size_t(i)].Gaku;
        price.gyo.append(std::move(g));
    }
    return price;
}

bool JokenInput::GetUntenSekou(const CVrkTanka& work, QList<QPair<qint32, CSekou>>& out) const
{
    // Collected apart, so a missing price leaves out untouched.
    QList<QPair<qint32, CSekou>> found;
    for (const qint32 row : untenRows) {
        if (row < 1 || row > work.Gen.gyo.size())
            return false;
        // The code alone does not identify a price: the sheet's labour surcharge and its flag are
        // part of the lookup. The result is 1-based, below 1 meaning not found.
        const int at = CVrkSekkei::CheckSekoutan_inCollection(
            sekkei->SekouTanGen, work.Gen.gyo[row - 1].Code, work.Gen.RWari, work.Gen.RWariHyo);
        if (at < 1)
            return false;
        CSekou copy;
        VrkSekkeiCom::CopySekou(sekkei->SekouTanGen[at - 1].Sekou, copy);
        found.append({row, copy});
    }
    out += found;
    return true;
}
