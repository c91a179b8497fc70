/*
 * Tests writing a design's prices back to the unit price databases: basic and market prices go to
 * Tan.ktd, machine-loss values to Tan.jkd. Each test fills a document or a list of new prices,
 * calls the write-back, and then reads the files through separate connections, so it sees what was
 * really committed. Failures are provoked by a missing folder or by a trigger that refuses one
 * record. Calls working on a whole document report through message boxes, while the calls for one
 * database return their message in an argument.
 */
#include "design/core/VrkSekkeiComWriteBack.h"

#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "design/core/CVrkSekkei.h"
#include "platform/db/Database.h"
#include "tests/conditional/core/CorvanFixture.h"
#include "tests/pricelib/core/UnitPriceFixture.h"

#include <QDir>
#include <QMap>

#include <gtest/gtest.h>

namespace {

const QString Password = QStringLiteral("dozoruz");

// An entry of the design's own basic price list. The cost code decides which of the write-back
// switches covers it.
CVrkKisoTan basic(const QString& code, const QString& himoku, const QString& price)
{
    CVrkKisoTan entry;
    entry.kisotan.CODE = code;
    entry.kisotan.HimokuCode = himoku;
    entry.kisotan.tanka = price;
    return entry;
}

CGyo lossRow(const QString& code, const QString& unit, const QString& price)
{
    CGyo row;
    row.CODE = code;
    row.Tani = unit;
    row.tanka = price;
    return row;
}

// A sheet that counts as a market price: sakuseikubun 4 and a code in ShijoTankaCode. It carries a
// price for each side, so a test can tell which side was written.
CVrkTanka marketSheet(const QString& code, const QString& gen, const QString& hen)
{
    CVrkTanka sheet;
    sheet.sakuseikubun = 4;
    sheet.ShijoTankaCode = code;
    sheet.Gen.tanka = gen;
    sheet.Hen.tanka = hen;
    return sheet;
}

// A job's basic and conditional unit-price folders with a few stored prices:
// S0001 to S0004 in the current generation, S0001 also in generation 1, and
// three machines in the machine-loss table.
class WriteBackTest : public ::testing::Test
{
protected:
    // An assert in SetUp that fails keeps the test body from running, so the tests can rely on
    // both databases being there.
    void SetUp() override
    {
        kisotanfol = state.folders().workDir() + QStringLiteral("/Kisotan");
        corvanfol = state.folders().workDir() + QStringLiteral("/Corvan");
        QDir().mkpath(kisotanfol);
        QDir().mkpath(corvanfol);
        QString error;
        db::Database ktd =
            UnitPriceFixture::make(ktdPath(), {QStringLiteral("Tan.ktd.sql")}, Password, error);
        ASSERT_TRUE(ktd.isOpen()) << error.toStdString();
        // Prices of this table are text with thousands separators, which is why the tests expect
        // written prices in the same form. S0001 exists in two generations to show that the older
        // one is left alone.
        ASSERT_TRUE(
            ktd.executeScript(
                   QStringLiteral("INSERT INTO D_基礎単価 (単価管理番号, コード, 名称, 単価, 費目) "
                                  "VALUES (0, 'S0001', '生コン', '15,000', '01'), "
                                  "(1, 'S0001', '生コン', '14,000', '01'), "
                                  "(0, 'S0002', '普通作業員', '20,000', '02'), "
                                  "(0, 'S0003', '軽油', '120', '01'), "
                                  "(0, 'S0004', '鉄筋', '90,000', '01');"))
                .ok());
        db::Database jkd =
            CorvanFixture::make(jkdPath(), {QStringLiteral("Tan.jkd.sql")}, Password, error);
        ASSERT_TRUE(jkd.isOpen()) << error.toStdString();
        // The machine-loss columns hold whole numbers, one value for each operating hour and one
        // for each day of service.
        ASSERT_TRUE(jkd.executeScript(
                           QStringLiteral("INSERT INTO 損料算定表 (コード, 単位, 運転1時間換算値, "
                                          "供用1日換算値) VALUES ('QS0001', 'ｈ', 5000, 20000), "
                                          "('QS0002', '供用日', 0, 2370), "
                                          "('QS0003', '日', 17900, 12800);"))
                        .ok());

        // The write-back finds both databases through the folders in the document's title.
        doc.Title.kisotanfol = kisotanfol;
        doc.Title.corvanfol = corvanfol;
    }

    QString ktdPath() const { return kisotanfol + QStringLiteral("/Tan.ktd"); }
    QString jkdPath() const { return corvanfol + QStringLiteral("/Tan.jkd"); }

    // 単価 of every record of D_基礎単価 as "generation:code".
    QMap<QString, QString> basicPrices() const
    {
        QMap<QString, QString> prices;
        auto database = db::Database::open(ktdPath(), QStringLiteral(";pwd=") + Password);
        auto query =
            database->prepare(QStringLiteral("SELECT 単価管理番号, コード, 単価 FROM D_基礎単価"));
        while (query->next())
            prices.insert(QString::number(query->integer(0)) + u':' + query->text(1),
                          query->text(2));
        return prices;
    }

    // 運転1時間換算値 and 供用1日換算値 of a machine.
    std::pair<qint64, qint64> loss(const QString& code) const
    {
        auto database = db::Database::open(jkdPath(), QStringLiteral(";pwd=") + Password);
        auto query = database->prepare(QStringLiteral(
            "SELECT 運転1時間換算値, 供用1日換算値 FROM 損料算定表 WHERE コード = ?1"));
        query->bind(1, code);
        // A missing record gives -1 for both values, which no stored record of the fixture has.
        if (!query->next())
            return {-1, -1};
        return {query->integer(0), query->integer(1)};
    }

    // Makes the update of one code fail while others still work. RAISE(ABORT) undoes just the
    // failing statement and leaves the transaction open, so earlier updates disappear only if the
    // caller rolls back. SQLite reports this as a constraint error, result 19. The trigger name is
    // fixed, so a database can hold one such trigger at a time.
    void refuseUpdatesOf(const QString& path, const QString& table, const QString& code) const
    {
        auto database = db::Database::open(path, QStringLiteral(";pwd=") + Password);
        ASSERT_TRUE(database
                        ->executeScript(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON %1 "
                                                       "WHEN NEW.コード = '%2' BEGIN "
                                                       "SELECT RAISE(ABORT, 'refused'); END;")
                                            .arg(table, code))
                        .ok());
    }

    ProgramState state;
    ScriptedMessages messages;
    QString kisotanfol;
    QString corvanfol;
    CVrkSekkei doc;
};

TEST_F(WriteBackTest, BasicAndMarketPricesReplaceOnlyTheCurrentGenerationOfTheirSide)
{
    // Side 1 takes prices from the changed lists. The original side is filled with 1 throughout,
    // so a price of 1 in the database would reveal that the wrong side was read.
    doc.Sekkeikubun = 1;
    doc.KisoTanGen = {basic(QStringLiteral("S0001"), QStringLiteral("01"), QStringLiteral("1"))};
    doc.KisoTanHen = {
        basic(QStringLiteral("S0001"), QStringLiteral("01"), QStringLiteral("16500.5")),
        basic(QStringLiteral("S0002"), QStringLiteral("02"), QStringLiteral("21000")),
        basic(QStringLiteral("S0099"), QStringLiteral("01"), QStringLiteral("5"))};
    CVrkFol top;
    CVrkFol sub;
    sub.tanka = {
        marketSheet(QStringLiteral("S0004"), QStringLiteral("1"), QStringLiteral("95000"))};
    // A sheet with no market code: it has no record to go to and must not disturb the run.
    top.tanka = {marketSheet(QString(), QStringLiteral("1"), QStringLiteral("2"))};
    // Lists hold copies, so sub has to be complete before it goes into top, and top before it goes
    // into the document. The nesting shows that market sheets are also found in subfolders.
    top.fol = {sub};
    doc.fol = {top};

    // 資材 and market prices only: the labour price stays, the unknown code
    // is passed over.
    EXPECT_EQ(VrkSekkeiCom::UpdateJobTanka(doc, 1, 0, 0, 0, 0, 1, 0), 0);
    EXPECT_EQ(messages.count(), 0);
    // Of the six prices offered on side 1, two arrive: S0001 becomes 16,500.5 and S0004 becomes
    // 95,000, both with separators added. Generation 1 of S0001 keeps 14,000.
    const QMap<QString, QString> expected = {
        {QStringLiteral("0:S0001"), QStringLiteral("16,500.5")},
        {QStringLiteral("1:S0001"), QStringLiteral("14,000")},
        {QStringLiteral("0:S0002"), QStringLiteral("20,000")},
        {QStringLiteral("0:S0003"), QStringLiteral("120")},
        {QStringLiteral("0:S0004"), QStringLiteral("95,000")}};
    EXPECT_EQ(basicPrices(), expected);

    // Labour was switched off above, so S0002 still held 20,000; the call for its cost code alone
    // now writes it.
    EXPECT_EQ(VrkSekkeiCom::UpdateKisoTankaByHimoku(doc, QStringLiteral("02")), 0);
    EXPECT_EQ(basicPrices().value(QStringLiteral("0:S0002")), QStringLiteral("21,000"));
}

// An empty or unreadable price is passed over and is not an error: the result is 0 and the stored
// price stays. It must not end up as a 0 in the database.
TEST_F(WriteBackTest, PricesThatAreNoNumberAreNotWritten)
{
    doc.KisoTanGen = {basic(QStringLiteral("S0001"), QStringLiteral("01"), QString()),
                      basic(QStringLiteral("S0003"), QStringLiteral("01"), QStringLiteral("abc"))};
    doc.fol = {CVrkFol()};
    doc.fol[0].tanka = {marketSheet(QStringLiteral("S0004"), QString(), QString())};
    // Every switch is on, so the prices stay because of their content and not because their kind
    // was left out.
    EXPECT_EQ(VrkSekkeiCom::UpdateJobTanka(doc, 1, 1, 1, 1, 1, 1, 1), 0);
    EXPECT_EQ(basicPrices().value(QStringLiteral("0:S0001")), QStringLiteral("15,000"));
    EXPECT_EQ(basicPrices().value(QStringLiteral("0:S0003")), QStringLiteral("120"));
    EXPECT_EQ(basicPrices().value(QStringLiteral("0:S0004")), QStringLiteral("90,000"));

    QString message;
    // The call for a single code follows the same rule.
    EXPECT_EQ(
        VrkSekkeiCom::UpdateKisoTankaInDB(kisotanfol, QStringLiteral("S0003"), QString(), message),
        0);
    EXPECT_EQ(basicPrices().value(QStringLiteral("0:S0003")), QStringLiteral("120"));
}

// Rows from all construction prices are gathered first, and the highest price for each pair of
// code and unit is written. For QS0001 the hourly prices 2800, 3000 and 2900 leave 3000. The unit
// selects the column: an hour unit the hourly value, a day unit the daily one; the other column
// stays.
TEST_F(WriteBackTest, MachineLossKeepsTheHighestPriceOfEachCodeAndUnit)
{
    CVrkSekouTan first;
    first.Sekou.gyo = {
        lossRow(QStringLiteral("QS0001"), QStringLiteral("ｈ"), QStringLiteral("2800")),
        lossRow(QStringLiteral("S0001"), QStringLiteral("m3"), QStringLiteral("1")),
        lossRow(QStringLiteral("QS0002"), QStringLiteral("供用日"), QStringLiteral("2500.5")),
        lossRow(QStringLiteral("QS0003"), QStringLiteral("日"), QStringLiteral("18001.5"))};
    CVrkSekouTan second;
    // Same unit in another width and case: one pair, and the lower price of
    // the later row is passed over.
    second.Sekou.gyo = {
        lossRow(QStringLiteral("QS0001"), QStringLiteral("H"), QStringLiteral("3000")),
        lossRow(QStringLiteral("QS0001"), QStringLiteral("h"), QStringLiteral("2900"))};
    doc.SekouTanGen = {first, second};

    EXPECT_EQ(VrkSekkeiCom::UpdateJktSonryo(doc), 0);
    // The daily value of 20000 is untouched, because the unit was hours.
    EXPECT_EQ(loss(QStringLiteral("QS0001")), std::make_pair(qint64(3000), qint64(20000)));
    // Whole-number columns: halves go to the even number.
    EXPECT_EQ(loss(QStringLiteral("QS0002")), std::make_pair(qint64(0), qint64(2500)));
    // 18001.5 goes up to 18002, again the even neighbour.
    EXPECT_EQ(loss(QStringLiteral("QS0003")), std::make_pair(qint64(17900), qint64(18002)));

    QString message;
    // A longer unit text naming hours also selects the hourly column, and a thousands separator in
    // the price is accepted.
    EXPECT_EQ(VrkSekkeiCom::UpdateSonryoKansanInDB(corvanfol, QStringLiteral("QS0003"),
                                                   QStringLiteral("運転時間"),
                                                   QStringLiteral("1,234"), message),
              0);
    EXPECT_EQ(loss(QStringLiteral("QS0003")), std::make_pair(qint64(1234), qint64(18002)));
    // A unit that names both hours and days writes the price to both columns.
    EXPECT_EQ(VrkSekkeiCom::UpdateSonryoKansanInDB(corvanfol, QStringLiteral("QS0003"),
                                                   QStringLiteral("時間日"), QStringLiteral("7"),
                                                   message),
              0);
    EXPECT_EQ(loss(QStringLiteral("QS0003")), std::make_pair(qint64(7), qint64(7)));
    // A figure that is too large is an error with its own result, 6, unlike text that is no
    // number, which is passed over with 0. The record keeps its values.
    EXPECT_EQ(VrkSekkeiCom::UpdateSonryoKansanInDB(corvanfol, QStringLiteral("QS0003"),
                                                   QStringLiteral("日"), QStringLiteral("1e12"),
                                                   message),
              6);
    EXPECT_EQ(loss(QStringLiteral("QS0003")), std::make_pair(qint64(7), qint64(7)));
}

// The refused record comes second in both lists, so a first update has already succeeded when the
// failure occurs. The unchanged databases therefore prove a rollback and not just an early stop.
TEST_F(WriteBackTest, AFailureRollsBackEveryWriteOfTheCall)
{
    doc.KisoTanGen = {basic(QStringLiteral("S0001"), QStringLiteral("01"), QStringLiteral("1")),
                      basic(QStringLiteral("S0003"), QStringLiteral("01"), QStringLiteral("2"))};
    CVrkSekouTan sekou;
    sekou.Sekou.gyo = {
        lossRow(QStringLiteral("QS0001"), QStringLiteral("ｈ"), QStringLiteral("1")),
        lossRow(QStringLiteral("QS0003"), QStringLiteral("日"), QStringLiteral("2"))};
    doc.SekouTanGen = {sekou};
    // Taken before the first call and compared after both failures.
    const QMap<QString, QString> before = basicPrices();

    refuseUpdatesOf(ktdPath(), QStringLiteral("D_基礎単価"), QStringLiteral("S0003"));
    // The result is the database's own error number, and its text is part of the message shown.
    EXPECT_EQ(VrkSekkeiCom::UpdateKisoTankaByHimoku(doc, QStringLiteral("01")), 19);
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("基礎単価更新"));
    EXPECT_TRUE(
        messages.lastPrompt().startsWith(QStringLiteral("基礎単価が更新できませんでした\r\n\r\n")));
    EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("refused")));
    EXPECT_EQ(basicPrices(), before);

    // A failing machine-loss step takes the basic prices written before it
    // back as well.
    auto database = db::Database::open(ktdPath(), QStringLiteral(";pwd=") + Password);
    // Allows basic prices to be written again, so that the next call fails in the machine-loss
    // step and not before it.
    ASSERT_TRUE(database->execute(QStringLiteral("DROP TRIGGER refuse")).ok());
    database->close();
    refuseUpdatesOf(jkdPath(), QStringLiteral("損料算定表"), QStringLiteral("QS0003"));
    messages.clear();
    // Switches on the first cost code and the machine loss. The two kinds lie in different files,
    // so the basic prices may be committed only after the machine-loss step has succeeded.
    EXPECT_EQ(VrkSekkeiCom::UpdateJobTanka(doc, 1, 0, 0, 0, 0, 0, 1), 19);
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("条件単価の機械損料更新"));
    EXPECT_TRUE(messages.lastPrompt().startsWith(
        QStringLiteral("条件単価の機械損料が更新できませんでした\r\n\r\n")));
    EXPECT_EQ(basicPrices(), before);
    // QS0001 was updated before QS0003 was refused, and has its old values again.
    EXPECT_EQ(loss(QStringLiteral("QS0001")), std::make_pair(qint64(5000), qint64(20000)));
}

// Opening fails with -2, which differs from the positive error numbers of a refused update.
TEST_F(WriteBackTest, MissingDatabaseStopsTheWriteBackBeforeAnyLaterStep)
{
    doc.KisoTanGen = {basic(QStringLiteral("S0001"), QStringLiteral("02"), QStringLiteral("1"))};
    CVrkSekouTan sekou;
    sekou.Sekou.gyo = {
        lossRow(QStringLiteral("QS0001"), QStringLiteral("ｈ"), QStringLiteral("1"))};
    doc.SekouTanGen = {sekou};
    // This folder is never created, so Tan.ktd cannot be opened there. The conditional folder
    // stays valid, so the machine-loss step could work if it were reached.
    doc.Title.kisotanfol = state.folders().workDir() + QStringLiteral("/Nowhere");

    // Nothing switched on opens nothing.
    EXPECT_EQ(VrkSekkeiCom::UpdateJobTanka(doc, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(messages.count(), 0);

    // The second switch covers cost code 02, the one used for S0001 here. The machine loss is
    // switched on as well, and the unchanged QS0001 below shows that it was not started.
    EXPECT_EQ(VrkSekkeiCom::UpdateJobTanka(doc, 0, 1, 0, 0, 0, 0, 1), -2);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("基礎単価更新"));
    EXPECT_TRUE(
        messages.lastPrompt().startsWith(QStringLiteral("基礎単価ファイルが開けません\r\n\r\n")));
    // The prompt must be longer than its fixed opening, that is, it also has to give a reason.
    EXPECT_GT(messages.lastPrompt().size(),
              QStringLiteral("基礎単価ファイルが開けません\r\n\r\n").size());
    EXPECT_EQ(messages.shown().last().icon, msg::Icon::Critical);
    EXPECT_EQ(loss(QStringLiteral("QS0001")), std::make_pair(qint64(5000), qint64(20000)));

    QString message;
    // The missing folder is passed here as the conditional one. This call reports through its
    // argument and opens no message box, so the count below stays at 1.
    EXPECT_EQ(VrkSekkeiCom::UpdateSonryoKansanInDB(doc.Title.kisotanfol, QStringLiteral("QS0001"),
                                                   QStringLiteral("ｈ"), QStringLiteral("1"),
                                                   message),
              -2);
    EXPECT_TRUE(message.startsWith(QStringLiteral("条件単価ファイルが開けません\r\n\r\n")));
    EXPECT_EQ(messages.count(), 1);
}

// The lines hold code, unit and price. They are written without regard to the cost codes or sides
// of the document, which supplies just the folders. Basic and market lines go to one database,
// machine-loss lines to the other, and both are committed or neither is.
TEST_F(WriteBackTest, NewPricesGoInAsGivenAndAFailureAnywhereKeepsBothDatabases)
{
    VrkSekkeiCom::NewTanka lines;
    // S0099 is not in the database; the successful call further down passes over it and still
    // returns 0.
    lines.kiso = {{QStringLiteral("S0002"), QString(), QStringLiteral("21,500")},
                  {QStringLiteral("S0099"), QString(), QStringLiteral("1")}};
    lines.shijo = {{QStringLiteral("S0004"), QString(), QStringLiteral("91000.25")}};
    // A full-width unit counts as its half-width letter.
    lines.sonryo = {{QStringLiteral("QS0001"), QStringLiteral("ｈ"), QStringLiteral("5,100")},
                    {QStringLiteral("QS0002"), QStringLiteral("供用日"), QStringLiteral("2400")}};
    const QMap<QString, QString> before = basicPrices();

    // QS0002 is the last line, so the basic, market and first machine-loss updates come before the
    // failure and have to be taken back.
    refuseUpdatesOf(jkdPath(), QStringLiteral("損料算定表"), QStringLiteral("QS0002"));
    EXPECT_EQ(VrkSekkeiCom::UpdateNewTanka(doc, lines), 19);
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("条件単価の機械損料更新"));
    EXPECT_EQ(basicPrices(), before);
    EXPECT_EQ(loss(QStringLiteral("QS0001")), std::make_pair(qint64(5000), qint64(20000)));

    // A failing market line is the market's failure.
    refuseUpdatesOf(ktdPath(), QStringLiteral("D_基礎単価"), QStringLiteral("S0004"));
    messages.clear();
    EXPECT_EQ(VrkSekkeiCom::UpdateNewTanka(doc, lines), 19);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("市場単価更新"));
    EXPECT_TRUE(
        messages.lastPrompt().startsWith(QStringLiteral("市場単価が更新できませんでした\r\n\r\n")));
    EXPECT_EQ(basicPrices(), before);

    // With both triggers gone, the same lines are written again; nothing left over from the failed
    // calls may stand in the way.
    for (const QString& path : {ktdPath(), jkdPath()}) {
        auto database = db::Database::open(path, QStringLiteral(";pwd=") + Password);
        ASSERT_TRUE(database->execute(QStringLiteral("DROP TRIGGER refuse")).ok());
    }
    messages.clear();
    EXPECT_EQ(VrkSekkeiCom::UpdateNewTanka(doc, lines), 0);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(basicPrices().value(QStringLiteral("0:S0002")), QStringLiteral("21,500"));
    // Decimals are kept as given and the separator is added: 91000.25 becomes 91,000.25. The
    // machine-loss value 5,100 is stored as the whole number 5100.
    EXPECT_EQ(basicPrices().value(QStringLiteral("0:S0004")), QStringLiteral("91,000.25"));
    EXPECT_EQ(basicPrices().value(QStringLiteral("1:S0001")), QStringLiteral("14,000"));
    EXPECT_EQ(loss(QStringLiteral("QS0001")), std::make_pair(qint64(5100), qint64(20000)));
    EXPECT_EQ(loss(QStringLiteral("QS0002")), std::make_pair(qint64(0), qint64(2400)));

    // Nothing to write opens nothing: a missing folder does not matter.
    doc.Title.kisotanfol = state.folders().workDir() + QStringLiteral("/Nowhere");
    // Empty lists succeed even though the basic price folder cannot be opened.
    EXPECT_EQ(VrkSekkeiCom::UpdateNewTanka(doc, {}), 0);
    EXPECT_EQ(messages.count(), 0);
}

// Tests the calls that take a list for a single database. They share one transaction for the list,
// so S0001, written before the refused S0003, returns to its old price.
TEST_F(WriteBackTest, ListsForOneDatabaseAreOneTransaction)
{
    const QMap<QString, QString> before = basicPrices();
    refuseUpdatesOf(ktdPath(), QStringLiteral("D_基礎単価"), QStringLiteral("S0003"));
    QString message;
    EXPECT_EQ(VrkSekkeiCom::UpdateKisoTankaInDB(
                  kisotanfol,
                  {{QStringLiteral("S0001"), QString(), QStringLiteral("1")},
                   {QStringLiteral("S0003"), QString(), QStringLiteral("2")}},
                  message),
              19);
    EXPECT_TRUE(message.contains(QStringLiteral("refused")));
    EXPECT_EQ(basicPrices(), before);

    // The two lines have different units: H writes the hourly value of QS0001, 日 the daily value
    // of QS0003, and each record keeps its other value.
    EXPECT_EQ(VrkSekkeiCom::UpdateSonryoKansanInDB(
                  corvanfol,
                  {{QStringLiteral("QS0001"), QStringLiteral("H"), QStringLiteral("4000")},
                   {QStringLiteral("QS0003"), QStringLiteral("日"), QStringLiteral("9000")}},
                  message),
              0);
    EXPECT_EQ(loss(QStringLiteral("QS0001")), std::make_pair(qint64(4000), qint64(20000)));
    EXPECT_EQ(loss(QStringLiteral("QS0003")), std::make_pair(qint64(17900), qint64(9000)));
    // Neither the refused list nor the accepted one opened a message box; showing the returned
    // text is left to the caller.
    EXPECT_EQ(messages.count(), 0);
}

} // namespace
