/*
 * Loads, stores and deletes one 条件単価表, which is spread over seven tables joined by 管理番号. Reading
 * first finds out which optional columns the database has, then reads the header, gathers the
 * child rows in hashes by their parent's 行管理番号, and builds the rows and variables from them.
 * Writing runs in one transaction that deletes what is stored under the number and inserts the
 * table afresh, numbering rows and variables first so that their children can join on them.
 * Functions that return qint32 give 0 on success or an error number, and reading adds -1 for a
 * number with no header. The overloads taking a path open the database for that one call and hand
 * on to those taking an open one, and a last function deletes a 数値式 by its own number.
 */
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JktDb.h"
#include "platform/db/Database.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbNumber.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

namespace JKTEditCom {

namespace {

// The child rows of one table, by the stored 行管理番号 of their parent.
template <typename T> using ByRow = QHash<qint32, QList<T>>;

// Filled whole before the first row is built, so each row or variable looks its children up here
// instead of running a query of its own.
struct ChildRows
{
    // Two kinds of text share this hash: key 0 holds the names of the method conditions, and any
    // other key holds the condition formulas of the 明細 row stored under that number.
    ByRow<QString> conditions;
    ByRow<ClsTSel> choices;
    ByRow<ClsUSel> operations;
    // Keyed by the number of a variable, while choices and operations are keyed by the number of a
    // 明細 row. Rows and variables are numbered apart, so the same number in both is no clash.
    ByRow<ClsSSel> formulas;
};

// Runs one query per child table, each in a block of its own so that its statement is gone before
// the next is prepared. The first error ends the work and leaves rows partly filled, so the caller
// must drop it then.
db::Error readChildren(db::Database& database, qint32 kno, const JktFormat& columns,
                       ChildRows& rows)
{
    {
        // The order carries meaning: the j-th text under a row belongs to the j-th method
        // condition. rowid settles the order of entries with the same 表示順.
        auto q = database.prepare(QStringLiteral(
            "SELECT \"行管理番号\", \"数量計算式\" FROM \"条件単価表工法条件\" WHERE "
            "\"管理番号\" = ?1 ORDER BY \"行管理番号\", \"表示順\", rowid"));
        if (!q)
            return q.error();
        q->bind(1, kno);
        while (q->next())
            rows.conditions[qint32(q->integer(0))].append(q->text(1));
        // next() returns false at the end of the rows and on a failure alike, so only this check
        // tells a complete list from one cut short.
        if (!q->error().ok())
            return q->error();
    }
    {
        auto q = database.prepare(QStringLiteral(
            "SELECT \"行管理番号\", \"単価コード\", \"名称\", \"規格\" FROM \"条件単価表単価選択\" "
            "WHERE \"管理番号\" = ?1 ORDER BY \"行管理番号\", \"表示順\", rowid"));
        if (!q)
            return q.error();
        q->bind(1, kno);
        while (q->next())
            rows.choices[qint32(q->integer(0))].append({q->text(1), q->text(2), q->text(3)});
        if (!q->error().ok())
            return q->error();
    }
    {
        // No display order is stored: the entries come back as they were
        // written.
        const QString gyono =
            columns.untenGyono ? QStringLiteral("\"運転単価選択の表示順\"") : QStringLiteral("0");
        // Where the column is missing a constant 0 stands in its place, so index 3 exists in both
        // forms of the query and gyono reads as 0.
        auto q = database.prepare(
            QStringLiteral("SELECT \"行管理番号\", \"単価コード\", \"数量計算式\", %1 FROM "
                           "\"条件単価表運転単価\" WHERE \"管理番号\" = ?1 ORDER BY rowid")
                .arg(gyono));
        if (!q)
            return q.error();
        q->bind(1, kno);
        while (q->next())
            rows.operations[qint32(q->integer(0))].append(
                {q->text(1), q->text(2), qint32(q->integer(3))});
        if (!q->error().ok())
            return q->error();
    }
    {
        auto q = database.prepare(QStringLiteral(
            "SELECT \"行管理番号\", \"選択名\", \"計算式\" FROM \"条件単価表式選択\" WHERE "
            "\"管理番号\" = ?1 ORDER BY \"行管理番号\", \"表示順\", rowid"));
        if (!q)
            return q.error();
        q->bind(1, kno);
        while (q->next())
            rows.formulas[qint32(q->integer(0))].append({q->text(1), q->text(2)});
        if (!q->error().ok())
            return q->error();
    }
    return {};
}

// 基準数量 is a REAL column, but another program or an outside edit may
// leave text there ("abc", "NaN"), which SQLite keeps as text and reads as
// 0, or a figure past a double's range, which it keeps as Inf. Text is read
// as a typed figure is; what it cannot read is kept as it stands, for every
// reader to refuse by name and the store to write back unchanged. Blanks of
// any kind, like Null, are an empty figure.
void readKsuryo(db::Statement& h, ClsJKT& table)
{
    // Both fields are reset first because at most one of them may carry the figure. A KsuryoText
    // that is not empty tells writeRows to store the text instead of Ksuryo.
    table.Ksuryo = 0;
    table.KsuryoText.clear();
    const QVariant stored = h.value(u"基準数量");
    // Numbers and Null take this way. Only a value SQLite kept as text needs the parsing below.
    if (stored.typeId() != QMetaType::QString) {
        table.Ksuryo = h.real(u"基準数量");
        return;
    }
    const QString text = stored.toString();
    if (vb::IsBlankFigure(text))
        return;
    // A stored "abc" leaves Ksuryo at 0 and goes into KsuryoText, while text that reads as a
    // number ends up in Ksuryo and leaves KsuryoText empty.
    if (vb::TypedFigure::read(text).isNumber())
        table.Ksuryo = vb::StoredNumber(text);
    else
        table.KsuryoText = text;
}

// A variable's whole number (小数桁, 丸め) or bound (数値入力上限, 数値入力下限)
// as stored. SQLite keeps in the column what it could not convert: text
// that is no number, which it reads as 0, and a figure past a double's
// range (Inf) or past a Long's, which it reads clipped. Text is read as a
// typed figure is; what cannot be read or held is kept in the variable's
// Unread, for every reader to refuse by name and the store to write back
// unchanged, and reads as 0. Null and blanks of any kind are empty.
template <typename T>
T readVariableFigure(db::Statement& v, int column, const QString& name, ClsHGyo& variable)
{
    const QVariant stored = v.value(column);
    const auto unread = [&] {
        variable.Unread.insert(name, stored);
        return T(0);
    };
    double value = 0;
    switch (stored.typeId()) {
    case QMetaType::QString: {
        const QString text = stored.toString();
        if (vb::IsBlankFigure(text))
            return T(0);
        if (!vb::TypedFigure::read(text).isNumber())
            return unread();
        value = vb::StoredNumber(text);
        break;
    }
    case QMetaType::LongLong:
    case QMetaType::Double:
        value = stored.toDouble();
        break;
    // Null ends here and gives 0 with no entry in Unread, so a later write stores 0 in its place.
    default:
        return T(0);
    }
    if constexpr (std::is_integral_v<T>) {
        // For a whole number CLng acts first as the range test. The second test keeps the plain
        // cast to qint32 below within what the type can hold, since casting a double outside that
        // range is undefined in C++.
        const vb::Result<qint32> whole = vb::CLng(value);
        // A whole number is read as SQLite reads one stored as a double.
        if (!whole || std::abs(value) >= 2147483648.0)
            return unread();
        // Text is rounded and a stored number is cut off: a text read as 2.7 gives 3, a stored 2.7
        // gives 2.
        return T(stored.typeId() == QMetaType::QString ? whole.value() : qint32(value));
    } else {
        // CCur serves only as a range test here. The value is returned as it was read, not as CCur
        // would round it.
        if (!vb::CCur(value))
            return unread();
        return value;
    }
}

// Fills table step by step and returns at the first problem, so on any result but 0 it may be half
// filled. ReadJkt therefore passes a fresh table and takes it over only on success.
qint32 readInto(db::Database& database, const JktFormat& columns, qint32 kno, ClsJKT& table)
{
    auto header = database.prepare(
        QStringLiteral("SELECT * FROM \"条件単価表ヘッダ\" WHERE \"管理番号\" = ?1 LIMIT 1"));
    if (!header)
        return header.error().number;
    header->bind(1, kno);
    // No row and no error means that no header has this number, which is reported as -1 and kept
    // apart from a database error.
    if (!header->next())
        return header->error().ok() ? -1 : header->error().number;

    db::Statement& h = *header;
    // This points to the conditions held by the table, so what is set through it below becomes
    // part of the table.
    auto conditions = table.KohoJoken();
    table.DBunrui = h.text(u"大分類");
    table.TBunrui = h.text(u"中分類");
    table.SBunrui = h.text(u"小分類");
    table.ABunrui = h.text(u"細分類");
    table.kno = qint32(h.integer(u"管理番号"));
    table.meisyo = h.text(u"名称");
    table.Kikaku = h.text(u"規格");
    table.Tani = h.text(u"単位");
    readKsuryo(h, table);
    table.Tekiyo = h.text(u"摘要");
    table.TreeDispNo = qint32(h.integer(u"ツリー表示順"));
    conditions->Setteiflg = qint32(h.integer(u"工法条件"));
    conditions->Title = h.text(u"工法条件タイトル");
    // Kept in a local because the header's count is checked against the stored names further down.
    // The table's own count grows from the AddJoken calls.
    const qint32 conditionCount = qint32(h.integer(u"工法条件数"));
    // An optional column is asked for only if the database has it. Otherwise the field keeps the
    // value a new table starts with.
    if (columns.taiouCode)
        table.taioucode = h.text(u"対応コード");
    if (columns.kohoSelNo)
        conditions->SelNo = h.text(u"工法条件選択番号");
    // The column reads above hand back plain values, so a failure in one of them shows only in the
    // statement's error.
    if (!h.error().ok())
        return h.error().number;
    // Replacing the result with an error destroys the statement and so ends the header query
    // before the next ones start. The reference h dangles from here on and must not be used again.
    header = db::Error{};

    ChildRows children;
    if (const db::Error e = readChildren(database, kno, columns, children); !e.ok())
        return e.number;

    // The header's count decides. With a count of 3, two stored names give ErrNoCurrentRecord,
    // while four are accepted and the fourth is ignored.
    if (conditionCount > 0) {
        const QList<QString> names = children.conditions.value(0);
        if (names.size() < conditionCount)
            return ErrNoCurrentRecord;
        for (qint32 j = 0; j < conditionCount; ++j)
            conditions->AddJoken(names[j]);
    }

    {
        // A missing 単価選択番号 is replaced by an empty text, so index 8 can be read either way. The
        // rows come in display order, which becomes their position in the table.
        auto rows = database.prepare(
            QStringLiteral(
                "SELECT \"行管理番号\", \"区分\", \"単価コード\", \"名称\", \"規格\", \"単位\", "
                "\"諸雑費率\", \"数量計算式\", %1 FROM \"条件単価表明細\" WHERE \"管理番号\" = ?1 "
                "ORDER BY \"表示順\", rowid")
                .arg(columns.tankaSelNo ? QStringLiteral("\"単価選択番号\"")
                                        : QStringLiteral("''")));
        if (!rows)
            return rows.error().number;
        rows->bind(1, kno);
        qint32 position = 0;
        while (rows->next()) {
            db::Statement& r = *rows;
            auto row = std::make_shared<ClsTGyo>();
            // The number serves twice: it is the key to the row's children in the hashes, and as
            // GNo it lets the next write keep the row under the same number.
            const qint32 stored = qint32(r.integer(0));
            row->GNo = stored;
            row->Kubun = qint32(r.integer(1));
            row->TankaCode = r.text(2);
            row->meisyo = r.text(3);
            row->Kikaku = r.text(4);
            row->Tani = r.text(5);
            row->SyozappiRitu = r.text(6);
            row->Shiki = r.text(7);
            row->SelNo = r.text(8);
            if (conditions->Setteiflg == 1) {
                const QList<QString> formulas = children.conditions.value(stored);
                // Checked before the formulas are set, because room is reserved for conditionCount
                // of them only. With 2 conditions, 3 formulas give an error; a single one is set,
                // and the second place stays as ReserveJShikiArea left it.
                if (formulas.size() > conditionCount)
                    return ErrSubscriptOutOfRange;
                row->ReserveJShikiArea(1, conditionCount);
                for (qint32 j = 0; j < formulas.size(); ++j)
                    row->setJShiki(j + 1, formulas[j]);
            }
            // The kind of row decides which children it takes: UntenSentaku has both choices and
            // operations, TankaSentaku only choices, Unten only operations. Children stored under
            // a row of another kind are passed over.
            if (row->Kubun == JktRowKind::TankaSentaku || row->Kubun == JktRowKind::UntenSentaku) {
                for (const ClsTSel& choice : children.choices.value(stored))
                    row->AddTanka(std::make_shared<ClsTSel>(choice));
            }
            if (row->Kubun == JktRowKind::Unten || row->Kubun == JktRowKind::UntenSentaku) {
                for (ClsUSel entry : children.operations.value(stored)) {
                    // The display number counts only for UntenSentaku rows. It is cleared for
                    // Unten rows here, and writeRows stores 0 for them too.
                    if (row->Kubun == JktRowKind::Unten)
                        entry.gyono = 0;
                    row->AddUntenT(std::make_shared<ClsUSel>(entry));
                }
            }
            // Positions count from 1 without gaps, whatever 表示順 holds: rows stored with 10, 20 and
            // 30 become 1, 2 and 3, and are written back so.
            table.InsertTanka(++position, row);
        }
        if (!rows->error().ok())
            return rows->error().number;
    }

    {
        auto vars = database.prepare(
            QStringLiteral(
                "SELECT \"行管理番号\", \"区分\", \"タイトル名\", \"数値式表管理番号\", "
                "\"数値式表名\", "
                "\"変数名\", \"計算順位\", \"小数桁\", \"丸め\", \"数値入力上限\", "
                "\"数値入力下限\", %1 "
                "FROM \"条件単価表変数\" WHERE \"管理番号\" = ?1 ORDER BY \"表示順\", rowid")
                .arg(columns.hensuSelNo ? QStringLiteral("\"変数選択番号\"")
                                        : QStringLiteral("''")));
        if (!vars)
            return vars.error().number;
        vars->bind(1, kno);
        qint32 position = 0;
        while (vars->next()) {
            db::Statement& v = *vars;
            auto variable = std::make_shared<ClsHGyo>();
            // Here the number is used to find the variable's formulas in children.formulas.
            const qint32 stored = qint32(v.integer(0));
            variable->Kubun = qint32(v.integer(1));
            variable->Title = v.text(2);
            variable->SuHyoKno = qint32(v.integer(3));
            variable->SuHyoName = v.text(4);
            variable->ValName = v.text(5);
            variable->KeisanJuni = v.text(6);
            // The four figures below go through readVariableFigure, so one that cannot be read
            // does not stop the table from loading. It is noted in the variable's Unread instead.
            variable->SyosuKeta =
                readVariableFigure<qint32>(v, 7, QStringLiteral("小数桁"), *variable);
            variable->marume = readVariableFigure<qint32>(v, 8, QStringLiteral("丸め"), *variable);
            variable->Jogen =
                readVariableFigure<double>(v, 9, QStringLiteral("数値入力上限"), *variable);
            variable->Kagen =
                readVariableFigure<double>(v, 10, QStringLiteral("数値入力下限"), *variable);
            variable->SelNo = v.text(11);
            if (variable->Kubun == JktHensuKind::ShikiSentaku) {
                for (const ClsSSel& choice : children.formulas.value(stored))
                    variable->AddShiki(std::make_shared<ClsSSel>(choice));
            }
            table.InsertHensu(++position, variable);
        }
        if (!vars->error().ok())
            return vars->error().number;
    }
    return 0;
}

// The 行管理番号 each entry is stored under. The children of a row or
// variable join on that number, and 0 is the method conditions' own record,
// so every entry needs a positive number no other entry of its list has: a
// row's own GNo when it is one, else the smallest number still free.
template <typename Entry>
QList<qint32> storedNumbers(qint32 count, const std::function<std::shared_ptr<Entry>(qint32)>& at)
{
    // Works in two passes, with 0 marking an entry still without a number. First each entry whose
    // own GNo is positive and not yet taken keeps it, then the rest fill the gaps. GNo values 5,
    // 0, 5, 2 give 5, _, _, 2 and then 5, 1, 3, 2. Handing out free numbers in the first pass
    // could take one that a later entry owns.
    QList<qint32> numbers(count, 0);
    QSet<qint32> taken;
    for (qint32 i = 1; i <= count; ++i) {
        const qint32 own = at(i)->GNo;
        if (own > 0 && !taken.contains(own)) {
            numbers[i - 1] = own;
            taken.insert(own);
        }
    }
    qint32 next = 1;
    for (qint32 i = 1; i <= count; ++i) {
        if (numbers[i - 1] != 0)
            continue;
        while (taken.contains(next))
            ++next;
        numbers[i - 1] = next;
        taken.insert(next);
    }
    return numbers;
}

// The number for the entry at position i stands at index i - 1, since the table counts from 1 and
// the lists from 0.
struct RowNumbers
{
    QList<qint32> rows;
    QList<qint32> variables;
};

// Works from the GNo values as they stand before the write and changes none of them. WriteJkt
// copies the numbers into the entries only once the commit has succeeded.
RowNumbers numbersOf(const ClsJKT& table)
{
    return {
        storedNumbers<ClsTGyo>(table.TankaCnt(), [&table](qint32 i) { return table.TankaGyo(i); }),
        storedNumbers<ClsHGyo>(table.HensuCnt(), [&table](qint32 i) { return table.HensuGyo(i); })};
}

// Only inserts, so the caller must have opened a transaction, deleted the old rows and set
// table.kno to the number to store under. An error returns at once and leaves the rows inserted so
// far to that transaction.
db::Error writeRows(db::Database& database, const ClsJKT& table, const JktFormat& columns,
                    const RowNumbers& numbers)
{
    const qint32 kno = table.kno;
    const auto conditions = table.KohoJoken();
    {
        QString names = QStringLiteral(
            "\"大分類\", \"中分類\", \"小分類\", \"細分類\", \"管理番号\", \"名称\", \"規格\", "
            "\"単位\", \"基準数量\", \"摘要\", \"ツリー表示順\", \"工法条件\", "
            "\"工法条件タイトル\", "
            "\"工法条件数\"");
        QString params =
            QStringLiteral("?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14");
        // The order must match names and the places ?1 to ?14. 基準数量 goes back as the text it was
        // read as when that could not be taken as a figure.
        QVariantList values{table.DBunrui,
                            table.TBunrui,
                            table.SBunrui,
                            table.ABunrui,
                            kno,
                            table.meisyo,
                            table.Kikaku,
                            table.Tani,
                            table.KsuryoText.isEmpty() ? QVariant(table.Ksuryo)
                                                       : QVariant(table.KsuryoText),
                            table.Tekiyo,
                            table.TreeDispNo,
                            conditions->Setteiflg,
                            conditions->Title,
                            conditions->JokenCnt()};
        if (columns.taiouCode) {
            names += QStringLiteral(", \"対応コード\"");
            values.append(table.taioucode);
            // The place number is the size of the list after the append, so it fits whichever
            // optional columns exist: 工法条件選択番号 gets ?16 after 対応コード, and ?15 without it.
            params += QStringLiteral(", ?%1").arg(values.size());
        }
        if (columns.kohoSelNo) {
            names += QStringLiteral(", \"工法条件選択番号\"");
            values.append(conditions->SelNo);
            params += QStringLiteral(", ?%1").arg(values.size());
        }
        const db::Error e = database.execute(
            QStringLiteral("INSERT INTO \"条件単価表ヘッダ\" (%1) VALUES (%2)").arg(names, params),
            values);
        if (!e.ok())
            return e;
    }

    // One statement serves both uses of this table: the condition names are stored under 行管理番号 0
    // just below, and the formulas of each row under the row's number later on.
    auto condition = database.prepare(
        QStringLiteral("INSERT INTO \"条件単価表工法条件\" (\"管理番号\", \"行管理番号\", "
                       "\"表示順\", \"数量計算式\") VALUES (?1, ?2, ?3, ?4)"));
    if (!condition)
        return condition.error();
    for (qint32 j = 1; j <= conditions->JokenCnt(); ++j) {
        condition->bindAll({kno, 0, j, conditions->Joken(j)});
        if (const db::Error e = condition->exec(); !e.ok())
            return e;
    }

    // 単価数 is named without a test, so the column must exist by now. WriteJkt adds it beforehand
    // where the format says it is missing.
    auto row = database.prepare(
        QStringLiteral("INSERT INTO \"条件単価表明細\" (\"管理番号\", \"行管理番号\", \"表示順\", "
                       "\"区分\", \"単価コード\", \"名称\", \"規格\", \"単位\", \"諸雑費率\", "
                       "\"数量計算式\", \"単価数\"%1) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, "
                       "?10, ?11%2)")
            .arg(columns.tankaSelNo ? QStringLiteral(", \"単価選択番号\"") : QString(),
                 columns.tankaSelNo ? QStringLiteral(", ?12") : QString()));
    auto choice = database.prepare(QStringLiteral(
        "INSERT INTO \"条件単価表単価選択\" (\"管理番号\", \"行管理番号\", \"表示順\", "
        "\"単価コード\", \"名称\", \"規格\") VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    // The table has no 表示順 for these entries. They are inserted in list order, and readChildren
    // gets that order back by sorting on rowid.
    auto operation = database.prepare(
        QStringLiteral("INSERT INTO \"条件単価表運転単価\" (\"管理番号\", \"行管理番号\", "
                       "\"単価コード\", \"数量計算式\"%1) VALUES (?1, ?2, ?3, ?4%2)")
            .arg(columns.untenGyono ? QStringLiteral(", \"運転単価選択の表示順\"") : QString(),
                 columns.untenGyono ? QStringLiteral(", ?5") : QString()));
    if (!row)
        return row.error();
    if (!choice)
        return choice.error();
    if (!operation)
        return operation.error();
    for (qint32 i = 1; i <= table.TankaCnt(); ++i) {
        const auto r = table.TankaGyo(i);
        const qint32 gno = numbers.rows[i - 1];
        QVariantList values{kno,          gno,       i,       r->Kubun,        r->TankaCode,
                            r->meisyo,    r->Kikaku, r->Tani, r->SyozappiRitu, r->Shiki,
                            r->TankaCnt()};
        if (columns.tankaSelNo)
            values.append(r->SelNo);
        row->bindAll(values);
        if (const db::Error e = row->exec(); !e.ok())
            return e;
        // One formula is stored per condition, so a row read back has as many formulas as the
        // header counts conditions and passes the check in readInto.
        if (conditions->Setteiflg == 1) {
            for (qint32 j = 1; j <= conditions->JokenCnt(); ++j) {
                condition->bindAll({kno, gno, j, r->JShiki(j)});
                if (const db::Error e = condition->exec(); !e.ok())
                    return e;
            }
        }
        // These two tests must name the same kinds as those in readInto. If they differed,
        // children would be stored that are never read, or be lost at the next write.
        const bool choices =
            r->Kubun == JktRowKind::TankaSentaku || r->Kubun == JktRowKind::UntenSentaku;
        const bool operations =
            r->Kubun == JktRowKind::Unten || r->Kubun == JktRowKind::UntenSentaku;
        if (choices) {
            for (qint32 j = 1; j <= r->TankaCnt(); ++j) {
                const auto c = r->TankaSel(j);
                choice->bindAll({kno, gno, j, c->TCode, c->meisyo, c->Kikaku});
                if (const db::Error e = choice->exec(); !e.ok())
                    return e;
            }
        }
        if (operations) {
            for (qint32 j = 1; j <= r->UntenCnt(); ++j) {
                const auto u = r->UntenTanka(j);
                QVariantList v{kno, gno, u->TCode, u->Shiki};
                if (columns.untenGyono)
                    v.append(r->Kubun == JktRowKind::UntenSentaku ? u->gyono : 0);
                operation->bindAll(v);
                if (const db::Error e = operation->exec(); !e.ok())
                    return e;
            }
        }
    }

    // As with 単価数 above, 式選択数 is written without a test and relies on WriteJkt having added it.
    auto variable = database.prepare(
        QStringLiteral(
            "INSERT INTO \"条件単価表変数\" (\"管理番号\", \"行管理番号\", \"表示順\", "
            "\"区分\", \"タイトル名\", \"数値式表管理番号\", \"数値式表名\", \"変数名\", "
            "\"計算順位\", \"小数桁\", \"丸め\", \"数値入力上限\", \"数値入力下限\", "
            "\"式選択数\"%1) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, "
            "?13, ?14%2)")
            .arg(columns.hensuSelNo ? QStringLiteral(", \"変数選択番号\"") : QString(),
                 columns.hensuSelNo ? QStringLiteral(", ?15") : QString()));
    auto formula = database.prepare(QStringLiteral(
        "INSERT INTO \"条件単価表式選択\" (\"管理番号\", \"行管理番号\", \"表示順\", \"選択名\", "
        "\"計算式\") VALUES (?1, ?2, ?3, ?4, ?5)"));
    if (!variable)
        return variable.error();
    if (!formula)
        return formula.error();
    for (qint32 i = 1; i <= table.HensuCnt(); ++i) {
        const auto h = table.HensuGyo(i);
        const qint32 gno = numbers.variables[i - 1];
        // What was read as no figure goes back as it stood.
        const auto figure = [&h](const QString& column, const QVariant& read) {
            // An entry in Unread wins over the field: a 小数桁 stored as "abc" was read as 0 and goes
            // back as "abc". Whoever sets such a field anew must also remove its entry, or the new
            // figure is not stored.
            return h->Unread.value(column, read);
        };
        QVariantList values{kno,
                            gno,
                            i,
                            h->Kubun,
                            h->Title,
                            h->SuHyoKno,
                            h->SuHyoName,
                            h->ValName,
                            h->KeisanJuni,
                            figure(QStringLiteral("小数桁"), h->SyosuKeta),
                            figure(QStringLiteral("丸め"), h->marume),
                            figure(QStringLiteral("数値入力上限"), h->Jogen),
                            figure(QStringLiteral("数値入力下限"), h->Kagen),
                            h->ShikiCnt()};
        if (columns.hensuSelNo)
            values.append(h->SelNo);
        variable->bindAll(values);
        if (const db::Error e = variable->exec(); !e.ok())
            return e;
        // Formulas are stored only for this kind, the one for which readInto reads them. ShikiCnt
        // goes into the variable's own row whatever the kind.
        if (h->Kubun == JktHensuKind::ShikiSentaku) {
            for (qint32 j = 1; j <= h->ShikiCnt(); ++j) {
                const auto s = h->ShikiSel(j);
                formula->bindAll({kno, gno, j, s->SelectName, s->Shiki});
                if (const db::Error e = formula->exec(); !e.ok())
                    return e;
            }
        }
    }
    return {};
}

} // namespace

namespace {

// A Tan.jkd copied in by an earlier 単価変換 may lack the columns every
// write fills; without them no table of its folder could be saved. They are
// added as the write begins, inside its transaction, and the file stays
// readable by every program of the system.
qint32 addWrittenColumns(db::Database& database)
{
    static const std::pair<const char16_t*, const char16_t*> written[] = {
        {u"条件単価表明細", u"単価数"},
        {u"条件単価表変数", u"式選択数"},
    };
    for (const auto& [table, field] : written) {
        const QString tableName = QString::fromUtf16(table);
        const QString fieldName = QString::fromUtf16(field);
        // Each column is looked up again because the caller comes here when either one is missing,
        // and adding a column that exists would fail.
        auto found = database.hasField(tableName, fieldName);
        if (!found)
            return found.error().number;
        if (*found)
            continue;
        // Names cannot be bound as parameters, so they are put into the statement itself; they
        // come from the fixed list above. Rows already stored hold Null in the new column.
        const db::Error e =
            database.execute(QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN \"%2\" INTEGER")
                                 .arg(tableName, fieldName));
        if (!e.ok())
            return e.number;
    }
    return 0;
}

} // namespace

// Sets one flag per optional column. The first five decide which columns the queries name, and the
// last two only whether a write must add columns first. After an error the flags not yet reached
// stay false, so the format must not be used.
qint32 LookUpFormat(db::Database& database, JktFormat& format)
{
    format = {};
    const struct
    {
        const char16_t* table;
        const char16_t* field;
        // Points into the caller's format, so the loop below can set the flags without naming
        // them.
        bool* flag;
    } wanted[] = {
        {u"条件単価表ヘッダ", u"対応コード", &format.taiouCode},
        {u"条件単価表ヘッダ", u"工法条件選択番号", &format.kohoSelNo},
        {u"条件単価表明細", u"単価選択番号", &format.tankaSelNo},
        {u"条件単価表変数", u"変数選択番号", &format.hensuSelNo},
        {u"条件単価表運転単価", u"運転単価選択の表示順", &format.untenGyono},
        {u"条件単価表明細", u"単価数", &format.tankaSu},
        {u"条件単価表変数", u"式選択数", &format.shikiSelCnt},
    };
    for (const auto& w : wanted) {
        auto found = database.hasField(QString::fromUtf16(w.table), QString::fromUtf16(w.field));
        if (!found)
            return found.error().number;
        *w.flag = *found;
    }
    return 0;
}

// Looks the format up on each call. A caller that reads many tables from one database can look it
// up once and use the overload that takes it.
qint32 ReadJkt(db::Database& database, qint32 kno, ClsJKT& table)
{
    JktFormat format;
    if (const qint32 e = LookUpFormat(database, format); e != 0)
        return e;
    return ReadJkt(database, format, kno, table);
}

qint32 ReadJkt(db::Database& database, const JktFormat& format, qint32 kno, ClsJKT& table)
{
    // Read into a table of our own: a failure leaves the caller's as it was.
    ClsJKT read;
    const qint32 result = readInto(database, format, kno, read);
    // The caller's table ends in one of three states: replaced on 0, emptied on -1 so that no
    // earlier table is mistaken for the one asked for, and untouched on an error.
    if (result == 0)
        table = std::move(read);
    else if (result == -1)
        table = ClsJKT();
    return result;
}

qint32 ReadJkt(const QString& path, qint32 kno, ClsJKT& table)
{
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database); opened != 0)
        return opened;
    return ReadJkt(database, kno, table);
}

qint32 WriteJkt(db::Database& database, ClsJKT& table, bool allocateNo)
{
    JktFormat format;
    if (const qint32 e = LookUpFormat(database, format); e != 0)
        return e;
    return WriteJkt(database, format, table, allocateNo);
}

// The order matters: columns are added before the inserts that name them, the number is settled
// before the old rows are deleted, and the table in memory takes its row numbers only after the
// commit. Each return before the commit leaves the transaction uncommitted.
qint32 WriteJkt(db::Database& database, const JktFormat& columns, ClsJKT& table, bool allocateNo)
{
    auto writing = database.transaction();
    if (!writing)
        return writing.error().number;
    // The format passed in is not updated. A second write with the same one comes here again,
    // finds the columns present and changes nothing.
    if (!columns.tankaSu || !columns.shikiSelCnt) {
        if (const qint32 e = addWrittenColumns(database); e != 0)
            return e;
    }
    qint32 kno = table.kno;
    // Without allocateNo the table is stored under its own number and replaces whatever is there.
    // With it, kno is overwritten by the next number for the header table.
    if (allocateNo) {
        if (const qint32 e = GetNextNo(database, QStringLiteral("条件単価表ヘッダ"),
                                       QStringLiteral("管理番号"), kno);
            e != 0)
            return e;
    }
    // Deleting first removes entries the table no longer has: if 5 rows were stored and 3 are
    // left, inserting alone would keep the old ones beside the new. For a new number it also
    // clears child rows that have no header.
    if (const qint32 e = DeleteJktRows(database, kno); e != 0)
        return e;
    // writeRows takes the number from the table, so it must be set before the insert. The old one
    // is kept to be put back if the insert or the commit fails.
    const qint32 oldKno = table.kno;
    table.kno = kno;
    const RowNumbers numbers = numbersOf(table);
    db::Error e = writeRows(database, table, columns, numbers);
    if (e.ok())
        e = writing->commit();
    if (!e.ok()) {
        table.kno = oldKno;
        return e.number;
    }
    // The table in memory carries the numbers it is stored under.
    for (qint32 i = 1; i <= table.TankaCnt(); ++i)
        table.TankaGyo(i)->GNo = numbers.rows[i - 1];
    for (qint32 i = 1; i <= table.HensuCnt(); ++i)
        table.HensuGyo(i)->GNo = numbers.variables[i - 1];
    return 0;
}

qint32 WriteJkt(const QString& path, ClsJKT& table, bool allocateNo)
{
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database); opened != 0)
        return opened;
    return WriteJkt(database, table, allocateNo);
}

// Opens no transaction of its own, so the caller must hold one for the tables to change together.
// A number that is not stored is no error, since a DELETE that matches no row succeeds.
qint32 DeleteJktRows(db::Database& database, qint32 kno)
{
    // Must list each table writeRows inserts into. One left out would keep its old rows, and they
    // would be read together with the new ones after a rewrite.
    static const char16_t* const tables[] = {
        u"条件単価表ヘッダ",   u"条件単価表明細", u"条件単価表工法条件", u"条件単価表単価選択",
        u"条件単価表運転単価", u"条件単価表変数", u"条件単価表式選択"};
    for (const char16_t* name : tables) {
        const db::Error e =
            database.execute(QStringLiteral("DELETE FROM \"%1\" WHERE \"管理番号\" = ?1")
                                 .arg(QString::fromUtf16(name)),
                             {kno});
        if (!e.ok())
            return e.number;
    }
    return 0;
}

// Gives 0 also when nothing is stored under kno. The commit comes last, and its error number is
// the result.
qint32 DeleteJkt(const QString& path, qint32 kno)
{
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database); opened != 0)
        return opened;
    auto deleting = database.transaction();
    if (!deleting)
        return deleting.error().number;
    if (const qint32 e = DeleteJktRows(database, kno); e != 0)
        return e;
    return deleting->commit().number;
}

// Deletes from the three 数値式 tables only. Rows of 条件単価表変数 stay as they are, even where their
// 数値式表管理番号 holds kno.
qint32 DeleteSusiki(const QString& path, qint32 kno)
{
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database); opened != 0)
        return opened;
    auto deleting = database.transaction();
    if (!deleting)
        return deleting.error().number;
    for (const char16_t* name : {u"数値式タイトル", u"数値式データ", u"数値式項目タイトル"}) {
        const db::Error e =
            database.execute(QStringLiteral("DELETE FROM \"%1\" WHERE \"管理番号\" = ?1")
                                 .arg(QString::fromUtf16(name)),
                             {kno});
        if (!e.ok())
            return e.number;
    }
    return deleting->commit().number;
}

} // namespace JKTEditCom
