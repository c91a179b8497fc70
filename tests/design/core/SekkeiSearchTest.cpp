/*
 * Checks sekkeisearch::find against one small job document built in memory. The helpers build a
 * folder tree whose sheets carry "abc" in chosen fields, make a query that looks in headers and
 * rows alike, and turn the returned hit into a short text, so a whole result is compared as one
 * string. The first test walks the tree in both directions from many starting points; the second
 * narrows the query by its flags and varies the spelling. Paths and rows count from 1.
 */
#include "design/core/SekkeiSearch.h"

#include "job/core/CVrkSearchString.h"

#include <gtest/gtest.h>

namespace {

CVrkTankaGyo row(const char* meisyo, const char* kikaku, const char* tekiyo)
{
    CVrkTankaGyo g;
    g.meisyo = QString::fromUtf8(meisyo);
    g.Kikaku = QString::fromUtf8(kikaku);
    g.Tekiyo = QString::fromUtf8(tekiyo);
    return g;
}

CVrkTanka sheet(const char* meisyo, const char* kikaku, const char* tekiyo, QList<CVrkTankaGyo> gen,
                QList<CVrkTankaGyo> hen)
{
    CVrkTanka t;
    t.meisyo = QString::fromUtf8(meisyo);
    t.Kikaku = QString::fromUtf8(kikaku);
    t.Tekiyo = QString::fromUtf8(tekiyo);
    t.Gen.gyo = std::move(gen);
    t.Hen.gyo = std::move(hen);
    return t;
}

CVrkFol folder(const char* title, QList<CVrkFol> fol, QList<CVrkTanka> tanka)
{
    CVrkFol f;
    f.Title = QString::fromUtf8(title);
    f.fol = std::move(fol);
    f.tanka = std::move(tanka);
    return f;
}

// "abc" appears as:
//   1/1/1/1_ S1  規格 "ＡＢＣ型"; row 1 名称 "abc材"; row 2 摘要 "Abc"
//   1/1/1/2_ S2  row 1 規格 "ABC" (当初 only)
//   1/1/1_   S3  名称 "ａｂｃ工" (the 工種's own sheet)
//   1/2/1_   S4  摘要 "aBc"
//   1/1_     T   名称 "abc" (directly in the top folder: never searched)
CVrkSekkei document()
{
    const CVrkTanka s1 =
        sheet("護岸工", "ＡＢＣ型", "", {row("abc材", "", ""), row("他", "", "Abc")},
              {row("abc材", "", ""), row("他", "", "Abc")});
    // The two sides differ in this sheet alone, so it shows whether find reads the rows of the
    // side it was asked for.
    const CVrkTanka s2 = sheet("根固工", "", "", {row("石", "ABC", "")}, {row("石", "xyz", "")});
    const CVrkTanka s3 = sheet("ａｂｃ工", "", "", {}, {});
    const CVrkTanka s4 = sheet("仮設工", "", "aBc", {}, {});
    const CVrkTanka t = sheet("abc", "abc", "abc", {row("abc", "abc", "abc")}, {});
    CVrkSekkei doc;
    // The second top folder is empty, so a backward walk from the end of the tree has to pass over
    // it before it reaches a sheet.
    doc.fol = {folder("工事区分１",
                      {folder("工種１", {folder("種別１", {}, {s1, s2})}, {s3}),
                       folder("工種２", {}, {s4})},
                      {t}),
               folder("共通仮設費", {}, {})};
    return doc;
}

CVrkSearchString everywhere(int houkou)
{
    CVrkSearchString q;
    q.SearchString = QStringLiteral("abc");
    q.houkou = houkou;
    q.flgT_Header = q.flgT_Meisai = 1;
    q.flgK_Meisyo = q.flgK_Kikaku = q.flgK_Tekiyo = 1;
    return q;
}

// A hit at path {1, 2, 1} with depth 3 and searchPos 3 reads "1/2/1_ pos3". Only searchPos 4 means
// a match in a row, and only then are row and col written.
QString describe(const std::optional<sekkeisearch::Hit>& hit)
{
    if (!hit)
        return QStringLiteral("none");
    QString key;
    for (int i = 0; i < hit->depth; ++i)
        key += QString::number(hit->path[i]) + (i + 1 == hit->depth ? u'_' : u'/');
    if (hit->searchPos != 4)
        return key + QStringLiteral(" pos%1").arg(hit->searchPos);
    return key + QStringLiteral(" row%1 col%2").arg(hit->row).arg(hit->col);
}

} // namespace

TEST(SekkeiSearch, WalkFindsTheNextFieldInTreeOrderFromWhereTheUserIs)
{
    struct Case
    {
        const char* name;
        // Reads as kind (1 a folder, 2 a sheet), path, depth, searchPos and row; a searchPos of 0
        // on a sheet means that no field is selected yet.
        sekkeisearch::Start start;
        int houkou;
        const char* expected;
        int side = 0;
    };
    using S = sekkeisearch::Start;
    // Forward, a sheet gives 名称, 規格, 摘要 and then its rows, and a folder gives its subfolders
    // before its own sheets; backward is the exact reverse. The starting field itself is not
    // reported again, and the walk does not wrap round at the end.
    const Case cases[] = {
        {"nothing selected", S{}, 1, "1/1/1/1_ pos2"},
        {"nothing selected, backward", S{}, -1, "1/2/1_ pos3"},
        {"from 名称 the sheet's 規格 comes next", S{2, {1, 1, 1, 1}, 4, 1, 0}, 1, "1/1/1/1_ pos2"},
        {"from 規格 the rows follow", S{2, {1, 1, 1, 1}, 4, 2, 0}, 1, "1/1/1/1_ row1 col4"},
        {"after a row hit the next row", S{2, {1, 1, 1, 1}, 4, 4, 1}, 1, "1/1/1/1_ row2 col10"},
        {"after the last hit the next sheet", S{2, {1, 1, 1, 1}, 4, 4, 2}, 1, "1/1/1/2_ row1 col5"},
        {"backward from 名称 leaves the sheet", S{2, {1, 1, 1, 2}, 4, 1, 0}, -1,
         "1/1/1/1_ row2 col10"},
        {"backward from nowhere takes the sheet's rows", S{2, {1, 1, 1, 2}, 4, 0, 0}, -1,
         "1/1/1/2_ row1 col5"},
        {"backward from a row goes up the rows", S{2, {1, 1, 1, 1}, 4, 4, 2}, -1,
         "1/1/1/1_ row1 col4"},
        {"backward from the first row reaches the header", S{2, {1, 1, 1, 1}, 4, 4, 1}, -1,
         "1/1/1/1_ pos2"},
        {"a 種別 folder, backward: not its 工種's own sheets", S{1, {1, 1, 1}, 3}, -1,
         "1/1/1/2_ row1 col5"},
        {"a 工種's own sheet, backward: its 種別 lie before it", S{2, {1, 1, 1}, 3, 1, 0}, -1,
         "1/1/1/2_ row1 col5"},
        {"a 工種's own sheet, forward", S{2, {1, 1, 1}, 3, 1, 0}, 1, "1/2/1_ pos3"},
        {"the last hit ends the walk: the top folder's sheet is never searched",
         S{2, {1, 2, 1}, 3, 3, 0}, 1, "none"},
        {"a 工種 folder is searched whole, backward", S{1, {1, 2}, 2}, -1, "1/2/1_ pos3"},
        {"a top folder is searched whole", S{1, {1}, 1}, 1, "1/1/1/1_ pos2"},
        {"the shown side's rows", S{2, {1, 1, 1, 1}, 4, 4, 2}, 1, "1/1/1_ pos1", 1},
    };
    const CVrkSekkei doc = document();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(sekkeisearch::find(doc, c.side, everywhere(c.houkou), c.start)),
                  QString::fromUtf8(c.expected));
    }
}

TEST(SekkeiSearch, FlagsChooseTheFieldsAndTheComparisonFoldsCaseWidthAndKana)
{
    CVrkSekkei doc = document();
    CVrkSearchString q = everywhere(1);
    // With headers off, the 規格 of the first sheet no longer counts and its first row answers
    // instead.
    q.flgT_Header = 0;
    EXPECT_EQ(describe(sekkeisearch::find(doc, 0, q, {})), "1/1/1/1_ row1 col4");
    // Row 1 matches by 名称 alone, so the walk moves on to the 摘要 of row 2.
    q.flgK_Meisyo = 0;
    EXPECT_EQ(describe(sekkeisearch::find(doc, 0, q, {})), "1/1/1/1_ row2 col10");

    q = everywhere(1);
    // Only header 名称 is left to search, and the first sheet that has the word there is the 工種's
    // own, in full-width letters.
    q.flgT_Meisai = 0;
    q.flgK_Kikaku = q.flgK_Tekiyo = 0;
    EXPECT_EQ(describe(sekkeisearch::find(doc, 0, q, {})), "1/1/1_ pos1");

    doc.fol[0].fol[0].fol[0].tanka[0].memo = QStringLiteral("ごがん");
    q = everywhere(1);
    // Half-width katakana writes the voiced mark as a separate character, so a match with ごがん
    // needs both forms folded to the same text. The kanji 護岸工 is not matched by its reading.
    q.SearchString = QStringLiteral("ｺﾞｶﾞﾝ");
    EXPECT_EQ(describe(sekkeisearch::find(doc, 0, q, {})), "none") << "メモ is not searched";
    // The word stands in the middle of the text, so a match anywhere in the field counts.
    doc.fol[0].fol[0].fol[0].tanka[1].Kikaku = QStringLiteral("小ごがん石");
    EXPECT_EQ(describe(sekkeisearch::find(doc, 0, q, {})), "1/1/1/2_ pos2");

    // An empty word gives no hit, although an empty string is contained in every text.
    q.SearchString.clear();
    EXPECT_EQ(describe(sekkeisearch::find(doc, 0, q, {})), "none");
}
