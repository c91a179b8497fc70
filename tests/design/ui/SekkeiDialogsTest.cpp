/*
 * Drives the folder picker, the document type dialog and the defaults window through their
 * widgets, then checks what each reports or stores. The picker tests share one small document and
 * read the result back through the form's status and selection getters after it closes. The type
 * dialog is modal, so its answer is queued before the call that opens it, and its outcome is read
 * back from the settings. The defaults window gets a counting callback in place of a real dialog.
 */
#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "apps/Vrk5/forms/frmVrkKiteiInp.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/window/frmVrkSekkeiKosyuSel.h"
#include "design/ui/window/frmVrkSekkeisyoSakuseiType.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/ui/KeyedTree.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

using formtesting::click;
using formtesting::whenModal;

namespace {

// The sheet goes into the first folder of the third level, which InitSekkeiFol must have created
// before it is indexed. In the picker's tree it then has the key "1/1/1/1_": positions count from
// 1, a folder's key ends in a slash and a sheet's in an underscore.
CVrkSekkei skeleton()
{
    CVrkSekkei doc;
    VrkSekkeiCom::InitSekkeiFol(doc);
    CVrkTanka sheet;
    sheet.meisyo = QStringLiteral("護岸工");
    doc.fol[0].fol[0].fol[0].tanka = {sheet};
    return doc;
}

} // namespace

TEST(frmVrkSekkeiKosyuSel, CopyDestinationMustBeAFolderThatHoldsSheets)
{
    ScriptedMessages messages;
    CVrkSekkei doc = skeleton();
    struct Case
    {
        // An empty refusal means that OK accepts the pick and closes the form.
        QString key; // empty: nothing picked
        QString refusal;
    };
    const QList<Case> cases = {
        {QString(), QStringLiteral("工種を選択してください")},
        {QStringLiteral("1/"), QStringLiteral("このフォルダには単価は複写できません")},
        {QStringLiteral("2/"), QStringLiteral("このフォルダには単価は複写できません")},
        {QStringLiteral("1/1/"), QString()},
        {QStringLiteral("1/1/1/"), QString()},
    };
    for (const Case& c : cases) {
        // Each round checks the last prompt, so one left from an earlier refusal must not satisfy
        // it.
        messages.clear();
        frmVrkSekkeiKosyuSel form;
        form.sekkei(&doc);
        form.exetype(1);
        form.show();
        EXPECT_EQ(form.lblGuide->text(), "複写先の工種を選択してください");
        EXPECT_EQ(form.tvwTree->node(QStringLiteral("1/1/1/1_")), nullptr) << "folders only";
        EXPECT_TRUE(form.tvwTree->node(QStringLiteral("1/1/"))->isExpanded());
        if (!c.key.isEmpty())
            form.tvwTree->selectNode(form.tvwTree->node(c.key));
        click(&form, "cmdOK0");
        if (c.refusal.isEmpty()) {
            EXPECT_FALSE(form.isVisible()) << c.key.toStdString();
            EXPECT_EQ(form.Status(), 1);
            // A folder's level is the number of slashes in its key: "1/1/" gives 2 and "1/1/1/"
            // gives 3.
            EXPECT_EQ(form.SelLevel(), c.key.count(u'/'));
            EXPECT_EQ(form.SelFolIdx(1), 1);
        } else {
            EXPECT_TRUE(form.isVisible()) << c.key.toStdString();
            EXPECT_EQ(messages.lastPrompt(), c.refusal);
            EXPECT_EQ(messages.lastTitle(), "工種選択");
            // A refused OK leaves the status at 2, the same value as after cancelling, so only 1
            // means a folder was picked.
            EXPECT_EQ(form.Status(), 2);
            click(&form, "cmdOK1");
            EXPECT_FALSE(form.isVisible());
            EXPECT_EQ(form.Status(), 2);
        }
    }
}

TEST(frmVrkSekkeiKosyuSel, OtherUsesPickSheetsToo)
{
    CVrkSekkei doc = skeleton();
    frmVrkSekkeiKosyuSel form;
    form.sekkei(&doc);
    form.exetype(0);
    form.show();
    EXPECT_EQ(form.lblGuide->text(), "工種または一位単価を選択してください");
    QTreeWidgetItem* sheet = form.tvwTree->node(QStringLiteral("1/1/1/1_"));
    ASSERT_NE(sheet, nullptr);
    form.tvwTree->selectNode(sheet);
    // A double click on a sheet accepts it without OK. The sheet lies one level below its folder
    // "1/1/1/", hence level 4.
    emit form.tvwTree->nodeDoubleClicked(sheet);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Status(), 1);
    EXPECT_EQ(form.SelNodeType(), 2);
    EXPECT_EQ(form.SelLevel(), 4);
}

TEST(frmVrkSekkeisyoSakuseiType, OkStoresTheChoiceAndCancelKeepsTheSetting)
{
    ProgramState state;
    ScriptedMessages messages;
    // Cancel comes first because both rounds expect the first option checked, which holds only
    // while the stored setting is still 0.
    for (const bool ok : {false, true}) {
        whenModal([ok](QDialog* dialog) {
            auto* form = static_cast<frmVrkSekkeisyoSakuseiType*>(dialog);
            EXPECT_TRUE(form->opt[0]->isChecked());
            form->opt[1]->click();
            form->cmdOK[ok ? 0 : 1]->click();
        });
        EXPECT_EQ(frmVrkSekkeisyoSakuseiType::ChangeSekkeiType(nullptr), ok);
        // Neither choice is stored as -1, so a read that sets nothing fails both checks.
        qint32 stored = -1;
        VrkIniFileIO::SekkeiType(VrkIniFileIO::ModeRead, stored);
        if (!ok) {
            EXPECT_EQ(stored, 0);
            EXPECT_EQ(messages.count(), 0);
        } else {
            EXPECT_EQ(stored, 1);
            EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("再起動")));
        }
        if (ok)
            break;
        // The next round starts from the unchanged setting.
    }
}

TEST(frmVrkSekkeisyoSakuseiType, TheDefaultsWindowOpensIt)
{
    ProgramState state;
    ScriptedMessages messages;
    frmVrkKiteiInp form;
    int opened = 0;
    form.SekTypeDialog([&](QWidget*) { ++opened; });
    form.show();
    auto* button = formtesting::child<QPushButton>(&form, "cmdSekType");
    EXPECT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(opened, 1);
    form.close();

    // With no callback set, the button stays disabled.
    frmVrkKiteiInp without;
    without.show();
    EXPECT_FALSE(formtesting::child<QPushButton>(&without, "cmdSekType")->isEnabled());
    without.close();
}
