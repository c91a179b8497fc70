#include "EditorFixture.h"
#include "FormTesting.h"
#include "GridMending.h"
#include "ModalMessages.h"
#include "apps/Quillet/editor/frmJKTEdit.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

// A namespace of its own: the sources of a unity batch share one anonymous
// namespace.
namespace quilleteditormend {

using namespace gridmending;

class QuilletEditorGridMend : public EditorFixture
{};

// 諸雑費率 that is no number ("-", ".") is named and kept as typed; the caret stays in
// it, where the rate typed next is taken. It went to the next row's code,
// where nothing typed is taken.
TEST_F(QuilletEditorGridMend, ARateIsMendedInItsCell)
{
    ModalMessages messages;
    frmJKTEdit window;
    ASSERT_EQ(window.open(request(3, 2)), 0);
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(window));
    const char* refusal = "2行目の諸雑費率が数値ではありません";
    expectTheMendsLandInTheRefusedCell(*window.ssT, messages, 7, 2,
                                       {{Tab, "-", refusal, "10", "10"},
                                        {ShiftTab, ".", refusal, "12.5", "12.5"},
                                        {Down, "-.", refusal, "5", "5"}});
}

// A 諸雑費率 refused as a command's button takes the focus from its cell
// stops what that click was to do: no row dialog, no question, no move, no
// method-condition dialog, no close. The keyboard is back in the cell, where
// the rate typed next mends it. Each went on with the rate refused.
TEST_F(QuilletEditorGridMend, AClickThatRefusesARateDoesNothingElse)
{
    ModalMessages messages;
    frmJKTEdit window;
    ASSERT_EQ(window.open(request(3, 2)), 0);
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(window));
    Grid& grid = *window.ssT;
    ASSERT_GE(grid.maxRows(), 3);
    // Any dialog a command opens is named and closed.
    QStringList opened;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog != &window && !qobject_cast<QMessageBox*>(dialog)) {
            opened << dialog->windowTitle();
            dialog->reject();
        }
    });
    watch.start(5);
    const struct
    {
        const char* name;
        QPushButton* button;
    } clicks[] = {{"追加", window.cmdT[0]},          {"修正", window.cmdT[2]},
                  {"削除", window.cmdT[3]},          {"↓", window.cmdT[5]},
                  {"設定変更", window.cmdKohoJoken}, {"閉じる", window.cmdClose}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.name);
        click(grid, 7, 2);
        const QList<QStringList> before = textsOf(grid);
        type(QStringLiteral("-"));
        messages.clear();
        QTest::mouseClick(c.button, Qt::LeftButton);
        ModalMessages::settle();
        EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
        EXPECT_EQ(messages.lastPrompt(), u"2行目の諸雑費率が数値ではありません");
        EXPECT_EQ(opened, QStringList());
        EXPECT_TRUE(window.isVisible());
        QList<QStringList> after = textsOf(grid);
        EXPECT_EQ(after[1][6], u"-") << "kept as typed";
        after[1][6] = before[1][6];
        EXPECT_EQ(after, before);
        EXPECT_EQ(grid.activeRow(), 2);
        EXPECT_EQ(grid.activeCol(), 7);
        EXPECT_TRUE(keyboardInGrid(grid))
            << "the keyboard is in " << keyboardHolder().toStdString();
        type(QStringLiteral("10"));
        leave(Enter);
        EXPECT_EQ(grid.text(7, 2), u"10");
        opened.clear();
    }
}

// The options menu's 基本運転単価表 and 損料算定表 take the 諸雑費率 being
// typed first, as a click on a button takes it: one refused is named before
// either list opens, and the caret and the keyboard stay in the cell, where
// the rate typed next mends it. The list opened over the editor, which
// refused the rate from under it.
TEST_F(QuilletEditorGridMend, AMenuListTakesTheRateBeingTypedFirst)
{
    ModalMessages messages;
    QStringList opened;
    QuilletWindows::Openers& openers = QuilletWindows::openers();
    openers.kihonUnten = [&opened](QWidget*, QuilletContext&) {
        opened << QStringLiteral("unten");
    };
    openers.sonryo = [&opened](QWidget*, QuilletContext&) {
        opened << QStringLiteral("sonryo");
    };
    const struct Restore
    {
        QuilletWindows::Openers& openers;
        ~Restore()
        {
            openers.kihonUnten = nullptr;
            openers.sonryo = nullptr;
        }
    } restore{openers};
    frmJKTEdit window;
    ASSERT_EQ(window.open(request(3, 2)), 0);
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(window));
    Grid& grid = *window.ssT;
    for (QAction* list : {window.mnuUnten, window.mnuSonryo}) {
        SCOPED_TRACE(list->text().toStdString());
        ASSERT_TRUE(list->isEnabled());
        opened.clear();
        messages.clear();
        click(grid, 7, 2);
        type(QStringLiteral("-"));
        list->trigger();
        ModalMessages::settle();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.lastPrompt(), u"2行目の諸雑費率が数値ではありません");
        EXPECT_EQ(opened, QStringList());
        EXPECT_EQ(grid.activeRow(), 2);
        EXPECT_EQ(grid.activeCol(), 7);
        EXPECT_TRUE(keyboardInGrid(grid))
            << "the keyboard is in " << keyboardHolder().toStdString();

        type(QStringLiteral("10"));
        list->trigger();
        ModalMessages::settle();
        EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
        EXPECT_EQ(grid.text(7, 2), u"10");
        EXPECT_EQ(opened.size(), 1);
    }
}

// 変数設定表 turned to, by a click on its tab or the wheel over the tabs,
// while 諸雑費率 holds what it refuses: the tab bar takes no focus, but the
// page it turns takes the keyboard from the cell, which refuses once. The
// page comes back, with the caret and the keyboard in the cell, where the
// rate typed next mends it. 変数設定表 stayed in front, the keyboard with
// it, and the rate typed next went nowhere.
TEST_F(QuilletEditorGridMend, ATurnToTheOtherTabThatRefusesARateKeepsItsPage)
{
    ModalMessages messages;
    frmJKTEdit window;
    ASSERT_EQ(window.open(request(3, 2)), 0);
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(window));
    QTabBar* tabs = window.tabH->tabBar();
    const QPoint variables = tabs->tabRect(1).center();
    const struct
    {
        const char* name;
        std::function<void()> turn;
    } turns[] = {
        {"a click on the tab",
         [&] {
             QTest::mouseClick(tabs, Qt::LeftButton, {}, variables);
         }},
        {"the wheel over the tabs",
         [&] {
             formtesting::turnWheel(tabs);
         }},
    };
    for (const auto& t : turns) {
        SCOPED_TRACE(t.name);
        expectTheMendLandsInTheCellRefusedBy(
            *window.ssT, messages, 7, 2,
            [&] {
                t.turn();
                ModalMessages::settle();
            },
            Enter, QStringLiteral("-"), QStringLiteral("2行目の諸雑費率が数値ではありません"),
            QStringLiteral("10"), QStringLiteral("10"));
        EXPECT_EQ(window.tabH->currentIndex(), 0);
    }
    // Nothing refused, the tab turns at the first click.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, variables);
    EXPECT_EQ(window.tabH->currentIndex(), 1);
}

} // namespace quilleteditormend
