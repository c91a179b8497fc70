#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The in-memory forms of the text table files. The system numbers items and
// records from 1; here item n is Item[n - 1].

// A one-item-a-line table (persons in charge, unit names, remarks, …).
struct TblList
{
    QStringList Item;

    [[nodiscard]] qint32 Cnt() const { return static_cast<qint32>(Item.size()); }
};

struct TblPassRec
{
    QString PassWord;
    qint32 Master = 0; // 1 gives master rights
};

struct TblPassword
{
    QList<TblPassRec> Rec;

    [[nodiscard]] qint32 Cnt() const { return static_cast<qint32>(Rec.size()); }
};

struct TblKaishaRec
{
    QString Jusyo1;
    QString Jusyo2;
    QString Keiyakumei;
    QString Toiawase;
    QString Tanto;
    QString Tel;
    QString Fax;
};

// The company table; the program uses its first record only.
struct TblKaisha
{
    QList<TblKaishaRec> Rec;

    [[nodiscard]] qint32 Cnt() const { return static_cast<qint32>(Rec.size()); }
};
