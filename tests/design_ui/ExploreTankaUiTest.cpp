/*
 * Drives a modal explorer from a timer, since ExploreTanka returns only once a price has been
 * picked. The timer is set up first, finds the window while the call is running, notes the active
 * row, selects a block and clicks cmdSel. The call then hands the picked price back through tanka,
 * where the checks read it.
 */
#include "design/VrkSekkeiCom.h"

#include "../explorer/ExplorerFixture.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "explorer/frmVrkExplore.h"
#include "platform/ui/Grid.h"
#include "shell/base/VrkDBIO.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The design document's pick of a construction unit price, through the
// library's own explorer.
TEST(ExploreTankaUiTest, TheExplorerOpensAtTheCodeAndHandsBackThePickedPrice)
{
    ProgramState state;
    ScriptedMessages messages;
    ExplorerFixture fixture;
    VrkDec::gProgPath = fixture.path("Sys");
    VrkDec::gSysPath = fixture.path("Sys");
    VrkDec::gCliPath = fixture.path("Cli");
    VrkDec::gMasterFlag = 1;
    VrkDBIO::SetSharedPassword(QLatin1String(ExplorerFixture::Password));

    int shownRow = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<frmVrkExplore*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        // Stopping before the click keeps a later tick from pressing the button a second time.
        poll.stop();
        shownRow = window->grid()->activeRow();
        window->grid()->selectBlock(1, 2, 10, 2);
        QTest::mouseClick(window->button("cmdSel"), Qt::LeftButton);
    });
    poll.start();
    TankaObject tanka;
    ASSERT_TRUE(VrkSekkeiCom::ExploreTanka(3, 3, "A1", fixture.path("Kisotan"),
                                           fixture.path("Sekotan"), fixture.path("Corvan"), tanka));
    EXPECT_EQ(shownRow, 1);
    // Must come before the std::get calls, which throw if tanka holds another kind of price.
    ASSERT_EQ(tankaAttrib(tanka), GCTANATTR_SEKOU);
    EXPECT_EQ(std::get<CSekou>(tanka).CODE, "A2");
    EXPECT_EQ(std::get<CSekou>(tanka).gyo.size(), 1);
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
}

} // namespace
