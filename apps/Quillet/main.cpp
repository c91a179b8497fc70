#include "platform/proc/ProcessStart.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/QtMessageService.h"
#include "platform/ui/QtTranslations.h"
#include "quillet/app/CorvanMain.h"
#include "quillet/app/QuilletWindows.h"
#include "quillet/corvan/QuilletCorvan.h"
#include "quillet/editor/QuilletEditor.h"
#include "quillet/testrun/QuilletTestRun.h"
#include "quillet/merge/JKTMergeV2.h"
#include "shell/forms/frmVrkTaniSel.h"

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
        return frmVrkTaniSel::FormShow(parent, unit) == 1;
    };
    return CorvanMain::Main(QApplication::arguments().mid(1));
}
