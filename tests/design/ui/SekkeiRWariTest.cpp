#include "SekkeiWindowFixture.h"

#include <QAction>
#include <QLabel>

namespace {

const QString kSheet1 = QStringLiteral("1/1/1/1_");

// The correction dialog answered in code: it records what it was opened with
// and hands back the given values.
SekkeiWindows withHosei(SekkeiWindows::Call& seen, const QString& rwari, int rwariHyo, int status)
{
    SekkeiWindows windows;
    windows.add(SekkeiWindows::Id::frmVrkSekkeiHosei,
                [&seen, rwari, rwariHyo, status](QWidget*, SekkeiWindows::Call& call) {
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
