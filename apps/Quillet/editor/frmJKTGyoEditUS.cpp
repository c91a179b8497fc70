/*
 * Edits a row that offers a choice of several operating-cost tables, each with its own formulas
 * per component. The upper grid lists the offers and the lower one shows the components of a
 * single offer, whose number is kept in shown_. model_ holds all offers, so text typed in the
 * lower grid must be saved with storeShown before another offer is shown, moved or written out.
 * showOffer does this itself, and moving_ mutes the cell-change handler while code moves the
 * active cell. OK checks everything, then writes the model to the row.
 */
#include "apps/Quillet/editor/frmJKTGyoEditUS.h"

#include "apps/Quillet/app/QuilletWindows.h"
#include "apps/Quillet/editor/EditorKit.h"
#include "conditional/core/ClsJKT.h"
#include "conditional/core/CorvanSub.h"
#include "conditional/core/JKTEditCom.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString modeWord(int mode)
{
    return mode == 1   ? QStringLiteral("追加")
           : mode == 2 ? QStringLiteral("挿入")
                       : QStringLiteral("修正");
}

// Passed to the model as its loader. The code travels through a shared variable that must be set
// before the read, and the list is returned by value so that the next read does not change it.
QList<CorvanSub::KihonUntenDataRec> componentsOf(const QString& code)
{
    CorvanSub::KihonUntenCode = code;
    CorvanSub::ReadKihonUntenData();
    return CorvanSub::KihonUntenData;
}

} // namespace

int frmJKTGyoEditUS::FormShow(QWidget* parent, int mode, int /*kind*/, ClsTGyo& row,
                              const ClsKohoJoken& conditions)
{
    frmJKTGyoEditUS dialog(mode, row, conditions, parent);
    dialog.exec();
    return dialog.status();
}

frmJKTGyoEditUS::frmJKTGyoEditUS(int mode, ClsTGyo& row, const ClsKohoJoken& conditions,
                                 QWidget* parent)
    : QDialog(parent), row_(row)
{
    setWindowTitle(QStringLiteral("運転単価選択 ") + modeWord(mode));
    ui::setWindowChrome(this, {.controlBox = false});
    auto* layout = new QVBoxLayout(this);

    auto* fraKind = new QGroupBox(this);
    auto* g = new QGridLayout(fraKind);
    g->addWidget(new QLabel(QStringLiteral("名称"), fraKind), 0, 0);
    txtMeisyo = EditorKit::hookedBox(fraKind, 50);
    g->addWidget(txtMeisyo, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("選択番号"), fraKind), 1, 0);
    txtSelNo = EditorKit::hookedBox(fraKind, 2);
    txtSelNo->setMaximumWidth(60);
    g->addWidget(txtSelNo, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("単価"), fraKind), 2, 0, Qt::AlignTop);
    ssTSel = EditorKit::choiceGrid(fraKind);
    g->addWidget(ssTSel, 2, 1, 1, 3);
    auto* buttons = EditorKit::choiceButtons(fraKind, cmdTSel, [this](int i) { cmdTSel_Click(i); });
    g->addLayout(buttons, 2, 4);
    ssUnten = EditorKit::componentGrid(fraKind);
    g->addWidget(ssUnten, 3, 1, 1, 3);
    layout->addWidget(fraKind);

    auto* fraShiki = new QGroupBox(this);
    auto* f = new QGridLayout(fraShiki);
    f->addWidget(new QLabel(QStringLiteral("諸雑費率"), fraShiki), 0, 0);
    txtRitu = EditorKit::rituBox(fraShiki);
    f->addWidget(txtRitu, 0, 1, Qt::AlignLeft);
    f->addWidget(new QLabel(QStringLiteral("数量計算式"), fraShiki), 1, 0, Qt::AlignTop);
    formula = new FormulaEntry(conditions, false, 15, fraShiki);
    f->addWidget(formula, 1, 1);
    layout->addWidget(fraShiki);

    cmdOK = EditorKit::button(QStringLiteral("OK"), this);
    cmdCancel = EditorKit::button(QStringLiteral("ｷｬﾝｾﾙ"), this);
    connect(cmdOK, &QPushButton::clicked, this, &frmJKTGyoEditUS::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmJKTGyoEditUS::reject);
    EditorKit::letRituPass(txtRitu, cmdCancel);
    layout->addLayout(EditorKit::centredRow({cmdOK, cmdCancel}));

    // Moving to another offered table keeps the shown formulas with the
    // table they were typed for.
    connect(ssTSel, &Grid::leaveCell, this, [this](int, int row, int, int newRow, bool*) {
        // Moves made by the code itself are skipped, as are moves within a row, such as from
        // column 1 to 2, and rows with no offer behind them.
        if (moving_ || newRow < 1 || newRow == row || newRow > model_.count())
            return;
        showOffer(newRow);
        ssUnten->setFocus();
    });

    // The model is loaded before the offer grid, which is sized and filled from it: offer k sits
    // in grid row k.
    model_.load(row, componentsOf);
    txtMeisyo->setText(row.meisyo);
    txtSelNo->setText(row.SelNo);
    txtRitu->setText(row.SyozappiRitu);
    formula->load(row);
    {
        const Grid::LoadingGuard loading(*ssTSel);
        ssTSel->setMaxRows(model_.count());
        for (int k = 1; k <= model_.count(); ++k) {
            ssTSel->setText(1, k, model_.offer(k).code);
            ssTSel->setText(2, k, model_.offer(k).meisyo);
            ssTSel->setText(3, k, model_.offer(k).kikaku);
        }
    }
    if (model_.count() > 0)
        activate(1);
    EditorKit::fitColumns(ssTSel);
    adjustSize();
    ui::centreOnScreen(this);
}

// Saves the formulas of the lower grid to the offer they belong to. A shown_ outside 1 to count
// means no offer is on screen, and setting it to 0 is how other methods discard the grid's
// content.
void frmJKTGyoEditUS::storeShown()
{
    if (shown_ < 1 || shown_ > model_.count())
        return;
    ssUnten->setEditMode(false);
    QStringList formulas;
    for (int r = 1; r <= ssUnten->maxRows(); ++r)
        formulas.append(ssUnten->text(6, r));
    model_.storeShown(shown_, formulas);
}

void frmJKTGyoEditUS::showOffer(int k)
{
    // Must come before shown_ changes, or the text on screen would be saved under the new offer.
    storeShown();
    shown_ = k;
    const Grid::RedrawSuspender suspend(*ssUnten);
    const Grid::LoadingGuard loading(*ssUnten);
    ssUnten->setMaxRows(0);
    if (k < 1 || k > model_.count())
        return;
    const auto& offer = model_.offer(k);
    const QList<int> shown = model_.shown(k);
    ssUnten->setMaxRows(int(shown.size()));
    int r = 0;
    // shown lists positions in offer.rows, so grid rows and table rows can differ. With shown =
    // {0, 2}, grid row 2 displays rows[2] together with formulas[2].
    for (int i : shown) {
        ++r;
        const auto& rec = offer.rows[i];
        ssUnten->setText(1, r, rec.tankaCode);
        ssUnten->setText(2, r, rec.meisyo);
        ssUnten->setText(3, r, rec.kikaku);
        ssUnten->setText(4, r, rec.tani);
        ssUnten->setText(5, r, rec.suryo);
        ssUnten->setText(6, r, offer.formulas[i]);
    }
    EditorKit::fitColumns(ssUnten);
}

// Makes k the active row and shows its offer. The handler is muted during the move so that
// showOffer runs once, from here, even when k was already the active row.
void frmJKTGyoEditUS::activate(int k)
{
    moving_ = true;
    ssTSel->setActiveCell(std::max(ssTSel->activeCol(), 1), k);
    moving_ = false;
    showOffer(k);
}

void frmJKTGyoEditUS::cmdTSel_Click(int index)
{
    const int a = ssTSel->activeRow();
    const int count = model_.count();
    const Grid::RedrawSuspender suspend(*ssTSel);
    switch (index) {
    case 0: {
        const auto& select = QuilletWindows::openers().kihonUntenSelect;
        if (!select)
            return;
        // Saved before the selection opens, so the formulas typed so far are in the model whatever
        // comes of the pick.
        storeShown();
        const auto chosen = select(this, JKTEditCom::LastTankaCode);
        if (!chosen)
            return;
        model_.append(chosen->title.code, chosen->title.meisyo, chosen->title.kikaku, chosen->rows);
        const int at = model_.count();
        ssTSel->setMaxRows(at);
        ssTSel->setText(1, at, chosen->title.code);
        ssTSel->setText(2, at, chosen->title.meisyo);
        ssTSel->setText(3, at, chosen->title.kikaku);
        EditorKit::fitColumns(ssTSel);
        JKTEditCom::LastTankaCode = chosen->title.code;
        activate(at);
        ssUnten->setFocus();
        return;
    }
    case 1:
        if (a < 1 || a > count)
            return;
        if (MsgBox(QStringLiteral("指定単価データを削除します"), vbOKCancel | vbExclamation,
                   windowTitle()) != vbOK)
            return;
        // The deleted offer's formulas go with it.
        shown_ = 0;
        model_.remove(a);
        // A cell change raised by the deletion is ignored, because the offer to show next is
        // chosen below.
        moving_ = true;
        ssTSel->deleteRows(a, 1);
        moving_ = false;
        // The offer that moved into the gap is shown, or the last one: deleting 3 of 3 gives
        // min(3, 2) = 2. With none left, showOffer(0) just empties the lower grid.
        if (model_.count() == 0)
            showOffer(0);
        else
            activate(std::min(a, model_.count()));
        return;
    case 2:
    case 3: {
        const int other = index == 2 ? a - 1 : a + 1;
        if (a < 1 || a > count || other < 1 || other > count)
            return;
        // The order matters. The typed formulas are saved under their old number, the model and
        // the grid then swap alike, and shown_ = 0 keeps activate from saving the same text again
        // under a number that now belongs to the other offer.
        storeShown();
        model_.swap(a, other);
        ssTSel->swapRows(a, other);
        shown_ = 0;
        activate(other);
        return;
    }
    default:
        return;
    }
}

void frmJKTGyoEditUS::cmdOK_Click()
{
    // Needed before the checks, as firstWideOffer looks at the model and not at the grid.
    storeShown();
    const QString title = windowTitle();
    if (txtMeisyo->text().isEmpty()) {
        MsgBox(QStringLiteral("名称を指定してください"), vbCritical, title);
        txtMeisyo->setFocus();
        return;
    }
    if (model_.count() == 0) {
        MsgBox(QStringLiteral("運転単価は最低１つ指定してください"), vbCritical, title);
        cmdTSel[0]->setFocus();
        return;
    }
    if (const auto wide = model_.firstWideOffer()) {
        MsgBox(QStringLiteral("指定数量に全角文字を指定しないでください"), vbCritical, title);
        // Brings the offending offer on screen, since it may not be the one now shown.
        activate(*wide);
        ssUnten->setFocus();
        return;
    }
    if (const int cell = formula->wideCell(); cell > 0) {
        MsgBox(QStringLiteral("全角文字を指定しないでください"), vbCritical, title);
        formula->focusCell(cell);
        return;
    }
    QString ritu = txtRitu->text();
    if (const QString refused = EditorKit::rituRefusal(ritu); !refused.isEmpty()) {
        MsgBox(refused, vbCritical, title);
        txtRitu->setFocus();
        return;
    }
    (void)JKTEditCom::CheckRituCell(ritu);
    txtRitu->setText(ritu);

    // The row is written only after the last check has passed, so a refusal leaves it as it was.
    row_.Kubun = JktRowKind::UntenSentaku;
    row_.meisyo = txtMeisyo->text();
    row_.SelNo = txtSelNo->text();
    row_.SyozappiRitu = ritu;
    formula->store(row_);
    model_.write(row_);
    status_ = 1;
    accept();
}

// Edits and deletions made in the model are dropped with the dialog; the row never received them.
void frmJKTGyoEditUS::reject()
{
    status_ = 2;
    QDialog::reject();
}
