#include "ExplorerFixture.h"
#include "FormTesting.h"
#include "ScriptedMessages.h"
#include "TitleBar.h"
#include "platform/db/Database.h"
#include "pricelib/ui/frmDebug.h"
#include "pricelib/ui/frmImportKB.h"
#include "pricelib/ui/frmVrkCalcurator.h"
#include "pricelib/ui/frmVrkExploreMg.h"
#include "pricelib/ui/frmVrkHimokuView.h"

#include <gtest/gtest.h>

namespace {

using titlebar::shown;
using titlebar::WhileOpen;

// The cost-item view, the calculator and the price-book import are fixed
// dialogs without control box, the import's options a fixed dialog with one;
// the merge window has no control box but a border the user may drag; the
// debug dump has a close box, a maximise button and a border the user may
// drag. Each closes through its own button, and Esc where Esc closes it (the
// calculator's Esc clears its entry).
TEST(TitleBars, EachWindowHoldsTheTitleBarAndBorderItWasDesignedWith)
{
    const ScriptedMessages messages;
    ExplorerFixture fixture;
    db::Database destination = ExplorerFixture::open(fixture.std_());
    const auto himokuView = [](const WhileOpen& whileOpen) {
        Melwick::frmVrkHimokuView view;
        formtesting::whenModal(whileOpen);
        view.exec();
    };
    const auto merge = [&destination](const WhileOpen& whileOpen) {
        frmVrkExploreMg window;
        window.KSTanDB = &destination;
        window.TanMode = 3;
        window.TbName = QStringLiteral("D_施工単価H");
        window.DBPass = ExplorerFixture::Password;
        formtesting::whenModal(whileOpen);
        window.exec();
    };
    const ui::WindowChrome fixedWithoutControlBox{.controlBox = false};
    const ui::WindowChrome sizableWithoutControlBox{.controlBox = false, .sizable = true};
    titlebar::expectEachAsDesigned({
        {"frmVrkHimokuView", himokuView, fixedWithoutControlBox, "cmdOK"},
        {"frmVrkHimokuView", himokuView, fixedWithoutControlBox, nullptr},
        {"frmVrkExploreMg", merge, sizableWithoutControlBox, "cmdCancel"},
        {"frmVrkExploreMg", merge, sizableWithoutControlBox, nullptr},
        {"frmVrkCalcurator", shown<Melwick::frmVrkCalcurator>, fixedWithoutControlBox, "cmdCancel"},
        {"frmImportKB", shown<frmImportKB>, fixedWithoutControlBox, "cmdCancel"},
        {"frmKbOption", shown<frmKbOption>, ui::WindowChrome{}, "cmdEnd"},
        {"frmDebug", shown<frmDebug>, ui::WindowChrome{.maxButton = true, .sizable = true},
         nullptr},
    });
}

} // namespace
