#include "report/core/HeadLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using HeadLayout::Item;

Item text(double x, int align, double top, double natural)
{
    Item i;
    i.x = x;
    i.align = align;
    i.top = top;
    i.height = 4;
    i.natural = natural;
    return i;
}

Item figure(double x, int align, double top, double natural)
{
    Item i = text(x, align, top, natural);
    i.figure = true;
    return i;
}

// The items on one line stand apart by the gap at least.
void expectApart(const std::vector<Item>& items, const char* name)
{
    for (size_t a = 0; a < items.size(); ++a) {
        for (size_t b = a + 1; b < items.size(); ++b) {
            const Item& p = items[a];
            const Item& q = items[b];
            const bool oneLine = p.placedTop < q.bottom() && q.placedTop < p.bottom();
            if (!oneLine)
                continue;
            const double gap = p.left() < q.left() ? q.left() - p.right() : p.left() - q.right();
            EXPECT_GE(gap, HeadLayout::Gap - 1e-6) << name << ": items " << a << " and " << b;
        }
    }
}

} // namespace

TEST(HeadLayout, TextsGiveWayAndFiguresKeepTheirWidth)
{
    struct Case
    {
        const char* name;
        std::vector<Item> items;
        std::vector<double> widths; // after the layout; -1: anything
        std::vector<double> tops;
    };
    const Case cases[] = {
        // A long name beside a right-aligned quantity: the name narrows.
        {"name and quantity",
         {text(38, 0, 20, 92), figure(128, 2, 20, 5.6)},
         {83.4, 5.6},
         {20, 20}},
        // A label under the reach of a large amount: narrowed to half and
        // beyond that cut short, the amount whole.
        {"label and amount", {text(146, 0, 20, 15), figure(190, 2, 20, 35)}, {8, 35}, {20, 20}},
        {"label hemmed in", {text(146, 0, 20, 30), figure(190, 2, 20, 35)}, {8, 35}, {20, 20}},
        // Two texts placed by the format share the room between them.
        {"two texts", {text(10, 0, 20, 60), text(100, 2, 20, 60)}, {44.5, 44.5}, {20, 20}},
        // Apart already, or on other lines: nothing changes.
        {"apart", {text(10, 0, 20, 30), figure(100, 2, 20, 30)}, {30, 30}, {20, 20}},
        {"other lines", {text(10, 0, 20, 90), figure(50, 2, 25, 30)}, {90, 30}, {20, 25}},
        // A footer placed by the options at the point of a remark keeps its
        // width and leaves the line, downwards under the table.
        {"footer at a remark's point",
         {text(190, 2, 280, 120),
          [] {
              Item footer = text(190, 2, 281, 30);
              footer.yields = true;
              return footer;
          }()},
         {120, 30},
         {280, 284.5}},
        // Above the table the one that leaves goes up.
        {"page number over the heading",
         {figure(10, 0, 20, 12),
          [] {
              Item page = figure(10, 0, 21, 8);
              page.yields = true;
              return page;
          }()},
         {12, 8},
         {20, 15.5}},
        // Two figures at one point: the later leaves its line, both whole.
        {"two figures at one point",
         {figure(10, 0, 280, 20), figure(10, 0, 280, 20)},
         {20, 20},
         {280, 284.5}},
    };
    for (const Case& c : cases) {
        std::vector<Item> items = c.items;
        HeadLayout::layOut(items, 200, 30, 270);
        for (size_t k = 0; k < items.size(); ++k) {
            EXPECT_NEAR(items[k].width, c.widths[k], 0.05) << c.name << " item " << k;
            EXPECT_NEAR(items[k].placedTop, c.tops[k], 1e-6) << c.name << " item " << k;
            if (items[k].figure) {
                EXPECT_EQ(items[k].width, items[k].natural) << c.name;
            }
        }
        expectApart(items, c.name);
    }
}

// A text never runs off the paper where narrowing can keep it on.
TEST(HeadLayout, TextsStayOnThePaper)
{
    std::vector<Item> items{text(100, 1, 10, 260), text(150, 0, 20, 80)};
    HeadLayout::layOut(items, 200, 30, 270);
    EXPECT_NEAR(items[0].left(), 0, 1e-6);
    EXPECT_NEAR(items[0].right(), 200, 1e-6);
    EXPECT_NEAR(items[1].right(), 200, 1e-6);
}
