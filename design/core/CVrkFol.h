#pragma once

#include "design/core/CVrkTanka.h"

#include <QList>
#include <QString>

// A folder of the design document's tree. Sub-folders always have the kind
// of their top folder.
class CVrkFol
{
public:
    // 1 direct construction, 2 共通仮設費, 3 現場管理費, 4 一般管理費, 5 a line
    // that only carries an amount (the totals lines of the print copy).
    qint32 Kubun = 1;
    QString Title;
    // 1: the user may delete or rename the folder.
    qint32 editflg = 0;
    // 1: the folder holds sub-folders.
    qint32 folflg = 0;
    // 1: the folder holds unit-price sheets.
    qint32 tankaflg = 0;
    // Depth in the tree, 1 for a top folder.
    qint32 Level = 0;
    QString Tani = QStringLiteral("式");
    QString Suryo = QStringLiteral("1");
    QString gou;
    QString gouHyomei;
    QString kingakuGen = QStringLiteral("0");
    QString kingakuHen = QStringLiteral("0");
    QList<CVrkFol> fol;
    QList<CVrkTanka> tanka;
};
