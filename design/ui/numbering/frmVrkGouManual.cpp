/*
 * Lets the user edit the labels and table names of a document's unit prices by hand, in five grids
 * of which one is visible. The caller sets sekkei, Jun, Sekkeikubun and Kyotukubun before showing
 * the form. rows_ stands between document and screen: formLoad fills and sorts it, fillGrid copies
 * it to the grids, and edits are copied back cell by cell. Grid row r must therefore always match
 * entry r - 1 of its list, which is why sorting is followed by refilling. The document receives
 * the labels in queryUnload, once the user has agreed.
 */
#include "design/ui/numbering/frmVrkGouManual.h"

#include "design/core/CVrkSekkei.h"
#include "design/core/VrkSekkeiCom.h"
#include "design/ui/DialogParts.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowPlacement.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("単価番号付与（個別）");
constexpr int kLabelBytes = 20;
constexpr int kRowHeight = 15;

QRadioButton* option(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QRadioButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

frmVrkGouManual::frmVrkGouManual(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkGouManual"));
    setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(this);

    auto* options = new QHBoxLayout();
    auto* fraKind = new QFrame(this);
    auto* kindRow = new QHBoxLayout(fraKind);
    auto* kinds = new QButtonGroup(this);
    const QStringList kindNames = {QStringLiteral("一位単価"), QStringLiteral("施工単価"),
                                   QStringLiteral("共通単価")};
    for (int i = 0; i < 3; ++i) {
        optKind[size_t(i)] = option(kindNames[i], QStringLiteral("optKind%1").arg(i), fraKind);
        kinds->addButton(optKind[size_t(i)]);
        kindRow->addWidget(optKind[size_t(i)]);
        // A change of choice toggles two buttons, one off and one on. Acting on the one going on
        // shows the grid once per change.
        connect(optKind[size_t(i)], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                showGrid();
        });
    }
    options->addWidget(fraKind);
    fraSide = new QFrame(this);
    fraSide->setObjectName(QStringLiteral("fraSide"));
    auto* sideRow = new QHBoxLayout(fraSide);
    auto* sides = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        optSide[size_t(i)] =
            option(VrkSekkeiCom::SekkeiKubunName(i), QStringLiteral("optSide%1").arg(i), fraSide);
        sides->addButton(optSide[size_t(i)]);
        sideRow->addWidget(optSide[size_t(i)]);
        connect(optSide[size_t(i)], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                showGrid();
        });
    }
    options->addWidget(fraSide);
    auto* fraJun = new QFrame(this);
    auto* junRow = new QHBoxLayout(fraJun);
    auto* juns = new QButtonGroup(this);
    const QStringList junNames = {QStringLiteral("発生順"), QStringLiteral("階層順")};
    for (int i = 0; i < 2; ++i) {
        optJun[size_t(i)] = option(junNames[i], QStringLiteral("optJun%1").arg(i), fraJun);
        juns->addButton(optJun[size_t(i)]);
        junRow->addWidget(optJun[size_t(i)]);
        connect(optJun[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                sortGrids(i);
        });
    }
    options->addWidget(fraJun);
    options->addStretch();
    layout->addLayout(options);

    // Five grids in one place, one shown at a time.
    stack_ = new QStackedLayout();
    auto* stack = stack_;
    const QStringList captions = {QStringLiteral("コード"),   QStringLiteral("名称"),
                                  QStringLiteral("規格"),     QStringLiteral("号"),
                                  QStringLiteral("号表名"),   QStringLiteral("発生順"),
                                  QStringLiteral("階層内順"), QStringLiteral("階層")};
    // Captions and widths cover the eight visible columns. The ninth is filled from the row like
    // the others but hidden.
    const double widths[] = {10, 24, 20, 14, 14, 6, 7, 5};
    for (int g = 0; g < SekkeiGouManual::kLists; ++g) {
        Grid* grid = new Grid(this);
        grid->setObjectName(QStringLiteral("grd%1").arg(g));
        grid->setMaxCols(SekkeiGouManual::kColumns);
        grid->setMaxRows(0);
        grid->setDefaultRowHeightPoints(kRowHeight);
        for (int c = 1; c <= 8; ++c) {
            grid->setColHeaderText(c, captions[c - 1]);
            grid->setColWidth(c, widths[c - 1]);
        }
        grid->setColHidden(9, true);
        // 名称, 規格 and 号表名 give way to the codes and the orders.
        for (const int c : {2, 3, 5})
            grid->setColKind(c, Grid::ColKind::Text);
        // Only the label and the table name are written back.
        grid->setCellType(GridRange::columns(1, SekkeiGouManual::kColumns),
                          GridCellType::staticText());
        // Has to follow the call that makes the whole range static, as it opens the two label
        // columns again. The + 1 is there because the row's fields count from 0 and grid columns
        // from 1.
        grid->setCellType(
            GridRange::columns(SekkeiGouManual::Gou + 1, SekkeiGouManual::GouHyomei + 1),
            GridCellType::edit(kLabelBytes));
        if (g == SekkeiGouManual::kSheets)
            grid->setColHidden(1, true);
        grid->setEnterAction(Grid::EnterAction::Down);
        stack->addWidget(grid);
        grd[size_t(g)] = grid;
        // Copies an edited cell into rows_ straight away, so sorting, the duplicate search and
        // writing back can work without reading the grids.
        connect(grid, &Grid::changed, this, [this, g](int col, int row) {
            QList<SekkeiGouManual::Row>& list = rows_.list(g);
            // Positions outside the list are ignored, since indexing a QList beyond its size is
            // not allowed.
            if (row < 1 || row > list.size() || col < 1 || col > SekkeiGouManual::kColumns)
                return;
            list[row - 1][size_t(col - 1)] = grd[size_t(g)]->text(col, row);
            changed_ = true;
        });
    }
    layout->addLayout(stack, 1);

    auto* strip = new QHBoxLayout();
    strip->addStretch();
    cmdClose = dialogparts::button(QStringLiteral("閉じる"), "cmdClose", this);
    strip->addWidget(cmdClose);
    layout->addLayout(strip);
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    ui::resizeTwips(this, 12000, 7200);
}

frmVrkGouManual::~frmVrkGouManual() = default;

// Maps the options to a list index: construction prices are 0 and 1, common prices 2 and 3, by
// side. Common prices on the second side give 2 + 1 = 3. The sheets have one list for both sides,
// so the side buttons do not count there.
int frmVrkGouManual::visibleGrid() const
{
    if (optKind[0]->isChecked())
        return SekkeiGouManual::kSheets;
    const int side = optSide[1]->isChecked() ? 1 : 0;
    return (optKind[2]->isChecked() ? 2 : 0) + side;
}

void frmVrkGouManual::formLoad()
{
    ui::centreOnScreen(this);
    // The size the window has on loading also becomes its smallest size.
    setMinimumSize(size());
    status_ = 7;
    changed_ = false;
    const bool both = sekkei && sekkei->sekkeitaisyo != 0;
    // With the side buttons hidden the user could not leave side 1, so a document without two
    // sides is put on side 0.
    if (!both)
        Sekkeikubun = 0;
    fraSide->setVisible(both);
    {
        ui::BusyScope busy;
        if (sekkei)
            rows_.Fill(*sekkei, Kyotukubun);
        // Sorted before the grids are filled, so that rows on screen and entries in rows_ start in
        // the same order.
        rows_.Sort(Jun == 0 ? 0 : 1);
        for (int g = 0; g < SekkeiGouManual::kLists; ++g)
            fillGrid(g);
    }
    {
        // Signals are blocked while the starting options are set. Otherwise toggled would sort and
        // fill all the grids a second time, or switch grids too early.
        const QSignalBlocker quietSide(optSide[Sekkeikubun == 1 ? 1 : 0]);
        optSide[Sekkeikubun == 1 ? 1 : 0]->setChecked(true);
        const QSignalBlocker quietJun(optJun[Jun == 0 ? 0 : 1]);
        optJun[Jun == 0 ? 0 : 1]->setChecked(true);
    }
    optKind[0]->setChecked(true);
    // Called outright because setChecked emits nothing when the button is already on.
    showGrid();
}

void frmVrkGouManual::fillGrid(int index)
{
    Grid& grid = *grd[size_t(index)];
    const QList<SekkeiGouManual::Row>& list = rows_.list(index);
    const Grid::RedrawSuspender quiet(grid);
    // The writes below only repeat what rows_ already holds. Counted as edits, they would set
    // changed_ and make closing ask about changes nobody made.
    const Grid::LoadingGuard loading(grid);
    grid.setMaxRows(int(list.size()));
    const int last = int(list.size());
    for (int r = 0; r < last; ++r) {
        const SekkeiGouManual::Row& row = list[r];
        for (int c = 0; c < SekkeiGouManual::kColumns; ++c)
            grid.setText(c + 1, r + 1, row[size_t(c)]);
    }
}

void frmVrkGouManual::showGrid()
{
    const bool sheets = optKind[0]->isChecked();
    // The side has no meaning for the sheets, so its buttons are disabled there but keep their
    // choice for the other kinds.
    for (QRadioButton* side : optSide)
        side->setEnabled(!sheets);
    const int shown = visibleGrid();
    Grid* grid = grd[size_t(shown)];
    stack_->setCurrentWidget(grid);
    // A grid is entered at its first label.
    if (grid->maxRows() > 0)
        grid->setActiveCell(SekkeiGouManual::Gou + 1, 1);
}

void frmVrkGouManual::sortGrids(int jun)
{
    ui::BusyScope busy;
    for (Grid* grid : grd) {
        // Ends an open edit while its row number still points to the right entry. After the sort
        // the same number may belong to another unit price, and the typed label would land there.
        if (grid->isEditing())
            grid->setEditMode(false);
    }
    rows_.Sort(jun);
    // Every grid is refilled, not just the visible one, because edits in any of them are matched
    // to rows_ by row number.
    for (int g = 0; g < SekkeiGouManual::kLists; ++g)
        fillGrid(g);
}

// Brings one entry into view with the keyboard on its label. Both list and row count from 0, hence
// the + 1 for the grid row.
void frmVrkGouManual::showRow(int list, int row)
{
    if (list == SekkeiGouManual::kSheets) {
        optKind[0]->setChecked(true);
    } else {
        // Reverses visibleGrid: list 3 gives the common prices, as 3 is at least 2, and the second
        // side, as 3 % 2 is 1.
        optKind[list >= 2 ? 2 : 1]->setChecked(true);
        optSide[list % 2]->setChecked(true);
    }
    showGrid();
    Grid* grid = grd[size_t(list)];
    grid->setActiveCell(SekkeiGouManual::Gou + 1, row + 1);
    grid->setFocus();
}

bool frmVrkGouManual::queryUnload()
{
    // A label still being typed into a cell is a change like one left.
    for (Grid* grid : grd) {
        if (grid && grid->isEditing())
            grid->setEditMode(false);
    }
    // Tested after open edits have ended, so a label typed last is not missed.
    if (!changed_) {
        status_ = 7;
        return true;
    }
    const int answer =
        MsgBox(QStringLiteral("単価番号を更新しますか？"), vbExclamation | vbYesNoCancel, kCaption);
    if (answer == vbCancel)
        return false;
    // The edits exist only in rows_ and the grids up to this point, so No drops them simply by not
    // writing back.
    if (answer == vbNo) {
        status_ = 7;
        return true;
    }
    // Duplicate labels are allowed if the user insists. Otherwise the form stays open with the
    // cursor on the entry found, and the document is still as it was.
    if (const auto hit = rows_.FindDuplicate()) {
        if (MsgBox(QStringLiteral("単価番号が重複しています。処理を継続しますか？"),
                   vbExclamation | vbYesNo, kCaption) != vbYes) {
            showRow(hit->list, hit->row);
            return false;
        }
    }
    if (sekkei) {
        ui::BusyScope busy;
        rows_.WriteBack(*sekkei);
    }
    // Set after the labels are in the document; the calling dialog takes 6 as the sign that they
    // changed.
    status_ = 6;
    return true;
}
