#include "conditional/core/WarimasiStore.h"

#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JktDb.h"
#include "platform/db/Database.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <QVariant>

namespace WarimasiStore {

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
    const QString t = vb::Trim(text);
    if (t.isEmpty())
        return 0;
    const vb::Result<double> ratio = vb::CDbl(QStringView(t));
    if (!ratio)
        return JKTEditCom::WariRatioNotNumeric;
    return JKTEditCom::WariRatioInRange(ratio.value()) ? 0 : JKTEditCom::WariRatioOutOfRange;
}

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
        QVariant ratio;
        if (!t.isEmpty()) {
            const auto value = vb::CDbl(QStringView(t));
            if (!value.ok()) {
                e = {13, QStringLiteral("型が一致しません。")};
                break;
            }
            ratio = value.value();
        }
        e = database.execute(QStringLiteral("INSERT INTO 割増対象賃金比 (単価コード, 職種名称, "
                                            "割増対象賃金比) VALUES (?1, ?2, ?3)"),
                             {row.code, row.name, ratio});
    }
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
