/*
 * Fills three entries of the shared opener table with lambdas that show this folder's windows, so
 * callers need only the table. install() has to run before those entries are used.
 */
#include "quillet/corvan/QuilletCorvan.h"

#include "quillet/app/QuilletWindows.h"
#include "quillet/corvan/frmKihonUnten.h"
#include "quillet/corvan/frmSonryo.h"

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
