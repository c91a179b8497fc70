/*
 * Checks how TankaMeiSyutoku::Run replaces the names, specs and units in the rows of a Tan.jkd
 * with those its source databases hold for the same code. The fixture builds three folders with
 * one database each, and the tests add rows through addRow and addChoice, call Run, and compare
 * what rows() reads back. Beyond the plain refresh they cover cancelling through the progress
 * callback, an absent source and a failure at each write in turn; in these three cases the rows
 * must stay as they were.
 */
#include "conditional/core/TankaMeiSyutoku.h"

#include "CorvanFixture.h"
#include "FaultVfs.h"
#include "ProgramState.h"
#include "base/core/VrkDBIO.h"

#include <QDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The codes are spread over the sources on purpose: A001 and P900 are in Tan.std, T0100 and S0001
// in Tan.ktd, and QA0000001 in the Tan.jkd itself, so a refresh of all of them has to consult each
// one.
class NameRefresh : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString work = state_.folders().workDir();
        for (const char* f : {"Corvan", "Sekotan", "Kisotan"})
            ASSERT_TRUE(QDir(work).mkpath(QString::fromUtf8(f)));
        // The values go in by position, so they must follow the order of the members: corvan,
        // sekotan, kisotan.
        folders_ = {work + QStringLiteral("/Corvan"), work + QStringLiteral("/Sekotan"),
                    work + QStringLiteral("/Kisotan")};
        QString error;
        const QString password = VrkDBIO::SharedPassword();
        jkd_ = CorvanFixture::make(folders_.corvan + QStringLiteral("/Tan.jkd"),
                                   {QStringLiteral("Tan.jkd.sql")}, password, error);
        ASSERT_TRUE(jkd_.isOpen()) << error.toStdString();
        // The two source databases are locals that end with SetUp, while jkd_ stays open because
        // the tests add rows and read results through it.
        db::Database seko = CorvanFixture::makeShipped(folders_.sekotan + QStringLiteral("/Tan.std"),
                                                      {QStringLiteral("unitprice/Tan.std.sql")},
                                                      password, error);
        ASSERT_TRUE(seko.isOpen()) << error.toStdString();
        db::Database ktd = CorvanFixture::makeShipped(folders_.kisotan + QStringLiteral("/Tan.ktd"),
                                                      {QStringLiteral("unitprice/Tan.ktd.sql")},
                                                      password, error);
        ASSERT_TRUE(ktd.isOpen()) << error.toStdString();
        // The current generation (0) holds the new names; a past one the old.
        ASSERT_TRUE(seko.execute(QStringLiteral(
                                    "INSERT INTO D_施工単価H (単価管理番号, コード, 名称, 規格, 単位) VALUES "
                                    "(1, 'A001', '古い名称', '古い規格', 'm'), "
                                    "(0, 'A001', '掘削', 'バックホウ', 'm3'), "
                                    "(0, 'P900', '舗装', '', 'm2')"))
                        .ok());
        ASSERT_TRUE(ktd.execute(QStringLiteral(
                                    "INSERT INTO D_基礎単価 (単価管理番号, コード, 名称, 規格, 単位) VALUES "
                                    "(0, 'T0100', '特殊作業員', '', '人'), "
                                    "(0, 'S0001', '砂', '細目', 'm3')"))
                        .ok());
        ASSERT_TRUE(jkd_.execute(QStringLiteral(
                                     "INSERT INTO 基本運転タイトル (基本運転コード, 名称, 規格, 単位) VALUES "
                                     "('QA0000001', 'バックホウ運転', '0.8m3', 'h')"))
                        .ok());
    }

    // One counter serves as both row number and display order, and addChoice shares it, so no two
    // rows of a test get the same value.
    void addRow(const QString& code, const QString& name, const QString& spec, const QString& unit)
    {
        ++row_;
        ASSERT_TRUE(jkd_.execute(QStringLiteral("INSERT INTO 条件単価表明細 (管理番号, 行管理番号, 表示順, "
                                                "単価コード, 名称, 規格, 単位) VALUES (1, ?1, ?1, ?2, ?3, ?4, ?5)"),
                                 {row_, code, name, spec, unit})
                        .ok());
    }

    void addChoice(const QString& code, const QString& name, const QString& spec)
    {
        ++row_;
        ASSERT_TRUE(jkd_.execute(QStringLiteral("INSERT INTO 条件単価表単価選択 (管理番号, 行管理番号, 表示順, "
                                                "単価コード, 名称, 規格) VALUES (1, 1, ?1, ?2, ?3, ?4)"),
                                 {row_, code, name, spec})
                        .ok());
    }

    // Gives each row as one text with its fields parted by bars, in the order of insertion.
    // Without the unit the last field is empty, so such a text ends in a bar, as in "P900|舗装||".
    QStringList rows(const char* table, bool unit)
    {
        QStringList list;
        auto q = jkd_.prepare(QStringLiteral("SELECT 単価コード, 名称, 規格%1 FROM %2 ORDER BY rowid")
                                  .arg(unit ? QStringLiteral(", 単位") : QString(),
                                       QString::fromUtf8(table)));
        while (q && q->next())
            list << QStringList{q->text(0), q->text(1), q->text(2), unit ? q->text(3) : QString()}.join(u'|');
        return list;
    }

    ProgramState state_;
    TankaMeiSyutoku::Folders folders_;
    db::Database jkd_;
    int row_ = 0;
};

// Covers each source once and three codes that must stay as they are: A999, which no source holds,
// 1234, which starts with a digit, and R0001.
TEST_F(NameRefresh, EachCodeTakesTheCurrentNamesOfItsSource)
{
    // The lower-case code finds A001 and keeps its own spelling; the names come from generation 0,
    // not from the older row of generation 1.
    addRow(QStringLiteral("a001"), QStringLiteral("旧"), QStringLiteral("旧"), QStringLiteral("旧"));
    addRow(QStringLiteral("T0100"), QStringLiteral("作業員"), QString(), QStringLiteral("人"));
    addRow(QStringLiteral("QA0000001"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"));
    addRow(QStringLiteral("A999"), QStringLiteral("無い"), QStringLiteral("無い"), QStringLiteral("無い"));
    addRow(QStringLiteral("1234"), QStringLiteral("数字"), QString(), QString());
    addRow(QStringLiteral("R0001"), QStringLiteral("範囲外"), QString(), QString());
    // A choice row holds no unit: matching names leave it alone.
    addChoice(QStringLiteral("S0001"), QStringLiteral("砂"), QStringLiteral("細目"));
    addChoice(QStringLiteral("P900"), QStringLiteral("旧舗装"), QStringLiteral("x"));

    const auto outcome = TankaMeiSyutoku::Run(folders_);
    EXPECT_EQ(outcome.code, -1) << outcome.errorText.toStdString();
    EXPECT_EQ(outcome.text, QStringLiteral("正常終了しました"));
    // Of the eight rows only a001, T0100, QA0000001 and P900 differ from their source; S0001
    // already matches and is not counted.
    EXPECT_EQ(outcome.changedRows, 4);
    EXPECT_EQ(rows("条件単価表明細", true),
              (QStringList{"a001|掘削|バックホウ|m3", "T0100|特殊作業員||人",
                           "QA0000001|バックホウ運転|0.8m3|h", "A999|無い|無い|無い", "1234|数字||",
                           "R0001|範囲外||"}));
    EXPECT_EQ(rows("条件単価表単価選択", false), (QStringList{"S0001|砂|細目|", "P900|舗装||"}));
}

TEST_F(NameRefresh, CancelRollsBackUnlessItComesInTheLastNineRows)
{
    // The callback comes after every tenth row, so 15 rows give exactly one call, at row 10, and
    // leave five rows after it.
    for (int i = 0; i < 15; ++i)
        addRow(QStringLiteral("A001"), QStringLiteral("旧"), QString(), QString());
    const QStringList before = rows("条件単価表明細", true);

    QList<qint64> seen;
    // Answering true asks for the cancel. Ten rows had been handled by then, so the comparison
    // with before shows that the work on them was undone.
    auto cancelled = TankaMeiSyutoku::Run(folders_, [&](qint64 done, qint64 total) {
        seen << done << total;
        return true;
    });
    EXPECT_EQ(cancelled.code, 0);
    EXPECT_EQ(cancelled.text, QStringLiteral("キャンセルされました"));
    EXPECT_EQ(seen, (QList<qint64>{10, 15}));
    EXPECT_EQ(rows("条件単価表明細", true), before);

    // Pressed after the tenth row: no later test notices it.
    bool pressed = false;
    // The first call answers false and only then sets pressed, like a button pushed just after the
    // test. The next test would come at row 20, which 15 rows do not reach, so the run completes.
    auto late = TankaMeiSyutoku::Run(folders_, [&](qint64, qint64) {
        const bool asked = pressed;
        pressed = true;
        return asked;
    });
    EXPECT_TRUE(pressed);
    EXPECT_EQ(late.code, -1);
    EXPECT_EQ(late.text, QStringLiteral("正常終了しました"));
    EXPECT_EQ(rows("条件単価表明細", true).first(), QStringLiteral("A001|掘削|バックホウ|m3"));
}

TEST_F(NameRefresh, EmptyDatabaseAndMissingSource)
{
    // With no rows to refresh the run still ends as a normal one, with code -1.
    const auto empty = TankaMeiSyutoku::Run(folders_);
    EXPECT_EQ(empty.code, -1);
    EXPECT_EQ(empty.text, QStringLiteral("正常終了しました"));

    addRow(QStringLiteral("A001"), QStringLiteral("旧"), QString(), QString());
    const QStringList before = rows("条件単価表明細", true);
    // Only the Kisotan folder is wrong, and the single row A001 has its names in the Sekotan file.
    // The run fails all the same and leaves that row alone.
    auto missing = folders_;
    missing.kisotan += QStringLiteral("/none");
    const auto outcome = TankaMeiSyutoku::Run(missing);
    EXPECT_EQ(outcome.code, 1);
    int style = 0;
    EXPECT_TRUE(TankaMeiSyutoku::MessageOf(outcome, style).startsWith(QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽｴﾗｰ\r\n")));
    EXPECT_EQ(style, 16);
    EXPECT_EQ(rows("条件単価表明細", true), before);
}

// Makes the first write fail, then the second, and so on, until a run gets through without
// reaching the chosen write. That last run must succeed.
TEST_F(NameRefresh, WriteFailureLeavesTheFileAsItWas)
{
    for (int i = 0; i < 30; ++i)
        addRow(QStringLiteral("A001"), QStringLiteral("旧"), QString(), QString());
    // Closed first, so that Run and FaultVfs::contents work on the file without a second open
    // connection.
    jkd_.close();
    const QString path = folders_.corvan + QStringLiteral("/Tan.jkd");
    const QStringList before = FaultVfs::contents(path);
    for (int nth = 1;; ++nth) {
        // Ends the test if the fault still fires at the 99th write, since the loop has no other
        // limit.
        ASSERT_LT(nth, 100);
        FaultVfs vfs;
        vfs.failAt(FaultVfs::Call::Write, nth, SQLITE_IOERR_WRITE);
        const auto outcome = TankaMeiSyutoku::Run(folders_);
        // No fault fired, so the run made fewer than nth writes and each of them has already been
        // failed once.
        if (!vfs.fired()) {
            EXPECT_EQ(outcome.code, -1);
            break;
        }
        // Code 1 is the result for an absent source; a failed write must give a higher one.
        EXPECT_GT(outcome.code, 1) << nth;
        EXPECT_EQ(outcome.text, QStringLiteral("ｴﾗｰが発生しました"));
        // The fault is switched off before the file is read back, so that the check itself cannot
        // trip over it.
        vfs.disarm();
        const QStringList after = FaultVfs::contents(path);
        QStringList changed;
        // A row refreshed by a half-finished run would appear here as a line that before does not
        // have.
        for (const QString& line : after)
            if (!before.contains(line))
                changed << line;
        EXPECT_TRUE(changed.isEmpty()) << nth << " " << changed.join(u'\n').toStdString();
        // Later rounds compare with the same before, so after one real change their results would
        // mean nothing.
        if (!changed.isEmpty())
            break;
    }
}

} // namespace
