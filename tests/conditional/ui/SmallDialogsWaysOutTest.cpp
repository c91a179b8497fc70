#include "JktUiFixture.h"
#include "ModalMessages.h"
#include "WaysOut.h"
#include "conditional/core/ClsJKT.h"
#include "conditional/ui/frmJKTTestRun_ShikiIn.h"
#include "conditional/ui/frmVrkSekkeiHosei.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/vb/TypedFigure.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

// The condition input's small dialogs let the user go while a box holds a
// figure it refused: ｷｬﾝｾﾙ, and Esc which is ｷｬﾝｾﾙ here, pass at the first
// click or key, turning to another window and back names nothing, and the
// title bar, which closes neither dialog, names nothing either. Nothing of
// the figure is kept.
// Named: the test sources of this folder are compiled together.
namespace smalldialogswaysout {

using waysout::Step;
using waysout::Way;

// Runs the step on the dialog once its caller has shown it.
template <typename Dialog> void whenShown(std::function<void(Dialog&)> step)
{
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        step(*dialog);
    });
}

class SmallDialogsWaysOut : public JktUiFixture
{};

TEST_F(SmallDialogsWaysOut, CancelPassesWithARefusedFigureInTheBox)
{
    ClsHGyo variable;
    variable.Title = QStringLiteral("掘削深さ");
    variable.SyosuKeta = 2;
    std::array<QString, 4> settings{QStringLiteral("10"), QStringLiteral("0"),
                                    QStringLiteral("1.00"), QStringLiteral("1.00")};
    ASSERT_TRUE(VrkIniFileIO::RunPrograms(VrkIniFileIO::ModeWrite, settings));
    const waysout::Dialog dialogs[] = {
        {"労務費割増・機械損料補正",
         QStringLiteral("1..5"),
         QStringLiteral("補正値１が数値ではありません"),
         {},
         [](const Step& step) {
             whenShown<frmVrkSekkeiHosei>(
                 [&step](frmVrkSekkeiHosei& d) { step(&d, d.txtHosei1, d.cmdOK[1]); });
             EXPECT_EQ(frmVrkSekkeiHosei::FormShow(nullptr), 2);
             std::array<QString, 4> kept;
             EXPECT_TRUE(VrkIniFileIO::RunPrograms(VrkIniFileIO::ModeRead, kept));
             EXPECT_EQ(kept[2], QStringLiteral("1.00"));
         },
         {},
         {Way::Cancel, Way::Esc}},
        {"データ入力",
         QStringLiteral("1234567890123456"),
         vb::TooLargeMessage(QStringLiteral("「掘削深さ」")),
         {},
         [&variable](const Step& step) {
             whenShown<frmJKTTestRun_ShikiIn>(
                 [&step](frmJKTTestRun_ShikiIn& d) { step(&d, d.txtShiki, d.cmdOK[1]); });
             QString text = QStringLiteral("1");
             EXPECT_EQ(frmJKTTestRun_ShikiIn::FormShow(nullptr, variable, text), 2);
             EXPECT_EQ(text, QStringLiteral("1"));
         },
         {},
         {Way::Cancel, Way::Esc}},
    };
    ModalMessages modal;
    for (const waysout::Dialog& dialog : dialogs)
        waysout::expectEveryWayPasses(dialog, modal);
}

} // namespace smalldialogswaysout
