#include "platform/ui/GridWidth.h"

#include "platform/ui/Grid.h"

#include <QFontMetrics>
#include <QHeaderView>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A grid of one row per text list, column by column, at the given widths.
std::unique_ptr<Grid> gridOf(const QList<double>& widths, const QList<QStringList>& columns,
                             const QStringList& headers = {})
{
    auto grid = std::make_unique<Grid>();
    grid->setMaxCols(int(widths.size()));
    int rows = 0;
    for (const QStringList& column : columns)
        rows = std::max(rows, int(column.size()));
    grid->setMaxRows(rows);
    for (int col = 1; col <= int(widths.size()); ++col) {
        grid->setColWidth(col, widths[col - 1]);
        grid->setColHeaderText(col, headers.value(col - 1));
        const QStringList texts = columns.value(col - 1);
        for (int row = 1; row <= int(texts.size()); ++row)
            grid->setText(col, row, texts[row - 1]);
    }
    return grid;
}

int needed(const Grid& grid, const QString& text)
{
    return QFontMetrics(grid.font()).horizontalAdvance(text) + grid.cellPadding();
}

bool showsWhole(const Grid& grid, int col, const QString& text)
{
    return grid.columnWidth(col - 1) >= needed(grid, text);
}

TEST(GridWidth, ColumnsWidenToTheirHeadersAndTextsButNeverNarrow)
{
    const QString kubun = QStringLiteral("01010101");
    const QString kikaku = QStringLiteral("排出ガス対策型 山積0.8m3");
    const QString twoLines = QStringLiteral("短い\n二行目がずっと長い摘要");
    auto grid = gridOf(
        {4, 20, 3, 6, 8},
        {{kubun, QStringLiteral("0101")}, {QStringLiteral("短い")}, {}, {kikaku}, {twoLines}},
        {QStringLiteral("区分"), QStringLiteral("名称"), QStringLiteral("基準数量"),
         QStringLiteral("規格"), QStringLiteral("摘要")});
    const int wideEnough = grid->columnWidth(1);
    EXPECT_DOUBLE_EQ(ui::contentColWidth(*grid, 99), 0.0);

    ui::fitColumnsToContent(*grid, 10000);

    EXPECT_TRUE(showsWhole(*grid, 1, kubun));
    EXPECT_EQ(grid->columnWidth(1), wideEnough) << "a column wider than its texts keeps its width";
    EXPECT_GE(grid->columnWidth(2), QFontMetrics(grid->horizontalHeader()->font())
                                        .horizontalAdvance(QStringLiteral("基準数量")))
        << "an empty column still shows its header";
    EXPECT_TRUE(showsWhole(*grid, 4, kikaku));
    EXPECT_TRUE(showsWhole(*grid, 5, QStringLiteral("二行目がずっと長い摘要")));
    // The stored width is in the grid's characters and gives back the pixels.
    for (int col = 1; col <= grid->maxCols(); ++col)
        EXPECT_EQ(grid->colWidthToPixels(grid->colWidth(col)), grid->columnWidth(col - 1)) << col;
    EXPECT_GE(ui::contentColWidth(*grid, 1), grid->pixelsToColWidth(needed(*grid, kubun)));
}

TEST(GridWidth, HiddenColumnsStayHidden)
{
    auto grid = gridOf(
        {4, 4, 0},
        {{QStringLiteral("01010101")}, {QStringLiteral("01010101")}, {QStringLiteral("01010101")}});
    grid->setColHidden(2, true);
    ui::fitColumnsToContent(*grid, 10000);
    EXPECT_TRUE(showsWhole(*grid, 1, QStringLiteral("01010101")));
    EXPECT_TRUE(grid->isColumnHidden(1));
    EXPECT_TRUE(grid->isColumnHidden(2));
    EXPECT_DOUBLE_EQ(grid->colWidth(3), 0.0);
}

// On a screen too narrow for everything, the longest texts give way at one
// shared width while the short code beside them shows whole, and the grid
// stays within the width it was given.
TEST(GridWidth, OnANarrowScreenTheLongestTextsGiveWay)
{
    const QString code = QStringLiteral("QA00000010");
    const QString longName = QString(60, QChar(u'長'));
    const QString longRemark = QString(80, QChar(u'摘'));
    auto grid = gridOf({5, 10, 10}, {{code}, {longName}, {longRemark}});
    const int outer = ui::widthShowingAllColumns(*grid);
    const int maxWidth = outer + needed(*grid, longName) / 2;

    ui::fitColumnsToContent(*grid, maxWidth);

    EXPECT_TRUE(showsWhole(*grid, 1, code));
    EXPECT_LE(ui::widthShowingAllColumns(*grid), maxWidth);
    EXPECT_FALSE(showsWhole(*grid, 2, longName));
    EXPECT_NEAR(grid->columnWidth(1), grid->columnWidth(2), 1.0) << "the long columns share";
    EXPECT_GT(grid->columnWidth(1), grid->colWidthToPixels(10));
}

// A grid whose columns are already wider than the screen (many formula
// columns) still gets its short columns widened.
TEST(GridWidth, AGridWiderThanTheScreenStillShowsItsCodes)
{
    const QString code = QStringLiteral("QA00000010");
    QList<double> widths = {5};
    QList<QStringList> columns = {{code}};
    for (int i = 0; i < 12; ++i) {
        widths << 15;
        columns << QStringList{QStringLiteral("a*b")};
    }
    auto grid = gridOf(widths, columns);
    const int maxWidth = ui::widthShowingAllColumns(*grid) / 2;
    ui::fitColumnsToContent(*grid, maxWidth);
    EXPECT_TRUE(showsWhole(*grid, 1, code));
    for (int col = 2; col <= grid->maxCols(); ++col)
        EXPECT_EQ(grid->columnWidth(col - 1), grid->colWidthToPixels(15)) << col;
}

} // namespace
