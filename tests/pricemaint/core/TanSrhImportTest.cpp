/*
 * Tests the import of a price-book text file into a search file, from the request to the rows
 * stored. The fixture lays out the program folder with the template kts.def and the unit table in
 * Kbimport.inf; a test writes a price book, runs importPriceBookToSearchFile and reads the search
 * file back with dump. The failure tests hold the import to all or nothing: an existing search
 * file keeps its rows, a new name gets no file, and no work files stay behind. The template and
 * unit table must exist before an import can succeed.
 */
#include "SearchFileFixture.h"
#include "TestFolders.h"
#include "pricelib/core/KbPriceBook.h"
#include "pricemaint/core/TanSrhFiles.h"
#include "pricemaint/core/TanSrhImport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using searchfixture::Password;

class TanSrhImportTest : public ::testing::Test
{
protected:
    TanSrhImportTest()
    {
        searchfixture::makeTemplate(folders.programDir() + "/kts.def");
        auto idb = db::Database::create(folders.programDir() + "/Kbimport.inf", Password);
        // EXPECT and not ASSERT, because the fatal macros return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(idb.ok());
        EXPECT_TRUE(idb->executeScript(searchfixture::script("kbimport/schema.sql")).ok());
        // The blanks around t are there to be trimmed. Only the codes 01 and 04 are known, so an
        // item with any other code ends up without a unit.
        EXPECT_TRUE(idb->executeScript("INSERT INTO 単位TB VALUES ('01', 'm'), ('04', ' t ');")
                        .ok());
    }

    // A price-book file of the lines (item code, name, spec, unit code, price).
    QString priceBook(const QList<QStringList>& items, const QByteArray& extra = {})
    {
        QByteArray bytes = kb::headerRecord("06", "04", "13100") + "\r\n";
        for (const QStringList& item : items) {
            const QByteArray record = kb::itemRecord(item[0], item[1], item[2], item[3], item[4]);
            // Fields are found by their byte position, so a record of the wrong length would spoil
            // the test data and not test the import. What comes in through extra is not measured.
            EXPECT_EQ(record.size(), kb::RecordBytes) << item.join(',').toStdString();
            bytes += record + "\r\n";
        }
        return folders.writeFile("KB.txt", bytes + extra);
    }

    TanSrhImportRequest request(const QString& file, const QString& name)
    {
        TanSrhImportRequest r;
        r.priceBook = file;
        r.name = name;
        r.programFolder = folders.programDir();
        r.importDb = folders.programDir() + "/Kbimport.inf";
        r.password = Password;
        return r;
    }

    QString searchFile(const QString& name) const
    {
        return TanSrhFiles::pathOf(folders.programDir(), name);
    }

    // Looks for work files and database journals beside the search files. A TanSrh folder that
    // does not exist gives an empty list too.
    QStringList leftovers() const
    {
        return QDir(folders.programDir() + "/TanSrh").entryList({"*.tmp", "*-journal"}, QDir::Files);
    }

    TestFolders folders;
};

TEST_F(TanSrhImportTest, EachItemBecomesAPriceOfTheSearchFile)
{
    const QString file = priceBook({
        {"1401000010", "異形棒鋼", "SD345 D13", "04", "98000"},
        {"0061000010", "バックホウ", "0.45m3", "99", "12345.5"},
        {"9601000010", "鉄筋工", "", "01", "61000"},
        {"1401000010", "異形棒鋼（重複）", "", "04", "1"},
    });
    // The blanks around the name are trimmed; the file is expected under the bare name.
    const TanSrhImportResult result = importPriceBookToSearchFile(request(file, " 東京 "));
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // Three of the four items: the last repeats the code of the first and is left out, so the
    // first description and price stay.
    EXPECT_EQ(result.rows, 3);
    EXPECT_EQ(result.path, searchFile("東京"));
    // The code loses its leading zeros, 0061000010 becoming 61000010, but the classification 0061
    // and the remark are taken from the full ten digits. Unit code 99 is unknown and leaves the
    // unit empty.
    EXPECT_EQ(searchfixture::dump(searchFile("東京")),
              QStringList({"1401000010|1401|01|異形棒鋼|SD345 D13|t|98,000|ex) 建物1401000010",
                           "61000010|0061|04|バックホウ|0.45m3||12,345.5|ex) 建物0061000010",
                           "9601000010|9601|00|鉄筋工||m|61,000|ex) 建物9601000010"}));
    QString type;
    ASSERT_TRUE(TanSrhFiles::classificationType(searchFile("東京"), Password, type).ok());
    EXPECT_EQ(type, "bukka");
    EXPECT_TRUE(leftovers().isEmpty());
}

// Codes starting with 81 give 02, those with 60 to 62 or 00 give 04, and 80, 85, 95 and 96 give
// 00; 82 and 11 show the remaining value, 01.
TEST_F(TanSrhImportTest, CostItemsFollowTheFirstTwoDigitsOfTheCode)
{
    const struct
    {
        const char* itemCode;
        const char* himoku;
    } cases[] = {
        {"9600000001", "00"}, {"6000000001", "04"}, {"6100000001", "04"}, {"6200000001", "04"},
        {"8000000001", "00"}, {"8100000001", "02"}, {"8500000001", "00"}, {"9500000001", "00"},
        {"8200000001", "01"}, {"1100000001", "01"}, {"0061000001", "04"},
    };
    QList<QStringList> items;
    for (const auto& c : cases)
        items << QStringList{c.itemCode, "品", "", "01", "1"};
    ASSERT_TRUE(importPriceBookToSearchFile(request(priceBook(items), "費目")).ok);
    const QStringList rows = searchfixture::dump(searchFile("費目"));
    // The loop pairs rows and cases by position. That works because the codes are all different,
    // as a repeated one would be left out and shift the rest.
    ASSERT_EQ(rows.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(rows[qsizetype(i)].section('|', 2, 2), QString(cases[i].himoku)) << cases[i].itemCode;
}

TEST_F(TanSrhImportTest, ANewImportReplacesTheFileOfTheSameName)
{
    // Code 1 is not in the price book, so this row would still show up if the import added to the
    // file instead of replacing it.
    searchfixture::makeSearchFile(searchFile("広島"), {{"1", "01", "01", "古い", "", "", "1", ""}});
    const QString file = priceBook({{"1101000010", "セメント", "", "04", "14500"}});
    ASSERT_TRUE(importPriceBookToSearchFile(request(file, "広島")).ok);
    EXPECT_EQ(searchfixture::dump(searchFile("広島")),
              QStringList({"1101000010|1101|01|セメント||t|14,500|ex) 建物1101000010"}));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(TanSrhImportTest, AFailedImportLeavesThePreviousSearchFileAsItWas)
{
    const QString target = searchFile("広島");
    searchfixture::makeSearchFile(target, {{"1", "01", "01", "古い", "", "", "1", ""}});
    const QStringList before = searchfixture::dump(target);

    // A template that refuses one of the names: line 3 of the file cannot be
    // stored.
    QFile::remove(folders.programDir() + "/kts.def");
    {
        // Made in a block of its own, so that the database object is gone before the import uses
        // the template.
        auto t = db::Database::create(folders.programDir() + "/kts.def", Password);
        ASSERT_TRUE(t.ok());
        QString schema = searchfixture::script("tansrh/kts.def.sql");
        // The CHECK is put in by matching the text of the メモ column. If the script's line changes,
        // nothing is replaced, the import succeeds and the test fails at the first check of its
        // result.
        schema.replace("\"メモ\" TEXT\n", "\"メモ\" TEXT, CHECK (\"名称\" <> '不可')\n");
        ASSERT_TRUE(t->executeScript(schema).ok());
    }
    const QString file = priceBook({{"1101000010", "セメント", "", "04", "14500"},
                                    {"1101000020", "不可", "", "04", "1"}});
    const TanSrhImportResult failed = importPriceBookToSearchFile(request(file, "広島"));
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.failedLine, 3);
    EXPECT_EQ(searchfixture::dump(target), before);
    EXPECT_TRUE(leftovers().isEmpty());

    // The same failure without an earlier file: nothing may be left under the new name, not even a
    // partly filled file.
    const TanSrhImportResult fresh = importPriceBookToSearchFile(request(file, "新規"));
    EXPECT_FALSE(fresh.ok);
    EXPECT_FALSE(QFile::exists(searchFile("新規")));
    EXPECT_TRUE(leftovers().isEmpty());
}

// A price field that is no number stops the import naming the code, and the
// search file of that name stays as it was; a field of blanks is an empty
// price, 0.
TEST_F(TanSrhImportTest, APriceThatIsNoNumberImportsNothingAndIsNamed)
{
    const QString target = searchFile("広島");
    searchfixture::makeSearchFile(target, {{"1", "01", "01", "古い", "", "", "1", ""}});
    const QStringList before = searchfixture::dump(target);
    const auto withPrice = [&](const QByteArray& field) {
        QByteArray line = kb::itemRecord("1101000020", "砂", "", "04", "1");
        // The price takes 11 bytes from offset 81. A replacement must have the same length, or the
        // bytes after it move.
        line.replace(81, 11, field);
        return priceBook({{"1101000010", "セメント", "", "04", "14500"}}, line + "\r\n");
    };
    // One field has a letter among its digits, the other has digits followed by bytes that are
    // not; reading only the leading digits would let both through with a wrong price.
    for (const QByteArray& field : {QByteArray("0000012A450"), QByteArray("000024400\x89\x7e")}) {
        SCOPED_TRACE(field.toStdString());
        const TanSrhImportResult failed =
            importPriceBookToSearchFile(request(withPrice(field), "広島"));
        EXPECT_FALSE(failed.ok);
        EXPECT_EQ(failed.error, "建設物価ﾌｧｲﾙの単価が数値ではありません\r\n\r\n"
                                "単価コード = 1101000020");
        EXPECT_EQ(failed.failedLine, 3);
        EXPECT_EQ(searchfixture::dump(target), before);
        EXPECT_TRUE(leftovers().isEmpty());
    }
    const TanSrhImportResult blank =
        importPriceBookToSearchFile(request(withPrice("           "), "広島"));
    ASSERT_TRUE(blank.ok) << blank.error.toStdString();
    // The item with the blank price is counted and stored like the other one.
    EXPECT_EQ(blank.rows, 2);
}

TEST_F(TanSrhImportTest, AFileInUseIsNotReplaced)
{
    const QString target = searchFile("使用中");
    searchfixture::makeSearchFile(target, {{"1", "01", "01", "古い", "", "", "1", ""}});
    auto reader = db::Database::open(target, ";pwd=" + Password);
    ASSERT_TRUE(reader.ok());
    // Stands for another user of the file. It has to stay open during the import and is rolled
    // back before the rows are read again.
    auto tx = reader->transaction();
    ASSERT_TRUE(tx.ok());
    const QString file = priceBook({{"1101000010", "セメント", "", "04", "14500"}});
    EXPECT_FALSE(importPriceBookToSearchFile(request(file, "使用中")).ok);
    (void)tx->rollback();
    EXPECT_EQ(searchfixture::dump(target).size(), 1);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(TanSrhImportTest, RefusedNamesAndMissingFilesTouchNothing)
{
    const QString file = priceBook({{"1101000010", "セメント", "", "04", "14500"}});
    // A path separator, the parent folder, an empty name and a control character: none can serve
    // as a file name inside the search folder, and each refusal has to come with a text.
    for (const QString name : {"a/b", "..", "", "a\tb"}) {
        const TanSrhImportResult result = importPriceBookToSearchFile(request(file, name));
        EXPECT_FALSE(result.ok) << name.toStdString();
        EXPECT_FALSE(result.error.isEmpty()) << name.toStdString();
    }
    EXPECT_FALSE(importPriceBookToSearchFile(request(folders.workDir() + "/none.txt", "無")).ok);
    EXPECT_FALSE(QFile::exists(searchFile("無")));
    // Removed only now, so that the refusals above cannot come from a missing template.
    QFile::remove(folders.programDir() + "/kts.def");
    const TanSrhImportResult noTemplate = importPriceBookToSearchFile(request(file, "型"));
    EXPECT_EQ(noTemplate.error, "定義ファイル（kts.def）がありません");
    // Checked at the end, so it covers every attempt in this test.
    EXPECT_TRUE(TanSrhFiles::names(folders.programDir()).isEmpty());
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST(TanSrhImportCode, TheCodeIsTheItemCodeWithoutLeadingZeros)
{
    EXPECT_EQ(TanSrhImport::codeOf("0061000010"), "61000010");
    EXPECT_EQ(TanSrhImport::codeOf("1401000010"), "1401000010");
    EXPECT_EQ(TanSrhImport::codeOf("0000000000"), "0");
    // Reading stops at the first character that is no digit. For a code of zeros alone one 0 is
    // kept, so the code does not become empty.
    EXPECT_EQ(TanSrhImport::codeOf("12AB"), "12");
}

} // namespace
