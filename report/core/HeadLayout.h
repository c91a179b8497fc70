#pragma once

#include <vector>

// Where the texts around a printed table stand when they would touch: the
// table's name, its page number and footer, and the items the format places
// above and below the table (名称, 基準数量, 合計金額 and their labels).
// Each is placed at its own point, and a long name or a large amount would
// otherwise print over its neighbour. They give way as the table's own cells
// do: a text of the format is narrowed, as far as half its width; a code or
// figure keeps its whole width. Where that cannot part two items (both
// standing at one point, or a text hemmed in by a figure), a text the print
// options placed (page number, footer, table name) moves off its line, away
// from the table, just clear of the other; between the format's own items,
// the text is cut short, and only where even that is not enough does one of
// them move.
//
// Measures are millimetres on the page, y growing downwards.
namespace HeadLayout {

// The gap kept between two items on one line.
inline constexpr double Gap = 1.0;
// The narrowest a text is drawn, as a share of its own width.
inline constexpr double Narrowest = 0.5;

struct Item
{
    double x = 0;       // the point it is placed at
    int align = 0;      // 0 left of x, 1 centred on x, 2 right of x
    double top = 0;     // its line's top
    double height = 0;  // its line's height
    double natural = 0; // its width as it is written
    // How far its face's line reaches beyond its own line, above and below:
    // an item that leaves its line keeps clear of these too.
    double reachUp = 0;
    double reachDown = 0;
    bool figure = false; // a code or figure: never narrowed nor cut
    // Placed by the print options, not by the format: keeps its width and
    // leaves its line where it is in the way.
    bool yields = false;

    // Out: the width it is drawn in (narrower than natural when it gives
    // way), and its line's top (moved when it had to leave its line).
    double width = 0;
    double placedTop = 0;

    [[nodiscard]] double left() const;
    [[nodiscard]] double right() const;
    [[nodiscard]] double bottom() const { return placedTop + height; }
};

// Lays the items out on a page paperWidth wide, whose table runs from
// tableTop to tableBottom: items above the table leave their line upwards,
// the others downwards. Sets width and placedTop of every item.
void layOut(std::vector<Item>& items, double paperWidth, double tableTop, double tableBottom);

} // namespace HeadLayout
