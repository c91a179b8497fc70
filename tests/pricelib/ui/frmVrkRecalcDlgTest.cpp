/*
 * Runs the bulk recalculation dialog against two small databases and checks which construction
 * prices it rewrote. Prices are stored with a total of 1, the dialog goes through them inside
 * run(), and total() reads the results back from the database. While it works the dialog emits
 * priceDone, which is where a test can look at its labels or press its abort button. Answers to
 * its questions have to be queued in messages before run(), which returns only when the dialog has
 * closed.
 */
#include "pricelib/ui/frmVrkRecalcDlg.h"

#include "FormTesting.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "platform/db/Database.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/VrkSqlFunc.h"
#include "tests/pricelib/core/UnitPriceFixture.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

// Tan.ktd with one basic price and Tan.std with construction prices in two
// generations: the current one (0) and an older one (1) that keeps copies of
// some codes and one code of its own.
class RecalcDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ktd = UnitPriceFixture::make(folders.workDir() + QStringLiteral("/Tan.ktd"),
                                     {QStringLiteral("Tan.ktd.sql")}, {}, error);
        ASSERT_TRUE(ktd.isOpen()) << error.toStdString();
        std = UnitPriceFixture::make(folders.workDir() + QStringLiteral("/Tan.std"),
                                     {QStringLiteral("Tan.std.sql")}, {}, error);
        ASSERT_TRUE(std.isOpen()) << error.toStdString();
        // Position 2 is the code, 6 the unit and 7 the price: T1 costs 1000 per kg.
        QStringList item(11);
        item[2] = QStringLiteral("T1");
        item[6] = QStringLiteral("kg");
        item[7] = QStringLiteral("1000");
        item[10] = QStringLiteral("02");
        ASSERT_EQ(VrkSqlFunc::AddKisotanRec(ktd, 0, item, error), 0) << error.toStdString();
    }

    // Stores a price with one row of 2 units and a total of 1. Recalculated with T1 it becomes 2 x
    // 1000 = 2,000, so a total still at 1 shows that the price was not rewritten. A rowCode equal
    // to code makes a price that uses itself.
    void construction(const QString& code, qint32 generation, const QString& rowCode)
    {
        CSekou s;
        s.KanriNo = generation;
        s.CODE = code;
        s.amount = QStringLiteral("1");
        s.tanka = QStringLiteral("1");
        s.total = QStringLiteral("1");
        CGyo g;
        g.CODE = rowCode;
        g.amount = QStringLiteral("2");
        g.tanka = QStringLiteral("1");
        g.Tani = QStringLiteral("kg");
        s.gyo = {g};
        QString msg;
        ASSERT_EQ(VrkSqlFunc::WriteSekou(std, s, VrkSqlFunc::SekouWrite::Insert, msg), 0)
            << msg.toStdString();
    }

    // The stored total of a code in a generation.
    QString total(const QString& code, qint32 generation = 0)
    {
        CSekou s;
        s.setDb(&std);
        // Both calls return 0 on success. A price that cannot be read gives a text that no stored
        // total equals, so a missing record fails the comparison instead of passing as an empty
        // total.
        if (s.QueryCode(code, generation) != 0 || s.GetData() != 0)
            return QStringLiteral("(none)");
        return s.total;
    }

    // Runs the dialog; at each price `onPrice` may act on it.
    bool run(const std::function<void(frmVrkRecalcDlg&, int)>& onPrice = {})
    {
        frmVrkRecalcDlg dialog;
        dialog.db0 = &ktd;
        dialog.db1 = &std;
        dialog.kit = &kit;
        // The signal carries the number of the price, counted from 1. Tests that only need the
        // result pass no callback, and calling an empty std::function would throw, hence the check
        // in the slot.
        QObject::connect(&dialog, &frmVrkRecalcDlg::priceDone, &dialog, [&](int i) {
            if (onPrice)
                onPrice(dialog, i);
        });
        dialog.exec();
        // Copied out because the dialog is gone once this method returns.
        done = dialog.doneCount();
        // A run the user interrupts also returns true; false means that a price could not be
        // recalculated.
        return !dialog.failed();
    }

    TestFolders folders;
    ScriptedMessages messages;
    db::Database ktd;
    // The member shares its name with the namespace. std::function above still compiles, because
    // lookup of a name before :: ignores data members.
    db::Database std;
    CVrkKitei kit;
    int done = 0;
};

TEST_F(RecalcDlgTest, RecalculatesEachCurrentCodeOnceAndLeavesOlderGenerations)
{
    construction(QStringLiteral("A1"), 0, QStringLiteral("T1"));
    construction(QStringLiteral("A2"), 0, QStringLiteral("T1"));
    construction(QStringLiteral("A3"), 0, QStringLiteral("T1"));
    // Shares its code with a current price, so a recalculation that went by code alone would
    // overwrite it or count A1 twice.
    construction(QStringLiteral("A1"), 1, QStringLiteral("T1"));
    // Only in the old generation: no current price to load, and not a fault.
    construction(QStringLiteral("A9"), 1, QStringLiteral("T1"));

    QStringList counters;
    QStringList codes;
    ASSERT_TRUE(run([&](frmVrkRecalcDlg& dialog, int i) {
        if (i == 1 || i == 3) {
            counters << formtesting::child<QLabel>(&dialog, "lblCount")->text();
            codes << formtesting::child<QLabel>(&dialog, "lblCode")->text();
        }
        if (i == 3) {
            EXPECT_EQ(formtesting::child<QProgressBar>(&dialog, "prgBar")->value(), 3);
        }
    }));
    // Five records are stored, but only the three of generation 0 are counted, as in the label's
    // 3/3.
    EXPECT_EQ(done, 3);
    EXPECT_EQ(counters, (QStringList{QStringLiteral("1/3"), QStringLiteral("3/3")}));
    EXPECT_EQ(codes, (QStringList{QStringLiteral("ｺｰﾄﾞ ： A1"), QStringLiteral("ｺｰﾄﾞ ： A3")}));
    for (const char* code : {"A1", "A2", "A3"})
        EXPECT_EQ(total(QString::fromLatin1(code)), QStringLiteral("2,000")) << code;
    EXPECT_EQ(total(QStringLiteral("A1"), 1), QStringLiteral("1"));
    EXPECT_EQ(total(QStringLiteral("A9"), 1), QStringLiteral("1"));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(RecalcDlgTest, InterruptAskedAfterEachPressAndYesKeepsWhatWasWritten)
{
    for (const char* code : {"A1", "A2", "A3", "A4"})
        construction(QString::fromLatin1(code), 0, QStringLiteral("T1"));
    // The answers are used in order: No to the press at price 1 lets the run go on, price 2 asks
    // nothing, and Yes at price 3 ends it. A3 is already written by then and A4 is never reached.
    messages.answer(vbNo);
    messages.answer(vbYes);
    ASSERT_TRUE(run([](frmVrkRecalcDlg& dialog, int i) {
        // Pressed during the first and the third price; not during the second.
        if (i == 1 || i == 3)
            formtesting::click(&dialog, "cmdAbort");
    }));
    EXPECT_EQ(done, 3);
    ASSERT_EQ(messages.count(), 2);
    for (const msg::Message& shown : messages.shown()) {
        EXPECT_EQ(shown.prompt, QStringLiteral("中断します"));
        EXPECT_EQ(shown.title, QStringLiteral("再計算中断"));
    }
    EXPECT_EQ(total(QStringLiteral("A3")), QStringLiteral("2,000"));
    EXPECT_EQ(total(QStringLiteral("A4")), QStringLiteral("1"));
}

TEST_F(RecalcDlgTest, PressDuringTheLastPriceStillAsksOnce)
{
    construction(QStringLiteral("A1"), 0, QStringLiteral("T1"));
    messages.answer(vbNo);
    // The press comes at the only price, with no later one left to ask at. The question must still
    // appear, and No leaves the run a success.
    ASSERT_TRUE(run([](frmVrkRecalcDlg& dialog, int) { formtesting::click(&dialog, "cmdAbort"); }));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(messages.count(), 1);
}

TEST_F(RecalcDlgTest, EngineFailureStopsWithCodeAndReasonAndKeepsEarlierPrices)
{
    construction(QStringLiteral("A1"), 0, QStringLiteral("T1"));
    // Uses itself: the engine refuses it.
    construction(QStringLiteral("A2"), 0, QStringLiteral("A2"));
    construction(QStringLiteral("A3"), 0, QStringLiteral("T1"));
    EXPECT_FALSE(run());
    // A1 is written, A2 ends the run, and A3 behind it keeps its total of 1.
    EXPECT_EQ(done, 1);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.lastPrompt().startsWith(QStringLiteral("再計算に失敗しました")));
    EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("A2")));
    // At least three line breaks, so the prompt holds more than its opening sentence.
    EXPECT_GT(messages.lastPrompt().count(u'\n'), 2) << messages.lastPrompt().toStdString();
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("再計算ｴﾗｰ"));
    EXPECT_EQ(total(QStringLiteral("A1")), QStringLiteral("2,000"));
    EXPECT_EQ(total(QStringLiteral("A2")), QStringLiteral("1"));
    EXPECT_EQ(total(QStringLiteral("A3")), QStringLiteral("1"));
}

// A basic price at the edge of Currency's range prices one unit whole; twice
// that cannot be held, and the bulk recalculation names the price, the row
// and the amount instead of storing 0, and leaves that price as it was.
TEST_F(RecalcDlgTest, AnAmountPastTheCurrencysRangeStopsWithTheCodeAndRow)
{
    QStringList item(11);
    item[2] = QStringLiteral("T9");
    item[6] = QStringLiteral("kg");
    item[7] = QStringLiteral("922337203685477");
    item[10] = QStringLiteral("02");
    QString error;
    ASSERT_EQ(VrkSqlFunc::AddKisotanRec(ktd, 0, item, error), 0) << error.toStdString();
    construction(QStringLiteral("A1"), 0, QStringLiteral("T1"));
    // One unit: the edge itself.
    CSekou s;
    s.CODE = QStringLiteral("A2");
    s.amount = QStringLiteral("1");
    s.tanka = QStringLiteral("1");
    s.total = QStringLiteral("1");
    CGyo g;
    g.CODE = QStringLiteral("T9");
    // construction() would store 2 units here. One unit of T9 gives 922,337,203,685,477, which
    // still fits.
    g.amount = QStringLiteral("1");
    g.tanka = QStringLiteral("1");
    s.gyo = {g};
    QString msg;
    ASSERT_EQ(VrkSqlFunc::WriteSekou(std, s, VrkSqlFunc::SekouWrite::Insert, msg), 0);
    // Two units of T9 make 1,844,674,407,370,954, past the range, so the run stops here and A4 is
    // not reached.
    construction(QStringLiteral("A3"), 0, QStringLiteral("T9"));
    construction(QStringLiteral("A4"), 0, QStringLiteral("T1"));

    EXPECT_FALSE(run());
    EXPECT_EQ(done, 2);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("再計算ｴﾗｰ"));
    const QString prompt = messages.lastPrompt();
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("再計算に失敗しました"))) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("の明細の金額が大きすぎます")))
        << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("単価コード = A3"))) << prompt.toStdString();
    // The message counts rows from 1, and A3 has a single row.
    EXPECT_TRUE(prompt.contains(QStringLiteral("行番号 = 1"))) << prompt.toStdString();
    EXPECT_EQ(total(QStringLiteral("A1")), QStringLiteral("2,000"));
    EXPECT_EQ(total(QStringLiteral("A2")), QStringLiteral("922,337,203,685,477"));
    EXPECT_EQ(total(QStringLiteral("A3")), QStringLiteral("1"));
    EXPECT_EQ(total(QStringLiteral("A4")), QStringLiteral("1"));
}

TEST_F(RecalcDlgTest, EmptyTableClosesAtOnceWithoutMessage)
{
    // The table does hold a record, but only in an older generation, so there is nothing to
    // recalculate and the run ends as a success.
    construction(QStringLiteral("A9"), 1, QStringLiteral("T1"));
    EXPECT_TRUE(run());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(messages.count(), 0);
}

} // namespace
