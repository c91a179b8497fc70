/*
 * Drives the unit-price folder dialog from end to end and checks what it leaves in its three
 * folder fields, in the global table VrkDec::gFolTbl and in the saved table file. The fixture
 * creates real folders and fills the table with two rows. Each test then passes open() a callback
 * that works the controls while the dialog is modal, and afterwards checks the returned status and
 * the fields. Message boxes are answered by a script, so an expected question needs its answer
 * queued before the click that raises it.
 */
#include "apps/Vrk5/forms/frmVrkTanFolChange.h"

#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "base/core/CFolTbl.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTblFileIO.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace formtesting;

namespace {

class TanFolChangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folders must exist first, since the rows store their paths. Assigning the whole list
        // also drops a row that an earlier test registered in the global table.
        setA = makeSet("setA");
        setB = makeSet("setB");
        CFolTblRec a{1, 1, "標準", setA, setA, setA};
        CFolTblRec b{4, 2, "県単価", setB, setB, setB};
        VrkDec::gFolTbl.gyo = {a, b};
    }

    QString makeSet(const QString& name) const
    {
        // The letter case differs on purpose: a folder with these spellings has to pass the
        // dialog's check for the three databases.
        for (const char* file : {"tan.jkd", "TAN.STD", "Tan.ktd"})
            state.folders().writeFile(name + "/" + file, "x");
        return state.folders().workDir() + "/" + name;
    }

    // Opens the dialog on the folders, runs act on it and returns Status.
    int open(const QString& c, const QString& s, const QString& k,
             const std::function<void(QDialog*)>& act)
    {
        change = std::make_unique<frmVrkTanFolChange>();
        change->corvanfol = c;
        change->sekotanfol = s;
        change->kisotanfol = k;
        // The callback is set up first because showModal() does not return until the dialog is
        // closed.
        whenModal(act);
        return change->showModal();
    }

    static CFolTbl fileRows()
    {
        CFolTbl read;
        QString description;
        // A failed read is reported here but the table is still returned, so a caller has to check
        // its size before indexing.
        EXPECT_EQ(VrkTblFileIO::TblFolIO(VrkTblFileIO::ModeRead, 16, read, description), 0);
        return read;
    }

    ProgramState state;
    ScriptedMessages messages;
    QString setA;
    QString setB;
    // Kept as a member so that the folder fields can still be read after the dialog has closed.
    std::unique_ptr<frmVrkTanFolChange> change;
};

} // namespace

TEST_F(TanFolChangeTest, KnownFoldersShowTheirRowAndAnotherRowIsChosen)
{
    const QString upper = setB.toUpper();
    // The folders name the row whatever their letter case.
    EXPECT_EQ(open(upper, upper, upper,
                   [&](QDialog* d) {
                       EXPECT_EQ(d->windowTitle(), "設定単価変更");
                       auto* titles = child<QComboBox>(d, "cboTitle");
                       EXPECT_EQ(titles->itemText(0), "名称非設定");
                       EXPECT_EQ(titles->currentText(), "県単価");
                       // Entry 0 is the unnamed title, so table row n sits at entry n + 1: entry 1
                       // is setA's row and entry 2 is setB's.
                       titles->setCurrentIndex(1);
                       child<QAbstractButton>(d, "cmdOK_0")->click();
                   }),
              1);
    EXPECT_EQ(change->corvanfol, setA);
    EXPECT_EQ(change->kisotanfol, setA);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(TanFolChangeTest, FoldersWithoutTheDatabasesAreRefused)
{
    // The spelling must match the one makeSet() wrote, or a case-sensitive file system would keep
    // the file.
    QFile::remove(setB + "/TAN.STD");
    EXPECT_EQ(open(setA, setA, setA,
                   [&](QDialog* d) {
                       child<QComboBox>(d, "cboTitle")->setCurrentIndex(2);
                       child<QAbstractButton>(d, "cmdOK_0")->click();
                       // A refused OK keeps the dialog open, so the status 2 below comes from the
                       // cancel button.
                       EXPECT_TRUE(d->isVisible());
                       child<QAbstractButton>(d, "cmdOK_1")->click();
                   }),
              2);
    EXPECT_EQ(messages.lastPrompt(), "ﾌｫﾙﾀﾞの設定が誤っています");
    EXPECT_EQ(change->corvanfol, setA) << "nothing changes on a cancel";
}

TEST_F(TanFolChangeTest, UnknownTripleIsOfferedForRegistrationOnce)
{
    const QString setC = makeSet("setC");
    const QString setD = makeSet("setD");
    messages.answer(vbYes);
    EXPECT_EQ(open(setC, setC, setC,
                   [&](QDialog* d) {
                       EXPECT_EQ(child<QComboBox>(d, "cboTitle")->currentIndex(), 0);
                       child<QAbstractButton>(d, "cmdOK_0")->click();
                   }),
              1);
    EXPECT_EQ(messages.lastPrompt(),
              "指定された設定単価名で、単価フォルダをテーブルに登録しますか");
    EXPECT_EQ(change->corvanfol, setC);
    const CFolTbl written = fileRows();
    ASSERT_EQ(written.gyo.size(), 3);
    EXPECT_EQ(written.gyo[2].Title, "名称非設定");
    // Numbers continue from the highest in use, not from the row count: 4 + 1 gives 5, while the
    // display position goes from 2 to 3.
    EXPECT_EQ(written.gyo[2].no, 5);
    EXPECT_EQ(written.gyo[2].dispno, 3);
    EXPECT_EQ(VrkDec::gFolTbl.gyo.size(), 3);

    // A second unknown triple: the name "名称非設定" is a row now.
    messages.clear();
    EXPECT_EQ(
        open(setD, setD, setD, [&](QDialog* d) { child<QAbstractButton>(d, "cmdOK_0")->click(); }),
        1);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(change->sekotanfol, setD);
}

// With a row numbered 2147483647 no further row can be numbered: nothing is
// offered, the user is told why, and the job takes the folders all the same.
TEST_F(TanFolChangeTest, NoRegistrationIsOfferedPastTheLastNumber)
{
    // This is the largest 32-bit signed integer, so adding one for the next row would overflow.
    VrkDec::gFolTbl.gyo[1].no = 2147483647;
    const QString setC = makeSet("setC");
    EXPECT_EQ(
        open(setC, setC, setC, [&](QDialog* d) { child<QAbstractButton>(d, "cmdOK_0")->click(); }),
        1);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(),
              "単価フォルダをテーブルに登録できません\n\n番号が上限の 2147483647 に達しています");
    EXPECT_EQ(messages.lastTitle(), "設定単価変更");
    EXPECT_EQ(change->corvanfol, setC);
    // Neither the file nor the table in memory may gain a row when registration is impossible.
    EXPECT_FALSE(QFile::exists(VrkDec::gCliPath + "/TanFol.inf"));
    EXPECT_EQ(VrkDec::gFolTbl.gyo.size(), 2);
}
