/*
 * Builds the five cost items with their labels, and splits the amount of a row over them so that
 * the parts add up to it exactly. The split works on the raw integers of Currency, so no rounding
 * creeps in.
 */
#include "pricelib/core/CHimoku.h"

#include <algorithm>
#include <limits>

QString CHimoku::Names(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("その他");
    case 1:
        return QStringLiteral("資材");
    case 2:
        return QStringLiteral("労務費");
    case 3:
        return QStringLiteral("外注費");
    case 4:
        return QStringLiteral("機械･損料");
    default:
        return {};
    }
}

QString CHimoku::amountField(int index)
{
    return QStringLiteral("費目「") + Names(index) + QStringLiteral("」の金額");
}

CHimokuSet makeHimokus()
{
    // Built once: every header and row starts from these, and copies of a
    // QString share their text.
    static const CHimokuSet fresh = [] {
        CHimokuSet items;
        for (int k = 0; k < CHimoku::Count(); ++k)
            items[k].CODE = QStringLiteral("0%1").arg(k);
        return items;
    }();
    return fresh;
}

vb::Result<std::array<vb::Currency, 5>> shareOutHimoku(const std::array<vb::Currency, 5>& held,
                                                       vb::Currency amount, int whole, int decimals)
{
    std::array<vb::Currency, 5> out{};
    // With nothing held there is no proportion to follow, so one item takes the whole amount; an
    // index outside 0 to 4 is moved to the nearer end.
    if (std::all_of(held.cbegin(), held.cend(), [](vb::Currency item) { return item.isZero(); })) {
        out[std::size_t(std::clamp(whole, 0, CHimoku::Count() - 1))] = amount;
        return out;
    }
    // Raw values count ten-thousandths: 0 decimals give a unit of 10000, 2 decimals give 100.
    qint64 unit = 1;
    for (int n = std::clamp(decimals, 0, 4); n < 4; ++n)
        unit *= 10;
    const auto fits = [](__int128 raw) {
        return raw >= std::numeric_limits<qint64>::min() &&
               raw <= std::numeric_limits<qint64>::max();
    };
    __int128 others = 0;
    for (int j = 1; j < CHimoku::Count(); ++j) {
        const qint64 raw = held[std::size_t(j)].raw();
        // Division drops the fraction towards zero, so a negative remainder takes off one more:
        // 12.7 becomes 12, -12.7 becomes -13.
        __int128 cut = raw / unit;
        if (raw % unit < 0)
            --cut;
        cut *= unit;
        if (!fits(cut))
            return vb::Error::Overflow;
        out[std::size_t(j)] = vb::Currency::fromRaw(qint64(cut));
        others += cut;
    }
    // Item 0 gets what the others leave, whatever it held: 60.5 and 39.8 of 100 are cut to 60 and
    // 39, leaving 1.
    const __int128 rest = __int128(amount.raw()) - others;
    if (!fits(rest))
        return vb::Error::Overflow;
    out[0] = vb::Currency::fromRaw(qint64(rest));
    return out;
}
