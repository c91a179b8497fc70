#include "FormTesting.h"
#include "ModalScript.h"
#include "ProgramState.h"
#include "SampleJobWindow.h"
#include "ScriptedMessages.h"
#include "SekkeiWindowFixture.h"
#include "ShippedSampleJob.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/SekkeiFolderEdit.h"
#include "design/core/SekkeiNumber.h"
#include "design/ui/kosei/frmVrkSekkeisyoKosei.h"
#include "design/ui/window/CVRKTvw.h"
#include "design/ui/window/frmVrkSekkeiGyoEdit.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "design/ui/window/frmVrkSekkeiNew.h"
#include "design/ui/window/frmVrkSekkeiSuryoInput.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyedTree.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidgetItemIterator>

// What the user types into a figure box of 設計書作成 is read by the one
// reader of typed figures where the box is left and again, from what the box
// holds, whenever the sheet panel is stored: a figure it refuses is named
// with its sheet and nothing of it is stored, and one it reads keeps its
// value, in full-width or exponent form alike.
// Named: the test sources of this folder are compiled together.
namespace typedfigure {

const QString kSheet = QStringLiteral("コンクリート打設");
const QString kDone = QStringLiteral("処理が終了しました");

void retype(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    formtesting::typeText(box, text);
}

void activate(QWidget& window)
{
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

// The shipped sample job: コンクリート打設 is 14 m3 at 23,610 for a base
// quantity of 10, and the document's direct cost is 24,573,278.
class TypedFigureTest : public SampleJobWindowTest
{
protected:
    static const CVrkTanka* sheetNamed(CVrkSekkei&&, const QString&) = delete;
    static const CVrkTanka* sheetNamed(const CVrkSekkei& doc, const QString& name)
    {
        const CVrkTanka* found = nullptr;
        std::function<void(const CVrkFol&)> walk = [&](const CVrkFol& folder) {
            for (const CVrkFol& sub : folder.fol)
                walk(sub);
            for (const CVrkTanka& sheet : folder.tanka) {
                if (sheet.meisyo == name)
                    found = &sheet;
            }
        };
        for (const CVrkFol& top : doc.fol)
            walk(top);
        return found;
    }
};

// ﾌｧｲﾙ → 保存 with a figure typed and the box never left: the save reads the
// box again. What it refuses is named with the sheet and nothing is stored,
// no 「処理が終了しました」 follows; what it reads is stored at its value.
TEST_F(TypedFigureTest, TheSaveReadsTheQuantityAsTypedWithoutLeavingTheBox)
{
    auto& w = open();
    select(kSheet);
    ASSERT_EQ(w.txtSuryo->text(), "14");
    const struct
    {
        const char* typed;
        const char* message; // nullptr: stored
        double suryo;
        double kingaku;
    } cases[] = {
        {"abc", "一位単価「コンクリート打設」の数量が数値ではありません", 14, 330540},
        {"1/2", "一位単価「コンクリート打設」の数量が数値ではありません", 14, 330540},
        {"922337203685478", "一位単価「コンクリート打設」の数量が大きすぎます", 14, 330540},
        // Full-width: 12.5 × 23,610, never 13 × 23,610 = 306,930.
        {"１２．５", nullptr, 12.5, 295125},
        {"1.23456e3", nullptr, 1234.56, 29147961},
        {"2.5E+2", nullptr, 250, 5902500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        retype(w.txtSuryo, QString::fromUtf8(c.typed));
        w.mnuFileSave->trigger();
        const CVrkSekkei saved = stored();
        const CVrkTanka* sheet = sheetNamed(saved, kSheet);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sekkeinum::num(sheet->Gen.Suryo), c.suryo);
        EXPECT_EQ(sekkeinum::num(sheet->Gen.kingaku), c.kingaku);
        if (c.message) {
            ASSERT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
            EXPECT_TRUE(messages.lastPrompt().startsWith(QString::fromUtf8(c.message)))
                << messages.lastPrompt().toStdString();
            EXPECT_EQ(w.focusWidget(), w.txtSuryo);
            EXPECT_EQ(w.txtSuryo->text(), QString::fromUtf8(c.typed)) << "kept to put right";
        } else {
            EXPECT_EQ(messages.lastPrompt(), kDone);
            EXPECT_FALSE(messages.anyContains(QStringLiteral("数値ではありません")));
        }
    }
    // 直工計 never left the sheet out: the sheet's last amount is in it.
    EXPECT_EQ(sekkeinum::num(sekkeifolder::documentTotals(w.state().sekkei, 0).cyokko),
              24573278.0 - 330540 + 5902500);
    w.state().flgDataChanged = false;
}

// The other ways the panel is stored read it again too: another sheet
// clicked, the side switched, 計算 of the sheet, closing with はい. A refused
// figure keeps the sheet shown, the window open and the document as it was.
TEST_F(TypedFigureTest, EveryStoreOfThePanelRefusesWhatTheBoxCannotHold)
{
    auto& w = open();
    select(kSheet);
    QTreeWidgetItem* shown = node(kSheet);

    retype(w.txtSuryo, QStringLiteral("abc"));
    w.treeWrapper()->SelectNode(node(QStringLiteral("掘削")));
    EXPECT_TRUE(messages.lastPrompt().startsWith(
        QStringLiteral("一位単価「コンクリート打設」の数量が数値ではありません")));
    EXPECT_EQ(w.tvwTree->currentItem(), shown);
    EXPECT_EQ(w.txtMeisyo->text(), kSheet);
    EXPECT_EQ(sheetNamed(w.state().sekkei, kSheet)->Gen.Suryo, "14");
    // The box has the focus back before the user does anything more.
    QApplication::processEvents();
    EXPECT_EQ(w.focusWidget(), w.txtSuryo);

    messages.clear();
    w.optS[1]->click();
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(w.state().sekkei.Sekkeikubun, 0);
    EXPECT_TRUE(w.optS[0]->isChecked());
    QApplication::processEvents();

    messages.clear();
    messages.answer(vbYes);
    w.close();
    EXPECT_TRUE(w.isVisible()) << "a refused save keeps the window open";
    EXPECT_TRUE(messages.anyContains(QStringLiteral("数量が数値ではありません")));
    EXPECT_FALSE(messages.anyContains(kDone));
    const CVrkSekkei saved = stored();
    EXPECT_EQ(sekkeinum::num(sheetNamed(saved, kSheet)->Gen.Suryo), 14.0);
    QApplication::processEvents();

    // Put right, the next store takes it with its amount at once.
    retype(w.txtSuryo, QStringLiteral("２０"));
    w.treeWrapper()->SelectNode(node(QStringLiteral("掘削")));
    const CVrkTanka* sheet = sheetNamed(w.state().sekkei, kSheet);
    EXPECT_EQ(sheet->Gen.Suryo, "20");
    EXPECT_EQ(sheet->Gen.kingaku, "472,200");
    w.state().flgDataChanged = false;
}

// 基準数量 divides the sheet's total: emptied or 0 it would be taken as 1 and
// the sheet priced at ten times its price (236,100 for 23,610). It is
// refused where it is left and at the save, naming it; 直工計 stays.
TEST_F(TypedFigureTest, AnEmptiedOrZeroBaseQuantityIsRefusedNeverTakenAsOne)
{
    auto& w = open();
    select(kSheet);
    ASSERT_EQ(w.txtKSuryo->text(), "10");
    const QString named = QStringLiteral("一位単価「コンクリート打設」の基準数量");
    const struct
    {
        const char* typed;
        bool leave;
        QString message;
    } cases[] = {
        {"", false, named + QStringLiteral("を入力して下さい")},
        {"0", false, named + QStringLiteral("に 0 は指定できません")},
        {"0.0004", false, named + QStringLiteral("に 0 は指定できません")},
        {"", true, named + QStringLiteral("を入力して下さい")},
        {"0", true, named + QStringLiteral("に 0 は指定できません")},
        {"abc", true, named + QStringLiteral("が数値ではありません")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.leave ? " left" : " saved"));
        messages.clear();
        retype(w.txtKSuryo, QString::fromUtf8(c.typed));
        if (c.leave) {
            QTest::keyClick(w.txtKSuryo, Qt::Key_Tab);
            EXPECT_EQ(w.txtKSuryo->text(), QString::fromUtf8(c.typed)) << "kept to be mended";
            EXPECT_EQ(w.lblKTanka->text(), "23,610");
        } else {
            w.mnuFileSave->trigger();
        }
        QApplication::processEvents();
        EXPECT_EQ(messages.lastPrompt(), c.message);
        EXPECT_FALSE(messages.anyContains(kDone));
        EXPECT_EQ(w.focusWidget(), w.txtKSuryo);
        const CVrkSekkei saved = stored();
        const CVrkTanka* sheet = sheetNamed(saved, kSheet);
        EXPECT_EQ(sekkeinum::num(sheet->Gen.Ksuryo), 10.0);
        EXPECT_EQ(sekkeinum::num(sheet->Gen.tanka), 23610.0);
    }
    retype(w.txtKSuryo, QStringLiteral("10"));
    messages.clear();
    w.mnuFileSave->trigger();
    EXPECT_EQ(messages.lastPrompt(), kDone);
    EXPECT_EQ(w.state().sekkei.cyokkoGen, "24573278");
}

// 行編集's 数量 and 数量入力 read a figure as the panel does, where the box is
// left and at OK.
TEST_F(TypedFigureTest, RowEditorAndQuantityDialogKeepTheValueOfWhatIsTyped)
{
    const struct
    {
        const char* typed;
        const char* shown;  // nullptr: refused
        const char* amount; // 行編集's 金額 at a price of 23,610
    } cases[] = {
        {"１２．５", "12.5", "295,125"},
        {"1.23456e3", "1,234.56", "29,147,961"},
        {"2.5E+2", "250", "5,902,500"},
        {"-0.25", "-0.25", "-5,903"},
        {"1/2", nullptr, nullptr},
        {"abc", nullptr, nullptr},
        {"922337203685478", nullptr, nullptr},
    };
    CVrkSekkei doc;
    CVrkTanka sheet;
    sheet.meisyo = kSheet;
    CVrkTankaGyo row;
    row.gyotype = 4;
    row.meisyo = QStringLiteral("自由入力");
    row.Tani = QStringLiteral("m3");
    row.Suryo = QStringLiteral("1");
    row.tanka = QStringLiteral("23610");
    sheet.Gen.gyo = {row};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        {
            frmVrkSekkeiGyoEdit editor(nullptr, SekkeiWindows());
            editor.sekkei = &doc;
            editor.tanka = &sheet;
            editor.CurRow = 1;
            editor.show();
            activate(editor);
            retype(editor.txtSuryoF, QString::fromUtf8(c.typed));
            QTest::keyClick(editor.txtSuryoF, Qt::Key_Tab);
            if (c.shown) {
                EXPECT_EQ(editor.txtSuryoF->text(), QString::fromUtf8(c.shown));
                EXPECT_EQ(editor.lblKingakuF->text(), QString::fromUtf8(c.amount));
                EXPECT_EQ(messages.count(), 0);
            } else {
                EXPECT_EQ(messages.count(), 1);
                EXPECT_TRUE(messages.lastPrompt().startsWith(
                    QStringLiteral("一位単価「コンクリート打設」の 1 行目（自由入力）の数量が")))
                    << messages.lastPrompt().toStdString();
                // OK reads it again and stores nothing.
                retype(editor.txtSuryoF, QString::fromUtf8(c.typed));
                editor.cmdOK[0]->click();
                EXPECT_EQ(editor.Status, 2);
                EXPECT_EQ(sheet.Gen.gyo[0].Suryo, "1");
                editor.cmdOK[1]->click();
            }
            if (c.shown) {
                // Typed again without leaving: OK reads the box itself.
                retype(editor.txtSuryoF, QString::fromUtf8(c.typed));
                editor.cmdOK[0]->click();
                EXPECT_EQ(editor.Status, 1);
                EXPECT_EQ(sheet.Gen.gyo[0].Suryo, QString::fromUtf8(c.shown));
                sheet.Gen.gyo[0].Suryo = QStringLiteral("1");
            }
        }
        {
            frmVrkSekkeiSuryoInput dialog;
            dialog.Suryo = QStringLiteral("0");
            ModalScript script;
            QString left;
            script.then([&](QDialog*) {
                retype(dialog.txt, QString::fromUtf8(c.typed));
                // Pasted: the box lets only digits, "." and "/" be typed.
                dialog.txt->setText(QString::fromUtf8(c.typed));
                dialog.cmdOK[0]->click();
                if (!c.shown) {
                    EXPECT_TRUE(dialog.isVisible());
                    EXPECT_TRUE(messages.lastPrompt().startsWith(QStringLiteral("数量が")))
                        << messages.lastPrompt().toStdString();
                    dialog.cmdOK[1]->click();
                }
            });
            const int status = dialog.showModal();
            EXPECT_EQ(status, c.shown ? 1 : 2);
            if (c.shown) {
                EXPECT_EQ(dialog.Suryo, QString::fromUtf8(c.shown));
            }
        }
    }
}

// A new job's folders laid out in 設計書構成 before 設計書作成 was ever saved
// are the document 設計書作成 opens, with the overhead folders a new document
// has; its first save keeps them.
TEST_F(SekkeiWindowTest, TheFoldersOfANewJobsStructureAreTheDocument)
{
    const QString fresh = QStringLiteral("job2");
    ASSERT_EQ(jobfixture::makeJob(jobFol, fresh), QString());
    jobfixture::exec(listPath(), QStringLiteral("INSERT INTO 工事一覧 (保存名, 工事価格) "
                                                "VALUES ('job2', 0)"));
    CVrkKojiTitle title;
    title.KojiFol = jobFol;
    title.KojiHozonmei = fresh;
    title.Kojimei = QStringLiteral("新規工事");
    ASSERT_EQ(title.WriteTitle(), 0) << title.msg.toStdString();
    {
        frmVrkSekkeisyoKosei kosei(nullptr, {});
        ASSERT_TRUE(kosei.Open(jobFol, fresh));
        kosei.show();
        ASSERT_EQ(kosei.ss->maxRows(), 0);
        const struct
        {
            int level;
            const char* title;
        } rows[] = {{1, "本体工"}, {2, "河川土工"}, {3, "掘削工"}, {2, "護岸工"}, {1, "付帯工"}};
        int r = 0;
        for (const auto& row : rows) {
            kosei.cmdAdd->click();
            ++r;
            kosei.ss->setActiveCell(row.level, r);
            kosei.ss->setEditMode(true);
            qobject_cast<QLineEdit*>(kosei.ss->activeEditor())
                ->insert(QString::fromUtf8(row.title));
            kosei.ss->setEditMode(false);
        }
        messages.answer(vbYes);
        kosei.close();
        ASSERT_TRUE(kosei.isSaved()) << messages.lastPrompt().toStdString();
    }
    const QString job = jobFol + QStringLiteral("/job2.qe5");
    ASSERT_EQ(jobfixture::scalar(job, QStringLiteral("SELECT count(*) FROM 設計書階層")), 5);
    ASSERT_EQ(jobfixture::scalar(job, QStringLiteral("SELECT count(*) FROM 設計書ヘッダ")), 0);

    messages.clear();
    window = std::make_unique<frmVrkSekkeiMain>(nullptr, SekkeiWindows{});
    ASSERT_TRUE(window->Open(jobFol, fresh));
    window->show();
    EXPECT_EQ(messages.count(), 0);
    QStringList tops;
    for (int i = 0; i < window->tvwTree->topLevelItemCount(); ++i)
        tops << window->tvwTree->topLevelItem(i)->text(0);
    EXPECT_EQ(tops, QStringList({QStringLiteral("本体工"), QStringLiteral("付帯工"),
                                 QStringLiteral("共通仮設費"), QStringLiteral("現場管理費"),
                                 QStringLiteral("一般管理費")}));
    window->mnuFileSave->trigger();
    EXPECT_EQ(messages.lastPrompt(), typedfigure::kDone);
    window->close();

    CVrkSekkei doc;
    doc.setKojiFol(jobFol);
    doc.setKojiHozonmei(fresh);
    ASSERT_EQ(doc.ReadSekkei(), 0) << doc.Func_errmsg().toStdString();
    ASSERT_GE(doc.fol.size(), 2);
    EXPECT_EQ(doc.fol[0].Title, "本体工");
    ASSERT_EQ(doc.fol[0].fol.size(), 2);
    EXPECT_EQ(doc.fol[0].fol[0].fol.value(0).Title, "掘削工");
    EXPECT_EQ(doc.fol[0].fol[1].Title, "護岸工");
    EXPECT_EQ(doc.fol[1].Title, "付帯工");
}

// In a job designed 当初 only, a sheet's 変更 side follows its 当初 side at
// every save until the user works on 変更 itself: the 当初・変更 totals agree,
// and the job switched to 当初／変更 shows 変更 as 当初 now stands.
TEST_F(SekkeiWindowTest, AJobDesignedOriginalOnlyKeepsItsChangedSideFollowing)
{
    auto& w = open();
    typedfigure::activate(w);
    w.mnuOptTaisyo[0]->trigger();
    select(QStringLiteral("1/1/1/"));
    {
        ModalScript script;
        script.then([](QDialog* dialog) {
            static_cast<frmVrkSekkeiNew*>(dialog)->cmdMake[4]->click(); // 直接入力（明細なし）
        });
        w.mnuEditT_New->trigger();
    }
    const QString key = QStringLiteral("1/1/1/5_");
    ASSERT_NE(w.tvwTree->node(key), nullptr);
    const auto quantities = [this] {
        const CVrkSekkei saved = stored();
        const CVrkTanka& sheet = saved.fol[0].fol[0].fol[0].tanka[4];
        return std::pair(sheet.Gen.Suryo, sheet.Hen.Suryo);
    };
    for (const char* typed : {"3", "4.5"}) {
        SCOPED_TRACE(typed);
        typedfigure::retype(w.txtTanka, QStringLiteral("1000"));
        typedfigure::retype(w.txtSuryo, QString::fromUtf8(typed));
        QTest::keyClick(w.txtSuryo, Qt::Key_Tab);
        messages.clear();
        w.mnuFileSave->trigger();
        ASSERT_EQ(messages.lastPrompt(), typedfigure::kDone);
        EXPECT_EQ(quantities(), std::pair(QString::fromUtf8(typed), QString::fromUtf8(typed)));
        EXPECT_EQ(w.state().sekkei.cyokkoHen, w.state().sekkei.cyokkoGen);
    }
    EXPECT_FALSE(stored().fol[0].fol[0].fol[0].tanka[4].flgHenko);

    // 当初／変更: the 変更 side shows what 当初 holds now.
    w.mnuOptTaisyo[1]->trigger();
    select(key);
    w.optS[1]->click();
    EXPECT_EQ(w.txtSuryo->text(), "4.5");
    EXPECT_EQ(w.lblKingaku->text(), "4,500");
    // Worked on, the 変更 side is the user's: 当初 no longer carries it.
    typedfigure::retype(w.txtSuryo, QStringLiteral("6"));
    QTest::keyClick(w.txtSuryo, Qt::Key_Tab);
    w.optS[0]->click();
    typedfigure::retype(w.txtSuryo, QStringLiteral("7"));
    QTest::keyClick(w.txtSuryo, Qt::Key_Tab);
    messages.clear();
    w.mnuFileSave->trigger();
    ASSERT_EQ(messages.lastPrompt(), typedfigure::kDone);
    EXPECT_EQ(quantities(), std::pair(QStringLiteral("7"), QStringLiteral("6")));
    EXPECT_TRUE(stored().fol[0].fol[0].fol[0].tanka[4].flgHenko);

    // Back to 当初 only: a sheet whose 変更 the user changed keeps it.
    w.mnuOptTaisyo[0]->trigger();
    typedfigure::retype(w.txtSuryo, QStringLiteral("8"));
    QTest::keyClick(w.txtSuryo, Qt::Key_Tab);
    w.mnuFileSave->trigger();
    EXPECT_EQ(quantities(), std::pair(QStringLiteral("8"), QStringLiteral("6")));
    w.state().flgDataChanged = false;
}

// 設計書構成 closed by its title bar (or Esc) while a name is still being typed
// into a cell asks as 閉じる does, and はい stores the name.
TEST_F(SekkeiWindowTest, TheStructureEditorAsksForANameStillBeingTyped)
{
    for (const int answer : {vbCancel, vbYes}) {
        SCOPED_TRACE(answer);
        frmVrkSekkeisyoKosei kosei(nullptr, {});
        ASSERT_TRUE(kosei.Open(jobFol, QStringLiteral("job1")));
        kosei.show();
        kosei.ss->setActiveCell(1, 1);
        kosei.ss->setEditMode(true);
        auto* editor = qobject_cast<QLineEdit*>(kosei.ss->activeEditor());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        editor->insert(QStringLiteral("本体工"));
        messages.clear();
        messages.answer(answer);
        kosei.close();
        EXPECT_EQ(messages.lastPrompt(), "設計書構成データを保存しますか");
        EXPECT_EQ(kosei.isVisible(), answer == vbCancel);
        EXPECT_EQ(kosei.isSaved(), answer == vbYes);
        if (kosei.isVisible()) {
            messages.answer(vbNo);
            kosei.close();
        }
    }
    EXPECT_EQ(stored().fol[0].Title, "本体工");
}

} // namespace typedfigure
