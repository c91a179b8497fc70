#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>

class CVrkSekkei;

// The seven lists of 単価一括修正: every price of one design side that the
// estimator may replace at once, and the replacement itself. 名称, 規格 and
// 単位 are compared without regard to case (and width) throughout; codes
// exactly, as the job's collections hold them.
namespace kisoikkatu {

// The lists by the index of their option button, which is also the order in
// which the write-back takes them up.
enum ListId : int {
    Shizai = 0,   // cost item "01"
    Roumu = 1,    // "02"
    Kikai = 2,    // "04"
    JktKikai = 3, // machine loss of conditional unit prices ("QS" rows)
    Shijo = 4,    // market unit prices of the sheets
    Gaicyu = 5,   // "03"
    Sonota = 6,   // "00"
};
inline constexpr int ListCount = 7;

enum class LineKind {
    Basic = 1,     // one basic unit price of the job
    SheetFree = 2, // the sheets' free rows of one 名称, 規格 and 単位
    SekouFree = 3, // the construction unit prices' free rows of one 名称, 規格 and 単位
    MachineLoss,
    Market,
};

struct Line
{
    LineKind kind = LineKind::Basic;
    QString code;
    QString name;
    QString kikaku;
    QString unit;
    // 現単価: the highest price among what the line stands for.
    double current = 0;
    // A stored price of the line that is no number, shown as 現単価 in place
    // of the highest: read as 0 it would show a price nothing has.
    QString notNumber;
    // 新単価 in FormatNum form; empty leaves the line's prices as they are.
    QString newPrice;
    // Basic: 1-based position in the side's basic collection. Machine loss:
    // 1-based position of the construction unit price where it was first
    // found, and of the row in it.
    int index = 0;
    int row = 0;
};

using List = QList<Line>;
using Lists = std::array<List, ListCount>;

// The cost item of a list of basic prices; empty for the market and
// machine-loss lists.
[[nodiscard]] QString himokuOf(int list);

// The lists for side 0 or 1 of the document: basic prices by cost item with
// the sheets' free rows of that cost item after them (and the construction
// unit prices' free rows after those in その他), machine-loss rows by code and
// unit, market prices by the first sheet that names them.
[[nodiscard]] Lists BuildLists(const CVrkSekkei& document, int side);

// Gives every line with a new price's prices on the side that price. Basic,
// market and machine-loss prices take the text, free rows its value.
void ReplaceTanka(CVrkSekkei& document, int side, const Lists& lists);

// ReplaceTanka, then the side's recalculation from the job's own copies
// (CVrkSekkei::ReCalc with method 0), whose result it gives.
[[nodiscard]] int ReplaceAndRecalc(CVrkSekkei& document, int side, const Lists& lists);

// The text of the 現単価 column: the highest price with thousands
// separators, or the line's stored price that is no number as it stands.
[[nodiscard]] QString currentText(const Line& line);

// The texts of the INDEX and 行タイプ columns.
[[nodiscard]] QString indexText(const Line& line);
[[nodiscard]] QString kindText(const Line& line);

// A typed 新単価 as the lists keep it: read as every typed figure is
// (vb::TypedFigure: separators, full-width forms, signs, exponents) and
// shown in FormatNum form as Currency holds it; empty for an empty or blank
// text, none for a text that is no number or lies beyond the range of a
// price.
[[nodiscard]] std::optional<QString> NormalisedPrice(const QString& typed);

} // namespace kisoikkatu
