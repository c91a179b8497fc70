#pragma once

#include <QString>

// Parameters of the numbering (号) and of printing, in the order of their
// 19-field ini record.
class CVrkGouParam
{
public:
    // 0 automatic, 1 one by one.
    qint32 FuyoType = 0;
    // 0 order of appearance, 1 hierarchy order.
    qint32 Jun = 1;
    qint32 sekkeiGen = 0;
    qint32 sekkeiHen = 0;
    // Number prefixes of design sheets, construction unit prices, common unit
    // prices (共通単価) and 1式 sheets; then their suffixes and table names.
    QString top;
    QString TopSekou;
    QString TopKyotu;
    QString Top1Siki;
    QString Tail;
    QString TailSekou;
    QString TailKyotu;
    QString Tail1Siki;
    QString HyoName;
    QString HyoNameSekou;
    QString HyoNameKyotu;
    QString HyoName1Siki;
    // "１式の一位単価は別途付与する"
    qint32 flg1Siki = 0;
    // "共通単価は施工単価に含める"
    qint32 flgKyotu = 0;
    // The classification prefix of common unit prices.
    QString Kubun;
};
