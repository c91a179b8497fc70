#pragma once

#include <QList>
#include <QString>

#include <array>

// The main program's three ini files and one typed accessor per key, so that no
// other code spells a section or key of them. Every accessor takes the mode
// first: 3 reads into the value and returns true, 4 writes the value and
// returns whether the write succeeded; any other mode (and 4 on a read-only
// key) does nothing and returns false. Texts are written so that they read
// back whole, a comma, a quote or blanks at their ends included; a write that
// its reader's 255-byte buffer would cut is refused. Where a key has a default, a value that
// is empty once trimmed reads as that default. Whole numbers are read as the
// leading number of the first field, rounded to an integer with ties to even;
// a number beyond 32 bits leaves the caller's variable as it was. Folders read
// from the files have their "\" turned into "/".
namespace VrkIniFileIO {

inline constexpr int ModeRead = 3;
inline constexpr int ModeWrite = 4;

// 0 "Vrk.ini" in the program folder, 2 "vrk5cli.ini" and 3 "Fmt.ini" in the
// client folder (the start-up folders gProgPath and gCliPath). Any other
// number leaves path unchanged.
void GetIniFileName(int number, QString& path);

// Vrk.ini [System]
bool ProjectName(int mode, QString& value);         // read only; default "翠嶺"
bool VariantMode(int mode, qint32& value);          // read only; default 0
bool SekkeiType(int mode, qint32& value);           // default 0
bool DevelopMode(int mode, qint32& value);          // read only; default 0
bool SampleKojiIniDirSet(int mode, QString& value); // [system]
// kind 1 運転単価, 2 損料, 3 基礎単価, 4 施工単価; defaults 7, 9, 7, 7.
bool CodeMinDigits(int mode, int kind, qint32& value);
// Same kinds; default 10 each.
bool CodeNumberDigits(int mode, int kind, qint32& value);
// The password shared by every database of the system (key DBPassword),
// default "dozoruz"; read only. Never logged.
bool DBPassword(int mode, QString& value);

// vrk5cli.ini [クライアント]
// The login password is remembered in the desktop keyring, never here: a read
// gives an empty text, and a write only clears a password an older version
// left in the file.
bool SavedPassword(int mode, QString& value);
bool PasswordUse(int mode, qint32& value); // default 0
// The job folder falls back to the Sample folder when the stored one is empty
// or is known to be no directory (one that cannot be reached now is kept);
// the save name may be empty. CurrentKojiFits tells
// whether a folder and save name can be written.
bool CurrentKoji(int mode, QString& folder, QString& hozonmei);
[[nodiscard]] bool CurrentKojiFits(const QString& folder, const QString& hozonmei);

// vrk5cli.ini [設計書]
bool TankaSetMode(int mode, qint32& value);     // default 0
bool RecalcImportMode(int mode, qint32& value); // default 1
// Only kind 11 addresses a key; the caller takes 0 as "use 2895".
bool MainTreeWidth(int mode, double& value, int kind);
bool MainSpreadCodeDisp(int mode, qint32& value, int kind);
// Kind 11 MAINSpreadColWidth, 12 SekouSpreadColWidth. The caller sizes widths
// to the grid's column count n (column i is widths[i - 1]); a read fills every
// element, missing fields as 0.
bool SpreadColWidths(int mode, QList<double>& widths, int kind);

// SEKKEIHYOINP: the widths of the table-input editor's columns 1 to 10 as
// whole numbers; a read fills every element, missing fields as 0.
bool SekkeiHyoInp(int mode, QList<qint32>& widths);

// A window placement in twips; a Height of 0 means none is stored.
struct WindowRect
{
    qint32 WindowState = 0;
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Width = 0;
    qint32 Height = 0;
};
// Kinds 1 to 6: [Quillet] MAINWindowSize, EDITWindowSize, SUCHIWindowSize,
// KiUntenWindowSize, KiUntenSelWindowSize, SonryoWindowSize; kinds 11 to 16:
// [設計書] MAINWindowSize, SekouWindowSize, KoseiWindowSize,
// HyoInpWindowSize, ShizaiSrhWindowSize, TanSrhWindowSize.
bool WindowSize(int mode, WindowRect& rect, int kind);

// vrk5cli.ini [Quillet]: the folders handed to the conditional unit-price
// editor program.
bool CorvanFolder(int mode, QString& value);
bool SekotanFolder(int mode, QString& value);
bool KisotanFolder(int mode, QString& value);
// Texts 1 and 2 from RunRoumu, 3 and 4 from RunKikaisonryo (settings[0] is
// text 1).
bool RunPrograms(int mode, std::array<QString, 4>& settings);

// vrk5cli.ini [Evalix] DllDir and [工事設定] BackUpDir.
bool EvalixDllDir(int mode, QString& value);
bool BackUpDir(int mode, QString& value);

} // namespace VrkIniFileIO
