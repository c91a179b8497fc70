/*
 * Runs the program's windows against a scratch Tan.jkd: the wage ratios, the code change, the
 * class name, the name refresh and the main window with its lists, menus and histories. Some tests
 * call the click handlers directly, others send real keys and mouse clicks where focus or an open
 * cell editor matters. Answers are queued in ScriptedMessages before the action that asks, and
 * results are read from the window, from the database through db_ and from the files written on
 * closing. The last tests cover text cuts, search histories, folder picking and long names in the
 * grid.
 */
#include "apps/Quillet/app/QuilletWindows.h"

#include "CorvanFixture.h"
#include "CutTexts.h"
#include "FieldLimits.h"
#include "FormTesting.h"
#include "MouseTesting.h"
#include "OnScreen.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "apps/Quillet/app/JKTEditCom2.h"
#include "apps/Quillet/app/QuilletContext.h"
#include "apps/Quillet/app/frmJKTChangeCode.h"
#include "apps/Quillet/app/frmJktKBMeisyoInput.h"
#include "apps/Quillet/app/frmJktMain.h"
#include "apps/Quillet/app/frmTankaMeiSyutoku.h"
#include "apps/Quillet/app/frmWarimasi.h"
#include "base/core/VrkDBIO.h"
#include "base/ui/HistoryBox.h"
#include "conditional/core/CorvanSub.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/SuchisikiDlg.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ScriptedPickers.h"
#include "tests/job/core/StoredWindowSize.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// The program's window slots (the tests' fixture has the namespace's name).
static QuilletWindows::Openers& windowSlots()
{
    return QuilletWindows::openers();
}

namespace {

// The database is created before the classification is loaded, and a test builds its window after
// both.
class QuilletWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        JKTEditCom::CurCorvanFol = state_.folders().workDir();
        QString error;
        db_ = CorvanFixture::make(
            JKTEditCom::CurCorvanFol + QStringLiteral("/Tan.jkd"),
            {QStringLiteral("Tan.jkd.sql"), QStringLiteral("Tan.jkd.sample.sql")},
            VrkDBIO::SharedPassword(), error);
        ASSERT_TRUE(db_.isOpen()) << error.toStdString();
        CorvanSub::LoadKosyuBunrui();
    }

    // Gives one text of the form code=ratio for each stored row, in table order, so grid row n is
    // entry n - 1. ifnull is needed because joining NULL with || makes the whole text NULL, and
    // the code would be lost too.
    QStringList ratios()
    {
        QStringList list;
        auto q =
            db_.prepare(QStringLiteral("SELECT 単価コード || '=' || ifnull(割増対象賃金比, '') "
                                       "FROM 割増対象賃金比 ORDER BY rowid"));
        while (q && q->next())
            list << q->text(0);
        return list;
    }

    ProgramState state_;
    db::Database db_;
};

TEST_F(QuilletWindows, WageRatiosAreEditedInTheirColumnAndSavedOnClose)
{
    const QStringList before = ratios();
    ASSERT_GE(before.size(), 2);
    ScriptedMessages messages;
    {
        frmWarimasi window;
        EXPECT_EQ(window.ss->maxRows(), before.size());
        // Not a number: refused in the cell, the old value back.
        window.ss->setText(3, 1, QStringLiteral("abc"));
        // The arguments are column, then row. Column 1 holds the code, 2 the trade name and 3 the
        // ratio, the one edited here.
        window.ss_Change(3, 1);
        EXPECT_TRUE(messages.lastPrompt().startsWith(
            QStringLiteral("割増対象賃金比には数値を入力してください\r\n\r\n単価コード = ")));
        EXPECT_FALSE(window.isChanged());
        window.ss->setText(3, 1, QStringLiteral("0.25"));
        window.ss_Change(3, 1);
        EXPECT_TRUE(window.isChanged());
        messages.answer(vbCancel);
        window.cmdClose_Click();
        EXPECT_EQ(window.result(), 0) << "Cancel keeps the window open";
        // A failing save is reported and keeps the edits.
        ASSERT_TRUE(
            db_.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON 割増対象賃金比 "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"))
                .ok());
        messages.answer(vbYes);
        window.cmdClose_Click();
        EXPECT_TRUE(
            messages.lastPrompt().startsWith(QStringLiteral("データを保存できませんでした")));
        EXPECT_EQ(window.result(), 0);
        // The trigger stops inserts alone. Unchanged rows therefore show that whatever the save
        // did before its first insert was undone as well.
        EXPECT_EQ(ratios(), before);
        ASSERT_TRUE(db_.execute(QStringLiteral("DROP TRIGGER refuse")).ok());
        // The edits outlived the failed save, so answering Yes again is enough to store them.
        messages.answer(vbYes);
        window.cmdClose_Click();
        EXPECT_EQ(window.result(), int(QDialog::Accepted));
    }
    QStringList expected = before;
    // The code before the equals sign stays, and just the ratio of the first row is replaced; the
    // other rows must come back untouched.
    expected[0] = expected[0].section(u'=', 0, 0) + QStringLiteral("=0.25");
    EXPECT_EQ(ratios(), expected);

    frmWarimasi again;
    EXPECT_EQ(again.ss->text(3, 1), QStringLiteral("0.25"));
    // Counted before closing, since the earlier questions are still in the same message record.
    const int shown = int(messages.count());
    again.cmdClose_Click();
    EXPECT_EQ(messages.count(), shown) << "without changes the window closes at once";
}

// A ratio typed outside 0 to 1, or no number, is refused in its cell,
// naming the row, and the cell shows its ratio again: stored, it would stop
// every surcharged build. The ends of the range are taken.
TEST_F(QuilletWindows, WageRatioWindowRefusesARatioOutsideZeroToOneNamingTheRow)
{
    ScriptedMessages messages;
    frmWarimasi window;
    window.show();
    ASSERT_GE(window.ss->maxRows(), 2);
    const QString code = window.ss->text(1, 2);
    const QString name = window.ss->text(2, 2);
    const QString was = window.ss->text(3, 2);
    // Goes the way of a user: F2 opens the cell's editor, the text replaces what was selected and
    // Return hands it to the grid, so the check runs by itself instead of being called.
    const auto type = [&window](const QString& text) {
        window.ss->setActiveCell(3, 2);
        window.ss->setFocus();
        QTest::keyClick(window.ss, Qt::Key_F2);
        auto* box = qobject_cast<QLineEdit*>(window.ss->activeEditor());
        ASSERT_TRUE(box);
        box->selectAll();
        // Typing replaces the selected ratio, but an empty text types nothing, so the selection
        // has to be removed with the Delete key.
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        formtesting::typeText(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    };
    // A text that is no number and a number out of range get different reasons: 0.8円 fails as a
    // number, while 1e20 is one and fails on the range.
    const struct
    {
        const char* typed;
        const char* why;
    } refused[] = {{"-0.5", "割増対象賃金比が範囲外です（0～1）"},
                   {"1.5", "割増対象賃金比が範囲外です（0～1）"},
                   {"0.8円", "割増対象賃金比には数値を入力してください"},
                   {"1e20", "割増対象賃金比が範囲外です（0～1）"},
                   // Emptied, it was read as 1, the whole wage.
                   {"", "割増対象賃金比を入力して下さい"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed);
        messages.clear();
        type(QString::fromUtf8(r.typed));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(r.why) +
                                             QStringLiteral("\r\n\r\n単価コード = ") + code + u' ' +
                                             name);
        EXPECT_EQ(window.ss->text(3, 2), was);
        EXPECT_FALSE(window.isChanged());
    }
    // Full-width digits are taken too, and the cell keeps them as typed instead of turning them
    // into 0.75.
    for (const char* typed : {"0", "1", "0.25", "０．７５"}) {
        SCOPED_TRACE(typed);
        messages.clear();
        type(QString::fromUtf8(typed));
        EXPECT_EQ(messages.count(), 0);
        EXPECT_EQ(window.ss->text(3, 2), QString::fromUtf8(typed));
        EXPECT_TRUE(window.isChanged());
    }
    // A ratio still being typed when 閉じる is pressed is checked and taken.
    window.ss->setActiveCell(3, 2);
    window.ss->setFocus();
    QTest::keyClick(window.ss, Qt::Key_F2);
    auto* box = qobject_cast<QLineEdit*>(window.ss->activeEditor());
    ASSERT_TRUE(box);
    box->selectAll();
    formtesting::typeText(box, QStringLiteral("0.5"));
    // No Return has been sent, so the editor is still open here, and the close itself has to take
    // 0.5 from it before it asks about saving.
    messages.answer(vbYes);
    window.cmdClose_Click();
    EXPECT_EQ(window.result(), int(QDialog::Accepted));
    // Entry 1 is grid row 2, the row edited throughout this test.
    EXPECT_EQ(ratios().at(1).section(u'=', 1), QStringLiteral("0.5"));
}

// The close box and Esc leave as 閉じる does, the ratio still being typed
// included: asked about, stored on はい, kept open on キャンセル.
TEST_F(QuilletWindows, WageRatioWindowsCloseBoxAndEscAskAboutTheRatioBeingTyped)
{
    ScriptedMessages messages;
    // Types a ratio into the first row, leaves its editor open and then goes out by the given way.
    // The result tells whether the window is still visible.
    const auto typeAndLeaveBy = [&messages](const QString& text, int answer, auto leave) {
        frmWarimasi window;
        window.show();
        window.ss->setActiveCell(3, 1);
        window.ss->setFocus();
        QTest::keyClick(window.ss, Qt::Key_F2);
        auto* box = qobject_cast<QLineEdit*>(window.ss->activeEditor());
        EXPECT_TRUE(box);
        // A plain check with a return, because ASSERT_TRUE can be used just in functions that
        // return nothing.
        if (!box)
            return false;
        box->selectAll();
        formtesting::typeText(box, text);
        messages.clear();
        messages.answer(answer);
        leave(window);
        EXPECT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.lastPrompt().startsWith(QStringLiteral("データを保存しますか")));
        return window.isVisible();
    };
    // Each call opens a window of its own, so the ratio has to be typed again after the cancelled
    // close.
    EXPECT_TRUE(
        typeAndLeaveBy(QStringLiteral("0.75"), vbCancel, [](frmWarimasi& w) { w.close(); }));
    EXPECT_FALSE(typeAndLeaveBy(QStringLiteral("0.75"), vbYes, [](frmWarimasi& w) { w.close(); }));
    EXPECT_EQ(ratios().at(0).section(u'=', 1), QStringLiteral("0.75"));
    EXPECT_FALSE(typeAndLeaveBy(QStringLiteral("0.5"), vbYes,
                                [](frmWarimasi& w) { QTest::keyClick(&w, Qt::Key_Escape); }));
    EXPECT_EQ(ratios().at(0).section(u'=', 1), QStringLiteral("0.5"));
}

TEST_F(QuilletWindows, CodeChangeTakesCapitalsAndStaysOpen)
{
    ScriptedMessages messages;
    frmJKTChangeCode dialog(1, QStringLiteral("qa00000010"));
    EXPECT_EQ(dialog.txtOldCode->text(), QStringLiteral("QA00000010"));
    dialog.txtNewCode->clear();
    // Small letters become capitals while they are typed, just as the code handed to the
    // constructor did.
    QTest::keyClicks(dialog.txtNewCode, QStringLiteral("qa99"));
    EXPECT_EQ(dialog.txtNewCode->text(), QStringLiteral("QA99"));
    messages.answer(vbYes);
    dialog.cmdExec_Click();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("コードは 7 桁以上で指定して下さい"));
    // status() is 7 as long as no change has been carried out and 6 after a successful one, the
    // numbers of vbNo and vbYes.
    EXPECT_EQ(dialog.status(), 7);
    // The refused box has its text selected; the user goes to its end.
    dialog.txtNewCode->end(false);
    // With the selection gone the digits are added to QA99, which gives QA9912345: nine
    // characters, above the minimum of seven that the four refused before did not reach.
    QTest::keyClicks(dialog.txtNewCode, QStringLiteral("12345"));
    messages.answer(vbNo);
    dialog.cmdExec_Click();
    EXPECT_EQ(dialog.status(), 7) << "No asks nothing further";
    messages.answer(vbYes);
    dialog.cmdExec_Click();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("正常に終了しました"));
    EXPECT_EQ(dialog.status(), 6);
    // Asked of the database itself: one row carries the new code, so the change was stored and not
    // just reported.
    auto q = db_.prepare(
        QStringLiteral("SELECT count(*) FROM 基本運転タイトル WHERE 基本運転コード = 'QA9912345'"));
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->integer(0), 1);
}

TEST_F(QuilletWindows, ClassNameDialogRefusesEmptyAndRepeatedNames)
{
    // The title is made from the request: level 2 gives 中分類 and exetype 0 gives 新規作成.
    JktMainController::NameRequest request;
    request.exetype = 0;
    request.level = 2;
    request.d = QStringLiteral("土工");
    request.siblings = {QStringLiteral("掘削工"), QStringLiteral("ABC")};
    frmJktKBMeisyoInput dialog(request);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("中分類 新規作成"));
    ScriptedMessages messages;
    const struct
    {
        const char* typed;
        const char* refusal;
    } cases[] = {{"  ", "名称を入力してください"},
                 {"abc", "指定された名称は既に存在します"},
                 {"ＡＢＣ", "指定された名称は既に存在します"}};
    // One dialog takes all the names in turn, so a refusal must leave it usable with status 2.
    // Blanks alone count as empty, and names are compared without regard to case or width, so both
    // abc and ＡＢＣ clash with ABC.
    for (const auto& c : cases) {
        dialog.txtMeisyo->setText(QString::fromUtf8(c.typed));
        dialog.cmdOK_Click();
        EXPECT_EQ(messages.lastPrompt(), QString::fromUtf8(c.refusal)) << c.typed;
        EXPECT_EQ(messages.lastTitle(), dialog.windowTitle());
        EXPECT_EQ(dialog.status(), 2);
    }
    dialog.txtMeisyo->setText(QStringLiteral(" 法面工 "));
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.status(), 1);
    // The blanks around the name are removed before it is handed back.
    EXPECT_EQ(dialog.meisyo(), QStringLiteral("法面工"));
}

TEST_F(QuilletWindows, NameRefreshWindowRunsOnShowAndCloses)
{
    const QString work = state_.folders().workDir();
    QString error;
    ASSERT_TRUE(CorvanFixture::makeShipped(work + QStringLiteral("/Tan.std"),
                                           {QStringLiteral("unitprice/Tan.std.sql")},
                                           VrkDBIO::SharedPassword(), error)
                    .isOpen());
    ASSERT_TRUE(CorvanFixture::makeShipped(work + QStringLiteral("/Tan.ktd"),
                                           {QStringLiteral("unitprice/Tan.ktd.sql")},
                                           VrkDBIO::SharedPassword(), error)
                    .isOpen());
    ScriptedMessages messages;
    // All three folders are the work folder, which by now holds Tan.jkd from the fixture as well
    // as Tan.std and Tan.ktd.
    frmTankaMeiSyutoku window({work, work, work});
    // Nobody presses anything here: the work starts when the window is shown, and the window
    // closes by itself, or exec() would not return.
    window.exec();
    EXPECT_EQ(window.outcome().code, -1);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("正常終了しました"));
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("単価名称一括再取得"));
}

TEST_F(QuilletWindows, MainWindowShowsTheClassAndStoresHistoriesAtTheEnd)
{
    QuilletContext context;
    // One known word at the start explains the counts below: the class box opens with one entry
    // and holds two after a new word is typed.
    context.kosWord.Item = {QStringLiteral("掘削")};
    context.jktWord.Item.clear();
    {
        frmJktMain window(context);
        ASSERT_EQ(window.lstBunrui[0]->count(), 3);
        EXPECT_EQ(window.lstBunrui[0]->palette().color(QPalette::Base), QColor(255, 255, 191));
        EXPECT_EQ(window.cboMojiKB->count(), 1);
        // These commands need windows that nobody has installed at this point, so they are
        // disabled and say why in their tooltip. Command 3 needs none and stays enabled.
        for (int i : {0, 1, 2, 4, 5, 6}) {
            EXPECT_FALSE(window.cmd[std::size_t(i)]->isEnabled()) << i;
            EXPECT_EQ(window.cmd[std::size_t(i)]->toolTip(),
                      QStringLiteral("この機能はまだ使用できません。"));
        }
        EXPECT_TRUE(window.cmd[3]->isEnabled());
        window.show();
        // Changing the current row is enough to reach the controller, as the level and the table
        // lists checked below show.
        window.lstBunrui[0]->setCurrentRow(0);
        window.lstBunrui[1]->setCurrentRow(0);
        EXPECT_EQ(window.controller().currentLevel, 2);
        EXPECT_EQ(window.lstBunrui[1]->palette().color(QPalette::Base), QColor(179, 255, 179));
        ASSERT_EQ(window.lstJKT[0]->count(), 1);
        EXPECT_EQ(window.lstJKT[0]->item(0)->text(), QStringLiteral("掘削：バックホウ"));
        EXPECT_EQ(window.lstJKT[1]->item(0)->text(), QStringLiteral("掘削 日当たり施工量"));
        EXPECT_GE(window.minimumWidth(), 900);

        // A word typed into the class search box: Enter moves on, and the
        // word joins the box's list and its history as the box is left.
        window.activateWindow();
        // A widget has the keyboard focus only in an active window, so the hasFocus() check below
        // would mean nothing without this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.cboMojiKB->setFocus(Qt::MouseFocusReason);
        formtesting::typeText(window.cboMojiKB, QStringLiteral("運搬"));
        QTest::keyClick(window.cboMojiKB, Qt::Key_Return);
        EXPECT_FALSE(window.cboMojiKB->hasFocus());
        ASSERT_EQ(window.cboMojiKB->count(), 2);
        // The latest word goes to the top and pushes 掘削 down, in the box and in the context alike.
        EXPECT_EQ(window.cboMojiKB->itemText(0), QStringLiteral("運搬"));
        EXPECT_EQ(context.kosWord.Item, (QStringList{"運搬", "掘削"}));
        // The table box is still being typed into when the window closes.
        window.cboMojiH->setFocus(Qt::MouseFocusReason);
        formtesting::typeText(window.cboMojiH, QStringLiteral("バックホウ"));
        window.close();
    }
    // The window is gone by now; the histories live on in the context, which the window was given
    // by reference.
    EXPECT_EQ(context.kosWord.Item, (QStringList{"運搬", "掘削"}));
    EXPECT_EQ(context.jktWord.Item, QStringList{"バックホウ"});
    const QByteArray file =
        TestFolders::readFile(state_.clientDir() + QStringLiteral("/KosWord.tb"));
    EXPECT_EQ(file.count('\n'), 2) << file.toStdString();
    // Five characters of two bytes each make 10, and a line end of two bytes makes 12.
    EXPECT_EQ(TestFolders::readFile(state_.clientDir() + QStringLiteral("/JKTWord.tb")).size(), 12)
        << "バックホウ in code page 932 and its line end";
    VrkIniFileIO::WindowRect placement;
    // The main window stores its size under number 1 when it closes, so it can be read back here.
    ASSERT_TRUE(VrkIniFileIO::WindowSize(VrkIniFileIO::ModeRead, placement, 1));
    EXPECT_NE(placement.Height, 0);
}

// The lists' menus act on the entry the user right-clicks: the right-click
// chose nothing, so that after a click on one table a right-click on
// another and 削除 deleted the first. The entry under the pointer is chosen
// as a left click chooses it, and 削除 names the table it deletes.
TEST_F(QuilletWindows, TheListMenusActOnTheEntryRightClicked)
{
    // Files a second table under 運搬工, so that the menu has two entries to tell apart. This comes
    // before the window is built and the class selected.
    ASSERT_TRUE(db_.execute(QStringLiteral("UPDATE 条件単価表ヘッダ SET 大分類 = '土工', 中分類 = "
                                           "'運搬工', ツリー表示順 = 2 WHERE 管理番号 = 2"))
                    .ok());
    ScriptedMessages messages;
    QuilletContext context;
    frmJktMain window(context);
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(window));
    // A text that is not found fails the count, and value(0) then gives a null pointer instead of
    // reading beyond the list.
    const auto entry = [](QListWidget* list, const QString& text) {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << text.toStdString();
        return found.value(0);
    };
    const auto pointAt = [](QListWidget* list, QListWidgetItem* item) {
        // Scrolled first, as an entry out of sight has no place to click. The rectangle is in
        // viewport coordinates, which is why the clicks are sent to viewport() and not to the
        // list.
        list->scrollToItem(item);
        return list->visualItemRect(item).center();
    };
    // Each menu is answered as it opens: `act` runs on it.
    const auto rightClickAndAnswer = [&](QListWidget* list, QListWidgetItem* item,
                                         const std::function<void(QMenu*)>& act) {
        bool answered = false;
        // Queued before the click, because a menu that runs its own event loop keeps the click
        // from returning until it closes; the timer fires inside that loop.
        QTimer::singleShot(0, [&] {
            QMenu* menu = mousetesting::openMenu();
            ASSERT_NE(menu, nullptr) << "no menu opened";
            act(menu);
            answered = true;
        });
        mousetesting::rightClick(list->viewport(), pointAt(list, item));
        // Without this check a menu that never opened could pass unnoticed, since the checks in
        // the timer might not have run at all.
        EXPECT_TRUE(answered);
    };

    // 土工 chosen by a left click, 運搬工 by a right-click beside 掘削工.
    QListWidget* levels = window.lstBunrui[0];
    QListWidget* kinds = window.lstBunrui[1];
    mousetesting::click(levels->viewport(), pointAt(levels, entry(levels, QStringLiteral("土工"))));
    mousetesting::click(kinds->viewport(), pointAt(kinds, entry(kinds, QStringLiteral("掘削工"))));
    rightClickAndAnswer(kinds, entry(kinds, QStringLiteral("運搬工")),
                        [](QMenu* menu) { menu->close(); });
    // The menu was closed without choosing anything, so the right-click alone has moved the
    // selection from 掘削工 to 運搬工.
    EXPECT_EQ(kinds->currentItem()->text(), QStringLiteral("運搬工"));
    EXPECT_EQ(window.controller().currentLevel, 2);

    QListWidget* tables = window.lstJKT[0];
    ASSERT_EQ(tables->count(), 2);
    // Copied as texts, since the entry for the second table is gone once it has been deleted.
    const QString first = tables->item(0)->text();
    const QString second = tables->item(1)->text();
    mousetesting::click(tables->viewport(), pointAt(tables, tables->item(0)));
    // Queued before the menu opens, because the question comes up while the right-click is still
    // being handled.
    messages.answer(vbOK);
    rightClickAndAnswer(tables, tables->item(1), [](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("削除(&D)"))
                mousetesting::choose(action);
        }
    });
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("指定された条件単価を削除します\r\n（") +
                                         second + QStringLiteral("）"));
    // The left click had chosen the first table, so its survival shows that the deletion followed
    // the right-click.
    ASSERT_EQ(tables->count(), 1);
    EXPECT_EQ(tables->item(0)->text(), first);
    window.close();
}

TEST_F(QuilletWindows, TheMainWindowStandsStillOverTenMaximisedClosings)
{
    QuilletContext context;
    // The first function opens a window, lends it to the check and closes it, which stores its
    // size; the second reads back the size kept under number 1. A window that grew or shrank at
    // each closing would show up over the repeated rounds.
    onscreen::expectStandsStillOverMaximisedClosings(
        {[&context](const std::function<void(QWidget*)>& whileOpen) {
             frmJktMain window(context);
             window.show();
             whileOpen(&window);
             window.close();
         },
         [] {
             return storedWindowSize(1);
         }});
}

// The two lists of the Options menu stay unavailable until their windows
// are installed, and then open over the program's state.
TEST_F(QuilletWindows, OptionListsOpenThroughTheirSlots)
{
    QuilletContext context;
    {
        frmJktMain window(context);
        EXPECT_FALSE(window.mnuUnten->isEnabled());
        EXPECT_EQ(window.mnuSonryo->toolTip(), QStringLiteral("この機能はまだ使用できません。"));
    }
    auto& openers = windowSlots();
    QStringList opened;
    openers.kihonUnten = [&opened, &context](QWidget*, QuilletContext& c) {
        EXPECT_EQ(&c, &context);
        EXPECT_FALSE(c.untenSelectMode);
        opened << QStringLiteral("unten");
    };
    openers.sonryo = [&opened](QWidget*, QuilletContext&) {
        opened << QStringLiteral("sonryo");
    };
    {
        // Set on purpose: opening the list from the menu has to switch the select mode off first,
        // which the slot above checks on the very context it is handed.
        context.untenSelectMode = true;
        frmJktMain window(context);
        ASSERT_TRUE(window.mnuUnten->isEnabled());
        window.mnuUnten->trigger();
        window.mnuSonryo->trigger();
    }
    // The slots outlive this test while the functions in them refer to its local variables, so
    // they are emptied before those go.
    openers.kihonUnten = nullptr;
    openers.sonryo = nullptr;
    EXPECT_EQ(opened, (QStringList{"unten", "sonryo"}));
}

TEST(JKTEditCom2, ByteCutsAndHistories)
{
    // In code page 932 the text is 49 bytes plus two for 漢, 51 in all. A cut at 50 would split the
    // last character, so it is dropped whole and 49 bytes remain.
    const QString text = QString(49, u'a') + QStringLiteral("漢");
    EXPECT_EQ(JKTEditCom2::LeftByteSjis(text, 50), QString(49, u'a'));
    // Blanks at the end are removed even when the text is well within the limit.
    EXPECT_EQ(JKTEditCom2::LeftByteSjis(QStringLiteral("ab  "), 50), QStringLiteral("ab"));

    QComboBox box;
    box.setEditable(true);
    for (int i = 0; i < 50; ++i)
        box.addItem(QString::number(i));
    // A word already in the list moves to the top instead of being repeated: 0 to 6 slide down to
    // places 1 to 7, 8 stays at place 8 and the count stays 50.
    JKTEditCom2::AddSearchHistory(QStringLiteral("7"), &box, 50);
    EXPECT_EQ(box.count(), 50);
    EXPECT_EQ(box.itemText(0), QStringLiteral("7"));
    EXPECT_EQ(box.itemText(8), QStringLiteral("8"));
    // The list is full and now ends in 48, 49. A new word pushes 49 out, which leaves 48 at place
    // 49.
    JKTEditCom2::AddSearchHistory(QStringLiteral("new"), &box, 50);
    EXPECT_EQ(box.count(), 50);
    EXPECT_EQ(box.itemText(0), QStringLiteral("new"));
    EXPECT_EQ(box.itemText(49), QStringLiteral("48")) << "the oldest entry went";
    // An empty word is not recorded, so the top entry stays.
    JKTEditCom2::AddSearchHistory(QString(), &box, 50);
    EXPECT_EQ(box.itemText(0), QStringLiteral("new"));

    // The answers are used in order, and the empty one stands for a cancelled picker.
    ui::ScriptedPickers pickers;
    pickers.answer(QStringLiteral("/data/kojis"));
    pickers.answer(QString());
    QString folder = QStringLiteral("unchanged");
    EXPECT_EQ(JKTEditCom2::BrowseFolder(nullptr, QStringLiteral("フォルダ"), folder), 0);
    // A slash is added to the folder picked, so a file name can be appended directly.
    EXPECT_EQ(folder, QStringLiteral("/data/kojis/"));
    EXPECT_EQ(pickers.lastRequest().title, QStringLiteral("フォルダ"));
    // Cancelling returns 1 and leaves the folder as it was before the call.
    EXPECT_EQ(JKTEditCom2::BrowseFolder(nullptr, QStringLiteral("フォルダ"), folder), 1);
    EXPECT_EQ(folder, QStringLiteral("/data/kojis/"));
}

// The program carries the shared value dialog of numeric formula tables, so
// picking and entering their cells does not end in "not available".
TEST(QuilletDialogs, TheNumericTableValueDialogIsInPlace)
{
    // Nothing in this test installs the slot; it has to be filled already when the test begins. It
    // is just tested here, not called.
    EXPECT_TRUE(static_cast<bool>(Suchisiki::Dialogs().value));
}

} // namespace

namespace {

// Trades named at the 50 bytes their field holds: the codes and the ratios
// the user types stay whole and in view, the names giving way.
TEST_F(QuilletWindows, AtTheFieldsLimitsTheWageRatiosStayWholeInView)
{
    // Gives the long name to all rows at once, before the window reads them.
    ASSERT_TRUE(db_.execute(QStringLiteral("UPDATE 割増対象賃金比 SET 職種名称 = ?1"),
                            {fieldlimits::name()})
                    .ok());
    frmWarimasi window;
    window.show();
    // Lets the pending layout and painting finish, as the checks below depend on the final column
    // widths.
    QApplication::processEvents();
    ASSERT_GT(window.ss->maxRows(), 0);
    ASSERT_EQ(window.ss->text(2, 1), fieldlimits::name());
    EXPECT_EQ(cuttexts::outOfView(*window.ss), QStringList());
    // The cut-off check covers just the codes and the ratios, columns 1 and 3. The names in column
    // 2 may be cut, provided the tooltip gives them in full.
    EXPECT_EQ(cuttexts::inGrid(*window.ss, {1, 3}), QStringList());
    EXPECT_EQ(cuttexts::tooltipOf(*window.ss, 2, 1), fieldlimits::name());
    window.close();
}

} // namespace
