/*
 * Tests the naming dialogs and the recalculation dialog on their own, without the design window. A
 * test fills the public fields of a form, shows it, works its controls and then reads `Status()`
 * and the result fields. In these tests OK gives status 1, while closing the form without a button
 * gives 2. Whatever a form would fetch from outside, such as a picked work term or new price
 * folders, comes from a function supplied by the test.
 */
#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "design/ui/window/frmVrkRecalcParam.h"
#include "design/ui/window/frmVrkSekkeiKjKbn.h"
#include "design/ui/window/frmVrkSekkeiKosyu.h"
#include "job/core/VrkDec.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

// `mode` is the depth of the folder being named and decides the guide text and which parent labels
// are enabled. `exetype` 2 changes only the caption: the last two cases differ in nothing else.
TEST(frmVrkSekkeiKosyu, WordsAndContextFollowTheDepthBeingNamed)
{
    ProgramState state;
    struct Case
    {
        int mode;
        int exetype;
        const char* caption;
        const char* guide;
        bool kubunShown;
        bool kosyuShown;
    };
    const Case cases[] = {
        {1, 1, "工事区分設定", "工事区分名を指定してください", false, false},
        {2, 1, "工種設定", "工種名を指定してください", true, false},
        {3, 1, "種別設定", "種別名を指定してください", true, true},
        {3, 2, "名称変更", "種別名を指定してください", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        frmVrkSekkeiKosyu form(nullptr, SekkeiWindows());
        // The fields are set before `show()`, because the caption, labels and text box are
        // expected to be filled from them once the form is visible.
        form.mode = c.mode;
        form.exetype = c.exetype;
        form.kjkbn = QStringLiteral("工事区分１");
        form.kosyu = QStringLiteral("工種１");
        form.folname = QStringLiteral("旧名");
        form.show();
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(form.lblGuide->text(), QString::fromUtf8(c.guide));
        EXPECT_EQ(form.lblTree[0]->isEnabled(), c.kubunShown);
        EXPECT_EQ(form.lblTree[1]->isEnabled(), c.kosyuShown);
        EXPECT_EQ(form.lblTree[0]->text(), "工事区分１");
        EXPECT_EQ(form.txtFolName->text(), "旧名");
        form.close();
        EXPECT_EQ(form.Status(), 2);
    }
}

TEST(frmVrkSekkeiKosyu, TheWorkTermPickerFillsTheNameWhenItExists)
{
    ProgramState state;
    {
        // With no picker registered in `SekkeiWindows`, the reference button is disabled and its
        // tool tip says why.
        frmVrkSekkeiKosyu form(nullptr, SekkeiWindows());
        EXPECT_FALSE(form.cmdRef->isEnabled());
        EXPECT_EQ(form.cmdRef->toolTip(), "この機能はまだ使用できません。");
    }
    SekkeiWindows windows;
    QString answer = QStringLiteral("矢板工");
    // Starts at a value the dialog does not pass, so the later check for 1 also shows that the
    // picker was called.
    int mode = -1;
    // `answer` is captured by reference, so the test can change what the picker returns between
    // two clicks. An empty answer is reported as 2, meaning nothing was picked.
    windows.add(SekkeiWindows::Id::frmVrkKosyuYogo, [&](QWidget*, SekkeiWindows::Call& call) {
        mode = call.kind;
        call.text = answer;
        return answer.isEmpty() ? 2 : 1;
    });
    frmVrkSekkeiKosyu form(nullptr, windows);
    form.folname = QStringLiteral("旧名");
    form.show();
    form.cmdRef->click();
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(form.txtFolName->text(), "矢板工");
    answer.clear();
    form.cmdRef->click();
    EXPECT_EQ(form.txtFolName->text(), "矢板工") << "nothing picked keeps the text";

    // Enter does not end the dialog; OK takes the text as it stands.
    QTest::keyClick(form.txtFolName, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    form.cmdOK[0]->click();
    EXPECT_EQ(form.Status(), 1);
    EXPECT_EQ(form.folname, "矢板工");
}

TEST(frmVrkSekkeiKjKbn, OffersTheNameTableAndCutsTheNameTo40Bytes)
{
    ProgramState state;
    // The combo box is filled from this global table, so it has to be set before the form is
    // created.
    VrkDec::gKjkbnTbl.Item = {QStringLiteral("道路改良工事"), QStringLiteral("河川改修工事")};
    frmVrkSekkeiKjKbn form;
    form.exetype = 2;
    form.kjkbn = QStringLiteral("工事区分１");
    form.show();
    EXPECT_EQ(form.windowTitle(), "名称変更");
    EXPECT_EQ(form.cboKjKbn->count(), 2);
    EXPECT_EQ(form.cboKjKbn->currentText(), "工事区分１");
    // Each of these characters counts as two bytes: 21 of them make 42, and the cut to 40 leaves
    // 20.
    form.cboKjKbn->setEditText(QString(21, u'工'));
    form.cmdOK[0]->click();
    EXPECT_EQ(form.Status(), 1);
    EXPECT_EQ(form.kjkbn, QString(20, u'工'));
    EXPECT_EQ(VrkDec::gKjkbnTbl.Item.size(), 2) << "the table is left as it is";
}

TEST(frmVrkRecalcParam, FolderChangeShowsTheNewFoldersAndOkGivesTheMethod)
{
    ProgramState state;
    frmVrkRecalcParam form;
    form.taisyo = 2;
    form.kisotanfol = QStringLiteral("/k");
    form.sekotanfol = QStringLiteral("/s");
    int result = -1;
    // Both folders are passed by reference and are changed only when the result is 0. The first
    // click gets -1 and so leaves "/k" in place.
    form.changeFolders = [&](QString& kiso, QString& sekou) {
        if (result == 0) {
            kiso = QStringLiteral("/k2");
            sekou = QStringLiteral("/s2");
        }
        return result;
    };
    form.show();
    EXPECT_EQ(form.lblGuide->text(), "現単価の再計算を行います");
    EXPECT_TRUE(form.optP[0]->isChecked());
    // The folder labels stay hidden at first, though their text is already checked after the
    // refused change.
    EXPECT_FALSE(form.lblKisoTankaDir->isVisible());
    form.cmdTankaFol->click();
    EXPECT_EQ(form.lblKisoTankaDir->text(), "/k") << "a refused change shows nothing new";
    result = 0;
    form.cmdTankaFol->click();
    EXPECT_EQ(form.lblKisoTankaDir->text(), "/k2");
    EXPECT_EQ(form.lblSekouTankaDir->text(), "/s2");
    // The index of the chosen option is what `Calctype` returns after OK.
    form.optP[1]->click();
    form.cmdOK[0]->click();
    EXPECT_EQ(form.Status(), 1);
    EXPECT_EQ(form.Calctype, 1);
}
