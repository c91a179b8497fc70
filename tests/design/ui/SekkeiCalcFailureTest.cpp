#include "FormTesting.h"
#include "ModalScript.h"
#include "SekkeiWindowFixture.h"
#include "design/ui/frmVrkCyokkoGyakusan.h"
#include "design/ui/frmVrkSekkeiKaiso.h"
#include "design/ui/window/frmVrkRecalcParam.h"
#include "platform/ui/KeyedTree.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

// Named: the test sources of this folder are compiled together.
namespace calcfailure {

const QString kSheet1 = QStringLiteral("1/1/1/1_");
const QString kSheet2 = QStringLiteral("1/1/1/2_");

enum class Failure { Formula, MissingPrice };

const Failure kFailures[] = {Failure::Formula, Failure::MissingPrice};

const char* nameOf(Failure failure)
{
    return failure == Failure::Formula ? "formula" : "missing price";
}

// A row that makes the recalculation of its sheet fail: an amount formula
// naming a row the sheet does not have, or a basic unit price that neither
// the job nor its unit-price databases hold.
CVrkTankaGyo failingRow(Failure failure)
{
    if (failure == Failure::Formula)
        return designfixture::sheetRow(4, QString(), QStringLiteral("1"), QStringLiteral("0"),
                                       QStringLiteral("<K>#9_K|"));
    return designfixture::sheetRow(1, QStringLiteral("T0099"), QStringLiteral("1"));
}

// A dialog that opens although the recalculation before it failed is a
// fault: it is closed at once instead of blocking the test. The watch ends
// with the window.
void refuseDialogs(QObject* window)
{
    QTimer::singleShot(0, window, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "a dialog opened: " << d->objectName().toStdString();
            d->done(0);
        }
    });
}

QString shownPrompts(const ScriptedMessages& messages)
{
    QStringList prompts;
    for (const msg::Message& m : messages.shown())
        prompts << m.title + u':' + m.prompt;
    return prompts.join(u'|');
}

// Never an empty box, and a failed formula told once, by the evaluator's own
// message. A missing price is told by the boxes titled titles, in order.
void expectBoxes(const ScriptedMessages& messages, Failure failure, const QStringList& titles)
{
    QStringList shownTitles;
    for (const msg::Message& m : messages.shown()) {
        EXPECT_FALSE(m.prompt.trimmed().isEmpty()) << m.title.toStdString();
        shownTitles << m.title;
    }
    if (failure == Failure::Formula) {
        ASSERT_EQ(messages.count(), 1) << shownPrompts(messages).toStdString();
        EXPECT_EQ(messages.shown().first().title, u"計算式ｴﾗｰ");
        EXPECT_TRUE(messages.shown().first().prompt.contains(u"#9_K"));
    } else {
        EXPECT_EQ(shownTitles, titles) << shownPrompts(messages).toStdString();
    }
}

class SekkeiCalcFailureTest : public SekkeiWindowTest
{
protected:
    // The shown sheet 護岸工 (two rows) gets the failing row as its third,
    // on screen as a user would have it. Its 変更 side follows 当初, so the
    // save copies the failing side over first and recalculates both.
    void breakShownSheet(Failure failure)
    {
        select(kSheet1);
        CVrkTanka* sheet = window->state().CurTanka();
        ASSERT_NE(sheet, nullptr);
        sheet->Gen.gyo.append(failingRow(failure));
        window->DispTanka(*window->ssT, *sheet, 0);
    }

    CVrkTanka& storedSheet(int n) { return window->state().sekkei.fol[0].fol[0].fol[0].tanka[n]; }
};

// Every command of the window that recalculates the shown sheet or the
// whole document, each with both kinds of failure.
TEST_F(SekkeiCalcFailureTest, WindowCommandsTellAFailedRecalculationWithoutAnEmptyBox)
{
    struct Command
    {
        const char* name;
        std::function<void(frmVrkSekkeiMain&)> run;
        // The boxes of a missing price: a command that first purges the
        // unused unit prices meets it there already.
        QStringList missingPriceTitles;
    };
    const Command commands[] = {
        {"cost-item view", [](frmVrkSekkeiMain& w) { w.cmdTanka[3]->click(); }, {"再計算"}},
        {"reverse calculation",
         [](frmVrkSekkeiMain& w) {
             refuseDialogs(&w);
             w.findChild<QAction*>(QStringLiteral("mnuOptGyaku"))->trigger();
         },
         {"不要単価削除", "再計算"}},
        {"print", [](frmVrkSekkeiMain& w) { w.mnuFilePrint->trigger(); }, {"再計算"}},
        {"labour surcharge", [](frmVrkSekkeiMain& w) { w.mnuEditT_RWari->trigger(); }, {"再計算"}},
        {"whole recalculation",
         [](frmVrkSekkeiMain& w) {
             formtesting::whenModal(
                 [](QDialog* d) { static_cast<frmVrkRecalcParam*>(d)->cmdOK[0]->click(); });
             w.mnuOptReCalc->trigger();
         },
         {"再計算"}},
        {"save", [](frmVrkSekkeiMain& w) { w.mnuFileSave->trigger(); }, {"不要単価の削除"}},
    };
    for (const Command& command : commands) {
        for (const Failure failure : kFailures) {
            SCOPED_TRACE(std::string(command.name) + ", " + nameOf(failure));
            int opened = 0;
            SekkeiWindows windows;
            windows.add(SekkeiWindows::Id::frmVrkPrtTankahyo,
                        [&opened](QWidget*, SekkeiWindows::Call&) { return ++opened, 7; });
            windows.add(SekkeiWindows::Id::frmVrkSekkeiHosei,
                        [](QWidget*, SekkeiWindows::Call&) { return 1; });
            open(std::move(windows));
            breakShownSheet(failure);
            messages.clear();
            command.run(*window);
            expectBoxes(messages, failure, command.missingPriceTitles);
            EXPECT_EQ(opened, 0) << "nothing is printed from a failed recalculation";
        }
    }
}

// The level view recalculates the sheet again after a price was edited in
// it; the edit here leaves the sheet failing.
TEST_F(SekkeiCalcFailureTest, TheLevelViewTellsAFailedRecalculationOnce)
{
    for (const Failure failure : kFailures) {
        SCOPED_TRACE(nameOf(failure));
        SekkeiWindows windows;
        windows.add(SekkeiWindows::Id::frmVrkKisotanEdit,
                    [failure](QWidget*, SekkeiWindows::Call& call) {
                        call.tanka->Gen.gyo.append(failingRow(failure));
                        return 1;
                    });
        windows.add(SekkeiWindows::Id::frmVrkSekou,
                    [](QWidget*, SekkeiWindows::Call&) { return 7; });
        open(std::move(windows));
        select(kSheet2);
        ModalScript script;
        script.then([this](QDialog* d) {
            auto* view = static_cast<frmVrkSekkeiKaiso*>(d);
            messages.clear();
            view->tvwTree->selectNode(view->tvwTree->node(QStringLiteral("1/1/")));
            view->cmd->click();
            view->close();
        });
        window->cmdTanka[5]->click();
        EXPECT_TRUE(script.done());
        expectBoxes(messages, failure, {QStringLiteral("再計算")});
    }
}

// The reverse calculation's dialog recalculates a scaled copy (計算) and
// then the document it adopts the copy into (終了).
TEST_F(SekkeiCalcFailureTest, TheReverseCalculationTellsAFailedRecalculationOnce)
{
    for (const Failure failure : kFailures) {
        for (const bool onAdopting : {false, true}) {
            SCOPED_TRACE(std::string(nameOf(failure)) + (onAdopting ? ", adopting" : ", 計算"));
            open();
            select(QStringLiteral("1/1/1/"));
            ModalScript script;
            script.then([&](QDialog* d) {
                auto* f = static_cast<frmVrkCyokkoGyakusan*>(d);
                f->txtCyokkoMoku->setText(QStringLiteral("30,000"));
                if (onAdopting) {
                    f->cmdCal->click();
                    ASSERT_TRUE(f->cmdEnd->isEnabled());
                }
                // 計算 scales a copy of the 当初 side; adopting it into both
                // sides recalculates the 変更 side from its own rows.
                CVrkTanka& sheet = storedSheet(0);
                if (onAdopting) {
                    sheet.flgHenko = true;
                    sheet.Hen.gyo.append(failingRow(failure));
                } else {
                    sheet.Gen.gyo.append(failingRow(failure));
                }
                messages.clear();
                if (!onAdopting) {
                    f->cmdCal->click();
                    EXPECT_FALSE(f->cmdEnd->isEnabled());
                    f->cmdCancel->click();
                    return;
                }
                script.then([](QDialog* d) {
                    auto* saki = static_cast<frmVrkGyakusanSaki*>(d);
                    saki->chk[1]->setChecked(true);
                    saki->cmdOK->click();
                });
                f->cmdEnd->click();
            });
            window->findChild<QAction*>(QStringLiteral("mnuOptGyaku"))->trigger();
            EXPECT_TRUE(script.done());
            expectBoxes(messages, failure, {QStringLiteral("再計算")});
        }
    }
}

} // namespace calcfailure
