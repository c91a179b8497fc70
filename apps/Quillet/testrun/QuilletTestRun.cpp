/*
 * Puts a callback into the editor's window openers that runs the test-run dialog modally in mode 1
 * and drops its result.
 */
#include "apps/Quillet/testrun/QuilletTestRun.h"

#include "apps/Quillet/app/QuilletWindows.h"
#include "apps/Quillet/testrun/frmJKTTestRun.h"

namespace QuilletTestRun {

void install()
{
    QuilletWindows::openers().testRun = [](QWidget* parent, const ClsJKT& table,
                                           const QString& dbName) {
        (void)frmJKTTestRun::FormShow(parent, 1, table, dbName);
    };
}

} // namespace QuilletTestRun
