/*
 * Copies ticked items from one Tan.jkd into another. Read fills the entry lists from the source,
 * the window ticks entries, and Run passes each wanted list to runList, which opens both databases
 * and copies item by item. An ItemCopier holds one RowCopier for the title table and, for
 * operating-cost tables, a second one for the lines; each must be prepared before it copies.
 * Writes are collected in a GroupedWrite, so an interrupted run keeps the items finished before.
 * The question about overwriting and the progress count are shared by both lists of a run.
 */
#include "conditional/core/UntenSonryoMerge.h"

#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JktDb.h"
#include "platform/db/Database.h"
#include "platform/db/GroupedWrite.h"
#include "platform/msg/MessageService.h"
#include "platform/text/TextCompare.h"
#include "pricelib/core/TanDbContents.h"

#include <QHash>
#include <QSet>

namespace {

const QString kCrLf2 = QStringLiteral("\r\n\r\n");

// Builds the message as the line, a blank line and the number with its text in brackets. An empty
// text is replaced by the one jktdb has for the number.
QString failure(const QString& line, qint32 number, const QString& text)
{
    return line + kCrLf2 + QStringLiteral("ｴﾗｰ番号 = ") + QString::number(number) + u'(' +
           (text.isEmpty() ? jktdb::errorText(number) : text) + u')';
}

// The table and column names in which the two kinds differ; the rest of the code is common. The
// data table is searched by the same codeColumn as the title table.
struct Kind
{
    QString kindName;
    QString title;
    QString codeColumn;
    QString nameColumn;
    // The rows that go with a title row (基本運転データ), or empty.
    QString data;
};

const Kind& kindOf(bool unten)
{
    static const Kind untenKind{QStringLiteral("基本運転単価表"), QStringLiteral("基本運転タイトル"),
                                QStringLiteral("基本運転コード"), QStringLiteral("名称"),
                                QStringLiteral("基本運転データ")};
    static const Kind sonryoKind{QStringLiteral("損料算定表"), QStringLiteral("損料算定表"),
                                 QStringLiteral("コード"), QStringLiteral("機械名"), QString()};
    return unten ? untenKind : sonryoKind;
}

// What a run reads of the source for the kind: the title rows and, for
// operating-cost tables, their lines, each with every column it has. A
// source lacking one is refused by name at once, where the copy would
// otherwise leave the column empty in every row it writes.
db::Reads readsOf(bool unten)
{
    const Kind& k = kindOf(unten);
    db::Reads reads = {TanDbContents::jkdTable(k.title)};
    if (!k.data.isEmpty())
        reads.append(TanDbContents::jkdTable(k.data));
    return reads;
}

// Fills the list in code order, with nothing ticked. An empty table is turned into an error, so a
// caller that gets no error has at least one entry.
db::Error readList(db::Database& source, bool unten, QList<UntenSonryoMerge::Entry>& entries)
{
    const Kind& k = kindOf(unten);
    entries.clear();
    // The column order follows Entry. For machine-loss records meisyo therefore holds the 機械名.
    auto q = source.prepare(QStringLiteral("SELECT %1, %2, \"規格\" FROM %3 ORDER BY %1")
                                .arg(db::quoteName(k.codeColumn), db::quoteName(k.nameColumn),
                                     db::quoteName(k.title)));
    if (!q)
        return q.error();
    while (q->next())
        entries.append({q->text(0), q->text(1), q->text(2)});
    if (!q->error().ok())
        return q->error();
    if (entries.isEmpty())
        return {JKTEditCom::ErrNoCurrentRecord, jktdb::errorText(JKTEditCom::ErrNoCurrentRecord)};
    return {};
}

// Replaces the target's rows of one code in a table with the source's, under
// the columns both tables have, in the source's stored order. Prepared once
// for all the items of a run.
class RowCopier
{
public:
    // Has to succeed before inTarget or copy is used, since it loads the codes and builds the
    // statements. These run on both databases, which must stay open as long as the copier works.
    db::Error prepare(db::Database& source, db::Database& target, const QString& table,
                      const QString& codeColumn)
    {
        auto sourceFields = source.fields(table);
        if (!sourceFields)
            return sourceFields.error();
        auto targetFields = target.fields(table);
        if (!targetFields)
            return targetFields.error();
        QSet<QString> inSource;
        for (const db::Field& f : *sourceFields)
            inSource.insert(f.name);
        QStringList names;
        QStringList params;
        // The n-th common column is also the n-th parameter. If the target has A, B, C and the
        // source has A, C, X, then A and C are selected and inserted as ?1 and ?2. B is not named
        // in the insert and takes its default, and X is not copied.
        for (const db::Field& f : *targetFields) {
            if (inSource.contains(f.name)) {
                names << db::quoteName(f.name);
                params << QStringLiteral("?%1").arg(names.size());
            }
        }
        columns_ = int(names.size());
        // The codes are compared as the original engine did, without regard
        // to case and width; each side's stored spellings are looked up
        // once, so that every statement can use the code's index.
        if (db::Error e = loadCodes(source, table, codeColumn, sourceCodes_); !e.ok())
            return e;
        if (db::Error e = loadCodes(target, table, codeColumn, targetCodes_); !e.ok())
            return e;
        // Delete and select share this condition. It matches one exact spelling, so copy runs them
        // once for each stored spelling of a code.
        const QString where = QStringLiteral(" WHERE %1 = ?1").arg(db::quoteName(codeColumn));
        auto remove =
            target.prepare(QStringLiteral("DELETE FROM %1").arg(db::quoteName(table)) + where);
        if (!remove)
            return remove.error();
        auto read = source.prepare(QStringLiteral("SELECT %1 FROM %2")
                                       .arg(names.join(QStringLiteral(", ")), db::quoteName(table)) +
                                   where + QStringLiteral(" ORDER BY rowid"));
        if (!read)
            return read.error();
        auto insert = target.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(db::quoteName(table), names.join(QStringLiteral(", ")),
                                              params.join(QStringLiteral(", "))));
        if (!insert)
            return insert.error();
        remove_ = std::move(*remove);
        read_ = std::move(*read);
        insert_ = std::move(*insert);
        return {};
    }

    // Answers from the codes in memory, not from the table. Codes copied earlier by this copier
    // count as present too.
    [[nodiscard]] bool inTarget(const QString& code) const
    {
        return targetCodes_.contains(text::foldForCompare(code));
    }

    // If the target holds a code as "A01" and "a01", both are deleted before the source's rows go
    // in. A code without rows in the source only loses its target rows, which is right for a table
    // that has no lines. An error returns at once with the work half done, so the caller must run
    // this inside something that can undo it.
    db::Error copy(const QString& code)
    {
        const QString key = text::foldForCompare(code);
        for (const QString& spelled : targetCodes_.value(key)) {
            remove_.reset();
            remove_.bind(1, spelled);
            if (const db::Error e = remove_.exec(); !e.ok())
                return e;
        }
        for (const QString& spelled : sourceCodes_.value(key)) {
            read_.reset();
            read_.bind(1, spelled);
            while (read_.next()) {
                insert_.reset();
                for (int i = 0; i < columns_; ++i)
                    insert_.bind(i + 1, read_.value(i));
                if (const db::Error e = insert_.exec(); !e.ok())
                    return e;
            }
            // The loop also ends when reading fails, so the error is checked here. It is taken
            // before the reset that frees the select for the next spelling.
            const db::Error e = read_.error();
            read_.reset();
            if (!e.ok())
                return e;
        }
        // From now on the target has the source's spellings. Should the same code come again,
        // these are the rows to delete, and without this line they would be doubled.
        targetCodes_.insert(key, sourceCodes_.value(key));
        return {};
    }

private:
    using Codes = QHash<QString, QStringList>;

    // One key can stand for several spellings: "A01" and "a01" fold to the same key and are both
    // kept in its list.
    static db::Error loadCodes(db::Database& database, const QString& table,
                               const QString& codeColumn, Codes& codes)
    {
        codes.clear();
        auto q = database.prepare(QStringLiteral("SELECT DISTINCT %1 FROM %2")
                                      .arg(db::quoteName(codeColumn), db::quoteName(table)));
        if (!q)
            return q.error();
        while (q->next()) {
            const QString code = q->text(0);
            codes[text::foldForCompare(code)].append(code);
        }
        return q->error();
    }

    db::Statement remove_;
    db::Statement read_;
    db::Statement insert_;
    int columns_ = 0;
    Codes sourceCodes_;
    Codes targetCodes_;
};

// The copiers of one kind: the title rows and, for operating-cost tables,
// their lines.
struct ItemCopier
{
    RowCopier title;
    RowCopier data;
    bool withData = false;

    // Without a data table the second copier stays unprepared, and withData keeps copy from using
    // it.
    db::Error prepare(db::Database& source, db::Database& target, bool unten)
    {
        const Kind& k = kindOf(unten);
        withData = !k.data.isEmpty();
        if (db::Error e = title.prepare(source, target, k.title, k.codeColumn); !e.ok())
            return e;
        return withData ? data.prepare(source, target, k.data, k.codeColumn) : db::Error{};
    }

    // The title and its lines go in as one item of the group, whole or not
    // at all.
    qint32 copy(db::GroupedWrite& group, const QString& code, QString& errorText)
    {
        // The lines are copied only after the title went in without error, and the first error
        // becomes the result of the item.
        const db::Error e = group.item([&] {
            db::Error error = title.copy(code);
            if (error.ok() && withData)
                error = data.copy(code);
            return error;
        });
        errorText = e.text;
        return e.number;
    }
};

} // namespace

UntenSonryoMerge::UntenSonryoMerge(QString sourcePath, QString targetPath)
    : sourcePath_(std::move(sourcePath)), targetPath_(std::move(targetPath))
{
}

// Both lists are emptied first, so entries and ticks of an earlier read are gone even if this one
// fails. For kind 3 the tables of both kinds must be readable, and one empty list fails the whole
// read.
qint32 UntenSonryoMerge::Read(int kind, QString& message)
{
    message.clear();
    untens_.clear();
    sonryos_.clear();
    db::Database source;
    QString text;
    db::Reads reads;
    if (kind == 1 || kind == 3)
        reads += readsOf(true);
    if (kind == 2 || kind == 3)
        reads += readsOf(false);
    db::Error e;
    // The result of opening is put into a db::Error so that opening and reading share the failure
    // message below.
    e.number = jktdb::openUntrusted(sourcePath_, reads, source, &text);
    e.text = text;
    if (e.ok() && (kind == 1 || kind == 3))
        e = readList(source, true, untens_);
    if (e.ok() && (kind == 2 || kind == 3))
        e = readList(source, false, sonryos_);
    if (!e.ok()) {
        message = failure(QStringLiteral("併合元のデータが読み込めません"), e.number, e.text);
        return e.number;
    }
    return 0;
}

// Replaces an existing item without asking; the question belongs to runList. Success is known only
// after the commit, whose error is returned like one from the copy.
qint32 UntenSonryoMerge::CopyItem(db::Database& source, db::Database& target, bool unten,
                                  const QString& code, QString& errorText)
{
    ItemCopier copier;
    if (const db::Error e = copier.prepare(source, target, unten); !e.ok()) {
        errorText = e.text;
        return e.number;
    }
    db::GroupedWrite group(target);
    if (const qint32 e = copier.copy(group, code, errorText); e != 0)
        return e;
    const db::Error e = group.commit();
    errorText = e.text;
    return e.number;
}

// Copies the ticked entries of one kind. askDue and done belong to the caller and carry on from
// one kind to the next.
UntenSonryoMerge::Outcome UntenSonryoMerge::runList(bool unten, bool& askDue, qsizetype& done,
                                                    qsizetype total, const QString& caption)
{
    const Kind& k = kindOf(unten);
    QList<Entry>& entries = unten ? untens_ : sonryos_;
    // The message is shown here, so a caller that gets Stopped has nothing more to report.
    const auto stop = [&caption](const QString& line, qint32 number, const QString& text) {
        MsgBox(failure(line, number, text), vbCritical, caption);
        return Outcome::Stopped;
    };
    db::Database source;
    db::Database target;
    QString text;
    if (const qint32 e = jktdb::openUntrusted(sourcePath_, readsOf(unten), source, &text); e != 0)
        return stop(QStringLiteral("併合元のデータベースが開けません"), e, text);
    if (const qint32 e = jktdb::open(targetPath_, target, &text); e != 0)
        return stop(QStringLiteral("併合先のデータベースが開けません"), e, text);
    // The journal file stays from one group to the next rather than being
    // made and removed for each.
    const db::KeptJournal kept = target.keepJournal();
    // Preparing reads the existing codes of both sides, which is why a failure here is reported as
    // one of checking the existing data.
    ItemCopier copier;
    if (const db::Error e = copier.prepare(source, target, unten); !e.ok())
        return stop(QStringLiteral("既存データチェック中にエラーが発生しました"), e.number, e.text);
    const QString failed = k.kindName + QStringLiteral("併合中にエラーが発生しました");
    // A stop, a refusal or an error keeps the items copied before it: the
    // group is committed before any message and when it goes.
    db::GroupedWrite group(target);
    for (Entry& entry : entries) {
        if (!entry.ticked || entry.copied)
            continue;
        const bool found = copier.title.inTarget(entry.code);
        if (found && askDue) {
            // Nothing is left uncommitted while the question waits for an answer. If this commit
            // fails, the question is not asked at all.
            if (const db::Error e = group.commit(); !e.ok())
                return stop(failed, e.number, e.text);
            const QString question = k.kindName + kCrLf2 + QStringLiteral("    ") + entry.code +
                                     QStringLiteral("：") + entry.meisyo + kCrLf2 +
                                     QStringLiteral("は既に存在します。上書きして継続しますか？");
            if (MsgBox(question, vbExclamation | vbYesNo, caption) != vbYes)
                return Outcome::Refused;
        }
        // One yes holds for the rest of the run. If the second, fifth and seventh items exist,
        // only the second is asked about, and existing items of the other kind are then
        // overwritten without a question too.
        if (found)
            askDue = false;
        // The items before the failed one are still committed. The result of that commit is
        // dropped because the copy error is the one to show.
        if (const qint32 e = copier.copy(group, entry.code, text); e != 0) {
            (void)group.commit();
            return stop(failed, e, text);
        }
        // Only the progress callback uses done, so it advances only when one is set.
        entry.copied = true;
        if (progress)
            progress(++done, total);
    }
    // Stores the items still waiting in the group. Only if this succeeds does the list count as
    // done.
    if (const db::Error e = group.commit(); !e.ok())
        return stop(failed, e.number, e.text);
    return Outcome::Done;
}

// The total counts only ticks of the kinds being run. With kind 3, four ticked tables and two
// ticked records give 6, and progress goes from 1 to 4 in the first list and on to 6 in the
// second.
bool UntenSonryoMerge::Run(int kind, const QString& caption)
{
    const bool withUnten = kind != 2;
    const bool withSonryo = kind == 2 || kind == 3;
    qsizetype total = 0;
    for (const Entry& e : untens_)
        total += withUnten && e.ticked ? 1 : 0;
    for (const Entry& e : sonryos_)
        total += withSonryo && e.ticked ? 1 : 0;
    // Clears both lists, including the one that this kind did not run.
    const auto clearMarks = [this] {
        for (QList<Entry>* list : {&untens_, &sonryos_}) {
            for (Entry& e : *list) {
                e.ticked = false;
                e.copied = false;
            }
        }
    };
    if (total == 0) {
        MsgBox(QStringLiteral("併合対象が選択されていません"), vbCritical, caption);
        return false;
    }
    // A no ends here before anything is opened, and the ticks stay as they were set.
    if (MsgBox(QStringLiteral("併合しますか"), vbQuestion | vbYesNo, caption) != vbYes)
        return false;
    bool askDue = true;
    qsizetype done = 0;
    Outcome outcome = Outcome::Done;
    if (withUnten)
        outcome = runList(true, askDue, done, total, caption);
    // The second list runs only after the first was finished. A refusal or an error there leaves
    // the machine-loss records untouched.
    if (outcome == Outcome::Done && withSonryo)
        outcome = runList(false, askDue, done, total, caption);
    // After a stop the message has already been shown, and a refusal ends without one.
    if (outcome == Outcome::Done)
        MsgBox(QStringLiteral("終了しました"), vbInformation, caption);
    clearMarks();
    return outcome == Outcome::Done;
}
