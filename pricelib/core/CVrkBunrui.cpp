/*
 * Loads three-level classification trees from a database file into memory and writes single
 * entries back. Each load or change opens its own connection with the stored path and password, so
 * both must be set first. One current entry is shared: selecting from a loaded list copies into
 * it, and the insert, update and delete statements take their values from it. Changes go to the
 * database only, so a loaded tree shows them after its next reload.
 */
#include "pricelib/core/CVrkBunrui.h"

#include "platform/db/Database.h"
#include "platform/vb/VbNumber.h"

#include <QStringList>

namespace {

const QString kLevels[] = {QStringLiteral("大分類"), QStringLiteral("中分類"),
                           QStringLiteral("小分類")};

// Pads to at least two digits, so 5 becomes "05" and 12 stays "12"; a longer number is not cut.
QString code(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// A code field holds the numeric value of its text ("05" is 5), rounded as the
// engine rounds a number stored into a whole-number field.
QVariant codeValue(const QString& text)
{
    // Text that gives no whole number in range becomes an empty QVariant instead of a wrong code.
    const auto value = vb::CLng(vb::Val(text));
    return value ? QVariant(qlonglong(value.value())) : QVariant();
}

// Table names cannot be bound, so only the nine names of the file are ever
// written into SQL.
db::Result<QString> tableName(const QString& tree, qint32 mode)
{
    const bool knownTree = tree == CVrkBunrui::treeName(0) || tree == CVrkBunrui::treeName(1) ||
                           tree == CVrkBunrui::treeName(2);
    // Built before the check so that the error can quote the name asked for; the range test also
    // keeps kLevels from being read outside its three entries.
    const QString name = (mode >= 0 && mode <= 2) ? tree + kLevels[mode] : tree;
    if (!knownTree || mode < 0 || mode > 2)
        return db::Error{
            db::TableNotFound,
            QStringLiteral("入力テーブルまたはクエリ '%1' が見つかりませんでした。").arg(name)};
    return db::quoteName(name);
}

db::Result<db::Database> openDatabase(const QString& path, const QString& password)
{
    return db::Database::open(path, QStringLiteral(";pwd=") + password);
}

db::Error readLevel(db::Database& database, const QString& table, int codes,
                    QList<CVrkBunruiRec>& list)
{
    static const QString fields[] = {QStringLiteral("区分1"), QStringLiteral("区分2"),
                                     QStringLiteral("区分3")};
    // The key is column 0, the codes follow from column 1 and the name comes last. With codes = 2
    // the columns are key, 区分1, 区分2, 名称, so the name is read at index 3.
    QStringList columns{QStringLiteral("\"key\"")};
    for (int i = 0; i < codes; ++i)
        columns << fields[i];
    columns << QStringLiteral("名称");
    // The position in the list is the Index that the GetBunrui methods take, so the rows need a
    // fixed order.
    auto query = database.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                      .arg(columns.join(QLatin1Char(',')), db::quoteName(table)));
    if (!query)
        return query.error();
    while (query->next()) {
        CVrkBunruiRec rec;
        rec.key = qint32(query->integer(0));
        rec.kbn1 = code(query->integer(1));
        if (codes > 1)
            rec.kbn2 = code(query->integer(2));
        if (codes > 2)
            rec.kbn3 = code(query->integer(3));
        rec.Name = query->text(codes + 1);
        list.append(rec);
    }
    // The loop also ends when a step fails, so the query's error tells a complete list from a
    // broken one.
    return query->error();
}

} // namespace

QString CVrkBunrui::treeName(qint32 BunruiNo)
{
    switch (BunruiNo) {
    case 0:
        return QStringLiteral("基礎単価");
    case 1:
        return QStringLiteral("施工単価");
    default:
        return QStringLiteral("建設物価");
    }
}

db::Error CVrkBunrui::ReadEx(qint32 BunruiNo)
{
    // Folds other numbers to 2, in step with the default of treeName, and so keeps the index
    // inside trees_.
    const int index = (BunruiNo == 0 || BunruiNo == 1) ? BunruiNo : 2;
    const QString name = treeName(index);
    auto database = openDatabase(filename_, pass_);
    if (!database)
        return database.error();

    // A lower level is read only when the level above has entries: a tree
    // without 大分類 entries is empty whatever its other tables hold.
    CVrkBunruiTree loaded;
    db::Error error = readLevel(*database, name + kLevels[0], 1, loaded.dai);
    if (error.ok() && !loaded.dai.isEmpty())
        error = readLevel(*database, name + kLevels[1], 2, loaded.chu);
    if (error.ok() && !loaded.chu.isEmpty())
        error = readLevel(*database, name + kLevels[2], 3, loaded.sho);
    // The lists are gathered aside and moved in together, so a failure at a lower level cannot
    // leave new upper entries beside old lower ones.
    if (error.ok())
        trees_[index] = std::move(loaded);
    return error;
}

db::Error CVrkBunrui::Read()
{
    for (qint32 i = 0; i < 3; ++i) {
        db::Error error = ReadEx(i);
        // Trees loaded before the failure stay replaced: if tree 1 fails, tree 0 is new while 1
        // and 2 keep their old lists.
        if (!error.ok())
            return error;
    }
    return {};
}

db::Error CVrkBunrui::jetDelBunrui(const QString& TblName, qint32 Mode)
{
    const auto table = tableName(TblName, Mode);
    if (!table)
        return table.error();
    auto database = openDatabase(filename_, pass_);
    if (!database)
        return database.error();

    // Each deeper level adds one more code to the condition. Mode 1 with codes "01" and "02"
    // deletes where 区分1 is 1 and 区分2 is 2.
    QString sql = QStringLiteral("DELETE FROM %1 WHERE 区分1 = ?").arg(*table);
    QVariantList values{codeValue(current_.kbn1)};
    if (Mode >= 1) {
        sql += QStringLiteral(" AND 区分2 = ?");
        values << codeValue(current_.kbn2);
    }
    if (Mode == 2) {
        sql += QStringLiteral(" AND 区分3 = ?");
        values << codeValue(current_.kbn3);
    }
    auto transaction = database->transaction();
    if (!transaction)
        return transaction.error();
    db::Error error = database->execute(sql, values);
    // On an error the transaction goes out of scope without a commit, which leaves the database as
    // it was.
    return error.ok() ? transaction->commit() : error;
}

db::Error CVrkBunrui::jetAddBunrui(const QString& TblName, qint32 Mode,
                                   const std::array<qint32, 2>& parent_key)
{
    const auto table = tableName(TblName, Mode);
    if (!table)
        return table.error();
    auto database = openDatabase(filename_, pass_);
    if (!database)
        return database.error();

    QString sql;
    // The values must be appended in the order of the placeholders: codes first, then the parent
    // key where the level has one, then the name.
    QVariantList values{codeValue(current_.kbn1)};
    switch (Mode) {
    case 0:
        sql = QStringLiteral("INSERT INTO %1 (区分1, 名称) VALUES (?, ?)");
        break;
    case 1:
        sql = QStringLiteral("INSERT INTO %1 (区分1, 区分2, parent, 名称) VALUES (?, ?, ?, ?)");
        values << codeValue(current_.kbn2) << parent_key[0];
        break;
    // Only Mode 2 arrives here, because tableName has already refused numbers outside 0 to 2.
    default:
        sql = QStringLiteral(
            "INSERT INTO %1 (区分1, 区分2, 区分3, parent, 名称) VALUES (?, ?, ?, ?, ?)");
        values << codeValue(current_.kbn2) << codeValue(current_.kbn3) << parent_key[1];
        break;
    }
    values << current_.Name;
    auto transaction = database->transaction();
    if (!transaction)
        return transaction.error();
    db::Error error = database->execute(sql.arg(*table), values);
    return error.ok() ? transaction->commit() : error;
}

// Finds the row by key and not by its codes, so the codes themselves can be changed. Only that row
// is written; entries of lower levels keep the codes they have.
db::Error CVrkBunrui::jetUpdateBunrui(const QString& TblName, qint32 Mode,
                                      const std::array<qint32, 2>& parent_key)
{
    const auto table = tableName(TblName, Mode);
    if (!table)
        return table.error();
    auto database = openDatabase(filename_, pass_);
    if (!database)
        return database.error();

    QString sql;
    QVariantList values{codeValue(current_.kbn1)};
    switch (Mode) {
    case 0:
        sql = QStringLiteral("UPDATE %1 SET 区分1 = ?, 名称 = ? WHERE \"key\" = ?");
        break;
    case 1:
        sql = QStringLiteral(
            "UPDATE %1 SET 区分1 = ?, 区分2 = ?, parent = ?, 名称 = ? WHERE \"key\" = ?");
        values << codeValue(current_.kbn2) << parent_key[0];
        break;
    default:
        sql = QStringLiteral("UPDATE %1 SET 区分1 = ?, 区分2 = ?, 区分3 = ?, parent = ?, 名称 = ? "
                             "WHERE \"key\" = ?");
        values << codeValue(current_.kbn2) << codeValue(current_.kbn3) << parent_key[1];
        break;
    }
    // The key goes last because its placeholder stands in the WHERE clause, after the assigned
    // columns.
    values << current_.Name << current_.key;
    auto transaction = database->transaction();
    if (!transaction)
        return transaction.error();
    db::Error error = database->execute(sql.arg(*table), values);
    return error.ok() ? transaction->commit() : error;
}

// The pointer leads into trees_ itself, so what it shows changes when that tree is reloaded; an
// unknown number gives null, which the callers handle.
const CVrkBunruiTree* CVrkBunrui::tree(qint32 kbn_no) const
{
    return (kbn_no >= 0 && kbn_no <= 2) ? &trees_[kbn_no] : nullptr;
}

bool CVrkBunrui::select(const QList<CVrkBunruiRec>* list, qint32 Index)
{
    if (!list || Index < 1 || Index > list->size())
        return false;
    // Copies the whole record, so later edits of the current entry leave the loaded list alone.
    // Codes the level does not have become empty: picking a 大分類 clears kbn2 and kbn3.
    current_ = list->at(Index - 1);
    return true;
}

bool CVrkBunrui::GetBunruiC(qint32 kbn_no, qint32 Index)
{
    const CVrkBunruiTree* t = tree(kbn_no);
    // An unknown tree is passed on as a null list, which select answers with false.
    return select(t ? &t->sho : nullptr, Index);
}

bool CVrkBunrui::GetBunruiB(qint32 kbn_no, qint32 Index)
{
    const CVrkBunruiTree* t = tree(kbn_no);
    return select(t ? &t->chu : nullptr, Index);
}

bool CVrkBunrui::GetBunruiA(qint32 kbn_no, qint32 Index)
{
    const CVrkBunruiTree* t = tree(kbn_no);
    return select(t ? &t->dai : nullptr, Index);
}

void CVrkBunrui::GetCount(qint32 kbn_no)
{
    // The counts are a snapshot that a reload does not refresh, so this has to be called again
    // after one; an unknown tree sets them to 0.
    const CVrkBunruiTree* t = tree(kbn_no);
    kbn1Count_ = t ? qint32(t->dai.size()) : 0;
    kbn2Count_ = t ? qint32(t->chu.size()) : 0;
    kbn3Count_ = t ? qint32(t->sho.size()) : 0;
}
