#pragma once

#include <QString>

#include <functional>

// A 建設物価 price-book file made into a unit-price search file. The new file
// is a copy of the template kts.def filled in one transaction under a
// temporary name in TanSrh/, and only then put in place: renamed when the
// name is new, otherwise copied into the existing file through the database
// (atomic through its journal, refused while the file is in use). Whatever
// fails, a search file of that name stays as it was.
struct TanSrhImportRequest
{
    QString priceBook;     // the price-book file
    QString name;          // the search file's name, without ".kts"
    QString programFolder; // holds kts.def and TanSrh/
    QString importDb;      // Kbimport.inf: unit names by unit code
    QString password;      // the shared database password
};

struct TanSrhImportResult
{
    bool ok = false;
    // The search file written.
    QString path;
    qint64 rows = 0;
    // Why it failed; for a line that could not be stored, its line number in
    // the file (the header is line 1).
    QString error;
    qint64 failedLine = 0;
};

// Called every few thousand lines with the lines read so far and the share
// of the file read (0 to 1).
using TanSrhImportProgress = std::function<void(qint64 lines, double share)>;

[[nodiscard]] TanSrhImportResult importPriceBookToSearchFile(const TanSrhImportRequest& request,
                                                             const TanSrhImportProgress& progress = {});
// The same over the program folder, its Kbimport.inf and the shared password.
[[nodiscard]] TanSrhImportResult importPriceBookToSearchFile(const QString& file,
                                                             const QString& name,
                                                             const TanSrhImportProgress& progress = {});

namespace TanSrhImport {
// コード of an item code: the number without leading zeros.
[[nodiscard]] QString codeOf(const QString& itemCode);
} // namespace TanSrhImport
