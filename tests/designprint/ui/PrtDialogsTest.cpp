/*
 * Drives the print-option, table-name and page-number dialogs as a user would and checks what they
 * hand back. Values go in through public fields or VrkDec globals before show(), controls are
 * found by object name, and OK or Esc ends the dialog. The tests then compare the fields, the
 * globals and the client ini file. The globals outlive a dialog, so the tests that depend on them
 * fill them first, and one empties them before a read to prove that the values come from the file.
 * Prompts land in ScriptedMessages, where the last one can be read.
 */
#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "designprint/ui/frmVrkPageOptInp.h"
#include "designprint/ui/frmVrkPrtHyomeiFootInp.h"
#include "job/core/CVrkKiteiIO.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/ini/ProfileUty.h"
#include "platform/text/Cp932.h"
#include "report/ui/frmVrkPrtOption.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

template <typename T = QWidget> T* child(const QWidget& form, const char* name)
{
    // ADD_FAILURE only records, so the test goes on and the null pointer is returned; the message
    // names the control that was not found.
    T* found = form.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        ADD_FAILURE() << "no control " << name;
    return found;
}

void typeInto(QLineEdit* box, const QString& text)
{
    // Selecting the whole text first makes the typed text replace the old one instead of being
    // inserted into it.
    box->setFocus();
    box->selectAll();
    formtesting::typeText(box, text);
}

class PrtDialogsTest : public ::testing::Test
{
protected:
    // Returns the value unsplit through the third argument, so a list such as "1,3,1" can be
    // compared as one string. A key that was not written gives an empty string, which the cancel
    // checks rely on.
    QString clientValue(const QString& section, const QString& key)
    {
        QStringList values;
        QString whole;
        (void)ProfileUty::GetIniValues({state.clientIni(), section, key}, values, &whole);
        return whole;
    }

    // GoogleTest builds a new fixture for each test, so the state and the recorded prompts start
    // afresh every time.
    ProgramState state;
    ScriptedMessages messages;
};

TEST_F(PrtDialogsTest, PrintOptionsShowAndReturnTheSevenOptions)
{
    // The dialog takes its start values from these fields, so they must be set before show(); the
    // results come back in the same fields.
    frmVrkPrtOption form;
    form.PageDisp = 1;
    form.FirstPageNo = 5;
    form.FooterDisp = 1;
    form.FooterPoint_H = 2;
    form.CodeDisp = 1;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("印刷オプション"));
    EXPECT_TRUE(child<QRadioButton>(form, "optPage_1")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(form, "optFooterPoint_2")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(form, "optGou_0")->isChecked());
    auto* first = child<QLineEdit>(form, "txtFirstPage");
    EXPECT_EQ(first->text(), QStringLiteral("5"));

    QTest::mouseClick(child<QRadioButton>(form, "optKingaku_1"), Qt::LeftButton);
    // A click on an option reaches the field at once, before OK is pressed.
    EXPECT_EQ(form.Kananuki, 1);

    // Leaving the box rounds halves up and turns a negative page into 0.
    formtesting::typeAndLeave(first, QStringLiteral("12.5"));
    EXPECT_EQ(first->text(), QStringLiteral("13"));
    // The box takes digits and points only; a pasted negative page is 0.
    first->setFocus(Qt::TabFocusReason);
    first->setText(QStringLiteral("-3"));
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(first->text(), QStringLiteral("0"));
    // What is no number is named, where it was page 1.
    formtesting::typeAndLeave(first, QStringLiteral("1.2.3"));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("開始頁が数値ではありません"));
    // Gives the event loop a turn, so that events queued while the box was left are handled before
    // OK is called.
    QTest::qWait(1);
    form.cmdOK_Click();
    // Status 2 also stands for a cancelled dialog; a refused OK leaves it there and keeps the
    // window open, while an accepted one sets 1.
    EXPECT_EQ(form.Status(), 2);
    EXPECT_TRUE(form.isVisible());
    QTest::qWait(1);
    // OK takes the text as it stands, halves to even.
    first->setText(QStringLiteral("2.5"));
    // Called directly, so the box is not left first and its rounding does not run: 2.5 becomes 2
    // here, where leaving the box would have shown 3.
    form.cmdOK_Click();
    EXPECT_EQ(form.Status(), 1);
    EXPECT_EQ(form.FirstPageNo, 2);
    EXPECT_FALSE(form.isVisible());

    frmVrkPrtOption cancelled;
    cancelled.show();
    QTest::keyClick(&cancelled, Qt::Key_Escape);
    EXPECT_FALSE(cancelled.isVisible());
    EXPECT_EQ(cancelled.Status(), 2);
}

TEST_F(PrtDialogsTest, TableNamesAndFooterAreStoredOnOkOnly)
{
    VrkDec::gHyomeiFoot = {{QStringLiteral("設計内訳書"), QStringLiteral("一位単価"),
                            QStringLiteral("施工単価"), QStringLiteral("共通単価"),
                            QStringLiteral("基礎単価")},
                           QString()};
    // The history starts full with ten entries, フッタ0 to フッタ9, so that adding one must push the
    // oldest out.
    for (int i = 0; i < 10; ++i)
        VrkDec::gFooterTbl.Item.append(QStringLiteral("フッタ%1").arg(i));

    {
        frmVrkPrtHyomeiFootInp form;
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        auto* combo = child<QComboBox>(form, "cboFooter");
        EXPECT_EQ(combo->count(), 10);
        child<QLineEdit>(form, "txtHyomei_1")->setText(QStringLiteral("単価表"));
        // 30 full-width characters typed: cut to 50 bytes, first in a history
        // of 10.
        formtesting::typeIntoCombo(combo, QString(30, QChar(0x7FE0)));
        // The leave handler is called by name instead of moving the focus. Each of the 30
        // characters takes two bytes in CP932, 60 in all, so the cut to 50 bytes leaves 25.
        form.cboFooter_Leave();
        EXPECT_EQ(combo->currentText(), QString(25, QChar(0x7FE0)));
        EXPECT_EQ(combo->count(), 10);
        EXPECT_EQ(combo->itemText(0), QString(25, QChar(0x7FE0)));
        // The new footer took the first place and フッタ9 dropped off the end, so フッタ8 is now last.
        EXPECT_EQ(combo->itemText(9), QStringLiteral("フッタ8"));
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    }
    // Cancelled: the names stay, the history is kept.
    EXPECT_EQ(VrkDec::gHyomeiFoot.Hyoudai[1], QStringLiteral("一位単価"));
    EXPECT_TRUE(clientValue(QStringLiteral("表名フッタ"), QStringLiteral("表題1")).isEmpty());
    EXPECT_EQ(VrkDec::gFooterTbl.Item.first(), QString(25, QChar(0x7FE0)));
    // The history file was written although the dialog was cancelled: it belongs to leaving the
    // box, not to OK. Its bytes are CP932 and must be decoded before comparing.
    QFile history(state.clientDir() + QStringLiteral("/Footer.tb"));
    ASSERT_TRUE(history.open(QIODevice::ReadOnly));
    EXPECT_TRUE(text::fromCp932(history.readAll()).startsWith(QString(25, QChar(0x7FE0))));

    frmVrkPrtHyomeiFootInp form;
    form.show();
    auto* name = child<QLineEdit>(form, "txtHyomei_2");
    // A comma, a quote and a blank at the end are the user's and read back.
    typeInto(name, QStringLiteral("施工,単価"));
    EXPECT_EQ(name->text(), QStringLiteral("施工,単価"));
    child<QComboBox>(form, "cboFooter")->setEditText(QStringLiteral("株式会社 翠嶺,\"本社\" "));
    form.cmdOK_Click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(VrkDec::gHyomeiFoot.Hyoudai[2], QStringLiteral("施工,単価"));
    EXPECT_EQ(VrkDec::gHyomeiFoot.Footer, QStringLiteral("株式会社 翠嶺,\"本社\" "));
    // Emptied so that the names and the footer checked below can come from nowhere but the ini
    // file.
    VrkDec::gHyomeiFoot = {};
    CVrkKiteiIO io;
    io.setFileNameClient(state.clientIni());
    io.setSection(9);
    io.Read();
    EXPECT_EQ(VrkDec::gHyomeiFoot.Hyoudai[2], QStringLiteral("施工,単価"));
    EXPECT_EQ(VrkDec::gHyomeiFoot.Footer, QStringLiteral("株式会社 翠嶺,\"本社\" "));
    // The untouched first name is in the file too, so OK stores more than the boxes that were
    // edited.
    EXPECT_EQ(clientValue(QStringLiteral("表名フッタ"), QStringLiteral("表題0")),
              QStringLiteral("設計内訳書"));
}

// Entering a name box selects its name, whether the dialog opens on it or the
// user clicks into it.
TEST_F(PrtDialogsTest, TableNameBoxesSelectTheirNameOnEntry)
{
    VrkDec::gHyomeiFoot = {{QStringLiteral("設計内訳書"), QStringLiteral("一位単価"),
                            QStringLiteral("施工単価"), QStringLiteral("共通単価"),
                            QStringLiteral("基礎単価")},
                           QString()};
    frmVrkPrtHyomeiFootInp form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* first = child<QLineEdit>(form, "txtHyomei_0");
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(first->selectedText(), QStringLiteral("設計内訳書"));

    auto* third = child<QLineEdit>(form, "txtHyomei_2");
    // The click lands near the left edge, inside the text, where it would normally just place the
    // cursor; the whole name must be selected all the same.
    QTest::mouseClick(third, Qt::LeftButton, {}, QPoint(8, third->height() / 2));
    QApplication::processEvents();
    EXPECT_TRUE(third->hasFocus());
    EXPECT_EQ(third->selectedText(), QStringLiteral("施工単価"));
    QTest::keyClick(&form, Qt::Key_Escape);
}

TEST_F(PrtDialogsTest, PageOptionsWriteStyleAndPosition)
{
    // The third value picks the edge the distance is measured from, 0 for the upper and 1 for the
    // lower; the distance (5) and the horizontal choice (2) follow. Just the box of the chosen
    // edge is filled and enabled.
    VrkDec::gPageOpt = {QStringLiteral("P."), QString(), 0, 5, 2};
    frmVrkPageOptInp form;
    form.show();
    auto* before = child<QLineEdit>(form, "txtStyle_0");
    auto* after = child<QLineEdit>(form, "txtStyle_1");
    auto* above = child<QLineEdit>(form, "txtPoint_0");
    auto* below = child<QLineEdit>(form, "txtPoint_1");
    EXPECT_EQ(above->text(), QStringLiteral("5"));
    EXPECT_TRUE(below->text().isEmpty());
    EXPECT_FALSE(below->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(form, "optPointH_2")->isChecked());
    EXPECT_EQ(child<QLabel>(form, "lblSample")->text(), QStringLiteral("(例：  P.1)"));

    before->setText(QStringLiteral("-"));
    after->setText(QStringLiteral("-"));
    // The sample follows each change of the text: the two style parts are put around page number
    // 1, which gives -1-.
    EXPECT_EQ(child<QLabel>(form, "lblSample")->text(), QStringLiteral("(例：  -1-)"));
    QTest::mouseClick(child<QRadioButton>(form, "optPoint_1"), Qt::LeftButton);
    EXPECT_TRUE(below->isEnabled());
    EXPECT_FALSE(above->isEnabled());
    // What is no number is named, not taken as 0 mm.
    formtesting::typeAndLeave(below, QStringLiteral("3..5"));
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("表下端よりが数値ではありません"));
    QTest::qWait(1);
    form.cmdOK_Click();
    EXPECT_TRUE(form.isVisible());
    QTest::qWait(1);
    below->setText(QStringLiteral("3"));
    QTest::mouseClick(child<QRadioButton>(form, "optPointH_1"), Qt::LeftButton);
    form.cmdOK_Click();
    EXPECT_FALSE(form.isVisible());

    EXPECT_EQ(clientValue(QStringLiteral("頁付与オプション"), QStringLiteral("スタイル")),
              QStringLiteral("-,-"));
    // Stored in the order edge, distance, horizontal choice: lower edge, 3 mm, option 1.
    EXPECT_EQ(clientValue(QStringLiteral("頁付与オプション"), QStringLiteral("位置")),
              QStringLiteral("1,3,1"));
    EXPECT_EQ(VrkDec::gPageOpt.IPagePoint, 1);
    EXPECT_EQ(VrkDec::gPageOpt.IPagePoint_V, 3.0f);

    // Cancel writes nothing.
    frmVrkPageOptInp again;
    again.show();
    child<QLineEdit>(again, "txtStyle_0")->setText(QStringLiteral("No."));
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_EQ(VrkDec::gPageOpt.IPageStyle1, QStringLiteral("-"));
    EXPECT_EQ(clientValue(QStringLiteral("頁付与オプション"), QStringLiteral("スタイル")),
              QStringLiteral("-,-"));
}

} // namespace
