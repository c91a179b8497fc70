#include "apps/Vrk5/app/VrkMainStart.h"
#include "platform/paths/Paths.h"
#include "platform/proc/ProcessStart.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/QtMessageService.h"
#include "platform/ui/QtTranslations.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    proc::useLargeHeapPages(argv);
    proc::keepHeapMemory();
    ui::useJapaneseSystemDates();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vrk5"));
    // Lets the desktop find the program's icon through its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("vrk5"));
    QApplication::setWindowIcon(QIcon(paths::programDir() + QStringLiteral("/desktop/vrk5.svg")));
    ui::installQtMessageService();
    // Without the translations installed Qt's dialogs stay in English; the
    // program works all the same, so a failure is not reported.
    ui::installQtTranslations();
    ui::setDefaultApplicationFont();
    return VrkMain::Main();
}
