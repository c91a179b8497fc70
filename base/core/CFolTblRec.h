#pragma once

#include <QString>

// One row of the set-unit-price table: a named triple of unit-price folders.
class CFolTblRec
{
public:
    qint32 no = 0;     // the row's identity, kept when rows are reordered
    qint32 dispno = 0; // display order
    QString Title;
    QString corvanfol;
    QString sekotanfol;
    QString kisotanfol;

    friend bool operator==(const CFolTblRec&, const CFolTblRec&) = default;
};
