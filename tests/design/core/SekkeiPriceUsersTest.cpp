#include "design/core/SekkeiPriceUsers.h"

#include "NestedPriceJob.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiPriceWatch.h"
#include "design/core/SekkeiWalk.h"
#include "tests/design/core/DesignFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using namespace nestedprices;

CVrkKisoTan& basic(CVrkSekkei& doc, int side, const QString& code)
{
    QList<CVrkKisoTan>& list = side == 1 ? doc.KisoTanHen : doc.KisoTanGen;
    return list[CVrkSekkei::CheckKisotan_inCollection(list, code) - 1];
}

CVrkSekouTan& construction(CVrkSekkei& doc, int side, const QString& code,
                           const QString& surcharge = QString())
{
    QList<CVrkSekouTan>& list = side == 1 ? doc.SekouTanHen : doc.SekouTanGen;
    return list[CVrkSekkei::CheckSekoutan_inCollection(list, code, surcharge, 0) - 1];
}

// The nested-price document priced on both sides, as a job is stored.
class PriceUsersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        designfixture::setCalculationKit();
        doc = document();
        prices.setFolders(doc);
        ASSERT_EQ(doc.ReCalc(0, 0), 0) << doc.Func_errmsg().toStdString();
        ASSERT_EQ(doc.ReCalc(1, 0), 0) << doc.Func_errmsg().toStdString();
    }

    // The sheets of the side that use what change rewrote, by name. Along
    // nine, nine basic and nine construction prices no sheet uses are
    // rewritten with it: so many are looked up as the recalculation looks a
    // code up, not compared one by one.
    QStringList usersAfter(int side, const std::function<void(CVrkSekkei&)>& change,
                           bool alongNine = false)
    {
        QList<CVrkKisoTan>& basics = side == 1 ? doc.KisoTanHen : doc.KisoTanGen;
        QList<CVrkSekouTan>& constructions = side == 1 ? doc.SekouTanHen : doc.SekouTanGen;
        const qsizetype firstBasic = basics.size();
        const qsizetype firstConstruction = constructions.size();
        for (int i = 1; alongNine && i <= 9; ++i) {
            const QString code = QStringLiteral("Y000%1").arg(i);
            basics.append(designfixture::jobBasic(code, QStringLiteral("01"), QStringLiteral("1")));
            constructions.append(
                designfixture::jobConstruction(QStringLiteral("B000%1").arg(i), QStringLiteral("1"),
                                               {designfixture::jobRow(code, QStringLiteral("1"))}));
        }
        const SekkeiPriceWatch watch(doc, side);
        change(doc);
        for (qsizetype i = firstBasic; i < basics.size(); ++i)
            basics[i].kisotan.tanka = QStringLiteral("2");
        for (qsizetype i = firstConstruction; i < constructions.size(); ++i)
            constructions[i].Sekou.amount = QStringLiteral("2");
        SekkeiPriceSources sources(doc.Title);
        const SekkeiPriceUsers users(doc, side, sources, watch.rewritten(doc));
        QStringList names;
        eachSheet(doc, [&](const CVrkTanka& sheet) {
            if (users.uses(sheet))
                names << sheet.meisyo;
        });
        return names;
    }

    // Each sheet's rows of the side as they stand, by name: a list still
    // shared with one of them after a command was not written by it.
    std::map<QString, QList<CVrkTankaGyo>> rowsOf(int side) const
    {
        std::map<QString, QList<CVrkTankaGyo>> rows;
        eachSheet(doc, [&](const CVrkTanka& sheet) {
            rows[sheet.meisyo] = side == 1 ? sheet.Hen.gyo : sheet.Gen.gyo;
        });
        return rows;
    }

    ProgramState state;
    ScriptedMessages messages;
    designfixture::PriceFolder prices{state.folders().workDir()};
    CVrkSekkei doc;
};

// What a rewritten price reaches: a basic price every sheet built from it,
// directly or through construction prices nested in each other, under every
// surcharge a copy is held under; a construction price only the sheets that
// reach that copy. A price added, or one rewritten to what it was, reaches
// none.
TEST_F(PriceUsersTest, ARewrittenPriceReachesTheSheetsBuiltFromItAndNoOthers)
{
    const struct
    {
        const char* name;
        int side;
        std::function<void(CVrkSekkei&)> change;
        QStringList users;
        bool alongNine = false;
    } cases[] = {
        {"the labour price",
         0,
         [](CVrkSekkei& d) { basic(d, 0, Labour).kisotan.tanka = QStringLiteral("24000"); },
         {Direct, Nested, Surcharged}},
        {"the labour price along nine",
         0,
         [](CVrkSekkei& d) { basic(d, 0, Labour).kisotan.tanka = QStringLiteral("24000"); },
         {Direct, Nested, Surcharged},
         true},
        {"the labour price's name, on 変更",
         1,
         [](CVrkSekkei& d) { basic(d, 1, Labour).kisotan.Name = QStringLiteral("特殊作業員"); },
         {Direct, Nested, Surcharged}},
        {"the material",
         0,
         [](CVrkSekkei& d) { basic(d, 0, Material).kisotan.tanka = QStringLiteral("5100"); },
         {Nested, Surcharged, Unrelated}},
        {"the inner price without surcharge",
         0,
         [](CVrkSekkei& d) { construction(d, 0, Inner).Sekou.amount = QStringLiteral("5"); },
         {Nested}},
        {"the inner price's copy under 10 %",
         0,
         [](CVrkSekkei& d) {
             construction(d, 0, Inner, QStringLiteral("10")).Sekou.gyo[0].amount =
                 QStringLiteral("3");
         },
         {Surcharged}},
        {"the inner price's copy under 10 % along nine",
         0,
         [](CVrkSekkei& d) {
             construction(d, 0, Inner, QStringLiteral("10")).Sekou.gyo[0].amount =
                 QStringLiteral("3");
         },
         {Surcharged},
         true},
        {"the price apart",
         0,
         [](CVrkSekkei& d) { construction(d, 0, Apart).Sekou.Name = QStringLiteral("別名"); },
         {Unrelated}},
        {"the labour price on the other side",
         0,
         [](CVrkSekkei& d) { basic(d, 1, Labour).kisotan.tanka = QStringLiteral("24000"); },
         {}},
        {"a price added",
         0,
         [](CVrkSekkei& d) {
             d.KisoTanGen.append(designfixture::jobBasic(
                 QStringLiteral("Z0009"), QStringLiteral("01"), QStringLiteral("10")));
         },
         {}},
        {"the labour price written again as it was",
         0,
         [](CVrkSekkei& d) {
             CKisotan& price = basic(d, 0, Labour).kisotan;
             price.tanka = QString(price.tanka);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        EXPECT_EQ(usersAfter(c.side, c.change, c.alongNine), c.users);
    }
}

// The sheets that use a rewritten price are priced again, with the sums
// above them, to what a recalculation of the whole side gives; every other
// sheet is not written at all.
TEST_F(PriceUsersTest, RepricingTheUsersGivesWhatTheSideGivesAndLeavesTheOthersAlone)
{
    const struct
    {
        const char* name;
        std::function<void(CVrkSekkei&)> change;
        QStringList untouched;
    } cases[] = {
        {"the labour price",
         [](CVrkSekkei& d) { basic(d, 0, Labour).kisotan.tanka = QStringLiteral("24000"); },
         {Unrelated}},
        {"the inner price's base quantity",
         [](CVrkSekkei& d) { construction(d, 0, Inner).Sekou.amount = QStringLiteral("5"); },
         {Direct, Surcharged, Unrelated}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const std::map<QString, QList<CVrkTankaGyo>> before = rowsOf(0);
        const QStringList shown = figures(doc, 0);
        const QStringList other = figures(doc, 1);
        const SekkeiPriceWatch watch(doc, 0);
        c.change(doc);
        CVrkSekkei whole = doc;
        ASSERT_EQ(whole.ReCalc(0, 0), 0);

        ASSERT_EQ(SekkeiPriceUsers::repriceUsers(doc, watch, nullptr), 0);
        EXPECT_EQ(figures(doc, 0), figures(whole, 0));
        EXPECT_NE(figures(doc, 0), shown);
        EXPECT_EQ(figures(doc, 1), other);
        for (const auto& [name, rows] : rowsOf(0)) {
            EXPECT_EQ(rows.isSharedWith(before.at(name)), c.untouched.contains(name))
                << name.toStdString();
        }
    }
}

// The sheet a command stood on is priced as the command asks; with nothing
// rewritten it is the only sheet priced, and one re-read from the unit-price
// folders brings the sheets that use the price it re-read along.
TEST_F(PriceUsersTest, TheSheetIsPricedAndWhatItsPricingReReadReachesTheOthers)
{
    const auto sheet = [this](const QString& name) {
        return const_cast<CVrkTanka*>(sheetNamed(doc, name));
    };
    {
        SCOPED_TRACE("nothing rewritten");
        const std::map<QString, QList<CVrkTankaGyo>> before = rowsOf(0);
        const SekkeiPriceWatch watch(doc, 0);
        sheet(Direct)->Gen.gyo[0].Suryo = QStringLiteral("3");
        EXPECT_EQ(SekkeiPriceUsers::repriceSheet(doc, watch, 0, *sheet(Direct)),
                  SekkeiPriceUsers::Outcome::Priced);
        for (const auto& [name, rows] : rowsOf(0))
            EXPECT_EQ(rows.isSharedWith(before.at(name)), name != Direct) << name.toStdString();
    }
    {
        SCOPED_TRACE("the labour price re-read at 21,000");
        SetUp();
        prices.addBasic(Labour, QStringLiteral("02"), QStringLiteral("21000"));
        const std::map<QString, QList<CVrkTankaGyo>> before = rowsOf(0);
        const SekkeiPriceWatch watch(doc, 0);
        EXPECT_EQ(SekkeiPriceUsers::repriceSheet(doc, watch, 1, *sheet(Direct)),
                  SekkeiPriceUsers::Outcome::Priced);
        EXPECT_EQ(basic(doc, 0, Labour).kisotan.tanka, QStringLiteral("21000"));
        CVrkSekkei whole = doc;
        ASSERT_EQ(whole.ReCalc(0, 0), 0);
        EXPECT_EQ(figures(doc, 0), figures(whole, 0));
        for (const auto& [name, rows] : rowsOf(0))
            EXPECT_EQ(rows.isSharedWith(before.at(name)), name == Unrelated) << name.toStdString();
    }
    {
        SCOPED_TRACE("the sheet cannot be priced");
        SetUp();
        const CVrkSekkei before = doc;
        const SekkeiPriceWatch watch(doc, 0);
        sheet(Direct)->Gen.gyo[0].Suryo = QStringLiteral("abc");
        EXPECT_EQ(SekkeiPriceUsers::repriceSheet(doc, watch, 0, *sheet(Direct)),
                  SekkeiPriceUsers::Outcome::SheetRefused);
        EXPECT_FALSE(doc.Func_errmsg().isEmpty());
        EXPECT_EQ(figures(doc, 0), figures(before, 0));
    }
}

// A sheet that uses the rewritten price and cannot be priced stops the
// pricing as it stops a recalculation of the side: the sheets before it
// priced, the folders above it and the side's amounts emptied, the same
// message.
TEST_F(PriceUsersTest, AUserThatCannotBePricedFailsAsTheSideDoes)
{
    const_cast<CVrkTanka*>(sheetNamed(doc, Surcharged))->Gen.gyo[0].Suryo = QStringLiteral("abc");
    const SekkeiPriceWatch watch(doc, 0);
    basic(doc, 0, Labour).kisotan.tanka = QStringLiteral("24000");
    CVrkSekkei whole = doc;
    const int wholeStatus = whole.ReCalc(0, 0);
    ASSERT_NE(wholeStatus, 0);

    EXPECT_EQ(SekkeiPriceUsers::repriceUsers(doc, watch, nullptr), wholeStatus);
    EXPECT_EQ(doc.Func_errmsg(), whole.Func_errmsg());
    EXPECT_TRUE(doc.cyokkoGen.isEmpty());
    EXPECT_EQ(figures(doc, 0), figures(whole, 0));
}

} // namespace
