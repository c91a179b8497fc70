/*
 * Edits a misc-expense row, which consists of nothing but its rate formula. FormulaEntry loads the
 * formula from the row and on OK stores it back, while the kind and the name are fixed by
 * cmdOK_Click. FormShow runs the dialog and returns status_, which is 1 after OK and 2 after a
 * cancel.
 */
#include "apps/Quillet/editor/frmJKTGyoEditS.h"

#include "apps/Quillet/editor/EditorKit.h"
#include "conditional/core/ClsJKT.h"
#include "platform/ui/WindowChrome.h"
#include "platform/ui/WindowPlacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

int frmJKTGyoEditS::FormShow(QWidget* parent, int mode, ClsTGyo& row,
                             const ClsKohoJoken& conditions)
{
    frmJKTGyoEditS dialog(mode, row, conditions, parent);
    dialog.exec();
    return dialog.status();
}

frmJKTGyoEditS::frmJKTGyoEditS(int mode, ClsTGyo& row, const ClsKohoJoken& conditions,
                               QWidget* parent)
    : QDialog(parent), row_(row)
{
    setWindowTitle(QStringLiteral("諸雑費 ") + (mode == 1   ? QStringLiteral("追加")
                                                : mode == 2 ? QStringLiteral("挿入")
                                                            : QStringLiteral("修正")));
    ui::setWindowChrome(this, {.controlBox = false});
    auto* layout = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("諸雑費率"), this), 0, Qt::AlignTop);
    formula = new FormulaEntry(conditions, false, 6, this);
    formula->load(row);
    // txtShiki can be null, so the width is set only when that box exists.
    if (formula->txtShiki)
        formula->txtShiki->setMinimumWidth(320);
    line->addWidget(formula, 1);
    layout->addLayout(line);

    cmdOK = EditorKit::button(QStringLiteral("OK"), this);
    cmdCancel = EditorKit::button(QStringLiteral("ｷｬﾝｾﾙ"), this);
    connect(cmdOK, &QPushButton::clicked, this, &frmJKTGyoEditS::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmJKTGyoEditS::reject);
    layout->addLayout(EditorKit::centredRow({cmdOK, cmdCancel}));
    adjustSize();
    ui::centreOnScreen(this);
}

void frmJKTGyoEditS::cmdOK_Click()
{
    // Kind and name are written on every OK, because a row being added may have neither and the
    // dialog offers no field for them.
    row_.Kubun = JktRowKind::Syozappi;
    row_.meisyo = QStringLiteral("諸雑費");
    formula->store(row_);
    status_ = 1;
    accept();
}

// The row is not touched on this path; only the status tells the caller.
void frmJKTGyoEditS::reject()
{
    status_ = 2;
    QDialog::reject();
}
