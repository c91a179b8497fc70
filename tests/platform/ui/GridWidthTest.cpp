#include "platform/ui/GridWidth.h"

#include "CutTexts.h"
#include "PlainTexts.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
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
    grid->setColKind(2, Grid::ColKind::Path);
    grid->setColKind(3, Grid::ColKind::Path);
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

namespace {

// A list of construction prices as the library and the design document
// show them, in a window of its own width: ｺｰﾄﾞ, 名称, 規格, 単位, 数量, 単価,
// 金額, 摘要, the texts at the lengths their fields allow (名称 and 規格 50
// bytes, 摘要 at its limit), the figures of 12 digits and more.
struct PriceList
{
    static constexpr int Code = 1;
    static constexpr int Name = 2;
    static constexpr int Kikaku = 3;
    static constexpr int Unit = 4;
    static constexpr int Quantity = 5;
    static constexpr int Price = 6;
    static constexpr int Amount = 7;
    static constexpr int Remark = 8;

    explicit PriceList(int windowWidth, bool fixed = false)
    {
        grid = new Grid(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        grid->setMaxCols(8);
        const QStringList heads{QStringLiteral("ｺｰﾄﾞ"), QStringLiteral("名称"),
                                QStringLiteral("規格"), QStringLiteral("単位"),
                                QStringLiteral("数量"), QStringLiteral("単価"),
                                QStringLiteral("金額"), QStringLiteral("摘要")};
        const QList<double> widths{8, 16, 12, 4, 8, 8, 10, 10};
        for (int col = 1; col <= 8; ++col) {
            grid->setColHeaderText(col, heads[col - 1]);
            grid->setColWidth(col, widths[col - 1]);
        }
        for (const int col : {Name, Kikaku, Remark})
            grid->setColKind(col, Grid::ColKind::Text);
        window.resize(windowWidth, 300);
        if (fixed)
            window.setFixedSize(window.size());
        window.show();
        Grid::LoadingGuard loading(*grid);
        grid->setMaxRows(3);
        for (int row = 1; row <= 3; ++row) {
            grid->setText(Code, row, QStringLiteral("QA0000001%1").arg(row));
            grid->setText(Name, row, name.left(20 + row));
            grid->setText(Kikaku, row, kikaku);
            grid->setText(Unit, row, QStringLiteral("ｍ３"));
            grid->setText(Quantity, row, QStringLiteral("1,234,567,890.123"));
            grid->setText(Price, row, QStringLiteral("123,456,789,012"));
            grid->setText(Amount, row, QStringLiteral("152,415,787,501,905,210"));
            grid->setText(Remark, row, remark);
        }
    }

    [[nodiscard]] QStringList figuresCut() const
    {
        return cuttexts::inGrid(*grid, {Code, Unit, Quantity, Price, Amount});
    }

    const QString name = QString(25, u'名');
    const QString kikaku = QString(25, u'規');
    const QString remark = QString(30, u'摘');
    QWidget window;
    Grid* grid = nullptr;
};

// The fit gives codes and figures their whole width first, within the
// window's own width, and the long texts share what is left at one width,
// shown whole in a tooltip; they widen again as the window widens and give
// way again as it narrows.
TEST(GridWidth, CodesAndFiguresShowWholeInViewAndTheTextsShareWhatIsLeft)
{
    PriceList list(900);
    QApplication::processEvents();
    Grid& grid = *list.grid;
    EXPECT_EQ(cuttexts::outOfView(grid), QStringList());
    EXPECT_EQ(list.figuresCut(), QStringList());
    EXPECT_FALSE(showsWhole(grid, PriceList::Name, list.name.left(23)));
    EXPECT_NEAR(grid.columnWidth(PriceList::Name - 1), grid.columnWidth(PriceList::Kikaku - 1), 1)
        << "the texts share one width";
    EXPECT_GE(grid.horizontalHeader()->length() + 1, grid.viewport()->width())
        << "no room stays empty beside a text cut short";
    EXPECT_EQ(cuttexts::tooltipOf(grid, PriceList::Kikaku, 1), list.kikaku);
    EXPECT_EQ(cuttexts::tooltipOf(grid, PriceList::Code, 1), QString()) << "a whole code has none";

    list.window.resize(2400, 300);
    QApplication::processEvents();
    EXPECT_EQ(cuttexts::inGrid(grid, {PriceList::Name, PriceList::Kikaku, PriceList::Remark}),
              QStringList())
        << "the texts widen again as the window widens";
    EXPECT_EQ(list.figuresCut(), QStringList());

    list.window.resize(900, 300);
    QApplication::processEvents();
    EXPECT_EQ(cuttexts::outOfView(grid), QStringList()) << "and give way again as it narrows";
    EXPECT_EQ(list.figuresCut(), QStringList());
}

// Where the codes and figures alone need more than the window, they still
// show whole, the texts at their headers, and the grid scrolls.
TEST(GridWidth, CodesAndFiguresWiderThanTheWindowStillShowWhole)
{
    PriceList list(420);
    QApplication::processEvents();
    EXPECT_EQ(list.figuresCut(), QStringList());
    EXPECT_FALSE(cuttexts::outOfView(*list.grid).isEmpty());
    const QFontMetrics header(list.grid->horizontalHeader()->font());
    EXPECT_LE(
        list.grid->columnWidth(PriceList::Name - 1),
        std::max(header.horizontalAdvance(QStringLiteral("名称")) + 1 + list.grid->cellPadding(),
                 list.grid->colWidthToPixels(2)));
}

// Stored text is shown as the plain text it is, in the cell and whole in
// its tooltip, on one line as the cell draws it: the tooltip's label shows
// no markup, neither read nor written as tags.
TEST(GridWidth, ATooltipShowsAStoredTextAsPlainText)
{
    PriceList list(700, true);
    QStringList starts = plaintexts::markupLike();
    starts << QStringLiteral("<S>abc</S>&amp;") << QStringLiteral("<S>3|3 <b>太字</b> &amp; ")
           << QStringLiteral("名00鋼矢板");
    for (const QString& start : starts) {
        const QString stored = start + QString(20, u'長') + u'末';
        list.grid->setText(PriceList::Name, 2, stored);
        QApplication::processEvents();
        ASSERT_FALSE(cuttexts::inGrid(*list.grid, {PriceList::Name}).isEmpty());
        EXPECT_EQ(cuttexts::tooltipOf(*list.grid, PriceList::Name, 2), stored);
        const QLabel* tip = cuttexts::shownTooltipLabel();
        ASSERT_NE(tip, nullptr);
        EXPECT_LT(tip->height(), 2 * tip->fontMetrics().lineSpacing())
            << "one line: " << stored.toStdString();
    }
}

// A figure the user types is as wide as the largest value its cells take,
// though the rows in view hold short ones: a long price scrolled into view
// later shows whole, and the texts give way for it.
TEST(GridWidth, AFigureTheUserTypesIsAsWideAsTheLargestValueItsCellsTake)
{
    struct Case
    {
        const char* what;
        GridCellType type;
        QString largest;
    };
    const Case cases[] = {
        {"20 bytes", GridCellType::edit(20), QString(20, u'8')},
        {"a numeric range", GridCellType::numeric(3, -999'999.999, 99'999'999'999.999, true),
         QStringLiteral("99,999,999,999.999")},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* grid = new Grid(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        grid->setMaxCols(3);
        for (int col = 1; col <= 3; ++col)
            grid->setColWidth(col, 10);
        grid->setColKind(2, Grid::ColKind::Text);
        grid->setColKind(3, Grid::ColKind::Figure);
        window.resize(500, 200);
        window.setFixedSize(window.size());
        window.show();
        {
            Grid::LoadingGuard loading(*grid);
            grid->setMaxRows(300);
            grid->setCellType(GridRange::column(3), c.type);
            for (int row = 1; row <= 300; ++row) {
                grid->setText(1, row, QStringLiteral("S0010%1").arg(row, 3, 10, QChar(u'0')));
                grid->setText(2, row, QString(25, u'名'));
                grid->setText(3, row, QStringLiteral("640"));
            }
            grid->setText(3, 299, c.largest);
            grid->setActiveCell(3, 1);
        }
        QApplication::processEvents();
        EXPECT_TRUE(showsWhole(*grid, 3, c.largest)) << c.what;
        EXPECT_EQ(cuttexts::outOfView(*grid), QStringList()) << c.what;
        grid->scrollToBottom();
        QApplication::processEvents();
        EXPECT_EQ(cuttexts::inGrid(*grid, {1, 3}), QStringList()) << c.what;
        EXPECT_EQ(cuttexts::outOfView(*grid), QStringList()) << c.what;
    }
}

// A column the program widens after the fit (a value put in later) comes
// into view by the texts before it giving way, while the code at the left
// stays in view; where narrowing the texts would not do, the grid scrolls.
TEST(GridWidth, GoingToAColumnBeyondTheEdgeNarrowsTheTextsBeforeIt)
{
    PriceList list(1100, true);
    QApplication::processEvents();
    Grid& grid = *list.grid;
    ASSERT_EQ(cuttexts::outOfView(grid), QStringList());
    const int name = grid.columnWidth(PriceList::Name - 1);
    grid.setColWidth(PriceList::Remark, grid.colWidth(PriceList::Remark) + 12);
    grid.setActiveCell(PriceList::Remark, 2);
    QApplication::processEvents();
    EXPECT_TRUE(grid.viewport()->rect().contains(grid.visualRect(grid.currentIndex())));
    EXPECT_FALSE(cuttexts::outOfView(grid).contains(QStringLiteral("ｺｰﾄﾞ")));
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 0);
    EXPECT_LT(grid.columnWidth(PriceList::Name - 1), name);

    grid.setColWidth(PriceList::Remark, 200);
    grid.setActiveCell(PriceList::Remark, 3);
    QApplication::processEvents();
    EXPECT_TRUE(grid.viewport()->rect().contains(grid.visualRect(grid.currentIndex()).left(),
                                                 grid.visualRect(grid.currentIndex()).top()))
        << "too wide to come into view by narrowing: scrolled to";
}

} // namespace
