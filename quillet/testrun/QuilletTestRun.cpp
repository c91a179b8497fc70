/*
 * Registers the opener that starts a table's test run; the form's result is dropped, so callers
 * get none.
 */
#include "quillet/testrun/QuilletTestRun.h"

#include "quillet/app/QuilletWindows.h"
#include "quillet/testrun/frmJKTTestRun.h"

namespace QuilletTestRun {

void install()
{
    QuilletWindows::openers().testRun = [](QWidget* parent, const ClsJKT& table,
                                           const QString& dbName) {
        (void)frmJKTTestRun::FormShow(parent, 1, table, dbName);
    };
}

} // namespace QuilletTestRun
