/*
 * Exercises two dialogs of the format editor on real files in the fixture's own folder: the
 * picker, which lists the formats and acts on the chosen one as session.pickerMode says, and the
 * name input it opens for a copy. Mode and current format are set before a picker is built,
 * because its title and selected row are checked straight after. The outcome is read from the
 * session, the recorded prompts, the picker's visibility and the files on disk. Answers and
 * actions for a nested dialog must be queued before the click that needs them.
 */
#include "CraftedDatabase.h"
#include "Deadline.h"
#include "EditorFixture.h"
#include "FormTesting.h"
#include "ScriptedMessages.h"
#include "apps/Ostrel/formatedit/frmInpText.h"
#include "apps/Ostrel/formatedit/frmSyosikiSel.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

using formtesting::child;
using formtesting::click;

namespace {

// Returns the rows in the order shown, so comparing the result with a list checks the sorting as
// well as the content.
QStringList listed(const frmSyosikiSel& picker)
{
    const auto* list = child<QListWidget>(&picker, "lstSyosiki");
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names.append(list->item(i)->text());
    return names;
}

// The whole name must match, so a short name cannot pick a longer one containing it. The assertion
// only leaves this helper; the calling test runs on with the old selection.
void choose(frmSyosikiSel& picker, const QString& name)
{
    auto* list = child<QListWidget>(&picker, "lstSyosiki");
    const auto found = list->findItems(name, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << name.toStdString();
    list->setCurrentItem(found.first());
}

// Both bases are built anew for each test, so formats, settings and session never carry over from
// one test to the next.
class FormatPicker : public ::testing::Test, public EditorFixture
{
protected:
    // A question with no queued answer gets Cancel, so a test that wants a deletion has to call
    // answer(vbOK) before each click.
    ScriptedMessages messages;
};

TEST_F(FormatPicker, OpensOnTheCurrentFormatElseTheFirst)
{
    // Added out of order, so the sorted list expected below cannot come from the order of
    // creation.
    for (const char* name : {"B", "A", "C"})
        addFormat(QString::fromLatin1(name));
    session.settings.currentFormat = QStringLiteral("B");
    session.pickerMode = FormatEditorSession::Modify;
    frmSyosikiSel picker(session);
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("様式修正"));
    EXPECT_EQ(listed(picker), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(child<QListWidget>(&picker, "lstSyosiki")->currentItem()->text(), QStringLiteral("B"));

    // No format has this name, so the picker falls back to the first row instead of opening with
    // nothing selected.
    session.settings.currentFormat = QStringLiteral("消えた");
    session.pickerMode = FormatEditorSession::Delete;
    frmSyosikiSel other(session);
    EXPECT_EQ(other.windowTitle(), QStringLiteral("様式削除"));
    EXPECT_EQ(child<QListWidget>(&other, "lstSyosiki")->currentItem()->text(), QStringLiteral("A"));

    // ｷｬﾝｾﾙ raises the cancel flag; 選択 in mode 2 names the format.
    other.show();
    click(&other, "cmdCancel");
    EXPECT_EQ(session.cancelFlag, 1);
    EXPECT_FALSE(other.isVisible());
    session.cancelFlag = 0;
    // Both pickers share the session, and the second one needed the delete mode, so the mode is
    // put back before the first picker's button is used.
    session.pickerMode = FormatEditorSession::Modify;
    picker.show();
    click(&picker, "cmdSel");
    EXPECT_EQ(session.editedName, QStringLiteral("B"));
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(session.cancelFlag, 0);
}

// Walks one picker through every outcome of a deletion: refused for the current format, cancelled,
// carried out twice in a row, and refused for the last one.
TEST_F(FormatPicker, DeletesSeveralInARowButNeverTheCurrentOrTheLast)
{
    for (const char* name : {"A", "B", "C"})
        addFormat(QString::fromLatin1(name));
    session.settings.currentFormat = QStringLiteral("A");
    session.pickerMode = FormatEditorSession::Delete;
    frmSyosikiSel picker(session);
    picker.show();

    // The current format stays, however many there are.
    choose(picker, QStringLiteral("A"));
    click(&picker, "cmdSel");
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("現在使用中の様式は削除できません"));
    EXPECT_TRUE(QFile::exists(formats.file(QStringLiteral("A"))));

    // Cancel is the default answer, and it leaves the picker.
    choose(picker, QStringLiteral("B"));
    click(&picker, "cmdSel");
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("選択した様式を削除してもよろしいですか？"));
    // Button 2 is Cancel, so pressing Enter without reading does not delete.
    EXPECT_EQ(messages.shown().last().defaultButton, 2);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_TRUE(QFile::exists(formats.file(QStringLiteral("B"))));

    picker.show();
    // Queued before the click, since the question is asked and answered inside it.
    messages.answer(vbOK);
    choose(picker, QStringLiteral("B"));
    click(&picker, "cmdSel");
    EXPECT_FALSE(QFile::exists(formats.file(QStringLiteral("B"))));
    EXPECT_TRUE(picker.isVisible());
    EXPECT_EQ(listed(picker), (QStringList{"A", "C"}));

    // Nothing is chosen after a deletion: 選択 does nothing.
    messages.clear();
    // Deleting B cleared the selection; if the next row were selected instead, a second click
    // would already ask about another format.
    click(&picker, "cmdSel");
    EXPECT_EQ(messages.count(), 0);

    messages.answer(vbOK);
    choose(picker, QStringLiteral("C"));
    click(&picker, "cmdSel");
    EXPECT_EQ(listed(picker), (QStringList{"A"}));
    choose(picker, QStringLiteral("A"));
    click(&picker, "cmdSel");
    // A is now both the current format and the only one. The prompt is the one about the count, so
    // the count is tested before the current name.
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("様式が１以下のときは削除できません"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("様式削除"));
    EXPECT_EQ(session.formatNames, QStringList{"A"});
}

TEST_F(FormatPicker, AFailedDeleteIsReportedAndTheFormatStaysListed)
{
    addFormat(QStringLiteral("A"));
    addFormat(QStringLiteral("B"));
    // B's file is B.fmt, and a folder named B.Fmt is what its name finds
    // first: the removal fails.
    ASSERT_TRUE(QFile::rename(formats.file(QStringLiteral("B")), formats.path() + QStringLiteral("/B.fmt")));
    // Needs a file system that tells B.fmt from B.Fmt, as both must stand side by side. The inner
    // x keeps the folder from being empty, so it could not be removed as an empty folder either.
    ASSERT_TRUE(QDir(formats.path()).mkpath(QStringLiteral("B.Fmt/x")));
    session.refreshFormatNames();
    // Two formats exist and neither was made current, so the refusals for the last and the current
    // format do not get in the way and the removal is really tried.
    session.pickerMode = FormatEditorSession::Delete;
    frmSyosikiSel picker(session);
    picker.show();
    messages.answer(vbOK);
    choose(picker, QStringLiteral("B"));
    click(&picker, "cmdSel");
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("様式を削除できませんでした"));
    EXPECT_EQ(listed(picker), (QStringList{"A", "B"}));
    EXPECT_TRUE(picker.isVisible());
}

TEST_F(FormatPicker, NameInputRefusesWhatCannotBeAFileName)
{
    // The caption does double duty: it is the window's title and the title of the messages the
    // dialog shows.
    session.inputCaption = QStringLiteral("複写先の様式名入力");
    session.inputText = QStringLiteral("標準");
    frmInpText input(session);
    input.show();
    auto* text = child<QLineEdit>(&input, "txtText");
    EXPECT_EQ(text->text(), QStringLiteral("標準"));
    EXPECT_EQ(text->maxLength(), 50);

    // Both kinds of path separator, the name of the parent folder and a control character; each
    // would lead out of the folder or give an unusable file name.
    for (const QString& bad : {QStringLiteral("a\\b"), QStringLiteral("a/b"), QStringLiteral(".."),
                               QStringLiteral("改\t行")}) {
        messages.clear();
        text->setText(bad);
        click(&input, "cmdOK");
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("不正な文字が含まれています")) << bad.toStdString();
        EXPECT_EQ(messages.lastTitle(), QStringLiteral("複写先の様式名入力"));
        EXPECT_TRUE(input.isVisible());
    }
    // Blanks alone: nothing happens until a name is typed.
    messages.clear();
    text->setText(QStringLiteral("   "));
    click(&input, "cmdOK");
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(input.isVisible());

    text->setText(QStringLiteral("  新様式 "));
    click(&input, "cmdOK");
    EXPECT_FALSE(input.isVisible());
    // Blanks at both ends are dropped before the name is stored.
    EXPECT_EQ(session.inputText, QStringLiteral("新様式"));

    frmInpText again(session);
    again.show();
    click(&again, "cmdCancel");
    // The session still held the name accepted just before; a cancel empties it, so an empty text
    // afterwards means that no name was given.
    EXPECT_TRUE(session.inputText.isEmpty());
}

// Tries the copy with a duplicate name, an unreadable source, a source with an endless view and a
// cancelled name before one succeeds, and checks that no failure leaves a file behind.
TEST_F(FormatPicker, CopiesUnderANewNameAndRefusesDuplicates)
{
    addFormat(QStringLiteral("Std"));
    addFormat(QStringLiteral("壊"));
    // Keeps its name and so stays in the list, but its content is overwritten; the failure comes
    // only when the copy tries to read it.
    QFile broken(formats.file(QStringLiteral("壊")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a database");
    broken.close();

    session.pickerMode = FormatEditorSession::CopyThenModify;
    frmSyosikiSel picker(session);
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("複写後修正"));
    picker.show();

    // Performs one copy from choice to answer, with an empty target standing for a cancelled name
    // input. The input's actions are queued before the click that opens it, and the target is
    // captured by value because a timer runs them later.
    auto copyTo = [&picker](const QString& from, const QString& to) {
        choose(picker, from);
        whenShown<frmInpText>([to](frmInpText* input) {
            EXPECT_EQ(input->windowTitle(), QStringLiteral("複写先の様式名入力"));
            child<QLineEdit>(input, "txtText")->setText(to);
            click(input, to.isEmpty() ? "cmdCancel" : "cmdOK");
        });
        click(&picker, "cmdSel");
    };

    // The name differs from an existing one only in letter case.
    copyTo(QStringLiteral("Std"), QStringLiteral("STD"));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("様式名が重複しています"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("複写後修正"));
    EXPECT_TRUE(picker.isVisible());

    copyTo(QStringLiteral("壊"), QStringLiteral("写"));
    EXPECT_TRUE(messages.lastPrompt().startsWith(QStringLiteral("書込みエラーが発生しました\n\n")))
        << messages.lastPrompt().toStdString();
    EXPECT_FALSE(QFile::exists(formats.file(QStringLiteral("写"))));
    // Looks for temporary files as well as the target name, hidden ones included, so a half-made
    // copy under either name would be found.
    EXPECT_EQ(QDir(formats.path()).entryList({QStringLiteral("*.tmp*"), QStringLiteral("*写*")},
                                             QDir::Files | QDir::Hidden),
              QStringList());

    // A format with a view that never ends is copied into no new format:
    // the view would hang every print with it.
    addFormat(QStringLiteral("罠"));
    {
        // Opened in a block of its own, so the database is closed again before the picker copies
        // the file.
        auto crafted = db::Database::open(formats.file(QStringLiteral("罠")), ";pwd=dozoruz");
        ASSERT_TRUE(crafted.ok());
        ASSERT_EQ(replaceByEndlessView(*crafted, QStringLiteral("単価表グラフ")), QString());
    }
    session.refreshFormatNames();
    // This picker filled its list before the new format was added, so a fresh one is opened to
    // choose it from.
    picker.close();
    frmSyosikiSel again(session);
    again.show();
    choose(again, QStringLiteral("罠"));
    whenShown<frmInpText>([](frmInpText* input) {
        child<QLineEdit>(input, "txtText")->setText(QStringLiteral("罠の写し"));
        click(input, "cmdOK");
    });
    {
        // Covers just the click: should the copy run the view after all, the test ends with a
        // named failure and does not hang.
        const Deadline deadline(std::chrono::seconds(60), "copying a crafted format");
        click(&again, "cmdSel");
    }
    // The prompt names both the file and the view, so the user can tell which format is at fault
    // and why.
    EXPECT_EQ(messages.lastPrompt(), "書込みエラーが発生しました\n\nデータベース '" +
                                         formats.file(QStringLiteral("罠")) +
                                         "' にはビュー '単価表グラフ' があるため使用できません。");
    EXPECT_EQ(QDir(formats.path())
                  .entryList({QStringLiteral("*.tmp*"), QStringLiteral("*写*")},
                             QDir::Files | QDir::Hidden),
              QStringList());
    again.close();
    picker.show();

    messages.clear();
    copyTo(QStringLiteral("Std"), QString());
    // A cancelled name is no error: no message appears and the picker stays open for another
    // choice.
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(picker.isVisible());

    copyTo(QStringLiteral("Std"), QStringLiteral("写し"));
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(session.editedName, QStringLiteral("写し"));
    FmtRecord copy;
    // Reads the new file back from disk and compares it with the sample, so the copy is shown to
    // be a complete format and not just a name in the list.
    ASSERT_EQ(OstrelSub::LoadFormatInto(formats.path(), QStringLiteral("写し"), copy), 0);
    EXPECT_EQ(copy.HyoshiText.size(), FormatFolder::sample().HyoshiText.size());
    EXPECT_EQ(copy.HyoshiText[0].TText, FormatFolder::sample().HyoshiText[0].TText);
    EXPECT_TRUE(session.formatNames.contains(QStringLiteral("写し")));
}

} // namespace
