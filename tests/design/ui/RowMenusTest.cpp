#include "BoxMending.h"
#include "ModalMessages.h"
#include "MouseTesting.h"
#include "SampleJobWindow.h"
#include "ShippedSampleJob.h"
#include "design/ui/window/frmVrkSekkeiMain.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridModel.h"
#include "tests/job/core/JobFixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The row menu of 設計書作成's sheet acts on the row the user right-clicks.
// It acted on the row the caret was in: after a click on row 1 of 下層路盤,
// a right-click on row 3 and 行削除 deleted row 1, and the sheet's 合計 fell
// from 71,220 to 24,420.
// Named: the test sources of this folder are compiled together.
namespace rowmenus {

// 設計書作成 on a copy of the shipped sample job "sample2" (道路改良工事), in
// a job folder of the test's own.
class RowMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        jobFol = state.folders().workDir() + QStringLiteral("/jobs");
        ASSERT_TRUE(QDir().mkpath(jobFol));
        ASSERT_EQ(copyShippedSampleJob(QStringLiteral(VRK_PROGRAM_FOLDER), kJob, jobFol),
                  QString());
        ASSERT_EQ(jobfixture::makeList(jobFol), QString());
        jobfixture::exec(
            jobFol + QStringLiteral("/VrkKoji.lst"),
            QStringLiteral("INSERT INTO 工事一覧 (保存名, 工事価格) VALUES ('sample2', 0)"));
    }

    void TearDown() override
    {
        if (window && window->isVisible()) {
            window->state().flgDataChanged = false;
            window->close();
        }
    }

    // The window, shown and active, on the sheet of that name.
    frmVrkSekkeiMain& openOn(const QString& sheet)
    {
        window = std::make_unique<frmVrkSekkeiMain>(nullptr, SekkeiWindows{});
        EXPECT_TRUE(window->Open(jobFol, kJob));
        window->show();
        QApplication::processEvents();
        samplejob::activate(*window);
        for (QTreeWidgetItemIterator it(window->tvwTree); *it; ++it) {
            if ((*it)->text(0) == sheet)
                window->treeWrapper()->SelectNode(*it);
        }
        EXPECT_EQ(window->txtMeisyo->text(), sheet);
        return *window;
    }

    [[nodiscard]] CVrkSekkei stored() const
    {
        CVrkSekkei doc;
        doc.setKojiFol(jobFol);
        doc.setKojiHozonmei(kJob);
        EXPECT_EQ(doc.ReadSekkei(), 0);
        return doc;
    }

    inline static const QString kJob = QStringLiteral("sample2");
    inline static const QString kSheet = QStringLiteral("下層路盤（車道）");
    ProgramState state;
    ScriptedMessages messages;
    QString jobFol;
    std::unique_ptr<frmVrkSekkeiMain> window;

    [[nodiscard]] QModelIndex cell(int col, int row) const
    {
        return window->ssT->gridModel()->index(row - 1, col - 1);
    }

    [[nodiscard]] QStringList rowNames() const
    {
        QStringList names;
        for (int row = 1; row <= window->ssT->maxRows(); ++row)
            names << window->ssT->text(4, row);
        return names;
    }

    // The rows of the sheet of that name as the job stores them, on the side
    // shown.
    [[nodiscard]] QStringList storedRowNames(const QString& sheet) const
    {
        const CVrkSekkei doc = stored();
        QStringList names;
        std::function<void(const QList<CVrkFol>&)> walk = [&](const QList<CVrkFol>& folders) {
            for (const CVrkFol& folder : folders) {
                walk(folder.fol);
                for (const CVrkTanka& t : folder.tanka) {
                    if (t.meisyo != sheet)
                        continue;
                    for (const CVrkTankaGyo& g : doc.Sekkeikubun == 1 ? t.Hen.gyo : t.Gen.gyo)
                        names << g.meisyo;
                }
            }
        };
        walk(doc.fol);
        return names;
    }
};

TEST_F(RowMenuTest, TheRowMenuDeletesTheRowRightClickedAndNamesIt)
{
    frmVrkSekkeiMain& w = openOn(kSheet);
    Grid& rows = *w.ssT;
    ASSERT_GE(rows.maxRows(), 3);
    QStringList names = rowNames();
    ASSERT_EQ(storedRowNames(kSheet), names);

    mousetesting::click(rows, cell(4, 1));
    ASSERT_EQ(rows.activeRow(), 1);
    mousetesting::rightClick(rows, cell(4, 3));
    EXPECT_EQ(rows.activeRow(), 3);
    ASSERT_EQ(mousetesting::openMenu(), w.mnuEditM);
    messages.answer(vbOK);
    ASSERT_NO_FATAL_FAILURE(mousetesting::choose(w.mnuEditMItem[2]));
    EXPECT_EQ(messages.lastPrompt(),
              QStringLiteral("指定行を削除します\n（3 行目　") + names[2] + QStringLiteral("）"));

    names.removeAt(2);
    EXPECT_EQ(rowNames(), names);
    w.mnuFileSave->trigger();
    EXPECT_EQ(messages.lastPrompt(), QStringLiteral("処理が終了しました"));
    EXPECT_EQ(storedRowNames(kSheet), names);
}

// A right-click on the rows while the panel holds a figure it refuses is
// held as a left click is: the figure is refused once, no row moves, no
// menu opens, and the keyboard stays in the box for the mend.
TEST_F(RowMenuTest, ARightClickOnTheRowsThatRefusesThePanelOpensNoMenu)
{
    ModalMessages modal;
    frmVrkSekkeiMain& w = openOn(kSheet);
    Grid& rows = *w.ssT;
    mousetesting::click(rows, cell(4, 1));
    ASSERT_NO_FATAL_FAILURE(boxmending::clickInAndType(w.txtSuryo, QStringLiteral("abc")));
    mousetesting::rightClick(rows, cell(4, 3));
    ASSERT_NO_FATAL_FAILURE(boxmending::expectRefusedOnce(
        w.txtSuryo, modal, 0, QStringLiteral("abc"),
        QStringLiteral("一位単価「下層路盤（車道）」の数量が数値ではありません")));
    EXPECT_EQ(rows.activeRow(), 1);
    EXPECT_EQ(mousetesting::openMenu(), nullptr);
}

} // namespace rowmenus
