/*
 * Reads, searches and edits a work classification of four levels. The functions that take a path
 * open that database themselves and work on it in SQL, while insert, delete and move change the
 * list held by CorvanSub and store it back whole. Those three share one frame: start loads the
 * list and finds the row, the edit reshapes the list, and finish writes it. The step-by-step
 * searches keep no state between calls: the caller hands back the last hit and receives the next
 * one.
 */
#include "conditional/core/JKTKosyuList.h"

#include "conditional/core/CorvanSub.h"
#include "conditional/core/JktDb.h"
#include "platform/db/Database.h"
#include "platform/text/TextCompare.h"

#include <array>

namespace JKTKosyuList {

namespace {

// Index 0 to 3 stands for level 1 to 4, so callers pass level - 1. The names go into the SQL text
// as quoted identifiers, because a column cannot be a bound parameter.
const std::array<QString, 4>& levelColumns()
{
    static const std::array<QString, 4> columns{QStringLiteral("大分類"), QStringLiteral("中分類"),
                                                QStringLiteral("小分類"), QStringLiteral("細分類")};
    return columns;
}

QString unreadable()
{
    return QStringLiteral("工種分類が読み込めません");
}

QString invalid()
{
    return QStringLiteral("工種分類が不正です");
}

using Row = std::array<QString, 4>;

Row levelsOf(const CorvanSub::KosyuBunruiRec& r)
{
    return {r.daiBunrui, r.chuBunrui, r.syoBunrui, r.saiBunrui};
}

// Returns a reference into the record, so that callers can assign through it. A level outside 1 to
// 3 falls to the fourth text, which is why the callers test the range first.
QString& levelOf(CorvanSub::KosyuBunruiRec& r, qint32 level)
{
    switch (level) {
    case 1:
        return r.daiBunrui;
    case 2:
        return r.chuBunrui;
    case 3:
        return r.syoBunrui;
    default:
        return r.saiBunrui;
    }
}

// Rows i.. that share entry i's texts of levels 1 to depth: the index one
// past the run.
qsizetype runEnd(const QList<CorvanSub::KosyuBunruiRec>& rows, qsizetype i, qint32 depth)
{
    // The run ends at the first row that differs, so an equal path further down, behind another
    // node, is not counted. With rows A/B/x, A/B/y, A/C/z, entry 0 and depth 2 the result is 2;
    // with depth 1 it is 3.
    const Row head = levelsOf(rows[i]);
    qsizetype k = i + 1;
    for (; k < rows.size(); ++k) {
        const Row r = levelsOf(rows[k]);
        bool same = true;
        for (qint32 l = 0; l < depth && same; ++l)
            same = r[std::size_t(l)] == head[std::size_t(l)];
        if (!same)
            break;
    }
    return k;
}

// The common start of the list edits: the list loaded and entry i found.
qint32 start(qint32 order, bool zeroIsFirst, qsizetype& index, QString& message)
{
    // Each edit starts from a fresh load, so an index or reference into the list taken before this
    // call must not be used after it.
    CorvanSub::LoadKosyuBunrui();
    const QList<CorvanSub::KosyuBunruiRec>& rows = CorvanSub::KosyuBunrui();
    if (rows.isEmpty()) {
        message = unreadable();
        return -1;
    }
    // Insert accepts parent order 0 as the first row; delete and move pass false, and for them 0
    // has to match a row like any other order.
    if (zeroIsFirst && order == 0) {
        index = 0;
        return 0;
    }
    // If several rows carry the same order, the first one is taken.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].hyojijun == order) {
            index = i;
            return 0;
        }
    }
    message = invalid();
    return -1;
}

// The edits return this result as their own, so it must be the last step once the list is changed.
qint32 finish(QString& message)
{
    if (CorvanSub::WriteKosyuBunrui())
        return 0;
    // The rewrite rolled itself back; the file holds the old classification.
    message = QStringLiteral("工種分類が書き込めません");
    // Takes the edit out of memory as well, so that the list agrees with the file again.
    CorvanSub::LoadKosyuBunrui();
    return -1;
}

struct TableRow
{
    qint32 number = 0;
    QString text1;
    QString text2;
    Row levels;
};

// Both statements deliver the same seven columns in the same places, so one loop reads either
// kind. The numeric formula tables have no second text, and '' fills its place. On an error the
// rows read so far stay in the list; the caller returns before using them.
db::Error readTables(db::Database& database, bool susiki, bool backward, QList<TableRow>& rows)
{
    const QString sql =
        susiki ? QStringLiteral("SELECT \"管理番号\", \"表タイトル\", '', \"大分類\", \"中分類\", "
                                "\"小分類\", \"細分類\" FROM \"数値式タイトル\"")
               : QStringLiteral("SELECT \"管理番号\", \"名称\", \"規格\", \"大分類\", \"中分類\", "
                                "\"小分類\", \"細分類\" FROM \"条件単価表ヘッダ\"");
    auto q = database.prepare(sql + QStringLiteral(" ORDER BY \"管理番号\"") +
                              (backward ? QStringLiteral(" DESC") : QString()));
    if (!q)
        return q.error();
    while (q->next())
        rows.append({qint32(q->integer(0)),
                     q->text(1),
                     q->text(2),
                     {q->text(3), q->text(4), q->text(5), q->text(6)}});
    // next() turning false can mean the end or a failure, and the error tells which.
    return q->error();
}

// The needle must come folded already, so that it is folded once per search and not once per row.
// An empty needle is contained in every text.
bool contains(const QString& text, const QString& foldedNeedle)
{
    return text::foldForCompare(text).contains(foldedNeedle);
}

void fillHit(SearchHit& hit, const Row& levels)
{
    hit.d = levels[0];
    hit.t = levels[1];
    hit.s = levels[2];
    hit.a = levels[3];
}

} // namespace

qint32 ReadBunruiLevel(const QString& path, qint32 level, const QString& d, const QString& t,
                       const QString& s, QList<BunruiEntry>& entries, QString& errorText)
{
    // Emptied before the range test, so a level outside 1 to 4 gives an empty list with result 0.
    entries.clear();
    if (level < 1 || level > 4)
        return 0;
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database, &errorText); opened != 0) {
        return opened;
    }
    const auto& columns = levelColumns();
    QStringList groupBy;
    QStringList having;
    const QString parents[3] = {d, t, s};
    QVariantList values;
    // Groups by the whole path down to the level under VBTEXT, so texts that this collation treats
    // as equal make one entry.
    for (qint32 l = 0; l < level; ++l)
        groupBy << QStringLiteral("\"%1\" COLLATE VBTEXT").arg(columns[std::size_t(l)]);
    // Stops one short of the level: level 1 gets no condition, and level 3 gets 大分類 = ?1 AND 中分類 =
    // ?2 bound to d and t. s takes part at level 4 alone.
    for (qint32 l = 0; l + 1 < level; ++l) {
        values.append(parents[l]);
        having << QStringLiteral("\"%1\" = ?%2 COLLATE VBTEXT")
                      .arg(columns[std::size_t(l)])
                      .arg(values.size());
    }
    QString sql = QStringLiteral("SELECT MIN(\"表示順\"), \"%1\" FROM \"工種分類\"")
                      .arg(columns[std::size_t(level - 1)]);
    if (!having.isEmpty())
        sql += QStringLiteral(" WHERE ") + having.join(QStringLiteral(" AND "));
    // Ordering by the smallest 表示順 puts a node where its first row stands.
    sql += QStringLiteral(" GROUP BY ") + groupBy.join(QStringLiteral(", ")) +
           QStringLiteral(" ORDER BY MIN(\"表示順\")");
    auto q = database.prepare(sql);
    if (!q) {
        errorText = q.error().text;
        return q.error().number;
    }
    q->bindAll(values);
    while (q->next()) {
        const QString text = q->text(1);
        // A row that ends at a higher level has an empty text here and is no node of this level.
        if (!text.isEmpty())
            entries.append({text, qint32(q->integer(0))});
    }
    if (!q->error().ok()) {
        // A list cut short by an error is not handed out.
        entries.clear();
        errorText = q->error().text;
        return q->error().number;
    }
    return 0;
}

// Returns all hits at once. The comparison runs here and not in SQL, because both sides have to be
// folded first; an empty code therefore matches each row read.
qint32 FindByTaiouCode(const QString& path, const QString& code, QList<SearchHit>& hits,
                       QString& errorText)
{
    hits.clear();
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database, &errorText); opened != 0) {
        return opened;
    }
    auto q = database.prepare(QStringLiteral(
        "SELECT \"管理番号\", \"大分類\", \"中分類\", \"小分類\", \"細分類\", \"対応コード\" FROM "
        "\"条件単価表ヘッダ\" ORDER BY \"管理番号\""));
    if (!q) {
        // A file without 対応コード cannot be searched by it.
        errorText = q.error().text;
        return q.error().number;
    }
    const QString needle = text::foldForCompare(code);
    while (q->next()) {
        if (!contains(q->text(5), needle))
            continue;
        SearchHit hit;
        hit.number = qint32(q->integer(0));
        hit.kind = 1;
        fillHit(hit, {q->text(1), q->text(2), q->text(3), q->text(4)});
        hits.append(hit);
    }
    if (!q->error().ok()) {
        hits.clear();
        errorText = q->error().text;
        return q->error().number;
    }
    return 0;
}

// number and kind are both the starting point and the answer. Each call reads the table again and
// takes the first match strictly past number: forward from 7 over matching rows 3, 7 and 9, the
// rows 3 and 7 are skipped and 9 is returned. The last hit need not exist any more for the walk to
// go on.
qint32 FindJktText(const QString& path, const QString& text, qint32 direction, qint32& number,
                   qint32& kind, qint32 scope, SearchHit& hit, QString& errorText)
{
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database, &errorText); opened != 0) {
        return opened;
    }
    const bool backward = direction == 2;
    const QString needle = text::foldForCompare(text);
    // With both kinds in scope, kind 2 resumes in the numeric formula tables and any other value
    // in the conditional ones.
    bool susiki = scope == 2 || (scope == 3 && kind == 2);
    bool positioned = number > 0;
    for (int pass = 0; pass < 2; ++pass) {
        QList<TableRow> rows;
        if (const db::Error e = readTables(database, susiki, backward, rows); !e.ok()) {
            errorText = e.text;
            return e.number;
        }
        for (const TableRow& row : rows) {
            if (positioned && (backward ? row.number >= number : row.number <= number))
                continue;
            // The second text is tested for conditional tables alone; for the others it is the ''
            // filler.
            if (!contains(row.text1, needle) && (susiki || !contains(row.text2, needle)))
                continue;
            number = row.number;
            kind = susiki ? 2 : 1;
            hit = SearchHit();
            hit.number = number;
            hit.kind = kind;
            fillHit(hit, row.levels);
            return 0;
        }
        // Both kinds: the walk goes on into the other kind once, in its own
        // direction only.
        const bool switches = scope == 3 && (backward ? susiki : !susiki);
        if (!switches)
            break;
        susiki = !susiki;
        // The number belongs to the kind just finished, so the other kind is walked from its own
        // start: its smallest number forward, its largest backward.
        positioned = false;
    }
    number = -1;
    kind = -1;
    return 0;
}

// Finds the next node, not the next row. Take rows 5 = A/Bx/C and 6 = A/Bx/D and the text x. The
// first forward call stops at order 5, level 1. The next one goes on in row 5 below level 1, finds
// nothing, and in row 6 sees the same path A/Bx as in row 5, so the walk ends with -1.
qint32 FindBunruiText(const QString& path, const QString& text, qint32 direction, qint32& order,
                      qint32& level, SearchHit& hit, QString& errorText)
{
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database, &errorText); opened != 0) {
        return opened;
    }
    const bool backward = direction == 2;
    QString sql =
        QStringLiteral("SELECT \"表示順\", \"大分類\", \"中分類\", \"小分類\", \"細分類\" "
                       "FROM \"工種分類\"");
    QVariantList values;
    // The bound includes the last hit's own row, because other levels of that row may still hold a
    // hit.
    if (order > 0) {
        sql += backward ? QStringLiteral(" WHERE \"表示順\" <= ?1")
                        : QStringLiteral(" WHERE \"表示順\" >= ?1");
        values.append(order);
    }
    sql += backward ? QStringLiteral(" ORDER BY \"表示順\" DESC, rowid DESC")
                    : QStringLiteral(" ORDER BY \"表示順\", rowid");
    auto q = database.prepare(sql);
    if (!q) {
        errorText = q.error().text;
        return q.error().number;
    }
    q->bindAll(values);
    const QString needle = text::foldForCompare(text);
    struct Walked
    {
        qint32 order;
        Row levels;
        Row folded;
    };
    // Only the rows that hold the text anywhere take part in the walk.
    QList<Walked> rows;
    while (q->next()) {
        Walked w{qint32(q->integer(0)), {q->text(1), q->text(2), q->text(3), q->text(4)}, {}};
        bool any = false;
        // A row that belongs to a hit node holds the text itself, so leaving out the rows without
        // it does not lose a node's first row.
        for (std::size_t l = 0; l < 4; ++l) {
            w.folded[l] = text::foldForCompare(w.levels[l]);
            any = any || w.folded[l].contains(needle);
        }
        if (any)
            rows.append(w);
    }
    if (!q->error().ok()) {
        errorText = q->error().text;
        return q->error().number;
    }

    const Row empty{};
    const Row* reference = &empty; // forward: the last row walked without a hit
    qint32 v = level;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Walked& row = rows[i];
        // The level of the last hit counts in its own row alone; in the others the walk starts at
        // the outermost level, or the innermost when going backward.
        if (row.order != order)
            v = -1;
        // The reference is the neighbour that comes earlier in tree order. Backward that row is
        // still ahead in the list, at i + 1; the last row has none and is compared with an empty
        // path.
        const Row& ref = backward ? (i + 1 < rows.size() ? rows[i + 1].folded : empty) : *reference;
        const auto isHit = [&](qint32 l) {
            if (!row.folded[std::size_t(l)].contains(needle))
                return false;
            // Compares the whole path down to the level, since the same text under another parent
            // is another node.
            for (qint32 k = 0; k <= l; ++k) {
                if (row.folded[std::size_t(k)] != ref[std::size_t(k)])
                    return true;
            }
            return false;
        };
        qint32 found = -1;
        if (!backward) {
            for (qint32 l = v + 1; l <= 3 && found < 0; ++l) {
                if (isHit(l))
                    found = l;
            }
        } else {
            // Going backward, the levels run from deep to shallow, the reverse of the forward
            // order. After a hit at level 0 the loop starts at -1 and the row is done.
            for (qint32 l = v < 0 ? 3 : v - 1; l >= 0 && found < 0; --l) {
                if (isHit(l))
                    found = l;
            }
        }
        if (found >= 0) {
            order = row.order;
            level = found;
            hit = SearchHit();
            hit.number = order;
            hit.level = found;
            Row path = row.levels;
            // Blanks the levels below the hit, so that the path names the node and not the row it
            // was found in.
            for (qint32 l = found + 1; l < 4; ++l)
                path[std::size_t(l)].clear();
            fillHit(hit, path);
            return 0;
        }
        if (!backward)
            reference = &row.folded;
    }
    order = -1;
    level = -1;
    return 0;
}

// With siblings present a new row is added; without any, the parent's own row still has this level
// free and takes the text. Adding D at level 2 to A/B and A/C gives a row A/D behind A/C, while
// adding B under a lone A turns that row into A/B.
qint32 InsertBunrui(qint32 level, const QString& text, qint32 parentOrder, qint32 siblingCount,
                    QString& message)
{
    qsizetype i = 0;
    if (start(parentOrder, true, i, message) != 0)
        return -1;
    QList<CorvanSub::KosyuBunruiRec>& rows = CorvanSub::KosyuBunrui();
    if (level < 1 || level > 4) {
        message = invalid();
        return -1;
    }
    if (siblingCount != 0) {
        CorvanSub::KosyuBunruiRec entry;
        qsizetype at = rows.size();
        if (level > 1) {
            for (qint32 l = 1; l < level; ++l)
                levelOf(entry, l) = levelOf(rows[i], l);
            // Goes behind the parent's whole run, so its rows stay together as runEnd needs them.
            // Level 1 has no parent and goes to the end of the list.
            at = runEnd(rows, i, level - 1);
        }
        levelOf(entry, level) = text;
        rows.insert(at, entry);
    } else if (level > 1) {
        levelOf(rows[i], level) = text;
    }
    return finish(message);
}

// Counterpart of the insert. When the node is the last child, its text is cleared and the row
// stays, because that row is what keeps the parent in the list.
qint32 DeleteBunrui(qint32 level, qint32 order, qint32 siblingCount, QString& message)
{
    qsizetype i = 0;
    if (start(order, false, i, message) != 0)
        return -1;
    QList<CorvanSub::KosyuBunruiRec>& rows = CorvanSub::KosyuBunrui();
    if (level == 1 || siblingCount > 1)
        rows.removeAt(i);
    else if (level >= 2 && level <= 4)
        levelOf(rows[i], level).clear();
    return finish(message);
}

// Swaps two nodes, each with all the rows of its run, and leaves what lies between them in the
// middle. With A in rows 0-1, B in row 2 and C in rows 3-4, swapping A and C gives the old rows 3,
// 4, 2, 0, 1.
qint32 MoveBunrui(qint32 level, qint32 upperOrder, qint32 lowerOrder, QString& message)
{
    qsizetype i = 0;
    if (start(upperOrder, false, i, message) != 0)
        return -1;
    QList<CorvanSub::KosyuBunruiRec>& rows = CorvanSub::KosyuBunrui();
    qsizetype j = -1;
    for (qsizetype k = 0; k < rows.size(); ++k) {
        if (rows[k].hyojijun == lowerOrder) {
            j = k;
            break;
        }
    }
    // Refuses a lower entry that is missing or that does not come after the upper one.
    if (j < 0 || j <= i) {
        message = invalid();
        return -1;
    }
    const qsizetype upperEnd = runEnd(rows, i, level);
    const qsizetype lowerEnd = runEnd(rows, j, level);
    // The lower row lies inside the upper run, so both orders name the same node at this level and
    // the slices below would overlap.
    if (upperEnd > j) {
        message = invalid();
        return -1;
    }
    // Built in a second list, because the slices are cut by the positions of the unchanged one.
    QList<CorvanSub::KosyuBunruiRec> moved = rows.mid(0, i);
    moved += rows.mid(j, lowerEnd - j);
    moved += rows.mid(upperEnd, j - upperEnd);
    moved += rows.mid(i, upperEnd - i);
    moved += rows.mid(lowerEnd);
    rows = std::move(moved);
    return finish(message);
}

qint32 RenameBunrui(const QString& path, qint32 level, const QString& p1, const QString& p2,
                    const QString& p3, const QString& p4, const QString& text, QString& errorText)
{
    if (level < 1 || level > 4)
        return 0;
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database, &errorText); opened != 0) {
        return opened;
    }
    const auto& columns = levelColumns();
    const QString old[4] = {p1, p2, p3, p4};
    // ?1 is the new text and ?2 the first level; further numbers come from the size of the list,
    // so an empty level uses none up. For level 3 with A, an empty name and C, the list is text,
    // A, C, and C is bound as ?3. The three updates share this list and the condition.
    QVariantList values{text, p1};
    QString where = QStringLiteral(" WHERE \"大分類\" = ?2 COLLATE VBTEXT");
    for (qint32 k = 2; k <= level; ++k) {
        const QString& column = columns[std::size_t(k - 1)];
        if (!old[k - 1].isEmpty()) {
            values.append(old[k - 1]);
            where +=
                QStringLiteral(" AND \"%1\" = ?%2 COLLATE VBTEXT").arg(column).arg(values.size());
        } else {
            where += QStringLiteral(" AND (\"%1\" = '' OR \"%1\" IS NULL)").arg(column);
        }
    }
    auto renaming = database.transaction();
    if (!renaming) {
        errorText = renaming.error().text;
        return renaming.error().number;
    }
    for (const char16_t* table : {u"工種分類", u"条件単価表ヘッダ", u"数値式タイトル"}) {
        const db::Error e = database.execute(
            QStringLiteral("UPDATE \"%1\" SET \"%2\" = ?1")
                    .arg(QString::fromUtf16(table), columns[std::size_t(level - 1)]) +
                where,
            values);
        if (!e.ok()) {
            errorText = e.text;
            return e.number;
        }
    }
    // Reached after all three updates went through; a failed one returns before the commit.
    const db::Error e = renaming->commit();
    if (!e.ok()) {
        errorText = e.text;
        return e.number;
    }
    return 0;
}

// The inner SELECT settles on one rowid, so if several rows share the 表示順, the one with the lowest
// rowid is changed and the others stay.
qint32 SetBunruiLevelText(const QString& path, qint32 level, qint32 order, const QString& text,
                          QString& message)
{
    if (level < 1 || level > 4) {
        message = invalid();
        return -1;
    }
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database, &message); opened != 0) {
        return opened;
    }
    const db::Error e = database.execute(
        QStringLiteral("UPDATE \"工種分類\" SET \"%1\" = ?1 WHERE rowid = (SELECT rowid FROM "
                       "\"工種分類\" WHERE \"表示順\" = ?2 ORDER BY rowid LIMIT 1)")
            .arg(levelColumns()[std::size_t(level - 1)]),
        {text, order});
    if (!e.ok()) {
        message = e.text;
        return e.number;
    }
    // An UPDATE that matches nothing is no SQL error, so the number of changed rows shows that the
    // order does not exist.
    if (database.changes() == 0) {
        message = invalid();
        return -1;
    }
    return 0;
}

} // namespace JKTKosyuList
