/*
 * Loads and stores a numeric formula table as one title row, its item captions and its cell texts,
 * all under one 管理番号. Reading takes the counts from the title row first, because they size the
 * caption lists and the grid that the later rows are put into. Writing puts all three kinds of
 * rows back inside one transaction. The calls that take a path open the file and hand the shared
 * Cur, for writing with Mode, to those that take an open database.
 */
#include "conditional/core/Suchisiki.h"

#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JktDb.h"
#include "platform/db/Database.h"

namespace Suchisiki {

SusikiTable Cur;
QString Mode;
bool Changed = false;

namespace {

// Empty texts are stored as Null.
QVariant stored(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Captions count from 1. An index outside the list gives an empty text, so a list shorter than its
// count can still be written.
QString titleAt(const QStringList& list, qint32 index)
{
    return index >= 1 && index <= list.size() ? list[index - 1] : QString();
}

// A caption numbered outside the list is dropped, such as a header caption of a table with one
// page, which has no list.
void setTitleAt(QStringList& list, qint32 index, const QString& text)
{
    if (index >= 1 && index <= list.size())
        list[index - 1] = text;
}

// Everything is gathered in a local table and moved out at the end, so a failure at any step
// leaves the caller's table as it was.
db::Error readSusiki(db::Database& database, qint32 kno, SusikiTable& into)
{
    SusikiTable table;
    {
        auto q = database.prepare(
            QStringLiteral("SELECT * FROM \"数値式タイトル\" WHERE \"管理番号\" = ?1 LIMIT 1"));
        if (!q)
            return q.error();
        q->bind(1, kno);
        // next() is false both for no row and for a failure; only a clean error state means that
        // the number does not exist, told as -2.
        if (!q->next())
            return q->error().ok() ? db::Error{-2, {}} : q->error();
        db::Statement& h = *q;
        table.kno = qint32(h.integer(u"管理番号"));
        table.title = h.text(u"表タイトル");
        table.daiBunrui = h.text(u"大分類");
        table.chuBunrui = h.text(u"中分類");
        table.syoBunrui = h.text(u"小分類");
        table.saiBunrui = h.text(u"細分類");
        table.treeDispNo = qint32(h.integer(u"ツリー表示順"));
        table.hasHeader = h.boolean(u"ヘッダ項目有無");
        table.headerCount = qint32(h.integer(u"ヘッダ項目数"));
        table.rowTitle = h.text(u"行タイトル");
        table.rowCount = qint32(h.integer(u"行項目数"));
        table.columnTitle = h.text(u"列タイトル");
        table.columnCount = qint32(h.integer(u"列項目数"));
        if (!h.error().ok())
            return h.error();
        // Older files lack the selection numbers.
        const auto optional = [&h](QStringView name) {
            // The columns come from SELECT *, so one that the file lacks shows as a negative index
            // and reads as empty instead of failing.
            const int at = h.columnIndex(name);
            return at >= 0 ? h.text(at) : QString();
        };
        table.headerSelNo = optional(u"ヘッダ選択番号");
        table.rowSelNo = optional(u"行選択番号");
        table.columnSelNo = optional(u"列選択番号");
    }
    // A stored count of 0 or less leaves its list empty and never reaches the size constructor.
    // Header captions need a count of 2 or more.
    if (table.headerCount >= 2)
        table.headerTitles = QStringList(table.headerCount);
    if (table.rowCount > 0)
        table.rowTitles = QStringList(table.rowCount);
    if (table.columnCount > 0)
        table.columnTitles = QStringList(table.columnCount);
    {
        // In rowid order the later of two rows for the same item wins. The cells below are read
        // the same way.
        auto q = database.prepare(QStringLiteral(
            "SELECT \"項目区分\", \"項目番号\", \"項目タイトル\" FROM \"数値式項目タイトル\" WHERE "
            "\"管理番号\" = ?1 ORDER BY rowid"));
        if (!q)
            return q.error();
        q->bind(1, table.kno);
        while (q->next()) {
            const QString kind = q->text(0);
            const qint32 index = qint32(q->integer(1));
            // 項目区分 is "0" for header, "1" for row and "2" for column captions, the same codes
            // writeSusiki stores. Other values are skipped.
            if (kind == u"0")
                setTitleAt(table.headerTitles, index, q->text(2));
            else if (kind == u"1")
                setTitleAt(table.rowTitles, index, q->text(2));
            else if (kind == u"2")
                setTitleAt(table.columnTitles, index, q->text(2));
        }
        if (!q->error().ok())
            return q->error();
    }
    // Must come after the counts and before the first setCell: until the grid has its size every
    // position is out of range and its text would be dropped.
    table.resizeCells();
    {
        auto q = database.prepare(QStringLiteral(
            "SELECT \"ヘッダ添字\", \"列添字\", \"行添字\", \"数値式\" FROM \"数値式データ\" WHERE "
            "\"管理番号\" = ?1 ORDER BY rowid"));
        if (!q)
            return q.error();
        q->bind(1, table.kno);
        // The query returns page, column, row, while setCell takes row, column, page; hence the
        // indexes 2, 1, 0.
        while (q->next())
            table.setCell(qint32(q->integer(2)), qint32(q->integer(1)), qint32(q->integer(0)),
                          q->text(3));
        if (!q->error().ok())
            return q->error();
    }
    into = std::move(table);
    return {};
}

// Modes "0" and "1" insert under a fresh number; mode "2" deletes the old rows and inserts the
// table again under its own number.
db::Error writeSusiki(db::Database& database, const QString& mode, SusikiTable& table)
{
    // A file of the older layout is written without the selection numbers. The presence of ヘッダ選択番号
    // decides for all three columns.
    bool selNos = false;
    {
        auto has =
            database.hasField(QStringLiteral("数値式タイトル"), QStringLiteral("ヘッダ選択番号"));
        if (!has)
            return has.error();
        selNos = *has;
    }
    auto writing = database.transaction();
    if (!writing)
        return writing.error();
    // The number is kept in a local until the commit, so a failed write does not leave the
    // caller's table with a number that was never stored.
    qint32 kno = table.kno;
    if (mode == u"0" || mode == u"1") {
        if (const qint32 e = JKTEditCom::GetNextNo(database, QStringLiteral("数値式タイトル"),
                                                   QStringLiteral("管理番号"), kno);
            e != 0)
            return {e, {}};
    } else if (mode == u"2") {
        // All three tables are emptied of this number, so a table cut from five rows to three
        // keeps no captions or cells of the last two.
        for (const char16_t* name : {u"数値式タイトル", u"数値式項目タイトル", u"数値式データ"}) {
            const db::Error e =
                database.execute(QStringLiteral("DELETE FROM \"%1\" WHERE \"管理番号\" = ?1")
                                     .arg(QString::fromUtf16(name)),
                                 {kno});
            if (!e.ok())
                return e;
        }
    }
    const SusikiTable& t = table;
    // %1 and %2 are filled or left empty together, which keeps columns and values equal in number:
    // 13 without the selection numbers, 16 with them.
    QString sql =
        QStringLiteral(
            "INSERT INTO \"数値式タイトル\" (\"管理番号\", \"大分類\", \"中分類\", \"小分類\", "
            "\"細分類\", \"表タイトル\", \"ヘッダ項目有無\", \"ヘッダ項目数\", \"行タイトル\", "
            "\"行項目数\", \"列タイトル\", \"列項目数\", \"ツリー表示順\"%1) VALUES (?1, ?2, ?3, "
            "?4, ?5, "
            "?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13%2)")
            .arg(selNos ? QStringLiteral(", \"ヘッダ選択番号\", \"行選択番号\", \"列選択番号\"")
                        : QString(),
                 selNos ? QStringLiteral(", ?14, ?15, ?16") : QString());
    // The order is that of ?1 to ?13 above; the selection numbers appended below become ?14 to
    // ?16.
    QVariantList values{kno,
                        stored(t.daiBunrui),
                        stored(t.chuBunrui),
                        stored(t.syoBunrui),
                        stored(t.saiBunrui),
                        stored(t.title),
                        t.hasHeader ? 1 : 0,
                        t.headerCount,
                        stored(t.rowTitle),
                        t.rowCount,
                        stored(t.columnTitle),
                        t.columnCount,
                        t.treeDispNo};
    if (selNos)
        values << stored(t.headerSelNo) << stored(t.rowSelNo) << stored(t.columnSelNo);
    if (const db::Error e = database.execute(sql, values); !e.ok())
        return e;

    auto item = database.prepare(QStringLiteral(
        "INSERT INTO \"数値式項目タイトル\" (\"管理番号\", \"項目区分\", \"項目番号\", "
        "\"項目タイトル\") VALUES (?1, ?2, ?3, ?4)"));
    if (!item)
        return item.error();
    // Writes one row for each item up to count, whatever the list's length; an empty or absent
    // caption is stored as Null.
    const auto writeTitles = [&](const QString& kind, const QStringList& titles,
                                 qint32 count) -> db::Error {
        for (qint32 i = 1; i <= count; ++i) {
            item->bindAll({kno, kind, i, stored(titleAt(titles, i))});
            if (const db::Error e = item->exec(); !e.ok())
                return e;
        }
        return {};
    };
    if (t.hasHeader) {
        if (const db::Error e = writeTitles(QStringLiteral("0"), t.headerTitles, t.headerCount);
            !e.ok())
            return e;
    }
    if (const db::Error e = writeTitles(QStringLiteral("1"), t.rowTitles, t.rowCount); !e.ok())
        return e;
    if (const db::Error e = writeTitles(QStringLiteral("2"), t.columnTitles, t.columnCount);
        !e.ok())
        return e;

    auto cell = database.prepare(QStringLiteral(
        "INSERT INTO \"数値式データ\" (\"管理番号\", \"ヘッダ添字\", \"列添字\", \"行添字\", "
        "\"数値式\") VALUES (?1, ?2, ?3, ?4, ?5)"));
    if (!cell)
        return cell.error();
    // Empty cells get a row too: 3 rows, 4 columns and 2 pages make 24 rows. Where the counts
    // exceed the sized grid, cell() gives an empty text and Null is stored.
    for (qint32 page = 1; page <= t.pageCount(); ++page) {
        for (qint32 column = 1; column <= t.columnCount; ++column) {
            for (qint32 row = 1; row <= t.rowCount; ++row) {
                cell->bindAll({kno, page, column, row, stored(t.cell(row, column, page))});
                if (const db::Error e = cell->exec(); !e.ok())
                    return e;
            }
        }
    }
    if (const db::Error e = writing->commit(); !e.ok())
        return e;
    table.kno = kno;
    return {};
}

// What a caller of the numbers is told.
qint32 told(const db::Error& error, QString* description)
{
    // Assigned on success as well, replacing whatever the caller's string held before.
    if (description)
        *description = error.text;
    return error.number;
}

} // namespace

// Checks against the sizes the cells were allocated with, not the public counts, which can change
// before resizeCells is called again. -1 means outside the grid.
qsizetype SusikiTable::at(qint32 row, qint32 column, qint32 page) const
{
    if (row < 1 || row > cellRows_ || column < 1 || column > cellColumns_ || page < 1 ||
        page > cellPages_)
        return -1;
    // Rows run fastest, then columns, then pages. With 3 rows and 2 columns, row 2, column 1, page
    // 2 is (1 * 2 + 0) * 3 + 1 = 7.
    return (qsizetype(page - 1) * cellColumns_ + (column - 1)) * cellRows_ + (row - 1);
}

// Negative counts are taken as 0, which gives an empty grid. Call it after changing a count or
// hasHeader; the old texts are lost.
void SusikiTable::resizeCells()
{
    cellRows_ = std::max(rowCount, 0);
    cellColumns_ = std::max(columnCount, 0);
    cellPages_ = pageCount();
    cells_.assign(std::size_t(cellRows_) * std::size_t(cellColumns_) * std::size_t(cellPages_),
                  QString());
}

QString SusikiTable::cell(qint32 row, qint32 column, qint32 page) const
{
    const qsizetype i = at(row, column, page);
    return i >= 0 ? cells_[std::size_t(i)] : QString();
}

// A position outside the grid is ignored, so stored cells beyond the table's counts are not
// loaded.
void SusikiTable::setCell(qint32 row, qint32 column, qint32 page, const QString& text)
{
    const qsizetype i = at(row, column, page);
    if (i >= 0)
        cells_[std::size_t(i)] = text;
}

void NewSusiki(const QString& d, const QString& t, const QString& s, const QString& a,
               qint32 treeDispNo)
{
    SusikiTable table;
    table.kno = -1;
    table.daiBunrui = d;
    table.chuBunrui = t;
    table.syoBunrui = s;
    table.saiBunrui = a;
    table.treeDispNo = treeDispNo;
    // One empty caption each, to match the default counts of 1; resizeCells then makes a single
    // cell.
    table.headerTitles = QStringList(1);
    table.rowTitles = QStringList(1);
    table.columnTitles = QStringList(1);
    table.resizeCells();
    Cur = std::move(table);
}

qint32 ReadSusiki(const QString& path, QString* description)
{
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database, description); opened != 0)
        return opened;
    // Cur gives the number and receives the table, so the caller sets Cur.kno first.
    return ReadSusiki(database, Cur.kno, Cur, description);
}

qint32 ReadSusiki(db::Database& database, qint32 kno, SusikiTable& into, QString* description)
{
    return told(readSusiki(database, kno, into), description);
}

qint32 WriteSusiki(const QString& path, QString* description)
{
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database, description); opened != 0)
        return opened;
    // After a successful write in mode "0" or "1", Cur.kno holds the new number.
    return WriteSusiki(database, Mode, Cur, description);
}

qint32 WriteSusiki(db::Database& database, const QString& mode, SusikiTable& table,
                   QString* description)
{
    return told(writeSusiki(database, mode, table), description);
}

} // namespace Suchisiki
