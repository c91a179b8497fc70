/*
 * Marks the unit prices in use by gathering their codes in a temporary table and turning that
 * table into flags. LoadSets fills currentTitle and others by comparing folders; ApplyFlags looks
 * the chosen titles up in others, so LoadSets has to run first when other sets are wanted.
 * ApplyFlags reads the codes of the conditional databases into memory, attaches the basic database
 * to the construction connection, then clears, expands and sets within one transaction. A failure
 * that ends ApplyFlags goes through failed, which reports it and yields false.
 */
#include "pricelib/ui/SFlagRun.h"

#include "base/core/CFolTbl.h"
#include "base/core/VrkFolTblFile.h"
#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "platform/paths/Paths.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString RunTitle = QStringLiteral("使用ﾌﾗｸﾞ付与");

// Sets are told apart by the folders they name, whatever way a path spells
// one: a link, "..", a trailing "/".
QString canonicalFolder(const QString& folder)
{
    const QFileInfo info(folder);
    // canonicalFilePath is empty for a path that does not exist; such a folder is compared by its
    // cleaned absolute path instead.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString folderOf(const db::Database* database)
{
    return database ? canonicalFolder(QFileInfo(database->path()).absolutePath()) : QString();
}

// The four tables of a conditional database that name unit prices.
constexpr const char16_t* CodeTables[] = {u"条件単価表明細", u"基本運転データ",
                                          u"条件単価表単価選択", u"条件単価表運転単価"};

// Appends to codes and leaves what is already there. DISTINCT works within one table, so a code
// named by two tables comes twice; the temporary table's primary key merges them later.
db::Error readCodes(db::Database& database, QStringList& codes)
{
    for (const char16_t* table : CodeTables) {
        auto query = database.prepare(QStringLiteral("SELECT DISTINCT \"単価コード\" FROM %1")
                                          .arg(db::quoteName(QString::fromUtf16(table))));
        if (!query)
            return query.error();
        while (query->next())
            codes.append(query->text(0));
        // next() returns false both at the end and on an error, so the error is asked for after
        // the loop.
        if (!query->error().ok())
            return query->error();
    }
    return {};
}

bool failed(const QString& text, const QString& title)
{
    MsgBox(text, vbCritical, title);
    MsgBox(QStringLiteral("使用ﾌﾗｸﾞ付与に失敗しました"), vbCritical, RunTitle);
    return false;
}

// Detaches the basic database from the construction connection on every
// path, after the transaction has ended.
struct Attached
{
    db::Database* database = nullptr;
    ~Attached()
    {
        if (database)
            (void)database->detach(QStringLiteral("kiso"));
    }
};

} // namespace

bool SFlagRun::LoadSets()
{
    currentTitle.clear();
    others.clear();
    const QString corvan = folderOf(db3);
    const QString sekotan = folderOf(db1);
    const QString kisotan = folderOf(db0);
    bool matched = false;
    if (QFileInfo::exists(Tinf)) {
        CFolTbl table;
        const text::FileResult read = VrkFolTblFile::Read(Tinf, table);
        if (!read.ok())
            MsgBox(QStringLiteral("テーブル名が不正です"), vbCritical,
                   QStringLiteral("設定単価名の取得"));
        for (const CFolTblRec& rec : table.gyo) {
            if (canonicalFolder(rec.sekotanfol) != sekotan ||
                canonicalFolder(rec.kisotanfol) != kisotan)
                continue;
            matched = true;
            if (canonicalFolder(rec.corvanfol) == corvan)
                currentTitle = rec.Title;
            else
                others.append({rec.Title, rec.corvanfol});
        }
    }
    if (!matched) {
        MsgBox(QStringLiteral("設定単価が有りません"), vbCritical, RunTitle);
        return false;
    }
    return true;
}

bool SFlagRun::ApplyFlags(bool current, const QStringList& titles,
                          const std::function<void(int, int)>& step)
{
    gathered_ = 0;
    if (!db0 || !db1)
        return failed(QStringLiteral("データベースが開かれていません"), RunTitle);
    // Four fixed steps (codes read, flags cleared, flags set, commit) plus one for each level
    // followed: with sTandep 3 the total is 4 + 2 = 6, and with 1 or less it is 4.
    const int total = 4 + std::max(0, sTandep - 1);
    int done = 0;
    const auto progress = [&] {
        if (step)
            step(++done, total);
    };

    // The used-flag field is added where an older file lacks it; this
    // changes no flag.
    {
        CSekou sekou;
        sekou.setDb(db1);
        if (sekou.OpenTable() != 0)
            return failed(sekou.msg, QStringLiteral("DB更新処理"));
        CKisotan kiso;
        kiso.setDb(db0);
        if (kiso.OpenTable() != 0)
            return failed(kiso.msg, QStringLiteral("DB更新処理"));
    }

    // The codes the conditional tables name, read before anything changes.
    QStringList codes;
    int taken = 0;
    if (current && db3) {
        const db::Error error = readCodes(*db3, codes);
        if (!error.ok())
            return failed(error.text, QStringLiteral("使用している単価ｺｰﾄﾞ"));
        ++taken;
    }
    for (const QString& title : titles) {
        const auto set = std::find_if(others.cbegin(), others.cend(),
                                      [&](const OtherSet& s) { return s.title == title; });
        if (set == others.cend())
            continue;
        auto other = db::Database::openReadOnly(
            paths::locateFixedName(set->corvanfol, QStringLiteral("Tan.jkd")),
            QStringLiteral(";pwd=") + pass);
        if (!other) {
            // A set that cannot be opened is named and skipped, while a read error in an opened
            // one ends the run.
            MsgBox(title + QStringLiteral("が見つかりません"), vbCritical,
                   QStringLiteral("条件単価検索"));
            continue;
        }
        const db::Error error = readCodes(*other, codes);
        if (!error.ok())
            return failed(error.text, QStringLiteral("使用している単価ｺｰﾄﾞ"));
        ++taken;
    }
    progress();
    // Without this stop, a run with no source would clear the flags and set none.
    if (taken == 0)
        return failed(QStringLiteral("対象となる条件単価が開けません"), RunTitle);

    // One connection changes both files, so that one commit sets every flag
    // or none.
    Attached attached;
    if (db::Error error = db1->attach(db0->path(), QStringLiteral("kiso"),
                                      QStringLiteral(";pwd=") + pass);
        !error.ok())
        return failed(error.text, QStringLiteral("DB更新処理"));
    // Set once the attach has succeeded, so that a failed attach is not followed by a detach.
    attached.database = db1;
    // Declared after attached, so it is destroyed first: SQLite refuses to detach a database while
    // a transaction is using it.
    auto transaction = db1->transaction();
    if (!transaction)
        return failed(transaction.error().text, QStringLiteral("DB更新処理"));

    const auto run = [&](const QString& sql, const QVariantList& values = {}) {
        return db1->execute(sql, values);
    };
    // A temp table lives as long as its connection, so one left from an earlier run would make the
    // CREATE fail.
    db::Error error = run(QStringLiteral("DROP TABLE IF EXISTS temp.\"使用単価\""));
    if (error.ok())
        error = run(QStringLiteral("CREATE TEMP TABLE \"使用単価\" "
                                   "(\"単価コード\" TEXT PRIMARY KEY, \"チェック\" TEXT)"));
    if (error.ok())
        error = run(QStringLiteral("UPDATE main.\"D_施工単価H\" SET \"使用フラグ\" = 0"));
    if (error.ok())
        error = run(QStringLiteral("UPDATE kiso.\"D_基礎単価\" SET \"使用フラグ\" = 0"));
    if (!error.ok())
        return failed(error.text, QStringLiteral("DB更新処理"));
    progress();

    {
        auto insert = db1->prepare(
            QStringLiteral("INSERT OR IGNORE INTO temp.\"使用単価\" (\"単価コード\") VALUES (?1)"));
        if (!insert)
            return failed(insert.error().text, QStringLiteral("使用している単価ｺｰﾄﾞ"));
        for (const QString& code : codes) {
            if (code.isEmpty())
                continue;
            insert->reset();
            insert->bind(1, code);
            if (!insert->exec().ok())
                return failed(insert->error().text, QStringLiteral("使用している単価ｺｰﾄﾞ"));
        }
    }

    // Each level adds the rows of the construction unit prices not yet
    // followed, in every price version; a code is followed once.
    for (int level = 1; level < sTandep; ++level) {
        // チェック is NULL for a new code, '2' while its rows are being read and '1' when done; ifnull
        // is needed because NULL <> '1' is not true in SQL. Say A1 has rows B1 and S5: the first
        // pass turns A1 to '2', inserts B1 and S5 and turns A1 to '1'; the second follows B1. S5
        // does not begin with A to P and is never followed. A code met again is ignored and keeps
        // its '1', so a loop of codes ends.
        error = run(QStringLiteral("UPDATE temp.\"使用単価\" SET \"チェック\" = '2' "
                                   "WHERE \"単価コード\" GLOB '[A-P]*' "
                                   "AND ifnull(\"チェック\", '0') <> '1'"));
        if (error.ok())
            error = run(QStringLiteral(
                "INSERT OR IGNORE INTO temp.\"使用単価\" (\"単価コード\") "
                "SELECT DISTINCT g.\"コード\" FROM main.\"D_施工単価G\" AS g "
                "WHERE g.\"コード\" IS NOT NULL AND g.\"コード\" <> '' AND g.\"親コード\" IN "
                "(SELECT \"単価コード\" FROM temp.\"使用単価\" WHERE \"チェック\" = '2')"));
        if (error.ok())
            error = run(QStringLiteral(
                "UPDATE temp.\"使用単価\" SET \"チェック\" = '1' WHERE \"チェック\" = '2'"));
        if (!error.ok())
            return failed(error.text, QStringLiteral("失敗施工単価行サーチ"));
        progress();
    }

    // The first letter picks the table: A to P for construction prices, S to Z for basic ones.
    // GLOB tells capitals from small letters, and a code with another first letter sets no flag.
    error = run(QStringLiteral("UPDATE main.\"D_施工単価H\" SET \"使用フラグ\" = 1 "
                               "WHERE \"コード\" IN (SELECT \"単価コード\" FROM temp.\"使用単価\" "
                               "WHERE \"単価コード\" GLOB '[A-P]*')"));
    if (!error.ok())
        return failed(error.text, QStringLiteral("施工単価の使用ﾌﾗｸﾞ付与"));
    error = run(QStringLiteral("UPDATE kiso.\"D_基礎単価\" SET \"使用フラグ\" = 1 "
                               "WHERE \"コード\" IN (SELECT \"単価コード\" FROM temp.\"使用単価\" "
                               "WHERE \"単価コード\" GLOB '[S-Z]*')"));
    if (!error.ok())
        return failed(error.text, QStringLiteral("基礎単価の使用ﾌﾗｸﾞ付与"));
    progress();

    // Counts the whole table, directly named and followed codes alike, before it is dropped; a
    // code without a matching row in either database counts too.
    if (auto count = db1->prepare(QStringLiteral("SELECT count(*) FROM temp.\"使用単価\""));
        count && count->next())
        gathered_ = int(count->integer(0));
    error = transaction->commit();
    if (!error.ok())
        return failed(error.text, QStringLiteral("DB更新処理"));
    (void)run(QStringLiteral("DROP TABLE IF EXISTS temp.\"使用単価\""));
    progress();
    return true;
}
