/*
 * Runs the folder commands of the design window through its menu actions and checks that the
 * document, the tree, the folder panel and the state flags agree afterwards. Tree nodes are
 * addressed by 1-based path keys, so "1/1/2/" is `doc.fol[0].fol[0].fol[1]` in the document. A
 * command that opens a dialog blocks until the dialog ends, which is why its answer is set up
 * before the action is triggered. The steps of a test build on each other: a move or a delete
 * changes which folder a key stands for, and later steps rely on the selection that was left
 * behind.
 */
#include "FormTesting.h"
#include "SekkeiWindowFixture.h"
#include "design/core/SekkeiNumber.h"
#include "design/ui/window/frmVrkSekkeiKjKbn.h"
#include "design/ui/window/frmVrkSekkeiKosyu.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkKiteiDec.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Answers the next folder-name dialog with the name, or cancels it.
void nameFolder(const QString& name, bool ok = true, QString* caption = nullptr)
{
    // The handler runs later, inside the dialog's own event loop, so it takes its values by copy.
    // The string behind `caption` is only pointed to and has to outlive the command that opens the
    // dialog.
    formtesting::whenModal([=](QDialog* dialog) {
        if (caption)
            *caption = dialog->windowTitle();
        if (auto* kosyu = qobject_cast<frmVrkSekkeiKosyu*>(dialog)) {
            // On a rename the box already holds the old name. Selecting and deleting it first
            // makes the typed text the whole name instead of an addition to it.
            kosyu->txtFolName->setFocus();
            kosyu->txtFolName->selectAll();
            QTest::keyClick(kosyu->txtFolName, Qt::Key_Delete);
            formtesting::typeText(kosyu->txtFolName, name);
            // In both dialogs button 0 confirms and button 1 cancels.
            kosyu->cmdOK[ok ? 0 : 1]->click();
        } else if (auto* kjkbn = qobject_cast<frmVrkSekkeiKjKbn*>(dialog)) {
            kjkbn->cboKjKbn->setEditText(name);
            kjkbn->cmdOK[ok ? 0 : 1]->click();
        } else {
            // A dialog of another kind is recorded as a failure and closed at once; left open, it
            // would block the command and hang the test.
            ADD_FAILURE() << "unexpected dialog " << dialog->objectName().toStdString();
            dialog->done(0);
        }
    });
}

// Gives the titles of one level only, in document order, so a comparison also catches folders that
// were swapped.
QStringList titles(const QList<CVrkFol>& folders)
{
    QStringList out;
    for (const CVrkFol& f : folders)
        out.append(f.Title);
    return out;
}

} // namespace

TEST_F(SekkeiWindowTest, FolderCommandsShapeTheBreakdownAndSelectTheParent)
{
    open();
    auto& w = *window;
    CVrkSekkei& doc = w.state().sekkei;

    // The 工種 is selected, so the new folder becomes its child and goes behind 種別１ as "1/1/2/".
    select(QStringLiteral("1/1/"));
    EXPECT_EQ(w.mnuEditF_Kosyu->text(), "下位種別設定(&U)");
    QString caption;
    nameFolder(QStringLiteral("種別２"), true, &caption);
    w.mnuEditF_Kosyu->trigger();
    EXPECT_EQ(caption, "種別設定");
    EXPECT_EQ(titles(doc.fol[0].fol[0].fol), QStringList({"種別１", "種別２"}));
    EXPECT_NE(w.tvwTree->node(QStringLiteral("1/1/2/")), nullptr);
    EXPECT_EQ(w.ssF->maxRows(), 2);
    EXPECT_EQ(w.ssF->text(1, 2), "種別２");
    EXPECT_TRUE(w.state().flgDataChanged);
    // Adding a folder takes back the mark that numbering is done, unlike the rename below.
    EXPECT_FALSE(w.state().flgGouDone);

    // A rename leaves the numbering as it was.
    w.state().flgGouDone = true;
    select(QStringLiteral("1/1/2/"));
    EXPECT_FALSE(w.mnuEditF_Kosyu->isEnabled()) << "a 種別 holds no folders";
    nameFolder(QStringLiteral("種別Ｘ"), true, &caption);
    w.mnuEditF_Rename->trigger();
    EXPECT_EQ(caption, "名称変更");
    EXPECT_EQ(doc.fol[0].fol[0].fol[1].Title, "種別Ｘ");
    EXPECT_EQ(w.tvwTree->node(QStringLiteral("1/1/2/"))->text(0), "種別Ｘ");
    EXPECT_EQ(w.lblFolTitle->text(), "種別Ｘ");
    EXPECT_TRUE(w.state().flgGouDone);

    // 上へ移動 (Ctrl+P) moves it up; the 工種 is then selected and expanded.
    EXPECT_EQ(w.mnuEditF_Prior->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(w.mnuEditF_Next->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    w.mnuEditF_Prior->trigger();
    // The former second folder now comes first, so from here on "1/1/1/" means 種別Ｘ and "1/1/2/"
    // means 種別１.
    EXPECT_EQ(titles(doc.fol[0].fol[0].fol), QStringList({"種別Ｘ", "種別１"}));
    EXPECT_FALSE(w.state().flgGouDone);
    // `CurFolIdx` counts from 1 on each level: {1, 1} is `doc.fol[0].fol[0]`, the parent of the
    // folder that was moved.
    EXPECT_EQ(w.state().CurFolIdx, QList<int>({1, 1}));
    EXPECT_EQ(w.lblFolTitle->text(), "工種１");
    EXPECT_TRUE(w.picFol->isVisible());
    EXPECT_TRUE(w.tvwTree->node(QStringLiteral("1/1/2/"))->isExpanded()) << "種別１ holds sheets";
    EXPECT_TRUE(w.tvwTree->node(QStringLiteral("1/1/"))->isSelected());

    // The first cannot move up.
    select(QStringLiteral("1/1/1/"));
    w.mnuEditF_Prior->trigger();
    EXPECT_EQ(messages.lastPrompt(), "移動できません");
    EXPECT_EQ(messages.lastTitle(), "上へ移動");

    // Delete asks with the path; No keeps it, Yes removes it.
    messages.answer(vbNo);
    // No new selection is needed: the refused move left 種別Ｘ selected at "1/1/1/", and the path in
    // the prompt confirms it.
    w.mnuEditF_Delete->trigger();
    EXPECT_EQ(messages.lastPrompt(), "工事区分１ / 工種１ / 種別Ｘ\r\nを削除します");
    EXPECT_EQ(messages.lastTitle(), "フォルダ削除");
    EXPECT_EQ(doc.fol[0].fol[0].fol.size(), 2);
    messages.answer(vbYes);
    w.mnuEditF_Delete->trigger();
    EXPECT_EQ(titles(doc.fol[0].fol[0].fol), QStringList({"種別１"}));
    EXPECT_EQ(w.lblFolTitle->text(), "工種１");
    // With 種別Ｘ gone, 種別１ moves back from "1/1/2/" to "1/1/1/", and its fourth sheet has to be
    // found under that path.
    EXPECT_EQ(w.tvwTree->node(QStringLiteral("1/1/1/4_"))->text(0), "仮設工")
        << "the sheets of the remaining 種別 keep their keys";

    // A new 工事区分 lands before 共通仮設費; nothing is selected after it.
    nameFolder(QStringLiteral("工事区分２"), true, &caption);
    w.mnuEditF_KjKbn->trigger();
    EXPECT_EQ(caption, "工事区分設定");
    EXPECT_EQ(titles(doc.fol),
              QStringList({"工事区分１", "工事区分２", "共通仮設費", "現場管理費", "一般管理費"}));
    // This refers to an element of the list itself, so it is read before the move below rearranges
    // the list.
    const CVrkFol& made = doc.fol[1];
    EXPECT_EQ(std::make_tuple(made.Kubun, made.editflg, made.folflg, made.tankaflg),
              std::make_tuple(1, 1, 1, 0));
    EXPECT_EQ(w.state().CurNodeType, 0);
    EXPECT_FALSE(w.picFol->isVisible());
    EXPECT_FALSE(w.picTankaHyo->isVisible());

    // Moving a top folder leaves no selection and no panel.
    select(QStringLiteral("1/"));
    w.mnuEditF_Next->trigger();
    EXPECT_EQ(titles(doc.fol).mid(0, 3), QStringList({"工事区分２", "工事区分１", "共通仮設費"}));
    EXPECT_EQ(w.state().CurNodeType, 0);
    EXPECT_EQ(w.treeWrapper()->SelNode(), nullptr);
    EXPECT_FALSE(w.picFol->isVisible());
    // 工事区分１ now stands second, right before 共通仮設費. It may not move past that folder, so the move
    // is refused although more folders follow.
    select(QStringLiteral("2/"));
    w.mnuEditF_Next->trigger();
    EXPECT_EQ(messages.lastPrompt(), "移動できません");
    EXPECT_EQ(messages.lastTitle(), "下へ移動");
}

TEST_F(SekkeiWindowTest, GuardsAndCancelledDialogsLeaveTheDocumentAlone)
{
    open();
    auto& w = *window;
    // A copy, not a reference: the commands below work on the window's document, and comparing
    // that with itself would prove nothing.
    const CVrkSekkei before = w.state().sekkei;
    // Compares the titles of the top level and of the first top folder's children, order included.
    // Changes further down are not noticed here.
    const auto sameFolders = [&] {
        return titles(w.state().sekkei.fol) == titles(before.fol) &&
               titles(w.state().sekkei.fol[0].fol) == titles(before.fol[0].fol);
    };

    select(QStringLiteral("1/"));
    w.mnuEditF_Delete->trigger();
    EXPECT_EQ(messages.lastPrompt(), "工事区分は最低１つ必要です。削除できません");
    EXPECT_EQ(messages.lastTitle(), "フォルダ削除");
    EXPECT_TRUE(sameFolders());

    // The overhead top folders are fixed; their 積上 folders are not.
    select(QStringLiteral("2/"));
    for (QAction* a : {w.mnuEditF_Rename, w.mnuEditF_Delete, w.mnuEditF_Prior, w.mnuEditF_Next})
        EXPECT_FALSE(a->isEnabled());
    EXPECT_TRUE(w.mnuEditF_Kosyu->isEnabled());
    select(QStringLiteral("2/1/"));
    for (QAction* a : {w.mnuEditF_Rename, w.mnuEditF_Delete, w.mnuEditF_Prior, w.mnuEditF_Next})
        EXPECT_TRUE(a->isEnabled());

    select(QStringLiteral("1/"));
    // One prepared answer serves one dialog, so it is set again before each command.
    nameFolder(QStringLiteral("x"), false);
    w.mnuEditF_KjKbn->trigger();
    nameFolder(QStringLiteral("x"), false);
    w.mnuEditF_Kosyu->trigger();
    nameFolder(QStringLiteral("x"), false);
    w.mnuEditF_Rename->trigger();
    EXPECT_TRUE(sameFolders());
    EXPECT_EQ(w.state().sekkei.fol[0].Title, "工事区分１");
    // A cancelled command may leave no trace in the flags either: the document does not count as
    // changed, and the numbering still counts as done.
    EXPECT_FALSE(w.state().flgDataChanged);
    EXPECT_TRUE(w.state().flgGouDone);
}

// Every figure of the panel adds up the sheets' amounts of the side as they
// stand: the amounts stored at the last recalculation (here deliberately
// wrong) show nowhere.
TEST_F(SekkeiWindowTest, FolderPanelListsSubFoldersThenSheetsAndEveryFigureAddsUpTheSheets)
{
    open();
    auto& w = *window;
    CVrkSekkei& doc = w.state().sekkei;
    CVrkFol& syubetu = doc.fol[0].fol[0].fol[0];
    syubetu.tanka[1].flgHenko = true;
    syubetu.tanka[1].Hen.kingaku = QStringLiteral("12345.5");
    doc.fol[0].fol[0].kingakuGen = QStringLiteral("999");
    syubetu.kingakuGen = QStringLiteral("1000");
    syubetu.kingakuHen = QStringLiteral("2000");
    doc.cyokkoGen = QStringLiteral("1234567");
    doc.cyokkoHen = QStringLiteral("7654321");
    doc.KKyotuGen = QStringLiteral("5000");

    select(QStringLiteral("1/1/1/"));
    ASSERT_EQ(w.ssF->maxRows(), 4);
    double sum = 0;
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(w.ssF->text(1, r), syubetu.tanka[r - 1].meisyo);
        // Grid rows count from 1 and the sheet list from 0, so row 1 shows `tanka[0]`.
        EXPECT_EQ(w.ssF->text(3, r),
                  VrkKiteiDec::FormatNum(sekkeinum::num(syubetu.tanka[r - 1].Gen.kingaku)));
        // Adds up the figures as the panel displays them, so the totals below have to match the
        // visible rows.
        sum += sekkeinum::num(w.ssF->text(3, r));
    }
    // If all the amounts were 0, the comparisons would hold without proving anything.
    EXPECT_GT(sum, 0);
    EXPECT_EQ(w.lblKingakuFol->text(), VrkKiteiDec::FormatNum(sum));
    EXPECT_EQ(w.lblKingakuCyokko->text(), VrkKiteiDec::FormatNum(sum));
    EXPECT_EQ(w.lblKingakuKyotu->text(), "0") << "no sheet under 共通仮設費";

    select(QStringLiteral("1/"));
    ASSERT_EQ(w.ssF->maxRows(), 1);
    // This row is the 工種, whose stored amount was set to 999 above. It has to show the sum of the
    // four sheets two levels down instead.
    EXPECT_EQ(w.ssF->text(3, 1), VrkKiteiDec::FormatNum(sum));
    EXPECT_EQ(w.ssF->backColor(1, 1), QColor(228, 228, 228));
    EXPECT_EQ(w.lblKingakuFol->text(), VrkKiteiDec::FormatNum(sum));

    select(QStringLiteral("1/1/"));
    // Changing the side has to refresh the rows and the totals without the folder being selected
    // again.
    w.optS[1]->click();
    double hen = 0;
    for (const CVrkTanka& sheet : doc.fol[0].fol[0].fol[0].tanka)
        hen += sekkeinum::num(sheet.Hen.kingaku);
    // The expected sum comes from the same document, so this makes sure that the amount set above
    // is still in it and was not replaced on the way.
    EXPECT_EQ(sekkeinum::num(doc.fol[0].fol[0].fol[0].tanka[1].Hen.kingaku), 12345.5);
    EXPECT_EQ(w.ssF->text(3, 1), VrkKiteiDec::FormatNum(hen));
    EXPECT_EQ(w.lblKingakuFol->text(), VrkKiteiDec::FormatNum(hen));
    EXPECT_EQ(w.lblKingakuCyokko->text(), VrkKiteiDec::FormatNum(hen));
}
