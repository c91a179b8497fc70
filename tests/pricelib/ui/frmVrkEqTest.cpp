/*
 * Drives the formula dialog inside its own modal loop and checks both what it hands back and what
 * it leaves in the history file. The fixture holds a price of two rows, lends it to the dialog and
 * passes a callback that types, clicks and closes. Checks on widgets run in that callback while
 * the dialog is open, and checks on results or on the file follow once exec has returned. The
 * dialog and the history helpers meet only through siki.tb in the test's work folder, so a history
 * must be written before the dialog opens.
 */
#include "pricelib/ui/frmVrkEq.h"

#include "EditorTesting.h"
#include "FormTesting.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "pricelib/core/CSeqFile.h"
#include "pricelib/core/CVrkKitei.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using namespace formtesting;
using Melwick::frmVrkEq;

class FormulaDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sekou.CODE = QStringLiteral("A0010");
        sekou.amount = QStringLiteral("1");
        // Row 2, the one being edited, has a name but no code, quantity or price, so the figures a
        // formula refers to come from row 1.
        sekou.gyo = {editortesting::row(QStringLiteral("T0010"), QStringLiteral("砂"),
                                        QStringLiteral("2"), QStringLiteral("1000")),
                     editortesting::row({}, QStringLiteral("諸雑費"), {}, {})};
        // Set by hand to agree with the row, 2 × 1000 = 2000; the expected result of an amount
        // formula rests on it.
        sekou.gyo[0].total = QStringLiteral("2000");
    }

    // Line i holds "#1_K*i", so the first line is "#1_K*1". A failed save ends only this helper,
    // and the test carries on after recording the failure.
    void writeHistory(int lines)
    {
        CSeqFile history;
        for (int i = 1; i <= lines; ++i)
            history.Add(QStringLiteral("#1_K*%1").arg(i));
        history.Filename(historyPath());
        ASSERT_EQ(history.Save(), 0);
    }

    QString historyPath() const { return folders.workDir() + QStringLiteral("/siki.tb"); }

    QStringList history() const
    {
        // Reads the file afresh, so the lines come from disk and not from the dialog's list. List
        // counts from 1.
        CSeqFile file;
        file.Filename(historyPath());
        (void)file.Read();
        QStringList out;
        for (int i = 1; i <= file.GetCount(); ++i)
            out << file.List(i);
        return out;
    }

    // Opens the dialog on row 2 and lets act drive it.
    void run(frmVrkEq& dialog, const std::function<void(QDialog*)>& act)
    {
        // The dialog gets pointers to the fixture's own members, which outlive it because each
        // test declares its dialog locally.
        dialog.Sekou = &sekou;
        dialog.kit = &kit;
        dialog.GyouNo = 2;
        dialog.TableDir = folders.workDir();
        // Has to be arranged before exec, which blocks until the dialog closes. For the same
        // reason act must end with a click that closes it.
        whenModal(act);
        dialog.exec();
    }

    static void typeFormula(QDialog* dialog, const QString& formula)
    {
        auto* box = child<QComboBox>(dialog, "cboSiki");
        editortesting::retype(box->lineEdit(), formula);
    }

    TestFolders folders;
    // The amount question is answered with OK unless the test sets another answer first.
    ScriptedMessages messages;
    CVrkKitei kit;
    CSekou sekou;
};

TEST_F(FormulaDialogTest, OkHandsBackTheStoredFormulaAndHeadsTheHistory)
{
    writeHistory(3);
    frmVrkEq dialog;
    run(dialog, [](QDialog* d) {
        EXPECT_EQ(child<QComboBox>(d, "cboSiki")->count(), 3);
        EXPECT_TRUE(child<QRadioButton>(d, "optSuryo")->isChecked());
        EXPECT_EQ(child<QLabel>(d, "lblName")->text(), QStringLiteral("諸雑費"));
        typeFormula(d, QStringLiteral("#1_K*0.05"));
        child<QRadioButton>(d, "optKingaku")->setChecked(true);
        click(d, "cmdOK");
    });
    EXPECT_EQ(dialog.RtStatus, 1);
    EXPECT_EQ(dialog.RefFlag, 1);
    // The stored form is a marker for the amount, the formula as typed, then " | " and a numeric
    // form, of which only the start is checked here.
    EXPECT_TRUE(dialog.ResultEq.startsWith(QStringLiteral("<K>#1_K*0.05 | ")))
        << dialog.ResultEq.toStdString();
    // Row 1's total of 2000 × 0.05 = 100.
    EXPECT_EQ(dialog.ResultValue, QStringLiteral("100"));
    // The question of an amount formula was asked and answered with OK.
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("計算式ＯＫ"));
    const QStringList lines = history();
    // Three lines written beforehand plus the one just accepted, which goes in front.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.first(), QStringLiteral("#1_K*0.05"));
}

TEST_F(FormulaDialogTest, StoredFormulaIsShownWithoutItsMarkerAndNumericForm)
{
    // Marker and numeric form are dropped and the rest is trimmed, so "<K> &_K*0.03 |30" gives
    // "&_K*0.03". With nothing between marker and bar, "<K>|1" comes back whole.
    const struct
    {
        const char* siki;
        const char* shown;
    } cases[] = {
        {"<S>#1_S*2 | 2*2", "#1_S*2"},
        {"<K> &_K*0.03 |30", "&_K*0.03"},
        {"<K>|1", "<K>|1"},
        {" 12 ", "12"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frmVrkEq::formulaOf(QString::fromUtf8(c.siki)), QString::fromUtf8(c.shown))
            << c.siki;
}

TEST_F(FormulaDialogTest, FullWidthCharactersAreRefusedBeforeEvaluation)
{
    frmVrkEq dialog;
    run(dialog, [this](QDialog* d) {
        typeFormula(d, QStringLiteral("#1_K*２"));
        click(d, "cmdCalc");
        EXPECT_EQ(messages.lastTitle(), QStringLiteral("エラー"));
        EXPECT_EQ(
            messages.lastPrompt(),
            QStringLiteral("計算式に全角文字が含まれている可能性があります!\r全角文字 \"２\""));
        EXPECT_TRUE(child<QLabel>(d, "lblKekka")->text().isEmpty());
        // Cleared so that the title checked after the next click can only come from OK's own
        // refusal.
        messages.clear();
        click(d, "cmdOK");
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(messages.lastTitle(), QStringLiteral("エラー"));
        click(d, "cmdCancel");
    });
    EXPECT_EQ(dialog.RtStatus, 0);
    // No history was written beforehand, so a file here would mean that the refused formula had
    // been stored.
    EXPECT_FALSE(QFile::exists(historyPath()));
}

TEST_F(FormulaDialogTest, AmountQuestionCancelledKeepsTheDialogOpen)
{
    frmVrkEq dialog;
    run(dialog, [this](QDialog* d) {
        typeFormula(d, QStringLiteral("#1_K*2"));
        child<QRadioButton>(d, "optKingaku")->setChecked(true);
        // Set before the click, because the question is asked and answered while the click is
        // being handled.
        messages.answer(vbCancel);
        click(d, "cmdOK");
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(child<QLabel>(d, "lblKekka")->text().isEmpty());
        click(d, "cmdCancel");
    });
    EXPECT_EQ(dialog.RtStatus, 0);
}

TEST_F(FormulaDialogTest, EmptyFormulaGivesAnEmptyStoredFormula)
{
    frmVrkEq dialog;
    run(dialog, [](QDialog* d) {
        typeFormula(d, QString());
        click(d, "cmdOK");
    });
    EXPECT_EQ(dialog.RtStatus, 1);
    EXPECT_TRUE(dialog.ResultEq.isEmpty());
}

TEST_F(FormulaDialogTest, HistoryKeepsFiftyAndChangesOnlyWithOk)
{
    writeHistory(60);
    const QByteArray before = TestFolders::readFile(historyPath());
    {
        frmVrkEq dialog;
        run(dialog, [](QDialog* d) {
            // The file has 60 lines, yet the list offers 50.
            EXPECT_EQ(child<QComboBox>(d, "cboSiki")->count(), 50);
            click(d, "cmdClear");
            EXPECT_EQ(child<QComboBox>(d, "cboSiki")->count(), 0);
            click(d, "cmdCancel");
        });
    }
    // Clearing emptied the list on screen only; after Cancel the file still holds its 60 lines
    // byte for byte.
    EXPECT_EQ(TestFolders::readFile(historyPath()), before);
    {
        frmVrkEq dialog;
        run(dialog, [](QDialog* d) {
            typeFormula(d, QStringLiteral("#1_S+1"));
            click(d, "cmdOK");
        });
        EXPECT_EQ(dialog.RtStatus, 1);
    }
    const QStringList lines = history();
    // The new formula takes the first place, which leaves room for 49 others.
    EXPECT_EQ(lines.size(), 50);
    EXPECT_EQ(lines.first(), QStringLiteral("#1_S+1"));
}

TEST_F(FormulaDialogTest, HelpTextReplacesTheFormulaAndLocksTheCommands)
{
    frmVrkEq dialog;
    run(dialog, [](QDialog* d) {
        click(d, "cmdHelp");
        EXPECT_TRUE(child<QPlainTextEdit>(d, "txtHelp")->isVisible());
        EXPECT_FALSE(child<QComboBox>(d, "cboSiki")->isVisible());
        EXPECT_FALSE(child<QWidget>(d, "cmdOK")->isEnabled());
        EXPECT_EQ(child<QAbstractButton>(d, "cmdHelp")->text(), QStringLiteral("ｷｬﾝｾﾙ"));
        // The same button leads back: while the help is shown, a click returns to the formula and
        // leaves the dialog open.
        click(d, "cmdHelp");
        EXPECT_TRUE(child<QComboBox>(d, "cboSiki")->isVisible());
        EXPECT_TRUE(child<QWidget>(d, "cmdOK")->isEnabled());
        click(d, "cmdCancel");
    });
    const QString help = frmVrkEq::helpText();
    for (const char* line :
         {"<< 使用例 >>",
          "前行までの金額総計と区分コード0101の金額総計を足して0.05乗じ基準数量で丸める。",
          "?10> = -5 , ?100> = -45 , ?1000> = -345", "KUBUN(６桁まで)以外の基礎単価を参照します。"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(line))) << line;
}

TEST_F(FormulaDialogTest, YenSignTypedBecomesTheBackslash)
{
    frmVrkEq dialog;
    run(dialog, [](QDialog* d) {
        typeFormula(d, QStringLiteral("¥3(#1_K)"));
        // The change shows in the box at once, before any calculation or OK.
        EXPECT_EQ(child<QComboBox>(d, "cboSiki")->currentText(), QStringLiteral("\\3(#1_K)"));
        click(d, "cmdCancel");
    });
}

} // namespace
