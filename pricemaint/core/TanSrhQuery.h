#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// The conditions of one unit-price search and the statement they make. The
// statement is built without a database, so what a search asks for can be
// checked on its own; every text the user typed is a bound value, never part
// of the SQL.
struct TanSrhConditions
{
    // コード検索: codes that begin with the text (taken in upper case).
    bool byCode = false;
    QString codeText;
    // 文字検索: every word is in one of the ticked fields, without regard to
    // case, width and kana.
    bool byWord = false;
    QString wordText;
    bool inMeisyo = false;
    bool inKikaku = false;
    bool inTekiyo = false;
    // 分類検索: the chosen classification path. While a deeper level exists
    // in the classification file the path is a prefix of 分類; at the
    // deepest level 分類 read as a number equals the path read as one.
    bool byBunrui = false;
    QString bunruiPrefix;
    bool deeperLevelExists = false;
};

struct TanSrhQuery
{
    // The conditions joined with AND; empty when no condition applies.
    QString where;
    QVariantList values;

    [[nodiscard]] bool isEmpty() const { return where.isEmpty(); }
    // The row ids of the matching prices, no more than `cap` of them: a
    // search first needs to know whether the result exceeds what it may
    // show, and reads the prices themselves only when it does not.
    [[nodiscard]] QString matchSql(int cap) const;
};

namespace TanSrhQueryBuilder {

// The words of a word text. A blank, half or full width, separates; a text
// without one is one word, trimmed; otherwise each word runs to the next
// blank and loses its trailing blanks, so consecutive blanks give empty
// words (which match every row with a value in the searched fields).
[[nodiscard]] QStringList splitWords(const QString& text);

// The statement of the conditions. Conditions whose text is empty and word
// searches without a ticked field add nothing.
[[nodiscard]] TanSrhQuery build(const TanSrhConditions& conditions);

} // namespace TanSrhQueryBuilder
