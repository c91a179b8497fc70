#pragma once

#include <QList>
#include <QString>

// The work classification (工種分類) of a Tan.jkd: its level lists, the
// searches that walk it and the tables filed under it, and its edits. The
// list boxes that show them belong to the windows; this is the data half.
namespace JKTKosyuList {

// One entry of a level list: the node's text at that level and the smallest
// 表示順 of its rows.
struct BunruiEntry
{
    QString text;
    qint32 minOrder = 0;
};

// A search hit: a table's 管理番号 (with its kind, 1 conditional table, 2
// numeric formula table) or a classification row's 表示順 (with the level,
// 0 大分類 to 3 細分類), and the four level texts of where it is filed.
struct SearchHit
{
    qint32 number = -1;
    qint32 kind = -1;
    qint32 level = -1;
    QString d;
    QString t;
    QString s;
    QString a;
};

// The nodes of level (1 to 4) under the parent path (the texts above that
// level), in tree order, without empty names. 0 or the error number with
// the database's text.
[[nodiscard]] qint32 ReadBunruiLevel(const QString& path, qint32 level, const QString& d,
                                     const QString& t, const QString& s,
                                     QList<BunruiEntry>& entries, QString& errorText);

// Conditional tables whose 対応コード contains the code (without regard to
// case and width), by 管理番号.
[[nodiscard]] qint32 FindByTaiouCode(const QString& path, const QString& code,
                                     QList<SearchHit>& hits, QString& errorText);

// Directions 1 forward, 2 backward; scopes 1 conditional tables, 2 numeric
// formula tables, 3 both. number and kind are the last hit (-1 none) and
// become the next one, or both -1 when the walk ended; hit holds the hit's
// path. 0 whether or not a table was found, else the error number.
[[nodiscard]] qint32 FindJktText(const QString& path, const QString& text, qint32 direction,
                                 qint32& number, qint32& kind, qint32 scope, SearchHit& hit,
                                 QString& errorText);

// Walks the classification node by node, reporting each node once at its
// first row. order and level are the last hit (-1 none) and become the next
// one (both -1 at the end); hit holds the path down to the hit level.
[[nodiscard]] qint32 FindBunruiText(const QString& path, const QString& text, qint32 direction,
                                    qint32& order, qint32& level, SearchHit& hit,
                                    QString& errorText);

// Edits of the in-memory classification of the current conditional folder
// (CorvanSub::KosyuBunrui), stored back whole. 0, or -1 with the message.
[[nodiscard]] qint32 InsertBunrui(qint32 level, const QString& text, qint32 parentOrder,
                                  qint32 siblingCount, QString& message);
[[nodiscard]] qint32 DeleteBunrui(qint32 level, qint32 order, qint32 siblingCount,
                                  QString& message);
[[nodiscard]] qint32 MoveBunrui(qint32 level, qint32 upperOrder, qint32 lowerOrder,
                                QString& message);

// Renames the node at level (1 to 4) of the old path in the classification
// and in both kinds of table filed under it, in one transaction: 0 or the
// error number with its text.
[[nodiscard]] qint32 RenameBunrui(const QString& path, qint32 level, const QString& p1,
                                  const QString& p2, const QString& p3, const QString& p4,
                                  const QString& text, QString& errorText);
// Sets one level's text of the row with that 表示順: 0; -1 with
// 「工種分類が不正です」; or the error number with its text.
[[nodiscard]] qint32 SetBunruiLevelText(const QString& path, qint32 level, qint32 order,
                                        const QString& text, QString& message);

} // namespace JKTKosyuList
