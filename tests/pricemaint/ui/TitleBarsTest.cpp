/*
 * Opens three price-search dialogs over small prepared files and checks the window frame each one
 * shows. The data files are made first, then one lambda per dialog builds the form, fills in its
 * fields, shows it and hands it to a callback. A table pairs those lambdas with the expected
 * chrome, and the title-bar helper works through it.
 */
#include "../core/SearchFileFixture.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "TitleBar.h"
#include "platform/db/Database.h"
#include "pricemaint/ui/frmVrkTanSrhImpKB.h"
#include "pricemaint/ui/frmVrkTanSrhSel.h"
#include "pricemaint/ui/frmVrkTanSrhTan.h"

#include <gtest/gtest.h>

namespace {

using titlebar::WhileOpen;

// The adoption, the search-file picker and the price-book import are fixed
// dialogs without control box; each closes through ｷｬﾝｾﾙ and Esc.
TEST(TitleBars, EachSearchDialogHoldsTheTitleBarAndBorderItWasDesignedWith)
{
    const ProgramState state;
    const ScriptedMessages messages;
    searchfixture::makeSearchFile(state.programDir() + "/TanSrh/東京.kts", {});
    searchfixture::makeTemplate(state.programDir() + "/kts.def");
    {
        // The inner block ends this object's life before the import dialog is given the same file.
        auto idb = db::Database::create(state.programDir() + "/Kbimport.inf", "dozoruz");
        ASSERT_TRUE(idb.ok());
        ASSERT_TRUE(idb->executeScript(searchfixture::script("kbimport/schema.sql")).ok());
    }
    // The form lives on the lambda's stack, so it exists only until whileOpen returns and each
    // call starts with a new one.
    const auto adoption = [](const WhileOpen& whileOpen) {
        frmVrkTanSrhSel sel;
        sel.current = {"1", "名", "", "t", "100", "", "01", "11"};
        sel.show();
        whileOpen(&sel);
    };
    const auto picker = [](const WhileOpen& whileOpen) {
        frmVrkTanSrhTan picker;
        picker.setWindowTitle("検索単価変更");
        picker.FileName = "東京";
        picker.show();
        whileOpen(&picker);
    };
    const auto import = [&state](const WhileOpen& whileOpen) {
        frmVrkTanSrhImpKB dialog;
        dialog.ImportDBName = state.programDir() + "/Kbimport.inf";
        dialog.TmpPath = state.clientDir();
        dialog.show();
        whileOpen(&dialog);
    };
    const ui::WindowChrome fixedWithoutControlBox{.controlBox = false};
    titlebar::expectEachAsDesigned({
        {"frmVrkTanSrhSel", adoption, fixedWithoutControlBox, "cmdCancel"},
        {"frmVrkTanSrhSel", adoption, fixedWithoutControlBox, nullptr},
        {"frmVrkTanSrhTan", picker, fixedWithoutControlBox, "cmdCancel"},
        {"frmVrkTanSrhTan", picker, fixedWithoutControlBox, nullptr},
        {"frmVrkTanSrhImpKB", import, fixedWithoutControlBox, "cmdCancel"},
        {"frmVrkTanSrhImpKB", import, fixedWithoutControlBox, nullptr},
    });
    // Opening and closing must not raise a message; if one appears, its text is printed with the
    // failure.
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
}

} // namespace
