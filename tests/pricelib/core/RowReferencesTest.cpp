/*
 * Checks how a formula text names other rows, by number as in "#12_" or by code as in "$A0010_",
 * and how such references stop a row from being deleted or moved. The first two tests read single
 * formulas; the last two pass whole row lists, where a row's number is its place counted from 1.
 */
#include "pricelib/core/RowReferences.h"

#include <gtest/gtest.h>

namespace {

using RowReferences::Row;

TEST(RowReferencesTest, NumbersAreWholeNumbersBeforeTheUnderscore)
{
    // Digits count only when the underscore follows them directly, so "#3K" gives nothing. Without
    // a "|", as in the last case, the whole text is read.
    const struct
    {
        const char* siki;
        QList<qint32> numbers;
    } cases[] = {
        {"<K>#12_K*2 | 1000*2", {12}},
        {"<S>#2_S+#10_T | 3+4", {2, 10}},
        {"<K>#_K | 0", {}},
        {"<K>#3K | 0", {}},
        {"<K>$A0010_K | 5", {}},
        // The numeric form after "|" is never read.
        {"<K>&_K*0.03 | #4_K", {}},
        {"#7_K", {7}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowReferences::numbersIn(QString::fromUtf8(c.siki)), c.numbers) << c.siki;
}

TEST(RowReferencesTest, CodesMatchWholeWithAKindMarker)
{
    // Letter case is ignored: a0010 in the formula matches A0010.
    EXPECT_TRUE(
        RowReferences::refersToCode(QStringLiteral("<K>$a0010_K*2 | 1"), QStringLiteral("A0010")));
    EXPECT_TRUE(
        RowReferences::refersToCode(QStringLiteral("<S>$U0450_S | 1"), QStringLiteral("U0450")));
    // A code that only begins with the row's code is another code.
    EXPECT_FALSE(
        RowReferences::refersToCode(QStringLiteral("<K>$A00100_K | 1"), QStringLiteral("A0010")));
    // Without the closing underscore the code is not a reference.
    EXPECT_FALSE(
        RowReferences::refersToCode(QStringLiteral("<K>$A0010 | 1"), QStringLiteral("A0010")));
    EXPECT_FALSE(RowReferences::refersToCode(QStringLiteral("<K>$A0010_K | 1"), QString()));
}

TEST(RowReferencesTest, DeletingGuardsTheRowAndEveryRowBelowIt)
{
    const QList<Row> rows{
        {QStringLiteral("T0010"), {}},
        {QStringLiteral("T0020"), {}},
        {{}, QStringLiteral("<K>#3_K*0.1 | 100*0.1")},
        {QStringLiteral("A0010"), {}},
        {{}, QStringLiteral("<K>$T0010_K*0.05 | 5")},
    };
    // Row 5 refers to row 1 by code; row 3 refers to row 3 by number, so
    // deleting 1, 2 or 3 would renumber row 3.
    EXPECT_TRUE(RowReferences::deleteRefused(rows, 1));
    // Nothing names row 2, but deleting it would make row 3 the new row 2 while its formula still
    // says "#3_".
    EXPECT_TRUE(RowReferences::deleteRefused(rows, 2));
    // Only row 5 would shift, and no formula names it by number.
    EXPECT_FALSE(RowReferences::deleteRefused(rows, 4));
    EXPECT_FALSE(RowReferences::deleteRefused(rows, 5));
    // A row's own formula does not hold it.
    const QList<Row> selfOnly{{{}, QStringLiteral("<K>#1_K | 1")}, {QStringLiteral("T1"), {}}};
    EXPECT_FALSE(RowReferences::deleteRefused(selfOnly, 1));
    // Row numbers outside the list, here 0 and 6 of five rows, are not refused.
    EXPECT_FALSE(RowReferences::deleteRefused(rows, 0));
    EXPECT_FALSE(RowReferences::deleteRefused(rows, 6));
}

TEST(RowReferencesTest, MovingGuardsBothRowsReferredByNumber)
{
    const QList<Row> rows{
        {QStringLiteral("T0010"), {}},
        {QStringLiteral("T0020"), {}},
        {QStringLiteral("T0030"), {}},
        {{}, QStringLiteral("<K>#2_K*0.1 | 1")},
    };
    EXPECT_TRUE(RowReferences::moveRefused(rows, 1, 2));
    // Row 2 is held by "#2_" in row 4, whether the other row lies above or below it.
    EXPECT_TRUE(RowReferences::moveRefused(rows, 3, 2));
    EXPECT_FALSE(RowReferences::moveRefused(rows, 3, 4));
    // "#12_" is row 12, not row 2.
    const QList<Row> twelve{{{}, QStringLiteral("<K>#12_K | 1")}, {}, {}};
    EXPECT_FALSE(RowReferences::moveRefused(twelve, 2, 3));
}

} // namespace
