/*
 * Checks how the price lists of 単価一括修正 are built from one side of a job document and how the new
 * prices typed into them are written back. The tests share one hand-made document: BuildLists
 * turns a side of it into lists of lines, a test sets newPrice on chosen lines, and ReplaceTanka
 * carries these into the basic prices, construction rows and sheets that the lines stand for. Side
 * 0 works on the Gen members and side 1 on the Hen members. One test goes on through
 * ReplaceAndRecalc to the recalculated sheet price, and the last covers NormalisedPrice, which
 * decides whether typed text is a price at all.
 */
#include "pricemaint/core/KisoIkkatuLists.h"

#include "KisoIkkatuFixture.h"
#include "ProgramState.h"
#include "design/core/CVrkSekkei.h"
#include "job/core/VrkDec.h"
#include "tests/design/core/DesignFixture.h"
#include "tests/pricelib/core/UnitPriceFixture.h"

#include <gtest/gtest.h>

using namespace kisoikkatu;
using namespace ikkatufixture;

namespace {

// Code stays unset, so the row carries its own cost item, name and price instead of pointing to a
// unit price. A formula in siki that starts with "<K>" keeps the row out of the lists.
CVrkTankaGyo freeRow(const QString& himoku, const QString& name, const QString& kikaku,
                     const QString& unit, const QString& price, const QString& siki = QString())
{
    CVrkTankaGyo g;
    g.gyotype = 4;
    g.HimokuCode = himoku;
    g.meisyo = name;
    g.Kikaku = kikaku;
    g.Tani = unit;
    g.Suryo = QStringLiteral("1");
    g.tanka = price;
    g.siki = siki;
    return g;
}

// The specification is the same for all rows, so two free rows built here can differ only in name
// and unit as far as merging goes. An empty code with a name gives a free row; a code such as
// "QS0002" with an empty name gives a machine-loss row.
CGyo sekouRow(const QString& code, const QString& name, const QString& unit, const QString& price,
              const QString& siki = QString())
{
    CGyo g;
    g.CODE = code;
    g.Name = name;
    g.kikaku = QStringLiteral("規格");
    g.Tani = unit;
    g.amount = QStringLiteral("1");
    g.tanka = price;
    g.siki = siki;
    return g;
}

// The specification is built from the code because machine-loss lines show the name and
// specification of the construction price, not of the row: "規格A0002" in an expected line tells
// which price it was taken from.
CVrkSekouTan sekou(const QString& code, const QString& name, const QList<CGyo>& rows)
{
    CVrkSekouTan s;
    s.Sekou.CODE = code;
    s.Sekou.Name = name;
    s.Sekou.kikaku = QStringLiteral("規格") + code;
    s.Sekou.amount = QStringLiteral("1");
    s.Sekou.gyo = rows;
    return s;
}

// The quantity of 1 on both sides makes the sheet's unit price equal to the sum of its rows, which
// the recalculation test relies on. Without a third argument the Hen side has no rows.
CVrkTanka sheet(const QString& name, const QList<CVrkTankaGyo>& gen,
                const QList<CVrkTankaGyo>& hen = {})
{
    CVrkTanka t;
    t.sakuseikubun = 3;
    t.meisyo = name;
    t.Tani = QStringLiteral("m3");
    t.Gen.Suryo = t.Hen.Suryo = QStringLiteral("1");
    t.Gen.gyo = gen;
    t.Hen.gyo = hen;
    return t;
}

// The price sits on the sheet itself, one per side, and there are no rows. Giving the two sides
// different prices lets a test see which side was read or written.
CVrkTanka market(const QString& code, const QString& name, const QString& gen, const QString& hen)
{
    CVrkTanka t;
    t.sakuseikubun = 4;
    t.ShijoTankaCode = code;
    t.meisyo = name;
    t.Tani = QStringLiteral("m2");
    t.Gen.Suryo = t.Hen.Suryo = QStringLiteral("1");
    t.Gen.tanka = gen;
    t.Hen.tanka = hen;
    return t;
}

// One line as "code|name|kikaku|unit|current|INDEX|行タイプ".
QString describe(const Line& line)
{
    // QString::number writes a floating-point value with six significant digits by default, so
    // 1500.5 and 20000 come out whole, but a price like 1234567 would appear as 1.23457e+06. Keep
    // expected prices within six digits.
    return QStringList{
        line.code,       line.name,     line.kikaku, line.unit, QString::number(line.current),
        indexText(line), kindText(line)}
        .join(u'|');
}

// Comparing whole lists of texts checks the number of lines and their order along with the
// contents.
QStringList describe(const List& list)
{
    QStringList lines;
    for (const Line& line : list)
        lines << describe(line);
    return lines;
}

// A small document whose side 0 holds one of everything the lists take
// and leave: basic prices of every cost item and one outside them, free rows
// that differ only in case and width, a "<K>" row, machine-loss rows of one
// code in two units, 諸雑費 rows and market sheets in nested folders.
CVrkSekkei smallDocument()
{
    // The tests reach elements by position, for example KisoTanGen[2] for S0009 or
    // fol[0].tanka[0].Gen.gyo[1] for the first 砂 row, and the expected INDEX values depend on it
    // too. Append new entries at the end, or adjust both.
    CVrkSekkei doc;
    // Deliberately not in code order, so that sorting shows: S0009 is third here but comes first
    // in its list, where its INDEX of 3 still gives its place in this array.
    doc.KisoTanGen = {
        basic(QStringLiteral("U0002"), QStringLiteral("01"), QStringLiteral("300")),
        basic(QStringLiteral("T0001"), QStringLiteral("02"), QStringLiteral("20,000")),
        basic(QStringLiteral("S0009"), QStringLiteral("01"), QStringLiteral("1,500.5")),
        basic(QStringLiteral("V0001"), QStringLiteral("05"), QStringLiteral("7")),
        basic(QStringLiteral("W0001"), QStringLiteral("00"), QStringLiteral("8"))};
    // The same code as on side 0 with another price, so that mixing up the sides shows in the
    // lists and after a replacement.
    doc.KisoTanHen = {basic(QStringLiteral("S0009"), QStringLiteral("01"), QStringLiteral("99"))};

    // QS0002 occurs with the units "h", "Ｈ" and "日": the first two differ in both case and width
    // and must become one line, the third a line of its own. The code "x1" names no unit price, so
    // its 運搬費 row still counts as a free row and merges with the one that has no code.
    doc.SekouTanGen = {sekou(QStringLiteral("A0001"), QStringLiteral("掘削"),
                             {sekouRow(QStringLiteral("QS0002"), QString(), QStringLiteral("h"),
                                       QStringLiteral("3000")),
                              sekouRow(QStringLiteral("S0009"), QString(), QStringLiteral("個"),
                                       QStringLiteral("1")),
                              sekouRow(QString(), QStringLiteral("運搬費"), QStringLiteral("回"),
                                       QStringLiteral("500")),
                              sekouRow(QString(), QStringLiteral("諸雑費"), QStringLiteral("式"),
                                       QStringLiteral("40")),
                              sekouRow(QString(), QStringLiteral("端数"), QStringLiteral("式"),
                                       QStringLiteral("9"), QStringLiteral("<K>&_K*0.1|"))}),
                       sekou(QStringLiteral("A0002"), QStringLiteral("盛土"),
                             {sekouRow(QStringLiteral("QS0002"), QString(), QStringLiteral("Ｈ"),
                                       QStringLiteral("3500"), QStringLiteral("<K>1|")),
                              sekouRow(QStringLiteral("QS0002"), QString(), QStringLiteral("日"),
                                       QStringLiteral("20000")),
                              sekouRow(QStringLiteral("QS0001"), QString(), QStringLiteral("h"),
                                       QStringLiteral("100")),
                              sekouRow(QStringLiteral("x1"), QStringLiteral("運搬費"),
                                       QStringLiteral("回"), QStringLiteral("650"))})};

    // S0100 occurs here and in the enclosing folder with other names and prices, which shows which
    // of the two sheets a market line is taken from.
    CVrkFol top;
    CVrkFol sub;
    sub.tanka = {market(QStringLiteral("S0100"), QStringLiteral("舗装（後）"),
                        QStringLiteral("800"), QStringLiteral("1")),
                 sheet(QStringLiteral("一位単価3"),
                       {freeRow(QStringLiteral("01"), QStringLiteral("砂"), QStringLiteral("細目"),
                                QStringLiteral("m3"), QStringLiteral("4000"))})};
    // The free rows pair up across sheets: 砂 at 3800 here with 砂 at 4000 in the subfolder, where
    // the units differ in width, and Operator at 18000 with OPERATOR at 17000, where the names
    // differ in case.
    top.tanka = {
        sheet(QStringLiteral("一位単価1"),
              {basicRow(QStringLiteral("S0009")),
               freeRow(QStringLiteral("01"), QStringLiteral("砂"), QStringLiteral("細目"),
                       QStringLiteral("ｍ3"), QStringLiteral("3800")),
               freeRow(QStringLiteral("02"), QStringLiteral("Operator"), QString(),
                       QStringLiteral("人"), QStringLiteral("18000")),
               freeRow(QStringLiteral("01"), QStringLiteral("砂"), QStringLiteral("細目"),
                       QStringLiteral("m3"), QStringLiteral("1"), QStringLiteral("<K>&_K*0.1|")),
               freeRow(QStringLiteral("05"), QStringLiteral("雑"), QString(), QStringLiteral("式"),
                       QStringLiteral("2"))}),
        market(QStringLiteral("S0100"), QStringLiteral("舗装"), QStringLiteral("750"),
               QStringLiteral("2")),
        sheet(QStringLiteral("一位単価2"),
              {freeRow(QStringLiteral("02"), QStringLiteral("OPERATOR"), QString(),
                       QStringLiteral("人"), QStringLiteral("17000")),
               freeRow(QStringLiteral("00"), QStringLiteral("損料"), QString(),
                       QStringLiteral("日"), QStringLiteral("60"))}),
        market(QStringLiteral("S0050"), QStringLiteral("区画線"), QStringLiteral("120"),
               QStringLiteral("3"))};
    // The subfolder is copied in here, so it must be filled before this line. Its sheets are met
    // after those lying directly in the outer folder, which is why S0100 is listed at 750 and not
    // at 800.
    top.fol = {sub};
    doc.fol = {top};
    return doc;
}

TEST(KisoIkkatuListsTest, ListsGatherTheSidesPricesByKind)
{
    // The last two fields of a described line depend on its kind. A basic price has its position
    // counted from 1 and type 1; free rows have INDEX 0 and type 2 from a sheet or 3 from a
    // construction price. For machine loss they are the construction price and the row where the
    // line was first met: "2|3" is the third row of A0002. Market lines leave both empty.
    const Lists lists = BuildLists(smallDocument(), 0);

    // Basic prices sorted by code; the sheets' free rows follow in the order
    // found, merged without regard to case and width, the higher price kept;
    // a "<K>" row and a cost item outside "00" to "04" are in no list.
    EXPECT_EQ(describe(lists[Shizai]),
              QStringList({QStringLiteral("S0009|名称S0009|規格S0009|個|1500.5|3|1"),
                           QStringLiteral("U0002|名称U0002|規格U0002|個|300|1|1"),
                           QStringLiteral("|砂|細目|ｍ3|4000|0|2")}));
    // Operator keeps the spelling met first. Its price of 18000 is also the higher one, so here
    // the first and the highest agree; 砂 is the case that tells them apart, with the unit of the
    // first row and the price of the second.
    EXPECT_EQ(describe(lists[Roumu]),
              QStringList({QStringLiteral("T0001|名称T0001|規格T0001|個|20000|2|1"),
                           QStringLiteral("|Operator||人|18000|0|2")}));
    EXPECT_TRUE(lists[Kikai].isEmpty());
    EXPECT_TRUE(lists[Gaicyu].isEmpty());
    // その他 also takes the construction prices' free rows: not 諸雑費, not
    // "<K>", and not a row whose code names a unit price.
    EXPECT_EQ(describe(lists[Sonota]),
              QStringList({QStringLiteral("W0001|名称W0001|規格W0001|個|8|5|1"),
                           QStringLiteral("|損料||日|60|0|2"),
                           QStringLiteral("|運搬費|規格|回|650|0|3")}));

    // Machine loss by code and unit (case and width folded), whatever the
    // formula, named after the construction price first met; sorted by code
    // and unit.
    EXPECT_EQ(describe(lists[JktKikai]),
              QStringList({QStringLiteral("QS0001|盛土|規格A0002|h|100|2|3"),
                           QStringLiteral("QS0002|掘削|規格A0001|h|3500|1|1"),
                           QStringLiteral("QS0002|盛土|規格A0002|日|20000|2|2")}));

    // Market prices: the first sheet in folder order speaks for its code.
    EXPECT_EQ(describe(lists[Shijo]), QStringList({QStringLiteral("S0050|区画線||m2|120||"),
                                                   QStringLiteral("S0100|舗装||m2|750||")}));

    // Side 1 has one basic price and no construction prices or sheet rows, so the material list
    // shrinks to S0009, now with INDEX 1. The market sheets are the same ones, read at their Hen
    // prices.
    const Lists changed = BuildLists(smallDocument(), 1);
    EXPECT_EQ(describe(changed[Shizai]),
              QStringList({QStringLiteral("S0009|名称S0009|規格S0009|個|99|1|1")}));
    EXPECT_EQ(describe(changed[Shijo]), QStringList({QStringLiteral("S0050|区画線||m2|3||"),
                                                     QStringLiteral("S0100|舗装||m2|2||")}));
}

// Gives the first line with the code; an empty name matches any. Free rows have an empty code and
// need the name, and so does QS0002, which has one line for "h" and another for "日". The reference
// points into the given lists, so setting newPrice through it changes what ReplaceTanka receives.
Line& lineOf(Lists& lists, int list, const QString& code, const QString& name = QString())
{
    for (Line& line : lists[size_t(list)]) {
        if (line.code == code && (name.isEmpty() || line.name == name))
            return line;
    }
    // ADD_FAILURE marks the test as failed without leaving it, so a line must still be returned.
    // The static one gives the caller something valid to write to, but it is shared by all failed
    // searches and keeps what was written.
    ADD_FAILURE() << "no line " << code.toStdString() << name.toStdString();
    static Line none;
    return none;
}

// 現単価 shows a stored price that is no number as it stands, also where a
// line merges it with rows of a higher price, instead of a price of 0 that
// nothing has; the forms the system writes and an empty price read.
TEST(KisoIkkatuListsTest, APriceThatIsNoNumberIsShownAsStored)
{
    // Each case stores one text in three places and expects three displays. With "1,234.5" the
    // basic price shows as it is, the free line shows 4,000 because the other row is higher, and
    // the loss line shows 1,234.5 because it beats 100. An empty price counts as 0 and loses both
    // merges.
    const struct
    {
        const char* stored;
        const char* basic;
        const char* free; // merged with a row of 4000
        const char* loss; // merged with a row of 100
    } cases[] = {
        {"abc", "abc", "abc", "abc"},
        {"24400円", "24400円", "24400円", "24400円"},
        {"23,610", "23,610", "23,610", "23,610"},
        {"1,234.5", "1,234.5", "4,000", "1,234.5"},
        {"", "0", "4,000", "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString stored = QString::fromUtf8(c.stored);
        // Built anew for each case, since the lines below overwrite and append to it.
        CVrkSekkei doc = smallDocument();
        doc.KisoTanGen[2].kisotan.tanka = stored;
        doc.fol[0].tanka[0].Gen.gyo[1].tanka = stored;
        // Added to the first construction price, so this row is met before the QS0001 row at 100
        // in the second one.
        doc.SekouTanGen[0].Sekou.gyo.append(
            sekouRow(QStringLiteral("QS0001"), QString(), QStringLiteral("h"), stored));
        Lists lists = BuildLists(doc, 0);
        EXPECT_EQ(currentText(lineOf(lists, Shizai, QStringLiteral("S0009"))),
                  QString::fromUtf8(c.basic));
        EXPECT_EQ(currentText(lineOf(lists, Shizai, QString(), QStringLiteral("砂"))),
                  QString::fromUtf8(c.free));
        EXPECT_EQ(currentText(lineOf(lists, JktKikai, QStringLiteral("QS0001"))),
                  QString::fromUtf8(c.loss));
    }
}

TEST(KisoIkkatuListsTest, ANewPriceReachesEveryElementItStandsFor)
{
    // Setting newPrice changes nothing in the document until ReplaceTanka runs. Lines left without
    // a new price keep their elements as they were, which the checks on 300, 20000 and 120 cover.
    CVrkSekkei doc = smallDocument();
    Lists lists = BuildLists(doc, 0);
    lineOf(lists, Shizai, QStringLiteral("S0009")).newPrice = QStringLiteral("1,600");
    lineOf(lists, Shizai, QString(), QStringLiteral("砂")).newPrice = QStringLiteral("4,200.5");
    lineOf(lists, Roumu, QString(), QStringLiteral("Operator")).newPrice = QStringLiteral("19,000");
    lineOf(lists, JktKikai, QStringLiteral("QS0002"), QStringLiteral("掘削")).newPrice =
        QStringLiteral("3,600");
    lineOf(lists, Shijo, QStringLiteral("S0100")).newPrice = QStringLiteral("900");
    lineOf(lists, Sonota, QString(), QStringLiteral("運搬費")).newPrice = QStringLiteral("700");
    ReplaceTanka(doc, 0, lists);

    EXPECT_EQ(doc.KisoTanGen[2].kisotan.tanka, QStringLiteral("1,600"));
    EXPECT_EQ(doc.KisoTanGen[0].kisotan.tanka, QStringLiteral("300")) << "no new price";
    EXPECT_EQ(doc.KisoTanGen[3].kisotan.tanka, QStringLiteral("7")) << "cost item 05";
    EXPECT_EQ(doc.KisoTanHen[0].kisotan.tanka, QStringLiteral("99")) << "the other side";

    // Both "h" rows of QS0002, formula or not; the 日 row and QS0001 stay.
    const QList<CGyo>& a1 = doc.SekouTanGen[0].Sekou.gyo;
    const QList<CGyo>& a2 = doc.SekouTanGen[1].Sekou.gyo;
    // The rows held 3000 and 3500; both take the line's one new price. Basic and construction
    // prices receive the text with its comma, unlike the sheets' free rows further down.
    EXPECT_EQ(a1[0].tanka, QStringLiteral("3,600"));
    EXPECT_EQ(a2[0].tanka, QStringLiteral("3,600"));
    EXPECT_EQ(a2[1].tanka, QStringLiteral("20000"));
    EXPECT_EQ(a2[2].tanka, QStringLiteral("100"));
    // Free rows of construction prices take the value; 諸雑費 and "<K>" do not.
    EXPECT_EQ(a1[2].tanka, QStringLiteral("700"));
    EXPECT_EQ(a2[3].tanka, QStringLiteral("700"));
    EXPECT_EQ(a1[3].tanka, QStringLiteral("40"));
    EXPECT_EQ(a1[4].tanka, QStringLiteral("9"));
    EXPECT_EQ(a1[1].tanka, QStringLiteral("1")) << "a basic price's row";

    const CVrkFol& top = doc.fol[0];
    const CVrkFol& sub = top.fol[0];
    // Every sheet of the market code, on the replaced side only.
    EXPECT_EQ(top.tanka[1].Gen.tanka, QStringLiteral("900"));
    // The line was listed from the outer sheet at 750, yet the sheet in the subfolder, at 800, is
    // replaced too.
    EXPECT_EQ(sub.tanka[0].Gen.tanka, QStringLiteral("900"));
    EXPECT_EQ(sub.tanka[0].Hen.tanka, QStringLiteral("1"));
    EXPECT_EQ(top.tanka[3].Gen.tanka, QStringLiteral("120"));
    // Free rows of every case and width, as numbers; "<K>" and 05 stay.
    const QList<CVrkTankaGyo>& rows1 = top.tanka[0].Gen.gyo;
    // The line was given "4,200.5"; sheet rows get it without the thousands separator.
    EXPECT_EQ(rows1[1].tanka, QStringLiteral("4200.5"));
    EXPECT_EQ(sub.tanka[1].Gen.gyo[0].tanka, QStringLiteral("4200.5"));
    EXPECT_EQ(rows1[3].tanka, QStringLiteral("1"));
    EXPECT_EQ(rows1[4].tanka, QStringLiteral("2"));
    EXPECT_EQ(rows1[2].tanka, QStringLiteral("19000"));
    EXPECT_EQ(top.tanka[2].Gen.gyo[0].tanka, QStringLiteral("19000"));
    // The same name under another cost item is another line.
    EXPECT_EQ(top.tanka[2].Gen.gyo[1].tanka, QStringLiteral("60"));
}

TEST(KisoIkkatuListsTest, TheSideIsRecalculatedFromTheReplacedPrices)
{
    ProgramState state;
    designfixture::setCalculationKit();

    // The job's databases are there but empty: the job's own copies are
    // what the recalculation reads.
    const QString folder = state.folders().workDir();
    for (const QString& name : {QStringLiteral("Tan.ktd"), QStringLiteral("Tan.std")}) {
        QString error;
        const db::Database made =
            UnitPriceFixture::make(folder + u'/' + name, {name + QStringLiteral(".sql")},
                                   QStringLiteral("dozoruz"), error);
        ASSERT_TRUE(made.isOpen()) << error.toStdString();
    }
    // One basic price of 100 used by one sheet row with quantity 2, in a sheet of quantity 1, so
    // the sheet price is simply twice the basic price.
    CVrkSekkei doc;
    doc.Title.kisotanfol = doc.Title.sekotanfol = doc.Title.corvanfol = folder;
    doc.sekkeitaisyo = 1;
    doc.KisoTanGen = {basic(QStringLiteral("S0001"), QStringLiteral("01"), QStringLiteral("100"))};
    CVrkFol top;
    top.Kubun = 1;
    top.tanka = {sheet(QStringLiteral("一位単価"), {basicRow(QStringLiteral("S0001"))})};
    doc.fol = {top};
    // This first calculation gives the starting value, 2 × 100 = 200, so the later 2500 can come
    // only from the replaced price. A result other than 0 ends the test here.
    ASSERT_EQ(doc.ReCalc(0, 0), 0);
    EXPECT_EQ(doc.fol[0].tanka[0].Gen.tanka, QStringLiteral("200"));

    Lists lists = BuildLists(doc, 0);
    lineOf(lists, Shizai, QStringLiteral("S0001")).newPrice = QStringLiteral("1,250");
    EXPECT_EQ(ReplaceAndRecalc(doc, 0, lists), 0);
    // The row uses the basic price by code and was given no new price itself. It takes the basic
    // price's "1,250" as 1250, and 2 × 1250 gives the 2500 of the sheet.
    EXPECT_EQ(doc.fol[0].tanka[0].Gen.gyo[0].tanka, QStringLiteral("1250"));
    EXPECT_EQ(doc.fol[0].tanka[0].Gen.tanka, QStringLiteral("2500"));
}

TEST(KisoIkkatuListsTest, OnlyNumbersAreTakenAsNewPrices)
{
    // An empty optional means the text is refused, while an empty string is an accepted blank, as
    // ReplaceTanka needs for a line without a new price. Accepted numbers come back with
    // half-width digits, thousands separators and no exponent: "1.23456e3" becomes "1,234.56".
    // Exponents as such are allowed, so "1e20" fails for its size and "2.5E+" for its missing
    // digits. The two fifteen-digit cases lie on either side of the upper limit: ...477 is taken,
    // ...478 is not.
    const struct
    {
        const char* typed;
        std::optional<QString> taken;
    } cases[] = {
        {"1234.5", QStringLiteral("1,234.5")},
        {"1,234", QStringLiteral("1,234")},
        {" 12 ", QStringLiteral("12")},
        {"", QString()},
        {"   ", QString()},
        {"0", QStringLiteral("0")},
        {"abc", std::nullopt},
        {"12円", std::nullopt},
        {"1e20", std::nullopt},
        {"922337203685478", std::nullopt},
        {"１２．５", QStringLiteral("12.5")},
        {"1.23456e3", QStringLiteral("1,234.56")},
        {"2.5E+2", QStringLiteral("250")},
        {"2.5E+", std::nullopt},
        {"922,337,203,685,477", QStringLiteral("922,337,203,685,477")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalisedPrice(QString::fromUtf8(c.typed)), c.taken) << c.typed;
}

} // namespace
