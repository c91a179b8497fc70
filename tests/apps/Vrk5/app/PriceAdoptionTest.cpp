#include "FormTesting.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "ShippedSampleJob.h"
#include "apps/Vrk5/app/frmVrkMainWindows.h"
#include "base/ui/HistoryBox.h"
#include "design/core/CVrkSekkei.h"
#include "design/ui/SekkeiWindows.h"
#include "design/ui/window/CVRKTvw.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "job/core/CVrkKiteiIO.h"
#include "job/core/VrkDec.h"
#include "platform/ini/ProfileUty.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyedTree.h"
#include "platform/vb/TypedFigure.h"
#include "pricemaint/ui/frmVrkKisotanEdit.h"
#include "pricemaint/ui/frmVrkSekou.h"
#include "pricemaint/ui/frmVrkTanSrh.h"
#include "pricemaint/ui/frmVrkTanSrhSel.h"
#include "tests/design/ui/ModalScript.h"
#include "tests/pricemaint/core/SearchFileFixture.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// A namespace of its own: the tests of this folder are built as one unit.
namespace priceadoption {

const QString ProgramFolder = QStringLiteral(VRK_PROGRAM_FOLDER);
const QString Job = QStringLiteral("sample1");
const QString Code = QStringLiteral("U000000010"); // 生コンクリート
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

} // namespace priceadoption
