/*
 * Drives the find dialog through its widgets with typed text, keys and clicks, and checks what
 * reaches the parent, the message boxes and the text history. One CVrkSearchString is shared: the
 * test presets it, the dialog fills it when a search is accepted, and the fake parent copies it.
 * The history lives in the global VrkDec::gWordTbl and in a file read back through VrkTblFileIO.
 * Presets in the record or the table must be in place before open(), which builds and shows the
 * dialog.
 */
#include "apps/Vrk5/forms/frmVrkSearch.h"

#include "FormTesting.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "base/ui/SearchTarget.h"
#include "job/core/CVrkSearchString.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/text/Cp932.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Stands in for the design-document window: records each search request as
// the record stood at the call.
class FakeTarget : public SearchTarget
{
public:
    // A copy is kept because param points at the one record that the next search rewrites. With a
    // stored pointer, a backward search followed by a forward one would read houkou 1 for both.
    int SearchString() override
    {
        calls.append(*param);
        return 0;
    }
    // Not owned, and used without a null check: SetUp points it at the fixture's record before a
    // test can search.
    CVrkSearchString* param = nullptr;
    QList<CVrkSearchString> calls;
};

class FindDialogTest : public ::testing::Test
{
protected:
    // The client path and the history table are globals that outlive a test, so each test starts
    // from its own work folder and an empty history.
    void SetUp() override
    {
        target.param = &record;
        VrkDec::gCliPath = folders.workDir();
        VrkDec::gWordTbl = TblList();
    }
    // Runs before the fixture's members are destroyed, so the global path is dropped while the
    // folder it names still belongs to this test.
    void TearDown() override
    {
        VrkDec::gCliPath.clear();
        VrkDec::gWordTbl = TblList();
    }

    // Reads the history from its file and not from gWordTbl, so a test can tell a saved history
    // from one held only in memory. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    static QStringList wordFile()
    {
        TblList read;
        QString description;
        EXPECT_EQ(VrkTblFileIO::TblListIO(VrkTblFileIO::ModeRead, 10, read, description), 0);
        return read.Item;
    }

    // A dialog shown and active, as the design-document window leaves it.
    std::unique_ptr<frmVrkSearch> open()
    {
        auto dlg = std::make_unique<frmVrkSearch>();
        dlg->ParentForm(&target);
        dlg->SearchParam(&record);
        dlg->show();
        dlg->activateWindow();
        // Keyboard focus needs an active window; without this wait, typed keys and the focus
        // checks could run too early.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg;
    }

    static QComboBox* moji(QWidget* dlg) { return dlg->findChild<QComboBox*>("cboMoji"); }
    static QCheckBox* check(QWidget* dlg, const char* name)
    {
        return dlg->findChild<QCheckBox*>(name);
    }
    static QPushButton* button(QWidget* dlg, const char* name)
    {
        return dlg->findChild<QPushButton*>(name);
    }

    static void typeText(QWidget* dlg, const QString& text)
    {
        QComboBox* box = moji(dlg);
        box->setFocus(Qt::TabFocusReason);
        // Selecting the old text makes the typing replace it, so repeated calls on one box leave
        // just the last text.
        box->lineEdit()->selectAll();
        formtesting::typeText(box, text);
    }

    static QStringList items(QWidget* dlg) { return formtesting::itemsOf(*moji(dlg)); }

    TestFolders folders;
    ScriptedMessages messages;
    CVrkSearchString record;
    FakeTarget target;
};

} // namespace

// Starts with chkT_1 and chkK_1 ticked by the record. The clicks add chkT_0, untick chkK_1 and
// tick chkK_2, which gives header 1, meisai 1, kikaku 0 and tekiyo 1. cmdSearch_1 asks for houkou
// -1 and cmdSearch_0 for 1; SItem has no box clicked here and must come back as 4.
TEST_F(FindDialogTest, SearchesHandTheChoicesAndDirectionToTheParentAndStayOpen)
{
    record.flgT_Meisai = 1;
    record.flgK_Kikaku = 1;
    record.SItem = 4;
    auto dlg = open();
    EXPECT_EQ(dlg->windowTitle(), "文字列検索");
    EXPECT_TRUE(check(dlg.get(), "chkT_1")->isChecked());
    EXPECT_TRUE(check(dlg.get(), "chkK_1")->isChecked());
    EXPECT_FALSE(check(dlg.get(), "chkK_0")->isChecked());

    typeText(dlg.get(), "コンクリート");
    QTest::mouseClick(check(dlg.get(), "chkT_0"), Qt::LeftButton);
    QTest::mouseClick(check(dlg.get(), "chkK_1"), Qt::LeftButton);
    QTest::mouseClick(check(dlg.get(), "chkK_2"), Qt::LeftButton);
    QTest::mouseClick(button(dlg.get(), "cmdSearch_1"), Qt::LeftButton);
    QTest::mouseClick(button(dlg.get(), "cmdSearch_0"), Qt::LeftButton);

    ASSERT_EQ(target.calls.size(), 2);
    const CVrkSearchString& back = target.calls[0];
    EXPECT_EQ(back.SearchString, "コンクリート");
    EXPECT_EQ(back.houkou, -1);
    EXPECT_EQ(back.flgT_Header, 1);
    EXPECT_EQ(back.flgT_Meisai, 1);
    EXPECT_EQ(back.flgK_Meisyo, 0);
    EXPECT_EQ(back.flgK_Kikaku, 0);
    EXPECT_EQ(back.flgK_Tekiyo, 1);
    EXPECT_EQ(back.SItem, 4);
    EXPECT_EQ(target.calls[1].houkou, 1);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(FindDialogTest, IncompleteChoicesAreRefusedWithoutSearching)
{
    struct Case
    {
        const char* text;
        bool header;
        bool name;
        const char* message;
    };
    // Each row lacks one thing: text, text other than blanks, a target, or an item.
    const Case cases[] = {
        {"", true, true, "文字列を指定してください"},
        {"   ", true, true, "文字列を指定してください"},
        {"杭", false, true, "対象を選択してください"},
        {"杭", true, false, "項目を選択してください"},
    };
    for (const Case& c : cases) {
        record = CVrkSearchString();
        record.flgT_Header = c.header ? 1 : 0;
        record.flgK_Meisyo = c.name ? 1 : 0;
        auto dlg = open();
        typeText(dlg.get(), QString::fromUtf8(c.text));
        // Cleared after the typing, so the single message counted below belongs to the click.
        messages.clear();
        QTest::mouseClick(button(dlg.get(), "cmdSearch_0"), Qt::LeftButton);
        ASSERT_EQ(messages.count(), 1) << c.message;
        EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(c.message));
        EXPECT_EQ(messages.shown().last().icon, msg::Icon::Critical);
        EXPECT_EQ(messages.lastTitle(), "文字列検索");
        EXPECT_TRUE(target.calls.isEmpty());
        EXPECT_EQ(record.SearchString, "") << "the record is left alone";
        dlg->close();
    }
}

// The cut text is stored first, then 杭 goes in front of it. Typing the 25 characters again moves
// the existing entry back to the front, so two entries remain and not three.
TEST_F(FindDialogTest, LeavingTheBoxCutsTheTextAndPutsItFirstInTheHistoryOnce)
{
    auto dlg = open();
    // 30 double-byte characters: 60 bytes, cut to 25 characters.
    const QString longText = QString(30, QChar(u'鉄'));
    typeText(dlg.get(), longText + "  ");
    QTest::keyClick(moji(dlg.get()), Qt::Key_Return);
    EXPECT_FALSE(moji(dlg.get())->hasFocus()) << "Enter moves on";
    EXPECT_EQ(moji(dlg.get())->currentText(), QString(25, QChar(u'鉄')));

    typeText(dlg.get(), "杭");
    QTest::keyClick(moji(dlg.get()), Qt::Key_Tab);
    typeText(dlg.get(), QString(25, QChar(u'鉄')));
    QTest::keyClick(moji(dlg.get()), Qt::Key_Tab);
    EXPECT_EQ(items(dlg.get()), QStringList({QString(25, QChar(u'鉄')), "杭"}));
}

TEST_F(FindDialogTest, CancelClosesTheModalDialog)
{
    frmVrkSearch dlg;
    dlg.ParentForm(&target);
    dlg.SearchParam(&record);
    bool wasVisible = false;
    // A zero timer fires once showModal() runs its event loop, so the click lands inside the modal
    // call. Visibility is noted there because the dialog is already hidden when the call returns.
    QTimer::singleShot(0, &dlg, [&] {
        wasVisible = dlg.isVisible();
        QTest::mouseClick(button(&dlg, "cmdOK_1"), Qt::LeftButton);
    });
    // Whatever happens above, the modal loop must end.
    QTimer::singleShot(5000, &dlg, [&] { dlg.done(0); });
    dlg.showModal();
    EXPECT_TRUE(wasVisible);
    EXPECT_FALSE(dlg.isVisible());
}

// The same text is searched three times: the parent gets three requests, but the history gains one
// entry in front of the two it had. The second dialog takes its text from the record that the
// first one filled.
TEST_F(FindDialogTest, SearchedTextsAreKeptInTheHistoryFileNewestFirst)
{
    VrkDec::gWordTbl.Item = {"杭", "鉄筋"};
    record.flgT_Header = 1;
    record.flgK_Meisyo = 1;
    auto dlg = open();
    EXPECT_EQ(items(dlg.get()), QStringList({"杭", "鉄筋"}));
    for (int i = 0; i < 3; ++i) {
        typeText(dlg.get(), "型枠");
        QTest::mouseClick(button(dlg.get(), "cmdSearch_0"), Qt::LeftButton);
    }
    QTest::mouseClick(button(dlg.get(), "cmdOK_1"), Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(target.calls.size(), 3);
    const QStringList expected({"型枠", "杭", "鉄筋"});
    EXPECT_EQ(VrkDec::gWordTbl.Item, expected);
    EXPECT_EQ(wordFile(), expected);

    auto again = open();
    EXPECT_EQ(moji(again.get())->currentText(), "型枠") << "the record's text";
    EXPECT_EQ(items(again.get()), expected);
}

// The table starts full with w1 to w50. Leaving the box with "new" puts it first and pushes out
// w50, so w49 ends the list; no search is needed for the text to be kept.
TEST_F(FindDialogTest, TheHistoryHoldsFiftyTextsAndDropsTheOldest)
{
    for (int i = 1; i <= 50; ++i)
        VrkDec::gWordTbl.Item.append(QStringLiteral("w%1").arg(i));
    auto dlg = open();
    typeText(dlg.get(), "new");
    QTest::keyClick(moji(dlg.get()), Qt::Key_Tab);
    dlg->close();
    const QStringList kept = wordFile();
    ASSERT_EQ(kept.size(), 50);
    EXPECT_EQ(kept.first(), "new");
    EXPECT_EQ(kept.last(), "w49");
}
