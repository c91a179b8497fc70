#pragma once

#include "platform/db/Database.h"

#include <QString>

// A Tan.jkd as an older program left it: the columns and indexes of the
// later layout dropped from a database made from the current schema. keep
// names columns to leave in place, as a half-finished conversion would.
namespace LegacyJkd {

struct Column
{
    const char16_t* table;
    const char16_t* column;
};

inline constexpr Column kLaterColumns[] = {
    {u"条件単価表ヘッダ", u"対応コード"},       {u"条件単価表ヘッダ", u"工法条件選択番号"},
    {u"条件単価表明細", u"単価選択番号"},       {u"条件単価表変数", u"変数選択番号"},
    {u"条件単価表運転単価", u"運転単価選択の表示順"}, {u"数値式タイトル", u"ヘッダ選択番号"},
    {u"数値式タイトル", u"行選択番号"},         {u"数値式タイトル", u"列選択番号"},
};

inline bool dropLaterColumns(db::Database& database, const QStringList& keep = {})
{
    for (const Column& c : kLaterColumns) {
        const QString column = QString::fromUtf16(c.column);
        if (keep.contains(column))
            continue;
        if (!database.execute(QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(column)).ok())
            return false;
        if (!database
                 .execute(QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN \"%2\"")
                              .arg(QString::fromUtf16(c.table), column))
                 .ok())
            return false;
    }
    return true;
}

} // namespace LegacyJkd
