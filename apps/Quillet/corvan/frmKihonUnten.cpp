/*
 * Shows the list of basic operating-cost tables, either to maintain it or to choose one table from
 * it. ShowEdit and Select open the same window with selectMode_ set differently, which decides the
 * menus, the buttons and what a double click does. The rows come from the list CorvanSub holds:
 * LoadKihonUntenList refreshes that list and fill copies it into the grid, so a change on disk
 * shows only after both, in that order. The handlers work on the grid's active row and pass fill a
 * code to find again, because row numbers shift when the list changes.
 */
#include "apps/Quillet/corvan/frmKihonUnten.h"

#include "apps/Quillet/app/QuilletContext.h"
#include "apps/Quillet/app/frmJKTChangeCode.h"
#include "apps/Quillet/corvan/CorvanKit.h"
#include "apps/Quillet/corvan/UntenSearchBar.h"
#include "apps/Quillet/corvan/frmUntenInp.h"
#include "apps/Quillet/editor/EditorKit.h"
#include "conditional/core/CorvanSub.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kPlacementKind = 4;

bool developMode()
{
    // Starts at 0 and the read's result is ignored, so a read that leaves mode alone counts as
    // switched off.
    qint32 mode = 0;
    (void)VrkIniFileIO::DevelopMode(VrkIniFileIO::ModeRead, mode);
    return mode != 0;
}

void noSelection(const QString& title)
{
    MsgBox(QStringLiteral("選択データがありません"), vbCritical, title);
}

} // namespace

void frmKihonUnten::ShowEdit(QWidget* parent, QuilletContext& context)
{
    // Set at each opening, because the context belongs to the caller and outlives this window.
    context.untenSelectMode = false;
    frmKihonUnten window(context, false, {}, parent);
    window.exec();
}

std::optional<QuilletWindows::UntenChoice> frmKihonUnten::Select(QWidget* parent,
                                                                 const QString& preselect)
{
    // Selection works on a context of its own, so the flags set here do not reach an editing
    // window's context. It is declared before the window, which holds a reference to it, and so is
    // destroyed after it.
    QuilletContext context;
    context.untenSelectMode = true;
    frmKihonUnten window(context, true, preselect, parent);
    window.exec();
    // Has no value unless cmdSelect_Click filled it, which is how a caller tells a cancelled
    // selection from a choice.
    return window.choice();
}

frmKihonUnten::frmKihonUnten(QuilletContext& context, bool selectMode, const QString& preselect,
                             QWidget* parent)
    : QDialog(parent), context_(context), selectMode_(selectMode)
{
    setWindowTitle(QStringLiteral("基本運転単価表"));
    ui::setWindowChrome(this, {.minButton = true, .maxButton = true, .sizable = true});
    // Each opening starts with the basic unit prices marked as not loaded.
    context_.kisoTankaLoaded = false;
    auto* layout = new QVBoxLayout(this);

    if (!selectMode) {
        menus = new QMenuBar(this);
        QMenu* file = menus->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
        file->addAction(QStringLiteral("閉じる(&C)"), this, &QDialog::reject);
        QMenu* edit = menus->addMenu(QStringLiteral("編集(&E)"));
        edit->addAction(QStringLiteral("追加(&A)"), this, [this] { cmdInput_Click(0); });
        edit->addAction(QStringLiteral("修正(&M)"), this, [this] { cmdInput_Click(1); });
        edit->addAction(QStringLiteral("複写後修正(&O)"), this, [this] { cmdInput_Click(2); });
        edit->addAction(QStringLiteral("削除(&D)"), this, &frmKihonUnten::cmdDelete_Click);
        QMenu* option = menus->addMenu(QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"));
        option->addAction(QStringLiteral("損料算定表(&S)"), this, &frmKihonUnten::mnuSonryo_Click);
        option->addAction(QStringLiteral("コード変更(&C)"), this,
                          &frmKihonUnten::mnuChangeCode_Click);
        mnuOption = option->menuAction();
        // The menu is built in either case and only hidden, so mnuOption is valid throughout
        // editing mode; in selection mode it is not set here.
        mnuOption->setVisible(developMode());
        layout->setMenuBar(menus);
    }

    ssList = new Grid(this);
    ssList->setMaxCols(5);
    const QString heads[5] = {QStringLiteral("ｺｰﾄﾞ"), QStringLiteral("名称"),
                              QStringLiteral("規格"), QStringLiteral("単位"),
                              QStringLiteral("摘要")};
    const double widths[5] = {12, 24, 24, 6, 20};
    for (int c = 1; c <= 5; ++c) {
        ssList->setColHeaderText(c, heads[c - 1]);
        ssList->setColWidth(c, widths[c - 1]);
    }
    ssList->setCellType(GridRange::all(), GridCellType::staticText());
    // 名称, 規格 and 摘要 give way to the code and the unit.
    for (const int c : {2, 3, 5})
        ssList->setColKind(c, Grid::ColKind::Text);
    ssList->setOperationMode(Grid::OperationMode::SingleSelect);
    ssList->setDefaultRowHeightPoints(13.64);
    int gridWidth = 60;
    for (double w : widths)
        gridWidth += ssList->colWidthToPixels(w);
    ssList->setMinimumSize(gridWidth, 320);
    // A double click stands for the main action of the mode: 選択 when choosing, 修正 when editing.
    // Row numbers below 1 are not data rows.
    connect(ssList, &Grid::cellDoubleClicked, this, [this](int, int row) {
        if (row < 1)
            return;
        if (selectMode_)
            cmdSelect_Click();
        else
            cmdInput_Click(1);
    });
    layout->addWidget(ssList, 1);
    search = new UntenSearchBar(ssList, context.untWord, this);
    search->loadHistory();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(search, 1);
    if (selectMode) {
        cmdCancel = EditorKit::button(QStringLiteral("ｷｬﾝｾﾙ"), this);
        cmdSelect = EditorKit::button(QStringLiteral("選択"), this);
        connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(cmdSelect, &QPushButton::clicked, this, &frmKihonUnten::cmdSelect_Click);
        bottom->addWidget(cmdCancel);
        bottom->addWidget(cmdSelect);
    } else {
        cmdClose = EditorKit::button(QStringLiteral("閉じる"), this);
        cmdAdd = EditorKit::button(QStringLiteral("追加"), this);
        cmdEdit = EditorKit::button(QStringLiteral("修正"), this);
        cmdCopy = EditorKit::button(QStringLiteral("複写後修正"), this);
        cmdDelete = EditorKit::button(QStringLiteral("削除"), this);
        connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
        connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdInput_Click(0); });
        connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdInput_Click(1); });
        connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdInput_Click(2); });
        connect(cmdDelete, &QPushButton::clicked, this, &frmKihonUnten::cmdDelete_Click);
        for (QPushButton* b : {cmdClose, cmdAdd, cmdEdit, cmdCopy, cmdDelete})
            bottom->addWidget(b);
    }
    layout->addLayout(bottom);

    setMinimumSize(sizeHint());
    placement_ = new CorvanKit::KeptPlacement(this, kPlacementKind);
    // fill does not load anything itself, so the list has to be read first. With an empty code, as
    // in editing mode, fill starts on row 1.
    CorvanSub::LoadKihonUntenList();
    fill(selectMode ? preselect : QString());
}

frmKihonUnten::~frmKihonUnten() = default;

// Rebuilds the whole grid from CorvanSub's list and makes the row of the given code active. An
// empty or unknown code leads to row 1, and an empty list leaves the active cell alone.
void frmKihonUnten::fill(const QString& reselect)
{
    const ui::BusyScope busy;
    const auto& titles = CorvanSub::KihonUntenList();
    int found = 0;
    {
        const Grid::RedrawSuspender suspend(*ssList);
        const Grid::LoadingGuard loading(*ssList);
        ssList->setMaxRows(int(titles.size()));
        int r = 0;
        for (const auto& t : titles) {
            ++r;
            ssList->setText(1, r, t.code);
            ssList->setText(2, r, t.meisyo);
            ssList->setText(3, r, t.kikaku);
            ssList->setText(4, r, t.tani);
            ssList->setText(5, r, t.tekiyo);
            // The code is compared exactly, and the first match wins should a code appear twice.
            if (found == 0 && !reselect.isEmpty() && t.code == reselect)
                found = r;
        }
    }
    if (ssList->maxRows() > 0)
        ssList->setActiveCell(1, found > 0 ? found : 1);
}

void frmKihonUnten::done(int result)
{
    // Stored before QDialog::done ends the dialog, and for every way of closing that goes through
    // accept or reject.
    search->storeHistory();
    placement_->store();
    QDialog::done(result);
}

// Opens the entry dialog: mode 0 adds, 1 edits and 2 edits a copy. Adding needs no selected row
// and passes an empty title; the other two pass the active row's.
void frmKihonUnten::cmdInput_Click(int mode)
{
    if (selectMode_)
        return;
    CorvanSub::KihonUntenTitleRec title;
    if (mode != 0) {
        const int r = ssList->activeRow();
        if (r < 1 || r > ssList->maxRows()) {
            noSelection(QStringLiteral("修正"));
            return;
        }
        // The values are assigned by position, so the grid's columns must keep the order of the
        // record's fields: code, name, specification, unit, remarks.
        title = {ssList->text(1, r), ssList->text(2, r), ssList->text(3, r), ssList->text(4, r),
                 ssList->text(5, r)};
    }
    // The list is not loaded again here, so what the dialog saved must already be in CorvanSub's
    // list to show up. The code is read from title after the dialog has returned.
    if (frmUntenInp::FormShow(this, context_, mode, title))
        fill(title.code);
    // Done after a cancel too, because the item picker has a search bar on the same untWord
    // history and may have added words to it.
    search->loadHistory();
}

void frmKihonUnten::cmdDelete_Click()
{
    const QString title = QStringLiteral("削除");
    const int r = ssList->activeRow();
    const int count = ssList->maxRows();
    if (r < 1 || r > count) {
        noSelection(title);
        return;
    }
    const QString code = ssList->text(1, r);
    // The row to go to is read before deleting, while the grid still shows it. With 5 rows,
    // deleting row 2 goes to the code in row 3 and deleting row 5 to that in row 4; a single row
    // leaves it empty.
    QString neighbour;
    if (count > 1)
        neighbour = ssList->text(1, r == count ? r - 1 : r + 1);
    if (MsgBox(QStringLiteral("選択データ ") + code +
                   QStringLiteral(" を削除します\r\nよろしいですか？"),
               vbOKCancel | vbExclamation, title) != vbOK)
        return;
    bool deleted = false;
    {
        // The busy state covers the deletion only and is over before a failure message appears.
        const ui::BusyScope busy;
        deleted = CorvanSub::DeleteKihonUnten(code);
    }
    if (!deleted)
        MsgBox(QStringLiteral("基本運転ﾃﾞｰﾀの削除に失敗しました"), vbCritical, title);
    // Loaded again even after a failure, so the grid shows what is really there; the selection
    // then stays on the code that was to be deleted.
    CorvanSub::LoadKihonUntenList();
    fill(deleted ? neighbour : code);
}

void frmKihonUnten::cmdSelect_Click()
{
    const int r = ssList->activeRow();
    if (r < 1 || r > ssList->maxRows()) {
        noSelection(QStringLiteral("修正"));
        return;
    }
    QuilletWindows::UntenChoice chosen;
    chosen.title = {ssList->text(1, r), ssList->text(2, r), ssList->text(3, r), ssList->text(4, r),
                    ssList->text(5, r)};
    // ReadKihonUntenData takes no arguments, so the code and title must be in CorvanSub's shared
    // variables before the call; the rows are then taken from KihonUntenData, also shared. These
    // variables keep the chosen table after the window closes.
    CorvanSub::KihonUntenCode = chosen.title.code;
    CorvanSub::KihonUntenTitle = chosen.title;
    CorvanSub::ReadKihonUntenData();
    chosen.rows = CorvanSub::KihonUntenData;
    choice_ = std::move(chosen);
    accept();
}

void frmKihonUnten::mnuChangeCode_Click()
{
    const int r = ssList->activeRow();
    // Without a valid active row the dialog opens with an empty old code instead of being refused.
    const QString old = r >= 1 && r <= ssList->maxRows() ? ssList->text(1, r) : QString();
    frmJKTChangeCode dialog(1, old, this);
    dialog.exec();
    // Any status other than 6 leaves the list and the selection as they are.
    if (dialog.status() != 6)
        return;
    CorvanSub::LoadKihonUntenList();
    // Selects the code CorvanSub holds after the dialog, since the old one may no longer be in the
    // list.
    fill(CorvanSub::KihonUntenCode);
}

void frmKihonUnten::mnuSonryo_Click()
{
    // The opener is looked up at run time, and with none set no window opens, though the two steps
    // below still run.
    if (const auto& open = QuilletWindows::openers().sonryo)
        open(this, context_);
    search->loadHistory();
    // The machine-loss window may have changed what the unit prices rest on, so they are marked as
    // not loaded once more.
    context_.kisoTankaLoaded = false;
}
