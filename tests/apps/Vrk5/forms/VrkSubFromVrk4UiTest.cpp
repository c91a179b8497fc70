/*
 * Operates the modal classification dialog and checks which values ShowBunruiDlg hands back. The
 * fixture loads a copy of the shipped classification table into bunrui, which the dialog then
 * offers. Type and classification go in by reference, and whether they may change depends on the
 * mode and on the button pressed. Clicks are made in a callback registered with whenModal before
 * the call, since the call returns only after the dialog has closed.
 */
#include "apps/Vrk5/forms/VrkSubFromVrk4Ui.h"

#include "FormTesting.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "pricelib/core/CVrkBunrui.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace formtesting;

namespace {

class ShowBunruiDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = folders.workDir() + QStringLiteral("/Bunrui.tb");
        ASSERT_TRUE(QFile::copy(QStringLiteral(VRK_SHIPPED_BUNRUI), path));
        // QFile::copy carries the permissions along, so the copy of a write-protected file would
        // be write-protected too.
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // File name and password must both be set before Read().
        bunrui.Filename(path);
        bunrui.pass(QStringLiteral("dozoruz"));
        ASSERT_TRUE(bunrui.Read().ok());
    }

    static void clickCode(QListWidget* list, const QString& code)
    {
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            // Items read "code:name". The colon belongs to the comparison, so that a code does not
            // match a longer one that begins with it.
            if (item->text().startsWith(code + u':')) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(item).center());
                return;
            }
        }
        ADD_FAILURE() << "no item " << code.toStdString();
    }

    TestFolders folders;
    ScriptedMessages messages;
    CVrkBunrui bunrui;
};

} // namespace

TEST_F(ShowBunruiDlgTest, OkReturnsTheChosenTreeAndClassification)
{
    struct Case
    {
        int mode;
        const char* option;
        const char* large;
        int type;
        const char* kubun;
    };
    // Tree numbers as every caller uses them: 0 基礎単価, 1 施工単価, 3 建設物価.
    // Only select mode hands the classification back.
    const Case cases[] = {
        {1, "optType2", "11", 3, "11"},
        {1, "optType1", "05", 1, "05"},
        {1, "optType0", "03", 0, "03"},
        {0, nullptr, nullptr, 1, "0101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option ? c.option : "view");
        qint32 type = 1;
        QString kubun = QStringLiteral("0101");
        whenModal([&](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "単価の分類");
            if (c.option) {
                QTest::mouseClick(child<QRadioButton>(dialog, c.option), Qt::LeftButton);
                // The code is looked up after the option is clicked, so it is searched in the list
                // as it stands for that tree.
                clickCode(child<QListWidget>(dialog, "lstDai"), QString::fromUtf8(c.large));
                click(dialog, "cmdOK");
            } else {
                click(dialog, "cmdCancel");
            }
        });
        // The result is true for OK and for Cancel alike; only BunruiRtStatus tells them apart,
        // with 1 after OK and 0 after the cancelled view.
        EXPECT_TRUE(VrkSubFromVrk4::ShowBunruiDlg(nullptr, bunrui, c.mode, type, kubun,
                                                  QStringLiteral("単価の分類"), true, 7));
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(kubun, QString::fromUtf8(c.kubun));
        EXPECT_EQ(VrkSubFromVrk4::BunruiRtStatus(), c.option ? 1 : 0);
    }
}

TEST_F(ShowBunruiDlgTest, CancelAfterASelectionKeepsTypeAndClassification)
{
    qint32 type = 1;
    QString kubun = QStringLiteral("0102");
    whenModal([&](QDialog* dialog) {
        // Opened on the classification passed in, with the options of the
        // display flags only and the caption of the mode.
        EXPECT_EQ(dialog->windowTitle(), "分類 選択");
        // The display flags are 2 here, which leaves optType1 alone visible; with 7, the test
        // above can click all three.
        EXPECT_FALSE(child<QRadioButton>(dialog, "optType0")->isVisible());
        EXPECT_TRUE(child<QRadioButton>(dialog, "optType1")->isVisible());
        EXPECT_FALSE(child<QRadioButton>(dialog, "optType2")->isVisible());
        auto* middle = child<QListWidget>(dialog, "lstChu");
        ASSERT_EQ(middle->selectedItems().size(), 1);
        // "0102" is large class 01 with middle class 02, so the entry 02 is selected on opening.
        EXPECT_EQ(middle->selectedItems().first()->text(), "02:盛土工");
        // Moves the selection away from 02, so that Cancel has a change to discard.
        clickCode(middle, "01");
        click(dialog, "cmdCancel");
    });
    VrkSubFromVrk4::ShowBunruiDlg(nullptr, bunrui, 1, type, kubun, QString(), true, 2);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(kubun, "0102");
    EXPECT_NE(VrkSubFromVrk4::BunruiRtStatus(), 1);
}
