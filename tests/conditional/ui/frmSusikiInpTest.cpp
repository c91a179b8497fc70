/*
 * Tests the numeric table dialog in its two uses: picking a cell value through
 * Suchisiki::ShowSusikiDlg, which blocks until the dialog closes, and editing a table in a window
 * shown directly. Both start from a table built in the shared record Suchisiki::Cur and written to
 * the file, with Suchisiki::Mode set beforehand to say how. For the blocking use a timer is
 * started first and works the dialog from inside its event loop. The grid takes the column first
 * and the row second, while Cur takes row, column and page.
 */
#include "conditional/ui/frmSusikiInp.h"

#include "CutTexts.h"
#include "FieldLimits.h"
#include "JktUiFixture.h"
#include "OnScreen.h"
#include "conditional/core/Suchisiki.h"
#include "conditional/core/SuchisikiDlg.h"
#include "platform/ui/Grid.h"
#include "platform/vb/TypedFigure.h"
#include "tests/job/core/StoredWindowSize.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

// Polls every 10 ms, because the call that opens the dialog does not return until it closes and
// the action has to run in between. Call it before the blocking call. The action must close the
// dialog, or the caller stays blocked.
void whenShown(std::function<void(frmSusikiInp&)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* window = qobject_cast<frmSusikiInp*>(QApplication::activeModalWidget());
        // The cast gives null when no modal widget is up and also for a modal widget of another
        // class, so the tick waits until this dialog is really visible.
        if (!window || !window->isVisible())
            return;
        // Stopped before the action so that it runs once, even if it leaves the dialog open. The
        // timer has no parent and frees itself here.
        timer->stop();
        timer->deleteLater();
        action(*window);
    });
    timer->start();
}

// Stores tables and runs the picking dialog on them; path_ and messages_ are inherited.
class SusikiInp : public JktUiFixture
{
protected:
    // A table of rows x columns x pages whose cells read "r<row>c<col>p<page>"
    // (with blanks around in row 1), stored under a new number.
    qint32 store(qint32 rows, qint32 columns, qint32 pages, bool titled = true)
    {
        using Suchisiki::Cur;
        Suchisiki::NewSusiki("土工", "", "", "", 2);
        Cur.title = "土量表";
        // A second page is what gives a table a header here. With pages = 1 the flag is false and
        // the page list stays hidden in the picking test.
        Cur.hasHeader = pages > 1;
        Cur.headerCount = pages;
        Cur.rowCount = rows;
        Cur.columnCount = columns;
        Cur.rowTitle = "深さ";
        Cur.columnTitle = "幅";
        Cur.headerTitles.clear();
        // Left empty for titled = false, which makes the dialog name the pages by number.
        if (titled)
            for (int p = 1; p <= pages; ++p)
                Cur.headerTitles << QStringLiteral("頁%1").arg(p);
        Cur.rowTitles.clear();
        Cur.columnTitles.clear();
        for (int r = 1; r <= rows; ++r)
            Cur.rowTitles << QStringLiteral("行%1").arg(r);
        for (int c = 1; c <= columns; ++c)
            Cur.columnTitles << QStringLiteral("列%1").arg(c);
        // The loops below run up to the counts, so the cells have to be resized to them before the
        // first setCell. For store(3, 2, 1) that is six cells, from " r1c1p1 " to "r3c2p1".
        Cur.resizeCells();
        for (int p = 1; p <= Cur.pageCount(); ++p)
            for (int r = 1; r <= rows; ++r)
                for (int c = 1; c <= columns; ++c)
                    Cur.setCell(
                        r, c, p,
                        (r == 1 ? QStringLiteral(" r%1c%2p%3 ") : QStringLiteral("r%1c%2p%3"))
                            .arg(r)
                            .arg(c)
                            .arg(p));
        // Mode 0 goes with a table that has no number yet; the number is read from Cur.kno after
        // the write.
        Suchisiki::Mode = "0";
        EXPECT_EQ(Suchisiki::WriteSusiki(path_), 0);
        return Suchisiki::Cur.kno;
    }

    // Returns what ShowSusikiDlg returns: 0 when a cell was taken, with its text in picked, and -1
    // after a cancel.
    qint32 pick(qint32 kno, QString& picked, std::function<void(frmSusikiInp&)> action)
    {
        whenShown(std::move(action));
        return Suchisiki::ShowSusikiDlg("3", "", "", "", "", kno, 0, picked, path_);
    }
};

TEST_F(SusikiInp, PickingGivesTheTrimmedActiveCell)
{
    const qint32 kno = store(3, 2, 1);
    QString picked;
    EXPECT_EQ(pick(kno, picked,
                   [](frmSusikiInp& d) {
                       EXPECT_EQ(d.windowTitle(), "表数値選択");
                       EXPECT_EQ(d.cmdOK->text(), "選択");
                       // With one page there is nothing to list, and a pick may not alter the
                       // table, so the move and back buttons are hidden and the cells locked.
                       EXPECT_FALSE(d.cmdBack->isVisible());
                       EXPECT_FALSE(d.cmdMove[0]->isVisible());
                       EXPECT_FALSE(d.cboHeader->isVisible());
                       EXPECT_EQ(d.grdData->colHeaderText(2), "列2");
                       EXPECT_TRUE(d.grdData->isLocked(1, 1));
                       // No cell was activated before this, so the result shows that the dialog
                       // opens on column 1, row 1, and that the blanks stored around row 1 are cut
                       // off.
                       d.cmdOK->click();
                   }),
              0);
    EXPECT_EQ(picked, "r1c1p1");

    EXPECT_EQ(pick(kno, picked,
                   [](frmSusikiInp& d) {
                       // Emitting the signal by hand is no real mouse click, so the active cell is
                       // set first. Column 2, row 3 holds r3c2p1.
                       d.grdData->setActiveCell(2, 3);
                       emit d.grdData->cellDoubleClicked(2, 3);
                   }),
              0);
    EXPECT_EQ(picked, "r3c2p1");

    EXPECT_EQ(pick(kno, picked, [](frmSusikiInp& d) { d.cmdCancel->click(); }), -1);
    EXPECT_EQ(messages_.count(), 0);
}

// Row and column titles at the 50 bytes their boxes take: the values the
// user picks from show whole and in view, the titles giving way, whole in a
// tooltip.
TEST_F(SusikiInp, AtTheFieldsLimitsTheValuesShowWholeInViewBesideLongTitles)
{
    store(3, 3, 1);
    using Suchisiki::Cur;
    // Replacing the end with 1, 2 or 3 keeps the titles distinct, so a tooltip of the wrong line
    // would be noticed.
    for (int i = 0; i < 3; ++i) {
        Cur.rowTitles[i] = fieldlimits::name().left(24) + QString::number(i + 1);
        Cur.columnTitles[i] = fieldlimits::kikaku().left(24) + QString::number(i + 1);
    }
    // Row 3, column 2 becomes 123456789012.32, so each value is 15 characters wide and still tells
    // its place.
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            Cur.setCell(r, c, 1, QStringLiteral("123456789012.%1%2").arg(r).arg(c));
    // Mode 2 writes the altered table back over the one just stored, so Cur.kno still finds it.
    Suchisiki::Mode = "2";
    ASSERT_EQ(Suchisiki::WriteSusiki(path_), 0);
    QString picked;
    EXPECT_EQ(pick(Cur.kno, picked,
                   [](frmSusikiInp& d) {
                       // Lets the pending layout events run before widths are measured.
                       QApplication::processEvents();
                       const Grid& grid = *d.grdData;
                       EXPECT_EQ(cuttexts::outOfView(grid), QStringList());
                       EXPECT_EQ(cuttexts::inGrid(grid, {1, 2, 3}), QStringList());
                       // The row titles are what gives way: their header may take no more than
                       // half the width of the cell area.
                       EXPECT_LE(grid.verticalHeader()->width(), grid.viewport()->width() / 2);
                       const QAbstractItemModel* model = grid.model();
                       // Model sections count from 0 and the grid's own cells from 1, so section 0
                       // is column 1 and section 2 is row 3.
                       EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(),
                                 Suchisiki::Cur.columnTitles[0]);
                       EXPECT_EQ(model->headerData(2, Qt::Vertical, Qt::ToolTipRole).toString(),
                                 Suchisiki::Cur.rowTitles[2]);
                       d.cmdCancel->click();
                   }),
              -1);
}

TEST_F(SusikiInp, AMissingTableIsReported)
{
    QString picked = "old";
    qint32 missing = 99;
    // Called without whenShown, since no dialog opens for a number that was not stored. The -2
    // sets this apart from the -1 of a cancel.
    EXPECT_EQ(Suchisiki::ShowSusikiDlg("3", "", "", "", "", missing, 0, picked, path_), -2);
    EXPECT_EQ(messages_.lastPrompt(), "数値式表がありません");
    EXPECT_EQ(messages_.lastTitle(), "数値式表読込");
}

TEST_F(SusikiInp, PagesAreListedByTitleOrElseByNumber)
{
    const qint32 titled = store(2, 2, 3);
    QString picked;
    EXPECT_EQ(pick(titled, picked,
                   [](frmSusikiInp& d) {
                       ASSERT_EQ(d.cboHeader->count(), 3);
                       EXPECT_EQ(d.cboHeader->itemText(2), "頁3");
                       // selectPage counts from 0, so 2 shows the third page and column 2, row 2
                       // reads r2c2p3.
                       EXPECT_TRUE(d.selectPage(2));
                       EXPECT_EQ(d.grdData->text(2, 2), "r2c2p3");
                       d.grdData->setActiveCell(2, 2);
                       d.cmdOK->click();
                   }),
              0);
    EXPECT_EQ(picked, "r2c2p3");

    const qint32 untitled = store(2, 2, 2, false);
    EXPECT_EQ(pick(untitled, picked,
                   [](frmSusikiInp& d) {
                       ASSERT_EQ(d.cboHeader->count(), 2);
                       EXPECT_EQ(d.cboHeader->itemText(1), "2");
                       d.cmdCancel->click();
                   }),
              -1);
}

// Opens the dialog for editing without a modal loop, so a test can call its handlers directly and
// look at it between steps.
class SusikiEntry : public SusikiInp
{
protected:
    // Reads the table kno into Cur afresh and shows a new dialog over it. Mode 1 is the entry with
    // a ＜戻る button, mode 2 the one with 項目変更.
    void open(qint32 kno, const char* mode)
    {
        Suchisiki::Cur.kno = kno;
        ASSERT_EQ(Suchisiki::ReadSusiki(path_), 0);
        Suchisiki::Mode = QString::fromLatin1(mode);
        // As the entry starts it.
        Suchisiki::Changed = false;
        // On a repeated open the new dialog is built before the assignment destroys the old one.
        dialog_ = std::make_unique<frmSusikiInp>();
        dialog_->show();
        QApplication::processEvents();
    }
    std::unique_ptr<frmSusikiInp> dialog_;
};

TEST_F(SusikiEntry, TheTableEntryStandsStillOverTenMaximisedClosings)
{
    const qint32 kno = store(1, 1, 1);
    onscreen::expectStandsStillOverMaximisedClosings(
        {[this, kno](const std::function<void(QWidget*)>& whileOpen) {
             open(kno, "2");
             whileOpen(dialog_.get());
             // Nothing was typed, so the cancel closes the window without asking.
             dialog_->cmdCancel_Click();
             ASSERT_FALSE(dialog_->isVisible());
         },
         [] {
             return storedWindowSize(3);
         }});
}

TEST_F(SusikiEntry, MovesSwapLinesOnEveryPageAndStopAtTheEdges)
{
    open(store(3, 3, 2), "2");
    frmSusikiInp& d = *dialog_;
    EXPECT_EQ(d.windowTitle(), "数値式表入力");
    EXPECT_EQ(d.cmdBack->text(), "項目変更");
    // Index 0 moves left and index 3 down. From column 1, and then from row 3, there is no
    // neighbour to swap with, so the cells and Changed stay as they were.
    d.grdData->setActiveCell(1, 1);
    d.cmdMove_Click(0);
    d.grdData->setActiveCell(1, 3);
    d.cmdMove_Click(3);
    EXPECT_EQ(d.grdData->text(1, 3), "r3c1p1");
    EXPECT_FALSE(d.Changed());

    // Index 1 moves right and index 2 up, and the active cell goes along. Columns 2 and 3 swap
    // first, then rows 1 and 2, each with its title.
    d.grdData->setActiveCell(2, 2);
    d.cmdMove_Click(1);
    EXPECT_EQ(d.grdData->activeCol(), 3);
    EXPECT_EQ(d.grdData->text(3, 2), "r2c2p1");
    EXPECT_EQ(d.grdData->colHeaderText(3), "列2");
    d.cmdMove_Click(2);
    EXPECT_EQ(d.grdData->activeRow(), 1);
    EXPECT_EQ(d.grdData->rowHeaderText(1), "行2");
    // Page 2 is not on show but has to follow. Its r2c2 now stands in row 1, column 3, and the
    // former r1c3 in row 2, column 2.
    EXPECT_EQ(Suchisiki::Cur.cell(1, 3, 2), "r2c2p2");
    EXPECT_EQ(Suchisiki::Cur.cell(2, 2, 2).trimmed(), "r1c3p2");
    EXPECT_FALSE(d.Changed());
    // A move alone leaves Changed false, and OK then gives -1, the same result as a cancel.
    d.cmdOK_Click();
    EXPECT_EQ(d.Result(), -1);
}

TEST_F(SusikiEntry, AFullWidthCellRefusesPagingBackAndSaving)
{
    open(store(2, 2, 2), "1");
    frmSusikiInp& d = *dialog_;
    EXPECT_EQ(d.cmdBack->text(), "＜戻る");
    d.grdData->setText(2, 2, "ａ＊２");
    emit d.grdData->changed(2, 2);
    // Moved away first, so that the later checks prove the dialog went back to the refused cell.
    d.grdData->setActiveCell(1, 1);
    // Index 1 would be the second page. The refusal keeps page 1 and sets the list back to index
    // 0, so the list and the grid still agree.
    EXPECT_FALSE(d.selectPage(1));
    EXPECT_EQ(d.currentPage(), 1);
    EXPECT_EQ(d.cboHeader->currentIndex(), 0);
    EXPECT_EQ(messages_.lastPrompt(), "計算式には全角文字を指定しないでください");
    EXPECT_EQ(d.grdData->activeCol(), 2);
    EXPECT_EQ(d.grdData->activeRow(), 2);
    d.cmdBack_Click();
    EXPECT_TRUE(d.isVisible());
    // Even with a yes waiting, OK keeps the window open while the cell holds full-width
    // characters.
    messages_.answer(vbYes);
    d.cmdOK_Click();
    EXPECT_TRUE(d.isVisible());

    d.grdData->setText(2, 2, "12");
    messages_.answer(vbYes);
    d.cmdOK_Click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.Result(), 0);
    EXPECT_EQ(Suchisiki::Cur.cell(2, 2, 1), "12");
}

TEST_F(SusikiEntry, CancelAsksOnlyAfterAChange)
{
    open(store(1, 1, 1), "2");
    frmSusikiInp& d = *dialog_;
    d.grdData->setText(1, 1, "5");
    emit d.grdData->changed(1, 1);
    messages_.answer(vbCancel);
    d.cmdCancel_Click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(messages_.lastTitle(), "数値表入力");
    // The window's own close is held back too while there is an unsaved edit.
    d.close();
    EXPECT_TRUE(d.isVisible());
    messages_.answer(vbOK);
    d.cmdCancel_Click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.Result(), -1);
}

// A value that reads as a figure is one: full-width digits, separators and
// a sign after it are written as the evaluator reads them, where they were
// refused or failed the condition input; a formula stays as typed; a figure
// past Currency's range is named, by its row and column, and not stored.
TEST_F(SusikiEntry, AValueIsAFormulaOrAFigureTheEvaluatorReads)
{
    open(store(2, 2, 1), "2");
    frmSusikiInp& d = *dialog_;
    // Texts that read as a plain figure are tidied: 16800- gets its sign in front and 1,200 loses
    // its comma. The text is not reformatted from a number, as -0.50 keeps its last zero, and 2e3
    // and (5) stay as typed.
    const struct
    {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"１２．５", "12.5"}, {"1,200", "1200"}, {"16800-", "-16800"}, {"¥300", "300"},
        {" -0.50 ", "-0.50"}, {"2e3", "2e3"},    {"(5)", "(5)"},       {"a*2", "a*2"},
    };
    // The cases all go through the same cell, so the last one, a*2, is what OK stores at the end.
    for (const auto& c : cases) {
        d.grdData->setText(1, 1, QString::fromUtf8(c.typed));
        emit d.grdData->changed(1, 1);
        EXPECT_EQ(d.grdData->text(1, 1), QString::fromUtf8(c.stored)) << c.typed;
    }
    EXPECT_EQ(messages_.count(), 0);

    // Currency ends at 922,337,203,685,477.5807, which is 15 digits before the point; this figure
    // has 16.
    d.grdData->setText(2, 1, QStringLiteral("1234567890123456"));
    emit d.grdData->changed(2, 1);
    const QString refused = vb::TooLargeMessage(QStringLiteral("「行1」「列2」の値"));
    EXPECT_EQ(messages_.lastPrompt(), refused);
    // Cleared so that the next prompt can only come from OK.
    messages_.clear();
    messages_.answer(vbYes);
    d.cmdOK_Click();
    EXPECT_EQ(messages_.lastPrompt(), refused);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.grdData->activeCol(), 2);
    EXPECT_EQ(d.grdData->activeRow(), 1);
    // No changed signal is emitted for this text, yet OK has to store it as 1234.
    d.grdData->setText(2, 1, QStringLiteral("１，２３４"));
    messages_.answer(vbYes);
    d.cmdOK_Click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(Suchisiki::Cur.cell(1, 2, 1), QStringLiteral("1234"));
    EXPECT_EQ(Suchisiki::Cur.cell(1, 1, 1), QStringLiteral("a*2"));
}

} // namespace
