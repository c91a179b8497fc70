#pragma once

#include "pricemaint/core/TanSrhRec.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TanSrhQuery;

// The unit-price search files: "<program folder>/TanSrh/<name>.kts", each a
// database with the prices (D_基礎単価) and its classification type
// (分類データタイプ), and the classification files "TanSrh/bud/<type>.bud"
// that the search's three lists come from. A file is opened for each read,
// read only, and closed at once: the search never writes it. Search files
// come from outside the program and are opened as such.
namespace TanSrhFiles {

inline constexpr int MaxRows = 1500;

[[nodiscard]] QString folder(const QString& programFolder);
[[nodiscard]] QString pathOf(const QString& programFolder, const QString& name);

// The names (without ".kts", matched without regard to case) of the search
// files, sorted by name, so the first one is the same on every machine.
[[nodiscard]] QStringList names(const QString& programFolder);

// A failure as the search dialog reports it: the database's error number and
// description.
struct Failure
{
    int number = 0;
    QString description;
    [[nodiscard]] bool ok() const { return number == 0; }
    // "単価 # 12 : …", the form the search dialog shows.
    [[nodiscard]] QString message() const;
};

// The first row of 分類データタイプ; empty when the file has none.
[[nodiscard]] Failure classificationType(const QString& path, const QString& password,
                                         QString& type);
// "" when the type could name a file outside bud/.
[[nodiscard]] QString classificationPath(const QString& programFolder, const QString& type);

// The three levels of a classification file, codes as two-digit texts.
struct Bunrui
{
    struct Entry
    {
        qint64 key = 0;
        QString kubun1;
        QString kubun2;
        QString kubun3;
        QString meisyo;
    };
    QList<Entry> dai;
    QList<Entry> chu;
    QList<Entry> sho;
};
[[nodiscard]] Failure readClassification(const QString& budPath, const QString& password,
                                         Bunrui& bunrui);

// The outcome of a search: the rows when between 1 and MaxRows match.
struct SearchResult
{
    enum class Status { Rows, TooMany, Empty, Failed };
    Status status = Status::Failed;
    QList<TanSrhRec> rows;
    Failure failure;
};
// Counts first and reads the rows only when there are no more than MaxRows.
[[nodiscard]] SearchResult search(const QString& path, const QString& password,
                                  const TanSrhQuery& query);

// A price as the result grid shows it: a price the stored-price reader
// takes, with thousands separators and its significant decimals; any other
// text (no number, beyond Currency's range, blank) as it stands.
[[nodiscard]] QString displayPrice(const QString& price);

} // namespace TanSrhFiles
