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

#include <functional>

// The line dialogs of an operating-cost table and the machine-loss entry let
// the user go while a box holds a figure they refused: ｷｬﾝｾﾙ, Esc and the
// title bar pass at once, asking only the entry's question about a record
// typed, and turning to another window and back names nothing.
// Named: the test sources of this folder are compiled together.
namespace corvanwaysout {

using waysout::Before;

class CorvanWaysOut : public StarterFolders
{
protected:
    ScriptedMessages messages_;
};

TEST_F(CorvanWaysOut, CancelPassesWithARefusedFigureInTheBox)
{
    using Step = std::function<void(QDialog*, QLineEdit*, QAbstractButton*)>;
    const QString tooLarge = vb::TooLargeMessage(QStringLiteral("数量"));
    const QString question =
        QStringLiteral("データが保存されていません\r\n終了してよろしいですか？");
    const struct
    {
        const char* name;
        QString figure;
        QString refusal;
        // Asked by every way out.
        QStringList closing;
        std::function<void(const Step&)> run;
    } dialogs[] = {
        {"データ入力",
         QStringLiteral("1e15"),
         tooLarge,
         {},
         [](const Step& step) {
             UntenRowEdit edit;
             edit.himokuIndex = UntenRowEdit::Roumu;
             edit.rowCode = QStringLiteral("T000000030");
             edit.rowSuryo = QStringLiteral("1");
             frmHDatInp dialog(edit);
             dialog.show();
             step(&dialog, dialog.txtSuryo, dialog.cmdCancel);
             EXPECT_FALSE(edit.rowAccepted);
         }},
        {"データ入力（損料）",
         QStringLiteral("9999999999999999"),
         tooLarge,
         {},
         [](const Step& step) {
             UntenRowEdit edit;
             edit.himokuIndex = UntenRowEdit::Sonryo;
             edit.rowCode = QStringLiteral("QS00000030");
             edit.rowSuryo = QStringLiteral("1");
             frmHDatInpSonryo dialog(edit);
             dialog.show();
             step(&dialog, dialog.txtSuryo, dialog.cmdCancel);
             EXPECT_FALSE(edit.rowAccepted);
         }},
        {"損料算定表",
         QStringLiteral("-"),
         QStringLiteral("年間標準運転時間が数値ではありません"),
         {question},
         [](const Step& step) {
             frmSonryInp dialog(0, {});
             dialog.show();
             step(&dialog, dialog.txtNumber[SonryoStore::UntenJikan], dialog.cmdCancel);
             EXPECT_FALSE(dialog.saved());
         }},
    };
    for (const auto& dialog : dialogs) {
        for (const auto& [before, way] : waysout::everyWay()) {
            SCOPED_TRACE(std::string(dialog.name) + ", " + waysout::nameOf(before) + ", " +
                         waysout::nameOf(way));
            waysout::Outcome out;
            dialog.run([&](QDialog* d, QLineEdit* box, QAbstractButton* cancel) {
                out = waysout::tryToLeave(d, box, cancel, dialog.figure, before, way, messages_);
            });
            EXPECT_EQ(out.before,
                      before == Before::Tab ? QStringList{dialog.refusal} : QStringList());
            EXPECT_EQ(out.onLeaving, dialog.closing);
            EXPECT_FALSE(out.stayedOpen);
        }
    }
}

} // namespace corvanwaysout
