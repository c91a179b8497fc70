/*
 * Opens five windows one after another and has titlebar::expectEachAsDesigned compare each with
 * one expected chrome, a window without a control box. Three rows open through the shared helper
 * and name a button; the login window and the version dialog bring their own openers.
 */
#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "TitleBar.h"
#include "apps/Vrk5/app/LoginPasswordStore.h"
#include "apps/Vrk5/app/frmPassWord.h"
#include "apps/Vrk5/app/frmVrkKankyoSetMenu.h"
#include "apps/Vrk5/app/frmVrkPwKanri.h"
#include "apps/Vrk5/app/frmVrkPwSelect.h"
#include "apps/Vrk5/app/frmVrkVer.h"

#include <gtest/gtest.h>

namespace {

using titlebar::shown;
using titlebar::WhileOpen;

// Stands in for the desktop keyring so that frmPassWord can be built without one.
class NoKeyring final : public LoginPasswordStore
{
public:
    bool isAvailable() override { return false; }
    QString read() override { return {}; }
    bool write(const QString&) override { return false; }
};

// The login, password and environment windows and the version dialog hold
// no control box and keep their size; each closes through its own button or
// Esc.
TEST(TitleBars, EachWindowHoldsTheTitleBarAndBorderItWasDesignedWith)
{
    const ScriptedMessages messages;
    const ProgramState state;
    const ui::WindowChrome fixedWithoutControlBox{.controlBox = false};
    titlebar::expectEachAsDesigned({
        {"frmPassWord",
         [](const WhileOpen& whileOpen) {
             // Declared before the form, which holds a pointer to it, so it is destroyed after the
             // form.
             NoKeyring store;
             frmPassWord form(&store);
             form.show();
             whileOpen(&form);
         },
         fixedWithoutControlBox, nullptr},
        {"frmVrkPwKanri", shown<frmVrkPwKanri>, fixedWithoutControlBox, "cmdClose"},
        {"frmVrkPwSelect", shown<frmVrkPwSelect>, fixedWithoutControlBox, "cmdCancel"},
        {"frmVrkKankyoSetMenu", shown<frmVrkKankyoSetMenu>, fixedWithoutControlBox, "cmdClose"},
        {"frmVrkVer",
         [](const WhileOpen& whileOpen) {
             // Armed before FormShow, because the dialog is modal and must be examined while that
             // call runs.
             formtesting::whenModal(whileOpen);
             frmVrkVer::FormShow(frmVrkVer::ModeDialog);
         },
         fixedWithoutControlBox, nullptr},
    });
}

} // namespace
