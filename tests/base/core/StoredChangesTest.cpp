#include "base/core/StoredChanges.h"

#include "ScriptedMessages.h"

#include <gtest/gtest.h>

TEST(StoredChanges, NamesEachHolderOnceWithItsFiguresAndCountsTheRest)
{
    const QList<StoredChange> changes = {
        {"A000000020 基礎コンクリート", "単価", "23,610", "24,880"},
        {"A000000020 基礎コンクリート", "合計金額", "236,190", "248,839"},
        {"B000000001 舗装", "単価", "1,000", "1,100"},
        {"C000000001 側溝", "単価", "10", "11"},
        {"C000000001 側溝", "合計金額", "100", "110"},
    };
    // Five lines hold the first two holders whole; the third is counted.
    const QString text = storedchanges::prompt(changes, 5);
    EXPECT_EQ(text.count(QStringLiteral("A000000020 基礎コンクリート")), 1);
    EXPECT_TRUE(
        text.contains(QStringLiteral("\n　単価　23,610 → 24,880\n　合計金額　236,190 → 248,839")));
    EXPECT_TRUE(text.contains(QStringLiteral("B000000001 舗装\n　単価　1,000 → 1,100")));
    EXPECT_FALSE(text.contains(QStringLiteral("側溝")));
    EXPECT_FALSE(text.contains(QStringLiteral("110")));
    EXPECT_TRUE(text.contains(QStringLiteral("ほか 1 件")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("このまま保存しますか？")));
    // With room for all, nothing is counted.
    EXPECT_FALSE(storedchanges::prompt(changes).contains(QStringLiteral("ほか")));
}

// However many sheets and rows a store changes, the box stands whole on the
// screen with its buttons in reach: a document of 40 sheets whose every figure
// changes lists no more than the lines the box holds.
TEST(StoredChanges, KeepsTheQuestionWithinItsLinesForAnyNumberOfFigures)
{
    QList<StoredChange> many;
    for (int sheet = 1; sheet <= 40; ++sheet)
        for (int row = 1; row <= 7; ++row)
            many.append({QStringLiteral("シート%1").arg(sheet),
                         QStringLiteral("%1 行目の金額").arg(row), "1", "2"});
    const QString text = storedchanges::prompt(many);
    EXPECT_LE(text.count(u'\n'), 30 + 8) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("シート1\n")));
    // Three sheets fit whole; the fourth shows what fits of it.
    EXPECT_TRUE(text.contains(QStringLiteral("シート4\n　1 行目の金額")));
    EXPECT_TRUE(text.contains(QStringLiteral("　ほか 3 項目")));
    EXPECT_TRUE(text.contains(QStringLiteral("ほか 36 件"))) << qPrintable(text);

    // One holder of more figures than the lines: its first figures, and the
    // rest counted beside them.
    const QString one = storedchanges::prompt(many.mid(0, 7), 5);
    EXPECT_TRUE(one.contains(QStringLiteral("3 行目の金額")));
    EXPECT_FALSE(one.contains(QStringLiteral("4 行目の金額")));
    EXPECT_TRUE(one.contains(QStringLiteral("　ほか 4 項目")));
    EXPECT_FALSE(one.contains(QStringLiteral("件")));
}

TEST(StoredChanges, AsksOnlyWhereAFigureChangesAndTakesTheAnswer)
{
    ScriptedMessages messages;
    EXPECT_TRUE(storedchanges::confirm({}, QStringLiteral("保存")));
    EXPECT_EQ(messages.count(), 0);

    const QList<StoredChange> one = {{"A000000020", "単価", "23,610", "24,880"}};
    messages.answer(vbNo);
    EXPECT_FALSE(storedchanges::confirm(one, QStringLiteral("保存")));
    messages.answer(vbYes);
    EXPECT_TRUE(storedchanges::confirm(one, QStringLiteral("保存")));
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("保存"));
    EXPECT_EQ(messages.shown().last().buttons, msg::Buttons::YesNo);
    EXPECT_EQ(messages.shown().last().icon, msg::Icon::Question);
    // Nobody answering stores as before.
    EXPECT_TRUE(storedchanges::confirm(one, QStringLiteral("保存")));
}

// The document's totals come first: a sheet of more figures than the lines
// left after them is named with the figures that fit, never left out for the
// totals to stand alone with a count.
TEST(StoredChanges, TheFirstHolderAfterTheTotalsIsNamedHoweverManyFiguresItHas)
{
    QList<StoredChange> changes = {{"設計書（当初設計）", "直工計", "24,573,279", "24,573,278"}};
    for (int row = 1; row <= 40; ++row)
        changes.append({"工事区分１ / 工種１ / 種別１ / 掘削",
                        QStringLiteral("%1 行目の金額").arg(row), "1", "2"});
    changes.append({"工事区分１ / 工種１ / 種別１ / 大型土のう", "金額", "1", "2"});
    const QString text = storedchanges::prompt(changes);
    EXPECT_TRUE(
        text.contains(QStringLiteral("設計書（当初設計）\n　直工計　24,573,279 → 24,573,278")));
    EXPECT_TRUE(text.contains(QStringLiteral("掘削\n　1 行目の金額　1 → 2"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("　ほか 14 項目"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("ほか 1 件"))) << qPrintable(text);
    EXPECT_LE(text.count(u'\n'), 30 + 8);
    // The question names what the answer lets happen.
    EXPECT_TRUE(storedchanges::prompt(changes, 30, QStringLiteral("再計算"))
                    .endsWith(QStringLiteral("このまま再計算しますか？")));
}
