#include "CorvanFixture.h"
#include "ProgramState.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JktBuild.h"
#include "platform/vb/TypedFigure.h"

#include <gtest/gtest.h>

namespace {

class JktStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path_ = state_.folders().workDir() + QStringLiteral("/Tan.jkd");
        QString error;
        db_ = CorvanFixture::make(path_, {QStringLiteral("Tan.jkd.sql")}, VrkDBIO::SharedPassword(),
                                  error);
        ASSERT_TRUE(db_.isOpen()) << error.toStdString();
    }

    QString text(const QString& sql)
    {
        auto q = db_.prepare(sql);
        return q && q->next() ? q->text(0) : QStringLiteral("?");
    }

    // The columns dropped from the file, with the index named after one.
    void dropColumns(const QList<QPair<QString, QString>>& columns)
    {
        for (const auto& [table, column] : columns) {
            ASSERT_TRUE(
                db_.execute(QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(column)).ok());
            const db::Error e = db_.execute(
                QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN \"%2\"").arg(table, column));
            ASSERT_TRUE(e.ok()) << e.text.toStdString();
        }
    }

    qint64 count(const QString& sql, const QVariantList& values = {})
    {
        auto q = db_.prepare(sql);
        if (!q)
            return -1;
        q->bindAll(values);
        return q->next() ? q->integer(0) : -1;
    }

    // A table with every row kind, every variable kind and method conditions;
    // rows and variables numbered 5, 3, 9 as an editor may leave them.
    static ClsJKT sampleTable(qint32 kno)
    {
        ClsJKT t;
        t.kno = kno;
        t.DBunrui = QStringLiteral("土工");
        t.TBunrui = QStringLiteral("掘削工");
        t.meisyo = QStringLiteral("掘削 O'Brien");
        t.Kikaku = QStringLiteral("規格");
        t.Tani = QStringLiteral("m3");
        t.Ksuryo = 100;
        t.Tekiyo = QStringLiteral("摘要");
        t.TreeDispNo = 4;
        t.taioucode = QStringLiteral("A000000010");
        auto k = t.KohoJoken();
        k->Setteiflg = 1;
        k->Title = QStringLiteral("施工条件");
        k->SelNo = QStringLiteral("01");
        k->AddJoken(QStringLiteral("標準"));
        k->AddJoken(QStringLiteral("障害物あり"));
        const qint32 numbers[] = {5, 3, 9, 4, 7, 8};
        for (qint32 kind = 1; kind <= 6; ++kind) {
            auto row = std::make_shared<ClsTGyo>();
            row->GNo = numbers[kind - 1];
            row->Kubun = kind;
            row->TankaCode = kind == 1 ? QStringLiteral("T000000030") : QString();
            row->meisyo = QStringLiteral("行%1").arg(kind);
            row->SelNo = kind == 2 ? QStringLiteral("03") : QString();
            row->SyozappiRitu = kind == 1 ? QStringLiteral("○") : QStringLiteral("5");
            row->Shiki = QStringLiteral("a*%1").arg(kind);
            row->ReserveJShikiArea(1, 2);
            row->setJShiki(1, QStringLiteral("a*%1").arg(kind));
            row->setJShiki(2, QStringLiteral("a*%1*1.5").arg(kind));
            // Every row holds children in memory; only kinds 2, 3 and 6 keep
            // theirs.
            row->AddTanka(std::make_shared<ClsTSel>(ClsTSel{"T000000010", "世話役", ""}));
            row->AddTanka(std::make_shared<ClsTSel>(ClsTSel{"T000000020", "特殊作業員", ""}));
            row->AddUntenT(std::make_shared<ClsUSel>(ClsUSel{"QS00000010", "6.1", 1}));
            row->AddUntenT(std::make_shared<ClsUSel>(ClsUSel{"U000000040", "97", 0}));
            t.AddTanka(row);
        }
        for (qint32 kind : {101, 102, 103}) {
            auto v = std::make_shared<ClsHGyo>();
            v->GNo = kind - 90;
            v->Kubun = kind;
            v->Title = QStringLiteral("変数%1").arg(kind);
            v->ValName = QStringLiteral("v%1").arg(kind);
            v->KeisanJuni = kind == 103 ? QString() : QStringLiteral("2");
            v->SyosuKeta = 2;
            v->marume = 1;
            v->Jogen = 60;
            v->Kagen = 0.5;
            v->SuHyoKno = kind == 103 ? 1 : 0;
            v->SuHyoName = kind == 103 ? QStringLiteral("表") : QString();
            v->SelNo = QStringLiteral("0%1").arg(kind - 100);
            v->AddShiki(std::make_shared<ClsSSel>(ClsSSel{"土砂", "1"}));
            v->AddShiki(std::make_shared<ClsSSel>(ClsSSel{"軟岩", "1.4"}));
            t.AddHensu(v);
        }
        return t;
    }

    ProgramState state_;
    QString path_;
    db::Database db_;
};

} // namespace

TEST_F(JktStore, WriteThenReadKeepsEveryKindAndRenumbersRows)
{
    ClsJKT written = sampleTable(7);
    ASSERT_EQ(JKTEditCom::WriteJkt(path_, written), 0);

    ClsJKT read;
    ASSERT_EQ(JKTEditCom::ReadJkt(path_, 7, read), 0);
    EXPECT_EQ(read.kno, 7);
    EXPECT_EQ(read.meisyo, "掘削 O'Brien");
    EXPECT_EQ(read.taioucode, "A000000010");
    EXPECT_EQ(read.Ksuryo, 100);
    EXPECT_EQ(read.TreeDispNo, 4);
    EXPECT_EQ(read.KohoJoken()->Setteiflg, 1);
    EXPECT_EQ(read.KohoJoken()->SelNo, "01");
    ASSERT_EQ(read.KohoJoken()->JokenCnt(), 2);
    EXPECT_EQ(read.KohoJoken()->Joken(2), "障害物あり");

    ASSERT_EQ(read.TankaCnt(), 6);
    for (qint32 i = 1; i <= 6; ++i) {
        const auto row = read.TankaGyo(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(row->GNo, i) << "rows come back numbered 1 to N";
        EXPECT_EQ(row->Kubun, i);
        EXPECT_EQ(row->meisyo, QStringLiteral("行%1").arg(i));
        EXPECT_EQ(row->JShiki(2), QStringLiteral("a*%1*1.5").arg(i)) << "children follow the row";
        const bool choices = i == 2 || i == 6;
        const bool operations = i == 3 || i == 6;
        EXPECT_EQ(row->TankaCnt(), choices ? 2 : 0);
        EXPECT_EQ(row->UntenCnt(), operations ? 2 : 0);
        if (choices) {
            EXPECT_EQ(row->TankaSel(2)->meisyo, "特殊作業員");
        }
        if (operations) {
            EXPECT_EQ(row->UntenTanka(1)->TCode, "QS00000010") << "stored order";
            EXPECT_EQ(row->UntenTanka(1)->gyono, i == 6 ? 1 : 0) << "gyono for kind 6 only";
        }
    }
    EXPECT_EQ(read.TankaGyo(2)->SelNo, "03");

    ASSERT_EQ(read.HensuCnt(), 3);
    const auto v = read.HensuGyo(3);
    EXPECT_EQ(v->Kubun, 103);
    EXPECT_EQ(v->GNo, 3);
    EXPECT_EQ(v->SuHyoKno, 1);
    EXPECT_EQ(v->Kagen, 0.5);
    EXPECT_EQ(v->SelNo, "03");
    EXPECT_EQ(read.HensuGyo(1)->ShikiCnt(), 2) << "formula choices of kind 101";
    EXPECT_EQ(read.HensuGyo(2)->ShikiCnt(), 0);
    EXPECT_EQ(v->ShikiCnt(), 0);

    // Written back, the stored row numbers are 1, 2, 3, … and nothing else
    // of the table remains.
    ASSERT_EQ(JKTEditCom::WriteJkt(path_, read), 0);
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(行管理番号) FROM (SELECT 行管理番号 FROM "
                                  "条件単価表明細 WHERE 管理番号 = 7 ORDER BY 表示順)")),
              "1,2,3,4,5,6");
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 条件単価表ヘッダ")), 1);
    // Per-row conditions (2 x 6) and the two names; choices of rows 2 and 6,
    // operations of rows 3 and 6.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 条件単価表工法条件")), 14);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 条件単価表単価選択")), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 条件単価表運転単価")), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 条件単価表式選択")), 2);
}

// 基準数量 is a REAL column that another program or an outside edit may
// fill with text, or with a figure past a double's range (1e2000000 is kept
// as Inf): each was read as 0 or Inf and priced as 1 or not at all without
// a word, and a merge or a copy wrote 0 for text. Text is read as a figure
// typed is; what cannot be read or held is kept as stored, shown so and
// refused naming the table, and written back as it stands. Every kind of
// blank, like Null, is empty, and empty and 0 divide as 1 as before.
TEST_F(JktStore, AStoredBaseQuantityIsReadAsItStandsAndWrittenBackUnchanged)
{
    const QString name = QStringLiteral("条件単価表「掘削 O'Brien」の基準数量");
    const QString noNumber = name + QStringLiteral("が数値ではありません");
    const struct
    {
        const char* stored;
        const char* shown;
        QString refusal;
    } cases[] = {
        {"10", "10", {}},
        {"'1,000'", "1,000", {}},
        {"'1.0009'", "1", {}},
        {"0", "1", {}},
        {"NULL", "1", {}},
        {"''", "1", {}},
        {"' '", "1", {}},
        {"char(9)", "1", {}},
        {"'　'", "1", {}},
        {"char(13, 10)", "1", {}},
        {"1e2000000", "Inf", vb::TooLargeMessage(name)},
        {"-1e2000000", "-Inf", vb::TooLargeMessage(name)},
        {"1e300", "1E+300", vb::TooLargeMessage(name)},
        {"'1e2000000'", "Inf", vb::TooLargeMessage(name)},
        {"'Inf'", "Inf", noNumber},
        {"'NaN'", "NaN", noNumber},
        {"'abc'", "abc", noNumber},
        {"'１２x'", "１２x", noNumber},
    };
    ClsJKT written = sampleTable(1);
    ASSERT_EQ(JKTEditCom::WriteJkt(path_, written), 0);
    const QString asStored =
        QStringLiteral("SELECT typeof(基準数量) || ':' || quote(基準数量) FROM 条件単価表ヘッダ");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(db_.execute(QStringLiteral("UPDATE 条件単価表ヘッダ SET 基準数量 = %1")
                                    .arg(QString::fromUtf8(c.stored)))
                        .ok());
        const QString before = text(asStored);
        ClsJKT read;
        ASSERT_EQ(JKTEditCom::ReadJkt(path_, 1, read), 0);
        EXPECT_EQ(JktBuild::ShownBaseQuantity(read), QString::fromUtf8(c.shown));
        EXPECT_EQ(JktBuild::BaseQuantityRefusal(read), c.refusal);
        ASSERT_EQ(JKTEditCom::WriteJkt(path_, read), 0);
        // A figure is written as the figure read (a blank as the 0 it reads
        // as); what was refused, as it stood.
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(text(asStored), before);
        }
    }
}

// A variable's 小数桁, 丸め and 入力範囲 as another program or an outside
// edit may leave them: text that is no number was read as 0 (an answer of
// 30 held to an upper bound of 0, a variable rounded to whole numbers), and
// a figure past the range as Inf or clipped. What cannot be read or held is
// kept as stored, named with the table and the variable, and written back
// as it stands; a blank is empty, text that is a figure is that figure.
TEST_F(JktStore, AVariablesStoredFiguresAreReadAsTheyStandAndWrittenBackUnchanged)
{
    const QString variable = QStringLiteral("条件単価表「掘削 O'Brien」の変数「%1」の%2");
    const struct
    {
        const char* column;
        const char* stored;
        const char* shown;
        QString refusal;
    } cases[] = {
        {"数値入力上限", "'abc'", "abc",
         variable.arg("変数102", "入力範囲の上限") + "が数値ではありません"},
        {"数値入力下限", "1e2000000", "Inf",
         vb::TooLargeMessage(variable.arg("変数102", "入力範囲の下限"))},
        {"数値入力上限", "1e300", "1E+300",
         vb::TooLargeMessage(variable.arg("変数102", "入力範囲の上限"))},
        {"小数桁", "'NaN'", "NaN", variable.arg("変数102", "小数桁") + "が数値ではありません"},
        {"小数桁", "3e10", "30000000000", vb::TooLargeMessage(variable.arg("変数102", "小数桁"))},
        {"丸め", "'切上げ'", "切上げ", variable.arg("変数102", "丸め") + "が数値ではありません"},
        {"小数桁", "'２'", "", {}},
        {"数値入力上限", "'1,000'", "", {}},
        {"数値入力上限", "char(9)", "", {}},
        {"丸め", "'　'", "", {}},
    };
    ClsJKT written = sampleTable(1);
    ASSERT_EQ(JKTEditCom::WriteJkt(path_, written), 0);
    qint32 k = 0;
    for (qint32 i = 1; i <= written.HensuCnt(); ++i) {
        if (written.HensuGyo(i)->Title == u"変数102")
            k = i;
    }
    ASSERT_GT(k, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.stored);
        ClsJKT fresh = sampleTable(1);
        ASSERT_EQ(JKTEditCom::WriteJkt(path_, fresh), 0);
        const QString column = QString::fromUtf8(c.column);
        ASSERT_TRUE(db_.execute(QStringLiteral("UPDATE 条件単価表変数 SET \"%1\" = %2 "
                                               "WHERE タイトル名 = '変数102'")
                                    .arg(column, QString::fromUtf8(c.stored)))
                        .ok());
        const QString asStored =
            QStringLiteral("SELECT typeof(\"%1\") || ':' || quote(\"%1\") FROM 条件単価表変数 "
                           "WHERE タイトル名 = '変数102'")
                .arg(column);
        const QString before = text(asStored);
        ClsJKT read;
        ASSERT_EQ(JKTEditCom::ReadJkt(path_, 1, read), 0);
        EXPECT_EQ(JktBuild::StoredFigureRefusal(read), c.refusal);
        EXPECT_EQ(JktBuild::UnreadText(*read.HensuGyo(k), column), QString::fromUtf8(c.shown));
        ASSERT_EQ(JKTEditCom::WriteJkt(path_, read), 0);
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(text(asStored), before);
        }
    }
    // Read as the figures they are.
    ASSERT_TRUE(
        db_.execute(QStringLiteral("UPDATE 条件単価表変数 SET 小数桁 = '２', 数値入力上限 = "
                                   "'1,000' WHERE タイトル名 = '変数102'"))
            .ok());
    ClsJKT read;
    ASSERT_EQ(JKTEditCom::ReadJkt(path_, 1, read), 0);
    EXPECT_EQ(read.HensuGyo(k)->SyosuKeta, 2);
    EXPECT_EQ(read.HensuGyo(k)->Jogen, 1000);
}

TEST_F(JktStore, TableWithoutMethodConditionsStoresOnlyTheirNames)
{
    ClsJKT t = sampleTable(3);
    t.KohoJoken()->Setteiflg = 0;
    ASSERT_EQ(JKTEditCom::WriteJkt(path_, t), 0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT count(*) FROM 条件単価表工法条件 WHERE 行管理番号 <> 0")), 0);
    ClsJKT read;
    ASSERT_EQ(JKTEditCom::ReadJkt(path_, 3, read), 0);
    EXPECT_EQ(read.KohoJoken()->JokenCnt(), 2);
    EXPECT_TRUE(read.TankaGyo(1)->JShiki(1).isEmpty());
    EXPECT_EQ(read.TankaGyo(1)->Shiki, "a*1");
}

TEST_F(JktStore, MissingAndInconsistentTables)
{
    ClsJKT kept = sampleTable(1);
    EXPECT_EQ(JKTEditCom::ReadJkt(path_, 42, kept), -1);
    EXPECT_EQ(kept.kno, 0) << "a missing number hands out a new empty table";
    EXPECT_EQ(kept.TankaCnt(), 0);

    ClsJKT written = sampleTable(2);
    ASSERT_EQ(JKTEditCom::WriteJkt(path_, written), 0);
    const struct
    {
        const char* damage;
        qint32 number;
    } cases[] = {
        {"DELETE FROM 条件単価表工法条件 WHERE 行管理番号 = 0 AND 表示順 = 2",
         JKTEditCom::ErrNoCurrentRecord},
        {"INSERT INTO 条件単価表工法条件 VALUES (2, 5, 3, 'x')",
         JKTEditCom::ErrSubscriptOutOfRange},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(JKTEditCom::WriteJkt(path_, written), 0);
        ASSERT_TRUE(db_.execute(QString::fromUtf8(c.damage)).ok());
        ClsJKT table = sampleTable(99);
        EXPECT_EQ(JKTEditCom::ReadJkt(path_, 2, table), c.number) << c.damage;
        EXPECT_EQ(table.kno, 99) << "the caller's table stays as it was";
        EXPECT_EQ(table.TankaCnt(), 6);
    }
}

TEST_F(JktStore, LegacyFileWithoutOptionalColumnsReadsAndWrites)
{
    // The columns the format upgrade added are dropped from a copy of the
    // schema.
    ASSERT_NO_FATAL_FAILURE(dropColumns({{"条件単価表ヘッダ", "対応コード"},
                                         {"条件単価表ヘッダ", "工法条件選択番号"},
                                         {"条件単価表明細", "単価選択番号"},
                                         {"条件単価表変数", "変数選択番号"},
                                         {"条件単価表運転単価", "運転単価選択の表示順"}}));
    ClsJKT t = sampleTable(5);
    ASSERT_EQ(JKTEditCom::WriteJkt(path_, t), 0);
    ClsJKT read;
    ASSERT_EQ(JKTEditCom::ReadJkt(path_, 5, read), 0);
    EXPECT_TRUE(read.taioucode.isEmpty());
    EXPECT_TRUE(read.KohoJoken()->SelNo.isEmpty());
    EXPECT_TRUE(read.TankaGyo(2)->SelNo.isEmpty());
    EXPECT_TRUE(read.HensuGyo(1)->SelNo.isEmpty());
    EXPECT_EQ(read.TankaGyo(6)->UntenTanka(1)->gyono, 0);
    EXPECT_EQ(read.TankaGyo(6)->UntenCnt(), 2);
}

// A file copied in before 単価変換 checked for them lacks the columns every
// write fills: the first write adds them, and the table reads back whole.
TEST_F(JktStore, AFileWithoutTheWrittenColumnsGetsThemAtTheFirstWrite)
{
    ASSERT_NO_FATAL_FAILURE(
        dropColumns({{"条件単価表明細", "単価数"}, {"条件単価表変数", "式選択数"}}));
    ClsJKT t = sampleTable(5);
    ASSERT_EQ(JKTEditCom::WriteJkt(path_, t), 0);
    ClsJKT read;
    ASSERT_EQ(JKTEditCom::ReadJkt(path_, 5, read), 0);
    EXPECT_EQ(read.TankaCnt(), t.TankaCnt());
    EXPECT_EQ(read.HensuCnt(), t.HensuCnt());
    EXPECT_GT(count(QStringLiteral(
                  "SELECT COUNT(*) FROM \"条件単価表明細\" WHERE \"単価数\" IS NOT NULL")),
              0);
    // The next write finds them there.
    ASSERT_EQ(JKTEditCom::WriteJkt(path_, t), 0);
}

TEST_F(JktStore, FailedWriteLeavesTheOldTable)
{
    ClsJKT old = sampleTable(4);
    ASSERT_EQ(JKTEditCom::WriteJkt(path_, old), 0);
    // The last table a write touches refuses new rows.
    ASSERT_TRUE(
        db_.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 条件単価表式選択 "
                                   "BEGIN SELECT RAISE(ABORT, 'disk full'); END"))
            .ok());
    ClsJKT changed = sampleTable(4);
    changed.meisyo = QStringLiteral("変更後");
    changed.DeleteTanka(1);
    EXPECT_NE(JKTEditCom::WriteJkt(path_, changed), 0);
    ClsJKT read;
    ASSERT_EQ(JKTEditCom::ReadJkt(path_, 4, read), 0);
    EXPECT_EQ(read.meisyo, "掘削 O'Brien");
    EXPECT_EQ(read.TankaCnt(), 6);
    EXPECT_EQ(read.HensuGyo(1)->ShikiCnt(), 2);

    // Deleting goes the same way: all or nothing.
    ASSERT_TRUE(db_.execute(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON 条件単価表変数 "
                                           "BEGIN SELECT RAISE(ABORT, 'locked'); END"))
                    .ok());
    EXPECT_NE(JKTEditCom::DeleteJkt(path_, 4), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 条件単価表明細 WHERE 管理番号 = 4")), 6);
}

TEST_F(JktStore, AllocatedNumberIsTakenInsideTheWrite)
{
    ClsJKT first = sampleTable(0);
    ASSERT_EQ(JKTEditCom::WriteJkt(path_, first, true), 0);
    EXPECT_EQ(first.kno, 1);
    ClsJKT second = sampleTable(0);
    ASSERT_EQ(JKTEditCom::WriteJkt(db_, second, true), 0) << "also on an open database";
    EXPECT_EQ(second.kno, 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT 管理番号) FROM 条件単価表明細")), 2);

    ASSERT_EQ(JKTEditCom::DeleteJkt(path_, 1), 0);
    for (const char* table :
         {"条件単価表ヘッダ", "条件単価表明細", "条件単価表工法条件", "条件単価表単価選択",
          "条件単価表運転単価", "条件単価表変数", "条件単価表式選択"})
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE 管理番号 = 1")
                            .arg(QString::fromUtf8(table))),
                  0)
            << table;
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM 条件単価表明細 WHERE 管理番号 = 2")), 6);
}

TEST_F(JktStore, RowsWithoutOwnNumbersAreNumberedAndReadBackIdentically)
{
    // Rows and variables appended without a number (0), or two sharing one:
    // their children must not join onto another row or onto the method
    // conditions' record 0.
    const struct
    {
        const char* what;
        qint32 rowNumbers[6];
        qint32 variableNumbers[3];
        const char* stored;
    } cases[] = {
        {"all unnumbered", {0, 0, 0, 0, 0, 0}, {0, 0, 0}, "1,2,3,4,5,6"},
        {"shared and negative", {4, 4, -1, 0, 2, 4}, {7, 7, 0}, "4,1,3,5,2,6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClsJKT written = sampleTable(8);
        for (qint32 i = 1; i <= 6; ++i)
            written.TankaGyo(i)->GNo = c.rowNumbers[i - 1];
        for (qint32 i = 1; i <= 3; ++i)
            written.HensuGyo(i)->GNo = c.variableNumbers[i - 1];
        ASSERT_EQ(JKTEditCom::WriteJkt(path_, written), 0);
        EXPECT_EQ(text(QStringLiteral("SELECT group_concat(行管理番号) FROM (SELECT 行管理番号 "
                                      "FROM 条件単価表明細 WHERE 管理番号 = 8 ORDER BY 表示順)")),
                  c.stored);
        EXPECT_EQ(written.TankaGyo(1)->GNo, QString::fromUtf8(c.stored).section(u',', 0, 0).toInt())
            << "the table in memory carries the stored numbers";

        ClsJKT read;
        ASSERT_EQ(JKTEditCom::ReadJkt(path_, 8, read), 0);
        ASSERT_EQ(read.KohoJoken()->JokenCnt(), 2);
        EXPECT_EQ(read.KohoJoken()->Joken(1), "標準");
        ASSERT_EQ(read.TankaCnt(), 6);
        for (qint32 i = 1; i <= 6; ++i) {
            SCOPED_TRACE(i);
            const auto row = read.TankaGyo(i);
            EXPECT_EQ(row->Kubun, i);
            EXPECT_EQ(row->JShiki(1), QStringLiteral("a*%1").arg(i));
            EXPECT_EQ(row->JShiki(2), QStringLiteral("a*%1*1.5").arg(i));
            EXPECT_EQ(row->TankaCnt(), i == 2 || i == 6 ? 2 : 0);
            EXPECT_EQ(row->UntenCnt(), i == 3 || i == 6 ? 2 : 0);
        }
        ASSERT_EQ(read.HensuCnt(), 3);
        EXPECT_EQ(read.HensuGyo(1)->ShikiCnt(), 2);
        EXPECT_EQ(read.HensuGyo(1)->ShikiSel(2)->Shiki, "1.4");
        EXPECT_EQ(read.HensuGyo(2)->ShikiCnt(), 0);

        // Written again as read, the file holds the same rows.
        ASSERT_EQ(JKTEditCom::WriteJkt(path_, read), 0);
        ClsJKT again;
        ASSERT_EQ(JKTEditCom::ReadJkt(path_, 8, again), 0);
        EXPECT_EQ(again.TankaCnt(), 6);
        EXPECT_EQ(again.TankaGyo(6)->UntenTanka(2)->TCode, "U000000040");
    }
}
