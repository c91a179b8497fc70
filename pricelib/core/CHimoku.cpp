#include "pricelib/core/CHimoku.h"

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
