#pragma once

#include "overhead/core/KeihiCalc.h"
#include "overhead/core/VrkKeihiInf.h"

#include <QString>

namespace VrkKeihi {

// Whether a parameter file fetched from the download server is complete
// enough to replace the family's file: each of [工種], [地域区分],
// [対象額区分], [現場管理費], [共通仮設費] and [一般管理費], in this order,
// has a count above 0 and every row key 01 … up to it; every number the
// computation takes from them is a number; and the file reads without
// complaint through the family's reader. 0 when it passes; -1 with the
// section's text ("経費ﾊﾟﾗﾒｰﾀﾌｧｲﾙが不正です ==> [工種]") for the first that
// fails; for a file that cannot be loaded (see LoadKeihiInfFile), -1 when it
// is larger than KeihiInfSizeLimit and 75 otherwise, with the reason and,
// on the line below, the file. A [現場管理費] count of 0 is shown at once in
// a box and leaves the text empty, as the download has always reported it.
// The check takes time in proportion to the file's size.
[[nodiscard]] int CheckKeihiInfFile(const QString& fileName, KeihiFamily family, QString& text);

} // namespace VrkKeihi
