#include "ModalScript.h"
#include "SekkeiWindowFixture.h"
#include "design/ui/window/frmVrkSekkeiGyoEdit.h"
#include "platform/ui/Grid.h"
#include "platform/vb/TypedFigure.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// 行編集 on a row whose stored figure cannot be read shows the figure as
// stored and refuses it at OK, naming the row: shown emptied or as 0, OK
// would store the row so, at a price the user never saw.
// Named: the test sources of this folder are compiled together.
namespace rowedit_stored {

TEST_F(SekkeiWindowTest, RowEditorShowsAStoredFigureItCannotReadAndRefusesItAtOK)
{
    const struct
    {
        const char* name;
        const char* sheet;
        const char* key;
        const char* field;  // the row's column in the job
        const char* stored; // the figure it held
        QLineEdit* frmVrkSekkeiGyoEdit::*box;
        const char* refusal;
    } cases[] = {
        {"自由入力の単価", "護岸工", "1/1/1/1_", "単価", "1000", &frmVrkSekkeiGyoEdit::txtTankaF,
         "一位単価「護岸工」の 1 行目（名称1）の単価が数値ではありません"},
        {"自由入力の数量", "護岸工", "1/1/1/1_", "数量", "2", &frmVrkSekkeiGyoEdit::txtSuryoF,
         "一位単価「護岸工」の 1 行目（名称1）の数量が数値ではありません"},
        {"基礎単価の数量", "根固工", "1/1/1/2_", "数量", "2", &frmVrkSekkeiGyoEdit::txtSuryoT,
         "一位単価「根固工」の 1 行目（T0010 普通作業員）の数量が数値ではありません"},
    };
    const auto storeInRow = [this](const auto& c, const QString& figure) {
        jobfixture::exec(jobPath(),
                         QStringLiteral("UPDATE [1位の単価明細] SET %1 = '%3' WHERE 設計区分 = 0 "
                                        "AND 行番号 = 1 AND 親no = (SELECT no FROM "
                                        "[1位の単価ヘッダ] WHERE 名称 = '%2')")
                             .arg(QString::fromUtf8(c.field), QString::fromUtf8(c.sheet), figure));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // "1O": a letter O for a zero.
        storeInRow(c, QStringLiteral("1O"));
        frmVrkSekkeiMain& w = open();
        select(QString::fromUtf8(c.key));
        w.ssT->setActiveCell(4, 1);
        messages.clear();
        QString shown;
        bool stayed = false;
        ModalScript script;
        script.then([&](QDialog* d) {
            auto* f = qobject_cast<frmVrkSekkeiGyoEdit*>(d);
            ASSERT_NE(f, nullptr);
            shown = (f->*c.box)->text();
            f->cmdOK[0]->click();
            stayed = f->isVisible();
            f->cmdOK[1]->click();
        });
        w.cmdTankaGyo[1]->click();
        EXPECT_EQ(shown, QStringLiteral("1O")) << "shown as stored, neither emptied nor 0";
        EXPECT_TRUE(messages.anyContains(QString::fromUtf8(c.refusal)))
            << messages.lastPrompt().toStdString();
        EXPECT_TRUE(stayed) << "OK refused the row";
        const CVrkTankaGyo& row = w.state().CurTanka()->Gen.gyo[0];
        EXPECT_FALSE(
            vb::TypedFigure::read(QString::fromUtf8(c.field) == u"単価" ? row.tanka : row.Suryo)
                .isNumber())
            << "the row keeps what is stored, for the save to name";
        w.state().flgDataChanged = false;
        window.reset();
        storeInRow(c, QString::fromUtf8(c.stored));
    }
}

} // namespace rowedit_stored
