/*
 * Tests the company form against the global table gKaishaTbl and the table file below gCliPath.
 * Each test fills the globals, opens the form without blocking, types into it and closes it with
 * answers queued in ScriptedMessages. Yes is expected to write the file and update the global
 * record; No, and a write that fails, must leave the record as it was. The globals are set before
 * open(), because the form takes its persons and its record from them.
 */
#include "apps/Vrk5/forms/frmVrkKaisya.h"

#include "FormTesting.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTblFileIO.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace formtesting;

namespace {

class KaisyaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VrkDec::gCliPath = folders.workDir();
        VrkDec::gTantoTbl.Item = {"佐藤", "鈴木"};
        VrkDec::gKaishaTbl = TblKaisha();
    }
    // The tables and the path are globals that outlive the fixture, so they are emptied for
    // whatever test runs next.
    void TearDown() override
    {
        VrkDec::gCliPath.clear();
        VrkDec::gTantoTbl = TblList();
        VrkDec::gKaishaTbl = TblKaisha();
    }

    void open()
    {
        form = std::make_unique<frmVrkKaisya>();
        form->show();
        form->activateWindow();
        // Focus checks and key events need an active window, so the tests go on only once it is.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(form.get(), name); }
    QComboBox* tanto() const { return child<QComboBox>(form.get(), "cboTanto"); }

    // Reads the table back from disk into a fresh object, so that a check on it proves what was
    // written and not what gKaishaTbl holds.
    static TblKaisha fileTable()
    {
        TblKaisha read;
        QString description;
        EXPECT_EQ(VrkTblFileIO::TblKaishaIO(VrkTblFileIO::ModeRead, 11, read, description), 0);
        return read;
    }

    TestFolders folders;
    ScriptedMessages messages;
    std::unique_ptr<frmVrkKaisya> form;
};

} // namespace

TEST_F(KaisyaTest, WithoutACompanyFileYesCreatesIt)
{
    open();
    EXPECT_EQ(form->windowTitle(), "団体・会社");
    EXPECT_TRUE(box("txtJusyo1")->text().isEmpty());
    EXPECT_EQ(tanto()->count(), 2);

    box("txtJusyo1")->setFocus();
    typeText(box("txtJusyo1"), "青森県土木部");
    QTest::keyClick(box("txtJusyo1"), Qt::Key_Return);
    EXPECT_TRUE(box("txtJusyo2")->hasFocus()) << "Enter moves on";
    box("txtTel")->setFocus();
    typeText(box("txtTel"), "017-734-0000");
    tanto()->setFocus();
    // One step down from the first person, 佐藤, selects 鈴木, which is the name expected in the saved
    // record.
    QTest::keyClick(tanto(), Qt::Key_Down);

    messages.answer(vbYes);
    click(form.get(), "cmdEnd");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(messages.lastPrompt(),
              "団体・会社入力を終了します               \n入力データを保存しますか");
    // Status() gives the value of the answer: 6 is vbYes. Closing without a change gives 7, vbNo,
    // though nothing is asked.
    EXPECT_EQ(form->Status(), 6);
    const TblKaisha saved = fileTable();
    ASSERT_EQ(saved.Cnt(), 1);
    EXPECT_EQ(saved.Rec[0].Jusyo1, "青森県土木部");
    EXPECT_EQ(saved.Rec[0].Tel, "017-734-0000");
    EXPECT_EQ(saved.Rec[0].Tanto, "鈴木");
    EXPECT_EQ(VrkDec::gKaishaTbl.Rec[0].Jusyo1, "青森県土木部");
}

TEST_F(KaisyaTest, ThePersonIsCutToTwentyBytesWhenLeft)
{
    open();
    tanto()->setFocus();
    tanto()->lineEdit()->selectAll();
    typeText(tanto()->lineEdit(), QString(12, QChar(u'田')) + "x"); // 25 bytes
    QTest::keyClick(tanto()->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(tanto()->hasFocus());
    // Each 田 counts as two bytes, so twenty bytes hold ten of them; the last two and the "x" are
    // cut.
    EXPECT_EQ(tanto()->currentText(), QString(10, QChar(u'田')));
}

TEST_F(KaisyaTest, ClosingAsksOnlyAfterChangesAndCancelStays)
{
    VrkDec::gKaishaTbl.Rec = {TblKaishaRec{"a", "b", "c", "d", "佐藤", "1", "2"}};
    open();
    EXPECT_EQ(box("txtFax")->text(), "2");
    EXPECT_EQ(tanto()->currentText(), "佐藤");
    click(form.get(), "cmdEnd");
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(form->Status(), 7);

    open();
    box("txtFax")->setFocus();
    typeText(box("txtFax"), "9");
    messages.answer(vbCancel);
    click(form.get(), "cmdEnd");
    EXPECT_TRUE(form->isVisible());
    messages.answer(vbNo);
    // Escape takes the same way out as cmdEnd: it asks about the change, and No closes the form.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(VrkDec::gKaishaTbl.Rec[0].Fax, "2");
    EXPECT_FALSE(QFileInfo::exists(folders.workDir() + "/Kaisha.inf"));
}

TEST_F(KaisyaTest, AFailedWriteKeepsTheFormOpenAndTheRecordAsItWas)
{
    VrkDec::gKaishaTbl.Rec = {TblKaishaRec{"a", "b", "c", "d", "佐藤", "1", "2"}};
    open();
    box("txtFax")->setFocus();
    typeText(box("txtFax"), "9");
    // The path now names a plain file, so no table file can be made below it. It is changed after
    // open(), which leaves the loading of the form untouched.
    VrkDec::gCliPath = folders.writeFile("blocked", "x");
    messages.answer(vbYes);
    click(form.get(), "cmdEnd");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(messages.lastTitle(), "ﾃｰﾌﾞﾙﾌｧｲﾙ読み書き");
    // The global record takes the new value only after a successful write, so the old fax number
    // is still there.
    EXPECT_EQ(VrkDec::gKaishaTbl.Rec[0].Fax, "2");
    messages.answer(vbNo);
    click(form.get(), "cmdEnd");
    EXPECT_FALSE(form->isVisible());
}
