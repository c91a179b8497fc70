#pragma once

#include "SourceTree.h"
#include "platform/db/Database.h"
#include "platform/vb/StoredNumber.h"
#include "pricelib/core/CSekou.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// Unit-price databases made from the shipped schema scripts, found beside
// this source tree (data/unitprice), so the tests never need the built
// templates.
namespace UnitPriceFixture {

inline QString scriptPath(const QString& name)
{
    return shippedData(QStringLiteral("unitprice/") + name);
}

inline QString readScript(const QString& name)
{
    QFile file(scriptPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// A new database at path from the scripts, with an optional password; the
// error text is left in error.
inline db::Database make(const QString& path, const QStringList& scripts, const QString& password,
                         QString& error)
{
    auto created = db::Database::create(path, password);
    if (!created) {
        error = created.error().text;
        return {};
    }
    for (const QString& script : scripts) {
        const QString sql = readScript(script);
        if (sql.isEmpty()) {
            error = QStringLiteral("missing script ") + scriptPath(script);
            return {};
        }
        const db::Error e = created->executeScript(sql);
        if (!e.ok()) {
            error = e.text;
            return {};
        }
    }
    return std::move(*created);
}

// What stores a construction unit price `code` made as the shipped
// A000000020 is: for 10 m3, 10.2 m3 of U1 at 17,600 (a quantity formula),
// row 2 with the code, quantity and price given and the amount 18,420 (of
// 0.6 人 at 30,700), 1.5 人 of T1 at 24,400 and 諸雑費 of 3 % of rows 2 and
// 3; 合計 236,190, 単価 23,610.
inline QString concretePriceSql(const QString& code, const QString& rowCode,
                                const QString& quantity, const QString& price)
{
    return QStringLiteral(
               "INSERT INTO D_施工単価H (単価管理番号, コード, 分類, 名称, 単位, 単価, 数量, 総額)"
               " VALUES (0, '%1', '01', 'コンクリート打設', 'm3', '23,610', '10', '236,190');"
               "INSERT INTO D_施工単価G (単価管理番号, 行番号, 親コード, コード, 名称, 単位, 数量,"
               " 単価, 総額, 式) VALUES"
               " (0, 1, '%1', 'U1', '生コンクリート', 'm3', '10.2', '17,600', '179,520',"
               " '<S>10*1.02|10*1.02'),"
               " (0, 2, '%1', '%2', '特殊作業員', '人', '%3', '%4', '18,420', ''),"
               " (0, 3, '%1', 'T1', '普通作業員', '人', '1.5', '24,400', '36,600', ''),"
               " (0, 4, '%1', '', '諸雑費', '式', '1', '1,650', '1,650',"
               " '<K>(#2_K+#3_K)*0.03|( 18420+ 36600)*0.03');")
        .arg(code, rowCode, quantity, price);
}

// The amounts of five cost items summed, and the amount they should add up
// to: where they do not, one line saying so, else none. A text no figure
// reads from is a line too.
inline QStringList costItemsOff(const CHimokuSet& items, const QString& amount,
                                const QString& where)
{
    const vb::Result<vb::Currency> expected = vb::CheckedStoredPrice(amount);
    vb::Result<vb::Currency> sum = vb::Currency();
    QStringList texts;
    for (const CHimoku& item : items) {
        sum = sum + vb::CheckedStoredPrice(item.Gaku);
        texts << item.Gaku;
    }
    if (expected && sum && sum.value() == expected.value())
        return {};
    return {where + QStringLiteral(": 費目 ") + texts.join(u'/') + QStringLiteral(" against ") +
            amount};
}

// Where the cost items of a construction unit price do not add up: each
// row's to its 金額 (a comment row's, whose figures the calculation clears,
// to nothing) and the header's, the sums of the rows', to its 合計金額. None
// when they all do, and for a price without rows, which has no items.
inline QStringList costItemsOff(const CSekou& price)
{
    QStringList off;
    for (qsizetype r = 0; r < price.gyo.size(); ++r) {
        const CGyo& row = price.gyo[r];
        off << costItemsOff(row.Himokus, row.total,
                            price.CODE + QStringLiteral(" row %1 ").arg(r + 1) + row.Name);
    }
    if (!price.gyo.isEmpty())
        off << costItemsOff(price.Himokus, price.total, price.CODE);
    return off;
}

} // namespace UnitPriceFixture
