#pragma once

#include <QString>

class CVrkFol;
class CVrkKisoTan;
class CVrkSekkei;
class CVrkSekouTan;
class CVrkTanka;

// What the design-document reports print from: a job loaded for printing, the
// print copy whose top level carries the overhead summary lines between the
// cost folders, and the text keys by which the print windows name a folder
// ("3/2/"), a unit-price sheet ("3/2/1_") or a unit price of one side ("12").
namespace VrkPrtSub {

// Reading a key whose numbers are well formed but name an element the
// document does not have (it changed after the key was made) gives this
// error instead of touching memory that is not there.
inline constexpr int KeyIndexError = 9;
[[nodiscard]] QString keyIndexErrorText();

// Reads the job's title, design document and overhead table into document.
// 0, or the status of the read that failed with message telling which.
[[nodiscard]] int LoadPrintData(const QString& kojiFol, const QString& kojiHozonmei,
                                CVrkSekkei& document, QString& message);

// Why a figure the reports print of a direct-cost sheet cannot be read or
// held (text that is no number, or past the range), named as the design
// window names it: the sheet's 数量, 基準数量, 単価 and 金額 of each side and
// the 数量, 単価 and 金額 of each of its rows but comment rows. Empty when
// each can be read. Printed as it stood, such a figure went on paper beside
// amounts that read it as 0.
[[nodiscard]] QString StoredFigureFault(const CVrkSekkei& document);
// The same of one sheet.
[[nodiscard]] QString StoredFigureFault(const CVrkTanka& sheet);

// Builds the print copy of source: copies of its cost folders with the
// summary lines 直接工事費, 共通仮設費, 純工事費, 現場管理費, 工事原価, 一般管理費,
// 工事価格, 消費税等相当額 and 工事費計 (kind 5) placed among them, carrying the
// overhead table's amounts. Mode 1 prints side `side` only, any other mode
// both sides (which decides whether the image-up rate sheet is added). The
// title, the overhead table and the four unit-price collections are the
// source's: Qt's shared lists, copied only when one side changes them.
// Always 0.
int BuildPrintSekkei(int mode, int side, const CVrkSekkei& source, CVrkSekkei& copy);

// Whether the overhead of a side (0 当初, 1 変更) is still to be computed: the
// design document's save hands the overhead table only the direct cost and
// the built-up amounts and clears everything 経費計算 works out from them,
// down to 工事費計, until a result is adopted again. A side whose direct cost
// and built-up amounts are all 0 has nothing to compute: its zeros add up.
[[nodiscard]] bool KeihiPending(const CVrkSekkei& document, int side);

// 0 with the folder (and, when position is given, the index just after the
// folder part of the key); -1 when the key names no folder (no number, or a
// first number of 0 or less); KeyIndexError when a number passes the end of
// its collection.
[[nodiscard]] int FolderByKey(const CVrkSekkei& document, const QString& key,
                              const CVrkFol*& folder, int* position = nullptr);
// The folder part, then the sheet's number up to "_". -1 without "_" or for a
// number of 0 or less.
[[nodiscard]] int SheetByKey(const CVrkSekkei& document, const QString& key,
                             const CVrkTanka*& sheet);
// The n-th unit price of the side's collection (0 当初, 1 変更); -1 unless
// 0 < n <= count.
[[nodiscard]] int SekouTanByKey(int side, const CVrkSekkei& document, const QString& key,
                                const CVrkSekouTan*& sekou);
[[nodiscard]] int KisoTanByKey(int side, const CVrkSekkei& document, const QString& key,
                               const CVrkKisoTan*& kiso);

} // namespace VrkPrtSub
