/*
 * Checks automatic labelling, from the text of a single label to a run over a whole document.
 * AutoNumber works the labels out and reports a status; Apply then puts them into the document,
 * and the fixture calls it only when the status is 0. Sheets, one-shiki sheets, construction
 * prices and common prices can have counters and label texts of their own, chosen by the
 * parameters. The fixture starts with old labels in place, so a label that was left alone can be
 * told from one that was written.
 */
#include "DesignFixture.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiGou.h"
#include "platform/text/ByteText.h"

#include <gtest/gtest.h>

namespace {

using namespace designfixture;

TEST(GouLabelTest, TheNumberStandsInThreePlacesAndGrowsFromOneThousand)
{
    const struct
    {
        int number;
        const char* label;
    } cases[] = {{1, "第  1号"}, {12, "第 12号"}, {999, "第999号"}, {1000, "第1000号"}};
    for (const auto& c : cases)
        EXPECT_EQ(sekkeigou::Label(QStringLiteral("第"), c.number, QStringLiteral("号")),
                  QString::fromUtf8(c.label));
    // The byte count takes two per full-width character: 2 + 4 + 2. A label with a number up to
    // 999 and the same ends has 7.
    EXPECT_EQ(text::byteLength(sekkeigou::Label(QStringLiteral("第"), 1000, QStringLiteral("号"))),
              8);
}

// The quantity is rounded before it is compared with 1: 1.4 passes, while 1.5 and 0.5 fail, as
// when ties go to the even neighbour. Hen counts only if Gen is empty, so 2 with 1 fails. "1,000"
// is a thousand and "1.000" is one.
TEST(GouLabelTest, OneShikiSheetsAreUnitShikiOfQuantityOne)
{
    const struct
    {
        const char* tani;
        const char* gen;
        const char* hen;
        bool isshiki;
    } cases[] = {
        {"式", "1", "", true},      {"式", "", "1", true},     {"式", "1.4", "", true},
        {"式", "1.5", "", false},   {"式", "0.5", "", false},  {"式", "2", "1", false},
        {"式", "1,000", "", false}, {"式", "1.000", "", true}, {"m2", "1", "1", false},
        {"式", "", "", false},
    };
    for (const auto& c : cases) {
        CVrkTanka sheet;
        sheet.Tani = QString::fromUtf8(c.tani);
        sheet.Gen.Suryo = QString::fromUtf8(c.gen);
        sheet.Hen.Suryo = QString::fromUtf8(c.hen);
        EXPECT_EQ(sekkeigou::Is1Siki(sheet), c.isshiki) << c.tani << " " << c.gen << "/" << c.hen;
    }
}

CVrkTanka namedSheet(const QString& name, const QList<CVrkTankaGyo>& rows = {},
                     const QString& tani = QStringLiteral("m2"))
{
    CVrkTanka t = rowSheet(rows);
    t.meisyo = name;
    t.Tani = tani;
    t.gou = QStringLiteral("旧");
    return t;
}

// Top folder T1 with sheet a and sub-folder S1 (sheet b, sub-folder S11 with
// sheet c); top folder T2 with sheet d. Prices: A (分類 0103) used by a, K
// (分類 020301) used by b, U (0103) used by nobody; side 1 holds A and K.
class GouRunTest : public ::testing::Test
{
protected:
    // With the prefix 02 in param.Kubun, K with 020301 is a common price and A with 0103 an
    // ordinary one. The rows in sheets a and b are what makes A and K used; no sheet refers to U.
    void SetUp() override
    {
        setCalculationKit();
        CVrkSekouTan a = jobConstruction(QStringLiteral("A"), QStringLiteral("1"), {});
        a.Sekou.Kubun = QStringLiteral("0103");
        CVrkSekouTan k = jobConstruction(QStringLiteral("K"), QStringLiteral("1"), {});
        k.Sekou.Kubun = QStringLiteral("020301");
        CVrkSekouTan u = jobConstruction(QStringLiteral("U"), QStringLiteral("1"), {});
        u.Sekou.Kubun = QStringLiteral("0103");
        for (CVrkSekouTan* s : {&a, &k, &u}) {
            s->gou = QStringLiteral("旧号");
            s->gouHyomei = QStringLiteral("旧表");
        }
        doc.sekkeitaisyo = 1;
        doc.SekouTanGen = {a, k, u};
        doc.SekouTanHen = {a, k};
        CVrkFol s11;
        s11.tanka = {namedSheet(QStringLiteral("c"))};
        CVrkFol s1;
        s1.tanka = {namedSheet(QStringLiteral("b"), {sheetRow(2, QStringLiteral("K"), QStringLiteral("1"))})};
        s1.fol = {s11};
        CVrkFol t1;
        t1.tanka = {namedSheet(QStringLiteral("a"), {sheetRow(2, QStringLiteral("A"), QStringLiteral("1"))})};
        t1.fol = {s1};
        CVrkFol t2;
        t2.tanka = {namedSheet(QStringLiteral("d"), {}, QStringLiteral("式"))};
        doc.fol = {t1, t2};

        param.top = QStringLiteral("第");
        param.Tail = QStringLiteral("号");
        param.HyoName = QStringLiteral("単価表");
        param.TopSekou = QStringLiteral("施");
        param.HyoNameSekou = QStringLiteral("施工表");
        param.TopKyotu = QStringLiteral("共");
        param.HyoNameKyotu = QStringLiteral("共通表");
        param.Top1Siki = QStringLiteral("式");
        param.HyoName1Siki = QStringLiteral("一式表");
        param.Kubun = QStringLiteral("02");
        // Selects side 0 for numbering the prices. sekkeiHen is set only by the test that wants
        // side 1 as well.
        param.sekkeiGen = 1;
    }

    // name:label of every sheet in tree order.
    QStringList sheetLabels() const
    {
        QStringList out;
        // Held in a std::function because the lambda has to call itself. A folder's own sheets
        // come before those of its sub-folders, so the output order is a, b, c, d whatever order
        // the numbering uses.
        const std::function<void(const CVrkFol&)> walk = [&](const CVrkFol& f) {
            for (const CVrkTanka& t : f.tanka)
                out.append(t.meisyo + u':' + t.gou + u'|' + t.gouHyomei);
            for (const CVrkFol& sub : f.fol)
                walk(sub);
        };
        for (const CVrkFol& f : doc.fol)
            walk(f);
        return out;
    }

    static QStringList priceLabels(const QList<CVrkSekouTan>& prices)
    {
        QStringList out;
        for (const CVrkSekouTan& p : prices)
            out.append(p.Sekou.CODE + u':' + p.gou + u'|' + p.gouHyomei);
        return out;
    }

    // The default answer accepts labels that are too long, so tests that do not care about length
    // are never stopped by the question.
    int run(const sekkeigou::LengthQuestion& ask = [] { return true; })
    {
        sekkeigou::GouRun gou(doc, param, ask);
        const int status = gou.AutoNumber(QStringLiteral("単価番号付与"));
        if (status == 0)
            gou.Apply();
        return status;
    }

    ProgramState state;
    ScriptedMessages messages;
    CVrkSekkei doc;
    CVrkGouParam param;
};

TEST_F(GouRunTest, SheetsAreNumberedInEitherOrder)
{
    param.Jun = 0;
    ASSERT_EQ(run(), 0);
    // 発生順: a sub-folder's sheets (deepest first) before the folder's own.
    EXPECT_EQ(sheetLabels(), (QStringList{"a:第  3号|単価表", "b:第  2号|単価表",
                                          "c:第  1号|単価表", "d:第  4号|単価表"}));
    // The second run works on the document labelled by the first and must replace those labels
    // completely.
    param.Jun = 1;
    ASSERT_EQ(run(), 0);
    // 階層順: every top folder's sheets, then the second level, then the third.
    EXPECT_EQ(sheetLabels(), (QStringList{"a:第  1号|単価表", "b:第  3号|単価表",
                                          "c:第  4号|単価表", "d:第  2号|単価表"}));
}

TEST_F(GouRunTest, OneShikiSheetsTakeTheirOwnCounterOnlyWhenAskedFor)
{
    // Sheet d has the unit 式 and gets number 1 of its own series, which leaves 1 to 3 for a, b and
    // c. With the flag off it is the second top-level sheet again and takes number 2.
    param.Jun = 1;
    param.flg1Siki = 1;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(sheetLabels(), (QStringList{"a:第  1号|単価表", "b:第  2号|単価表",
                                          "c:第  3号|単価表", "d:式  1|一式表"}));
    param.flg1Siki = 0;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(sheetLabels().last(), "d:第  2号|単価表");
}

// A and K both get number 1, since they are counted in separate series. Price labels carry no
// tail. The unused U loses its label but keeps its old table name.
TEST_F(GouRunTest, CommonPricesAreCountedApartAndUnusedOnesLoseTheirLabel)
{
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(priceLabels(doc.SekouTanGen),
              (QStringList{"A:施  1|施工表", "K:共  1|共通表", "U:|旧表"}));
    // Side 1 was not chosen: its label stays.
    EXPECT_EQ(priceLabels(doc.SekouTanHen), (QStringList{"A:旧号|旧表", "K:旧号|旧表"}));

    // Now common prices join the ordinary series, so K follows A as 施  2 with the ordinary table
    // name. Side 1 starts counting from 1 again.
    param.flgKyotu = 1;
    param.sekkeiHen = 1;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(priceLabels(doc.SekouTanGen),
              (QStringList{"A:施  1|施工表", "K:施  2|施工表", "U:|旧表"}));
    EXPECT_EQ(priceLabels(doc.SekouTanHen), (QStringList{"A:施  1|施工表", "K:施  2|施工表"}));
}

TEST_F(GouRunTest, TheLengthQuestionIsAskedOnceAndLaterLabelsAreCut)
{
    // 第 + 16 bytes: "第" + "  1" + tail is 21 bytes.
    param.Tail = QStringLiteral("号ＡＢＣＤＥＦＧ");
    param.top = QStringLiteral("第");
    int asked = 0;
    ASSERT_EQ(run([&] {
                  ++asked;
                  return true;
              }),
              0);
    // Four sheet labels go over the limit, but one yes covers the rest of the run.
    EXPECT_EQ(asked, 1);
    // 19 bytes each: the cut at 20 would split Ｇ, which goes whole.
    EXPECT_EQ(sheetLabels(),
              (QStringList{"a:第  1号ＡＢＣＤＥＦ|単価表", "b:第  3号ＡＢＣＤＥＦ|単価表",
                           "c:第  4号ＡＢＣＤＥＦ|単価表", "d:第  2号ＡＢＣＤＥＦ|単価表"}));
}

TEST_F(GouRunTest, ARefusedRunLeavesTheDocumentUnnumbered)
{
    param.Tail = QStringLiteral("号ＡＢＣＤＥＦＧ");
    const QStringList sheets = sheetLabels();
    const QStringList prices = priceLabels(doc.SekouTanGen);
    // A refusal gives -1, and run then skips Apply, so neither sheets nor prices change.
    EXPECT_EQ(run([] { return false; }), -1);
    EXPECT_EQ(sheetLabels(), sheets);
    EXPECT_EQ(priceLabels(doc.SekouTanGen), prices);

    // A construction price the job lacks stops the run after the sheets
    // were labelled: none of those labels reach the document either.
    param.Tail = QStringLiteral("号");
    // Removes A, which sheet a still refers to in its row. The short tail set just before rules
    // out the length question as the cause of the stop.
    doc.SekouTanGen.removeFirst();
    EXPECT_EQ(run(), -1);
    // The title of the message is the text handed to AutoNumber, and the prompt names the code
    // that could not be found.
    EXPECT_EQ(messages.lastTitle(), "単価番号付与");
    EXPECT_EQ(messages.lastPrompt(), "ｺｰﾄﾞ = A の施工単価が工事内にありません");
    EXPECT_EQ(sheetLabels(), sheets);
}

} // namespace
