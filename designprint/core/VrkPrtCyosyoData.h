#pragma once

#include "platform/vb/Currency.h"

#include <QList>
#include <QString>
#include <QStringList>

class CVrkSekkei;

// One row of a usage statement (使用労務調書, 使用資材調書, 使用機械調書).
struct CyosyoGyo
{
    // 1 a basic unit price of the side, 2 a row of another kind taken from a
    // sheet, 3 a machine-loss row met inside a construction unit price.
    qint32 Kind = 0;
    QString Meisyo;
    QString Kikaku;
    QString Tani;
    QString Suryo = QStringLiteral("0"); // plain decimal text
    QString Tanka;
    QString Kingaku;
    QString Tekiyo;
    QString Code;
};

// 施工単価一覧表 and 要素別集計書: printed or not, and the keys of the sheets and
// of the side's construction unit prices (not common, common) in print order.
struct ListTarget
{
    qint32 TgtFlag = 0;
    QStringList TgtKeys;
    QStringList SekouKeys;
    QStringList KyotuKeys;
};

struct StatementList
{
    qint32 TgtFlag = 0;
    QList<CyosyoGyo> Rows;
};

// What the statements window asks of a run.
struct PrtCyosyoParam
{
    // Side of 施工単価一覧表 and 要素別集計書, and whether "(変更・予算)" is
    // printed on every statement.
    qint32 Sekkeikubun = 0;
    ListTarget Itiran;
    ListTarget Yoso;
    StatementList Roumu;
    StatementList Sizai;
    StatementList Kikai;
    qint32 GaicyuKeijo = 0;
    qint32 PageDisp = 0;
    qint32 FooterDisp = 0;
    qint32 FooterPoint_H = 0;
};

// The statements' data taken from the design document, without windows.
namespace VrkPrtCyosyo {

// The key of every unit-price sheet: a folder's sheets after those of all
// its sub-folders.
[[nodiscard]] QStringList CollectSheetKeys(const CVrkSekkei& document);

// The side's construction unit prices as keys, ordered by 号, code and
// collection order: those whose classification begins with prefix (all of
// them with an empty prefix) into kyotu, the others into sekou.
void CollectSekouKeys(const CVrkSekkei& document, int side, const QString& prefix,
                      QStringList& sekou, QStringList& kyotu);

// The rows of the usage statement of cost item himoku (2 労務, 1 資材, 4 機械)
// on the side: every basic unit price of the item, for machines the
// machine-loss rows of the construction unit prices, and the free rows of
// the item; quantities summed through the sheets and, nested, through the
// construction unit prices they use, each addend and each sum rounded by
// the quantity settings; amounts as the whole part of quantity × price;
// sorted by code, then name. Subcontracted sheets add nothing. 0, or -1 when
// construction unit prices are nested deeper than the level depth, or when a
// basic price summed or a machine-loss row used holds a price that is no
// number (the sheets' recalculation refuses it alike), said in message.
[[nodiscard]] int BuildSiyoRows(const CVrkSekkei& document, int himoku, int side,
                                QList<CyosyoGyo>& rows, QString* message = nullptr);

// The sum of the rows' amounts, exact in 64-bit fixed point.
[[nodiscard]] vb::Currency Total(const QList<CyosyoGyo>& rows);

} // namespace VrkPrtCyosyo
