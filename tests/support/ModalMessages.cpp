#include "ModalMessages.h"

#include "platform/ui/DelayedProgress.h"
#include "platform/ui/QtMessageService.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 5000;

// The window the last box stood over, to be active again before the user's
// next key.
QPointer<QWidget> gReturnTo;

bool offscreen()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

QPushButton* buttonFor(const QMessageBox& box, int result)
{
    const QString caption = ui::QtMessageService::captionOf(result);
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == caption)
            return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
}

// The result Esc gives in a box of this set, as the programs' box answers it.
int escapeResult(msg::Buttons buttons)
{
    const QList<int> results = msg::Message::resultsOf(buttons);
    if (results.contains(vbCancel))
        return vbCancel;
    if (results.contains(vbNo))
        return vbNo;
    return results.size() == 1 ? results.first() : 0;
}

// Another message box is open: the window under it stays blocked.
bool boxOpen()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
}

} // namespace

QString keyboardHolder()
{
    const QWidget* w = QApplication::focusWidget();
    if (!w)
        return QStringLiteral("nowhere");
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        name += QLatin1Char(' ') + w->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        name += QStringLiteral(" 「") + button->text() + QStringLiteral("」");
    return name + QStringLiteral(" in ") + w->window()->windowTitle();
}

void expectAboveAnyProgress(QMessageBox& box)
{
    QTest::qWait(ui::DelayedProgress::DelayMs * 3 / 2);
    EXPECT_TRUE(ui::DelayedProgress::held());
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QProgressDialog*>(w) && w->isVisible()) {
            EXPECT_EQ(box.parentWidget(), w)
                << "a progress stands over the box 「" << box.text().left(40).toStdString() << "」";
        }
    }
    EXPECT_EQ(QApplication::activeModalWidget(), &box);
    EXPECT_TRUE(box.isActiveWindow());
}

int ModalMessages::show(const msg::Message& message)
{
    const int wanted = ScriptedMessages::show(message);
    QPointer<QWidget> shownOver;
    bool answered = false;
    QObject answering;
    QTimer::singleShot(0, &answering, [&] {
        QMessageBox* box = nullptr;
        const bool active = QTest::qWaitFor(
            [&] {
                box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return box && box->isActiveWindow();
            },
            kWaitMs);
        if (!box)
            return;
        shownOver = box->parentWidget();
        if (look_)
            look_(message, *box);
        QWidget* keyboard = QApplication::focusWidget();
        EXPECT_TRUE(active && keyboard && box->isAncestorOf(keyboard))
            << "the box 「" << message.prompt.toStdString() << "」 did not take the keyboard";
        // A box of one button has one answer, whatever the script holds.
        const QList<int> results = msg::Message::resultsOf(message.buttons);
        const int given = results.size() == 1 ? results.first() : wanted;
        QPushButton* button = buttonFor(*box, given);
        if (!button) {
            ADD_FAILURE() << "the box 「" << message.prompt.toStdString() << "」 has no button for "
                          << wanted;
            button = buttonFor(*box, message.defaultResult());
        }
        if (by_ == AnswerBy::Key && keyboard && box->isAncestorOf(keyboard) &&
            (given == message.defaultResult() || given == escapeResult(message.buttons))) {
            QTest::keyClick(keyboard,
                            given == message.defaultResult() ? Qt::Key_Return : Qt::Key_Escape);
        } else {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        answered = true;
        // A key the box did not take would leave the test waiting on it.
        if (box->isVisible()) {
            ADD_FAILURE() << "the box 「" << message.prompt.toStdString()
                          << "」 stayed open after its answer";
            button->click();
        }
    });
    const int given = ui::QtMessageService().show(message);
    EXPECT_TRUE(answered) << "the box 「" << message.prompt.toStdString() << "」 never showed";
    if (msg::Message::resultsOf(message.buttons).size() > 1) {
        EXPECT_EQ(given, wanted) << message.prompt.toStdString();
    }
    gReturnTo = shownOver;
    // Offscreen nothing activates a window when another closes: a window
    // manager does, once the box is gone, as the program's event loop hears
    // of it.
    if (offscreen() && shownOver) {
        QMetaObject::invokeMethod(
            qApp,
            [shownOver] {
                if (shownOver && shownOver->isVisible() && !boxOpen())
                    shownOver->activateWindow();
            },
            Qt::QueuedConnection);
    }
    return given;
}

void ModalMessages::settle()
{
    QApplication::processEvents();
    const auto settled = [] {
        return !gReturnTo || !gReturnTo->isVisible() || gReturnTo->isActiveWindow() || boxOpen();
    };
    if (!QTest::qWaitFor(settled, kWaitMs) && gReturnTo) {
        // A window manager on a loaded machine may be slow to hand the
        // activation back, or may leave it; the user would click the window.
        gReturnTo->activateWindow();
        (void)QTest::qWaitFor(settled, kWaitMs);
    }
    if (gReturnTo && gReturnTo->isActiveWindow())
        gReturnTo = nullptr;
    QApplication::processEvents();
}
