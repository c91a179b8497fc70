/*
 * Tests the import of a fixed-width price-book file into the D_基礎単価 table of a unit price
 * database. Each book is built line by line with record and bookOf, imported through kbImport, and
 * judged by comparing the target's rows as text. The fixture supplies an import database with the
 * mapping table 対照TB, and a target holding current prices under number 0 and a past set under
 * number 3. An import changes only number 0, and one that fails or is cancelled must leave the
 * rows as they were. The code, null value and counting helpers are also tested directly.
 */
#include "pricelib/core/KbImport.h"

#include "TestFolders.h"
#include "UnitPriceFixture.h"
#include "platform/db/Database.h"
#include "pricelib/core/KbPriceBook.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString Pass = QStringLiteral("secret");

// Builds one item line without its line ending. An empty result means the record was refused, and
// the reason is put into the test failure.
QByteArray record(const char* code, const QString& name, const QString& kikaku, const char* unit,
                  const char* price)
{
    QString why;
    const QByteArray line = kb::itemRecord(QString::fromLatin1(code), name, kikaku,
                                           QString::fromLatin1(unit), QString::fromLatin1(price),
                                           &why);
    EXPECT_FALSE(line.isEmpty()) << why.toStdString();
    return line;
}

// A price-book file of the given item lines.
QByteArray bookOf(const QList<QByteArray>& items)
{
    // The header record comes first, and each record ends in CR LF. An empty item therefore
    // becomes a blank line, which one test uses on purpose.
    QByteArray bytes = kb::headerRecord(QStringLiteral("06"), QStringLiteral("04"),
                                        QStringLiteral("13100"))
        + "\r\n";
    for (const QByteArray& item : items)
        bytes += item + "\r\n";
    return bytes;
}

// SetUp builds both databases again for each test, so prices changed by one test do not reach the
// next.
class KbImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        importDb = folders.workDir() + QStringLiteral("/Kbimport.inf");
        {
            // The scope lets the import database go before a test has kbImport open it by path.
            db::Database idb = UnitPriceFixture::make(importDb, {}, Pass, error);
            ASSERT_TRUE(idb.isOpen()) << error.toStdString();
            // The order matters: the schema script makes the tables that the data script fills.
            for (const char* script : {"kbimport/schema.sql", "kbimport/data.sql"}) {
                QFile file(shippedData(QString::fromLatin1(script)));
                ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << script;
                ASSERT_TRUE(idb.executeScript(QString::fromUtf8(file.readAll())).ok());
            }
            // An item mapped to the set's own code, for 互換ﾓｰﾄﾞ.
            ASSERT_TRUE(idb.execute(QStringLiteral("INSERT INTO 対照TB VALUES ('1111000001', 'U1')"))
                            .ok());
        }
        target = folders.workDir() + QStringLiteral("/Tan.ktd");
        db::Database tdb = UnitPriceFixture::make(target, {QStringLiteral("Tan.ktd.sql")}, Pass, error);
        ASSERT_TRUE(tdb.isOpen()) << error.toStdString();
        // Two generations: the current prices (0) and a past set (3). S2D687 is
        // item 1111000001's generated code (0x423A3581 → S423883C1 below).
        const char* rows[][9] = {
            {"0", "S423883C1", "1111", "旧名称", "旧規格", "m", "100", "摘要0", "01"},
            {"3", "S423883C1", "1111", "過去名称", "過去規格", "m", "90", "摘要3", "01"},
            {"0", "U1", "020102", "生コン", "18-8-40", "m3", "17600", "", "01"},
            {"3", "U1", "020102", "生コン", "18-8-40", "m3", "15000", "", "01"},
            {"0", "T000000010", "010101", "土木一般世話役", "", "人", "34400", "", "02"},
            {"3", "S499602D2", "1234", "過去だけ", "", "m", "5", "", "01"},
        };
        // The nine cells are bound as text to ?1 to ?9. The memo and the flag 1 are the same in
        // all rows, so a row that the import adds, with an empty memo and flag 0, can be told from
        // one that was there before.
        for (const auto& r : rows) {
            QVariantList values;
            for (const char* v : r)
                values.append(QString::fromUtf8(v));
            ASSERT_TRUE(tdb.execute(QStringLiteral("INSERT INTO D_基礎単価 (単価管理番号, コード, 分類, "
                                                   "名称, 規格, 単位, 単価, 摘要, メモ, 費目, "
                                                   "使用フラグ) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
                                                   "?8, 'memo', ?9, 1)"),
                                    values)
                            .ok());
        }
    }

    QString writeBook(const QList<QByteArray>& items)
    {
        return folders.writeFile(QStringLiteral("book.txt"), bookOf(items));
    }

    // Leaves the filter and the options at their defaults, which take every class and update no
    // field besides the price. Tests change the returned request where they need something else.
    KbImportRequest request(const QString& book, KbImportType type = KbImportType::Normal)
    {
        KbImportRequest r;
        r.priceBook = book;
        r.importDb = importDb;
        r.target = target;
        r.pass = Pass;
        r.type = type;
        return r;
    }

    // Every row of D_基礎単価 as text, in key order.
    QStringList rows(const QString& where = {})
    {
        QStringList out;
        // A fresh read-only connection reads the file each time, so the comparison is with what
        // was really stored and not with the state of an open import.
        auto opened = db::Database::openReadOnly(target, QStringLiteral(";pwd=") + Pass);
        EXPECT_TRUE(opened.ok());
        if (!opened)
            return out;
        auto q = opened->prepare(QStringLiteral("SELECT 単価管理番号, コード, 分類, 名称, 規格, 単位, "
                                                "単価, 摘要, メモ, 費目, 使用フラグ FROM D_基礎単価 ")
                                 + where + QStringLiteral(" ORDER BY 単価管理番号, コード"));
        EXPECT_TRUE(q.ok());
        while (q->next()) {
            QStringList cells;
            // NULL is written out as <null>, so an empty cell in an expected row stands for an
            // empty string and a change from one to the other fails the test.
            for (int i = 0; i < 11; ++i)
                cells.append(q->isNull(i) ? QStringLiteral("<null>") : q->text(i));
            out.append(cells.join(u'|'));
        }
        return out;
    }

    TestFolders folders;
    QString importDb;
    QString target;
};

} // namespace

TEST(KbImportCodes, ItemCodeGivesCodeAndCostItem)
{
    // The code is the item number in hexadecimal without leading zeros, behind Z when the number
    // begins with 96 and behind S otherwise. 1234567890 is 0x499602D2 and gives S499602D2;
    // 9612345678 is 0x23CF0C14E and gives Z23CF0C14E. The cost item also goes by the number's
    // first two digits: 81 gives 02, 60 to 62 give 04, and 12 gives 01.
    struct Case
    {
        const char* itemCode;
        const char* code;
        const char* himoku;
    } cases[] = {
        {"9612345678", "Z23CF0C14E", "00"}, {"6012345678", "S1665D1D4E", "04"},
        {"6112345678", "S16C52FE4E", "04"}, {"6212345678", "S17248DF4E", "04"},
        {"8112345678", "S1E388924E", "02"}, {"8012345678", "S1DD92B14E", "00"},
        {"9012345678", "S2192D7B4E", "00"}, {"8512345678", "S1FB60164E", "00"},
        {"9512345678", "S236FAE04E", "00"}, {"1234567890", "S499602D2", "01"},
        // The class filter reads "05"; the cost item reads the number's "51".
        {"0512345678", "S1E89C64E", "01"},  {"0000000000", "S0", "01"},
        // Class 09 with its leading zero gone reads as 96.
        {"0960000001", "Z39387001", "00"},
    };
    for (const Case& c : cases) {
        const KbCode got = kbCodeOf(QString::fromLatin1(c.itemCode));
        EXPECT_EQ(got.code, QString::fromLatin1(c.code)) << c.itemCode;
        EXPECT_EQ(got.himoku, QString::fromLatin1(c.himoku)) << c.itemCode;
    }
    // Zero must give one digit, not an empty string. The largest ten-digit number needs more than
    // 32 bits, so a conversion through a 32-bit integer would lose its top digit.
    EXPECT_EQ(hex_ex(vb::Currency::fromRaw(0)), QStringLiteral("0"));
    EXPECT_EQ(hex_ex(vb::Currency::fromInteger(255).value()), QStringLiteral("FF"));
    EXPECT_EQ(hex_ex(vb::Currency::fromInteger(9999999999).value()), QStringLiteral("2540BE3FF"));
}

TEST(KbImportCodes, NullFieldValueByDeclaredType)
{
    struct Case
    {
        // A null becomes false for BOOLEAN, 0 for the numeric types and an empty string for the
        // rest, including DATETIME and a column without a declared type.
        const char* type;
        QVariant expected;
    } cases[] = {{"BOOLEAN", false}, {"INTEGER", 0},  {"REAL", 0},     {"CURRENCY", 0},
                 {"DOUBLE", 0},      {"TEXT", QString()}, {"", QString()}, {"DATETIME", QString()}};
    for (const Case& c : cases)
        EXPECT_EQ(chk_DbValue(QVariant(), QString::fromLatin1(c.type)), c.expected) << c.type;
    // The declared type matters for null alone: a value that is present passes through even where
    // it does not fit the type.
    EXPECT_EQ(chk_DbValue(QStringLiteral("x"), QStringLiteral("INTEGER")), QVariant("x"));
}

TEST_F(KbImportTest, CountsItemLinesThatPassTheFilter)
{
    const QString book = writeBook({record("1101000010", QStringLiteral("セメント"), {}, "04", "14500"),
                                    record("0512345678", QStringLiteral("砂"), {}, "03", "5400"),
                                    record("1201000010", QStringLiteral("生コン"), {}, "03", "17600")});
    // An empty filter and one of {false, {}} are opposites. The first takes every class and counts
    // 3; the second takes only listed classes, lists none and counts 0. With 05 and 12 listed, the
    // item of class 11 drops out and 2 remain.
    EXPECT_EQ(kbCount(book, {}).count, 3);
    EXPECT_EQ(kbCount(book, {false, {QStringLiteral("05"), QStringLiteral("12")}}).count, 2);
    EXPECT_EQ(kbCount(book, {false, {}}).count, 0);
    const KbCountResult missing = kbCount(folders.workDir() + QStringLiteral("/none.txt"), {});
    // The count alone cannot tell an unreadable book from one without matching items, so callers
    // have to look at error as well.
    EXPECT_EQ(missing.count, 0);
    EXPECT_FALSE(missing.error.isEmpty());
}

TEST_F(KbImportTest, NormalAddsNewItemsAndRepricesOnlyCurrentOnes)
{
    const QString book = writeBook({
        record("1111000001", QStringLiteral("新名称"), QStringLiteral("新規格"), "03", "1234.50"),
        record("1234567890", QStringLiteral("異形棒鋼"), QStringLiteral("SD345 D13"), "04", "120000"),
        record("9612345678", QStringLiteral("区画線工"), QStringLiteral("溶融式"), "01", "385"),
        record("8112345678", QStringLiteral("普通作業員"), {}, "zz", "24400"),
        // A code repeated later in the file: the first line counts.
        record("1234567890", QStringLiteral("重複"), {}, "04", "1"),
        // An empty line is no record.
        QByteArray(),
    });
    const KbImportResult result = kbImport(request(book));
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // Six lines give four items, because neither the repeated code nor the blank line is counted.
    EXPECT_EQ(result.items, 4);

    // Only prices the import writes are formatted: 1234.50 becomes 1,234.5, while the untouched
    // 17600 and 34400 keep their stored text. Unit codes become names, such as 04 to t, and the
    // unknown zz gives an empty unit. U1 keeps its price although 対照TB maps 1111000001 to it,
    // since this mode works with the generated code.
    EXPECT_EQ(rows(),
              (QStringList{
                  // Known code: only the price changes; memo, flag and fields stay.
                  "0|S1E388924E|8112|普通作業員|||24,400|ex) 建物8112345678||02|0",
                  "0|S423883C1|1111|旧名称|旧規格|m|1,234.5|摘要0|memo|01|1",
                  // A code only a past set has comes in as a current price.
                  "0|S499602D2|1234|異形棒鋼|SD345 D13|t|120,000|ex) 建物1234567890||01|0",
                  "0|T000000010|010101|土木一般世話役||人|34400||memo|02|1",
                  "0|U1|020102|生コン|18-8-40|m3|17600||memo|01|1",
                  "0|Z23CF0C14E|9612|区画線工|溶融式|m|385|ex) 建物9612345678||00|0",
                  // The past set is untouched.
                  "3|S423883C1|1111|過去名称|過去規格|m|90|摘要3|memo|01|1",
                  "3|S499602D2|1234|過去だけ||m|5||memo|01|1",
                  "3|U1|020102|生コン|18-8-40|m3|15000||memo|01|1",
              }));
}

TEST_F(KbImportTest, ARepeatedCodeIsTakenFromItsFirstLineWhetherNewOrCurrent)
{
    const QString book = writeBook({
        record("1111000001", QStringLiteral("新名称"), {}, "03", "1234.50"),
        record("0512345678", QStringLiteral("砂"), {}, "03", "5400"),
        record("1111000001", QStringLiteral("再出"), {}, "03", "1"),
        record("0512345678", QStringLiteral("再出"), {}, "04", "2"),
        record("1111000001", QStringLiteral("三度目"), {}, "03", "3"),
    });
    const KbImportResult result = kbImport(request(book));
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // Five lines hold two codes, one new and one current, so one is added and one updated. The
    // import has to remember the codes it has handled in both cases; otherwise the last line would
    // leave 3 as the price of S423883C1 instead of 1,234.5.
    EXPECT_EQ(result.items, 2);
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.updated, 1);
    EXPECT_EQ(rows(QStringLiteral("WHERE 単価管理番号 = 0 AND コード IN ('S423883C1', 'S1E89C64E')")),
              (QStringList{"0|S1E89C64E|0512|砂||m3|5,400|ex) 建物0512345678||01|0",
                           "0|S423883C1|1111|旧名称|旧規格|m|1,234.5|摘要0|memo|01|1"}));
}

TEST_F(KbImportTest, CompatibleModeRepricesOwnCodesAndChosenFieldsOnly)
{
    const QString book = writeBook({
        // Listed in 対照TB: U1.
        record("1111000001", QStringLiteral("生コンクリート"), QStringLiteral("24-8-20"), "01", "19300"),
        // In neither 対照TB nor the set: dropped.
        record("1234567890", QStringLiteral("異形棒鋼"), {}, "04", "120000"),
    });
    const QStringList before = rows();

    // With the options at their defaults, only the price of U1 under number 0 changes. The item
    // reaches U1 through 対照TB, so its generated code S423883C1 keeps the price 100, and the U1 of
    // the past set keeps 15000.
    KbImportRequest plain = request(book, KbImportType::Compat);
    ASSERT_TRUE(kbImport(plain).ok());
    QStringList expected = before;
    expected.replaceInStrings(QStringLiteral("0|U1|020102|生コン|18-8-40|m3|17600|"),
                              QStringLiteral("0|U1|020102|生コン|18-8-40|m3|19,300|"));
    EXPECT_EQ(rows(), expected);

    // Field updates on, 単位 alone chosen: price and unit change, name does not.
    KbImportRequest withUnit = request(book, KbImportType::Compat);
    // UpdFld switches field updates on, and the flags in fields choose which ones. The runs in
    // this test build on each other: the price is already 19,300 here, and unit code 01 now turns
    // m3 into m.
    withUnit.options.UpdFld = true;
    withUnit.options.fields[KbImportOptions::Tani] = true;
    ASSERT_TRUE(kbImport(withUnit).ok());
    EXPECT_EQ(rows(QStringLiteral("WHERE コード = 'U1'")),
              (QStringList{"0|U1|020102|生コン|18-8-40|m|19,300||memo|01|1",
                           "3|U1|020102|生コン|18-8-40|m3|15000||memo|01|1"}));

    // Every field chosen.
    KbImportRequest all = request(book, KbImportType::Compat);
    all.options.UpdFld = true;
    // All four flags change the name, the specification, the unit and the 摘要 text. The class
    // 020102, the memo, the cost item and the flag still stay, as no option covers them.
    all.options.fields = {true, true, true, true};
    ASSERT_TRUE(kbImport(all).ok());
    EXPECT_EQ(rows(QStringLiteral("WHERE 単価管理番号 = 0 AND コード = 'U1'")),
              (QStringList{"0|U1|020102|生コンクリート|24-8-20|m|19,300|ex) 建物1111000001|memo|01|1"}));
    EXPECT_EQ(rows(QStringLiteral("WHERE コード LIKE 'S%' AND 単価管理番号 = 0")),
              (QStringList{"0|S423883C1|1111|旧名称|旧規格|m|100|摘要0|memo|01|1"}));
}

TEST_F(KbImportTest, ClassFilterTakesOnlyChosenClasses)
{
    const QString book = writeBook({
        record("0512345678", QStringLiteral("砂"), {}, "03", "5400"),
        record("1234567890", QStringLiteral("異形棒鋼"), {}, "04", "120000"),
    });
    KbImportRequest r = request(book);
    // The class is the first two digits of the item code as written, so 05 takes 0512345678 and
    // leaves out 1234567890, which would otherwise have been added.
    r.filter = {false, {QStringLiteral("05")}};
    const KbImportResult result = kbImport(r);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.items, 1);
    EXPECT_EQ(rows(QStringLiteral("WHERE 単価管理番号 = 0 AND コード LIKE 'S%'")),
              (QStringList{"0|S1E89C64E|0512|砂||m3|5,400|ex) 建物0512345678||01|0",
                           "0|S423883C1|1111|旧名称|旧規格|m|100|摘要0|memo|01|1"}));

    // No class chosen: nothing is read and nothing changes.
    const QStringList before = rows();
    r.filter = {false, {}};
    EXPECT_TRUE(kbImport(r).ok());
    EXPECT_EQ(rows(), before);
}

// A price field that is no number stops the import and names the code the
// item would take; nothing of the file is taken, not even the lines before
// it. A field of blanks is an empty price, 0.
TEST_F(KbImportTest, APriceThatIsNoNumberImportsNothingAndIsNamed)
{
    const struct
    {
        // Each field is exactly 11 bytes, and its last two digits are decimals: 00002361000 is
        // 23610.00 and is stored as 23,610.
        QByteArray field;
        const char* price; // nullptr: refused
    } cases[] = {
        {"0000012A450", nullptr},
        {QByteArray("000024400") + "\x89\x7e", nullptr}, // 円 in code page 932
        {"ABCDEFGHIJK", nullptr},
        {"           ", "0.0"}, // as the original formats a field of blanks
        {"00002361000", "23,610"},
    };
    // The cases share one target, and their order matters. The refused ones leave nothing behind,
    // the blank field then adds S499602D2 at 0.0, and the last case finds that row and reprices
    // it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        QByteArray item = record("1234567890", QStringLiteral("異形棒鋼"), {}, "04", "1");
        // The price takes up the 11 bytes from offset 81 of the record. Overwriting them in a
        // valid line puts in contents that are no number while every other field stays valid. A
        // replacement of another length would shift the rest of the line.
        item.replace(81, 11, c.field);
        const QString book = writeBook({record("9612345678", QStringLiteral("区画線工"),
                                               QStringLiteral("溶融式"), "01", "385"),
                                        item});
        const QStringList before = rows();
        const KbImportResult result = kbImport(request(book));
        if (!c.price) {
            EXPECT_EQ(result.status, KbImportResult::Status::Failed);
            // The message names the generated code, S499602D2 for item 1234567890, and not the
            // item code from the book.
            EXPECT_EQ(result.error, QStringLiteral("建設物価ﾌｧｲﾙの単価が数値ではありません\r\n\r\n"
                                                   "単価コード = S499602D2"));
            EXPECT_EQ(rows(), before);
            continue;
        }
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        const QStringList taken =
            rows(QStringLiteral("WHERE コード = 'S499602D2' AND 単価管理番号 = 0"));
        ASSERT_EQ(taken.size(), 1);
        // Cell 6, counted from zero, is the price in the order in which rows lists the columns.
        EXPECT_EQ(taken[0].section(u'|', 6, 6), QString::fromLatin1(c.price));
    }
}

TEST_F(KbImportTest, FailureOrCancelLeavesTheTargetAsItWas)
{
    QList<QByteArray> items;
    // The codes run from 1300000000 to 1300019999, all different and all new to the target, so
    // there is a great deal of added data to take back when the import stops.
    for (int i = 0; i < 20000; ++i)
        items.append(record(qPrintable(QStringLiteral("13%1").arg(i, 8, 10, QChar(u'0'))),
                            QStringLiteral("砕石"), {}, "03", "4300"));
    // The last line belongs to a current code, so it is an update. 999 has no thousands separator,
    // so the stored text is exactly what the trigger below compares with.
    items.append(record("1111000001", QStringLiteral("新名称"), {}, "03", "999"));
    const QString book = writeBook(items);
    const QStringList before = rows();

    // Cancelled after the first progress report.
    int reports = 0;
    // The callback returns true to go on and false to stop: the first report gives 1 < 2, the
    // second 2 < 2. The book has to be long enough for a second report, or the import would
    // finish.
    KbImportResult cancelled = kbImport(request(book), [&reports](qint64) { return ++reports < 2; });
    EXPECT_EQ(cancelled.status, KbImportResult::Status::Cancelled);
    EXPECT_EQ(rows(), before);

    // A write that fails on the last line.
    {
        // The trigger watches updates alone, so the 20,000 added rows pass and only the repricing
        // to 999 is refused. The scope lets this connection go before the import opens the target.
        auto tdb = db::Database::open(target, QStringLiteral(";pwd=") + Pass);
        ASSERT_TRUE(tdb.ok());
        ASSERT_TRUE(tdb->executeScript(QStringLiteral(
                                           "CREATE TRIGGER refuse BEFORE UPDATE ON D_基礎単価 "
                                           "WHEN NEW.単価 = '999' BEGIN SELECT RAISE(ABORT, "
                                           "'refused'); END;"))
                        .ok());
    }
    const KbImportResult failed = kbImport(request(book));
    EXPECT_EQ(failed.status, KbImportResult::Status::Failed);
    // The database's own error text must reach the caller, not just a failed status.
    EXPECT_TRUE(failed.error.contains(QStringLiteral("refused")));
    EXPECT_EQ(rows(), before);

    // A file or an import database that cannot be read.
    KbImportRequest noFile = request(folders.workDir() + QStringLiteral("/gone.txt"));
    EXPECT_EQ(kbImport(noFile).status, KbImportResult::Status::Failed);
    KbImportRequest noImportDb = request(book);
    noImportDb.importDb = folders.workDir() + QStringLiteral("/gone.inf");
    EXPECT_EQ(kbImport(noImportDb).status, KbImportResult::Status::Failed);
    // One comparison covers both requests: neither an unreadable book nor an unreadable import
    // database may have changed the target.
    EXPECT_EQ(rows(), before);
}
