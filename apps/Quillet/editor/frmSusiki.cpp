/*
 * Builds and runs the dialog that sets the shape of a numeric formula table. The constructor fills
 * the controls from Suchisiki::Cur and keeps a copy in loaded_; nothing goes back to Cur until
 * store() has passed its last check. The three item groups share one index, 0 header, 1 row and 2
 * column, in kKindNames and in the control arrays. Edits raise Suchisiki::Changed through touch(),
 * and OK and cancel look at it before they ask the user. The buttons leave their result in
 * status_, which the function put in by install() returns.
 */
#include "apps/Quillet/editor/frmSusiki.h"

#include "apps/Quillet/editor/EditorKit.h"
#include "base/ui/BoxLeaving.h"
#include "base/ui/CCText.h"
#include "base/ui/clsIME.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/SuchisikiDlg.h"
#include "conditional/ui/JktUiKit.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbString.h"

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

namespace {

const QString kKindNames[3] = {QStringLiteral("ヘッダ"), QStringLiteral("行"),
                               QStringLiteral("列")};

// Gives a reference into the table itself, so it must not outlive the table. A kind other than 0
// and 1 falls to the columns.
QStringList& titlesOf(Suchisiki::SusikiTable& t, int kind)
{
    return kind == 0 ? t.headerTitles : kind == 1 ? t.rowTitles : t.columnTitles;
}

} // namespace

void frmSusiki::install()
{
    // The result of exec() is dropped on purpose: answering No in cmdOK_Click also ends with
    // accept(), so only status() tells saving, going on and abandoning apart.
    Suchisiki::Dialogs().shape = [] {
        frmSusiki dialog;
        dialog.exec();
        return dialog.status();
    };
}

frmSusiki::frmSusiki(QWidget* parent) : QDialog(parent)
{
    // Mode 2 is a change to an existing table. It decides the caption, the text on cmdNext and
    // whether OK is shown.
    const bool modify = Suchisiki::Mode == u"2";
    setWindowTitle(QStringLiteral("数値式表") +
                   (modify ? QStringLiteral("項目変更") : QStringLiteral("新規作成")));
    ui::setWindowChrome(this, {.controlBox = false});
    // Stays set until the controls are filled. The boxes are connected to touch() before their
    // texts are loaded, so without it merely opening the dialog would mark the table as changed.
    loading_ = true;
    const Suchisiki::SusikiTable& cur = Suchisiki::Cur;
    // store() overwrites the counts in Cur, so the old counts and formulas have to be kept here
    // for it to copy from.
    loaded_ = cur;

    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    const QString levels[4] = {QStringLiteral("大分類"), QStringLiteral("中分類"),
                               QStringLiteral("小分類"), QStringLiteral("細分類")};
    const QString values[4] = {cur.daiBunrui, cur.chuBunrui, cur.syoBunrui, cur.saiBunrui};
    for (int i = 0; i < 4; ++i) {
        top->addWidget(new QLabel(levels[i], this), i / 2, (i % 2) * 2);
        lblBunrui[std::size_t(i)] = new QLabel(values[i], this);
        lblBunrui[std::size_t(i)]->setFrameShape(QFrame::StyledPanel);
        lblBunrui[std::size_t(i)]->setMinimumWidth(160);
        top->addWidget(lblBunrui[std::size_t(i)], i / 2, (i % 2) * 2 + 1);
    }
    top->addWidget(new QLabel(QStringLiteral("表タイトル"), this), 2, 0);
    txtHyoTitle = EditorKit::hookedBox(this, 50);
    txtHyoTitle->setText(cur.title);
    top->addWidget(txtHyoTitle, 2, 1, 1, 3);
    layout->addLayout(top);

    auto* items = new QHBoxLayout;
    for (int kind = 0; kind < 3; ++kind) {
        auto* frame = new QGroupBox(kKindNames[kind] + QStringLiteral("項目"), this);
        auto* g = new QGridLayout(frame);
        int line = 0;
        if (kind == 0) {
            optHeaderAri = new QRadioButton(QStringLiteral("あり"), frame);
            optHeaderNasi = new QRadioButton(QStringLiteral("なし"), frame);
            auto* opts = new QHBoxLayout;
            opts->addWidget(optHeaderAri);
            opts->addWidget(optHeaderNasi);
            g->addLayout(opts, line++, 0, 1, 2);
            for (QRadioButton* o : {optHeaderAri, optHeaderNasi})
                o->installEventFilter(this);
        } else {
            g->addWidget(new QLabel(QStringLiteral("タイトル"), frame), line, 0);
            CCText* hook = nullptr;
            txtTitle[std::size_t(kind)] = EditorKit::hookedBox(frame, 50, &hook);
            g->addWidget(txtTitle[std::size_t(kind)], line++, 1);
        }
        g->addWidget(new QLabel(QStringLiteral("項目数"), frame), line, 0);
        CCText* countHook = nullptr;
        txtCount[std::size_t(kind)] = EditorKit::hookedBox(frame, 2, &countHook);
        countHook->LimitFlag(1);
        txtCount[std::size_t(kind)]->setMaximumWidth(60);
        g->addWidget(txtCount[std::size_t(kind)], line++, 1, Qt::AlignLeft);
        g->addWidget(new QLabel(QStringLiteral("選択番号"), frame), line, 0);
        txtSelNo[std::size_t(kind)] = EditorKit::hookedBox(frame, 2);
        txtSelNo[std::size_t(kind)]->setMaximumWidth(60);
        g->addWidget(txtSelNo[std::size_t(kind)], line++, 1, Qt::AlignLeft);
        Grid* grid = new Grid(frame);
        ssItems[std::size_t(kind)] = grid;
        grid->setMaxCols(1);
        grid->setColHeaderText(1, kKindNames[kind] + QStringLiteral("項目タイトル"));
        grid->setColWidth(1, 24);
        grid->setCellType(GridRange::column(1), GridCellType::edit(0));
        // The cell type is a copy, so the new length takes effect only when it is set on the
        // column again.
        GridCellType type = grid->cellType(1, 1);
        type.maxChars = 50;
        grid->setCellType(GridRange::column(1), type);
        grid->setDefaultRowHeightPoints(11.9);
        grid->setEnterAction(Grid::EnterAction::Down);
        grid->setEnterLeavesAtLastCell(true);
        grid->setMinimumHeight(200);
        connect(grid, &Grid::focusEntered, this, [grid] {
            clsIME ime;
            if (ime.Init(grid))
                ime.ImeOn(true);
            // A grid entered with no active row starts on its first item, so that typing has a
            // cell to go to.
            if (grid->maxRows() > 0 && grid->activeRow() < 1)
                grid->setActiveCell(1, 1);
        });
        connect(grid, &Grid::changed, this, [this](int, int) { touch(); });
        g->addWidget(grid, line, 0, 1, 2);
        items->addWidget(frame);
        for (QLineEdit* box : {txtTitle[std::size_t(kind)], txtCount[std::size_t(kind)],
                               txtSelNo[std::size_t(kind)]}) {
            // The header group has no title box; its slot in txtTitle stays null and must be
            // passed over.
            if (!box)
                continue;
            // The filter is what catches Return and the leaving of a count; see eventFilter().
            box->installEventFilter(this);
            connect(box, &QLineEdit::textChanged, this, [this] { touch(); });
        }
    }
    layout->addLayout(items);
    connect(txtHyoTitle, &QLineEdit::textChanged, this, [this] { touch(); });
    txtHyoTitle->installEventFilter(this);

    cmdOK = EditorKit::button(QStringLiteral("OK"), this);
    cmdNext = EditorKit::button(modify ? QStringLiteral("表入力") : QStringLiteral("次へ＞"), this);
    cmdCancel = EditorKit::button(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdOK->setVisible(modify);
    connect(cmdOK, &QPushButton::clicked, this, &frmSusiki::cmdOK_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmSusiki::cmdNext_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSusiki::cmdCancel_Click);
    layout->addLayout(EditorKit::centredRow({cmdOK, cmdNext, cmdCancel}));

    // The table as it stands.
    Suchisiki::SusikiTable& t = Suchisiki::Cur;
    // Without a header the count is taken as 1, whatever headerCount holds.
    const qint32 counts[3] = {t.hasHeader ? t.headerCount : 1, t.rowCount, t.columnCount};
    const QString selNos[3] = {t.headerSelNo, t.rowSelNo, t.columnSelNo};
    if (txtTitle[1])
        txtTitle[1]->setText(t.rowTitle);
    if (txtTitle[2])
        txtTitle[2]->setText(t.columnTitle);
    for (int kind = 0; kind < 3; ++kind) {
        Grid* grid = ssItems[std::size_t(kind)];
        const Grid::LoadingGuard guard(*grid);
        const bool shown = kind != 0 || t.hasHeader;
        txtCount[std::size_t(kind)]->setText(shown ? QString::number(counts[kind]) : QString());
        txtSelNo[std::size_t(kind)]->setText(shown ? selNos[kind] : QString());
        // A table without a header still shows one row, empty and disabled.
        grid->setMaxRows(shown ? counts[kind] : 1);
        const QStringList& titles = titlesOf(t, kind);
        // Rows count from 1 and the list from 0. value() gives an empty text past the end, so a
        // list shorter than its count leaves blank rows instead of reading out of range.
        for (int r = 1; shown && r <= counts[kind]; ++r)
            grid->setText(1, r, titles.value(r - 1));
    }
    (t.hasHeader ? optHeaderAri : optHeaderNasi)->setChecked(true);
    txtCount[0]->setEnabled(t.hasHeader);
    txtSelNo[0]->setEnabled(t.hasHeader);
    ssItems[0]->setEnabled(t.hasHeader);
    // clicked comes from the user and not from setChecked(), so showing a loaded table does not
    // run optHeader_Click, which would replace its header count with 2.
    connect(optHeaderAri, &QRadioButton::clicked, this, [this] { optHeader_Click(true); });
    connect(optHeaderNasi, &QRadioButton::clicked, this, [this] { optHeader_Click(false); });
    loading_ = false;
    adjustSize();
    ui::centreOnScreen(this);
}

// Raises the shared changed mark, except while the constructor is still filling the controls.
// Nothing in this class lowers the mark again.
void frmSusiki::touch()
{
    if (!loading_)
        Suchisiki::Changed = true;
}

// Switches the header group on or off. Switching on starts with 2 items, the least that
// countLeft(0) accepts; switching off empties the count, the number and the item titles.
void frmSusiki::optHeader_Click(bool ari)
{
    Grid* grid = ssItems[0];
    const Grid::LoadingGuard guard(*grid);
    txtCount[0]->setEnabled(ari);
    txtSelNo[0]->setEnabled(ari);
    grid->setEnabled(ari);
    if (ari) {
        txtCount[0]->setText(QStringLiteral("2"));
        grid->setMaxRows(2);
        grid->setActiveCell(1, 1);
    } else {
        txtCount[0]->clear();
        txtSelNo[0]->clear();
        // Down to zero rows first: going straight to 1 would keep the first row with its old
        // title.
        grid->setMaxRows(0);
        grid->setMaxRows(1);
    }
    touch();
}

// Checks one count and gives its grid that many rows. The header needs 2 to 99 items, rows and
// columns 1 to 99, so "1" is refused for kind 0 and accepted for kind 1. An empty box or letters
// fail toInt() and are refused as well. After a refusal the grid keeps its rows and the focus goes
// back to the box.
bool frmSusiki::countLeft(int kind)
{
    bool ok = false;
    const int n = txtCount[std::size_t(kind)]->text().toInt(&ok);
    const int least = kind == 0 ? 2 : 1;
    if (!ok || n < least || n > 99) {
        MsgBox(QStringLiteral("項目数が正しくありません。"), vbCritical, windowTitle());
        txtCount[std::size_t(kind)]->setFocus();
        ui::giveKeyboardBack(txtCount[std::size_t(kind)]);
        return false;
    }
    ssItems[std::size_t(kind)]->setMaxRows(n);
    return true;
}

// Return on the two header buttons moves to the next control. In the title and 選択番号 boxes it is
// swallowed, so it cannot reach QDialog and press a default button. The empty title slot of the
// header does no harm, since watched is not null. Leaving a count box checks it through
// countLeft(), but a disabled one is skipped because its text is blank when there is no header.
bool frmSusiki::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == optHeaderAri || watched == optHeaderNasi) {
                focusNextChild();
                return true;
            }
            for (int k = 0; k < 3; ++k)
                if (watched == txtTitle[std::size_t(k)] || watched == txtSelNo[std::size_t(k)])
                    return true;
            if (watched == txtHyoTitle)
                return true;
        }
    } else if (event->type() == QEvent::FocusOut && ui::leftForReading(*event, {cmdCancel})) {
        // A count left for another window, or for ｷｬﾝｾﾙ which takes nothing,
        // is not read; OK and 次へ＞ read every count again.
        for (int k = 0; k < 3; ++k)
            if (watched == txtCount[std::size_t(k)] && txtCount[std::size_t(k)]->isEnabled())
                (void)countLeft(k);
    }
    return QDialog::eventFilter(watched, event);
}

// Checks first and writes last: table title, its uniqueness, the counts, then each item title. A
// refusal at any of these shows a message and returns false with Suchisiki::Cur as it was, so the
// dialog can stay open for a correction.
bool frmSusiki::store()
{
    const QString caption = windowTitle();
    // Ends cell editing before anything is read, so that a title still being typed counts too.
    for (Grid* g : ssItems)
        g->setEditMode(false);
    const QString title = vb::Trim(txtHyoTitle->text());
    if (title.isEmpty()) {
        MsgBox(QStringLiteral("表タイトルを入力して下さい。"), vbCritical, caption);
        txtHyoTitle->setFocus();
        return false;
    }
    qint32 other = -1;
    const qint32 rc = JKTEditCom::FindSusikiByTitle(
        JKTEditCom::CurCorvanFol + QStringLiteral("/Tan.jkd"), other, title);
    if (rc != 0) {
        // Without the database the title cannot be shown to be unique.
        MsgBox(QStringLiteral("表タイトルを確認できませんでした\r\n\r\nｴﾗｰ番号 = ") +
                   QString::number(rc) + u'(' + JktUiKit::errorText(rc) + u')',
               vbCritical, caption);
        return false;
    }
    // A table being modified finds itself under its own title. With kno 7, a find of 7 passes and
    // a find of 9 is a duplicate.
    if (other > 0 && other != Suchisiki::Cur.kno) {
        MsgBox(QStringLiteral("表タイトルは既にあります。"), vbCritical, caption);
        txtHyoTitle->setFocus();
        return false;
    }
    // Without a header the loops below start at 1 and leave the disabled header group unchecked.
    const bool ari = optHeaderAri->isChecked();
    // This also brings each grid to the number of rows in its count box, so the title lists
    // collected next are as long as the counts stored with them.
    for (int k = ari ? 0 : 1; k < 3; ++k)
        if (!countLeft(k))
            return false;
    // Every item needs its title.
    std::array<QStringList, 3> titles;
    for (int k = ari ? 0 : 1; k < 3; ++k) {
        Grid* grid = ssItems[std::size_t(k)];
        for (int r = 1; r <= grid->maxRows(); ++r) {
            // A title of blanks alone is trimmed to nothing and refused like an empty one.
            const QString text = vb::Trim(grid->text(1, r));
            if (text.isEmpty()) {
                MsgBox(QStringLiteral("タイトルが未入力です。"), vbCritical, caption);
                grid->setFocus();
                grid->setActiveCell(1, r);
                return false;
            }
            titles[std::size_t(k)] << text;
        }
    }
    // From here on nothing can be refused, so Cur is not left half written.
    Suchisiki::SusikiTable& t = Suchisiki::Cur;
    t.daiBunrui = vb::Trim(lblBunrui[0]->text());
    t.chuBunrui = vb::Trim(lblBunrui[1]->text());
    t.syoBunrui = vb::Trim(lblBunrui[2]->text());
    t.saiBunrui = vb::Trim(lblBunrui[3]->text());
    t.title = title;
    t.hasHeader = ari;
    // No header is stored as one item with one empty title, which keeps the length of the list
    // equal to the count.
    t.headerCount = ari ? txtCount[0]->text().toInt() : 1;
    t.headerSelNo = ari ? txtSelNo[0]->text() : QString();
    t.headerTitles = ari ? titles[0] : QStringList(1);
    t.rowTitle = txtTitle[1]->text();
    t.rowCount = txtCount[1]->text().toInt();
    t.rowSelNo = txtSelNo[1]->text();
    t.rowTitles = titles[1];
    t.columnTitle = vb::Trim(txtTitle[2]->text());
    t.columnCount = txtCount[2]->text().toInt();
    t.columnSelNo = txtSelNo[2]->text();
    t.columnTitles = titles[2];
    // The cells within both the old and the new counts keep their formulas.
    t.resizeCells();
    // t has the new counts by now and loaded_ the old ones. Going from 5 rows and 3 columns to 4
    // and 6 copies rows 1 to 4 of columns 1 to 3; row 5 is dropped and columns 4 to 6 stay as
    // resizeCells() left them.
    const qint32 pages = std::min(t.pageCount(), loaded_.pageCount());
    const qint32 rows = std::min(t.rowCount, loaded_.rowCount);
    const qint32 cols = std::min(t.columnCount, loaded_.columnCount);
    for (qint32 p = 1; p <= pages; ++p)
        for (qint32 r = 1; r <= rows; ++r)
            for (qint32 c = 1; c <= cols; ++c)
                t.setCell(r, c, p, loaded_.cell(r, c, p));
    return true;
}

// Stores without asking and even when nothing was changed. A refusal in store() keeps the dialog
// open.
void frmSusiki::cmdNext_Click()
{
    if (!store())
        return;
    status_ = 1;
    accept();
}

// Unchanged data or the answer No closes with -1, so the caller saves nothing. Cancel, or a
// refusal in store(), returns to the dialog; only Yes with a successful store() gives 0.
void frmSusiki::cmdOK_Click()
{
    // Must come before the look at Changed, as an edit still open in a cell may not have been
    // reported yet.
    for (Grid* g : ssItems)
        g->setEditMode(false);
    if (!Suchisiki::Changed) {
        status_ = -1;
        accept();
        return;
    }
    const int answer =
        MsgBox(QStringLiteral("データを保存しますか"), vbYesNoCancel | vbQuestion, windowTitle());
    if (answer == vbCancel)
        return;
    if (answer == vbNo) {
        status_ = -1;
        accept();
        return;
    }
    if (!store())
        return;
    status_ = 0;
    accept();
}

// Asks only when something was changed; any answer but OK keeps the dialog open.
void frmSusiki::cmdCancel_Click()
{
    for (Grid* g : ssItems)
        g->setEditMode(false);
    if (Suchisiki::Changed &&
        MsgBox(QStringLiteral("データが保存されていません\r\n終了してよろしいですか？"),
               vbOKCancel | vbExclamation, QStringLiteral("数値式表")) != vbOK)
        return;
    status_ = -1;
    // The base class is named because a plain reject() would come back here through the override
    // and never end.
    QDialog::reject();
}

// Esc and closing the window arrive here, so they ask the same question as the button.
void frmSusiki::reject()
{
    cmdCancel_Click();
}
