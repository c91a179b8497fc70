/*
 * Checks the environment menu from two sides: which buttons the login state leaves usable, and
 * which dialogs the buttons open. The login state lives in the VrkDec globals, so it is set before
 * a menu is built. Dialogs run modally and block their caller, so handlers are registered with
 * whenModal before the call that opens the dialog.
 */
#include "apps/Vrk5/app/frmVrkKankyoSetMenu.h"

#include "FormTesting.h"
#include "job/core/VrkDec.h"
#include "tests/apps/Vrk5/forms/JobWindowFixture.h"

#include <QPushButton>

namespace {

using KankyoSetMenuTest = JobWindowTest;

TEST_F(KankyoSetMenuTest, PasswordTableNeedsLoginAndMasterRights)
{
    struct Case
    {
        int passwordUse;
        int master;
        bool enabled;
    };
    // Of these four pairs just 1/1 enables cmd_0: taking away the login (0/1) or the master rights
    // (1/0) is enough to disable it.
    const Case cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}, {2, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.passwordUse) + "/" + std::to_string(c.master));
        VrkDec::gPasswordUse = c.passwordUse;
        VrkDec::gMasterFlag = c.master;
        frmVrkKankyoSetMenu menu;
        menu.show();
        EXPECT_EQ(formtesting::child<QPushButton>(&menu, "cmd_0")->isEnabled(), c.enabled);
        EXPECT_TRUE(formtesting::child<QPushButton>(&menu, "cmd_2")->isEnabled());
        EXPECT_FALSE(formtesting::child<QPushButton>(&menu, "cmd_5")->isVisible());
        menu.close();
    }
}

TEST_F(KankyoSetMenuTest, ButtonsOpenThePasswordTableAndTheJobAdministration)
{
    ASSERT_EQ(jobfixture::makeList(jobFol), QString());
    VrkDec::gPasswordUse = 1;
    VrkDec::gMasterFlag = 1;
    VrkDec::gLoginPassword = QStringLiteral("abc");
    QStringList opened;
    formtesting::whenModal([&](QDialog* menu) {
        auto openAndClose = [&](const char* button) {
            // Set before the click below, because that click does not return until the opened
            // dialog has been closed.
            formtesting::whenModal([&](QDialog* dialog) {
                opened.append(dialog->windowTitle());
                formtesting::click(dialog, "cmdClose");
            });
            formtesting::click(menu, button);
        };
        openAndClose("cmd_0");
        openAndClose("cmd_2");
        formtesting::click(menu, "cmdClose");
    });
    frmVrkKankyoSetMenu menu;
    menu.SelectKojiFol(jobFol);
    menu.exec();
    EXPECT_EQ(opened, QStringList({QStringLiteral("ﾊﾟｽﾜｰﾄﾞ管理"), QStringLiteral("管理者保守")}));
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
}

} // namespace
