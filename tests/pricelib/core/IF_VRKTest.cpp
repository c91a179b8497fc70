/*
 * Covers the IF_VRK helpers for unit prices: telling the kind of a code, copying a price or a row,
 * and saving a changed price. The copy tests work on objects alone. The save test stores a first
 * version with VrkSqlFunc::WriteSekou, replaces it with SaveSekou and reads it back with GetTanka
 * through the same database; its failures must come back as false without a shown message.
 */
#include "pricelib/core/IF_VRK.h"

#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "UnitPriceFixture.h"
#include "platform/db/Database.h"
#include "pricelib/core/CGyo.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/VrkSqlFunc.h"

#include <gtest/gtest.h>

TEST(IF_VRK, GetCodeKindGoesByTheFirstCharacter)
{
    // The refused cases probe the edges: @ and [ are the ASCII neighbours of A and Z, while the
    // lower-case, fullwidth and blank-led codes show that nothing is folded or trimmed before the
    // first character is judged.
    const struct
    {
        const char* code;
        qint32 kind;
    } cases[] = {
        {"S0001", 1}, {"Z", 1},     {"T12", 1},  {"A1", 2},    {"P123", 2},   {"0123", 3},
        {"9", 3},     {"QA01", 4},  {"QS01", 4}, {"R001", -1}, {"s0001", -1}, {"", -1},
        {" S", -1},   {"Ｓ01", -1}, {"@", -1},   {"[", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IF_VRK::GetCodeKind(QString::fromUtf8(c.code)), c.kind) << c.code;
}

TEST(IF_VRK, CopiesKeepTheTargetsRowsFlagAndPlace)
{
    CSekou source;
    source.Attrib = 1;
    source.KanriNo = 3;
    source.CODE = "A000000010";
    source.Name = "掘削";
    source.SekouRyou = "120";
    source.siki = "<S>1|1";
    source.JkSFlag = true;
    source.Saimoku = "細目";
    source.Himokus[2].Gaku = "5000";
    source.gyo.append(CGyo());

    CSekou target;
    target.FmtPath = "fmt";
    IF_VRK::CopySekou(source, target);
    EXPECT_EQ(target.Attrib, 1);
    EXPECT_EQ(target.KanriNo, 3);
    EXPECT_EQ(target.CODE, "A000000010");
    EXPECT_EQ(target.Name, "掘削");
    EXPECT_EQ(target.SekouRyou, "120");
    EXPECT_EQ(target.siki, "<S>1|1");
    EXPECT_EQ(target.Himokus[2].Gaku, "5000");
    // Nothing in this test sets that CODE; the element must hold its own two-digit index after the
    // copy, next to the copied Gaku.
    EXPECT_EQ(target.Himokus[2].CODE, "02");
    // From here on come the values that must not travel: the flag, the rows and Saimoku stay as
    // they were in the target, and so does its FmtPath.
    EXPECT_FALSE(target.JkSFlag);
    EXPECT_TRUE(target.gyo.isEmpty());
    EXPECT_EQ(target.Saimoku, "");
    EXPECT_EQ(target.FmtPath, "fmt");

    CGyo row;
    row.pCode = "A000000010";
    row.CODE = "T000000020";
    row.AmountKj = "10";
    row.SeqNo = 7;
    row.siki_l = 2;
    row.Himokus[4].Gaku = "12.5";
    CGyo copy;
    IF_VRK::CopyGyo(row, copy);
    EXPECT_EQ(copy.pCode, "A000000010");
    EXPECT_EQ(copy.CODE, "T000000020");
    EXPECT_EQ(copy.AmountKj, "10");
    EXPECT_EQ(copy.Himokus[4].Gaku, "12.5");
    // SeqNo and siki_l belong to the row's place in its own price, so the source's 7 and 2 must
    // not replace the target's 0.
    EXPECT_EQ(copy.SeqNo, 0);
    EXPECT_EQ(copy.siki_l, 0);
}

namespace {

CSekou storedPrice(const QString& code, int rows)
{
    CSekou s;
    s.CODE = code;
    s.Name = QStringLiteral("土工");
    for (int n = 0; n < rows; ++n) {
        CGyo g;
        g.CODE = QStringLiteral("T%1").arg(n);
        g.Name = QStringLiteral("行%1").arg(n);
        s.gyo.append(g);
    }
    return s;
}

TEST(IF_VRK, SaveSekouReplacesTheCurrentVersionWholeOrNotAtAll)
{
    TestFolders folders;
    ScriptedMessages messages;
    QString error;
    db::Database database = UnitPriceFixture::make(folders.workDir() + QStringLiteral("/Tan.std"),
                                                   {QStringLiteral("Tan.std.sql")}, {}, error);
    ASSERT_TRUE(database.isOpen()) << error.toStdString();
    CSekou original = storedPrice(QStringLiteral("A1"), 2);
    QString msg;
    ASSERT_EQ(VrkSqlFunc::WriteSekou(database, original, VrkSqlFunc::SekouWrite::Insert, msg), 0);

    CSekou changed = storedPrice(QStringLiteral("A1"), 3);
    changed.Name = QStringLiteral("変更");
    // SaveSekou takes no database argument, so the price has to be given its connection first.
    changed.setDb(&database);
    ASSERT_TRUE(IF_VRK::SaveSekou(changed)) << changed.msg.toStdString();
    CSekou read;
    read.setDb(&database);
    ASSERT_TRUE(read.GetTanka(QStringLiteral("A1")));
    EXPECT_EQ(read.Name, QStringLiteral("変更"));
    EXPECT_EQ(read.gyo.size(), 3);

    // A price that is not stored is not created; a row that fails keeps the
    // stored price whole.
    CSekou unknown = storedPrice(QStringLiteral("A2"), 1);
    unknown.setDb(&database);
    EXPECT_FALSE(IF_VRK::SaveSekou(unknown));
    // The trigger refuses only a row named 壊れ. The price below has it as the third of four rows,
    // so an ordinary row insert fails, and the stored price must still have its three rows and the
    // name 変更.
    ASSERT_TRUE(database
                    .executeScript(QStringLiteral(
                        "CREATE TRIGGER refuse BEFORE INSERT ON \"D_施工単価G\" "
                        "WHEN NEW.\"名称\" = '壊れ' BEGIN SELECT RAISE(ABORT, 'refused'); END;"))
                    .ok());
    CSekou broken = storedPrice(QStringLiteral("A1"), 4);
    broken.gyo[2].Name = QStringLiteral("壊れ");
    broken.setDb(&database);
    EXPECT_FALSE(IF_VRK::SaveSekou(broken));
    EXPECT_FALSE(broken.msg.isEmpty());
    ASSERT_TRUE(read.GetTanka(QStringLiteral("A1")));
    EXPECT_EQ(read.Name, QStringLiteral("変更"));
    EXPECT_EQ(read.gyo.size(), 3);
    EXPECT_EQ(messages.count(), 0);
}

} // namespace
