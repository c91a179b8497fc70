/*
 * Fills three slots of the shared opener table with functions that forward to the two list
 * windows; no window is made until a slot is called, so install() must run before those slots are
 * used.
 */
#include "apps/Quillet/corvan/QuilletCorvan.h"

#include "apps/Quillet/app/QuilletWindows.h"
#include "apps/Quillet/corvan/frmKihonUnten.h"
#include "apps/Quillet/corvan/frmSonryo.h"

namespace QuilletCorvan {

void install()
{
    auto& openers = QuilletWindows::openers();
    openers.kihonUnten = [](QWidget* parent, QuilletContext& context) {
        frmKihonUnten::ShowEdit(parent, context);
    };
    openers.kihonUntenSelect = [](QWidget* parent, const QString& preselect) {
        return frmKihonUnten::Select(parent, preselect);
    };
    openers.sonryo = [](QWidget* parent, QuilletContext& context) {
        frmSonryo::FormShow(parent, context);
    };
}

} // namespace QuilletCorvan
