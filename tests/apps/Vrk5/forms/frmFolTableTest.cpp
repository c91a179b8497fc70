/*
 * Exercises the editor for the table of unit-price folder sets, and the dialog that edits one row
 * of it. The editor works on its grid and leaves VrkDec::gFolTbl and the file untouched until the
 * user ends it and answers Yes, so tests compare grid, global table and file separately. The
 * fixture points the client path at a test folder and creates folders with the databases the row
 * dialog looks for. Row dialogs are modal, so their handler is registered before the command
 * button is clicked.
 */
#include "apps/Vrk5/forms/frmFolTable.h"

#include "CutTexts.h"
#include "FieldLimits.h"
#include "FormTesting.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "apps/Vrk5/forms/frmFolTableEdit.h"
#include "base/core/CFolTbl.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ScriptedPickers.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace formtesting;

namespace {

// The number and the display position start out equal, and one folder serves as all three paths,
// so a test that needs them to differ changes the field afterwards.
CFolTblRec row(int no, const QString& title, const QString& folder)
{
    CFolTblRec rec;
    rec.no = no;
    rec.dispno = no;
    rec.Title = title;
    rec.corvanfol = folder;
    rec.sekotanfol = folder;
    rec.kisotanfol = folder;
    return rec;
}

class FolTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The editor saves TanFol.inf under the client path, so this keeps the writes inside the
        // test folder.
        VrkDec::gCliPath = folders.workDir();
        setA = makeSet("setA");
        setB = makeSet("setB");
        // The gap between 2 and 5 is deliberate ground for the numbering tests: the next number is
        // 6, from the highest one, whereas counting rows would give 4.
        VrkDec::gFolTbl.gyo = {row(1, "標準", setA), row(2, "県単価", setB),
                               row(5, "市単価", setA)};
    }
    void TearDown() override
    {
        // The table and the path are globals that outlive the fixture, so they are reset to keep
        // one test's rows out of the next.
        VrkDec::gFolTbl = CFolTbl();
        VrkDec::gCliPath.clear();
    }

    // A folder holding the three unit-price databases.
    QString makeSet(const QString& name) const
    {
        // The row dialog refuses a folder without its database, so a set needs these files to pass
        // the check on OK. Their content is a dummy "x".
        for (const char* file : {"Tan.jkd", "Tan.std", "Tan.ktd"})
            folders.writeFile(name + "/" + file, "x");
        return folders.workDir() + "/" + name;
    }

    // With the default -1 no row belongs to the caller. Passing 2 makes the second row active and
    // protects it from deletion.
    void open(int initdata = -1)
    {
        table = std::make_unique<frmFolTable>();
        // The caller's row is set before the window is shown.
        table->Initdata(initdata);
        table->show();
        table->activateWindow();
        // Key presses and focus checks need an active window. A failure here returns from this
        // helper only, not from the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(table.get()));
        grid = child<Grid>(table.get(), "ssT");
    }

    // Grid rows count from 1 to maxRows() inclusive, and the column comes first in text(): column
    // 1 holds the title.
    [[nodiscard]] QStringList titles() const
    {
        QStringList list;
        for (int r = 1; r <= grid->maxRows(); ++r)
            list.append(grid->text(1, r));
        return list;
    }
    // Column 5 holds the row's number, which stays with the row, as opposed to its position in the
    // grid.
    [[nodiscard]] QStringList numbers() const
    {
        QStringList list;
        for (int r = 1; r <= grid->maxRows(); ++r)
            list.append(grid->text(5, r));
        return list;
    }

    // Reads the table back from disk into a fresh object, so a comparison with VrkDec::gFolTbl
    // proves what was written and not just what is in memory.
    static CFolTbl fileRows()
    {
        CFolTbl read;
        QString description;
        EXPECT_EQ(VrkTblFileIO::TblFolIO(VrkTblFileIO::ModeRead, 16, read, description), 0);
        return read;
    }

    // Fills the row dialog and presses OK.
    static void fillRow(QDialog* dialog, const QString& title, const QString& folder = QString())
    {
        auto* name = child<QLineEdit>(dialog, "txtTitle");
        name->setFocus();
        // The dialog may open with a title already in the box, as it does for a copied or edited
        // row. Selecting it makes the typed text replace it instead of being added to it.
        name->selectAll();
        typeText(name, title);
        // Without a folder argument the three path boxes keep what the dialog put in them, which
        // lets the copy test check that folders are carried over.
        if (!folder.isEmpty()) {
            for (const char* box : {"txtCorvanFol", "txtSekotanFol", "txtKisotanFol"})
                child<QLineEdit>(dialog, box)->setText(folder);
        }
        click(dialog, "cmdOK_0");
    }

    TestFolders folders;
    ScriptedMessages messages;
    QString setA;
    QString setB;
    std::unique_ptr<frmFolTable> table;
    // Points to a child of the window in table, so it is valid only as long as that window and is
    // looked up again by open().
    Grid* grid = nullptr;
};

} // namespace

// Folders deeper than the window is wide: the path columns give way, each
// path elided in the middle, before 設定単価名, Ｎｏ and 表示順, which stay
// whole and in view.
TEST_F(FolTableTest, LongPathsLeaveTheNumbersWholeAndInView)
{
    // The parts of 40 wide and 60 narrow characters make a path that cannot fit, whatever the
    // length of the test folder before it.
    const QString deep = folders.workDir() + u'/' + QString(40, u'深') + u'/' + QString(60, u'f') +
                         QStringLiteral("/単価");
    VrkDec::gFolTbl.gyo = {row(1, "標準", deep), row(2, "県単価", setB)};
    VrkDec::gFolTbl.gyo[1].sekotanfol = deep;
    open();
    // Lets pending layout and resize events run, so the column widths are final before the texts
    // are measured.
    QApplication::processEvents();
    // Proves that the path really is cut. If it fitted, the checks on the other columns below
    // would pass without testing anything.
    EXPECT_FALSE(cuttexts::inGrid(*grid, {2}).isEmpty()) << "the path is longer than the window";
    EXPECT_EQ(cuttexts::outOfView(*grid), QStringList());
    EXPECT_EQ(cuttexts::inGrid(*grid, {1, 5, 6}), QStringList());
    table->close();
}

// Titles at the 40 bytes their field holds beside deep folders: the titles,
// Ｎｏ and 表示順 stay whole and in view, the paths giving way.
TEST_F(FolTableTest, AtTheFieldsLimitsTitlesAndNumbersStayWholeInView)
{
    const QString deep = folders.workDir() + u'/' + QString(40, u'深') + QStringLiteral("/単価");
    // Twenty full-width characters at two bytes each fill the 40 bytes of the title field.
    VrkDec::gFolTbl.gyo = {row(1, fieldlimits::folderTitle(), deep),
                           row(2, fieldlimits::fullWidth(20, u"県単価道路河川"), deep)};
    open();
    QApplication::processEvents();
    // Makes sure the full title reached the grid, since a shortened one would make the width
    // checks too easy.
    ASSERT_EQ(grid->text(1, 1), fieldlimits::folderTitle());
    EXPECT_EQ(cuttexts::outOfView(*grid), QStringList());
    EXPECT_EQ(cuttexts::inGrid(*grid, {1, 5, 6}), QStringList());
    table->close();
}

TEST_F(FolTableTest, AddedAndCopiedRowsTakeTheNextNumberAndAreSavedOnYes)
{
    open(2);
    EXPECT_EQ(table->windowTitle(), "設定単価編集");
    EXPECT_EQ(grid->activeRow(), 2) << "the caller's row is active";
    EXPECT_EQ(grid->colHeaderText(5), "Ｎｏ");

    // The new row goes to the end and becomes active. Its number is the highest existing one plus
    // one: 5 + 1 = 6.
    whenModal([&](QDialog* d) { fillRow(d, "国単価", setB); });
    click(table.get(), "cmd_0");
    EXPECT_EQ(titles(), QStringList({"標準", "県単価", "市単価", "国単価"}));
    EXPECT_EQ(numbers(), QStringList({"1", "2", "5", "6"}));
    EXPECT_EQ(grid->activeRow(), 4);

    grid->setActiveCell(1, 1);
    whenModal([&](QDialog* d) {
        EXPECT_EQ(child<QLineEdit>(d, "txtTitle")->text(), "標準");
        fillRow(d, "標準の写し");
    });
    // A copy opens the row dialog with the source row's title, and takes number 7 since 6 has just
    // been used.
    click(table.get(), "cmd_5");
    EXPECT_EQ(numbers(), QStringList({"1", "2", "5", "6", "7"}));
    EXPECT_EQ(grid->text(2, 5), setA) << "the copy keeps the folders";

    grid->setActiveCell(1, 3);
    whenModal([&](QDialog* d) { fillRow(d, "市単価R6"); });
    // Editing replaces the title in place and keeps number 5, unlike adding and copying, which
    // hand out a new one.
    click(table.get(), "cmd_1");
    EXPECT_EQ(grid->text(1, 3), "市単価R6");
    EXPECT_EQ(grid->text(5, 3), "5");

    messages.answer(vbYes);
    click(table.get(), "cmdEnd");
    EXPECT_FALSE(table->isVisible());
    // Status 6 means the changes were saved. The tests that discard changes, or have none, end
    // with 7.
    EXPECT_EQ(table->Status(), 6);
    EXPECT_EQ(messages.lastPrompt(), "設定単価編集を終了します\n入力データを保存しますか");
    EXPECT_EQ(messages.shown().last().icon, msg::Icon::Question);

    const CFolTbl saved = fileRows();
    ASSERT_EQ(saved.gyo.size(), 5);
    EXPECT_EQ(saved.gyo, VrkDec::gFolTbl.gyo);
    EXPECT_EQ(saved.gyo[3].Title, "国単価");
    EXPECT_EQ(saved.gyo[3].no, 6);
    // The display position follows the place in the list, so the fifth row is saved with 5
    // although its number is 7.
    EXPECT_EQ(saved.gyo[4].dispno, 5);
    EXPECT_EQ(saved.gyo[2].Title, "市単価R6");
}

// Past a row numbered 2147483647 a new row would be numbered -2147483648:
// 追加 and 複写後修正 are refused before the row dialog opens, and the table
// keeps its rows.
TEST_F(FolTableTest, NoRowIsAddedPastTheLastNumber)
{
    VrkDec::gFolTbl.gyo[2].no = 2147483647;
    open();
    grid->setActiveCell(1, 1);
    for (const char* command : {"cmd_0", "cmd_5"}) {
        SCOPED_TRACE(command);
        messages.clear();
        bool rowDialog = false;
        // Guards against a hang: if the command did open the row dialog, this timer would fire in
        // the dialog's own event loop, note it and close it.
        QTimer::singleShot(0, [&rowDialog] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                rowDialog = true;
                dialog->reject();
            }
        });
        click(table.get(), command);
        // When no dialog opens, the timer is still pending. It has to run here, while rowDialog,
        // which it holds by reference, still exists.
        QCoreApplication::processEvents();
        EXPECT_FALSE(rowDialog);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.lastPrompt(), "番号が上限の 2147483647 に達しています");
        EXPECT_EQ(messages.lastTitle(), "設定単価編集");
        EXPECT_EQ(numbers(), QStringList({"1", "2", "2147483647"}));
    }
    click(table.get(), "cmdEnd");
    // The refused commands changed nothing, so the editor closes without a question.
    EXPECT_EQ(table->Status(), 7);
}

TEST_F(FolTableTest, TheCallersRowCannotBeDeletedButMoves)
{
    open(2);
    // The refusal comes instead of the usual confirmation, so no answer is queued for it.
    click(table.get(), "cmd_2");
    EXPECT_EQ(messages.lastPrompt(), "使用中のデータは削除できません");
    EXPECT_EQ(messages.lastTitle(), "削除");
    EXPECT_EQ(messages.shown().last().icon, msg::Icon::Critical);
    EXPECT_EQ(grid->maxRows(), 3);

    // Moving up takes the active cell along with the row, so a second click acts on the same row,
    // which is then already first.
    click(table.get(), "cmd_3");
    EXPECT_EQ(titles(), QStringList({"県単価", "標準", "市単価"}));
    EXPECT_EQ(grid->activeRow(), 1);
    click(table.get(), "cmd_3");
    EXPECT_EQ(titles(), QStringList({"県単価", "標準", "市単価"})) << "the first row stays";

    grid->setActiveCell(1, 3);
    // Cancel and OK are tried on the same row: the first leaves three rows, the second removes the
    // last one and moves the active cell to the row above.
    messages.answer(vbCancel);
    click(table.get(), "cmd_2");
    EXPECT_EQ(messages.lastPrompt(), "指定データを削除します");
    EXPECT_EQ(messages.shown().last().buttons, msg::Buttons::OkCancel);
    EXPECT_EQ(grid->maxRows(), 3);
    messages.answer(vbOK);
    click(table.get(), "cmd_2");
    EXPECT_EQ(titles(), QStringList({"県単価", "標準"}));
    EXPECT_EQ(grid->activeRow(), 2) << "the new last row";
}

// A move up from the first row or down from the last must not count as a change. If it did, ending
// the editor would ask whether to save.
TEST_F(FolTableTest, MovesThatCannotHappenLeaveNothingToSave)
{
    open();
    grid->setActiveCell(1, 1);
    click(table.get(), "cmd_3");
    grid->setActiveCell(1, 3);
    click(table.get(), "cmd_4");
    click(table.get(), "cmdEnd");
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(table->Status(), 7);
    EXPECT_FALSE(table->isVisible());
}

TEST_F(FolTableTest, NoDiscardsTheChanges)
{
    open();
    grid->setActiveCell(1, 1);
    messages.answer(vbOK);
    click(table.get(), "cmd_2");
    messages.answer(vbNo);
    // Escape ends the editor the same way as its button, including the question about saving.
    QTest::keyClick(table.get(), Qt::Key_Escape);
    EXPECT_FALSE(table->isVisible());
    EXPECT_EQ(table->Status(), 7);
    // The row was deleted from the grid only, so the global table still has three rows and no file
    // has been written.
    EXPECT_EQ(VrkDec::gFolTbl.gyo.size(), 3);
    EXPECT_FALSE(QFileInfo::exists(folders.workDir() + "/TanFol.inf"));
}

TEST_F(FolTableTest, AFailedWriteKeepsTheEditorOpenAndTheTableAsItWas)
{
    open();
    grid->setActiveCell(1, 1);
    messages.answer(vbOK);
    click(table.get(), "cmd_2");
    // A file where the client folder should be makes the write fail.
    VrkDec::gCliPath = folders.writeFile("blocked", "x");
    messages.answer(vbYes);
    click(table.get(), "cmdEnd");
    EXPECT_TRUE(table->isVisible());
    EXPECT_EQ(messages.lastTitle(), "ﾃｰﾌﾞﾙﾌｧｲﾙ読み書き");
    EXPECT_EQ(VrkDec::gFolTbl.gyo.size(), 3);
    // After the failed write the grid still holds the user's two rows while the global table keeps
    // its three, so the edit can be saved again without being redone.
    EXPECT_EQ(grid->maxRows(), 2);

    // With the path usable again, the same window saves on the second try, and only then does the
    // global table drop to two rows.
    VrkDec::gCliPath = folders.workDir();
    messages.answer(vbYes);
    click(table.get(), "cmdEnd");
    EXPECT_FALSE(table->isVisible());
    EXPECT_EQ(VrkDec::gFolTbl.gyo.size(), 2);
}

TEST_F(FolTableTest, TheFirstRowOfAnEmptyTableIsNumberOneAndTheOnlyRowCanGo)
{
    VrkDec::gFolTbl = CFolTbl();
    open();
    click(table.get(), "cmd_1");
    click(table.get(), "cmd_2");
    EXPECT_EQ(messages.count(), 0) << "commands that need a row do nothing";
    // With no rows there is no highest number to follow, and numbering begins at 1.
    whenModal([&](QDialog* d) { fillRow(d, "標準", setA); });
    click(table.get(), "cmd_0");
    EXPECT_EQ(numbers(), QStringList{"1"});
    messages.answer(vbOK);
    click(table.get(), "cmd_2");
    EXPECT_EQ(grid->maxRows(), 0);
}

// The row dialog on its own.
class FolTableEditTest : public FolTableTest
{
protected:
    // The dialog needs the row to edit and the whole table to check the title against. The row's
    // own entry in that table does not count as a duplicate.
    void openRow(const CFolTblRec& rec)
    {
        edit = std::make_unique<frmFolTableEdit>();
        edit->gyo(rec);
        edit->CompDat(VrkDec::gFolTbl);
        edit->show();
        edit->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(edit.get()));
    }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(edit.get(), name); }

    std::unique_ptr<frmFolTableEdit> edit;
};

TEST_F(FolTableEditTest, OkChecksNameUniquenessQuotesAndFoldersInTurn)
{
    openRow(row(2, "県単価", setB));
    struct Case
    {
        QString title;
        QString sekotan;
        QString message;
        const char* focus;
    };
    // This folder exists but holds no database, so its refusal shows that the files are looked for
    // and not merely the folder.
    const QString empty = folders.workDir() + "/empty";
    QDir().mkpath(empty);
    // The steps follow the order of the checks. The title made of blanks counts as empty, and "市単価
    // " is trimmed before it is compared, so it collides with the third row.
    const QList<Case> steps = {
        {"   ", setB, "設定単価名を指定してください", "txtTitle"},
        {"市単価  ", setB, "この設定単価名は既に使われています", "txtTitle"},
        {"標準", setB, "この設定単価名は既に使われています", "txtTitle"},
        {"県\"単価", setB, "設定単価名に「\"」は使用できません", "txtTitle"},
        {"県単価", empty, "ﾌｫﾙﾀﾞの設定が誤っています", "txtSekotanFol"},
    };
    for (const Case& c : steps) {
        box("txtTitle")->setText(c.title);
        box("txtSekotanFol")->setText(c.sekotan);
        messages.clear();
        click(edit.get(), "cmdOK_0");
        ASSERT_EQ(messages.count(), 1) << c.title.toStdString();
        EXPECT_EQ(messages.lastPrompt(), c.message);
        EXPECT_EQ(messages.lastTitle(), "設定単価編集");
        EXPECT_EQ(messages.shown().last().icon, msg::Icon::Critical);
        EXPECT_TRUE(box(c.focus)->hasFocus()) << c.focus;
        EXPECT_TRUE(edit->isVisible());
        // The status stays 2 through every refusal and becomes 1 only when the row is accepted.
        EXPECT_EQ(edit->Status(), 2);
    }

    // Its own name again, trailing blanks trimmed, is accepted.
    box("txtTitle")->setText("県単価  ");
    box("txtSekotanFol")->setText(setA + "  ");
    click(edit.get(), "cmdOK_0");
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(edit->Status(), 1);
    EXPECT_EQ(edit->gyo().Title, "県単価");
    EXPECT_EQ(edit->gyo().sekotanfol, setA);
    EXPECT_EQ(edit->gyo().no, 2);
}

TEST_F(FolTableEditTest, AnotherNameInAnotherLetterCaseIsTaken)
{
    // "Std" and "sTD" differ only in letter case and must count as the same name.
    VrkDec::gFolTbl.gyo[0].Title = "Std";
    openRow(row(2, "県単価", setB));
    box("txtTitle")->setText("sTD");
    click(edit.get(), "cmdOK_0");
    EXPECT_EQ(messages.lastPrompt(), "この設定単価名は既に使われています");
}

TEST_F(FolTableEditTest, BrowsingAsksAgainUntilTheRightFileIsChosen)
{
    ui::ScriptedPickers pickers;
    openRow(row(2, "県単価", setB));
    // The first choice is a database of another kind, so the picker is opened a second time. The
    // second is accepted although its letter case differs from Tan.std.
    pickers.answer(setA + "/Tan.ktd");
    pickers.answer(setA + "/tan.STD");
    click(edit.get(), "cmdRef_1");
    EXPECT_EQ(pickers.count(), 2);
    // The box receives the folder of the chosen file, without the file name.
    EXPECT_EQ(box("txtSekotanFol")->text(), setA);
    const ui::PickRequest request = pickers.lastRequest();
    EXPECT_EQ(request.title, "施工単価ﾌｧｲﾙ選択");
    EXPECT_EQ(request.filter, "施工単価ﾌｧｲﾙ(tan.std)|tan.std");
    EXPECT_EQ(request.fileName, "Tan.std");
    // The search starts in the folder that stood in the box before browsing.
    EXPECT_EQ(pickers.requests().first().startFolder, setB);

    click(edit.get(), "cmdRef_0"); // cancelled
    EXPECT_EQ(box("txtCorvanFol")->text(), setB);

    click(edit.get(), "cmdOK_1");
    EXPECT_EQ(edit->Status(), 2);
    // The box already shows setA from browsing, but the row handed back is still the one passed
    // in.
    EXPECT_EQ(edit->gyo().sekotanfol, setB) << "cancel keeps the row";
}
