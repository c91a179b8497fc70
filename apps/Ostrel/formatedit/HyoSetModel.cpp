/*
 * Holds an editable copy of the format's column rows: the constructor reads them from the record,
 * the edits work on the copy, and store writes them back. An item is one row, or a row with a
 * lower line directly beneath it, and the two share an order number and a width. The setters and
 * moves keep these pairs together. Row numbers start at 1 in the methods, while the array below
 * them starts at 0.
 */
#include "apps/Ostrel/formatedit/HyoSetModel.h"

#include <cmath>
#include <utility>

HyoSetModel::HyoSetModel(const FmtRecord& fmt)
{
    for (int i = 0; i < kRows; ++i) {
        const FmtHyoSet1& c = fmt.HyoSet1[std::size_t(i)];
        rows_[std::size_t(i)] = Row{c.HyoujiJun,
                                    c.KihonMeisyo,
                                    c.HyoujiMeisyo,
                                    Font{c.TName, c.TSize, c.TBold, c.TItalic, c.TColor},
                                    Font{c.dName, c.dSize, c.dBold, c.dItalic, c.dColor},
                                    c.KoumokuHaba,
                                    c.GedanHyouji};
    }
}

HyoSetModel::Refusal HyoSetModel::setLower(int b, bool on)
{
    if (b < 1 || b > kRows)
        return Refusal::None;
    if (!on) {
        row(b).lower = false;
        renumber();
        return Refusal::None;
    }
    // The first row has no row above to share with, and two lower lines in succession would leave
    // one without an item of its own.
    if (b == 1 || row(b - 1).lower || (b < kRows && row(b + 1).lower)) {
        row(b).lower = false;
        return Refusal::LowerNotHere;
    }
    row(b).lower = true;
    row(b).order = row(b - 1).order;
    row(b).width = row(b - 1).width;
    // The row no longer counts as an item, so each number below drops by one. With orders 1 to 8
    // and b = 3, row 3 takes 2 and rows 4 to 8 become 3 to 7.
    for (int k = b + 1; k <= kRows; ++k)
        row(k).order -= 1;
    return Refusal::None;
}

HyoSetModel::Refusal HyoSetModel::setWidth(int b, int width)
{
    if (b < 1 || b > kRows)
        return Refusal::None;
    if (row(b).lower) {
        row(b).width = b > 1 ? row(b - 1).width : row(b).width;
        return Refusal::WidthOfLower;
    }
    row(b).width = width;
    if (b < kRows && row(b + 1).lower)
        row(b + 1).width = width;
    return Refusal::None;
}

int HyoSetModel::usualWidth(const QString& systemName)
{
    static const std::pair<const char16_t*, int> widths[] = {
        {u"名称", 50}, {u"規格", 50}, {u"単位", 15}, {u"数量", 30},
        {u"単価", 30}, {u"金額", 35}, {u"摘要", 55}, {u"メモ", 0}};
    for (const auto& [name, width] : widths) {
        if (systemName == QStringView(name))
            return width;
    }
    return -1;
}

void HyoSetModel::resetWidths()
{
    for (int b = 1; b <= kRows; ++b) {
        // Going from the top down, the row above already has its new width when a lower line
        // copies it. A name without a usual width keeps the width it has; 0 is a real width, hence
        // the test for w >= 0.
        if (row(b).lower && b > 1)
            row(b).width = row(b - 1).width;
        else if (const int w = usualWidth(row(b).systemName); w >= 0)
            row(b).width = w;
    }
}

void HyoSetModel::renumber()
{
    int count = 0;
    for (int b = 1; b <= kRows; ++b) {
        if (!row(b).lower)
            ++count;
        row(b).order = count;
    }
}

int HyoSetModel::itemEnd(int b) const
{
    return b < kRows && row(b + 1).lower ? b + 1 : b;
}

void HyoSetModel::swapItems(int firstStart, int secondStart, int secondEnd)
{
    // Rows firstStart … secondEnd become the second item followed by the
    // first.
    std::array<Row, kRows> moved{};
    int k = 0;
    for (int b = secondStart; b <= secondEnd; ++b)
        moved[std::size_t(k++)] = row(b);
    for (int b = firstStart; b < secondStart; ++b)
        moved[std::size_t(k++)] = row(b);
    for (int i = 0; i < k; ++i)
        row(firstStart + i) = moved[std::size_t(i)];
}

int HyoSetModel::moveDown(int b, Refusal* refusal)
{
    if (refusal)
        *refusal = Refusal::None;
    if (b < 1 || b > kRows)
        return b;
    if (row(b).lower) {
        if (refusal)
            *refusal = Refusal::MoveOfLower;
        return b;
    }
    const int end = itemEnd(b);
    if (end >= kRows)
        return b;
    // The next item may have a lower line too. For an item on rows 3 and 4 with a single row 5
    // after it, end is 4 and nextEnd is 5; the order becomes 5, 3, 4 and the item now starts on
    // row 4.
    const int nextEnd = itemEnd(end + 1);
    swapItems(b, end + 1, nextEnd);
    renumber();
    return b + (nextEnd - end);
}

int HyoSetModel::moveUp(int b, Refusal* refusal)
{
    if (refusal)
        *refusal = Refusal::None;
    if (b < 1 || b > kRows)
        return b;
    if (row(b).lower) {
        if (refusal)
            *refusal = Refusal::MoveOfLower;
        return b;
    }
    if (b == 1)
        return b;
    // If the row above is a lower line, its item starts one row higher: from b = 5 with row 4
    // lower, the item goes to row 3.
    const int previousStart = row(b - 1).lower && b > 2 ? b - 2 : b - 1;
    swapItems(previousStart, b, itemEnd(b));
    renumber();
    return previousStart;
}

int HyoSetModel::totalWidth() const
{
    int sum = 0;
    for (const Row& r : rows_)
        sum += r.width;
    return sum;
}

void HyoSetModel::store(FmtRecord& fmt) const
{
    for (int i = 0; i < kRows; ++i) {
        const Row& r = rows_[std::size_t(i)];
        FmtHyoSet1& c = fmt.HyoSet1[std::size_t(i)];
        c.HyoujiJun = r.order;
        c.KihonMeisyo = r.systemName;
        c.HyoujiMeisyo = r.displayName;
        c.TName = r.title.name;
        c.TSize = r.title.size;
        c.TBold = r.title.bold;
        c.TItalic = r.title.italic;
        c.TColor = r.title.color;
        c.dName = r.data.name;
        c.dSize = r.data.size;
        c.dBold = r.data.bold;
        c.dItalic = r.data.italic;
        c.dColor = r.data.color;
        c.KoumokuHaba = r.width;
        c.GedanHyouji = r.lower;
    }
}

float HyoSetModel::fittedBottom(float top, float bottom, int rows)
{
    if (rows < 1)
        return bottom;
    // The row height is rounded to the nearest tenth. For top 50, bottom 150 and 9 rows, 92 / 9 =
    // 10.22 becomes 10.2, and the bottom moves to 50 + 91.8 + 8 = 149.8.
    const double pitch = std::floor((double(bottom) - top - 8) / rows * 10 + 0.5) / 10;
    return float(top + rows * pitch + 8);
}
