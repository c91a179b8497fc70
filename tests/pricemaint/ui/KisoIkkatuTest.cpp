/*
 * Runs the bulk price replacement window and the write-back dialog that follows it against a small
 * document and two real database files. SetUp builds the document, the files and an empty
 * machine-loss table. run() then shows the window modally and lets a test act on it from a timer,
 * while answers to message boxes are queued before the click that raises them. The results are
 * read from three places: the window's status, the document the window edits in place, and the
 * databases opened afresh. Tests of the write-back itself skip the window, build the lists with
 * BuildLists and call ExternalUpdate directly.
 */
#include "../../design/ui/ModalScript.h"
#include "../core/KisoIkkatuFixture.h"
#include "CutTexts.h"
#include "FieldLimits.h"
#include "FormTesting.h"
#include "OnScreen.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "base/core/StoredChanges.h"
#include "conditional/core/CorvanSub.h"
#include "design/core/CVrkSekkei.h"
#include "job/core/VrkDec.h"
#include "platform/db/Database.h"
#include "platform/ui/Grid.h"
#include "pricemaint/ui/frmVrkKisoIkkatuGaibu.h"
#include "pricemaint/ui/frmVrkKisoIkkatuTankaRepl.h"
#include "tests/conditional/core/CorvanFixture.h"
#include "tests/design/core/DesignFixture.h"
#include "tests/pricelib/core/UnitPriceFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kisoikkatu;
using namespace ikkatufixture;

namespace {

// Both databases are created with this password, and the helpers that read them back need the same
// one.
const QString Password = QStringLiteral("dozoruz");
// Handed to ExternalUpdate as its title and expected on the questions it asks; the window's own
// question about replaced figures carries it too.
const QString Caption = QStringLiteral("単価一括修正");

// The quantity is fixed at 1, so the row's amount equals its price.
CGyo lossRow(const QString& code, const QString& unit, const QString& price)
{
    CGyo g;
    g.CODE = code;
    g.Tani = unit;
    g.amount = QStringLiteral("1");
    g.tanka = price;
    return g;
}

// A job with its basic and conditional databases: two labour prices, a
// market price and a machine whose loss a construction price uses.
class KisoIkkatuTest : public ::testing::Test
{
protected:
    // The order matters: the files must exist before the document names their folder, the loss
    // table is loaded while its folder points nowhere, and the recalculation comes last, when the
    // whole document is in place.
    void SetUp() override
    {
        designfixture::setCalculationKit();
        // Starts with the master right set, so a test that needs a user without it has to clear
        // the flag itself.
        VrkDec::gMasterFlag = 1;
        // One folder holds both files, so the basic and the conditional prices share a path until
        // a test sets them apart.
        kisotanfol = makeFolders(state.folders().workDir() + QStringLiteral("/job"));
        corvanfol = kisotanfol;
        // The machine-loss table in memory starts empty: no folder, no table.
        VrkDec::gCorvanFol = state.folders().workDir() + QStringLiteral("/none");
        CorvanSub::LoadSonryoTable();
        // Set to the real folder only after the load. The table in memory therefore stays empty
        // until something reloads it, which is how the write-back tests can tell that a reload
        // took place.
        VrkDec::gCorvanFol = corvanfol;

        doc.sekkeitaisyo = 1;
        doc.Title.kisotanfol = kisotanfol;
        doc.Title.corvanfol = corvanfol;
        // T0002 stands before T0001 on purpose: the window lists by code, so list row 1 is T0001
        // while the document keeps it at index 1. Tests that compare the two have to use
        // KisoTanGen[1] for T0001 and KisoTanGen[0] for T0002.
        doc.KisoTanGen = {
            basic(QStringLiteral("T0002"), QStringLiteral("02"), QStringLiteral("20,000")),
            basic(QStringLiteral("T0001"), QStringLiteral("02"), QStringLiteral("18,000"))};
        CVrkSekouTan a1;
        a1.Sekou.CODE = QStringLiteral("A0001");
        a1.Sekou.Name = QStringLiteral("掘削");
        a1.Sekou.amount = QStringLiteral("1");
        a1.Sekou.gyo = {
            lossRow(QStringLiteral("QS0001"), QStringLiteral("h"), QStringLiteral("5000"))};
        doc.SekouTanGen = {a1};
        // The sheet uses T0001 twice over, so at 18,000 it comes to 36000 and at 21,000 to 42000.
        // The tests use these two figures to see whether a new price reached the calculation.
        CVrkTanka sheet;
        sheet.sakuseikubun = 3;
        sheet.meisyo = QStringLiteral("一位単価");
        sheet.Gen.Suryo = QStringLiteral("1");
        sheet.Gen.gyo = {basicRow(QStringLiteral("T0001"))};
        // Quantity 1 at 120 adds 120 to the sheet's 36,000, so the direct cost starts at 36,120.
        CVrkTanka market;
        market.sakuseikubun = 4;
        market.ShijoTankaCode = QStringLiteral("S0004");
        market.meisyo = QStringLiteral("区画線");
        market.Gen.Suryo = QStringLiteral("1");
        market.Gen.tanka = QStringLiteral("120");
        CVrkFol top;
        top.tanka = {sheet, market};
        doc.fol = {top};
        // Fills in the derived figures, so the document starts in agreement with its rows. Without
        // this the window would also ask about figures that the rows do not give.
        ASSERT_EQ(doc.ReCalc(0, 0), 0);
    }

    // Tan.ktd and Tan.jkd in the folder, with T0001, T0002, S0004 and QS0001.
    QString makeFolders(const QString& folder)
    {
        QDir().mkpath(folder);
        QString error;
        db::Database ktd = UnitPriceFixture::make(folder + QStringLiteral("/Tan.ktd"),
                                                  {QStringLiteral("Tan.ktd.sql")}, Password, error);
        EXPECT_TRUE(ktd.isOpen()) << error.toStdString();
        // The same codes and prices as in the document, so a difference found later comes from a
        // write. The rows carry management number 0, the one basicPrice() reads.
        EXPECT_TRUE(
            ktd.executeScript(
                   QStringLiteral("INSERT INTO D_基礎単価 (単価管理番号, コード, 単価, 費目) "
                                  "VALUES (0, 'T0001', '18,000', '02'), "
                                  "(0, 'T0002', '20,000', '02'), (0, 'S0004', '120', '01');"))
                .ok());
        db::Database jkd = CorvanFixture::make(folder + QStringLiteral("/Tan.jkd"),
                                               {QStringLiteral("Tan.jkd.sql")}, Password, error);
        EXPECT_TRUE(jkd.isOpen()) << error.toStdString();
        // The hourly figure matches the 5000 in the document's A0001 row.
        EXPECT_TRUE(jkd.executeScript(
                           QStringLiteral("INSERT INTO 損料算定表 (コード, 単位, 運転1時間換算値, "
                                          "供用1日換算値) VALUES ('QS0001', 'h', 5000, 20000);"))
                        .ok());
        return folder;
    }

    // Opens the file afresh, so it gives what is stored and not what the window or document holds.
    // The text comes back as written, separators included, and is empty when the code has no row
    // under management number 0.
    QString basicPrice(const QString& code) const
    {
        auto database = db::Database::open(kisotanfol + QStringLiteral("/Tan.ktd"),
                                           QStringLiteral(";pwd=") + Password);
        auto query = database->prepare(
            QStringLiteral("SELECT 単価 FROM D_基礎単価 WHERE 単価管理番号 = 0 AND コード = ?1"));
        query->bind(1, code);
        return query->next() ? query->text(0) : QString();
    }

    // Gives -1 when the row is gone, so a lost row cannot be mistaken for a price of 0.
    qint64 lossPerHour() const
    {
        auto database = db::Database::open(corvanfol + QStringLiteral("/Tan.jkd"),
                                           QStringLiteral(";pwd=") + Password);
        auto query = database->prepare(
            QStringLiteral("SELECT 運転1時間換算値 FROM 損料算定表 WHERE コード = 'QS0001'"));
        return query->next() ? query->integer(0) : -1;
    }

    // Types into 新単価 of a row of the window's current list and leaves the
    // cell, as a user does.
    static void type(frmVrkKisoIkkatuTankaRepl& window, int row, const QString& text)
    {
        // Follows the list now chosen, so a test has to click the radio button of the kind it
        // wants before it types.
        Grid* grid = window.ssT[size_t(window.currentList())];
        grid->setFocus();
        grid->setActiveCell(frmVrkKisoIkkatuTankaRepl::ColNew, row);
        grid->setEditMode(true);
        auto* editor = qobject_cast<QLineEdit*>(grid->activeEditor());
        // A fatal assertion leaves only this helper; the calling test carries on and fails at its
        // next check.
        ASSERT_NE(editor, nullptr);
        // The old text is deleted first, so the new text replaces it and an empty text leaves the
        // cell blank. Typing an empty text is how a test takes a price back.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        formtesting::typeText(editor, text);
        // Return commits the cell, and with that the window checks the figure; a refusal message
        // is raised before this call returns.
        QTest::keyClick(editor, Qt::Key_Return);
    }

    // Opens the window on the document, runs act while it is shown and
    // gives its Status once it has closed.
    int run(const std::function<void(frmVrkKisoIkkatuTankaRepl&)>& act)
    {
        frmVrkKisoIkkatuTankaRepl window;
        // The window works on the fixture's own document, so a test can look at doc both while the
        // window is open and after it has closed.
        window.sekkei = &doc;
        // Stands in for the search dialog: it notes what the window asked for and hands back the
        // prepared price. With no price prepared it returns false, as if nothing had been chosen.
        window.search = [this](const TanSrhRec& source, TanSrhRec& found, QWidget*) {
            searched.append(source);
            found = adopted;
            return !adopted.tanka.isEmpty();
        };
        // The load lets timers run while it builds the lists: act only once
        // it has chosen its first list.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!window.isVisible() || !window.optH[Shizai]->isChecked())
                return;
            // Stopped before act runs, because act processes events itself and a further tick
            // would start it a second time inside the first.
            poll.stop();
            act(window);
            // A failed assertion returns early from act, before the click that closes the window.
            // Without done() here exec() would never return and the whole run would hang.
            if (window.isVisible()) {
                ADD_FAILURE() << "left open";
                window.done(0);
            }
        });
        poll.start();
        window.exec();
        // In these tests the status is 6 once the new prices were accepted and 7 when the window
        // closed without taking them.
        return window.Status();
    }

    // Declared first and so destroyed last, after the document and messages that are used within
    // its folders.
    ProgramState state;
    ScriptedMessages messages;
    QString kisotanfol;
    QString corvanfol;
    CVrkSekkei doc;
    // One entry for each call of the search, holding the line the window passed to it.
    QList<TanSrhRec> searched;
    // The result the search hands back; leaving its price empty means that nothing is adopted.
    TanSrhRec adopted;
};

// Also shows that a refused entry is no edit: the cell stays empty, and OK closes the window
// without the question about new prices.
TEST_F(KisoIkkatuTest, ClosingWithoutAnEditAsksNothing)
{
    const int status = run([&](frmVrkKisoIkkatuTankaRepl& window) {
        EXPECT_EQ(window.lblSekkeiKubun->text(), QStringLiteral("＜当初設計＞"));
        // The labour list is filled by the load, so it can be read before its radio button is
        // chosen.
        Grid* labour = window.ssT[Roumu];
        EXPECT_EQ(labour->maxRows(), 2);
        EXPECT_EQ(labour->text(1, 1), QStringLiteral("T0001"));
        EXPECT_EQ(labour->text(5, 1), QStringLiteral("18,000"));
        // Column 5 holds the present price and is locked; column 6 takes the new one and is the
        // one a user may type in.
        EXPECT_TRUE(labour->isLocked(5, 1));
        EXPECT_FALSE(labour->isLocked(6, 1));
        QTest::mouseClick(window.optH[Roumu], Qt::LeftButton);
        EXPECT_EQ(window.currentList(), int(Roumu));
        EXPECT_TRUE(labour->isVisible());
        EXPECT_FALSE(window.ssT[Shizai]->isVisible());
        // Only numbers: anything else is refused and the cell left as it was.
        type(window, 1, QStringLiteral("２万円"));
        EXPECT_EQ(messages.lastPrompt(),
                  QStringLiteral("労務費「名称T0001」の新単価が数値ではありません"));
        EXPECT_EQ(labour->text(6, 1), QString());
        formtesting::click(&window, "cmdOK");
    });
    EXPECT_EQ(status, 7);
    // The single message is the refusal of the typed text, so OK itself asked nothing.
    EXPECT_EQ(messages.count(), 1);
}

// A job's price stored as no number is listed under 現単価 as it stands, not
// as a price of 0.
TEST_F(KisoIkkatuTest, APriceThatIsNoNumberIsListedAsStored)
{
    // Index 1 of the document is T0001, which the list shows in row 1. T0002 in row 2 keeps its
    // ordinary price for comparison.
    doc.KisoTanGen[1].kisotan.tanka = QStringLiteral("24400円");
    const int status = run([&](frmVrkKisoIkkatuTankaRepl& window) {
        Grid* labour = window.ssT[Roumu];
        ASSERT_EQ(labour->maxRows(), 2);
        EXPECT_EQ(labour->text(1, 1), QStringLiteral("T0001"));
        EXPECT_EQ(labour->text(5, 1), QStringLiteral("24400円"));
        EXPECT_EQ(labour->text(5, 2), QStringLiteral("20,000"));
        formtesting::click(&window, "cmdOK");
    });
    EXPECT_EQ(status, 7);
}

// Each case presses OK twice, first answering Cancel, which must leave the window open with its
// entries, and then giving the case's own answer.
TEST_F(KisoIkkatuTest, TheAnswerToTheQuestionDecidesWhatTheDocumentKeeps)
{
    // With No the sheet stays at 2 × 18,000 = 36000; with Yes it moves to 2 × 21,000 = 42000. In
    // the last case the cell is blank again, yet the question still comes and Yes still gives
    // status 6, with the figures unmoved.
    const struct
    {
        int answer;
        const char* typed;
        int status;
        const char* t0001;
        const char* sheetPrice;
    } cases[] = {
        {vbNo, "21000", 7, "18,000", "36000"},
        {vbYes, "21000", 6, "21,000", "42000"},
        // A price typed and taken back is a change without a new price.
        {vbYes, "", 6, "18,000", "36000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // A case answered with Yes changes the document, so it is copied here and put back at the
        // end of the loop for the next case to start from 18,000.
        CVrkSekkei saved = doc;
        messages.clear();
        const int status = run([&](frmVrkKisoIkkatuTankaRepl& window) {
            QTest::mouseClick(window.optH[Roumu], Qt::LeftButton);
            type(window, 1, QStringLiteral("21000"));
            EXPECT_EQ(window.ssT[Roumu]->text(6, 1), QStringLiteral("21,000"));
            if (QString::fromLatin1(c.typed).isEmpty())
                type(window, 1, QString());
            // The answer has to be queued before the click, since the click does not return until
            // the question has been answered.
            messages.answer(vbCancel);
            formtesting::click(&window, "cmdOK");
            ASSERT_TRUE(window.isVisible());
            messages.answer(c.answer);
            // The write-back that follows Yes is declined here.
            if (c.answer == vbYes)
                messages.answer(vbNo);
            formtesting::click(&window, "cmdOK");
        });
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(messages.shown().value(0).prompt,
                  QStringLiteral("設計書内の単価を新単価に修正しますか"));
        EXPECT_EQ(doc.KisoTanGen[1].kisotan.tanka, QString::fromLatin1(c.t0001));
        EXPECT_EQ(doc.fol[0].tanka[0].Gen.tanka, QString::fromLatin1(c.sheetPrice));
        // The stored price stays at 18,000 in each case: either the document refused the change or
        // the write-back was declined.
        EXPECT_EQ(basicPrice(QStringLiteral("T0001")), QStringLiteral("18,000"));
        // The offer to update the databases comes after the new prices were accepted, so it is the
        // last message in the Yes cases.
        if (c.answer == vbYes) {
            EXPECT_EQ(messages.lastPrompt(), QStringLiteral("外部単価を更新しますか"));
        }
        doc = saved;
    }
}

// The new prices are taken with a recalculation of the side, which also
// replaces every figure the side's rows no longer give as stored (区画線's
// 金額 stored as 999 beside its 1 × 120): those are named, with the figure
// stored and the one the rows give, before anything is taken, and いいえ
// takes nothing and keeps the window as it was. What the new price itself
// moves (一位単価's figures) is not asked about. The 999 was replaced without
// a word.
TEST_F(KisoIkkatuTest, FiguresTheRowsNoLongerGiveAreNamedBeforeTheNewPricesAreTaken)
{
    // Set after SetUp's recalculation, so the stored amount no longer agrees with its row.
    doc.fol[0].tanka[1].Gen.kingaku = QStringLiteral("999");
    const CVrkSekkei saved = doc;
    const int status = run([&](frmVrkKisoIkkatuTankaRepl& window) {
        QTest::mouseClick(window.optH[Roumu], Qt::LeftButton);
        type(window, 1, QStringLiteral("21000"));
        messages.clear();
        // Yes accepts the new prices; No then answers the list of figures that would be replaced.
        messages.answer(vbYes);
        messages.answer(vbNo);
        formtesting::click(&window, "cmdOK");
        // Stored, the direct cost is 36,000 + 999 = 36,999; from the rows it is 36,000 + 120 =
        // 36,120. Both still count the sheet at its old price, so the move to 42,000 that the new
        // price causes is not mixed in.
        EXPECT_EQ(
            messages.lastPrompt(),
            storedchanges::prompt({{QStringLiteral("設計書（当初設計）"), QStringLiteral("直工計"),
                                    QStringLiteral("36,999"), QStringLiteral("36,120")},
                                   {QStringLiteral(" / 区画線（当初設計）"), QStringLiteral("金額"),
                                    QStringLiteral("999"), QStringLiteral("120")}},
                                  30, QStringLiteral("再計算")));
        EXPECT_EQ(messages.lastTitle(), Caption);
        ASSERT_TRUE(window.isVisible()) << "いいえ takes nothing";
        EXPECT_EQ(window.ssT[Roumu]->text(6, 1), QStringLiteral("21,000"));
        EXPECT_EQ(doc.fol[0].tanka[1].Gen.kingaku, u"999");
        EXPECT_EQ(doc.KisoTanGen[1].kisotan.tanka, saved.KisoTanGen[1].kisotan.tanka);
        // The second attempt needs three answers in this order: take the new prices, replace the
        // listed figures, and decline the write-back to the databases.
        messages.answer(vbYes);
        messages.answer(vbYes);
        messages.answer(vbNo);
        formtesting::click(&window, "cmdOK");
    });
    EXPECT_EQ(status, 6);
    EXPECT_EQ(doc.fol[0].tanka[1].Gen.kingaku, u"120");
    EXPECT_EQ(doc.KisoTanGen[1].kisotan.tanka, u"21,000");
}

// The search's price is taken whole: cut to 14 bytes, 123,456,789,012 became
// 12,345,678,901. A price with more decimals than Currency keeps is shown as
// the value every calculation takes.
TEST_F(KisoIkkatuTest, AnAdoptedPriceBecomesTheNewPriceOfTheActiveLine)
{
    // 922,337,203,685,477 is the largest whole number Currency can hold, as it ends at
    // 922,337,203,685,477.5807. Currency keeps four decimals, so 19500.123456789 rounds up to
    // 19,500.1235.
    const struct
    {
        const char* adopted;
        const char* shown;
    } cases[] = {
        {"123,456,789,012", "123,456,789,012"},
        {"922,337,203,685,477", "922,337,203,685,477"},
        {"19500.123456789", "19,500.1235"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adopted);
        adopted.tanka = QString::fromLatin1(c.adopted);
        searched.clear();
        messages.clear();
        const int status = run([&](frmVrkKisoIkkatuTankaRepl& window) {
            QTest::mouseClick(window.optH[Roumu], Qt::LeftButton);
            // The search works from the active cell's row, here T0002 in row 2, and its price must
            // land in that row.
            window.ssT[Roumu]->setActiveCell(6, 2);
            formtesting::click(&window, "cmdSearch");
            ASSERT_EQ(searched.size(), 1);
            EXPECT_EQ(searched[0].Code, QStringLiteral("T0002"));
            EXPECT_EQ(searched[0].meisyo, QStringLiteral("名称T0002"));
            EXPECT_EQ(searched[0].Tanni, QStringLiteral("個"));
            // The search is given the present price, not the blank new one.
            EXPECT_EQ(searched[0].tanka, QStringLiteral("20,000"));
            EXPECT_EQ(window.ssT[Roumu]->text(6, 2), QString::fromLatin1(c.shown));
            // No leaves the document as it was, so the next case can start without a copy being
            // restored.
            messages.answer(vbNo);
            formtesting::click(&window, "cmdOK");
        });
        EXPECT_EQ(status, 7);
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("設計書内の単価を新単価に修正しますか"));
    }
}

// Typed into 新単価, a figure reads as every typed figure does.
TEST_F(KisoIkkatuTest, ATypedNewPriceReadsWhateverFormItIsTypedIn)
{
    // Full-width digits and exponents are read as numbers: 1.23456e3 is 1,234.56 and 2.5E+2 is
    // 250. The last case has 15 digits and is still below Currency's limit.
    const struct
    {
        const char16_t* typed;
        const char* shown;
    } cases[] = {
        {u"１２．５", "12.5"},
        {u"1.23456e3", "1,234.56"},
        {u"2.5E+2", "250"},
        {u"123,456,789,012,345", "123,456,789,012,345"},
    };
    // One window serves all the cases, each entry replacing the one before. The last accepted
    // value, 123,456,789,012,345, is what the refused entries below must leave standing.
    const int status = run([&](frmVrkKisoIkkatuTankaRepl& window) {
        QTest::mouseClick(window.optH[Roumu], Qt::LeftButton);
        for (const auto& c : cases) {
            const QString typed = QString::fromUtf16(c.typed);
            SCOPED_TRACE(typed.toStdString());
            type(window, 1, typed);
            EXPECT_EQ(window.ssT[Roumu]->text(6, 1), QString::fromLatin1(c.shown));
        }
        EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
        // The first is one above the largest whole number Currency holds, the second well beyond
        // it. Both are valid numbers, so they are refused for size and not for form.
        for (const char* typed : {"922337203685478", "1e15"}) {
            SCOPED_TRACE(typed);
            type(window, 1, QString::fromLatin1(typed));
            EXPECT_TRUE(messages.lastPrompt().startsWith(
                QStringLiteral("労務費「名称T0001」の新単価が大きすぎます")));
            EXPECT_EQ(window.ssT[Roumu]->text(6, 1), QStringLiteral("123,456,789,012,345"));
        }
        // Still being typed as the window is closed by its close box:
        // refused, and the window stays for it to be mended rather than
        // close without it.
        Grid* grid = window.ssT[Roumu];
        // Row 2 is edited without Return, so the text is still in the editor and unchecked when
        // the window is asked to close.
        grid->setActiveCell(frmVrkKisoIkkatuTankaRepl::ColNew, 2);
        grid->setEditMode(true);
        formtesting::typeText(grid->activeEditor(), QStringLiteral("abc"));
        messages.clear();
        window.close();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(messages.lastPrompt(),
                  QStringLiteral("労務費「名称T0002」の新単価が数値ではありません"));
        // Row 1 still holds its accepted price, so OK asks its question; No closes the window with
        // the document unchanged.
        messages.answer(vbNo);
        formtesting::click(&window, "cmdOK");
    });
    EXPECT_EQ(status, 7);
}

// New prices the recalculation refuses are taken back whole: the document
// keeps its prices, rows and amounts, nothing is offered for writing to the
// unit-price databases, and the window stays open with the new prices to be
// mended. Mended, they are taken.
TEST_F(KisoIkkatuTest, NewPricesTheRecalculationRefusesAreTakenBackWhole)
{
    // The figures as SetUp calculated them, to compare with once the refusal has been undone.
    const CVrkSekkei before = doc;
    const int status = run([&](frmVrkKisoIkkatuTankaRepl& window) {
        QTest::mouseClick(window.optH[Roumu], Qt::LeftButton);
        // T0001 is used twice by the sheet: twice the edge is past it.
        type(window, 1, QStringLiteral("922337203685477"));
        // A price that is fine by itself, to show that one bad figure holds back the good ones
        // too.
        type(window, 2, QStringLiteral("25000"));
        messages.clear();
        messages.answer(vbYes);
        formtesting::click(&window, "cmdOK");
        ASSERT_TRUE(window.isVisible());
        // The question and the refusal, and nothing more: a third message would mean the database
        // update had been offered for prices that were not taken.
        ASSERT_EQ(messages.count(), 2);
        EXPECT_EQ(messages.shown().value(1).title, QStringLiteral("再計算"));
        EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("一位単価")))
            << messages.lastPrompt().toStdString();
        EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("大きすぎます")))
            << messages.lastPrompt().toStdString();
        EXPECT_EQ(doc.KisoTanGen[1].kisotan.tanka, QStringLiteral("18,000"));
        EXPECT_EQ(doc.KisoTanGen[0].kisotan.tanka, QStringLiteral("20,000"));
        EXPECT_EQ(doc.fol[0].tanka[0].Gen.tanka, before.fol[0].tanka[0].Gen.tanka);
        EXPECT_EQ(doc.fol[0].tanka[0].Gen.gyo[0].tanka, before.fol[0].tanka[0].Gen.gyo[0].tanka);
        EXPECT_EQ(doc.fol[0].tanka[0].Gen.gyo[0].kingaku,
                  before.fol[0].tanka[0].Gen.gyo[0].kingaku);
        EXPECT_EQ(doc.cyokkoGen, before.cyokkoGen);
        EXPECT_EQ(window.ssT[Roumu]->text(6, 1), QStringLiteral("922,337,203,685,477"));

        // Only row 1 is mended. Row 2 is not typed again, so the 25,000 found in the document at
        // the end also proves that the window kept its entry through the refusal.
        type(window, 1, QStringLiteral("21000"));
        messages.clear();
        messages.answer(vbYes);
        messages.answer(vbNo);
        formtesting::click(&window, "cmdOK");
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("外部単価を更新しますか"));
    });
    EXPECT_EQ(status, 6);
    EXPECT_EQ(doc.KisoTanGen[1].kisotan.tanka, QStringLiteral("21,000"));
    EXPECT_EQ(doc.KisoTanGen[0].kisotan.tanka, QStringLiteral("25,000"));
    EXPECT_EQ(doc.fol[0].tanka[0].Gen.tanka, QStringLiteral("42000"));
    // Declining the write-back leaves the database at its old price although the document has
    // moved on.
    EXPECT_EQ(basicPrice(QStringLiteral("T0001")), QStringLiteral("18,000"));
}

// Whose folders the write-back may touch, by rights and by where the folders
// lie: the warnings shown and the boxes the dialog offers.
TEST_F(KisoIkkatuTest, RightsAndFoldersDecideWhatTheWriteBackOffers)
{
    const QString program = state.programDir();
    const QString inside = program + QStringLiteral("/Kisotan");
    // The program folder's name with a 2 added, so its path begins with the same characters
    // without lying inside. Comparing bare text would take it for a system folder; the case
    // expects no warning and both databases offered.
    const QString sibling = program + QStringLiteral("2/Kisotan");
    const QString outside = kisotanfol;
    const QString kisoWarning = QStringLiteral("システムの基礎単価を更新しようとしています\r\nパス"
                                               "ワードがマスターでないため更新できません");
    const QString jktWarning = QStringLiteral("システムの条件単価の機械損料を更新しようとしています"
                                              "\r\nパスワードがマスターでないため更新できません");
    // Without the master right a database inside the program folder is closed to updates. If that
    // holds for both, nothing is asked at all; if for one, that one is warned about and its boxes
    // are disabled, while the other stays open.
    const struct
    {
        int master;
        QString kiso;
        QString jkt;
        bool asked;
        QStringList warnings;
        bool kisoOffered;
        bool jktOffered;
    } cases[] = {
        {0, inside, inside, false, {}, false, false},
        {1, inside, inside, true, {}, true, true},
        {0, inside, outside, true, {kisoWarning}, false, true},
        {0, outside, inside, true, {jktWarning}, true, false},
        {0, sibling, outside, true, {}, true, true},
        {0, outside, outside, true, {}, true, true},
    };
    // Built once, before the folders change: the cases differ in rights and places, not in prices.
    const Lists lists = BuildLists(doc, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kiso.toStdString() + " " + c.jkt.toStdString() + " " +
                     std::to_string(c.master));
        VrkDec::gMasterFlag = c.master;
        doc.Title.kisotanfol = c.kiso;
        doc.Title.corvanfol = c.jkt;
        messages.clear();
        ModalScript script;
        // A dialog is scripted just for the cases that should reach it; in the first case
        // ExternalUpdate has to return without asking.
        if (c.asked) {
            messages.answer(vbYes);
            script.then([&](QDialog* dialog) {
                auto* form = qobject_cast<frmVrkKisoIkkatuGaibu*>(dialog);
                ASSERT_NE(form, nullptr);
                // These six kinds are written to the basic price database, so they are enabled
                // together and start ticked when it may be updated.
                for (int i : {Shizai, Roumu, Kikai, Gaicyu, Sonota, Shijo}) {
                    EXPECT_EQ(form->chkK[size_t(i)]->isEnabled(), c.kisoOffered) << i;
                    EXPECT_EQ(form->chkK[size_t(i)]->isChecked(), c.kisoOffered) << i;
                }
                EXPECT_EQ(form->chkK[JktKikai]->isEnabled(), c.jktOffered);
                // The conditional machine loss starts unticked even when it is offered, so
                // updating it takes a deliberate click.
                EXPECT_FALSE(form->chkK[JktKikai]->isChecked());
                EXPECT_TRUE(form->optD[0]->isChecked());
                formtesting::click(form, "cmdOK1");
            });
        }
        // Returns 0 both when the dialog is closed through cmdOK1 and when the update is not
        // offered at all.
        EXPECT_EQ(ExternalUpdate(nullptr, nullptr, doc, lists, Caption), 0);
        QStringList shown;
        for (const msg::Message& message : messages.shown())
            shown << message.prompt;
        QStringList expected;
        if (c.asked)
            expected << QStringLiteral("外部単価を更新しますか") << c.warnings;
        EXPECT_EQ(shown, expected);
        if (c.asked) {
            // The second button is the default, so pressing Enter alone does not start an update.
            EXPECT_EQ(messages.shown()[0].defaultButton, 2);
            EXPECT_EQ(messages.shown()[0].title, Caption);
        }
    }
}

TEST_F(KisoIkkatuTest, OKNeedsAKindAndWritesTheNewPricesOfTheChosenKinds)
{
    // New prices are put straight into the lists, so this covers the write-back without the
    // window's checks on typed figures.
    Lists lists = BuildLists(doc, 0);
    lists[Roumu][0].newPrice = QStringLiteral("19,000"); // T0001
    lists[Shijo][0].newPrice = QStringLiteral("130");
    lists[JktKikai][0].newPrice = QStringLiteral("5,500");
    messages.answer(vbYes);
    ModalScript script;
    script.then([&](QDialog* dialog) {
        auto* form = qobject_cast<frmVrkKisoIkkatuGaibu*>(dialog);
        // The basic kinds open ticked, so they are cleared first to reach the state in which OK
        // has no kind to work on.
        for (QCheckBox* box : form->chkK) {
            if (box->isChecked())
                QTest::mouseClick(box, Qt::LeftButton);
        }
        formtesting::click(form, "cmdOK0");
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("対象区分を選択してください"));
        EXPECT_EQ(messages.lastTitle(), QStringLiteral("外部単価更新"));
        // Labour and the conditional machine loss; not the market prices.
        QTest::mouseClick(form->chkK[Roumu], Qt::LeftButton);
        QTest::mouseClick(form->chkK[JktKikai], Qt::LeftButton);
        formtesting::click(form, "cmdOK0");
    });
    EXPECT_TRUE(CorvanSub::SonryoTable().isEmpty());
    EXPECT_EQ(ExternalUpdate(nullptr, nullptr, doc, lists, Caption), 0);
    EXPECT_EQ(basicPrice(QStringLiteral("T0001")), QStringLiteral("19,000"));
    EXPECT_EQ(basicPrice(QStringLiteral("T0002")), QStringLiteral("20,000"));
    // The list holds 130 for this code, but its kind was not chosen, so the stored 120 must stay.
    EXPECT_EQ(basicPrice(QStringLiteral("S0004")), QStringLiteral("120"));
    // The text 5,500 is stored as the number 5500, without its separator.
    EXPECT_EQ(lossPerHour(), 5500);
    // The calculation now reads the new machine loss.
    ASSERT_EQ(CorvanSub::SonryoTable().size(), 1);
    EXPECT_EQ(CorvanSub::SonryoTable()[0].unten1JikanKansan, 5500);
}

// The step also has to close the dialog, since ExternalUpdate does not return while it is open.
TEST_F(KisoIkkatuTest, TheExternalUpdateDialogOpensCentred)
{
    const Lists lists = BuildLists(doc, 0);
    messages.answer(vbYes);
    ModalScript script;
    script.then([](QDialog* dialog) {
        onscreen::expectCentredAtFinalSize(dialog);
        formtesting::click(dialog, "cmdOK1");
    });
    EXPECT_EQ(ExternalUpdate(nullptr, nullptr, doc, lists, Caption), 0);
}

TEST_F(KisoIkkatuTest, TheMachineLossTableIsReloadedOnlyAfterAWriteThatSucceeded)
{
    const Lists lists = BuildLists(doc, 0);
    // Adds the machine loss to the basic kinds, which are already ticked, then picks where the
    // prices come from. The lists carry no new prices, so source 0 has nothing to write, while
    // source 1 still writes.
    const auto chooseMachineLoss = [](int data) {
        return [data](QDialog* dialog) {
            auto* form = qobject_cast<frmVrkKisoIkkatuGaibu*>(dialog);
            QTest::mouseClick(form->chkK[JktKikai], Qt::LeftButton);
            QTest::mouseClick(form->optD[size_t(data)], Qt::LeftButton);
            formtesting::click(form, "cmdOK0");
        };
    };

    // A failing write: the databases keep their prices and the table in
    // memory is not read again.
    {
        auto jkd = db::Database::open(corvanfol + QStringLiteral("/Tan.jkd"),
                                      QStringLiteral(";pwd=") + Password);
        // Makes an update of a loss row fail inside the database. The trigger stays for the rest
        // of the test, so the later success shows that no row of this table was updated then.
        ASSERT_TRUE(
            jkd->executeScript(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON 損料算定表 "
                                              "BEGIN SELECT RAISE(ABORT, 'refused'); END;"))
                .ok());
    }
    // Gives the basic database something to change as well. T0002 must still read 20,000
    // afterwards, so the failure over the machine loss holds back the basic price too.
    doc.KisoTanGen[0].kisotan.tanka = QStringLiteral("25,000");
    messages.answer(vbYes);
    {
        ModalScript script;
        script.then(chooseMachineLoss(1));
        EXPECT_EQ(ExternalUpdate(nullptr, nullptr, doc, lists, Caption), 19);
    }
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("条件単価の機械損料更新"));
    EXPECT_EQ(basicPrice(QStringLiteral("T0002")), QStringLiteral("20,000"));
    EXPECT_TRUE(CorvanSub::SonryoTable().isEmpty());

    // Nothing new to write still reloads the table.
    messages.answer(vbYes);
    {
        ModalScript script;
        script.then(chooseMachineLoss(0));
        EXPECT_EQ(ExternalUpdate(nullptr, nullptr, doc, lists, Caption), 0);
    }
    // The table was empty before this call, so its one row can only have come from the reload.
    EXPECT_EQ(CorvanSub::SonryoTable().size(), 1);
}

} // namespace

namespace {

// Names and 規格 at the lengths their fields allow and a price of 12 digits:
// the labour list opens with its codes, units and both prices whole and in
// view, 新単価 as wide as the longest price it takes, the texts giving way.
TEST_F(KisoIkkatuTest, AtTheFieldsLimitsTheCodesAndPricesShowWholeInView)
{
    // Done before the window opens, as the load is what sets the column widths.
    for (auto& basic : doc.KisoTanGen) {
        basic.kisotan.Name = fieldlimits::name();
        basic.kisotan.kikaku = fieldlimits::kikaku();
        basic.kisotan.tanka = fieldlimits::shownPrice;
    }
    const int status = run([&](frmVrkKisoIkkatuTankaRepl& window) {
        QTest::mouseClick(window.optH[Roumu], Qt::LeftButton);
        // Lets the pending layout and paint events run, so that the grid is measured at its real
        // size.
        QApplication::processEvents();
        Grid* labour = window.ssT[Roumu];
        ASSERT_EQ(labour->maxRows(), 2);
        ASSERT_EQ(labour->text(2, 1), fieldlimits::name());
        EXPECT_EQ(cuttexts::outOfView(*labour), QStringList());
        // The code, unit and present price must not be cut. The name in column 2 is left out, as
        // the texts are what may be shortened.
        EXPECT_EQ(cuttexts::inGrid(*labour, {1, 4, 5}), QStringList());
        type(window, 1, QStringLiteral("12345678901234"));
        // Separators are dropped before comparing, so this checks the digits and leaves the
        // grouping to other tests.
        EXPECT_EQ(labour->text(6, 1).remove(u','), QStringLiteral("12345678901234"));
        EXPECT_EQ(cuttexts::inGrid(*labour, {6}), QStringList());
        // Measured again after the entry, since a longer price must not push a column out of view.
        EXPECT_EQ(cuttexts::outOfView(*labour), QStringList());
        messages.answer(vbNo);
        formtesting::click(&window, "cmdOK");
    });
    EXPECT_EQ(status, 7);
}

} // namespace
