#pragma once

#include "platform/vb/VbResult.h"

#include <QString>

// The amounts the sheet panel derives while the user edits a sheet's header,
// as the texts the panel shows. A field that is empty, or whose partner is
// empty, gives an empty result; a result that Currency cannot hold is an
// Overflow, for the panel to refuse the entry.
namespace sheetfields {

// 金額 = the floor of 数量 × 単価 after the four-decimal step, formed
// exactly, with thousands separators.
[[nodiscard]] vb::Result<QString> kingaku(const QString& suryo, const QString& tanka);
// 基準数量's 単価 = 合計金額 / 基準数量 rounded as a built-up unit price; 0
// when 基準数量 is 0.
[[nodiscard]] vb::Result<QString> kijunTanka(const QString& kkingaku, const QString& ksuryo);
// A number field's text when the user leaves it: thousands separators, the
// decimals beyond `decimals` cut, at most the last `width` characters (never
// starting with ","); text that is no number becomes empty.
[[nodiscard]] QString leaveNumber(const QString& text, int decimals, int width);

} // namespace sheetfields
