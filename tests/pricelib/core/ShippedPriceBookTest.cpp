/*
 * Builds three databases from their SQL scripts, then walks the tab-separated source once, making
 * a record from each item line and looking up its unit and class codes in those databases. The
 * walk also gathers the item codes, which the correspondence rows are checked against afterwards,
 * so it has to come first. A failed EXPECT is reported and the walk goes on; a failed ASSERT ends
 * the test.
 */
#include "pricelib/core/KbPriceBook.h"

#include "TestFolders.h"
#include "UnitPriceFixture.h"
#include "platform/db/Database.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

// The shipped price-book pieces fit together: the sample file's source, the
// unit and correspondence tables of Kbimport.inf, the starter basic prices
// and the price-book classification tree.
namespace {

// Returns the first result column as text. A statement that does not prepare fails the test and
// gives an empty list.
QStringList column(db::Database& db, const QString& sql)
{
    QStringList out;
    auto q = db.prepare(sql);
    EXPECT_TRUE(q.ok()) << q.error().text.toStdString();
    if (q)
        while (q->next())
            out.append(q->text(0));
    return out;
}

// Scripts run in the order given, so a schema must precede its data. The checks are EXPECT because
// gtest's ASSERT macros need a function returning void.
db::Database fromScripts(const QString& path, const QStringList& scripts)
{
    auto created = db::Database::create(path);
    EXPECT_TRUE(created.ok());
    for (const QString& script : scripts) {
        QFile file(shippedData(script));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << script.toStdString();
        EXPECT_TRUE(created->executeScript(QString::fromUtf8(file.readAll())).ok())
            << script.toStdString();
    }
    return std::move(*created);
}

} // namespace

TEST(ShippedPriceBook, SampleSourceFitsTheTablesItIsImportedWith)
{
    // Declared before the databases, so it is destroyed after them.
    TestFolders folders;
    db::Database import = fromScripts(folders.workDir() + QStringLiteral("/Kbimport.inf"),
                                      {QStringLiteral("kbimport/schema.sql"),
                                       QStringLiteral("kbimport/data.sql")});
    db::Database bunrui = fromScripts(folders.workDir() + QStringLiteral("/Bunrui.tb"),
                                      {QStringLiteral("bunrui/schema.sql"),
                                       QStringLiteral("bunrui/data.sql")});
    db::Database basic = fromScripts(folders.workDir() + QStringLiteral("/Tan.ktd"),
                                     {QStringLiteral("unitprice/Tan.ktd.sql"),
                                      QStringLiteral("unitprice/Tan.ktd.sample.sql")});
    const QStringList unitList = column(import, QStringLiteral("SELECT 単位コード FROM 単位TB"));
    const QSet<QString> units(unitList.begin(), unitList.end());
    // Zero-padding makes the numbers comparable with the leading digits of an item code: class 3
    // becomes "03", and middle class 5 within it "0305".
    const QStringList majorList = column(
        bunrui, QStringLiteral("SELECT printf('%02d', 区分1) FROM 建設物価大分類"));
    const QStringList middleList = column(
        bunrui, QStringLiteral("SELECT printf('%02d%02d', 区分1, 区分2) FROM 建設物価中分類"));
    const QSet<QString> majors(majorList.begin(), majorList.end());
    const QSet<QString> middles(middleList.begin(), middleList.end());

    QFile source(shippedData(QStringLiteral("pricebook/KB060413100.tsv")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QSet<QString> items;
    bool header = false;
    for (const QString& line : QString::fromUtf8(source.readAll()).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList cells = line.split(u'\t');
        // The header line has its own layout, so it is handled before the five-cell check that
        // item lines must pass.
        if (cells.first() == u"header") {
            const QByteArray record = kb::headerRecord(cells.at(1), cells.at(2), cells.at(3));
            EXPECT_EQ(kb::editionText(record), QStringLiteral("06年04月号"));
            EXPECT_EQ(kb::cityName(record), QStringLiteral("東京"));
            header = true;
            continue;
        }
        // Stops here on a wrong cell count, since the indexing below needs all five cells.
        ASSERT_EQ(cells.size(), 5) << line.toStdString();
        QString why;
        EXPECT_EQ(kb::itemRecord(cells[0], cells[1], cells[2], cells[3], cells[4], &why).size(),
                  kb::RecordBytes)
            << why.toStdString();
        EXPECT_TRUE(units.contains(cells[3])) << line.toStdString();
        EXPECT_TRUE(majors.contains(cells[0].left(2))) << line.toStdString();
        EXPECT_TRUE(middles.contains(cells[0].left(4))) << line.toStdString();
        // Looked up before the insert; the other way round, every code would count as repeated.
        EXPECT_FALSE(items.contains(cells[0])) << "repeated " << cells[0].toStdString();
        items.insert(cells[0]);
    }
    // Without this, a source lacking its header line would skip the edition and city checks
    // unnoticed.
    EXPECT_TRUE(header);
    EXPECT_GE(items.size(), 200);

    // Every correspondence row maps an item of the sample file to a starter
    // basic price.
    const QStringList starter = column(basic, QStringLiteral("SELECT コード FROM D_基礎単価"));
    auto q = import.prepare(QStringLiteral("SELECT KbCode, VrkCode FROM 対照TB"));
    ASSERT_TRUE(q.ok());
    int mapped = 0;
    while (q->next()) {
        EXPECT_TRUE(items.contains(q->text(0))) << q->text(0).toStdString();
        EXPECT_TRUE(starter.contains(q->text(1))) << q->text(1).toStdString();
        ++mapped;
    }
    // An empty table would run the loop zero times and check nothing.
    EXPECT_GT(mapped, 0);
}
