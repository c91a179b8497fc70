/*
 * Checks the editing of a document's folder tree and the sums shown for it. Folders are addressed
 * by a path of positions counted from 1 together with a depth, so {1, 2} at depth 2 is the second
 * folder inside the first top folder. Adding returns the new position, moving and deleting return
 * whether they were done, and the paths of later steps must allow for positions shifted by earlier
 * ones. The sums are built from amounts held as text and must come out exact in decimal.
 */
#include "design/core/SekkeiFolderEdit.h"

#include "design/core/VrkSekkeiCom.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Starts with four top folders: 工事区分１ at 1, followed by the overhead folders 共通仮設費, 現場管理費 and
// 一般管理費 at 2 to 4.
CVrkSekkei newDocument()
{
    CVrkSekkei doc;
    VrkSekkeiCom::InitSekkeiFol(doc);
    return doc;
}

// As the table-input and structure editors may leave it: of the overhead
// top folders only 共通仮設費.
CVrkSekkei kyotuOnlyDocument()
{
    CVrkSekkei doc = newDocument();
    // Takes off 一般管理費 and then 現場管理費, which leaves 共通仮設費 as the last top folder.
    doc.fol.removeLast();
    doc.fol.removeLast();
    return doc;
}

CVrkSekkei directOnlyDocument()
{
    CVrkSekkei doc = newDocument();
    doc.fol = doc.fol.mid(0, 1);
    return doc;
}

// Joins the titles with commas, so that one string comparison covers both the order and the number
// of top folders.
QString topTitles(const CVrkSekkei& doc)
{
    QStringList titles;
    for (const CVrkFol& f : doc.fol)
        titles.append(f.Title);
    return titles.join(u',');
}

} // namespace

// Steps: "+X" adds the 工事区分 X, "vN" / "^N" moves the top folder at N down /
// up, "!vN" / "!^N" expects that move to be refused.
TEST(SekkeiFolderEdit, TopFoldersStayBeforeTheOverheadFoldersOutsideTheVariant)
{
    struct Case
    {
        const char* name;
        std::function<CVrkSekkei()> make;
        bool variant;
        QStringList steps;
        const char* expected;
    };
    // Outside the variant a new folder goes in before the first overhead folder. In the first case
    // +A lands at 2, v1 swaps it to the front, 工事区分１ at 2 may not pass 共通仮設費, A at 1 cannot go
    // higher, and ^2 restores the order. In the variant +A lands at 5, and three moves carry 工事区分１
    // past the three overhead folders to 4. Overhead folders themselves are refused in both
    // directions, even there.
    const Case cases[] = {
        {"new document",
         newDocument,
         false,
         {"+A", "v1", "!v2", "!^1", "^2"},
         "工事区分１,A,共通仮設費,現場管理費,一般管理費"},
        {"new document, second add",
         newDocument,
         false,
         {"+A", "+B"},
         "工事区分１,A,B,共通仮設費,現場管理費,一般管理費"},
        {"variant appends and moves to the end",
         newDocument,
         true,
         {"+A", "v1", "v2", "v3", "!v5"},
         "共通仮設費,現場管理費,一般管理費,工事区分１,A"},
        {"only 共通仮設費",
         kyotuOnlyDocument,
         false,
         {"+A", "!v2", "v1"},
         "A,工事区分１,共通仮設費"},
        {"no overhead folders", directOnlyDocument, false, {"+A", "v1", "!v2"}, "A,工事区分１"},
        {"overhead folders are fixed",
         newDocument,
         true,
         {"!v2", "!^3"},
         "工事区分１,共通仮設費,現場管理費,一般管理費"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVrkSekkei doc = c.make();
        for (const QString& step : c.steps) {
            SCOPED_TRACE(step.toStdString());
            const bool refused = step.startsWith(u'!');
            const QString op = refused ? step.mid(1) : step;
            if (op.startsWith(u'+')) {
                // The returned position counts from 1, hence the at - 1 for the list index.
                const int at = sekkeifolder::addTopFolder(doc, op.mid(1), c.variant);
                EXPECT_EQ(doc.fol[at - 1].Title, op.mid(1));
                continue;
            }
            const QList<int> path = {op.mid(1).toInt()};
            const QString before = topTitles(doc);
            // Only moveDown takes the variant flag; moveUp works without it.
            const bool moved = op.startsWith(u'v') ? sekkeifolder::moveDown(doc, path, 1, c.variant)
                                                   : sekkeifolder::moveUp(doc, path, 1);
            EXPECT_EQ(moved, !refused);
            if (refused) {
                // A refused move must not merely return false, it must leave the order untouched.
                EXPECT_EQ(topTitles(doc), before);
            }
        }
        EXPECT_EQ(topTitles(doc), QString::fromUtf8(c.expected));
    }
}

TEST(SekkeiFolderEdit, LowerFoldersMoveWithEverythingInsideWithinTheirParent)
{
    CVrkSekkei doc = newDocument();
    // This reference stays usable as long as the top list itself is not changed. The edits in this
    // test work on the list inside this folder.
    CVrkFol& kubun = doc.fol[0];
    ASSERT_EQ(sekkeifolder::addLowerFolder(doc, {1}, 1, QStringLiteral("工種２")), 2);
    kubun.fol[0].tanka.append(CVrkTanka());
    kubun.fol[0].tanka[0].meisyo = QStringLiteral("護岸工");

    // The last folder cannot go down and the first cannot go up, so a folder does not leave its
    // parent by being moved.
    EXPECT_FALSE(sekkeifolder::moveDown(doc, {1, 2}, 2, false));
    EXPECT_FALSE(sekkeifolder::moveUp(doc, {1, 1}, 2));
    EXPECT_TRUE(sekkeifolder::moveDown(doc, {1, 1}, 2, false));
    ASSERT_EQ(kubun.fol.size(), 2);
    EXPECT_EQ(kubun.fol[0].Title, "工種２");
    EXPECT_EQ(kubun.fol[1].Title, "工種１");
    // value(0) gives a default object when the list is empty, so a folder that lost its contents
    // fails the comparison instead of running past the end.
    EXPECT_EQ(kubun.fol[1].tanka.value(0).meisyo, "護岸工");
    EXPECT_EQ(kubun.fol[1].fol.value(0).Title, "種別１");
    // A single 種別 has nowhere to go.
    EXPECT_FALSE(sekkeifolder::moveDown(doc, {1, 2, 1}, 3, false));
    EXPECT_FALSE(sekkeifolder::moveUp(doc, {1, 2, 1}, 3));
}

TEST(SekkeiFolderEdit, CreatedFoldersTakeTheFlagsOfTheirDepthAndTheKindOfTheirParent)
{
    CVrkSekkei doc = newDocument();
    (void)sekkeifolder::addTopFolder(doc, QStringLiteral("A"), false);
    // A was inserted at position 2, in front of the overhead folders. These therefore moved up by
    // one, which is why 共通仮設費 is addressed as 3 in the cases below.
    const CVrkFol& top = doc.fol[1];
    EXPECT_EQ(std::make_tuple(top.Level, top.Kubun, top.editflg, top.folflg, top.tankaflg),
              std::make_tuple(1, 1, 1, 1, 0));

    struct Case
    {
        QList<int> parent;
        int depth;
        int level, kubun, folflg;
    };
    // Under 工事区分１, under 工種１, under 共通仮設費(積上).
    const Case cases[] = {{{1}, 1, 2, 1, 1}, {{1, 1}, 2, 3, 1, 0}, {{3, 1}, 2, 3, 2, 0}};
    // Level is the parent's depth plus one, and Kubun is taken over from the parent, giving 2
    // under 共通仮設費. folflg is 1 for a folder at level 2 and 0 at level 3.
    for (const Case& c : cases) {
        const int at = sekkeifolder::addLowerFolder(doc, c.parent, c.depth, QStringLiteral("新"));
        // A position of 0 means that nothing was added, so the at - 1 below needs this check
        // first.
        ASSERT_GT(at, 0);
        const CVrkFol& made = sekkeifolder::folderAt(doc, c.parent, c.depth)->fol[at - 1];
        EXPECT_EQ(made.Title, "新");
        EXPECT_EQ(std::make_tuple(made.Level, made.Kubun, made.editflg, made.folflg, made.tankaflg),
                  std::make_tuple(c.level, c.kubun, 1, c.folflg, 1));
    }
    // A 種別 holds no folders.
    EXPECT_EQ(sekkeifolder::addLowerFolder(doc, {1, 1, 1}, 3, QStringLiteral("x")), 0);
}

TEST(SekkeiFolderEdit, TheLastKubunCannotBeDeletedWhateverOverheadFoldersExist)
{
    CVrkSekkei doc = newDocument();
    // The three overhead folders do not count as a remaining 工事区分. With only one left it must
    // stay, and deleteFolder refuses by the same rule.
    EXPECT_EQ(sekkeifolder::checkDelete(doc, {1}, 1), sekkeifolder::DeleteCheck::LastKubun);
    EXPECT_FALSE(sekkeifolder::deleteFolder(doc, {1}, 1));
    EXPECT_EQ(sekkeifolder::checkDelete(doc, {2}, 1), sekkeifolder::DeleteCheck::Fixed);
    EXPECT_EQ(sekkeifolder::checkDelete(doc, {9}, 1), sekkeifolder::DeleteCheck::NoFolder);

    (void)sekkeifolder::addTopFolder(doc, QStringLiteral("A"), false);
    EXPECT_EQ(sekkeifolder::deleteQuestion(doc, {1}, 1),
              "工事区分１\r\nを削除します\r\n\r\n下位のフォルダおよび一位単価も削除されます。"
              "よろしいですか？");
    // A was just created and holds nothing, so the question leaves out the warning about lower
    // folders and sheets that 工事区分１ gets.
    EXPECT_EQ(sekkeifolder::deleteQuestion(doc, {2}, 1), "A\r\nを削除します");
    EXPECT_EQ(sekkeifolder::pathText(doc, {1, 1, 1}, 3), "工事区分１ / 工種１ / 種別１");
    EXPECT_TRUE(sekkeifolder::deleteFolder(doc, {1}, 1));
    EXPECT_EQ(topTitles(doc), "A,共通仮設費,現場管理費,一般管理費");
    // A has moved up to position 1 and is now the only 工事区分, so the same protection passes to it.
    EXPECT_EQ(sekkeifolder::checkDelete(doc, {1}, 1), sekkeifolder::DeleteCheck::LastKubun);

    // Below the top, folders go whatever they hold.
    EXPECT_TRUE(sekkeifolder::deleteFolder(doc, {2, 1, 2}, 3));
    EXPECT_EQ(doc.fol[1].fol[0].fol.size(), 1);
}

// Side 0 adds 1000.5, 0.1 and 2,000, with the comma read as a thousands separator. Side 1 adds 7,
// another 7 from the copied folder, and 0.2. Folders are listed before sheets, so the sheet is the
// third row.
TEST(SekkeiFolderEdit, PanelTotalIsTheExactSumOfTheListedAmountsOfTheSide)
{
    CVrkFol folder;
    CVrkFol a;
    a.Title = QStringLiteral("工種A");
    CVrkTanka inA;
    inA.Gen.kingaku = QStringLiteral("1000.5");
    inA.Hen.kingaku = QStringLiteral("7");
    a.tanka = {inA};
    CVrkFol b = a;
    b.tanka[0].Gen.kingaku = QStringLiteral("0.1");
    folder.fol = {a, b};
    CVrkTanka s;
    s.meisyo = QStringLiteral("護岸工");
    s.Kikaku = QStringLiteral("H=2.0m");
    s.Gen.kingaku = QStringLiteral("2,000");
    s.Hen.kingaku = QStringLiteral("0.2");
    folder.tanka = {s};

    const QList<sekkeifolder::PanelRow> gen = sekkeifolder::panelRows(folder, 0);
    ASSERT_EQ(gen.size(), 3);
    EXPECT_TRUE(gen[0].folder);
    EXPECT_FALSE(gen[2].folder);
    EXPECT_EQ(gen[2].kikaku, "H=2.0m");
    // 0.1 + 0.2 is not 0.3 in binary; the total is.
    EXPECT_EQ(sekkeifolder::panelTotal(gen), "3000.6");
    EXPECT_EQ(sekkeifolder::panelTotal(sekkeifolder::panelRows(folder, 1)), "14.2");
    folder.fol = {};
    folder.tanka[0].Gen.kingaku = QStringLiteral("0.1");
    folder.tanka.append(folder.tanka[0]);
    folder.tanka[1].Gen.kingaku = QStringLiteral("0.2");
    EXPECT_EQ(sekkeifolder::panelTotal(sekkeifolder::panelRows(folder, 0)), "0.3");
}

// The panel's sums come from the sheets as they stand, not from what the last
// recalculation stored: each cost class into its own total, every level of
// folders in between; a folder outside the classes counts as stored.
TEST(SekkeiFolderEdit, FolderSumsAndTotalsAddUpTheSheetsOfEachCostClass)
{
    CVrkSekkei doc = newDocument();
    const auto sheet = [](const char* gen, const char* hen) {
        CVrkTanka s;
        s.Gen.kingaku = QString::fromLatin1(gen);
        s.Hen.kingaku = QString::fromLatin1(hen);
        return s;
    };
    // Side 0 holds 0.1 here and 1,000 + 0.2 one level down, so the lower folder sums to 1000.2 and
    // the top folder to 1000.3. Side 1 gives 5 + 6 + 7 = 18. Any figure of 999 would mean that a
    // stored amount was used.
    CVrkFol& kosyu = doc.fol[0].fol[0];
    kosyu.tanka = {sheet("0.1", "5")};
    kosyu.fol[0].tanka = {sheet("1,000", "6"), sheet("0.2", "7")};
    CVrkFol& kyotu = doc.fol[1].fol[0];
    kyotu.fol[1].tanka = {sheet("300", "0")}; // イメージアップ経費
    kyotu.tanka = {sheet("20", "0")};
    doc.fol[2].fol[0].tanka = {sheet("4000", "1")};
    // Stored by an earlier recalculation, and wrong by now.
    for (CVrkFol* folder : {&doc.fol[0], &kosyu, &kosyu.fol[0], &doc.fol[1]})
        folder->kingakuGen = QStringLiteral("999");
    doc.cyokkoGen = QStringLiteral("999");

    EXPECT_EQ(sekkeifolder::folderSum(kosyu.fol[0], 0), "1000.2");
    EXPECT_EQ(sekkeifolder::folderSum(doc.fol[0], 0), "1000.3");
    EXPECT_EQ(sekkeifolder::folderSum(doc.fol[0], 1), "18");
    EXPECT_EQ(sekkeifolder::panelRows(doc.fol[0], 0).value(0).kingaku, "1000.3");

    struct Case
    {
        int side;
        const char* cyokko;
        const char* kyotu;
        const char* genba;
        const char* ippan;
    };
    // 共通仮設費 on side 0 is 300 + 20 from two different levels. No sheet is placed under 一般管理費, and
    // its total is then "0", not an empty string.
    for (const Case& c : {Case{0, "1000.3", "320", "4000", "0"}, Case{1, "18", "0", "1", "0"}}) {
        const sekkeifolder::Totals totals = sekkeifolder::documentTotals(doc, c.side);
        EXPECT_EQ(totals.cyokko, c.cyokko) << c.side;
        EXPECT_EQ(totals.kyotu, c.kyotu) << c.side;
        EXPECT_EQ(totals.genba, c.genba) << c.side;
        EXPECT_EQ(totals.ippan, c.ippan) << c.side;
    }

    CVrkFol outside;
    outside.Kubun = 0;
    outside.kingakuGen = QStringLiteral("12.5");
    outside.tanka = {sheet("1", "1")};
    kosyu.fol.append(outside);
    // The added folder counts with its stored 12.5 and not with the 1 of its sheet: 1000.3 + 12.5
    // = 1012.8.
    EXPECT_EQ(sekkeifolder::folderSum(kosyu, 0), "1012.8");
}
