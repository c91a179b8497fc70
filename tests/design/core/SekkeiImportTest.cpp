/*
 * Tests how a job document takes unit prices out of the price databases, looks them up in its own
 * lists, numbers new ones, drops the unused ones and copies side 0 to side 1. Side 0 keeps its
 * prices in KisoTanGen and SekouTanGen, side 1 in KisoTanHen and SekouTanHen. An import starts
 * from a code and follows the rows of a construction price down to the prices they use; a clean-up
 * starts from the sheets in the folder tree and follows the same links inside the job. The common
 * rule is all or nothing: a failing call returns a nonzero status, leaves its text in Func_errmsg
 * and changes neither list of the side.
 */
#include "DesignFixture.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/VrkSekkeiCom.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using designfixture::jobBasic;
using designfixture::jobConstruction;
using designfixture::jobRow;
using designfixture::PriceFolder;
using designfixture::rowSheet;
using designfixture::sheetRow;

// Gives the import tests a small price database and an empty document that points at it. A0001
// uses T0001 and A0002, and A0002 uses Z0001, so fetching the single code A0001 has to bring in
// two construction prices and two basic prices.
class ImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        designfixture::setCalculationKit();
        // The document must know the folders before a fetch, since the tests pass only codes and
        // the databases are found through the document.
        prices.setFolders(doc);
        prices.addBasic(QStringLiteral("T0001"), QStringLiteral(""), QStringLiteral("20000"),
                        QStringLiteral("普通作業員"));
        // Stored without a price on purpose: the tests expect it to arrive as "0", not as an empty
        // text and not as a failure.
        prices.addBasic(QStringLiteral("Z0001"), QStringLiteral("01"), QString());
        prices.addConstruction(QStringLiteral("A0001"), QStringLiteral("10"),
                               {{QStringLiteral("T0001"), QStringLiteral("1")},
                                {QStringLiteral("A0002"), QStringLiteral("1")}});
        prices.addConstruction(QStringLiteral("A0002"), QStringLiteral("1"),
                               {{QStringLiteral("Z0001"), QStringLiteral("1")}});
    }

    // Writes a construction price as code, slash, surcharge, for example "A0001/10", or "A0001/"
    // without a surcharge. Copies of one code under different surcharges are separate entries, so
    // the code alone would not tell them apart.
    static QStringList codes(const QList<CVrkSekouTan>& list)
    {
        QStringList out;
        for (const CVrkSekouTan& s : list)
            out << s.Sekou.CODE + u'/' + s.RWari;
        return out;
    }

    // Must stay declared before prices: members are built in this order, and prices takes its
    // folder from state.
    ProgramState state;
    ScriptedMessages messages;
    PriceFolder prices{state.folders().workDir()};
    CVrkSekkei doc;
};

TEST_F(ImportTest, FetchedBasicPriceGetsACostCodeAndAnEmptyPriceIsZero)
{
    // The arguments are the side, houhou (0 keeps a copy the job already has, 1 refreshes it), the
    // code, the surcharge and the surcharge's hyo value.
    ASSERT_EQ(doc.Get1Tanka_fromTankaDB(0, 0, QStringLiteral("T0001"), QString(), 0), 0);
    ASSERT_EQ(doc.Get1Tanka_fromTankaDB(0, 0, QStringLiteral("Z0001"), QString(), 0), 0);
    ASSERT_EQ(doc.KisoTanGen.size(), 2);
    // T0001 is stored with an empty cost code; the import fills in "00", so the job does not hold
    // an empty one.
    EXPECT_EQ(doc.KisoTanGen[0].kisotan.HimokuCode, u"00");
    EXPECT_EQ(doc.KisoTanGen[0].kisotan.Name, u"普通作業員");
    EXPECT_EQ(doc.KisoTanGen[1].kisotan.tanka, u"0");
    // Side 0 was asked for, so the list of side 1 has to stay empty.
    EXPECT_TRUE(doc.KisoTanHen.isEmpty());
}

TEST_F(ImportTest, RefreshOverwritesThePriceButKeepsTheJobsOwnFields)
{
    // The lower-case code is deliberate: the fetch of T0001 must recognise this entry as the same
    // price, otherwise a second entry would be added and the size check below would fail.
    CVrkKisoTan own = jobBasic(QStringLiteral("t0001"), QStringLiteral("02"), QStringLiteral("1"));
    own.NijiSeihin = QStringLiteral("1");
    own.gou = QStringLiteral("基1");
    doc.KisoTanGen = {own};
    ASSERT_EQ(doc.Get1Tanka_fromTankaDB(0, 0, QStringLiteral("T0001"), QString(), 0), 0);
    EXPECT_EQ(doc.KisoTanGen[0].kisotan.tanka, u"1") << "houhou 0 keeps the job's copy";

    ASSERT_EQ(doc.Get1Tanka_fromTankaDB(0, 1, QStringLiteral("T0001"), QString(), 0), 0);
    ASSERT_EQ(doc.KisoTanGen.size(), 1);
    const CVrkKisoTan& k = doc.KisoTanGen[0];
    EXPECT_EQ(k.kisotan.tanka, u"20000");
    EXPECT_EQ(k.kisotan.Name, u"普通作業員");
    // The cost code belongs to the database part of the entry, so the job's "02" gives way to
    // "00", while NijiSeihin and gou, which lie outside kisotan, survive the refresh.
    EXPECT_EQ(k.kisotan.HimokuCode, u"00");
    EXPECT_EQ(k.NijiSeihin, u"1");
    EXPECT_EQ(k.gou, u"基1");
}

TEST_F(ImportTest, ConstructionPriceComesWithEverythingItUsesUnderTheSurcharge)
{
    ASSERT_EQ(doc.Get1Tanka_fromTankaDB(0, 0, QStringLiteral("A0001"), QString(), 0), 0);
    // The surcharge is handed down to the nested price: A0002 is taken in a second time as
    // "A0002/10", although the job already holds "A0002/".
    ASSERT_EQ(doc.Get1Tanka_fromTankaDB(0, 0, QStringLiteral("A0001"), QStringLiteral("10"), 1), 0);
    EXPECT_EQ(codes(doc.SekouTanGen),
              (QStringList{QStringLiteral("A0001/"), QStringLiteral("A0002/"),
                           QStringLiteral("A0001/10"), QStringLiteral("A0002/10")}));
    EXPECT_EQ(doc.SekouTanGen[2].RWariHyo, 1);
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.gyo.size(), 2);
    // Basic prices are held once per code whatever the surcharge, so the second fetch finds T0001
    // and Z0001 already there and adds none.
    EXPECT_EQ(doc.KisoTanGen.size(), 2);

    // A copy taken in under the surcharge is refreshed in place, keeping its
    // numbering.
    doc.SekouTanGen[2].gou = QStringLiteral("施1");
    doc.SekouTanGen[2].Sekou.Name = QStringLiteral("changed");
    // "10.0" has to match the stored "10" as a number. Compared as text it would miss, and two
    // more copies would bring the list to six instead of four.
    ASSERT_EQ(doc.Get1Tanka_fromTankaDB(0, 1, QStringLiteral("A0001"), QStringLiteral("10.0"), 1),
              0);
    EXPECT_EQ(doc.SekouTanGen.size(), 4);
    EXPECT_EQ(doc.SekouTanGen[2].Sekou.Name, u"DB施工");
    EXPECT_EQ(doc.SekouTanGen[2].gou, u"施1");
}

// Shows which codes may be absent from the database. A0003~01 returns 0 and adds no entry, while
// plain A0003 is an error. QA001 also returns 0, because it is of neither kind that the import
// fetches.
TEST_F(ImportTest, JobCopyCodesNeedNotBeInTheDatabase)
{
    EXPECT_EQ(doc.Get1Tanka_fromTankaDB(0, 0, QStringLiteral("A0003~01"), QString(), 0), 0);
    EXPECT_TRUE(doc.SekouTanGen.isEmpty());
    EXPECT_EQ(doc.Get1Tanka_fromTankaDB(0, 0, QStringLiteral("A0003"), QString(), 0), -1);
    EXPECT_EQ(doc.Func_errmsg(), u"施工単価が取り込めません");
    EXPECT_EQ(doc.Get1Tanka_fromTankaDB(0, 0, QStringLiteral("QA001"), QString(), 0), 0)
        << "neither basic nor construction";
}

// B0001 has one good row and one missing one. A0002 and its Z0001 could be fetched, but both lists
// must stay empty, so what was gathered may be merged only after the whole tree has succeeded.
TEST_F(ImportTest, FailingTreeMergesNothing)
{
    prices.addConstruction(QStringLiteral("B0001"), QStringLiteral("1"),
                           {{QStringLiteral("A0002"), QStringLiteral("1")},
                            {QStringLiteral("Z9999"), QStringLiteral("1")}});
    EXPECT_EQ(doc.Get1Tanka_fromTankaDB(0, 0, QStringLiteral("B0001"), QString(), 0), -1);
    EXPECT_EQ(doc.Func_errmsg(), u"基礎単価が取り込めません");
    EXPECT_TRUE(doc.SekouTanGen.isEmpty());
    EXPECT_TRUE(doc.KisoTanGen.isEmpty());
}

// B0001 uses itself, so following its rows would never end. The depth limit stops the walk with an
// error of its own, and the levels read up to then are not kept.
TEST_F(ImportTest, DatabaseNestingBeyondTheDepthIsRefused)
{
    prices.addConstruction(QStringLiteral("B0001"), QStringLiteral("1"),
                           {{QStringLiteral("B0001"), QStringLiteral("1")}});
    EXPECT_EQ(doc.Get1Tanka_fromTankaDB(0, 1, QStringLiteral("B0001"), QString(), 0), -1);
    EXPECT_EQ(doc.Func_errmsg(), u"取り込み中の施工単価の階層が深すぎます");
    EXPECT_TRUE(doc.SekouTanGen.isEmpty());
}

TEST_F(ImportTest, UnopenableDatabaseGivesTheOpensError)
{
    doc.Title.sekotanfol = state.folders().workDir() + QStringLiteral("/none");
    EXPECT_EQ(doc.Get1Tanka_fromTankaDB(0, 0, QStringLiteral("T0001"), QString(), 0), 0)
        << "a basic code opens only the basic database";
    // A database that cannot be opened gives a positive status, unlike the -1 for a price that is
    // missing or refused, so callers can tell the two apart by sign.
    const int status = doc.Get1Tanka_fromTankaDB(0, 0, QStringLiteral("A0001"), QString(), 0);
    EXPECT_GT(status, 0);
    EXPECT_FALSE(doc.Func_errmsg().isEmpty());
}

// Every row is tried and the last failure given, but a unit price is taken
// with all it uses or not at all: what the rows that succeeded fetched is
// not kept, and with houhou 1 the job's own copies are not repriced.
TEST_F(ImportTest, SomeTankaTriesEveryRowGivesTheLastFailureAndKeepsNothing)
{
    CSekou sekou;
    // Good and bad rows alternate: T0001 and A0002 exist, Z9999 and A9999 do not. The message
    // about the construction price shows that the walk went on past Z9999 to the last row.
    sekou.gyo = {jobRow(QStringLiteral("T0001"), QStringLiteral("1")),
                 jobRow(QStringLiteral("Z9999"), QStringLiteral("1")),
                 jobRow(QStringLiteral("A0002"), QStringLiteral("1")),
                 jobRow(QStringLiteral("A9999"), QStringLiteral("1"))};
    EXPECT_EQ(doc.GetSomeTanka_fromTankaDB(1, 0, sekou, QString(), 0), -1);
    EXPECT_EQ(doc.Func_errmsg(), u"施工単価が取り込めません");
    EXPECT_TRUE(doc.SekouTanHen.isEmpty());
    EXPECT_TRUE(doc.KisoTanHen.isEmpty());

    // The job's price of 1 differs from the database's 20000, so a refresh that leaked out of the
    // failed call would show at once.
    doc.KisoTanGen = {jobBasic(QStringLiteral("T0001"), QStringLiteral("02"), QStringLiteral("1"))};
    EXPECT_EQ(doc.GetSomeTanka_fromTankaDB(0, 1, sekou, QString(), 0), -1);
    ASSERT_EQ(doc.KisoTanGen.size(), 1);
    EXPECT_EQ(doc.KisoTanGen[0].kisotan.tanka, u"1");
    EXPECT_TRUE(doc.SekouTanGen.isEmpty());

    // The higher index goes first. Removing row 1 first would shift A9999 to index 2 and make
    // index 3 invalid. T0001 and A0002 remain, and the same call now succeeds.
    sekou.gyo.remove(3);
    sekou.gyo.remove(1);
    EXPECT_EQ(doc.GetSomeTanka_fromTankaDB(0, 1, sekou, QString(), 0), 0);
    EXPECT_EQ(doc.KisoTanGen[0].kisotan.tanka, u"20000");
    EXPECT_EQ(codes(doc.SekouTanGen), QStringList{QStringLiteral("A0002/")});
}

// A stored price that is no number is named with its code wherever the
// import meets it, and the import takes nothing: not the price, not the
// construction unit price that uses it, not what the other rows fetched.
// The forms the system writes, and an empty price, are taken.
TEST_F(ImportTest, APriceThatIsNoNumberIsNamedAndNothingIsTaken)
{
    prices.addConstruction(QStringLiteral("B0001"), QStringLiteral("1"),
                           {{QStringLiteral("T0001"), QStringLiteral("1")},
                            {QStringLiteral("Z0001"), QStringLiteral("1")}});
    // The third text is a price kept in the row itself. setRowPrice replaces it later under the
    // code QS0001, which tests the check on row prices apart from the one on basic prices.
    prices.addConstruction(QStringLiteral("B0002"), QStringLiteral("1"),
                           {{QStringLiteral("QS0001"), QStringLiteral("2"), QStringLiteral("0")}});
    CSekou some;
    // T0001 comes first and is good, so the failure of B0001, which reaches Z0001, must also undo
    // what the first row fetched.
    some.gyo = {jobRow(QStringLiteral("T0001"), QStringLiteral("1")),
                jobRow(QStringLiteral("B0001"), QStringLiteral("1"))};
    const QString basicNoNumber = QStringLiteral(
        "基礎単価データ（Tan.ktd）の単価が数値ではありません\r\n\r\n単価コード = Z0001");
    const QString rowNoNumber =
        QStringLiteral("施工単価データ（Tan.std）の明細の単価が数値ではありません\r\n\r\n"
                       "単価コード = B0002\r\n\r\n行番号 = 1");
    // Three ways to reach the bad price of Z0001: directly, through the construction price B0001,
    // and through a list of rows. They must give the same status and the same message, which names
    // Z0001 and not the price that uses it.
    const struct
    {
        const char* what;
        std::function<int()> fetch;
    } paths[] = {
        {"a basic price",
         [this] {
             return doc.Get1Tanka_fromTankaDB(0, 1, QStringLiteral("Z0001"), {}, 0);
         }},
        {"a construction price",
         [this] {
             return doc.Get1Tanka_fromTankaDB(0, 1, QStringLiteral("B0001"), {}, 0);
         }},
        {"the rows of a library price",
         [this, &some] {
             return doc.GetSomeTanka_fromTankaDB(0, 1, some, {}, 0);
         }},
    };
    // No number at all, a number followed by a unit, and a well-formed number too large to hold.
    // The third gets a message of its own, built below by swapping the words "not a number" for
    // "too large".
    for (const char* stored : {"abc", "24400円", "1e400"}) {
        prices.setBasicPrice(QStringLiteral("Z0001"), QString::fromUtf8(stored));
        for (const auto& p : paths) {
            SCOPED_TRACE(std::string(stored) + " in " + p.what);
            // Set afresh for each path, so that one path's result cannot hide another's. With
            // houhou 1 a partial import would turn this 1 into 20000.
            doc.KisoTanGen = {
                jobBasic(QStringLiteral("T0001"), QStringLiteral("02"), QStringLiteral("1"))};
            doc.SekouTanGen.clear();
            EXPECT_EQ(p.fetch(), -1);
            EXPECT_EQ(doc.Func_errmsg(), QString::fromUtf8(stored) == u"1e400"
                                             ? QString(basicNoNumber)
                                                   .replace(QStringLiteral("が数値ではありません"),
                                                            QStringLiteral("が大きすぎます"))
                                             : basicNoNumber);
            ASSERT_EQ(doc.KisoTanGen.size(), 1);
            EXPECT_EQ(doc.KisoTanGen[0].kisotan.tanka, u"1") << "the job's own copy stays";
            EXPECT_TRUE(doc.SekouTanGen.isEmpty());
        }
    }
    // Z0001 still holds "1e400" here, which does no harm because B0002 does not use it. The error
    // names the construction price and the row number, since the bad text stands in a row.
    prices.setRowPrice(QStringLiteral("QS0001"), QStringLiteral("5,880円"));
    EXPECT_EQ(doc.Get1Tanka_fromTankaDB(0, 0, QStringLiteral("B0002"), QString(), 0), -1);
    EXPECT_EQ(doc.Func_errmsg(), rowNoNumber);
    EXPECT_TRUE(doc.SekouTanGen.isEmpty());

    // Thousands separators, decimals, either sign and surrounding spaces are accepted. The text is
    // kept as stored, so " 8,200 " keeps its spaces and the separator; only the empty text is
    // changed, to "0".
    for (const char* stored : {"23,610", "1,234.5", "-1,200", "+153", " 8,200 ", ""}) {
        SCOPED_TRACE(stored);
        prices.setBasicPrice(QStringLiteral("Z0001"), QString::fromUtf8(stored));
        prices.setRowPrice(QStringLiteral("QS0001"), QString::fromUtf8(stored));
        doc.KisoTanGen.clear();
        doc.SekouTanGen.clear();
        EXPECT_EQ(doc.Get1Tanka_fromTankaDB(0, 1, QStringLiteral("B0001"), QString(), 0), 0);
        EXPECT_EQ(doc.Get1Tanka_fromTankaDB(0, 1, QStringLiteral("B0002"), QString(), 0), 0);
        // B0001 brings T0001 and then Z0001, so index 1 is the price under test. B0002 adds no
        // basic price, as QS0001 has its price in the row.
        ASSERT_EQ(doc.KisoTanGen.size(), 2);
        EXPECT_EQ(doc.KisoTanGen[1].kisotan.tanka,
                  *stored ? QString::fromUtf8(stored) : QStringLiteral("0"));
    }
}

// Both lookups return a position counted from 1, or -1 when nothing matches, so a caller has to
// subtract 1 before indexing the list.
TEST(CheckCollectionTest, ConstructionMatchesCodeAndSurcharge)
{
    const QList<CVrkSekouTan> list = {
        jobConstruction(QStringLiteral("A1"), QStringLiteral("1"), {}, QStringLiteral("10"), 1),
        jobConstruction(QStringLiteral("A1"), QStringLiteral("1"), {}, QString(), 1),
        jobConstruction(QStringLiteral("Ａ2"), QStringLiteral("1"), {}, QStringLiteral("10"), 0)};
    const struct
    {
        const char* code;
        const char* rwari;
        qint32 hyo;
        // An empty surcharge matches the second entry although its hyo is 1 and 0 is asked for, so
        // hyo counts only where there is a surcharge: "10" with hyo 0 finds no A1. Half-width "A2"
        // finds the full-width entry, and "a1" finds "A1".
        int found;
    } cases[] = {{"a1", "", 0, 2},   {"A1", "10.0", 1, 1}, {"A1", "10", 0, -1},
                 {"A2", "10", 0, 3}, {"A1", "5", 1, -1},   {"B1", "", 0, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(CVrkSekkei::CheckSekoutan_inCollection(list, QString::fromUtf8(c.code),
                                                         QString::fromLatin1(c.rwari), c.hyo),
                  c.found)
            << c.code << " " << c.rwari;
    }
    // The two codes differ only in case, so the search for "t1" stops at the first entry and gives
    // 1, not 2.
    const QList<CVrkKisoTan> basics = {jobBasic(QStringLiteral("T1"), {}, {}),
                                       jobBasic(QStringLiteral("t1"), {}, {})};
    EXPECT_EQ(CVrkSekkei::CheckKisotan_inCollection(basics, QStringLiteral("t1")), 1);
    EXPECT_EQ(CVrkSekkei::CheckKisotan_inCollection(basics, QStringLiteral("T2")), -1);
}

// A code is KS and exactly eight digits. Of the four entries 7 and 12 count, the latter in lower
// case; the one with letters and the one with nine digits are passed over, so the next is 13 and
// not 100.
TEST(CreateUntenTankaCodeTest, NextCodeFollowsTheHighestOfTheSide)
{
    CVrkSekkei doc;
    EXPECT_EQ(doc.CreateUntenTankaCode(0), u"KS00000001");
    doc.SekouTanGen = {jobConstruction(QStringLiteral("KS00000007"), {}, {}),
                       jobConstruction(QStringLiteral("ks00000012"), {}, {}),
                       jobConstruction(QStringLiteral("KSABCDEFGH"), {}, {}),
                       jobConstruction(QStringLiteral("KS000000099"), {}, {})};
    EXPECT_EQ(doc.CreateUntenTankaCode(0), u"KS00000013");
    EXPECT_EQ(doc.CreateUntenTankaCode(1), u"KS00000001");
    // Only 0 and 1 are sides; another value gives an empty code.
    EXPECT_EQ(doc.CreateUntenTankaCode(2), QString());

    doc.SekouTanGen.append(jobConstruction(QStringLiteral("KS99999999"), {}, {}));
    // After 99999999 no eight-digit number is left. The result is empty and a message is set, so a
    // caller must check for an empty code before using it.
    EXPECT_EQ(doc.CreateUntenTankaCode(0), QString());
    EXPECT_FALSE(doc.Func_errmsg().isEmpty());
}

// Sets up a job with one used and one unused entry of several kinds. The sheet reaches Z0001
// directly and Z0002 and A0002 through A0001; Z0003 and the A0002 without a surcharge are reached
// by nothing.
class CleanUpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        designfixture::setCalculationKit();
        doc.KisoTanGen = {jobBasic(QStringLiteral("Z0001"), {}, {}),
                          jobBasic(QStringLiteral("Z0002"), {}, {}),
                          jobBasic(QStringLiteral("Z0003"), {}, {})};
        doc.SekouTanGen = {jobConstruction(QStringLiteral("A0001"), QStringLiteral("1"),
                                           {jobRow(QStringLiteral("Z0002"), QStringLiteral("1")),
                                            jobRow(QStringLiteral("A0002"), QStringLiteral("1"))},
                                           QStringLiteral("10"), 1),
                           jobConstruction(QStringLiteral("A0002"), QStringLiteral("1"), {},
                                           QStringLiteral("10"), 1),
                           jobConstruction(QStringLiteral("A0002"), QStringLiteral("1"), {})};
        CVrkTanka sheet = rowSheet({sheetRow(1, QStringLiteral("Z0001"), QStringLiteral("1")),
                                    sheetRow(2, QStringLiteral("A0001"), QStringLiteral("1"))});
        // The sheet's surcharge decides which copies its rows mean. With 10 and hyo 1, row A0001
        // finds the entry "A0001/10", and A0002 inside it is looked up under the same surcharge.
        sheet.Gen.RWari = QStringLiteral("10");
        sheet.Gen.RWariHyo = 1;
        CVrkFol top;
        CVrkFol sub;
        sub.tanka = {sheet};
        // The sheet lies in a sub-folder, so a clean-up that looked only at the top folder's own
        // sheets would wrongly find everything unused.
        top.fol = {sub};
        doc.fol = {top};
    }

    ProgramState state;
    CVrkSekkei doc;
};

TEST_F(CleanUpTest, KeepsWhatRowsReachDirectlyOrThroughConstructionPrices)
{
    ASSERT_EQ(doc.DeleteUnusedTanka(0), 0) << doc.Func_errmsg().toStdString();
    QStringList basics;
    for (const CVrkKisoTan& k : doc.KisoTanGen)
        basics << k.kisotan.CODE;
    EXPECT_EQ(basics, (QStringList{QStringLiteral("Z0001"), QStringLiteral("Z0002")}));
    ASSERT_EQ(doc.SekouTanGen.size(), 2);
    // The A0002 that stays must be the one under the surcharge; a clean-up that went by code alone
    // would keep both copies.
    EXPECT_EQ(doc.SekouTanGen[1].RWari, u"10");
}

TEST_F(CleanUpTest, MissingUnitPriceRemovesNothing)
{
    // Takes away A0002/10 and leaves A0002 without a surcharge, which must not stand in for it.
    // Z0003 is unused, yet it stays too, because a failed clean-up removes nothing.
    doc.SekouTanGen.removeAt(1);
    EXPECT_EQ(doc.DeleteUnusedTanka(0), -1);
    EXPECT_EQ(doc.Func_errmsg(), u"工事内に施工単価が見つかりません");
    EXPECT_EQ(doc.KisoTanGen.size(), 3);
    EXPECT_EQ(doc.SekouTanGen.size(), 2);

    // A0002/10 is still missing, but the message changes: the sheet's first row, Z0001, now fails
    // before the walk gets to A0001.
    doc.KisoTanGen.removeFirst();
    EXPECT_EQ(doc.DeleteUnusedTanka(0), -1);
    EXPECT_EQ(doc.Func_errmsg(), u"工事内に基礎単価が見つかりません");
}

TEST_F(CleanUpTest, SelfUseIsTooDeep)
{
    // A0002 now leads back to A0001 under the same surcharge, a loop that only the depth limit
    // ends.
    doc.SekouTanGen[1].Sekou.gyo = {jobRow(QStringLiteral("A0001"), QStringLiteral("1"))};
    EXPECT_EQ(doc.DeleteUnusedTanka(0), -1);
    EXPECT_EQ(doc.Func_errmsg(), u"施工単価の階層が深すぎます");
    EXPECT_EQ(doc.SekouTanGen.size(), 3);
}

// Lists both sides' basic prices, a "|" and both sides' construction prices as one sequence, so a
// single comparison covers the entries kept and their order.
QStringList codesOf(const CVrkSekkei& doc)
{
    QStringList codes;
    for (const auto* list : {&doc.KisoTanGen, &doc.KisoTanHen})
        for (const CVrkKisoTan& k : *list)
            codes << k.kisotan.CODE;
    codes << QStringLiteral("|");
    for (const auto* list : {&doc.SekouTanGen, &doc.SekouTanHen})
        for (const CVrkSekouTan& s : *list)
            codes << s.Sekou.CODE + u'/' + s.RWari;
    return codes;
}

// Both sides at once give what the two calls in a row give, failures
// included.
TEST_F(CleanUpTest, BothSidesAtOnceAsOneAfterTheOther)
{
    CVrkTanka& sheet = doc.fol[0].fol[0].tanka[0];
    sheet.Hen = sheet.Gen;
    doc.KisoTanHen = doc.KisoTanGen;
    doc.SekouTanHen = doc.SekouTanGen;
    // Used by no row and present on side 1 only, so the two sides differ and mixing up their lists
    // would show.
    doc.KisoTanHen.append(jobBasic(QStringLiteral("Z0009"), {}, {}));

    const struct
    {
        const char* what;
        std::function<void(CVrkSekkei&)> change;
    } cases[] = {
        {"both sound", [](CVrkSekkei&) {}},
        {"side 1 lacks a construction price", [](CVrkSekkei& d) { d.SekouTanHen.removeAt(1); }},
        {"side 0 lacks a basic price", [](CVrkSekkei& d) { d.KisoTanGen.removeFirst(); }},
        {"side 1 too deep",
         [](CVrkSekkei& d) {
             d.SekouTanHen[1].Sekou.gyo = {jobRow(QStringLiteral("A0001"), QStringLiteral("1"))};
         }},
        {"both fail", [](CVrkSekkei& d) {
             d.KisoTanGen.removeFirst();
             d.SekouTanHen.removeAt(1);
         }},
    };
    for (const auto& c : cases) {
        CVrkSekkei together = doc;
        c.change(together);
        // Copied after the change, so both documents start from the same state and differ only in
        // how they are cleaned.
        CVrkSekkei inTurn = together;
        // The && stops after a failing side 0, which leaves side 1 uncleaned with side 0's
        // message. If only side 1 fails, side 0 has already been cleaned. The combined call has to
        // reproduce both outcomes.
        const int expected = inTurn.DeleteUnusedTanka(0) == 0 && inTurn.DeleteUnusedTanka(1) == 0
                                 ? 0
                                 : -1;
        EXPECT_EQ(together.DeleteUnusedTankaBoth(), expected) << c.what;
        EXPECT_EQ(together.Func_errmsg(), inTurn.Func_errmsg()) << c.what;
        EXPECT_EQ(codesOf(together), codesOf(inTurn)) << c.what;
    }
}

// A long document is walked in runs at the same time: it gives what its
// sheets walked one after the other give, the failure met first included.
TEST_F(CleanUpTest, LongDocumentsAsTheirSheetsInOrder)
{
    const CVrkTanka used = doc.fol[0].fol[0].tanka[0];
    const CVrkTanka plain = rowSheet({sheetRow(1, QStringLiteral("Z0001"), QStringLiteral("1"))});
    const CVrkTanka lacksBasic =
        rowSheet({sheetRow(1, QStringLiteral("Z0008"), QStringLiteral("1"))});
    CVrkTanka lacksConstruction =
        rowSheet({sheetRow(2, QStringLiteral("A0009"), QStringLiteral("1"))});
    lacksConstruction.Gen.RWari = QStringLiteral("10");
    lacksConstruction.Gen.RWariHyo = 1;

    // The fixture's document, both sides alike, with 1,000 sheets.
    const auto document = [&](const QList<std::pair<int, CVrkTanka>>& placed) {
        CVrkSekkei d = doc;
        QList<CVrkTanka>& sheets = d.fol[0].fol[0].tanka;
        // The filler sheets use only Z0001. Z0002, A0001 and A0002 are therefore kept only if the
        // marks from the placed sheet reach the final result, wherever in the thousand it stands.
        sheets = QList<CVrkTanka>(1000, plain);
        for (const auto& [at, sheet] : placed)
            sheets[at] = sheet;
        for (CVrkTanka& sheet : sheets)
            sheet.Hen = sheet.Gen;
        d.KisoTanHen = d.KisoTanGen;
        d.SekouTanHen = d.SekouTanGen;
        return d;
    };
    // The expected result of a successful clean-up, taken from a document with the one sheet that
    // uses everything needed. The plain sheets add nothing to it, as Z0001 is used there as well.
    CVrkSekkei alone = document({});
    alone.fol[0].fol[0].tanka = {used};
    alone.fol[0].fol[0].tanka[0].Hen = used.Gen;
    ASSERT_EQ(alone.DeleteUnusedTankaBoth(), 0) << alone.Func_errmsg().toStdString();
    const CVrkSekkei untouched = document({});

    const struct
    {
        const char* what;
        QList<std::pair<int, CVrkTanka>> placed;
        // In the failing cases the sheet at 10 decides the message even if the walk over the part
        // holding sheet 900 ends sooner. The two mixed cases swap the kinds, so neither kind of
        // error can simply take precedence.
        const char16_t* message; // nullptr: the clean-up succeeds
    } cases[] = {
        {"used late", {{900, used}}, nullptr},
        {"used early and late", {{10, used}, {900, used}}, nullptr},
        {"construction missing early, basic late",
         {{10, lacksConstruction}, {900, lacksBasic}},
         u"工事内に施工単価が見つかりません"},
        {"basic missing early, construction late",
         {{10, lacksBasic}, {900, lacksConstruction}},
         u"工事内に基礎単価が見つかりません"},
        {"basic missing late", {{900, lacksBasic}}, u"工事内に基礎単価が見つかりません"},
    };
    for (const auto& c : cases) {
        CVrkSekkei d = document(c.placed);
        if (!c.message) {
            EXPECT_EQ(d.DeleteUnusedTankaBoth(), 0) << c.what;
            EXPECT_EQ(codesOf(d), codesOf(alone)) << c.what;
            continue;
        }
        EXPECT_EQ(d.DeleteUnusedTankaBoth(), -1) << c.what;
        EXPECT_EQ(d.Func_errmsg(), QString::fromUtf16(c.message)) << c.what;
        EXPECT_EQ(codesOf(d), codesOf(untouched)) << c.what;
        // A fresh copy for the one-sided call, which has to report the same first failure as the
        // call for both sides.
        CVrkSekkei single = document(c.placed);
        EXPECT_EQ(single.DeleteUnusedTanka(0), -1) << c.what;
        EXPECT_EQ(single.Func_errmsg(), QString::fromUtf16(c.message)) << c.what;
    }
}

// Adds known prices of 100 and a second sheet that is already marked changed and has no rows on
// side 1. Copying side 0 to side 1 must pass over that sheet.
class CopyGentoHenTest : public CleanUpTest
{
protected:
    void SetUp() override
    {
        CleanUpTest::SetUp();
        PriceFolder(state.folders().workDir()).setFolders(doc);
        for (CVrkKisoTan& k : doc.KisoTanGen)
            k.kisotan.tanka = QStringLiteral("100");
        CVrkTanka done = rowSheet({sheetRow(1, QStringLiteral("Z0003"), QStringLiteral("1"))});
        done.flgHenko = true;
        done.Hen.gyo.clear();
        doc.fol[0].tanka = {done};
    }
};

TEST_F(CopyGentoHenTest, SideOneBecomesACopyWithItsUnitPrices)
{
    // 変更 is 当初 as it stands, figures included: the copy prices nothing
    // 当初 does not show (here 当初 has not been calculated).
    {
        CVrkSekkei asShown;
        VrkSekkeiCom::CopySekkei(doc, asShown);
        asShown.sekkeitaisyo = 0;
        asShown.CopyGentoHen();
        const CVrkTanka& sheet = asShown.fol[0].fol[0].tanka[0];
        EXPECT_EQ(sheet.Hen.kingaku, sheet.Gen.kingaku);
        EXPECT_EQ(sheet.Hen.gyo[1].tanka, sheet.Gen.gyo[1].tanka);
        // Confirms that side 0 really is uncalculated. Had it already shown 200, the equal amounts
        // above could not tell a plain copy from one that calculates.
        EXPECT_NE(sheet.Gen.kingaku, u"200");
    }
    ASSERT_EQ(doc.ReCalc(0, 0), 0) << doc.Func_errmsg().toStdString();

    // Designed 当初 only, the copy leaves the sheet to follow 当初 at the next
    // copy as well; designed on both sides, it marks the sheet changed.
    CVrkSekkei originalOnly;
    VrkSekkeiCom::CopySekkei(doc, originalOnly);
    originalOnly.sekkeitaisyo = 0;
    originalOnly.CopyGentoHen();
    EXPECT_FALSE(originalOnly.fol[0].fol[0].tanka[0].flgHenko);
    EXPECT_EQ(originalOnly.fol[0].fol[0].tanka[0].Hen.kingaku, u"200");
    EXPECT_TRUE(originalOnly.fol[0].tanka[0].flgHenko) << "a sheet the user changed stays so";

    doc.sekkeitaisyo = 1;
    doc.CopyGentoHen();
    const CVrkTanka& copied = doc.fol[0].fol[0].tanka[0];
    EXPECT_TRUE(copied.flgHenko);
    EXPECT_EQ(copied.Hen.RWari, u"10");
    ASSERT_EQ(copied.Hen.gyo.size(), 2);
    // Z0001 100 and A0001 (Z0002 100 and an A0002 without rows).
    EXPECT_EQ(copied.Hen.gyo[1].tanka, u"100");
    EXPECT_EQ(copied.Hen.kingaku, u"200");

    const CVrkTanka& untouched = doc.fol[0].tanka[0];
    // The sheet marked changed beforehand keeps its empty side 1. That is also why its Z0003 is
    // absent from the side 1 prices checked next.
    EXPECT_TRUE(untouched.Hen.gyo.isEmpty());

    QStringList basics;
    for (const CVrkKisoTan& k : doc.KisoTanHen)
        basics << k.kisotan.CODE;
    EXPECT_EQ(basics, (QStringList{QStringLiteral("Z0001"), QStringLiteral("Z0002")}));
    QStringList constructions;
    for (const CVrkSekouTan& s : doc.SekouTanHen)
        constructions << s.Sekou.CODE + u'/' + s.RWari;
    EXPECT_EQ(constructions, (QStringList{QStringLiteral("A0001/10"), QStringLiteral("A0002/10")}));

    // The copies are the side's own.
    doc.SekouTanHen[0].Sekou.gyo[0].CODE = QStringLiteral("X");
    // The edit above went into side 1's row. If the two sides shared their rows, X would appear
    // here in place of Z0002.
    EXPECT_EQ(doc.SekouTanGen[0].Sekou.gyo[0].CODE, u"Z0002");
}

TEST_F(CopyGentoHenTest, HandsBackTheRowsSideOneHeldBefore)
{
    const CVrkTanka& sheet = doc.fol[0].fol[0].tanka[0];
    // The codes are noted before the call, because sheet refers to the document itself and shows
    // the new rows afterwards.
    QStringList before;
    for (const CVrkTankaGyo& row : sheet.Hen.gyo)
        before << row.Code;
    ASSERT_FALSE(before.isEmpty());

    QList<QList<CVrkTankaGyo>> replaced;
    doc.CopyGentoHen(&replaced);
    ASSERT_EQ(replaced.size(), 1) << "only the sheet that was copied";
    QStringList handedBack;
    for (const CVrkTankaGyo& row : replaced[0])
        handedBack << row.Code;
    EXPECT_EQ(handedBack, before);
    EXPECT_EQ(sheet.Hen.gyo.size(), 2) << "the side is the copy all the same";
}

} // namespace
