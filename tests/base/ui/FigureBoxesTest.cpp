#include "base/ui/FigureBoxes.h"

#include "FormTesting.h"
#include "ModalMessages.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A window with a quantity box, a price box where empty is 0, a plain box
// and ｷｬﾝｾﾙ, shown and active so that focus moves as a user moves it, its
// messages shown in the programs' own box, which takes the keyboard.
class FigureBoxesWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        for (QLineEdit** box : {&quantity, &price, &other}) {
            *box = new QLineEdit(&window);
            layout->addWidget(*box);
        }
        cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), &window);
        layout->addWidget(cancel);
        boxes.watch(quantity, {.what = QStringLiteral("数量"),
                               .form = [](const vb::TypedFigure& f) { return f.cut(3); },
                               .refuse = {}});
        boxes.watch(price, {.what = QStringLiteral("単価"),
                            .empty = FigureBoxes::WhenEmpty::Zero,
                            .form = [](const vb::TypedFigure& f) { return f.rounded(0); },
                            .refuse =
                                [](const vb::TypedFigure& f) {
                                    return f.currency().isNegative()
                                               ? QStringLiteral("単価が負です")
                                               : QString();
                                }});
        boxes.passFreely(cancel);
        ASSERT_NO_FATAL_FAILURE(formtesting::showActive(window));
    }

    ModalMessages messages;
    QDialog window;
    FigureBoxes boxes{&window, QStringLiteral("窓")};
    QLineEdit* quantity = nullptr;
    QLineEdit* price = nullptr;
    QLineEdit* other = nullptr;
    QPushButton* cancel = nullptr;
};

} // namespace

TEST_F(FigureBoxesWindow, LeavingABoxFormsWhatWasReadAndGivesBackWhatWasRefused)
{
    struct Case
    {
        QString typed;
        QString shown;   // what the box shows after leaving it
        QString refusal; // the start of the message, or empty
    };
    const Case cases[] = {
        {QStringLiteral("１２．５"), QStringLiteral("12.5"), {}},
        {QStringLiteral("1.23456e3"), QStringLiteral("1,234.56"), {}},
        {QStringLiteral("2.5E+2"), QStringLiteral("250"), {}},
        {QStringLiteral("abc"), QStringLiteral("abc"), QStringLiteral("数量が数値ではありません")},
        {QStringLiteral("1/2"), QStringLiteral("1/2"), QStringLiteral("数量が数値ではありません")},
        {QString(), QString(), QStringLiteral("数量を入力して下さい")},
        {QStringLiteral("922337203685478"), QStringLiteral("922337203685478"),
         QStringLiteral("数量が大きすぎます")},
    };
    for (const Case& c : cases) {
        messages.clear();
        formtesting::typeAndLeave(quantity, c.typed);
        ModalMessages::settle();
        EXPECT_EQ(quantity->text(), c.shown) << qPrintable(c.typed);
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(messages.count(), 0) << qPrintable(c.typed);
            EXPECT_TRUE(price->hasFocus()) << qPrintable(c.typed);
        } else {
            ASSERT_EQ(messages.count(), 1) << qPrintable(c.typed);
            EXPECT_TRUE(messages.lastPrompt().startsWith(c.refusal)) << qPrintable(c.typed);
            EXPECT_EQ(messages.lastTitle(), QStringLiteral("窓"));
            // Back in the box, its text selected for mending.
            EXPECT_TRUE(quantity->hasFocus())
                << qPrintable(c.typed) << ' ' << keyboardHolder().toStdString();
            EXPECT_EQ(quantity->selectedText(), quantity->text());
        }
        quantity->setText(QStringLiteral("1"));
    }
}

TEST_F(FigureBoxesWindow, EveryBoxIsReadAgainFromWhatItHoldsAtTheSave)
{
    // Typed and confirmed with Enter, never left: the save takes it as shown.
    quantity->setFocus(Qt::TabFocusReason);
    formtesting::typeText(quantity, QStringLiteral("250"));
    QTest::keyClick(quantity, Qt::Key_Return);
    price->setText(QString());
    EXPECT_TRUE(boxes.takeAll());
    EXPECT_EQ(boxes.take(quantity)->currency().raw(), 2'500'000);
    // The price box says empty is 0.
    EXPECT_TRUE(boxes.take(price)->currency().isZero());
    EXPECT_EQ(messages.count(), 0);

    // A refusal at the save names the box and stops at it.
    price->setText(QStringLiteral("-5"));
    quantity->setText(QStringLiteral("abc"));
    EXPECT_FALSE(boxes.takeAll());
    ModalMessages::settle();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("数量が数値ではありません"));
    EXPECT_TRUE(quantity->hasFocus()) << keyboardHolder().toStdString();
    quantity->setText(QStringLiteral("3"));
    EXPECT_FALSE(boxes.takeAll());
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("単価が負です"));
}

TEST_F(FigureBoxesWindow, CancelAndOtherWindowsDoNotReadTheBoxLeft)
{
    quantity->setFocus(Qt::TabFocusReason);
    quantity->setText(QStringLiteral("abc"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(messages.count(), 0);

    quantity->setFocus(Qt::TabFocusReason);
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    QApplication::processEvents();
    EXPECT_EQ(messages.count(), 0);
}

// A box named after what the window shows (the sheet of a panel), what the
// window derives from a figure once it is taken, and a box the window hides
// for what it shows.
TEST_F(FigureBoxesWindow, ANameThatFollowsTheWindowWhatFollowsAFigureAndAHiddenBox)
{
    QString sheet = QStringLiteral("掘削");
    QStringList taken;
    auto* suryo = new QLineEdit(&window);
    auto* hidden = new QLineEdit(&window);
    window.layout()->addWidget(suryo);
    window.layout()->addWidget(hidden);
    suryo->show();
    boxes.watch(
        suryo,
        {.what = QStringLiteral("数量"),
         .empty = FigureBoxes::WhenEmpty::Zero,
         .form = [](const vb::TypedFigure& f) { return f.cut(3); },
         .refuse = {},
         .named = [&] { return QStringLiteral("一位単価「") + sheet + QStringLiteral("」の数量"); },
         .taken =
             [&](const vb::TypedFigure&) {
                 taken << suryo->text();
             }});
    boxes.watch(hidden,
                {.what = QStringLiteral("単価"), .form = {}, .refuse = {}, .onlyWhileShown = true});
    quantity->setText(QStringLiteral("1"));
    hidden->setText(QStringLiteral("abc"));
    hidden->hide();

    // What follows sees the figure as the box forms it.
    formtesting::typeAndLeave(suryo, QStringLiteral("1234.5678"));
    EXPECT_EQ(taken, QStringList({QStringLiteral("1,234.567")}));
    // Refused, it is named by what the window shows now, and nothing follows.
    sheet = QStringLiteral("埋戻し");
    formtesting::typeAndLeave(suryo, QStringLiteral("abc"));
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("一位単価「埋戻し」の数量が数値ではありません"));
    EXPECT_EQ(taken.size(), 1);
    EXPECT_TRUE(suryo->hasFocus()) << keyboardHolder().toStdString();

    // A store reads it again (an empty box is 0 here, and follows too); a
    // hidden box holds no figure of what the window shows.
    suryo->setText(QString());
    messages.clear();
    EXPECT_TRUE(boxes.takeAll());
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(taken.size(), 2);
    hidden->show();
    EXPECT_FALSE(boxes.takeAll());
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("単価が数値ではありません"));
}

// A click on a command that takes the focus from a box holding what it
// refuses does nothing else: the refusal is named once, the keyboard is back
// in the box, and the command, which would read the box again and name it a
// second time or go on with it, does not run. On a desktop the button's
// release comes while the message box holds the window and is lost: the
// button, pressed, stayed down. Once the message is answered the command is
// the user's again.
TEST_F(FigureBoxesWindow, AClickThatTookTheFocusFromARefusedBoxDoesNothingElse)
{
    auto* command = new QPushButton(QStringLiteral("計算"), &window);
    window.layout()->addWidget(command);
    command->show();
    int commands = 0;
    QObject::connect(command, &QPushButton::clicked, &window, [&] {
        ++commands;
        (void)boxes.takeAll();
    });
    for (const bool releaseLost : {false, true}) {
        SCOPED_TRACE(releaseLost ? "the release lost" : "a click");
        messages.clear();
        quantity->setFocus(Qt::TabFocusReason);
        quantity->selectAll();
        formtesting::typeText(quantity, QStringLiteral("abc"));
        if (releaseLost)
            QTest::mousePress(command, Qt::LeftButton);
        else
            QTest::mouseClick(command, Qt::LeftButton);
        ModalMessages::settle();
        EXPECT_EQ(commands, 0);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("数量が数値ではありません"));
        EXPECT_TRUE(quantity->hasFocus()) << keyboardHolder().toStdString();
        EXPECT_FALSE(command->isDown());
    }
    messages.clear();

    formtesting::typeText(quantity, QStringLiteral("2"));
    QTest::mouseClick(command, Qt::LeftButton);
    ModalMessages::settle();
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    EXPECT_EQ(quantity->text(), QStringLiteral("2"));
}

// The mouse wheel over a list, and a click on a tree's row, that take the
// focus from a box holding what it refuses do nothing else: the list takes
// the keyboard by the wheel before it turns, and a tree's click goes to its
// viewport, not to the tree that took the focus. The list turned and the
// tree moved its current row beside the refused box. Nothing refused, both
// act at once.
TEST_F(FigureBoxesWindow, TheWheelOrAClickOnAListThatTookTheFocusFromARefusedBoxDoesNothingElse)
{
    auto* list = new QComboBox(&window);
    list->addItems({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")});
    auto* tree = new QTreeWidget(&window);
    for (const char* name : {"一", "二", "三"})
        tree->addTopLevelItem(new QTreeWidgetItem({QString::fromUtf8(name)}));
    tree->setCurrentItem(tree->topLevelItem(0));
    for (QWidget* w : {static_cast<QWidget*>(list), static_cast<QWidget*>(tree)}) {
        window.layout()->addWidget(w);
        w->show();
    }
    QTreeWidgetItem* third = tree->topLevelItem(2);
    const auto clickThird = [&](bool releaseLost) {
        const QPoint at = tree->visualItemRect(third).center();
        if (releaseLost)
            QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        ModalMessages::settle();
    };
    const struct
    {
        const char* name;
        std::function<void()> act;
    } ways[] = {{"the wheel over the list",
                 [&] {
                     formtesting::turnWheel(list);
                 }},
                {"a click on the tree",
                 [&] {
                     clickThird(false);
                 }},
                {"a press on the tree, its release lost", [&] {
                     clickThird(true);
                 }}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        messages.clear();
        quantity->setFocus(Qt::TabFocusReason);
        quantity->selectAll();
        formtesting::typeText(quantity, QStringLiteral("abc"));
        way.act();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("数量が数値ではありません"));
        EXPECT_EQ(list->currentIndex(), 0);
        EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
        EXPECT_TRUE(quantity->hasFocus()) << keyboardHolder().toStdString();
    }

    formtesting::typeText(quantity, QStringLiteral("2"));
    formtesting::turnWheel(list);
    EXPECT_EQ(list->currentIndex(), 1);
    clickThird(false);
    EXPECT_EQ(tree->currentItem(), third);
    EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
    EXPECT_EQ(quantity->text(), QStringLiteral("2"));
}

// Alt and a menu's letter take the focus to the menu bar: the box is not left,
// and the menu opens, where a refusal held it; a menu command reads the box
// as it stores it.
TEST_F(FigureBoxesWindow, TheMenuBarIsNoLeaving)
{
    auto* bar = new QMenuBar(&window);
    QMenu* menu = bar->addMenu(QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"));
    menu->addAction(QStringLiteral("設計対象"));
    window.layout()->setMenuBar(bar);
    bar->show();
    quantity->setFocus(Qt::TabFocusReason);
    formtesting::typeText(quantity, QStringLiteral("abc"));
    QTest::keyClick(quantity, Qt::Key_O, Qt::AltModifier);
    ModalMessages::settle();
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
    EXPECT_TRUE(menu->isVisible());
    menu->close();
    QTest::keyClick(bar, Qt::Key_Escape);
    ModalMessages::settle();
    EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
}
