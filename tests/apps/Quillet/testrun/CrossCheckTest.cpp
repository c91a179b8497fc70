#include "apps/Quillet/testrun/JktTestRunBuild.h"
#include "design/ui/joken/JktSheetBuild.h"

#include "apps/Quillet/editor/frmJKTGyoEditUS.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/ui/frmJKTTestRunSave.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkKiteiDec.h"
#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/vb/StoredNumber.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"
#include "pricelib/core/CGyo.h"
#include "pricelib/core/CVrkCalc.h"
#include "pricelib/core/CVrkKitei.h"
#include "tests/design/ui/joken/JokenFixture.h"

#include <QHash>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include <random>

using JktBuild::AnswerLine;
using JktBuild::Answers;

namespace {

struct Case
{
    QString name;
    std::shared_ptr<ClsJKT> table;
    Answers answers;
};

// One table of rows drawn from the starter prices and operations, with one
// numeric variable n whose value may make rows vanish.
Case generated(std::mt19937& random, int number)
{
    const auto pick = [&random](const QStringList& items) {
        return items[int(random() % std::uint32_t(items.size()))];
    };
    const QStringList basic{"T000000010", "T000000020", "T000000030", "U000000040", "U000000080"};
    const QStringList construction{"A000000020", "A000000030"};
    const QStringList operations{"QA00000010", "QA00000020", "QA00000040"};
    const QStringList formulas{"1", "n*2", "0.5+n", "n", "n/3"};
    const QStringList rates{"", "○", "5", "10"};

    Case c;
    c.name = QStringLiteral("generated %1").arg(number);
    c.table = std::make_shared<ClsJKT>();
    c.table->Ksuryo = 10;
    auto n = std::make_shared<ClsHGyo>();
    n->Kubun = JktHensuKind::SuchiNyuryoku;
    n->Title = QStringLiteral("n");
    n->ValName = QStringLiteral("n");
    n->SyosuKeta = 2;
    c.table->AddHensu(n);
    c.answers.lines << AnswerLine{2, 1, -1, pick({"1", "2.5", "0", "0.333"})};

    const int rows = 3 + int(random() % 6);
    bool syozappi = false;
    for (int i = 1; i <= rows; ++i) {
        auto row = std::make_shared<ClsTGyo>();
        row->meisyo = QStringLiteral("行%1").arg(i);
        row->SyozappiRitu = pick(rates);
        row->Shiki = pick(formulas);
        switch (random() % 6) {
        case 0:
            row->Kubun = JktRowKind::Tanka;
            row->TankaCode = pick(basic);
            break;
        case 1:
            row->Kubun = JktRowKind::Tanka;
            row->TankaCode = pick(construction);
            break;
        case 2: {
            row->Kubun = JktRowKind::TankaSentaku;
            for (const QString& code : {pick(basic), pick(construction)}) {
                auto choice = std::make_shared<ClsTSel>();
                choice->TCode = code;
                row->AddTanka(choice);
            }
            const qint32 chosen = qint32(random() % 2);
            c.answers.lines << AnswerLine{1, i, chosen, row->TankaSel(chosen + 1)->TCode};
            break;
        }
        case 3:
            row->Kubun = JktRowKind::Unten;
            row->TankaCode = pick(operations);
            break;
        case 4:
            row->Kubun = JktRowKind::Issiki;
            row->Shiki = pick({"1000", "", "n*100"});
            break;
        default:
            if (syozappi) {
                row->Kubun = JktRowKind::Tanka;
                row->TankaCode = pick(basic);
                break;
            }
            syozappi = true;
            row->Kubun = JktRowKind::Syozappi;
            row->SyozappiRitu.clear();
            row->Shiki = pick({"", "3", "n"});
            break;
        }
        c.table->AddTanka(row);
    }
    return c;
}

class CrossCheck : public JokenFixture
{
protected:
    // The same plan through both: rows in order, their codes (an operation
    // row under the "KS" code the main program gives it), quantities and
    // formulas, each operation's lines with their quantities and machine-loss
    // prices.
    void compare(const Case& c)
    {
        SCOPED_TRACE(c.name.toStdString());
        CVrkTanka sheet;
        sheet.sakuseikubun = 1;
        JktSheetBuild::Texts texts;
        texts.meisyo = c.name;
        texts.suryo = QStringLiteral("10");
        texts.ksuryo = QStringLiteral("10");
        const auto main = JktSheetBuild::Build(doc_, 0, *c.table, c.answers, {}, texts, sheet);
        const auto quillet = JktTestRunBuild::Build(*c.table, c.answers, {}, {c.name, {}, {}, {}});
        ASSERT_EQ(main.result, 0) << main.message.toStdString();
        ASSERT_EQ(quillet.result, 0) << quillet.message.toStdString();
        const QList<CVrkTankaGyo>& rows = sheet.Gen.gyo;
        const QList<CGyo>& built = quillet.sekou.gyo;
        ASSERT_EQ(rows.size(), built.size());

        QHash<QString, QString> codes; // main program's code -> the table's
        for (qsizetype k = 0; k < rows.size(); ++k) {
            if (rows[k].Code != built[k].CODE)
                codes.insert(rows[k].Code, built[k].CODE);
        }
        const auto mapped = [&codes](QString text) {
            for (auto it = codes.cbegin(); it != codes.cend(); ++it)
                text.replace(it.key(), it.value());
            return text;
        };
        int operations = 0;
        for (qsizetype k = 0; k < rows.size(); ++k) {
            SCOPED_TRACE(k + 1);
            EXPECT_EQ(mapped(rows[k].Code), built[k].CODE);
            EXPECT_EQ(rows[k].Suryo, built[k].amount);
            // The test run has evaluated its lump sums; the numeric form after
            // the "|" is the evaluation's.
            EXPECT_EQ(mapped(rows[k].siki).section(u'|', 0, 0), built[k].siki.section(u'|', 0, 0));
            if (!built[k].CODE.startsWith(u"QA"))
                continue;
            ++operations;
            const CSekou* ours = nullptr;
            for (const auto& [position, table] : quillet.unten)
                if (position == k + 1)
                    ours = &table;
            ASSERT_NE(ours, nullptr);
            const CSekou* theirs = nullptr;
            for (const CVrkSekouTan& s : doc_.SekouTanGen)
                if (s.Sekou.CODE == rows[k].Code)
                    theirs = &s.Sekou;
            ASSERT_NE(theirs, nullptr);
            ASSERT_EQ(theirs->gyo.size(), ours->gyo.size());
            for (qsizetype j = 0; j < ours->gyo.size(); ++j) {
                const CGyo& a = theirs->gyo[j];
                const CGyo& b = ours->gyo[j];
                EXPECT_EQ(a.CODE, b.CODE);
                // The main program's recalculation writes its own quantity
                // text and the formula's value after the "|".
                EXPECT_EQ(vb::Val(a.amount), vb::Val(b.amount));
                EXPECT_EQ(a.siki.section(u'|', 0, 0), b.siki.section(u'|', 0, 0));
                if (b.CODE.startsWith(u"QS")) {
                    EXPECT_EQ(vb::Val(a.tanka), vb::Val(b.tanka));
                }
            }
        }
        EXPECT_EQ(operations, quillet.unten.size());
    }
};

} // namespace

TEST_F(CrossCheck, ShippedTablesGiveTheSamePlanInBothPrograms)
{
    Answers excavation;
    excavation.method = 0;
    excavation.lines = {{1, 1, 0, "QA00000010"}, {1, 3, 0, "T000000010"}, {2, 1, -1, "1"},
                        {2, 2, -1, "500"}};
    Answers excavation2;
    excavation2.method = 1;
    excavation2.lines = {{1, 1, 1, "QA00000040"}, {1, 3, 1, "T000000020"}, {2, 1, -1, "1.4"},
                         {2, 2, -1, "160"}};
    Answers concrete;
    concrete.lines = {{1, 1, 1, "U000000080"}, {2, 1, -1, "1.2"}, {2, 2, -1, "5"}};
    Answers haul;
    haul.lines = {{2, 1, -1, "10"}};
    Answers small;
    small.lines = {{2, 1, -1, "6.5"}};
    for (const Case& c : QList<Case>{{"掘削 標準", shipped(1), excavation},
                                     {"掘削 障害物あり", shipped(1), excavation2},
                                     {"コンクリート打設", shipped(2), concrete},
                                     {"土砂運搬", shipped(3), haul},
                                     {"小型構造物", shipped(4), small}})
        compare(c);
}

TEST_F(CrossCheck, GeneratedTablesGiveTheSamePlanInBothPrograms)
{
    std::mt19937 random(20261214);
    for (int i = 1; i <= 25; ++i)
        compare(generated(random, i));
}

namespace {

// One answer set of a shipped table.
struct Priced
{
    const char* name;
    qint32 kno;
    qint32 method;
    QList<AnswerLine> lines;
    // A change made to the table first, as 複写後修正 would.
    std::function<void(ClsJKT&)> edit = {};
    // The test run's 諸雑費 cuts each rated amount to whole yen before
    // raising the sum to four significant digits; the sheet and the library
    // raise the formula's exact sum. Set where that moves the price.
    bool syozappiRounding = false;
};

// The three prices of one table and answer set.
struct Prices
{
    double testRun = 0;
    double sheet = 0;
    double library = 0;
    // The test run's rows priced by each 諸雑費 rounding: the exact sum
    // raised, and the sum of the rated amounts cut to whole yen raised.
    double exactSum = 0;
    double cutSum = 0;
};

// Both 諸雑費 roundings of the test run's rows, read from its 諸雑費 formula
// (own-rate terms "$code_K*rate", the common group "(...)*rate").
void syozappiBoth(const CSekou& run, Prices& out)
{
    QHash<QString, double> amounts;
    double total = 0;
    QString formula;
    for (const CGyo& g : run.gyo) {
        if (g.siki.startsWith(QStringLiteral("<K>\\4"))) {
            formula = g.siki;
            continue;
        }
        amounts.insert(g.CODE, vb::StoredNumber(g.total));
        total += vb::StoredNumber(g.total);
    }
    const auto cut = [](double v) { return VrkKiteiDec::IntCur(v).valueOr(0); };
    double exact = total;
    double floored = total;
    static const QRegularExpression own(QStringLiteral("\\$(\\w+)_K\\*([0-9.]+)"));
    for (auto m = own.globalMatch(formula); m.hasNext();) {
        const auto term = m.next();
        const double a = amounts.value(term.captured(1));
        const double rate = term.captured(2).toDouble();
        exact += a * rate;
        floored += cut(a * (1 + rate)) - a;
    }
    static const QRegularExpression common(QStringLiteral("\\(([^()]*)\\)\\*([0-9.]+)\\)\\|$"));
    if (const auto group = common.match(formula); group.hasMatch()) {
        double c = 0;
        static const QRegularExpression ref(QStringLiteral("\\$(\\w+)_K"));
        for (auto m = ref.globalMatch(group.captured(1)); m.hasNext();)
            c += amounts.value(m.next().captured(1));
        const double rate = group.captured(2).toDouble();
        exact += c * rate;
        floored += cut(c * (1 + rate)) - c;
    }
    out.exactSum = VrkKiteiDec::RoundSignificant(exact, 4, 1);
    out.cutSum = VrkKiteiDec::RoundSignificant(floored, 4, 1);
}

class PriceCrossCheck : public CrossCheck
{
protected:
    void SetUp() override
    {
        CrossCheck::SetUp();
        // The main program's own default: a built-up unit price is cut to
        // four significant digits, as the library always cuts the unit price
        // of a construction unit price (an operation's price saved from the
        // test run among them).
        designfixture::setCalculationKit(1);
        // The stored prices in every form the system writes: separators,
        // decimals with separators, a sign, blanks.
        auto ktd = db::Database::open(JKTEditCom::CurKisotanFol + QStringLiteral("/Tan.ktd"),
                                      QStringLiteral(";pwd=") + VrkDBIO::SharedPassword());
        ASSERT_TRUE(ktd.ok());
        for (const auto& [code, price] : QList<QPair<QString, QString>>{
                 {"T000000030", "24,400"},
                 {"T000000020", "30,700.0"},
                 {"U000000020", "2,600.5"},
                 {"U000000040", "+153"},
                 {"V000000040", " 8,200 "},
                 {"T000000070", "31,100"}}) {
            ASSERT_TRUE(ktd->execute(QStringLiteral("UPDATE \"D_基礎単価\" SET \"単価\" = ?1 "
                                                    "WHERE \"コード\" = ?2"),
                                     {price, code})
                            .ok());
        }
    }

    // The price of the table with the answers in the test run, in the sheet
    // the condition input builds (after its recalculation), and in the
    // library's recalculation of what 施工単価作成 saves from the test run.
    Prices prices(const Priced& c, int number)
    {
        Prices out;
        const auto table = shipped(c.kno);
        if (c.edit)
            c.edit(*table);
        Answers answers;
        answers.method = c.method;
        answers.lines = c.lines;

        const auto run = JktTestRunBuild::Build(*table, answers, {}, {QString::fromUtf8(c.name), {}, {}, {}});
        EXPECT_EQ(run.result, 0) << run.message.toStdString();
        out.testRun = vb::StoredNumber(run.sekou.total);
        syozappiBoth(run.sekou, out);

        CVrkSekkei doc;
        VrkSekkeiCom::InitSekkeiFol(doc);
        doc.sekkeitaisyo = 1;
        doc.Title = doc_.Title;
        CVrkTanka sheet;
        sheet.sakuseikubun = 1;
        JktSheetBuild::Texts texts;
        texts.meisyo = QString::fromUtf8(c.name);
        texts.suryo = texts.ksuryo = vb::CStr(table->Ksuryo);
        const auto built = JktSheetBuild::Build(doc, 0, *table, answers, {}, texts, sheet);
        EXPECT_EQ(built.result, 0) << built.message.toStdString();
        QString message;
        EXPECT_EQ(JktSheetBuild::Recalc(doc, sheet, message), 0) << message.toStdString();
        out.sheet = vb::StoredNumber(sheet.Gen.Kkingaku);

        const QString code = QStringLiteral("A8%1").arg(number, 5, 10, QChar(u'0'));
        {
            frmJKTTestRunSave save;
            save.sekouPath = JKTEditCom::CurSekotanFol + QStringLiteral("/Tan.std");
            save.SetData(run.sekou);
            for (const auto& [row, price] : run.unten)
                save.AddUntenTankaHyo(row, price);
            save.show();
            save.txtCode->setText(code);
            messages_.answer(vbOK);
            save.cmdSave_Click();
            EXPECT_EQ(save.mainPrice().CODE, code) << messages_.lastPrompt().toStdString();
        }
        auto ktd = db::Database::open(JKTEditCom::CurKisotanFol + QStringLiteral("/Tan.ktd"),
                                      QStringLiteral(";pwd=") + VrkDBIO::SharedPassword());
        auto std = db::Database::open(JKTEditCom::CurSekotanFol + QStringLiteral("/Tan.std"),
                                      QStringLiteral(";pwd=") + VrkDBIO::SharedPassword());
        if (!ktd.ok() || !std.ok()) {
            ADD_FAILURE() << "the unit-price databases do not open";
            return out;
        }
        CSekou saved;
        saved.setDb(&*std);
        EXPECT_TRUE(saved.GetTanka(code));
        saved.setDb(nullptr);
        // The library reads the digits and rounding of the main program's
        // defaults (they share one section of the client ini).
        CVrkKitei kit;
        kit.sketa = VrkDec::gKit.sketa;
        kit.tketa = VrkDec::gKit.tketa;
        kit.kketa = VrkDec::gKit.kketa;
        kit.hstype = VrkDec::gKit.hstype;
        kit.SketaFlag = VrkDec::gKit.SketaFlag;
        kit.TketaFlag = VrkDec::gKit.TketaFlag;
        kit.deriveFormats();
        CVrkCalc calc;
        calc.kit = &kit;
        calc.db1 = &*ktd;
        calc.db2 = &*std;
        CSekou result;
        EXPECT_TRUE(calc.Recalc(saved, result)) << calc.msg.toStdString();
        out.library = vb::StoredNumber(result.total);
        return out;
    }
};

} // namespace

// Every shipped table, with its default answers and a changed answer, gives
// one price in the test run, in the sheet of the condition input and in the
// library's recalculation of the saved unit price. The 諸雑費 of the test run
// cuts each row's rated amount to whole yen before raising the sum to four
// significant digits, where the sheet and the library round the formula's
// sum; where that is all that differs, the difference is exactly that.
TEST_F(PriceCrossCheck, ShippedTablesPriceAlikeEverywhere)
{
    const QList<Priced> cases{
        {"掘削 標準", 1, 0, {{1, 1, 0, "QA00000010"}, {1, 3, 0, "T000000010"}, {2, 1, -1, "1"},
                            {2, 2, -1, "500"}}},
        {"掘削 障害物あり 軟岩", 1, 1, {{1, 1, 1, "QA00000040"}, {1, 3, 1, "T000000020"},
                                    {2, 1, -1, "1.4"}, {2, 2, -1, "160"}}},
        {"掘削 標準 軟岩", 1, 0, {{1, 1, 0, "QA00000010"}, {1, 3, 0, "T000000010"},
                                {2, 1, -1, "1.4"}, {2, 2, -1, "310"}}},
        {"コンクリート打設", 2, 0, {{1, 1, 0, "U000000010"}, {2, 1, -1, "1.2"}, {2, 2, -1, "5"}}},
        {"コンクリート打設 24-8-20", 2, 0, {{1, 1, 1, "U000000080"}, {2, 1, -1, "1"}, {2, 2, -1, "12.5"}}},
        // 小型構造物 1.3 and the 特殊作業員 formula changed: the lump sum 養生費
        // with its own rate priced as everywhere else.
        {"コンクリート打設 修正", 2, 0, {{1, 1, 0, "U000000010"}, {2, 1, -1, "1.3"}, {2, 2, -1, "5"}},
         [](ClsJKT& t) {
             t.HensuGyo(1)->ShikiSel(1)->Shiki = QStringLiteral("1.3");
             t.TankaGyo(2)->Shiki = QStringLiteral("(0.5+2/dasetu)*kozo");
         }},
        {"土砂運搬", 3, 0, {{2, 1, -1, "10"}}},
        {"土砂運搬 近距離", 3, 0, {{2, 1, -1, "0.5"}}},
        {"小型構造物 U型側溝", 4, 0, {{2, 1, -1, "6.5"}}},
        {"小型構造物 集水桝", 4, 0, {{2, 1, -1, "8"}}},
        {"下層路盤 15cm", 5, 0, {{2, 1, -1, "15"}}},
        {"下層路盤 25cm", 5, 0, {{2, 1, -1, "25"}}},
        {"路盤締固め 振動ローラ", 6, 0, {{1, 1, 0, "QA00000030"}, {2, 1, -1, "1"}}},
        {"路盤締固め バックホウ 高含水比", 6, 0, {{1, 1, 1, "QA00000040"}, {2, 1, -1, "1.2"}}},
        // 110,7xx with a half-yen 諸雑費: the exact sum is raised to 110,800,
        // the cut one stays at 110,700.
        {"掘削 標準 軟岩 小規模", 1, 0, {{1, 1, 0, "QA00000010"}, {1, 3, 0, "T000000010"},
                                    {2, 1, -1, "1.4"}, {2, 2, -1, "190"}}, {}, true},
    };
    int number = 0;
    for (const Priced& c : cases) {
        SCOPED_TRACE(c.name);
        const Prices p = prices(c, ++number);
        EXPECT_GT(p.testRun, 0);
        EXPECT_EQ(p.sheet, p.library);
        if (!c.syozappiRounding) {
            EXPECT_EQ(p.testRun, p.sheet) << p.testRun << " / " << p.sheet << " / " << p.library;
            continue;
        }
        // Every row alike: the test run's rows under the sheet's rounding give
        // the sheet's price, under their own the test run's, and the two differ.
        EXPECT_EQ(p.exactSum, p.sheet);
        EXPECT_EQ(p.cutSum, p.testRun);
        EXPECT_NE(p.testRun, p.sheet);
    }
}


// A basic price stored with decimals is priced in whole yen by the test run
// and by the sheet alike (2,600.5 is 2,600): their rows agree. The library shows a row's price
// in its unit-price digits with its own rounding, so it prices that row as
// if 2,601 were stored: the only difference, and exactly that one.
TEST_F(PriceCrossCheck, ADecimalBasicPriceIsWholeYenInBothProgramsAndTheLibrarysDigitsInTheLibrary)
{
    const auto store = [](const QString& price) {
        auto ktd = db::Database::open(JKTEditCom::CurKisotanFol + QStringLiteral("/Tan.ktd"),
                                      QStringLiteral(";pwd=") + VrkDBIO::SharedPassword());
        ASSERT_TRUE(ktd.ok());
        ASSERT_TRUE(ktd->execute(QStringLiteral("UPDATE \"D_基礎単価\" SET \"単価\" = ?1 "
                                                "WHERE \"コード\" = 'U000000020'"),
                                 {price})
                        .ok());
    };
    int number = 0;
    bool libraryMoved = false;
    for (const char* thickness : {"5", "7", "10", "30"}) {
        SCOPED_TRACE(thickness);
        const Priced c{"下層路盤", 5, 0, {{2, 1, -1, QString::fromLatin1(thickness)}}};
        store(QStringLiteral("2,600.5"));
        const Prices decimal = prices(c, ++number);
        store(QStringLiteral("2,601"));
        const Prices rounded = prices(c, ++number);
        // The test run's rows are the sheet's; only its own 諸雑費 rounding
        // may move its total.
        EXPECT_EQ(decimal.exactSum, decimal.sheet);
        EXPECT_EQ(decimal.cutSum, decimal.testRun);
        EXPECT_EQ(decimal.library, rounded.library);
        EXPECT_EQ(rounded.library, rounded.sheet);
        libraryMoved = libraryMoved || decimal.library != decimal.sheet;
    }
    EXPECT_TRUE(libraryMoved) << "no case where the library's digits move the price";
}

// An operation choice row numbers its offered tables from 1 in the row
// editor, in the stored table and in the build: the shipped row shows each
// offer's own formulas, keeps them through OK and a save, and each choice
// prices its lines with them; a component the editor wrote back with an
// empty formula (the driver) keeps its own quantity.
TEST_F(PriceCrossCheck, OperationChoicesAreNumberedAlikeFromEditorToBuild)
{
    const auto table = shipped(1);
    ClsTGyo& row = *table->TankaGyo(1);
    ASSERT_EQ(row.Kubun, JktRowKind::UntenSentaku);
    const auto shown = [](Grid* grid) {
        QStringList out;
        for (int r = 1; r <= grid->maxRows(); ++r)
            out << grid->text(1, r) + u'=' + grid->text(6, r);
        return out;
    };
    {
        frmJKTGyoEditUS dialog(3, row, *table->KohoJoken());
        dialog.show();
        EXPECT_EQ(shown(dialog.ssUnten),
                  (QStringList{"T000000070=", "U000000040=97*dositu", "QS00000010=6.1"}));
        dialog.ssTSel->setActiveCell(1, 2);
        EXPECT_EQ(shown(dialog.ssUnten),
                  (QStringList{"T000000070=", "U000000040=56*dositu", "QS00000050=6.1"}));
        dialog.cmdOK->click();
        ASSERT_EQ(dialog.status(), 1);
    }
    ASSERT_EQ(JKTEditCom::WriteJkt(jkd(), *table), 0);
    ClsJKT stored;
    ASSERT_EQ(JKTEditCom::ReadJkt(jkd(), 1, stored), 0);

    const auto fuel = [&stored](qint32 chosen, const char* code) {
        Answers answers;
        answers.method = 0;
        answers.lines = {{1, 1, chosen, QString::fromUtf8(code)}, {1, 3, 0, "T000000010"},
                         {2, 1, -1, "1.4"}, {2, 2, -1, "160"}};
        const auto run = JktTestRunBuild::Build(stored, answers, {}, {});
        EXPECT_EQ(run.result, 0) << run.message.toStdString();
        QStringList lines;
        if (!run.unten.isEmpty())
            for (const CGyo& g : run.unten.front().second.gyo)
                lines << g.CODE + u'=' + VrkKiteiDec::FormatNum(vb::StoredNumber(g.amount));
        return lines;
    };
    EXPECT_EQ(fuel(0, "QA00000010"),
              (QStringList{"T000000070=1", "U000000040=135.8", "QS00000010=6.1"}));
    EXPECT_EQ(fuel(1, "QA00000040"),
              (QStringList{"T000000070=1", "U000000040=78.4", "QS00000050=6.1", "=1"}));
}
