#include "FormTesting.h"
#include "GridMending.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "ShippedSampleJob.h"
#include "apps/Vrk5/app/frmVrkMainWindows.h"
#include "base/ui/HistoryBox.h"
#include "conditional/ui/frmVrkSekkeiHosei.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/CVrkSekouTan.h"
#include "design/core/SekkeiFolderEdit.h"
#include "design/ui/SekkeiWindows.h"
#include "design/ui/frmVrkSekkeiKaiso.h"
#include "design/ui/window/CVRKTvw.h"
#include "design/ui/window/frmVrkRecalcParam.h"
#include "design/ui/window/frmVrkSekkeiGyoAdd.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "job/core/CVrkKiteiIO.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkKiteiDec.h"
#include "overhead/core/CVrkKeihiRec.h"
#include "platform/ini/ProfileUty.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyedTree.h"
#include "platform/vb/TypedFigure.h"
#include "pricemaint/ui/frmVrkGaicyuSet.h"
#include "pricemaint/ui/frmVrkKisoIkkatuTankaRepl.h"
#include "pricemaint/ui/frmVrkKisotanEdit.h"
#include "pricemaint/ui/frmVrkSekou.h"
#include "pricemaint/ui/frmVrkSekouGyoEdit.h"
#include "pricemaint/ui/frmVrkTanSrh.h"
#include "pricemaint/ui/frmVrkTanSrhSel.h"
#include "tests/design/core/DesignFixture.h"
#include "tests/design/core/NestedPriceJob.h"
#include "tests/design/ui/ModalScript.h"
#include "tests/job/core/JobFixture.h"
#include "tests/pricemaint/core/SearchFileFixture.h"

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

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// A namespace of its own: the tests of this folder are built as one unit.
namespace priceadoption {

const QString ProgramFolder = QStringLiteral(VRK_PROGRAM_FOLDER);
const QString Job = QStringLiteral("sample1");
const QString Code = QStringLiteral("U000000010"); // 生コンクリート
// コンクリート打設, row 1 of the sheet 基礎コンクリート: 23,610 for 10 m3.
const QString Concrete = QStringLiteral("A000000020");
// How the question about stored figures begins.
const QString StaleQuestion = QStringLiteral("保存されている金額が");
// One yen past what ten rows of 生コンクリート (10.2 m3) can hold.
const QString Edge = QStringLiteral("922337203685477");

template <typename Form> Form* as(QDialog* dialog)
{
    auto* form = qobject_cast<Form*>(dialog);
    if (!form) {
        ADD_FAILURE() << "unexpected dialog " << dialog->objectName().toStdString();
        dialog->done(0);
    }
    return form;
}

// 単価検索 finds 生コンクリート in the search file by its code and picks it.
ModalScript::Step searchConcrete()
{
    return [](QDialog* d) {
        auto* form = as<frmVrkTanSrh>(d);
        if (!form)
            return;
        form->cboSerchCode->setEditText(QStringLiteral("1401"));
        form->cmdSerch->click();
        ASSERT_EQ(form->ssS->maxRows(), 1);
        form->ssS->setActiveCell(3, 1);
        form->cmdSel->click();
    };
}

// The adoption takes the price typed over the one found.
ModalScript::Step adopt(const QString& price)
{
    return [price](QDialog* d) {
        auto* sel = as<frmVrkTanSrhSel>(d);
        if (!sel)
            return;
        QLineEdit* box = sel->txtS[frmVrkTanSrhSel::Tanka];
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        formtesting::typeText(box, price);
        sel->cmdOK->click();
    };
}

// The job's copy of the 生コンクリート price is given the edge price; OK is
// refused naming the recalculation that cannot hold it, and the dialog is
// cancelled.
ModalScript::Step refusedBasicEdit(ScriptedMessages& messages)
{
    return [&messages](QDialog* d) {
        auto* edit = as<frmVrkKisotanEdit>(d);
        if (!edit)
            return;
        EXPECT_EQ(edit->lblCode->text(), Code);
        edit->txtTanka->selectAll();
        QTest::keyClick(edit->txtTanka, Qt::Key_Delete);
        formtesting::typeText(edit->txtTanka, Edge);
        messages.clear();
        edit->cmdOK[0]->click();
        EXPECT_TRUE(edit->isVisible());
        EXPECT_EQ(messages.lastTitle(), QStringLiteral("再計算"));
        EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("大きすぎます")))
            << messages.lastPrompt().toStdString();
        edit->cmdOK[1]->click();
    };
}

// 基礎単価の編集 given price for the job's copy of the price, and OK.
ModalScript::Step basicPriceEdit(const QString& price)
{
    return [price](QDialog* d) {
        auto* edit = as<frmVrkKisotanEdit>(d);
        if (!edit)
            return;
        edit->txtTanka->selectAll();
        QTest::keyClick(edit->txtTanka, Qt::Key_Delete);
        formtesting::typeText(edit->txtTanka, price);
        edit->cmdOK[0]->click();
    };
}

// A figure as its value: the windows write their figures back as they show
// them ("17,600" for "17600").
qint64 valueOf(const QString& figure)
{
    return vb::TypedFigure::read(figure).currency().raw();
}

struct RowFigures
{
    int gyotype = 0;
    QString code;
    qint64 tanka = 0;
    qint64 kingaku = 0;
    friend bool operator==(const RowFigures&, const RowFigures&) = default;
    friend void PrintTo(const RowFigures& row, std::ostream* out)
    {
        *out << row.gyotype << ' ' << row.code.toStdString() << ' ' << row.tanka << ' '
             << row.kingaku;
    }
};

// Sample job 1 in the design-document window with the windows of the program,
// and a search file that holds 生コンクリート at 17,600 yen.
class PriceAdoptionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        searchfixture::makeSearchFile(
            state.programDir() + QStringLiteral("/TanSrh/東京.kts"),
            {{"1401000010", "1401", "01", "生コンクリート", "18-8-40", "m3", "17,600", ""}});
        searchfixture::makeBukkaBud(state.programDir() + QStringLiteral("/TanSrh/bud/bukka.bud"));
        // Code search only.
        (void)ProfileUty::PutIniValue({state.clientIni(), "単価検索", "検索条件"},
                                      "1,0,0,1,1,1,-1,-1,-1");
        openJob(state.folders().workDir());
    }

    // 施工単価の編集 closed with はい to its one question, taking the edit.
    void closeEditor(frmVrkSekou* editor)
    {
        messages.clear();
        messages.answer(vbYes);
        QTest::mouseClick(editor->cmdClose, Qt::LeftButton);
        EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("修正を有効にしますか"));
        EXPECT_EQ(editor->Status, 6);
    }

    // 施工単価の編集 given 基準数量 5 and closed, taking it.
    ModalScript::Step halveBaseQuantity()
    {
        return [this](QDialog* d) {
            auto* editor = as<frmVrkSekou>(d);
            if (!editor)
                return;
            formtesting::typeAndLeave(editor->txtKSuryo, QStringLiteral("5"));
            closeEditor(editor);
        };
    }

    // 単価修正 of the sheet's active row: act on the 施工単価の編集 it opens,
    // the dialogs that opens answered by the steps after it. False when the
    // editor did not open.
    bool editPrice(const std::function<void(frmVrkSekou&)>& act,
                   const std::vector<ModalScript::Step>& after = {})
    {
        bool shown = false;
        ModalScript script;
        script.then([&](QDialog* d) {
            if (auto* editor = as<frmVrkSekou>(d)) {
                shown = true;
                act(*editor);
            }
        });
        for (const ModalScript::Step& step : after)
            script.then(step);
        window->cmdTankaGyo[6]->click();
        return shown;
    }

    // 施工単価の編集 of a price built from the construction price code:
    // ｼﾞｬﾝﾌﾟ into code from its row, 基準数量 5, 戻る, and closed, taking it.
    ModalScript::Step halveNestedBaseQuantity(const QString& code)
    {
        return [this, code](QDialog* d) {
            auto* editor = as<frmVrkSekou>(d);
            if (!editor)
                return;
            const QList<CGyo>& rows = editor->session().shown().Sekou.gyo;
            int nested = 0;
            for (int r = 0; r < rows.size(); ++r)
                if (rows[r].CODE == code)
                    nested = r + 1;
            ASSERT_GT(nested, 0);
            editor->ssT->setActiveCell(2, nested);
            editor->cmdJump[0]->click();
            ASSERT_EQ(editor->lblCode->text(), code);
            formtesting::typeAndLeave(editor->txtKSuryo, QStringLiteral("5"));
            editor->cmdJump[1]->click();
            closeEditor(editor);
        };
    }

    // 階層表示 of the shown sheet: the node of the basic price code chosen,
    // 単価修正 giving it price, and the view closed.
    static void levelViewBasicEdit(frmVrkSekkeiMain& w, ModalScript& script, const QString& code,
                                   const QString& price)
    {
        script
            .then([code](QDialog* d) {
                auto* view = as<frmVrkSekkeiKaiso>(d);
                if (!view)
                    return;
                QTreeWidgetItem* node = nullptr;
                for (QTreeWidgetItemIterator it(view->tvwTree); *it && !node; ++it) {
                    if ((*it)->text(0).startsWith(code + u'/'))
                        node = *it;
                }
                if (node) {
                    view->tvwTree->selectNode(node);
                    view->cmd->click();
                } else {
                    ADD_FAILURE() << "no node " << code.toStdString();
                }
                view->close();
            })
            .then(basicPriceEdit(price));
        w.cmdTanka[5]->click();
    }

    // 労務費割増率 of the sheet at 10 %.
    static void surchargeTen(frmVrkSekkeiMain& w, ModalScript& script)
    {
        script.then([](QDialog* d) {
            auto* hosei = as<frmVrkSekkeiHosei>(d);
            if (!hosei)
                return;
            formtesting::typeAndLeave(hosei->txtRoumuWari, QStringLiteral("10"));
            hosei->cmdOK[0]->click();
        });
        w.mnuEditT_RWari->trigger();
    }

    // 外注設定 of the sheet: its second choice.
    static void subcontract(frmVrkSekkeiMain& w, ModalScript& script)
    {
        script.then([](QDialog* d) {
            auto* gaicyu = as<frmVrkGaicyuSet>(d);
            if (!gaicyu)
                return;
            gaicyu->optG[1]->click();
            gaicyu->cmdOK[0]->click();
        });
        w.mnuEditT_Gaicyu->trigger();
    }

    // The sample job copied into jobFolder and opened in the window.
    void openJob(const QString& jobFolder, const QString& name = Job)
    {
        jobFol = jobFolder;
        jobName = name;
        ASSERT_TRUE(QDir().mkpath(jobFol));
        ASSERT_EQ(copyShippedSampleJob(ProgramFolder, jobName, jobFol), QString());
        const QString list = QStringLiteral("/VrkKoji.lst");
        ASSERT_TRUE(QFile::copy(ProgramFolder + QStringLiteral("/Sample") + list, jobFol + list));
        QFile::setPermissions(jobFol + list, QFile::ReadOwner | QFile::WriteOwner);
        // The defaults of a fresh installation, which the sample was made with.
        CVrkKiteiIO io;
        io.setSection(0);
        io.setFileNameSystem(ProgramFolder + QStringLiteral("/Vrk.ini"));
        io.setFileNameClient(ProgramFolder + QStringLiteral("/Vrk5cli-seed/vrk5cli.ini"));
        io.Read();
        CVrkKiteiIO::SetFormat();
        (void)frmVrkMainWindows::available();
        openWindow();
    }

    // The window opened on the job as stored.
    void openWindow()
    {
        window = std::make_unique<frmVrkSekkeiMain>(nullptr, SekkeiWindows::available());
        ASSERT_TRUE(window->Open(jobFol, jobName));
        window->show();
    }

    // The window closed, the job's file changed by sql, and the window
    // opened on it again.
    void reopenAfter(const QString& sql)
    {
        window.reset();
        jobfixture::exec(jobFol + u'/' + jobName + QStringLiteral(".qe5"), sql);
        openWindow();
    }

    void TearDown() override
    {
        window.reset();
        CVrkKiteiIO::SetFormat();
    }

    void selectSheet(const QString& name)
    {
        for (QTreeWidgetItemIterator it(window->tvwTree); *it; ++it) {
            if ((*it)->text(0).contains(name)) {
                window->treeWrapper()->SelectNode(*it);
                ASSERT_NE(window->state().CurTanka(), nullptr) << name.toStdString();
                return;
            }
        }
        FAIL() << "no sheet " << name.toStdString();
    }

    [[nodiscard]] const CVrkTankaS& shownSide()
    {
        const CVrkTanka* sheet = window->state().CurTanka();
        return window->state().sekkei.Sekkeikubun == 1 ? sheet->Hen : sheet->Gen;
    }

    [[nodiscard]] RowFigures firstRow()
    {
        const CVrkTankaGyo& g = shownSide().gyo.value(0);
        return {g.gyotype, g.Code, valueOf(g.tanka), valueOf(g.kingaku)};
    }

    // The job's コンクリート打設 on the shown side of doc.
    [[nodiscard]] static const CSekou* jobConstruction(const CVrkSekkei& doc)
    {
        for (const CVrkSekouTan& s : doc.Sekkeikubun == 1 ? doc.SekouTanHen : doc.SekouTanGen) {
            if (s.Sekou.CODE == Concrete)
                return &s.Sekou;
        }
        return nullptr;
    }

    // 保存, the numbering declined: nothing is asked about stored figures,
    // and the file holds the figures the side's sheets showed.
    void saveStoresWhatWasShown(int side);

    [[nodiscard]] QString jobPrice(const QString& code) const
    {
        const CVrkSekkei& doc = window->state().sekkei;
        for (const CVrkKisoTan& k : doc.Sekkeikubun == 1 ? doc.KisoTanHen : doc.KisoTanGen) {
            if (k.kisotan.CODE == code)
                return k.kisotan.tanka;
        }
        return {};
    }

    ProgramState state;
    ScriptedMessages messages;
    QString jobFol;
    QString jobName;
    std::unique_ptr<frmVrkSekkeiMain> window;
};

// 単価検索 adopting a price the sheet cannot hold, and 単価修正 of the job's
// basic price to one its sheets cannot hold: each used to stay in the
// document, the row beside its old amount, with every later save refused.
// Each is now tried first and taken back whole after the message that names
// the row; the job saves.
TEST_F(PriceAdoptionTest, APriceTheSheetsCannotHoldIsTakenBackAndTheJobStillSaves)
{
    selectSheet(QStringLiteral("コンクリート打設"));
    const RowFigures before = firstRow();
    ASSERT_EQ(before.code, Code);
    const qint64 amount = valueOf(shownSide().Kkingaku);
    const QString basic = jobPrice(Code);
    ASSERT_FALSE(basic.isEmpty());

    window->ssT->setActiveCell(2, 1);
    {
        ModalScript script;
        script.then(searchConcrete()).then(adopt(Edge));
        window->cmdTankaGyo[8]->click();
    }
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("計算"));
    EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("生コンクリート")))
        << messages.lastPrompt().toStdString();
    EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("大きすぎます")))
        << messages.lastPrompt().toStdString();
    EXPECT_EQ(firstRow(), before);
    EXPECT_EQ(valueOf(shownSide().Kkingaku), amount);
    EXPECT_FALSE(window->state().flgDataChanged);

    window->ssT->setActiveCell(2, 1);
    {
        ModalScript script;
        script.then(refusedBasicEdit(messages));
        window->cmdTankaGyo[6]->click();
    }
    EXPECT_EQ(jobPrice(Code), basic);
    EXPECT_EQ(firstRow(), before);

    // A price the sheets hold is taken.
    window->ssT->setActiveCell(2, 1);
    {
        ModalScript script;
        script.then(searchConcrete()).then(adopt(QStringLiteral("１８，０００")));
        window->cmdTankaGyo[8]->click();
    }
    EXPECT_EQ(firstRow().tanka, valueOf(QStringLiteral("18000")));
    EXPECT_EQ(firstRow().code, QString());
    EXPECT_TRUE(window->state().flgDataChanged);

    messages.clear();
    window->mnuFileSave->trigger();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("処理が終了しました"));
    EXPECT_FALSE(window->state().flgDataChanged);
}

// The same two adoptions inside 施工単価の編集 of the job's コンクリート打設:
// the searched price and the edited basic price are tried before they are
// taken, so the unit price keeps its rows and amounts and the editor closes
// with nothing to ask.
TEST_F(PriceAdoptionTest, TheJobsConstructionPriceEditorTakesBackWhatItCannotHold)
{
    selectSheet(QStringLiteral("基礎コンクリート"));
    ASSERT_EQ(shownSide().gyo.value(0).Code, QStringLiteral("A000000020"));
    const QString basic = jobPrice(Code);
    window->ssT->setActiveCell(2, 1);
    bool editorShown = false;
    {
        ModalScript script;
        script
            .then([&](QDialog* d) {
                auto* editor = as<frmVrkSekou>(d);
                if (!editor)
                    return;
                editorShown = true;
                const CSekou before = editor->session().shown().Sekou;
                ASSERT_EQ(before.gyo.value(0).CODE, Code);
                editor->ssT->setActiveCell(2, 1);
                editor->cmdTankaGyo[8]->click();
                EXPECT_EQ(messages.lastTitle(), QStringLiteral("計算"));
                EXPECT_TRUE(messages.lastPrompt().contains(QStringLiteral("大きすぎます")))
                    << messages.lastPrompt().toStdString();
                const CSekou& after = editor->session().shown().Sekou;
                ASSERT_EQ(after.gyo.size(), before.gyo.size());
                EXPECT_EQ(after.gyo[0].CODE, Code);
                EXPECT_EQ(valueOf(after.gyo[0].tanka), valueOf(before.gyo[0].tanka));
                EXPECT_EQ(valueOf(after.gyo[0].total), valueOf(before.gyo[0].total));
                EXPECT_EQ(valueOf(after.total), valueOf(before.total));
                EXPECT_FALSE(editor->modified());

                editor->ssT->setActiveCell(2, 1);
                editor->cmdJump[0]->click();
                EXPECT_EQ(valueOf(editor->session().shown().Sekou.gyo[0].tanka),
                          valueOf(before.gyo[0].tanka));
                EXPECT_FALSE(editor->modified());
                messages.clear();
                editor->cmdClose->click();
                EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
            })
            .then(searchConcrete())
            .then(adopt(Edge))
            .then(refusedBasicEdit(messages));
        window->cmdTankaGyo[6]->click();
    }
    EXPECT_TRUE(editorShown);
    EXPECT_EQ(jobPrice(Code), basic);
    EXPECT_FALSE(window->state().flgDataChanged);
}

// The same window and job, for the figures typed into the price editors.
using SekouBaseQuantityTest = PriceAdoptionTest;

// 施工単価の編集 of コンクリート打設 from 基礎コンクリート's 単価修正: a 基準数量
// of 0 or none, in any form, was taken at Tab as a unit price of 0 and on
// 閉じる → はい stored as 基準数量 1 at ten times the price (基礎コンクリート
// 1,289,880 → 8,938,800, 直工計 24,573,278 → 70,470,398) without a word.
// It is refused where the box is left, the focus staying in it, and again by
// the closing's はい, the window staying open; the question still comes at
// the first click of 閉じる. A figure other than 0 is taken in any typed
// form, and the job saves with its totals as they were.
TEST_F(SekouBaseQuantityTest, AZeroOrEmptyBaseQuantityIsRefusedAndTheJobKeepsItsTotals)
{
    selectSheet(QStringLiteral("基礎コンクリート"));
    ASSERT_EQ(shownSide().gyo.value(0).Code, Concrete);
    const qint64 amount = valueOf(shownSide().Kkingaku);
    const QString cyokko = window->state().sekkei.cyokkoGen;
    ASSERT_EQ(cyokko, QStringLiteral("24573278"));
    window->ssT->setActiveCell(2, 1);
    ASSERT_TRUE(editPrice([&](frmVrkSekou& editor) {
        QLineEdit* base = editor.txtKSuryo;
        ASSERT_EQ(base->text(), QStringLiteral("10"));
        const QString price = editor.lblKTanka->text();
        ASSERT_EQ(price, QStringLiteral("23,610"));
        const QString zero = QStringLiteral("基準数量に 0 は指定できません");
        const QString none = QStringLiteral("基準数量を入力して下さい");
        // The closing asks for an empty one in the window's own words.
        const QString noneAtClose = QStringLiteral("数量を入力して下さい");
        const struct
        {
            const char16_t* typed;
            QString atTab;
            QString atClose;
        } cases[] = {
            {u"0", zero, zero},  {u"", none, noneAtClose}, {u"　", none, noneAtClose},
            {u"０", zero, zero}, {u"0.000", zero, zero},   {u"0.0004", zero, zero},
        };
        for (const auto& c : cases) {
            const QString typed = QString::fromUtf16(c.typed);
            SCOPED_TRACE(typed.toStdString());
            messages.clear();
            formtesting::typeAndLeave(base, typed);
            EXPECT_EQ(messages.lastPrompt(), c.atTab);
            EXPECT_EQ(messages.count(), 1);
            EXPECT_TRUE(base->hasFocus());
            EXPECT_EQ(base->text(), typed);
            EXPECT_EQ(editor.lblKTanka->text(), price);

            messages.clear();
            messages.answer(vbYes);
            QTest::mouseClick(editor.cmdClose, Qt::LeftButton);
            ASSERT_EQ(messages.count(), 2) << messages.lastPrompt().toStdString();
            EXPECT_EQ(messages.shown().value(0).prompt, QStringLiteral("修正を有効にしますか"));
            EXPECT_EQ(messages.lastPrompt(), c.atClose);
            EXPECT_TRUE(editor.isVisible());
            EXPECT_EQ(editor.Status, 7);
        }
        for (const char16_t* typed : {u"１０", u"1e1"}) {
            messages.clear();
            formtesting::typeAndLeave(base, QString::fromUtf16(typed));
            EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
            EXPECT_EQ(base->text(), QStringLiteral("10"));
            EXPECT_EQ(editor.lblKTanka->text(), price);
        }
        messages.clear();
        messages.answer(vbYes);
        QTest::mouseClick(editor.cmdClose, Qt::LeftButton);
        EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(editor.Status, 6);
    }));
    const CSekou* price = jobConstruction(window->state().sekkei);
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(valueOf(price->amount), valueOf(QStringLiteral("10")));
    EXPECT_EQ(valueOf(price->tanka), valueOf(QStringLiteral("23610")));

    messages.clear();
    window->mnuFileSave->trigger();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("処理が終了しました"));
    EXPECT_EQ(valueOf(shownSide().Kkingaku), amount);
    EXPECT_EQ(window->state().sekkei.cyokkoGen, cyokko);
    CVrkSekkei saved;
    saved.setKojiFol(state.folders().workDir());
    saved.setKojiHozonmei(Job);
    ASSERT_EQ(saved.ReadSekkei(), 0);
    const CSekou* stored = jobConstruction(saved);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(valueOf(stored->amount), valueOf(QStringLiteral("10")));
    EXPECT_EQ(valueOf(stored->tanka), valueOf(QStringLiteral("23610")));
}

// A price of the job on the shown side, by code.
const CSekou* jobPriceOf(const CVrkSekkei& doc, const QString& code)
{
    for (const CVrkSekouTan& s : doc.Sekkeikubun == 1 ? doc.SekouTanHen : doc.SekouTanGen) {
        if (s.Sekou.CODE == code)
            return &s.Sekou;
    }
    return nullptr;
}

// 施工単価の編集 of コンクリート打設 from 基礎コンクリート's 単価修正, 基準数量
// typed as 5 and the price shown again by 再計算 or 費目表示 (単価 47,230):
// 閉じる → はい asked 「保存されている金額が…基準数量 10 → 5」 as if the job
// held a figure its rows no longer give, and いいえ kept the window open. It
// asks only 「修正を有効にしますか」 and stores the 5 typed.
TEST_F(SekouBaseQuantityTest, ABaseQuantityTypedAndShownAgainIsStoredWithoutTheQuestion)
{
    const struct
    {
        const char* name;
        std::function<void(frmVrkSekou&)> show;
        std::vector<ModalScript::Step> dialogs;
    } cases[] = {
        {"再計算", [](frmVrkSekou& e) { QTest::mouseClick(e.cmdTankaGyo[7], Qt::LeftButton); }, {}},
        {"費目表示", [](frmVrkSekou& e) { e.mniDispHimoku->trigger(); }, {[](QDialog* view) {
             view->close();
         }}},
    };
    int job = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        openJob(state.folders().workDir() + QStringLiteral("/typed-%1").arg(++job));
        selectSheet(QStringLiteral("基礎コンクリート"));
        window->ssT->setActiveCell(2, 1);
        ASSERT_TRUE(editPrice(
            [&](frmVrkSekou& editor) {
                ASSERT_EQ(editor.lblKTanka->text(), QStringLiteral("23,610"));
                formtesting::typeOver(editor.txtKSuryo, QStringLiteral("5"));
                messages.clear();
                c.show(editor);
                EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
                EXPECT_EQ(editor.lblKTanka->text(), QStringLiteral("47,230"));
                closeEditor(&editor);
                EXPECT_FALSE(editor.isVisible());
            },
            c.dialogs));
        const CSekou* price = jobConstruction(window->state().sekkei);
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(valueOf(price->amount), valueOf(QStringLiteral("5")));
        EXPECT_EQ(valueOf(price->tanka), valueOf(QStringLiteral("47230")));
    }
}

// A price of a shipped sample job and the rows of it each command below acts
// on. Its rows' 数量 are typed in 行編集 of row typedRow.
struct SweptPrice
{
    const char* job;
    const char* sheet;
    const char* code;
    int typedRow;
    const char* typedQuantity;
    int basicRow;
    // A basic price row whose price a construction price of the price uses
    // too, where it has one.
    int sharedBasicRow;
    int constructionRow;
    int upRow;
    int downRow;
    int deleteRow;
    int editRow;
};

// Every way 施工単価の編集 shows its figures again, after 基準数量 typed (and
// not left) or a row's 数量 typed in 行編集, on the shipped sample jobs: the
// window shows what the typed figure gives, no command asks about it, and
// 閉じる → はい asks only 「修正を有効にしますか」 and stores it. 基準数量
// typed and shown again by any command but a jump down was named at the
// store as a figure the job held that its rows no longer give, and so were
// the figures of 型枠設置・撤去 after 普通作業員, which it uses too, was given
// 25,000 in 基礎単価の編集 from ブロック用コンクリート (単価 6,793 → 6,836).
TEST_F(SekouBaseQuantityTest, NoWayOfShowingATypedFigureAgainBringsTheQuestion)
{
    const SweptPrice prices[] = {
        // ブロック用コンクリート: 生コンクリート, 特殊作業員, 普通作業員,
        // 諸雑費 of rows 2 and 3, and 型枠設置・撤去 (型わく工, 普通作業員,
        // 型枠用合板, 諸雑費).
        {"sample1", "根固めブロック製作", "A000000020~01", 2, "0.8", 1, 3, 5, 5, 4, 5, 3},
        // 掘削 運転日当り: バックホウ運転, 普通作業員, 諸雑費 of the rows above.
        {"sample2", "掘削", "A000000010~01", 1, "0.5", 2, 2, 1, 2, 1, 2, 2},
    };
    using Show = std::function<void(frmVrkSekou&, const SweptPrice&)>;
    const auto click = [](QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
    };
    const auto on = [](frmVrkSekou& e, int row) {
        e.ssT->setActiveCell(2, row);
    };
    const ModalScript::Step ok = [](QDialog* d) {
        if (auto* row = qobject_cast<frmVrkSekouGyoEdit*>(d))
            row->cmdOK[0]->click();
        else if (auto* basic = as<frmVrkKisotanEdit>(d))
            basic->cmdOK[0]->click();
    };
    const Show jumpDown = [&](frmVrkSekou& e, const SweptPrice& p) {
        on(e, p.constructionRow);
        click(e.cmdJump[0]);
        EXPECT_NE(e.lblCode->text(), QString::fromUtf8(p.code));
    };
    const struct
    {
        const char* name;
        Show show;
        std::vector<ModalScript::Step> dialogs;
    } ways[] = {
        {"再計算", [&](frmVrkSekou& e, const SweptPrice&) { click(e.cmdTankaGyo[7]); }, {}},
        {"費目表示",
         [](frmVrkSekou& e, const SweptPrice&) { e.mniDispHimoku->trigger(); },
         {[](QDialog* view) {
             view->close();
         }}},
        {"行編集",
         [&](frmVrkSekou& e, const SweptPrice& p) {
             on(e, p.editRow);
             click(e.cmdTankaGyo[1]);
         },
         {ok}},
        {"行追加",
         [&](frmVrkSekou& e, const SweptPrice&) { click(e.cmdTankaGyo[0]); },
         {[](QDialog* d) {
             if (auto* kind = as<frmVrkSekkeiGyoAdd>(d)) {
                 kind->optK[2]->setChecked(true);
                 kind->cmdOK[0]->click();
             }
         }}},
        {"行削除",
         [&](frmVrkSekou& e, const SweptPrice& p) {
             on(e, p.deleteRow);
             messages.answer(vbOK);
             click(e.cmdTankaGyo[2]);
         },
         {}},
        {"↑",
         [&](frmVrkSekou& e, const SweptPrice& p) {
             on(e, p.upRow);
             click(e.cmdTankaGyo[3]);
             EXPECT_EQ(e.ssT->activeRow(), p.upRow - 1);
         },
         {}},
        {"↓",
         [&](frmVrkSekou& e, const SweptPrice& p) {
             on(e, p.downRow);
             click(e.cmdTankaGyo[4]);
             EXPECT_EQ(e.ssT->activeRow(), p.downRow + 1);
         },
         {}},
        {"単価検索",
         [&](frmVrkSekou& e, const SweptPrice& p) {
             on(e, p.basicRow);
             click(e.cmdTankaGyo[8]);
         },
         {searchConcrete(), adopt(QStringLiteral("18000"))}},
        {"ｼﾞｬﾝﾌﾟ into a basic price",
         [&](frmVrkSekou& e, const SweptPrice& p) {
             on(e, p.basicRow);
             click(e.cmdJump[0]);
         },
         {ok}},
        {"ｼﾞｬﾝﾌﾟ into a basic price given 25,000",
         [&](frmVrkSekou& e, const SweptPrice& p) {
             on(e, p.sharedBasicRow);
             click(e.cmdJump[0]);
         },
         {basicPriceEdit(QStringLiteral("25000"))}},
        {"ｼﾞｬﾝﾌﾟ into a construction price", jumpDown, {}},
        {"ｼﾞｬﾝﾌﾟ and 戻る",
         [&](frmVrkSekou& e, const SweptPrice& p) {
             jumpDown(e, p);
             click(e.cmdJump[1]);
             EXPECT_EQ(e.lblCode->text(), QString::fromUtf8(p.code));
         },
         {}},
    };
    const QString stale = QStringLiteral("保存されている金額が");
    int job = 0;
    for (const SweptPrice& p : prices) {
        for (const bool base : {true, false}) {
            for (const auto& way : ways) {
                SCOPED_TRACE(std::string(p.job) + ' ' + (base ? "基準数量 5" : "行編集's 数量") +
                             ", " + way.name);
                window.reset();
                openJob(state.folders().workDir() + QStringLiteral("/sweep-%1").arg(++job),
                        QString::fromUtf8(p.job));
                // The sheet of that name whose row 1 uses the price: a folder
                // may bear the name too.
                for (QTreeWidgetItemIterator it(window->tvwTree); *it; ++it) {
                    if ((*it)->text(0) != QString::fromUtf8(p.sheet))
                        continue;
                    window->treeWrapper()->SelectNode(*it);
                    if (window->state().CurTanka() &&
                        shownSide().gyo.value(0).Code == QString::fromUtf8(p.code))
                        break;
                }
                ASSERT_NE(window->state().CurTanka(), nullptr);
                ASSERT_EQ(shownSide().gyo.value(0).Code, QString::fromUtf8(p.code));
                window->ssT->setActiveCell(2, 1);
                const CSekou* held = jobPriceOf(window->state().sekkei, QString::fromUtf8(p.code));
                ASSERT_NE(held, nullptr);
                const QString typedCode = held->gyo.value(p.typedRow - 1).CODE;
                std::vector<ModalScript::Step> dialogs;
                if (!base) {
                    dialogs.push_back([&p](QDialog* d) {
                        auto* row = as<frmVrkSekouGyoEdit>(d);
                        if (!row)
                            return;
                        formtesting::typeAndLeave(row->txtSuryoT,
                                                  QString::fromUtf8(p.typedQuantity));
                        row->cmdOK[0]->click();
                    });
                }
                dialogs.insert(dialogs.end(), way.dialogs.begin(), way.dialogs.end());
                ASSERT_TRUE(editPrice(
                    [&](frmVrkSekou& editor) {
                        ASSERT_EQ(editor.lblCode->text(), QString::fromUtf8(p.code));
                        messages.clear();
                        if (base) {
                            formtesting::typeOver(editor.txtKSuryo, QStringLiteral("5"));
                        } else {
                            on(editor, p.typedRow);
                            click(editor.cmdTankaGyo[1]);
                        }
                        way.show(editor, p);
                        for (const auto& said : messages.shown())
                            EXPECT_FALSE(said.prompt.startsWith(stale))
                                << said.prompt.toStdString();
                        closeEditor(&editor);
                        EXPECT_FALSE(editor.isVisible());
                    },
                    dialogs));
                const CSekou* price = jobPriceOf(window->state().sekkei, QString::fromUtf8(p.code));
                ASSERT_NE(price, nullptr);
                if (base) {
                    EXPECT_EQ(valueOf(price->amount), valueOf(QStringLiteral("5")));
                    continue;
                }
                const auto typed = std::find_if(price->gyo.begin(), price->gyo.end(),
                                                [&](const CGyo& g) { return g.CODE == typedCode; });
                ASSERT_NE(typed, price->gyo.end());
                EXPECT_EQ(valueOf(typed->amount), valueOf(QString::fromUtf8(p.typedQuantity)));
            }
        }
    }
}

// The figures of every sheet of the side as the document holds them, in the
// tree's order: what the window shows of them.
QStringList sheetFigures(const CVrkSekkei& doc, int side)
{
    QStringList figures;
    const auto walk = [&](const auto& self, const QList<CVrkFol>& folders) -> void {
        for (const CVrkFol& folder : folders) {
            self(self, folder.fol);
            for (const CVrkTanka& sheet : folder.tanka) {
                const CVrkTankaS& s = side == 1 ? sheet.Hen : sheet.Gen;
                figures.append(sheet.meisyo + u' ' + QString::number(valueOf(s.tanka)) + u' ' +
                               QString::number(valueOf(s.kingaku)) + u' ' +
                               QString::number(valueOf(s.Kkingaku)));
            }
        }
    };
    walk(walk, doc.fol);
    // 直工計 as the folder panel shows it.
    figures.append(QStringLiteral("直工計 ") +
                   QString::number(valueOf(sekkeifolder::documentTotals(doc, side).cyokko)));
    return figures;
}

void PriceAdoptionTest::saveStoresWhatWasShown(int side)
{
    const QStringList shown = sheetFigures(window->state().sekkei, side);
    messages.clear();
    messages.answer(vbNo);
    window->mnuFileSave->trigger();
    for (const auto& said : messages.shown())
        EXPECT_FALSE(said.prompt.startsWith(StaleQuestion)) << said.prompt.toStdString();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("処理が終了しました"));
    CVrkSekkei saved;
    saved.setKojiFol(jobFol);
    saved.setKojiHozonmei(jobName);
    ASSERT_EQ(saved.ReadSekkei(), 0);
    EXPECT_EQ(sheetFigures(saved, side), shown);
}

// A price edited for one sheet is a price of the job: every sheet that uses
// it, the folder sums and 直工計 show its new figures when the command ends,
// so the save that follows has nothing to ask and stores what was shown.
// 施工単価の編集 of コンクリート打設 (基準数量 10 → 5) from 基礎コンクリート
// repriced that sheet alone, and 保存 then asked about 護岸コンクリート 57,510
// → 81,130 and 直工計 25,442,168 → 29,693,768 as if the file were wrong; the
// same after 基礎単価の編集 of 生コンクリート and after a price adopted by
// 単価検索 in 施工単価の編集.
TEST_F(PriceAdoptionTest, APriceEditedFromOneSheetShowsAtOnceWhereverItIsUsed)
{
    const struct
    {
        const char* name;
        const char* sheet;
        std::function<void(ModalScript&)> edit;
        // A sheet that does not use the edited row, and what it shows then.
        const char* other;
        qint64 otherPrice;
        qint64 cyokko;
    } cases[] = {
        {"施工単価の編集: コンクリート打設's 基準数量 10 → 5", "基礎コンクリート",
         [&](ModalScript& script) { script.then(halveBaseQuantity()); }, "護岸コンクリート", 81130,
         0},
        {"基礎単価の編集: 生コンクリート 17,600 → 18,000", "コンクリート打設",
         [&](ModalScript& script) { script.then(basicPriceEdit(QStringLiteral("18000"))); },
         "護岸コンクリート", 0, 0},
        {"施工単価の編集's 単価検索: 生コンクリート at 18,000", "基礎コンクリート",
         [&](ModalScript& script) {
             script
                 .then([&](QDialog* d) {
                     auto* editor = as<frmVrkSekou>(d);
                     if (!editor)
                         return;
                     editor->ssT->setActiveCell(2, 1);
                     editor->cmdTankaGyo[8]->click();
                     closeEditor(editor);
                 })
                 .then(searchConcrete())
                 .then(adopt(QStringLiteral("18000")));
         },
         "護岸コンクリート", 0, 0},
    };
    int job = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        openJob(state.folders().workDir() + QStringLiteral("/edit-%1").arg(++job));
        const QStringList before = sheetFigures(window->state().sekkei, 0);
        selectSheet(QString::fromUtf8(c.sheet));
        window->ssT->setActiveCell(2, 1);
        {
            ModalScript script;
            c.edit(script);
            window->cmdTankaGyo[6]->click();
        }
        EXPECT_TRUE(window->state().flgDataChanged);
        // What the window shows is what the rows give: a recalculation of all
        // of it changes nothing.
        const QStringList shown = sheetFigures(window->state().sekkei, 0);
        EXPECT_NE(shown, before);
        CVrkSekkei recalculated = window->state().sekkei;
        ASSERT_EQ(recalculated.ReCalc(0, 0), 0);
        EXPECT_EQ(sheetFigures(recalculated, 0), shown);

        selectSheet(QString::fromUtf8(c.other));
        if (c.otherPrice != 0) {
            EXPECT_EQ(window->lblTanka->text(), VrkKiteiDec::FormatNum(double(c.otherPrice)));
        }
        if (c.cyokko != 0) {
            EXPECT_EQ(valueOf(window->state().sekkei.cyokkoGen),
                      valueOf(QString::number(c.cyokko)));
        }

        // The save offers the numbering a changed sheet asks for, and
        // nothing else.
        messages.clear();
        window->mnuFileSave->trigger();
        ASSERT_EQ(messages.count(), 2) << messages.shown().first().prompt.toStdString();
        EXPECT_EQ(messages.shown().first().prompt, QStringLiteral("単価番号を付与しますか"));
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("処理が終了しました"));
        CVrkSekkei saved;
        saved.setKojiFol(jobFol);
        saved.setKojiHozonmei(Job);
        ASSERT_EQ(saved.ReadSekkei(), 0);
        EXPECT_EQ(sheetFigures(saved, 0), shown);
    }
}

// Every command that changes a price of the job or what it is built from, on
// the shipped sample jobs as they ship (their figures as their rows give
// them): it never asks the question about stored figures, every sheet shows
// when it ends what the rows give (a recalculation of the whole side changes
// nothing), and the save that follows asks nothing about figures and stores
// what was shown.
TEST_F(PriceAdoptionTest, EveryPriceCommandShowsWhatTheSaveThenStores)
{
    // 単価一括修正 with a new price for the first line of the list it opens on.
    const auto bulk = [&](frmVrkSekkeiMain& w, ModalScript& script) {
        script.then([&](QDialog* d) {
            auto* window = as<frmVrkKisoIkkatuTankaRepl>(d);
            if (!window)
                return;
            Grid* grid = window->ssT[size_t(window->currentList())];
            ASSERT_GE(grid->maxRows(), 1);
            grid->setFocus();
            grid->setActiveCell(frmVrkKisoIkkatuTankaRepl::ColNew, 1);
            grid->setEditMode(true);
            auto* editor = qobject_cast<QLineEdit*>(grid->activeEditor());
            ASSERT_NE(editor, nullptr);
            formtesting::typeText(editor, QStringLiteral("99999"));
            QTest::keyClick(editor, Qt::Key_Return);
            messages.answer(vbYes);
            messages.answer(vbNo);
            window->cmdOK->click();
        });
        w.cmdOpt0->click();
    };
    const struct
    {
        const char* name;
        const char* job;
        const char* sheet;
        int row;
        std::function<void(frmVrkSekkeiMain&, ModalScript&)> run;
    } cases[] = {
        {"施工単価の編集 of a nested price, 戻る after ｼﾞｬﾝﾌﾟ", "sample1", "根固めブロック製作", 1,
         [&](frmVrkSekkeiMain& w, ModalScript& script) {
             script.then(halveNestedBaseQuantity(QStringLiteral("A000000030")));
             w.cmdTankaGyo[6]->click();
         }},
        {"階層表示's 基礎単価の編集 of 生コンクリート", "sample1", "基礎コンクリート", 1,
         [](frmVrkSekkeiMain& w, ModalScript& script) {
             levelViewBasicEdit(w, script, Code, QStringLiteral("18000"));
         }},
        {"単価一括修正 of the first material", "sample1", "基礎コンクリート", 1, bulk},
        {"労務費割増率 10 %", "sample1", "基礎コンクリート", 1, surchargeTen},
        {"外注設定", "sample1", "基礎コンクリート", 1, subcontract},
        {"工事全体の再計算", "sample1", "基礎コンクリート", 1,
         [&](frmVrkSekkeiMain& w, ModalScript& script) {
             script.then([](QDialog* d) {
                 if (auto* param = as<frmVrkRecalcParam>(d))
                     param->cmdOK[0]->click();
             });
             w.mnuOptReCalc->trigger();
         }},
        {"施工単価の編集: コンクリート打設's 基準数量 10 → 5", "sample2", "擁壁コンクリート", 1,
         [&](frmVrkSekkeiMain& w, ModalScript& script) {
             script.then(halveBaseQuantity());
             w.cmdTankaGyo[6]->click();
         }},
        {"階層表示's 基礎単価の編集 of 普通作業員", "sample2", "擁壁コンクリート", 1,
         [](frmVrkSekkeiMain& w, ModalScript& script) {
             levelViewBasicEdit(w, script, QStringLiteral("T000000030"), QStringLiteral("25000"));
         }},
        {"単価一括修正 of the first material", "sample2", "擁壁コンクリート", 1, bulk},
        {"労務費割増率 10 %", "sample2", "擁壁コンクリート", 1, surchargeTen},
    };
    int job = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.job) + ": " + c.name);
        window.reset();
        openJob(state.folders().workDir() + QStringLiteral("/sweep-%1").arg(++job),
                QString::fromUtf8(c.job));
        selectSheet(QString::fromUtf8(c.sheet));
        window->ssT->setActiveCell(2, c.row);
        messages.clear();
        {
            ModalScript script;
            c.run(*window, script);
        }
        for (const auto& shown : messages.shown())
            EXPECT_FALSE(shown.prompt.startsWith(StaleQuestion)) << shown.prompt.toStdString();
        const QStringList shown = sheetFigures(window->state().sekkei, 0);
        CVrkSekkei recalculated = window->state().sekkei;
        ASSERT_EQ(recalculated.ReCalc(0, 0), 0);
        EXPECT_EQ(sheetFigures(recalculated, 0), shown);

        saveStoresWhatWasShown(0);
    }
}

// 単価一括修正 of the 労務 list's code to price: 「設計書内の単価を新単価に修正
// しますか」 はい, 「外部単価を更新しますか」 いいえ, their buttons by default.
ModalScript::Step bulkCorrection(const QString& code, const QString& price)
{
    return [code, price](QDialog* d) {
        auto* form = as<frmVrkKisoIkkatuTankaRepl>(d);
        if (!form)
            return;
        // The lists are built once the window is shown.
        ASSERT_TRUE(QTest::qWaitFor([form] { return form->optH[0]->isChecked(); }));
        QTest::mouseClick(form->optH[kisoikkatu::Roumu], Qt::LeftButton);
        Grid* grid = form->ssT[kisoikkatu::Roumu];
        int line = 0;
        for (int r = 1; r <= grid->maxRows() && line == 0; ++r) {
            if (grid->text(frmVrkKisoIkkatuTankaRepl::ColCode, r) == code)
                line = r;
        }
        ASSERT_GT(line, 0);
        gridmending::click(*grid, frmVrkKisoIkkatuTankaRepl::ColNew, line);
        gridmending::type(price);
        gridmending::leave(gridmending::Enter);
        EXPECT_EQ(grid->text(frmVrkKisoIkkatuTankaRepl::ColNew, line),
                  VrkKiteiDec::FormatNum(price.toDouble()));
        formtesting::click(form, "cmdOK");
    };
}

// The same window and job, for the cost items (費目) the commands leave.
class CostItemsTest : public PriceAdoptionTest
{
protected:
    [[nodiscard]] CVrkSekkei saved() const
    {
        CVrkSekkei doc;
        doc.setKojiFol(state.folders().workDir());
        doc.setKojiHozonmei(Job);
        EXPECT_EQ(doc.ReadSekkei(), 0);
        return doc;
    }

    // Every cost item of a document, in order: its sheets' rows and sides
    // and its construction prices' rows, on both sides.
    [[nodiscard]] static QStringList itemsOf(const CVrkSekkei& doc)
    {
        QStringList texts;
        const auto add = [&texts](const CHimokuSet& items) {
            for (const CHimoku& item : items)
                texts << item.Gaku;
        };
        const std::function<void(const QList<CVrkFol>&)> walk = [&](const QList<CVrkFol>& list) {
            for (const CVrkFol& folder : list) {
                for (const CVrkTanka& sheet : folder.tanka) {
                    for (const CVrkTankaS* side : {&sheet.Gen, &sheet.Hen}) {
                        for (const CVrkTankaGyo& row : side->gyo)
                            add(row.Himokus);
                        add(side->Himokus);
                    }
                }
                walk(folder.fol);
            }
        };
        walk(doc.fol);
        for (const QList<CVrkSekouTan>* prices : {&doc.SekouTanGen, &doc.SekouTanHen}) {
            for (const CVrkSekouTan& price : *prices) {
                for (const CGyo& row : price.Sekou.gyo)
                    add(row.Himokus);
            }
        }
        return texts;
    }

    // The row of that name of the named sheet's 当初 side in doc.
    [[nodiscard]] static const CVrkTankaGyo* sheetRow(const CVrkSekkei& doc, const QString& sheet,
                                                      const QString& row)
    {
        const CVrkTankaGyo* found = nullptr;
        const std::function<void(const QList<CVrkFol>&)> walk = [&](const QList<CVrkFol>& list) {
            for (const CVrkFol& folder : list) {
                for (const CVrkTanka& t : folder.tanka) {
                    if (t.meisyo != sheet)
                        continue;
                    for (const CVrkTankaGyo& g : t.Gen.gyo) {
                        if (g.meisyo == row)
                            found = &g;
                    }
                }
                walk(folder.fol);
            }
        };
        walk(doc.fol);
        return found;
    }

    // The 当初 copy of a construction price of the job, by code.
    [[nodiscard]] static const CSekou* price(const CVrkSekkei& doc, const QString& code)
    {
        for (const CVrkSekouTan& s : doc.SekouTanGen) {
            if (s.Sekou.CODE == code)
                return &s.Sekou;
        }
        return nullptr;
    }
};

// 単価一括修正 of 特殊作業員 T000000020 → 31,000 recalculated コンクリート打設
// with its 諸雑費 at 1,656 and left the row's 費目 その他 at the 1,650 of the
// calculation before; the save then wrote the one, and the next save the
// other, without a word. Every row's cost items now add up to its amount
// when the command ends, on every sheet and price, in the window and in the
// file, and a second save writes the same items.
TEST_F(CostItemsTest, BulkCorrectionLeavesCostItemsAddingUpAndTwoSavesWriteTheSame)
{
    const QString labour = QStringLiteral("T000000020");
    ModalScript script;
    script.then(bulkCorrection(labour, QStringLiteral("31000")));
    window->mnuOptKojiKisoIkkatu->trigger();
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(messages.anyContains(QStringLiteral("設計書内の単価を新単価に修正しますか")));

    const CVrkSekkei& shown = window->state().sekkei;
    const CSekou* concrete = price(shown, Concrete);
    ASSERT_NE(concrete, nullptr);
    ASSERT_EQ(concrete->gyo.size(), 4);
    EXPECT_EQ(valueOf(concrete->gyo[3].total), valueOf(QStringLiteral("1656")));
    EXPECT_EQ(valueOf(concrete->gyo[3].Himokus[0].Gaku), valueOf(QStringLiteral("1656")));
    EXPECT_EQ(designfixture::costItemsOff(shown, 0), QStringList());

    window->mnuFileSave->trigger();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("処理が終了しました"));
    const CVrkSekkei first = saved();
    EXPECT_EQ(designfixture::costItemsOff(first, 0, designfixture::Items::Stored), QStringList());
    EXPECT_EQ(designfixture::costItemsOff(first, 1, designfixture::Items::Stored), QStringList());
    window->mnuFileSave->trigger();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("処理が終了しました"));
    EXPECT_EQ(itemsOf(saved()), itemsOf(first));
}

// 基礎単価の編集 of 生コンクリート 17,600 → 18,000 from コンクリート打設, then
// 保存: 根固めブロック製作 uses the job's copy of コンクリート打設, and its
// 諸雑費 was stored at 1,933 with its 費目 その他 at the 1,921 it was priced
// at before. The stored items now add up on every row, sheet and price.
TEST_F(CostItemsTest, ABasicPriceEditAndASaveStoreCostItemsThatAddUp)
{
    selectSheet(QStringLiteral("コンクリート打設"));
    ASSERT_EQ(firstRow().code, Code);
    window->ssT->setActiveCell(2, 1);
    {
        ModalScript script;
        script.then(basicPriceEdit(QStringLiteral("18000")));
        window->cmdTankaGyo[6]->click();
        EXPECT_TRUE(script.done());
    }
    ASSERT_EQ(valueOf(jobPrice(Code)), valueOf(QStringLiteral("18000")));
    window->mnuFileSave->trigger();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("処理が終了しました"));

    const CVrkSekkei stored = saved();
    const CVrkTankaGyo* misc =
        sheetRow(stored, QStringLiteral("根固めブロック製作"), QStringLiteral("諸雑費"));
    ASSERT_NE(misc, nullptr);
    EXPECT_EQ(valueOf(misc->kingaku), valueOf(QStringLiteral("1933")));
    EXPECT_EQ(valueOf(misc->Himokus[0].Gaku), valueOf(QStringLiteral("1933")));
    EXPECT_EQ(designfixture::costItemsOff(stored, 0, designfixture::Items::Stored), QStringList());
    EXPECT_EQ(designfixture::costItemsOff(stored, 1, designfixture::Items::Stored), QStringList());
}

// Every sheet side of a document as it holds it: its figures, each row's
// code, quantity, unit price and amount, and the job's prices of the side
// in code order; 直工計 last.
QStringList sideContents(const CVrkSekkei& doc, int side)
{
    const auto number = [](const QString& figure) {
        return vb::TypedFigure::read(figure).currency().toString();
    };
    QStringList contents;
    const auto walk = [&](const auto& self, const QList<CVrkFol>& folders) -> void {
        for (const CVrkFol& folder : folders) {
            self(self, folder.fol);
            for (const CVrkTanka& sheet : folder.tanka) {
                const CVrkTankaS& s = side == 1 ? sheet.Hen : sheet.Gen;
                contents.append(sheet.meisyo + u' ' + number(s.Suryo) + u' ' + number(s.tanka) +
                                u' ' + number(s.kingaku) + u' ' + number(s.Kkingaku) + u' ' +
                                s.RWari + u' ' + QString::number(s.Gaicyu));
                for (const CVrkTankaGyo& g : s.gyo)
                    contents.append(QStringLiteral("  ") + g.Code + u' ' + number(g.Suryo) + u' ' +
                                    number(g.tanka) + u' ' + number(g.kingaku));
            }
        }
    };
    walk(walk, doc.fol);
    QStringList prices;
    for (const CVrkKisoTan& k : side == 1 ? doc.KisoTanHen : doc.KisoTanGen)
        prices.append(k.kisotan.CODE + u' ' + number(k.kisotan.tanka));
    for (const CVrkSekouTan& p : side == 1 ? doc.SekouTanHen : doc.SekouTanGen)
        prices.append(p.Sekou.CODE + u' ' + p.RWari + u' ' + number(p.Sekou.tanka) + u' ' +
                      number(p.Sekou.total));
    prices.sort();
    contents.append(prices);
    contents.append(QStringLiteral("直工計 ") +
                    number(sekkeifolder::documentTotals(doc, side).cyokko));
    return contents;
}

// sample1 made a job designed 当初 only whose sheets' 変更 sides all follow
// 当初, but those named in own, which the user made their own on 変更.
class FollowingSideTest : public PriceAdoptionTest
{
protected:
    void openFollowing(const QString& folder, const QStringList& own = {})
    {
        window.reset();
        openJob(state.folders().workDir() + u'/' + folder);
        window.reset();
        const QString path = jobFol + u'/' + jobName + QStringLiteral(".qe5");
        jobfixture::exec(path, QStringLiteral("UPDATE 設計書ヘッダ SET 設計対象 = 0"));
        jobfixture::exec(path, QStringLiteral("UPDATE [1位の単価ヘッダ] SET 変更フラグ = 0"));
        for (const QString& name : own)
            jobfixture::exec(path, QStringLiteral("UPDATE [1位の単価ヘッダ] SET 変更フラグ = 1 "
                                                  "WHERE 名称 = '%1'")
                                       .arg(name));
        // The job's basic unit prices in a folder of its own, which a case may
        // change as the unit-price library would.
        kisotan = jobFol + QStringLiteral("/Kisotan");
        ASSERT_TRUE(QDir().mkpath(kisotan));
        ASSERT_TRUE(QFile::copy(ProgramFolder + QStringLiteral("/Kisotan/Tan.ktd"),
                                kisotan + QStringLiteral("/Tan.ktd")));
        QFile::setPermissions(kisotan + QStringLiteral("/Tan.ktd"),
                              QFile::ReadOwner | QFile::WriteOwner);
        CVrkKojiTitle title;
        title.KojiFol = jobFol;
        title.KojiHozonmei = jobName;
        ASSERT_EQ(title.ReadTitle(), 0);
        title.kisotanfol = kisotan;
        ASSERT_EQ(title.WriteTitle(), 0);
        openWindow();
    }

    // 保存, answering いいえ to the numbering; never the question about
    // stored figures.
    void save()
    {
        messages.clear();
        messages.answer(vbNo);
        window->mnuFileSave->trigger();
        for (const auto& said : messages.shown())
            EXPECT_FALSE(said.prompt.startsWith(QStringLiteral("保存されている金額が")))
                << said.prompt.toStdString();
        EXPECT_EQ(messages.lastPrompt(), QStringLiteral("処理が終了しました"));
    }

    [[nodiscard]] CVrkSekkei saved() const
    {
        CVrkSekkei doc;
        doc.setKojiFol(jobFol);
        doc.setKojiHozonmei(jobName);
        EXPECT_EQ(doc.ReadSekkei(), 0);
        doc.Keihi.KojiFol = jobFol;
        doc.Keihi.KojiHozonmei = jobName;
        EXPECT_EQ(doc.Keihi.ReadKeihi(), 0);
        return doc;
    }

    // ｵﾌﾟｼｮﾝ → 設計対象 → 当初設計／変更・予算, then 変更・予算 on the sheet.
    void turnOnHenko(const QString& sheet)
    {
        window->mnuOptTaisyo[1]->trigger();
        selectSheet(sheet);
        QTest::mouseClick(window->optS[1], Qt::LeftButton);
        ASSERT_EQ(window->state().sekkei.Sekkeikubun, 1);
    }

    QString kisotan;

    [[nodiscard]] static QList<bool> henkoFlags(const CVrkSekkei& doc)
    {
        QList<bool> flags;
        const auto walk = [&](const auto& self, const QList<CVrkFol>& folders) -> void {
            for (const CVrkFol& folder : folders) {
                self(self, folder.fol);
                for (const CVrkTanka& sheet : folder.tanka)
                    flags.append(sheet.flgHenko);
            }
        };
        walk(walk, doc.fol);
        return flags;
    }
};

// A job designed 当初 only, saved, its 当初 prices then corrected by each
// command and saved again: each save stores a 変更 side that is 当初 whole,
// and 変更・予算 turned on shows it, and stores it, priced at the corrected
// prices. The 変更 side kept the prices of the first save (本堤's
// コンクリート打設 420 × 33,790 where 当初 read 34,210), stored them at every
// save, and turned on showed 直工計 27,883,595 beside 当初's 28,210,360 without
// a word.
TEST_F(FollowingSideTest, AHenkoSideThatFollowsTojoTakesEveryTojoPriceEdit)
{
    const struct
    {
        const char* name;
        const char* sheet;
        int row;
        std::function<void(frmVrkSekkeiMain&, ModalScript&)> run;
    } cases[] = {
        {"施工単価の編集: コンクリート打設's 基準数量 10 → 5", "基礎コンクリート", 1,
         [&](frmVrkSekkeiMain& w, ModalScript& script) {
             script.then(halveBaseQuantity());
             w.cmdTankaGyo[6]->click();
         }},
        {"基礎単価の編集: 生コンクリート 17,600 → 18,200", "コンクリート打設", 1,
         [&](frmVrkSekkeiMain& w, ModalScript& script) {
             script.then(basicPriceEdit(QStringLiteral("18200")));
             w.cmdTankaGyo[6]->click();
         }},
        {"単価検索: 生コンクリート at 18,000", "コンクリート打設", 1,
         [&](frmVrkSekkeiMain& w, ModalScript& script) {
             script.then(searchConcrete()).then(adopt(QStringLiteral("18000")));
             w.cmdTankaGyo[8]->click();
         }},
        {"単価一括修正: 普通作業員 → 25,000", "基礎砕石", 1,
         [&](frmVrkSekkeiMain& w, ModalScript& script) {
             script.then(bulkCorrection(QStringLiteral("T000000030"), QStringLiteral("25000")));
             w.mnuOptKojiKisoIkkatu->trigger();
         }},
        {"労務費割増率 10 %", "基礎コンクリート", 1, surchargeTen},
        {"外注設定", "基礎コンクリート", 1, subcontract},
        {"工事全体の再計算 with 取り込み: 生コンクリート at 18,500 in the library",
         "コンクリート打設", 1,
         [&](frmVrkSekkeiMain& w, ModalScript& script) {
             jobfixture::exec(kisotan + QStringLiteral("/Tan.ktd"),
                              QStringLiteral("UPDATE D_基礎単価 SET 単価 = '18500' WHERE "
                                             "コード = 'U000000010'"));
             script.then([](QDialog* d) {
                 auto* param = as<frmVrkRecalcParam>(d);
                 if (!param)
                     return;
                 param->optP[1]->click();
                 param->cmdOK[0]->click();
             });
             w.mnuOptReCalc->trigger();
         }},
    };
    int job = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openFollowing(QStringLiteral("follow-%1").arg(++job));
        save();
        const QString sheet = QString::fromUtf8(c.sheet);
        selectSheet(sheet);
        window->ssT->setActiveCell(2, c.row);
        const QStringList before = sideContents(window->state().sekkei, 0);
        messages.clear();
        {
            ModalScript script;
            c.run(*window, script);
            EXPECT_TRUE(script.done());
        }
        const QStringList tojo = sideContents(window->state().sekkei, 0);
        EXPECT_NE(tojo, before) << "the command changes 当初";
        save();
        const CVrkSekkei afterEdit = saved();
        ASSERT_EQ(sideContents(afterEdit, 0), tojo);
        EXPECT_EQ(sideContents(afterEdit, 1), tojo);
        EXPECT_FALSE(henkoFlags(afterEdit).contains(true));
        EXPECT_EQ(afterEdit.Keihi.Hen().Cyokko, afterEdit.Keihi.Gen().Cyokko);

        selectSheet(sheet);
        const QString shownOnTojo = window->lblKingaku->text();
        turnOnHenko(sheet);
        EXPECT_EQ(window->lblKingaku->text(), shownOnTojo);
        const CVrkSekkei& shown = window->state().sekkei;
        EXPECT_EQ(sheetFigures(shown, 1), sheetFigures(shown, 0));
        save();
        const CVrkSekkei both = saved();
        EXPECT_EQ(sideContents(both, 1), tojo);
        EXPECT_FALSE(henkoFlags(both).contains(false));
        EXPECT_EQ(both.Keihi.Hen().Cyokko, both.Keihi.Gen().Cyokko);
    }
}

// 設計対象 switched to both sides and saved without ever showing 変更 stores
// 変更 as 当初 whole, as the switch to 変更 shows it.
TEST_F(FollowingSideTest, BothSidesSavedUnseenStoreTheTojoPrices)
{
    openFollowing(QStringLiteral("unseen"));
    save();
    selectSheet(QStringLiteral("コンクリート打設"));
    window->ssT->setActiveCell(2, 1);
    {
        ModalScript script;
        script.then(basicPriceEdit(QStringLiteral("18200")));
        window->cmdTankaGyo[6]->click();
    }
    save();
    window->mnuOptTaisyo[1]->trigger();
    save();
    const CVrkSekkei stored = saved();
    EXPECT_EQ(stored.sekkeitaisyo, 1);
    EXPECT_EQ(sideContents(stored, 1), sideContents(stored, 0));
    EXPECT_FALSE(henkoFlags(stored).contains(false));
}

// 変更・予算 turned on shows 当初 as it stands, and prices nothing anew: with
// 当初's copy of コンクリート打設 held at 基準数量 0.0004, 基礎コンクリート shows
// 1,289,880 on either side, where the switch used to price the 変更 side
// without a word (8,938,800). The save then names the figure on both sides.
TEST_F(FollowingSideTest, TurningOnHenkoPricesNothingTojoDoesNotShow)
{
    openFollowing(QStringLiteral("stale"));
    reopenAfter(QStringLiteral("UPDATE 施工単価Ｈ SET 数量 = '0.0004' WHERE "
                               "コード = 'A000000020' AND 設計区分 = 0"));
    selectSheet(QStringLiteral("基礎コンクリート"));
    ASSERT_EQ(window->lblKingaku->text(), QStringLiteral("1,289,880"));

    messages.clear();
    turnOnHenko(QStringLiteral("基礎コンクリート"));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(window->lblKingaku->text(), QStringLiteral("1,289,880"));
    const CVrkSekkei& shown = window->state().sekkei;
    EXPECT_EQ(sideContents(shown, 1), sideContents(shown, 0));

    messages.clear();
    messages.answer(vbNo);
    window->mnuFileSave->trigger();
    ASSERT_GE(messages.count(), 1);
    const QString prompt = messages.shown().first().prompt;
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("保存されている金額が"))) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("基礎コンクリート（当初設計）")))
        << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("基礎コンクリート（変更・予算）")))
        << prompt.toStdString();
    EXPECT_EQ(window->lblKingaku->text(), QStringLiteral("1,289,880"));
}

// 基礎単価の編集's OK tries the price on the sheets that use it, in the
// document itself, and gives them back whole. With 掘削's row 1 stored as
// abc, the whole side stopped at 掘削 before and after the edit, so a price
// コンクリート打設 cannot hold was taken and every later save refused; it is
// refused now, and a price the sheets hold is taken, 掘削 or not.
TEST_F(PriceAdoptionTest, ABasicPriceIsTriedOnTheSheetsThatUseItWhateverElseCannotBePriced)
{
    reopenAfter(QStringLiteral("UPDATE [1位の単価明細] SET 数量 = 'abc' WHERE 設計区分 = 0 "
                               "AND 行番号 = 1 AND 親no = (SELECT no FROM "
                               "[1位の単価ヘッダ] WHERE 名称 = '掘削')"));
    // The window shows 掘削, naming its row, once it stands.
    QApplication::processEvents();
    selectSheet(QStringLiteral("コンクリート打設"));
    const RowFigures before = firstRow();
    const QString basic = jobPrice(Code);
    const CVrkSekkei shown = window->state().sekkei;

    window->ssT->setActiveCell(2, 1);
    {
        ModalScript script;
        script.then(refusedBasicEdit(messages));
        window->cmdTankaGyo[6]->click();
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(jobPrice(Code), basic);
    EXPECT_EQ(firstRow(), before);
    for (int side : {0, 1})
        EXPECT_EQ(sideContents(window->state().sekkei, side), sideContents(shown, side));

    window->ssT->setActiveCell(2, 1);
    {
        ModalScript script;
        script.then(basicPriceEdit(QStringLiteral("18200")));
        window->cmdTankaGyo[6]->click();
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(valueOf(jobPrice(Code)), valueOf(QStringLiteral("18200")));
    EXPECT_NE(firstRow(), before);
}

// A sheet the user made their own on 変更 (水替, whose 変更 row 普通作業員 reads
// 0.5 where 当初 reads 0.4) keeps its 変更 side as the user left it, prices
// included; a price only following sheets use takes 当初's, and one it shares
// with them keeps the 変更 side's, which the following sheets are then
// priced at there: a side holds one price a code.
TEST_F(FollowingSideTest, ASheetMadeOwnOnHenkoKeepsItsPrices)
{
    openFollowing(QStringLiteral("own"), {QStringLiteral("水替")});
    save();
    const auto henkoOf = [](const CVrkSekkei& doc, const QString& name) {
        QStringList contents = sideContents(doc, 1);
        for (qsizetype at = 0; at < contents.size(); ++at) {
            if (contents[at].startsWith(name + u' '))
                return contents.mid(at, 6);
        }
        return QStringList();
    };
    const QStringList own = henkoOf(saved(), QStringLiteral("水替"));
    ASSERT_EQ(own.size(), 6);
    ASSERT_TRUE(own[1].startsWith(QStringLiteral("  T000000030 0.5 24400 ")))
        << own[1].toStdString();

    selectSheet(QStringLiteral("コンクリート打設"));
    window->ssT->setActiveCell(2, 1);
    {
        ModalScript script;
        script.then(basicPriceEdit(QStringLiteral("18200")))
            .then(bulkCorrection(QStringLiteral("T000000030"), QStringLiteral("25000")));
        window->cmdTankaGyo[6]->click();
        window->mnuOptKojiKisoIkkatu->trigger();
        EXPECT_TRUE(script.done());
    }
    save();
    turnOnHenko(QStringLiteral("コンクリート打設"));
    const CVrkSekkei& shown = window->state().sekkei;
    EXPECT_EQ(henkoOf(shown, QStringLiteral("水替")), own);
    // コンクリート打設 on 変更: 当初's rows, 生コンクリート at 当初's 18,200,
    // 普通作業員 at the 24,400 水替 holds on 変更.
    const QStringList concrete = henkoOf(shown, QStringLiteral("コンクリート打設"));
    ASSERT_GE(concrete.size(), 5);
    EXPECT_EQ(concrete[1], QStringLiteral("  U000000010 10.2 18200 185640"))
        << concrete[1].toStdString();
    EXPECT_EQ(concrete[3], QStringLiteral("  T000000030 1.5 24400 36600"))
        << concrete[3].toStdString();
    // What 変更 shows is what its rows give, and what the save stores.
    CVrkSekkei recalculated = shown;
    const QStringList before = sideContents(recalculated, 1);
    ASSERT_EQ(recalculated.ReCalc(1, 0), 0);
    EXPECT_EQ(sideContents(recalculated, 1), before);
    save();
    EXPECT_EQ(henkoOf(saved(), QStringLiteral("水替")), own);
}

// The job of nested prices (nestedprices::document), stored as its rows give
// it, with a unit-price folder of its own that holds the labour price at
// 21,000 where the job holds 20,000.
class NestedPriceTest : public PriceAdoptionTest
{
protected:
    void SetUp() override {}

    void openNested(const QString& folder)
    {
        designfixture::setCalculationKit();
        jobFol = folder;
        jobName = QStringLiteral("job1");
        const QString priceFolder = jobFol + QStringLiteral("/prices");
        ASSERT_TRUE(QDir().mkpath(priceFolder));
        designfixture::PriceFolder prices(priceFolder);
        prices.addBasic(nestedprices::Labour, QStringLiteral("02"), QStringLiteral("21000"));
        ASSERT_EQ(jobfixture::makeJob(jobFol, jobName), QString());
        ASSERT_EQ(jobfixture::makeList(jobFol), QString());
        jobfixture::exec(
            jobFol + QStringLiteral("/VrkKoji.lst"),
            QStringLiteral("INSERT INTO 工事一覧 (保存名, 工事価格) VALUES ('job1', 0)"));
        CVrkSekkei doc = nestedprices::document();
        doc.Title.KojiFol = jobFol;
        doc.Title.KojiHozonmei = jobName;
        prices.setFolders(doc);
        ASSERT_EQ(doc.Title.WriteTitle(), 0) << doc.Title.msg.toStdString();
        doc.setKojiFol(jobFol);
        doc.setKojiHozonmei(jobName);
        ASSERT_EQ(doc.ReCalc(0, 0), 0) << doc.Func_errmsg().toStdString();
        ASSERT_EQ(doc.ReCalc(1, 0), 0) << doc.Func_errmsg().toStdString();
        ASSERT_EQ(doc.WriteSekkei(), 0) << doc.Func_errmsg().toStdString();
        (void)frmVrkMainWindows::available();
        openWindow();
    }

    // Each sheet's rows of the side, by name: a list still shared with one
    // of them after a command was not written by it.
    [[nodiscard]] std::map<QString, QList<CVrkTankaGyo>> rowsOf(int side) const
    {
        std::map<QString, QList<CVrkTankaGyo>> rows;
        nestedprices::eachSheet(window->state().sekkei, [&](const CVrkTanka& sheet) {
            rows[sheet.meisyo] = side == 1 ? sheet.Hen.gyo : sheet.Gen.gyo;
        });
        return rows;
    }
};

// A price command prices again the sheets that use the price it changed —
// directly, through construction prices nested in each other, under the
// labour surcharge each copy is held under — with the folder sums and 直工計,
// and writes no other sheet; what it shows is what a recalculation of the
// side gives, and the save asks nothing and stores it. Each used to price
// every sheet of the side again, whatever it used; 階層表示's 基礎単価の編集
// priced the shown sheet alone, 直接 and 割増 keeping the old labour price
// until the save asked about them.
TEST_F(NestedPriceTest, APriceCommandPricesTheSheetsThatUseWhatItChangedAndNoOthers)
{
    using namespace nestedprices;
    const auto basicEdit = [](frmVrkSekkeiMain& w, ModalScript& script) {
        script.then(basicPriceEdit(QStringLiteral("24000")));
        w.cmdTankaGyo[6]->click();
    };
    const struct
    {
        const char* name;
        int side;
        QString sheet;
        std::function<void(frmVrkSekkeiMain&, ModalScript&)> run;
        QStringList untouched;
    } cases[] = {
        {"単価修正 → 基礎単価の編集 of the labour price", 0, Direct, basicEdit, {Unrelated}},
        {"the same on 変更・予算", 1, Direct, basicEdit, {Unrelated}},
        {"単価修正 → 施工単価の編集 of the outer price, the inner one's 基準数量 10 → 5",
         0,
         Nested,
         [&](frmVrkSekkeiMain& w, ModalScript& script) {
             script.then(halveNestedBaseQuantity(Inner));
             w.cmdTankaGyo[6]->click();
         },
         {Direct, Surcharged, Unrelated}},
        {"階層表示 → 基礎単価の編集 of the labour price",
         0,
         Nested,
         [](frmVrkSekkeiMain& w, ModalScript& script) {
             levelViewBasicEdit(w, script, Labour, QStringLiteral("24000"));
         },
         {Unrelated}},
        {"再計算 reading the labour price from the unit-price folder",
         0,
         Direct,
         [](frmVrkSekkeiMain& w, ModalScript& script) {
             script.then([](QDialog* d) {
                 if (auto* param = as<frmVrkRecalcParam>(d)) {
                     param->optP[1]->click();
                     param->cmdOK[0]->click();
                 }
             });
             w.cmdTankaGyo[7]->click();
         },
         {Unrelated}},
    };
    int job = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        openNested(state.folders().workDir() + QStringLiteral("/nested-%1").arg(++job));
        selectSheet(c.sheet);
        if (c.side == 1)
            window->optS[1]->click();
        ASSERT_EQ(window->state().sekkei.Sekkeikubun, c.side);
        // Priced whole first, as the first command's check of the side
        // prices it: what the command then writes is its own.
        {
            ModalScript script;
            script.then([](QDialog* d) {
                if (auto* param = as<frmVrkRecalcParam>(d))
                    param->cmdOK[0]->click();
            });
            window->mnuOptReCalc->trigger();
        }
        window->ssT->setActiveCell(2, 1);
        const CVrkSekkei& doc = window->state().sekkei;
        const std::map<QString, QList<CVrkTankaGyo>> before = rowsOf(c.side);
        const QStringList shownBefore = figures(doc, c.side);
        const QStringList otherSide = figures(doc, 1 - c.side);
        messages.clear();
        {
            ModalScript script;
            c.run(*window, script);
        }
        for (const auto& said : messages.shown())
            EXPECT_FALSE(said.prompt.startsWith(StaleQuestion)) << said.prompt.toStdString();
        EXPECT_NE(figures(doc, c.side), shownBefore);
        CVrkSekkei whole = doc;
        ASSERT_EQ(whole.ReCalc(c.side, 0), 0) << whole.Func_errmsg().toStdString();
        EXPECT_EQ(figures(doc, c.side), figures(whole, c.side));
        EXPECT_EQ(figures(doc, 1 - c.side), otherSide);
        for (const auto& [name, rows] : rowsOf(c.side)) {
            EXPECT_EQ(rows.isSharedWith(before.at(name)), c.untouched.contains(name))
                << name.toStdString();
        }

        saveStoresWhatWasShown(c.side);
    }
}

// A price edited from one sheet prices again every sheet that uses it; one of
// those whose stored figure its rows no longer gave (護岸コンクリート stored at
// 999 where its rows give 10,351,800) is named before it is, as the first
// command on a side asked before: いいえ gives the edit back whole, はい
// prices every user at the new price. No command checks the whole side for
// it: the first one after opening costs what a later one does.
TEST_F(PriceAdoptionTest, AUserOfAnEditedPriceThatWasStaleIsNamedFirst)
{
    const auto open = [&](const QString& folder) {
        window.reset();
        openJob(state.folders().workDir() + u'/' + folder);
        reopenAfter(QStringLiteral("UPDATE [1位の単価ヘッダ] SET 当初金額 = '999' WHERE "
                                   "名称 = '護岸コンクリート'"));
    };
    const auto edit = [&] {
        selectSheet(QStringLiteral("コンクリート打設"));
        window->ssT->setActiveCell(2, 1);
        ModalScript script;
        script.then(basicPriceEdit(QStringLiteral("18000")));
        window->cmdTankaGyo[6]->click();
        EXPECT_TRUE(script.done());
    };
    const auto amountOf = [&](const QString& name) {
        selectSheet(name);
        return window->lblKingaku->text();
    };

    open(QStringLiteral("declined"));
    const QStringList shown = sheetFigures(window->state().sekkei, 0);
    ASSERT_EQ(amountOf(QStringLiteral("護岸コンクリート")), QStringLiteral("999"));
    messages.clear();
    messages.answer(vbNo);
    edit();
    ASSERT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
    EXPECT_EQ(messages.lastTitle(), QStringLiteral("単価修正"));
    const QString prompt = messages.lastPrompt();
    EXPECT_TRUE(prompt.startsWith(StaleQuestion)) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("護岸コンクリート"))) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("金額　999 → 10,351,800"))) << prompt.toStdString();
    EXPECT_EQ(valueOf(jobPrice(Code)), valueOf(QStringLiteral("17600")));
    EXPECT_EQ(sheetFigures(window->state().sekkei, 0), shown);
    EXPECT_EQ(amountOf(QStringLiteral("護岸コンクリート")), QStringLiteral("999"));

    open(QStringLiteral("taken"));
    messages.clear();
    messages.answer(vbYes);
    edit();
    EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
    EXPECT_EQ(valueOf(jobPrice(Code)), valueOf(QStringLiteral("18000")));
    const QStringList priced = sheetFigures(window->state().sekkei, 0);
    CVrkSekkei whole = window->state().sekkei;
    ASSERT_EQ(whole.ReCalc(0, 0), 0);
    EXPECT_EQ(sheetFigures(whole, 0), priced);
    EXPECT_NE(amountOf(QStringLiteral("護岸コンクリート")), QStringLiteral("999"));
    saveStoresWhatWasShown(0);
}

} // namespace priceadoption
