/*
 * Builds the standard folder tree of a design document, runs the unit-price explorer for one pick,
 * and exchanges a job title's three unit-price folders. The tree routines work on value copies:
 * AddOverheadFolders builds a whole skeleton in a scratch document and takes from it what the
 * given document lacks. ExploreTanka first settles how much the user may do, then fills the
 * explorer's settings, and hands over a price only after the result has passed its checks.
 * ChangeTanFol relies on a service registered beforehand through setTanFolChangeService, the one
 * piece of state kept here, and writes to the title last, once CheckTanFolOpen has opened all
 * three databases.
 */
#include "design/core/VrkSekkeiCom.h"

#include "base/core/VrkDBIO.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/TanFolChangeService.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "pricelib/core/CVrkKitei.h"

namespace {

// Not owned: nothing here deletes it, so whoever registers a service must keep it alive until it
// is replaced. While it is null, ChangeTanFol answers -1.
TanFolChangeService* gTanFolChange = nullptr;

// The enumerators are bit positions, not masks: one with the value 3 gives 8.
constexpr qint32 bit(Enum_DoModal_Flags flag)
{
    return qint32(1) << flag;
}

// The level is stored as given, not derived from nesting, so it has to match the depth at which
// the caller hangs the folder: 1 for a top folder, 2 and 3 below it.
CVrkFol skeletonFolder(int kind, const QString& title, int editflg, int folflg, int tankaflg,
                       int level)
{
    CVrkFol f;
    f.Kubun = kind;
    f.Title = title;
    f.editflg = editflg;
    f.folflg = folflg;
    f.tankaflg = tankaflg;
    f.Level = level;
    return f;
}

// A folder lies in the program folder when it is that folder or below it,
// compared as canonical paths folder by folder.
bool inProgramFolder(const QString& folder)
{
    // An empty path on either side counts as outside, and ExploreTanka then keeps the kind it was
    // given.
    return !VrkDec::gProgPath.isEmpty() && !folder.isEmpty() &&
           paths::isInsideFolder(folder, VrkDec::gProgPath);
}

// Decides by the first letter, in either case, whether a code may be the explorer's starting
// point: "s01" suits mode 0 but not mode 3, while a code in Q or R suits neither. An empty code
// gives the null character, which lies below both ranges, so only the other modes accept it.
bool defaultCodeSuits(int mode, const QString& code)
{
    const QChar head = code.isEmpty() ? QChar() : code.at(0).toUpper();
    switch (mode) {
    case 0:
    case 5:
        return head >= u'S' && head <= u'Z';
    case 3:
        return head >= u'A' && head <= u'P';
    default:
        return true;
    }
}

QString iniPath(int number)
{
    QString path;
    VrkIniFileIO::GetIniFileName(number, path);
    return path;
}

bool opens(int kind, const QString& folder, const QString& refusal, const QString& caption)
{
    // The database is local, so this is a trial opening: the caller learns only whether it worked.
    db::Database database;
    QString description;
    if (VrkDBIO::OpenDB(kind, folder, QString(), database, description) == 0)
        return true;
    MsgBox(refusal + QStringLiteral("\r\n\r\n") + description, vbCritical, caption);
    return false;
}

} // namespace

TanFolChangeService* setTanFolChangeService(TanFolChangeService* service)
{
    // The former service is handed back so that a caller can put it back later.
    TanFolChangeService* previous = gTanFolChange;
    gTanFolChange = service;
    return previous;
}

TanFolChangeService* tanFolChangeService()
{
    return gTanFolChange;
}

namespace VrkSekkeiCom {

void InitSekkeiFol(CVrkSekkei& document)
{
    // The branch is built from the leaf up because append stores a copy: a child added to kosyu
    // after kosyu was appended to kubun would not reach the document.
    CVrkFol syubetu = skeletonFolder(1, QStringLiteral("種別１"), 1, 0, 1, 3);
    CVrkFol kosyu = skeletonFolder(1, QStringLiteral("工種１"), 1, 1, 1, 2);
    kosyu.fol.append(syubetu);
    CVrkFol kubun = skeletonFolder(1, QStringLiteral("工事区分１"), 1, 1, 0, 1);
    kubun.fol.append(kosyu);
    document.fol.append(kubun);

    CVrkFol kyotuTumi = skeletonFolder(2, QStringLiteral("共通仮設費(積上)"), 1, 1, 1, 2);
    kyotuTumi.fol.append(skeletonFolder(2, QStringLiteral("運搬費"), 1, 0, 1, 3));
    kyotuTumi.fol.append(skeletonFolder(2, QStringLiteral("イメージアップ経費"), 1, 0, 1, 3));
    CVrkFol kyotu = skeletonFolder(2, QStringLiteral("共通仮設費"), 0, 1, 0, 1);
    kyotu.fol.append(kyotuTumi);
    document.fol.append(kyotu);

    CVrkFol genba = skeletonFolder(3, QStringLiteral("現場管理費"), 0, 1, 0, 1);
    genba.fol.append(skeletonFolder(3, QStringLiteral("現場管理費(積上)"), 1, 1, 1, 2));
    document.fol.append(genba);

    CVrkFol ippan = skeletonFolder(4, QStringLiteral("一般管理費"), 0, 1, 0, 1);
    ippan.fol.append(skeletonFolder(4, QStringLiteral("一般管理費(積上)"), 1, 1, 1, 2));
    document.fol.append(ippan);
}

void AddOverheadFolders(CVrkSekkei& document)
{
    CVrkSekkei skeleton;
    InitSekkeiFol(skeleton);
    for (const CVrkFol& top : std::as_const(skeleton.fol)) {
        // Class 1 is the 工事区分 branch, which is not an overhead folder.
        if (top.Kubun < 2)
            continue;
        // Only the class number of top folders is compared, so a renamed folder still counts as
        // held. Missing ones go to the end: a document with classes 1 and 3 ends up as 1, 3, 2, 4.
        const bool held = std::any_of(document.fol.cbegin(), document.fol.cend(),
                                      [&](const CVrkFol& own) { return own.Kubun == top.Kubun; });
        if (!held)
            document.fol.append(top);
    }
}

qint32 exploreFlags(int mode, int kind)
{
    qint32 flags = 0;
    switch (mode) {
    case 0:
    case 5:
        flags = bit(GCIFFLAGS_KISOTANOK);
        break;
    case 1:
        flags = bit(GCIFFLAGS_KISOTANOK) + bit(GCIFFLAGS_SEKOUOK);
        break;
    case 3:
        flags = bit(GCIFFLAGS_SEKOUOK);
        break;
    default:
        break;
    }
    // Adding works like a bitwise OR here because no flag is added twice on any path; a flag put
    // into both switches would carry into the next bit. Mode 1 with kind 2, for example, gives the
    // two price flags plus GCIFFLAGS_SELECTDLG.
    const qint32 editing = bit(GCIFFLAGS_EDIT) + bit(GCIFFLAGS_RECALC) + bit(GCIFFLAGS_RECALCEX);
    switch (kind) {
    case 1:
        flags += editing;
        break;
    case 2:
        flags += bit(GCIFFLAGS_SELECTDLG);
        break;
    case 3:
        flags += bit(GCIFFLAGS_SELECTDLG) + editing;
        break;
    default:
        break;
    }
    return flags;
}

bool ExploreTanka(int mode, int kind, const QString& code, const QString& kisotanfol,
                  const QString& sekotanfol, const QString& corvanfol, TankaObject& tanka)
{
    // This must come before exploreFlags and EModeFlag, which both read kind: turning 1 or 3 into
    // 2 is what drops the editing flags. The basic modes look only at the basic folder, the
    // construction modes at both.
    if (VrkDec::gMasterFlag == 0) {
        const bool basicOnly = mode == 0 || mode == 5;
        const bool withConstruction = mode == 1 || mode == 3;
        if ((basicOnly && inProgramFolder(kisotanfol)) ||
            (withConstruction && (inProgramFolder(sekotanfol) || inProgramFolder(kisotanfol))))
            kind = 2;
    }

    Interface explorer;
    explorer.PropertyName = QStringLiteral("詳細");
    explorer.SystemPath = VrkDec::gProgPath;
    explorer.Sini = iniPath(0);
    explorer.CIni = iniPath(2);
    explorer.Fini = iniPath(3);
    explorer.TbPathA = VrkDec::gSysPath;
    explorer.TbPathC = VrkDec::gCliPath;
    const QString password = VrkDBIO::SharedPassword();
    explorer.pass0 = password;
    explorer.pass1 = password;
    explorer.pass2 = password;
    explorer.KbImpTb = VrkDec::gProgPath + QStringLiteral("/Kbimport.inf");
    explorer.FmtPath = VrkDec::gFmtPath;
    // With an unsuitable code, DefaultCode keeps the value the explorer was constructed with.
    if (defaultCodeSuits(mode, code))
        explorer.DefaultCode = code;
    QString tableName;
    explorer.Tinf = VrkTblFileIO::GetTblPath(16, tableName);
    // A pick is the explorer's choosing mode: a double click on a row
    // chooses it, as 選択 does, even where editing is allowed ("修正" still
    // opens the price).
    explorer.EModeFlag = kind == 2 || kind == 3 ? 1 : 0;

    CVrkKitei kit;
    const bool shown = explorer.ExploreDoModal(
        &kit, paths::locateFixedName(kisotanfol, QStringLiteral("Tan.ktd")),
        paths::locateFixedName(sekotanfol, QStringLiteral("Tan.std")), QString(),
        paths::locateFixedName(corvanfol, QStringLiteral("Tan.jkd")), mode,
        exploreFlags(mode, kind));
    // Both must hold: the dialog ran, and it ended with an adopted price. On any refusal the
    // caller's tanka stays as it was.
    if (!shown || explorer.RtStatus != GCRTVAL_OK)
        return false;
    // Mode 3 accepts nothing but a construction price, so the attribute of the pick is tested
    // before it is handed over.
    if (mode == 3 && tankaAttrib(explorer.tanka) != GCTANATTR_SEKOU) {
        MsgBox(QStringLiteral("施工単価を選択してください"), vbCritical,
               QStringLiteral("単価選択"));
        return false;
    }
    tanka = std::move(explorer.tanka);
    return true;
}

bool CheckTanFolOpen(const QString& corvanfol, const QString& sekotanfol, const QString& kisotanfol,
                     const QString& caption)
{
    // The && stops at the first database that fails, so at most one message appears and the later
    // ones are not tried.
    return opens(11, corvanfol, QStringLiteral("指定された条件単価が使用できません"), caption) &&
           opens(12, sekotanfol, QStringLiteral("指定された施工単価が使用できません"), caption) &&
           opens(13, kisotanfol, QStringLiteral("指定された基礎単価が使用できません"), caption);
}

void showCalcFailure(const CVrkSekkei& document, const QString& caption, int style,
                     const QString& fallback)
{
    // The document's own message goes before the fallback; with both empty no box is shown.
    const QString message = document.Func_errmsg().isEmpty() ? fallback : document.Func_errmsg();
    if (!message.isEmpty())
        MsgBox(message, style, caption);
}

int ChangeTanFol(CVrkKojiTitle& title, const QString& caption)
{
    TanFolChangeService* dialog = tanFolChangeService();
    if (!dialog)
        return -1;
    const TanFolChangeService::Answer answer =
        dialog->showTanFolChange(title.corvanfol, title.sekotanfol, title.kisotanfol);
    // Any status other than 1 counts as cancelled.
    if (answer.Status != 1)
        return -1;
    if (!CheckTanFolOpen(answer.corvanfol, answer.sekotanfol, answer.kisotanfol, caption))
        return -1;
    // Reached only after all three databases have opened, so the title never holds a mixture of
    // old and new folders.
    title.corvanfol = answer.corvanfol;
    title.sekotanfol = answer.sekotanfol;
    title.kisotanfol = answer.kisotanfol;
    return 0;
}

} // namespace VrkSekkeiCom
