/*
 * Writes basic and construction unit prices back after editing, tells whether codes are still in
 * use, and deletes them. Both save functions tidy the code, then refuse a taken code and write
 * inside one transaction, whose lambda returns 0 or the error that becomes the call's result.
 * FindUsed only reads and DeleteCodes does not consult it, so a caller has to ask FindUsed first.
 * The helpers hand errors on as a number with its text in msg.
 */
#include "pricelib/ui/ExploreEditing.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/IF_VRK.h"
#include "pricelib/core/TanRecordSupport.h"
#include "pricelib/core/VrkSqlFunc.h"

#include <vector>

namespace ExploreEditing {

namespace support = TanRecordSupport;

namespace {

// The name under which the basic database is attached to db1. SaveSekou attaches and detaches by
// it and propagateKubun puts it before the table name, so all three must agree.
const QString KisoSchema = QStringLiteral("explorer_kt");

// A duplicate code refused before anything is written, with the engine's own
// number and text, so the editors' callers report it as they report a key
// the database refused.
int duplicate(QString& msg)
{
    msg = QStringLiteral("インデックス、主キー、またはリレーションシップで値が重複しているので、"
                         "テーブルを変更できませんでした。");
    return db::DuplicateKey;
}

// 1 when the current price of the code exists, 0 when not, else the error.
int currentExists(db::Database& database, const QString& table, const QString& code,
                  QString& msg)
{
    auto query = database.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE \"単価管理番号\" = 0 "
                                                 "AND \"コード\" = ?1 LIMIT 1")
                                      .arg(table));
    if (!query)
        return -support::fail(query.error(), msg);
    query->bind(1, code);
    if (query->next())
        return 1;
    // next() is false both when there is no row and when the read failed; only error() tells them
    // apart.
    if (!query->error().ok())
        return -support::fail(query->error(), msg);
    return 0;
}

using support::inTransaction;

// Writes each row's 区分 into the current price the row names.
int propagateKubun(db::Database& db1, const CSekou& dat, bool withKiso, QString& msg)
{
    const QString sekou = QStringLiteral("UPDATE \"D_施工単価H\" SET \"分類\" = ?1 "
                                         "WHERE \"単価管理番号\" = 0 AND \"コード\" = ?2");
    const QString kiso = QStringLiteral("UPDATE %1.\"D_基礎単価\" SET \"分類\" = ?1 "
                                        "WHERE \"単価管理番号\" = 0 AND \"コード\" = ?2")
                             .arg(db::quoteName(KisoSchema));
    for (const CGyo& row : dat.gyo) {
        const int kind = IF_VRK::GetCodeKind(row.CODE);
        // Rows whose code is neither basic (1) nor construction (2) have no price to update.
        if (kind != 1 && kind != 2)
            continue;
        // Without the attached database the schema named in the basic statement does not exist, so
        // these rows must be passed over.
        if (kind == 1 && !withKiso)
            continue;
        const db::Error error = db1.execute(kind == 1 ? kiso : sekou, {row.Kubun, row.CODE});
        if (!error.ok())
            return support::fail(error, msg);
    }
    return 0;
}

} // namespace

int SaveKiso(db::Database& db0, CKisotan& dat, const QString& originalCode, SaveMode mode,
             QString& msg)
{
    msg.clear();
    dat.setDb(&db0);
    dat.KanriNo = 0;
    // Normalised before any comparison or lookup: " a10 " edited from "A10" becomes "A10" and
    // counts as unchanged. dat keeps the tidied code even if the save fails.
    dat.CODE = dat.CODE.trimmed().toUpper();
    if (dat.CODE.isEmpty())
        return -1;
    const int rc = inTransaction(db0, msg, [&] {
        if (mode != SaveMode::Edit) {
            const int exists = currentExists(db0, QStringLiteral("\"D_基礎単価\""), dat.CODE, msg);
            if (exists != 0)
                return exists == 1 ? duplicate(msg) : -exists;
            const int added = dat.Add();
            msg = dat.msg;
            return added;
        }
        // Checked only when the code changes; otherwise the price would find its own record and be
        // refused as a duplicate.
        if (dat.CODE != originalCode) {
            const int exists = currentExists(db0, QStringLiteral("\"D_基礎単価\""), dat.CODE, msg);
            if (exists != 0)
                return exists == 1 ? duplicate(msg) : -exists;
        }
        // The record read is the current one of the original code; Update
        // writes over exactly that key.
        const int found = dat.QueryCode(originalCode, 0);
        if (found != 0) {
            msg = dat.msg;
            return found;
        }
        const int updated = dat.Update();
        msg = dat.msg;
        dat.rs.close();
        return updated;
    });
    return rc;
}

int SaveSekou(db::Database& db1, CSekou& dat, const QString& originalCode, SaveMode mode,
              const QString& kisoPath, const QString& kisoConnect, QString& msg)
{
    msg.clear();
    dat.setDb(&db1);
    dat.KanriNo = 0;
    dat.CODE = dat.CODE.trimmed().toUpper();
    if (dat.CODE.isEmpty())
        return -1;
    // A new price leaves the 分類 of the prices its rows name alone; only an edit or a copy passes
    // it on.
    const bool propagate = mode != SaveMode::New;
    const bool withKiso = propagate && !kisoPath.isEmpty();
    // The basic database joins the transaction of db1, so the whole save is
    // written or nothing of it; an attach cannot begin inside a transaction.
    if (withKiso) {
        const db::Error error = db1.attach(kisoPath, KisoSchema, kisoConnect);
        if (!error.ok())
            return support::fail(error, msg);
    }
    const int rc = inTransaction(db1, msg, [&] {
        const QString table = QStringLiteral("\"D_施工単価H\"");
        int rc = 0;
        // An edit that keeps its code skips this check, since its own header would be found.
        if (mode != SaveMode::Edit || dat.CODE != originalCode) {
            const int exists = currentExists(db1, table, dat.CODE, msg);
            if (exists != 0)
                return exists == 1 ? duplicate(msg) : -exists;
        }
        // Three cases: S1 edited into S2 deletes S1 and inserts S2, S1 edited in place is
        // replaced, and a copy or new price is inserted with its source left alone.
        if (mode == SaveMode::Edit && dat.CODE != originalCode) {
            // The header and its rows leave the old code together.
            rc = VrkSqlFunc::DeleteSekou(db1, 0, originalCode, msg);
            if (rc == 0)
                rc = VrkSqlFunc::WriteSekou(db1, dat, VrkSqlFunc::SekouWrite::Insert, msg);
        } else {
            rc = VrkSqlFunc::WriteSekou(db1, dat,
                                        mode == SaveMode::Edit ? VrkSqlFunc::SekouWrite::Replace
                                                               : VrkSqlFunc::SekouWrite::Insert,
                                        msg);
        }
        // Inside the transaction, so a failure here also undoes the header and rows just written.
        if (rc == 0 && propagate)
            rc = propagateKubun(db1, dat, withKiso, msg);
        return rc;
    });
    // Runs after success and failure alike, once the transaction has ended, because SQLite can't
    // detach a database in the middle of one. Its result is dropped so that the save's own result
    // is reported.
    if (withKiso)
        (void)db1.detach(KisoSchema);
    return rc;
}

int FindUsed(db::Database& db3, db::Database& db1, db::Database& own, int kind,
             const QStringList& codes, QString& usedCode, QString& msg)
{
    msg.clear();
    usedCode.clear();
    QStringList checks;
    for (const char* table : {"条件単価表明細", "基本運転データ", "条件単価表単価選択",
                              "条件単価表運転単価"}) {
        checks.append(QStringLiteral("SELECT 1 FROM %1 WHERE \"単価コード\" = ?1 LIMIT 1")
                          .arg(db::quoteName(QString::fromUtf8(table))));
    }
    // コード is the price a row refers to, 親コード the price that owns the row. Deleting S1 and S2
    // together while S1 has a current row naming S2 therefore still reports S2 as used.
    const QString rows = QStringLiteral("SELECT 1 FROM \"D_施工単価G\" WHERE \"単価管理番号\" = 0 "
                                        "AND \"コード\" = ?1 LIMIT 1");
    const QString table = kind == 1 ? QStringLiteral("D_基礎単価") : QStringLiteral("D_施工単価H");
    // Holds either an error or a yes/no: !flagged means the lookup failed, *flagged whether the
    // column exists. A table without the column just goes without the flag check.
    const auto flagged = own.hasField(table, QStringLiteral("使用フラグ"));
    if (!flagged)
        return support::fail(flagged.error(), msg);
    const QString flag = QStringLiteral("SELECT 1 FROM %1 WHERE \"単価管理番号\" = 0 AND "
                                        "\"コード\" = ?1 AND \"使用フラグ\" <> 0 LIMIT 1")
                             .arg(db::quoteName(table));

    // Each check is prepared once and run again for every code, in the
    // order the checks are made: the conditional tables, the construction
    // rows, the price's own used flag.
    std::vector<db::Statement> queries;
    const auto prepare = [&queries, &msg](db::Database& database, const QString& sql) {
        auto query = database.prepare(sql);
        if (!query)
            return support::fail(query.error(), msg);
        queries.push_back(std::move(*query));
        return 0;
    };
    for (const QString& sql : checks) {
        if (const int rc = prepare(db3, sql); rc != 0)
            return rc;
    }
    if (const int rc = prepare(db1, rows); rc != 0)
        return rc;
    if (*flagged) {
        if (const int rc = prepare(own, flag); rc != 0)
            return rc;
    }
    // Codes form the outer loop, so the first used code in the caller's order is reported,
    // whichever check finds it. The result is 0 whether or not one is found; usedCode makes the
    // difference.
    for (const QString& code : codes) {
        for (db::Statement& query : queries) {
            query.reset();
            query.bind(1, code);
            const bool found = query.next();
            if (!found && !query.error().ok())
                return support::fail(query.error(), msg);
            if (found) {
                usedCode = code;
                return 0;
            }
        }
    }
    return 0;
}

int DeleteCodes(db::Database& database, int kind, const QStringList& codes, QString& msg)
{
    msg.clear();
    if (kind != 1 && kind != 2)
        return -1;
    return inTransaction(database, msg, [&] {
        // Neither condition names 単価管理番号, which is how past generations go too. Each statement
        // runs for all codes before the next one starts; an empty list deletes nothing and gives
        // 0.
        const QStringList statements =
            kind == 1 ? QStringList{QStringLiteral("DELETE FROM \"D_基礎単価\" WHERE \"コード\" = ?1")}
                      : QStringList{QStringLiteral("DELETE FROM \"D_施工単価H\" WHERE \"コード\" = ?1"),
                                    QStringLiteral("DELETE FROM \"D_施工単価G\" WHERE \"親コード\" = ?1")};
        for (const QString& sql : statements) {
            auto statement = database.prepare(sql);
            if (!statement)
                return support::fail(statement.error(), msg);
            for (const QString& code : codes) {
                statement->bind(1, code);
                const db::Error error = statement->exec();
                if (!error.ok())
                    return support::fail(error, msg);
            }
        }
        return 0;
    });
}

} // namespace ExploreEditing
