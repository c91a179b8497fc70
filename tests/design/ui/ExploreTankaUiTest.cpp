#include "design/core/VrkSekkeiCom.h"

#include "../../pricelib/ui/ExplorerFixture.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "SourceTree.h"
#include "base/core/VrkDBIO.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyedTree.h"
#include "pricelib/ui/frmVrkExplore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The program's folders and password as the fixture lays them out.
void useFixture(const ExplorerFixture& fixture)
{
    VrkDec::gProgPath = fixture.path("Sys");
    VrkDec::gSysPath = fixture.path("Sys");
    VrkDec::gCliPath = fixture.path("Cli");
    VrkDec::gMasterFlag = 1;
    VrkDBIO::SetSharedPassword(QLatin1String(ExplorerFixture::Password));
}

// Once the explorer is shown as the modal window, does what a user would do
// there; the poll runs until then.
void whenExplorerShows(QTimer& poll, std::function<void(frmVrkExplore*)> act)
{
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&poll, act = std::move(act)] {
        auto* window = qobject_cast<frmVrkExplore*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        poll.stop();
        act(window);
    });
    poll.start();
}

// The design document's pick of a construction unit price, through the
// library's own explorer.
TEST(ExploreTankaUiTest, TheExplorerOpensAtTheCodeAndHandsBackThePickedPrice)
{
    ProgramState state;
    ScriptedMessages messages;
    ExplorerFixture fixture;
    useFixture(fixture);

    int shownRow = 0;
    QTimer poll;
    whenExplorerShows(poll, [&](frmVrkExplore* window) {
        shownRow = window->grid()->activeRow();
        window->grid()->selectBlock(1, 2, 10, 2);
        QTest::mouseClick(window->button("cmdSel"), Qt::LeftButton);
    });
    TankaObject tanka;
    ASSERT_TRUE(VrkSekkeiCom::ExploreTanka(3, 3, "A1", fixture.path("Kisotan"),
                                           fixture.path("Sekotan"), fixture.path("Corvan"), tanka));
    EXPECT_EQ(shownRow, 1);
    ASSERT_EQ(tankaAttrib(tanka), GCTANATTR_SEKOU);
    EXPECT_EQ(std::get<CSekou>(tanka).CODE, "A2");
    EXPECT_EQ(std::get<CSekou>(tanka).gyo.size(), 1);
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
}

// A market price sheet (作成区分 4) picks a basic unit price. On the shipped
// sample library the explorer opens on the Z list with its sample market
// prices, without a word, offers 選択 over the basic lists, and a double
// click on a row chooses it.
TEST(ExploreTankaUiTest, AMarketPricePickOnTheSampleLibraryChoosesABasicPrice)
{
    ProgramState state;
    ScriptedMessages messages;
    ExplorerFixture fixture;
    useFixture(fixture);
    const QString sample = fixture.path("Sample");
    ASSERT_TRUE(QDir().mkpath(sample));
    {
        auto made =
            db::Database::create(sample + "/Tan.ktd", QLatin1String(ExplorerFixture::Password));
        ASSERT_TRUE(made.ok());
        for (const char* script : {"unitprice/Tan.ktd.sql", "unitprice/Tan.ktd.sample.sql"}) {
            QFile file(shippedData(QString::fromLatin1(script)));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << script;
            ASSERT_TRUE(made->executeScript(QString::fromUtf8(file.readAll())).ok()) << script;
        }
    }

    QString openedAt;
    int rowsAtOpening = -1;
    QString firstAtOpening;
    int messagesAtOpening = -1;
    bool chooseOffered = false;
    QTimer poll;
    whenExplorerShows(poll, [&](frmVrkExplore* window) {
        QTreeWidgetItem* current = window->tree()->currentItem();
        openedAt = current ? ui::KeyedTree::key(current) : QString();
        rowsAtOpening = window->grid()->maxRows();
        firstAtOpening = window->grid()->text(2, 1);
        messagesAtOpening = messages.count();
        window->tree()->selectNode(window->tree()->node("$T"));
        chooseOffered =
            window->button("cmdSel")->isVisible() && !window->button("cmdKTList")->isVisible();
        const QRect cell = window->grid()->visualRect(window->grid()->model()->index(1, 2));
        QTest::mouseClick(window->grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(window->grid()->viewport(), Qt::LeftButton, {}, cell.center());
    });
    TankaObject tanka;
    ASSERT_TRUE(VrkSekkeiCom::ExploreTanka(5, 3, QString(), sample, fixture.path("Sekotan"),
                                           fixture.path("Corvan"), tanka));
    EXPECT_EQ(openedAt, "$Z");
    EXPECT_GT(rowsAtOpening, 0);
    EXPECT_TRUE(firstAtOpening.startsWith(u'Z')) << firstAtOpening.toStdString();
    EXPECT_EQ(messagesAtOpening, 0) << messages.lastPrompt().toStdString();
    EXPECT_TRUE(chooseOffered);
    ASSERT_EQ(tankaAttrib(tanka), GCTANATTR_KISOTAN);
    EXPECT_EQ(std::get<CKisotan>(tanka).CODE, "T000000020");
    EXPECT_EQ(std::get<CKisotan>(tanka).Name, "特殊作業員");
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
}

} // namespace
