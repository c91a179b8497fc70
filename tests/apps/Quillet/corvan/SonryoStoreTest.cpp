/*
 * Exercises the machine-loss table's reads and writes on a real database file in the starter
 * folders. Each test changes the table through the store, or through raw SQL where it needs a
 * state the store would not leave, and then looks at the result by another route: the main
 * program's loaders, a direct query or a snapshot of the file's contents. The store reports a
 * failed write as a nonzero result with a text. The tests rely on the codes the starter table
 * already holds, so a change to that data alters the expected values here.
 */
#include "apps/Quillet/corvan/SonryoStore.h"

#include "FaultVfs.h"
#include "StarterFolders.h"
#include "conditional/core/CorvanSub.h"
#include "pricelib/core/JktSub.h"

#include <functional>
#include <sqlite3.h>

namespace {

// Supplies one complete record under a code the starter table does not use, so that the tests can
// add it in mode 0 or give it a taken code first.
class SonryoStoreTest : public StarterFolders
{
protected:
    static SonryoStore::Entry roller()
    {
        SonryoStore::Entry e;
        e.code = QStringLiteral("QS00000060");
        e.kikaiMei = QStringLiteral("振動ローラ（舗装用）");
        e.kikaku = QStringLiteral("ハンドガイド式 0.8～1.1t");
        e.tani = QStringLiteral("ｈ");
        e.haisyutu = true;
        e.hiKubun = 0;
        using namespace SonryoStore;
        // The figures set here all differ, so two columns swapped between writer and reader would
        // show up as a wrong value.
        e.numbers[Kw] = 5.1;
        e.numbers[KisoKakaku] = 1650;
        e.numbers[UntenJikan] = 400;
        e.numbers[UntenNissu] = 90;
        e.numbers[KyoyoNissu] = 140;
        e.numbers[Unten1JikanSonryo] = 270;
        e.numbers[Kyoyo1NichiSonryo] = 560;
        e.numbers[Unten1JikanKansan] = 460;
        e.numbers[Kyoyo1NichiKansan] = 1900;
        e.numbers[Keiyu] = 0.9;
        return e;
    }
};

// What the entry dialog writes, the main program's loader reads and prices
// with the same figures: one spelling of every column.
TEST_F(SonryoStoreTest, ARecordWrittenHereIsPricedByTheLoaders)
{
    QString errorText;
    ASSERT_EQ(SonryoStore::Write(0, roller(), errorText), 0) << errorText.toStdString();
    // The loader has to run after the write, since the prices below are expected to include the
    // new record.
    CorvanSub::LoadSonryoTable();
    QString message;
    // The second argument picks the basis: 0 yields the converted value per operating hour, 460,
    // and 2 the one per day in service, 1900.
    EXPECT_EQ(CorvanSub::CalcSonryo(QStringLiteral("QS00000060"), 0, 0, 0, message).toDouble(),
              460);
    EXPECT_EQ(CorvanSub::CalcSonryo(QStringLiteral("QS00000060"), 2, 0, 0, message).toDouble(),
              1900);
    db::Database d = open();
    QList<JktSub::SonryoRec> read;
    ASSERT_TRUE(JktSub::ReadSonryoRows(d, read, message));
    const auto found = std::find_if(read.cbegin(), read.cend(), [](const JktSub::SonryoRec& r) {
        return r.code == QStringLiteral("QS00000060");
    });
    ASSERT_NE(found, read.cend());
    EXPECT_TRUE(found->haisyutu);
    // The loader's record is compared in single precision, in which 5.1 is not the same number as
    // the double that was written.
    EXPECT_FLOAT_EQ(found->kw, 5.1F);
    EXPECT_EQ(found->kisoKakaku, 1650);
    EXPECT_EQ(found->untenJikan, 400);
    EXPECT_EQ(found->kyoyo1NichiSonryo, 560);
    EXPECT_FLOAT_EQ(found->keiyu, 0.9F);

    SonryoStore::Entry back;
    // The code is asked for in small letters on purpose; the read must find the record stored in
    // capitals.
    ASSERT_EQ(SonryoStore::Read(QStringLiteral("qs00000060"), back), 0);
    EXPECT_EQ(back.kikaku, roller().kikaku);
    EXPECT_EQ(back.numbers, roller().numbers);
}

// Mode 1 overwrites the record that has the code, mode 0 only adds. The replaced record must show
// the new 460 in a single row, and the later add under the same code must fail with a text and
// leave the contents as they were.
TEST_F(SonryoStoreTest, ModifyReplacesAndAddRefusesATakenCode)
{
    SonryoStore::Entry e = roller();
    e.code = QStringLiteral("QS00000010");
    e.kikaiMei = QStringLiteral("  ");
    QString errorText;
    ASSERT_EQ(SonryoStore::Write(1, e, errorText), 0);
    EXPECT_EQ(
        rows(QStringLiteral(
            "SELECT 機械名 IS NULL, 運転1時間換算値 FROM 損料算定表 WHERE コード = 'QS00000010'")),
        QStringList{QStringLiteral("1|460")})
        << "a blank text is stored as Null";
    const QStringList before = FaultVfs::contents(jkd_);
    EXPECT_NE(SonryoStore::Write(0, e, errorText), 0);
    EXPECT_FALSE(errorText.isEmpty());
    EXPECT_EQ(FaultVfs::contents(jkd_), before);
}

// A record is one record whatever the letter case of its code, for the
// writes as for the reads: modifying, converting and deleting a record stored
// in small letters leave no second one beside it.
TEST_F(SonryoStoreTest, WritesFindARecordAsTheReadsDo)
{
    exec(QStringLiteral("UPDATE 損料算定表 SET コード = 'qs00000010' WHERE コード = 'QS00000010'"));
    SonryoStore::Entry e = roller();
    e.code = QStringLiteral("QS00000010");
    QString errorText;
    ASSERT_EQ(SonryoStore::Write(1, e, errorText), 0);
    // The modified record takes the spelling of the entry, so the small-letter code is gone and
    // exactly one row remains.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT コード FROM 損料算定表 WHERE upper(コード) = 'QS00000010'")),
        QStringList{QStringLiteral("QS00000010")});

    exec(QStringLiteral("UPDATE 損料算定表 SET コード = 'qs00000010' WHERE コード = 'QS00000010'"));
    ASSERT_EQ(SonryoStore::UpdateKansan({{QStringLiteral("QS00000010"), {}, {}, 470, 1950, {}, {}}},
                                        errorText),
              0);
    // Unlike a full write, updating the converted values keeps the stored spelling, which is why
    // this query finds the row under its small-letter code.
    EXPECT_EQ(
        rows(QStringLiteral(
            "SELECT 運転1時間換算値, 供用1日換算値 FROM 損料算定表 WHERE コード = 'qs00000010'")),
        QStringList{QStringLiteral("470|1950")});
    ASSERT_EQ(SonryoStore::Delete(QStringLiteral("QS00000010"), errorText), 0);
    EXPECT_TRUE(rows(QStringLiteral("SELECT 1 FROM 損料算定表 WHERE upper(コード) = 'QS00000010'"))
                    .isEmpty());
}

TEST_F(SonryoStoreTest, ProposedCodeSkipsTakenCodes)
{
    EXPECT_EQ(SonryoStore::ProposeCode(10), QStringLiteral("QS00000060"));
    // Shorter codes are numbered on their own: the ten-character codes in the table do not push
    // the six-character proposal past 10.
    EXPECT_EQ(SonryoStore::ProposeCode(6), QStringLiteral("QS0010"));
    JKTEditCom::CurCorvanFol = state_.folders().workDir() + QStringLiteral("/none");
    // With no database to read, the proposal is the prefix followed by zeros instead of a code
    // stepped past the taken ones.
    EXPECT_EQ(SonryoStore::ProposeCode(10), QStringLiteral("QS00000000"));
}

// Every write of the store fails whole at any step: the file stays as it was
// and the failure is reported.
TEST_F(SonryoStoreTest, AFailingDiskLeavesTheTableAsItWas)
{
    QList<SonryoStore::Line> lines;
    ASSERT_TRUE(SonryoStore::LoadLines(lines));
    // Every line is changed so that the update below has new values to write.
    for (auto& line : lines)
        line.unten1JikanKansan += 1;
    const std::function<qint32(QString&)> writes[] = {
        [](QString& text) { return SonryoStore::Write(0, roller(), text); },
        [](QString& text) {
            SonryoStore::Entry e = roller();
            e.code = QStringLiteral("QS00000020");
            return SonryoStore::Write(1, e, text);
        },
        [](QString& text) { return SonryoStore::Delete(QStringLiteral("QS00000030"), text); },
        [&lines](QString& text) { return SonryoStore::UpdateKansan(lines, text); },
    };
    for (const auto& write : writes) {
        // Taken anew for each kind of write, because the last pass of the loop below succeeds and
        // changes the table.
        const QStringList before = FaultVfs::contents(jkd_);
        // Fails the first disk write, then the second, and so on. When the chosen write is never
        // reached, the operation has run through undisturbed, must report success, and ends the
        // loop. If an operation made three disk writes, passes 1 to 3 would fail and pass 4 would
        // succeed. The limit of 100 stops a loop that would otherwise not end.
        for (int nth = 1;; ++nth) {
            ASSERT_LT(nth, 100);
            QString text;
            qint32 result = 0;
            bool fired = false;
            {
                // Lives only in this inner block, so it is destroyed before the contents are
                // compared; the outcome is copied out first.
                FaultVfs vfs;
                vfs.failAt(FaultVfs::Call::Write, nth, SQLITE_IOERR_WRITE);
                result = write(text);
                fired = vfs.fired();
            }
            if (!fired) {
                EXPECT_EQ(result, 0) << text.toStdString();
                break;
            }
            EXPECT_NE(result, 0) << nth;
            EXPECT_EQ(FaultVfs::contents(jkd_), before) << nth;
        }
        // Back to the starting point for the next write.
        exec(QStringLiteral("DELETE FROM 損料算定表 WHERE コード = 'QS00000060'"));
    }
}

// Points the store at a folder without a database. Each call must report the failure in its
// result, and the list of lines must stay empty.
TEST_F(SonryoStoreTest, AnUnopenableDatabaseIsReported)
{
    JKTEditCom::CurCorvanFol = state_.folders().workDir() + QStringLiteral("/none");
    QString text;
    EXPECT_NE(SonryoStore::Write(0, roller(), text), 0);
    EXPECT_NE(SonryoStore::Delete(QStringLiteral("QS00000010"), text), 0);
    bool exists = true;
    EXPECT_NE(SonryoStore::Exists(QStringLiteral("QS00000010"), exists), 0);
    QList<SonryoStore::Line> lines;
    EXPECT_FALSE(SonryoStore::LoadLines(lines));
    EXPECT_TRUE(lines.isEmpty());
}

} // namespace
