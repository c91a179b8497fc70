/*
 * Edits one price row of four kinds in a single dialog whose controls depend on the kind. The
 * constructor builds only the controls its kind uses and fills them from the row, leaving the
 * other pointers null, so later code must test the kind or the pointer first. The select and list
 * buttons change only the controls. cmdOK_Click checks everything, then copies the controls into
 * the row and sets status_ to 1. For operating-cost rows, loadUnten reads the component table
 * through shared CorvanSub variables and matches it with the formulas stored in the row.
 */
#include "apps/Quillet/editor/frmJKTGyoEdit.h"

#include "apps/Quillet/app/QuilletWindows.h"
#include "apps/Quillet/editor/EditorKit.h"
#include "conditional/core/ClsJKT.h"
#include "conditional/core/CorvanSub.h"
#include "conditional/core/JKTEditCom.h"
#include "conditional/ui/JKTEditComExplorer.h"
#include "conditional/ui/JktUiKit.h"
#include "job/core/VrkSubFromVrk4.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kUnavailable = QStringLiteral("この機能はまだ使用できません。");

// The trailing space separates the kind from the mode word, as in "運転単価 修正" for Unten with mode 3.
// The default text has none, so that title runs together as "一式計算追加".
QString kindWord(int kind)
{
    switch (kind) {
    case JktRowKind::Tanka:
        return QStringLiteral("単価 ");
    case JktRowKind::TankaSentaku:
        return QStringLiteral("単価選択 ");
    case JktRowKind::Unten:
        return QStringLiteral("運転単価 ");
    default:
        return QStringLiteral("一式計算");
    }
}

QString modeWord(int mode)
{
    return mode == 1   ? QStringLiteral("追加")
           : mode == 2 ? QStringLiteral("挿入")
                       : QStringLiteral("修正");
}

QLabel* boxed(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(160);
    return l;
}

} // namespace

// Blocks until the dialog closes. The dialog keeps references to row and conditions, so both must
// outlive the call.
int frmJKTGyoEdit::FormShow(QWidget* parent, int mode, int kind, ClsTGyo& row,
                            const ClsKohoJoken& conditions)
{
    frmJKTGyoEdit dialog(mode, kind, row, conditions, parent);
    dialog.exec();
    return dialog.status();
}

frmJKTGyoEdit::frmJKTGyoEdit(int mode, int kind, ClsTGyo& row, const ClsKohoJoken& conditions,
                             QWidget* parent)
    : QDialog(parent), mode_(mode), kind_(kind), row_(row), conditions_(conditions)
{
    setWindowTitle(kindWord(kind) + modeWord(mode));
    ui::setWindowChrome(this, {.controlBox = false});
    auto* layout = new QVBoxLayout(this);

    auto* fraKind = new QGroupBox(this);
    auto* g = new QGridLayout(fraKind);
    // These two kinds show a picked code and its texts in labels, so they can be changed only
    // through cmdSelect, not typed.
    if (kind == JktRowKind::Tanka || kind == JktRowKind::Unten) {
        lblCode = boxed(fraKind);
        lblMeisyo = boxed(fraKind);
        lblKikaku = boxed(fraKind);
        lblTani = boxed(fraKind);
        const QString labels[4] = {QStringLiteral("コード"), QStringLiteral("名称"),
                                   QStringLiteral("規格"), QStringLiteral("単位")};
        QLabel* boxes[4] = {lblCode, lblMeisyo, lblKikaku, lblTani};
        for (int i = 0; i < 4; ++i) {
            g->addWidget(new QLabel(labels[i], fraKind), i, 0);
            g->addWidget(boxes[i], i, 1);
        }
        cmdSelect = EditorKit::button(QStringLiteral("選択"), fraKind);
        g->addWidget(cmdSelect, 0, 2);
        connect(cmdSelect, &QPushButton::clicked, this, &frmJKTGyoEdit::cmdSelect_Click);
        lblCode->setText(row.TankaCode);
        lblMeisyo->setText(row.meisyo);
        lblKikaku->setText(row.Kikaku);
        lblTani->setText(row.Tani);
        if (kind == JktRowKind::Unten) {
            // Without an opener the button is disabled, but the row's present table is still shown
            // and its formulas can still be edited.
            if (!QuilletWindows::openers().kihonUntenSelect) {
                cmdSelect->setEnabled(false);
                cmdSelect->setToolTip(kUnavailable);
            }
            ssUnten = EditorKit::componentGrid(fraKind);
            g->addWidget(ssUnten, 4, 0, 1, 3);
            // Only a modified row (mode 3) has its title checked and its stored formulas filled
            // in. When adding or inserting, the components come up with column 6 left blank.
            loadUnten(mode == 3);
        }
    } else if (kind == JktRowKind::TankaSentaku) {
        g->addWidget(new QLabel(QStringLiteral("名称"), fraKind), 0, 0);
        txtMeisyo = EditorKit::hookedBox(fraKind, 50);
        g->addWidget(txtMeisyo, 0, 1, 1, 3);
        g->addWidget(new QLabel(QStringLiteral("選択番号"), fraKind), 1, 0);
        txtSelNo = EditorKit::hookedBox(fraKind, 2);
        txtSelNo->setMaximumWidth(60);
        g->addWidget(txtSelNo, 1, 1);
        ssTSel = EditorKit::choiceGrid(fraKind);
        g->addWidget(new QLabel(QStringLiteral("単価"), fraKind), 2, 0, Qt::AlignTop);
        g->addWidget(ssTSel, 2, 1, 1, 3);
        auto* buttons =
            EditorKit::choiceButtons(fraKind, cmdTSel, [this](int i) { cmdTSel_Click(i); });
        g->addLayout(buttons, 2, 4);
        txtMeisyo->setText(row.meisyo);
        txtSelNo->setText(row.SelNo);
        // The grid is sized to the stored choices first; choice j then goes to grid row j, both
        // counted from 1.
        ssTSel->setMaxRows(int(row.TankaCnt()));
        for (qint32 j = 1; j <= row.TankaCnt(); ++j) {
            const auto sel = row.TankaSel(j);
            ssTSel->setText(1, int(j), sel->TCode);
            ssTSel->setText(2, int(j), sel->meisyo);
            ssTSel->setText(3, int(j), sel->Kikaku);
        }
    } else {
        // What remains is the lump-sum kind: name and specification are typed freely, and there is
        // no code, unit or choice list.
        g->addWidget(new QLabel(QStringLiteral("名称"), fraKind), 0, 0);
        txtMeisyo = EditorKit::hookedBox(fraKind, 50);
        g->addWidget(txtMeisyo, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("規格"), fraKind), 1, 0);
        txtKikaku = EditorKit::hookedBox(fraKind, 50);
        g->addWidget(txtKikaku, 1, 1);
        txtMeisyo->setText(row.meisyo);
        txtKikaku->setText(row.Kikaku);
        txtMeisyo->setMinimumWidth(320);
    }
    layout->addWidget(fraKind);

    auto* fraShiki = new QGroupBox(this);
    auto* f = new QGridLayout(fraShiki);
    int line = 0;
    if (kind != JktRowKind::Issiki) {
        f->addWidget(new QLabel(QStringLiteral("諸雑費率"), fraShiki), line, 0);
        txtRitu = EditorKit::rituBox(fraShiki);
        txtRitu->setText(row.SyozappiRitu);
        f->addWidget(txtRitu, line++, 1, Qt::AlignLeft);
    }
    f->addWidget(new QLabel(kind == JktRowKind::Issiki ? QStringLiteral("金額計算式")
                                                       : QStringLiteral("数量計算式"),
                            fraShiki),
                 line, 0, Qt::AlignTop);
    // The second argument is true only for the lump-sum kind, whose formula is labelled as an
    // amount and not as a quantity.
    formula = new FormulaEntry(conditions, kind == JktRowKind::Issiki, 15, fraShiki);
    formula->load(row);
    f->addWidget(formula, line, 1);
    layout->addWidget(fraShiki);

    cmdOK = EditorKit::button(QStringLiteral("OK"), this);
    cmdCancel = EditorKit::button(QStringLiteral("ｷｬﾝｾﾙ"), this);
    connect(cmdOK, &QPushButton::clicked, this, &frmJKTGyoEdit::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmJKTGyoEdit::reject);
    if (txtRitu)
        EditorKit::letRituPass(txtRitu, cmdCancel);
    layout->addLayout(EditorKit::centredRow({cmdOK, cmdCancel}));
    // Offers are told apart by their codes and names: shown whole.
    if (ssTSel)
        EditorKit::fitColumns(ssTSel);
    adjustSize();
    ui::centreOnScreen(this);
}

// Fills the component grid for the code in lblCode, so the label must be set before the call. An
// empty code leaves the grid empty. With lookUp the title must still exist and the row's formulas
// are put back; without it only the table's own data is shown.
void frmJKTGyoEdit::loadUnten(bool lookUp)
{
    ssUnten->setMaxRows(0);
    const QString code = lblCode->text();
    if (code.isEmpty())
        return;
    if (lookUp) {
        CorvanSub::KihonUntenTitleRec title;
        if (!CorvanSub::ReadKihonUntenTitle(code, title)) {
            // Clearing the code label is what makes cmdOK_Click refuse until another table is
            // picked. The grid was already emptied above, so nothing of the deleted table stays on
            // screen.
            for (QLabel* l : {lblCode, lblMeisyo, lblKikaku, lblTani})
                l->clear();
            MsgBox(QStringLiteral("運転単価データは削除されています\r\n\r\n"
                                  "別の運転単価を選択してください"),
                   vbExclamation, windowTitle());
            return;
        }
    }
    // The code is handed over in a shared variable and the rows come back in KihonUntenData, so
    // the code must be set before the read. Each later read through these variables replaces the
    // result.
    CorvanSub::KihonUntenCode = code;
    CorvanSub::ReadKihonUntenData();
    // The k-th component of a code takes the k-th formula stored for it.
    QHash<QString, int> seen;
    const Grid::LoadingGuard loading(*ssUnten);
    int r = 0;
    for (const auto& rec : CorvanSub::KihonUntenData) {
        // Table rows without a code are left out. r counts only the rows kept, so the grid has no
        // gaps.
        if (rec.tankaCode.trimmed().isEmpty())
            continue;
        ++r;
        ssUnten->setMaxRows(r);
        ssUnten->setText(1, r, rec.tankaCode);
        ssUnten->setText(2, r, rec.meisyo);
        ssUnten->setText(3, r, rec.kikaku);
        ssUnten->setText(4, r, rec.tani);
        ssUnten->setText(5, r, rec.suryo);
        if (!lookUp)
            continue;
        // A code may occur more than once in a table, so matching by code alone would give each
        // repeat the first formula. With stored entries A, B, A, the second A in the table has nth
        // 2; the scan counts A at j = 1 and again at j = 3, and takes the formula from entry 3. If
        // there are fewer stored entries than repeats, the cell stays blank.
        const int nth = ++seen[rec.tankaCode];
        int count = 0;
        for (qint32 j = 1; j <= row_.UntenCnt(); ++j) {
            const auto entry = row_.UntenTanka(j);
            if (entry->TCode == rec.tankaCode && ++count == nth) {
                ssUnten->setText(6, r, entry->Shiki);
                break;
            }
        }
    }
}

void frmJKTGyoEdit::cmdSelect_Click()
{
    if (kind_ == JktRowKind::Unten) {
        // Another table empties every 指定数量: its components are others.
        const auto& select = QuilletWindows::openers().kihonUntenSelect;
        if (!select)
            return;
        // The current code is passed along, and an empty result means nothing was picked, so
        // labels and grid stay as they are.
        const auto chosen = select(this, lblCode->text());
        if (!chosen)
            return;
        lblCode->setText(chosen->title.code);
        lblMeisyo->setText(chosen->title.meisyo);
        lblKikaku->setText(chosen->title.kikaku);
        lblTani->setText(chosen->title.tani);
        // The labels are set first because loadUnten takes the code from lblCode. No title check
        // is asked for, as the title has just come from the pick.
        loadUnten(false);
        ssUnten->setFocus();
        return;
    }
    if (kind_ != JktRowKind::Tanka)
        return;
    // The variable carries the current code in and the picked one out. The labels change only
    // after a successful pick.
    QString code = lblCode->text();
    QString name, kikaku, tani;
    if (!JKTEditCom::SelectTankaByExplorer(1, 3, code, &name, &kikaku, &tani))
        return;
    lblCode->setText(code);
    lblMeisyo->setText(name);
    lblKikaku->setText(kikaku);
    lblTani->setText(tani);
    if (txtRitu)
        txtRitu->setFocus();
}

void frmJKTGyoEdit::cmdTSel_Click(int index)
{
    // Taken before any change, as the delete and move cases work on the row that was active when
    // the button was pressed. The index follows the button order: add, delete, up, down.
    const int r = ssTSel->activeRow();
    const Grid::RedrawSuspender suspend(*ssTSel);
    switch (index) {
    case 0: {
        QString code = JKTEditCom::LastTankaCode;
        QString name, kikaku;
        if (!JKTEditCom::SelectTankaByExplorer(1, 3, code, &name, &kikaku))
            return;
        // A new choice goes to the end of the list; with 2 rows present it becomes row 3. Nothing
        // stops the same code from being added twice.
        const int at = ssTSel->maxRows() + 1;
        ssTSel->setMaxRows(at);
        ssTSel->setText(1, at, code);
        ssTSel->setText(2, at, name);
        ssTSel->setText(3, at, kikaku);
        JKTEditCom::LastTankaCode = code;
        EditorKit::fitColumns(ssTSel);
        return;
    }
    case 1:
        if (r < 1 || r > ssTSel->maxRows())
            return;
        if (MsgBox(QStringLiteral("指定単価データを削除します"), vbOKCancel | vbExclamation,
                   windowTitle()) != vbOK)
            return;
        ssTSel->deleteRows(r, 1);
        return;
    case 2:
        // The first row cannot go up. Otherwise the active cell follows the moved row, so pressing
        // again moves the same choice further: from row 3 to 2, then to 1. The column is raised to
        // at least 1 in case none is active.
        if (r > 1 && r <= ssTSel->maxRows()) {
            ssTSel->swapRows(r, r - 1);
            ssTSel->setActiveCell(std::max(ssTSel->activeCol(), 1), r - 1);
        }
        return;
    case 3:
        // The mirror case: the last row cannot go down, and an active row below 1 means there is
        // nothing to move.
        if (r >= 1 && r < ssTSel->maxRows()) {
            ssTSel->swapRows(r, r + 1);
            ssTSel->setActiveCell(std::max(ssTSel->activeCol(), 1), r + 1);
        }
        return;
    default:
        return;
    }
}

void frmJKTGyoEdit::cmdOK_Click()
{
    const QString title = windowTitle();
    // Shows the message first and then moves the focus to the field at fault. A null focus means
    // the caller places the cursor itself, as with a formula cell.
    auto refuse = [&title](const QString& message, QWidget* focus) {
        MsgBox(message, vbCritical, title);
        if (focus)
            focus->setFocus();
    };
    // The checks run from the top of the dialog to the bottom and stop at the first failure, and
    // none of them writes to row_. A failed check therefore leaves the row unchanged and the
    // dialog open.
    if ((kind_ == JktRowKind::Tanka || kind_ == JktRowKind::Unten) && lblCode->text().isEmpty()) {
        refuse(QStringLiteral("単価を選択してください"), cmdSelect);
        return;
    }
    if ((kind_ == JktRowKind::TankaSentaku || kind_ == JktRowKind::Issiki) &&
        txtMeisyo->text().isEmpty()) {
        refuse(QStringLiteral("名称を指定してください"), txtMeisyo);
        return;
    }
    if (kind_ == JktRowKind::TankaSentaku && ssTSel->maxRows() == 0) {
        refuse(QStringLiteral("単価は最低１つ指定してください"), cmdTSel[0]);
        return;
    }
    if (kind_ == JktRowKind::Unten) {
        // Cell editing is ended before column 6 is read, here and again when the row is written.
        ssUnten->setEditMode(false);
        for (int r = 1; r <= ssUnten->maxRows(); ++r) {
            if (VrkSubFromVrk4::HasWideChars(ssUnten->text(6, r))) {
                refuse(QStringLiteral("全角文字を指定しないでください"), ssUnten);
                ssUnten->setActiveCell(6, r);
                return;
            }
        }
    }
    // A cell number above 0 names the formula cell that holds full-width characters; 0 or less
    // means there is none.
    if (const int cell = formula->wideCell(); cell > 0) {
        refuse(QStringLiteral("全角文字を指定しないでください"), nullptr);
        formula->focusCell(cell);
        return;
    }
    if (txtRitu) {
        QString text = txtRitu->text();
        if (const QString refused = EditorKit::rituRefusal(text); !refused.isEmpty()) {
            refuse(refused, txtRitu);
            return;
        }
        (void)JKTEditCom::CheckRituCell(text);
        // The text goes back into the box because the rate stored in the row is read from there
        // further down.
        txtRitu->setText(text);
    }

    // All checks have passed, so from here on the row is changed and there is no way back to a
    // refusal.
    row_.Kubun = kind_;
    formula->store(row_);
    switch (kind_) {
    case JktRowKind::Tanka:
    case JktRowKind::Unten:
        row_.TankaCode = lblCode->text();
        row_.meisyo = lblMeisyo->text();
        row_.Kikaku = lblKikaku->text();
        row_.Tani = lblTani->text();
        row_.SyozappiRitu = txtRitu->text();
        if (kind_ == JktRowKind::Unten) {
            // The stored list is rebuilt from the grid, not updated in place. Entries follow the
            // grid order, which is what lets loadUnten match repeated codes by their position next
            // time. A component with a blank formula is stored as well, so it keeps its place in
            // that count.
            row_.UntenTClear();
            for (int r = 1; r <= ssUnten->maxRows(); ++r) {
                if (ssUnten->text(1, r).isEmpty())
                    continue;
                auto entry = std::make_shared<ClsUSel>();
                entry->TCode = ssUnten->text(1, r);
                entry->Shiki = ssUnten->text(6, r);
                entry->gyono = 0;
                row_.AddUntenT(entry);
            }
        }
        break;
    case JktRowKind::TankaSentaku:
        row_.meisyo = txtMeisyo->text();
        row_.SelNo = txtSelNo->text();
        row_.SyozappiRitu = txtRitu->text();
        // Clearing first keeps the old choices from staying in front of the new ones. The grid
        // order, including any moves up or down, becomes the order in the row.
        row_.TankaClear();
        for (int r = 1; r <= ssTSel->maxRows(); ++r) {
            auto sel = std::make_shared<ClsTSel>();
            sel->TCode = ssTSel->text(1, r);
            sel->meisyo = ssTSel->text(2, r);
            sel->Kikaku = ssTSel->text(3, r);
            row_.AddTanka(sel);
        }
        break;
    default:
        // The lump-sum kind must not touch txtRitu, the labels or the grids, which are null here.
        // The row's code, unit and rate are left as they were.
        row_.meisyo = txtMeisyo->text();
        row_.Kikaku = txtKikaku->text();
        break;
    }
    status_ = 1;
    accept();
}

// Runs for the cancel button and also for Escape, which QDialog sends here. status_ is set before
// the base class closes the dialog.
void frmJKTGyoEdit::reject()
{
    status_ = 2;
    QDialog::reject();
}
