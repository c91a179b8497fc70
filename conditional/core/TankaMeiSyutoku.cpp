/*
 * Brings the stored names of used unit prices in line with their sources. Run reads three sources
 * into hash maps keyed by folded code and closes the two read-only databases. It then opens one
 * transaction on Tan.jkd, loads both target tables into lists and walks them, choices first. The
 * first letter of a code picks the map, and only rows whose texts differ are written. The whole
 * run commits together or is rolled back on a cancel or an error, and MessageOf turns the outcome
 * into what the window shows.
 */
#include "conditional/core/TankaMeiSyutoku.h"

#include "base/core/VrkDBIO.h"
#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "platform/text/TextCompare.h"

#include <QHash>
#include <QList>

namespace TankaMeiSyutoku {
namespace {

// The texts that are compared and written together. For choice rows tani stays empty, because
// their table is read without a unit.
struct Names
{
    QString meisyo;
    QString kikaku;
    QString tani;
};

// Codes compare as the stored engine compared them: without regard to case
// and width. The first row of a code wins.
using Source = QHash<QString, Names>;

// The SQL must deliver code, name, specification and unit in this order. The error returned at the
// end tells a read that broke off from one that reached its last row.
db::Error loadSource(db::Database& database, const QString& sql, Source& source)
{
    auto query = database.prepare(sql);
    if (!query)
        return query.error();
    while (query->next()) {
        const QString key = text::foldForCompare(query->text(0));
        if (!source.contains(key))
            source.insert(key, {query->text(1), query->text(2), query->text(3)});
    }
    return query->error();
}

// A row is addressed by its rowid, not its code, so several rows with the same code are each
// compared and updated on their own.
struct Target
{
    qint64 rowid = 0;
    QString code;
    Names names;
};

// withUnit must match the SQL: only then is a fifth column read.
db::Error loadTarget(db::Database& database, const QString& sql, bool withUnit,
                     QList<Target>& rows)
{
    auto query = database.prepare(sql);
    if (!query)
        return query.error();
    while (query->next()) {
        Target row;
        row.rowid = query->integer(0);
        row.code = query->text(1);
        row.names.meisyo = query->text(2);
        row.names.kikaku = query->text(3);
        if (withUnit)
            row.names.tani = query->text(4);
        rows.append(row);
    }
    return query->error();
}

db::Result<db::Database> openSource(const QString& folder, const QString& name)
{
    return db::Database::openReadOnly(folder + u'/' + name, VrkDBIO::SharedConnect());
}

} // namespace

Outcome Run(const Folders& folders, const Progress& progress)
{
    Outcome outcome;
    db::Database jkd;
    QString description;
    auto seko = openSource(folders.sekotan, QStringLiteral("Tan.std"));
    auto ktd = openSource(folders.kisotan, QStringLiteral("Tan.ktd"));
    // Tan.jkd is opened only when both sources are open, so description has a text only if that
    // last step was reached. The error shown is that of the first database that failed.
    if (!seko || !ktd || VrkDBIO::OpenDB(11, folders.corvan, {}, jkd, description) != 0) {
        outcome.code = 1;
        outcome.text = QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽｴﾗｰ");
        outcome.errorText = !seko ? seko.error().text : !ktd ? ktd.error().text : description;
        return outcome;
    }

    Source construction, basic, operation;
    QList<Target> choices, rows;
    db::Error error = loadSource(*seko,
                                 QStringLiteral("SELECT コード, 名称, 規格, 単位 FROM D_施工単価H "
                                                "WHERE 単価管理番号 = 0"),
                                 construction);
    // Each load runs only if the one before succeeded, so error keeps the first failure.
    if (error.ok())
        error = loadSource(*ktd,
                           QStringLiteral("SELECT コード, 名称, 規格, 単位 FROM D_基礎単価 "
                                          "WHERE 単価管理番号 = 0"),
                           basic);
    if (error.ok())
        error = loadSource(jkd,
                           QStringLiteral("SELECT 基本運転コード, 名称, 規格, 単位 FROM 基本運転タイトル "
                                          "ORDER BY rowid"),
                           operation);
    // The names are in memory by now, so the two sources are no longer needed, whether or not the
    // loads succeeded.
    seko->close();
    ktd->close();

    // A failed load is passed on as a failed transaction, so both cases leave through the same
    // return and nothing has been written.
    auto transaction = error.ok() ? jkd.transaction() : db::Result<db::Transaction>(error);
    if (!transaction) {
        outcome.code = transaction.error().number;
        outcome.text = QStringLiteral("ｴﾗｰが発生しました");
        outcome.errorText = transaction.error().text;
        return outcome;
    }
    // Both lists are read to their end before the first update, so no select is still running on a
    // table while its rows change.
    error = loadTarget(jkd,
                       QStringLiteral("SELECT rowid, 単価コード, 名称, 規格 FROM 条件単価表単価選択 "
                                      "ORDER BY rowid"),
                       false, choices);
    if (error.ok())
        error = loadTarget(jkd,
                           QStringLiteral("SELECT rowid, 単価コード, 名称, 規格, 単位 FROM 条件単価表明細 "
                                          "ORDER BY rowid"),
                           true, rows);
    auto updateChoice = jkd.prepare(
        QStringLiteral("UPDATE 条件単価表単価選択 SET 名称 = ?1, 規格 = ?2 WHERE rowid = ?3"));
    auto updateRow = jkd.prepare(
        QStringLiteral("UPDATE 条件単価表明細 SET 名称 = ?1, 規格 = ?2, 単位 = ?3 WHERE rowid = ?4"));
    db::Error lastError = error;
    if (lastError.ok() && !updateChoice)
        lastError = updateChoice.error();
    if (lastError.ok() && !updateRow)
        lastError = updateRow.error();

    const qint64 total = choices.size() + rows.size();
    qint64 count = 0;
    // For example, "q012" goes to the operating-cost map, while "R100" lies between the ranges and
    // gets no source, so its row is left as it is.
    const auto sourceOf = [&](const QString& code) -> const Source* {
        if (code.isEmpty())
            return nullptr;
        const QChar first = code.at(0).toUpper();
        if (first >= u'A' && first <= u'P')
            return &construction;
        if (first >= u'S' && first <= u'Z')
            return &basic;
        if (first == u'Q')
            return &operation;
        return nullptr;
    };
    // Counts the row before it is handled and returns true only on a cancel. With 25 rows progress
    // is called at 10 and 20; without a callback the run cannot be cancelled.
    const auto step = [&]() {
        ++count;
        return count % 10 == 0 && progress && progress(count, total);
    };
    // Returns false only for a cancel. A failed write is reported through lastError instead, so
    // the caller has to look at both.
    const auto walk = [&](const QList<Target>& list, bool withUnit, db::Statement& update) {
        for (const Target& row : list) {
            if (step())
                return false;
            const Source* source = sourceOf(row.code);
            if (!source)
                continue;
            const auto found = source->constFind(text::foldForCompare(row.code));
            if (found == source->constEnd())
                continue;
            const Names& n = *found;
            // This comparison is exact, unlike the one for codes: a name that differs only in case
            // or width is rewritten.
            const bool differs = n.meisyo != row.names.meisyo || n.kikaku != row.names.kikaku ||
                                 (withUnit && n.tani != row.names.tani);
            // After a failed write nothing more is written: the engine may
            // have ended the transaction on it, and a later statement would
            // then commit on its own.
            if (!differs || !lastError.ok())
                continue;
            update.reset();
            update.bind(1, n.meisyo);
            update.bind(2, n.kikaku);
            // The rowid is the last parameter of either statement, which is ?4 with the unit and
            // ?3 without it.
            if (withUnit) {
                update.bind(3, n.tani);
                update.bind(4, row.rowid);
            } else {
                update.bind(3, row.rowid);
            }
            // A failed row is remembered and the walk goes on to its end,
            // where the whole run is rolled back.
            if (const db::Error e = update.exec(); !e.ok())
                lastError = e;
            else
                ++outcome.changedRows;
        }
        return true;
    };

    // The count runs on from the first list into the second: 30 choices and 50 rows give a total
    // of 80, and the second walk begins at 31. A cancel in the first walk skips the second, and it
    // is reported as a cancel even if a write had failed before.
    if (lastError.ok()) {
        if (!walk(choices, false, *updateChoice) || !walk(rows, true, *updateRow)) {
            (void)transaction->rollback();
            outcome.code = 0;
            outcome.text = QStringLiteral("キャンセルされました");
            outcome.changedRows = 0;
            return outcome;
        }
    }
    // A failing commit is handled like a failed row: rollback, the error's number and text, and no
    // changed rows.
    if (lastError.ok())
        lastError = transaction->commit();
    if (!lastError.ok()) {
        (void)transaction->rollback();
        outcome.code = lastError.number;
        outcome.text = QStringLiteral("ｴﾗｰが発生しました");
        outcome.errorText = lastError.text;
        outcome.changedRows = 0;
        return outcome;
    }
    outcome.code = -1;
    outcome.text = QStringLiteral("正常終了しました");
    return outcome;
}

// Only a committed or cancelled run shows its text alone. Any other code gets the critical icon
// and the error text on a second line.
QString MessageOf(const Outcome& outcome, int& style)
{
    if (outcome.code == -1 || outcome.code == 0) {
        style = vbInformation;
        return outcome.text;
    }
    style = vbCritical;
    return outcome.text + QStringLiteral("\r\n") + outcome.errorText;
}

} // namespace TankaMeiSyutoku
