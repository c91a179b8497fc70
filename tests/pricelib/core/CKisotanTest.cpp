#include "pricelib/core/CKisotan.h"

#include "TestFolders.h"
#include "UnitPriceFixture.h"
#include "platform/db/Database.h"
#include "pricelib/core/VrkSqlFunc.h"

#include <gtest/gtest.h>

namespace {

class CKisotanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        path = folders.workDir() + QStringLiteral("/Tan.ktd");
        database = UnitPriceFixture::make(path, {QStringLiteral("Tan.ktd.sql")}, {}, error);
        ASSERT_TRUE(database.isOpen()) << error.toStdString();
    }

    CKisotan price(const QString& code, qint32 kanriNo = 0)
    {
        CKisotan k;
        k.setDb(&database);
        k.KanriNo = kanriNo;
        k.CODE = code;
        k.Kubun = QStringLiteral("0101");
        k.Name = QStringLiteral("普通作業員");
        k.kikaku = QStringLiteral("");
        k.Tani = QStringLiteral("人");
        k.tanka = QStringLiteral("21500");
        k.Tekiyou = QStringLiteral("摘要");
        k.memo = QStringLiteral("メモ");
        k.HimokuCode = QStringLiteral("2");
        k.JkSFlag = true;
        return k;
    }

    TestFolders folders;
    QString path;
    db::Database database;
};

TEST_F(CKisotanTest, WrittenPriceReadsBackWithTwoDigitCostItem)
{
    CKisotan k = price(QStringLiteral("T000000010"));
    ASSERT_EQ(k.Add(), 0) << k.msg.toStdString();

    CKisotan read;
    read.setDb(&database);
    ASSERT_TRUE(read.GetTanka(QStringLiteral("T000000010")));
    EXPECT_EQ(read.Name, QStringLiteral("普通作業員"));
    EXPECT_EQ(read.tanka, QStringLiteral("21500"));
    EXPECT_EQ(read.Tani, QStringLiteral("人"));
    EXPECT_EQ(read.Kubun, QStringLiteral("0101"));
    EXPECT_EQ(read.HimokuCode, QStringLiteral("02"));
    EXPECT_TRUE(read.JkSFlag);
}

TEST_F(CKisotanTest, LookupSeesOnlyTheCurrentGeneration)
{
    CKisotan old = price(QStringLiteral("T000000010"), 2);
    ASSERT_EQ(old.Add(), 0);
    CKisotan read;
    read.setDb(&database);
    EXPECT_FALSE(read.GetTanka(QStringLiteral("T000000010")));
    EXPECT_FALSE(read.GetTanka(QStringLiteral("T000000099")));
}

TEST_F(CKisotanTest, DuplicateCodeIs3022AndNothingChanges)
{
    CKisotan first = price(QStringLiteral("T000000010"));
    ASSERT_EQ(first.Add(), 0);
    CKisotan second = price(QStringLiteral("T000000010"));
    second.tanka = QStringLiteral("1");
    EXPECT_EQ(second.Add(), 3022);
    EXPECT_FALSE(second.msg.isEmpty());

    CKisotan read;
    read.setDb(&database);
    ASSERT_TRUE(read.GetTanka(QStringLiteral("T000000010")));
    EXPECT_EQ(read.tanka, QStringLiteral("21500"));
}

TEST_F(CKisotanTest, UpdateWritesOverTheCurrentRecord)
{
    ASSERT_EQ(price(QStringLiteral("T000000010")).Add(), 0);
    ASSERT_EQ(price(QStringLiteral("T000000020")).Add(), 0);

    CKisotan k;
    k.setDb(&database);
    ASSERT_EQ(k.OpenTable(), 0);
    ASSERT_EQ(k.Move(0, QStringLiteral("T000000020")), 0);
    ASSERT_EQ(k.GetData(), 0);
    k.tanka = QStringLiteral("23000.5");
    k.HimokuCode = QStringLiteral("4");
    ASSERT_EQ(k.Update(), 0) << k.msg.toStdString();
    EXPECT_EQ(k.Move(0, QStringLiteral("T000000099")), -1);

    CKisotan read;
    read.setDb(&database);
    ASSERT_TRUE(read.GetTanka(QStringLiteral("T000000020")));
    EXPECT_EQ(read.tanka, QStringLiteral("23000.5"));
    EXPECT_EQ(read.HimokuCode, QStringLiteral("04"));
    ASSERT_TRUE(read.GetTanka(QStringLiteral("T000000010")));
    EXPECT_EQ(read.tanka, QStringLiteral("21500"));
}

TEST_F(CKisotanTest, NullFieldsLoadEmpty)
{
    ASSERT_TRUE(database
                    .execute(QStringLiteral("INSERT INTO \"D_基礎単価\" (\"コード\") VALUES (?)"),
                             {QStringLiteral("S1")})
                    .ok());
    CKisotan read;
    read.setDb(&database);
    ASSERT_TRUE(read.GetTanka(QStringLiteral("S1")));
    EXPECT_EQ(read.KanriNo, 0);
    EXPECT_TRUE(read.Name.isEmpty());
    EXPECT_TRUE(read.tanka.isEmpty());
    EXPECT_TRUE(read.HimokuCode.isEmpty());
    EXPECT_FALSE(read.JkSFlag);
}

TEST_F(CKisotanTest, CreateCodeStepsByTenOverEveryGeneration)
{
    CKisotan k;
    QString head;
    EXPECT_EQ(k.CreateCode(head), QString()) << "no database";

    k.setDb(&database);
    EXPECT_EQ(k.CreateCode(head), QStringLiteral("T000000010"));
    EXPECT_EQ(head, QStringLiteral("T"));

    QString lower = QStringLiteral("u");
    EXPECT_EQ(k.CreateCode(lower), QStringLiteral("U000000010"));
    EXPECT_EQ(lower, QStringLiteral("u"));

    ASSERT_EQ(price(QStringLiteral("T000000010")).Add(), 0);
    ASSERT_EQ(price(QStringLiteral("T000000020"), 1).Add(), 0);
    ASSERT_EQ(price(QStringLiteral("T000000015")).Add(), 0);
    head = QStringLiteral("T");
    EXPECT_EQ(k.CreateCode(head), QStringLiteral("T000000030"));
}

TEST_F(CKisotanTest, OpenTableAddsTheUsageFlagOnceAndOldTablesStillTakeWrites)
{
    database.close();
    QFile::remove(path);
    auto created = db::Database::create(path);
    ASSERT_TRUE(created.ok());
    database = std::move(*created);
    ASSERT_TRUE(
        database
            .executeScript(QStringLiteral(
                "CREATE TABLE \"D_基礎単価\" (\"単価管理番号\" INTEGER, \"コード\" TEXT, "
                "\"分類\" TEXT, \"名称\" TEXT, \"規格\" TEXT, \"単位\" TEXT, \"単価\" TEXT, "
                "\"摘要\" TEXT, \"メモ\" TEXT, \"費目\" TEXT);"))
            .ok());

    // Written without OpenTable: every field but the flag is stored.
    CKisotan old = price(QStringLiteral("S1"));
    ASSERT_EQ(old.Add(), 0) << old.msg.toStdString();
    CKisotan read;
    read.setDb(&database);
    ASSERT_TRUE(read.GetTanka(QStringLiteral("S1")));
    EXPECT_EQ(read.Name, QStringLiteral("普通作業員"));
    EXPECT_FALSE(read.JkSFlag);

    ASSERT_EQ(read.OpenTable(), 0);
    EXPECT_TRUE(CKisotan::ut_IsFields(&database, QStringLiteral("D_基礎単価"),
                                      QStringLiteral("使用フラグ")));
    ASSERT_EQ(read.OpenTable(), 0);
    auto fields = database.fields(QStringLiteral("D_基礎単価"));
    ASSERT_TRUE(fields.ok());
    EXPECT_EQ(fields->size(), 11);
}

TEST_F(CKisotanTest, OpenDBRefusesAProtectedFile)
{
    database.close();
    const QString protectedPath = folders.workDir() + QStringLiteral("/locked/Tan.ktd");
    QDir().mkpath(folders.workDir() + QStringLiteral("/locked"));
    QString error;
    db::Database locked = UnitPriceFixture::make(protectedPath, {QStringLiteral("Tan.ktd.sql")},
                                                 QStringLiteral("dozoruz"), error);
    ASSERT_TRUE(locked.isOpen()) << error.toStdString();
    locked.close();

    CKisotan k;
    EXPECT_EQ(k.OpenDB(protectedPath), db::InvalidPassword);
    EXPECT_EQ(k.db(), nullptr);
    EXPECT_EQ(k.OpenDB(path), 0);
    EXPECT_NE(k.db(), nullptr);
    EXPECT_EQ(k.OpenDB(folders.workDir() + QStringLiteral("/none.ktd")), db::FileNotFound);
}

} // namespace

namespace {

TEST_F(CKisotanTest, ClassificationQueryByPrefixInCodeOrder)
{
    CKisotan a = price(QStringLiteral("T000000020"));
    CKisotan b = price(QStringLiteral("T000000010"));
    CKisotan c = price(QStringLiteral("U000000010"));
    c.Kubun = QStringLiteral("0201");
    for (CKisotan* k : {&a, &b, &c})
        ASSERT_EQ(k->Add(), 0);

    CKisotan q;
    q.setDb(&database);
    ASSERT_EQ(q.QueryBunrui(QStringLiteral("01")), 0);
    QStringList codes;
    for (bool row = !q.rs.atEnd(); row; row = q.rs.next()) {
        ASSERT_EQ(q.GetData(), 0);
        codes << q.CODE;
    }
    EXPECT_EQ(codes, (QStringList{QStringLiteral("T000000010"), QStringLiteral("T000000020")}));
    EXPECT_EQ(q.QueryBunrui(QStringLiteral("03")), -1);
    ASSERT_EQ(q.QueryBunrui(QString()), 0);
    // Code text with quotes is bound, never part of the statement.
    EXPECT_EQ(q.QueryCode(QStringLiteral("' OR '1'='1")), -1);
}

} // namespace

namespace {

TEST_F(CKisotanTest, RecordWritersUseTheItemPositions)
{
    QStringList item(11);
    item[2] = QStringLiteral("S1");
    item[4] = QStringLiteral("名称");
    item[7] = QStringLiteral("1500");
    item[10] = QStringLiteral("3");
    QString msg;
    ASSERT_EQ(VrkSqlFunc::AddKisotanRec(database, 0, item, msg), 0) << msg.toStdString();
    item[7] = QStringLiteral("1600");
    ASSERT_EQ(VrkSqlFunc::EditKisotanRec(database, 0, QStringLiteral("S1"), item, msg), 0);
    EXPECT_EQ(VrkSqlFunc::EditKisotanRec(database, 1, QStringLiteral("S1"), item, msg), -1);

    CKisotan read;
    read.setDb(&database);
    ASSERT_TRUE(read.GetTanka(QStringLiteral("S1")));
    EXPECT_EQ(read.Name, QStringLiteral("名称"));
    EXPECT_EQ(read.tanka, QStringLiteral("1600"));
    EXPECT_EQ(read.HimokuCode, QStringLiteral("03"));
    EXPECT_EQ(VrkSqlFunc::DeleteKisotan(database, 0, QStringLiteral("S1"), msg), 0);
    EXPECT_FALSE(read.GetTanka(QStringLiteral("S1")));
    EXPECT_EQ(VrkSqlFunc::DeleteKisotan(database, 0, QStringLiteral("S1"), msg), -1);
}

} // namespace
