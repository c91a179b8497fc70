/*
 * Drives the folder form through its modal entry point and checks what reaches the caller. A test
 * queues answers in the message and picker fakes, arms a callback with whenModal, then calls
 * FormShow, which runs that callback while the form is open. FormShow returns 1 for an accepted
 * folder and 0 for a cancel, and writes the folder back through its reference argument. Messages
 * and pick requests stay recorded in the fakes, so they are checked after the form has closed.
 */
#include "apps/Vrk5/forms/frmVrkFolderSet.h"

#include "FormTesting.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "apps/Vrk5/forms/VrkSubFolUi.h"
#include "platform/ui/ScriptedPickers.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace formtesting;

namespace {

class FolderSetTest : public ::testing::Test
{
protected:
    // Types the folder into the form and presses OK; the form is then
    // cancelled when it stayed open.
    int enter(const QString& text, int mode, QString& folder)
    {
        // Armed before FormShow, which does not return until the form has closed. A form still
        // visible after OK has refused the text and would otherwise keep the call waiting.
        whenModal([&, text](QDialog* d) {
            child<QLineEdit>(d, "txtSetFol")->setText(text);
            child<QAbstractButton>(d, "cmdOk")->click();
            if (d->isVisible())
                child<QAbstractButton>(d, "cmdCancel")->click();
        });
        return frmVrkFolderSet::FormShow(nullptr, folder, "工事ﾌｫﾙﾀﾞ変更", "変更先ﾌｫﾙﾀﾞ :", mode);
    }

    TestFolders folders;
    ScriptedMessages messages;
    ui::ScriptedPickers pickers;
};

} // namespace

TEST_F(FolderSetTest, RootRelativeAndMissingFoldersAreRefused)
{
    const QString missing = folders.workDir() + "/missing";
    const struct
    {
        QString text;
        int mode;
        QString message;
    } cases[] = {
        {"/", 0, "ﾌｫﾙﾀﾞの設定が不正です"},
        {"  ", 0, "ﾌｫﾙﾀﾞの設定が不正です"},
        {"jobs/a", 0, "ﾌｫﾙﾀﾞの設定が不正です"},
        {missing, 1, "指定されたﾌｫﾙﾀﾞは存在しません"},
    };
    for (const auto& c : cases) {
        // Cleared each round, so that lastPrompt cannot pass on the message of the previous case.
        messages.clear();
        QString folder = "/keep";
        EXPECT_EQ(enter(c.text, c.mode, folder), 0) << c.text.toStdString();
        EXPECT_EQ(messages.lastPrompt(), c.message);
        EXPECT_EQ(messages.lastTitle(), "工事ﾌｫﾙﾀﾞ変更");
        EXPECT_EQ(folder, "") << "a cancel gives an empty folder";
    }
    EXPECT_FALSE(QFileInfo::exists(missing));

    // Mode 0 offers to create it; refusing the offer keeps the form open.
    messages.answer(vbCancel);
    QString folder;
    EXPECT_EQ(enter(missing, 0, folder), 0);
    EXPECT_EQ(messages.lastPrompt(), "指定されたﾌｫﾙﾀﾞは存在しません\n新規に作成しますか？");
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(FolderSetTest, MissingNestedFolderIsCreatedWithItsParentsInModeZero)
{
    const QString nested = folders.workDir() + "/a/b/c";
    messages.answer(vbOK);
    QString folder;
    // The slash and the blanks after it are dropped: ".../a/b/c/  " comes back as ".../a/b/c".
    EXPECT_EQ(enter(nested + "/  ", 0, folder), 1);
    EXPECT_EQ(folder, nested);
    EXPECT_TRUE(QFileInfo(nested).isDir());

    // An existing folder is taken as it is, without a question.
    messages.clear();
    EXPECT_EQ(enter(folders.workDir(), 1, folder), 1);
    EXPECT_EQ(folder, folders.workDir());
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(FolderSetTest, BrowsingStartsAtTheTextAndTakesTheChosenFolder)
{
    const QString start = folders.workDir();
    const QString chosen = folders.workDir() + "/x";
    ASSERT_TRUE(QDir().mkpath(chosen));
    pickers.answer(chosen);
    // An empty answer stands for a cancelled picker.
    pickers.answer(QString());
    QString folder = start + "/";
    whenModal([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "ﾌｫﾙﾀﾞ設定");
        child<QAbstractButton>(d, "cmdRef_0")->click();
        EXPECT_EQ(child<QLineEdit>(d, "txtSetFol")->text(), chosen);
        child<QAbstractButton>(d, "cmdRef_0")->click(); // cancelled: no change
        EXPECT_EQ(child<QLineEdit>(d, "txtSetFol")->text(), chosen);
        child<QAbstractButton>(d, "cmdOk")->click();
    });
    EXPECT_EQ(frmVrkFolderSet::FormShow(nullptr, folder, QString(), "保存先", 1), 1);
    EXPECT_EQ(folder, chosen);
    ASSERT_EQ(pickers.count(), 2);
    EXPECT_EQ(pickers.requests()[0].kind, ui::PickRequest::Kind::Folder);
    EXPECT_EQ(pickers.requests()[0].startFolder, start);
    // The picker's title is the box text with its slash, while its start folder has the slash
    // removed.
    EXPECT_EQ(pickers.requests()[0].title, start + "/");

    pickers.answer(chosen);
    // BrowseFolder appends a slash to the choice, unlike the form. The second call finds no queued
    // answer, which counts as a cancel and gives an empty string.
    EXPECT_EQ(VrkSubFol::BrowseFolder(nullptr, "説明", start), chosen + "/");
    EXPECT_EQ(VrkSubFol::BrowseFolder(nullptr, "説明", start), "");
}
