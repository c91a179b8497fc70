/*
 * Fills the main window's opener slots with the editor's dialogs, so that callers reach them
 * without knowing their classes. Windows disable commands whose slot is empty while being built,
 * so install has to run first.
 */
#include "apps/Quillet/editor/QuilletEditor.h"

#include "apps/Quillet/app/QuilletWindows.h"
#include "apps/Quillet/editor/frmJKTEdit.h"
#include "apps/Quillet/editor/frmJKTKohoJoken.h"
#include "apps/Quillet/editor/frmSusiki.h"

namespace QuilletEditor {

void install()
{
    auto& openers = QuilletWindows::openers();
    openers.kohoJokenNew = [](QWidget* parent, ClsKohoJoken& conditions) {
        return frmJKTKohoJoken::FormShow(parent, 1, conditions) == 1;
    };
    openers.jktEdit = [](QWidget* parent, const QuilletWindows::JktEditRequest& request) {
        return frmJKTEdit::FormShow(parent, request);
    };
    frmSusiki::install();
}

} // namespace QuilletEditor
