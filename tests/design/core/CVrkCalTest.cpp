/*
 * Tests CVrkCal, which works out row formulas: references are written out as amounts in Suuti,
 * then the figure is calculated, rounded and formatted into Kekka. Input and output go through a
 * RowFormulaRecord, by default the global gSikiCal, so a test fills the rows, sets the formula and
 * then calls Siki_Keisan2. Digits and rounding come from the global VrkDec::gKit, which the
 * fixture sets before and restores after each test. CalcRows does the same for a whole sheet and
 * hands each result to a callback before going on.
 */
#include "design/core/CVrkCal.h"

#include "ScriptedMessages.h"
#include "job/core/CVrkKiteiIO.h"
#include "job/core/VrkDec.h"
#include "platform/vb/VbNumber.h"

#include <gtest/gtest.h>

namespace {

// value() expects a conversion that worked, so the numbers given here have to lie within
// Currency's range.
vb::Currency cur(double v)
{
    return vb::CCur(v).value();
}

// gKit with its digits and rounding type, the formats derived as at start-up;
// put back as it was afterwards.
class CVrkCalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before setKit overwrites it, as gKit is shared by the whole test program.
        saved_ = VrkDec::gKit;
        gSikiCal = RowFormulaRecord();
        setKit(2, 0, 0, 0);
    }
    void TearDown() override
    {
        VrkDec::gKit = saved_;
        gSikiCal = RowFormulaRecord();
    }

    static void setKit(qint32 sketa, qint32 tketa, qint32 kketa, qint32 hstype)
    {
        VrkDec::gKit.sketa = sketa;
        VrkDec::gKit.tketa = tketa;
        VrkDec::gKit.kketa = kketa;
        VrkDec::gKit.hstype = hstype;
        // Comes after the four fields because it derives the formats and the rounding addend HsAdd
        // from them.
        CVrkKiteiIO::SetFormat();
    }

    // The caller's steps for one row: the rows of the sheet, the formula, the
    // call.
    static void fill(RowFormulaRecord& r, const QList<double>& amounts)
    {
        ASSERT_TRUE(r.setRowCount(static_cast<qint32>(amounts.size())));
        // Rows count from 1 and the list from 0. With quantity 1 the unit price and the row amount
        // are the same number.
        for (qint32 n = 1; n <= r.GyoCnt(); ++n)
            r.setRow(n, {QString(), QString(), cur(1), cur(amounts[n - 1]), cur(amounts[n - 1])});
        r.CalOK = true;
    }
    static void formula(RowFormulaRecord& r, qint32 gyoNo, const QString& stored)
    {
        // Splits a text such as "<K>#1_K|" into its kind and its body. The old outputs are cleared
        // so that a check cannot pass on the result of the case before.
        const StoredRowFormula f = splitStoredRowFormula(stored);
        r.GyoNo = gyoNo;
        r.KeiKbn = f.kind;
        r.Siki = f.body;
        r.Suuti.clear();
        r.Kekka.clear();
    }

private:
    KiteiRec saved_;
};

} // namespace

TEST_F(CVrkCalTest, EvaluatesTheProgramRecordWithTheDefaults)
{
    ScriptedMessages messages;
    // The four rows above row 5 add up to 12345. The rounding forms give the difference to a round
    // sum: ?10? gives 5 for 12350, ?1000> gives -345 for 12000, and \3 gives 55 for 12400, three
    // significant digits.
    fill(gSikiCal, {10000, 2000, 300, 45, 0});
    gSikiCal.Ksuryo = 1;
    CVrkCal cal;
    // In suuti each reference is replaced by a blank and its amount, so #3_K*0.75 becomes "
    // 300*0.75"; a body without references is copied as it is. A bracket left open still
    // evaluates, as (2 + 3 gives 5.
    struct Case
    {
        const char* stored;
        const char* suuti;
        const char* kekka;
    } const cases[] = {
        {"<K>?10?|", " ", "5"},
        {"<K>?1000>|", " ", "-345"},
        {"<K>\\3|", "55", "55"},
        {"<K>#3_K*0.75|", " 300*0.75", "225"},
        {"<K>&_K/2|", " 12345/2", "6,173"}, // half up
        {"<S>#4_K/7|", " 45/7", "6.43"},
        {"<K>(2 + 3|", "(2 + 3", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        formula(gSikiCal, 5, QString::fromUtf8(c.stored));
        cal.Siki_Keisan2();
        EXPECT_TRUE(gSikiCal.CalOK);
        EXPECT_EQ(gSikiCal.Suuti, QString::fromUtf8(c.suuti));
        EXPECT_EQ(gSikiCal.Kekka, QString::fromUtf8(c.kekka));
    }
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CVrkCalTest, RoundsByTheDefaultsAsTheyStandAtEachCall)
{
    ScriptedMessages messages;
    fill(gSikiCal, {100});
    CVrkCal cal;
    formula(gSikiCal, 1, "<K>100.0001|");
    cal.Siki_Keisan2();
    EXPECT_EQ(gSikiCal.Kekka, "100");
    setKit(2, 0, 0, 1); // 切り上げ
    EXPECT_DOUBLE_EQ(VrkDec::gKit.HsAdd, RowFormulaPolicy::mainProgramRoundingAddend(1));
    // The same object runs the same formula again, so the step from 100 to 101 comes from the new
    // rounding type alone.
    cal.Siki_Keisan2();
    EXPECT_EQ(gSikiCal.Kekka, "101");
    setKit(3, 0, 0, 2); // 切り捨て, three quantity digits
    // Cutting after three digits gives 1.234, where rounding half up would give 1.235.
    formula(gSikiCal, 1, "<S>1.2349|");
    cal.Siki_Keisan2();
    EXPECT_EQ(gSikiCal.Kekka, "1.234");
    // Whole amounts ("#0") write a zero row amount as "0", not as nothing.
    fill(gSikiCal, {0, 0});
    formula(gSikiCal, 2, "<K>#1_K+7|");
    cal.Siki_Keisan2();
    EXPECT_EQ(gSikiCal.Kekka, "7");
}

TEST_F(CVrkCalTest, ErrorsLeaveTheOutputsEmptyAndCalOKFalse)
{
    ScriptedMessages messages;
    fill(gSikiCal, {1, 2, 3});
    gSikiCal.Code = "A0100";
    gSikiCal.Meisyo = "土工";
    CVrkCal cal;
    // The formulas stand on row 3 of 3, so #4_K names a row that does not exist. The form \3 is
    // refused for <S> although it works for <K>. The layout of the prompt depends on the kind of
    // error, and the reference error alone quotes the term.
    struct Case
    {
        const char* stored;
        RowFormulaError error;
        const char* prompt;
    } const cases[] = {
        {"<K>#4_K|", RowFormulaError::Reference, "A0100 土工 #4_K\n\n式が誤っています"},
        {"<K>\\9|", RowFormulaError::SignificantDigits, "A0100 土工\n 式が誤っています"},
        {"<S>\\3|", RowFormulaError::SignificantDigits, "A0100 土工\n 式が誤っています"},
        {"<K>-(5)|", RowFormulaError::Expression, "A0100\n土工\n計算できません"},
        {"<K>2*-|", RowFormulaError::Expression, "A0100\n土工\n計算できません"},
        {"<K>2)|", RowFormulaError::Expression, "A0100\n土工\n計算できません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        formula(gSikiCal, 3, QString::fromUtf8(c.stored));
        cal.Siki_Keisan2();
        EXPECT_FALSE(gSikiCal.CalOK);
        EXPECT_EQ(gSikiCal.lastError, c.error);
        EXPECT_TRUE(gSikiCal.Kekka.isEmpty());
        EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(c.prompt));
        EXPECT_EQ(messages.lastTitle(), "計算式ｴﾗｰ");
    }
    // The next call starts afresh.
    formula(gSikiCal, 3, "<K>#1_K|");
    cal.Siki_Keisan2();
    EXPECT_TRUE(gSikiCal.CalOK);
    EXPECT_EQ(gSikiCal.Kekka, "1");
}

// A deduction (控除) row is ordinary data: formulas that refer to a negative
// row, by number, by code or in a sum above, evaluate as any other.
TEST_F(CVrkCalTest, NegativeRowsAreReferencedLikeAnyOther)
{
    ScriptedMessages messages;
    CVrkCal cal;
    // Rows 1 and 2 add up to 500, so &_K*0.1 gives 50. In the last case -500+10 is -490, which
    // already fits three significant digits and stays.
    const struct
    {
        const char* stored;
        const char* kekka;
    } cases[] = {
        {"<K>#2_K*0.05|", "-25"},  {"<K>(#1_K+#2_K)*0.1|", "50"}, {"<K>#1_K-#2_K|", "1,500"},
        {"<K>$U2_K*2|", "-1,000"}, {"<K>&_K*0.1|", "50"},         {"<K>-#2_K|", "500"},
        {"<S>#2_T/-250|", "2.00"}, {"<K>#2_K+10\\3|", "-490"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        fill(gSikiCal, {1000, -500, 0});
        // Row 2 is set again to give it the code U2, which $U2_K looks up; fill leaves the codes
        // empty.
        gSikiCal.setRow(2, {QStringLiteral("U2"), QString(), cur(1), cur(-500), cur(-500)});
        formula(gSikiCal, 3, QString::fromUtf8(c.stored));
        cal.Siki_Keisan2();
        EXPECT_TRUE(gSikiCal.CalOK) << messages.lastPrompt().toStdString();
        EXPECT_EQ(gSikiCal.Kekka, QString::fromUtf8(c.kekka));
    }
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CVrkCalTest, SheetRowsSeeEarlierResultsAndStopAtTheFirstError)
{
    ScriptedMessages messages;
    // A calculation may own its record instead of the program's one.
    RowFormulaRecord own;
    fill(own, {100, 0, 0, 0});
    own.setRow(3, {QString(), QString(), cur(1), cur(30), cur(30)});
    CVrkCal cal(own);
    QList<RowFormulaInput> rows = {
        {"", "", ""},
        {"<K>#1_K*2|", "", ""},
        {"<S>#2_K/100|", "", ""}, // quantity 2: the store gives the row amount 60
        {"<K>#3_K+1|", "", ""},
    };
    QStringList stored(4);
    // Keeps the text to be stored and returns the row with its new figures, which is what later
    // rows refer to. A quantity result changes the amount through the unit price, any other result
    // sets price and amount alike.
    const auto store = [&](const RowFormulaOutcome& o) {
        stored[o.GyoNo - 1] = joinStoredRowFormula(o.KeiKbn, o.Siki, o.Suuti);
        RowFormulaRow row = own.row(o.GyoNo);
        // Kekka is formatted text such as "1,500", and Val would stop reading at the comma.
        const vb::Currency value = vb::CCur(vb::Val(QString(o.Kekka).remove(','))).value();
        if (o.KeiKbn == RowFormulaQuantity) {
            row.GyoSuryo = value;
            row.GyoKingaku = (vb::Result<vb::Currency>(value) * row.GyoTanka).value();
        } else {
            row.GyoTanka = row.GyoKingaku = value;
        }
        return row;
    };
    const RowFormulaSheetResult done = cal.CalcRows(rows, store);
    EXPECT_TRUE(done.completed);
    // Row 1 has no formula, so three of the four rows reach the callback.
    EXPECT_EQ(done.stored, 3);
    EXPECT_EQ(stored[1], "<K>#1_K*2| 100*2");
    EXPECT_EQ(stored[2], "<S>#2_K/100| 200/100");
    EXPECT_EQ(stored[3], "<K>#3_K+1| 60+1");
    EXPECT_EQ(own.row(4).GyoKingaku, cur(61));
    // The calculation ran on its own record, so the program's one still has no rows.
    EXPECT_EQ(gSikiCal.GyoCnt(), 0);

    // No row has the code NONE. Row 2 is stored, row 3 stops the sheet with one message, and row 4
    // is not reached.
    rows[2].siki = "<S>$NONE_K|";
    fill(own, {100, 0, 0, 0});
    stored = QStringList(4);
    const RowFormulaSheetResult stopped = cal.CalcRows(rows, store);
    EXPECT_FALSE(stopped.completed);
    EXPECT_EQ(stopped.stored, 1);
    EXPECT_TRUE(stored[3].isEmpty());
    EXPECT_EQ(messages.count(), 1);
}

TEST_F(CVrkCalTest, RecordHoldsAtMostNinetyNineRows)
{
    EXPECT_TRUE(gSikiCal.setRowCount(99));
    EXPECT_FALSE(gSikiCal.setRowCount(100));
    // A refused count changes nothing, so the 99 rows set before still stand.
    EXPECT_EQ(gSikiCal.GyoCnt(), 99);
}
