/*
 * Exercises the dialog that shows, selects and edits a three-level class tree, using mouse clicks
 * and key presses on a writable copy of the shipped database. makeForm() fills the public inputs
 * of the dialog, then either Load() fills it unseen or open() shows it for clicking. The dialog
 * works on the fixture's class tree object, while rows() reads the file over a separate
 * connection, so a test can tell what was stored from what is displayed. Confirmations and input
 * dialogs are modal, so their answers must be queued before the click that raises them.
 */
#include "pricelib/ui/frmVrkBunrui.h"

#include "FormTesting.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "platform/db/Database.h"
#include "pricelib/core/CVrkBunrui.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using formtesting::child;
using formtesting::typeText;
using formtesting::whenModal;

const QString kPassword = QStringLiteral("dozoruz");

// Returns the items in display order, each as code:name, for example 01:労務.
QStringList texts(const QListWidget* list)
{
    QStringList all;
    for (int row = 0; row < list->count(); ++row)
        all << list->item(row)->text();
    return all;
}

// Returns the text of the selected item, or a null string when nothing is selected. A null QString
// compares equal to an empty one, so expectations can write "" for no selection.
QString selected(const QListWidget* list)
{
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

// Clicks the item whose text begins with the code, as a user does.
void clickCode(QListWidget* list, const QString& code)
{
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        // Matching includes the colon, so the whole code has to agree and not just its first
        // digits.
        if (item->text().startsWith(code + u':')) {
            // The click position comes from the item's rectangle in the viewport, so an item
            // scrolled out of view could not be hit.
            list->scrollToItem(item);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(item).center());
            return;
        }
    }
    // Reports the missing item but does not stop the test; the expectations after it will then
    // fail as well.
    ADD_FAILURE() << "no item " << code.toStdString();
}

// The dialog on a copy of the shipped Bunrui.tb.
class BunruiDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = folders.workDir() + QStringLiteral("/Bunrui.tb");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VRK_SHIPPED_BUNRUI), path));
        // QFile::copy carries the source's permissions over. If the shipped file is read-only, the
        // copy would be too, and the edit tests could not write to it.
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        bunrui.Filename(path);
        bunrui.pass(kPassword);
        ASSERT_TRUE(bunrui.Read().ok());
    }

    // Creates a dialog with its inputs set but neither loaded nor shown. Modes are 0 for display,
    // 1 for selection and 2 for editing. The type is not the tree index: type 3 gives tree 2, and
    // type 2 gives no tree. The inputs must be in place before Load() or show().
    std::unique_ptr<frmVrkBunrui> makeForm(int mode, int type, const QString& kubun = {},
                                           int flags = 7)
    {
        auto made = std::make_unique<frmVrkBunrui>();
        made->FormMode = mode;
        made->BunruiType = type;
        made->Kubun = kubun;
        made->DispFlags = flags;
        made->Bunrui = &bunrui;
        return made;
    }

    // Replaces the current dialog with a new one and waits until it is on screen, which the
    // visibility checks and mouse clicks rely on. The assertion leaves only this helper, so a test
    // goes on after a failed wait.
    void open(int mode, int type, const QString& kubun = {})
    {
        form = makeForm(mode, type, kubun);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // Levels count from 0 for the large classes to 2 for the small ones, as in the button names
    // cmdAdd0 to cmdAdd2.
    QListWidget* list(int level) const
    {
        const char* names[3] = {"lstDai", "lstChu", "lstSho"};
        return child<QListWidget>(form.get(), names[level]);
    }
    QPushButton* button(const char* name) const { return child<QPushButton>(form.get(), name); }

    // Opens a second connection to the file the dialog uses. It returns a value, so ASSERT is not
    // available; qFatal ends the whole test program instead of handing back an unusable database.
    db::Database database() const
    {
        auto opened = db::Database::open(path, QStringLiteral(";pwd=") + kPassword);
        if (!opened)
            qFatal("cannot open the fixture");
        return std::move(opened).value();
    }
    // Runs a query and returns each row as its fields joined by a bar, for example 1|9|1.
    QStringList rows(const QString& sql) const
    {
        // Held in a named variable so that the connection lives as long as the query reading from
        // it.
        db::Database d = database();
        auto q = d.prepare(sql);
        QStringList all;
        while (q->next()) {
            QStringList fields;
            for (int i = 0; i < q->columnCount(); ++i)
                fields << q->text(i);
            all << fields.join(u'|');
        }
        return all;
    }

    // Adds an entry through the input dialog and the confirmation.
    void addThroughDialog(int level, const QString& code, const QString& name)
    {
        // Registered before the click because the input dialog opens and closes within it. For the
        // same reason the captured references are still valid when the handler runs.
        whenModal([&](QDialog* input) {
            typeText(child<QLineEdit>(input, "txtKubun"), code);
            typeText(child<QLineEdit>(input, "txtName"), name);
            QTest::mouseClick(child<QPushButton>(input, "cmdOK"), Qt::LeftButton);
        });
        messages.answer(vbOK);
        // The button is picked by level, so level 1 clicks cmdAdd1. The temporary byte array lives
        // to the end of the whole statement, which keeps the name valid during the lookup.
        QTest::mouseClick(button(QStringLiteral("cmdAdd%1").arg(level).toLatin1().constData()),
                          Qt::LeftButton);
    }

    TestFolders folders;
    ScriptedMessages messages;
    QString path;
    CVrkBunrui bunrui;
    // Declared last and so destroyed first, while the class tree it points to still exists.
    std::unique_ptr<frmVrkBunrui> form;
};

} // namespace

// Kubun is read in steps of two characters, one per level, after surrounding blanks are dropped.
// 010209 finds 01 and 02 but no small class 09, so the result is 0102. 01020 ends the same way
// because the single 0 left over is no full code. 0199 stops after 01, and 1 or 99 match nothing
// at all.
TEST_F(BunruiDialogTest, SelectByKubunWalksTheLevelsUntilAPartMatchesNothing)
{
    struct Case
    {
        const char* kubun;
        const char* large;
        const char* middle;
        const char* small;
        // Counts the small classes listed, selected or not. 0102 selects none but lists the two
        // below 盛土工.
        int smallItems;
        // The expected label text; empty means that nothing was selected.
        const char* result;
    };
    // The 施工単価 tree: 01 土工 holds 01 掘削工 (three small entries) and 02
    // 盛土工 (two).
    const Case cases[] = {
        {"0102", "01:土工", "02:盛土工", "", 2, "0102"},
        {"010202", "01:土工", "02:盛土工", "02:路床盛土", 2, "010202"},
        {" 0101 ", "01:土工", "01:掘削工", "", 3, "0101"},
        {"1", "", "", "", 0, ""},
        {"0199", "01:土工", "", "", 0, "01"},
        {"010209", "01:土工", "02:盛土工", "", 2, "0102"},
        {"01020", "01:土工", "02:盛土工", "", 2, "0102"},
        {"99", "", "", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kubun);
        form = makeForm(1, 1, QString::fromUtf8(c.kubun));
        // Fills the dialog without showing it, which is enough for checking selections and texts.
        form->Load();
        EXPECT_EQ(selected(list(0)), QString::fromUtf8(c.large));
        EXPECT_EQ(selected(list(1)), QString::fromUtf8(c.middle));
        EXPECT_EQ(selected(list(2)), QString::fromUtf8(c.small));
        EXPECT_EQ(list(2)->count(), c.smallItems);
        // Kubun follows the selection; with nothing selected it stays as given.
        EXPECT_EQ(form->Kubun,
                  *c.result ? QString::fromUtf8(c.result) : QString::fromUtf8(c.kubun));
        // The label shows what was found, not what was asked for: with 99 it is empty although
        // Kubun still holds 99.
        EXPECT_EQ(child<QLabel>(form.get(), "lblKubun")->text(), QString::fromUtf8(c.result));
    }
    // A tree that is not one of the three leaves the lists empty.
    form = makeForm(1, 2, QStringLiteral("0102"));
    form->Load();
    EXPECT_EQ(list(0)->count(), 0);
    // An unknown type is not an error. The dialog loads with empty lists and reports -1 as its
    // tree.
    EXPECT_EQ(form->treeIndex(), -1);
}

TEST_F(BunruiDialogTest, ModesSetCaptionsAndButtonsAndOnlyEditModeOffersChanges)
{
    struct Case
    {
        int mode;
        const char* caption;
        bool ok;
        const char* okText;
        const char* cancelText;
        bool header;
        // The name field can be typed in only in edit mode, whereas the code field is read-only in
        // all three.
        bool nameLocked;
    };
    const Case cases[] = {
        {0, "分類 表示", false, "OK", "閉じる", false, true},
        {1, "分類 選択", true, "選択", "ｷｬﾝｾﾙ", true, true},
        {2, "分類 編集", false, "OK", "終了", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The code reaches down to a small class, so the delete button of the lowest level would
        // show up here if a mode wrongly offered it.
        open(c.mode, 0, QStringLiteral("010101"));
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(button("cmdOK")->isVisible(), c.ok);
        EXPECT_EQ(button("cmdOK")->text(), QString::fromUtf8(c.okText));
        EXPECT_EQ(button("cmdCancel")->text(), QString::fromUtf8(c.cancelText));
        EXPECT_EQ(child<QCheckBox>(form.get(), "chkHdr")->isVisible(), c.header);
        EXPECT_TRUE(child<QLineEdit>(form.get(), "txtKubun")->isReadOnly());
        EXPECT_EQ(child<QLineEdit>(form.get(), "txtName")->isReadOnly(), c.nameLocked);
        // In display mode the lists and the tree choice are disabled, yet the selection given by
        // Kubun is still made.
        EXPECT_EQ(list(0)->isEnabled(), c.mode != 0);
        EXPECT_EQ(child<QRadioButton>(form.get(), "optType2")->isEnabled(), c.mode != 0);
        // A selection down to the small class: edit mode shows the small
        // delete; no other mode ever shows an edit button.
        EXPECT_EQ(form->Kubun, QStringLiteral("010101"));
        for (const char* name :
             {"cmdAdd0", "cmdAdd1", "cmdAdd2", "cmdDel0", "cmdDel1", "cmdUpdate"})
            EXPECT_EQ(button(name)->isVisible(), c.mode == 2) << name;
        EXPECT_EQ(button("cmdDel2")->isVisible(), c.mode == 2);
        form.reset();
    }
}

TEST_F(BunruiDialogTest, EditButtonsFollowTheLevelClicked)
{
    open(2, 1);
    // Lists the visible edit buttons in a fixed order, so that a single string comparison covers
    // both missing and surplus buttons.
    auto shown = [this] {
        QStringList names;
        for (const char* name :
             {"cmdAdd0", "cmdDel0", "cmdAdd1", "cmdDel1", "cmdAdd2", "cmdDel2", "cmdUpdate"})
            if (button(name)->isVisible())
                names << QString::fromLatin1(name);
        return names.join(u' ');
    };
    EXPECT_EQ(shown(), "cmdAdd0");
    // Selecting an entry offers its own deletion, renaming, and adding one level below. Adding a
    // large class needs no selection and is offered from the start.
    clickCode(list(0), "01");
    EXPECT_EQ(shown(), "cmdAdd0 cmdDel0 cmdAdd1 cmdUpdate");
    EXPECT_TRUE(list(1)->isEnabled());
    clickCode(list(1), "01");
    EXPECT_EQ(shown(), "cmdAdd0 cmdDel0 cmdAdd1 cmdDel1 cmdAdd2 cmdUpdate");
    clickCode(list(2), "02");
    EXPECT_EQ(shown(), "cmdAdd0 cmdDel0 cmdAdd1 cmdDel1 cmdAdd2 cmdDel2 cmdUpdate");
    // The field holds just the two digits of the clicked level; the full code of this entry would
    // be 010102.
    EXPECT_EQ(child<QLineEdit>(form.get(), "txtKubun")->text(), "02");
    EXPECT_EQ(child<QLineEdit>(form.get(), "txtName")->text(), "人力掘削");
    // Another large class: the lower lists follow at once.
    clickCode(list(0), "11");
    // Class 11 has two middle classes, none of them selected yet. The small list is therefore
    // empty and the buttons that depend on a middle class disappear.
    EXPECT_EQ(texts(list(1)).size(), 2);
    EXPECT_EQ(list(2)->count(), 0);
    EXPECT_EQ(shown(), "cmdAdd0 cmdDel0 cmdAdd1 cmdUpdate");
    // Choosing another tree empties everything.
    QTest::mouseClick(child<QRadioButton>(form.get(), "optType0"), Qt::LeftButton);
    EXPECT_EQ(texts(list(0)), QStringList({"01:労務", "02:資材", "03:機械", "04:その他"}));
    EXPECT_EQ(shown(), "cmdAdd0");
    EXPECT_TRUE(child<QLineEdit>(form.get(), "txtName")->text().isEmpty());
}

TEST_F(BunruiDialogTest, AddChecksTheCodeAndShowsTheNewEntrySelected)
{
    // Opens tree 0 in edit mode. It starts with the four large classes 01 to 04, which the counts
    // below build on.
    open(2, 0);
    // The input dialog refuses codes outside 01 to 99 and an empty name; it
    // takes two characters at most.
    struct Refusal
    {
        const char* code;
        const char* name;
        const char* message;
    };
    // The last case has a valid code, so it gets past the code check and reaches the name check,
    // where blanks count as no name.
    const Refusal refusals[] = {
        {"0", "安全費", "区分の値が不正です（01～99）"},
        {"00", "安全費", "区分の値が不正です（01～99）"},
        {"ab", "安全費", "区分の値が不正です（01～99）"},
        {"7", "  ", "名称を入力してください"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.code);
        // Drops the messages of the previous case, so that the count after the click covers this
        // case alone.
        messages.clear();
        whenModal([&](QDialog* input) {
            auto* code = child<QLineEdit>(input, "txtKubun");
            typeText(code, QString::fromUtf8(r.code));
            typeText(child<QLineEdit>(input, "txtName"), QString::fromUtf8(r.name));
            QTest::mouseClick(child<QPushButton>(input, "cmdOK"), Qt::LeftButton);
            EXPECT_TRUE(input->isVisible()) << "the dialog stays";
            EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(r.message));
            EXPECT_EQ(messages.lastTitle(), "確認");
            // Selecting the old text makes the typing replace it. Of 100 only 10 stays, as the
            // field takes no third character.
            code->selectAll();
            typeText(code, "100");
            EXPECT_EQ(code->text(), "10");
            QTest::mouseClick(child<QPushButton>(input, "cmdCancel"), Qt::LeftButton);
        });
        QTest::mouseClick(button("cmdAdd0"), Qt::LeftButton);
        // The one message is the refusal itself. Leaving the input dialog with cancel must not
        // lead on to the confirmation.
        EXPECT_EQ(messages.count(), 1) << "cancelled: no confirmation";
    }

    // "4" is the code 04 that the list already shows.
    messages.clear();
    addThroughDialog(0, "4", "重複");
    // The confirmation comes first and quotes the code as typed, 4. The duplicate is noticed
    // afterwards, because 4 and 04 are the same number.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.shown()[0].prompt, "以下の分類を新規追加します\n\n区分：4, 名称：重複");
    EXPECT_EQ(messages.shown()[0].title, "新規追加（大分類）");
    EXPECT_EQ(messages.lastPrompt(), "同じ区分が既に登録されています");
    EXPECT_EQ(messages.lastTitle(), "ｴﾗｰ");
    EXPECT_EQ(list(0)->count(), 4);

    // Cancelling the confirmation adds nothing.
    messages.clear();
    // Written out here because addThroughDialog() always answers the confirmation with OK.
    whenModal([&](QDialog* input) {
        typeText(child<QLineEdit>(input, "txtKubun"), "6");
        typeText(child<QLineEdit>(input, "txtName"), "取消");
        QTest::mouseClick(child<QPushButton>(input, "cmdOK"), Qt::LeftButton);
    });
    messages.answer(vbCancel);
    QTest::mouseClick(button("cmdAdd0"), Qt::LeftButton);
    EXPECT_EQ(list(0)->count(), 4);

    addThroughDialog(0, "5", "安全費");
    // Typed as 5, the code is shown as 05, while the database stores the number 5.
    EXPECT_EQ(texts(list(0)).last(), "05:安全費");
    EXPECT_EQ(selected(list(0)), "05:安全費");
    EXPECT_EQ(form->Kubun, "05");
    // A large class without middle classes leaves the middle list disabled.
    EXPECT_EQ(list(1)->count(), 0);
    EXPECT_FALSE(list(1)->isEnabled());
    EXPECT_EQ(rows("SELECT 区分1, 名称 FROM 基礎単価大分類 WHERE 区分1 = 5"),
              QStringList{"5|安全費"});
    // The caller's object holds the new tree.
    bunrui.GetCount(0);
    // Four shipped large classes and the new 05.
    EXPECT_EQ(bunrui.kbn1_cnt(), 5);

    // A middle class goes under the selected large class, with its key as
    // the parent.
    clickCode(list(0), "01");
    addThroughDialog(1, "09", "交通誘導員");
    EXPECT_EQ(selected(list(1)), "09:交通誘導員");
    EXPECT_EQ(form->Kubun, "0109");
    // The third column is the result of a comparison: 1 means that the parent of the new row
    // equals the key of large class 1.
    EXPECT_EQ(rows("SELECT m.区分1, m.区分2, m.parent = l.key FROM 基礎単価中分類 m JOIN "
                   "基礎単価大分類 l ON l.区分1 = 1 WHERE m.名称 = '交通誘導員'"),
              QStringList{"1|9|1"});
}

TEST_F(BunruiDialogTest, RenameRewritesTheSelectedEntryAndReportsADuplicate)
{
    open(2, 0);
    clickCode(list(0), "02");
    clickCode(list(1), "02");
    auto* name = child<QLineEdit>(form.get(), "txtName");
    name->selectAll();
    typeText(name, "骨材・砕石");
    messages.answer(vbOK);
    QTest::mouseClick(button("cmdUpdate"), Qt::LeftButton);
    EXPECT_EQ(messages.lastPrompt(), "以下の分類を更新します\n\n区分：02, 名称：骨材・砕石");
    EXPECT_EQ(messages.lastTitle(), "更新（中分類）");
    EXPECT_EQ(rows("SELECT 名称 FROM 基礎単価中分類 WHERE 区分1 = 2 AND 区分2 = 2"),
              QStringList{"骨材・砕石"});
    // The list shows the new name at once and the renamed entry stays selected.
    EXPECT_EQ(selected(list(1)), "02:骨材・砕石");

    // Meanwhile another program moved 資材 to 50 and added a new 02: writing
    // 資材 back under 02 collides.
    clickCode(list(0), "02");
    // Changes the file behind the dialog, whose lists still show 02:資材. The old row has to leave
    // code 2 before the new one can take it.
    ASSERT_TRUE(database()
                    .executeScript(QStringLiteral(
                        "UPDATE 基礎単価大分類 SET 区分1 = 50 WHERE 区分1 = 2;"
                        "INSERT INTO 基礎単価大分類 (区分1, 名称) VALUES (2, '別');"))
                    .ok());
    messages.clear();
    messages.answer(vbOK);
    QTest::mouseClick(button("cmdUpdate"), Qt::LeftButton);
    // The confirmation and then the error. Fatal, because the checks below look at the last
    // message.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.lastPrompt(), "ﾃﾞｰﾀが重複しています");
    EXPECT_EQ(messages.lastTitle(), "ｴﾗｰ");
    EXPECT_EQ(messages.shown().last().icon, msg::Icon::Information);
    EXPECT_EQ(selected(list(0)), "02:資材") << "the lists stay as they were";
}

TEST_F(BunruiDialogTest, DeleteClearsTheLowerListsAndKeepsLaterEntriesAddressable)
{
    open(2, 0);
    // 01 労務 holds 01, 02 and 03. Deleting 02 must leave 03 addressable by
    // the right entry: renaming it afterwards touches 03 only.
    clickCode(list(0), "01");
    clickCode(list(1), "02");
    messages.answer(vbOK);
    QTest::mouseClick(button("cmdDel1"), Qt::LeftButton);
    EXPECT_EQ(messages.lastPrompt(),
              "以下の分類を削除します よろしいですか\n\n区分：02, 名称：技能労務者");
    EXPECT_EQ(messages.lastTitle(), "分類削除（中分類）");
    // 03 moves up from the third row to the second, so its row no longer agrees with its position
    // before the deletion. The rename that follows depends on this being handled.
    EXPECT_EQ(texts(list(1)), QStringList({"01:土木一般世話役・作業員", "03:運転手"}));
    EXPECT_EQ(list(2)->count(), 0);
    EXPECT_TRUE(child<QLineEdit>(form.get(), "txtName")->text().isEmpty());
    // With the selection gone there is nothing to rename, and no middle class under which a small
    // one could be added.
    EXPECT_FALSE(button("cmdUpdate")->isEnabled());
    EXPECT_FALSE(button("cmdAdd2")->isVisible());

    clickCode(list(1), "03");
    auto* name = child<QLineEdit>(form.get(), "txtName");
    name->selectAll();
    typeText(name, "運転手（特殊）");
    messages.answer(vbOK);
    QTest::mouseClick(button("cmdUpdate"), Qt::LeftButton);
    // Both remaining rows are read back, so a rename that hit 01 instead of 03 would show.
    EXPECT_EQ(rows("SELECT 区分1, 区分2, 名称 FROM 基礎単価中分類 WHERE 区分1 = 1 ORDER BY 区分2"),
              QStringList({"1|1|土木一般世話役・作業員", "1|3|運転手（特殊）"}));

    // Deleting a large class leaves its middle classes in the database; they
    // come back under a large class added later with the same code.
    const QStringList middles = rows("SELECT 名称 FROM 基礎単価中分類 WHERE 区分1 = 4");
    // Were there no middle classes under 04, the comparisons below would hold without proving
    // anything.
    ASSERT_FALSE(middles.isEmpty());
    clickCode(list(0), "04");
    messages.answer(vbOK);
    QTest::mouseClick(button("cmdDel0"), Qt::LeftButton);
    EXPECT_EQ(texts(list(0)), QStringList({"01:労務", "02:資材", "03:機械"}));
    EXPECT_EQ(list(1)->count(), 0);
    EXPECT_EQ(rows("SELECT 名称 FROM 基礎単価中分類 WHERE 区分1 = 4"), middles);
    addThroughDialog(0, "04", "雑");
    // A newly added entry is selected immediately, so its middle list is already filled without
    // another click.
    EXPECT_EQ(list(1)->count(), middles.size());

    // Cancelling the question deletes nothing.
    clickCode(list(0), "03");
    messages.answer(vbCancel);
    QTest::mouseClick(button("cmdDel0"), Qt::LeftButton);
    // Three classes were left after the deletion, and 04 was added again.
    EXPECT_EQ(list(0)->count(), 4);
}

// The caller reads the outcome from the dialog's fields after it closes. OK sets RtStatus to 1 and
// keeps the chosen code, type and header switch; cancelling sets RtStatus to 0 and empties Kubun,
// even if it was filled on entry.
TEST_F(BunruiDialogTest, OkAndCancelSetTheResults)
{
    open(1, 1, QStringLiteral("0102"));
    // The header check box is what ends up in BunruiHdr.
    QTest::mouseClick(child<QCheckBox>(form.get(), "chkHdr"), Qt::LeftButton);
    QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->RtStatus, 1);
    EXPECT_EQ(form->Kubun, "0102");
    EXPECT_EQ(form->BunruiType, 1);
    EXPECT_TRUE(form->BunruiHdr);

    // Builds a new dialog, so the results of the OK case above are not carried over.
    open(1, 3, QStringLiteral("01"));
    EXPECT_EQ(form->treeIndex(), 2);
    EXPECT_EQ(form->Kubun, "01");
    QTest::mouseClick(button("cmdCancel"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->RtStatus, 0);
    EXPECT_EQ(form->Kubun, "");

    // Esc is the cancel button.
    open(1, 0, QStringLiteral("01"));
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->RtStatus, 0);
    EXPECT_EQ(form->Kubun, "");
}
