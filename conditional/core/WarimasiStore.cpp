/*
 * Reads the ratio table into rows of text and writes such rows back. Texts stay as typed between
 * the two; CheckRatio judges a single one, and Save turns it into a number only when it is stored.
 * Load and Save each open the database for themselves, so no state is kept between calls.
 */
#include "conditional/core/WarimasiStore.h"

#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JktDb.h"
#include "platform/db/Database.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <QVariant>

namespace WarimasiStore {

// If reading breaks off, rows keeps what was read up to then, so the result has to be checked
// before they are used.
qint32 Load(const QString& path, QList<Row>& rows, QString& errorText)
{
    rows.clear();
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database, &errorText); opened != 0)
        return opened;
    auto query = database.prepare(QStringLiteral(
        "SELECT 単価コード, 職種名称, 割増対象賃金比 FROM 割増対象賃金比 ORDER BY rowid"));
    if (!query) {
        errorText = query.error().text;
        return query.error().number;
    }
    while (query->next())
        rows.append({query->text(0), query->text(1), query->text(2)});
    if (!query->error().ok()) {
        errorText = query->error().text;
        return query->error().number;
    }
    return 0;
}

qint32 CheckRatio(const QString& text)
{
    // Spaces alone count as empty. "0.5" gives 0, "1.2" is out of range and "abc" is not numeric.
    const QString t = vb::Trim(text);
    if (t.isEmpty())
        return 0;
    // Read as every typed figure is; a figure past Currency's range is out
    // of 0 to 1 all the more.
    const vb::TypedFigure ratio = vb::TypedFigure::read(t);
    // Has to come before the number test, so that a huge figure is reported as out of range and
    // not as non-numeric.
    if (ratio.kind() == vb::TypedFigure::Kind::TooLarge)
        return JKTEditCom::WariRatioOutOfRange;
    if (!ratio.isNumber())
        return JKTEditCom::WariRatioNotNumeric;
    return JKTEditCom::WariRatioInRange(ratio.plain().toDouble()) ? 0
                                                                  : JKTEditCom::WariRatioOutOfRange;
}

// Tests only that a ratio is a number; the range of 0 to 1 is the business of CheckRatio.
qint32 Save(const QString& path, const QList<Row>& rows, QString& errorText)
{
    db::Database database;
    if (const qint32 opened = jktdb::open(path, database, &errorText); opened != 0)
        return opened;
    auto transaction = database.transaction();
    if (!transaction) {
        errorText = transaction.error().text;
        return transaction.error().number;
    }
    db::Error e = database.execute(QStringLiteral("DELETE FROM 割増対象賃金比"));
    for (const Row& row : rows) {
        if (!e.ok())
            break;
        const QString t = vb::Trim(row.ratio);
        // Stays an invalid QVariant for an empty ratio, so that none is not stored as 0.
        QVariant ratio;
        if (!t.isEmpty()) {
            const vb::TypedFigure value = vb::TypedFigure::read(t);
            if (!value.isNumber()) {
                // Leaves the loop before the row is inserted; the rollback below then also brings
                // back the deleted rows.
                e = {13, QStringLiteral("型が一致しません。")};
                break;
            }
            ratio = value.plain().toDouble();
        }
        e = database.execute(QStringLiteral("INSERT INTO 割増対象賃金比 (単価コード, 職種名称, "
                                            "割増対象賃金比) VALUES (?1, ?2, ?3)"),
                             {row.code, row.name, ratio});
    }
    // A failed commit takes the same way out as a failed row.
    if (e.ok())
        e = transaction->commit();
    if (!e.ok()) {
        (void)transaction->rollback();
        errorText = e.text;
        return e.number;
    }
    return 0;
}

} // namespace WarimasiStore
