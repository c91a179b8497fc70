#include "FormTesting.h"
#include "SekkeiWindowFixture.h"
#include "base/core/VrkDBIO.h"
#include "design/ui/window/frmVrkRecalcParam.h"
#include "platform/db/Database.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kSheet1 = QStringLiteral("1/1/1/1_");

// The correction dialog answered in code: it records what it was opened with
// and hands back the given values.
SekkeiWindows withHosei(SekkeiWindows::Call& seen, const QString& rwari, int rwariHyo, int status)
{
    SekkeiWindows windows;
    // The handler runs long after this function has returned, so the answers are captured by
    // value; seen is captured by reference and must outlive the window.
    windows.add(SekkeiWindows::Id::frmVrkSekkeiHosei,
                [&seen, rwari, rwariHyo, status](QWidget*, SekkeiWindows::Call& call) {
                    // Copied before the answers overwrite call, so seen keeps what the window
                    // passed in.
                    seen = call;
                    if (status == 1) {
                        call.text = rwari;
                        call.kind = rwariHyo;
                    }
                    return status;
                });
    return windows;
}

TEST_F(SekkeiWindowTest, TheSurchargeCommandWaitsForItsDialog)
{
    // Opened with no dialog registered, which is what leaves the command disabled.
    open();
    select(kSheet1);
    EXPECT_FALSE(window->mnuEditT_RWari->isEnabled());
    EXPECT_EQ(window->mnuEditT_RWari->toolTip(), SekkeiWindows::notYetAvailable());
}

TEST_F(SekkeiWindowTest, ASurchargeChosenInTheDialogRecalculatesTheSheet)
{
    SekkeiWindows::Call seen;
    open(withHosei(seen, QStringLiteral("15"), 1, 1));
    select(kSheet1);
    ASSERT_TRUE(window->mnuEditT_RWari->isEnabled());
    window->mnuEditT_RWari->trigger();
    EXPECT_EQ(seen.text, "");
    EXPECT_EQ(seen.kind, 0);
    EXPECT_EQ(window->lblRWari->text(), "（労務費割増  15％    賃金比表使用）");
    const CVrkTanka* sheet = window->state().CurTanka();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Gen.RWari, "15");
    EXPECT_EQ(sheet->Gen.RWariHyo, 1);
    EXPECT_TRUE(window->state().flgDataChanged);
    EXPECT_FALSE(window->state().flgGouDone);
}

// The labour surcharge a sheet side stores is read as a stored figure where
// it prices the labour row of 根固工 (T0010, 3,000 × 2): one that is no
// number stops 再計算 naming it and the code, where it priced as no surcharge;
// a rate of 0 surcharges nothing, so it needs no wage ratio, which here
// cannot be read.
TEST_F(SekkeiWindowTest, TheRecalculationReadsTheStoredSurchargeRate)
{
    {
        QString error;
        db::Database jkd;
        ASSERT_EQ(VrkDBIO::OpenDB(111, jobFol + QStringLiteral("/prices/Tan.jkd"), {}, jkd, error),
                  0)
            << error.toStdString();
        // Only a nonzero rate with table 1 gets as far as this unreadable ratio: 10/1 reports it,
        // while 0/1 passes and abc/1 already stops at the rate.
        ASSERT_TRUE(jkd.execute(QStringLiteral("INSERT INTO 割増対象賃金比 VALUES "
                                               "('T0010', '普通作業員', 'abc')"))
                        .ok());
    }
    const QString ratio =
        QStringLiteral("条件単価データ（Tan.jkd）の割増対象賃金比が数値ではありません");
    // With 10 and no table the row becomes 3000 × 1.10 = 3300; a refused rate leaves 3000. 1e999
    // is written as a number but exceeds what a double holds, hence "too large" rather than "not a
    // number".
    const struct
    {
        const char* rate;
        qint32 table;
        const char* price; // the row's unit price after 再計算
        QString message;
    } cases[] = {
        {"abc", 0, "3000",
         QStringLiteral("労務費割増率が数値ではありません\r\n\r\n単価コード = T0010")},
        {"abc", 1, "3000",
         QStringLiteral("労務費割増率が数値ではありません\r\n\r\n単価コード = T0010")},
        {"1e999", 0, "3000",
         QStringLiteral("労務費割増率が大きすぎます\r\n\r\n単価コード = T0010")},
        {"0", 1, "3000", {}},
        {"0", 0, "3000", {}},
        {"10", 0, "3300", {}},
        {"10", 1, "3000", ratio},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rate) + "/" + std::to_string(c.table));
        CVrkSekkei doc = stored();
        CVrkTanka& sheet = doc.fol[0].fol[0].fol[0].tanka[1];
        // Both sides get the same rate, and the row price starts from 3000 again in each case.
        for (CVrkTankaS* side : {&sheet.Gen, &sheet.Hen}) {
            side->RWari = QString::fromLatin1(c.rate);
            side->RWariHyo = c.table;
            side->gyo[0].tanka = QStringLiteral("3000");
        }
        ASSERT_EQ(doc.WriteSekkei(), 0) << doc.Func_errmsg().toStdString();
        open();
        messages.clear();
        // Set up before the trigger, because the modal dialog holds up trigger() until it is
        // answered.
        formtesting::whenModal(
            [](QDialog* d) { static_cast<frmVrkRecalcParam*>(d)->cmdOK[0]->click(); });
        window->mnuOptReCalc->trigger();
        ASSERT_EQ(messages.count(), 1);
        if (c.message.isEmpty()) {
            EXPECT_EQ(messages.lastPrompt(), u"処理が終了しました");
        } else {
            EXPECT_EQ(messages.shown().first().title, u"再計算");
            EXPECT_TRUE(messages.lastPrompt().startsWith(c.message))
                << messages.lastPrompt().toStdString();
        }
        EXPECT_EQ(window->state().sekkei.fol[0].fol[0].fol[0].tanka[1].Gen.gyo[0].tanka,
                  QString::fromLatin1(c.price));
        // Dropped so that the next case opens a new window on the document it has just written.
        window.reset();
    }
}

TEST_F(SekkeiWindowTest, CancellingTheSurchargeChangesNothing)
{
    SekkeiWindows::Call seen;
    open(withHosei(seen, QStringLiteral("15"), 1, 2));
    select(kSheet1);
    window->mnuEditT_RWari->trigger();
    EXPECT_EQ(window->lblRWari->text(), "");
    EXPECT_FALSE(window->state().flgDataChanged);
}

} // namespace
