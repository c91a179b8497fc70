/*
 * Feeds files of the old price format to CVrkConvert and checks which rows end up in the new
 * databases. Each test writes its old files into one folder, calls a conversion on a database
 * built from the schema scripts, and reads the tables back as lines of joined cells. Failing input
 * is checked from two sides: the message shown, and a snapshot of the tables taken before the
 * call, which must still match afterwards. Header files point into rows files by byte position, so
 * a rows file is written first and the positions it yields go into the headers. The last test goes
 * through Interface, which opens the database itself.
 */
#include "pricelib/core/CVrkConvert.h"

#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "UnitPriceFixture.h"
#include "platform/db/Database.h"
#include "platform/text/Cp932.h"
#include "platform/text/TextFile.h"
#include "pricelib/core/Interface.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The fixture databases are created with this password, so code that opens one by its path has to
// be given the same value.
const QString Pass = QStringLiteral("secret");

// A fake memo database: the memos it was given.
class FakeMemos final : public MemoSource
{
public:
    QList<HeaderMemo> headers;
    QList<RowMemo> rows;
    // Copies the lists out and reports success, leaving the error text untouched, so one fake can
    // be read repeatedly with the same result.
    bool read(QList<HeaderMemo>& h, QList<RowMemo>& r, QString&) override
    {
        h = headers;
        r = rows;
        return true;
    }
};

class ConvertTest : public ::testing::Test
{
protected:
    // Builds both databases from their schema scripts before each test. The file name matters:
    // ConvertDoModal is given only the folder and has to find Tan.ktd in it. A failed ASSERT here
    // makes gtest skip the test body, so the tests can rely on open databases.
    void SetUp() override
    {
        QString error;
        ktdPath = folders.workDir() + QStringLiteral("/Tan.ktd");
        stdPath = folders.workDir() + QStringLiteral("/Tan.std");
        ktd = UnitPriceFixture::make(ktdPath, {QStringLiteral("Tan.ktd.sql")}, Pass, error);
        ASSERT_TRUE(ktd.isOpen()) << error.toStdString();
        std = UnitPriceFixture::make(stdPath, {QStringLiteral("Tan.std.sql")}, Pass, error);
        ASSERT_TRUE(std.isOpen()) << error.toStdString();
        old = folders.workDir() + QStringLiteral("/old");
        QDir().mkpath(old);
    }
    // The opener is set on the class and not on the convert object, so a fake installed by one
    // test would still be there for the next without this reset.
    void TearDown() override { (void)CVrkConvert::setMemoOpener({}); }

    void writeOld(const QString& name, const QStringList& lines)
    {
        ASSERT_TRUE(text::writeLines(old + u'/' + name, lines).ok());
    }

    // Gives one string per result row, its cells joined with bars. A NULL cell reads as empty
    // text: set 2, code T9 and price 2 with nothing else comes out as "2|T9|||2|".
    static QStringList rows(db::Database& db, const QString& sql)
    {
        QStringList out;
        auto q = db.prepare(sql);
        // EXPECT is used because an ASSERT cannot stand in a function that returns a value. The
        // failure is recorded and the empty list then fails the comparison as well.
        EXPECT_TRUE(q.ok()) << q.error().text.toStdString();
        if (!q)
            return out;
        while (q->next()) {
            QStringList cells;
            for (int i = 0; i < q->columnCount(); ++i)
                cells.append(q->text(i));
            out.append(cells.join(u'|'));
        }
        return out;
    }

    // The sort by set number and code fixes the order, so expected lists do not depend on the
    // order in which rows were written.
    QStringList basic()
    {
        return rows(ktd, QStringLiteral("SELECT 単価管理番号, コード, 分類, 名称, 単価, 費目 FROM "
                                        "D_基礎単価 ORDER BY 単価管理番号, コード"));
    }

    // Header rows come first, then the detail rows, in a single list, so one comparison covers
    // both tables. The table names are parameters because a job's document tables have the same
    // columns.
    QStringList construction(const QString& h = QStringLiteral("D_施工単価H"),
                             const QString& g = QStringLiteral("D_施工単価G"))
    {
        return rows(std, QStringLiteral("SELECT 単価管理番号, コード, 名称, 単価 FROM %1 ORDER BY "
                                        "単価管理番号, コード")
                             .arg(h))
            + rows(std, QStringLiteral("SELECT 単価管理番号, 親コード, 行番号, コード, 数量, 式, "
                                       "ifnull(メモ, '') FROM %1 ORDER BY 単価管理番号, 親コード, "
                                       "行番号")
                            .arg(g));
    }

    // A construction unit price's header record of 13 lines.
    static QStringList header(const QString& status, const QString& code, qint64 position,
                              int count)
    {
        return {status, code,        QStringLiteral("0101"), QStringLiteral("名") + code,
                QStringLiteral("規格"), QStringLiteral("m3"), QStringLiteral("1"),
                QStringLiteral("1,000"), QStringLiteral("1,000"), QStringLiteral("摘要"),
                QString(), QString::number(position), QString::number(count)};
    }
    static QStringList row(const QString& code, int n)
    {
        return {code,           QStringLiteral("0101"), QStringLiteral("行") + QString::number(n),
                QString(),      QStringLiteral("人"),   QString::number(n),
                QStringLiteral("100"), QStringLiteral("100"), QString(), QStringLiteral("<S>")};
    }
    // Writes a rows file of the blocks, with filler between them, and gives
    // each block's byte position (from 1).
    QList<qint64> writeRows(const QString& name, const QList<QList<QStringList>>& blocks)
    {
        // These 8 bytes push the first block to position 9, so a reader that simply started at the
        // top of the file would take the wrong lines.
        QByteArray bytes = "filler\r\n";
        QList<qint64> positions;
        for (const QList<QStringList>& block : blocks) {
            // Taken before the block is appended: the size so far is the offset from 0, and adding
            // 1 makes it a position from 1.
            positions.append(bytes.size() + 1);
            for (const QStringList& r : block)
                for (const QString& line : r)
                    bytes += text::toCp932(line) + "\r\n";
            // The filler is not a valid row, so reading on past a block's own rows would show. It
            // also holds two-byte characters, as the rows do, so positions counted in characters
            // would drift from those counted in bytes.
            bytes += text::toCp932(u"－－ between blocks －－") + "\r\n";
        }
        // The file closes when this object goes out of scope, which flushes the bytes before a
        // conversion reads them.
        QFile file(old + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return positions;
    }

    // Members are destroyed in reverse order, so with the folders declared first the databases are
    // closed before the folders object goes.
    TestFolders folders;
    ScriptedMessages messages;
    QString ktdPath;
    QString stdPath;
    db::Database ktd;
    db::Database std;
    QString old;
    CVrkConvert convert;
};

QStringList kisoRecord(const QString& status, const QString& code, const QString& bunrui,
                       const QString& price)
{
    return {status, code, bunrui, QStringLiteral("名") + code, QString(), QStringLiteral("m"),
            price,  QString(), QString()};
}

} // namespace

TEST_F(ConvertTest, BasicPricesReplaceTheCurrentSet)
{
    // The same code is put into set 0 and set 2. Only the row of set 0 may disappear, which shows
    // that clearing goes by set number and not by code.
    ASSERT_TRUE(ktd.execute(QStringLiteral(
                                "INSERT INTO D_基礎単価 (単価管理番号, コード, 単価) VALUES "
                                "(0, 'T9', '1'), (2, 'T9', '2')"))
                    .ok());
    QStringList lines;
    for (const QStringList& r : {kisoRecord(" ", "T1", "01xx", "100"),
                                 kisoRecord("A", "T2", "05", "200"),
                                 kisoRecord("X", "T3", "03", "300"),
                                 kisoRecord("", "T4", "03", "400"),
                                 kisoRecord(" ", "T5", "**", "500"),
                                 kisoRecord(" ", "T6", "1", "600"),
                                 kisoRecord(" ", "T7", "", "700"),
                                 kisoRecord(" ", "T8", "02", "800"),
                                 // The same code again rewrites the row.
                                 kisoRecord("A", "T1", "07", "150")})
        lines += r;
    writeOld(QStringLiteral("TAN.KT2"), lines);  // found whatever its letter case

    ASSERT_TRUE(convert.ConvertKisotan(old, ktd, 0)) << messages.lastPrompt().toStdString();
    // Records with status blank or A are taken, while X (T3) and an empty status (T4) are passed
    // over. The last column is derived from the classification: 05 and 07 give 01, ** gives 03, 02
    // gives 04, and the one-character and empty ones give 00. T1 appears once, with the price 150
    // and classification 07 of its second record.
    EXPECT_EQ(basic(), (QStringList{"0|T1|07|名T1|150|01", "0|T2|05|名T2|200|01",
                                    "0|T5|**|名T5|500|03", "0|T6|1|名T6|600|00",
                                    "0|T7||名T7|700|00", "0|T8|02|名T8|800|04",
                                    "2|T9|||2|"}));
    // The set gets its entry in the management table too, with no name.
    EXPECT_EQ(rows(ktd, QStringLiteral("SELECT 単価管理番号, ifnull(単価名, '') FROM D_基礎単価管理")),
              QStringList{"0|"});
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ConvertTest, BasicConversionFailuresWriteNothing)
{
    // Compared at the end, after both failures.
    const QStringList before = basic();
    EXPECT_FALSE(convert.ConvertKisotan(old, ktd, 0));
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("コンバート元") + old + QStringLiteral("/tan.kt2が見つかりません"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("基礎単価コンバート"));

    // A file that ends inside a record.
    writeOld(QStringLiteral("tan.kt2"), kisoRecord(" ", "T1", "01", "100") + QStringList{" ", "T2"});
    // The file holds one whole record and two lines of a second. T1 could be read in full, yet it
    // must not stay in the table: the conversion succeeds or fails as a whole.
    EXPECT_FALSE(convert.ConvertKisotan(old, ktd, 0));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("データベースが不正です"));
    EXPECT_EQ(basic(), before);
}

TEST_F(ConvertTest, ConstructionPricesReadRowsAtTheirBytePositions)
{
    // A row of another set under the same code stays; the current set's old
    // rows of a header with no rows go.
    ASSERT_TRUE(std.execute(QStringLiteral(
                                "INSERT INTO D_施工単価G (単価管理番号, 行番号, 親コード, コード) "
                                "VALUES (0, 1, 'A3', 'T1'), (4, 1, 'A1', 'T1')"))
                    .ok());
    // The middle block belongs to the header that will be skipped, so the block of A4 is found
    // only by its position, not by reading on from the block of A1.
    const QList<qint64> at = writeRows(
        QStringLiteral("tan.st2"),
        {{row(QStringLiteral("T1"), 1), row(QStringLiteral("T2"), 2)},
         {row(QStringLiteral("T9"), 9)},
         {row(QStringLiteral("T3"), 3)}});
    // A2 has status X and is left out together with its T9 row. A3 has position 0, which is
    // accepted here because its row count is 0; with a count of 1 the same position fails the
    // conversion.
    writeOld(QStringLiteral("tan.sx2"), header(QStringLiteral(" "), QStringLiteral("A1"), at[0], 2)
                                            + header(QStringLiteral("X"), QStringLiteral("A2"), at[1], 1)
                                            + header(QStringLiteral("A"), QStringLiteral("A3"), 0, 0)
                                            + header(QStringLiteral("A"), QStringLiteral("A4"), at[2], 1));
    ASSERT_TRUE(convert.ConvertSekoutan(old, std, 1, QString()))
        << messages.lastPrompt().toStdString();
    // Row numbers restart at 1 for each header: T3 was built with n = 3, yet it is row 1 of A4
    // with quantity 3. The old T1 row of A3 in set 0 is gone, while set 4 keeps its row under A1.
    EXPECT_EQ(construction(), (QStringList{"0|A1|名A1|1,000", "0|A3|名A3|1,000",
                                           "0|A4|名A4|1,000", "0|A1|1|T1|1|<S>|",
                                           "0|A1|2|T2|2|<S>|", "0|A4|1|T3|3|<S>|",
                                           "4|A1|1|T1|||"}));
}

TEST_F(ConvertTest, BadRowBlocksFailTheWholeConversion)
{
    // The 101 rows are all well formed and really are in the file, so the case that uses them can
    // fail only on their number.
    QList<QStringList> many;
    for (int i = 1; i <= 101; ++i)
        many.append(row(QStringLiteral("T1"), i));
    const QList<qint64> at = writeRows(QStringLiteral("tan.st2"), {{row(QStringLiteral("T1"), 1)}, many});
    // Starting 3 bytes before the end is a position inside the file, but ten lines cannot fit
    // there. That separates it from the case that starts past the end.
    const qint64 size = QFileInfo(old + QStringLiteral("/tan.st2")).size();
    const QStringList before = construction();
    struct Case
    {
        const char* what;
        qint64 position;
        int count;
    } cases[] = {{"position 0", 0, 1},
                 {"position past the end", 1'000'000, 1},
                 {"block runs past the end", size - 3, 1},
                 {"101 rows", at[1], 101}};
    // The rows file stays the same throughout; only the header file is rewritten for each case.
    for (const Case& c : cases) {
        // A good header first: its writes are undone too.
        writeOld(QStringLiteral("tan.sx2"), header(QStringLiteral(" "), QStringLiteral("A0"), at[0], 1)
                                                + header(QStringLiteral(" "), QStringLiteral("A1"),
                                                         c.position, c.count));
        EXPECT_FALSE(convert.ConvertSekoutan(old, std, 1, QString())) << c.what;
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("施工単価行テーブルが不正です")) << c.what;
        EXPECT_EQ(construction(), before) << c.what;
    }
    // A truncated header file.
    writeOld(QStringLiteral("tan.sx2"),
             header(QStringLiteral(" "), QStringLiteral("A0"), at[0], 1).mid(0, 12));
    // Twelve of the thirteen lines are left, so the record stops just before its row count.
    EXPECT_FALSE(convert.ConvertSekoutan(old, std, 1, QString()));
    EXPECT_EQ(construction(), before);
    EXPECT_FALSE(convert.ConvertSekoutan(old, std, 3, QString()));
}

TEST_F(ConvertTest, MemosApplyToTheConvertedSetOnly)
{
    // This row has the same header code and row number as the memo used below and differs only in
    // its set number, 4.
    ASSERT_TRUE(std.execute(QStringLiteral(
                                "INSERT INTO D_施工単価G (単価管理番号, 行番号, 親コード, コード) "
                                "VALUES (4, 1, 'A1', 'T1')"))
                    .ok());
    const QList<qint64> at = writeRows(QStringLiteral("tan.st2"), {{row(QStringLiteral("T1"), 1)}});
    writeOld(QStringLiteral("tan.sx2"), header(QStringLiteral(" "), QStringLiteral("A1"), at[0], 1));

    // No memo database: no memos, and no error.
    ASSERT_TRUE(convert.ConvertSekoutan(old, std, 1, QString(), true));

    // A memo database that cannot be read here fails the conversion.
    writeOld(QStringLiteral("施工.mdb"), {QStringLiteral("jet")});
    // The conversion above succeeded, so this snapshot holds converted rows. The failure that
    // follows must leave them as they are, even though a new conversion replaces the set.
    const QStringList before = construction();
    EXPECT_FALSE(convert.ConvertSekoutan(old, std, 1, QString(), true));
    // The message has to name the file, so the user can tell which one could not be read.
    EXPECT_TRUE(messages.lastPrompt().contains(old + QStringLiteral("/施工.mdb")));
    EXPECT_EQ(construction(), before);
    // Without memos asked for, it is not read.
    EXPECT_TRUE(convert.ConvertSekoutan(old, std, 1, QString()));

    (void)CVrkConvert::setMemoOpener([](const QString&, QString&) {
        // 施工.mdb is still in the folder from the step above. The fake takes over reading it and
        // ignores both of its arguments.
        auto fake = std::make_unique<FakeMemos>();
        // A header memo is found by the code alone, a row memo by the header's code and the row
        // number.
        fake->headers = {{QStringLiteral("A1"), QStringLiteral("ヘッダのメモ")}};
        fake->rows = {{QStringLiteral("A1"), 1, QStringLiteral("行のメモ")}};
        return std::unique_ptr<MemoSource>(std::move(fake));
    });
    // Converting again replaces set 0, so the checks below see one header and not one per run.
    ASSERT_TRUE(convert.ConvertSekoutan(old, std, 1, QString(), true));
    EXPECT_EQ(rows(std, QStringLiteral("SELECT 単価管理番号, ifnull(メモ, '') FROM D_施工単価H")),
              QStringList{"0|ヘッダのメモ"});
    // Set 4 also has a row 1 under A1, so an update that left the set number out of its condition
    // would give it the memo too.
    EXPECT_EQ(rows(std, QStringLiteral("SELECT 単価管理番号, ifnull(メモ, '') FROM D_施工単価G "
                                       "ORDER BY 単価管理番号")),
              (QStringList{"0|行のメモ", "4|"}));
    // The opener works at this point, so the refusal comes from the 3. It is reported through an
    // invalid value instead of false.
    EXPECT_FALSE(convert.ImportMemo(old, 3, QString(), std, 0).isValid());
}

TEST_F(ConvertTest, OldJobComesInUnderANewNumberWithItsDocument)
{
    // Another job's design document stays.
    ASSERT_TRUE(std.execute(QStringLiteral("INSERT INTO D_設計書H (単価管理番号, コード) VALUES "
                                           "(7, 'A1')"))
                    .ok());
    // The job file is read by line: index 4 is the estimate number, 5 the fiscal year and 9 the
    // client. The other lines stay empty.
    QStringList job(10);
    job[4] = QStringLiteral("見積001");
    job[5] = QStringLiteral("令和6年度");
    job[9] = QStringLiteral("○○県");
    writeOld(QStringLiteral("job1.qh2"), job);
    const QList<qint64> at = writeRows(QStringLiteral("job1.qt2"), {{row(QStringLiteral("T1"), 1)}});
    writeOld(QStringLiteral("job1.qx2"), header(QStringLiteral(" "), QStringLiteral("A1"), at[0], 1));

    // The caller gives the base name only; the job, header and rows files are found by adding
    // .qh2, .qx2 and .qt2 to it.
    ASSERT_TRUE(convert.ConvertKoujifile(old, QStringLiteral("job1"), std))
        << messages.lastPrompt().toStdString();
    // The new number is 1 because the job table was empty. The document seeded under 7 does not
    // count, as it has no entry in that table.
    EXPECT_EQ(rows(std, QStringLiteral("SELECT 工事管理番号, 見積書番号, 年度, 発注者, "
                                       "ifnull(工事名, '') FROM D_基本工事情報")),
              QStringList{"1|見積001|令和6年度|○○県|"});
    // The document's rows carry the new job number, 1, in place of the 0 that converted price sets
    // get.
    EXPECT_EQ(construction(QStringLiteral("D_設計書H"), QStringLiteral("D_設計書G")),
              (QStringList{"1|A1|名A1|1,000", "7|A1||", "1|A1|1|T1|1|<S>|"}));

    // A job whose document cannot be converted is not added at all.
    writeOld(QStringLiteral("job2.qh2"), job);
    // Position 0 with a count of 1 is refused, so the job data in job2.qh2 is good and only the
    // document fails.
    writeOld(QStringLiteral("job2.qx2"), header(QStringLiteral(" "), QStringLiteral("A1"), 0, 1));
    writeOld(QStringLiteral("job2.qt2"), {});
    EXPECT_FALSE(convert.ConvertKoujifile(old, QStringLiteral("job2"), std));
    // The one job left is job1, so the entry for job2 was undone or never written.
    EXPECT_EQ(rows(std, QStringLiteral("SELECT count(*) FROM D_基本工事情報")), QStringList{"1"});

    EXPECT_FALSE(convert.ConvertKoujifile(old, QStringLiteral("none"), std));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("ファイルがありません"));
}

TEST_F(ConvertTest, ConvertDoModalCommitsOrRollsBack)
{
    writeOld(QStringLiteral("tan.kt2"), kisoRecord(" ", "T1", "01", "100"));
    // ConvertDoModal is given a folder and a password and opens the database itself, so the test
    // lets go of its own connection first.
    ktd.close();
    Interface object;
    EXPECT_TRUE(object.ConvertDoModal(0, old, folders.workDir(), Pass));
    // The folder holds only tan.kt2, so the construction price files that kind 1 needs are not
    // there.
    EXPECT_FALSE(object.ConvertDoModal(1, old, folders.workDir(), Pass));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("コンバートに失敗しました"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("施工単価コンバート"));
    EXPECT_FALSE(object.ConvertDoModal(2, old, folders.workDir(), Pass));
    // A fresh connection sees only what was committed, so this shows that the first call ended its
    // transaction properly. The password goes in as part of the connect string.
    auto reopened = db::Database::open(ktdPath, QStringLiteral(";pwd=") + Pass);
    ASSERT_TRUE(reopened.ok());
    // Classification 01 gives 02 in the last column, a pairing the first test does not show, since
    // its 01xx record is overwritten.
    EXPECT_EQ(rows(*reopened, QStringLiteral("SELECT コード, 費目 FROM D_基礎単価")),
              QStringList{"T1|02"});
}
