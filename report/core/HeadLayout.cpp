#include "report/core/HeadLayout.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

namespace HeadLayout {

namespace {

constexpr double kEpsilon = 1e-6;

// How far an item's near side moves when its width shrinks by one: a text
// placed at its left side keeps that side where it is.
double leftSideMove(const Item& item)
{
    return item.align == 2 ? 1.0 : item.align == 1 ? 0.5 : 0.0;
}

double rightSideMove(const Item& item)
{
    return item.align == 0 ? 1.0 : item.align == 1 ? 0.5 : 0.0;
}

// The narrowest an item may become: a figure, and a text the print options
// placed (which rather leaves its line), its whole width; a text of the
// format half its width, or, cut short, room for one character narrowed as
// far.
double leastWidth(const Item& item, bool cut)
{
    if (item.figure || item.yields)
        return item.natural;
    return cut ? std::min(item.natural, item.height * Narrowest) : item.natural * Narrowest;
}

bool shareALine(const Item& a, const Item& b)
{
    return a.placedTop < b.bottom() - kEpsilon && b.placedTop < a.bottom() - kEpsilon;
}

// Parts two items on one line by narrowing the texts among them; false when
// narrowing cannot part them.
bool part(Item& a, Item& b, bool cut, bool& changed)
{
    Item* first = &a;
    Item* second = &b;
    if ((a.left() + a.right()) / 2 > (b.left() + b.right()) / 2)
        std::swap(first, second);
    const double overlap = first->right() + Gap - second->left();
    if (overlap <= kEpsilon)
        return true;
    const double firstMoves = rightSideMove(*first);
    const double secondMoves = leftSideMove(*second);
    const double firstRoom = (first->width - leastWidth(*first, cut)) * firstMoves;
    const double secondRoom = (second->width - leastWidth(*second, cut)) * secondMoves;
    if (firstRoom + secondRoom < overlap - kEpsilon)
        return false;
    // Both give way alike where both can; each takes what the other cannot.
    const double byFirst = std::min(firstRoom, std::max(overlap / 2, overlap - secondRoom));
    const double bySecond = std::min(secondRoom, overlap - byFirst);
    if (byFirst > kEpsilon)
        first->width -= byFirst / firstMoves;
    if (bySecond > kEpsilon)
        second->width -= bySecond / secondMoves;
    changed = true;
    return true;
}

// Keeps a text on the paper where narrowing can.
void keepOnPaper(Item& item, double paperWidth, bool& changed)
{
    const double least = leastWidth(item, true);
    if (item.left() < -kEpsilon && leftSideMove(item) > 0) {
        const double w = std::max(least, item.width + item.left() / leftSideMove(item));
        if (w < item.width - kEpsilon) {
            item.width = w;
            changed = true;
        }
    }
    if (item.right() > paperWidth + kEpsilon && rightSideMove(item) > 0) {
        const double w =
            std::max(least, item.width - (item.right() - paperWidth) / rightSideMove(item));
        if (w < item.width - kEpsilon) {
            item.width = w;
            changed = true;
        }
    }
}

// Narrows until nothing changes, cutting texts short or not; the first pair
// narrowing cannot part, if any.
std::optional<std::pair<size_t, size_t>> narrowAll(std::vector<Item>& items, double paperWidth,
                                                   bool cut)
{
    for (Item& item : items)
        item.width = item.natural;
    std::optional<std::pair<size_t, size_t>> stuck;
    constexpr int kPasses = 64;
    for (int pass = 0; pass < kPasses; ++pass) {
        bool changed = false;
        stuck.reset();
        for (Item& item : items)
            keepOnPaper(item, paperWidth, changed);
        for (size_t i = 0; i < items.size(); ++i) {
            for (size_t j = i + 1; j < items.size(); ++j) {
                if (!shareALine(items[i], items[j]))
                    continue;
                if (!part(items[i], items[j], cut, changed) && !stuck)
                    stuck = std::make_pair(i, j);
            }
        }
        if (!changed)
            break;
    }
    return stuck;
}

// Of two items narrowing cannot part, the one that leaves its line: one the
// print options placed, else a text, else the later.
size_t moverOf(const std::vector<Item>& items, size_t i, size_t j)
{
    if (items[i].yields != items[j].yields)
        return items[i].yields ? i : j;
    if (items[i].figure != items[j].figure)
        return items[i].figure ? j : i;
    return j;
}

} // namespace

double Item::left() const
{
    return align == 2 ? x - width : align == 1 ? x - width / 2 : x;
}

double Item::right() const
{
    return left() + width;
}

void layOut(std::vector<Item>& items, double paperWidth, double tableTop, double tableBottom)
{
    for (Item& item : items)
        item.placedTop = item.top;
    // Each move takes an item clear of another for good, so a handful of
    // moves per item settles any page; the bound only guards against a
    // format whose items cannot all be parted.
    const size_t moves = 4 * items.size() + 4;
    for (size_t move = 0; move < moves; ++move) {
        // Narrowed texts first; where that is not enough, a text the print
        // options placed leaves its line before the format's own are cut
        // short.
        auto stuck = narrowAll(items, paperWidth, false);
        if (!stuck)
            return;
        if (!items[stuck->first].yields && !items[stuck->second].yields) {
            stuck = narrowAll(items, paperWidth, true);
            if (!stuck)
                return;
        }
        const size_t mover = moverOf(items, stuck->first, stuck->second);
        const Item& other = items[mover == stuck->first ? stuck->second : stuck->first];
        Item& item = items[mover];
        const double middle = item.top + item.height / 2;
        const bool above = middle < (tableTop + tableBottom) / 2;
        if (above)
            item.placedTop =
                other.placedTop - other.reachUp - Gap / 2 - item.reachDown - item.height;
        else
            item.placedTop = other.bottom() + other.reachDown + Gap / 2 + item.reachUp;
    }
    (void)narrowAll(items, paperWidth, true);
}

} // namespace HeadLayout
