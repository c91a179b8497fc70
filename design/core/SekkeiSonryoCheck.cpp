/*
 * Finds rows of one side's construction unit prices that share code and unit but differ in price,
 * and words the question that names the price to take. FindConflict writes each row of code kind 4
 * as one fixed-width text, sorts the texts so that equal code and unit lie together, and returns
 * the first group with two or more prices. Question builds its message from that result alone.
 */
#include "design/core/SekkeiSonryoCheck.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiNumber.h"
#include "job/core/VrkKiteiDec.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/text/TextCompare.h"

#include <algorithm>

namespace sekkeisonryo {

namespace {

// Column widths of an entry: code at 0 to 14, unit at 15 to 24, price from 25. FindConflict cuts
// the entries at these offsets.
constexpr int kCode = 15;
constexpr int kUnit = 10;
constexpr int kPrice = 20;

QString pad(const QString& text, int width)
{
    // The last argument also cuts a longer text, so that a long code cannot push unit and price
    // out of their columns.
    return text.leftJustified(width, u' ', true);
}

} // namespace

std::optional<Conflict> FindConflict(const CVrkSekkei& document, int side)
{
    const QList<CVrkSekouTan>& prices = side == 1 ? document.SekouTanHen : document.SekouTanGen;
    QStringList entries;
    for (const CVrkSekouTan& price : prices) {
        for (const CGyo& row : price.Sekou.gyo) {
            if (VrkSubFromVrk4::GetCodeKind(row.CODE) != 4)
                continue;
            entries.append(pad(row.CODE, kCode) + pad(row.Tani, kUnit) +
                           pad(VrkKiteiDec::FormatNum(sekkeinum::num(row.tanka)), kPrice));
        }
    }
    // The sorted list box of the original orders its items as text without
    // regard to case.
    std::stable_sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        return text::compareText(a, b) < 0;
    });
    const int head = kCode + kUnit;
    for (qsizetype start = 0; start < entries.size();) {
        qsizetype end = start + 1;
        // Only the first 25 characters decide the group. This needs the sort above: unsorted,
        // equal heads could lie apart and their prices would not meet.
        while (end < entries.size() &&
               text::equalsText(QStringView(entries[end]).left(head),
                                QStringView(entries[start]).left(head)))
            ++end;
        QStringList distinct;
        for (qsizetype i = start; i < end; ++i) {
            const QString price = entries[i].mid(head).trimmed();
            if (!distinct.contains(price))
                distinct.append(price);
        }
        if (distinct.size() >= 2) {
            Conflict conflict;
            conflict.code = entries[start].left(kCode);
            conflict.unit = entries[start].mid(kCode, kUnit);
            conflict.prices = distinct;
            // Text order decides, not the amount: of the price texts 90 and 100, 100 sorts first
            // and 90 is chosen.
            conflict.chosen = distinct.size() == 2 ? distinct[1] : distinct.last();
            return conflict;
        }
        start = end;
    }
    return std::nullopt;
}

QString Question(const Conflict& conflict)
{
    // From three prices on, the first two and the last are shown, and those between are left out.
    QString list = conflict.prices.value(0) + QStringLiteral("  ") + conflict.prices.value(1);
    if (conflict.prices.size() > 2)
        list += QStringLiteral(" ・・・ ") + conflict.prices.last();
    return QStringLiteral("条件単価の機械損料に、コードと単位が同じで単価が異なるデータがあります。"
                          "\r\n\r\n") +
           QStringLiteral("コード ： ") + conflict.code + QStringLiteral("   ") +
           QStringLiteral("単  位 ： ") + conflict.unit + QStringLiteral("\r\n\r\n") +
           QStringLiteral("単  価 ： ") + list + QStringLiteral("\r\n\r\n") +
           QStringLiteral("単価を ") + conflict.chosen + QStringLiteral(" とします。よろしいですか？");
}

} // namespace sekkeisonryo
