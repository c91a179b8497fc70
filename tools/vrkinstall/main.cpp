#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/paths/Paths.h"
#include "tools/vrkinstall/ProgramInstall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdio>

// vrkinstall <program image> [<working folder>]
//
// Makes or updates the working program folder (by default VRK_PROGDIR, else
// "program" under the system root) from the program image the build
// assembled, and prints the folder on standard output for the caller that
// starts the programs on it. What it did goes to standard error as it is
// done, a line for each shipped file set beside the user's own.
namespace {

void report(const QString& text)
{
    std::fprintf(stderr, "vrkinstall: %s\n", text.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        report(QStringLiteral("usage: vrkinstall <program image> [<working folder>]"));
        return 2;
    }
    const QString image = QDir(args.at(1)).absolutePath();
    const QString folder =
        args.size() == 3 ? QDir(args.at(2)).absolutePath() : install::defaultFolder();

    // The shipped databases open with the password the image's Vrk.ini sets.
    VrkDec::gProgPath = image;
    QString password;
    VrkIniFileIO::DBPassword(VrkIniFileIO::ModeRead, password);

    const install::Outcome outcome = install::installImage(image, folder, password, report);
    if (!outcome.ok()) {
        report(outcome.error);
        return 1;
    }

    QString error;
    for (const QString& changed :
         install::retargetClientFolders(paths::systemRoot(), image, folder, error))
        report(QStringLiteral("%1: the folders of %2 now name %3").arg(changed, image, folder));
    // A client folder still naming the image would have the programs write
    // into it: they are not started then.
    if (!error.isEmpty()) {
        report(error);
        return 1;
    }

    std::printf("%s\n", QFile::encodeName(folder).constData());
    return 0;
}
