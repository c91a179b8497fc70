#pragma once

#include "job/core/VrkKiteiRec.h"
#include "job/core/VrkTables.h"
#include "platform/vb/Currency.h"

#include <QString>

#include <array>

class CFolTbl;
class CVrkBunrui;

// The program-wide state of the main program: folders and settings fixed once
// at start-up, the current job and unit-price folders, the defaults records and
// the text tables. Folders use "/" and carry no trailing "/". No other module
// keeps a copy of any of these.
namespace VrkDec {

extern QString gWinPath;  // the system root (stand-in of the Windows folder)
extern QString gProgPath; // the program folder
extern QString gTitle;
extern qint32 gVariantMode;  // 1 selects the budget variant
extern qint32 gSekkeiType;   // 0 tree-and-grid editor, 1 table-input editor
extern QString gSysPath;     // gProgPath + "/Dst"
extern QString gCliPath;     // gWinPath + "/Vrk5cli", or "/Vrk5Ecli" in the variant
extern QString gFmtPath;     // gProgPath + "/Fmt"
extern QString gSamplePath;  // gProgPath + "/Sample"
extern QString gCorvanPath;  // gProgPath + "/Corvan", "/Sekotan", "/Kisotan":
extern QString gSekotanPath; // the default unit-price folders
extern QString gKisotanPath;
extern QString gTempPath; // gWinPath + "/Temp"

// The current job; an empty save name means there is none.
extern QString gKojiFol;
extern QString gKojiHozonmei;

extern KiteiRec gKit;
extern HyomeiFootRec gHyomeiFoot;
extern PageOptRec gPageOpt;
extern KeihiRituRec gKeihiRitu;

// Login state, set once per run.
extern qint32 gPasswordUse;
extern QString gLoginPassword;
extern qint32 gMasterFlag;

// The current unit-price folders: the conditional, construction and basic
// folder of the job the main window shows.
extern QString gCorvanFol;
extern QString gSekotanFol;
extern QString gKisotanFol;

// Remembered direct costs of the reverse calculations, index 0 当初設計,
// 1 変更・予算; cleared whenever the current job changes.
extern std::array<vb::Currency, 2> gKekkaTyoku;

extern TblPassword gPasswordTbl;
extern TblList gTantoTbl;
extern TblList gTaniMeiTbl;
extern TblList gTekiyoTbl;
extern TblList gSikiTbl;
extern TblList gKjkbnTbl;
extern TblList gGyosyaTbl;
extern TblList gFooterTbl;
extern TblList gWordTbl;
extern TblList gKosWordTbl;
extern TblList gJKTWordTbl;
extern TblList gUntWordTbl;
extern TblKaisha gKaishaTbl;
extern CFolTbl gFolTbl;       // complete type: base/core/CFolTbl.h
extern CVrkBunrui gBunruiTbl; // complete type: pricelib/core/CVrkBunrui.h

// Sets gWinPath.
void GetWindowsDir();

// The start-up settings up to the defaults: the two roots, title, variant and
// design-document mode from Vrk.ini, the derived folders, the current job, the
// defaults records (with their formats) and the shared database password.
void InitPaths();

} // namespace VrkDec
