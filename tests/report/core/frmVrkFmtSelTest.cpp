/*
 * Drives the format selection dialog over a folder of formats and an ini file kept in that folder.
 * The fixture creates three formats, and each test opens the dialog on the pair, works its list
 * widget and calls cmdOK_Click. Confirming asks a question, so its answer is scripted before the
 * click. The stored choice is then read back through CurrentFormat or by opening a second dialog
 * on the same ini file.
 */
#include "report/ui/frmVrkFmtSel.h"

#include "FormatFixture.h"
#include "ScriptedMessages.h"
#include "platform/ini/ProfileUty.h"

#include <QFile>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

class FmtSelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Created out of order, so that an alphabetical list cannot come from the order of
        // creation.
        for (const char* name : {"B", "A", "C"})
            (void)folder.create(QString::fromLatin1(name));
        ini = folder.path() + QStringLiteral("/Fmt.ini");
    }
    void setCurrent(const QString& name)
    {
        ASSERT_TRUE(ProfileUty::PutIniValue({ini, QStringLiteral("書式"), QStringLiteral("書式名")}, name));
    }

    ScriptedMessages messages;
    FormatFolder folder;
    QString ini;
};

TEST_F(FmtSelTest, ListsSortedWithTheCurrentFormatSelected)
{
    setCurrent(QStringLiteral("C"));
    frmVrkFmtSel form(ini, folder.path());
    auto* list = form.findChild<QListWidget*>(QStringLiteral("lstFmt"));
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("A"));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("C"));
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("C"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("帳表様式選択"));

    // A stored name that matches no format falls back to the first row.
    setCurrent(QStringLiteral("消えた様式"));
    frmVrkFmtSel other(ini, folder.path());
    EXPECT_EQ(other.findChild<QListWidget*>(QStringLiteral("lstFmt"))->currentItem()->text(),
              QStringLiteral("A"));
}

TEST_F(FmtSelTest, WritesTheChoiceOnlyWhenConfirmed)
{
    setCurrent(QStringLiteral("C"));
    frmVrkFmtSel form(ini, folder.path());
    form.show();
    auto* list = form.findChild<QListWidget*>(QStringLiteral("lstFmt"));
    // Row 1 of A, B, C is B, which differs from the stored C, so a write can be told from none.
    list->setCurrentRow(1);

    messages.answer(vbCancel);
    form.cmdOK_Click();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("｢B」を選択様式としてよろしいですか？"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("様式選択"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("B"));
    EXPECT_EQ(frmVrkFmtSel::CurrentFormat(ini), QStringLiteral("C"));

    messages.answer(vbOK);
    form.cmdOK_Click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(frmVrkFmtSel::CurrentFormat(ini), QStringLiteral("B"));
}

// The name is read back as the first comma field of 書式名: a format whose
// name holds a comma, a quote or a leading blank is the one chosen, not
// another format named by a part of it.
TEST_F(FmtSelTest, TheChosenFormatIsTheOneReadBackWhateverItsName)
{
    // Cut at the comma, or stripped of its quotes or blank, each of the first three would read
    // back as the fourth, which also exists and would be selected without complaint.
    const QStringList names = {QStringLiteral("標準,2"), QStringLiteral("\"標準\""),
                               QStringLiteral(" 標準"), QStringLiteral("標準")};
    for (const QString& name : names)
        (void)folder.create(name);
    for (const QString& name : names) {
        frmVrkFmtSel form(ini, folder.path());
        form.show();
        auto* list = form.findChild<QListWidget*>(QStringLiteral("lstFmt"));
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << qPrintable(name);
        list->setCurrentItem(found.first());
        messages.answer(vbOK);
        form.cmdOK_Click();
        ASSERT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(frmVrkFmtSel::CurrentFormat(ini), name);

        frmVrkFmtSel again(ini, folder.path());
        EXPECT_EQ(again.findChild<QListWidget*>(QStringLiteral("lstFmt"))->currentItem()->text(),
                  name);
    }
}

TEST_F(FmtSelTest, AnEmptyFolderOffersNothing)
{
    // Nothing is stored in this test and no row can be selected, so OK has to return before it
    // asks or writes.
    const QString empty = folder.path() + QStringLiteral("/空");
    ASSERT_TRUE(QDir().mkpath(empty));
    frmVrkFmtSel form(ini, empty);
    form.cmdOK_Click();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(frmVrkFmtSel::CurrentFormat(ini).isEmpty());
}

} // namespace
