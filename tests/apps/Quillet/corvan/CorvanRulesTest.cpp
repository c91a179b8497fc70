/*
 * Checks the rules behind the code, unit, quantity and number boxes against literal expectations,
 * with no window. Tables of cases feed the loops, and a rule that must know which codes exist gets
 * a lambda over a set instead of a query. Messages are compared word for word, so a reworded
 * refusal has to be changed here too. Each looped check streams part of its input, because the
 * line number of a loop does not tell which row failed.
 */
#include "apps/Quillet/corvan/KihonUntenRules.h"
#include "apps/Quillet/corvan/SonryoStore.h"
#include "platform/vb/TypedFigure.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using namespace KihonUntenRules;

// The digit count covers the whole code, prefix included: 10 gives QA and eight figures, 8 gives
// QA and six. The first free multiple of ten wins, so with 10 and 30 taken the answer is 20, not
// 40. Codes are compared as full strings, which is why a taken QA00000010 does not block QA000010.
TEST(KihonUntenRules, ProposedCodesStepByTenPastEveryTakenCode)
{
    const struct
    {
        QSet<QString> taken;
        int digits;
        const char* expected;
    } cases[] = {
        {{}, 10, "QA00000010"},
        {{"QA00000010", "QA00000020"}, 10, "QA00000030"},
        {{"QA00000010", "QA00000030"}, 10, "QA00000020"},
        {{"QA000010"}, 8, "QA000020"},
        {{"QA00000010"}, 8, "QA000010"},
    };
    for (const auto& c : cases) {
        const QString got = ProposeCode(QStringLiteral("QA"), c.digits, [&c](const QString& code) {
            return c.taken.contains(code);
        });
        EXPECT_EQ(got, QString::fromLatin1(c.expected)) << c.digits;
    }
}

// An empty code gets the blank message although it lacks the prefix as well. The length check
// holds in modes 0 and 2 but not in mode 1, where QA1 passes, and mode 1 also accepts a code that
// is already taken. The typed " qa0000010 " counts as a duplicate of QA0000010, so blanks and
// letter case must not matter to the lookup.
TEST(KihonUntenRules, SaveChecksRunInTheirOrderPerMode)
{
    const QString minimum7 = QStringLiteral("基本運転コードは 7 桁以上で指定して下さい");
    const QString duplicate = QStringLiteral("基本運転コードが重複または異常です");
    const QSet<QString> taken{QStringLiteral("QA0000010")};
    const struct
    {
        int mode;
        const char* code;
        const char* name;
        // Compared with the length of the whole code: qa123 has five characters, so it is refused
        // at 7 and accepted at 5.
        int minimum;
        QString expected;
    } cases[] = {
        {0, "", "名前", 7, QStringLiteral("基本運転コードまたは名称が未入力です")},
        {0, "QA0000020", "  ", 7, QStringLiteral("基本運転コードまたは名称が未入力です")},
        {0, "XA0000020", "名前", 7, QStringLiteral("基本運転コードの先頭は QA として下さい")},
        {1, "XA1", "名前", 7, QStringLiteral("基本運転コードの先頭は QA として下さい")},
        {0, "qa123", "名前", 7, minimum7},
        {2, "qa123", "名前", 7, minimum7},
        {0, "qa123", "名前", 5, {}},
        {1, "QA1", "名前", 7, {}},
        {0, " qa0000010 ", "名前", 7, duplicate},
        {1, "QA0000010", "名前", 7, {}},
    };
    for (const auto& c : cases) {
        const QString got =
            CheckSave(c.mode, QString::fromUtf8(c.code), QString::fromUtf8(c.name), c.minimum,
                      [&taken](const QString& code) { return taken.contains(code); });
        EXPECT_EQ(got, c.expected) << c.mode << " " << c.code;
    }
}

TEST(KihonUntenRules, UnitButtonsCycle)
{
    EXPECT_EQ(NextTableUnit(QStringLiteral("日")), QStringLiteral("ｈ"));
    EXPECT_EQ(NextTableUnit(QStringLiteral("ｈ")), QString());
    EXPECT_EQ(NextTableUnit(QString()), QStringLiteral("日"));
    // The two cycles treat a foreign unit differently: the table button restarts at 日, while the
    // row button leaves it alone.
    EXPECT_EQ(NextTableUnit(QStringLiteral("回")), QStringLiteral("日"));
    EXPECT_EQ(NextRowUnit(QStringLiteral("ｈ")), QStringLiteral("供用日"));
    EXPECT_EQ(NextRowUnit(QStringLiteral("供用日")), QStringLiteral("日"));
    EXPECT_EQ(NextRowUnit(QStringLiteral("日")), QStringLiteral("ｈ"));
    EXPECT_EQ(NextRowUnit(QStringLiteral("人")), QStringLiteral("人"));
}

TEST(KihonUntenRules, MachineUnitsFollowTheirDayKind)
{
    const QString units[] = {QStringLiteral("ｈ"), QStringLiteral("日"), QStringLiteral("供用日")};
    // Rows: 日区分 0, 1, 2; columns: ｈ, 日, 供用日.
    const bool fits[3][3] = {{true, false, true}, {false, true, true}, {false, false, true}};
    for (int kind = 0; kind < 3; ++kind)
        for (int u = 0; u < 3; ++u)
            EXPECT_EQ(UnitFits(kind, units[u]), fits[kind][u]) << kind << " " << u;
    for (const QString& unit : units)
        EXPECT_TRUE(UnitFits(std::nullopt, unit)) << "a machine not in the table is not checked";
}

// Numbers are rounded to three decimals with halves going away from zero, so 0.0625 becomes 0.063,
// and a result of zero loses its minus sign. Text that is no number, such as a formula, comes back
// unchanged and at full length.
TEST(KihonUntenRules, QuantitiesShowThreeDecimals)
{
    const struct
    {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"1.5", "1.500"},
        {"0.0625", "0.063"},
        {"2", "2.000"},
        {" 6.3 ", "6.300"},
        {"0.0005", "0.001"},
        {"-1.25", "-1.250"},
        {"abc", "abc"},
        {"", ""},
        {"a*2+bcdefghijklmn", "a*2+bcdefghijklmn"},
        // Whole however long, where the first 15 characters of the formed
        // text read as another number.
        {"1234567890123.5", "1234567890123.500"},
        {"1e14", "100000000000000.000"},
        {"１２．５", "12.500"},
        {"1,234.5", "1234.500"},
        {"-0.0004", "0.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatSuryo(QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored)) << c.typed;
    // The plain form goes the other way: full-width figures become ASCII, and separators and
    // trailing zeros are dropped.
    EXPECT_EQ(PlainSuryo(QStringLiteral(" １，２３４．５０ ")), QStringLiteral("1234.5"));
    EXPECT_EQ(PlainSuryo(QStringLiteral(" a*2 ")), QStringLiteral("a*2"));
    // The size limit lies between 1e14 and 1e15, and a formula is not measured against it.
    EXPECT_TRUE(SuryoRefusal(QStringLiteral("1e14")).isEmpty());
    EXPECT_TRUE(SuryoRefusal(QStringLiteral("a*2")).isEmpty());
    EXPECT_EQ(SuryoRefusal(QStringLiteral("1e15")), vb::TooLargeMessage(QStringLiteral("数量")));
}

// The stored value is the rounded one the box shows, not the typed one: 820.4 hours are shown and
// stored as 820. A zero kW is shown as an empty box, and an empty box is stored as 0.
TEST(SonryoStore, BoxPatternsFixTheStoredPrecision)
{
    using namespace SonryoStore;
    const struct
    {
        NumberField field;
        const char* typed;
        const char* shown;
        double stored;
    } cases[] = {
        {KisoKakaku, "1234.5", "1,235", 1235},
        {Unten1JikanSonryo, "2,345", "2,345", 2345},
        {Kyoyo1NichiKansan, "", "", 0},
        {Kw, "12.345", "12.35", 12.35},
        {Kw, "0", "", 0},
        {SiyoNensu, "10.55", "10.6", 10.6},
        {UntenJikan, "820.4", "820", 820},
        {Keiyu, "15.94", "15.9", 15.9},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(BoxText(c.field, typed), QString::fromUtf8(c.shown)) << c.typed;
        // Starts at -1 so that a call which succeeds without setting the value fails the rows
        // expecting 0.
        double value = -1;
        ASSERT_TRUE(BoxValue(c.field, typed, value)) << c.typed;
        EXPECT_DOUBLE_EQ(value, c.stored) << c.typed;
    }
    double value = 0;
    EXPECT_FALSE(BoxValue(Kw, QStringLiteral("12kw"), value));
    EXPECT_EQ(BoxText(Kw, QStringLiteral("12kw")), QStringLiteral("12kw"));
    // A half goes up here; rounding to the even neighbour would give 5880.
    EXPECT_EQ(KansanValue(QStringLiteral("5880.5")), 5881);
    EXPECT_EQ(KansanValue(QString()), 0);
}

} // namespace
