#include "apps/Ostrel/formatedit/OstrelMain.h"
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
    QApplication::setApplicationName(QStringLiteral("Ostrel"));
    ui::installQtMessageService();
    // Without the translations Qt's own dialogs stay in English; the program
    // works all the same.
    ui::installQtTranslations();
    ui::setDefaultApplicationFont();
    return OstrelMain::Main(QApplication::arguments().mid(1));
}
