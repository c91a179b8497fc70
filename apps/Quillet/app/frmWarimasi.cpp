/*
 * Edits one ratio per row of a table file in a three-column grid. load() fills rows_ and copies it
 * to the grid; ss_Change checks each edited ratio and either stores it in rows_ or puts the old
 * one back. Closing by the button or through reject() runs cmdClose_Click, which settles the open
 * cell, asks about saving and writes rows_ back, so the grid itself is never the source of a save.
 */
#include "apps/Quillet/app/frmWarimasi.h"

#include "conditional/core/JKTEditCom.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridRange.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/TypedFigure.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

frmWarimasi::frmWarimasi(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("割増対象賃金比"));
    ui::setWindowChrome(this, {.controlBox = false});
    ss = new Grid(this);
    ss->setMaxCols(3);
    ss->setColHeaderText(1, QStringLiteral("コード"));
    ss->setColHeaderText(2, QStringLiteral("職種"));
    ss->setColHeaderText(3, QStringLiteral("割増対象賃金比(α)"));
    ss->setColWidth(1, 12);
    ss->setColWidth(2, 22);
    ss->setColWidth(3, 20);
    ss->setAlignment(GridRange::column(3), Qt::AlignRight | Qt::AlignVCenter);
    // Adds up the same three widths set above, 12, 22 and 20, plus 80 pixels to spare; change them
    // in both places.
    ss->setMinimumSize(
        ss->colWidthToPixels(12) + ss->colWidthToPixels(22) + ss->colWidthToPixels(20) + 80, 360);
    connect(ss, &Grid::changed, this, &frmWarimasi::ss_Change);

    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setAutoDefault(false);
    connect(cmdClose, &QPushButton::clicked, this, &frmWarimasi::cmdClose_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ss);
    layout->addLayout(buttons);
    load();
    adjustSize();
    ui::centreOnScreen(this);
}

// Built anew on each call, so loading and saving reach the same file only while CurCorvanFol stays
// the same.
QString frmWarimasi::path() const
{
    return JKTEditCom::CurCorvanFol + QStringLiteral("/Tan.jkd");
}

void frmWarimasi::load()
{
    QString errorText;
    {
        const ui::BusyScope busy;
        // A failed load leaves no rows, so the grid is empty, ss_Change turns every row away and
        // closing has nothing to save.
        if (WarimasiStore::Load(path(), rows_, errorText) != 0)
            rows_.clear();
    }
    const Grid::LoadingGuard loading(*ss);
    ss->setMaxRows(int(rows_.size()));
    for (int i = 0; i < rows_.size(); ++i) {
        ss->setText(1, i + 1, rows_[i].code);
        ss->setText(2, i + 1, rows_[i].name);
        ss->setText(3, i + 1, rows_[i].ratio);
    }
    ss->setLocked(GridRange::columns(1, 2), true);
    // Only the ratio column stays open for typing; code and name are there to identify the row.
    ss->setLocked(GridRange::column(3), false);
    ss->setProtected(true);
    // With no rows there is no cell in row 1 to make current.
    if (!rows_.isEmpty()) {
        // Once the window has its size, so the grid starts at its left edge.
        QTimer::singleShot(0, this, [this] {
            ss->setActiveCell(3, 1);
            ss->horizontalScrollBar()->setValue(0);
        });
    }
}

void frmWarimasi::ss_Change(int col, int row)
{
    // Grid rows count from 1 and rows_ from 0, so row 1 is rows_[0]; with five rows, row 6 is
    // ignored.
    if (col != 3 || row < 1 || row > rows_.size())
        return;
    const QString text = ss->text(3, row);
    // Stored as it stands, a ratio that is no number or outside 0 to 1 would
    // stop every surcharged build that reads it; an emptied one would be
    // read as 1, the whole wage.
    const qint32 refused = vb::TypedFigure::read(text).isEmpty() ? JKTEditCom::WariRatioNotNumeric
                                                                 : WarimasiStore::CheckRatio(text);
    if (refused != 0) {
        // Blank and non-numeric text share one code, so the text is read a second time to choose
        // between their two messages.
        const QString why = refused == JKTEditCom::WariRatioOutOfRange
                                ? QStringLiteral("割増対象賃金比が範囲外です（0～1）")
                            : vb::TypedFigure::read(text).isEmpty()
                                ? QStringLiteral("割増対象賃金比を入力して下さい")
                                : QStringLiteral("割増対象賃金比には数値を入力してください");
        const WarimasiStore::Row& stored = rows_[row - 1];
        MsgBox(why + QStringLiteral("\r\n\r\n単価コード = ") + stored.code + u' ' + stored.name,
               vbCritical, windowTitle());
        {
            // rows_ has not been touched yet, so it still holds the last accepted ratio, which
            // replaces the refused text.
            const Grid::LoadingGuard loading(*ss);
            ss->setText(3, row, rows_[row - 1].ratio);
            ss->setActiveCell(3, row);
        }
        return;
    }
    rows_[row - 1].ratio = text;
    changed_ = true;
}

void frmWarimasi::cmdClose_Click()
{
    // The ratio being typed is taken, or refused, as leaving its cell does;
    // refused, it keeps the window open to be mended.
    if (!ss->takeEdit())
        return;
    // Tested only after takeEdit, since accepting the cell being typed can itself set changed_.
    if (!changed_) {
        accept();
        return;
    }
    const int answer = MsgBox(QStringLiteral("データを保存しますか?"), vbYesNoCancel | vbQuestion,
                              QStringLiteral("保存"));
    if (answer == vbCancel)
        return;
    // Answering No skips the save and falls through to accept(), dropping the edits.
    if (answer == vbYes) {
        QString errorText;
        qint32 result = 0;
        {
            const ui::BusyScope busy;
            result = WarimasiStore::Save(path(), rows_, errorText);
        }
        // changed_ stays set after a failure, so the next attempt to close asks again.
        if (result != 0) {
            // The edits stay in the window and the table as it was.
            MsgBox(QStringLiteral("データを保存できませんでした\r\n\r\n") + errorText, vbCritical,
                   QStringLiteral("保存"));
            return;
        }
    }
    accept();
}

// QDialog calls this for the Escape key, so that way out gets the same cell check and save
// question as the button.
void frmWarimasi::reject()
{
    cmdClose_Click();
}
