/*
 * Drives the password table editor and the password picker through their own widgets and checks
 * what ends up in the grid, in the global password table and in the file. The fixture seeds
 * VrkDec::gPasswordTbl and only then builds the form, which shows the table sorted. Closing the
 * form starts the save, so the answer to the save question has to be scripted before
 * form->close(). fileRecords reads the saved table back, and records brings file and global table
 * into one text form so that they compare directly. The picker runs as a modal dialog and is
 * operated from a callback registered before exec.
 */
#include "apps/Vrk5/app/frmVrkPwKanri.h"

#include "CutTexts.h"
#include "FieldLimits.h"
#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "apps/Vrk5/app/frmVrkPwSelect.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridModel.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

using formtesting::child;
using formtesting::click;

// "password:master" a record.
QStringList records(const QList<TblPassRec>& recs)
{
    QStringList texts;
    // Name and mark share one string, so a difference in either shows in a single list comparison:
    // {"alpha", 1} becomes alpha:1.
    for (const TblPassRec& rec : recs)
        texts << rec.PassWord + u':' + QString::number(rec.Master);
    return texts;
}

class PwKanriTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stored unsorted, with alpha as the only master. The grid sorts it, so the tests address
        // alpha as row 1, mid as row 2 and zeta as row 3.
        VrkDec::gPasswordTbl.Rec = {
            {QStringLiteral("zeta"), 0}, {QStringLiteral("alpha"), 1}, {QStringLiteral("mid"), 0}};
        // The login matches a record of the table; the delete test needs that to meet the refusal.
        VrkDec::gLoginPassword = QStringLiteral("alpha");
        form = std::make_unique<frmVrkPwKanri>();
        form->show();
        grid = child<Grid>(form.get(), "ssP");
    }

    [[nodiscard]] QStringList column(int col) const
    {
        QStringList texts;
        // Grid rows and columns count from 1, so maxRows() is itself the last row and belongs to
        // the loop.
        for (int row = 1; row <= grid->maxRows(); ++row)
            texts << grid->text(col, row);
        return texts;
    }

    void doubleClick(int col, int row) const
    {
        // The grid takes column before row and counts from 1, the model takes row before column
        // and counts from 0: cell (2, 1) is index(0, 1).
        const QPoint at = grid->visualRect(grid->gridModel()->index(row - 1, col - 1)).center();
        // Click, double click and a closing release give the viewport the whole sequence of a
        // user's double click, so two calls in a row on one cell count as two.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
    }

    // A new row with the text typed into it, as the user would.
    void addRow(const QString& text) const
    {
        click(form.get(), "cmdAdd");
        // A failed ASSERT leaves this helper only, not the calling test; it keeps the typing below
        // from running without an open editor.
        ASSERT_TRUE(grid->isEditing());
        formtesting::typeText(grid->activeEditor(), text);
        QTest::keyClick(grid->activeEditor(), Qt::Key_Return);
    }

    [[nodiscard]] QStringList fileRecords() const
    {
        // The file is read into a local table, so the global one stays as the form left it and can
        // be compared separately.
        TblPassword table;
        QString description;
        // EXPECT, because the fatal assertions of gtest need a function that returns void.
        EXPECT_EQ(VrkTblFileIO::TblPasswordIO(3, 1, table, description), 0);
        return records(table.Rec);
    }

    // Members are destroyed in reverse order, so the form goes before the message script and the
    // program state.
    ProgramState state;
    ScriptedMessages messages;
    std::unique_ptr<frmVrkPwKanri> form;
    // Belongs to the form. A test that replaces the form must fetch this pointer again.
    Grid* grid = nullptr;
};

TEST_F(PwKanriTest, ShowsTheTableSortedAndClosesUnchangedWithoutAsking)
{
    EXPECT_EQ(column(1), (QStringList{"alpha", "mid", "zeta"}));
    EXPECT_EQ(column(2), (QStringList{"○", "", ""}));
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(messages.count(), 0);
    EXPECT_FALSE(QFile::exists(VrkDec::gSysPath + QStringLiteral("/Password.tb")));
}

TEST_F(PwKanriTest, SavedTableHoldsTheGridInItsOrder)
{
    // A double click in column 2 flips the master mark. Row 2 is flipped once and gains it; row 1
    // is flipped off and on again and ends as it began.
    doubleClick(2, 2);
    doubleClick(2, 1);
    doubleClick(2, 1);
    EXPECT_EQ(column(2), (QStringList{"○", "○", ""}));
    addRow(QStringLiteral("新人"));

    messages.answer(vbYes);
    form->close();
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("パスワード管理を終了します              \n"
                                                    "入力データを保存しますか"));
    // The global table takes over the order of the grid: it was seeded as zeta, alpha, mid and now
    // starts with alpha.
    const QStringList expected{"alpha:1", "mid:1", "zeta:0", "新人:0"};
    EXPECT_EQ(fileRecords(), expected);
    EXPECT_EQ(records(VrkDec::gPasswordTbl.Rec), expected);
    // The login of this run keeps its rights.
    EXPECT_EQ(VrkDec::gLoginPassword, QStringLiteral("alpha"));
}

TEST_F(PwKanriTest, InvalidTablesAreNotSaved)
{
    struct Case
    {
        const char* added; // null: take the master mark off "alpha" instead
        const char* message;
        // Row that must be active and in edit after the refusal; 0 skips that check.
        int activeRow;
    };
    // Three seeded rows put the added one at row 4. The duplicate "mid" is reported there too, not
    // at row 2 where the first one stands.
    const Case cases[] = {
        {"", "ﾊﾟｽﾜｰﾄﾞを指定してください", 4},
        {"a,b", "ﾊﾟｽﾜｰﾄﾞにｶﾝﾏは使用できません", 4},
        {"a\"b", "ﾊﾟｽﾜｰﾄﾞに「\"」は使用できません", 4},
        {"mid", "ﾊﾟｽﾜｰﾄﾞが重複しています", 4},
        {nullptr, "マスター権限をもつﾊﾟｽﾜｰﾄﾞがありません", 0},
    };
    for (const Case& c : cases) {
        // Each case starts from the same three records, because the case before it was left with
        // No and did not touch the global table.
        form = std::make_unique<frmVrkPwKanri>();
        form->show();
        // The former grid was destroyed with its form, so this must come before addRow or
        // doubleClick.
        grid = child<Grid>(form.get(), "ssP");
        // Resets the count, so that the check for two messages below holds for each case by
        // itself.
        messages.clear();
        if (c.added)
            addRow(QString::fromUtf8(c.added));
        else
            doubleClick(2, 1);

        messages.answer(vbYes);
        form->close();
        EXPECT_TRUE(form->isVisible()) << c.message;
        // The first message is the save question, answered with Yes; the second is the refusal.
        ASSERT_EQ(messages.count(), 2) << c.message;
        EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(c.message));
        EXPECT_EQ(messages.shown().last().icon, msg::Icon::Critical);
        if (c.activeRow) {
            EXPECT_EQ(grid->activeRow(), c.activeRow);
            EXPECT_TRUE(grid->isEditing());
        }

        // Cancel keeps the window; No leaves without saving.
        messages.answer(vbCancel);
        form->close();
        EXPECT_TRUE(form->isVisible());
        messages.answer(vbNo);
        form->close();
        EXPECT_FALSE(form->isVisible());
        // Still three records: the refused row did not reach the global table either.
        EXPECT_EQ(VrkDec::gPasswordTbl.Cnt(), 3);
        EXPECT_FALSE(QFile::exists(VrkDec::gSysPath + QStringLiteral("/Password.tb")));
    }
}

TEST_F(PwKanriTest, LoginPasswordCannotBeDeleted)
{
    // Row 1 is alpha, the login password, and is refused outright.
    grid->setActiveCell(1, 1);
    click(form.get(), "cmdDel");
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("現在、システムはこのパスワードで動作中です。削除できません"));
    EXPECT_EQ(messages.shown().last().icon, msg::Icon::Exclamation);
    EXPECT_EQ(column(1), (QStringList{"alpha", "mid", "zeta"}));

    // For another password the form asks first: Cancel leaves the row, OK removes it.
    grid->setActiveCell(1, 2);
    messages.answer(vbCancel);
    click(form.get(), "cmdDel");
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("ﾊﾟｽﾜｰﾄﾞmidを削除します\nよろしいですか？"));
    EXPECT_EQ(column(1), (QStringList{"alpha", "mid", "zeta"}));
    messages.answer(vbOK);
    click(form.get(), "cmdDel");
    EXPECT_EQ(column(1), (QStringList{"alpha", "zeta"}));

    messages.answer(vbYes);
    form->close();
    EXPECT_EQ(fileRecords(), (QStringList{"alpha:1", "zeta:0"}));
}

TEST_F(PwKanriTest, FailedWriteKeepsTheEditorOpenAndTheTableAsItWas)
{
    // A file where the system folder should be makes every write fail.
    ASSERT_TRUE(QDir(VrkDec::gSysPath).removeRecursively());
    // The folder had to go first, since a file cannot take a path that a directory holds.
    ProgramState::writeBytes(VrkDec::gSysPath, "not a folder");
    // Marks zeta as a second master. That is a change to save and leaves the table valid, so the
    // close gets as far as the write.
    doubleClick(2, 3);
    messages.answer(vbYes);
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(messages.anyContains(QStringLiteral("Password.tb")));
    // Record 0 is still zeta without a mark, so neither the sorted order nor the new mark was
    // taken over when the write failed.
    EXPECT_EQ(VrkDec::gPasswordTbl.Rec[0].PassWord, QStringLiteral("zeta"));
    EXPECT_EQ(VrkDec::gPasswordTbl.Rec[0].Master, 0);
    // The change is still pending, so the form can only be left here by declining the save.
    messages.answer(vbNo);
    form->close();
    EXPECT_FALSE(form->isVisible());
}

TEST(PwSelect, PicksAPasswordOrNone)
{
    ProgramState state;
    ScriptedMessages messages;
    VrkDec::gPasswordTbl.Rec = {{QStringLiteral("zeta"), 0}, {QStringLiteral("alpha"), 1}};
    struct Case
    {
        int pick; // list row; -1 picks nothing
        const char* button;
        int status;
        // Expected after OK only; the loop does not compare it when the status is 2.
        const char* password;
    };
    // The list puts an empty entry before the records and keeps the table's order, so row 2 is
    // alpha, the second record.
    const Case cases[] = {
        {2, "cmdOK", 1, "alpha"},
        {0, "cmdOK", 1, ""}, // the empty entry takes a job's password away
        {-1, "cmdOK", 1, "<b>old</b>"},
        {2, "cmdCancel", 2, "<b>old</b>"},
    };
    for (const Case& c : cases) {
        frmVrkPwSelect form;
        form.password(QStringLiteral("<b>old</b>"));
        QStringList listed;
        QString shown;
        // Registered before exec(), which does not return until the callback has pressed a button.
        formtesting::whenModal([&](QDialog* dialog) {
            auto* list = child<QListWidget>(dialog, "lstPassWord");
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text();
            shown = child<QLabel>(dialog, "lblPassWord")->text();
            if (c.pick >= 0) {
                list->setCurrentRow(c.pick);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->item(c.pick)).center());
            }
            click(dialog, c.button);
        });
        form.exec();
        EXPECT_EQ(listed, (QStringList{"", "zeta", "alpha"}));
        EXPECT_EQ(shown, QStringLiteral("<b>old</b>"));
        EXPECT_EQ(form.Status(), c.status) << c.pick << c.button;
        if (c.status == 1) {
            EXPECT_EQ(form.password(), QString::fromUtf8(c.password)) << c.pick;
        }
    }
}

} // namespace

namespace {

// A password longer than the column is wide gives way to the master mark.
TEST_F(PwKanriTest, AtTheFieldsLimitsTheMasterMarkStaysInView)
{
    VrkDec::gPasswordTbl.Rec = {{fieldlimits::remark(), 1}, {QStringLiteral("mid"), 0}};
    // SetUp built its form from the old table, so the form is built anew after the records are
    // replaced.
    form = std::make_unique<frmVrkPwKanri>();
    form->show();
    // Lets pending layout and paint events run before positions are measured.
    QApplication::processEvents();
    grid = child<Grid>(form.get(), "ssP");
    // The table is shown sorted: the long password comes last.
    ASSERT_EQ(grid->text(1, 2), fieldlimits::remark());
    EXPECT_EQ(cuttexts::outOfView(*grid), QStringList());
    EXPECT_EQ(cuttexts::inGrid(*grid, {2}), QStringList());
    form->close();
}

} // namespace
