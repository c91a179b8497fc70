/*
 * Opens three dialogs one after another and compares title bar, border and way of closing with the
 * design. Each lambda registers the given callback, builds a fresh form and shows it modally;
 * titlebar::expectEachAsDesigned receives these lambdas in a table.
 */
#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "TitleBar.h"
#include "apps/Vrk5/forms/frmVrkDBHosyu.h"
#include "apps/Vrk5/forms/frmVrkDBMerge.h"
#include "apps/Vrk5/forms/frmVrkTankaConvert.h"

#include <gtest/gtest.h>

namespace {

using titlebar::WhileOpen;

// The unit-price merge and copy dialogs and the database maintenance dialog
// hold no control box and keep their size; each closes through ｷｬﾝｾﾙ and Esc.
TEST(TitleBars, EachWindowHoldsTheTitleBarAndBorderItWasDesignedWith)
{
    const ProgramState state;
    const ScriptedMessages messages;
    // The callback is registered before showModal, which blocks until the dialog is closed.
    const auto merge = [](const WhileOpen& whileOpen) {
        formtesting::whenModal(whileOpen);
        frmVrkDBMerge form;
        form.showModal();
    };
    const auto copy = [](const WhileOpen& whileOpen) {
        formtesting::whenModal(whileOpen);
        frmVrkTankaConvert form;
        // Set before showModal, so that the form opens in this mode.
        form.exetype = 12;
        form.showModal();
    };
    const auto maintenance = [&state](const WhileOpen& whileOpen) {
        formtesting::whenModal(whileOpen);
        frmVrkDBHosyu form;
        form.exetype = 1;
        form.InitFol = state.folders().workDir();
        form.showModal();
    };
    // Only the control box departs from the defaults of WindowChrome.
    const ui::WindowChrome fixedWithoutControlBox{.controlBox = false};
    // Each dialog is listed twice, once with its cancel button and once with null, for the two
    // ways of closing it.
    titlebar::expectEachAsDesigned({
        {"frmVrkDBMerge", merge, fixedWithoutControlBox, "cmdCancel"},
        {"frmVrkDBMerge", merge, fixedWithoutControlBox, nullptr},
        {"frmVrkTankaConvert", copy, fixedWithoutControlBox, "cmdCancel"},
        {"frmVrkTankaConvert", copy, fixedWithoutControlBox, nullptr},
        {"frmVrkDBHosyu", maintenance, fixedWithoutControlBox, "cmdCancel"},
        {"frmVrkDBHosyu", maintenance, fixedWithoutControlBox, nullptr},
    });
}

} // namespace
