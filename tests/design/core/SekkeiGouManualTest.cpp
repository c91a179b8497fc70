/*
 * Checks the lists behind manual labelling: Fill copies prices and sheets of a document into rows,
 * Sort reorders them, FindDuplicate looks for clashing labels, and WriteBack carries the labels
 * into a document again. Lists 0 and 1 hold the ordinary construction prices of the two sides, 2
 * and 3 the common ones, and kSheets holds the sheets. Rows are copies, so edits reach the
 * document only through WriteBack. It relies on the Locator in a row and not on the row's place,
 * which sorting may have changed.
 */
#include "DesignFixture.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiGouManual.h"

#include <gtest/gtest.h>

namespace {

using namespace designfixture;
using Row = SekkeiGouManual::Row;

// The three numbers are the sort keys: order of occurrence, order by level, and the level itself.
// Price C gets zeros for them and counts as unused.
CVrkSekouTan used(const QString& code, const QString& kubun, int hassei, int kaiso, int level)
{
    CVrkSekouTan s = jobConstruction(code, QStringLiteral("1"), {});
    s.Sekou.Kubun = kubun;
    s.gou = code + QStringLiteral("号");
    s.HasseijunToshiNo = hassei;
    s.KaisojunToshiNo = kaiso;
    s.KaisoLevel = level;
    return s;
}

CVrkTanka named(const QString& name)
{
    CVrkTanka t;
    t.meisyo = name;
    t.gou = name + QStringLiteral("号");
    return t;
}

// Top folder 1: sheet a, sub-folder (sheet b, sub-folder with sheet c);
// top folder 2: sheet d.
CVrkSekkei document()
{
    CVrkSekkei doc;
    doc.sekkeitaisyo = 1;
    doc.SekouTanGen = {used(QStringLiteral("A"), QStringLiteral("0103"), 2, 1, 10),
                       used(QStringLiteral("B"), QStringLiteral("0201"), 1, 2, 9),
                       used(QStringLiteral("C"), QStringLiteral("0103"), 0, 0, 0),
                       used(QStringLiteral("D"), QStringLiteral("0104"), 3, 3, 9)};
    doc.SekouTanHen = {used(QStringLiteral("E"), QStringLiteral("0201"), 1, 1, 2)};
    CVrkFol deep;
    deep.tanka = {named(QStringLiteral("c"))};
    CVrkFol sub;
    sub.tanka = {named(QStringLiteral("b"))};
    sub.fol = {deep};
    CVrkFol top1;
    top1.tanka = {named(QStringLiteral("a"))};
    top1.fol = {sub};
    CVrkFol top2;
    top2.tanka = {named(QStringLiteral("d"))};
    doc.fol = {top1, top2};
    return doc;
}

// Pulls one column out of a list, so that a test can compare the order of the rows and their
// content at once.
QStringList column(const QList<Row>& rows, int col)
{
    QStringList out;
    for (const Row& row : rows)
        out.append(row[size_t(col)]);
    return out;
}

TEST(GouManualTest, FillSplitsCommonPricesAndWalksSubFoldersFirst)
{
    SekkeiGouManual manual;
    // The prefix is matched against Sekou.Kubun: B and E with 0201 go to the common lists, A and D
    // to list 0. Their Locators are 1 and 4, the positions in SekouTanGen, so the skipped C still
    // takes up a number.
    manual.Fill(document(), QStringLiteral("02"));
    // C is used by no sheet: it is listed nowhere.
    EXPECT_EQ(column(manual.list(0), SekkeiGouManual::Code), (QStringList{"A", "D"}));
    EXPECT_EQ(column(manual.list(0), SekkeiGouManual::Locator), (QStringList{"1", "4"}));
    EXPECT_EQ(column(manual.list(2), SekkeiGouManual::Code), (QStringList{"B"}));
    EXPECT_TRUE(manual.list(1).isEmpty());
    EXPECT_EQ(column(manual.list(3), SekkeiGouManual::Code), (QStringList{"E"}));

    const QList<Row>& sheets = manual.list(SekkeiGouManual::kSheets);
    EXPECT_EQ(column(sheets, SekkeiGouManual::Name), (QStringList{"c", "b", "a", "d"}));
    EXPECT_EQ(column(sheets, SekkeiGouManual::Hasseijun), (QStringList{"1", "2", "3", "4"}));
    // The level equals the number of parts in the Locator: c at 1/1/1/1 is sheet 1 in a
    // third-level folder and has level 4, while a at 1/1 has level 2.
    EXPECT_EQ(column(sheets, SekkeiGouManual::Level), (QStringList{"4", "3", "2", "2"}));
    EXPECT_EQ(column(sheets, SekkeiGouManual::Locator),
              (QStringList{"1/1/1/1", "1/1/1", "1/1", "2/1"}));

    // Without a prefix every used price is a common price.
    manual.Fill(document(), QString());
    EXPECT_TRUE(manual.list(0).isEmpty());
    EXPECT_EQ(manual.list(2).size(), 3);
}

TEST(GouManualTest, SortingIsNumericAndLabelsStayWithTheirRows)
{
    SekkeiGouManual manual;
    manual.Fill(document(), QString());
    // Row 0 is price A at this point. After sorting, the typed label has to turn up in row 2
    // together with A.
    manual.list(2)[0][SekkeiGouManual::Gou] = QStringLiteral("typed");
    manual.Sort(1);
    // Levels 9, 9, 10: "10" after "9" as a number.
    EXPECT_EQ(column(manual.list(2), SekkeiGouManual::Code), (QStringList{"B", "D", "A"}));
    EXPECT_EQ(manual.list(2)[2][SekkeiGouManual::Gou], u"typed");
    // Sheets of one level keep the walk's order.
    EXPECT_EQ(column(manual.list(SekkeiGouManual::kSheets), SekkeiGouManual::Name),
              (QStringList{"a", "d", "b", "c"}));
    // Sorting by occurrence brings back the walk's order for the sheets, so neither sort loses it
    // for good.
    manual.Sort(0);
    EXPECT_EQ(column(manual.list(2), SekkeiGouManual::Code), (QStringList{"B", "A", "D"}));
    EXPECT_EQ(column(manual.list(SekkeiGouManual::kSheets), SekkeiGouManual::Name),
              (QStringList{"c", "b", "a", "d"}));
}

TEST(GouManualTest, DuplicatesAreLabelAndTableNameWithinOneList)
{
    SekkeiGouManual manual;
    manual.Fill(document(), QStringLiteral("02"));
    QList<Row>& sheets = manual.list(SekkeiGouManual::kSheets);
    // Clears the labels set by the fixture, so that from here on only the labels typed below can
    // clash.
    for (Row& row : sheets)
        row[SekkeiGouManual::Gou].clear();
    // Empty labels are no duplicates; the same label in another list is none.
    manual.list(0)[0][SekkeiGouManual::Gou] = QStringLiteral("1");
    sheets[0][SekkeiGouManual::Gou] = QStringLiteral("1");
    EXPECT_FALSE(manual.FindDuplicate());

    sheets[2][SekkeiGouManual::Gou] = QStringLiteral("1");
    sheets[2][SekkeiGouManual::GouHyomei] = QStringLiteral("別表");
    EXPECT_FALSE(manual.FindDuplicate()) << "same label, other table name";

    // Now rows 0 and 3 share both the label and the table name. The later row of the pair is
    // reported, counted from 0; row 2 stays out of it because of its other table name.
    sheets[3][SekkeiGouManual::Gou] = QStringLiteral("1");
    const auto hit = manual.FindDuplicate();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->list, SekkeiGouManual::kSheets);
    EXPECT_EQ(hit->row, 3);
}

TEST(GouManualTest, WriteBackFindsPricesByPositionAndSheetsByLocator)
{
    CVrkSekkei doc = document();
    SekkeiGouManual manual;
    manual.Fill(doc, QStringLiteral("02"));
    // Puts the rows into a different order from the document, so a WriteBack that went by row
    // number would label the wrong sheets.
    manual.Sort(1);
    for (int l = 0; l < SekkeiGouManual::kLists; ++l) {
        for (Row& row : manual.list(l)) {
            row[SekkeiGouManual::Gou] = QStringLiteral("新") + row[SekkeiGouManual::Code] +
                                        row[SekkeiGouManual::Name];
            row[SekkeiGouManual::GouHyomei] = QStringLiteral("表");
        }
    }
    // Rows that point nowhere are passed over.
    manual.list(0).append(Row{QStringLiteral("X"), {}, {}, QStringLiteral("x"), {}, {}, {}, {},
                              QStringLiteral("9")});
    // Positions count from 1, so the 0 in "0/1" names no folder, and "1/5/1" asks for a fifth
    // sub-folder where there is one. The price row above points at 9 in a list of four.
    manual.list(SekkeiGouManual::kSheets)
        .append(Row{QString(), {}, {}, QStringLiteral("x"), {}, {}, {}, {}, QStringLiteral("0/1")});
    manual.list(SekkeiGouManual::kSheets)
        .append(Row{QString(), {}, {}, QStringLiteral("x"), {}, {}, {}, {}, QStringLiteral("1/5/1")});
    manual.WriteBack(doc);
    EXPECT_EQ(doc.SekouTanGen[0].gou, QStringLiteral("新A") + doc.SekouTanGen[0].Sekou.Name);
    EXPECT_EQ(doc.SekouTanGen[1].gouHyomei, u"表");
    EXPECT_EQ(doc.SekouTanGen[2].gou, u"C号") << "not listed, not written";
    EXPECT_EQ(doc.SekouTanHen[0].gou, QStringLiteral("新E") + doc.SekouTanHen[0].Sekou.Name);
    // The code column of a sheet row is empty, so the label written above comes down to 新 and the
    // name.
    EXPECT_EQ(doc.fol[0].tanka[0].gou, u"新a");
    EXPECT_EQ(doc.fol[0].fol[0].fol[0].tanka[0].gou, u"新c");
    EXPECT_EQ(doc.fol[1].tanka[0].gou, u"新d");
}

} // namespace
