#include "platform/ui/GridWidth.h"

#include "CutTexts.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPixmap>
#include <QVBoxLayout>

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

// A few characters in a cell's own larger font (a font sample) can need more
// than the column holds though as many in the grid's font would fit.
TEST(GridWidth, ACellIsMeasuredInItsOwnFont)
{
    const QString sample = QStringLiteral("あアaA");
    auto grid = gridOf({12}, {{sample}});
    QFont large = grid->font();
    large.setPointSizeF(large.pointSizeF() * 4);
    grid->setCellFont(GridRange::cell(1, 1), large);
    const int inLarge = QFontMetrics(large).horizontalAdvance(sample);
    ASSERT_GT(inLarge + grid->cellPadding(), grid->columnWidth(0)) << "the sample is cut at first";

    ui::fitColumnsToContent(*grid, 10000);

    EXPECT_GE(grid->columnWidth(0), inLarge + grid->cellPadding());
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

// A caption spanning two columns counts against both together: it neither
// widens the first alone nor stays cut when both are too narrow for it.
TEST(GridWidth, ASpanningTextCountsAgainstTheColumnsItSpans)
{
    const QString fits = QStringLiteral("消費税等相当額");
    const QString wider = QString(30, u'長');
    auto grid = gridOf({3, 20, 18}, {{fits, wider}, {}, {QStringLiteral("45,327,000")}});
    grid->setSpan(0, 0, 1, 2);
    grid->setSpan(1, 0, 1, 2);
    const int first = grid->columnWidth(0);
    ui::fitColumnsToContent(*grid, 10000);
    EXPECT_EQ(grid->columnWidth(0), first) << "a spanned text is no single column's";
    EXPECT_GE(grid->columnWidth(0) + grid->columnWidth(1), needed(*grid, wider));
    EXPECT_LT(grid->columnWidth(1), needed(*grid, wider)) << "the two share the text";
}

// A picture cell is as wide as its picture, whatever the name it is kept
// by; a picture wider than its column widens it.
TEST(GridWidth, APictureIsMeasuredByThePicture)
{
    auto grid = gridOf({2.5, 2.5}, {{QStringLiteral("KisotanGyo")}, {QStringLiteral("Wide")}});
    grid->setCellType(GridRange::columns(1, 2), GridCellType::picture());
    QPixmap small(16, 16);
    small.fill(Qt::red);
    QPixmap wide(60, 10);
    wide.fill(Qt::blue);
    grid->setImage(QStringLiteral("KisotanGyo"), small);
    grid->setImage(QStringLiteral("Wide"), wide);
    const int opening = grid->columnWidth(0);
    ui::fitColumnsToContent(*grid, 10000);
    EXPECT_EQ(grid->columnWidth(0), std::max(opening, 16 + grid->cellPadding()));
    EXPECT_GE(grid->columnWidth(1), 60 + grid->cellPadding());
}

// A grid that cannot grow (a fixed size, or no horizontal scroll bar, or a
// window of fixed width) fits within its own width: a long name takes only
// the room the grid leaves, and the column holding the cursor stays in view.
TEST(GridWidth, AGridThatCannotGrowKeepsEveryColumnAndTheCurrentCellInView)
{
    enum class Fixed { Grid, ScrollBar, Window };
    for (const Fixed fixed : {Fixed::Grid, Fixed::ScrollBar, Fixed::Window}) {
        QWidget window;
        auto* grid = new Grid(&window);
        grid->setMaxCols(4);
        const QList<double> widths{10, 20, 16, 10};
        for (int col = 1; col <= 4; ++col)
            grid->setColWidth(col, widths[col - 1]);
        int columns = 0;
        for (int col = 1; col <= 4; ++col)
            columns += grid->columnWidth(col - 1);
        grid->setGeometry(0, 0, columns + 60, 200);
        window.resize(columns + 60, 200);
        if (fixed == Fixed::Grid)
            grid->setFixedSize(grid->size());
        if (fixed == Fixed::ScrollBar)
            grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (fixed == Fixed::Window)
            window.setFixedSize(window.size());
        window.show();
        {
            Grid::LoadingGuard loading(*grid);
            grid->setMaxRows(3);
            for (int row = 1; row <= 3; ++row) {
                grid->setText(1, row, QStringLiteral("QA0000001%1").arg(row));
                grid->setText(4, row, QStringLiteral("12,345"));
            }
            grid->setText(2, 2, QString(30, u'長'));
            grid->setActiveCell(4, 2);
        }
        QApplication::processEvents();
        const int how = int(fixed);
        EXPECT_FALSE(ui::gridMayGrow(*grid)) << how;
        EXPECT_EQ(cuttexts::outOfView(*grid), QStringList()) << how;
        EXPECT_EQ(cuttexts::inGrid(*grid, {1, 4}), QStringList()) << how;
        EXPECT_GT(grid->columnWidth(1), grid->colWidthToPixels(20)) << "the name takes the room";
        EXPECT_LT(grid->columnWidth(2), grid->colWidthToPixels(16))
            << "an empty column gives its room to the name cut short";
        EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex())))
            << how;
    }
}

// Rows scrolled into view after the opening fit widen the columns they need,
// measured alone; rows scrolled back to narrow nothing.
TEST(GridWidth, RowsScrolledIntoViewWidenTheirColumns)
{
    auto grid = std::make_unique<Grid>();
    grid->setMaxCols(2);
    grid->setColWidth(1, 6);
    grid->setColWidth(2, 6);
    grid->resize(400, 200);
    grid->show();
    const QString late = QStringLiteral("人力敷均し 再生クラッシャラン");
    {
        Grid::LoadingGuard loading(*grid);
        grid->setMaxRows(300);
        for (int row = 1; row <= 300; ++row)
            grid->setText(1, row, QStringLiteral("短い"));
        grid->setText(1, 295, late);
    }
    QApplication::processEvents();
    ASSERT_FALSE(showsWhole(*grid, 1, late)) << "row 295 is not in view at opening";
    const int second = grid->columnWidth(1);
    grid->scrollToBottom();
    QApplication::processEvents();
    EXPECT_TRUE(showsWhole(*grid, 1, late));
    EXPECT_EQ(cuttexts::inGrid(*grid, {1}), QStringList());
    const int widened = grid->columnWidth(0);
    grid->scrollToTop();
    QApplication::processEvents();
    EXPECT_EQ(grid->columnWidth(0), widened);
    EXPECT_EQ(grid->columnWidth(1), second);
}

// Path columns give way first, down to their headers, so that the columns
// after them stay in view; the rest of the grid is the paths'.
TEST(GridWidth, PathColumnsGiveWayBeforeTheColumnsBesideThem)
{
    QWidget window;
    auto* grid = new Grid(&window);
    grid->setMaxCols(4);
    grid->setRowHeadersVisible(false);
    const QStringList headers{QStringLiteral("名称"), QStringLiteral("フォルダ"),
                              QStringLiteral("フォルダ"), QStringLiteral("Ｎｏ")};
    for (int col = 1; col <= 4; ++col) {
        grid->setColHeaderText(col, headers[col - 1]);
        grid->setColWidth(col, col == 4 ? 5 : 30);
    }
    grid->setColHoldsPaths(2);
    grid->setColHoldsPaths(3);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(grid);
    window.resize(600, 200);
    window.show();
    const QString path =
        QStringLiteral("/home/estimator/") + QString(40, u'深') + QStringLiteral("/Tan.std");
    {
        Grid::LoadingGuard loading(*grid);
        grid->setMaxRows(2);
        for (int row = 1; row <= 2; ++row) {
            grid->setText(1, row, QStringLiteral("標準"));
            grid->setText(2, row, path);
            grid->setText(3, row, path);
            grid->setText(4, row, QStringLiteral("12"));
        }
    }
    QApplication::processEvents();
    EXPECT_EQ(cuttexts::outOfView(*grid), QStringList());
    EXPECT_EQ(cuttexts::inGrid(*grid, {1, 4}), QStringList());
    EXPECT_NEAR(grid->columnWidth(1), grid->columnWidth(2), 1) << "the paths share";
    EXPECT_GE(grid->horizontalHeader()->length() + 1, grid->viewport()->width())
        << "no room stays empty beside a cut path";
}

} // namespace
