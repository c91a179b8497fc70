#include "SourceTree.h"
#include "TestFolders.h"
#include "apps/Quillet/editor/frmJKTGyoEditUS.h"
#include "apps/Quillet/testrun/JktTestRunBuild.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/ui/frmJKTTestRunSave.h"
#include "design/ui/joken/JktSheetBuild.h"
#include "job/core/CVrkKiteiIO.h"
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
#include "pricelib/core/IF_VRK.h"
#include "tests/design/core/DesignFixture.h"
#include "tests/design/ui/joken/JokenFixture.h"

#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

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
    excavation.lines = {
        {1, 1, 0, "QA00000010"}, {1, 3, 0, "T000000010"}, {2, 1, -1, "1"}, {2, 2, -1, "500"}};
    Answers excavation2;
    excavation2.method = 1;
    excavation2.lines = {
        {1, 1, 1, "QA00000040"}, {1, 3, 1, "T000000020"}, {2, 1, -1, "1.4"}, {2, 2, -1, "160"}};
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
    // The labour surcharge and machine-loss corrections of the build.
    JktBuild::Corrections corrections = {};
};

// The prices of one table and answer set on every path, or the message a
// path stopped with.
struct Prices
{
    // The test run's total and the sheet's (after the condition input's
    // recalculation); each path's message when it refused the table.
    double testRun = 0;
    double sheet = 0;
    QString testRunMessage;
    QString sheetMessage;
    // The sheet built with the main program set to the library's quantity
    // digits (three, cut, as the explorer sets them).
    double sheetAtLibraryDigits = 0;
    // What 施工単価作成 wrote, the library's 計算 of it and its 再計算 from the
    // databases.
    double saved = 0;
    double calculated = 0;
    double recalculated = 0;
    // The unit price (not the total) 再計算 gives.
    double recalculatedPrice = 0;
    // The save's confirmation, with what it told the user.
    QString savePrompt;
    // The rows of the test run and of the sheet's 当初 side: code, unit
    // price and amount.
    QStringList testRunRows;
    QStringList sheetRows;
    // The 基準数量 and the unit price of the test run and of the sheet, and
    // the 基準数量 the save wrote.
    double testRunBase = 0;
    double testRunPrice = 0;
    double sheetBase = 0;
    double sheetPrice = 0;
    double savedBase = 0;
};

class PriceCrossCheck : public CrossCheck
{
protected:
    void SetUp() override
    {
        CrossCheck::SetUp();
        // The settings both programs start with: the shipped program folder's
        // Vrk.ini and client folder's vrk5cli.ini, read as at start-up. The
        // library calculates with the explorer's settings of that client ini
        // (three quantity decimals, cut), not with the main program's.
        ProgramState::writeBytes(state_.systemIni(), TestFolders::readFile(shippedData(
                                                         QStringLiteral("program/Vrk.ini"))));
        ProgramState::writeBytes(state_.clientIni(), TestFolders::readFile(shippedData(
                                                         QStringLiteral("client/vrk5cli.ini"))));
        VrkDec::InitPaths();
        libraryKit_.readAsExplorer(state_.clientIni());
        // The stored prices in every form the system writes: separators,
        // decimals with separators, a sign, blanks.
        for (const auto& [code, price] : QList<QPair<QString, QString>>{{"T000000030", "24,400"},
                                                                        {"T000000020", "30,700.0"},
                                                                        {"U000000020", "2,600.5"},
                                                                        {"U000000040", "+153"},
                                                                        {"V000000040", " 8,200 "},
                                                                        {"T000000070", "31,100"}})
            storePrice(code, price);
    }

    static void storePrice(const QString& code, const QString& price)
    {
        designfixture::storeBasicPrice(JKTEditCom::CurKisotanFol + QStringLiteral("/Tan.ktd"),
                                       VrkDBIO::SharedPassword(), code, price);
    }

    static void storeRatio(const QString& code, const QVariant& ratio)
    {
        auto jkd = db::Database::open(JKTEditCom::CurCorvanFol + QStringLiteral("/Tan.jkd"),
                                      QStringLiteral(";pwd=") + VrkDBIO::SharedPassword());
        ASSERT_TRUE(jkd.ok());
        ASSERT_TRUE(
            jkd->execute(QStringLiteral("UPDATE \"割増対象賃金比\" SET \"割増対象賃金比\" = ?1 "
                                        "WHERE \"単価コード\" = ?2"),
                         {ratio, code})
                .ok());
    }

    static QStringList rowsOf(const CSekou& price)
    {
        QStringList out;
        for (const CGyo& g : price.gyo)
            out << g.CODE + u'|' + VrkKiteiDec::FormatNum(vb::StoredNumber(g.tanka)) + u'|' +
                       VrkKiteiDec::FormatNum(vb::StoredNumber(g.total));
        return out;
    }

    static QStringList rowsOf(const CVrkTankaS& side)
    {
        QStringList out;
        for (const CVrkTankaGyo& g : side.gyo)
            out << g.Code + u'|' + VrkKiteiDec::FormatNum(vb::StoredNumber(g.tanka)) + u'|' +
                       VrkKiteiDec::FormatNum(vb::StoredNumber(g.kingaku));
        return out;
    }

    // The sheet the condition input builds and recalculates; its total, or
    // the message it stopped with.
    double sheetPrice(const ClsJKT& table, const Answers& answers,
                      const JktBuild::Corrections& corrections, const QString& name,
                      QString& message, QStringList* rows = nullptr, CVrkTankaS* side = nullptr)
    {
        CVrkSekkei doc;
        VrkSekkeiCom::InitSekkeiFol(doc);
        doc.sekkeitaisyo = 1;
        doc.Title = doc_.Title;
        CVrkTanka sheet;
        sheet.sakuseikubun = 1;
        JktSheetBuild::Texts texts;
        texts.meisyo = name;
        texts.suryo = texts.ksuryo = vb::CStr(table.Ksuryo);
        const auto built = JktSheetBuild::Build(doc, 0, table, answers, corrections, texts, sheet);
        if (built.result != 0) {
            message = built.message;
            return 0;
        }
        if (JktSheetBuild::Recalc(doc, sheet, message) != 0)
            return 0;
        // The sheet's rows, the sheet and every construction unit price it
        // uses, an operation price among them: each one's cost items add up
        // to its amount.
        EXPECT_EQ(designfixture::costItemsOff(doc, 0), QStringList());
        if (rows)
            *rows = rowsOf(sheet.Gen);
        if (side)
            *side = sheet.Gen;
        return vb::StoredNumber(sheet.Gen.Kkingaku);
    }

    // The price of the table with the answers on every path: the test run,
    // the sheet of the condition input, what 施工単価作成 saves from the test
    // run, and the library's 計算 and 再計算 of the saved unit price.
    Prices prices(const Priced& c, int number)
    {
        Prices out;
        const auto table = shipped(c.kno);
        if (c.edit)
            c.edit(*table);
        Answers answers;
        answers.method = c.method;
        answers.lines = c.lines;
        const QString name = QString::fromUtf8(c.name);

        const auto run = JktTestRunBuild::Build(*table, answers, c.corrections, {name, {}, {}, {}});
        out.testRunMessage = run.message;
        out.testRun = run.result == 0 ? vb::StoredNumber(run.sekou.total) : 0;
        out.testRunRows = rowsOf(run.sekou);
        out.testRunBase = vb::StoredNumber(run.sekou.amount);
        out.testRunPrice = vb::StoredNumber(run.sekou.tanka);
        CVrkTankaS side;
        out.sheet = sheetPrice(*table, answers, c.corrections, name, out.sheetMessage,
                               &out.sheetRows, &side);
        out.sheetBase = vb::StoredNumber(side.Ksuryo);
        out.sheetPrice = vb::StoredNumber(side.Ktanka);
        if (run.result != 0 || !out.sheetMessage.isEmpty())
            return out;
        {
            const KiteiRec kept = VrkDec::gKit;
            VrkDec::gKit.sketa = libraryKit_.sketa;
            VrkDec::gKit.hstype = libraryKit_.hstype;
            VrkDec::gKit.SketaFlag = libraryKit_.SketaFlag;
            CVrkKiteiIO::SetFormat();
            QString message;
            out.sheetAtLibraryDigits = sheetPrice(*table, answers, c.corrections, name, message);
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
            VrkDec::gKit = kept;
            CVrkKiteiIO::SetFormat();
        }

        const QString code = QStringLiteral("A8%1").arg(number, 5, 10, QChar(u'0'));
        {
            frmJKTTestRunSave save;
            save.sekouPath = JKTEditCom::CurSekotanFol + QStringLiteral("/Tan.std");
            save.RWari = c.corrections.rate;
            save.RWariHyo = c.corrections.wageRatio ? 1 : 0;
            save.SetData(run.sekou);
            for (const auto& [row, price] : run.unten)
                save.AddUntenTankaHyo(row, price);
            save.show();
            save.txtCode->setText(code);
            messages_.clear();
            messages_.answer(vbOK);
            save.cmdSave_Click();
            EXPECT_EQ(save.mainPrice().CODE, code) << messages_.lastPrompt().toStdString();
            if (!messages_.shown().isEmpty())
                out.savePrompt = messages_.shown().first().prompt;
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
        out.saved = vb::StoredNumber(saved.total);
        out.savedBase = vb::StoredNumber(saved.amount);

        CVrkCalc calc;
        calc.kit = &libraryKit_;
        CSekou calculated;
        EXPECT_TRUE(calc.Calculation(saved, calculated)) << calc.msg.toStdString();
        out.calculated = vb::StoredNumber(calculated.total);
        calc.db1 = &*ktd;
        calc.db2 = &*std;
        CSekou recalculated;
        EXPECT_TRUE(calc.Recalc(saved, recalculated)) << calc.msg.toStdString();
        out.recalculated = vb::StoredNumber(recalculated.total);
        out.recalculatedPrice = vb::StoredNumber(recalculated.tanka);
        // What 施工単価作成 wrote, its 計算 and its 再計算, and each
        // construction unit price the 再計算 wrote below it: every row's cost
        // items add up to its 金額 and the price's to its 合計金額.
        EXPECT_EQ(UnitPriceFixture::costItemsOff(saved), QStringList());
        EXPECT_EQ(UnitPriceFixture::costItemsOff(calculated), QStringList());
        EXPECT_EQ(UnitPriceFixture::costItemsOff(recalculated), QStringList());
        for (const CGyo& g : recalculated.gyo) {
            if (IF_VRK::GetCodeKind(g.CODE) != 2)
                continue;
            CSekou nested;
            nested.setDb(&*std);
            EXPECT_TRUE(nested.GetTanka(g.CODE)) << g.CODE.toStdString();
            nested.setDb(nullptr);
            EXPECT_EQ(UnitPriceFixture::costItemsOff(nested), QStringList());
        }
        return out;
    }

    // One price on every path: the test run's is the sheet's, row for row;
    // the library's 計算 gives back what the save wrote; and that differs
    // from the sheet's only by the library's quantity digits.
    void expectOnePrice(const Prices& p)
    {
        EXPECT_TRUE(p.testRunMessage.isEmpty()) << p.testRunMessage.toStdString();
        EXPECT_TRUE(p.sheetMessage.isEmpty()) << p.sheetMessage.toStdString();
        EXPECT_GT(p.testRun, 0);
        EXPECT_EQ(p.testRun, p.sheet);
        EXPECT_EQ(p.testRunRows.size(), p.sheetRows.size());
        EXPECT_EQ(p.saved, p.calculated);
        EXPECT_EQ(p.saved, p.sheetAtLibraryDigits)
            << "the saved price differs from the sheet's by more than the library's digits";
    }

    CVrkKitei libraryKit_;
};

} // namespace

// Every shipped table, with its default answers and changed answers, gives
// one price in the test run, in the sheet of the condition input, in what
// 施工単価作成 saves, and in the library's 計算 and 再計算 of it, on the
// settings both programs start with. The main program keeps a quantity to
// the three decimals, cut, that its sheet shows and the library reads, so the
// saved price is the sheet's own in every case; where the library's digits
// would still move a price, the save says what it will be.
TEST_F(PriceCrossCheck, ShippedTablesPriceAlikeEverywhere)
{
    // The decimal basic price has a case of its own below.
    storePrice(QStringLiteral("U000000020"), QStringLiteral("2,600.0"));
    const QList<Priced> cases{
        {"掘削 標準",
         1,
         0,
         {{1, 1, 0, "QA00000010"}, {1, 3, 0, "T000000010"}, {2, 1, -1, "1"}, {2, 2, -1, "500"}}},
        {"掘削 障害物あり 軟岩",
         1,
         1,
         {{1, 1, 1, "QA00000040"}, {1, 3, 1, "T000000020"}, {2, 1, -1, "1.4"}, {2, 2, -1, "160"}}},
        {"掘削 標準 軟岩",
         1,
         0,
         {{1, 1, 0, "QA00000010"}, {1, 3, 0, "T000000010"}, {2, 1, -1, "1.4"}, {2, 2, -1, "310"}}},
        {"掘削 標準 軟岩 小規模",
         1,
         0,
         {{1, 1, 0, "QA00000010"}, {1, 3, 0, "T000000010"}, {2, 1, -1, "1.4"}, {2, 2, -1, "190"}}},
        {"コンクリート打設", 2, 0, {{1, 1, 0, "U000000010"}, {2, 1, -1, "1.2"}, {2, 2, -1, "5"}}},
        {"コンクリート打設 24-8-20",
         2,
         0,
         {{1, 1, 1, "U000000080"}, {2, 1, -1, "1"}, {2, 2, -1, "12.5"}}},
        // 小型構造物 1.3 and the 特殊作業員 formula changed: the lump sum 養生費
        // with its own rate priced as everywhere else.
        {"コンクリート打設 修正",
         2,
         0,
         {{1, 1, 0, "U000000010"}, {2, 1, -1, "1.3"}, {2, 2, -1, "5"}},
         [](ClsJKT& t) {
             t.HensuGyo(1)->ShikiSel(1)->Shiki = QStringLiteral("1.3");
             t.TankaGyo(2)->Shiki = QStringLiteral("(0.5+2/dasetu)*kozo");
         }},
        {"土砂運搬", 3, 0, {{2, 1, -1, "10"}}},
        {"土砂運搬 近距離", 3, 0, {{2, 1, -1, "0.5"}}},
        {"小型構造物 U型側溝", 4, 0, {{2, 1, -1, "6.5"}}},
        {"小型構造物 集水桝", 4, 0, {{2, 1, -1, "8"}}},
        {"下層路盤 5cm", 5, 0, {{2, 1, -1, "5"}}},
        {"下層路盤 15cm", 5, 0, {{2, 1, -1, "15"}}},
        {"下層路盤 25cm", 5, 0, {{2, 1, -1, "25"}}},
        {"路盤締固め 振動ローラ", 6, 0, {{1, 1, 0, "QA00000030"}, {2, 1, -1, "1"}}},
        {"路盤締固め バックホウ 高含水比", 6, 0, {{1, 1, 1, "QA00000040"}, {2, 1, -1, "1.2"}}},
    };
    int number = 0;
    bool digitsMoved = false;
    for (const Priced& c : cases) {
        SCOPED_TRACE(c.name);
        const Prices p = prices(c, ++number);
        expectOnePrice(p);
        EXPECT_EQ(p.recalculated, p.saved);
        // Where the digits move the price, the save says so before it writes.
        const bool moved = p.saved != p.sheet;
        digitsMoved = digitsMoved || moved;
        EXPECT_EQ(moved, p.savePrompt.contains(u"単価ライブラリの桁数で計算するため"))
            << p.savePrompt.toStdString();
    }
    EXPECT_FALSE(digitsMoved) << "a shipped table the library prices otherwise than the sheet";
}

// Ordinary data a little off the samples, each case a fault once found on
// one path only: every path gives one price, or the same clear message.
TEST_F(PriceCrossCheck, EdgesOfTheDataPriceAlikeOrStopAlike)
{
    JktBuild::Corrections surcharge;
    surcharge.rate = QStringLiteral("10");
    surcharge.wageRatio = true;
    const QList<AnswerLine> concrete{{1, 1, 0, "U000000010"}, {2, 1, -1, "1.2"}, {2, 2, -1, "5"}};
    const QList<AnswerLine> excavation310{
        {1, 1, 0, "QA00000010"}, {1, 3, 0, "T000000010"}, {2, 1, -1, "1.4"}, {2, 2, -1, "310"}};
    int number = 100;

    // A labour surcharge on the wage's share α (特殊作業員 α 0.78): 30,700
    // becomes 33,094 on both paths, never less than unsurcharged.
    {
        SCOPED_TRACE("surcharge with the wage-ratio table");
        const Prices plain = prices({"コンクリート打設", 2, 0, concrete}, ++number);
        const Prices p = prices({"コンクリート打設 割増", 2, 0, concrete, {}, surcharge}, ++number);
        expectOnePrice(p);
        EXPECT_EQ(p.testRunRows.filter(QStringLiteral("T000000020|33,094|")).size(), 1)
            << p.testRunRows.join(u' ').toStdString();
        EXPECT_GT(p.testRun, plain.testRun);
        // The library's record holds no surcharge: its 再計算 prices the
        // labour without it, and the save said so.
        EXPECT_EQ(p.recalculated, plain.recalculated);
        EXPECT_TRUE(p.savePrompt.contains(u"単価ライブラリは割増を保持しない"))
            << p.savePrompt.toStdString();
        EXPECT_FALSE(plain.savePrompt.contains(u"割増")) << plain.savePrompt.toStdString();
    }

    // Two rated rows under one code: each 諸雑費 term takes its own row.
    // 277,920 + 7,368 x 0.02 + 88,032 x 0.03 + 300 = 281,008.32 → 281,100.
    {
        SCOPED_TRACE("two rated rows sharing a code");
        const Prices p = prices({"コンクリート打設 同一コード", 2, 0, concrete,
                                 [](ClsJKT& t) {
                                     t.TankaGyo(4)->TankaCode = QStringLiteral("T000000020");
                                 }},
                                ++number);
        expectOnePrice(p);
        EXPECT_EQ(p.sheet, 281100);
        EXPECT_EQ(p.recalculated, p.saved);
    }

    // A rated row of negative price (a deduction): priced, not refused.
    {
        SCOPED_TRACE("a negative rated row");
        storePrice(QStringLiteral("U000000070"), QStringLiteral("-1,234"));
        const Prices p = prices({"下層路盤 控除", 5, 0, {{2, 1, -1, "15"}}}, ++number);
        storePrice(QStringLiteral("U000000070"), QStringLiteral("4,000"));
        expectOnePrice(p);
        EXPECT_EQ(p.recalculated, p.saved);
    }

    // 下層路盤 at 5 cm: rows 60,205; rate amounts 364.2 + 84.15 + 81.45 +
    // 87.75 + 40 ("○" at 2 %) + 110.7 = 768.25, 768 in whole yen; 60,973
    // raised to four digits is 60,980 (each rated amount cut to whole yen
    // first, as the test run once priced, gave 60,970).
    {
        SCOPED_TRACE("下層路盤 5cm");
        storePrice(QStringLiteral("U000000020"), QStringLiteral("2,600"));
        const Prices p = prices({"下層路盤 5cm", 5, 0, {{2, 1, -1, "5"}}}, ++number);
        expectOnePrice(p);
        EXPECT_EQ(p.sheet, 60980) << p.testRunRows.join(u'\n').toStdString();
    }

    // A quantity of more than three decimals (100/310 man-days with 数量丸め
    // off): the test run and the sheet keep the three the sheet shows, which
    // the library reads alike, and 計算 and 再計算 give back what the save
    // wrote.
    {
        SCOPED_TRACE("quantities of more than three decimals");
        const Prices p = prices({"掘削 310", 1, 0, excavation310}, ++number);
        expectOnePrice(p);
        EXPECT_EQ(p.saved, p.sheet);
        EXPECT_EQ(p.recalculated, p.saved);
    }

    // A table's 基準数量 of more decimals than a sheet keeps: the test run,
    // the sheet (its 基準数量 given as stored) and the saved price are priced
    // on the figure the sheet keeps, 1; 0.0004 keeps as 0 and divides as 1,
    // as a sheet's 0 does.
    for (const double base : {1.0009, 0.0004}) {
        SCOPED_TRACE(base);
        const Prices p = prices({"コンクリート打設 基準数量", 2, 0, concrete,
                                 [base](ClsJKT& t) {
                                     t.Ksuryo = base;
                                 }},
                                ++number);
        expectOnePrice(p);
        EXPECT_EQ(p.testRunBase, 1);
        EXPECT_EQ(p.sheetBase, 1);
        EXPECT_EQ(p.savedBase, 1);
        EXPECT_EQ(p.sheetPrice, p.testRunPrice);
    }

    // Past the limit, or a stored price or wage share that is no figure it
    // can price: both paths stop at the same row with the same message, and
    // nothing is saved.
    const auto ratio = [](const QVariant& value) {
        return [value] {
            storeRatio(QStringLiteral("T000000020"), value);
        };
    };
    const auto price = [](const QString& value) {
        return [value] {
            storePrice(QStringLiteral("T000000020"), value);
        };
    };
    const QString ratioOf = QStringLiteral("条件単価データ（Tan.jkd）の割増対象賃金比");
    const QString row = QStringLiteral("\r\n\r\n単価コード = T000000020\r\n\r\nｴﾗｰ番号 = %1\r\n\r\n"
                                       "エラーが発生した単価 = T000000020 特殊作業員");
    const QString priceRow = QStringLiteral("\r\n\r\n単価コード = T000000020\r\n\r\n"
                                            "エラーが発生した単価 = T000000020 特殊作業員");
    const QString notNumeric =
        QStringLiteral("基礎単価データ（Tan.ktd）の単価が数値ではありません");
    const struct
    {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> undo;
        JktBuild::Corrections corrections;
        QString message;
    } refusals[] = {
        {"a price past the limit",
         [] { storePrice(QStringLiteral("T000000030"), QStringLiteral("12,345,678,901")); },
         [] { storePrice(QStringLiteral("T000000030"), QStringLiteral("24,400")); },
         {},
         QStringLiteral("単価が制限値を超えました\r\n\r\nエラーが発生した単価 = T000000030 "
                        "普通作業員")},
        {"a wage ratio that is no number", ratio(QStringLiteral("abc")), ratio(0.78), surcharge,
         ratioOf + QStringLiteral("が数値ではありません") + row.arg(13)},
        {"an empty wage ratio", ratio(QStringLiteral("")), ratio(0.78), surcharge,
         ratioOf + QStringLiteral("が数値ではありません") + row.arg(13)},
        {"a wage ratio below 0", ratio(-0.5), ratio(0.78), surcharge,
         ratioOf + QStringLiteral("が範囲外です（0～1）") + row.arg(3317)},
        {"a wage ratio above 1", ratio(1.5), ratio(0.78), surcharge,
         ratioOf + QStringLiteral("が範囲外です（0～1）") + row.arg(3317)},
        {"a price that is no number",
         price(QStringLiteral("abc")),
         price(QStringLiteral("30,700.0")),
         {},
         notNumeric + priceRow},
        {"a price with its unit", price(QStringLiteral("30700円")),
         price(QStringLiteral("30,700.0")), surcharge, notNumeric + priceRow},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        r.arrange();
        const Prices p = prices({"コンクリート打設", 2, 0, concrete, {}, r.corrections}, ++number);
        r.undo();
        EXPECT_EQ(p.testRunMessage, r.message);
        EXPECT_EQ(p.sheetMessage, r.message);
        EXPECT_EQ(p.saved, 0);
    }

    // A lump sum whose formula gives an amount past the limit is named as a
    // priced row is, not only by the grand total.
    const struct
    {
        const char* name;
        qint32 row;
        const char* formula;
        const char* named;
    } formulaRows[] = {
        {"a lump sum", 5, "99999999999", "養生費"},
        {"a lump sum below the limit", 5, "-99999999999", "養生費"},
    };
    for (const auto& f : formulaRows) {
        SCOPED_TRACE(f.name);
        const Prices p = prices({"コンクリート打設 上限", 2, 0, concrete,
                                 [&f](ClsJKT& t) {
                                     t.TankaGyo(f.row)->Shiki = QString::fromLatin1(f.formula);
                                 }},
                                ++number);
        const QString message = QStringLiteral("金額が制限値を超えました\r\n\r\n"
                                               "エラーが発生した単価 =  ") +
                                QString::fromUtf8(f.named);
        EXPECT_EQ(p.testRunMessage, message);
        EXPECT_EQ(p.sheetMessage, message);
        EXPECT_EQ(p.saved, 0);
    }

    // Shares at the ends of 0 to 1, and none stored, price alike on both
    // paths: 30,700 under 10 % is 30,700 at α 0 and 33,770 at α 1 or none;
    // an empty price is 0 as the system writes none.
    const struct
    {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> undo;
        const char* row;
    } accepted[] = {
        {"a wage ratio of 0", ratio(0.0), ratio(0.78), "T000000020|30,700|"},
        {"a wage ratio of 1", ratio(1.0), ratio(0.78), "T000000020|33,770|"},
        {"no wage ratio", ratio(QVariant()), ratio(0.78), "T000000020|33,770|"},
        {"an empty price", price(QString()), price(QStringLiteral("30,700.0")), "T000000020|0|"},
    };
    for (const auto& a : accepted) {
        SCOPED_TRACE(a.name);
        a.arrange();
        const Prices p = prices({"コンクリート打設 割増", 2, 0, concrete, {}, surcharge}, ++number);
        a.undo();
        expectOnePrice(p);
        EXPECT_EQ(p.testRunRows.filter(QString::fromUtf8(a.row)).size(), 1)
            << p.testRunRows.join(u' ').toStdString();
        EXPECT_EQ(p.testRunRows, p.sheetRows);
    }
}

// Construction-price rows are priced by the test run as the condition input
// prices them, from the basic prices they use as they now stand and with
// their labour surcharged, not at the figure the library stored for them:
// one price on every path, and a price the library cannot give back (its
// record holds no surcharge) is said so at the save.
//
// Table 4 (U型側溝, 型枠面積 6.5) is A000000020 x 0.1 and A000000030 x 0.65.
// Under 10 % with the wage-ratio table:
//   A000000020 (per 10 m3): 生コン 17,600 x 10.2 = 179,520; 特殊作業員
//   30,700 x (1 + 0.78 x 0.1) = 33,094 x 0.6 = 19,856; 普通作業員 24,400 x
//   1.079 = 26,327 x 1.5 = 39,490; 諸雑費 (19,856 + 39,490) x 0.03 = 1,780;
//   240,646 / 10 = 24,064.6, four digits 24,060.
//   A000000030 (per 10 m2): 型わく工 33,000 x 1.077 = 35,541 x 1.4 = 49,757;
//   26,327 x 0.7 = 18,428; 合板 2,150 x 1.543 = 3,317; 諸雑費 raises 71,502
//   + 1,430.04 to the next 10, 72,940; / 10 = 7,294.
//   2,406 + 4,741 = 7,147, where the stored prices give 2,361 + 4,415 = 6,776.
// Without a surcharge and with 普通作業員 at 25,000 since the library last
// calculated: A000000020 179,520 + 18,420 + 37,500 + 1,677 = 237,117, 23,710;
// A000000030 46,200 + 17,500 + 3,317 = 67,017 raised to 68,360, 6,836;
// 2,371 + 4,443 = 6,814.
TEST_F(PriceCrossCheck, ConstructionPriceRowsArePricedAsTheSheetPricesThem)
{
    JktBuild::Corrections surcharge;
    surcharge.rate = QStringLiteral("10");
    surcharge.wageRatio = true;
    const QList<AnswerLine> small{{2, 1, -1, "6.5"}};
    int number = 200;
    {
        SCOPED_TRACE("labour surcharge with the wage-ratio table");
        const Prices plain = prices({"小型構造物", 4, 0, small}, ++number);
        const Prices p = prices({"小型構造物 割増", 4, 0, small, {}, surcharge}, ++number);
        expectOnePrice(p);
        EXPECT_EQ(plain.testRun, 6776);
        EXPECT_EQ(p.testRun, 7147);
        EXPECT_EQ(p.testRunRows,
                  (QStringList{"A000000020|24,060|2,406", "A000000030|7,294|4,741"}));
        EXPECT_EQ(p.testRunRows, p.sheetRows);
        EXPECT_EQ(p.saved, 7147);
        EXPECT_EQ(p.recalculated, plain.recalculated);
        EXPECT_TRUE(p.savePrompt.contains(u"単価ライブラリは割増を保持しない"))
            << p.savePrompt.toStdString();
    }
    {
        SCOPED_TRACE("a stored construction price older than its basic prices");
        storePrice(QStringLiteral("T000000030"), QStringLiteral("25,000"));
        const Prices p = prices({"小型構造物 単価改定後", 4, 0, small}, ++number);
        expectOnePrice(p);
        EXPECT_EQ(p.testRun, 6814);
        EXPECT_EQ(p.testRunRows,
                  (QStringList{"A000000020|23,710|2,371", "A000000030|6,836|4,443"}));
        EXPECT_EQ(p.saved, 6814);
        EXPECT_EQ(p.recalculated, 6814);
        EXPECT_FALSE(p.savePrompt.contains(u"単価ライブラリ")) << p.savePrompt.toStdString();
        storePrice(QStringLiteral("T000000030"), QStringLiteral("24,400"));
    }
    // A basic price inside a construction price that is no number stops both
    // at the row that uses it, naming the price and the row, and nothing is
    // saved.
    for (const char* stored : {"abc", "24400円"}) {
        SCOPED_TRACE(stored);
        storePrice(QStringLiteral("T000000030"), QString::fromUtf8(stored));
        const Prices p = prices({"小型構造物", 4, 0, small, {}, surcharge}, ++number);
        storePrice(QStringLiteral("T000000030"), QStringLiteral("24,400"));
        const QString message =
            QStringLiteral("基礎単価データ（Tan.ktd）の単価が数値ではありません\r\n\r\n"
                           "単価コード = T000000030\r\n\r\n"
                           "エラーが発生した単価 = A000000020 コンクリート打設");
        EXPECT_EQ(p.testRunMessage, message);
        EXPECT_EQ(p.sheetMessage, message);
        EXPECT_EQ(p.saved, 0);
    }
}

// A basic price stored with decimals is priced in whole yen by the test run
// and by the sheet alike (2,600.5 is 2,600): their rows agree. The library
// shows a row's price in its unit-price digits with its own rounding, so its
// 再計算 prices that row as if 2,601 were stored: the only difference, and
// exactly that one, and the save names the price 再計算 will give. Below the
// half both give 2,600 and there is nothing to say.
TEST_F(PriceCrossCheck, ADecimalBasicPriceIsWholeYenInBothProgramsAndTheLibrarysDigitsInTheLibrary)
{
    int number = 0;
    bool libraryMoved = false;
    for (const char* thickness : {"5", "7", "10", "30"}) {
        const Priced c{"下層路盤", 5, 0, {{2, 1, -1, QString::fromLatin1(thickness)}}};
        storePrice(QStringLiteral("U000000020"), QStringLiteral("2,600"));
        const Prices whole = prices(c, ++number);
        storePrice(QStringLiteral("U000000020"), QStringLiteral("2,601"));
        const Prices rounded = prices(c, ++number);
        for (const char* fraction : {"2,600.4", "2,600.5", "2,600.6"}) {
            SCOPED_TRACE(std::string(thickness) + " cm at " + fraction);
            storePrice(QStringLiteral("U000000020"), QString::fromLatin1(fraction));
            const Prices decimal = prices(c, ++number);
            expectOnePrice(decimal);
            EXPECT_EQ(decimal.testRun, whole.testRun);
            EXPECT_EQ(decimal.saved, whole.saved);
            const bool halfOrMore = QByteArray(fraction) != "2,600.4";
            EXPECT_EQ(decimal.recalculated, halfOrMore ? rounded.saved : whole.saved);
            const bool moved = decimal.recalculated != decimal.saved;
            libraryMoved = libraryMoved || moved;
            EXPECT_EQ(moved, decimal.savePrompt.contains(u"再計算すると単価は "))
                << decimal.savePrompt.toStdString();
            if (moved) {
                EXPECT_TRUE(decimal.savePrompt.contains(
                    QStringLiteral("再計算すると単価は %1 になります")
                        .arg(VrkKiteiDec::FormatNum(decimal.recalculatedPrice))))
                    << decimal.savePrompt.toStdString();
            }
        }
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
        answers.lines = {{1, 1, chosen, QString::fromUtf8(code)},
                         {1, 3, 0, "T000000010"},
                         {2, 1, -1, "1.4"},
                         {2, 2, -1, "160"}};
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
