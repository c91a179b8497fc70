/*
 * Checks the helpers of VrkSubFromVrk4 on values built in memory: sorting codes into kinds,
 * detecting wide characters and copying sekou and gyo records. The two copy tests fill a source,
 * give the target values of its own, copy, and then look both for what must arrive and for what
 * must stay. No state passes from one test to the next.
 */
#include "job/core/VrkSubFromVrk4.h"

#include "pricelib/core/CGyo.h"
#include "pricelib/core/CSekou.h"

#include <gtest/gtest.h>

TEST(VrkSubFromVrk4, CodeKindsByLeadingCapitals)
{
    struct Case
    {
        const char* code;
        int kind;
    };
    // The capitals at the very start decide: "QS001" gives 4, while "QA001" and a lone "Q" give
    // -1. Lower case, a leading space, a full-width letter and the empty string also give -1.
    const Case cases[] = {
        {"S0001", 1},  {"Z", 1},  {"A123", 2},  {"P9", 2},    {"QS001", 4},
        {"QA001", -1}, {"Q", -1}, {"R001", -1}, {"1-2", -1},  {"s001", -1},
        {"qs1", -1},   {"", -1},  {" S", -1},   {"Ｓ01", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VrkSubFromVrk4::GetCodeKind(QString::fromUtf8(c.code)), c.kind) << c.code;
}

TEST(VrkSubFromVrk4, WideCharsAreDoubleByteCharacters)
{
    struct Case
    {
        const char* text;
        bool wide;
    };
    const Case cases[] = {
        {"", false},     {"ABC-12", false}, {"ｱｲｳ", false}, // half-width kana: one byte
        {"ABｱ漢", true}, {"あ", true},      {"Ａ1", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VrkSubFromVrk4::HasWideChars(QString::fromUtf8(c.text)), c.wide) << c.text;
}

TEST(VrkSubFromVrk4, CopySekouCopiesTheHeaderAndLeavesTheTargetsRows)
{
    CSekou source;
    source.Attrib = 1;
    source.KanriNo = 3;
    source.CODE = QStringLiteral("A000000010");
    source.Name = QStringLiteral("土工");
    source.amount = QStringLiteral("100");
    source.tanka = QStringLiteral("850");
    source.siki = QStringLiteral("<S>1|1");
    source.SekouRyou = QStringLiteral("250");
    source.JkSFlag = true;
    source.Saimoku = QStringLiteral("細目");
    source.Himokus[2].Gaku = QStringLiteral("12.5");
    // One source row against two in the target: if rows were copied, the size check below would
    // see a count other than 2.
    source.gyo.append(CGyo());

    CSekou target;
    CGyo kept;
    kept.Name = QStringLiteral("残る行");
    target.gyo = {kept, kept};
    VrkSubFromVrk4::CopySekou(source, target);

    EXPECT_EQ(target.Attrib, 1);
    EXPECT_EQ(target.KanriNo, 3);
    EXPECT_EQ(target.CODE, source.CODE);
    EXPECT_EQ(target.Name, source.Name);
    EXPECT_EQ(target.tanka, source.tanka);
    EXPECT_EQ(target.siki, source.siki);
    EXPECT_EQ(target.SekouRyou, source.SekouRyou);
    EXPECT_EQ(target.Himokus[2].Gaku, QStringLiteral("12.5"));
    // The test assigns no CODE to this entry, so "02" must be there without it and survive the
    // copy.
    EXPECT_EQ(target.Himokus[2].CODE, QStringLiteral("02"));
    ASSERT_EQ(target.gyo.size(), 2);
    EXPECT_EQ(target.gyo[0].Name, QStringLiteral("残る行"));
    // Both were set in the source, so finding them unset shows that the copy leaves these fields
    // out.
    EXPECT_FALSE(target.JkSFlag);
    EXPECT_TRUE(target.Saimoku.isEmpty());
}

TEST(VrkSubFromVrk4, CopyGyoKeepsTheTargetsRowNumber)
{
    CGyo source;
    source.pCode = QStringLiteral("A1");
    source.CODE = QStringLiteral("T1");
    source.AmountKj = QStringLiteral("10");
    source.SeqNo = 7;
    source.Himokus[4].Gaku = QStringLiteral("3");
    CGyo target;
    // Differs from the source's 7, so an overwritten row number would show.
    target.SeqNo = 2;
    VrkSubFromVrk4::CopyGyo(source, target);
    EXPECT_EQ(target.pCode, QStringLiteral("A1"));
    EXPECT_EQ(target.CODE, QStringLiteral("T1"));
    EXPECT_EQ(target.AmountKj, QStringLiteral("10"));
    EXPECT_EQ(target.Himokus[4].Gaku, QStringLiteral("3"));
    EXPECT_EQ(target.SeqNo, 2);
}
