/*
 * Renames a code in every listed table that holds it: kind 1 is a basic operation, any other kind
 * a machine-loss code. Validate reports the first rule a pair of codes breaks, together with the
 * input box concerned, using the minimum length that MinDigits supplies. ChangeCode does the
 * renaming in one transaction and does not repeat those checks, so Validate has to accept the pair
 * first. Each call opens the database at the given path for itself.
 */
#include "conditional/core/JKTChangeCode.h"

#include "conditional/core/JktDb.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/db/Database.h"
#include "platform/text/TextCompare.h"
#include "platform/vb/VbString.h"

namespace JKTChangeCode {
namespace {

struct Rewrite
{
    const char16_t* table;
    const char16_t* field;
};

// The first entry defines the code, the others refer to it. A table left out of the list would
// keep the old code after a change.
constexpr Rewrite kOperation[] = {
    {u"基本運転タイトル", u"基本運転コード"},
    {u"基本運転データ", u"基本運転コード"},
    {u"条件単価表単価選択", u"単価コード"},
    {u"条件単価表明細", u"単価コード"},
};
// 基本運転データ is in both lists with different columns: there the code names the operation that owns
// the row, here the machine used as its component.
constexpr Rewrite kMachineLoss[] = {
    {u"損料算定表", u"コード"},
    {u"基本運転データ", u"単価コード"},
    {u"条件単価表運転単価", u"単価コード"},
};

} // namespace

qint32 MinDigits(int kind)
{
    // The result of the call below is dropped, so 7 or 9 stands whenever the setting leaves digits
    // as it was.
    qint32 digits = kind == 1 ? 7 : 9;
    (void)VrkIniFileIO::CodeMinDigits(VrkIniFileIO::ModeRead, kind == 1 ? 1 : 2, digits);
    return digits;
}

qint32 CodeExists(const QString& path, int kind, const QString& code, bool& exists,
                  QString& errorText)
{
    // Cleared first so that a failure never looks like a hit. Only a return of 0 makes exists
    // meaningful; otherwise the answer is unknown.
    exists = false;
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database, &errorText); opened != 0)
        return opened;
    const QString sql =
        kind == 1
            ? QStringLiteral("SELECT 1 FROM 基本運転タイトル WHERE 基本運転コード = ?1 COLLATE VBTEXT LIMIT 1")
            : QStringLiteral("SELECT 1 FROM 損料算定表 WHERE コード = ?1 COLLATE VBTEXT LIMIT 1");
    auto query = database.prepare(sql);
    if (!query) {
        errorText = query.error().text;
        return query.error().number;
    }
    query->bind(1, code);
    exists = query->next();
    if (!query->error().ok()) {
        errorText = query->error().text;
        return query->error().number;
    }
    return 0;
}

Refusal Validate(const QString& path, int kind, const QString& oldCode, const QString& newCode,
                 qint32 minDigits)
{
    const QString oldTrim = vb::Trim(oldCode);
    const QString newTrim = vb::Trim(newCode);
    QString errorText;
    bool exists = false;
    if (oldTrim.isEmpty())
        return {QStringLiteral("旧コードを指定してください"), Box::Old};
    if (CodeExists(path, kind, oldTrim, exists, errorText) != 0)
        return {QStringLiteral("旧コードのデータがあるかどうかチェックできません"), Box::Old};
    if (!exists)
        return {QStringLiteral("旧コードのデータがありません"), Box::Old};
    if (newTrim.isEmpty())
        return {QStringLiteral("新コードを指定してください"), Box::New};
    if (kind == 1 && !newTrim.toUpper().startsWith(QStringLiteral("QA")))
        return {QStringLiteral("コードの先頭は QA として下さい"), Box::New};
    // Tested before the lookup of the new code, which would otherwise find the old entry itself
    // and report the code as already used.
    if (text::equalsText(newTrim, oldTrim))
        return {QStringLiteral("新コードには、旧コードと異なる値を指定してください"), Box::New};
    if (newTrim.size() < minDigits)
        return {QStringLiteral("コードは ") + QString::number(minDigits) +
                    QStringLiteral(" 桁以上で指定して下さい"),
                Box::New};
    if (CodeExists(path, kind, newTrim, exists, errorText) != 0)
        return {QStringLiteral("新コードが既に使われているかどうかチェックできません"), Box::New};
    if (exists)
        return {QStringLiteral("指定されたコードは既に使われています"), Box::New};
    // An empty refusal means the pair is accepted.
    return {};
}

qint32 ChangeCode(const QString& path, int kind, const QString& oldCode, const QString& newCode,
                  QString& errorText)
{
    db::Database database;
    errorText.clear();
    if (const qint32 opened = jktdb::open(path, database, &errorText); opened != 0)
        return opened;
    auto transaction = database.transaction();
    if (!transaction) {
        errorText = transaction.error().text;
        return transaction.error().number;
    }
    const QString oldTrim = vb::Trim(oldCode);
    const QString newTrim = vb::Trim(newCode);
    // Generic because the two lists are arrays of different lengths, and thus of different types.
    // It stops at the first failing update.
    const auto run = [&](const auto& rewrites) -> db::Error {
        for (const Rewrite& r : rewrites) {
            const QString field = QString::fromUtf16(r.field);
            // Old codes match as the stored engine's "=" did.
            db::Error e = database.execute(
                QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE %2 = ?2 COLLATE VBTEXT")
                    .arg(db::quoteName(QString::fromUtf16(r.table)), db::quoteName(field)),
                {newTrim, oldTrim});
            if (!e.ok())
                return e;
        }
        return {};
    };
    // The commit runs only if every update succeeded, and a failed commit takes the same rollback
    // path. A code that matches no row still returns 0, as an UPDATE without matches is no error.
    db::Error e = kind == 1 ? run(kOperation) : run(kMachineLoss);
    if (e.ok())
        e = transaction->commit();
    if (!e.ok()) {
        (void)transaction->rollback();
        errorText = e.text;
        return e.number;
    }
    return 0;
}

} // namespace JKTChangeCode
