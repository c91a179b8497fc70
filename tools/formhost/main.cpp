/*
 * Runs a single window or print form of the system from the command line and prints what it leaves
 * behind as one line of text. main prepares the folders, the application object and the program's
 * global state, then calls the entry of the windows() table that the first argument names. The
 * entry builds the data its window expects, opens the window, waits for it and formats the result.
 * StarterCopies and EditorLists give the entries throwaway databases and list files, while
 * loadSample1 and openOnJob give them design jobs. The entries read the folders held in VrkDec, so
 * none of them may run before main has called InitPaths.
 */
#include "apps/Vrk5/app/VrkMainStart.h"
#include "apps/Vrk5/app/frmVrkMainWindows.h"
#include "apps/Vrk5/forms/VrkSubFromVrk4Ui.h"
#include "apps/Vrk5/forms/frmVrkTaniSel.h"
#include "base/core/CCodeHdr.h"
#include "base/core/VrkDBIO.h"
#include "design/core/CVrkSekkei.h"
#include "design/ui/SekkeiWindows.h"
#include "design/ui/frmVrkKosyuYogo.h"
#include "design/ui/numbering/frmVrkGou.h"
#include "designprint/core/VrkPrtSub.h"
#include "designprint/ui/VrkIniFileIOforPrt.h"
#include "designprint/ui/VrkPrtMitumori.h"
#include "designprint/ui/frmVrkPrtCyosyo.h"
#include "designprint/ui/frmVrkPrtHyoInpParam.h"
#include "designprint/ui/frmVrkPrtSoukatu.h"
#include "designprint/ui/frmVrkPrtTankahyo.h"
#include "job/core/CVrkKojiTitle.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "job/core/VrkTblFileIO.h"
#include "net/ui/frmVrkNetTankaInfo.h"
#include "overhead/ui/frmVrkKeihiParamDownload.h"
#include "platform/db/Database.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Grid.h"
#include "platform/ui/QtMessageService.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/CSeqFile.h"
#include "pricelib/core/CVrkBunrui.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/CVrkKouji.h"
#include "pricelib/core/Interface.h"
#include "pricelib/ui/LibraryEditors.h"
#include "pricelib/ui/frmImportKB.h"
#include "pricelib/ui/frmItemEditEx.h"
#include "pricelib/ui/frmVrkCalcurator.h"
#include "pricelib/ui/frmVrkCodeNyuryoku.h"
#include "pricelib/ui/frmVrkPrtItiran.h"
#include "pricelib/ui/frmVrkRecalcDlg.h"
#include "pricelib/ui/frmVrkSerch.h"
#include "pricemaint/ui/TanSrh.h"
#include "pricemaint/ui/frmVrkKisoIkkatuTankaRepl.h"
#include "pricemaint/ui/frmVrkKisotanUpd.h"
#include "pricemaint/ui/frmVrkSekou.h"
#include "tools/vrkinstall/ProgramInstall.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

// formhost <window> [arguments...]
//
// Opens one window of the system on a copy of the build's program folder with
// a new client folder (VRK_PROGDIR and VRK_WINDIR, when set, name others), as
// the main program would after its start-up, and prints what the window
// returns.
namespace {

// One entry of the table: the help text for its arguments and the function that runs it. What the
// function returns is printed as it stands, be it a result or a message saying why nothing was
// opened.
struct Window
{
    const char* usage;
    // The arguments come without the window's name, so index 0 is the first one after it.
    std::function<QString(const QStringList& args)> open;
};

// Gives the fallback both for an argument that is missing and for one that is not a number, since
// value() answers an index past the end with an empty string and toInt() fails on that. With index
// 1 and fallback 7, the arguments "2 x" give 7.
int intArg(const QStringList& args, int index, int fallback)
{
    bool ok = false;
    const int value = args.value(index).toInt(&ok);
    return ok ? value : fallback;
}

// Working copies of the starter unit-price folders, so that trying a window
// never changes the installation.
struct StarterCopies
{
    // Declared before the databases so that it is destroyed after them: the folder is removed once
    // both connections are gone.
    QTemporaryDir dir;
    db::Database basic;
    db::Database construction;

    // Copies both files, makes the copies writable and opens them with the shared connection
    // setting. A database that fails to open leaves its member as default-constructed, and no
    // message is given here.
    StarterCopies()
    {
        const QString ktd = dir.filePath(QStringLiteral("Tan.ktd"));
        const QString std = dir.filePath(QStringLiteral("Tan.std"));
        QFile::copy(VrkDec::gKisotanPath + QStringLiteral("/Tan.ktd"), ktd);
        QFile::copy(VrkDec::gSekotanPath + QStringLiteral("/Tan.std"), std);
        // QFile::copy carries the permissions over, so a copy of a read-only file would be
        // read-only too and could not be edited.
        QFile::setPermissions(ktd, QFile::ReadOwner | QFile::WriteOwner);
        QFile::setPermissions(std, QFile::ReadOwner | QFile::WriteOwner);
        const QString connect = VrkDBIO::SharedConnect();
        if (auto opened = db::Database::open(ktd, connect))
            basic = std::move(*opened);
        if (auto opened = db::Database::open(std, connect))
            construction = std::move(*opened);
    }

    // Adds copies of every current construction unit price under new codes
    // (the code and "-", then the copy's number), rows included.
    void multiply(int copies)
    {
        // The temporary tables h and g are filled before the first insert, so the copies are made
        // from the original prices only and never from one another. They stay with the connection,
        // so call this at most once on an object.
        auto transaction = construction.transaction();
        (void)construction.execute(QStringLiteral(
            "CREATE TEMP TABLE h AS SELECT * FROM \"D_施工単価H\" WHERE \"単価管理番号\" = 0"));
        (void)construction.execute(QStringLiteral(
            "CREATE TEMP TABLE g AS SELECT * FROM \"D_施工単価G\" WHERE \"単価管理番号\" = 0"));
        // Starts at 1 because the originals count as the first set: copies = 3 adds the suffixes
        // -0001 and -0002, and copies = 1 adds nothing. Cutting the code to 10 characters replaces
        // the suffix of the round before instead of lengthening it, so A000000010-0001 becomes
        // A000000010-0002. Headers and rows get the same suffix, which keeps each row with its own
        // header.
        for (int n = 1; n < copies; ++n) {
            const QString suffix = QStringLiteral("-%1").arg(n, 4, 10, QLatin1Char('0'));
            (void)construction.execute(
                QStringLiteral("UPDATE h SET \"コード\" = substr(\"コード\", 1, 10) || ?1"),
                {suffix});
            (void)construction.execute(
                QStringLiteral("UPDATE g SET \"親コード\" = substr(\"親コード\", 1, 10) || ?1"),
                {suffix});
            (void)construction.execute(
                QStringLiteral("INSERT INTO \"D_施工単価H\" SELECT * FROM h"));
            (void)construction.execute(
                QStringLiteral("INSERT INTO \"D_施工単価G\" SELECT * FROM g"));
        }
        (void)transaction->commit();
    }
};

// What the explorer hands its unit-price editors, over working copies of the
// client's unit and remark lists and formula history, so that trying an
// editor changes nothing of the installation.
struct EditorLists
{
    QTemporaryDir dir;
    CVrkKitei kit;
    CVrkBunrui trees;
    CSeqFile units;
    CSeqFile remarks;
    // Holds plain pointers to the members above and to the databases of the StarterCopies, so both
    // objects must outlive the window that receives it.
    Melwick::EditorHandOver handOver;

    // The copies passed in are referred to, not taken over. Declare them before this object, as
    // the entries below do, so that they are also destroyed after it.
    explicit EditorLists(StarterCopies& copies)
    {
        for (const char* name : {"TaniMei.tb", "tekiyo.tb", "siki.tb", "vrk5cli.ini"}) {
            const QString target = dir.filePath(QString::fromLatin1(name));
            QFile::copy(VrkDec::gCliPath + u'/' + QString::fromLatin1(name), target);
            // The copied permissions may forbid writing, which the editors need for their lists
            // and settings.
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        }
        units.Filename(dir.filePath(QStringLiteral("TaniMei.tb")));
        remarks.Filename(dir.filePath(QStringLiteral("tekiyo.tb")));
        (void)units.Read();
        (void)remarks.Read();
        kit.Filename = dir.filePath(QStringLiteral("vrk5cli.ini"));
        (void)kit.Read();
        handOver.pass2 = VrkDBIO::SharedPassword();
        // The classification trees are read straight from the system folder; unlike the lists
        // above they have no working copy.
        trees.Filename(VrkDec::gSysPath + QStringLiteral("/Bunrui.tb"));
        trees.pass(handOver.pass2);
        (void)trees.Read();
        // Here db is the construction prices and db_kt the basic ones. The list printer further
        // down names its databases in the other order, db0 for basic and db1 for construction.
        handOver.db = &copies.construction;
        handOver.db_kt = &copies.basic;
        handOver.kit = &kit;
        handOver.BunruiTb = &trees;
        handOver.Tani = &units;
        handOver.h_tekiyou = &remarks;
        // TableDir, Cini, IniFile and TbPathC lead to the working copies, while Sini, TbPathA,
        // Tinf and FmtPath name the installation's own files. A path to something an editor writes
        // belongs in the first group, or trying a window would change the installation.
        handOver.TableDir = dir.path();
        handOver.Cini = kit.Filename;
        handOver.IniFile = kit.Filename;
        handOver.Sini = VrkDec::gProgPath + QStringLiteral("/Vrk.ini");
        handOver.TbPathA = VrkDec::gSysPath;
        handOver.TbPathC = dir.path();
        handOver.Tinf = VrkDec::gCliPath + QStringLiteral("/TanFol.inf");
        VrkIniFileIO::GetIniFileName(3, handOver.Fini);
        handOver.FmtPath = VrkDec::gFmtPath;
    }
};

// The design document of the shipped sample job sample1.
bool loadSample1(CVrkSekkei& doc, QString& message)
{
    // The loader answers 0 for success. On false the callers return the message as their result,
    // so it is printed in place of a window's values.
    const QString job = VrkDec::gProgPath + QStringLiteral("/Sample");
    return VrkPrtSub::LoadPrintData(job, QStringLiteral("sample1"), doc, message) == 0;
}

// A design window through the main window's opener, on the job the
// arguments name (folder, save name).
QString openOnJob(frmVrkMainWindows::Id id, const QStringList& args)
{
    // The job is opened in the folder given, without a copy, so what the window saves lands in
    // that job. Missing arguments go in as empty strings.
    frmVrkMainWindows::Call call;
    call.kojiFol = args.value(0);
    call.hozonmei = args.value(1);
    return QString::number(frmVrkMainWindows::available().open(id, nullptr, call));
}

// The one list of what can be opened: main looks names up in it and usage() prints it. A new
// window needs an entry here and nothing else. The table is built at the first call, but its
// functions run only when picked. Being a std::map, it matches names exactly, case included, and
// lists them in sorted order.
const std::map<QString, Window>& windows()
{
    static const std::map<QString, Window> table{
        {QStringLiteral("frmVrkBunrui"),
         {"[mode 0|1|2, default 1] [type 0|1|3, default 0] [classification] [display flags, "
          "default 7]",
          [](const QStringList& args) {
              // type and kubun are variables, not plain arguments, so that the line printed
              // afterwards shows what the dialog left in them.
              qint32 type = intArg(args, 1, 0);
              QString kubun = args.value(2);
              const int mode = intArg(args, 0, 1);
              // With no arguments this asks for mode 1, type 0, an empty classification and
              // display flags 7. The flag before the display flags is true in mode 1 only.
              VrkSubFromVrk4::ShowBunruiDlg(nullptr, VrkDec::gBunruiTbl, mode, type, kubun,
                                            QString(), mode == 1, intArg(args, 3, 7));
              return QStringLiteral("RtStatus=%1 BunruiType=%2 Kubun=%3")
                  .arg(VrkSubFromVrk4::BunruiRtStatus())
                  .arg(type)
                  .arg(kubun);
          }}},
        {QStringLiteral("frmVrkRecalcDlg"),
         {"[copies of each starter construction unit price, default 1]",
          [](const QStringList& args) {
              StarterCopies copies;
              // At least one set, so 0 or a negative number behaves like 1 and leaves the starter
              // prices as they are.
              copies.multiply(std::max(1, intArg(args, 0, 1)));
              CVrkKitei kit;
              const bool ok = VrkRecalcAll(nullptr, &copies.basic, &copies.construction, &kit);
              return QStringLiteral("ok=%1").arg(ok);
          }}},
        {QStringLiteral("frmVrkSerch"),
         {"[0 code search|1 text search, default 1]",
          [](const QStringList& args) {
              frmVrkSerch dialog;
              dialog.SerchType = intArg(args, 0, 1);
              dialog.CodeT.Filename(VrkDec::gCliPath + QStringLiteral("/code.tb"));
              dialog.WordT.Filename(VrkDec::gCliPath + QStringLiteral("/word.tb"));
              (void)dialog.CodeT.Read();
              (void)dialog.WordT.Read();
              CCodeHdr captions;
              captions.FileName = VrkDec::gProgPath + QStringLiteral("/Vrk.ini");
              (void)captions.Read();
              dialog.cdhdr = &captions;
              // lblTaishou with an argument sets the label; without one it reads the label back
              // for the result below.
              dialog.lblTaishou(QStringLiteral("全て"));
              dialog.exec();
              return QStringLiteral("Word=%1 Taisho=%2 koumoku=%3 target=%4")
                  .arg(dialog.Word)
                  .arg(dialog.Taisho)
                  .arg(dialog.koumoku)
                  .arg(dialog.lblTaishou());
          }}},
        {QStringLiteral("frmVrkCodeNyuryoku"),
         {"[current code, default A000000010]",
          [](const QStringList& args) {
              StarterCopies copies;
              CSekou sekou;
              sekou.setDb(&copies.construction);
              CKisotan kisotan;
              kisotan.setDb(&copies.basic);
              frmVrkCodeNyuryoku dialog;
              // The default serves only when the argument is missing; an empty argument stays
              // empty. The header is the first letter of the code, A for A000000010.
              dialog.CODE = args.value(0, QStringLiteral("A000000010"));
              dialog.CodeHdr = dialog.CODE.left(1);
              dialog.Sdat = &sekou;
              dialog.Kdat = &kisotan;
              dialog.CodeKetasu = 7;
              dialog.exec();
              return QStringLiteral("RtStatus=%1 code=%2").arg(dialog.RtStatus).arg(dialog.code());
          }}},
        {QStringLiteral("frmImportKB"),
         {"[price-book file, default the Sample one] [count|run: press 件数 or 実　行 at once] "
          "(imports into a copy of the starter basic unit prices)",
          [](const QStringList& args) {
              StarterCopies copies;
              // The path is taken while the database is still open. Then this connection is
              // closed, because the import window gets the file by its name and works on it
              // through a connection of its own.
              const QString target = copies.basic.path();
              copies.basic.close();
              CVrkBunrui trees;
              trees.Filename(VrkDec::gSysPath + QStringLiteral("/Bunrui.tb"));
              trees.pass(VrkDBIO::SharedPassword());
              (void)trees.Read();
              frmImportKB window;
              window.pImportDBName = VrkDec::gProgPath + QStringLiteral("/Kbimport.inf");
              window.KisotanDBName = target;
              window.pass = VrkDBIO::SharedPassword();
              window.Bunrui = &trees;
              const QString book =
                  args.value(0, VrkDec::gProgPath + QStringLiteral("/Sample/KB060413100.txt"));
              const QString then = args.value(1);
              // exec() below blocks, so the file is chosen and the button pressed from a timer
              // that fires inside its event loop, 300 ms after it is set. The window is the
              // timer's context object, so nothing is called on it once it is gone. Without a
              // second argument only the file is chosen, and the rest is left to the user.
              QTimer::singleShot(300, &window, [&window, book, then] {
                  window.chooseFile(book);
                  if (then == u"count")
                      window.cmdSearch_Click();
                  else if (then == u"run")
                      window.cmdOK_Click();
              });
              const int result = window.exec();
              // Opened afresh after the window has closed, to count what the import left in the
              // file. The count stays 0 also when the file cannot be opened or the query fails, so
              // 0 alone does not prove an empty table.
              auto opened = db::Database::openReadOnly(target, VrkDBIO::SharedConnect());
              qint64 rows = 0;
              if (opened) {
                  if (auto q = opened->prepare(
                          QStringLiteral("SELECT count(*) FROM D_基礎単価 WHERE 単価管理番号 = 0"));
                      q && q->next())
                      rows = q->integer(0);
              }
              return QStringLiteral("result=%1 current basic prices=%2").arg(result).arg(rows);
          }}},
        {QStringLiteral("frmVrkSekou"),
         {"[code, default the first starter construction unit price] [edit flag 0|1, default 1] "
          "[1 new]",
          [](const QStringList& args) {
              StarterCopies copies;
              // Built after the copies it points into, and so destroyed before them.
              EditorLists lists(copies);
              CSekou dat;
              dat.setDb(&copies.construction);
              Melwick::EditorOpening opening;
              opening.EditFlag = intArg(args, 1, 1);
              opening.EditMode = intArg(args, 2, 0);
              opening.CodeHdr = QStringLiteral("A");
              opening.CodeKetasu = 7;
              opening.RecalcFlag = 1;
              // EditMode 1 starts a new price, so nothing is loaded and the code is ignored. It
              // must still be given to reach the later arguments: "A000000010 1 1" opens a new
              // price, "A000000010 0" opens that price with edit flag 0.
              if (opening.EditMode != 1) {
                  QString code = args.value(0);
                  // Without a code, the first row of a query over all classifications supplies it.
                  // QueryBunrui and GetData both answer 0 for success, unlike GetTanka below,
                  // which answers true.
                  if (code.isEmpty() && dat.QueryBunrui(QString(), 0) == 0 && dat.GetData() == 0)
                      code = dat.CODE;
                  // The query's result set is closed before the same object loads the chosen
                  // price.
                  dat.rs.close();
                  if (!dat.GetTanka(code))
                      return QStringLiteral("no construction unit price %1").arg(code);
              }
              // The editor's outcome is in result.dat. The printed values come from there and not
              // from dat, which only carried the price in.
              const auto result = Melwick::openSekou(nullptr, lists.handOver, opening, dat);
              return QStringLiteral("RtStatus=%1 CODE=%2 rows=%3 total=%4 tanka=%5")
                  .arg(result.RtStatus)
                  .arg(result.dat.CODE)
                  .arg(result.dat.gyo.size())
                  .arg(result.dat.total)
                  .arg(result.dat.tanka);
          }}},
        {QStringLiteral("frmVrkKisotan"),
         {"[code, default the first starter basic unit price] [edit flag 0|1, default 1] [1 new]",
          [](const QStringList& args) {
              StarterCopies copies;
              EditorLists lists(copies);
              CKisotan dat;
              dat.setDb(&copies.basic);
              Melwick::EditorOpening opening;
              opening.EditFlag = intArg(args, 1, 1);
              opening.EditMode = intArg(args, 2, 0);
              opening.CodeHdr = QStringLiteral("T");
              opening.CodeKetasu = 7;
              // Works as in frmVrkSekou above, but on the basic prices: code header T, the other
              // database, and no recalculation flag.
              if (opening.EditMode != 1) {
                  QString code = args.value(0);
                  if (code.isEmpty() && dat.QueryBunrui(QString(), 0) == 0 && dat.GetData() == 0)
                      code = dat.CODE;
                  dat.rs.close();
                  if (!dat.GetTanka(code))
                      return QStringLiteral("no basic unit price %1").arg(code);
              }
              const auto result = Melwick::openKisotan(nullptr, lists.handOver, opening, dat);
              return QStringLiteral("RtStatus=%1 CODE=%2 tanka=%3 HimokuCode=%4")
                  .arg(result.RtStatus)
                  .arg(result.dat.CODE)
                  .arg(result.dat.tanka)
                  .arg(result.dat.HimokuCode);
          }}},
        {QStringLiteral("frmVrkCalcurator"),
         {"",
          [](const QStringList&) {
              Melwick::frmVrkCalcurator calculator;
              calculator.exec();
              return QStringLiteral("RtStatus=%1 result=%2")
                  .arg(calculator.RtStatus)
                  .arg(calculator.result);
          }}},
        {QStringLiteral("frmVrkPassWdInp"),
         {"",
          [](const QStringList&) {
              frmVrkPassWdInp dialog;
              dialog.exec();
              // The password itself is never printed.
              return QStringLiteral("RtStatus=%1 length=%2")
                  .arg(dialog.RtStatus)
                  .arg(dialog.PassWord.size());
          }}},
        {QStringLiteral("BunruiDlgDoModal"),
         {"[mode 0|1|2, default 1] [type 0|1|3, default 0] [classification] [display flags, "
          "default 7]",
          [](const QStringList& args) {
              // Takes the same arguments as frmVrkBunrui but goes through the Interface object.
              // The password is set on it first, because the trees are given the same one before
              // they are read.
              Interface entry;
              entry.pass2 = VrkDBIO::SharedPassword();
              CVrkBunrui trees;
              trees.Filename(VrkDec::gSysPath + QStringLiteral("/Bunrui.tb"));
              trees.pass(entry.pass2);
              (void)trees.Read();
              qint32 type = intArg(args, 1, 0);
              QString kubun = args.value(2);
              bool head = false;
              (void)entry.BunruiDlgDoModal(trees, intArg(args, 0, 1), type, kubun, QString(), head,
                                           intArg(args, 3, 7));
              return QStringLiteral("RtStatus=%1 BunruiType=%2 Kubun=%3 S_Mode=%4")
                  .arg(entry.RtStatus)
                  .arg(type)
                  .arg(kubun)
                  .arg(head);
          }}},
        {QStringLiteral("frmVrkKitei"),
         {"(edits a copy of the client's vrk5cli.ini)",
          [](const QStringList&) {
              QTemporaryDir dir;
              const QString ini = dir.filePath(QStringLiteral("vrk5cli.ini"));
              QFile::copy(VrkDec::gCliPath + QStringLiteral("/vrk5cli.ini"), ini);
              // The copy must be writable for the dialog to save its settings, whatever the
              // permissions of the client's file.
              QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
              CVrkKitei kit;
              kit.Filename = ini;
              const bool shown = kit.DoModal();
              return QStringLiteral("shown=%1 sketa=%2 tketa=%3 kketa=%4 dep=%5")
                  .arg(shown)
                  .arg(kit.sketa)
                  .arg(kit.tketa)
                  .arg(kit.kketa)
                  .arg(kit.dep);
          }}},
        {QStringLiteral("frmVrkTitle"),
         {"[left top, in twips]",
          [](const QStringList& args) {
              StarterCopies copies;
              CVrkKouji job;
              // The job is written to the working copy of the construction prices. Number, title
              // and client are filled in and the record added before the dialog opens, so that it
              // has a job to show.
              job.db = &copies.construction;
              (void)job.OpenTable();
              job.KanriNo = job.GetUnuseedNo();
              job.Koujimei = QStringLiteral("○○線道路改良工事");
              job.Hattyusya = QStringLiteral("○○県土木事務所");
              (void)job.Add();
              // The position counts only when both numbers are given; with one alone the dialog
              // places itself. An inch is 1440 twips, so "1440 2880" means one inch from the left
              // and two from the top.
              const bool shown = args.size() >= 2
                                     ? job.DoModal(args.at(0).toDouble(), args.at(1).toDouble())
                                     : job.DoModal();
              return QStringLiteral("shown=%1 工事名=%2").arg(shown).arg(job.Koujimei);
          }}},
        {QStringLiteral("frmItemEditEx"),
         {"(edits a copy of the client's TaniMei.tb)",
          [](const QStringList&) {
              QTemporaryDir dir;
              CSeqFile units;
              // The name is set before the file exists, so that the copy's target, the reading and
              // the later saving all use the same path.
              units.Filename(dir.filePath(QStringLiteral("TaniMei.tb")));
              QFile::copy(VrkDec::gCliPath + QStringLiteral("/TaniMei.tb"), units.Filename());
              QFile::setPermissions(units.Filename(), QFile::ReadOwner | QFile::WriteOwner);
              (void)units.Read();
              frmItemEditEx dialog;
              dialog.setWindowTitle(QStringLiteral("単位名登録"));
              dialog.dat = &units;
              dialog.AddItems();
              const int answer = dialog.showModal();
              // Only the answers 6 and -1 bring the items back from the dialog and save them, into
              // the temporary copy. Any other answer leaves the list as it was read, and the count
              // printed below is then the old one.
              if (answer == 6 || answer == -1) {
                  dialog.GetItems();
                  (void)units.Save();
              }
              return QStringLiteral("OkFlag=%1 count=%2").arg(answer).arg(units.GetCount());
          }}},
        {QStringLiteral("frmDebug"),
         {"",
          [](const QStringList&) {
              StarterCopies copies;
              CSekou sekou;
              sekou.setDb(&copies.construction);
              // GetData supplies the code of the first price, and GetTanka then loads that price
              // in full for the debug output. If the query finds nothing, the output runs on the
              // object as it is.
              if (sekou.QueryBunrui(QString(), 0) == 0 && sekou.GetData() == 0)
                  (void)sekou.GetTanka(sekou.CODE);
              (void)sekou.DebugPrint(1);
              return QStringLiteral("code=%1").arg(sekou.CODE);
          }}},
        {QStringLiteral("frmVrkKosyuYogo"),
         {"[mode 1 pick|0 maintenance, default 1]",
          [](const QStringList& args) {
              return QStringLiteral("result=") +
                     frmVrkKosyuYogo::FormShow(nullptr, intArg(args, 0, 1));
          }}},
        {QStringLiteral("frmVrkKeihiParamDownload"),
         {"[KeihiType 1|2, default 1]",
          [](const QStringList& args) {
              frmVrkKeihiParamDownload::FormShow(nullptr, intArg(args, 0, 1));
              // No result is taken from this window, so main prints an empty line.
              return QString();
          }}},
        {QStringLiteral("frmVrkKisotanUpd"),
         {"",
          [](const QStringList&) {
              return QStringLiteral("Status=%1").arg(frmVrkKisotanUpd::FormShow(nullptr));
          }}},
        {QStringLiteral("SearchTanka"),
         {"[name] [spec] [price]  (the unit price to replace)",
          [](const QStringList& args) {
              TanSrhRec source;
              source.meisyo = args.value(0);
              source.Kikaku = args.value(1);
              source.tanka = args.value(2);
              TanSrhRec found;
              // The price file is the installation's, and the third path is the client folder. On
              // success the fields found are joined by blanks in the order code, name, spec, unit,
              // price; an empty field leaves two blanks side by side.
              if (!TanSrh::SearchTanka(source, found,
                                       VrkDec::gProgPath + QStringLiteral("/Kbimport.inf"),
                                       VrkDec::gCliPath))
                  return QStringLiteral("result=false");
              return QStringLiteral("result=true ") + found.Code + u' ' + found.meisyo + u' ' +
                     found.Kikaku + u' ' + found.Tanni + u' ' + found.tanka;
          }}},
        {QStringLiteral("frmVrkNetTankaInfo"),
         {"",
          [](const QStringList&) {
              frmVrkNetTankaInfo::FormShow(nullptr);
              return QString();
          }}},
        {QStringLiteral("report"),
         {"Soukatu [1|2] | Cyosyo | Mituhyo | HyoInp | Tankahyo [1|2]  (on the sample job sample1)",
          [](const QStringList& args) {
              // All the reports share one document, loaded and recalculated before any form sees
              // it. The forms get a pointer to it, which holds because they run while this
              // function waits.
              const QString job = VrkDec::gProgPath + QStringLiteral("/Sample");
              CVrkSekkei doc;
              QString message;
              if (!loadSample1(doc, message))
                  return message;
              (void)doc.ReCalc(0, 0);
              (void)doc.ReCalc(1, 0);
              // Four names are compared in turn. Any other word, or none, falls through to
              // Tankahyo at the end, so a misspelt name opens that form.
              const QString which = args.value(0);
              if (which == u"Soukatu") {
                  // This form gets a document built for printing from the loaded one, not the
                  // loaded one itself.
                  CVrkSekkei copy;
                  (void)VrkPrtSub::BuildPrintSekkei(2, 0, doc, copy);
                  return QString::number(frmVrkPrtSoukatu::FormShow(
                      nullptr, false, QString(), QString(), &copy, intArg(args, 1, 1), 0));
              }
              if (which == u"Cyosyo") {
                  frmVrkPrtCyosyo form;
                  form.sekkei = &doc;
                  form.exec();
                  return QString();
              }
              if (which == u"Mituhyo") {
                  VrkPrtMitumori::PrintJobList(nullptr, job, {doc.Title});
                  return QString();
              }
              if (which == u"HyoInp") {
                  frmVrkPrtHyoInpParam form;
                  form.exec();
                  return QStringLiteral("Status=%1 CSV=%2").arg(form.Status()).arg(form.CSV());
              }
              frmVrkPrtTankahyo form;
              form.TankaType = intArg(args, 1, 1);
              form.sekkei = &doc;
              // Type 2 prints a construction price of the job and needs SekouTanGen to hold at
              // least one. Otherwise the key is the first of the sheet keys collected from the
              // document, or empty when there are none.
              if (form.TankaType == 2) {
                  form.sekouTan = &doc.SekouTanGen.first();
                  form.DataKey = QStringLiteral("1");
              } else {
                  form.DataKey = VrkPrtCyosyo::CollectSheetKeys(doc).value(0);
              }
              form.exec();
              return QString();
          }}},
        {QStringLiteral("frmVrkPrtItiran"),
         {"[kind 1 basic|2 construction|3 rows of the first construction price, default 1] "
          "[count, default all]",
          [](const QStringList& args) {
              StarterCopies copies;
              EditorLists lists(copies);
              Melwick::frmVrkPrtItiran::Request request;
              request.TanKbn = intArg(args, 0, 1);
              // db0 is the basic and db1 the construction prices. Both are passed whatever kind is
              // printed.
              request.db0 = &copies.basic;
              request.db1 = &copies.construction;
              request.Fini = lists.handOver.Fini;
              request.Cini = lists.handOver.Cini;
              request.FmtPath = lists.handOver.FmtPath;
              request.TbPathC = lists.handOver.TbPathC;
              CSekou first;
              first.setDb(&copies.construction);
              // The first construction price is looked up for each kind, as parentCode is part of
              // every request; kind 3 also takes its codes from that price's rows.
              if (first.QueryBunrui(QString(), 0) == 0 && first.GetData() == 0)
                  request.parentCode = first.CODE;
              // Closed here because kind 2 runs a new query on the same object.
              first.rs.close();
              if (request.TanKbn == 1) {
                  CKisotan k;
                  k.setDb(&copies.basic);
                  // The loop is entered only if the query succeeded, and a row that cannot be read
                  // is left out of the list without ending it.
                  for (int rc = k.QueryBunrui(QString(), 0); rc == 0 && !k.rs.atEnd(); k.rs.next())
                      if (k.GetData() == 0)
                          request.codes << k.CODE;
              } else if (request.TanKbn == 2) {
                  for (int rc = first.QueryBunrui(QString(), 0); rc == 0 && !first.rs.atEnd();
                       first.rs.next())
                      if (first.GetData() == 0)
                          request.codes << first.CODE;
              } else if (first.GetTanka(request.parentCode)) {
                  for (const CGyo& g : first.gyo)
                      request.codes << g.CODE;
              }
              // A count beyond the list's length keeps all of it: with 12 codes, 5 keeps the first
              // five and 50 keeps twelve.
              request.codes = request.codes.mid(0, intArg(args, 1, int(request.codes.size())));
              Melwick::frmVrkPrtItiran::printList(request, nullptr);
              return QStringLiteral("codes=%1").arg(request.codes.size());
          }}},
        {QStringLiteral("frmVrkSekkeiMain"),
         {"<job folder> <save name>  (the main window's opener, with the design windows)",
          [](const QStringList& args) {
              return openOnJob(frmVrkMainWindows::Id::frmVrkSekkeiMain, args);
          }}},
        {QStringLiteral("frmVrkSekkeiHyoInp"),
         {"<job folder> <save name>  (the main window's opener, with the design windows)",
          [](const QStringList& args) {
              return openOnJob(frmVrkMainWindows::Id::frmVrkSekkeiHyoInp, args);
          }}},
        {QStringLiteral("frmVrkSekkeisyoKosei"),
         {"<job folder> <save name>",
          [](const QStringList& args) {
              return openOnJob(frmVrkMainWindows::Id::frmVrkSekkeisyoKosei, args);
          }}},
        {QStringLiteral("frmVrkTaniSel"),
         {"[unit name]",
          [](const QStringList& args) {
              // Goes in as the unit to start from and is printed afterwards with whatever the
              // dialog left in it.
              QString name = args.value(0);
              const int status = frmVrkTaniSel::FormShow(nullptr, name);
              return QStringLiteral("status=%1 name=%2").arg(status).arg(name);
          }}},
        {QStringLiteral("frmVrkGou"),
         {"(on the sample job sample1)",
          [](const QStringList&) {
              CVrkSekkei doc;
              QString message;
              if (!loadSample1(doc, message))
                  return message;
              frmVrkGou form(nullptr, &VrkIniFileIOforPrt::GouParam);
              form.sekkei = &doc;
              form.exec();
              return QStringLiteral("Status=%1").arg(form.Status());
          }}},
        {QStringLiteral("frmVrkSekou-job"),
         {"[levels to jump down] (the first construction unit price of sample1 that nests)",
          [](const QStringList& args) {
              CVrkSekkei doc;
              QString message;
              if (!loadSample1(doc, message))
                  return message;
              // The same Sekkeikubun that picks the list here goes into the call as its kind. The
              // two must agree, since the index below counts in this list.
              const QList<CVrkSekouTan>& list =
                  doc.Sekkeikubun == 1 ? doc.SekouTanHen : doc.SekouTanGen;
              // True for a price with at least one row whose code begins with a letter from A to
              // P, the mark of a construction unit price. Empty codes are tested first, because
              // at(0) needs a character.
              const auto nests = [](const CVrkSekouTan& s) {
                  return std::any_of(s.Sekou.gyo.cbegin(), s.Sekou.gyo.cend(), [](const CGyo& g) {
                      return !g.CODE.isEmpty() && g.CODE.at(0) >= u'A' && g.CODE.at(0) <= u'P';
                  });
              };
              const auto head = std::find_if(list.cbegin(), list.cend(), nests);
              SekkeiWindows::Call call;
              call.sekkei = &doc;
              call.kind = doc.Sekkeikubun;
              // The window counts from 1, so the price at list position 4 is passed as 5. If no
              // price nests, the first one is opened.
              call.index = head == list.cend() ? 1 : int(head - list.cbegin()) + 1;
              (void)frmVrkMainWindows::available();
              // Walks down through the first row of each price that holds a
              // construction unit price.
              const int levels = args.value(0).toInt();
              // The call that opens the window returns only after it has closed, so the walk has
              // to run from a timer inside the window's event loop. The application owns the
              // timer, which therefore goes away with it even if the window never shows.
              auto* poll = new QTimer(QCoreApplication::instance());
              poll->setInterval(100);
              QObject::connect(poll, &QTimer::timeout, [levels, poll] {
                  auto* form = qobject_cast<frmVrkSekou*>(QApplication::activeModalWidget());
                  // Another modal window in front, or none yet, just means trying again 100 ms
                  // later.
                  if (!form || !form->isVisible())
                      return;
                  // Stopped before the first jump, so that the walk cannot start a second time if
                  // a jump runs an event loop of its own.
                  poll->stop();
                  // Each round searches the price now on show from row 1, with the code in column
                  // 2, and jumps at the first hit. The break is needed because the grid then holds
                  // another price. With levels = 2, a row with code B... leads to that price, and
                  // its own first such row leads one deeper. Where no row fits, the remaining
                  // rounds do nothing. A missing argument gives 0 levels and no jump.
                  for (int n = 0; n < levels; ++n) {
                      for (int r = 1; r <= form->ssT->maxRows(); ++r) {
                          const QString code = form->ssT->text(2, r);
                          if (!code.isEmpty() && code.at(0) >= u'A' && code.at(0) <= u'P') {
                              form->ssT->setActiveCell(2, r);
                              form->cmdJump_Click(0);
                              break;
                          }
                      }
                  }
              });
              poll->start();
              const int status =
                  SekkeiWindows::available().open(SekkeiWindows::Id::frmVrkSekou, nullptr, call);
              return QStringLiteral("Status=%1").arg(status);
          }}},
        {QStringLiteral("frmVrkKisoIkkatuTankaRepl"),
         {"(on the sample job sample1)",
          [](const QStringList&) {
              CVrkSekkei doc;
              QString message;
              if (!loadSample1(doc, message))
                  return message;
              frmVrkKisoIkkatuTankaRepl form;
              form.sekkei = &doc;
              form.exec();
              return QStringLiteral("Status=%1").arg(form.Status());
          }}},
    };
    return table;
}

// Writes to stderr, so stdout carries nothing but a window's result. The 2 becomes the exit status
// and tells a wrong call from a failed set-up, which gives 1.
int usage()
{
    std::fprintf(stderr, "usage: formhost <window> [arguments...]\n");
    for (const auto& [name, window] : windows())
        std::fprintf(stderr, "  %s %s\n", qPrintable(name), window.usage);
    return 2;
}

} // namespace

// The steps depend on their order: folders go into the environment before the paths are worked
// out, paths are known before the client folder is filled, and tables are read before a window
// opens. scratch is declared before the application object, so its folder is removed last, on the
// early returns as well.
int main(int argc, char* argv[])
{
    // Unless folders are named, a window runs on a copy of the build's image
    // and a system root of its own, both gone at the end: what it writes
    // reaches neither the image nor the user's own folders.
    // Without the temporary folder the system root would fall back on the
    // user's own: nothing runs then.
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/formhost-XXXXXX"));
    // True only when both folders are named. With just one of them set, the other still has to
    // come from scratch, so a failed temporary folder ends the run.
    const bool ownFolders =
        qEnvironmentVariableIsSet("VRK_PROGDIR") && qEnvironmentVariableIsSet("VRK_WINDIR");
    if (!ownFolders && !scratch.isValid()) {
        std::fprintf(stderr, "formhost: %s\n", scratch.errorString().toUtf8().constData());
        return 1;
    }
    if (!qEnvironmentVariableIsSet("VRK_PROGDIR")) {
        const QString copy = scratch.filePath(QStringLiteral("program"));
        // Answers with an error text, empty on success.
        const QString error = install::makeRunCopy(QStringLiteral(VRK_BUILD_PROGRAM_DIR), copy);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "formhost: %s\n", error.toUtf8().constData());
            return 1;
        }
        // Set before InitPaths runs, so that the paths worked out there lead to the copy.
        qputenv("VRK_PROGDIR", copy.toUtf8());
    }
    if (!qEnvironmentVariableIsSet("VRK_WINDIR"))
        qputenv("VRK_WINDIR", scratch.filePath(QStringLiteral("root")).toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("formhost"));
    ui::installQtMessageService();
    ui::setDefaultApplicationFont();

    // Asked of the application and not read from argv, because QApplication has by then taken out
    // the options it handles itself, such as -platform.
    QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage();
    // takeFirst also removes the name, so the entry sees only its own arguments: "frmVrkTaniSel m"
    // finds that entry and passes it "m". The name is checked before the client folder is filled,
    // so a wrong one ends here.
    const auto found = windows().find(args.takeFirst());
    if (found == windows().end())
        return usage();

    // The first call supplies the program and client folders that the seeding needs. It is
    // repeated after the seeding so that the paths are worked out again with the client folder
    // filled.
    VrkDec::InitPaths();
    QString error;
    if (!VrkMain::seedClientFolder(VrkDec::gProgPath, VrkDec::gCliPath, error)) {
        std::fprintf(stderr, "formhost: %s\n", error.toUtf8().constData());
        return 1;
    }
    VrkDec::InitPaths();
    VrkDec::gMasterFlag = 1;
    (void)VrkTblFileIO::ReadAllTables();
    // The sample jobs name the installation's unit-price folders only once
    // the program's first start has pointed them there.
    (void)VrkMain::FixSampleJobs();

    // Returns once the window has closed. The walk and import timers set by some entries run
    // within this call.
    const QString result = found->second.open(args);
    std::printf("%s\n", result.toUtf8().constData());
    // 0 says only that an entry ran. A job that did not load or a code that was not found also
    // ends here, so a calling script must read the printed line.
    return 0;
}
