/*
 * Shows the table in Suchisiki::Cur as a grid, one page at a time, either for entering values or,
 * when Mode is "3", for picking one. The grid is only a working copy of page page_: storeGrid
 * checks it and writes it back, and has to succeed before another page is shown, a row or column
 * is moved or the entry goes on. Suchisiki::Changed is shared with the rest of the entry and
 * decides whether OK and ｷｬﾝｾﾙ ask first. Every end goes through finish with 0 for accepted, 1 for
 * back and -1 for no result. The last lines register the dialog, so that callers reach it through
 * Suchisiki.
 */
#include "conditional/ui/frmSusikiInp.h"

#include "base/ui/clsIME.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JktEvaluator.h"
#include "conditional/core/Suchisiki.h"
#include "conditional/core/SuchisikiDlg.h"
#include "conditional/ui/JktUiKit.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/TypedFigure.h"
#include "platform/vb/VbString.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// [Quillet] SUCHIWindowSize.
constexpr int PlacementKind = 3;

// Titles are numbered from 1 like the grid's rows and columns. With three titles, 3 reads the last
// one and 4 gives an empty string, so a short list needs no check by the caller.
QString titleAt(const QStringList& titles, int i)
{
    return i >= 1 && i <= titles.size() ? titles.at(i - 1) : QString();
}

// Pads a short list with empty titles up to i: one title and i = 3 append two, and the third is
// then written. i must be at least 1.
void setTitleAt(QStringList& titles, int i, const QString& text)
{
    while (titles.size() < i)
        titles.append(QString());
    titles[i - 1] = text;
}

} // namespace

frmSusikiInp::frmSusikiInp(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmSusikiInp"));
    setWindowTitle(QStringLiteral("数値式表入力"));
    setWindowIcon(QIcon(QStringLiteral(":/conditional/JktDialog.svg")));
    ui::setWindowChrome(this, {.controlBox = false, .maxButton = true, .sizable = true});
    setSizeGripEnabled(true);

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    cboHeader = new QComboBox(this);
    cboHeader->setObjectName(QStringLiteral("cboHeader"));
    cboHeader->setMinimumContentsLength(16);
    cboHeader->installEventFilter(this);
    // activated reports the user's choices only, not setCurrentIndex, so putting the box back in
    // code does not call selectPage again.
    connect(cboHeader, &QComboBox::activated, this, [this](int index) { selectPage(index); });
    lblHeaderSelNo = new QLabel(this);
    lblHeaderSelNo->setStyleSheet(QStringLiteral("color: blue;"));
    lblColTitle = new QLabel(this);
    lblColTitle->setObjectName(QStringLiteral("lblColTitle"));
    lblRowTitle = new QLabel(this);
    lblRowTitle->setObjectName(QStringLiteral("lblRowTitle"));

    grdData = new Grid(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->setEnterLeavesAtLastCell(true);
    grdData->setEnterAction(Grid::EnterAction::Next);
    // The row and column titles are the user's, up to 50 bytes each: they
    // give way for the values.
    grdData->setHeadersGiveWay(true);
    connect(grdData, &Grid::changed, this, [this](int col, int row) {
        // Writes made by the code under a LoadingGuard are no edits and must neither mark the
        // table as changed nor be checked.
        if (grdData->isLoading())
            return;
        Suchisiki::Changed = true;
        valueLeft(col, row);
    });
    connect(grdData, &Grid::focusEntered, this, &frmSusikiInp::imeOff);
    connect(grdData, &Grid::leaveCell, this, [this](int, int, int, int, bool*) { imeOff(); });
    connect(grdData, &Grid::cellDoubleClicked, this, [this](int col, int row) {
        // Picking by double click needs a real cell; row or column 0 is a header. While values are
        // being entered a double click does nothing here.
        if (pickMode() && col > 0 && row > 0)
            cmdOK_Click();
    });

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdBack = new QPushButton(this);
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    const char* arrows[] = {"←", "→", "↑", "↓"};
    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        cmdMove[size_t(i)] = new QPushButton(QString::fromUtf8(arrows[i]), this);
        cmdMove[size_t(i)]->setObjectName(QStringLiteral("cmdMove%1").arg(i));
        cmdMove[size_t(i)]->setMaximumWidth(40);
        connect(cmdMove[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdMove_Click(i); });
        buttons->addWidget(cmdMove[size_t(i)]);
    }
    buttons->addStretch();
    for (auto [b, name] : {std::pair{cmdBack, "cmdBack"}, std::pair{cmdOK, "cmdOK"},
                           std::pair{cmdCancel, "cmdCancel"}}) {
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        // Enter moves on from these buttons; eventFilter turns it into a step to the next control.
        b->installEventFilter(this);
        buttons->addWidget(b);
    }
    connect(cmdOK, &QPushButton::clicked, this, &frmSusikiInp::cmdOK_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmSusikiInp::cmdBack_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSusikiInp::cmdCancel_Click);

    auto* head = new QHBoxLayout;
    head->addWidget(lblTitle, 1);
    head->addWidget(cboHeader);
    head->addWidget(lblHeaderSelNo);
    auto* top = new QVBoxLayout(this);
    top->addLayout(head);
    top->addWidget(lblColTitle);
    top->addWidget(grdData, 1);
    top->addWidget(lblRowTitle);
    top->addLayout(buttons);
    ui::setMinimumSizeTwips(this, 8460, 4000);
}

frmSusikiInp::~frmSusikiInp() = default;

bool frmSusikiInp::Changed() const
{
    return Suchisiki::Changed;
}

// In pick mode the grid is locked and OK takes the active cell, so the table is not written.
bool frmSusikiInp::pickMode() const
{
    return Suchisiki::Mode == QLatin1String("3");
}

void frmSusikiInp::formLoad()
{
    using Suchisiki::Cur;
    // No result until finish sets one; any picked text of an earlier showing is dropped.
    result_ = -1;
    picked_.clear();
    // The changed mark is the entry's, not this showing's: a new table shaped
    // in the other dialog, or a value changed before 項目変更, is still to be
    // stored when this dialog ends the entry.
    closing_ = false;
    const QString& mode = Suchisiki::Mode;
    if (pickMode()) {
        setWindowTitle(QStringLiteral("表数値選択"));
        cmdOK->setText(QStringLiteral("選択"));
        cmdBack->hide();
        for (QPushButton* b : cmdMove)
            b->hide();
    } else {
        setWindowTitle(QStringLiteral("数値式表入力"));
        cmdBack->setText(mode == QLatin1String("2") ? QStringLiteral("項目変更")
                                                    : QStringLiteral("＜戻る"));
    }
    lblTitle->setText(Cur.title);
    lblRowTitle->setText(QStringLiteral("  ") + Cur.rowTitle + QStringLiteral("  ") + Cur.rowSelNo);
    lblColTitle->setText(QStringLiteral("  ") + Cur.columnTitle + QStringLiteral("  ") +
                         Cur.columnSelNo);
    const bool pages = Cur.hasHeader;
    cboHeader->setVisible(pages);
    lblHeaderSelNo->setVisible(pages);
    {
        const QSignalBlocker blocker(cboHeader);
        cboHeader->clear();
        // A table marked with pages may hold fewer titles than pages (the
        // reader keeps none below two pages): a page without its title is
        // listed by its number.
        for (int p = 1; p <= Cur.pageCount(); ++p) {
            const QString title = titleAt(Cur.headerTitles, p);
            cboHeader->addItem(title.isEmpty() ? QString::number(p) : title);
        }
        cboHeader->setCurrentIndex(0);
    }
    lblHeaderSelNo->setText(Cur.headerSelNo);
    // Must be set before fillGrid, which ends by showing page_.
    page_ = 1;
    fillGrid();
    JktUiKit::restorePlacement(this, PlacementKind);
    grdData->setFocus();
    // Needs the row and column counts that fillGrid has just set.
    grdData->setActiveCell(1, 1);
}

// Shapes the grid after Cur and then loads the current page. Used at load and again after a move,
// since the titles and the values have changed places by then.
void frmSusikiInp::fillGrid()
{
    using Suchisiki::Cur;
    // Marks the writes below as loading, so the changed handler ignores them and
    // Suchisiki::Changed stays as it was.
    const Grid::LoadingGuard loading(*grdData);
    const Grid::RedrawSuspender redraw(*grdData);
    grdData->setMaxCols(Cur.columnCount);
    grdData->setMaxRows(Cur.rowCount);
    for (int c = 1; c <= Cur.columnCount; ++c) {
        grdData->setColWidth(c, 10);
        grdData->setColHeaderText(c, titleAt(Cur.columnTitles, c));
    }
    for (int r = 1; r <= Cur.rowCount; ++r) {
        grdData->setRowHeightPoints(r, 15);
        grdData->setRowHeaderText(r, titleAt(Cur.rowTitles, r));
    }
    // With no columns or no rows a block from 1 to the count would cover no cell, so the cell
    // format is left alone.
    if (Cur.columnCount > 0 && Cur.rowCount > 0) {
        GridCellType type =
            GridCellType::edit(0, JKTEditCom::CharCaseMode == 2 ? GridCellType::Case::Upper
                                                                : GridCellType::Case::Lower);
        type.maxChars = 50;
        const GridRange all = GridRange::block(1, 1, Cur.columnCount, Cur.rowCount);
        grdData->setCellType(all, type);
        grdData->setLocked(all, pickMode());
    }
    showPage(page_);
}

// Overwrites the grid without saving it, so whatever was typed must have gone through storeGrid
// first. Note the order of arguments: the grid takes column then row, the table row then column
// and page.
void frmSusikiInp::showPage(int page)
{
    using Suchisiki::Cur;
    const Grid::LoadingGuard loading(*grdData);
    page_ = page;
    for (int r = 1; r <= Cur.rowCount; ++r)
        for (int c = 1; c <= Cur.columnCount; ++c)
            grdData->setText(c, r, Cur.cell(r, c, page));
}

// Names a cell for messages as 「page」「row」「column」の値; the page part is left out when the table has
// no pages.
QString frmSusikiInp::valueName(int col, int row) const
{
    QString name;
    if (Suchisiki::Cur.hasHeader)
        name += QStringLiteral("「") + cboHeader->currentText() + QStringLiteral("」");
    return name + QStringLiteral("「") + grdData->rowHeaderText(row) + QStringLiteral("」「") +
           grdData->colHeaderText(col) + QStringLiteral("」の値");
}

QString frmSusikiInp::valueRefusal(int col, int row) const
{
    const vb::TypedFigure figure = vb::TypedFigure::read(grdData->text(col, row));
    return figure.kind() == vb::TypedFigure::Kind::TooLarge ? figure.refusal(valueName(col, row))
                                                            : QString();
}

QString frmSusikiInp::valueText(const QString& text)
{
    // A value is a formula or a figure. What the evaluator reads is a
    // formula and stays as typed ("-0.50", "2e3", "(5)"); a figure it cannot
    // read is read as every typed figure is and written plainly: "１２．５",
    // "1,200" and "¥300" become 12.5, 1200 and 300, where the first was
    // refused and the others failed the condition input's evaluation.
    const QString trimmed = vb::Trim(text);
    const vb::TypedFigure figure = vb::TypedFigure::read(trimmed);
    // Text that is no figure is taken for a formula and only trimmed. The evaluator is asked only
    // about figures, and the plain form is used just where it cannot read one.
    if (!figure.isNumber() || JktEvaluator().calculate(trimmed).code == JktEvaluator::Ok)
        return trimmed;
    return figure.plain();
}

// Runs after each edit of a cell. A figure that is too large brings the active cell back with its
// text unchanged, to be corrected; anything else is put into the form valueText gives.
void frmSusikiInp::valueLeft(int col, int row)
{
    if (pickMode() || col < 1 || row < 1)
        return;
    if (const QString refused = valueRefusal(col, row); !refused.isEmpty()) {
        MsgBox(refused, vbCritical, windowTitle());
        grdData->setActiveCell(col, row);
        return;
    }
    const QString text = valueText(grdData->text(col, row));
    if (text != grdData->text(col, row)) {
        // Without the guard this write would come back through the changed signal and run the
        // check again.
        const Grid::LoadingGuard loading(*grdData);
        grdData->setText(col, row, text);
    }
}

// Checks the whole page before it writes anything, so a refusal leaves Cur as it was, shows the
// offending cell and returns false. Callers must then stay where they are, because the grid still
// holds unsaved text.
bool frmSusikiInp::storeGrid()
{
    using Suchisiki::Cur;
    // The cell being typed in counts as typed.
    if (!grdData->takeEdit())
        return false;
    for (int r = 1; r <= Cur.rowCount; ++r) {
        for (int c = 1; c <= Cur.columnCount; ++c) {
            // A figure past Currency's range is no value any price can use.
            if (const QString refused = valueRefusal(c, r); !refused.isEmpty()) {
                MsgBox(refused, vbCritical, windowTitle());
                grdData->setActiveCell(c, r);
                grdData->setFocus();
                return false;
            }
            // The wide-character test runs on the converted text, so "１２．５" passes as 12.5 while a
            // formula typed in full-width letters is refused.
            const QString text = valueText(grdData->text(c, r));
            if (VrkSubFromVrk4::HasWideChars(text)) {
                MsgBox(QStringLiteral("計算式には全角文字を指定しないでください"), vbCritical,
                       windowTitle());
                grdData->setActiveCell(c, r);
                grdData->setFocus();
                return false;
            }
        }
    }
    // Titles are taken from the grid's headers, trimmed, and belong to every page; only the values
    // below go to page_.
    for (int c = 1; c <= Cur.columnCount; ++c)
        setTitleAt(Cur.columnTitles, c, vb::Trim(grdData->colHeaderText(c)));
    for (int r = 1; r <= Cur.rowCount; ++r)
        setTitleAt(Cur.rowTitles, r, vb::Trim(grdData->rowHeaderText(r)));
    for (int r = 1; r <= Cur.rowCount; ++r)
        for (int c = 1; c <= Cur.columnCount; ++c)
            Cur.setCell(r, c, page_, valueText(grdData->text(c, r)));
    return true;
}

// index counts from 0 and page_ from 1: index 2 asks for page 3. Choosing the page already shown
// does nothing, so it neither checks nor stores the grid.
bool frmSusikiInp::selectPage(int index)
{
    if (index + 1 == page_)
        return true;
    if (!storeGrid()) {
        const QSignalBlocker blocker(cboHeader);
        // The box already shows the new choice when the store is refused, so it is put back to the
        // page that is still in the grid.
        cboHeader->setCurrentIndex(page_ - 1);
        return false;
    }
    const QSignalBlocker blocker(cboHeader);
    cboHeader->setCurrentIndex(index);
    showPage(index + 1);
    return true;
}

// Swaps the active column or row with its neighbour. Directions 0 and 1 are left and right, 2 and
// 3 up and down.
void frmSusikiInp::cmdMove_Click(int direction)
{
    using Suchisiki::Cur;
    const int col = grdData->activeCol();
    const int row = grdData->activeRow();
    if (col < 1 || row < 1)
        return;
    const bool columns = direction < 2;
    const int from = columns ? col : row;
    // Direction 0 in column 3 gives 2. In column 1 it gives 0, which the next test turns away, as
    // it does a step past the last column or row.
    const int to = from + (direction == 0 || direction == 2 ? -1 : 1);
    if (to < 1 || to > (columns ? Cur.columnCount : Cur.rowCount))
        return;
    // The grid's page goes into the table first, so that every page moves
    // alike; a move is no change of the table's contents.
    if (!storeGrid())
        return;
    // Rows and columns are shared by all pages, so the swap has to reach every page, or values on
    // the hidden ones would end up under the wrong titles.
    for (int p = 1; p <= Cur.pageCount(); ++p) {
        if (columns) {
            for (int r = 1; r <= Cur.rowCount; ++r) {
                const QString a = Cur.cell(r, from, p);
                Cur.setCell(r, from, p, Cur.cell(r, to, p));
                Cur.setCell(r, to, p, a);
            }
        } else {
            for (int c = 1; c <= Cur.columnCount; ++c) {
                const QString a = Cur.cell(from, c, p);
                Cur.setCell(from, c, p, Cur.cell(to, c, p));
                Cur.setCell(to, c, p, a);
            }
        }
    }
    QStringList& titles = columns ? Cur.columnTitles : Cur.rowTitles;
    // Held as a copy, because setTitleAt overwrites this place next and may lengthen the list.
    const QString a = titleAt(titles, from);
    setTitleAt(titles, from, titleAt(titles, to));
    setTitleAt(titles, to, a);
    fillGrid();
    // The active cell goes along with the moved column or row, so repeated presses keep moving the
    // same one.
    grdData->setActiveCell(columns ? to : col, columns ? row : to);
    grdData->setFocus();
}

// The single way to end the dialog: queryUnload turns down a close until closing_ is set, so both
// fields come before close.
void frmSusikiInp::finish(qint32 result)
{
    result_ = result;
    closing_ = true;
    close();
}

void frmSusikiInp::cmdOK_Click()
{
    if (pickMode()) {
        const int col = grdData->activeCol();
        const int row = grdData->activeRow();
        // With no active cell, column or row 1 stands in, so the pick falls back on the first one.
        picked_ = vb::Trim(grdData->text(col < 1 ? 1 : col, row < 1 ? 1 : row));
        finish(0);
        return;
    }
    // The cell still being typed in has to be taken over before Changed is read, or its edit could
    // be missed by the test below.
    if (!grdData->takeEdit())
        return;
    if (!Suchisiki::Changed) {
        // An unchanged table gives nothing to accept, so OK ends with the same result as ｷｬﾝｾﾙ.
        finish(-1);
        return;
    }
    switch (
        MsgBox(QStringLiteral("データを保存しますか"), vbYesNoCancel + vbQuestion, windowTitle())) {
    case vbYes:
        // If the store is refused, the dialog stays open at the cell that storeGrid has made
        // active.
        if (storeGrid())
            finish(0);
        return;
    case vbNo:
        finish(-1);
        return;
    // Cancelling the question returns to the grid with nothing stored.
    default:
        return;
    }
}

void frmSusikiInp::cmdBack_Click()
{
    // Going back needs a valid page, as the values have to be in Cur before the entry goes on
    // elsewhere. Changed is left as it is, so a later showing still knows of the edits.
    if (pickMode() || !storeGrid())
        return;
    finish(1);
}

void frmSusikiInp::cmdCancel_Click()
{
    // Cell editing is ended before Changed is read and the question comes up.
    grdData->setEditMode(false);
    // Asks only when there are changes to lose; a pick or an unchanged table closes at once.
    if (!pickMode() && Suchisiki::Changed &&
        MsgBox(QStringLiteral("データが保存されていません\r\n終了してよろしいですか？"),
               vbOKCancel + vbExclamation, QStringLiteral("数値表入力")) != vbOK)
        return;
    finish(-1);
}

bool frmSusikiInp::queryUnload()
{
    if (!closing_)
        return false;
    // Reached only for a close that finish has allowed, so the placement is stored whatever the
    // result was.
    JktUiKit::storePlacement(this, PlacementKind);
    return true;
}

// Called on entering the grid and at each change of cell, because values are meant to be
// half-width: storeGrid refuses full-width characters in a formula.
void frmSusikiInp::imeOff()
{
    clsIME ime;
    if (ime.Init(grdData))
        ime.ImeOn(false);
}

bool frmSusikiInp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress &&
        (watched == cboHeader || watched == cmdOK || watched == cmdBack || watched == cmdCancel)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter acts like Tab on the page box and the buttons. Returning true keeps the key
            // from the control, so Enter does not press OK.
            focusNextChild();
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}

// Hands Suchisiki a function that runs this dialog, so its callers need not know the class. Each
// call builds a new dialog; what has to last between showings lives in Suchisiki. picked is
// written only on result 0, and the result is returned in every case.
void Suchisiki::installValueDialog()
{
    Dialogs().value = [](QString& picked) {
        frmSusikiInp dialog;
        dialog.exec();
        if (dialog.Result() == 0)
            picked = dialog.Picked();
        return int(dialog.Result());
    };
}

namespace {

// The constant exists only for its initializer, which registers the dialog during static
// initialization, so no start-up code has to call installValueDialog.
const bool valueDialogInstalled = [] {
    Suchisiki::installValueDialog();
    return true;
}();

} // namespace
