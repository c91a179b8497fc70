/*
 * Lets the user enter quantity and remarks for one table line and writes them back into the
 * UntenRowEdit it was opened with. The constructor fills the fields from that record, and
 * cmdOK_Click checks the quantity, asks before replacing existing data, and only then copies the
 * fields back and sets rowAccepted. Until that point the record is untouched, so a cancelled
 * dialog leaves it as the caller passed it.
 */
#include "apps/Quillet/corvan/frmHDatInp.h"

#include "apps/Quillet/app/JKTEditCom2.h"
#include "apps/Quillet/corvan/CorvanKit.h"
#include "apps/Quillet/corvan/KihonUntenRules.h"
#include "apps/Quillet/corvan/UntenRowEdit.h"
#include "apps/Quillet/editor/EditorKit.h"
#include "platform/msg/MessageService.h"
#include "platform/ui/WindowPlacement.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The dialog lives only for this call and holds edit by reference; the result comes back in edit
// alone, since the return value of exec is dropped.
void frmHDatInp::FormShow(QWidget* parent, UntenRowEdit& edit)
{
    frmHDatInp dialog(edit, parent);
    dialog.exec();
}

frmHDatInp::frmHDatInp(UntenRowEdit& edit, QWidget* parent) : QDialog(parent), edit_(edit)
{
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    const CorvanKit::RowFields fields = CorvanKit::rowFields(this, g, 280);
    lblCode = fields.code;
    lblMeisyo = fields.meisyo;
    lblMeisyo2 = fields.meisyo2;
    lblTani = fields.tani;
    cmdTani = fields.cmdTani;
    lblKikaku = CorvanKit::readOnlyField(this, 280);
    g->addWidget(new QLabel(QStringLiteral("規格"), this), 3, 0);
    g->addWidget(lblKikaku, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("数量"), this), 5, 0);
    txtSuryo = EditorKit::hookedBox(this, 0);
    txtSuryo->setMaxLength(15);
    txtSuryo->setMaximumWidth(160);
    g->addWidget(txtSuryo, 5, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("摘要"), this), 6, 0);
    txtTekiyo = EditorKit::hookedBox(this, 0);
    txtTekiyo->setMaxLength(25);
    g->addWidget(txtTekiyo, 6, 1);
    layout->addLayout(g);

    lblCode->setText(edit.rowCode);
    lblMeisyo->setText(edit.rowMeisyo);
    lblMeisyo2->setText(edit.rowMeisyo2);
    // OK writes this label's text back as rowKikaku, so a specification shortened here is also
    // stored short.
    lblKikaku->setText(JKTEditCom2::LeftByteSjis(edit.rowKikaku, 50));
    lblTani->setText(edit.rowTani);
    txtSuryo->setText(edit.rowSuryo);
    txtTekiyo->setText(edit.rowTekiyo);

    // Only rent, and a line other than 諸雑費 edited with 修正, choose their
    // unit here; the other items are priced in their own unit.
    const int item = edit.himokuIndex;
    // An item of -1 means 修正 on an ordinary line, while 修正 on the 諸雑費 line arrives as 5 and so
    // keeps the unit button off and the quantity locked.
    cmdTani->setEnabled(item == UntenRowEdit::Chinryo || item == -1);
    if (item == UntenRowEdit::Syozappi)
        CorvanKit::lockBox(txtSuryo);

    cmdOK = EditorKit::button(QStringLiteral("OK"), this);
    cmdCancel = EditorKit::button(QStringLiteral("ｷｬﾝｾﾙ"), this);
    connect(cmdOK, &QPushButton::clicked, this, &frmHDatInp::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Takes cmdCancel as an argument, so it has to come after the buttons are made.
    CorvanKit::nameSuryoWhenLeft(txtSuryo, cmdCancel);
    layout->addLayout(EditorKit::centredRow({cmdOK, cmdCancel}));
    adjustSize();
    ui::centreOnScreen(this);
    txtSuryo->setFocus();
}

void frmHDatInp::cmdOK_Click()
{
    // The quantity is checked before the overwrite question, so nobody confirms an overwrite that
    // is then refused. The locked quantity of a 諸雑費 line goes through the same check.
    if (const QString refused = KihonUntenRules::SuryoRefusal(txtSuryo->text());
        !refused.isEmpty()) {
        MsgBox(refused, vbCritical, windowTitle());
        txtSuryo->setFocus();
        return;
    }
    if (edit_.rowHadData &&
        MsgBox(QStringLiteral("既存データを上書きします よろしいですか？"),
               vbOKCancel | vbExclamation, QStringLiteral("データ入力")) != vbOK)
        return;
    // From here on nothing can stop the save. rowMeisyo2 is not written back, since it is only
    // shown, and rowAccepted is what tells the caller to write the line.
    edit_.rowCode = lblCode->text();
    edit_.rowMeisyo = lblMeisyo->text();
    edit_.rowKikaku = lblKikaku->text();
    edit_.rowTani = lblTani->text();
    edit_.rowSuryo = KihonUntenRules::FormatSuryo(txtSuryo->text());
    edit_.rowTekiyo = txtTekiyo->text();
    edit_.rowAccepted = true;
    accept();
}
