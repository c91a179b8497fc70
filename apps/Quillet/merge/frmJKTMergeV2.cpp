/*
 * Lets the user pick conditional unit-price tables and numeric formula tables in two tick grids
 * and hands the picks to a JktMerge object, which holds both lists and does the merging. Grid row
 * n stands for list entry n - 1 throughout, so the lists and the grids must stay in the same
 * order. Ticks travel both ways: grid changes are written to the entries at once, and formula
 * tables ticked by the merge object are shown back in the lower grid. A run reads the grids once
 * more, then refills them if no entry is left marked.
 */
#include "apps/Quillet/merge/frmJKTMergeV2.h"

#include "apps/Quillet/app/QuilletContext.h"
#include "apps/Quillet/merge/MergeKit.h"
#include "conditional/core/JktMerge.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("条件単価表、数値式表の併合");

// The four classification levels in the order of the first four column headings; both grids start
// their lines with them.
QStringList levels(const JktMerge::Bunrui& b)
{
    return {b[0], b[1], b[2], b[3]};
}

} // namespace

// The merge object and the context are kept by reference, so both must outlive the dialog.
frmJKTMergeV2::frmJKTMergeV2(JktMerge& merge, QuilletContext& context, QWidget* parent)
    : QDialog(parent), merge_(merge), context_(context)
{
    setWindowTitle(kCaption);
    // No control box: the dialog closes through 閉じる only.
    ui::setWindowChrome(this, {.controlBox = false});

    lblSource = new QLabel(merge.sourcePath() + QStringLiteral("  の条件単価表、数値式表を併合します"),
                           this);
    const QStringList classes{QStringLiteral("大分類"), QStringLiteral("中分類"),
                              QStringLiteral("小分類"), QStringLiteral("細分類")};
    ssJkt = MergeKit::makeTickGrid(this, classes + QStringList{QStringLiteral("名称"),
                                                               QStringLiteral("規格")},
                                   {12, 12, 12, 12, 24, 20});
    ssJkt->setObjectName(QStringLiteral("ssJkt"));
    ssSusiki = MergeKit::makeTickGrid(this, classes + QStringList{QStringLiteral("表名")},
                                      {12, 12, 12, 12, 44});
    ssSusiki->setObjectName(QStringLiteral("ssSusiki"));

    // The grid must exist before this is called, because its pointer is copied into the click
    // handlers; the buttons are stored through the reference into the member array.
    const auto tickButtons = [this](std::array<QPushButton*, 2>& buttons, Grid* grid) {
        auto* row = new QHBoxLayout;
        const QString captions[2] = {QStringLiteral("全て選択"), QStringLiteral("選択解除")};
        for (int i = 0; i < 2; ++i) {
            buttons[std::size_t(i)] = new QPushButton(captions[i], this);
            buttons[std::size_t(i)]->setAutoDefault(false);
            row->addWidget(buttons[std::size_t(i)]);
        }
        for (const bool ticked : {true, false}) {
            connect(buttons[ticked ? 0 : 1], &QPushButton::clicked, this, [this, grid, ticked] {
                MergeKit::setAllTicks(grid, ticked);
                // Formula tables depend on nothing else, so their marks are set directly.
                // Unit-price tables go through setJktTicked one at a time, since each may tick
                // formula tables too, and the lower grid is then brought up to date.
                if (grid == ssSusiki) {
                    for (JktMerge::SusikiEntry& e : merge_.susikis())
                        e.ticked = ticked;
                    return;
                }
                for (qsizetype i = 0; i < merge_.jkts().size(); ++i)
                    merge_.setJktTicked(i, ticked);
                showSusikiTicks();
            });
        }
        return row;
    };

    auto* jktHead = new QHBoxLayout;
    jktHead->addWidget(new QLabel(QStringLiteral("条件単価表を選択してください"), this));
    jktHead->addLayout(tickButtons(cmdJktAll, ssJkt));
    jktHead->addWidget(
        new QLabel(QStringLiteral("（変数に指定されている数値式表は自動で選択されます）"), this));
    jktHead->addStretch();
    auto* susikiHead = new QHBoxLayout;
    susikiHead->addWidget(new QLabel(QStringLiteral("数値式表を選択してください"), this));
    susikiHead->addLayout(tickButtons(cmdSusikiAll, ssSusiki));
    susikiHead->addStretch();

    lblGrey = new QLabel(
        QStringLiteral("（併合先の工種分類に一致するものがないとき（灰色表示）は、自動的に作成します）"),
        this);
    auto* same = new QGroupBox(QStringLiteral("同じデータの時の処理"), this);
    optOverwrite = new QRadioButton(QStringLiteral("上書きする"), same);
    optKeep = new QRadioButton(QStringLiteral("上書きしない"), same);
    // Keeping existing data is the preset, so Run receives false for overwriting unless the user
    // chooses otherwise.
    optKeep->setChecked(true);
    auto* options = new QHBoxLayout(same);
    options->addWidget(optOverwrite);
    options->addWidget(optKeep);

    cmdRun = new QPushButton(QStringLiteral("実  行"), this);
    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press one
    // of them.
    for (QPushButton* b : {cmdRun, cmdClose})
        b->setAutoDefault(false);
    connect(cmdRun, &QPushButton::clicked, this, &frmJKTMergeV2::cmdRun_Click);
    // Connected to accept() because reject() is overridden here to do nothing.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    progress = new QProgressBar(this);
    progress->hide();

    // Ticking a table ticks the numeric formula tables its variables name.
    connect(ssJkt, &Grid::changed, this, [this](int col, int row) {
        // Only column 1 holds the tick box; changes in the other columns carry no mark.
        if (col != 1)
            return;
        merge_.setJktTicked(row - 1, ssJkt->isChecked(1, row));
        showSusikiTicks();
    });
    connect(ssSusiki, &Grid::changed, this, [this](int col, int row) {
        // Rows count from 1 and entries from 0: row 1 is entry 0, and a row of 0 would index entry
        // -1, hence the range test.
        if (col == 1 && row >= 1 && row <= merge_.susikis().size())
            merge_.susikis()[row - 1].ticked = ssSusiki->isChecked(1, row);
    });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(same);
    bottom->addStretch();
    bottom->addWidget(cmdRun);
    bottom->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSource);
    layout->addLayout(jktHead);
    layout->addWidget(ssJkt, 3);
    layout->addLayout(susikiHead);
    layout->addWidget(ssSusiki, 2);
    layout->addWidget(lblGrey);
    layout->addWidget(progress);
    layout->addLayout(bottom);
    // Filling comes before sizing because it decides whether lblGrey is shown, which affects the
    // size hint.
    fill();
    resize(sizeHint().expandedTo(QSize(900, 620)));
    ui::centreOnScreen(this);
}

// Builds both grids from the lists in list order. A line is grey when its classification is not in
// the merge target, and one grey line in either grid is enough to show the explanatory label.
void frmJKTMergeV2::fill()
{
    QList<QStringList> lines;
    QList<bool> grey;
    bool anyGrey = false;
    for (const JktMerge::JktEntry& e : merge_.jkts()) {
        lines << levels(e.bunrui) + QStringList{e.meisyo, e.kikaku};
        grey << !merge_.inTarget(e.bunrui);
        anyGrey = anyGrey || grey.last();
    }
    MergeKit::fillTickGrid(ssJkt, lines, grey);
    lines.clear();
    grey.clear();
    for (const JktMerge::SusikiEntry& e : merge_.susikis()) {
        lines << levels(e.bunrui) + QStringList{e.title};
        grey << !merge_.inTarget(e.bunrui);
        anyGrey = anyGrey || grey.last();
    }
    MergeKit::fillTickGrid(ssSusiki, lines, grey);
    lblGrey->setVisible(anyGrey);
}

// Only adds ticks: an entry whose mark is off leaves its box as it was. The guard lasts until the
// function returns and so covers every setChecked call.
void frmJKTMergeV2::showSusikiTicks()
{
    const Grid::LoadingGuard loading(*ssSusiki);
    for (qsizetype i = 0; i < merge_.susikis().size(); ++i) {
        if (merge_.susikis()[i].ticked)
            ssSusiki->setChecked(1, int(i) + 1, true);
    }
}

void frmJKTMergeV2::cmdRun_Click()
{
    // The boxes on screen decide what is merged. The marks are written directly rather than
    // through setJktTicked, so a formula table the user has unticked by hand is not ticked again
    // by the table that names it.
    for (qsizetype i = 0; i < merge_.jkts().size(); ++i)
        merge_.jkts()[i].ticked = ssJkt->isChecked(1, int(i) + 1);
    for (qsizetype i = 0; i < merge_.susikis().size(); ++i)
        merge_.susikis()[i].ticked = ssSusiki->isChecked(1, int(i) + 1);
    bool done = false;
    {
        const ui::BusyScope busy({cmdRun, cmdClose});
        MergeKit::Progress bar(progress);
        // The callback holds a reference to the local bar while merge_ lives on, so it must be
        // reset before this block ends and bar is destroyed.
        merge_.progress = [&bar](qsizetype n, qsizetype total) { bar.step(n, total); };
        done = merge_.Run(optOverwrite->isChecked(), kCaption);
        merge_.progress = nullptr;
    }
    // The flag is only ever set here, so a later run that does not finish leaves an earlier
    // success recorded.
    if (done)
        context_.jktMergeDone = true;
    // A run that got as far as writing clears every mark; the lines are then
    // refilled unticked, the grey ones against the target's classification
    // as it is now. A run stopped before keeps the ticks for another try.
    const bool cleared =
        std::none_of(merge_.jkts().begin(), merge_.jkts().end(),
                     [](const JktMerge::JktEntry& e) { return e.ticked; }) &&
        std::none_of(merge_.susikis().begin(), merge_.susikis().end(),
                     [](const JktMerge::SusikiEntry& e) { return e.ticked; });
    // One mark left in either list prevents the refill. With nothing ticked at all, none_of is
    // true for both lists and the grids are simply filled again.
    if (cleared)
        fill();
}

// QDialog also calls reject() when its window is asked to close, so such a request leaves the
// dialog open as well.
void frmJKTMergeV2::reject()
{
    // Esc does not close it: the dialog has no close box either.
}
