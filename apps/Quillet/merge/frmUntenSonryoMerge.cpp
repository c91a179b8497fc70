/*
 * Offers the entries of an UntenSonryoMerge object in one or two tick grids, depending on the kind
 * of merge, and runs the merge for the ticked ones. Both grids are built and filled once at
 * construction, whatever the kind, and only their visibility differs. Ticks stay in the grids
 * until a run copies them into the entries by position, so grid row n must remain entry n - 1.
 * After the run the marks left in the entries decide whether the boxes are cleared.
 */
#include "apps/Quillet/merge/frmUntenSonryoMerge.h"

#include "apps/Quillet/app/QuilletContext.h"
#include "apps/Quillet/merge/MergeKit.h"
#include "conditional/core/UntenSonryoMerge.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Texts for one kind of merge: the window title, and the words that follow the source path in the
// heading. They are narrow strings, read as UTF-8 where they are used.
struct Layout
{
    const char* caption;
    const char* what;
};

// Maps kinds 1 to 3 to indexes 0 to 2, so 3 gives the combined texts; a value outside the range,
// such as 0 or 7, gives the first. The array is static, which keeps the returned reference valid.
const Layout& layoutOf(int exetype)
{
    static const Layout layouts[3] = {
        {"基本運転単価表の併合", "の基本運転単価表を併合します"},
        {"損料算定表の併合", "の損料算定表を併合します"},
        {"基本運転単価表、損料算定表の併合", "の基本運転単価表、損料算定表を併合します"},
    };
    return layouts[exetype >= 1 && exetype <= 3 ? exetype - 1 : 0];
}

} // namespace

// An exetype outside 1 to 3 becomes 1, the same fallback as in layoutOf, so the title, the visible
// frames and the kind passed to Run agree. The merge object and the context are held by reference
// and must outlive the dialog.
frmUntenSonryoMerge::frmUntenSonryoMerge(UntenSonryoMerge& merge, int exetype,
                                         QuilletContext& context, QWidget* parent)
    : QDialog(parent), merge_(merge), context_(context),
      exetype_(exetype >= 1 && exetype <= 3 ? exetype : 1)
{
    const Layout& layout = layoutOf(exetype_);
    setWindowTitle(QString::fromUtf8(layout.caption));
    // No control box: the dialog closes through 閉じる only.
    ui::setWindowChrome(this, {.controlBox = false});
    lblSource = new QLabel(merge.sourcePath() + QStringLiteral("  ") +
                               QString::fromUtf8(layout.what),
                           this);

    // Builds one titled group with its grid and its two buttons, and stores them in the members
    // passed by reference. The grid member is therefore set only once this has returned.
    const auto frame = [this](const QString& title, Grid*& grid,
                              std::array<QPushButton*, 2>& buttons, const QString& nameHeader) {
        auto* box = new QGroupBox(title, this);
        grid = MergeKit::makeTickGrid(box,
                                      {QStringLiteral("コード"), nameHeader, QStringLiteral("規格")},
                                      {14, 30, 24});
        auto* head = new QHBoxLayout;
        const QString captions[2] = {QStringLiteral("全て選択"), QStringLiteral("選択解除")};
        for (int i = 0; i < 2; ++i) {
            buttons[std::size_t(i)] = new QPushButton(captions[i], box);
            buttons[std::size_t(i)]->setAutoDefault(false);
            head->addWidget(buttons[std::size_t(i)]);
            // The handler keeps its own copy of the pointer and of i, as it runs long after this
            // function has ended; button 0 ticks all and button 1 clears all.
            Grid* target = grid;
            connect(buttons[std::size_t(i)], &QPushButton::clicked, this,
                    [target, i] { MergeKit::setAllTicks(target, i == 0); });
        }
        head->addStretch();
        auto* inner = new QVBoxLayout(box);
        inner->addLayout(head);
        inner->addWidget(grid, 1);
        return box;
    };
    fraUnten = frame(QStringLiteral("基本運転単価表を選択してください"), ssUnten, cmdUntenAll,
                     QStringLiteral("名称"));
    ssUnten->setObjectName(QStringLiteral("ssUnten"));
    fraSonryo = frame(QStringLiteral("損料算定表を選択してください"), ssSonryo, cmdSonryoAll,
                      QStringLiteral("名称"));
    ssSonryo->setObjectName(QStringLiteral("ssSonryo"));
    // Kind 1 hides the second frame, kind 2 the first, and kind 3 shows both. The hidden grid
    // still exists and is filled, so cmdRun_Click can read both without asking for the kind.
    fraUnten->setVisible(exetype_ != 2);
    fraSonryo->setVisible(exetype_ != 1);

    cmdRun = new QPushButton(QStringLiteral("実  行"), this);
    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    for (QPushButton* b : {cmdRun, cmdClose})
        b->setAutoDefault(false);
    connect(cmdRun, &QPushButton::clicked, this, &frmUntenSonryoMerge::cmdRun_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    progress = new QProgressBar(this);
    progress->hide();

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdRun);
    bottom->addWidget(cmdClose);
    auto* main = new QVBoxLayout(this);
    main->addWidget(lblSource);
    main->addWidget(fraUnten, 1);
    main->addWidget(fraSonryo, 1);
    main->addWidget(progress);
    main->addLayout(bottom);
    fill();
    // These are minimum sizes; showing both frames asks for the greater height.
    resize(sizeHint().expandedTo(QSize(720, exetype_ == 3 ? 640 : 420)));
    ui::centreOnScreen(this);
}

// Keeps the order of the lists, which cmdRun_Click relies on to match rows to entries.
void frmUntenSonryoMerge::fill()
{
    const auto lines = [](const QList<UntenSonryoMerge::Entry>& entries) {
        QList<QStringList> out;
        for (const UntenSonryoMerge::Entry& e : entries)
            out << QStringList{e.code, e.meisyo, e.kikaku};
        return out;
    };
    MergeKit::fillTickGrid(ssUnten, lines(merge_.untens()));
    MergeKit::fillTickGrid(ssSonryo, lines(merge_.sonryos()));
}

void frmUntenSonryoMerge::cmdRun_Click()
{
    // No handler follows single ticks in this dialog, so this is where the entries learn what is
    // chosen: entry 0 takes row 1, and boxes left empty reset their entries too.
    for (qsizetype i = 0; i < merge_.untens().size(); ++i)
        merge_.untens()[i].ticked = ssUnten->isChecked(1, int(i) + 1);
    for (qsizetype i = 0; i < merge_.sonryos().size(); ++i)
        merge_.sonryos()[i].ticked = ssSonryo->isChecked(1, int(i) + 1);
    bool done = false;
    {
        const ui::BusyScope busy({cmdRun, cmdClose});
        MergeKit::Progress bar(progress);
        merge_.progress = [&bar](qsizetype n, qsizetype total) { bar.step(n, total); };
        done = merge_.Run(exetype_, windowTitle());
        // Dropped while bar still exists, because the callback refers to it and merge_ outlives
        // this block.
        merge_.progress = nullptr;
    }
    if (done)
        context_.jktMergeDone = true;
    // A single mark in either list keeps all the boxes as they are; two empty lists count as
    // nothing ticked.
    const bool ticked =
        std::any_of(merge_.untens().begin(), merge_.untens().end(),
                    [](const UntenSonryoMerge::Entry& e) { return e.ticked; }) ||
        std::any_of(merge_.sonryos().begin(), merge_.sonryos().end(),
                    [](const UntenSonryoMerge::Entry& e) { return e.ticked; });
    // Marks are cleared once a run has started copying; a run stopped before
    // keeps the ticks.
    if (!ticked) {
        // The entries are already unmarked here, so only the boxes have to follow; the lines
        // themselves are not rebuilt.
        MergeKit::setAllTicks(ssUnten, false);
        MergeKit::setAllTicks(ssSonryo, false);
    }
}

// The close button is connected to accept(), so it still ends the dialog although this does
// nothing.
void frmUntenSonryoMerge::reject()
{
    // Esc does not close it: the dialog has no close box either.
}
