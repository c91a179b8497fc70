/*
 * Lets the user open a second price file, browse its groups in a tree, select rows and merge them
 * into the database behind KSTanDB. TanMode decides throughout between basic prices (0) and
 * construction prices (any other value): the file filter, the tables read, the list layout and the
 * merge. formLoad must run with TanMode and cdhdr set, chooseSource then opens the source,
 * nodeClick fills the list from it, and cmdOK_Click merges the selected rows and closes. The
 * window owns the source in source_, while list_ only points at it, so closeSource must detach the
 * two together. RtStatus is 1 after closing only when a merge handled at least one price.
 */
#include "pricelib/ui/frmVrkExploreMg.h"

#include "platform/db/Database.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/DelayedProgress.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridRange.h"
#include "platform/ui/GridWidth.h"
#include "platform/ui/KeyedTree.h"
#include "platform/ui/PathLabel.h"
#include "platform/ui/Pickers.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "pricelib/core/TanDbContents.h"
#include "pricelib/ui/ExploreMerge.h"
#include "pricelib/ui/frmVrkCodeNyuryoku.h"
#include "pricelib/ui/frmVrkExplore.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString Title = QStringLiteral("併合単価選択");
const QString FileCaption = QStringLiteral("単価ファイル名：");
const QString NotPriceData = QStringLiteral("このファイルは単価データでは有りません");

// Cuts the text at its first bracket and trims the rest, so "A0001 (x)" gives "A0001"; text
// without a bracket comes back whole, trimmed.
QString nodeCode(const QString& text)
{
    const qsizetype open = text.indexOf(u'(');
    return (open < 0 ? text : text.left(open)).trimmed();
}

} // namespace

frmVrkExploreMg::frmVrkExploreMg(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmVrkExploreMg"));
    setWindowTitle(Title);
    baseCaption_ = Title;
    ui::setWindowChrome(this, {.controlBox = false, .sizable = true});
    ui::setMinimumSizeTwips(this, 10000, 6000);
    ui::resizeTwips(this, 10800, 6600);

    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    tvw = new ui::KeyedTree(splitter);
    tvw->setObjectName(QStringLiteral("tvw"));
    tvw->setHeaderHidden(true);
    tvw->setImages(frmVrkExplore::pictures());
    // A double click is answered by nodeDoubleClick, which adds the children and expands the node
    // itself; the tree's own toggling would interfere with that.
    tvw->setExpandsOnDoubleClick(false);
    ss = new Grid(splitter);
    ss->setObjectName(QStringLiteral("ss"));
    // Several rows can be selected at once, and MergeSelected takes them all.
    ss->setOperationMode(Grid::OperationMode::ExtendedSelect);
    ss->setRowHeadersVisible(false);
    ss->setBandColors(Qt::white, QColor(200, 255, 200));
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ui::twipsToPixels(3000, ui::logicalDpiX(this)), 600});
    layout->addWidget(splitter, 1);

    auto* bottom = new QHBoxLayout;
    auto* fileFrame = new QGroupBox(QStringLiteral("併合対象ファイル"), this);
    auto* fileLayout = new QHBoxLayout(fileFrame);
    lblFile = new ui::PathLabel(fileFrame);
    lblFile->setText(FileCaption);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setMinimumWidth(300);
    cmdBrowse = new QPushButton(QStringLiteral("参照"), fileFrame);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setAutoDefault(false);
    fileLayout->addWidget(lblFile, 1);
    fileLayout->addWidget(cmdBrowse);
    bottom->addWidget(fileFrame, 1);
    auto* typeFrame = new QGroupBox(QStringLiteral("同じデータの時の処理"), this);
    auto* typeLayout = new QHBoxLayout(typeFrame);
    optOverwrite = new QRadioButton(QStringLiteral("上書きする"), typeFrame);
    optOverwrite->setObjectName(QStringLiteral("optType0"));
    optKeep = new QRadioButton(QStringLiteral("上書きしない"), typeFrame);
    optKeep->setObjectName(QStringLiteral("optType1"));
    // The two radio buttons share a parent and so exclude each other; the merge reads only
    // optOverwrite, and unchecked means existing prices are kept.
    optOverwrite->setChecked(true);
    typeLayout->addWidget(optOverwrite);
    typeLayout->addWidget(optKeep);
    bottom->addWidget(typeFrame);
    auto* buttons = new QVBoxLayout;
    cmdAllSel = new QPushButton(QStringLiteral("全選択"), this);
    cmdAllSel->setObjectName(QStringLiteral("cmdAllSel"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdAllSel, cmdOK, cmdCancel}) {
        // An auto-default button in a Qt dialog reacts to Enter; with this off, Enter elsewhere in
        // the window does not start a merge.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    bottom->addLayout(buttons);
    layout->addLayout(bottom);
    openWide(splitter);

    connect(cmdBrowse, &QPushButton::clicked, this, &frmVrkExploreMg::cmdBrowse_Click);
    connect(cmdAllSel, &QPushButton::clicked, this, &frmVrkExploreMg::cmdAllSel_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmVrkExploreMg::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmVrkExploreMg::cmdCancel_Click);
    connect(tvw, &ui::KeyedTree::nodeClicked, this, &frmVrkExploreMg::nodeClick);
    connect(tvw, &ui::KeyedTree::nodeDoubleClicked, this, &frmVrkExploreMg::nodeDoubleClick);
    connect(ss, &Grid::columnsFitted, this, &frmVrkExploreMg::showWholeList);
}

frmVrkExploreMg::~frmVrkExploreMg() = default;

void frmVrkExploreMg::openWide(QSplitter* splitter)
{
    // The list of construction prices is the wider: with its columns at
    // their opening widths, 単価 and 合計 show beside the tree without a
    // scroll, within the screen.
    const QList<double> widths = ExploreController::widths(2);
    // Grid columns count from 1 and the width list from 0, hence the col - 1 below.
    ss->setMaxCols(int(widths.size()));
    for (int col = 1; col <= int(widths.size()); ++col)
        ss->setColWidth(col, widths[col - 1]);
    const int tree = splitter->sizes().value(0);
    const int list = ui::widthShowingAllColumns(*ss);
    const QMargins margins = layout()->contentsMargins();
    int wanted = tree + splitter->handleWidth() + list + margins.left() + margins.right();
    // resize() sets the width without the window frame, so the frame is taken off the screen's
    // width first: a 1366 pixel screen and a 16 pixel frame allow 1350.
    if (const QScreen* screen = this->screen())
        wanted = std::min(wanted, screen->availableGeometry().width() -
                                      (frameGeometry().width() - width()));
    if (wanted > width())
        resize(wanted, height());
    // The list takes whatever the tree leaves, though it never asks for less than its columns
    // need: with a tree of 200, a list of 650 and a window of 900 it is given 700.
    splitter->setSizes({tree, std::max(list, width() - tree)});
}

// Prepares the window for each showing, as the same object is shown again. RtStatus is cleared so
// that an earlier merge is not reported twice, and the title is built from baseCaption_ so that
// the suffix does not pile up.
void frmVrkExploreMg::formLoad()
{
    RtStatus = 0;
    setWindowTitle(baseCaption_ +
                   (TanMode == 0 ? QStringLiteral("(基礎単価)") : QStringLiteral("(施工単価)")));
    InitControl();
}

void frmVrkExploreMg::showWholeList()
{
    // A list fitted to longer names and 規格 than the opening widths allow
    // would put 単価 and 合計 beyond the grid's edge: the window grows, as far
    // as its screen lets it, and stays on the screen.
    const int missing = ui::widthShowingAllColumns(*ss) - ss->width();
    const QScreen* screen = this->screen();
    if (missing <= 0 || !screen || isMaximized())
        return;
    const QRect area = screen->availableGeometry();
    const int frame = frameGeometry().width() - width();
    // The splitter's stretch goes to the list, so widening the window by the missing pixels widens
    // the grid by them.
    const int wider = std::min(width() + missing, area.width() - frame);
    if (wider <= width())
        return;
    resize(wider, height());
    // Growing keeps the left edge in place, so the right edge may pass the screen: ending 80
    // pixels beyond it moves the window 80 to the left, but not past the screen's left edge.
    const int overhang = frameGeometry().right() - area.right();
    if (overhang > 0)
        move(std::max(area.left(), pos().x() - overhang), pos().y());
}

// Returns the window to the state with no source: empty list, fresh tree, tree and OK disabled
// until chooseSource succeeds. Replacing list_ also drops its CurKey, and restarting nodeSeq_ is
// possible because clearNodes removes the nodes that used the old numbers.
void frmVrkExploreMg::InitControl()
{
    closeSource();
    lblFile->setText(FileCaption);
    tvw->setEnabled(false);
    cmdOK->setEnabled(false);
    nodeSeq_ = 0;
    list_ = ExploreController();
    list_.TanMode = TanMode == 0 ? 0 : 3;
    list_.cdhdr = cdhdr;
    list_.ListKind = TanMode == 0 ? 1 : 2;
    list_.listErrors = {QStringLiteral("基礎単価の表示失敗しました"), QStringLiteral("失敗"), true};
    frmVrkExplore::fillGridFrom(*ss, list_);
    tvw->clearNodes();
    for (const ExploreController::TreeNode& node : list_.initialTree()) {
        const bool root = node.parentKey.isEmpty();
        QTreeWidgetItem* item = tvw->addNode(
            node.parentKey, ui::KeyedTree::Relation::Child, node.key, node.text,
            root ? QStringLiteral("Find") : QStringLiteral("CloseG"),
            root ? QStringLiteral("Find") : QStringLiteral("OpenG"));
        // The tag records whether a letter's unit nodes have been added; nodeDoubleClick acts on
        // "$0" and changes it to "$1".
        if (item)
            ui::KeyedTree::setTag(item, node.tag);
    }
    if (QTreeWidgetItem* root = tvw->node(QStringLiteral("$ROOT")))
        root->setExpanded(true);
}

// Clears the list's plain pointers before the database they point at is destroyed. It can be
// called with no source open.
void frmVrkExploreMg::closeSource()
{
    list_.db0 = nullptr;
    list_.db1 = nullptr;
    source_.reset();
    sourcePath_.clear();
}

void frmVrkExploreMg::cmdBrowse_Click()
{
    tvw->setEnabled(false);
    cmdOK->setEnabled(false);
    const QString path = ui::openFileName(
        this, QStringLiteral("併合対象ﾌｧｲﾙを開く"),
        TanMode == 0 ? QStringLiteral("基礎単価 (*.ktd)|*.ktd|")
                     : QStringLiteral("施工単価 (*.std)|*.std|"));
    // Nothing chosen: the label still names the file open before, but
    // nothing merges until a file is chosen again.
    if (path.isEmpty())
        return;
    chooseSource(path);
}

// The old source is closed before the new path is examined, so a refused file leaves nothing open
// and OK disabled. The tree and OK are enabled only after openSource has succeeded.
void frmVrkExploreMg::chooseSource(const QString& path)
{
    tvw->setEnabled(false);
    cmdOK->setEnabled(false);
    closeSource();
    if (path.isEmpty()) {
        lblFile->setText(FileCaption);
        list_.CurKey.clear();
        if (QTreeWidgetItem* root = tvw->node(QStringLiteral("$ROOT")))
            tvw->selectNode(root);
        return;
    }
    // The destination itself cannot be the source; without an open destination there is nothing to
    // compare with.
    if (KSTanDB && ExploreMerge::sameFile(path, KSTanDB->path())) {
        MsgBox(QStringLiteral("表示中の単価は併合元に指定できません"), vbCritical, Title);
        lblFile->setText(FileCaption);
        return;
    }
    lblFile->setText(FileCaption + path);
    if (!openSource(path)) {
        lblFile->setText(FileCaption);
        return;
    }
    tvw->setEnabled(true);
    cmdOK->setEnabled(true);
    // nodeClick ignores a click on the key already shown. Forgetting that key lets the same group
    // be read again from the new file.
    list_.CurKey.clear();
    if (QTreeWidgetItem* root = tvw->node(QStringLiteral("$ROOT")))
        tvw->selectNode(root);
}

db::Reads frmVrkExploreMg::sourceReads() const
{
    // What the list shows of the source, and every column the merge copies
    // into the destination's table (a source made before 使用フラグ existed
    // gives 0 for it).
    db::Reads reads =
        TanMode == 0 ? db::Reads{TanDbContents::kisotanTable()}
                     : db::Reads{TanDbContents::sekouHeaderTable(), TanDbContents::sekouRowTable()};
    if (!KSTanDB)
        return reads;
    // Widens each table's base columns by those the destination has beyond them: a base of A and B
    // with a destination of A, B and C adds C. A table whose fields cannot be obtained keeps its
    // base columns.
    for (db::ReadTable& table : reads) {
        const auto fields = KSTanDB->fields(table.name);
        if (!fields)
            continue;
        for (const db::Field& field : *fields) {
            const bool listed =
                std::any_of(table.columns.cbegin(), table.columns.cend(),
                            [&field](const db::ReadColumn& c) { return c.name == field.name; });
            if (!listed)
                table.columns.append({field.name, TanDbContents::fieldBytes(field.name)});
        }
    }
    return reads;
}

bool frmVrkExploreMg::openSource(const QString& path)
{
    // The source may come from anywhere and is only read: it is opened as a
    // file from outside, checked whole, and its views and triggers never run,
    // so neither its rows nor its schema change and nothing it declares runs
    // over the destination's data. A table it lacks, a view in a table's
    // place, a column the merge reads that it lacks or a value longer than
    // its field refuses the file before any row is read.
    const db::Reads reads = sourceReads();
    auto opened = db::Database::openUntrusted(path, QStringLiteral(";pwd=") + DBPass, reads);
    // The remembered password is tried first and the user is asked only once, when it is rejected.
    // The password entered stays in DBPass for the next file; a second failure of any sort ends in
    // the general refusal below.
    if (!opened && opened.error().number == db::InvalidPassword) {
        MsgBox(opened.error().text, vbCritical, Title);
        frmVrkPassWdInp password(this);
        password.exec();
        if (password.RtStatus != 1) {
            MsgBox(NotPriceData, vbCritical, Title);
            return false;
        }
        DBPass = password.PassWord;
        opened = db::Database::openUntrusted(path, QStringLiteral(";pwd=") + DBPass, reads);
    }
    if (!opened) {
        MsgBox(NotPriceData + QStringLiteral("\n\n") + opened.error().text, vbCritical, Title);
        return false;
    }
    source_ = std::make_unique<db::Database>(std::move(*opened));
    sourcePath_ = path;
    // Just one of the two pointers is set, according to TanMode. They stay valid until closeSource
    // because source_ holds the database on the heap.
    list_.db0 = TanMode == 0 ? source_.get() : nullptr;
    list_.db1 = TanMode == 0 ? nullptr : source_.get();
    return true;
}

// Loads the clicked group into the list. Only keys beginning with "$" are groups; when
// list_.NodeClick returns false the grid keeps its rows.
void frmVrkExploreMg::nodeClick(QTreeWidgetItem* node)
{
    if (!node)
        return;
    const QString key = ui::KeyedTree::key(node);
    if (key == list_.CurKey)
        return;
    // A unit-price node under a letter leaves the list as it is.
    if (!key.startsWith(u'$'))
        return;
    {
        ui::BusyScope busy;
        if (list_.NodeClick(key, node->text(0))) {
            // With no rows, the list kind goes back to this mode's own, so the empty grid still
            // gets the matching columns.
            if (list_.ListData.empty())
                list_.ListKind = TanMode == 0 ? 1 : 2;
            frmVrkExplore::fillGridFrom(*ss, list_);
            const int columns = list_.columnCount();
            if (list_.ListCnt() > 0) {
                const int rows = list_.ListCnt();
                // Ranges are column, row, column, row: column 6 is centred, and column 7 to the
                // last are right-aligned in blue. The row count must be at least 1, hence the
                // check above.
                ss->setAlignment({6, 1, 6, rows}, Qt::AlignCenter);
                ss->setAlignment({7, 1, columns, rows}, Qt::AlignRight | Qt::AlignVCenter);
                ss->setForeColor({7, 1, columns, rows}, Qt::blue);
            }
        }
    }
    ss->setFocus();
    ss->clearSelection();
    if (list_.ListCnt() > 0) {
        ss->setActiveCell(1, 1);
        // The first row starts out selected, so pressing OK straight away merges that one price.
        ss->selectBlock(1, 1, list_.columnCount(), 1);
    }
}

// Adds the unit-price nodes under a letter the first time it is double-clicked, for construction
// prices only.
void frmVrkExploreMg::nodeDoubleClick(QTreeWidgetItem* node)
{
    if (!node || TanMode == 0)
        return;
    const QString key = ui::KeyedTree::key(node);
    // The length test makes the string comparison cover just "$A" to "$P" and keeps out "$ROOT".
    // The tag test stops a second double click from adding the children again.
    if (key.size() != 2 || key < u"$A" || key > u"$P" || ui::KeyedTree::tag(node) != u"$0")
        return;
    for (const QString& text : list_.unitNodeTexts(true)) {
        ++nodeSeq_;
        // The first node gets "KEY0000001". The running number keeps keys unique across letters,
        // and the missing "$" makes nodeClick pass over these nodes.
        const QString newKey =
            QStringLiteral("KEY") + QStringLiteral("%1").arg(nodeSeq_, 7, 10, QLatin1Char('0'));
        if (QTreeWidgetItem* item = tvw->addNode(node, ui::KeyedTree::Relation::Child, newKey, text,
                                                 QStringLiteral("Close"), QStringLiteral("Open")))
            ui::KeyedTree::setTag(item, QStringLiteral("$0"));
    }
    // Set even when no texts were found, so the letter counts as filled either way.
    ui::KeyedTree::setTag(node, QStringLiteral("$1"));
    node->setExpanded(true);
}

void frmVrkExploreMg::cmdAllSel_Click()
{
    if (list_.ListCnt() > 0)
        ss->selectBlock(1, 1, list_.columnCount(), list_.ListCnt());
}

// Merges the selected rows' codes and returns the number handled, 0 when there was nothing to
// merge, or -1 after a failure it has already reported. Repeated codes are passed on once, in the
// order of their first row.
int frmVrkExploreMg::MergeSelected()
{
    QStringList codes;
    for (int row : ss->selectedRows()) {
        const QString code = nodeCode(list_.cell(row, 2));
        if (!code.isEmpty() && !codes.contains(code))
            codes.append(code);
    }
    if (codes.isEmpty() || !KSTanDB || !source_)
        return 0;
    ui::DelayedProgress progress(this, Title, Title, int(codes.size()));
    QString msg;
    const int handled = ExploreMerge::MergeSelected(
        *KSTanDB, *source_, TanMode == 0 ? 0 : 3, codes, optOverwrite->isChecked(), msg,
        [&](int done) {
            progress.setValue(done);
            // Lets the progress window repaint during the merge, while user input is held back so
            // that no click can close the window or change the source midway.
            if (progress.dialog())
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    if (handled < 0) {
        MsgBox(QStringLiteral("併合失敗しました") + QStringLiteral("\n") + msg, vbExclamation,
               windowTitle());
        return -1;
    }
    // Only a merge that did not fail sets DefCode, to the first code selected.
    DefCode = codes.front();
    return handled;
}

void frmVrkExploreMg::cmdOK_Click()
{
    int handled = 0;
    {
        ui::BusyScope busy({this});
        handled = MergeSelected();
    }
    // A result of -1 matches neither branch, as MergeSelected has already shown its message. The
    // window closes after every outcome.
    if (handled > 0) {
        RtStatus = 1;
        MsgBox(QString::number(handled) + QStringLiteral("件 併合完了しました"), vbInformation,
               windowTitle());
    } else if (handled == 0) {
        MsgBox(QStringLiteral("併合失敗しました"), vbExclamation, windowTitle());
    }
    // Tells queryUnload to leave RtStatus as set above; it is lowered again afterwards so that a
    // later cancel of the same window resets the status.
    closingByOk_ = true;
    close();
    closingByOk_ = false;
}

void frmVrkExploreMg::cmdCancel_Click()
{
    close();
}

// Esc and the close box end here as キャンセル does; neither ever merges.
bool frmVrkExploreMg::queryUnload()
{
    if (!closingByOk_)
        RtStatus = 0;
    // The window object outlives its closing, so the source file is released here instead of
    // staying open until the next showing.
    closeSource();
    return true;
}
