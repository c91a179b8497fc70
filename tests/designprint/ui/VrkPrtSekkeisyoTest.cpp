/*
 * Records design document pages into memory and checks the texts, shapes and page numbers found on
 * them. A test sets the global format gFmt, switches targets on in the request by flag and key
 * list, and calls RecordPages(), which replaces what pages held before. PrintSekkeisyo() is the
 * whole run: it reports failures through messages and hands finished pages to an output callback.
 * Because gFmt outlives the fixture, SetUp() loads it and TearDown() empties it for the next test.
 */
#include "designprint/ui/VrkPrtSekkeisyo.h"

#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "designprint/core/VrkPrtParam.h"
#include "report/gui/MakeMeta.h"
#include "tests/designprint/core/PrintFixtures.h"
#include "tools/vrkfmtgen/ShippedFormats.h"

#include <gtest/gtest.h>

namespace {

using Op = MakeMeta::Op;

QStringList texts(const MakeMeta& page)
{
    QStringList all;
    for (const Op& op : page.ops()) {
        if (op.kind == Op::Kind::Text)
            all.append(op.text);
    }
    return all;
}

int count(const MakeMeta& page, Op::Kind kind)
{
    int n = 0;
    for (const Op& op : page.ops())
        n += op.kind == kind ? 1 : 0;
    return n;
}

class SekkeiPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        printfixtures::tableNames();
        doc = printfixtures::document();
        gFmt = printfixtures::format(10, 0);
        request.PageDisp = 1;
        request.FirstPageNo = 5;
    }

    void TearDown() override { gFmt = FmtRecord(); }

    ProgramState state;
    ScriptedMessages messages;
    CVrkSekkei doc;
    PrtSekkeiParam request;
    VrkPrtSekkeisyo::Pages pages;
};

TEST_F(SekkeiPages, NumberTheTablePagesButNotTheCover)
{
    request.TgtHyoshi.TgtFlag = 1;
    request.TgtIchii.TgtFlag = 1;
    // A sheet key counts from 1: folder, sub-folder, then sheet with a closing underscore. So
    // 1/1/2_ is doc.fol[0].fol[0].tanka[1].
    request.TgtIchii.TgtKeys = {QStringLiteral("1/1/1_"), QStringLiteral("1/1/2_")};
    ASSERT_EQ(VrkPrtSekkeisyo::RecordPages(doc, request, pages), 0);
    ASSERT_EQ(pages.size(), 3u);
    // The cover takes no number and uses none up: the first table page after it prints FirstPageNo
    // itself, P.5.
    EXPECT_FALSE(texts(*pages[0]).contains(QStringLiteral("P.4")));
    EXPECT_FALSE(texts(*pages[0]).join(u' ').contains(QStringLiteral("P.")));
    EXPECT_TRUE(texts(*pages[1]).contains(QStringLiteral("P.5")));
    EXPECT_TRUE(texts(*pages[2]).contains(QStringLiteral("P.6")));
    EXPECT_TRUE(texts(*pages[1]).contains(QStringLiteral("一位単価")));
    // The rows, and the totals after one blank row (style 0).
    const QStringList second = texts(*pages[2]);
    EXPECT_TRUE(second.contains(QStringLiteral("行2")));
    EXPECT_TRUE(second.contains(QStringLiteral("合 計 金 額")));
    EXPECT_TRUE(second.contains(QStringLiteral("123,450")));

    request.PageDisp = 0;
    ASSERT_EQ(VrkPrtSekkeisyo::RecordPages(doc, request, pages), 0);
    EXPECT_FALSE(texts(*pages[1]).contains(QStringLiteral("P.5")));
}

// The shipped formats head every table with its name: a 設計内訳書 page
// names its folder beside the folder's total, with no label of a unit price
// it does not show; a sheet page names the sheet with its base quantity, and
// its unit price follows the total.
TEST_F(SekkeiPages, TheShippedFormatsNameWhatEachTableShows)
{
    CVrkFol& a = doc.fol[0];
    a.kingakuGen = QStringLiteral("307000");
    for (const FmtRecord& format : {ShippedFormats::upright(), ShippedFormats::lying()}) {
        SCOPED_TRACE(format.HyoSet2.YousiHoukou);
        gFmt = format;
        request.TgtUchiwake.TgtFlag = 1;
        request.TgtUchiwake.TgtKeys = {QStringLiteral("1/")};
        request.TgtIchii.TgtFlag = 1;
        request.TgtIchii.TgtKeys = {QStringLiteral("1/1/1_")};
        ASSERT_EQ(VrkPrtSekkeisyo::RecordPages(doc, request, pages), 0);
        ASSERT_EQ(pages.size(), 2u);
        const QStringList folder = texts(*pages[0]);
        EXPECT_TRUE(folder.contains(QStringLiteral("工事区分A")));
        EXPECT_EQ(folder.count(QStringLiteral("307,000")), 2) << "heading and totals";
        EXPECT_FALSE(folder.contains(QStringLiteral("単価")));
        const QStringList sheet = texts(*pages[1]);
        // The sheet's total of 123,450 is for a base quantity of 100 m2, so its unit price is
        // 123,450 / 100 = 1,234.5.
        for (const char* text : {"掘削", "100", "m2", "123,450", "100m2当たり単価", "1,234.5"})
            EXPECT_TRUE(sheet.contains(QString::fromUtf8(text))) << text;
    }
}

TEST_F(SekkeiPages, StopAtFiftyPages)
{
    // One row a page: every basic unit price of the list takes a page.
    gFmt.HyoSet2.Gyosu = 1;
    request.TgtKiso.TgtFlag = 1;
    for (int i = 0; i < 50; ++i)
        request.TgtKiso.TgtKeys.append(QStringLiteral("1"));
    ASSERT_EQ(VrkPrtSekkeisyo::RecordPages(doc, request, pages), 0);
    EXPECT_EQ(pages.size(), 50u);
    // Repeated keys are not merged, so the fifty equal ones above made fifty pages, the most
    // allowed. This fifty-first makes the recording return -1.
    request.TgtKiso.TgtKeys.append(QStringLiteral("2"));
    EXPECT_EQ(VrkPrtSekkeisyo::RecordPages(doc, request, pages), -1);

    // The whole run shows the message and nothing else.
    FmtRecord oneRow = printfixtures::format(1, 0);
    // Besides being set in gFmt, the one-row format is installed, so the count of 50 holds even
    // when the run loads its format itself.
    ASSERT_TRUE(printfixtures::installFormat(oneRow));
    int outputs = 0;
    size_t shown = 0;
    auto output = [&](const VrkPrtSekkeisyo::Pages& p, int, bool, QWidget*) {
        ++outputs;
        shown = p.size();
    };
    EXPECT_EQ(VrkPrtSekkeisyo::PrintSekkeisyo(doc, request, true, nullptr, output), -1);
    EXPECT_EQ(outputs, 0);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("ページ数が多すぎます。印刷対象を減らしてください"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("印刷"));
    request.TgtKiso.TgtKeys.removeLast();
    EXPECT_EQ(VrkPrtSekkeisyo::PrintSekkeisyo(doc, request, true, nullptr, output), 0);
    EXPECT_EQ(outputs, 1);
    EXPECT_EQ(shown, 50u);

    // The fifty keys stay in TgtKiso, but with its flag at 0 they are not printed. The sheet key
    // asks for a seventh sub-folder, and the run ends with 9 and outputs still at 1.
    request.TgtKiso.TgtFlag = 0;
    request.TgtIchii.TgtFlag = 1;
    request.TgtIchii.TgtKeys = {QStringLiteral("1/7/1_")};
    EXPECT_EQ(VrkPrtSekkeisyo::PrintSekkeisyo(doc, request, true, nullptr, output), 9);
    EXPECT_TRUE(messages.lastPrompt().startsWith(QStringLiteral("印刷前処理中にエラーが発生しました\n")));
    EXPECT_EQ(outputs, 1);
}

TEST_F(SekkeiPages, CoverPrintsFixedTextsAndTheJobsData)
{
    auto text = [](qint32 kbn, const char* fixed, const char* item) {
        FmtText t;
        t.TKbn = kbn;
        t.TText = QString::fromUtf8(fixed);
        t.TDatMei = QString::fromUtf8(item);
        t.TName = QStringLiteral("ＭＳ 明朝");
        t.TSize = 12;
        return t;
    };
    // TKbn 0 prints the fixed text even when an item name is given too, and 1 prints the named
    // item. Five texts give four strings, since an unknown item prints nothing, while an unset
    // date still prints its 年月日 marks.
    gFmt.HyoshiText = {text(0, "設計書", "工事名"), text(1, "", "工事名"),
                       text(1, "", "工期至年月日"), text(1, "", "工事価格"), text(1, "", "未定義")};
    FmtGraph box;
    box.GKbn = 1;
    box.GX2 = box.GY2 = 50;
    // Fill and outline are polygons of their own: style 0 gives two, style 1 the outline alone,
    // which makes the three counted at the end.
    box.GFillStyle = 0;
    FmtGraph outlineOnly = box;
    outlineOnly.GFillStyle = 1;
    gFmt.HyoshiGraph = {box, outlineOnly};
    gFmt.HyoSet2.YousiHoukou = 2;
    doc.Title.Kojimei = QStringLiteral("河川護岸工事");
    doc.Title.Kakaku = vb::Currency::fromInteger(1234567).value();
    request.TgtHyoshi.TgtFlag = 1;
    request.FirstPageNo = 9;
    ASSERT_EQ(VrkPrtSekkeisyo::RecordPages(doc, request, pages), 0);
    ASSERT_EQ(pages.size(), 1u);
    // Comparing the full list also shows that the cover has no page number, although PageDisp is
    // on and FirstPageNo is 9.
    EXPECT_EQ(texts(*pages[0]), (QStringList{"設計書", "河川護岸工事", " 年  月  日 ", "1,234,567"}));
    EXPECT_DOUBLE_EQ(pages[0]->MetaWidth(), 2850);
    // Filled once and outlined twice.
    EXPECT_EQ(count(*pages[0], Op::Kind::Polygon), 3);
}

TEST_F(SekkeiPages, AFormatOfNoColumnWidthDrawsFrameAndRowsOnly)
{
    // Columns of width 0 get neither headings nor cell texts; with totals and page number off as
    // well, the table name is the one text left.
    for (FmtHyoSet1& c : gFmt.HyoSet1)
        c.KoumokuHaba = 0;
    gFmt.HyoSet2.GoukeiGyoHyouji = false;
    request.PageDisp = 0;
    request.TgtIchii.TgtFlag = 1;
    request.TgtIchii.TgtKeys = {QStringLiteral("1/1/1_")};
    ASSERT_EQ(VrkPrtSekkeisyo::RecordPages(doc, request, pages), 0);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(texts(*pages[0]), QStringList{QStringLiteral("一位単価")});
    EXPECT_EQ(count(*pages[0], Op::Kind::Polygon), 1);
    // Ten rows have nine lines between them. Giving the columns a width below adds seven column
    // lines to the same ten.
    EXPECT_EQ(count(*pages[0], Op::Kind::Line), 1 + 9); // heading line and row lines

    for (FmtHyoSet1& c : gFmt.HyoSet1)
        c.KoumokuHaba = 10;
    ASSERT_EQ(VrkPrtSekkeisyo::RecordPages(doc, request, pages), 0);
    EXPECT_EQ(count(*pages[0], Op::Kind::Line), 1 + 9 + 7);
}

TEST_F(SekkeiPages, LeaveAmountsOutUnder金抜きAndContinueOnANewPage)
{
    // Twelve rows against ten a page: rows 11 and 12 move to a second page. The sheet is appended
    // third in its folder, hence the key 1/1/3_.
    doc.fol[0].fol[0].tanka.append(printfixtures::sheet(QStringLiteral("長い表"), 12));
    request.Kananuki = 1;
    request.TgtIchii.TgtFlag = 1;
    request.TgtIchii.TgtKeys = {QStringLiteral("1/1/3_")};
    ASSERT_EQ(VrkPrtSekkeisyo::RecordPages(doc, request, pages), 0);
    ASSERT_EQ(pages.size(), 2u);
    const QStringList first = texts(*pages[0]);
    const QStringList second = texts(*pages[1]);
    EXPECT_TRUE(first.contains(QStringLiteral("行10")));
    EXPECT_FALSE(first.contains(QStringLiteral("行11")));
    EXPECT_TRUE(second.contains(QStringLiteral("行11")));
    EXPECT_TRUE(second.contains(QStringLiteral("P.6")));
    // Quantities stay under 金抜き: 1.5 is still printed while the price 100 and the amount 1.5 x 100
    // = 150 are gone.
    EXPECT_TRUE(first.contains(QStringLiteral("1.5")));
    for (const QStringList& page : {first, second}) {
        EXPECT_FALSE(page.contains(QStringLiteral("100")));
        EXPECT_FALSE(page.contains(QStringLiteral("150")));
        EXPECT_FALSE(page.contains(QStringLiteral("合 計 金 額")));
    }
}

} // namespace
