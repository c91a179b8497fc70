/*
 * Checks the summary table print from two sides. The first tests call VrkPrt::RecordSoukatu()
 * directly and read the recorded texts with their positions, to pin down where blocks, page
 * numbers, both sides' values and the header land. The later ones drive frmVrkPrtSoukatu with its
 * output callback replaced, so that they see whether, and how, pages are handed on without a
 * preview or printer. Era and page options are globals set in SetUp(), while the window's own
 * options sit in the ini file, which is filled before the window opens and read back after it
 * closes.
 */
#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "designprint/ui/VrkIniFileIOforPrt.h"
#include "designprint/ui/VrkPrt.h"
#include "designprint/ui/frmVrkPrtSoukatu.h"
#include "overhead/core/CVrkKeihiRec.h"
#include "platform/ini/ProfileUty.h"
#include "platform/ui/ScriptedPickers.h"
#include "report/gui/MakeMeta.h"
#include "tests/designprint/core/PrintFixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The key goes straight to the window, without running pending events first
// (a dialog waiting to be answered must see the Esc's own file dialog).
void pressEscape(QWidget* form)
{
    // sendEvent() returns when the form has handled the key. A modal dialog opened by Esc has
    // therefore run and closed by then, and must have been scripted beforehand. The event is not
    // taken over, so it can live on the stack.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form, &press);
}

using formtesting::child;
using formtesting::click;

// A recorded text with its position brought back to layout units: recorded points are five times
// larger, so both coordinates are divided by 5.
struct TextAt
{
    QString text;
    int x, y, align;
};

QList<TextAt> texts(const MakeMeta& page)
{
    QList<TextAt> out;
    for (const MakeMeta::Op& op : page.ops()) {
        if (op.kind == MakeMeta::Op::Kind::Text)
            out.append({op.text, op.points[0].x() / 5, op.points[0].y() / 5, op.align});
    }
    return out;
}

// Top of every block on the page (from its heading row, Y2 + 40 = c + 450)
// with the page number printed for it.
QStringList blocks(const MakeMeta& page)
{
    // Block tops come first and page numbers after them, whatever the recording order, so the
    // expected lists can be written as 0, 1900, P.1, P.2. A heading at y 2350 stands for a block
    // at 2350 - 450 = 1900.
    QStringList out;
    const QList<TextAt> all = texts(page);
    for (const TextAt& t : all) {
        if (t.text == QStringLiteral("工事区分"))
            out << QString::number(t.y - 450);
    }
    for (const TextAt& t : all) {
        if (t.text.startsWith(QStringLiteral("P.")))
            out << t.text;
    }
    return out;
}

CVrkSekkei rowsDocument(int sheets)
{
    CVrkSekkei d;
    // append() copies, so F must have its sheets before it goes into T, and T must be complete
    // before it goes into the document. The result has sheets + 2 rows.
    CVrkFol top = printfixtures::folder(QStringLiteral("T"), 1);
    CVrkFol f = printfixtures::folder(QStringLiteral("F"), 1, 2);
    for (int i = 0; i < sheets; ++i)
        f.tanka.append(printfixtures::sheet(QStringLiteral("S%1").arg(i), 0));
    top.fol.append(f);
    d.fol.append(top);
    return d;
}

class SoukatuPrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        printfixtures::tableNames();
        VrkDec::gKit.nengou = QStringLiteral("令和");
        VrkDec::gPageOpt.IPagePoint = 1;
        param.PageDisp = 1;
        param.DanSu = 1;
    }

    ProgramState state;
    ScriptedMessages messages;
    SoukatuParam param;
};

TEST_F(SoukatuPrint, BlocksAndPageNumbersByLayoutAndHeader)
{
    struct Case
    {
        qint32 layout, header;
        int rows; // table rows: T, F and the sheets
        int orientation;
        QList<QStringList> pages;
    };
    // With a header the first block starts at 1900, below it, and the next page starts at 0.
    // Layout 2 puts two blocks on a page, each with its own number, so 30 rows without a header
    // end on P.3. In layout 3 the header takes a page of its own without a number. An empty
    // document still gives one page.
    const QList<Case> cases = {
        {1, 1, 40, 1, {{"1900", "P.1"}, {"0", "P.2"}}},
        {1, 0, 31, 1, {{"0", "P.1"}, {"0", "P.2"}}},
        {2, 0, 30, 1, {{"0", "1900", "P.1", "P.2"}, {"0", "P.3"}}},
        {2, 1, 20, 1, {{"1900", "P.1"}, {"0", "P.2"}}},
        {3, 1, 5, 2, {QStringList(), {"0", "P.1"}}},
        {3, 0, 14, 2, {{"0", "P.1"}, {"0", "P.2"}}},
        {1, 0, 0, 1, {QStringList()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout * 1000 + c.header * 100 + c.rows);
        param.InsatuYoshiki = c.layout;
        param.HeaderDisp = c.header;
        VrkPrt::Pages pages;
        // rowsDocument() yields at least T and F, so 0 rows needs an empty document; otherwise the
        // two folder rows are taken off, 40 rows being 38 sheets.
        const CVrkSekkei doc = c.rows == 0 ? CVrkSekkei() : rowsDocument(c.rows - 2);
        // The return value is the paper direction: 1 for layouts 1 and 2, and 2 for layout 3,
        // whose pages are also 2100 high instead of 4000.
        EXPECT_EQ(VrkPrt::RecordSoukatu(doc, param, pages), c.orientation);
        ASSERT_EQ(pages.size(), size_t(c.pages.size()));
        for (size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(blocks(*pages[i]), c.pages[qsizetype(i)]) << "page " << i + 1;
            EXPECT_FALSE(pages[i]->isRecording());
            EXPECT_EQ(pages[i]->MetaHeight(), c.layout == 3 ? 2100 : 4000);
        }
    }
}

TEST_F(SoukatuPrint, ComparisonPutsEachSideOnItsLineWithItsOwnBrackets)
{
    CVrkSekkei doc = rowsDocument(1);
    // A reference into the document's lists: only the 変更 quantity becomes 3, and the 2 checked
    // below is the quantity the fixture gave the 当初 side.
    CVrkTanka& s = doc.fol[0].fol[0].tanka[0];
    s.Hen.Suryo = QStringLiteral("3");
    param.DanSu = 2;
    param.KakkoHen = 1;
    VrkPrt::Pages pages;
    VrkPrt::RecordSoukatu(doc, param, pages);
    ASSERT_EQ(pages.size(), 1u);
    const QList<TextAt> all = texts(*pages[0]);
    // Row 3 of the block (the sheet): T = 520 + 220.
    const int top = 300 + 220 + 2 * 110;
    auto at = [&](const QString& text) {
        QList<TextAt> found;
        for (const TextAt& t : all) {
            if (t.text == text)
                found << t;
        }
        return found;
    };
    ASSERT_EQ(at(QStringLiteral("2")).size(), 1);
    EXPECT_EQ(at(QStringLiteral("2"))[0].y, top + 10);
    EXPECT_EQ(at(QStringLiteral("3"))[0].y, top + 70);
    EXPECT_EQ(at(QStringLiteral("3"))[0].x, 1820 - 15);
    EXPECT_EQ(at(QStringLiteral("S0"))[0].y, top + 40);
    // Brackets on the 変更 line only: quantity, unit price and amount of the
    // sheet, quantity and amount of each folder row.
    for (const TextAt& t : at(QStringLiteral("(")))
        EXPECT_NE(t.y, top + 10);
    EXPECT_EQ(at(QStringLiteral("(")).size(), 3 + 2 * 2);

    // One side, 変更: its values alone on the middle line.
    param.DanSu = 1;
    param.Sekkeikubun = 1;
    param.KakkoHen = 0;
    param.Kananuki = 1;
    // Recording into the same list replaces its pages, so pages[0] is the new one-sided page and
    // no 2 can be left over from the comparison.
    VrkPrt::RecordSoukatu(doc, param, pages);
    const QList<TextAt> one = texts(*pages[0]);
    EXPECT_TRUE(
        std::none_of(one.begin(), one.end(), [](const TextAt& t) { return t.text == u"2"; }));
    EXPECT_TRUE(std::any_of(one.begin(), one.end(),
                            [&](const TextAt& t) { return t.text == u"3" && t.y == top + 40; }));
    EXPECT_TRUE(
        std::none_of(one.begin(), one.end(), [](const TextAt& t) { return t.text == u"500"; }));
}

TEST_F(SoukatuPrint, HeaderBlockPrintsTheEraAndTheDays)
{
    CVrkSekkei doc;
    doc.Title.Kojimei = QStringLiteral("護岸");
    // The period runs from 6/4/1 to 6/4/30 and both end days count: 30 - 1 + 1 = 30, printed as
    // 30日間. Each of the two dates brings the era name from VrkDec::gKit, hence the count of 2.
    doc.Title.KokiJiNen = doc.Title.KokiItNen = QStringLiteral("6");
    doc.Title.KokiJiTuki = doc.Title.KokiItTuki = QStringLiteral("4");
    doc.Title.KokiJiHi = QStringLiteral("1");
    doc.Title.KokiItHi = QStringLiteral("30");
    param.HeaderDisp = 1;
    param.HyoNameDisp = 1;
    param.HyoName = QStringLiteral("表名");
    VrkPrt::Pages pages;
    VrkPrt::RecordSoukatu(doc, param, pages);
    ASSERT_EQ(pages.size(), 1u);
    QStringList all;
    for (const TextAt& t : texts(*pages[0]))
        all << t.text;
    EXPECT_EQ(all.count(QStringLiteral("令和")), 2);
    EXPECT_FALSE(all.contains(QStringLiteral("平成")));
    EXPECT_TRUE(all.contains(QStringLiteral("30日間")));
    EXPECT_TRUE(all.contains(QStringLiteral("護岸設計書")));
    EXPECT_TRUE(all.contains(QStringLiteral("表名")));
}

// The summary prints 工事価格 and the overhead of the sides it shows. When
// the save of the design document has left one of them uncomputed, a print
// or preview asks first and only Yes prints; a side that is computed, or
// that has nothing to compute, asks nothing, nor does the 変更 side of a
// document of 当初設計 only, whose overhead is never computed.
TEST_F(SoukatuPrint, AsksFirstWhenAPrintedSideHasItsOverheadUncomputed)
{
    // A direct cost above 0 with totals of 0 makes a side uncomputed; both at 0 means there is
    // nothing to compute. The raw value is scaled by hand, so 1000 becomes 1000 x Scale.
    auto side = [](CVrkKeihiRec& rec, qint64 direct, qint64 total) {
        rec.Cyokko = vb::Currency::fromRaw(direct * vb::Currency::Scale);
        rec.kojikakaku = vb::Currency::fromRaw(total * vb::Currency::Scale);
        rec.KojihiKei = vb::Currency::fromRaw(total * vb::Currency::Scale);
    };
    struct Case
    {
        qint32 danSu, shown, taisyo;
        qint64 genDirect, genTotal, henDirect, henTotal;
        bool asks;
    };
    const Case cases[] = {
        {1, 0, 1, 1000, 0, 1000, 1100, true},  // 当初 saved since its computation
        {1, 1, 1, 1000, 0, 1000, 1100, false}, // 変更 computed
        {2, 0, 1, 1000, 1100, 1000, 0, true},  // the comparison shows 変更 too
        {2, 0, 0, 1000, 1100, 1000, 0, false}, // 当初設計 only
        {1, 0, 1, 0, 0, 0, 0, false},          // nothing to compute
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.danSu << c.shown << c.taisyo << ' ' << c.genTotal
                                        << ' ' << c.henTotal << ' ' << c.genDirect);
        frmVrkPrtSoukatu form;
        form.prtdat = rowsDocument(1);
        form.prtdat.sekkeitaisyo = c.taisyo;
        side(form.prtdat.Keihi.Gen(), c.genDirect, c.genTotal);
        side(form.prtdat.Keihi.Hen(), c.henDirect, c.henTotal);
        form.DanSu = c.danSu;
        form.Sekkeikubun = c.shown;
        // Takes one entry per output, true for a preview and false for a print, so an empty list
        // means nothing was handed on.
        std::vector<bool> outputs;
        form.output = [&](const VrkPrt::Pages&, int, bool preview, QWidget*) {
            outputs.push_back(preview);
        };
        form.show();
        for (const int button : {1, 0}) { // プレビュー, 印刷
            for (const int answer : {vbNo, vbYes}) {
                SCOPED_TRACE(testing::Message() << button << ' ' << answer);
                outputs.clear();
                messages.clear();
                messages.answer(answer);
                form.cmdPrt_Click(button);
                const bool prints = !c.asks || answer == vbYes;
                EXPECT_EQ(outputs, prints ? std::vector<bool>{button == 1} : std::vector<bool>{});
                ASSERT_EQ(messages.count(), c.asks ? 1 : 0);
                if (c.asks) {
                    EXPECT_TRUE(messages.lastPrompt().startsWith(
                        QStringLiteral("経費計算が行われていません")));
                    EXPECT_EQ(messages.lastTitle(), form.windowTitle());
                    EXPECT_EQ(messages.shown().first().defaultResult(), vbNo);
                }
            }
        }
        form.close();
    }
}

TEST_F(SoukatuPrint, WindowStoresItsOptionsAndOutputsOnlyAfterItsFileDialog)
{
    ui::ScriptedPickers pickers;
    // The options have to be in the ini file before the window is shown, since the checks below
    // expect its controls filled from them.
    ASSERT_TRUE(ProfileUty::PutIniValue(
        {state.clientIni(), QStringLiteral("印刷"), QStringLiteral("総括表パラメータ")},
        QStringLiteral("0,1,総括表,0,1,1,0,2,内訳,0,1,0,1")));
    const CVrkSekkei doc = rowsDocument(3);
    frmVrkPrtSoukatu form;
    form.prtdat = doc;
    form.DanSu = 2;
    int shown = 0;
    form.output = [&](const VrkPrt::Pages& pages, int orientation, bool preview, QWidget*) {
        shown = int(pages.size());
        EXPECT_TRUE(preview);
        EXPECT_EQ(orientation, 1);
    };
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("設計総括表（当初、変更比較）印刷"));
    EXPECT_TRUE(child<QLabel>(&form, "lblSekkei")->text().isEmpty());
    EXPECT_TRUE(child<QRadioButton>(&form, "optY_1")->isChecked()); // 0 reads as 縦
    EXPECT_TRUE(child<QRadioButton>(&form, "optFP_2")->isChecked());
    EXPECT_EQ(child<QLineEdit>(&form, "txtHyoName")->text(), QStringLiteral("総括表"));
    EXPECT_TRUE(child<QCheckBox>(&form, "chk_0")->isChecked());

    click(&form, "optY_2");
    child<QLineEdit>(&form, "txtUtiTitle")->setText(QStringLiteral("新しい題"));
    click(&form, "cmdPrt_1");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(form.param().UtiTitle, QStringLiteral("新しい題"));
    EXPECT_EQ(form.param().DanSu, 2);

    // Esc is the Excel output: its dialog first, and nothing when cancelled.
    formtesting::whenModal([&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Excel出力"));
        // cmdOK_1 cancels the dialog and lets the waiting key press below return, with the print
        // window still open.
        click(dialog, "cmdOK_1");
    });
    pressEscape(&form);
    EXPECT_TRUE(form.isVisible());

    const QString path = state.programDir() + QStringLiteral("/総括.csv");
    pickers.answer(path);
    formtesting::whenModal([&](QDialog* dialog) {
        click(dialog, "cmdRef");
        click(dialog, "cmdOK_0");
    });
    click(&form, "cmdPrt_2");
    EXPECT_TRUE(QFile::exists(path));

    // A box typed after the last output is not stored.
    child<QLineEdit>(&form, "txtUtiTitle")->setText(QStringLiteral("捨てる"));
    form.close();
    SoukatuParam stored;
    ASSERT_TRUE(VrkIniFileIOforPrt::SoukatuParam(3, stored));
    EXPECT_EQ(stored.InsatuYoshiki, 2);
    EXPECT_EQ(stored.UtiTitle, QStringLiteral("新しい題"));
    // Not touched in the window: the 2 is still the one from the ini line at the top.
    EXPECT_EQ(stored.FooterPoint_H, 2);
}

} // namespace
