/*
 * Puts the editor's windows into the shared opener table, which has to happen before those entries
 * are called.
 */
#include "quillet/editor/QuilletEditor.h"

#include "quillet/app/QuilletWindows.h"
#include "quillet/editor/frmJKTEdit.h"
#include "quillet/editor/frmJKTKohoJoken.h"
#include "quillet/editor/frmSusiki.h"

namespace QuilletEditor {

void install()
{
    auto& openers = QuilletWindows::openers();
    openers.kohoJokenNew = [](QWidget* parent, ClsKohoJoken& conditions) {
        // The opener answers yes or no: only a form result of 1 counts as true.
        return frmJKTKohoJoken::FormShow(parent, 1, conditions) == 1;
    };
    openers.jktEdit = [](QWidget* parent, const QuilletWindows::JktEditRequest& request) {
        return frmJKTEdit::FormShow(parent, request);
    };
    frmSusiki::install();
}

} // namespace QuilletEditor
