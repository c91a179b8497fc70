#pragma once

#include "pricelib/core/CGyo.h"

#include <QString>

// A machine-rental row picked up for the unit-price replacement dialog, with
// the name and specification of the construction unit price that holds it.
class CVrkPickUpSonryo
{
public:
    QString Sekou_Meisyo;
    QString Sekou_Kikaku;
    CGyo gyo;
};
