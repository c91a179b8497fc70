/*
 * Exercises the work classification tree, kept as one row per path with up to four level names and
 * a running 表示順, through its lists, searches and edits. The fixture makes a new Tan.jkd for each
 * test; classify replaces the whole tree and stored reads it back, checking the numbering on the
 * way. Some calls take the file's path, while the insert, delete and move calls take none and
 * depend on JKTEditCom::CurCorvanFol, so SetUp sets that folder first. The searches keep their
 * position in reference arguments, which the caller hands back unchanged to reach the next hit.
 */
#include "conditional/core/JKTKosyuList.h"

#include "CorvanFixture.h"
#include "ProgramState.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/CorvanSub.h"
#include "conditional/core/JKTEditCom.h"

#include <gtest/gtest.h>

namespace {

using Path = QList<QString>;

class KosyuList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        JKTEditCom::CurCorvanFol = state_.folders().workDir();
        path_ = state_.folders().workDir() + QStringLiteral("/Tan.jkd");
        QString error;
        db_ = CorvanFixture::make(path_, {QStringLiteral("Tan.jkd.sql")}, VrkDBIO::SharedPassword(),
                                  error);
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a
        // closed database.
        ASSERT_TRUE(db_.isOpen()) << error.toStdString();
    }

    void classify(const QList<Path>& rows)
    {
        // Clearing first lets one test load several trees in turn, each numbered from 1 again.
        ASSERT_TRUE(db_.execute("DELETE FROM 工種分類").ok());
        qint32 order = 0;
        for (const Path& p : rows) {
            QVariantList values{++order};
            // Each path is padded to four levels, so {"土工"} as the second row is stored with 表示順
            // 2, its one name and three empty ones.
            for (qint32 l = 0; l < 4; ++l)
                values << (l < p.size() ? QVariant(p[l]) : QVariant(QString()));
            ASSERT_TRUE(
                db_.execute("INSERT INTO 工種分類 VALUES (?1, ?2, ?3, ?4, ?5)", values).ok());
        }
    }

    QList<Path> stored()
    {
        QList<Path> rows;
        auto q = db_.prepare(
            "SELECT 表示順, 大分類, 中分類, 小分類, 細分類 FROM 工種分類 ORDER BY 表示順");
        qint32 expected = 0;
        while (q && q->next()) {
            EXPECT_EQ(q->integer(0), ++expected) << "表示順 runs 1 to N";
            Path p;
            // Empty levels are dropped, so a padded row comes back as the short path that classify
            // was given and the two lists can be compared directly.
            for (int c = 1; c <= 4; ++c)
                if (!q->text(c).isEmpty())
                    p << q->text(c);
            rows << p;
        }
        return rows;
    }

    // Members are destroyed in reverse order, so db_ closes before state_, which owns the work
    // folder, goes away.
    ProgramState state_;
    QString path_;
    db::Database db_;
};

QStringList texts(const QList<JKTKosyuList::BunruiEntry>& entries)
{
    QStringList list;
    for (const auto& e : entries)
        list << QStringLiteral("%1@%2").arg(e.text).arg(e.minOrder);
    return list;
}

} // namespace

// A name is listed once under its parents, with the lowest 表示順 it occurs at: 埋戻し工 is on rows 3 and
// 4 and gives 3. Row 2 has no 中分類 and adds nothing to the second list. A level without names is an
// empty list and still a result of 0.
TEST_F(KosyuList, LevelListsLeaveOutEmptyNames)
{
    classify({{"土工", "掘削工"},
              {"土工"},
              {"土工", "埋戻し工", "人力"},
              {"土工", "埋戻し工", "機械"},
              {"舗装工", "路盤工"}});
    QList<JKTKosyuList::BunruiEntry> entries;
    QString error;
    ASSERT_EQ(JKTKosyuList::ReadBunruiLevel(path_, 1, "", "", "", entries, error), 0);
    EXPECT_EQ(texts(entries), (QStringList{"土工@1", "舗装工@5"}));
    ASSERT_EQ(JKTKosyuList::ReadBunruiLevel(path_, 2, "土工", "", "", entries, error), 0);
    EXPECT_EQ(texts(entries), (QStringList{"掘削工@1", "埋戻し工@3"}));
    ASSERT_EQ(JKTKosyuList::ReadBunruiLevel(path_, 3, "土工", "埋戻し工", "", entries, error), 0);
    EXPECT_EQ(texts(entries), (QStringList{"人力@3", "機械@4"}));
    ASSERT_EQ(JKTKosyuList::ReadBunruiLevel(path_, 4, "土工", "埋戻し工", "人力", entries, error),
              0);
    EXPECT_TRUE(entries.isEmpty());
}

// A node that spans several rows is a hit only on its first one: 土工 is on rows 1 and 2 but is
// reported as {1, 0} alone, and コンクリート工 only on row 4. Levels count from 0 here, where
// ReadBunruiLevel counts from 1.
TEST_F(KosyuList, ClassificationSearchReportsEachNodeOnce)
{
    classify({{"土工", "掘削工"},
              {"土工", "盛土工"},
              {"運搬"},
              {"コンクリート工", "無筋"},
              {"コンクリート工", "鉄筋", "工場製品"},
              {"コンクリート工", "型枠工"},
              {"舗装工"}});
    // Forward from the start: each hit, as (表示順, level), until the end.
    QList<QPair<qint32, qint32>> walk;
    qint32 order = -1, level = -1;
    JKTKosyuList::SearchHit hit;
    QString error;
    // Seven hits and the end take eight calls; the bound keeps a search that does not move on from
    // looping forever.
    for (int guard = 0; guard < 20; ++guard) {
        ASSERT_EQ(JKTKosyuList::FindBunruiText(path_, "工", 1, order, level, hit, error), 0);
        if (order < 0)
            break;
        walk << qMakePair(order, level);
    }
    EXPECT_EQ(walk, (QList<QPair<qint32, qint32>>{
                        {1, 0}, {1, 1}, {2, 1}, {4, 0}, {5, 2}, {6, 1}, {7, 0}}));
    EXPECT_EQ(level, -1) << "after the end the next search starts from the beginning";

    // The hit's path stops at its level.
    order = 4;
    level = 0;
    ASSERT_EQ(JKTKosyuList::FindBunruiText(path_, "製品", 1, order, level, hit, error), 0);
    EXPECT_EQ(qMakePair(order, level), qMakePair(5, 2));
    EXPECT_EQ(hit.d + "/" + hit.t + "/" + hit.s + "/" + hit.a, "コンクリート工/鉄筋/工場製品/");

    // Backward from row 6 level 1: row 6's 大分類 counts only where row 5
    // has another one, so the walk goes on to row 5's 小分類.
    order = 6;
    level = 1;
    ASSERT_EQ(JKTKosyuList::FindBunruiText(path_, "工", 2, order, level, hit, error), 0);
    EXPECT_EQ(qMakePair(order, level), qMakePair(5, 2));
    // Row 5 shares its 大分類 with row 4, so the node is reported at its first row, and no other name
    // on the way back holds the text.
    ASSERT_EQ(JKTKosyuList::FindBunruiText(path_, "工", 2, order, level, hit, error), 0);
    EXPECT_EQ(qMakePair(order, level), qMakePair(4, 0));

    // Case and width do not matter.
    classify({{"ＲＣ構造"}, {"rc"}});
    order = level = -1;
    ASSERT_EQ(JKTKosyuList::FindBunruiText(path_, "Rc", 1, order, level, hit, error), 0);
    EXPECT_EQ(qMakePair(order, level), qMakePair(1, 0));
}

TEST_F(KosyuList, TableSearchesWalkBothKindsInOrder)
{
    for (const auto& [kno, name, code] : QList<std::tuple<qint32, QString, QString>>{
             {2, "掘削 %_", "a1-x"}, {5, "床掘り", "xA1"}, {9, "埋戻し", "B2"}})
        ASSERT_TRUE(
            db_.execute("INSERT INTO 条件単価表ヘッダ (管理番号, 大分類, 名称, 規格, 対応コード) "
                        "VALUES (?1, '土工', ?2, '', ?3)",
                        {kno, name, code})
                .ok());
    ASSERT_TRUE(db_.execute("INSERT INTO 数値式タイトル (管理番号, 表タイトル, 大分類) VALUES "
                            "(1, '掘り 施工量', '土工'), (3, '運搬', '土工')")
                    .ok());
    QList<JKTKosyuList::SearchHit> hits;
    QString error;
    // The code matches anywhere in the stored one and without regard to case: A1 finds both a1-x
    // and xA1.
    ASSERT_EQ(JKTKosyuList::FindByTaiouCode(path_, "A1", hits, error), 0);
    ASSERT_EQ(hits.size(), 2);
    EXPECT_EQ(hits[0].number, 2);
    EXPECT_EQ(hits[1].number, 5);

    qint32 kno = -1, kind = -1;
    JKTKosyuList::SearchHit hit;
    QList<QPair<qint32, qint32>> walk;
    for (int guard = 0; guard < 10; ++guard) {
        ASSERT_EQ(JKTKosyuList::FindJktText(path_, "掘", 1, kno, kind, 3, hit, error), 0);
        // The position is noted before the end is tested, so the closing {-1, -1} is part of the
        // expected walk. Numbers start anew in each kind, 5 being followed by 1, so a position
        // needs both the number and the kind.
        walk << qMakePair(kno, kind);
        if (kno < 0)
            break;
    }
    EXPECT_EQ(walk, (QList<QPair<qint32, qint32>>{{2, 1}, {5, 1}, {1, 2}, {-1, -1}}));

    kno = 1;
    kind = 2;
    ASSERT_EQ(JKTKosyuList::FindJktText(path_, "掘", 2, kno, kind, 3, hit, error), 0);
    EXPECT_EQ(qMakePair(kno, kind), qMakePair(5, 1)) << "backward from the formula tables";
    // An assignment yields the variable itself, so the two positions are reset and passed by
    // reference in one expression.
    ASSERT_EQ(JKTKosyuList::FindJktText(path_, "%_", 1, kno = -1, kind = -1, 1, hit, error), 0);
    EXPECT_EQ(kno, 2) << "wildcards are plain text";
    EXPECT_EQ(hit.d, "土工");
}

TEST_F(KosyuList, EditsKeepTheTreeInOrder)
{
    const QList<Path> start{{"A", "B1", "x"}, {"A", "B1", "y"}, {"C"}};
    struct Case
    {
        const char* name;
        std::function<qint32(QString&)> edit;
        QList<Path> expected;
        // Left empty, this means that the case begins from the common start tree.
        QList<Path> from = {};
    };
    // In the insert and delete cases the last number is how many nodes the tree already has beside
    // the edited one. With 0 the new name fills the bare row of its parent, so {"C"} becomes {"C",
    // "D"}; deleting the only child likewise keeps the row and clears the name. Otherwise a row is
    // added or removed.
    const QList<Case> cases{
        {"add a second 中分類",
         [](QString& m) { return JKTKosyuList::InsertBunrui(2, "B2", 1, 1, m); },
         {{"A", "B1", "x"}, {"A", "B1", "y"}, {"A", "B2"}, {"C"}}},
        {"first 中分類 under a bare 大分類",
         [](QString& m) { return JKTKosyuList::InsertBunrui(2, "D", 3, 0, m); },
         {{"A", "B1", "x"}, {"A", "B1", "y"}, {"C", "D"}}},
        {"new 大分類 goes last",
         [](QString& m) { return JKTKosyuList::InsertBunrui(1, "E", 0, 2, m); },
         {{"A", "B1", "x"}, {"A", "B1", "y"}, {"C"}, {"E"}}},
        {"delete one of two 小分類",
         [](QString& m) { return JKTKosyuList::DeleteBunrui(3, 2, 2, m); },
         {{"A", "B1", "x"}, {"C"}}},
        {"delete the only 中分類",
         [](QString& m) { return JKTKosyuList::DeleteBunrui(2, 3, 1, m); },
         {{"A", "B1", "x"}, {"A", "B1", "y"}, {"C"}},
         {{"A", "B1", "x"}, {"A", "B1", "y"}, {"C", "D"}}},
        {"swap two 大分類 with their rows",
         [](QString& m) { return JKTKosyuList::MoveBunrui(1, 1, 3, m); },
         {{"C"}, {"A", "B1", "x"}, {"A", "B1", "y"}}},
    };
    for (const Case& c : cases) {
        classify(c.from.isEmpty() ? start : c.from);
        QString message;
        EXPECT_EQ(c.edit(message), 0) << c.name << message.toStdString();
        EXPECT_EQ(stored(), c.expected) << c.name;
    }

    classify(start);
    QString message;
    // The tree has three rows, so row 7 does not exist and the edit is refused.
    EXPECT_EQ(JKTKosyuList::DeleteBunrui(2, 7, 1, message), -1);
    EXPECT_EQ(message, "工種分類が不正です");
    classify({});
    EXPECT_EQ(JKTKosyuList::InsertBunrui(1, "A", 0, 0, message), -1);
    EXPECT_EQ(message, "工種分類が読み込めません");

    // A rewrite that fails is reported and leaves the file as it was.
    classify(start);
    // The trigger refuses inserts only, so old rows that a rewrite has already deleted must come
    // back when it fails. It stays in the database and would stop classify too, so this check has
    // to come last.
    ASSERT_TRUE(db_.execute("CREATE TRIGGER refuse BEFORE INSERT ON 工種分類 BEGIN SELECT "
                            "RAISE(ABORT, 'full'); END")
                    .ok());
    EXPECT_EQ(JKTKosyuList::InsertBunrui(2, "B2", 1, 1, message), -1);
    EXPECT_EQ(message, "工種分類が書き込めません");
    EXPECT_EQ(stored(), start);
}

// The rename is bound to the whole parent path: both rows under A change, while the B under Z
// stays, in the tree and in the tables alike. The formula table filed under lower-case a and b
// follows too, so the match ignores case, and the apostrophe in the new name must arrive as plain
// text.
TEST_F(KosyuList, RenameFollowsIntoTheTablesFiledUnderTheNode)
{
    classify({{"A", "B"}, {"A", "B", "x"}, {"Z", "B"}});
    ASSERT_TRUE(
        db_.execute("INSERT INTO 条件単価表ヘッダ (管理番号, 大分類, 中分類, 小分類) VALUES "
                    "(1, 'A', 'B', NULL), (2, 'Z', 'B', '')")
            .ok());
    ASSERT_TRUE(
        db_.execute("INSERT INTO 数値式タイトル (管理番号, 大分類, 中分類) VALUES (1, 'a', 'b')")
            .ok());
    QString error;
    ASSERT_EQ(JKTKosyuList::RenameBunrui(path_, 2, "A", "B", "", "", "B'2", error), 0);
    EXPECT_EQ(stored(), (QList<Path>{{"A", "B'2"}, {"A", "B'2", "x"}, {"Z", "B"}}));
    {
        // The inner query fixes the order, so the joined text can be compared as one string,
        // header 1 before header 2.
        auto q = db_.prepare("SELECT group_concat(中分類, ',') FROM (SELECT 中分類 FROM "
                             "条件単価表ヘッダ ORDER BY 管理番号)");
        ASSERT_TRUE(q && q->next());
        EXPECT_EQ(q->text(0), "B'2,B");
        auto s = db_.prepare("SELECT 中分類 FROM 数値式タイトル");
        ASSERT_TRUE(s && s->next());
        EXPECT_EQ(s->text(0), "B'2");
    }

    QString message;
    // Level 3 of row 3 was empty and is filled in place, without a new row; row 42 does not exist
    // and is refused below.
    EXPECT_EQ(JKTKosyuList::SetBunruiLevelText(path_, 3, 3, "新", message), 0);
    EXPECT_EQ(stored().last(), (Path{"Z", "B", "新"}));
    EXPECT_EQ(JKTKosyuList::SetBunruiLevelText(path_, 3, 42, "新", message), -1);
    EXPECT_EQ(message, "工種分類が不正です");
}
