/*
 * Edits the method conditions of a table: either none, or a title, a selection number and a list
 * of condition names. The two option buttons switch the frame on and off, and leaving the count
 * box resizes the name grid, with a question before named rows are lost. The conditions object is
 * read while the dialog is built and written again only on OK, which stores the grid's rows and
 * not the typed count. The outcome travels in status_, which FormShow returns after the dialog
 * closes.
 */
#include "apps/Quillet/editor/frmJKTKohoJoken.h"

#include "apps/Quillet/editor/EditorKit.h"
#include "apps/Quillet/editor/JktEditRules.h"
#include "base/ui/BoxLeaving.h"
#include "base/ui/CCText.h"
#include "conditional/core/ClsJKT.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

// The result comes from status(), which OK sets to 1 and reject to 2.
int frmJKTKohoJoken::FormShow(QWidget* parent, int mode, ClsKohoJoken& conditions)
{
    frmJKTKohoJoken dialog(mode, conditions, parent);
    dialog.exec();
    return dialog.status();
}

// Builds the widgets, connects them, then loads the values; the order matters because loading
// already fires the toggled handler. The conditions are held by reference and must outlive the
// dialog.
frmJKTKohoJoken::frmJKTKohoJoken(int mode, ClsKohoJoken& conditions, QWidget* parent)
    : QDialog(parent), conditions_(conditions)
{
    setWindowTitle(QStringLiteral("工法条件設定"));
    ui::setWindowChrome(this, {.controlBox = false});
    // Holds until the values are in, so that checking 設定する from code does not move the focus to
    // the title.
    loading_ = true;

    optNone = new QRadioButton(QStringLiteral("設定しない"), this);
    optSet = new QRadioButton(QStringLiteral("設定する"), this);
    for (QRadioButton* o : {optNone, optSet})
        o->installEventFilter(this);

    fraJoken = new QGroupBox(this);
    auto* grid = new QGridLayout(fraJoken);
    grid->addWidget(new QLabel(QStringLiteral("タイトル"), fraJoken), 0, 0);
    txtTitle = EditorKit::hookedBox(fraJoken, 50);
    grid->addWidget(txtTitle, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("条件数"), fraJoken), 1, 0);
    CCText* cntHook = nullptr;
    txtJokenCnt = EditorKit::hookedBox(fraJoken, 2, &cntHook);
    cntHook->LimitFlag(7);
    txtJokenCnt->setAlignment(Qt::AlignRight);
    txtJokenCnt->setMaximumWidth(60);
    grid->addWidget(txtJokenCnt, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("(2～12)"), fraJoken), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("選択番号"), fraJoken), 2, 0);
    txtSelNo = EditorKit::hookedBox(fraJoken, 2);
    txtSelNo->setMaximumWidth(60);
    grid->addWidget(txtSelNo, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("条件"), fraJoken), 3, 0, Qt::AlignTop);
    ssJ = new Grid(fraJoken);
    ssJ->setMaxCols(1);
    // Starts without rows; they come from the stored conditions or from the count the user types.
    ssJ->setMaxRows(0);
    ssJ->setColHeaderText(1, QStringLiteral("条件名"));
    ssJ->setColWidth(1, 40);
    ssJ->setCellType(GridRange::column(1), GridCellType::edit(50));
    ssJ->setDefaultRowHeightPoints(15);
    ssJ->setEnterAction(Grid::EnterAction::Down);
    ssJ->setEnterLeavesAtLastCell(true);
    ssJ->setMinimumHeight(220);
    grid->addWidget(ssJ, 3, 1, 1, 2);
    for (QLineEdit* box : {txtTitle, txtSelNo, txtJokenCnt})
        box->installEventFilter(this);

    cmdOK = EditorKit::button(QStringLiteral("OK"), this);
    cmdCancel = EditorKit::button(QStringLiteral("ｷｬﾝｾﾙ"), this);
    connect(cmdOK, &QPushButton::clicked, this, &frmJKTKohoJoken::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmJKTKohoJoken::reject);
    // Watching one button is enough: the two share a parent and exclude each other, so optSet
    // toggles whichever of them is clicked.
    connect(optSet, &QRadioButton::toggled, this, [this] {
        enableFrame();
        if (!loading_ && optSet->isChecked())
            txtTitle->setFocus();
    });

    auto* options = new QHBoxLayout;
    options->addWidget(optNone);
    options->addWidget(optSet);
    options->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(fraJoken);
    layout->addLayout(EditorKit::centredRow({cmdOK, cmdCancel}));

    // Stored values are shown only in mode 2 and with conditions set. In every other case the
    // dialog starts at 設定しない with empty boxes.
    if (mode == 2 && conditions.Setteiflg == 1) {
        optSet->setChecked(true);
        txtTitle->setText(conditions.Title);
        txtSelNo->setText(conditions.SelNo);
        txtJokenCnt->setText(QString::number(conditions.JokenCnt()));
        const Grid::LoadingGuard guard(*ssJ);
        ssJ->setMaxRows(conditions.JokenCnt());
        // Conditions and grid rows both count from 1.
        for (int i = 1; i <= conditions.JokenCnt(); ++i)
            ssJ->setText(1, i, conditions.Joken(i));
    } else {
        optNone->setChecked(true);
    }
    // Needed besides the toggled handler: when 設定しない is checked at the start, optSet does not
    // change and the handler does not run.
    enableFrame();
    loading_ = false;
    adjustSize();
    ui::centreOnScreen(this);
}

void frmJKTKohoJoken::enableFrame()
{
    fraJoken->setEnabled(optSet->isChecked());
}

// Enter on an option button moves the focus on and is used up; leaving the count box resizes the
// grid. The FocusOut itself still goes on to the box.
bool frmJKTKohoJoken::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            (watched == optNone || watched == optSet)) {
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == txtJokenCnt) {
        // Another program's window or the box's own menu taking the focus is
        // no leaving: asked then, the question would wait with OK as its
        // default for the user's next Enter, which deletes the named rows.
        // Nor is ｷｬﾝｾﾙ, which keeps every row: asked then, the question would
        // hold its click.
        if (ui::leftForReading(*event, {cmdCancel}))
            jokenCntLeft();
    }
    return QDialog::eventFilter(watched, event);
}

// Fits the grid to the typed count, held to 2 to 12. With 6 rows and a count of 4, rows 5 and 6
// go, after a question if either has a name.
void frmJKTKohoJoken::jokenCntLeft()
{
    const QString text = JktEdit::ClampCount(txtJokenCnt->text(), 2, 12);
    // Nothing usable was typed, so the rows stay as they are.
    if (text.isEmpty())
        return;
    txtJokenCnt->setText(text);
    const int n = text.toInt();
    // An open cell edit is ended before its row can be removed.
    ssJ->setEditMode(false);
    const int rows = ssJ->maxRows();
    if (rows == n)
        return;
    if (rows < n) {
        ssJ->setMaxRows(n);
        return;
    }
    bool named = false;
    for (int r = n + 1; r <= rows; ++r)
        named = named || !ssJ->text(1, r).isEmpty();
    // Rows without a name are dropped without asking; for named ones, anything but OK keeps the
    // grid as it is.
    if (named && MsgBox(QStringLiteral("条件数以降の条件は消去されます"), vbOKCancel | vbInformation,
                        windowTitle()) != vbOK)
        return;
    // The active cell must not stay on a row that is about to go, so it moves to the last one
    // kept, in column 1 at least.
    if (ssJ->activeRow() > n)
        ssJ->setActiveCell(std::max(ssJ->activeCol(), 1), n);
    ssJ->setMaxRows(n);
}

// Checks the count before touching the conditions, so a refusal leaves them whole.
void frmJKTKohoJoken::cmdOK_Click()
{
    ssJ->setEditMode(false);
    if (optSet->isChecked() && txtJokenCnt->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("条件数を指定してください"), vbCritical, QStringLiteral("工法条件設定"));
        txtJokenCnt->setFocus();
        return;
    }
    // The list is emptied for both options: with 設定しない it stays empty, and with 設定する the rows
    // added below would otherwise follow the old ones.
    conditions_.JokenClear();
    conditions_.Setteiflg = optSet->isChecked() ? 1 : 0;
    if (optSet->isChecked()) {
        conditions_.Title = txtTitle->text();
        conditions_.SelNo = txtSelNo->text();
        // Every row is stored in grid order, those without a name included, so the positions stay
        // as shown.
        for (int r = 1; r <= ssJ->maxRows(); ++r)
            conditions_.AddJoken(ssJ->text(1, r));
    } else {
        // Switching the conditions off also drops the title and selection number, whatever is
        // still typed in the disabled frame.
        conditions_.Title.clear();
        conditions_.SelNo.clear();
    }
    status_ = 1;
    accept();
}

// Serves ｷｬﾝｾﾙ and Esc alike; the conditions are left as they came.
void frmJKTKohoJoken::reject()
{
    status_ = 2;
    QDialog::reject();
}
