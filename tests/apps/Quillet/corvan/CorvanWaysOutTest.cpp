#include "ModalMessages.h"
#include "ScriptedMessages.h"
#include "StarterFolders.h"
#include "WaysOut.h"
#include "apps/Quillet/corvan/SonryoStore.h"
#include "apps/Quillet/corvan/UntenRowEdit.h"
#include "apps/Quillet/corvan/frmHDatInp.h"
#include "apps/Quillet/corvan/frmHDatInpSonryo.h"
#include "apps/Quillet/corvan/frmSonryInp.h"
#include "platform/vb/TypedFigure.h"

#include <QLineEdit>
#include <QPushButton>

// The line dialogs of an operating-cost table and the machine-loss entry let
// the user go while a box holds a figure they refused: ｷｬﾝｾﾙ, Esc and the
// title bar pass at once, asking only the entry's question about a record
// typed, and turning to another window and back names nothing.
// Named: the test sources of this folder are compiled together.
namespace corvanwaysout {

using waysout::Step;

// A line dialog on a line of the cost item, whose quantity the step types.
template <typename Dialog> std::function<void(const Step&)> lineDialog(int himoku, const char* code)
{
    return [himoku, code](const Step& step) {
        UntenRowEdit edit;
        edit.himokuIndex = himoku;
        edit.rowCode = QString::fromLatin1(code);
        edit.rowSuryo = QStringLiteral("1");
        Dialog dialog(edit);
        dialog.show();
        step(&dialog, dialog.txtSuryo, dialog.cmdCancel);
        EXPECT_FALSE(edit.rowAccepted);
    };
}

class CorvanWaysOut : public StarterFolders
{
protected:
    ScriptedMessages messages_;
};

TEST_F(CorvanWaysOut, CancelPassesWithARefusedFigureInTheBox)
{
    const QString tooLarge = vb::TooLargeMessage(QStringLiteral("数量"));
    const waysout::Dialog dialogs[] = {
        {"データ入力",
         QStringLiteral("1e15"),
         tooLarge,
         {},
         lineDialog<frmHDatInp>(UntenRowEdit::Roumu, "T000000030")},
        {"データ入力（損料）",
         QStringLiteral("9999999999999999"),
         tooLarge,
         {},
         lineDialog<frmHDatInpSonryo>(UntenRowEdit::Sonryo, "QS00000030")},
        {"損料算定表",
         QStringLiteral("-"),
         QStringLiteral("年間標準運転時間が数値ではありません"),
         {QStringLiteral("データが保存されていません\r\n終了してよろしいですか？")},
         [](const Step& step) {
             frmSonryInp dialog(0, {});
             dialog.show();
             step(&dialog, dialog.txtNumber[SonryoStore::UntenJikan], dialog.cmdCancel);
             EXPECT_FALSE(dialog.saved());
         }},
    };
    ModalMessages modal;
    for (const waysout::Dialog& dialog : dialogs)
        waysout::expectEveryWayPasses(dialog, modal);
}

} // namespace corvanwaysout
