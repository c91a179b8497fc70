#include "TestFolders.h"
#include "UnitPriceFixture.h"
#include "pricelib/core/CGyo.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"

#if __has_include("pricelib/core/CVrkCalc.h")
#include "pricelib/core/CVrkCalc.h"
#include "pricelib/core/JktSub.h"
#define VRK_HAS_CALC 1
#endif

#include <QMap>

#include <gtest/gtest.h>

// The default unit-price folders ship construction unit prices whose stored
// amounts are exactly what the recalculation writes: a user who recalculates
// them against the shipped Kisotan/, Sekotan/ and Corvan/ sees nothing change.
namespace {

QString conditionalScript(const QString& name)
{
    return UnitPriceFixture::scriptPath(QStringLiteral("../conditional/") + name);
}

// Tan.jkd of the default conditional folder, made from its scripts.
db::Database makeJkd(const QString& path, QString& error)
{
    auto created = db::Database::create(path);
    if (!created) {
        error = created.error().text;
        return {};
    }
    for (const QString& name :
         {QStringLiteral("Tan.jkd.sql"), QStringLiteral("Tan.jkd.sample.sql")}) {
        QFile file(conditionalScript(name));
        if (!file.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("missing script ") + file.fileName();
            return {};
        }
        const db::Error e = created->executeScript(QString::fromUtf8(file.readAll()));
        if (!e.ok()) {
            error = name + QStringLiteral(": ") + e.text;
            return {};
        }
    }
    return std::move(*created);
}

// Every row of a table, each column as text, in key order.
QStringList dump(db::Database& database, const QString& table, const QString& order)
{
    QStringList rows;
    auto query =
        database.prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY %2").arg(table, order));
    if (!query)
        return {QStringLiteral("error: ") + query.error().text};
    while (query->next()) {
        QStringList columns;
        for (int c = 0; c < query->columnCount(); ++c)
            columns << query->columnName(c) + QLatin1Char('=') + query->text(c);
        rows << columns.join(QLatin1Char('|'));
    }
    if (!query->error().ok())
        rows << QStringLiteral("error: ") + query->error().text;
    return rows;
}

qint64 yen(QString text)
{
    text.remove(QLatin1Char(','));
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : -1;
}

class ShippedUnitPrices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ktd_ = UnitPriceFixture::make(
            folders_.workDir() + QStringLiteral("/Tan.ktd"),
            {QStringLiteral("Tan.ktd.sql"), QStringLiteral("Tan.ktd.sample.sql")}, {}, error);
        ASSERT_TRUE(ktd_.isOpen()) << error.toStdString();
        std_ = UnitPriceFixture::make(
            folders_.workDir() + QStringLiteral("/Tan.std"),
            {QStringLiteral("Tan.std.sql"), QStringLiteral("Tan.std.sample.sql")}, {}, error);
        ASSERT_TRUE(std_.isOpen()) << error.toStdString();
        jkd_ = makeJkd(folders_.workDir() + QStringLiteral("/Tan.jkd"), error);
        ASSERT_TRUE(jkd_.isOpen()) << error.toStdString();
    }

    QStringList codes()
    {
        QStringList list;
        auto query = std_.prepare(QStringLiteral("SELECT コード FROM D_施工単価H ORDER BY コード"));
        while (query.ok() && query->next())
            list << query->text(0);
        return list;
    }

    TestFolders folders_;
    db::Database ktd_;
    db::Database std_;
    db::Database jkd_;
};

} // namespace

// What holds whether or not the engine is built: every row refers to a price
// the shipped folders hold, at that price, and the rows add up to the header.
TEST_F(ShippedUnitPrices, RowsReferToShippedPricesAndAddUp)
{
    QMap<QString, qint64> machineLoss;
    auto losses = jkd_.prepare(QStringLiteral("SELECT コード, 運転1時間換算値 FROM 損料算定表"));
    ASSERT_TRUE(losses.ok());
    while (losses->next())
        machineLoss.insert(losses->text(0), losses->integer(1));

    const QStringList all = codes();
    ASSERT_GE(all.size(), 5);
    for (const QString& code : all) {
        CSekou sekou;
        sekou.setDb(&std_);
        ASSERT_TRUE(sekou.GetTanka(code)) << code.toStdString();
        ASSERT_FALSE(sekou.gyo.isEmpty()) << code.toStdString();
        qint64 sum = 0;
        for (const CGyo& row : sekou.gyo) {
            const std::string where = (code + QLatin1Char('/') + row.Name).toStdString();
            sum += yen(row.total);
            if (row.CODE.startsWith(QLatin1String("QS"))) {
                ASSERT_TRUE(machineLoss.contains(row.CODE)) << where;
                EXPECT_EQ(yen(row.tanka), machineLoss.value(row.CODE)) << where;
            } else if (!row.CODE.isEmpty()) {
                CKisotan basic;
                basic.setDb(&ktd_);
                ASSERT_TRUE(basic.GetTanka(row.CODE)) << where;
                EXPECT_EQ(yen(row.tanka), yen(basic.tanka)) << where;
                EXPECT_EQ(row.Name, basic.Name) << where;
            } else {
                EXPECT_TRUE(row.siki.startsWith(QLatin1String("<K>"))) << where;
            }
        }
        EXPECT_EQ(sum, yen(sekou.total)) << code.toStdString();
        EXPECT_EQ(UnitPriceFixture::costItemsOff(sekou), QStringList());
    }
}

// A new user's first 市場単価選択 finds market prices to pick, and no shipped
// figure passes for a published one: each basic price either cites the
// published labour rate or says it is a sample.
TEST_F(ShippedUnitPrices, MarketPricesShipAndEveryFigureSaysWhereItComesFrom)
{
    auto prices = ktd_.prepare(QStringLiteral("SELECT コード, 摘要, 費目 FROM D_基礎単価"));
    ASSERT_TRUE(prices.ok());
    int market = 0;
    int all = 0;
    while (prices->next()) {
        ++all;
        const QString code = prices->text(0);
        const QString remark = prices->text(1);
        if (code.startsWith(u'Z'))
            ++market;
        const bool published =
            remark == QStringLiteral("東京都 公共工事設計労務単価") && prices->text(2) == u"02";
        EXPECT_TRUE(published || remark.contains(QStringLiteral("サンプル値")))
            << code.toStdString() << " " << remark.toStdString();
    }
    EXPECT_GT(all, 0);
    EXPECT_GE(market, 3);
}

// The premium-wage ratios of Corvan/ belong to labour prices of Kisotan/.
TEST_F(ShippedUnitPrices, PremiumWageRatiosBelongToShippedLabourPrices)
{
    auto ratios = jkd_.prepare(
        QStringLiteral("SELECT 単価コード, 職種名称, 割増対象賃金比 FROM 割増対象賃金比"));
    ASSERT_TRUE(ratios.ok());
    int count = 0;
    while (ratios->next()) {
        ++count;
        const QString code = ratios->text(0);
        CKisotan basic;
        basic.setDb(&ktd_);
        ASSERT_TRUE(basic.GetTanka(code)) << code.toStdString();
        EXPECT_EQ(basic.HimokuCode, QStringLiteral("02")) << code.toStdString();
        EXPECT_EQ(basic.Name, ratios->text(1)) << code.toStdString();
        EXPECT_GT(ratios->real(2), 0.0);
        EXPECT_LE(ratios->real(2), 1.0);
    }
    EXPECT_GT(count, 0);
}

#ifdef VRK_HAS_CALC

namespace {

// The library's machine-loss table is process-wide: load it for one test only.
struct LoadedSonryoTable
{
    explicit LoadedSonryoTable(db::Database& jkd) { loaded = JktSub::LoadSonryoTable(jkd, msg); }
    ~LoadedSonryoTable() { JktSub::ClearSonryoTable(); }
    bool loaded = false;
    QString msg;
};

} // namespace

// The converted values of the machine-loss table are the machine cost with
// both corrections 1, as the table editor's users are told to enter them.
TEST_F(ShippedUnitPrices, MachineLossConvertedValuesFollowTheCostRule)
{
    const LoadedSonryoTable table(jkd_);
    ASSERT_TRUE(table.loaded) << table.msg.toStdString();
    ASSERT_FALSE(JktSub::SonryoTable().isEmpty());
    for (const JktSub::SonryoRec& rec : JktSub::SonryoTable()) {
        const std::string code = rec.code.toStdString();
        if (rec.hiKubun != 2) {
            const qint32 operatingKind = rec.hiKubun == 0 ? 0 : 1;
            QString message;
            const vb::Currency perOperation =
                JktSub::GetSonryo(rec.code, operatingKind, 1, 1, message);
            EXPECT_TRUE(message.isEmpty()) << code << message.toStdString();
            EXPECT_EQ(perOperation, vb::Currency::fromRaw(qint64(rec.unten1JikanKansan) * 10000))
                << code;
        }
        QString message;
        const vb::Currency perDay = JktSub::GetSonryo(rec.code, 2, 1, 1, message);
        EXPECT_TRUE(message.isEmpty()) << code << message.toStdString();
        EXPECT_EQ(perDay, vb::Currency::fromRaw(qint64(rec.kyoyo1NichiKansan) * 10000)) << code;
    }
}

TEST_F(ShippedUnitPrices, RecalculationChangesNothing)
{
    const LoadedSonryoTable table(jkd_);
    ASSERT_TRUE(table.loaded) << table.msg.toStdString();
    const QString headerOrder = QStringLiteral("単価管理番号, コード");
    const QString rowOrder = QStringLiteral("単価管理番号, 親コード, 行番号");
    const QStringList headers = dump(std_, QStringLiteral("D_施工単価H"), headerOrder);
    const QStringList rows = dump(std_, QStringLiteral("D_施工単価G"), rowOrder);

    for (const QString& code : codes()) {
        CSekou stored;
        stored.setDb(&std_);
        ASSERT_TRUE(stored.GetTanka(code)) << code.toStdString();
        CVrkCalc calc;
        calc.db1 = &ktd_;
        calc.db2 = &std_;
        CSekou result;
        EXPECT_TRUE(calc.Recalc(stored, result)) << code.toStdString() << calc.msg.toStdString();
        // Each row's cost items add up to its 金額, and the price's to its
        // 合計金額.
        EXPECT_EQ(UnitPriceFixture::costItemsOff(result), QStringList());
    }

    EXPECT_EQ(dump(std_, QStringLiteral("D_施工単価H"), headerOrder), headers);
    const QStringList after = dump(std_, QStringLiteral("D_施工単価G"), rowOrder);
    ASSERT_EQ(after.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(after[i], rows[i]);
}

#endif
