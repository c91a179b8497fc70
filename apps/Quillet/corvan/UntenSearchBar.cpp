/*
 * Searches columns 2 and 3 of a grid passed in and keeps the list of past search words. The three
 * buttons all run search with their index; it starts from the grid's active row and makes a found
 * row active, so the grid itself holds the place where the next press goes on. The history is a
 * reference shared with the owning window's context and must outlive the bar.
 */
#include "apps/Quillet/corvan/UntenSearchBar.h"

#include "base/ui/HistoryBox.h"
#include "conditional/ui/JktUiKit.h"
#include "job/core/VrkTables.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/text/TextCompare.h"
#include "platform/ui/Grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kTitle = QStringLiteral("文字検索");

void finished()
{
    MsgBox(QStringLiteral("検索が終了しました"), vbInformation, kTitle);
}

} // namespace

UntenSearchBar::UntenSearchBar(Grid* grid, TblList& history, QWidget* parent)
    : QWidget(parent), grid_(grid), history_(history)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("文字"), this));
    cboMoji = JktUiKit::searchBox(this, QStringLiteral("cboMoji"));
    cboMoji->setMinimumWidth(200);
    row->addWidget(cboMoji, 1);
    const QString captions[3] = {QStringLiteral("検索"), QStringLiteral("次"),
                                 QStringLiteral("前")};
    // The button's position is the kind handed to search, so the captions must stay in the order
    // 検索, 次, 前.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(captions[i], this);
        b->setAutoDefault(false);
        cmdMojiSearch[std::size_t(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { search(i); });
        row->addWidget(b);
    }
}

void UntenSearchBar::loadHistory()
{
    cboMoji->loadHistory(history_.Item);
}

void UntenSearchBar::storeHistory()
{
    if (!cboMoji->storeHistory(history_.Item))
        return;
    // The file too: the three windows that share it close one by one.
    QString description;
    (void)VrkTblFileIO::TblListIO(VrkTblFileIO::ModeWrite, 15, history_, description);
}

void UntenSearchBar::search(int kind)
{
    const QString text = cboMoji->currentText();
    if (text.isEmpty()) {
        MsgBox(QStringLiteral("文字を指定してください"), vbCritical, kTitle);
        return;
    }
    const int last = grid_->maxRows();
    const int active = grid_->activeRow();
    int from = active + 1;
    int to = last;
    int step = 1;
    if (kind == 2) {
        if (active <= 1) {
            finished();
            return;
        }
        from = active - 1;
        to = 1;
        step = -1;
    } else if (from > last) {
        if (kind == 1) {
            finished();
            return;
        }
        // 検索 from the last row starts over at the top: with 10 rows and row 10 active, from is 11
        // and becomes 1. With row 4 active it looks at rows 5 to 10 and then reports the end.
        from = 1;
    }
    const QString folded = text::foldForCompare(text);
    // The test turns with step, so one loop serves both directions; last > 0 keeps it from running
    // on an empty grid.
    for (int r = from; last > 0 && (step > 0 ? r <= to : r >= to); r += step) {
        if (text::containsFolded(grid_->text(2, r), folded) ||
            text::containsFolded(grid_->text(3, r), folded)) {
            grid_->setActiveCell(1, r);
            grid_->selectBlock(1, r, grid_->maxCols(), r);
            return;
        }
    }
    finished();
}
