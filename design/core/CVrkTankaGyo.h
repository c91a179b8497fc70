#pragma once

#include "pricelib/core/CHimoku.h"

#include <QString>
#include <QtCore/qtypeinfo.h>

// One row of a side of a unit-price sheet. Quantities, prices and amounts are
// decimal text as the document holds them.
class CVrkTankaGyo
{
public:
    // 1 basic unit price (S to Z), 2 construction unit price (A to P or an
    // operation price "KS" + 8 digits), 3 諸雑費, 4 free row, 0 none of these.
    qint32 gyotype = 0;
    QString Code;
    // "00" marks a comment row, whose quantity, price and amount the
    // calculation clears.
    QString Kubun;
    QString meisyo;
    QString Kikaku;
    QString Suryo;
    QString Tani;
    QString tanka;
    QString kingaku;
    QString Tekiyo;
    // "<S>" or "<K>", the formula, "|" and the numeric form of the last
    // evaluation; "" for none.
    QString siki;
    QString memo;
    QString saibetu;
    // Base quantity of the construction unit price a row of kind 2 uses.
    QString Ksuryo;
    QString HimokuCode = QStringLiteral("00");
    CHimokuSet Himokus = makeHimokus();

    // Empty amounts, not "0".
    void InitHimokuGaku();
};

// Lets a list of rows grow by moving memory: reading a large document
// appends hundreds of thousands of rows. Valid while every member, the cost
// items included, is a Qt value type.
Q_DECLARE_TYPEINFO(CVrkTankaGyo, Q_RELOCATABLE_TYPE);

// The formula a new 諸雑費 row starts with.
inline constexpr QStringView ShozatsuhiSiki = u"<K>\\4|";
