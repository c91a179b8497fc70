#include "pricelib/ui/frmVrkExplore.h"

#include "CutTexts.h"
#include "ExplorerFixture.h"
#include "FieldLimits.h"
#include "FormTesting.h"
#include "OnScreen.h"
#include "ProgramFont.h"
#include "ScriptedMessages.h"
#include "TestFolders.h"
#include "platform/db/Database.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyedTree.h"
#include "pricelib/core/CVrkKitei.h"
#include "pricelib/core/Interface.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the action on the explorer once its modal loop shows it.
void whenShown(std::function<void(frmVrkExplore&)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* window = qobject_cast<frmVrkExplore*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(*window);
    });
    timer->start();
}

void clickNode(frmVrkExplore& window, const QString& key)
{
    QTreeWidgetItem* node = window.tree()->node(key);
    ASSERT_NE(node, nullptr) << key.toStdString();
    window.tree()->selectNode(node);
}

// Runs the action on the modal dialog of that name once it is shown.
void whenDialog(const char* name, std::function<void(QDialog*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, name, action] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog->objectName() != QLatin1String(name))
            return;
        timer->stop();
        timer->deleteLater();
        action(dialog);
    });
    timer->start();
}

class ExplorerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        object.Sini = fixture.sini();
        object.CIni = fixture.cini();
        object.Tinf = fixture.tinf();
        object.TbPathA = fixture.path("Sys");
        object.TbPathC = fixture.path("Cli");
        object.pass0 = object.pass1 = object.pass2 = ExplorerFixture::Password;
        object.PropertyName = "詳細";
    }
    void TearDown() override
    {
        Interface::setExplorer({});
        // The library's own search dialog comes back for the next test.
        if (replacedSearch)
            frmVrkExplore::setSearchDialog(*replacedSearch);
    }

    bool explore(qint32 mode, qint32 flags, QString jkd = {})
    {
        return object.ExploreDoModal(&kit, fixture.ktd(), fixture.std_(), QString(),
                                     jkd.isNull() ? fixture.jkd() : jkd, mode, flags);
    }

    QString clientIni() const
    {
        return QString::fromLatin1(TestFolders::readFile(fixture.cini()).toHex());
    }

    ScriptedMessages messages;
    ExplorerFixture fixture;
    Interface object;
    CVrkKitei kit;
    std::optional<frmVrkExplore::SearchDialog> replacedSearch;
};

TEST_F(ExplorerTest, RefusalsComeInOrderAndWriteNothing)
{
    const QString before = clientIni();
    object.RtStatus = GCRTVAL_OK;
    object.SanshoFlag = 2;
    EXPECT_FALSE(explore(1, 181));
    EXPECT_EQ(messages.lastPrompt(), "既に単価エクスプローラが複数開かれています。");
    EXPECT_EQ(messages.lastTitle(), "単価エクスプローラ");
    object.SanshoFlag = 1;

    // Each file in turn is the first one missing.
    struct Case
    {
        QString* member;
        QString missing;
    };
    const QString jkd = fixture.jkd();
    const Case cases[] = {
        {&object.CIni, fixture.path("Cli/none.ini")}, {&object.Sini, fixture.path("Sys/none.ini")},
        {&object.TbPathA, fixture.path("Empty")},     {&object.TbPathC, fixture.path("Empty")},
        {&object.Tinf, fixture.path("Cli/none.inf")},
    };
    for (const Case& c : cases) {
        const QString kept = *c.member;
        *c.member = c.missing;
        messages.clear();
        EXPECT_FALSE(explore(1, 181));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.lastPrompt().endsWith("が見つかりません"));
        EXPECT_TRUE(messages.lastPrompt().startsWith(c.missing))
            << messages.lastPrompt().toStdString();
        *c.member = kept;
    }
    // tekiyo.tb comes after TaniMei.tb.
    QFile::remove(fixture.path("Cli/Tekiyo.tb"));
    EXPECT_FALSE(explore(1, 181));
    EXPECT_TRUE(messages.lastPrompt().contains("Tekiyo.tb"));
    fixture.writeText("Cli/Tekiyo.tb", u"");
    // No conditional database named is refused like a missing one.
    EXPECT_FALSE(explore(1, 181, ""));
    EXPECT_EQ(messages.lastPrompt(), "が見つかりません");
    // A database that does not open.
    object.pass0 = "wrong";
    messages.clear();
    EXPECT_FALSE(explore(1, 181));
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastTitle(), "単価エクスプローラ");

    EXPECT_EQ(object.RtStatus, GCRTVAL_OK);
    EXPECT_EQ(clientIni(), before);
}

TEST_F(ExplorerTest, ChoosingARowHandsBackADetachedPriceAndRemembersItsCode)
{
    fixture.writeText("Cli/vrk5cli.ini",
                      u"[既定値2]\r\n階層深さ=3\r\n[単価エクスプローラ]\r\n施工単価コード=A2\r\n");
    whenShown([](frmVrkExplore& window) {
        // The remembered code is on show and selected.
        EXPECT_EQ(window.tree()->selectedNode(), window.tree()->node("$A"));
        EXPECT_EQ(window.grid()->activeRow(), 2);
        EXPECT_TRUE(window.button("cmdSel")->isVisible());
        EXPECT_TRUE(window.button("cmdSel")->isDefault());
        EXPECT_TRUE(window.button("cmdEdit")->isEnabled());
        EXPECT_TRUE(window.action("mnuPrint")->isEnabled());
        window.grid()->selectBlock(1, 1, 10, 1);
        window.grid()->setActiveCell(1, 1);
        QTest::mouseClick(window.button("cmdSel"), Qt::LeftButton);
    });
    ASSERT_TRUE(explore(3, 167));
    EXPECT_EQ(object.RtStatus, GCRTVAL_OK);
    ASSERT_EQ(tankaAttrib(object.tanka), GCTANATTR_SEKOU);
    const CSekou& chosen = std::get<CSekou>(object.tanka);
    EXPECT_EQ(chosen.CODE, "A1");
    EXPECT_EQ(chosen.gyo.size(), 4);
    EXPECT_EQ(chosen.db(), nullptr);

    // The section holds the place, the code and the display switch.
    CVrkKitei read;
    read.Filename = fixture.cini();
    ASSERT_TRUE(read.ReadT());
    EXPECT_EQ(read.DefCodeS, "A1");
    EXPECT_EQ(read.DefCodeC, "Z");
    EXPECT_GE(read.winWidth, 10000);
    EXPECT_GE(read.winHeight, 6000);

    // A second call that chooses nothing keeps the first price.
    whenShown(
        [](frmVrkExplore& window) { QTest::mouseClick(window.button("cmdOK"), Qt::LeftButton); });
    ASSERT_TRUE(explore(3, 167));
    EXPECT_EQ(object.RtStatus, GCRTVAL_CANCEL);
    EXPECT_EQ(std::get<CSekou>(object.tanka).CODE, "A1");
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
}

// With nothing stored the place reads as all 0: the explorer first opens in
// the screen's corner, wide enough for a whole construction list beside the
// tree; once a place is stored, it opens there, even at a size narrower than
// the first.
TEST_F(ExplorerTest, WithoutAStoredPlaceTheExplorerOpensInTheCornerShowingAWholeList)
{
    const ProgramFont font;
    fixture.writeText("Cli/vrk5cli.ini", u"[既定値2]\r\n階層深さ=3\r\n");
    QRect frame;
    QRect area;
    whenShown([&](frmVrkExplore& window) {
        onscreen::waitUntilSettled(&window);
        frame = window.frameGeometry();
        area = window.screen()->availableGeometry();
        EXPECT_GE(window.width(), window.minimumWidth());
        EXPECT_EQ(window.minimumSize(), ui::twipsToPixels(QSize(10000, 6000)));
        clickNode(window, "$SEKOU_ALL");
        const Grid* grid = window.grid();
        ASSERT_EQ(grid->maxCols(), 10);
        EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width())
            << "a construction list's columns fit side by side";
        window.close();
    });
    ASSERT_TRUE(explore(3, 167));
    EXPECT_EQ(frame.topLeft(), area.topLeft());

    fixture.writeText("Cli/vrk5cli.ini", u"[既定値2]\r\n階層深さ=3\r\n[単価エクスプローラ]\r\n"
                                         u"MAINWindowSize=0,600,450,10500,6300\r\n");
    QRect opened;
    whenShown([&](frmVrkExplore& window) {
        opened = window.placementTwips();
        window.close();
    });
    ASSERT_TRUE(explore(3, 167));
    EXPECT_EQ(opened, QRect(600, 450, 10500, 6300));
}

// Closed maximised, the explorer stores the place it goes back to by its
// frame, as it does when closed normal, though its frame is gone by then.
TEST_F(ExplorerTest, TheExplorerStandsStillOverTenMaximisedClosings)
{
    fixture.writeText("Cli/vrk5cli.ini", u"[既定値2]\r\n階層深さ=3\r\n");
    onscreen::expectStandsStillOverMaximisedClosings(
        {[this](const std::function<void(QWidget*)>& whileOpen) {
             whenShown([&whileOpen](frmVrkExplore& window) {
                 whileOpen(&window);
                 window.close();
             });
             ASSERT_TRUE(explore(3, 167));
         },
         [this] {
             CVrkKitei read;
             read.readAsExplorer(fixture.cini());
             return onscreen::StoredPlace{
                 read.winState, QRect(read.winLeft, read.winTop, read.winWidth, read.winHeight)};
         }});
}

// Without a place of the caller's, the explorer on the caller's connections
// stands in the middle of the screen along each coordinate not given.
TEST_F(ExplorerTest, OnTheCallersConnectionsTheExplorerOpensCentredAlongWhatIsNotGiven)
{
    kit.Filename = fixture.cini();
    db::Database db0 = ExplorerFixture::open(fixture.ktd());
    db::Database db1 = ExplorerFixture::open(fixture.std_());
    object.ExW = 12000;
    object.ExH = 7200;
    double y = 450;
    QRect frame;
    QRect area;
    whenShown([&](frmVrkExplore& window) {
        onscreen::waitUntilSettled(&window);
        frame = window.frameGeometry();
        area = window.screen()->availableGeometry();
        window.close();
    });
    ASSERT_TRUE(object.ExploreDoModal2(&kit, &db0, &db1, nullptr, 1, 50, nullptr, &y));
    EXPECT_NEAR(frame.center().x(), area.center().x(), 1);
    EXPECT_EQ(frame.top(), ui::twipsToPixels(450, ui::logicalDpiY()));
}

// Two prices that differ only at the end of their 区分, 規格 or 摘要 can be
// told apart at a glance: each list opens with its columns as wide as what
// they hold, and a column already wide enough stays as it is.
TEST_F(ExplorerTest, ListColumnsOpenAsWideAsWhatTheyHold)
{
    const ProgramFont font;
    {
        db::Database ktd = ExplorerFixture::open(fixture.ktd());
        ASSERT_TRUE(ktd.isOpen());
        ASSERT_TRUE(
            ktd.executeScript(
                   QStringLiteral("INSERT INTO D_基礎単価 (単価管理番号, コード, 分類, 名称, "
                                  "規格, 単位, 単価, 摘要) VALUES"
                                  " (0, 'V2', '030101', 'バックホウ運転', "
                                  "'山積0.8m3 平積0.6m3 級', '日', '43500', 'サンプル値'),"
                                  " (0, 'V3', '030102', 'バックホウ運転', "
                                  "'山積0.8m3 平積0.6m3 級', '日', '43600', 'サンプル値その２');"))
                .ok());
    }
    QStringList cut;
    QList<int> untouched;
    whenShown([&](frmVrkExplore& window) {
        clickNode(window, "$V");
        // The list is fitted as the user sees it, once the event loop runs.
        QApplication::processEvents();
        const Grid* grid = window.grid();
        const QFontMetrics metrics(grid->font());
        ASSERT_GE(grid->maxRows(), 3);
        for (int col = 2; col <= grid->maxCols(); ++col) {
            for (int row = 1; row <= grid->maxRows(); ++row) {
                const QString text = grid->text(col, row);
                if (grid->columnWidth(col - 1) <
                    metrics.horizontalAdvance(text) + grid->cellPadding())
                    cut << grid->colHeaderText(col) + u':' + text;
            }
        }
        // 単位 holds only short units: it keeps its starting width.
        untouched << grid->columnWidth(5) << grid->colWidthToPixels(5);
        window.close();
    });
    ASSERT_TRUE(explore(0, 0));
    EXPECT_EQ(cut, QStringList());
    ASSERT_EQ(untouched.size(), 2);
    EXPECT_EQ(untouched[0], untouched[1]);
}

// Each cell from column 2 on is boxed on its own edge pixels, grey round a
// banded even row and white round an odd one, over the selection too; the
// row's picture stands in no box.
TEST_F(ExplorerTest, EachCellIsBoxedOnItsOwnEdgePixels)
{
    QImage drawn;
    QRect odd;
    QRect even;
    QRect picture;
    QColor highlight;
    whenShown([&](frmVrkExplore& window) {
        clickNode(window, "$KISOTAN_ALL");
        QApplication::processEvents();
        Grid* grid = window.grid();
        ASSERT_GE(grid->maxRows(), 2);
        ASSERT_EQ(grid->selectedRows(), QList<int>{1});
        odd = grid->visualRect(grid->gridModel()->index(0, 2));
        even = grid->visualRect(grid->gridModel()->index(1, 2));
        picture = grid->visualRect(grid->gridModel()->index(1, 0));
        highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
        drawn = grid->viewport()->grab().toImage();
        window.close();
    });
    ASSERT_TRUE(explore(1, 0));
    ASSERT_FALSE(drawn.isNull());
    const QColor grey(192, 192, 192);
    const QColor band(200, 255, 200);
    const QColor white(Qt::white);
    struct Probe
    {
        const char* where;
        QRect cell;
        QColor edge;
        QColor inside;
    };
    // The first row is selected as the list opens.
    for (const Probe& probe :
         {Probe{"odd, selected", odd, white, highlight}, Probe{"even", even, grey, band}}) {
        const QRect c = probe.cell;
        const int midX = c.center().x();
        const int midY = c.center().y();
        const QPoint edges[] = {c.topLeft(),      c.topRight(),     c.bottomLeft(),
                                c.bottomRight(),  {midX, c.top()},  {midX, c.bottom()},
                                {c.left(), midY}, {c.right(), midY}};
        for (const QPoint& at : edges)
            EXPECT_EQ(drawn.pixelColor(at), probe.edge)
                << probe.where << " edge at " << at.x() << ',' << at.y();
        // Inside the edge and outside the text's room.
        const QPoint inside[] = {c.topLeft() + QPoint(1, 1),
                                 c.bottomRight() - QPoint(1, 1),
                                 {c.left() + 1, midY},
                                 {c.right() - 1, midY}};
        for (const QPoint& at : inside)
            EXPECT_EQ(drawn.pixelColor(at), probe.inside)
                << probe.where << " inside at " << at.x() << ',' << at.y();
    }
    EXPECT_NE(drawn.pixelColor(picture.topRight()), grey);
    EXPECT_NE(drawn.pixelColor(picture.bottomRight()), grey);
}

TEST_F(ExplorerTest, DoubleClickSelectsOnlyWithoutEditingOrWithTheSwitch)
{
    struct Case
    {
        qint32 flags;
        qint32 eMode;
        int rtStatus;
        const char* message;
    };
    const Case cases[] = {
        {18, 0, GCRTVAL_OK, ""},
        {19, 0, GCRTVAL_CANCEL, ""}, // editing: the row opens in its editor instead
        {19, 1, GCRTVAL_OK, ""},     // unless double clicks select
        {0, 0, GCRTVAL_CANCEL, "基礎単価は選択できません"},
    };
    QStringList opened;
    frmVrkExplore::setKisotanEditor([&opened](QWidget*, const Melwick::EditorHandOver&,
                                              const Melwick::EditorOpening&, const CKisotan& dat) {
        opened.append(dat.CODE);
        return Melwick::KisotanEditResult{};
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        messages.clear();
        object.EModeFlag = c.eMode;
        object.RtStatus = GCRTVAL_CANCEL;
        whenShown([](frmVrkExplore& window) {
            clickNode(window, "$T");
            const QRect cell = window.grid()->visualRect(window.grid()->model()->index(1, 2));
            QTest::mouseClick(window.grid()->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(window.grid()->viewport(), Qt::LeftButton, {}, cell.center());
            if (window.isVisible())
                QTest::mouseClick(window.button("cmdOK"), Qt::LeftButton);
        });
        ASSERT_TRUE(explore(0, c.flags));
        EXPECT_EQ(object.RtStatus, c.rtStatus);
        EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(c.message));
        if (c.rtStatus == GCRTVAL_OK) {
            EXPECT_EQ(std::get<CKisotan>(object.tanka).CODE, "T2");
        }
    }
    frmVrkExplore::setKisotanEditor({});
    EXPECT_EQ(opened, QStringList({"T2"}));
}

TEST_F(ExplorerTest, CodeSearchPositionsOnTheFirstCodeThatContainsIt)
{
    whenShown([this](frmVrkExplore& window) {
        window.codeBox()->setText("a2");
        window.CodeSearch();
        EXPECT_EQ(window.tree()->selectedNode(), window.tree()->node("$A"));
        EXPECT_EQ(window.grid()->activeRow(), 2);
        window.codeBox()->setText("A9");
        window.CodeSearch();
        EXPECT_EQ(messages.lastPrompt(), "コードが存在しません");
        window.codeBox()->setText("#1");
        window.CodeSearch();
        EXPECT_EQ(messages.lastPrompt(), "コードが不正です");
        messages.clear();
        // A letter the mode does not show ends silently.
        window.codeBox()->setText("T1");
        window.CodeSearch();
        EXPECT_EQ(messages.count(), 0);
        window.close();
    });
    ASSERT_TRUE(explore(3, 0));
}

TEST_F(ExplorerTest, TheLibrarysSearchDialogsRunFromTheExplorer)
{
    const QString history = fixture.path("Cli") + QStringLiteral("/code.tb");
    whenShown([&](frmVrkExplore& window) {
        EXPECT_TRUE(window.button("cmdSearch0")->isEnabled());
        EXPECT_TRUE(window.button("cmdBunrui")->isEnabled());
        formtesting::whenModal([](QDialog* form) {
            EXPECT_EQ(form->windowTitle(), QStringLiteral("コード検索"));
            auto* box = formtesting::child<QComboBox>(form, "cboSerchCode");
            formtesting::typeText(box->lineEdit(), QStringLiteral("a2"));
            formtesting::click(form, "cmdOK");
        });
        window.SearchDialogRun(0);
        EXPECT_EQ(window.tree()->selectedNode(), window.tree()->node("$A"));
        EXPECT_EQ(window.grid()->activeRow(), 2);
        // The same dialog again, cancelled: nothing changes.
        formtesting::whenModal([](QDialog* form) {
            EXPECT_EQ(formtesting::child<QComboBox>(form, "cboSerchCode")->currentText(),
                      QStringLiteral("A2"));
            formtesting::click(form, "cmdCancel");
        });
        window.SearchDialogRun(0);
        EXPECT_EQ(window.grid()->activeRow(), 2);
        // The classification search opens the library's dialog (once its
        // lists are read: the explorer lets events run before it opens).
        whenDialog("frmVrkBunrui", [](QDialog* form) {
            EXPECT_EQ(form->windowTitle(), QStringLiteral("分類検索"));
            EXPECT_TRUE(formtesting::child<QPushButton>(form, "cmdOK")->isVisible());
            form->close();
        });
        window.SearchBunrui();
        window.close();
    });
    ASSERT_TRUE(explore(3, 0));
    EXPECT_EQ(TestFolders::readFile(history), QByteArray("A2\r\n"));
}

TEST_F(ExplorerTest, SearchesFindRowsAndReportTheEndsOfTheList)
{
    QList<ExploreSearchRequest> answers;
    replacedSearch = frmVrkExplore::setSearchDialog(
        [&answers](QWidget*, const ExploreSearchRequest& asked, qint32) {
            ExploreSearchRequest answer = answers.takeFirst();
            answer.SerchType = asked.SerchType;
            return answer;
        });
    whenShown([&](frmVrkExplore& window) {
        EXPECT_TRUE(window.button("cmdSearch1")->isEnabled());
        // "次" on the root cannot search.
        clickNode(window, "$ROOT");
        window.SearchNext(0);
        EXPECT_EQ(messages.lastPrompt(), "検索できません");

        // A text search in 名称 over all basic prices, ignoring case and width.
        answers.append({1, "ｺﾝｸﾘｰﾄ", 1, 2, "全て"});
        window.SearchDialogRun(1);
        EXPECT_EQ(window.tree()->selectedNode(), window.tree()->node("$KISOTAN_ALL"));
        EXPECT_EQ(window.grid()->activeRow(), 4);
        EXPECT_EQ(window.controller.FindText, "ｺﾝｸﾘｰﾄ");
        window.SearchNext(0);
        EXPECT_EQ(messages.lastPrompt(), "検索が終了しました。");
        EXPECT_EQ(messages.lastTitle(), "文字検索");

        // A code search, then 前 from the first row.
        answers.append({0, "T", 1, 0, ""});
        window.SearchDialogRun(0);
        EXPECT_EQ(window.tree()->selectedNode(), window.tree()->node("$T"));
        EXPECT_EQ(window.grid()->activeRow(), 1);
        window.SearchNext(0);
        EXPECT_EQ(window.grid()->activeRow(), 2);
        messages.clear();
        window.SearchNext(1);
        EXPECT_EQ(window.grid()->activeRow(), 1);
        window.SearchNext(1);
        EXPECT_EQ(messages.lastPrompt(), "検索が終了しました。");
        EXPECT_EQ(messages.lastTitle(), "コード検索");

        // Nothing found: the message, and the last search stays.
        answers.append({1, "存在しない", 1, 9, "全て"});
        window.SearchDialogRun(1);
        EXPECT_EQ(messages.lastPrompt(), "検索文字列が存在しません");
        EXPECT_EQ(window.controller.FindText, "T");
        window.close();
    });
    ASSERT_TRUE(explore(1, 0));
}

TEST_F(ExplorerTest, OnTheCallersConnectionsNothingIsWrittenAndThePlaceComesBack)
{
    kit.Filename = fixture.cini();
    const QString before = clientIni();
    db::Database db0 = ExplorerFixture::open(fixture.ktd());
    db::Database db1 = ExplorerFixture::open(fixture.std_());
    object.ExW = 12000;
    object.ExH = 7200;
    double x = 300;
    double y = 450;
    QRect seen;
    whenShown([&](frmVrkExplore& window) {
        seen = window.placementTwips();
        EXPECT_FALSE(window.action("mnuSFlag")->isEnabled());
        EXPECT_FALSE(window.action("mnuDelete")->isEnabled());
        clickNode(window, "$U");
        window.grid()->selectBlock(1, 1, 8, 1);
        window.Select();
    });
    ASSERT_TRUE(object.ExploreDoModal2(&kit, &db0, &db1, nullptr, 1, 50, &x, &y));
    EXPECT_EQ(seen.size(), QSize(12000, 7200));
    EXPECT_EQ(object.ExW, 12000);
    EXPECT_EQ(object.ExH, 7200);
    EXPECT_EQ(object.RtStatus, GCRTVAL_OK);
    EXPECT_EQ(std::get<CKisotan>(object.tanka).CODE, "U1");
    EXPECT_EQ(clientIni(), before);
    // The caller's connections stay open and usable.
    EXPECT_TRUE(db0.isOpen());
    EXPECT_TRUE(db1.prepare("SELECT count(*) FROM D_施工単価H").ok());

    EXPECT_FALSE(object.ExploreDoModal2(&kit, &db0, nullptr, nullptr, 1, 50));
    CVrkKitei noFile;
    EXPECT_FALSE(object.ExploreDoModal2(&noFile, &db0, &db1, nullptr, 1, 50));
}

TEST_F(ExplorerTest, MinimumCodeDigitsDefaultToSeven)
{
    qint32 kiso = 0;
    qint32 sekou = 0;
    Interface::GetCodeKetasu(fixture.sini(), kiso, sekou);
    EXPECT_EQ(kiso, 8);
    EXPECT_EQ(sekou, 7);
    kiso = sekou = 3;
    Interface::GetCodeKetasu(fixture.path("none.ini"), kiso, sekou);
    EXPECT_EQ(kiso, 3);
    EXPECT_EQ(sekou, 3);
}

} // namespace

namespace {

// Names, 規格 and 摘要 at the lengths their fields allow and prices of 12
// digits and more: both lists open with their codes, 区分, units and
// figures whole and in view within the explorer's own width, the texts
// giving way, elided and whole in a tooltip.
TEST_F(ExplorerTest, AtTheFieldsLimitsTheListsShowTheirCodesAndFiguresWholeInView)
{
    const ProgramFont font;
    {
        db::Database ktd = ExplorerFixture::open(fixture.ktd());
        ASSERT_TRUE(ktd.execute(QStringLiteral("UPDATE D_基礎単価 SET 名称 = ?1, 規格 = ?2, "
                                               "摘要 = ?3, 単価 = ?4"),
                                {fieldlimits::name(), fieldlimits::kikaku(), fieldlimits::remark(),
                                 fieldlimits::price})
                        .ok());
        db::Database std = ExplorerFixture::open(fixture.std_());
        ASSERT_TRUE(std.execute(QStringLiteral("UPDATE D_施工単価H SET 名称 = ?1, 規格 = ?2, "
                                               "摘要 = ?3, 単価 = ?4, 数量 = ?5, 総額 = ?6"),
                                {fieldlimits::name(), fieldlimits::kikaku(), fieldlimits::remark(),
                                 fieldlimits::price, fieldlimits::quantity, fieldlimits::amount})
                        .ok());
    }
    struct List
    {
        const char* key;
        QList<int> whole;
        int name;
    };
    const List lists[] = {{"$KISOTAN_ALL", {2, 3, 6, 7}, 4}, {"$SEKOU_ALL", {2, 3, 6, 7, 8, 9}, 4}};
    whenShown([&](frmVrkExplore& window) {
        onscreen::waitUntilSettled(&window);
        for (const List& list : lists) {
            clickNode(window, QString::fromLatin1(list.key));
            QApplication::processEvents();
            Grid* grid = window.grid();
            ASSERT_GT(grid->maxRows(), 0) << list.key;
            EXPECT_EQ(cuttexts::inGrid(*grid, list.whole), QStringList()) << list.key;
            EXPECT_EQ(cuttexts::outOfView(*grid), QStringList()) << list.key;
            EXPECT_EQ(cuttexts::tooltipOf(*grid, list.name, 1), fieldlimits::name()) << list.key;
        }
        window.close();
    });
    ASSERT_TRUE(explore(1, 0));
}

} // namespace
