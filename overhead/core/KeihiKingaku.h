#pragma once

#include "overhead/core/KeihiCalc.h"
#include "platform/vb/Currency.h"
#include "platform/vb/TypedFigure.h"

#include <QString>

#include <array>

class CVrkKeihiRec;

// The hand correction of one side's overhead amounts (金額修正), without its
// window: the texts of its boxes and the recomputation that runs after every
// entry.
//
// Amount boxes: 0 工事価格, 1 工事原価, 2 一般管理費 (rate part), 3 直接工事費,
// 4 間接工事費 (computed only), 5 共通仮設費 (rate part), 6 現場管理費 (rate
// part), 7 純工事費, 8 一般管理費 積上, 9 現場管理費 積上, 10 共通仮設費 積上,
// 11 ｲﾒｰｼﾞｱｯﾌﾟ経費 (land family).
// Rate boxes, each a part of its base: 0 一般管理費 of 工事原価, 1 共通仮設費
// of 直接工事費, 2 現場管理費 of 純工事費, 3 ｲﾒｰｼﾞｱｯﾌﾟ経費 of 直接工事費 (land
// family).
struct KeihiKingaku
{
    static constexpr int KinCount = 12;
    static constexpr int PerCount = 4;

    bool land = true;
    std::array<QString, KinCount> Kin;
    std::array<QString, PerCount> Per;
    // The effective rate of a part typed by hand, or empty.
    std::array<QString, PerCount> KinPer;
    // 千円単位調整 する.
    bool Tyosei = false;
    // For the rate-driven boxes 2, 5, 6 and 11, the amount they last showed
    // as computed: a box that differs was typed by hand.
    std::array<vb::Currency, KinCount> Remembered{};
};

namespace VrkKeihi {

// A figure the overhead windows made themselves or took from a box, read by
// the one reader of typed figures (vb::TypedFigure): empty text is 0, text
// that is no number is a type mismatch and a figure beyond Currency's range an
// overflow. Where empty is no figure, the window reads the box with
// TypedFigure itself and refuses it.
[[nodiscard]] vb::Result<vb::Currency> CheckedNumberOf(const QString& text);
// The same for a text the windows made themselves or have checked: what the
// checked reading refuses is 0, so a box's text is checked where it is left.
[[nodiscard]] vb::Currency NumberOf(const QString& text);
// A typed figure as a box showing `decimals` places holds it, rounded half
// away from zero as its Format pattern rounds: "1,234.5" in a "#,##0" box is
// 1,235. An overflow when the figure, or its rounding, is past Currency's
// range; a type mismatch for text that is no number; 0 for an empty box.
[[nodiscard]] vb::Result<vb::Currency> FormedValue(const vb::TypedFigure& figure, int decimals);
// An amount as the overhead windows show it: "#,##0", right-aligned in 13
// characters.
[[nodiscard]] QString AmountText(vb::Currency amount);

// The boxes filled from a record; the sums recomputed.
[[nodiscard]] KeihiKingaku KingakuFromRecord(const CVrkKeihiRec& rec, bool land);

// Recomputes the parts given by rate and every total. False, with every box
// as it was and unheld the box whose amount Currency could not hold, when one
// cannot be: a total never leaves a part out.
[[nodiscard]] bool Keisan_Set(KeihiKingaku& k, int* unheld = nullptr);

// Leaving amount box i: false, with nothing changed, when its text is no
// figure (empty, no number or past Currency's range: the caller names the
// box) or its number is above 1e10 or below 0 (a beep; unheld -1 in both), or
// when the recomputation cannot be held (unheld the box, Keisan_Set; the
// amount typed stays in k). The box takes its figure formed "#,##0". A
// rate-driven part whose amount was typed by hand loses its rate, and its
// label shows the effective one.
[[nodiscard]] bool LeaveKin(KeihiKingaku& k, int i, int* unheld = nullptr);
// Leaving rate box i: an empty box is no rate. False, with the box emptied,
// when its text is no number or its number is beyond ±100 (unheld -1; the
// caller names the box or shows "<text>は不正な値です"), or when the
// recomputation cannot be held (unheld the box).
[[nodiscard]] bool LeavePer(KeihiKingaku& k, int i, int* unheld = nullptr);
// The amounts into the record, with the totals, tax at zeiritu percent and
// the total with tax; every other field stays. False, with the record as it
// was and unheld the total's name, when a total cannot be held.
[[nodiscard]] bool KingakuToRecord(const KeihiKingaku& k, CVrkKeihiRec& rec, qint32 zeiritu,
                                   QString* unheld = nullptr);
// The item of amount box i (工事価格, 工事原価, …) as a message names it.
[[nodiscard]] QString BoxName(int i);

} // namespace VrkKeihi
