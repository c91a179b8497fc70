#include "platform/ui/CommandLeaving.h"

#include "FormTesting.h"
#include "GridMending.h"
#include "ModalMessages.h"
#include "MouseTesting.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Every command of a window with a grid acts only once the grid's cell is
// left by its rule, whether or not it takes the keyboard: a refused cell
// keeps the caret and the keyboard, and the command does nothing.
// Named: the test sources of this folder are compiled together.
namespace commandleaving {

using gridmending::keyboardInGrid;
using gridmending::type;

// A grid whose 数量 takes whole numbers only, refused where it is left, and
// the window's commands, each counting its runs: buttons that take no focus,
// that take it by Tab only, and that take it by a click; a menu command with
// a shortcut; and 閉じる, which reads the cells itself.
class CommandLeavingTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(make()); }

    // The window afresh: a menu bar that had the keyboard leaves the focus
    // where Qt gives it back, for the next way to start elsewhere.
    void make()
    {
        runs = 0;
        settings.clear();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        auto* bar = new QMenuBar(window.get());
        layout->setMenuBar(bar);
        QMenu* edit = bar->addMenu(QStringLiteral("編集(&E)"));
        moveDown = edit->addAction(QStringLiteral("下へ移動(&D)"));
        moveDown->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
        moveDown->setShortcutContext(Qt::WindowShortcut);
        window->addAction(moveDown);
        ui::connectCommand(moveDown, window.get(), [this] { ++runs; });
        // The settings of a menu: two of a kind, of which one is marked, and
        // one of its own.
        QMenu* view = bar->addMenu(QStringLiteral("表示(&V)"));
        auto* sides = new QActionGroup(window.get());
        for (const QString& text : {QStringLiteral("当初(&G)"), QStringLiteral("変更(&H)")}) {
            QAction* side = view->addAction(text);
            side->setCheckable(true);
            sides->addAction(side);
            settings << side;
        }
        settings[0]->setChecked(true);
        settings << view->addAction(QStringLiteral("詳細(&S)"));
        settings.last()->setCheckable(true);
        for (QAction* setting : settings)
            ui::connectCommand(setting, window.get(), [this] { ++runs; });
        const auto button = [this, layout](const QString& text, Qt::FocusPolicy focus) {
            auto* b = new QPushButton(text, window.get());
            b->setAutoDefault(false);
            b->setFocusPolicy(focus);
            layout->addWidget(b);
            QObject::connect(b, &QPushButton::clicked, window.get(), [this] { ++runs; });
            return b;
        };
        noFocus = button(QStringLiteral("↓"), Qt::NoFocus);
        tabFocus = button(QStringLiteral("行挿入(&I)"), Qt::TabFocus);
        clickFocus = button(QStringLiteral("計算(&K)"), Qt::StrongFocus);
        close = button(QStringLiteral("閉じる"), Qt::TabFocus);
        check = new QCheckBox(QStringLiteral("端数(&T)"), window.get());
        layout->addWidget(check);
        QObject::connect(check, &QCheckBox::clicked, window.get(), [this] { ++runs; });
        grid = new Grid(window.get());
        layout->addWidget(grid);
        grid->setMaxCols(3);
        grid->setMaxRows(4);
        for (int row = 1; row <= 4; ++row)
            grid->setText(2, row, QString::number(row * 10));
        grid->setLeavesFreelyTo({close});
        QObject::connect(
            grid, &Grid::leaveCell, grid, [this](int col, int row, int, int, bool* cancel) {
                bool whole = false;
                (void)grid->text(col, row).toInt(&whole);
                if (col == 2 && !whole) {
                    MsgBox(QStringLiteral("%1 行目の数量が数値ではありません").arg(row), vbCritical,
                           QStringLiteral("入力"));
                    *cancel = true;
                }
            });
        window->resize(500, 500);
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(*window));
        grid->setFocus();
        grid->setActiveCell(2, 1);
    }

    // Types into row 1's 数量 without leaving it.
    void typeInto(const QString& text)
    {
        grid->setActiveCell(2, 1);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        type(text);
        ASSERT_TRUE(grid->isEditing());
    }

    // The command's click after its letter comes from a timer.
    void waitForTheClick(int expected) const
    {
        (void)QTest::qWaitFor([&] { return runs == expected; }, 500);
        ModalMessages::settle();
    }

    ModalMessages messages;
    const msg::ScopedMessageService scoped{&messages};
    std::unique_ptr<QWidget> window;
    Grid* grid = nullptr;
    QPushButton* noFocus = nullptr;
    QPushButton* tabFocus = nullptr;
    QPushButton* clickFocus = nullptr;
    QPushButton* close = nullptr;
    QCheckBox* check = nullptr;
    QAction* moveDown = nullptr;
    QList<QAction*> settings;
    int runs = 0;
};

// Each way of giving a command while row 1's 数量 holds `-`, being typed:
// one message, the command does nothing, the caret and the keyboard stay in
// the cell, and the figure typed next lands there; the same command then
// acts once, with nothing said.
TEST_F(CommandLeavingTest, ACommandThatTakesNoKeyboardLeavesTheCellFirst)
{
    const struct
    {
        const char* name;
        std::function<void()> give;
    } ways[] = {
        {"a click on a button that takes no focus",
         [this] {
             mousetesting::click(noFocus, noFocus->rect().center());
         }},
        {"a click on a button that takes the focus by Tab only",
         [this] {
             QTest::mouseClick(tabFocus, Qt::LeftButton);
             ModalMessages::settle();
         }},
        {"a button's letter",
         [this] {
             const int before = runs;
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::AltModifier);
             waitForTheClick(before + 1);
         }},
        {"a check box's letter",
         [this] {
             const int before = runs;
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
             waitForTheClick(before + 1);
         }},
        {"a click on a button that takes the focus",
         [this] {
             mousetesting::click(clickFocus, clickFocus->rect().center());
         }},
        {"a menu command by its letters",
         [] {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
             QWidget* menu = QApplication::activePopupWidget();
             ASSERT_NE(menu, nullptr) << "編集 did not open";
             QTest::keyClick(menu, Qt::Key_D);
             ModalMessages::settle();
         }},
        {"a menu command by the mouse",
         [this] {
             auto* bar = window->findChild<QMenuBar*>();
             QAction* edit = bar->actions().constFirst();
             mousetesting::click(bar, bar->actionGeometry(edit).center());
             ASSERT_NO_FATAL_FAILURE(mousetesting::choose(moveDown));
         }},
        {"a shortcut",
         [] {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
             ModalMessages::settle();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_NO_FATAL_FAILURE(make());
        messages.clear();
        ASSERT_NO_FATAL_FAILURE(typeInto(QStringLiteral("-")));
        way.give();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("1 行目の数量が数値ではありません"));
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(grid->activeRow(), 1);
        EXPECT_EQ(grid->activeCol(), 2);
        EXPECT_TRUE(keyboardInGrid(*grid)) << keyboardHolder().toStdString();
        EXPECT_FALSE(noFocus->isDown());
        EXPECT_FALSE(check->isChecked());

        // The cell keeps the figure refused: the mend types over it.
        type(QStringLiteral("45"));
        way.give();
        EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
        EXPECT_EQ(grid->text(2, 1), QStringLiteral("45"));
        EXPECT_EQ(runs, 1);
    }
}

// A setting chosen by the menu's letters while row 1's 数量 holds `-`, being
// typed: one message, the setting is not made and every mark stays where it
// was, one of a kind as one of its own; mended, the setting is made. The mark
// moved as the setting was refused.
TEST_F(CommandLeavingTest, ASettingRefusedKeepsItsMark)
{
    const struct
    {
        const char* name;
        Qt::Key letter;
        QList<bool> marks; // once made
    } cases[] = {
        {"変更, one of a kind", Qt::Key_H, {false, true, false}},
        {"詳細, one of its own", Qt::Key_S, {true, false, true}},
    };
    const auto marks = [this] {
        QList<bool> marked;
        for (const QAction* setting : settings)
            marked << setting->isChecked();
        return marked;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(make());
        const auto choose = [&c] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
            QWidget* menu = QApplication::activePopupWidget();
            ASSERT_NE(menu, nullptr) << "表示 did not open";
            QTest::keyClick(menu, c.letter);
            ModalMessages::settle();
        };
        messages.clear();
        ASSERT_NO_FATAL_FAILURE(typeInto(QStringLiteral("-")));
        ASSERT_NO_FATAL_FAILURE(choose());
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(marks(), (QList<bool>{true, false, false}));
        EXPECT_TRUE(keyboardInGrid(*grid)) << keyboardHolder().toStdString();

        type(QStringLiteral("45"));
        ASSERT_NO_FATAL_FAILURE(choose());
        EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(marks(), c.marks);
    }
}

// 閉じる, which reads every cell itself, acts at the first click without a
// leave; and a command given while the keyboard is elsewhere asks nothing of
// the grid, whose cell was left as the keyboard went.
TEST_F(CommandLeavingTest, ACommandLeavesNothingTheKeyboardIsNotIn)
{
    ASSERT_NO_FATAL_FAILURE(typeInto(QStringLiteral("-")));
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(runs, 1);

    grid->setText(2, 1, QStringLiteral("-"));
    clickFocus->setFocus();
    QTest::mouseClick(noFocus, Qt::LeftButton);
    QTest::keyClick(clickFocus, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(runs, 3);
}

} // namespace commandleaving
