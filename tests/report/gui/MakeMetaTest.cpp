#include "report/gui/MakeMeta.h"

#include "PageInk.h"
#include "ScriptedMessages.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using Kind = MakeMeta::Op::Kind;

const QString kNotOpen = QStringLiteral("まだｵｰﾌﾟﾝされていないのでﾒｿｯﾄﾞが実行できません");
const QString kNotClosed = QStringLiteral("まだｸﾛｰｽﾞされていないのでﾒｿｯﾄﾞが実行できません");

TEST(MakeMeta, MeasuresBecomeLogicalUnitsWithHalvesToEven)
{
    MakeMeta page;
    page.CreateMeta(2000, 2850);
    // The default 10.5: 52.5 → 52 high, 26.25 → 26 wide.
    page.PrintMeta(QStringLiteral("設計書"), 10.5, 20.1, true);
    page.LineMeta(0, 0, 100, 0);       // default width 0.1 → 0.5 → 0, the thinnest line
    page.LineMeta(0, 0, 100, 0, {}, 0.3); // 1.5 → 2
    page.LineMeta(0, 0, 100, 0, {}, 0.5); // 2.5 → 2
    page.LineMeta(0, 0, 100, 0, {}, 0.7); // 3.5 → 4
    page.CloseMeta();

    const auto& ops = page.ops();
    ASSERT_EQ(ops.size(), 5u);
    EXPECT_EQ(ops[0].kind, Kind::Text);
    EXPECT_EQ(ops[0].font.height, 52);
    EXPECT_EQ(ops[0].font.width, 26);
    EXPECT_EQ(ops[0].font.face, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(ops[0].points.front(), QPoint(52, 100)); // 100.5 → 100
    EXPECT_EQ(ops[1].pen.width, 0);
    EXPECT_EQ(ops[2].pen.width, 2);
    EXPECT_EQ(ops[3].pen.width, 2);
    EXPECT_EQ(ops[4].pen.width, 4);
}

TEST(MakeMeta, CutsByCodePageBytesNeverInsideACharacter)
{
    struct Case
    {
        const char* text;
        int max;
        const char* expected;
    } cases[] = {
        {"ABCDE", 3, "ABC"},
        {"ABC  ", 3, "ABC"},   // trailing blanks go first
        {"ABC   ", 5, "ABC"},
        {"設計書", 6, "設計書"}, // exactly the limit: unchanged
        {"設計書", 5, "設計"},   // byte 5 would split 書
        {"A設計", 2, "A"},
        {"ｱｲｳｴ", 3, "ｱｲｳ"},     // half-width katakana is one byte each
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeMeta::CutToBytes(QString::fromUtf8(c.text), c.max),
                  QString::fromUtf8(c.expected))
            << c.text << " at " << c.max;
}

TEST(MakeMeta, WrapsLinesByBytes)
{
    // 30 full-width characters at 25 bytes a line: 12, 12 and 6 characters.
    const QString thirty = QString(30, QChar(0x6F22));
    const QStringList wrapped = MakeMeta::SplitLines(thirty, 25);
    ASSERT_EQ(wrapped.size(), 3);
    EXPECT_EQ(wrapped[0].size(), 12);
    EXPECT_EQ(wrapped[1].size(), 12);
    EXPECT_EQ(wrapped[2].size(), 6);

    // CR LF separates source lines; a short line stays as it is.
    EXPECT_EQ(MakeMeta::SplitLines(QStringLiteral("工事名\r\n場所"), 20),
              (QStringList{QStringLiteral("工事名"), QStringLiteral("場所")}));
    // Breaking stops when only blanks are left.
    EXPECT_EQ(MakeMeta::SplitLines(QStringLiteral("ABCD    "), 4),
              (QStringList{QStringLiteral("ABCD")}));
    // Never more than 200 lines.
    EXPECT_EQ(MakeMeta::SplitLines(QString(500, u'A'), 1).size(), MakeMeta::MaxLines);
}

TEST(MakeMeta, TextKeepsTheRecordedFontUntilANewOneIsAsked)
{
    MakeMeta page;
    page.CreateMeta(2000, 2850);
    page.PrintMeta(QStringLiteral("a"), 0, 0, {}, 40.0, true); // size and bold ignored
    page.PrintMeta(QStringLiteral("b"), 0, 0, true, 40.0, true);
    page.PrintMeta(QStringLiteral("c"), 0, 0, false, 10.0, false, 255, MakeMeta::TA_CENTER);
    page.CloseMeta();

    const auto& ops = page.ops();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].font.height, 52);
    EXPECT_FALSE(ops[0].font.bold);
    EXPECT_EQ(ops[1].font.height, 200);
    EXPECT_TRUE(ops[1].font.bold);
    // Colour and alignment are the call's; the font stays.
    EXPECT_EQ(ops[2].font.height, 200);
    EXPECT_TRUE(ops[2].font.bold);
    EXPECT_EQ(ops[2].textColor, 255);
    EXPECT_EQ(ops[2].align, MakeMeta::TA_CENTER);
}

TEST(MakeMeta, GuardsRefuseCallsInTheWrongState)
{
    ScriptedMessages messages;
    MakeMeta page;
    page.LineMeta(0, 0, 10, 10);
    EXPECT_EQ(messages.lastPrompt(), kNotOpen);
    EXPECT_FALSE(page.hasPage());

    page.CreateMeta(0, 100);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("ﾒﾀﾌｧｲﾙ作成領域の不正です"));
    EXPECT_FALSE(page.isRecording());

    page.CreateMeta(2000, 2850);
    page.LineMeta(0, 0, 10, 10);
    page.CreateMeta(100, 100); // still recording: refused, the line stays
    EXPECT_EQ(messages.lastPrompt(), kNotClosed);
    EXPECT_EQ(page.MetaWidth(), 2000);
    page.CloseMeta();
    EXPECT_EQ(page.ops().size(), 1u);

    // A new recording on a closed page starts afresh.
    page.CreateMeta(2850, 2000);
    EXPECT_TRUE(page.ops().empty());
    EXPECT_EQ(page.MetaWidth(), 2850);
    page.CloseMeta();
    page.CloseMeta();
    EXPECT_EQ(messages.lastPrompt(), kNotOpen);
}

TEST(MakeMeta, FiguresAreFilledOnlyWhenAsked)
{
    MakeMeta page;
    page.CreateMeta(2000, 2850);
    page.BrushStyle(2);
    page.HatchStyle(4);
    page.FillColor(0x00FF00);
    page.BoxMeta2(10, 20, 30, 40);
    page.BoxMeta2(10, 20, 30, 40, {}, {}, {}, true);
    page.CircleMeta(100, 100, 10, 0xFF, {}, 1);
    page.CloseMeta();

    const auto& ops = page.ops();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].kind, Kind::Polygon);
    EXPECT_EQ(ops[0].points,
              (std::vector<QPoint>{{50, 100}, {50, 200}, {150, 200}, {150, 100}}));
    EXPECT_EQ(ops[0].brush.style, 1);
    EXPECT_EQ(ops[1].brush.style, 2);
    EXPECT_EQ(ops[1].brush.hatch, 4);
    EXPECT_EQ(ops[1].brush.color, 0x00FF00);
    EXPECT_EQ(ops[2].kind, Kind::Ellipse);
    EXPECT_EQ(ops[2].points, (std::vector<QPoint>{{450, 450}, {550, 550}}));
    EXPECT_EQ(ops[2].pen.color, 0xFF);
    EXPECT_EQ(ops[2].pen.style, 1);
}

TEST(MakeMeta, FieldTextTurnsWithItsDirectionAndStepsItsLines)
{
    MakeMeta page;
    page.CreateMeta(2000, 2850);
    MakeMeta::FieldStyle style;
    style.size = 20;
    style.spacing = 10;
    page.PrintFieldMeta(QString(), 100, 100, 1, 4, style);
    EXPECT_TRUE(page.ops().empty());
    page.PrintFieldMeta(QStringLiteral("ABCDEFGH"), 100, 100, 1, 4, style);
    style.vertical = true;
    style.splitMax = 4;
    page.PrintFieldMeta(QStringLiteral("縦書き文字"), 100, 100, 3, 0, style);
    page.CloseMeta();

    const auto& ops = page.ops();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].text, QStringLiteral("ABCD"));
    EXPECT_EQ(ops[0].font.escapement, 900);
    EXPECT_EQ(ops[0].points.front(), QPoint(500, 500));
    // The next line stands to the right: spacing × 5 + size.
    EXPECT_EQ(ops[1].points.front(), QPoint(570, 500));
    EXPECT_EQ(ops[2].text, QStringLiteral("縦書"));
    EXPECT_EQ(ops[2].font.face, QStringLiteral("@ＭＳ 明朝"));
    EXPECT_EQ(ops[2].font.escapement, 2700);
}

TEST(MakeMeta, WrappedTextIsClippedToItsRectangle)
{
    MakeMeta page;
    page.CreateMeta(2000, 2850);
    page.PrintExMeta(QStringLiteral("摘要欄の長い文章"), 100, 200, 300, 260, 8, 30.0, true);
    page.CloseMeta();
    const auto& ops = page.ops();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].text, QStringLiteral("摘要欄の"));
    EXPECT_EQ(ops[1].points.front(), QPoint(500, 1150));
    EXPECT_EQ(*ops[1].clip, QRect(QPoint(500, 1000), QPoint(1500, 1300)).normalized());
    EXPECT_EQ(ops[0].fixedCell, 26); // (10.5 / 2 + 0) × 5 = 26.25
}

TEST(MakeMeta, PlaysABoxWhereTheMappingPutsIt)
{
    MakeMeta page;
    page.CreateMeta(2000, 2850);
    page.BrushStyle(0);
    page.FillColor(0);
    page.BoxMeta2(500, 500, 1000, 1000, 0, {}, {}, true);
    page.CloseMeta();

    // 2000 × 2850 onto 200 × 285 pixels, offset by (10, 20).
    QImage image(220, 320, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        page.play(painter, QRectF(10, 20, 200, 285));
    }
    EXPECT_EQ(image.pixelColor(85, 95), QColor(Qt::black));   // inside
    EXPECT_EQ(image.pixelColor(55, 65), QColor(Qt::white));   // above left
    EXPECT_EQ(image.pixelColor(115, 125), QColor(Qt::white)); // below right
    EXPECT_EQ(image.pixelColor(62, 72), QColor(Qt::black));   // just inside the corner
}

TEST(MakeMeta, DrawsTextInkNearItsReferencePoint)
{
    MakeMeta page;
    page.CreateMeta(2000, 2850);
    page.PrintMeta(QStringLiteral("金額"), 1000, 1000, true, 100.0, {}, {},
                   MakeMeta::TA_RIGHT | MakeMeta::TA_BOTTOM);
    page.CloseMeta();
    QImage image(200, 285, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        page.play(painter, QRectF(0, 0, 200, 285));
    }
    // Right- and bottom-aligned at (100, 100) px: ink only up and left of it.
    int inkLeftAbove = 0;
    int inkElsewhere = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).lightness() < 230)
                (x <= 101 && y <= 102 ? inkLeftAbove : inkElsewhere)++;
    EXPECT_GT(inkLeftAbove, 20);
    EXPECT_EQ(inkElsewhere, 0);
}

// A line is as high as its font, as on the pages the reports were laid out
// for: a text hangs below its point, stands on it or on its baseline, and
// its ink stays within that line.
TEST(MakeMeta, TextStandsInALineAsHighAsItsFont)
{
    const struct
    {
        int align;
        double top, bottom; // of the line, in 0.1 mm
    } cases[] = {
        {MakeMeta::TA_LEFT, 1000, 1040},
        {MakeMeta::TA_BOTTOM, 960, 1000},
        {MakeMeta::TA_RIGHT | MakeMeta::TA_BOTTOM, 960, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.align);
        MakeMeta page;
        page.CreateMeta(2000, 2000);
        page.PrintMeta(QStringLiteral("工事費（仮設）"), 1000, 1000, true, 40.0, false, {},
                       c.align);
        page.CloseMeta();
        double top = 1e9;
        double bottom = -1e9;
        for (const PageInk::Glyph& g : PageInk::of(page).glyphs) {
            top = std::min(top, g.ink.top() / 5);
            bottom = std::max(bottom, g.ink.bottom() / 5);
        }
        EXPECT_GE(top, c.top);
        EXPECT_LE(bottom, c.bottom);
        // Most of the line is ink: the text does not sit above or below it.
        EXPECT_GT(bottom - top, 30);
    }
}

// The left and right ends of the ink a page shows, in 0.1 mm.
std::pair<double, double> inkSpan(const PageInk::Page& ink)
{
    double left = 1e9;
    double right = -1e9;
    for (const PageInk::Glyph& g : ink.glyphs) {
        if (!g.visible.isEmpty()) {
            left = std::min(left, g.visible.left() / 5);
            right = std::max(right, g.visible.right() / 5);
        }
    }
    return {left, right};
}

TEST(MakeMeta, TextInACellIsNarrowedToTheCellNeverCut)
{
    const QString longText = QStringLiteral("ダンプトラック10t積級 DID区間無し 5.0km");
    const QString shortText = QStringLiteral("m3");
    struct Case
    {
        int align;
        QString text;
        bool narrowed;
    };
    const Case cases[] = {
        {MakeMeta::TA_LEFT, longText, true},    {MakeMeta::TA_RIGHT, longText, true},
        {MakeMeta::TA_CENTER, longText, true},  {MakeMeta::TA_LEFT, shortText, false},
        {MakeMeta::TA_RIGHT, shortText, false}, {MakeMeta::TA_CENTER, shortText, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.align << ' ' << c.text.toStdString());
        MakeMeta cell;
        cell.CreateMeta(2000, 1000);
        cell.printInCell(c.text, 1215, 1485, 500, true, 30.0, false, {}, c.align);
        cell.CloseMeta();
        const PageInk::Page ink = PageInk::of(cell);
        // Every character shows, inside the cell.
        EXPECT_EQ(ink.shownText(), QString(c.text).remove(u' '));
        const auto [left, right] = inkSpan(ink);
        EXPECT_GE(left, 1215 - 0.2);
        EXPECT_LE(right, 1485 + 0.2);
        // A text that fits stands as one drawn at the same point does.
        MakeMeta free;
        free.CreateMeta(2000, 1000);
        const double x = c.align == MakeMeta::TA_RIGHT    ? 1485
                         : c.align == MakeMeta::TA_CENTER ? 1350
                                                          : 1215;
        free.PrintMeta(c.text, x, 500, true, 30.0, false, {}, c.align);
        free.CloseMeta();
        const auto [freeLeft, freeRight] = inkSpan(PageInk::of(free));
        if (c.narrowed) {
            EXPECT_GT(freeRight - freeLeft, 1485 - 1215 + 10);
        } else {
            EXPECT_NEAR(left, freeLeft, 0.05);
            EXPECT_NEAR(right, freeRight, 0.05);
        }
    }
}

// Text in lines breaks at a CR, at its byte limit or where the width ends,
// runs on into as many lines as it is given and narrows only what still
// does not fit them: every character shows, within the lines' width.
TEST(MakeMeta, TextInLinesWrapsThenNarrowsNeverCuts)
{
    // 3 mm characters in lines 17 mm wide: five full-width characters a line.
    const QString wage = QStringLiteral("東京都 公共工事設計労務単価");
    struct Case
    {
        QString text;
        int lines;
        int bytes;
        int drawn; // lines with text
    };
    const Case cases[] = {
        {QStringLiteral("m3"), 2, 80, 1},
        {wage, 3, 80, 3},
        {wage, 2, 80, 2}, // spread over both, narrowed
        {wage, 1, 80, 1}, // narrowed into its one line
        {QStringLiteral("ABCDEFGH"), 3, 4, 2},
        {QStringLiteral("摘要\r\n二行目"), 3, 80, 2},
    };
    const QList<double> ys{100, 140, 180};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text.toStdString() << ' ' << c.lines);
        MakeMeta page;
        page.CreateMeta(2000, 1000);
        page.printInLines(c.text, 100, 270, ys.first(c.lines), c.bytes, true, 30.0);
        page.CloseMeta();
        ASSERT_EQ(page.ops().size(), size_t(c.drawn));
        for (size_t i = 0; i < page.ops().size(); ++i)
            EXPECT_EQ(page.ops()[i].points[0].y(), ys[qsizetype(i)] * 5);
        const PageInk::Page ink = PageInk::of(page);
        EXPECT_EQ(ink.shownText(), QString(c.text).remove(u' ').remove(u'\r').remove(u'\n'));
        EXPECT_TRUE(ink.cutTexts().isEmpty());
        const auto [left, right] = inkSpan(ink);
        EXPECT_GE(left, 100 - 0.2);
        EXPECT_LE(right, 270 + 0.2);
    }
}

TEST(MakeMeta, AClippedTextDrawsOnlyTheWholeCharactersItsBoxShows)
{
    // Two lines of sixteen bytes in a box one line high and 16 mm wide: the
    // box shows the first line up to its fifth character.
    MakeMeta page;
    page.CreateMeta(2000, 1000);
    page.PrintExMeta(QStringLiteral("摘要欄のとても長い文章ですね"), 100, 100, 260, 140, 16, 40.0,
                     false, true, 30.0);
    page.CloseMeta();
    ASSERT_EQ(page.ops().size(), 2u);
    const PageInk::Page ink = PageInk::of(page);
    EXPECT_EQ(ink.shownText(), QStringLiteral("摘要欄のと"));
    // Nothing drawn in part: what is not shown is not drawn at all.
    for (const PageInk::Glyph& g : ink.glyphs)
        EXPECT_TRUE(g.shown()) << g.character.toStdString();
}

} // namespace
