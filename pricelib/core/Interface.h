#pragma once

#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"

#include <QString>

#include <functional>
#include <optional>
#include <variant>

class CVrkBunrui;
class CVrkKitei;

namespace db {
class Database;
}

// Bit numbers of the explorer's flags: a flags value is the sum of 2 to the
// power of each chosen bit.
enum Enum_DoModal_Flags : qint32 {
    GCIFFLAGS_EDIT = 0,
    GCIFFLAGS_SELECTDLG = 1,
    GCIFFLAGS_RECALC = 2,
    GCIFFLAGS_KITEI = 3,
    GCIFFLAGS_KISOTANOK = 4,
    GCIFFLAGS_SEKOUOK = 5,
    GCIFFLAGS_SEKKEIOK = 6,
    GCIFFLAGS_RECALCEX = 7,
};

// Which unit prices the explorer shows. The programs also pass 5: basic unit
// prices opened at the remembered market-price code.
enum Enum_TanMode : qint32 {
    GCTANMODE_KISOTANNLY = 0,
    GCTANMODE_KISOTAN_SEKOU = 1,
    GCTANMODE_ALL = 2,
    GCTANMODE_SEKOUONLY = 3,
    GCTANMODE_SEKKEIONLY = 4,
};

enum Enum_TanAttr : qint32 {
    GCTANATTR_KISOTAN = 0,
    GCTANATTR_SEKOU = 1,
    GCTANATTR_SEKKEI = 2,
};

enum Enum_DlgReturnValue : qint32 {
    GCRTVAL_CANCEL = 0,
    GCRTVAL_OK = 1,
};

// The unit price an explorer hands back: a basic unit price (Attrib 0) or a
// construction unit price (Attrib 1); empty before any choice.
using TankaObject = std::variant<std::monostate, CKisotan, CSekou>;

// The Attrib of the unit price held; -1 when there is none.
[[nodiscard]] int tankaAttrib(const TankaObject& tanka);

// The library's entry class: a caller sets the properties, calls one dialog
// method, then reads RtStatus and tanka. The object keeps nothing but its
// properties, so it can be called again. It belongs to the library's data
// half, so that code without windows can call the explorer without loading
// any; the explorer window itself is installed through setExplorer.
class Interface
{
public:
    QString IniFile;
    QString TableDir;
    // GCRTVAL_OK after the explorer returned a unit price.
    qint32 RtStatus = GCRTVAL_CANCEL;
    QString ErrorMessage;
    // The chosen unit price after a call that ended with RtStatus 1;
    // unchanged otherwise.
    TankaObject tanka;
    // The word of the command that opens a unit price ("詳細").
    QString PropertyName;
    // The code at which the explorer opens; empty: the remembered one.
    QString DefaultCode;
    // The explorer's "閉じる" answers the Esc key.
    bool Cancel = false;
    QString DbTempleDir;
    QString AbortKtPath;
    QString AbortStPath;
    QString AbortKjPath;
    // Explorer size in twips.
    double ExW = 0;
    double ExH = 0;
    // Full paths of Vrk.ini, vrk5cli.ini and TanFol.inf.
    QString Sini;
    QString CIni;
    QString Tinf;
    // System table folder (Bunrui.tb) and client table folder.
    QString TbPathA;
    QString TbPathC;
    // Passwords of Tan.ktd; of Tan.std and Tan.jkd; of Bunrui.tb. They carry
    // the shared database password of the settings and are never logged.
    QString pass0;
    QString pass1;
    QString pass2;
    QString KbDaiTb;
    QString KbTaniTb;
    // Full path of the price-book import template "Kbimport.inf".
    QString KbImpTb;
    // Nesting depth: 0 for a program's call, one more for an explorer opened
    // from inside an explorer.
    qint32 SanshoFlag = 0;
    QString Fini;
    QString SystemPath;
    QString FmtPath;
    // True disables the explorer's list printing.
    bool PrtMode = false;
    // Non-zero: a double click on a row selects it.
    qint32 EModeFlag = 0;

    // Opens the explorer over the basic (Fname0), construction (Fname1) and
    // conditional (Fname3) unit-price databases; Fname2 is not read, and X
    // and Y are accepted and ignored. True when the explorer was shown.
    [[nodiscard]] bool ExploreDoModal(CVrkKitei* kit, const QString& Fname0, const QString& Fname1,
                                      const QString& Fname2, const QString& Fname3, qint32 TanMode,
                                      qint32 flags, std::optional<double> X = {},
                                      std::optional<double> Y = {}, const QString& caption = {});

    // Opens the explorer over the caller's open basic and construction
    // databases (db2 is not read), without a conditional database, and
    // writes nothing to the ini files. X and Y (left and top) and ExW and ExH
    // (width and height), in twips, go in and come back; without X or Y the
    // window is centred. True when the explorer was shown.
    [[nodiscard]] bool ExploreDoModal2(CVrkKitei* kit, db::Database* db0, db::Database* db1,
                                       db::Database* db2, qint32 TanMode, qint32 flags,
                                       double* X = nullptr, double* Y = nullptr,
                                       const QString& caption = {});

    // Shows the library's classification dialog on the loaded Bunrui, whose
    // password becomes pass2: FormMode 0 view, 1 choose, 2 edit; DispFlags
    // bits offer the trees (1 basic, 2 construction, 4 price book, 8 all);
    // caption replaces the mode's caption when given; X and Y place it (in
    // twips), else it is centred. RtStatus is the dialog's; after OK
    // BunruiType is the tree chosen (0, 1 or 3) and, in mode 1, Kubun the
    // classification chosen; S_Mode is always the dialog's prefix match.
    // True when the dialog was shown.
    bool BunruiDlgDoModal(CVrkBunrui& Bunrui, qint32 FormMode, qint32& BunruiType, QString& Kubun,
                          const QString& caption, bool& S_Mode, qint32 DispFlags,
                          std::optional<double> X = {}, std::optional<double> Y = {});

    // What the classification dialog receives and hands back.
    struct BunruiCall
    {
        CVrkBunrui* Bunrui = nullptr;
        qint32 FormMode = 0;
        qint32 BunruiType = 0;
        QString Kubun;
        QString caption;
        qint32 DispFlags = 0;
        std::optional<double> X;
        std::optional<double> Y;
        // Out.
        qint32 RtStatus = GCRTVAL_CANCEL;
        bool BunruiHdr = false;
    };
    using BunruiDialog = std::function<bool(BunruiCall&)>;
    // The library's window half installs its classification dialog here.
    static void installBunruiDialog(BunruiDialog dialog);

    // Converts the previous version's unit prices in OldDir into the
    // database of NewDir (TanMode 0: tan.kt2 into Tan.ktd; 1: tan.sx2 and
    // tan.st2, with their memos, into Tan.std) opened with DBPass, in one
    // transaction: all is written or nothing. True on success; messages say
    // what failed.
    bool ConvertDoModal(qint32 TanMode, const QString& OldDir, const QString& NewDir,
                        const QString& DBPass);

    // Opens the price-book import window over the basic unit-price database
    // KisoTB with the import database ImpTB (Kbimport.inf), both opened with
    // pass1; TaniTb and DaiTB are handed over and not used. True once the
    // window was shown; false when the library's window half is not loaded.
    bool ImportKBDoModal(const QString& TaniTb, const QString& DaiTB, const QString& ImpTB,
                         const QString& KisoTB);
    // What the price-book import window receives.
    struct ImportKBCall
    {
        QString TaniTb;
        QString DaiTB;
        QString ImpTB;
        QString KisoTB;
        QString pass;
        CVrkBunrui* Bunrui = nullptr;
    };
    using ImportKBDialog = std::function<bool(const ImportKBCall&)>;
    // The library's window half installs its price-book import window here.
    static void installImportKBDialog(ImportKBDialog dialog);

    // The minimum digits of basic and construction codes from the system
    // ini's [system]: 7 for an empty key; both left alone when the file does
    // not exist.
    static void GetCodeKetasu(const QString& iniPath, qint32& kisoDigits, qint32& sekouDigits);

    // What an explorer window receives from ExploreDoModal.
    struct ExploreCall
    {
        CVrkKitei* kit = nullptr;
        QString Fname0;
        QString Fname1;
        QString Fname2;
        QString Fname3;
        qint32 TanMode = 0;
        qint32 flags = 0;
        QString caption;
    };
    // Shows the explorer for the call, sets RtStatus and, on a choice, tanka
    // of the object; true when it was shown. An exception it throws is
    // reported as a run-time error of the call.
    using Explorer = std::function<bool(Interface&, const ExploreCall&)>;
    // Installs the explorer ExploreDoModal shows and returns the one it
    // replaces; an empty function restores the built-in one, the library's
    // own explorer window.
    static Explorer setExplorer(Explorer explorer);

    // What an explorer window receives from ExploreDoModal2.
    struct ExploreCall2
    {
        CVrkKitei* kit = nullptr;
        db::Database* db0 = nullptr;
        db::Database* db1 = nullptr;
        qint32 TanMode = 0;
        qint32 flags = 0;
        double* X = nullptr;
        double* Y = nullptr;
        QString caption;
    };
    using Explorer2 = std::function<bool(Interface&, const ExploreCall2&)>;
    // The library's window half installs its explorer window here when it is
    // loaded. Without it (code that links only the data half) both calls
    // answer that the explorer is not available.
    static void installBuiltIn(Explorer explorer, Explorer2 explorer2);
};
