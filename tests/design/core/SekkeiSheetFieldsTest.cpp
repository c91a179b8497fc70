/*
 * Checks the figure handling behind a sheet's boxes in three stages: amounts derived from typed
 * text, the reading of one typed figure into its shown form or a refusal, and the search for a
 * stored figure that would stop a calculation. The tests are table driven: a case holds its input
 * and the expected text, and a trace names the case that failed. Derived amounts depend on a
 * calculation kit that stays set between calls, so the first test sets it before use and puts it
 * back after changing it.
 */
#include "design/core/SekkeiSheetFields.h"

#include "DesignFixture.h"

#include <gtest/gtest.h>

#include <functional>

TEST(SekkeiSheetFields, DerivedAmountsFollowTheirFieldsExactly)
{
    designfixture::setCalculationKit();
    // a and b are the two operands and kingaku the expected text. That text is empty when an
    // operand is empty, which is kept apart from the 0 that a base quantity of 0 gives.
    struct Case
    {
        const char* a;
        const char* b;
        const char* kingaku;
    };
    // 数量 × 単価, floored after the four-decimal step.
    const Case products[] = {
        {"3", "1,234.5", "3,703"},   {"1.15", "100", "115"}, // 114.99999… in binary
        {"0.001", "999", "0"},       {"", "1,000", ""},      {"2", "", ""},
        {"-3", "1,234.5", "-3,704"},
    };
    // The floor goes towards minus infinity: 3 × 1,234.5 = 3,703.5 gives 3,703, but -3 × 1,234.5 =
    // -3,703.5 gives -3,704.
    for (const Case& c : products) {
        SCOPED_TRACE(std::string(c.a) + " x " + c.b);
        EXPECT_EQ(sheetfields::kingaku(QString::fromUtf8(c.a), QString::fromUtf8(c.b)).value(),
                  QString::fromUtf8(c.kingaku));
    }
    // 合計金額 / 基準数量 as a built-up unit price.
    const Case prices[] = {
        {"10,000", "0", "0"},
        {"10,000", "3", "3,333"},
        {"10,000", "", ""},
        {"", "3", ""},
    };
    for (const Case& c : prices) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(sheetfields::kijunTanka(QString::fromUtf8(c.a), QString::fromUtf8(c.b)).value(),
                  QString::fromUtf8(c.kingaku));
    }
    // Under this setting 1,000,000 / 3 = 333,333.3… comes out as 333,300, cut further than to a
    // whole number.
    designfixture::setCalculationKit(1);
    EXPECT_EQ(sheetfields::kijunTanka(QStringLiteral("1,000,000"), QStringLiteral("3")).value(),
              "333,300");
    // The setting outlives the call, so it is put back for tests that run later.
    designfixture::setCalculationKit();
}

TEST(SekkeiSheetFields, ANumberBoxIsReadAsEveryTypedFigureAndFormedByItsPattern)
{
    struct Case
    {
        const char* typed;
        const char* shown;   // the box's text once read
        const char* refusal; // nullptr: taken
    };
    const QString what = QStringLiteral("一位単価「掘削」の数量");
    const Case cases[] = {
        {"1234.56789", "1,234.567", nullptr}, // cut, not rounded
        {"1,234.5", "1,234.5", nullptr},      // separators already shown
        {"1234567.123", "1,234,567.123", nullptr},
        {"１２．５", "12.5", nullptr},
        {"1.23456e3", "1,234.56", nullptr},
        {"2.5E+2", "250", nullptr},
        {"", "", nullptr}, // no figure yet
        {"abc", "abc", "一位単価「掘削」の数量が数値ではありません"},
        {"1/2", "1/2", "一位単価「掘削」の数量が数値ではありません"},
        {"2.5E+", "2.5E+", "一位単価「掘削」の数量が数値ではありません"},
        {"922,337,203,685,478", "922,337,203,685,478", "一位単価「掘削」の数量が大きすぎます"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // With 3 decimals, 1234.56789 becomes 1,234.567 where rounding would give 1,234.568. A
        // refused figure keeps its text as typed.
        const sheetfields::Figure figure =
            sheetfields::readFigure(QString::fromUtf8(c.typed), 3, what);
        EXPECT_EQ(figure.text, QString::fromUtf8(c.shown));
        if (c.refusal) {
            // Only the start is compared, so the message may go on after the reason.
            EXPECT_TRUE(figure.refusal.startsWith(QString::fromUtf8(c.refusal)))
                << figure.refusal.toStdString();
        } else {
            EXPECT_TRUE(figure.refusal.isEmpty()) << figure.refusal.toStdString();
        }
    }
    // 基準数量 divides: it holds a figure other than 0 as its box shows it.
    const QString base = QStringLiteral("基準数量");
    EXPECT_EQ(sheetfields::readBaseQuantity(QStringLiteral("１０"), base).text, "10");
    // The test for 0 is made on the cut figure: 0.001 survives three decimals, while 0.0009 below
    // becomes 0 and is refused.
    EXPECT_EQ(sheetfields::readBaseQuantity(QStringLiteral("0.001"), base).text, "0.001");
    // An empty box is refused here, although readFigure takes it as no figure yet.
    EXPECT_EQ(sheetfields::readBaseQuantity(QString(), base).refusal, "基準数量を入力して下さい");
    EXPECT_EQ(sheetfields::readBaseQuantity(QStringLiteral("0"), base).refusal,
              "基準数量に 0 は指定できません");
    EXPECT_EQ(sheetfields::readBaseQuantity(QStringLiteral("0.0009"), base).refusal,
              "基準数量に 0 は指定できません");
}

// The stored figures a sheet's calculation reads: one that cannot be read is
// named with the sheet, the row and the side's field; an empty one is 0, and
// a figure the calculation replaces before reading it is no fault.
TEST(SekkeiSheetFields, AStoredFigureTheCalculationReadsIsNamedWhenItCannotBeRead)
{
    using Field = sheetfields::StoredFault::Field;
    struct Case
    {
        const char* name;
        std::function<void(CVrkTanka&)> spoil;
        // 0 reads Gen (当初) and 1 reads Hen (変更); a bad figure on the side not asked for is no
        // fault.
        int side;
        Field field;
        const char* message; // its start; nullptr: no fault
        // True when the job's prices supply a market sheet's price, so that its stored 単価 is not
        // read.
        bool marketPrice = false;
        // WithSide puts 当初 or 変更 before the sheet's own field name; BoxAsShown drops it there, but
        // a row's field keeps it.
        sheetfields::Naming naming = sheetfields::Naming::WithSide;
    };
    // Kinds 1 and 2 carry a code; the higher kinds are free or formula rows without one.
    const auto row = [](int kind, const char* siki = "") {
        CVrkTankaGyo g = designfixture::sheetRow(
            kind, kind <= 2 ? QStringLiteral("T0010") : QString(), QStringLiteral("2"),
            QStringLiteral("100"), QString::fromUtf8(siki));
        // Messages quote this name in brackets after the row number, which counts from 1: gyo[1]
        // is 2 行目.
        g.meisyo = QStringLiteral("作業員");
        return g;
    };
    const Case cases[] = {
        {"as made", [](CVrkTanka&) {}, 0, Field::None, nullptr},
        {"当初数量", [](CVrkTanka& t) { t.Gen.Suryo = QStringLiteral("abc"); }, 0, Field::Suryo,
         "一位単価「掘削」の当初数量が数値ではありません"},
        {"変更数量", [](CVrkTanka& t) { t.Hen.Suryo = QStringLiteral("1/2"); }, 1, Field::Suryo,
         "一位単価「掘削」の変更数量が数値ではありません"},
        {"当初数量 named as its box", [](CVrkTanka& t) { t.Gen.Suryo = QStringLiteral("abc"); }, 0,
         Field::Suryo, "一位単価「掘削」の数量が数値ではありません", false,
         sheetfields::Naming::BoxAsShown},
        {"a row's 数量 keeps its side beside the boxes",
         [](CVrkTanka& t) { t.Gen.gyo[1].Suryo = QStringLiteral("abc"); }, 0, Field::RowSuryo,
         "一位単価「掘削」の 2 行目（作業員）の当初数量が数値ではありません", false,
         sheetfields::Naming::BoxAsShown},
        {"変更数量 on 当初", [](CVrkTanka& t) { t.Hen.Suryo = QStringLiteral("abc"); }, 0,
         Field::None, nullptr},
        {"empty 数量", [](CVrkTanka& t) { t.Gen.Suryo.clear(); }, 0, Field::None, nullptr},
        {"数量 as the program writes it",
         [](CVrkTanka& t) { t.Gen.Suryo = QStringLiteral("-1,250.5"); }, 0, Field::None, nullptr},
        {"数量 with a doubled separator",
         [](CVrkTanka& t) { t.Gen.Suryo = QStringLiteral("1,,250"); }, 0, Field::Suryo,
         "一位単価「掘削」の当初数量が数値ではありません"},
        {"数量 past the range",
         [](CVrkTanka& t) { t.Gen.Suryo = QStringLiteral("922337203685478"); }, 0, Field::Suryo,
         "一位単価「掘削」の当初数量が大きすぎます"},
        {"基準数量", [](CVrkTanka& t) { t.Gen.Ksuryo = QStringLiteral("1O"); }, 0, Field::Ksuryo,
         "一位単価「掘削」の当初基準数量が数値ではありません"},
        {"基準数量 of a sheet without rows",
         [](CVrkTanka& t) {
             // With 5 the sheet has no rows: its stored 単価 is read and its 基準数量 is not. The bad
             // value ends in the letter O, not a zero.
             t.sakuseikubun = 5;
             t.Gen.Ksuryo = QStringLiteral("1O");
         },
         0, Field::None, nullptr},
        {"単価 of a sheet without rows",
         [](CVrkTanka& t) {
             t.sakuseikubun = 5;
             t.Gen.tanka = QStringLiteral("6,8OO");
         },
         0, Field::Tanka, "一位単価「掘削」の当初単価が数値ではありません"},
        {"単価 of a market sheet priced from the job's prices",
         [](CVrkTanka& t) {
             t.sakuseikubun = 4;
             t.ShijoTankaCode = QStringLiteral("Z0010");
             t.Gen.tanka = QStringLiteral("keep");
         },
         0, Field::None, nullptr, true},
        {"単価 of a sheet with rows, which its rows give",
         [](CVrkTanka& t) { t.Gen.tanka = QStringLiteral("abc"); }, 0, Field::None, nullptr},
        {"a row's 数量", [](CVrkTanka& t) { t.Gen.gyo[1].Suryo = QStringLiteral("abc"); }, 0,
         Field::RowSuryo, "一位単価「掘削」の 2 行目（作業員）の当初数量が数値ではありません"},
        {"a free row's 単価", [](CVrkTanka& t) { t.Gen.gyo[1].tanka = QStringLiteral("abc"); }, 0,
         Field::RowTanka, "一位単価「掘削」の 2 行目（作業員）の当初単価が数値ではありません"},
        {"a basic row's 単価, which the job's prices give",
         [](CVrkTanka& t) { t.Gen.gyo[0].tanka = QStringLiteral("abc"); }, 0, Field::None, nullptr},
        {"a comment row's figures",
         [](CVrkTanka& t) {
             // Kubun 00 makes this a comment row, so neither figure is read.
             t.Gen.gyo[1].Kubun = QStringLiteral("00");
             t.Gen.gyo[1].Suryo = t.Gen.gyo[1].tanka = QStringLiteral("abc");
         },
         0, Field::None, nullptr},
        {"a quantity formula's row 数量",
         [&](CVrkTanka& t) {
             // Replace the row first and spoil it afterwards, or the new row would wipe out the
             // bad figure. The <S> formula gives the quantity.
             t.Gen.gyo[1] = row(4, "<S>2*3|6");
             t.Gen.gyo[1].Suryo = QStringLiteral("abc");
         },
         0, Field::None, nullptr},
        {"an amount formula's row 単価",
         [&](CVrkTanka& t) {
             // A <K> formula gives the amount itself, so the row's stored 単価 is not needed.
             t.Gen.gyo[1] = row(3, "<K>\\4|");
             t.Gen.gyo[1].tanka = QStringLiteral("abc");
         },
         0, Field::None, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so one case's damage cannot reach the next.
        CVrkTanka sheet;
        sheet.sakuseikubun = 3;
        sheet.meisyo = QStringLiteral("掘削");
        for (CVrkTankaS* s : {&sheet.Gen, &sheet.Hen}) {
            s->Suryo = QStringLiteral("1,250");
            s->tanka = QStringLiteral("371.4");
            s->Ksuryo = QStringLiteral("100");
            // Row 1 is a basic row priced by the job, row 2 a free row whose own 単価 is read.
            s->gyo = {row(1), row(4)};
        }
        c.spoil(sheet);
        const sheetfields::StoredFault fault =
            sheetfields::storedFault(sheet, c.side, c.marketPrice, c.naming);
        EXPECT_EQ(fault.field, c.field);
        if (c.message) {
            EXPECT_TRUE(fault.message.startsWith(QString::fromUtf8(c.message)))
                << fault.message.toStdString();
        } else {
            EXPECT_TRUE(fault.message.isEmpty()) << fault.message.toStdString();
        }
    }
}
