#include "platform/ui/KeyboardBack.h"

#include "FormTesting.h"
#include "ModalMessages.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridModel.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// Named: the test sources of this folder are compiled together.
namespace keyboardback {

// A hold ends with its refusal. The click that took the keyboard from a
// refused cell is held, its release with it; but on a desktop whose window
// manager activated the message box, that release went to the box and never
// came back, and the hold was left to end as the event loop had the control
// again, with the hold's own deletion, which Qt puts off while an event loop
// entered after it runs (a wait the program makes with the event loop
// running, a menu): the first click of the user then, on the same button
// once the cell was mended, did nothing.
TEST(ClickHold, EndsWithItsRefusalWhateverLoopRunsAfterIt)
{
    ModalMessages messages(ModalMessages::AnswerBy::Click);
    const msg::ScopedMessageService scoped(&messages);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new Grid(&window);
    auto* button = new QPushButton(QStringLiteral("計算"), &window);
    layout->addWidget(grid);
    layout->addWidget(button);
    grid->setMaxCols(2);
    grid->setMaxRows(3);
    grid->setText(2, 1, QStringLiteral("100"));
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });

    // The user's next moves, made while an event loop entered after the
    // refusal runs: the mend typed, and the button clicked.
    bool clickedInTheLoop = false;
    const auto waitWithTheLoop = [&] {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            // The user types once the window has the keyboard again.
            EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }));
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                QStringLiteral("5"), Qt::NoModifier);
            QTest::mouseClick(button, Qt::LeftButton);
            clickedInTheLoop = true;
            loop.quit();
        });
        loop.exec();
    };
    QObject::connect(grid, &Grid::changed, grid, [&](int col, int row) {
        bool number = false;
        (void)grid->text(col, row).toInt(&number);
        if (number)
            return;
        MsgBox(QStringLiteral("数量が数値ではありません"), vbCritical, QStringLiteral("計算"));
        grid->setActiveCell(col, row);
        QMetaObject::invokeMethod(grid, waitWithTheLoop, Qt::QueuedConnection);
    });
    ASSERT_NO_FATAL_FAILURE(formtesting::showActive(window));
    grid->setFocus();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->gridModel()->index(0, 1)).center());
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                        QStringLiteral("x"), Qt::NoModifier);

    // The press takes the keyboard from the cell, which refuses; the release
    // is the message box's.
    QTest::mousePress(button, Qt::LeftButton);
    ModalMessages::settle();
    ASSERT_TRUE(clickedInTheLoop);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(grid->text(2, 1), QStringLiteral("5"));
    EXPECT_EQ(clicks, 1) << "the first click after the mend did nothing";
}

} // namespace keyboardback
