/*
 * Turns the conditions of a unit-price search into SQL text and a parallel list of bound values.
 * Each active condition adds a clause whose ?N is one more than the number of values collected so
 * far, and then appends its value, so ?N belongs to values[N-1]. The clauses are joined with AND,
 * and matchSql wraps them in a capped row id query.
 */
#include "pricemaint/core/TanSrhQuery.h"

#include "platform/db/Database.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == QChar(0x3000);
}

QString wordGroup(const TanSrhConditions& c, int& next)
{
    QStringList fields;
    if (c.inMeisyo)
        fields << QStringLiteral("名称");
    if (c.inKikaku)
        fields << QStringLiteral("規格");
    if (c.inTekiyo)
        fields << QStringLiteral("摘要");
    // One call tests every ticked field of a row.
    const int index = next++;
    return QStringLiteral("vbcontainsany(?%1, %2)").arg(index).arg(fields.join(QStringLiteral(", ")));
}

} // namespace

// A query for which isEmpty() is true makes no valid statement here, because nothing would follow
// WHERE.
QString TanSrhQuery::matchSql(int cap) const
{
    return QStringLiteral("SELECT rowid FROM D_基礎単価 WHERE ") + where +
           QStringLiteral(" LIMIT %1").arg(cap);
}

QStringList TanSrhQueryBuilder::splitWords(const QString& text)
{
    qsizetype blank = -1;
    for (qsizetype i = 0; i < text.size() && blank < 0; ++i) {
        if (isBlank(text.at(i)))
            blank = i;
    }
    if (blank < 0)
        return {vb::Trim(text)};
    // Each blank ends one word, even an empty one: "a", two blanks and "b" give "a", "" and "b". A
    // single trailing blank adds no word, since start then equals the text's size and the loop
    // ends.
    QStringList words;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !isBlank(text.at(end)))
            ++end;
        words << vb::RTrim(QStringView(text).mid(start, end - start));
        start = end + 1;
    }
    return words;
}

TanSrhQuery TanSrhQueryBuilder::build(const TanSrhConditions& c)
{
    TanSrhQuery query;
    QStringList parts;
    if (c.byCode && !c.codeText.isEmpty()) {
        parts << QStringLiteral("コード LIKE ?%1 ESCAPE '\\'").arg(query.values.size() + 1);
        query.values << db::escapeLike(c.codeText.toUpper()) + u'%';
    }
    if (c.byWord && !c.wordText.isEmpty() && (c.inMeisyo || c.inKikaku || c.inTekiyo)) {
        // Each word gets its own clause, so a row must contain them all, though not in the same
        // field.
        for (const QString& word : splitWords(c.wordText)) {
            int next = int(query.values.size()) + 1;
            parts << wordGroup(c, next);
            query.values << word;
        }
    }
    if (c.byBunrui && !c.bunruiPrefix.isEmpty()) {
        if (c.deeperLevelExists) {
            parts << QStringLiteral("分類 LIKE ?%1 ESCAPE '\\'").arg(query.values.size() + 1);
            query.values << db::escapeLike(c.bunruiPrefix) + u'%';
        } else {
            parts << QStringLiteral("val(分類) = ?%1").arg(query.values.size() + 1);
            query.values << vb::Val(c.bunruiPrefix);
        }
    }
    query.where = parts.join(QStringLiteral(" AND "));
    return query;
}
