#pragma once

#include "design/core/CVrkTankaGyo.h"
#include "pricelib/core/CHimoku.h"

#include <QList>
#include <QString>

// One design side of a unit-price sheet: its quantity and price in the
// document, the base quantity its rows are built for and the rows.
class CVrkTankaS
{
public:
    // Labour surcharge in percent on the rows' labour prices (cost code
    // "02"); "" none.
    QString RWari;
    // 1: the surcharge is further multiplied by the wage-ratio table.
    qint32 RWariHyo = 0;
    QString Suryo;
    QString tanka;
    // Quantity x unit price, truncated.
    QString kingaku;
    QString Ksuryo = QStringLiteral("1.00");
    // Base amount / base quantity.
    QString Ktanka;
    // Sum of the row amounts.
    QString Kkingaku;
    qint32 Gaicyu = 0;
    QString Gyosyamei;
    QList<CVrkTankaGyo> gyo;
    CHimokuSet Himokus = makeHimokus();

    // Every amount "0".
    void InitHimokuGaku();
    // The five cost items from the rows' items scaled by quantity / base
    // quantity, each cut to whole yen; the rounding difference to kingaku
    // goes to その他, so the items always add up to the side's amount. False,
    // with the items as they were, when an item cannot be held.
    [[nodiscard]] bool CalcHimoku();
};
