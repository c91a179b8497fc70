#include "BoxMending.h"
#include "ModalMessages.h"
#include "SampleJobWindow.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "tests/base/ui/ClickMending.h"

#include <QLineEdit>

#include <gtest/gtest.h>

// 設計書作成's sheet panel refuses a 数量, 基準数量 or 単価 where its box is
// left. The message is answered in the programs' own box, which takes the
// keyboard; the keyboard is to be back in the refused box then, so that what
// the user types next mends it rather than the box the Tab or the click was
// going to.
// Named: the test sources of this folder are compiled together.
namespace panelboxmend {

class PanelBoxMendTest : public SampleJobWindowTest
{
protected:
    void TearDown() override
    {
        if (window && window->isVisible()) {
            window->state().flgDataChanged = false;
            window->close();
        }
    }

    ModalMessages modal;
};

TEST_F(PanelBoxMendTest, TheSheetPanelGivesTheKeyboardBackToTheFigureItRefused)
{
    frmVrkSekkeiMain& w = open();
    const struct
    {
        const char* sheet;
        QLineEdit* box;
        QString refused;
        QString refusal;
        QString mend;
        QString mended;
    } mends[] = {
        {"掘削", w.txtSuryo, QStringLiteral("abc"),
         QStringLiteral("一位単価「掘削」の数量が数値ではありません"), QStringLiteral("1300"),
         QStringLiteral("1,300")},
        {"掘削", w.txtKSuryo, QStringLiteral("0"),
         QStringLiteral("一位単価「掘削」の基準数量に 0 は指定できません"), QStringLiteral("100"),
         QStringLiteral("100")},
        {"大型土のう", w.txtTanka, QStringLiteral("6,8OO"),
         QStringLiteral("一位単価「大型土のう」の単価が数値ではありません"), QStringLiteral("6800"),
         QStringLiteral("6,800")},
    };
    for (const auto& m : mends) {
        for (const bool byClick : {false, true}) {
            SCOPED_TRACE(std::string(m.sheet) + ' ' + m.box->objectName().toStdString() +
                         (byClick ? ", left with a click" : ", left with Tab"));
            select(QString::fromUtf8(m.sheet));
            ASSERT_TRUE(m.box->isVisible());
            if (byClick) {
                boxmending::expectTheMendLandsInTheBoxLeftByAClick(
                    m.box, w.txtMeisyo, modal, m.refused, m.refusal, m.mend, m.mended);
            } else {
                boxmending::expectTheMendLandsInTheRefusedBox(m.box, modal, m.refused, m.refusal,
                                                              m.mend, m.mended);
            }
        }
    }
}

} // namespace panelboxmend
