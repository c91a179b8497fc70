#include "../SekouFixture.h"
#include "BoxMending.h"
#include "FormTesting.h"
#include "ModalMessages.h"
#include "ProgramState.h"
#include "design/core/CVrkKisoTan.h"
#include "platform/ui/Grid.h"
#include "pricemaint/ui/frmVrkKisotanEdit.h"
#include "pricemaint/ui/frmVrkSekou.h"
#include "pricemaint/ui/frmVrkSekouGyoEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The job's unit-price editors refuse a figure where its box is left: 単価 of
// 基礎単価の編集, 数量 and 単価 of the row editor, 基準数量 and 日当り施工量
// of 施工単価の編集. The message is answered in the programs' own box, which
// takes the keyboard; the keyboard is to be back in the refused box then, so
// that what the user types next mends it rather than the box the Tab or the
// click was going to.
namespace priceboxmend {

using designfixture::jobConstruction;
using designfixture::jobRow;

class PriceBoxMend : public ::testing::Test
{
protected:
    void SetUp() override
    {
        designfixture::setCalculationKit();
        prices.setFolders(doc);
        sekoufixture::fillChain(doc);
        ASSERT_EQ(doc.ReCalcSekouTan(0, doc.SekouTanGen[0]), 0);
        CGyo machine = jobRow(QStringLiteral("QS0001"), QStringLiteral("2"), QStringLiteral("500"));
        machine.Name = QStringLiteral("損料");
        CGyo free = jobRow(QString(), QStringLiteral("3"), QStringLiteral("10"));
        free.Name = QStringLiteral("運搬費");
        // A price that three of would take past what an amount holds.
        CGyo dear = jobRow(QString(), QStringLiteral("1"), QStringLiteral("400000000000000"));
        dear.Name = QStringLiteral("高額");
        price = jobConstruction(
            QStringLiteral("C1"), QStringLiteral("1"),
            {jobRow(QStringLiteral("Z0001"), QStringLiteral("1")), machine, free, dear});
        basic = doc.KisoTanGen[0];
    }

    // Closes the window shown; 施工単価の編集 asks whether to keep what was
    // typed.
    void close()
    {
        if (qobject_cast<frmVrkSekou*>(shown_.get()))
            messages.answer(vbNo);
        shown_->close();
        shown_.reset();
    }

    // The window of the box, shown and active.
    QWidget* open(const char* window, int row = 0)
    {
        const QString name = QString::fromLatin1(window);
        if (name == QLatin1String("frmVrkSekou")) {
            auto* form = new frmVrkSekou(nullptr, windows);
            form->sekkei = &doc;
            form->FirstTankaIdx = 1;
            shown_.reset(form);
        } else if (name == QLatin1String("frmVrkSekouGyoEdit")) {
            auto* editor = new frmVrkSekouGyoEdit(nullptr, windows);
            editor->sekkei = &doc;
            editor->tanka = &price;
            editor->CurRow = row;
            shown_.reset(editor);
        } else {
            auto* dialog = new frmVrkKisotanEdit(nullptr, windows);
            dialog->kisotan = &basic;
            shown_.reset(dialog);
        }
        shown_->show();
        QApplication::setActiveWindow(shown_.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown_.get()));
        return shown_.get();
    }

    ProgramState state;
    ModalMessages messages;
    designfixture::PriceFolder prices{state.folders().workDir()};
    CVrkSekkei doc;
    CVrkSekouTan price;
    CVrkKisoTan basic;
    SekkeiWindows windows;
    std::unique_ptr<QWidget> shown_;
};

TEST_F(PriceBoxMend, EachEditorGivesTheKeyboardBackToTheFigureItRefused)
{
    const struct
    {
        const char* window;
        int row;
        const char* box;
        // Clicked to leave the box the other way; none where the box is the
        // only one of its page.
        const char* elsewhere;
        // A list beside the box (費目, or a history of 摘要) that the wheel
        // turns: on a display it takes the keyboard first, and the box, left
        // by that turn, refuses once; the turn does nothing else.
        const char* list;
        QString refused;
        QString refusal;
        QString mend;
        QString mended;
    } mends[] = {
        {"frmVrkKisotanEdit", 0, "txtTanka", "txtMeisyo", "cboHimoku", QStringLiteral("abc"),
         QStringLiteral("単価が数値ではありません"), QStringLiteral("2500"),
         QStringLiteral("2,500")},
        {"frmVrkSekouGyoEdit", 1, "txtSuryoT", nullptr, nullptr, QStringLiteral("1/2"),
         QStringLiteral("数量が数値ではありません"), QStringLiteral("2.5"), QStringLiteral("2.5")},
        {"frmVrkSekouGyoEdit", 2, "txtSuryoK", "txtKikakuK", nullptr, QStringLiteral("x"),
         QStringLiteral("数量が数値ではありません"), QStringLiteral("4"), QStringLiteral("4")},
        {"frmVrkSekouGyoEdit", 2, "txtTankaK", "txtKikakuK", nullptr,
         QStringLiteral("99999999999999999"), QStringLiteral("単価が大きすぎます"),
         QStringLiteral("600"), QStringLiteral("600")},
        {"frmVrkSekouGyoEdit", 3, "txtSuryoF", "txtMeisyoF", "cboTekiyoF", QStringLiteral("abc"),
         QStringLiteral("数量が数値ではありません"), QStringLiteral("5"), QStringLiteral("5")},
        {"frmVrkSekouGyoEdit", 4, "txtSuryoF", "txtMeisyoF", nullptr, QStringLiteral("3"),
         QStringLiteral("金額が大きすぎます"), QStringLiteral("2"), QStringLiteral("2")},
        {"frmVrkSekouGyoEdit", 3, "txtTankaF", "txtMeisyoF", nullptr, QStringLiteral("1-2"),
         QStringLiteral("単価が数値ではありません"), QStringLiteral("1500"),
         QStringLiteral("1,500")},
        {"frmVrkSekou", 0, "txtKSuryo", "txtMeisyo", nullptr, QStringLiteral("0"),
         QStringLiteral("基準数量に 0 は指定できません"), QStringLiteral("2"), QStringLiteral("2")},
        {"frmVrkSekou", 0, "txtSuryoDay", "txtMeisyo", "cboTekiyo", QStringLiteral("abc"),
         QStringLiteral("日当り施工量が数値ではありません"), QStringLiteral("12.5"),
         QStringLiteral("12.5")},
    };
    enum class Leave { Tab, Click, Wheel };
    for (const auto& m : mends) {
        for (const Leave leave : {Leave::Tab, Leave::Click, Leave::Wheel}) {
            if ((leave == Leave::Click && !m.elsewhere) || (leave == Leave::Wheel && !m.list))
                continue;
            SCOPED_TRACE(std::string(m.window) + ' ' + m.box +
                         (leave == Leave::Tab     ? ", left with Tab"
                          : leave == Leave::Click ? ", left with a click"
                                                  : ", left by the wheel"));
            QWidget* window = open(m.window, m.row);
            auto* box = formtesting::child<QLineEdit>(window, m.box);
            ASSERT_TRUE(box->isVisible() && box->isEnabled());
            if (leave == Leave::Click) {
                boxmending::expectTheMendLandsInTheBoxLeftByAClick(
                    box, formtesting::child<QLineEdit>(window, m.elsewhere), messages, m.refused,
                    m.refusal, m.mend, m.mended);
            } else if (leave == Leave::Wheel) {
                auto* list = formtesting::child<QComboBox>(window, m.list);
                // A history to turn through.
                if (list->isEditable())
                    list->addItems({QStringLiteral("見積"), QStringLiteral("損料")});
                boxmending::expectTheWheelOverTheListDoesNothingElse(box, list, messages, m.refused,
                                                                     m.refusal, m.mend, m.mended);
            } else {
                boxmending::expectTheMendLandsInTheRefusedBox(box, messages, m.refused, m.refusal,
                                                              m.mend, m.mended);
            }
            close();
            messages.clear();
        }
    }
}

// A click on 施工単価の編集's rows while 日当り施工量 holds what it refuses:
// the grid takes the keyboard, the box refuses once, and the click, which
// goes to the grid's viewport, moves no row.
TEST_F(PriceBoxMend, AClickOnTheRowsOfTheConstructionEditorLeavesTheMendInTheRefusedBox)
{
    QWidget* window = open("frmVrkSekou");
    auto* rows = formtesting::child<Grid>(window, "ssT");
    ASSERT_GE(rows->maxRows(), 2);
    rows->setActiveCell(2, 1);
    boxmending::expectAClickOnTheViewDoesNothingElse(
        formtesting::child<QLineEdit>(window, "txtSuryoDay"), rows, rows->model()->index(1, 3),
        messages, QStringLiteral("abc"), QStringLiteral("日当り施工量が数値ではありません"),
        QStringLiteral("12.5"));
    close();
}

} // namespace priceboxmend
