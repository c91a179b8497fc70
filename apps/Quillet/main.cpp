/*
 * Starts the program: prepares the process and Qt, lets each module put itself in place, then
 * hands over to CorvanMain::Main, whose result is the exit code. The install calls and the unit
 * picker's slot come before Main so that they are ready when it runs.
 */
#include "apps/Quillet/app/CorvanMain.h"
#include "apps/Quillet/app/QuilletWindows.h"
#include "apps/Quillet/corvan/QuilletCorvan.h"
#include "apps/Quillet/editor/QuilletEditor.h"
#include "apps/Quillet/merge/JKTMergeV2.h"
#include "apps/Quillet/testrun/QuilletTestRun.h"
#include "apps/Vrk5/forms/frmVrkTaniSel.h"
#include "platform/proc/ProcessStart.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/QtMessageService.h"
#include "platform/ui/QtTranslations.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    proc::useLargeHeapPages(argv);
    proc::keepHeapMemory();
    ui::useJapaneseSystemDates();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillet"));
    ui::installQtMessageService();
    // Without the translations Qt's own dialogs stay in English; the program
    // works all the same.
    ui::installQtTranslations();
    ui::setDefaultApplicationFont();
    QuilletEditor::install();
    QuilletTestRun::install();
    QuilletCorvan::install();
    JKTMergeV2::install();
    // The unit picker is the main program's.
    QuilletWindows::openers().taniSel = [](QWidget* parent, QString& unit) {
        // The caller wants a yes or no, so only the result 1 counts as a choice.
        return frmVrkTaniSel::FormShow(parent, unit) == 1;
    };
    // mid(1) drops the program's own path.
    return CorvanMain::Main(QApplication::arguments().mid(1));
}
