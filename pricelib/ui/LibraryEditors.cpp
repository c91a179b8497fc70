#include "pricelib/ui/LibraryEditors.h"

namespace Melwick {

namespace {

CodeEntryDialog& codeEntryDialog()
{
    static CodeEntryDialog dialog;
    return dialog;
}

} // namespace

CodeEntryDialog setCodeEntryDialog(CodeEntryDialog dialog)
{
    CodeEntryDialog previous = std::move(codeEntryDialog());
    codeEntryDialog() = std::move(dialog);
    return previous;
}

bool showCodeEntry(QWidget* parent, CodeEntryCall& call)
{
    if (!codeEntryDialog())
        return false;
    codeEntryDialog()(parent, call);
    return true;
}

} // namespace Melwick
