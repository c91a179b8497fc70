/*
 * Opens databases through VrkDBIO, words its error numbers for display, and builds the WHERE
 * clause that narrows a list by classification. The opening functions fill the caller's database
 * object and return the number VrkDBIO gave them, which errorText can then turn into a message. No
 * state is kept here between calls.
 */
#include "conditional/core/JktDb.h"

#include "base/core/VrkDBIO.h"
#include "platform/db/Database.h"
#include "platform/io/FileWrite.h"

#include <QVariantList>

namespace jktdb {

qint32 open(const QString& path, db::Database& database, QString* description)
{
    QString text;
    const qint32 result = VrkDBIO::OpenDB(111, path, {}, database, text);
    // Copied whether or not the open succeeded, so a caller that passes a pointer gets whatever
    // text the opener left.
    if (description)
        *description = text;
    return result;
}

qint32 openUntrusted(const QString& path, const db::Reads& reads, db::Database& database,
                     QString* description)
{
    QString text;
    const qint32 result = VrkDBIO::OpenUntrustedDB(111, path, {}, reads, database, text);
    if (description)
        *description = text;
    return result;
}

QString errorText(qint32 number)
{
    switch (number) {
    case db::FileNotFound:
        return QStringLiteral("ファイルが見つかりません");
    case db::InvalidPassword:
        return QStringLiteral("パスワードが正しくありません");
    case db::TableNotFound:
        return QStringLiteral("テーブルが見つかりません");
    case db::ItemNotFound:
        return QStringLiteral("フィールドが見つかりません");
    case 3021:
        return QStringLiteral("カレント レコードがありません。");
    case 9:
        return QStringLiteral("インデックスが有効範囲にありません。");
    case 13:
        return QStringLiteral("型が一致しません。");
    case 6:
        return QStringLiteral("番号が上限の 2147483647 に達しています");
    case db::DiskFull:
        // The wording comes from the file-writing code, so a full disk reads the same in both
        // places.
        return io::WriteResult{db::DiskFull, {}}.message();
    default:
        return QStringLiteral("データベースの読み書きに失敗しました");
    }
}

qint32 openFolder(const QString& folder, db::Database& database)
{
    QString description;
    // The description is dropped here, so the returned number is all a caller has to report from.
    return VrkDBIO::OpenDB(11, folder, {}, database, description);
}

QString bunruiCondition(const QString& d, const QString& t, const QString& s, const QString& a,
                        QVariantList& values)
{
    // Jet compared these texts without regard to case and width.
    QString sql = QStringLiteral(" WHERE \"大分類\" = ?%1 COLLATE VBTEXT").arg(values.size() + 1);
    // Placeholders are numbered from the current size of values, so the clause can follow SQL that
    // already has bound values: with two in the list, d becomes ?3. Each number must be taken
    // before its append.
    values.append(d);
    const struct
    {
        const char16_t* column;
        const QString& value;
    } lower[] = {{u"中分類", t}, {u"小分類", s}, {u"細分類", a}};
    for (const auto& level : lower) {
        const QString column = QString::fromUtf16(level.column);
        if (!level.value.isEmpty()) {
            sql += QStringLiteral(" AND \"%1\" = ?%2 COLLATE VBTEXT")
                       .arg(column)
                       .arg(values.size() + 1);
            values.append(level.value);
        } else {
            // One arg() call fills both %1 marks. Nothing is appended, so the numbering has no
            // gap: from an empty list with t empty and s given, d is ?1 and s is ?2.
            sql += QStringLiteral(" AND (\"%1\" = '' OR \"%1\" IS NULL)").arg(column);
        }
    }
    return sql;
}

} // namespace jktdb
