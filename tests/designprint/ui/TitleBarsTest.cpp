/*
 * Opens each print window and option dialog in turn and lets the titlebar helper compare its frame
 * with the design and close it again. The table pairs a window with a function that opens it and
 * calls back while it is up; windows that need data or run modally get an opener of their own. The
 * program state, table names and sample document are set up before any window opens.
 */
#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "TitleBar.h"
#include "designprint/ui/frmVrkFileSet.h"
#include "designprint/ui/frmVrkPageOptInp.h"
#include "designprint/ui/frmVrkPrtCyosyo.h"
#include "designprint/ui/frmVrkPrtHyoInpParam.h"
#include "designprint/ui/frmVrkPrtHyomeiFootInp.h"
#include "designprint/ui/frmVrkPrtMituhyoParam.h"
#include "designprint/ui/frmVrkPrtSoukatu.h"
#include "report/ui/frmVrkPrtOption.h"
#include "tests/designprint/core/PrintFixtures.h"

#include <gtest/gtest.h>

namespace {

using titlebar::shown;
using titlebar::WhileOpen;

// The print windows, their option dialogs and the output-file dialog hold no
// control box, no minimise or maximise button and keep their size. A print
// window closes through 閉じる (its Esc is an output); a dialog through ｷｬﾝｾﾙ
// and Esc.
TEST(TitleBars, EachWindowHoldsTheTitleBarAndBorderItWasDesignedWith)
{
    const ProgramState state;
    const ScriptedMessages messages;
    printfixtures::tableNames();
    CVrkSekkei doc = printfixtures::document();
    // This window needs a document before it is shown. It is held by pointer, so doc has to
    // outlive the form.
    const auto statements = [&doc](const WhileOpen& whileOpen) {
        frmVrkPrtCyosyo form;
        form.sekkei = &doc;
        form.show();
        whileOpen(&form);
    };
    // showModal() does not return until the dialog is closed, so the callback must be queued
    // beforehand.
    const auto fileSet = [](const WhileOpen& whileOpen) {
        formtesting::whenModal(whileOpen);
        frmVrkFileSet form;
        form.exetype = 1;
        form.showModal();
    };
    const ui::WindowChrome fixedWithoutControlBox{.controlBox = false};
    // The last entry is the button that closes the window; nullptr stands for closing by Esc.
    // Dialogs therefore have two rows and print windows one.
    titlebar::expectEachAsDesigned({
        {"frmVrkPrtSoukatu", shown<frmVrkPrtSoukatu>, fixedWithoutControlBox, "cmdClose"},
        {"frmVrkPrtMituhyoParam", shown<frmVrkPrtMituhyoParam>, fixedWithoutControlBox, "cmdClose"},
        {"frmVrkPrtCyosyo", statements, fixedWithoutControlBox, "cmdClose"},
        {"frmVrkPrtHyoInpParam", shown<frmVrkPrtHyoInpParam>, fixedWithoutControlBox, "cmdClose"},
        {"frmVrkPrtOption", shown<frmVrkPrtOption>, fixedWithoutControlBox, "cmdCancel"},
        {"frmVrkPrtOption", shown<frmVrkPrtOption>, fixedWithoutControlBox, nullptr},
        {"frmVrkPrtHyomeiFootInp", shown<frmVrkPrtHyomeiFootInp>, fixedWithoutControlBox,
         "cmdCancel"},
        {"frmVrkPrtHyomeiFootInp", shown<frmVrkPrtHyomeiFootInp>, fixedWithoutControlBox, nullptr},
        {"frmVrkPageOptInp", shown<frmVrkPageOptInp>, fixedWithoutControlBox, "cmdCancel"},
        {"frmVrkPageOptInp", shown<frmVrkPageOptInp>, fixedWithoutControlBox, nullptr},
        {"frmVrkFileSet", fileSet, fixedWithoutControlBox, "cmdOK_1"},
        {"frmVrkFileSet", fileSet, fixedWithoutControlBox, nullptr},
    });
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
}

} // namespace
