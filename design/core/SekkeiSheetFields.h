#pragma once

#include "platform/vb/VbResult.h"

#include <QString>

class CVrkTanka;
class CVrkTankaGyo;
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

// A stored quantity (cut to three decimals) or amount as the panel shows
// it. A figure that cannot be read or held shows as it is stored: shown
// emptied or as 0, the panel would store it back so, an amount the user
// never saw; shown as stored, reading the box names it.
[[nodiscard]] QString shownQuantity(const QString& stored);
[[nodiscard]] QString shownAmount(const QString& stored);
// A stored 基準数量 of a sheet with rows as the panel shows it: as the
// calculation keeps it (VrkKiteiDec::KeepQuantity), and one kept as 0 or
// empty as the 1 its price is divided by. What the panel shows passes its
// own check as typed: it never shows a 0 it would refuse.
[[nodiscard]] QString shownBaseQuantity(const QString& stored);

// Whether the row is a comment row (分類 "00"), whose figures nothing reads.
[[nodiscard]] bool isCommentRow(const CVrkTankaGyo& row);

// A stored figure of a sheet's side that its calculation reads and that
// cannot be read or held. Taken as 0 it would price the sheet at 0 without a
// word; the calculation refuses the sheet with the message instead, naming
// the sheet, the row and the side's field ("一位単価「掘削」の当初数量が数値で
// はありません"). An empty figure is 0 and no fault. Figures the calculation
// replaces before it reads them are passed over: a comment row's, a row's
// own formula result, a 基準数量 the panel does not show (sheets without
// rows).
struct StoredFault
{
    enum class Field {
        None,
        Suryo,
        Ksuryo,
        // The price of a sheet without rows.
        Tanka,
        // A row's 数量 or 単価; row names the row.
        RowSuryo,
        RowTanka,
    };
    Field field = Field::None;
    int row = 0;
    QString message;

    [[nodiscard]] bool isFault() const { return field != Field::None; }
};
// How the message names the field. A calculation of both sides names the
// side. The window names a figure of the side it shows in one of its boxes
// as the box names it at every later use ("一位単価「掘削」の数量…"); a row's
// figure keeps its side, as the save's calculation names it.
enum class Naming { WithSide, BoxAsShown };
// marketPrice: a market-price sheet takes its price from the job's basic
// unit prices (外部再取り込み), not from the figure stored with it.
[[nodiscard]] StoredFault storedFault(const CVrkTanka& sheet, int side, bool marketPrice = false,
                                      Naming naming = Naming::WithSide);

} // namespace sheetfields
