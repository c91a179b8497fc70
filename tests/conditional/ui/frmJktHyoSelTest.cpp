/*
 * Checks the dialog in which a table is chosen from a tree of four category levels: opening on a
 * given path, moving through the levels, text and code search, the histories of typed words,
 * window placement and the ways to close it. Tests fill its public fields before it is shown, act
 * on its lists and buttons, and read Status, kno and SelBunrui after it has closed. It is shown
 * without a blocking call, so a test acts on it directly. Most expectations rest on the fixture's
 * sample database; the last test opens a copy of the shipped one.
 */
#include "conditional/ui/frmJktHyoSel.h"

#include "CraftedDatabase.h"
#include "JktUiFixture.h"
#include "OnScreen.h"
#include "WholeInBox.h"
#include "base/ui/HistoryBox.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkIniFileIO.h"
#include "job/core/VrkTables.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/text/Cp932.h"
#include "tests/job/core/StoredWindowSize.h"

#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

QStringList texts(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

// An empty string stands for no selection, which lets tests compare against "" without a check of
// their own.
QString selected(const QListWidget& list)
{
    const auto items = list.selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

class HyoSel : public JktUiFixture
{
protected:
    std::unique_ptr<frmJktHyoSel> open(qint32 mode, const QStringList& path = {}, qint32 kno = 0)
    {
        auto dialog = std::make_unique<frmJktHyoSel>();
        dialog->JktDBName = path_;
        dialog->exetype = mode;
        dialog->kno = kno;
        // The path is handed over only when all four levels are given; a level that is not wanted
        // is passed as an empty string. All fields have to be set before show, which opens the
        // dialog on them.
        if (path.size() == 4) {
            dialog->InitDBunrui = path[0];
            dialog->InitTBunrui = path[1];
            dialog->InitSBunrui = path[2];
            dialog->InitABunrui = path[3];
        }
        dialog->show();
        dialog->activateWindow();
        QApplication::processEvents();
        return dialog;
    }

    static void click(QListWidget& list, int row)
    {
        // A mouse click at the middle of the row goes through the list's own event handling, as a
        // user's click does. The row has to be laid out already, which the event pass in open()
        // sees to.
        const QRect r = list.visualItemRect(list.item(row));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, r.center());
    }
};

TEST_F(HyoSel, OpensOnThePathWithTheTableChosen)
{
    // The path leads to a level with two tables, and kno 3 picks the second of them, so a dialog
    // that merely took the first row would fail here.
    auto d = open(2, {"土工", "掘削", "バックホウ", "標準"}, 3);
    EXPECT_EQ(d->windowTitle(), "条件単価選択");
    EXPECT_EQ(selected(*d->lstBunrui[0]), "土工");
    EXPECT_EQ(selected(*d->lstBunrui[1]), "掘削");
    EXPECT_EQ(selected(*d->lstBunrui[2]), "バックホウ");
    EXPECT_EQ(selected(*d->lstBunrui[3]), "標準");
    EXPECT_EQ(texts(*d->lstJKT), QStringList({"掘削：標準", "掘削：硬土"}));
    EXPECT_EQ(selected(*d->lstJKT), "掘削：硬土");
    EXPECT_EQ(d->currentLevel(), 4);

    d->cmdOK[0]->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->Status(), 1);
    EXPECT_EQ(d->kno, 3);
    EXPECT_EQ(d->HyoName, "掘削：硬土");
    EXPECT_EQ(d->SelBunrui(2), "バックホウ");
    EXPECT_EQ(messages_.count(), 0);
}

TEST_F(HyoSel, ALevelListsOnlyTheTablesFiledAtIt)
{
    auto d = open(2);
    EXPECT_EQ(texts(*d->lstBunrui[0]), QStringList({"土工", "舗装"}));
    click(*d->lstBunrui[0], 0);
    EXPECT_EQ(texts(*d->lstBunrui[1]), QStringList({"掘削", "盛土"}));
    // Only tables filed directly at the chosen level are listed: 土工 shows its general table and 掘削
    // its common one, although 標準, two levels further down, has two of its own.
    EXPECT_EQ(texts(*d->lstJKT), QStringList({"土工一般：規格Ａ"}));
    click(*d->lstBunrui[1], 0);
    EXPECT_EQ(texts(*d->lstJKT), QStringList({"掘削共通："}));
    // 人力 has no 細分類: its list below stays empty, not one blank entry.
    click(*d->lstBunrui[2], 1);
    EXPECT_EQ(texts(*d->lstBunrui[3]), QStringList());
    EXPECT_EQ(d->lblSelKosyuMei->text(), "土工／掘削／人力");
}

TEST_F(HyoSel, CancelKeepsKnoAndStillGivesThePath)
{
    auto d = open(2, {"土工", "掘削", "", ""}, 4);
    // With no table selected, Cancel leaves kno at the 4 it came with, while SelBunrui still reads
    // the two chosen levels and gives an empty string for the third.
    d->lstJKT->clearSelection();
    d->cmdOK[1]->click();
    EXPECT_EQ(d->Status(), 2);
    EXPECT_EQ(d->kno, 4);
    EXPECT_EQ(d->SelBunrui(0), "土工");
    EXPECT_EQ(d->SelBunrui(1), "掘削");
    EXPECT_EQ(d->SelBunrui(2), "");
}

TEST_F(HyoSel, ChoosingRequiresWhatTheModePicks)
{
    struct Case
    {
        qint32 mode;
        QString message;
    };
    for (const Case& c :
         {Case{2, "条件単価を選択してください"}, Case{3, "数値式表を選択してください"},
          Case{1, "工種分類を選択してください"}}) {
        auto d = open(c.mode);
        click(*d->lstBunrui[0], 0);
        // The 中分類 list becomes the current level with nothing chosen in it.
        d->ChangeCurrentKB(1);
        messages_.clear();
        d->cmdOK[0]->click();
        EXPECT_TRUE(d->isVisible()) << c.mode;
        EXPECT_EQ(messages_.lastPrompt(), c.message);
        d->cmdOK[1]->click();
    }
    auto d = open(1);
    click(*d->lstBunrui[0], 0);
    d->cmdOK[0]->click();
    EXPECT_EQ(d->Status(), 1);
    EXPECT_EQ(d->SelBunrui(0), "土工");
}

TEST_F(HyoSel, NextAndPreviousNeedASearchThatHasNotEnded)
{
    auto d = open(2);
    d->cboMojiH->setEditText("掘削");
    // Button 0 starts a search, 1 goes on and 2 goes back. Going on before a search was started
    // gives the same message as running past the last hit.
    d->cmdMojiSearchH[1]->click();
    EXPECT_EQ(messages_.lastPrompt(), "検索が終了しました");
    EXPECT_EQ(selected(*d->lstJKT), "");

    messages_.clear();
    d->cmdMojiSearchH[0]->click();
    EXPECT_EQ(messages_.count(), 0);
    EXPECT_EQ(selected(*d->lstBunrui[3]), "標準");
    EXPECT_EQ(selected(*d->lstJKT), "掘削：標準");
    // The hits come in the order 掘削：標準, 掘削：硬土, 掘削共通：, and the category lists follow each hit to
    // its place. The third step on finds no more and sets the search number to -1, after which
    // going back is refused as well.
    d->cmdMojiSearchH[1]->click();
    EXPECT_EQ(selected(*d->lstJKT), "掘削：硬土");
    d->cmdMojiSearchH[1]->click();
    EXPECT_EQ(selected(*d->lstBunrui[1]), "掘削");
    EXPECT_EQ(selected(*d->lstJKT), "掘削共通：");
    d->cmdMojiSearchH[1]->click();
    EXPECT_EQ(messages_.lastPrompt(), "検索が終了しました");
    EXPECT_EQ(d->tableSearchNumber(), -1);
    messages_.clear();
    d->cmdMojiSearchH[2]->click();
    EXPECT_EQ(messages_.lastPrompt(), "検索が終了しました");

    // A second search with its own box looks through the categories: it stops at バックホウ and leaves
    // the level below without a selection.
    d->cboMojiKB->setEditText("バック");
    d->cmdMojiSearchKB[0]->click();
    EXPECT_EQ(selected(*d->lstBunrui[2]), "バックホウ");
    EXPECT_EQ(selected(*d->lstBunrui[3]), "");
}

TEST_F(HyoSel, CodeSearchTakesCapitalsAndFindsTheTable)
{
    auto d = open(2);
    d->txtTaiouCode->setFocus();
    QTest::keyClicks(d->txtTaiouCode, "ab1");
    EXPECT_EQ(d->txtTaiouCode->text(), "AB1");
    d->cmdCodeSearch->click();
    // The code search also opens the path of the table it finds, although no category was chosen
    // before.
    EXPECT_EQ(selected(*d->lstBunrui[3]), "標準");
    EXPECT_EQ(selected(*d->lstJKT), "掘削：硬土");

    d->txtTaiouCode->setText("ZZ");
    d->cmdCodeSearch->click();
    EXPECT_EQ(messages_.lastPrompt(), "指定対応コードの条件単価がみつかりません");
    d->txtTaiouCode->clear();
    d->cmdCodeSearch->click();
    EXPECT_EQ(messages_.lastPrompt(), "対応コードを指定してください");
}

// On a Tan.jkd made before 対応コード existed the code search cannot run:
// it says so, whatever the code, rather than finding nothing, or every table
// whose column name holds the code.
// All 20 bytes of a code show in the code box, in half-width letters or
// full-width ones, at the opening size and in a wide window alike.
TEST_F(HyoSel, TheCodeBoxShowsAWholeCodeOfTwentyBytes)
{
    auto d = open(2);
    // Width 0 stands for the size the dialog opens with. The event pass after a resize lets the
    // layout settle before the box is measured.
    for (const int width : {0, 1500}) {
        if (width > 0)
            d->resize(width, d->height());
        QApplication::processEvents();
        // Both texts come to 20 bytes, one as twenty half-width letters and the other as ten
        // full-width ones. W is a wide letter, which makes this a demanding case for the box.
        for (const QString& code : {QString(20, u'W'), QString(10, u'Ｗ')}) {
            d->txtTaiouCode->setText(code);
            EXPECT_TRUE(showsWhole(*d->txtTaiouCode)) << width << ' ' << code.toStdString();
        }
    }
}

TEST_F(HyoSel, CodeSearchOnAFileWithoutTheCodeColumnSaysItCannotSearch)
{
    // The column has to go before the dialog opens the file.
    ASSERT_EQ(dropColumn(db_, "条件単価表ヘッダ", "対応コード"), QString());
    auto d = open(2);
    // The first is an ordinary code; the other two are parts of the column's own name, 対応コード, and
    // must meet the same refusal.
    for (const char* code : {"AB1", "コード", "対応"}) {
        SCOPED_TRACE(code);
        d->txtTaiouCode->clear();
        d->txtTaiouCode->setFocus();
        // Typed through the input method, as a user types kana.
        QInputMethodEvent typed;
        typed.setCommitString(QString::fromUtf8(code));
        QApplication::sendEvent(d->txtTaiouCode, &typed);
        // Makes sure that the text arrived, since an empty box would bring another message, the
        // one asking for a code.
        ASSERT_EQ(d->txtTaiouCode->text(), QString::fromUtf8(code));
        QTest::mouseClick(d->cmdCodeSearch, Qt::LeftButton);
        EXPECT_TRUE(messages_.lastPrompt().startsWith("検索できません\r\n\r\n"))
            << messages_.lastPrompt().toStdString();
        EXPECT_TRUE(messages_.lastPrompt().contains("対応コード"));
        EXPECT_EQ(messages_.lastTitle(), "コード検索");
        EXPECT_EQ(selected(*d->lstJKT), "");
    }
}

TEST_F(HyoSel, HistoriesArePushedCutAndWrittenOnClose)
{
    // The history the dialog starts from is this shared list, so it has to be filled before
    // open().
    VrkDec::gJKTWordTbl.Item = {"盛土", "掘削"};
    auto d = open(2);
    EXPECT_EQ(d->cboMojiH->count(), 2);
    const QString longText = QString(30, QChar(u'あ')) + QStringLiteral("   ");
    d->cboMojiH->lineEdit()->setFocus();
    d->cboMojiH->setEditText(longText);
    // Moving the focus to another box is what pushes the typed text onto the history. The box has
    // to have the focus first, or there would be nothing to leave.
    d->txtTaiouCode->setFocus();
    QApplication::processEvents();
    d->cboMojiH->lineEdit()->setFocus();
    d->cboMojiH->setEditText("掘削");
    d->txtTaiouCode->setFocus();
    QApplication::processEvents();
    d->cmdOK[1]->click();

    // 25 double-byte characters make 50 bytes; the old 掘削 gave way to the
    // new one at the top.
    const QStringList expected{"掘削", QString(25, QChar(u'あ')), "盛土"};
    // The steps are: 盛土, 掘削 at the start; the long text goes on top, cut to 25 characters and
    // without its trailing spaces; then 掘削 goes on top and its old entry at the end drops out.
    EXPECT_EQ(VrkDec::gJKTWordTbl.Item, expected);
    TblList stored;
    QString description;
    // Read back from the file as well, because the list in memory alone would not show that
    // closing wrote it.
    ASSERT_EQ(VrkTblFileIO::TblListIO(VrkTblFileIO::ModeRead, 14, stored, description), 0);
    EXPECT_EQ(stored.Item, expected);
}

TEST_F(HyoSel, PlacementComesBackWhereItWasLeft)
{
    {
        auto d = open(2);
        d->move(40, 30);
        d->resize(d->width() + 60, d->height() + 40);
        QApplication::processEvents();
        // Closing stores the placement. The block then destroys this dialog before the second one
        // opens.
        d->cmdOK[1]->click();
    }
    VrkIniFileIO::WindowRect stored;
    ASSERT_TRUE(VrkIniFileIO::WindowSize(VrkIniFileIO::ModeRead, stored, 1));
    EXPECT_GT(stored.Height, 0);
    auto d = open(2);
    VrkIniFileIO::WindowRect again;
    // The second dialog is closed without being moved or resized, so what it stores is the size it
    // restored. Equal numbers show that a round of opening and closing adds nothing to the size.
    d->cmdOK[1]->click();
    ASSERT_TRUE(VrkIniFileIO::WindowSize(VrkIniFileIO::ModeRead, again, 1));
    EXPECT_EQ(again.Width, stored.Width);
    EXPECT_EQ(again.Height, stored.Height);
}

TEST_F(HyoSel, TheSelectorStandsStillOverTenMaximisedClosings)
{
    // The first function runs one whole visit, opening the dialog, handing it over while it is
    // open and then cancelling; the second reads the size that visit stored. Both use window
    // number 1, as the test above does.
    onscreen::expectStandsStillOverMaximisedClosings(
        {[this](const std::function<void(QWidget*)>& whileOpen) {
             auto d = open(2);
             whileOpen(d.get());
             d->cmdOK[1]->click();
         },
         [] {
             return storedWindowSize(1);
         }});
}

TEST_F(HyoSel, TheCloseBoxIsRefusedAndEscCancels)
{
    auto d = open(2, {"土工", "", "", ""}, 1);
    // A plain close() leaves the dialog open; Escape ends it with the status of Cancel, 2.
    d->close();
    EXPECT_TRUE(d->isVisible());
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->Status(), 2);
}

} // namespace

namespace {

TEST_F(HyoSel, OpensOnTheShippedSample)
{
    const QString shipped = QStringLiteral(VRK_SHIPPED_CORVAN);
    // The dialog works on a copy in the work folder, so whatever it does to the file does not
    // touch the shipped sample.
    const QString copy = state_.folders().workDir() + QStringLiteral("/shipped.jkd");
    ASSERT_TRUE(QFile::copy(shipped, copy)) << shipped.toStdString();
    frmJktHyoSel d;
    d.JktDBName = copy;
    d.exetype = 2;
    d.show();
    QApplication::processEvents();
    // Has to stop the test when the list is empty, since the click below takes item 0 and would
    // have no item to work on.
    ASSERT_GT(d.lstBunrui[0]->count(), 0);
    HyoSel::click(*d.lstBunrui[0], 0);
    // The first category may hold further categories, tables of its own or both, so the two counts
    // are added and only their sum has to be above zero.
    EXPECT_GT(d.lstBunrui[1]->count() + d.lstJKT->count(), 0);
    holdForLook(d);
    d.cmdOK_Click(1);
}

} // namespace
