/*
 * Checks the program-wide settings, the wage-ratio lookup and the schema script behind the
 * conditional price database. Each test owns a ProgramState, whose work folder holds the files it
 * makes, and the database tests build theirs there before the code under test opens them by path.
 * The JKTEditCom and VrkDec values are static and outlive a test, so the first test fills them
 * with leftovers before it calls InitJktCom. ReadWariRatio answers twice, by a result number and
 * by a ratio reference; the ratio starts at -5, which no case expects, so an output left untouched
 * shows up as a failure.
 */
#include "conditional/core/JKTEditCom.h"

#include "CorvanFixture.h"
#include "ProgramState.h"
#include "base/core/VrkDBIO.h"
#include "platform/db/Database.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Only the path is put together here and nothing is created, which the failure test relies on when
// it reads a database that does not exist.
QString jkdPath(const ProgramState& state)
{
    return state.folders().workDir() + QStringLiteral("/Tan.jkd");
}

// A Tan.jkd from the schema script with the given ratio rows; a Null ratio is
// written for a negative value.
void makeRatios(const QString& path, const QList<QPair<QString, double>>& rows)
{
    QString error;
    // The handle is local and is gone when the helper returns, so the caller reads the file by
    // path through a connection of its own.
    db::Database database = CorvanFixture::make(path, {QStringLiteral("Tan.jkd.sql")},
                                                VrkDBIO::SharedPassword(), error);
    // ASSERT_TRUE leaves this helper only, not the test that called it; after a failed setup the
    // caller runs on, with the failure already recorded.
    ASSERT_TRUE(database.isOpen()) << error.toStdString();
    for (const auto& [code, ratio] : rows) {
        // An empty QVariant is bound as Null, so -1 stores a row without a ratio, while 0 would be
        // stored as a real ratio of 0.
        const QVariant value = ratio < 0 ? QVariant() : QVariant(ratio);
        const db::Error e = database.execute(
            QStringLiteral("INSERT INTO 割増対象賃金比 (単価コード, 職種名称, 割増対象賃金比) "
                           "VALUES (?1, '職種', ?2)"),
            {code, value});
        ASSERT_TRUE(e.ok()) << e.text.toStdString();
    }
}

} // namespace

TEST(JKTEditCom, InitJktComFillsTheTablesAndReadsTheQuilletFolders)
{
    ProgramState state;
    // The first folder is written with backslashes and the second with slashes; both are expected
    // back with slashes. There is no key for the Kisotan folder, so the old value set below must
    // be cleared and not kept.
    ProgramState::writeText(state.clientIni(),
                            QStringLiteral("[Quillet]\n条件単価フォルダ=C:\\tan\\Corvan\n"
                                           "施工単価フォルダ=/data/Sekotan\n"));
    VrkDec::gKisotanFol = QStringLiteral("/old/Kisotan");
    // These leftovers all differ from what is expected after the call, so each check below proves
    // a reset and not a value that happened to be right.
    JKTEditCom::LastTankaCode = QStringLiteral("T000000010");
    JKTEditCom::LastUntenCode = QStringLiteral("QA00000010");
    JKTEditCom::ShikiSelColWidth1 = 40;
    JKTEditCom::ShikiSelColWidth2 = 50;
    JKTEditCom::CharCaseMode = 2;

    JKTEditCom::InitJktCom();

    EXPECT_EQ(JKTEditCom::FuncNames, (QStringList{"sin", "cos", "tan", "asin", "acos", "atan",
                                                  "log", "log10", "sqrt", "pow"}));
    // The count is kept apart from the list, so a function added to the names needs this number
    // changed with it.
    EXPECT_EQ(JKTEditCom::FuncCnt, 10);
    EXPECT_EQ(JKTEditCom::SonryoTani, (QStringList{"ｈ", "日", "供用日"}));
    EXPECT_EQ(JKTEditCom::RoundMark, QStringLiteral("\\4"));
    EXPECT_EQ(JKTEditCom::CharCaseMode, 0);
    EXPECT_TRUE(JKTEditCom::LastTankaCode.isEmpty());
    EXPECT_TRUE(JKTEditCom::LastUntenCode.isEmpty());
    EXPECT_EQ(JKTEditCom::ShikiSelColWidth1, 0);
    EXPECT_EQ(JKTEditCom::ShikiSelColWidth2, 0);

    EXPECT_EQ(VrkDec::gCorvanFol, QStringLiteral("C:/tan/Corvan"));
    EXPECT_EQ(VrkDec::gSekotanFol, QStringLiteral("/data/Sekotan"));
    EXPECT_TRUE(VrkDec::gKisotanFol.isEmpty()) << "a missing key leaves the folder empty";

    // The module's current folders are the program-wide ones, not a copy.
    JKTEditCom::CurCorvanFol = QStringLiteral("/job/Corvan");
    EXPECT_EQ(VrkDec::gCorvanFol, QStringLiteral("/job/Corvan"));
    // Equal text would prove nothing here, because both strings are empty by now; the same address
    // shows that the two names are one variable.
    EXPECT_EQ(&JKTEditCom::CurKisotanFol, &VrkDec::gKisotanFol);
}

// A code without a usable row is no error: the result is 0 and the ratio 1, the same answer as for
// a stored ratio of 1, so a caller cannot tell the two apart.
TEST(JKTEditCom, ReadWariRatioFindsTheCodeAsTheOriginalEngineCompared)
{
    ProgramState state;
    const QString path = jkdPath(state);
    makeRatios(path, {{QStringLiteral("T000000030"), 0.72},
                      {QStringLiteral("T000000070"), 0.815},
                      {QStringLiteral("T000000090"), -1}});

    struct Case
    {
        const char* code;
        double ratio;
    };
    const Case cases[] = {
        {"T000000030", 0.72},
        {"T000000070", 0.815},
        {"t000000030", 0.72},  // letter case does not count
        {"Ｔ000000030", 0.72}, // nor width
        {"T000000040", 1},     // no row
        {"", 1},
        {"T000000090", 1}, // a row without a ratio
        {"T'0000", 1},     // an apostrophe is a character, not a statement error
    };
    for (const Case& c : cases) {
        double ratio = -5;
        // The codes are decoded as UTF-8 because of the full-width Ｔ, three bytes long, which a
        // Latin-1 conversion would turn into three characters.
        EXPECT_EQ(JKTEditCom::ReadWariRatio(path, QString::fromUtf8(c.code), ratio), 0) << c.code;
        EXPECT_DOUBLE_EQ(ratio, c.ratio) << c.code;
    }
}

// A ratio written into the column as text is read when it spells a number;
// anything else ('' or a word) is refused, never read as 0, which would
// price the labour at nothing. A ratio is the wage's share of the price: one
// outside 0 to 1, stored as a number or as text, is refused too, where -0.5
// would lower the wage it surcharges.
TEST(JKTEditCom, ReadWariRatioRefusesAStoredRatioThatIsNoNumber)
{
    ProgramState state;
    const QString path = jkdPath(state);
    // makeRatios takes its ratios as double and cannot write text, so it only makes the empty
    // table here and the rows follow by SQL.
    makeRatios(path, {});
    {
        // The inner block ends the writing connection before the first ratio is read.
        QString error;
        db::Database database;
        ASSERT_EQ(VrkDBIO::OpenDB(111, path, {}, database, error), 0) << error.toStdString();
        // '0.8x' and '24400円' begin with digits, so reading only the leading number would accept
        // them. 0 and 1 are the two ends of the range and both are allowed.
        ASSERT_TRUE(
            database
                .execute(QStringLiteral("INSERT INTO 割増対象賃金比 VALUES ('T1', '職種', ''), "
                                        "('T2', '職種', 'abc'), ('T3', '職種', ' 0.78 '), "
                                        "('T5', '職種', '0.8x'), ('T6', '職種', -0.5), "
                                        "('T7', '職種', 1.5), ('T8', '職種', '1.5'), "
                                        "('T9', '職種', 0), ('T10', '職種', 1), "
                                        "('T11', '職種', NULL), ('T12', '職種', 0.78), "
                                        "('T13', '職種', '24400円')"))
                .ok());
    }
    // A refused ratio comes back as 1 together with a non-zero result, so the result has to be
    // looked at first. Null and '' are not alike: T11 gives 0 and ratio 1, T1 is refused. An entry
    // without a message text is one that must be accepted.
    const struct
    {
        const char* code;
        qint32 result;
        double ratio;
        const char* what;
    } cases[] = {
        {"T1", JKTEditCom::WariRatioNotNumeric, 1, "が数値ではありません"},
        {"T2", JKTEditCom::WariRatioNotNumeric, 1, "が数値ではありません"},
        {"T3", 0, 0.78, nullptr},
        {"T5", JKTEditCom::WariRatioNotNumeric, 1, "が数値ではありません"},
        {"T6", JKTEditCom::WariRatioOutOfRange, 1, "が範囲外です（0～1）"},
        {"T7", JKTEditCom::WariRatioOutOfRange, 1, "が範囲外です（0～1）"},
        {"T8", JKTEditCom::WariRatioOutOfRange, 1, "が範囲外です（0～1）"},
        {"T9", 0, 0, nullptr},
        {"T10", 0, 1, nullptr},
        {"T11", 0, 1, nullptr},
        {"T12", 0, 0.78, nullptr},
        {"T13", JKTEditCom::WariRatioNotNumeric, 1, "が数値ではありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromLatin1(c.code);
        double ratio = -5;
        const qint32 result = JKTEditCom::ReadWariRatio(path, code, ratio);
        EXPECT_EQ(result, c.result);
        EXPECT_DOUBLE_EQ(ratio, c.ratio);
        // The predicate must hold for the refused values and must not hold for a result of 0; the
        // message below is built only for results that pass it.
        EXPECT_EQ(JKTEditCom::IsWariRatioValueError(result), c.what != nullptr);
        if (c.what) {
            EXPECT_EQ(JKTEditCom::WariRatioMessage(result, code),
                      QStringLiteral("条件単価データ（Tan.jkd）の割増対象賃金比") +
                          QString::fromUtf8(c.what) + QStringLiteral("\r\n\r\n単価コード = ") +
                          code + QStringLiteral("\r\n\r\nｴﾗｰ番号 = ") + QString::number(result));
        }
    }
}

// Three failures at different stages are tried: no file, a file that does not open, and a file
// that opens but lacks the table. Only a non-zero result is asked for, not a certain number, and
// the ratio must be 1 each time.
TEST(JKTEditCom, ReadWariRatioFailuresReturnTheErrorAndKeepRatioOne)
{
    ProgramState state;
    double ratio = -5;
    EXPECT_NE(JKTEditCom::ReadWariRatio(jkdPath(state), QStringLiteral("T000000030"), ratio), 0);
    EXPECT_EQ(ratio, 1);
    // An open that creates missing files would leave an empty database behind, and the next read
    // would then fail on the missing table instead of the missing file.
    EXPECT_FALSE(QFile::exists(jkdPath(state))) << "reading never creates the database";

    // A file of another password cannot be opened.
    const QString foreign = state.folders().workDir() + QStringLiteral("/foreign.jkd");
    {
        QString error;
        // The script is the same as for a good file and only the password differs, so the failure
        // can come from nothing else.
        db::Database database =
            CorvanFixture::make(foreign, {QStringLiteral("Tan.jkd.sql")}, "other", error);
        ASSERT_TRUE(database.isOpen()) << error.toStdString();
    }
    // The call before left 1 here, which is also the value expected next, so the start value has
    // to be set again.
    ratio = -5;
    EXPECT_NE(JKTEditCom::ReadWariRatio(foreign, QStringLiteral("T000000030"), ratio), 0);
    EXPECT_EQ(ratio, 1);

    // A database without the table: the query's error number.
    const QString bare = state.folders().workDir() + QStringLiteral("/bare.jkd");
    {
        // The shared password is right this time, so the open succeeds and the failure comes from
        // the query.
        auto created = db::Database::create(bare, VrkDBIO::SharedPassword());
        ASSERT_TRUE(created.ok());
    }
    ratio = -5;
    EXPECT_NE(JKTEditCom::ReadWariRatio(bare, QStringLiteral("T000000030"), ratio), 0);
    EXPECT_EQ(ratio, 1);
}

// Every table and column that the programs read and write, spelled exactly; a
// new Tan.jkd must hold them all, the optional columns of the format upgrade
// included.
TEST(JKTEditCom, SchemaScriptMakesTheWholeConditionalDatabase)
{
    ProgramState state;
    QString error;
    db::Database database = CorvanFixture::make(jkdPath(state), {QStringLiteral("Tan.jkd.sql")},
                                                VrkDBIO::SharedPassword(), error);
    ASSERT_TRUE(database.isOpen()) << error.toStdString();

    // The columns stand in the order of the schema, as they are compared position by position; the
    // order of the tables is free, as their names are sorted before the comparison.
    const QList<QPair<QString, QStringList>> expected = {
        {"条件単価表ヘッダ",
         {"大分類", "中分類", "小分類", "細分類", "管理番号", "名称", "規格", "単位", "基準数量",
          "摘要", "ツリー表示順", "工法条件", "工法条件タイトル", "工法条件数", "対応コード",
          "工法条件選択番号"}},
        {"条件単価表工法条件", {"管理番号", "行管理番号", "表示順", "数量計算式"}},
        {"条件単価表明細",
         {"管理番号", "行管理番号", "表示順", "区分", "単価コード", "名称", "規格", "単位",
          "諸雑費率", "数量計算式", "単価数", "単価選択番号"}},
        {"条件単価表単価選択", {"管理番号", "行管理番号", "表示順", "単価コード", "名称", "規格"}},
        {"条件単価表運転単価",
         {"管理番号", "行管理番号", "単価コード", "数量計算式", "運転単価選択の表示順"}},
        {"条件単価表変数",
         {"管理番号", "行管理番号", "表示順", "区分", "タイトル名", "数値式表管理番号",
          "数値式表名", "変数名", "計算順位", "小数桁", "丸め", "数値入力上限", "数値入力下限",
          "式選択数", "変数選択番号"}},
        {"条件単価表式選択", {"管理番号", "行管理番号", "表示順", "選択名", "計算式"}},
        {"数値式タイトル",
         {"管理番号", "表タイトル", "大分類", "中分類", "小分類", "細分類", "ツリー表示順",
          "ヘッダ項目有無", "ヘッダ項目数", "行タイトル", "行項目数", "列タイトル", "列項目数",
          "ヘッダ選択番号", "行選択番号", "列選択番号"}},
        {"数値式項目タイトル", {"管理番号", "項目区分", "項目番号", "項目タイトル"}},
        {"数値式データ", {"管理番号", "ヘッダ添字", "列添字", "行添字", "数値式"}},
        {"工種分類", {"表示順", "大分類", "中分類", "小分類", "細分類"}},
        {"基本運転タイトル", {"基本運転コード", "名称", "規格", "単位", "摘要"}},
        {"基本運転データ",
         {"基本運転コード", "単価コード", "区分", "名称", "規格", "単位", "数量", "摘要"}},
        {"損料算定表",
         {"コード",
          "機械名",
          "規格",
          "単位",
          "排出ガス対策型",
          "kW",
          "PS",
          "機械質量",
          "基礎価格",
          "標準使用年数",
          "年間標準運転時間",
          "年間標準運転日数",
          "年間標準供用日数",
          "日区分",
          "運転1時間損料",
          "供用1日損料",
          "運転1時間換算値",
          "供用1日換算値",
          "摘要",
          "軽油",
          "電力",
          "ガソリン"}},
        {"割増対象賃金比", {"単価コード", "職種名称", "割増対象賃金比"}},
    };

    auto tables = database.tables();
    ASSERT_TRUE(tables.ok());
    QStringList names;
    for (const auto& [table, columns] : expected) {
        names << table;
        auto fields = database.fields(table);
        ASSERT_TRUE(fields.ok()) << table.toStdString();
        QStringList actual;
        for (const db::Field& field : *fields)
            actual << field.name;
        // List equality counts order as well as content, so a column that is added, dropped or
        // moved in the script fails here under its table's name.
        EXPECT_EQ(actual, columns) << table.toStdString();
    }
    names.sort();
    // Both name lists are sorted and compared whole, so a table the script makes beyond the
    // expected ones fails as well as a missing one.
    QStringList made = *tables;
    made.sort();
    EXPECT_EQ(made, names);

    // The upgrade's columns carry its marker, so a new file reads as upgraded.
    EXPECT_EQ(VrkDBIO::IsField(database, QStringLiteral("条件単価表ヘッダ"),
                               QStringLiteral("対応コード")),
              -1);
    // A new table's optional operation order starts at 0.
    ASSERT_TRUE(database
                    .execute(QStringLiteral("INSERT INTO 条件単価表運転単価 (管理番号, 行管理番号, "
                                            "単価コード) VALUES (1, 1, 'QA00000010')"))
                    .ok());
    auto order =
        database.prepare(QStringLiteral("SELECT 運転単価選択の表示順 FROM 条件単価表運転単価"));
    ASSERT_TRUE(order.ok() && order->next());
    // Null is ruled out on its own, so that a missing default cannot pass for the 0 expected next.
    // The insert above names no value for this column, which leaves it to the schema.
    EXPECT_FALSE(order->isNull(0));
    EXPECT_EQ(order->integer(0), 0);
}
