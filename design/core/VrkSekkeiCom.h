#pragma once

#include "platform/msg/MessageService.h"
#include "pricelib/core/CHimoku.h"
#include "pricelib/core/Interface.h"

#include <QString>
#include <QStringList>

class CGyo;
class CKisotan;
class CSekou;
class CVrkFol;
class CVrkKisoTan;
class CVrkKojiTitle;
class CVrkSekkei;
class CVrkSekouTan;
class CVrkTanka;
class CVrkTankaGyo;

// Routines of the design document that stand between it and its
// surroundings: the skeleton of a new document, the unit-price explorer over
// the job's unit-price databases, and the change of the job's unit-price
// folders.
namespace VrkSekkeiCom {

// Appends the folders of a new document (工事区分１ > 工種１ > 種別１ and the
// fixed overhead folders) to a document that has none.
void InitSekkeiFol(CVrkSekkei& document);
// Appends the fixed overhead folders of a new document (共通仮設費, 現場管理費,
// 一般管理費, each with what a new document holds in it) for each cost class
// of which the document has no top folder.
void AddOverheadFolders(CVrkSekkei& document);

// Opens the explorer over Tan.ktd, Tan.std and Tan.jkd of the folders. mode:
// 0 basic, 1 basic and construction, 3 construction, 5 basic at the market
// price code; kind: 1 maintenance, 3 pick with editing. A user without master
// rights only picks when the unit prices lie inside the program folder. code
// is where the explorer opens. A pick chooses a row on its double click too.
// True when a unit price was adopted; tanka then holds it.
[[nodiscard]] bool ExploreTanka(int mode, int kind, const QString& code, const QString& kisotanfol,
                                const QString& sekotanfol, const QString& corvanfol,
                                TankaObject& tanka);

// Lets the user change the title's three unit-price folders and keeps them
// only when all three databases open. 0 changed, -1 cancelled or refused
// (the title untouched). caption titles any message.
[[nodiscard]] int ChangeTanFol(CVrkKojiTitle& title, const QString& caption);

// True when the conditional, construction and basic databases of the folders
// open; otherwise the first failure is shown, titled caption.
[[nodiscard]] bool CheckTanFolOpen(const QString& corvanfol, const QString& sekotanfol,
                                   const QString& kisotanfol, const QString& caption);

// After a failed operation of the document (a calculation, a fetch of unit
// prices, the purge, the numbering): its Func_errmsg, titled caption, with
// the icon of style. A row formula that failed has shown the evaluator's own
// message and left none; then fallback is shown when the caller gives one,
// else nothing more. Never an empty box, and never the message of an earlier
// operation: every operation clears it on entry.
void showCalcFailure(const CVrkSekkei& document, const QString& caption, int style = vbCritical,
                     const QString& fallback = QString());

// The explorer flags of a mode and kind (see ExploreTanka).
[[nodiscard]] qint32 exploreFlags(int mode, int kind);

// Every copy makes new objects for every element: nothing is shared between
// source and target afterwards. A copy that replaces a collection empties the
// target's first.

// CopySekkeiTanka, then the folders, then the ten side amounts. With side 0
// or 1 the sheets' other side is left out (a working copy that computes one
// side needs no more).
void CopySekkei(const CVrkSekkei& source, CVrkSekkei& target, int side = -1);
// The title's three unit-price folders (no other title field), 設計対象,
// 設計区分 and the four unit-price collections.
void CopySekkeiTanka(const CVrkSekkei& source, CVrkSekkei& target);
// The folder's fields; sub-folders and sheets are appended to the target's
// (their sheets' sides as CopyTanka copies them).
void CopyFol(const CVrkFol& source, CVrkFol& target, int side = -1);
// JKTParam's answers only while its flag is set (a target's lines otherwise
// stay); both sides with their rows replaced, or only side 0 or 1.
void CopyTanka(const CVrkTanka& source, CVrkTanka& target, int side = -1);
void CopyTankaGyo(const CVrkTankaGyo& source, CVrkTankaGyo& target);
void CopyKisoTan(const CVrkKisoTan& source, CVrkKisoTan& target);
// Neither the attribute nor the usage flag.
void CopyKisotan(const CKisotan& source, CKisotan& target);
void CopySekouTan(const CVrkSekouTan& source, CVrkSekouTan& target);
// The header and the rows (replaced).
void CopySekou(const CSekou& source, CSekou& target);
// Whether target holds what CopyKisotan or CopySekou would give it from
// source, so that a copy may leave it unwritten.
[[nodiscard]] bool HoldsCopy(const CKisotan& target, const CKisotan& source);
[[nodiscard]] bool HoldsCopy(const CSekou& target, const CSekou& source);
// Whether two sets of cost items hold the same amounts, all a copy takes of
// them.
[[nodiscard]] bool SameHimokuGaku(const CHimokuSet& a, const CHimokuSet& b);
// The target side's unit prices become copies of the source side's, and each
// sheet's target side the source sheet's source side, sheet by sheet in the
// same positions; both documents must have the same tree.
void CopyKisoSekouTan(const CVrkSekkei& source, CVrkSekkei& target, int sourceSide, int targetSide);
// Only the basic and construction unit-price collections of the side; the
// sheets of the target keep their own rows.
void CopyTanCollections(const CVrkSekkei& source, CVrkSekkei& target, int sourceSide,
                        int targetSide);
// One folder's sheets and sub-folders, side to side, as CopyKisoSekouTan.
void CopyFolSide(const CVrkFol& source, CVrkFol& target, int sourceSide, int targetSide);
// Multiplies the prices of the document's current side (Sekkeikubun) by the
// factor, cut to whole yen, and recalculates that side from the job's copies.
// The recalculation's status, or -1 when a scaled price cannot be held (the
// document is then half scaled: callers scale a copy); the message is in the
// document's Func_errmsg.
[[nodiscard]] int ScaleAllTanka(CVrkSekkei& document, double factor);
// 設計対象 and 設計区分 of the stored document. 0; -1 "設計書データがありません";
// -2 "工事データファイルが開けません" with the file and why; or the error
// number with its text.
[[nodiscard]] int ReadSekkeiHeader(const QString& kojiFol, const QString& kojiHozonmei,
                                   qint32& sekkeitaisyo, qint32& sekkeikubun, QString& message);

// "当初設計" / "変更・予算" for side 0 / 1 ("実行予算" / "客出見積" in the budget
// variant); "" for any other side.
[[nodiscard]] QString SekkeiKubunName(int sekkei);
// "（労務費割増  15％    賃金比表使用）" and the like; "" without a rate or
// with a rate of 0.
[[nodiscard]] QString RWariCaption(const QString& rwari, const QString& rwariHyo);
[[nodiscard]] QString GaicyuCaption(qint32 gaicyu);
// 1 basic code, 2 construction code, 3 a 諸雑費 row, 4 any other row.
[[nodiscard]] int GetGyoType(const CGyo& gyo);
// "KS" (any case) and eight characters that read as a number.
[[nodiscard]] bool IsUntenTankaCode(const QString& code);
// 1-based position of the side's first row with an operation unit-price
// code; 0 when none.
[[nodiscard]] int FindUntenTankaGyo(int sekkei, const CVrkTanka& tanka);
// gou + gouHyomei of the side's construction unit price of the code and
// surcharge; "" for another code or when the job lacks it.
[[nodiscard]] QString GetSekouGouLabel(int sekkei, const CVrkSekkei& document, const QString& code,
                                       const QString& rwari, qint32 rwariHyo);
// The price floored to whole yen; a labour price (cost code "02") under a
// surcharge is first raised by it, on the share of the wage that the code's
// premium-wage ratio in the folder's Tan.jkd gives with rwariHyo 1 (on all of
// it otherwise). 0 with the unit price in result; -1, with why in message,
// when the price is no number or too large or the ratio cannot be used.
[[nodiscard]] int CalcRWariTanka(const QString& himokuCode, const QString& code,
                                 const QString& price, const QString& rwari, qint32 rwariHyo,
                                 const QString& corvanfol, double& result, QString& message);
// Without trailing blanks and cut to n code-page-932 bytes, never inside a
// double-byte character.
[[nodiscard]] QString LeftByteSjis(const QString& text, int n);
// The text split at each CR LF, lone LF or lone CR, at least three entries
// (entry 1 at index 0).
void SplitLines(const QString& text, QStringList& lines);

} // namespace VrkSekkeiCom
