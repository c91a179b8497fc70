/*
 * Tests the defaults dialog, which edits the global gKit and stores it in the client ini. The
 * fixture builds two folder sets on disk, reads the defaults, then replaces the set table and the
 * folders in gKit, so that the dialog opens on a known row. Tests type into the dialog and close
 * it with a queued answer: Yes validates, writes the ini and updates gKit, No drops the input,
 * Cancel stays. An unchanged dialog closes without a question, so a test that wants the validation
 * must first change something.
 */
#include "apps/Vrk5/forms/frmVrkKiteiInp.h"

#include "FormTesting.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "base/core/CFolTbl.h"
#include "job/core/CVrkKiteiIO.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ScriptedPickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace formtesting;

namespace {

// The row uses one folder for its three kinds of unit price files, and the same number for no and
// dispno.
CFolTblRec setRow(int no, const QString& title, const QString& folder)
{
    CFolTblRec rec;
    rec.no = no;
    rec.dispno = no;
    rec.Title = title;
    rec.corvanfol = rec.sekotanfol = rec.kisotanfol = folder;
    return rec;
}

class KiteiInpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VrkDec::gProgPath = folders.programDir();
        VrkDec::gCliPath = folders.systemRoot() + "/Vrk5cli";
        QDir().mkpath(VrkDec::gCliPath);
        // Set for every test, because the variant test leaves 1 behind and TearDown does not touch
        // it.
        VrkDec::gVariantMode = 0;
        setA = makeSet("setA");
        setB = makeSet("setB");
        // Without folders in the ini the defaults come from the set table's
        // file, which the test replaces afterwards.
        readDefaults();
        // The numbers 1 and 3 leave a gap, so a row's number differs from its position: 県単価 is
        // second in the table but has number 3.
        VrkDec::gFolTbl.gyo = {setRow(1, "標準", setA), setRow(3, "県単価", setB)};
        // With its folders at setB, gKit matches the second row, and the dialog opens with 県単価
        // chosen.
        VrkDec::gKit.corvanfol = VrkDec::gKit.sekotanfol = VrkDec::gKit.kisotanfol = setB;
    }
    void TearDown() override
    {
        VrkDec::gFolTbl = CFolTbl();
        VrkDec::gKit = KiteiRec();
        VrkDec::gCliPath.clear();
        VrkDec::gProgPath.clear();
    }

    // Writes the three files a set consists of into a folder below the work folder and returns the
    // folder's path, without a slash at the end.
    QString makeSet(const QString& name) const
    {
        for (const char* file : {"Tan.jkd", "Tan.std", "Tan.ktd"})
            folders.writeFile(name + "/" + file, "x");
        return folders.workDir() + "/" + name;
    }

    static QString clientIni()
    {
        QString path;
        VrkIniFileIO::GetIniFileName(2, path);
        return path;
    }

    // gKit as the client ini gives it (the defaults when there is none).
    static void readDefaults()
    {
        // The two file names and the section must be set before Read, which depends on them.
        // SetFormat runs after it, once gKit has its values.
        CVrkKiteiIO io;
        QString path;
        VrkIniFileIO::GetIniFileName(0, path);
        io.setFileNameSystem(path);
        io.setFileNameClient(clientIni());
        io.setSection(0);
        io.Read();
        CVrkKiteiIO::SetFormat();
    }

    void open()
    {
        // Replaces the dialog of an earlier call, which lets the loop over the invalid settings
        // open a new one for each case.
        dlg = std::make_unique<frmVrkKiteiInp>();
        dlg->show();
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(dlg.get(), name); }
    QComboBox* combo(const char* name) const { return child<QComboBox>(dlg.get(), name); }
    int tab() const { return child<QTabWidget>(dlg.get(), "tabK")->currentIndex(); }

    // Replaces a box's content with keystrokes, not with setText, so that the box's own input
    // rules apply as they do for a user.
    void retype(const char* name, const QString& text) const
    {
        QLineEdit* b = box(name);
        b->setFocus(Qt::TabFocusReason);
        b->selectAll();
        // Typing an empty text would send no key and leave the old content selected, so Delete
        // clears it.
        if (text.isEmpty())
            QTest::keyClick(b, Qt::Key_Delete);
        else
            typeText(b, text);
    }

    TestFolders folders;
    ScriptedMessages messages;
    QString setA;
    QString setB;
    std::unique_ptr<frmVrkKiteiInp> dlg;
};

} // namespace

TEST_F(KiteiInpTest, ClosingUnchangedAsksAndWritesNothing)
{
    open();
    EXPECT_EQ(dlg->windowTitle(), "既定値設定");
    EXPECT_EQ(combo("cboTitle")->currentText(), "県単価") << "the row of the folders";
    // The entry for no set takes index 0, so the first table row is index 1 and the second is
    // index 2.
    EXPECT_EQ(combo("cboTitle")->itemText(0), "名称非設定");
    EXPECT_EQ(box("txtsketa")->text(), "2");
    EXPECT_FALSE(child<QPushButton>(dlg.get(), "cmdSekType")->isEnabled());
    EXPECT_TRUE(child<QWidget>(dlg.get(), "picOpt")->isHidden());
    click(dlg.get(), "cmdClose");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(messages.count(), 0);
    // Nothing was asked, yet the status is 7, the value of vbNo.
    EXPECT_EQ(dlg->Status(), 7);
    EXPECT_FALSE(QFileInfo::exists(clientIni()));
}

TEST_F(KiteiInpTest, SavingWritesTheDefaultsAndAppliesTheFormatsAtOnce)
{
    const QString formatBefore = VrkDec::gKit.FmtS;
    open();
    retype("txtNengou", "令和");
    retype("txtsketa", "3");
    retype("txtkketa", "1");
    retype("txtZeiritu", "100");
    auto* hasu = combo("cboHasu");
    hasu->setFocus();
    QTest::keyClick(hasu, Qt::Key_Up); // 2 → 1
    EXPECT_EQ(child<QLabel>(dlg.get(), "lblHasu")->text(), "1");
    auto* dep = combo("cboDep");
    dep->setFocus();
    QTest::keyClick(dep, Qt::Key_End);
    EXPECT_EQ(child<QLabel>(dlg.get(), "lblDep")->text(), "20");
    // The click goes to the left edge at half height, where the indicator is. The centre of a wide
    // check box can lie beyond the part that reacts.
    QTest::mouseClick(child<QCheckBox>(dlg.get(), "chkT"), Qt::LeftButton, {},
                      QPoint(4, child<QCheckBox>(dlg.get(), "chkT")->height() / 2));

    messages.answer(vbYes);
    click(dlg.get(), "cmdClose");
    // A dialog still open here has refused the input, and its last prompt tells why; the checks
    // below would then mean nothing.
    ASSERT_FALSE(dlg->isVisible()) << messages.lastPrompt().toStdString();
    EXPECT_EQ(messages.shown().first().prompt, "既定値設定を終了します。入力データを保存しますか");
    EXPECT_EQ(messages.shown().first().buttons, msg::Buttons::YesNoCancel);
    EXPECT_EQ(dlg->Status(), 6);
    EXPECT_EQ(VrkDec::gKit.sketa, 3);
    EXPECT_NE(VrkDec::gKit.FmtS, formatBefore) << "the formats follow at once";

    // gKit is emptied and read again from the ini, so the values below prove what was written and
    // not what the dialog left in memory.
    VrkDec::gKit = KiteiRec();
    readDefaults();
    EXPECT_EQ(VrkDec::gKit.nengou, "令和");
    EXPECT_EQ(VrkDec::gKit.sketa, 3);
    EXPECT_EQ(VrkDec::gKit.kketa, 1);
    EXPECT_EQ(VrkDec::gKit.hstype, 1);
    EXPECT_EQ(VrkDec::gKit.dep, 20);
    EXPECT_EQ(VrkDec::gKit.zeiritu, 100);
    EXPECT_EQ(VrkDec::gKit.TumiageFlag, 0);
    EXPECT_EQ(VrkDec::gKit.kisotanfol, setB);
    EXPECT_EQ(VrkDec::gKit.HideTani, QStringList({"h", "人", "日", "hr"}));
}

TEST_F(KiteiInpTest, InvalidSettingsAreRefusedOnTheirTab)
{
    struct Case
    {
        const char* box;
        const char* value;
        int tab;
        const char* focus;
    };
    // Several values lie just past what other tests save: 3 is taken for txtsketa and 4 refused,
    // 100 for txtZeiritu and 101 refused. An empty folder sends the focus to cboTitle, not to the
    // folder's own box.
    const Case cases[] = {
        {"txtKisotanFol", "", 0, "cboTitle"},
        {"txtNengou", "", 1, "txtNengou"},
        {"txtsketa", "4", 1, "txtsketa"},
        {"txttketa", "", 1, "txttketa"},
        {"txtkketa", "", 1, "txtkketa"},
        {"txtkketa", "9", 1, "txtkketa"},
        {"txtZeiritu", "101", 1, "txtZeiritu"},
        // Digits and points pass the box, but no number is no rate of 0.
        {"txtZeiritu", "1..5", 1, "txtZeiritu"},
        {"txtsketa", ".", 1, "txtsketa"},
    };
    for (const Case& c : cases) {
        open();
        retype(c.box, QString::fromUtf8(c.value));
        // Cleared after typing, so that the prompts checked below come from the closing alone.
        messages.clear();
        messages.answer(vbYes);
        click(dlg.get(), "cmdClose");
        EXPECT_TRUE(dlg->isVisible()) << c.box;
        EXPECT_EQ(messages.lastPrompt(), "データが不正です") << c.box;
        EXPECT_EQ(messages.shown().last().icon, msg::Icon::Critical);
        EXPECT_EQ(tab(), c.tab) << c.box;
        EXPECT_TRUE(child<QWidget>(dlg.get(), c.focus)->hasFocus()) << c.box;
        // The refused input still counts as a change, so closing asks again; No lets the dialog go
        // before the next case.
        messages.answer(vbNo);
        dlg->close();
        EXPECT_FALSE(dlg->isVisible());
    }
    EXPECT_FALSE(QFileInfo::exists(clientIni()));

    // A rounding type the list does not hold is shown as it is and refused
    // until one is chosen.
    VrkDec::gKit.hstype = 7;
    open();
    EXPECT_EQ(child<QLabel>(dlg.get(), "lblHasu")->text(), "7");
    // Without a change the dialog would close unasked and the rounding type would not be checked.
    retype("txtNengou", "令和");
    messages.answer(vbYes);
    click(dlg.get(), "cmdClose");
    EXPECT_TRUE(combo("cboHasu")->hasFocus());
    // Home picks the first entry, whose value is 0. The refused 7 is thereby replaced and the
    // second Yes goes through.
    QTest::keyClick(combo("cboHasu"), Qt::Key_Home);
    messages.answer(vbYes);
    click(dlg.get(), "cmdClose");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(VrkDec::gKit.hstype, 0);
}

TEST_F(KiteiInpTest, AHiddenTemplateWithoutItsLeadingMarkDoesNotBlockSaving)
{
    VrkDec::gKit.TempleteName = "土木積算";
    open();
    retype("txtNengou", "令和");
    messages.answer(vbYes);
    click(dlg.get(), "cmdClose");
    EXPECT_FALSE(dlg->isVisible());
    // The one message is the closing question; a refusal would have added a second.
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(VrkDec::gKit.TempleteName, "土木積算") << "carried through unchanged";
}

TEST_F(KiteiInpTest, ChoosingASetFillsTheFoldersAndBrowsingChecksTheFile)
{
    ui::ScriptedPickers pickers;
    open();
    combo("cboTitle")->setCurrentIndex(1);
    EXPECT_EQ(box("txtSekotanFol")->text(), setA);
    combo("cboTitle")->setCurrentIndex(0);
    EXPECT_EQ(box("txtSekotanFol")->text(), setA) << "名称非設定 leaves the folders";

    // The dialog wants Tan.std here. Tan.jkd makes it open the picker a second time, and TAN.STD
    // is taken, so the case of the name does not matter. The box then gets the folder without the
    // file name.
    pickers.answer(setB + "/Tan.jkd");
    pickers.answer(setB + "/TAN.STD");
    click(dlg.get(), "cmdRef_1");
    EXPECT_EQ(pickers.count(), 2);
    EXPECT_EQ(pickers.lastRequest().title, "施工単価ﾌｧｲﾙ選択");
    EXPECT_EQ(box("txtSekotanFol")->text(), setB);
    click(dlg.get(), "cmdRef_2"); // cancelled
    EXPECT_EQ(box("txtKisotanFol")->text(), setA);

    messages.answer(vbCancel);
    click(dlg.get(), "cmdClose");
    EXPECT_TRUE(dlg->isVisible()) << "Cancel stays";
    messages.answer(vbNo);
    click(dlg.get(), "cmdClose");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(VrkDec::gKit.sekotanfol, setB) << "No keeps gKit";
    // Choosing the first set had put setA into the dialog; gKit still has setB, because No copies
    // nothing back.
    EXPECT_EQ(VrkDec::gKit.corvanfol, setB);
}

TEST_F(KiteiInpTest, TheSetEditorsChangesComeBackIntoTheFolders)
{
    open();
    combo("cboTitle")->setCurrentIndex(2); // 県単価, no 3
    // Two dialogs open on top of each other. The outer callback runs in the table editor and arms
    // the inner one before cmd_1 opens the row form.
    whenModal([&](QDialog* table) {
        auto* grid = child<Grid>(table, "ssT");
        EXPECT_EQ(grid->activeRow(), 2) << "the chosen set is the editor's own row";
        whenModal([&](QDialog* row) {
            for (const char* name : {"txtCorvanFol", "txtSekotanFol", "txtKisotanFol"})
                child<QLineEdit>(row, name)->setText(setA);
            click(row, "cmdOK_0");
        });
        click(table, "cmd_1");
        // Moved up, the row keeps its number.
        click(table, "cmd_3");
        messages.answer(vbYes);
        click(table, "cmdEnd");
    });
    click(dlg.get(), "cmdTblEdit");
    // The edited row is now first, so its index in the list falls from 2 to 1. The dialog still
    // shows 県単価 with the new folders, so it follows the row and not the old position.
    EXPECT_EQ(VrkDec::gFolTbl.gyo.first().no, 3);
    EXPECT_EQ(combo("cboTitle")->currentIndex(), 1);
    EXPECT_EQ(combo("cboTitle")->currentText(), "県単価");
    EXPECT_EQ(box("txtCorvanFol")->text(), setA);
}

TEST_F(KiteiInpTest, AFailedWriteKeepsTheDialogAndTheDefaultsInUse)
{
    open();
    // 0 is a valid value, so the closing gets past the checks and reaches the write that has to
    // fail.
    retype("txtsketa", "0");
    // A plain file in place of the client folder makes the ini impossible to write. It is set
    // after open(), so the dialog has loaded normally.
    VrkDec::gCliPath = folders.writeFile("blocked", "x");
    messages.answer(vbYes);
    click(dlg.get(), "cmdClose");
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(messages.lastPrompt(), "既定値を保存できませんでした");
    EXPECT_EQ(VrkDec::gKit.sketa, 2);
    messages.answer(vbNo);
    click(dlg.get(), "cmdClose");
    EXPECT_EQ(dlg->Status(), 7);
}

TEST_F(KiteiInpTest, TheVariantHidesTheDocumentModeButton)
{
    // Overrides the 0 from SetUp, and must come before open() so that the dialog is built with it.
    VrkDec::gVariantMode = 1;
    open();
    EXPECT_TRUE(child<QPushButton>(dlg.get(), "cmdSekType")->isHidden());
}
