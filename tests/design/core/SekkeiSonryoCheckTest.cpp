/*
 * Checks the search for machine-loss rows that share a code and unit but differ in price, and the
 * question put to the user about them. FindConflict reads one side of a document and returns the
 * prices found with the one chosen, or nothing; Question turns such a result into text.
 */
#include "DesignFixture.h"
#include "ProgramState.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiSonryoCheck.h"

#include <gtest/gtest.h>

namespace {

using namespace designfixture;

CGyo loss(const QString& code, const QString& tani, const QString& price)
{
    CGyo g = jobRow(code, QStringLiteral("1"), price);
    g.Tani = tani;
    return g;
}

TEST(SonryoCheckTest, DifferentPricesOfOneCodeAndUnitAreNamed)
{
    ProgramState state;
    setCalculationKit();
    const struct
    {
        QList<CGyo> rows;
        bool conflict;
        const char* prices;
        const char* chosen;
    } cases[] = {
        {{loss("QS1", "日", "1200"), loss("QS1", "日", "980")}, true, "1,200|980", "980"},
        {{loss("QS1", "日", "1200"), loss("QS1", "日", "1200")}, false, "", ""},
        // Codes are compared without regard to case.
        {{loss("QSa1", "日", "1200"), loss("QSA1", "日", "980")}, true, "1,200|980", "980"},
        // Another unit is another group; rows of other kinds are not read.
        {{loss("QS1", "日", "1200"), loss("QS1", "h", "980"), loss("Z1", "日", "5")},
         false, "", ""},
        {{loss("QS2", "日", "3"), loss("QS2", "日", "1"), loss("QS2", "日", "2")},
         true, "1|2|3", "3"},
    };
    for (const auto& c : cases) {
        CVrkSekkei doc;
        // Only Hen is filled, so a result for side 0 would mean the wrong side was read.
        doc.SekouTanHen = {jobConstruction(QStringLiteral("A"), QStringLiteral("1"), c.rows)};
        EXPECT_FALSE(sekkeisonryo::FindConflict(doc, 0)) << "side 0 holds none";
        const auto found = sekkeisonryo::FindConflict(doc, 1);
        ASSERT_EQ(bool(found), c.conflict) << c.prices;
        if (!found)
            continue;
        // Prices come sorted as text, and the last one is chosen: 3, 1, 2 gives 1|2|3 and 3, while
        // 980 follows 1,200 because 9 sorts after 1.
        EXPECT_EQ(found->prices.join(u'|'), QString::fromUtf8(c.prices));
        EXPECT_EQ(found->chosen, QString::fromUtf8(c.chosen));
    }
}

TEST(SonryoCheckTest, TheQuestionNamesCodeUnitPricesAndTheChosenPrice)
{
    sekkeisonryo::Conflict c;
    // Code and unit are padded to fixed widths, and the question keeps the blanks.
    c.code = QStringLiteral("QS1").leftJustified(15);
    c.unit = QStringLiteral("日").leftJustified(10);
    c.prices = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    c.chosen = QStringLiteral("3");
    EXPECT_EQ(sekkeisonryo::Question(c),
              QStringLiteral("条件単価の機械損料に、コードと単位が同じで単価が異なるデータがあります。"
                             "\r\n\r\nコード ： QS1               単  位 ： 日         \r\n\r\n"
                             "単  価 ： 1  2 ・・・ 3\r\n\r\n単価を 3 とします。よろしいですか？"));
}

} // namespace
