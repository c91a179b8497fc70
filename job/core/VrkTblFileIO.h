#pragma once

#include <QString>

class CFolTbl;
class CVrkBunrui;
struct TblKaisha;
struct TblList;
struct TblPassword;

// The text table files of the system folder and the client folder, by kind:
// 1 Password.tb, 2 Tanto.tb, 3 TaniMei.tb, 4 Tekiyo.tb, 5 Siki.tb, 6 Kjkbn.tb,
// 7 KosyuMei.tb, 8 Gyosya.tb, 9 Footer.tb, 10 word.tb, 11 Kaisha.inf,
// 12 Exteword.tb, 13 KosWord.tb, 14 JKTWord.tb, 15 UntWord.tb, 16 TanFol.inf,
// 17 code.tb, 18 TanFol.add, 100 Bunrui.tb.
//
// The I/O functions take mode 3 (read the file into the table) or 4 (write the
// table to the file) and return 0 on success, also when a file to read does
// not exist (the table is then empty and the description says why); -1 when
// the kind has no file, the table untouched; otherwise the error number, after
// a message titled "ﾃｰﾌﾞﾙﾌｧｲﾙ読み書き" naming the file. A failed read leaves a
// list, password or company table empty, and a set-unit-price table with the
// rows read before the error. A failed write leaves the file and the table as
// they were: the file is only replaced once the new one is complete.
namespace VrkTblFileIO {

inline constexpr int ModeRead = 3;
inline constexpr int ModeWrite = 4;

// The full path of a kind's file (found whatever its letter case) and its
// display name; an empty path, and the display name untouched, for a kind
// without a file.
[[nodiscard]] QString GetTblPath(int kind, QString& displayName);

// One item a line; an item cannot hold a line break.
[[nodiscard]] int TblListIO(int mode, int kind, TblList& table, QString& description);
// Passwords are written in double quotes, so one holding a double quote is
// refused.
[[nodiscard]] int TblPasswordIO(int mode, int kind, TblPassword& table, QString& description);
// Seven lines a record.
[[nodiscard]] int TblKaishaIO(int mode, int kind, TblKaisha& table, QString& description);
// Titles and folders are written in double quotes, so one holding a double
// quote is refused. Folders read have their "\" turned into "/".
[[nodiscard]] int TblFolIO(int mode, int kind, CFolTbl& table, QString& description);

// Points the classification object at the kind's file with the shared
// database password and loads it; 0, or the database error number with its
// text in the description.
[[nodiscard]] int TblBunruiRead(int kind, CVrkBunrui& bunrui, QString& description);

// Loads every global table of VrkDec at start-up: passwords, the lists of kinds
// 2-6, 8, 9, 10, the company table, lists 13-15, the classification object and
// the set-unit-price table. Returns the result of the last step.
int ReadAllTables();

// Why a text cannot be stored in a quoted field of a table record (it holds a
// double quote), as a message naming the field by its caption; empty when it
// can. Editors use it to refuse the entry before saving.
[[nodiscard]] QString QuotedFieldError(const QString& text, const QString& caption);

// Number (from 1) of the first record whose password equals the text exactly,
// letter case included, else -1.
[[nodiscard]] int FindPassword(const QString& password, const TblPassword& table);
// Position (from 1) in gyo of the row with that no, else -1.
[[nodiscard]] int FindFolNo(int no, const CFolTbl& table);
// The no of a new row of the set-unit-price table: one more than the largest
// (1 when no row has one above 0); -1 when the largest is 2147483647, where
// no number is left (a row numbered past it would wrap to a negative one).
[[nodiscard]] qint32 NextFolNo(const CFolTbl& table);
// The error number and text of a new row refused at that limit, as every
// writer of a number that cannot grow further reports it.
inline constexpr int ErrFolNoAtLimit = 6;
[[nodiscard]] QString FolNoAtLimitText();
// Position (from 1) of the first row holding the three folders, compared
// without regard to letter case, else -1. text is empty when a row is found
// and "名称非設定" when none is.
[[nodiscard]] int FindFolRow(const QString& corvanfol, const QString& sekotanfol,
                             const QString& kisotanfol, const CFolTbl& table, QString& text);

} // namespace VrkTblFileIO
