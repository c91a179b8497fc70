/*
 * Exercises the row and variable lists of ClsJKT and the smaller lists held by a row. Positions
 * count from 1, while GNo is a row's own number and stays with the row when it moves. Inserting
 * hands out a number and adding keeps the one the caller set, so the tests build rows with preset
 * numbers and then compare the numbers in position order.
 */
#include "conditional/core/ClsJKT.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<ClsTGyo> rowNumbered(qint32 number)
{
    auto row = std::make_shared<ClsTGyo>();
    row->GNo = number;
    return row;
}

QList<qint32> numbers(const ClsJKT& table)
{
    QList<qint32> list;
    for (qint32 i = 1; i <= table.TankaCnt(); ++i)
        list << table.TankaGyo(i)->GNo;
    return list;
}

} // namespace

TEST(ClsJKT, InsertTakesTheSmallestFreeRowNumber)
{
    const struct
    {
        QList<qint32> present;
        qint32 expected;
    } cases[] = {{{}, 1}, {{1, 2, 4}, 3}, {{1, 2, 3}, 4}, {{2, 3}, 1}};
    for (const auto& c : cases) {
        ClsJKT table;
        for (qint32 n : c.present)
            table.AddTanka(rowNumbered(n));
        auto row = std::make_shared<ClsTGyo>();
        // One past the count is a valid position and appends: three rows make it 4.
        table.InsertTanka(table.TankaCnt() + 1, row);
        EXPECT_EQ(row->GNo, c.expected);
        EXPECT_EQ(table.TankaGyo(table.TankaCnt()), row) << "the very object is stored";
    }
}

TEST(ClsJKT, InsertAndDeleteMoveEntriesAndKeepTheirNumbers)
{
    ClsJKT table;
    for (qint32 n : {1, 2, 3, 4})
        table.AddTanka(rowNumbered(n));
    // Numbers 1 to 4 are in use, so the new row gets 5 although it stands first.
    table.InsertTanka(1, std::make_shared<ClsTGyo>());
    EXPECT_EQ(numbers(table), (QList<qint32>{5, 1, 2, 3, 4}));

    table.DeleteTanka(3); // the row numbered 2
    EXPECT_EQ(numbers(table), (QList<qint32>{5, 1, 3, 4})) << "gaps stay";

    table.DeleteTanka(table.TankaCnt());
    EXPECT_EQ(table.TankaCnt(), 3);
    auto added = rowNumbered(9);
    // Numbers 2 and 4 are free by now, yet the added row keeps its 9.
    table.AddTanka(added);
    EXPECT_EQ(table.TankaGyo(4), added);
    EXPECT_EQ(numbers(table), (QList<qint32>{5, 1, 3, 9}));

    // Variables follow the same rules.
    auto v1 = std::make_shared<ClsHGyo>();
    auto v2 = std::make_shared<ClsHGyo>();
    table.InsertHensu(1, v1);
    // The second insert pushes v1 to position 2 without renumbering it.
    table.InsertHensu(1, v2);
    EXPECT_EQ(v1->GNo, 1);
    EXPECT_EQ(v2->GNo, 2);
    EXPECT_EQ(table.HensuGyo(1), v2);
}

TEST(ClsJKT, EmptySlotsReadAsNewEmptyObjects)
{
    ClsJKT table;
    auto row = std::make_shared<ClsTGyo>();
    row->Kubun = JktRowKind::Tanka;
    table.AddTanka(row);
    const auto choice = table.TankaGyo(1)->TankaSel(1);
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(choice->TCode.isEmpty());
    EXPECT_TRUE(choice->meisyo.isEmpty());
    // Position 7 lies past the single row; the caller gets an object numbered 0, not null.
    ASSERT_NE(table.TankaGyo(7), nullptr);
    EXPECT_EQ(table.TankaGyo(7)->GNo, 0);
    EXPECT_EQ(table.HensuGyo(1)->ShikiSel(3)->Shiki, QString());
    EXPECT_EQ(table.TankaGyo(1)->UntenTanka(1)->gyono, 0);

    // A count setter only overwrites the count.
    row->AddTanka(std::make_shared<ClsTSel>(ClsTSel{"U1", "a", "b"}));
    // The stored choice stays readable at a count of 0 until TankaClear drops it.
    row->setTankaCnt(0);
    EXPECT_EQ(row->TankaSel(1)->TCode, "U1");
    row->TankaClear();
    EXPECT_TRUE(row->TankaSel(1)->TCode.isEmpty());
}

TEST(ClsJKT, JShikiAreaKeepsWhatItHolds)
{
    ClsTGyo row;
    row.setJShiki(1, QStringLiteral("a*2"));
    // Reserving after the write must not wipe slot 1.
    row.ReserveJShikiArea(1, 3);
    EXPECT_EQ(row.JShiki(1), "a*2");
    EXPECT_EQ(row.JShiki(3), "");
    row.JShikiClear();
    EXPECT_EQ(row.JShiki(1), "");

    ClsKohoJoken conditions;
    conditions.AddJoken(QStringLiteral("標準"));
    conditions.AddJoken(QStringLiteral("夜間"));
    conditions.AddJoken(QStringLiteral("障害物あり"));
    conditions.DelJoken(2);
    EXPECT_EQ(conditions.JokenCnt(), 2);
    EXPECT_EQ(conditions.Joken(2), "障害物あり");
}
