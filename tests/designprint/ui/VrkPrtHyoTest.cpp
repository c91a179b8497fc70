/*
 * Checks the printed table and its CSV form, both made from the same grid rows, and the window
 * that sets their options. A row keeps its name in the column of its level, and from that come the
 * indent, the wrapping width and the page breaks. RecordHyo returns pages whose drawn texts are
 * searched by position, while WriteHyoCsv writes a file that is compared line by line.
 */
#include "designprint/ui/VrkPrtHyo.h"

#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "designprint/ui/VrkIniFileIOforPrt.h"
#include "designprint/ui/frmVrkPrtHyoInpParam.h"
#include "platform/text/Cp932.h"
#include "report/gui/MakeMeta.h"
#include "tests/designprint/core/PrintFixtures.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using formtesting::child;
using formtesting::click;

// The name goes into column level - 1, so levels 1 to 4 use the first four columns. Level 0 gives
// a row without a name; column 7 stays empty in all rows.
VrkPrtHyo::HyoPrtGyo gridRow(int level, const QString& name)
{
    VrkPrtHyo::HyoPrtGyo row(10);
    if (level > 0)
        row[level - 1] = name;
    row[4] = QStringLiteral("規格");
    row[5] = QStringLiteral("1");
    row[6] = QStringLiteral("式");
    row[8] = QStringLiteral("1,000");
    return row;
}

QList<VrkPrtHyo::HyoPrtGyo> gridRows(int before)
{
    QList<VrkPrtHyo::HyoPrtGyo> rows;
    for (int i = 0; i < before; ++i)
        rows << gridRow(1 + i % 4, QStringLiteral("名%1").arg(i));
    // The blanks around the name are intended: the page break must still recognise the row.
    rows << gridRow(1, QStringLiteral(" 直接工事費 "));
    rows << gridRow(1, QStringLiteral("共通仮設費"));
    rows << gridRow(1, QStringLiteral("工事価格"));
    return rows;
}

struct TextAt
{
    QString text;
    int x, y;
};

QList<TextAt> texts(const MakeMeta& page)
{
    QList<TextAt> out;
    for (const MakeMeta::Op& op : page.ops()) {
        if (op.kind == MakeMeta::Op::Kind::Text)
            out.append({op.text, op.points[0].x() / 5, op.points[0].y() / 5});
    }
    return out;
}

class HyoPrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        printfixtures::tableNames();
        VrkDec::gHyomeiFoot.Footer = QStringLiteral("フッタ");
        doc.Title.Kojimei = QStringLiteral("工事名");
        doc.Title.Setumei1 = QStringLiteral("説明1");
    }

    ProgramState state;
    ScriptedMessages messages;
    CVrkSekkei doc;
    HyoInpParam options;
};

TEST_F(HyoPrint, DirectCostOpensAPageOfItsOwn)
{
    struct Case
    {
        int before;
        size_t pages;
    };
    // Fifteen rows fit on a page. 15 before the direct cost give 2 pages, 16 need a second one and
    // give 3. With 0 the row already opens the first page, and no blank page may come before it.
    for (const Case c : {Case{15, 2}, Case{1, 2}, Case{16, 3}, Case{0, 1}}) {
        VrkPrt::Pages pages;
        VrkPrtHyo::RecordHyo(doc, QStringLiteral("表"), QString(), gridRows(c.before), options,
                             pages);
        ASSERT_EQ(pages.size(), c.pages) << c.before;
        // The last page begins with 直接工事費 in its first row.
        bool found = false;
        for (const TextAt& t : texts(*pages.back())) {
            if (t.text.trimmed() == u"直接工事費") {
                EXPECT_EQ(t.y, 450 + 13);
                found = true;
            }
        }
        EXPECT_TRUE(found) << c.before;
    }
}

TEST_F(HyoPrint, NamesAreIndentedAndWrappedByLevel)
{
    const QString longName(24, u'あ'); // 48 bytes, 72 mm
    VrkPrt::Pages pages;
    VrkPrtHyo::RecordHyo(doc, QStringLiteral("表"), QStringLiteral("（変更設計書）"),
                         {gridRow(1, longName), gridRow(3, longName), gridRow(0, QString())},
                         options, pages);
    ASSERT_EQ(pages.size(), 1u);
    QList<TextAt> first, third;
    for (const TextAt& t : texts(*pages[0])) {
        // The two names stand in different table rows, so the height on the page tells their lines
        // apart.
        if (t.text.startsWith(u'あ'))
            (t.y < 550 ? first : third) << t;
    }
    ASSERT_EQ(first.size(), 2);
    ASSERT_EQ(third.size(), 2);
    EXPECT_EQ(first[0].x, 140);
    EXPECT_EQ(first[0].text.size(), 16); // 32 bytes a line, 48 mm of the box's 49
    EXPECT_EQ(first[0].text + first[1].text, longName);
    // At level 3 the box is 43 mm wide: its 30 bytes a line would pass the
    // edge, so the line ends where the box does.
    EXPECT_EQ(third[0].x, 140 + 60);
    // A full-width character is 3 mm wide: 14 take 42 mm and fit, 15 would take 45. The remaining
    // ten go to the second line.
    EXPECT_EQ(third[0].text.size(), 14);
    EXPECT_EQ(third[0].text + third[1].text, longName);
    EXPECT_EQ(third[1].y - third[0].y, 43);
}

TEST_F(HyoPrint, CsvBlocksOfTwentyRowsAndAtDirectCost)
{
    options.PageDisp = 0;
    options.FooterDisp = 1;
    const QString path = state.programDir() + QStringLiteral("/表.csv");
    QList<VrkPrtHyo::HyoPrtGyo> rows = gridRows(22);
    // With this nameless row, 23 rows stand before the direct cost: 20 fill the first block and
    // three begin the second.
    rows.prepend(gridRow(0, QString()));
    ASSERT_EQ(VrkPrtHyo::WriteHyoCsv(doc, QStringLiteral("設計書"), QString(), rows, options, path),
              0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = text::fromCp932(f.readAll()).split(QStringLiteral("\r\n"));
    const QStringList head = {"\"設計書\"", "\"工事名\"", "\"説明1\"", "\"\"", "\"フッタ\""};
    EXPECT_EQ(lines.mid(0, 5), head);
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("\"名   称\",\"品質・形状・寸法\"")));
    // The row without a level gets eight blanks as its name. Named rows get two blanks for each
    // level above the first, so 名2 at level 3 has four.
    EXPECT_EQ(lines[6], QStringLiteral("\"        \",\"規格\",\"1\",\"式\",\"\",\"1,000\",\"\""));
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral("\"名0\",")));
    EXPECT_TRUE(lines[9].startsWith(QStringLiteral("\"    名2\",")));
    // 20 rows, then a new head; 直接工事費 after three more rows opens another.
    EXPECT_EQ(lines.mid(26, 5), head);
    EXPECT_EQ(lines.mid(26 + 6 + 3, 5), head);
    EXPECT_TRUE(lines[26 + 6 + 3 + 6].startsWith(QStringLiteral("\" 直接工事費 \",")));
}

TEST_F(HyoPrint, ParameterWindowKeepsATitleWithACommaAndItsSettings)
{
    {
        frmVrkPrtHyoInpParam form;
        form.show();
        // 7 until an output is chosen; a print button changes it to 6.
        EXPECT_EQ(form.Status(), 7);
        auto* box = child<QLineEdit>(&form, "txtHyoTitle");
        box->setFocus();
        formtesting::typeText(box, QStringLiteral("設計書,表"));
        EXPECT_EQ(box->text(), QStringLiteral("設計書,表"));
        click(&form, "optP_1");
        // This button asks for CSV, so CSV() is true and Prev() false.
        click(&form, "cmdPrt_2");
        EXPECT_EQ(form.Status(), 6);
        EXPECT_TRUE(form.CSV());
        EXPECT_FALSE(form.Prev());
        EXPECT_EQ(form.param().HyoTitle, QStringLiteral("設計書,表"));
    }
    // Read after the form is gone, so the title, comma included, comes from the ini file.
    HyoInpParam stored;
    ASSERT_TRUE(VrkIniFileIOforPrt::HyoInpParam(3, stored));
    EXPECT_EQ(stored.HyoTitle, QStringLiteral("設計書,表"));
    EXPECT_EQ(stored.PageDisp, 1);
}

} // namespace
