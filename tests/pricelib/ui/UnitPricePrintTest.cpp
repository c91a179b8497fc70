/*
 * Prints unit price lists and sheets through the pricelib classes and checks what lands on the
 * recorded pages. The fixture stores prices and settings, a print call returns a code, and the
 * tests then search the recorded text and line operations of the pages for content and position.
 * Databases, settings file, pages, output count and messages are shared fixture state, so a test
 * that prints twice resets the count or the messages before it checks the second run. Two tests go
 * further: one writes the page to a PDF and reads its words back, the other drives the real
 * preview from a timer. The plain tests at either end check column geometry, the stored print
 * options and text splitting without printing.
 */
#include "pricelib/ui/UnitPricePrint.h"

#include "FieldLimits.h"
#include "LibraryPrintTest.h"
#include "PdfToText.h"
#include "ScriptedMessages.h"
#include "SourceTree.h"
#include "TestFolders.h"
#include "platform/db/Database.h"
#include "platform/ini/ProfileUty.h"
#include "platform/text/Cp932.h"
#include "pricelib/core/CGyo.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"
#include "pricelib/core/VrkPrtItiran.h"
#include "pricelib/core/VrkSqlFunc.h"
#include "pricelib/gui/UnitPricePages.h"
#include "report/gui/CLayer.h"
#include "report/gui/MakeMeta.h"
#include "report/ui/frmPrev.h"
#include "tests/pricelib/core/UnitPriceFixture.h"
#include "tools/vrkfmtgen/ShippedFormats.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Melwick::UnitPricePages;

// Logical units of a recorded page (0.02 mm) for a format position in mm.
int logical(double mm)
{
    // toLogical is fed tenths of a millimetre, hence the factor: 10 mm goes in as 100 and comes
    // out as 500 units of 0.02 mm.
    return MakeMeta::toLogical(mm * 10);
}

// Keeps the order in which the texts were recorded, which the row order test relies on. Each entry
// is the whole string of one operation, so contains() on the result matches complete texts and not
// parts of them.
QStringList textsOf(const MakeMeta& page)
{
    QStringList texts;
    for (const MakeMeta::Op& op : page.ops()) {
        if (op.kind == MakeMeta::Op::Kind::Text)
            texts << op.text;
    }
    return texts;
}

// Gives the first match in recording order, or nullptr when the text is not on the page, so
// callers check the result before they read a position from it. The pointer is good only as long
// as the page is.
const MakeMeta::Op* findText(const MakeMeta& page, const QString& text)
{
    for (const MakeMeta::Op& op : page.ops()) {
        if (op.kind == MakeMeta::Op::Kind::Text && op.text == text)
            return &op;
    }
    return nullptr;
}

// A format of eight single columns over a table of n rows, 10 mm each.
FmtRecord tableFormat(int rows)
{
    // Starts from the shipped upright format, so whatever is not set below, such as header items
    // and fonts, keeps its shipped value.
    FmtRecord f = ShippedFormats::upright();
    for (int i = 0; i < 8; ++i) {
        FmtHyoSet1& c = f.HyoSet1[size_t(i)];
        c.HyoujiJun = i + 1;
        // The shipped format stacks one column under another; clearing the flag gives each of the
        // eight columns a cell of its own.
        c.GedanHyouji = false;
        c.KoumokuHaba = 10;
    }
    FmtHyoSet2& s = f.HyoSet2;
    s.TX1 = 10;
    s.TX2 = 190;
    s.TY1 = 30;
    // 8 mm of heading plus 10 mm for each row: three rows end at 30 + 8 + 30 = 68 mm. The page
    // number test computes its expected foot from the same figures.
    s.TY2 = 30 + 8 + 10.0f * rows;
    s.Gyosu = rows;
    return f;
}

// A header item of the sheet's form: the named field at x mm, 10 mm down.
FmtText headItem(const QString& name, float x)
{
    FmtText t;
    t.TKbn = 1;
    t.TDatMei = name;
    t.TName = QStringLiteral("ＭＳ 明朝");
    t.TSize = 10;
    t.TX = x;
    t.TY = 10;
    return t;
}

// In the tests of this fixture the bare name std is a database member. std::pair and the like
// still find the namespace, because a name before :: is looked up among namespaces and types only.
class UnitPricePrintTest : public LibraryPrintTest
{
protected:
    // Writes to the settings file the print calls read through CIni. A value stays until it is
    // written again, so loops below overwrite the same key on each pass. A failed ASSERT in this
    // and the other void helpers leaves the helper only; the test itself runs on.
    void ini(const QString& key, const QString& value)
    {
        ASSERT_TRUE(
            ProfileUty::PutIniValue({cini, QStringLiteral("単価エクスプローラ"), key}, value));
    }

    void basic(const QString& code, const QString& name, const QString& price)
    {
        // Eleven empty strings, of which only the positions assigned below are filled. The
        // position decides the field, so an index changed here puts a value into another field
        // without any compile error.
        QStringList item(11);
        item[2] = code;
        item[4] = name;
        item[5] = QStringLiteral("規格") + code;
        item[6] = QStringLiteral("m3");
        item[7] = price;
        item[8] = QStringLiteral("摘要") + code;
        QString error;
        ASSERT_EQ(VrkSqlFunc::AddKisotanRec(ktd, 0, item, error), 0) << error.toStdString();
    }

    // The unit is fixed to m3, while memo and 規格 stay empty; tests that need those set them on the
    // row afterwards.
    CGyo row(const QString& code, const QString& name, const QString& amount, const QString& tanka,
             const QString& total)
    {
        CGyo g;
        g.CODE = code;
        g.Name = name;
        g.amount = amount;
        g.tanka = tanka;
        g.total = total;
        g.Tani = QStringLiteral("m3");
        return g;
    }

    // Takes the price by value, so the write works on a copy and the caller can go on to print its
    // own object. Needed before a run that looks prices up by code; PrintSekou is called on a
    // filled object instead.
    void construction(CSekou s)
    {
        QString msg;
        ASSERT_EQ(VrkSqlFunc::WriteSekou(std, s, VrkSqlFunc::SekouWrite::Insert, msg), 0)
            << msg.toStdString();
    }

    // For objects that look their records up. Tests that print a CSekou they filled themselves set
    // only CIni and FmtPath and give it no database.
    template <typename T> void prepare(T& target, db::Database& database)
    {
        target.setDb(&database);
        target.CIni = cini;
        target.FmtPath = fmtPath;
    }

    // The print calls expect the parent's code at index 0 and the wanted codes after it, while the
    // count passed beside the list leaves the parent out: a parent with four codes is a list of
    // five and a count of 4. Lists without a parent hold an empty string there.
    static QStringList list(const QString& parent, const QStringList& codes)
    {
        return QStringList{parent} + codes;
    }

    // Every run uses a fresh CKisotan, so nothing carries over from an earlier run in the same
    // test. The option values are handed on in the order page number shown, first page number,
    // footer shown, footer position, 号 shown, codes shown, Kananuki; {1, 5, ...} therefore numbers
    // from 5.
    qint32 printKisotan(const QStringList& codes, PrintOptions o = {1, 1, 1, 2, 0, 1, 0})
    {
        CKisotan k;
        prepare(k, ktd);
        return k.PrintKisotan(list({}, codes), qint32(codes.size()), true, o.PageDisp,
                              o.FirstPageNo, o.FooterDisp, o.FooterPoint_H, o.GouDisp, o.CodeDisp,
                              o.Kananuki, nullptr, QStringLiteral("試験"));
    }

};

// The table runs from 10 to 170 mm, so 160 mm are shared out by weight. Eight equal weights give
// 20 mm each. With a single weight of 5 that column takes the full 160 mm, the columns before it
// collapse at 10 and those after it at 170. With no weight at all, the first column takes the full
// width.
TEST(UnitPriceGrid, ColumnEdgesFollowTheWeights)
{
    struct Case
    {
        const char* name;
        std::array<qint32, 8> weights;
        int lower; // index of a 下段表示 column sharing the cell of the column before it, or -1
        std::array<double, 9> edges;
    };
    const Case cases[] = {
        {"even weights", {1, 1, 1, 1, 1, 1, 1, 1}, -1, {10, 30, 50, 70, 90, 110, 130, 150, 170}},
        {"all zero", {0, 0, 0, 0, 0, 0, 0, 0}, -1, {10, 170, 170, 170, 170, 170, 170, 170, 0}},
        {"one column", {0, 0, 5, 0, 0, 0, 0, 0}, -1, {10, 10, 10, 170, 170, 170, 170, 170, 170}},
        // 規格 under 名称: its weight takes no width, and seven cells remain.
        {"a pair", {2, 9, 1, 1, 1, 1, 1, 1}, 1, {10, 50, 70, 90, 110, 130, 150, 170, 0}},
    };
    for (const Case& c : cases) {
        FmtRecord f;
        int jun = 0;
        for (int i = 0; i < 8; ++i) {
            FmtHyoSet1& col = f.HyoSet1[size_t(i)];
            col.GedanHyouji = i == c.lower;
            // A lower column takes the display order of the column before it, and the count does
            // not advance: in the pair case the columns get 1, 1, 2, 3 and so on.
            col.HyoujiJun = col.GedanHyouji ? jun : ++jun;
            col.KoumokuHaba = c.weights[size_t(i)];
        }
        f.HyoSet2.TX1 = 10;
        f.HyoSet2.TX2 = 170;
        f.HyoSet2.TY1 = 20;
        // 128 - 20 leaves 108 mm; less the 8 mm heading, ten rows share 100 mm, which is the row
        // height of 10 checked below.
        f.HyoSet2.TY2 = 128;
        f.HyoSet2.Gyosu = 10;
        const FmtGrid::ColumnGrid grid = FmtGrid::CalcColumnEdges(f);
        // The edges of the grid are numbered from 1, the expected values from 0.
        for (int e = 1; e <= 8; ++e)
            EXPECT_NEAR(grid.edge[size_t(e)], c.edges[size_t(e - 1)], 1e-4)
                << c.name << " edge " << e;
        EXPECT_NEAR(grid.rowHeight, 10, 1e-9) << c.name;
        if (c.lower >= 0) {
            EXPECT_TRUE(FmtGrid::isUpperOfPair(f, c.lower - 1)) << c.name;
            EXPECT_FALSE(FmtGrid::isUpperOfPair(f, c.lower)) << c.name;
        }
    }
}

// Three rows fit on a page, so the fourth price must open a second one, and numbering starts at 5.
TEST_F(UnitPricePrintTest, FullPageBreaksBeforeTheNextRowAndNumbersPagesFromTheFirstNumber)
{
    setFormat(tableFormat(3));
    ini(QStringLiteral("頁付与スタイル"), QStringLiteral("P.,"));
    QStringList codes;
    for (int i = 1; i <= 4; ++i) {
        const QString code = QStringLiteral("T%1").arg(i * 10, 4, 10, QChar(u'0'));
        basic(code, QStringLiteral("品目%1").arg(i), QStringLiteral("100"));
        codes << code;
    }
    for (const int pagePoint : {0, 1}) {
        // The first value puts the page number above the table (0) or below it (1). The other two
        // stay the same and go with the expected 3 mm distance and the right edge at 190 mm.
        ini(QStringLiteral("頁付与位置"), QStringLiteral("%1,3,2").arg(pagePoint));
        outputs = 0;
        ASSERT_EQ(printKisotan(codes, {1, 5, 0, 2, 0, 1, 0}), 0);
        ASSERT_EQ(outputs, 1);
        // Holds on the second pass too, since a run replaces the recorded pages instead of adding
        // to them.
        ASSERT_EQ(pages.size(), 2u);
        const QStringList first = textsOf(*pages[0]);
        EXPECT_TRUE(first.contains(QStringLiteral("品目3")));
        EXPECT_FALSE(first.contains(QStringLiteral("品目4")));
        EXPECT_TRUE(textsOf(*pages[1]).contains(QStringLiteral("品目4")));
        const MakeMeta::Op* p5 = findText(*pages[0], QStringLiteral("P.5"));
        const MakeMeta::Op* p6 = findText(*pages[1], QStringLiteral("P.6"));
        // Both pointers are dereferenced next, so the test has to stop here if either number was
        // not found.
        ASSERT_TRUE(p5 && p6) << pagePoint;
        // Above the table: 3 mm over its top edge; below: 3 mm under its foot.
        const double y = pagePoint == 0 ? 30 - 3 : 30 + 8 + 30 + 3;
        EXPECT_EQ(p5->points.front().y(), logical(y)) << pagePoint;
        EXPECT_EQ(p5->points.front().x(), logical(190)) << pagePoint;
        // Above the table the number is anchored by its bottom, so it grows away from the edge;
        // below the table it must not carry that flag.
        EXPECT_EQ(bool(p5->align & MakeMeta::TA_BOTTOM), pagePoint == 0);
    }
}

// One row per page makes the number of codes the number of pages. Fifty still print; with
// fifty-one the call returns -1 and no page is output, not even the first fifty.
TEST_F(UnitPricePrintTest, RunNeedingPageFiftyOneOutputsNothing)
{
    setFormat(tableFormat(1));
    QStringList codes;
    for (int i = 1; i <= 51; ++i) {
        const QString code = QStringLiteral("T%1").arg(i, 4, 10, QChar(u'0'));
        basic(code, code, QStringLiteral("1"));
        codes << code;
    }
    EXPECT_EQ(printKisotan(codes.mid(0, 50)), 0);
    EXPECT_EQ(pages.size(), 50u);
    // Cleared so that the checks below see only the refused run.
    outputs = 0;
    messages.clear();
    EXPECT_EQ(printKisotan(codes), -1);
    EXPECT_EQ(outputs, 0);
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("ページ数が多すぎます。印刷対象を減らしてください"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("印刷"));
}

TEST_F(UnitPricePrintTest, SheetLeavesOutPricesCodesAndDesignNumbersAsAsked)
{
    FmtRecord f = ShippedFormats::upright();
    // Seven items on one line at 10 mm, 10 mm apart. Their x positions matter at the end of the
    // test, where a text is told by where it stands.
    f.TankaText = {
        headItem(QStringLiteral("号番号"), 10),   headItem(QStringLiteral("号表名"), 20),
        headItem(QStringLiteral("コード"), 30),   headItem(QStringLiteral("単価"), 40),
        headItem(QStringLiteral("合計金額"), 50), headItem(QStringLiteral("合成タイトル"), 60),
        headItem(QStringLiteral("メモ２"), 70)};
    setFormat(f);
    CSekou s;
    s.CODE = QStringLiteral("A0010");
    s.Name = QStringLiteral("舗装工");
    s.amount = QStringLiteral("100");
    s.Tani = QStringLiteral("m2");
    s.tanka = QStringLiteral("1234");
    s.total = QStringLiteral("123400");
    // Four lines, so that メモ２ can be seen to print the second line alone; the fourth has no header
    // item and must not show up.
    s.memo = QStringLiteral("一\r\n二\r\n三\r\n四");
    s.gyo = {row(QStringLiteral("T0010"), QStringLiteral("砕石"), QStringLiteral("2.5"),
                 QStringLiteral("3000"), QStringLiteral("7500"))};
    s.CIni = cini;
    s.FmtPath = fmtPath;

    struct Case
    {
        qint32 codeDisp;
        qint32 kananuki;
    };
    // The four combinations show that the two options work independently: hiding the codes leaves
    // the amounts, and blanking the amounts leaves the codes.
    for (const Case c : {Case{1, 0}, Case{0, 0}, Case{1, 1}, Case{0, 1}}) {
        ASSERT_EQ(s.PrintSekou(true, 0, 1, 0, 2, 1, c.codeDisp, c.kananuki, nullptr,
                               QStringLiteral("試験")),
                  0);
        ASSERT_EQ(pages.size(), 1u);
        const QStringList texts = textsOf(*pages[0]);
        const bool money = c.kananuki == 0;
        const bool code = c.codeDisp == 1;
        EXPECT_EQ(texts.contains(QStringLiteral("A0010")), code);
        EXPECT_EQ(texts.contains(QStringLiteral("T0010")), code);
        EXPECT_EQ(texts.contains(QStringLiteral("1,234")), money);
        EXPECT_EQ(texts.contains(QStringLiteral("123,400")), money);
        EXPECT_EQ(texts.contains(QStringLiteral("3,000")), money);
        EXPECT_EQ(texts.contains(QStringLiteral("7,500")), money);
        // The quantity is no money and stays in every combination, as does the composed title,
        // built from name, 基準数量 and unit: 舗装工 + 100 + m2 + 当たり.
        EXPECT_TRUE(texts.contains(QStringLiteral("2.5")));
        EXPECT_TRUE(texts.contains(QStringLiteral("舗装工100m2当たり")));
        EXPECT_TRUE(texts.contains(QStringLiteral("二")));
        EXPECT_FALSE(texts.contains(QStringLiteral("四")));
        // Only the sheet's own title stands above the table.
        EXPECT_TRUE(texts.contains(QStringLiteral("施工単価")));
        for (const MakeMeta::Op& op : pages[0]->ops()) {
            if (op.kind == MakeMeta::Op::Kind::Text && op.points.front().y() == logical(10)) {
                // The items at 10 and 20 mm, 号番号 and 号表名, must print nothing, so the leftmost text
                // allowed on this line is the code at 30 mm.
                EXPECT_GE(op.points.front().x(), logical(30)) << op.text.toStdString();
            }
        }
    }
}

// Memos typed in the system's editors before CR LF was kept, or pasted from
// another program, hold LF or CR breaks.
TEST_F(UnitPricePrintTest, SheetPrintsAMemoInLinesWhateverBreaksItWasStoredWith)
{
    FmtRecord f = tableFormat(3);
    f.TankaText = {headItem(QStringLiteral("メモ１"), 10), headItem(QStringLiteral("メモ２"), 60),
                   headItem(QStringLiteral("メモ３"), 110)};
    setFormat(f);
    CSekou s;
    s.CODE = QStringLiteral("A0010");
    s.Name = QStringLiteral("舗装工");
    s.amount = QStringLiteral("1");
    // Holds both an LF and a CR, so a split at just one kind of break would leave two headings
    // joined in one text.
    s.memo = QStringLiteral("見出し一\n見出し二\r見出し三");
    s.gyo = {row(QStringLiteral("T0010"), QStringLiteral("砕石"), QStringLiteral("1"),
                 QStringLiteral("10"), QStringLiteral("10"))};
    // The memo column of a row is split the same way, each line becoming a text of its own.
    s.gyo[0].memo = QStringLiteral("行の一\n行の二");
    s.CIni = cini;
    s.FmtPath = fmtPath;
    ASSERT_EQ(s.PrintSekou(true, 0, 1, 0, 2, 1, 1, 0, nullptr, QStringLiteral("試験")), 0);
    const QStringList texts = pageTexts();
    for (const char* line : {"見出し一", "見出し二", "見出し三", "行の一", "行の二"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(line))) << line;
    // A break left inside a text would not be seen by the search above if the lines were also
    // printed singly, so each text is checked for it.
    for (const QString& text : texts)
        EXPECT_FALSE(text.contains(u'\n') || text.contains(u'\r')) << text.toStdString();
}

// Each wanted code uses up one row of the parent. The first T0010 takes 最初の砂, the next one 二番目の砂,
// and the last finds no row left. T0030 exists, but only under A0020, so it does not count as
// found. Missing codes do not fail the run: it returns 0 and lists them in the order asked for.
TEST_F(UnitPricePrintTest, RowsArePickedUnderTheirOwnParentInRowOrder)
{
    CSekou a;
    a.CODE = QStringLiteral("A0010");
    a.Name = QStringLiteral("親");
    a.amount = QStringLiteral("1");
    a.gyo = {row(QStringLiteral("T0010"), QStringLiteral("最初の砂"), QStringLiteral("1"),
                 QStringLiteral("10"), QStringLiteral("10")),
             row(QStringLiteral("T0020"), QStringLiteral("砂利"), QStringLiteral("1"),
                 QStringLiteral("20"), QStringLiteral("20")),
             row(QStringLiteral("T0010"), QStringLiteral("二番目の砂"), QStringLiteral("2"),
                 QStringLiteral("10"), QStringLiteral("20"))};
    construction(a);
    CSekou b;
    b.CODE = QStringLiteral("A0020");
    b.Name = QStringLiteral("他人");
    b.gyo = {row(QStringLiteral("T0030"), QStringLiteral("他の親の行"), QStringLiteral("1"),
                 QStringLiteral("1"), QStringLiteral("1"))};
    construction(b);

    CGyo g;
    prepare(g, std);
    const QStringList codes = {QStringLiteral("T0010"), QStringLiteral("T0030"),
                               QStringLiteral("T0010"), QStringLiteral("T0010")};
    ASSERT_EQ(g.PrintSekouGyo(list(QStringLiteral("A0010"), codes), 4, true, 1, 1, 1, 2, 0, 1, 0,
                              nullptr, QStringLiteral("試験")),
              0);
    ASSERT_EQ(pages.size(), 1u);
    const QStringList texts = textsOf(*pages[0]);
    const qsizetype first = texts.indexOf(QStringLiteral("最初の砂"));
    const qsizetype second = texts.indexOf(QStringLiteral("二番目の砂"));
    EXPECT_GE(first, 0);
    // A missing text has index -1, so this check together with the one before proves that both
    // rows are there as well as their order.
    EXPECT_GT(second, first);
    EXPECT_FALSE(texts.contains(QStringLiteral("他の親の行")));
    EXPECT_FALSE(texts.contains(QStringLiteral("砂利")));
    // The header is the parent's: the shipped format heads the sheet with its
    // name.
    EXPECT_TRUE(texts.contains(QStringLiteral("親")));
    // The code of another price, and the third T0010 the parent lacks, are
    // named after the run.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("次の単価が見つからないため印刷しませんでした。\nT0030\nT0010"));
}

// The sheet of a construction unit price and the rows of one (単価一覧)
// at the lengths and magnitudes their fields allow: a 25-character 名称
// beside 基準数量 "100 m2", a 合計金額 of 13 digits and of
// 922,337,203,685,477 beside its label, a 40-character 摘要 under the table
// on the line of the page number and the footer, wherever the options put
// these. Read back from the PDF as a reader finds its words, none stands on
// another and every figure is whole.
TEST_F(UnitPricePrintTest, HeadingAndFootPrintApartAndWholeWithFieldsAtTheirLongest)
{
    ini(QStringLiteral("一覧表フッタ"), QStringLiteral("土木工事積算システム"));
    const std::pair<QString, QString> totals[] = {
        {QStringLiteral("1234567890123"), QStringLiteral("1,234,567,890,123")},
        {QStringLiteral("922337203685477"), QStringLiteral("922,337,203,685,477")}};
    const FmtRecord format = ShippedFormats::upright();
    const FmtHyoSet2& s = format.HyoSet2;
    // The page as the PDF holds it: at actual size inside the border of its
    // A4 paper.
    constexpr double kPointsPerMm = 72 / 25.4;
    // The table's corners in PDF points: the format's millimetres shifted by 5 mm across and 6 mm
    // down, then scaled by 72 / 25.4, about 2.83 points per mm.
    const QRectF table(QPointF(s.TX1 + 5, s.TY1 + 6) * kPointsPerMm,
                       QPointF(s.TX2 + 5, s.TY2 + 6) * kPointsPerMm);
    int run = 0;
    for (const auto& [stored, shown] : totals) {
        CSekou parent;
        // Filled with nines to the longest code. run has grown by six when the second total comes
        // round, so the two parents are stored under different codes.
        parent.CODE = QStringLiteral("A%1").arg(run, 14, 10, QLatin1Char('9'));
        parent.Name = fieldlimits::name();
        parent.amount = QStringLiteral("100");
        parent.Tani = QStringLiteral("m2");
        // The unit price is held to 13 digits: the first total passes unchanged, the second is cut
        // to 9223372036854.
        parent.tanka = stored.left(13);
        parent.total = stored;
        parent.Tekiyou = fieldlimits::remark();
        parent.gyo = {row(QStringLiteral("T0010"), QStringLiteral("砕石"), QStringLiteral("1"),
                          QStringLiteral("10"), QStringLiteral("10"))};
        // The row list reads the parent back from the database, while the sheet prints the object
        // itself; both need the same values to be comparable.
        construction(parent);
        parent.CIni = cini;
        parent.FmtPath = fmtPath;
        for (const int place : {1, 2, 0}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(stored).arg(place).toStdString());
            // The page number stays below the table and only its horizontal place changes. The
            // same value is passed as the footer position, so number and footer compete for the
            // same spot along with the remark.
            ini(QStringLiteral("頁付与位置"), QStringLiteral("1,3,%1").arg(place));
            for (const bool rowList : {false, true}) {
                if (rowList) {
                    CGyo g;
                    prepare(g, std);
                    ASSERT_EQ(g.PrintSekouGyo(list(parent.CODE, {QStringLiteral("T0010")}), 1, true,
                                              1, 1, 1, place, 0, 1, 0, nullptr,
                                              QStringLiteral("試験")),
                              0);
                } else {
                    ASSERT_EQ(parent.PrintSekou(true, 1, 1, 1, place, 0, 1, 0, nullptr,
                                                QStringLiteral("試験")),
                              0);
                }
                ASSERT_EQ(pages.size(), 1u);
                // A page that is still being recorded is closed before the layer takes it over.
                if (pages[0]->isRecording())
                    pages[0]->CloseMeta();
                CLayer layer;
                layer.MappingFlag = true;
                layer.PaperOrientation = 1;
                layer.OutType(1);
                (void)layer.AddPage();
                (void)layer.AddLayer(1, 1);
                (void)layer.SetLayer(1, 1, pages[0]);
                // Counts up per PDF, so the twelve runs write to different names.
                const QString pdf = folders.workDir() + QStringLiteral("/heading%1.pdf").arg(++run);
                ASSERT_TRUE(layer.writePdfFile(pdf, 1, 1).ok());
                QString error;
                const auto read = pdfPageWords(pdf, &error);
                ASSERT_TRUE(read) << error.toStdString();
                ASSERT_EQ(read->size(), 1);
                const QList<PdfWord>& words = read->at(0);
                // Compared with an empty list instead of tested for emptiness, so a failure names
                // the words that collide.
                EXPECT_EQ(overlappingWords(words, table), QStringList()) << rowList;
                QStringList outside;
                for (const PdfWord& w : words) {
                    // A word belongs to the heading or foot if its centre lies outside the table;
                    // one that merely touches the border is not miscounted.
                    if (!table.contains(w.box.center()))
                        outside.append(w.text);
                }
                // Each figure must come back as one complete word. A total cut short or broken by
                // a neighbour would be read as something else and be missing here.
                for (const QString& figure : {shown, QStringLiteral("100"), QStringLiteral("P.1")})
                    EXPECT_TRUE(outside.contains(figure))
                        << rowList << " lacks " << figure.toStdString() << " in "
                        << outside.join(u' ').toStdString();
            }
        }
    }
    // The count covers every run above, so it also shows that the row lists found their parent and
    // row each time.
    EXPECT_EQ(messages.count(), 0);
}

// An unknown code costs only its own row: the run returns 0, prints the others and names the code
// at the end of the message. The second half puts the unknown code first, to show that the search
// goes on after it.
TEST_F(UnitPricePrintTest, ListsSkipUnknownCodesAndNameThem)
{
    basic(QStringLiteral("T0010"), QStringLiteral("砂"), QStringLiteral("1500"));
    ASSERT_EQ(printKisotan({QStringLiteral("T0010"), QStringLiteral("T9999")}), 0);
    ASSERT_EQ(pages.size(), 1u);
    QStringList texts = textsOf(*pages[0]);
    EXPECT_EQ(texts.count(QStringLiteral("砂")), 1);
    EXPECT_TRUE(texts.contains(QStringLiteral("1,500")));
    EXPECT_TRUE(messages.lastPrompt().endsWith(QStringLiteral("\nT9999")));

    CSekou a;
    a.CODE = QStringLiteral("A0010");
    a.Name = QStringLiteral("施工");
    a.amount = QStringLiteral("10");
    a.tanka = QStringLiteral("250");
    a.total = QStringLiteral("2500");
    construction(a);
    CSekou list1;
    prepare(list1, std);
    messages.clear();
    ASSERT_EQ(list1.PrintSekou1(list({}, {QStringLiteral("A9999"), QStringLiteral("A0010")}), 2,
                                true, 1, 1, 1, 2, 0, 1, 0, nullptr, QStringLiteral("試験")),
              0);
    texts = textsOf(*pages[0]);
    EXPECT_EQ(texts.count(QStringLiteral("施工")), 1);
    // In this list the price carries a decimal, unlike the 1,500 of the list before.
    EXPECT_TRUE(texts.contains(QStringLiteral("250.0")));
    EXPECT_TRUE(texts.contains(QStringLiteral("10")));
    EXPECT_TRUE(messages.lastPrompt().endsWith(QStringLiteral("\nA9999")));
}

TEST_F(UnitPricePrintTest, NothingToListStillPrintsOneEmptyPage)
{
    ASSERT_EQ(printKisotan({}), 0);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(textsOf(*pages[0]).contains(QStringLiteral("単価一覧表")));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(UnitPricePrintTest, UnreadableFormatIsReportedAndLeavesTheLoadedFormatAlone)
{
    // A marker value in the global format. It must survive the failed read and also the successful
    // print at the end, which shows that printing does not load its format into gFmt.
    gFmt.HyoSet2.Gyosu = 77;
    CKisotan k;
    prepare(k, ktd);
    const qint32 rc = k.PrintKisotan({QString()}, 0, true, 1, 1, 1, 2, 0, 1, 0, nullptr,
                                     QStringLiteral("無い書式"));
    EXPECT_NE(rc, 0);
    EXPECT_EQ(outputs, 0);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("書式を読めません"));
    EXPECT_EQ(gFmt.HyoSet2.Gyosu, 77);
    ASSERT_EQ(printKisotan({}), 0);
    EXPECT_EQ(gFmt.HyoSet2.Gyosu, 77);
}

TEST_F(UnitPricePrintTest, PreviewOpensFittedAndAClickDoublesUntilTheNext)
{
    (void)Melwick::setPrintOutput(nullptr);
    // Set only inside the timer callback. Without the check at the end the test would pass even if
    // no preview had ever come up, as the zoom checks would simply not run.
    bool seen = false;
    // The pages are built under the busy pointer, which lets events through
    // once; the preview is looked for until it is up.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // With no modal window the cast gives null, and with another dialog too, so the callback
        // just waits for its next turn.
        auto* preview = qobject_cast<frmPrev*>(QApplication::activeModalWidget());
        if (!preview || !preview->isVisible())
            return;
        // Stopped before the checks, so that a later tick cannot run them again.
        poll.stop();
        seen = true;
        EXPECT_EQ(preview->zoomStep(), 1);
        preview->sheetReleased(QPoint(40, 40), Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(preview->zoomStep(), 2);
        preview->sheetReleased(QPoint(40, 40), Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(preview->zoomStep(), 1);
        // printKisotan does not return while the modal preview is up, so the callback has to close
        // it.
        preview->accept();
    });
    poll.start();
    // If the preview is not closed in time, whatever dialog is open is rejected after ten seconds,
    // so the run ends with a failed check instead of hanging.
    QTimer::singleShot(10000, [&] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            modal->reject();
    });
    EXPECT_EQ(printKisotan({}), 0);
    EXPECT_TRUE(seen);
}

// The orientation must come from the format, since the print call itself is the same as for an
// upright one.
TEST_F(UnitPricePrintTest, LyingFormatPrintsLying)
{
    setFormat(ShippedFormats::lying());
    ASSERT_EQ(printKisotan({}), 0);
    EXPECT_EQ(lastOrientation, 2);
    EXPECT_DOUBLE_EQ(pages[0]->MetaWidth(), 2850);
}

TEST_F(UnitPricePrintTest, DefaultFormatCarriesTheUnitPriceHalf)
{
    const FmtRecord f = ShippedFormats::upright();
    EXPECT_FALSE(f.TankaText.isEmpty());
    EXPECT_FALSE(f.TankaGraph.isEmpty());
    EXPECT_FALSE(f.Header.TName.isEmpty());
    EXPECT_FALSE(f.Footer.TName.isEmpty());
    QStringList names;
    int lower = 0;
    for (const FmtHyoSet1& c : f.HyoSet1) {
        names << c.KihonMeisyo;
        lower += c.GedanHyouji ? 1 : 0;
    }
    EXPECT_EQ(names.join(u','), QStringLiteral("名称,規格,単位,数量,単価,金額,摘要,メモ"));
    EXPECT_EQ(lower, 1);
    EXPECT_GT(f.HyoSet2.Gyosu, 0);

    QFile list(shippedData(QStringLiteral("fmt/Tnh.dat")));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // The item list is stored in CP932 and has to be decoded before it can be compared with these
    // literals.
    const QString items = text::fromCp932(list.readAll());
    for (const char* item : {"コード", "名称", "規格", "単位", "基準数量", "単価", "合計金額",
                             "摘要", "メモ１", "メモ２", "メモ３", "合成タイトル"})
        EXPECT_TRUE(items.contains(QString::fromUtf8(item))) << item;

    // On a sheet, the lower member of the pair prints in the lower half of
    // its row, under a dotted line.
    CSekou s;
    // Equal to the name of the row, so this text may stand in the heading as well as in the table;
    // the search below tells them apart by height.
    s.Name = QStringLiteral("上の名称");
    s.gyo = {row(QStringLiteral("T0010"), QStringLiteral("上の名称"), QStringLiteral("1"),
                 QStringLiteral("1"), QStringLiteral("1"))};
    s.gyo[0].kikaku = QStringLiteral("下の規格");
    s.CIni = cini;
    s.FmtPath = fmtPath;
    // No format is set here, so the positions computed from f hold only while the fixture starts
    // out with this shipped format.
    ASSERT_EQ(s.PrintSekou(true, 0, 1, 0, 2, 0, 1, 0, nullptr, QStringLiteral("試験")), 0);
    const FmtGrid::ColumnGrid grid = FmtGrid::CalcColumnEdges(f);
    const double top = f.HyoSet2.TY1 + FmtGrid::HeadingHeight;
    // Half a row below the heading: the first row's upper text must start above this line, the
    // lower one below it, and the dotted line must lie exactly on it.
    const double middle = top + grid.rowHeight / 2;
    const MakeMeta::Op* upper = nullptr;
    for (const MakeMeta::Op& op : pages[0]->ops()) {
        if (op.kind == MakeMeta::Op::Kind::Text && op.text == QStringLiteral("上の名称") &&
            op.points.front().y() > logical(top))
            upper = &op;
    }
    const MakeMeta::Op* lowerText = findText(*pages[0], QStringLiteral("下の規格"));
    ASSERT_TRUE(upper && lowerText);
    EXPECT_LT(upper->points.front().y(), logical(middle));
    EXPECT_GT(lowerText->points.front().y(), logical(middle));
    // The same x shows that both texts share one cell and do not stand in neighbouring columns.
    EXPECT_EQ(upper->points.front().x(), lowerText->points.front().x());
    bool dotted = false;
    for (const MakeMeta::Op& op : pages[0]->ops())
        dotted = dotted || (op.kind == MakeMeta::Op::Kind::Line && op.pen.style == 2 &&
                            op.points.front().y() == logical(middle));
    EXPECT_TRUE(dotted);
}

// Mode 3 reads, mode 4 writes, and 5 is refused. Reading returns true even where it falls back.
// Two values fill the first two options and set the rest to 0, not to their defaults; a single
// value or eight are dropped whole in favour of the defaults. A part that is no number reads as 0,
// so "x,2" gives 0, 2 and zeros.
TEST(VrkPrtItiran, ListParamIOReadsWhatItCanAndFallsBack)
{
    TestFolders folders;
    const QString ini = folders.writeFile(QStringLiteral("c.ini"), "");
    const PrintOptions defaults{1, 1, 1, 2, 0, 1, 0};
    struct Case
    {
        const char* stored;
        PrintOptions expected;
    };
    const Case cases[] = {
        {nullptr, defaults},
        {"0,3", {0, 3, 0, 0, 0, 0, 0}},
        {"5", defaults},
        {"1,2,3,4,5,6,7,8", defaults},
        {"0,7,0,1,1,0,1", {0, 7, 0, 1, 1, 0, 1}},
        {"x,2", {0, 2, 0, 0, 0, 0, 0}},
    };
    const ProfileUty::ProfileKey key{ini, QStringLiteral("単価エクスプローラ"),
                                     QStringLiteral("一覧表パラメータ")};
    for (const Case& c : cases) {
        if (c.stored) {
            ASSERT_TRUE(ProfileUty::PutIniValue(key, QString::fromUtf8(c.stored)));
        }
        PrintOptions read;
        EXPECT_TRUE(VrkPrtItiran::ListParamIO(3, read, ini));
        EXPECT_EQ(read, c.expected) << (c.stored ? c.stored : "fresh");
    }
    PrintOptions written{1, 1, 1, 2, 0, 1, 0};
    EXPECT_TRUE(VrkPrtItiran::ListParamIO(4, written, ini));
    QStringList values;
    QString whole;
    (void)ProfileUty::GetIniValues(key, values, &whole);
    EXPECT_EQ(whole, QStringLiteral("1,1,1,2,0,1,0"));
    EXPECT_FALSE(VrkPrtItiran::ListParamIO(5, written, ini));
}

// At least three entries come back, padded with empty ones, so the three memo items can be read
// without a size check; longer texts keep every line, as the five show.
TEST(VrkPrtItiran, SplitLinesAndByteCut)
{
    EXPECT_EQ(VrkPrtItiran::SplitLines(QStringLiteral("A\r\nB")),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QString()}));
    EXPECT_EQ(VrkPrtItiran::SplitLines(QString()), (QStringList{QString(), QString(), QString()}));
    EXPECT_EQ(VrkPrtItiran::SplitLines(QStringLiteral("1\r\n2\r\n3\r\n4\r\n5")).size(), 5);
    // A memo stored with LF or CR breaks is in lines too.
    EXPECT_EQ(VrkPrtItiran::SplitLines(QStringLiteral("a\nb\rc")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

    const QString wide(30, QChar(u'あ'));
    // あ takes two bytes in CP932, so 50 bytes hold 25 of them. With 51 the odd byte is dropped and
    // the character is not cut in half.
    EXPECT_EQ(VrkPrtItiran::LeftByteSjis(wide, 50), wide.left(25));
    EXPECT_EQ(VrkPrtItiran::LeftByteSjis(wide, 51), wide.left(25));
    // Trailing blanks go even when the text is well within the limit.
    EXPECT_EQ(VrkPrtItiran::LeftByteSjis(QStringLiteral("abc  "), 50), QStringLiteral("abc"));
}

} // namespace
