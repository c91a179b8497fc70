#include "pricemaint/ui/KisotanDownload.h"

#include "base/core/VrkDBIO.h"
#include "platform/db/Database.h"
#include "platform/paths/Paths.h"
#include "platform/text/SeqRecord.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/TanDbContents.h"

namespace KisotanDownload {
namespace {

const QString Table = QStringLiteral("D_基礎単価");
// The ten fields a labour price carries, in the order they are read and
// bound.
const QStringList Fields = {
    QStringLiteral("単価管理番号"), QStringLiteral("コード"), QStringLiteral("分類"),
    QStringLiteral("費目"),         QStringLiteral("名称"),   QStringLiteral("規格"),
    QStringLiteral("単位"),         QStringLiteral("単価"),   QStringLiteral("摘要"),
    QStringLiteral("メモ")};
constexpr int FieldKanriNo = 0;
constexpr int FieldCode = 1;
constexpr int FieldTanka = 7;

struct Row
{
    qint64 kanriNo = 0;
    QStringList texts; // the nine text fields, コード first
};

// The fields of the table the target lacks, joined for a message; empty
// when it has them all.
QString missingFields(db::Database& database)
{
    auto fields = database.fields(Table);
    if (!fields)
        return fields.error().text;
    QStringList present;
    for (const db::Field& field : *fields)
        present.append(field.name);
    QStringList missing;
    for (const QString& field : Fields) {
        if (!present.contains(field))
            missing.append(field);
    }
    return missing.isEmpty() ? QString()
                             : Table + QStringLiteral(" に項目がありません: ") +
                                   missing.join(QStringLiteral(", "));
}

WriteResult failed(int status, const QString& heading, const QString& description)
{
    return {status == 0 ? -1 : status, heading + QStringLiteral("\n\n") + description, 0};
}

} // namespace

int ReadList(const QString& path, QList<RoumuSet>& sets, QString& description)
{
    sets.clear();
    description.clear();
    const text::RecordsResult read = text::readRecords(path, 2);
    if (!read.ok()) {
        description = read.error;
        return read.errorNumber != 0 ? read.errorNumber : 75;
    }
    QList<RoumuSet> list;
    for (const QStringList& record : read.records) {
        // The items become pieces of an address on the server; one that could
        // step out of its place there refuses the whole list.
        for (const QString& item : record) {
            if (!paths::isSafeSegment(item)) {
                description = QStringLiteral("アドレスに使えない項目があります（%1）").arg(item);
                return -1;
            }
        }
        list.append({record.value(0), record.value(1)});
    }
    sets = list;
    return 0;
}

QStringList Segments(const RoumuSet& set)
{
    return {QStringLiteral("Kisotan"), set.item1, set.item2, QStringLiteral("Tan.ktd")};
}

WriteResult WriteRoumu(const QString& downloaded, const QString& target,
                       const std::function<void(int, int)>& progress)
{
    const QString openFailed = QStringLiteral("労務単価ファイルが開けません");
    const QString targetFailed = QStringLiteral("更新対象の単価ファイルが開けません");
    const QString writeFailed = QStringLiteral("労務単価の更新に失敗しました");

    // The download is held to every field a labour price carries, each no
    // longer than the field holds, before any row of it is read.
    auto source = db::Database::openUntrusted(downloaded, VrkDBIO::SharedConnect(),
                                              {TanDbContents::copiedTable(Table, Fields)});
    if (!source)
        return failed(source.error().number, openFailed, source.error().text);
    auto database = db::Database::open(target, VrkDBIO::SharedConnect());
    if (!database)
        return failed(database.error().number, targetFailed, database.error().text);
    if (const QString missing = missingFields(*database); !missing.isEmpty())
        return failed(-1, targetFailed, missing);

    // Every row is read and checked before the first write, so a set with a
    // price that is no number changes nothing.
    QList<Row> rows;
    {
        auto select = source->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 GLOB 'T*'")
                                          .arg(Fields.join(QStringLiteral(", ")), Table,
                                               Fields[FieldCode]));
        if (!select)
            return failed(select.error().number, openFailed, select.error().text);
        while (select->next()) {
            Row row;
            row.kanriNo = select->integer(FieldKanriNo);
            for (int i = FieldCode; i < Fields.size(); ++i)
                row.texts.append(select->text(i));
            rows.append(row);
        }
        if (!select->error().ok())
            return failed(select->error().number, openFailed, select->error().text);
    }
    // An empty price, which would read as 0, repriced a labour price at
    // nothing: a download without a price is as unusable as one that is no
    // number.
    for (const Row& row : std::as_const(rows)) {
        const QString& price = row.texts[FieldTanka - 1];
        const vb::Result<vb::Currency> read =
            vb::Trim(price).isEmpty() ? vb::Result<vb::Currency>(vb::Error::TypeMismatch)
                                      : vb::CheckedStoredPrice(price);
        if (!read)
            return failed(-1, writeFailed,
                          CKisotan::priceUnusable(QStringLiteral("労務単価ファイル"), row.texts[0],
                                                  read.error()));
    }

    auto transaction = database->transaction();
    if (!transaction)
        return failed(transaction.error().number, writeFailed, transaction.error().text);
    // Only the current generation is repriced: archived generations keep the
    // prices they were estimated with.
    auto update = database->prepare(
        QStringLiteral("UPDATE %1 SET 単価 = ?1 WHERE コード = ?2 AND 単価管理番号 = 0").arg(Table));
    if (!update)
        return failed(update.error().number, writeFailed, update.error().text);
    // Added only when missing, so a second run adds nothing whatever index
    // the target has.
    auto insert = database->prepare(
        QStringLiteral("INSERT INTO %1 (%2) SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10 "
                       "WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE コード = ?2 AND 単価管理番号 = ?1)")
            .arg(Table, Fields.join(QStringLiteral(", "))));
    if (!insert)
        return failed(insert.error().number, writeFailed, insert.error().text);

    int count = 0;
    const int total = int(rows.size());
    for (const Row& row : std::as_const(rows)) {
        update->bind(1, row.texts[FieldTanka - 1]);
        update->bind(2, row.texts[0]);
        if (const db::Error e = update->exec(); !e.ok())
            return failed(e.number, writeFailed, e.text);
        insert->bind(1, row.kanriNo);
        for (int i = 0; i < row.texts.size(); ++i)
            insert->bind(i + 2, row.texts[i]);
        if (const db::Error e = insert->exec(); !e.ok())
            return failed(e.number, writeFailed, e.text);
        ++count;
        if (progress)
            progress(count, total);
    }
    if (const db::Error e = transaction->commit(); !e.ok())
        return failed(e.number, writeFailed, e.text);
    return {0, QString(), count};
}

} // namespace KisotanDownload
