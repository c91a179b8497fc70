/*
 * Edits the first record of VrkDec::gKaishaTbl and saves it while the form is closing. formLoad
 * copies the record into the boxes, and changes after that set modified_. Closing goes through
 * queryUnload, which asks whether to save if modified_ is set, writes the file and then updates
 * the table in memory. status_ turns 6 on a successful save and is 7 when the form closes without
 * one.
 */
#include "apps/Vrk5/forms/frmVrkKaisya.h"

#include "base/ui/CCText.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkTblFileIO.h"
#include "platform/msg/MessageService.h"
#include "platform/text/ByteText.h"
#include "platform/ui/WindowPlacement.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("団体・会社");
constexpr int kKaishaTable = 11;

QLineEdit* makeBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

frmVrkKaisya::frmVrkKaisya(QWidget* parent) : FormDialog(parent)
{
    setWindowTitle(kCaption);
    txtJusyo1 = makeBox(this, "txtJusyo1");
    txtJusyo2 = makeBox(this, "txtJusyo2");
    txtKeiyakumei = makeBox(this, "txtKeiyakumei");
    txtToiawase = makeBox(this, "txtToiawase");
    cboTanto = new QComboBox(this);
    cboTanto->setObjectName(QStringLiteral("cboTanto"));
    // Must come before the loop over the limits: a combo box has no line edit until it is
    // editable.
    cboTanto->setEditable(true);
    // A name typed and confirmed with Enter stays out of the list, which holds the entries of
    // gTantoTbl.
    cboTanto->setInsertPolicy(QComboBox::NoInsert);
    txtTel = makeBox(this, "txtTel");
    txtFax = makeBox(this, "txtFax");
    txtJusyo1->setMinimumWidth(360);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("住所・団体"), this), 0, 0);
    grid->addWidget(txtJusyo1, 0, 1);
    grid->addWidget(txtJusyo2, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("契約者名"), this), 2, 0);
    grid->addWidget(txtKeiyakumei, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("問い合わせ先"), this), 3, 0);
    grid->addWidget(txtToiawase, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("担当者名"), this), 4, 0);
    grid->addWidget(cboTanto, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("ＴＥＬ"), this), 5, 0);
    grid->addWidget(txtTel, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("ＦＡＸ"), this), 6, 0);
    grid->addWidget(txtFax, 6, 1);

    cmdEnd = new QPushButton(QStringLiteral("閉じる"), this);
    cmdEnd->setObjectName(QStringLiteral("cmdEnd"));
    cmdEnd->setAutoDefault(false);
    connect(cmdEnd, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdEnd);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    struct Limit
    {
        QLineEdit* box;
        int bytes;
    };
    // The person's box has no limit while typing: it is cut when left.
    const Limit limits[] = {{txtJusyo1, 50},          {txtJusyo2, 50}, {txtKeiyakumei, 50},
                            {txtToiawase, 50},        {txtTel, 30},    {txtFax, 30},
                            {cboTanto->lineEdit(), 0}};
    for (const Limit& l : limits) {
        auto* hook = new CCText(this);
        hook->Hook(l.box);
        hook->MaxLength(l.bytes);
        hook->SelectText(l.box != cboTanto->lineEdit());
        // textChanged also fires when the program sets the text, so loading the record marks the
        // form as modified until formLoad clears the flag.
        connect(l.box, &QLineEdit::textChanged, this, [this] { modified_ = true; });
    }
    // Picking the entry that is already shown changes no text but does fire activated, so it
    // counts as a change too.
    connect(cboTanto, &QComboBox::activated, this, [this] { modified_ = true; });
    // The combo box and its inner line edit are both watched, as eventFilter accepts a loss of
    // focus from either.
    cboTanto->installEventFilter(this);
    cboTanto->lineEdit()->installEventFilter(this);
}

frmVrkKaisya::~frmVrkKaisya() = default;

int frmVrkKaisya::showModal()
{
    exec();
    return status_;
}

void frmVrkKaisya::formLoad()
{
    ui::centreOnScreen(this);
    cboTanto->clear();
    cboTanto->addItems(VrkDec::gTantoTbl.Item);
    // An empty table gives a blank record, so the boxes start empty.
    const TblKaishaRec rec =
        VrkDec::gKaishaTbl.Rec.isEmpty() ? TblKaishaRec() : VrkDec::gKaishaTbl.Rec.first();
    txtJusyo1->setText(rec.Jusyo1);
    txtJusyo2->setText(rec.Jusyo2);
    txtKeiyakumei->setText(rec.Keiyakumei);
    txtToiawase->setText(rec.Toiawase);
    // Has to follow addItems: filling an empty combo box selects its first entry, which would
    // otherwise replace the stored name.
    cboTanto->setEditText(rec.Tanto);
    txtTel->setText(rec.Tel);
    txtFax->setText(rec.Fax);
    // Cleared after the last box is filled, as each setText that changes a box sets it.
    modified_ = false;
    status_ = 7;
}

bool frmVrkKaisya::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut &&
        (watched == cboTanto || watched == cboTanto->lineEdit())) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening the drop-down list or switching to another window is not leaving the box, so the
        // name is not cut then. The event is passed on in every case.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            cboTantoLeave();
    }
    return FormDialog::eventFilter(watched, event);
}

void frmVrkKaisya::cboTantoLeave()
{
    // Cuts the name to TantoMaxBytes. The text is set only if it got shorter, which leaves the
    // cursor alone otherwise. A cut fires textChanged, so a stored name that was too long marks
    // the form as modified.
    const QString cut = text::fitToBytes(cboTanto->currentText(), TantoMaxBytes);
    if (cut != cboTanto->currentText())
        cboTanto->setEditText(cut);
}

// Returning false keeps the form open, which happens on Cancel and on a failed write. An unchanged
// form closes without a question.
bool frmVrkKaisya::queryUnload()
{
    if (!modified_) {
        status_ = 7;
        return true;
    }
    const int answer = MsgBox(QStringLiteral("団体・会社入力を終了します               \n"
                                             "入力データを保存しますか"),
                              vbYesNoCancel + vbQuestion, kCaption);
    if (answer == vbCancel)
        return false;
    if (answer == vbNo) {
        status_ = 7;
        return true;
    }
    // The form can be closed while the box still has the focus, so the limit is applied once more
    // before the name is read.
    cboTantoLeave();
    TblKaishaRec rec;
    rec.Jusyo1 = txtJusyo1->text();
    rec.Jusyo2 = txtJusyo2->text();
    rec.Keiyakumei = txtKeiyakumei->text();
    rec.Toiawase = txtToiawase->text();
    rec.Tanto = cboTanto->currentText();
    rec.Tel = txtTel->text();
    rec.Fax = txtFax->text();
    // The table in memory takes the record only once it is in the file; on a
    // failed write the form stays open and the table routine has said why.
    TblKaisha table = VrkDec::gKaishaTbl;
    // Only the first record is replaced; further records stay in the copy and go to the write with
    // it.
    if (table.Rec.isEmpty())
        table.Rec.append(rec);
    else
        table.Rec.first() = rec;
    QString description;
    if (VrkTblFileIO::TblKaishaIO(VrkTblFileIO::ModeWrite, kKaishaTable, table, description) != 0)
        return false;
    VrkDec::gKaishaTbl = table;
    status_ = 6;
    return true;
}
