#include "FormTesting.h"
#include "GridMending.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "ShippedSampleJob.h"
#include "apps/Vrk5/app/frmVrkMainWindows.h"
#include "base/ui/HistoryBox.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/CVrkSekouTan.h"
#include "design/ui/SekkeiWindows.h"
#include "design/ui/window/CVRKTvw.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "job/core/CVrkKiteiIO.h"
#include "job/core/VrkDec.h"
#include "platform/ini/ProfileUty.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyedTree.h"
#include "platform/vb/TypedFigure.h"
#include "pricemaint/ui/frmVrkKisoIkkatuTankaRepl.h"
#include "pricemaint/ui/frmVrkKisotanEdit.h"
#include "pricemaint/ui/frmVrkSekou.h"
#include "pricemaint/ui/frmVrkTanSrh.h"
#include "pricemaint/ui/frmVrkTanSrhSel.h"
#include "tests/design/core/DesignFixture.h"
#include "tests/design/ui/ModalScript.h"
#include "tests/pricemaint/core/SearchFileFixture.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// A namespace of its own: the tests of this folder are built as one unit.
namespace priceadoption {

const QString ProgramFolder = QStringLiteral(VRK_PROGRAM_FOLDER);
const QString Job = QStringLiteral("sample1");
const QString Code = QStringLiteral("U000000010"); // 生コンクリート
// コンクリート打設, row 1 of the sheet 基礎コンクリート: 23,610 for 10 m3.
const QString Concrete = QStringLiteral("A000000020");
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
        const QString jobFol = state.folders().workDir();
        ASSERT_EQ(copyShippedSampleJob(ProgramFolder, Job, jobFol), QString());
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
        searchfixture::makeSearchFile(
            state.programDir() + QStringLiteral("/TanSrh/東京.kts"),
            {{"1401000010", "1401", "01", "生コンクリート", "18-8-40", "m3", "17,600", ""}});
        searchfixture::makeBukkaBud(state.programDir() + QStringLiteral("/TanSrh/bud/bukka.bud"));
        // Code search only.
        (void)ProfileUty::PutIniValue({state.clientIni(), "単価検索", "検索条件"},
                                      "1,0,0,1,1,1,-1,-1,-1");
        (void)frmVrkMainWindows::available();
        window = std::make_unique<frmVrkSekkeiMain>(nullptr, SekkeiWindows::available());
        ASSERT_TRUE(window->Open(jobFol, Job));
        window->show();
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
    bool editorShown = false;
    {
        ModalScript script;
        script.then([&](QDialog* d) {
            auto* editor = as<frmVrkSekou>(d);
            if (!editor)
                return;
            editorShown = true;
            QLineEdit* base = editor->txtKSuryo;
            ASSERT_EQ(base->text(), QStringLiteral("10"));
            const QString price = editor->lblKTanka->text();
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
                EXPECT_EQ(editor->lblKTanka->text(), price);

                messages.clear();
                messages.answer(vbYes);
                QTest::mouseClick(editor->cmdClose, Qt::LeftButton);
                ASSERT_EQ(messages.count(), 2) << messages.lastPrompt().toStdString();
                EXPECT_EQ(messages.shown().value(0).prompt, QStringLiteral("修正を有効にしますか"));
                EXPECT_EQ(messages.lastPrompt(), c.atClose);
                EXPECT_TRUE(editor->isVisible());
                EXPECT_EQ(editor->Status, 7);
            }
            for (const char16_t* typed : {u"１０", u"1e1"}) {
                messages.clear();
                formtesting::typeAndLeave(base, QString::fromUtf16(typed));
                EXPECT_EQ(messages.count(), 0) << messages.lastPrompt().toStdString();
                EXPECT_EQ(base->text(), QStringLiteral("10"));
                EXPECT_EQ(editor->lblKTanka->text(), price);
            }
            messages.clear();
            messages.answer(vbYes);
            QTest::mouseClick(editor->cmdClose, Qt::LeftButton);
            EXPECT_EQ(messages.count(), 1) << messages.lastPrompt().toStdString();
            EXPECT_FALSE(editor->isVisible());
            EXPECT_EQ(editor->Status, 6);
        });
        window->cmdTankaGyo[6]->click();
    }
    ASSERT_TRUE(editorShown);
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
    script.then([&](QDialog* d) {
        auto* form = as<frmVrkKisoIkkatuTankaRepl>(d);
        if (!form)
            return;
        // The lists are built once the window is shown.
        ASSERT_TRUE(QTest::qWaitFor([form] { return form->optH[0]->isChecked(); }));
        QTest::mouseClick(form->optH[kisoikkatu::Roumu], Qt::LeftButton);
        Grid* grid = form->ssT[kisoikkatu::Roumu];
        int line = 0;
        for (int r = 1; r <= grid->maxRows() && line == 0; ++r) {
            if (grid->text(frmVrkKisoIkkatuTankaRepl::ColCode, r) == labour)
                line = r;
        }
        ASSERT_GT(line, 0);
        gridmending::click(*grid, frmVrkKisoIkkatuTankaRepl::ColNew, line);
        gridmending::type(QStringLiteral("31000"));
        gridmending::leave(gridmending::Enter);
        EXPECT_EQ(grid->text(frmVrkKisoIkkatuTankaRepl::ColNew, line), QStringLiteral("31,000"));
        // 設計書内の単価を新単価に修正しますか: はい; 外部単価を更新しますか:
        // いいえ, their buttons by default.
        formtesting::click(form, "cmdOK");
    });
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
        script.then([](QDialog* d) {
            auto* edit = as<frmVrkKisotanEdit>(d);
            if (!edit)
                return;
            edit->txtTanka->selectAll();
            QTest::keyClick(edit->txtTanka, Qt::Key_Delete);
            formtesting::typeText(edit->txtTanka, QStringLiteral("18000"));
            edit->cmdOK[0]->click();
        });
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

} // namespace priceadoption
