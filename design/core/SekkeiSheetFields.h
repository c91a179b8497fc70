#pragma once

#include "platform/vb/VbResult.h"

#include <QString>

namespace vb {
class TypedFigure;
}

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
// A number box of the panel as the one reader of typed figures reads it
// (vb::TypedFigure), where the box is left and again whenever the panel is
// stored: its text formed as the box forms it (thousands separators, the
// decimals beyond `decimals` cut, every other digit kept), or why it is
// refused, naming the box by `what`. An empty box stays empty: these boxes
// hold no figure until one is given.
struct Figure
{
    QString text;
    QString refusal;
};
[[nodiscard]] Figure readFigure(const QString& typed, int decimals, const QString& what);
// 基準数量 divides the sheet's total into its unit price, so it must hold a
// figure other than 0: the calculation would divide by 1 in its place.
[[nodiscard]] Figure readBaseQuantity(const QString& typed, const QString& what);
// Why a 基準数量 that was read cannot divide: it is 0 as its box keeps it
// (0.0004 shows, and divides, as 0). Empty when it can.
[[nodiscard]] QString baseQuantityRefusal(const vb::TypedFigure& figure, const QString& what);

} // namespace sheetfields
