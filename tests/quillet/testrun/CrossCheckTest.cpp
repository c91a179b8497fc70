/*
 * Checks that two builders turn the same condition table and the same answers into the same plan.
 * A case bundles a table with its answers, either written by hand for the shipped tables or drawn
 * from a seeded random generator. The comparison builds the plan both ways, matches the rows by
 * position, translates the codes that differ, and then goes into the line tables behind the
 * operation rows. Quantities and formulas are compared as text at row level, but more loosely
 * inside operations, where the two sides write them differently.
 */
#include "conditional/input/JktSheetBuild.h"
#include "quillet/testrun/JktTestRunBuild.h"

#include "platform/vb/VbNumber.h"
#include "pricelib/CGyo.h"
#include "tests/conditional/input/JokenFixture.h"

#include <QHash>

#include <random>

using JktBuild::AnswerLine;
using JktBuild::Answers;

namespace {

// Both builders receive this same table and these same answers; the name labels failures and also
// serves as the plan's title.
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
    // Taking the remainder of the raw engine output keeps the choices repeatable: the standard
    // fixes the mt19937 sequence, but not the results of its distributions. The unsigned cast
    // keeps the index from going negative.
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
    // The answer 0 makes n, n*2 and n/3 zero while 0.5+n still gives 0.5, so one table can mix
    // rows with and without a quantity.
    c.answers.lines << AnswerLine{2, 1, -1, pick({"1", "2.5", "0", "0.333"})};

    // The remainder is 0 to 5, which gives 3 to 8 rows.
    const int rows = 3 + int(random() % 6);
    // Allows one Syozappi row per table; once it is set, further draws of that case become
    // ordinary basic price rows.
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
        // Offers one basic and one construction price and records which is taken. The answer holds
        // a zero-based index while TankaSel counts from one, so chosen 1 reads TankaSel(2). The
        // answer also carries the row number i, which matches the row's place because every pass
        // of the loop adds exactly one row.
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
            // Replaces the formula drawn above, so this kind also meets an empty formula and a
            // plain amount.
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
            // Drops the rate drawn above; for this kind of row the figure goes into Shiki instead.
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
        // Adds the case name to every failure below, which is needed because the tests call this
        // function in a loop.
        SCOPED_TRACE(c.name.toStdString());
        CVrkTanka sheet;
        sheet.sakuseikubun = 1;
        JktSheetBuild::Texts texts;
        texts.meisyo = c.name;
        texts.suryo = QStringLiteral("10");
        texts.ksuryo = QStringLiteral("10");
        const auto main = JktSheetBuild::Build(doc_, 0, *c.table, c.answers, {}, texts, sheet);
        const auto quillet = JktTestRunBuild::Build(*c.table, c.answers, {}, {c.name});
        // A failed ASSERT leaves only this function, so the loop in the test goes on with the next
        // case.
        ASSERT_EQ(main.result, 0) << main.message.toStdString();
        ASSERT_EQ(quillet.result, 0) << quillet.message.toStdString();
        const QList<CVrkTankaGyo>& rows = sheet.Gen.gyo;
        const QList<CGyo>& built = quillet.sekou.gyo;
        // The sizes must agree before the loops below index both lists with the same k.
        ASSERT_EQ(rows.size(), built.size());

        QHash<QString, QString> codes; // main program's code -> the table's
        for (qsizetype k = 0; k < rows.size(); ++k) {
            if (rows[k].Code != built[k].CODE)
                codes.insert(rows[k].Code, built[k].CODE);
        }
        // Replaces codes anywhere in the text, so a formula that refers to another row by its code
        // can be compared as well as a bare code.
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
            EXPECT_EQ(mapped(rows[k].siki), built[k].siki);
            // Only rows whose code starts with QA have a line table of their own to compare.
            if (!built[k].CODE.startsWith(u"QA"))
                continue;
            ++operations;
            const CSekou* ours = nullptr;
            // Positions in unten count from one, so row index 0 is looked up as position 1.
            for (const auto& [position, table] : quillet.unten)
                if (position == k + 1)
                    ours = &table;
            // The pointer stays null if no table was found, and the assertion stops before it is
            // dereferenced.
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
                // Keeps the part before the first "|": "2*3|6" and "2*3" both give "2*3".
                EXPECT_EQ(a.siki.section(u'|', 0, 0), b.siki.section(u'|', 0, 0));
                if (b.CODE.startsWith(u"QS"))
                    EXPECT_EQ(vb::Val(a.tanka), vb::Val(b.tanka));
            }
        }
        // Catches an operation table in the second plan that belongs to no row, which the loop
        // above would not notice.
        EXPECT_EQ(operations, quillet.unten.size());
    }
};

} // namespace

TEST_F(CrossCheck, ShippedTablesGiveTheSamePlanInBothPrograms)
{
    // The two excavation cases use the same shipped table; the method and the choices differ, so
    // they take different ways through it.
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
    // The fixed seed gives the same 25 tables on every run. One generator is passed by reference
    // through all of them, so each case depends on the draws before it, and an added draw in
    // generated changes the later tables.
    std::mt19937 random(20261214);
    for (int i = 1; i <= 25; ++i)
        compare(generated(random, i));
}
