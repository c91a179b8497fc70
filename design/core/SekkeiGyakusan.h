#pragma once

#include <QString>

class CVrkSekkei;

// 直接工事費逆計算: the prices of the side being edited scaled so that the
// direct cost reaches a target, computed on a copy and adopted as shown.
namespace sekkeigyakusan {

// The ratio target / current of the two amount texts (separators allowed);
// 0 when the current amount is 0.
[[nodiscard]] double Ratio(const QString& current, const QString& target);

// 計算: work becomes a fresh copy of the document with the prices of its
// current side scaled by the ratio and that side recalculated. The
// recalculation's status; its message is in work's Func_errmsg. The
// document is not touched.
[[nodiscard]] int Compute(const CVrkSekkei& document, double ratio, CVrkSekkei& work);

// The direct cost of the work's current side as computed.
[[nodiscard]] QString ResultCyokko(const CVrkSekkei& work);

// 採用 into the chosen sides. The side being edited takes everything the
// scaling changed (collections and the sheets' side values, so its direct
// cost after the recalculation is the one shown); the other side takes only
// the two price collections and keeps its rows. Each chosen side is then
// recalculated with the job's copies. 0, or the first failing
// recalculation's status with its message (the other side is recalculated
// all the same).
[[nodiscard]] int Adopt(CVrkSekkei& document, const CVrkSekkei& work, bool toGen, bool toHen,
                        QString& message);

} // namespace sekkeigyakusan
