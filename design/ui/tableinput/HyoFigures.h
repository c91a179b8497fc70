#pragma once

#include "design/core/SekkeiHyoInp.h"

#include <QString>

#include <array>

namespace vb {
class TypedFigure;
}

// The figures of 表入力's sheet rows (数量, 単価 and 金額 of both sides) as
// its grid shows them: with thousands separators wherever they stand, so
// that a figure read from the job reads as one typed beside it. Only what is
// shown is formed: a figure the user left as it was is written back as the
// job spelled it.
namespace HyoFigures {

// The grid columns of a sheet row's figures: the side shown, then the other.
inline constexpr std::array<int, 6> Columns = {
    SekkeiHyoInp::ColSuryo, SekkeiHyoInp::ColTanka, SekkeiHyoInp::ColKingaku, 11, 12, 13};

// A typed figure as its cell shows it once left: the decimals cut to three
// (１２．５ is 12.5, 1.23456e3 is 1,234.56). Empty for text that is no
// figure.
[[nodiscard]] QString typed(const vb::TypedFigure& figure);
// A figure the job holds or a calculation made, as its cell shows it: every
// digit it holds, so that the cell shows the figure the totals read and the
// save stores. Text that is no figure or past the range stays as it stands,
// for the figures' check to name it.
[[nodiscard]] QString stored(const QString& text);
// Every figure of the sheet rows as stored() shows it.
void formStored(SekkeiHyoInp::Table& rows);

// Gives each figure of the sheets about to be written that is the figure the
// job held for it the job's own spelling ("464250" stays "464250"), so that
// a save writes back byte for byte what the user did not change. A 変更
// figure stored empty takes the spelling of the 当初 figure it equals: the
// side switch copies the 当初 cell into an empty 変更 one. read: the sheets
// as read or last written, found by each sheet's sourceNo.
void keepStoredSpelling(SekkeiHyoInp::Folders& folders, const SekkeiHyoInp::Folders& read);

} // namespace HyoFigures
