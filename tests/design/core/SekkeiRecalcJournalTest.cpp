#include "design/core/SekkeiRecalcJournal.h"

#include "DesignFixture.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "design/core/CVrkSekkei.h"

#include <gtest/gtest.h>

// The journal a recalculation keeps of the figures it replaces: nothing of a
// document whose rows give what it holds, and of one that holds other
// figures, each sheet and job price it changes, named as the tree names it,
// and given back whole on いいえ.
namespace recalc_journal {

using designfixture::jobBasic;
using designfixture::jobConstruction;
using designfixture::jobRow;
using designfixture::PriceFolder;
using designfixture::rowSheet;
using designfixture::sheetRow;

class RecalcJournalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        designfixture::setCalculationKit();
        prices.setFolders(doc);
        doc.KisoTanGen = {
            jobBasic(QStringLiteral("Z0001"), QStringLiteral("01"), QStringLiteral("100"))};
        doc.SekouTanGen = {jobConstruction(QStringLiteral("A0001"), QStringLiteral("1"),
                                           {jobRow(QStringLiteral("Z0001"), QStringLiteral("2"))})};
        CVrkFol top;
        top.Kubun = 1;
        top.Title = QStringLiteral("工事区分１");
        CVrkFol kosyu;
        kosyu.Kubun = 1;
        kosyu.Title = QStringLiteral("工種１");
        // Two sheets of one name, the second using the construction price.
        CVrkTanka first = rowSheet({sheetRow(1, QStringLiteral("Z0001"), QStringLiteral("3"))});
        first.meisyo = QStringLiteral("掘削");
        CVrkTanka second = rowSheet({sheetRow(2, QStringLiteral("A0001"), QStringLiteral("5"))});
        second.meisyo = QStringLiteral("掘削");
        kosyu.tanka = {first, second};
        top.fol = {kosyu};
        doc.fol = {top};
        ASSERT_EQ(doc.ReCalc(0, 0), 0) << doc.Func_errmsg().toStdString();
    }

    CVrkTanka& sheet(int i) { return doc.fol[0].fol[0].tanka[i]; }

    // Every text of the job's sheets, each side's own and its rows', with
    // their cost items.
    static QStringList sheetTexts(const CVrkSekkei& document)
    {
        QStringList texts;
        for (const CVrkTanka& t : document.fol[0].fol[0].tanka) {
            designfixture::appendSideTexts(texts, t.Gen);
            designfixture::appendSideTexts(texts, t.Hen);
        }
        return texts;
    }

    ProgramState state;
    ScriptedMessages messages;
    PriceFolder prices{state.folders().workDir()};
    CVrkSekkei doc;
};

TEST_F(RecalcJournalTest, ADocumentAsItsRowsGiveItKeepsNothing)
{
    SekkeiRecalcJournal journal;
    journal.noteShownTotals(doc, 0);
    ASSERT_EQ(doc.ReCalc(0, 0, journal), 0);
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_TRUE(journal.changes(doc).isEmpty());
}

// Stored figures the rows no longer give: a sheet's amount and a job price's
// header. Each is named (the two sheets of one name apart by their place),
// the totals first; restore gives back every figure as it stood.
TEST_F(RecalcJournalTest, StaleFiguresAreNamedApartAndGivenBackWhole)
{
    sheet(0).Gen.kingaku = QStringLiteral("299");
    sheet(1).Gen.gyo[0].tanka = QStringLiteral("150");
    sheet(1).Gen.gyo[0].kingaku = QStringLiteral("750");
    sheet(1).Gen.Kkingaku = QStringLiteral("750");
    sheet(1).Gen.tanka = QStringLiteral("750");
    sheet(1).Gen.Ktanka = QStringLiteral("750");
    sheet(1).Gen.kingaku = QStringLiteral("750");
    doc.SekouTanGen[0].Sekou.tanka = QStringLiteral("150");
    doc.SekouTanGen[0].Sekou.amount = QStringLiteral("0.0004");
    const CVrkSekkei before = doc;

    SekkeiRecalcJournal journal;
    journal.noteShownTotals(doc, 0);
    ASSERT_EQ(doc.ReCalc(0, 0, journal), 0);
    ASSERT_FALSE(journal.isEmpty());
    QStringList lines;
    for (const StoredChange& change : journal.changes(doc))
        lines.append(change.what + u'|' + change.field + u'|' + change.stored + u'|' +
                     change.computed);
    EXPECT_EQ(lines,
              (QStringList{
                  QStringLiteral("設計書|直工計|1,049|1,300"),
                  QStringLiteral("工事区分１ / 工種１ / 掘削（1 番目）|金額|299|300"),
                  QStringLiteral("工事区分１ / 工種１ / 掘削（2 番目）|単価|750|1,000"),
                  QStringLiteral("工事区分１ / 工種１ / 掘削（2 番目）|金額|750|1,000"),
                  QStringLiteral("工事区分１ / 工種１ / 掘削（2 番目）|基準数量の単価|750|1,000"),
                  QStringLiteral("工事区分１ / 工種１ / 掘削（2 番目）|合計金額|750|1,000"),
                  QStringLiteral("工事区分１ / 工種１ / 掘削（2 番目）|1 行目の単価|150|200"),
                  QStringLiteral("工事区分１ / 工種１ / 掘削（2 番目）|1 行目の金額|750|1,000"),
                  QStringLiteral("施工単価「A0001 施工A0001」|基準数量|0.0004|1"),
                  QStringLiteral("施工単価「A0001 施工A0001」|単価|150|200"),
              }))
        << lines.join(u'\n').toStdString();

    journal.restore(doc);
    EXPECT_EQ(sheetTexts(doc), sheetTexts(before));
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.tanka, QStringLiteral("150"));
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.amount, QStringLiteral("0.0004"));
    EXPECT_EQ(doc.cyokkoGen, before.cyokkoGen);
    EXPECT_EQ(doc.fol[0].kingakuGen, before.fol[0].kingakuGen);
}

// A recalculation that fails part way gives back what it had replaced before
// the failure, the folder amounts and totals it emptied included.
TEST_F(RecalcJournalTest, AFailedRecalculationIsGivenBackWhole)
{
    sheet(0).Gen.kingaku = QStringLiteral("299");
    // The second sheet names a price the job does not hold.
    sheet(1).Gen.gyo[0].Code = QStringLiteral("A0009");
    const CVrkSekkei before = doc;
    SekkeiRecalcJournal journal;
    EXPECT_NE(doc.ReCalc(0, 0, journal), 0);
    EXPECT_TRUE(doc.cyokkoGen.isEmpty());
    journal.restore(doc);
    EXPECT_EQ(doc.fol[0].fol[0].tanka[0].Gen.kingaku, QStringLiteral("299"));
    EXPECT_EQ(doc.cyokkoGen, before.cyokkoGen);
    EXPECT_EQ(doc.fol[0].kingakuGen, before.fol[0].kingakuGen);
    EXPECT_EQ(doc.fol[0].fol[0].kingakuGen, before.fol[0].fol[0].kingakuGen);
}

// A side never calculated (every figure empty, as a job made by another
// program may hold it) is priced and named, and given back empty.
TEST_F(RecalcJournalTest, ASideNeverCalculatedIsGivenBackEmpty)
{
    for (CVrkTanka& t : doc.fol[0].fol[0].tanka) {
        t.Gen.tanka.clear();
        t.Gen.kingaku.clear();
        t.Gen.Ktanka.clear();
        t.Gen.Kkingaku.clear();
        for (CHimoku& item : t.Gen.Himokus)
            item.Gaku.clear();
        for (CVrkTankaGyo& row : t.Gen.gyo) {
            row.tanka.clear();
            row.kingaku.clear();
            for (CHimoku& item : row.Himokus)
                item.Gaku.clear();
        }
    }
    const CVrkSekkei before = doc;
    SekkeiRecalcJournal journal;
    ASSERT_EQ(doc.ReCalc(0, 0, journal), 0);
    EXPECT_EQ(sheet(1).Gen.gyo[0].kingaku, QStringLiteral("1000"));
    EXPECT_FALSE(journal.changes(doc).isEmpty());
    journal.restore(doc);
    EXPECT_EQ(sheetTexts(doc), sheetTexts(before));
}

// Texts a recalculation re-reads where no figure the question names
// changes: a row's 名称 and 規格 from its unit price, a row's cost items split
// as its price splits them, a job price row's name, a sheet without rows'
// 合計金額. They ask
// nothing (no figure the question names changed), and いいえ to a question
// asked for another figure gives every one of them back.
TEST_F(RecalcJournalTest, TextsReReadWithoutAFigureChangingAskNothingAndAreGivenBack)
{
    CVrkTanka priced = designfixture::sheet(5, 3);
    priced.Gen.gyo.clear();
    doc.fol[0].fol[0].tanka.append(priced);
    ASSERT_EQ(doc.ReCalc(0, 0), 0) << doc.Func_errmsg().toStdString();

    sheet(0).Gen.gyo[0].meisyo = QStringLiteral("古い名称");
    sheet(0).Gen.gyo[0].Kikaku = QStringLiteral("旧規格");
    CVrkTankaGyo& used = sheet(1).Gen.gyo[0];
    for (CHimoku& item : used.Himokus)
        item.Gaku.clear();
    used.Himokus[0].Gaku = used.kingaku;
    sheet(2).Gen.Kkingaku = QStringLiteral("1501");
    doc.SekouTanGen[0].Sekou.gyo[0].Name = QStringLiteral("古い名称");
    const CVrkSekkei before = doc;

    SekkeiRecalcJournal journal;
    journal.noteShownTotals(doc, 0);
    ASSERT_EQ(doc.ReCalc(0, 0, journal), 0);
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_TRUE(journal.changes(doc).isEmpty());
    EXPECT_EQ(sheet(0).Gen.gyo[0].meisyo, QStringLiteral("名称Z0001"));
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.gyo[0].Name, QStringLiteral("名称Z0001"));

    journal.restore(doc);
    EXPECT_EQ(sheetTexts(doc), sheetTexts(before));
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.gyo[0].Name, QStringLiteral("古い名称"));
}

} // namespace recalc_journal
