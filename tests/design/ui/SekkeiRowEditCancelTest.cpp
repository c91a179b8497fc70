#include "ModalScript.h"
#include "SekkeiWindowFixture.h"
#include "WaysOut.h"
#include "design/ui/window/frmVrkSekkeiGyoEdit.h"
#include "platform/ui/Grid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

// 行編集 opened from 設計書作成's row buttons lets the user go while a box
// holds a figure it refused: ｷｬﾝｾﾙ passes at the first click as Esc and the
// title bar do, and the sheet keeps its row.
// Named: the test sources of this folder are compiled together.
namespace roweditcancel {

using waysout::Way;

const QString kFreeRows = QStringLiteral("1/1/1/1_");
const QString kBasicRow = QStringLiteral("1/1/1/2_");

struct Box
{
    const char* name;
    QString sheet;
    std::function<QLineEdit*(frmVrkSekkeiGyoEdit&)> box;
};

TEST_F(SekkeiWindowTest, RowEditorLetsTheUserGoWithARefusedFigureInABox)
{
    const Box boxes[] = {
        {"基礎単価の数量", kBasicRow,
         [](frmVrkSekkeiGyoEdit& f) {
             return f.txtSuryoT;
         }},
        {"自由入力の数量", kFreeRows,
         [](frmVrkSekkeiGyoEdit& f) {
             return f.txtSuryoF;
         }},
        {"自由入力の単価", kFreeRows,
         [](frmVrkSekkeiGyoEdit& f) {
             return f.txtTankaF;
         }},
    };
    frmVrkSekkeiMain& w = open();
    for (const Box& b : boxes) {
        for (const Way way : waysout::kEveryWay) {
            SCOPED_TRACE(std::string(b.name) + ", " + waysout::nameOf(way));
            select(b.sheet);
            CVrkTankaGyo before;
            w.ssT->setActiveCell(4, 1);
            w.state().flgDataChanged = false;
            messages.clear();
            qsizetype refused = 0;
            qsizetype afterwards = 0;
            bool stayed = false;
            ModalScript script;
            script.then([&](QDialog* d) {
                auto* f = qobject_cast<frmVrkSekkeiGyoEdit*>(d);
                ASSERT_NE(f, nullptr);
                // The row as the window stored its grid before the dialog.
                before = w.state().CurTanka()->Gen.gyo[0];
                QLineEdit* box = b.box(*f);
                waysout::typeInto(box, QStringLiteral("abc"));
                QTest::keyClick(box, Qt::Key_Tab);
                refused = messages.count();
                // Looking elsewhere and coming back asks nothing either.
                waysout::switchAwayAndBack(f);
                waysout::leave(f, f->cmdOK[1], way);
                afterwards = messages.count() - refused;
                stayed = f->isVisible();
                if (stayed)
                    f->done(2);
            });
            w.cmdTankaGyo[1]->click();
            EXPECT_EQ(refused, 1) << "Tab names the figure";
            EXPECT_EQ(afterwards, 0) << messages.lastPrompt().toStdString();
            EXPECT_FALSE(stayed) << "the dialog stayed open";
            const CVrkTankaGyo& after = w.state().CurTanka()->Gen.gyo[0];
            EXPECT_EQ(after.Suryo, before.Suryo);
            EXPECT_EQ(after.tanka, before.tanka);
            EXPECT_FALSE(w.state().flgDataChanged);
        }
    }
}

} // namespace roweditcancel
