/*
 * Checks the unit-name picker through its static FormShow(), which takes the name by reference,
 * preselects the matching list row and returns 1 for a choice or 2 for a cancel. The list is
 * filled from the global VrkDec::gTaniMeiTbl, which the fixture sets before each test and empties
 * afterwards. Each callback given to whenModal() has to be in place before FormShow() is called,
 * and has to close the dialog so that the call returns.
 */
#include "apps/Vrk5/forms/frmVrkTaniSel.h"

#include "FormTesting.h"
#include "ScriptedMessages.h"
#include "job/core/VrkDec.h"

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace formtesting;

namespace {

class TaniSelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VrkDec::gTaniMeiTbl.Item = {"m", "m2", "m3", "ｍ3", "本", "式"};
    }
    void TearDown() override { VrkDec::gTaniMeiTbl = TblList(); }

    static QListWidget* list(QDialog* dialog) { return child<QListWidget>(dialog, "lstTani"); }

    ScriptedMessages messages;
};

} // namespace

TEST_F(TaniSelTest, PreselectsTheExactName)
{
    struct Case
    {
        const char* given;
        int row; // -1: nothing selected
    };
    // Full-width ｍ3 is not half-width m3; nothing else is folded either.
    const Case cases[] = {{"ｍ3", 3}, {"m3", 2}, {"M3", -1}, {"ｍ", -1}, {"", -1}};
    // "ｍ" is the beginning of the entry "ｍ3" yet selects nothing, so a partial match is not
    // enough; "M3" shows that letter case counts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        QString name = QString::fromUtf8(c.given);
        whenModal([&](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "単位名選択");
            EXPECT_EQ(list(dialog)->count(), 6);
            const auto chosen = list(dialog)->selectedItems();
            if (c.row < 0) {
                EXPECT_TRUE(chosen.isEmpty());
            } else {
                ASSERT_EQ(chosen.size(), 1);
                EXPECT_EQ(list(dialog)->row(chosen.first()), c.row);
            }
            click(dialog, "cmdCancel");
        });
        EXPECT_EQ(frmVrkTaniSel::FormShow(nullptr, name), 2);
        EXPECT_EQ(name, QString::fromUtf8(c.given)) << "cancel leaves the name";
    }
}

TEST_F(TaniSelTest, OkWithoutAChoiceStaysAndAChoiceComesBack)
{
    // The trailing space keeps this from matching "m3", so the dialog opens with no row selected
    // and the first OK is refused.
    QString name = QStringLiteral("m3 ");
    whenModal([&](QDialog* dialog) {
        click(dialog, "cmdOK");
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(messages.lastPrompt(), "単位名が未選択です");
        EXPECT_EQ(messages.lastTitle(), "単位名選択");
        EXPECT_EQ(messages.shown().last().icon, msg::Icon::Critical);
        QListWidget* units = list(dialog);
        // Rows count from 0, so item 4 is "本".
        const QPoint at = units->visualItemRect(units->item(4)).center();
        // The double click accepts the row by itself: cmdOK is not pressed again, yet FormShow()
        // returns 1.
        QTest::mouseClick(units->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(units->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(units->viewport(), Qt::LeftButton, {}, at);
    });
    EXPECT_EQ(frmVrkTaniSel::FormShow(nullptr, name), 1);
    EXPECT_EQ(name, "本");

    whenModal([&](QDialog* dialog) {
        QListWidget* units = list(dialog);
        // The name is now "本", so that row starts out selected; a single click moves the choice to
        // "式" and leaves the dialog open for cmdOK.
        QTest::mouseClick(units->viewport(), Qt::LeftButton, {},
                          units->visualItemRect(units->item(5)).center());
        click(dialog, "cmdOK");
    });
    EXPECT_EQ(frmVrkTaniSel::FormShow(nullptr, name), 1);
    EXPECT_EQ(name, "式");
}

TEST_F(TaniSelTest, AnEmptyTableOnlyCancels)
{
    // Replaces the units SetUp() filled in. With no row to choose, OK can only raise its message,
    // and cancel must leave the name as it was.
    VrkDec::gTaniMeiTbl = TblList();
    QString name = QStringLiteral("m");
    whenModal([&](QDialog* dialog) {
        EXPECT_EQ(list(dialog)->count(), 0);
        click(dialog, "cmdOK");
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(messages.count(), 1);
        click(dialog, "cmdCancel");
    });
    EXPECT_EQ(frmVrkTaniSel::FormShow(nullptr, name), 2);
    EXPECT_EQ(name, "m");
}
