/*
 * Checks how the save dialog turns a unit price and its operation prices into rows of a Tan.std
 * database: the order in which codes are refused, the codes derived for the operation prices, the
 * rewritten references, and that a save which fails or is declined writes nothing. Each test gets
 * a new database from the SQL script, and the fixture keeps its own connection to it, used to
 * plant rows, hold a lock or read the result. Answers to message boxes are queued before
 * cmdSave_Click, which uses them in the order the boxes appear.
 */
#include "conditional/ui/frmJKTTestRunSave.h"

#include "FaultVfs.h"
#include "JktUiFixture.h"
#include "job/core/VrkIniFileIO.h"
#include "pricelib/core/CGyo.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The code doubles as the name and the amount is 1, so a test sets just what it is about; siki is
// the row's formula and stays empty unless given.
CGyo row(const QString& code, const QString& siki = {})
{
    CGyo g;
    g.Attrib = 1;
    g.CODE = code;
    g.Name = code;
    g.amount = "1";
    g.siki = siki;
    return g;
}

class SaveDialog : public JktUiFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the work folder used for the path belongs to the
        // state it prepares.
        JktUiFixture::SetUp();
        std_ = state_.folders().workDir() + QStringLiteral("/Tan.std");
        QString error;
        stdDb_ = CorvanFixture::makeShipped(std_, {QStringLiteral("unitprice/Tan.std.sql")},
                                            VrkDBIO::SharedPassword(), error);
        ASSERT_TRUE(stdDb_.isOpen()) << error.toStdString();
    }

    // The price's last row names codes by references the library's
    // evaluator cannot resolve (it compares codes exactly): pricing it for
    // the save says so once, and the row is written as it stands.
    std::unique_ptr<frmJKTTestRunSave> open(int untens = 2)
    {
        CSekou price;
        price.Name = "掘削";
        price.amount = "100";
        price.gyo << row("T0001") << row("UNTEN1") << row("UNTEN2")
                  << row("", "<K>$unten1_K+$UNTEN1_T*2+$UNTEN10_K|0");
        auto d = std::make_unique<frmJKTTestRunSave>();
        d->SetData(price);
        // The number passed with each operation price, i + 1, matches the place of its row in the
        // price counted from 1: UNTEN1 stands in row 2 and UNTEN2 in row 3. With untens at 0 the
        // rows stay but no operation price is attached.
        for (int i = 1; i <= untens; ++i) {
            CSekou u;
            u.Name = QStringLiteral("運転%1").arg(i);
            u.gyo << row("W0001");
            d->AddUntenTankaHyo(i + 1, u);
        }
        d->sekouPath = std_;
        d->show();
        QApplication::processEvents();
        return d;
    }

    // Files a code as already in use. The dialog need not be open yet, and a header added while it
    // is open counts too, as the numbering test shows.
    void header(const QString& code, qint32 kanriNo = 0)
    {
        ASSERT_TRUE(stdDb_
                        .execute("INSERT INTO D_施工単価H (単価管理番号, コード) VALUES (?1, ?2)",
                                 {kanriNo, code})
                        .ok());
    }

    // Gives the first column of each row in the order the query yields them, so a query for
    // several differing rows needs its own ORDER BY.
    QStringList stored(const char* sql)
    {
        QStringList out;
        auto q = stdDb_.prepare(QString::fromUtf8(sql));
        while (q && q->next())
            out << q->text(0);
        return out;
    }

    QByteArray bytes() const
    {
        QFile f(std_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString std_;
    db::Database stdDb_;
};

TEST_F(SaveDialog, CodesAreCheckedInOrder)
{
    // These two rows serve the last two cases: one code is taken itself, while A000123 is free but
    // its second operation price would become KSA00012302, which is KS, the code and the two-digit
    // number 02.
    header("A000999");
    header("KSA00012302", 3);
    auto d = open();
    struct Case
    {
        const char* code;
        const char* message;
    };
    // Each case gets past the checks of the cases above it, which is what fixes the order: empty,
    // characters, first letter, length, the code itself, then the derived codes. A12345, for one,
    // has valid characters and a valid head but six places.
    for (const Case& c : {Case{"", "コードを指定してください"},
                          Case{"A00 123", "コードには A-Z,1-9 を指定してください"},
                          Case{"A00,123", "コードには A-Z,1-9 を指定してください"},
                          Case{"Q000001", "コードの先頭には A-P を指定してください"},
                          Case{"A12345", "コードは 7 桁以上で指定して下さい"},
                          Case{"A000999", "A000999 は既に使用しています。変更してください"},
                          Case{"A000123", "運転単価の単価表のコード KSA00012302 "
                                          "は既に使用しています\r\nコードを変更してください"}}) {
        d->txtCode->setText(QString::fromUtf8(c.code));
        messages_.clear();
        d->cmdSave_Click();
        EXPECT_EQ(messages_.lastPrompt(), QString::fromUtf8(c.message)) << c.code;
        EXPECT_TRUE(d->isVisible());
    }
}

TEST_F(SaveDialog, SavingRenumbersTheOperationPricesAndTheirReferences)
{
    auto d = open();
    d->txtCode->setFocus();
    QTest::keyClicks(d->txtCode, "a000123");
    EXPECT_EQ(d->txtCode->text(), "A000123");
    // Moving the focus away from the code box takes the new code over, and the list then shows the
    // derived codes.
    d->lstUnten->setFocus();
    ASSERT_EQ(d->lstUnten->count(), 2);
    EXPECT_EQ(d->lstUnten->item(1)->text(), "KSA00012302");
    // The first answer is for the notice about the formula, the second for the question whether to
    // save.
    messages_.answer(vbOK);
    messages_.answer(vbOK);
    d->cmdSave_Click();
    EXPECT_TRUE(messages_.anyContains(QStringLiteral("式が誤っています")));
    EXPECT_EQ(messages_.lastPrompt(), "保存しました");
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(stored("SELECT コード FROM D_施工単価H ORDER BY コード"),
              QStringList({"A000123", "KSA00012301", "KSA00012302"}));
    EXPECT_EQ(stored("SELECT 分類 FROM D_施工単価H WHERE コード LIKE 'KS%'"),
              QStringList({"0201", "0201"}));
    EXPECT_EQ(stored("SELECT コード FROM D_施工単価G WHERE 親コード = 'A000123' ORDER BY 行番号"),
              QStringList({"T0001", "KSA00012301", "KSA00012302", ""}));
    // Whole references only: UNTEN10 is another code.
    EXPECT_EQ(stored("SELECT 式 FROM D_施工単価G WHERE 親コード = 'A000123' AND 行番号 = 4"),
              QStringList({"<K>$KSA00012301_K+$KSA00012301_T*2+$UNTEN10_K|0"}));
}

TEST_F(SaveDialog, AFailedSaveLeavesTheFileAsItWas)
{
    header("B000001");
    // The second operation price cannot be written.
    ASSERT_TRUE(
        stdDb_
            .execute("CREATE TRIGGER refuse BEFORE INSERT ON D_施工単価H "
                     "WHEN NEW.コード = 'KSA00012302' BEGIN SELECT RAISE(ABORT, 'full'); END")
            .ok());
    // The header and the trigger are in the file by now. Closing this connection leaves the dialog
    // as the only user of the file between the two readings of its bytes.
    stdDb_.close();
    const QByteArray before = bytes();
    auto d = open();
    d->txtCode->setText("A000123");
    messages_.answer(vbOK);
    messages_.answer(vbOK);
    d->cmdSave_Click();
    // The engine's own failure does not name the file; the message does.
    EXPECT_EQ(messages_.lastPrompt(), "保存できませんでした\r\n\r\n" + std_ + "\r\nfull");
    EXPECT_TRUE(d->isVisible());
    // The trigger refuses KSA00012302 only, not the price or KSA00012301, so equal bytes mean that
    // nothing of a partial save remains.
    EXPECT_EQ(bytes(), before);
    d->cmdCancel_Click();
}

// Tan.std kept locked by another program (the library's explorer writing to
// it): the save names the file and the reason, and writes nothing.
TEST_F(SaveDialog, ALockedFileIsNamedWithTheReason)
{
    // Takes SQLite's write lock on the fixture's connection and holds it until the ROLLBACK below,
    // so the dialog's own connection cannot start writing.
    ASSERT_TRUE(stdDb_.executeScript("BEGIN IMMEDIATE").ok());
    FaultVfs vfs;
    vfs.skipSleeps();
    auto d = open();
    d->txtCode->setText("A000123");
    messages_.answer(vbOK);
    messages_.answer(vbOK);
    d->cmdSave_Click();
    EXPECT_EQ(messages_.lastPrompt(),
              "保存できませんでした\r\n\r\nデータベース '" + std_ + "' は他で使用中です。");
    EXPECT_TRUE(d->isVisible());
    ASSERT_TRUE(stdDb_.executeScript("ROLLBACK").ok());
    EXPECT_EQ(stored("SELECT コード FROM D_施工単価H WHERE コード = 'A000123'"), QStringList());
    d->cmdCancel_Click();
}

TEST_F(SaveDialog, DeclinedConfirmationWritesNothing)
{
    stdDb_.close();
    const QByteArray before = bytes();
    // Without operation prices the list is hidden. The formula notice still comes, so the vbCancel
    // queued second is the one that meets the question.
    auto d = open(0);
    EXPECT_FALSE(d->lstUnten->isVisible());
    d->txtCode->setText("C000001");
    messages_.answer(vbOK);
    messages_.answer(vbCancel);
    d->cmdSave_Click();
    EXPECT_EQ(messages_.lastPrompt(), "施工単価を作成して、ファイルに保存しますか");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(bytes(), before);
}

// A unit price the library's calculation gives otherwise than the test run
// showed it: the question says what will be written before anything is, and
// each quantity is written as the library read it, the amount beside it
// priced on it (0.322 × 3,000 = 966).
TEST_F(SaveDialog, TheQuestionSaysWhatTheLibraryMakesOfAPriceShownOtherwise)
{
    CSekou price;
    price.Name = "掘削";
    price.amount = "1";
    price.tanka = "1,500";
    price.total = "1,500";
    CGyo labour = row("T0001");
    // The full quantity times 3,000 is 967.74, shown as 967; cut to 0.322 it gives 966, and that
    // is the amount the question has to announce.
    labour.amount = "0.32258064516129";
    labour.tanka = "3000";
    labour.total = "967";
    price.gyo << labour;
    frmJKTTestRunSave d;
    d.SetData(price);
    d.sekouPath = std_;
    d.show();
    d.txtCode->setText("C000002");
    messages_.answer(vbOK);
    messages_.answer(vbOK);
    d.cmdSave_Click();
    // No row here has a formula, so the notice is absent and the question comes first, followed by
    // one more message.
    ASSERT_EQ(messages_.shown().size(), 2);
    EXPECT_TRUE(messages_.shown().first().prompt.contains(QStringLiteral(
        "単価ライブラリの桁数で計算するため、単価は 966 になります（表示の単価 1,500）")))
        << messages_.shown().first().prompt.toStdString();
    EXPECT_EQ(stored("SELECT 数量 FROM D_施工単価G WHERE 親コード = 'C000002'"),
              QStringList({"0.322"}));
    EXPECT_EQ(stored("SELECT 総額 FROM D_施工単価G WHERE 親コード = 'C000002'"),
              QStringList({"966"}));
}

TEST_F(SaveDialog, AutomaticNumberingProposesTheFirstFreeCode)
{
    auto d = open();
    // Row 1 stands for the head letter B. The first proposal is B000000010; once that code is
    // filed, with the dialog still open, the same double-click gives B000000020.
    d->lstCodeHead_DblClick(1);
    EXPECT_EQ(d->txtCode->text(), "B000000010");
    EXPECT_EQ(d->lstUnten->item(0)->text(), "KSB00000001001");
    header("B000000010");
    d->lstCodeHead_DblClick(1);
    EXPECT_EQ(d->txtCode->text(), "B000000020");
}

TEST_F(SaveDialog, TheCloseBoxIsRefused)
{
    auto d = open();
    d->close();
    EXPECT_TRUE(d->isVisible());
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
}

} // namespace
