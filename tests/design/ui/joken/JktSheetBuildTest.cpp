#include "design/ui/joken/JktSheetBuild.h"

#include "JokenFixture.h"
#include "pricelib/core/CGyo.h"

using namespace JktBuild;

namespace {

AnswerLine choose(qint32 index, qint32 item)
{
    return {1, index, item, {}};
}

AnswerLine value(qint32 index, const QString& text)
{
    return {2, index, -1, text};
}

// The excavation table with its first method condition, 土砂 and 500 m3 a day.
Answers excavation()
{
    Answers answers;
    answers.method = 0;
    answers.lines = {choose(1, 0), choose(3, 0), value(1, QStringLiteral("1")),
                     value(2, QStringLiteral("500"))};
    return answers;
}

JktSheetBuild::Texts texts()
{
    JktSheetBuild::Texts t;
    t.meisyo = QStringLiteral("掘削");
    t.kikaku = QStringLiteral("土砂");
    t.suryo = QStringLiteral("100");
    t.ksuryo = QStringLiteral("100");
    t.tani = QStringLiteral("m3");
    return t;
}

QStringList rows(const CVrkTankaS& side)
{
    QStringList out;
    for (const CVrkTankaGyo& g : side.gyo)
        out << QStringLiteral("%1 %2|%3|%4").arg(g.gyotype).arg(g.Code, g.Suryo, g.siki);
    return out;
}

CVrkSekouTan unten(const QString& code)
{
    CVrkSekouTan s;
    s.Sekou.CODE = code;
    s.Sekou.amount = QStringLiteral("1");
    return s;
}

using Sheet = JokenFixture;

} // namespace

// The shipped excavation table into a sheet: the plan's rows on both sides,
// each operation price registered once per side under that side's next
// "KS" code, and each side's formulas naming its own code.
TEST_F(Sheet, BothSidesGetTheirOwnOperationCodes)
{
    doc_.SekouTanGen = {unten(QStringLiteral("KS00000003"))};
    CVrkTanka sheet;
    sheet.sakuseikubun = 1;
    const auto result =
        JktSheetBuild::Build(doc_, 0, *shipped(1), excavation(), {}, texts(), sheet);
    ASSERT_EQ(result.result, 0) << result.message.toStdString();
    EXPECT_EQ(result.untenRows, (QList<qint32>{1, 4}));
    EXPECT_TRUE(sheet.flgHenko);
    EXPECT_EQ(sheet.meisyo, QStringLiteral("掘削"));
    EXPECT_EQ(sheet.Tani, QStringLiteral("m3"));
    EXPECT_EQ(rows(sheet.Gen),
              (QStringList{"2 KS00000004|0.20|", "1 T000000030|0.06|", "1 T000000010|0.02|",
                           "2 KS00000005|0.04|", "4 |1.00|<K>50000|",
                           "3 |1.00|<K>\\4(($KS00000004_K+$T000000030_K+$T000000010_K)*0.03)|"}));
    EXPECT_EQ(rows(sheet.Hen),
              (QStringList{"2 KS00000001|0.20|", "1 T000000030|0.06|", "1 T000000010|0.02|",
                           "2 KS00000002|0.04|", "4 |1.00|<K>50000|",
                           "3 |1.00|<K>\\4(($KS00000001_K+$T000000030_K+$T000000010_K)*0.03)|"}));
    EXPECT_EQ(codes(doc_.SekouTanGen), (QStringList{"KS00000003", "KS00000004", "KS00000005"}));
    EXPECT_EQ(codes(doc_.SekouTanHen), (QStringList{"KS00000001", "KS00000002"}));
    // The registered price carries its rows under its own code, priced.
    const CSekou& first = doc_.SekouTanGen[1].Sekou;
    EXPECT_EQ(first.Name, QStringLiteral("バックホウ運転"));
    EXPECT_EQ(first.Kubun, QStringLiteral("0201"));
    ASSERT_EQ(first.gyo.size(), 3);
    for (const CGyo& g : first.gyo)
        EXPECT_EQ(g.pCode, QStringLiteral("KS00000004"));
    EXPECT_EQ(first.gyo[2].CODE, QStringLiteral("QS00000010"));
    EXPECT_EQ(first.gyo[2].tanka, QStringLiteral("5880"));
    EXPECT_GT(first.tanka.toDouble(), 0);

    // The recalculation the sheet command runs afterwards prices both sides.
    QString message;
    ASSERT_EQ(JktSheetBuild::Recalc(doc_, sheet, message), 0) << message.toStdString();
    // By hand from the starter prices: the operation prices 31,100 + 97 x 153
    // + 6.1 x 5,880 = 81,809, and 31,100 + 56 x 153 + 5.8 x 4,150 = 63,738
    // whose 諸雑費 line "\4" brings it to four significant digits, 63,740; the
    // rows 0.2 x 81,809, 0.06 x 24,400, 0.02 x 34,400, 0.04 x 63,740, 50,000
    // each cut to whole yen, and 諸雑費 3 % of the first three (555) plus what
    // brings the total 71,617 to four significant digits: 558, total 71,620.
    for (const CVrkTankaS* side : {&sheet.Gen, &sheet.Hen}) {
        QStringList amounts;
        for (const CVrkTankaGyo& g : side->gyo)
            amounts << g.tanka + u'|' + g.kingaku;
        EXPECT_EQ(amounts, (QStringList{"81809|16361", "24400|1464", "34400|688", "63740|2549",
                                        "50000|50000", "558|558"}));
        EXPECT_EQ(side->Kkingaku, QStringLiteral("71620"));
    }
    EXPECT_EQ(sheet.Gen.gyo[0].tanka, first.tanka);
}

// A build that fails leaves the document's unit-price state as it was: in
// the plan (a missing choice), or in registering side 1 after side 0 had
// taken its prices (the side's code space is used up).
TEST_F(Sheet, AFailedBuildLeavesTheDocumentAsItWas)
{
    doc_.SekouTanHen = {unten(QStringLiteral("KS99999999"))};
    const QStringList before = priceState(doc_);

    CVrkTanka sheet;
    auto result = JktSheetBuild::Build(doc_, 0, *shipped(1), excavation(), {}, texts(), sheet);
    EXPECT_NE(result.result, 0);
    EXPECT_TRUE(result.message.contains(QStringLiteral("運転単価のコードが上限に達した")))
        << result.message.toStdString();
    EXPECT_TRUE(result.untenRows.isEmpty());
    EXPECT_EQ(priceState(doc_), before);

    Answers unanswered = excavation();
    unanswered.lines[1].chosen = -1;
    result = JktSheetBuild::Build(doc_, 0, *shipped(1), unanswered, {}, texts(), sheet);
    EXPECT_EQ(result.result, -1);
    EXPECT_TRUE(result.message.contains(QStringLiteral("エラーが発生した単価")))
        << result.message.toStdString();
    EXPECT_EQ(priceState(doc_), before);
}

// The corrections reach both sides' surcharge and the registered prices.
TEST_F(Sheet, CorrectionsComeFromTheClientIniFields)
{
    Corrections c;
    QString refused;
    ASSERT_TRUE(JktSheetBuild::CorrectionsOf(
        {QStringLiteral("15"), QStringLiteral("1"), QStringLiteral("0.9"), QStringLiteral("")}, c,
        refused));
    EXPECT_EQ(c.rate, QStringLiteral("15"));
    EXPECT_TRUE(c.wageRatio);
    EXPECT_DOUBLE_EQ(c.hosei1, 0.9);
    EXPECT_DOUBLE_EQ(c.hosei2, 0);

    CVrkTanka sheet;
    const auto result =
        JktSheetBuild::Build(doc_, 0, *shipped(3), {{}, {value(1, "10")}}, c, texts(), sheet);
    ASSERT_EQ(result.result, 0) << result.message.toStdString();
    for (const CVrkTankaS* side : {&sheet.Gen, &sheet.Hen}) {
        EXPECT_EQ(side->RWari, QStringLiteral("15"));
        EXPECT_EQ(side->RWariHyo, 1);
    }
    ASSERT_EQ(doc_.SekouTanGen.size(), 1);
    EXPECT_EQ(doc_.SekouTanGen[0].RWari, QStringLiteral("15"));
    EXPECT_EQ(doc_.SekouTanGen[0].RWariHyo, 1);
}
