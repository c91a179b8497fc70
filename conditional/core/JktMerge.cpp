/*
 * Copies conditional unit-price tables and numeric formula tables from one Tan.jkd into another.
 * Read loads the source's tables, sorted by the source's classification tree, and the target's
 * classification; the caller then ticks entries, and Run asks, adds missing classes to the target
 * and writes the ticked tables. Formula tables go in before the conditional table that refers to
 * them, because their numbers in the target are what its variables are re-pointed to. During Run
 * the target's names, titles and tree numbers are held in memory, so each write has to be noted
 * there for the next table to be matched and numbered correctly.
 */
#include "conditional/core/JktMerge.h"

#include "conditional/core/ClsJKT.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JktDb.h"
#include "conditional/core/Suchisiki.h"
#include "platform/db/Database.h"
#include "platform/db/GroupedWrite.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "platform/text/TextCompare.h"
#include "pricelib/core/TanDbContents.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

const QString kCrLf2 = QStringLiteral("\r\n\r\n");
const QString kMergeTitle = QStringLiteral("併合");

// Uses the wording passed in when there is one; with an empty text the wording is looked up from
// the number.
QString numbered(qint32 number, const QString& text)
{
    return QStringLiteral("ｴﾗｰ番号 = ") + QString::number(number) + u'(' +
           (text.isEmpty() ? jktdb::errorText(number) : text) + u')';
}

QString failure(const QString& line, qint32 number, const QString& text = {})
{
    return line + kCrLf2 + numbered(number, text);
}

// The array order is fixed here, with index 0 for 大分類 down to index 3 for 細分類. The depth and level
// counts used below rely on it.
JktMerge::Bunrui bunruiOf(const CorvanSub::KosyuBunruiRec& r)
{
    return {r.daiBunrui, r.chuBunrui, r.syoBunrui, r.saiBunrui};
}

// Each level is folded and then closed by a U+001F mark, so the boundary between levels is part of
// the key: "ab","c" and "a","bc" give different keys. Folding lets spellings that compare as equal
// share one key.
QString keyOf(const JktMerge::Bunrui& b, int depth)
{
    QString key;
    for (int l = 0; l < depth; ++l)
        key += text::foldForCompare(b[std::size_t(l)]) + QChar(u'\x1f');
    return key;
}

// Identity of a conditional table when matched against the target. The mark between the two parts
// keeps a name ending in some text apart from a specification beginning with it.
QString nameKeyOf(const QString& name, const QString& spec)
{
    return text::foldForCompare(name) + QChar(u'\x1f') + text::foldForCompare(spec);
}

// Levels used: the last non-blank one, counted from 1.
int depthOf(const JktMerge::Bunrui& b)
{
    // Searched from the deepest level up, so a blank level in the middle still counts: A, blank,
    // C, blank gives 3. Four blank levels give 0, which InsertKosyu takes as nothing to insert.
    for (int l = 3; l >= 0; --l) {
        if (!b[std::size_t(l)].isEmpty())
            return l + 1;
    }
    return 0;
}

// Compares the leading levels and ignores those below, so a row A/B/C matches A/B/D for two levels
// but not for three.
bool sameLevels(const JktMerge::Bunrui& r, const JktMerge::Bunrui& b, int levels)
{
    for (int l = 0; l < levels; ++l) {
        if (!text::equalsText(r[std::size_t(l)], b[std::size_t(l)]))
            return false;
    }
    return true;
}

// Besides naming the tables in SQL, these two choose which TreeNumbers is used in nextTreeNo and
// noteTreeNo, so callers there must pass one of them.
const QString kJktHeader = QStringLiteral("条件単価表ヘッダ");
const QString kSusikiHeader = QStringLiteral("数値式タイトル");

// What a merge reads of its source, step by step: the classification, the
// conditional unit-price tables and the numeric formula tables, each table
// with every column the merge reads of it.
db::Reads readsOf(std::initializer_list<const char16_t*> tables)
{
    db::Reads reads;
    for (const char16_t* table : tables)
        reads.append(TanDbContents::jkdTable(QStringView(table)));
    return reads;
}

const db::Reads& kosyuReads()
{
    // Built on the first call and kept from then on, so the returned reference stays valid for the
    // caller.
    static const db::Reads reads = readsOf({u"工種分類"});
    return reads;
}

const db::Reads& jktReads()
{
    static const db::Reads reads = readsOf(
        {u"条件単価表ヘッダ", u"条件単価表工法条件", u"条件単価表明細", u"条件単価表単価選択",
         u"条件単価表運転単価", u"条件単価表変数", u"条件単価表式選択"});
    return reads;
}

const db::Reads& susikiReads()
{
    static const db::Reads reads =
        readsOf({u"数値式タイトル", u"数値式項目タイトル", u"数値式データ"});
    return reads;
}

// The ツリー表示順 of a stored entry; -1 when it is gone or has none.
qint32 storedTreeNo(db::Database& database, const QString& table, qint32 kno, qint32& number)
{
    auto q = database.prepare(
        QStringLiteral("SELECT \"ツリー表示順\" FROM %1 WHERE \"管理番号\" = ?1 LIMIT 1")
            .arg(db::quoteName(table)));
    if (!q)
        return q.error().number;
    q->bind(1, kno);
    // No row and a stored 0 both end as number 0, and the return below turns that into -1. An
    // overwrite therefore stops instead of writing a table without a place in the tree.
    number = q->next() ? qint32(q->integer(0)) : 0;
    if (!q->error().ok())
        return q->error().number;
    return number == 0 ? -1 : 0;
}

// One table merged as one item of the group: its rows, its tree number and
// its links go in together or not at all.
qint32 asItem(db::GroupedWrite& group, const std::function<qint32()>& merge)
{
    // The merge's own number is kept outside the item, so the caller gets it unchanged. When the
    // merge succeeds but the group itself fails, the group's error number is returned instead.
    qint32 number = 0;
    const db::Error e = group.item([&] {
        number = merge();
        return number == 0 ? db::Error{} : db::Error{number, QString()};
    });
    return number != 0 ? number : e.number;
}

} // namespace

// Turns the flat rows into tree nodes in display order. A row adds a node for each non-blank level
// from the first one that differs from the row before: A/B then A/C gives the nodes A, A/B and
// A/C, with A not repeated.
void JktMerge::Nodes::build(const QList<CorvanSub::KosyuBunruiRec>& rows)
{
    nodes_.clear();
    index_.clear();
    Bunrui previous;
    for (const CorvanSub::KosyuBunruiRec& row : rows) {
        const Bunrui names = bunruiOf(row);
        bool differs = false;
        for (int l = 0; l < 4; ++l) {
            // Once a level differs, the levels under it count as different too. Without this, A/X
            // followed by B/X would give no node for the second X.
            differs = differs || !text::equalsText(names[std::size_t(l)], previous[std::size_t(l)]);
            if (names[std::size_t(l)].trimmed().isEmpty() || !differs)
                continue;
            Bunrui node;
            for (int k = 0; k <= l; ++k)
                node[std::size_t(k)] = names[std::size_t(k)];
            // The key covers four levels, with those below the node left empty, so the node A and
            // the node A/B have separate keys.
            const QString key = keyOf(node, 4);
            // A class that turns up again further down is appended as another node, but the index
            // keeps its first position, and entries are placed there.
            if (!index_.contains(key))
                index_.insert(key, nodes_.size());
            nodes_.append(node);
        }
        previous = names;
    }
}

// The result is also a sort key: positions follow the order of the classification rows. A class
// without a node gives -1.
qsizetype JktMerge::Nodes::indexOf(const Bunrui& bunrui) const
{
    return index_.value(keyOf(bunrui, 4), -1);
}

// The source is looked for first, so when both files are absent the source is the one reported.
// Both paths are filled in by the time Ok is returned, ready for the constructor.
JktMerge::SourceCheck JktMerge::CheckSource(const QString& folder, const QString& corvanFolder,
                                            QString& sourcePath, QString& targetPath)
{
    const QString name = QStringLiteral("Tan.jkd");
    sourcePath = paths::locateFixedName(folder, name);
    // Existence has to be settled before the comparison below: canonicalFilePath gives an empty
    // string for a file that does not exist, and two absent files would compare as the same one.
    if (!QFileInfo(sourcePath).isFile())
        return SourceCheck::SourceMissing;
    targetPath = paths::locateFixedName(corvanFolder, name);
    if (!QFileInfo(targetPath).isFile())
        return SourceCheck::TargetMissing;
    // One file under two spellings or through a link is still the same file.
    if (QFileInfo(sourcePath).canonicalFilePath() == QFileInfo(targetPath).canonicalFilePath())
        return SourceCheck::SameFile;
    return SourceCheck::Ok;
}

JktMerge::JktMerge(QString sourcePath, QString targetPath)
    : sourcePath_(std::move(sourcePath)), targetPath_(std::move(targetPath))
{}

// Must succeed before entries are ticked or Run is called, since both work on the lists filled
// here. Returns 0, or the error number with message ready to show. If the target fails, the
// source's lists are already filled.
qint32 JktMerge::Read(QString& message)
{
    message.clear();
    if (const qint32 e = readSource(message); e != 0)
        return e;
    db::Database target;
    QString text;
    qint32 e = jktdb::open(targetPath_, target, &text);
    QList<CorvanSub::KosyuBunruiRec> rows;
    // A failure to open and a failure to read are reported with the same line, so the read is
    // skipped when the open has failed and its number and text are kept.
    if (e == 0) {
        const db::Error read = CorvanSub::ReadKosyuBunrui(target, rows);
        e = read.number;
        text = read.text;
    }
    if (e != 0) {
        message = failure(QStringLiteral("併合先の工種分類が読み込めません"), e, text);
        return e;
    }
    targetNodes_.build(rows);
    return 0;
}

// Fills the lists in three steps: classification, conditional tables, formula tables. The
// classification comes first because the other two are filtered and sorted by its nodes. On
// failure, message names the step that stopped.
qint32 JktMerge::readSource(QString& message)
{
    jkts_.clear();
    susikis_.clear();
    susikiBySource_.clear();
    const auto fail = [&message](const QString& line, const db::Error& e) {
        message = failure(line, e.number, e.text);
        return e.number;
    };
    db::Database source;
    {
        QString text;
        // The source comes from elsewhere: each table the merge reads must be
        // a table with every column the merge reads and no value longer than
        // its field, or the source is refused, at the step that reads it,
        // before any row is read. A column it lacks would otherwise be read
        // as its own quoted name in every row.
        if (const qint32 e = jktdb::openUntrusted(sourcePath_, kosyuReads(), source, &text); e != 0)
            return fail(QStringLiteral("工種分類が読み込めません"), {e, text});
        QList<CorvanSub::KosyuBunruiRec> rows;
        if (const db::Error e = CorvanSub::ReadKosyuBunrui(source, rows); !e.ok())
            return fail(QStringLiteral("工種分類が読み込めません"), e);
        sourceNodes_.build(rows);
    }

    // Each list keeps the entries of a source node, by node and then by the
    // stored order.
    struct Placed
    {
        qsizetype node;
        qsizetype position;
    };
    const auto place = [this](const Bunrui& b, qsizetype position, QList<Placed>& order) {
        const qsizetype node = sourceNodes_.indexOf(b);
        // An entry whose class is not in the source's classification is left out of the list. For
        // a formula table this means that a reference to it later counts as a table that does not
        // exist.
        if (node >= 0)
            order.append({node, position});
    };
    const auto byNode = [](const Placed& a, const Placed& b) {
        return a.node != b.node ? a.node < b.node : a.position < b.position;
    };

    {
        const QString line = QStringLiteral("条件単価表が読み込めません");
        if (const db::Error e = source.checkReads(jktReads()); !e.ok())
            return fail(line, e);
        // The formula tables that variables refer to, grouped by the number of the conditional
        // table. Gathered before the headers are read, so each entry gets its references in the
        // same pass.
        QHash<qint32, QList<qint32>> refs;
        auto v = source.prepare(QStringLiteral(
            "SELECT \"管理番号\", \"数値式表管理番号\" FROM \"条件単価表変数\" WHERE \"区分\" = "
            "103 ORDER BY \"管理番号\", \"表示順\", rowid"));
        if (!v)
            return fail(line, v.error());
        while (v->next())
            refs[qint32(v->integer(0))].append(qint32(v->integer(1)));
        // The loop ends in the same way at the last row and on an error, so the error is looked at
        // afterwards; otherwise a list cut short would be taken as complete.
        if (!v->error().ok())
            return fail(line, v->error());

        auto q = source.prepare(QStringLiteral(
            "SELECT \"大分類\", \"中分類\", \"小分類\", \"細分類\", \"管理番号\", \"名称\", "
            "\"規格\" FROM \"条件単価表ヘッダ\" ORDER BY \"ツリー表示順\", \"管理番号\""));
        if (!q)
            return fail(line, q.error());
        QList<JktEntry> read;
        QList<Placed> order;
        while (q->next()) {
            JktEntry entry;
            entry.bunrui = {q->text(0), q->text(1), q->text(2), q->text(3)};
            entry.kno = qint32(q->integer(4));
            entry.meisyo = q->text(5);
            entry.kikaku = q->text(6);
            // The target number starts at 0, which MergeOneJkt reads as not merged yet. A table
            // without such variables gets an empty list, and one that uses the same formula table
            // twice holds two references.
            for (qint32 kno : refs.value(entry.kno))
                entry.refs.append({kno, 0, {}});
            // Has to come before the append: the size is then the position this entry is about to
            // take, and the move on the next line empties its classification.
            place(entry.bunrui, read.size(), order);
            read.append(std::move(entry));
        }
        if (!q->error().ok())
            return fail(line, q->error());
        std::stable_sort(order.begin(), order.end(), byNode);
        for (const Placed& p : order)
            jkts_.append(read[p.position]);
    }
    {
        const QString line = QStringLiteral("数値式表が読み込めません");
        if (const db::Error e = source.checkReads(susikiReads()); !e.ok())
            return fail(line, e);
        auto q = source.prepare(
            QStringLiteral("SELECT \"大分類\", \"中分類\", \"小分類\", \"細分類\", \"管理番号\", "
                           "\"表タイトル\" FROM \"数値式タイトル\" ORDER BY \"ツリー表示順\", "
                           "\"管理番号\""));
        if (!q)
            return fail(line, q.error());
        QList<SusikiEntry> read;
        QList<Placed> order;
        while (q->next()) {
            SusikiEntry entry;
            entry.bunrui = {q->text(0), q->text(1), q->text(2), q->text(3)};
            entry.kno = qint32(q->integer(4));
            entry.title = q->text(5);
            place(entry.bunrui, read.size(), order);
            read.append(std::move(entry));
        }
        if (!q->error().ok())
            return fail(line, q->error());
        std::stable_sort(order.begin(), order.end(), byNode);
        for (const Placed& p : order) {
            // The size before the append is the position the entry takes in the sorted list.
            // Filling the index during the query would store unsorted positions, and references
            // would lead to other tables.
            susikiBySource_.insert(read[p.position].kno, susikis_.size());
            susikis_.append(read[p.position]);
        }
    }
    return 0;
}

// Compares the whole classification, not just a prefix. The answer reflects the target as it was
// last read by Read or written by AddMissingKosyu.
bool JktMerge::inTarget(const Bunrui& bunrui) const
{
    return targetNodes_.indexOf(bunrui) >= 0;
}

// Ticking a conditional table also ticks the formula tables it refers to, as far as they are in
// the list. Unticking leaves them ticked, since another table may need them. An index outside the
// list is ignored.
void JktMerge::setJktTicked(qsizetype index, bool ticked)
{
    if (index < 0 || index >= jkts_.size())
        return;
    jkts_[index].ticked = ticked;
    if (!ticked)
        return;
    for (const Ref& ref : jkts_[index].refs) {
        const qsizetype at = susikiBySource_.value(ref.sourceKno, -1);
        if (at >= 0)
            susikis_[at].ticked = true;
    }
}

// Adds one classification at its place among the rows, going down level by level to the first name
// that is missing. With rows A and B, adding A/X turns the bare row A into A/X; adding A/Y then
// inserts a row after A/X and before B. A classification already present changes nothing.
void JktMerge::InsertKosyu(QList<CorvanSub::KosyuBunruiRec>& rows, const Bunrui& bunrui)
{
    const int depth = depthOf(bunrui);
    if (depth == 0)
        return;
    // A copy of the names taken before the change. It stays in step with rows because the loop
    // returns straight after its one call to store.
    QList<Bunrui> names;
    for (const CorvanSub::KosyuBunruiRec& r : rows)
        names.append(bunruiOf(r));
    const auto store = [&rows, &bunrui](qsizetype at, bool insert, int from) {
        if (insert) {
            rows.insert(at, {0, bunrui[0], bunrui[1], bunrui[2], bunrui[3]});
            return;
        }
        // A bare parent row takes the new names.
        CorvanSub::KosyuBunruiRec& r = rows[at];
        QString* levels[4] = {&r.daiBunrui, &r.chuBunrui, &r.syoBunrui, &r.saiBunrui};
        // Starts at the first level that did not match; the levels above already equal the new
        // names.
        for (int l = from; l < 4; ++l)
            *levels[l] = bunrui[std::size_t(l)];
    };
    // The rows of the matched parent run from first to end (exclusive).
    qsizetype first = 0;
    qsizetype end = names.size();
    // On entry to each pass, the rows from first up to end share their first level names with the
    // new classification. From the second pass on the range holds at least one row, so
    // names[first] can be read.
    for (int level = 0; level < depth; ++level) {
        qsizetype found = -1;
        for (qsizetype i = first; i < end && found < 0; ++i) {
            if (sameLevels(names[i], bunrui, level + 1))
                found = i;
        }
        if (found < 0) {
            // An unknown top-level name goes after the last row. Further down, a parent whose
            // first row has no name at this level is filled in place; otherwise the new row goes
            // at the end of the parent's run, which keeps the parent's rows together.
            if (level == 0)
                store(names.size(), true, 0);
            else if (names[first][std::size_t(level)].isEmpty())
                store(first, false, level);
            else
                store(end, true, 0);
            return;
        }
        qsizetype runEnd = found + 1;
        // The run covers adjacent rows only. If the same parent appears again further down, that
        // later block is not searched.
        while (runEnd < end && sameLevels(names[runEnd], bunrui, level + 1))
            ++runEnd;
        first = found;
        end = runEnd;
    }
}

// Reads the target's classification afresh, adds the missing classes and writes the whole list
// back. It uses its own connection and finishes before Run opens the group, so an error in a later
// table does not take the added classes out again.
qint32 JktMerge::AddMissingKosyu(const QList<Bunrui>& missing, QString& errorText)
{
    db::Database target;
    if (const qint32 e = jktdb::open(targetPath_, target, &errorText); e != 0)
        return e;
    QList<CorvanSub::KosyuBunruiRec> rows;
    if (const db::Error e = CorvanSub::ReadKosyuBunrui(target, rows); !e.ok()) {
        errorText = e.text;
        return e.number;
    }
    // The list may name a class several times, once for each ticked table in it. The first call
    // adds it and the later ones find it there.
    for (const Bunrui& b : missing)
        InsertKosyu(rows, b);
    if (const db::Error e = CorvanSub::WriteKosyuBunrui(target, rows); !e.ok()) {
        errorText = e.text;
        return e.number;
    }
    // Brings the in-memory nodes in line with what was written, so that inTarget now finds the
    // added classes.
    targetNodes_.build(rows);
    CorvanSub::LoadKosyuBunrui();
    return 0;
}

qint32 JktMerge::TreeNumbers::load(db::Database& database, const QString& table)
{
    // Clearing also empties table_, so the name is set after it.
    clear();
    table_ = table;
    return read(database, {}, 0);
}

// Replaces what is remembered of one table by what its header row now holds. Called after a write,
// when the table may be new or may have moved to another class.
qint32 JktMerge::TreeNumbers::reload(db::Database& database, qint32 kno)
{
    for (const auto& [key, number] : byKno_.take(kno)) {
        QMap<qint32, int>& numbers = byBunrui_[key];
        // Numbers are counted because two tables of a class can hold the same one. With 3 held
        // twice, removing one leaves a count of 1 and the largest is still 3; with a plain set it
        // would be lost.
        if (--numbers[number] == 0)
            numbers.remove(number);
    }
    return read(database, QStringLiteral(" WHERE \"管理番号\" = ?1"), kno);
}

// Adds to the maps without clearing them, so load empties them first and reload takes the table's
// old numbers out first. With an empty condition the whole table is read and kno is not used.
qint32 JktMerge::TreeNumbers::read(db::Database& database, const QString& where, qint32 kno)
{
    auto q = database.prepare(QStringLiteral("SELECT \"管理番号\", \"大分類\", \"中分類\", "
                                             "\"小分類\", \"細分類\", \"ツリー表示順\" FROM %1")
                                  .arg(db::quoteName(table_)) +
                              where);
    if (!q)
        return q.error().number;
    if (!where.isEmpty())
        q->bind(1, kno);
    while (q->next()) {
        // The query compares the first three levels with a text, which a Null
        // never equals; MAX passes over a Null number.
        if (q->isNull(1) || q->isNull(2) || q->isNull(3) || q->isNull(5))
            continue;
        const QString key = keyOf({q->text(1), q->text(2), q->text(3), q->text(4)}, 4);
        const auto number = qint32(q->integer(5));
        byKno_[qint32(q->integer(0))].append({key, number});
        ++byBunrui_[key][number];
    }
    return q->error().number;
}

// Gives one more than the largest number in the class, or 1 for a class without any: 2, 5 and 7
// give 8, and gaps are not filled. The number is not reserved; the same one is given again until
// reload has counted the written row.
qint32 JktMerge::TreeNumbers::next(const Bunrui& bunrui, qint32& number) const
{
    // An empty fourth level folds to the key of an empty or Null one.
    const auto at = byBunrui_.constFind(keyOf(bunrui, 4));
    if (at == byBunrui_.cend() || at->isEmpty()) {
        number = 1;
        return 0;
    }
    // After the largest number a 32-bit number holds the next would wrap to
    // -2147483648 and put the table at the head of its class.
    if (at->lastKey() >= std::numeric_limits<qint32>::max())
        return JKTEditCom::ErrNumberAtLimit;
    number = at->lastKey() + 1;
    return 0;
}

void JktMerge::TreeNumbers::clear()
{
    table_.clear();
    byBunrui_.clear();
    byKno_.clear();
}

qint32 JktMerge::nextTreeNo(db::Database& target, const QString& table, const Bunrui& bunrui,
                            qint32& number)
{
    // Until loadIdentities has finished the database is asked; after that the answer comes from
    // memory, without a query per table.
    if (!identitiesLoaded_)
        return JKTEditCom::GetNextNoInBunrui(
            target, table, QStringLiteral("ツリー表示順"), number, QStringLiteral("大分類"),
            bunrui[0], QStringLiteral("中分類"), bunrui[1], QStringLiteral("小分類"), bunrui[2],
            QStringLiteral("細分類"), bunrui[3]);
    return (table == kJktHeader ? jktTrees_ : susikiTrees_).next(bunrui, number);
}

// Has to follow the write of a table. Otherwise the next new table in the same class would be
// given the same tree number.
qint32 JktMerge::noteTreeNo(db::Database& target, const QString& table, qint32 kno)
{
    if (!identitiesLoaded_)
        return 0;
    return (table == kJktHeader ? jktTrees_ : susikiTrees_).reload(target, kno);
}

// Copies one conditional table. On entry targetKno is -1 for a new table or the number of the one
// to overwrite; on success it holds the number written. A new table goes to the end of its class,
// while an overwritten one keeps its stored place in the tree. Its formula tables must have been
// merged already, with their new numbers in entry.refs.
qint32 JktMerge::MergeOneJkt(db::Database& source, db::Database& target, const JktEntry& entry,
                             qint32& targetKno)
{
    const QString& header = kJktHeader;
    qint32 tree = 0;
    const qint32 e = targetKno == -1 ? nextTreeNo(target, header, entry.bunrui, tree)
                                     : storedTreeNo(target, header, targetKno, tree);
    if (e != 0)
        return e;
    ClsJKT table;
    const qint32 r = identitiesLoaded_
                         ? JKTEditCom::ReadJkt(source, sourceFormat_, entry.kno, table)
                         : JKTEditCom::ReadJkt(source, entry.kno, table);
    if (r != 0)
        return r;
    // A new table is passed with number 0 and the flag for a new entry; the number it has after
    // the write is read back from table.kno below.
    table.kno = targetKno == -1 ? 0 : targetKno;
    table.TreeDispNo = tree;

    // Each variable is re-pointed from the number it holds in the source, so
    // one variable's new number is never taken for another's old one.
    for (qint32 i = 1; i <= table.HensuCnt(); ++i) {
        const auto v = table.HensuGyo(i);
        if (v->Kubun != JktHensuKind::SuchiShikiHyo)
            continue;
        const auto ref = std::find_if(entry.refs.begin(), entry.refs.end(), [&v](const Ref& r) {
            return r.sourceKno == v->SuHyoKno && r.targetKno > 0;
        });
        if (ref != entry.refs.end()) {
            v->SuHyoKno = ref->targetKno;
            v->SuHyoName = ref->targetTitle;
            continue;
        }
        // Not merged: the target's table of that title, or none, but never a
        // table that only happens to have the source's number.
        const qsizetype at = susikiBySource_.value(v->SuHyoKno, -1);
        // The source's own title is preferred. The name held by the variable serves when the
        // source list has no table of that number.
        const QString title = at >= 0 ? susikis_[at].title : v->SuHyoName;
        qint32 found = -1;
        if (const qint32 f = findTitle(target, title, found); f != 0)
            return f;
        // Without a match the number and the name are both cleared, so the variable is left
        // without a formula table.
        v->SuHyoKno = found > 0 ? found : 0;
        v->SuHyoName = found > 0 ? title : QString();
    }
    const qint32 w = identitiesLoaded_
                         ? JKTEditCom::WriteJkt(target, targetFormat_, table, targetKno == -1)
                         : JKTEditCom::WriteJkt(target, table, targetKno == -1);
    if (w != 0)
        return w;
    targetKno = table.kno;
    return noteTreeNo(target, header, targetKno);
}

// The counterpart of MergeOneJkt for a formula table, with the same meaning of targetKno. It has
// no references to re-point, so it is read, numbered and written as it stands.
qint32 JktMerge::MergeOneSusiki(db::Database& source, db::Database& target,
                                const SusikiEntry& entry, qint32& targetKno)
{
    const QString& header = kSusikiHeader;
    qint32 tree = 0;
    const qint32 e = targetKno == -1 ? nextTreeNo(target, header, entry.bunrui, tree)
                                     : storedTreeNo(target, header, targetKno, tree);
    if (e != 0)
        return e;
    Suchisiki::SusikiTable table;
    if (const qint32 r = Suchisiki::ReadSusiki(source, entry.kno, table); r != 0)
        return r == -2 ? -1 : r;
    table.treeDispNo = tree;
    // Here a new table keeps -1 as its number, unlike the 0 used for a conditional table, and the
    // mode string tells the two cases apart.
    table.kno = targetKno;
    const QString mode = targetKno == -1 ? QStringLiteral("0") : QStringLiteral("2");
    if (const qint32 w = Suchisiki::WriteSusiki(target, mode, table); w != 0)
        return w;
    targetKno = table.kno;
    return noteTreeNo(target, header, targetKno);
}

// Brings one formula table into the target, matched by title, and leaves its number in
// entry.targetKno for the tables that refer to it. False means the run must stop and the user has
// already been told.
bool JktMerge::mergeSusiki(db::Database& source, db::Database& target, db::GroupedWrite& group,
                           SusikiEntry& entry, bool overwrite, const QString& caption)
{
    qint32 found = -1;
    if (const qint32 e = findTitle(target, entry.title, found); e != 0) {
        (void)group.commit();
        MsgBox(failure(QStringLiteral("表タイトルチェック中にエラーが発生しました"), e), vbCritical,
               caption);
        return false;
    }
    if (found > 0 && !overwrite) {
        // Nothing is written, yet the entry counts as merged: tables that refer to it are linked
        // to the target's existing table, and the last loop in Run passes over it.
        entry.merged = true;
        entry.targetKno = found;
        tick();
        return true;
    }
    qint32 kno = found > 0 ? found : -1;
    if (const qint32 e = asItem(group, [&] { return MergeOneSusiki(source, target, entry, kno); });
        e != 0) {
        (void)group.commit();
        // The table that stopped the run is named, so the user knows which
        // one to look at (a class whose ツリー表示順 reached its limit).
        MsgBox(failure(QStringLiteral("数値式表併合時にエラーが発生しました"), e) + kCrLf2 +
                   QStringLiteral("    ") + entry.title,
               vbCritical, caption);
        return false;
    }
    entry.merged = true;
    entry.targetKno = kno;
    // Makes a new title known to later lookups. If the source has two tables with the same title,
    // the second finds the first one's number and is linked to it or overwrites it, depending on
    // overwrite.
    if (identitiesLoaded_ && !susikiByTitle_.contains(text::foldForCompare(entry.title)))
        susikiByTitle_.insert(text::foldForCompare(entry.title), kno);
    tick();
    return true;
}

// Takes a snapshot of what the merge looks up in the target, along with the formats of both files.
// Needs both databases open, and runs before the first table is merged.
qint32 JktMerge::loadIdentities(db::Database& source, db::Database& target)
{
    jktByName_.clear();
    susikiByTitle_.clear();
    if (const qint32 e = JKTEditCom::LookUpFormat(source, sourceFormat_); e != 0)
        return e;
    if (const qint32 e = JKTEditCom::LookUpFormat(target, targetFormat_); e != 0)
        return e;
    if (const qint32 e = jktTrees_.load(target, kJktHeader); e != 0)
        return e;
    if (const qint32 e = susikiTrees_.load(target, kSusikiHeader); e != 0)
        return e;
    {
        auto q = target.prepare(QStringLiteral(
            "SELECT \"管理番号\", \"名称\", \"規格\" FROM \"条件単価表ヘッダ\" ORDER BY rowid"));
        if (!q)
            return q.error().number;
        while (q->next()) {
            const QString key = nameKeyOf(q->text(1), q->text(2));
            // Where several tables share a name and specification, the one with the lowest rowid
            // is kept, as the rows come in that order. Titles are handled the same way below.
            if (!jktByName_.contains(key))
                jktByName_.insert(key, qint32(q->integer(0)));
        }
        if (!q->error().ok())
            return q->error().number;
    }
    auto q = target.prepare(QStringLiteral(
        "SELECT \"管理番号\", \"表タイトル\" FROM \"数値式タイトル\" ORDER BY rowid"));
    if (!q)
        return q.error().number;
    while (q->next()) {
        const QString key = text::foldForCompare(q->text(1));
        if (!susikiByTitle_.contains(key))
            susikiByTitle_.insert(key, qint32(q->integer(0)));
    }
    if (!q->error().ok())
        return q->error().number;
    // Set last, so that a failure part of the way leaves the lookups on the database and not on
    // half-filled maps.
    identitiesLoaded_ = true;
    return 0;
}

// A title that is not found is not an error: the return is 0 and kno is -1. Callers therefore
// check the return first and then whether kno is above 0.
qint32 JktMerge::findTitle(db::Database& target, const QString& title, qint32& kno)
{
    if (!identitiesLoaded_)
        return JKTEditCom::FindSusikiByTitle(target, kno, title);
    kno = susikiByTitle_.value(text::foldForCompare(title), -1);
    return 0;
}

// Called for tables that are skipped as well as for those written, so the count reaches the total
// at the end of a complete run.
void JktMerge::tick()
{
    ++done_;
    if (progress)
        progress(done_, total_);
}

void JktMerge::clearMarks()
{
    for (JktEntry& entry : jkts_) {
        entry.ticked = false;
        entry.merged = false;
        entry.targetKno = 0;
        // Keeps the source number, which came from Read, and drops the result of the run. The
        // lists can then be ticked and merged again without reading the source once more.
        for (Ref& ref : entry.refs)
            ref = {ref.sourceKno, 0, {}};
    }
    for (SusikiEntry& entry : susikis_) {
        entry.ticked = false;
        entry.merged = false;
        entry.targetKno = 0;
    }
}

// Returns true only when the last commit has succeeded. If nothing is ticked or the user answers
// no, the ticks stay as they were; once the merge has been started they are cleared, whether it
// succeeded or not.
bool JktMerge::Run(bool overwrite, const QString& caption)
{
    QList<Bunrui> missing;
    total_ = 0;
    done_ = 0;
    for (const JktEntry& entry : jkts_) {
        if (entry.ticked) {
            ++total_;
            if (!inTarget(entry.bunrui))
                missing.append(entry.bunrui);
        }
    }
    for (const SusikiEntry& entry : susikis_) {
        if (entry.ticked) {
            ++total_;
            if (!inTarget(entry.bunrui))
                missing.append(entry.bunrui);
        }
    }
    if (total_ == 0) {
        MsgBox(QStringLiteral("併合対象が選択されていません"), vbCritical, caption);
        return false;
    }

    // Each kind of warning is shown once per run, for the first table concerned, and the user's
    // answer stands for the others. This comes before anything is written, so answering no leaves
    // the target untouched.
    bool warnedMissing = false;
    bool warnedUnticked = false;
    for (const JktEntry& entry : jkts_) {
        if (!entry.ticked)
            continue;
        for (const Ref& ref : entry.refs) {
            const qsizetype at = susikiBySource_.value(ref.sourceKno, -1);
            QString what;
            if (at < 0 && !warnedMissing) {
                warnedMissing = true;
                // If the user goes on, the variable is linked by title to a table in the target,
                // or left without one, in MergeOneJkt.
                what = QStringLiteral("数値式表が存在しません");
            } else if (at >= 0 && !susikis_[at].ticked && !warnedUnticked) {
                warnedUnticked = true;
                what = QStringLiteral("数値式表が選択されていません");
            }
            if (what.isEmpty())
                continue;
            const QString text = QStringLiteral("次の条件単価表に指定されている") + what + kCrLf2 +
                                 QStringLiteral("    ") + entry.meisyo + QStringLiteral("：") +
                                 entry.kikaku + kCrLf2 + QStringLiteral("処理を継続しますか？");
            if (MsgBox(text, vbExclamation | vbYesNo, caption) != vbYes)
                return false;
        }
    }
    if (MsgBox(QStringLiteral("併合しますか"), vbQuestion | vbYesNo, caption) != vbYes)
        return false;

    bool done = false;
    // The steps run inside a lambda so that an error can return from any of them and still reach
    // the clean-up below, after the group and both databases have been closed.
    [&] {
        QString text;
        if (const qint32 e = AddMissingKosyu(missing, text); e != 0) {
            MsgBox(failure(QStringLiteral("工種分類追加処理でエラーが発生しました"), e, text),
                   vbCritical, caption);
            return;
        }
        db::Database source;
        db::Database target;
        // The source was closed after Read, so it is opened and checked again, this time for the
        // tables of both kinds at once.
        qint32 e = jktdb::openUntrusted(sourcePath_, jktReads() + susikiReads(), source, &text);
        if (e == 0)
            e = jktdb::open(targetPath_, target, &text);
        if (e != 0) {
            MsgBox(failure(QStringLiteral("条件単価表併合時にエラーが発生しました"), e, text),
                   vbCritical, caption);
            return;
        }
        // The journal file stays from one group of tables to the next rather
        // than being made and removed for each.
        const db::KeptJournal kept = target.keepJournal();
        // An error that ends the run keeps the tables merged before it: the
        // group is committed before its message and when it goes.
        db::GroupedWrite group(target);
        if (const qint32 f = loadIdentities(source, target); f != 0) {
            MsgBox(failure(QStringLiteral("名称／規格チェック中にエラーが発生しました"), f),
                   vbCritical, caption);
            return;
        }
        for (JktEntry& entry : jkts_) {
            if (!entry.ticked || entry.merged)
                continue;
            for (Ref& ref : entry.refs) {
                const qsizetype at = susikiBySource_.value(ref.sourceKno, -1);
                if (at < 0 || !susikis_[at].ticked)
                    continue;
                SusikiEntry& susiki = susikis_[at];
                // A formula table used by several conditional tables is merged for the first of
                // them; the others take over its number.
                if (!susiki.merged &&
                    !mergeSusiki(source, target, group, susiki, overwrite, caption))
                    return;
                ref.targetKno = susiki.targetKno;
                ref.targetTitle = susiki.title;
            }
            const QString nameKey = nameKeyOf(entry.meisyo, entry.kikaku);
            const qint32 found = jktByName_.value(nameKey, -1);
            // A conditional table that already exists is left alone and only counted. Its ticked
            // formula tables have been handled by then, so they may be new in the target even so.
            if (found > 0 && !overwrite) {
                tick();
                continue;
            }
            qint32 kno = found > 0 ? found : -1;
            if (const qint32 w =
                    asItem(group, [&] { return MergeOneJkt(source, target, entry, kno); });
                w != 0) {
                (void)group.commit();
                MsgBox(failure(QStringLiteral("条件単価表併合時にエラーが発生しました"), w) +
                           kCrLf2 + QStringLiteral("    ") + entry.meisyo + QStringLiteral("：") +
                           entry.kikaku,
                       vbCritical, caption);
                return;
            }
            entry.merged = true;
            entry.targetKno = kno;
            // Makes the new table known to the rest of the loop, so a second source table with the
            // same name and specification is treated as existing.
            if (!jktByName_.contains(nameKey))
                jktByName_.insert(nameKey, kno);
            tick();
        }
        // What remains are ticked formula tables that no ticked conditional table refers to.
        for (SusikiEntry& entry : susikis_) {
            if (entry.ticked && !entry.merged &&
                !mergeSusiki(source, target, group, entry, overwrite, caption))
                return;
        }
        // Tables may still be waiting in the group here, so the run does not count as done until
        // this commit succeeds.
        if (const db::Error e = group.commit(); !e.ok()) {
            MsgBox(
                failure(QStringLiteral("条件単価表併合時にエラーが発生しました"), e.number, e.text),
                vbCritical, caption);
            return;
        }
        done = true;
    }();
    if (done)
        MsgBox(QStringLiteral("終了しました"), vbInformation, caption);
    // The snapshot is valid for this run only, as the target can change before the next one. Run
    // loads it again each time.
    identitiesLoaded_ = false;
    jktByName_.clear();
    susikiByTitle_.clear();
    jktTrees_.clear();
    susikiTrees_.clear();
    clearMarks();
    return done;
}
