/*
 * Runs WarimasiStore against a real database file and compares the rows of 割増対象賃金比 before and
 * after. SetUp makes the file and keeps its own connection open in db_, while Load and Save are
 * given only the path. What stored() reads through db_ is therefore what a save left in the file.
 * The tests cover the round trip, the check of a single ratio and a save that fails part way.
 */
#include "conditional/core/WarimasiStore.h"

#include "CorvanFixture.h"
#include "ProgramState.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/JKTEditCom.h"

#include <gtest/gtest.h>

namespace {

class Warimasi : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path_ = state_.folders().workDir() + QStringLiteral("/Tan.jkd");
        QString error;
        db_ = CorvanFixture::make(path_, {QStringLiteral("Tan.jkd.sql")}, VrkDBIO::SharedPassword(),
                                  error);
        ASSERT_TRUE(db_.isOpen()) << error.toStdString();
        // Stored out of code order: the list keeps the stored order.
        ASSERT_TRUE(db_.execute(QStringLiteral(
                                    "INSERT INTO 割増対象賃金比 VALUES ('T0200', '普通作業員', 0.5), "
                                    "('T0100', '特殊作業員', 0.75), ('T0300', '運転手', NULL)"))
                        .ok());
    }

    QStringList stored()
    {
        // typeof() tells a ratio stored as a number from the same digits stored as text, and the
        // rowid order shows the order of insertion. A NULL ratio ends its line with nothing after
        // the last bar, as in "T0300|運転手|null|".
        QStringList rows;
        auto q = db_.prepare(QStringLiteral("SELECT 単価コード, 職種名称, typeof(割増対象賃金比), "
                                            "割増対象賃金比 FROM 割増対象賃金比 ORDER BY rowid"));
        while (q && q->next())
            rows << q->text(0) + u'|' + q->text(1) + u'|' + q->text(2) + u'|' + q->text(3);
        return rows;
    }

    // Members go in reverse order, so the database is closed before the program state that names
    // its folder.
    ProgramState state_;
    QString path_;
    db::Database db_;
};

TEST_F(Warimasi, SaveRewritesTheRowsInGridOrderAsNumbers)
{
    QList<WarimasiStore::Row> rows;
    QString errorText;
    ASSERT_EQ(WarimasiStore::Load(path_, rows, errorText), 0);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].code, QStringLiteral("T0200"));
    // The NULL of T0300 is loaded as an empty text, and the save below has to turn it back into
    // NULL.
    EXPECT_EQ(rows[2].ratio, QString());
    rows[1].ratio = QStringLiteral(" 0.8 ");
    ASSERT_EQ(WarimasiStore::Save(path_, rows, errorText), 0);
    EXPECT_EQ(stored(), (QStringList{"T0200|普通作業員|real|0.5", "T0100|特殊作業員|real|0.8",
                                     "T0300|運転手|null|"}));
    // The ratio is read back by its code through JKTEditCom too, so the store and that reader must
    // agree on the file.
    double ratio = 0;
    ASSERT_EQ(JKTEditCom::ReadWariRatio(path_, QStringLiteral("T0100"), ratio), 0);
    EXPECT_DOUBLE_EQ(ratio, 0.8);
}

// A ratio cell takes what every build can read back: empty, or a number
// from 0 to 1 (the wage's share of the price).
TEST_F(Warimasi, RatioCellsAreEmptyOrNumbersFromZeroToOne)
{
    const qint32 word = JKTEditCom::WariRatioNotNumeric;
    const qint32 range = JKTEditCom::WariRatioOutOfRange;
    const struct
    {
        const char* text;
        qint32 refused;
    } cases[] = {{"0.5", 0},     {" 1 ", 0},        {"0", 0},          {"", 0},
                 {"1.0", 0},     {"abc", word},     {"0.5x", word},    {"-0.5", range},
                 {"1.5", range}, {"1.0001", range}, {"-0.0001", range}};
    // 0 means accepted. Both bounds belong to the range, so "1.0" passes while "1.0001" and
    // "-0.0001" are refused, and "0.5x" fails because the whole text must be a number.
    for (const auto& c : cases)
        EXPECT_EQ(WarimasiStore::CheckRatio(QString::fromUtf8(c.text)), c.refused) << c.text;
}

TEST_F(Warimasi, FailedSaveLeavesTheTableAsItWas)
{
    const QStringList before = stored();
    QList<WarimasiStore::Row> rows;
    QString errorText;
    ASSERT_EQ(WarimasiStore::Load(path_, rows, errorText), 0);
    // A text that is no number is refused before anything is stored.
    rows[0].ratio = QStringLiteral("abc");
    EXPECT_NE(WarimasiStore::Save(path_, rows, errorText), 0);
    EXPECT_EQ(stored(), before);
    // So is a failure of the database after the delete.
    rows[0].ratio = QStringLiteral("0.6");
    // The trigger belongs to the file's schema, so it also fires for the connection Save uses.
    // ABORT undoes only the failing insert: the old rows are back only if the delete before it is
    // rolled back as well.
    ASSERT_TRUE(db_.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 割増対象賃金比 "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"))
                    .ok());
    EXPECT_NE(WarimasiStore::Save(path_, rows, errorText), 0);
    EXPECT_TRUE(errorText.contains(QStringLiteral("refused")));
    EXPECT_EQ(stored(), before);
}

} // namespace
