/*
 * Covers renaming a code throughout a conditional price database, where kind 1 is a basic
 * operation code and kind 2 a machine-loss code. Validate reports the first rule broken and the
 * box to focus, ChangeCode rewrites the columns belonging to the kind, and MinDigits supplies the
 * shortest length allowed. The three are called separately here: the length is passed to Validate
 * by the caller, and ChangeCode is tested without a Validate call before it. Snapshots of the code
 * columns show both what changed and what stayed.
 */
#include "conditional/core/JKTChangeCode.h"

#include "CorvanFixture.h"
#include "ProgramState.h"
#include "base/core/VrkDBIO.h"

#include <gtest/gtest.h>

namespace {

// Holds a seeded database and its path. The functions under test open the file by path, while the
// fixture reads the results through its own connection.
class ChangeCode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path_ = state_.folders().workDir() + QStringLiteral("/Tan.jkd");
        QString error;
        db_ = CorvanFixture::make(path_, {QStringLiteral("Tan.jkd.sql")}, VrkDBIO::SharedPassword(),
                                  error);
        ASSERT_TRUE(db_.isOpen()) << error.toStdString();
        // Both codes are also placed in columns that their kind must leave alone, so a rename that
        // reaches too far shows up in the snapshot.
        for (const char* sql : {
                 "INSERT INTO 基本運転タイトル (基本運転コード, 名称) VALUES ('QA0000001', '運転')",
                 "INSERT INTO 基本運転タイトル (基本運転コード, 名称) VALUES ('QA0000009', '別')",
                 "INSERT INTO 基本運転データ (基本運転コード, 単価コード) VALUES ('QA0000001', 'QS000000010')",
                 "INSERT INTO 損料算定表 (コード, 機械名) VALUES ('QS000000010', '機械')",
                 "INSERT INTO 条件単価表単価選択 (管理番号, 行管理番号, 表示順, 単価コード) VALUES (1, 1, 1, 'QA0000001')",
                 "INSERT INTO 条件単価表明細 (管理番号, 行管理番号, 表示順, 単価コード) VALUES (1, 2, 2, 'QA0000001')",
                 "INSERT INTO 条件単価表明細 (管理番号, 行管理番号, 表示順, 単価コード) VALUES (1, 3, 3, 'QS000000010')",
                 "INSERT INTO 条件単価表運転単価 (管理番号, 行管理番号, 単価コード) VALUES (1, 4, 'QS000000010')",
                 "INSERT INTO 条件単価表運転単価 (管理番号, 行管理番号, 単価コード) VALUES (1, 5, 'QA0000001')",
             })
            ASSERT_TRUE(db_.execute(QString::fromUtf8(sql)).ok()) << sql;
    }

    // Returns the first column of the result; a statement that cannot be prepared yields an empty
    // list.
    QStringList codes(const char* sql)
    {
        QStringList list;
        auto q = db_.prepare(QString::fromUtf8(sql));
        while (q && q->next())
            list << q->text(0);
        return list;
    }

    // Every code column the two kinds touch, in a fixed order.
    QStringList snapshot()
    {
        // Sorting by rowid keeps the insertion order after a rename, whereas sorting by code would
        // shuffle the rows. The seed gives nine entries, and the operation data row joins its two
        // codes with a slash so that either change is visible.
        return codes("SELECT 基本運転コード FROM 基本運転タイトル ORDER BY rowid") +
               codes("SELECT 基本運転コード || '/' || 単価コード FROM 基本運転データ ORDER BY rowid") +
               codes("SELECT コード FROM 損料算定表 ORDER BY rowid") +
               codes("SELECT 単価コード FROM 条件単価表単価選択 ORDER BY rowid") +
               codes("SELECT 単価コード FROM 条件単価表明細 ORDER BY rowid") +
               codes("SELECT 単価コード FROM 条件単価表運転単価 ORDER BY rowid");
    }

    ProgramState state_;
    QString path_;
    db::Database db_;
};

TEST_F(ChangeCode, ValidationInOrderWithTheBoxToFocus)
{
    using JKTChangeCode::Box;
    // The rules are tried in this order: old code given, old code present, new code given, prefix
    // QA, different from the old one, long enough, not yet used. A missing old code with an empty
    // new one thus reports the old code. Case and outer blanks do not make codes differ, as
    // qa0000001 and the QS code with a trailing blank show. Kind 2 has no prefix rule, so
    // ZZ123456789 passes.
    const struct
    {
        int kind;
        const char* oldCode;
        const char* newCode;
        const char* message;
        Box focus;
    } cases[] = {
        {1, " ", "QA1234567", "旧コードを指定してください", Box::Old},
        {1, "QA7777777", "", "旧コードのデータがありません", Box::Old},
        {1, "QA0000001", "  ", "新コードを指定してください", Box::New},
        {1, "QA0000001", "QB1234567", "コードの先頭は QA として下さい", Box::New},
        {1, "QA0000001", "qa0000001", "新コードには、旧コードと異なる値を指定してください", Box::New},
        {1, "qa0000001", "QA123", "コードは 7 桁以上で指定して下さい", Box::New},
        {1, "QA0000001", "QA0000009", "指定されたコードは既に使われています", Box::New},
        {2, "QS000000010", "XY1234", "コードは 9 桁以上で指定して下さい", Box::New},
        {2, "QS000000010", "QS000000010 ", "新コードには、旧コードと異なる値を指定してください", Box::New},
        {1, "QA0000001", "qa1234567", "", Box::None},
        {2, "QS000000010", "ZZ123456789", "", Box::None},
    };
    for (const auto& c : cases) {
        const auto refusal = JKTChangeCode::Validate(path_, c.kind, QString::fromUtf8(c.oldCode),
                                                     QString::fromUtf8(c.newCode),
                                                     c.kind == 1 ? 7 : 9);
        EXPECT_EQ(refusal.message, QString::fromUtf8(c.message)) << c.oldCode << " " << c.newCode;
        EXPECT_EQ(refusal.focus, c.focus) << c.oldCode << " " << c.newCode;
    }
    // A database that cannot be read refuses at the first existence test.
    const auto unreadable = JKTChangeCode::Validate(path_ + QStringLiteral(".none"), 1,
                                                    QStringLiteral("QA0000001"),
                                                    QStringLiteral("QA1234567"), 7);
    // An unreadable file gets its own message and is not reported as a missing code.
    EXPECT_EQ(unreadable.message, QStringLiteral("旧コードのデータがあるかどうかチェックできません"));
}

TEST_F(ChangeCode, EachKindRewritesItsOwnTablesOnly)
{
    QString errorText;
    // Blanks around the old code and its lower case must not keep the stored QA0000001 from being
    // found.
    ASSERT_EQ(JKTChangeCode::ChangeCode(path_, 1, QStringLiteral(" qa0000001 "),
                                        QStringLiteral("QA1234567"), errorText),
              0)
        << errorText.toStdString();
    EXPECT_EQ(snapshot(), (QStringList{"QA1234567", "QA0000009", "QA1234567/QS000000010",
                                       "QS000000010", "QA1234567", "QA1234567", "QS000000010",
                                       "QS000000010", "QA0000001"}))
        << "the operation rows of a table keep their code";

    // Runs on the result of the first rename, so QA1234567 is expected from here on. Kind 2
    // changes the loss table, the price code inside the operation data and the operation price
    // row.
    ASSERT_EQ(JKTChangeCode::ChangeCode(path_, 2, QStringLiteral("QS000000010"),
                                        QStringLiteral("ZZ123456789"), errorText),
              0);
    EXPECT_EQ(snapshot(), (QStringList{"QA1234567", "QA0000009", "QA1234567/ZZ123456789",
                                       "ZZ123456789", "QA1234567", "QA1234567", "QS000000010",
                                       "ZZ123456789", "QA0000001"}))
        << "a price row keeps a machine-loss code";
}

TEST_F(ChangeCode, FailureLeavesEveryTableAsItWas)
{
    // ABORT undoes just the statement that raised it. Updates already made to other tables go back
    // only if the whole rename runs in one transaction.
    ASSERT_TRUE(db_.execute(QStringLiteral(
                                "CREATE TRIGGER refuse BEFORE UPDATE ON 条件単価表明細 BEGIN "
                                "SELECT RAISE(ABORT, 'refused'); END"))
                    .ok());
    const QStringList before = snapshot();
    QString errorText;
    EXPECT_NE(JKTChangeCode::ChangeCode(path_, 1, QStringLiteral("QA0000001"),
                                        QStringLiteral("QA1234567"), errorText),
              0);
    EXPECT_TRUE(errorText.contains(QStringLiteral("refused")));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ChangeCode, MinimumLengthsComeFromTheSystemIni)
{
    EXPECT_EQ(JKTChangeCode::MinDigits(1), 7);
    EXPECT_EQ(JKTChangeCode::MinDigits(2), 9);
    // Written after the first two calls, so the new lengths show that the ini file is read again
    // on a later call.
    ProgramState::writeText(state_.systemIni(),
                            QStringLiteral("[System]\n運転単価コード最低桁数=5\n損料コード最低桁数=11\n"));
    EXPECT_EQ(JKTChangeCode::MinDigits(1), 5);
    EXPECT_EQ(JKTChangeCode::MinDigits(2), 11);
}

} // namespace
