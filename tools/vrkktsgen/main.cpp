// vrkktsgen PROGRAM_FOLDER PRICE_BOOK NAME: imports the price-book file into
// PROGRAM_FOLDER/TanSrh/NAME.kts from the folder's kts.def and Kbimport.inf.
#include "pricemaint/core/TanSrhImport.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>

// Turns three command-line arguments into one import request and hands all the work to
// importPriceBookToSearchFile; the exit status is 2 for wrong usage, 1 for a failed import and 0
// for success.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program's own name counts as the first argument, so three operands make four.
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: vrkktsgen PROGRAM_FOLDER PRICE_BOOK NAME\n");
        return 2;
    }
    TanSrhImportRequest request;
    request.programFolder = args.at(1);
    request.priceBook = args.at(2);
    request.name = args.at(3);
    request.importDb = request.programFolder + QStringLiteral("/Kbimport.inf");
    request.password = QStringLiteral("dozoruz");
    const TanSrhImportResult result = importPriceBookToSearchFile(request);
    if (!result.ok) {
        // The cast makes the argument match %lld whatever integer type failedLine has.
        std::fprintf(stderr, "vrkktsgen: line %lld: %s\n", static_cast<long long>(result.failedLine),
                     qPrintable(result.error));
        return 1;
    }
    return 0;
}
