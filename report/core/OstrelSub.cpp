/*
 * Loads, upgrades and saves a print format, a database file of eight tables, to and from an
 * FmtRecord. Loading checks the file as one from outside, adds two later columns where they are
 * missing, and reads the tables into a copy that replaces the caller's record at the end. Saving
 * writes the eight tables back in one transaction. The table names and column lists are shared by
 * the check, the readers and the writers, so a changed column has to reach the schema text, its
 * list, its reader and its writer together.
 */
#include "report/core/OstrelSub.h"

#include "base/core/FieldBytes.h"
#include "base/core/VrkDBIO.h"
#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/text/TextFile.h"

#include <QDir>

// The record LoadFormat fills and SaveFormat writes out. A load that fails leaves it as it was, so
// it holds the last format that loaded whole.
FmtRecord gFmt;

namespace OstrelSub {

namespace {

// The original runtime's numbers for an index out of range and a record
// that is not there.
constexpr int kSubscriptOutOfRange = 9;
// Reported by updateFirstRow when a one-row table has no row to update.
constexpr int kNoCurrentRecord = 3021;

// These names go into the SQL unquoted. Some statements below spell 表設定１ and 表設定２ out again,
// digits in full width, so a renamed table has to be changed there too.
const QString kHyoshiText = QStringLiteral("表紙テキスト");
const QString kTankaText = QStringLiteral("単価表テキスト");
const QString kHyoshiGraph = QStringLiteral("表紙グラフ");
const QString kTankaGraph = QStringLiteral("単価表グラフ");
const QString kHeader = QStringLiteral("ヘッダー設定");
const QString kFooter = QStringLiteral("フッター設定");
const QString kHyoSet1 = QStringLiteral("表設定１");
const QString kHyoSet2 = QStringLiteral("表設定２");

// The separator in these lists must be exactly a comma and one space: formatTable and
// updateFirstRow split on it. The order is that of the values the writers bind, so a column moved
// here has to move there as well, or values land in the wrong columns.
const QString kTextColumns =
    QStringLiteral("TKbn, TText, TDatMei, TName, TSize, TBold, TItalic, TColor, THPos, TX, TY");
const QString kGraphColumns = QStringLiteral(
    "GKbn, GX1, GY1, GX2, GY2, GR, GColor, GFillColor, GFillStyle, GDrawWidth, GDrawStyle");
const QString kHeadFootColumns =
    QStringLiteral("HHeight, HPos, HTitleMei, TName, TSize, TBold, TItalic, TColor");
const QString kHyoSet1Columns = QStringLiteral(
    "表示順位, 基本名称, 表示名称, TName, TSize, TBold, TItalic, TColor, dName, dSize, dBold, "
    "dItalic, dColor, 項目幅, 下段表示");
const QString kHyoSet2Columns = QStringLiteral(
    "TX1, TY1, TX2, TY2, 行数, 外枠線幅, タイトル線幅, 項下線幅, 他線幅, 項目背景, 背景色, "
    "合計行表示, 合計行スタイル, ２段表示, 用紙方向");

// Trailing separators of either kind are dropped first, so a folder given as "fmt/" and one given
// as "fmt" lead to the same file. Load and save both come through here and so agree on the path.
QString formatPath(const QString& folder, const QString& name)
{
    QString dir = folder;
    while (dir.endsWith(u'/') || dir.endsWith(u'\\'))
        dir.chop(1);
    return paths::locateFixedName(dir, name + QStringLiteral(".Fmt"));
}

// The connection for writing, used by the upgrade and by saving. Plain loading goes through
// openUntrusted instead.
db::Result<db::Database> openFormat(const QString& path)
{
    return db::Database::open(path, VrkDBIO::SharedConnect());
}

// Describes one table for the check of a file from outside: each column with its byte limit and
// whether it may be absent. TText gets the free-text limit, TDatMei the name limit, and TX, found
// in neither list, the number limit. A new text column therefore has to be added to one of the two
// lists, or it is held to a number's size.
db::ReadTable formatTable(const QString& table, const QString& columns,
                          const QStringList& optional = {})
{
    // Texts no box of the editor limits are held to the free-text limit, the
    // names of the item lists and of the columns to a name's; everything
    // else is a number.
    static const QStringList freeTexts = {QStringLiteral("TText"), QStringLiteral("TName"),
                                          QStringLiteral("HTitleMei"), QStringLiteral("dName"),
                                          QStringLiteral("表示名称")};
    static const QStringList names = {QStringLiteral("TDatMei"), QStringLiteral("基本名称")};
    db::ReadTable read{table, {}};
    for (const QString& column : columns.split(QStringLiteral(", "))) {
        const int bytes = freeTexts.contains(column) ? FieldBytes::Free
                          : names.contains(column)   ? FieldBytes::Name
                                                     : db::NumberBytes;
        read.columns.append({column, bytes, optional.contains(column)});
    }
    return read;
}

// A text of the original's fixed names, never of user input.
QString selectAll(const QString& table, const QString& order = QStringLiteral("rowid"))
{
    // Row order carries meaning: the writers insert in list order, and reading by rowid gives the
    // same order back.
    return QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY ") + order;
}

// Returns the error number, 0 when all went well. The list is emptied only once the statement is
// prepared, but a failure between rows leaves it partly filled; the caller passes a list of its
// working copy, which is then thrown away.
int readTexts(db::Database& database, const QString& table, QList<FmtText>& list)
{
    auto q = database.prepare(selectAll(table));
    if (!q)
        return q.error().number;
    list.clear();
    while (q->next()) {
        FmtText t;
        t.TKbn = qint32(q->integer(u"TKbn"));
        t.TText = q->text(u"TText");
        t.TDatMei = q->text(u"TDatMei");
        t.TName = q->text(u"TName");
        t.TSize = float(q->real(u"TSize"));
        t.TBold = q->boolean(u"TBold");
        t.TItalic = q->boolean(u"TItalic");
        t.TColor = qint32(q->integer(u"TColor"));
        t.THPos = qint32(q->integer(u"THPos"));
        t.TX = float(q->real(u"TX"));
        t.TY = float(q->real(u"TY"));
        list.append(t);
    }
    // next() returns false at the end of the rows and on an error alike, so the loop's end alone
    // does not mean success.
    return q->error().number;
}

// Works as readTexts does, including the partly filled list on a failure between rows.
int readGraphs(db::Database& database, const QString& table, QList<FmtGraph>& list)
{
    auto q = database.prepare(selectAll(table));
    if (!q)
        return q.error().number;
    list.clear();
    while (q->next()) {
        FmtGraph g;
        g.GKbn = qint32(q->integer(u"GKbn"));
        g.GX1 = float(q->real(u"GX1"));
        g.GY1 = float(q->real(u"GY1"));
        g.GX2 = float(q->real(u"GX2"));
        g.GY2 = float(q->real(u"GY2"));
        g.GR = float(q->real(u"GR"));
        g.GColor = qint32(q->integer(u"GColor"));
        g.GFillColor = qint32(q->integer(u"GFillColor"));
        g.GFillStyle = qint32(q->integer(u"GFillStyle"));
        g.GDrawWidth = qint32(q->integer(u"GDrawWidth"));
        g.GDrawStyle = qint32(q->integer(u"GDrawStyle"));
        list.append(g);
    }
    return q->error().number;
}

// Reads the first row by rowid, the same row updateFirstRow writes. A table without a row is no
// error here: rec keeps what it held.
int readHeadFoot(db::Database& database, const QString& table, FmtHeadFoot& rec)
{
    auto q = database.prepare(selectAll(table) + QStringLiteral(" LIMIT 1"));
    if (!q)
        return q.error().number;
    if (q->next()) {
        FmtHeadFoot h;
        h.HHeight = float(q->real(u"HHeight"));
        h.HPos = qint32(q->integer(u"HPos"));
        h.HTitleMei = q->text(u"HTitleMei");
        h.TName = q->text(u"TName");
        h.TSize = float(q->real(u"TSize"));
        h.TBold = q->boolean(u"TBold");
        h.TItalic = q->boolean(u"TItalic");
        h.TColor = qint32(q->integer(u"TColor"));
        // The fields are read into a local record and handed over only if none of them failed, so
        // rec never ends up half new.
        if (q->error().ok())
            rec = h;
    }
    return q->error().number;
}

// Fills the eight column slots in print order. Rows with position 2 lower, 1, and 2 upper come
// back as 1, 2 upper, 2 lower. FmtGrid builds the column edges in this loaded order, so the
// sorting affects the layout and not just the listing.
int readHyoSet1(db::Database& database, std::array<FmtHyoSet1, 8>& columns)
{
    // Among columns of one position the upper-line column comes first. The
    // stored truth value may be 1 or -1, so the order asks for it outright.
    auto q = database.prepare(selectAll(kHyoSet1, QStringLiteral("表示順位, (下段表示 <> 0), rowid")));
    if (!q)
        return q.error().number;
    // Starts from the present columns, so with fewer than eight rows the remaining slots keep
    // their earlier values.
    std::array<FmtHyoSet1, 8> read = columns;
    std::size_t i = 0;
    while (q->next()) {
        // A ninth row is refused with an error instead of being written past the array; columns is
        // then left untouched.
        if (i >= read.size())
            return kSubscriptOutOfRange;
        FmtHyoSet1& s = read[i++];
        s.HyoujiJun = qint32(q->integer(u"表示順位"));
        s.KihonMeisyo = q->text(u"基本名称");
        s.HyoujiMeisyo = q->text(u"表示名称");
        s.TName = q->text(u"TName");
        s.TSize = float(q->real(u"TSize"));
        s.TBold = q->boolean(u"TBold");
        s.TItalic = q->boolean(u"TItalic");
        s.TColor = qint32(q->integer(u"TColor"));
        s.dName = q->text(u"dName");
        s.dSize = float(q->real(u"dSize"));
        s.dBold = q->boolean(u"dBold");
        s.dItalic = q->boolean(u"dItalic");
        s.dColor = qint32(q->integer(u"dColor"));
        s.KoumokuHaba = qint32(q->integer(u"項目幅"));
        s.GedanHyouji = q->boolean(u"下段表示");
    }
    if (!q->error().ok())
        return q->error().number;
    columns = read;
    return 0;
}

// Like readHeadFoot: first row only, handed over whole, and an empty table leaves rec as it was.
int readHyoSet2(db::Database& database, FmtHyoSet2& rec)
{
    auto q = database.prepare(selectAll(kHyoSet2) + QStringLiteral(" LIMIT 1"));
    if (!q)
        return q.error().number;
    if (q->next()) {
        FmtHyoSet2 s;
        s.TX1 = float(q->real(u"TX1"));
        s.TY1 = float(q->real(u"TY1"));
        s.TX2 = float(q->real(u"TX2"));
        s.TY2 = float(q->real(u"TY2"));
        s.Gyosu = qint32(q->integer(u"行数"));
        s.SotowakuSenHaba = qint32(q->integer(u"外枠線幅"));
        s.TitleSenHaba = qint32(q->integer(u"タイトル線幅"));
        s.KouKasenHaba = qint32(q->integer(u"項下線幅"));
        s.TaSenHaba = qint32(q->integer(u"他線幅"));
        s.KoumokuHaikei = q->boolean(u"項目背景");
        s.HaikeiShoku = qint32(q->integer(u"背景色"));
        s.GoukeiGyoHyouji = q->boolean(u"合計行表示");
        s.GoukeiGyoStyle = qint32(q->integer(u"合計行スタイル"));
        s.NidanHyouji = q->boolean(u"２段表示");
        s.YousiHoukou = qint32(q->integer(u"用紙方向"));
        if (q->error().ok())
            rec = s;
    }
    return q->error().number;
}

// Formats made before the lower-line columns and the paper direction gain
// them on first read, both in one transaction. A format without a paper
// direction was always printed lying.
int upgrade(db::Database& database)
{
    // Both questions are asked before the transaction begins, so a format that already has both
    // columns is never written to.
    auto hasLower = database.hasField(kHyoSet1, QStringLiteral("下段表示"));
    auto hasDirection = database.hasField(kHyoSet2, QStringLiteral("用紙方向"));
    if (!hasLower)
        return hasLower.error().number;
    if (!hasDirection)
        return hasDirection.error().number;
    if (*hasLower && *hasDirection)
        return 0;
    // The early returns below leave before the commit, so a file does not gain one column without
    // the other.
    auto tx = database.transaction();
    if (!tx)
        return tx.error().number;
    if (!*hasLower) {
        if (auto e = database.addField(kHyoSet1, QStringLiteral("下段表示"), QStringLiteral("INTEGER"));
            !e.ok())
            return e.number;
    }
    if (!*hasDirection) {
        if (auto e = database.addField(kHyoSet2, QStringLiteral("用紙方向"), QStringLiteral("INTEGER"));
            !e.ok())
            return e.number;
        // Only the first row is set, since that is the one readHyoSet2 reads. The 2 stands for
        // lying paper.
        if (auto e = database.execute(QStringLiteral("UPDATE 表設定２ SET 用紙方向 = 2 WHERE rowid = "
                                                     "(SELECT min(rowid) FROM 表設定２)"));
            !e.ok())
            return e.number;
    }
    return tx->commit().number;
}

} // namespace

// Builds eight CREATE TABLE statements as one text, each ended by a semicolon and a line break. No
// rows are created: the header, footer and 表設定２ tables need their first row from elsewhere before
// SaveFormatFrom can update them. The column names must match the lists at the top, which the
// inserts and updates are made from.
QString SchemaSql()
{
    QString sql;
    // Takes sql by reference and appends to it, so the order of the calls below is the order of
    // the statements.
    auto table = [&sql](const QString& name, const QString& columns) {
        sql += QStringLiteral("CREATE TABLE ") + name + QStringLiteral(" (") + columns +
               QStringLiteral(");\n");
    };
    const QString texts = QStringLiteral(
        "TKbn INTEGER, TText TEXT, TDatMei TEXT, TName TEXT, TSize REAL, TBold INTEGER, "
        "TItalic INTEGER, TColor INTEGER, THPos INTEGER, TX REAL, TY REAL");
    const QString graphs = QStringLiteral(
        "GKbn INTEGER, GX1 REAL, GY1 REAL, GX2 REAL, GY2 REAL, GR REAL, GColor INTEGER, "
        "GFillColor INTEGER, GFillStyle INTEGER, GDrawWidth INTEGER, GDrawStyle INTEGER");
    const QString headFoot = QStringLiteral(
        "HHeight REAL, HPos INTEGER, HTitleMei TEXT, TName TEXT, TSize REAL, TBold INTEGER, "
        "TItalic INTEGER, TColor INTEGER");
    table(kHyoshiText, texts);
    table(kTankaText, texts);
    table(kHyoshiGraph, graphs);
    table(kTankaGraph, graphs);
    table(kHeader, headFoot);
    table(kFooter, headFoot);
    table(kHyoSet1, QStringLiteral(
                        "表示順位 INTEGER, 基本名称 TEXT, 表示名称 TEXT, TName TEXT, TSize REAL, "
                        "TBold INTEGER, TItalic INTEGER, TColor INTEGER, dName TEXT, dSize REAL, "
                        "dBold INTEGER, dItalic INTEGER, dColor INTEGER, 項目幅 INTEGER, "
                        "下段表示 INTEGER"));
    table(kHyoSet2, QStringLiteral(
                        "TX1 REAL, TY1 REAL, TX2 REAL, TY2 REAL, 行数 INTEGER, 外枠線幅 INTEGER, "
                        "タイトル線幅 INTEGER, 項下線幅 INTEGER, 他線幅 INTEGER, 項目背景 INTEGER, "
                        "背景色 INTEGER, 合計行表示 INTEGER, 合計行スタイル INTEGER, "
                        "２段表示 INTEGER, 用紙方向 INTEGER"));
    return sql;
}

// Lists each table and column the loader reads, as the check in LoadFormatInto expects them. The
// two later columns are marked optional because an old format must pass the check once before it
// can be upgraded.
db::Reads FormatReads()
{
    // Formats made before the lower-line columns and the paper direction
    // lack them until their first load.
    return {formatTable(kHyoshiText, kTextColumns),
            formatTable(kTankaText, kTextColumns),
            formatTable(kHyoshiGraph, kGraphColumns),
            formatTable(kTankaGraph, kGraphColumns),
            formatTable(kHeader, kHeadFootColumns),
            formatTable(kFooter, kHeadFootColumns),
            formatTable(kHyoSet1, kHyoSet1Columns, {QStringLiteral("下段表示")}),
            formatTable(kHyoSet2, kHyoSet2Columns, {QStringLiteral("用紙方向")})};
}

// Returns 0 or the error number. The reason, if asked for, is filled when the file cannot be
// opened or its columns cannot be looked up; a failure in the upgrade or while reading a table
// gives the number alone.
int LoadFormatInto(const QString& folder, const QString& name, FmtRecord& fmt, QString* reason)
{
    const auto fail = [reason](const db::Error& error) {
        if (reason)
            *reason = error.text;
        return error.number;
    };
    // A format may have been copied in from anywhere: it is checked as a
    // file from outside and read through that check's connection, which runs
    // none of its views and triggers. Only an older format is opened for
    // writing, to be upgraded, once the check has found nothing in it that
    // could run.
    const QString path = formatPath(folder, name);
    auto database = db::Database::openUntrusted(path, VrkDBIO::SharedConnect(), FormatReads());
    if (!database)
        return fail(database.error());
    auto hasLower = database->hasField(kHyoSet1, QStringLiteral("下段表示"));
    auto hasDirection = database->hasField(kHyoSet2, QStringLiteral("用紙方向"));
    if (!hasLower)
        return fail(hasLower.error());
    if (!hasDirection)
        return fail(hasDirection.error());
    if (!*hasLower || !*hasDirection) {
        // The checking connection is closed before the file is opened for writing. The inner block
        // then ends the writable connection before the file is opened again.
        database->close();
        {
            auto writable = openFormat(path);
            if (!writable)
                return fail(writable.error());
            if (int e = upgrade(*writable))
                return e;
        }
        // The check is run again because the first connection is gone and the tables have changed
        // since. From here on, both later columns can be read.
        database = db::Database::openUntrusted(path, VrkDBIO::SharedConnect(), FormatReads());
        if (!database)
            return fail(database.error());
    }
    // Loaded into a copy and put in place only when every table was read, so
    // a format that fails leaves the one loaded before whole.
    FmtRecord fresh = fmt;
    // Each read runs only if the ones before it returned 0, so e holds the first error. As the
    // copy starts out from fmt, a one-row table without a row keeps the values of the format
    // loaded before.
    int e = readTexts(*database, kHyoshiText, fresh.HyoshiText);
    if (!e)
        e = readTexts(*database, kTankaText, fresh.TankaText);
    if (!e)
        e = readGraphs(*database, kHyoshiGraph, fresh.HyoshiGraph);
    if (!e)
        e = readGraphs(*database, kTankaGraph, fresh.TankaGraph);
    if (!e)
        e = readHeadFoot(*database, kHeader, fresh.Header);
    if (!e)
        e = readHeadFoot(*database, kFooter, fresh.Footer);
    if (!e)
        e = readHyoSet1(*database, fresh.HyoSet1);
    if (!e)
        e = readHyoSet2(*database, fresh.HyoSet2);
    if (e)
        return e;
    // The single point where the caller's record changes; nothing after it can fail.
    fmt = std::move(fresh);
    return 0;
}

int LoadFormat(const QString& folder, const QString& name)
{
    return LoadFormatInto(folder, name, gFmt);
}

namespace {

// Replaces the table's content: all rows are deleted, then the list is inserted in its order. It
// has no transaction of its own and relies on the one SaveFormatFrom holds; without it, a failed
// insert would leave the table emptied or half filled.
db::Error writeTexts(db::Database& database, const QString& table, const QList<FmtText>& list)
{
    if (auto e = database.execute(QStringLiteral("DELETE FROM ") + table); !e.ok())
        return e;
    auto q = database.prepare(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                              kTextColumns + QStringLiteral(") VALUES (?,?,?,?,?,?,?,?,?,?,?)"));
    if (!q)
        return q.error();
    for (const FmtText& t : list) {
        // Eleven values for eleven placeholders, in the order of kTextColumns. The floats are
        // widened to double for binding and narrowed again by readTexts.
        q->bindAll({t.TKbn, t.TText, t.TDatMei, t.TName, double(t.TSize), t.TBold, t.TItalic,
                    t.TColor, t.THPos, double(t.TX), double(t.TY)});
        if (auto e = q->exec(); !e.ok())
            return e;
    }
    return {};
}

// Deletes and inserts as writeTexts does, under the same need for the caller's transaction; the
// values follow kGraphColumns.
db::Error writeGraphs(db::Database& database, const QString& table, const QList<FmtGraph>& list)
{
    if (auto e = database.execute(QStringLiteral("DELETE FROM ") + table); !e.ok())
        return e;
    auto q = database.prepare(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                              kGraphColumns + QStringLiteral(") VALUES (?,?,?,?,?,?,?,?,?,?,?)"));
    if (!q)
        return q.error();
    for (const FmtGraph& g : list) {
        q->bindAll({g.GKbn, double(g.GX1), double(g.GY1), double(g.GX2), double(g.GY2),
                    double(g.GR), g.GColor, g.GFillColor, g.GFillStyle, g.GDrawWidth,
                    g.GDrawStyle});
        if (auto e = q->exec(); !e.ok())
            return e;
    }
    return {};
}

// The one-row tables are edited in their first row, never added to.
db::Error updateFirstRow(db::Database& database, const QString& table, const QString& columns,
                         const QVariantList& values)
{
    // Grows into "HHeight = ?, HPos = ?, ..." from the column list, with a comma before each entry
    // but the first. The values must therefore come in the list's order and number.
    QString set;
    for (const QString& column : columns.split(QStringLiteral(", ")))
        set += (set.isEmpty() ? QString() : QStringLiteral(", ")) + column + QStringLiteral(" = ?");
    if (auto e = database.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + set +
                                      QStringLiteral(" WHERE rowid = (SELECT min(rowid) FROM ") +
                                      table + u')',
                                  values);
        !e.ok())
        return e;
    // In an empty table min(rowid) is null and matches nothing, so the UPDATE succeeds without
    // changing a row. Counting the changed rows turns that into an error, where the settings would
    // otherwise be lost unnoticed.
    if (database.changes() != 1)
        return {kNoCurrentRecord, QStringLiteral("%1: カレント レコードがありません。").arg(table)};
    return {};
}

db::Error writeHeadFoot(db::Database& database, const QString& table, const FmtHeadFoot& h)
{
    return updateFirstRow(database, table, kHeadFootColumns,
                          {double(h.HHeight), h.HPos, h.HTitleMei, h.TName, double(h.TSize),
                           h.TBold, h.TItalic, h.TColor});
}

// Writes all eight slots, used or not, so a saved table holds exactly eight rows and readHyoSet1
// stays within its limit.
db::Error writeHyoSet1(db::Database& database, const std::array<FmtHyoSet1, 8>& columns)
{
    if (auto e = database.execute(QStringLiteral("DELETE FROM 表設定１")); !e.ok())
        return e;
    auto q = database.prepare(QStringLiteral("INSERT INTO 表設定１ (") + kHyoSet1Columns +
                              QStringLiteral(") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    if (!q)
        return q.error();
    for (const FmtHyoSet1& s : columns) {
        // Fifteen values in the order of kHyoSet1Columns: position and names, the heading's font,
        // the data font with the d prefix, then width and lower-line flag.
        q->bindAll({s.HyoujiJun, s.KihonMeisyo, s.HyoujiMeisyo, s.TName, double(s.TSize), s.TBold,
                    s.TItalic, s.TColor, s.dName, double(s.dSize), s.dBold, s.dItalic, s.dColor,
                    s.KoumokuHaba, s.GedanHyouji});
        if (auto e = q->exec(); !e.ok())
            return e;
    }
    return {};
}

// The values follow kHyoSet2Columns, ending with the paper direction, which an old file has only
// after its upgrade.
db::Error writeHyoSet2(db::Database& database, const FmtHyoSet2& s)
{
    return updateFirstRow(database, kHyoSet2, kHyoSet2Columns,
                          {double(s.TX1), double(s.TY1), double(s.TX2), double(s.TY2), s.Gyosu,
                           s.SotowakuSenHaba, s.TitleSenHaba, s.KouKasenHaba, s.TaSenHaba,
                           s.KoumokuHaikei, s.HaikeiShoku, s.GoukeiGyoHyouji, s.GoukeiGyoStyle,
                           s.NidanHyouji, s.YousiHoukou});
}

} // namespace

// Puts what failed, the path and the number on three lines, the last as "(ｴﾗｰ番号 = 61)". A reason
// follows after a blank line; an empty one adds nothing.
QString FileFailureText(const QString& what, const QString& path, int number, const QString& reason)
{
    return what + u'\n' + path + QStringLiteral("\n(ｴﾗｰ番号 = ") + QString::number(number) + u')' +
           (reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason);
}

// Returns 0, or the error number after showing its message. WriteFailed is cleared at the start
// and set on failure, which is why fmt is not const. The file has to exist with its tables and
// both later columns: saving neither creates nor upgrades it, while LoadFormatInto does the
// upgrade.
int SaveFormatFrom(const QString& folder, const QString& name, FmtRecord& fmt)
{
    fmt.WriteFailed = false;
    const QString path = formatPath(folder, name);
    // The file, the number and the engine's reason (a full disk as 61 and
    // its text), as a format that cannot be read is reported.
    auto failed = [&](const db::Error& error) {
        fmt.WriteFailed = true;
        MsgBox(FileFailureText(QStringLiteral("ﾃﾞｰﾀの書込みに失敗しました"), path, error.number,
                               error.text),
               vbCritical, QStringLiteral("ﾃﾞｰﾀ保存"));
        return error.number;
    };
    auto database = openFormat(path);
    if (!database)
        return failed(database.error());
    // One transaction for the whole format: a table that cannot be written
    // leaves every table as it was, never half a format.
    auto tx = database->transaction();
    if (!tx)
        return failed(tx.error());
    // As in loading, the first error skips the remaining tables, and the commit is reached only
    // when all eight were written. A commit that fails is reported in the same way.
    db::Error e = writeTexts(*database, kHyoshiText, fmt.HyoshiText);
    if (e.ok())
        e = writeTexts(*database, kTankaText, fmt.TankaText);
    if (e.ok())
        e = writeGraphs(*database, kHyoshiGraph, fmt.HyoshiGraph);
    if (e.ok())
        e = writeGraphs(*database, kTankaGraph, fmt.TankaGraph);
    if (e.ok())
        e = writeHeadFoot(*database, kHeader, fmt.Header);
    if (e.ok())
        e = writeHeadFoot(*database, kFooter, fmt.Footer);
    if (e.ok())
        e = writeHyoSet1(*database, fmt.HyoSet1);
    if (e.ok())
        e = writeHyoSet2(*database, fmt.HyoSet2);
    if (e.ok())
        e = tx->commit();
    return e.ok() ? 0 : failed(e);
}

int SaveFormat(const QString& folder, const QString& name)
{
    return SaveFormatFrom(folder, name, gFmt);
}

// Gives the names without their four-character extension, as LoadFormat and SaveFormat take them.
// QDir matches the filter without regard to case, so files ending in ".Fmt" are found too. A
// folder that does not exist gives an empty list.
QStringList ListFormats(const QString& folder)
{
    QDir dir(folder);
    QStringList names;
    for (const QString& file : dir.entryList({QStringLiteral("*.fmt")}, QDir::Files, QDir::Name))
        names.append(file.chopped(4));
    return names;
}

// Kind 0 reads Hys.dat, any other value Tnh.dat. When reading fails, lines keeps its former
// content and the result is false.
bool ReadDataList(const QString& folder, int kind, QStringList& lines)
{
    QString dir = folder;
    while (dir.endsWith(u'/') || dir.endsWith(u'\\'))
        dir.chop(1);
    const auto read = text::readLines(
        paths::locateFixedName(dir, kind == 0 ? QStringLiteral("Hys.dat") : QStringLiteral("Tnh.dat")));
    if (!read.ok())
        return false;
    lines = read.lines;
    return true;
}

} // namespace OstrelSub
