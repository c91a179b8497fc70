/*
 * Lists the candidates of one cost item, copies the chosen one into the shared UntenRowEdit and
 * then opens the dialog where its quantity is entered. FormShow drives both steps: the picker runs
 * first, and only after a pick does himokuIndex decide which row dialog follows. The record
 * already holds the picked values when the row dialog opens, so a caller must go by rowAccepted
 * and not by changed fields. The context carries the search history and the last picked row from
 * one opening to the next.
 */
#include "apps/Quillet/corvan/frmHimokuDatSel.h"

#include "apps/Quillet/app/QuilletContext.h"
#include "apps/Quillet/corvan/CorvanKit.h"
#include "apps/Quillet/corvan/UntenRowEdit.h"
#include "apps/Quillet/corvan/UntenSearchBar.h"
#include "apps/Quillet/corvan/frmHDatInp.h"
#include "apps/Quillet/corvan/frmHDatInpSonryo.h"
#include "apps/Quillet/editor/EditorKit.h"
#include "conditional/core/CorvanSub.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbString.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Tells KeptPlacement which window this is; the list window passes 4.
constexpr int kPlacementKind = 5;

QString himokuName(int item)
{
    static const QString names[5] = {QStringLiteral("労務費"), QStringLiteral("燃料費"),
                                     QStringLiteral("機械損料"), QStringLiteral("損耗費"),
                                     QStringLiteral("賃料")};
    // Indexes outside 0 to 4, such as -1 for 修正 or 5 for 諸雑費, give an empty name instead of
    // reading past the array.
    return item >= 0 && item < 5 ? names[item] : QString();
}

} // namespace

void frmHimokuDatSel::FormShow(QWidget* parent, QuilletContext& context, UntenRowEdit& edit)
{
    // The inner block destroys the picker before the row dialog opens, so picked has to be carried
    // out of it. The row dialog gets the picker's parent as its own for the same reason.
    bool picked = false;
    {
        frmHimokuDatSel picker(context, edit, parent);
        picker.exec();
        picked = picker.picked();
    }
    if (!picked)
        return;
    if (edit.himokuIndex == UntenRowEdit::Sonryo)
        frmHDatInpSonryo::FormShow(parent, edit);
    else
        frmHDatInp::FormShow(parent, edit);
}

frmHimokuDatSel::frmHimokuDatSel(QuilletContext& context, UntenRowEdit& edit, QWidget* parent)
    : QDialog(parent), context_(context), edit_(edit)
{
    setWindowTitle(QStringLiteral("データ選択"));
    ui::setWindowChrome(this, {.maxButton = true, .sizable = true});
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lblGuide = new QLabel(QStringLiteral("データを選択して下さい"), this);
    lblGuide->setStyleSheet(QStringLiteral("color: blue"));
    top->addWidget(lblGuide);
    top->addStretch();
    lblHimoku = new QLabel(himokuName(edit.himokuIndex), this);
    lblHimoku->setFrameShape(QFrame::Box);
    lblHimoku->setMinimumWidth(100);
    lblHimoku->setAlignment(Qt::AlignCenter);
    top->addWidget(lblHimoku);
    layout->addLayout(top);

    ssData = new Grid(this);
    ssData->setMaxCols(5);
    const QString heads[5] = {QStringLiteral("ｺｰﾄﾞ"), QStringLiteral("名称"),
                              QStringLiteral("規格"), QStringLiteral("単位"),
                              QStringLiteral("摘要")};
    const double widths[5] = {12, 24, 24, 6, 20};
    for (int c = 1; c <= 5; ++c) {
        ssData->setColHeaderText(c, heads[c - 1]);
        ssData->setColWidth(c, widths[c - 1]);
    }
    ssData->setCellType(GridRange::all(), GridCellType::staticText());
    ssData->setOperationMode(Grid::OperationMode::SingleSelect);
    int gridWidth = 60;
    for (double w : widths)
        gridWidth += ssData->colWidthToPixels(w);
    ssData->setMinimumSize(gridWidth, 300);
    layout->addWidget(ssData, 1);
    search = new UntenSearchBar(ssData, context.untWord, this);
    search->loadHistory();
    layout->addWidget(search);

    cmdCancel = EditorKit::button(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdNext = EditorKit::button(QStringLiteral("次へ ＞"), this);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdNext, &QPushButton::clicked, this, &frmHimokuDatSel::cmdNext_Click);
    // Rows count from 1, so a double click that reports row 0 is not a pick.
    connect(ssData, &Grid::cellDoubleClicked, this, [this](int, int row) {
        if (row > 0)
            cmdNext_Click();
    });
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdCancel);
    bottom->addWidget(cmdNext);
    layout->addLayout(bottom);

    const int item = edit.himokuIndex;
    // himokuIndex serves directly as the index into the groups, so the order of Himoku must match
    // that of KisoGroups. For an index outside them the grid gets no rows from here.
    if (item >= 0 && item < CorvanSub::GroupCount) {
        const auto& group = CorvanSub::KisoGroups()[std::size_t(item)];
        const Grid::RedrawSuspender suspend(*ssData);
        const Grid::LoadingGuard loading(*ssData);
        ssData->setMaxRows(int(group.size()));
        int r = 0;
        for (const auto& entry : group) {
            ++r;
            ssData->setText(1, r, entry.code);
            ssData->setText(2, r, entry.meisyo);
            ssData->setText(3, r, entry.kikaku);
            ssData->setText(4, r, entry.tani);
            ssData->setText(5, r, entry.tekiyo);
        }
    }
    const int last = context.lastPickedRow.of(item);
    // The remembered row is a position, not a code, so it is checked against the present list: a
    // last row of 12 in a list of 8 falls back to row 1, as does an item with no remembered row
    // above 0.
    if (ssData->maxRows() > 0)
        ssData->setActiveCell(1, last > 0 && last <= ssData->maxRows() ? last : 1);

    // Read after every part is in the layout, because sizeHint is worked out from what the layout
    // holds.
    setMinimumSize(sizeHint());
    placement_ = new CorvanKit::KeptPlacement(this, kPlacementKind);
}

frmHimokuDatSel::~frmHimokuDatSel() = default;

void frmHimokuDatSel::cmdNext_Click()
{
    const int r = ssData->activeRow();
    if (r < 1 || r > ssData->maxRows())
        return;
    // The basic unit prices come padded to their field widths; a line keeps
    // the values without the blanks, so its code finds the price again.
    const auto cell = [this, r](int col) {
        return vb::Trim(ssData->text(col, r));
    };
    const QString name = cell(2);
    const QString kikaku = cell(3);
    edit_.rowCode = cell(1);
    edit_.rowTani = cell(4);
    edit_.rowTekiyo = cell(5);
    // A pick starts with an empty quantity even when the line was filled before; the old quantity
    // belonged to the old item.
    edit_.rowSuryo.clear();
    // Fuel and machine loss carry the cost item's own name as the line's name, so the candidate's
    // name has to move. A fuel named "A" with specification "B" gives 燃料費, rowKikaku "A" and
    // rowMeisyo2 "B"; a machine "A" with "B" gives 機械損料, rowKikaku "B" and rowMeisyo2 "A".
    switch (edit_.himokuIndex) {
    case UntenRowEdit::Nenryo:
        edit_.rowMeisyo = QStringLiteral("燃料費");
        edit_.rowKikaku = name;
        edit_.rowMeisyo2 = kikaku;
        break;
    case UntenRowEdit::Sonryo:
        edit_.rowMeisyo = QStringLiteral("機械損料");
        edit_.rowKikaku = kikaku;
        edit_.rowMeisyo2 = name;
        break;
    default:
        // Other items keep their own name. rowMeisyo2 is cleared because the record may still hold
        // a text from the line's earlier content.
        edit_.rowMeisyo = name;
        edit_.rowKikaku = kikaku;
        edit_.rowMeisyo2.clear();
        break;
    }
    // Remembered for each cost item apart, and already at the pick, so it stays even when the row
    // dialog is cancelled afterwards.
    context_.lastPickedRow.set(edit_.himokuIndex, r);
    picked_ = true;
    accept();
}

// Both accept and reject end in done, so the search words and the window's placement are kept
// whether or not something was picked.
void frmHimokuDatSel::done(int result)
{
    search->storeHistory();
    placement_->store();
    QDialog::done(result);
}
