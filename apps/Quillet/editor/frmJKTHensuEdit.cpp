/*
 * Takes one table variable from the choice of its kind to its stored values. The kind chooser
 * picks a formula table first when the kind needs one, then hands over to the editing dialog,
 * whose constructor builds just the widgets of that kind; later code tests those pointers for null
 * to know the kind. Input is checked as a box is left and again on OK, and the editing dialog
 * writes the variable once every check has passed. The options dialog changes the editing dialog's
 * copies, so they too reach the variable on OK. Picks share the editor's remembered
 * classification, and the choice grid's widths are shared by successive dialogs.
 */
#include "apps/Quillet/editor/frmJKTHensuEdit.h"

#include "apps/Quillet/editor/EditorKit.h"
#include "apps/Quillet/editor/JktEditController.h"
#include "apps/Quillet/editor/JktEditRules.h"
#include "base/ui/BoxLeaving.h"
#include "base/ui/CCText.h"
#include "base/ui/clsIME.h"
#include "conditional/core/ClsJKT.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/core/JktBuild.h"
#include "conditional/ui/JktUiKit.h"
#include "conditional/ui/frmJktHyoSel.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/StoredColWidths.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/TypedFigure.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The choice grid's two column widths as the user set them (0 where the
// program sized the column), kept for the rest of the run.
QList<double> gShikiWidths = {0, 0};
// The widths handed to the grid along with the remembered ones, for columns the user has not
// sized.
const QList<double> kShikiWidths = {38.75, 38.75};

// A kind other than the first two is worded as 数値式表. The trailing space separates the word from
// the mode word that follows it in the window title.
QString kindWord(int kind)
{
    return kind == JktHensuKind::ShikiSentaku    ? QStringLiteral("式選択 ")
           : kind == JktHensuKind::SuchiNyuryoku ? QStringLiteral("数値入力 ")
                                                 : QStringLiteral("数値式表 ");
}

// A mode other than 1 or 2 reads as 修正, the same mode 3 for which the constructor loads the
// variable's values.
QString modeWord(int mode)
{
    return mode == 1   ? QStringLiteral("追加")
           : mode == 2 ? QStringLiteral("挿入")
                       : QStringLiteral("修正");
}

// Enter on an option button moves on.
class EnterMovesOn : public QObject
{
public:
    using QObject::QObject;

protected:
    // Handles the key press before the option button sees it. Other keys and events go on as
    // usual, so the arrow keys still change the choice.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The next widget is the one after this button in the focus chain, which may be
                // another option of the same group.
                if (auto* w = qobject_cast<QWidget*>(watched); w && w->window())
                    w->nextInFocusChain()->setFocus();
                // The key is used up here even if the focus did not move; passed on, it would
                // reach the dialog and could press its default button.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// The object name lets a button of a dialog built on the fly be found from outside, since no
// member points to it.
QPushButton* okButton(QDialog* d, const QString& caption, const QString& name)
{
    auto* b = EditorKit::button(caption, d);
    b->setObjectName(name);
    return b;
}

} // namespace

// Changes kno and name only when the picker reports status 1. The picker works on its own copies
// until then, so a caller can pass its current table and keep it on cancel.
bool PickSusiki(QWidget* parent, JktEditController& editor, qint32& kno, QString& name)
{
    frmJktHyoSel picker(parent);
    picker.exetype = 3;
    picker.JktDBName = editor.dbName;
    std::array<QString, 4> start = editor.suhyoBunrui;
    // A known table opens the picker at its own classification. If that cannot be read (a result
    // other than 0), the editor's remembered classification stays as the start, though the number
    // and name are still handed over.
    if (kno > 0) {
        QString d, t, s, a;
        if (JKTEditCom::ReadSusikiBunrui(editor.dbName, kno, d, t, s, a) == 0)
            start = {d, t, s, a};
        picker.kno = kno;
        picker.HyoName = name;
    }
    picker.InitDBunrui = start[0];
    picker.InitTBunrui = start[1];
    picker.InitSBunrui = start[2];
    picker.InitABunrui = start[3];
    (void)picker.exec();
    // Done before the status is looked at, so the classification last shown is remembered after a
    // cancel as well.
    for (int i = 0; i < 4; ++i)
        editor.suhyoBunrui[std::size_t(i)] = picker.SelBunrui(i);
    if (picker.Status() != 1)
        return false;
    kno = picker.kno;
    name = picker.HyoName;
    return true;
}

// Asks for the kind, then runs the further dialogs one after the other. A cancel at any stage
// gives 2; otherwise the result is that of the editing dialog.
int frmJKTHensuAdd::FormShow(QWidget* parent, int mode, ClsHGyo& variable,
                             JktEditController& editor)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(mode == 2 ? QStringLiteral("変数の挿入") : QStringLiteral("変数の追加"));
    ui::setWindowChrome(&dialog, {.controlBox = false});
    auto* frame = new QGroupBox(QStringLiteral("区分"), &dialog);
    auto* options = new QVBoxLayout(frame);
    const QString captions[3] = {QStringLiteral("式選択"), QStringLiteral("数値入力"),
                                 QStringLiteral("数値式表")};
    // Same order as the captions: the index of the checked button picks the kind.
    const int kinds[3] = {JktHensuKind::ShikiSentaku, JktHensuKind::SuchiNyuryoku,
                          JktHensuKind::SuchiShikiHyo};
    auto* enter = new EnterMovesOn(&dialog);
    QRadioButton* opt[3];
    for (int i = 0; i < 3; ++i) {
        opt[i] = new QRadioButton(captions[i], frame);
        opt[i]->setObjectName(QStringLiteral("optKubun%1").arg(i));
        opt[i]->installEventFilter(enter);
        options->addWidget(opt[i]);
    }
    // One option is checked from the start, so 次へ has a kind to go on with.
    opt[0]->setChecked(true);
    auto* cmdNext = okButton(&dialog, QStringLiteral("次へ＞"), QStringLiteral("cmdNext"));
    auto* cmdCancel = okButton(&dialog, QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("cmdCancel"));
    QObject::connect(cmdNext, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cmdCancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(frame);
    layout->addLayout(EditorKit::centredRow({cmdNext, cmdCancel}));
    dialog.adjustSize();
    ui::centreOnScreen(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return 2;
    int kind = kinds[0];
    for (int i = 0; i < 3; ++i)
        if (opt[i]->isChecked())
            kind = kinds[i];
    // Put away before the next dialog opens, as this one lives on the stack until the function
    // returns.
    dialog.hide();
    // This kind cannot do without a table, so it is picked before the editor opens, and cancelling
    // the pick ends the whole addition with the variable untouched.
    if (kind == JktHensuKind::SuchiShikiHyo) {
        qint32 kno = 0;
        QString name;
        if (!PickSusiki(parent, editor, kno, name))
            return 2;
        // The editing dialog reads its table from the variable, in add and insert mode too, so the
        // pick has to be in place before it is built.
        variable.SuHyoKno = kno;
        variable.SuHyoName = name;
    }
    return frmJKTHensuEdit::FormShow(parent, mode, kind, variable, editor);
}

// Returns the dialog's own status and not the result of exec. It starts at 2, so anything but a
// completed OK counts as a cancel.
int frmJKTHensuEdit::FormShow(QWidget* parent, int mode, int kind, ClsHGyo& variable,
                              JktEditController& editor)
{
    frmJKTHensuEdit dialog(mode, kind, variable, editor, parent);
    dialog.exec();
    return dialog.status();
}

// Builds the common boxes, then the panel for the kind, then fills in values. The widgets of the
// other kinds stay null. The variable and the editor are kept by reference and must outlive the
// dialog.
frmJKTHensuEdit::frmJKTHensuEdit(int mode, int kind, ClsHGyo& variable, JktEditController& editor,
                                 QWidget* parent)
    : QDialog(parent), kind_(kind), variable_(variable), editor_(editor)
{
    setWindowTitle(kindWord(kind) + modeWord(mode));
    ui::setWindowChrome(this, {.controlBox = false});
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("タイトル名"), this), 0, 0);
    txtTitle = EditorKit::hookedBox(this, 50);
    top->addWidget(txtTitle, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("変数名"), this), 1, 0);
    txtValName = EditorKit::hookedBox(this, 50);
    JktUiKit::forceLetterCase(txtValName, false);
    top->addWidget(txtValName, 1, 1);
    layout->addLayout(top);
    // The dialog watches these boxes itself to swallow Enter in eventFilter.
    for (QLineEdit* box : {txtTitle, txtValName})
        box->installEventFilter(this);

    auto* panel = new QGroupBox(this);
    auto* p = new QGridLayout(panel);
    // A 数値式表 variable has no selection number: txtSelNo stays null, and OK then leaves the
    // variable's SelNo as it was.
    if (kind != JktHensuKind::SuchiShikiHyo) {
        p->addWidget(new QLabel(QStringLiteral("選択番号"), panel), 0, 0);
        txtSelNo = EditorKit::hookedBox(panel, 2);
        txtSelNo->setMaximumWidth(60);
        txtSelNo->installEventFilter(this);
        p->addWidget(txtSelNo, 0, 1, Qt::AlignLeft);
    }
    if (kind == JktHensuKind::ShikiSentaku) {
        p->addWidget(new QLabel(QStringLiteral("式選択数"), panel), 1, 0);
        CCText* hook = nullptr;
        txtShikiCnt = EditorKit::hookedBox(panel, 2, &hook);
        hook->LimitFlag(1);
        txtShikiCnt->setMaximumWidth(60);
        txtShikiCnt->installEventFilter(this);
        p->addWidget(txtShikiCnt, 1, 1, Qt::AlignLeft);
        p->addWidget(new QLabel(QStringLiteral("(1～30)"), panel), 1, 2);
        ssShiki = new Grid(panel);
        ssShiki->setMaxCols(2);
        ssShiki->setColHeaderText(1, QStringLiteral("選択名"));
        ssShiki->setColHeaderText(2, QStringLiteral("計算式"));
        ssShiki->setCellType(GridRange::column(1), GridCellType::edit(50));
        ssShiki->setCellType(GridRange::column(2),
                             GridCellType::edit(0, GridCellType::Case::Lower));
        // A long choice name gives way to the formula it stands for.
        ssShiki->setColKind(1, Grid::ColKind::Text);
        // Widths set in an earlier dialog of this run come back here; OK and cancel both store
        // them again.
        ui::restoreColWidths(*ssShiki, 1, gShikiWidths, kShikiWidths);
        ssShiki->setDefaultRowHeightPoints(15);
        ssShiki->setEnterAction(Grid::EnterAction::Right);
        ssShiki->setEnterLeavesAtLastCell(true);
        ssShiki->setMinimumSize(560, 200);
        // Runs as the cursor moves to another cell: the input method goes on for the choice name
        // in column 1 and off for the formula in column 2, where OK refuses wide characters.
        connect(ssShiki, &Grid::leaveCell, this, [this](int, int, int newCol, int, bool*) {
            clsIME ime;
            if (ime.Init(ssShiki))
                ime.ImeOn(newCol == 1);
        });
        p->addWidget(ssShiki, 2, 0, 1, 3);
    } else if (kind == JktHensuKind::SuchiNyuryoku) {
        p->addWidget(new QLabel(QStringLiteral("入力範囲"), panel), 1, 0);
        auto* range = new QHBoxLayout;
        CCText* lowHook = nullptr;
        CCText* highHook = nullptr;
        txtKagen = EditorKit::hookedBox(panel, 13, &lowHook);
        txtJogen = EditorKit::hookedBox(panel, 13, &highHook);
        lowHook->LimitFlag(7);
        highHook->LimitFlag(7);
        for (QLineEdit* box : {txtKagen, txtJogen}) {
            box->setAlignment(Qt::AlignRight);
            box->installEventFilter(this);
        }
        range->addWidget(txtKagen);
        range->addWidget(new QLabel(QStringLiteral("～"), panel));
        range->addWidget(txtJogen);
        p->addLayout(range, 1, 1, 1, 2);
    } else {
        // The table name is a label and not a box, so it can change only through the picker and
        // stays in step with suHyoKno_.
        p->addWidget(new QLabel(QStringLiteral("表名"), panel), 0, 0);
        lblHyoName = new QLabel(panel);
        lblHyoName->setFrameShape(QFrame::StyledPanel);
        lblHyoName->setMinimumWidth(320);
        p->addWidget(lblHyoName, 0, 1);
        cmdHyoSel = EditorKit::button(QStringLiteral("選択"), panel);
        connect(cmdHyoSel, &QPushButton::clicked, this, &frmJKTHensuEdit::cmdHyoSel_Click);
        p->addWidget(cmdHyoSel, 0, 2);
    }
    layout->addWidget(panel);

    auto* keta = new QHBoxLayout;
    keta->addWidget(new QLabel(QStringLiteral("小数桁"), this));
    CCText* ketaHook = nullptr;
    txtSyosuKeta = EditorKit::hookedBox(this, 2, &ketaHook);
    ketaHook->LimitFlag(1);
    txtSyosuKeta->setMaximumWidth(60);
    txtSyosuKeta->installEventFilter(this);
    keta->addWidget(txtSyosuKeta);
    keta->addStretch();
    layout->addLayout(keta);

    cmdOption = EditorKit::button(QStringLiteral("ｵﾌﾟｼｮﾝ"), this);
    cmdOK = EditorKit::button(QStringLiteral("OK"), this);
    cmdCancel = EditorKit::button(QStringLiteral("ｷｬﾝｾﾙ"), this);
    connect(cmdOption, &QPushButton::clicked, this, &frmJKTHensuEdit::cmdOption_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmJKTHensuEdit::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmJKTHensuEdit::reject);
    layout->addLayout(EditorKit::centredRow({cmdOption, cmdOK, cmdCancel}));

    // The variable's values (modify) or the defaults.
    if (mode == 3) {
        txtTitle->setText(variable.Title);
        txtValName->setText(variable.ValName);
        if (txtSelNo)
            txtSelNo->setText(variable.SelNo);
        // A figure stored as none can be read or held shows as stored, and
        // OK refuses it until it is mended.
        const auto shown = [&variable](const QString& column, const QString& read) {
            // A column listed as unread shows its stored text in place of the figure, which would
            // otherwise hide that the stored value could not be used.
            return variable.Unread.contains(column) ? JktBuild::UnreadText(variable, column) : read;
        };
        txtSyosuKeta->setText(shown(QStringLiteral("小数桁"), QString::number(variable.SyosuKeta)));
        keisanJuni = variable.KeisanJuni;
        marume = variable.marume;
        if (ssShiki) {
            txtShikiCnt->setText(QString::number(variable.ShikiCnt()));
            // The rows must exist before the loop fills them. Choices and grid rows both count
            // from 1, so choice j goes to row j.
            ssShiki->setMaxRows(int(variable.ShikiCnt()));
            for (qint32 j = 1; j <= variable.ShikiCnt(); ++j) {
                ssShiki->setText(1, int(j), variable.ShikiSel(j)->SelectName);
                ssShiki->setText(2, int(j), variable.ShikiSel(j)->Shiki);
            }
        }
        if (txtKagen) {
            txtKagen->setText(
                shown(QStringLiteral("数値入力下限"), JktEdit::RangeText(variable.Kagen)));
            txtJogen->setText(
                shown(QStringLiteral("数値入力上限"), JktEdit::RangeText(variable.Jogen)));
        }
    } else {
        // A new variable starts with 3 decimals and rounding code 0, which the options dialog
        // shows as 四捨五入.
        txtSyosuKeta->setText(QStringLiteral("3"));
        marume = 0;
        if (txtKagen) {
            // The widest range offered as a start, the same figure below and above zero; the user
            // narrows it as needed.
            txtKagen->setText(JktEdit::RangeText(-9999999999.9));
            txtJogen->setText(JktEdit::RangeText(9999999999.9));
        }
    }
    // Outside the mode test because a new variable already carries the table picked before this
    // dialog opened.
    if (lblHyoName) {
        suHyoKno_ = variable.SuHyoKno;
        lblHyoName->setText(variable.SuHyoName);
    }
    adjustSize();
    ui::centreOnScreen(this);
}

// Swallows Enter in three of the boxes and checks figures as a box loses the focus. A FocusOut
// always goes on to the base class and the box, which still has to do its own work on losing the
// focus.
bool frmJKTHensuEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool swallow = watched == txtTitle || watched == txtValName || watched == txtSelNo;
        // Used up here, Enter in the title, name or selection number does not reach the dialog,
        // where it could press a default button.
        if (swallow && (key == Qt::Key_Return || key == Qt::Key_Enter))
            return true;
    } else if (event->type() == QEvent::FocusOut) {
        // A box is checked when it is left within the dialog, not when the
        // user turns to another window (OK checks it all the same), nor when
        // it is left for ｷｬﾝｾﾙ, which takes nothing: neither a refusal nor
        // the question about the formulas a smaller count drops is to hold
        // that click.
        const bool within = !refusing_ && ui::leftForReading(*event, {cmdCancel});
        // Receives the figure read. The decimals branch needs only the yes or no and clamps the
        // text itself; the range branch uses the number.
        double figure = 0;
        // An emptied box may be left without a message; it is refused on OK, where figureOf is
        // called whatever the text.
        if (watched == txtSyosuKeta && !txtSyosuKeta->text().isEmpty()) {
            if (within && figureOf(txtSyosuKeta, figure))
                txtSyosuKeta->setText(JktEdit::ClampCount(txtSyosuKeta->text(), 0, 14));
        } else if (watched == txtShikiCnt) {
            if (within)
                shikiCntLeft();
        } else if (watched == txtKagen || watched == txtJogen) {
            // Rewriting the text shows the user the bound as it will be stored. The order of the
            // two bounds is not looked at here, since the other box may still be waiting for its
            // figure; OK puts them in order.
            auto* box = static_cast<QLineEdit*>(watched);
            if (within && !box->text().isEmpty() && figureOf(box, figure))
                box->setText(JktEdit::RangeText(JktEdit::ClampRange(figure)));
        }
    }
    return QDialog::eventFilter(watched, event);
}

// On failure value is left as it was, the user has seen the message and the box has the focus
// again, so callers just stop.
bool frmJKTHensuEdit::figureOf(QLineEdit* box, double& value)
{
    const vb::TypedFigure figure = vb::TypedFigure::read(box->text());
    if (figure.isNumber()) {
        value = figure.plain().toDouble();
        return true;
    }
    // The boxes let "-", "." and "1-2" through; taken as 0, such a bound or
    // digit count would be stored without a word. An emptied 小数桁 is no 0
    // decimals either.
    const QString name = box == txtKagen   ? QStringLiteral("入力範囲の下限")
                         : box == txtJogen ? QStringLiteral("入力範囲の上限")
                                           : QStringLiteral("小数桁");
    // Must be set before the message opens: the message and the handing back of the focus cause
    // further focus changes, and a box left through them would be checked and refused in turn.
    refusing_ = true;
    MsgBox(figure.refusal(name), vbCritical, windowTitle());
    ui::giveKeyboardBack(box);
    // Cleared from the event loop and not at once, so that the focus changes of this call are over
    // first. With the dialog as context, the timer does nothing if the dialog is gone by then.
    QTimer::singleShot(0, this, [this] { refusing_ = false; });
    return false;
}

// Brings the choice grid to the typed count, within 1 to 30. More rows are added at once; fewer
// may need the user's consent. With 5 rows and a count of 3, rows 4 and 5 are looked at, and a
// name in either brings up the question.
void frmJKTHensuEdit::shikiCntLeft()
{
    const QString text = JktEdit::ClampCount(txtShikiCnt->text(), 1, 30);
    // No count, no change: the grid keeps its rows, and OK asks for the missing count.
    if (text.isEmpty())
        return;
    txtShikiCnt->setText(text);
    const int n = text.toInt();
    // Ends an open cell edit before rows are compared or removed, so that no editor is left on a
    // row about to go.
    ssShiki->setEditMode(false);
    const int rows = ssShiki->maxRows();
    if (rows < n) {
        ssShiki->setMaxRows(n);
        return;
    }
    if (rows == n)
        return;
    // The choice names in column 1 decide whether the question is asked.
    bool named = false;
    for (int r = n + 1; r <= rows; ++r)
        named = named || !ssShiki->text(1, r).isEmpty();
    // Anything but OK keeps the rows and their text.
    if (named && MsgBox(QStringLiteral("式選択数以降の計算式は消去されます"),
                        vbOKCancel | vbInformation, windowTitle()) != vbOK)
        return;
    // The active cell moves to the last row that stays before its own row is removed. A column
    // below 1 is raised to 1, the first data column.
    if (ssShiki->activeRow() > n)
        ssShiki->setActiveCell(std::max(ssShiki->activeCol(), 1), n);
    ssShiki->setMaxRows(n);
}

// Works on copies, so number and name change together after a completed pick. The variable itself
// still waits for OK.
void frmJKTHensuEdit::cmdHyoSel_Click()
{
    qint32 kno = suHyoKno_;
    QString name = lblHyoName->text();
    if (!PickSusiki(this, editor_, kno, name))
        return;
    suHyoKno_ = kno;
    lblHyoName->setText(name);
}

// Order and rounding go in by reference and change this dialog's members, not the variable. The
// decimals go in as a local copy whose result is not used, so txtSyosuKeta stays the one place to
// set them.
void frmJKTHensuEdit::cmdOption_Click()
{
    qint32 keta = txtSyosuKeta->text().toInt();
    (void)frmJKTHensuOpt::FormShow(this, keisanJuni, keta, marume);
}

// Runs every check before the first write to the variable, so a refusal leaves it as it was and
// the dialog open. Keep new checks above the point where Unread is cleared.
void frmJKTHensuEdit::cmdOK_Click()
{
    const QString title = windowTitle();
    auto refuse = [&title](const QString& message, QWidget* focus) {
        MsgBox(message, vbCritical, title);
        if (focus)
            focus->setFocus();
    };
    if (txtTitle->text().isEmpty()) {
        refuse(QStringLiteral("タイトル名を指定してください"), txtTitle);
        return;
    }
    // An empty refusal means the name is accepted; otherwise the text is the message to show.
    if (const QString refusal = JktEdit::ValNameRefusal(txtValName->text()); !refusal.isEmpty()) {
        refuse(refusal, txtValName);
        return;
    }
    if (ssShiki) {
        // Ends an open cell edit first, as the checks and the storing below read the cells.
        ssShiki->setEditMode(false);
        if (txtShikiCnt->text().isEmpty()) {
            refuse(QStringLiteral("式選択数を指定してください"), txtShikiCnt);
            return;
        }
        // Each name is compared with those above it: A, B, A is a duplicate at row 3. Two rows
        // left without a name count as duplicates too.
        QStringList names;
        bool duplicate = false;
        for (int r = 1; r <= ssShiki->maxRows(); ++r) {
            duplicate = duplicate || names.contains(ssShiki->text(1, r));
            names << ssShiki->text(1, r);
        }
        // Duplicates are allowed if the user insists. The second button, cancel, is the default,
        // so a hasty Enter goes back to the grid.
        if (duplicate &&
            MsgBox(QStringLiteral("選択名が重複しています\r\n正しく選択できない可能性があります"),
                   vbOKCancel | vbExclamation | vbDefaultButton2, title) != vbOK) {
            ssShiki->setFocus();
            return;
        }
        for (int r = 1; r <= ssShiki->maxRows(); ++r) {
            if (VrkSubFromVrk4::HasWideChars(ssShiki->text(2, r))) {
                refuse(QStringLiteral("全角文字を指定しないでください"), ssShiki);
                // After the message, the cursor goes to the first formula at fault so that it can
                // be mended directly.
                ssShiki->setActiveCell(2, r);
                return;
            }
        }
    }
    // Empty bounds are caught here for a message that asks for the range; figureOf further down is
    // left with text that is there but may be no number.
    if (txtKagen) {
        if (txtKagen->text().isEmpty()) {
            refuse(QStringLiteral("入力範囲を指定してください"), txtKagen);
            return;
        }
        if (txtJogen->text().isEmpty()) {
            refuse(QStringLiteral("入力範囲を指定してください"), txtJogen);
            return;
        }
    }
    // A table number of 0 or less means that no table has been picked.
    if (lblHyoName && suHyoKno_ <= 0) {
        refuse(QStringLiteral("数値式表を指定してください"), cmdHyoSel);
        return;
    }
    double low = 0;
    double high = 0;
    double keta = 0;
    // The first bound refused stops the test, so the user gets one message at a time.
    if (txtKagen && (!figureOf(txtKagen, low) || !figureOf(txtJogen, high)))
        return;
    // Only the check matters here: the decimals are stored from the text through ClampCount, and
    // keta is not used again.
    if (!figureOf(txtSyosuKeta, keta))
        return;

    // Every figure of the variable is entered anew here.
    variable_.Unread.clear();
    variable_.Kubun = kind_;
    variable_.Title = txtTitle->text();
    variable_.ValName = txtValName->text();
    variable_.SyosuKeta = JktEdit::ClampCount(txtSyosuKeta->text(), 0, 14).toInt();
    variable_.KeisanJuni = keisanJuni;
    variable_.marume = marume;
    if (txtSelNo)
        variable_.SelNo = txtSelNo->text();
    if (ssShiki) {
        // The old choices go first, or the grid's rows would be added after them. Each row then
        // gets an object of its own, in grid order, and the number of rows decides how many are
        // stored.
        variable_.ShikiClear();
        for (int r = 1; r <= ssShiki->maxRows(); ++r) {
            auto choice = std::make_shared<ClsSSel>();
            choice->SelectName = ssShiki->text(1, r);
            choice->Shiki = ssShiki->text(2, r);
            variable_.AddShiki(choice);
        }
        gShikiWidths = ui::storedColWidths(*ssShiki, 1, 2);
    }
    if (txtKagen) {
        // Limited first, then put in order: bounds typed as 100 and 5 are stored as 5 and 100.
        low = JktEdit::ClampRange(low);
        high = JktEdit::ClampRange(high);
        if (low > high)
            std::swap(low, high);
        // Going through the display text stores the very number the box would show, so the
        // variable reopens with the same bounds.
        variable_.Kagen = JktEdit::RangeText(low).toDouble();
        variable_.Jogen = JktEdit::RangeText(high).toDouble();
    }
    if (lblHyoName) {
        variable_.SuHyoKno = suHyoKno_;
        variable_.SuHyoName = lblHyoName->text();
    }
    // Set before closing, because FormShow returns this status to the caller.
    status_ = 1;
    accept();
}

// ｷｬﾝｾﾙ and Esc both end here. Nothing goes to the variable, but column widths are a matter of
// display and are kept even so.
void frmJKTHensuEdit::reject()
{
    if (ssShiki)
        gShikiWidths = ui::storedColWidths(*ssShiki, 1, 2);
    status_ = 2;
    QDialog::reject();
}

// Writes its results only after OK, so on cancel the references hold what came in.
int frmJKTHensuOpt::FormShow(QWidget* parent, QString& keisanJuni, qint32& syosuKeta,
                             qint32& marume)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("ｵﾌﾟｼｮﾝ"));
    ui::setWindowChrome(&dialog, {.controlBox = false});
    auto* layout = new QVBoxLayout(&dialog);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("計算順位"), &dialog));
    CCText* hook = nullptr;
    QLineEdit* txtJuni = EditorKit::hookedBox(&dialog, 3, &hook);
    txtJuni->setObjectName(QStringLiteral("txtKeisanJuni"));
    hook->LimitFlag(1);
    txtJuni->setText(keisanJuni);
    txtJuni->setMaximumWidth(60);
    line->addWidget(txtJuni);
    line->addWidget(new QLabel(QStringLiteral("(1-999)"), &dialog));
    line->addStretch();
    layout->addLayout(line);
    auto* frame = new QGroupBox(QStringLiteral("丸め"), &dialog);
    auto* options = new QVBoxLayout(frame);
    const QString captions[3] = {QStringLiteral("四捨五入"), QStringLiteral("切り捨て"),
                                 QStringLiteral("切り上げ")};
    // Codes in the order of the captions, which is not numeric: 切り捨て is 2 and 切り上げ is 1.
    // Reordering one array without the other would store the wrong rounding.
    const qint32 codes[3] = {0, 2, 1};
    auto* enter = new EnterMovesOn(&dialog);
    QRadioButton* opt[3];
    for (int i = 0; i < 3; ++i) {
        opt[i] = new QRadioButton(captions[i], frame);
        // Named after the code and not the position, so the third button is optMarume1.
        opt[i]->setObjectName(QStringLiteral("optMarume%1").arg(codes[i]));
        opt[i]->installEventFilter(enter);
        // A code outside the three leaves every button unchecked. If the user picks none, the loop
        // after OK finds nothing checked and the code stays as it was.
        opt[i]->setChecked(codes[i] == marume);
        options->addWidget(opt[i]);
    }
    layout->addWidget(frame);
    auto* cmdOK = okButton(&dialog, QStringLiteral("OK"), QStringLiteral("cmdOK"));
    auto* cmdCancel = okButton(&dialog, QStringLiteral("ｷｬﾝｾﾙ"), QStringLiteral("cmdCancel"));
    QObject::connect(cmdOK, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cmdCancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    layout->addLayout(EditorKit::centredRow({cmdOK, cmdCancel}));
    dialog.adjustSize();
    ui::centreOnScreen(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return 2;
    // The text goes through NormaliseJuni on its way out, so the caller may get something other
    // than what was typed.
    keisanJuni = JktEdit::NormaliseJuni(txtJuni->text());
    for (int i = 0; i < 3; ++i)
        if (opt[i]->isChecked())
            marume = codes[i];
    (void)syosuKeta; // carried through unchanged
    return 1;
}
