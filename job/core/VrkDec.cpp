/*
 * Defines the program-wide variables and, in InitPaths, fills those needed at start-up. The steps
 * build on each other: the two root folders, the ini settings, the folders derived from both, then
 * the shared database password, the current job and the defaults records. Variables that InitPaths
 * does not touch, such as the unit-price folders, just get their initial values here.
 */
#include "job/core/VrkDec.h"

#include "base/core/CFolTbl.h"
#include "base/core/VrkDBIO.h"
#include "job/core/CVrkKiteiIO.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/paths/Paths.h"
#include "pricelib/core/CVrkBunrui.h"

namespace VrkDec {

QString gWinPath;
QString gProgPath;
QString gTitle;
qint32 gVariantMode = 0;
qint32 gSekkeiType = 0;
QString gSysPath;
QString gCliPath;
QString gFmtPath;
QString gSamplePath;
QString gCorvanPath;
QString gSekotanPath;
QString gKisotanPath;
QString gTempPath;

QString gKojiFol;
QString gKojiHozonmei;

KiteiRec gKit;
HyomeiFootRec gHyomeiFoot;
PageOptRec gPageOpt;
KeihiRituRec gKeihiRitu;

qint32 gPasswordUse = 0;
QString gLoginPassword;
qint32 gMasterFlag = 0;

QString gCorvanFol;
QString gSekotanFol;
QString gKisotanFol;

std::array<vb::Currency, 2> gKekkaTyoku{};

TblPassword gPasswordTbl;
TblList gTantoTbl;
TblList gTaniMeiTbl;
TblList gTekiyoTbl;
TblList gSikiTbl;
TblList gKjkbnTbl;
TblList gGyosyaTbl;
TblList gFooterTbl;
TblList gWordTbl;
TblList gKosWordTbl;
TblList gJKTWordTbl;
TblList gUntWordTbl;
TblKaisha gKaishaTbl;
CFolTbl gFolTbl;
CVrkBunrui gBunruiTbl;

void GetWindowsDir()
{
    gWinPath = paths::systemRoot();
}

void InitPaths()
{
    GetWindowsDir();
    gProgPath = paths::programDir();

    VrkIniFileIO::ProjectName(VrkIniFileIO::ModeRead, gTitle);
    // Reset before the read, so that a repeated call does not start from the earlier value.
    gVariantMode = 0;
    VrkIniFileIO::VariantMode(VrkIniFileIO::ModeRead, gVariantMode);
    gSekkeiType = 0;
    VrkIniFileIO::SekkeiType(VrkIniFileIO::ModeRead, gSekkeiType);

    gSysPath = gProgPath + QStringLiteral("/Dst");
    // The variant must already be read here. With gWinPath "/w", mode 1 gives "/w/Vrk5Ecli" and
    // any other value "/w/Vrk5cli".
    gCliPath =
        gWinPath + (gVariantMode == 1 ? QStringLiteral("/Vrk5Ecli") : QStringLiteral("/Vrk5cli"));
    gFmtPath = gProgPath + QStringLiteral("/Fmt");
    gSamplePath = gProgPath + QStringLiteral("/Sample");
    gCorvanPath = gProgPath + QStringLiteral("/Corvan");
    gSekotanPath = gProgPath + QStringLiteral("/Sekotan");
    gKisotanPath = gProgPath + QStringLiteral("/Kisotan");
    gTempPath = gWinPath + QStringLiteral("/Temp");

    // Every database opened after this point needs the password, so it is
    // handed over before anything else is read.
    QString password;
    VrkIniFileIO::DBPassword(VrkIniFileIO::ModeRead, password);
    VrkDBIO::SetSharedPassword(password);

    VrkIniFileIO::CurrentKoji(VrkIniFileIO::ModeRead, gKojiFol, gKojiHozonmei);

    CVrkKiteiIO kitei;
    QString systemIni;
    QString clientIni;
    // Both file names are set before the first Read, and the same object keeps them for the later
    // sections.
    VrkIniFileIO::GetIniFileName(0, systemIni);
    VrkIniFileIO::GetIniFileName(2, clientIni);
    kitei.setFileNameSystem(systemIni);
    kitei.setFileNameClient(clientIni);
    kitei.setSection(0);
    kitei.Read();
    CVrkKiteiIO::SetFormat();
    // Sections 9, 10 and 7 are read in this order, after section 0 and SetFormat.
    for (const int section : {9, 10, 7}) {
        kitei.setSection(section);
        kitei.Read();
    }
}

} // namespace VrkDec
