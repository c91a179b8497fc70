#include "design/ui/joken/TankaRepl.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/CVrkTanka.h"
#include "pricelib/core/CGyo.h"
#include "tests/design/core/DesignFixture.h"

#include <gtest/gtest.h>

namespace {

CGyo line(const QString& code, const QString& tani, const QString& siki = {})
{
    CGyo g;
    g.CODE = code;
    g.Tani = tani;
    g.amount = QStringLiteral("1");
    g.tanka = QStringLiteral("100");
    g.siki = siki;
    return g;
}

CVrkSekouTan price(const QString& code, QList<CGyo> rows)
{
    CVrkSekouTan s;
    s.Sekou.CODE = code;
    s.Sekou.Name = QStringLiteral("名") + code;
    s.Sekou.gyo = rows;
    return s;
}

// A sheet that uses the basic price T1 directly and the construction price
// A1, which uses T1, the machine loss QS1 by the hour and A2; A2 uses QS1 by
// the day and names it in a formula.
class Repl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        designfixture::setCalculationKit();
        CVrkKisoTan t1;
        t1.kisotan.CODE = QStringLiteral("T1");
        t1.kisotan.Name = QStringLiteral("普通作業員");
        t1.kisotan.Tani = QStringLiteral("人");
        t1.kisotan.HimokuCode = QStringLiteral("02");
        doc.KisoTanGen = {t1};
        doc.KisoTanHen = {t1};
        const QList<CVrkSekouTan> prices{
            price(QStringLiteral("A1"), {line(QStringLiteral("T1"), QStringLiteral("人")),
                                         line(QStringLiteral("QS1"), QStringLiteral("ｈ")),
                                         line(QStringLiteral("A2"), QStringLiteral("式"))}),
            price(QStringLiteral("A2"), {line(QStringLiteral("QS1"), QStringLiteral("日")),
                                         line(QString(), QStringLiteral("式"),
                                              QStringLiteral("<K>$QS1_K*0.1|"))})};
        doc.SekouTanGen = prices;
        doc.SekouTanHen = prices;
        CVrkTankaGyo basic;
        basic.gyotype = 1;
        basic.Code = QStringLiteral("T1");
        CVrkTankaGyo sekou;
        sekou.gyotype = 2;
        sekou.Code = QStringLiteral("A1");
        CVrkTankaGyo sundries;
        sundries.gyotype = 3;
        sundries.siki = QStringLiteral("<K>\\4($T1_K*0.1)|");
        sheet.Gen.gyo = {sekou, basic, sundries};
        sheet.Hen.gyo = sheet.Gen.gyo;
    }

    static QStringList listed(const QList<TankaRepl::Entry>& entries)
    {
        QStringList out;
        for (const auto& e : entries)
            out << QStringLiteral("%1 %2 %3 %4").arg(e.kind).arg(e.code, e.tani, e.name);
        return out;
    }

    CVrkSekkei doc;
    CVrkTanka sheet;
};

} // namespace

TEST_F(Repl, ListsEachBasicPriceOnceAndEachMachineLossPerUnit)
{
    QList<TankaRepl::Entry> entries;
    QString message;
    ASSERT_EQ(TankaRepl::ListUsed(doc, sheet, entries, message), 0);
    EXPECT_EQ(listed(entries), (QStringList{"1 T1 人 普通作業員", "2 QS1 ｈ 名A1", "2 QS1 日 名A2"}));
}

// Replacing the machine loss by the day changes the rows of that code and
// unit only, on the side asked; the basic price becomes a free row whose
// references turn into row references, in the sheet and in A1.
TEST_F(Repl, ReplacesByCodeAndUnitOnOneSide)
{
    QList<TankaRepl::Entry> entries;
    QString message;
    ASSERT_EQ(TankaRepl::ListUsed(doc, sheet, entries, message), 0);
    for (int i : {0, 2}) {
        entries[i].replaced = true;
        entries[i].newName = QStringLiteral("新%1").arg(i);
        entries[i].newTani = entries[i].tani;
        entries[i].newTanka = QStringLiteral("123");
    }
    ASSERT_EQ(TankaRepl::Update(sheet, doc, 0, entries, message), 0);

    const CVrkTankaGyo& basic = sheet.Gen.gyo[1];
    EXPECT_EQ(basic.gyotype, 4);
    EXPECT_TRUE(basic.Code.isEmpty());
    EXPECT_EQ(basic.meisyo, QStringLiteral("新0"));
    EXPECT_EQ(basic.tanka, QStringLiteral("123"));
    EXPECT_EQ(sheet.Gen.gyo[2].siki, QStringLiteral("<K>\\4(#2_K*0.1)|"));
    const CSekou& a1 = doc.SekouTanGen[0].Sekou;
    EXPECT_TRUE(a1.gyo[0].CODE.isEmpty());
    EXPECT_EQ(a1.gyo[0].Attrib, -1);
    EXPECT_EQ(a1.gyo[1].CODE, QStringLiteral("QS1")) << "the hourly row stays";
    const CSekou& a2 = doc.SekouTanGen[1].Sekou;
    EXPECT_TRUE(a2.gyo[0].CODE.isEmpty());
    EXPECT_EQ(a2.gyo[0].Name, QStringLiteral("新2"));
    EXPECT_EQ(a2.gyo[1].siki, QStringLiteral("<K>#1_K*0.1|"));

    // Side 1 is untouched until its own turn.
    EXPECT_EQ(sheet.Hen.gyo[1].Code, QStringLiteral("T1"));
    EXPECT_EQ(doc.SekouTanHen[1].Sekou.gyo[0].CODE, QStringLiteral("QS1"));
}

// A construction price that uses itself through another is refused by both
// walks, and nothing is replaced.
TEST_F(Repl, ACycleIsRefused)
{
    doc.SekouTanGen[1].Sekou.gyo.append(line(QStringLiteral("A1"), QStringLiteral("式")));
    QList<TankaRepl::Entry> entries;
    QString message;
    EXPECT_EQ(TankaRepl::ListUsed(doc, sheet, entries, message), -1);
    EXPECT_EQ(message, TankaRepl::TooDeep());
    EXPECT_TRUE(entries.isEmpty());

    TankaRepl::Entry e;
    e.kind = 1;
    e.code = QStringLiteral("T1");
    e.replaced = true;
    message.clear();
    EXPECT_EQ(TankaRepl::Update(sheet, doc, 0, {e}, message), -1);
    EXPECT_EQ(message, TankaRepl::TooDeep());
    EXPECT_EQ(sheet.Gen.gyo[1].Code, QStringLiteral("T1"));
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.gyo[0].CODE, QStringLiteral("T1"));
}
