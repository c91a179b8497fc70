#pragma once

#include <QList>
#include <QString>

// One answered condition line of a conditional unit-price table.
class CVrkJKTParamGyo
{
public:
    qint32 HyoKubun = 0;
    QString JokenMei;
    qint32 GyoKubun = 0;
    // The chosen item, at most 50 bytes in code page 932.
    QString SelectChr;
    // The entered value or formula.
    QString siki;
};

// The answers of the conditional unit-price table a sheet was built from.
class CVrkJKTParam
{
public:
    // True once the sheet was built from a table.
    bool flg = false;
    // The table's management number in the conditional unit-price database.
    qint32 kno = 0;
    QString RWari;
    qint32 RWariHyo = 0;
    QString KikaiHosei1;
    QString KikaiHosei2;
    QString meisyo;
    QString Kikaku;
    QString Tekiyo;
    QString memo;
    QString Suryo;
    // Index of the chosen method condition; -1 none.
    qint32 KohoJoken = -1;
    QList<CVrkJKTParamGyo> gyo;
};
