#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {

// A column a reader takes from a database handed in from outside, and the
// most bytes of code page 932 a value of it may have: what the field holds.
struct ReadColumn
{
    QString name;
    int maxBytes = 0;
    // Older files lack it; the reader asks whether it is there before it
    // reads it.
    bool optional = false;
};

// A table a reader takes from such a database, with every column it reads.
struct ReadTable
{
    QString name;
    QList<ReadColumn> columns;
    // Older files lack it; when there, it is held to its columns all the
    // same.
    bool optional = false;
    // The reader finds the rows by their key alone, never by rowid, so the
    // table may be kept without one (as the library's unit-price files keep
    // their prices). Any other table kept WITHOUT ROWID is refused.
    bool mayLackRowid = false;
    // The unique keys the system's own files declare on the table (its
    // primary key, its unique indexes), each the names of its columns. The
    // system writes the table by these keys alone: any other unique key
    // (a UNIQUE index or constraint, a primary key on other columns) would
    // refuse its writes later as duplicates, and is refused with the file.
    // A key that holds every column of a declared one, each compared as
    // written (no other collation), is no stricter and is taken.
    QList<QStringList> keys = {};
};

// Everything a reader takes from a database from outside. The file is
// refused, before any row is read, when one of the tables is missing or is
// anything but a table, when it is kept without a rowid the reader needs,
// when it lacks a column that is not optional, when one of the tables
// carries a unique key its keys do not allow (a table the reader does not
// read is never written by it, whatever its keys), or when a value in one of
// the columns is longer than the column's limit.
using Reads = QList<ReadTable>;

// The limit of a column of numbers, and of numbers kept as text: room for
// any number a writer of the system formats.
inline constexpr int NumberBytes = 40;

} // namespace db
