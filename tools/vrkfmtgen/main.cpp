/*
 * Builds both formats in memory, then writes them in turn; the exit code is 2 for a wrong call and
 * 1 when the folder or a format cannot be written.
 */
#include "tools/vrkfmtgen/ShippedFormats.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

// vrkfmtgen <folder>: writes the shipped formats into the folder.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: vrkfmtgen <folder>\n");
        return 2;
    }
    const QString folder = args[1];
    // Succeeds for a folder that already exists, so a rerun passes here.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    for (const auto& [name, format] :
         {std::pair{QStringLiteral("標準"), ShippedFormats::upright()},
          std::pair{QStringLiteral("標準横"), ShippedFormats::lying()}}) {
        const QString error = ShippedFormats::write(folder, name, format);
        // Stopping at the second format leaves the first one written.
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}
