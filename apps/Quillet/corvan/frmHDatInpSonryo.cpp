/*
 * Edits one machine-loss line: specification, quantity and remarks, with a unit that has to agree
 * with the machine's 日区分. The constructor looks the machine up by its code in CorvanSub's loss
 * table and keeps the 日区分, or the reason it could not be used, for cmdOK_Click to judge the unit
 * by. OK runs its checks one after another and stops at the first that fails; the caller's record
 * changes only after the last one and the overwrite question are passed.
 */
#include "apps/Quillet/corvan/frmHDatInpSonryo.h"

#include "apps/Quillet/app/JKTEditCom2.h"
#include "apps/Quillet/corvan/CorvanKit.h"
#include "apps/Quillet/corvan/KihonUntenRules.h"
#include "apps/Quillet/corvan/UntenRowEdit.h"
#include "apps/Quillet/editor/EditorKit.h"
#include "base/ui/CCText.h"
#include "conditional/core/CorvanSub.h"
#include "platform/msg/MessageService.h"
#include "platform/text/ByteText.h"
#include "platform/ui/Beep.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/vb/VbString.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kKikakuBytes = 50;

// Enter does nothing in these boxes.
QLineEdit* box(QWidget* parent, int maxBytes)
{
    auto* b = new QLineEdit(parent);
    auto* hook = new CCText(b);
    hook->Hook(b);
    hook->MaxLength(maxBytes);
    hook->EnterKey(false);
    return b;
}

// The machine's 日区分, none when the table lacks the code; refused holds
// why one stored as none can be read or held is refused.
std::optional<int> hiKubunOf(const QString& code, QString& refused)
{
    const auto& table = CorvanSub::SonryoTable();
    const auto found =
        std::find_if(table.cbegin(), table.cend(),
                     [&code](const CorvanSub::SonryoRec& r) { return r.code == code; });
    // refused is left as it came, so for an unknown code hiKubunRefused_ stays empty and OK goes
    // on to judge the unit with no 日区分 at all.
    if (found == table.cend())
        return std::nullopt;
    (void)JktSub::UnreadRefusal(*found, {JktSub::SonryoColumn::HiKubun}, refused);
    return found->hiKubun;
}

} // namespace

void frmHDatInpSonryo::FormShow(QWidget* parent, UntenRowEdit& edit)
{
    frmHDatInpSonryo dialog(edit, parent);
    dialog.exec();
}

frmHDatInpSonryo::frmHDatInpSonryo(UntenRowEdit& edit, QWidget* parent)
    : QDialog(parent), edit_(edit)
{
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    const CorvanKit::RowFields fields = CorvanKit::rowFields(this, g, 320);
    lblCode = fields.code;
    lblMeisyo = fields.meisyo;
    lblMeisyo2 = fields.meisyo2;
    lblTani = fields.tani;
    cmdTani = fields.cmdTani;
    cmdKikaku = EditorKit::button(QStringLiteral("規格へ"), this);
    g->addWidget(cmdKikaku, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("規格"), this), 3, 0);
    // The box is given 100 while OK accepts no more than kKikakuBytes, 50, so a text that grew
    // through 規格へ can still be cut down by hand before saving.
    txtKikaku = box(this, 100);
    g->addWidget(txtKikaku, 3, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("数量"), this), 5, 0);
    txtSuryo = box(this, 15);
    txtSuryo->setMaximumWidth(160);
    g->addWidget(txtSuryo, 5, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("摘要"), this), 6, 0);
    txtTekiyo = box(this, 50);
    g->addWidget(txtTekiyo, 6, 1, 1, 2);
    layout->addLayout(g);

    lblCode->setText(edit.rowCode);
    lblMeisyo->setText(edit.rowMeisyo);
    lblMeisyo2->setText(edit.rowMeisyo2);
    // A specification longer than 50 is already cut when the dialog opens, so an untouched field
    // does not fail the length check because of old data.
    txtKikaku->setText(JKTEditCom2::LeftByteSjis(edit.rowKikaku, kKikakuBytes));
    txtSuryo->setText(edit.rowSuryo);
    txtTekiyo->setText(edit.rowTekiyo);
    // Without a machine name there is nothing to put in front of the specification, so the button
    // is hidden. The picker fills rowMeisyo2 for a machine-loss line.
    cmdKikaku->setVisible(!vb::Trim(edit.rowMeisyo2).isEmpty());
    // The machine's 日区分 decides the units it may be priced in, after a
    // pick and on 修正 alike.
    hiKubun_ = hiKubunOf(edit.rowCode, hiKubunRefused_);
    // A fresh pick gets its unit from the 日区分: 1 gives 日, and any other value, or none, gives 供用日.
    // On 修正 himokuIndex is -1, so the unit stored in the line is kept and OK checks it again.
    if (edit.himokuIndex == UntenRowEdit::Sonryo)
        lblTani->setText(hiKubun_ == 1 ? QStringLiteral("日") : QStringLiteral("供用日"));
    else
        lblTani->setText(edit.rowTani);

    // Joins name and specification without a separator: "ABC" and "10t" become "ABC10t". Both
    // texts are read at the moment of the click, so changes typed into the box are kept.
    connect(cmdKikaku, &QPushButton::clicked, this,
            [this] { txtKikaku->setText(lblMeisyo2->text() + txtKikaku->text()); });
    cmdOK = EditorKit::button(QStringLiteral("OK"), this);
    cmdCancel = EditorKit::button(QStringLiteral("ｷｬﾝｾﾙ"), this);
    connect(cmdOK, &QPushButton::clicked, this, &frmHDatInpSonryo::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    CorvanKit::nameSuryoWhenLeft(txtSuryo, cmdCancel);
    layout->addLayout(EditorKit::centredRow({cmdOK, cmdCancel}));
    adjustSize();
    ui::centreOnScreen(this);
    txtSuryo->setFocus();
}

void frmHDatInpSonryo::cmdOK_Click()
{
    const QString title = QStringLiteral("保存");
    // Read as 0 it would let "ｈ" through for a machine priced by the day.
    if (!hiKubunRefused_.isEmpty()) {
        MsgBox(hiKubunRefused_, vbCritical, title);
        return;
    }
    // Uses the unit as the label shows it now, not the one in edit_, because the label may have
    // changed since the dialog opened.
    if (!KihonUntenRules::UnitFits(hiKubun_, lblTani->text())) {
        ui::beep();
        MsgBox(QStringLiteral("単位の設定が誤っています"), vbCritical, title);
        return;
    }
    if (const QString refused = KihonUntenRules::SuryoRefusal(txtSuryo->text());
        !refused.isEmpty()) {
        MsgBox(refused, vbCritical, title);
        txtSuryo->setFocus();
        return;
    }
    // Trimmed before measuring, so blanks at the ends do not count towards the limit, and the
    // trimmed text is what gets stored. It is put back into the box so that the user sees what was
    // measured.
    txtKikaku->setText(vb::Trim(txtKikaku->text()));
    if (text::byteLength(txtKikaku->text()) > kKikakuBytes) {
        MsgBox(QStringLiteral("規格は %1 桁以内で指定してください").arg(kKikakuBytes), vbCritical,
               title);
        txtKikaku->setFocus();
        return;
    }
    if (edit_.rowHadData &&
        MsgBox(QStringLiteral("既存データを上書きします よろしいですか？"),
               vbOKCancel | vbExclamation, QStringLiteral("データ入力")) != vbOK)
        return;
    // Code and name are only shown here, so edit_ keeps the ones it came with; the other fields
    // are taken from the dialog.
    edit_.rowKikaku = txtKikaku->text();
    edit_.rowTani = lblTani->text();
    edit_.rowSuryo = KihonUntenRules::PlainSuryo(txtSuryo->text());
    edit_.rowTekiyo = txtTekiyo->text();
    edit_.rowAccepted = true;
    accept();
}
