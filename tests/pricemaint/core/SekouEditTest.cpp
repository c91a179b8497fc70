/*
 * Tests the rules for the rows of a unit price and the session in which such prices are edited.
 * The row tests call SekouRows on small hand-made lists and check when a deletion or move is
 * refused, what a new or replaced row holds and how typed figures are read. The session tests open
 * the top of a chain of prices, go down into the prices it uses and come back, each step back
 * recalculating the price it returns to. The calculation depends on the kit from setCalculationKit
 * and on the depth limit gKit.dep, which one test changes.
 */
#include "../SekouFixture.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "design/core/CVrkSekkei.h"
#include "pricemaint/core/SekouEditSession.h"
#include "pricemaint/core/SekouRows.h"

#include <gtest/gtest.h>

namespace {

using designfixture::jobRow;

// An empty siki makes a row that refers to nothing; the other arguments stay fixed, so the rows
// differ only by code and formula.
CGyo formulaRow(const QString& code, const QString& siki)
{
    return jobRow(code, QStringLiteral("1"), QString(), siki);
}

// Rows count from 1. Deleting row n closes the gap: a number below n still means the same row, n
// itself loses its row, and a higher number would point one row too far (after row 1 goes, #3
// would mean the old row 4). A code reference blocks only if it names the deleted row's code. The
// deleted row's own formula does not count, as it goes with the row.
TEST(SekouRowsTest, DeleteIsRefusedWhileAFormulaNeedsTheRowWhereItStands)
{
    struct Case
    {
        const char* what;
        QList<CGyo> rows;
        int row;
        bool refused;
    };
    const QString k = QStringLiteral("<K>");
    const QList<Case> cases = {
        {"the last row, referred to by its own formula only",
         {formulaRow("T1", ""), formulaRow("", k + "#1_K+#2_T|")},
         2,
         false},
        {"a reference to an earlier row stays true",
         {formulaRow("T1", ""), formulaRow("T2", ""), formulaRow("", k + "#1_K|")},
         2,
         false},
        {"the row itself by number",
         {formulaRow("T1", ""), formulaRow("T2", ""), formulaRow("", k + "#2_K|")},
         2,
         true},
        {"a later row moves up under the reference",
         {formulaRow("T1", ""), formulaRow("T2", ""), formulaRow("T3", ""),
          formulaRow("", k + "#3_T|")},
         1,
         true},
        {"by code, any ending and letter case",
         {formulaRow("T1", ""), formulaRow("", k + "$t1_t*2|")},
         1,
         true},
        {"a longer code is not the row's",
         {formulaRow("T1", ""), formulaRow("", k + "$T10_K|")},
         1,
         false},
        {"the row's own formula never blocks it",
         {formulaRow("", k + "#1_K|"), formulaRow("T2", "")},
         1,
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SekouRows::deleteRefused(c.rows, c.row), c.refused) << c.what;
}

// Both numbers mean other rows after the move, so a reference to either one refuses it, while a
// code goes along with its row. The partner counts as another row: with row 2 and partner 3, the
// #2_S in row 3 refuses the move.
TEST(SekouRowsTest, MoveIsRefusedWhileAnotherRowCountsOnEitherNumber)
{
    struct Case
    {
        const char* what;
        QList<CGyo> rows;
        int row;
        int partner;
        bool refused;
    };
    const QString k = QStringLiteral("<K>");
    const QList<Case> cases = {
        {"nothing refers by number",
         {formulaRow("T1", ""), formulaRow("T2", ""), formulaRow("", k + "$T1_K|")},
         2,
         1,
         false},
        {"another row refers to the partner",
         {formulaRow("T1", ""), formulaRow("T2", ""), formulaRow("", k + "#1_K|")},
         2,
         1,
         true},
        {"another row refers to the moved row",
         {formulaRow("T1", ""), formulaRow("T2", ""), formulaRow("", k + "#2_S|")},
         2,
         3,
         true},
        {"a row referring to itself may move",
         {formulaRow("T1", ""), formulaRow("", k + "#2_S|")},
         2,
         1,
         false},
        {"#13 is neither row 1 nor row 3",
         {formulaRow("T1", ""), formulaRow("T2", ""), formulaRow("T3", ""),
          formulaRow("", k + "#13_K|")},
         1,
         2,
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SekouRows::moveRefused(c.rows, c.row, c.partner), c.refused) << c.what;
}

// The first argument picks the kind of row. Kinds 3 and 4 are filled here from fixed defaults; 1
// and 7 return false, so a caller must check the result before it uses the row. The same CGyo is
// passed again, so the second call also has to overwrite what the first one left.
TEST(SekouRowsTest, RowsMadeWithoutAPickedPriceCarryTheirDefaults)
{
    CGyo row;
    ASSERT_TRUE(SekouRows::makeRow(3, QStringLiteral("A1"), row));
    EXPECT_EQ(row.Name, u"諸雑費");
    EXPECT_EQ(row.Tani, u"式");
    EXPECT_EQ(row.amount, u"1");
    EXPECT_EQ(row.siki, u"<K>\\4|");
    EXPECT_EQ(row.Attrib, -1);
    EXPECT_EQ(row.pCode, u"A1");
    ASSERT_TRUE(SekouRows::makeRow(4, QStringLiteral("A1"), row));
    EXPECT_EQ(row.Name, u"自由入力");
    EXPECT_EQ(row.Tani, u"m");
    EXPECT_EQ(row.amount, u"0");
    EXPECT_EQ(row.tanka, u"0");
    EXPECT_FALSE(SekouRows::makeRow(1, QStringLiteral("A1"), row));
    EXPECT_FALSE(SekouRows::makeRow(7, QStringLiteral("A1"), row));
}

TEST(SekouRowsTest, SearchedPriceReplacesTheRowAndItsCodeReferencesBecomeRowNumbers)
{
    CSekou sekou;
    sekou.gyo = {formulaRow("T1", "<S>#2_S|"), formulaRow("Z5", ""),
                 formulaRow("", "<K>$z5_K+$Z5_T+$Z55_K|")};
    // Thirty characters of two bytes each in the Japanese code page are 60 bytes; the limit of 50
    // leaves 25 characters.
    const QString longName(30, QChar(u'あ'));
    SekouRows::replaceBySearched(sekou, 2,
                                 {longName, QStringLiteral("規格"), QStringLiteral("m3"),
                                  QStringLiteral("1,250"), QStringLiteral("摘要")});
    const CGyo& g = sekou.gyo[1];
    EXPECT_TRUE(g.CODE.isEmpty());
    EXPECT_EQ(g.Attrib, -1);
    EXPECT_EQ(g.Name, QString(25, QChar(u'あ'))) << "cut to 50 bytes";
    EXPECT_EQ(g.Tani, u"m3");
    EXPECT_EQ(g.tanka, u"1,250");
    EXPECT_TRUE(g.siki.isEmpty());
    // The replaced row has lost its code, so a reference by code would no longer find it. $z5_K
    // and $Z5_T therefore become #2_K and #2_T whatever their letter case, while $Z55 names a
    // different code and stays.
    EXPECT_EQ(sekou.gyo[2].siki, u"<K>#2_K+#2_T+$Z55_K|");
    // A reference by number needs no rewriting, because the new price stands in the same row 2.
    EXPECT_EQ(sekou.gyo[0].siki, u"<S>#2_S|");

    struct Case
    {
        const char* code;
        const char* name;
        bool allowed;
    };
    // Where there is a code, the code decides: T001 and QS0001 may be replaced by a search, A001
    // may not. Two rows without a code differ only by name, so there the name has to decide.
    for (const Case& c : {Case{"T001", "労務", true}, Case{"QS0001", "損料", true},
                          Case{"", "自由入力", true}, Case{"A001", "施工", false},
                          Case{"", "諸雑費", false}}) {
        CGyo row = jobRow(QString::fromUtf8(c.code), QStringLiteral("1"));
        row.Name = QString::fromUtf8(c.name);
        EXPECT_EQ(SekouRows::searchAllowed(row), c.allowed) << c.code << c.name;
    }
}

TEST(SekouRowsTest, FiguresTypedOrShownFollowTheDefaults)
{
    ProgramState state;
    designfixture::setCalculationKit();
    struct Price
    {
        const char* total;
        const char* base;
        const char* price;
    };
    // The price is the total divided by the base quantity, 1,000 / 4 = 250. A base of 0 gives 0
    // instead of a division, but an empty total or base leaves the price empty.
    for (const Price& p : {Price{"1,000", "4", "250"}, Price{"1,000", "0", "0"},
                           Price{"", "4", ""}, Price{"1,000", "", ""}})
        EXPECT_EQ(SekouRows::unitPrice(QString::fromUtf8(p.total), QString::fromUtf8(p.base)),
                  QString::fromUtf8(p.price))
            << p.total << " / " << p.base;

    // Typed figures are read as every typed figure is: whole yen for a
    // price, three decimals for a quantity; what cannot be read or held is
    // named and kept as typed; an empty box stays empty.
    struct Entry
    {
        const char* typed;
        const char* price;
        const char* quantity;
        const char* refusal;
    };
    // A price is cut downwards and not towards zero: 1234.9 gives 1,234 but -0.5 gives -1.
    // 1.23456e3 is 1234.56, whose fraction only the quantity keeps. An exponent sign without
    // digits, as in 2.5E+, makes the whole text unreadable.
    for (const Entry& e :
         {Entry{"1234.9", "1,234", "1,234.9", ""}, Entry{"12,000", "12,000", "12,000", ""},
          Entry{"-0.5", "-1", "-0.5", ""}, Entry{"１２．５", "12", "12.5", ""},
          Entry{"1.23456e3", "1,234", "1,234.56", ""}, Entry{"2.5E+2", "250", "250", ""},
          Entry{"", "", "", ""}, Entry{"abc", "abc", "abc", "が数値ではありません"},
          Entry{"2.5E+", "2.5E+", "2.5E+", "が数値ではありません"},
          Entry{"99999999999999999", "99999999999999999", "99999999999999999", "が大きすぎます"}}) {
        const QString typed = QString::fromUtf8(e.typed);
        // The label opens the refusal text, so the same typed text is refused under the name of
        // the box it stands in.
        const SekouRows::Entry price = SekouRows::priceEntry(typed, QStringLiteral("単価"));
        const SekouRows::Entry quantity = SekouRows::quantityEntry(typed, QStringLiteral("数量"));
        EXPECT_EQ(price.shown, QString::fromUtf8(e.price)) << e.typed;
        EXPECT_EQ(quantity.shown, QString::fromUtf8(e.quantity)) << e.typed;
        const QString refusal = QString::fromUtf8(e.refusal);
        EXPECT_EQ(price.refusal.isEmpty(), refusal.isEmpty()) << e.typed;
        if (!refusal.isEmpty()) {
            EXPECT_TRUE(price.refusal.startsWith(QStringLiteral("単価") + refusal)) << e.typed;
            EXPECT_TRUE(quantity.refusal.startsWith(QStringLiteral("数量") + refusal)) << e.typed;
        }
    }
    // 2.5 x 1,001 is 2,502.5, and the amount is the whole number 2,502.
    EXPECT_EQ(SekouRows::amount(QStringLiteral("2.5"), QStringLiteral("1,001")).value(), u"2,502");
    // An empty quantity still yields a value, the empty text; a result that is too large yields no
    // value at all, so callers can tell the two apart.
    EXPECT_TRUE(SekouRows::amount(QString(), QStringLiteral("10")).value().isEmpty());
    // An amount Currency cannot hold is no amount, never 0.
    EXPECT_FALSE(SekouRows::amount(QStringLiteral("10"), QStringLiteral("92,233,720,368,548")));
    // Currency ends at 922,337,203,685,477.5807. Ten times 92,233,720,368,547 ends in 685,470 and
    // fits; with 548 the product ends in 685,480 and does not.
    EXPECT_EQ(SekouRows::amount(QStringLiteral("10"), QStringLiteral("92,233,720,368,547")).value(),
              u"922,337,203,685,470");
}

// The document holds a chain in which price 1 uses price 2 and price 2 uses price 3. Price 3 is
// 100 times the amount in its first row, 300 at the start; price 2 takes it twice, 600; price 1
// adds 100 times its own first amount. The expected figures below follow from this.
class SekouSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        designfixture::setCalculationKit();
        prices.setFolders(doc);
        sekoufixture::fillChain(doc);
    }

    // Has to stand before prices, whose initializer asks it for the work folder; members are built
    // in the order of declaration.
    ProgramState state;
    ScriptedMessages messages;
    designfixture::PriceFolder prices{state.folders().workDir()};
    CVrkSekkei doc;
};

// open takes the index of the price and its starting level. jumpTo takes the index to show and the
// row being left, which back hands out again, last in, first out: the jumps leave rows 2 and 1, so
// the way back gives 1 and then 2.
TEST_F(SekouSessionTest, JumpsDownAndBackReturnToTheFirstPriceAndRow)
{
    SekouEditSession session;
    session.open(doc, 1, 2);
    QList<int> levels = {session.currentLevel()};
    session.jumpTo(2, 2);
    levels << session.currentLevel();
    session.jumpTo(3, 1);
    levels << session.currentLevel();
    // Changed at the bottom of the chain, so the step back has to carry it up: 5 x 100 = 500 for
    // price 3, twice that for price 2.
    session.shown().Sekou.gyo[0].amount = QStringLiteral("5");
    int row = 0;
    ASSERT_EQ(session.back(row), 0);
    levels << session.currentLevel();
    EXPECT_EQ(row, 1);
    EXPECT_EQ(session.currentIndex(), 2);
    EXPECT_EQ(session.shown().Sekou.tanka, u"1000") << "A2 is recalculated with A3's 500";
    ASSERT_EQ(session.back(row), 0);
    levels << session.currentLevel();
    EXPECT_EQ(row, 2);
    EXPECT_EQ(session.currentIndex(), 1);
    EXPECT_EQ(levels, (QList<int>{2, 3, 4, 3, 2}));
    EXPECT_EQ(session.back(row), -1) << "no history left";
    EXPECT_EQ(doc.SekouTanGen[2].Sekou.gyo[0].amount, u"3") << "the caller's document waits";
}

TEST_F(SekouSessionTest, CommitCopiesOnlyAfterTheRecalculationSucceeded)
{
    SekouEditSession session;
    session.open(doc, 1, 2);
    session.shown().Sekou.gyo[0].amount = QStringLiteral("4");

    // From level 3 the chain A2 -> A3 passes a depth of 3.
    session.jumpTo(2, 1);
    session.jumpTo(3, 1);
    // The step back recalculates price 2 at level 3, and price 3 below it lies at level 4, one
    // beyond this limit.
    VrkDec::gKit.dep = 3;
    CVrkSekkei caller = doc;
    int row = 0;
    EXPECT_NE(session.back(row), 0);
    EXPECT_EQ(session.work().Func_errmsg(), u"施工単価の階層が深すぎます");
    EXPECT_EQ(session.currentLevel(), 4) << "a failed back stays where it is";
    // With room again the same call succeeds, so the failed one did not use up the history. The
    // two steps lead from price 3 to 2 and from 2 to 1.
    VrkDec::gKit.dep = 8;
    ASSERT_EQ(session.back(row), 0);
    ASSERT_EQ(session.back(row), 0);

    // Price 1 is shown at level 2 and the chain goes on below it, so the recalculation inside
    // commit fails before anything is copied and the caller keeps its amount of 1.
    VrkDec::gKit.dep = 2;
    EXPECT_NE(session.commit(caller), 0);
    EXPECT_EQ(caller.SekouTanGen[0].Sekou.gyo[0].amount, u"1");
    VrkDec::gKit.dep = 8;
    ASSERT_EQ(session.commit(caller), 0);
    EXPECT_EQ(caller.SekouTanGen[0].Sekou.gyo[0].amount, u"4");
    EXPECT_EQ(caller.SekouTanGen[0].Sekou.tanka, u"1000") << "400 + 600 from A2";
    session.shown().Sekou.Name = QStringLiteral("後で");
    EXPECT_EQ(caller.SekouTanGen[0].Sekou.Name, u"施工A1") << "the copies share nothing";
}

TEST_F(SekouSessionTest, ComputingThePriceAloneKeepsTheRowsWhenAFormulaFails)
{
    SekouEditSession session;
    session.open(doc, 3, 2);
    // Gives price 3 its 300 first, so that the failed calculation below has a figure to keep.
    ASSERT_EQ(session.recalcShown(), 0);
    // There is no row 9, so this formula cannot be worked out. The 2 rows expected after the
    // failure are the original one and this one: the calculation must not drop what was entered.
    session.shown().Sekou.gyo.append(formulaRow("", "<K>#9_K|"));
    EXPECT_NE(session.calcShownAlone(), 0);
    EXPECT_EQ(session.shown().Sekou.gyo.size(), 2);
    EXPECT_EQ(session.shown().Sekou.tanka, u"300");
    session.shown().Sekou.gyo.removeLast();
    session.shown().Sekou.gyo[0].amount = QStringLiteral("4");
    ASSERT_EQ(session.calcShownAlone(), 0);
    EXPECT_EQ(session.shown().Sekou.tanka, u"400");
}

} // namespace
