/*
 * Drives two modal dialogs, the surcharge and correction dialog and the formula input box, through
 * their own widgets, and checks what comes out: the returned status, the caller's text or fields,
 * the four stored ini settings and the message shown. A modal call blocks, so a test first arms
 * whenShown with the clicks and checks to run inside the dialog, then makes the call, then looks
 * at the result. The armed action has to end by closing the dialog, or the call does not return.
 * Settings written through VrkIniFileIO before FormShow are what the dialog opens with, and
 * stored() reads them back afterwards.
 */
#include "JktUiFixture.h"
#include "conditional/core/ClsJKT.h"
#include "conditional/ui/frmJKTTestRun_ShikiIn.h"
#include "conditional/ui/frmVrkSekkeiHosei.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/vb/TypedFigure.h"

#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>

namespace {

using Settings = std::array<QString, 4>;

// Polls every 10 ms from the event loop that the modal call itself runs, so it has to be armed
// before that call. The action is captured by value, because this function has returned long
// before the dialog appears.
template <typename Dialog> void whenShown(std::function<void(Dialog&)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* window = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // The cast gives null for no modal window as well as for one of another type, so an early
        // tick does nothing and the next one tries again.
        if (!window || !window->isVisible())
            return;
        // Stopped before the action runs: the action may spin the event loop, as
        // qWaitForWindowActive does, and a further tick would start it a second time inside
        // itself.
        timer->stop();
        timer->deleteLater();
        action(*window);
    });
    timer->start();
}

// Types text as key presses carrying it, as an input method without
// preedit delivers it.
void typeText(QWidget* box, const QString& text)
{
    for (const QChar c : text) {
        // Key code 0 leaves the text as all the event carries. One event per character lets the
        // box accept or refuse each by itself.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

// The four strings are the surcharge, the flag that checks optC[0] or optC[1], and the two
// corrections, in that order. A failed read fails the running test but does not stop it.
Settings stored()
{
    Settings s;
    EXPECT_TRUE(VrkIniFileIO::RunPrograms(VrkIniFileIO::ModeRead, s));
    return s;
}

class Corrections : public JktUiFixture
{};

TEST_F(Corrections, LeavingABoxHoldsItsValueToItsRange)
{
    // One input goes through both functions. The rate is rounded to a whole number and held to 0
    // to 999, so 0.5 gives 1 and 1500 gives 999; the correction keeps two decimals and is held to
    // 0.00 to 9.99, so 12.5 gives 9.99 there but 13 as a rate.
    struct Case
    {
        const char* typed;
        const char* rate;
        const char* correction;
    };
    // The boxes take 3 and 4 bytes; longer inputs arrive as stored values.
    for (const Case& c :
         {Case{"12.5", "13", "9.99"}, Case{"1500", "999", "9.99"}, Case{"-3", "0", "0.00"},
          Case{"0.5", "1", "0.50"}, Case{"12.345", "12", "9.99"}, Case{"", "", ""},
          // What is no number stays for its refusal to name, where it was 0.
          Case{"abc", "abc", "abc"}, Case{".", ".", "."}}) {
        EXPECT_EQ(frmVrkSekkeiHosei::clampRate(QString::fromUtf8(c.typed)), c.rate) << c.typed;
        EXPECT_EQ(frmVrkSekkeiHosei::clampCorrection(QString::fromUtf8(c.typed)), c.correction)
            << c.typed;
    }
    frmVrkSekkeiHosei dialog;
    dialog.exetype = 2;
    dialog.presetCorrections({"1500", "1", "12.345", "0.5"});
    dialog.show();
    // The focus moves below act on the boxes only in an active window, hence the activation and
    // the event pass before them.
    dialog.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(dialog.txtRoumuWari->text(), "1500");
    dialog.txtRoumuWari->setFocus();
    // Each setFocus leaves the box before it, which is when that box is held to its range. The
    // round ends on the first box again so that all three have been left: 1500 becomes 999, 12.345
    // becomes 9.99 and 0.5 becomes 0.50.
    dialog.txtHosei1->setFocus();
    dialog.txtHosei2->setFocus();
    dialog.txtRoumuWari->setFocus();
    EXPECT_EQ(dialog.txtRoumuWari->text(), "999");
    EXPECT_EQ(dialog.txtHosei1->text(), "9.99");
    EXPECT_EQ(dialog.txtHosei2->text(), "0.50");
    EXPECT_TRUE(dialog.optC[1]->isChecked());
    holdForLook(dialog);
    dialog.cmdOK[1]->click();
}

TEST_F(Corrections, TypedCorrectionsRoundTheirTiesUpAndAreStoredSo)
{
    // Scaled in binary, .145 x 100 is 14.499..., which rounded to 0.14.
    whenShown<frmVrkSekkeiHosei>([](frmVrkSekkeiHosei& d) {
        // Focus moves, and boxes are left, in the active window only.
        QApplication::setActiveWindow(&d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        const struct
        {
            QLineEdit* box;
            const char* typed;
            const char* left;
        } cases[] = {{d.txtRoumuWari, "2.5", "3"},  {d.txtHosei1, ".145", "0.15"},
                     {d.txtHosei2, ".285", "0.29"}, {d.txtHosei1, ".565", "0.57"},
                     {d.txtHosei2, ".575", "0.58"}, {d.txtHosei1, "1.15", "1.15"}};
        for (const auto& c : cases) {
            c.box->setFocus(Qt::TabFocusReason);
            // With everything selected, the first key replaces the old content; otherwise the
            // second value for the same box would be appended to the first.
            c.box->selectAll();
            typeText(c.box, QString::fromLatin1(c.typed));
            QTest::keyClick(c.box, Qt::Key_Tab);
            EXPECT_EQ(c.box->text(), c.left) << c.typed;
        }
        d.cmdOK[0]->click();
    });
    EXPECT_EQ(frmVrkSekkeiHosei::FormShow(nullptr), 1);
    // The correction boxes are typed into more than once, so what is stored is the last value of
    // each, 1.15 and 0.58. The flag is 0 because neither option was touched.
    EXPECT_EQ(stored(), (Settings{"3", "0", "1.15", "0.58"}));
}

// The boxes let "." and "1..5" through: they are named where they are left
// and at OK, which writes nothing, where they were stored as 0 and 1. An
// empty box stays empty: no surcharge, no correction.
TEST_F(Corrections, WhatIsNoNumberIsRefusedNamingItsBox)
{
    whenShown<frmVrkSekkeiHosei>([this](frmVrkSekkeiHosei& d) {
        QApplication::setActiveWindow(&d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        const struct
        {
            QLineEdit* box;
            const char* typed;
            const char* message;
        } cases[] = {{d.txtRoumuWari, ".", "労務費割増が数値ではありません"},
                     {d.txtHosei1, "1..5", "補正値１が数値ではありません"},
                     {d.txtHosei2, "..", "補正値２が数値ではありません"}};
        for (const auto& c : cases) {
            // Emptied for each box, so that lastPrompt cannot be the message of the box before.
            messages_.clear();
            c.box->setFocus(Qt::TabFocusReason);
            c.box->selectAll();
            typeText(c.box, QString::fromLatin1(c.typed));
            QTest::keyClick(c.box, Qt::Key_Tab);
            EXPECT_EQ(messages_.lastPrompt(), QString::fromUtf8(c.message)) << c.typed;
            EXPECT_EQ(c.box->text(), QString::fromLatin1(c.typed));
        }
        // All three boxes hold refused text at this point and OK names the first one it meets, in
        // the order of the cases. Clearing that box lets the next click reach the next one; after
        // the third, all are empty and OK passes.
        for (const auto& c : cases) {
            messages_.clear();
            d.cmdOK[0]->click();
            EXPECT_EQ(messages_.lastPrompt(), QString::fromUtf8(c.message));
            EXPECT_TRUE(d.isVisible());
            c.box->clear();
        }
        d.cmdOK[0]->click();
    });
    EXPECT_EQ(frmVrkSekkeiHosei::FormShow(nullptr), 1);
    EXPECT_EQ(stored(), (Settings{"", "0", "", ""}));
}

TEST_F(Corrections, ModeTwoWritesTheIniOnOkOnly)
{
    // The stored values are the baseline: the first dialog changes the surcharge and the flag and
    // cancels, which must leave all four as they are; the second starts from the same four and
    // presses OK.
    Settings s{"15", "1", "0.50", "1.25"};
    ASSERT_TRUE(VrkIniFileIO::RunPrograms(VrkIniFileIO::ModeWrite, s));
    whenShown<frmVrkSekkeiHosei>([](frmVrkSekkeiHosei& d) {
        EXPECT_EQ(d.txtRoumuWari->text(), "15");
        EXPECT_TRUE(d.optC[1]->isChecked());
        EXPECT_EQ(d.txtHosei2->text(), "1.25");
        EXPECT_TRUE(d.picS->isVisible());
        d.txtRoumuWari->setText("20");
        d.optC[0]->click();
        d.cmdOK[1]->click();
    });
    EXPECT_EQ(frmVrkSekkeiHosei::FormShow(nullptr), 2);
    EXPECT_EQ(stored(), s);

    whenShown<frmVrkSekkeiHosei>([](frmVrkSekkeiHosei& d) {
        d.txtRoumuWari->setText("");
        d.optC[0]->click();
        // setText and click() move no focus, so the box is not left before OK, and "3" is still
        // stored as "3.00".
        d.txtHosei1->setText("3");
        d.cmdOK[0]->click();
    });
    EXPECT_EQ(frmVrkSekkeiHosei::FormShow(nullptr), 1);
    EXPECT_EQ(stored(), (Settings{"", "0", "3.00", "1.25"}));
}

TEST_F(Corrections, PresetValuesOpenTheDialogAndOkStillWritesTheIni)
{
    // Opened with exec on an object of its own instead of FormShow, since the presets have to be
    // handed over before it is shown. The test writes no ini first, so what stored() finds comes
    // from OK.
    frmVrkSekkeiHosei dialog;
    dialog.exetype = 2;
    dialog.presetCorrections({"7", "1", "", ""});
    whenShown<frmVrkSekkeiHosei>([](frmVrkSekkeiHosei& d) {
        EXPECT_EQ(d.txtRoumuWari->text(), "7");
        d.cmdOK[0]->click();
    });
    dialog.exec();
    EXPECT_EQ(dialog.Status(), 1);
    EXPECT_EQ(stored(), (Settings{"7", "1", "", ""}));
}

TEST_F(Corrections, AnUnknownWageRatioFlagShowsNotUsed)
{
    // The flag 5 is neither 0 nor 1. The dialog falls back to optC[0] and sets its own RWariHyo to
    // 0.
    Settings s{"10", "5", "", ""};
    ASSERT_TRUE(VrkIniFileIO::RunPrograms(VrkIniFileIO::ModeWrite, s));
    frmVrkSekkeiHosei dialog;
    dialog.exetype = 2;
    dialog.show();
    EXPECT_TRUE(dialog.optC[0]->isChecked());
    EXPECT_EQ(dialog.RWariHyo, 0);
    dialog.cmdOK[1]->click();
}

TEST_F(Corrections, ModeOneEditsTheSurchargeOnlyAndCancelChangesNothing)
{
    frmVrkSekkeiHosei dialog;
    // In this mode the values come in and go out through RWari and RWariHyo. The ini file must not
    // even exist after OK, which shows that nothing was written on the way.
    dialog.exetype = 1;
    dialog.RWari = "10";
    dialog.RWariHyo = 1;
    whenShown<frmVrkSekkeiHosei>([](frmVrkSekkeiHosei& d) {
        EXPECT_EQ(d.windowTitle(), "労務費割増率");
        EXPECT_FALSE(d.picS->isVisible());
        EXPECT_TRUE(d.optC[1]->isChecked());
        d.txtRoumuWari->setText("15");
        d.optC[0]->click();
        d.cmdOK[0]->click();
    });
    dialog.exec();
    EXPECT_EQ(dialog.Status(), 1);
    EXPECT_EQ(dialog.RWari, "15");
    EXPECT_EQ(dialog.RWariHyo, 0);
    EXPECT_FALSE(QFile::exists(state_.clientIni()));

    frmVrkSekkeiHosei cancelled;
    cancelled.exetype = 1;
    cancelled.RWari = "10";
    whenShown<frmVrkSekkeiHosei>([](frmVrkSekkeiHosei& d) {
        d.txtRoumuWari->setText("15");
        d.close();
        // close() is refused, so Escape has to end the dialog here; it counts as a cancel, with
        // status 2 and RWari still 10.
        EXPECT_TRUE(d.isVisible());
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    cancelled.exec();
    EXPECT_EQ(cancelled.Status(), 2);
    EXPECT_EQ(cancelled.RWari, "10");
}

TEST_F(Corrections, AFailedIniWriteIsReportedAndTheDialogStays)
{
    // A folder where the ini file should be makes every write fail.
    ASSERT_TRUE(QDir().mkpath(state_.clientIni()));
    whenShown<frmVrkSekkeiHosei>([this](frmVrkSekkeiHosei& d) {
        d.cmdOK[0]->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(messages_.lastPrompt(), "設定ファイルに書き込めません");
        // After the failed write the dialog is still open, and cancelling is what lets FormShow
        // return, with 2 and not 1.
        d.cmdOK[1]->click();
    });
    EXPECT_EQ(frmVrkSekkeiHosei::FormShow(nullptr), 2);
}

class DataInput : public JktUiFixture
{};

TEST_F(DataInput, TypedLettersAreSmallAndNumbersFollowTheVariable)
{
    ClsHGyo variable;
    variable.Title = "掘削深さ";
    // With these two settings OK cuts the number after two decimals and does not round it: 1.239
    // becomes 1.23, not 1.24.
    variable.SyosuKeta = 2;
    variable.marume = 2;
    QString text = "1";
    whenShown<frmJKTTestRun_ShikiIn>([](frmJKTTestRun_ShikiIn& d) {
        EXPECT_EQ(d.lblJoken->text(), "掘削深さ");
        EXPECT_EQ(d.txtShiki->text(), "1");
        d.txtShiki->selectAll();
        QTest::keyClicks(d.txtShiki, "AB*2");
        EXPECT_EQ(d.txtShiki->text(), "ab*2");
        d.txtShiki->setText("1.239");
        d.cmdOK[0]->click();
    });
    EXPECT_EQ(frmJKTTestRun_ShikiIn::FormShow(nullptr, variable, text), 1);
    EXPECT_EQ(text, "1.23");

    whenShown<frmJKTTestRun_ShikiIn>([](frmJKTTestRun_ShikiIn& d) {
        d.txtShiki->setText("x+1");
        d.cmdOK[1]->click();
    });
    EXPECT_EQ(frmJKTTestRun_ShikiIn::FormShow(nullptr, variable, text), 2);
    // The text is passed by reference and written on OK only, so the cancelled "x+1" leaves the
    // earlier result in place.
    EXPECT_EQ(text, "1.23");

    // A number is read whole, separators and all, not by its leading digits.
    whenShown<frmJKTTestRun_ShikiIn>([](frmJKTTestRun_ShikiIn& d) {
        d.txtShiki->setText("1,234.567");
        d.cmdOK[0]->click();
    });
    EXPECT_EQ(frmJKTTestRun_ShikiIn::FormShow(nullptr, variable, text), 1);
    EXPECT_EQ(text, "1234.56");

    // Every digit typed is kept: a number past Currency's range is named
    // where the box is left and at OK, which keeps the dialog open, where it
    // was turned into 1234567890123460.00 without a word; full-width digits
    // and exponent forms are the numbers they show.
    const QString refused = vb::TooLargeMessage(QStringLiteral("「掘削深さ」"));
    whenShown<frmJKTTestRun_ShikiIn>([this, &refused](frmJKTTestRun_ShikiIn& d) {
        QApplication::setActiveWindow(&d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        d.txtShiki->setFocus();
        d.txtShiki->selectAll();
        QTest::keyClicks(d.txtShiki, "1234567890123456");
        QTest::keyClick(d.txtShiki, Qt::Key_Tab);
        EXPECT_EQ(messages_.lastPrompt(), refused);
        EXPECT_EQ(d.txtShiki->text(), "1234567890123456");
        // Cleared between leaving the box and pressing OK, so that each of the two is shown to
        // give the message by itself.
        messages_.clear();
        d.cmdOK[0]->click();
        EXPECT_EQ(messages_.lastPrompt(), refused);
        EXPECT_TRUE(d.isVisible());
        // A figure within the range ends the dialog, again cut and not rounded: .349 becomes .34.
        d.txtShiki->setText("123456789012.349");
        d.cmdOK[0]->click();
    });
    EXPECT_EQ(frmJKTTestRun_ShikiIn::FormShow(nullptr, variable, text), 1);
    EXPECT_EQ(text, "123456789012.34");
    // Both inputs stand for 12.345, which is cut to 12.34. The earlier result in text is
    // 123456789012.34, so a value left over from before would not pass.
    for (const char* typed : {"１２．３４５", "1.2345e1"}) {
        whenShown<frmJKTTestRun_ShikiIn>([typed](frmJKTTestRun_ShikiIn& d) {
            d.txtShiki->setText(QString::fromUtf8(typed));
            d.cmdOK[0]->click();
        });
        EXPECT_EQ(frmJKTTestRun_ShikiIn::FormShow(nullptr, variable, text), 1);
        EXPECT_EQ(text, "12.34") << typed;
    }
}

TEST_F(DataInput, TheBoxTakesFiftyBytes)
{
    ClsHGyo variable;
    QString text;
    whenShown<frmJKTTestRun_ShikiIn>([](frmJKTTestRun_ShikiIn& d) {
        d.txtShiki->setFocus();
        // Each あ counts as two bytes, so 25 of them fill the fifty and the last five key presses
        // add nothing.
        typeText(d.txtShiki, QString(30, QChar(u'あ')));
        EXPECT_EQ(d.txtShiki->text(), QString(25, QChar(u'あ')));
        d.cmdOK[0]->click();
    });
    EXPECT_EQ(frmJKTTestRun_ShikiIn::FormShow(nullptr, variable, text), 1);
}

} // namespace
