#pragma once

#include <QString>

// The record that carries a unit price into and out of the unit-price search.
struct TanSrhRec
{
    QString Code;
    QString meisyo;
    QString Kikaku;
    QString Tanni;
    QString tanka; // thousands separators allowed
    QString Tekiyo;
    QString Himoku;
    QString Bunrui;

    friend bool operator==(const TanSrhRec&, const TanSrhRec&) = default;
};
