/*
 * Lets the user walk a four-level classification and pick either one of its nodes or a table filed
 * under it, as exetype decides. A selection in one level list reloads the lists below it and then
 * the table list, always from the path down to the current level curLevel_. Text searches run over
 * the classification and over the tables, each continuing from its own remembered position; a code
 * search finds a table directly. cmdOK_Click checks the choice, fills the outputs and sets
 * closing_, without which queryUnload refuses to close. The input members must be set before the
 * dialog is shown, because formLoad reads them.
 */
#include "conditional/ui/frmJktHyoSel.h"

#include "base/ui/CCText.h"
#include "base/ui/HistoryBox.h"
#include "conditional/ui/JktUiKit.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTables.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/BoxWidth.h"
#include "platform/ui/BusyScope.h"
#include "platform/ui/WindowPlacement.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// [Quillet] MAINWindowSize: the table editor's main window opens the
// selector where it stands.
constexpr int PlacementKind = 1;

QPushButton* button(QWidget* parent, const QString& caption, const QString& name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Keeps Enter elsewhere in the dialog from pressing a button that happens to be the automatic
    // default.
    b->setAutoDefault(false);
    return b;
}

// A search button beside the table list as narrow as its caption allows, so
// the list keeps the room.
QPushButton* compact(QPushButton* b)
{
    // The limit is the caption's width in the button's font plus 28 pixels for the edges: a
    // caption 40 pixels wide gives at most 68.
    b->setMaximumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 28);
    return b;
}

HistoryBox* historyCombo(QWidget* parent, const QString& name)
{
    auto* c = JktUiKit::searchBox(parent, name);
    c->setMinimumContentsLength(16);
    // The width follows the minimum contents length, not the longest remembered word, so a long
    // history entry cannot stretch the row.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

QString modeWord(qint32 mode)
{
    switch (mode) {
    case 1:
        return QStringLiteral("工種分類");
    case 3:
        return QStringLiteral("数値式表");
    // Mode 2 lands here, and so does any value other than 1 and 3.
    default:
        return QStringLiteral("条件単価");
    }
}

} // namespace

frmJktHyoSel::frmJktHyoSel(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("frmJktHyoSel"));
    setWindowTitle(QStringLiteral("条件単価選択"));
    setWindowIcon(QIcon(QStringLiteral(":/conditional/JktHyoSel.svg")));
    setSizeGripEnabled(true);

    const char* levelCaptions[] = {"大分類", "中分類", "小分類", "細分類"};
    auto* levels = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        lblBunrui[size_t(i)] = new QLabel(QString::fromUtf8(levelCaptions[i]), this);
        auto* list = new QListWidget(this);
        list->setObjectName(QStringLiteral("lstBunrui%1").arg(i));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        // Mouse events of a scrolling list arrive at its viewport, so a filter on the list itself
        // would miss the clicks that eventFilter needs.
        list->viewport()->installEventFilter(this);
        lstBunrui[size_t(i)] = list;
        levels->addWidget(lblBunrui[size_t(i)], 0, i);
        levels->addWidget(list, 1, i);
        levels->setColumnStretch(i, 1);
        connect(list, &QListWidget::itemSelectionChanged, this, [this, i] {
            // The signal also comes when a selection is emptied, for instance by a reload; only a
            // real selection may move the current level.
            if (!lstBunrui[size_t(i)]->selectedItems().isEmpty())
                lstBunrui_Selected(i);
        });
    }

    cmdHS = new QToolButton(this);
    cmdHS->setObjectName(QStringLiteral("cmdHS"));
    cmdHS->setCheckable(true);
    cmdHS->setIcon(QIcon(QStringLiteral(":/conditional/cmdHS.svg")));
    cmdHS->setToolTip(QStringLiteral("横スクロール"));
    connect(cmdHS, &QToolButton::clicked, this, [this] {
        // wide_ is kept as a member because later reloads of the lists pass it on to
        // LoadBunruiLists, so the chosen scrolling outlives the entries.
        wide_ = !wide_;
        for (QListWidget* l : lstBunrui)
            JKTKosyuList::SetListHExtent(*l, wide_);
    });
    cboMojiKB = historyCombo(this, QStringLiteral("cboMojiKB"));
    const char* searchCaptions[] = {"検索", "次", "前"};
    auto* picCmdKB = new QHBoxLayout;
    picCmdKB->addStretch();
    picCmdKB->addWidget(cmdHS);
    picCmdKB->addWidget(new QLabel(QStringLiteral("文字"), this));
    picCmdKB->addWidget(cboMojiKB);
    connect(cboMojiKB, &HistoryBox::left, this,
            [this] { (void)cboMojiKB->storeHistory(VrkDec::gKosWordTbl.Item); });
    for (int i = 0; i < 3; ++i) {
        cmdMojiSearchKB[size_t(i)] = button(this, QString::fromUtf8(searchCaptions[i]),
                                            QStringLiteral("cmdMojiSearchKB%1").arg(i));
        connect(cmdMojiSearchKB[size_t(i)], &QPushButton::clicked, this,
                [this, i] { cmdMojiSearchKB_Click(i); });
        picCmdKB->addWidget(cmdMojiSearchKB[size_t(i)]);
    }

    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblSelKosyuMei = new QLabel(this);
    lblSelKosyuMei->setObjectName(QStringLiteral("lblSelKosyuMei"));
    // Never shown by this class, yet listTables keeps writing the joined path of the current
    // selection into it.
    lblSelKosyuMei->hide();

    picH = new QFrame(this);
    picH->setObjectName(QStringLiteral("picH"));
    picH->setFrameShape(QFrame::StyledPanel);
    lblHyoName = new QLabel(picH);
    lstJKT = new QListWidget(picH);
    lstJKT->setObjectName(QStringLiteral("lstJKT"));
    lstJKT->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(lstJKT, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { jktPos_ = item->data(Qt::UserRole).toInt(); });
    // A double click is the same as 選択 and passes the same checks.
    connect(lstJKT, &QListWidget::itemDoubleClicked, this, [this] { cmdOK_Click(0); });

    picCmdH = new QWidget(picH);
    lblCode = new QLabel(QStringLiteral("コード"), picCmdH);
    txtTaiouCode = new QLineEdit(picCmdH);
    txtTaiouCode->setObjectName(QStringLiteral("txtTaiouCode"));
    txtTaiouCode->installEventFilter(this);
    JktUiKit::forceLetterCase(txtTaiouCode, true);
    auto* hook = new CCText(this);
    hook->Hook(txtTaiouCode);
    hook->MaxLength(20);
    hook->SelectText(true);
    hook->EnterKey(false);
    cmdCodeSearch =
        compact(button(picCmdH, QStringLiteral("検索"), QStringLiteral("cmdCodeSearch")));
    connect(cmdCodeSearch, &QPushButton::clicked, this, &frmJktHyoSel::cmdCodeSearch_Click);
    cboMojiH = historyCombo(picCmdH, QStringLiteral("cboMojiH"));
    // Overrides the 16 characters set by historyCombo, since this box shares its row with three
    // buttons beside the table list.
    cboMojiH->setMinimumContentsLength(8);
    connect(cboMojiH, &HistoryBox::left, this,
            [this] { (void)cboMojiH->storeHistory(VrkDec::gJKTWordTbl.Item); });
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(lblCode);
    // All 20 bytes of a code show, in half-width letters or full-width ones.
    txtTaiouCode->setFixedWidth(std::max(ui::boxWidthFor(txtTaiouCode, QString(20, u'W')),
                                         ui::boxWidthFor(txtTaiouCode, QString(10, u'Ｗ'))));
    codeRow->addWidget(txtTaiouCode, 1);
    codeRow->addWidget(cmdCodeSearch);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(new QLabel(QStringLiteral("文字"), picCmdH));
    textRow->addWidget(cboMojiH, 1);
    for (int i = 0; i < 3; ++i) {
        cmdMojiSearchH[size_t(i)] = compact(button(picCmdH, QString::fromUtf8(searchCaptions[i]),
                                                   QStringLiteral("cmdMojiSearchH%1").arg(i)));
        connect(cmdMojiSearchH[size_t(i)], &QPushButton::clicked, this,
                [this, i] { cmdMojiSearchH_Click(i); });
        textRow->addWidget(cmdMojiSearchH[size_t(i)]);
    }
    auto* cmdH = new QVBoxLayout(picCmdH);
    cmdH->setContentsMargins(0, 0, 0, 0);
    cmdH->addLayout(codeRow);
    cmdH->addLayout(textRow);
    cmdH->addStretch();

    cmdOK[0] = button(picH, QStringLiteral("選択"), QStringLiteral("cmdOK0"));
    cmdOK[1] = button(picH, QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("cmdOK1"));
    // i is captured by value, so each button keeps its own index: 0 for 選択, 1 for ｷｬﾝｾﾙ.
    for (int i = 0; i < 2; ++i)
        connect(cmdOK[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOK_Click(i); });
    auto* okColumn = new QVBoxLayout;
    okColumn->addWidget(cmdOK[0]);
    okColumn->addWidget(cmdOK[1]);
    okColumn->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(picCmdH);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(right);
    bottom->addLayout(okColumn);
    auto* panel = new QGridLayout(picH);
    panel->addWidget(lblHyoName, 0, 0);
    panel->addWidget(lstJKT, 1, 0);
    panel->addLayout(bottom, 1, 1);
    // The table list takes the room; the search bar and the buttons keep
    // their own width on its right.
    panel->setColumnStretch(0, 3);
    panel->setColumnStretch(1, 0);
    picCmdH->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);

    auto* top = new QVBoxLayout(this);
    top->addLayout(levels, 3);
    top->addLayout(picCmdKB);
    top->addWidget(lblMsg);
    top->addWidget(picH, 2);
    top->addWidget(lblSelKosyuMei);

    ui::resizeTwips(this, 11220, 7200);
}

frmJktHyoSel::~frmJktHyoSel() = default;

// The list bundle needs a non-const dialog pointer, so const is cast away here and the method
// itself can stay const. Every call builds a fresh bundle over the same four list widgets.
JKTKosyuList::BunruiLists frmJktHyoSel::lists() const
{
    return {const_cast<frmJktHyoSel*>(this), lstBunrui};
}

void frmJktHyoSel::formLoad()
{
    // While loading_ is set, lstBunrui_Selected returns at once, so filling the lists cannot
    // trigger reloads halfway through. It is cleared again before the initial path is selected, so
    // that those selections are handled like the user's own.
    loading_ = true;
    // Starts as cancel, so a dialog that never gets past the checks of cmdOK_Click reports 2.
    status_ = 2;
    closing_ = false;
    curLevel_ = -1;
    kbOrder_ = kbLevel_ = -1;
    jktPos_ = -1;
    // The kind of table the search starts with: 2 in mode 3, otherwise 1. cmdMojiSearchH_Click
    // falls back on the same rule.
    jktKind_ = exetype == 3 ? 2 : 1;
    const QString word = modeWord(exetype);
    setWindowTitle(word + QStringLiteral("選択"));
    lblMsg->setText(word + QStringLiteral("を選択してください"));
    lblHyoName->setText(word);
    if (exetype == 1) {
        // Mode 1 picks a classification node, so everything about tables goes. picH itself has to
        // stay visible, because 選択 and ｷｬﾝｾﾙ are its children; it only loses its frame.
        lblHyoName->hide();
        lstJKT->hide();
        picCmdH->hide();
        picH->setFrameShape(QFrame::NoFrame);
    } else if (exetype == 3) {
        // Numeric formula tables are not looked up by code, so only the text search stays usable
        // in mode 3.
        lblCode->setEnabled(false);
        txtTaiouCode->setEnabled(false);
        cmdCodeSearch->setEnabled(false);
    }
    setMinimumSize(minimumSizeHint());
    if (exetype == 1)
        adjustSize();
    // Comes after the size adjustments, so that they do not undo a restored size. saveOnClose
    // stores under the same kind.
    JktUiKit::restorePlacement(this, PlacementKind);

    JKTKosyuList::SetActiveBunruiColor(-1, lists());
    JKTKosyuList::paintList(*lstJKT, JKTKosyuList::JktListColor);
    {
        const ui::BusyScope busy;
        (void)JKTKosyuList::LoadBunruiLists(JktDBName, 0, {}, {}, {}, lists(), wide_);
    }
    cboMojiKB->loadHistory(VrkDec::gKosWordTbl.Item);
    cboMojiH->loadHistory(VrkDec::gJKTWordTbl.Item);
    loading_ = false;

    JKTKosyuList::SelectBunruiPath({InitDBunrui, InitTBunrui, InitSBunrui, InitABunrui}, lists());
    // The table is selected last, because the table list is filled by listTables for the path
    // selected just above. kno is the caller's number here and becomes the chosen one after OK.
    if (exetype == 2 || exetype == 3)
        JKTKosyuList::SelectByItemData(kno, *lstJKT);
}

// i counts the lists from 0 while curLevel_ counts levels from 1, so list 2 makes curLevel_ 3.
// Code that goes back to a list therefore uses curLevel_ - 1.
void frmJktHyoSel::ChangeCurrentKB(int i)
{
    curLevel_ = i + 1;
    JKTKosyuList::SetActiveBunruiColor(i, lists());
}

std::array<QString, 4> frmJktHyoSel::selectedPath() const
{
    std::array<QString, 4> path;
    // Levels below the current one stay empty even if their lists hold a selection. With curLevel_
    // 2 the path has its first two names and two empty strings; with -1 it is empty throughout.
    for (int i = 0; i < curLevel_ && i < 4; ++i)
        path[size_t(i)] = JKTKosyuList::selectedText(*lstBunrui[size_t(i)]);
    return path;
}

// Brings the joined name and the table list in line with the current level. Call it after
// ChangeCurrentKB, since the path and the list that is checked both hang on curLevel_.
void frmJktHyoSel::listTables()
{
    const std::array<QString, 4> path = selectedPath();
    JKTKosyuList::JoinBunruiName(path, *lblSelKosyuMei);
    if (exetype == 1)
        return;
    const int i = curLevel_ - 1;
    // A negative number means nothing is selected at the current level. The list is then emptied,
    // or it would still offer the tables of the previous node.
    if (i < 0 || JKTKosyuList::selectedNumber(*lstBunrui[size_t(i)]) < 0) {
        lstJKT->clear();
        return;
    }
    const ui::BusyScope busy;
    if (exetype == 3)
        (void)JKTKosyuList::LoadSusikiList(JktDBName, path, *lstJKT, windowTitle());
    else
        (void)JKTKosyuList::LoadJktList(JktDBName, path, *lstJKT, windowTitle());
}

void frmJktHyoSel::lstBunrui_Selected(int i)
{
    if (loading_)
        return;
    // The selection changed during the press, so the release that follows must not do the work
    // again: eventFilter calls lstBunrui_MouseDown only while this flag is still set.
    mouseDown_ = false;
    // The classification search continues from the entry just selected, whether the user or the
    // code selected it.
    kbOrder_ = JKTKosyuList::selectedNumber(*lstBunrui[size_t(i)]);
    kbLevel_ = i;
    // Must come before selectedPath, which stops at the current level.
    ChangeCurrentKB(i);
    const std::array<QString, 4> path = selectedPath();
    // The fourth list has none below it. For the others loading starts at the next list: a
    // selection in list 1 loads from list 2 on, with two names in the path and the third empty.
    if (i < 3) {
        const ui::BusyScope busy;
        (void)JKTKosyuList::LoadBunruiLists(JktDBName, i + 1, path[0], path[1], path[2], lists(),
                                            wide_);
    }
    listTables();
}

void frmJktHyoSel::lstBunrui_MouseDown(int i)
{
    // A click on the entry already selected changes no selection, yet makes
    // its list the current level.
    ChangeCurrentKB(i);
    listTables();
}

// Press and release are watched in pairs. The press sets mouseDown_ before the list handles it; if
// that changes the selection, lstBunrui_Selected clears the flag, and otherwise the release makes
// the list current through lstBunrui_MouseDown. The viewport events still go on to the list.
bool frmJktHyoSel::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 4; ++i) {
        if (!lstBunrui[size_t(i)] || watched != lstBunrui[size_t(i)]->viewport())
            continue;
        if (event->type() == QEvent::MouseButtonPress)
            mouseDown_ = true;
        else if (event->type() == QEvent::MouseButtonRelease && mouseDown_) {
            mouseDown_ = false;
            lstBunrui_MouseDown(i);
        }
    }
    if (watched == txtTaiouCode && txtTaiouCode) {
        if (event->type() == QEvent::FocusOut)
            txtTaiouCode->setText(txtTaiouCode->text().trimmed());
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Enter in the code box is swallowed, so it starts no search and does not reach the
            // dialog.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}

void frmJktHyoSel::cmdCodeSearch_Click()
{
    // Trimmed here as well, so a code of blanks alone counts as missing whatever the box still
    // shows.
    const QString code = txtTaiouCode->text().trimmed();
    if (code.isEmpty()) {
        MsgBox(QStringLiteral("対応コードを指定してください"), vbCritical,
               QStringLiteral("コード検索"));
        txtTaiouCode->setFocus();
        return;
    }
    (void)JKTKosyuList::SearchByCode(JktDBName, code, *lstJKT, lists());
}

void frmJktHyoSel::cmdMojiSearchKB_Click(int index)
{
    const QString text = cboMojiKB->currentText();
    if (text.isEmpty()) {
        MsgBox(QStringLiteral("文字を指定してください"), vbCritical, QStringLiteral("文字検索"));
        cboMojiKB->setFocus();
        return;
    }
    // 次 and 前 need a position to go on from; 検索 may also run with -1, when nothing has been
    // selected or found yet.
    if (index != 0 && kbOrder_ < 0) {
        MsgBox(QStringLiteral("検索が終了しました"), vbInformation, QStringLiteral("文字検索"));
        return;
    }
    // The search works on copies and they are taken over only when it returns 0, so any other
    // outcome leaves the old position for the next try. Only index 2, 前, asks for direction 2.
    qint32 order = kbOrder_;
    qint32 level = kbLevel_;
    if (JKTKosyuList::SearchBunruiText(JktDBName, text, index == 2 ? 2 : 1, order, level,
                                       lists()) == 0) {
        kbOrder_ = order;
        kbLevel_ = level;
    }
}

void frmJktHyoSel::cmdMojiSearchH_Click(int index)
{
    const QString text = cboMojiH->currentText();
    if (text.isEmpty()) {
        MsgBox(QStringLiteral("文字を指定してください"), vbCritical, QStringLiteral("文字検索"));
        cboMojiH->setFocus();
        return;
    }
    // The same rule as in the classification search, but with jktPos_, which clicks in the table
    // list and earlier hits set.
    if (index != 0 && jktPos_ < 0) {
        MsgBox(QStringLiteral("検索が終了しました"), vbInformation, QStringLiteral("文字検索"));
        return;
    }
    qint32 number = jktPos_;
    qint32 kind = jktKind_;
    if (JKTKosyuList::SearchJktText(JktDBName, text, index == 2 ? 2 : 1, number, kind,
                                    exetype == 3 ? 2 : 1, lists()) == 0) {
        JKTKosyuList::SelectByItemData(number, *lstJKT);
        jktPos_ = number;
        // A negative kind from the search is not kept; the mode's own kind replaces it, so the
        // next search starts with 1 or 2 again.
        jktKind_ = kind < 0 ? (exetype == 3 ? 2 : 1) : kind;
    }
}

void frmJktHyoSel::cmdOK_Click(int index)
{
    if (index == 0) {
        if (exetype == 2 || exetype == 3) {
            // Without a selected table the dialog stays open, and kno and HyoName keep the
            // caller's values.
            if (JKTKosyuList::selectedNumber(*lstJKT) < 0) {
                MsgBox(exetype == 2 ? QStringLiteral("条件単価を選択してください")
                                    : QStringLiteral("数値式表を選択してください"),
                       vbCritical, QStringLiteral("選択"));
                return;
            }
            kno = JKTKosyuList::selectedNumber(*lstJKT);
            HyoName = JKTKosyuList::selectedText(*lstJKT);
        } else if (curLevel_ < 1 ||
                   JKTKosyuList::selectedNumber(*lstBunrui[size_t(curLevel_ - 1)]) < 0) {
            MsgBox(QStringLiteral("工種分類を選択してください"), vbCritical,
                   QStringLiteral("選択"));
            return;
        }
    }
    status_ = index == 0 ? 1 : 2;
    selBunrui_ = selectedPath();
    // status_, the path and this flag are all set before close, because closing asks queryUnload.
    closing_ = true;
    close();
}

// Dismissing the dialog, as with Escape, takes the cancel route, so status_ and the path are set
// there too.
void frmJktHyoSel::reject()
{
    cmdOK_Click(1);
}

bool frmJktHyoSel::queryUnload()
{
    // A close that did not come through cmdOK_Click is turned down, and nothing is saved for it.
    if (!closing_)
        return false;
    saveOnClose();
    return true;
}

void frmJktHyoSel::saveOnClose()
{
    QString description;
    // A history is written to its file only when storeHistory returns true. The result of the
    // write is dropped, so a failed write does not hold up the closing.
    if (cboMojiKB->storeHistory(VrkDec::gKosWordTbl.Item))
        (void)VrkTblFileIO::TblListIO(VrkTblFileIO::ModeWrite, 13, VrkDec::gKosWordTbl,
                                      description);
    if (cboMojiH->storeHistory(VrkDec::gJKTWordTbl.Item))
        (void)VrkTblFileIO::TblListIO(VrkTblFileIO::ModeWrite, 14, VrkDec::gJKTWordTbl,
                                      description);
    JktUiKit::storePlacement(this, PlacementKind);
}
