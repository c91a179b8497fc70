#pragma once

#include "conditional/core/ClsJKT.h"
#include "job/core/VrkDec.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

// Module state and shared functions of the conditional unit prices (条件単価):
// what the condition input, the design document and the table editor program
// share about Tan.jkd.
namespace JKTEditCom {

// The function names of the formula evaluator, which the table editor refuses
// as variable names; FuncNames[0] is the system's entry 1.
extern QStringList FuncNames;
extern qint32 FuncCnt;

// The units a machine-loss row may have; a unit's 0-based position is its
// unit type in the machine-loss calculation: 0 "ｈ" (full-width), 1 "日",
// 2 "供用日".
extern QStringList SonryoTani;

// Letter case of formula input: 0 lower case, 2 upper case.
extern qint32 CharCaseMode;

// "\" followed by "4": the significant-digit marker the built 諸雑費 row carries
// after "<K>", so its amount is rounded to four significant digits.
extern QString RoundMark;

// Kept for the table editor program only: its last picked unit-price code and
// operating-cost code, and the remembered widths of the two columns of the
// variable editor's formula-choice grid (0: its own default).
extern QString LastTankaCode;
extern QString LastUntenCode;
extern double ShikiSelColWidth1;
extern double ShikiSelColWidth2;

// The current conditional, construction and basic unit-price folders are the
// program-wide ones; these names only spell them as this module does.
inline QString& CurCorvanFol = VrkDec::gCorvanFol;
inline QString& CurSekotanFol = VrkDec::gSekotanFol;
inline QString& CurKisotanFol = VrkDec::gKisotanFol;

// Called once at start-up, after the program's folders are set: fills the
// tables above, clears the table editor's state and reads the three current
// folders from vrk5cli.ini [Quillet] (a missing key leaves a folder empty).
void InitJktCom();

// The premium-wage ratio (割増対象賃金比) of a unit-price code from the
// Tan.jkd at path. ratio is 1 unless the code has a row with a ratio; the
// result is 0, WariRatioNotNumeric for a stored ratio that is no number,
// WariRatioOutOfRange for one outside 0 to 1, or the error number of the
// opening or the query (ratio then stays 1).
[[nodiscard]] qint32 ReadWariRatio(const QString& path, const QString& code, double& ratio);
// The same on an open Tan.jkd.
[[nodiscard]] qint32 ReadWariRatio(db::Database& database, const QString& code, double& ratio);
// A ratio within 0 to 1: the share of a labour price that is wage.
[[nodiscard]] bool WariRatioInRange(double ratio);
// Why the ratio of the code could not be used, for the result of
// ReadWariRatio: the stored ratio itself, or the table.
[[nodiscard]] QString WariRatioMessage(qint32 error, const QString& code);
// True for a result that concerns the stored ratio of that one code rather
// than the table, which later codes would meet as well.
[[nodiscard]] bool IsWariRatioValueError(qint32 error);

// Error numbers of reads that find the stored table inconsistent: fewer
// method-condition names than 工法条件数, or more formulas for a price row
// than there are conditions.
constexpr qint32 ErrNoCurrentRecord = 3021;
constexpr qint32 ErrSubscriptOutOfRange = 9;
// A number column (管理番号, ツリー表示順) already holding the largest number
// of its 32-bit field: no next number can be given (the overflow).
constexpr qint32 ErrNumberAtLimit = 6;
// A stored premium-wage ratio that is no number (the type mismatch).
constexpr qint32 WariRatioNotNumeric = 13;
// A stored premium-wage ratio outside 0 to 1, numbered as the database
// engine numbers a value its validation rule refuses. The ratio is the wage's
// share of a labour price: below 0 the surcharge would lower the wage, above
// 1 it would raise more than the wage.
constexpr qint32 WariRatioOutOfRange = 3317;

// Whole tables (条件単価表) between Tan.jkd and the model. ReadJkt: 0 read, -1
// no such 管理番号 (table becomes a new empty one), else the error number and
// the caller's table untouched. Rows and variables come back numbered 1 to N
// in display order.
[[nodiscard]] qint32 ReadJkt(const QString& path, qint32 kno, ClsJKT& table);
[[nodiscard]] qint32 ReadJkt(db::Database& database, qint32 kno, ClsJKT& table);

// Which optional columns of the later format a Tan.jkd has. The calls above
// and below look them up each time; a run of many reads or writes on one open
// database looks them up once and hands them to the calls that take them.
struct JktFormat
{
    bool taiouCode = false;
    bool kohoSelNo = false;
    bool tankaSelNo = false;
    bool hensuSelNo = false;
    bool untenGyono = false;
    // Columns every format has, which a file made elsewhere may lack: the
    // write adds them (see WriteJkt).
    bool tankaSu = true;
    bool shikiSelCnt = true;
};
[[nodiscard]] qint32 LookUpFormat(db::Database& database, JktFormat& format);
[[nodiscard]] qint32 ReadJkt(db::Database& database, const JktFormat& format, qint32 kno,
                             ClsJKT& table);
// Replaces the table's rows of all seven tables in one transaction (a
// savepoint inside the caller's). With allocateNo the table first gets the
// next free 管理番号, taken inside that transaction and written back into
// table.kno. 0 or the error number; on failure nothing changed.
[[nodiscard]] qint32 WriteJkt(const QString& path, ClsJKT& table, bool allocateNo = false);
[[nodiscard]] qint32 WriteJkt(db::Database& database, ClsJKT& table, bool allocateNo = false);
[[nodiscard]] qint32 WriteJkt(db::Database& database, const JktFormat& format, ClsJKT& table,
                              bool allocateNo = false);
[[nodiscard]] qint32 DeleteJkt(const QString& path, qint32 kno);
// Inside the caller's transaction; 0 or the first error number.
[[nodiscard]] qint32 DeleteJktRows(db::Database& database, qint32 kno);
// Deletes a numeric formula table (数値式表) in one transaction.
[[nodiscard]] qint32 DeleteSusiki(const QString& path, qint32 kno);

// Table list entry of the classification lists: 管理番号 and 名称 and 規格 (or
// 表タイトル and empty for numeric formula tables).
struct JktListRec
{
    qint32 kno = 0;
    QString text1;
    QString text2;
};

// The tables filed exactly under a classification path (an empty lower level
// matches empty or Null), by ツリー表示順.
[[nodiscard]] qint32 ListJktByBunrui(const QString& path, const QString& d, const QString& t,
                                     const QString& s, const QString& a, QList<JktListRec>& list);
[[nodiscard]] qint32 ListSusikiByBunrui(const QString& path, const QString& d, const QString& t,
                                        const QString& s, const QString& a,
                                        QList<JktListRec>& list);
// kno: the first header with that 名称 and 規格, -1 when none.
[[nodiscard]] qint32 FindJktByName(const QString& path, qint32& kno, const QString& name,
                                   const QString& spec);
// Mode 1 by 名称 and 規格, mode 2 by 対応コード; kno 0 when none (or, in mode 2,
// when the database has no 対応コード); other modes leave kno as it is.
[[nodiscard]] qint32 FindJktByCode(const QString& path, const ClsJKT& table, qint32 mode,
                                   qint32& kno);
[[nodiscard]] qint32 FindSusikiByTitle(const QString& path, qint32& kno, const QString& title);
// The same two on an open Tan.jkd.
[[nodiscard]] qint32 FindJktByName(db::Database& database, qint32& kno, const QString& name,
                                   const QString& spec);
[[nodiscard]] qint32 FindSusikiByTitle(db::Database& database, qint32& kno, const QString& title);
// The largest value of the column + 1, 1 for none; ErrNumberAtLimit, with
// number left as it was, when the largest is 2147483647. Table and column are the
// caller's constants; each statement takes the number inside its own
// transaction, so a writer that wants it for a new row should rather allocate
// it in its own write (WriteJkt's allocateNo, WriteSusiki).
[[nodiscard]] qint32 GetNextNo(const QString& path, const QString& table, const QString& column,
                               qint32& number);
[[nodiscard]] qint32 GetNextNo(db::Database& database, const QString& table, const QString& column,
                               qint32& number);
// The same among the rows of one classification; the fourth level's empty
// value also matches Null.
[[nodiscard]] qint32 GetNextNoInBunrui(const QString& path, const QString& table,
                                       const QString& column, qint32& number, const QString& name1,
                                       const QString& value1, const QString& name2,
                                       const QString& value2, const QString& name3,
                                       const QString& value3, const QString& name4,
                                       const QString& value4);
[[nodiscard]] qint32 GetNextNoInBunrui(db::Database& database, const QString& table,
                                       const QString& column, qint32& number, const QString& name1,
                                       const QString& value1, const QString& name2,
                                       const QString& value2, const QString& name3,
                                       const QString& value3, const QString& name4,
                                       const QString& value4);
// Swaps the ツリー表示順 of two entries: 0 swapped, -1 not (one of them 0 or
// missing), else the error number.
[[nodiscard]] qint32 SetTreeDispNo(const QString& path, const QString& table, qint32 a, qint32 b);
// count > 0 when a variable uses the numeric formula table; then the first
// user's 管理番号, 名称 and 規格.
[[nodiscard]] qint32 FindJktUsingSusiki(const QString& path, qint32 susikiKno, qint32& count,
                                        qint32& userKno, QString& userName, QString& userSpec);
[[nodiscard]] qint32 ReadSusikiSelNo(const QString& path, qint32 kno, QString& header, QString& row,
                                     QString& column);
[[nodiscard]] qint32 ReadSusikiBunrui(const QString& path, qint32 kno, QString& d, QString& t,
                                      QString& s, QString& a);

// Rounding modes of the 丸め codes: 0 half up, 1 up, any other value down.
// Both round the value's 15-significant-digit decimal form, so binary noise
// never carries a value across a step (1.005 to 2 places half up is 1.01).
void RoundSyosu(double& value, qint32 places, qint32 mode);
[[nodiscard]] double RoundSignificant(double value, double digits, qint32 mode);
// "##0" with `places` decimals: no grouping, half away from zero.
[[nodiscard]] QString FormatSyosu(double value, qint32 places);
// RoundSyosu then FormatSyosu on the digits of a typed figure (plain: an
// optional "-", digits and decimals, as vb::TypedFigure::plain gives them),
// exactly: no digit the user typed is lost to a double's fifteen, so
// 123456789012.3456 with four places stays itself.
[[nodiscard]] QString RoundSyosuText(const QString& plain, qint32 places, qint32 mode);
// A sundries-rate cell: empty and "○" stay, a number (read as every typed
// figure is) is held to 0..100 (True), anything else is cleared (False).
[[nodiscard]] bool CheckRituCell(QString& cell);
// Why a sundries rate typed into its box or cell is refused, naming it
// (what): empty for "", "○" and a number.
[[nodiscard]] QString RituRefusal(const QString& cell, const QString& what);
[[nodiscard]] qint32 IndexOfStr(const QString& text, const QStringList& list);
// 1-based index among the first count entries; mode -1 exact, 0 lower case,
// 2 upper case; -1 when none.
[[nodiscard]] qint32 FindStrIndexCase(const QString& text, const QStringList& list, qint32 count,
                                      qint32 mode);
[[nodiscard]] QString GyoKubunName(qint32 code);
[[nodiscard]] QString HensuKubunName(qint32 code);
[[nodiscard]] QString MarumeName(qint32 code);
[[nodiscard]] QString SetteiName(qint32 code);

} // namespace JKTEditCom
