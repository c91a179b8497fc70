#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace db {
class Database;
}

// Numeric formula tables (数値式表), data half: the current table of the
// process and its reading and writing. A table is a grid of formula texts of
// rows, columns and, optionally, header pages.
namespace Suchisiki {

struct SusikiTable
{
    // -1 while a new or copied table has no number yet.
    qint32 kno = -1;
    QString daiBunrui;
    QString chuBunrui;
    QString syoBunrui;
    QString saiBunrui;
    QString title;
    bool hasHeader = false;
    qint32 headerCount = 1;
    QString headerSelNo;
    QString rowTitle;
    qint32 rowCount = 1;
    QString rowSelNo;
    QString columnTitle;
    qint32 columnCount = 1;
    QString columnSelNo;
    qint32 treeDispNo = 0;
    // Item captions, 1-based through the accessors; header titles are kept
    // only for two pages or more.
    QStringList headerTitles;
    QStringList rowTitles;
    QStringList columnTitles;

    // Pages counted as stored: header pages when the table has them, else 1.
    [[nodiscard]] qint32 pageCount() const { return hasHeader ? std::max(headerCount, 1) : 1; }
    // Sizes the cells to rows x columns x pages, keeping none.
    void resizeCells();
    [[nodiscard]] QString cell(qint32 row, qint32 column, qint32 page) const;
    void setCell(qint32 row, qint32 column, qint32 page, const QString& text);

private:
    [[nodiscard]] qsizetype at(qint32 row, qint32 column, qint32 page) const;
    std::vector<QString> cells_;
    qint32 cellRows_ = 0;
    qint32 cellColumns_ = 0;
    qint32 cellPages_ = 0;
};

// The current table and the mode of the driver that holds it: "0" new table,
// "1" copy of a table as a new one, "2" existing table, "3" pick.
extern SusikiTable Cur;
extern QString Mode;
// The one changed mark of an entry of a table, whichever of its two dialogs
// the change was made in: the entry clears it when it starts, and each
// dialog sets it and asks by it, so that an OK, ｷｬﾝｾﾙ or 閉じる in one dialog
// never drops what was typed in the other.
extern bool Changed;

// The current table becomes a new one: no number, the classification and
// order given, no pages, one row and one column, everything empty.
void NewSusiki(const QString& d, const QString& t, const QString& s, const QString& a,
               qint32 treeDispNo);
// Reads the table numbered Cur.kno: 0, -2 when there is none, else the error
// number (the current table then stays as it was), with the error's text in
// description when one is given.
[[nodiscard]] qint32 ReadSusiki(const QString& path, QString* description = nullptr);
// The same for any table of an open Tan.jkd, into a table of the caller's.
[[nodiscard]] qint32 ReadSusiki(db::Database& database, qint32 kno, SusikiTable& table,
                                QString* description = nullptr);
// Stores the current table in one transaction. Modes "0" and "1" give it the
// next free 管理番号, taken inside that transaction; mode "2" replaces its
// rows. 0 or the error number (the file then unchanged), with its text as
// for reading.
[[nodiscard]] qint32 WriteSusiki(const QString& path, QString* description = nullptr);
// The same for a table of the caller's in the given mode; a new number is
// written back into table.kno.
[[nodiscard]] qint32 WriteSusiki(db::Database& database, const QString& mode, SusikiTable& table,
                                 QString* description = nullptr);

} // namespace Suchisiki
