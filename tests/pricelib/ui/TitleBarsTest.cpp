#include "ExplorerFixture.h"
#include "FormTesting.h"
#include "ScriptedMessages.h"
#include "TitleBar.h"
#include "platform/db/Database.h"
#include "pricelib/ui/frmVrkExploreMg.h"
#include "pricelib/ui/frmVrkHimokuView.h"

#include <gtest/gtest.h>

namespace {

using titlebar::WhileOpen;

// The cost-item view is a fixed dialog without control box that closes
// through OK or Esc; the merge window has no control box but a border the
// user may drag, and closes through キャンセル or Esc.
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
    });
}

} // namespace
